// Message boxes and the shell's "open": shown through platform/ui.
#include "tvr_internal.h"

#include <tvr_ui.h>

#include <sys/stat.h>

#include <cstdio>
#include <vector>

using namespace tvrwin;

namespace {

struct Button {
  const char* answer;  // the script's word for it
  int id;
};

std::vector<Button> ButtonsOf(UINT type, const char** name) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: *name = "OKCancel"; return {{"OK", IDOK}, {"Cancel", IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
      *name = "AbortRetryIgnore";
      return {{"Abort", IDABORT}, {"Retry", IDRETRY}, {"Ignore", IDIGNORE}};
    case MB_YESNOCANCEL: *name = "YesNoCancel"; return {{"Yes", IDYES}, {"No", IDNO}, {"Cancel", IDCANCEL}};
    case MB_YESNO: *name = "YesNo"; return {{"Yes", IDYES}, {"No", IDNO}};
    case MB_RETRYCANCEL: *name = "RetryCancel"; return {{"Retry", IDRETRY}, {"Cancel", IDCANCEL}};
    case MB_CANCELTRYCONTINUE:
      *name = "CancelTryContinue";
      return {{"Cancel", IDCANCEL}, {"Try", IDTRYAGAIN}, {"Continue", IDCONTINUE}};
    default: *name = "OK"; return {{"OK", IDOK}};
  }
}

const char* IconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return "error";
    case MB_ICONQUESTION: return "question";
    case MB_ICONEXCLAMATION: return "warning";
    case MB_ICONASTERISK: return "information";
    default: return "none";
  }
}

// What Escape and the close box give: Cancel where there is one, OK for a
// box with OK only; 0 where Windows disables both (the box stays up).
int CancellingResult(const std::vector<Button>& buttons) {
  for (const Button& b : buttons)
    if (b.id == IDCANCEL) return IDCANCEL;
  if (buttons.size() == 1) return IDOK;
  return 0;
}

std::string OwnerText(HWND owner) {
  if (!owner) return "null";
  char buf[32];
  std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(owner)));
  return buf;
}

int ShowBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  const char* buttonsName = "";
  std::vector<Button> buttons = ButtonsOf(type, &buttonsName);
  tvrui::Event e;
  e.kind = "MessageBox";
  e.fields["caption"] = caption;
  e.fields["text"] = text;
  e.fields["icon"] = IconOf(type);
  e.fields["buttons"] = buttonsName;
  e.fields["owner"] = OwnerText(owner);

  std::string choices;
  for (size_t i = 0; i < buttons.size(); ++i) choices += (i ? "/" : "") + std::string(buttons[i].answer);
  std::string shown = "[" + caption + "] " + text + " (" + choices + ")";
  bool echo = tvrui::EchoEnabled();
  if (echo) {
    std::fputs((shown + "\n").c_str(), stdout);
    std::fflush(stdout);
  }
  // A user at the terminal sees the box itself unless the echo showed it.
  std::string prompt = (echo ? choices : shown) + "? ";

  int result = 0;
  std::string answer;
  while (!result && tvrui::NextAnswer(answer, prompt)) {
    for (const Button& b : buttons)
      if (_stricmp(answer.c_str(), b.answer) == 0) result = b.id;
    if (!result && (_stricmp(answer.c_str(), "Escape") == 0 || _stricmp(answer.c_str(), "Close") == 0))
      result = CancellingResult(buttons);
    // Anything else is a key the box does not have: it stays up.
  }
  if (!result) {
    // No answer at all: the user gave up on the box.
    result = CancellingResult(buttons);
    if (!result) result = (type & MB_TYPEMASK) == MB_YESNO ? IDNO : buttons.front().id;
    answer = "(none)";
  }
  e.fields["answer"] = answer;
  e.fields["result"] = std::to_string(result);
  tvrui::Record(e);
  return result;
}

}  // namespace

int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  return ShowBox(hWnd, lpText ? lpText : "", lpCaption ? lpCaption : "Error", uType);
}

int WINAPI MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
  return ShowBox(hWnd, TvrWideToUtf8(lpText ? lpText : L""), TvrWideToUtf8(lpCaption ? lpCaption : L"Error"), uType);
}

BOOL WINAPI MessageBeep(UINT) { return TRUE; }

// ------------------------------------------------------------------- shell
namespace {

HINSTANCE Shell(HWND, const std::string& verb, const std::string& file, const std::string& params,
                const std::string& dir, INT show) {
  tvrui::Event e;
  e.kind = "ShellExecute";
  e.fields["verb"] = verb;
  e.fields["file"] = file;
  e.fields["parameters"] = params;
  e.fields["directory"] = dir;
  e.fields["show"] = std::to_string(show);
  INT_PTR result;
  if (!verb.empty() && _stricmp(verb.c_str(), "open") != 0) {
    result = SE_ERR_NOASSOC;
  } else if (file.find("://") != std::string::npos) {
    result = 42;  // a URL: handed to the browser
  } else {
    std::string host = TvrHostPath(file);
    if (!host.empty() && host[0] != '/' && !dir.empty()) host = TvrHostPath(dir) + "/" + host;
    struct stat st;
    result = (!host.empty() && ::stat(host.c_str(), &st) == 0) ? 42 : SE_ERR_FNF;
  }
  e.fields["result"] = std::to_string(static_cast<long long>(result));
  tvrui::Record(e);
  if (tvrui::EchoEnabled()) {
    std::printf("[ShellExecute] %s %s\n", verb.c_str(), file.c_str());
    std::fflush(stdout);
  }
  return reinterpret_cast<HINSTANCE>(result);
}

}  // namespace

HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR op, LPCSTR file, LPCSTR params, LPCSTR dir, INT show) {
  return Shell(hwnd, op ? op : "", file ? file : "", params ? params : "", dir ? dir : "", show);
}

HINSTANCE WINAPI ShellExecuteW(HWND hwnd, LPCWSTR op, LPCWSTR file, LPCWSTR params, LPCWSTR dir, INT show) {
  return Shell(hwnd, op ? TvrWideToUtf8(op) : "", file ? TvrWideToUtf8(file) : "",
               params ? TvrWideToUtf8(params) : "", dir ? TvrWideToUtf8(dir) : "", show);
}
