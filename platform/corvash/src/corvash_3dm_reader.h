// Corvash's reader of version-4 3DM files of mesh objects: what OMX3DM
// writes, and the same content as openNURBS writes it. Any other object,
// archive version or a damaged file is refused with a reason.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvash {

struct Mesh3dm {
  std::vector<float> vertices;      // 3 per vertex
  std::vector<int> faces;           // 4 per face; a triangle repeats its third index
  std::vector<uint8_t> vertexColours;  // empty or 4 per vertex: R, G, B, A
  int layerIndex = 0;
  int colourSource = 0;             // 0 layer, 1 object, 2 material, 3 parent
  uint8_t objectColour[4] = {0, 0, 0, 0};
  // The colour the object shows: its own, or its layer's.
  uint8_t displayColour[4] = {0, 0, 0, 0};
};

struct Model3dm {
  int archiveVersion = 0;
  int openNurbsVersion = 0;
  std::vector<Mesh3dm> meshes;
};

bool Read3dm(const std::vector<uint8_t>& bytes, Model3dm* model, std::string* error);

}  // namespace corvash
