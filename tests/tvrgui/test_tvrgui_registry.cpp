// TVRRegistry: integers under one key of HKEY_CURRENT_USER, kept in the
// registry file of the test ($TVR_REGISTRY_FILE).
#include <gtest/gtest.h>

#include <windows.h>
#include <tvr_win32.h>

#include <cstdio>

#include "TVRRegistry.h"

namespace {

const TCHAR kKey[] = _T("Software\\Tovarel\\Registry Test");

class TVRRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { std::remove(TvrRegistryFile().c_str()); }
};

TEST_F(TVRRegistryTest, MissingKeyGivesDefaultsAndWriteCreatesIt) {
  TVRRegistry reg;
  EXPECT_EQ(1, reg.SetKey(kKey, 1));
  EXPECT_EQ(5, reg.ReadInt(_T("Version"), 5));
  EXPECT_EQ(1, reg.WriteInt(_T("Version"), 2));

  // A fresh object on the same key sees it; names ignore case.
  TVRRegistry again;
  again.SetKey(kKey, 1);
  EXPECT_EQ(2, again.ReadInt(_T("version"), 5));
  EXPECT_EQ(50, again.ReadInt(_T("Resolution"), 50));
}

TEST_F(TVRRegistryTest, RoundTripsEveryInteger) {
  TVRRegistry reg;
  reg.SetKey(kKey, 1);
  for (int v : {0, -1, 100, 250, 2147483647, -2147483647 - 1}) {
    ASSERT_EQ(1, reg.WriteInt(_T("Value"), v));
    EXPECT_EQ(v, reg.ReadInt(_T("Value"), 12345)) << v;
  }
}

TEST_F(TVRRegistryTest, WithoutCreateAMissingKeyIsNotMade) {
  TVRRegistry reg;
  EXPECT_EQ(0, reg.SetKey(kKey, 0));
  EXPECT_EQ(0, reg.WriteInt(_T("Version"), 3));
  reg.SetKey(kKey, 1);
  EXPECT_EQ(7, reg.ReadInt(_T("Version"), 7));

  ASSERT_EQ(1, reg.WriteInt(_T("Version"), 3));
  TVRRegistry existing;
  EXPECT_EQ(1, existing.SetKey(kKey, 0));
  EXPECT_EQ(1, existing.WriteInt(_T("Version"), 4));
  EXPECT_EQ(4, existing.ReadInt(_T("Version"), 7));
}

TEST_F(TVRRegistryTest, ValueThatIsNoIntegerGivesTheDefault) {
  HKEY key = NULL;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyEx(HKEY_CURRENT_USER, kKey, 0, NULL, 0, KEY_WRITE, NULL, &key, NULL));
  const BYTE text[] = "9";
  RegSetValueExA(key, "Text", 0, REG_SZ, text, sizeof text);
  const BYTE shortBinary[2] = {1, 0};
  RegSetValueExA(key, "Short", 0, REG_BINARY, shortBinary, sizeof shortBinary);
  RegCloseKey(key);

  TVRRegistry reg;
  reg.SetKey(kKey, 1);
  EXPECT_EQ(5, reg.ReadInt(_T("Text"), 5));
  EXPECT_EQ(5, reg.ReadInt(_T("Short"), 5));
}

TEST_F(TVRRegistryTest, NoKeySelectedReadsDefaultsAndWritesNothing) {
  TVRRegistry reg;
  EXPECT_EQ(0, reg.SetKey(_T(""), 1));
  EXPECT_EQ(50, reg.ReadInt(_T("Resolution"), 50));
  EXPECT_EQ(0, reg.WriteInt(_T("Resolution"), 1));
}

}  // namespace
