// Text: UTF-8 <-> wide, code-page conversion (every code page is UTF-8 here),
// case folding, path mapping and the Windows string helpers.
#include <windows.h>

#include <cwctype>
#include <string>

namespace {

// Appends the UTF-8 form of `c`; false for a value that is no code point.
bool AppendUtf8(std::string& out, unsigned long c) {
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x110000) {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    return false;
  }
  return true;
}

// Decodes UTF-8; invalid sequences (overlong, surrogates, truncated) give
// U+FFFD, or stop with false when `strict`.
bool DecodeUtf8(const char* s, size_t n, std::wstring& out, bool strict) {
  size_t i = 0;
  while (i < n) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    unsigned long c;
    int extra;
    unsigned long min;
    if (b < 0x80) { c = b; extra = 0; min = 0; }
    else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; extra = 1; min = 0x80; }
    else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; extra = 2; min = 0x800; }
    else if ((b & 0xF8) == 0xF0) { c = b & 0x07; extra = 3; min = 0x10000; }
    else {
      if (strict) return false;
      out += static_cast<wchar_t>(0xFFFD);
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < extra; ++k, ++j) {
      if (j >= n || (static_cast<unsigned char>(s[j]) & 0xC0) != 0x80) { ok = false; break; }
      c = (c << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
    }
    if (ok && (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
    if (!ok) {
      if (strict) return false;
      out += static_cast<wchar_t>(0xFFFD);
      i = j > i + 1 ? j : i + 1;
      continue;
    }
    out += static_cast<wchar_t>(c);
    i = j;
  }
  return true;
}

}  // namespace

std::string TvrWideToUtf8(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t wc : text)
    if (!AppendUtf8(out, static_cast<unsigned long>(wc))) AppendUtf8(out, 0xFFFD);
  return out;
}

std::wstring TvrUtf8ToWide(const std::string& text) {
  std::wstring out;
  DecodeUtf8(text.data(), text.size(), out, false);
  return out;
}

bool TvrUtf8ToWideStrict(const std::string& text, std::wstring& out) {
  std::wstring w;
  if (!DecodeUtf8(text.data(), text.size(), w, true)) return false;
  out.swap(w);
  return true;
}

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
  std::wstring w;
  if (!DecodeUtf8(lpMultiByteStr, n, w, (dwFlags & MB_ERR_INVALID_CHARS) != 0)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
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
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    if (!AppendUtf8(s, static_cast<unsigned long>(lpWideCharStr[i]))) {
      if (dwFlags & WC_ERR_INVALID_CHARS) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
      }
      AppendUtf8(s, 0xFFFD);
      if (lpUsedDefaultChar) *lpUsedDefaultChar = TRUE;
    }
  }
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
