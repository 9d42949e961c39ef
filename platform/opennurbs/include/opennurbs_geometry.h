// Base classes of every openNURBS object and of geometry.
#pragma once

#include "opennurbs_xform.h"

// Type-safe down-casts, as openNURBS declares them for each class.
#define ON_OBJECT_DECLARE(cls)                                                   \
public:                                                                          \
  static cls* Cast(ON_Object* p) { return dynamic_cast<cls*>(p); }               \
  static const cls* Cast(const ON_Object* p) { return dynamic_cast<const cls*>(p); }

class ON_CLASS ON_Object
{
public:
  ON_Object() = default;
  ON_Object(const ON_Object&) = default;
  ON_Object& operator=(const ON_Object&) = default;
  virtual ~ON_Object();

  virtual ON_BOOL32 IsValid(ON_TextLog* text_log = nullptr) const = 0;
  virtual ON::object_type ObjectType() const;
  virtual ON_Object* DuplicateObject() const = 0;  // new copy, the caller deletes it
};

class ON_CLASS ON_Geometry : public ON_Object
{
  ON_OBJECT_DECLARE(ON_Geometry)
public:
  ON_Geometry() = default;
  ON_Geometry(const ON_Geometry&) = default;
  ON_Geometry& operator=(const ON_Geometry&) = default;
  ~ON_Geometry() override;

  virtual int Dimension() const = 0;
  // Box of the object; with bGrowBox the box is enlarged to hold it.
  virtual ON_BOOL32 GetBBox(double* boxmin, double* boxmax, ON_BOOL32 bGrowBox = false) const = 0;
  virtual ON_BOOL32 Transform(const ON_Xform& xform) = 0;

  ON_BoundingBox BoundingBox() const;  // empty box when there is none
  ON_BOOL32 GetBoundingBox(ON_BoundingBox& bbox, int bGrowBox = false) const;
  ON_BOOL32 Translate(const ON_3dVector& translation_vector);
  ON_BOOL32 Rotate(double rotation_angle, const ON_3dVector& rotation_axis, const ON_3dPoint& rotation_center);
  ON_BOOL32 Scale(double scale_factor);
};

// A single point.
class ON_CLASS ON_Point : public ON_Geometry
{
  ON_OBJECT_DECLARE(ON_Point)
public:
  ON_3dPoint point;

  ON_Point() = default;
  ON_Point(const ON_3dPoint& pt) : point(pt) {}
  ON_Point(double x, double y, double z) : point(x, y, z) {}
  ON_Point& operator=(const ON_3dPoint& pt);
  operator ON_3dPoint&() { return point; }
  operator const ON_3dPoint&() const { return point; }

  ON_BOOL32 IsValid(ON_TextLog* text_log = nullptr) const override;
  ON::object_type ObjectType() const override;
  ON_Object* DuplicateObject() const override;
  int Dimension() const override;
  ON_BOOL32 GetBBox(double* boxmin, double* boxmax, ON_BOOL32 bGrowBox = false) const override;
  ON_BOOL32 Transform(const ON_Xform& xform) override;
};
