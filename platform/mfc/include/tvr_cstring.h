// CStringT in both widths: CStringA (UTF-8), CStringW, and CString after
// UNICODE. Included by <afx.h> and <atlstr.h>.
//
// Allocation failure throws CMemoryException* (AfxThrowMemoryException).
// Formatting goes through the one Microsoft-rule formatter (tvr_format.h).
// Pass a CString to a format as (LPCTSTR)str or str.GetString(): the object
// itself cannot travel through `...` here.
#pragma once

#include <cwctype>
#include <cctype>
#include <type_traits>

#include "tvr_format.h"

template <typename BaseType>
class CStringT;

namespace tvrmfc {

// Loads a string resource by the search of the current module state (the
// resource handle, then the extension-module chain); false when absent.
bool LoadResourceString(UINT id, std::string& out);
bool LoadResourceString(UINT id, std::wstring& out);

template <typename C>
struct Chars;

template <>
struct Chars<char> {
  typedef wchar_t Other;
  static std::string FromOther(const wchar_t* s) { return TvrWideToUtf8(s); }
  static std::string FormatV(const char* f, va_list ap) { return TvrFormatA(f, ap); }
  static char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
  static char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
  static bool Space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
};

template <>
struct Chars<wchar_t> {
  typedef char Other;
  static std::wstring FromOther(const char* s) { return TvrUtf8ToWide(s); }
  static std::wstring FormatV(const wchar_t* f, va_list ap) { return TvrFormatW(f, ap); }
  static wchar_t Upper(wchar_t c) { return static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c))); }
  static wchar_t Lower(wchar_t c) { return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c))); }
  static bool Space(wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; }
};

// Runs a string operation, turning the library's allocation failures into
// the framework's memory exception.
template <typename F>
__attribute__((visibility("hidden"))) inline auto Guard(F f) -> decltype(f()) {
  try {
    return f();
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  } catch (const std::length_error&) {
    AfxThrowMemoryException();
  }
}

}  // namespace tvrmfc

template <typename BaseType>
class CStringT {
 public:
  typedef BaseType XCHAR;
  typedef BaseType* PXSTR;
  typedef const BaseType* PCXSTR;
  typedef typename tvrmfc::Chars<BaseType>::Other YCHAR;
  typedef const YCHAR* PCYSTR;
  typedef std::basic_string<BaseType> Std;

  CStringT() {}
  CStringT(const CStringT& other) : s_(tvrmfc::Guard([&] { return other.s_; })) {}
  CStringT(CStringT&& other) noexcept : s_(std::move(other.s_)) {}
  // A MAKEINTRESOURCE value loads that string resource, as MFC does.
  CStringT(PCXSTR psz) { Assign(psz); }
  CStringT(PCYSTR psz) { AssignOther(psz); }
  CStringT(PCXSTR pch, int nLength) {
    if (nLength < 0) AfxThrowInvalidArgException();
    if (pch) tvrmfc::Guard([&] { s_.assign(pch, static_cast<size_t>(nLength)); return 0; });
  }
  CStringT(XCHAR ch, int nRepeat = 1) {
    if (nRepeat > 0) tvrmfc::Guard([&] { s_.assign(static_cast<size_t>(nRepeat), ch); return 0; });
  }
  CStringT(const CStringT<YCHAR>& other) { AssignOther(other.GetString()); }

  CStringT& operator=(const CStringT& other) {
    if (this != &other) tvrmfc::Guard([&] { s_ = other.s_; return 0; });
    return *this;
  }
  CStringT& operator=(CStringT&& other) noexcept {
    s_.swap(other.s_);
    return *this;
  }
  CStringT& operator=(PCXSTR psz) {
    Assign(psz);
    return *this;
  }
  CStringT& operator=(PCYSTR psz) {
    AssignOther(psz);
    return *this;
  }
  CStringT& operator=(XCHAR ch) {
    tvrmfc::Guard([&] { s_.assign(1, ch); return 0; });
    return *this;
  }
  CStringT& operator=(const CStringT<YCHAR>& other) {
    AssignOther(other.GetString());
    return *this;
  }

