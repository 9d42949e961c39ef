// The host's curve entities: arcs, ellipses, lightweight polylines and
// splines, checked against Open CASCADE evaluating the same data.
#include <gtest/gtest.h>

#include <GC_MakeArcOfCircle.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "arxHeaders.h"
#include "occ_spline.h"
#include "tvr_arx.h"

namespace {

const double kPi = 3.14159265358979323846;

using occcheck::Dist;
using occcheck::Gp;
using occcheck::GpDir;
using occcheck::RuleXAxis;

// An OCC B-spline from the host's data (knots with their multiplicities).
Handle(Geom_BSplineCurve) OccSpline(const AcDbSpline& spline) { return occcheck::Spline(spline); }

}  // namespace

TEST(Curves, AngleToRunsCounterclockwiseAboutTheReference) {
  const AcGeVector3d x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  struct Case {
    AcGeVector3d from, to, reference;
    double angle;
  } cases[] = {
      {x, y, z, kPi / 2},      {x, y, -z, 3 * kPi / 2}, {x, -y, z, 3 * kPi / 2},
      {x, x, z, 0.0},          {x, -x, z, kPi},         {y, x, z, 3 * kPi / 2},
      {x, AcGeVector3d(1, 1, 5), z, kPi / 4},  // only the part in the plane counts for the side
      // A hair from 0 and from pi, where the cosine carries no such hair.
      {x, AcGeVector3d(std::cos(1e-8), std::sin(1e-8), 0), z, 1e-8},
      {x, AcGeVector3d(std::cos(1e-8), std::sin(1e-8), 0), -z, 2 * kPi - 1e-8},
      {x, AcGeVector3d(std::cos(kPi - 1e-8), std::sin(kPi - 1e-8), 0), z, kPi - 1e-8},
      {x, AcGeVector3d(std::cos(kPi + 1e-8), std::sin(kPi + 1e-8), 0), z, kPi + 1e-8},
  };
  // When the target has a z part, the expected value is the plain 3D angle rather than the table's
  // entry. The reference only decides the side, so for (1,1,5) the result is acos(1/√27), not π/4.
  for (const Case& c : cases) {
    double expected = c.angle;
    if (c.to.z != 0.0) expected = c.from.angleTo(c.to);
    // 1e-12 holds even at 1e-8 from 0 and from π. There cos(1e-8) rounds to exactly 1, so an angle
    // taken from the cosine alone would lose it.
    EXPECT_NEAR(expected, c.from.angleTo(c.to, c.reference), 1e-12) << c.to.x << "," << c.to.y << "," << c.to.z;
  }
}

TEST(Curves, ArcEndsFollowTheArbitraryAxisRule) {
  const double r = 2.5;
  const AcGePoint3d c(1, 2, 3);
  // Normals nearly along z, tilted and horizontal are all tried. The start and end points must
  // match OCC built on RuleXAxis, so the arc's angle-0 direction follows the same rule.
  const AcGeVector3d normals[] = {{0, 0, 1}, {0, 0, -1}, {0.01, 0.01, 1}, {0.02, 0, 1}, {1, 1, 1}, {0, -1, 0}};
  for (const AcGeVector3d& raw : normals) {
    const AcGeVector3d n = raw.normal();
    AcDbArc arc(c, n, r, 0.3, 2.0);
    const AcGeVector3d ax = RuleXAxis(n);
    // With sense true, OCC trims the circle counterclockwise from angle 0.3 to 2.0, the same sweep
    // the arc was given.
    Handle(Geom_TrimmedCurve) occ = GC_MakeArcOfCircle(gp_Circ(gp_Ax2(Gp(c), GpDir(n), GpDir(ax)), r), 0.3, 2.0, true);
    AcGePoint3d s, e;
    ASSERT_EQ(Acad::eOk, arc.getStartPoint(s));
    ASSERT_EQ(Acad::eOk, arc.getEndPoint(e));
    EXPECT_LT(Dist(s, occ->StartPoint()), 1e-12) << n.x << "," << n.y << "," << n.z;
    EXPECT_LT(Dist(e, occ->EndPoint()), 1e-12) << n.x << "," << n.y << "," << n.z;
  }
  // An end angle beyond the start angle by whole turns sweeps a whole turn at most.
  AcDbArc wrap(c, AcGeVector3d::kZAxis, r, 5.0, 1.0);
  // Start 5 and end 1 sweep 2π − 4. Equal angles sweep a full turn rather than nothing.
  EXPECT_NEAR(2 * kPi - 4.0, wrap.totalAngle(), 1e-12);
  EXPECT_NEAR(2 * kPi, AcDbArc(c, AcGeVector3d::kZAxis, r, 1.0, 1.0).totalAngle(), 1e-12);
  // A zero radius is refused and the old radius is kept.
  EXPECT_EQ(Acad::eInvalidInput, wrap.setRadius(0.0));
  EXPECT_EQ(r, wrap.radius());
}

