// AcDbEntity: properties every entity has, and the highlight record.
#include <cfloat>
#include <vector>

#include "arx_internal.h"
#include "acutads.h"
#include "tvr_arx.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbEntity, AcDbObject)

namespace {

std::vector<tvrarx::HighlightEntry>& Highlights() {
  static auto* highlights = new std::vector<tvrarx::HighlightEntry>;
  return *highlights;
}

// The layer or linetype record of that name in the database.
template <class Table>
AcDbObjectId FindRecord(AcDbDatabase* db, const ACHAR* name) {
  AcDbObjectId id;
  Table* table = nullptr;
  if (!db || db->getSymbolTable(table, AcDb::kForRead) != Acad::eOk) return id;
  table->getAt(name, id, false);
  table->close();
  return id;
}

AcDbDatabase* DatabaseOf(const AcDbEntity* ent) {
  return ent->database() ? ent->database() : acdbHostApplicationServices()->workingDatabase();
}

// Name of a symbol table record as a host string, NULL if it has none.
ACHAR* RecordName(AcDbObjectId id) {
  if (!id.isValid()) return nullptr;
  AcDbSymbolTableRecord* record = AcDbSymbolTableRecord::cast(id.stub()->object);
  const ACHAR* name = nullptr;
  if (!record || record->getName(name) != Acad::eOk) return nullptr;
  return tvrarx::internal::NewHostString(name);
}

}  // namespace

AcDbEntity::AcDbEntity() {}
AcDbEntity::~AcDbEntity() {}

Acad::ErrorStatus AcDbEntity::setColor(const AcCmColor& color, Adesk::Boolean) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_color = color;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setColorIndex(Adesk::UInt16 index, Adesk::Boolean) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  AcCmColor color;
  Acad::ErrorStatus es = color.setColorIndex(index);
  if (es == Acad::eOk) m_color = color;
  return es;
}

ACHAR* AcDbEntity::layer() const { return RecordName(m_layerId); }

Acad::ErrorStatus AcDbEntity::setLayer(const ACHAR* layerName, Adesk::Boolean doSubents, bool allowHiddenLayer) {
  if (!layerName || !*layerName) return Acad::eInvalidInput;
  AcDbObjectId id = FindRecord<AcDbLayerTable>(DatabaseOf(this), layerName);
  if (id.isNull()) return Acad::eKeyNotFound;
  return setLayer(id, doSubents, allowHiddenLayer);
}

Acad::ErrorStatus AcDbEntity::setLayer(AcDbObjectId layerId, Adesk::Boolean, bool) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (layerId.isNull()) return Acad::eNullObjectId;
  if (!layerId.isValid() || !layerId.stub()->object->isKindOf(AcDbLayerTableRecord::desc()))
    return Acad::eInvalidLayer;
  if (layerId.isErased()) return Acad::eWasErased;
  m_layerId = layerId;
  return Acad::eOk;
}

ACHAR* AcDbEntity::linetype() const { return RecordName(m_linetypeId); }

Acad::ErrorStatus AcDbEntity::setLinetype(const ACHAR* linetypeName, Adesk::Boolean doSubents) {
  if (!linetypeName || !*linetypeName) return Acad::eInvalidInput;
  AcDbObjectId id = FindRecord<AcDbLinetypeTable>(DatabaseOf(this), linetypeName);
  if (id.isNull()) return Acad::eKeyNotFound;
  return setLinetype(id, doSubents);
}

Acad::ErrorStatus AcDbEntity::setLinetype(AcDbObjectId linetypeId, Adesk::Boolean) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!linetypeId.isValid() || !linetypeId.stub()->object->isKindOf(AcDbLinetypeTableRecord::desc()))
    return Acad::eInvalidInput;
  m_linetypeId = linetypeId;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLinetypeScale(double scale, Adesk::Boolean) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (scale <= 0.0) return Acad::eInvalidInput;
  m_linetypeScale = scale;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setVisibility(AcDb::Visibility v, Adesk::Boolean) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_visibility = v;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLineWeight(AcDb::LineWeight w, Adesk::Boolean) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_lineWeight = w;
  return Acad::eOk;
}

void AcDbEntity::setDatabaseDefaults() { setDatabaseDefaults(acdbHostApplicationServices()->workingDatabase()); }

void AcDbEntity::setDatabaseDefaults(AcDbDatabase* db) {
  if (!db) return;
  m_layerId = db->clayer();
  m_linetypeId = db->byLayerLinetype();
  m_color = AcCmColor();
}