  // ------------------------------------------------------------- access
  int GetLength() const { return static_cast<int>(s_.size()); }
  bool IsEmpty() const { return s_.empty(); }
  void Empty() { s_.clear(); }
  PCXSTR GetString() const { return s_.c_str(); }
  operator PCXSTR() const { return s_.c_str(); }
  XCHAR GetAt(int i) const {
    if (i < 0 || i > GetLength()) AfxThrowInvalidArgException();
    return s_.c_str()[i];
  }
  XCHAR operator[](int i) const { return GetAt(i); }
  void SetAt(int i, XCHAR ch) {
    if (i < 0 || i >= GetLength()) AfxThrowInvalidArgException();
    s_[static_cast<size_t>(i)] = ch;
  }

  // A writable buffer of at least nMinBufferLength characters plus the
  // terminator; ReleaseBuffer sets the length (-1: up to the first zero).
  PXSTR GetBuffer() { return &s_[0]; }
  PXSTR GetBuffer(int nMinBufferLength) {
    if (nMinBufferLength < 0) AfxThrowInvalidArgException();
    if (static_cast<size_t>(nMinBufferLength) > s_.size())
      tvrmfc::Guard([&] { s_.resize(static_cast<size_t>(nMinBufferLength)); return 0; });
    return &s_[0];
  }
  PXSTR GetBufferSetLength(int nLength) {
    if (nLength < 0) AfxThrowInvalidArgException();
    tvrmfc::Guard([&] { s_.resize(static_cast<size_t>(nLength)); return 0; });
    return &s_[0];
  }
  void ReleaseBuffer(int nNewLength = -1) {
    if (nNewLength < 0) {
      size_t n = 0;
      while (n < s_.size() && s_[n] != 0) ++n;
      s_.resize(n);
    } else if (static_cast<size_t>(nNewLength) <= s_.size()) {
      s_.resize(static_cast<size_t>(nNewLength));
    } else {
      AfxThrowInvalidArgException();
    }
  }
  void ReleaseBufferSetLength(int nNewLength) { ReleaseBuffer(nNewLength); }

  // ------------------------------------------------------- concatenation
  void Append(PCXSTR psz) {
    if (psz) tvrmfc::Guard([&] { s_ += psz; return 0; });
  }
  void Append(PCXSTR psz, int n) {
    if (psz && n > 0) tvrmfc::Guard([&] { s_.append(psz, static_cast<size_t>(n)); return 0; });
  }
  void Append(const CStringT& other) { tvrmfc::Guard([&] { s_ += other.s_; return 0; }); }
  void AppendChar(XCHAR ch) { tvrmfc::Guard([&] { s_ += ch; return 0; }); }
  CStringT& operator+=(const CStringT& other) {
    Append(other);
    return *this;
  }
  CStringT& operator+=(PCXSTR psz) {
    Append(psz);
    return *this;
  }
  CStringT& operator+=(PCYSTR psz) {
    Append(CStringT(psz));
    return *this;
  }
  CStringT& operator+=(XCHAR ch) {
    AppendChar(ch);
    return *this;
  }

  // --------------------------------------------------------- comparison
  int Compare(PCXSTR psz) const { return Sign(s_.compare(psz ? psz : Empty0())); }
  int CompareNoCase(PCXSTR psz) const {
    const XCHAR* a = s_.c_str();
    const XCHAR* b = psz ? psz : Empty0();
    for (;; ++a, ++b) {
      XCHAR x = tvrmfc::Chars<BaseType>::Lower(*a), y = tvrmfc::Chars<BaseType>::Lower(*b);
      if (x != y) return Less(x, y) ? -1 : 1;
      if (x == 0) return 0;
    }
  }
  int Collate(PCXSTR psz) const { return Compare(psz); }
  int CollateNoCase(PCXSTR psz) const { return CompareNoCase(psz); }

