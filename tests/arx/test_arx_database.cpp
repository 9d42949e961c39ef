// The drawing database of the host stand-in: residency, the open rules and
// their statuses, symbol tables, ADS names, highlighting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "arxHeaders.h"
#include "model_space.h"
#include "tvr_arx.h"

namespace {

class Database : public ::testing::Test {
 protected:
  void SetUp() override {
    tvrarx::ResetDatabase();
    tvrarx::ClearHighlights();
  }

  AcDbDatabase* db() { return acdbHostApplicationServices()->workingDatabase(); }

  // A new entity appended to model space and closed.
  AcDbObjectId Append(AcDbEntity* ent) { return tvrtest::Append(ent); }

  AcDbObjectId Line() { return Append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 2, 3))); }
};

TEST_F(Database, DefaultDrawingHasSpacesLayerZeroAndLinetypes) {
  AcDbBlockTable* blocks = nullptr;
  ASSERT_EQ(Acad::eOk, db()->getSymbolTable(blocks, AcDb::kForRead));
  EXPECT_TRUE(blocks->has(ACDB_MODEL_SPACE));
  EXPECT_TRUE(blocks->has(L"*paper_space"));  // names ignore case
  blocks->close();

  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(Acad::eOk, db()->getSymbolTable(layers, AcDb::kForRead));
  AcDbLayerTableRecord* zero = nullptr;
  ASSERT_EQ(Acad::eOk, layers->getAt(L"0", zero, AcDb::kForRead));
  EXPECT_EQ(zero->objectId(), db()->layerZero());
  EXPECT_EQ(7, zero->color().colorIndex());
  EXPECT_EQ(db()->continuousLinetype(), zero->linetypeObjectId());
  zero->close();
  layers->close();

  AcDbLinetypeTable* linetypes = nullptr;
  ASSERT_EQ(Acad::eOk, db()->getSymbolTable(linetypes, AcDb::kForRead));
  for (const wchar_t* name : {L"ByLayer", L"ByBlock", L"Continuous"}) EXPECT_TRUE(linetypes->has(name)) << name;
  linetypes->close();
}

TEST_F(Database, AppendedEntityTakesDatabaseDefaultsAndClassName) {
  AcDbObjectId id = Append(new AcDbFace(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0)));
  AcDbEntity* ent = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(ent, id, AcDb::kForRead));
  EXPECT_STREQ(L"AcDbFace", ent->isA()->name());
  EXPECT_EQ(db()->layerZero(), ent->layerId());
  ACHAR* layer = ent->layer();
  EXPECT_STREQ(L"0", layer);
  acutDelString(layer);
  ACHAR* linetype = ent->linetype();
  EXPECT_STREQ(L"ByLayer", linetype);
  std::free(linetype);
  EXPECT_TRUE(ent->color().isByLayer());
  AcDbBlockTableRecord* owner = nullptr;
  ent->close();
  ASSERT_EQ(Acad::eOk, acdbOpenObject(owner, ent->blockId(), AcDb::kForRead));
  const ACHAR* name = nullptr;
  owner->getName(name);
  EXPECT_STREQ(ACDB_MODEL_SPACE, name);
  owner->close();
}

