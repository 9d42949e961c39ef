// A unit's last-error text as the program found it before its first test,
// whatever order the tests run in. Include where the MFC stand-in's headers are.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "test_cstring.h"

namespace tvrtest {

// Register once per program:
//   ::testing::AddGlobalTestEnvironment(new tvrtest::FirstError<&Unit::GetError>);
template <CString (*GetError)()>
class FirstError : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!seen) text = Utf8(GetError());
    seen = true;
  }
  static inline bool seen = false;
  static inline std::string text;
};

}  // namespace tvrtest
