// adslib.h - the ADS library: everything of ADS in one include.
#pragma once

#include "adsdef.h"
#include "adscodes.h"
#include "acutads.h"
#include "acedads.h"
