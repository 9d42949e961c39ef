// Message boxes through platform/ui: the transcript, the script's answers,
// the cancelling result when no answer comes; the shell's "open".
#include <windows.h>

#include <tvr_ui.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

struct BoxCase {
  UINT type;
  std::vector<std::string> answers;
  int result;
  const char* buttons;
  size_t answersLeft;
};

TEST(Boxes, ScriptAnswersAndCancellingResults) {
  const BoxCase cases[] = {
      {MB_OK, {"OK"}, IDOK, "OK", 0},
      {MB_OK, {}, IDOK, "OK", 0},
      {MB_OK, {"Escape"}, IDOK, "OK", 0},
      {MB_OKCANCEL, {"Cancel"}, IDCANCEL, "OKCancel", 0},
      {MB_OKCANCEL, {"Close"}, IDCANCEL, "OKCancel", 0},
      {MB_OKCANCEL, {}, IDCANCEL, "OKCancel", 0},
      {MB_YESNO, {"yes"}, IDYES, "YesNo", 0},
      {MB_YESNO, {}, IDNO, "YesNo", 0},
      // Escape does nothing on a Yes/No box: the next answer decides.
      {MB_YESNO, {"Escape", "No"}, IDNO, "YesNo", 0},
      {MB_YESNOCANCEL, {"Escape"}, IDCANCEL, "YesNoCancel", 0},
      // A button the box does not have is ignored; later answers stay queued.
      {MB_OK, {"Yes", "OK", "next"}, IDOK, "OK", 1},
  };
  for (const BoxCase& c : cases) {
    tvrui::ClearTranscript();
    tvrui::ClearAnswers();
    tvrui::PushAnswers(c.answers);
    EXPECT_EQ(c.result, MessageBoxW(NULL, L"text", L"caption", c.type)) << c.buttons;
    std::vector<tvrui::Event> boxes = tvrui::EventsOf("MessageBox");
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(c.buttons, boxes[0].Get("buttons"));
    EXPECT_EQ(c.answersLeft, tvrui::PendingAnswers());
  }
  tvrui::ClearAnswers();
}

TEST(Boxes, TranscriptRecordsWhatWasShown) {
  tvrui::ClearTranscript();
  tvrui::PushAnswer("OK");
  HWND owner = reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x1234));
  EXPECT_EQ(IDOK, MessageBoxW(owner, L"Failure [\u00e9t\u00e9]", L"Tessary for AutoCAD 2010 version 1.0",
                              MB_OK | MB_ICONWARNING));
  EXPECT_EQ(IDNO, MessageBoxA(NULL, "Overwrite?", NULL, MB_YESNO | MB_ICONQUESTION));
  std::vector<tvrui::Event> boxes = tvrui::EventsOf("MessageBox");
  ASSERT_EQ(2u, boxes.size());
  EXPECT_EQ("Tessary for AutoCAD 2010 version 1.0", boxes[0].Get("caption"));
  EXPECT_EQ("Failure [\xc3\xa9t\xc3\xa9]", boxes[0].Get("text"));
  EXPECT_EQ("warning", boxes[0].Get("icon"));
  EXPECT_EQ("0x1234", boxes[0].Get("owner"));
  EXPECT_EQ("Error", boxes[1].Get("caption"));  // Windows' caption when none is given
  EXPECT_EQ("question", boxes[1].Get("icon"));
  EXPECT_EQ("null", boxes[1].Get("owner"));

  const std::pair<UINT, const char*> icons[] = {
      {MB_ICONERROR, "error"}, {MB_ICONINFORMATION, "information"}, {0, "none"}};
  for (const auto& icon : icons) {
    tvrui::ClearTranscript();
    MessageBoxW(NULL, L"t", L"c", icon.first);
    EXPECT_EQ(icon.second, tvrui::EventsOf("MessageBox").at(0).Get("icon"));
  }
}

TEST(Shell, OpenRecordsAndReportsMissingFiles) {
  std::string temp = std::getenv("TEMP");
  std::ofstream(temp + "/help.chm") << "help";
  tvrui::ClearTranscript();
  std::wstring existing = TvrUtf8ToWide(temp) + L"\\help.chm";
  HINSTANCE ok = ShellExecuteW(NULL, L"open", existing.c_str(), NULL, NULL, SW_SHOW);
  EXPECT_GT(reinterpret_cast<INT_PTR>(ok), 32);
  HINSTANCE missing = ShellExecuteW(NULL, L"open", L"C:\\nowhere\\Tessary.chm", L"-x", NULL, SW_SHOW);
  EXPECT_EQ(SE_ERR_FNF, static_cast<int>(reinterpret_cast<INT_PTR>(missing)));
  std::vector<tvrui::Event> shown = tvrui::EventsOf("ShellExecute");
  ASSERT_EQ(2u, shown.size());
  EXPECT_EQ("open", shown[0].Get("verb"));
  EXPECT_EQ(TvrWideToUtf8(existing), shown[0].Get("file"));
  EXPECT_EQ("-x", shown[1].Get("parameters"));
}

}  // namespace
