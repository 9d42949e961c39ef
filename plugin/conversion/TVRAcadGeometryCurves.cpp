// TVRAcadGeometry: curves, points and 2D solids to openNURBS objects.
#include "TVRAcadGeometry.h"

#include <float.h>
#include <math.h>

#include "TVRNurbsSurface.h"
#include "gegbl.h"

namespace
{

ON_3dPoint ToOn(const AcGePoint3d& p)
{
    return ON_3dPoint(p.x, p.y, p.z);
}

ON_3dVector ToOn(const AcGeVector3d& v)
{
    return ON_3dVector(v.x, v.y, v.z);
}

// The circle of a host circle or arc: openNURBS picks the x axis of the
// plane from the normal, not the host's arbitrary-axis rule.
ON_Circle HostCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
{
    const ON_Plane plane(ToOn(center), ToOn(normal));
    return ON_Circle(plane, ToOn(center), radius);
}

const double kTwoPi = 2.0 * ON_PI;

// The sweep of a host arc from its own angles: the end less the start,
// reduced into (0, 2 pi]. An end a whole number of turns from the start,
// to the rounding of the angles, is the whole circle: its end point,
// computed a turn on, differs from the start point by rounding only and
// would give a sliver.
double HostSweep(double startAngle, double endAngle)
{
    double sweep = fmod(endAngle - startAngle, kTwoPi);
    if (sweep < 0.0)
        sweep += kTwoPi;
    const double rounding = 16.0 * DBL_EPSILON * fmax(kTwoPi, fmax(fabs(startAngle), fabs(endAngle)));
    if (sweep <= rounding || sweep >= kTwoPi - rounding)
        return kTwoPi;
    return sweep;
}

// The x axis of the object coordinates of a unit normal, by the host's
// arbitrary-axis rule.
AcGeVector3d ArbitraryXAxis(const AcGeVector3d& normal)
{
    const double limit = 1.0 / 64.0;
    const AcGeVector3d w = (fabs(normal.x) < limit && fabs(normal.y) < limit) ? AcGeVector3d(0.0, 1.0, 0.0)
                                                                              : AcGeVector3d(0.0, 0.0, 1.0);
    return w.crossProduct(normal).normal(AcGeContext::gTol);
}

// Whether the parameter is a finite angle of at most a million turns:
// beyond that a parameter no longer places a point to a billionth of the
// radius.
bool CarriesAngle(double parameter)
{
    return fabs(parameter) <= 1e6 * kTwoPi;
}

// The arc of that circle counterclockwise about its normal from the start
// point through the sweep.
ON_Arc ArcFrom(const ON_Circle& circle, const AcGePoint3d& start, double sweep)
{
    double t0 = 0.0;
    circle.ClosestPointTo(ToOn(start), &t0);
    return ON_Arc(circle, ON_Interval(t0, t0 + sweep));
}

// Hands a new segment to the poly-curve, which refuses one without a
// valid domain (a vertex of the file at infinity); a refused one is ours.
void AppendSegment(ON_PolyCurve& polyCurve, ON_Curve* segment)
{
    if (!polyCurve.Append(segment))
        delete segment;
}

// The vertex the iterator stands on, opened for read as that class. A
// vertex of a polyline that is in no database has no id: it is read in
// place (and must not be closed). NULL when it cannot be read.
template <class T>
T* OpenVertex(AcDbObjectIterator* it, bool& opened)
{
    opened = false;
    AcDbObjectId id = it->objectId();
    if (id.isNull())
        return T::cast(it->entity());
    AcDbObject* pObj = NULL;
    if (acdbOpenObject(pObj, id, AcDb::kForRead, false, T::desc()) != Acad::eOk)
        return NULL;
    opened = true;
    return static_cast<T*>(pObj);
}

// The points of the vertices that lie on the curve: the frame of a
// smoothed polyline does not. 0 when a vertex cannot be read.
template <class Vertex, class Polyline, class Point>
int VertexPoints(const Polyline* polyline, ON_3dPointArray& points, Point point)
{
    AcDbObjectIterator* it = polyline->vertexIterator();
    int result = 1;
    for (; !it->done(); it->step())
    {
        bool opened = false;
        Vertex* vertex = OpenVertex<Vertex>(it, opened);
        if (vertex == NULL)
        {
            TVRAcadGeometry::SetError(_T("Unable to read object"));
            result = 0;
            break;
        }
        point(vertex, points);
        if (opened)
            vertex->close();
    }
    delete it;
    return result;
}

// The polyline curve of the points, closed by the first point again; 0
// for a closed polyline without points.
int ToPolylineCurve(ON_3dPointArray& points, bool closed, ON_PolylineCurve& result)
{
    if (closed)
    {
        if (points.Count() == 0)
        {
            TVRAcadGeometry::SetError(_T("Polyline without vertices"));
            return 0;
        }
        const ON_3dPoint first = points[0];
        points.Append(first);
    }
    result = ON_PolylineCurve(points);
    return 1;
}

}  // namespace

