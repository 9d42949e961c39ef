// The module loader: search order, static constructors before DllMain's
// attach, detach before unloading, reference counts, module paths.
#include <windows.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

int LocalFunction() { return 1; }

class Module : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string temp = std::getenv("TEMP") ? std::getenv("TEMP") : "/tmp";
    log_ = temp + "/module.log";
    ::unlink(log_.c_str());
    ::setenv("TVR_MODULE_LOG", log_.c_str(), 1);
    ::unsetenv("TVR_MODULE_REFUSE");
  }
  void TearDown() override { ::unsetenv("TVR_MODULE_REFUSE"); }

  // The log with handles replaced by "H" when they equal `h`.
  std::vector<std::string> Log(HMODULE h) {
    char hs[32];
    std::snprintf(hs, sizeof hs, "%p", static_cast<void*>(h));
    std::ifstream in(log_);
    std::vector<std::string> lines;
    std::string l;
    while (std::getline(in, l)) {
      size_t sp = l.find(' ');
      if (sp != std::string::npos && l.substr(sp + 1) == hs) l = l.substr(0, sp) + " H";
      lines.push_back(l);
    }
    return lines;
  }

  template <typename F>
  F Proc(HMODULE h, const char* name) {
    FARPROC p = GetProcAddress(h, name);
    F f = nullptr;
    if (p) std::memcpy(&f, &p, sizeof f);
    return f;
  }

  std::string log_;
};