  // ------------------------------------------------------------ extraction
  CStringT Mid(int iFirst) const { return Mid(iFirst, GetLength() - (iFirst < 0 ? 0 : iFirst)); }
  CStringT Mid(int iFirst, int nCount) const {
    if (iFirst < 0) iFirst = 0;
    if (nCount < 0) nCount = 0;
    if (iFirst > GetLength()) iFirst = GetLength();
    if (nCount > GetLength() - iFirst) nCount = GetLength() - iFirst;
    return CStringT(s_.c_str() + iFirst, nCount);
  }
  CStringT Left(int nCount) const { return Mid(0, nCount); }
  CStringT Right(int nCount) const {
    if (nCount < 0) nCount = 0;
    if (nCount > GetLength()) nCount = GetLength();
    return Mid(GetLength() - nCount, nCount);
  }
  CStringT SpanIncluding(PCXSTR pszCharSet) const {
    size_t n = s_.find_first_not_of(pszCharSet ? pszCharSet : Empty0());
    return Left(n == Std::npos ? GetLength() : static_cast<int>(n));
  }
  CStringT SpanExcluding(PCXSTR pszCharSet) const {
    size_t n = s_.find_first_of(pszCharSet ? pszCharSet : Empty0());
    return Left(n == Std::npos ? GetLength() : static_cast<int>(n));
  }
  CStringT Tokenize(PCXSTR pszTokens, int& iStart) const {
    if (iStart < 0 || iStart >= GetLength()) {
      iStart = -1;
      return CStringT();
    }
    const XCHAR* set = pszTokens ? pszTokens : Empty0();
    size_t a = s_.find_first_not_of(set, static_cast<size_t>(iStart));
    if (a == Std::npos) {
      iStart = -1;
      return CStringT();
    }
    size_t b = s_.find_first_of(set, a);
    if (b == Std::npos) b = s_.size();
    iStart = static_cast<int>(b + 1);
    return Mid(static_cast<int>(a), static_cast<int>(b - a));
  }

  // --------------------------------------------------------------- search
  int Find(XCHAR ch, int iStart = 0) const {
    if (iStart < 0 || iStart > GetLength()) return -1;
    return Index(s_.find(ch, static_cast<size_t>(iStart)));
  }
  int Find(PCXSTR psz, int iStart = 0) const {
    if (!psz || iStart < 0 || iStart > GetLength()) return -1;
    return Index(s_.find(psz, static_cast<size_t>(iStart)));
  }
  int ReverseFind(XCHAR ch) const { return Index(s_.rfind(ch)); }
  int FindOneOf(PCXSTR pszCharSet) const { return Index(s_.find_first_of(pszCharSet ? pszCharSet : Empty0())); }