TEST(Curves, EllipseParametersAnglesAndEndsAgreeWithOpenCascade) {
  const AcGePoint3d c(3, -1, 2);
  const AcGeVector3d n = AcGeVector3d(0, 1, 1).normal();
  const AcGeVector3d major = AcGeVector3d(4, 0, 0);
  const double ratio = 0.5;
  AcDbEllipse e(c, n, major, ratio);
  ASSERT_TRUE(e.isClosed());
  // With ratio 0.5, tan(angle) = 0.5 tan(param). So the angle π/4 needs tan(param) = 2, which is
  // param = atan 2 ≈ 1.107.
  EXPECT_NEAR(std::atan(2.0), e.paramAtAngle(kPi / 4), 1e-12);
  // The round trip holds for angles of 2π and 7.0 too, so whole turns are kept rather than
  // wrapped.
  for (double a : {0.0, 0.3, kPi / 2, 2.0, kPi, 4.0, 3 * kPi / 2, 6.0, 2 * kPi, 7.0})
    EXPECT_NEAR(a, e.angleAtParam(e.paramAtAngle(a)), 1e-12) << a;

  // The point at a parameter is OCC's, and it lies at the matching angle.
  gp_Elips occ(gp_Ax2(Gp(c), GpDir(n), GpDir(major.normal())), 4.0, 2.0);
  Handle(Geom_Ellipse) curve = new Geom_Ellipse(occ);
  ASSERT_EQ(Acad::eOk, e.setStartParam(1.0));
  ASSERT_EQ(Acad::eOk, e.setEndParam(0.5));  // below the start: round once more
  EXPECT_FALSE(e.isClosed());
  AcGePoint3d s, t;
  e.getStartPoint(s);
  e.getEndPoint(t);
  EXPECT_LT(Dist(s, curve->Value(1.0)), 1e-12);
  EXPECT_LT(Dist(t, curve->Value(0.5)), 1e-12);
  // startAngle is the angle from the major axis to the start point, measured about the normal.
  EXPECT_NEAR(e.startAngle(), major.angleTo(s - c, n), 1e-12);

  struct Closure {
    double start, end;
    bool closed;
  } closures[] = {{0, 2 * kPi, true}, {0, 2 * kPi - 1e-12, true}, {1, 1, true},
                  {0, 2 * kPi - 1e-6, false}, {-kPi, kPi, true}, {0, kPi, false}};
  for (const Closure& k : closures) {
    e.setStartParam(k.start);
    e.setEndParam(k.end);
    EXPECT_EQ(k.closed, e.isClosed()) << k.start << " " << k.end;
  }
  // The major axis must be perpendicular to the normal, and (0,0,1) is not perpendicular to
  // (0,1,1). A ratio above 1 is refused as well.
  EXPECT_EQ(Acad::eInvalidInput, e.set(c, n, AcGeVector3d(0, 0, 1), ratio));  // not in the plane
  EXPECT_EQ(Acad::eInvalidInput, e.set(c, n, major, 1.5));
}

