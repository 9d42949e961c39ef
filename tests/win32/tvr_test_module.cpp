// Test module: logs its static construction, DllMain calls and static
// destruction to the file named by $TVR_MODULE_LOG. DllMain refuses to
// attach when $TVR_MODULE_REFUSE is set.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

extern "C" int TvrTestAdd(int a, int b);

namespace {
void Log(const char* what, const void* handle) {
  const char* file = std::getenv("TVR_MODULE_LOG");
  if (!file) return;
  if (FILE* f = std::fopen(file, "ab")) {
    if (handle) std::fprintf(f, "%s %p\n", what, handle);
    else std::fprintf(f, "%s\n", what);
    std::fclose(f);
  }
}

// The handle the module finds for itself while its statics are built.
HMODULE g_earlyModule = NULL;

struct Statics {
  Statics() {
    g_earlyModule = TvrModuleFromAddress(reinterpret_cast<const void*>(&TvrTestAdd));
    Log("ctor", nullptr);
  }
  ~Statics() { Log("dtor", nullptr); }
} g_statics;

HINSTANCE g_instance = NULL;
}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
  if (dwReason == DLL_PROCESS_ATTACH) {
    g_instance = hInstance;
    Log("attach", hInstance);
    return std::getenv("TVR_MODULE_REFUSE") ? FALSE : TRUE;
  }
  if (dwReason == DLL_PROCESS_DETACH) Log("detach", hInstance);
  return TRUE;
}

extern "C" int TvrTestAdd(int a, int b) { return a + b; }
extern "C" HINSTANCE TvrTestInstance() { return g_instance; }
extern "C" HMODULE TvrTestEarlyModule() { return g_earlyModule; }
extern "C" HMODULE TvrTestOwnModule() { return TvrModuleFromAddress(reinterpret_cast<const void*>(&TvrTestAdd)); }
