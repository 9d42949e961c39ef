// AcDb3dSolid: primitives, modeler body, STL output.
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <Standard_Failure.hxx>
#include <gp_GTrsf.hxx>

#include "dbsol3d.h"
#include "tvr_modeler.h"

ACRX_DXF_DEFINE_MEMBERS(AcDb3dSolid, AcDbEntity, 0, 0, 0, 3DSOLID, AutoCAD)

namespace {

bool Positive(double v) { return v > 0.0 && std::isfinite(v); }

// Replaces the solid's body with what make() builds.
template <class Make>
Acad::ErrorStatus Build(AcDb3dSolid* solid, Make make) {
  if (!solid->isWriteEnabled()) return Acad::eNotOpenForWrite;
  try {
    TopoDS_Shape shape = make();
    if (shape.IsNull()) return Acad::eGeneralModelingFailure;
    return solid->setBody(&shape);
  } catch (const Standard_Failure&) {
    return Acad::eGeneralModelingFailure;
  }
}

}  // namespace

AcDb3dSolid::AcDb3dSolid() {}
AcDb3dSolid::~AcDb3dSolid() { tvrarx::modeler::FreeBody(m_body); }

Acad::ErrorStatus AcDb3dSolid::createBox(double x, double y, double z) {
  if (!Positive(x) || !Positive(y) || !Positive(z)) return Acad::eInvalidInput;
  return Build(this, [&] { return BRepPrimAPI_MakeBox(gp_Pnt(-x / 2, -y / 2, -z / 2), x, y, z).Shape(); });
}

Acad::ErrorStatus AcDb3dSolid::createFrustum(double height, double xRadius, double yRadius, double topXRadius) {
  if (!Positive(height) || !Positive(xRadius) || !Positive(yRadius) || !(topXRadius >= 0.0) ||
      !std::isfinite(topXRadius))
    return Acad::eInvalidInput;
  return Build(this, [&]() -> TopoDS_Shape {
    const gp_Ax2 axis(gp_Pnt(0, 0, -height / 2), gp_Dir(0, 0, 1));
    TopoDS_Shape round = topXRadius == xRadius
                             ? BRepPrimAPI_MakeCylinder(axis, xRadius, height).Shape()
                             : BRepPrimAPI_MakeCone(axis, xRadius, topXRadius, height).Shape();
    if (yRadius == xRadius) return round;
    // An elliptic base: the round one stretched along y.
    gp_GTrsf stretch;
    stretch.SetValue(2, 2, yRadius / xRadius);
    BRepBuilderAPI_GTransform g(round, stretch, Standard_True);
    return g.IsDone() ? g.Shape() : TopoDS_Shape();
  });
}

Acad::ErrorStatus AcDb3dSolid::createSphere(double radius) {
  if (!Positive(radius)) return Acad::eInvalidInput;
  return Build(this, [&] { return BRepPrimAPI_MakeSphere(gp_Pnt(0, 0, 0), radius).Shape(); });
}

Acad::ErrorStatus AcDb3dSolid::createTorus(double majorRadius, double minorRadius) {
  if (!Positive(majorRadius) || !Positive(minorRadius) || !(minorRadius < majorRadius)) return Acad::eInvalidInput;
  return Build(this, [&] { return BRepPrimAPI_MakeTorus(majorRadius, minorRadius).Shape(); });
}

Acad::ErrorStatus AcDb3dSolid::createWedge(double x, double y, double z) {
  if (!Positive(x) || !Positive(y) || !Positive(z)) return Acad::eInvalidInput;
  return Build(this, [&]() -> TopoDS_Shape {
    // The triangle in the plane y = -y/2, swept along +y.
    BRepBuilderAPI_MakePolygon profile(gp_Pnt(-x / 2, -y / 2, -z / 2), gp_Pnt(x / 2, -y / 2, -z / 2),
                                       gp_Pnt(-x / 2, -y / 2, z / 2), Standard_True);
    BRepBuilderAPI_MakeFace face(profile.Wire(), Standard_True);
    return BRepPrimAPI_MakePrism(face.Face(), gp_Vec(0, y, 0)).Shape();
  });
}

Acad::ErrorStatus AcDb3dSolid::stlOut(const ACHAR* fileName, Adesk::Boolean asciiFormat) const {
  if (!isReadEnabled()) return Acad::eNotOpenForRead;
  return tvrarx::modeler::WriteStl(m_body, fileName, asciiFormat ? true : false);
}

void* AcDb3dSolid::body() const { return tvrarx::modeler::ShapeOf(m_body) ? m_body : nullptr; }

Acad::ErrorStatus AcDb3dSolid::setBody(const void* modelerBody) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  tvrarx::modeler::SetBody(m_body, tvrarx::modeler::ShapeOf(modelerBody));
  return Acad::eOk;
}

bool AcDb3dSolid::isNull() const { return tvrarx::modeler::ShapeOf(m_body) == nullptr; }

Acad::ErrorStatus AcDb3dSolid::transformBy(const AcGeMatrix3d& xform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  return tvrarx::modeler::Transform(m_body, xform);
}

Acad::ErrorStatus AcDb3dSolid::getGeomExtents(AcDbExtents& extents) const {
  return tvrarx::modeler::Extents(m_body, extents);
}

Acad::ErrorStatus AcDb3dSolid::copyFrom(const AcRxObject* other) {
  Acad::ErrorStatus es = AcDbEntity::copyFrom(other);
  if (es != Acad::eOk) return es;
  const AcDb3dSolid* src = static_cast<const AcDb3dSolid*>(other);
  tvrarx::modeler::SetBody(m_body, tvrarx::modeler::ShapeOf(src->m_body));
  return Acad::eOk;
}
