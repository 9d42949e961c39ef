// dbid.h - object ids and ADS entity names.
#pragma once

#include "adesk.h"
#include "rxobject.h"

class AcDbDatabase;
class AcDbStub;  // the host's per-object record; opaque

class AcDbObjectId {
 public:
  AcDbObjectId() : m_stub(nullptr) {}
  AcDbObjectId(const AcDbStub* stub) : m_stub(const_cast<AcDbStub*>(stub)) {}

  static const AcDbObjectId kNull;

  bool isNull() const { return m_stub == nullptr; }
  void setNull() { m_stub = nullptr; }
  // Known to the host and its object not yet gone with its database.
  bool isValid() const;
  bool isErased() const;
  bool isEffectivelyErased() const { return isErased(); }
  AcDbDatabase* database() const;
  AcDbDatabase* originalDatabase() const { return database(); }
  // Run-time class of the object, without opening it; NULL when unknown.
  AcRxClass* objectClass() const;

  Adesk::IntDbId asOldId() const { return reinterpret_cast<Adesk::IntDbId>(m_stub); }
  AcDbObjectId& setFromOldId(Adesk::IntDbId oldId) {
    m_stub = reinterpret_cast<AcDbStub*>(oldId);
    return *this;
  }

  bool operator==(const AcDbObjectId& id) const { return m_stub == id.m_stub; }
  bool operator!=(const AcDbObjectId& id) const { return m_stub != id.m_stub; }
  bool operator<(const AcDbObjectId& id) const { return m_stub < id.m_stub; }
  bool operator>(const AcDbObjectId& id) const { return m_stub > id.m_stub; }
  bool operator<=(const AcDbObjectId& id) const { return m_stub <= id.m_stub; }
  bool operator>=(const AcDbObjectId& id) const { return m_stub >= id.m_stub; }

  AcDbStub* stub() const { return m_stub; }

 private:
  AcDbStub* m_stub;
};

typedef AcDbObjectId AcDbHardOwnershipId;
typedef AcDbObjectId AcDbSoftOwnershipId;
typedef AcDbObjectId AcDbHardPointerId;
typedef AcDbObjectId AcDbSoftPointerId;
