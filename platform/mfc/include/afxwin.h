// MFC stand-in: windows, dialogs and data exchange, the application
// object, module state and extension modules.
// See platform/mfc/README.md for what it does and does not do.
#pragma once

#include "afx.h"
#include "tvr_resource.h"

class CCmdTarget;
class CWnd;
class CDialog;
class CWinApp;
class CDataExchange;
class CDynLinkLibrary;

// ------------------------------------------------------------ message maps
// Maps compile and chain; the dialog runner dispatches button presses
// (WM_COMMAND with BN_CLICKED) through them. Nothing else is dispatched.
typedef void (CCmdTarget::*AFX_PMSG)();

enum AfxSig { AfxSig_end = 0, AfxSig_vv = 1 };

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;
  UINT nCode;
  UINT nID;
  UINT nLastID;
  UINT_PTR nSig;
  AFX_PMSG pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (PASCAL* pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// As MFC declares it: a plain virtual, so that classes written without
// `override` (as MFC code is) stay consistent.
#define DECLARE_MESSAGE_MAP()                       \
 protected:                                         \
  static const AFX_MSGMAP* PASCAL GetThisMessageMap(); \
  virtual const AFX_MSGMAP* GetMessageMap() const;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* PASCAL theClass::GetThisMessageMap() {                          \
    using ThisClass [[maybe_unused]] = theClass;                                    \
    using TheBaseClass = baseClass;                                                 \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                                  \
  {0, 0, 0, 0, AfxSig_end, static_cast<AFX_PMSG>(nullptr)}};                               \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
  return &messageMap;                                                                      \
  }

#define ON_COMMAND(id, memberFxn) \
  {WM_COMMAND, 0, (UINT)(WORD)(id), (UINT)(WORD)(id), AfxSig_vv, static_cast<AFX_PMSG>(&ThisClass::memberFxn)},
#define ON_BN_CLICKED(id, memberFxn) \
  {WM_COMMAND, (UINT)BN_CLICKED, (UINT)(WORD)(id), (UINT)(WORD)(id), AfxSig_vv, static_cast<AFX_PMSG>(&ThisClass::memberFxn)},

class CCmdTarget : public CObject {
 public:
  CCmdTarget();
  ~CCmdTarget() override;
  // Runs the handler of a command (button id) found in the message maps,
  // most derived first. FALSE when no map has one.
  virtual BOOL OnCmdMsg(UINT nID, int nCode);

 protected:
  static const AFX_MSGMAP* PASCAL GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
};

// ------------------------------------------------------------- module state
// One per module that asks for it (a regular DLL through
// AfxGetStaticModuleState) plus the program's own; the current one decides
// where resources come from and which application object AfxGetApp sees.
class AFX_MODULE_STATE {
 public:
  CWinApp* m_pCurrentWinApp;
  HINSTANCE m_hCurrentInstanceHandle;   // null until first asked for
  HINSTANCE m_hCurrentResourceHandle;   // null until first asked for
  LPCTSTR m_lpszCurrentAppName;
  BOOL m_bDLL;
  BOOL m_bSystem;
  CDynLinkLibrary* m_pFirstDynLinkLibrary;  // extension modules, newest first
  const void* m_tvrAnchor;                  // an address in the module (stand-in)
};

AFX_MODULE_STATE* AFXAPI AfxGetModuleState();
AFX_MODULE_STATE* AFXAPI AfxGetAppModuleState();
AFX_MODULE_STATE* AFXAPI AfxSetModuleState(AFX_MODULE_STATE* pNewState);

namespace tvrmfc {
// The module state of the module that contains `anchor`: the program's
// own state for an address in the running program.
AFX_MODULE_STATE* ModuleStateOf(const void* anchor);
}  // namespace tvrmfc

// The calling module's own state. Internal linkage: every module (each
// translation unit, in fact) has its own copy, so the address below lies in
// the module that calls it.
static inline AFX_MODULE_STATE* AFXAPI AfxGetStaticModuleState() {
  static const char anchor = 0;
  return tvrmfc::ModuleStateOf(&anchor);
}

