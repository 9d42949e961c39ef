// Symbol tables and their records; block table records own entities.
#include <iterator>
#include <string>
#include <unordered_map>

#include "arx_internal.h"
#include "acutads.h"
#include "tvr_arx.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbSymbolTableRecord, AcDbObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbSymbolTable, AcDbObject)
ACRX_DXF_DEFINE_MEMBERS(AcDbBlockTable, AcDbSymbolTable, 0, 0, 0, BLOCK_TABLE, AutoCAD)
ACRX_DXF_DEFINE_MEMBERS(AcDbBlockTableRecord, AcDbSymbolTableRecord, 0, 0, 0, BLOCK_RECORD, AutoCAD)
ACRX_DXF_DEFINE_MEMBERS(AcDbLayerTable, AcDbSymbolTable, 0, 0, 0, LAYER_TABLE, AutoCAD)
ACRX_DXF_DEFINE_MEMBERS(AcDbLayerTableRecord, AcDbSymbolTableRecord, 0, 0, 0, LAYER, AutoCAD)
ACRX_DXF_DEFINE_MEMBERS(AcDbLinetypeTable, AcDbSymbolTable, 0, 0, 0, LTYPE_TABLE, AutoCAD)
ACRX_DXF_DEFINE_MEMBERS(AcDbLinetypeTableRecord, AcDbSymbolTableRecord, 0, 0, 0, LTYPE, AutoCAD)

using tvrarx::internal::SameName;
using tvrarx::internal::Upper;

// Names match when their upper-case forms do (SameName), so a table finds
// its records by that form: drawings hold thousands of blocks and layers.
// Every record of the table is in the index under its current name, erased
// or not; look-ups pass over the erased as a scan of the records would.
struct AcDbSymbolTable::Index {
  std::unordered_multimap<std::wstring, int> slots;  // upper-case name -> place in m_records

  void Insert(const std::wstring& name, int slot) { slots.emplace(Upper(name), slot); }
  void Remove(const std::wstring& name, int slot) {
    auto range = slots.equal_range(Upper(name));
    for (auto it = range.first; it != range.second; ++it)
      if (it->second == slot) {
        slots.erase(it);
        return;
      }
  }
};

// ------------------------------------------------------------- records

struct AcDbSymbolTableRecord::Name {
  std::wstring text;
  // The table whose index holds this record, and its place there.
  AcDbSymbolTable* table = nullptr;
  int slot = -1;

  // Every change of the name goes through here, to keep the index right.
  void Set(const std::wstring& name) {
    if (table) {
      table->m_index->Remove(text, slot);
      table->m_index->Insert(name, slot);
    }
    text = name;
  }
};

AcDbSymbolTableRecord::AcDbSymbolTableRecord() : m_name(new Name) {}
AcDbSymbolTableRecord::~AcDbSymbolTableRecord() {
  // Only a record deleted before its table is still in an index.
  if (m_name->table) m_name->table->m_index->Remove(m_name->text, m_name->slot);
  delete m_name;
}

