// Ombrel's 3DM writer.
#pragma once

#include <afx.h>

#include "opennurbs.h"

class OMX3DM
{
public:
  // Writes the meshes, one mesh object each and in order on the default
  // layer, to a version 4 3DM file at path (either separator). A mesh with
  // one colour carries it as its object colour; a mesh with one colour per
  // vertex keeps them. The first integer is not used; the second is the
  // archive version: 4, or 0 for the default (4). Returns 1 on success; 0
  // with GetError's reason, leaving no partial file (an older file at path
  // stays as it was).
  static int MeshTo3DM(const ON_ClassArray<ON_Mesh>& meshes, CString path, int reserved, int version);

  // Reason for the last failure of MeshTo3DM.
  static CString GetError();
};
