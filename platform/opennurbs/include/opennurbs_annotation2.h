// Annotation text.
#pragma once

#include "opennurbs_geometry.h"
#include "opennurbs_plane.h"
#include "opennurbs_string.h"

class ON_CLASS ON_Annotation2 : public ON_Geometry
{
  ON_OBJECT_DECLARE(ON_Annotation2)
public:
  ON_Annotation2();  // empty text in the world xy plane

  ON_BOOL32 IsValid(ON_TextLog* text_log = nullptr) const override;  // needs a text
  ON::object_type ObjectType() const override;
  int Dimension() const override;
  ON_BOOL32 GetBBox(double* boxmin, double* boxmax, ON_BOOL32 bGrowBox = false) const override;
  ON_BOOL32 Transform(const ON_Xform& xform) override;

  void SetTextValue(const wchar_t* text);
  const wchar_t* TextValue() const;
  double Height() const { return m_textheight; }
  void SetHeight(double height) { m_textheight = height; }

  ON_wString m_usertext;
  ON_Plane m_plane;
  double m_textheight;
};

class ON_CLASS ON_TextEntity2 : public ON_Annotation2
{
  ON_OBJECT_DECLARE(ON_TextEntity2)
public:
  ON_TextEntity2() = default;
  ON_Object* DuplicateObject() const override;
};
