// TVRAcadGeometry: host curves, points and 2D solids to openNURBS, checked
// by evaluation: Open CASCADE on the host's data, openNURBS itself (when
// installed) on the results.
#include <GC_MakeArcOfCircle.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>

#include <cmath>
#include <functional>

#include "TVRAcadGeometry.h"
#include "conversion_fixtures.h"
#include "curve_checks.h"
#include "test_names.h"

using namespace fixtures;

namespace {

const double kPi = 3.14159265358979323846;

class Curves : public Drawing {};

ON_3dPoint On(const AcGePoint3d& p) { return ON_3dPoint(p.x, p.y, p.z); }
using occcheck::Gp;
using occcheck::GpDir;
using occcheck::RuleXAxis;

// Closest distance from the point to the OCC curve.
double Off(const ON_3dPoint& p, const Handle(Geom_Curve) & curve) {
  GeomAPI_ProjectPointOnCurve projection(gp_Pnt(p.x, p.y, p.z), curve);
  return projection.NbPoints() > 0 ? projection.LowerDistance() : 1e300;
}

std::vector<double> Samples(const ON_Interval& d, int n) {
  std::vector<double> t;
  for (int i = 0; i <= n; ++i) t.push_back(d.ParameterAt(static_cast<double>(i) / n));
  return t;
}

// openNURBS itself evaluates the curve as the stand-in does.
void ExpectOracleAgrees(const ON_NurbsCurve& curve, double tol) {
  if (checks::OracleDir().empty()) return;
  const std::vector<double> t = Samples(curve.Domain(), 16);
  const auto points = checks::OraclePoints({{&curve, t}});
  ASSERT_EQ(1u, points.size());
  ASSERT_EQ(t.size(), points[0].size()) << "openNURBS finds the curve invalid";
  for (size_t i = 0; i < t.size(); ++i) EXPECT_LT(points[0][i].DistanceTo(curve.PointAt(t[i])), tol) << t[i];
}

}  // namespace

TEST_F(Curves, PointsLinesRaysAndConstructionLines) {
  const AcGePoint3d base(1, 2, 3);
  AcDbRay ray;
  ray.setBasePoint(base);
  ray.setUnitDir(AcGeVector3d(0, 0, 1));
  AcDbXline xline;
  xline.setBasePoint(base);
  xline.setUnitDir(AcGeVector3d(0, 0, 1));
  ON_LineCurve a, b, c;
  ASSERT_EQ(1, TVRAcadGeometry::RayToON(&ray, a));
  ASSERT_EQ(1, TVRAcadGeometry::XlineToON(&xline, b));
  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 4, 0));
  ASSERT_EQ(1, TVRAcadGeometry::LineToON(&line, c));
  struct Case {
    const ON_LineCurve& curve;
    ON_3dPoint from, to;
    double length;
  } cases[] = {{a, ON_3dPoint(1, 2, 3), ON_3dPoint(1, 2, 4), 1},
               {b, ON_3dPoint(1, 2, 4), ON_3dPoint(1, 2, 2), 2},
               {c, ON_3dPoint(0, 0, 0), ON_3dPoint(3, 4, 0), 5}};
  for (const Case& k : cases) {
    EXPECT_EQ(k.from, k.curve.m_line.from);
    EXPECT_EQ(k.to, k.curve.m_line.to);
    EXPECT_DOUBLE_EQ(k.length, k.curve.Domain().Length());
  }
  AcDbPoint point(AcGePoint3d(7, 8, 9));
  ON_Point p;
  ASSERT_EQ(1, TVRAcadGeometry::PointToON(&point, p));
  EXPECT_EQ(ON_3dPoint(7, 8, 9), p.point);
  EXPECT_EQ(0, TVRAcadGeometry::ToON3dPointArray(AcGePoint3dArray()).Count());
}

