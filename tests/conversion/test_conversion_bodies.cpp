// Meshes and mesh entities to bodies and solids through a temporary SAT
// file. Volumes are measured on the STL file the host writes.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "solid_stl.h"
#include "test_files.h"
#include "OMXACISMesh.h"
#include "TVRAcadGeometry.h"
#include "TVRAcadMesh.h"
#include "conversion_fixtures.h"
#include "dbregion.h"

namespace {

using fixtures::Utf8;

stlcheck::Stl Facets(const AcDb3dSolid& solid) { return stlcheck::OfSolid(solid); }

// Files the unique-name function made ("TVR" and a remainder) that are
// still in the temporary folder.
std::vector<std::string> LeftSatFiles() {
  std::vector<std::string> left;
  for (const std::string& name : tvrtest::FilesIn(tvrtest::TempDir()))
    if (name.compare(0, 3, "TVR") == 0 && name.compare(0, 7, "TVRTemp") != 0) left.push_back(name);
  return left;
}

void Quad(ON_Mesh& mesh, const ON_3dPoint& a, const ON_3dPoint& b, const ON_3dPoint& c, const ON_3dPoint& d) {
  const int v = mesh.m_V.Count();
  for (const ON_3dPoint& p : {a, b, c, d}) mesh.m_V.Append(ON_3fPoint(p));
  ON_MeshFace f;
  f.vi[0] = v;
  f.vi[1] = v + 1;
  f.vi[2] = v + 2;
  f.vi[3] = v + 3;
  mesh.m_F.Append(f);
}

// A closed cube [x0, x0 + size]^3 whose every side is an n by n grid of
// quads: n * n coplanar faces a side until the body is cleaned.
ON_Mesh Cube(double x0, double size, int n) {
  ON_Mesh mesh;
  const double s = size / n;
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side)
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
          auto at = [&](int u, int v) {
            double p[3];
            p[axis] = x0 + side * size;
            p[(axis + 1) % 3] = x0 + (i + u) * s;
            p[(axis + 2) % 3] = x0 + (j + v) * s;
            return ON_3dPoint(p[0], p[1], p[2]);
          };
          if (side == 1)
            Quad(mesh, at(0, 0), at(1, 0), at(1, 1), at(0, 1));
          else
            Quad(mesh, at(0, 0), at(0, 1), at(1, 1), at(1, 0));
        }
  return mesh;
}

ON_Mesh FlatQuad() {
  ON_Mesh mesh;
  Quad(mesh, ON_3dPoint(0, 0, 0), ON_3dPoint(1, 0, 0), ON_3dPoint(1, 1, 0), ON_3dPoint(0, 1, 0));
  return mesh;
}

// Two triangles folded along a diagonal: open and not planar.
ON_Mesh Folded() {
  ON_Mesh mesh;
  for (const ON_3dPoint& p : {ON_3dPoint(0, 0, 0), ON_3dPoint(1, 0, 0), ON_3dPoint(1, 1, 1), ON_3dPoint(0, 1, 0)})
    mesh.m_V.Append(ON_3fPoint(p));
  ON_MeshFace f;
  f.vi[0] = 0, f.vi[1] = 1, f.vi[2] = 2, f.vi[3] = 2;
  mesh.m_F.Append(f);
  f.vi[0] = 0, f.vi[1] = 2, f.vi[2] = 3, f.vi[3] = 3;
  mesh.m_F.Append(f);
  return mesh;
}

// A square ring about (10, 10): 4 sections around, each a 2 by 2 square at
// radii 4 to 6; closed in both directions. Volume (72 - 32) * 2 = 80.
AcDbPolygonMesh* Ring() {
  const double radius[4] = {4, 6, 6, 4}, height[4] = {4, 4, 6, 6};
  AcGePoint3dArray points;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      const double a = M_PI / 2 * r;
      points.append(AcGePoint3d(10 + radius[c] * std::cos(a), 10 + radius[c] * std::sin(a), height[c]));
    }
  return new AcDbPolygonMesh(AcDb::kSimpleMesh, 4, 4, points, true, true);
}

std::vector<std::string> ClassNames(const AcDbVoidPtrArray& entities) {
  std::vector<std::string> names;
  for (int i = 0; i < entities.length(); ++i)
    names.push_back(TvrWideToUtf8(static_cast<AcRxObject*>(entities[i])->isA()->name()));
  return names;
}

