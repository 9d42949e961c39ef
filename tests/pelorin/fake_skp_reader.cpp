// A reader module for tests: its export hands out the application object
// and the result that the test program set. Built once more without the
// export, to stand for a module that lacks it.
#include "SketchUpReader.h"

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int g_result = 1;
SketchUp::ISkpApplication* g_application = NULL;  // the test program's reference
long g_calls = 0;
}  // namespace

#ifndef FAKE_READER_NO_EXPORT
FAKE_EXPORT int GetSketchUpSkpApplication(SketchUp::ISkpApplication** ppApplication) {
  ++g_calls;
  *ppApplication = g_application;
  if (g_application != NULL) g_application->AddRef();
  return g_result;
}
#endif

// What the next calls of the export answer; the object stays the caller's.
FAKE_EXPORT void TvrFakeReaderSet(int result, SketchUp::ISkpApplication* application) {
  g_result = result;
  g_application = application;
}

FAKE_EXPORT long TvrFakeReaderCalls() { return g_calls; }
