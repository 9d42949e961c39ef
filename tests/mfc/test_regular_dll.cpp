// A regular MFC DLL for the tests: its own application object, whose
// InitInstance and ExitInstance leave events in the transcript.
#include <afxwin.h>

#include "tvr_ui.h"

namespace {
std::string Utf8(LPCTSTR s) { return TvrWideToUtf8(CStringW(s).GetString()); }
}  // namespace

class CTestRegularApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    CWinApp::InitInstance();
    tvrui::Event e;
    e.kind = "InitInstance";
    e.fields["appName"] = Utf8(m_pszAppName);
    e.fields["isCurrentApp"] = AfxGetApp() == this ? "1" : "0";
    tvrui::Record(e);
    return TRUE;
  }
  int ExitInstance() override {
    tvrui::Event e;
    e.kind = "ExitInstance";
    e.fields["isCurrentApp"] = AfxGetApp() == this ? "1" : "0";
    tvrui::Record(e);
    return CWinApp::ExitInstance();
  }
};

CTestRegularApp theApp;

// Runs dialog 300 with the DLL's state current; reports what it saw.
extern "C" int TvrTestRunDllDialog(int* mainWndIsNull, int* appIsOwn, int* ownStringFound) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  *mainWndIsNull = AfxGetMainWnd() == NULL;
  *appIsOwn = AfxGetApp() == &theApp;
  CString s;
  *ownStringFound = s.LoadString(600) && s == _T("String of the regular DLL") &&
                    theApp.m_hInstance == AfxGetInstanceHandle() && AfxGetResourceHandle() == AfxGetInstanceHandle();
  CDialog dlg(300);
  return static_cast<int>(dlg.DoModal());
}
