#include "opennurbs.h"

ON_Polyline& ON_Polyline::operator=(const ON_3dPointArray& points)
{
  ON_3dPointArray::operator=(points);
  return *this;
}

bool ON_Polyline::IsValid(double tolerance) const
{
  if (m_count < 2)
    return false;
  for (int i = 0; i < m_count; i++)
    if (!m_a[i].IsValid())
      return false;
  for (int i = 1; i < m_count; i++)
  {
    if (tolerance > 0.0 ? m_a[i].DistanceTo(m_a[i - 1]) <= tolerance : m_a[i] == m_a[i - 1])
      return false;
  }
  return true;
}

bool ON_Polyline::IsClosed(double tolerance) const
{
  const int last = m_count - 1;
  if (last < 3)
    return false;
  auto same = [tolerance](const ON_3dPoint& a, const ON_3dPoint& b) {
    return tolerance > 0.0 ? a.DistanceTo(b) <= tolerance : a == b;
  };
  if (!same(m_a[0], m_a[last]))
    return false;
  for (int i = 1; i < last; i++)
    if (!same(m_a[i], m_a[0]) && !same(m_a[i], m_a[last]))
      return true;
  return false;
}

double ON_Polyline::Length() const
{
  double l = 0.0;
  for (int i = 1; i < m_count; i++)
    l += m_a[i].DistanceTo(m_a[i - 1]);
  return l;
}

ON_3dVector ON_Polyline::SegmentDirection(int i) const
{
  if (i < 0 || i + 1 >= m_count)
    return ON_3dVector(0, 0, 0);
  return m_a[i + 1] - m_a[i];
}

ON_3dVector ON_Polyline::SegmentTangent(int i) const
{
  ON_3dVector v = SegmentDirection(i);
  v.Unitize();
  return v;
}

ON_3dPoint ON_Polyline::PointAt(double t) const
{
  if (m_count < 1)
    return ON_UNSET_POINT;
  if (m_count == 1 || t <= 0.0)
    return m_a[0];
  int i = (int)std::floor(t);
  if (i >= m_count - 1)
    return m_a[m_count - 1];
  double s = t - i;
  return ON_3dPoint((1.0 - s) * m_a[i].x + s * m_a[i + 1].x, (1.0 - s) * m_a[i].y + s * m_a[i + 1].y,
                    (1.0 - s) * m_a[i].z + s * m_a[i + 1].z);
}
