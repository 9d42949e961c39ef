// Line, arc and polyline curves.
#include "tvr_geometry_internal.h"

static void PutVector(double* v, int dim, const ON_3dVector& p)
{
  for (int c = 0; c < dim; c++)
    v[c] = c < 3 ? p[c] : 0.0;
}

// Default domain of a line curve: 0 to its length (0 to 1 when it has none).
static ON_Interval LengthDomain(double length)
{
  return ON_Interval(0.0, length > 0.0 ? length : 1.0);
}

// ---- ON_LineCurve

ON_LineCurve::ON_LineCurve() : m_line(ON_3dPoint(0, 0, 0), ON_3dPoint(1, 0, 0)), m_t(0.0, 1.0), m_dim(3) {}

ON_LineCurve::ON_LineCurve(const ON_2dPoint& a, const ON_2dPoint& b)
    : ON_LineCurve(ON_Line(ON_3dPoint(a.x, a.y, 0.0), ON_3dPoint(b.x, b.y, 0.0)))
{
  m_dim = 2;
}

ON_LineCurve::ON_LineCurve(const ON_3dPoint& a, const ON_3dPoint& b) : ON_LineCurve(ON_Line(a, b)) {}
ON_LineCurve::ON_LineCurve(const ON_Line& L) : m_line(L), m_t(LengthDomain(L.Length())), m_dim(3) {}
ON_LineCurve::ON_LineCurve(const ON_Line& L, double t0, double t1) : m_line(L), m_t(t0, t1), m_dim(3) {}

ON_LineCurve& ON_LineCurve::operator=(const ON_Line& L)
{
  m_line = L;
  m_t = LengthDomain(L.Length());
  return *this;
}

ON_BOOL32 ON_LineCurve::IsValid(ON_TextLog* log) const
{
  if (!m_t.IsIncreasing())
  {
    if (log) log->Print("ON_LineCurve.m_t is not increasing.\n");
    return false;
  }
  if (!m_line.IsValid())
  {
    if (log) log->Print("ON_LineCurve.m_line is not valid.\n");
    return false;
  }
  return true;
}

ON_Object* ON_LineCurve::DuplicateObject() const { return new ON_LineCurve(*this); }
int ON_LineCurve::Dimension() const { return m_dim; }
int ON_LineCurve::Degree() const { return 1; }
ON_Interval ON_LineCurve::Domain() const { return m_t; }

ON_BOOL32 ON_LineCurve::GetBBox(double* boxmin, double* boxmax, ON_BOOL32 bGrowBox) const
{
  TvrGrowBox(boxmin, boxmax, m_line.BoundingBox(), bGrowBox != 0);
  return m_line.from.IsValid() && m_line.to.IsValid();
}

ON_BOOL32 ON_LineCurve::Transform(const ON_Xform& xf) { return m_line.Transform(xf); }

ON_BOOL32 ON_LineCurve::SetDomain(double t0, double t1)
{
  if (!(t0 < t1))
    return false;
  m_t.Set(t0, t1);
  return true;
}

ON_BOOL32 ON_LineCurve::Evaluate(double t, int der_count, int v_stride, double* v, int, int*) const
{
  if (!v || der_count < 0 || v_stride < m_dim || m_t.Length() == 0.0)
    return false;
  const double s = (t - m_t[0]) / m_t.Length();
  PutVector(v, m_dim, ON_3dVector(m_line.PointAt(s)));
  if (der_count >= 1)
    PutVector(v + v_stride, m_dim, m_line.Direction() / m_t.Length());
  for (int d = 2; d <= der_count; d++)
    PutVector(v + d * v_stride, m_dim, ON_3dVector(0, 0, 0));
  return true;
}

ON_BOOL32 ON_LineCurve::IsClosed() const { return false; }
ON_BOOL32 ON_LineCurve::IsLinear(double) const { return IsValid(); }

int ON_LineCurve::IsPolyline(ON_SimpleArray<ON_3dPoint>* points, ON_SimpleArray<double>* ts) const
{
  if (points)
  {
    points->SetCount(0);
    points->Append(m_line.from);
    points->Append(m_line.to);
  }
  if (ts)
  {
    ts->SetCount(0);
    ts->Append(m_t[0]);
    ts->Append(m_t[1]);
  }
  return 2;
}

ON_BOOL32 ON_LineCurve::IsArc(const ON_Plane*, ON_Arc*, double) const { return false; }

int ON_LineCurve::GetNurbForm(ON_NurbsCurve& nc, double, const ON_Interval* subdomain) const
{
  if (!m_t.IsIncreasing() || (subdomain && *subdomain != m_t))
    return 0;
  if (!nc.Create(m_dim, false, 2, 2))
    return 0;
  nc.SetCV(0, m_line.from);
  nc.SetCV(1, m_line.to);
  nc.m_knot[0] = m_t[0];
  nc.m_knot[1] = m_t[1];
  return 1;
}

int ON_LineCurve::HasNurbForm() const { return 1; }

// ---- ON_ArcCurve

