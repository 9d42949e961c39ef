// Reading an SKP file back through SketchUp's reader: the reader module and
// its application object, then the document's faces merged into one mesh.
//
// Every interface pointer lives in a smart pointer, so it is released on
// every path out of a call, exceptions included.
#include "PelorinApp.h"

using namespace SketchUp;

namespace
{
// Reads one point of a polygon: a failing coordinate getter raises
// _com_error through the point's wrappers.
ON_3dPoint ReadPoint(ISkpPointPtr& pPoint)
{
    const double x = pPoint->GetX();
    const double y = pPoint->GetY();
    const double z = pPoint->GetZ();
    return ON_3dPoint(x, y, z);
}

// Point nPoint (1-based) of polygon nPolygon, or null when it cannot be had.
ISkpPointPtr GetPolygonPoint(ISkpFaceMeshPtr& pMesh, LONG nPolygon, LONG nPoint)
{
    ISkpPoint* pRawPoint = NULL;
    HRESULT hr = pMesh->GetPolygonPoint(nPolygon, nPoint, &pRawPoint);
    // Whatever was handed out is ours to release, also with S_FALSE.
    ISkpPointPtr pPoint(pRawPoint, false);
    if (hr != S_OK)
        pPoint = NULL;
    return pPoint;
}
}  // namespace

