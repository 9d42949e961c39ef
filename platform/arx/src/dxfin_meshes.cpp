// "_dxfin": polyface meshes (POLYLINE flag 64) and polygon meshes (flag 16).
#include "dxfin_meshes.h"

namespace tvrarx {
namespace internal {

bool DxfMeshBuilder::start(int flags, int count71, int count72) {
  delete m_entity;
  m_entity = nullptr;
  if (flags & 64) {
    m_entity = new AcDbPolyFaceMesh;
  } else if (flags & 16) {
    AcDbPolygonMesh* mesh = new AcDbPolygonMesh;
    // M and N are 16-bit in the drawing as in the host.
    mesh->setMSize(static_cast<Adesk::Int16>(count71));
    mesh->setNSize(static_cast<Adesk::Int16>(count72));
    if (flags & 1) mesh->makeMClosed();
    if (flags & 32) mesh->makeNClosed();
    if (flags & 4) mesh->setPolyMeshType(AcDb::kCubicSurfaceMesh);
    m_entity = mesh;
  }
  return m_entity != nullptr;
}

void DxfMeshBuilder::vertex(const AcGePoint3d& position, int flags, const int numbers[4]) {
  if (AcDbPolyFaceMesh* pface = AcDbPolyFaceMesh::cast(m_entity)) {
    if ((flags & 128) && (flags & 64)) {
      pface->appendVertex(new AcDbPolyFaceMeshVertex(position));
    } else if (flags & 128) {
      // Vertex numbers with their signs (a negative one hides an edge).
      pface->appendFaceRecord(new AcDbFaceRecord(
          static_cast<Adesk::Int16>(numbers[0]), static_cast<Adesk::Int16>(numbers[1]),
          static_cast<Adesk::Int16>(numbers[2]), static_cast<Adesk::Int16>(numbers[3])));
    }
  } else if (AcDbPolygonMesh* mesh = AcDbPolygonMesh::cast(m_entity)) {
    AcDbPolygonMeshVertex* v = new AcDbPolygonMeshVertex(position);
    if (flags & 8)
      v->tvrSetVertexType(AcDb::k3dFitVertex);
    else if (flags & 16)
      v->tvrSetVertexType(AcDb::k3dControlVertex);
    mesh->appendVertex(v);
  }
}

AcDbEntity* DxfMeshBuilder::finish() {
  AcDbEntity* done = m_entity;
  m_entity = nullptr;
  return done;
}

}  // namespace internal
}  // namespace tvrarx
