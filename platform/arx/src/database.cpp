// The drawing database: object residency, the open/close protocol, the
// working database, ADS entity names.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "arx_internal.h"
#include "acutads.h"
#include "tvr_arx.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbObject, AcRxObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbDatabase, AcRxObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbHostApplicationServices, AcRxObject)

namespace {

const int kMaxReaders = 256;

// Stubs are made in blocks and never freed: a drawing of a million objects
// costs a million stubs, not a million allocations and a hash set to tell
// stubs from other pointers. A pointer is a stub when it lies on a stub
// boundary in a block, below the stubs not yet handed out.
class StubPool {
 public:
  AcDbStub* Make() {
    if (m_used == kBlock) {
      m_current = new AcDbStub[kBlock];
      m_blocks[m_current + kBlock] = m_current;
      m_used = 0;
    }
    return &m_current[m_used++];
  }

  bool Known(const AcDbStub* stub) const {
    // The block whose end is the first one above the stub.
    auto it = m_blocks.upper_bound(stub);
    if (it == m_blocks.end()) return false;
    const AcDbStub* first = it->second;
    if (std::less<const AcDbStub*>()(stub, first)) return false;
    const uintptr_t offset = reinterpret_cast<uintptr_t>(stub) - reinterpret_cast<uintptr_t>(first);
    if (offset % sizeof(AcDbStub) != 0) return false;
    return first != m_current || offset / sizeof(AcDbStub) < m_used;
  }

 private:
  static const size_t kBlock = 4096;
  // Each block by its end (one past its last stub).
  std::map<const AcDbStub*, AcDbStub*, std::less<const AcDbStub*>> m_blocks;
  AcDbStub* m_current = nullptr;
  size_t m_used = kBlock;
};

StubPool& Stubs() {
  static auto* pool = new StubPool;  // kept for the life of the process (see AcDbStub)
  return *pool;
}

}  // namespace

namespace tvrarx {
namespace internal {
bool IsKnownStub(const AcDbStub* stub) { return stub && Stubs().Known(stub); }

AcDbObject* PeekObject(AcDbObjectId id) {
  AcDbStub* stub = id.stub();
  return IsKnownStub(stub) && !stub->erased ? stub->object : nullptr;
}
}  // namespace internal
}  // namespace tvrarx

struct AcDbDatabase::Objects {
  std::vector<AcDbStub*> stubs;
};

AcDbObjectId TvrDbAccess::adopt(AcDbDatabase* db, AcDbObject* obj, AcDbObjectId owner, bool openForWrite) {
  AcDbStub* stub = Stubs().Make();
  stub->object = obj;
  stub->database = db;
  db->m_objects->stubs.push_back(stub);
  obj->m_stub = stub;
  obj->m_ownerId = owner;
  obj->m_readers = 0;
  obj->m_writer = openForWrite;
  return AcDbObjectId(stub);
}

// ---------------------------------------------------------------- ids

const AcDbObjectId AcDbObjectId::kNull;

bool AcDbObjectId::isValid() const {
  return tvrarx::internal::IsKnownStub(m_stub) && m_stub->object != nullptr;
}

bool AcDbObjectId::isErased() const { return isValid() && m_stub->erased; }

AcDbDatabase* AcDbObjectId::database() const { return isValid() ? m_stub->database : nullptr; }

AcRxClass* AcDbObjectId::objectClass() const { return isValid() ? m_stub->object->isA() : nullptr; }

// ------------------------------------------------------------- objects

AcDbObject::AcDbObject() {}

AcDbObject::AcDbObject(const AcDbObject& other) : AcRxObject(other) {}

AcDbObject& AcDbObject::operator=(const AcDbObject&) { return *this; }

AcDbObject::~AcDbObject() {}

AcDbObjectId AcDbObject::objectId() const { return AcDbObjectId(m_stub); }

AcDbDatabase* AcDbObject::database() const { return m_stub ? m_stub->database : nullptr; }

