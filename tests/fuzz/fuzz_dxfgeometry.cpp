// Fuzz target: the host reading a DXF file ("_dxfin"), then every entity of
// model space and of every block through the conversion layer's dispatch
// (TVRAcadGeometry::EntityToON, and so the explode of solids, regions and
// bodies, multilines, hatches and block references), and the meshes it
// gives back into a polyface mesh and a subdivision mesh.
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <vector>

#include "TVRAcadGeometry.h"
#include "arxHeaders.h"
#include "dbpolymesh.h"
#include "fuzz_input.h"
#include "tvr_arx.h"
#include "tvr_format.h"
#include "tvr_ui.h"

namespace {

// Every block of the drawing with its entities; the blocks that are no
// layout become the definitions block references are looked up in.
struct Blocks {
  std::vector<AcDbObjectId> entities;
  ON_ClassArray<ON_InstanceDefinition> definitions;
};

Blocks ReadBlocks() {
  Blocks blocks;
  AcDbBlockTable* table = nullptr;
  if (acdbHostApplicationServices()->workingDatabase()->getSymbolTable(table, AcDb::kForRead) != Acad::eOk)
    return blocks;
  AcDbSymbolTableIterator* it = nullptr;
  if (table->newIterator(it) == Acad::eOk) {
    for (; !it->done(); it->step()) {
      AcDbSymbolTableRecord* record = nullptr;
      if (it->getRecord(record, AcDb::kForRead) != Acad::eOk) continue;
      AcDbBlockTableRecord* block = AcDbBlockTableRecord::cast(record);
      if (block && !block->isLayout()) {
        const ACHAR* name = nullptr;
        block->getName(name);
        ON_InstanceDefinition d;
        d.SetName(name);
        ON_UUID uuid = ON_nil_uuid;
        uuid.Data1 = static_cast<unsigned int>(blocks.definitions.Count() + 1);
        d.SetUuid(uuid);
        blocks.definitions.Append(d);
      }
      AcDbBlockTableRecordIterator* entities = nullptr;
      if (block && block->newIterator(entities) == Acad::eOk) {
        for (; !entities->done(); entities->step()) {
          AcDbObjectId id;
          if (entities->getEntityId(id) == Acad::eOk) blocks.entities.push_back(id);
        }
        delete entities;
      }
      record->close();
    }
    delete it;
  }
  table->close();
  return blocks;
}

// The mesh into a polyface mesh in no database: one of at most 32767
// vertices whose faces name its vertices must go in whole.
void ToPolyFace(const ON_Mesh& mesh) {
  bool inRange = mesh.m_V.Count() <= 32767;
  for (int f = 0; f < mesh.m_F.Count() && inRange; ++f)
    for (int k = 0; k < 4; ++k)
      if (mesh.m_F[f].vi[k] < 0 || mesh.m_F[f].vi[k] >= mesh.m_V.Count()) inRange = false;
  AcDbPolyFaceMesh* polyface = new AcDbPolyFaceMesh;
  const int converted = TVRAcadGeometry::MeshToPolyFaceMesh(mesh, polyface);
  if (converted != (inRange ? 1 : 0)) __builtin_trap();
  // The counts are 16-bit.
  if (converted && mesh.m_F.Count() <= 32767 &&
      (polyface->numVertices() != mesh.m_V.Count() || polyface->numFaces() != mesh.m_F.Count()))
    __builtin_trap();
  delete polyface;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tvrarx::ResetDatabase();
  tvrui::ClearTranscript();
  const std::string path = fuzzinput::WriteFile(".dxf", data, size);
  if (acedCommand(RTSTR, L"_dxfin", RTSTR, TvrUtf8ToWide(path).c_str(), RTNONE) == RTNORM) {
    const Blocks blocks = ReadBlocks();
    ON_SimpleArray<ON_Geometry*> objects;
    for (const AcDbObjectId& id : blocks.entities) {
      AcDbEntity* entity = nullptr;
      if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) continue;
      TVRAcadGeometry::EntityToON(entity, objects, blocks.definitions);
      entity->close();
    }
    for (int i = 0; i < objects.Count(); ++i) {
      // An instance places one of the definitions given.
      if (const ON_InstanceRef* instance = ON_InstanceRef::Cast(objects[i])) {
        const unsigned int n = instance->m_instance_definition_uuid.Data1;
        if (n == 0 || n > static_cast<unsigned int>(blocks.definitions.Count())) __builtin_trap();
      }
      if (const ON_Mesh* mesh = ON_Mesh::Cast(objects[i])) {
        ToPolyFace(*mesh);
        TVRAcadGeometry::CreateSubDMesh(*mesh, _T("0"), AcCmColor());
      }
      delete objects[i];
    }
  }
  std::remove(path.c_str());
  return 0;
}
