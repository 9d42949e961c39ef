// TVRAcadGeometry: openNURBS curves to new entities in model space.
#include <cmath>

#include "TVRAcadGeometry.h"
#include "conversion_fixtures.h"
#include "curve_checks.h"
#include "test_names.h"

using namespace fixtures;

namespace {

const double kPi = 3.14159265358979323846;

class Create : public Drawing {};

// Class names of model space, in drawing order.
std::string Classes() {
  std::string out;
  for (const AcDbObjectId& id : ModelSpace(false)) {
    AcDbEntity* e = nullptr;
    if (acdbOpenAcDbEntity(e, id, AcDb::kForRead) != Acad::eOk) continue;
    out += TvrWideToUtf8(e->isA()->name()) + " ";
    e->close();
  }
  return out;
}

// The last entity of model space, opened for read.
AcDbEntity* Last() {
  AcDbEntity* e = nullptr;
  EXPECT_EQ(Acad::eOk, acdbOpenAcDbEntity(e, ModelSpace(false).back(), AcDb::kForRead));
  return e;
}

ON_NurbsCurve Nurbs(int order, const std::vector<ON_3dPoint>& points, const std::vector<double>& knots,
                    const std::vector<double>& weights = {}) {
  ON_NurbsCurve c(3, !weights.empty(), order, static_cast<int>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    const double w = weights.empty() ? 1.0 : weights[i];
    c.SetCV(static_cast<int>(i), ON_4dPoint(points[i].x * w, points[i].y * w, points[i].z * w, w));
  }
  for (size_t i = 0; i < knots.size(); ++i) c.SetKnot(static_cast<int>(i), knots[i]);
  return c;
}

const CString kLayer = _T("Curves");

}  // namespace

struct TurnCase {
  const char* name;
  double a0, a1;
  const char* expected;
};

std::ostream& operator<<(std::ostream& os, const TurnCase& c) { return os << c.name; }

class CreateTurns : public Create, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(CreateTurns, ArcsNearAWholeTurnAndCircles) {
  const TurnCase& c = GetParam();
  ON_Arc arc(ON_Circle(ON_Plane(ON_3dPoint(1, 2, 3), ON_3dVector(0, 0, 1)), 2.0), 1.0);
  arc.m_angle = ON_Interval(c.a0, c.a1);
  ASSERT_EQ(1, TVRAcadGeometry::CreateArc(arc, kLayer, AcCmColor())) << c.a1 - c.a0;
  EXPECT_EQ(c.expected, Classes()) << c.a1 - c.a0;
  AcDbEntity* e = Last();
  if (AcDbArc* made = AcDbArc::cast(e)) {
    AcGePoint3d s, t;
    made->getStartPoint(s);
    made->getEndPoint(t);
    EXPECT_LT(ON_3dPoint(s.x, s.y, s.z).DistanceTo(arc.StartPoint()), 1e-12);
    EXPECT_LT(ON_3dPoint(t.x, t.y, t.z).DistanceTo(arc.EndPoint()), 1e-12);
    EXPECT_NEAR(c.a1 - c.a0, made->endAngle() - made->startAngle(), 1e-12);
  }
  ACHAR* layer = e->layer();
  EXPECT_STREQ(L"Curves", layer);
  acutDelString(layer);
  e->close();
}

INSTANTIATE_TEST_SUITE_P(Create, CreateTurns,
                         ::testing::Values(TurnCase{"whole turn", 0, 2 * kPi, "AcDbCircle "},
                                           TurnCase{"whole turn backwards", 2 * kPi, 0, "AcDbCircle "},  // end minus start is -2pi
                                           TurnCase{"within a whole turn's tolerance", 1, 1 + 2 * kPi + 0.5e-12, "AcDbCircle "},
                                           TurnCase{"just over a whole turn", 1, 1 + 2 * kPi + 4e-12, "AcDbArc "},
                                           TurnCase{"just under a whole turn", 1, 1 + 2 * kPi - 4e-12, "AcDbArc "},
                                           TurnCase{"part of a turn", 0.5, 2, "AcDbArc "}),
                         TVR_ROW_NAMES(name));

struct PolylineCase {
  const char* name;
  std::vector<ON_3dPoint> points;
  int vertices;
  bool closed;
};

std::ostream& operator<<(std::ostream& os, const PolylineCase& c) { return os << c.name; }

std::vector<PolylineCase> PolylineCases() {
  const ON_3dPoint a(0, 0, 0), b(1, 0, 0), c(1, 1, 0), d(0, 1, 1);
  return {{"closed triangle", {a, b, c, a}, 3, true},
          {"open four", {a, b, c, d}, 4, false},
          {"three, last equals first", {a, b, a}, 3, false}};
}

