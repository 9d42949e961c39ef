// Microsoft C runtime folder functions (_mkdir, _rmdir, ...).
#pragma once
#include "tvr_crt.h"
