// "_menuload" (menu files of the .mnu form) and acedMenuCmd.
//
// Of a menu file the stand-in reads the group (***MENUGROUP=name) and the
// pull-down sections (***POPn): the section's first item is its title,
// the others its items ("ID [label]macro"). "//" starts a comment.
#include <fstream>

#include "arx_internal.h"
#include "acedads.h"
#include "acutads.h"
#include "tvr_arx.h"
#include "tvr_format.h"

namespace {

using tvrarx::internal::SameName;
using tvrarx::internal::Upper;

std::vector<tvrarx::MenuGroup>& Groups() {
  static auto* groups = new std::vector<tvrarx::MenuGroup>;
  return *groups;
}
std::vector<tvrarx::MenuLoad>& Loads() {
  static auto* loads = new std::vector<tvrarx::MenuLoad>;
  return *loads;
}
std::vector<tvrarx::MenuBarEntry>& Bar() {
  static auto* bar = new std::vector<tvrarx::MenuBarEntry>;
  return *bar;
}

std::wstring Trim(const std::wstring& s) {
  size_t b = s.find_first_not_of(L" \t\r\n");
  if (b == std::wstring::npos) return L"";
  size_t e = s.find_last_not_of(L" \t\r\n");
  return s.substr(b, e - b + 1);
}

// "ID_X [label]macro" -> label, macro.
tvrarx::MenuItem ParseItem(const std::wstring& line) {
  tvrarx::MenuItem item;
  size_t open = line.find(L'[');
  size_t close = open == std::wstring::npos ? std::wstring::npos : line.find(L']', open);
  if (close == std::wstring::npos) {
    item.label = line;
    return item;
  }
  item.label = line.substr(open + 1, close - open - 1);
  item.macro = Trim(line.substr(close + 1));
  return item;
}

bool ReadMenu(const std::wstring& path, tvrarx::MenuGroup& group) {
  std::ifstream in(TvrHostPath(path).c_str());
  if (!in) return false;
  group.path = path;
  std::string raw;
  tvrarx::PullDown* current = nullptr;
  bool titled = false;
  while (std::getline(in, raw)) {
    std::wstring line = Trim(TvrUtf8ToWide(raw));
    if (line.empty() || line.compare(0, 2, L"//") == 0) continue;
    if (line.compare(0, 3, L"***") == 0) {
      std::wstring section = Trim(line.substr(3));
      current = nullptr;
      if (Upper(section).compare(0, 10, L"MENUGROUP=") == 0) {
        group.name = Trim(section.substr(10));
      } else if (Upper(section).compare(0, 3, L"POP") == 0) {
        group.pullDowns.push_back(tvrarx::PullDown());
        current = &group.pullDowns.back();
        current->alias = Upper(section);
        titled = false;
      }
      continue;
    }
    if (!current || line.compare(0, 2, L"**") == 0) continue;
    tvrarx::MenuItem item = ParseItem(line);
    if (!titled) {
      current->title = item.label;
      titled = true;
    } else {
      current->items.push_back(item);
    }
  }
  return !group.name.empty();
}

}  // namespace

namespace tvrarx {
namespace internal {

int MenuLoadCommand(CommandArgs& args) {
  std::wstring path;
  if (!args.Next(path, L"Enter name of menu file to load: ")) return RTCAN;
  MenuGroup group;
  bool ok = ReadMenu(path, group);
  Loads().push_back({path, ok});
  if (!ok) {
    acutPrintf(L"\nUnable to load menu file %s.\n", path.c_str());
    return RTERROR;
  }
  // Loading a group again replaces it.
  auto& groups = Groups();
  for (auto it = groups.begin(); it != groups.end(); ++it)
    if (SameName(it->name, group.name)) {
      groups.erase(it);
      break;
    }
  groups.push_back(group);
  return RTNORM;
}

}  // namespace internal

const std::vector<MenuLoad>& MenuLoads() { return Loads(); }
const std::vector<MenuGroup>& MenuGroups() { return Groups(); }
const std::vector<MenuBarEntry>& MenuBar() { return Bar(); }
void ClearMenus() {
  Loads().clear();
  Groups().clear();
  Bar().clear();
}

}  // namespace tvrarx

// "Pn=+group.alias" inserts the pull-down at position n of the menu bar;
// "Pn=-" takes out the one there.
int acedMenuCmd(const ACHAR* str) {
  if (!str) return RTERROR;
  std::wstring cmd = str;
  if (cmd.size() < 3 || (cmd[0] != L'P' && cmd[0] != L'p')) return RTERROR;
  size_t eq = cmd.find(L'=');
  if (eq == std::wstring::npos || eq < 2) return RTERROR;
  int position = 0;
  for (size_t i = 1; i < eq; ++i) {
    if (cmd[i] < L'0' || cmd[i] > L'9') return RTERROR;
    position = position * 10 + (cmd[i] - L'0');
  }
  std::wstring what = cmd.substr(eq + 1);
  auto& bar = Bar();
  if (what == L"-") {
    for (auto it = bar.begin(); it != bar.end(); ++it)
      if (it->position == position) {
        bar.erase(it);
        return RTNORM;
      }
    return RTERROR;
  }
  if (what.size() < 2 || what[0] != L'+') return RTERROR;
  std::wstring name = what.substr(1);
  size_t dot = name.rfind(L'.');
  if (dot == std::wstring::npos) return RTERROR;
  for (const tvrarx::MenuGroup& g : Groups()) {
    if (!SameName(g.name, name.substr(0, dot))) continue;
    for (const tvrarx::PullDown& p : g.pullDowns)
      if (SameName(p.alias, name.substr(dot + 1))) {
        bar.push_back({position, name});
        return RTNORM;
      }
  }
  return RTERROR;
}