int TVRAcadGeometry::PointToON(AcDbPoint* point, ON_Point& result)
{
    result = ON_Point(ToOn(point->position()));
    return 1;
}

int TVRAcadGeometry::LineToON(AcDbLine* line, ON_LineCurve& result)
{
    result = ON_LineCurve(ToOn(line->startPoint()), ToOn(line->endPoint()));
    return 1;
}

int TVRAcadGeometry::RayToON(AcDbRay* ray, ON_LineCurve& result)
{
    const AcGePoint3d base = ray->basePoint();
    result = ON_LineCurve(ToOn(base), ToOn(base + ray->unitDir()));
    return 1;
}

int TVRAcadGeometry::XlineToON(AcDbXline* xline, ON_LineCurve& result)
{
    const AcGePoint3d base = xline->basePoint();
    const AcGeVector3d dir = xline->unitDir();
    result = ON_LineCurve(ToOn(base + dir), ToOn(base - dir));
    return 1;
}

int TVRAcadGeometry::CircleToON(AcDbCircle* circle, ON_ArcCurve& result)
{
    result = HostCircle(circle->center(), circle->normal(), circle->radius());
    return 1;
}

int TVRAcadGeometry::ArcToON(AcDbArc* arc, ON_ArcCurve& result)
{
    AcGePoint3d start;
    arc->getStartPoint(start);
    const double sweep = HostSweep(arc->startAngle(), arc->endAngle());
    result = ArcFrom(HostCircle(arc->center(), arc->normal(), arc->radius()), start, sweep);
    return 1;
}

int TVRAcadGeometry::EllipseToON(AcDbEllipse* ellipse, ON_NurbsCurve& result)
{
    const AcGeVector3d major = ellipse->majorAxis();
    const AcGeVector3d minor = ellipse->minorAxis();
    const ON_Plane plane(ToOn(ellipse->center()), ToOn(major), ToOn(minor));
    if (ellipse->isClosed())
    {
        const ON_Ellipse whole(plane, major.length(), minor.length());
        ON_NurbsCurve local;
        if (!whole.GetNurbForm(local))
        {
            SetError(_T("Invalid ellipse"));
            return 0;
        }
        result = local;
        return 1;
    }

    // An elliptical arc: the rational arc of the unit circle from the start
    // parameter through the sweep, mapped onto the ellipse; its domain
    // starts at the start parameter. The sweep is the end less the start
    // reduced into (0, 2 pi], as the host reads it.
    const double p0 = ellipse->paramAtAngle(ellipse->startAngle());
    const double p1 = ellipse->paramAtAngle(ellipse->endAngle());
    if (!CarriesAngle(p0) || !CarriesAngle(p1))
    {
        SetError(_T("Invalid ellipse"));
        return 0;
    }
    double sweep = fmod(p1 - p0, kTwoPi);
    if (sweep <= 0.0)
        sweep += kTwoPi;
    ON_NurbsCurve local;
    if (!ON_Arc(ON_Circle(ON_xy_plane, 1.0), ON_Interval(p0, p0 + sweep)).GetNurbForm(local))
    {
        SetError(_T("Invalid ellipse"));
        return 0;
    }
    ON_Xform map;
    const ON_3dVector x = plane.xaxis * major.length();
    const ON_3dVector y = plane.yaxis * minor.length();
    const ON_3dVector z = plane.zaxis;
    const ON_3dPoint o = plane.origin;
    const double m[3][4] = {{x.x, y.x, z.x, o.x}, {x.y, y.y, z.y, o.y}, {x.z, y.z, z.z, o.z}};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 4; j++)
            map.m_xform[i][j] = m[i][j];
    if (!local.Transform(map))
    {
        SetError(_T("Invalid ellipse"));
        return 0;
    }
    result = local;
    return 1;
}

int TVRAcadGeometry::PolylineToPolyCurve(AcDbPolyline* polyline, ON_PolyCurve& result)
{
    for (unsigned int i = 0; i < polyline->numVerts(); i++)
    {
        switch (polyline->segType(i))
        {
        case AcDbPolyline::kLine:
        {
            AcGeLineSeg3d segment;
            polyline->getLineSegAt(i, segment);
            AppendSegment(result, new ON_LineCurve(ToOn(segment.startPoint()), ToOn(segment.endPoint())));
            break;
        }
        case AcDbPolyline::kArc:
        {
            // The segment carries the bulge: a clockwise one comes with the
            // normal reversed.
            AcGeCircArc3d segment;
            polyline->getArcSegAt(i, segment);
            const ON_Circle circle = HostCircle(segment.center(), segment.normal(), segment.radius());
            const double sweep = HostSweep(segment.startAng(), segment.endAng());
            AppendSegment(result, new ON_ArcCurve(ArcFrom(circle, segment.startPoint(), sweep)));
            break;
        }
        default:
            break;
        }
    }
    return 1;
}

