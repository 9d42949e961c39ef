// dbpolymesh.h - the polygon mesh: an M by N grid of vertices, each
// direction open or closed. Reached through dbents.h as in the SDK.
#pragma once

#include "dbvertex.h"

namespace AcDb {
enum PolyMeshType { kSimpleMesh = 0, kQuadSurfaceMesh = 5, kCubicSurfaceMesh = 6, kBezierSurfaceMesh = 8 };
}  // namespace AcDb

// A vertex of the grid (k3dSimpleVertex), of the frame of a smoothed mesh
// (k3dControlVertex), or of its smoothed surface (k3dFitVertex).
class AcDbPolygonMeshVertex : public AcDbVertex {
 public:
  ACRX_DECLARE_MEMBERS(AcDbPolygonMeshVertex);
  AcDbPolygonMeshVertex();
  explicit AcDbPolygonMeshVertex(const AcGePoint3d& position);
  virtual ~AcDbPolygonMeshVertex();

  AcDb::Vertex3dType vertexType() const { return m_type; }
  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& position);

  virtual Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  virtual Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  virtual Acad::ErrorStatus copyFrom(const AcRxObject* other) override;

  // Stand-in-only: the type a drawing file gives a vertex.
  void tvrSetVertexType(AcDb::Vertex3dType type) { m_type = type; }

 private:
  AcGePoint3d m_position;
  AcDb::Vertex3dType m_type = AcDb::k3dSimpleVertex;
};

// Vertex (row r, column c) is the (r * nSize + c)-th vertex appended.
class AcDbPolygonMesh : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbPolygonMesh);
  AcDbPolygonMesh();
  // Makes mSize * nSize vertices from the points (refused with
  // eInvalidInput, nothing made, when the counts do not match).
  AcDbPolygonMesh(AcDb::PolyMeshType pType, Adesk::Int16 mSize, Adesk::Int16 nSize,
                  const AcGePoint3dArray& vertices, Adesk::Boolean mClosed = true,
                  Adesk::Boolean nClosed = true);
  virtual ~AcDbPolygonMesh();

  AcDb::PolyMeshType polyMeshType() const { return m_type; }
  Acad::ErrorStatus setPolyMeshType(AcDb::PolyMeshType type);
  Adesk::Int16 mSize() const { return m_mSize; }
  Acad::ErrorStatus setMSize(Adesk::Int16 size);
  Adesk::Int16 nSize() const { return m_nSize; }
  Acad::ErrorStatus setNSize(Adesk::Int16 size);
  Adesk::Boolean isMClosed() const { return m_mClosed; }
  Acad::ErrorStatus makeMClosed();
  Acad::ErrorStatus makeMOpen();
  Adesk::Boolean isNClosed() const { return m_nClosed; }
  Acad::ErrorStatus makeNClosed();
  Acad::ErrorStatus makeNOpen();
  Adesk::Int16 mSurfaceDensity() const { return m_mDensity; }
  Acad::ErrorStatus setMSurfaceDensity(Adesk::Int16 density);
  Adesk::Int16 nSurfaceDensity() const { return m_nDensity; }
  Acad::ErrorStatus setNSurfaceDensity(Adesk::Int16 density);

  Acad::ErrorStatus appendVertex(AcDbPolygonMeshVertex* vertex);
  Acad::ErrorStatus appendVertex(AcDbObjectId& id, AcDbPolygonMeshVertex* vertex);
  // Every vertex in the order appended. The caller deletes the iterator.
  AcDbObjectIterator* vertexIterator() const;

  virtual Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  virtual Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  virtual Acad::ErrorStatus copyFrom(const AcRxObject* other) override;

 private:
  tvrarx::SubentityList m_vertices;
  AcDb::PolyMeshType m_type = AcDb::kSimpleMesh;
  Adesk::Int16 m_mSize = 0, m_nSize = 0, m_mDensity = 6, m_nDensity = 6;
  Adesk::Boolean m_mClosed = false, m_nClosed = false;
};
