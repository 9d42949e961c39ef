// The command line the size benchmarks share: `[--repeat R] [SIZE...]`.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace bench {

// Rounds (at least 1, `repeat` as given when absent) and sizes (`defaults`
// when none is given). False with the argument in `bad` for one that is
// neither.
inline bool ParseSizes(int argc, char** argv, const std::vector<int>& defaults, int& repeat,
                       std::vector<int>& sizes, std::string& bad) {
  sizes.clear();
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) {
      repeat = std::atoi(argv[++i]);
    } else if (std::atoi(argv[i]) > 0) {
      sizes.push_back(std::atoi(argv[i]));
    } else {
      bad = argv[i];
      return false;
    }
  }
  if (sizes.empty()) sizes = defaults;
  if (repeat < 1) repeat = 1;
  return true;
}

}  // namespace bench