TEST_F(Database, OpenRulesRefuseWithTheirOwnStatus) {
  AcDbObjectId line = Line();
  AcDbObject* a = nullptr;
  AcDbObject* b = nullptr;

  EXPECT_EQ(Acad::eNullObjectId, acdbOpenAcDbObject(a, AcDbObjectId::kNull, AcDb::kForRead));

  // Write excludes everything else; readers exclude a writer.
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(a, line, AcDb::kForWrite));
  EXPECT_EQ(Acad::eWasOpenForWrite, acdbOpenAcDbObject(b, line, AcDb::kForWrite));
  EXPECT_EQ(Acad::eWasOpenForWrite, acdbOpenAcDbObject(b, line, AcDb::kForRead));
  EXPECT_EQ(nullptr, b);
  ASSERT_EQ(Acad::eOk, a->close());
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(a, line, AcDb::kForRead));
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(b, line, AcDb::kForRead));
  AcDbObject* c = nullptr;
  EXPECT_EQ(Acad::eWasOpenForRead, acdbOpenAcDbObject(c, line, AcDb::kForWrite));
  a->close();
  b->close();
  EXPECT_EQ(Acad::eNotOpenForRead, a->close());  // closed once too often

  // Class checks.
  AcDbCircle* circle = nullptr;
  EXPECT_EQ(Acad::eNotThatKindOfClass, acdbOpenObject(circle, line, AcDb::kForRead));
  AcDbCurve* curve = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(curve, line, AcDb::kForRead));
  curve->close();
  AcDbEntity* ent = nullptr;
  EXPECT_EQ(Acad::eNotAnEntity, acdbOpenAcDbEntity(ent, db()->layerZero(), AcDb::kForRead));

  // Erased objects open only when asked.
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(a, line, AcDb::kForWrite));
  ASSERT_EQ(Acad::eOk, a->erase());
  a->close();
  EXPECT_TRUE(line.isErased());
  EXPECT_EQ(Acad::eWasErased, acdbOpenAcDbEntity(ent, line, AcDb::kForRead));
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(ent, line, AcDb::kForRead, true));
  EXPECT_EQ(Acad::eNotOpenForWrite, ent->erase(false));
  ent->close();

  // Ids of a database that is gone.
  tvrarx::ResetDatabase();
  EXPECT_EQ(Acad::ePermanentlyErased, acdbOpenAcDbObject(a, line, AcDb::kForRead, true));
  EXPECT_FALSE(line.isValid());
}

// Ids are told from other pointers without a look-up per object: an id
// that points into an object's record, or at the next record before it is
// handed out, is no id; every one of many thousands of objects' ids is.
TEST_F(Database, OnlyIdsHandedOutAreValid) {
  std::vector<AcDbObjectId> ids;
  for (int i = 0; i < 10000; ++i) ids.push_back(Line());
  for (const AcDbObjectId& id : ids) ASSERT_TRUE(id.isValid());
  // Records are made side by side: the smallest step between two is one record.
  Adesk::IntDbId step = 0;
  for (size_t i = 1; i < ids.size(); ++i) {
    const Adesk::IntDbId d = ids[i].asOldId() - ids[i - 1].asOldId();
    if (d > 0 && (step == 0 || d < step)) step = d;
  }
  ASSERT_GT(step, 1);
  AcDbObjectId inside, following;
  inside.setFromOldId(ids.back().asOldId() + 1);
  following.setFromOldId(ids.back().asOldId() + step);
  AcDbObject* obj = nullptr;
  EXPECT_FALSE(inside.isValid());
  EXPECT_EQ(Acad::eInvalidInput, acdbOpenAcDbObject(obj, inside, AcDb::kForRead));
  const bool followingWasValid = following.isValid();
  // The next object takes the next record (unless a new block began).
  if (Line() == following) {
    EXPECT_FALSE(followingWasValid);
    EXPECT_TRUE(following.isValid());
  }
}

TEST_F(Database, ReadersAreLimited) {
  AcDbObjectId line = Line();
  AcDbObject* obj = nullptr;
  for (int i = 0; i < 256; ++i) ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(obj, line, AcDb::kForRead));
  AcDbObject* refused = nullptr;
  EXPECT_EQ(Acad::eAtMaxReaders, acdbOpenAcDbObject(refused, line, AcDb::kForRead));
  for (int i = 0; i < 256; ++i) obj->close();
  EXPECT_EQ(Acad::eOk, acdbOpenAcDbObject(obj, line, AcDb::kForWrite));
  obj->close();
}

TEST_F(Database, NewObjectsAreTheCallersUntilAdded) {
  AcDbLine* line = new AcDbLine;
  EXPECT_TRUE(line->isWriteEnabled());
  EXPECT_EQ(Acad::eNotInDatabase, line->close());
  EXPECT_EQ(Acad::eOk, line->setStartPoint(AcGePoint3d(1, 1, 1)));
  AcDbObjectId id = Append(line);
  // Added: refused a second time.
  AcDbBlockTable* blocks = nullptr;
  db()->getSymbolTable(blocks, AcDb::kForRead);
  AcDbBlockTableRecord* space = nullptr;
  blocks->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite);
  blocks->close();
  EXPECT_EQ(Acad::eAlreadyInDb, space->appendAcDbEntity(line));
  space->close();
  // Closed: changes need it open for write.
  EXPECT_EQ(Acad::eNotOpenForWrite, line->setStartPoint(AcGePoint3d()));
  EXPECT_FALSE(id.isNull());
}