int TVRPelorin::GetSketchUpReader()
{
    if (g_pSkpApplication != NULL)
        return 1;

    // A bare name: the system's search order for modules applies (the
    // program's folder, then PATH; never the current directory).
    HMODULE hReader = LoadLibraryEx(_T("SketchUpReader.dll"), NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
    if ((UINT_PTR)hReader < 32)
    {
        SetError(_T("Unable to load SketchUpReader.dll"));
        return 0;
    }

    // Through the generic function type: the export has a signature of its own.
    PFN_GetSketchUpSkpApplication pfnGetApplication =
        (PFN_GetSketchUpSkpApplication)(void (*)())GetProcAddress(hReader, "GetSketchUpSkpApplication");
    if (pfnGetApplication == NULL)
    {
        SetError(_T("Unable to find GetSketchUpSkpApplication function"));
        return 0;
    }

    if (g_pSkpApplication != NULL)
        g_pSkpApplication->Release();
    g_pSkpApplication = NULL;
    if (pfnGetApplication(&g_pSkpApplication) != 0)
    {
        // An object left behind by a failing export is not a usable reader:
        // keeping it would make the next call report success.
        if (g_pSkpApplication != NULL)
            g_pSkpApplication->Release();
        g_pSkpApplication = NULL;
        SetError(_T("Unable to get SketchUp Reader Application"));
        return 0;
    }
    if (g_pSkpApplication == NULL)
    {
        SetError(_T("Unable to get SketchUp Reader"));
        return 0;
    }
    return 1;
}

int TVRPelorin::SKPToMesh(CString strPath, ON_ClassArray<ON_Mesh>& meshes)
{
    if (!GetSketchUpReader())
        return 0;

    // E_NOINTERFACE leaves the pointer null; any other failure raises _com_error.
    ISkpFileReaderPtr pReader(g_pSkpApplication);
    if (pReader == NULL)
    {
        SetError(_T("Unable to get SKP file reader"));
        return 0;
    }

    ISkpDocument* pRawDocument = NULL;
    HRESULT hr = pReader->OpenFile(_bstr_t((LPCTSTR)strPath), &pRawDocument);
    ISkpDocumentPtr pDocument(pRawDocument, false);
    if (hr != S_OK || pDocument == NULL)
    {
        SetError(_T("Unable to read SKP file"));
        return 0;
    }

    return ISkpDocumentToMesh(pDocument, meshes);
}

int TVRPelorin::SKPToMesh(CString strPath, ON_Mesh& mesh)
{
    ON_ClassArray<ON_Mesh> meshes;
    if (!SKPToMesh(strPath, meshes))
        return 0;
    mesh.Destroy();
    for (int i = 0; i < meshes.Count(); i++)
        mesh.Append(meshes[i]);
    return 1;
}

int TVRPelorin::ISkpDocumentToMesh(ISkpDocumentPtr pDocument, ON_ClassArray<ON_Mesh>& meshes)
{
    ON_Mesh merged;

    // A null document counts as E_NOINTERFACE; other failures raise _com_error.
    ISkpEntityProviderPtr pProvider(pDocument);
    if (pProvider == NULL)
    {
        SetError(_T("Unable to get entity provider"));
        return 0;
    }

    ISkpFaces* pRawFaces = NULL;
    HRESULT hr = pProvider->get_Faces(&pRawFaces);
    ISkpFacesPtr pFaces(pRawFaces, false);
    if (hr != S_OK || pFaces == NULL)
    {
        SetError(_T("Unable to get faces"));
        return 0;
    }

    LONG nFaces = 0;
    if (pFaces->get_Count(&nFaces) != S_OK)
    {
        SetError(_T("Unable to get face count"));
        return 0;
    }

    for (LONG j = 0; j < nFaces; j++)
    {
        ISkpFace* pRawFace = NULL;
        hr = pFaces->get_Item(j, &pRawFace);
        ISkpFacePtr pFace(pRawFace, false);
        if (hr != S_OK || pFace == NULL)
        {
            SetError(_T("Unable to get face"));
            return 0;
        }

        ISkpFaceMesh* pRawMesh = NULL;
        hr = pFace->CreateMesh(0, 0, &pRawMesh);
        ISkpFaceMeshPtr pMesh(pRawMesh, false);
        if (hr != S_OK || pMesh == NULL)
        {
            SetError(_T("Unable to get face mesh"));
            return 0;
        }

        LONG nPolygons = 0;
        if (pMesh->get_NumPolygons(&nPolygons) != S_OK)
        {
            SetError(_T("Unable to get mesh polygon count"));
            return 0;
        }

        for (LONG i = 1; i <= nPolygons; i++)
        {
            LONG nPoints = 0;
            if (pMesh->CountPolygonPoints(i, &nPoints) != S_OK)
            {
                SetError(_T("Unable to get mesh polygon point count"));
                return 0;
            }
            if (nPoints < 3)
                continue;

            ISkpPointPtr pPoint1 = GetPolygonPoint(pMesh, i, 1);
            ISkpPointPtr pPoint2 = pPoint1 != NULL ? GetPolygonPoint(pMesh, i, 2) : ISkpPointPtr();
            ISkpPointPtr pPoint3 = pPoint2 != NULL ? GetPolygonPoint(pMesh, i, 3) : ISkpPointPtr();
            if (pPoint3 == NULL)
            {
                SetError(_T("Unable to get mesh triangle point"));
                return 0;
            }
            const ON_3dPoint pt1 = ReadPoint(pPoint1);
            const ON_3dPoint pt2 = ReadPoint(pPoint2);
            const ON_3dPoint pt3 = ReadPoint(pPoint3);

            if (nPoints == 3)
            {
                ON_Mesh triangle(1, 3, false, false);
                triangle.SetVertex(0, pt1);
                triangle.SetVertex(1, pt2);
                triangle.SetVertex(2, pt3);
                triangle.SetTriangle(0, 0, 1, 2);
                merged.Append(triangle);
            }
            else if (nPoints == 4)
            {
                ISkpPointPtr pPoint4 = GetPolygonPoint(pMesh, i, 4);
                if (pPoint4 == NULL)
                {
                    SetError(_T("Unable to get mesh quad point"));
                    return 0;
                }
                const ON_3dPoint pt4 = ReadPoint(pPoint4);

                ON_Mesh quad(1, 4, false, false);
                quad.SetVertex(0, pt1);
                quad.SetVertex(1, pt2);
                quad.SetVertex(2, pt3);
                quad.SetVertex(3, pt4);
                quad.SetQuad(0, 0, 1, 2, 3);
                merged.Append(quad);
            }
            // Polygons of more than four points add nothing.
        }
    }

    meshes.Destroy();
    if (merged.IsValid())
        meshes.Append(merged);
    return 1;
}

int TVRPelorin::ISkpDocumentToMesh(ISkpDocumentPtr pDocument, ON_Mesh& mesh)
{
    ON_ClassArray<ON_Mesh> meshes;
    if (!ISkpDocumentToMesh(pDocument, meshes))
        return 0;
    mesh.Destroy();
    for (int i = 0; i < meshes.Count(); i++)
        mesh.Append(meshes[i]);
    return 1;
}
