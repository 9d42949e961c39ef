// TVRAcadUtils: selection sets and single picks, with class filters.
// Every selection set is released and every opened entity closed before
// an operation returns.
#include "TVRAcadUtils.h"

#include "acutads.h"

namespace {

const int kPromptBufferLength = 255;

// The member's id; false when its name or id cannot be had.
bool MemberId(const ads_name ss, Adesk::Int32 i, AcDbObjectId& id)
{
    ads_name name;
    if (acedSSName(ss, i, name) != RTNORM)
        return false;
    return acdbGetObjectId(id, name) == Acad::eOk;
}

Adesk::Int32 SetLength(const ads_name ss)
{
    Adesk::Int32 length = 0;
    if (acedSSLength(ss, &length) != RTNORM)
        return 0;
    return length;
}

void HighlightEntity(const AcDbObjectId& id)
{
    AcDbEntity* entity = NULL;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
        return;
    entity->highlight(g_emptySubentPath, false);
    entity->close();
}

// The caller's prompt with the host's own removal text, or the host's own
// prompt when the caller gives none.
int GetSelection(const CString& prompt, ads_name ss)
{
    if (prompt.IsEmpty())
        return acedSSGet(NULL, NULL, NULL, NULL, ss);

    ACHAR selectText[kPromptBufferLength];
    ACHAR removeText[kPromptBufferLength];
    // Longer prompts are cut to the buffer rather than overrun it.
    wcsncpy(selectText, prompt, kPromptBufferLength - 1);
    selectText[kPromptBufferLength - 1] = 0;
    wcsncpy(removeText, _T("Remove objects"), kPromptBufferLength - 1);
    removeText[kPromptBufferLength - 1] = 0;
    const ACHAR* prompts[2] = { selectText, removeText };
    return acedSSGet(_T(":$"), prompts, NULL, NULL, ss);
}

}  // namespace

int TVRAcadUtils::SelectEntities(const CString& prompt, int highlight, AcDbObjectIdArray& ids)
{
    ads_name ss;
    if (GetSelection(prompt, ss) != RTNORM)
    {
        m_strLastError = _T("No entities selected");
        return 0;
    }

    Adesk::Int32 length = SetLength(ss);
    for (Adesk::Int32 i = 0; i < length; i++)
    {
        AcDbObjectId id;
        if (!MemberId(ss, i, id))
            continue;
        ids.append(id);
        if (highlight != 0)
            HighlightEntity(id);
    }
    acedSSFree(ss);

    if (ids.isEmpty())
    {
        m_strLastError = _T("No objects selected");
        return 0;
    }
    return 1;
}

int TVRAcadUtils::SelectEntitiesOfClass(const CString& prompt, int highlight, const CStringArray& classNames,
                                        AcDbObjectIdArray& ids)
{
    ads_name ss;
    if (GetSelection(prompt, ss) != RTNORM)
    {
        m_strLastError = _T("No entities selected");
        return 0;
    }

    int filtered = 0;
    Adesk::Int32 length = SetLength(ss);
    for (Adesk::Int32 i = 0; i < length; i++)
    {
        AcDbObjectId id;
        if (!MemberId(ss, i, id))
            continue;
        AcDbEntity* entity = NULL;
        if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        if (FindString(classNames, entity->isA()->name()) < 0)
        {
            filtered++;
        }
        else
        {
            ids.append(id);
            if (highlight != 0)
                entity->highlight(g_emptySubentPath, false);
        }
        entity->close();
    }
    acedSSFree(ss);

    if (filtered > 0)
        acutPrintf(_T("%d object(s) were filtered out\n"), filtered);
    if (ids.isEmpty())
    {
        m_strLastError = _T("No valid objects selected");
        return 0;
    }
    return 1;
}

