// TVRAcadUtils: layers, model space and the drawing-database routines.
// Statuses of the host's calls are passed on unchanged; nothing here
// touches the last-error text.
#include "TVRAcadUtils.h"

#include "acutads.h"

namespace {

AcDbDatabase* WorkingDatabase()
{
    return acdbHostApplicationServices()->workingDatabase();
}

// The entity's id of one kind (layer, linetype, owner); `result` is
// written only when the entity opens.
void ReadEntityId(const AcDbObjectId& entityId, AcDbObjectId& result,
                  AcDbObjectId (AcDbEntity::*getter)() const)
{
    AcDbEntity* entity = NULL;
    if (acdbOpenAcDbEntity(entity, entityId, AcDb::kForRead) != Acad::eOk)
        return;
    result = (entity->*getter)();
    entity->close();
}

// Looks a layer up the way FindLayer and CreateLayer do: the table open
// for write, closed right after. `opened` tells a table that could not be
// opened (its status is returned) from a name that is not there.
Acad::ErrorStatus LookUpLayer(const CString& name, AcDbObjectId& layerId, bool& opened)
{
    AcDbLayerTable* table = NULL;
    Acad::ErrorStatus es = WorkingDatabase()->getSymbolTable(table, AcDb::kForWrite);
    opened = es == Acad::eOk;
    if (!opened)
        return es;
    es = table->getAt(name, layerId, false);
    table->close();
    return es;
}

// Adds a new record; it is closed whatever the add returned, and deleted
// when the table refused it (an object outside a database is the maker's).
Acad::ErrorStatus AddLayerRecord(AcDbLayerTableRecord* record, AcDbObjectId& layerId)
{
    AcDbLayerTable* table = NULL;
    Acad::ErrorStatus es = WorkingDatabase()->getSymbolTable(table, AcDb::kForWrite);
    if (es != Acad::eOk)
    {
        delete record;
        return es;
    }
    es = table->add(layerId, record);
    if (es == Acad::eOk)
        record->close();
    else
        delete record;
    table->close();
    return es;
}

}  // namespace

int TVRAcadUtils::DeleteEntity(const AcDbObjectId& id)
{
    ads_name name;
    if (acdbGetAdsName(name, id) != Acad::eOk)
        return 0;
    return acdbEntDel(name) == RTNORM ? 1 : 0;
}

int TVRAcadUtils::DeleteEntities(const AcDbObjectIdArray& ids)
{
    for (int i = 0; i < ids.length(); i++)
        DeleteEntity(ids[i]);
    return 1;
}

void TVRAcadUtils::Highlight(const AcDbObjectId& id)
{
    AcDbEntity* entity = NULL;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
        return;
    entity->highlight(g_emptySubentPath, false);
    entity->close();
}

void TVRAcadUtils::GetLayerId(const AcDbObjectId& entityId, AcDbObjectId& result)
{
    ReadEntityId(entityId, result, &AcDbEntity::layerId);
}

AcDbObjectId TVRAcadUtils::GetLayerId(const AcDbObjectId& entityId)
{
    AcDbObjectId result;
    GetLayerId(entityId, result);
    return result;
}

void TVRAcadUtils::GetLinetypeId(const AcDbObjectId& entityId, AcDbObjectId& result)
{
    ReadEntityId(entityId, result, &AcDbEntity::linetypeId);
}

AcDbObjectId TVRAcadUtils::GetLinetypeId(const AcDbObjectId& entityId)
{
    AcDbObjectId result;
    GetLinetypeId(entityId, result);
    return result;
}

void TVRAcadUtils::GetBlockId(const AcDbObjectId& entityId, AcDbObjectId& result)
{
    ReadEntityId(entityId, result, &AcDbEntity::blockId);
}

AcDbObjectId TVRAcadUtils::GetBlockId(const AcDbObjectId& entityId)
{
    AcDbObjectId result;
    GetBlockId(entityId, result);
    return result;
}

// ------------------------------------------------------------- layers

