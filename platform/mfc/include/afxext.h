// MFC stand-in: extensions (everything lives in afxwin.h, afxdlgs.h).
#pragma once

#include "afxwin.h"
#include "afxdlgs.h"
