// Module state, resources by module handle, a regular DLL's application
// object and an extension DLL's place in the resource chain.
#include <afxwin.h>

#include <gtest/gtest.h>

#include "mfc_test_util.h"
#include "resource.h"
#include "tvr_ui.h"

namespace {

class ModulesTest : public UiTest {};

TEST_F(ModulesTest, TheProgramsResourcesAreFoundByItsHandle) {
  HINSTANCE self = AfxGetResourceHandle();
  ASSERT_NE(nullptr, self);
  EXPECT_EQ(GetModuleHandleW(NULL), self);
  EXPECT_EQ(AfxGetAppModuleState(), AfxGetModuleState());
  EXPECT_EQ(AfxGetAppModuleState(), AfxGetStaticModuleState());

  CString s;
  ASSERT_TRUE(s.LoadString(IDS_GREETING));
  EXPECT_EQ("Hello, \"world\"\n", Utf8(s));
  ASSERT_TRUE(s.LoadString(IDS_LONG));
  EXPECT_EQ("Caf\xc3\xa9", Utf8(s));  // written in code page 1252
  EXPECT_FALSE(s.LoadString(9999));
  CString implicit(MAKEINTRESOURCE(IDS_GREETING));
  EXPECT_EQ("Hello, \"world\"\n", Utf8(implicit));

  TCHAR buf[6];
  EXPECT_EQ(5, LoadString(self, IDS_GREETING, buf, 6));  // cut to fit, terminated
  EXPECT_STREQ(_T("Hello"), buf);
  EXPECT_NE(nullptr, FindResource(self, MAKEINTRESOURCE(IDD_OPTIONS), RT_DIALOG));
  EXPECT_EQ(nullptr, FindResource(self, MAKEINTRESOURCE(IDD_MISSING), RT_DIALOG));

  const tvrres::VersionInfo* v = tvrres::FindVersion(self);
  ASSERT_NE(nullptr, v);
  EXPECT_EQ(1, v->fileVersion[0]);
  EXPECT_EQ(1, v->fileVersion[2]);
  bool product = false;
  for (int i = 0; i < v->valueCount; ++i)
    if (std::string(v->values[i].key) == "ProductName") {
      product = true;
      EXPECT_STREQ("Test Application", v->values[i].text);
      EXPECT_STREQ("StringFileInfo/040904b0", v->values[i].block);
    }
  EXPECT_TRUE(product);
}

TEST_F(ModulesTest, RegularDllRunsInitInstanceAtLoadAndUsesItsOwnState) {
  HMODULE dll = LoadLibraryExA("tvr_mfc_test_regular.dll", NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
  ASSERT_NE(nullptr, dll) << TvrLastLoaderError();
  auto init = tvrui::EventsOf("InitInstance");
  ASSERT_EQ(1u, init.size());
  EXPECT_EQ("tvr_mfc_test_regular", init[0].Get("appName"));
  EXPECT_EQ("1", init[0].Get("isCurrentApp"));

  // The DLL's dialog is not the program's.
  CDialog fromProgram(300);
  EXPECT_EQ(-1, fromProgram.DoModal());
  EXPECT_EQ(nullptr, AfxGetApp());

  auto run = reinterpret_cast<int (*)(int*, int*, int*)>(
      reinterpret_cast<void*>(GetProcAddress(dll, "TvrTestRunDllDialog")));
  ASSERT_NE(nullptr, run);
  int mainWndIsNull = 0, appIsOwn = 0, ownStringFound = 0;
  tvrui::PushAnswer("OK");
  EXPECT_EQ(IDOK, run(&mainWndIsNull, &appIsOwn, &ownStringFound));
  EXPECT_EQ(1, mainWndIsNull);
  EXPECT_EQ(1, appIsOwn);
  EXPECT_EQ(1, ownStringFound);
  CString s;
  EXPECT_FALSE(s.LoadString(600));  // not with the program's state current
  EXPECT_EQ("Regular DLL Dialog", tvrui::EventsOf("Dialog").at(0).Get("caption"));
  EXPECT_EQ(AfxGetAppModuleState(), AfxGetModuleState());  // restored on return

  EXPECT_EQ(0u, tvrui::EventsOf("ExitInstance").size());
  EXPECT_TRUE(FreeLibrary(dll));
  auto exit = tvrui::EventsOf("ExitInstance");
  ASSERT_EQ(1u, exit.size());
  EXPECT_EQ("1", exit[0].Get("isCurrentApp"));
}

TEST_F(ModulesTest, ExtensionDllJoinsTheResourceChainUntilItDetaches) {
  CDialog before(400);
  EXPECT_EQ(-1, before.DoModal());

  HMODULE dll = LoadLibraryExA("tvr_mfc_test_ext.dll", NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
  ASSERT_NE(nullptr, dll) << TvrLastLoaderError();
  ASSERT_NE(nullptr, AfxGetModuleState()->m_pFirstDynLinkLibrary);
  EXPECT_EQ(dll, AfxGetModuleState()->m_pFirstDynLinkLibrary->m_hResource);

  tvrui::PushAnswer("OK");
  CDialog during(400);
  EXPECT_EQ(IDOK, during.DoModal());
  CString s;
  EXPECT_TRUE(s.LoadString(500));
  EXPECT_EQ("String of the extension DLL", Utf8(s));
  EXPECT_TRUE(s.LoadString(IDS_GREETING));  // the program's own still come first

  // Made current, the extension's resources are found first.
  HINSTANCE own = AfxGetResourceHandle();
  AfxSetResourceHandle(dll);
  EXPECT_EQ(dll, AfxFindResourceHandle(MAKEINTRESOURCE(400), RT_DIALOG));
  AfxSetResourceHandle(own);

  EXPECT_TRUE(FreeLibrary(dll));
  EXPECT_EQ(nullptr, AfxGetModuleState()->m_pFirstDynLinkLibrary);
  CDialog after(400);
  EXPECT_EQ(-1, after.DoModal());
  EXPECT_FALSE(s.LoadString(500));
}

TEST_F(ModulesTest, ExtensionModuleIsInitialisedOnce) {
  AFX_EXTENSION_MODULE m = {FALSE, NULL, NULL, NULL, NULL};
  EXPECT_FALSE(AfxInitExtensionModule(m, NULL));
  HMODULE self = GetModuleHandleW(NULL);
  EXPECT_TRUE(AfxInitExtensionModule(m, self));
  EXPECT_TRUE(AfxInitExtensionModule(m, reinterpret_cast<HMODULE>(static_cast<uintptr_t>(8))));
  EXPECT_EQ(self, m.hModule);
  EXPECT_EQ(self, m.hResource);
  new CDynLinkLibrary(m);
  EXPECT_EQ(self, AfxGetModuleState()->m_pFirstDynLinkLibrary->m_hModule);
  AfxTermExtensionModule(m);
  EXPECT_EQ(nullptr, AfxGetModuleState()->m_pFirstDynLinkLibrary);
}

}  // namespace
