// "_dxfin" of the curve entities: object coordinates, ellipse parameters,
// spline data, polyline bulges and vertex flags, and paper space.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "arxHeaders.h"
#include "test_files.h"
#include "tvr_arx.h"
#include "tvr_format.h"
#include "tvr_ui.h"

namespace {

const double kPi = 3.14159265358979323846;

// Returns the path of the written file as UTF-8; each caller converts it to a wide string before
// handing it to "_dxfin".
std::string TempFile(const std::string& name, const std::string& content) { return tvrtest::WriteTemp(name, content); }

// Each test starts from a reset database with an empty transcript and no queued answers. The
// entities that Read opens stay open until TearDown closes them, so tests can keep the raw
// pointers for the whole test body.
class DxfCurves : public ::testing::Test {
 protected:
  void SetUp() override {
    tvrarx::ResetDatabase();
    tvrui::ClearTranscript();
    tvrui::ClearAnswers();
  }
  // Reads the drawing; the entities of model space, opened for read (closed
  // again in TearDown).
  std::vector<AcDbEntity*> Read(const std::string& entities) {
    // Wraps the given records in one ENTITIES section and an EOF record, so a test supplies only
    // its entity records.
    const std::string text = "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
    const std::wstring path = TvrUtf8ToWide(TempFile("curves.dxf", text));
    // EXPECT rather than ASSERT: if the read fails, whatever model space holds is still collected,
    // so the later checks report what is there.
    EXPECT_EQ(RTNORM, acedCommand(RTSTR, L"_dxfin", RTSTR, path.c_str(), RTNONE));
    // The tests index the result by the order of the records in the file, for example the circle
    // at e[0].
    for (const AcDbObjectId& id : tvrarx::ModelSpaceIds()) {
      AcDbEntity* e = nullptr;
      EXPECT_EQ(Acad::eOk, acdbOpenAcDbEntity(e, id, AcDb::kForRead));
      m_open.push_back(e);
    }
    return m_open;
  }
  void TearDown() override {
    for (AcDbEntity* e : m_open) e->close();
  }
  std::vector<AcDbEntity*> m_open;
};

// Joins the class names with a trailing space after each one, e.g. "AcDbCircle AcDbArc ", so one
// string comparison checks both the count and the order.
std::wstring Classes(const std::vector<AcDbEntity*>& entities) {
  std::wstring out;
  for (AcDbEntity* e : entities) out += std::wstring(e->isA()->name()) + L" ";
  return out;
}

// The default tolerance of 1e-12 absorbs rounding in the coordinate transform; a tolerance of 0
// demands exact equality, as the face test uses.
void ExpectPoint(const AcGePoint3d& expected, const AcGePoint3d& actual, double tol = 1e-12) {
  EXPECT_NEAR(expected.x, actual.x, tol);
  EXPECT_NEAR(expected.y, actual.y, tol);
  EXPECT_NEAR(expected.z, actual.z, tol);
}

}  // namespace

