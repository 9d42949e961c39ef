// Fuzz target: the SAT library's reader alone (tvrsat::ReadModel), on the
// input as SAT text. What it accepts must hold together as its header
// promises: indices inside their arrays, finite numbers, normals of unit
// length and loops whose coedges meet end to start. Each line of the input
// also goes through the decoding of DXF's ACIS lines, and what decodes must
// come back the same through the encoding.
#include <cmath>
#include <cstdint>
#include <string>

#include "tvrsat.h"

namespace {

bool Finite(const tvrsat::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The vertex a coedge starts or ends at, -1 for an edge out of range.
int End(const tvrsat::Model& model, const tvrsat::Coedge& c, bool atEnd) {
  if (c.edge < 0 || static_cast<size_t>(c.edge) >= model.edges.size()) return -1;
  const tvrsat::Edge& e = model.edges[static_cast<size_t>(c.edge)];
  return atEnd != c.reversed ? e.end : e.start;
}

void Check(const tvrsat::Model& model) {
  for (const tvrsat::Vec3& v : model.vertices)
    if (!Finite(v)) __builtin_trap();
  for (const tvrsat::Edge& e : model.edges) {
    if (e.start < 0 || static_cast<size_t>(e.start) >= model.vertices.size()) __builtin_trap();
    if (e.end < 0 || static_cast<size_t>(e.end) >= model.vertices.size()) __builtin_trap();
  }
  for (const tvrsat::Body& body : model.bodies)
    for (const tvrsat::Lump& lump : body.lumps)
      for (const tvrsat::Shell& shell : lump.shells)
        for (const tvrsat::Face& face : shell.faces) {
          if (!Finite(face.root) || !Finite(face.normal)) __builtin_trap();
          const double length =
              std::sqrt(face.normal.x * face.normal.x + face.normal.y * face.normal.y + face.normal.z * face.normal.z);
          if (std::fabs(length - 1.0) > 1e-9) __builtin_trap();
          for (const tvrsat::Loop& loop : face.loops) {
            if (loop.coedges.empty()) __builtin_trap();
            for (size_t i = 0; i < loop.coedges.size(); ++i) {
              const tvrsat::Coedge& next = loop.coedges[(i + 1) % loop.coedges.size()];
              const int end = End(model, loop.coedges[i], true);
              if (end < 0 || end != End(model, next, false)) __builtin_trap();
            }
          }
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tvrsat::Model model;
  std::string error;
  if (tvrsat::ReadModel(std::string(reinterpret_cast<const char*>(data), size), model, error) == tvrsat::Status::kOk)
    Check(model);

  const std::string text(reinterpret_cast<const char*>(data), size);
  for (size_t begin = 0; begin <= text.size();) {
    size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    std::string decoded, again;
    if (tvrsat::DecodeDxfLine(text.substr(begin, end - begin), decoded)) {
      if (!tvrsat::DecodeDxfLine(tvrsat::EncodeDxfLine(decoded), again) || again != decoded) __builtin_trap();
    }
    begin = end + 1;
  }
  return 0;
}
