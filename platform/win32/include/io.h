// Microsoft C runtime file functions (_access, _unlink, ...).
#pragma once
#include "tvr_crt.h"
