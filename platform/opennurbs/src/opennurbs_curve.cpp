#include "tvr_geometry_internal.h"

#include <vector>

ON_Curve::~ON_Curve() = default;

ON::object_type ON_Curve::ObjectType() const { return ON::curve_object; }

ON_BOOL32 ON_Curve::SetDomain(double, double) { return false; }
bool ON_Curve::SetDomain(ON_Interval d) { return SetDomain(d[0], d[1]) ? true : false; }

// Evaluates into a buffer big enough for any dimension; z is 0 for 2-d curves.
static bool EvalPoint(const ON_Curve& c, double t, int side, ON_3dPoint* P, ON_3dVector* D)
{
  const int dim = c.Dimension();
  const int stride = dim > 3 ? dim : 3;
  std::vector<double> v((size_t)stride * 2, 0.0);
  if (!c.Evaluate(t, D ? 1 : 0, stride, v.data(), side, nullptr))
    return false;
  if (P) *P = ON_3dPoint(v[0], v[1], v[2]);
  if (D) *D = ON_3dVector(v[(size_t)stride], v[(size_t)stride + 1], v[(size_t)stride + 2]);
  return true;
}

ON_3dPoint ON_Curve::PointAt(double t) const
{
  ON_3dPoint p = ON_UNSET_POINT;
  EvalPoint(*this, t, 0, &p, nullptr);
  return p;
}

ON_3dPoint ON_Curve::PointAtStart() const
{
  ON_3dPoint p = ON_UNSET_POINT;
  EvalPoint(*this, Domain()[0], 1, &p, nullptr);
  return p;
}

ON_3dPoint ON_Curve::PointAtEnd() const
{
  ON_3dPoint p = ON_UNSET_POINT;
  EvalPoint(*this, Domain()[1], -1, &p, nullptr);
  return p;
}

ON_3dVector ON_Curve::DerivativeAt(double t) const
{
  ON_3dVector d(0, 0, 0);
  EvalPoint(*this, t, 0, nullptr, &d);
  return d;
}

ON_3dVector ON_Curve::TangentAt(double t) const
{
  ON_3dVector d = DerivativeAt(t);
  d.Unitize();
  return d;
}

// Points equal up to rounding of their size.
static bool Coincident(const ON_3dPoint& a, const ON_3dPoint& b)
{
  for (int i = 0; i < 3; i++)
  {
    double m = std::fmax(1.0, std::fmax(std::fabs(a[i]), std::fabs(b[i])));
    if (!(std::fabs(a[i] - b[i]) <= ON_ZERO_TOLERANCE * m))
      return false;
  }
  return true;
}

ON_BOOL32 ON_Curve::IsClosed() const
{
  const ON_Interval d = Domain();
  if (!d.IsIncreasing())
    return false;
  const ON_3dPoint a = PointAtStart(), b = PointAtEnd();
  if (!a.IsValid() || !Coincident(a, b))
    return false;
  const ON_3dPoint c = PointAt(d.ParameterAt(1.0 / 3.0)), e = PointAt(d.ParameterAt(2.0 / 3.0));
  return !Coincident(a, c) && !Coincident(b, e);
}

ON_BOOL32 ON_Curve::IsPeriodic() const { return false; }

ON_BOOL32 ON_Curve::IsLinear(double tol) const
{
  ON_NurbsCurve nc;
  if (!GetNurbForm(nc) || nc.CVCount() < 2)
    return false;
  ON_3dPoint P, Q;
  nc.GetCV(0, P);
  nc.GetCV(nc.CVCount() - 1, Q);
  ON_Line line(P, Q);
  const double L = line.Length();
  if (!(L > tol))
    return false;
  for (int i = 1; i < nc.CVCount() - 1; i++)
  {
    ON_3dPoint C;
    double t = 0.0;
    if (!nc.GetCV(i, C) || !line.ClosestPointTo(C, &t))
      return false;
    if (t < -tol / L || t > 1.0 + tol / L || C.DistanceTo(line.PointAt(t)) > tol)
      return false;
  }
  return true;
}

int ON_Curve::IsPolyline(ON_SimpleArray<ON_3dPoint>* points, ON_SimpleArray<double>* ts) const
{
  if (points) points->SetCount(0);
  if (ts) ts->SetCount(0);
  ON_NurbsCurve nc;
  if (!GetNurbForm(nc) || nc.Order() != 2 || nc.CVCount() < 2)
    return 0;
  for (int i = 0; i < nc.CVCount(); i++)
  {
    ON_3dPoint P;
    nc.GetCV(i, P);
    if (points) points->Append(P);
    if (ts) ts->Append(nc.Knot(i));
  }
  return nc.CVCount();
}

ON_BOOL32 ON_Curve::IsArc(const ON_Plane* plane, ON_Arc* arc, double tolerance) const
{
  const ON_Interval d = Domain();
  if (!d.IsIncreasing())
    return false;
  const bool closed = IsClosed() ? true : false;
  const ON_3dPoint P = PointAtStart();
  const ON_3dPoint Q = PointAt(d.ParameterAt(closed ? 1.0 / 3.0 : 0.5));
  const ON_3dPoint R = closed ? PointAt(d.ParameterAt(2.0 / 3.0)) : PointAtEnd();
  ON_Circle circle;
  if (!circle.Create(P, Q, R))
    return false;
  const double tol = tolerance > ON_ZERO_TOLERANCE ? tolerance : ON_ZERO_TOLERANCE;
  const double scaled_tol = tol * (1.0 + circle.radius);
  // Every sample on the circle, in its plane.
  const int samples = 64;
  for (int i = 0; i <= samples; i++)
  {
    ON_3dPoint S = PointAt(d.ParameterAt((double)i / samples));
    if (std::fabs(circle.plane.DistanceTo(S)) > scaled_tol ||
        std::fabs(S.DistanceTo(circle.plane.origin) - circle.radius) > scaled_tol)
      return false;
  }
  if (plane && !circle.IsInPlane(*plane, scaled_tol))
    return false;
  double sweep = 2.0 * ON_PI;
  if (!closed)
  {
    circle.ClosestPointTo(R, &sweep);
    if (!(sweep > 0.0))
      return false;
  }
  if (arc)
    arc->Create(circle, ON_Interval(0.0, sweep));
  return true;
}

int ON_Curve::GetNurbForm(ON_NurbsCurve&, double, const ON_Interval*) const { return 0; }
int ON_Curve::HasNurbForm() const { return 0; }

ON_Curve* ON_Curve::DuplicateCurve() const
{
  ON_Object* o = DuplicateObject();
  ON_Curve* c = dynamic_cast<ON_Curve*>(o);
  if (!c)
    delete o;
  return c;
}

ON_NurbsCurve* ON_Curve::NurbsCurve(ON_NurbsCurve* p, double tol, const ON_Interval* subdomain) const
{
  ON_NurbsCurve* nc = p ? p : new ON_NurbsCurve();
  if (!GetNurbForm(*nc, tol, subdomain))
  {
    if (!p)
      delete nc;
    return nullptr;
  }
  return nc;
}

// ---- ON_CurveArray

ON_CurveArray::~ON_CurveArray() { Destroy(); }

void ON_CurveArray::Destroy()
{
  for (int i = 0; i < m_count; i++)
  {
    delete m_a[i];
    m_a[i] = nullptr;
  }
  ON_SimpleArray<ON_Curve*>::Destroy();
}
