// The calling thread's last-error code.
#include <windows.h>

namespace {
thread_local DWORD g_lastError = ERROR_SUCCESS;
}

DWORD WINAPI GetLastError() { return g_lastError; }
void WINAPI SetLastError(DWORD dwErrCode) { g_lastError = dwErrCode; }
