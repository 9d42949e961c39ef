#include <gtest/gtest.h>

#include <cmath>

#include "opennurbs.h"

namespace
{
void ExpectNear(const ON_3dPoint& a, const ON_3dPoint& b, double tol = 1e-12)
{
  EXPECT_NEAR(a.DistanceTo(b), 0.0, tol) << "(" << a.x << "," << a.y << "," << a.z << ") vs (" << b.x << "," << b.y
                                         << "," << b.z << ")";
}
}  // namespace

TEST(OnPolyline, IsClosedBoundaries)
{
  struct Case
  {
    const char* name;
    ON_3dPoint pts[5];
    int count;
    double tol;
    bool closed;
  };
  const Case cases[] = {
      {"triangle, first repeated", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}}, 4, 0.0, true},
      {"open, four points", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 4, 0.0, false},
      {"three points, last is first", {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, 3, 0.0, false},
      {"four points, nothing between differs", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 4, 0.0, false},
      {"ends 1e-9 apart, tolerance 0", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1e-9, 0, 0}}, 4, 0.0, false},
      {"ends 1e-9 apart, tolerance 1e-6", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1e-9, 0, 0}}, 4, 1e-6, true},
      {"middle points within tolerance of the ends", {{0, 0, 0}, {1e-9, 0, 0}, {0, 1e-9, 0}, {0, 0, 0}}, 4, 1e-6, false},
  };
  for (const Case& c : cases)
  {
    ON_Polyline pl;
    for (int i = 0; i < c.count; i++)
      pl.Append(c.pts[i]);
    EXPECT_EQ(pl.IsClosed(c.tol), c.closed) << c.name;
  }
}

TEST(OnArc, IsCircleBoundaries)
{
  struct Case
  {
    double a0, a1;
    bool circle;
  };
  const double tp = 2.0 * ON_PI;
  const Case cases[] = {
      {0.0, tp, true},          {1.0, 1.0 + tp, true},    {tp, 0.0, true},  // end minus start = -2pi
      {0.0, tp + 5e-13, true},  {0.0, tp - 5e-13, true},  {0.0, tp + 1e-11, false},
      {0.0, tp - 1e-11, false}, {0.0, ON_PI, false},
  };
  for (const Case& c : cases)
  {
    ON_Arc arc;
    arc.m_angle.Set(c.a0, c.a1);
    EXPECT_EQ(arc.IsCircle(), c.circle) << c.a0 << " " << c.a1;
  }
}

TEST(OnArc, FromCircleAndEndPointsRunsCounterclockwise)
{
  // Centre (0,0,0), radius 2, from (2,0,0) to (0,2,0) about +z: a quarter.
  const ON_Circle circle(ON_Plane(ON_3dPoint(0, 0, 0), ON_3dVector(0, 0, 1)), 2.0);
  double t0 = 0, t1 = 0;
  ASSERT_TRUE(circle.ClosestPointTo(ON_3dPoint(2, 0, 0), &t0));
  ASSERT_TRUE(circle.ClosestPointTo(ON_3dPoint(0, 2, 0), &t1));
  if (t1 <= t0)
    t1 += 2.0 * ON_PI;
  const ON_Arc arc(circle, ON_Interval(t0, t1));
  EXPECT_TRUE(arc.IsValid());
  EXPECT_FALSE(arc.IsCircle());
  EXPECT_NEAR(arc.AngleRadians(), 0.5 * ON_PI, 1e-15);
  ExpectNear(arc.StartPoint(), ON_3dPoint(2, 0, 0));
  ExpectNear(arc.EndPoint(), ON_3dPoint(0, 2, 0));
  ExpectNear(arc.MidPoint(), ON_3dPoint(std::sqrt(2.0), std::sqrt(2.0), 0));

  // The other way round goes three quarters.
  circle.ClosestPointTo(ON_3dPoint(0, 2, 0), &t0);
  circle.ClosestPointTo(ON_3dPoint(2, 0, 0), &t1);
  if (t1 <= t0)
    t1 += 2.0 * ON_PI;
  EXPECT_NEAR(ON_Arc(circle, ON_Interval(t0, t1)).AngleRadians(), 1.5 * ON_PI, 1e-15);

  const ON_ArcCurve ac(arc);
  EXPECT_EQ(ac.Domain(), ON_Interval(0.0, arc.Length()));
  ExpectNear(ac.PointAtEnd(), ON_3dPoint(0, 2, 0));
}

