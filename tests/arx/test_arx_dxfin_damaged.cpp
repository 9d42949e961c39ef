// "_dxfin" on damaged files and files that are not DXF: refused with the
// reason and the drawing as it was, never an abort of the host; a BLOCK left
// open is closed where its section ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "arxHeaders.h"
#include "test_files.h"
#include "test_text.h"
#include "tvr_arx.h"
#include "tvr_format.h"
#include "tvr_ui.h"

namespace {

std::wstring TempFile(const std::string& name, const std::string& content) {
  return tvrtest::Wide(tvrtest::WriteTemp(name, content));
}

int DxfIn(const std::wstring& path) { return acedCommand(RTSTR, L"_dxfin", RTSTR, path.c_str(), RTNONE); }

std::vector<std::wstring> LayerNames() {
  std::vector<std::wstring> names;
  AcDbLayerTable* table = nullptr;
  acdbHostApplicationServices()->workingDatabase()->getSymbolTable(table, AcDb::kForRead);
  AcDbSymbolTableIterator* it = nullptr;
  table->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbSymbolTableRecord* layer = nullptr;
    if (it->getRecord(layer, AcDb::kForRead) != Acad::eOk) continue;
    const ACHAR* name = nullptr;
    layer->getName(name);
    names.push_back(name);
    layer->close();
  }
  delete it;
  table->close();
  return names;
}

class DxfInDamaged : public ::testing::Test {
 protected:
  void SetUp() override {
    tvrarx::ResetDatabase();
    tvrui::ClearTranscript();
    tvrarx::FailDxfInAdd(0);
  }
};

// A line on a layer of its own, then what the case adds, then the end.
const std::string kHead = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nFresh\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";
const std::string kTail = "0\nENDSEC\n0\nEOF\n";

