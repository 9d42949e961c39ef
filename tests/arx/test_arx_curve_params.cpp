// Arcs, ellipses, splines, polylines, rays and xlines by their parameter:
// lengths against their closed forms, a series, and Open CASCADE measuring
// the same curves; points against Open CASCADE evaluating the same data.
#include <gtest/gtest.h>

#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <gp_Ax2.hxx>

#include <cmath>
#include <vector>

#include "arxHeaders.h"
#include "occ_spline.h"
#include "tvr_arx.h"

namespace {

// Pi written out to more digits than a double holds, so the closed-form lengths below carry no
// error of their own beyond rounding.
const double kPi = 3.14159265358979323846;

using occcheck::Dist;
using occcheck::Gp;
using occcheck::GpDir;
using occcheck::RuleXAxis;

// Object coordinates (with the elevation) to world, by the rule.
AcGePoint3d World(double x, double y, double elevation, const AcGeVector3d& n) {
  // The y axis is n × x, so (ax, ay, n) is a right-handed frame. The elevation is applied along
  // the normal, not along world z, which is where the polyline tests expect a tilted plane to sit.
  const AcGeVector3d ax = RuleXAxis(n), ay = n.crossProduct(ax);
  return AcGePoint3d::kOrigin + ax * x + ay * y + n * elevation;
}

// The perimeter of an ellipse by the Gauss-Kummer series:
// pi (a + b) sum (1/2 choose k)^2 h^k, h = ((a - b) / (a + b))^2.
double EllipsePerimeter(double a, double b) {
  // For a circle (a = b), h is 0 and only the k = 0 term survives, giving 2πa. For the flattest
  // case below (a = 10, b = 0.5), h ≈ 0.82, and 200 terms bring h^k far below double precision.
  const double h = std::pow((a - b) / (a + b), 2);
  double sum = 0.0, binom = 1.0, hk = 1.0;
  for (int k = 0; k < 200; ++k) {
    sum += binom * binom * hk;
    // The binomial (1/2 choose k+1) is found from (1/2 choose k) times (1/2 − k)/(k + 1). This
    // gives 1, 0.5, −0.125, …, whose squares 1, 0.25, 1/64 are the series weights.
    binom *= (0.5 - k) / (k + 1);
    hk *= h;
  }
  return kPi * (a + b) * sum;
}

// The statuses are kept apart from the values so each test can assert on them. The values start as
// NaN, so one that was never read fails any comparison.
struct Params {
  Acad::ErrorStatus startStatus, endStatus;
  double start, end, length;
};

// The length is the distance at the end parameter, so it is only asked for when the end could be
// read. A curve without an end leaves it NaN.
Params Read(const AcDbCurve& curve) {
  Params p{Acad::eOk, Acad::eOk, NAN, NAN, NAN};
  p.startStatus = curve.getStartParam(p.start);
  p.endStatus = curve.getEndParam(p.end);
  if (p.endStatus == Acad::eOk) {
    // An EXPECT inside this helper records its failure against whichever test called it.
    EXPECT_EQ(Acad::eOk, curve.getDistAtParam(p.end, p.length));
  }
  return p;
}


// The returned spline is on the heap and the caller must delete it. A refused setNurbsData is
// reported but the empty spline is still returned. The two false arguments ask for a curve that is
// neither closed nor periodic, and a non-rational curve is given an empty weight list.
AcDbSpline* Spline(int degree, bool rational, const std::vector<AcGePoint3d>& pts, const std::vector<double>& knots,
                   const std::vector<double>& weights) {
  AcGePoint3dArray p;
  AcGeDoubleArray k, w;
  for (const AcGePoint3d& q : pts) p.append(q);
  for (double v : knots) k.append(v);
  for (double v : weights) w.append(v);
  AcDbSpline* s = new AcDbSpline;
  EXPECT_EQ(Acad::eOk, s->setNurbsData(degree, rational, false, false, p, k, w));
  return s;
}

}  // namespace

// ----------------------------------------------------------------- arc

