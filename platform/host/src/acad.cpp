// acad - the CAD host program of the stand-in (see README.md).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "aced.h"
#include "tvr_arx.h"
#include "tvr_ui.h"

namespace {

const char kUsage[] =
    "Usage: acad [options] [drawing.dxf]\n"
    "\n"
    "The CAD host of the stand-in. It loads the plug-in module (Tessary.arx beside\n"
    "this program, unless told otherwise), sends it kInitAppMsg, runs commands and\n"
    "at the end sends kUnloadAppMsg and unloads it. Everything the command line\n"
    "shows (acutPrintf) goes to standard output, and so do the boxes shown.\n"
    "\n"
    "Options:\n"
    "  --script FILE    Take the command line and every answer from FILE, one per\n"
    "                   line: a line is read as a command when the host waits for\n"
    "                   one; prompts, boxes and dialogs take the lines that follow\n"
    "                   as their answers (e.g. \"OK\" for a message box). A line\n"
    "                   beginning with ';' is a comment; blank lines are skipped.\n"
    "                   The script ends with QUIT or its last line. Without\n"
    "                   --script the terminal gives commands and answers.\n"
    "  --load PATH      Load this module instead of Tessary.arx (repeatable).\n"
    "  --no-load        Load no module.\n"
    "  --vernum VALUE   Report VALUE as the build identifier (_VERNUM), to play\n"
    "                   other releases (default: " /* filled below */;

const char kUsageTail[] =
    ").\n"
    "  --dxf FILE       Start with this drawing (\"_dxfin\" of FILE); so does a\n"
    "                   drawing given without an option.\n"
    "  --help           Show this text.\n"
    "\n"
    "Commands: those of the loaded modules, by global name (\"_TessaryAbout\") or\n"
    "local name (\"TessaryAbout\"), and the built-in DXFIN, ZOOM, MENULOAD and the\n"
    "solids BOX, SPHERE, CYLINDER; QUIT ends the session.\n"
    "\n"
    "Exit status: 0 done; 1 bad options, a script or drawing that cannot be read,\n"
    "or a module that cannot be loaded; 2 an unknown command in the script.\n";

void Usage(FILE* out) {
  std::fputs(kUsage, out);
  std::fputs(TvrWideToUtf8(tvrarx::DefaultVernum()).c_str(), out);
  std::fputs(kUsageTail, out);
}

bool IsQuit(const std::wstring& name) {
  std::wstring upper;
  for (wchar_t c : name) upper += static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  while (!upper.empty() && (upper[0] == L'_' || upper[0] == L'.')) upper.erase(0, 1);
  return upper == L"QUIT" || upper == L"EXIT";
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}


}  // namespace

int main(int argc, char** argv) {
  std::string script, dxf;
  std::vector<std::string> modules;
  bool loadDefault = true;
  std::string vernum;
  bool haveVernum = false;

  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](const char* option) -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "acad: %s needs a value\n", option);
        std::exit(1);
      }
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      Usage(stdout);
      return 0;
    } else if (arg == "--script") {
      script = value("--script");
    } else if (arg == "--load") {
      modules.push_back(value("--load"));
    } else if (arg == "--no-load") {
      loadDefault = false;
    } else if (arg == "--vernum") {
      vernum = value("--vernum");
      haveVernum = true;
    } else if (arg == "--dxf") {
      dxf = value("--dxf");
    } else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "acad: unknown option %s (see acad --help)\n", arg.c_str());
      return 1;
    } else if (dxf.empty()) {
      dxf = arg;
    } else {
      std::fprintf(stderr, "acad: one drawing only (%s)\n", arg.c_str());
      return 1;
    }
  }

  // The script's lines, read before anything starts.
  std::vector<std::string> lines;
  if (!script.empty()) {
    std::ifstream in(script.c_str());
    if (!in) {
      std::fprintf(stderr, "acad: cannot read the script %s\n", script.c_str());
      return 1;
    }
    std::string line;
    while (std::getline(in, line)) {
      std::string t = Trim(line);
      if (t.empty() || t[0] == ';') continue;
      lines.push_back(t);
    }
  }

  // Windows gives every process a TEMP folder, and the plug-in stages its
  // files there: a session started without one gets the system's.
  if (!_wgetenv(L"TEMP")) {
    const char* tmpdir = std::getenv("TMPDIR");
    ::setenv("TEMP", tmpdir && *tmpdir ? tmpdir : "/tmp", 1);
  }

  tvrui::SetEcho(true);
  if (haveVernum) tvrarx::SetVernum(TvrUtf8ToWide(vernum));
  int status = 0;

  if (!dxf.empty()) {
    std::ifstream probe(dxf.c_str());
    if (!probe) {
      std::fprintf(stderr, "acad: cannot read the drawing %s\n", dxf.c_str());
      return 1;
    }
    if (acedCommand(RTSTR, L"_dxfin", RTSTR, TvrUtf8ToWide(dxf).c_str(), RTNONE) != RTNORM) {
      std::fprintf(stderr, "acad: the drawing %s could not be read\n", dxf.c_str());
      return 1;
    }
  }

  if (modules.empty() && loadDefault) modules.push_back(TvrProgramDirectory() + "/Tessary.arx");
  for (const std::string& m : modules) {
    if (!acrxDynamicLinker->loadModule(TvrUtf8ToWide(m).c_str(), true)) {
      std::fprintf(stderr, "acad: cannot load the module %s\n", m.c_str());
      tvrarx::UnloadAllApps();
      return 1;
    }
  }

  if (script.empty())
    tvrui::SetTerminal(true);
  else
    tvrui::PushAnswers(lines);

  for (;;) {
    bool fromScript = tvrui::PendingAnswers() > 0;
    std::string line;
    if (!tvrui::NextAnswer(line, "Command: ")) break;
    line = Trim(line);
    if (line.empty() || line[0] == ';') continue;
    if (fromScript) tvrui::Print("Command: " + line + "\n");
    std::wstring name = TvrUtf8ToWide(line);
    if (IsQuit(name)) break;
    if (!tvrarx::IsCommand(name)) {
      tvrarx::RunCommand(name);  // says so on the command line
      if (fromScript) {
        std::fprintf(stderr, "acad: unknown command \"%s\" in the script %s\n", line.c_str(), script.c_str());
        status = 2;
        break;
      }
      continue;
    }
    tvrarx::RunCommand(name);
  }

  tvrarx::UnloadAllApps();
  return status;
}
