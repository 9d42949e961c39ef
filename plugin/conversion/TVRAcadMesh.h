// TVRAcadMesh - entities to coloured openNURBS meshes; 3D solids and
// bodies faceted by the host through a temporary STL file.
//
// Static operations only; the class is never instantiated. Operations
// return 1 for success and 0 for failure and leave the reason of a failure
// in the last-error text, which a success never clears.
#pragma once

#include <windows.h>
#include <afx.h>

#include "dbmain.h"
#include "dbents.h"
#include "dbsol3d.h"
#include "dbbody.h"
#include "opennurbs.h"

class TVRAcadMesh
{
public:
    static CString GetError();
    static void SetError(const CString& text);

    // --- Entities to coloured meshes ---

    // Empties meshes, then appends one mesh per entity that converts, in
    // the order of ids, each with the entity's colour as its one colour.
    // Entities that do not convert are passed over; always 1.
    static int EntitiesToMeshes(const AcDbObjectIdArray& ids, ON_ClassArray<ON_Mesh>& meshes,
                                const double* resolution);
    static int EntityToColoredMesh(const AcDbObjectId& id, ON_Mesh& mesh, const double* resolution);
    // 3D faces, polyface and polygon meshes, 3D solids and bodies, by the
    // exact name of the entity's class. The entity is open (for read).
    static int EntityToMesh(AcDbEntity* entity, ON_Mesh& mesh, const double* resolution);
    // Gives the solid a copy of the body's modeler body; 0 when the solid
    // then has none. Sets no last-error text.
    static int BodyToSolid(AcDbBody* body, AcDb3dSolid* solid);

    // --- Solids and bodies through a temporary STL file ---

    // FACETRES takes *resolution while the host writes "%TEMP%\TVRTemp.stl"
    // (not touched when resolution is NULL). A solid reaching below 0 on an
    // axis is written as a copy moved into the positive octant, and the
    // mesh moved back.
    static int SolidToMesh(AcDb3dSolid* solid, ON_Mesh& mesh, const double* resolution);
    static int BodyToMesh(AcDbBody* body, ON_Mesh& mesh, const double* resolution);

private:
    static CString m_strLastError;

    TVRAcadMesh();
};