class AFX_MAINTAIN_STATE2 {
 public:
  explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* pModuleState);
  ~AFX_MAINTAIN_STATE2();

 private:
  AFX_MODULE_STATE* m_pPrevModuleState;
  AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
  AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;
};
typedef AFX_MAINTAIN_STATE2 AFX_MAINTAIN_STATE;
#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE2 _ctlState(p)

HINSTANCE AFXAPI AfxGetInstanceHandle();
HINSTANCE AFXAPI AfxGetResourceHandle();
void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource);
// The module to take a resource from: the current resource handle, then the
// extension modules of the current module state, newest first.
HINSTANCE AFXAPI AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType);
LPCTSTR AFXAPI AfxGetAppName();

// ---------------------------------------------------------- extension DLLs
class COleObjectFactory;
struct AFX_EXTENSION_MODULE {
  BOOL bInitialized;
  HMODULE hModule;
  HMODULE hResource;
  CRuntimeClass* pFirstSharedClass;
  COleObjectFactory* pFirstSharedFactory;
};

// Records the module once (later calls return TRUE and change nothing).
BOOL AFXAPI AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);
// Deletes the module's CDynLinkLibrary objects (every one with bAll).
void AFXAPI AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);

// Puts an extension module into the current module state's resource chain
// until it is deleted (AfxTermExtensionModule does that).
class CDynLinkLibrary : public CCmdTarget {
 public:
  explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
  CDynLinkLibrary(HINSTANCE hModule, HINSTANCE hResource);
  ~CDynLinkLibrary() override;

  HMODULE m_hModule;
  HMODULE m_hResource;
  BOOL m_bSystem;
  CDynLinkLibrary* m_pNextDLL;

 private:
  AFX_MODULE_STATE* m_pTvrOwnerState;
  void TvrLink();
};

// ------------------------------------------------------------------ windows
class CWnd : public CCmdTarget {
 public:
  CWnd();
  ~CWnd() override;

  HWND m_hWnd;

  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }

  // The one window object of a handle: the object attached to it, or one
  // made on first request and kept while the window exists (for ever for
  // a window the stand-in did not create). FromHandle(NULL) is NULL.
  static CWnd* PASCAL FromHandle(HWND hWnd);
  // The attached object, or NULL.
  static CWnd* PASCAL FromHandlePermanent(HWND hWnd);
  BOOL Attach(HWND hWndNew);
  HWND Detach();
  BOOL SubclassDlgItem(UINT nID, CWnd* pParent);

  CWnd* GetDlgItem(int nID) const;
  int GetDlgCtrlID() const;
  CWnd* GetParent() const;
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  void SetWindowText(LPCTSTR lpszString);
  void GetWindowText(CString& rString) const;
  int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
  int GetWindowTextLength() const;
  BOOL EnableWindow(BOOL bEnable = TRUE);
  BOOL IsWindowEnabled() const;
  BOOL ShowWindow(int nCmdShow);
  BOOL IsWindowVisible() const;
  void SetDlgItemText(int nID, LPCTSTR lpszString);
  int GetDlgItemText(int nID, CString& rString) const;
  void CheckDlgButton(int nIDButton, UINT nCheck);
  UINT IsDlgButtonChecked(int nIDButton) const;
  int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = NULL, UINT nType = MB_OK);
  virtual BOOL DestroyWindow();

  // Data exchange between the members and the controls.
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  virtual void DoDataExchange(CDataExchange* pDX);
  // Adds the DLGINIT strings of a resource to the combo and list boxes.
  BOOL ExecuteDlgInit(LPCTSTR lpszResourceName);

  static const AFX_MSGMAP* PASCAL GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override;
};

// Thin control classes over the stand-in's control records.
class CButton : public CWnd {
 public:
  int GetCheck() const;
  void SetCheck(int nCheck);
};

class CStatic : public CWnd {};

class CEdit : public CWnd {
 public:
  void LimitText(int nChars = 0);
};

