#include "opennurbs.h"

#include <cstdarg>
#include <cstdio>

bool ON_IsValid(double x)
{
  return x != ON_UNSET_VALUE && std::isfinite(x);
}

bool ON_IsValidFloat(float x)
{
  return x != ON_UNSET_FLOAT && std::isfinite(x);
}

void ON::Begin() {}
void ON::End() {}

int ON::Version()
{
  return 200707180;
}

ON::object_color_source ON::ObjectColorSource(int i)
{
  switch (i)
  {
  case color_from_object: return color_from_object;
  case color_from_material: return color_from_material;
  case color_from_parent: return color_from_parent;
  default: return color_from_layer;
  }
}

ON_TextLog::ON_TextLog() = default;
ON_TextLog::~ON_TextLog() = default;

void ON_TextLog::Print(const char* format, ...)
{
  if (!format)
    return;
  va_list ap;
  va_start(ap, format);
  va_list ap2;
  va_copy(ap2, ap);
  int n = std::vsnprintf(nullptr, 0, format, ap);
  va_end(ap);
  if (n > 0)
  {
    std::string s((size_t)n + 1, '\0');
    std::vsnprintf(&s[0], s.size(), format, ap2);
    s.resize((size_t)n);
    if (m_indent > 0 && (m_text.empty() || m_text.back() == '\n'))
      m_text.append((size_t)m_indent * 2, ' ');
    m_text += s;
  }
  va_end(ap2);
}

void ON_TextLog::PushIndent()
{
  m_indent++;
}

void ON_TextLog::PopIndent()
{
  if (m_indent > 0)
    m_indent--;
}

const std::string& ON_TextLog::TvrText() const
{
  return m_text;
}