// With extrusion (0, 0, -1), the centre (1, 2, 3) in object coordinates becomes (-1, 2, -3) in
// world coordinates.
TEST_F(DxfCurves, ArcCircleAndPolylineTakeObjectCoordinates) {
  // Extrusion (0, 0, -1): object x is world -x, object y world y, object z world -z.
  auto e = Read(
      "0\nCIRCLE\n8\nA\n10\n1\n20\n2\n30\n3\n40\n1.5\n210\n0\n220\n0\n230\n-1\n"
      "0\nARC\n8\nB\n62\n3\n10\n1\n20\n2\n30\n3\n40\n2\n50\n0\n51\n90\n210\n0\n220\n0\n230\n-1\n"
      "0\nLWPOLYLINE\n8\nC\n420\n16711935\n90\n3\n70\n1\n38\n5\n10\n0\n20\n0\n42\n-1\n10\n4\n20\n0\n10\n4\n20\n3\n"
      "210\n0\n220\n0\n230\n-1\n");
  ASSERT_EQ(L"AcDbCircle AcDbArc AcDbPolyline ", Classes(e));
  // Each with its own record's layer and colour.
  std::wstring layers;
  for (AcDbEntity* ent : e) {
    ACHAR* name = ent->layer();
    layers += std::wstring(name) + L" ";
    acutDelString(name);
  }
  EXPECT_EQ(L"A B C ", layers);
  EXPECT_EQ(3, e[1]->colorIndex());
  // Group 420 holds 16711935, which is 0xFF00FF: red 255, green 0, blue 255.
  EXPECT_EQ(255, e[2]->color().red());
  EXPECT_EQ(0, e[2]->color().green());
  EXPECT_EQ(255, e[2]->color().blue());
  AcDbCircle* circle = AcDbCircle::cast(e[0]);
  ExpectPoint(AcGePoint3d(-1, 2, -3), circle->center());
  EXPECT_TRUE(circle->normal().isEqualTo(AcGeVector3d(0, 0, -1)));

  AcDbArc* arc = AcDbArc::cast(e[1]);
  ExpectPoint(AcGePoint3d(-1, 2, -3), arc->center());
  // Group 51 gives the end angle as 90 degrees in the file; it is read back as pi/2 radians.
  EXPECT_NEAR(kPi / 2, arc->endAngle(), 1e-15);
  AcGePoint3d start, end;
  // With radius 2, angle 0 lies at object (1+2, 2, 3) and angle 90 at object (1, 2+2, 3); negating
  // x and z gives the world points checked below.
  arc->getStartPoint(start);
  arc->getEndPoint(end);
  ExpectPoint(AcGePoint3d(-3, 2, -3), start);  // object (3, 2, 3)
  ExpectPoint(AcGePoint3d(-1, 4, -3), end);    // object (1, 4, 3)

  AcDbPolyline* pl = AcDbPolyline::cast(e[2]);
  ASSERT_EQ(3u, pl->numVerts());
  EXPECT_TRUE(pl->isClosed());
  // The elevation comes from group 38, not from any vertex.
  EXPECT_EQ(5.0, pl->elevation());
  double bulge = 0;
  pl->getBulgeAt(0, bulge);
  // The bulge of -1 read from group 42 belongs to the first vertex only.
  EXPECT_EQ(-1.0, bulge);
  AcGePoint3d p;
  pl->getPointAt(2, p);
  // The third vertex is (4, 3) at elevation 5 in object coordinates, which is (-4, 3, -5) in world
  // coordinates.
  ExpectPoint(AcGePoint3d(-4, 3, -5), p);
}

TEST_F(DxfCurves, EllipseSplineRayAndXline) {
  auto e = Read(
      // An elliptical arc: 41 and 42 are parameters, not angles.
      "0\nELLIPSE\n8\n0\n10\n1\n20\n1\n30\n0\n11\n4\n21\n0\n31\n0\n210\n0\n220\n0\n230\n1\n40\n0.5\n"
      "41\n0.5\n42\n2.5\n"
      // A rational quadratic quarter circle.
      "0\nSPLINE\n8\n0\n70\n12\n71\n2\n72\n6\n73\n3\n74\n0\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n"
      "10\n1\n20\n0\n30\n0\n41\n1\n10\n1\n20\n1\n30\n0\n41\n0.7071067811865476\n10\n0\n20\n1\n30\n0\n41\n1\n"
      "0\nRAY\n8\n0\n10\n1\n20\n2\n30\n3\n11\n0\n21\n0\n31\n2\n"
      "0\nXLINE\n8\n0\n10\n1\n20\n2\n30\n3\n11\n0\n21\n3\n31\n0\n");
  ASSERT_EQ(L"AcDbEllipse AcDbSpline AcDbRay AcDbXline ", Classes(e));
  // The centre is (1, 1, 0), the major axis is (4, 0, 0) and the ratio is 0.5, so the minor radius
  // is 2. Parameter 0.5 therefore gives the point (1 + 4cos 0.5, 1 + 2sin 0.5, 0).
  AcDbEllipse* ellipse = AcDbEllipse::cast(e[0]);
  EXPECT_EQ(0.5, ellipse->startParam());
  EXPECT_EQ(2.5, ellipse->endParam());
  // The parameters 0.5 to 2.5 cover less than 2pi, so the ellipse is an open arc.
  EXPECT_FALSE(ellipse->isClosed());
  AcGePoint3d s;
  ellipse->getStartPoint(s);
  ExpectPoint(AcGePoint3d(1 + 4 * std::cos(0.5), 1 + 2 * std::sin(0.5), 0), s);

  // Groups 72 and 73 give 6 knots and 3 control points, and each 41 group gives the weight of the
  // control point before it.
  AcDbSpline* spline = AcDbSpline::cast(e[1]);
  int degree;
  Adesk::Boolean rational, closed, periodic;
  AcGePoint3dArray points;
  AcGeDoubleArray knots, weights;
  double t1, t2;
  spline->getNurbsData(degree, rational, closed, periodic, points, knots, weights, t1, t2);
  EXPECT_EQ(2, degree);
  EXPECT_TRUE(rational);
  ASSERT_EQ(3, points.length());
  ASSERT_EQ(6, knots.length());
  ASSERT_EQ(3, weights.length());
  // Exact equality: the weight must pass through without rounding.
  EXPECT_EQ(0.7071067811865476, weights[1]);

  AcDbRay* ray = AcDbRay::cast(e[2]);
  ExpectPoint(AcGePoint3d(1, 2, 3), ray->basePoint());
  // The direction (0, 0, 2) from groups 11, 21 and 31 is stored normalised; the xline's (0, 3, 0)
  // likewise becomes (0, 1, 0).
  EXPECT_TRUE(ray->unitDir().isEqualTo(AcGeVector3d(0, 0, 1)));
  EXPECT_TRUE(AcDbXline::cast(e[3])->unitDir().isEqualTo(AcGeVector3d(0, 1, 0)));
}

