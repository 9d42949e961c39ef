// The library's last-error text.
#include <gtest/gtest.h>

#include <string>

#include "first_error.h"
#include "pelorin_test_support.h"

using pelorintest::Utf8;

namespace {

using FirstError = tvrtest::FirstError<&TVRPelorin::GetError>;
::testing::Environment* const g_firstError = ::testing::AddGlobalTestEnvironment(new FirstError);

}  // namespace

TEST(PelorinErrorTest, EmptyBeforeAnyFailure) {
  ASSERT_TRUE(FirstError::seen);
  EXPECT_EQ("", FirstError::text);
}

TEST(PelorinErrorTest, FormatsLikePrintf) {
  TVRPelorin::SetError(_T("%d|%d"), 8, 0);
  EXPECT_EQ("8|0", Utf8(TVRPelorin::GetError()));
  TVRPelorin::SetError(_T("%d|%d"), -1, 0);
  EXPECT_EQ("-1|0", Utf8(TVRPelorin::GetError()));
  TVRPelorin::SetError(_T("Unable to create file %s"), _T("C:\\out\\100%.skp"));
  EXPECT_EQ("Unable to create file C:\\out\\100%.skp", Utf8(TVRPelorin::GetError()));
}

TEST(PelorinErrorTest, LongTextIsKeptWhole) {
  std::string path = "/tmp/";
  for (int i = 0; path.size() < 6000; ++i) path += "folder" + std::to_string(i) + "/";
  path += "model.skp";
  CString strPath = pelorintest::Text(path);
  TVRPelorin::SetError(_T("Unable to create file %s"), (LPCTSTR)strPath);
  EXPECT_EQ("Unable to create file " + path, Utf8(TVRPelorin::GetError()));
}

TEST(PelorinErrorTest, EachFailureReplacesTheTextWhole) {
  TVRPelorin::SetError(_T("Unable to create file %s"), _T("a rather long first path.skp"));
  TVRPelorin::SetError(_T("Unable to create process"));
  EXPECT_EQ("Unable to create process", Utf8(TVRPelorin::GetError()));
  TVRPelorin::SetError(_T("%s"), _T(""));
  EXPECT_EQ("", Utf8(TVRPelorin::GetError()));
}

TEST(PelorinErrorTest, CopiesAreIndependent) {
  TVRPelorin::SetError(_T("Unable to write SKP file"));
  CString first = TVRPelorin::GetError();
  CString second = TVRPelorin::GetError();
  first += _T(" (changed by the caller)");
  TVRPelorin::SetError(_T("Unable to create process"));
  EXPECT_EQ("Unable to write SKP file (changed by the caller)", Utf8(first));
  EXPECT_EQ("Unable to write SKP file", Utf8(second));
  EXPECT_EQ("Unable to create process", Utf8(TVRPelorin::GetError()));
}
