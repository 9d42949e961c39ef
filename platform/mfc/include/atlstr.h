// ATL stand-in: CStringT, CStringA, CStringW, CString and the conversion
// helpers (CW2A, CA2W, CT2A, ...). Allocation failure throws the MFC
// stand-in's CMemoryException*.
#pragma once

#include "afx.h"