void DeleteAll(AcDbVoidPtrArray& entities) {
  for (int i = 0; i < entities.length(); ++i) delete static_cast<AcDbEntity*>(entities[i]);
  entities.setLogicalLength(0);
}

class Bodies : public fixtures::Drawing {
 protected:
  void SetUp() override {
    fixtures::Drawing::SetUp();
    // The unique-name function looks at TMP first: keep both on the
    // program's own folder.
    setenv("TMP", fixtures::Env("TEMP").c_str(), 1);
    TVRAcadMesh::SetError(_T("untouched"));
  }
  void TearDown() override { EXPECT_TRUE(LeftSatFiles().empty()); }
};

}  // namespace

TEST_F(Bodies, MeshToSolidGivesTheCleanedBody) {
  AcDb3dSolid target;
  ASSERT_EQ(1, TVRAcadMesh::MeshToSolid(Cube(1, 10, 2), &target)) << Utf8(TVRAcadMesh::GetError());
  const stlcheck::Stl stl = Facets(target);
  EXPECT_NEAR(1000.0, stl.volume, 1e-3);
  // 24 coplanar quads merged into the 6 sides of a box.
  EXPECT_EQ(12, stl.facets);
  EXPECT_EQ("untouched", Utf8(TVRAcadMesh::GetError()));
}

TEST_F(Bodies, MeshToSolidKeepsCavities) {
  // Cubes of one mesh nested in each other: every other one is a cavity.
  struct Case {
    const char* name;
    std::vector<std::pair<double, double>> cubes;  // corner and size
    double volume;
  } cases[] = {
      {"a cavity", {{0, 20}, {5, 10}}, 8000 - 1000},
      {"a solid in the cavity", {{0, 20}, {5, 10}, {7, 4}}, 8000 - 1000 + 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ON_Mesh mesh;
    for (const auto& cube : c.cubes) {
      const ON_Mesh one = Cube(cube.first, cube.second, 1);
      const int base = mesh.m_V.Count();
      for (int i = 0; i < one.m_V.Count(); ++i) mesh.m_V.Append(one.m_V[i]);
      for (int i = 0; i < one.m_F.Count(); ++i) {
        ON_MeshFace f = one.m_F[i];
        for (int& v : f.vi) v += base;
        mesh.m_F.Append(f);
      }
    }
    AcDb3dSolid target;
    ASSERT_EQ(1, TVRAcadMesh::MeshToSolid(mesh, &target)) << Utf8(TVRAcadMesh::GetError());
    EXPECT_NEAR(c.volume, Facets(target).volume, 1e-3);
  }
}

TEST_F(Bodies, MeshEntitiesToSolids) {
  AcDbPolyFaceMesh* box = fixtures::PolyFace(
      {AcGePoint3d(1, 1, 1), AcGePoint3d(3, 1, 1), AcGePoint3d(3, 4, 1), AcGePoint3d(1, 4, 1), AcGePoint3d(1, 1, 6),
       AcGePoint3d(3, 1, 6), AcGePoint3d(3, 4, 6), AcGePoint3d(1, 4, 6)},
      {{1, 4, 3, 2}, {5, 6, 7, 8}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 4, 8, 7}, {4, 1, 5, 8}});
  AcDbPolygonMesh* ring = Ring();

  AcDb3dSolid fromPolyFace, fromPolygon;
  ASSERT_EQ(1, TVRAcadMesh::PolyFaceMeshToSolid(box, &fromPolyFace)) << Utf8(TVRAcadMesh::GetError());
  EXPECT_NEAR(30.0, Facets(fromPolyFace).volume, 1e-4);
  ASSERT_EQ(1, TVRAcadMesh::PolygonMeshToSolid(ring, &fromPolygon)) << Utf8(TVRAcadMesh::GetError());
  EXPECT_NEAR(80.0, Facets(fromPolygon).volume, 1e-4);

  // By id, from the drawing, which keeps its entity.
  const AcDbObjectId ringId = fixtures::Add(ring);
  AcDb3dSolid fromId;
  ASSERT_EQ(1, TVRAcadMesh::EntityToSolid(ringId, &fromId)) << Utf8(TVRAcadMesh::GetError());
  EXPECT_NEAR(80.0, Facets(fromId).volume, 1e-4);
  EXPECT_EQ(1u, fixtures::ModelSpace(false).size());
  AcDbEntity* e = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(e, ringId, AcDb::kForWrite));
  e->close();
  delete box;
}

