// An MFC extension DLL for the tests: it joins the resource chain at
// attach and leaves it at detach, as extension DLLs' DllMain does.
#include <afxdllx.h>

static AFX_EXTENSION_MODULE extensionModule = {FALSE, NULL, NULL, NULL, NULL};

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
  if (dwReason == DLL_PROCESS_ATTACH) {
    if (!AfxInitExtensionModule(extensionModule, hInstance)) return FALSE;
    new CDynLinkLibrary(extensionModule);
  } else if (dwReason == DLL_PROCESS_DETACH) {
    AfxTermExtensionModule(extensionModule);
  }
  return TRUE;
}