TEST(OnArcCurve, FullCircleDomainAndStart)
{
  const ON_Circle circle(ON_Plane(ON_3dPoint(1, 1, 1), ON_3dVector(0, 0, 1)), 3.0);
  const ON_ArcCurve c(circle);
  EXPECT_TRUE(c.IsValid());
  EXPECT_TRUE(c.IsCircle());
  EXPECT_TRUE(c.IsClosed());
  EXPECT_DOUBLE_EQ(c.Domain()[0], 0.0);
  EXPECT_DOUBLE_EQ(c.Domain()[1], 6.0 * ON_PI);
  ExpectNear(c.PointAtStart(), ON_3dPoint(4, 1, 1));
  ExpectNear(c.PointAt(1.5 * ON_PI), ON_3dPoint(1, 4, 1));  // a quarter of the way
}

TEST(OnLineCurve, DomainIsZeroToLength)
{
  const ON_LineCurve c(ON_3dPoint(1, 2, 3), ON_3dPoint(1, 2, 5));
  EXPECT_EQ(c.Domain(), ON_Interval(0.0, 2.0));
  ExpectNear(c.PointAt(0.5), ON_3dPoint(1, 2, 3.5));
  EXPECT_TRUE(c.IsLinear());
  EXPECT_FALSE(c.IsClosed());
}

TEST(OnCurve, SetDomainRefusesEmptyAndReversed)
{
  ON_LineCurve line(ON_3dPoint(0, 0, 0), ON_3dPoint(1, 0, 0));
  ON_NurbsCurve nurbs;
  ON_Ellipse(ON_Plane(), 2.0, 1.0).GetNurbForm(nurbs);
  ON_Curve* curves[] = {&line, &nurbs};
  for (ON_Curve* c : curves)
  {
    const ON_Interval before = c->Domain();
    EXPECT_FALSE(c->SetDomain(2.0, 1.0));
    EXPECT_FALSE(c->SetDomain(1.0, 1.0));
    EXPECT_EQ(c->Domain(), before);
    EXPECT_TRUE(c->SetDomain(ON_Interval(-1.0, 3.0)));
    EXPECT_EQ(c->Domain(), ON_Interval(-1.0, 3.0));
  }
  ExpectNear(nurbs.PointAtStart(), ON_3dPoint(2, 0, 0));  // same shape after reparameterizing
}

TEST(OnEllipse, NurbsFormIsRationalDegreeTwoWithNinePoints)
{
  const ON_Plane plane(ON_3dPoint(1, 2, 3), ON_3dVector(0, 2, 0), ON_3dVector(0, 0, 5));  // x along y, y along z
  const ON_Ellipse e(plane, 4.0, 1.5);
  ON_NurbsCurve nc;
  EXPECT_EQ(e.GetNurbForm(nc), 2);
  EXPECT_TRUE(nc.IsValid());
  EXPECT_TRUE(nc.IsRational());
  EXPECT_EQ(nc.Degree(), 2);
  EXPECT_EQ(nc.Order(), 3);
  EXPECT_EQ(nc.CVCount(), 9);
  EXPECT_EQ(nc.KnotCount(), 10);
  EXPECT_EQ(nc.Domain()[0], 0.0);
  EXPECT_NEAR(nc.Domain()[1], 2.0 * ON_PI, 1e-15);
  EXPECT_TRUE(nc.IsClosed());
  EXPECT_FALSE(nc.IsPeriodic());

  // Corner control points: Euclidean (r0, r1) in the plane, weight sqrt(2)/2.
  ON_3dPoint P;
  ASSERT_TRUE(nc.GetCV(1, P));
  ExpectNear(P, plane.PointAt(4.0, 1.5));
  EXPECT_NEAR(nc.Weight(1), std::sqrt(0.5), 1e-15);
  EXPECT_EQ(nc.Weight(2), 1.0);
  nc.GetCV(2, P);
  ExpectNear(P, plane.PointAt(0.0, 1.5));

  // Every point lies on the ellipse; the knots hit the axis ends.
  for (int i = 0; i <= 40; i++)
  {
    double s = 0, t = 0;
    plane.ClosestPointTo(nc.PointAt(2.0 * ON_PI * i / 40), &s, &t);
    EXPECT_NEAR((s / 4.0) * (s / 4.0) + (t / 1.5) * (t / 1.5), 1.0, 1e-12);
  }
  ExpectNear(nc.PointAt(0.5 * ON_PI), e.PointAt(0.5 * ON_PI));
  ExpectNear(nc.PointAt(ON_PI), e.PointAt(ON_PI));

  EXPECT_EQ(ON_Ellipse(plane, 0.0, 1.0).GetNurbForm(nc), 0);
}

