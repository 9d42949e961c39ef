#include "opennurbs.h"

// ---- ON_Interval

ON_Interval::ON_Interval()
{
  m_t[0] = m_t[1] = ON_UNSET_VALUE;
}

ON_Interval::ON_Interval(double t0, double t1)
{
  m_t[0] = t0;
  m_t[1] = t1;
}

double ON_Interval::Min() const { return m_t[0] <= m_t[1] ? m_t[0] : m_t[1]; }
double ON_Interval::Max() const { return m_t[0] <= m_t[1] ? m_t[1] : m_t[0]; }
double ON_Interval::Length() const { return m_t[1] - m_t[0]; }
double ON_Interval::Mid() const { return 0.5 * (m_t[0] + m_t[1]); }

bool ON_Interval::Set(double t0, double t1)
{
  m_t[0] = t0;
  m_t[1] = t1;
  return true;
}

bool ON_Interval::IsValid() const { return ON_IsValid(m_t[0]) && ON_IsValid(m_t[1]); }
bool ON_Interval::IsIncreasing() const { return IsValid() && m_t[0] < m_t[1]; }
bool ON_Interval::IsDecreasing() const { return IsValid() && m_t[0] > m_t[1]; }
bool ON_Interval::IsEmptyInterval() const { return m_t[0] == ON_UNSET_VALUE && m_t[1] == ON_UNSET_VALUE; }
bool ON_Interval::IsSingleton() const { return IsValid() && m_t[0] == m_t[1]; }

bool ON_Interval::Includes(double t, bool bTestOpenInterval) const
{
  if (!ON_IsValid(t) || !IsValid())
    return false;
  return bTestOpenInterval ? (Min() < t && t < Max()) : (Min() <= t && t <= Max());
}

double ON_Interval::ParameterAt(double s) const
{
  return ON_IsValid(s) ? (1.0 - s) * m_t[0] + s * m_t[1] : ON_UNSET_VALUE;
}

double ON_Interval::NormalizedParameterAt(double t) const
{
  if (!ON_IsValid(t))
    return ON_UNSET_VALUE;
  double d = m_t[1] - m_t[0];
  return d != 0.0 ? (t - m_t[0]) / d : (t == m_t[0] ? 0.0 : ON_UNSET_VALUE);
}

void ON_Interval::Swap()
{
  double t = m_t[0];
  m_t[0] = m_t[1];
  m_t[1] = t;
}

void ON_Interval::Destroy() { m_t[0] = m_t[1] = ON_UNSET_VALUE; }
bool ON_Interval::operator==(const ON_Interval& o) const { return m_t[0] == o.m_t[0] && m_t[1] == o.m_t[1]; }
bool ON_Interval::operator!=(const ON_Interval& o) const { return !(*this == o); }

// ---- ON_3dPoint

ON_3dPoint::ON_3dPoint(const double* p)
{
  if (p)
  {
    x = p[0];
    y = p[1];
    z = p[2];
  }
  else
    x = y = z = 0.0;
}

ON_3dPoint::ON_3dPoint(const ON_3fPoint& p) : x(p.x), y(p.y), z(p.z) {}
ON_3dPoint::ON_3dPoint(const ON_3dVector& v) : x(v.x), y(v.y), z(v.z) {}

