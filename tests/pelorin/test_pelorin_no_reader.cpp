// The reader module is looked for beside the program and then along PATH,
// never in the current directory.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

#include "pelorin_test_support.h"

using pelorintest::Utf8;

TEST(PelorinNoReaderTest, ModuleNotFoundAndModuleWithoutExport) {
  // A real reader module in the current directory must not be taken.
  const std::string current = pelorintest::TempDir();
  pelorintest::WriteFile(current + "/SketchUpReader.dll", pelorintest::ReadFile(TVR_REAL_READER));
  const std::string emptyDir = current + "/empty";
  mkdir(emptyDir.c_str(), 0755);

  {
    pelorintest::ScopedEnv path("PATH", emptyDir.c_str());
    ON_ClassArray<ON_Mesh> meshes;
    meshes.AppendNew();
    EXPECT_EQ(0, TVRPelorin::SKPToMesh(_T("house.skp"), meshes));
    EXPECT_EQ("Unable to load SketchUpReader.dll", Utf8(TVRPelorin::GetError()));
    EXPECT_EQ(1, meshes.Count());
  }
  {
    // Found along PATH, but without the export.
    const std::string dirs = emptyDir + ":" + TVR_NO_EXPORT_READER_DIR;
    pelorintest::ScopedEnv path("PATH", dirs.c_str());
    EXPECT_EQ(0, TVRPelorin::GetSketchUpReader());
    EXPECT_EQ("Unable to find GetSketchUpSkpApplication function", Utf8(TVRPelorin::GetError()));
  }
}
