// TVRAcadUtils: DXF files into the drawing through the host's own commands,
// ACIS SAT files in and out through AcDbBody.
#include "TVRAcadUtils.h"

#include <wchar.h>

#include "acedads.h"
#include "acutads.h"
#include "dbbody.h"

namespace
{

int RunDxfIn(const CString& path)
{
    return acedCommand(RTSTR, _T("_dxfin"), RTSTR, (LPCTSTR)path, RTNONE);
}

void ZoomExtents()
{
    acedCommand(RTSTR, _T("_zoom"), RTSTR, _T("_extents"), RTNONE);
}

// Whether every part of the path fits the buffer _wsplitpath gives it;
// measured by the same rules (drive "X:", folder up to the last separator,
// extension from the last dot of the name).
bool PartsFit(const CString& path)
{
    const int length = path.GetLength();
    const int drive = (length >= 2 && path[1] == _T(':')) ? 2 : 0;
    int lastSeparator = -1;
    for (int i = drive; i < length; i++)
    {
        if (path[i] == _T('\\') || path[i] == _T('/'))
            lastSeparator = i;
    }
    const int nameStart = lastSeparator >= 0 ? lastSeparator + 1 : drive;
    int dot = -1;
    for (int i = nameStart; i < length; i++)
    {
        if (path[i] == _T('.'))
            dot = i;
    }
    const int folder = nameStart - drive;
    const int name = (dot >= 0 ? dot : length) - nameStart;
    const int extension = dot >= 0 ? length - dot : 0;
    return drive < _MAX_DRIVE && folder < _MAX_DIR && name < _MAX_FNAME && extension < _MAX_EXT;
}

// Entities acisIn made that never reached a database are ours to free.
void DeleteFrom(AcDbVoidPtrArray& entities, int first)
{
    for (int i = first; i < entities.length(); i++)
        delete static_cast<AcDbEntity*>(entities[i]);
}

// Entities this call added to the drawing, erased again.
void EraseAdded(const AcDbObjectIdArray& ids)
{
    for (int i = 0; i < ids.length(); i++)
    {
        AcDbEntity* entity = NULL;
        if (acdbOpenAcDbEntity(entity, ids[i], AcDb::kForWrite) == Acad::eOk)
        {
            entity->erase();
            entity->close();
        }
    }
}

// Model space of the working database, opened for write.
Acad::ErrorStatus AppendToModelSpace(AcDbEntity* entity, AcDbObjectId& id)
{
    AcDbBlockTable* blocks = NULL;
    Acad::ErrorStatus es =
        acdbHostApplicationServices()->workingDatabase()->getSymbolTable(blocks, AcDb::kForRead);
    if (es != Acad::eOk)
        return es;
    AcDbBlockTableRecord* modelSpace = NULL;
    es = blocks->getAt(ACDB_MODEL_SPACE, modelSpace, AcDb::kForWrite, false);
    blocks->close();
    if (es != Acad::eOk)
        return es;
    es = modelSpace->appendAcDbEntity(id, entity);
    modelSpace->close();
    return es;
}

}  // namespace

int TVRAcadUtils::DxfIn(const CString& path, int zoom)
{
    if (RunDxfIn(path) != RTNORM)
        return 0;
    if (zoom)
        ZoomExtents();
    return 1;
}

int TVRAcadUtils::DxfInAll(const CString& basePath, int& count)
{
    count = 0;

    // An empty base path, or one _wsplitpath could not hold, names no
    // folder: search nothing rather than the current folder.
    if (basePath.IsEmpty() || !PartsFit(basePath))
    {
        acutPrintf(_T("Unable to read 2D data\n"));
        return 0;
    }
    wchar_t drive[_MAX_DRIVE];
    wchar_t folder[_MAX_DIR];
    wchar_t name[_MAX_FNAME];
    wchar_t extension[_MAX_EXT];
    _wsplitpath(basePath, drive, folder, name, extension);

    CString prefix;
    prefix.Format(_T("%s%s"), drive, folder);
    CString pattern;
    pattern.Format(_T("%s%s%s*.dxf"), drive, folder, name);

    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
    {
        acutPrintf(_T("Unable to read 2D data\n"));
        return 0;
    }

    int result = 1;
    int files = 0;
    do
    {
        // A folder whose name fits the pattern is no drawing.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        files++;
        CString path;
        path.Format(_T("%s%s"), (LPCTSTR)prefix, found.cFileName);
        if (RunDxfIn(path) == RTNORM)
        {
            ZoomExtents();
            count++;
            // Its data is in the drawing now.
            _wunlink(path);
        }
        else
        {
            // Kept: its data never reached the drawing.
            acutPrintf(_T("Unable to read 2D data from %s"), found.cFileName);
            result = 0;
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);

    if (files == 0)
    {
        acutPrintf(_T("Unable to read 2D data\n"));
        return 0;
    }
    return result;
}

int TVRAcadUtils::AcisIn(const CString& satPath, const AcGeMatrix3d& transform, int zoom)
{
    AcDbVoidPtrArray entities;
    Acad::ErrorStatus es = AcDbBody::acisIn(satPath, entities);
    if (es != Acad::eOk)
    {
        DeleteFrom(entities, 0);
        SetError(ErrorStatusText(es));
        return 0;
    }

    // All or nothing: a failure takes back what this call added before it.
    AcDbObjectIdArray added;
    for (int i = 0; i < entities.length(); i++)
    {
        AcDbEntity* entity = static_cast<AcDbEntity*>(entities[i]);
        AcDbObjectId id;
        es = entity->transformBy(transform);
        if (es == Acad::eOk)
            es = AppendToModelSpace(entity, id);
        if (es != Acad::eOk)
        {
            // This one and the rest never reached the drawing.
            DeleteFrom(entities, i);
            EraseAdded(added);
            SetError(ErrorStatusText(es));
            return 0;
        }
        entity->close();
        added.append(id);
    }

    if (zoom)
        ZoomExtents();
    if (entities.isEmpty())
    {
        SetError(_T("No entites imported"));
        return 0;
    }
    return 1;
}

int TVRAcadUtils::AcisOut(const AcDbObjectIdArray& ids, const CString& satPath)
{
    AcDbVoidPtrArray entities;
    Acad::ErrorStatus es = Acad::eOk;
    for (int i = 0; i < ids.length() && es == Acad::eOk; i++)
    {
        AcDbEntity* entity = NULL;
        es = acdbOpenAcDbEntity(entity, ids[i], AcDb::kForRead);
        if (es == Acad::eOk)
            entities.append(entity);
    }
    // A file without one of the entities would pass for the whole set.
    if (es == Acad::eOk)
        es = AcDbBody::acisOut(satPath, entities);

    for (int i = 0; i < entities.length(); i++)
        static_cast<AcDbEntity*>(entities[i])->close();

    if (es != Acad::eOk)
    {
        SetError(ErrorStatusText(es));
        return 0;
    }
    return 1;
}
