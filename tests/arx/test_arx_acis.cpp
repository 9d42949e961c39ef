// The host's ACIS exchange: AcDbBody::acisIn on real and damaged SAT files,
// acisOut read back by python3-ezdxf and by acisIn. Volumes come from the
// STL file the host writes (sum of signed tetrahedra), never from the
// modeler's own mass properties.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "arxHeaders.h"
#include "dbregion.h"
#include "sat_oracle.h"
#include "solid_stl.h"
#include "test_files.h"
#include "test_names.h"
#include "tvr_arx.h"
#include "tvr_format.h"
#include "tvr_ui.h"
#include "tvrsat.h"

namespace {

using tvrtest::ReadFile;
using tvrtest::WriteTemp;

std::string Temp() { return tvrtest::TempDir(); }
std::string Shared(const std::string& rel) { return tvrtest::SharedPath("testdata/" + rel); }
std::wstring W(const std::string& s) { return tvrtest::Wide(s); }

void Free(AcDbVoidPtrArray& ents) {
  for (int i = 0; i < ents.length(); ++i) delete static_cast<AcDbEntity*>(ents[i]);
  ents.setLogicalLength(0);
}

std::string ClassOf(void* p) { return TvrWideToUtf8(static_cast<AcDbEntity*>(p)->isA()->name()); }

// The volume of a solid from the binary STL file stlOut writes for a copy
// moved into the positive octant.
double StlVolume(const AcDb3dSolid* solid) {
  AcDbExtents ext;
  if (solid->getGeomExtents(ext) != Acad::eOk) return -1;
  AcDb3dSolid* copy = AcDb3dSolid::cast(solid->clone());
  copy->transformBy(AcGeMatrix3d::translation(AcGePoint3d(1, 1, 1) - ext.minPoint()));
  const stlcheck::Stl stl = stlcheck::OfSolid(*copy);
  delete copy;
  return stl.valid ? stl.volume : -2;
}

double VolumeOf(void* p) {
  AcDb3dSolid* s = AcDb3dSolid::cast(static_cast<AcDbEntity*>(p));
  return s ? StlVolume(s) : -1;
}

// A SAT file of the mesh, from the library's own writer.
std::string MeshSat(const std::string& name, const std::vector<tvrsat::Vec3>& points, const std::vector<int>& quads) {
  tvrsat::WriteBody body;
  std::string error, text;
  EXPECT_TRUE(tvrsat::BodyFromMesh(points, quads, true, body, error)) << error;
  EXPECT_TRUE(tvrsat::Write({body}, text, error)) << error;
  return WriteTemp(name, text);
}

// One double-sided planar face (version 106) whose loop runs through four
// vertices, vertex k at point record pointOf[k]; the body's transform is the
// given fields (rotation rows, move, scale), none when empty.
std::string QuadSat(const std::vector<std::string>& points, std::vector<int> pointOf = {0, 1, 2, 3},
                    const std::string& transform = "") {
  auto ref = [](int r) { return " $" + std::to_string(r); };
  std::string sat = "106 0 1 0\nbody $-1 $1 $-1" + ref(transform.empty() ? -1 : 19 + static_cast<int>(points.size())) +
                    " #\nlump $-1 $-1 $2 $0 #\nshell $-1 $-1 $-1 $3 $1 #\nface $-1 $-1 $4 $2 $-1 $5 0 1 0 #\n"
                    "loop $-1 $-1 $6 $3 #\nplane-surface $-1 0 0 0 0 0 1 1 0 0 0 #\n";
  for (int k = 0; k < 4; ++k)
    sat += "coedge $-1" + ref(6 + (k + 1) % 4) + ref(6 + (k + 3) % 4) + " $-1" + ref(10 + k) + " 0 $4 $-1 #\n";
  for (int k = 0; k < 4; ++k) sat += "edge $-1" + ref(14 + k) + ref(14 + (k + 1) % 4) + ref(6 + k) + " $18 0 #\n";
  for (int k = 0; k < 4; ++k) sat += "vertex $-1" + ref(10 + k) + ref(19 + pointOf[static_cast<size_t>(k)]) + " #\n";
  sat += "straight-curve $-1 0 0 0 1 0 0 0 0 #\n";
  for (const std::string& p : points) sat += "point $-1 " + p + " #\n";
  if (!transform.empty()) sat += "transform $-1 " + transform + " 0 0 0 #\n";
  return sat + "End-of-ACIS-data\n";
}

class Acis : public ::testing::Test {
 protected:
  void SetUp() override {
    tvrarx::ResetDatabase();
    tvrarx::ResetSysVars();
  }
};

}  // namespace

