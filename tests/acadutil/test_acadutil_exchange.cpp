// DXF files into the drawing through the host's commands, and ACIS SAT
// files in and out.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "sat_oracle.h"
#include "dbbody.h"
#include "dbsol3d.h"
#include "drawing_fixture.h"
#include "test_files.h"
#include "tvr_format.h"

namespace {

using acadtest::Utf8;

const char kLineDxf[] =
    "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n0\nENDSEC\n0\nEOF\n";

// A link counts: DxfInAll must not follow one to a file that is gone.
bool Exists(const std::string& path) { return tvrtest::EntryExists(path); }

void Write(const std::string& path, const std::string& text) { tvrtest::WriteFile(path, text); }

// A fresh folder under TEMP (DxfInAll deletes what it imports).
std::string ScratchFolder() {
  const std::string dir = tvrtest::ScratchFolder("dxf");
  EXPECT_NE("", dir);
  return dir;
}

CString W(const std::string& s) { return tvrtest::Text(s); }

size_t ModelSpaceCount() { return tvrarx::ModelSpaceIds(false).size(); }

std::string Shared(const std::string& relative) { return tvrtest::SharedPath(relative); }

std::string StatusText(Acad::ErrorStatus es) { return Utf8(TVRAcadUtils::ErrorStatusText(es)); }

AcDbExtents ExtentsOf(const AcDbObjectId& id) {
  AcDbEntity* e = nullptr;
  AcDbExtents ext;
  EXPECT_EQ(Acad::eOk, acdbOpenAcDbEntity(e, id, AcDb::kForRead));
  if (e) {
    e->getGeomExtents(ext);
    e->close();
  }
  return ext;
}

class Exchange : public acadtest::Drawing {
 protected:
  void SetUp() override {
    acadtest::Drawing::SetUp();
    tvrarx::ClearCommandLog();
    m_zooms = tvrarx::Zooms().size();
  }
  void TearDown() override { tvrarx::ClearEntityAppendFailure(); }
  size_t NewZooms() const { return tvrarx::Zooms().size() - m_zooms; }
  size_t m_zooms = 0;
};

}  // namespace

// ------------------------------------------------------------------ DXF

TEST_F(Exchange, DxfInReadsAndLeavesTheFile) {
  const std::string dir = ScratchFolder();
  Write(dir + "/one.dxf", kLineDxf);
  EXPECT_EQ(1, TVRAcadUtils::DxfIn(W(dir + "/one.dxf"), 1));
  EXPECT_EQ(1u, ModelSpaceCount());
  EXPECT_EQ(1u, NewZooms());
  EXPECT_TRUE(Exists(dir + "/one.dxf"));

  EXPECT_EQ(0, TVRAcadUtils::DxfIn(W(dir + "/missing.dxf"), 1));
  EXPECT_EQ(1u, NewZooms());
}

TEST_F(Exchange, DxfInAllImportsTheFilesOfTheBaseName) {
  // With or without the extension, the base name is what counts.
  for (const char* base : {"plan.dxf", "plan"}) {
    SCOPED_TRACE(base);
    tvrarx::ResetDatabase();
    const std::string dir = ScratchFolder();
    for (const char* name : {"plan.dxf", "plan1.dxf", "plan_b.dxf", "other.dxf"}) Write(dir + "/" + name, kLineDxf);
    // A folder that fits the pattern is no drawing.
    ASSERT_EQ(0, ::mkdir((dir + "/plan_old.dxf").c_str(), 0755));

    int count = -1;
    EXPECT_EQ(1, TVRAcadUtils::DxfInAll(W(dir + "/" + base), count));
    EXPECT_EQ(3, count);
    EXPECT_EQ(3u, ModelSpaceCount());
    for (const char* name : {"plan.dxf", "plan1.dxf", "plan_b.dxf"}) EXPECT_FALSE(Exists(dir + "/" + name)) << name;
    EXPECT_TRUE(Exists(dir + "/other.dxf"));
    EXPECT_TRUE(Exists(dir + "/plan_old.dxf"));
  }
}

