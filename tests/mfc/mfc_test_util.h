// Helpers of the MFC stand-in's tests.
#pragma once

#include <afx.h>
#include <gtest/gtest.h>

#include <string>

#include "tvr_format.h"
#include "tvr_ui.h"

// Whether `f` throws an MFC exception of type E (deleting it, as a catcher must).
template <typename E, typename F>
bool ThrowsMfc(F f) {
  try {
    f();
  } catch (E* e) {
    e->Delete();
    return true;
  } catch (CException* e) {
    e->Delete();
  }
  return false;
}

inline std::string Utf8(const CString& s) { return TvrWideToUtf8(CStringW(s).GetString()); }

// Each test starts with an empty transcript and no answers, and leaves no
// answers for the next.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tvrui::ClearTranscript();
    tvrui::ClearAnswers();
  }
  void TearDown() override { tvrui::ClearAnswers(); }
};
