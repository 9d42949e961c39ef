#include "tvr_geometry_internal.h"

#include <vector>

namespace
{
// The knot vector with its two end knots added back: size order + cv_count.
std::vector<double> FullKnots(const ON_NurbsCurve& c)
{
  const int K = c.KnotCount();
  std::vector<double> U((size_t)K + 2);
  U[0] = c.m_knot[0];
  for (int i = 0; i < K; i++)
    U[(size_t)i + 1] = c.m_knot[i];
  U[(size_t)K + 1] = c.m_knot[K - 1];
  return U;
}

// De Boor's algorithm over homogeneous control points P (n points of size
// cvsize) with order k and full knot vector U.
void DeBoor(const std::vector<double>& U, int n, int k, const std::vector<double>& P, int cvsize, double t, int side,
            double* out)
{
  // Span s in [k-1, n-1] with U[s] <= t < U[s+1] (from below: U[s] < t <= U[s+1]).
  int s = k - 1;
  while (s < n - 1 && (side < 0 ? U[(size_t)s + 1] < t : U[(size_t)s + 1] <= t))
    s++;
  while (s > k - 1 && U[(size_t)s] == U[(size_t)s + 1])
    s--;
  std::vector<double> d((size_t)k * cvsize);
  for (int j = 0; j < k; j++)
    for (int c = 0; c < cvsize; c++)
      d[(size_t)j * cvsize + c] = P[(size_t)(s - k + 1 + j) * cvsize + c];
  for (int r = 1; r < k; r++)
    for (int j = k - 1; j >= r; j--)
    {
      const int i = s - k + 1 + j;
      const double den = U[(size_t)i + k - r] - U[(size_t)i];
      const double a = den != 0.0 ? (t - U[(size_t)i]) / den : 0.0;
      for (int c = 0; c < cvsize; c++)
        d[(size_t)j * cvsize + c] = (1.0 - a) * d[(size_t)(j - 1) * cvsize + c] + a * d[(size_t)j * cvsize + c];
    }
  for (int c = 0; c < cvsize; c++)
    out[c] = d[(size_t)(k - 1) * cvsize + c];
}
}  // namespace

ON_NurbsCurve::ON_NurbsCurve() { Initialize(); }

ON_NurbsCurve::ON_NurbsCurve(int dimension, ON_BOOL32 bIsRational, int order, int cv_count)
{
  Initialize();
  Create(dimension, bIsRational, order, cv_count);
}

ON_NurbsCurve::ON_NurbsCurve(const ON_NurbsCurve& src) : ON_Curve(src)
{
  Initialize();
  *this = src;
}

ON_NurbsCurve& ON_NurbsCurve::operator=(const ON_NurbsCurve& src)
{
  if (this == &src)
    return *this;
  ON_Curve::operator=(src);
  if (src.m_order < 2 || src.m_cv_count < 1 || !src.m_cv)
  {
    Destroy();
    return *this;
  }
  Create(src.m_dim, src.m_is_rat, src.m_order, src.m_cv_count);
  for (int i = 0; i < KnotCount(); i++)
    m_knot[i] = src.m_knot[i];
  for (int i = 0; i < m_cv_count; i++)
    for (int c = 0; c < CVSize(); c++)
      m_cv[i * m_cv_stride + c] = src.m_cv[i * src.m_cv_stride + c];
  return *this;
}

ON_NurbsCurve::~ON_NurbsCurve() { Destroy(); }

void ON_NurbsCurve::Initialize()
{
  m_dim = 0;
  m_is_rat = 0;
  m_order = 0;
  m_cv_count = 0;
  m_knot_capacity = 0;
  m_knot = nullptr;
  m_cv_stride = 0;
  m_cv_capacity = 0;
  m_cv = nullptr;
}

void ON_NurbsCurve::Destroy()
{
  delete[] m_knot;
  delete[] m_cv;
  Initialize();
}

bool ON_NurbsCurve::Create(int dimension, ON_BOOL32 bIsRational, int order, int cv_count)
{
  if (dimension < 1 || order < 2 || cv_count < order)
    return false;
  Destroy();
  m_dim = dimension;
  m_is_rat = bIsRational ? 1 : 0;
  m_order = order;
  m_cv_count = cv_count;
  m_cv_stride = CVSize();
  m_knot_capacity = KnotCount();
  m_knot = new double[(size_t)m_knot_capacity]();
  m_cv_capacity = m_cv_stride * cv_count;
  m_cv = new double[(size_t)m_cv_capacity]();
  return true;
}

