// gevc3dar.h - arrays of 3D vectors.
#pragma once

#include "gept3dar.h"
