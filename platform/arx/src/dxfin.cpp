// "_dxfin": a DXF file into model space of the working database.
//
// Entity types read so far: LINE, CIRCLE, POINT, 3DFACE, SOLID, TEXT,
// INSERT, POLYLINE polyface and polygon meshes (dxfin_meshes.cpp), the
// curves ARC, ELLIPSE, SPLINE, LWPOLYLINE, RAY, XLINE and 2D and 3D
// POLYLINE (dxfin_curves.cpp), MLINE and HATCH (dxfin_mline_hatch.cpp) and
// the ACIS entities (dxfin_acis.cpp), each with its
// layer (created, with its colour, from the file's LAYER table or on first
// use) and colour (index, by layer, by block, or true colour). A new type
// is a further DL_CreationAdapter override in TvrDxfReader. Entities of a
// BLOCK go to its block table record (model and paper space blocks aside).
#include <cstdlib>
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <unordered_set>

#include "arx_internal.h"
#include "dxfin_acis.h"
#include "dxfin_curves.h"
#include "dxfin_guard.h"
#include "dxfin_meshes.h"
#include "dxfin_mline_hatch.h"
#include "acutads.h"
#include "tvr_arx.h"
#include "tvr_format.h"

namespace {

// The pending failure of tvrarx::FailDxfInAdd: adds left before it.
int& PendingAddFailure() {
  static int remaining = 0;
  return remaining;
}

class TvrDxfReader : public DL_CreationAdapter {
 public:
  explicit TvrDxfReader(AcDbDatabase* db) : m_db(db) {}

  int added() const { return m_added; }
  // The reader of the file, for group codes dxflib does not hand over.
  void setDxf(DL_Dxf* dxf) { m_dxf = dxf; }

  void addLayer(const DL_LayerData& data) override {
    AcDbObjectId id = Layer(data.name);
    AcDbLayerTableRecord* layer = nullptr;
    if (acdbOpenObject(layer, id, AcDb::kForWrite) != Acad::eOk) return;
    int color = attributes.getColor();
    AcCmColor c;
    if (attributes.getColor24() >= 0) {
      int rgb = attributes.getColor24();
      c.setRGB(static_cast<Adesk::UInt8>(rgb >> 16), static_cast<Adesk::UInt8>(rgb >> 8),
               static_cast<Adesk::UInt8>(rgb));
      layer->setColor(c);
    } else if (std::abs(color) >= 1 && std::abs(color) <= 255) {
      c.setColorIndex(static_cast<Adesk::UInt16>(std::abs(color)));
      layer->setColor(c);
    }
    layer->setIsOff(data.off || color < 0);
    layer->setIsFrozen((data.flags & 1) != 0);
    layer->setIsLocked((data.flags & 4) != 0);
    KeepHandle(id);
    layer->close();
  }

  void addLine(const DL_LineData& d) override {
    Add(new AcDbLine(AcGePoint3d(d.x1, d.y1, d.z1), AcGePoint3d(d.x2, d.y2, d.z2)));
  }

  void addCircle(const DL_CircleData& d) override {
    AcGeVector3d normal = Extrusion();
    Add(new AcDbCircle(tvrarx::internal::DxfOcsToWcs(AcGePoint3d(d.cx, d.cy, d.cz), normal), normal, d.radius));
  }

  void addPoint(const DL_PointData& d) override { Add(new AcDbPoint(AcGePoint3d(d.x, d.y, d.z))); }

  void addSolid(const DL_SolidData& d) override {
    Add(new AcDbSolid(AcGePoint3d(d.x[0], d.y[0], d.z[0]), AcGePoint3d(d.x[1], d.y[1], d.z[1]),
                      AcGePoint3d(d.x[2], d.y[2], d.z[2]), AcGePoint3d(d.x[3], d.y[3], d.z[3])));
  }

  // Polyface and polygon meshes: the POLYLINE, its VERTEX records, SEQEND.
  void addPolyline(const DL_PolylineData& d) override {
    FinishMesh();
    if (m_meshes.start(d.flags, Group(71), Group(72))) m_meshAttributes = getAttributes();
  }

