// Stand-in-only: the one printf-style formatter, path mapping and text
// conversion shared by every stand-in.
//
// Formats follow Microsoft's rules, not glibc's: in a narrow format %s is a
// narrow string and %S a wide one; in a wide format %s is wide and %S narrow;
// %hs/%hc are always narrow, %ls/%lc/%ws/%wc always wide. Every other
// conversion behaves as the C printf family. The output is measured first and
// never cut. Narrow text is UTF-8.
#pragma once

#include <cstdarg>
#include <string>

std::string TvrFormatA(const char* fmt, va_list ap);
std::wstring TvrFormatW(const wchar_t* fmt, va_list ap);

// A Windows path as a host path: every `\` becomes `/`. Nothing else changes
// (a drive "X:" is kept as it is: the host has no drives).
std::string TvrHostPath(const std::string& windowsPath);
std::string TvrHostPath(const std::wstring& windowsPath);

// UTF-8 <-> wide (wchar_t holds one code point). Invalid UTF-8 becomes U+FFFD.
std::string TvrWideToUtf8(const std::wstring& text);
std::wstring TvrUtf8ToWide(const std::string& text);
// Strict form: false when `text` is not valid UTF-8.
bool TvrUtf8ToWideStrict(const std::string& text, std::wstring& out);
