// rxdefs.h - run-time extension basics: application messages and results.
#pragma once

#include "adesk.h"
#include "AdAChar.h"
#include "acadstrc.h"

namespace AcRx {

// Messages the host sends to an application's acrxEntryPoint.
enum AppMsgCode {
  kNullMsg = 0,
  kInitAppMsg = 1,
  kUnloadAppMsg = 2,
  kLoadDwgMsg = 3,
  kUnloadDwgMsg = 4,
  kInvkSubrMsg = 5,
  kCfgMsg = 6,
  kEndMsg = 7,
  kQuitMsg = 8,
  kSaveMsg = 9,
  kDependencyMsg = 10,
  kNoDependencyMsg = 11,
  kOleUnloadAppMsg = 12,
  kPreQuitMsg = 13,
  kInitDialogMsg = 14,
  kEndDialogMsg = 15,
  kSuspendMsg = 16,
  kInitTipMsg = 17,
  kEndTipMsg = 18
};

enum AppRetCode { kRetOK = 0, kRetError = 3 };

enum Ordering { kLessThan = -1, kEqual = 0, kGreaterThan = 1, kNotOrderable = 2 };

}  // namespace AcRx

typedef void (*AcRxFunctionPtr)();

// Version of the run-time interface the headers were built for.
#define ACRX_API_VERSION_MAJOR 18
#define ACRX_API_VERSION_MINOR 0
