// TVRAcadGeometry: openNURBS meshes and points to polyface meshes, 3D
// faces, lines and points; TVRAcadMesh: solids and bodies to polyface meshes.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <set>

#include "TVRAcadGeometry.h"
#include "TVRAcadMesh.h"
#include "conversion_fixtures.h"
#include "dbSubD.h"

using namespace fixtures;

namespace {

class MeshEntities : public Drawing {};

typedef std::array<int, 4> Record;

// What a polyface mesh outside the drawing holds: its vertex positions and
// its face records, in the order appended.
struct PolyFaceContent {
  std::vector<AcGePoint3d> vertices;
  std::vector<Record> records;
};

PolyFaceContent Read(AcDbPolyFaceMesh* mesh) {
  PolyFaceContent out;
  AcDbObjectIterator* it = mesh->vertexIterator();
  for (it->start(); !it->done(); it->step()) {
    if (AcDbPolyFaceMeshVertex* v = AcDbPolyFaceMeshVertex::cast(it->entity())) {
      out.vertices.push_back(v->position());
    } else if (AcDbFaceRecord* f = AcDbFaceRecord::cast(it->entity())) {
      Record r;
      for (Adesk::UInt16 k = 0; k < 4; ++k) {
        Adesk::Int16 n = 0;
        f->getVertexAt(k, n);
        r[k] = n;
      }
      out.records.push_back(r);
    }
  }
  delete it;
  return out;
}

ON_Mesh MeshOf(const std::vector<ON_3dPoint>& vertices, const std::vector<Record>& faces) {
  ON_Mesh m;
  for (const ON_3dPoint& p : vertices) m.m_V.Append(ON_3fPoint(p));
  for (const Record& r : faces) {
    ON_MeshFace f;
    for (int k = 0; k < 4; ++k) f.vi[k] = r[k];
    m.m_F.Append(f);
  }
  return m;
}

// Two triangles sharing the edge (1,0,0)-(0,1,0), each with vertices of its
// own: six mesh vertices at four locations.
ON_Mesh TwoTriangles() {
  return MeshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 2}, {3, 4, 5, 5}});
}

struct Made {
  std::string cls;
  std::vector<AcGePoint3d> points;  // corners, ends or position
  std::string layer;
  int colorIndex;
};

// Model space, in drawing order, read by class.
std::vector<Made> Drawn() {
  std::vector<Made> out;
  for (const AcDbObjectId& id : ModelSpace(false)) {
    AcDbEntity* e = nullptr;
    if (acdbOpenAcDbEntity(e, id, AcDb::kForRead) != Acad::eOk) continue;
    Made m;
    m.cls = TvrWideToUtf8(e->isA()->name());
    if (AcDbFace* f = AcDbFace::cast(e)) {
      for (Adesk::UInt16 k = 0; k < 4; ++k) {
        AcGePoint3d p;
        f->getVertexAt(k, p);
        m.points.push_back(p);
      }
    } else if (AcDbLine* l = AcDbLine::cast(e)) {
      m.points = {l->startPoint(), l->endPoint()};
    } else if (AcDbPoint* p = AcDbPoint::cast(e)) {
      m.points = {p->position()};
    }
    ACHAR* layer = e->layer();
    m.layer = TvrWideToUtf8(layer);
    acutDelString(layer);
    m.colorIndex = e->colorIndex();
    e->close();
    out.push_back(m);
  }
  return out;
}

std::string Key(const AcGePoint3d& p) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%g %g %g)", p.x, p.y, p.z);
  return buf;
}

// A line's ends without their direction.
std::string EdgeKey(const Made& m) {
  std::string a = Key(m.points[0]), b = Key(m.points[1]);
  return a < b ? a + b : b + a;
}

AcCmColor Index(Adesk::UInt16 index) {
  AcCmColor c;
  c.setColorIndex(index);
  return c;
}

const CString kLayer = _T("Mesh");

}  // namespace

