// Stand-in-only hooks of the CAD host stand-in, for the host program and
// for tests (see platform/arx/README.md). Nothing of the system calls them.
// Above each group, the file of src/ that defines it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "adslib.h"
#include "dbmain.h"
#include "tvr_arx_input.h"

namespace tvrarx {

// ------------------------------------------------------------- database
// database.cpp
// Replaces the working database with a new default drawing. Ids of the old
// one go stale (they open as ePermanentlyErased).
void ResetDatabase();
// Ids of the working database's model space, in drawing order; erased
// entities only when asked for.
std::vector<AcDbObjectId> ModelSpaceIds(bool withErased = false);

// ------------------------------------------------------- sub-entities
// vertex.cpp
// The n-th sub-entity append from now (1: the next) of a sub-entity of that
// class (any class when NULL), of a vertex or face record to its entity, is
// refused with `status`; the sub-entity is not taken (the caller deletes
// it). Only appends that would otherwise succeed count. Once only; a new
// call replaces the one pending.
void FailSubentityAppend(int n, Acad::ErrorStatus status, const AcRxClass* subentityClass = nullptr);
void ClearSubentityAppendFailure();
// symtab.cpp
// The n-th append of an entity to a block from now (1: the next) is refused
// with `status`; the entity is not taken (the caller deletes it). Only
// appends that would otherwise succeed count. Once only; a new call
// replaces the one pending.
void FailEntityAppend(int n, Acad::ErrorStatus status);
void ClearEntityAppendFailure();

// --------------------------------------------------------- highlighting
// entity.cpp
struct HighlightEntry {
  AcDbObjectId id;
  AcDbFullSubentPath path;
  bool highlightAll;
};
// What AcDbEntity::highlight left highlighted, in order (unhighlight removes).
const std::vector<HighlightEntry>& Highlighted();
bool IsHighlighted(const AcDbObjectId& id);
void ClearHighlights();

// ------------------------------------------------------ system variables
// sysvars.cpp
// Value types: RTSHORT, RTREAL, RTSTR.
struct SysVarDef {
  std::wstring name;
  int type;
  std::wstring text;   // RTSTR value
  double real = 0.0;   // RTREAL value
  int integer = 0;     // RTSHORT value
  bool readOnly = false;
  double minimum = 0.0;  // range of RTREAL / RTSHORT (inclusive); no range when min > max
  double maximum = -1.0;
};
// Adds or replaces a variable (the name is matched without regard to case).
void DefineSysVar(const SysVarDef& def);
// Back to the built-in table with its defaults (_VERNUM to its default too).
void ResetSysVars();
// The build identifier the host reports in "_VERNUM" (read-only for the system).
void SetVernum(const std::wstring& vernum);
std::wstring DefaultVernum();

// ------------------------------------------------------------- commands
// commands.cpp
// Runs one command typed at the command line: a built-in command or a
// registered one by global name ("_X" also finds the global name "X"), or
// by local name. Arguments the command asks for come from the tvrui answer
// queue. RTNORM when it ran; RTERROR (and "Unknown command" on the command
// line) when there is no such command; the built-in's result otherwise.
int RunCommand(const std::wstring& name);
bool IsCommand(const std::wstring& name);

// The arguments of a built-in command: those given to acedCommand first,
// then answers of the user (tvrui queue or terminal).
class CommandArgs {
 public:
  explicit CommandArgs(std::vector<std::wstring> given) : m_given(std::move(given)) {}
  // False when neither the call nor the user gives one (cancel). Asking
  // the user records a "Prompt" event with the prompt as its "text".
  bool Next(std::wstring& arg, const std::wstring& prompt);
  // Only what the call gave.
  bool NextGiven(std::wstring& arg);

 private:
  std::vector<std::wstring> m_given;
  size_t m_pos = 0;
};
// A built-in command returns RTNORM, RTERROR or RTCAN.
typedef std::function<int(CommandArgs&)> BuiltinCommand;
// Registers a built-in command under its English name without the
// underscore ("dxfin"); "_dxfin", "dxfin" and ".dxfin" then run it.
void DefineBuiltinCommand(const std::wstring& name, BuiltinCommand command);

// Every command run through acedCommand/acedCmd: name and arguments.
const std::vector<std::vector<std::wstring>>& CommandLog();
void ClearCommandLog();

// Options given to "_zoom", in order.
const std::vector<std::wstring>& Zooms();

// ---------------------------------------------------------------- _dxfin
// dxfin.cpp
// The n-th entity "_dxfin" adds from now (1: the next; block entities
// count) fails as memory running out would: the read throws std::bad_alloc
// with the block the entity goes to open for write. Once only; a new call
// replaces the one pending, 0 clears it.
void FailDxfInAdd(int n);

// ------------------------------------------------------ command stack
// cmdstack.cpp
struct RegisteredCommand {
  std::wstring group, globalName, localName;
  Adesk::Int32 flags;
  HINSTANCE resourceHandle;
};
std::vector<RegisteredCommand> RegisteredCommands();

// ----------------------------------------------------------------- menus
// menus.cpp
struct MenuItem {
  std::wstring label, macro;
};
struct PullDown {
  std::wstring alias;  // "POP1"
  std::wstring title;  // first line of the section, e.g. "&Tessary"
  std::vector<MenuItem> items;
};
struct MenuGroup {
  std::wstring name, path;
  std::vector<PullDown> pullDowns;
};
struct MenuLoad {
  std::wstring path;  // as given to "_menuload"
  bool loaded;
};
const std::vector<MenuLoad>& MenuLoads();
const std::vector<MenuGroup>& MenuGroups();
// Pull-downs inserted into the menu bar by acedMenuCmd("Pn=+group.alias").
struct MenuBarEntry {
  int position;
  std::wstring name;
};
const std::vector<MenuBarEntry>& MenuBar();
void ClearMenus();

// ---------------------------------------------------------- applications
// dynlinker.cpp
struct LoadedApp {
  std::wstring path;
  void* appId;
  HMODULE module;
  bool locked;
  bool mdiAware;
};
std::vector<LoadedApp> LoadedApps();
// Sends kUnloadAppMsg to every application (locked or not) and unloads
// them, the last loaded first: what the host does when it quits.
void UnloadAllApps();

// ------------------------------------------------------------- UI library
// docman.cpp
// Calls of InitAcUiDLL so far.
int AcUiInitCount();
// Reactors registered with the document manager (e.g. an application's
// per-document data manager).
int DocManagerReactorCount();

}  // namespace tvrarx
