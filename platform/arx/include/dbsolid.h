// dbsolid.h - the 2D solid (a filled triangle or quadrilateral), reached
// through dbents.h as in the SDK.
#pragma once

#include "dbmain.h"

// Corners in the host's order: 0, 1, then 2 across from 0 and 3 across from
// 1, so the outline runs 0, 1, 3, 2; a triangle repeats its third corner.
class AcDbSolid : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbSolid);
  AcDbSolid();
  AcDbSolid(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2, const AcGePoint3d& pt3);
  AcDbSolid(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2);
  virtual ~AcDbSolid();

  // Index 0..3; anything else gives eInvalidIndex.
  Acad::ErrorStatus getPointAt(Adesk::UInt16 idx, AcGePoint3d& pntRes) const;
  Acad::ErrorStatus setPointAt(Adesk::UInt16 idx, const AcGePoint3d& pnt);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double t);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);

  virtual Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  virtual Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  virtual Acad::ErrorStatus copyFrom(const AcRxObject* other) override;

 private:
  AcGePoint3d m_point[4];
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  double m_thickness = 0.0;
};
