// TVRCurve - what simple kind of curve a NURBS curve exactly is.
//
// Each test answers 1 when the curve is of its kind within the library's
// tolerance (see platform/tvrgeo/README.md) and fills the out-parameter;
// anything else (also a null curve) gives 0 and leaves the out-parameter
// as it was. A curve that is not an ON_NurbsCurve is tested through its
// NURBS form.
#pragma once

#include "opennurbs.h"

class TVRCurve
{
public:
    // A straight segment traversed once from start to end: line.from is the
    // start point, line.to the end point.
    static int IsLine(const ON_Curve* curve, ON_Line& line);
    // A full circle traversed once: centre, radius, and a plane whose normal
    // makes the curve run counterclockwise and whose x axis points at the
    // curve's start.
    static int IsCircle(const ON_Curve* curve, ON_Circle& circle);
    // A circular arc traversed once (a full circle included), as IsCircle;
    // the angle interval runs from 0 to the swept angle.
    static int IsArc(const ON_Curve* curve, ON_Arc& arc);
    // A degree-1 curve: its control points, the first repeated exactly at
    // the end when the curve is closed.
    static int IsPolyline(const ON_Curve* curve, ON_Polyline& polyline);

private:
    TVRCurve();
};
