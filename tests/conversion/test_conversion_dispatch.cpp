// TVRAcadGeometry: any entity to openNURBS objects by its class name;
// exploded solids, bodies, regions, multilines and hatches; block
// references to instance references.
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "TVRAcadGeometry.h"
#include "conversion_fixtures.h"
#include "dbregion.h"
#include "dbSubD.h"
#include "test_files.h"

using namespace fixtures;

namespace {

const double kPi = 3.14159265358979323846;

class Dispatch : public Drawing {};

// The exact openNURBS class of each object, in list order.
std::string Types(const ON_SimpleArray<ON_Geometry*>& objects, int from = 0) {
  std::string out;
  for (int i = from; i < objects.Count(); ++i) out += TypeOf(objects[i]) + " ";
  return out;
}

// Owns what the conversion appends.
struct Objects {
  ON_SimpleArray<ON_Geometry*> list;
  ~Objects() {
    for (int i = 0; i < list.Count(); ++i) delete list[i];
  }
};

// Counts of each type, e.g. "LineCurve x24".
std::string Counts(const ON_SimpleArray<ON_Geometry*>& objects) {
  std::map<std::string, int> counts;
  std::string types = Types(objects);
  size_t start = 0;
  while (start < types.size()) {
    const size_t end = types.find(' ', start);
    counts[types.substr(start, end - start)]++;
    start = end + 1;
  }
  std::string out;
  for (const auto& c : counts) out += c.first + " x" + std::to_string(c.second) + " ";
  return out;
}

AcDbObjectId AddBlock(const wchar_t* name, const AcGePoint3d& origin = AcGePoint3d::kOrigin) {
  AcDbBlockTable* table = nullptr;
  acdbHostApplicationServices()->workingDatabase()->getSymbolTable(table, AcDb::kForWrite);
  AcDbBlockTableRecord* record = new AcDbBlockTableRecord;
  record->setName(name);
  record->setOrigin(origin);
  AcDbObjectId id;
  EXPECT_EQ(Acad::eOk, table->add(id, record));
  record->close();
  table->close();
  return id;
}

ON_InstanceDefinition Definition(const wchar_t* name, unsigned char tag) {
  ON_InstanceDefinition d;
  d.SetName(name);
  ON_UUID uuid = ON_nil_uuid;
  uuid.Data4[7] = tag;
  d.SetUuid(uuid);
  return d;
}

AcDbPolyline* Polyline(const std::vector<AcGePoint2d>& points, const std::vector<double>& bulges) {
  AcDbPolyline* p = new AcDbPolyline;
  for (unsigned i = 0; i < points.size(); ++i) p->addVertexAt(i, points[i], bulges[i]);
  return p;
}

AcDbMline* Multiline(const std::vector<AcGePoint3d>& vertices) {
  AcDbMline* m = new AcDbMline;
  for (const AcGePoint3d& v : vertices) m->appendSeg(v);
  return m;
}

// A hatch of horizontal lines every 3 units over the rectangle
// (0, 0.5)-(10, 10.5): lines at y = 3, 6 and 9.
AcDbHatch* Hatch() {
  AcDbHatch* h = new AcDbHatch;
  h->setPattern(AcDbHatch::kUserDefined, L"_USER");
  h->setPatternAngle(0.0);
  h->setPatternSpace(3.0);
  AcGePoint2dArray loop;
  loop.append(AcGePoint2d(0, 0.5));
  loop.append(AcGePoint2d(10, 0.5));
  loop.append(AcGePoint2d(10, 10.5));
  loop.append(AcGePoint2d(0, 10.5));
  EXPECT_EQ(Acad::eOk, h->appendLoop(AcDbHatch::kExternal | AcDbHatch::kPolyline, loop, AcGeDoubleArray()));
  return h;
}

AcDb3dSolid* UnitBox() { return Box(AcGePoint3d(0, 0, 0), 1, 2, 3); }

// The first region a box explodes into.
AcDbRegion* BoxFace() {
  AcDb3dSolid* box = UnitBox();
  AcDbVoidPtrArray pieces;
  EXPECT_EQ(Acad::eOk, box->explode(pieces));
  delete box;
  AcDbRegion* region = nullptr;
  for (int i = 0; i < pieces.length(); ++i) {
    AcDbEntity* e = static_cast<AcDbEntity*>(pieces[i]);
    if (region == nullptr && AcDbRegion::cast(e) != nullptr)
      region = AcDbRegion::cast(e);
    else
      delete e;
  }
  return region;
}

// Exploding pieces made to order: a class of their own, under the name of
// the class they derive from.
template <class Base>
class Exploding : public Base {
 public:
  typedef std::function<Acad::ErrorStatus(AcDbVoidPtrArray&)> Make;
  explicit Exploding(Make make) : m_make(std::move(make)) {}
  Acad::ErrorStatus explode(AcDbVoidPtrArray& pieces) const override { return m_make(pieces); }