TEST(CurveParamsMore, ArcByAngleLengthIsRadiusTimesSweep) {
  const AcGePoint3d c(1, 2, 3);
  struct Case {
    AcGeVector3d normal;
    double start, end, sweep;
  } cases[] = {{{0, 0, 1}, 0.3, 2.0, 1.7},
               {{0, 0, -1}, 0.3, 2.0, 1.7},
               {{1, 1, 1}, 5.0, 1.0, 2 * kPi - 4.0},  // across angle 0
               {{0, -1, 0}, 1.0, 1.0, 2 * kPi}};      // the whole circle
  for (const Case& k : cases) {
    SCOPED_TRACE(k.start);
    // {1, 1, 1} is not a unit vector, so every normal is normalised before it is used.
    const AcGeVector3d n = k.normal.normal();
    const double r = 2.5;
    AcDbArc arc(c, n, r, k.start, k.end);
    const Params p = Read(arc);
    ASSERT_EQ(Acad::eOk, p.startStatus);
    ASSERT_EQ(Acad::eOk, p.endStatus);
    EXPECT_NEAR(k.start, p.start, 1e-12);
    // The end parameter is start + sweep, not the end angle as given. Start 5 and end 1 read back
    // as 1 + 2π, a sweep of 2π − 4 ≈ 2.28.
    EXPECT_NEAR(k.start + k.sweep, p.end, 1e-12);
    EXPECT_NEAR(r * k.sweep, p.length, 1e-12);

    // The point at an angle is OCC's circle at that angle.
    Handle(Geom_Circle) occ = new Geom_Circle(gp_Ax2(Gp(c), GpDir(n), GpDir(RuleXAxis(n))), r);
    // The distance along the arc grows linearly with the angle. For the first case, f = 0.5 gives
    // angle 1.15 and distance 2.5 × 0.85 = 2.125.
    for (double f : {0.0, 0.25, 0.5, 1.0}) {
      const double a = p.start + f * (p.end - p.start);
      AcGePoint3d q;
      double d = -1;
      ASSERT_EQ(Acad::eOk, arc.getPointAtParam(a, q));
      ASSERT_EQ(Acad::eOk, arc.getDistAtParam(a, d));
      // OCC's circle is built on the same x axis, so its parameter is the same angle. Geom_Circle
      // is periodic, so angles past 2π can be passed to it as they are.
      EXPECT_LT(Dist(q, occ->Value(a)), 1e-12);
      EXPECT_NEAR(r * f * k.sweep, d, 1e-12);
    }
    AcGePoint3d s, e, q;
    arc.getStartPoint(s);
    arc.getEndPoint(e);
    arc.getPointAtParam(p.end, q);
    EXPECT_LT(q.distanceTo(e), 1e-12);
    arc.getPointAtParam(p.start, q);
    EXPECT_LT(q.distanceTo(s), 1e-12);
    double d = 0;
    // Parameters outside [start, end] are refused even when they are only 0.01 past an end.
    EXPECT_EQ(Acad::eInvalidInput, arc.getPointAtParam(p.end + 0.01, q));
    EXPECT_EQ(Acad::eInvalidInput, arc.getDistAtParam(p.start - 0.01, d));
  }
}

// ------------------------------------------------------------- ellipse

TEST(CurveParamsMore, EllipseLengthsAgreeWithTheSeriesAndOpenCascade) {
  const AcGePoint3d c(3, -1, 2);
  const AcGeVector3d n = AcGeVector3d(0, 1, 1).normal();
  struct Case {
    double a, ratio;
  } cases[] = {{4.0, 0.5}, {5.0, 0.6}, {10.0, 0.05}, {2.0, 1.0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.ratio);
    const AcGeVector3d major(k.a, 0, 0);
    AcDbEllipse e(c, n, major, k.ratio);
    const Params p = Read(e);
    ASSERT_EQ(Acad::eOk, p.endStatus);
    EXPECT_DOUBLE_EQ(0.0, p.start);
    EXPECT_DOUBLE_EQ(2 * kPi, p.end);
    // The tolerance is relative to the perimeter, because the cases range in size from a = 2 to a
    // = 10.
    EXPECT_NEAR(EllipsePerimeter(k.a, k.a * k.ratio), p.length, 1e-10 * p.length);

    // A part of it, starting past the start and ending below it.
    Handle(Geom_Ellipse) occ = new Geom_Ellipse(gp_Ax2(Gp(c), GpDir(n), GpDir(major.normal())), k.a, k.a * k.ratio);
    // GCPnts_AbscissaPoint integrates arc length through this adaptor, independently of the host's
    // own measure.
    GeomAdaptor_Curve adaptor(occ);
    ASSERT_EQ(Acad::eOk, e.setStartParam(1.0));
    // An end parameter below the start is read as one more turn, so the part runs from 1.0 to 0.5
    // + 2π ≈ 6.78.
    ASSERT_EQ(Acad::eOk, e.setEndParam(0.5));
    const Params part = Read(e);
    EXPECT_DOUBLE_EQ(1.0, part.start);
    EXPECT_NEAR(0.5 + 2 * kPi, part.end, 1e-12);
    for (double u : {1.0, 1.3, 3.0, 5.5, 0.5 + 2 * kPi}) {
      double d = -1;
      AcGePoint3d q;
      ASSERT_EQ(Acad::eOk, e.getDistAtParam(u, d));
      ASSERT_EQ(Acad::eOk, e.getPointAtParam(u, q));
      // Distances are measured from the new start 1.0. The tolerance uses the full perimeter, not
      // the length of the part.
      EXPECT_NEAR(GCPnts_AbscissaPoint::Length(adaptor, 1.0, u, 1e-12), d, 1e-9 * p.length) << u;
      EXPECT_LT(Dist(q, occ->Value(u)), 1e-12) << u;
    }
    double d = 0;
    // 0.9 lies before the start 1.0, and one turn later (≈ 7.18) it lies past the end (≈ 6.78), so
    // it is outside either way.
    EXPECT_EQ(Acad::eInvalidInput, e.getDistAtParam(0.9, d));
  }
}

