#include "tvr_geometry_internal.h"

#include <vector>

ON_Surface::~ON_Surface() = default;
ON::object_type ON_Surface::ObjectType() const { return ON::surface_object; }
ON_BOOL32 ON_Surface::SetDomain(int, double, double) { return false; }

ON_NurbsSurface::ON_NurbsSurface() { Initialize(); }

ON_NurbsSurface::ON_NurbsSurface(int dim, ON_BOOL32 is_rat, int order0, int order1, int n0, int n1)
{
  Initialize();
  Create(dim, is_rat, order0, order1, n0, n1);
}

ON_NurbsSurface::ON_NurbsSurface(const ON_NurbsSurface& src) : ON_Surface(src)
{
  Initialize();
  *this = src;
}

ON_NurbsSurface& ON_NurbsSurface::operator=(const ON_NurbsSurface& src)
{
  if (this == &src)
    return *this;
  ON_Surface::operator=(src);
  if (!src.m_cv)
  {
    Destroy();
    return *this;
  }
  Create(src.m_dim, src.m_is_rat, src.m_order[0], src.m_order[1], src.m_cv_count[0], src.m_cv_count[1]);
  for (int dir = 0; dir < 2; dir++)
    for (int i = 0; i < KnotCount(dir); i++)
      m_knot[dir][i] = src.m_knot[dir][i];
  for (int i = 0; i < m_cv_count[0]; i++)
    for (int j = 0; j < m_cv_count[1]; j++)
      for (int c = 0; c < CVSize(); c++)
        CV(i, j)[c] = src.CV(i, j)[c];
  return *this;
}

ON_NurbsSurface::~ON_NurbsSurface() { Destroy(); }

void ON_NurbsSurface::Initialize()
{
  m_dim = 0;
  m_is_rat = 0;
  for (int d = 0; d < 2; d++)
  {
    m_order[d] = 0;
    m_cv_count[d] = 0;
    m_knot_capacity[d] = 0;
    m_knot[d] = nullptr;
    m_cv_stride[d] = 0;
  }
  m_cv_capacity = 0;
  m_cv = nullptr;
}

void ON_NurbsSurface::Destroy()
{
  delete[] m_knot[0];
  delete[] m_knot[1];
  delete[] m_cv;
  Initialize();
}

bool ON_NurbsSurface::Create(int dim, ON_BOOL32 is_rat, int order0, int order1, int n0, int n1)
{
  if (dim < 1 || order0 < 2 || order1 < 2 || n0 < order0 || n1 < order1)
    return false;
  Destroy();
  m_dim = dim;
  m_is_rat = is_rat ? 1 : 0;
  m_order[0] = order0;
  m_order[1] = order1;
  m_cv_count[0] = n0;
  m_cv_count[1] = n1;
  for (int d = 0; d < 2; d++)
  {
    m_knot_capacity[d] = KnotCount(d);
    m_knot[d] = new double[(size_t)m_knot_capacity[d]]();
  }
  m_cv_stride[1] = CVSize();
  m_cv_stride[0] = CVSize() * n1;
  m_cv_capacity = CVSize() * n0 * n1;
  m_cv = new double[(size_t)m_cv_capacity]();
  return true;
}

ON_BOOL32 ON_NurbsSurface::IsValid(ON_TextLog* log) const
{
  if (m_dim < 1 || !m_cv)
  {
    if (log) log->Print("ON_NurbsSurface is empty.\n");
    return false;
  }
  for (int d = 0; d < 2; d++)
  {
    const int K = KnotCount(d);
    for (int i = 0; i + 1 < K; i++)
      if (!(m_knot[d][i] <= m_knot[d][i + 1]))
      {
        if (log) log->Print("ON_NurbsSurface.m_knot[%d] is not non-decreasing.\n", d);
        return false;
      }
    if (!Domain(d).IsIncreasing())
    {
      if (log) log->Print("ON_NurbsSurface domain %d is not increasing.\n", d);
      return false;
    }
  }
  return true;
}

