// Helpers of the reading tests: SKP containers, mesh inspection.
#pragma once

#include <string>
#include <vector>

#include "pelorin_test_support.h"
#include "skp_container.h"

namespace readtest {

// A container face of 3 or 4 points.
tvrskp::Face ContainerFace(const std::vector<std::vector<double>>& points);
// Writes a container holding `faces` (one object) to `path`.
void WriteContainer(const std::string& path, const std::vector<tvrskp::Face>& faces);

// A list holding three small distinct meshes.
ON_ClassArray<ON_Mesh> ThreeMeshes();
// "x,y,z" of every vertex, in order.
std::vector<std::string> Vertices(const ON_Mesh& mesh);
// "a,b,c,d" of every face, in order.
std::vector<std::string> Faces(const ON_Mesh& mesh);

}  // namespace readtest
