// The SKP version dialog: a list of "SketchUp 3" to "SketchUp 8".
#pragma once

#include <afxwin.h>

#include "resource.h"

class CSkpVersionDlg : public CDialog
{
public:
    explicit CSkpVersionDlg(CWnd* pParent = NULL);
    virtual ~CSkpVersionDlg();

    enum { IDD = IDD_SKP_VERSION };

    int m_nVersion;       // SKP version 3 to 8; set by the caller before DoModal
    int m_nVersionIndex;  // list position 0 to 5, -1 for none

protected:
    DECLARE_MESSAGE_MAP()

    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
};
