// Unloading the library gives back the cached reader application exactly
// once, and nothing when no reader was ever got.
#include <gtest/gtest.h>

#include "fake_reader_control.h"
#include "skp_doubles.h"

namespace {

typedef int (*PFN_GetSketchUpReader)();

HMODULE LoadPelorin() { return LoadLibraryExA(TVR_PELORIN_FILE, NULL, LOAD_WITH_ALTERED_SEARCH_PATH); }

PFN_GetSketchUpReader GetSketchUpReaderOf(HMODULE hPelorin) {
  // TVRPelorin::GetSketchUpReader()
  return (PFN_GetSketchUpReader)(void (*)())GetProcAddress(hPelorin, "_ZN10TVRPelorin17GetSketchUpReaderEv");
}

}  // namespace

TEST(PelorinUnloadTest, ReleasesTheCachedApplicationOnce) {
  SketchUp::ISkpApplication* pApplication = skpdoubles::NewApplication();
  ASSERT_NE(nullptr, fakereader::Module());
  fakereader::Set(0, pApplication);

  // Never read: unloading releases nothing.
  HMODULE hPelorin = LoadPelorin();
  ASSERT_NE(nullptr, hPelorin);
  ASSERT_NE(nullptr, GetSketchUpReaderOf(hPelorin));
  ASSERT_TRUE(FreeLibrary(hPelorin));
  EXPECT_EQ(0, skpdoubles::ApplicationReleases());

  hPelorin = LoadPelorin();
  ASSERT_NE(nullptr, hPelorin);
  PFN_GetSketchUpReader pfnGetSketchUpReader = GetSketchUpReaderOf(hPelorin);
  const long calls = fakereader::Calls();
  EXPECT_EQ(1, pfnGetSketchUpReader());
  EXPECT_EQ(1, pfnGetSketchUpReader());
  EXPECT_EQ(calls + 1, fakereader::Calls());
  ASSERT_TRUE(FreeLibrary(hPelorin));
  EXPECT_EQ(1, skpdoubles::ApplicationReleases());

  // A new load starts without a cached object.
  hPelorin = LoadPelorin();
  ASSERT_NE(nullptr, hPelorin);
  EXPECT_EQ(1, GetSketchUpReaderOf(hPelorin)());
  EXPECT_EQ(calls + 2, fakereader::Calls());
  ASSERT_TRUE(FreeLibrary(hPelorin));
  EXPECT_EQ(2, skpdoubles::ApplicationReleases());

  pApplication->Release();
  EXPECT_EQ(0, skpdoubles::LiveDoubles());
}