TEST_F(Database, SymbolTableRulesForLayers) {
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(Acad::eOk, db()->getSymbolTable(layers, AcDb::kForRead));
  AcDbLayerTableRecord* walls = new AcDbLayerTableRecord;
  ASSERT_EQ(Acad::eOk, walls->setName(L"Walls"));
  EXPECT_EQ(Acad::eNotOpenForWrite, layers->add(walls));
  ASSERT_EQ(Acad::eOk, layers->upgradeOpen());
  AcDbObjectId wallsId;
  ASSERT_EQ(Acad::eOk, layers->add(wallsId, walls));
  walls->close();
  AcDbLayerTableRecord* again = new AcDbLayerTableRecord;
  again->setName(L"WALLS");
  EXPECT_EQ(Acad::eDuplicateRecordName, layers->add(again));
  EXPECT_EQ(Acad::eInvalidSymbolTableName, again->setName(L"a<b"));
  delete again;
  AcDbObjectId found;
  EXPECT_EQ(Acad::eOk, layers->getAt(L"walls", found));
  EXPECT_EQ(wallsId, found);
  EXPECT_EQ(Acad::eKeyNotFound, layers->getAt(L"Roof", found));
  layers->close();

  // An entity goes on an existing layer only.
  AcDbLine* line = new AcDbLine;
  EXPECT_EQ(Acad::eKeyNotFound, line->setLayer(L"Roof"));
  EXPECT_EQ(Acad::eOk, line->setLayer(L"Walls"));
  EXPECT_EQ(wallsId, line->layerId());
  delete line;
}

// The block table as the host scans it: the first record, in table order,
// whose name matches without regard to case (erased ones only when asked).
AcDbObjectId ScanBlocks(const std::wstring& name, bool erased) {
  auto upper = [](std::wstring s) {
    for (wchar_t& c : s) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return s;
  };
  AcDbBlockTable* blocks = nullptr;
  acdbHostApplicationServices()->workingDatabase()->getSymbolTable(blocks, AcDb::kForRead);
  AcDbSymbolTableIterator* it = nullptr;
  blocks->newIterator(it, true, false);
  blocks->close();
  AcDbObjectId found;
  for (; !it->done() && found.isNull(); it->step(true, false)) {
    AcDbObjectId id;
    it->getRecordId(id);
    if (id.isErased() && !erased) continue;
    AcDbSymbolTableRecord* record = nullptr;
    acdbOpenObject(record, id, AcDb::kForRead, true);
    const ACHAR* text = nullptr;
    record->getName(text);
    if (upper(text) == upper(name)) found = id;
    record->close();
  }
  delete it;
  return found;
}

// getAt of the block table, erased records found or not; NULL for none.
AcDbObjectId FindBlock(const wchar_t* name, bool erased = false) {
  AcDbBlockTable* blocks = nullptr;
  acdbHostApplicationServices()->workingDatabase()->getSymbolTable(blocks, AcDb::kForRead);
  AcDbObjectId id;
  const Acad::ErrorStatus es = blocks->getAt(name, id, erased);
  blocks->close();
  EXPECT_EQ(es == Acad::eOk, !id.isNull()) << name;
  EXPECT_EQ(ScanBlocks(name, erased), id) << name << (erased ? " (erased too)" : "");
  return id;
}

AcDbObjectId AddBlock(const wchar_t* name) {
  AcDbBlockTable* blocks = nullptr;
  acdbHostApplicationServices()->workingDatabase()->getSymbolTable(blocks, AcDb::kForWrite);
  AcDbBlockTableRecord* record = new AcDbBlockTableRecord;
  EXPECT_EQ(Acad::eOk, record->setName(name));
  AcDbObjectId id;
  EXPECT_EQ(Acad::eOk, blocks->add(id, record));
  record->close();
  blocks->close();
  return id;
}

