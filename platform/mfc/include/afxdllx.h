// MFC stand-in: extension-DLL support (AFX_EXTENSION_MODULE, CDynLinkLibrary
// are in afxwin.h). The DLL's own DllMain does the rest, as with MFC.
#pragma once

#include "afxwin.h"
