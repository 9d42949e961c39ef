// Entities to solids and the booleans over them. Volumes are measured on the
// STL file the host writes, not taken from the modeler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solid_stl.h"
#include "TVRAcadMesh.h"
#include "TVRAcadUtils.h"
#include "conversion_fixtures.h"

namespace {

using fixtures::Utf8;

std::string Text(Acad::ErrorStatus es) { return Utf8(TVRAcadUtils::ErrorStatusText(es)); }

// Volume of the solid as the host facets it; -1 when it writes nothing.
double Volume(const AcDb3dSolid& solid) {
  const stlcheck::Stl stl = stlcheck::OfSolid(solid);
  return stl.valid ? stl.volume : -1.0;
}

AcDbObjectId Cube(double x0, double y0, double z0, double size) {
  return fixtures::Add(fixtures::Box(AcGePoint3d(x0, y0, z0), size, size, size));
}

AcDbObjectIdArray Ids(std::initializer_list<AcDbObjectId> list) {
  AcDbObjectIdArray ids;
  for (const AcDbObjectId& id : list) ids.append(id);
  return ids;
}

// Holds an entity open for write, so that any other open of it fails.
class Held {
 public:
  explicit Held(const AcDbObjectId& id) { EXPECT_EQ(Acad::eOk, acdbOpenAcDbEntity(m_entity, id, AcDb::kForWrite)); }
  ~Held() {
    if (m_entity) m_entity->close();
  }

 private:
  AcDbEntity* m_entity = nullptr;
};

class Booleans : public fixtures::Drawing {
 protected:
  void SetUp() override {
    fixtures::Drawing::SetUp();
    TVRAcadMesh::SetError(_T("untouched"));
    a = Cube(0, 0, 0, 10);
    b = Cube(5, 5, 5, 10);
  }
  AcDbObjectId a, b;
};

}  // namespace

TEST_F(Booleans, VolumesOfTwoBoxes) {
  const AcDbObjectId far = Cube(20, 20, 20, 10);
  // Overlaps A in [0,5]^3 only, and B in a corner point.
  const AcDbObjectId low = fixtures::Add(fixtures::Box(AcGePoint3d(-5, -5, -5), 10, 10, 10));
  struct Case {
    const char* name;
    int op;  // 0 unite, 1 intersect, 2 subtract
    AcDbObjectIdArray first, second;
    double volume;
  } cases[] = {
      {"unite", 0, Ids({a, b}), {}, 1875},
      {"intersect", 1, Ids({a, b}), {}, 125},
      {"subtract", 2, Ids({a}), Ids({b}), 875},
      {"unite one", 0, Ids({a}), {}, 1000},
      {"intersect one", 1, Ids({b}), {}, 1000},
      {"union of kept less one", 2, Ids({a, far}), Ids({b}), 1875},
      {"one less the union of removed", 2, Ids({a}), Ids({b, low}), 750},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AcDb3dSolid result;
    const int ok = c.op == 0   ? TVRAcadMesh::Union(c.first, &result)
                   : c.op == 1 ? TVRAcadMesh::Intersect(c.first, &result)
                               : TVRAcadMesh::Subtract(c.first, c.second, &result);
    ASSERT_EQ(1, ok) << Utf8(TVRAcadMesh::GetError());
    EXPECT_NEAR(c.volume, Volume(result), 1e-6 * c.volume);
  }
  EXPECT_EQ("untouched", Utf8(TVRAcadMesh::GetError()));
  // The drawing's solids are only read.
  for (const AcDbObjectId& id : {a, b}) {
    AcDb3dSolid* s = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(s, id, AcDb::kForRead));
    EXPECT_NEAR(1000.0, Volume(*s), 1e-6);
    s->close();
  }
}

TEST_F(Booleans, DisjointSolidsHaveNoIntersection) {
  const AcDbObjectId far = Cube(20, 20, 20, 10);
  // A third operand that would fail to open if it were reached.
  Held held(b);
  AcDb3dSolid result;
  EXPECT_EQ(0, TVRAcadMesh::Intersect(Ids({a, far, b}), &result));
  EXPECT_EQ("Objects do not have a common intersection", Utf8(TVRAcadMesh::GetError()));
  EXPECT_TRUE(result.isNull());
}