TEST_F(Curves, ArcsRunCounterclockwiseBetweenTheHostsEnds) {
  // The quarter in the world plane: from (2, 0, 0) to (0, 2, 0).
  AcDbArc quarter(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 2.0, 0.0, kPi / 2);
  ON_ArcCurve result;
  ASSERT_EQ(1, TVRAcadGeometry::ArcToON(&quarter, result));
  EXPECT_LT(result.PointAtStart().DistanceTo(ON_3dPoint(2, 0, 0)), 1e-12);
  EXPECT_LT(result.PointAtEnd().DistanceTo(ON_3dPoint(0, 2, 0)), 1e-12);
  EXPECT_FALSE(result.IsCircle());
  EXPECT_NEAR(kPi / 2, result.AngleRadians(), 1e-12);

  // Any plane: the same arc as Open CASCADE's on the rule's axes.
  const AcGeVector3d normals[] = {{0, 0, -1}, {1, 2, 3}, {0.01, -0.01, -1}, {0, 1, 0}};
  for (const AcGeVector3d& raw : normals) {
    const AcGeVector3d n = raw.normal();
    const AcGePoint3d c(5, -1, 2);
    struct Span {
      double a0, a1;
    } spans[] = {{0.3, 2.0}, {5.0, 1.0}, {1.0, 1.0 + 2 * kPi - 1e-3}};
    for (const Span& s : spans) {
      SCOPED_TRACE(testing::Message() << n.x << "," << n.y << "," << n.z << " " << s.a0 << ".." << s.a1);
      AcDbArc arc(c, n, 1.5, s.a0, s.a1);
      ASSERT_EQ(1, TVRAcadGeometry::ArcToON(&arc, result));
      const double a1 = s.a1 > s.a0 ? s.a1 : s.a1 + 2 * kPi;
      Handle(Geom_TrimmedCurve) occ =
          GC_MakeArcOfCircle(gp_Circ(gp_Ax2(Gp(c), GpDir(n), GpDir(RuleXAxis(n))), 1.5), s.a0, a1, true);
      const double mid = (occ->FirstParameter() + occ->LastParameter()) / 2;
      EXPECT_LT(checks::Distance(result.PointAtStart(), occ->StartPoint()), 1e-12);
      EXPECT_LT(checks::Distance(result.PointAt(result.Domain().Mid()), occ->Value(mid)), 1e-12);
      EXPECT_LT(checks::Distance(result.PointAtEnd(), occ->EndPoint()), 1e-12);
    }
  }
}

// An arc whose end angle equals its start, or lies a whole turn past it,
// sweeps the whole circle; its end point is computed a turn on and so
// differs from its start by rounding, on either side.
TEST_F(Curves, WholeTurnArcsAreWholeCircles) {
  std::vector<double> degrees = {30, 70, 130, 140, 150, 160, 300, 320, 330};
  for (int d = 0; d < 375; ++d) degrees.push_back(d);
  const AcGeVector3d normals[] = {{0, 0, 1}, AcGeVector3d(1, 2, 3).normal()};
  for (const AcGeVector3d& n : normals) {
    for (double deg : degrees) {
      const double a0 = deg * kPi / 180.0;
      for (double a1 : {a0, a0 + 2 * kPi}) {
        SCOPED_TRACE(testing::Message() << deg << " deg, end - start " << a1 - a0 << ", normal z " << n.z);
        AcDbArc arc(AcGePoint3d(5, -1, 2), n, 1.5, a0, a1);
        ON_ArcCurve result;
        ASSERT_EQ(1, TVRAcadGeometry::ArcToON(&arc, result));
        EXPECT_TRUE(result.IsCircle());
        EXPECT_NEAR(2 * kPi, result.AngleRadians(), 1e-12);
        AcGePoint3d start;
        arc.getStartPoint(start);
        EXPECT_LT(result.PointAtStart().DistanceTo(On(start)), 1e-12);
        EXPECT_LT(result.PointAtEnd().DistanceTo(On(start)), 1e-12);
      }
    }
  }
  // A sweep just clear of a whole turn, either way, is the host's own.
  for (double sweep : {1e-10, 2 * kPi - 1e-10}) {
    AcDbArc arc(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0, 2.0, 2.0 + sweep);
    ON_ArcCurve result;
    ASSERT_EQ(1, TVRAcadGeometry::ArcToON(&arc, result));
    EXPECT_NEAR(sweep, result.AngleRadians(), 1e-14);
  }
}

