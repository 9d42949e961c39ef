// acrxEntryPoint.h - the application framework compiled into each
// application module: the entry point's dispatch, the application classes
// and the command table.
//
// Command table: each CommandTableEntry is made known by a pointer placed in
// the module section "ARXCOMMA" (ACED_ARXCOMMAND_ENTRY_AUTO, or
// ACRX_COMMAND_SECTION on an array of pointers, which keeps their order).
// At kInitAppMsg the framework walks the section's pointers from its begin
// to its end marker (the linker's __start_/__stop_ symbols of the module),
// skipping null pointers, and adds each command; at kUnloadAppMsg it removes
// them in the same order.
//
// The module defines `_hdllInstance` (its own handle, stored by its DllMain)
// and one application object through IMPLEMENT_ARX_ENTRYPOINT.
#pragma once

#include <afxwin.h>

#include "accmd.h"
#include "rxregsvc.h"

struct CommandTableEntry {
  const ACHAR* pszCmdGroupName;
  const ACHAR* pszCmdGlobalName;
  const ACHAR* pszCmdLocalName;  // NULL: string resource localNameID
  Adesk::Int32 commandFlags;
  AcRxFunctionPtr pCommandFunction;
  AcEdUIContext* pUIContext;
  UINT localNameID;
  void* pReserved1;  // null, not used in registration
  void* pReserved2;
};
typedef CommandTableEntry _ARXCOMMAND_ENTRY;

#define ACRX_COMMAND_SECTION __attribute__((section("ARXCOMMA"), used))

// Handler: the static member classname::group##globCmd.
#define ACED_ARXCOMMAND_ENTRY_AUTO(classname, group, globCmd, locCmd, cmdFlags, UIContext)                   \
  static const CommandTableEntry tvrArxCmd_##classname##_##group##_##globCmd = {                            \
      ACRX_T(#group), ACRX_T(#globCmd), ACRX_T(#locCmd), cmdFlags, classname::group##globCmd, UIContext,    \
      static_cast<UINT>(-1), nullptr, nullptr};                                                             \
  ACRX_COMMAND_SECTION static const CommandTableEntry* const tvrArxCmdPtr_##classname##_##group##_##globCmd = \
      &tvrArxCmd_##classname##_##group##_##globCmd;

// The same with the local name from string resource locNameId.
#define ACED_ARXCOMMAND_ENTRYBYID_AUTO(classname, group, globCmd, locNameId, cmdFlags, UIContext)           \
  static const CommandTableEntry tvrArxCmd_##classname##_##group##_##globCmd = {                            \
      ACRX_T(#group), ACRX_T(#globCmd), nullptr, cmdFlags, classname::group##globCmd, UIContext,            \
      static_cast<UINT>(locNameId), nullptr, nullptr};                                                      \
  ACRX_COMMAND_SECTION static const CommandTableEntry* const tvrArxCmdPtr_##classname##_##group##_##globCmd = \
      &tvrArxCmd_##classname##_##group##_##globCmd;

// The section's bounds in this module (null when it has no table).
extern "C" {
extern const CommandTableEntry* const __start_ARXCOMMA[] __attribute__((weak, visibility("hidden")));
extern const CommandTableEntry* const __stop_ARXCOMMA[] __attribute__((weak, visibility("hidden")));
}

// The module's own handle.
extern HINSTANCE _hdllInstance;

class AcRxDbxApp {
 public:
  // Constant: the application object is complete in the module's data.
  constexpr AcRxDbxApp() : m_hdllInstance(nullptr), m_bUnlocked(true), m_bMDIAware(true) {}