 private:
  Make m_make;
};

// A line curve's ends as a key without direction.
std::string Ends(const ON_LineCurve& c) {
  char a[64], b[64];
  std::snprintf(a, sizeof a, "(%g %g %g)", c.m_line.from.x + 0.0, c.m_line.from.y + 0.0, c.m_line.from.z + 0.0);
  std::snprintf(b, sizeof b, "(%g %g %g)", c.m_line.to.x + 0.0, c.m_line.to.y + 0.0, c.m_line.to.z + 0.0);
  return std::string(a) < b ? std::string(a) + b : std::string(b) + a;
}

}  // namespace

// Each class of the table gives its objects; the order of the rows is the
// order of the cases.
TEST_F(Dispatch, EveryRowOfTheTable) {
  const AcDbObjectId door = AddBlock(L"Door", AcGePoint3d(1, 1, 0));
  ON_ClassArray<ON_InstanceDefinition> definitions;
  definitions.Append(Definition(L"Door", 1));

  AcGePoint3dArray grid;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) grid.append(AcGePoint3d(c, r, 0));
  AcGePoint3dArray path3;
  path3.append(AcGePoint3d(0, 0, 0));
  path3.append(AcGePoint3d(1, 2, 3));
  path3.append(AcGePoint3d(4, 0, 1));
  AcGePoint3dArray fit;
  fit.append(AcGePoint3d(0, 0, 0));
  fit.append(AcGePoint3d(1, 1, 0));
  fit.append(AcGePoint3d(2, 0, 1));

  struct Case {
    const char* name;
    std::function<AcDbEntity*()> make;
    const char* types;
  } cases[] = {
      {"AcDbPoint", [] { return new AcDbPoint(AcGePoint3d(1, 2, 3)); }, "Point "},
      {"AcDbLine", [] { return new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 1)); }, "LineCurve "},
      {"AcDbRay",
       [] {
         AcDbRay* r = new AcDbRay;
         r->setUnitDir(AcGeVector3d(1, 0, 0));
         return r;
       },
       "LineCurve "},
      {"AcDbXline",
       [] {
         AcDbXline* x = new AcDbXline;
         x->setUnitDir(AcGeVector3d(0, 1, 0));
         return x;
       },
       "LineCurve "},
      // Two elements along two segments.
      {"AcDbMline", [] { return Multiline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}); },
       "LineCurve LineCurve LineCurve LineCurve "},
      {"AcDbCircle", [] { return new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 2.0); }, "ArcCurve "},
      {"AcDbArc", [] { return new AcDbArc(AcGePoint3d(0, 0, 0), 2.0, 0.0, kPi / 2); }, "ArcCurve "},
      {"AcDbEllipse",
       [] { return new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(3, 0, 0), 0.5); },
       "NurbsCurve "},
      {"AcDbPolyline", [] { return Polyline({{0, 0}, {4, 0}, {4, 3}}, {0, 0, 0}); }, "PolylineCurve "},
      {"AcDbPolyline with a bulge", [] { return Polyline({{0, 0}, {4, 0}, {4, 3}}, {0, 0.5, 0}); }, "PolyCurve "},
      // The last vertex of an open polyline starts no segment.
      {"AcDbPolyline with a bulge at its open end", [] { return Polyline({{0, 0}, {4, 0}, {4, 3}}, {0, 0, 0.5}); },
       "PolylineCurve "},
      {"AcDb3dPolyline", [&] { return new AcDb3dPolyline(AcDb::k3dSimplePoly, path3); }, "PolylineCurve "},
      {"AcDbSpline", [&] { return new AcDbSpline(fit, 4, 0.0); }, "NurbsCurve "},
      {"AcDbFace", [] { return UnitFace(); }, "Mesh "},
      {"AcDbPolyFaceMesh",
       [] { return PolyFace({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{1, 2, 3, 4}}); }, "Mesh "},
      {"AcDbPolygonMesh",
       [&] { return new AcDbPolygonMesh(AcDb::kSimpleMesh, 2, 3, grid, Adesk::kFalse, Adesk::kFalse); }, "Mesh "},
      {"AcDbSolid",
       [] { return new AcDbSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0),
                                 AcGePoint3d(1, 1, 0)); },
       "NurbsSurface "},
      {"AcDbHatch", [] { return Hatch(); }, "LineCurve LineCurve LineCurve "},
      // Six faces of four edges each.
      {"AcDb3dSolid", [] { return UnitBox(); }, "LineCurve x24 "},
      {"AcDbBody",
       [] {
         AcDb3dSolid* box = UnitBox();
         AcDbBody* body = new AcDbBody;
         body->setBody(box->body());
         delete box;
         return body;
       },
       "LineCurve x24 "},
      {"AcDbRegion", [] { return BoxFace(); }, "LineCurve x4 "},
      {"AcDbBlockReference", [&] { return new AcDbBlockReference(AcGePoint3d(5, 5, 0), door); }, "InstanceRef "},
      {"AcDbText", [] { return new AcDbText(AcGePoint3d(1, 1, 0), L"Kitchen", AcDbObjectId::kNull, 2.5); },
       "TextEntity2 "},
  };
  for (const Case& c : cases) {
    AcDbEntity* entity = c.make();
    ASSERT_NE(nullptr, entity) << c.name;
    Objects out;
    out.list.Append(new ON_Point(ON_3dPoint(9, 9, 9)));  // stays first
    ASSERT_EQ(1, TVRAcadGeometry::EntityToON(entity, out.list, definitions)) << c.name;
    ASSERT_GE(out.list.Count(), 2) << c.name;
    EXPECT_EQ("Point ", Types(out.list).substr(0, 6)) << c.name;
    ON_SimpleArray<ON_Geometry*> appended;
    for (int i = 1; i < out.list.Count(); ++i) appended.Append(out.list[i]);
    const std::string expected = c.types;
    if (expected.find(" x") != std::string::npos)
      EXPECT_EQ(expected, Counts(appended)) << c.name;
    else
      EXPECT_EQ(expected, Types(appended)) << c.name;
    delete entity;
  }
}