ON_3dPoint& ON_3dPoint::operator+=(const ON_3dVector& v) { x += v.x; y += v.y; z += v.z; return *this; }
ON_3dPoint& ON_3dPoint::operator-=(const ON_3dVector& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
ON_3dPoint& ON_3dPoint::operator*=(double d) { x *= d; y *= d; z *= d; return *this; }
ON_3dPoint& ON_3dPoint::operator/=(double d) { return *this *= (1.0 / d); }
ON_3dPoint ON_3dPoint::operator+(const ON_3dPoint& p) const { return ON_3dPoint(x + p.x, y + p.y, z + p.z); }
ON_3dPoint ON_3dPoint::operator+(const ON_3dVector& v) const { return ON_3dPoint(x + v.x, y + v.y, z + v.z); }
ON_3dVector ON_3dPoint::operator-(const ON_3dPoint& p) const { return ON_3dVector(x - p.x, y - p.y, z - p.z); }
ON_3dPoint ON_3dPoint::operator-(const ON_3dVector& v) const { return ON_3dPoint(x - v.x, y - v.y, z - v.z); }
ON_3dPoint ON_3dPoint::operator*(double d) const { return ON_3dPoint(x * d, y * d, z * d); }
ON_3dPoint ON_3dPoint::operator/(double d) const { return *this * (1.0 / d); }
bool ON_3dPoint::operator==(const ON_3dPoint& p) const { return x == p.x && y == p.y && z == p.z; }
bool ON_3dPoint::operator!=(const ON_3dPoint& p) const { return !(*this == p); }
ON_3dPoint operator*(double d, const ON_3dPoint& p) { return p * d; }

void ON_3dPoint::Set(double xx, double yy, double zz) { x = xx; y = yy; z = zz; }

double ON_3dPoint::DistanceTo(const ON_3dPoint& p) const
{
  return (*this - p).Length();
}

bool ON_3dPoint::IsValid() const { return ON_IsValid(x) && ON_IsValid(y) && ON_IsValid(z); }

double ON_3dPoint::MaximumCoordinate() const
{
  return std::fmax(std::fabs(x), std::fmax(std::fabs(y), std::fabs(z)));
}

void ON_3dPoint::Zero() { x = y = z = 0.0; }

void ON_3dPoint::Transform(const ON_Xform& xf)
{
  *this = xf * *this;
}

// ---- ON_3fPoint

double ON_3fPoint::DistanceTo(const ON_3fPoint& p) const
{
  return ON_3dPoint(*this).DistanceTo(ON_3dPoint(p));
}

bool ON_3fPoint::IsValid() const { return ON_IsValidFloat(x) && ON_IsValidFloat(y) && ON_IsValidFloat(z); }

void ON_3fPoint::Transform(const ON_Xform& xf)
{
  *this = ON_3fPoint(xf * ON_3dPoint(*this));
}

// ---- ON_3dVector

ON_3dVector::ON_3dVector(const double* v)
{
  if (v)
  {
    x = v[0];
    y = v[1];
    z = v[2];
  }
  else
    x = y = z = 0.0;
}

ON_3dVector::ON_3dVector(const ON_3fVector& v) : x(v.x), y(v.y), z(v.z) {}

ON_3dVector& ON_3dVector::operator+=(const ON_3dVector& v) { x += v.x; y += v.y; z += v.z; return *this; }
ON_3dVector& ON_3dVector::operator-=(const ON_3dVector& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
ON_3dVector& ON_3dVector::operator*=(double d) { x *= d; y *= d; z *= d; return *this; }
ON_3dVector& ON_3dVector::operator/=(double d) { return *this *= (1.0 / d); }
ON_3dVector ON_3dVector::operator+(const ON_3dVector& v) const { return ON_3dVector(x + v.x, y + v.y, z + v.z); }
ON_3dVector ON_3dVector::operator-(const ON_3dVector& v) const { return ON_3dVector(x - v.x, y - v.y, z - v.z); }
ON_3dVector ON_3dVector::operator*(double d) const { return ON_3dVector(x * d, y * d, z * d); }
ON_3dVector ON_3dVector::operator/(double d) const { return *this * (1.0 / d); }
double ON_3dVector::operator*(const ON_3dVector& v) const { return x * v.x + y * v.y + z * v.z; }
bool ON_3dVector::operator==(const ON_3dVector& v) const { return x == v.x && y == v.y && z == v.z; }
bool ON_3dVector::operator!=(const ON_3dVector& v) const { return !(*this == v); }
ON_3dVector operator*(double d, const ON_3dVector& v) { return v * d; }

void ON_3dVector::Set(double xx, double yy, double zz) { x = xx; y = yy; z = zz; }

double ON_3dVector::Length() const
{
  // hypot keeps tiny and huge coordinates from under- or overflowing.
  return std::hypot(std::hypot(x, y), z);
}

double ON_3dVector::LengthSquared() const { return x * x + y * y + z * z; }

bool ON_3dVector::Unitize()
{
  double d = Length();
  if (!(d > 0.0) || !std::isfinite(d))
    return false;
  x /= d;
  y /= d;
  z /= d;
  return true;
}

bool ON_3dVector::IsZero() const { return x == 0.0 && y == 0.0 && z == 0.0; }

bool ON_3dVector::IsTiny(double tiny_tol) const
{
  return std::fabs(x) <= tiny_tol && std::fabs(y) <= tiny_tol && std::fabs(z) <= tiny_tol;
}

bool ON_3dVector::IsUnitVector() const
{
  return IsValid() && std::fabs(Length() - 1.0) <= ON_SQRT_EPSILON;
}

bool ON_3dVector::IsValid() const { return ON_IsValid(x) && ON_IsValid(y) && ON_IsValid(z); }
void ON_3dVector::Reverse() { x = -x; y = -y; z = -z; }
void ON_3dVector::Zero() { x = y = z = 0.0; }

bool ON_3dVector::PerpendicularTo(const ON_3dVector& v)
{
  // i: the largest coordinate of v, j: the next, k: the smallest (ties
  // settled in openNURBS's order).  result[i] = -v[j], result[j] = v[i],
  // result[k] = 0, so that result . v = 0.
  const double ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
  int i, j, k;
  if (ay > ax)
  {
    if (az > ay) { i = 2; j = 1; k = 0; }
    else if (az >= ax) { i = 1; j = 2; k = 0; }
    else { i = 1; j = 0; k = 2; }
  }
  else if (az > ax) { i = 2; j = 0; k = 1; }
  else if (az > ay) { i = 0; j = 2; k = 1; }
  else { i = 0; j = 1; k = 2; }
  const double a = v[i], b = -v[j];
  (*this)[i] = b;
  (*this)[j] = a;
  (*this)[k] = 0.0;
  return a != 0.0;
}

int ON_3dVector::IsParallelTo(const ON_3dVector& v, double angle_tolerance) const
{
  double l = Length() * v.Length();
  if (!(l > 0.0))
    return 0;
  double c = (*this * v) / l;
  double cos_tol = std::cos(angle_tolerance);
  if (c >= cos_tol)
    return 1;
  if (c <= -cos_tol)
    return -1;
  return 0;
}

bool ON_3dVector::IsPerpendicularTo(const ON_3dVector& v, double angle_tolerance) const
{
  double l = Length() * v.Length();
  if (!(l > 0.0))
    return false;
  return std::fabs((*this * v) / l) <= std::sin(angle_tolerance);
}

void ON_3dVector::Transform(const ON_Xform& xf)
{
  *this = xf * *this;
}

ON_3dVector ON_CrossProduct(const ON_3dVector& a, const ON_3dVector& b)
{
  return ON_3dVector(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

double ON_DotProduct(const ON_3dVector& a, const ON_3dVector& b)
{
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// ---- ON_3fVector

double ON_3fVector::Length() const { return ON_3dVector(*this).Length(); }

bool ON_3fVector::Unitize()
{
  ON_3dVector v(*this);
  if (!v.Unitize())
    return false;
  *this = ON_3fVector(v);
  return true;
}

// ---- globals

const ON_3dPoint ON_origin(0.0, 0.0, 0.0);
const ON_3dPoint ON_UNSET_POINT(ON_UNSET_VALUE, ON_UNSET_VALUE, ON_UNSET_VALUE);
const ON_3dVector ON_xaxis(1.0, 0.0, 0.0);
const ON_3dVector ON_yaxis(0.0, 1.0, 0.0);
const ON_3dVector ON_zaxis(0.0, 0.0, 1.0);

// ---- ON_BoundingBox

ON_BoundingBox::ON_BoundingBox() : m_min(1.0, 0.0, 0.0), m_max(-1.0, 0.0, 0.0) {}
ON_BoundingBox::ON_BoundingBox(const ON_3dPoint& a, const ON_3dPoint& b) : m_min(a), m_max(b) {}

ON_3dPoint ON_BoundingBox::Center() const { return (m_min + m_max) * 0.5; }
ON_3dVector ON_BoundingBox::Diagonal() const { return m_max - m_min; }

bool ON_BoundingBox::IsValid() const
{
  return m_min.IsValid() && m_max.IsValid() && m_min.x <= m_max.x && m_min.y <= m_max.y && m_min.z <= m_max.z;
}

bool ON_BoundingBox::IsEmpty() const { return !IsValid(); }

void ON_BoundingBox::Destroy()
{
  m_min.Set(1.0, 0.0, 0.0);
  m_max.Set(-1.0, 0.0, 0.0);
}

bool ON_BoundingBox::Set(const ON_3dPoint& P, int bGrowBox)
{
  if (bGrowBox && IsValid())
  {
    for (int i = 0; i < 3; i++)
    {
      if (P[i] < m_min[i]) m_min[i] = P[i];
      if (P[i] > m_max[i]) m_max[i] = P[i];
    }
  }
  else
  {
    m_min = P;
    m_max = P;
  }
  return true;
}

bool ON_BoundingBox::Set(int dim, int is_rat, int count, int stride, const double* points, int bGrowBox)
{
  if (dim < 1 || count < 1 || !points || stride < dim + (is_rat ? 1 : 0))
    return false;
  for (int i = 0; i < count; i++)
  {
    const double* p = points + (size_t)i * stride;
    ON_3dPoint P(0.0, 0.0, 0.0);
    double w = is_rat ? p[dim] : 1.0;
    if (w == 0.0)
      continue;
    for (int d = 0; d < dim && d < 3; d++)
      P[d] = p[d] / w;
    Set(P, bGrowBox || i > 0);
  }
  return true;
}

void ON_BoundingBox::Union(const ON_BoundingBox& o)
{
  if (!o.IsValid())
    return;
  if (!IsValid())
  {
    *this = o;
    return;
  }
  Set(o.m_min, true);
  Set(o.m_max, true);
}

bool ON_BoundingBox::IsPointIn(const ON_3dPoint& P, int bStrictlyIn) const
{
  for (int i = 0; i < 3; i++)
  {
    if (bStrictlyIn ? !(m_min[i] < P[i] && P[i] < m_max[i]) : !(m_min[i] <= P[i] && P[i] <= m_max[i]))
      return false;
  }
  return true;
}

// ---- point arrays

ON_BoundingBox ON_3dPointArray::BoundingBox() const
{
  ON_BoundingBox bbox;
  if (m_count > 0)
    bbox.Set(3, false, m_count, 3, &m_a[0].x, false);
  return bbox;
}

bool ON_3dPointArray::Translate(const ON_3dVector& delta)
{
  for (int i = 0; i < m_count; i++)
    m_a[i] += delta;
  return m_count > 0;
}

bool ON_3dPointArray::Transform(const ON_Xform& xform)
{
  for (int i = 0; i < m_count; i++)
    m_a[i].Transform(xform);
  return m_count > 0;
}

ON_BoundingBox ON_3fPointArray::BoundingBox() const
{
  ON_BoundingBox bbox;
  for (int i = 0; i < m_count; i++)
    bbox.Set(ON_3dPoint(m_a[i]), i > 0);
  return bbox;
}