// Face records as the polyface takes them: 1-based, a triangle's fourth 0,
// every number positive (all edges visible); vertices first, widened.
TEST_F(MeshEntities, PolyFaceRecordsFromFaces) {
  struct Case {
    const char* name;
    std::vector<Record> faces;
    std::vector<Record> records;
  } cases[] = {
      {"triangle", {{0, 1, 2, 2}}, {{1, 2, 3, 0}}},
      {"triangle in another order", {{3, 0, 2, 2}}, {{4, 1, 3, 0}}},
      {"quadrangle", {{0, 1, 2, 3}}, {{1, 2, 3, 4}}},
      {"quadrangle ending on its first", {{1, 2, 3, 0}}, {{2, 3, 4, 1}}},
      {"both", {{0, 1, 2, 3}, {2, 3, 1, 1}}, {{1, 2, 3, 4}, {3, 4, 2, 0}}},
      {"no faces", {}, {}},
  };
  const std::vector<ON_3dPoint> corners = {{0, 0, 0}, {1, 0, 0.25}, {1, 1, 0.5}, {0.1, 1, 0}};
  for (const Case& c : cases) {
    ON_Mesh mesh = MeshOf(corners, c.faces);
    AcDbPolyFaceMesh* polyface = new AcDbPolyFaceMesh;
    Acad::ErrorStatus es = Acad::eInvalidInput;
    ASSERT_EQ(1, TVRAcadGeometry::MeshToPolyFaceMesh(mesh, polyface, es)) << c.name;
    EXPECT_EQ(Acad::eOk, es) << c.name;
    PolyFaceContent got = Read(polyface);
    ASSERT_EQ(4u, got.vertices.size()) << c.name;
    for (size_t i = 0; i < 4; ++i) {
      // The mesh holds floats, widened exactly.
      const double x = static_cast<float>(corners[i].x), y = static_cast<float>(corners[i].y),
                   z = static_cast<float>(corners[i].z);
      EXPECT_TRUE(x == got.vertices[i].x && y == got.vertices[i].y && z == got.vertices[i].z) << c.name << i;
    }
    EXPECT_EQ(c.records, got.records) << c.name;
    delete polyface;
  }

  // An empty mesh appends nothing and says eOk.
  AcDbPolyFaceMesh* polyface = new AcDbPolyFaceMesh;
  Acad::ErrorStatus es = Acad::eInvalidInput;
  EXPECT_EQ(1, TVRAcadGeometry::MeshToPolyFaceMesh(ON_Mesh(), polyface, es));
  EXPECT_EQ(Acad::eOk, es);
  EXPECT_EQ(0, polyface->numVertices());
  EXPECT_EQ(0, polyface->numFaces());
  delete polyface;
}

// Meshes a polyface mesh cannot hold are refused before anything goes in.
TEST_F(MeshEntities, PolyFaceRefusals) {
  ON_Mesh big;
  for (int i = 0; i < 32768; ++i) big.m_V.Append(ON_3fPoint(static_cast<float>(i), 0, 0));
  ON_MeshFace f = {{0, 1, 32767, 32767}};
  big.m_F.Append(f);
  ON_Mesh fits = big;
  fits.m_V.SetCount(32767);
  fits.m_F[0].vi[2] = fits.m_F[0].vi[3] = 32766;

  struct Case {
    const char* name;
    ON_Mesh mesh;
    int result;
  } cases[] = {
      {"32768 vertices", big, 0},
      {"32767 vertices", fits, 1},
      {"index past the vertices", MeshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2, 2}, {0, 1, 3, 3}}), 0},
      {"negative index", MeshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2, 2}, {-1, 0, 1, 1}}), 0},
      {"fourth index past the vertices", MeshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2, 3}}), 0},
  };
  for (const Case& c : cases) {
    AcDbPolyFaceMesh* polyface = new AcDbPolyFaceMesh;
    Acad::ErrorStatus es = Acad::eOk;
    TVRAcadGeometry::SetError(_T("before"));
    EXPECT_EQ(c.result, TVRAcadGeometry::MeshToPolyFaceMesh(c.mesh, polyface, es)) << c.name;
    if (c.result == 0) {
      EXPECT_NE(Acad::eOk, es) << c.name;
      EXPECT_NE("before", Utf8(TVRAcadGeometry::GetError())) << c.name;
      EXPECT_EQ(0, polyface->numVertices()) << c.name;
      EXPECT_EQ(0, polyface->numFaces()) << c.name;
    } else {
      PolyFaceContent got = Read(polyface);
      EXPECT_EQ(32767u, got.vertices.size());
      EXPECT_EQ((std::vector<Record>{{1, 2, 32767, 0}}), got.records);
    }
    delete polyface;
  }
  EXPECT_EQ(0, TVRAcadGeometry::MeshToPolyFaceMesh(TwoTriangles(), nullptr));
}

