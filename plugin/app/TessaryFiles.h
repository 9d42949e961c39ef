// Files that ship beside the module.
#pragma once

#include <afx.h>

// "<drive><folder of the module>name".
CString TessaryModuleFile(LPCWSTR name);
