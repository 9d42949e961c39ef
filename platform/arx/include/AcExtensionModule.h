// AcExtensionModule.h - an application's MFC extension module: attach at
// process attach, detach at process detach, and the resource-handle
// override.
#pragma once

#include <afxwin.h>

class AcExtensionModule {
 public:
  AcExtensionModule() : m_module(), m_bAttached(FALSE), m_hDefaultResource(NULL), m_hModuleResource(NULL) {}

  BOOL Attached() const { return m_bAttached; }
  HINSTANCE DefaultResourceInstance() const { return m_hDefaultResource; }
  HINSTANCE ModuleResourceInstance() const { return m_hModuleResource; }
  AFX_EXTENSION_MODULE& Module() { return m_module; }

  // Once: initialise the extension module and, when that succeeds, put it
  // into MFC's resource and class chain. A failure leaves it unattached.
  BOOL AttachInstance(HINSTANCE hExtInst) {
    if (m_bAttached) return FALSE;
    m_bAttached = AfxInitExtensionModule(m_module, hExtInst);
    if (m_bAttached) {
      m_hDefaultResource = AfxGetResourceHandle();
      m_hModuleResource = hExtInst;
      new CDynLinkLibrary(m_module, FALSE);  // deleted by AfxTermExtensionModule
    }
    return m_bAttached;
  }

  void DetachInstance() {
    if (m_bAttached) {
      AfxTermExtensionModule(m_module, FALSE);
      m_bAttached = FALSE;
    }
  }

 private:
  AcExtensionModule(const AcExtensionModule&) = delete;
  AcExtensionModule& operator=(const AcExtensionModule&) = delete;

  AFX_EXTENSION_MODULE m_module;
  BOOL m_bAttached;
  HINSTANCE m_hDefaultResource;
  HINSTANCE m_hModuleResource;
};

#define AC_DECLARE_EXTENSION_MODULE(exm) extern AcExtensionModule exm;
#define AC_IMPLEMENT_EXTENSION_MODULE(exm) AcExtensionModule exm;

// Makes a module's resources current for the life of the object.
class CAcModuleResourceOverride {
 public:
  explicit CAcModuleResourceOverride(HINSTANCE hInst) : m_previous(AfxGetResourceHandle()) {
    AfxSetResourceHandle(hInst);
  }
  ~CAcModuleResourceOverride() { AfxSetResourceHandle(m_previous); }

 private:
  CAcModuleResourceOverride(const CAcModuleResourceOverride&) = delete;
  CAcModuleResourceOverride& operator=(const CAcModuleResourceOverride&) = delete;
  HINSTANCE m_previous;
};
