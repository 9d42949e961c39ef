// Module states, the application object, extension modules.
#include <afxwin.h>

#include "tvr_module_identity.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

AFX_MODULE_STATE* NewState(const void* anchor, BOOL dll) {
  AFX_MODULE_STATE* state = new AFX_MODULE_STATE();
  state->m_pCurrentWinApp = nullptr;
  state->m_hCurrentInstanceHandle = nullptr;
  state->m_hCurrentResourceHandle = nullptr;
  state->m_lpszCurrentAppName = nullptr;
  state->m_bDLL = dll;
  state->m_bSystem = FALSE;
  state->m_pFirstDynLinkLibrary = nullptr;
  state->m_tvrAnchor = anchor;
  return state;
}

struct Registry {
  AFX_MODULE_STATE* app = NewState(nullptr, FALSE);
  AFX_MODULE_STATE* current = nullptr;
  std::map<const void*, AFX_MODULE_STATE*> byBase;  // module base -> state

  // Application objects of regular DLLs and their start-up results.
  struct App {
    CWinApp* app;
    const void* base;
    bool started;
    BOOL initResult;
  };
  std::vector<App> apps;
  bool loading = false;  // a regular DLL's start-up is running
};

// Never destroyed: module states are used from other modules' statics.
Registry& R() {
  static Registry* r = new Registry;
  return *r;
}

const void* BaseOf(const void* address) {
  Dl_info info;
  if (!dladdr(address, &info)) return nullptr;
  return info.dli_fbase;
}

}  // namespace

namespace tvrmfc {

AFX_MODULE_STATE* ModuleStateOf(const void* anchor) {
  Registry& r = R();
  if (!anchor || tvrmfc::InMainProgram(anchor)) return r.app;
  const void* base = BaseOf(anchor);
  if (!base) return r.app;
  auto it = r.byBase.find(base);
  if (it != r.byBase.end()) return it->second;
  AFX_MODULE_STATE* state = NewState(anchor, TRUE);
  r.byBase[base] = state;
  return state;
}

}  // namespace tvrmfc

AFX_MODULE_STATE* AFXAPI AfxGetModuleState() {
  Registry& r = R();
  return r.current ? r.current : r.app;
}

AFX_MODULE_STATE* AFXAPI AfxGetAppModuleState() { return R().app; }

AFX_MODULE_STATE* AFXAPI AfxSetModuleState(AFX_MODULE_STATE* pNewState) {
  AFX_MODULE_STATE* previous = AfxGetModuleState();
  R().current = pNewState;
  return previous;
}

AFX_MAINTAIN_STATE2::AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* pModuleState)
    : m_pPrevModuleState(AfxSetModuleState(pModuleState)) {}

AFX_MAINTAIN_STATE2::~AFX_MAINTAIN_STATE2() { AfxSetModuleState(m_pPrevModuleState); }

namespace {
// A DLL's handle is looked up each time until the DLL has finished loading
// (a handle asked for from its static constructors may not be the one its
// loader hands out), then kept.
HINSTANCE InstanceOf(AFX_MODULE_STATE* state) {
  if (state->m_hCurrentInstanceHandle) return state->m_hCurrentInstanceHandle;
  if (!state->m_tvrAnchor) return state->m_hCurrentInstanceHandle = GetModuleHandleW(nullptr);
  HINSTANCE h = TvrModuleFromAddress(state->m_tvrAnchor);
  if (!R().loading) {
    state->m_hCurrentInstanceHandle = h;
    if (state->m_pCurrentWinApp && !state->m_pCurrentWinApp->m_hInstance) state->m_pCurrentWinApp->m_hInstance = h;
  }
  return h;
}
}  // namespace

HINSTANCE AFXAPI AfxGetInstanceHandle() { return InstanceOf(AfxGetModuleState()); }

HINSTANCE AFXAPI AfxGetResourceHandle() {
  AFX_MODULE_STATE* state = AfxGetModuleState();
  return state->m_hCurrentResourceHandle ? state->m_hCurrentResourceHandle : InstanceOf(state);
}

void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource) {
  AfxGetModuleState()->m_hCurrentResourceHandle = hInstResource;
}

HINSTANCE AFXAPI AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType) {
  AFX_MODULE_STATE* state = AfxGetModuleState();
  if (!state->m_bSystem) {
    HINSTANCE h = AfxGetResourceHandle();
    if (tvrres::Find(h, lpszType, lpszName)) return h;
  }
  for (int system = 0; system < 2; ++system)
    for (CDynLinkLibrary* l = state->m_pFirstDynLinkLibrary; l; l = l->m_pNextDLL)
      if ((l->m_bSystem != 0) == (system != 0) && l->m_hResource &&
          tvrres::Find(l->m_hResource, lpszType, lpszName))
        return l->m_hResource;
  return AfxGetResourceHandle();
}

LPCTSTR AFXAPI AfxGetAppName() {
  CWinApp* app = AfxGetApp();
  if (app && app->m_pszAppName) return app->m_pszAppName;
  return AfxGetModuleState()->m_lpszCurrentAppName ? AfxGetModuleState()->m_lpszCurrentAppName : _T("");
}

// ------------------------------------------------------------ extension DLLs
BOOL AFXAPI AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule) {
  if (state.bInitialized) return TRUE;
  if (!hModule) return FALSE;
  state.hModule = hModule;
  state.hResource = hModule;
  state.pFirstSharedClass = nullptr;
  state.pFirstSharedFactory = nullptr;
  state.bInitialized = TRUE;
  return TRUE;
}

