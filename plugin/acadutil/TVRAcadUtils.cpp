// The TVRAcadUtils unit: its statics (built at module load, in this order),
// the last-error text, the message box and release detection.
#include "TVRAcadUtils.h"

#include "AcadVersionNames.h"
#include "dbsubeid.h"

static CString AcadVersionNames[ACAD_VERSION_NAME_COUNT] = ACAD_VERSION_NAMES;

CString TVRAcadUtils::m_strLastError;

// The whole entity: null object id, null sub-entity type, index 0.
AcDbFullSubentPath g_emptySubentPath(AcDbObjectId::kNull, AcDbSubentId(AcDb::kNullSubentType, 0));

CString TVRAcadUtils::GetError()
{
    return m_strLastError;
}

void TVRAcadUtils::SetError(const CString& text)
{
    m_strLastError = text;
}

void TVRAcadUtils::ShowMessage(CString caption, UINT style, LPCWSTR format, ...)
{
    CString text;
    va_list args;
    va_start(args, format);
    text.FormatV(format, args);
    va_end(args);
    MessageBoxW(adsw_acadMainWnd(), text, caption, style);
}

int TVRAcadUtils::GetAcadVersion()
{
    CString vernum;
    struct resbuf* rb = acutNewRb(RTSTR);
    if (acedGetVar(_T("_VERNUM"), rb) == RTNORM && rb->resval.rstring != NULL)
        vernum = rb->resval.rstring;
    acutRelRb(rb);

    if (vernum.IsEmpty())
        return 0;
    // The build identifier's first letter names the release.
    switch (vernum[0])
    {
    case _T('T'): return 1;
    case _T('U'): return 2;
    case _T('K'): return 3;
    case _T('V'): return 4;
    case _T('N'): return 5;
    case _T('Z'): return 6;
    case _T('A'): return 7;
    case _T('B'): return 8;
    case _T('C'): return 9;
    case _T('D'): return 10;
    case _T('E'): return 11;
    case _T('F'): return 12;
    default: return 0;
    }
}

int TVRAcadUtils::CheckAcadVersion(int required)
{
    if (GetAcadVersion() == required)
        return 1;

    // An index outside the table names no release: say "AutoCAD ????".
    int index = (required >= 0 && required < ACAD_VERSION_NAME_COUNT) ? required : 0;
    CString message;
    message.Format(_T("This plug-in is designed to work with %s based products only"),
                   (LPCTSTR)AcadVersionNames[index]);
    MessageBoxW(adsw_acadMainWnd(), message, _T("Incompatible AutoCAD Version"), MB_ICONWARNING);
    return 0;
}
