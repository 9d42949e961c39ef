// The SKP version dialog offered to the library's callers.
#include "PelorinApp.h"
#include "SkpVersionDlg.h"

int TVRPelorin::GetTessaryOptions(int& nVersion, const HWND* phParent)
{
    // The dialog template and its strings are the library's own resources.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());

    // No main window under the library's state: the dialog runs without an owner.
    CWnd* pParent = (phParent != NULL) ? CWnd::FromHandle(*phParent) : AfxGetMainWnd();

    CSkpVersionDlg dlg(pParent);
    dlg.m_nVersion = nVersion;
    if (dlg.DoModal() == IDCANCEL)
        return 0;

    nVersion = dlg.m_nVersion;
    return 1;
}
