// Files beside the module: found from the module's own path, whatever the
// current directory is.
#include <windows.h>

#include "TessaryCommands.h"
#include "TessaryFiles.h"

CString TessaryModuleFile(LPCWSTR name)
{
    WCHAR szPath[MAX_PATH] = L"";
    GetModuleFileNameW(_hdllInstance, szPath, MAX_PATH);

    WCHAR szDrive[_MAX_DRIVE] = L"";
    WCHAR szDir[_MAX_DIR] = L"";
    WCHAR szName[_MAX_FNAME] = L"";
    WCHAR szExt[_MAX_EXT] = L"";
    _wsplitpath(szPath, szDrive, szDir, szName, szExt);

    CString path;
    path.Format(L"%s%s%s", szDrive, szDir, name);
    return path;
}
