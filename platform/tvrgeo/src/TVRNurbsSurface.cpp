// TVRNurbsSurface: bilinear patches.
#include "TVRNurbsSurface.h"

int TVRNurbsSurface::CreateQuad(ON_NurbsSurface& surface, const ON_3dPoint& p0, const ON_3dPoint& p1,
                                const ON_3dPoint& p2, const ON_3dPoint& p3)
{
    if (!p0.IsValid() || !p1.IsValid() || !p2.IsValid() || !p3.IsValid())
        return 0;
    return ON_NurbsSurfaceQuadrilateral(p0, p1, p2, p3, &surface) ? 1 : 0;
}

int TVRNurbsSurface::CreateTriangle(ON_NurbsSurface& surface, const ON_3dPoint& p0, const ON_3dPoint& p1,
                                    const ON_3dPoint& p2)
{
    return CreateQuad(surface, p0, p1, p2, p2);
}