// Polyline flag 70=4 marks it spline-fit and 75=6 selects the cubic type. Vertex flag 16 marks a
// frame control point and 8 a fitted vertex. For the 3D polyline, 70=9 is closed plus 3D, and the
// vertex flags 32, 48 and 40 add nothing, the control bit or the fit bit to the 3D bit.
TEST_F(DxfCurves, PolylinesKeepVertexFlagsAndPaperSpaceStaysOut) {
  auto e = Read(
      // A spline-fit 2D polyline at elevation 2: two frame vertices, one fit vertex.
      "0\nPOLYLINE\n8\n0\n66\n1\n10\n0\n20\n0\n30\n2\n70\n4\n75\n6\n"
      "0\nVERTEX\n8\n0\n10\n0\n20\n0\n30\n2\n70\n16\n"
      "0\nVERTEX\n8\n0\n10\n1\n20\n1\n30\n2\n70\n8\n42\n0.25\n"
      "0\nVERTEX\n8\n0\n10\n2\n20\n0\n30\n2\n70\n16\n0\nSEQEND\n8\n0\n"
      // A closed 3D polyline with a frame vertex.
      "0\nPOLYLINE\n8\n0\n66\n1\n10\n0\n20\n0\n30\n0\n70\n9\n"
      "0\nVERTEX\n8\n0\n10\n0\n20\n0\n30\n1\n70\n32\n"
      "0\nVERTEX\n8\n0\n10\n1\n20\n0\n30\n2\n70\n48\n"
      "0\nVERTEX\n8\n0\n10\n1\n20\n1\n30\n3\n70\n40\n0\nSEQEND\n8\n0\n"
      // Paper space: a line, an arc and a polyline that stay out.
      "0\nLINE\n8\n0\n67\n1\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
      "0\nARC\n8\n0\n67\n1\n10\n0\n20\n0\n30\n0\n40\n1\n50\n0\n51\n90\n"
      "0\nPOLYLINE\n8\n0\n67\n1\n66\n1\n10\n0\n20\n0\n30\n0\n70\n8\n"
      "0\nVERTEX\n8\n0\n67\n1\n10\n0\n20\n0\n30\n0\n70\n32\n0\nVERTEX\n8\n0\n67\n1\n10\n1\n20\n0\n30\n0\n70\n32\n"
      "0\nSEQEND\n8\n0\n67\n1\n"
      "0\nLINE\n8\n0\n10\n5\n20\n5\n30\n5\n11\n6\n21\n6\n31\n6\n");
  // Every record with group 67 set to 1 stays out of model space, including the polyline's
  // vertices and SEQEND. The line after them is still read.
  ASSERT_EQ(L"AcDb2dPolyline AcDb3dPolyline AcDbLine ", Classes(e));

  AcDb2dPolyline* p2 = AcDb2dPolyline::cast(e[0]);
  EXPECT_EQ(2.0, p2->elevation());
  EXPECT_EQ(AcDb::k2dCubicSplinePoly, p2->polyType());
  std::vector<int> types2;
  // The test owns the iterator and deletes it; each vertex is closed before the next step.
  AcDbObjectIterator* it = p2->vertexIterator();
  for (; !it->done(); it->step()) {
    AcDb2dVertex* v = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(v, it->objectId(), AcDb::kForRead));
    types2.push_back(v->vertexType());
    if (v->vertexType() == AcDb::k2dSplineFitVertex) {
      // The fit vertex keeps the bulge from its own group 42.
      EXPECT_EQ(0.25, v->bulge());
    }
    v->close();
  }
  delete it;
  EXPECT_EQ((std::vector<int>{AcDb::k2dSplineCtlVertex, AcDb::k2dSplineFitVertex, AcDb::k2dSplineCtlVertex}),
            types2);

  AcDb3dPolyline* p3 = AcDb3dPolyline::cast(e[1]);
  EXPECT_TRUE(p3->isClosed());
  std::vector<int> types3;
  it = p3->vertexIterator();
  for (; !it->done(); it->step()) {
    AcDb3dPolylineVertex* v = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(v, it->objectId(), AcDb::kForRead));
    types3.push_back(v->vertexType());
    v->close();
  }
  delete it;
  EXPECT_EQ((std::vector<int>{AcDb::k3dSimpleVertex, AcDb::k3dControlVertex, AcDb::k3dFitVertex}), types3);
}

