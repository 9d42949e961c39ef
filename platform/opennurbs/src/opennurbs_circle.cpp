#include "opennurbs.h"

#include <vector>

// Rational quadratic arc of the conic t -> origin + rx*cos(t)*X + ry*sin(t)*Y
// for t in [a0, a1], in at most 90-degree pieces, with knots spanning
// [t0, t1].  Shared by circles, arcs and ellipses.
static bool ConicArcNurbs(const ON_Plane& plane, double rx, double ry, double a0, double a1, double t0, double t1,
                          ON_NurbsCurve& nc)
{
  const double sweep = a1 - a0;
  if (!(sweep > 0.0) || !(t1 > t0) || !(rx > 0.0) || !(ry > 0.0))
    return false;
  int n = (int)std::ceil(sweep / (0.5 * ON_PI) - 1e-9);
  if (n < 1)
    n = 1;
  const double step = sweep / n;
  const double w = std::cos(0.5 * step);
  if (!nc.Create(3, true, 3, 2 * n + 1))
    return false;
  auto at = [&](double a, double scale) {
    return plane.origin + (rx * scale * std::cos(a)) * plane.xaxis + (ry * scale * std::sin(a)) * plane.yaxis;
  };
  for (int i = 0; i <= n; i++)
  {
    const double a = (i == n) ? a1 : a0 + i * step;
    ON_3dPoint p = at(a, 1.0);
    nc.SetCV(2 * i, ON_4dPoint(p.x, p.y, p.z, 1.0));
    if (i < n)
    {
      ON_3dPoint q = at(a + 0.5 * step, 1.0 / w);
      nc.SetCV(2 * i + 1, ON_4dPoint(q.x * w, q.y * w, q.z * w, w));
    }
  }
  nc.m_knot[0] = nc.m_knot[1] = t0;
  for (int i = 1; i < n; i++)
    nc.m_knot[2 * i] = nc.m_knot[2 * i + 1] = t0 + (t1 - t0) * i / n;
  nc.m_knot[2 * n] = nc.m_knot[2 * n + 1] = t1;
  return true;
}

// ---- ON_Circle

ON_Circle::ON_Circle() : plane(), radius(1.0) {}
ON_Circle::ON_Circle(const ON_Plane& p, double r) : plane(p), radius(r) { Create(p, r); }
ON_Circle::ON_Circle(const ON_3dPoint& c, double r) : ON_Circle() { Create(c, r); }
ON_Circle::ON_Circle(const ON_Plane& p, const ON_3dPoint& c, double r) : ON_Circle() { Create(p, c, r); }
ON_Circle::ON_Circle(const ON_3dPoint& P, const ON_3dPoint& Q, const ON_3dPoint& R) : ON_Circle() { Create(P, Q, R); }

bool ON_Circle::Create(const ON_Plane& p, double r)
{
  plane = p;
  radius = r;
  return IsValid();
}

bool ON_Circle::Create(const ON_3dPoint& c, double r)
{
  ON_Plane p;
  p.SetOrigin(c);
  return Create(p, r);
}

bool ON_Circle::Create(const ON_Plane& p, const ON_3dPoint& c, double r)
{
  ON_Plane q = p;
  q.SetOrigin(c);
  return Create(q, r);
}

bool ON_Circle::Create(const ON_3dPoint& P, const ON_3dPoint& Q, const ON_3dPoint& R)
{
  const ON_3dVector u = Q - P, v = R - P;
  const ON_3dVector w = ON_CrossProduct(u, v);
  const double w2 = w.LengthSquared();
  if (!(w2 > 0.0) || w.IsTiny(ON_ZERO_TOLERANCE * (1.0 + u.Length() * v.Length())))
    return false;
  const ON_3dPoint c = P + (u.LengthSquared() * ON_CrossProduct(v, w) + v.LengthSquared() * ON_CrossProduct(w, u)) / (2.0 * w2);
  ON_Plane p;
  if (!p.CreateFromFrame(c, P - c, ON_CrossProduct(w, P - c)))
    return false;
  return Create(p, c.DistanceTo(P));
}

bool ON_Circle::IsValid() const
{
  return ON_IsValid(radius) && radius > 0.0 && plane.IsValid();
}

bool ON_Circle::IsInPlane(const ON_Plane& p, double tol) const
{
  return std::fabs(p.DistanceTo(plane.origin)) <= tol && std::fabs(std::fabs(p.zaxis * plane.zaxis) - 1.0) <= ON_SQRT_EPSILON;
}

