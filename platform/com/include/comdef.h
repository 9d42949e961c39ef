// Compiler COM support: _com_error, _bstr_t, _com_ptr_t and
// _COM_SMARTPTR_TYPEDEF, with the raising rules the system relies on.
#pragma once

#include <oleauto.h>
#include <unknwn.h>

#include <memory>
#include <string>

// ---------------------------------------------------------------- _com_error
// What a failed COM call raised: its code, and for errors raised on behalf of
// an interface method (_com_issue_errorex) the object (a reference is held)
// and the interface's IID.
class _com_error {
 public:
  explicit _com_error(HRESULT hr) noexcept;
  // Stand-in form of the error-info constructor: the failing object and the
  // IID of the interface whose method failed.
  _com_error(HRESULT hr, IUnknown* source, REFIID iid) noexcept;
  _com_error(const _com_error& that) noexcept;
  _com_error& operator=(const _com_error& that) noexcept;
  virtual ~_com_error();

  HRESULT Error() const noexcept { return m_hresult; }
  WORD WCode() const noexcept;
  // The system's text for the code ("Unspecified error", ...; "Unknown error
  // 0x%0lX" otherwise), in the build's TCHAR width.
  const TCHAR* ErrorMessage() const noexcept;
  // The object the error was raised for (not AddRef'ed for the caller), or NULL.
  IUnknown* TvrSource() const noexcept { return m_source; }
  // The interface's IID given to _com_issue_errorex, GUID_NULL otherwise.
  ::GUID GUID() const noexcept { return m_iid; }

 private:
  HRESULT m_hresult;
  IUnknown* m_source;
  ::GUID m_iid;
  mutable std::basic_string<TCHAR> m_message;
};

[[noreturn]] void WINAPI _com_issue_error(HRESULT hr);
[[noreturn]] void WINAPI _com_issue_errorex(HRESULT hr, IUnknown* punk, REFIID riid);

// -------------------------------------------------------------------- _bstr_t
// A shared, reference-counted BSTR. A narrow text is converted from the
// system code page (UTF-8 here); text that cannot be converted raises
// _com_error with the conversion's system error as an HRESULT; memory
// exhaustion raises _com_error(E_OUTOFMEMORY).
class _bstr_t {
 public:
  _bstr_t() noexcept = default;
  _bstr_t(const _bstr_t& s) noexcept = default;
  _bstr_t(const char* s);
  _bstr_t(const wchar_t* s);
  // Takes `bstr` over (fCopy false) or copies it (fCopy true).
  _bstr_t(BSTR bstr, bool fCopy);
  ~_bstr_t() = default;

  _bstr_t& operator=(const _bstr_t& s) noexcept = default;
  _bstr_t& operator=(const char* s);
  _bstr_t& operator=(const wchar_t* s);
  _bstr_t& operator+=(const _bstr_t& s);
  _bstr_t operator+(const _bstr_t& s) const;

  operator const wchar_t*() const noexcept;
  operator wchar_t*() const noexcept;
  // The narrow form (UTF-8), made on first use and kept with the text.
  operator const char*() const;
  operator char*() const;

  bool operator!() const noexcept { return !m_data || !m_data->wide; }
  bool operator==(const _bstr_t& s) const noexcept { return Compare(s) == 0; }
  bool operator!=(const _bstr_t& s) const noexcept { return Compare(s) != 0; }
  bool operator<(const _bstr_t& s) const noexcept { return Compare(s) < 0; }
  bool operator>(const _bstr_t& s) const noexcept { return Compare(s) > 0; }

  unsigned int length() const noexcept;
  BSTR copy(bool fCopy = true) const;
  void Assign(BSTR s);
  BSTR& GetBSTR();
  BSTR* GetAddress();
  void Attach(BSTR s);
  BSTR Detach() noexcept;

 private:
  struct Data {
    BSTR wide = nullptr;
    mutable std::unique_ptr<std::string> narrow;
    ~Data();
  };
  int Compare(const _bstr_t& s) const noexcept;
  // Makes the data unshared so that it can be changed.
  Data& Own();
  std::shared_ptr<Data> m_data;
};

// ---------------------------------------------------------------- _com_ptr_t
template <typename _Interface, const IID* _IID>
class _com_IIID {
 public:
  typedef _Interface Interface;
  static const IID& GetIID() noexcept { return *_IID; }
};

// A smart interface pointer. Built or assigned from the same interface: an
// AddRef. Built or assigned from any other interface pointer or smart
// pointer: a QueryInterface for this one's IID; E_NOINTERFACE (or a null
// source) leaves it null, any other failure raises _com_error.
template <typename _IIID>
class _com_ptr_t {
 public:
  typedef _IIID ThisIIID;
  typedef typename _IIID::Interface Interface;

  static const IID& GetIID() noexcept { return ThisIIID::GetIID(); }

  _com_ptr_t() noexcept : m_p(nullptr) {}
  _com_ptr_t(const _com_ptr_t& cp) noexcept : m_p(cp.m_p) { AddRefInner(); }
  // Also takes NULL, 0 and nullptr.
  _com_ptr_t(Interface* p) noexcept : m_p(p) { AddRefInner(); }
  _com_ptr_t(Interface* p, bool fAddRef) noexcept : m_p(p) {
    if (fAddRef) AddRefInner();
  }
  template <typename _OtherIID>
  _com_ptr_t(const _com_ptr_t<_OtherIID>& p) : m_p(nullptr) {
    QueryFrom(p.GetInterfacePtr());
  }
  template <typename _InterfaceType,
            typename = std::enable_if_t<!std::is_same<_InterfaceType, Interface>::value>>
  _com_ptr_t(_InterfaceType* p) : m_p(nullptr) {
    QueryFrom(p);
  }
  ~_com_ptr_t() noexcept { ReleaseInner(); }

