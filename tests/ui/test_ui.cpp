#include "tvr_ui.h"

#include <gtest/gtest.h>

TEST(Ui, AnswersComeInOrderThenRunOut) {
  tvrui::ClearAnswers();
  tvrui::PushAnswers({"OK", "Cancel"});
  std::string a;
  ASSERT_TRUE(tvrui::NextAnswer(a));
  EXPECT_EQ("OK", a);
  ASSERT_TRUE(tvrui::NextAnswer(a));
  EXPECT_EQ("Cancel", a);
  EXPECT_FALSE(tvrui::NextAnswer(a));  // no terminal: the script ran out
}

TEST(Ui, TranscriptKeepsWhatWasShown) {
  tvrui::ClearTranscript();
  tvrui::Event e;
  e.kind = "MessageBox";
  e.fields["caption"] = "Title";
  tvrui::Record(e);
  tvrui::Print("one ");
  tvrui::Print("two\n");
  ASSERT_EQ(1u, tvrui::EventsOf("MessageBox").size());
  EXPECT_EQ("Title", tvrui::EventsOf("MessageBox")[0].Get("caption"));
  EXPECT_EQ("", tvrui::EventsOf("MessageBox")[0].Get("missing"));
  EXPECT_EQ("one two\n", tvrui::Printed());
}

TEST(Ui, Utf8RoundTrip) {
  const std::wstring text = L"Caf\u00e9 \u20ac \U0001F600";
  EXPECT_EQ(text, tvrui::FromUtf8(tvrui::ToUtf8(text)));
  EXPECT_EQ("Caf\xc3\xa9", tvrui::ToUtf8(L"Caf\u00e9"));
}
