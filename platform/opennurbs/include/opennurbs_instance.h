// Block definitions and their placed references.
#pragma once

#include "opennurbs_geometry.h"
#include "opennurbs_string.h"
#include "opennurbs_uuid.h"

class ON_CLASS ON_InstanceDefinition : public ON_Geometry
{
  ON_OBJECT_DECLARE(ON_InstanceDefinition)
public:
  ON_InstanceDefinition();  // no name, nil uuid

  ON_BOOL32 IsValid(ON_TextLog* text_log = nullptr) const override;
  ON::object_type ObjectType() const override;
  ON_Object* DuplicateObject() const override;
  int Dimension() const override;
  ON_BOOL32 GetBBox(double* boxmin, double* boxmax, ON_BOOL32 bGrowBox = false) const override;
  ON_BOOL32 Transform(const ON_Xform& xform) override;  // refused: definitions do not move

  void SetName(const wchar_t* name);
  const wchar_t* Name() const;
  void SetDescription(const wchar_t* description);
  const wchar_t* Description() const;
  void SetUuid(ON_UUID uuid);
  ON_UUID Uuid() const;
  void SetBoundingBox(ON_BoundingBox bbox);

  ON_UUID m_uuid;
  ON_SimpleArray<ON_UUID> m_object_uuid;  // the objects the block holds
  ON_wString m_name;
  ON_wString m_description;
  ON_BoundingBox m_bbox;
};

class ON_CLASS ON_InstanceRef : public ON_Geometry
{
  ON_OBJECT_DECLARE(ON_InstanceRef)
public:
  ON_InstanceRef();  // identity transform, nil definition uuid

  ON_BOOL32 IsValid(ON_TextLog* text_log = nullptr) const override;
  ON::object_type ObjectType() const override;
  ON_Object* DuplicateObject() const override;
  int Dimension() const override;
  ON_BOOL32 GetBBox(double* boxmin, double* boxmax, ON_BOOL32 bGrowBox = false) const override;
  ON_BOOL32 Transform(const ON_Xform& xform) override;  // m_xform = xform * m_xform

  ON_UUID m_instance_definition_uuid;
  ON_Xform m_xform;   // definition coordinates to world coordinates
  ON_BoundingBox m_bbox;
};
