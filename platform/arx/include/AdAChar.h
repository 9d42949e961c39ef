// AdAChar.h - the host's character type: wide throughout.
#pragma once

typedef wchar_t ACHAR;

#ifndef ACRX_T
#define ACRX_T(x) L##x
#endif
#ifndef _RXST
#define _RXST(x) L##x
#endif
#ifndef ACUNICODE
#define ACUNICODE 1
#endif
