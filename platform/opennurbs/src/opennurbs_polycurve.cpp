#include "tvr_geometry_internal.h"

ON_PolyCurve::ON_PolyCurve() = default;
ON_PolyCurve::ON_PolyCurve(int capacity) : m_segment(capacity), m_t(capacity > 0 ? capacity + 1 : 0) {}

ON_PolyCurve::ON_PolyCurve(const ON_PolyCurve& src) : ON_Curve(src)
{
  *this = src;
}

ON_PolyCurve& ON_PolyCurve::operator=(const ON_PolyCurve& src)
{
  if (this == &src)
    return *this;
  ON_Curve::operator=(src);
  Destroy();
  m_segment.Reserve(src.m_segment.Count());
  for (int i = 0; i < src.m_segment.Count(); i++)
    m_segment.Append(src.m_segment[i] ? src.m_segment[i]->DuplicateCurve() : nullptr);
  m_t = src.m_t;
  return *this;
}

ON_PolyCurve::~ON_PolyCurve() { Destroy(); }

void ON_PolyCurve::Destroy()
{
  m_segment.Destroy();
  m_t.Destroy();
}

bool ON_PolyCurve::Append(ON_Curve* c)
{
  if (!c || c == this)
    return false;
  const ON_Interval d = c->Domain();
  if (!d.IsIncreasing())
    return false;
  if (m_t.Count() == 0)
  {
    m_t.Append(d[0]);
    m_t.Append(d[1]);
  }
  else
    m_t.Append(m_t[m_t.Count() - 1] + d.Length());
  m_segment.Append(c);
  return true;
}

bool ON_PolyCurve::Prepend(ON_Curve* c)
{
  if (!c || c == this)
    return false;
  const ON_Interval d = c->Domain();
  if (!d.IsIncreasing())
    return false;
  if (m_t.Count() == 0)
  {
    m_t.Append(d[0]);
    m_t.Append(d[1]);
  }
  else
    m_t.Insert(0, m_t[0] - d.Length());
  m_segment.Insert(0, c);
  return true;
}

ON_Curve* ON_PolyCurve::SegmentCurve(int i) const
{
  return (i >= 0 && i < m_segment.Count()) ? m_segment[i] : nullptr;
}

ON_Curve* ON_PolyCurve::FirstSegmentCurve() const { return SegmentCurve(0); }
ON_Curve* ON_PolyCurve::LastSegmentCurve() const { return SegmentCurve(m_segment.Count() - 1); }

ON_Interval ON_PolyCurve::SegmentDomain(int i) const
{
  if (i < 0 || i + 1 >= m_t.Count())
    return ON_Interval();
  return ON_Interval(m_t[i], m_t[i + 1]);
}

ON_BOOL32 ON_PolyCurve::IsValid(ON_TextLog* log) const
{
  const int n = m_segment.Count();
  if (n < 1 || m_t.Count() != n + 1)
  {
    if (log) log->Print("ON_PolyCurve has no segments or a wrong parameter count.\n");
    return false;
  }
  for (int i = 0; i < n; i++)
  {
    if (!m_segment[i] || !m_segment[i]->IsValid(log))
    {
      if (log) log->Print("ON_PolyCurve segment %d is not valid.\n", i);
      return false;
    }
    if (!(m_t[i] < m_t[i + 1]))
    {
      if (log) log->Print("ON_PolyCurve.m_t[] is not increasing at %d.\n", i);
      return false;
    }
    if (i > 0)
    {
      // Segments meet end to start.
      const ON_3dPoint a = m_segment[i - 1]->PointAtEnd(), b = m_segment[i]->PointAtStart();
      if (a.DistanceTo(b) > ON_SQRT_EPSILON * (1.0 + a.MaximumCoordinate()))
      {
        if (log) log->Print("ON_PolyCurve segments %d and %d do not meet.\n", i - 1, i);
        return false;
      }
    }
  }
  return true;
}

ON_Object* ON_PolyCurve::DuplicateObject() const { return new ON_PolyCurve(*this); }

int ON_PolyCurve::Dimension() const
{
  const ON_Curve* c = FirstSegmentCurve();
  return c ? c->Dimension() : 0;
}

ON_BOOL32 ON_PolyCurve::GetBBox(double* boxmin, double* boxmax, ON_BOOL32 bGrowBox) const
{
  bool rc = false;
  for (int i = 0; i < m_segment.Count(); i++)
    if (m_segment[i] && m_segment[i]->GetBBox(boxmin, boxmax, bGrowBox || rc))
      rc = true;
  return rc;
}

ON_BOOL32 ON_PolyCurve::Transform(const ON_Xform& xf)
{
  bool rc = true;
  for (int i = 0; i < m_segment.Count(); i++)
    if (m_segment[i] && !m_segment[i]->Transform(xf))
      rc = false;
  return rc;
}

ON_Interval ON_PolyCurve::Domain() const
{
  if (m_t.Count() < 2)
    return ON_Interval();
  return ON_Interval(m_t[0], m_t[m_t.Count() - 1]);
}

ON_BOOL32 ON_PolyCurve::SetDomain(double t0, double t1)
{
  const ON_Interval d = Domain();
  if (!(t0 < t1) || !d.IsIncreasing())
    return false;
  const int n = m_t.Count();
  for (int i = 0; i < n; i++)
    m_t[i] = (i == n - 1) ? t1 : t0 + (m_t[i] - d[0]) * (t1 - t0) / d.Length();
  return true;
}

int ON_PolyCurve::Degree() const
{
  int d = 0;
  for (int i = 0; i < m_segment.Count(); i++)
    if (m_segment[i] && m_segment[i]->Degree() > d)
      d = m_segment[i]->Degree();
  return d;
}

ON_BOOL32 ON_PolyCurve::Evaluate(double t, int der_count, int v_stride, double* v, int side, int* hint) const
{
  const int n = m_segment.Count();
  if (!v || n < 1 || m_t.Count() != n + 1)
    return false;
  int i = 0;
  while (i < n - 1 && (side < 0 ? m_t[i + 1] < t : m_t[i + 1] <= t))
    i++;
  const ON_Curve* c = m_segment[i];
  if (!c)
    return false;
  const ON_Interval sd = c->Domain();
  const double scale = sd.Length() / (m_t[i + 1] - m_t[i]);
  const double s = sd[0] + (t - m_t[i]) * scale;
  if (!c->Evaluate(s, der_count, v_stride, v, side, hint))
    return false;
  double f = 1.0;
  for (int d = 1; d <= der_count; d++)
  {
    f *= scale;
    for (int k = 0; k < v_stride; k++)
      v[d * v_stride + k] *= f;
  }
  return true;
}

// Only a single-segment poly-curve has a NURBS form here.
int ON_PolyCurve::GetNurbForm(ON_NurbsCurve& nc, double tolerance, const ON_Interval* subdomain) const
{
  if (m_segment.Count() != 1 || !m_segment[0] || (subdomain && *subdomain != Domain()))
    return 0;
  int rc = m_segment[0]->GetNurbForm(nc, tolerance, nullptr);
  if (rc)
    nc.SetDomain(m_t[0], m_t[1]);
  return rc;
}