// -------------------------------------------------------------- spline

TEST(CurveParamsMore, SplineByKnotsLengthsAgreeWithOpenCascade) {
  // A rational quadratic quarter circle of radius 3: length 3 pi / 2.
  const double w = std::sqrt(0.5);
  // The weight √½ on the middle control point makes this quadratic an exact 90° arc. The knots
  // {0,0,0,1,1,1} give it parameters 0 to 1.
  AcDbSpline* quarter = Spline(2, true, {{3, 0, 0}, {3, 3, 0}, {0, 3, 0}}, {0, 0, 0, 1, 1, 1}, {1, w, 1});
  const Params q = Read(*quarter);
  EXPECT_DOUBLE_EQ(0.0, q.start);
  EXPECT_DOUBLE_EQ(1.0, q.end);
  EXPECT_NEAR(3 * kPi / 2, q.length, 1e-11);
  delete quarter;

  // Each case owns its spline, which is deleted at the end of its loop pass.
  struct Case {
    const char* name;
    AcDbSpline* spline;
  } cases[] = {
      {"cubic, uneven inner knots, not starting at 0",
       Spline(3, false, {{0, 0, 0}, {1, 4, 1}, {3, -2, 0}, {6, 5, 2}, {8, 0, -1}, {10, 3, 0}},
              {2, 2, 2, 2, 2.4, 4.5, 7, 7, 7, 7}, {})},
      {"rational cubic with a double inner knot",
       Spline(3, true, {{0, 0, 0}, {2, 6, 0}, {5, 6, 3}, {7, 0, 1}, {9, -3, 0}, {12, 1, 5}},
              {0, 0, 0, 0, 0.5, 0.5, 1, 1, 1, 1}, {1, 0.5, 2, 1, 3, 1})},
      {"unclamped quadratic",
       Spline(2, false, {{0, 0, 0}, {2, 2, 0}, {4, 0, 0}, {6, 2, 0}, {8, 0, 0}}, {0, 1, 2, 3, 4, 5, 6, 7}, {})},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The parameter range is taken from OCC's FirstParameter and LastParameter rather than from
    // the ends of the knot vector. This matters for the unclamped case and the case starting at 2.
    Handle(Geom_BSplineCurve) occ = occcheck::Spline(*k.spline);
    GeomAdaptor_Curve adaptor(occ);
    const Params p = Read(*k.spline);
    ASSERT_EQ(Acad::eOk, p.startStatus);
    ASSERT_EQ(Acad::eOk, p.endStatus);
    EXPECT_DOUBLE_EQ(occ->FirstParameter(), p.start);
    EXPECT_DOUBLE_EQ(occ->LastParameter(), p.end);
    // Eleven evenly spaced parameters, including both ends, are checked for distance and point.
    for (int i = 0; i <= 10; ++i) {
      const double u = p.start + (p.end - p.start) * i / 10;
      double d = -1;
      AcGePoint3d pt;
      ASSERT_EQ(Acad::eOk, k.spline->getDistAtParam(u, d));
      ASSERT_EQ(Acad::eOk, k.spline->getPointAtParam(u, pt));
      EXPECT_NEAR(GCPnts_AbscissaPoint::Length(adaptor, p.start, u, 1e-12), d, 1e-9 * p.length) << u;
      EXPECT_LT(Dist(pt, occ->Value(u)), 1e-12) << u;
    }
    double d = 0;
    AcGePoint3d pt;
    EXPECT_EQ(Acad::eInvalidInput, k.spline->getDistAtParam(p.end + 0.1, d));
    EXPECT_EQ(Acad::eInvalidInput, k.spline->getPointAtParam(p.start - 0.1, pt));
    delete k.spline;
  }

  // A spline with no data reports eDegenerateGeometry rather than eInvalidInput, both for
  // parameters and for distances.
  AcDbSpline null;
  double d = 0;
  EXPECT_EQ(Acad::eDegenerateGeometry, null.getStartParam(d));
  EXPECT_EQ(Acad::eDegenerateGeometry, null.getDistAtParam(0.0, d));
}