class CComboBox : public CWnd {
 public:
  int GetCount() const;
  int GetCurSel() const;
  // -1 or an index past the end clears the selection and gives CB_ERR.
  int SetCurSel(int nSelect);
  int AddString(LPCTSTR lpszString);
  int InsertString(int nIndex, LPCTSTR lpszString);
  int DeleteString(UINT nIndex);
  void ResetContent();
  int GetLBText(int nIndex, LPTSTR lpszText) const;
  void GetLBText(int nIndex, CString& rString) const;
  int GetLBTextLen(int nIndex) const;
  int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
  int SelectString(int nStartAfter, LPCTSTR lpszString);
};

class CListBox : public CWnd {
 public:
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int nSelect);
  int AddString(LPCTSTR lpszItem);
  void ResetContent();
  void GetText(int nIndex, CString& rString) const;
};

// -------------------------------------------------------------- data exchange
class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);
  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  UINT m_idLastControl;
  BOOL m_bEditLastControl;

  // The control's handle; a missing control throws CNotSupportedException*.
  HWND PrepareCtrl(int nIDC);
  HWND PrepareEditCtrl(int nIDC);
  // Validation failed: ends the exchange (UpdateData returns FALSE).
  [[noreturn]] void Fail();
};

// Combo box: the selected index, -1 for none; an index out of range selects nothing.
void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
// Combo box: the text of the selection (load: selects the first item starting with it).
void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
// Trackbar: the position; loading clamps it to the range (0 to 100 by default).
void AFXAPI DDX_Slider(CDataExchange* pDX, int nIDC, int& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// An edit control holding an integer; anything else shows MFC's box and fails.
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value);
void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);

// ------------------------------------------------------------------ dialogs
// DoModal finds the template (AfxFindResourceHandle), creates the controls,
// runs OnInitDialog, shows the dialog to platform/ui and takes the user's
// answers from it until the dialog ends. README.md gives the answer syntax.
class CDialog : public CWnd {
 public:
  CDialog();
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);
  explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL);
  ~CDialog() override;

  // IDOK, IDCANCEL or what EndDialog was given; -1 when the template is missing.
  virtual INT_PTR DoModal();
  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  void EndDialog(int nResult);

  LPCTSTR m_lpszTemplateName;
  UINT m_nIDHelp;
  CWnd* m_pParentWnd;

  // The message map, declared with `override` like the rest of this class.
 protected:
  static const AFX_MSGMAP* PASCAL GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override;

 private:
  CString m_strTvrTemplateName;  // keeps a named template's text
  int m_nTvrModalResult;
  bool m_bTvrEnded;
  friend struct TvrDialogRunner;
};

// --------------------------------------------------------------- applications
class CWinThread : public CCmdTarget {
 public:
  CWinThread();
  ~CWinThread() override;
  CWnd* m_pMainWnd;
  virtual CWnd* GetMainWnd();
  virtual BOOL InitInstance();
  virtual int ExitInstance();
};

// The application object. It belongs to the module holding it (its module
// state's m_pCurrentWinApp). In a regular DLL, InitInstance runs when the
// DLL's statics have been built and ExitInstance before they are destroyed:
// see tvr_mfc_regular_dll() in platform/mfc/README.md.
class CWinApp : public CWinThread {
 public:
  explicit CWinApp(LPCTSTR lpszAppName = NULL);
  ~CWinApp() override;

  LPCTSTR m_pszAppName;
  LPCTSTR m_pszExeName;
  HINSTANCE m_hInstance;

  BOOL InitInstance() override;
  int ExitInstance() override;

  // The message map, declared with `override` like the rest of this class.
 protected:
  static const AFX_MSGMAP* PASCAL GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override;

 private:
  CString m_strTvrAppName;
  CString m_strTvrExeName;
  friend struct TvrAppStartup;
};

CWinApp* AFXAPI AfxGetApp();
CWnd* AFXAPI AfxGetMainWnd();
int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);

namespace tvrmfc {
// Regular-DLL start-up (tvr_mfc_dllmain.cpp, compiled into the DLL): runs
// InitInstance of the application objects of the module containing
// `anchor`, with that module's state current; StopModule runs ExitInstance.
void StartModule(const void* anchor);
void StopModule(const void* anchor);
// What the last InitInstance of that module returned (TRUE when none ran).
BOOL ModuleInitResult(const void* anchor);
}  // namespace tvrmfc