TEST_F(Curves, CirclesStartOnOpenNurbsOwnAxis) {
  AcDbCircle flat(AcGePoint3d(1, 1, 0), AcGeVector3d(0, 0, 1), 2.0);
  ON_ArcCurve result;
  ASSERT_EQ(1, TVRAcadGeometry::CircleToON(&flat, result));
  EXPECT_TRUE(result.IsCircle());
  EXPECT_LT(result.PointAtStart().DistanceTo(ON_3dPoint(3, 1, 0)), 1e-12);
  EXPECT_NEAR(4 * kPi, result.Domain().Length(), 1e-12);

  // Tilted: every point on the host's circle, the start on openNURBS's x axis.
  const AcGeVector3d n = AcGeVector3d(1, 1, 1).normal();
  AcDbCircle tilted(AcGePoint3d(0, 0, 5), n, 3.0);
  ASSERT_EQ(1, TVRAcadGeometry::CircleToON(&tilted, result));
  Handle(Geom_Curve) occ = new Geom_Circle(gp_Circ(gp_Ax2(gp_Pnt(0, 0, 5), GpDir(n)), 3.0));
  for (double t : Samples(result.Domain(), 12)) EXPECT_LT(Off(result.PointAt(t), occ), 1e-12);
  const ON_Plane plane(ON_3dPoint(0, 0, 5), ON_3dVector(n.x, n.y, n.z));
  EXPECT_LT(result.PointAtStart().DistanceTo(plane.origin + plane.xaxis * 3.0), 1e-12);
}

TEST_F(Curves, EllipsesGiveTheRationalFormAndArcsTheirOwnEnds) {
  const AcGePoint3d c(1, 2, 3);
  const AcGeVector3d n = AcGeVector3d(0, 1, 1).normal();
  const AcGeVector3d major(4, 0, 0);
  AcDbEllipse whole(c, n, major, 0.5);
  ON_NurbsCurve result;
  ASSERT_EQ(1, TVRAcadGeometry::EllipseToON(&whole, result));
  EXPECT_TRUE(result.IsRational());
  EXPECT_EQ(3, result.Order());
  EXPECT_EQ(9, result.CVCount());
  EXPECT_EQ(0.0, result.Domain()[0]);
  EXPECT_NEAR(2 * kPi, result.Domain()[1], 1e-15);
  Handle(Geom_Curve) occ = new Geom_Ellipse(gp_Elips(gp_Ax2(Gp(c), GpDir(n), GpDir(major.normal())), 4.0, 2.0));
  for (double t : Samples(result.Domain(), 24)) EXPECT_LT(Off(result.PointAt(t), occ), 1e-12) << t;
  ExpectOracleAgrees(result, 1e-12);

  // Elliptical arcs, one across the major axis: the ends are the host's,
  // and the curve stays on the ellipse between them.
  // An end more than a turn past the start sweeps what is left of the
  // last turn, as the host reads it.
  struct Span {
    double p0, p1, sweep;
  } spans[] = {{0.5, 2.5, 2.0},
               {5.0, 1.0, 2 * kPi - 4.0},
               {kPi, 2 * kPi - 0.25, kPi - 0.25},
               {0.5, 0.5 + 2 * kPi + 1.0, 1.0},
               {0.5, 0.5 - 4 * kPi + 1.0, 1.0}};
  for (const Span& s : spans) {
    SCOPED_TRACE(testing::Message() << s.p0 << ".." << s.p1);
    AcDbEllipse arc(c, n, major, 0.5);
    arc.setStartParam(s.p0);
    arc.setEndParam(s.p1);
    ASSERT_EQ(1, TVRAcadGeometry::EllipseToON(&arc, result));
    AcGePoint3d start, end;
    arc.getStartPoint(start);
    arc.getEndPoint(end);
    EXPECT_LT(result.PointAtStart().DistanceTo(On(start)), 1e-12);
    EXPECT_LT(result.PointAtEnd().DistanceTo(On(end)), 1e-12);
    EXPECT_NEAR(s.sweep, result.Domain().Length(), 1e-12);
    Handle(Geom_Curve) piece = new Geom_TrimmedCurve(occ, s.p0, s.p0 + s.sweep);
    for (double t : Samples(result.Domain(), 24)) EXPECT_LT(Off(result.PointAt(t), piece), 1e-12) << t;
    ExpectOracleAgrees(result, 1e-12);
  }

  // Parameters too large to carry an angle are refused, the result
  // untouched: adding a turn no longer changes them.
  for (double p0 : {1e17, -1e17, 1e300}) {
    SCOPED_TRACE(p0);
    AcDbEllipse far(c, n, major, 0.5);
    ASSERT_EQ(Acad::eOk, far.setStartParam(p0));
    ASSERT_FALSE(far.isClosed());
    ON_NurbsCurve kept;
    kept.CreateClampedUniformNurbs(3, 2, 2, std::vector<ON_3dPoint>{{0, 0, 0}, {1, 0, 0}}.data());
    TVRAcadGeometry::SetError(_T(""));
    EXPECT_EQ(0, TVRAcadGeometry::EllipseToON(&far, kept));
    EXPECT_EQ("Invalid ellipse", Utf8(TVRAcadGeometry::GetError()));
    EXPECT_EQ(2, kept.CVCount());
  }
}