TEST(Curves, PolylineBulgesMakeArcsThroughTheirSagittaPoint) {
  // Normal (0, 0, -1) and elevation 5: object x is world -x, object y world y.
  AcDbPolyline pl;
  const double bulges[] = {0.5, -0.4, 0.0, -2.0};
  const AcGePoint2d pts[] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
  for (unsigned i = 0; i < 4; ++i) ASSERT_EQ(Acad::eOk, pl.addVertexAt(i, pts[i], bulges[i]));
  ASSERT_EQ(Acad::eOk, pl.setNormal(AcGeVector3d(0, 0, -1)));
  pl.setElevation(5);
  AcGePoint3d w;
  ASSERT_EQ(Acad::eOk, pl.getPointAt(1, w));
  // Object (4,0) at elevation 5 along (0,0,−1) lands at world (−4, 0, −5).
  EXPECT_TRUE(w.isEqualTo(AcGePoint3d(-4, 0, -5)));

  // On an open polyline the last vertex starts no segment, so its type is kPoint.
  EXPECT_EQ(AcDbPolyline::kPoint, pl.segType(3));  // open: the last vertex starts nothing
  pl.setClosed(true);
  const AcDbPolyline::SegType types[] = {AcDbPolyline::kArc, AcDbPolyline::kArc, AcDbPolyline::kLine,
                                         AcDbPolyline::kArc};
  for (unsigned i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(types[i], pl.segType(i));
    AcGePoint3d a, b;
    pl.getPointAt(i, a);
    pl.getPointAt((i + 1) % 4, b);
    if (types[i] == AcDbPolyline::kLine) {
      AcGeLineSeg3d seg;
      ASSERT_EQ(Acad::eOk, pl.getLineSegAt(i, seg));
      EXPECT_TRUE(seg.startPoint().isEqualTo(a) && seg.endPoint().isEqualTo(b));
      AcGeCircArc3d arc;
      // A straight segment refuses a request for its arc with eNotApplicable.
      EXPECT_EQ(Acad::eNotApplicable, pl.getArcSegAt(i, arc));
      continue;
    }
    // The sagitta point: off the chord's middle by bulge * chord / 2, to the
    // right of the chord for a counterclockwise (positive) bulge, measured
    // in the plane seen from the normal's side.
    const AcGeVector3d n(0, 0, -1);
    const AcGeVector3d chord = b - a;
    // For segment 0, the chord (−4,0,0) × (0,0,−1) = (0,−4,0), so right is (0,−1,0). The offset is
    // 0.5 × 4 / 2 = 1, which puts the sagitta point at (−2,−1,−5).
    const AcGeVector3d right = chord.crossProduct(n).normal();
    const AcGePoint3d mid = a + chord * 0.5 + right * (bulges[i] * chord.length() / 2);
    // The circle through the two ends and the sagitta point is the arc's circle, whatever the
    // bulge's size or sign.
    Handle(Geom_TrimmedCurve) occ = GC_MakeArcOfCircle(Gp(a), Gp(mid), Gp(b));
    Handle(Geom_Circle) circle = Handle(Geom_Circle)::DownCast(occ->BasisCurve());
    AcGeCircArc3d arc;
    ASSERT_EQ(Acad::eOk, pl.getArcSegAt(i, arc));
    EXPECT_LT(Dist(arc.center(), circle->Location()), 1e-12);
    EXPECT_NEAR(circle->Radius(), arc.radius(), 1e-12);
    EXPECT_TRUE(arc.startPoint().isEqualTo(a));
    EXPECT_TRUE(arc.endPoint().isEqualTo(b));
    EXPECT_LT(Dist(arc.evalPoint((arc.startAng() + arc.endAng()) / 2), Gp(mid)), 1e-12);
    // Clockwise bulges come back about the reversed normal.
    EXPECT_TRUE(arc.normal().isEqualTo(bulges[i] > 0 ? n : -n));
  }

  // segType moves from kEmpty with no vertex, to kPoint with one, to kCoincident when a closed
  // pair repeats a point. Index 5 is beyond the two vertices, so the insert is refused.
  AcDbPolyline single;
  EXPECT_EQ(AcDbPolyline::kEmpty, single.segType(0));
  single.addVertexAt(0, AcGePoint2d(1, 1));
  EXPECT_EQ(AcDbPolyline::kPoint, single.segType(0));
  single.addVertexAt(1, AcGePoint2d(1, 1));
  single.setClosed(true);
  EXPECT_EQ(AcDbPolyline::kCoincident, single.segType(0));
  EXPECT_EQ(Acad::eInvalidIndex, single.addVertexAt(5, AcGePoint2d(0, 0)));
}