// A failing fourth face record: the vertices and the three records before
// it stay, the status comes back, 0.
TEST_F(MeshEntities, PolyFaceFourthRecordFails) {
  ON_Mesh mesh = MeshOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}},
                        {{0, 1, 2, 2}, {0, 2, 3, 3}, {1, 4, 2, 2}, {0, 1, 2, 3}, {1, 4, 2, 3}});
  AcDbPolyFaceMesh* polyface = new AcDbPolyFaceMesh;
  tvrarx::FailSubentityAppend(4, Acad::eOutOfMemory, AcDbFaceRecord::desc());
  Acad::ErrorStatus es = Acad::eOk;
  EXPECT_EQ(0, TVRAcadGeometry::MeshToPolyFaceMesh(mesh, polyface, es));
  tvrarx::ClearSubentityAppendFailure();
  EXPECT_EQ(Acad::eOutOfMemory, es);
  EXPECT_EQ("Out Of Memory", Utf8(TVRAcadGeometry::GetError()));
  PolyFaceContent got = Read(polyface);
  EXPECT_EQ(5u, got.vertices.size());
  EXPECT_EQ((std::vector<Record>{{1, 2, 3, 0}, {1, 3, 4, 0}, {2, 5, 3, 0}}), got.records);
  delete polyface;

  // A failing vertex: no record at all.
  polyface = new AcDbPolyFaceMesh;
  tvrarx::FailSubentityAppend(2, Acad::eInvalidInput, AcDbPolyFaceMeshVertex::desc());
  EXPECT_EQ(0, TVRAcadGeometry::MeshToPolyFaceMesh(mesh, polyface));
  tvrarx::ClearSubentityAppendFailure();
  got = Read(polyface);
  EXPECT_EQ(1u, got.vertices.size());
  EXPECT_TRUE(got.records.empty());
  delete polyface;
}

// The face list of a subdivision mesh: corner count, then the 0-based
// corners; level 0. Faces naming vertices the mesh does not have, and
// arrays the entity refuses, give 0 and add nothing.
TEST_F(MeshEntities, SubdivisionMeshes) {
  const std::vector<ON_3dPoint> five = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 1, 0}};
  struct Case {
    const char* name;
    ON_Mesh mesh;
    int result;
    std::vector<int> list;
  } cases[] = {
      {"quadrangle and triangle", MeshOf(five, {{0, 1, 2, 3}, {2, 3, 4, 4}}), 1, {4, 0, 1, 2, 3, 3, 2, 3, 4}},
      {"triangle", MeshOf(five, {{4, 1, 2, 2}}), 1, {3, 4, 1, 2}},
      {"index past the vertices", MeshOf(five, {{0, 1, 2, 2}, {0, 1, 5, 5}}), 0, {}},
      {"negative index", MeshOf(five, {{0, -1, 2, 3}}), 0, {}},
      {"no faces", MeshOf(five, {}), 0, {}},
  };
  for (const Case& c : cases) {
    AcDbSubDMesh subd;
    TVRAcadGeometry::SetError(_T("before"));
    EXPECT_EQ(c.result, TVRAcadGeometry::SetSubDMeshGeometry(c.mesh, &subd)) << c.name;
    AcGePoint3dArray vertices;
    AcArray<Adesk::Int32> list;
    subd.getVertices(vertices);
    subd.getFaceArray(list);
    std::vector<int> got(list.asArrayPtr(), list.asArrayPtr() + list.length());
    EXPECT_EQ(c.list, got) << c.name;
    if (c.result == 1) {
      ASSERT_EQ(5, vertices.length());
      EXPECT_EQ(AcGePoint3d(2, 1, 0), vertices[4]);
      int level = -1;
      subd.subDLevel(level);
      EXPECT_EQ(0, level);
    } else {
      EXPECT_NE("before", Utf8(TVRAcadGeometry::GetError())) << c.name;
    }

    tvrarx::ResetDatabase();
    EXPECT_EQ(c.result, TVRAcadGeometry::CreateSubDMesh(c.mesh, kLayer, Index(4))) << c.name;
    EXPECT_EQ(c.result == 1 ? 1u : 0u, ModelSpace(true).size()) << c.name;
  }
  // The array form goes on after a refused mesh.
  tvrarx::ResetDatabase();
  ON_ClassArray<ON_Mesh> refusedFirst;
  refusedFirst.Append(MeshOf(five, {}));
  refusedFirst.Append(TwoTriangles());
  EXPECT_EQ(1, TVRAcadGeometry::CreateSubDMesh(refusedFirst, 0, kLayer, Index(4)));
  EXPECT_EQ(1u, ModelSpace(true).size());
  EXPECT_EQ(0, TVRAcadGeometry::SetSubDMeshGeometry(TwoTriangles(), nullptr));
}

