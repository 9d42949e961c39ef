// TVRAcadMesh: 3D solids and bodies faceted by the host through a
// temporary STL file and read back by Ombrel.
#include "TVRAcadMesh.h"

#include <stdlib.h>

#include "OMXSTL.h"
#include "TVRAcadUtils.h"

namespace
{

const CString kFacetRes(_T("FACETRES"));

// FACETRES holds the caller's resolution only while the file is written.
class FacetResolution
{
public:
    explicit FacetResolution(const double* resolution) : m_set(resolution != NULL), m_saved(0.0), m_haveSaved(false)
    {
        if (m_set)
        {
            m_haveSaved = TVRAcadUtils::GetSysVar(kFacetRes, m_saved) == 1;
            TVRAcadUtils::SetSysVar(kFacetRes, *resolution);
        }
    }
    void Restore()
    {
        // Without a value read before, there is nothing to give back.
        if (m_set && m_haveSaved)
            TVRAcadUtils::SetSysVar(kFacetRes, m_saved);
        m_set = false;
    }

private:
    bool m_set;
    double m_saved;
    bool m_haveSaved;
};

}  // namespace

int TVRAcadMesh::SolidToMesh(AcDb3dSolid* pSolid, ON_Mesh& mesh, const double* resolution)
{
    AcDbExtents extents;
    Acad::ErrorStatus es = pSolid->getGeomExtents(extents);
    if (es != Acad::eOk)
    {
        SetError(TVRAcadUtils::ErrorStatusText(es));
        return 0;
    }

    // The host writes only solids wholly in the positive octant.
    const AcGePoint3d& minPoint = extents.minPoint();
    const double tx = minPoint.x < 0.0 ? -minPoint.x : 0.0;
    const double ty = minPoint.y < 0.0 ? -minPoint.y : 0.0;
    const double tz = minPoint.z < 0.0 ? -minPoint.z : 0.0;
    const bool moved = minPoint.x < 0.0 || minPoint.y < 0.0 || minPoint.z < 0.0;

    FacetResolution facetRes(resolution);

    const wchar_t* temp = _wgetenv(L"temp");
    if (temp == NULL)
    {
        facetRes.Restore();
        SetError(_T("Unable to write temporary file"));
        return 0;
    }
    CString path;
    path.Format(L"%s\\TVRTemp.stl", temp);

    if (!moved)
    {
        es = pSolid->stlOut(path, false);
    }
    else
    {
        AcGeMatrix3d move;
        move.setToTranslation(AcGeVector3d(tx, ty, tz));
        AcRxObject* pClone = pSolid->clone();
        AcDb3dSolid* pCopy = AcDb3dSolid::cast(pClone);
        if (pCopy == NULL)
        {
            delete pClone;
            facetRes.Restore();
            SetError(_T("Error processing solid"));
            return 0;
        }
        pCopy->transformBy(move);
        AcDbObjectId copyId;
        const Acad::ErrorStatus added = TVRAcadUtils::AddToModelSpace(pCopy, copyId);
        es = pCopy->stlOut(path, false);
        if (added == Acad::eOk)
        {
            pCopy->close();
            TVRAcadUtils::DeleteEntity(copyId);
        }
        else
        {
            // Never in the drawing: nobody else would free it.
            delete pCopy;
        }
    }

    facetRes.Restore();

    if (es != Acad::eOk)
    {
        SetError(_T("Unable to write temporary file"));
        return 0;
    }
    if (!OMXSTL::STLToMesh(path, mesh))
    {
        // The file stays for a look at what the host wrote.
        SetError(OMXSTL::GetError());
        return 0;
    }
    _wunlink(path);
    if (moved)
        mesh.Translate(ON_3dVector(-tx, -ty, -tz));
    return 1;
}

int TVRAcadMesh::BodyToMesh(AcDbBody* pBody, ON_Mesh& mesh, const double* resolution)
{
    AcDb3dSolid* pSolid = new AcDb3dSolid;
    int result = 0;
    if (BodyToSolid(pBody, pSolid))
        result = SolidToMesh(pSolid, mesh, resolution);
    // The temporary solid never joins a database, so closing would not
    // free it.
    delete pSolid;
    return result;
}
