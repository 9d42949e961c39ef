// gevec2d.h - 2D vectors (declared with the 2D points).
#pragma once

#include "gepnt2d.h"
