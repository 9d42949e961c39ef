// Control of the test reader module (fake_skp_reader.cpp) that stands beside
// a test program as "SketchUpReader.dll".
#pragma once

#include <windows.h>

#include "SketchUpReader.h"

namespace fakereader {

// The module the library will load: the same file, so the same instance.
inline HMODULE Module() { return LoadLibraryExA("SketchUpReader.dll", NULL, LOAD_WITH_ALTERED_SEARCH_PATH); }

// The export's next answers: its result and the object it hands out (a new
// reference each call; null for none).
inline void Set(int result, SketchUp::ISkpApplication* application) {
  typedef void (*PFN)(int, SketchUp::ISkpApplication*);
  ((PFN)(void (*)())GetProcAddress(Module(), "TvrFakeReaderSet"))(result, application);
}

// How often the export has been called.
inline long Calls() {
  typedef long (*PFN)();
  return ((PFN)(void (*)())GetProcAddress(Module(), "TvrFakeReaderCalls"))();
}

}  // namespace fakereader
