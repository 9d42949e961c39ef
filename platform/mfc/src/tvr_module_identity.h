// Which module an address or a module handle stands for, by the module's
// real file path. Matching by path (not by handle) lets a module's
// resources be found even when its handle was first asked for while the
// module was still being loaded.
#pragma once

#include <windows.h>

#include <string>

namespace tvrmfc {

bool InMainProgram(const void* address);
// Real host path of the module holding `address` ("" if none).
std::string ModulePathOfAddress(const void* address);
// Real host path of a module handle ("" for null or an unknown handle).
std::string ModulePathOfHandle(HMODULE module);

}  // namespace tvrmfc
