// CTessaryOptionsDlg - the export's options: SKP file version and the facet
// resolution of solids and bodies, kept in the registry between runs.
#pragma once

#include <afxwin.h>
#include <afxcmn.h>

#include "resource.h"

// Where the two settings live (under HKEY_CURRENT_USER).
#define TESSARY_REGISTRY_KEY _T("Software\\Tovarel\\Tessary for AutoCAD")

class CTessaryOptionsDlg : public CDialog
{
public:
    explicit CTessaryOptionsDlg(CWnd* pParent = NULL);
    virtual ~CTessaryOptionsDlg();

    enum { IDD = IDD_TESSARY_OPTIONS };

    int m_nResolution;    // slider position, 0 ("Low") to 100 ("High")
    int m_nVersionIndex;  // list position 0 to 5 (SketchUp 3 to 8), -1 for none

protected:
    DECLARE_MESSAGE_MAP()

    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
};
