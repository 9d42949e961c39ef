// The registry: values in HKEY_CURRENT_USER survive the process (a second
// process reads what the first wrote, and the other way round); names ignore
// case; access rights and sizes follow Windows.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const wchar_t* kKey = L"Software\\Tessary\\Options";

DWORD ReadDword(const wchar_t* key, const wchar_t* name, LONG* rc) {
  HKEY h = NULL;
  *rc = RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &h);
  if (*rc != ERROR_SUCCESS) return 0;
  DWORD v = 0, type = 0, cb = sizeof v;
  *rc = RegQueryValueExW(h, name, NULL, &type, reinterpret_cast<BYTE*>(&v), &cb);
  EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(h));
  if (*rc == ERROR_SUCCESS) {
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
  }
  return v;
}

// Runs tvr_reg_tool; its exit code, or -1 when it cannot run.
int Tool(const std::string& args) {
  if (TvrSearchFile("tvr_reg_tool").empty()) return -1;
  STARTUPINFOA si;
  std::memset(&si, 0, sizeof si);
  si.cb = sizeof si;
  PROCESS_INFORMATION pi;
  std::string line = "tvr_reg_tool " + args;
  std::vector<char> buf(line.begin(), line.end());
  buf.push_back('\0');
  if (!CreateProcessA(NULL, buf.data(), NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) return -1;
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return static_cast<int>(code);
}

TEST(Registry, DwordValuesPersistAcrossProcesses) {
  HKEY h = NULL;
  DWORD disposition = 0;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, NULL, REG_OPTION_NON_VOLATILE,
                                           KEY_ALL_ACCESS, NULL, &h, &disposition));
  DWORD version = 3;
  ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(h, L"Version", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&version),
                                          sizeof version));
  RegCloseKey(h);

  // Names ignore case, in this process...
  LONG rc;
  EXPECT_EQ(3u, ReadDword(L"SOFTWARE\\tessary\\OPTIONS", L"version", &rc));
  EXPECT_EQ(ERROR_SUCCESS, rc);
  // ...and another process reads it from the file, and writes one back.
  int got = Tool("get software\\TESSARY\\options VERSION");
  if (got == -1) GTEST_SKIP() << "tvr_reg_tool is not beside the test program";
  EXPECT_EQ(3, got);
  EXPECT_EQ(0, Tool("set Software\\Tessary\\Options Resolution 75"));
  EXPECT_EQ(75u, ReadDword(kKey, L"Resolution", &rc));
  EXPECT_EQ(ERROR_SUCCESS, rc);
  // Reopening an existing key says so.
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, L"software\\tessary\\options", 0, NULL, 0, KEY_READ,
                                           NULL, &h, &disposition));
  EXPECT_EQ(static_cast<DWORD>(REG_OPENED_EXISTING_KEY), disposition);
  RegCloseKey(h);
}

TEST(Registry, MissingKeysValuesRightsAndSizes) {
  LONG rc;
  ReadDword(L"Software\\NoSuchMaker", L"Version", &rc);
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, rc);
  HKEY h = NULL;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Sizes", 0, NULL, 0, KEY_ALL_ACCESS, NULL,
                                           &h, NULL));
  ReadDword(L"Software\\Sizes", L"Absent", &rc);
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, rc);

  const wchar_t text[] = L"r\u00e9solution";
  ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(h, L"Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text));
  DWORD cb = 0, type = 0;
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(h, L"Name", NULL, &type, NULL, &cb));
  EXPECT_EQ(sizeof text, cb);
  wchar_t small[4];
  cb = sizeof small;
  EXPECT_EQ(ERROR_MORE_DATA, RegQueryValueExW(h, L"Name", NULL, NULL, reinterpret_cast<BYTE*>(small), &cb));
  EXPECT_EQ(sizeof text, cb);
  wchar_t back[32];
  cb = sizeof back;
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(h, L"NAME", NULL, &type, reinterpret_cast<BYTE*>(back), &cb));
  EXPECT_STREQ(text, back);
  EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
  RegCloseKey(h);

  // A key opened for reading refuses writes.
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Sizes", 0, KEY_READ, &h));
  DWORD v = 1;
  EXPECT_EQ(ERROR_ACCESS_DENIED, RegSetValueExW(h, L"X", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v));
  RegCloseKey(h);
  EXPECT_EQ(ERROR_INVALID_HANDLE, RegCloseKey(h));
}

}  // namespace
