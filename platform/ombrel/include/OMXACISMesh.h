// Ombrel's ACIS SAT writer for meshes.
#pragma once

#include <afx.h>

#include "opennurbs.h"

class OMXACISMesh
{
public:
  // Writes a SAT file at path standing for the mesh or meshes. Nonzero on
  // success; 0 with GetError's reason.
  static int MeshToSAT(const ON_Mesh& mesh, CString path, int mode);
  static int MeshToSAT(const ON_ClassArray<ON_Mesh>& meshes, CString path, int mode, int option);
  static CString GetError();
};