TEST_F(Exchange, DxfInAllKeepsAndReportsAFileItCouldNotRead) {
  const std::string dir = ScratchFolder();
  Write(dir + "/plan.dxf", kLineDxf);
  Write(dir + "/plan2.dxf", kLineDxf);
  // Listed by the search, but the host cannot open it.
  ASSERT_EQ(0, ::symlink((dir + "/gone.dxf").c_str(), (dir + "/plan1.dxf").c_str()));

  int count = -1;
  EXPECT_EQ(0, TVRAcadUtils::DxfInAll(W(dir + "/plan"), count));
  EXPECT_EQ(2, count);
  EXPECT_TRUE(Exists(dir + "/plan1.dxf"));
  EXPECT_FALSE(Exists(dir + "/plan.dxf"));
  EXPECT_FALSE(Exists(dir + "/plan2.dxf"));
  EXPECT_NE(std::string::npos, tvrui::Printed().find("Unable to read 2D data from plan1.dxf"));
}

TEST_F(Exchange, DxfInAllSearchesNothingForABasePathItCannotUse) {
  const std::string dir = ScratchFolder();
  // The current folder holds a drawing that must never be touched.
  Write("current.dxf", kLineDxf);
  Write(dir + "/plan.dxf", kLineDxf);
  const std::string longFolder = dir + "/" + std::string(300, 'f') + "/plan";
  const std::string longName = dir + "/" + std::string(300, 'p');
  struct Case {
    const char* name;
    std::string base;
  } cases[] = {
      {"empty", ""},
      {"no match", dir + "/nothing"},
      {"folder too long", longFolder},
      {"name too long", longName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tvrui::ClearTranscript();
    int count = -1;
    EXPECT_EQ(0, TVRAcadUtils::DxfInAll(W(c.base), count));
    EXPECT_EQ(0, count);
    EXPECT_EQ("Unable to read 2D data\n", tvrui::Printed());
  }
  EXPECT_TRUE(tvrarx::CommandLog().empty());
  EXPECT_TRUE(Exists("current.dxf"));
  EXPECT_TRUE(Exists(dir + "/plan.dxf"));
  ::unlink("current.dxf");
}

// ----------------------------------------------------------------- ACIS

TEST_F(Exchange, AcisOutWritesNothingWhenAnEntityCannotBeOpened) {
  AcDb3dSolid* solid = new AcDb3dSolid;
  solid->createBox(1, 1, 1);
  const AcDbObjectId first = Add(solid);
  const AcDbObjectId erased = Line();
  Erase(erased);
  const AcDbObjectId third = Line();

  AcDbObjectIdArray ids;
  ids.append(first);
  ids.append(erased);
  ids.append(third);
  const std::string path = tvrtest::TempPath("out.sat");
  ::unlink(path.c_str());
  EXPECT_EQ(0, TVRAcadUtils::AcisOut(ids, W(path)));
  EXPECT_EQ(Utf8(TVRAcadUtils::ErrorStatusText(Acad::eWasErased)), Utf8(TVRAcadUtils::GetError()));
  EXPECT_FALSE(Exists(path));
  // What was opened before the refusal is closed again.
  AcDbEntity* e = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(e, first, AcDb::kForWrite));
  e->close();
}