// ---------------------------------------------------------- polylines

TEST(CurveParamsMore, LightweightPolylineByVertexArcsByBulge) {
  // Tilted, at elevation 2: (0,0) to (4,0) a semicircle of radius 2 to
  // the right (bulge 1, counterclockwise), then straight to (4,3), then a
  // clockwise quarter circle (bulge -tan(pi/8)) to (1,3); closed, straight
  // back to (0,0).
  const AcGeVector3d n = AcGeVector3d(1, 2, 3).normal();
  // A bulge is the tangent of a quarter of the included angle, so −tan(π/8) gives a 90° arc. The
  // minus sign makes it clockwise.
  const double quarter = -std::tan(kPi / 8);
  AcDbPolyline pl;
  const AcGePoint2d pts[] = {{0, 0}, {4, 0}, {4, 3}, {1, 3}};
  const double bulges[] = {1.0, 0.0, quarter, 0.0};
  for (unsigned i = 0; i < 4; ++i) ASSERT_EQ(Acad::eOk, pl.addVertexAt(i, pts[i], bulges[i]));
  ASSERT_EQ(Acad::eOk, pl.setNormal(n));
  pl.setElevation(2.0);

  // The quarter circle's chord is 3, its radius 3 / sqrt 2.
  const double lengths[] = {2 * kPi, 3.0, kPi / 2 * 3 / std::sqrt(2.0), std::sqrt(10.0)};
  // Each vertex has an integer parameter. The semicircle's chord of 4 gives radius 2 and length
  // 2π. The quarter arc's radius 3/√2 ≈ 2.12 gives length ≈ 3.33.
  Params p = Read(pl);
  EXPECT_DOUBLE_EQ(0.0, p.start);
  EXPECT_DOUBLE_EQ(3.0, p.end);  // open: the last vertex
  EXPECT_NEAR(lengths[0] + lengths[1] + lengths[2], p.length, 1e-12);
  // Closing adds the segment from (1,3) back to (0,0), of length √10 ≈ 3.16, and moves the end
  // parameter from 3 to 4.
  pl.setClosed(true);
  p = Read(pl);
  EXPECT_DOUBLE_EQ(4.0, p.end);  // closed: the vertex count
  EXPECT_NEAR(lengths[0] + lengths[1] + lengths[2] + lengths[3], p.length, 1e-12);

  // Within a bulge segment the parameter runs linearly with the arc's angle. For example, 0.25 is
  // 45° round the centre (2,0) from (0,0), which is (2 − √2, −√2) at distance π/2.
  struct Probe {
    double param;
    AcGePoint2d at;  // object coordinates
    double dist;
  } probes[] = {
      {0.0, {0, 0}, 0.0},
      {0.5, {2, -2}, kPi},  // the semicircle's middle, right of the chord
      {0.25, {2 - std::sqrt(2.0), -std::sqrt(2.0)}, kPi / 2},
      {1.0, {4, 0}, lengths[0]},
      {1.5, {4, 1.5}, lengths[0] + 1.5},
      // The clockwise arc about (2.5, 4.5): its middle lies left of the
      // chord, the centre right of it.
      {2.5, {2.5, 4.5 - 1.5 * std::sqrt(2.0)}, lengths[0] + 3 + lengths[2] / 2},
      {3.5, {0.5, 1.5}, lengths[0] + 3 + lengths[2] + lengths[3] / 2},
      {4.0, {0, 0}, p.length},
  };
  for (const Probe& k : probes) {
    SCOPED_TRACE(k.param);
    AcGePoint3d q;
    double d = -1;
    ASSERT_EQ(Acad::eOk, pl.getPointAtParam(k.param, q));
    ASSERT_EQ(Acad::eOk, pl.getDistAtParam(k.param, d));
    // Expected points are given in object coordinates and moved by World, so both the frame rule
    // and the elevation are checked.
    EXPECT_LT(q.distanceTo(World(k.at.x, k.at.y, 2.0, n)), 1e-12);
    EXPECT_NEAR(k.dist, d, 1e-12);
  }
  AcGePoint3d q;
  // 4.0 is the closed end, so 4.01 is past it.
  EXPECT_EQ(Acad::eInvalidInput, pl.getPointAtParam(4.01, q));

  // With no vertex there is nothing to measure, and every query reports eDegenerateGeometry.
  AcDbPolyline empty, single;
  double d = 0;
  EXPECT_EQ(Acad::eDegenerateGeometry, empty.getEndParam(d));
  EXPECT_EQ(Acad::eDegenerateGeometry, empty.getPointAtParam(0.0, q));
  // A single vertex gives end parameter 0 and length 0. With the default plane and elevation 0,
  // its point comes back at (1, 2, 0).
  single.addVertexAt(0, AcGePoint2d(1, 2));
  p = Read(single);
  EXPECT_EQ(0.0, p.end);
  EXPECT_EQ(0.0, p.length);
  ASSERT_EQ(Acad::eOk, single.getPointAtParam(0.0, q));
  EXPECT_LT(q.distanceTo(AcGePoint3d(1, 2, 0)), 1e-12);
}