// Classes the table does not name, and a converter that fails: 0, nothing
// appended, the text as it was (or as the converter left it).
TEST_F(Dispatch, UnlistedClassesAndFailingConverters) {
  AcDb2dPolyline* old = new AcDb2dPolyline;
  old->appendVertex(new AcDb2dVertex(AcGePoint3d(0, 0, 0)));
  old->appendVertex(new AcDb2dVertex(AcGePoint3d(1, 0, 0)));
  struct Case {
    const char* name;
    AcDbEntity* entity;
  } cases[] = {
      {"old-style 2D polyline", old},
      {"subdivision mesh", new AcDbSubDMesh},
      {"polyface vertex", new AcDbPolyFaceMeshVertex(AcGePoint3d(1, 1, 1))},
  };
  const ON_ClassArray<ON_InstanceDefinition> none;
  for (const Case& c : cases) {
    Objects out;
    TVRAcadGeometry::SetError(_T("before"));
    EXPECT_EQ(0, TVRAcadGeometry::EntityToON(c.entity, out.list, none)) << c.name;
    EXPECT_EQ(0, out.list.Count()) << c.name;
    EXPECT_EQ("before", Utf8(TVRAcadGeometry::GetError())) << c.name;
    delete c.entity;
  }
  Objects out;
  EXPECT_EQ(0, TVRAcadGeometry::EntityToON(nullptr, out.list, none));

  // A spline without data cannot convert; a block reference without a
  // definition neither.
  AcDbSpline empty;
  EXPECT_EQ(0, TVRAcadGeometry::EntityToON(&empty, out.list, none));
  EXPECT_EQ(0, out.list.Count());
  const AcDbObjectId door = AddBlock(L"Door");
  AcDbBlockReference reference(AcGePoint3d(0, 0, 0), door);
  EXPECT_EQ(0, TVRAcadGeometry::EntityToON(&reference, out.list, none));
  EXPECT_EQ(0, out.list.Count());

  // An elliptical arc read from a file, its start parameter too large to
  // carry an angle: refused, not looped over.
  const std::string dxf = tvrtest::WriteTemp(
      "far_ellipse.dxf", "0\nSECTION\n2\nENTITIES\n0\nELLIPSE\n11\n1\n41\n1e17\n0\nENDSEC\n0\nEOF\n");
  ASSERT_EQ(RTNORM, acedCommand(RTSTR, L"_dxfin", RTSTR, TvrUtf8ToWide(dxf).c_str(), RTNONE));
  const std::vector<AcDbObjectId> read = ModelSpace(false);
  ASSERT_EQ(1u, read.size());
  AcDbEntity* ellipse = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(ellipse, read[0], AcDb::kForRead));
  EXPECT_EQ(0, TVRAcadGeometry::EntityToON(ellipse, out.list, none));
  EXPECT_EQ("Invalid ellipse", Utf8(TVRAcadGeometry::GetError()));
  EXPECT_EQ(0, out.list.Count());
  ellipse->close();
}

