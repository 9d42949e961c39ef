// dbbody.h - bodies: modeler bodies that need not be closed solids. The
// modeler body is an Open CASCADE shape held by the entity.
#pragma once

#include "dbmain.h"

class AcDbBody : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbBody);
  AcDbBody();
  virtual ~AcDbBody();

  // As AcDb3dSolid: the entity keeps its body; setBody copies.
  void* body() const;
  Acad::ErrorStatus setBody(const void* modelerBody);
  bool isNull() const;

  virtual Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  virtual Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  virtual Acad::ErrorStatus copyFrom(const AcRxObject* other) override;

 private:
  AcDbBody(const AcDbBody&) = delete;
  AcDbBody& operator=(const AcDbBody&) = delete;
  void* m_body = nullptr;
};
