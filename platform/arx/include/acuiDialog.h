// acuiDialog.h - the host's UI library (dialogs build on it).
#pragma once

#include "acui.h"
