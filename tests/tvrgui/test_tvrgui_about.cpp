// TVRGUIUtils::About: an OK box with the caption as its text.
#include <gtest/gtest.h>

#include "TVRGUIUtils.h"
#include "tvr_ui.h"

namespace {

TEST(About, RecordsTheCaptionAndEndsOnOk) {
  struct Case {
    std::vector<std::string> answers;
    const char* recorded;
    size_t left;
  } cases[] = {
      {{"OK", "next"}, "OK", 1},           // takes one answer only
      {{"banana", "escape"}, "escape", 0}, // other keys do nothing
      {{}, "(none)", 0},                   // no answer closes it
  };
  for (const Case& c : cases) {
    tvrui::ClearTranscript();
    tvrui::ClearAnswers();
    tvrui::PushAnswers(c.answers);
    HWND owner = reinterpret_cast<HWND>(0x10);
    TVRGUIUtils::About(CString(_T("Tessary for AutoCAD 2010 version 1.0")), c.left ? NULL : &owner);
    auto about = tvrui::EventsOf("About");
    ASSERT_EQ(1u, about.size());
    EXPECT_EQ("Tessary for AutoCAD 2010 version 1.0", about[0].Get("caption"));
    EXPECT_EQ(c.recorded, about[0].Get("answer"));
    EXPECT_EQ(c.left ? "null" : "0x10", about[0].Get("parent"));
    EXPECT_EQ(c.left, tvrui::PendingAnswers());
  }
}

}  // namespace