int TVRAcadUtils::SelectAll(AcDbObjectIdArray& ids)
{
    ads_name ss;
    if (acedSSGet(_T("A"), NULL, NULL, NULL, ss) != RTNORM)
    {
        m_strLastError = _T("Drawing empty");
        return 0;
    }

    ids.setLogicalLength(0);
    Adesk::Int32 length = SetLength(ss);
    for (Adesk::Int32 i = 0; i < length; i++)
    {
        AcDbObjectId id;
        if (MemberId(ss, i, id))
            ids.append(id);
    }
    acedSSFree(ss);
    return 1;
}

int TVRAcadUtils::SelectPoints(AcGePoint3dArray& points)
{
    const ACHAR* prompts[2] = { _T("Select points: "), _T("Remove objects") };
    struct resbuf filter;
    filter.rbnext = NULL;
    filter.restype = 0;
    filter.resval.rstring = const_cast<ACHAR*>(_T("POINT"));

    ads_name ss;
    if (acedSSGet(_T(":$"), prompts, NULL, &filter, ss) != RTNORM)
    {
        m_strLastError = _T("No entities selected");
        return 0;
    }

    Adesk::Int32 length = SetLength(ss);
    for (Adesk::Int32 i = 0; i < length; i++)
    {
        AcDbObjectId id;
        if (!MemberId(ss, i, id))
            continue;
        AcDbEntity* entity = NULL;
        if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        if (wcscmp(entity->isA()->name(), _T("AcDbPoint")) == 0)
            points.append(AcDbPoint::cast(entity)->position());
        entity->close();
    }
    acedSSFree(ss);
    return 1;
}

// ----------------------------------------------------------------- picks

int TVRAcadUtils::PickEntity(const CString& prompt, int highlight, AcDbObjectId& id, AcGePoint3d& pickPoint)
{
    CString text = prompt.IsEmpty() ? CString(_T("Select an object:")) : prompt;
    for (;;)
    {
        ads_name name;
        ads_point point;
        int result = acedEntSel(text, name, point);
        if (result == RTERROR)
        {
            acutPrintf(_T("\nObject not selected\n"));
            continue;
        }
        if (result != RTNORM)
        {
            // A cancel, or an answer that delivers no entity.
            m_strLastError = _T("Object selection cancelled");
            return 0;
        }
        acdbGetObjectId(id, name);
        pickPoint.set(point[X], point[Y], point[Z]);
        if (highlight == 1)
            HighlightEntity(id);
        return 1;
    }
}

int TVRAcadUtils::PickEntity(const CString& prompt, int highlight, AcDbObjectId& id)
{
    AcGePoint3d pickPoint;
    return PickEntity(prompt, highlight, id, pickPoint);
}

int TVRAcadUtils::PickEntityOfClass(const CString& prompt, int highlight, const CStringArray& classNames,
                                    AcDbObjectId& id, AcGePoint3d& pickPoint)
{
    for (;;)
    {
        if (!PickEntity(prompt, 0, id, pickPoint))
            return 0;
        CString className = GetClassName(id);
        for (INT_PTR i = 0; i < classNames.GetSize(); i++)
        {
            if (classNames[i].Compare(className) == 0)
            {
                if (highlight == 1)
                    HighlightEntity(id);
                return 1;
            }
        }
        acutPrintf(_T("\nObject was filtered out\n"));
    }
}

int TVRAcadUtils::PickEntityOfClass(const CString& prompt, int highlight, const CStringArray& classNames,
                                    AcDbObjectId& id)
{
    AcGePoint3d pickPoint;
    return PickEntityOfClass(prompt, highlight, classNames, id, pickPoint);
}

int TVRAcadUtils::PickEntityOfClass(const CString& prompt, int highlight, const CString& className,
                                    AcDbObjectId& id, AcGePoint3d& pickPoint)
{
    CStringArray classNames;
    classNames.Add(className);
    return PickEntityOfClass(prompt, highlight, classNames, id, pickPoint);
}

int TVRAcadUtils::PickEntityOfClass(const CString& prompt, int highlight, const CString& className,
                                    AcDbObjectId& id)
{
    AcGePoint3d pickPoint;
    return PickEntityOfClass(prompt, highlight, className, id, pickPoint);
}
