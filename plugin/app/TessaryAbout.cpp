// The about command.
#include "TVRGUIUtils.h"
#include "TessaryCommands.h"

void ShowTessaryAbout()
{
    BuildProductCaption();
    CString caption(g_szProductCaption);
    TVRGUIUtils::About(caption, NULL);
}
