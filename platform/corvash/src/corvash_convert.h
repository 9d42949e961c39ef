// Meshes of a 3DM file to the faces of the SKP container.
#pragma once

#include "corvash_3dm_reader.h"
#include "skp_container.h"

namespace corvash {

// A quad is planar when its four points lie within this fraction of the
// diagonal of its bounding box from their best plane.
constexpr double kPlanarityTolerance = 1e-6;

bool IsPlanarQuad(const double p[4][3]);

// Triangles stay triangles, planar quads stay quads, a non-planar quad becomes
// the triangles (0,1,2) and (0,2,3). A face with fewer than three distinct
// vertices has no area and is left out.
void ConvertMeshes(const Model3dm& in, tvrskp::Model* out);

}  // namespace corvash
