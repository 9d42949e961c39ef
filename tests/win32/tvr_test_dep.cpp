// Test library linked at load time by tvr_test_nomain.dll; its DllMain must
// not be taken for the module's own.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD dwReason, LPVOID) {
  const char* file = std::getenv("TVR_MODULE_LOG");
  if (file && dwReason == DLL_PROCESS_ATTACH) {
    if (FILE* f = std::fopen(file, "ab")) {
      std::fputs("dep attach\n", f);
      std::fclose(f);
    }
  }
  return TRUE;
}

extern "C" int TvrDepValue() { return 42; }
