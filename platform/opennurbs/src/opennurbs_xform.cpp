#include "opennurbs.h"

ON_Xform::ON_Xform()
{
  Zero();
  m_xform[3][3] = 1.0;
}

ON_Xform::ON_Xform(int d) { Diagonal((double)d); }
ON_Xform::ON_Xform(double d) { Diagonal(d); }

ON_Xform::ON_Xform(const double m[4][4])
{
  *this = m;
}

ON_Xform::ON_Xform(const float m[4][4])
{
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++)
      m_xform[i][j] = m[i][j];
}

ON_Xform& ON_Xform::operator=(const double m[4][4])
{
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++)
      m_xform[i][j] = m[i][j];
  return *this;
}

ON_Xform ON_Xform::operator*(const ON_Xform& rhs) const
{
  ON_Xform r;
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++)
    {
      double s = 0.0;
      for (int k = 0; k < 4; k++)
        s += m_xform[i][k] * rhs.m_xform[k][j];
      r.m_xform[i][j] = s;
    }
  return r;
}

ON_3dPoint ON_Xform::operator*(const ON_3dPoint& p) const
{
  const double* m0 = m_xform[0];
  const double* m1 = m_xform[1];
  const double* m2 = m_xform[2];
  const double* m3 = m_xform[3];
  double x = m0[0] * p.x + m0[1] * p.y + m0[2] * p.z + m0[3];
  double y = m1[0] * p.x + m1[1] * p.y + m1[2] * p.z + m1[3];
  double z = m2[0] * p.x + m2[1] * p.y + m2[2] * p.z + m2[3];
  double w = m3[0] * p.x + m3[1] * p.y + m3[2] * p.z + m3[3];
  if (w != 0.0 && w != 1.0)
  {
    x /= w;
    y /= w;
    z /= w;
  }
  return ON_3dPoint(x, y, z);
}

ON_3dVector ON_Xform::operator*(const ON_3dVector& v) const
{
  return ON_3dVector(m_xform[0][0] * v.x + m_xform[0][1] * v.y + m_xform[0][2] * v.z,
                     m_xform[1][0] * v.x + m_xform[1][1] * v.y + m_xform[1][2] * v.z,
                     m_xform[2][0] * v.x + m_xform[2][1] * v.y + m_xform[2][2] * v.z);
}

bool ON_Xform::operator==(const ON_Xform& o) const
{
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++)
      if (m_xform[i][j] != o.m_xform[i][j])
        return false;
  return true;
}

bool ON_Xform::operator!=(const ON_Xform& o) const { return !(*this == o); }

void ON_Xform::Zero()
{
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++)
      m_xform[i][j] = 0.0;
}

void ON_Xform::Identity() { Diagonal(1.0); }

void ON_Xform::Diagonal(double d)
{
  Zero();
  m_xform[0][0] = m_xform[1][1] = m_xform[2][2] = d;
  m_xform[3][3] = 1.0;
}

void ON_Xform::Scale(double sx, double sy, double sz)
{
  Zero();
  m_xform[0][0] = sx;
  m_xform[1][1] = sy;
  m_xform[2][2] = sz;
  m_xform[3][3] = 1.0;
}

void ON_Xform::Translation(const ON_3dVector& d) { Translation(d.x, d.y, d.z); }

void ON_Xform::Translation(double dx, double dy, double dz)
{
  Identity();
  m_xform[0][3] = dx;
  m_xform[1][3] = dy;
  m_xform[2][3] = dz;
}

void ON_Xform::Rotation(double a, ON_3dVector axis, ON_3dPoint c)
{
  Identity();
  if (!axis.Unitize())
    return;
  const double s = std::sin(a), co = std::cos(a), t = 1.0 - co;
  const double x = axis.x, y = axis.y, z = axis.z;
  double r[3][3] = {{t * x * x + co, t * x * y - s * z, t * x * z + s * y},
                    {t * x * y + s * z, t * y * y + co, t * y * z - s * x},
                    {t * x * z - s * y, t * y * z + s * x, t * z * z + co}};
  for (int i = 0; i < 3; i++)
  {
    for (int j = 0; j < 3; j++)
      m_xform[i][j] = r[i][j];
    // Keep the centre fixed: translation = c - R c.
    m_xform[i][3] = c[i] - (r[i][0] * c.x + r[i][1] * c.y + r[i][2] * c.z);
  }
}

bool ON_Xform::IsIdentity(double tol) const
{
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++)
      if (std::fabs(m_xform[i][j] - (i == j ? 1.0 : 0.0)) > tol)
        return false;
  return true;
}

bool ON_Xform::IsValid() const
{
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++)
      if (!ON_IsValid(m_xform[i][j]))
        return false;
  return true;
}

void ON_Xform::Transpose()
{
  for (int i = 0; i < 4; i++)
    for (int j = i + 1; j < 4; j++)
    {
      double t = m_xform[i][j];
      m_xform[i][j] = m_xform[j][i];
      m_xform[j][i] = t;
    }
}

// Gauss-Jordan elimination with partial pivoting; a gives the determinant.
static bool InvertMatrix(const double in[4][4], double out[4][4], double* det, double* pivot)
{
  double a[4][8];
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++)
    {
      a[i][j] = in[i][j];
      a[i][j + 4] = (i == j) ? 1.0 : 0.0;
    }
  double d = 1.0, minpivot = ON_DBL_MAX;
  for (int c = 0; c < 4; c++)
  {
    int p = c;
    for (int r = c + 1; r < 4; r++)
      if (std::fabs(a[r][c]) > std::fabs(a[p][c]))
        p = r;
    if (a[p][c] == 0.0)
    {
      if (det) *det = 0.0;
      if (pivot) *pivot = 0.0;
      return false;
    }
    if (p != c)
    {
      for (int j = 0; j < 8; j++)
      {
        double t = a[p][j];
        a[p][j] = a[c][j];
        a[c][j] = t;
      }
      d = -d;
    }
    double pv = a[c][c];
    if (std::fabs(pv) < minpivot)
      minpivot = std::fabs(pv);
    d *= pv;
    for (int j = 0; j < 8; j++)
      a[c][j] /= pv;
    for (int r = 0; r < 4; r++)
      if (r != c && a[r][c] != 0.0)
      {
        double f = a[r][c];
        for (int j = 0; j < 8; j++)
          a[r][j] -= f * a[c][j];
      }
  }
  if (out)
    for (int i = 0; i < 4; i++)
      for (int j = 0; j < 4; j++)
        out[i][j] = a[i][j + 4];
  if (det) *det = d;
  if (pivot) *pivot = minpivot;
  return true;
}

double ON_Xform::Determinant() const
{
  double d = 0.0;
  InvertMatrix(m_xform, nullptr, &d, nullptr);
  return d;
}

bool ON_Xform::Invert(double* pivot)
{
  double out[4][4];
  if (!InvertMatrix(m_xform, out, nullptr, pivot))
    return false;
  *this = out;
  return true;
}

ON_Xform ON_Xform::Inverse(double* pivot) const
{
  ON_Xform r(*this);
  r.Invert(pivot);
  return r;
}