Acad::ErrorStatus AcDbObject::setOwnerId(AcDbObjectId ownerId) {
  if (m_stub && !m_writer) return Acad::eNotOpenForWrite;
  m_ownerId = ownerId;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::close() {
  if (!m_stub) return Acad::eNotInDatabase;
  if (m_writer) {
    m_writer = false;
    return Acad::eOk;
  }
  if (m_readers > 0) {
    --m_readers;
    return Acad::eOk;
  }
  return Acad::eNotOpenForRead;
}

Acad::ErrorStatus AcDbObject::erase(Adesk::Boolean erasing) {
  if (!m_stub) return Acad::eNotInDatabase;
  if (!m_writer) return Acad::eNotOpenForWrite;
  if (erasing && m_stub->erased) return Acad::eWasErased;
  m_stub->erased = erasing;
  if (erasing) tvrarx::internal::ForgetHighlights(m_stub);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::upgradeOpen() {
  if (m_writer) return Acad::eWasOpenForWrite;
  if (m_readers != 1) return m_readers == 0 ? Acad::eNotOpenForRead : Acad::eHadMultipleReaders;
  m_readers = 0;
  m_writer = true;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::downgradeOpen() {
  if (!m_writer) return Acad::eNotOpenForWrite;
  m_writer = false;
  m_readers = 1;
  return Acad::eOk;
}

bool AcDbObject::isErased() const { return m_stub && m_stub->erased; }

// A new object (not in a database) is open for write to its maker.
bool AcDbObject::isReadEnabled() const { return !m_stub || m_writer || m_readers > 0; }

bool AcDbObject::isWriteEnabled() const { return !m_stub || m_writer; }

Acad::ErrorStatus AcDbObject::copyFrom(const AcRxObject* other) {
  if (!other || !other->isKindOf(isA())) return Acad::eWrongObjectType;
  return Acad::eOk;
}

// ---------------------------------------------------------- open/close

Acad::ErrorStatus acdbOpenObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased,
                                 const AcRxClass* desc) {
  obj = nullptr;
  if (id.isNull()) return Acad::eNullObjectId;
  AcDbStub* stub = id.stub();
  if (!tvrarx::internal::IsKnownStub(stub)) return Acad::eInvalidInput;
  if (!stub->object) return Acad::ePermanentlyErased;
  if (stub->erased && !openErased) return Acad::eWasErased;
  AcDbObject* target = stub->object;
  if (desc && !target->isKindOf(desc)) return Acad::eNotThatKindOfClass;
  int& readers = TvrDbAccess::readers(target);
  bool& writer = TvrDbAccess::writer(target);
  if (writer) return Acad::eWasOpenForWrite;
  if (mode == AcDb::kForWrite) {
    if (readers > 0) return Acad::eWasOpenForRead;
    writer = true;
  } else {
    if (readers >= kMaxReaders) return Acad::eAtMaxReaders;
    ++readers;
  }
  obj = target;
  return Acad::eOk;
}

Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
  return acdbOpenObject(obj, id, mode, openErased, nullptr);
}

Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& ent, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
  ent = nullptr;
  // Tell "no entity" apart before opening, as the host does.
  if (!id.isNull() && tvrarx::internal::IsKnownStub(id.stub()) && id.stub()->object &&
      !id.stub()->object->isKindOf(AcDbEntity::desc()) && (openErased || !id.stub()->erased))
    return Acad::eNotAnEntity;
  AcDbObject* obj = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(obj, id, mode, openErased, nullptr);
  if (es == Acad::eOk) ent = static_cast<AcDbEntity*>(obj);
  return es;
}

// ------------------------------------------------------------ database

AcDbDatabase::AcDbDatabase(bool buildDefaultDrawing, bool) : m_objects(new Objects) {
  if (!buildDefaultDrawing) return;
  AcDbBlockTable* blocks = new AcDbBlockTable;
  AcDbLayerTable* layers = new AcDbLayerTable;
  AcDbLinetypeTable* linetypes = new AcDbLinetypeTable;
  m_blockTableId = TvrDbAccess::adopt(this, blocks, AcDbObjectId::kNull, false);
  m_layerTableId = TvrDbAccess::adopt(this, layers, AcDbObjectId::kNull, false);
  m_linetypeTableId = TvrDbAccess::adopt(this, linetypes, AcDbObjectId::kNull, false);

  auto addRecord = [this](AcDbSymbolTable* table, AcDbSymbolTableRecord* record, const wchar_t* name) {
    record->setName(name);
    AcDbObjectId id = TvrDbAccess::adopt(this, record, table->objectId(), false);
    TvrDbAccess::appendRecord(table, id, record);
    return id;
  };
  m_byBlockId = addRecord(linetypes, new AcDbLinetypeTableRecord, L"ByBlock");
  m_byLayerId = addRecord(linetypes, new AcDbLinetypeTableRecord, L"ByLayer");
  m_continuousId = addRecord(linetypes, new AcDbLinetypeTableRecord, L"Continuous");
  AcDbLayerTableRecord* zero = new AcDbLayerTableRecord;
  zero->setLinetypeObjectId(m_continuousId);
  m_layerZeroId = addRecord(layers, zero, L"0");
  m_clayerId = m_layerZeroId;
  m_modelSpaceId = addRecord(blocks, new AcDbBlockTableRecord, ACDB_MODEL_SPACE);
  m_paperSpaceId = addRecord(blocks, new AcDbBlockTableRecord, ACDB_PAPER_SPACE);
}