TEST_F(Curves, Solid2dCornersGoCrosswise) {
  const AcGePoint3d p0(0, 0, 0), p1(3, 0, 0), p2(0, 2, 0), p3(3, 2, 1);
  AcDbSolid quad(p0, p1, p2, p3);
  ON_NurbsSurface surface;
  ASSERT_EQ(1, TVRAcadGeometry::Solid2dToSurface(&quad, surface));
  // Boundary order 0, 1, 3, 2 around the patch.
  EXPECT_EQ(On(p0), surface.PointAt(0, 0));
  EXPECT_EQ(On(p1), surface.PointAt(1, 0));
  EXPECT_EQ(On(p3), surface.PointAt(1, 1));
  EXPECT_EQ(On(p2), surface.PointAt(0, 1));
  AcDbSolid tri(p0, p1, p2);
  ASSERT_EQ(1, TVRAcadGeometry::Solid2dToSurface(&tri, surface));
  EXPECT_EQ(On(p2), surface.PointAt(1, 1));
  EXPECT_EQ(On(p2), surface.PointAt(0, 1));
}

struct SplineCase {
  const char* name;
  int degree;
  std::vector<AcGePoint3d> points;
  std::vector<double> knots, weights;  // weights: rational when given
  std::vector<double> openKnots;       // openNURBS's
};

std::ostream& operator<<(std::ostream& os, const SplineCase& c) { return os << c.name; }

class CurvesSplines : public Curves, public ::testing::WithParamInterface<SplineCase> {};

TEST_P(CurvesSplines, KeepKnotsAndWeights) {
  const SplineCase& k = GetParam();
  AcGePoint3dArray points;
  AcGeDoubleArray knots, weights;
  for (const AcGePoint3d& p : k.points) points.append(p);
  for (double v : k.knots) knots.append(v);
  for (double v : k.weights) weights.append(v);
  AcDbSpline spline;
  ASSERT_EQ(Acad::eOk, spline.setNurbsData(k.degree, !k.weights.empty(), false, false, points, knots, weights));
  ON_NurbsCurve result;
  ASSERT_EQ(1, TVRAcadGeometry::SplineToON(&spline, result));
  EXPECT_EQ(k.degree + 1, result.Order());
  EXPECT_EQ(!k.weights.empty(), result.IsRational() != 0);
  ASSERT_EQ(static_cast<int>(k.openKnots.size()), result.KnotCount());
  for (int i = 0; i < result.KnotCount(); ++i) EXPECT_EQ(k.openKnots[i], result.Knot(i));
  Handle(Geom_BSplineCurve) occ = checks::OccSpline(spline);
  for (double t : Samples(result.Domain(), 20))
    EXPECT_LT(checks::Distance(result.PointAt(t), occ->Value(t)), 1e-12) << t;
  ExpectOracleAgrees(result, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, CurvesSplines,
    ::testing::Values(
        SplineCase{"cubic Bezier", 3, {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}}, {0, 0, 0, 0, 1, 1, 1, 1}, {}, {0, 0, 0, 1, 1, 1}},
        SplineCase{"rational quarter circle", 2, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 0, 0, 1, 1, 1},
                   {1, std::sqrt(0.5), 1}, {0, 0, 1, 1}},
        SplineCase{"rational cubic, inner knots", 3, {{0, 0, 0}, {1, 3, 0}, {2, -1, 1}, {4, 2, 2}, {5, 0, 0}, {7, 1, 0}},
                   {0, 0, 0, 0, 0.3, 0.6, 2, 2, 2, 2}, {1, 2, 0.5, 3, 1, 1}, {0, 0, 0, 0.3, 0.6, 2, 2, 2}},
        SplineCase{"unclamped quadratic", 2, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}}, {0, 1, 2, 3, 4, 5, 6},
                   {}, {1, 2, 3, 4, 5}}),
    TVR_ROW_NAMES(name));

