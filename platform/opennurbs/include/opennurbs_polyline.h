// Polyline: a list of points joined by straight segments.
#pragma once

#include "opennurbs_point.h"

class ON_CLASS ON_Polyline : public ON_3dPointArray
{
public:
  ON_Polyline() = default;
  ON_Polyline(const ON_3dPointArray& points) : ON_3dPointArray(points) {}
  ON_Polyline& operator=(const ON_3dPointArray& points);

  // At least two points and no two neighbours closer than tolerance.
  bool IsValid(double tolerance = 0.0) const;
  int PointCount() const { return m_count; }
  int SegmentCount() const { return m_count > 0 ? m_count - 1 : 0; }
  // At least four points, the last equal to the first (within tolerance;
  // exactly when it is 0), and a point between them that differs from both.
  bool IsClosed(double tolerance = 0.0) const;
  double Length() const;
  ON_3dVector SegmentDirection(int segment_index) const;
  ON_3dVector SegmentTangent(int segment_index) const;
  ON_3dPoint PointAt(double t) const;  // segment i runs from t = i to t = i + 1
};
