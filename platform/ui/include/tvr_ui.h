// The user at the screen.
//
// Every message box, dialog, file dialog, command-line prompt and command-line
// print of the stand-ins goes through here. What was shown is recorded in a
// transcript that tests read; the user's answers come, one line each, from a
// script queue (tests, the host's --script) or, when the queue is empty and
// the terminal is enabled, from standard input. With neither, the answer is
// "no answer", which every caller treats as the user cancelling: nothing
// waits forever.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tvrui {

// One thing shown to the user. `kind` names what it was ("MessageBox",
// "Dialog", "FileDialog", "Prompt", "Print", ...); `fields` hold its details
// under names the showing stand-in documents (e.g. "caption", "text", "icon").
struct Event {
  std::string kind;
  std::map<std::string, std::string> fields;
  std::string Get(const std::string& name) const;
};

void Record(const Event& event);
const std::vector<Event>& Transcript();
// Events of one kind, in the order they were shown.
std::vector<Event> EventsOf(const std::string& kind);
void ClearTranscript();

// Script queue of answers, one line each, taken in order.
void PushAnswer(const std::string& line);
void PushAnswers(const std::vector<std::string>& lines);
void ClearAnswers();
size_t PendingAnswers();

// Answers from standard input once the queue is empty (interactive host).
void SetTerminal(bool enabled);
bool TerminalEnabled();

// Takes the next answer. `prompt` is what the user is asked (shown on the
// terminal when it answers). Returns false when there is no answer at all.
bool NextAnswer(std::string& answer, const std::string& prompt = std::string());

// Text written to the command line (the host's acutPrintf); kept in the
// transcript as "Print" events and echoed to stdout when echo is on.
void Print(const std::string& text);
void SetEcho(bool enabled);
bool EchoEnabled();
// Everything printed since the last ClearTranscript, concatenated.
std::string Printed();

// UTF-8 <-> wide helpers for the stand-ins (wchar_t is 32-bit here). A
// value that is no code point (a surrogate, above U+10FFFF) and an invalid
// sequence (overlong, surrogate, truncated) become U+FFFD; `replaced` tells
// whether that happened. FromUtf8Strict refuses invalid input instead and
// leaves `out` alone.
std::string ToUtf8(const std::wstring& text, bool* replaced = nullptr);
std::wstring FromUtf8(const std::string& text);
bool FromUtf8Strict(const std::string& text, std::wstring& out);

}  // namespace tvrui