struct SolidFile {
  const char* file;
  std::vector<double> volumes;
  double lo, hi;  // extents of the first entity on every axis
};

std::ostream& operator<<(std::ostream& os, const SolidFile& c) { return os << c.file; }

class AcisRealFiles : public Acis, public ::testing::WithParamInterface<SolidFile> {};

TEST_P(AcisRealFiles, ReadAsSolids) {
  const SolidFile& c = GetParam();
  AcDbVoidPtrArray ents;
  ASSERT_EQ(Acad::eOk, AcDbBody::acisIn(W(Shared(c.file)).c_str(), ents));
  ASSERT_EQ(static_cast<int>(c.volumes.size()), ents.length());
  for (int i = 0; i < ents.length(); ++i) {
    EXPECT_EQ("AcDb3dSolid", ClassOf(ents[i]));
    EXPECT_NEAR(c.volumes[static_cast<size_t>(i)], VolumeOf(ents[i]), 1e-5 * c.volumes[static_cast<size_t>(i)]);
  }
  if (!std::isnan(c.lo)) {
    AcDbExtents ext;
    ASSERT_EQ(Acad::eOk, static_cast<AcDbEntity*>(ents[0])->getGeomExtents(ext));
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(c.lo, ext.minPoint()[k], 1e-6 * (c.hi - c.lo));
      EXPECT_NEAR(c.hi, ext.maxPoint()[k], 1e-6 * (c.hi - c.lo));
    }
  }
  Free(ents);
}

INSTANTIATE_TEST_SUITE_P(Acis, AcisRealFiles,
                         ::testing::Values(SolidFile{"sat/brlcad_arb4.sat", {4e9 / 3}, -1000, 1000},  // faces not stitched
                                           SolidFile{"sat/ezdxf_cube777.sat", {777.0 * 777 * 777}, 0, 777},  // a transform record
                                           SolidFile{"sat/ezdxf_prism.sat", {20.4934}, NAN, NAN},
                                           SolidFile{"sat/dagmc_cubes.sat", {1000, 7000}, -5, 5}),  // the second with a void
                         TVR_ROW_NAMES(file));

TEST_F(Acis, WhatCannotBeReadCreatesNothing) {
  const std::string cube = ReadFile(Shared("sat/ezdxf_cube777.sat"));
  auto damaged = [&](const std::string& from, const std::string& to) {
    std::string t = cube;
    const size_t at = t.find(from);
    EXPECT_NE(std::string::npos, at) << from;
    return at == std::string::npos ? t : t.replace(at, from.size(), to);
  };
  struct Case {
    const char* what;
    std::string path;
    Acad::ErrorStatus status;
  } cases[] = {
      {"cones and curves", Shared("sat/dagmc_cones.sat"), Acad::eCannotRestoreFromAcisFile},
      {"cut short", WriteTemp("cut.sat", cube.substr(0, cube.size() / 2)), Acad::eCannotRestoreFromAcisFile},
      {"pointer out of range", WriteTemp("range.sat", damaged("$12 forward single", "$1200 forward single")),
       Acad::eCannotRestoreFromAcisFile},
      {"pointer to the wrong record", WriteTemp("wrong.sat", damaged("$12 forward single", "$13 forward single")),
       Acad::eCannotRestoreFromAcisFile},
      {"loop that cycles", WriteTemp("cycle.sat", damaged("coedge $-1 -1 $-1 $25 $26", "coedge $-1 -1 $-1 $18 $26")),
       Acad::eCannotRestoreFromAcisFile},
      {"number not finite", WriteTemp("nan.sat", damaged("388.5 -388.5 388.5 #", "388.5 nan 388.5 #")),
       Acad::eCannotRestoreFromAcisFile},
      {"not SAT at all", WriteTemp("text.sat", "Hello, world\n"), Acad::eCannotRestoreFromAcisFile},
      {"missing file", Temp() + "/no-such-file.sat", Acad::eFileNotFound},
      {"a folder", Temp(), Acad::eFileNotFound},
  };
  for (const Case& c : cases) {
    AcDbVoidPtrArray ents;
    EXPECT_EQ(c.status, AcDbBody::acisIn(W(c.path).c_str(), ents)) << c.what;
    EXPECT_EQ(0, ents.length()) << c.what;
    Free(ents);
  }
  // Empty and header-only files hold no body: eOk and nothing.
  for (const char* text : {"", "700 0 1 0 \n@4 test @8 ACIS 7.0 @3 now \n1 1e-06 1e-10 \nEnd-of-ACIS-data \n"}) {
    AcDbVoidPtrArray ents;
    EXPECT_EQ(Acad::eOk, AcDbBody::acisIn(W(WriteTemp("empty.sat", text)).c_str(), ents)) << text;
    EXPECT_EQ(0, ents.length());
  }
}