ON_ArcCurve::ON_ArcCurve() : m_t(0.0, 2.0 * ON_PI), m_dim(3) {}
ON_ArcCurve::ON_ArcCurve(const ON_Arc& A) : m_arc(A), m_t(LengthDomain(A.Length())), m_dim(3) {}
ON_ArcCurve::ON_ArcCurve(const ON_Arc& A, double t0, double t1) : m_arc(A), m_t(t0, t1), m_dim(3) {}
ON_ArcCurve::ON_ArcCurve(const ON_Circle& C) : m_t(LengthDomain(C.Circumference())), m_dim(3) { m_arc = C; }
ON_ArcCurve::ON_ArcCurve(const ON_Circle& C, double t0, double t1) : m_t(t0, t1), m_dim(3) { m_arc = C; }

ON_ArcCurve& ON_ArcCurve::operator=(const ON_Arc& A)
{
  m_arc = A;
  m_t = LengthDomain(A.Length());
  return *this;
}

ON_ArcCurve& ON_ArcCurve::operator=(const ON_Circle& C)
{
  m_arc = C;
  m_t = LengthDomain(C.Circumference());
  return *this;
}

ON_BOOL32 ON_ArcCurve::IsValid(ON_TextLog* log) const
{
  if (!m_t.IsIncreasing())
  {
    if (log) log->Print("ON_ArcCurve.m_t is not increasing.\n");
    return false;
  }
  if (!m_arc.IsValid())
  {
    if (log) log->Print("ON_ArcCurve.m_arc is not valid.\n");
    return false;
  }
  return true;
}

ON_Object* ON_ArcCurve::DuplicateObject() const { return new ON_ArcCurve(*this); }
int ON_ArcCurve::Dimension() const { return m_dim; }
int ON_ArcCurve::Degree() const { return 2; }
ON_Interval ON_ArcCurve::Domain() const { return m_t; }

ON_BOOL32 ON_ArcCurve::GetBBox(double* boxmin, double* boxmax, ON_BOOL32 bGrowBox) const
{
  if (!m_arc.IsValid())
    return false;
  TvrGrowBox(boxmin, boxmax, m_arc.BoundingBox(), bGrowBox != 0);
  return true;
}

ON_BOOL32 ON_ArcCurve::Transform(const ON_Xform& xf) { return m_arc.Transform(xf); }

ON_BOOL32 ON_ArcCurve::SetDomain(double t0, double t1)
{
  if (!(t0 < t1))
    return false;
  m_t.Set(t0, t1);
  return true;
}

ON_BOOL32 ON_ArcCurve::Evaluate(double t, int der_count, int v_stride, double* v, int, int*) const
{
  if (!v || der_count < 0 || v_stride < m_dim || m_t.Length() == 0.0)
    return false;
  const double rate = m_arc.AngleRadians() / m_t.Length();
  const double a = m_arc.m_angle[0] + (t - m_t[0]) * rate;
  PutVector(v, m_dim, ON_3dVector(m_arc.PointAt(a)));
  double f = 1.0;
  for (int d = 1; d <= der_count; d++)
  {
    f *= rate;
    PutVector(v + d * v_stride, m_dim, f * m_arc.DerivativeAt(d, a));
  }
  return true;
}

ON_BOOL32 ON_ArcCurve::IsClosed() const { return m_arc.IsCircle(); }
ON_BOOL32 ON_ArcCurve::IsLinear(double) const { return false; }

int ON_ArcCurve::IsPolyline(ON_SimpleArray<ON_3dPoint>* points, ON_SimpleArray<double>* ts) const
{
  if (points) points->SetCount(0);
  if (ts) ts->SetCount(0);
  return 0;
}

ON_BOOL32 ON_ArcCurve::IsArc(const ON_Plane* plane, ON_Arc* arc, double tolerance) const
{
  if (!m_arc.IsValid())
    return false;
  if (plane && !m_arc.IsInPlane(*plane, tolerance > ON_ZERO_TOLERANCE ? tolerance : ON_ZERO_TOLERANCE))
    return false;
  if (arc)
    *arc = m_arc;
  return true;
}

int ON_ArcCurve::GetNurbForm(ON_NurbsCurve& nc, double, const ON_Interval* subdomain) const
{
  if (!IsValid() || (subdomain && *subdomain != m_t))
    return 0;
  if (!m_arc.GetNurbForm(nc))
    return 0;
  nc.SetDomain(m_t[0], m_t[1]);
  return 2;
}

int ON_ArcCurve::HasNurbForm() const { return 2; }
bool ON_ArcCurve::IsCircle() const { return m_arc.IsCircle(); }
double ON_ArcCurve::Radius() const { return m_arc.Radius(); }
double ON_ArcCurve::AngleRadians() const { return m_arc.AngleRadians(); }

// ---- ON_PolylineCurve

ON_PolylineCurve::ON_PolylineCurve() : m_dim(3) {}
ON_PolylineCurve::ON_PolylineCurve(const ON_3dPointArray& points) : m_dim(3) { *this = points; }