// The arc goes into block B, so model space holds only the ray.
TEST_F(DxfCurves, CurvesOfBlocksStayOutOfModelSpace) {
  const std::string text =
      "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n"
      "0\nARC\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n50\n0\n51\n90\n0\nENDBLK\n8\n0\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n0\nRAY\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n0\nENDSEC\n0\nEOF\n";
  const std::wstring path = TvrUtf8ToWide(TempFile("blocks.dxf", text));
  ASSERT_EQ(RTNORM, acedCommand(RTSTR, L"_dxfin", RTSTR, path.c_str(), RTNONE));
  std::vector<AcDbObjectId> ids = tvrarx::ModelSpaceIds();
  ASSERT_EQ(1u, ids.size());
  AcDbEntity* ent = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(ent, ids[0], AcDb::kForRead));
  EXPECT_STREQ(L"AcDbRay", ent->isA()->name());
  ent->close();
}

// 3D faces are read without dxflib: their numbers must come out as dxflib
// reads them (a comma for the point, the last of a repeated group, the
// number at the start of a value, the largest double for one too large;
// an empty value, which dxflib leaves unset, is 0), with the record's own
// layer, colour and handle.
TEST_F(DxfCurves, FacesReadTheirNumbersAsDxflibDoes) {
  // In the first face, "1,5" reads as 1.5, the repeated group 20 keeps its last value 2, and
  // "3.25xyz" reads as 3.25. With no 13/23/33 groups, the fourth vertex is the origin. In the
  // second face, 1e999 becomes the largest double, -1e999 its negative, and the empty group 30
  // becomes 0. The third face, whose group 67 is 2, is not found in model space.
  auto e = Read(
      "0\n3DFACE\n5\n2A\n8\nRoof\n62\n3\n"
      "10\n1,5\n20\n9\n20\n2\n30\n3.25xyz\n11\n4\n21\n5\n31\n6\n12\n7\n22\n8\n32\n9\n"
      "0\n3DFACE\n8\nRoof\n420\n16711935\n10\n1e999\n20\n-1e999\n30\n\n11\n1\n21\n0\n31\n0\n12\n1\n22\n1\n32\n0\n"
      "0\n3DFACE\n8\n0\n67\n2\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n1\n22\n1\n32\n0\n"
      "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n1\n");
  ASSERT_EQ(L"AcDbFace AcDbFace AcDbLine ", Classes(e));
  AcDbFace* f = AcDbFace::cast(e[0]);
  AcGePoint3d p[4];
  for (Adesk::UInt16 i = 0; i < 4; ++i) f->getVertexAt(i, p[i]);
  ExpectPoint(AcGePoint3d(1.5, 2, 3.25), p[0], 0);
  ExpectPoint(AcGePoint3d(4, 5, 6), p[1], 0);
  ExpectPoint(AcGePoint3d(7, 8, 9), p[2], 0);
  ExpectPoint(AcGePoint3d(0, 0, 0), p[3], 0);
  ACHAR* layer = f->layer();
  EXPECT_STREQ(L"Roof", layer);
  acutDelString(layer);
  EXPECT_EQ(3, f->colorIndex());
  // Group 5 gives the face its handle 2A.
  EXPECT_EQ(L"2A", tvrarx::HandleOf(f->objectId()));

  AcDbFace* g = AcDbFace::cast(e[1]);
  g->getVertexAt(0, p[0]);
  ExpectPoint(AcGePoint3d(1.7976931348623157e308, -1.7976931348623157e308, 0), p[0], 0);
  EXPECT_EQ(255, g->color().red());
  EXPECT_EQ(0, g->color().green());
  EXPECT_EQ(255, g->color().blue());
}