TEST_F(Acis, DegenerateAndFarFacesAreRefused) {
  // What made the modeler throw out of acisIn (an edge of no length; sizes
  // and tolerances that overflow) is refused, and so is what lies beyond the
  // bound of coordinates; the files of a face just within it are read.
  const std::vector<std::string> square = {"0 0 0", "1 0 0", "1 1 0", "0 1 0"};
  const std::string identity = "1 0 0 0 1 0 0 0 1";
  struct Case {
    const char* what;
    std::string sat;
    Acad::ErrorStatus status;
  } cases[] = {
      {"two corners at one place", QuadSat({"0 0 0", "1 0 0", "1 1 0", "1 1 0"}), Acad::eCannotRestoreFromAcisFile},
      {"two vertices of one point", QuadSat(square, {0, 1, 2, 2}), Acad::eCannotRestoreFromAcisFile},
      // Corners that are not neighbours: the loop is pinched there.
      {"a spike back to within the tolerance of a corner", QuadSat({"0 0 0", "1e6 0 0", "1e-5 0 0", "0 1 0"}),
       Acad::eCannotRestoreFromAcisFile},
      {"a coordinate of 1e200", QuadSat({"0 0 0", "1e200 0 0", "1e200 1 0", "0 1 0"}),
       Acad::eCannotRestoreFromAcisFile},
      {"a coordinate just beyond the bound", QuadSat({"0 0 0", "1.000001e12 0 0", "1.000001e12 1 0", "0 1 0"}),
       Acad::eCannotRestoreFromAcisFile},
      {"a scale that carries it beyond", QuadSat(square, {0, 1, 2, 3}, identity + " 0 0 0 1e200"),
       Acad::eCannotRestoreFromAcisFile},
      {"a move that carries it beyond", QuadSat(square, {0, 1, 2, 3}, identity + " 999999999999.5 0 0 1"),
       Acad::eCannotRestoreFromAcisFile},
      {"a plane whose root lies far along it", std::string(), Acad::eCannotRestoreFromAcisFile},
      {"the unit square", QuadSat(square), Acad::eOk},
      {"a square as large as the bound", QuadSat({"0 0 0", "1e12 0 0", "1e12 1e12 0", "0 1e12 0"}), Acad::eOk},
      {"moved and scaled up to the bound", QuadSat(square, {0, 1, 2, 3}, identity + " 0 0 0 1e12"), Acad::eOk},
  };
  cases[7].sat = QuadSat(square);
  cases[7].sat.replace(cases[7].sat.find("plane-surface $-1 0 0 0"), 23, "plane-surface $-1 1e200 0 0");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AcDbVoidPtrArray ents;
    EXPECT_EQ(c.status, AcDbBody::acisIn(W(WriteTemp("quad.sat", c.sat)).c_str(), ents));
    EXPECT_EQ(c.status == Acad::eOk ? 1 : 0, ents.length());
    for (int i = 0; i < ents.length(); ++i) EXPECT_EQ("AcDbRegion", ClassOf(ents[i]));
    Free(ents);
  }
}

