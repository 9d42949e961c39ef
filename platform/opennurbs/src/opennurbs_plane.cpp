#include "opennurbs.h"

ON_Plane::ON_Plane() : origin(0, 0, 0), xaxis(1, 0, 0), yaxis(0, 1, 0), zaxis(0, 0, 1)
{
  UpdateEquation();
}

ON_Plane::ON_Plane(const ON_3dPoint& o, const ON_3dVector& normal) : ON_Plane()
{
  CreateFromNormal(o, normal);
}

ON_Plane::ON_Plane(const ON_3dPoint& o, const ON_3dVector& x_dir, const ON_3dVector& y_dir) : ON_Plane()
{
  CreateFromFrame(o, x_dir, y_dir);
}

ON_Plane::ON_Plane(const ON_3dPoint& o, const ON_3dPoint& x_point, const ON_3dPoint& plane_point) : ON_Plane()
{
  CreateFromPoints(o, x_point, plane_point);
}

bool ON_Plane::CreateFromNormal(const ON_3dPoint& o, const ON_3dVector& normal)
{
  origin = o;
  zaxis = normal;
  bool rc = zaxis.Unitize();
  xaxis.PerpendicularTo(zaxis);
  xaxis.Unitize();
  yaxis = ON_CrossProduct(zaxis, xaxis);
  yaxis.Unitize();
  UpdateEquation();
  return rc;
}

bool ON_Plane::CreateFromFrame(const ON_3dPoint& o, const ON_3dVector& x_dir, const ON_3dVector& y_dir)
{
  origin = o;
  xaxis = x_dir;
  xaxis.Unitize();
  yaxis = y_dir - ON_DotProduct(y_dir, xaxis) * xaxis;
  yaxis.Unitize();
  zaxis = ON_CrossProduct(xaxis, yaxis);
  bool rc = zaxis.Unitize();
  UpdateEquation();
  return rc && IsValid();
}

bool ON_Plane::CreateFromPoints(const ON_3dPoint& o, const ON_3dPoint& x_point, const ON_3dPoint& plane_point)
{
  return CreateFromFrame(o, x_point - o, plane_point - o);
}

bool ON_Plane::IsValid() const
{
  if (!origin.IsValid() || !xaxis.IsValid() || !yaxis.IsValid() || !zaxis.IsValid())
    return false;
  const double tol = ON_SQRT_EPSILON;
  if (std::fabs(xaxis.Length() - 1.0) > tol || std::fabs(yaxis.Length() - 1.0) > tol ||
      std::fabs(zaxis.Length() - 1.0) > tol)
    return false;
  if (std::fabs(xaxis * yaxis) > tol || std::fabs(yaxis * zaxis) > tol || std::fabs(zaxis * xaxis) > tol)
    return false;
  return ON_CrossProduct(xaxis, yaxis) * zaxis > 0.0;
}

void ON_Plane::SetOrigin(const ON_3dPoint& o)
{
  origin = o;
  UpdateEquation();
}

bool ON_Plane::UpdateEquation()
{
  plane_equation.x = zaxis.x;
  plane_equation.y = zaxis.y;
  plane_equation.z = zaxis.z;
  plane_equation.d = -(zaxis.x * origin.x + zaxis.y * origin.y + zaxis.z * origin.z);
  return zaxis.IsValid();
}

ON_3dPoint ON_Plane::PointAt(double s, double t) const { return origin + s * xaxis + t * yaxis; }
ON_3dPoint ON_Plane::PointAt(double s, double t, double c) const { return origin + s * xaxis + t * yaxis + c * zaxis; }

bool ON_Plane::ClosestPointTo(ON_3dPoint p, double* s, double* t) const
{
  ON_3dVector v = p - origin;
  if (s) *s = v * xaxis;
  if (t) *t = v * yaxis;
  return true;
}

ON_3dPoint ON_Plane::ClosestPointTo(ON_3dPoint p) const
{
  double s = 0, t = 0;
  ClosestPointTo(p, &s, &t);
  return PointAt(s, t);
}

double ON_Plane::DistanceTo(const ON_3dPoint& p) const { return (p - origin) * zaxis; }

bool ON_Plane::Transform(const ON_Xform& xf)
{
  ON_3dPoint o = xf * origin;
  ON_3dVector x = (xf * (origin + xaxis)) - o;
  ON_3dVector y = (xf * (origin + yaxis)) - o;
  return CreateFromFrame(o, x, y);
}

bool ON_Plane::Flip()
{
  ON_3dVector t = xaxis;
  xaxis = yaxis;
  yaxis = t;
  zaxis = -zaxis;
  UpdateEquation();
  return true;
}

bool ON_Plane::operator==(const ON_Plane& o) const
{
  return origin == o.origin && xaxis == o.xaxis && yaxis == o.yaxis && zaxis == o.zaxis;
}

bool ON_Plane::operator!=(const ON_Plane& o) const { return !(*this == o); }

const ON_Plane ON_xy_plane(ON_3dPoint(0, 0, 0), ON_3dVector(1, 0, 0), ON_3dVector(0, 1, 0));
const ON_Plane ON_yz_plane(ON_3dPoint(0, 0, 0), ON_3dVector(0, 1, 0), ON_3dVector(0, 0, 1));
const ON_Plane ON_zx_plane(ON_3dPoint(0, 0, 0), ON_3dVector(0, 0, 1), ON_3dVector(1, 0, 0));
