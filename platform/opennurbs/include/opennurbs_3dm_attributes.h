// Attributes of a model object: name, layer, colour and colour source.
#pragma once

#include "opennurbs_color.h"
#include "opennurbs_geometry.h"
#include "opennurbs_string.h"
#include "opennurbs_uuid.h"

class ON_CLASS ON_3dmObjectAttributes : public ON_Object
{
  ON_OBJECT_DECLARE(ON_3dmObjectAttributes)
public:
  ON_3dmObjectAttributes();  // layer 0, colour from layer, black object colour
  void Default();

  ON_BOOL32 IsValid(ON_TextLog* text_log = nullptr) const override;
  ON_Object* DuplicateObject() const override;

  ON::object_color_source ColorSource() const;
  void SetColorSource(ON::object_color_source source);

  ON_UUID m_uuid;
  ON_wString m_name;
  ON_wString m_url;
  int m_layer_index;
  int m_linetype_index;   // -1: from the layer
  int m_material_index;   // -1: from the layer
  ON_Color m_color;       // used when the colour source is color_from_object
  ON_Color m_plot_color;
  bool m_bVisible;

private:
  ON::object_color_source m_color_source;
};
