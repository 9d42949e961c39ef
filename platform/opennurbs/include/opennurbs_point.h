// Points, vectors, intervals and bounding boxes.
#pragma once

#include "opennurbs_array.h"

class ON_CLASS ON_Xform;
class ON_CLASS ON_3dVector;
class ON_CLASS ON_3fPoint;
class ON_CLASS ON_3fVector;

class ON_CLASS ON_Interval
{
public:
  ON_Interval();  // both ends unset
  ON_Interval(double t0, double t1);

  double& operator[](int i) { return m_t[i]; }
  double operator[](int i) const { return m_t[i]; }
  double Min() const;
  double Max() const;
  double Length() const;  // m_t[1] - m_t[0]
  double Mid() const;
  bool Set(double t0, double t1);
  bool IsValid() const;        // both ends valid
  bool IsIncreasing() const;   // m_t[0] < m_t[1]
  bool IsDecreasing() const;
  bool IsEmptyInterval() const;  // an end unset
  bool IsSingleton() const;
  bool Includes(double t, bool bTestOpenInterval = false) const;
  double ParameterAt(double normalized) const;
  double NormalizedParameterAt(double t) const;
  void Swap();
  void Destroy();  // both ends unset
  bool operator==(const ON_Interval& other) const;
  bool operator!=(const ON_Interval& other) const;

  double m_t[2];
};

class ON_CLASS ON_2dPoint
{
public:
  double x, y;
  ON_2dPoint() : x(0.0), y(0.0) {}
  ON_2dPoint(double xx, double yy) : x(xx), y(yy) {}
  bool operator==(const ON_2dPoint& p) const { return x == p.x && y == p.y; }
  bool operator!=(const ON_2dPoint& p) const { return !(*this == p); }
};

class ON_CLASS ON_2fPoint
{
public:
  float x, y;
  ON_2fPoint() : x(0.0f), y(0.0f) {}
  ON_2fPoint(float xx, float yy) : x(xx), y(yy) {}
  bool operator==(const ON_2fPoint& p) const { return x == p.x && y == p.y; }
  bool operator!=(const ON_2fPoint& p) const { return !(*this == p); }
};

class ON_CLASS ON_3dPoint
{
public:
  double x, y, z;

  ON_3dPoint() : x(0.0), y(0.0), z(0.0) {}
  ON_3dPoint(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
  explicit ON_3dPoint(const double* p);  // p[0], p[1], p[2]; null gives the origin
  ON_3dPoint(const ON_3fPoint& p);
  explicit ON_3dPoint(const ON_3dVector& v);

  double& operator[](int i) { return (&x)[i]; }
  double operator[](int i) const { return (&x)[i]; }
  operator double*() { return &x; }
  operator const double*() const { return &x; }

  ON_3dPoint& operator+=(const ON_3dVector& v);
  ON_3dPoint& operator-=(const ON_3dVector& v);
  ON_3dPoint& operator*=(double d);
  ON_3dPoint& operator/=(double d);
  ON_3dPoint operator+(const ON_3dPoint& p) const;
  ON_3dPoint operator+(const ON_3dVector& v) const;
  ON_3dVector operator-(const ON_3dPoint& p) const;
  ON_3dPoint operator-(const ON_3dVector& v) const;
  ON_3dPoint operator*(double d) const;
  ON_3dPoint operator/(double d) const;
  bool operator==(const ON_3dPoint& p) const;
  bool operator!=(const ON_3dPoint& p) const;

  void Set(double xx, double yy, double zz);
  double DistanceTo(const ON_3dPoint& p) const;
  bool IsValid() const;  // every coordinate finite and set
  double MaximumCoordinate() const;
  void Zero();
  void Transform(const ON_Xform& xform);
};

ON_DECL ON_3dPoint operator*(double d, const ON_3dPoint& p);

class ON_CLASS ON_3fPoint
{
public:
  float x, y, z;

  ON_3fPoint() : x(0.0f), y(0.0f), z(0.0f) {}
  ON_3fPoint(float xx, float yy, float zz) : x(xx), y(yy), z(zz) {}
  ON_3fPoint(const ON_3dPoint& p) : x((float)p.x), y((float)p.y), z((float)p.z) {}

