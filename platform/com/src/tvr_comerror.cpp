// _com_error and the raising helpers.
#include <comdef.h>

#include <cstdio>

namespace {
const GUID kGuidNull{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

// The system's message for the common codes.
const char* KnownMessage(HRESULT hr) {
  switch (hr) {
    case E_FAIL: return "Unspecified error";
    case E_NOINTERFACE: return "No such interface supported";
    case E_OUTOFMEMORY: return "Not enough storage is available to complete this operation.";
    case E_INVALIDARG: return "The parameter is incorrect.";
    case E_POINTER: return "Invalid pointer";
    case E_NOTIMPL: return "Not implemented";
    case E_UNEXPECTED: return "Catastrophic failure";
    case E_ABORT: return "Operation aborted";
    case E_ACCESSDENIED: return "Access is denied.";
    case E_HANDLE: return "The handle is invalid.";
    case S_OK: return "The operation completed successfully.";
    default: return nullptr;
  }
}
}  // namespace

_com_error::_com_error(HRESULT hr) noexcept : m_hresult(hr), m_source(nullptr), m_iid(kGuidNull) {}

_com_error::_com_error(HRESULT hr, IUnknown* source, REFIID iid) noexcept
    : m_hresult(hr), m_source(source), m_iid(iid) {
  if (m_source) m_source->AddRef();
}

_com_error::_com_error(const _com_error& that) noexcept
    : m_hresult(that.m_hresult), m_source(that.m_source), m_iid(that.m_iid) {
  if (m_source) m_source->AddRef();
}

_com_error& _com_error::operator=(const _com_error& that) noexcept {
  if (this != &that) {
    if (that.m_source) that.m_source->AddRef();
    if (m_source) m_source->Release();
    m_hresult = that.m_hresult;
    m_source = that.m_source;
    m_iid = that.m_iid;
    m_message.clear();
  }
  return *this;
}

_com_error::~_com_error() {
  if (m_source) m_source->Release();
}

WORD _com_error::WCode() const noexcept {
  // Codes raised for dispatch errors (0x80040200 and up) carry a WORD.
  return (m_hresult >= static_cast<HRESULT>(0x80040200L) && m_hresult <= static_cast<HRESULT>(0x8004FFFFL))
             ? static_cast<WORD>(m_hresult - static_cast<HRESULT>(0x80040200L))
             : 0;
}

const TCHAR* _com_error::ErrorMessage() const noexcept {
  if (m_message.empty()) {
    std::string text;
    if (const char* known = KnownMessage(m_hresult)) {
      text = known;
    } else if (WCode() != 0) {
      char buf[48];
      std::snprintf(buf, sizeof buf, "IDispatch error #%u", static_cast<unsigned>(WCode()));
      text = buf;
    } else {
      char buf[48];
      std::snprintf(buf, sizeof buf, "Unknown error 0x%0lX", static_cast<unsigned long>(static_cast<DWORD>(m_hresult)));
      text = buf;
    }
#ifdef UNICODE
    m_message = TvrUtf8ToWide(text);
#else
    m_message = text;
#endif
  }
  return m_message.c_str();
}

void WINAPI _com_issue_error(HRESULT hr) { throw _com_error(hr); }

void WINAPI _com_issue_errorex(HRESULT hr, IUnknown* punk, REFIID riid) { throw _com_error(hr, punk, riid); }
