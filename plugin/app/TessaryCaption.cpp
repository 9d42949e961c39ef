// The product caption, from the running release's name.
#include "AcadVersionNames.h"
#include "TVRAcadUtils.h"
#include "TessaryCommands.h"

// The application unit's copy of the release names.
static CString AcadVersionNames[ACAD_VERSION_NAME_COUNT] = ACAD_VERSION_NAMES;

WCHAR g_szProductCaption[256] = L"";

void BuildProductCaption()
{
    _swprintf(g_szProductCaption, L"%s %s version %d.%d", L"Tessary for",
              (LPCWSTR)AcadVersionNames[TVRAcadUtils::GetAcadVersion()], 1, 0);
}