TEST_F(Bodies, MeshToSolidRefusals) {
  ON_Mesh empty;
  ON_Mesh outside = FlatQuad();
  outside.m_F[0].vi[2] = 17;  // a vertex index outside the vertices
  struct Case {
    const char* name;
    ON_Mesh mesh;
    bool writerText;  // the writer's own reason, else the text below
    const char* text;
  } cases[] = {
      {"reads back as a region", FlatQuad(), false, "Mesh does not describe a solid object"},
      {"empty mesh", empty, true, ""},
      {"index outside the vertices", outside, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AcDb3dSolid target;
    EXPECT_EQ(0, TVRAcadMesh::MeshToSolid(c.mesh, &target));
    if (c.writerText) {
      EXPECT_FALSE(OMXACISMesh::GetError().IsEmpty());
      EXPECT_EQ(Utf8(OMXACISMesh::GetError()), Utf8(TVRAcadMesh::GetError()));
    } else {
      EXPECT_EQ(c.text, Utf8(TVRAcadMesh::GetError()));
    }
    EXPECT_TRUE(target.isNull());
    EXPECT_TRUE(LeftSatFiles().empty());
  }
}

TEST_F(Bodies, MeshToBodiesHandsOverWhatTheHostRead) {
  AcDbVoidPtrArray entities;
  ON_ClassArray<ON_Mesh> meshes;
  meshes.Append(Cube(0, 1, 1));
  meshes.Append(FlatQuad());
  meshes.Append(Folded());
  ASSERT_EQ(1, TVRAcadMesh::MeshToBodies(meshes, entities, 1, 0)) << Utf8(TVRAcadMesh::GetError());
  EXPECT_EQ((std::vector<std::string>{"AcDb3dSolid", "AcDbRegion", "AcDbBody"}), ClassNames(entities));
  DeleteAll(entities);

  ASSERT_EQ(1, TVRAcadMesh::MeshToBodies(Folded(), entities, 1));
  EXPECT_EQ((std::vector<std::string>{"AcDbBody"}), ClassNames(entities));
  DeleteAll(entities);

  EXPECT_EQ(0, TVRAcadMesh::MeshToBodies(ON_Mesh(), entities, 1));
  EXPECT_EQ(Utf8(OMXACISMesh::GetError()), Utf8(TVRAcadMesh::GetError()));
  EXPECT_EQ(0, entities.length());
}

TEST_F(Bodies, MeshEntityConversionFailures) {
  AcDbPolyFaceMesh* noFaces = fixtures::PolyFace({AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)}, {});
  AcGePoint3dArray three;
  for (int i = 0; i < 3; ++i) three.append(AcGePoint3d(i, 0, 0));
  AcDbPolygonMesh* line = new AcDbPolygonMesh(AcDb::kSimpleMesh, 1, 3, three, false, false);
  AcDbVoidPtrArray entities;
  AcDb3dSolid target;

  EXPECT_EQ(0, TVRAcadMesh::PolyFaceMeshToBodies(noFaces, entities));
  EXPECT_EQ(Utf8(TVRAcadGeometry::GetError()), Utf8(TVRAcadMesh::GetError()));
  TVRAcadMesh::SetError(_T(""));
  EXPECT_EQ(0, TVRAcadMesh::PolyFaceMeshToSolid(noFaces, &target));
  EXPECT_EQ(Utf8(TVRAcadGeometry::GetError()), Utf8(TVRAcadMesh::GetError()));
  TVRAcadMesh::SetError(_T(""));
  EXPECT_EQ(0, TVRAcadMesh::PolygonMeshToBodies(line, entities));
  EXPECT_EQ(Utf8(TVRAcadGeometry::GetError()), Utf8(TVRAcadMesh::GetError()));
  TVRAcadMesh::SetError(_T(""));
  EXPECT_EQ(0, TVRAcadMesh::PolygonMeshToSolid(line, &target));
  EXPECT_EQ(Utf8(TVRAcadGeometry::GetError()), Utf8(TVRAcadMesh::GetError()));
  EXPECT_FALSE(TVRAcadMesh::GetError().IsEmpty());
  EXPECT_EQ(0, entities.length());
  EXPECT_TRUE(target.isNull());
  delete noFaces;
  delete line;
}
