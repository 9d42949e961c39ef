// The help command: the help file beside the module.
#include <windows.h>
#include <shellapi.h>

#include "aced.h"
#include "TessaryCommands.h"
#include "TessaryFiles.h"

void ShowTessaryHelp()
{
    BuildProductCaption();
    CString helpPath = TessaryModuleFile(L"Tessary.chm");
    HINSTANCE result = ShellExecuteW(NULL, L"open", helpPath, L"", NULL, SW_SHOW);
    if (reinterpret_cast<INT_PTR>(result) <= 32)
        MessageBoxW(adsw_acadMainWnd(), L"Error displaying Tessary for AutoCAD help file.",
                    g_szProductCaption, MB_ICONWARNING);
}
