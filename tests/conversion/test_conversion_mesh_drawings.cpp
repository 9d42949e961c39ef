// Real meshes there and back: the monkey head's polyface mesh and the
// teapot's 3D faces, read by "_dxfin", become openNURBS meshes, go back into
// a polyface mesh, 3D faces and a subdivision mesh, and come back to
// openNURBS with the vertex and face sets the file itself holds (read here
// from its group pairs).
#include <algorithm>
#include <cstdio>
#include <set>

#include "TVRAcadGeometry.h"
#include "conversion_fixtures.h"
#include "dbSubD.h"
#include "dxf_records.h"

using namespace fixtures;

namespace {

typedef std::multiset<std::vector<std::string>> FaceSet;

std::string Key(double x, double y, double z) {
  // Through float, as the meshes hold them.
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.5g %.5g %.5g)", static_cast<float>(x) + 0.0, static_cast<float>(y) + 0.0,
                static_cast<float>(z) + 0.0);
  return buf;
}

// A face as the polygon of its corner locations, turned to start at the
// least one (the direction kept); a corner repeating the one before it
// (the last repeating the first included) adds no side and is dropped.
std::vector<std::string> FaceKey(const std::vector<std::string>& all) {
  std::vector<std::string> corners;
  for (size_t k = 0; k < all.size(); ++k)
    if (all[k] != all[(k + all.size() - 1) % all.size()]) corners.push_back(all[k]);
  if (corners.empty()) corners.push_back(all[0]);
  std::rotate(corners.begin(), std::min_element(corners.begin(), corners.end()), corners.end());
  return corners;
}

struct Expected {
  std::set<std::string> vertices;  // locations the faces use
  FaceSet faces;
};

void AddFace(Expected& e, const std::vector<std::string>& corners) {
  std::vector<std::string> key = FaceKey(corners);
  for (const std::string& c : key) e.vertices.insert(c);
  e.faces.insert(key);
}

// The polyface mesh of the file: vertices (70 = 192) and face records
// (70 = 128) with 1-based numbers whose sign only hides an edge.
Expected FilePolyFace(const std::string& path) {
  Expected e;
  std::vector<std::string> vertices;
  for (const dxftest::Record& r : dxftest::Section(path, "ENTITIES")) {
    if (r.type != "VERTEX") continue;
    const int flags = r.Int(70);
    if (flags == 192) {
      vertices.push_back(Key(r.Real(10), r.Real(20), r.Real(30)));
    } else if (flags == 128) {
      std::vector<std::string> corners;
      for (int code = 71; code <= 74; ++code) {
        const int n = std::abs(r.Int(code));
        if (n != 0) corners.push_back(vertices.at(static_cast<size_t>(n - 1)));
      }
      AddFace(e, corners);
    }
  }
  return e;
}

Expected FileFaces(const std::string& path) {
  Expected e;
  for (const dxftest::Record& r : dxftest::Section(path, "ENTITIES")) {
    if (r.type != "3DFACE") continue;
    std::vector<std::string> corners;
    for (int k = 0; k < 4; ++k) corners.push_back(Key(r.Real(10 + k), r.Real(20 + k), r.Real(30 + k)));
    AddFace(e, corners);
  }
  return e;
}

Expected OfMesh(const ON_Mesh& mesh) {
  Expected e;
  for (int f = 0; f < mesh.m_F.Count(); ++f) {
    std::vector<std::string> corners;
    for (const ON_3fPoint& p : Corners(mesh, f)) corners.push_back(Key(p.x, p.y, p.z));
    AddFace(e, corners);
  }
  return e;
}

// Every entity of model space of that class, converted to meshes and joined.
ON_Mesh ModelSpaceMesh(const wchar_t* className) {
  ON_Mesh all;
  for (const AcDbObjectId& id : ModelSpace(false)) {
    AcDbEntity* e = nullptr;
    if (acdbOpenAcDbEntity(e, id, AcDb::kForRead) != Acad::eOk) continue;
    if (wcscmp(e->isA()->name(), className) == 0) {
      ON_Mesh m;
      EXPECT_EQ(1, TVRAcadGeometry::MeshEntityToMesh(e, m));
      all.Append(m);
    }
    e->close();
  }
  return all;
}

