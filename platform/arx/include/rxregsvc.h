// rxregsvc.h - registry services: the system registry, the dynamic linker
// and application loading.
#pragma once

#include "rxdict.h"
#include "rxdlinkr.h"

bool acrxLoadModule(const ACHAR* moduleName, bool printit, bool asCmd = false);
bool acrxUnloadModule(const ACHAR* moduleName, bool asCmd = false);
bool acrxLoadApp(const ACHAR* appName, bool asCmd = false);
bool acrxUnloadApp(const ACHAR* appName, bool asCmd = false);
bool acrxUnlockApplication(void* appId);
bool acrxRegisterAppMDIAware(void* appId);
bool acrxRegisterAppNotMDIAware(void* appId);
bool acrxApplicationIsLocked(const ACHAR* modulename);

// Rebuilds the class tree after classes were added (nothing to do here).
void acrxBuildClassHierarchy();
