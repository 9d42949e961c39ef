// The SKP version dialog, answered through the user-interaction script.
#include <gtest/gtest.h>

#include <cstdio>

#include "pelorin_test_support.h"
#include "tvr_ui.h"

using pelorintest::Utf8;

namespace {

struct DialogRun {
  int result;
  int version;
  tvrui::Event shown;
  std::string owner;
};

// Runs the dialog with `version` on entry and `answer` as the user's line
// (none when empty).
DialogRun RunDialog(int version, const std::string& answer, const HWND* phParent = NULL) {
  tvrui::ClearTranscript();
  tvrui::ClearAnswers();
  if (!answer.empty()) tvrui::PushAnswer(answer);
  DialogRun run;
  run.version = version;
  run.result = TVRPelorin::GetTessaryOptions(run.version, phParent);
  std::vector<tvrui::Event> shown = tvrui::EventsOf("Dialog");
  EXPECT_EQ(1u, shown.size());
  if (!shown.empty()) {
    run.shown = shown[0];
    run.owner = shown[0].Get("owner");
  }
  EXPECT_EQ(0u, tvrui::PendingAnswers());
  return run;
}

}  // namespace

TEST(PelorinOptionsTest, VersionShownAndReturned) {
  struct Case {
    int entry;
    const char* answer;
    const char* shown;
    int result;
    int version;
  } cases[] = {
      {3, "OK", "SketchUp 3", 1, 3},
      {8, "OK", "SketchUp 8", 1, 8},
      {2, "OK", "SketchUp 8", 1, 8},
      {9, "Enter", "SketchUp 8", 1, 8},
      {5, "27000=\"SketchUp 6\" OK", "SketchUp 5", 1, 6},
      {4, "27000=0 OK", "SketchUp 4", 1, 3},
      {6, "27000=-1 OK", "SketchUp 6", 1, 8},  // nothing selected
      {4, "27000=\"SketchUp 7\" Cancel", "SketchUp 4", 0, 4},
      {2, "Escape", "SketchUp 8", 0, 2},
      {9, "Close", "SketchUp 8", 0, 9},
      {-1, "", "SketchUp 8", 0, -1},  // nobody answers
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.entry) + " / " + c.answer);
    TVRPelorin::SetError(_T("earlier text"));
    DialogRun run = RunDialog(c.entry, c.answer);
    EXPECT_EQ(c.shown, run.shown.Get("27000.selectedText"));
    EXPECT_EQ(c.result, run.result);
    EXPECT_EQ(c.version, run.version);
    EXPECT_EQ("earlier text", Utf8(TVRPelorin::GetError()));
  }
}

TEST(PelorinOptionsTest, DialogFromTheLibrarysResources) {
  DialogRun run = RunDialog(7, "OK");
  const tvrui::Event& e = run.shown;
  EXPECT_EQ("19002", e.Get("id"));
  EXPECT_EQ("Tessary Options", e.Get("caption"));
  // Popup, caption, system menu, modal frame, font set.
  EXPECT_EQ("0x80C800C0", e.Get("style"));
  // Controls in tab order, the list filled from the dialog's init data.
  EXPECT_EQ("5", e.Get("controls"));
  EXPECT_EQ("[27000] ComboBox items=\"SketchUp 3\",\"SketchUp 4\",\"SketchUp 5\",\"SketchUp 6\","
            "\"SketchUp 7\",\"SketchUp 8\" selection=4 (\"SketchUp 7\")",
            e.Get("control.0"));
  EXPECT_EQ("[1] Button \"&OK\" default", e.Get("control.1"));
  EXPECT_EQ("[2] Button \"&Cancel\"", e.Get("control.2"));
  EXPECT_EQ("[-1] Static \"SKP file version\"", e.Get("control.3"));
  EXPECT_EQ("[-1] Static \"\"", e.Get("control.4"));
  EXPECT_EQ("65,7,86,89", e.Get("27000.rect"));
  EXPECT_EQ("0x50210003", e.Get("27000.style"));  // drop-down list, scroll bar, tab stop
  EXPECT_EQ("24,37,50,14", e.Get("1.rect"));
  EXPECT_EQ("83,37,50,14", e.Get("2.rect"));
  EXPECT_EQ(7, run.version);
}

TEST(PelorinOptionsTest, OwnerIsTheGivenWindowOrNone) {
  // No main window: the dialog runs without an owner.
  DialogRun run = RunDialog(5, "OK", NULL);
  EXPECT_EQ(1, run.result);
  EXPECT_EQ(5, run.version);
  EXPECT_EQ("null", run.owner);

  // The caller's window, known only by its handle.
  const HWND hParent = reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x5150));
  char text[32];
  std::snprintf(text, sizeof(text), "%p", static_cast<void*>(hParent));
  run = RunDialog(5, "27000=\"SketchUp 4\" OK", &hParent);
  EXPECT_EQ(1, run.result);
  EXPECT_EQ(4, run.version);
  EXPECT_EQ(text, run.owner);
}
