// Running the 3DM oracle (node scripts) and small file helpers for tests.
#pragma once

#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace oracle {

inline std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool Exists(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return in.good();
}

// Empty when the oracle cannot run here (no copy installed or no node).
inline std::string Dir() {
  std::string dir = Env("TVR_ORACLE_DIR");
  if (dir.empty() || std::system("node --version >/dev/null 2>&1") != 0) return "";
  return dir;
}

struct Result {
  int status = -1;
  std::string out;
};

inline Result Run(const std::string& script, const std::string& file, const std::string& flag) {
  std::string cmd = "node '" + Dir() + "/" + script + "' '" + file + "' " + flag + " 2>&1";
  Result r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// read3dm --no-ids without the lines that name the file or its writer.
inline std::string Content(const std::string& file) {
  Result r = Run("read3dm.mjs", file, "--no-ids");
  if (r.status != 0) return "read3dm failed: " + r.out;
  std::istringstream in(r.out);
  std::string line, kept;
  while (std::getline(in, line)) {
    if (line.find("\"file\":") != std::string::npos || line.find("\"sizeBytes\":") != std::string::npos ||
        line.find("\"startSectionComments\":") != std::string::npos)
      continue;
    kept += line + "\n";
  }
  return kept;
}

}  // namespace oracle