TEST_F(DxfInDamaged, RefusedFilesLeaveTheDrawingAsItWas) {
  struct Case {
    const char* name;
    std::string content;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", "", "it is empty"},
      {"plain text", "Dear user,\nthis is a letter.\n", "it is not a DXF file"},
      {"cut before EOF", kHead + "0\nENDSEC\n", "it ends before its EOF record"},
      {"cut inside a group", kHead + "0\nENDSEC\n0\n", "it ends before its EOF record"},
      {"text in place of a code", kHead + "LINE\n8\n" + kTail, "line 21 holds no group code"},
      // Counts that made dxflib throw (the array size overflows an int)...
      {"spline control points", kHead + "0\nSPLINE\n71\n3\n73\n800000000\n10\n0\n20\n0\n30\n0\n" + kTail,
       "line 26 gives a count of 800000000 in group 73 of a SPLINE"},
      {"spline fit points", kHead + "0\nSPLINE\n74\n800000000\n11\n0\n21\n0\n" + kTail,
       "line 24 gives a count of 800000000 in group 74"},
      {"lwpolyline vertices", kHead + "0\nLWPOLYLINE\n90\n600000000\n10\n0\n20\n0\n" + kTail,
       "line 24 gives a count of 600000000 in group 90 of a LWPOLYLINE"},
      // ...or a count of 2^30, whose array came out empty and was written to.
      {"lwpolyline wrapping count", kHead + "0\nLWPOLYLINE\n90\n1073741824\n10\n0\n20\n0\n" + kTail,
       "count of 1073741824 in group 90"},
      {"leader vertices", kHead + "0\nLEADER\n76\n800000000\n10\n0\n20\n0\n" + kTail,
       "line 24 gives a count of 800000000 in group 76 of a LEADER"},
      // A count the rest of the file cannot hold, though dxflib would manage.
      {"more vertices than groups", kHead + "0\nLWPOLYLINE\n90\n50\n10\n0\n20\n0\n" + kTail,
       "count of 50 in group 90 of a LWPOLYLINE, more than the rest of the file holds"},
      {"negative knots", kHead + "0\nSPLINE\n72\n-1\n" + kTail, "line 24 gives a negative count (-1) in group 72"},
      {"negative vertices", kHead + "0\nLWPOLYLINE\n90\n-3\n" + kTail, "negative count (-3) in group 90"},
      // dxflib throws on this comment; what came before it is not kept.
      {"comment dxflib throws on", kHead + "0\nENDSEC\n999\ndxflib\n0\nEOF\n", "reading it failed"},
      // The shapes of lines: only a line feed ends one.
      {"byte order mark alone", "\xEF\xBB\xBF", "it is empty"},
      {"one line feed", "\n", "it is not a DXF file"},
      {"one code, no value", "0", "it ends before its EOF record"},
      {"one line of text", "SECTION\n", "it is not a DXF file"},
      {"carriage returns only", "0\rSECTION\r2\rENTITIES\r0\rENDSEC\r0\rEOF\r", "it is not a DXF file"},
      {"code of five digits", kHead + "00010\n0\n" + kTail, "line 21 holds no group code"},
      {"code beyond dxflib's", kHead + "1100\n0\n" + kTail, "line 21 holds no group code"},
      {"EOF as a value of another code", kHead + "1\nEOF\n", "it ends before its EOF record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tvrarx::ResetDatabase();
    tvrui::ClearTranscript();
    const std::vector<std::wstring> layers = LayerNames();
    std::wstring path = TempFile("damaged.dxf", c.content);
    EXPECT_EQ(RTERROR, DxfIn(path));
    const std::string printed = tvrui::Printed();
    EXPECT_NE(std::string::npos, printed.find("The DXF file " + TvrWideToUtf8(path) + " could not be read: ")) << printed;
    EXPECT_NE(std::string::npos, printed.find(c.reason)) << printed;
    EXPECT_TRUE(tvrarx::ModelSpaceIds(true).empty());
    EXPECT_EQ(layers, LayerNames());
  }
}

TEST_F(DxfInDamaged, CountsThatFitAreRead) {
  // The count groups of real files pass: a 4-vertex LWPOLYLINE, a spline's
  // knots, control and fit points, a leader's vertices; then a face.
  std::string content = kHead +
                        "0\nLWPOLYLINE\n90\n4\n70\n1\n10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n20\n1\n10\n0\n20\n1\n"
                        "0\nSPLINE\n71\n1\n72\n4\n73\n2\n74\n0\n40\n0\n40\n0\n40\n1\n40\n1\n"
                        "10\n0\n20\n0\n30\n0\n10\n1\n20\n1\n30\n0\n"
                        "0\nLEADER\n76\n2\n10\n0\n20\n0\n30\n0\n10\n1\n20\n1\n30\n0\n"
                        "0\n3DFACE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n1\n22\n1\n32\n0\n13\n0\n23\n1\n33\n0\n" +
                        kTail;
  ASSERT_EQ(RTNORM, DxfIn(TempFile("counts.dxf", content)));
  EXPECT_EQ(4u, tvrarx::ModelSpaceIds().size());  // the line, the polyline, the spline and the face
}

// Line ends, spaces and what follows the EOF record, as dxflib's own file
// reader takes them: each drawing gives its line on the layer named.
TEST_F(DxfInDamaged, LineEndsAndSpacesAsDxflibReadsThem) {
  auto withEnds = [](std::string text, const std::string& end) {
    std::string out;
    for (char c : text) c == '\n' ? out += end : out += c;
    return out;
  };
  const std::string layerTail = "10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n" + kTail;
  struct Case {
    const char* name;
    std::string content;
    const wchar_t* layer;
  };
  const Case cases[] = {
      {"line feeds", kHead + kTail, L"Fresh"},
      {"carriage return and line feed", withEnds(kHead + kTail, "\r\n"), L"Fresh"},
      {"two carriage returns", withEnds(kHead + kTail, "\r\r\n"), L"Fresh"},
      {"byte order mark", "\xEF\xBB\xBF" + kHead + kTail, L"Fresh"},
      {"no line end at the end", kHead + "0\nENDSEC\n0\nEOF", L"Fresh"},
      {"spaces about EOF", kHead + "0\nENDSEC\n0\n  EOF \t\r\n", L"Fresh"},
      {"spaces and tabs about codes", " 0\t\nSECTION\n  2\nENTITIES\n0 \nLINE\n\t8\r\nFresh\n" + layerTail, L"Fresh"},
      {"leading zeros in a code", kHead + "0000\nENDSEC\n0\nEOF\n", L"Fresh"},
      {"anything after EOF", kHead + kTail + "junk\n\x01\x02\n7", L"Fresh"},
      {"spaces about a layer name", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n  Spaced  \r\n" + layerTail, L"  Spaced  "},
      // (a name the host refuses: layer 0)
      {"a carriage return inside a value", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nIn\rside\n" + layerTail, L"0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tvrarx::ResetDatabase();
    tvrui::ClearTranscript();
    ASSERT_EQ(RTNORM, DxfIn(TempFile("lineends.dxf", c.content))) << tvrui::Printed();
    const std::vector<AcDbObjectId> ids = tvrarx::ModelSpaceIds();
    ASSERT_EQ(1u, ids.size());
    AcDbEntity* line = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(line, ids[0], AcDb::kForRead));
    ACHAR* layer = line->layer();
    EXPECT_STREQ(c.layer, layer);
    acutDelString(layer);
    line->close();
  }

  // A count group with no value counts none; the groups after it are the
  // polyline's own, not its count.
  tvrarx::ResetDatabase();
  ASSERT_EQ(RTNORM, DxfIn(TempFile("emptycount.dxf", kHead + "0\nLWPOLYLINE\n90\n\n10\n0\n20\n0\n" + kTail)))
      << tvrui::Printed();
  EXPECT_EQ(2u, tvrarx::ModelSpaceIds().size());  // the line and a polyline of one vertex
}

TEST_F(DxfInDamaged, BlockWithoutEndblkEndsWithItsSection) {
  const std::string content =
      "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nDoor\n8\n0\n"
      "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n5\n21\n5\n31\n0\n"
      "0\nENDSEC\n" +
      kHead + "0\nPOINT\n8\n0\n10\n7\n20\n8\n30\n9\n" + kTail;
  ASSERT_EQ(RTNORM, DxfIn(TempFile("openblock.dxf", content)));
  const std::vector<AcDbObjectId> ids = tvrarx::ModelSpaceIds();
  ASSERT_EQ(2u, ids.size());  // the model space line and point; not the block's line
  AcDbEntity* ent = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(ent, ids[1], AcDb::kForRead));
  EXPECT_TRUE(ent->isKindOf(AcDbPoint::desc()));
  ent->close();
  const std::string printed = tvrui::Printed();
  EXPECT_NE(std::string::npos,
            printed.find("The BLOCK on line 5 has no ENDBLK; it was closed where its section ends, on line 27."))
      << printed;
  EXPECT_NE(std::string::npos, printed.find("2 entities read")) << printed;
}

TEST_F(DxfInDamaged, FilesOfTwoGibibytesAreRefusedUnread) {
  // A sparse file: nothing on disk, 2 GiB to read.
  const std::string path = tvrtest::WriteTemp("huge.dxf", "");
  ASSERT_EQ(0, truncate(path.c_str(), 2147483648LL));
  EXPECT_EQ(RTERROR, DxfIn(TvrUtf8ToWide(path)));
  EXPECT_NE(std::string::npos, tvrui::Printed().find("it is too large to be read")) << tvrui::Printed();
  EXPECT_TRUE(tvrarx::ModelSpaceIds(true).empty());
  unlink(path.c_str());
}

TEST_F(DxfInDamaged, FoldersAndPipesAreRefusedAtOnce) {
  // A pipe with no writer would block an open for reading; the deadline
  // turns such a regression into a failure instead of a hung run.
  const std::string folder = tvrtest::ScratchFolder("dxfin-special-");
  ASSERT_NE("", folder);
  const std::string pipe = folder + "/pipe.dxf";
  ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
  alarm(60);
  for (const std::string& path : {folder, pipe}) {
    SCOPED_TRACE(path);
    tvrui::ClearTranscript();
    EXPECT_EQ(RTERROR, DxfIn(TvrUtf8ToWide(path)));
    EXPECT_NE(std::string::npos, tvrui::Printed().find("it is not a regular file")) << tvrui::Printed();
    EXPECT_TRUE(tvrarx::ModelSpaceIds(true).empty());
  }
  alarm(0);
  unlink(pipe.c_str());
  rmdir(folder.c_str());
}

// Everything of the drawing a read may change, as text: each table's
// records (open state, handle, properties) and each block's entities (erased
// ones too) with their handles. `highest` gets the largest handle seen.
std::string Describe(unsigned long long* highest = nullptr) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  std::ostringstream out;
  unsigned long long top = 0;
  auto handle = [&](const AcDbObjectId& id) {
    const std::wstring h = tvrarx::HandleOf(id);
    top = std::max(top, std::stoull(TvrWideToUtf8(h), nullptr, 16));
    return TvrWideToUtf8(h);
  };
  for (const AcDbObjectId& tableId : {db->blockTableId(), db->layerTableId(), db->linetypeTableId()}) {
    AcDbObject* obj = nullptr;
    const Acad::ErrorStatus es = acdbOpenObject(obj, tableId, AcDb::kForWrite);
    out << "table " << es << "\n";
    if (es != Acad::eOk) continue;
    obj->downgradeOpen();
    AcDbSymbolTableIterator* it = nullptr;
    AcDbSymbolTable::cast(obj)->newIterator(it, true, false);
    for (; !it->done(); it->step(true, false)) {
      AcDbSymbolTableRecord* record = nullptr;
      // Opened for write: a record left open by the read shows.
      const Acad::ErrorStatus res = it->getRecord(record, AcDb::kForWrite, true);
      out << "  record " << res;
      if (res != Acad::eOk) {
        out << "\n";
        continue;
      }
      const ACHAR* name = nullptr;
      record->getName(name);
      out << " " << TvrWideToUtf8(name) << " #" << handle(record->objectId()) << (record->isErased() ? " erased" : "");
      if (AcDbLayerTableRecord* layer = AcDbLayerTableRecord::cast(record))
        out << " colour " << layer->color().colorIndex() << " off " << layer->isOff() << " frozen " << layer->isFrozen()
            << " locked " << layer->isLocked();
      if (AcDbBlockTableRecord* block = AcDbBlockTableRecord::cast(record)) {
        out << " origin " << block->origin().x << "," << block->origin().y << "," << block->origin().z << ":";
        AcDbBlockTableRecordIterator* ents = nullptr;
        block->newIterator(ents, true, false);
        for (; !ents->done(); ents->step(true, false)) {
          AcDbObjectId id;
          ents->getEntityId(id);
          out << " " << TvrWideToUtf8(id.objectClass()->name()) << "#" << handle(id)
              << (id.isErased() ? "(erased)" : "");
        }
        delete ents;
      }
      out << "\n";
      record->close();
    }
    delete it;
    obj->close();
  }
  if (highest) *highest = top;
  return out.str();
}

}  // namespace

