// Wide-character string of names and texts.
#pragma once

#include "opennurbs_system.h"

class ON_CLASS ON_wString
{
public:
  ON_wString() = default;
  ON_wString(const wchar_t* s) : m_s(s ? s : L"") {}
  ON_wString(const char* s);  // bytes taken as UTF-8

  ON_wString& operator=(const wchar_t* s);
  ON_wString& operator=(const char* s);
  operator const wchar_t*() const { return m_s.c_str(); }
  const wchar_t* Array() const { return m_s.c_str(); }
  int Length() const { return (int)m_s.size(); }
  bool IsEmpty() const { return m_s.empty(); }
  void Empty() { m_s.clear(); }
  void Destroy() { m_s.clear(); m_s.shrink_to_fit(); }
  int Compare(const wchar_t* s) const;        // case-sensitive, like wcscmp
  int CompareNoCase(const wchar_t* s) const;  // ASCII letters folded
  bool operator==(const ON_wString& s) const { return m_s == s.m_s; }
  bool operator!=(const ON_wString& s) const { return m_s != s.m_s; }
  bool operator==(const wchar_t* s) const { return Compare(s) == 0; }
  bool operator!=(const wchar_t* s) const { return Compare(s) != 0; }

private:
  std::wstring m_s;
};