bool ON_NurbsCurve::CreateClampedUniformNurbs(int dimension, int order, int point_count, const ON_3dPoint* point,
                                              double knot_delta)
{
  if (dimension < 1 || dimension > 3 || order < 2 || point_count < order || !point || !(knot_delta > 0.0))
    return false;
  if (!Create(dimension, false, order, point_count))
    return false;
  for (int i = 0; i < point_count; i++)
    for (int c = 0; c < dimension; c++)
      m_cv[i * m_cv_stride + c] = point[i][c];
  // order-1 equal knots at each end, uniform spacing in between.
  const int last = point_count - order + 1;
  for (int i = 0; i < KnotCount(); i++)
  {
    int j = i - (order - 2);
    j = j < 0 ? 0 : (j > last ? last : j);
    m_knot[i] = j * knot_delta;
  }
  return true;
}

int ON_NurbsCurve::KnotCount() const { return m_order >= 2 ? m_order + m_cv_count - 2 : 0; }

ON_BOOL32 ON_NurbsCurve::IsValid(ON_TextLog* log) const
{
  if (m_dim < 1 || m_order < 2 || m_cv_count < m_order || !m_knot || !m_cv)
  {
    if (log) log->Print("ON_NurbsCurve: dimension, order or control point count is not valid.\n");
    return false;
  }
  const int K = KnotCount();
  for (int i = 0; i + 1 < K; i++)
    if (!(m_knot[i] <= m_knot[i + 1]))
    {
      if (log) log->Print("ON_NurbsCurve.m_knot[] is not non-decreasing at %d.\n", i);
      return false;
    }
  if (!(m_knot[m_order - 2] < m_knot[m_order - 1]) || !(m_knot[m_cv_count - 2] < m_knot[m_cv_count - 1]))
  {
    if (log) log->Print("ON_NurbsCurve: the first or last span is empty.\n");
    return false;
  }
  for (int i = 0; i < m_cv_count; i++)
  {
    for (int c = 0; c < CVSize(); c++)
      if (!ON_IsValid(m_cv[i * m_cv_stride + c]))
      {
        if (log) log->Print("ON_NurbsCurve: control point %d is not valid.\n", i);
        return false;
      }
    if (m_is_rat && m_cv[i * m_cv_stride + m_dim] == 0.0)
    {
      if (log) log->Print("ON_NurbsCurve: weight %d is zero.\n", i);
      return false;
    }
  }
  return true;
}

ON_Object* ON_NurbsCurve::DuplicateObject() const { return new ON_NurbsCurve(*this); }
int ON_NurbsCurve::Dimension() const { return m_dim; }
int ON_NurbsCurve::Degree() const { return m_order >= 2 ? m_order - 1 : 0; }

