// "_dxfin": curve entities read group by group (not installed): ARC,
// ELLIPSE, SPLINE, LWPOLYLINE, RAY, XLINE and POLYLINE entities that are
// 2D or 3D polylines with their VERTEX records.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <dl_attributes.h>

#include "dbents.h"

namespace tvrarx {
namespace internal {

class DxfCurveReader {
 public:
  ~DxfCurveReader();
  typedef std::vector<std::pair<int, std::string>> Groups;
  // Group code 0: the record read so far has ended and a record of
  // `nextType` begins. Returns the entity that is now complete (the caller
  // owns it), or NULL.
  AcDbEntity* next(const std::string& nextType);
  // Any other group of the current record.
  void group(int code, const std::string& value);
  // The groups that give the entity next() returned its layer, colour,
  // handle and space: its record's, or a polyline's header's.
  const Groups& propertyGroups() const { return m_properties; }
  // Whether the record that next() ended was a curve whose data makes no
  // entity the host takes (an ellipse whose axes are not square, a radius
  // of 0, a spline's data refused, ...).
  bool refused() const { return m_refused; }

 private:
  AcDbEntity* single() const;
  void polylineHeader();
  void polylineVertex();
  AcDbEntity* finishPolyline();

  std::string m_type;
  Groups m_groups;
  // The polyline being read: a 2D or 3D polyline after its header, NULL
  // otherwise (also for meshes, which are read elsewhere).
  AcDbCurve* m_poly = nullptr;
  Groups m_polyHeader;
  Groups m_properties;
  double m_polyElevation = 0.0;
  bool m_refused = false;
};

// Layer (8), colour (62, 420), linetype (6), handle (5) and paper space
// (67) of a record, as dxflib would give them.
DL_Attributes DxfAttributes(const DxfCurveReader::Groups& groups);

// Object coordinates of the extrusion (210, 220, 230) to world.
AcGePoint3d DxfOcsToWcs(const AcGePoint3d& ocs, const AcGeVector3d& extrusion);

}  // namespace internal
}  // namespace tvrarx