TEST(OnNurbsCurve, ClampedUniformKnotsAndSetKnotLimits)
{
  struct Case
  {
    int order, count;
    double delta;
    double knots[8];
  };
  const Case cases[] = {
      {4, 4, 1.0, {0, 0, 0, 1, 1, 1}},
      {3, 5, 2.0, {0, 0, 2, 4, 6, 6}},
      {2, 3, 1.0, {0, 1, 2}},
      {4, 6, 0.5, {0, 0, 0, 0.5, 1, 1.5, 1.5, 1.5}},
  };
  ON_3dPoint pts[6] = {{0, 0, 0}, {1, 1, 0}, {2, -1, 0}, {3, 0, 0}, {4, 1, 0}, {5, 0, 0}};
  for (const Case& c : cases)
  {
    ON_NurbsCurve nc;
    ASSERT_TRUE(nc.CreateClampedUniformNurbs(3, c.order, c.count, pts, c.delta));
    EXPECT_FALSE(nc.IsRational());
    EXPECT_EQ(nc.CVCount(), c.count);
    ASSERT_EQ(nc.KnotCount(), c.order + c.count - 2);
    for (int i = 0; i < nc.KnotCount(); i++)
      EXPECT_EQ(nc.Knot(i), c.knots[i]) << "order " << c.order << " knot " << i;
    EXPECT_TRUE(nc.IsValid());
    ExpectNear(nc.PointAtStart(), pts[0]);
    ExpectNear(nc.PointAtEnd(), pts[c.count - 1]);
    for (int i = 0; i < c.count; i++)
      EXPECT_EQ(nc.Weight(i), 1.0);
  }

  ON_NurbsCurve nc;
  ASSERT_TRUE(nc.CreateClampedUniformNurbs(3, 4, 4, pts));
  EXPECT_FALSE(nc.SetKnot(-1, 9.0));
  EXPECT_FALSE(nc.SetKnot(6, 9.0));
  EXPECT_TRUE(nc.SetKnot(5, 2.0));
  EXPECT_EQ(nc.Knot(5), 2.0);
  EXPECT_EQ(nc.Knot(6), ON_UNSET_VALUE);

  // Fewer points than the order: refused, the curve as it was.
  EXPECT_FALSE(nc.CreateClampedUniformNurbs(3, 4, 3, pts));
  EXPECT_EQ(nc.CVCount(), 4);
  EXPECT_EQ(nc.Knot(5), 2.0);
  EXPECT_FALSE(nc.CreateClampedUniformNurbs(3, 1, 3, pts));
}