double ON_Circle::Circumference() const { return 2.0 * ON_PI * radius; }

ON_BoundingBox ON_Circle::BoundingBox() const
{
  ON_BoundingBox b;
  for (int i = 0; i < 3; i++)
  {
    double e = radius * std::sqrt(1.0 - plane.zaxis[i] * plane.zaxis[i] < 0.0 ? 0.0 : 1.0 - plane.zaxis[i] * plane.zaxis[i]);
    b.m_min[i] = plane.origin[i] - e;
    b.m_max[i] = plane.origin[i] + e;
  }
  return b;
}

ON_3dPoint ON_Circle::PointAt(double t) const
{
  return plane.origin + (radius * std::cos(t)) * plane.xaxis + (radius * std::sin(t)) * plane.yaxis;
}

ON_3dVector ON_Circle::DerivativeAt(int d, double t) const
{
  double c = std::cos(t), s = std::sin(t);
  switch (((d % 4) + 4) % 4)
  {
  case 0: return radius * c * plane.xaxis + radius * s * plane.yaxis;
  case 1: return -radius * s * plane.xaxis + radius * c * plane.yaxis;
  case 2: return -radius * c * plane.xaxis - radius * s * plane.yaxis;
  default: return radius * s * plane.xaxis - radius * c * plane.yaxis;
  }
}

ON_3dVector ON_Circle::TangentAt(double t) const
{
  ON_3dVector v = -std::sin(t) * plane.xaxis + std::cos(t) * plane.yaxis;
  v.Unitize();
  return v;
}

bool ON_Circle::ClosestPointTo(const ON_3dPoint& p, double* t) const
{
  double s = 0, u = 0;
  plane.ClosestPointTo(p, &s, &u);
  if (s == 0.0 && u == 0.0)
  {
    if (t) *t = 0.0;
    return false;
  }
  double a = std::atan2(u, s);
  if (a < 0.0)
    a += 2.0 * ON_PI;
  if (a >= 2.0 * ON_PI)
    a = 0.0;
  if (t) *t = a;
  return true;
}

ON_3dPoint ON_Circle::ClosestPointTo(const ON_3dPoint& p) const
{
  double t = 0.0;
  ClosestPointTo(p, &t);
  return PointAt(t);
}

double ON_Circle::EquationAt(const ON_2dPoint& p) const
{
  return radius > 0.0 ? (p.x * p.x + p.y * p.y) / (radius * radius) - 1.0 : 0.0;
}

bool ON_Circle::Transform(const ON_Xform& xf)
{
  const ON_3dPoint o = xf * plane.origin;
  const ON_3dVector x = xf * (plane.origin + radius * plane.xaxis) - o;
  const ON_3dVector y = xf * (plane.origin + radius * plane.yaxis) - o;
  const double r = 0.5 * (x.Length() + y.Length());
  ON_Plane p;
  if (!p.CreateFromFrame(o, x, y))
    return false;
  plane = p;
  radius = r;
  return true;
}

bool ON_Circle::Translate(const ON_3dVector& d)
{
  plane.SetOrigin(plane.origin + d);
  return true;
}

bool ON_Circle::Reverse()
{
  plane.yaxis = -plane.yaxis;
  plane.zaxis = -plane.zaxis;
  plane.UpdateEquation();
  return true;
}

int ON_Circle::GetNurbForm(ON_NurbsCurve& nc) const
{
  if (!IsValid())
    return 0;
  return ConicArcNurbs(plane, radius, radius, 0.0, 2.0 * ON_PI, 0.0, 2.0 * ON_PI, nc) ? 2 : 0;
}

// ---- ON_Arc

ON_Arc::ON_Arc() : m_angle(0.0, 2.0 * ON_PI) {}
ON_Arc::ON_Arc(const ON_Circle& c, double a) : m_angle(0.0, 2.0 * ON_PI) { Create(c, a); }
ON_Arc::ON_Arc(const ON_Circle& c, ON_Interval a) : m_angle(0.0, 2.0 * ON_PI) { Create(c, a); }
ON_Arc::ON_Arc(const ON_Plane& p, double r, double a) : m_angle(0.0, 2.0 * ON_PI) { Create(p, r, a); }
ON_Arc::ON_Arc(const ON_3dPoint& c, double r, double a) : m_angle(0.0, 2.0 * ON_PI) { Create(c, r, a); }
ON_Arc::ON_Arc(const ON_Plane& p, const ON_3dPoint& c, double r, double a) : m_angle(0.0, 2.0 * ON_PI) { Create(p, c, r, a); }
ON_Arc::ON_Arc(const ON_3dPoint& P, const ON_3dPoint& Q, const ON_3dPoint& R) : m_angle(0.0, 2.0 * ON_PI) { Create(P, Q, R); }

