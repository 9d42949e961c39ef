// The entity classes: line, circle, point, 3D face.
#include <cmath>

#include "dbents.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbCurve, AcDbEntity)
ACRX_DXF_DEFINE_MEMBERS(AcDbLine, AcDbCurve, 0, 0, 0, LINE, AutoCAD)
ACRX_DXF_DEFINE_MEMBERS(AcDbCircle, AcDbCurve, 0, 0, 0, CIRCLE, AutoCAD)
ACRX_DXF_DEFINE_MEMBERS(AcDbPoint, AcDbEntity, 0, 0, 0, POINT, AutoCAD)
ACRX_DXF_DEFINE_MEMBERS(AcDbFace, AcDbEntity, 0, 0, 0, 3DFACE, AutoCAD)

#define TVR_WRITE_CHECK() \
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite

// --------------------------------------------------------------- curve

AcDbCurve::AcDbCurve() {}
AcDbCurve::~AcDbCurve() {}
Acad::ErrorStatus AcDbCurve::getStartPoint(AcGePoint3d&) const { return Acad::eNotImplementedYet; }
Acad::ErrorStatus AcDbCurve::getEndPoint(AcGePoint3d&) const { return Acad::eNotImplementedYet; }

// ---------------------------------------------------------------- line

AcDbLine::AcDbLine() {}
AcDbLine::AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end) : m_start(start), m_end(end) {}
AcDbLine::~AcDbLine() {}