ON_BOOL32 ON_NurbsCurve::GetBBox(double* boxmin, double* boxmax, ON_BOOL32 bGrowBox) const
{
  if (m_cv_count < 1 || !m_cv)
    return false;
  ON_BoundingBox box;
  bool any = false;
  for (int i = 0; i < m_cv_count; i++)
  {
    ON_3dPoint P;
    if (GetCV(i, P))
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

ON_BOOL32 ON_NurbsCurve::Transform(const ON_Xform& xf)
{
  for (int i = 0; i < m_cv_count; i++)
  {
    const double w = Weight(i);
    ON_3dPoint P;
    if (!GetCV(i, P))
      continue;
    P.Transform(xf);
    double* cv = CV(i);
    for (int c = 0; c < m_dim && c < 3; c++)
      cv[c] = m_is_rat ? P[c] * w : P[c];
  }
  return true;
}

ON_Interval ON_NurbsCurve::Domain() const
{
  if (m_order < 2 || m_cv_count < m_order || !m_knot)
    return ON_Interval();
  return ON_Interval(m_knot[m_order - 2], m_knot[m_cv_count - 1]);
}

ON_BOOL32 ON_NurbsCurve::SetDomain(double t0, double t1)
{
  if (!(t0 < t1) || !ON_IsValid(t0) || !ON_IsValid(t1))
    return false;
  const ON_Interval d = Domain();
  if (!d.IsIncreasing())
    return false;
  if (d[0] == t0 && d[1] == t1)
    return true;
  const double scale = (t1 - t0) / (d[1] - d[0]);
  for (int i = 0; i < KnotCount(); i++)
    m_knot[i] = (m_knot[i] == d[1]) ? t1 : t0 + (m_knot[i] - d[0]) * scale;
  return true;
}

ON_BOOL32 ON_NurbsCurve::Evaluate(double t, int der_count, int v_stride, double* v, int side, int*) const
{
  if (!v || der_count < 0 || der_count > 1 || v_stride < m_dim || m_order < 2 || m_cv_count < m_order || !m_knot ||
      !m_cv || !ON_IsValid(t))
    return false;
  const int n = m_cv_count, k = m_order, cs = CVSize();
  const std::vector<double> U = FullKnots(*this);
  std::vector<double> P((size_t)n * cs);
  for (int i = 0; i < n; i++)
    for (int c = 0; c < cs; c++)
      P[(size_t)i * cs + c] = m_cv[i * m_cv_stride + c];
  std::vector<double> A((size_t)cs);
  DeBoor(U, n, k, P, cs, t, side, A.data());
  const double w = m_is_rat ? A[(size_t)m_dim] : 1.0;
  if (w == 0.0)
    return false;
  for (int c = 0; c < m_dim; c++)
    v[c] = A[(size_t)c] / w;
  if (der_count == 1)
  {
    // Derivative of the homogeneous curve: order k-1 over the inner knots.
    std::vector<double> Q((size_t)(n - 1) * cs);
    for (int i = 0; i < n - 1; i++)
    {
      const double den = U[(size_t)i + k] - U[(size_t)i + 1];
      for (int c = 0; c < cs; c++)
        Q[(size_t)i * cs + c] = den != 0.0 ? (k - 1) * (P[(size_t)(i + 1) * cs + c] - P[(size_t)i * cs + c]) / den : 0.0;
    }
    std::vector<double> dA((size_t)cs);
    if (k > 1 && n > 1)
    {
      std::vector<double> U1(U.begin() + 1, U.end() - 1);
      DeBoor(U1, n - 1, k - 1, Q, cs, t, side, dA.data());
    }
    const double dw = m_is_rat ? dA[(size_t)m_dim] : 0.0;
    for (int c = 0; c < m_dim; c++)
      v[v_stride + c] = (dA[(size_t)c] - dw * v[c]) / w;
  }
  return true;
}

ON_BOOL32 ON_NurbsCurve::IsClosed() const
{
  return IsPeriodic() || ON_Curve::IsClosed();
}

ON_BOOL32 ON_NurbsCurve::IsPeriodic() const
{
  const int d = m_order - 1;
  if (d < 2 || m_cv_count < 2 * d || !m_knot || !m_cv)
    return false;
  // Not clamped, and the spacing of the first 2d-1 spans repeats at the end.
  if (m_knot[0] == m_knot[d - 1])
    return false;
  const int K = KnotCount();
  const int shift = m_cv_count - d;
  for (int i = 0; i + 1 < 2 * d && i + shift + 1 < K; i++)
  {
    const double a = m_knot[i + 1] - m_knot[i];
    const double b = m_knot[i + shift + 1] - m_knot[i + shift];
    if (std::fabs(a - b) > ON_ZERO_TOLERANCE * (1.0 + std::fabs(a)))
      return false;
  }
  for (int i = 0; i < d; i++)
    for (int c = 0; c < CVSize(); c++)
      if (m_cv[i * m_cv_stride + c] != m_cv[(shift + i) * m_cv_stride + c])
        return false;
  return true;
}

int ON_NurbsCurve::GetNurbForm(ON_NurbsCurve& nc, double, const ON_Interval* subdomain) const
{
  if (!IsValid())
    return 0;
  if (subdomain && *subdomain != Domain())
    return 0;  // trimming is not supported
  if (&nc != this)
    nc = *this;
  return 1;
}

int ON_NurbsCurve::HasNurbForm() const { return 1; }

bool ON_NurbsCurve::IsClamped(int end) const
{
  if (m_order < 2 || m_cv_count < m_order || !m_knot)
    return false;
  const bool start = m_knot[0] == m_knot[m_order - 2];
  const bool finish = m_knot[m_cv_count - 1] == m_knot[KnotCount() - 1];
  return end == 0 ? start : (end == 1 ? finish : (start && finish));
}

double* ON_NurbsCurve::CV(int i) const
{
  return (m_cv && i >= 0 && i < m_cv_count) ? m_cv + (size_t)i * m_cv_stride : nullptr;
}

bool ON_NurbsCurve::GetCV(int i, ON_3dPoint& P) const
{
  const double* cv = CV(i);
  if (!cv)
    return false;
  P = ON_3dPoint(0, 0, 0);
  for (int c = 0; c < m_dim && c < 3; c++)
    P[c] = cv[c];
  if (m_is_rat)
  {
    const double w = cv[m_dim];
    if (w == 0.0)
      return false;
    P = P / w;
  }
  return true;
}

bool ON_NurbsCurve::GetCV(int i, ON_4dPoint& P) const
{
  const double* cv = CV(i);
  if (!cv)
    return false;
  P = ON_4dPoint(0, 0, 0, m_is_rat ? cv[m_dim] : 1.0);
  for (int c = 0; c < m_dim && c < 3; c++)
    P[c] = cv[c];
  return true;
}

bool ON_NurbsCurve::SetCV(int i, const ON_3dPoint& P)
{
  double* cv = CV(i);
  if (!cv)
    return false;
  for (int c = 0; c < m_dim; c++)
    cv[c] = c < 3 ? P[c] : 0.0;
  if (m_is_rat)
    cv[m_dim] = 1.0;
  return true;
}

bool ON_NurbsCurve::SetCV(int i, const ON_4dPoint& P)
{
  double* cv = CV(i);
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

double ON_NurbsCurve::Weight(int i) const
{
  if (!m_is_rat)
    return 1.0;
  const double* cv = CV(i);
  return cv ? cv[m_dim] : ON_UNSET_VALUE;
}

bool ON_NurbsCurve::SetWeight(int i, double w)
{
  if (!m_is_rat)
    return w == 1.0 && CV(i) != nullptr;
  double* cv = CV(i);
  if (!cv)
    return false;
  cv[m_dim] = w;  // the homogeneous weight only
  return true;
}

double ON_NurbsCurve::Knot(int i) const
{
  return (m_knot && i >= 0 && i < KnotCount()) ? m_knot[i] : ON_UNSET_VALUE;
}

bool ON_NurbsCurve::SetKnot(int i, double value)
{
  if (!m_knot || i < 0 || i >= KnotCount())
    return false;
  m_knot[i] = value;
  return true;
}

bool ON_NurbsCurve::MakeRational()
{
  if (m_is_rat)
    return true;
  if (!m_cv)
    return false;
  const int stride = m_dim + 1;
  double* cv = new double[(size_t)stride * m_cv_count];
  for (int i = 0; i < m_cv_count; i++)
  {
    for (int c = 0; c < m_dim; c++)
      cv[i * stride + c] = m_cv[i * m_cv_stride + c];
    cv[i * stride + m_dim] = 1.0;
  }
  delete[] m_cv;
  m_cv = cv;
  m_cv_stride = stride;
  m_cv_capacity = stride * m_cv_count;
  m_is_rat = 1;
  return true;
}

bool ON_NurbsCurve::MakeNonRational()
{
  if (!m_is_rat)
    return true;
  if (!m_cv || m_cv_count < 1)
    return false;
  const double w0 = m_cv[m_dim];
  for (int i = 0; i < m_cv_count; i++)
    if (m_cv[i * m_cv_stride + m_dim] != w0 || w0 == 0.0)
      return false;
  const int stride = m_dim;
  double* cv = new double[(size_t)stride * m_cv_count];
  for (int i = 0; i < m_cv_count; i++)
    for (int c = 0; c < m_dim; c++)
      cv[i * stride + c] = m_cv[i * m_cv_stride + c] / w0;
  delete[] m_cv;
  m_cv = cv;
  m_cv_stride = stride;
  m_cv_capacity = stride * m_cv_count;
  m_is_rat = 0;
  return true;
}

bool ON_NurbsCurve::ZeroCVs()
{
  if (!m_cv)
    return false;
  for (int i = 0; i < m_cv_count; i++)
  {
    for (int c = 0; c < m_dim; c++)
      m_cv[i * m_cv_stride + c] = 0.0;
    if (m_is_rat)
      m_cv[i * m_cv_stride + m_dim] = 1.0;
  }
  return true;
}
