// rxmfcapi.h - the host's MFC interface: its main frame and windows.
#pragma once

#include <windows.h>

#include "acedads.h"

// The host's main window handle (the same as adsw_acadMainWnd()).
HWND acedGetAcadFrameHwnd();
