// dbsymtb.h - symbol tables (block, layer, linetype) and their records.
//
// Names are looked up without regard to case, as the host does. A table
// must be open for write to add a record; a record added is open for write
// and the caller closes it.
#pragma once

#include <string>

#include "dbmain.h"

class AcDbSymbolTableRecord;
class AcDbSymbolTableIterator;
class AcDbBlockTableRecordIterator;

class AcDbSymbolTableRecord : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbSymbolTableRecord);
  virtual ~AcDbSymbolTableRecord();

  // A copy; free it with acutDelString (or free()).
  Acad::ErrorStatus getName(ACHAR*& name) const;
  // Points into the record; valid while the record is open.
  Acad::ErrorStatus getName(const ACHAR*& name) const;
  // Refused (eInvalidSymbolTableName) for an empty name or one with
  // characters the host does not allow in symbol names.
  Acad::ErrorStatus setName(const ACHAR* name);
  bool isDependent() const { return false; }

  virtual Acad::ErrorStatus copyFrom(const AcRxObject* other) override;

 protected:
  AcDbSymbolTableRecord();
  AcDbSymbolTableRecord(const AcDbSymbolTableRecord&) = delete;
  AcDbSymbolTableRecord& operator=(const AcDbSymbolTableRecord&) = delete;

 private:
  friend struct TvrDbAccess;
  friend class AcDbSymbolTable;
  struct Name;
  Name* m_name;
};

class AcDbSymbolTable : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbSymbolTable);
  virtual ~AcDbSymbolTable();

  Acad::ErrorStatus getAt(const ACHAR* name, AcDbObjectId& id, bool getErasedRecord = false) const;
  Acad::ErrorStatus getAt(const ACHAR* name, AcDbSymbolTableRecord*& record, AcDb::OpenMode mode,
                          bool openErasedRecord = false) const;
  bool has(const ACHAR* name) const;
  bool has(AcDbObjectId id) const;
  // The table open for write; a record of the table's own kind, not yet in
  // a database, whose name is set and free (eDuplicateRecordName).
  Acad::ErrorStatus add(AcDbSymbolTableRecord* record);
  Acad::ErrorStatus add(AcDbObjectId& recordId, AcDbSymbolTableRecord* record);
  Acad::ErrorStatus newIterator(AcDbSymbolTableIterator*& iterator, bool atBeginning = true,
                                bool skipDeleted = true) const;

 protected:
  AcDbSymbolTable();
  AcDbSymbolTable(const AcDbSymbolTable&) = delete;
  AcDbSymbolTable& operator=(const AcDbSymbolTable&) = delete;
  // The record class this table takes.
  virtual const AcRxClass* recordClass() const = 0;

 private:
  friend struct TvrDbAccess;
  friend class AcDbSymbolTableIterator;
  friend class AcDbSymbolTableRecord;
  // The records by their names as compared (see symtab.cpp).
  struct Index;
  void append(AcDbObjectId id, AcDbSymbolTableRecord* record);
  void truncate(int count);
  // The place of the first record of that name (-1 for none), erased ones
  // only when asked for, `other` passed over.
  int find(const std::wstring& name, bool withErased, AcDbObjectId other) const;
  AcDbObjectIdArray m_records;
  Index* m_index;
};

class AcDbSymbolTableIterator {
 public:
  ~AcDbSymbolTableIterator() {}
  void start(bool atBeginning = true, bool skipDeleted = true);
  bool done() const;
  void step(bool forward = true, bool skipDeleted = true);
  Acad::ErrorStatus getRecordId(AcDbObjectId& id) const;
  Acad::ErrorStatus getRecord(AcDbSymbolTableRecord*& record, AcDb::OpenMode mode,
                              bool openErasedRecord = false) const;

 private:
  friend class AcDbSymbolTable;
  AcDbSymbolTableIterator() = default;
  void skip(bool forward, bool skipDeleted);
  AcDbObjectIdArray m_ids;  // the table's records when the iterator was made
  int m_pos = 0;
};

// ------------------------------------------------------------------ blocks

class AcDbBlockTableRecord : public AcDbSymbolTableRecord {
 public:
  ACRX_DECLARE_MEMBERS(AcDbBlockTableRecord);
  AcDbBlockTableRecord();
  virtual ~AcDbBlockTableRecord();

  // The record open for write and in a database; the entity new. The
  // entity is then owned by the database and open for write.
  Acad::ErrorStatus appendAcDbEntity(AcDbEntity* entity);
  Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity);
  Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& iterator, bool atBeginning = true,
                                bool skipDeleted = true) const;
  bool isLayout() const;
  AcGePoint3d origin() const { return m_origin; }
  Acad::ErrorStatus setOrigin(const AcGePoint3d& origin);

  virtual Acad::ErrorStatus copyFrom(const AcRxObject* other) override;

 private:
  friend struct TvrDbAccess;
  friend class AcDbBlockTableRecordIterator;
  AcDbObjectIdArray m_entities;
  AcGePoint3d m_origin;
};

