// Running commands: acedCommand/acedCmd, the built-in commands, commands
// typed at the command line, "_zoom".
#include <cstdarg>
#include <cwchar>
#include <map>

#include "arx_internal.h"
#include "accmd.h"
#include "acdocman.h"
#include "acedads.h"
#include "acutads.h"
#include "tvr_arx.h"
#include "tvr_ui.h"

namespace {

using tvrarx::internal::Upper;

std::map<std::wstring, tvrarx::BuiltinCommand>& Builtins() {
  static auto* builtins = new std::map<std::wstring, tvrarx::BuiltinCommand>;
  return *builtins;
}

std::vector<std::vector<std::wstring>>& Log() {
  static auto* log = new std::vector<std::vector<std::wstring>>;
  return *log;
}

std::vector<std::wstring>& ZoomLog() {
  static auto* zooms = new std::vector<std::wstring>;
  return *zooms;
}

// "_dxfin", ".dxfin", "._dxfin" -> "DXFIN".
std::wstring BareName(const std::wstring& name) {
  size_t i = 0;
  while (i < name.size() && (name[i] == L'_' || name[i] == L'.')) ++i;
  return Upper(name.substr(i));
}

AcEdCommand* FindRegistered(const std::wstring& name) {
  AcEdCommandStack* stack = acedRegCmds;
  if (AcEdCommand* cmd = stack->lookupGlobalCmd(name.c_str())) return cmd;
  if (!name.empty() && name[0] == L'_')
    if (AcEdCommand* cmd = stack->lookupGlobalCmd(name.c_str() + 1)) return cmd;
  if (name.empty() || name[0] != L'_')
    if (AcEdCommand* cmd = stack->lookupLocalCmd(name.c_str())) return cmd;
  return nullptr;
}

bool IsBuiltin(const std::wstring& name) {
  tvrarx::internal::EnsureBuiltins();
  return Builtins().count(BareName(name)) != 0;
}

// One command with the arguments that follow it.
int RunOne(const std::wstring& name, tvrarx::CommandArgs& args) {
  tvrarx::internal::EnsureBuiltins();
  auto builtin = Builtins().find(BareName(name));
  // A leading '.' asks for the built-in whatever is registered.
  if (builtin != Builtins().end() && (name.find(L'.') == 0 || !FindRegistered(name)))
    return builtin->second(args);
  if (AcEdCommand* cmd = FindRegistered(name)) {
    AcRxFunctionPtr fn = cmd->functionAddr();
    // The command's resource handle is current while it runs.
    HINSTANCE resource = cmd->resourceHandle();
    if (resource) acDocManagerPtr()->pushResourceHandle(resource);
    if (fn) fn();
    if (resource) acDocManagerPtr()->popResourceHandle();
    return RTNORM;
  }
  if (builtin != Builtins().end()) return builtin->second(args);
  acutPrintf(L"\nUnknown command \"%s\".\n", Upper(name).c_str());
  return RTERROR;
}

// Runs the tokens as the host's command line takes them: a command name,
// then what it asks for, then the next command.
int RunTokens(const std::vector<std::wstring>& tokens) {
  Log().push_back(tokens);
  tvrarx::CommandArgs args(tokens);
  std::wstring name;
  int result = RTNORM;
  while (args.NextGiven(name)) {
    if (name.empty()) continue;  // an empty string is Enter
    result = RunOne(name, args);
    if (result != RTNORM) break;
  }
  return result;
}

std::wstring Number(double value) {
  wchar_t buf[64];
  std::swprintf(buf, 64, L"%.17g", value);
  return buf;
}

int ZoomCommand(tvrarx::CommandArgs& args) {
  std::wstring option;
  if (!args.Next(option, L"Zoom [All/Extents/Previous/Window/Scale/Center/Object]: ")) return RTCAN;
  std::wstring bare = BareName(option);
  static const wchar_t* const kOptions[] = {L"A", L"ALL", L"E", L"EXTENTS", L"P", L"PREVIOUS", L"W", L"WINDOW",
                                            L"S", L"SCALE", L"C", L"CENTER", L"O", L"OBJECT", L"D", L"DYNAMIC"};
  bool known = false;
  for (const wchar_t* o : kOptions) known = known || bare == o;
  if (!known) {
    acutPrintf(L"\nInvalid zoom option \"%s\".\n", option.c_str());
    return RTERROR;
  }
  ZoomLog().push_back(option);
  return RTNORM;
}

}  // namespace