  float& operator[](int i) { return (&x)[i]; }
  float operator[](int i) const { return (&x)[i]; }
  bool operator==(const ON_3fPoint& p) const { return x == p.x && y == p.y && z == p.z; }
  bool operator!=(const ON_3fPoint& p) const { return !(*this == p); }

  void Set(float xx, float yy, float zz) { x = xx; y = yy; z = zz; }
  double DistanceTo(const ON_3fPoint& p) const;
  bool IsValid() const;
  void Transform(const ON_Xform& xform);
};

class ON_CLASS ON_3dVector
{
public:
  double x, y, z;

  ON_3dVector() : x(0.0), y(0.0), z(0.0) {}
  ON_3dVector(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
  explicit ON_3dVector(const double* v);
  explicit ON_3dVector(const ON_3dPoint& p) : x(p.x), y(p.y), z(p.z) {}
  ON_3dVector(const ON_3fVector& v);

  double& operator[](int i) { return (&x)[i]; }
  double operator[](int i) const { return (&x)[i]; }

  ON_3dVector operator-() const { return ON_3dVector(-x, -y, -z); }
  ON_3dVector& operator+=(const ON_3dVector& v);
  ON_3dVector& operator-=(const ON_3dVector& v);
  ON_3dVector& operator*=(double d);
  ON_3dVector& operator/=(double d);
  ON_3dVector operator+(const ON_3dVector& v) const;
  ON_3dVector operator-(const ON_3dVector& v) const;
  ON_3dVector operator*(double d) const;
  ON_3dVector operator/(double d) const;
  double operator*(const ON_3dVector& v) const;  // dot product
  bool operator==(const ON_3dVector& v) const;
  bool operator!=(const ON_3dVector& v) const;

  void Set(double xx, double yy, double zz);
  double Length() const;
  double LengthSquared() const;
  bool Unitize();          // false (vector unchanged) for a zero vector
  bool IsZero() const;     // every coordinate exactly 0
  bool IsTiny(double tiny_tol = ON_ZERO_TOLERANCE) const;
  bool IsUnitVector() const;
  bool IsValid() const;
  void Reverse();
  void Zero();
  // Makes this a vector perpendicular to v (not unitized): the two largest
  // coordinates of v swapped, one negated, the third set to 0.  False when v is zero.
  bool PerpendicularTo(const ON_3dVector& v);
  // 1 parallel, -1 anti-parallel, 0 neither (angle tolerance in radians).
  int IsParallelTo(const ON_3dVector& v, double angle_tolerance = ON_PI / 180.0) const;
  bool IsPerpendicularTo(const ON_3dVector& v, double angle_tolerance = ON_PI / 180.0) const;
  void Transform(const ON_Xform& xform);  // linear part only
};

ON_DECL ON_3dVector operator*(double d, const ON_3dVector& v);
ON_DECL ON_3dVector ON_CrossProduct(const ON_3dVector& a, const ON_3dVector& b);
ON_DECL double ON_DotProduct(const ON_3dVector& a, const ON_3dVector& b);

class ON_CLASS ON_3fVector
{
public:
  float x, y, z;

  ON_3fVector() : x(0.0f), y(0.0f), z(0.0f) {}
  ON_3fVector(float xx, float yy, float zz) : x(xx), y(yy), z(zz) {}
  ON_3fVector(const ON_3dVector& v) : x((float)v.x), y((float)v.y), z((float)v.z) {}