  // VERTEX records are followed group by group: dxflib hands over neither
  // their flags nor the face records of polyface meshes.
  void processCodeValuePair(unsigned int code, const std::string& value) override {
    if (m_acis.group(code, value, DroppingBlock())) AddAcis();
    // A variable (9) ends a record as an entity (0) does.
    if (code == 9) {
      FinishFace();
      m_faces.start(value);
    }
    if (code == 0) {
      FinishFace();
      m_faces.start(value);
      FinishCurve(value);
      FinishMlineHatch(value);
      if (m_vertex.open && m_meshes.active())
        m_meshes.vertex(AcGePoint3d(m_vertex.xyz[0], m_vertex.xyz[1], m_vertex.xyz[2]), m_vertex.flags,
                        m_vertex.numbers);
      m_vertex = PendingVertex();
      m_vertex.open = value == "VERTEX";
      return;
    }
    m_faces.group(static_cast<int>(code), value);
    m_curves.group(static_cast<int>(code), value);
    m_mlineHatch.group(static_cast<int>(code), value);
    if (!m_vertex.open) return;
    if (code == 10 || code == 20 || code == 30)
      m_vertex.xyz[code / 10 - 1] = std::atof(value.c_str());
    else if (code == 70)
      m_vertex.flags = std::atoi(value.c_str());
    else if (code >= 71 && code <= 74)
      m_vertex.numbers[code - 71] = std::atoi(value.c_str());
  }

  void endSequence() override { FinishMesh(); }

  // A block definition: its entities go to the block table record of its
  // name (model and paper space blocks aside: their entities are those of
  // the ENTITIES section, or of layouts, which are not read).
  void addBlock(const DL_BlockData& d) override {
    m_inBlock = true;
    m_block = AcDbObjectId::kNull;
    const std::wstring name = TvrUtf8ToWide(d.name);
    if (name.empty() || tvrarx::internal::SameName(name.substr(0, 12), L"*Model_Space") ||
        tvrarx::internal::SameName(name.substr(0, 12), L"*Paper_Space"))
      return;
    // A second definition of a name keeps the first.
    const AcDbObjectId id = Block(name);
    if (id.isNull() || m_defined.count(id.stub())) return;
    m_defined.insert(id.stub());
    AcDbBlockTableRecord* record = nullptr;
    if (acdbOpenObject(record, id, AcDb::kForWrite) != Acad::eOk) return;
    record->setOrigin(AcGePoint3d(d.bpx, d.bpy, d.bpz));
    record->close();
    m_block = id;
  }
  void endBlock() override {
    FinishMesh();
    FinishCurve("ENDBLK");
    m_inBlock = false;
    m_block = AcDbObjectId::kNull;
  }

  void addText(const DL_TextData& d) override {
    const AcGeVector3d normal = Extrusion();
    AcDbText* text = new AcDbText;
    text->setNormal(normal);
    text->setPosition(tvrarx::internal::DxfOcsToWcs(AcGePoint3d(d.ipx, d.ipy, d.ipz), normal));
    text->setAlignmentPoint(tvrarx::internal::DxfOcsToWcs(AcGePoint3d(d.apx, d.apy, d.apz), normal));
    text->setHeight(d.height);
    text->setWidthFactor(d.xScaleFactor);
    text->setRotation(d.angle);
    text->setTextString(TvrUtf8ToWide(d.text).c_str());
    if (d.hJustification >= AcDb::kTextLeft && d.hJustification <= AcDb::kTextFit)
      text->setHorizontalMode(static_cast<AcDb::TextHorzMode>(d.hJustification));
    if (d.vJustification >= AcDb::kTextBase && d.vJustification <= AcDb::kTextTop)
      text->setVerticalMode(static_cast<AcDb::TextVertMode>(d.vJustification));
    Add(text);
  }

  // A reference to a block defined later gets the record, filled when its
  // BLOCK comes. Rows and columns of an array insert are not read: one
  // reference stands for it.
  void addInsert(const DL_InsertData& d) override {
    const std::wstring name = TvrUtf8ToWide(d.name);
    const AcDbObjectId block = name.empty() ? AcDbObjectId::kNull : Block(name);
    if (block.isNull()) return;
    const AcGeVector3d normal = Extrusion();
    AcDbBlockReference* ref =
        new AcDbBlockReference(tvrarx::internal::DxfOcsToWcs(AcGePoint3d(d.ipx, d.ipy, d.ipz), normal), block);
    ref->setNormal(normal);
    ref->setScaleFactors(AcGeScale3d(d.sx, d.sy, d.sz));
    ref->setRotation(d.angle * 3.14159265358979323846 / 180.0);
    Add(ref);
  }

  // 3DSOLID, REGION and BODY entities (dxfin_acis.cpp), each with its layer and colour.
  void AddAcis() {
    DL_Attributes current = getAttributes();
    for (const auto& made : m_acis.take()) {
      setAttributes(made.attributes);
      Add(made.entity);
    }
    setAttributes(current);
  }
  int acisPassedOver() const { return m_acis.passedOver(); }
  int curvesPassedOver() const { return m_curvesPassedOver; }