void ExpectSame(const Expected& expected, const Expected& got, const std::string& what) {
  EXPECT_EQ(expected.vertices.size(), got.vertices.size()) << what;
  EXPECT_TRUE(expected.vertices == got.vertices) << what;
  EXPECT_EQ(expected.faces.size(), got.faces.size()) << what;
  EXPECT_TRUE(expected.faces == got.faces) << what;
}

class MeshDrawings : public Drawing {};

}  // namespace

TEST_F(MeshDrawings, MeshesThereAndBack) {
  struct Case {
    const char* file;
    const wchar_t* className;
    bool polyface;
    size_t faces;  // from the data set's notes
  } cases[] = {
      {"libdxf_blender-monkey_head_example_R12.dxf", L"AcDbPolyFaceMesh", true, 500},
      {"libdxf_zcad-teapot_R2000.dxf", L"AcDbFace", false, 1152},
  };
  for (const Case& c : cases) {
    tvrarx::ResetDatabase();
    const std::string path = Env("TVR_SHARED_DIR") + "/testdata/dxf/" + c.file;
    const Expected expected = c.polyface ? FilePolyFace(path) : FileFaces(path);
    ASSERT_EQ(c.faces, expected.faces.size()) << c.file;
    ASSERT_EQ(RTNORM, acedCommand(RTSTR, L"_dxfin", RTSTR, TvrUtf8ToWide(path).c_str(), RTNONE));
    const ON_Mesh mesh = ModelSpaceMesh(c.className);
    ExpectSame(expected, OfMesh(mesh), std::string(c.file) + " read");

    // Into a polyface mesh and back.
    AcDbPolyFaceMesh* polyface = new AcDbPolyFaceMesh;
    Acad::ErrorStatus es = Acad::eNotImplementedYet;
    ASSERT_EQ(1, TVRAcadGeometry::MeshToPolyFaceMesh(mesh, polyface, es)) << c.file;
    EXPECT_EQ(Acad::eOk, es);
    EXPECT_EQ(mesh.m_V.Count(), polyface->numVertices()) << c.file;
    EXPECT_EQ(mesh.m_F.Count(), polyface->numFaces()) << c.file;
    ON_Mesh back;
    ASSERT_EQ(1, TVRAcadGeometry::PolyFaceMeshToMesh(polyface, back)) << c.file;
    ExpectSame(expected, OfMesh(back), std::string(c.file) + " polyface");
    delete polyface;

    // Into 3D faces and back.
    tvrarx::ResetDatabase();
    ASSERT_EQ(1, TVRAcadGeometry::CreateFaces(mesh, _T("Faces"), AcCmColor()));
    EXPECT_EQ(static_cast<size_t>(mesh.m_F.Count()), ModelSpace(false).size());
    ExpectSame(expected, OfMesh(ModelSpaceMesh(L"AcDbFace")), std::string(c.file) + " 3D faces");

    // Into a subdivision mesh: its arrays read back as a mesh.
    tvrarx::ResetDatabase();
    ASSERT_EQ(1, TVRAcadGeometry::CreateSubDMesh(mesh, _T("SubD"), AcCmColor()));
    ASSERT_EQ(1u, ModelSpace(false).size());
    AcDbEntity* e = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(e, ModelSpace(false)[0], AcDb::kForRead));
    AcDbSubDMesh* subd = AcDbSubDMesh::cast(e);
    ASSERT_NE(nullptr, subd);
    AcGePoint3dArray vertices;
    AcArray<Adesk::Int32> faceList;
    ASSERT_EQ(Acad::eOk, subd->getVertices(vertices));
    ASSERT_EQ(Acad::eOk, subd->getFaceArray(faceList));
    int level = -1;
    subd->subDLevel(level);
    EXPECT_EQ(0, level);
    e->close();
    ON_Mesh fromSubD;
    for (int i = 0; i < vertices.length(); ++i)
      fromSubD.m_V.Append(ON_3fPoint(ON_3dPoint(vertices[i].x, vertices[i].y, vertices[i].z)));
    for (int i = 0; i < faceList.length();) {
      const int n = faceList[i];
      ASSERT_TRUE(n == 3 || n == 4) << c.file;
      ON_MeshFace f;
      for (int k = 0; k < 4; ++k) f.vi[k] = faceList[i + 1 + std::min(k, n - 1)];
      fromSubD.m_F.Append(f);
      i += n + 1;
    }
    ExpectSame(expected, OfMesh(fromSubD), std::string(c.file) + " subdivision mesh");
  }
}
