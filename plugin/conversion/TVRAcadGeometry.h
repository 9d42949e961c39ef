// TVRAcadGeometry - conversions between host entities and openNURBS
// objects: 3D faces, 2D solids, polyface and polygon meshes to meshes;
// values (transforms, points, vectors, colours); curves, points and 2D
// solids to openNURBS; any entity to openNURBS objects; openNURBS curves,
// meshes and points to new entities.
//
// Static operations only; the class is never instantiated. Operations
// return 1 for success and 0 for failure and leave the reason of a failure
// in the last-error text, which a success never clears. A conversion into
// a caller's mesh replaces its whole content on success and leaves it as it
// was on failure. Above each group of declarations, the file that defines it.
#pragma once

#include <windows.h>
#include <afx.h>

#include "dbmain.h"
#include "dbents.h"
#include "dbcolor.h"
#include "opennurbs.h"

class AcDbSubDMesh;
class AcDb3dSolid;
class AcDbBody;
class AcDbRegion;
class AcDbMline;
class AcDbHatch;
class AcDbBlockReference;

class TVRAcadGeometry
{
public:
    // --- Last-error text ---
    // TVRAcadGeometry.cpp

    static CString GetError();
    static void SetError(const CString& text);

    // --- Mesh entities to openNURBS meshes (entities opened by the caller) ---
    // TVRAcadGeometryMeshes.cpp

    static int FaceToMesh(AcDbFace* face, ON_Mesh& mesh);
    static int Solid2dToMesh(AcDbSolid* solid, ON_Mesh& mesh);
    static int PolyFaceMeshToMesh(AcDbPolyFaceMesh* polyface, ON_Mesh& mesh);
    static int PolygonMeshToMesh(AcDbPolygonMesh* polygonMesh, ON_Mesh& mesh);
    // Chooses one of the four by the exact name of the entity's class
    // (the table of TVRAcadMeshClasses).
    static int MeshEntityToMesh(AcDbEntity* entity, ON_Mesh& mesh);

    // --- Picking and selecting mesh entities, then converting them ---
    // TVRAcadGeometrySelect.cpp

    // Picks one 3D face, polyface or polygon mesh and converts it.
    static int SelectMesh(const CString& prompt, int highlight, ON_Mesh& mesh, AcDbObjectId& id);
    static int SelectMesh(const CString& prompt, int highlight, ON_Mesh& mesh);
    // Selects them (ids appended behind what the array holds) and converts
    // every id of the array; 0 with "Meshes not selected" when none converts.
    static int SelectMeshes(const CString& prompt, int highlight, ON_ClassArray<ON_Mesh>& meshes,
                            AcDbObjectIdArray& ids);
    static int SelectMeshes(const CString& prompt, int highlight, ON_ClassArray<ON_Mesh>& meshes);

    // --- Values, and geometry into entities the caller made ---
    // TVRAcadGeometryValues.cpp

    static AcGeMatrix3d ToAcGeMatrix3d(const ON_Xform& xform);
    static ON_Xform ToONXform(const AcGeMatrix3d& matrix);
    static AcCmColor ToAcCmColor(const ON_3dmObjectAttributes& attributes);
    static ON_3dPoint ToON3dPoint(const AcGePoint3d& point);
    static ON_3dVector ToON3dVector(const AcGeVector3d& vector);
    // 1, or 0 with the reason when the entity refuses the value (a radius
    // of 0, an entity not open for write).
    static int SetPointGeometry(const ON_Point& point, AcDbPoint* target);
    static int SetLineGeometry(const ON_Line& line, AcDbLine* target);
    static int SetArcGeometry(const ON_Arc& arc, AcDbArc* target);
    static int SetCircleGeometry(const ON_Circle& circle, AcDbCircle* target);

    // --- Curves, points and 2D solids to openNURBS (entities opened by the caller) ---
    // TVRAcadGeometryCurves.cpp

