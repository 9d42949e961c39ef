// The export command "Tessary": selected entities to an SKP file.
#include <afxwin.h>
#include <afxdlgs.h>

#include "aced.h"
#include "acedads.h"
#include "acutads.h"
#include "dbidar.h"
#include "opennurbs.h"

#include "TVRAcadMesh.h"
#include "TVRAcadUtils.h"
#include "TVRPelorin.h"
#include "TessaryCommands.h"
#include "TessaryExportOptions.h"
#include "TessaryOptionsDlg.h"
#include "TessaryResourceGuard.h"

int ExportSelectionToSKP()
{
    // Locals are released in the reverse order of their making: the mesh
    // list, the options dialog, the resource guard, the file dialog, the ids.
    AcDbObjectIdArray ids(0, 8);
    if (!TVRAcadUtils::SelectEntities(_T(""), 1, ids))
    {
        acutPrintf(_T("Failure [%s]\n"), (LPCTSTR)TVRAcadUtils::GetError());
        return 0;
    }

    CFileDialog fileDlg(FALSE, _T("skp"), _T("Export.skp"), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        _T("SketchUp SKP Files (*.skp)|*.skp||"), NULL, 0, TRUE);
    if (fileDlg.DoModal() == IDCANCEL)
    {
        acutPrintf(_T("Failure [Command cancelled]\n"));
        return 0;
    }

    CTessaryResourceGuard resourceGuard(_hdllInstance);

    CTessaryOptionsDlg optionsDlg(CWnd::FromHandle(adsw_acadMainWnd()));
    if (optionsDlg.DoModal() == IDCANCEL)
    {
        acutPrintf(_T("Failure [Command cancelled]\n"));
        return 0;
    }

    double dFacetRes = TessaryFacetResolution(optionsDlg.m_nResolution);

    ON_ClassArray<ON_Mesh> meshes;
    TVRAcadMesh::EntitiesToMeshes(ids, meshes, &dFacetRes);

    int nVersion = TessarySkpVersion(optionsDlg.m_nVersionIndex);
    CString strPath = fileDlg.GetPathName();

    // An empty list goes to the library all the same.
    if (TVRPelorin::MeshToSKP(meshes, strPath, nVersion, 0))
    {
        acutPrintf(_T("Successfully exported %d meshes to a SKP file\n"), meshes.Count());
        return 1;
    }

    MessageBoxW(adsw_acadMainWnd(), TVRPelorin::GetError(), g_szProductCaption, MB_ICONWARNING);
    return 0;
}