// A polyface mesh that refuses appends (open for read only): 0 with the
// status and its text at the first vertex.
TEST_F(MeshEntities, PolyFaceAppendRefused) {
  AcDbObjectId id = Add(new AcDbPolyFaceMesh);
  AcDbPolyFaceMesh* polyface = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(polyface, id, AcDb::kForRead));
  Acad::ErrorStatus es = Acad::eOk;
  EXPECT_EQ(0, TVRAcadGeometry::MeshToPolyFaceMesh(TwoTriangles(), polyface, es));
  EXPECT_EQ(Acad::eNotOpenForWrite, es);
  EXPECT_EQ("Not Open For Write", Utf8(TVRAcadGeometry::GetError()));
  EXPECT_EQ(0, polyface->numVertices());
  polyface->close();
}

// Two triangles sharing an edge: two 3D faces, five edge lines (the shared
// one once), four points (vertices at one location give one).
TEST_F(MeshEntities, SharedEdgeFacesLinesAndPoints) {
  const ON_Mesh mesh = TwoTriangles();
  ASSERT_EQ(1, TVRAcadGeometry::CreateFaces(mesh, kLayer, Index(3)));
  std::vector<Made> faces = Drawn();
  ASSERT_EQ(2u, faces.size());
  const std::vector<std::vector<std::string>> corners = {
      {"(0 0 0)", "(1 0 0)", "(0 1 0)", "(0 1 0)"}, {"(1 0 0)", "(1 1 0)", "(0 1 0)", "(0 1 0)"}};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ("AcDbFace", faces[i].cls);
    std::vector<std::string> got;
    for (const AcGePoint3d& p : faces[i].points) got.push_back(Key(p));
    EXPECT_EQ(corners[i], got);
    EXPECT_EQ("Mesh", faces[i].layer);
    EXPECT_EQ(3, faces[i].colorIndex);
  }

  tvrarx::ResetDatabase();
  ASSERT_EQ(1, TVRAcadGeometry::CreateEdgeLines(mesh, kLayer, Index(5)));
  std::set<std::string> edges;
  for (const Made& m : Drawn()) {
    EXPECT_EQ("AcDbLine", m.cls);
    EXPECT_EQ(5, m.colorIndex);
    edges.insert(EdgeKey(m));
  }
  EXPECT_EQ(5u, Drawn().size());
  EXPECT_EQ((std::set<std::string>{"(0 0 0)(1 0 0)", "(0 1 0)(1 0 0)", "(0 0 0)(0 1 0)", "(1 0 0)(1 1 0)",
                                   "(0 1 0)(1 1 0)"}),
            edges);

  tvrarx::ResetDatabase();
  ASSERT_EQ(1, TVRAcadGeometry::CreateVertexPoints(mesh, kLayer, Index(1)));
  std::multiset<std::string> points;
  for (const Made& m : Drawn()) {
    EXPECT_EQ("AcDbPoint", m.cls);
    points.insert(Key(m.points[0]));
  }
  EXPECT_EQ((std::multiset<std::string>{"(0 0 0)", "(1 0 0)", "(0 1 0)", "(1 1 0)"}), points);
}