TEST_F(Acis, SheetsReadAsRegionsOrBodies) {
  struct Case {
    const char* what;
    std::vector<tvrsat::Vec3> points;
    std::vector<int> quads;
    const char* cls;
  } cases[] = {
      {"one planar face", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}, {0, 1, 2, 3}, "AcDbRegion"},
      {"two faces on one plane", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}, {3, 0, 0}}, {0, 1, 2, 3, 1, 4, 2, 2}, "AcDbRegion"},
      {"a bent sheet", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}, {3, 0, 1}}, {0, 1, 2, 3, 1, 4, 2, 2}, "AcDbBody"},
      {"a closed box", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
       {0, 3, 2, 1, 4, 5, 6, 7, 0, 1, 5, 4, 1, 2, 6, 5, 2, 3, 7, 6, 3, 0, 4, 7}, "AcDb3dSolid"},
  };
  for (const Case& c : cases) {
    AcDbVoidPtrArray ents;
    ASSERT_EQ(Acad::eOk, AcDbBody::acisIn(W(MeshSat("sheet.sat", c.points, c.quads)).c_str(), ents)) << c.what;
    ASSERT_EQ(1, ents.length()) << c.what;
    EXPECT_EQ(c.cls, ClassOf(ents[0])) << c.what;
    Free(ents);
  }
}

TEST_F(Acis, AcisOutIsReadByAnotherReaderAndReadsBack) {
  AcDb3dSolid box, sphere;
  ASSERT_EQ(Acad::eOk, box.createBox(10, 20, 30));
  ASSERT_EQ(Acad::eOk, sphere.createSphere(5));
  sphere.transformBy(AcGeMatrix3d::translation(AcGeVector3d(50, 0, 0)));
  AcDbVoidPtrArray out;
  out.append(&box);
  out.append(&sphere);
  const std::string path = Temp() + "/out.sat";
  ASSERT_EQ(Acad::eOk, AcDbBody::acisOut(W(path).c_str(), out));

  std::vector<satoracle::Body> read;
  std::string text;
  ASSERT_TRUE(satoracle::Read(path, read, text)) << text;
  ASSERT_EQ(2u, read.size()) << text;
  // The box's planar faces are written as they are; the sphere as facets.
  EXPECT_EQ(6, read[0].faces);
  EXPECT_EQ(8, read[0].vertices);
  EXPECT_NEAR(6000.0, read[0].volume, 1e-6);
  EXPECT_TRUE(read[0].closed && read[0].doubleSided == 0);
  const double ball = 4.0 / 3 * M_PI * 125;
  EXPECT_GT(read[1].faces, 50);
  EXPECT_NEAR(ball, read[1].volume, 0.1 * ball);
  EXPECT_TRUE(read[1].closed && read[1].doubleSided == 0);

  AcDbVoidPtrArray back;
  ASSERT_EQ(Acad::eOk, AcDbBody::acisIn(W(path).c_str(), back));
  ASSERT_EQ(2, back.length());
  EXPECT_EQ("AcDb3dSolid", ClassOf(back[0]));
  EXPECT_EQ("AcDb3dSolid", ClassOf(back[1]));
  EXPECT_NEAR(6000.0, VolumeOf(back[0]), 1e-6);
  EXPECT_NEAR(read[1].volume, VolumeOf(back[1]), 1e-6 * ball);
  Free(back);

  // A higher FACETRES facets the sphere finer.
  resbuf rb;
  rb.restype = RTREAL;
  rb.resval.rreal = 5.0;
  ASSERT_EQ(RTNORM, acedSetVar(L"FACETRES", &rb));
  AcDbVoidPtrArray ball1;
  ball1.append(&sphere);
  ASSERT_EQ(Acad::eOk, AcDbBody::acisOut(W(path).c_str(), ball1));
  std::vector<satoracle::Body> finer;
  ASSERT_TRUE(satoracle::Read(path, finer, text)) << text;
  ASSERT_EQ(1u, finer.size());
  EXPECT_GT(finer[0].faces, 2 * read[1].faces);
}

