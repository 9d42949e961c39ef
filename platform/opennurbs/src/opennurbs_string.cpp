#include "opennurbs.h"

// Decodes UTF-8; a malformed byte becomes U+FFFD.
static std::wstring FromUtf8(const char* s)
{
  std::wstring out;
  if (!s)
    return out;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
  while (*p)
  {
    unsigned int c = *p++;
    int extra = 0;
    if (c >= 0xF0 && c < 0xF8) { c &= 0x07; extra = 3; }
    else if (c >= 0xE0) { if (c >= 0xF0) { out += L'\xFFFD'; continue; } c &= 0x0F; extra = 2; }
    else if (c >= 0xC0) { c &= 0x1F; extra = 1; }
    else if (c >= 0x80) { out += L'\xFFFD'; continue; }
    bool ok = true;
    for (int i = 0; i < extra; i++)
    {
      if ((*p & 0xC0) != 0x80) { ok = false; break; }
      c = (c << 6) | (*p++ & 0x3F);
    }
    out += ok ? (wchar_t)c : L'\xFFFD';
  }
  return out;
}

ON_wString::ON_wString(const char* s) : m_s(FromUtf8(s)) {}

ON_wString& ON_wString::operator=(const wchar_t* s)
{
  m_s = s ? s : L"";
  return *this;
}

ON_wString& ON_wString::operator=(const char* s)
{
  m_s = FromUtf8(s);
  return *this;
}

int ON_wString::Compare(const wchar_t* s) const
{
  int c = m_s.compare(s ? s : L"");
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int ON_wString::CompareNoCase(const wchar_t* s) const
{
  if (!s)
    s = L"";
  const wchar_t* a = m_s.c_str();
  for (;; a++, s++)
  {
    wchar_t x = (*a >= L'A' && *a <= L'Z') ? (wchar_t)(*a + 32) : *a;
    wchar_t y = (*s >= L'A' && *s <= L'Z') ? (wchar_t)(*s + 32) : *s;
    if (x != y)
      return x < y ? -1 : 1;
    if (!x)
      return 0;
  }
}