TEST(CurveParamsMore, TwoDPolylineInItsPlaneFrameVerticesSkipped) {
  // A stadium: two straight sides of 6 and two semicircles of radius 1,
  // in the plane of a tilted normal at elevation -3, with the frame of a
  // spline-fit polyline between the fit vertices.
  const AcGeVector3d n = AcGeVector3d(0, -1, 0.5).normal();
  // The polyline's own elevation of −3 places the vertices. The z of 7.0 given to each vertex
  // plays no part in where they land.
  AcDb2dPolyline pl;
  ASSERT_EQ(Acad::eOk, pl.setNormal(n));
  ASSERT_EQ(Acad::eOk, pl.setElevation(-3.0));
  struct V {
    double x, y, bulge;
    AcDb::Vertex2dType type;
  } vs[] = {{0, 0, 0, AcDb::k2dVertex}, {50, 50, 0, AcDb::k2dSplineCtlVertex}, {6, 0, 1, AcDb::k2dVertex},
            {6, 2, 0, AcDb::k2dVertex}, {-40, 9, 0, AcDb::k2dSplineCtlVertex}, {0, 2, 1, AcDb::k2dVertex}};
  for (const V& v : vs) {
    AcDb2dVertex* vertex = new AcDb2dVertex(AcGePoint3d(v.x, v.y, 7.0), v.bulge);  // z is not used
    vertex->tvrSetVertexType(v.type);
    ASSERT_EQ(Acad::eOk, pl.appendVertex(vertex));
  }
  ASSERT_EQ(Acad::eOk, pl.makeClosed());
  const Params p = Read(pl);
  // Only the four ordinary vertices carry parameters. The path runs (0,0) → (6,0) → semicircle →
  // (6,2) → (0,2) → semicircle → back, so the length is 6 + π + 6 + π.
  EXPECT_DOUBLE_EQ(4.0, p.end);
  EXPECT_NEAR(12 + 2 * kPi, p.length, 1e-12);

  struct Probe {
    double param, x, y, dist;
  } probes[] = {{0.5, 3, 0, 3}, {1.5, 7, 1, 6 + kPi / 2}, {2.25, 4.5, 2, 6 + kPi + 1.5}, {3.5, -1, 1, 12 + 1.5 * kPi}};
  for (const Probe& k : probes) {
    SCOPED_TRACE(k.param);
    AcGePoint3d q;
    double d = -1;
    ASSERT_EQ(Acad::eOk, pl.getPointAtParam(k.param, q));
    ASSERT_EQ(Acad::eOk, pl.getDistAtParam(k.param, d));
    EXPECT_LT(q.distanceTo(World(k.x, k.y, -3.0, n)), 1e-12);
    EXPECT_NEAR(k.dist, d, 1e-12);
  }
}

