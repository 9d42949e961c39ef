// The Microsoft C runtime's extensions that the system calls, on top of the
// host's C library. Included by <windows.h>, <tchar.h> and <io.h>.
//
// Every path-taking function maps `\` to `/`; paths are UTF-8 on disk.
// Formatting functions here follow Microsoft's %s/%S rules (tvr_format.h).
//
// getenv: Windows matches environment names without regard to case. The C
// library's own getenv is left alone (other libraries rely on it); instead,
// code that includes these headers has its `getenv` calls mapped to
// TvrGetEnvA, which looks the name up exactly first, then without regard to
// case. `std::getenv` is mapped too.
#pragma once

#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#ifndef _ERRNO_T_DEFINED
#define _ERRNO_T_DEFINED
typedef int errno_t;
#endif

#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256
#define _TRUNCATE ((size_t)-1)
#ifndef _countof
#define _countof(a) (sizeof(a) / sizeof((a)[0]))
#endif

// ------------------------------------------------------------- environment
extern "C" char* TvrGetEnvA(const char* name) noexcept;
namespace std {
using ::TvrGetEnvA;
}
#define getenv TvrGetEnvA
// Wide value of a variable, name matched without regard to case. The text
// stays valid for the life of the process.
wchar_t* _wgetenv(const wchar_t* name);

// ------------------------------------------------------------------- paths
// Windows rules: drive "X:", folder up to the last `\` or `/` (both kept as
// given), name, extension from the last dot. Any output may be NULL. A
// component longer than its buffer (_MAX_DRIVE, _MAX_DIR, _MAX_FNAME,
// _MAX_EXT) empties every output and sets errno to ERANGE.
void _wsplitpath(const wchar_t* path, wchar_t* drive, wchar_t* dir, wchar_t* fname, wchar_t* ext);
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);
void _wmakepath(wchar_t* path, const wchar_t* drive, const wchar_t* dir, const wchar_t* fname,
                const wchar_t* ext);
void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext);

// A unique file name (not created) for a temporary file, allocated with
// malloc. Directory: $TMP if it is a folder, else `dir` if it is a folder,
// else the host's temporary folder. The name is the prefix followed by a
// unique remainder without an extension.
wchar_t* _wtempnam(const wchar_t* dir, const wchar_t* prefix);
char* _tempnam(const char* dir, const char* prefix);

// ------------------------------------------------------------------- files
int _wunlink(const wchar_t* path);
int _unlink(const char* path);
int _wremove(const wchar_t* path);
int _wrename(const wchar_t* from, const wchar_t* to);
int _waccess(const wchar_t* path, int mode);
int _access(const char* path, int mode);
int _wmkdir(const wchar_t* path);
int _mkdir(const char* path);
int _wrmdir(const wchar_t* path);
int _rmdir(const char* path);
// Modes as Microsoft's: "t" and "b" are accepted (no text translation takes
// place), ",ccs=..." and the flags N, D, T, S, R are dropped.
FILE* _wfopen(const wchar_t* path, const wchar_t* mode);
FILE* _fsopen(const char* path, const char* mode, int shflag);
FILE* _wfsopen(const wchar_t* path, const wchar_t* mode, int shflag);
errno_t _wfopen_s(FILE** file, const wchar_t* path, const wchar_t* mode);
errno_t fopen_s(FILE** file, const char* path, const char* mode);
// Narrow forms with Windows path and mode rules (for the TCHAR mappings).
FILE* TvrFopenA(const char* path, const char* mode);
int TvrRemoveA(const char* path);
int TvrRenameA(const char* from, const char* to);

