// dbsubeid.h - sub-entity ids and full sub-entity paths.
#pragma once

#include "acdb.h"
#include "dbidar.h"

class AcDbSubentId {
 public:
  AcDbSubentId() : m_type(AcDb::kNullSubentType), m_index(0) {}
  AcDbSubentId(AcDb::SubentType type, Adesk::GsMarker index) : m_type(type), m_index(index) {}
  AcDb::SubentType type() const { return m_type; }
  void setType(AcDb::SubentType type) { m_type = type; }
  Adesk::GsMarker index() const { return m_index; }
  void setIndex(Adesk::GsMarker index) { m_index = index; }
  bool operator==(const AcDbSubentId& id) const { return m_type == id.m_type && m_index == id.m_index; }
  bool operator!=(const AcDbSubentId& id) const { return !(*this == id); }

 private:
  AcDb::SubentType m_type;
  Adesk::GsMarker m_index;
};

class AcDbFullSubentPath {
 public:
  AcDbFullSubentPath() {}
  AcDbFullSubentPath(AcDb::SubentType type, Adesk::GsMarker index) : m_subent(type, index) {}
  AcDbFullSubentPath(const AcDbObjectId& entityId, const AcDbSubentId& subent) : m_subent(subent) {
    m_ids.append(entityId);
  }
  AcDbFullSubentPath(const AcDbObjectId& entityId, AcDb::SubentType type, Adesk::GsMarker index)
      : m_subent(type, index) {
    m_ids.append(entityId);
  }
  AcDbFullSubentPath(const AcDbObjectIdArray& ids, const AcDbSubentId& subent) : m_ids(ids), m_subent(subent) {}

  void objectIds(AcDbObjectIdArray& ids) const { ids = m_ids; }
  AcDbObjectIdArray& objectIds() { return m_ids; }
  const AcDbObjectIdArray& objectIds() const { return m_ids; }
  const AcDbSubentId& subentId() const { return m_subent; }
  AcDbSubentId& subentId() { return m_subent; }

  bool operator==(const AcDbFullSubentPath& p) const { return m_ids == p.m_ids && m_subent == p.m_subent; }
  bool operator!=(const AcDbFullSubentPath& p) const { return !(*this == p); }

 private:
  AcDbObjectIdArray m_ids;
  AcDbSubentId m_subent;
};

extern const AcDbSubentId kNullSubentId;
