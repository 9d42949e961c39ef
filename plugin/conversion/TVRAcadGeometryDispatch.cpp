// TVRAcadGeometry: any entity to openNURBS objects, by the name of its
// class; solids, bodies, regions, multilines and hatches through their
// exploded pieces; block references to instance references.
#include "TVRAcadGeometry.h"

#include <wchar.h>

#include "TVRAcadUtils.h"
#include "dbbody.h"
#include "dbregion.h"
#include "dbsol3d.h"

namespace
{

typedef ON_SimpleArray<ON_Geometry*> Objects;
typedef ON_ClassArray<ON_InstanceDefinition> Definitions;

// Solids explode into regions and bodies, regions into curves: a chain
// far deeper than this means a piece that explodes into itself.
const int kMaxExplodeDepth = 16;

int Dispatch(AcDbEntity* entity, Objects& objects, const Definitions& definitions, int depth);

// Explodes the entity and converts each piece; the pieces are deleted.
int ExplodePieces(AcDbEntity* entity, Objects& objects, int depth)
{
    if (entity == NULL || depth > kMaxExplodeDepth)
        return 0;
    AcDbVoidPtrArray pieces(0, 8);
    if (entity->explode(pieces) != Acad::eOk)
    {
        // Whatever a failed explode left behind is still ours.
        for (int i = 0; i < pieces.length(); i++)
            delete static_cast<AcDbEntity*>(pieces[i]);
        return 0;
    }
    // Block references among the pieces find no definition here.
    const Definitions noDefinitions;
    for (int i = 0; i < pieces.length(); i++)
    {
        AcDbEntity* piece = static_cast<AcDbEntity*>(pieces[i]);
        if (piece == NULL)
            continue;
        Dispatch(piece, objects, noDefinitions, depth + 1);
        delete piece;
    }
    return 1;
}

// The line pieces of an exploded multiline or hatch, as line curves; other
// pieces are passed over. Every piece is in no database and deleted here.
Acad::ErrorStatus CollectLines(AcDbEntity* entity, ON_ClassArray<ON_LineCurve>& lines)
{
    if (entity == NULL)
        return Acad::eNullEntityPointer;
    AcDbVoidPtrArray pieces(0, 8);
    const Acad::ErrorStatus es = entity->explode(pieces);
    for (int i = 0; i < pieces.length(); i++)
    {
        AcDbEntity* piece = static_cast<AcDbEntity*>(pieces[i]);
        if (piece == NULL)
            continue;
        if (es == Acad::eOk && wcscmp(piece->isA()->name(), L"AcDbLine") == 0)
        {
            const AcDbLine* line = static_cast<const AcDbLine*>(piece);
            const AcGePoint3d s = line->startPoint();
            const AcGePoint3d e = line->endPoint();
            lines.Append(ON_LineCurve(ON_3dPoint(s.x, s.y, s.z), ON_3dPoint(e.x, e.y, e.z)));
        }
        delete piece;
    }
    return es;
}

// --- The rows of the dispatch ---

typedef int (*Row)(AcDbEntity* entity, Objects& objects, const Definitions& definitions, int depth);

// A new object filled by its converter, appended when that succeeds.
template <class Entity, class Object, int (*Convert)(Entity*, Object&)>
int MakeOne(AcDbEntity* entity, Objects& objects, const Definitions&, int)
{
    Object* object = new Object;
    if (!Convert(static_cast<Entity*>(entity), *object))
    {
        delete object;
        return 0;
    }
    objects.Append(object);
    return 1;
}

// Collected line pieces, each appended as a new line curve.
template <class Entity, int (*Collect)(Entity*, ON_ClassArray<ON_LineCurve>&)>
int MakeLines(AcDbEntity* entity, Objects& objects, const Definitions&, int)
{
    ON_ClassArray<ON_LineCurve> lines;
    if (!Collect(static_cast<Entity*>(entity), lines))
        return 0;
    for (int i = 0; i < lines.Count(); i++)
        objects.Append(new ON_LineCurve(lines[i]));
    return 1;
}

int MakePieces(AcDbEntity* entity, Objects& objects, const Definitions&, int depth)
{
    return ExplodePieces(entity, objects, depth);
}

// A polyline with arc segments keeps them as a poly-curve; one of straight
// segments only is a polyline curve. A bulge on the last vertex of an open
// polyline starts no segment.
int MakeLightweightPolyline(AcDbEntity* entity, Objects& objects, const Definitions& definitions, int depth)
{
    AcDbPolyline* polyline = static_cast<AcDbPolyline*>(entity);
    bool arcs = false;
    for (unsigned int i = 0; i < polyline->numVerts() && !arcs; i++)
        arcs = polyline->segType(i) == AcDbPolyline::kArc;
    if (!arcs)
        return MakeOne<AcDbPolyline, ON_PolylineCurve, TVRAcadGeometry::LWPolylineToON>(entity, objects,
                                                                                        definitions, depth);
    return MakeOne<AcDbPolyline, ON_PolyCurve, TVRAcadGeometry::PolylineToPolyCurve>(entity, objects, definitions,
                                                                                     depth);
}

int MakeInstance(AcDbEntity* entity, Objects& objects, const Definitions& definitions, int)
{
    ON_InstanceRef* instance = new ON_InstanceRef;
    if (!TVRAcadGeometry::BlockReferenceToON(static_cast<AcDbBlockReference*>(entity), *instance, definitions))
    {
        delete instance;
        return 0;
    }
    objects.Append(instance);
    return 1;
}

// Nothing of the text is carried over: an empty text entity stands for it.
int MakeText(AcDbEntity*, Objects& objects, const Definitions&, int)
{
    objects.Append(new ON_TextEntity2);
    return 1;
}

struct DispatchRow
{
    const wchar_t* className;
    Row make;
};

// Looked up in this order; the class name must match whole.
const DispatchRow kRows[] = {
    {L"AcDbPoint", MakeOne<AcDbPoint, ON_Point, TVRAcadGeometry::PointToON>},
    {L"AcDbLine", MakeOne<AcDbLine, ON_LineCurve, TVRAcadGeometry::LineToON>},
    {L"AcDbRay", MakeOne<AcDbRay, ON_LineCurve, TVRAcadGeometry::RayToON>},
    {L"AcDbXline", MakeOne<AcDbXline, ON_LineCurve, TVRAcadGeometry::XlineToON>},
    {L"AcDbMline", MakeLines<AcDbMline, TVRAcadGeometry::MlineToON>},
    {L"AcDbCircle", MakeOne<AcDbCircle, ON_ArcCurve, TVRAcadGeometry::CircleToON>},
    {L"AcDbArc", MakeOne<AcDbArc, ON_ArcCurve, TVRAcadGeometry::ArcToON>},
    {L"AcDbEllipse", MakeOne<AcDbEllipse, ON_NurbsCurve, TVRAcadGeometry::EllipseToON>},
    {L"AcDbPolyline", MakeLightweightPolyline},
    {L"AcDb3dPolyline", MakeOne<AcDb3dPolyline, ON_PolylineCurve, TVRAcadGeometry::Polyline3dToON>},
    {L"AcDbSpline", MakeOne<AcDbSpline, ON_NurbsCurve, TVRAcadGeometry::SplineToON>},
    {L"AcDbFace", MakeOne<AcDbFace, ON_Mesh, TVRAcadGeometry::FaceToMesh>},
    {L"AcDbPolyFaceMesh", MakeOne<AcDbPolyFaceMesh, ON_Mesh, TVRAcadGeometry::PolyFaceMeshToMesh>},
    {L"AcDbPolygonMesh", MakeOne<AcDbPolygonMesh, ON_Mesh, TVRAcadGeometry::PolygonMeshToMesh>},
    {L"AcDbSolid", MakeOne<AcDbSolid, ON_NurbsSurface, TVRAcadGeometry::Solid2dToSurface>},
    {L"AcDbHatch", MakeLines<AcDbHatch, TVRAcadGeometry::HatchToON>},
    {L"AcDb3dSolid", MakePieces},
    {L"AcDbBody", MakePieces},
    {L"AcDbRegion", MakePieces},
    {L"AcDbBlockReference", MakeInstance},
    {L"AcDbText", MakeText},
};

int Dispatch(AcDbEntity* entity, Objects& objects, const Definitions& definitions, int depth)
{
    if (entity == NULL)
        return 0;
    const wchar_t* name = entity->isA()->name();
    for (const DispatchRow& row : kRows)
    {
        if (wcscmp(name, row.className) == 0)
            return row.make(entity, objects, definitions, depth);
    }
    return 0;
}

}  // namespace