int TVRAcadGeometry::Solid2dToSurface(AcDbSolid* solid, ON_NurbsSurface& surface)
{
    AcGePoint3d p[4];
    for (Adesk::UInt16 i = 0; i < 4; i++)
        solid->getPointAt(i, p[i]);
    // The corners go crosswise: the outline runs 0, 1, 3, 2.
    if (p[2].isEqualTo(p[3], AcGeContext::gTol))
        return TVRNurbsSurface::CreateTriangle(surface, ToOn(p[0]), ToOn(p[1]), ToOn(p[2]));
    return TVRNurbsSurface::CreateQuad(surface, ToOn(p[0]), ToOn(p[1]), ToOn(p[3]), ToOn(p[2]));
}

int TVRAcadGeometry::SplineToON(AcDbSpline* spline, ON_NurbsCurve& result)
{
    int degree = 0;
    Adesk::Boolean rational = Adesk::kFalse, closed = Adesk::kFalse, periodic = Adesk::kFalse;
    AcGePoint3dArray points;
    AcGeDoubleArray knots, weights;
    double controlPtTol = 0.0, knotTol = 0.0;
    spline->getNurbsData(degree, rational, closed, periodic, points, knots, weights, controlPtTol, knotTol);

    // The host keeps order + n knots, openNURBS order + n - 2: the first
    // and the last are dropped.
    const int n = points.length();
    const int order = degree + 1;
    bool valid = degree >= 1 && n >= order && knots.length() == n + order;
    for (int j = 1; valid && j < knots.length(); j++)
        valid = knots[j] >= knots[j - 1];
    if (valid && rational)
    {
        valid = weights.length() == n;
        for (int i = 0; valid && i < n; i++)
            valid = weights[i] > 0.0;
    }
    ON_NurbsCurve local;
    if (valid && local.Create(3, rational ? TRUE : FALSE, order, n))
    {
        for (int i = 0; i < n; i++)
        {
            if (rational)
            {
                const double w = weights[i];
                local.SetCV(i, ON_4dPoint(points[i].x * w, points[i].y * w, points[i].z * w, w));
            }
            else
            {
                local.SetCV(i, ToOn(points[i]));
            }
        }
        for (int j = 1; j < knots.length() - 1; j++)
            local.SetKnot(j - 1, knots[j]);
        valid = local.IsValid() ? true : false;
    }
    else
    {
        valid = false;
    }
    if (!valid)
    {
        SetError(_T("Invalid spline"));
        return 0;
    }
    result = local;
    return 1;
}

int TVRAcadGeometry::LWPolylineToON(AcDbPolyline* polyline, ON_PolylineCurve& result)
{
    ON_3dPointArray points;
    for (unsigned int i = 0; i < polyline->numVerts(); i++)
    {
        AcGePoint3d p;
        polyline->getPointAt(i, p);
        points.Append(ToOn(p));
    }
    return ToPolylineCurve(points, polyline->isClosed(), result);
}

int TVRAcadGeometry::Polyline2dToON(AcDb2dPolyline* polyline, ON_PolylineCurve& result)
{
    // The vertices lie in object coordinates: x and y at the polyline's
    // elevation, placed by the host's arbitrary axes of its normal. The
    // world normal leaves them as they are.
    const double elevation = polyline->elevation();
    const AcGeVector3d normal = polyline->normal().normal(AcGeContext::gTol);
    const bool world =
        normal.isZeroLength(AcGeContext::gTol) || (normal.x == 0.0 && normal.y == 0.0 && normal.z > 0.0);
    const AcGeVector3d xAxis = ArbitraryXAxis(normal);
    const AcGeVector3d yAxis = normal.crossProduct(xAxis);
    ON_3dPointArray points;
    if (!VertexPoints<AcDb2dVertex>(polyline, points, [&](AcDb2dVertex* v, ON_3dPointArray& out) {
            if (v->vertexType() == AcDb::k2dSplineCtlVertex)
                return;
            const AcGePoint3d p = v->position();
            if (world)
                out.Append(ON_3dPoint(p.x, p.y, elevation));
            else
                out.Append(ToOn(AcGePoint3d::kOrigin + xAxis * p.x + yAxis * p.y + normal * elevation));
        }))
        return 0;
    return ToPolylineCurve(points, polyline->isClosed(), result);
}

int TVRAcadGeometry::Polyline3dToON(AcDb3dPolyline* polyline, ON_PolylineCurve& result)
{
    ON_3dPointArray points;
    if (!VertexPoints<AcDb3dPolylineVertex>(polyline, points, [](AcDb3dPolylineVertex* v, ON_3dPointArray& out) {
            if (v->vertexType() != AcDb::k3dControlVertex)
                out.Append(ToOn(v->position()));
        }))
        return 0;
    return ToPolylineCurve(points, polyline->isClosed(), result);
}

ON_3dPointArray TVRAcadGeometry::ToON3dPointArray(const AcGePoint3dArray& points)
{
    ON_3dPointArray result;
    for (int i = 0; i < points.length(); i++)
        result.Append(ToOn(points[i]));
    return result;
}