AcDbDatabase::~AcDbDatabase() {
  for (AcDbStub* stub : m_objects->stubs) {
    tvrarx::internal::ForgetHighlights(stub);
    delete stub->object;
    stub->object = nullptr;
    stub->database = nullptr;
  }
  delete m_objects;
}

namespace {

template <class Table>
Acad::ErrorStatus OpenTable(AcDbObjectId id, Table*& table, AcDb::OpenMode mode) {
  table = nullptr;
  AcDbObject* obj = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(obj, id, mode, false, Table::desc());
  if (es == Acad::eOk) table = static_cast<Table*>(obj);
  return es;
}

}  // namespace

Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbBlockTable*& table, AcDb::OpenMode mode) {
  return OpenTable(m_blockTableId, table, mode);
}
Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbLayerTable*& table, AcDb::OpenMode mode) {
  return OpenTable(m_layerTableId, table, mode);
}
Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbLinetypeTable*& table, AcDb::OpenMode mode) {
  return OpenTable(m_linetypeTableId, table, mode);
}

Acad::ErrorStatus AcDbDatabase::setClayer(AcDbObjectId layerId) {
  AcDbObject* obj = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(obj, layerId, AcDb::kForRead, false, AcDbLayerTableRecord::desc());
  if (es != Acad::eOk) return es;
  bool ours = obj->database() == this;
  obj->close();
  if (!ours) return Acad::eWrongDatabase;
  m_clayerId = layerId;
  return Acad::eOk;
}

double AcDbDatabase::facetres() const {
  resbuf rb;
  rb.restype = RTREAL;
  rb.resval.rreal = 0.5;
  rb.rbnext = nullptr;
  acedGetVar(L"FACETRES", &rb);
  return rb.resval.rreal;
}

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObjectId& id, AcDbObject* object) {
  if (!object) return Acad::eNullObjectPointer;
  if (object->isDatabaseResident()) return Acad::eAlreadyInDb;
  id = TvrDbAccess::adopt(this, object, AcDbObjectId::kNull, true);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObject* object) {
  AcDbObjectId id;
  return addAcDbObject(id, object);
}

// --------------------------------------------------- working database

namespace {

AcDbDatabase*& Working() {
  static AcDbDatabase* db = nullptr;
  if (!db) db = new AcDbDatabase(true);
  return db;
}

}  // namespace

AcDbHostApplicationServices* acdbHostApplicationServices() {
  static AcDbHostApplicationServices* services = new AcDbHostApplicationServices;
  return services;
}

AcDbDatabase* AcDbHostApplicationServices::workingDatabase() const { return Working(); }

void AcDbHostApplicationServices::setWorkingDatabase(AcDbDatabase* db) {
  if (db) Working() = db;
}

namespace tvrarx {

void ResetDatabase() {
  AcDbDatabase*& db = Working();
  AcDbDatabase* old = db;
  db = new AcDbDatabase(true);
  delete old;
}

std::vector<AcDbObjectId> ModelSpaceIds(bool withErased) {
  std::vector<AcDbObjectId> ids;
  AcDbBlockTable* blocks = nullptr;
  if (Working()->getSymbolTable(blocks, AcDb::kForRead) != Acad::eOk) return ids;
  AcDbBlockTableRecord* space = nullptr;
  Acad::ErrorStatus es = blocks->getAt(ACDB_MODEL_SPACE, space, AcDb::kForRead);
  blocks->close();
  if (es != Acad::eOk) return ids;
  AcDbBlockTableRecordIterator* it = nullptr;
  space->newIterator(it, true, !withErased);
  for (; !it->done(); it->step(true, !withErased)) {
    AcDbObjectId id;
    it->getEntityId(id);
    ids.push_back(id);
  }
  delete it;
  space->close();
  return ids;
}

}  // namespace tvrarx

