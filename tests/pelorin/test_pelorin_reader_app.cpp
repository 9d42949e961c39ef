// Getting the reader's application object and opening files through it,
// with a test reader module beside the program that hands out test doubles.
#include <gtest/gtest.h>

#include "fake_reader_control.h"
#include "tvr_format.h"
#include "pelorin_read_support.h"
#include "skp_doubles.h"

using namespace SketchUp;
using pelorintest::Text;
using pelorintest::Utf8;

namespace {

// The double application object the export hands out; the test keeps one
// reference of its own for the whole program.
ISkpApplication* Application() {
  static ISkpApplication* pApplication = skpdoubles::NewApplication();
  return pApplication;
}

}  // namespace

// Runs first: until the reader is cached, every failure of the export shows.
TEST(PelorinReaderAppTest, ExportFailuresThenTheCachedApplication) {
  ASSERT_NE(nullptr, fakereader::Module());
  const long releasesBefore = skpdoubles::ApplicationReleases();
  struct Row {
    int result;
    ISkpApplication* application;
    const char* text;
  } rows[] = {
      {1, NULL, "Unable to get SketchUp Reader Application"},
      // An object left behind by a failing export is given back, not kept.
      {-5, Application(), "Unable to get SketchUp Reader Application"},
      {0, NULL, "Unable to get SketchUp Reader"},
  };
  long calls = fakereader::Calls();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    fakereader::Set(row.result, row.application);
    EXPECT_EQ(0, TVRPelorin::GetSketchUpReader());
    EXPECT_EQ(row.text, Utf8(TVRPelorin::GetError()));
    EXPECT_EQ(++calls, fakereader::Calls());
  }
  EXPECT_EQ(releasesBefore + 1, skpdoubles::ApplicationReleases());

  fakereader::Set(0, Application());
  TVRPelorin::SetError(_T("earlier text"));
  EXPECT_EQ(1, TVRPelorin::GetSketchUpReader());
  EXPECT_EQ(++calls, fakereader::Calls());
  // Cached: a second call asks the module for nothing.
  fakereader::Set(1, NULL);
  EXPECT_EQ(1, TVRPelorin::GetSketchUpReader());
  EXPECT_EQ(calls, fakereader::Calls());
  EXPECT_EQ("earlier text", Utf8(TVRPelorin::GetError()));
  EXPECT_EQ(releasesBefore + 1, skpdoubles::ApplicationReleases());
}

class PelorinOpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    skpdoubles::Reset();
    fakereader::Set(0, Application());
    ASSERT_EQ(1, TVRPelorin::GetSketchUpReader());
  }
  // Only the application object (the test's and the library's references) lives on.
  void TearDown() override { EXPECT_EQ(1, skpdoubles::LiveDoubles()); }
};

TEST_F(PelorinOpenTest, FailuresToOpenKeepTheCallersMeshes) {
  struct Row {
    const char* name;
    HRESULT readerQuery;
    skpdoubles::Answer open;
    const char* text;
  } rows[] = {
      {"no file reader", E_NOINTERFACE, {S_OK, true}, "Unable to get SKP file reader"},
      {"open fails", S_OK, {E_FAIL, false}, "Unable to read SKP file"},
      {"no document", S_OK, {S_OK, false}, "Unable to read SKP file"},
      {"S_FALSE with a document", S_OK, {S_FALSE, true}, "Unable to read SKP file"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    skpdoubles::Current().readerQuery = row.readerQuery;
    skpdoubles::Current().open = row.open;
    skpdoubles::Current().model = {{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}};
    TVRPelorin::SetError(_T(""));

    ON_ClassArray<ON_Mesh> meshes = readtest::ThreeMeshes();
    EXPECT_EQ(0, TVRPelorin::SKPToMesh(_T("C:\\models\\house.skp"), meshes));
    EXPECT_EQ(row.text, Utf8(TVRPelorin::GetError()));
    EXPECT_EQ(3, meshes.Count());

    ON_Mesh mesh = readtest::ThreeMeshes()[2];
    EXPECT_EQ(0, TVRPelorin::SKPToMesh(_T("C:\\models\\house.skp"), mesh));
    EXPECT_EQ((std::vector<std::string>{"2,0,0", "3,0,0", "2,1,0"}), readtest::Vertices(mesh));
    EXPECT_EQ(1, skpdoubles::LiveDoubles());
  }
}

TEST_F(PelorinOpenTest, FileReaderQueryFailureRaisesComError) {
  skpdoubles::Current().readerQuery = E_UNEXPECTED;
  ON_ClassArray<ON_Mesh> meshes = readtest::ThreeMeshes();
  try {
    TVRPelorin::SKPToMesh(_T("house.skp"), meshes);
    ADD_FAILURE() << "no _com_error";
  } catch (const _com_error& e) {
    EXPECT_EQ(E_UNEXPECTED, e.Error());
  }
  EXPECT_EQ(3, meshes.Count());
}

TEST_F(PelorinOpenTest, TheDocumentOpenedByPathIsWalked) {
  skpdoubles::Current().model = {{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}};
  const std::string path = "C:\\mod\xC3\xA8les\\house.skp";

  ON_ClassArray<ON_Mesh> meshes = readtest::ThreeMeshes();
  ASSERT_EQ(1, TVRPelorin::SKPToMesh(Text(path), meshes)) << Utf8(TVRPelorin::GetError());
  EXPECT_EQ(path, TvrWideToUtf8(skpdoubles::LastOpenedPath()));
  ASSERT_EQ(1, meshes.Count());
  EXPECT_EQ((std::vector<std::string>{"0,0,0", "1,0,0", "0,1,0"}), readtest::Vertices(meshes[0]));
}

#ifndef UNICODE
// The narrow build converts the path from the system code page (UTF-8 here):
// a path that is not valid text cannot become a BSTR.
TEST_F(PelorinOpenTest, UnconvertiblePathRaisesComError) {
  ON_ClassArray<ON_Mesh> meshes = readtest::ThreeMeshes();
  try {
    TVRPelorin::SKPToMesh("C:\\models\\\xFF\xFE.skp", meshes);
    ADD_FAILURE() << "no _com_error";
  } catch (const _com_error& e) {
    EXPECT_TRUE(FAILED(e.Error()));
  }
  EXPECT_EQ(3, meshes.Count());
}
#endif
