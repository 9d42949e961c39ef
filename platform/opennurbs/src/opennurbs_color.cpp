#include "opennurbs.h"

static unsigned int ClampByte(int c)
{
  return (unsigned int)(c < 0 ? 0 : (c > 255 ? 255 : c));
}

ON_Color::ON_Color() : m_color(0) {}
ON_Color::ON_Color(unsigned int colorref) : m_color(colorref) {}
ON_Color::ON_Color(int red, int green, int blue) : m_color(0) { SetRGB(red, green, blue); }

ON_Color::ON_Color(int red, int green, int blue, int alpha) : m_color(0)
{
  SetRGB(red, green, blue);
  SetAlpha(alpha);
}

ON_Color::operator unsigned int() const { return m_color; }

ON_Color& ON_Color::operator=(unsigned int colorref)
{
  m_color = colorref;
  return *this;
}

int ON_Color::Red() const { return (int)(m_color & 0xFFu); }
int ON_Color::Green() const { return (int)((m_color >> 8) & 0xFFu); }
int ON_Color::Blue() const { return (int)((m_color >> 16) & 0xFFu); }
int ON_Color::Alpha() const { return (int)((m_color >> 24) & 0xFFu); }
double ON_Color::FractionRed() const { return Red() / 255.0; }
double ON_Color::FractionGreen() const { return Green() / 255.0; }
double ON_Color::FractionBlue() const { return Blue() / 255.0; }
double ON_Color::FractionAlpha() const { return Alpha() / 255.0; }

void ON_Color::SetRGB(int red, int green, int blue)
{
  m_color = (m_color & 0xFF000000u) | ClampByte(red) | (ClampByte(green) << 8) | (ClampByte(blue) << 16);
}

void ON_Color::SetAlpha(int alpha)
{
  m_color = (m_color & 0x00FFFFFFu) | (ClampByte(alpha) << 24);
}

static int FractionToByte(double f)
{
  if (!(f > 0.0))
    return 0;
  if (f >= 1.0)
    return 255;
  return (int)(f * 255.0 + 0.5);
}

void ON_Color::SetFractionalRGB(double red, double green, double blue)
{
  SetRGB(FractionToByte(red), FractionToByte(green), FractionToByte(blue));
}

void ON_Color::SetFractionalAlpha(double alpha)
{
  SetAlpha(FractionToByte(alpha));
}

const ON_Color ON_UNSET_COLOR(0xFFFFFFFFu);
