// TVRMesh: faces appended with vertices of their own.
#include "TVRMesh.h"

namespace {

bool AllValid(const ON_3dPoint* p, int n)
{
    for (int i = 0; i < n; i++)
        if (!p[i].IsValid())
            return false;
    return true;
}

// Unit normal of the face by Newell's rule; the z axis for a face without area.
ON_3dVector FaceNormal(const ON_3dPoint* p, int n)
{
    ON_3dVector v(0.0, 0.0, 0.0);
    for (int i = 0; i < n; i++)
    {
        const ON_3dPoint& a = p[i];
        const ON_3dPoint& b = p[(i + 1) % n];
        v.x += (a.y - b.y) * (a.z + b.z);
        v.y += (a.z - b.z) * (a.x + b.x);
        v.z += (a.x - b.x) * (a.y + b.y);
    }
    if (!v.Unitize())
        v.Set(0.0, 0.0, 1.0);
    return v;
}

int AddFace(ON_Mesh& mesh, const ON_3dPoint* p, int n)
{
    if (!AllValid(p, n))
        return 0;
    const int v0 = mesh.VertexCount();
    // Which companion arrays run alongside the vertices (faces) now.
    const bool normals = v0 > 0 && mesh.HasVertexNormals();
    const bool texture = v0 > 0 && mesh.HasTextureCoordinates();
    const bool colours = v0 > 0 && mesh.HasVertexColors();
    const bool faceNormals = mesh.FaceCount() > 0 && mesh.HasFaceNormals();
    const ON_3dVector normal = (normals || faceNormals) ? FaceNormal(p, n) : ON_3dVector(0.0, 0.0, 1.0);

    for (int i = 0; i < n; i++)
    {
        mesh.SetVertex(v0 + i, p[i]);
        if (normals)
            mesh.m_N.Append(ON_3fVector(normal));
        if (texture)
            mesh.m_T.Append(ON_2fPoint(0.0f, 0.0f));
        if (colours)
            mesh.m_C.Append(mesh.m_C[v0 - 1]);
    }
    const int f = mesh.FaceCount();
    if (n == 3)
        mesh.SetTriangle(f, v0, v0 + 1, v0 + 2);
    else
        mesh.SetQuad(f, v0, v0 + 1, v0 + 2, v0 + 3);
    if (faceNormals)
        mesh.m_FN.Append(ON_3fVector(normal));
    return 1;
}

}  // namespace

int TVRMesh::AddTriangle(ON_Mesh& mesh, const ON_3dPoint& p0, const ON_3dPoint& p1, const ON_3dPoint& p2)
{
    const ON_3dPoint p[3] = {p0, p1, p2};
    return AddFace(mesh, p, 3);
}

int TVRMesh::AddQuad(ON_Mesh& mesh, const ON_3dPoint& p0, const ON_3dPoint& p1, const ON_3dPoint& p2,
                     const ON_3dPoint& p3)
{
    const ON_3dPoint p[4] = {p0, p1, p2, p3};
    return AddFace(mesh, p, 4);
}