class CreatePolylines : public Create, public ::testing::WithParamInterface<PolylineCase> {};

TEST_P(CreatePolylines, OpenAndClosed) {
  const PolylineCase& k = GetParam();
  ON_Polyline polyline;
  for (const ON_3dPoint& p : k.points) polyline.Append(p);
  ASSERT_EQ(1, TVRAcadGeometry::CreatePolyline(polyline, _T(""), AcCmColor()));
  AcDbEntity* e = Last();
  AcDb3dPolyline* made = AcDb3dPolyline::cast(e);
  ASSERT_TRUE(made);
  EXPECT_EQ(k.closed, made->isClosed());
  int n = 0;
  AcDbObjectIterator* it = made->vertexIterator();
  for (; !it->done(); it->step()) {
    AcDb3dPolylineVertex* v = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(v, it->objectId(), AcDb::kForRead));
    const AcGePoint3d p = v->position();
    EXPECT_EQ(k.points[n], ON_3dPoint(p.x, p.y, p.z));
    v->close();
    ++n;
  }
  delete it;
  EXPECT_EQ(k.vertices, n);
  e->close();
}

INSTANTIATE_TEST_SUITE_P(Create, CreatePolylines, ::testing::ValuesIn(PolylineCases()), TVR_ROW_NAMES(name));

TEST_F(Create, SplineGeometryDuplicatesTheEndKnotsAndKeepsWeights) {
  ON_NurbsCurve cubic = Nurbs(4, {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}}, {0, 0, 0, 1, 1, 1});
  AcDbSpline spline;
  ASSERT_EQ(1, TVRAcadGeometry::SetSplineGeometry(cubic, &spline));
  int degree;
  Adesk::Boolean rational, closed, periodic;
  AcGePoint3dArray points;
  AcGeDoubleArray knots, weights;
  double t1, t2;
  spline.getNurbsData(degree, rational, closed, periodic, points, knots, weights, t1, t2);
  EXPECT_EQ(3, degree);
  EXPECT_FALSE(rational);
  ASSERT_EQ(8, knots.length());
  for (int i = 0; i < 8; ++i) EXPECT_EQ(i < 4 ? 0.0 : 1.0, knots[i]);
  ASSERT_EQ(4, weights.length());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(1.0, weights[i]);

  // Rational: Euclidean control points and the weights; the same curve.
  const std::vector<double> w = {1, 2, 0.5, 3, 1};
  ON_NurbsCurve rat = Nurbs(3, {{0, 0, 0}, {1, 3, 0}, {2, -1, 1}, {4, 2, 2}, {5, 0, 0}}, {0, 0, 0.4, 1.5, 2, 2}, w);
  ASSERT_EQ(1, TVRAcadGeometry::SetSplineGeometry(rat, &spline));
  spline.getNurbsData(degree, rational, closed, periodic, points, knots, weights, t1, t2);
  EXPECT_TRUE(rational);
  EXPECT_TRUE(points[1].isEqualTo(AcGePoint3d(1, 3, 0)));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(w[i], weights[i]);
  Handle(Geom_BSplineCurve) occ = checks::OccSpline(spline);
  for (int i = 0; i <= 20; ++i) {
    const double t = rat.Domain().ParameterAt(i / 20.0);
    EXPECT_LT(checks::Distance(rat.PointAt(t), occ->Value(t)), 1e-12) << t;
  }

  // Refused before the host sees it: a weight of 0, a curve without knots.
  ON_NurbsCurve zero = rat;
  zero.SetWeight(2, 0.0);
  TVRAcadGeometry::SetError(_T(""));
  EXPECT_EQ(0, TVRAcadGeometry::SetSplineGeometry(zero, &spline));
  EXPECT_EQ("Enable to create Spline", Utf8(TVRAcadGeometry::GetError()));
  EXPECT_TRUE(spline.isRational());  // the earlier curve stays
  AcDbSpline fresh;
  EXPECT_EQ(0, TVRAcadGeometry::SetSplineGeometry(ON_NurbsCurve(), &fresh));
  EXPECT_TRUE(fresh.isNull());
  // The host refuses decreasing knots: a spline holding an earlier curve still fails.
  ON_NurbsCurve backwards = cubic;
  backwards.m_knot[2] = -1.0;
  EXPECT_EQ(0, TVRAcadGeometry::SetSplineGeometry(backwards, &spline));
}

