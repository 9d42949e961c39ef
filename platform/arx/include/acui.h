// acui.h - the host's UI library.
#pragma once

// Initialises the host's UI library for the calling module; called from
// an application's DLL entry. Counted by the host (see tvr_arx.h).
void InitAcUiDLL();
