// Module identity by real file path.
#include "tvr_module_identity.h"

#include <dlfcn.h>
#include <limits.h>
#include <link.h>
#include <stdlib.h>

namespace tvrmfc {
namespace {

std::string RealPath(const std::string& p) {
  char buf[PATH_MAX];
  return ::realpath(p.c_str(), buf) ? std::string(buf) : p;
}

}  // namespace

bool InMainProgram(const void* address) {
  struct Search {
    uintptr_t address;
    bool found;
    bool first;
  } s = {reinterpret_cast<uintptr_t>(address), false, true};
  dl_iterate_phdr(
      [](struct dl_phdr_info* info, size_t, void* data) -> int {
        Search* s = static_cast<Search*>(data);
        if (!s->first) return 1;
        s->first = false;  // the running program comes first
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const auto& ph = info->dlpi_phdr[i];
          if (ph.p_type != PT_LOAD) continue;
          uintptr_t start = info->dlpi_addr + ph.p_vaddr;
          if (s->address >= start && s->address < start + ph.p_memsz) s->found = true;
        }
        return 1;
      },
      &s);
  return s.found;
}

std::string ModulePathOfAddress(const void* address) {
  if (!address) return std::string();
  if (InMainProgram(address)) return RealPath("/proc/self/exe");
  Dl_info info;
  if (!dladdr(address, &info) || !info.dli_fname) return std::string();
  return RealPath(info.dli_fname);
}

std::string ModulePathOfHandle(HMODULE module) {
  if (!module) return std::string();
  char path[PATH_MAX + 1] = {0};
  DWORD n = GetModuleFileNameA(module, path, sizeof path);
  if (n == 0 || n >= sizeof path) return std::string();
  return RealPath(TvrHostPath(std::string(path)));
}

}  // namespace tvrmfc
