// acutads.h - ADS utilities: result buffers, host strings, the command line.
#pragma once

#include "adsdef.h"
#include "adscodes.h"

// A zeroed buffer of that type (its string pointer NULL).
struct resbuf* acutNewRb(int type);
// Releases a whole chain, with the strings its text-typed buffers own
// (allocated with malloc, acutNewString or by the host).
int acutRelRb(struct resbuf* rb);
struct resbuf* acutBuildList(int rtype, ...);

// Host-allocated strings (malloc family).
int acutNewString(const ACHAR* source, ACHAR*& dest);
void acutDelString(ACHAR*& string);
ACHAR* acutStrdup(const ACHAR* source);

// Writes to the command line; Microsoft's printf rules (%s wide here).
int acutPrintf(const ACHAR* format, ...);
