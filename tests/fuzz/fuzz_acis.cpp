// Fuzz target: the host's AcDbBody::acisIn on the input written to a SAT
// file. What it makes is written back with acisOut, and the host must read
// its own file again.
#include <cstdint>
#include <cstdio>

#include "arxHeaders.h"
#include "dbbody.h"
#include "fuzz_input.h"
#include "tvr_format.h"

namespace {

void DeleteAll(AcDbVoidPtrArray& ents) {
  for (int i = 0; i < ents.length(); ++i) delete static_cast<AcDbEntity*>(ents[i]);
  ents.setLogicalLength(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzzinput::WriteFile(".sat", data, size);
  const std::string back = path + ".out.sat";
  AcDbVoidPtrArray ents;
  if (AcDbBody::acisIn(TvrUtf8ToWide(path).c_str(), ents) == Acad::eOk && !ents.isEmpty()) {
    for (int i = 0; i < ents.length(); ++i) {
      AcDbExtents extents;
      static_cast<AcDbEntity*>(ents[i])->getGeomExtents(extents);
    }
    if (AcDbBody::acisOut(TvrUtf8ToWide(back).c_str(), ents) == Acad::eOk) {
      AcDbVoidPtrArray again;
      if (AcDbBody::acisIn(TvrUtf8ToWide(back).c_str(), again) != Acad::eOk) __builtin_trap();
      DeleteAll(again);
    }
  }
  DeleteAll(ents);
  std::remove(path.c_str());
  std::remove(back.c_str());
  return 0;
}
