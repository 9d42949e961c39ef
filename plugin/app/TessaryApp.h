// CTessaryApp - the plug-in's application object.
#pragma once

#include "acrxEntryPoint.h"

class CTessaryApp : public AcRxArxApp
{
public:
    constexpr CTessaryApp() : AcRxArxApp() {}

    // The framework's initialisation (commands), then the menu.
    AcRx::AppRetCode OnInitApp(void* pkt) override;
    // The framework's unload (commands removed); the menu stays.
    AcRx::AppRetCode OnUnloadApp(void* pkt) override;
    void RegisterServerComponents() override;
};