    static int PointToON(AcDbPoint* point, ON_Point& result);
    static int LineToON(AcDbLine* line, ON_LineCurve& result);
    static int RayToON(AcDbRay* ray, ON_LineCurve& result);
    static int XlineToON(AcDbXline* xline, ON_LineCurve& result);
    static int CircleToON(AcDbCircle* circle, ON_ArcCurve& result);
    static int ArcToON(AcDbArc* arc, ON_ArcCurve& result);
    static int EllipseToON(AcDbEllipse* ellipse, ON_NurbsCurve& result);
    // Appends the segments to what the poly-curve holds.
    static int PolylineToPolyCurve(AcDbPolyline* polyline, ON_PolyCurve& result);
    static int Solid2dToSurface(AcDbSolid* solid, ON_NurbsSurface& surface);
    // 0, the result untouched, for data that is no valid curve.
    static int SplineToON(AcDbSpline* spline, ON_NurbsCurve& result);
    // 0, the result untouched, for a closed polyline without vertices or a
    // vertex that cannot be read.
    static int LWPolylineToON(AcDbPolyline* polyline, ON_PolylineCurve& result);
    static int Polyline2dToON(AcDb2dPolyline* polyline, ON_PolylineCurve& result);
    static int Polyline3dToON(AcDb3dPolyline* polyline, ON_PolylineCurve& result);
    static ON_3dPointArray ToON3dPointArray(const AcGePoint3dArray& points);

    // --- openNURBS curves to new entities in model space ---
    // TVRAcadGeometryCreate.cpp
    //
    // Each creator adds its entity with the layer and colour and returns 1,
    // or returns 0 with the reason when the entity refuses the geometry
    // (the entity is then deleted). An entity the drawing does not take (a
    // refused layer or append) is deleted, and the creator still returns 1.
    // The array forms go on after a failing element and return 1.

    static int CreateLine(const ON_Line& line, const CString& layer, const AcCmColor& colour);
    static int CreateLine(const ON_3dPoint& from, const ON_3dPoint& to, const CString& layer,
                          const AcCmColor& colour);
    static int CreateLine(const ON_SimpleArray<ON_Line>& lines, const CString& layer, const AcCmColor& colour);
    static int CreateCircle(const ON_Circle& circle, const CString& layer, const AcCmColor& colour);
    static int CreateCircle(const ON_SimpleArray<ON_Circle>& circles, const CString& layer,
                            const AcCmColor& colour);
    static int CreateArc(const ON_Arc& arc, const CString& layer, const AcCmColor& colour);
    static int CreateArc(const ON_SimpleArray<ON_Arc>& arcs, const CString& layer, const AcCmColor& colour);
    static int SetPolylineGeometry(const ON_Polyline& polyline, AcDb3dPolyline* target);
    static int CreatePolyline(const ON_Polyline& polyline, const CString& layer, const AcCmColor& colour);
    static int CreatePolyline(const ON_ClassArray<ON_Polyline>& polylines, const CString& layer,
                              const AcCmColor& colour);
    // 0 with "Enable to create Spline" when the spline does not take the curve.
    static int SetSplineGeometry(const ON_NurbsCurve& curve, AcDbSpline* target);
    static int CreateCurve(const ON_NurbsCurve& curve, const CString& layer, const AcCmColor& colour);
    static int CreateCurve(const ON_ClassArray<ON_NurbsCurve>& curves, const CString& layer,
                           const AcCmColor& colour);
    // 0 for fewer than two distinct points.
    static int CreateFitSpline(const ON_3dPointArray& points, const CString& layer, const AcCmColor& colour);

    // --- Any entity to openNURBS objects (entities readable, not opened here) ---
    // TVRAcadGeometryDispatch.cpp
    //
    // New objects are appended behind what the caller's list holds and
    // become the caller's; a failure appends nothing.

    // By the exact name of the entity's class; 0, the text untouched, for a
    // class it does not know.
    static int EntityToON(AcDbEntity* entity, ON_SimpleArray<ON_Geometry*>& objects,
                          const ON_ClassArray<ON_InstanceDefinition>& definitions);
    // Converts each exploded piece (block references among them find no
    // definition); 1 also when no piece gives anything.
    static int ExplodeToON(AcDb3dSolid* solid, ON_SimpleArray<ON_Geometry*>& objects);
    static int ExplodeToON(AcDbBody* body, ON_SimpleArray<ON_Geometry*>& objects);
    static int ExplodeToON(AcDbRegion* region, ON_SimpleArray<ON_Geometry*>& objects);
    // The line pieces of the exploded entity, appended as line curves.
    static int MlineToON(AcDbMline* mline, ON_ClassArray<ON_LineCurve>& lines);
    static int HatchToON(AcDbHatch* hatch, ON_ClassArray<ON_LineCurve>& lines);
    // The reference's block transform, and the uuid of the first definition
    // named as its block (case-sensitive); 0 when there is none.
    static int BlockReferenceToON(AcDbBlockReference* reference, ON_InstanceRef& instance,
                                  const ON_ClassArray<ON_InstanceDefinition>& definitions);

