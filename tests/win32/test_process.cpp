// CreateProcessA: the Windows command-line rules, the search order (the
// program's folder, then PATH, never the current folder), waiting and exit
// codes. The child is tvr_echo_args, which writes its arguments to a file.
#include <windows.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct SplitCase {
  const char* line;
  std::vector<std::string> args;
};

TEST(CommandLine, SplitByWindowsRules) {
  const SplitCase cases[] = {
      {"prog a b", {"prog", "a", "b"}},
      {"\"C:\\Program Files\\x.exe\" \"two words\"", {"C:\\Program Files\\x.exe", "two words"}},
      {"prog \"a b\"c d", {"prog", "a bc", "d"}},
      {"prog a\\\\\\b", {"prog", "a\\\\\\b"}},         // backslashes not before a quote: literal
      {"prog a\\\\\\\"b", {"prog", "a\\\"b"}},         // 2n+1 before a quote: n and a quote
      {"prog a\\\\\"b c\"", {"prog", "a\\b c"}},       // 2n before a quote: n, the quote toggles
      {"prog \"C:\\dir\\\\\" next", {"prog", "C:\\dir\\", "next"}},
      {"prog \"\" x", {"prog", "", "x"}},
      {"prog \"a\"\"b\"", {"prog", "a\"b"}},           // "" inside quotes: a quote
      {"prog\t a \t b ", {"prog", "a", "b"}},
      {"C:\\dir\\p\\\"q r", {"C:\\dir\\p\\\"q", "r"}},  // the program name takes no escapes
  };
  for (const SplitCase& c : cases) EXPECT_EQ(c.args, TvrSplitCommandLine(c.line)) << c.line;
}

class Process : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_ = std::getenv("TEMP") ? std::getenv("TEMP") : "/tmp";
    echoFile_ = temp_ + "/echo.txt";
    ::unlink(echoFile_.c_str());
    ::setenv("TVR_ECHO_FILE", echoFile_.c_str(), 1);
    echo_ = TvrSearchFile("tvr_echo_args");
    if (echo_.empty()) GTEST_SKIP() << "tvr_echo_args is not beside the test program";
  }

  // Runs the command line; returns the exit code, or -1 when it did not start.
  int Run(const std::string& commandLine, DWORD* error = nullptr) {
    STARTUPINFOA si;
    std::memset(&si, 0, sizeof si);
    si.cb = sizeof si;
    PROCESS_INFORMATION pi;
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    if (!CreateProcessA(NULL, line.data(), NULL, NULL, FALSE, CREATE_NO_WINDOW, NULL, NULL, &si, &pi)) {
      if (error) *error = GetLastError();
      return -1;
    }
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(pi.hProcess, INFINITE));
    DWORD code = 12345;
    EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    EXPECT_TRUE(CloseHandle(pi.hThread));
    EXPECT_TRUE(CloseHandle(pi.hProcess));
    return static_cast<int>(code);
  }

  std::vector<std::string> Echoed() {
    std::ifstream in(echoFile_);
    std::vector<std::string> lines;
    std::string l;
    while (std::getline(in, l)) lines.push_back(l);
    return lines;
  }

  void CopyEcho(const std::string& to) {
    std::ifstream in(echo_, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    out.close();
    ::chmod(to.c_str(), 0755);
  }

  std::string temp_, echoFile_, echo_;
};

TEST_F(Process, ChildReceivesArgumentsSplitByWindowsRules) {
  EXPECT_EQ(2, Run("tvr_echo_args \"C:\\My Files\\in.3dm\" out\\\\\" -v\\\"x\""));
  std::vector<std::string> want{"tvr_echo_args", "C:\\My Files\\in.3dm", "out\\ -v\"x"};
  EXPECT_EQ(want, Echoed());
}

TEST_F(Process, BareNameIsFoundBesideTheRunningProgramThenOnPath) {
  // Beside the running program, with or without ".exe".
  EXPECT_EQ(0, Run("tvr_echo_args"));
  ASSERT_EQ(1u, Echoed().size());

  std::string dir = temp_ + "/onpath";
  ::mkdir(dir.c_str(), 0777);
  CopyEcho(dir + "/tvr_echo_onpath.exe");
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (dir + ":" + oldPath).c_str(), 1);
  EXPECT_EQ(1, Run("tvr_echo_onpath x"));     // ".exe" appended to a name without one
  EXPECT_EQ(2, Run("tvr_echo_onpath.exe x y"));
  ::setenv("PATH", oldPath.c_str(), 1);
}

TEST_F(Process, CurrentFolderIsNeverSearched) {
  std::string dir = temp_ + "/cwd";
  ::mkdir(dir.c_str(), 0777);
  CopyEcho(dir + "/tvr_echo_incwd");
  char saved[4096];
  ASSERT_NE(nullptr, ::getcwd(saved, sizeof saved));
  ASSERT_EQ(0, ::chdir(dir.c_str()));
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (std::string(".:") + oldPath).c_str(), 1);  // not even through "."
  DWORD error = 0;
  EXPECT_EQ(-1, Run("tvr_echo_incwd", &error));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), error);
  // A relative path with a separator is taken as given.
  EXPECT_EQ(1, Run(".\\tvr_echo_incwd arg"));
  ::setenv("PATH", oldPath.c_str(), 1);
  ASSERT_EQ(0, ::chdir(saved));
}

TEST_F(Process, MissingProgramAndBadArgumentsFail) {
  DWORD error = 0;
  EXPECT_EQ(-1, Run("tvr_no_such_program_anywhere arg", &error));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), error);
  EXPECT_EQ(-1, Run("\"" + temp_ + "\\no_such_dir\\prog.exe\"", &error));
  EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), error);

  // The record has Windows' size (68 bytes in a 32-bit program), and its
  // size field is checked.
  EXPECT_EQ(sizeof(void*) == 4 ? 68u : 104u, sizeof(STARTUPINFOA));
  STARTUPINFOA si;
  std::memset(&si, 0, sizeof si);
  si.cb = sizeof si - 4;
  PROCESS_INFORMATION pi;
  char line[] = "tvr_echo_args";
  EXPECT_FALSE(CreateProcessA(NULL, line, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  EXPECT_EQ(static_cast<DWORD>(WAIT_FAILED), WaitForSingleObject(reinterpret_cast<HANDLE>(&si), INFINITE));
  EXPECT_FALSE(CloseHandle(reinterpret_cast<HANDLE>(&si)));
}

TEST_F(Process, ApplicationNameAndCurrentDirectoryAreHonoured) {
  std::string dir = temp_ + "/childdir";
  ::mkdir(dir.c_str(), 0777);
  STARTUPINFOA si;
  std::memset(&si, 0, sizeof si);
  si.cb = sizeof si;
  PROCESS_INFORMATION pi;
  char line[] = "shown-name a";
  ASSERT_TRUE(CreateProcessA(echo_.c_str(), line, NULL, NULL, FALSE, 0, NULL, dir.c_str(), &si, &pi));
  EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(pi.hProcess, 10000));
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(1u, code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  std::vector<std::string> want{"shown-name", "a"};
  EXPECT_EQ(want, Echoed());
}

}  // namespace
