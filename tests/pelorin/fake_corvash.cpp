// Stand-in converters for the library's tests, each run as "Corvash.exe".
// Built three times with FAKE_CORVASH_MODE:
//   1 nothing: writes nothing, exits 0;
//   2 fail:    writes the output file, then exits with an error code;
//   3 record:  writes its arguments, one a line, to $TEMP/corvash-command.txt,
//              then writes the output file and exits 0.
#include <cstdio>
#include <cstdlib>
#include <string>

#ifndef FAKE_CORVASH_MODE
#error "FAKE_CORVASH_MODE must be set"
#endif

namespace {

std::string HostPath(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

bool WriteOutput(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.compare(0, 2, "/O") == 0) {
      FILE* f = std::fopen(HostPath(arg.substr(2)).c_str(), "wb");
      if (!f) return false;
      std::fputs("fake SKP\n", f);
      std::fclose(f);
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
#if FAKE_CORVASH_MODE == 1
  (void)WriteOutput;
  (void)argc;
  (void)argv;
  return 0;
#elif FAKE_CORVASH_MODE == 2
  WriteOutput(argc, argv);
  return 7;
#else
  const char* temp = std::getenv("TEMP");
  std::string record = std::string(temp ? temp : ".") + "/corvash-command.txt";
  FILE* f = std::fopen(record.c_str(), "wb");
  if (!f) return 2;
  for (int i = 0; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
  std::fclose(f);
  return WriteOutput(argc, argv) ? 0 : 3;
#endif
}