// -------------------------------------------------------------- formatting
// Unbounded, as Windows' own: the caller's buffer must hold the result.
int _swprintf(wchar_t* buffer, const wchar_t* format, ...);
int _vswprintf(wchar_t* buffer, const wchar_t* format, va_list ap);
// Count-limited: up to `count` characters, no terminator when cut; -1 when
// the result did not fit.
int _snwprintf(wchar_t* buffer, size_t count, const wchar_t* format, ...);
int _vsnwprintf(wchar_t* buffer, size_t count, const wchar_t* format, va_list ap);
int _snprintf(char* buffer, size_t count, const char* format, ...);
int _vsnprintf(char* buffer, size_t count, const char* format, va_list ap);
// Secure forms: when the result does not fit, the buffer is emptied, errno
// is ERANGE and -1 is returned (Windows would stop the program).
int swprintf_s(wchar_t* buffer, size_t count, const wchar_t* format, ...);
int vswprintf_s(wchar_t* buffer, size_t count, const wchar_t* format, va_list ap);
int sprintf_s(char* buffer, size_t count, const char* format, ...);
int vsprintf_s(char* buffer, size_t count, const char* format, va_list ap);
template <size_t N>
int swprintf_s(wchar_t (&buffer)[N], const wchar_t* format, ...) {
  va_list ap;
  va_start(ap, format);
  int n = vswprintf_s(buffer, N, format, ap);
  va_end(ap);
  return n;
}
template <size_t N>
int sprintf_s(char (&buffer)[N], const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  int n = vsprintf_s(buffer, N, format, ap);
  va_end(ap);
  return n;
}
// Length of the result, without the terminator.
int _scwprintf(const wchar_t* format, ...);
int _vscwprintf(const wchar_t* format, va_list ap);
int _scprintf(const char* format, ...);
int _vscprintf(const char* format, va_list ap);
// Narrow unbounded form with Microsoft's rules (used by _stprintf).
int TvrSprintfA(char* buffer, const char* format, ...);
int TvrVsprintfA(char* buffer, const char* format, va_list ap);
// Console and stream output with Microsoft's rules; written as UTF-8.
int TvrPrintfA(const char* format, ...);
int TvrPrintfW(const wchar_t* format, ...);
int TvrFprintfA(FILE* file, const char* format, ...);
int TvrFprintfW(FILE* file, const wchar_t* format, ...);

// ----------------------------------------------------------------- strings
int _wcsicmp(const wchar_t* a, const wchar_t* b);
int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t n);
int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, size_t n);
int _wcsicoll(const wchar_t* a, const wchar_t* b);
wchar_t* _wcsdup(const wchar_t* s);
char* _strdup(const char* s);
wchar_t* _wcslwr(wchar_t* s);
wchar_t* _wcsupr(wchar_t* s);
char* _strlwr(char* s);
char* _strupr(char* s);
int _wtoi(const wchar_t* s);
long _wtol(const wchar_t* s);
double _wtof(const wchar_t* s);
wchar_t* _itow(int value, wchar_t* buffer, int radix);
char* _itoa(int value, char* buffer, int radix);
errno_t wcscpy_s(wchar_t* dst, size_t size, const wchar_t* src);
errno_t wcscat_s(wchar_t* dst, size_t size, const wchar_t* src);
errno_t wcsncpy_s(wchar_t* dst, size_t size, const wchar_t* src, size_t count);
errno_t strcpy_s(char* dst, size_t size, const char* src);
errno_t strcat_s(char* dst, size_t size, const char* src);
errno_t strncpy_s(char* dst, size_t size, const char* src, size_t count);
template <size_t N>
errno_t wcscpy_s(wchar_t (&dst)[N], const wchar_t* src) { return wcscpy_s(dst, N, src); }
template <size_t N>
errno_t wcscat_s(wchar_t (&dst)[N], const wchar_t* src) { return wcscat_s(dst, N, src); }
template <size_t N>
errno_t strcpy_s(char (&dst)[N], const char* src) { return strcpy_s(dst, N, src); }
template <size_t N>
errno_t strcat_s(char (&dst)[N], const char* src) { return strcat_s(dst, N, src); }
// Case folding used by every comparison "without regard to case".
wchar_t TvrFoldCase(wchar_t c);
