// MFC stand-in: CString (in afx.h).
#pragma once

#include "afx.h"
