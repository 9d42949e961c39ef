// Benchmark (not a test): the whole export as a user runs it (`acad` with
// `Tessary`, `ALL`, a path, `OK`) on drawings of 10,000 to 100,000 3D faces,
// side by side with a general converter reading the same drawing and
// writing it as OBJ (`assimp export drawing.dxf out.obj`).
//
// The machine may be busy with other work, so every size is run several
// times, the sizes and the two programs interleaved, and the best time of
// each is reported; ratios are taken from those best times.
//
// Usage: bench_export [--repeat R] [FACES...]   (default: 3 rounds of
// 10,000, 20,000, 40,000, 80,000 and 100,000 faces)
// Environment: TEMP (work folder). `acad` is taken beside this program,
// `assimp` from PATH.
// Exit status: 0 when every run did its work, 1 when one failed.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench_args.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string g_work;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "bench_export: %s\n", what.c_str());
  std::exit(1);
}

std::string Here() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) Fail("cannot find this program's folder");
  path[n] = 0;
  std::string p(path);
  return p.substr(0, p.rfind('/'));
}

// A grid of quads on a gentle wave, 3 layers, some faces with a colour of their own.
void WriteDrawing(const std::string& path, int faces) {
  std::ofstream out(path);
  out << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  const int columns = 500;
  char line[512];
  for (int i = 0; i < faces; ++i) {
    const double x = i % columns, y = i / columns;
    auto z = [](double u, double v) { return 0.25 * std::sin(u * 0.1) * std::cos(v * 0.1); };
    std::snprintf(line, sizeof line,
                  "0\n3DFACE\n8\nLayer%d\n%s10\n%g\n20\n%g\n30\n%.6f\n11\n%g\n21\n%g\n31\n%.6f\n"
                  "12\n%g\n22\n%g\n32\n%.6f\n13\n%g\n23\n%g\n33\n%.6f\n",
                  i % 3, i % 7 == 0 ? "62\n1\n" : "", x, y, z(x, y), x + 1, y, z(x + 1, y), x + 1, y + 1,
                  z(x + 1, y + 1), x, y + 1, z(x, y + 1));
    out << line;
  }
  out << "0\nENDSEC\n0\nEOF\n";
  if (!out) Fail("cannot write " + path);
}

// Runs a program with its output to a file; the seconds it took.
double Run(const std::vector<std::string>& argv, const std::string& log, int* status) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  Clock::time_point start = Clock::now();
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) Fail(std::string("cannot start ") + argv[0] + ": " + std::strerror(rc));
  waitpid(pid, status, 0);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string LastLine(const std::string& path) {
  std::ifstream in(path);
  std::string line, last;
  while (std::getline(in, line))
    if (line.find_first_not_of(" \t\r") != std::string::npos) last = line;
  return last;
}

long FileSize(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

double Export(const std::string& acad, const std::string& drawing, int faces) {
  const std::string skp = g_work + "/out.skp";
  const std::string script = g_work + "/export.scr";
  std::remove(skp.c_str());
  {
    std::ofstream s(script);
    s << "Tessary\nALL\n\"" << skp << "\"\nOK\n";
  }
  const std::string log = g_work + "/acad.log";
  int status = 0;
  double seconds = Run({acad, "--script", script, drawing}, log, &status);
  const std::string expected = "Successfully exported " + std::to_string(faces) + " meshes to a SKP file";
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || LastLine(log) != expected || FileSize(skp) <= 0)
    Fail("the export of " + drawing + " failed: \"" + LastLine(log) + "\" (see " + log + ")");
  return seconds;
}

double Convert(const std::string& drawing) {
  const std::string obj = g_work + "/out.obj";
  std::remove(obj.c_str());
  const std::string log = g_work + "/assimp.log";
  int status = 0;
  double seconds = Run({"assimp", "export", drawing, obj}, log, &status);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || FileSize(obj) <= 0)
    Fail("assimp failed on " + drawing + " (see " + log + "; Debian package assimp-utils)");
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  int repeat = 3;
  std::vector<int> sizes;
  std::string bad;
  if (!bench::ParseSizes(argc, argv, {10000, 20000, 40000, 80000, 100000}, repeat, sizes, bad)) Fail("unknown argument " + bad);

  const char* temp = std::getenv("TEMP");
  std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/bench-export.XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back(0);
  if (!mkdtemp(name.data())) Fail("cannot make a work folder from " + pattern);
  g_work = name.data();
  // The export stages its files in TEMP: the work folder.
  setenv("TEMP", g_work.c_str(), 1);
  const std::string acad = Here() + "/acad";

  std::map<int, std::string> drawings;
  for (int n : sizes) {
    drawings[n] = g_work + "/faces-" + std::to_string(n) + ".dxf";
    WriteDrawing(drawings[n], n);
  }

  std::map<int, double> bestExport, bestConvert;
  for (int round = 0; round < repeat; ++round)
    for (int n : sizes) {
      // Alternate which program goes first, so neither always meets a warm cache.
      double e, c;
      if (round % 2 == 0) {
        e = Export(acad, drawings[n], n);
        c = Convert(drawings[n]);
      } else {
        c = Convert(drawings[n]);
        e = Export(acad, drawings[n], n);
      }
      bestExport[n] = round == 0 ? e : std::min(bestExport[n], e);
      bestConvert[n] = round == 0 ? c : std::min(bestConvert[n], c);
      std::printf("round %d  %7d faces  export %7.3f s  assimp %7.3f s\n", round + 1, n, e, c);
      std::fflush(stdout);
    }

  std::printf("\nbest of %d interleaved runs:\n%10s %12s %12s %16s\n", repeat, "faces", "export", "assimp",
              "export/assimp");
  for (int n : sizes)
    std::printf("%10d %10.3f s %10.3f s %16.2f\n", n, bestExport[n], bestConvert[n], bestExport[n] / bestConvert[n]);
  for (size_t i = 0; i + 1 < sizes.size(); ++i)
    for (size_t j = i + 1; j < sizes.size(); ++j)
      if (sizes[j] == 2 * sizes[i])
        std::printf("growth %d -> %d faces: export x%.2f, assimp x%.2f\n", sizes[i], sizes[j],
                    bestExport[sizes[j]] / bestExport[sizes[i]], bestConvert[sizes[j]] / bestConvert[sizes[i]]);

  for (const auto& d : drawings) std::remove(d.second.c_str());
  for (const char* f : {"/out.skp", "/out.obj", "/out.mtl", "/export.scr", "/acad.log", "/assimp.log"})
    std::remove((g_work + f).c_str());
  rmdir(g_work.c_str());
  return 0;
}
