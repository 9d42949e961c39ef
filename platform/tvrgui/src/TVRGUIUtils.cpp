// The about box, shown through platform/ui as an "About" event with the
// fields "caption", "parent" ("null" or the handle) and "answer".
#include "TVRGUIUtils.h"

#include <cstdio>
#include <string>

#include <tvr_format.h>
#include <tvr_ui.h>

namespace {

std::string Utf8(const CString& text) {
#ifdef UNICODE
    return TvrWideToUtf8(std::wstring(static_cast<LPCTSTR>(text)));
#else
    return std::string(static_cast<LPCTSTR>(text));
#endif
}

std::string HandleText(const HWND* parent) {
    if (!parent || !*parent) return "null";
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%llx",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(*parent)));
    return buf;
}

bool Is(const std::string& answer, const char* word) {
    if (answer.size() != std::char_traits<char>::length(word)) return false;
    for (size_t i = 0; i < answer.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(answer[i])) != std::tolower(static_cast<unsigned char>(word[i])))
            return false;
    return true;
}

}  // namespace

void TVRGUIUtils::About(const CString& caption, const HWND* parent)
{
    tvrui::Event e;
    e.kind = "About";
    e.fields["caption"] = Utf8(caption);
    e.fields["parent"] = HandleText(parent);
    if (tvrui::EchoEnabled()) {
        std::string line = "[About] " + e.fields["caption"] + " (OK)\n";
        std::fputs(line.c_str(), stdout);
        std::fflush(stdout);
    }
    // An OK box: OK, Escape or the close box end it; other keys do nothing.
    std::string answer;
    bool closed = false;
    while (!closed && tvrui::NextAnswer(answer, "OK? "))
        closed = Is(answer, "OK") || Is(answer, "Escape") || Is(answer, "Close");
    e.fields["answer"] = closed ? answer : "(none)";
    tvrui::Record(e);
}
