// The library's last-error text.
#include "PelorinApp.h"

void TVRPelorin::SetError(LPCTSTR lpszFormat, ...)
{
    // FormatV measures the text first and sizes the string to it: nothing is cut.
    CString strError;
    va_list args;
    va_start(args, lpszFormat);
    strError.FormatV(lpszFormat, args);
    va_end(args);
    g_strLastError = strError;
}

CString TVRPelorin::GetError()
{
    return g_strLastError;
}
