// TVRNurbsSurface - single-patch NURBS surfaces through given corners.
#pragma once

#include "opennurbs.h"

class TVRNurbsSurface
{
public:
    // The surface becomes one bilinear patch (degree 1 both ways, domain
    // [0,1] x [0,1]) with the corners in boundary order: p0 at (0,0), p1 at
    // (1,0), p2 at (1,1), p3 at (0,1). 1 on success; 0 (surface unchanged)
    // when a corner is not a finite point.
    static int CreateQuad(ON_NurbsSurface& surface, const ON_3dPoint& p0, const ON_3dPoint& p1,
                          const ON_3dPoint& p2, const ON_3dPoint& p3);
    // The same patch with its (1,1)-(0,1) edge collapsed to p2: a triangle
    // spanning p0, p1, p2.
    static int CreateTriangle(ON_NurbsSurface& surface, const ON_3dPoint& p0, const ON_3dPoint& p1,
                              const ON_3dPoint& p2);

private:
    TVRNurbsSurface();
};