  // Messages 1..15 go to the operations 1..15 below, message 0 to the
  // sixteenth; any other code returns kRetOK without a call.
  AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
    typedef AcRx::AppRetCode (AcRxDbxApp::*Handler)(void*);
    static const Handler kHandlers[16] = {
        &AcRxDbxApp::OnNull,         &AcRxDbxApp::OnInitApp,      &AcRxDbxApp::OnUnloadApp,
        &AcRxDbxApp::OnLoadDwg,      &AcRxDbxApp::OnUnloadDwg,    &AcRxDbxApp::OnInvkSubr,
        &AcRxDbxApp::OnCfg,          &AcRxDbxApp::OnEnd,          &AcRxDbxApp::OnQuit,
        &AcRxDbxApp::OnSave,         &AcRxDbxApp::OnDependency,   &AcRxDbxApp::OnNoDependency,
        &AcRxDbxApp::OnOleUnloadApp, &AcRxDbxApp::OnPreQuit,      &AcRxDbxApp::OnInitDialog,
        &AcRxDbxApp::OnEndDialog};
    unsigned code = static_cast<unsigned>(msg);
    if (code > 15) return AcRx::kRetOK;
    return (this->*kHandlers[code])(pkt);
  }

  // Slots 1..17, in this order.
  virtual AcRx::AppRetCode OnInitApp(void* pkt) {
    m_hdllInstance = _hdllInstance;
    AcRxDynamicLinker* linker = AcRxDynamicLinker::cast(acrxSysRegistry()->at(ACRX_DYNAMIC_LINKER));
    if (m_bUnlocked && linker) linker->unlockApplication(pkt);
    if (m_bMDIAware && linker) linker->registerAppMDIAware(pkt);
    RegisterServerComponents();
    // The module defines no classes of its own: no class tree to rebuild.
    return AcRx::kRetOK;
  }
  virtual AcRx::AppRetCode OnUnloadApp(void*) { return AcRx::kRetOK; }
  // LISP functions: this framework's modules have none.
  virtual AcRx::AppRetCode OnLoadDwg(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode OnUnloadDwg(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode OnInvkSubr(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode OnCfg(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode OnEnd(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode OnQuit(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode OnSave(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode OnDependency(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode OnNoDependency(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode OnOleUnloadApp(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode OnPreQuit(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode OnInitDialog(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode OnEndDialog(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode OnNull(void*) { return AcRx::kRetOK; }
  virtual void RegisterServerComponents() {}

  HINSTANCE GetModuleInstance() const { return m_hdllInstance; }

 protected:
  HINSTANCE m_hdllInstance;
  bool m_bUnlocked;
  bool m_bMDIAware;
};

class AcRxArxApp : public AcRxDbxApp {
 public:
  constexpr AcRxArxApp() : AcRxDbxApp() {}

  AcRx::AppRetCode OnInitApp(void* pkt) override {
    AcRx::AppRetCode result = AcRxDbxApp::OnInitApp(pkt);
    RegisterCommands();
    return result;
  }

  AcRx::AppRetCode OnUnloadApp(void* pkt) override {
    AcRx::AppRetCode result = AcRxDbxApp::OnUnloadApp(pkt);
    UnregisterCommands();
    return result;
  }

 private:
  void RegisterCommands() {
    for (const CommandTableEntry* const* p = __start_ARXCOMMA; p && p < __stop_ARXCOMMA; ++p) {
      const CommandTableEntry* entry = *p;
      if (!entry) continue;
      ACHAR localName[132];
      const ACHAR* local = entry->pszCmdLocalName;
      if (!local) {
        localName[0] = 0;
        ::LoadStringW(m_hdllInstance, entry->localNameID, localName, 132);
        local = localName;
      }
      AcEdCommandStack* stack = AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK));
      if (!stack) continue;
      // Session commands run without the module's resources.
      HINSTANCE resource = (entry->commandFlags & ACRX_CMD_SESSION) ? NULL : m_hdllInstance;
      stack->addCommand(entry->pszCmdGroupName, entry->pszCmdGlobalName, local, entry->commandFlags,
                        entry->pCommandFunction, entry->pUIContext, -1, resource, NULL);
    }
  }

  void UnregisterCommands() {
    for (const CommandTableEntry* const* p = __start_ARXCOMMA; p && p < __stop_ARXCOMMA; ++p) {
      const CommandTableEntry* entry = *p;
      if (!entry) continue;
      AcEdCommandStack* stack = AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK));
      if (stack) stack->removeCmd(entry->pszCmdGroupName, entry->pszCmdGlobalName);
    }
  }
};

// The application object and the module's exported entry points.
#define IMPLEMENT_ARX_ENTRYPOINT(classname)                                                                  \
  classname theArxApp;                                                                                       \
  extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg,   \
                                                                                    void* pkt) {           \
    return theArxApp.acrxEntryPoint(msg, pkt);                                                               \
  }                                                                                                          \
  extern "C" __attribute__((visibility("default"))) int acrxGetApiVersion() {                                \
    return (ACRX_API_VERSION_MAJOR << 16) | ACRX_API_VERSION_MINOR;                                          \
  }
