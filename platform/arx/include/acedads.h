// acedads.h - ADS editor services: system variables, commands, menus,
// the main window.
#pragma once

#include <windows.h>

#include "adsdef.h"
#include "adscodes.h"

// The variable's value into the caller's buffer (a text is allocated for
// the caller; acutRelRb frees it). A buffer typed for another value type
// than the variable's is refused (RTREJ); an unknown name gives RTERROR.
int acedGetVar(const ACHAR* sym, struct resbuf* result);
// RTERROR for an unknown name or a read-only variable; RTREJ for a value of
// another type or out of the variable's range. Nothing changes on failure.
int acedSetVar(const ACHAR* sym, const struct resbuf* value);

// Runs a command with arguments (RTSTR, RTREAL, RTSHORT, RTLONG, RTPOINT,
// RT3DPOINT, RTENAME), the list ended by RTNONE (or 0).
int acedCommand(int rtype, ...);
int acedCmd(const struct resbuf* rbp);
int acedMenuCmd(const ACHAR* str);

int acedRedraw(const ads_name ent, int mode);
int acedUpdate(int vport, ads_point p1, ads_point p2);

HWND adsw_acadMainWnd();
HWND adsw_acadDocWnd();

// ------------------------------------------------------------ user input
// Answers come from the user (see platform/arx/README.md for the script
// syntax); each question is recorded as a "Prompt" event.

// Selection sets. str: NULL or "" asks with the host's own prompt; ":$"
// asks with the prompt pair pt1 points to (const ACHAR* [2]: the prompt,
// then the text shown when removing); "A" takes every entity of the
// drawing's layouts, "X" every entity of them, frozen layers included.
// filter: (0 . "TYPE[,TYPE...]") entries on the entity type (wildcards
// "*" and "?"), (8 . "LAYER[,...]") on the layer. RTNORM with a set of at
// least one entity; RTERROR when nothing was selected, for an unknown mode
// or filter code, or with 128 sets open; RTCAN when the user cancelled.
int acedSSGet(const ACHAR* str, const void* pt1, const void* pt2, const struct resbuf* filter, ads_name ss);
int acedSSFree(const ads_name sname);
int acedSSLength(const ads_name sname, Adesk::Int32* len);
// The i-th member (from 0); RTERROR for no such set or member.
int acedSSName(const ads_name ss, Adesk::Int32 i, ads_name entres);

// One entity picked, with the point it was picked at: RTNORM; RTERROR for
// a pick that hits nothing (or Enter); RTCAN when the user cancelled.
int acedEntSel(const ACHAR* str, ads_name entres, ads_point ptres);

// Flags (RSG_*) and blank-separated keywords for the next acedGetXXX call.
int acedInitGet(int val, const ACHAR* kwl);
// One of the keywords set by acedInitGet (whole, by its capital letters,
// or by a leading part that reaches its last capital: "y" for "Yes", "x"
// for "eXit"), written as the list spells it:
// RTNORM; RTNONE for an empty answer (unless RSG_NONULL); RTCAN on cancel;
// RTERROR without keywords. An answer that is no keyword asks again. The
// keyword must fit the buffer with its terminator (bufLen characters; 132
// for the form without a length), else it is cut and RTINPUTTRUNCATED is
// returned.
int acedGetKword(const ACHAR* prompt, ACHAR* result);
int acedGetKword(const ACHAR* prompt, ACHAR* result, size_t bufLen);
