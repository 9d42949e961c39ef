// FindFirstFileW / FindNextFileW: Windows wildcards, case, order and errors.
#include <windows.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

class Find : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::string(std::getenv("TEMP")) + "/find";
    ::mkdir(dir_.c_str(), 0777);
    for (const char* n : {"a.dxf", "B.DXF", "c.txt", "noext", "d.dxf.bak", "e.dx", "part2.dxf"})
      std::ofstream(dir_ + "/" + n) << n;
    ::mkdir((dir_ + "/sub.dxf").c_str(), 0777);
  }

  std::vector<std::string> Names(const std::string& pattern) {
    std::wstring p = TvrUtf8ToWide(dir_) + L"\\" + TvrUtf8ToWide(pattern);
    WIN32_FIND_DATAW data;
    std::vector<std::string> names;
    HANDLE h = FindFirstFileW(p.c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) return names;
    do names.push_back(TvrWideToUtf8(data.cFileName));
    while (FindNextFileW(h, &data));
    EXPECT_EQ(static_cast<DWORD>(ERROR_NO_MORE_FILES), GetLastError());
    EXPECT_TRUE(FindClose(h));
    return names;
  }

  std::string dir_;
};

TEST_F(Find, WindowsWildcardRules) {
  typedef std::vector<std::string> V;
  const std::pair<const char*, V> cases[] = {
      {"*.dxf", V{"a.dxf", "B.DXF", "part2.dxf", "sub.dxf"}},
      {"*.DXF", V{"a.dxf", "B.DXF", "part2.dxf", "sub.dxf"}},
      {"?.dxf", V{"a.dxf", "B.DXF"}},
      {"part?.dxf", V{"part2.dxf"}},
      {"no*", V{"noext"}},
      {"*.", V{".", "..", "noext"}},
      {"noext.*", V{"noext"}},
      {"*.dx?", V{"a.dxf", "B.DXF", "e.dx", "part2.dxf", "sub.dxf"}},
      {"c.txt", V{"c.txt"}},
      {"C.TXT", V{"c.txt"}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.second, Names(c.first)) << c.first;
  // "*" and "*.*" list everything, names without a dot and . and .. included.
  EXPECT_EQ(10u, Names("*").size());
  EXPECT_EQ(Names("*"), Names("*.*"));
}

TEST_F(Find, EntryDataAndErrors) {
  WIN32_FIND_DATAW data;
  std::wstring p = TvrUtf8ToWide(dir_) + L"\\sub.*";
  HANDLE h = FindFirstFileW(p.c_str(), &data);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  EXPECT_STREQ(L"sub.dxf", data.cFileName);
  EXPECT_TRUE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  FindClose(h);
  p = TvrUtf8ToWide(dir_) + L"\\c.txt";
  h = FindFirstFileW(p.c_str(), &data);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  EXPECT_EQ(5u, data.nFileSizeLow);
  EXPECT_FALSE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  FindClose(h);

  p = TvrUtf8ToWide(dir_) + L"\\*.none";
  EXPECT_EQ(INVALID_HANDLE_VALUE, FindFirstFileW(p.c_str(), &data));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
  p = TvrUtf8ToWide(dir_) + L"\\missing\\*.dxf";
  EXPECT_EQ(INVALID_HANDLE_VALUE, FindFirstFileW(p.c_str(), &data));
  EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), GetLastError());
  EXPECT_FALSE(FindNextFileW(INVALID_HANDLE_VALUE, &data));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
  EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
}

}  // namespace