ON_Object* ON_NurbsSurface::DuplicateObject() const { return new ON_NurbsSurface(*this); }
int ON_NurbsSurface::Dimension() const { return m_dim; }
int ON_NurbsSurface::Order(int d) const { return (d == 0 || d == 1) ? m_order[d] : 0; }
int ON_NurbsSurface::Degree(int d) const { return Order(d) >= 2 ? Order(d) - 1 : 0; }
int ON_NurbsSurface::CVCount(int d) const { return (d == 0 || d == 1) ? m_cv_count[d] : 0; }
int ON_NurbsSurface::CVCount() const { return m_cv_count[0] * m_cv_count[1]; }
int ON_NurbsSurface::KnotCount(int d) const { return Order(d) >= 2 ? Order(d) + CVCount(d) - 2 : 0; }

ON_Interval ON_NurbsSurface::Domain(int d) const
{
  if (Order(d) < 2 || !m_knot[d])
    return ON_Interval();
  return ON_Interval(m_knot[d][m_order[d] - 2], m_knot[d][m_cv_count[d] - 1]);
}

ON_BOOL32 ON_NurbsSurface::SetDomain(int d, double t0, double t1)
{
  const ON_Interval dom = Domain(d);
  if (!(t0 < t1) || !dom.IsIncreasing())
    return false;
  for (int i = 0; i < KnotCount(d); i++)
    m_knot[d][i] = (m_knot[d][i] == dom[1]) ? t1 : t0 + (m_knot[d][i] - dom[0]) * (t1 - t0) / dom.Length();
  return true;
}

double* ON_NurbsSurface::CV(int i, int j) const
{
  if (!m_cv || i < 0 || j < 0 || i >= m_cv_count[0] || j >= m_cv_count[1])
    return nullptr;
  return m_cv + (size_t)i * m_cv_stride[0] + (size_t)j * m_cv_stride[1];
}

bool ON_NurbsSurface::GetCV(int i, int j, ON_3dPoint& P) const
{
  const double* cv = CV(i, j);
  if (!cv)
    return false;
  P = ON_3dPoint(0, 0, 0);
  for (int c = 0; c < m_dim && c < 3; c++)
    P[c] = cv[c];
  if (m_is_rat)
  {
    if (cv[m_dim] == 0.0)
      return false;
    P = P / cv[m_dim];
  }
  return true;
}

bool ON_NurbsSurface::GetCV(int i, int j, ON_4dPoint& P) const
{
  const double* cv = CV(i, j);
  if (!cv)
    return false;
  P = ON_4dPoint(0, 0, 0, m_is_rat ? cv[m_dim] : 1.0);
  for (int c = 0; c < m_dim && c < 3; c++)
    P[c] = cv[c];
  return true;
}

bool ON_NurbsSurface::SetCV(int i, int j, const ON_3dPoint& P)
{
  double* cv = CV(i, j);
  if (!cv)
    return false;
  for (int c = 0; c < m_dim; c++)
    cv[c] = c < 3 ? P[c] : 0.0;
  if (m_is_rat)
    cv[m_dim] = 1.0;
  return true;
}

bool ON_NurbsSurface::SetCV(int i, int j, const ON_4dPoint& P)
{
  double* cv = CV(i, j);
  if (!cv)
    return false;
  if (m_is_rat)
  {
    for (int c = 0; c < m_dim; c++)
      cv[c] = c < 3 ? P[c] : 0.0;
    cv[m_dim] = P.w;
    return true;
  }
  if (P.w == 0.0)
    return false;
  for (int c = 0; c < m_dim; c++)
    cv[c] = c < 3 ? P[c] / P.w : 0.0;
  return true;
}

double ON_NurbsSurface::Weight(int i, int j) const
{
  if (!m_is_rat)
    return 1.0;
  const double* cv = CV(i, j);
  return cv ? cv[m_dim] : ON_UNSET_VALUE;
}

bool ON_NurbsSurface::SetWeight(int i, int j, double w)
{
  if (!m_is_rat)
    return w == 1.0 && CV(i, j) != nullptr;
  double* cv = CV(i, j);
  if (!cv)
    return false;
  cv[m_dim] = w;
  return true;
}

double ON_NurbsSurface::Knot(int d, int i) const
{
  return (i >= 0 && i < KnotCount(d) && m_knot[d]) ? m_knot[d][i] : ON_UNSET_VALUE;
}

bool ON_NurbsSurface::SetKnot(int d, int i, double value)
{
  if (i < 0 || i >= KnotCount(d) || !m_knot[d])
    return false;
  m_knot[d][i] = value;
  return true;
}