ON_Arc& ON_Arc::operator=(const ON_Circle& c)
{
  ON_Circle::operator=(c);
  m_angle.Set(0.0, 2.0 * ON_PI);
  return *this;
}

bool ON_Arc::Create(const ON_Circle& c, double a) { return Create(c, ON_Interval(0.0, a)); }

bool ON_Arc::Create(const ON_Circle& c, ON_Interval a)
{
  ON_Circle::operator=(c);
  m_angle = a;
  if (m_angle.IsDecreasing())
  {
    // Clockwise sweep: run counterclockwise about the reversed normal.
    m_angle.Set(-a[0], -a[1]);
    ON_Circle::Reverse();
  }
  return IsValid();
}

bool ON_Arc::Create(const ON_Plane& p, double r, double a) { return Create(ON_Circle(p, r), a); }
bool ON_Arc::Create(const ON_3dPoint& c, double r, double a) { return Create(ON_Circle(c, r), a); }
bool ON_Arc::Create(const ON_Plane& p, const ON_3dPoint& c, double r, double a) { return Create(ON_Circle(p, c, r), a); }

bool ON_Arc::Create(const ON_3dPoint& P, const ON_3dPoint& Q, const ON_3dPoint& R)
{
  ON_Circle c;
  if (!c.Create(P, Q, R))
    return false;
  // The circle's x axis points at P and it runs P, Q, R counterclockwise.
  double t = 0.0;
  c.ClosestPointTo(R, &t);
  if (!(t > 0.0))
    t = 2.0 * ON_PI;
  return Create(c, ON_Interval(0.0, t));
}

bool ON_Arc::IsValid() const
{
  return ON_Circle::IsValid() && m_angle.IsIncreasing() && AngleRadians() <= 2.0 * ON_PI + ON_ZERO_TOLERANCE;
}

bool ON_Arc::IsCircle() const
{
  return std::fabs(std::fabs(AngleRadians()) - 2.0 * ON_PI) <= 1e-12;
}

double ON_Arc::AngleRadians() const { return m_angle[1] - m_angle[0]; }
double ON_Arc::AngleDegrees() const { return AngleRadians() * 180.0 / ON_PI; }
ON_Interval ON_Arc::DomainDegrees() const { return ON_Interval(m_angle[0] * 180.0 / ON_PI, m_angle[1] * 180.0 / ON_PI); }

bool ON_Arc::SetAngleRadians(double a)
{
  if (a < 0.0)
  {
    // Sweep the other way from the same start.
    double a0 = m_angle[0];
    m_angle.Set(-a0, -a0 - a);
    ON_Circle::Reverse();
  }
  else
    m_angle.Set(m_angle[0], m_angle[0] + a);
  return IsValid();
}

bool ON_Arc::SetAngleIntervalRadians(ON_Interval a)
{
  if (!a.IsIncreasing() || a.Length() > 2.0 * ON_PI + ON_ZERO_TOLERANCE)
    return false;
  m_angle = a;
  return true;
}

bool ON_Arc::SetAngleDegrees(double a) { return SetAngleRadians(a * ON_PI / 180.0); }

ON_3dPoint ON_Arc::StartPoint() const { return PointAt(m_angle[0]); }
ON_3dPoint ON_Arc::MidPoint() const { return PointAt(m_angle.Mid()); }
ON_3dPoint ON_Arc::EndPoint() const { return PointAt(m_angle[1]); }
double ON_Arc::Length() const { return std::fabs(AngleRadians() * radius); }

ON_BoundingBox ON_Arc::BoundingBox() const
{
  if (IsCircle())
    return ON_Circle::BoundingBox();
  ON_BoundingBox b;
  b.Set(StartPoint(), false);
  b.Set(EndPoint(), true);
  // Coordinate extremes lie where d/dt of the coordinate vanishes.
  for (int i = 0; i < 3; i++)
  {
    double base = std::atan2(plane.yaxis[i], plane.xaxis[i]);
    for (int k = -4; k <= 4; k++)
    {
      double t = base + k * ON_PI;
      if (t > m_angle[0] && t < m_angle[1])
        b.Set(PointAt(t), true);
    }
  }
  return b;
}

