// Small drawings for the export command's tests (DXF text).
#pragma once

#include <string>

namespace appexport {

// Two 3D faces on layer "Walls" (colour 1, red): a quad and a triangle,
// and one line, which the export passes over.
inline std::string FacesDxf() {
  return "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n"
         "0\nLAYER\n2\nWalls\n70\n0\n62\n1\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n"
         "0\nSECTION\n2\nENTITIES\n"
         "0\n3DFACE\n8\nWalls\n10\n1\n20\n1\n30\n0\n11\n5\n21\n1\n31\n0\n12\n5\n22\n4\n32\n0\n13\n1\n23\n4\n33\n0\n"
         "0\n3DFACE\n8\nWalls\n62\n5\n10\n1\n20\n1\n30\n0\n11\n5\n21\n1\n31\n0\n12\n3\n22\n1\n32\n3\n13\n3\n23\n1\n33\n3\n"
         "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n9\n21\n9\n31\n0\n"
         "0\nENDSEC\n0\nEOF\n";
}

// Lines and a circle only: nothing that converts.
inline std::string LinesDxf() {
  return "0\nSECTION\n2\nENTITIES\n"
         "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n9\n21\n9\n31\n0\n"
         "0\nLINE\n8\n0\n10\n0\n20\n9\n30\n0\n11\n9\n21\n0\n31\n0\n"
         "0\nCIRCLE\n8\n0\n10\n5\n20\n5\n30\n0\n40\n2\n"
         "0\nENDSEC\n0\nEOF\n";
}

}  // namespace appexport
