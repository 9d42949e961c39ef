// The TVRAcadMesh unit: its statics (built at module load) and last-error text.
#include "TVRAcadMesh.h"

#include "AcadVersionNames.h"

static CString AcadVersionNames[ACAD_VERSION_NAME_COUNT] = ACAD_VERSION_NAMES;

CString TVRAcadMesh::m_strLastError;

CString TVRAcadMesh::GetError()
{
    return m_strLastError;
}

void TVRAcadMesh::SetError(const CString& text)
{
    m_strLastError = text;
}