TEST_F(DxfInDamaged, AFileThatFailsLateLeavesTheDrawingExactlyAsItWas) {
  // A drawing read before: a layer, a block of one line, a line and a
  // reference in model space, one line erased.
  const std::string before =
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n5\n10\n2\nExisting\n70\n0\n62\n1\n0\nENDTAB\n0\nENDSEC\n"
      "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nDoor\n70\n0\n10\n0\n20\n0\n30\n0\n"
      "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n0\nENDBLK\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n0\nLINE\n5\n20\n8\nExisting\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
      "0\nLINE\n5\n22\n8\n0\n10\n0\n20\n0\n30\n0\n11\n2\n21\n2\n31\n0\n"
      "0\nINSERT\n5\n21\n8\n0\n2\nDoor\n10\n1\n20\n1\n30\n0\n0\nENDSEC\n0\nEOF\n";
  ASSERT_EQ(RTNORM, DxfIn(TempFile("before.dxf", before)));
  ads_name erased;
  ASSERT_EQ(Acad::eOk, acdbGetAdsName(erased, tvrarx::FindHandle(L"22")));
  ASSERT_EQ(RTNORM, acdbEntDel(erased));
  unsigned long long highest = 0;
  const std::string drawing = Describe(&highest);

  // A file that changes all a read can change: the layers 0 and Existing
  // and a new one, the block Door and a new one, entities with handles of
  // their own (a polyface mesh with its vertex and face records among them),
  // and that fails at its last entity, with model space open for write.
  const std::string late =
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n"
      "0\nLAYER\n5\nA0\n2\n0\n70\n0\n62\n5\n0\nLAYER\n5\nA1\n2\nExisting\n70\n5\n62\n-3\n"
      "0\nLAYER\n5\nA2\n2\nNew\n70\n0\n62\n4\n0\nENDTAB\n0\nENDSEC\n"
      "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nDoor\n70\n0\n10\n5\n20\n5\n30\n5\n"
      "0\nCIRCLE\n5\nB0\n8\nNew\n10\n0\n20\n0\n30\n0\n40\n1\n0\nENDBLK\n"
      "0\nBLOCK\n8\n0\n2\nWindow\n70\n0\n10\n0\n20\n0\n30\n0\n"
      "0\nLINE\n5\nB1\n8\nNew\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n0\nENDBLK\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n0\nLINE\n5\nFFF0\n8\nNew\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
      "0\nPOLYLINE\n5\nFFF1\n8\nNew\n66\n1\n70\n64\n71\n3\n72\n1\n"
      "0\nVERTEX\n8\nNew\n10\n0\n20\n0\n30\n0\n70\n192\n0\nVERTEX\n8\nNew\n10\n1\n20\n0\n30\n0\n70\n192\n"
      "0\nVERTEX\n8\nNew\n10\n0\n20\n1\n30\n0\n70\n192\n"
      "0\nVERTEX\n8\nNew\n10\n0\n20\n0\n30\n0\n70\n128\n71\n1\n72\n2\n73\n3\n0\nSEQEND\n8\nNew\n"
      "0\nINSERT\n5\nFFF2\n8\nExisting\n2\nWindow\n10\n1\n20\n1\n30\n0\n"
      "0\nPOINT\n5\nFFF3\n8\nNew\n10\n7\n20\n8\n30\n9\n0\nENDSEC\n0\nEOF\n";
  const std::wstring path = TempFile("late.dxf", late);
  tvrarx::FailDxfInAdd(6);  // the circle and line of the blocks, the line, the mesh, the reference: then the point
  tvrui::ClearTranscript();
  EXPECT_EQ(RTERROR, DxfIn(path));
  EXPECT_NE(std::string::npos, tvrui::Printed().find("could not be read: reading it failed")) << tvrui::Printed();
  EXPECT_EQ(drawing, Describe());
  for (const wchar_t* h : {L"A2", L"B0", L"B1", L"FFF0", L"FFF1", L"FFF2"})
    EXPECT_TRUE(tvrarx::FindHandle(h).isNull()) << h;
  EXPECT_EQ(L"10", tvrarx::HandleOf(tvrarx::FindHandle(L"10")));  // layer Existing keeps its own
  // The next object gets the handle it would have got without the read.
  AcDbBlockTableRecord* space = nullptr;
  AcDbBlockTable* blocks = nullptr;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  ASSERT_EQ(Acad::eOk, db->getSymbolTable(blocks, AcDb::kForRead));
  ASSERT_EQ(Acad::eOk, blocks->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite));
  blocks->close();
  AcDbLine* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 3, 0));
  ASSERT_EQ(Acad::eOk, space->appendAcDbEntity(line));
  space->close();
  wchar_t next[20];
  swprintf(next, 20, L"%llX", highest + 1);
  EXPECT_EQ(next, tvrarx::HandleOf(line->objectId()));
  line->close();

  // Read again without the failure, the file is all there.
  tvrui::ClearTranscript();
  ASSERT_EQ(RTNORM, DxfIn(path));
  EXPECT_NE(std::string::npos, tvrui::Printed().find("4 entities read")) << tvrui::Printed();
  EXPECT_FALSE(tvrarx::FindHandle(L"FFF3").isNull());
}
