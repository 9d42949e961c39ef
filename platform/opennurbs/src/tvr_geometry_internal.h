// Helpers shared by the stand-in's sources; not part of the public headers.
#pragma once

#include "opennurbs.h"

// Sets boxmin/boxmax to box, or grows them by it when bGrowBox and they hold a valid box.
void TvrGrowBox(double* boxmin, double* boxmax, const ON_BoundingBox& box, bool bGrowBox);
