// TVRCurve: segments, circles, arcs and polylines recognised in NURBS curves.
//
// Tolerance: tol = 1e-8 * max(1, largest absolute coordinate of the control
// points). Points count as equal, and a point as lying on a line, circle or
// plane, within tol; angles within tol / radius. Circles and arcs are
// checked on sample points (kSamplesPerSpan per knot span); lines on their
// control points (a curve lies in their hull) and on the samples.
#include "TVRCurve.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const int kSamplesPerSpan = 24;
const double kRelativeTolerance = 1e-8;

// A NURBS curve in a form that is quick to evaluate: homogeneous control
// points (x, y, z, w) and the full knot vector (openNURBS's knots plus one
// repeated at each end).
class Nurbs
{
public:
    bool Load(const ON_Curve* curve)
    {
        if (!curve)
            return false;
        ON_NurbsCurve local;
        const ON_NurbsCurve* nc = ON_NurbsCurve::Cast(curve);
        if (!nc)
        {
            if (!curve->GetNurbForm(local))
                return false;
            nc = &local;
        }
        if (!nc->IsValid() || nc->m_dim < 1 || nc->m_dim > 3)
            return false;
        m_order = nc->Order();
        const int n = nc->CVCount();
        m_cv.assign((size_t)n * 4, 0.0);
        double extent = 1.0;
        for (int i = 0; i < n; i++)
        {
            ON_4dPoint h;
            if (!nc->GetCV(i, h) || !(h.w > 0.0))
                return false;  // zero or negative weights: not handled as exact forms
            m_cv[(size_t)i * 4 + 0] = h.x;
            m_cv[(size_t)i * 4 + 1] = h.y;
            m_cv[(size_t)i * 4 + 2] = h.z;
            m_cv[(size_t)i * 4 + 3] = h.w;
            extent = std::max({extent, std::fabs(h.x / h.w), std::fabs(h.y / h.w), std::fabs(h.z / h.w)});
        }
        m_tol = kRelativeTolerance * extent;
        const int kc = nc->KnotCount();
        m_knot.clear();
        m_knot.push_back(nc->Knot(0));
        for (int i = 0; i < kc; i++)
            m_knot.push_back(nc->Knot(i));
        m_knot.push_back(nc->Knot(kc - 1));
        for (size_t i = 1; i < m_knot.size(); i++)
            if (!(m_knot[i] >= m_knot[i - 1]))
                return false;
        m_t0 = m_knot[(size_t)m_order - 1];
        m_t1 = m_knot[(size_t)n];
        return m_t0 < m_t1;
    }

    int Order() const { return m_order; }
    int CVCount() const { return (int)(m_cv.size() / 4); }
    double Tolerance() const { return m_tol; }
    const std::vector<double>& Knots() const { return m_knot; }
    ON_3dPoint CV(int i) const
    {
        const double* h = &m_cv[(size_t)i * 4];
        return ON_3dPoint(h[0] / h[3], h[1] / h[3], h[2] / h[3]);
    }

    // The point at t (clamped to the domain), by de Boor's algorithm.
    ON_3dPoint PointAt(double t) const
    {
        t = std::min(std::max(t, m_t0), m_t1);
        const int k = m_order, d = k - 1, n = CVCount();
        // Span p with knot[p] <= t < knot[p+1], d <= p <= n-1.
        int p = (int)(std::upper_bound(m_knot.begin() + d, m_knot.begin() + n, t) - m_knot.begin()) - 1;
        p = std::min(std::max(p, d), n - 1);
        double a[16][4];
        std::vector<double> big;
        double(*w)[4] = a;
        if (k > 16)
        {
            big.resize((size_t)k * 4);
            w = reinterpret_cast<double(*)[4]>(big.data());
        }
        for (int j = 0; j <= d; j++)
            for (int c = 0; c < 4; c++)
                w[j][c] = m_cv[(size_t)(j + p - d) * 4 + c];
        for (int r = 1; r <= d; r++)
            for (int j = d; j >= r; j--)
            {
                const double lo = m_knot[(size_t)(j + p - d)];
                const double hi = m_knot[(size_t)(j + 1 + p - r)];
                const double alpha = hi > lo ? (t - lo) / (hi - lo) : 0.0;
                for (int c = 0; c < 4; c++)
                    w[j][c] = (1.0 - alpha) * w[j - 1][c] + alpha * w[j][c];
            }
        return ON_3dPoint(w[d][0] / w[d][3], w[d][1] / w[d][3], w[d][2] / w[d][3]);
    }

    double Start() const { return m_t0; }
    double End() const { return m_t1; }

    // Points along the curve: the start, then kSamplesPerSpan per non-empty span.
    std::vector<ON_3dPoint> Samples() const
    {
        std::vector<ON_3dPoint> s;
        s.push_back(PointAt(m_t0));
        const int d = m_order - 1, n = CVCount();
        for (int p = d; p < n; p++)
        {
            const double a = m_knot[(size_t)p], b = m_knot[(size_t)p + 1];
            if (!(b > a))
                continue;
            for (int i = 1; i <= kSamplesPerSpan; i++)
                s.push_back(PointAt(i == kSamplesPerSpan ? b : a + (b - a) * i / kSamplesPerSpan));
        }
        return s;
    }

private:
    int m_order = 0;
    std::vector<double> m_cv;
    std::vector<double> m_knot;
    double m_t0 = 0.0, m_t1 = 0.0, m_tol = 0.0;
};