  // --------------------------------------------------------------- editing
  int Replace(XCHAR chOld, XCHAR chNew) {
    int n = 0;
    for (XCHAR& c : s_)
      if (c == chOld) {
        c = chNew;
        ++n;
      }
    return n;
  }
  // Every occurrence, left to right, without rescanning inserted text.
  int Replace(PCXSTR pszOld, PCXSTR pszNew) {
    if (!pszOld || !*pszOld) return 0;
    Std oldS(pszOld), newS(pszNew ? pszNew : Empty0());
    return tvrmfc::Guard([&] {
      Std out;
      int n = 0;
      size_t pos = 0, hit;
      while ((hit = s_.find(oldS, pos)) != Std::npos) {
        out.append(s_, pos, hit - pos);
        out += newS;
        pos = hit + oldS.size();
        ++n;
      }
      if (n) {
        out.append(s_, pos, Std::npos);
        s_.swap(out);
      }
      return n;
    });
  }
  int Remove(XCHAR ch) {
    size_t before = s_.size();
    Std out;
    for (XCHAR c : s_)
      if (c != ch) out += c;
    s_.swap(out);
    return static_cast<int>(before - s_.size());
  }
  int Insert(int iIndex, XCHAR ch) { return Insert(iIndex, CStringT(ch).GetString()); }
  int Insert(int iIndex, PCXSTR psz) {
    if (iIndex < 0) iIndex = 0;
    if (iIndex > GetLength()) iIndex = GetLength();
    if (psz) tvrmfc::Guard([&] { s_.insert(static_cast<size_t>(iIndex), psz); return 0; });
    return GetLength();
  }
  int Delete(int iIndex, int nCount = 1) {
    if (iIndex < 0) iIndex = 0;
    if (iIndex < GetLength() && nCount > 0) s_.erase(static_cast<size_t>(iIndex), static_cast<size_t>(nCount));
    return GetLength();
  }
  CStringT& MakeUpper() {
    for (XCHAR& c : s_) c = tvrmfc::Chars<BaseType>::Upper(c);
    return *this;
  }
  CStringT& MakeLower() {
    for (XCHAR& c : s_) c = tvrmfc::Chars<BaseType>::Lower(c);
    return *this;
  }
  CStringT& MakeReverse() {
    s_.assign(s_.rbegin(), s_.rend());
    return *this;
  }
  CStringT& TrimLeft() {
    size_t n = 0;
    while (n < s_.size() && tvrmfc::Chars<BaseType>::Space(s_[n])) ++n;
    s_.erase(0, n);
    return *this;
  }
  CStringT& TrimRight() {
    size_t n = s_.size();
    while (n > 0 && tvrmfc::Chars<BaseType>::Space(s_[n - 1])) --n;
    s_.resize(n);
    return *this;
  }
  CStringT& Trim() { return TrimRight().TrimLeft(); }
  CStringT& TrimLeft(XCHAR ch) {
    size_t n = s_.find_first_not_of(ch);
    s_.erase(0, n == Std::npos ? s_.size() : n);
    return *this;
  }
  CStringT& TrimRight(XCHAR ch) {
    size_t n = s_.find_last_not_of(ch);
    s_.resize(n == Std::npos ? 0 : n + 1);
    return *this;
  }
  CStringT& Trim(XCHAR ch) { return TrimRight(ch).TrimLeft(ch); }
  CStringT& TrimLeft(PCXSTR set) {
    size_t n = s_.find_first_not_of(set ? set : Empty0());
    s_.erase(0, n == Std::npos ? s_.size() : n);
    return *this;
  }
  CStringT& TrimRight(PCXSTR set) {
    size_t n = s_.find_last_not_of(set ? set : Empty0());
    s_.resize(n == Std::npos ? 0 : n + 1);
    return *this;
  }
  CStringT& Trim(PCXSTR set) { return TrimRight(set).TrimLeft(set); }

  // ------------------------------------------------------------ formatting
  void Format(PCXSTR pszFormat, ...) {
    va_list ap;
    va_start(ap, pszFormat);
    FormatV(pszFormat, ap);
    va_end(ap);
  }
  // The format taken from a string resource of the current module.
  void Format(UINT nFormatID, ...) {
    CStringT fmt;
    if (!fmt.LoadString(nFormatID)) AfxThrowInvalidArgException();
    va_list ap;
    va_start(ap, nFormatID);
    FormatV(fmt.GetString(), ap);
    va_end(ap);
  }
  void FormatV(PCXSTR pszFormat, va_list args) {
    if (!pszFormat) AfxThrowInvalidArgException();
    tvrmfc::Guard([&] {
      va_list copy;
      va_copy(copy, args);
      Std out = tvrmfc::Chars<BaseType>::FormatV(pszFormat, copy);
      va_end(copy);
      s_.swap(out);
      return 0;
    });
  }
  void AppendFormat(PCXSTR pszFormat, ...) {
    va_list ap;
    va_start(ap, pszFormat);
    AppendFormatV(pszFormat, ap);
    va_end(ap);
  }
  void AppendFormatV(PCXSTR pszFormat, va_list args) {
    CStringT more;
    more.FormatV(pszFormat, args);
    Append(more);
  }

  BOOL LoadString(UINT nID) {
    Std text;
    if (!tvrmfc::LoadResourceString(nID, text)) return FALSE;
    tvrmfc::Guard([&] { s_.swap(text); return 0; });
    return TRUE;
  }

