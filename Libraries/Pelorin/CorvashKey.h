// The access key that the converter expects after "/K".
#pragma once

#include "TVRPelorin.h"

// The key's setting when it is set and not empty, else the converter's default.
CString GetCorvashAccessKey();
