// COM basics: GUIDs, IUnknown and the interface-declaration macros.
//
// GCC has no __uuidof: an interface type gets its IID with
//   TVR_DECLARE_IID(Namespace::IThing, "{12345678-1234-1234-1234-123456789ABC}")
// written at global scope after the interface's declaration. Then
// __uuidof(Namespace::IThing) is that IID (a constant object with static
// storage, usable in _COM_SMARTPTR_TYPEDEF). __uuidof takes a type, not an
// expression. A malformed IID text is a compile-time error.
#pragma once

#include <windows.h>

#include <cstring>
#include <stdexcept>
#include <type_traits>

typedef wchar_t OLECHAR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;

#ifndef GUID_DEFINED
#define GUID_DEFINED
typedef struct _GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
} GUID;
#endif
typedef GUID IID;
typedef GUID CLSID;
typedef GUID* LPGUID;
typedef IID* LPIID;
typedef CLSID* LPCLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;

inline bool IsEqualGUID(REFGUID a, REFGUID b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
#define IsEqualIID(a, b) IsEqualGUID(a, b)
#define IsEqualCLSID(a, b) IsEqualGUID(a, b)
inline bool operator==(REFGUID a, REFGUID b) { return IsEqualGUID(a, b); }
inline bool operator!=(REFGUID a, REFGUID b) { return !IsEqualGUID(a, b); }

// ---------------------------------------------------------- GUID text form
// "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" (braces required, hex digits of
// either case). Returns false for anything else.
namespace tvrcom {
constexpr int HexDigit(char c) {
  return (c >= '0' && c <= '9') ? c - '0'
         : (c >= 'a' && c <= 'f') ? c - 'a' + 10
         : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                  : -1;
}
template <typename Ch>
constexpr bool ParseGuid(const Ch* s, GUID& g) {
  if (!s) return false;
  // Positions of the hex digits in the braced form, in order.
  const int layout[32] = {1,  2,  3,  4,  5,  6,  7,  8,  10, 11, 12, 13, 15, 16, 17, 18,
                          20, 21, 22, 23, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36};
  for (int i = 0; i < 38; ++i)
    if (s[i] == 0) return false;
  if (s[38] != 0 || s[0] != '{' || s[9] != '-' || s[14] != '-' || s[19] != '-' ||
      s[24] != '-' || s[37] != '}')
    return false;
  int nibbles[32] = {};
  for (int i = 0; i < 32; ++i) {
    Ch c = s[layout[i]];
    if (c < 0 || c > 127) return false;
    int v = HexDigit(static_cast<char>(c));
    if (v < 0) return false;
    nibbles[i] = v;
  }
  DWORD d1 = 0;
  for (int i = 0; i < 8; ++i) d1 = (d1 << 4) | static_cast<DWORD>(nibbles[i]);
  WORD d2 = 0, d3 = 0;
  for (int i = 8; i < 12; ++i) d2 = static_cast<WORD>((d2 << 4) | nibbles[i]);
  for (int i = 12; i < 16; ++i) d3 = static_cast<WORD>((d3 << 4) | nibbles[i]);
  g.Data1 = d1;
  g.Data2 = d2;
  g.Data3 = d3;
  for (int i = 0; i < 8; ++i) g.Data4[i] = static_cast<BYTE>((nibbles[16 + 2 * i] << 4) | nibbles[17 + 2 * i]);
  return true;
}
constexpr GUID GuidOrFail(const char* text) {
  GUID g{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
  if (!ParseGuid(text, g)) throw std::invalid_argument("malformed IID text");
  return g;
}
}  // namespace tvrcom

// Parses the braced form; S_OK, or CO_E_IIDSTRING / E_INVALIDARG-like codes.
#define CO_E_IIDSTRING _HRESULT_TYPEDEF_(0x800401F4L)
#define CO_E_CLASSSTRING _HRESULT_TYPEDEF_(0x800401F3L)
HRESULT WINAPI IIDFromString(LPCOLESTR lpsz, LPIID lpiid);
HRESULT WINAPI CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid);
// Writes "{...}" (upper-case hex) and its terminator; returns the characters
// written including the terminator, 0 when `cchMax` is too small.
int WINAPI StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax);

// -------------------------------------------------------- __uuidof support
template <typename T>
struct TvrUuidOf;  // defined for each interface by TVR_DECLARE_IID
template <typename T>
struct TvrUuidOf<const T> : TvrUuidOf<T> {};

#define TVR_DECLARE_IID(Interface, text)                                     \
  template <>                                                                \
  struct TvrUuidOf<Interface> {                                              \
    static constexpr GUID value = ::tvrcom::GuidOrFail(text);                \
  }
#define __uuidof(Type) (::TvrUuidOf<Type>::value)

// ---------------------------------------------------------------- IUnknown
#define STDMETHODCALLTYPE
#define STDMETHODVCALLTYPE
#define STDAPICALLTYPE
#define STDMETHODIMP HRESULT STDMETHODCALLTYPE
#define STDMETHODIMP_(type) type STDMETHODCALLTYPE
#define STDMETHOD(method) virtual HRESULT STDMETHODCALLTYPE method
#define STDMETHOD_(type, method) virtual type STDMETHODCALLTYPE method
#define PURE = 0
#define THIS_
#define THIS void
#define DECLSPEC_UUID(x)
#define DECLSPEC_NOVTABLE

// The three methods in this order: a vtable's first three slots. No virtual
// destructor (it would take a slot): objects delete themselves in Release.
struct IUnknown {
  virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) = 0;
  virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
  virtual ULONG STDMETHODCALLTYPE Release() = 0;
};
typedef IUnknown* LPUNKNOWN;
TVR_DECLARE_IID(IUnknown, "{00000000-0000-0000-C000-000000000046}");
extern const IID IID_IUnknown;
