//{{NO_DEPENDENCIES}}
// Resource ids of the Pelorin library (Pelorin.rc).
#define IDD_SKP_VERSION                 19002
#define IDC_SKP_VERSION                 27000

#ifdef APSTUDIO_INVOKED
#ifndef APSTUDIO_READONLY_SYMBOLS
#define _APS_NEXT_RESOURCE_VALUE        19003
#define _APS_NEXT_COMMAND_VALUE         32771
#define _APS_NEXT_CONTROL_VALUE         27001
#define _APS_NEXT_SYMED_VALUE           19003
#endif
#endif
