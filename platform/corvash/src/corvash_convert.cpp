#include "corvash_convert.h"

#include <cmath>

namespace corvash {

bool IsPlanarQuad(const double p[4][3]) {
  double n[3] = {0, 0, 0}, c[3] = {0, 0, 0}, lo[3], hi[3];
  for (int k = 0; k < 3; ++k) lo[k] = hi[k] = p[0][k];
  // Newell's normal: robust when three of the points are nearly in line.
  for (int i = 0; i < 4; ++i) {
    const double* a = p[i];
    const double* b = p[(i + 1) % 4];
    n[0] += (a[1] - b[1]) * (a[2] + b[2]);
    n[1] += (a[2] - b[2]) * (a[0] + b[0]);
    n[2] += (a[0] - b[0]) * (a[1] + b[1]);
    for (int k = 0; k < 3; ++k) {
      c[k] += a[k] / 4;
      lo[k] = std::fmin(lo[k], a[k]);
      hi[k] = std::fmax(hi[k], a[k]);
    }
  }
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  const double diagonal = std::sqrt((hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]) +
                                    (hi[2] - lo[2]) * (hi[2] - lo[2]));
  if (length == 0 || diagonal == 0) return false;
  const double tolerance = kPlanarityTolerance * diagonal;
  for (int i = 0; i < 4; ++i) {
    double d = ((p[i][0] - c[0]) * n[0] + (p[i][1] - c[1]) * n[1] + (p[i][2] - c[2]) * n[2]) / length;
    if (std::fabs(d) > tolerance) return false;
  }
  return true;
}

namespace {

void AddFace(const Mesh3dm& m, uint32_t object, const int* vi, int count, tvrskp::Model* out) {
  tvrskp::Face face;
  face.object = object;
  face.pointCount = static_cast<uint32_t>(count);
  unsigned sum[4] = {0, 0, 0, 0};
  for (int i = 0; i < count; ++i) {
    const size_t v = static_cast<size_t>(vi[i]);
    for (int k = 0; k < 3; ++k) face.points[i][k] = m.vertices[v * 3 + k];
    if (!m.vertexColours.empty())
      for (int k = 0; k < 4; ++k) sum[k] += m.vertexColours[v * 4 + k];
  }
  for (int k = 0; k < 4; ++k)
    face.rgba[k] = m.vertexColours.empty() ? m.displayColour[k]
                                            : static_cast<uint8_t>((sum[k] + static_cast<unsigned>(count) / 2) /
                                                                   static_cast<unsigned>(count));
  out->faces.push_back(face);
}

}  // namespace

void ConvertMeshes(const Model3dm& in, tvrskp::Model* out) {
  out->objectCount = static_cast<uint32_t>(in.meshes.size());
  out->faces.clear();
  for (size_t o = 0; o < in.meshes.size(); ++o) {
    const Mesh3dm& m = in.meshes[o];
    const uint32_t object = static_cast<uint32_t>(o);
    for (size_t f = 0; f + 3 < m.faces.size(); f += 4) {
      int vi[4];
      int count = 0;
      for (int k = 0; k < 4; ++k) {
        bool repeated = false;
        for (int j = 0; j < count; ++j) repeated = repeated || vi[j] == m.faces[f + k];
        if (!repeated) vi[count++] = m.faces[f + k];
      }
      if (count < 3) continue;
      if (count == 4) {
        double p[4][3];
        for (int i = 0; i < 4; ++i)
          for (int k = 0; k < 3; ++k) p[i][k] = m.vertices[static_cast<size_t>(vi[i]) * 3 + k];
        if (!IsPlanarQuad(p)) {
          const int first[3] = {vi[0], vi[1], vi[2]};
          const int second[3] = {vi[0], vi[2], vi[3]};
          AddFace(m, object, first, 3, out);
          AddFace(m, object, second, 3, out);
          continue;
        }
      }
      AddFace(m, object, vi, count, out);
    }
  }
}

}  // namespace corvash
