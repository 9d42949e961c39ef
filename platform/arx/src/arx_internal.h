// Internals shared by the host stand-in's sources (not installed).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dbents.h"
#include "dbsymtb.h"

// One per object ever added to a database. Stubs outlive their database
// (object NULL, database NULL) so that stale ids are recognised.
class AcDbStub {
 public:
  AcDbObject* object = nullptr;
  AcDbDatabase* database = nullptr;
  bool erased = false;
};

// Access to the private state of the database classes.
struct TvrDbAccess {
  static AcDbStub* stub(const AcDbObject* obj) { return obj->m_stub; }
  static int& readers(AcDbObject* obj) { return obj->m_readers; }
  static bool& writer(AcDbObject* obj) { return obj->m_writer; }
  static bool& held(AcDbObject* obj) { return obj->m_held; }
  // Makes `obj` resident in `db` under `owner`; open for write when
  // `openForWrite`. Returns its id.
  static AcDbObjectId adopt(AcDbDatabase* db, AcDbObject* obj, AcDbObjectId owner, bool openForWrite);
  static const AcDbObjectIdArray& tableRecords(const AcDbSymbolTable* table) { return table->m_records; }
  // Puts a resident record, by its id, at the end of the table.
  static void appendRecord(AcDbSymbolTable* table, AcDbObjectId id, AcDbSymbolTableRecord* record) {
    table->append(id, record);
  }
  // Keeps the first `count` records of the table, as when those after them
  // were never added.
  static void truncateRecords(AcDbSymbolTable* table, int count) { table->truncate(count); }
  static AcDbObjectIdArray& blockEntities(AcDbBlockTableRecord* block) { return block->m_entities; }
  static AcDbObjectId& modelSpace(AcDbDatabase* db) { return db->m_modelSpaceId; }
  // Every object the database has taken, in the order taken.
  static std::vector<AcDbStub*>& objects(AcDbDatabase* db);
};

namespace tvrarx {
namespace internal {

// Whether a stub was handed out by this process's databases.
bool IsKnownStub(const AcDbStub* stub);
// Case-insensitive comparison of host names (symbols, commands).
bool SameName(const std::wstring& a, const std::wstring& b);
std::wstring Upper(const std::wstring& text);
// Allocates a host string (malloc family).
ACHAR* NewHostString(const std::wstring& text);
// The command line (acutPrintf) without formatting.
void PrintLine(const std::wstring& text);

// Layer, linetype, colour and the other common properties: what the pieces
// of an exploded entity keep of it.
void CopyEntityProperties(const AcDbEntity& from, AcDbEntity& to);
// The object behind an id of a live database, without opening it (NULL
// for none); for reading a record the caller cannot open.
AcDbObject* PeekObject(AcDbObjectId id);

// Drops the highlight record of an object that goes away.
void ForgetHighlights(AcDbStub* stub);

// What a command that adds to a drawing may change there, kept before it
// runs so that a failure part way can put the drawing back as it was
// (database.cpp): Restore() removes every object taken since (their ids go
// stale, as those of a database that is gone) and returns the symbol
// tables, their records (properties, open state, handles), the entity
// lists of blocks and the next free handle to what they were.
class DrawingSnapshot {
 public:
  explicit DrawingSnapshot(AcDbDatabase* db);
  DrawingSnapshot(const DrawingSnapshot&) = delete;
  DrawingSnapshot& operator=(const DrawingSnapshot&) = delete;
  void Restore();

 private:
  struct Kept {
    AcDbObject* object;
    std::unique_ptr<AcDbObject> copy;  // a record's properties; NULL for a table
    int readers;
    bool writer;
    int listed;  // records of a table, entities of a block
    bool hadHandle;
    unsigned long long handle;
  };
  AcDbDatabase* m_db;
  size_t m_objects;
  std::vector<Kept> m_kept;
  unsigned long long m_nextHandle;
};

// The handles of a database as a snapshot keeps them (handles.cpp).
unsigned long long NextHandle(const AcDbDatabase* db);
void SetNextHandle(const AcDbDatabase* db, unsigned long long next);
// The object's handle, without giving it one; false when it has none.
bool PeekHandle(const AcDbStub* stub, unsigned long long& value);
// Gives the object that handle back, or, `had` false, forgets its handle.
void PutHandle(const AcDbStub* stub, bool had, unsigned long long value);

// The built-in commands (each in its own source).
void EnsureBuiltins();
}  // namespace internal
class CommandArgs;
namespace internal {
int DxfInCommand(CommandArgs& args);
int MenuLoadCommand(CommandArgs& args);
// "_box", "_sphere", "_cylinder" (src/solid_commands.cpp).
int BoxCommand(CommandArgs& args);
int SphereCommand(CommandArgs& args);
int CylinderCommand(CommandArgs& args);

}  // namespace internal
}  // namespace tvrarx