Acad::ErrorStatus TVRAcadUtils::FindLayer(const CString& name, BOOL create, AcDbObjectId& layerId)
{
    bool opened = false;
    Acad::ErrorStatus es = LookUpLayer(name, layerId, opened);
    if (es == Acad::eOk)
        return Acad::eOk;
    // A table held open elsewhere is no missing layer: say why.
    if (!opened)
        return es;
    if (!create)
        return Acad::eNullObjectId;

    // A plain layer: the name and nothing else.
    AcDbLayerTableRecord* record = new AcDbLayerTableRecord;
    es = record->setName(name);
    if (es != Acad::eOk)
    {
        delete record;
        return es;
    }
    return AddLayerRecord(record, layerId);
}

AcDbObjectId TVRAcadUtils::FindLayer(const CString& name, BOOL create)
{
    AcDbObjectId layerId;
    FindLayer(name, create, layerId);
    return layerId;
}

Acad::ErrorStatus TVRAcadUtils::CreateLayer(const CString& name, AcDbObjectId& layerId, COLORREF rgb,
                                            BOOL frozen, BOOL locked, BOOL off)
{
    bool opened = false;
    Acad::ErrorStatus es = LookUpLayer(name, layerId, opened);
    if (es == Acad::eOk)
        return Acad::eOk;
    if (!opened)
        return es;

    // Always a true colour: 0 is black here, not index 7.
    AcCmColor color;
    color.setRGB((Adesk::UInt8)(rgb & 0xFF), (Adesk::UInt8)((rgb >> 8) & 0xFF),
                 (Adesk::UInt8)((rgb >> 16) & 0xFF));

    AcDbLayerTableRecord* record = new AcDbLayerTableRecord;
    es = record->setName(name);
    if (es != Acad::eOk)
    {
        delete record;
        return es;
    }
    record->setColor(color);
    record->setIsFrozen(frozen != FALSE);
    record->setIsLocked(locked != FALSE);
    record->setIsOff(off != FALSE);
    return AddLayerRecord(record, layerId);
}

Acad::ErrorStatus TVRAcadUtils::CreateLayer(const CString& name, COLORREF rgb, BOOL frozen, BOOL locked,
                                            BOOL off)
{
    AcDbObjectId layerId;
    return CreateLayer(name, layerId, rgb, frozen, locked, off);
}

Acad::ErrorStatus TVRAcadUtils::GetBlockName(const AcDbObjectId& blockId, CString& name)
{
    AcDbObject* object = NULL;
    Acad::ErrorStatus es = acdbOpenObject(object, blockId, AcDb::kForRead, false, AcDbBlockTableRecord::desc());
    if (es != Acad::eOk)
        return es;
    AcDbBlockTableRecord* block = AcDbBlockTableRecord::cast(object);
    ACHAR* text = NULL;
    es = block->getName(text);
    if (es == Acad::eOk)
    {
        name = text;
        acutDelString(text);
    }
    block->close();
    return es;
}

CString TVRAcadUtils::GetBlockName(const AcDbObjectId& blockId)
{
    CString name;
    GetBlockName(blockId, name);
    return name;
}

// ------------------------------------------------- layer and colour

Acad::ErrorStatus TVRAcadUtils::SetLayer(AcDbEntity* entity, const CString& layer)
{
    if (layer.IsEmpty())
        return Acad::eOk;
    AcDbObjectId layerId;
    Acad::ErrorStatus es = FindLayer(layer, TRUE, layerId);
    if (es != Acad::eOk)
        return es;
    return entity->setLayer(layerId, Adesk::kTrue, false);
}

Acad::ErrorStatus TVRAcadUtils::SetLayerAndColor(AcDbEntity* entity, const CString& layer, const COLORREF& rgb)
{
    Acad::ErrorStatus es = SetLayer(entity, layer);
    if (es != Acad::eOk)
        return es;
    return SetColor(entity, rgb);
}

Acad::ErrorStatus TVRAcadUtils::SetLayerAndColor(AcDbEntity* entity, const CString& layer,
                                                 const AcCmColor& colour)
{
    Acad::ErrorStatus es = SetLayer(entity, layer);
    if (es != Acad::eOk)
        return es;
    return entity->setColor(colour, Adesk::kTrue);
}

// ----------------------------------------------------------- appending