std::vector<AcDbStub*>& TvrDbAccess::objects(AcDbDatabase* db) { return db->m_objects->stubs; }

namespace tvrarx {
namespace internal {

DrawingSnapshot::DrawingSnapshot(AcDbDatabase* db)
    : m_db(db), m_objects(TvrDbAccess::objects(db).size()), m_nextHandle(NextHandle(db)) {
  auto keep = [this](AcDbObject* object, bool copy, int listed) {
    Kept k{object, nullptr, TvrDbAccess::readers(object), TvrDbAccess::writer(object), listed, false, 0};
    if (copy) {
      k.copy.reset(AcDbObject::cast(object->isA()->create()));
      if (k.copy) k.copy->copyFrom(object);
    }
    k.hadHandle = PeekHandle(TvrDbAccess::stub(object), k.handle);
    m_kept.push_back(std::move(k));
  };
  for (const AcDbObjectId& tableId : {db->blockTableId(), db->layerTableId(), db->linetypeTableId()}) {
    AcDbSymbolTable* table = tableId.isValid() ? AcDbSymbolTable::cast(tableId.stub()->object) : nullptr;
    if (!table) continue;
    const AcDbObjectIdArray& records = TvrDbAccess::tableRecords(table);
    keep(table, false, records.length());
    for (int i = 0; i < records.length(); ++i) {
      AcDbObject* record = records[i].stub()->object;
      if (!record) continue;
      AcDbBlockTableRecord* block = AcDbBlockTableRecord::cast(record);
      keep(record, true, block ? TvrDbAccess::blockEntities(block).length() : 0);
    }
  }
}

void DrawingSnapshot::Restore() {
  // What was taken since goes, as with a database that is gone.
  std::vector<AcDbStub*>& stubs = TvrDbAccess::objects(m_db);
  for (size_t i = m_objects; i < stubs.size(); ++i) {
    AcDbStub* stub = stubs[i];
    ForgetHighlights(stub);
    PutHandle(stub, false, 0);
  }
  for (size_t i = m_objects; i < stubs.size(); ++i) {
    AcDbStub* stub = stubs[i];
    delete stub->object;
    stub->object = nullptr;
    stub->database = nullptr;
    stub->erased = false;
  }
  stubs.resize(m_objects);
  // Tables and blocks only ever gain ids at their end while a command adds.
  for (Kept& k : m_kept) {
    if (k.copy) k.object->copyFrom(k.copy.get());
    if (AcDbSymbolTable* table = AcDbSymbolTable::cast(k.object))
      TvrDbAccess::truncateRecords(table, k.listed);
    else if (AcDbBlockTableRecord* block = AcDbBlockTableRecord::cast(k.object))
      TvrDbAccess::blockEntities(block).setLogicalLength(k.listed);
    TvrDbAccess::readers(k.object) = k.readers;
    TvrDbAccess::writer(k.object) = k.writer;
    PutHandle(TvrDbAccess::stub(k.object), k.hadHandle, k.handle);
  }
  SetNextHandle(m_db, m_nextHandle);
}

}  // namespace internal
}  // namespace tvrarx

// ---------------------------------------------------------- ADS names

Acad::ErrorStatus acdbGetAdsName(ads_name& objName, AcDbObjectId objId) {
  if (objId.isNull()) return Acad::eNullObjectId;
  objName[0] = reinterpret_cast<Adesk::LongPtr>(objId.stub());
  objName[1] = 0;
  return Acad::eOk;
}

Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& objId, const ads_name objName) {
  AcDbStub* stub = reinterpret_cast<AcDbStub*>(objName[0]);
  if (!stub) return Acad::eNullObjectId;
  if (!tvrarx::internal::IsKnownStub(stub)) return Acad::eInvalidAdsName;
  objId = AcDbObjectId(stub);
  return Acad::eOk;
}

int acdbEntDel(const ads_name ent) {
  AcDbObjectId id;
  if (acdbGetObjectId(id, ent) != Acad::eOk) return RTERROR;
  AcDbStub* stub = id.stub();
  if (!stub->object || !stub->object->isKindOf(AcDbEntity::desc())) return RTERROR;
  AcDbObject* obj = stub->object;
  if (TvrDbAccess::writer(obj) || TvrDbAccess::readers(obj) > 0) return RTERROR;
  stub->erased = !stub->erased;
  if (stub->erased) tvrarx::internal::ForgetHighlights(stub);
  return RTNORM;
}