  // The multiline or hatch that the record ending here completes.
  void FinishMlineHatch(const std::string& nextType) {
    AcDbEntity* made = m_mlineHatch.next(nextType);
    if (!made) return;
    DL_Attributes current = getAttributes();
    setAttributes(tvrarx::internal::DxfAttributes(m_mlineHatch.groups()));
    Add(made);
    setAttributes(current);
  }

  // A mesh whose SEQEND never came.
  void FinishMesh() {
    AcDbEntity* mesh = m_meshes.finish();
    if (!mesh) return;
    DL_Attributes current = getAttributes();
    setAttributes(m_meshAttributes);
    Add(mesh);
    setAttributes(current);
  }

  // The 3DFACE record ending here, with its own layer and colour.
  void FinishFace() {
    DL_Attributes own;
    AcDbFace* face = m_faces.finish(&own);
    if (!face) return;
    DL_Attributes current = getAttributes();
    setAttributes(own);
    Add(face);
    setAttributes(current);
  }

  // The curve entity that the record ending here completes
  // (dxfin_curves.cpp). This runs before dxflib has taken the ended
  // record's attributes, so they come from its own groups (a polyline's
  // from its header's).
  void FinishCurve(const std::string& nextType) {
    AcDbEntity* curve = m_curves.next(nextType);
    if (!curve) {
      // Counted where Add would have kept it.
      if (m_curves.refused() && !DroppingBlock() &&
          (m_inBlock || !tvrarx::internal::DxfAttributes(m_curves.propertyGroups()).isInPaperSpace()))
        ++m_curvesPassedOver;
      return;
    }
    DL_Attributes current = getAttributes();
    setAttributes(tvrarx::internal::DxfAttributes(m_curves.propertyGroups()));
    Add(curve);
    setAttributes(current);
  }

 private:
  AcGeVector3d Extrusion() {
    const double* dir = getExtrusion()->getDirection();
    AcGeVector3d n(dir[0], dir[1], dir[2]);
    return n.isZeroLength() ? AcGeVector3d::kZAxis : n.normal();
  }

  // The layer of that name, made when missing ("" is layer 0).
  AcDbObjectId Layer(const std::string& utf8) {
    std::wstring name = utf8.empty() ? L"0" : TvrUtf8ToWide(utf8);
    AcDbLayerTable* table = nullptr;
    AcDbObjectId id;
    if (m_db->getSymbolTable(table, AcDb::kForWrite) != Acad::eOk) return m_db->layerZero();
    if (table->getAt(name.c_str(), id) != Acad::eOk) {
      AcDbLayerTableRecord* layer = new AcDbLayerTableRecord;
      if (layer->setName(name.c_str()) == Acad::eOk && table->add(id, layer) == Acad::eOk) {
        layer->close();
      } else {
        delete layer;
        id = m_db->layerZero();
      }
    }
    table->close();
    return id;
  }

  // The block table record of that name, made when missing (NULL for a
  // name the host does not take).
  AcDbObjectId Block(const std::wstring& name) {
    AcDbBlockTable* table = nullptr;
    AcDbObjectId id;
    if (m_db->getSymbolTable(table, AcDb::kForWrite) != Acad::eOk) return id;
    if (table->getAt(name.c_str(), id) != Acad::eOk) {
      AcDbBlockTableRecord* record = new AcDbBlockTableRecord;
      if (record->setName(name.c_str()) == Acad::eOk && table->add(id, record) == Acad::eOk) {
        record->close();
      } else {
        delete record;
        id = AcDbObjectId::kNull;
      }
    }
    table->close();
    return id;
  }

  // Inside a block whose entities are not kept.
  bool DroppingBlock() const { return m_inBlock && m_block.isNull(); }

  // The file's handle (group 5) names the object at the command line too.
  void KeepHandle(const AcDbObjectId& id) {
    if (attributes.getHandle() > 0) {
      wchar_t hex[20];
      swprintf(hex, 20, L"%X", static_cast<unsigned>(attributes.getHandle()));
      tvrarx::SetHandle(id, hex);
    }
  }

  int Group(int code) { return m_dxf ? m_dxf->getIntValue(code, 0) : 0; }