Acad::ErrorStatus AcDbEntity::highlight(const AcDbFullSubentPath& subId, const Adesk::Boolean highlightAll) const {
  if (!isDatabaseResident()) return Acad::eNotInDatabase;
  if (!isReadEnabled()) return Acad::eNotOpenForRead;
  for (auto& h : Highlights())
    if (h.id == objectId() && h.path == subId) {
      h.highlightAll = highlightAll;
      return Acad::eOk;
    }
  Highlights().push_back({objectId(), subId, highlightAll});
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::unhighlight(const AcDbFullSubentPath& subId, const Adesk::Boolean) const {
  if (!isDatabaseResident()) return Acad::eNotInDatabase;
  if (!isReadEnabled()) return Acad::eNotOpenForRead;
  auto& all = Highlights();
  for (auto it = all.begin(); it != all.end(); ++it)
    if (it->id == objectId() && it->path == subId) {
      all.erase(it);
      break;
    }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::transformBy(const AcGeMatrix3d&) { return Acad::eNotApplicable; }

Acad::ErrorStatus AcDbEntity::getGeomExtents(AcDbExtents&) const { return Acad::eInvalidExtents; }

Acad::ErrorStatus AcDbEntity::getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& ent) const {
  ent = nullptr;
  AcDbEntity* copy = AcDbEntity::cast(clone());
  if (!copy) return Acad::eNotApplicable;
  Acad::ErrorStatus es = copy->transformBy(xform);
  if (es != Acad::eOk) {
    delete copy;
    return es;
  }
  ent = copy;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::copyFrom(const AcRxObject* other) {
  Acad::ErrorStatus es = AcDbObject::copyFrom(other);
  if (es != Acad::eOk) return es;
  const AcDbEntity* src = static_cast<const AcDbEntity*>(other);
  m_color = src->m_color;
  m_layerId = src->m_layerId;
  m_linetypeId = src->m_linetypeId;
  m_linetypeScale = src->m_linetypeScale;
  m_visibility = src->m_visibility;
  m_lineWeight = src->m_lineWeight;
  return Acad::eOk;
}

namespace tvrarx {

namespace internal {
void ForgetHighlights(AcDbStub* stub) {
  auto& all = Highlights();
  for (auto it = all.begin(); it != all.end();) it = it->id.stub() == stub ? all.erase(it) : it + 1;
}
}  // namespace internal

const std::vector<HighlightEntry>& Highlighted() { return Highlights(); }

bool IsHighlighted(const AcDbObjectId& id) {
  for (auto& h : Highlights())
    if (h.id == id) return true;
  return false;
}

void ClearHighlights() { Highlights().clear(); }

}  // namespace tvrarx

// ------------------------------------------------------------- extents

AcDbExtents::AcDbExtents() : m_min(DBL_MAX, DBL_MAX, DBL_MAX), m_max(-DBL_MAX, -DBL_MAX, -DBL_MAX) {}

Acad::ErrorStatus AcDbExtents::set(const AcGePoint3d& minPoint, const AcGePoint3d& maxPoint) {
  if (minPoint.x > maxPoint.x || minPoint.y > maxPoint.y || minPoint.z > maxPoint.z) return Acad::eInvalidExtents;
  m_min = minPoint;
  m_max = maxPoint;
  return Acad::eOk;
}

void AcDbExtents::addPoint(const AcGePoint3d& p) {
  for (unsigned i = 0; i < 3; ++i) {
    if (p[i] < m_min[i]) m_min[i] = p[i];
    if (p[i] > m_max[i]) m_max[i] = p[i];
  }
}

void AcDbExtents::addExt(const AcDbExtents& other) {
  if (other.m_min.x > other.m_max.x) return;  // empty
  addPoint(other.m_min);
  addPoint(other.m_max);
}

void AcDbExtents::expandBy(const AcGeVector3d& v) {
  addPoint(m_min + v);
  addPoint(m_max + v);
}

void AcDbExtents::transformBy(const AcGeMatrix3d& m) {
  if (m_min.x > m_max.x) return;
  AcDbExtents result;
  for (int i = 0; i < 8; ++i) {
    AcGePoint3d corner((i & 1) ? m_max.x : m_min.x, (i & 2) ? m_max.y : m_min.y, (i & 4) ? m_max.z : m_min.z);
    result.addPoint(corner.transformBy(m));
  }
  *this = result;
}
