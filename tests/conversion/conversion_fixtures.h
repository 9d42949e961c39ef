// Drawing fixtures shared by the conversion tests: entities added to the
// working database of the host stand-in, and small readers of the results.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "arxHeaders.h"
#include "dbbody.h"
#include "dbsol3d.h"
#include "host_vars.h"
#include "model_space.h"
#include "opennurbs.h"
#include "test_cstring.h"
#include "test_env.h"
#include "tvr_arx.h"
#include "tvr_format.h"
#include "tvr_ui.h"

namespace fixtures {

using tvrtest::Env;
using tvrtest::Facetres;
using tvrtest::SetFacetres;
using tvrtest::Utf8;

inline std::string TempStl() { return Env("TEMP") + "/TVRTemp.stl"; }

// Appends a new entity to model space, closes it and returns its id.
inline AcDbObjectId Add(AcDbEntity* entity) { return tvrtest::Append(entity); }

inline void Erase(const AcDbObjectId& id) {
  AcDbEntity* e = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(e, id, AcDb::kForWrite));
  e->erase();
  e->close();
}

// Ids of model space: every entity, or only those not erased.
inline std::vector<AcDbObjectId> ModelSpace(bool withErased) { return tvrarx::ModelSpaceIds(withErased); }

inline AcDbFace* Face(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c, const AcGePoint3d& d) {
  return new AcDbFace(a, b, c, d);
}

inline AcDbFace* UnitFace() {
  return Face(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0), AcGePoint3d(0, 1, 0));
}

// A polyface mesh from 1-based face records (signs kept).
inline AcDbPolyFaceMesh* PolyFace(const std::vector<AcGePoint3d>& vertices,
                                  const std::vector<std::vector<int>>& records) {
  AcDbPolyFaceMesh* mesh = new AcDbPolyFaceMesh;
  for (const AcGePoint3d& p : vertices) mesh->appendVertex(new AcDbPolyFaceMeshVertex(p));
  for (const std::vector<int>& r : records)
    mesh->appendFaceRecord(new AcDbFaceRecord(static_cast<Adesk::Int16>(r[0]), static_cast<Adesk::Int16>(r[1]),
                                              static_cast<Adesk::Int16>(r[2]), static_cast<Adesk::Int16>(r[3])));
  return mesh;
}

// A box of the given size whose extents start at the given corner.
inline AcDb3dSolid* Box(const AcGePoint3d& minCorner, double x, double y, double z) {
  AcDb3dSolid* s = new AcDb3dSolid;
  s->createBox(x, y, z);
  s->transformBy(AcGeMatrix3d::translation(AcGeVector3d(minCorner.x + x / 2, minCorner.y + y / 2, minCorner.z + z / 2)));
  return s;
}

inline ON_BoundingBox Box(const ON_Mesh& mesh) {
  ON_BoundingBox b;
  mesh.GetBBox(&b.m_min.x, &b.m_max.x, false);
  return b;
}

// A mesh the caller already had: one triangle at (7,7,7).
inline ON_Mesh PreviousMesh() {
  ON_Mesh m;
  m.SetVertex(0, ON_3dPoint(7, 7, 7));
  m.SetVertex(1, ON_3dPoint(8, 7, 7));
  m.SetVertex(2, ON_3dPoint(7, 8, 7));
  m.SetTriangle(0, 0, 1, 2);
  return m;
}

// The mesh's face f as its corner locations.
inline std::vector<ON_3fPoint> Corners(const ON_Mesh& mesh, int f) {
  std::vector<ON_3fPoint> c;
  const ON_MeshFace& face = mesh.m_F[f];
  const int n = face.IsTriangle() ? 3 : 4;
  for (int k = 0; k < n; ++k) c.push_back(mesh.m_V[face.vi[k]]);
  return c;
}

// The exact openNURBS class of a converted object ("LineCurve", "Mesh", ...),
// "?" for one the conversions do not make.
inline std::string TypeOf(const ON_Geometry* g) {
  static const std::map<std::string, std::string> names = {
      {typeid(ON_Point).name(), "Point"},           {typeid(ON_LineCurve).name(), "LineCurve"},
      {typeid(ON_ArcCurve).name(), "ArcCurve"},     {typeid(ON_NurbsCurve).name(), "NurbsCurve"},
      {typeid(ON_PolylineCurve).name(), "PolylineCurve"}, {typeid(ON_PolyCurve).name(), "PolyCurve"},
      {typeid(ON_Mesh).name(), "Mesh"},             {typeid(ON_NurbsSurface).name(), "NurbsSurface"},
      {typeid(ON_InstanceRef).name(), "InstanceRef"}, {typeid(ON_TextEntity2).name(), "TextEntity2"},
  };
  auto it = names.find(typeid(*g).name());
  return it == names.end() ? "?" : it->second;
}

class Drawing : public ::testing::Test {
 protected:
  void SetUp() override {
    tvrarx::ResetDatabase();
    tvrarx::ResetSysVars();
    tvrui::ClearAnswers();
    tvrui::ClearTranscript();
  }
};

}  // namespace fixtures
