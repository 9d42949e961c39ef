// TVRMesh - faces added to openNURBS meshes.
#pragma once

#include "opennurbs.h"

class TVRMesh
{
public:
    // Appends one face with the corners in the order given. Each call adds
    // its own vertices (none is shared with vertices already in the mesh),
    // so the mesh stays valid whatever it held. Per-vertex normals, texture
    // points and colours, and face normals, are extended when the mesh has
    // them for every vertex (face). 1 on success; 0 (mesh unchanged) when a
    // corner is not a finite point.
    static int AddTriangle(ON_Mesh& mesh, const ON_3dPoint& p0, const ON_3dPoint& p1,
                           const ON_3dPoint& p2);
    static int AddQuad(ON_Mesh& mesh, const ON_3dPoint& p0, const ON_3dPoint& p1,
                       const ON_3dPoint& p2, const ON_3dPoint& p3);

private:
    TVRMesh();
};