Acad::ErrorStatus AcDbSymbolTableRecord::getName(ACHAR*& name) const {
  name = tvrarx::internal::NewHostString(m_name->text);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::getName(const ACHAR*& name) const {
  name = m_name->text.c_str();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::setName(const ACHAR* name) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!name || !*name) return Acad::eInvalidSymbolTableName;
  // Characters the host refuses in symbol names ('*' only leads the
  // anonymous and layout blocks).
  std::wstring text = name;
  for (size_t i = 0; i < text.size(); ++i) {
    wchar_t c = text[i];
    if (c < 32 || std::wstring(L"<>/\\\":;?,|=`").find(c) != std::wstring::npos || (c == L'*' && i != 0))
      return Acad::eInvalidSymbolTableName;
  }
  // A record in a table keeps its name unique there.
  if (AcDbObject* owner = ownerId().isValid() ? ownerId().stub()->object : nullptr) {
    if (AcDbSymbolTable* table = AcDbSymbolTable::cast(owner)) {
      if (table->find(text, false, objectId()) >= 0) return Acad::eDuplicateRecordName;
    }
  }
  m_name->Set(text);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::copyFrom(const AcRxObject* other) {
  Acad::ErrorStatus es = AcDbObject::copyFrom(other);
  if (es == Acad::eOk) m_name->Set(static_cast<const AcDbSymbolTableRecord*>(other)->m_name->text);
  return es;
}

// -------------------------------------------------------------- tables

AcDbSymbolTable::AcDbSymbolTable() : m_index(new Index) {}
AcDbSymbolTable::~AcDbSymbolTable() {
  // Records that outlive the table (a database deletes its objects in the
  // order they were made) forget it.
  for (int i = 0; i < m_records.length(); ++i)
    if (AcDbObject* record = m_records[i].stub()->object)
      static_cast<AcDbSymbolTableRecord*>(record)->m_name->table = nullptr;
  delete m_index;
}

void AcDbSymbolTable::append(AcDbObjectId id, AcDbSymbolTableRecord* record) {
  const int slot = m_records.append(id);
  record->m_name->table = this;
  record->m_name->slot = slot;
  m_index->Insert(record->m_name->text, slot);
}

void AcDbSymbolTable::truncate(int count) {
  if (count < 0 || count >= m_records.length()) return;
  for (auto it = m_index->slots.begin(); it != m_index->slots.end();)
    it = it->second >= count ? m_index->slots.erase(it) : std::next(it);
  for (int i = count; i < m_records.length(); ++i)
    if (AcDbObject* record = m_records[i].stub()->object)
      static_cast<AcDbSymbolTableRecord*>(record)->m_name->table = nullptr;
  m_records.setLogicalLength(count);
}

int AcDbSymbolTable::find(const std::wstring& name, bool withErased, AcDbObjectId other) const {
  // The first record in table order, as a scan would find it.
  int first = -1;
  auto range = m_index->slots.equal_range(Upper(name));
  for (auto it = range.first; it != range.second; ++it) {
    const int slot = it->second;
    AcDbStub* stub = m_records[slot].stub();
    if (!stub->object || (stub->erased && !withErased) || m_records[slot] == other) continue;
    if (first < 0 || slot < first) first = slot;
  }
  return first;
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const ACHAR* name, AcDbObjectId& id, bool getErasedRecord) const {
  if (!isReadEnabled()) return Acad::eNotOpenForRead;
  if (!name) return Acad::eInvalidInput;
  const int slot = find(name, getErasedRecord, AcDbObjectId::kNull);
  if (slot < 0) return Acad::eKeyNotFound;
  id = m_records[slot];
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const ACHAR* name, AcDbSymbolTableRecord*& record, AcDb::OpenMode mode,
                                         bool openErasedRecord) const {
  record = nullptr;
  AcDbObjectId id;
  Acad::ErrorStatus es = getAt(name, id, openErasedRecord);
  if (es != Acad::eOk) return es;
  AcDbObject* obj = nullptr;
  es = acdbOpenObject(obj, id, mode, openErasedRecord, AcDbSymbolTableRecord::desc());
  if (es == Acad::eOk) record = static_cast<AcDbSymbolTableRecord*>(obj);
  return es;
}

bool AcDbSymbolTable::has(const ACHAR* name) const {
  AcDbObjectId id;
  return getAt(name, id, false) == Acad::eOk;
}

bool AcDbSymbolTable::has(AcDbObjectId id) const { return m_records.contains(id) && !id.isErased(); }

Acad::ErrorStatus AcDbSymbolTable::add(AcDbSymbolTableRecord* record) {
  AcDbObjectId id;
  return add(id, record);
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbObjectId& recordId, AcDbSymbolTableRecord* record) {
  if (!record) return Acad::eNullObjectPointer;
  if (!isDatabaseResident()) return Acad::eNotInDatabase;
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (record->isDatabaseResident()) return Acad::eAlreadyInDb;
  if (!record->isKindOf(recordClass())) return Acad::eWrongObjectType;
  const ACHAR* name = nullptr;
  record->getName(name);
  if (!name || !*name) return Acad::eInvalidSymbolTableName;
  AcDbObjectId existing;
  if (getAt(name, existing, false) == Acad::eOk) return Acad::eDuplicateRecordName;
  if (AcDbLayerTableRecord* layer = AcDbLayerTableRecord::cast(record))
    if (layer->linetypeObjectId().isNull()) layer->setLinetypeObjectId(database()->continuousLinetype());
  recordId = TvrDbAccess::adopt(database(), record, objectId(), true);
  append(recordId, record);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::newIterator(AcDbSymbolTableIterator*& iterator, bool atBeginning,
                                               bool skipDeleted) const {
  if (!isReadEnabled()) return Acad::eNotOpenForRead;
  iterator = new AcDbSymbolTableIterator();
  iterator->m_ids = m_records;
  iterator->start(atBeginning, skipDeleted);
  return Acad::eOk;
}

void AcDbSymbolTableIterator::start(bool atBeginning, bool skipDeleted) {
  m_pos = atBeginning ? 0 : m_ids.length() - 1;
  skip(atBeginning, skipDeleted);
}
bool AcDbSymbolTableIterator::done() const { return m_pos < 0 || m_pos >= m_ids.length(); }
void AcDbSymbolTableIterator::step(bool forward, bool skipDeleted) {
  m_pos += forward ? 1 : -1;
  skip(forward, skipDeleted);
}
void AcDbSymbolTableIterator::skip(bool forward, bool skipDeleted) {
  while (skipDeleted && !done() && m_ids[m_pos].isErased()) m_pos += forward ? 1 : -1;
}
Acad::ErrorStatus AcDbSymbolTableIterator::getRecordId(AcDbObjectId& id) const {
  if (done()) return Acad::eInvalidIndex;
  id = m_ids[m_pos];
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSymbolTableIterator::getRecord(AcDbSymbolTableRecord*& record, AcDb::OpenMode mode,
                                                     bool openErasedRecord) const {
  record = nullptr;
  if (done()) return Acad::eInvalidIndex;
  AcDbObject* obj = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(obj, m_ids[m_pos], mode, openErasedRecord, AcDbSymbolTableRecord::desc());
  if (es == Acad::eOk) record = static_cast<AcDbSymbolTableRecord*>(obj);
  return es;
}

// -------------------------------------------------------------- blocks

namespace {
struct EntityAppendFailure {
  int remaining = 0;
  Acad::ErrorStatus status = Acad::eOk;
};
EntityAppendFailure& PendingEntityFailure() {
  static EntityAppendFailure failure;
  return failure;
}
}  // namespace

void tvrarx::FailEntityAppend(int n, Acad::ErrorStatus status) {
  PendingEntityFailure() = EntityAppendFailure{n, status};
}

void tvrarx::ClearEntityAppendFailure() { PendingEntityFailure() = EntityAppendFailure(); }

AcDbBlockTableRecord::AcDbBlockTableRecord() {}
AcDbBlockTableRecord::~AcDbBlockTableRecord() {}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbEntity* entity) {
  AcDbObjectId id;
  return appendAcDbEntity(id, entity);
}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity) {
  if (!entity) return Acad::eNullEntityPointer;
  if (!isDatabaseResident()) return Acad::eNotInDatabase;
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (entity->isDatabaseResident()) return Acad::eAlreadyInDb;
  EntityAppendFailure& failure = PendingEntityFailure();
  if (failure.remaining > 0 && --failure.remaining == 0) return failure.status;
  AcDbDatabase* db = database();
  // What an entity has not been given comes from the database.
  if (entity->layerId().isNull()) entity->setLayer(db->clayer());
  if (entity->linetypeId().isNull()) entity->setLinetype(db->byLayerLinetype());
  id = TvrDbAccess::adopt(db, entity, objectId(), true);
  m_entities.append(id);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::newIterator(AcDbBlockTableRecordIterator*& iterator, bool atBeginning,
                                                    bool skipDeleted) const {
  if (!isReadEnabled()) return Acad::eNotOpenForRead;
  iterator = new AcDbBlockTableRecordIterator();
  iterator->m_ids = m_entities;
  iterator->start(atBeginning, skipDeleted);
  return Acad::eOk;
}

bool AcDbBlockTableRecord::isLayout() const {
  const ACHAR* name = nullptr;
  getName(name);
  return SameName(name, ACDB_MODEL_SPACE) || SameName(name, ACDB_PAPER_SPACE);
}

Acad::ErrorStatus AcDbBlockTableRecord::setOrigin(const AcGePoint3d& origin) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_origin = origin;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::copyFrom(const AcRxObject* other) {
  Acad::ErrorStatus es = AcDbSymbolTableRecord::copyFrom(other);
  if (es == Acad::eOk) m_origin = static_cast<const AcDbBlockTableRecord*>(other)->m_origin;
  return es;
}

void AcDbBlockTableRecordIterator::start(bool atBeginning, bool skipDeleted) {
  m_pos = atBeginning ? 0 : m_ids.length() - 1;
  skip(atBeginning, skipDeleted);
}
bool AcDbBlockTableRecordIterator::done() const { return m_pos < 0 || m_pos >= m_ids.length(); }
void AcDbBlockTableRecordIterator::step(bool forward, bool skipDeleted) {
  m_pos += forward ? 1 : -1;
  skip(forward, skipDeleted);
}
void AcDbBlockTableRecordIterator::skip(bool forward, bool skipDeleted) {
  while (skipDeleted && !done() && m_ids[m_pos].isErased()) m_pos += forward ? 1 : -1;
}
Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntityId(AcDbObjectId& id) const {
  if (done()) return Acad::eInvalidIndex;
  id = m_ids[m_pos];
  return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntity(AcDbEntity*& entity, AcDb::OpenMode mode,
                                                          bool openErased) const {
  entity = nullptr;
  if (done()) return Acad::eInvalidIndex;
  return acdbOpenAcDbEntity(entity, m_ids[m_pos], mode, openErased);
}

AcDbBlockTable::AcDbBlockTable() {}
const AcRxClass* AcDbBlockTable::recordClass() const { return AcDbBlockTableRecord::desc(); }
Acad::ErrorStatus AcDbBlockTable::getAt(const ACHAR* name, AcDbBlockTableRecord*& record, AcDb::OpenMode mode,
                                        bool openErasedRecord) const {
  AcDbSymbolTableRecord* r = nullptr;
  Acad::ErrorStatus es = AcDbSymbolTable::getAt(name, r, mode, openErasedRecord);
  record = static_cast<AcDbBlockTableRecord*>(r);
  return es;
}

// -------------------------------------------------------------- layers

AcDbLayerTableRecord::AcDbLayerTableRecord() { m_color.setColorIndex(7); }
AcDbLayerTableRecord::~AcDbLayerTableRecord() {}

Acad::ErrorStatus AcDbLayerTableRecord::setIsFrozen(bool frozen) {
  m_frozen = frozen;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayerTableRecord::copyFrom(const AcRxObject* other) {
  Acad::ErrorStatus es = AcDbSymbolTableRecord::copyFrom(other);
  if (es != Acad::eOk) return es;
  const AcDbLayerTableRecord* src = static_cast<const AcDbLayerTableRecord*>(other);
  m_color = src->m_color;
  m_linetypeId = src->m_linetypeId;
  m_frozen = src->m_frozen;
  m_locked = src->m_locked;
  m_off = src->m_off;
  m_lineWeight = src->m_lineWeight;
  return Acad::eOk;
}

AcDbLayerTable::AcDbLayerTable() {}
const AcRxClass* AcDbLayerTable::recordClass() const { return AcDbLayerTableRecord::desc(); }
Acad::ErrorStatus AcDbLayerTable::getAt(const ACHAR* name, AcDbLayerTableRecord*& record, AcDb::OpenMode mode,
                                        bool openErasedRecord) const {
  AcDbSymbolTableRecord* r = nullptr;
  Acad::ErrorStatus es = AcDbSymbolTable::getAt(name, r, mode, openErasedRecord);
  record = static_cast<AcDbLayerTableRecord*>(r);
  return es;
}

// ----------------------------------------------------------- linetypes

AcDbLinetypeTableRecord::AcDbLinetypeTableRecord() {}
AcDbLinetypeTableRecord::~AcDbLinetypeTableRecord() {}
Acad::ErrorStatus AcDbLinetypeTableRecord::copyFrom(const AcRxObject* other) {
  return AcDbSymbolTableRecord::copyFrom(other);
}

AcDbLinetypeTable::AcDbLinetypeTable() {}
const AcRxClass* AcDbLinetypeTable::recordClass() const { return AcDbLinetypeTableRecord::desc(); }
Acad::ErrorStatus AcDbLinetypeTable::getAt(const ACHAR* name, AcDbLinetypeTableRecord*& record,
                                           AcDb::OpenMode mode, bool openErasedRecord) const {
  AcDbSymbolTableRecord* r = nullptr;
  Acad::ErrorStatus es = AcDbSymbolTable::getAt(name, r, mode, openErasedRecord);
  record = static_cast<AcDbLinetypeTableRecord*>(r);
  return es;
}