TEST_F(Acis, VoidsRoundTrip) {
  // Cubes [0,5], [1,4] and [2,3]: a solid in the cavity of a solid.
  std::vector<tvrsat::Vec3> points;
  std::vector<int> quads;
  for (int k = 0; k < 3; ++k) {
    const double lo = k, hi = 5 - k;
    const int base = static_cast<int>(points.size());
    for (int v = 0; v < 8; ++v) points.push_back({(v & 1) ? hi : lo, (v & 2) ? hi : lo, (v & 4) ? hi : lo});
    for (int i : {0, 2, 3, 1, 4, 5, 7, 6, 0, 1, 5, 4, 2, 6, 7, 3, 0, 4, 6, 2, 1, 3, 7, 5}) quads.push_back(base + i);
  }
  struct Case {
    const char* what;
    std::string path;
    std::vector<double> volumes;
    std::vector<int> lumps;  // of each body as written
  } cases[] = {
      {"cubes, the second with a void", Shared("sat/dagmc_cubes.sat"), {1000, 7000}, {1, 1}},
      {"a solid in the cavity of a solid", MeshSat("nested.sat", points, quads), {125 - 27 + 1}, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AcDbVoidPtrArray ents;
    ASSERT_EQ(Acad::eOk, AcDbBody::acisIn(W(c.path).c_str(), ents));
    ASSERT_EQ(static_cast<int>(c.volumes.size()), ents.length());
    for (int i = 0; i < ents.length(); ++i) EXPECT_NEAR(c.volumes[static_cast<size_t>(i)], VolumeOf(ents[i]), 1e-6);
    const std::string path = Temp() + "/voids.sat";
    ASSERT_EQ(Acad::eOk, AcDbBody::acisOut(W(path).c_str(), ents));
    Free(ents);
    std::vector<satoracle::Body> read;
    std::string text;
    ASSERT_TRUE(satoracle::Read(path, read, text)) << text;
    ASSERT_EQ(c.volumes.size(), read.size()) << text;
    AcDbVoidPtrArray back;
    ASSERT_EQ(Acad::eOk, AcDbBody::acisIn(W(path).c_str(), back));
    ASSERT_EQ(static_cast<int>(c.volumes.size()), back.length());
    for (size_t i = 0; i < read.size(); ++i) {
      EXPECT_EQ(c.lumps[i], read[i].lumps);
      EXPECT_NEAR(c.volumes[i], read[i].volume, 1e-6);
      EXPECT_NEAR(c.volumes[i], VolumeOf(back[static_cast<int>(i)]), 1e-6);
    }
    Free(back);
  }
}

TEST_F(Acis, RegionsAndBodiesRoundTrip) {
  AcDbVoidPtrArray ents;
  ASSERT_EQ(Acad::eOk, AcDbBody::acisIn(W(MeshSat("region.sat", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}, {0, 1, 2, 3})).c_str(), ents));
  ASSERT_EQ(Acad::eOk, AcDbBody::acisIn(W(MeshSat("bent.sat", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}, {3, 0, 1}}, {0, 1, 2, 3, 1, 4, 2, 2})).c_str(), ents));
  ASSERT_EQ(2, ents.length());
  const std::string path = Temp() + "/sheets.sat";
  ASSERT_EQ(Acad::eOk, AcDbBody::acisOut(W(path).c_str(), ents));
  std::vector<satoracle::Body> read;
  std::string text;
  ASSERT_TRUE(satoracle::Read(path, read, text)) << text;
  ASSERT_EQ(2u, read.size());
  EXPECT_EQ(1, read[0].doubleSided);
  EXPECT_EQ(2, read[1].doubleSided);
  AcDbVoidPtrArray back;
  ASSERT_EQ(Acad::eOk, AcDbBody::acisIn(W(path).c_str(), back));
  ASSERT_EQ(2, back.length());
  EXPECT_EQ("AcDbRegion", ClassOf(back[0]));
  EXPECT_EQ("AcDbBody", ClassOf(back[1]));
  Free(back);
  Free(ents);
}