TEST(Curves, SplineRefusesInconsistentDataAndStaysAsItWas) {
  AcGePoint3dArray four;
  for (int i = 0; i < 4; ++i) four.append(AcGePoint3d(i, i * i, 0));
  AcGeDoubleArray clamped, ones;
  // Four points at degree 3 need 4 + 3 + 1 = 8 knots.
  for (double k : {0, 0, 0, 0, 1, 1, 1, 1}) clamped.append(k);
  for (int i = 0; i < 4; ++i) ones.append(1.0);
  AcDbSpline spline;
  EXPECT_TRUE(spline.isNull());
  ASSERT_EQ(Acad::eOk, spline.setNurbsData(3, false, false, false, four, clamped, ones));
  ASSERT_FALSE(spline.isNull());

  AcGePoint3dArray three = four;
  three.removeLast();
  AcGeDoubleArray decreasing = clamped, short_ = clamped, zeroWeight = ones, fewWeights = ones, nan = clamped;
  // Knots 3 and 4 become 0.7 and 0.5, so the sequence drops from 0.7 to 0.5.
  decreasing[4] = 0.5;
  decreasing[3] = 0.7;
  short_.removeLast();
  zeroWeight[2] = 0.0;
  fewWeights.removeLast();
  nan[5] = std::nan("");
  AcGeDoubleArray tooMany;  // a knot more than degree + 1 times
  // Nine knots fit five points, so only the count of zeros, five against an allowed four, makes
  // this case wrong.
  for (double k : {0, 0, 0, 0, 0, 1, 1, 1, 1}) tooMany.append(k);
  AcGePoint3dArray five = four;
  five.append(AcGePoint3d(9, 9, 9));
  struct Case {
    const char* name;
    int degree;
    bool rational;
    const AcGePoint3dArray& points;
    const AcGeDoubleArray& knots;
    const AcGeDoubleArray& weights;
  } cases[] = {
      {"fewer points than the order", 3, false, three, clamped, ones},
      {"knot count that does not fit", 3, false, four, short_, ones},
      {"decreasing knots", 3, false, four, decreasing, ones},
      {"zero weight", 3, true, four, clamped, zeroWeight},
      {"a weight missing", 3, true, four, clamped, fewWeights},
      {"degree 0", 0, false, four, clamped, ones},
      {"not a number", 3, false, four, nan, ones},
      {"knot repeated too often", 3, false, five, tooMany, ones},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Acad::eInvalidInput, spline.setNurbsData(c.degree, c.rational, false, false, c.points, c.knots,
                                                       c.weights))
        << c.name;
    int degree = 0;
    // rational starts true and degree starts 0, so a getNurbsData that left them unset would fail
    // the checks below.
    Adesk::Boolean rational = true, closed, periodic;
    AcGePoint3dArray p;
    AcGeDoubleArray k, w;
    double t1, t2;
    spline.getNurbsData(degree, rational, closed, periodic, p, k, w, t1, t2);
    EXPECT_EQ(3, degree) << c.name;
    EXPECT_FALSE(rational) << c.name;
    EXPECT_TRUE(p == four && k == clamped) << c.name;
  }
  // The ends are the curve's, evaluated (here its clamped end points).
  AcGePoint3d s, e;
  // A clamped curve passes through its first and last control points, which is why those are the
  // expected ends.
  spline.getStartPoint(s);
  spline.getEndPoint(e);
  EXPECT_TRUE(s.isEqualTo(four[0]) && e.isEqualTo(four[3]));
}

