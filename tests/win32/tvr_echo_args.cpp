// Test child: writes its arguments, one a line, to the file named by
// $TVR_ECHO_FILE, and exits with the number of arguments after the program.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const char* file = std::getenv("TVR_ECHO_FILE");
  if (file) {
    if (FILE* f = std::fopen(file, "wb")) {
      for (int i = 0; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
      std::fclose(f);
    }
  }
  return argc - 1;
}
