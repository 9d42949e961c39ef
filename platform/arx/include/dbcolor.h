// dbcolor.h - colours: AcCmEntityColor (method + value in one 32-bit word)
// and AcCmColor, the colour object that entities and layers carry.
#pragma once

#include "adesk.h"
#include "acadstrc.h"

class AcCmEntityColor {
 public:
  enum ColorMethod {
    kByLayer = 0xC0,
    kByBlock = 0xC1,
    kByColor = 0xC2,
    kByACI = 0xC3,
    kByPen = 0xC4,
    kForeground = 0xC5,
    kLayerOff = 0xC6,
    kLayerFrozen = 0xC7,
    kNone = 0xC8
  };
  enum ACIcolorMethod {
    kACIbyBlock = 0,
    kACIforeground = 7,
    kACIbyLayer = 256,
    kACIclear = 0,
    kACIRed = 1,
    kACIYellow = 2,
    kACIGreen = 3,
    kACICyan = 4,
    kACIBlue = 5,
    kACIMagenta = 6,
    kACIWhite = 7,
    kACIstandard = 7,
    kACImaxValue = 255,
    kACInone = 257,
    kACIminValue = -255
  };

  AcCmEntityColor() : m_rgbm(static_cast<Adesk::UInt32>(kByColor) << 24) {}
  explicit AcCmEntityColor(ColorMethod method) : m_rgbm(static_cast<Adesk::UInt32>(method) << 24) {}
  AcCmEntityColor(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue) { setRGB(red, green, blue); }

  ColorMethod colorMethod() const { return static_cast<ColorMethod>(m_rgbm >> 24); }
  Acad::ErrorStatus setColorMethod(ColorMethod method) {
    m_rgbm = (m_rgbm & 0x00FFFFFFu) | (static_cast<Adesk::UInt32>(method) << 24);
    return Acad::eOk;
  }
  // 0 is by block, 256 by layer, 1..255 an index; anything else is refused.
  Acad::ErrorStatus setColorIndex(Adesk::Int16 index);
  // 0 by block, 256 by layer, the index for an index colour, 7 otherwise.
  Adesk::Int16 colorIndex() const;
  Acad::ErrorStatus setRGB(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue) {
    m_rgbm = (static_cast<Adesk::UInt32>(kByColor) << 24) | (static_cast<Adesk::UInt32>(red) << 16) |
             (static_cast<Adesk::UInt32>(green) << 8) | blue;
    return Acad::eOk;
  }
  Adesk::UInt8 red() const { return static_cast<Adesk::UInt8>(m_rgbm >> 16); }
  Adesk::UInt8 green() const { return static_cast<Adesk::UInt8>(m_rgbm >> 8); }
  Adesk::UInt8 blue() const { return static_cast<Adesk::UInt8>(m_rgbm); }
  Adesk::UInt32 color() const { return m_rgbm; }
  Acad::ErrorStatus setColor(Adesk::UInt32 rgbm) {
    m_rgbm = rgbm;
    return Acad::eOk;
  }

  bool isByLayer() const { return colorMethod() == kByLayer; }
  bool isByBlock() const { return colorMethod() == kByBlock; }
  bool isByColor() const { return colorMethod() == kByColor; }
  bool isByACI() const { return colorMethod() == kByACI; }
  bool isForeground() const { return colorMethod() == kForeground; }
  bool isNone() const { return colorMethod() == kNone; }

  bool operator==(const AcCmEntityColor& other) const { return m_rgbm == other.m_rgbm; }
  bool operator!=(const AcCmEntityColor& other) const { return m_rgbm != other.m_rgbm; }

 private:
  Adesk::UInt32 m_rgbm;
};

class AcCmColor {
 public:
  // A new colour is by layer, as the host makes it.
  AcCmColor() : m_color(AcCmEntityColor::kByLayer) {}

  AcCmEntityColor::ColorMethod colorMethod() const { return m_color.colorMethod(); }
  Acad::ErrorStatus setColorMethod(AcCmEntityColor::ColorMethod method) { return m_color.setColorMethod(method); }
  bool isByLayer() const { return m_color.isByLayer(); }
  bool isByBlock() const { return m_color.isByBlock(); }
  bool isByColor() const { return m_color.isByColor(); }
  bool isByACI() const { return m_color.isByACI(); }
  bool isForeground() const { return m_color.isForeground(); }
  bool isNone() const { return m_color.isNone(); }

  Adesk::UInt32 color() const { return m_color.color(); }
  Acad::ErrorStatus setColor(Adesk::UInt32 rgbm) { return m_color.setColor(rgbm); }
  Acad::ErrorStatus setRGB(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue) {
    return m_color.setRGB(red, green, blue);
  }
  Adesk::UInt8 red() const { return m_color.red(); }
  Adesk::UInt8 green() const { return m_color.green(); }
  Adesk::UInt8 blue() const { return m_color.blue(); }
  Adesk::UInt16 colorIndex() const { return static_cast<Adesk::UInt16>(m_color.colorIndex()); }
  Acad::ErrorStatus setColorIndex(Adesk::UInt16 index) {
    return m_color.setColorIndex(static_cast<Adesk::Int16>(index));
  }
  Acad::ErrorStatus setByLayer() { return m_color.setColorMethod(AcCmEntityColor::kByLayer); }
  Acad::ErrorStatus setByBlock() { return m_color.setColorMethod(AcCmEntityColor::kByBlock); }
  AcCmEntityColor entityColor() const { return m_color; }

  bool operator==(const AcCmColor& other) const { return m_color == other.m_color; }
  bool operator!=(const AcCmColor& other) const { return m_color != other.m_color; }

 private:
  AcCmEntityColor m_color;
};