// Runs `change` on the record open for write (erased or not); its status.
template <class Change>
Acad::ErrorStatus WithBlock(AcDbObjectId id, Change change) {
  AcDbBlockTableRecord* record = nullptr;
  EXPECT_EQ(Acad::eOk, acdbOpenObject(record, id, AcDb::kForWrite, true));
  if (!record) return Acad::eNullObjectPointer;
  const Acad::ErrorStatus es = change(record);
  record->close();
  return es;
}

TEST_F(Database, SymbolTableFindsRecordsByTheirNameOfNow) {
  const AcDbObjectId alpha = AddBlock(L"Alpha");
  const AcDbObjectId beta = AddBlock(L"Beta");
  EXPECT_EQ(alpha, FindBlock(L"aLPHA"));

  // Renamed: found by the new name, no longer by the old; a name in use is
  // refused and leaves the record as it was.
  EXPECT_EQ(Acad::eOk, WithBlock(alpha, [](AcDbBlockTableRecord* r) { return r->setName(L"Gamma"); }));
  EXPECT_TRUE(FindBlock(L"Alpha").isNull());
  EXPECT_EQ(alpha, FindBlock(L"GAMMA"));
  EXPECT_EQ(Acad::eDuplicateRecordName, WithBlock(alpha, [](AcDbBlockTableRecord* r) { return r->setName(L"beta"); }));
  EXPECT_EQ(alpha, FindBlock(L"gamma"));
  EXPECT_EQ(beta, FindBlock(L"Beta"));
  // Its own name in another case is no clash.
  EXPECT_EQ(Acad::eOk, WithBlock(alpha, [](AcDbBlockTableRecord* r) { return r->setName(L"GAMMA"); }));
  EXPECT_EQ(alpha, FindBlock(L"Gamma"));

  // Erased: found only when asked for, and its name is free again; of two
  // records of one name the first in table order is found.
  EXPECT_EQ(Acad::eOk, WithBlock(beta, [](AcDbBlockTableRecord* r) { return r->erase(); }));
  EXPECT_TRUE(FindBlock(L"beta").isNull());
  EXPECT_EQ(beta, FindBlock(L"beta", true));
  const AcDbObjectId beta2 = AddBlock(L"BETA");
  EXPECT_EQ(beta2, FindBlock(L"beta"));
  EXPECT_EQ(beta, FindBlock(L"beta", true));
  EXPECT_EQ(Acad::eOk, WithBlock(beta, [](AcDbBlockTableRecord* r) { return r->erase(false); }));
  EXPECT_EQ(beta, FindBlock(L"Beta"));
  EXPECT_EQ(Acad::eOk, WithBlock(beta, [](AcDbBlockTableRecord* r) { return r->erase(); }));

  // An erased record renamed keeps its new name when it comes back.
  EXPECT_EQ(Acad::eOk, WithBlock(beta, [](AcDbBlockTableRecord* r) { return r->setName(L"Delta"); }));
  EXPECT_TRUE(FindBlock(L"delta").isNull());
  EXPECT_EQ(beta, FindBlock(L"delta", true));
  EXPECT_EQ(beta2, FindBlock(L"beta", true));
  EXPECT_EQ(Acad::eOk, WithBlock(beta, [](AcDbBlockTableRecord* r) { return r->erase(false); }));
  EXPECT_EQ(beta, FindBlock(L"DELTA"));

  // A copy's name replaces the record's own.
  AcDbBlockTableRecord source;
  source.setName(L"Epsilon");
  EXPECT_EQ(Acad::eOk, WithBlock(alpha, [&source](AcDbBlockTableRecord* r) { return r->copyFrom(&source); }));
  EXPECT_EQ(alpha, FindBlock(L"epsilon"));
  EXPECT_TRUE(FindBlock(L"Gamma").isNull());
  const AcDbObjectId gamma = AddBlock(L"gamma");
  EXPECT_EQ(gamma, FindBlock(L"Gamma"));

  // Names that differ by a character outside ASCII, or by spaces, are as
  // the scan takes them.
  for (const wchar_t* name :
       {L"\u00e9t\u00e9", L"\u00c9T\u00c9", L"\u00c9t\u00e9 ", L" \u00c9t\u00e9", L"\u0130", L"i"}) {
    AcDbBlockTable* blocks = nullptr;
    db()->getSymbolTable(blocks, AcDb::kForWrite);
    AcDbBlockTableRecord* record = new AcDbBlockTableRecord;
    record->setName(name);
    if (blocks->add(record) == Acad::eOk)
      record->close();
    else
      delete record;
    blocks->close();
  }
  for (const wchar_t* name :
       {L"\u00e9t\u00e9", L"\u00c9T\u00c9", L"\u00c9t\u00e9 ", L" \u00e9T\u00c9", L"\u0130", L"I", L"\u0131"})
    FindBlock(name);
}