TEST_F(Curves, SplineWithoutDataIsRefused) {
  // A spline with no data is no curve: refused, the result untouched.
  AcDbSpline empty;
  ON_NurbsCurve kept;
  kept.CreateClampedUniformNurbs(3, 2, 2, std::vector<ON_3dPoint>{{0, 0, 0}, {1, 0, 0}}.data());
  EXPECT_EQ(0, TVRAcadGeometry::SplineToON(&empty, kept));
  EXPECT_EQ(2, kept.CVCount());
}

TEST_F(Curves, PolylinesOpenAndClosed) {
  // Normal (0, 0, -1), elevation 5: object (x, y) is world (-x, y, -5).
  AcDbPolyline lw;
  const AcGePoint2d pts[] = {{0, 0}, {4, 0}, {4, 3}, {0, 0}};
  for (unsigned i = 0; i < 4; ++i) lw.addVertexAt(i, pts[i], i == 1 ? 0.5 : 0.0);
  lw.setNormal(AcGeVector3d(0, 0, -1));
  lw.setElevation(5);
  ON_PolylineCurve result;
  ASSERT_EQ(1, TVRAcadGeometry::LWPolylineToON(&lw, result));
  EXPECT_EQ(4, result.PointCount());
  lw.setClosed(true);
  ASSERT_EQ(1, TVRAcadGeometry::LWPolylineToON(&lw, result));
  ASSERT_EQ(5, result.PointCount());  // the first again, though the last already equals it
  EXPECT_EQ(ON_3dPoint(-4, 3, -5), result.Point(2));  // straight: the bulge is not followed
  EXPECT_EQ(result.Point(0), result.Point(4));

  // Closed without vertices: nothing to close with.
  AcDbPolyline none;
  none.setClosed(true);
  EXPECT_EQ(0, TVRAcadGeometry::LWPolylineToON(&none, result));
  EXPECT_EQ(5, result.PointCount());

  // 2D: object x and y at the elevation, whatever z the vertices hold, in
  // the object coordinates of the normal; the spline frame is skipped.
  const ON_3dVector tilted = ON_3dVector(1, 2, 3) / std::sqrt(14.0);
  const ON_3dVector tiltedX = ON_3dVector(-2, 1, 0) / std::sqrt(5.0);  // (0, 0, 1) x N
  const ON_3dVector tiltedY = ON_CrossProduct(tilted, tiltedX);
  struct Plane2d {
    const char* name;
    AcGeVector3d normal;
    std::function<ON_3dPoint(double, double)> world;
  } planes[] = {
      {"world", {0, 0, 1}, [](double x, double y) { return ON_3dPoint(x, y, 5); }},
      {"against world z", {0, 0, -1}, [](double x, double y) { return ON_3dPoint(-x, y, -5); }},
      {"tilted",
       {1, 2, 3},
       [&](double x, double y) { return ON_3dPoint(0, 0, 0) + x * tiltedX + y * tiltedY + 5 * tilted; }},
  };
  for (const Plane2d& plane : planes) {
    SCOPED_TRACE(plane.name);
    AcDb2dPolyline p2;
    p2.setElevation(5);
    p2.setNormal(plane.normal);
    const AcGePoint3d v2[] = {{1, 2, 9}, {1, 1, 9}, {2, 0.1, 9}, {-3, 1, 9}};
    for (int i = 0; i < 4; ++i) {
      AcDb2dVertex* v = new AcDb2dVertex(v2[i]);
      if (i == 1) v->tvrSetVertexType(AcDb::k2dSplineCtlVertex);
      p2.appendVertex(v);
    }
    p2.makeClosed();
    ASSERT_EQ(1, TVRAcadGeometry::Polyline2dToON(&p2, result));
    ASSERT_EQ(4, result.PointCount());
    const int kept[] = {0, 2, 3, 0};
    for (int i = 0; i < 4; ++i) {
      const ON_3dPoint expected = plane.world(v2[kept[i]].x, v2[kept[i]].y);
      if (plane.normal.z == 1)
        EXPECT_EQ(expected, result.Point(i)) << i;  // untouched by any rounding
      else
        EXPECT_LT(expected.DistanceTo(result.Point(i)), 1e-14) << i;
    }
  }

  // 3D, in the drawing: the frame vertex skipped; a vertex that cannot be read fails.
  AcDb3dPolyline* p3 = new AcDb3dPolyline;
  const AcGePoint3d v3[] = {{0, 0, 0}, {1, 0, 1}, {1, 1, 2}};
  for (int i = 0; i < 3; ++i) {
    AcDb3dPolylineVertex* v = new AcDb3dPolylineVertex(v3[i]);
    if (i == 1) v->tvrSetVertexType(AcDb::k3dControlVertex);
    p3->appendVertex(v);
  }
  const AcDbObjectId id = Add(p3);
  AcDbEntity* ent = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(ent, id, AcDb::kForRead));
  AcDb3dPolyline* open3 = AcDb3dPolyline::cast(ent);
  ASSERT_EQ(1, TVRAcadGeometry::Polyline3dToON(open3, result));
  ASSERT_EQ(2, result.PointCount());
  EXPECT_EQ(ON_3dPoint(1, 1, 2), result.Point(1));
  AcDbObjectIterator* it = open3->vertexIterator();
  AcDbObject* busy = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(busy, it->objectId(), AcDb::kForWrite));
  delete it;
  EXPECT_EQ(0, TVRAcadGeometry::Polyline3dToON(open3, result));
  EXPECT_EQ("Unable to read object", Utf8(TVRAcadGeometry::GetError()));
  EXPECT_EQ(2, result.PointCount());
  busy->close();
  ent->close();

  AcDb3dPolyline empty3;
  empty3.makeClosed();
  EXPECT_EQ(0, TVRAcadGeometry::Polyline3dToON(&empty3, result));
}