  void Add(AcDbEntity* made) {
    // Ours until the block takes it, also when reading fails part way.
    std::unique_ptr<AcDbEntity> ent(made);
    // Entities of dropped blocks and of paper space (group 67) stay out of
    // the drawing; those of kept blocks go to their block.
    if (DroppingBlock() || (!m_inBlock && attributes.isInPaperSpace())) return;
    ent->setDatabaseDefaults(m_db);
    ent->setLayer(Layer(attributes.getLayer()));
    int color = attributes.getColor();
    int rgb = attributes.getColor24();
    AcCmColor c;
    if (rgb >= 0) {
      c.setRGB(static_cast<Adesk::UInt8>(rgb >> 16), static_cast<Adesk::UInt8>(rgb >> 8),
               static_cast<Adesk::UInt8>(rgb));
      ent->setColor(c);
    } else if (color >= 0 && color <= 256) {
      ent->setColorIndex(static_cast<Adesk::UInt16>(color));
    }
    AcDbBlockTableRecord* space = nullptr;
    Acad::ErrorStatus es = Acad::eOk;
    if (m_inBlock) {
      es = acdbOpenObject(space, m_block, AcDb::kForWrite);
    } else {
      AcDbBlockTable* blocks = nullptr;
      es = m_db->getSymbolTable(blocks, AcDb::kForRead);
      if (es == Acad::eOk) {
        es = blocks->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite);
        blocks->close();
      }
    }
    if (es != Acad::eOk) return;
    if (PendingAddFailure() > 0 && --PendingAddFailure() == 0) throw std::bad_alloc();
    if (space->appendAcDbEntity(ent.get()) == Acad::eOk) {
      AcDbEntity* added = ent.release();
      KeepHandle(added->objectId());
      added->close();
      if (!m_inBlock) ++m_added;
    }
    space->close();
  }

  AcDbDatabase* m_db;
  int m_added = 0;
  int m_curvesPassedOver = 0;
  DL_Dxf* m_dxf = nullptr;
  bool m_inBlock = false;
  AcDbObjectId m_block;  // the block being read, NULL when its entities are dropped
  std::unordered_set<const AcDbStub*> m_defined;  // blocks a BLOCK has defined
  tvrarx::internal::DxfMlineHatchReader m_mlineHatch;
  tvrarx::internal::DxfMeshBuilder m_meshes;
  tvrarx::internal::DxfFaceReader m_faces;
  tvrarx::internal::DxfAcisReader m_acis;
  DL_Attributes m_meshAttributes;
  tvrarx::internal::DxfCurveReader m_curves;
  struct PendingVertex {
    bool open = false;
    double xyz[3] = {0, 0, 0};
    int flags = 0;
    int numbers[4] = {0, 0, 0, 0};
  } m_vertex;
};

}  // namespace

namespace tvrarx {

void FailDxfInAdd(int n) { PendingAddFailure() = n; }

namespace internal {

int DxfInCommand(CommandArgs& args) {
  std::wstring path;
  if (!args.Next(path, L"Enter name of drawing to open: ")) return RTCAN;
  std::string hostPath = TvrHostPath(path);
  // Opening a pipe or a device would wait for a writer that never comes.
  struct stat info;
  if (stat(hostPath.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    acutPrintf(L"\nThe DXF file %s could not be read: it is not a regular file.\n", path.c_str());
    return RTERROR;
  }
  {
    std::ifstream probe(hostPath.c_str());
    if (!probe) {
      acutPrintf(L"\nUnable to open DXF file %s.\n", path.c_str());
      return RTERROR;
    }
  }
  // The file is checked whole first, and what reading it added is taken
  // away again when it fails part way: a refused file leaves the drawing as
  // it was.
  DxfGroupStream groups;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  TvrDxfReader reader(db);
  DL_Dxf dxf;
  reader.setDxf(&dxf);
  std::string error;
  if (!groups.Load(hostPath)) {
    error = groups.error();
  } else {
    std::optional<DrawingSnapshot> before;
    try {
      before.emplace(db);
      if (groups.Feed(dxf, reader)) {
        reader.FinishMesh();
        reader.FinishCurve("EOF");
        reader.FinishMlineHatch("EOF");
      } else {
        error = groups.error();
      }
    } catch (const std::exception& e) {
      error = std::string("reading it failed (") + e.what() + ")";
    }
    if (!error.empty() && before) before->Restore();
  }
  if (!error.empty()) {
    acutPrintf(L"\nThe DXF file %s could not be read: %s.\n", path.c_str(), TvrUtf8ToWide(error).c_str());
    return RTERROR;
  }
  for (const std::string& note : groups.notes()) acutPrintf(L"\n%s.\n", TvrUtf8ToWide(note).c_str());
  acutPrintf(L"\n%d entities read from %s.\n", reader.added(), path.c_str());
  if (reader.acisPassedOver() > 0)
    acutPrintf(L"%d 3D solids, regions or bodies passed over (binary data, or a body that could not be rebuilt).\n",
               reader.acisPassedOver());
  if (reader.curvesPassedOver() > 0)
    acutPrintf(L"%d curves passed over (data that makes no valid curve).\n", reader.curvesPassedOver());
  return RTNORM;
}

}  // namespace internal
}  // namespace tvrarx