namespace tvrarx {

bool CommandArgs::NextGiven(std::wstring& arg) {
  if (m_pos >= m_given.size()) return false;
  arg = m_given[m_pos++];
  return true;
}

bool CommandArgs::Next(std::wstring& arg, const std::wstring& prompt) {
  if (NextGiven(arg)) return true;
  std::string answer;
  tvrui::Event e;
  e.kind = "Prompt";
  e.fields["text"] = TvrWideToUtf8(prompt);
  tvrui::Record(e);
  if (!tvrui::NextAnswer(answer, TvrWideToUtf8(prompt))) return false;
  arg = TvrUtf8ToWide(answer);
  return true;
}

void DefineBuiltinCommand(const std::wstring& name, BuiltinCommand command) {
  Builtins()[BareName(name)] = std::move(command);
}

int RunCommand(const std::wstring& name) {
  CommandArgs args({});
  return RunOne(name, args);
}

bool IsCommand(const std::wstring& name) { return IsBuiltin(name) || FindRegistered(name) != nullptr; }

const std::vector<std::vector<std::wstring>>& CommandLog() { return Log(); }
void ClearCommandLog() { Log().clear(); }
const std::vector<std::wstring>& Zooms() { return ZoomLog(); }

namespace internal {

void EnsureBuiltins() {
  static bool done = false;
  if (done) return;
  done = true;
  DefineBuiltinCommand(L"ZOOM", ZoomCommand);
  DefineBuiltinCommand(L"DXFIN", DxfInCommand);
  DefineBuiltinCommand(L"MENULOAD", MenuLoadCommand);
  DefineBuiltinCommand(L"BOX", BoxCommand);
  DefineBuiltinCommand(L"SPHERE", SphereCommand);
  DefineBuiltinCommand(L"CYLINDER", CylinderCommand);
}

}  // namespace internal
}  // namespace tvrarx

// ------------------------------------------------------------- ADS calls

int acedCommand(int rtype, ...) {
  va_list ap;
  va_start(ap, rtype);
  std::vector<std::wstring> tokens;
  int result = RTNORM;
  for (int type = rtype; type != 0 && type != RTNONE; type = va_arg(ap, int)) {
    switch (type) {
      case RTSTR: {
        const ACHAR* s = va_arg(ap, const ACHAR*);
        tokens.push_back(s ? s : L"");
        break;
      }
      case RTREAL:
      case RTANG:
        tokens.push_back(Number(va_arg(ap, double)));
        break;
      case RTSHORT:
      case RTLONG:
        tokens.push_back(std::to_wstring(va_arg(ap, int)));
        break;
      case RTPOINT:
      case RT3DPOINT: {
        const double* p = va_arg(ap, const double*);
        tokens.push_back(Number(p[0]) + L"," + Number(p[1]) + (type == RT3DPOINT ? L"," + Number(p[2]) : L""));
        break;
      }
      case RTENAME: {
        const Adesk::LongPtr* name = va_arg(ap, const Adesk::LongPtr*);
        tokens.push_back(L"<Entity name: " + std::to_wstring(name[0]) + L">");
        break;
      }
      default:
        result = RTERROR;
    }
    if (result != RTNORM) break;
  }
  va_end(ap);
  if (result != RTNORM) return result;
  return RunTokens(tokens);
}

int acedCmd(const struct resbuf* rbp) {
  std::vector<std::wstring> tokens;
  for (const resbuf* rb = rbp; rb; rb = rb->rbnext) {
    switch (rb->restype) {
      case RTSTR:
        tokens.push_back(rb->resval.rstring ? rb->resval.rstring : L"");
        break;
      case RTREAL:
      case RTANG:
        tokens.push_back(Number(rb->resval.rreal));
        break;
      case RTSHORT:
        tokens.push_back(std::to_wstring(rb->resval.rint));
        break;
      case RTLONG:
        tokens.push_back(std::to_wstring(rb->resval.rlong));
        break;
      case RTPOINT:
      case RT3DPOINT:
        tokens.push_back(Number(rb->resval.rpoint[0]) + L"," + Number(rb->resval.rpoint[1]) +
                         (rb->restype == RT3DPOINT ? L"," + Number(rb->resval.rpoint[2]) : L""));
        break;
      default:
        return RTERROR;
    }
  }
  return RunTokens(tokens);
}

int acedRedraw(const ads_name, int) { return RTNORM; }
int acedUpdate(int, ads_point, ads_point) { return RTNORM; }