Acad::ErrorStatus TVRAcadUtils::AddToModelSpace(AcDbEntity* entity, AcDbObjectId& newId,
                                                AcDbBlockTableRecord* owner)
{
    if (owner != NULL)
        return owner->appendAcDbEntity(newId, entity);

    AcDbBlockTable* blocks = NULL;
    Acad::ErrorStatus es = WorkingDatabase()->getSymbolTable(blocks, AcDb::kForRead);
    if (es != Acad::eOk)
        return es;
    AcDbBlockTableRecord* modelSpace = NULL;
    es = blocks->getAt(ACDB_MODEL_SPACE, modelSpace, AcDb::kForWrite, false);
    blocks->close();
    if (es != Acad::eOk)
        return es;
    es = modelSpace->appendAcDbEntity(newId, entity);
    modelSpace->close();
    return es;
}

Acad::ErrorStatus TVRAcadUtils::AddToModelSpace(AcDbEntity* entity, AcDbBlockTableRecord* owner)
{
    AcDbObjectId newId;
    return AddToModelSpace(entity, newId, owner);
}

Acad::ErrorStatus TVRAcadUtils::AddEntity(AcDbEntity* entity, const CString& layer, const COLORREF& rgb,
                                          AcDbObjectId& newId, AcDbBlockTableRecord* owner)
{
    Acad::ErrorStatus es = SetLayer(entity, layer);
    if (es == Acad::eOk)
        es = SetColor(entity, rgb);
    if (es == Acad::eOk)
        es = AddToModelSpace(entity, newId, owner);
    return es;
}

Acad::ErrorStatus TVRAcadUtils::AddEntity(AcDbEntity* entity, const CString& layer, const COLORREF& rgb,
                                          AcDbBlockTableRecord* owner)
{
    Acad::ErrorStatus es = SetLayer(entity, layer);
    if (es == Acad::eOk)
        es = SetColor(entity, rgb);
    if (es == Acad::eOk)
        es = AddToModelSpace(entity, owner);
    return es;
}

Acad::ErrorStatus TVRAcadUtils::AddEntity(AcDbEntity* entity, const CString& layer, const AcCmColor& colour,
                                          AcDbBlockTableRecord* owner)
{
    Acad::ErrorStatus es = SetLayer(entity, layer);
    if (es == Acad::eOk)
        es = entity->setColor(colour, Adesk::kTrue);
    if (es == Acad::eOk)
        es = AddToModelSpace(entity, owner);
    return es;
}

Acad::ErrorStatus TVRAcadUtils::AddEntity(AcDbEntity* entity, const CString& layer, const AcCmColor& colour,
                                          AcDbObjectId& newId, AcDbBlockTableRecord* owner)
{
    Acad::ErrorStatus es = SetLayer(entity, layer);
    if (es == Acad::eOk)
        es = entity->setColor(colour, Adesk::kTrue);
    if (es == Acad::eOk)
        es = AddToModelSpace(entity, newId, owner);
    return es;
}

// ------------------------------------------- vertices and face records

Acad::ErrorStatus TVRAcadUtils::Append3dPolylineVertex(AcDb3dPolyline* polyline, const AcGePoint3d& point)
{
    AcDb3dPolylineVertex* vertex = new AcDb3dPolylineVertex(point);
    Acad::ErrorStatus es = polyline->appendVertex(vertex);
    if (es == Acad::eOk)
        vertex->close();
    else
        delete vertex;
    return es;
}

Acad::ErrorStatus TVRAcadUtils::AppendPolyFaceVertex(AcDbPolyFaceMesh* mesh, const AcGePoint3d& point)
{
    AcDbPolyFaceMeshVertex* vertex = new AcDbPolyFaceMeshVertex(point);
    Acad::ErrorStatus es = mesh->appendVertex(vertex);
    if (es == Acad::eOk)
        vertex->close();
    else
        delete vertex;
    return es;
}

Acad::ErrorStatus TVRAcadUtils::AppendFaceRecord(AcDbPolyFaceMesh* mesh, short v1, short v2, short v3, short v4)
{
    AcDbFaceRecord* face = new AcDbFaceRecord(v1, v2, v3, v4);
    Acad::ErrorStatus es = mesh->appendFaceRecord(face);
    if (es == Acad::eOk)
        face->close();
    else
        delete face;
    return es;
}
