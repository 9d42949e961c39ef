// The utility frame of TVRAcadUtils: last-error text, message box, system
// variables and release detection, through the host stand-in.
#include <gtest/gtest.h>

#include "TVRAcadUtils.h"
#include "first_error.h"
#include "test_cstring.h"
#include "tvr_arx.h"
#include "tvr_ui.h"
#include "ui_events.h"

namespace {

using tvrtest::Utf8;

std::string MainWindowText() {
  char buf[32];
  std::snprintf(buf, sizeof buf, "0x%llx",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(adsw_acadMainWnd())));
  return buf;
}

using FirstLastError = tvrtest::FirstError<&TVRAcadUtils::GetError>;
::testing::Environment* const g_firstLastError = ::testing::AddGlobalTestEnvironment(new FirstLastError);

class Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    tvrarx::ResetSysVars();
    tvrui::ClearTranscript();
    tvrui::ClearAnswers();
  }
};

TEST_F(Frame, LastErrorStartsEmptyAndSurvivesSuccess) {
  ASSERT_TRUE(FirstLastError::seen);
  EXPECT_EQ("", FirstLastError::text);
  TVRAcadUtils::SetError(_T("Selection failed"));
  double facetres = 0;
  EXPECT_EQ(1, TVRAcadUtils::GetSysVar(_T("FACETRES"), facetres));
  EXPECT_EQ(0, TVRAcadUtils::GetSysVar(_T("NOSUCHVAR"), facetres));  // sets no text either
  EXPECT_EQ("Selection failed", Utf8(TVRAcadUtils::GetError()));
}

TEST_F(Frame, GettersReturnValuesOrLeaveThemAlone) {
  double real = -1;
  EXPECT_EQ(1, TVRAcadUtils::GetSysVar(_T("FACETRES"), real));
  EXPECT_DOUBLE_EQ(0.5, real);

  double realKept = 42.0;
  int intKept = 42;
  CString textKept = _T("kept");
  EXPECT_EQ(0, TVRAcadUtils::GetSysVar(_T("NOSUCHVAR"), realKept));
  EXPECT_EQ(0, TVRAcadUtils::GetSysVar(_T("NOSUCHVAR"), intKept));
  EXPECT_EQ(0, TVRAcadUtils::GetSysVar(_T("NOSUCHVAR"), textKept));
  EXPECT_EQ(0, TVRAcadUtils::GetSysVar(_T("FACETRES"), intKept));  // wrong type
  EXPECT_DOUBLE_EQ(42.0, realKept);
  EXPECT_EQ(42, intKept);
  EXPECT_EQ("kept", Utf8(textKept));
}

TEST_F(Frame, IntegersAreSixteenBitsSignExtended) {
  struct Case {
    int set;
    int read;
  } cases[] = {{-1, -1}, {70000, 4464}, {32767, 32767}, {32768, -32768}, {65535, -1}};
  for (const Case& c : cases) {
    ASSERT_EQ(1, TVRAcadUtils::SetSysVar(_T("USERI1"), c.set)) << c.set;
    int value = 0;
    ASSERT_EQ(1, TVRAcadUtils::GetSysVar(_T("USERI1"), value));
    EXPECT_EQ(c.read, value) << c.set;
  }
}

TEST_F(Frame, SettersReportRefusals) {
  EXPECT_EQ(1, TVRAcadUtils::SetSysVar(_T("FACETRES"), 2.5));
  EXPECT_EQ(0, TVRAcadUtils::SetSysVar(_T("FACETRES"), 20.0));  // out of range
  EXPECT_EQ(0, TVRAcadUtils::SetSysVar(_T("FACETRES"), 3));     // wrong type
  double real = 0;
  TVRAcadUtils::GetSysVar(_T("FACETRES"), real);
  EXPECT_DOUBLE_EQ(2.5, real);

  EXPECT_EQ(0, TVRAcadUtils::SetSysVar(_T("_VERNUM"), CString(_T("F.0"))));  // read-only
  EXPECT_EQ(1, TVRAcadUtils::SetSysVar(_T("USERS1"), CString(_T("Tessary text"))));
  CString text;
  EXPECT_EQ(1, TVRAcadUtils::GetSysVar(_T("USERS1"), text));
  EXPECT_EQ("Tessary text", Utf8(text));
}

TEST_F(Frame, ReleaseIndexFromTheFirstLetterOfVernum) {
  struct Case {
    const wchar_t* vernum;
    int index;
  } cases[] = {{L"T.0", 1},  {L"U.0", 2},  {L"K.0", 3},  {L"V.0", 4},  {L"N.0", 5},
               {L"Z.0", 6},  {L"A.0", 7},  {L"B.0", 8},  {L"C.0", 9},  {L"D.215.0.0 (UNICODE)", 10},
               {L"E.0", 11}, {L"F.0", 12}, {L"d.215", 0}, {L"", 0},     {L"G.0", 0}, {L"1", 0}};
  for (const Case& c : cases) {
    tvrarx::SetVernum(c.vernum);
    EXPECT_EQ(c.index, TVRAcadUtils::GetAcadVersion()) << TvrWideToUtf8(c.vernum);
  }
}

TEST_F(Frame, CheckAcadVersionWarnsOnlyOnAMismatch) {
  TVRAcadUtils::SetError(_T("before"));
  EXPECT_EQ(1, TVRAcadUtils::CheckAcadVersion(10));
  EXPECT_TRUE(tvrui::EventsOf("MessageBox").empty());

  EXPECT_EQ(0, TVRAcadUtils::CheckAcadVersion(12));
  auto boxes = tvrui::EventsOf("MessageBox");
  ASSERT_EQ(1u, boxes.size());
  EXPECT_TRUE(tvrtest::EventHas(boxes[0], {{"caption", "Incompatible AutoCAD Version"},
                                           {"text", "This plug-in is designed to work with AutoCAD 2012 based products only"},
                                           {"icon", "warning"},
                                           {"buttons", "OK"},
                                           {"owner", MainWindowText()}}));
  EXPECT_EQ("before", Utf8(TVRAcadUtils::GetError()));  // sets no text

  // An index outside the table names no release.
  tvrui::ClearTranscript();
  EXPECT_EQ(0, TVRAcadUtils::CheckAcadVersion(13));
  EXPECT_EQ("This plug-in is designed to work with AutoCAD ???? based products only",
            tvrui::EventsOf("MessageBox").at(0).Get("text"));
}

TEST_F(Frame, ShowMessageFormatsIntoABoxOwnedByTheMainWindow) {
  TVRAcadUtils::ShowMessage(_T("Caption"), MB_ICONWARNING, L"%s exported %d meshes", L"Tessary", 3);
  auto boxes = tvrui::EventsOf("MessageBox");
  ASSERT_EQ(1u, boxes.size());
  EXPECT_TRUE(tvrtest::EventHas(boxes[0], {{"caption", "Caption"},
                                           {"text", "Tessary exported 3 meshes"},
                                           {"icon", "warning"},
                                           {"owner", MainWindowText()}}));
}

TEST_F(Frame, EmptySubentPathIsTheWholeEntity) {
  AcDbObjectIdArray ids;
  g_emptySubentPath.objectIds(ids);
  ASSERT_EQ(1, ids.length());
  EXPECT_TRUE(ids[0].isNull());
  EXPECT_EQ(AcDb::kNullSubentType, g_emptySubentPath.subentId().type());
  EXPECT_EQ(0, g_emptySubentPath.subentId().index());
}

}  // namespace