TEST(OnNurbsCurve, RationalControlPointsCopiesAndEvaluation)
{
  ON_NurbsCurve nc(3, true, 3, 3);
  nc.SetCV(0, ON_4dPoint(0, 0, 0, 1));
  nc.SetCV(1, ON_4dPoint(2, 2, 0, 2));  // Euclidean (1, 1, 0), weight 2
  nc.SetCV(2, ON_4dPoint(2, 0, 0, 1));
  const double knots[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; i++)
    nc.SetKnot(i, knots[i]);
  ON_3dPoint P;
  ASSERT_TRUE(nc.GetCV(1, P));
  EXPECT_EQ(P, ON_3dPoint(1, 1, 0));
  EXPECT_EQ(nc.Weight(1), 2.0);
  // Quadratic rational at t = 1/2: (0.25*P0 + 0.5*2*P1 + 0.25*P2) / (0.25 + 1 + 0.25).
  ExpectNear(nc.PointAt(0.5), ON_3dPoint(1.0, 2.0 / 3.0, 0.0), 1e-15);

  ON_NurbsCurve copy(nc);
  copy.SetCV(1, ON_3dPoint(5, 5, 5));
  nc.GetCV(1, P);
  EXPECT_EQ(P, ON_3dPoint(1, 1, 0));
  EXPECT_FALSE(nc.GetCV(3, P));
  EXPECT_FALSE(nc.IsClosed());
}