// A quadrangle's 3D face has its four corners; a face naming a vertex the
// mesh does not have is passed over.
TEST_F(MeshEntities, FacesOfQuadsAndBadIndices) {
  ON_Mesh mesh = MeshOf({{0, 0, 0}, {2, 0, 0}, {2, 3, 1}, {0, 3, 1}}, {{0, 1, 2, 3}, {0, 1, 7, 7}, {3, 2, 1, 1}});
  ASSERT_EQ(1, TVRAcadGeometry::CreateFaces(mesh, kLayer, Index(2)));
  std::vector<Made> faces = Drawn();
  ASSERT_EQ(2u, faces.size());
  std::vector<std::string> quad, triangle;
  for (const AcGePoint3d& p : faces[0].points) quad.push_back(Key(p));
  for (const AcGePoint3d& p : faces[1].points) triangle.push_back(Key(p));
  EXPECT_EQ((std::vector<std::string>{"(0 0 0)", "(2 0 0)", "(2 3 1)", "(0 3 1)"}), quad);
  EXPECT_EQ((std::vector<std::string>{"(0 3 1)", "(2 3 1)", "(2 0 0)", "(2 0 0)"}), triangle);
}

// The array forms, the points, and what every creator does with an empty
// input, an empty layer name and a layer the drawing refuses.
TEST_F(MeshEntities, CreatorsOverArraysAndLayers) {
  ON_ClassArray<ON_Mesh> meshes;
  meshes.Append(TwoTriangles());
  meshes.Append(ON_Mesh());
  meshes.Append(MeshOf({{5, 5, 5}, {6, 5, 5}, {6, 6, 5}, {5, 6, 5}}, {{0, 1, 2, 3}}));
  ON_3dPointArray points;
  points.Append(ON_3dPoint(1, 2, 3));
  points.Append(ON_3dPoint(1, 2, 3));
  points.Append(ON_3dPoint(-4, 0, 0.5));

  struct Case {
    const char* name;
    std::function<int(const CString&)> create;
    size_t count;
    const char* cls;
  } cases[] = {
      {"faces", [&](const CString& l) { return TVRAcadGeometry::CreateFaces(meshes, l, Index(1)); }, 3, "AcDbFace"},
      {"edges", [&](const CString& l) { return TVRAcadGeometry::CreateEdgeLines(meshes, l, Index(1)); }, 9,
       "AcDbLine"},
      {"vertex points", [&](const CString& l) { return TVRAcadGeometry::CreateVertexPoints(meshes, l, Index(1)); },
       8, "AcDbPoint"},
      {"points", [&](const CString& l) { return TVRAcadGeometry::CreatePoints(points, l, Index(1)); }, 3,
       "AcDbPoint"},
      {"one point", [&](const CString& l) { return TVRAcadGeometry::CreatePoints(points[2], l, Index(1)); }, 1,
       "AcDbPoint"},
      {"subdivision meshes",
       [&](const CString& l) { return TVRAcadGeometry::CreateSubDMesh(meshes, 0, l, Index(1)); }, 2,
       "AcDbSubDMesh"},
      {"one subdivision mesh",
       [&](const CString& l) { return TVRAcadGeometry::CreateSubDMesh(meshes[0], 7, l, Index(1)); }, 1,
       "AcDbSubDMesh"},
      {"empty mesh", [&](const CString& l) { return TVRAcadGeometry::CreateFaces(ON_Mesh(), l, Index(1)); }, 0, ""},
      {"empty subdivision mesh",
       [&](const CString& l) { return TVRAcadGeometry::CreateSubDMesh(ON_Mesh(), l, Index(1)); }, 0, ""},
      {"empty edges", [&](const CString& l) { return TVRAcadGeometry::CreateEdgeLines(ON_Mesh(), l, Index(1)); }, 0,
       ""},
      {"empty vertices",
       [&](const CString& l) { return TVRAcadGeometry::CreateVertexPoints(ON_Mesh(), l, Index(1)); }, 0, ""},
      {"empty points",
       [&](const CString& l) { return TVRAcadGeometry::CreatePoints(ON_3dPointArray(), l, Index(1)); }, 0, ""},
      {"no meshes",
       [&](const CString& l) { return TVRAcadGeometry::CreateFaces(ON_ClassArray<ON_Mesh>(), l, Index(1)); }, 0,
       ""},
  };
  for (const Case& c : cases) {
    tvrarx::ResetDatabase();
    ASSERT_EQ(1, c.create(kLayer)) << c.name;
    std::vector<Made> made = Drawn();
    ASSERT_EQ(c.count, made.size()) << c.name;
    for (const Made& m : made) {
      EXPECT_EQ(c.cls, m.cls) << c.name;
      EXPECT_EQ("Mesh", m.layer) << c.name;
      EXPECT_EQ(1, m.colorIndex) << c.name;
    }

    // An empty name leaves the new entity's layer as it is.
    tvrarx::ResetDatabase();
    ASSERT_EQ(1, c.create(CString())) << c.name;
    for (const Made& m : Drawn()) EXPECT_EQ("0", m.layer) << c.name;

    // A name the layer table refuses: nothing in the drawing, still 1; the
    // sanitizer tree finds the entities if they were not deleted.
    tvrarx::ResetDatabase();
    TVRAcadGeometry::SetError(_T("before"));
    ASSERT_EQ(1, c.create(_T("a|b"))) << c.name;
    EXPECT_TRUE(ModelSpace(true).empty()) << c.name;
    EXPECT_EQ("before", Utf8(TVRAcadGeometry::GetError())) << c.name;
  }
  {
    tvrarx::ResetDatabase();
    TVRAcadGeometry::CreatePoints(points, kLayer, Index(1));
    std::vector<std::string> got;
    for (const Made& m : Drawn()) got.push_back(Key(m.points[0]));
    EXPECT_EQ((std::vector<std::string>{"(1 2 3)", "(1 2 3)", "(-4 0 0.5)"}), got);
  }
}

