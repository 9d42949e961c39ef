// The options dialog: shows the settings last confirmed, stores them on OK.
#include "TessaryOptionsDlg.h"

#include "TVRRegistry.h"

BEGIN_MESSAGE_MAP(CTessaryOptionsDlg, CDialog)
END_MESSAGE_MAP()

CTessaryOptionsDlg::CTessaryOptionsDlg(CWnd* pParent)
    : CDialog(IDD_TESSARY_OPTIONS, pParent)
{
    m_nResolution = 0;
    m_nVersionIndex = -1;
}

CTessaryOptionsDlg::~CTessaryOptionsDlg()
{
}

void CTessaryOptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Slider(pDX, IDC_RESOLUTION, m_nResolution);
    DDX_CBIndex(pDX, IDC_SKP_VERSION, m_nVersionIndex);
}

BOOL CTessaryOptionsDlg::OnInitDialog()
{
    // Fills the version list from the dialog's DLGINIT data.
    CDialog::OnInitDialog();

    TVRRegistry registry;
    registry.SetKey(TESSARY_REGISTRY_KEY, 1);
    m_nVersionIndex = registry.ReadInt(_T("Version"), 5);
    m_nResolution = registry.ReadInt(_T("Resolution"), 50);

    // A version outside the list selects nothing; the slider clamps to its range.
    UpdateData(FALSE);
    return TRUE;
}

void CTessaryOptionsDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;

    TVRRegistry registry;
    registry.SetKey(TESSARY_REGISTRY_KEY, 1);
    registry.WriteInt(_T("Version"), m_nVersionIndex);
    registry.WriteInt(_T("Resolution"), m_nResolution);

    CDialog::OnOK();
}
