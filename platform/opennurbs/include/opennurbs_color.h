// 32-bit colour: red in the low byte, then green, blue and alpha.
// Alpha 0 is opaque, 255 fully transparent.  As an unsigned int it has the
// layout of a Windows COLORREF (0x00BBGGRR) when alpha is 0.
#pragma once

#include "opennurbs_system.h"

class ON_CLASS ON_Color
{
public:
  ON_Color();  // black, opaque
  ON_Color(unsigned int colorref);
  ON_Color(int red, int green, int blue);
  ON_Color(int red, int green, int blue, int alpha);

  operator unsigned int() const;
  ON_Color& operator=(unsigned int colorref);

  int Red() const;
  int Green() const;
  int Blue() const;
  int Alpha() const;
  double FractionRed() const;
  double FractionGreen() const;
  double FractionBlue() const;
  double FractionAlpha() const;

  // Components are clamped to 0..255.
  void SetRGB(int red, int green, int blue);  // alpha kept
  void SetAlpha(int alpha);
  void SetFractionalRGB(double red, double green, double blue);
  void SetFractionalAlpha(double alpha);

private:
  unsigned int m_color;
};

ON_EXTERN_DECL const ON_Color ON_UNSET_COLOR;  // 0xFFFFFFFF
