// TVRAcadUtils: colour conversions, the entity colour setter, the entity
// property getters and the one colour an exported mesh carries.
#include "TVRAcadUtils.h"

#include "acutads.h"

namespace {

const COLORREF kWhite = 0xFFFFFF;

COLORREF PackRgb(int red, int green, int blue)
{
    return (COLORREF)((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

// Copies a host-allocated name and frees the host's copy.
CString TakeHostString(ACHAR* text)
{
    CString result;
    if (text != NULL)
    {
        result = text;
        acutDelString(text);
    }
    return result;
}

}  // namespace

AcCmColor TVRAcadUtils::RgbToColor(COLORREF rgb)
{
    AcCmColor color;
    color.setRGB((Adesk::UInt8)(rgb & 0xFF), (Adesk::UInt8)((rgb >> 8) & 0xFF),
                 (Adesk::UInt8)((rgb >> 16) & 0xFF));
    return color;
}

Acad::ErrorStatus TVRAcadUtils::SetColor(AcDbEntity* entity, const COLORREF& rgb)
{
    // Black would vanish on the host's default background: index 7 instead.
    if (rgb == 0)
        return entity->setColorIndex(7, Adesk::kTrue);
    return entity->setColor(RgbToColor(rgb), Adesk::kTrue);
}

// ------------------------------------------------------------ getters

void TVRAcadUtils::GetLayer(const AcDbObjectId& id, CString& layer)
{
    AcDbEntity* entity = NULL;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
        return;
    layer = TakeHostString(entity->layer());
    entity->close();
}

CString TVRAcadUtils::GetLayer(const AcDbObjectId& id)
{
    CString layer;
    GetLayer(id, layer);
    return layer;
}

void TVRAcadUtils::GetLinetype(const AcDbObjectId& id, CString& linetype)
{
    AcDbEntity* entity = NULL;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
        return;
    linetype = TakeHostString(entity->linetype());
    entity->close();
}

CString TVRAcadUtils::GetLinetype(const AcDbObjectId& id)
{
    CString linetype;
    GetLinetype(id, linetype);
    return linetype;
}

void TVRAcadUtils::GetColor(const AcDbObjectId& id, AcCmColor& color)
{
    AcDbEntity* entity = NULL;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
        return;
    color = entity->color();
    entity->close();
}

AcCmColor TVRAcadUtils::GetColor(const AcDbObjectId& id)
{
    AcCmColor color;
    GetColor(id, color);
    return color;
}

void TVRAcadUtils::GetLayerAndColor(const AcDbObjectId& id, CString& layer, AcCmColor& color)
{
    AcDbEntity* entity = NULL;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
        return;
    layer = TakeHostString(entity->layer());
    color = entity->color();
    entity->close();
}

CString TVRAcadUtils::GetClassName(const AcDbObjectId& id)
{
    // Empty for an id that cannot be opened, as the other value forms.
    CString name;
    AcDbEntity* entity = NULL;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
        return name;
    name = entity->isA()->name();
    entity->close();
    return name;
}

Acad::ErrorStatus TVRAcadUtils::GetOwnerBlockName(const AcDbObjectId& id, CString& name)
{
    AcDbEntity* entity = NULL;
    Acad::ErrorStatus es = acdbOpenAcDbEntity(entity, id, AcDb::kForRead);
    if (es != Acad::eOk)
        return es;
    AcDbObjectId blockId = entity->blockId();
    es = entity->close();
    if (es != Acad::eOk)
        return es;

    AcDbObject* object = NULL;
    es = acdbOpenObject(object, blockId, AcDb::kForRead, false, AcDbBlockTableRecord::desc());
    if (es != Acad::eOk)
        return es;
    AcDbBlockTableRecord* block = AcDbBlockTableRecord::cast(object);
    ACHAR* text = NULL;
    es = block->getName(text);
    if (es == Acad::eOk)
        name = TakeHostString(text);
    block->close();
    return es;
}

CString TVRAcadUtils::GetOwnerBlockName(const AcDbObjectId& id)
{
    CString name;
    GetOwnerBlockName(id, name);
    return name;
}

// ------------------------------------------------------ layer colours

Acad::ErrorStatus TVRAcadUtils::GetLayerColorIndex(const CString& layer, int& index)
{
    AcDbLayerTable* table = NULL;
    Acad::ErrorStatus es =
        acdbHostApplicationServices()->workingDatabase()->getSymbolTable(table, AcDb::kForRead);
    if (es != Acad::eOk)
        return es;
    AcDbLayerTableRecord* record = NULL;
    es = table->getAt(layer, record, AcDb::kForRead, false);
    if (es == Acad::eOk)
    {
        index = (int)(Adesk::UInt16)record->color().colorIndex();
        record->close();
    }
    table->close();
    return es;
}

int TVRAcadUtils::GetLayerColorIndex(const CString& layer)
{
    // A layer that is not there: index 7, the host's default layer colour.
    int index = 7;
    GetLayerColorIndex(layer, index);
    return index;
}

Acad::ErrorStatus TVRAcadUtils::GetLayerRgb(const CString& layer, COLORREF& rgb)
{
    int index = 0;
    Acad::ErrorStatus es = GetLayerColorIndex(layer, index);
    if (es == Acad::eOk)
        rgb = AciToRgb(index);
    return es;
}

COLORREF TVRAcadUtils::GetLayerRgb(const CString& layer)
{
    return AciToRgb(GetLayerColorIndex(layer));
}

// ------------------------------------------------------ entity colour

Acad::ErrorStatus TVRAcadUtils::GetEntityRgb(const AcDbObjectId& id, COLORREF& rgb)
{
    rgb = kWhite;
    AcDbEntity* entity = NULL;
    Acad::ErrorStatus es = acdbOpenAcDbEntity(entity, id, AcDb::kForRead);
    if (es != Acad::eOk)
        return es;
    AcCmColor color = entity->color();
    es = entity->close();
    if (es != Acad::eOk)
        return es;

    if (color.isByLayer())
    {
        // A layer that cannot be found keeps index 7: white, never an
        // undefined row.
        int index = 7;
        GetLayerColorIndex(GetLayer(id), index);
        rgb = AciToRgb(index);
    }
    else if (color.isByBlock())
    {
        AcDbObjectId blockId;
        if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) == Acad::eOk)
        {
            blockId = entity->blockId();
            entity->close();
        }
        // The owner is a block table record, no entity: white stays.
        GetEntityRgb(blockId, rgb);
    }
    else if (color.isByColor())
    {
        rgb = PackRgb(color.red(), color.green(), color.blue());
    }
    else if (color.isByACI())
    {
        rgb = AciToRgb(color.colorIndex());
    }
    return Acad::eOk;
}

COLORREF TVRAcadUtils::GetEntityRgb(const AcDbObjectId& id)
{
    COLORREF rgb = kWhite;
    GetEntityRgb(id, rgb);
    return rgb;
}
