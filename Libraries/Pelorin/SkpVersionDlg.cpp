// The SKP version dialog. List position i stands for SketchUp version i + 3.
#include "SkpVersionDlg.h"

namespace
{
const int kFirstVersion = 3;
const int kLastVersion = 8;
}  // namespace

BEGIN_MESSAGE_MAP(CSkpVersionDlg, CDialog)
END_MESSAGE_MAP()

CSkpVersionDlg::CSkpVersionDlg(CWnd* pParent)
    : CDialog(IDD_SKP_VERSION, pParent)
{
    m_nVersionIndex = -1;
}

CSkpVersionDlg::~CSkpVersionDlg()
{
}

void CSkpVersionDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, IDC_SKP_VERSION, m_nVersionIndex);
}

BOOL CSkpVersionDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    // A version outside the list opens at the newest.
    if (m_nVersion >= kFirstVersion && m_nVersion <= kLastVersion)
        m_nVersionIndex = m_nVersion - kFirstVersion;
    else
        m_nVersionIndex = kLastVersion - kFirstVersion;
    UpdateData(FALSE);
    return TRUE;
}

void CSkpVersionDlg::OnOK()
{
    UpdateData(TRUE);

    // Nothing selected, or a position outside the list, gives the newest.
    if (m_nVersionIndex >= 0 && m_nVersionIndex <= kLastVersion - kFirstVersion)
        m_nVersion = m_nVersionIndex + kFirstVersion;
    else
        m_nVersion = kLastVersion;

    CDialog::OnOK();
}