TEST_F(DxfCurves, EllipsesOfRoundedAxesAreReadAndBadCurvesCounted) {
  // Extrusion and major axis as writers round them (six decimals, six
  // significant digits): perpendicular only to about 1e-7. Read with the
  // major axis turned into the plane, its length kept. Curves the host
  // cannot take (axes 0.01 radian off square, a zero radius) are counted.
  struct Axes {
    // Both vectors are written to the file as given; rounded[i] is kept for comparison after the
    // read.
    AcGeVector3d normal, major;
  } rounded[] = {
      {{0.267261, 0.534522, 0.801784}, {2.371708, 0.0, -0.790569}},
      {{0.371391, -0.557086, 0.742781}, {0.330938, 0.0, -0.165469}},
  };
  std::string records;
  // %.17g writes each double so it reads back to the same value; the 512-byte buffer holds one
  // record.
  auto ellipse = [&](const Axes& a) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "0\nELLIPSE\n8\n0\n10\n1\n20\n2\n30\n3\n11\n%.17g\n21\n%.17g\n31\n%.17g\n"
                  "210\n%.17g\n220\n%.17g\n230\n%.17g\n40\n0.5\n41\n0\n42\n6.283185307179586\n",
                  a.major.x, a.major.y, a.major.z, a.normal.x, a.normal.y, a.normal.z);
    records += text;
  };
  for (const Axes& a : rounded) ellipse(a);
  // A major axis tilted 0.01 radian out of the plane has a dot product with the normal of about
  // sin 0.01, far more than rounding; together with the zero-radius arc it makes up the two curves
  // passed over.
  ellipse({{0, 0, 1}, {std::cos(0.01), 0, std::sin(0.01)}});
  records += "0\nARC\n8\n0\n10\n0\n20\n0\n30\n0\n40\n0\n50\n0\n51\n90\n";
  auto e = Read(records);
  ASSERT_EQ(L"AcDbEllipse AcDbEllipse ", Classes(e));
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const AcDbEllipse* read = AcDbEllipse::cast(e[i]);
    const AcGeVector3d n = rounded[i].normal.normal();
    // The normal must come back as the file's normal scaled to unit length.
    EXPECT_LT((read->normal() - n).length(), 1e-15);
    // The major axis must be perpendicular to the normal and keep its length.
    EXPECT_NEAR(0.0, read->normal().dotProduct(read->majorAxis()), 1e-15);
    EXPECT_NEAR(rounded[i].major.length(), read->majorAxis().length(), 1e-15);
    // The turn into the plane moves the axis by less than 1e-6 of its length, which matches the
    // size of the rounding.
    EXPECT_LT((read->majorAxis() - rounded[i].major).length(), 1e-6 * rounded[i].major.length());
  }
  EXPECT_NE(std::string::npos, tvrui::Printed().find("2 entities read")) << tvrui::Printed();
  EXPECT_NE(std::string::npos, tvrui::Printed().find("2 curves passed over")) << tvrui::Printed();
}
