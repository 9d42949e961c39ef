// COM base declarations (the stand-in has no apartments and no class
// registry: objects come from their modules' own exports).
#pragma once

#include <unknwn.h>
#include <oleauto.h>

// As Windows' own headers: `interface` declares an interface struct.
#ifndef interface
#define interface struct
#endif
