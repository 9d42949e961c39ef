// Generic-text mappings: TCHAR functions follow _UNICODE (wide) or not (narrow).
// Formatting entries use Microsoft's %s/%S rules in both widths.
#pragma once

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>

#include "tvr_crt.h"

#ifndef __TEXTW
#define __TEXTW(x) L##x
#endif

#ifdef _UNICODE

#ifndef __T
#define __T(x) L##x
#endif
typedef wchar_t _TCHAR;
typedef wchar_t _TSCHAR;
typedef wchar_t _TUCHAR;
typedef wint_t _TINT;
#define _TEOF WEOF

#define _tcslen wcslen
#define _tcscpy wcscpy
#define _tcsncpy wcsncpy
#define _tcscat wcscat
#define _tcsncat wcsncat
#define _tcscmp wcscmp
#define _tcsncmp wcsncmp
#define _tcsicmp _wcsicmp
#define _tcsnicmp _wcsnicmp
#define _tcschr wcschr
#define _tcsrchr wcsrchr
#define _tcsstr wcsstr
#define _tcsdup _wcsdup
#define _tcstok wcstok
#define _tcslwr _wcslwr
#define _tcsupr _wcsupr
#define _tcstol wcstol
#define _tcstoul wcstoul
#define _tcstod wcstod
#define _ttoi _wtoi
#define _ttol _wtol
#define _tstoi _wtoi
#define _tstol _wtol
#define _ttof _wtof
#define _tstof _wtof
#define _itot _itow
#define _tcscpy_s wcscpy_s
#define _tcscat_s wcscat_s
#define _tcsncpy_s wcsncpy_s
#define _totlower towlower
#define _totupper towupper
#define _istspace iswspace
#define _istdigit iswdigit
#define _istalpha iswalpha
#define _istalnum iswalnum
#define _istupper iswupper
#define _istlower iswlower
#define _istprint iswprint

#define _stprintf _swprintf
#define _vstprintf _vswprintf
#define _sntprintf _snwprintf
#define _vsntprintf _vsnwprintf
#define _stprintf_s swprintf_s
#define _vstprintf_s vswprintf_s
#define _sctprintf _scwprintf
#define _vsctprintf _vscwprintf
#define _tprintf TvrPrintfW
#define _ftprintf TvrFprintfW

#define _tfopen _wfopen
#define _tfopen_s _wfopen_s
#define _tfsopen _wfsopen
#define _tgetenv _wgetenv
#define _tsplitpath _wsplitpath
#define _tmakepath _wmakepath
#define _tunlink _wunlink
#define _tremove _wremove
#define _trename _wrename
#define _taccess _waccess
#define _tmkdir _wmkdir
#define _trmdir _wrmdir
#define _ttempnam _wtempnam

#else  // narrow

#ifndef __T
#define __T(x) x
#endif
typedef char _TCHAR;
typedef signed char _TSCHAR;
typedef unsigned char _TUCHAR;
typedef int _TINT;
#define _TEOF EOF

#define _tcslen strlen
#define _tcscpy strcpy
#define _tcsncpy strncpy
#define _tcscat strcat
#define _tcsncat strncat
#define _tcscmp strcmp
#define _tcsncmp strncmp
#define _tcsicmp _stricmp
#define _tcsnicmp _strnicmp
#define _tcschr strchr
#define _tcsrchr strrchr
#define _tcsstr strstr
#define _tcsdup _strdup
#define _tcstok strtok
#define _tcslwr _strlwr
#define _tcsupr _strupr
#define _tcstol strtol
#define _tcstoul strtoul
#define _tcstod strtod
#define _ttoi atoi
#define _ttol atol
#define _tstoi atoi
#define _tstol atol
#define _ttof atof
#define _tstof atof
#define _itot _itoa
#define _tcscpy_s strcpy_s
#define _tcscat_s strcat_s
#define _tcsncpy_s strncpy_s
#define _totlower tolower
#define _totupper toupper
#define _istspace isspace
#define _istdigit isdigit
#define _istalpha isalpha
#define _istalnum isalnum
#define _istupper isupper
#define _istlower islower
#define _istprint isprint

#define _stprintf TvrSprintfA
#define _vstprintf TvrVsprintfA
#define _sntprintf _snprintf
#define _vsntprintf _vsnprintf
#define _stprintf_s sprintf_s
#define _vstprintf_s vsprintf_s
#define _sctprintf _scprintf
#define _vsctprintf _vscprintf
#define _tprintf TvrPrintfA
#define _ftprintf TvrFprintfA

#define _tfopen TvrFopenA
#define _tfopen_s fopen_s
#define _tfsopen _fsopen
#define _tgetenv TvrGetEnvA
#define _tsplitpath _splitpath
#define _tmakepath _makepath
#define _tunlink _unlink
#define _tremove TvrRemoveA
#define _trename TvrRenameA
#define _taccess _access
#define _tmkdir _mkdir
#define _trmdir _rmdir
#define _ttempnam _tempnam

#endif

#ifndef _T
#define _T(x) __T(x)
#endif
#ifndef _TEXT
#define _TEXT(x) __T(x)
#endif
