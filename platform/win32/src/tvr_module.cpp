// The module loader: dlopen (static constructors run), then the module's own
// exported DllMain with process attach; FreeLibrary: process detach, then
// dlclose. HMODULE points to a record of ours.
#include "tvr_internal.h"

#include <dlfcn.h>
#include <limits.h>
#include <link.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <map>
#include <mutex>

namespace tvrwin {
std::string LocateModule(const std::string& windowsName, bool* pathMissing);
}
using namespace tvrwin;

struct HINSTANCE__ {
  unsigned magic = 0x4D4F444CU;  // "MODL"
  void* dl = nullptr;
  std::string path;  // real host path
  int refs = 0;
  bool pinned = false;  // not loaded by LoadLibrary: never unloaded by us
};

namespace {

typedef BOOL(WINAPI* DllMainProc)(HINSTANCE, DWORD, LPVOID);

std::recursive_mutex& LoaderMutex() {
  static std::recursive_mutex* m = new std::recursive_mutex;
  return *m;
}
// Records by real path. Never destroyed: modules outlive static destructors.
std::map<std::string, HINSTANCE__*>& Modules() {
  static std::map<std::string, HINSTANCE__*>* m = new std::map<std::string, HINSTANCE__*>;
  return *m;
}
std::string& LoaderError() {
  static std::string* e = new std::string;
  return *e;
}

std::string RealPath(const std::string& p) {
  char buf[PATH_MAX];
  return ::realpath(p.c_str(), buf) ? std::string(buf) : p;
}

bool IsLive(HMODULE h) {
  if (!h) return false;
  for (auto& kv : Modules())
    if (kv.second == h) return true;
  return false;
}

// A symbol of the module itself, not of a library it depends on (dlsym on a
// handle searches the dependencies too; Windows' exports are per module).
void* OwnSymbol(HINSTANCE__* m, const char* name) {
  void* sym = ::dlsym(m->dl, name);
  if (!sym) return nullptr;
  struct link_map* own = nullptr;
  struct link_map* holder = nullptr;
  Dl_info info;
  if (::dlinfo(m->dl, RTLD_DI_LINKMAP, &own) != 0 || !own) return nullptr;
  if (!::dladdr1(sym, &info, reinterpret_cast<void**>(&holder), RTLD_DL_LINKMAP) || !holder) return nullptr;
  return own == holder ? sym : nullptr;
}

DllMainProc FindDllMain(HINSTANCE__* m) {
  // C linkage as Windows declares it; the C++ name of a DllMain declared
  // without extern "C" is accepted too.
  void* sym = OwnSymbol(m, "DllMain");
  if (!sym) sym = OwnSymbol(m, "_Z7DllMainP11HINSTANCE__jPv");
  DllMainProc proc;
  static_assert(sizeof proc == sizeof sym, "function and data pointers differ");
  std::memcpy(&proc, &sym, sizeof proc);
  return sym ? proc : nullptr;
}

HMODULE Load(const std::string& windowsName, DWORD flags) {
  (void)flags;  // dependencies are found through the module's own run path
  std::lock_guard<std::recursive_mutex> lock(LoaderMutex());
  bool pathMissing = false;
  std::string found = LocateModule(windowsName, &pathMissing);
  if (found.empty()) {
    LoaderError() = "module not found: " + windowsName;
    SetLastError(pathMissing ? ERROR_PATH_NOT_FOUND : ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::string real = RealPath(found);
  auto it = Modules().find(real);
  if (it != Modules().end() && it->second->dl) {
    if (!it->second->pinned) ++it->second->refs;
    return it->second;
  }
  void* dl = ::dlopen(real.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!dl) {
    const char* e = ::dlerror();
    LoaderError() = e ? e : "dlopen failed";
    bool missingDependency = LoaderError().find("No such file") != std::string::npos ||
                             LoaderError().find("cannot open shared object") != std::string::npos;
    SetLastError(missingDependency ? ERROR_MOD_NOT_FOUND : ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  // The module's static constructors may already have asked for their own
  // handle (TvrModuleFromAddress): that record becomes the loaded module's,
  // so every handle the module holds is the one DllMain receives.
  HINSTANCE__* m = nullptr;
  auto early = Modules().find(real);
  if (early != Modules().end()) {
    m = early->second;
    if (m->dl) ::dlclose(m->dl);
    m->pinned = false;
  } else {
    m = new HINSTANCE__;
    m->path = real;
    Modules()[real] = m;
  }
  m->dl = dl;
  m->refs = 1;
  if (DllMainProc main = FindDllMain(m)) {
    if (!main(m, DLL_PROCESS_ATTACH, nullptr)) {
      // Windows: a refused attach is followed by detach, then unloading.
      main(m, DLL_PROCESS_DETACH, nullptr);
      Modules().erase(real);
      ::dlclose(dl);
      delete m;
      LoaderError() = "DllMain refused to attach: " + real;
      SetLastError(ERROR_DLL_INIT_FAILED);
      return nullptr;
    }
  }
  LoaderError().clear();
  return m;
}

// A pinned record for an object already in the process; `path` empty means
// the main program.
HINSTANCE__* Pinned(const std::string& path) {
  std::string real = RealPath(path.empty() ? std::string("/proc/self/exe") : path);
  auto it = Modules().find(real);
  if (it != Modules().end()) return it->second;
  auto* m = new HINSTANCE__;
  m->path = real;
  m->pinned = true;
  m->dl = path.empty() ? ::dlopen(nullptr, RTLD_NOW) : ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  Modules()[real] = m;
  return m;
}

HINSTANCE__* MainProgram() { return Pinned(std::string()); }

template <typename Ch>
DWORD CopyName(const std::basic_string<Ch>& s, Ch* buffer, DWORD size) {
  if (!buffer || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (s.size() + 1 > size) {
    // Windows cuts the name, terminates it, and returns the buffer size.
    std::copy(s.begin(), s.begin() + (size - 1), buffer);
    buffer[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::copy(s.begin(), s.end(), buffer);
  buffer[s.size()] = 0;
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(s.size());
}

std::string ModulePath(HMODULE h, bool* ok) {
  std::lock_guard<std::recursive_mutex> lock(LoaderMutex());
  *ok = true;
  if (!h) return MainProgram()->path;
  if (!IsLive(h)) {
    *ok = false;
    return std::string();
  }
  return h->path;
}

HMODULE HandleByName(const std::string& windowsName) {
  std::lock_guard<std::recursive_mutex> lock(LoaderMutex());
  if (windowsName.empty()) return MainProgram();
  std::string host = TvrHostPath(windowsName);
  std::string base = host.substr(host.rfind('/') + 1);
  // Modules loaded through LoadLibrary first, then every object in the process.
  for (auto& kv : Modules()) {
    if (!kv.second->dl) continue;
    std::string b = kv.first.substr(kv.first.rfind('/') + 1);
    if (_stricmp(b.c_str(), base.c_str()) == 0 || _stricmp(b.c_str(), (base + ".dll").c_str()) == 0) return kv.second;
  }
  struct Search {
    std::string base;
    std::string found;
  } search{base, std::string()};
  ::dl_iterate_phdr(
      [](struct dl_phdr_info* info, size_t, void* data) -> int {
        auto* s = static_cast<Search*>(data);
        if (!info->dlpi_name || !*info->dlpi_name) return 0;
        std::string n = info->dlpi_name;
        std::string b = n.substr(n.rfind('/') + 1);
        if (_stricmp(b.c_str(), s->base.c_str()) == 0) {
          s->found = n;
          return 1;
        }
        return 0;
      },
      &search);
  if (search.found.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  return Pinned(search.found);
}

}  // namespace

HMODULE TvrModuleFromAddress(const void* address) {
  Dl_info info;
  struct link_map* lm = nullptr;
  if (!address || !::dladdr1(address, &info, reinterpret_cast<void**>(&lm), RTLD_DL_LINKMAP) || !lm) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(LoaderMutex());
  // The main program's entry in the link map has an empty name.
  return Pinned(lm->l_name ? std::string(lm->l_name) : std::string());
}

std::string TvrLastLoaderError() {
  std::lock_guard<std::recursive_mutex> lock(LoaderMutex());
  return LoaderError();
}

HMODULE WINAPI LoadLibraryExA(LPCSTR lpLibFileName, HANDLE hFile, DWORD dwFlags) {
  if (!lpLibFileName || hFile) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return Load(lpLibFileName, dwFlags);
}
HMODULE WINAPI LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE hFile, DWORD dwFlags) {
  if (!lpLibFileName || hFile) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return Load(TvrWideToUtf8(lpLibFileName), dwFlags);
}
HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName) { return LoadLibraryExA(lpLibFileName, nullptr, 0); }
HMODULE WINAPI LoadLibraryW(LPCWSTR lpLibFileName) { return LoadLibraryExW(lpLibFileName, nullptr, 0); }

FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  std::lock_guard<std::recursive_mutex> lock(LoaderMutex());
  HINSTANCE__* m = hModule ? hModule : MainProgram();
  if (!IsLive(m) || !m->dl) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (!lpProcName || IS_INTRESOURCE(lpProcName)) {  // ordinals: not kept here
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  void* sym = OwnSymbol(m, lpProcName);
  if (!sym) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  FARPROC proc;
  std::memcpy(&proc, &sym, sizeof proc);
  return proc;
}

BOOL WINAPI FreeLibrary(HMODULE hLibModule) {
  std::lock_guard<std::recursive_mutex> lock(LoaderMutex());
  if (!IsLive(hLibModule)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  HINSTANCE__* m = hLibModule;
  if (m->pinned) return TRUE;
  if (--m->refs > 0) return TRUE;
  if (DllMainProc main = FindDllMain(m)) main(m, DLL_PROCESS_DETACH, nullptr);
  Modules().erase(m->path);
  ::dlclose(m->dl);
  m->magic = 0;
  delete m;
  return TRUE;
}

DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  bool ok;
  std::string p = ModulePath(hModule, &ok);
  if (!ok) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  return CopyName(p, lpFilename, nSize);
}

DWORD WINAPI GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
  bool ok;
  std::string p = ModulePath(hModule, &ok);
  if (!ok) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  return CopyName(TvrUtf8ToWide(p), lpFilename, nSize);
}

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) { return HandleByName(lpModuleName ? lpModuleName : ""); }
HMODULE WINAPI GetModuleHandleW(LPCWSTR lpModuleName) {
  return HandleByName(lpModuleName ? TvrWideToUtf8(lpModuleName) : "");
}