// Block references: names match whole and with their case, the first of
// equal names wins, and the transform is the reference's block transform.
TEST_F(Dispatch, BlockReferences) {
  const AcDbObjectId door = AddBlock(L"Door", AcGePoint3d(2, 1, 0.5));
  struct Case {
    const char* name;
    std::vector<std::pair<const wchar_t*, unsigned char>> definitions;
    int result;
    unsigned char tag;
  } cases[] = {
      {"no definitions", {}, 0, 0},
      {"another case", {{L"DOOR", 1}, {L"door", 2}}, 0, 0},
      {"longer name", {{L"Doors", 1}}, 0, 0},
      {"found", {{L"Window", 1}, {L"Door", 2}}, 1, 2},
      {"twice", {{L"Door", 3}, {L"Window", 1}, {L"Door", 4}}, 1, 3},
  };
  AcDbBlockReference reference(AcGePoint3d(10, 20, 30), door);
  const AcGeVector3d normal = AcGeVector3d(1, 2, 2).normal();
  reference.setNormal(normal);
  reference.setRotation(kPi / 6);
  reference.setScaleFactors(AcGeScale3d(2, 3, -1));

  // Block coordinates to world worked out here: the base point moved to
  // the origin, scaled, turned about z, put into the normal's object
  // coordinates (arbitrary-axis rule), moved to the position.
  const ON_3dVector n(normal.x, normal.y, normal.z);
  ON_3dVector ax = (std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64) ? ON_CrossProduct(ON_3dVector(0, 1, 0), n)
                                                                             : ON_CrossProduct(ON_3dVector(0, 0, 1), n);
  ax.Unitize();
  ON_3dVector ay = ON_CrossProduct(n, ax);
  ay.Unitize();
  auto world = [&](const ON_3dPoint& b) {
    const double sx = 2 * (b.x - 2), sy = 3 * (b.y - 1), sz = -1 * (b.z - 0.5);
    const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
    const double rx = c * sx - s * sy, ry = s * sx + c * sy;
    return ON_3dPoint(10, 20, 30) + rx * ax + ry * ay + sz * n;
  };

  for (const Case& c : cases) {
    ON_ClassArray<ON_InstanceDefinition> definitions;
    for (const auto& d : c.definitions) definitions.Append(Definition(d.first, d.second));
    ON_InstanceRef instance;
    TVRAcadGeometry::SetError(_T("before"));
    EXPECT_EQ(c.result, TVRAcadGeometry::BlockReferenceToON(&reference, instance, definitions)) << c.name;
    EXPECT_EQ("before", Utf8(TVRAcadGeometry::GetError())) << c.name;
    ON_UUID expected = ON_nil_uuid;
    expected.Data4[7] = c.tag;
    EXPECT_TRUE(instance.m_instance_definition_uuid == expected) << c.name;
    // The transform is written also when no definition is found.
    const ON_3dPoint probes[] = {{0, 0, 0}, {2, 1, 0.5}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {3, -2, 7}};
    for (const ON_3dPoint& p : probes) {
      const ON_3dPoint got = instance.m_xform * p;
      EXPECT_LT(got.DistanceTo(world(p)), 1e-12) << c.name;
    }
    EXPECT_EQ(0.0, instance.m_xform.m_xform[3][0]);
    EXPECT_EQ(1.0, instance.m_xform.m_xform[3][3]);

    Objects out;
    EXPECT_EQ(c.result, TVRAcadGeometry::EntityToON(&reference, out.list, definitions)) << c.name;
    EXPECT_EQ(c.result, out.list.Count()) << c.name;
  }

  // A reference whose block cannot be read: 0, the instance untouched.
  AcDbBlockReference lost;
  ON_ClassArray<ON_InstanceDefinition> definitions;
  definitions.Append(Definition(L"Door", 1));
  ON_InstanceRef instance;
  instance.m_xform = ON_Xform(2.0);
  EXPECT_EQ(0, TVRAcadGeometry::BlockReferenceToON(&lost, instance, definitions));
  EXPECT_EQ(2.0, instance.m_xform.m_xform[0][0]);
  EXPECT_EQ(0, TVRAcadGeometry::BlockReferenceToON(nullptr, instance, definitions));
}

