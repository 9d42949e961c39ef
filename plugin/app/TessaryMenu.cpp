// The menu that ships beside the module, loaded with the application.
#include "aced.h"
#include "TessaryCommands.h"
#include "TessaryFiles.h"

void LoadTessaryMenu()
{
    CString menuPath = TessaryModuleFile(L"Tessary.mnu");
    // The host reports a missing menu itself.
    acedCommand(RTSTR, _T("_menuload"), RTSTR, (LPCTSTR)menuPath, RTNONE);
    acedMenuCmd(_T("P10=+Tessary.pop1"));
}