TEST_F(Curves, PolyCurveFollowsTheSegments) {
  // Line, arc (clockwise), line, and the closing arc.
  AcDbPolyline pl;
  const AcGePoint2d pts[] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
  const double bulges[] = {0.0, -0.4, 0.0, 1.0};
  for (unsigned i = 0; i < 4; ++i) pl.addVertexAt(i, pts[i], bulges[i]);
  pl.setNormal(AcGeVector3d(1, 1, 1));
  pl.setElevation(2);
  ON_PolyCurve curve;
  curve.Append(new ON_LineCurve(ON_3dPoint(9, 9, 9), ON_3dPoint(9, 9, 8)));  // kept
  ASSERT_EQ(1, TVRAcadGeometry::PolylineToPolyCurve(&pl, curve));
  ASSERT_EQ(4, curve.Count());  // open: three segments
  EXPECT_TRUE(ON_LineCurve::Cast(curve[1]) && ON_ArcCurve::Cast(curve[2]) && ON_LineCurve::Cast(curve[3]));
  pl.setClosed(true);
  ON_PolyCurve closed;
  ASSERT_EQ(1, TVRAcadGeometry::PolylineToPolyCurve(&pl, closed));
  ASSERT_EQ(4, closed.Count());
  const bool arcs[] = {false, true, false, true};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    AcGePoint3d a, b;
    pl.getPointAt(i, a);
    pl.getPointAt((i + 1) % 4, b);
    const ON_Curve* seg = closed[i];
    EXPECT_EQ(arcs[i], ON_ArcCurve::Cast(seg) != nullptr);
    EXPECT_LT(seg->PointAtStart().DistanceTo(On(a)), 1e-12);
    EXPECT_LT(seg->PointAtEnd().DistanceTo(On(b)), 1e-12);
    if (arcs[i]) {
      AcGeCircArc3d host;
      pl.getArcSegAt(i, host);
      const AcGePoint3d mid = host.evalPoint((host.startAng() + host.endAng()) / 2);
      EXPECT_LT(seg->PointAt(seg->Domain().Mid()).DistanceTo(On(mid)), 1e-12);
    }
  }
  // A single vertex or coincident points add nothing.
  AcDbPolyline dot;
  dot.addVertexAt(0, AcGePoint2d(1, 1));
  dot.addVertexAt(1, AcGePoint2d(1, 1));
  dot.setClosed(true);
  ON_PolyCurve nothing;
  ASSERT_EQ(1, TVRAcadGeometry::PolylineToPolyCurve(&dot, nothing));
  EXPECT_EQ(0, nothing.Count());
}
