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