TEST_F(Exchange, AcisInPlacesTheBodiesByTheMatrix) {
  // A cube of 777 whose file moves it to [0, 777]^3.
  struct Case {
    const char* name;
    AcGeMatrix3d transform;
    AcGePoint3d min;
  } cases[] = {
      {"identity", AcGeMatrix3d::kIdentity, AcGePoint3d(0, 0, 0)},
      {"translation", AcGeMatrix3d::translation(AcGeVector3d(10, -20, 30)), AcGePoint3d(10, -20, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tvrarx::ResetDatabase();
    const size_t zooms = tvrarx::Zooms().size();
    ASSERT_EQ(1, TVRAcadUtils::AcisIn(W(Shared("testdata/sat/ezdxf_cube777.sat")), c.transform, 1));
    const std::vector<AcDbObjectId> ids = tvrarx::ModelSpaceIds(false);
    ASSERT_EQ(1u, ids.size());
    EXPECT_STREQ(L"AcDb3dSolid", TVRAcadUtils::GetClassName(ids[0]).GetString());
    const AcDbExtents ext = ExtentsOf(ids[0]);
    EXPECT_NEAR(c.min.x, ext.minPoint().x, 1e-6);
    EXPECT_NEAR(c.min.y, ext.minPoint().y, 1e-6);
    EXPECT_NEAR(c.min.z + 777, ext.maxPoint().z, 1e-6);
    EXPECT_EQ(zooms + 1, tvrarx::Zooms().size());
  }
}

TEST_F(Exchange, AcisInWithoutBodiesZoomsAndSaysSo) {
  const std::string path = tvrtest::TempPath("empty.sat");
  Write(path, "");
  EXPECT_EQ(0, TVRAcadUtils::AcisIn(W(path), AcGeMatrix3d::kIdentity, 1));
  EXPECT_EQ("No entites imported", Utf8(TVRAcadUtils::GetError()));
  EXPECT_EQ(1u, NewZooms());

  EXPECT_EQ(0, TVRAcadUtils::AcisIn(W(path + ".missing"), AcGeMatrix3d::kIdentity, 1));
  EXPECT_EQ(StatusText(Acad::eFileNotFound), Utf8(TVRAcadUtils::GetError()));
  EXPECT_EQ(0u, ModelSpaceCount());
}

TEST_F(Exchange, AcisInRefusedStepsReportAndAddNothing) {
  // Two bodies: the refusal comes with the first, the second is never added
  // either (the sanitizer tree sees that neither leaks).
  const std::string file = Shared("testdata/sat/dagmc_cubes.sat");
  AcGeMatrix3d stretch;
  stretch.entry[0][0] = 2.0;

  EXPECT_EQ(0, TVRAcadUtils::AcisIn(W(file), stretch, 1));
  EXPECT_EQ(StatusText(Acad::eCannotScaleNonUniformly), Utf8(TVRAcadUtils::GetError()));
  EXPECT_EQ(0u, ModelSpaceCount());

  // Model space held open for write elsewhere.
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(space, ModelSpaceId(), AcDb::kForWrite));
  EXPECT_EQ(0, TVRAcadUtils::AcisIn(W(file), AcGeMatrix3d::kIdentity, 1));
  EXPECT_EQ(StatusText(Acad::eWasOpenForWrite), Utf8(TVRAcadUtils::GetError()));
  space->close();
  EXPECT_EQ(0u, ModelSpaceCount());
  EXPECT_EQ(0u, NewZooms());
}

// All or nothing: the second body refused takes the first out again.
TEST_F(Exchange, AcisInRefusedSecondBodyLeavesNothing) {
  const std::string file = Shared("testdata/sat/dagmc_cubes.sat");
  ASSERT_EQ(1, TVRAcadUtils::AcisIn(W(file), AcGeMatrix3d::kIdentity, 0));
  ASSERT_EQ(2u, ModelSpaceCount());

  tvrarx::ResetDatabase();
  tvrarx::FailEntityAppend(2, Acad::eOutOfMemory);
  EXPECT_EQ(0, TVRAcadUtils::AcisIn(W(file), AcGeMatrix3d::kIdentity, 1));
  EXPECT_EQ(StatusText(Acad::eOutOfMemory), Utf8(TVRAcadUtils::GetError()));
  EXPECT_EQ(0u, ModelSpaceCount());
  EXPECT_EQ(0u, NewZooms());
  // What was taken out is closed again.
  for (const AcDbObjectId& id : tvrarx::ModelSpaceIds(true)) {
    AcDbEntity* e = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(e, id, AcDb::kForWrite, true));
    e->close();
  }
}

TEST_F(Exchange, AcisOutWritesTheBodiesOfTheIds) {
  AcDbObjectIdArray ids;
  for (double size : {2.0, 3.0}) {
    AcDb3dSolid* solid = new AcDb3dSolid;
    solid->createBox(size, size, size);
    ids.append(Add(solid));
  }
  const std::string path = tvrtest::TempPath("two.sat");
  ASSERT_EQ(1, TVRAcadUtils::AcisOut(ids, W(path)));
  // Read by a reader that is not ours.
  std::vector<satoracle::Body> bodies;
  std::string out;
  ASSERT_TRUE(satoracle::Read(path, bodies, out)) << out;
  ASSERT_EQ(2u, bodies.size());
  EXPECT_NEAR(8.0, bodies[0].volume, 1e-6);
  EXPECT_NEAR(27.0, bodies[1].volume, 1e-6);
  // Every entity is closed again.
  for (int i = 0; i < ids.length(); ++i) {
    AcDbEntity* e = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(e, ids[i], AcDb::kForWrite));
    e->close();
  }
}