  float& operator[](int i) { return (&x)[i]; }
  float operator[](int i) const { return (&x)[i]; }
  bool operator==(const ON_3fVector& v) const { return x == v.x && y == v.y && z == v.z; }
  bool operator!=(const ON_3fVector& v) const { return !(*this == v); }
  double Length() const;
  bool Unitize();
};

// Homogeneous point: (x, y, z) is the Euclidean point times w.
class ON_CLASS ON_4dPoint
{
public:
  double x, y, z, w;
  ON_4dPoint() : x(0.0), y(0.0), z(0.0), w(1.0) {}
  ON_4dPoint(double xx, double yy, double zz, double ww) : x(xx), y(yy), z(zz), w(ww) {}
  ON_4dPoint(const ON_3dPoint& p) : x(p.x), y(p.y), z(p.z), w(1.0) {}
  double& operator[](int i) { return (&x)[i]; }
  double operator[](int i) const { return (&x)[i]; }
};

ON_EXTERN_DECL const ON_3dPoint ON_origin;
ON_EXTERN_DECL const ON_3dPoint ON_UNSET_POINT;
ON_EXTERN_DECL const ON_3dVector ON_xaxis;
ON_EXTERN_DECL const ON_3dVector ON_yaxis;
ON_EXTERN_DECL const ON_3dVector ON_zaxis;

class ON_CLASS ON_BoundingBox
{
public:
  ON_BoundingBox();  // empty box: min (1,0,0) > max (-1,0,0)
  ON_BoundingBox(const ON_3dPoint& min_pt, const ON_3dPoint& max_pt);

  ON_3dPoint& operator[](int i) { return i ? m_max : m_min; }
  const ON_3dPoint& operator[](int i) const { return i ? m_max : m_min; }
  const ON_3dPoint& Min() const { return m_min; }
  const ON_3dPoint& Max() const { return m_max; }
  ON_3dPoint Center() const;
  ON_3dVector Diagonal() const;
  bool IsValid() const;  // min <= max on every axis, both finite
  bool IsEmpty() const;
  void Destroy();        // back to the empty box
  bool Set(const ON_3dPoint& P, int bGrowBox = false);
  bool Set(int dim, int is_rat, int count, int stride, const double* points, int bGrowBox = false);
  void Union(const ON_BoundingBox& other);
  bool IsPointIn(const ON_3dPoint& P, int bStrictlyIn = false) const;

  ON_3dPoint m_min;
  ON_3dPoint m_max;
};

class ON_CLASS ON_3dPointArray : public ON_SimpleArray<ON_3dPoint>
{
public:
  ON_3dPointArray() = default;
  explicit ON_3dPointArray(int capacity) : ON_SimpleArray<ON_3dPoint>(capacity > 0 ? capacity : 0) {}
  ON_3dPointArray(const ON_SimpleArray<ON_3dPoint>& a) : ON_SimpleArray<ON_3dPoint>(a) {}
  ON_3dPointArray& operator=(const ON_SimpleArray<ON_3dPoint>& a)
  {
    ON_SimpleArray<ON_3dPoint>::operator=(a);
    return *this;
  }
  ON_BoundingBox BoundingBox() const;
  bool Translate(const ON_3dVector& delta);
  bool Transform(const ON_Xform& xform);
};

class ON_CLASS ON_3fPointArray : public ON_SimpleArray<ON_3fPoint>
{
public:
  ON_3fPointArray() = default;
  explicit ON_3fPointArray(int capacity) : ON_SimpleArray<ON_3fPoint>(capacity > 0 ? capacity : 0) {}
  ON_3fPointArray(const ON_SimpleArray<ON_3fPoint>& a) : ON_SimpleArray<ON_3fPoint>(a) {}
  ON_3fPointArray& operator=(const ON_SimpleArray<ON_3fPoint>& a)
  {
    ON_SimpleArray<ON_3fPoint>::operator=(a);
    return *this;
  }
  ON_BoundingBox BoundingBox() const;
};

class ON_CLASS ON_3fVectorArray : public ON_SimpleArray<ON_3fVector>
{
public:
  ON_3fVectorArray() = default;
  explicit ON_3fVectorArray(int capacity) : ON_SimpleArray<ON_3fVector>(capacity > 0 ? capacity : 0) {}
};

class ON_CLASS ON_2fPointArray : public ON_SimpleArray<ON_2fPoint>
{
public:
  ON_2fPointArray() = default;
  explicit ON_2fPointArray(int capacity) : ON_SimpleArray<ON_2fPoint>(capacity > 0 ? capacity : 0) {}
};
