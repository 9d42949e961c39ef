//{{NO_DEPENDENCIES}}
// Ids of the test module's resources.
#define IDS_GREETING                    100
#define IDS_LONG                        101
#define IDD_OPTIONS                     200
#define IDD_MISSING                     201
#define IDD_NAMES                       202
#define IDC_VERSION                     200
#define IDC_RESOLUTION                  1022
#define IDC_NAME                        1030
#define IDC_CHECK                       1031

#ifdef APSTUDIO_INVOKED
#ifndef APSTUDIO_READONLY_SYMBOLS
#define _APS_NEXT_RESOURCE_VALUE        203
#define _APS_NEXT_COMMAND_VALUE         32771
#define _APS_NEXT_CONTROL_VALUE         1032
#define _APS_NEXT_SYMED_VALUE           101
#endif
#endif