TEST_F(Module, AttachAfterConstructorsDetachBeforeUnload) {
  HMODULE h = LoadLibraryExA("tvr_test_module.dll", NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
  ASSERT_NE(nullptr, h) << TvrLastLoaderError();
  EXPECT_GT(reinterpret_cast<UINT_PTR>(h), 32u);

  auto add = Proc<int (*)(int, int)>(h, "TvrTestAdd");
  ASSERT_NE(nullptr, add);
  EXPECT_EQ(5, add(2, 3));
  // DllMain got the same handle, and the module finds itself by address.
  EXPECT_EQ(h, Proc<HINSTANCE (*)()>(h, "TvrTestInstance")());
  EXPECT_EQ(h, Proc<HMODULE (*)()>(h, "TvrTestOwnModule")());
  EXPECT_EQ(h, Proc<HMODULE (*)()>(h, "TvrTestEarlyModule")());  // asked for by a static constructor
  EXPECT_EQ(nullptr, GetProcAddress(h, "NoSuchExport"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_PROC_NOT_FOUND), GetLastError());

  // A second load shares the module: no second attach, and the first
  // FreeLibrary keeps it loaded.
  HMODULE again = LoadLibraryA("tvr_test_module");  // ".dll" is the default extension
  EXPECT_EQ(h, again);
  EXPECT_TRUE(FreeLibrary(again));
  std::vector<std::string> loaded{"ctor", "attach H"};
  EXPECT_EQ(loaded, Log(h));

  EXPECT_TRUE(FreeLibrary(h));
  std::vector<std::string> all{"ctor", "attach H", "detach H", "dtor"};
  EXPECT_EQ(all, Log(h));
  EXPECT_FALSE(FreeLibrary(h));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
}

TEST_F(Module, RefusedAttachUnloadsAndFails) {
  ::setenv("TVR_MODULE_REFUSE", "1", 1);
  EXPECT_EQ(nullptr, LoadLibraryExA("tvr_test_module.dll", NULL, LOAD_WITH_ALTERED_SEARCH_PATH));
  EXPECT_EQ(static_cast<DWORD>(ERROR_DLL_INIT_FAILED), GetLastError());
  std::vector<std::string> log = Log(nullptr);
  ASSERT_EQ(4u, log.size());
  EXPECT_EQ("ctor", log[0]);
  EXPECT_EQ(0u, log[1].find("attach"));
  EXPECT_EQ(0u, log[2].find("detach"));
  EXPECT_EQ("dtor", log[3]);
}

TEST_F(Module, MissingModuleAndCurrentFolder) {
  EXPECT_EQ(nullptr, LoadLibraryExA("NoSuchReader.dll", NULL, LOAD_WITH_ALTERED_SEARCH_PATH));
  EXPECT_EQ(static_cast<DWORD>(ERROR_MOD_NOT_FOUND), GetLastError());
  // A bare name is not looked for in the current folder.
  char saved[4096];
  ASSERT_NE(nullptr, ::getcwd(saved, sizeof saved));
  std::string temp = std::getenv("TEMP");
  ASSERT_EQ(0, ::chdir(temp.c_str()));
  {
    std::ifstream in(TvrProgramDirectory() + "/tvr_test_module.dll", std::ios::binary);
    std::ofstream out(temp + "/tvr_cwd_module.dll", std::ios::binary);
    out << in.rdbuf();
  }
  EXPECT_EQ(nullptr, LoadLibraryA("tvr_cwd_module.dll"));
  HMODULE viaPath = LoadLibraryA(".\\tvr_cwd_module.dll");
  EXPECT_NE(nullptr, viaPath) << TvrLastLoaderError();
  if (viaPath) FreeLibrary(viaPath);
  ASSERT_EQ(0, ::chdir(saved));
}

TEST_F(Module, OnlyTheModulesOwnDllMainAndExportsCount) {
  HMODULE h = LoadLibraryExA("tvr_test_nomain.dll", NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
  ASSERT_NE(nullptr, h) << TvrLastLoaderError();
  EXPECT_EQ(43, Proc<int (*)()>(h, "TvrNoMainValue")());
  // The library it links holds a DllMain and TvrDepValue: not this module's.
  EXPECT_EQ(nullptr, GetProcAddress(h, "DllMain"));
  EXPECT_EQ(nullptr, GetProcAddress(h, "TvrDepValue"));
  EXPECT_TRUE(Log(h).empty());
  EXPECT_TRUE(FreeLibrary(h));
}

TEST_F(Module, FileNames) {
  wchar_t own[MAX_PATH];
  DWORD n = GetModuleFileNameW(NULL, own, MAX_PATH);
  ASSERT_GT(n, 0u);
  std::string self = TvrWideToUtf8(own);
  EXPECT_EQ(TvrProgramDirectory(), self.substr(0, self.rfind('/')));
  // An address in the program is the program; one in a library linked at
  // load time is that library.
  EXPECT_EQ(GetModuleHandleW(NULL), TvrModuleFromAddress(reinterpret_cast<const void*>(&LocalFunction)));
  HMODULE lib = TvrModuleFromAddress(reinterpret_cast<const void*>(&TvrSplitCommandLine));
  ASSERT_NE(nullptr, lib);
  EXPECT_NE(GetModuleHandleW(NULL), lib);
  char libPath[MAX_PATH];
  ASSERT_GT(GetModuleFileNameA(lib, libPath, MAX_PATH), 0u);
  EXPECT_NE(nullptr, std::strstr(libPath, "libtvr_win32.so"));
  EXPECT_TRUE(FreeLibrary(lib));  // pinned: stays
  EXPECT_EQ(lib, TvrModuleFromAddress(reinterpret_cast<const void*>(&TvrSplitCommandLine)));

  HMODULE h = LoadLibraryA("tvr_test_module.dll");
  ASSERT_NE(nullptr, h);
  wchar_t path[MAX_PATH];
  n = GetModuleFileNameW(h, path, MAX_PATH);
  std::wstring p(path, n);
  EXPECT_EQ(TvrUtf8ToWide(TvrProgramDirectory() + "/tvr_test_module.dll"), p);
  // Too small a buffer: cut, terminated, the size returned.
  wchar_t small[8];
  EXPECT_EQ(8u, GetModuleFileNameW(h, small, 8));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
  EXPECT_EQ(p.substr(0, 7), std::wstring(small));
  FreeLibrary(h);
}

}  // namespace