TEST_F(Booleans, AFailedStepStopsAtOnce) {
  // A solid without a body cannot take part in a boolean.
  const AcDbObjectId empty = fixtures::Add(new AcDb3dSolid);
  const AcDbObjectId line = fixtures::Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 1)));
  const AcDbObjectId gone = Cube(1, 1, 1, 1);
  fixtures::Erase(gone);
  struct Case {
    const char* name;
    AcDbObjectIdArray ids;
    std::string text;
  } cases[] = {
      {"no body", Ids({a, empty, b}), Text(Acad::eGeneralModelingFailure)},
      {"not a solid", Ids({a, line, b}), "Object is not a mesh or solid"},
      {"cannot be read", Ids({a, gone, b}), "Unable to read object"},
  };
  Held held(b);  // never reached: the step before fails
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AcDb3dSolid result;
    EXPECT_EQ(0, TVRAcadMesh::Union(c.ids, &result));
    EXPECT_EQ(c.text, Utf8(TVRAcadMesh::GetError()));
    // What the steps before made of it stays.
    EXPECT_NEAR(1000.0, Volume(result), 1e-6);
  }
}

TEST_F(Booleans, EmptyListsAreRefused) {
  const AcDbObjectIdArray none;
  const AcDbObjectIdArray one = Ids({a});
  AcDb3dSolid result;
  EXPECT_EQ(0, TVRAcadMesh::Union(none, &result));
  EXPECT_EQ("No objects to combine", Utf8(TVRAcadMesh::GetError()));
  TVRAcadMesh::SetError(_T(""));
  EXPECT_EQ(0, TVRAcadMesh::Intersect(none, &result));
  EXPECT_EQ("No objects to combine", Utf8(TVRAcadMesh::GetError()));
  TVRAcadMesh::SetError(_T(""));
  EXPECT_EQ(0, TVRAcadMesh::Subtract(one, none, &result));
  EXPECT_EQ("No objects to combine", Utf8(TVRAcadMesh::GetError()));
  TVRAcadMesh::SetError(_T(""));
  EXPECT_EQ(0, TVRAcadMesh::Subtract(none, one, &result));
  EXPECT_EQ("No objects to combine", Utf8(TVRAcadMesh::GetError()));
  // Refused before anything changed.
  EXPECT_TRUE(result.isNull());
}

TEST_F(Booleans, EntityToSolidTakesSolidsAndBodiesOnly) {
  AcDbBody* body = new AcDbBody;
  {
    AcDb3dSolid* source = fixtures::Box(AcGePoint3d(0, 0, 0), 2, 3, 4);
    body->setBody(source->body());
    delete source;
  }
  const AcDbObjectId bodyId = fixtures::Add(body);
  const AcDbObjectId face = fixtures::Add(fixtures::UnitFace());
  const AcDbObjectId solid2d =
      fixtures::Add(new AcDbSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0)));

  AcDb3dSolid target;
  ASSERT_EQ(1, TVRAcadMesh::EntityToSolid(bodyId, &target));
  EXPECT_NEAR(24.0, Volume(target), 1e-9);

  for (const AcDbObjectId& id : {face, solid2d}) {
    AcDb3dSolid other;
    EXPECT_EQ(0, TVRAcadMesh::EntityToSolid(id, &other));
    EXPECT_EQ("Object is not a mesh or solid", Utf8(TVRAcadMesh::GetError()));
    EXPECT_TRUE(other.isNull());
  }
  // Every entity is closed again: each opens for write.
  for (const AcDbObjectId& id : {bodyId, face, solid2d}) {
    AcDbEntity* e = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(e, id, AcDb::kForWrite));
    e->close();
  }
}

TEST_F(Booleans, SolidifyKeepsWhatConverts) {
  const AcDbObjectId line = fixtures::Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 1)));
  AcDbVoidPtrArray solids;
  AcDb3dSolid* stale = new AcDb3dSolid;
  solids.append(stale);  // emptied first; the caller still owns it
  EXPECT_EQ(1, TVRAcadMesh::Solidify(Ids({a, line, b}), solids));
  ASSERT_EQ(2, solids.length());
  EXPECT_EQ("Object is not a mesh or solid", Utf8(TVRAcadMesh::GetError()));
  for (int i = 0; i < solids.length(); ++i) {
    AcDb3dSolid* s = AcDb3dSolid::cast(static_cast<AcRxObject*>(solids[i]));
    ASSERT_NE(nullptr, s);
    EXPECT_NEAR(1000.0, Volume(*s), 1e-6);
    delete s;
  }
  delete stale;

  EXPECT_EQ(0, TVRAcadMesh::Solidify(Ids({line}), solids));
  EXPECT_EQ("Unable to solidify objects", Utf8(TVRAcadMesh::GetError()));
  EXPECT_EQ(0, solids.length());
}