void AFXAPI AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll) {
  std::vector<AFX_MODULE_STATE*> states = {R().app};
  for (auto& kv : R().byBase) states.push_back(kv.second);
  std::vector<CDynLinkLibrary*> doomed;
  for (AFX_MODULE_STATE* s : states)
    for (CDynLinkLibrary* l = s->m_pFirstDynLinkLibrary; l; l = l->m_pNextDLL)
      if (bAll || l->m_hModule == state.hModule) doomed.push_back(l);
  for (CDynLinkLibrary* l : doomed) delete l;
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem),
      m_pNextDLL(nullptr), m_pTvrOwnerState(nullptr) {
  TvrLink();
}

CDynLinkLibrary::CDynLinkLibrary(HINSTANCE hModule, HINSTANCE hResource)
    : m_hModule(hModule), m_hResource(hResource), m_bSystem(FALSE), m_pNextDLL(nullptr),
      m_pTvrOwnerState(nullptr) {
  TvrLink();
}

void CDynLinkLibrary::TvrLink() {
  m_pTvrOwnerState = AfxGetModuleState();
  m_pNextDLL = m_pTvrOwnerState->m_pFirstDynLinkLibrary;
  m_pTvrOwnerState->m_pFirstDynLinkLibrary = this;
}

CDynLinkLibrary::~CDynLinkLibrary() {
  for (CDynLinkLibrary** p = &m_pTvrOwnerState->m_pFirstDynLinkLibrary; *p; p = &(*p)->m_pNextDLL)
    if (*p == this) {
      *p = m_pNextDLL;
      break;
    }
}

// -------------------------------------------------------------- applications
CWinThread::CWinThread() : m_pMainWnd(nullptr) {}
CWinThread::~CWinThread() {}
CWnd* CWinThread::GetMainWnd() { return m_pMainWnd; }
BOOL CWinThread::InitInstance() { return FALSE; }
int CWinThread::ExitInstance() { return 0; }

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_pszAppName(nullptr), m_pszExeName(nullptr), m_hInstance(nullptr) {
  if (lpszAppName) {
    m_strTvrAppName = lpszAppName;
    m_pszAppName = m_strTvrAppName.GetString();
  }
  AFX_MODULE_STATE* state = tvrmfc::ModuleStateOf(this);
  state->m_pCurrentWinApp = this;
  if (state != R().app) R().apps.push_back({this, BaseOf(this), false, TRUE});
}

CWinApp::~CWinApp() {
  AFX_MODULE_STATE* state = tvrmfc::ModuleStateOf(this);
  if (state->m_pCurrentWinApp == this) {
    state->m_pCurrentWinApp = nullptr;
    state->m_lpszCurrentAppName = nullptr;
  }
  auto& apps = R().apps;
  apps.erase(std::remove_if(apps.begin(), apps.end(), [&](const Registry::App& a) { return a.app == this; }),
             apps.end());
}

BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return 0; }

CWinApp* AFXAPI AfxGetApp() { return AfxGetModuleState()->m_pCurrentWinApp; }

CWnd* AFXAPI AfxGetMainWnd() {
  CWinApp* app = AfxGetApp();
  return app ? app->GetMainWnd() : nullptr;
}

struct TvrAppStartup {
  // What the framework sets before InitInstance: the instance handle and,
  // when the constructor was given no name, the module's file title.
  static void Prepare(CWinApp* app, AFX_MODULE_STATE* state) {
    std::string file = tvrmfc::ModulePathOfAddress(app);
    file = file.substr(file.find_last_of('/') + 1);
    std::string title = file.substr(0, file.find('.'));
    app->m_strTvrExeName = CString(title.c_str());
    app->m_pszExeName = app->m_strTvrExeName.GetString();
    if (!app->m_pszAppName) {
      app->m_strTvrAppName = app->m_strTvrExeName;
      app->m_pszAppName = app->m_strTvrAppName.GetString();
    }
    state->m_lpszCurrentAppName = app->m_pszAppName;
  }
};

namespace tvrmfc {

void StartModule(const void* anchor) {
  const void* base = BaseOf(anchor);
  AFX_MODULE_STATE* state = ModuleStateOf(anchor);
  for (size_t i = 0; i < R().apps.size(); ++i) {
    Registry::App a = R().apps[i];
    if (a.base != base || a.started) continue;
    R().apps[i].started = true;
    AFX_MANAGE_STATE(state);
    TvrAppStartup::Prepare(a.app, state);
    bool wasLoading = R().loading;
    R().loading = true;
    BOOL result = a.app->InitInstance();
    R().loading = wasLoading;
    for (auto& b : R().apps)
      if (b.app == a.app) b.initResult = result;
  }
}

void StopModule(const void* anchor) {
  const void* base = BaseOf(anchor);
  AFX_MODULE_STATE* state = ModuleStateOf(anchor);
  std::vector<CWinApp*> started;
  for (auto& a : R().apps)
    if (a.base == base && a.started) {
      a.started = false;
      started.push_back(a.app);
    }
  for (CWinApp* app : started) {
    AFX_MANAGE_STATE(state);
    app->ExitInstance();
  }
  // The module is going away: its state must not keep its handles.
  state->m_hCurrentInstanceHandle = nullptr;
  state->m_hCurrentResourceHandle = nullptr;
}

BOOL ModuleInitResult(const void* anchor) {
  const void* base = BaseOf(anchor);
  for (const auto& a : R().apps)
    if (a.base == base) return a.initResult;
  return TRUE;
}

}  // namespace tvrmfc