    // --- openNURBS meshes and points to entities ---
    // TVRAcadGeometryMeshEntities.cpp

    // Appends the mesh's vertices, then one face record per face (1-based,
    // a triangle's fourth number 0), to the caller's polyface mesh. 0 with
    // the status's text at the first append that fails (what went in
    // before stays). A mesh of more than 32767 vertices or with a face
    // index outside its vertices is refused before anything is appended.
    static int MeshToPolyFaceMesh(const ON_Mesh& mesh, AcDbPolyFaceMesh* polyface, Acad::ErrorStatus& es);
    static int MeshToPolyFaceMesh(const ON_Mesh& mesh, AcDbPolyFaceMesh* polyface);

    // Creators: each new entity goes to model space with the layer and
    // colour; one the drawing refuses is deleted, and the creator goes on
    // and returns 1. The array forms run the single form on each element.

    // A 3D face per mesh face (faces with an index outside the vertices
    // are passed over).
    static int CreateFaces(const ON_Mesh& mesh, const CString& layer, const AcCmColor& colour);
    static int CreateFaces(const ON_ClassArray<ON_Mesh>& meshes, const CString& layer, const AcCmColor& colour);
    // A line along every edge of the mesh's topology, once per edge.
    static int CreateEdgeLines(const ON_Mesh& mesh, const CString& layer, const AcCmColor& colour);
    static int CreateEdgeLines(const ON_ClassArray<ON_Mesh>& meshes, const CString& layer,
                               const AcCmColor& colour);
    static int CreatePoints(const ON_3dPoint& point, const CString& layer, const AcCmColor& colour);
    static int CreatePoints(const ON_3dPointArray& points, const CString& layer, const AcCmColor& colour);
    // A point at every distinct vertex location.
    static int CreateVertexPoints(const ON_Mesh& mesh, const CString& layer, const AcCmColor& colour);
    static int CreateVertexPoints(const ON_ClassArray<ON_Mesh>& meshes, const CString& layer,
                                  const AcCmColor& colour);
    // TVRAcadGeometrySubDMesh.cpp
    // Gives the subdivision mesh the vertices and the face list (corner
    // count, then 0-based indices), level 0. 0 for a face index outside the
    // vertices, and with the status's text when the entity refuses them.
    static int SetSubDMeshGeometry(const ON_Mesh& mesh, AcDbSubDMesh* subDMesh);
    // One subdivision mesh per mesh; an empty mesh creates nothing and
    // gives 1, one whose geometry is refused adds nothing and gives 0. The
    // integer of the other forms is not used.
    static int CreateSubDMesh(const ON_Mesh& mesh, const CString& layer, const AcCmColor& colour);
    static int CreateSubDMesh(const ON_Mesh& mesh, int unused, const CString& layer, const AcCmColor& colour);
    static int CreateSubDMesh(const ON_ClassArray<ON_Mesh>& meshes, int unused, const CString& layer,
                              const AcCmColor& colour);

private:
    // TVRAcadGeometry.cpp
    static CString m_strLastError;

    // TVRAcadGeometryCreate.cpp
    // Hands a new entity to model space with the layer and colour, then
    // closes it; one the drawing did not take is deleted.
    static void AddAndClose(AcDbEntity* entity, const CString& layer, const AcCmColor& colour);
    // AddAndClose for an entity whose geometry was set (set is 1); one whose
    // geometry was refused is deleted. Gives set.
    static int AddIfSet(AcDbEntity* entity, int set, const CString& layer, const AcCmColor& colour);

    // Declared only, never defined: the class is never instantiated.
    TVRAcadGeometry();
};