  _com_ptr_t& operator=(const _com_ptr_t& cp) noexcept { return operator=(cp.m_p); }
  _com_ptr_t& operator=(Interface* p) noexcept {
    if (m_p != p) {
      Interface* old = m_p;
      m_p = p;
      AddRefInner();
      if (old) old->Release();
    }
    return *this;
  }
  template <typename _OtherIID>
  _com_ptr_t& operator=(const _com_ptr_t<_OtherIID>& p) {
    QueryFrom(p.GetInterfacePtr());
    return *this;
  }
  template <typename _InterfaceType,
            typename = std::enable_if_t<!std::is_same<_InterfaceType, Interface>::value>>
  _com_ptr_t& operator=(_InterfaceType* p) {
    QueryFrom(p);
    return *this;
  }

  void Attach(Interface* p) noexcept {
    ReleaseInner();
    m_p = p;
  }
  void Attach(Interface* p, bool fAddRef) noexcept {
    ReleaseInner();
    m_p = p;
    if (fAddRef) AddRefInner();
  }
  Interface* Detach() noexcept {
    Interface* p = m_p;
    m_p = nullptr;
    return p;
  }

  operator Interface*() const noexcept { return m_p; }
  Interface* GetInterfacePtr() const noexcept { return m_p; }
  Interface*& GetInterfacePtr() noexcept { return m_p; }
  Interface& operator*() const {
    if (!m_p) _com_issue_error(E_POINTER);
    return *m_p;
  }
  Interface* operator->() const {
    if (!m_p) _com_issue_error(E_POINTER);
    return m_p;
  }
  // Releases what is held and gives the slot for an out-parameter.
  Interface** operator&() noexcept {
    ReleaseInner();
    return &m_p;
  }
  explicit operator bool() const noexcept { return m_p != nullptr; }
  bool operator!() const noexcept { return m_p == nullptr; }

  void AddRef() {
    if (!m_p) _com_issue_error(E_POINTER);
    m_p->AddRef();
  }
  void Release() {
    if (!m_p) _com_issue_error(E_POINTER);
    m_p->Release();
    m_p = nullptr;
  }

  template <typename _InterfaceType>
  HRESULT QueryInterface(const IID& iid, _InterfaceType*& p) noexcept {
    if (!m_p) return E_POINTER;
    return m_p->QueryInterface(iid, reinterpret_cast<void**>(&p));
  }
  template <typename _InterfaceType>
  HRESULT QueryInterface(const IID& iid, _InterfaceType** p) noexcept {
    if (!m_p) return E_POINTER;
    return m_p->QueryInterface(iid, reinterpret_cast<void**>(p));
  }

  bool operator==(Interface* p) const noexcept { return m_p == p; }
  bool operator!=(Interface* p) const noexcept { return m_p != p; }
  template <typename _OtherIID>
  bool operator==(const _com_ptr_t<_OtherIID>& p) const noexcept {
    return SameObject(p.GetInterfacePtr());
  }
  template <typename _OtherIID>
  bool operator!=(const _com_ptr_t<_OtherIID>& p) const noexcept {
    return !SameObject(p.GetInterfacePtr());
  }

 private:
  void AddRefInner() noexcept {
    if (m_p) m_p->AddRef();
  }
  void ReleaseInner() noexcept {
    if (m_p) {
      Interface* p = m_p;
      m_p = nullptr;
      p->Release();
    }
  }
  template <typename _InterfaceType>
  void QueryFrom(_InterfaceType* p) {
    Interface* result = nullptr;
    HRESULT hr = E_NOINTERFACE;
    if (p) hr = p->QueryInterface(GetIID(), reinterpret_cast<void**>(&result));
    Attach(SUCCEEDED(hr) ? result : nullptr);
    if (FAILED(hr) && hr != E_NOINTERFACE) _com_issue_error(hr);
  }
  // COM identity: the same object answers IUnknown with the same pointer.
  template <typename _InterfaceType>
  bool SameObject(_InterfaceType* p) const noexcept {
    if (static_cast<void*>(m_p) == static_cast<void*>(p)) return true;
    if (!m_p || !p) return false;
    IUnknown* a = nullptr;
    IUnknown* b = nullptr;
    bool same = SUCCEEDED(m_p->QueryInterface(__uuidof(IUnknown), reinterpret_cast<void**>(&a))) &&
                SUCCEEDED(p->QueryInterface(__uuidof(IUnknown), reinterpret_cast<void**>(&b))) && a == b;
    if (a) a->Release();
    if (b) b->Release();
    return same;
  }

  Interface* m_p;
};

#define _COM_SMARTPTR_TYPEDEF(Interface, IID) \
  typedef _com_ptr_t<_com_IIID<Interface, &(IID)>> Interface##Ptr

_COM_SMARTPTR_TYPEDEF(IUnknown, __uuidof(IUnknown));