// A circle through three points: false when they are (nearly) collinear.
bool CircleThrough(const ON_3dPoint& a, const ON_3dPoint& b, const ON_3dPoint& c, ON_3dPoint& centre,
                   ON_3dVector& normal)
{
    const ON_3dVector u = b - a, v = c - a;
    const ON_3dVector n = ON_CrossProduct(u, v);
    const double nn = n.LengthSquared();
    if (!(nn > 0.0))
        return false;
    // Circumcentre: a + ((|u|^2 v - |v|^2 u) x n) / (2 |n|^2).
    const ON_3dVector w = ON_CrossProduct(u * v.LengthSquared() - v * u.LengthSquared(), n);
    centre = a + (w * (-1.0 / (2.0 * nn)));
    normal = n;
    normal.Unitize();
    return true;
}

// The curve as an arc: plane (origin at the centre, x axis to the start,
// counterclockwise), radius and swept angle in (0, 2pi]. False when it is
// no arc.
bool ArcOf(const ON_Curve* curve, ON_Plane& plane, double& radius, double& sweep)
{
    Nurbs nc;
    if (!nc.Load(curve) || nc.Order() < 3)
        return false;
    const double tol = nc.Tolerance();
    const std::vector<ON_3dPoint> s = nc.Samples();
    const double t0 = nc.Start(), t1 = nc.End();
    const ON_3dPoint a = s.front();
    const ON_3dPoint b = nc.PointAt(t0 + (t1 - t0) / 3.0);
    const ON_3dPoint c = nc.PointAt(t0 + 2.0 * (t1 - t0) / 3.0);
    ON_3dPoint centre;
    ON_3dVector normal;
    if (!CircleThrough(a, b, c, centre, normal))
        return false;
    radius = centre.DistanceTo(a);
    if (!(radius > tol))
        return false;
    ON_3dVector x = a - centre;
    x.Unitize();
    ON_3dVector y = ON_CrossProduct(normal, x);
    y.Unitize();
    const double angleTol = tol / radius;
    double total = 0.0, previous = 0.0;
    int positive = 0, negative = 0;
    for (size_t i = 0; i < s.size(); i++)
    {
        const ON_3dVector r = s[i] - centre;
        if (std::fabs(r * normal) > tol || std::fabs(r.Length() - radius) > tol)
            return false;
        const double angle = std::atan2(r * y, r * x);
        if (i > 0)
        {
            double step = angle - previous;
            if (step > ON_PI)
                step -= 2.0 * ON_PI;
            else if (step < -ON_PI)
                step += 2.0 * ON_PI;
            if (step > angleTol)
                positive++;
            else if (step < -angleTol)
                negative++;
            total += step;
        }
        previous = angle;
    }
    // Traversed in one sense only.
    if (positive > 0 && negative > 0)
        return false;
    sweep = std::fabs(total);
    if (!(sweep > angleTol) || sweep > 2.0 * ON_PI + angleTol)
        return false;
    if (std::fabs(sweep - 2.0 * ON_PI) <= angleTol)
    {
        if (a.DistanceTo(s.back()) > tol)
            return false;
        sweep = 2.0 * ON_PI;
    }
    if (total < 0.0)
    {
        normal = -normal;
        y = -y;
    }
    plane.origin = centre;
    plane.xaxis = x;
    plane.yaxis = y;
    plane.zaxis = normal;
    plane.UpdateEquation();
    return true;
}

}  // namespace

int TVRCurve::IsLine(const ON_Curve* curve, ON_Line& line)
{
    Nurbs nc;
    if (!nc.Load(curve))
        return 0;
    const double tol = nc.Tolerance();
    const ON_3dPoint from = nc.PointAt(nc.Start()), to = nc.PointAt(nc.End());
    ON_3dVector dir = to - from;
    const double length = dir.Length();
    if (!(length > tol))
        return 0;
    dir = dir / length;
    // Every control point on the line: the curve lies in their hull.
    for (int i = 0; i < nc.CVCount(); i++)
    {
        const ON_3dVector r = nc.CV(i) - from;
        if ((r - dir * (r * dir)).Length() > tol)
            return 0;
    }
    // Traversed once, never turning back, never beyond its ends.
    const std::vector<ON_3dPoint> s = nc.Samples();
    double previous = 0.0;
    for (const ON_3dPoint& p : s)
    {
        const double t = (p - from) * dir;
        if (t < previous - tol || t < -tol || t > length + tol)
            return 0;
        previous = std::max(previous, t);
    }
    line.from = from;
    line.to = to;
    return 1;
}

int TVRCurve::IsCircle(const ON_Curve* curve, ON_Circle& circle)
{
    ON_Plane plane;
    double radius = 0.0, sweep = 0.0;
    if (!ArcOf(curve, plane, radius, sweep) || sweep != 2.0 * ON_PI)
        return 0;
    circle.plane = plane;
    circle.radius = radius;
    return 1;
}

int TVRCurve::IsArc(const ON_Curve* curve, ON_Arc& arc)
{
    ON_Plane plane;
    double radius = 0.0, sweep = 0.0;
    if (!ArcOf(curve, plane, radius, sweep))
        return 0;
    arc.plane = plane;
    arc.radius = radius;
    arc.m_angle = ON_Interval(0.0, sweep);
    return 1;
}

int TVRCurve::IsPolyline(const ON_Curve* curve, ON_Polyline& polyline)
{
    Nurbs nc;
    if (!nc.Load(curve) || nc.Order() != 2 || nc.CVCount() < 2)
        return 0;
    // Degree 1 with a double inner knot would jump between control points.
    const std::vector<double>& k = nc.Knots();
    for (size_t i = 2; i + 2 < k.size(); i++)
        if (!(k[i] > k[i - 1]))
            return 0;
    ON_Polyline points;
    for (int i = 0; i < nc.CVCount(); i++)
        points.Append(nc.CV(i));
    if (points[0].DistanceTo(points[points.Count() - 1]) <= nc.Tolerance())
        points[points.Count() - 1] = points[0];
    polyline = points;
    return 1;
}