ON_NurbsCurve LineCurve() { return Nurbs(2, {{0, 0, 0}, {3, 4, 0}}, {0, 1}); }
ON_NurbsCurve CircleCurve() {
  ON_NurbsCurve circle;
  ON_Circle(ON_Plane(ON_3dPoint(1, 1, 1), ON_3dVector(0, 1, 1)), 2.0).GetNurbForm(circle);
  return circle;
}
ON_NurbsCurve ArcCurve() {
  ON_NurbsCurve arc;
  ON_Arc(ON_Circle(ON_Plane(ON_3dPoint(0, 0, 2), ON_3dVector(1, 0, 0)), 1.5), ON_Interval(0.2, 2.5)).GetNurbForm(arc);
  return arc;
}
ON_NurbsCurve PolylineCurve() { return Nurbs(2, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}, {0, 1, 2, 3}); }
ON_NurbsCurve FreeCurve() { return Nurbs(4, {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}}, {0, 0, 0, 1, 1, 1}); }

AcCmColor Red() {
  AcCmColor red;
  red.setRGB(255, 0, 0);
  return red;
}

struct KindCase {
  const char* name;
  ON_NurbsCurve (*make)();
  const char* entity;
};

std::ostream& operator<<(std::ostream& os, const KindCase& c) { return os << c.name; }

class CreateKinds : public Create, public ::testing::WithParamInterface<KindCase> {};

TEST_P(CreateKinds, CurvesBecomeTheEntityOfTheirKind) {
  const KindCase& k = GetParam();
  const ON_NurbsCurve curve = k.make();
  const AcCmColor red = Red();
  ASSERT_EQ(1, TVRAcadGeometry::CreateCurve(curve, kLayer, red));
  EXPECT_EQ(k.entity, Classes());
  AcDbEntity* e = Last();
  EXPECT_TRUE(e->color() == red);
  // Back to openNURBS, the entity runs where the curve runs.
  ON_3dPoint start, end;
  if (AcDbLine* l = AcDbLine::cast(e)) {
    start = TVRAcadGeometry::ToON3dPoint(l->startPoint());
    end = TVRAcadGeometry::ToON3dPoint(l->endPoint());
  } else if (AcDbCircle* ci = AcDbCircle::cast(e)) {
    EXPECT_LT(TVRAcadGeometry::ToON3dPoint(ci->center()).DistanceTo(ON_3dPoint(1, 1, 1)), 1e-9);
    EXPECT_NEAR(2.0, ci->radius(), 1e-9);
    EXPECT_TRUE(ci->normal().isEqualTo(AcGeVector3d(0, 1, 1).normal()));
    start = end = curve.PointAtStart();
  } else {
    AcGePoint3d s, t;
    AcDbCurve::cast(e)->getStartPoint(s);
    AcDbCurve::cast(e)->getEndPoint(t);
    start = TVRAcadGeometry::ToON3dPoint(s);
    end = TVRAcadGeometry::ToON3dPoint(t);
  }
  EXPECT_LT(start.DistanceTo(curve.PointAtStart()), 1e-9);
  EXPECT_LT(end.DistanceTo(curve.PointAtEnd()), 1e-9);
  e->close();
}

INSTANTIATE_TEST_SUITE_P(Create, CreateKinds,
                         ::testing::Values(KindCase{"line", LineCurve, "AcDbLine "},
                                           KindCase{"circle", CircleCurve, "AcDbCircle "},
                                           KindCase{"arc", ArcCurve, "AcDbArc "},
                                           KindCase{"polyline", PolylineCurve, "AcDb3dPolyline "},
                                           KindCase{"free curve", FreeCurve, "AcDbSpline "}),
                         TVR_ROW_NAMES(name));

// A curve the spline does not take: nothing added, the reason left.
TEST_F(Create, CurveTheSplineDoesNotTakeAddsNothing) {
  ON_NurbsCurve zero = FreeCurve();
  zero.MakeRational();
  zero.SetWeight(1, 0.0);
  EXPECT_EQ(0, TVRAcadGeometry::CreateCurve(zero, kLayer, Red()));
  EXPECT_EQ("Enable to create Spline", Utf8(TVRAcadGeometry::GetError()));
  EXPECT_EQ("", Classes());
}

