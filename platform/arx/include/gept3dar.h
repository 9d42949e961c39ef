// gept3dar.h - arrays of 3D points and vectors.
#pragma once

#include "acarray.h"
#include "gepnt3d.h"
#include "gepnt2d.h"

typedef AcArray<AcGePoint3d> AcGePoint3dArray;
typedef AcArray<AcGeVector3d> AcGeVector3dArray;
typedef AcArray<AcGePoint2d> AcGePoint2dArray;
