// "_dxfin": POLYLINE entities that are polyface or polygon meshes, built
// from the POLYLINE record and its VERTEX records (not installed).
#pragma once

#include "dbents.h"

namespace tvrarx {
namespace internal {

class DxfMeshBuilder {
 public:
  ~DxfMeshBuilder() { delete m_entity; }
  // POLYLINE: flags (70), counts (71, 72). False for other polylines,
  // which are passed over.
  bool start(int flags, int count71, int count72);
  bool active() const { return m_entity != nullptr; }
  // VERTEX: position, flags (70), vertex numbers of a face record (71..74).
  void vertex(const AcGePoint3d& position, int flags, const int numbers[4]);
  // SEQEND: the finished mesh (the caller owns it), or NULL.
  AcDbEntity* finish();

 private:
  AcDbEntity* m_entity = nullptr;
};

}  // namespace internal
}  // namespace tvrarx