// Thousands of names, looked up in another case, each to its own record;
// a renamed layer takes its entities' look-ups with it.
TEST_F(Database, SymbolTablesOfThousandsOfNames) {
  std::vector<AcDbObjectId> ids;
  for (int i = 0; i < 3000; ++i) ids.push_back(AddBlock((L"Block" + std::to_wstring(i)).c_str()));
  AcDbBlockTable* blocks = nullptr;
  ASSERT_EQ(Acad::eOk, db()->getSymbolTable(blocks, AcDb::kForRead));
  for (int i = 0; i < 3000; ++i) {
    AcDbObjectId id;
    ASSERT_EQ(Acad::eOk, blocks->getAt((L"BLOCK" + std::to_wstring(i)).c_str(), id)) << i;
    ASSERT_EQ(ids[i], id) << i;
  }
  AcDbObjectId none;
  EXPECT_EQ(Acad::eKeyNotFound, blocks->getAt(L"Block3000", none));
  EXPECT_EQ(Acad::eKeyNotFound, blocks->getAt(L"", none));
  blocks->close();

  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(Acad::eOk, db()->getSymbolTable(layers, AcDb::kForWrite));
  AcDbLayerTableRecord* walls = new AcDbLayerTableRecord;
  walls->setName(L"Walls");
  AcDbObjectId wallsId;
  ASSERT_EQ(Acad::eOk, layers->add(wallsId, walls));
  EXPECT_EQ(Acad::eOk, walls->setName(L"Facade"));
  walls->close();
  layers->close();
  AcDbLine line;
  EXPECT_EQ(Acad::eKeyNotFound, line.setLayer(L"Walls"));
  EXPECT_EQ(Acad::eOk, line.setLayer(L"FACADE"));
  EXPECT_EQ(wallsId, line.layerId());
}

TEST_F(Database, AdsNamesAndEntDel) {
  AcDbObjectId line = Line();
  ads_name name;
  ASSERT_EQ(Acad::eOk, acdbGetAdsName(name, line));
  AcDbObjectId back;
  ASSERT_EQ(Acad::eOk, acdbGetObjectId(back, name));
  EXPECT_EQ(line, back);

  EXPECT_EQ(RTNORM, acdbEntDel(name));
  EXPECT_TRUE(line.isErased());
  EXPECT_EQ(RTNORM, acdbEntDel(name));  // brought back
  EXPECT_FALSE(line.isErased());

  AcDbObject* obj = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(obj, line, AcDb::kForRead));
  EXPECT_EQ(RTERROR, acdbEntDel(name));  // open
  obj->close();

  ads_name layer;
  acdbGetAdsName(layer, db()->layerZero());
  EXPECT_EQ(RTERROR, acdbEntDel(layer));  // no entity
  ads_name bogus = {12345, 0};
  EXPECT_EQ(Acad::eInvalidAdsName, acdbGetObjectId(back, bogus));
}

