// The converter's access key, shared by the converter and its callers.
// The key is a setting: the environment variable below (its name matched
// without regard to case) when it is set and not empty, else the default.
#pragma once

#define CORVASH_KEY_VARIABLE "TVR_CORVASH_KEY"
#define CORVASH_DEFAULT_KEY "QZMRVKTA"