ON_PolylineCurve& ON_PolylineCurve::operator=(const ON_3dPointArray& points)
{
  m_pline = points;
  m_t.SetCount(0);
  m_t.Reserve(points.Count());
  for (int i = 0; i < points.Count(); i++)
    m_t.Append((double)i);
  return *this;
}

ON_BOOL32 ON_PolylineCurve::IsValid(ON_TextLog* log) const
{
  const int n = m_pline.Count();
  if (n < 2 || m_t.Count() != n)
  {
    if (log) log->Print("ON_PolylineCurve needs two or more points and one parameter per point.\n");
    return false;
  }
  for (int i = 1; i < n; i++)
  {
    if (!(m_t[i - 1] < m_t[i]))
    {
      if (log) log->Print("ON_PolylineCurve.m_t[] is not increasing at %d.\n", i);
      return false;
    }
    if (m_pline[i] == m_pline[i - 1])
    {
      if (log) log->Print("ON_PolylineCurve.m_pline[%d] == m_pline[%d].\n", i - 1, i);
      return false;
    }
  }
  return true;
}

ON_Object* ON_PolylineCurve::DuplicateObject() const { return new ON_PolylineCurve(*this); }
int ON_PolylineCurve::Dimension() const { return m_dim; }
int ON_PolylineCurve::Degree() const { return 1; }

ON_Interval ON_PolylineCurve::Domain() const
{
  if (m_t.Count() < 1)
    return ON_Interval();
  return ON_Interval(m_t[0], m_t[m_t.Count() - 1]);
}

ON_BOOL32 ON_PolylineCurve::GetBBox(double* boxmin, double* boxmax, ON_BOOL32 bGrowBox) const
{
  if (m_pline.Count() < 1)
    return false;
  TvrGrowBox(boxmin, boxmax, m_pline.BoundingBox(), bGrowBox != 0);
  return true;
}

ON_BOOL32 ON_PolylineCurve::Transform(const ON_Xform& xf)
{
  m_pline.Transform(xf);
  return true;
}

ON_BOOL32 ON_PolylineCurve::SetDomain(double t0, double t1)
{
  const ON_Interval d = Domain();
  if (!(t0 < t1) || !d.IsIncreasing())
    return false;
  const int n = m_t.Count();
  for (int i = 0; i < n; i++)
    m_t[i] = (i == n - 1) ? t1 : t0 + (m_t[i] - d[0]) * (t1 - t0) / d.Length();
  return true;
}

ON_BOOL32 ON_PolylineCurve::Evaluate(double t, int der_count, int v_stride, double* v, int side, int*) const
{
  const int n = m_pline.Count();
  if (!v || der_count < 0 || v_stride < m_dim || n < 2 || m_t.Count() != n)
    return false;
  // Segment i with m_t[i] <= t <= m_t[i+1]; from below at an interior point.
  int i = 0;
  while (i < n - 2 && (side < 0 ? m_t[i + 1] < t : m_t[i + 1] <= t))
    i++;
  const double dt = m_t[i + 1] - m_t[i];
  if (dt == 0.0)
    return false;
  const double s = (t - m_t[i]) / dt;
  const ON_3dPoint& a = m_pline[i];
  const ON_3dPoint& b = m_pline[i + 1];
  PutVector(v, m_dim, ON_3dVector((1.0 - s) * a.x + s * b.x, (1.0 - s) * a.y + s * b.y, (1.0 - s) * a.z + s * b.z));
  if (der_count >= 1)
    PutVector(v + v_stride, m_dim, (b - a) / dt);
  for (int d = 2; d <= der_count; d++)
    PutVector(v + d * v_stride, m_dim, ON_3dVector(0, 0, 0));
  return true;
}

ON_BOOL32 ON_PolylineCurve::IsClosed() const { return m_pline.IsClosed(0.0); }

int ON_PolylineCurve::IsPolyline(ON_SimpleArray<ON_3dPoint>* points, ON_SimpleArray<double>* ts) const
{
  if (points)
    *points = m_pline;
  if (ts)
    *ts = m_t;
  return m_pline.Count() >= 2 ? m_pline.Count() : 0;
}

int ON_PolylineCurve::GetNurbForm(ON_NurbsCurve& nc, double, const ON_Interval* subdomain) const
{
  const int n = m_pline.Count();
  if (n < 2 || m_t.Count() != n || (subdomain && *subdomain != Domain()))
    return 0;
  if (!nc.Create(m_dim, false, 2, n))
    return 0;
  for (int i = 0; i < n; i++)
  {
    nc.SetCV(i, m_pline[i]);
    nc.m_knot[i] = m_t[i];
  }
  return 1;
}

int ON_PolylineCurve::HasNurbForm() const { return 1; }

ON_3dPoint ON_PolylineCurve::Point(int i) const
{
  return (i >= 0 && i < m_pline.Count()) ? m_pline[i] : ON_UNSET_POINT;
}

bool ON_PolylineCurve::SetPoint(int i, const ON_3dPoint& p)
{
  if (i < 0 || i >= m_pline.Count())
    return false;
  m_pline[i] = p;
  return true;
}