TEST(CurveParamsMore, ThreeDPolylineStraightSegmentsFrameVerticesSkipped) {
  AcDb3dPolyline pl;
  struct V {
    AcGePoint3d at;
    AcDb::Vertex3dType type;
  } vs[] = {{{0, 0, 0}, AcDb::k3dSimpleVertex},
            {{3, 4, 0}, AcDb::k3dSimpleVertex},
            {{9, 9, 9}, AcDb::k3dControlVertex},
            {{3, 4, 12}, AcDb::k3dFitVertex}};
  // The control vertex at (9,9,9) is skipped, but the fit vertex counts. The open path is (0,0,0)
  // → (3,4,0) → (3,4,12), of lengths 5 and 12.
  for (const V& v : vs) {
    AcDb3dPolylineVertex* vertex = new AcDb3dPolylineVertex(v.at);
    vertex->tvrSetVertexType(v.type);
    ASSERT_EQ(Acad::eOk, pl.appendVertex(vertex));
  }
  Params p = Read(pl);
  EXPECT_DOUBLE_EQ(2.0, p.end);
  EXPECT_NEAR(17.0, p.length, 1e-12);
  ASSERT_EQ(Acad::eOk, pl.makeClosed());
  // Closing adds the segment from (3,4,12) back to the origin, of length √(9 + 16 + 144) = 13,
  // giving 30 in all.
  p = Read(pl);
  EXPECT_DOUBLE_EQ(3.0, p.end);
  EXPECT_NEAR(30.0, p.length, 1e-12);
  AcGePoint3d q;
  double d = -1;
  // Parameter 1.25 is a quarter of the way up the second segment, which is z = 3. Parameter 2.5 is
  // 17 + 13/2 = 23.5 along the path.
  ASSERT_EQ(Acad::eOk, pl.getPointAtParam(1.25, q));
  EXPECT_LT(q.distanceTo(AcGePoint3d(3, 4, 3)), 1e-12);
  ASSERT_EQ(Acad::eOk, pl.getDistAtParam(2.5, d));
  EXPECT_NEAR(23.5, d, 1e-12);
  EXPECT_EQ(Acad::eInvalidInput, pl.getDistAtParam(3.5, d));
  AcDb3dPolyline empty;
  EXPECT_EQ(Acad::eDegenerateGeometry, empty.getStartParam(d));
}

// ------------------------------------------------------ ray and xline

TEST(CurveParamsMore, RaysAndXlinesHaveNoEnd) {
  AcDbRay ray;
  ray.setBasePoint(AcGePoint3d(1, 1, 1));
  // The direction (0,3,4) has length 5, yet parameter 5 lands at (1,1,1) + (0,3,4). So the
  // parameter is distance along the normalised direction, and getDistAtParam returns the parameter
  // itself.
  ray.setUnitDir(AcGeVector3d(0, 3, 4));
  AcDbXline xline;
  xline.setBasePoint(AcGePoint3d(1, 1, 1));
  xline.setUnitDir(AcGeVector3d(0, 3, 4));
  double v = -1;
  AcGePoint3d q;
  ASSERT_EQ(Acad::eOk, ray.getStartParam(v));
  EXPECT_EQ(0.0, v);
  // A ray starts at parameter 0 and has no end parameter. Negative parameters are refused.
  EXPECT_EQ(Acad::eNotApplicable, ray.getEndParam(v));
  ASSERT_EQ(Acad::eOk, ray.getPointAtParam(5.0, q));
  EXPECT_LT(q.distanceTo(AcGePoint3d(1, 4, 5)), 1e-12);
  ASSERT_EQ(Acad::eOk, ray.getDistAtParam(5.0, v));
  EXPECT_EQ(5.0, v);
  EXPECT_EQ(Acad::eInvalidInput, ray.getPointAtParam(-1.0, q));

  // An xline has neither end, but any parameter is accepted. −5 goes back along the direction to
  // (1, −2, −3).
  EXPECT_EQ(Acad::eNotApplicable, xline.getStartParam(v));
  EXPECT_EQ(Acad::eNotApplicable, xline.getEndParam(v));
  ASSERT_EQ(Acad::eOk, xline.getPointAtParam(-5.0, q));
  EXPECT_LT(q.distanceTo(AcGePoint3d(1, -2, -3)), 1e-12);
}
