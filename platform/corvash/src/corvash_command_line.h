// Corvash's command line: /I input, /O output, /T task, /K key, /P "version|number".
#pragma once

#include <string>

namespace corvash {

struct CommandLine {
  std::string input;   // host paths (backslashes mapped to slashes)
  std::string output;
  std::string task;
  std::string key;
  bool hasParameters = false;
  std::string parameters;
};

// argv as the launching process split it by the Windows rules. A switch
// takes its value glued (/I"path" arrives as /Ipath) or as the next argument.
bool ParseCommandLine(int argc, char** argv, CommandLine* out, std::string* error);

// "%d|%d" -> SKP version (-1 means the newest, 8) and the second number.
// The bar and the second number may be left out (second = 0).
bool ParseParameters(const std::string& text, int* skpVersion, int* second, std::string* error);

std::string HostPath(std::string windowsPath);

}  // namespace corvash
