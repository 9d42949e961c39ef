// Stand-in-only hooks of the host's user input (selection sets, picks,
// keywords) and of object handles. Included by tvr_arx.h; the answer syntax
// is in platform/arx/README.md.
#pragma once

#include <string>

#include "dbmain.h"

namespace tvrarx {

// The handle of an object as the user names it (upper-case hex, no leading
// zeros). An object that was given none gets the next free one on the
// first ask; empty for an id of no database.
std::wstring HandleOf(const AcDbObjectId& id);
// Gives an object a handle (hex, any case). False when the text is no hex
// number or another object of the database has it.
bool SetHandle(const AcDbObjectId& id, const std::wstring& handle);
// The object of the working database with that handle, or the null id.
AcDbObjectId FindHandle(const std::wstring& handle);

// Selection sets made by acedSSGet and not yet freed with acedSSFree.
int OpenSelectionSets();
// Frees them all (between tests).
void FreeSelectionSets();

}  // namespace tvrarx
