// The module's entry routine, the application object and its entry point.
#include <windows.h>
#include <afxwin.h>

#include "AcApDMgr.h"
#include "AcExtensionModule.h"
#include "acui.h"
#include "TessaryApp.h"
#include "TessaryCommands.h"

HINSTANCE _hdllInstance = NULL;

AC_IMPLEMENT_EXTENSION_MODULE(TessaryDLL)

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID /*lpReserved*/)
{
    if (dwReason == DLL_PROCESS_ATTACH)
    {
        _hdllInstance = hInstance;
        // Once: a module attached already is left as it is.
        TessaryDLL.AttachInstance(hInstance);
        InitAcUiDLL();
    }
    else if (dwReason == DLL_PROCESS_DETACH)
    {
        TessaryDLL.DetachInstance();
    }
    return TRUE;
}

AcRx::AppRetCode CTessaryApp::OnInitApp(void* pkt)
{
    AcRx::AppRetCode retCode = AcRxArxApp::OnInitApp(pkt);
    LoadTessaryMenu();
    return retCode;
}

AcRx::AppRetCode CTessaryApp::OnUnloadApp(void* pkt)
{
    return AcRxArxApp::OnUnloadApp(pkt);
}

void CTessaryApp::RegisterServerComponents()
{
}

// Per-document data: the framework's manager, holding nothing of ours.
class CDocData
{
};
AcApDataManager<CDocData> DocVars;

IMPLEMENT_ARX_ENTRYPOINT(CTessaryApp)
