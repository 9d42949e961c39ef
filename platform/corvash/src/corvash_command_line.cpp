#include "corvash_command_line.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "skp_container.h"

namespace corvash {

namespace {

bool ParseInt(const std::string& text, int* value) {
  if (text.empty() || text.find_first_not_of("+-0123456789") != std::string::npos) return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
  *value = static_cast<int>(v);
  return true;
}

}  // namespace

std::string HostPath(std::string windowsPath) {
  for (char& c : windowsPath)
    if (c == '\\') c = '/';
  return windowsPath;
}

bool ParseCommandLine(int argc, char** argv, CommandLine* out, std::string* error) {
  bool seen[5] = {false, false, false, false, false};
  static const char kLetters[] = "IOTKP";
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.size() < 2 || arg[0] != '/') {
      *error = "unexpected argument \"" + arg + "\"";
      return false;
    }
    char letter = arg[1];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    int which = -1;
    for (int k = 0; k < 5; ++k)
      if (kLetters[k] == letter) which = k;
    if (which < 0) {
      *error = "unknown switch " + arg.substr(0, 2);
      return false;
    }
    if (seen[which]) {
      *error = std::string("switch /") + letter + " given twice";
      return false;
    }
    seen[which] = true;
    std::string value = arg.substr(2);
    if (value.empty()) {
      if (i + 1 >= argc) {
        *error = std::string("switch /") + letter + " needs a value";
        return false;
      }
      value = argv[++i];
    }
    // A quote left in a value means the line was not split as it was meant to be.
    if (value.find('"') != std::string::npos) {
      *error = std::string("the value of /") + letter + " holds a double quote";
      return false;
    }
    switch (letter) {
      case 'I': out->input = HostPath(value); break;
      case 'O': out->output = HostPath(value); break;
      case 'T': out->task = value; break;
      case 'K': out->key = value; break;
      case 'P':
        out->hasParameters = true;
        out->parameters = value;
        break;
    }
  }
  static const char* const kMissing[4] = {"/I (the 3DM file to read)", "/O (the SKP file to write)",
                                          "/T (the task)", "/K (the access key)"};
  for (int k = 0; k < 4; ++k) {
    if (!seen[k]) {
      *error = std::string("missing ") + kMissing[k];
      return false;
    }
  }
  if (out->input.empty() || out->output.empty()) {
    *error = out->input.empty() ? "empty input path" : "empty output path";
    return false;
  }
  return true;
}

bool ParseParameters(const std::string& text, int* skpVersion, int* second, std::string* error) {
  const size_t bar = text.find('|');
  const std::string first = text.substr(0, bar);
  *second = 0;
  if (!ParseInt(first, skpVersion) || (bar != std::string::npos && !ParseInt(text.substr(bar + 1), second))) {
    *error = "bad parameters \"" + text + "\" (expected version|number)";
    return false;
  }
  if (*skpVersion == -1) *skpVersion = static_cast<int>(tvrskp::kMaxSkpVersion);
  if (*skpVersion < static_cast<int>(tvrskp::kMinSkpVersion) || *skpVersion > static_cast<int>(tvrskp::kMaxSkpVersion)) {
    *error = "SKP version " + first + " is not supported (3 to 8, or -1 for the newest)";
    return false;
  }
  return true;
}

}  // namespace corvash