TEST_F(Acis, AcisOutRefusesWhatItCannotWrite) {
  const std::string path = WriteTemp("older.sat", "older");
  AcDb3dSolid box, empty;
  box.createBox(1, 1, 1);
  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  struct Case {
    const char* what;
    std::vector<AcDbEntity*> ents;
    std::string path;
    Acad::ErrorStatus status;
  } cases[] = {
      {"no entity", {}, path, Acad::eInvalidInput},
      {"a line", {&box, &line}, path, Acad::eInvalidInput},
      {"a solid without a body", {&empty}, path, Acad::eInvalidInput},
      {"a folder that does not exist", {&box}, Temp() + "/no/such/folder/out.sat", Acad::eFileAccessErr},
  };
  for (const Case& c : cases) {
    AcDbVoidPtrArray ents;
    for (AcDbEntity* e : c.ents) ents.append(e);
    EXPECT_EQ(c.status, AcDbBody::acisOut(W(c.path).c_str(), ents)) << c.what;
  }
  EXPECT_EQ("older", ReadFile(path));
}

namespace {

struct Read {
  std::string cls, layer;
  double volume;
};

std::vector<Read> ModelSpaceBodies() {
  std::vector<Read> out;
  for (const AcDbObjectId& id : tvrarx::ModelSpaceIds()) {
    AcDbEntity* e = nullptr;
    if (acdbOpenAcDbEntity(e, id, AcDb::kForRead) != Acad::eOk) continue;
    ACHAR* layer = e->layer();
    out.push_back(Read{ClassOf(e), TvrWideToUtf8(layer), VolumeOf(e)});
    acutDelString(layer);
    e->close();
  }
  return out;
}

// The groups of an entity's SAT text: group 1 lines, group 3 going on with
// a long one, `width` characters a group.
std::string SatGroups(const std::string& sat, size_t width = 200) {
  std::string groups;
  size_t at = 0;
  while (at < sat.size()) {
    size_t eol = sat.find('\n', at);
    if (eol == std::string::npos) eol = sat.size();
    const std::string line = tvrsat::EncodeDxfLine(sat.substr(at, eol - at));
    groups += "1\n" + line.substr(0, width) + "\n";
    for (size_t k = width; k < line.size(); k += width) groups += "3\n" + line.substr(k, width) + "\n";
    at = eol + 1;
  }
  return groups;
}

}  // namespace

TEST_F(Acis, DxfInReadsSolidsRegionsAndBodies) {
  tvrui::ClearTranscript();
  // Four solids in model space: two planar (one of volume 875), a cone and
  // a torus, which are passed over; one more in a block, which cannot be
  // rebuilt either (blocks are read).
  ASSERT_EQ(RTNORM, acedCommand(RTSTR, L"_dxfin", RTSTR, W(Shared("dxf/ezdxf_3dsolids_R2010.dxf")).c_str(), RTNONE));
  std::vector<Read> read = ModelSpaceBodies();
  ASSERT_EQ(2u, read.size());
  for (const Read& r : read) EXPECT_EQ("AcDb3dSolid", r.cls);
  // Solid "99" (with holes through it) and solid "A2" (962.027..., the figure
  // of python3-ezdxf).
  struct Handle {
    const wchar_t* handle;
    double volume;
  } handles[] = {{L"99", 875.0}, {L"A2", 962.0271604938271}};
  for (const Handle& h : handles) {
    AcDbEntity* e = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(e, tvrarx::FindHandle(h.handle), AcDb::kForRead));
    EXPECT_NEAR(h.volume, VolumeOf(e), 1e-5 * h.volume);
    e->close();
  }
  EXPECT_NE(std::string::npos, tvrui::Printed().find("3 3D solids, regions or bodies passed over")) << tvrui::Printed();

  // SAT version 106: one planar solid and two regions.
  tvrarx::ResetDatabase();
  tvrui::ClearTranscript();
  ASSERT_EQ(RTNORM, acedCommand(RTSTR, L"_dxfin", RTSTR, W(Shared("dxf/libredwg_example_r14.dxf")).c_str(), RTNONE));
  int solids = 0, regions = 0;
  for (const Read& r : ModelSpaceBodies()) {
    if (r.cls == "AcDb3dSolid") {
      ++solids;
      EXPECT_GT(r.volume, 0.0);
    }
    if (r.cls == "AcDbRegion") ++regions;
  }
  EXPECT_EQ(1, solids);
  EXPECT_EQ(2, regions);
  EXPECT_EQ(std::string::npos, tvrui::Printed().find("passed over")) << tvrui::Printed();

  // Binary data (from DXF 2013 on) is passed over and counted, in model
  // space and in a block.
  tvrarx::ResetDatabase();
  tvrui::ClearTranscript();
  ASSERT_EQ(RTNORM, acedCommand(RTSTR, L"_dxfin", RTSTR, W(Shared("dxf/ezdxf_uncommon.dxf")).c_str(), RTNONE));
  for (const Read& r : ModelSpaceBodies()) EXPECT_NE("AcDb3dSolid", r.cls);
  EXPECT_NE(std::string::npos, tvrui::Printed().find("2 3D solids, regions or bodies passed over")) << tvrui::Printed();
}

