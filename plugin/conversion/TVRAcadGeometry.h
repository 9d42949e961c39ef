// TVRAcadGeometry - conversions between host entities and openNURBS
// objects: 3D faces, 2D solids, polyface and polygon meshes to meshes.
//
// Static operations only; the class is never instantiated. Operations
// return 1 for success and 0 for failure and leave the reason of a failure
// in the last-error text, which a success never clears. A conversion into
// a caller's mesh replaces its whole content on success and leaves it as it
// was on failure.
#pragma once

#include <windows.h>
#include <afx.h>

#include "dbmain.h"
#include "dbents.h"
#include "opennurbs.h"

class TVRAcadGeometry
{
public:
    static CString GetError();
    static void SetError(const CString& text);

    // --- Mesh entities to openNURBS meshes (entities opened by the caller) ---

    static int FaceToMesh(AcDbFace* face, ON_Mesh& mesh);
    static int Solid2dToMesh(AcDbSolid* solid, ON_Mesh& mesh);
    static int PolyFaceMeshToMesh(AcDbPolyFaceMesh* polyface, ON_Mesh& mesh);
    static int PolygonMeshToMesh(AcDbPolygonMesh* polygonMesh, ON_Mesh& mesh);
    // Chooses one of the four by the exact name of the entity's class.
    static int MeshEntityToMesh(AcDbEntity* entity, ON_Mesh& mesh);

    // Picks one 3D face, polyface or polygon mesh and converts it.
    static int SelectMesh(const CString& prompt, int highlight, ON_Mesh& mesh, AcDbObjectId& id);
    static int SelectMesh(const CString& prompt, int highlight, ON_Mesh& mesh);
    // Selects them (ids appended behind what the array holds) and converts
    // every id of the array; 0 with "Meshes not selected" when none converts.
    static int SelectMeshes(const CString& prompt, int highlight, ON_ClassArray<ON_Mesh>& meshes,
                            AcDbObjectIdArray& ids);
    static int SelectMeshes(const CString& prompt, int highlight, ON_ClassArray<ON_Mesh>& meshes);

private:
    static CString m_strLastError;

    TVRAcadGeometry();
};
