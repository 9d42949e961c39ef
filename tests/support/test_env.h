// The environment a test program runs in. ctest sets TEMP (a folder of the
// program's own), TVR_SHARED_DIR, TVR_SOURCE_DIR, TVR_BIN and TVR_ORACLE_DIR.
#pragma once

#include <cstdlib>
#include <string>

namespace tvrtest {

// The variable's value; empty when it is not set.
inline std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The program's scratch folder: TEMP, or /tmp when it is not set.
inline std::string TempDir() {
  const std::string temp = Env("TEMP");
  return temp.empty() ? "/tmp" : temp;
}

inline std::string TempPath(const std::string& name) { return TempDir() + "/" + name; }

// A file of the source tree, by its path inside it; relative to the working
// folder when TVR_SOURCE_DIR is not set.
inline std::string SourcePath(const std::string& relative) {
  const std::string root = Env("TVR_SOURCE_DIR");
  return (root.empty() ? "." : root) + "/" + relative;
}

// A file of the shared folder, by its path inside it ("testdata/dxf/x.dxf").
inline std::string SharedPath(const std::string& relative) { return Env("TVR_SHARED_DIR") + "/" + relative; }

// Sets (or, with a null value, removes) an environment variable for the
// lifetime of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      old_ = old;
      hadOld_ = true;
    }
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (hadOld_)
      setenv(name_.c_str(), old_.c_str(), 1);
    else
      unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::string old_;
  bool hadOld_ = false;
};

}  // namespace tvrtest