TEST_F(Acis, DxfInKeepsLayerColourAndPassesOverBadText) {
  // A unit cube of our own writer, as a DXF 3DSOLID and a BODY.
  const std::string sat = ReadFile(MeshSat("cube.sat", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
                                           {0, 3, 2, 1, 4, 5, 6, 7, 0, 1, 5, 4, 1, 2, 6, 5, 2, 3, 7, 6, 3, 0, 4, 7}));
  const std::string groups = SatGroups(sat, 40);
  const std::string dxf = "0\nSECTION\n2\nENTITIES\n"
                          "0\n3DSOLID\n5\n2A\n8\nParts\n62\n3\n100\nAcDbModelerGeometry\n70\n1\n" + groups +
                          "0\nBODY\n8\n0\n100\nAcDbModelerGeometry\n70\n1\n" + groups +
                          "0\n3DSOLID\n8\n0\n67\n1\n100\nAcDbModelerGeometry\n70\n1\n" + groups +  // paper space
                          "0\n3DSOLID\n8\n0\n100\nAcDbModelerGeometry\n70\n1\n1\nhoo o n o\n1\n}~{\\\n"  // damaged
                          "0\nENDSEC\n0\nEOF\n";
  tvrui::ClearTranscript();
  ASSERT_EQ(RTNORM, acedCommand(RTSTR, L"_dxfin", RTSTR, W(WriteTemp("cube.dxf", dxf)).c_str(), RTNONE));
  std::vector<AcDbObjectId> ids = tvrarx::ModelSpaceIds();
  ASSERT_EQ(2u, ids.size());  // nothing of paper space
  AcDbEntity* e = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(e, ids[0], AcDb::kForRead));
  EXPECT_EQ("AcDb3dSolid", ClassOf(e));
  EXPECT_EQ(3, e->colorIndex());
  ACHAR* layer = e->layer();
  EXPECT_STREQ(L"Parts", layer);
  acutDelString(layer);
  EXPECT_NEAR(1.0, VolumeOf(e), 1e-9);
  EXPECT_EQ(ids[0], tvrarx::FindHandle(L"2A"));
  e->close();
  // A BODY entity stays a body, closed or not.
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(e, ids[1], AcDb::kForRead));
  EXPECT_EQ("AcDbBody", ClassOf(e));
  e->close();
  EXPECT_NE(std::string::npos, tvrui::Printed().find("1 3D solids, regions or bodies passed over")) << tvrui::Printed();
}

