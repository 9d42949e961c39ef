// Instance definitions and references, annotation text, object attributes.
#include "tvr_geometry_internal.h"

// ---- ON_InstanceDefinition

ON_InstanceDefinition::ON_InstanceDefinition() : m_uuid(ON_nil_uuid) {}

ON_BOOL32 ON_InstanceDefinition::IsValid(ON_TextLog* log) const
{
  if (ON_UuidIsNil(m_uuid))
  {
    if (log) log->Print("ON_InstanceDefinition.m_uuid is nil.\n");
    return false;
  }
  return true;
}

ON::object_type ON_InstanceDefinition::ObjectType() const { return ON::instance_definition; }
ON_Object* ON_InstanceDefinition::DuplicateObject() const { return new ON_InstanceDefinition(*this); }
int ON_InstanceDefinition::Dimension() const { return 3; }

ON_BOOL32 ON_InstanceDefinition::GetBBox(double* boxmin, double* boxmax, ON_BOOL32 bGrowBox) const
{
  if (!m_bbox.IsValid())
    return false;
  TvrGrowBox(boxmin, boxmax, m_bbox, bGrowBox != 0);
  return true;
}

ON_BOOL32 ON_InstanceDefinition::Transform(const ON_Xform&) { return false; }

void ON_InstanceDefinition::SetName(const wchar_t* name) { m_name = name; }
const wchar_t* ON_InstanceDefinition::Name() const { return m_name; }
void ON_InstanceDefinition::SetDescription(const wchar_t* d) { m_description = d; }
const wchar_t* ON_InstanceDefinition::Description() const { return m_description; }
void ON_InstanceDefinition::SetUuid(ON_UUID uuid) { m_uuid = uuid; }
ON_UUID ON_InstanceDefinition::Uuid() const { return m_uuid; }
void ON_InstanceDefinition::SetBoundingBox(ON_BoundingBox bbox) { m_bbox = bbox; }

// ---- ON_InstanceRef

ON_InstanceRef::ON_InstanceRef() : m_instance_definition_uuid(ON_nil_uuid)
{
  m_xform.Identity();
}

ON_BOOL32 ON_InstanceRef::IsValid(ON_TextLog* log) const
{
  if (ON_UuidIsNil(m_instance_definition_uuid))
  {
    if (log) log->Print("ON_InstanceRef.m_instance_definition_uuid is nil.\n");
    return false;
  }
  if (!m_xform.IsValid())
  {
    if (log) log->Print("ON_InstanceRef.m_xform is not valid.\n");
    return false;
  }
  return true;
}

ON::object_type ON_InstanceRef::ObjectType() const { return ON::instance_reference; }
ON_Object* ON_InstanceRef::DuplicateObject() const { return new ON_InstanceRef(*this); }
int ON_InstanceRef::Dimension() const { return 3; }

ON_BOOL32 ON_InstanceRef::GetBBox(double* boxmin, double* boxmax, ON_BOOL32 bGrowBox) const
{
  if (!m_bbox.IsValid())
    return false;
  TvrGrowBox(boxmin, boxmax, m_bbox, bGrowBox != 0);
  return true;
}

ON_BOOL32 ON_InstanceRef::Transform(const ON_Xform& xf)
{
  m_xform = xf * m_xform;
  m_bbox.Destroy();
  return true;
}

// ---- ON_Annotation2, ON_TextEntity2

ON_Annotation2::ON_Annotation2() : m_textheight(1.0) {}

ON_BOOL32 ON_Annotation2::IsValid(ON_TextLog* log) const
{
  if (m_usertext.IsEmpty())
  {
    if (log) log->Print("ON_Annotation2 has no text.\n");
    return false;
  }
  return m_plane.IsValid();
}

ON::object_type ON_Annotation2::ObjectType() const { return ON::annotation_object; }
int ON_Annotation2::Dimension() const { return 3; }

ON_BOOL32 ON_Annotation2::GetBBox(double* boxmin, double* boxmax, ON_BOOL32 bGrowBox) const
{
  if (m_usertext.IsEmpty())
    return false;
  TvrGrowBox(boxmin, boxmax, ON_BoundingBox(m_plane.origin, m_plane.origin), bGrowBox != 0);
  return true;
}

ON_BOOL32 ON_Annotation2::Transform(const ON_Xform& xf) { return m_plane.Transform(xf); }
void ON_Annotation2::SetTextValue(const wchar_t* text) { m_usertext = text; }
const wchar_t* ON_Annotation2::TextValue() const { return m_usertext; }

ON_Object* ON_TextEntity2::DuplicateObject() const { return new ON_TextEntity2(*this); }

// ---- ON_3dmObjectAttributes

ON_3dmObjectAttributes::ON_3dmObjectAttributes() { Default(); }

void ON_3dmObjectAttributes::Default()
{
  m_uuid = ON_nil_uuid;
  m_name.Destroy();
  m_url.Destroy();
  m_layer_index = 0;
  m_linetype_index = -1;
  m_material_index = -1;
  m_color = ON_Color(0, 0, 0);
  m_plot_color = ON_Color(0, 0, 0);
  m_bVisible = true;
  m_color_source = ON::color_from_layer;
}

ON_BOOL32 ON_3dmObjectAttributes::IsValid(ON_TextLog* log) const
{
  if (m_layer_index < 0)
  {
    if (log) log->Print("ON_3dmObjectAttributes.m_layer_index is negative.\n");
    return false;
  }
  return true;
}

ON_Object* ON_3dmObjectAttributes::DuplicateObject() const { return new ON_3dmObjectAttributes(*this); }
ON::object_color_source ON_3dmObjectAttributes::ColorSource() const { return m_color_source; }

void ON_3dmObjectAttributes::SetColorSource(ON::object_color_source source)
{
  m_color_source = ON::ObjectColorSource((int)source);
}
