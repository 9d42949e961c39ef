// The TVRAcadGeometry unit: its statics (built at module load) and last-error text.
#include "TVRAcadGeometry.h"

#include "AcadVersionNames.h"

static CString AcadVersionNames[ACAD_VERSION_NAME_COUNT] = ACAD_VERSION_NAMES;

CString TVRAcadGeometry::m_strLastError;

CString TVRAcadGeometry::GetError()
{
    return m_strLastError;
}

void TVRAcadGeometry::SetError(const CString& text)
{
    m_strLastError = text;
}
