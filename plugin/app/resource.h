// Resource ids of the Tessary module.
#pragma once

#define IDS_PROJNAME 100
#define IDD_TESSARY_OPTIONS 200
#define IDC_SKP_VERSION 200
#define IDC_RESOLUTION 1022
