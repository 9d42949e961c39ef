// Colour index handling of AcCmEntityColor.
#include "dbcolor.h"

Acad::ErrorStatus AcCmEntityColor::setColorIndex(Adesk::Int16 index) {
  if (index == kACIbyLayer) {
    m_rgbm = static_cast<Adesk::UInt32>(kByLayer) << 24;
  } else if (index == kACIbyBlock) {
    m_rgbm = static_cast<Adesk::UInt32>(kByBlock) << 24;
  } else if (index > 0 && index <= kACImaxValue) {
    m_rgbm = (static_cast<Adesk::UInt32>(kByACI) << 24) | static_cast<Adesk::UInt16>(index);
  } else {
    return Acad::eInvalidInput;
  }
  return Acad::eOk;
}

Adesk::Int16 AcCmEntityColor::colorIndex() const {
  switch (colorMethod()) {
    case kByLayer: return kACIbyLayer;
    case kByBlock: return kACIbyBlock;
    case kByACI: return static_cast<Adesk::Int16>(m_rgbm & 0xFFFF);
    case kNone: return kACInone;
    default: return kACIforeground;
  }
}