int TVRAcadGeometry::EntityToON(AcDbEntity* entity, ON_SimpleArray<ON_Geometry*>& objects,
                                const ON_ClassArray<ON_InstanceDefinition>& definitions)
{
    return Dispatch(entity, objects, definitions, 0);
}

int TVRAcadGeometry::ExplodeToON(AcDb3dSolid* solid, ON_SimpleArray<ON_Geometry*>& objects)
{
    return ExplodePieces(solid, objects, 0);
}

int TVRAcadGeometry::ExplodeToON(AcDbBody* body, ON_SimpleArray<ON_Geometry*>& objects)
{
    return ExplodePieces(body, objects, 0);
}

int TVRAcadGeometry::ExplodeToON(AcDbRegion* region, ON_SimpleArray<ON_Geometry*>& objects)
{
    return ExplodePieces(region, objects, 0);
}

int TVRAcadGeometry::MlineToON(AcDbMline* mline, ON_ClassArray<ON_LineCurve>& lines)
{
    if (CollectLines(mline, lines) != Acad::eOk)
    {
        SetError(_T("Unable to explode MLINE object"));
        return 0;
    }
    return 1;
}

int TVRAcadGeometry::HatchToON(AcDbHatch* hatch, ON_ClassArray<ON_LineCurve>& lines)
{
    return CollectLines(hatch, lines) == Acad::eOk ? 1 : 0;
}

int TVRAcadGeometry::BlockReferenceToON(AcDbBlockReference* reference, ON_InstanceRef& instance,
                                        const ON_ClassArray<ON_InstanceDefinition>& definitions)
{
    if (reference == NULL)
        return 0;
    CString blockName;
    if (TVRAcadUtils::GetBlockName(reference->blockTableRecord(), blockName) != Acad::eOk)
        return 0;
    const AcGeMatrix3d transform = reference->blockTransform();
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++)
            instance.m_xform.m_xform[r][c] = transform.entry[r][c];
    // Names match whole and with their case; the first definition wins.
    for (int i = 0; i < definitions.Count(); i++)
    {
        if (CString(definitions[i].Name()) == blockName)
        {
            instance.m_instance_definition_uuid = definitions[i].Uuid();
            return 1;
        }
    }
    return 0;
}