bool ON_NurbsSurface::MakeClampedUniformKnotVector(int d, double delta)
{
  if (KnotCount(d) < 1 || !(delta > 0.0))
    return false;
  const int last = m_cv_count[d] - m_order[d] + 1;
  for (int i = 0; i < KnotCount(d); i++)
  {
    int j = i - (m_order[d] - 2);
    j = j < 0 ? 0 : (j > last ? last : j);
    m_knot[d][i] = j * delta;
  }
  return true;
}

ON_BOOL32 ON_NurbsSurface::GetBBox(double* boxmin, double* boxmax, ON_BOOL32 bGrowBox) const
{
  ON_BoundingBox box;
  bool any = false;
  for (int i = 0; i < m_cv_count[0]; i++)
    for (int j = 0; j < m_cv_count[1]; j++)
    {
      ON_3dPoint P;
      if (GetCV(i, j, P))
      {
        box.Set(P, any);
        any = true;
      }
    }
  if (!any)
    return false;
  TvrGrowBox(boxmin, boxmax, box, bGrowBox != 0);
  return true;
}

ON_BOOL32 ON_NurbsSurface::Transform(const ON_Xform& xf)
{
  for (int i = 0; i < m_cv_count[0]; i++)
    for (int j = 0; j < m_cv_count[1]; j++)
    {
      const double w = Weight(i, j);
      ON_3dPoint P;
      if (!GetCV(i, j, P))
        continue;
      P.Transform(xf);
      double* cv = CV(i, j);
      for (int c = 0; c < m_dim && c < 3; c++)
        cv[c] = m_is_rat ? P[c] * w : P[c];
    }
  return true;
}

// Evaluates each row as a curve in direction 1, then the column of results
// in direction 0.
ON_3dPoint ON_NurbsSurface::PointAt(double s, double t) const
{
  if (!IsValid())
    return ON_UNSET_POINT;
  const int cs = CVSize();
  // Evaluate homogeneous rows by treating the weight as one more coordinate.
  ON_NurbsCurve hrow(cs, false, m_order[1], m_cv_count[1]);
  for (int k = 0; k < KnotCount(1); k++)
    hrow.m_knot[k] = m_knot[1][k];
  ON_NurbsCurve hcol(cs, false, m_order[0], m_cv_count[0]);
  for (int k = 0; k < KnotCount(0); k++)
    hcol.m_knot[k] = m_knot[0][k];
  std::vector<double> v((size_t)cs);
  for (int i = 0; i < m_cv_count[0]; i++)
  {
    for (int j = 0; j < m_cv_count[1]; j++)
      for (int c = 0; c < cs; c++)
        hrow.m_cv[j * hrow.m_cv_stride + c] = CV(i, j)[c];
    if (!hrow.Evaluate(t, 0, cs, v.data()))
      return ON_UNSET_POINT;
    for (int c = 0; c < cs; c++)
      hcol.m_cv[i * hcol.m_cv_stride + c] = v[(size_t)c];
  }
  if (!hcol.Evaluate(s, 0, cs, v.data()))
    return ON_UNSET_POINT;
  ON_3dPoint P(0, 0, 0);
  const double w = m_is_rat ? v[(size_t)m_dim] : 1.0;
  if (w == 0.0)
    return ON_UNSET_POINT;
  for (int c = 0; c < m_dim && c < 3; c++)
    P[c] = v[(size_t)c] / w;
  return P;
}

ON_NurbsSurface* ON_NurbsSurfaceQuadrilateral(const ON_3dPoint& P, const ON_3dPoint& Q, const ON_3dPoint& R,
                                              const ON_3dPoint& S, ON_NurbsSurface* ns)
{
  ON_NurbsSurface* s = ns ? ns : new ON_NurbsSurface();
  if (!s->Create(3, false, 2, 2, 2, 2))
  {
    if (!ns)
      delete s;
    return nullptr;
  }
  s->SetCV(0, 0, P);
  s->SetCV(1, 0, Q);
  s->SetCV(1, 1, R);
  s->SetCV(0, 1, S);
  s->m_knot[0][0] = 0.0;
  s->m_knot[0][1] = 1.0;
  s->m_knot[1][0] = 0.0;
  s->m_knot[1][1] = 1.0;
  return s;
}