TEST(Curves, FitPointSplineIsTheCubicThroughThePoints) {
  AcGePoint3dArray fit;
  for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 2, 0), AcGePoint3d(1, 2, 0),
                               AcGePoint3d(3, 3, 1), AcGePoint3d(6, 0, 2), AcGePoint3d(7, -2, 2)})
    fit.append(p);
  AcDbSpline spline(fit);
  ASSERT_FALSE(spline.isNull());
  EXPECT_EQ(3, spline.degree());
  // Six points are given, but the repeated (1,2,0) is dropped. Five fit points give 5 + 2 = 7
  // control points.
  EXPECT_EQ(5, spline.numFitPoints());  // the repeated point counts once
  EXPECT_EQ(7, spline.numControlPoints());
  Handle(Geom_BSplineCurve) occ = OccSpline(spline);
  for (int i = 0; i < fit.length(); ++i) {
    // A projection distance under 1e-9 means the curve passes through each fit point, including
    // the dropped duplicate.
    GeomAPI_ProjectPointOnCurve projection(Gp(fit[i]), occ);
    ASSERT_GT(projection.NbPoints(), 0);
    EXPECT_LT(projection.LowerDistance(), 1e-9) << i;
  }
  // Natural ends: no second derivative at either end.
  gp_Pnt p;
  gp_Vec d1, d2;
  occ->D2(occ->FirstParameter(), p, d1, d2);
  EXPECT_LT(d2.Magnitude(), 1e-9);
  occ->D2(occ->LastParameter(), p, d1, d2);
  EXPECT_LT(d2.Magnitude(), 1e-9);

  // Two points give the straight cubic between them; fewer nothing.
  AcGePoint3dArray two;
  two.append(AcGePoint3d(0, 0, 0));
  two.append(AcGePoint3d(2, 4, 6));
  AcDbSpline line(two);
  ASSERT_FALSE(line.isNull());
  Handle(Geom_BSplineCurve) occLine = OccSpline(line);
  for (double t : {0.25, 0.5, 0.75}) {
    gp_Pnt q = occLine->Value(t);
    // The line runs through the origin toward (1,2,3), so any point on it has a zero cross product
    // with that direction.
    EXPECT_NEAR(0.0, gp_Vec(q.X(), q.Y(), q.Z()).Crossed(gp_Vec(1, 2, 3)).Magnitude(), 1e-12);
  }
  AcGePoint3dArray one;
  one.append(AcGePoint3d(1, 1, 1));
  one.append(AcGePoint3d(1, 1, 1));
  // Two equal points collapse to one, which gives a null spline just as an empty list does.
  EXPECT_TRUE(AcDbSpline(one).isNull());
  EXPECT_TRUE(AcDbSpline(AcGePoint3dArray()).isNull());
}

TEST(Curves, LongRunsOfFitPointsSolveInLinearTime) {
  // A drawing may hold thousands of fit points; a dense solve would take
  // minutes and gigabytes here.
  AcGePoint3dArray fit;
  const int count = 20000;
  // Consecutive points on this helix are equally far apart, so their parameters are evenly spaced.
  for (int i = 0; i < count; ++i) fit.append(AcGePoint3d(std::cos(i * 0.01), std::sin(i * 0.01), i * 0.001));
  const auto start = std::chrono::steady_clock::now();
  AcDbSpline spline(fit);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_FALSE(spline.isNull());
  // As with six points, n fit points give n + 2 control points.
  EXPECT_EQ(count + 2, spline.numControlPoints());
  EXPECT_LT(seconds, 10.0);
  Handle(Geom_BSplineCurve) occ = OccSpline(spline);
  for (int i : {0, 1, 4321, count / 2, count - 2, count - 1}) {
    // Equal steps: the point's parameter is near i / (count - 1).
    const double u = static_cast<double>(i) / (count - 1);
    // The search is limited to ±1e-3 around the expected parameter and clamped to [0,1]. For
    // example, i = 4321 gives u ≈ 0.21606 and a window of about [0.21506, 0.21706].
    GeomAPI_ProjectPointOnCurve projection(Gp(fit[i]), occ, std::max(0.0, u - 1e-3), std::min(1.0, u + 1e-3));
    ASSERT_GT(projection.NbPoints(), 0);
    EXPECT_LT(projection.LowerDistance(), 1e-9) << i;
  }
}
