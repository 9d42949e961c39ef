// AcDbBody: an entity holding a modeler body.
#include "dbbody.h"
#include "tvr_modeler.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbBody, AcDbEntity, 0, 0, 0, BODY, AutoCAD)

AcDbBody::AcDbBody() {}
AcDbBody::~AcDbBody() { tvrarx::modeler::FreeBody(m_body); }

void* AcDbBody::body() const { return tvrarx::modeler::ShapeOf(m_body) ? m_body : nullptr; }

Acad::ErrorStatus AcDbBody::setBody(const void* modelerBody) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  tvrarx::modeler::SetBody(m_body, tvrarx::modeler::ShapeOf(modelerBody));
  return Acad::eOk;
}

bool AcDbBody::isNull() const { return tvrarx::modeler::ShapeOf(m_body) == nullptr; }

Acad::ErrorStatus AcDbBody::transformBy(const AcGeMatrix3d& xform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  return tvrarx::modeler::Transform(m_body, xform);
}

Acad::ErrorStatus AcDbBody::getGeomExtents(AcDbExtents& extents) const {
  return tvrarx::modeler::Extents(m_body, extents);
}

Acad::ErrorStatus AcDbBody::copyFrom(const AcRxObject* other) {
  Acad::ErrorStatus es = AcDbEntity::copyFrom(other);
  if (es != Acad::eOk) return es;
  tvrarx::modeler::SetBody(m_body, tvrarx::modeler::ShapeOf(static_cast<const AcDbBody*>(other)->m_body));
  return Acad::eOk;
}