TEST(OnCurve, KindTestsOnNurbsForms)
{
  // A circle's NURBS form is an arc (a full circle), not a line or polyline.
  const ON_Circle circle(ON_Plane(ON_3dPoint(0, 0, 1), ON_3dVector(0, 0, 1)), 2.0);
  ON_NurbsCurve nc;
  ASSERT_EQ(circle.GetNurbForm(nc), 2);
  ON_Arc arc;
  EXPECT_TRUE(nc.IsArc(nullptr, &arc));
  EXPECT_TRUE(arc.IsCircle());
  EXPECT_NEAR(arc.Radius(), 2.0, 1e-12);
  ExpectNear(arc.Center(), ON_3dPoint(0, 0, 1));
  EXPECT_FALSE(nc.IsLinear());
  EXPECT_EQ(nc.IsPolyline(), 0);

  // A quarter arc keeps its sense of direction.
  ON_NurbsCurve quarter;
  ON_Arc(circle, 0.5 * ON_PI).GetNurbForm(quarter);
  ASSERT_TRUE(quarter.IsArc(nullptr, &arc));
  EXPECT_FALSE(arc.IsCircle());
  EXPECT_NEAR(arc.AngleRadians(), 0.5 * ON_PI, 1e-12);
  ExpectNear(arc.StartPoint(), ON_3dPoint(2, 0, 1));
  ExpectNear(arc.EndPoint(), ON_3dPoint(0, 2, 1));

  // Degree 1: a polyline, straight only when all points are on one line.
  ON_3dPoint pts[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  ON_NurbsCurve pl;
  pl.CreateClampedUniformNurbs(3, 2, 3, pts);
  ON_SimpleArray<ON_3dPoint> out;
  EXPECT_EQ(pl.IsPolyline(&out), 3);
  EXPECT_EQ(out[2], pts[2]);
  EXPECT_FALSE(pl.IsLinear());
  EXPECT_FALSE(pl.IsArc());
  pts[2] = ON_3dPoint(3, 0, 0);
  pl.CreateClampedUniformNurbs(3, 2, 3, pts);
  EXPECT_TRUE(pl.IsLinear());
}

TEST(OnPolyCurve, AppendTakesOwnershipAndChainsDomains)
{
  ON_PolyCurve pc;
  EXPECT_FALSE(pc.Append(nullptr));
  EXPECT_TRUE(pc.Append(new ON_LineCurve(ON_3dPoint(0, 0, 0), ON_3dPoint(2, 0, 0))));
  ON_Arc half(ON_Circle(ON_Plane(ON_3dPoint(2, 1, 0), ON_3dVector(0, 0, 1)), 1.0), ON_Interval(-0.5 * ON_PI, 0.5 * ON_PI));
  EXPECT_TRUE(pc.Append(new ON_ArcCurve(half)));
  EXPECT_TRUE(pc.Append(new ON_LineCurve(ON_3dPoint(2, 2, 0), ON_3dPoint(0, 2, 0))));
  ASSERT_EQ(pc.Count(), 3);
  EXPECT_TRUE(pc.IsValid());
  EXPECT_NE(ON_LineCurve::Cast(pc.SegmentCurve(0)), nullptr);
  EXPECT_NE(ON_ArcCurve::Cast(pc.SegmentCurve(1)), nullptr);
  EXPECT_EQ(pc.SegmentCurve(3), nullptr);
  EXPECT_NEAR(pc.Domain()[1], 4.0 + ON_PI, 1e-12);
  ExpectNear(pc.PointAt(2.0 + 0.5 * ON_PI), ON_3dPoint(3, 1, 0));
  ExpectNear(pc.PointAtEnd(), ON_3dPoint(0, 2, 0));

  ON_PolyCurve copy(pc);  // deep: both free their own segments
  EXPECT_NE(copy.SegmentCurve(0), pc.SegmentCurve(0));
  EXPECT_EQ(copy.Count(), 3);
}

TEST(OnModelObjects, DefaultsAndColourSource)
{
  EXPECT_EQ(ON::color_from_layer, 0);
  EXPECT_EQ(ON::color_from_object, 1);
  EXPECT_EQ(ON::color_from_material, 2);
  EXPECT_EQ(ON::color_from_parent, 3);
  ON_3dmObjectAttributes a;
  EXPECT_EQ(a.ColorSource(), ON::color_from_layer);
  a.SetColorSource(ON::color_from_object);
  a.m_color = ON_Color(10, 20, 30);
  EXPECT_EQ(a.ColorSource(), ON::color_from_object);
  EXPECT_EQ((unsigned int)a.m_color & 0xFFu, 10u);

  ON_InstanceRef ref;
  EXPECT_TRUE(ref.m_xform.IsIdentity());
  EXPECT_TRUE(ON_UuidIsNil(ref.m_instance_definition_uuid));

  ON_InstanceDefinition def;
  def.SetName(L"Block A");
  ON_UUID id;
  ON_CreateUuid(id);
  def.SetUuid(id);
  EXPECT_EQ(std::wstring(def.Name()), L"Block A");
  EXPECT_EQ(def.Uuid(), id);

  ON_TextEntity2 text;
  EXPECT_EQ(std::wstring(text.TextValue()), L"");
  ON_SimpleArray<ON_Geometry*> objects;
  objects.Append(new ON_TextEntity2());
  objects.Append(new ON_Point(1, 2, 3));
  EXPECT_EQ(objects[0]->ObjectType(), ON::annotation_object);
  EXPECT_EQ(ON_Point::Cast(objects[1])->point, ON_3dPoint(1, 2, 3));
  for (int i = 0; i < objects.Count(); i++)
    delete objects[i];
}

TEST(OnCurve, FirstDerivativeMatchesDifferences)
{
  ON_NurbsCurve circle;
  ON_Circle(ON_Plane(ON_3dPoint(1, 0, 0), ON_3dVector(0, 0, 1)), 2.0).GetNurbForm(circle);
  const ON_3dPoint pts[5] = {{0, 0, 0}, {1, 2, 0}, {3, -1, 1}, {4, 0, 2}, {6, 1, 0}};
  ON_NurbsCurve cubic;
  cubic.CreateClampedUniformNurbs(3, 4, 5, pts);
  const ON_Curve* curves[] = {&circle, &cubic};
  for (const ON_Curve* c : curves)
  {
    const ON_Interval d = c->Domain();
    for (int i = 1; i < 10; i++)
    {
      const double t = d.ParameterAt(i / 10.0), h = 1e-6;
      const ON_3dVector fd = (c->PointAt(t + h) - c->PointAt(t - h)) / (2.0 * h);
      EXPECT_NEAR((c->DerivativeAt(t) - fd).Length(), 0.0, 1e-6 * (1.0 + fd.Length()));
    }
  }
  // The circle starts at centre + r * x axis heading along +y.
  EXPECT_NEAR((circle.TangentAt(circle.Domain()[0]) - ON_yaxis).Length(), 0.0, 1e-12);
}
