// The data-exchange library Ombrel: 3DM, STL and SAT exchange of openNURBS meshes.
#pragma once

#include "OMX3DM.h"
#include "OMXACISMesh.h"
#include "OMXSTL.h"
