#include "tvr_ui.h"

#include <cstdio>
#include <deque>
#include <iostream>

namespace tvrui {
namespace {

struct State {
  std::vector<Event> transcript;
  std::deque<std::string> answers;
  bool terminal = false;
  bool echo = false;
};

State& S() {
  static State* state = new State;  // never destroyed: used from other statics' destructors
  return *state;
}

}  // namespace

std::string Event::Get(const std::string& name) const {
  auto it = fields.find(name);
  return it == fields.end() ? std::string() : it->second;
}

void Record(const Event& event) { S().transcript.push_back(event); }
const std::vector<Event>& Transcript() { return S().transcript; }

std::vector<Event> EventsOf(const std::string& kind) {
  std::vector<Event> out;
  for (const Event& e : S().transcript)
    if (e.kind == kind) out.push_back(e);
  return out;
}

void ClearTranscript() { S().transcript.clear(); }

void PushAnswer(const std::string& line) { S().answers.push_back(line); }
void PushAnswers(const std::vector<std::string>& lines) {
  for (const std::string& l : lines) PushAnswer(l);
}
void ClearAnswers() { S().answers.clear(); }
size_t PendingAnswers() { return S().answers.size(); }

void SetTerminal(bool enabled) { S().terminal = enabled; }
bool TerminalEnabled() { return S().terminal; }

bool NextAnswer(std::string& answer, const std::string& prompt) {
  State& s = S();
  if (!s.answers.empty()) {
    answer = s.answers.front();
    s.answers.pop_front();
    return true;
  }
  if (!s.terminal) return false;
  if (!prompt.empty()) {
    std::fputs(prompt.c_str(), stdout);
    std::fflush(stdout);
  }
  std::string line;
  if (!std::getline(std::cin, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  answer = line;
  return true;
}

void Print(const std::string& text) {
  Event e;
  e.kind = "Print";
  e.fields["text"] = text;
  Record(e);
  if (S().echo) {
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
  }
}

void SetEcho(bool enabled) { S().echo = enabled; }
bool EchoEnabled() { return S().echo; }

std::string Printed() {
  std::string out;
  for (const Event& e : S().transcript)
    if (e.kind == "Print") out += e.Get("text");
  return out;
}

namespace {

// Appends the UTF-8 form of `c`; false for a value that is no code point.
bool AppendUtf8(std::string& out, unsigned long c) {
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x110000) {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    return false;
  }
  return true;
}

// Decodes UTF-8; invalid sequences (overlong, surrogates, truncated) give
// U+FFFD, or stop with false when `strict`.
bool DecodeUtf8(const char* s, size_t n, std::wstring& out, bool strict) {
  size_t i = 0;
  while (i < n) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    unsigned long c;
    int extra;
    unsigned long min;
    if (b < 0x80) { c = b; extra = 0; min = 0; }
    else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; extra = 1; min = 0x80; }
    else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; extra = 2; min = 0x800; }
    else if ((b & 0xF8) == 0xF0) { c = b & 0x07; extra = 3; min = 0x10000; }
    else {
      if (strict) return false;
      out += static_cast<wchar_t>(0xFFFD);
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < extra; ++k, ++j) {
      if (j >= n || (static_cast<unsigned char>(s[j]) & 0xC0) != 0x80) { ok = false; break; }
      c = (c << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
    }
    if (ok && (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
    if (!ok) {
      if (strict) return false;
      out += static_cast<wchar_t>(0xFFFD);
      i = j > i + 1 ? j : i + 1;
      continue;
    }
    out += static_cast<wchar_t>(c);
    i = j;
  }
  return true;
}

}  // namespace

std::string ToUtf8(const std::wstring& text, bool* replaced) {
  std::string out;
  out.reserve(text.size());
  bool any = false;
  for (wchar_t wc : text)
    if (!AppendUtf8(out, static_cast<unsigned long>(wc))) {
      AppendUtf8(out, 0xFFFD);
      any = true;
    }
  if (replaced) *replaced = any;
  return out;
}

std::wstring FromUtf8(const std::string& text) {
  std::wstring out;
  DecodeUtf8(text.data(), text.size(), out, false);
  return out;
}

bool FromUtf8Strict(const std::string& text, std::wstring& out) {
  std::wstring w;
  if (!DecodeUtf8(text.data(), text.size(), w, true)) return false;
  out.swap(w);
  return true;
}

}  // namespace tvrui