// A box explodes into six regions whose edges give 24 line curves: each
// edge of the box twice, once for each face that has it.
TEST_F(Dispatch, BoxThroughExplodeToTwentyFourLines) {
  AcDb3dSolid* box = UnitBox();
  Objects out;
  ASSERT_EQ(1, TVRAcadGeometry::ExplodeToON(box, out.list));
  ASSERT_EQ(24, out.list.Count());
  std::map<std::string, int> edges;
  for (int i = 0; i < out.list.Count(); ++i) {
    const ON_LineCurve* line = ON_LineCurve::Cast(out.list[i]);
    ASSERT_NE(nullptr, line);
    edges[Ends(*line)]++;
  }
  ASSERT_EQ(12u, edges.size());
  for (const auto& e : edges) EXPECT_EQ(2, e.second) << e.first;
  // The edges of the box (0,0,0)-(1,2,3): each joins corners that differ
  // in one coordinate.
  for (const auto& e : edges) {
    double a[3], b[3];
    ASSERT_EQ(6, std::sscanf(e.first.c_str(), "(%lf %lf %lf)(%lf %lf %lf)", &a[0], &a[1], &a[2], &b[0], &b[1],
                             &b[2]));
    int differ = 0;
    for (int k = 0; k < 3; ++k) differ += a[k] != b[k];
    EXPECT_EQ(1, differ) << e.first;
  }

  // A second call puts its objects behind those of the first.
  AcDbRegion* face = BoxFace();
  ASSERT_EQ(1, TVRAcadGeometry::ExplodeToON(face, out.list));
  EXPECT_EQ(28, out.list.Count());
  AcDbBody* body = new AcDbBody;
  body->setBody(box->body());
  ASSERT_EQ(1, TVRAcadGeometry::ExplodeToON(body, out.list));
  EXPECT_EQ(52, out.list.Count());
  delete body;
  delete face;
  delete box;
}

