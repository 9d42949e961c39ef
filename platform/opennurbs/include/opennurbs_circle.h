// Circles, arcs and ellipses.
#pragma once

#include "opennurbs_plane.h"

class ON_CLASS ON_NurbsCurve;

// Circle in a plane, centred on the plane's origin:
// t -> origin + radius*(cos(t)*xaxis + sin(t)*yaxis), t in [0, 2pi].
class ON_CLASS ON_Circle
{
public:
  ON_Circle();  // radius 1 in the world xy plane
  ON_Circle(const ON_Plane& plane, double radius);
  ON_Circle(const ON_3dPoint& center, double radius);
  ON_Circle(const ON_Plane& plane, const ON_3dPoint& center, double radius);
  ON_Circle(const ON_3dPoint& P, const ON_3dPoint& Q, const ON_3dPoint& R);  // through three points

  bool Create(const ON_Plane& plane, double radius);
  bool Create(const ON_3dPoint& center, double radius);
  bool Create(const ON_Plane& plane, const ON_3dPoint& center, double radius);
  bool Create(const ON_3dPoint& P, const ON_3dPoint& Q, const ON_3dPoint& R);

  bool IsValid() const;  // radius > 0 and a valid plane
  bool IsInPlane(const ON_Plane& plane, double tolerance = ON_ZERO_TOLERANCE) const;

  const ON_3dPoint& Center() const { return plane.origin; }
  const ON_3dVector& Normal() const { return plane.zaxis; }
  const ON_Plane& Plane() const { return plane; }
  double Radius() const { return radius; }
  double Diameter() const { return 2.0 * radius; }
  double Circumference() const;
  ON_BoundingBox BoundingBox() const;

  ON_3dPoint PointAt(double t) const;
  ON_3dVector DerivativeAt(int d, double t) const;
  ON_3dVector TangentAt(double t) const;
  // Angle in [0, 2pi) of the point's projection; false when it is the centre.
  bool ClosestPointTo(const ON_3dPoint& point, double* t) const;
  ON_3dPoint ClosestPointTo(const ON_3dPoint& point) const;
  double EquationAt(const ON_2dPoint& plane_point) const;

  bool Transform(const ON_Xform& xform);
  bool Translate(const ON_3dVector& delta);
  bool Reverse();  // runs the other way: y axis and normal reversed

  // Rational quadratic form, 9 control points, domain [0, 2pi];
  // returns 2 (same shape, different parameters) or 0.
  int GetNurbForm(ON_NurbsCurve& nurbs_curve) const;

  ON_Plane plane;
  double radius;
};

// Part of a circle: the angles m_angle[0] to m_angle[1] (radians, increasing,
// at most 2pi apart), counterclockwise about the plane's normal.
class ON_CLASS ON_Arc : public ON_Circle
{
public:
  ON_Arc();  // unit circle, angles 0 to 2pi
  ON_Arc(const ON_Circle& circle, double angle_in_radians);
  ON_Arc(const ON_Circle& circle, ON_Interval angle_interval_in_radians);
  ON_Arc(const ON_Plane& plane, double radius, double angle_in_radians);
  ON_Arc(const ON_3dPoint& center, double radius, double angle_in_radians);
  ON_Arc(const ON_Plane& plane, const ON_3dPoint& center, double radius, double angle_in_radians);
  ON_Arc(const ON_3dPoint& start_point, const ON_3dPoint& interior_point, const ON_3dPoint& end_point);
  ON_Arc& operator=(const ON_Circle& circle);  // the full circle

  bool Create(const ON_Circle& circle, double angle_in_radians);
  bool Create(const ON_Circle& circle, ON_Interval angle_interval_in_radians);
  bool Create(const ON_Plane& plane, double radius, double angle_in_radians);
  bool Create(const ON_3dPoint& center, double radius, double angle_in_radians);
  bool Create(const ON_Plane& plane, const ON_3dPoint& center, double radius, double angle_in_radians);
  bool Create(const ON_3dPoint& start_point, const ON_3dPoint& interior_point, const ON_3dPoint& end_point);

  bool IsValid() const;
  // A full circle: |AngleRadians()| differs from 2pi by at most 1e-12.
  bool IsCircle() const;

  double AngleRadians() const;  // m_angle[1] - m_angle[0]
  double AngleDegrees() const;
  ON_Interval Domain() const { return m_angle; }
  ON_Interval DomainRadians() const { return m_angle; }
  ON_Interval DomainDegrees() const;
  bool SetAngleRadians(double angle_in_radians);  // end = start + angle
  bool SetAngleIntervalRadians(ON_Interval angle_in_radians);
  bool SetAngleDegrees(double angle_in_degrees);

  ON_3dPoint StartPoint() const;
  ON_3dPoint MidPoint() const;
  ON_3dPoint EndPoint() const;
  double Length() const;
  ON_BoundingBox BoundingBox() const;
  bool ClosestPointTo(const ON_3dPoint& point, double* t) const;  // t within the angles
  ON_3dPoint ClosestPointTo(const ON_3dPoint& point) const;
  bool Reverse();
  bool Trim(ON_Interval domain);

  // Rational quadratic form, domain = the angles; 2 on success, else 0.
  int GetNurbForm(ON_NurbsCurve& nurbs_curve) const;

  ON_Interval m_angle;
};

// Ellipse in a plane: t -> origin + radius[0]*cos(t)*xaxis + radius[1]*sin(t)*yaxis.
class ON_CLASS ON_Ellipse
{
public:
  ON_Ellipse();  // radii 1 in the world xy plane
  ON_Ellipse(const ON_Plane& plane, double radius0, double radius1);
  ON_Ellipse(const ON_Circle& circle);
  bool Create(const ON_Plane& plane, double radius0, double radius1);
  bool Create(const ON_Circle& circle);

  bool IsValid() const;  // valid plane, both radii > 0
  bool IsCircle() const;
  double Radius(int i) const { return radius[i ? 1 : 0]; }
  const ON_3dPoint& Center() const { return plane.origin; }
  const ON_3dVector& Normal() const { return plane.zaxis; }
  const ON_Plane& Plane() const { return plane; }
  ON_3dPoint PointAt(double t) const;
  ON_3dVector DerivativeAt(int d, double t) const;
  ON_3dVector TangentAt(double t) const;
  bool Transform(const ON_Xform& xform);

  // Rational, degree 2, nine control points, domain [0, 2pi]; returns 2, or 0
  // for an invalid ellipse.
  int GetNurbForm(ON_NurbsCurve& nurbs_curve) const;

  ON_Plane plane;
  double radius[2];
};
