// Makes the plug-in module the host's current resource source while it
// exists, so that dialogs and strings are found in Tessary's resources.
#pragma once

#include <windows.h>

#include "acdocman.h"

class CTessaryResourceGuard
{
public:
    explicit CTessaryResourceGuard(HINSTANCE hModule)
    {
        acDocManagerPtr()->pushResourceHandle(hModule);
    }

    ~CTessaryResourceGuard()
    {
        acDocManagerPtr()->popResourceHandle();
    }

private:
    CTessaryResourceGuard(const CTessaryResourceGuard&);
    CTessaryResourceGuard& operator=(const CTessaryResourceGuard&);
};