TEST_F(Acis, AFaceOfTwoOuterLoopsIsTwoFaces) {
  // One double-sided face on z = 0 whose two loops are both outer: squares
  // [0,1] and [3,4] along x.
  std::string sat =
      "106 0 1 0\n"
      "body $-1 $1 $-1 $-1 #\nlump $-1 $-1 $2 $0 #\nshell $-1 $-1 $-1 $3 $1 #\n"
      "face $-1 $-1 $4 $2 $-1 $6 0 1 0 #\nloop $-1 $5 $7 $3 #\nloop $-1 $-1 $11 $3 #\n"
      "plane-surface $-1 0 0 0 0 0 1 1 0 0 0 #\n";
  for (int loop = 0; loop < 2; ++loop)
    for (int k = 0; k < 4; ++k) {
      const int c = 7 + 4 * loop + k;
      const int next = 7 + 4 * loop + (k + 1) % 4, previous = 7 + 4 * loop + (k + 3) % 4;
      sat += "coedge $-1 $" + std::to_string(next) + " $" + std::to_string(previous) + " $-1 $" +
             std::to_string(c + 8) + " 0 $" + std::to_string(4 + loop) + " $-1 #\n";
    }
  for (int loop = 0; loop < 2; ++loop)
    for (int k = 0; k < 4; ++k)
      sat += "edge $-1 $" + std::to_string(23 + 4 * loop + k) + " $" + std::to_string(23 + 4 * loop + (k + 1) % 4) +
             " $" + std::to_string(7 + 4 * loop + k) + " $31 0 #\n";
  for (int v = 0; v < 8; ++v) sat += "vertex $-1 $" + std::to_string(15 + v) + " $" + std::to_string(32 + v) + " #\n";
  sat += "straight-curve $-1 0 0 0 1 0 0 0 0 #\n";
  for (const char* p : {"0 0 0", "1 0 0", "1 1 0", "0 1 0", "3 0 0", "4 0 0", "4 1 0", "3 1 0"})
    sat += std::string("point $-1 ") + p + " #\n";
  sat += "End-of-ACIS-data\n";

  AcDbVoidPtrArray ents;
  ASSERT_EQ(Acad::eOk, AcDbBody::acisIn(W(WriteTemp("two.sat", sat)).c_str(), ents));
  ASSERT_EQ(1, ents.length());
  EXPECT_EQ("AcDbRegion", ClassOf(ents[0]));
  AcDbExtents ext;
  ASSERT_EQ(Acad::eOk, static_cast<AcDbEntity*>(ents[0])->getGeomExtents(ext));
  EXPECT_NEAR(4.0, ext.maxPoint().x, 1e-9);
  // Written back as two planar faces (not as facets).
  const std::string path = Temp() + "/two-out.sat";
  ASSERT_EQ(Acad::eOk, AcDbBody::acisOut(W(path).c_str(), ents));
  std::vector<satoracle::Body> read;
  std::string text;
  ASSERT_TRUE(satoracle::Read(path, read, text)) << text;
  ASSERT_EQ(1u, read.size());
  EXPECT_EQ(2, read[0].faces);
  EXPECT_EQ(2, read[0].doubleSided);
  EXPECT_EQ(2, read[0].lumps);
  Free(ents);
}

TEST_F(Acis, DxfInPassesOverBodiesTheModelerCannotRebuild) {
  // Text on which the modeler threw: the whole file was refused and the
  // line read before it stayed. Now each such entity is passed over and
  // counted, and the rest of the drawing is read.
  const std::vector<std::string> square = {"0 0 0", "1 0 0", "1 1 0", "0 1 0"};
  const std::string bad[] = {QuadSat({"0 0 0", "1 0 0", "1 1 0", "1 1 0"}), QuadSat(square, {0, 1, 2, 2}),
                             QuadSat({"0 0 0", "1e200 0 0", "1e200 1 0", "0 1 0"})};
  std::string dxf = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";
  const char* types[] = {"REGION", "3DSOLID", "BODY"};
  for (int k = 0; k < 3; ++k)
    dxf += std::string("0\n") + types[k] + "\n8\n0\n100\nAcDbModelerGeometry\n70\n1\n" + SatGroups(bad[k]);
  dxf += "0\nREGION\n8\n0\n100\nAcDbModelerGeometry\n70\n1\n" + SatGroups(QuadSat(square)) +
         "0\nPOINT\n8\n0\n10\n7\n20\n8\n30\n9\n0\nENDSEC\n0\nEOF\n";
  tvrui::ClearTranscript();
  ASSERT_EQ(RTNORM, acedCommand(RTSTR, L"_dxfin", RTSTR, W(WriteTemp("bad-bodies.dxf", dxf)).c_str(), RTNONE))
      << tvrui::Printed();
  std::string classes;
  for (const AcDbObjectId& id : tvrarx::ModelSpaceIds()) classes += TvrWideToUtf8(id.objectClass()->name()) + " ";
  EXPECT_EQ("AcDbLine AcDbRegion AcDbPoint ", classes);
  EXPECT_NE(std::string::npos, tvrui::Printed().find("3 entities read")) << tvrui::Printed();
  EXPECT_NE(std::string::npos, tvrui::Printed().find("3 3D solids, regions or bodies passed over")) << tvrui::Printed();
}
