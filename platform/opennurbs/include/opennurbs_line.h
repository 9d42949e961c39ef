// Line segment from one point to another.
#pragma once

#include "opennurbs_xform.h"

class ON_CLASS ON_Line
{
public:
  ON_3dPoint from;
  ON_3dPoint to;

  ON_Line() = default;
  ON_Line(const ON_3dPoint& start, const ON_3dPoint& end) : from(start), to(end) {}

  ON_3dPoint& operator[](int i) { return i ? to : from; }
  const ON_3dPoint& operator[](int i) const { return i ? to : from; }
  bool Create(const ON_3dPoint& start, const ON_3dPoint& end);
  bool IsValid() const;  // both ends valid and distinct
  double Length() const;
  ON_3dVector Direction() const;  // to - from
  ON_3dVector Tangent() const;    // unit direction
  ON_3dPoint PointAt(double t) const;  // (1-t)*from + t*to
  bool ClosestPointTo(const ON_3dPoint& point, double* t) const;
  ON_3dPoint ClosestPointTo(const ON_3dPoint& point) const;
  double DistanceTo(const ON_3dPoint& point) const;
  ON_BoundingBox BoundingBox() const;
  bool Transform(const ON_Xform& xform);
  void Reverse();
};
