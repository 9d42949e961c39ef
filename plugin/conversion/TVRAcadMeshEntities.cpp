// TVRAcadMesh: selected entities to coloured meshes, the export's road.
#include "TVRAcadMesh.h"

#include <wchar.h>

#include "TVRAcadGeometry.h"
#include "TVRAcadUtils.h"

int TVRAcadMesh::EntitiesToMeshes(const AcDbObjectIdArray& ids, ON_ClassArray<ON_Mesh>& meshes,
                                  const double* resolution)
{
    meshes.Destroy();
    // One mesh serves every entity: each conversion replaces its content.
    ON_Mesh mesh;
    for (int i = 0; i < ids.length(); i++)
    {
        if (EntityToColoredMesh(ids[i], mesh, resolution))
            meshes.Append(mesh);
    }
    return 1;
}

int TVRAcadMesh::EntityToColoredMesh(const AcDbObjectId& id, ON_Mesh& mesh, const double* resolution)
{
    AcDbEntity* pEntity = NULL;
    if (acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead) != Acad::eOk)
    {
        SetError(_T("Unable to read object"));
        return 0;
    }
    if (!EntityToMesh(pEntity, mesh, resolution))
    {
        pEntity->close();
        return 0;
    }
    COLORREF rgb = 0xFFFFFF;
    TVRAcadUtils::GetEntityRgb(id, rgb);
    // One colour for the whole mesh, opaque.
    mesh.m_C.Append(ON_Color(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF, 0));
    pEntity->close();
    return 1;
}

int TVRAcadMesh::EntityToMesh(AcDbEntity* pEntity, ON_Mesh& mesh, const double* resolution)
{
    if (pEntity == NULL)
    {
        SetError(_T("Unable to read object"));
        return 0;
    }
    // The exact class: a class derived from one of these is not converted.
    const ACHAR* name = pEntity->isA()->name();
    if (wcscmp(name, L"AcDbFace") == 0)
        return TVRAcadGeometry::FaceToMesh(static_cast<AcDbFace*>(pEntity), mesh);
    if (wcscmp(name, L"AcDbPolyFaceMesh") == 0)
        return TVRAcadGeometry::PolyFaceMeshToMesh(static_cast<AcDbPolyFaceMesh*>(pEntity), mesh);
    if (wcscmp(name, L"AcDbPolygonMesh") == 0)
        return TVRAcadGeometry::PolygonMeshToMesh(static_cast<AcDbPolygonMesh*>(pEntity), mesh);
    if (wcscmp(name, L"AcDb3dSolid") == 0)
        return SolidToMesh(static_cast<AcDb3dSolid*>(pEntity), mesh, resolution);
    if (wcscmp(name, L"AcDbBody") == 0)
        return BodyToMesh(static_cast<AcDbBody*>(pEntity), mesh, resolution);
    SetError(_T("Entity is not a 3D Face, PolyFace Mesh, Polygon Mesh, Body or 3D Solid"));
    return 0;
}

int TVRAcadMesh::BodyToSolid(AcDbBody* pBody, AcDb3dSolid* pSolid)
{
    if (pBody == NULL || pSolid == NULL)
        return 0;
    AcDbBody* pCopy = AcDbBody::cast(pBody->clone());
    if (pCopy == NULL)
        return 0;
    // The solid takes a copy of the modeler body; the body's copy, in no
    // database, is ours to delete.
    pSolid->setBody(pCopy->body());
    delete pCopy;
    return pSolid->isNull() ? 0 : 1;
}