  // ------------------------------------------------------------ operators
  friend CStringT operator+(const CStringT& a, const CStringT& b) {
    CStringT r(a);
    r += b;
    return r;
  }
  friend CStringT operator+(const CStringT& a, PCXSTR b) {
    CStringT r(a);
    r += b;
    return r;
  }
  friend CStringT operator+(PCXSTR a, const CStringT& b) {
    CStringT r(a);
    r += b;
    return r;
  }
  friend CStringT operator+(const CStringT& a, XCHAR b) {
    CStringT r(a);
    r += b;
    return r;
  }
  friend CStringT operator+(XCHAR a, const CStringT& b) {
    CStringT r(a);
    r += b;
    return r;
  }
  friend bool operator==(const CStringT& a, const CStringT& b) { return a.s_ == b.s_; }
  friend bool operator==(const CStringT& a, PCXSTR b) { return a.Compare(b) == 0; }
  friend bool operator==(PCXSTR a, const CStringT& b) { return b.Compare(a) == 0; }
  friend bool operator!=(const CStringT& a, const CStringT& b) { return !(a == b); }
  friend bool operator!=(const CStringT& a, PCXSTR b) { return !(a == b); }
  friend bool operator!=(PCXSTR a, const CStringT& b) { return !(a == b); }
  friend bool operator<(const CStringT& a, const CStringT& b) { return a.s_ < b.s_; }
  friend bool operator>(const CStringT& a, const CStringT& b) { return b.s_ < a.s_; }
  friend bool operator<=(const CStringT& a, const CStringT& b) { return !(b.s_ < a.s_); }
  friend bool operator>=(const CStringT& a, const CStringT& b) { return !(a.s_ < b.s_); }

 private:
  Std s_;

  static const XCHAR* Empty0() {
    static const XCHAR zero = 0;
    return &zero;
  }
  static int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }
  static bool Less(XCHAR a, XCHAR b) {
    typedef typename std::make_unsigned<XCHAR>::type U;
    return static_cast<U>(a) < static_cast<U>(b);
  }
  static int Index(size_t pos) { return pos == Std::npos ? -1 : static_cast<int>(pos); }

  void Assign(PCXSTR psz) {
    if (psz && IS_INTRESOURCE(psz)) {
      if (!LoadString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(psz)))) s_.clear();
      return;
    }
    tvrmfc::Guard([&] {
      if (psz) s_ = psz;
      else s_.clear();
      return 0;
    });
  }
  void AssignOther(PCYSTR psz) {
    tvrmfc::Guard([&] {
      if (psz) s_ = tvrmfc::Chars<BaseType>::FromOther(psz);
      else s_.clear();
      return 0;
    });
  }
};

typedef CStringT<char> CStringA;
typedef CStringT<wchar_t> CStringW;
#ifdef UNICODE
typedef CStringW CString;
#else
typedef CStringA CString;
#endif

// ATL's conversion helpers: a text of the other width for the length of
// the statement (narrow texts are UTF-8).
template <typename To, typename From>
class TvrConvert {
 public:
  TvrConvert(const From* psz) : null_(psz == nullptr) {
    if (psz) s_ = tvrmfc::Guard([&] { return CStringT<To>(psz); });
  }
  operator const To*() const { return null_ ? nullptr : s_.GetString(); }
  operator To*() { return null_ ? nullptr : s_.GetBuffer(); }

 private:
  CStringT<To> s_;
  bool null_;
};
typedef TvrConvert<char, wchar_t> CW2A;
typedef TvrConvert<wchar_t, char> CA2W;
typedef TvrConvert<char, wchar_t> CW2CA;
typedef TvrConvert<wchar_t, char> CA2CW;
typedef TvrConvert<char, TCHAR> CT2A;
typedef TvrConvert<char, TCHAR> CT2CA;
typedef TvrConvert<wchar_t, TCHAR> CT2W;
typedef TvrConvert<wchar_t, TCHAR> CT2CW;
typedef TvrConvert<TCHAR, char> CA2T;
typedef TvrConvert<TCHAR, char> CA2CT;
typedef TvrConvert<TCHAR, wchar_t> CW2T;
typedef TvrConvert<TCHAR, wchar_t> CW2CT;