namespace {

// The triangles of a binary STL file, each as its three corners (floats).
typedef std::array<std::array<float, 3>, 3> Triangle;

std::vector<Triangle> ReadStl(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char header[80];
  in.read(header, 80);
  std::uint32_t count = 0;
  in.read(reinterpret_cast<char*>(&count), 4);
  std::vector<Triangle> out;
  for (std::uint32_t i = 0; i < count && in; ++i) {
    float v[12];
    in.read(reinterpret_cast<char*>(v), 48);
    char attribute[2];
    in.read(attribute, 2);
    Triangle t;
    for (int c = 0; c < 3; ++c)
      for (int k = 0; k < 3; ++k) t[c][k] = v[3 + 3 * c + k];
    out.push_back(t);
  }
  return out;
}

// A triangle as the sorted keys of its corners, rounded to 1e-4.
std::string TriangleKey(const std::array<AcGePoint3d, 3>& t) {
  std::vector<std::string> keys;
  for (const AcGePoint3d& p : t) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.4f %.4f %.4f)", p.x + 0.0, p.y + 0.0, p.z + 0.0);
    keys.push_back(buf);
  }
  std::sort(keys.begin(), keys.end());
  return keys[0] + keys[1] + keys[2];
}

}  // namespace

// The polyface mesh of a box and of a cylinder holds the facets the host
// writes for the solid: the test reads the host's own STL file.
TEST_F(MeshEntities, SolidsToPolyFaceMeshes) {
  struct Case {
    const char* name;
    std::function<AcDb3dSolid*()> make;
  } cases[] = {
      {"box", [] { return Box(AcGePoint3d(1, 2, 3), 4, 5, 6); }},
      {"cylinder",
       [] {
         AcDb3dSolid* s = new AcDb3dSolid;
         s->createFrustum(4, 1.5, 1.5, 1.5);
         s->transformBy(AcGeMatrix3d::translation(AcGeVector3d(2, 2, 2)));
         return s;
       }},
  };
  for (const Case& c : cases) {
    AcDb3dSolid* solid = c.make();
    ASSERT_TRUE(SetFacetres(1.0));
    const std::string stl = Env("TEMP") + "/host-facets.stl";
    ASSERT_EQ(Acad::eOk, solid->stlOut(TvrUtf8ToWide(stl).c_str(), false)) << c.name;
    std::multiset<std::string> expected;
    for (const Triangle& t : ReadStl(stl)) {
      std::array<AcGePoint3d, 3> corners;
      for (int k = 0; k < 3; ++k) corners[k] = AcGePoint3d(t[k][0], t[k][1], t[k][2]);
      expected.insert(TriangleKey(corners));
    }
    std::remove(stl.c_str());
    ASSERT_FALSE(expected.empty());

    AcDbPolyFaceMesh* polyface = new AcDbPolyFaceMesh;
    const double resolution = 1.0;
    ASSERT_EQ(1, TVRAcadMesh::SolidToPolyFaceMesh(solid, polyface, &resolution)) << c.name;
    PolyFaceContent got = Read(polyface);
    std::multiset<std::string> faces;
    for (const Record& r : got.records) {
      ASSERT_EQ(0, r[3]) << c.name;  // facets are triangles
      std::array<AcGePoint3d, 3> corners;
      for (int k = 0; k < 3; ++k) {
        ASSERT_GE(r[k], 1);
        ASSERT_LE(r[k], static_cast<int>(got.vertices.size()));
        corners[k] = got.vertices[static_cast<size_t>(r[k] - 1)];
      }
      faces.insert(TriangleKey(corners));
    }
    EXPECT_EQ(expected, faces) << c.name;
    if (std::string(c.name) == "box") {
      EXPECT_EQ(12u, got.records.size());
    }
    delete polyface;

    // The same through a body holding the solid's modeler body.
    AcDbBody* body = new AcDbBody;
    body->setBody(solid->body());
    polyface = new AcDbPolyFaceMesh;
    ASSERT_EQ(1, TVRAcadMesh::BodyToPolyFaceMesh(body, polyface, &resolution)) << c.name;
    EXPECT_EQ(got.records, Read(polyface).records) << c.name;
    delete polyface;
    delete body;
    delete solid;
  }
}

