// aced.h - the editor: commands, ADS editor services, the main window.
#pragma once

#include "rxregsvc.h"
#include "accmd.h"
#include "adslib.h"
#include "dbmain.h"
