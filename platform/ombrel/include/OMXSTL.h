// Ombrel's STL reader.
#pragma once

#include <afx.h>

#include "opennurbs.h"

class OMXSTL
{
public:
  // Replaces the whole content of mesh with the facets of the binary STL
  // file at path. Nonzero on success; 0 with GetError's reason.
  static int STLToMesh(CString path, ON_Mesh& mesh);
  static CString GetError();
};