// Failures: a solid the host cannot facet leaves the polyface mesh
// untouched with the faceting's text; a body without a modeler body gives
// 0 with the text unchanged; a refused append leaves the geometry text.
TEST_F(MeshEntities, SolidAndBodyRefusals) {
  AcDbPolyFaceMesh* polyface = new AcDbPolyFaceMesh;
  AcDb3dSolid* empty = new AcDb3dSolid;
  TVRAcadMesh::SetError(_T("before"));
  EXPECT_EQ(0, TVRAcadMesh::SolidToPolyFaceMesh(empty, polyface, nullptr));
  EXPECT_EQ("Null Extents", Utf8(TVRAcadMesh::GetError()));
  EXPECT_EQ(0, polyface->numVertices());

  AcDbBody* body = new AcDbBody;
  TVRAcadMesh::SetError(_T("before"));
  EXPECT_EQ(0, TVRAcadMesh::BodyToPolyFaceMesh(body, polyface, nullptr));
  EXPECT_EQ("before", Utf8(TVRAcadMesh::GetError()));
  EXPECT_EQ(0, polyface->numVertices());
  EXPECT_EQ(0, TVRAcadMesh::BodyToPolyFaceMesh(nullptr, polyface, nullptr));
  EXPECT_EQ(0, TVRAcadMesh::SolidToPolyFaceMesh(nullptr, polyface, nullptr));
  EXPECT_EQ(0, TVRAcadMesh::SolidToPolyFaceMesh(empty, nullptr, nullptr));
  delete body;
  delete empty;
  delete polyface;

  // A polyface mesh open for read only takes no vertex.
  AcDbObjectId id = Add(new AcDbPolyFaceMesh);
  AcDbPolyFaceMesh* readOnly = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(readOnly, id, AcDb::kForRead));
  AcDb3dSolid* box = Box(AcGePoint3d(0, 0, 0), 1, 1, 1);
  TVRAcadGeometry::SetError(_T("geometry"));
  EXPECT_EQ(0, TVRAcadMesh::SolidToPolyFaceMesh(box, readOnly, nullptr));
  EXPECT_EQ("Not Open For Write", Utf8(TVRAcadMesh::GetError()));
  EXPECT_EQ(0, readOnly->numVertices());
  readOnly->close();
  delete box;
}
