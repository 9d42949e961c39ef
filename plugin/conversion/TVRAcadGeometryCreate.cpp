// TVRAcadGeometry: openNURBS curves to new entities in model space.
#include "TVRAcadGeometry.h"

#include "TVRAcadUtils.h"
#include "TVRCurve.h"

namespace
{

// Text set as the last error by every spline path that refuses its input or whose spline stays
// null.
const TCHAR* const kSplineFailure = _T("Enable to create Spline");

AcGePoint3d ToAcGe(const ON_3dPoint& p)
{
    return AcGePoint3d(p.x, p.y, p.z);
}

// Calls the creator for every element, going on after one that failed.
template <class Array, class Create>
int CreateEach(const Array& items, Create create)
{
    // Each creator's result is ignored, so the caller gets 1 even when every element failed or the
    // array is empty; failures show only through the last error set.
    for (int i = 0; i < items.Count(); i++)
        create(items[i]);
    return 1;
}

}  // namespace

// Passes ownership of the entity onward: after this call it is either closed in the database or
// deleted, so the caller must not touch the pointer again.
void TVRAcadGeometry::AddAndClose(AcDbEntity* entity, const CString& layer, const AcCmColor& colour)
{
    // A refused layer or append is not a failure of the creator.
    TVRAcadUtils::AddEntity(entity, layer, colour, NULL);
    // An entity the drawing did not take is in no database and ours.
    if (entity->isDatabaseResident())
        entity->close();
    else
        delete entity;
}

// The set argument is the result of filling the entity's geometry. When it is 0, the unfilled
// entity is deleted and the error text the setter left stays as the last error.
int TVRAcadGeometry::AddIfSet(AcDbEntity* entity, int set, const CString& layer, const AcCmColor& colour)
{
    if (!set)
    {
        delete entity;
        return 0;
    }
    AddAndClose(entity, layer, colour);
    return 1;
}

int TVRAcadGeometry::CreateLine(const ON_Line& line, const CString& layer, const AcCmColor& colour)
{
    // A line needs no geometry check, so it always reports 1, even if the drawing refused it.
    AddAndClose(new AcDbLine(ToAcGe(line.from), ToAcGe(line.to)), layer, colour);
    return 1;
}

int TVRAcadGeometry::CreateLine(const ON_3dPoint& from, const ON_3dPoint& to, const CString& layer,
                                const AcCmColor& colour)
{
    return CreateLine(ON_Line(from, to), layer, colour);
}

int TVRAcadGeometry::CreateLine(const ON_SimpleArray<ON_Line>& lines, const CString& layer,
                                const AcCmColor& colour)
{
    return CreateEach(lines, [&](const ON_Line& line) { return CreateLine(line, layer, colour); });
}

int TVRAcadGeometry::CreateCircle(const ON_Circle& circle, const CString& layer, const AcCmColor& colour)
{
    AcDbCircle* entity = new AcDbCircle;
    return AddIfSet(entity, SetCircleGeometry(circle, entity), layer, colour);
}

int TVRAcadGeometry::CreateCircle(const ON_SimpleArray<ON_Circle>& circles, const CString& layer,
                                  const AcCmColor& colour)
{
    return CreateEach(circles, [&](const ON_Circle& circle) { return CreateCircle(circle, layer, colour); });
}

int TVRAcadGeometry::CreateArc(const ON_Arc& arc, const CString& layer, const AcCmColor& colour)
{
    // An arc that closes on itself is made as a circle entity on the arc's plane and radius.
    if (arc.IsCircle())
        return CreateCircle(ON_Circle(arc.plane, arc.radius), layer, colour);
    AcDbArc* entity = new AcDbArc;
    return AddIfSet(entity, SetArcGeometry(arc, entity), layer, colour);
}

int TVRAcadGeometry::CreateArc(const ON_SimpleArray<ON_Arc>& arcs, const CString& layer, const AcCmColor& colour)
{
    return CreateEach(arcs, [&](const ON_Arc& arc) { return CreateArc(arc, layer, colour); });
}

int TVRAcadGeometry::SetPolylineGeometry(const ON_Polyline& polyline, AcDb3dPolyline* target)
{
    // A closed polyline repeats its first point at the end; the host
    // closes it by a flag instead.
    const bool closed = polyline.IsClosed(0.0);
    // Example: a closed square given as 5 points, the last equal to the first, appends 4 vertices
    // and then sets the closed flag.
    const int count = closed ? polyline.PointCount() - 1 : polyline.PointCount();
    for (int i = 0; i < count; i++)
    {
        // A refused vertex is deleted by the routine.
        const Acad::ErrorStatus es = TVRAcadUtils::Append3dPolylineVertex(target, ToAcGe(polyline[i]));
        if (es != Acad::eOk)
        {
            SetError(TVRAcadUtils::ErrorStatusText(es));
            // Vertices already appended stay on the target; the caller deletes the whole entity
            // through AddIfSet.
            return 0;
        }
    }
    if (closed)
    {
        const Acad::ErrorStatus es = target->makeClosed();
        if (es != Acad::eOk)
        {
            SetError(TVRAcadUtils::ErrorStatusText(es));
            return 0;
        }
    }
    return 1;
}

