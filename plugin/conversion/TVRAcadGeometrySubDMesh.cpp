// TVRAcadGeometry: openNURBS meshes to subdivision meshes.
#include "TVRAcadGeometry.h"

#include "TVRAcadUtils.h"
#include "dbSubD.h"

int TVRAcadGeometry::SetSubDMeshGeometry(const ON_Mesh& mesh, AcDbSubDMesh* pSubDMesh)
{
    if (pSubDMesh == NULL)
    {
        SetError(TVRAcadUtils::ErrorStatusText(Acad::eNullEntityPointer));
        return 0;
    }
    const int vertexCount = mesh.m_V.Count();
    AcGePoint3dArray vertices;
    for (int i = 0; i < vertexCount; i++)
        vertices.append(AcGePoint3d(mesh.m_V[i].x, mesh.m_V[i].y, mesh.m_V[i].z));

    // Corner count, then the corners; a triangle repeats its third index
    // in the fourth, which the list leaves out.
    AcArray<Adesk::Int32> faces;
    for (int i = 0; i < mesh.m_F.Count(); i++)
    {
        const ON_MeshFace& f = mesh.m_F[i];
        const int corners = f.vi[3] == f.vi[2] ? 3 : 4;
        for (int k = 0; k < corners; k++)
        {
            if (f.vi[k] < 0 || f.vi[k] >= vertexCount)
            {
                SetError(_T("Mesh face refers to a vertex the mesh does not have"));
                return 0;
            }
        }
        faces.append(corners);
        for (int k = 0; k < corners; k++)
            faces.append(f.vi[k]);
    }

    const Acad::ErrorStatus es = pSubDMesh->setSubDMesh(vertices, faces, 0);
    if (es != Acad::eOk)
    {
        SetError(TVRAcadUtils::ErrorStatusText(es));
        return 0;
    }
    return 1;
}

int TVRAcadGeometry::CreateSubDMesh(const ON_Mesh& mesh, const CString& layer, const AcCmColor& colour)
{
    if (mesh.m_V.Count() == 0 && mesh.m_F.Count() == 0)
        return 1;
    // A subdivision mesh whose geometry was refused is nothing to add.
    AcDbSubDMesh* pSubDMesh = new AcDbSubDMesh;
    return AddIfSet(pSubDMesh, SetSubDMeshGeometry(mesh, pSubDMesh), layer, colour);
}

int TVRAcadGeometry::CreateSubDMesh(const ON_Mesh& mesh, int, const CString& layer, const AcCmColor& colour)
{
    return CreateSubDMesh(mesh, layer, colour);
}

int TVRAcadGeometry::CreateSubDMesh(const ON_ClassArray<ON_Mesh>& meshes, int, const CString& layer,
                                    const AcCmColor& colour)
{
    for (int i = 0; i < meshes.Count(); i++)
        CreateSubDMesh(meshes[i], layer, colour);
    return 1;
}
