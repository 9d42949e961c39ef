// The library's application object and the order in which the library's
// state is built at load and torn down at unload.
//
// Everything lives in this one file so that the load order is the order of
// definition below (module state, application, last-error text, the release
// of the reader's application) and unload runs it backwards.
#include "PelorinApp.h"

CPelorinApp theApp;

CString g_strLastError;

// Zero in the library's data: needs no construction.
SketchUp::ISkpApplication* g_pSkpApplication = NULL;

namespace
{
// The unload step for the reader's application object: the library holds
// exactly one reference on it, given back here and nowhere else.
class CSkpApplicationRelease
{
public:
    ~CSkpApplicationRelease()
    {
        if (g_pSkpApplication != NULL)
        {
            g_pSkpApplication->Release();
            g_pSkpApplication = NULL;
        }
    }
};

CSkpApplicationRelease s_skpApplicationRelease;
}  // namespace

BEGIN_MESSAGE_MAP(CPelorinApp, CWinApp)
END_MESSAGE_MAP()

CPelorinApp::CPelorinApp()
{
}

CPelorinApp::~CPelorinApp()
{
}

BOOL CPelorinApp::InitInstance()
{
    // The load goes on whatever the framework says.
    CWinApp::InitInstance();
    return TRUE;
}
