#include "tvr_geometry_internal.h"

ON_Object::~ON_Object() = default;

ON::object_type ON_Object::ObjectType() const
{
  return ON::unknown_object_type;
}

ON_Geometry::~ON_Geometry() = default;

ON_BoundingBox ON_Geometry::BoundingBox() const
{
  ON_BoundingBox bbox;
  if (!GetBBox(&bbox.m_min.x, &bbox.m_max.x, false))
    bbox.Destroy();
  return bbox;
}

ON_BOOL32 ON_Geometry::GetBoundingBox(ON_BoundingBox& bbox, int bGrowBox) const
{
  return GetBBox(&bbox.m_min.x, &bbox.m_max.x, bGrowBox && bbox.IsValid());
}

ON_BOOL32 ON_Geometry::Translate(const ON_3dVector& delta)
{
  if (delta.IsZero())
    return true;
  if (!delta.IsValid())
    return false;
  ON_Xform xf;
  xf.Translation(delta);
  return Transform(xf);
}

ON_BOOL32 ON_Geometry::Rotate(double angle, const ON_3dVector& axis, const ON_3dPoint& center)
{
  if (angle == 0.0)
    return true;
  ON_Xform xf;
  xf.Rotation(angle, axis, center);
  return Transform(xf);
}

ON_BOOL32 ON_Geometry::Scale(double s)
{
  if (s == 1.0)
    return true;
  ON_Xform xf;
  xf.Scale(s, s, s);
  return Transform(xf);
}

// Grows or sets a box held as two double triples.
void TvrGrowBox(double* boxmin, double* boxmax, const ON_BoundingBox& box, bool bGrowBox)
{
  if (!box.IsValid())
    return;
  ON_BoundingBox b{ON_3dPoint(boxmin), ON_3dPoint(boxmax)};
  if (bGrowBox && b.IsValid())
    b.Union(box);
  else
    b = box;
  for (int i = 0; i < 3; i++)
  {
    boxmin[i] = b.m_min[i];
    boxmax[i] = b.m_max[i];
  }
}

// ---- ON_Point

ON_Point& ON_Point::operator=(const ON_3dPoint& pt)
{
  point = pt;
  return *this;
}

ON_BOOL32 ON_Point::IsValid(ON_TextLog* text_log) const
{
  bool ok = point.IsValid();
  if (!ok && text_log)
    text_log->Print("ON_Point::point is not valid.\n");
  return ok;
}

ON::object_type ON_Point::ObjectType() const { return ON::point_object; }
ON_Object* ON_Point::DuplicateObject() const { return new ON_Point(*this); }
int ON_Point::Dimension() const { return 3; }

ON_BOOL32 ON_Point::GetBBox(double* boxmin, double* boxmax, ON_BOOL32 bGrowBox) const
{
  if (!point.IsValid())
    return false;
  TvrGrowBox(boxmin, boxmax, ON_BoundingBox(point, point), bGrowBox != 0);
  return true;
}

ON_BOOL32 ON_Point::Transform(const ON_Xform& xform)
{
  point.Transform(xform);
  return true;
}