Acad::ErrorStatus AcDbLine::setStartPoint(const AcGePoint3d& p) {
  TVR_WRITE_CHECK();
  m_start = p;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::setEndPoint(const AcGePoint3d& p) {
  TVR_WRITE_CHECK();
  m_end = p;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::setNormal(const AcGeVector3d& n) {
  TVR_WRITE_CHECK();
  if (n.isZeroLength()) return Acad::eInvalidInput;
  m_normal = n.normal();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::setThickness(double t) {
  TVR_WRITE_CHECK();
  m_thickness = t;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::getStartPoint(AcGePoint3d& p) const {
  p = m_start;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::getEndPoint(AcGePoint3d& p) const {
  p = m_end;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::transformBy(const AcGeMatrix3d& xform) {
  TVR_WRITE_CHECK();
  m_start.transformBy(xform);
  m_end.transformBy(xform);
  m_normal.transformBy(xform).normalize();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::getGeomExtents(AcDbExtents& extents) const {
  extents = AcDbExtents();
  extents.addPoint(m_start);
  extents.addPoint(m_end);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::copyFrom(const AcRxObject* other) {
  Acad::ErrorStatus es = AcDbEntity::copyFrom(other);
  if (es != Acad::eOk) return es;
  const AcDbLine* src = static_cast<const AcDbLine*>(other);
  m_start = src->m_start;
  m_end = src->m_end;
  m_normal = src->m_normal;
  m_thickness = src->m_thickness;
  return Acad::eOk;
}

// -------------------------------------------------------------- circle

AcDbCircle::AcDbCircle() {}
AcDbCircle::AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
    : m_center(center), m_normal(normal.normal()), m_radius(radius) {}
AcDbCircle::~AcDbCircle() {}

Acad::ErrorStatus AcDbCircle::setCenter(const AcGePoint3d& c) {
  TVR_WRITE_CHECK();
  m_center = c;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::setRadius(double r) {
  TVR_WRITE_CHECK();
  if (!(r > 0.0)) return Acad::eInvalidInput;
  m_radius = r;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::setNormal(const AcGeVector3d& n) {
  TVR_WRITE_CHECK();
  if (n.isZeroLength()) return Acad::eInvalidInput;
  m_normal = n.normal();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::setThickness(double t) {
  TVR_WRITE_CHECK();
  m_thickness = t;
  return Acad::eOk;
}

namespace {

// A unit vector in the circle's plane: the host's arbitrary-axis rule.
AcGeVector3d PlaneXAxis(const AcGeVector3d& normal) {
  AcGeVector3d n = normal.normal();
  AcGeVector3d ax = (std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64)
                        ? AcGeVector3d::kYAxis.crossProduct(n)
                        : AcGeVector3d::kZAxis.crossProduct(n);
  return ax.normal();
}

}  // namespace

Acad::ErrorStatus AcDbCircle::getStartPoint(AcGePoint3d& p) const {
  p = m_center + PlaneXAxis(m_normal) * m_radius;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::getEndPoint(AcGePoint3d& p) const { return getStartPoint(p); }
Acad::ErrorStatus AcDbCircle::transformBy(const AcGeMatrix3d& xform) {
  TVR_WRITE_CHECK();
  AcGePoint3d rim;
  getStartPoint(rim);
  m_center.transformBy(xform);
  rim.transformBy(xform);
  m_radius = m_center.distanceTo(rim);
  m_normal.transformBy(xform).normalize();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::getGeomExtents(AcDbExtents& extents) const {
  // Exact box of a circle in any plane: per axis r * sqrt(1 - n_i^2).
  AcGeVector3d n = m_normal.normal();
  AcGeVector3d half(m_radius * std::sqrt(std::fmax(0.0, 1.0 - n.x * n.x)),
                    m_radius * std::sqrt(std::fmax(0.0, 1.0 - n.y * n.y)),
                    m_radius * std::sqrt(std::fmax(0.0, 1.0 - n.z * n.z)));
  extents = AcDbExtents();
  extents.addPoint(m_center - half);
  extents.addPoint(m_center + half);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::copyFrom(const AcRxObject* other) {
  Acad::ErrorStatus es = AcDbEntity::copyFrom(other);
  if (es != Acad::eOk) return es;
  const AcDbCircle* src = static_cast<const AcDbCircle*>(other);
  m_center = src->m_center;
  m_normal = src->m_normal;
  m_radius = src->m_radius;
  m_thickness = src->m_thickness;
  return Acad::eOk;
}

// --------------------------------------------------------------- point

AcDbPoint::AcDbPoint() {}
AcDbPoint::AcDbPoint(const AcGePoint3d& position) : m_position(position) {}
AcDbPoint::~AcDbPoint() {}

Acad::ErrorStatus AcDbPoint::setPosition(const AcGePoint3d& p) {
  TVR_WRITE_CHECK();
  m_position = p;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPoint::setThickness(double t) {
  TVR_WRITE_CHECK();
  m_thickness = t;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPoint::setNormal(const AcGeVector3d& n) {
  TVR_WRITE_CHECK();
  if (n.isZeroLength()) return Acad::eInvalidInput;
  m_normal = n.normal();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPoint::transformBy(const AcGeMatrix3d& xform) {
  TVR_WRITE_CHECK();
  m_position.transformBy(xform);
  m_normal.transformBy(xform).normalize();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPoint::getGeomExtents(AcDbExtents& extents) const {
  extents = AcDbExtents();
  extents.addPoint(m_position);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPoint::copyFrom(const AcRxObject* other) {
  Acad::ErrorStatus es = AcDbEntity::copyFrom(other);
  if (es != Acad::eOk) return es;
  const AcDbPoint* src = static_cast<const AcDbPoint*>(other);
  m_position = src->m_position;
  m_normal = src->m_normal;
  m_thickness = src->m_thickness;
  return Acad::eOk;
}

// ------------------------------------------------------------ 3D face

AcDbFace::AcDbFace() {}

AcDbFace::AcDbFace(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2, const AcGePoint3d& pt3,
                   Adesk::Boolean e0vis, Adesk::Boolean e1vis, Adesk::Boolean e2vis, Adesk::Boolean e3vis)
    : m_vertex{pt0, pt1, pt2, pt3}, m_visible{e0vis, e1vis, e2vis, e3vis} {}

AcDbFace::AcDbFace(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2, Adesk::Boolean e0vis,
                   Adesk::Boolean e1vis, Adesk::Boolean e2vis, Adesk::Boolean e3vis)
    : m_vertex{pt0, pt1, pt2, pt2}, m_visible{e0vis, e1vis, e2vis, e3vis} {}

AcDbFace::~AcDbFace() {}

Acad::ErrorStatus AcDbFace::getVertexAt(Adesk::UInt16 index, AcGePoint3d& point) const {
  if (index > 3) return Acad::eInvalidIndex;
  point = m_vertex[index];
  return Acad::eOk;
}
Acad::ErrorStatus AcDbFace::setVertexAt(Adesk::UInt16 index, const AcGePoint3d& point) {
  TVR_WRITE_CHECK();
  if (index > 3) return Acad::eInvalidIndex;
  m_vertex[index] = point;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbFace::isEdgeVisibleAt(Adesk::UInt16 index, Adesk::Boolean& visible) const {
  if (index > 3) return Acad::eInvalidIndex;
  visible = m_visible[index];
  return Acad::eOk;
}
Acad::ErrorStatus AcDbFace::makeEdgeVisibleAt(Adesk::UInt16 index) {
  TVR_WRITE_CHECK();
  if (index > 3) return Acad::eInvalidIndex;
  m_visible[index] = true;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbFace::makeEdgeInvisibleAt(Adesk::UInt16 index) {
  TVR_WRITE_CHECK();
  if (index > 3) return Acad::eInvalidIndex;
  m_visible[index] = false;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbFace::transformBy(const AcGeMatrix3d& xform) {
  TVR_WRITE_CHECK();
  for (AcGePoint3d& v : m_vertex) v.transformBy(xform);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbFace::getGeomExtents(AcDbExtents& extents) const {
  extents = AcDbExtents();
  for (const AcGePoint3d& v : m_vertex) extents.addPoint(v);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbFace::copyFrom(const AcRxObject* other) {
  Acad::ErrorStatus es = AcDbEntity::copyFrom(other);
  if (es != Acad::eOk) return es;
  const AcDbFace* src = static_cast<const AcDbFace*>(other);
  for (int i = 0; i < 4; ++i) {
    m_vertex[i] = src->m_vertex[i];
    m_visible[i] = src->m_visible[i];
  }
  return Acad::eOk;
}
