// The document manager (one document), the main window and the UI library.
#include <vector>

#include <afxwin.h>

#include "AcApDMgr.h"
#include "acdocman.h"
#include "acedads.h"
#include "acui.h"
#include "dbmain.h"
#include "rxmfcapi.h"
#include "tvr_arx.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcApDocManagerReactor, AcRxObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcApDocument, AcRxObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcApDocManager, AcRxObject)

AcApDocManagerReactor::~AcApDocManagerReactor() {}
void AcApDocManagerReactor::documentCreated(AcApDocument*) {}
void AcApDocManagerReactor::documentToBeDestroyed(AcApDocument*) {}
void AcApDocManagerReactor::documentBecameCurrent(AcApDocument*) {}

AcDbDatabase* AcApDocument::database() const { return acdbHostApplicationServices()->workingDatabase(); }
const ACHAR* AcApDocument::fileName() const { return L"Drawing1.dwg"; }
const ACHAR* AcApDocument::docTitle() const { return L"Drawing1.dwg"; }

namespace {

struct DocState {
  AcApDocument document;
  std::vector<HINSTANCE> resourceStack;
  std::vector<AcApDocManagerReactor*> reactors;
};

DocState& State() {
  static DocState* state = new DocState;
  return *state;
}

int g_acUiInits = 0;

// The main window: a handle no other window has.
struct MainWindowTag {
  int unused;
};
MainWindowTag g_mainWindow;

}  // namespace

AcApDocManager* acDocManagerPtr() {
  static AcApDocManager* manager = new AcApDocManager;
  return manager;
}

AcApDocument* AcApDocManager::curDocument() const { return &State().document; }
AcApDocument* AcApDocManager::mdiActiveDocument() const { return &State().document; }
int AcApDocManager::documentCount() const { return 1; }

void AcApDocManager::pushResourceHandle(HINSTANCE hInst) {
  State().resourceStack.push_back(AfxGetResourceHandle());
  AfxSetResourceHandle(hInst);
}

void AcApDocManager::popResourceHandle() {
  auto& stack = State().resourceStack;
  if (stack.empty()) return;
  AfxSetResourceHandle(stack.back());
  stack.pop_back();
}

void AcApDocManager::addReactor(AcApDocManagerReactor* reactor) {
  if (reactor) State().reactors.push_back(reactor);
}

void AcApDocManager::removeReactor(AcApDocManagerReactor* reactor) {
  auto& reactors = State().reactors;
  for (auto it = reactors.begin(); it != reactors.end(); ++it)
    if (*it == reactor) {
      reactors.erase(it);
      return;
    }
}

HWND adsw_acadMainWnd() { return reinterpret_cast<HWND>(&g_mainWindow); }
HWND adsw_acadDocWnd() { return adsw_acadMainWnd(); }
HWND acedGetAcadFrameHwnd() { return adsw_acadMainWnd(); }

void InitAcUiDLL() { ++g_acUiInits; }

namespace tvrarx {
int AcUiInitCount() { return g_acUiInits; }
int DocManagerReactorCount() { return static_cast<int>(State().reactors.size()); }
}  // namespace tvrarx
