// AcDbSolid: the 2D solid.
#include "dbents.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbSolid, AcDbEntity, 0, 0, 0, SOLID, AutoCAD)

AcDbSolid::AcDbSolid() {}
AcDbSolid::AcDbSolid(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2, const AcGePoint3d& pt3)
    : m_point{pt0, pt1, pt2, pt3} {}
AcDbSolid::AcDbSolid(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2)
    : m_point{pt0, pt1, pt2, pt2} {}
AcDbSolid::~AcDbSolid() {}

Acad::ErrorStatus AcDbSolid::getPointAt(Adesk::UInt16 idx, AcGePoint3d& pntRes) const {
  if (idx > 3) return Acad::eInvalidIndex;
  pntRes = m_point[idx];
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::setPointAt(Adesk::UInt16 idx, const AcGePoint3d& pnt) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (idx > 3) return Acad::eInvalidIndex;
  m_point[idx] = pnt;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::setThickness(double t) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_thickness = t;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::setNormal(const AcGeVector3d& n) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (n.isZeroLength()) return Acad::eInvalidInput;
  m_normal = n.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::transformBy(const AcGeMatrix3d& xform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  for (AcGePoint3d& p : m_point) p.transformBy(xform);
  m_normal.transformBy(xform).normalize();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::getGeomExtents(AcDbExtents& extents) const {
  extents = AcDbExtents();
  for (const AcGePoint3d& p : m_point) extents.addPoint(p);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::copyFrom(const AcRxObject* other) {
  Acad::ErrorStatus es = AcDbEntity::copyFrom(other);
  if (es != Acad::eOk) return es;
  const AcDbSolid* src = static_cast<const AcDbSolid*>(other);
  for (int i = 0; i < 4; ++i) m_point[i] = src->m_point[i];
  m_normal = src->m_normal;
  m_thickness = src->m_thickness;
  return Acad::eOk;
}
