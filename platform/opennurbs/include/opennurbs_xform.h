// 4x4 transformation: m_xform[row][column], translation in the last column;
// points are transformed as columns (x, y, z, 1).
#pragma once

#include "opennurbs_point.h"

class ON_CLASS ON_Xform
{
public:
  double m_xform[4][4];

  ON_Xform();  // zero matrix except m_xform[3][3] = 1
  ON_Xform(int diagonal);
  ON_Xform(double diagonal);
  ON_Xform(const double m[4][4]);
  ON_Xform(const float m[4][4]);

  double* operator[](int i) { return m_xform[i]; }
  const double* operator[](int i) const { return m_xform[i]; }
  ON_Xform& operator=(const double m[4][4]);
  ON_Xform operator*(const ON_Xform& rhs) const;
  ON_3dPoint operator*(const ON_3dPoint& p) const;
  ON_3dVector operator*(const ON_3dVector& v) const;
  bool operator==(const ON_Xform& other) const;
  bool operator!=(const ON_Xform& other) const;

  void Zero();      // every entry 0
  void Identity();
  void Diagonal(double d);  // d on the first three diagonal entries, 1 at [3][3]
  void Scale(double x_scale, double y_scale, double z_scale);
  void Translation(const ON_3dVector& delta);
  void Translation(double dx, double dy, double dz);
  void Rotation(double angle_radians, ON_3dVector rotation_axis, ON_3dPoint rotation_center);
  bool IsIdentity(double zero_tolerance = 0.0) const;
  bool IsValid() const;
  void Transpose();
  double Determinant() const;
  bool Invert(double* pivot = nullptr);
  ON_Xform Inverse(double* pivot = nullptr) const;
};
