// gegbl.h - the geometry library's global context (default tolerance).
#pragma once

#include "getol.h"

struct AcGeContext {
  static AcGeTol gTol;
};

namespace AcGe {
enum EntityId { kEntity3d = 0 };
const double kPi = 3.14159265358979323846;
}  // namespace AcGe
