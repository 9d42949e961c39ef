// Basic definitions shared by every openNURBS header.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>

#define ON_CLASS __attribute__((visibility("default")))
#define ON_DECL __attribute__((visibility("default")))
#define ON_EXTERN_DECL extern ON_DECL

typedef int ON_BOOL32;
typedef std::int32_t ON__INT32;
typedef std::uint32_t ON__UINT32;
typedef std::int64_t ON__INT64;
typedef std::uint64_t ON__UINT64;

#define ON_PI 3.141592653589793238462643
#define ON_DEGREES_TO_RADIANS (ON_PI / 180.0)
#define ON_EPSILON 2.2204460492503131e-16
#define ON_SQRT_EPSILON 1.490116119385000000e-8
#define ON_ZERO_TOLERANCE 2.3283064365386962890625e-10
#define ON_UNSET_VALUE -1.23432101234321e+308
#define ON_UNSET_FLOAT -1.234321e+38f
#define ON_DBL_MAX 1.7976931348623158e+308
#define ON_UNSET_INT_INDEX (-2147483647 - 1)

// A double is valid when it is finite and not the "unset" marker.
ON_DECL bool ON_IsValid(double x);
ON_DECL bool ON_IsValidFloat(float x);

class ON_CLASS ON_TextLog;

// Global enums and library information; openNURBS keeps them in class ON.
class ON_CLASS ON
{
public:
  static void Begin();
  static void End();
  static int Version();  // toolkit version as yyyymmddn

  enum object_color_source
  {
    color_from_layer = 0,
    color_from_object = 1,
    color_from_material = 2,
    color_from_parent = 3
  };
  static object_color_source ObjectColorSource(int i);

  enum object_type
  {
    unknown_object_type = 0,
    point_object = 1,
    pointset_object = 2,
    curve_object = 4,
    surface_object = 8,
    brep_object = 0x10,
    mesh_object = 0x20,
    layer_object = 0x40,
    material_object = 0x80,
    light_object = 0x100,
    annotation_object = 0x200,
    userdata_object = 0x400,
    instance_definition = 0x800,
    instance_reference = 0x1000,
    text_dot = 0x2000,
    grip_object = 0x4000,
    detail_object = 0x8000,
    hatch_object = 0x10000,
    morph_control_object = 0x20000,
    loop_object = 0x80000,
    polysrf_filter = 0x200000,
    edge_filter = 0x400000,
    polyedge_filter = 0x800000,
    meshvertex_object = 0x01000000,
    meshedge_object = 0x02000000,
    meshface_object = 0x04000000,
    cage_object = 0x08000000,
    phantom_object = 0x10000000,
    clipplane_object = 0x20000000,
    any_object = 0xFFFFFFFF
  };
};

// Diagnostic text of IsValid() and friends.  Collects what is printed.
class ON_CLASS ON_TextLog
{
public:
  ON_TextLog();
  virtual ~ON_TextLog();
  void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void PushIndent();
  void PopIndent();

  // Stand-in only: everything printed so far.
  const std::string& TvrText() const;

private:
  std::string m_text;
  int m_indent = 0;
};
