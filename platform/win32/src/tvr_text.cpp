// Text: UTF-8 <-> wide, code-page conversion (every code page is UTF-8 here),
// case folding, path mapping and the Windows string helpers.
#include <windows.h>

#include "tvr_ui.h"

#include <cwctype>
#include <string>

// The conversions themselves are the UI stand-in's (the lower layer).
std::string TvrWideToUtf8(const std::wstring& text) { return tvrui::ToUtf8(text); }

std::wstring TvrUtf8ToWide(const std::string& text) { return tvrui::FromUtf8(text); }

bool TvrUtf8ToWideStrict(const std::string& text, std::wstring& out) { return tvrui::FromUtf8Strict(text, out); }

std::string TvrHostPath(const std::string& windowsPath) {
  std::string p = windowsPath;
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

std::string TvrHostPath(const std::wstring& windowsPath) { return TvrHostPath(TvrWideToUtf8(windowsPath)); }

wchar_t TvrFoldCase(wchar_t c) {
  unsigned long u = static_cast<unsigned long>(c);
  if (u >= 'A' && u <= 'Z') return static_cast<wchar_t>(u + 32);
  if (u < 0x80) return c;
  // Latin-1, Latin Extended-A, Greek and Cyrillic capitals.
  if ((u >= 0xC0 && u <= 0xDE && u != 0xD7)) return static_cast<wchar_t>(u + 32);
  if (u >= 0x100 && u <= 0x17F && u != 0x130 && u != 0x131 && u != 0x138 && u != 0x149 && u != 0x17F) {
    bool oddUpper = (u >= 0x139 && u <= 0x148) || (u >= 0x179 && u <= 0x17E);
    if (oddUpper) return (u & 1) ? static_cast<wchar_t>(u + 1) : c;
    return (u & 1) ? c : static_cast<wchar_t>(u + 1);
  }
  if (u >= 0x391 && u <= 0x3AB && u != 0x3A2) return static_cast<wchar_t>(u + 32);
  if (u >= 0x410 && u <= 0x42F) return static_cast<wchar_t>(u + 32);
  if (u >= 0x400 && u <= 0x40F) return static_cast<wchar_t>(u + 80);
  return c;
}

// ------------------------------------------------------------- code pages
int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                               LPWSTR lpWideCharStr, int cchWideChar) {
  (void)CodePage;
  if (!lpMultiByteStr || cbMultiByte == 0 || cchWideChar < 0 || (cchWideChar > 0 && !lpWideCharStr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t n = cbMultiByte < 0 ? std::strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
  const std::string bytes(lpMultiByteStr, n);
  std::wstring w;
  if (dwFlags & MB_ERR_INVALID_CHARS) {
    if (!tvrui::FromUtf8Strict(bytes, w)) {
      SetLastError(ERROR_NO_UNICODE_TRANSLATION);
      return 0;
    }
  } else {
    w = tvrui::FromUtf8(bytes);
  }
  if (cchWideChar == 0) return static_cast<int>(w.size());
  if (w.size() > static_cast<size_t>(cchWideChar)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::wmemcpy(lpWideCharStr, w.data(), w.size());
  return static_cast<int>(w.size());
}

int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                               LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                               LPBOOL lpUsedDefaultChar) {
  (void)CodePage;
  (void)lpDefaultChar;
  if (lpUsedDefaultChar) *lpUsedDefaultChar = FALSE;
  if (!lpWideCharStr || cchWideChar == 0 || cbMultiByte < 0 || (cbMultiByte > 0 && !lpMultiByteStr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t n = cchWideChar < 0 ? std::wcslen(lpWideCharStr) + 1 : static_cast<size_t>(cchWideChar);
  bool replaced = false;
  const std::string s = tvrui::ToUtf8(std::wstring(lpWideCharStr, n), &replaced);
  if (replaced && (dwFlags & WC_ERR_INVALID_CHARS)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  if (replaced && lpUsedDefaultChar) *lpUsedDefaultChar = TRUE;
  if (cbMultiByte == 0) return static_cast<int>(s.size());
  if (s.size() > static_cast<size_t>(cbMultiByte)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(lpMultiByteStr, s.data(), s.size());
  return static_cast<int>(s.size());
}

// ---------------------------------------------------------------- strings
int WINAPI lstrlenA(LPCSTR s) { return s ? static_cast<int>(std::strlen(s)) : 0; }
int WINAPI lstrlenW(LPCWSTR s) { return s ? static_cast<int>(std::wcslen(s)) : 0; }

int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    wchar_t ca = TvrFoldCase(a[i]), cb = TvrFoldCase(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
  return 0;
}
int _wcsicmp(const wchar_t* a, const wchar_t* b) { return _wcsnicmp(a, b, static_cast<size_t>(-1)); }
int _wcsicoll(const wchar_t* a, const wchar_t* b) { return _wcsicmp(a, b); }

int _strnicmp(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    int ca = std::tolower(static_cast<unsigned char>(a[i]));
    int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
  return 0;
}
int _stricmp(const char* a, const char* b) { return _strnicmp(a, b, static_cast<size_t>(-1)); }
int WINAPI lstrcmpiA(LPCSTR a, LPCSTR b) { return _stricmp(a ? a : "", b ? b : ""); }
int WINAPI lstrcmpiW(LPCWSTR a, LPCWSTR b) { return _wcsicmp(a ? a : L"", b ? b : L""); }

wchar_t* _wcsdup(const wchar_t* s) {
  if (!s) return nullptr;
  size_t n = std::wcslen(s) + 1;
  wchar_t* d = static_cast<wchar_t*>(std::malloc(n * sizeof(wchar_t)));
  if (d) std::wmemcpy(d, s, n);
  return d;
}
char* _strdup(const char* s) {
  if (!s) return nullptr;
  size_t n = std::strlen(s) + 1;
  char* d = static_cast<char*>(std::malloc(n));
  if (d) std::memcpy(d, s, n);
  return d;
}

wchar_t* _wcslwr(wchar_t* s) {
  for (wchar_t* p = s; p && *p; ++p) *p = TvrFoldCase(*p);
  return s;
}
wchar_t* _wcsupr(wchar_t* s) {
  for (wchar_t* p = s; p && *p; ++p) *p = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(*p)));
  return s;
}
char* _strlwr(char* s) {
  for (char* p = s; p && *p; ++p) *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  return s;
}
char* _strupr(char* s) {
  for (char* p = s; p && *p; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  return s;
}

int _wtoi(const wchar_t* s) { return static_cast<int>(std::wcstol(s, nullptr, 10)); }
long _wtol(const wchar_t* s) { return std::wcstol(s, nullptr, 10); }
double _wtof(const wchar_t* s) { return std::wcstod(s, nullptr); }

namespace {
std::string IntToText(int value, int radix) {
  if (radix < 2 || radix > 36) return std::string();
  // Windows: negative only in radix 10; other radices show the bits.
  bool neg = radix == 10 && value < 0;
  unsigned long long v = neg ? static_cast<unsigned long long>(-static_cast<long long>(value))
                             : static_cast<unsigned long long>(static_cast<unsigned int>(value));
  std::string digits;
  do {
    int d = static_cast<int>(v % static_cast<unsigned>(radix));
    digits.insert(digits.begin(), static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10));
    v /= static_cast<unsigned>(radix);
  } while (v);
  return neg ? "-" + digits : digits;
}
}  // namespace

wchar_t* _itow(int value, wchar_t* buffer, int radix) {
  std::string t = IntToText(value, radix);
  for (size_t i = 0; i <= t.size(); ++i) buffer[i] = i < t.size() ? static_cast<wchar_t>(t[i]) : L'\0';
  return buffer;
}
char* _itoa(int value, char* buffer, int radix) {
  std::string t = IntToText(value, radix);
  std::memcpy(buffer, t.c_str(), t.size() + 1);
  return buffer;
}

// Secure copies: a result that does not fit empties the destination and
// reports ERANGE (STRUNCATE and a cut copy with _TRUNCATE); bad arguments
// report EINVAL.
namespace {
const errno_t kStruncate = 80;

template <typename Ch>
errno_t SafeCopy(Ch* dst, size_t size, const Ch* src, bool limited, size_t count, bool append) {
  if (!dst || size == 0) return EINVAL;
  if (!src) {
    dst[0] = 0;
    return EINVAL;
  }
  bool truncate = limited && count == _TRUNCATE;
  size_t start = 0;
  if (append) {
    while (start < size && dst[start]) ++start;
    if (start == size) {
      dst[0] = 0;
      return EINVAL;
    }
  }
  size_t n = 0;
  while ((!limited || truncate || n < count) && src[n]) ++n;
  if (start + n + 1 > size) {
    if (truncate) {
      n = size - start - 1;
      for (size_t i = 0; i < n; ++i) dst[start + i] = src[i];
      dst[start + n] = 0;
      return kStruncate;
    }
    dst[0] = 0;
    return ERANGE;
  }
  for (size_t i = 0; i < n; ++i) dst[start + i] = src[i];
  dst[start + n] = 0;
  return 0;
}
}  // namespace

errno_t wcscpy_s(wchar_t* dst, size_t size, const wchar_t* src) { return SafeCopy(dst, size, src, false, 0, false); }
errno_t wcscat_s(wchar_t* dst, size_t size, const wchar_t* src) { return SafeCopy(dst, size, src, false, 0, true); }
errno_t wcsncpy_s(wchar_t* dst, size_t size, const wchar_t* src, size_t count) {
  return SafeCopy(dst, size, src, true, count, false);
}
errno_t strcpy_s(char* dst, size_t size, const char* src) { return SafeCopy(dst, size, src, false, 0, false); }
errno_t strcat_s(char* dst, size_t size, const char* src) { return SafeCopy(dst, size, src, false, 0, true); }
errno_t strncpy_s(char* dst, size_t size, const char* src, size_t count) {
  return SafeCopy(dst, size, src, true, count, false);
}
