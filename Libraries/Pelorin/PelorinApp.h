// The library's application object and its process-wide state.
#pragma once

#include <tchar.h>

#include "TVRPelorin.h"

class CPelorinApp : public CWinApp
{
public:
    CPelorinApp();
    virtual ~CPelorinApp();

    virtual BOOL InitInstance();

    DECLARE_MESSAGE_MAP()
};

// The last failure's text: empty at load, replaced by every failure.
extern CString g_strLastError;

// SketchUp's reader application, cached by TVRPelorin::GetSketchUpReader and
// released once when the library unloads.
extern SketchUp::ISkpApplication* g_pSkpApplication;