bool ON_Arc::ClosestPointTo(const ON_3dPoint& p, double* t) const
{
  double a = 0.0;
  bool rc = ON_Circle::ClosestPointTo(p, &a);
  // Bring the angle into [m_angle[0], m_angle[0] + 2pi).
  a = m_angle[0] + std::fmod(std::fmod(a - m_angle[0], 2.0 * ON_PI) + 2.0 * ON_PI, 2.0 * ON_PI);
  if (a > m_angle[1])
  {
    // Outside the arc: the nearer end.
    a = StartPoint().DistanceTo(p) <= EndPoint().DistanceTo(p) ? m_angle[0] : m_angle[1];
  }
  if (t) *t = a;
  return rc;
}

ON_3dPoint ON_Arc::ClosestPointTo(const ON_3dPoint& p) const
{
  double t = m_angle[0];
  ClosestPointTo(p, &t);
  return PointAt(t);
}

bool ON_Arc::Reverse()
{
  m_angle.Set(-m_angle[1], -m_angle[0]);
  return ON_Circle::Reverse();
}

bool ON_Arc::Trim(ON_Interval d)
{
  if (!d.IsIncreasing() || d[0] < m_angle[0] - ON_ZERO_TOLERANCE || d[1] > m_angle[1] + ON_ZERO_TOLERANCE)
    return false;
  m_angle = d;
  return true;
}

int ON_Arc::GetNurbForm(ON_NurbsCurve& nc) const
{
  if (!IsValid())
    return 0;
  return ConicArcNurbs(plane, radius, radius, m_angle[0], m_angle[1], m_angle[0], m_angle[1], nc) ? 2 : 0;
}

// ---- ON_Ellipse

ON_Ellipse::ON_Ellipse() : plane() { radius[0] = radius[1] = 1.0; }
ON_Ellipse::ON_Ellipse(const ON_Plane& p, double r0, double r1) : ON_Ellipse() { Create(p, r0, r1); }
ON_Ellipse::ON_Ellipse(const ON_Circle& c) : ON_Ellipse() { Create(c); }

bool ON_Ellipse::Create(const ON_Plane& p, double r0, double r1)
{
  plane = p;
  radius[0] = r0;
  radius[1] = r1;
  return IsValid();
}

bool ON_Ellipse::Create(const ON_Circle& c) { return Create(c.plane, c.radius, c.radius); }

bool ON_Ellipse::IsValid() const
{
  return plane.IsValid() && ON_IsValid(radius[0]) && ON_IsValid(radius[1]) && radius[0] > ON_ZERO_TOLERANCE &&
         radius[1] > ON_ZERO_TOLERANCE;
}

bool ON_Ellipse::IsCircle() const
{
  return IsValid() && std::fabs(radius[0] - radius[1]) <= ON_ZERO_TOLERANCE * (radius[0] > radius[1] ? radius[0] : radius[1]);
}

ON_3dPoint ON_Ellipse::PointAt(double t) const
{
  return plane.origin + (radius[0] * std::cos(t)) * plane.xaxis + (radius[1] * std::sin(t)) * plane.yaxis;
}

ON_3dVector ON_Ellipse::DerivativeAt(int d, double t) const
{
  double c = std::cos(t), s = std::sin(t);
  switch (((d % 4) + 4) % 4)
  {
  case 0: return radius[0] * c * plane.xaxis + radius[1] * s * plane.yaxis;
  case 1: return -radius[0] * s * plane.xaxis + radius[1] * c * plane.yaxis;
  case 2: return -radius[0] * c * plane.xaxis - radius[1] * s * plane.yaxis;
  default: return radius[0] * s * plane.xaxis - radius[1] * c * plane.yaxis;
  }
}

ON_3dVector ON_Ellipse::TangentAt(double t) const
{
  ON_3dVector v = DerivativeAt(1, t);
  v.Unitize();
  return v;
}

bool ON_Ellipse::Transform(const ON_Xform& xf)
{
  const ON_3dPoint o = xf * plane.origin;
  const ON_3dVector x = xf * (plane.origin + radius[0] * plane.xaxis) - o;
  const ON_3dVector y = xf * (plane.origin + radius[1] * plane.yaxis) - o;
  ON_Plane p;
  if (!p.CreateFromFrame(o, x, y))
    return false;
  plane = p;
  radius[0] = x.Length();
  radius[1] = y.Length();
  return true;
}

int ON_Ellipse::GetNurbForm(ON_NurbsCurve& nc) const
{
  if (!IsValid())
    return 0;
  return ConicArcNurbs(plane, radius[0], radius[1], 0.0, 2.0 * ON_PI, 0.0, 2.0 * ON_PI, nc) ? 2 : 0;
}
