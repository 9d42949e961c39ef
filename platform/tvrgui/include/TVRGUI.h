// TVRGUI - the maker's interface library: everything in one include.
#pragma once

#include "TVRGUIUtils.h"
#if __has_include("TVRRegistry.h")
#include "TVRRegistry.h"
#endif
