// Planes with an orthonormal frame.
#pragma once

#include "opennurbs_xform.h"

// a*x + b*y + c*z + d = 0, kept as x, y, z, d.
class ON_CLASS ON_PlaneEquation
{
public:
  double x = 0.0, y = 0.0, z = 0.0, d = 0.0;
  double ValueAt(const ON_3dPoint& P) const { return x * P.x + y * P.y + z * P.z + d; }
};

class ON_CLASS ON_Plane
{
public:
  ON_Plane();  // the world xy plane
  // x axis chosen with ON_3dVector::PerpendicularTo(normal).
  ON_Plane(const ON_3dPoint& origin, const ON_3dVector& normal);
  ON_Plane(const ON_3dPoint& origin, const ON_3dVector& x_dir, const ON_3dVector& y_dir);
  ON_Plane(const ON_3dPoint& origin, const ON_3dPoint& x_point, const ON_3dPoint& plane_point);

  bool CreateFromNormal(const ON_3dPoint& origin, const ON_3dVector& normal);
  // x axis along x_dir; y axis is y_dir less its part along x, unitized.
  bool CreateFromFrame(const ON_3dPoint& origin, const ON_3dVector& x_dir, const ON_3dVector& y_dir);
  bool CreateFromPoints(const ON_3dPoint& origin, const ON_3dPoint& x_point, const ON_3dPoint& plane_point);

  bool IsValid() const;  // finite, orthonormal, right-handed
  const ON_3dPoint& Origin() const { return origin; }
  const ON_3dVector& Xaxis() const { return xaxis; }
  const ON_3dVector& Yaxis() const { return yaxis; }
  const ON_3dVector& Normal() const { return zaxis; }
  void SetOrigin(const ON_3dPoint& origin);
  bool UpdateEquation();

  ON_3dPoint PointAt(double s, double t) const;
  ON_3dPoint PointAt(double s, double t, double c) const;
  bool ClosestPointTo(ON_3dPoint point, double* s, double* t) const;
  ON_3dPoint ClosestPointTo(ON_3dPoint point) const;
  double DistanceTo(const ON_3dPoint& point) const;  // signed, along the normal
  bool Transform(const ON_Xform& xform);
  bool Flip();  // swaps the x and y axes, reverses the normal
  bool operator==(const ON_Plane& other) const;
  bool operator!=(const ON_Plane& other) const;

  ON_3dPoint origin;
  ON_3dVector xaxis;
  ON_3dVector yaxis;
  ON_3dVector zaxis;
  ON_PlaneEquation plane_equation;
};

ON_EXTERN_DECL const ON_Plane ON_xy_plane;
ON_EXTERN_DECL const ON_Plane ON_yz_plane;
ON_EXTERN_DECL const ON_Plane ON_zx_plane;