int TVRAcadGeometry::CreatePolyline(const ON_Polyline& polyline, const CString& layer, const AcCmColor& colour)
{
    AcDb3dPolyline* entity = new AcDb3dPolyline;
    return AddIfSet(entity, SetPolylineGeometry(polyline, entity), layer, colour);
}

int TVRAcadGeometry::CreatePolyline(const ON_ClassArray<ON_Polyline>& polylines, const CString& layer,
                                    const AcCmColor& colour)
{
    return CreateEach(polylines,
                      [&](const ON_Polyline& polyline) { return CreatePolyline(polyline, layer, colour); });
}

int TVRAcadGeometry::SetSplineGeometry(const ON_NurbsCurve& curve, AcDbSpline* target)
{
    // A curve without knots, or with a control point of weight 0 (it has no
    // position), is refused before the host sees it.
    const int count = curve.CVCount();
    // A spline of order k needs order 2 or more and at least k control points. For example, a
    // cubic (order 4) with 3 points is refused here.
    if (curve.Order() < 2 || count < curve.Order() || curve.m_knot == NULL)
    {
        SetError(kSplineFailure);
        return 0;
    }
    AcGePoint3dArray points;
    AcGeDoubleArray knots, weights;
    for (int i = 0; i < count; i++)
    {
        ON_3dPoint p;
        // The weight is checked before GetCV, so a point whose weight is 0 is never divided out.
        if (curve.Weight(i) == 0.0 || !curve.GetCV(i, p))
        {
            SetError(kSplineFailure);
            return 0;
        }
        points.append(ToAcGe(p));
        weights.append(curve.Weight(i));
    }
    // openNURBS leaves out the two end knots that the host keeps.
    const int knotCount = curve.KnotCount();
    // Example: order 4 with 5 control points has 4+5-2 = 7 openNURBS knots. Repeating the first
    // and last knot gives the host the 9 = order + count it expects.
    knots.append(curve.Knot(0));
    for (int i = 0; i < knotCount; i++)
        knots.append(curve.Knot(i));
    knots.append(curve.Knot(knotCount - 1));

    // Both fit tolerances are 0.0, and the closed and periodic flags are taken from the openNURBS
    // curve as they are.
    const Acad::ErrorStatus es =
        target->setNurbsData(curve.Degree(), curve.IsRational() ? Adesk::kTrue : Adesk::kFalse,
                             curve.IsClosed() ? Adesk::kTrue : Adesk::kFalse,
                             curve.IsPeriodic() ? Adesk::kTrue : Adesk::kFalse, points, knots, weights, 0.0, 0.0);
    // A refusal leaves the spline as it was, which may hold an earlier curve.
    if (es != Acad::eOk || target->isNull())
    {
        SetError(kSplineFailure);
        return 0;
    }
    return 1;
}

int TVRAcadGeometry::CreateCurve(const ON_NurbsCurve& curve, const CString& layer, const AcCmColor& colour)
{
    ON_Line line;
    ON_Circle circle;
    ON_Arc arc;
    ON_Polyline polyline;
    // The simpler shapes are tried first: line, then circle, then arc, then polyline. Only a curve
    // that none of them match becomes a spline. A circle is tested before an arc so that a closed
    // arc is never read as an arc.
    if (TVRCurve::IsLine(&curve, line) == 1)
        return CreateLine(line, layer, colour);
    if (TVRCurve::IsCircle(&curve, circle) == 1)
        return CreateCircle(circle, layer, colour);
    if (TVRCurve::IsArc(&curve, arc) == 1)
        return CreateArc(arc, layer, colour);
    if (TVRCurve::IsPolyline(&curve, polyline) == 1)
        return CreatePolyline(polyline, layer, colour);
    AcDbSpline* spline = new AcDbSpline;
    return AddIfSet(spline, SetSplineGeometry(curve, spline), layer, colour);
}

int TVRAcadGeometry::CreateCurve(const ON_ClassArray<ON_NurbsCurve>& curves, const CString& layer,
                                 const AcCmColor& colour)
{
    return CreateEach(curves, [&](const ON_NurbsCurve& curve) { return CreateCurve(curve, layer, colour); });
}

int TVRAcadGeometry::CreateFitSpline(const ON_3dPointArray& points, const CString& layer, const AcCmColor& colour)
{
    AcGePoint3dArray fitPoints;
    for (int i = 0; i < points.Count(); i++)
        fitPoints.append(ToAcGe(points[i]));
    // The spline is built through the fit points with fit tolerance 0.0.
    AcDbSpline* spline = new AcDbSpline(fitPoints, 4, 0.0);
    // A null spline was never added to the drawing, so it is deleted here rather than passed to
    // AddAndClose.
    if (spline->isNull())
    {
        delete spline;
        SetError(kSplineFailure);
        return 0;
    }
    AddAndClose(spline, layer, colour);
    return 1;
}
