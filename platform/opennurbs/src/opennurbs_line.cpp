#include "opennurbs.h"

bool ON_Line::Create(const ON_3dPoint& start, const ON_3dPoint& end)
{
  from = start;
  to = end;
  return IsValid();
}

bool ON_Line::IsValid() const { return from.IsValid() && to.IsValid() && from != to; }
double ON_Line::Length() const { return from.DistanceTo(to); }
ON_3dVector ON_Line::Direction() const { return to - from; }

ON_3dVector ON_Line::Tangent() const
{
  ON_3dVector v = Direction();
  v.Unitize();
  return v;
}

ON_3dPoint ON_Line::PointAt(double t) const
{
  const double s = 1.0 - t;
  return ON_3dPoint(s * from.x + t * to.x, s * from.y + t * to.y, s * from.z + t * to.z);
}

bool ON_Line::ClosestPointTo(const ON_3dPoint& p, double* t) const
{
  ON_3dVector d = Direction();
  double l2 = d.LengthSquared();
  if (!(l2 > 0.0))
  {
    if (t) *t = 0.0;
    return false;
  }
  if (t) *t = ((p - from) * d) / l2;
  return true;
}

ON_3dPoint ON_Line::ClosestPointTo(const ON_3dPoint& p) const
{
  double t = 0.0;
  ClosestPointTo(p, &t);
  return PointAt(t);
}

double ON_Line::DistanceTo(const ON_3dPoint& p) const { return p.DistanceTo(ClosestPointTo(p)); }

ON_BoundingBox ON_Line::BoundingBox() const
{
  ON_BoundingBox b;
  b.Set(from, false);
  b.Set(to, true);
  return b;
}

bool ON_Line::Transform(const ON_Xform& xf)
{
  from.Transform(xf);
  to.Transform(xf);
  return true;
}

void ON_Line::Reverse()
{
  ON_3dPoint t = from;
  from = to;
  to = t;
}