TEST_F(Database, HighlightIsRecordedWhileOpenAndDroppedOnErase) {
  AcDbObjectId a = Line();
  AcDbObjectId b = Line();
  AcDbFullSubentPath whole(AcDbObjectId::kNull, AcDbSubentId(AcDb::kNullSubentType, 0));
  AcDbEntity* ent = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(ent, a, AcDb::kForRead));
  ASSERT_EQ(Acad::eOk, ent->highlight(whole, false));
  ent->close();
  EXPECT_EQ(Acad::eNotOpenForRead, ent->highlight(whole, false));

  ASSERT_EQ(1u, tvrarx::Highlighted().size());
  EXPECT_EQ(a, tvrarx::Highlighted()[0].id);
  EXPECT_TRUE(tvrarx::Highlighted()[0].path == whole);
  EXPECT_FALSE(tvrarx::IsHighlighted(b));

  ads_name name;
  acdbGetAdsName(name, a);
  acdbEntDel(name);
  EXPECT_FALSE(tvrarx::IsHighlighted(a));
}

TEST_F(Database, HighlightRecordKeepsOrderThroughUpdatesAndRemovals) {
  const AcDbFullSubentPath whole(AcDbObjectId::kNull, AcDbSubentId(AcDb::kNullSubentType, 0));
  const AcDbFullSubentPath edge(AcDbObjectId::kNull, AcDbSubentId(AcDb::kEdgeSubentType, 1));
  std::vector<AcDbObjectId> ids;
  for (int i = 0; i < 40; ++i) ids.push_back(Line());
  auto act = [](const AcDbObjectId& id, const AcDbFullSubentPath& path, bool on, bool all) {
    AcDbEntity* ent = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(ent, id, AcDb::kForRead));
    EXPECT_EQ(Acad::eOk, on ? ent->highlight(path, all) : ent->unhighlight(path, all));
    ent->close();
  };
  for (const AcDbObjectId& id : ids) act(id, whole, true, false);
  act(ids[3], edge, true, false);   // a second path of one entity: an entry of its own
  act(ids[1], whole, true, true);   // again: updated in place, not added
  // Every other one unhighlighted, and one erased: the rest keep their order.
  for (size_t i = 0; i < ids.size(); i += 2) act(ids[i], whole, false, false);
  act(ids[3], whole, false, false);  // its edge stays
  ads_name name;
  acdbGetAdsName(name, ids[5]);
  acdbEntDel(name);
  act(ids[0], whole, true, false);  // back again: at the end

  std::vector<std::string> expected, actual;
  for (size_t i = 1; i < ids.size(); i += 2)
    if (i != 3 && i != 5) expected.push_back(std::to_string(i));
  expected.push_back("3 edge");
  expected.push_back("0");
  for (const tvrarx::HighlightEntry& h : tvrarx::Highlighted()) {
    const size_t i = static_cast<size_t>(std::find(ids.begin(), ids.end(), h.id) - ids.begin());
    actual.push_back(std::to_string(i) + (h.path == edge ? " edge" : ""));
    EXPECT_EQ(i == 1, h.highlightAll) << i;
  }
  EXPECT_EQ(expected, actual);
  EXPECT_TRUE(tvrarx::IsHighlighted(ids[3]));
  EXPECT_FALSE(tvrarx::IsHighlighted(ids[5]));
  EXPECT_FALSE(tvrarx::IsHighlighted(ids[2]));
}

TEST_F(Database, CloneCopiesContentNotResidency) {
  AcDbObjectId id = Append(new AcDbCircle(AcGePoint3d(1, 2, 3), AcGeVector3d::kZAxis, 4.0));
  AcDbCircle* circle = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(circle, id, AcDb::kForRead));
  AcDbCircle* copy = AcDbCircle::cast(circle->clone());
  circle->close();
  ASSERT_NE(nullptr, copy);
  EXPECT_FALSE(copy->isDatabaseResident());
  EXPECT_DOUBLE_EQ(4.0, copy->radius());
  EXPECT_EQ(db()->layerZero(), copy->layerId());
  EXPECT_EQ(Acad::eOk, copy->transformBy(AcGeMatrix3d::scaling(2.0)));
  EXPECT_DOUBLE_EQ(8.0, copy->radius());
  AcDbExtents ext;
  copy->getGeomExtents(ext);
  EXPECT_TRUE(ext.minPoint().isEqualTo(AcGePoint3d(-6, -4, 6)));
  delete copy;
  EXPECT_EQ(nullptr, AcDbLine::cast(circle));
}

}  // namespace
