// rxdlinkr.h - the dynamic linker: loading and unloading applications.
//
// An application id is what the host hands to acrxEntryPoint with each
// message. A newly loaded application is locked (cannot be unloaded) and
// not MDI-aware until it says otherwise.
#pragma once

#include "rxdict.h"

class AcRxDynamicLinker : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcRxDynamicLinker);

  // Loads the module (a bare name is searched for by the system's module
  // search order) and sends it kInitAppMsg. False when it cannot be
  // loaded, has no acrxEntryPoint, is loaded already or refuses to start.
  bool loadModule(const ACHAR* fileName, bool printit, bool asCmd = false);
  // Sends kUnloadAppMsg and unloads: false for a locked or unknown
  // application. fileName: the path given to loadModule, or the file name.
  bool unloadModule(const ACHAR* fileName, bool printit);

  bool unlockApplication(void* appId) const;
  bool lockApplication(void* appId) const;
  bool isApplicationLocked(const ACHAR* fileName) const;
  bool registerAppMDIAware(void* appId) const;
  bool registerAppNotMDIAware(void* appId) const;
  // The module handle of a loaded application, or NULL.
  void* getModuleHandle(const ACHAR* fileName) const;
};

#define acrxDynamicLinker AcRxDynamicLinker::cast(acrxSysRegistry()->at(ACRX_DYNAMIC_LINKER))
