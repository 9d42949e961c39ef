// Benchmark (not a test): "_dxfin" of a drawing of N nested blocks (block i
// holds a line on a layer of its own and a reference to block i-1; model
// space references the last), for the growth of reading with the number of
// block and layer names. Reading should grow about linearly: 20,000 blocks
// in about twice the time of 10,000.
//
// The machine may be busy with other work, so the sizes are run in turn
// several times and the best time of each is reported.
//
// Usage: bench_dxfin_blocks [--repeat R] [BLOCKS...]   (default: 3 rounds
// of 10,000 and 20,000 blocks)
// Environment: TEMP (work folder).
// Exit status: 0 when every read gave the drawing it should, 1 otherwise.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench_args.h"

#include "arxHeaders.h"
#include "tvr_arx.h"
#include "tvr_format.h"
#include "tvr_ui.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "bench_dxfin_blocks: %s\n", what.c_str());
  std::exit(1);
}

void WriteDrawing(const std::string& path, int blocks) {
  std::ofstream out(path);
  out << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n";
  for (int i = 0; i < blocks; ++i) {
    out << "0\nBLOCK\n8\n0\n2\nBlock" << i << "\n70\n0\n10\n0.0\n20\n0.0\n30\n0.0\n3\nBlock" << i << "\n";
    out << "0\nLINE\n8\nLayer" << i << "\n10\n0.0\n20\n0.0\n30\n0.0\n11\n1.0\n21\n" << i << ".0\n31\n0.0\n";
    if (i > 0) out << "0\nINSERT\n8\n0\n2\nBlock" << i - 1 << "\n10\n1.0\n20\n0.0\n30\n0.0\n";
    out << "0\nENDBLK\n8\n0\n";
  }
  out << "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  out << "0\nINSERT\n8\n0\n2\nBlock" << blocks - 1 << "\n10\n0.0\n20\n0.0\n30\n0.0\n";
  out << "0\nENDSEC\n0\nEOF\n";
  if (!out) Fail("cannot write " + path);
}

int Records(AcDbSymbolTable* table) {
  int n = 0;
  AcDbSymbolTableIterator* it = nullptr;
  table->newIterator(it);
  for (; !it->done(); it->step()) ++n;
  delete it;
  table->close();
  return n;
}

// Reads the drawing into a new working database; the seconds it took.
double Read(const std::string& path, int blocks) {
  tvrarx::ResetDatabase();
  tvrui::ClearTranscript();
  const std::wstring wide = TvrUtf8ToWide(path);
  const auto start = std::chrono::steady_clock::now();
  const int rc = acedCommand(RTSTR, L"_dxfin", RTSTR, wide.c_str(), RTNONE);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTable* blockTable = nullptr;
  AcDbLayerTable* layerTable = nullptr;
  db->getSymbolTable(blockTable, AcDb::kForRead);
  db->getSymbolTable(layerTable, AcDb::kForRead);
  // Model and paper space, layer 0.
  if (rc != RTNORM || Records(blockTable) != blocks + 2 || Records(layerTable) != blocks + 1)
    Fail("the drawing of " + std::to_string(blocks) + " blocks was not read whole: " + tvrui::Printed());
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  int repeat = 3;
  std::vector<int> sizes;
  std::string bad;
  if (!bench::ParseSizes(argc, argv, {10000, 20000}, repeat, sizes, bad)) Fail("unknown argument " + bad);
  tvrui::SetEcho(false);

  const char* temp = std::getenv("TEMP");
  const std::string work = temp && *temp ? temp : "/tmp";
  std::map<int, std::string> drawings;
  for (int n : sizes) {
    drawings[n] = work + "/bench-blocks-" + std::to_string(getpid()) + "-" + std::to_string(n) + ".dxf";
    WriteDrawing(drawings[n], n);
  }

  std::map<int, double> best;
  for (int round = 0; round < repeat; ++round)
    for (int n : sizes) {
      const double s = Read(drawings[n], n);
      best[n] = round == 0 ? s : std::min(best[n], s);
      std::printf("round %d  %7d blocks  %8.3f s\n", round + 1, n, s);
      std::fflush(stdout);
    }
  tvrarx::ResetDatabase();

  std::printf("\nbest of %d runs:\n", repeat);
  for (int n : sizes) std::printf("%10d blocks %10.3f s\n", n, best[n]);
  for (size_t i = 0; i + 1 < sizes.size(); ++i)
    for (size_t j = i + 1; j < sizes.size(); ++j)
      if (sizes[j] == 2 * sizes[i])
        std::printf("growth %d -> %d blocks: x%.2f\n", sizes[i], sizes[j], best[sizes[j]] / best[sizes[i]]);
  for (const auto& d : drawings) std::remove(d.second.c_str());
  return 0;
}