// A vertex the polyline refuses refuses the polyline: nothing is added.
TEST_F(Create, RefusedVertexRefusesThePolyline) {
  ON_Polyline polyline;
  for (const ON_3dPoint& p : {ON_3dPoint(0, 0, 0), ON_3dPoint(1, 0, 0), ON_3dPoint(1, 1, 0)}) polyline.Append(p);
  AcDb3dPolyline target;
  tvrarx::FailSubentityAppend(2, Acad::eOutOfMemory, AcDb3dPolylineVertex::desc());
  TVRAcadGeometry::SetError(_T(""));
  EXPECT_EQ(0, TVRAcadGeometry::SetPolylineGeometry(polyline, &target));
  EXPECT_EQ("Out Of Memory", Utf8(TVRAcadGeometry::GetError()));
  tvrarx::FailSubentityAppend(3, Acad::eOutOfMemory, AcDb3dPolylineVertex::desc());
  EXPECT_EQ(0, TVRAcadGeometry::CreatePolyline(polyline, kLayer, AcCmColor()));
  tvrarx::ClearSubentityAppendFailure();
  EXPECT_EQ("", Classes());
}

TEST_F(Create, FitSplinesAndArrays) {
  ON_3dPointArray points;
  points.Append(ON_3dPoint(0, 0, 0));
  points.Append(ON_3dPoint(2, 1, 0));
  points.Append(ON_3dPoint(4, 0, 1));
  ASSERT_EQ(1, TVRAcadGeometry::CreateFitSpline(points, kLayer, AcCmColor()));
  EXPECT_EQ("AcDbSpline ", Classes());
  AcDbEntity* e = Last();
  AcDbSpline* spline = AcDbSpline::cast(e);
  EXPECT_EQ(3, spline->degree());
  EXPECT_EQ(3, spline->numFitPoints());
  e->close();

  ON_3dPointArray one;
  one.Append(ON_3dPoint(1, 1, 1));
  EXPECT_EQ(0, TVRAcadGeometry::CreateFitSpline(one, kLayer, AcCmColor()));
  EXPECT_EQ(0, TVRAcadGeometry::CreateFitSpline(ON_3dPointArray(), kLayer, AcCmColor()));
  EXPECT_EQ("AcDbSpline ", Classes());

  // Arrays: empty makes nothing; a failing element does not stop the others.
  tvrarx::ResetDatabase();
  EXPECT_EQ(1, TVRAcadGeometry::CreateLine(ON_SimpleArray<ON_Line>(), kLayer, AcCmColor()));
  EXPECT_EQ(1, TVRAcadGeometry::CreateCurve(ON_ClassArray<ON_NurbsCurve>(), kLayer, AcCmColor()));
  ON_SimpleArray<ON_Circle> circles;
  circles.Append(ON_Circle(ON_3dPoint(0, 0, 0), 1.0));
  ON_Circle bad(ON_3dPoint(5, 0, 0), 1.0);
  bad.radius = 0.0;
  circles.Append(bad);
  circles.Append(ON_Circle(ON_3dPoint(9, 0, 0), 2.0));
  EXPECT_EQ(1, TVRAcadGeometry::CreateCircle(circles, kLayer, AcCmColor()));
  EXPECT_EQ("AcDbCircle AcDbCircle ", Classes());
  ON_SimpleArray<ON_Line> lines;
  lines.Append(ON_Line(ON_3dPoint(0, 0, 0), ON_3dPoint(1, 0, 0)));
  lines.Append(ON_Line(ON_3dPoint(0, 1, 0), ON_3dPoint(1, 1, 0)));
  EXPECT_EQ(1, TVRAcadGeometry::CreateLine(lines, kLayer, AcCmColor()));
  EXPECT_EQ("AcDbCircle AcDbCircle AcDbLine AcDbLine ", Classes());
}

TEST_F(Create, RefusedLayerAddsNothingAndIsNotAFailure) {
  // The creators report only refused geometry; a refused layer leaves the
  // drawing as it was and the entity deleted (the sanitizer tree checks).
  const CString badLayer = _T("a<b");
  EXPECT_EQ(1, TVRAcadGeometry::CreateLine(ON_3dPoint(0, 0, 0), ON_3dPoint(1, 1, 1), badLayer, AcCmColor()));
  EXPECT_EQ(1, TVRAcadGeometry::CreateArc(ON_Arc(ON_Circle(ON_3dPoint(0, 0, 0), 1.0), 1.0), badLayer, AcCmColor()));
  ON_Polyline polyline;
  polyline.Append(ON_3dPoint(0, 0, 0));
  polyline.Append(ON_3dPoint(1, 0, 0));
  EXPECT_EQ(1, TVRAcadGeometry::CreatePolyline(polyline, badLayer, AcCmColor()));
  EXPECT_EQ("", Classes());
}