class AcDbBlockTableRecordIterator {
 public:
  ~AcDbBlockTableRecordIterator() {}
  void start(bool atBeginning = true, bool skipDeleted = true);
  bool done() const;
  void step(bool forward = true, bool skipDeleted = true);
  Acad::ErrorStatus getEntityId(AcDbObjectId& id) const;
  Acad::ErrorStatus getEntity(AcDbEntity*& entity, AcDb::OpenMode mode, bool openErased = false) const;

 private:
  friend class AcDbBlockTableRecord;
  AcDbBlockTableRecordIterator() = default;
  void skip(bool forward, bool skipDeleted);
  AcDbObjectIdArray m_ids;  // the block's entities when the iterator was made
  int m_pos = 0;
};

class AcDbBlockTable : public AcDbSymbolTable {
 public:
  ACRX_DECLARE_MEMBERS(AcDbBlockTable);
  AcDbBlockTable();
  using AcDbSymbolTable::add;
  using AcDbSymbolTable::getAt;
  Acad::ErrorStatus getAt(const ACHAR* name, AcDbBlockTableRecord*& record, AcDb::OpenMode mode,
                          bool openErasedRecord = false) const;

 protected:
  virtual const AcRxClass* recordClass() const override;
};

// ------------------------------------------------------------------ layers

class AcDbLayerTableRecord : public AcDbSymbolTableRecord {
 public:
  ACRX_DECLARE_MEMBERS(AcDbLayerTableRecord);
  // Colour index 7, linetype Continuous (set when added), thawed, unlocked, on.
  AcDbLayerTableRecord();
  virtual ~AcDbLayerTableRecord();

  AcCmColor color() const { return m_color; }
  void setColor(const AcCmColor& color) { m_color = color; }
  bool isFrozen() const { return m_frozen; }
  Acad::ErrorStatus setIsFrozen(bool frozen);
  bool isLocked() const { return m_locked; }
  void setIsLocked(bool locked) { m_locked = locked; }
  bool isOff() const { return m_off; }
  void setIsOff(bool off) { m_off = off; }
  bool isHidden() const { return false; }
  AcDbObjectId linetypeObjectId() const { return m_linetypeId; }
  void setLinetypeObjectId(AcDbObjectId id) { m_linetypeId = id; }
  AcDb::LineWeight lineWeight() const { return m_lineWeight; }
  Acad::ErrorStatus setLineWeight(AcDb::LineWeight w) {
    m_lineWeight = w;
    return Acad::eOk;
  }

  virtual Acad::ErrorStatus copyFrom(const AcRxObject* other) override;

 private:
  friend struct TvrDbAccess;
  AcCmColor m_color;
  AcDbObjectId m_linetypeId;
  bool m_frozen = false;
  bool m_locked = false;
  bool m_off = false;
  AcDb::LineWeight m_lineWeight = AcDb::kLnWtByLwDefault;
};

class AcDbLayerTable : public AcDbSymbolTable {
 public:
  ACRX_DECLARE_MEMBERS(AcDbLayerTable);
  AcDbLayerTable();
  using AcDbSymbolTable::add;
  using AcDbSymbolTable::getAt;
  Acad::ErrorStatus getAt(const ACHAR* name, AcDbLayerTableRecord*& record, AcDb::OpenMode mode,
                          bool openErasedRecord = false) const;

 protected:
  virtual const AcRxClass* recordClass() const override;
};

// --------------------------------------------------------------- linetypes

class AcDbLinetypeTableRecord : public AcDbSymbolTableRecord {
 public:
  ACRX_DECLARE_MEMBERS(AcDbLinetypeTableRecord);
  AcDbLinetypeTableRecord();
  virtual ~AcDbLinetypeTableRecord();
  virtual Acad::ErrorStatus copyFrom(const AcRxObject* other) override;
};

class AcDbLinetypeTable : public AcDbSymbolTable {
 public:
  ACRX_DECLARE_MEMBERS(AcDbLinetypeTable);
  AcDbLinetypeTable();
  using AcDbSymbolTable::add;
  using AcDbSymbolTable::getAt;
  Acad::ErrorStatus getAt(const ACHAR* name, AcDbLinetypeTableRecord*& record, AcDb::OpenMode mode,
                          bool openErasedRecord = false) const;

 protected:
  virtual const AcRxClass* recordClass() const override;
};