// Exploded pieces made to order: failures, pieces that give nothing, a
// block reference among the pieces, a piece that explodes into itself.
TEST_F(Dispatch, ExplodedPieces) {
  // The caller's definitions hold the block of the reference among the
  // pieces; the pieces are not given them.
  const AcDbObjectId door = AddBlock(L"Door");
  ON_ClassArray<ON_InstanceDefinition> definitions;
  definitions.Append(Definition(L"Door", 1));
  auto refuse = [](AcDbVoidPtrArray&) { return Acad::eNotApplicable; };
  auto nothing = [](AcDbVoidPtrArray&) { return Acad::eOk; };
  auto unlisted = [door](AcDbVoidPtrArray& p) {
    p.append(new AcDb2dPolyline);
    p.append(nullptr);
    p.append(new AcDbBlockReference(AcGePoint3d(1, 2, 3), door));
    return Acad::eOk;
  };
  // A line first, then the refusal.
  auto lineThenRefuse = [](AcDbVoidPtrArray& p) {
    p.append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    return Acad::eNotApplicable;
  };
  // A line, a circle and a null entry: only the line is read as a line.
  auto mixed = [](AcDbVoidPtrArray& p) {
    p.append(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0));
    p.append(nullptr);
    p.append(new AcDbLine(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6)));
    return Acad::eOk;
  };

  struct Case {
    const char* name;
    AcDbEntity* entity;
    int result;
    const char* types;
    const char* text;
  } cases[] = {
      {"solid refusing", new Exploding<AcDb3dSolid>(refuse), 0, "", "before"},
      {"region refusing", new Exploding<AcDbRegion>(refuse), 0, "", "before"},
      {"solid of unconvertible pieces", new Exploding<AcDb3dSolid>(unlisted), 1, "", "before"},
      {"body of mixed pieces", new Exploding<AcDbBody>(mixed), 1, "ArcCurve LineCurve ", "before"},
      {"multiline refusing", new Exploding<AcDbMline>(refuse), 0, "", "Unable to explode MLINE object"},
      {"multiline of mixed pieces", new Exploding<AcDbMline>(mixed), 1, "LineCurve ", "before"},
      {"hatch refusing", new Exploding<AcDbHatch>(refuse), 0, "", "before"},
      {"hatch of no pieces", new Exploding<AcDbHatch>(nothing), 1, "", "before"},
      {"hatch of mixed pieces", new Exploding<AcDbHatch>(mixed), 1, "LineCurve ", "before"},
  };
  for (const Case& c : cases) {
    Objects out;
    TVRAcadGeometry::SetError(_T("before"));
    EXPECT_EQ(c.result, TVRAcadGeometry::EntityToON(c.entity, out.list, definitions)) << c.name;
    EXPECT_EQ(c.types, Types(out.list)) << c.name;
    EXPECT_EQ(c.text, Utf8(TVRAcadGeometry::GetError())) << c.name;
    delete c.entity;
  }

  // The line collected keeps its ends.
  Exploding<AcDbMline> multiline(mixed);
  ON_ClassArray<ON_LineCurve> lines;
  lines.Append(ON_LineCurve(ON_3dPoint(0, 0, 0), ON_3dPoint(0, 0, 1)));
  ASSERT_EQ(1, TVRAcadGeometry::MlineToON(&multiline, lines));
  ASSERT_EQ(2, lines.Count());
  EXPECT_EQ(ON_3dPoint(1, 2, 3), lines[1].m_line.from);
  EXPECT_EQ(ON_3dPoint(4, 5, 6), lines[1].m_line.to);
  EXPECT_EQ(0, TVRAcadGeometry::MlineToON(nullptr, lines));
  EXPECT_EQ(0, TVRAcadGeometry::HatchToON(nullptr, lines));
  // A failed explode collects nothing, even a line it gave before failing.
  Exploding<AcDbMline> refusingMultiline(lineThenRefuse);
  Exploding<AcDbHatch> refusingHatch(lineThenRefuse);
  EXPECT_EQ(0, TVRAcadGeometry::MlineToON(&refusingMultiline, lines));
  EXPECT_EQ(0, TVRAcadGeometry::HatchToON(&refusingHatch, lines));
  EXPECT_EQ(2, lines.Count());

  // A solid that explodes into a copy of itself, and that one again: the
  // chain ends, nothing is appended, and every piece is freed.
  std::function<Acad::ErrorStatus(AcDbVoidPtrArray&)> itself;
  itself = [&itself](AcDbVoidPtrArray& p) {
    p.append(new Exploding<AcDb3dSolid>(itself));
    return Acad::eOk;
  };
  Exploding<AcDb3dSolid> endless(itself);
  Objects out;
  EXPECT_EQ(1, TVRAcadGeometry::ExplodeToON(&endless, out.list));
  EXPECT_EQ(0, out.list.Count());
}

// The hatch's lines as the pattern puts them: y = 3, 6, 9 across the
// rectangle.
TEST_F(Dispatch, HatchLinesClippedToTheLoop) {
  AcDbHatch* hatch = Hatch();
  ON_ClassArray<ON_LineCurve> lines;
  ASSERT_EQ(1, TVRAcadGeometry::HatchToON(hatch, lines));
  std::set<std::string> got;
  for (int i = 0; i < lines.Count(); ++i) got.insert(Ends(lines[i]));
  EXPECT_EQ((std::set<std::string>{"(0 3 0)(10 3 0)", "(0 6 0)(10 6 0)", "(0 9 0)(10 9 0)"}), got);
  delete hatch;
}
