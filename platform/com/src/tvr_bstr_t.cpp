// _bstr_t: a shared BSTR with a narrow (UTF-8) copy made on demand.
#include <comdef.h>

#include <cwchar>
#include <new>

namespace {

BSTR AllocOrRaise(const wchar_t* s, size_t n) {
  BSTR b = SysAllocStringLen(s, static_cast<UINT>(n));
  if (!b) _com_issue_error(E_OUTOFMEMORY);
  return b;
}

// Narrow text from the system code page (UTF-8); a text that does not
// convert raises the conversion's error, as the runtime's converter does.
BSTR FromNarrow(const char* s) {
  if (!s) return nullptr;
  int len = static_cast<int>(std::strlen(s));
  if (len == 0) return AllocOrRaise(L"", 0);
  int n = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, s, len, nullptr, 0);
  if (n <= 0) _com_issue_error(HRESULT_FROM_WIN32(GetLastError()));
  BSTR b = AllocOrRaise(nullptr, static_cast<size_t>(n));
  MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, s, len, b, n);
  return b;
}

}  // namespace

_bstr_t::Data::~Data() { SysFreeString(wide); }

_bstr_t::_bstr_t(const char* s) : m_data(std::make_shared<Data>()) { m_data->wide = FromNarrow(s); }

_bstr_t::_bstr_t(const wchar_t* s) : m_data(std::make_shared<Data>()) {
  if (s) m_data->wide = AllocOrRaise(s, std::wcslen(s));
}

_bstr_t::_bstr_t(BSTR bstr, bool fCopy) : m_data(std::make_shared<Data>()) {
  if (fCopy) {
    if (bstr) m_data->wide = AllocOrRaise(bstr, SysStringLen(bstr));
  } else {
    m_data->wide = bstr;
  }
}

_bstr_t& _bstr_t::operator=(const char* s) {
  *this = _bstr_t(s);
  return *this;
}

_bstr_t& _bstr_t::operator=(const wchar_t* s) {
  *this = _bstr_t(s);
  return *this;
}

_bstr_t _bstr_t::operator+(const _bstr_t& s) const {
  unsigned a = length(), b = s.length();
  BSTR joined = AllocOrRaise(nullptr, a + b);
  if (a) std::wmemcpy(joined, m_data->wide, a);
  if (b) std::wmemcpy(joined + a, s.m_data->wide, b);
  return _bstr_t(joined, false);
}

_bstr_t& _bstr_t::operator+=(const _bstr_t& s) {
  *this = *this + s;
  return *this;
}

_bstr_t::operator const wchar_t*() const noexcept { return m_data ? m_data->wide : nullptr; }
_bstr_t::operator wchar_t*() const noexcept { return m_data ? m_data->wide : nullptr; }

_bstr_t::operator const char*() const {
  if (!m_data || !m_data->wide) return nullptr;
  if (!m_data->narrow) {
    std::wstring w(m_data->wide, SysStringLen(m_data->wide));
    m_data->narrow.reset(new std::string(TvrWideToUtf8(w)));
  }
  return m_data->narrow->c_str();
}
_bstr_t::operator char*() const { return const_cast<char*>(static_cast<const char*>(*this)); }

unsigned int _bstr_t::length() const noexcept { return m_data ? SysStringLen(m_data->wide) : 0; }

BSTR _bstr_t::copy(bool fCopy) const {
  if (!m_data || !m_data->wide) return nullptr;
  return fCopy ? AllocOrRaise(m_data->wide, SysStringLen(m_data->wide)) : m_data->wide;
}

_bstr_t::Data& _bstr_t::Own() {
  if (!m_data || m_data.use_count() > 1) {
    auto fresh = std::make_shared<Data>();
    if (m_data && m_data->wide) fresh->wide = AllocOrRaise(m_data->wide, SysStringLen(m_data->wide));
    m_data = fresh;
  }
  m_data->narrow.reset();
  return *m_data;
}

void _bstr_t::Assign(BSTR s) {
  Data& d = Own();
  BSTR copy = s ? AllocOrRaise(s, SysStringLen(s)) : nullptr;
  SysFreeString(d.wide);
  d.wide = copy;
}

BSTR& _bstr_t::GetBSTR() { return Own().wide; }

BSTR* _bstr_t::GetAddress() {
  Data& d = Own();
  SysFreeString(d.wide);
  d.wide = nullptr;
  return &d.wide;
}

void _bstr_t::Attach(BSTR s) {
  Data& d = Own();
  SysFreeString(d.wide);
  d.wide = s;
}

BSTR _bstr_t::Detach() noexcept {
  if (!m_data) return nullptr;
  BSTR b = nullptr;
  if (m_data.use_count() == 1) {
    b = m_data->wide;
    m_data->wide = nullptr;
  } else if (m_data->wide) {
    b = SysAllocStringLen(m_data->wide, SysStringLen(m_data->wide));
  }
  m_data.reset();
  return b;
}

int _bstr_t::Compare(const _bstr_t& s) const noexcept {
  const wchar_t* a = m_data ? m_data->wide : nullptr;
  const wchar_t* b = s.m_data ? s.m_data->wide : nullptr;
  unsigned la = a ? SysStringLen(const_cast<BSTR>(a)) : 0, lb = b ? SysStringLen(const_cast<BSTR>(b)) : 0;
  if (!a && !b) return 0;
  if (!a) return lb == 0 ? 0 : -1;
  if (!b) return la == 0 ? 0 : 1;
  int c = std::wmemcmp(a, b, la < lb ? la : lb);
  if (c) return c;
  return la < lb ? -1 : (la > lb ? 1 : 0);
}
