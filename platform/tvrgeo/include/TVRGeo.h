// TVRGeo - the maker's geometry library: everything in one include.
#pragma once

#include "TVRCurve.h"
#include "TVRMesh.h"
#include "TVRNurbsSurface.h"
