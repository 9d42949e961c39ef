// AcDbPolygonMesh and its vertices.
#include "arx_internal.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbPolygonMeshVertex, AcDbVertex, 0, 0, 0, VERTEX, AutoCAD)
ACRX_DXF_DEFINE_MEMBERS(AcDbPolygonMesh, AcDbEntity, 0, 0, 0, POLYLINE, AutoCAD)

#define TVR_WRITE_CHECK() \
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite

// ------------------------------------------------------------- vertex

AcDbPolygonMeshVertex::AcDbPolygonMeshVertex() {}
AcDbPolygonMeshVertex::AcDbPolygonMeshVertex(const AcGePoint3d& position) : m_position(position) {}
AcDbPolygonMeshVertex::~AcDbPolygonMeshVertex() {}

Acad::ErrorStatus AcDbPolygonMeshVertex::setPosition(const AcGePoint3d& position) {
  TVR_WRITE_CHECK();
  m_position = position;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolygonMeshVertex::transformBy(const AcGeMatrix3d& xform) {
  TVR_WRITE_CHECK();
  m_position.transformBy(xform);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolygonMeshVertex::getGeomExtents(AcDbExtents& extents) const {
  extents = AcDbExtents();
  extents.addPoint(m_position);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolygonMeshVertex::copyFrom(const AcRxObject* other) {
  Acad::ErrorStatus es = AcDbEntity::copyFrom(other);
  if (es != Acad::eOk) return es;
  const AcDbPolygonMeshVertex* src = static_cast<const AcDbPolygonMeshVertex*>(other);
  m_position = src->m_position;
  m_type = src->m_type;
  return Acad::eOk;
}

// --------------------------------------------------------------- mesh

AcDbPolygonMesh::AcDbPolygonMesh() {}

AcDbPolygonMesh::AcDbPolygonMesh(AcDb::PolyMeshType pType, Adesk::Int16 mSize, Adesk::Int16 nSize,
                                 const AcGePoint3dArray& vertices, Adesk::Boolean mClosed, Adesk::Boolean nClosed)
    : m_type(pType), m_mSize(mSize), m_nSize(nSize), m_mClosed(mClosed), m_nClosed(nClosed) {
  if (mSize < 1 || nSize < 1 || vertices.length() != static_cast<int>(mSize) * nSize) return;
  for (int i = 0; i < vertices.length(); ++i) appendVertex(new AcDbPolygonMeshVertex(vertices[i]));
}

AcDbPolygonMesh::~AcDbPolygonMesh() {}

Acad::ErrorStatus AcDbPolygonMesh::setPolyMeshType(AcDb::PolyMeshType type) {
  TVR_WRITE_CHECK();
  m_type = type;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolygonMesh::setMSize(Adesk::Int16 size) {
  TVR_WRITE_CHECK();
  if (size < 1) return Acad::eInvalidInput;
  m_mSize = size;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolygonMesh::setNSize(Adesk::Int16 size) {
  TVR_WRITE_CHECK();
  if (size < 1) return Acad::eInvalidInput;
  m_nSize = size;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolygonMesh::makeMClosed() {
  TVR_WRITE_CHECK();
  m_mClosed = true;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolygonMesh::makeMOpen() {
  TVR_WRITE_CHECK();
  m_mClosed = false;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolygonMesh::makeNClosed() {
  TVR_WRITE_CHECK();
  m_nClosed = true;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolygonMesh::makeNOpen() {
  TVR_WRITE_CHECK();
  m_nClosed = false;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolygonMesh::setMSurfaceDensity(Adesk::Int16 density) {
  TVR_WRITE_CHECK();
  if (density < 2) return Acad::eInvalidInput;
  m_mDensity = density;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolygonMesh::setNSurfaceDensity(Adesk::Int16 density) {
  TVR_WRITE_CHECK();
  if (density < 2) return Acad::eInvalidInput;
  m_nDensity = density;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolygonMesh::appendVertex(AcDbPolygonMeshVertex* vertex) {
  AcDbObjectId id;
  return appendVertex(id, vertex);
}

Acad::ErrorStatus AcDbPolygonMesh::appendVertex(AcDbObjectId& id, AcDbPolygonMeshVertex* vertex) {
  return m_vertices.append(this, id, vertex);
}

AcDbObjectIterator* AcDbPolygonMesh::vertexIterator() const { return m_vertices.newIterator(this); }

Acad::ErrorStatus AcDbPolygonMesh::transformBy(const AcGeMatrix3d& xform) {
  TVR_WRITE_CHECK();
  // The vertices move with their owner, open or not.
  for (size_t i = 0; i < m_vertices.size(); ++i) {
    AcDbEntity* v = m_vertices.at(i);
    bool& writer = TvrDbAccess::writer(v);
    const bool was = writer;
    if (v->isDatabaseResident()) writer = true;
    v->transformBy(xform);
    writer = was;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolygonMesh::getGeomExtents(AcDbExtents& extents) const {
  extents = AcDbExtents();
  bool any = false;
  for (size_t i = 0; i < m_vertices.size(); ++i)
    if (const AcDbPolygonMeshVertex* v = AcDbPolygonMeshVertex::cast(m_vertices.at(i)))
      if (!m_vertices.isErased(i)) {
        extents.addPoint(v->position());
        any = true;
      }
  return any ? Acad::eOk : Acad::eInvalidExtents;
}

Acad::ErrorStatus AcDbPolygonMesh::copyFrom(const AcRxObject* other) {
  Acad::ErrorStatus es = AcDbEntity::copyFrom(other);
  if (es != Acad::eOk) return es;
  const AcDbPolygonMesh* src = static_cast<const AcDbPolygonMesh*>(other);
  m_vertices.copyFrom(src->m_vertices);
  m_type = src->m_type;
  m_mSize = src->m_mSize;
  m_nSize = src->m_nSize;
  m_mDensity = src->m_mDensity;
  m_nDensity = src->m_nDensity;
  m_mClosed = src->m_mClosed;
  m_nClosed = src->m_nClosed;
  return Acad::eOk;
}
