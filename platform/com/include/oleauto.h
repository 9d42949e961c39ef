// BSTR: a length-prefixed wide string (OLECHAR is wchar_t here). The 32-bit
// prefix before the text holds its length in bytes; the text is terminated.
#pragma once

#include <unknwn.h>

typedef OLECHAR* BSTR;
typedef BSTR* LPBSTR;
typedef short VARIANT_BOOL;
#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)

// NULL for a NULL text (or when memory runs out).
BSTR WINAPI SysAllocString(const OLECHAR* psz);
// `ui` characters from `strIn` (zeros when `strIn` is NULL), terminated.
BSTR WINAPI SysAllocStringLen(const OLECHAR* strIn, UINT ui);
// `len` bytes from `psz` (zeros when NULL), terminated.
BSTR WINAPI SysAllocStringByteLen(LPCSTR psz, UINT len);
INT WINAPI SysReAllocString(BSTR* pbstr, const OLECHAR* psz);
void WINAPI SysFreeString(BSTR bstrString);
UINT WINAPI SysStringLen(BSTR pbstr);
UINT WINAPI SysStringByteLen(BSTR bstr);
