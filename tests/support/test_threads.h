// Work started on several threads at the same moment, to bring out state
// that calls on different threads share.
#pragma once

#include <atomic>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace tvrtest {

// How many distinct values `make` gives when called `each` times on each of
// `threads` threads released together. T is compared byte for byte.
template <class T, class Make>
size_t DistinctWhenMadeAtOnce(int threads, int each, Make make) {
  std::vector<std::vector<T>> made(static_cast<size_t>(threads));
  std::atomic<int> ready{0};
  std::vector<std::thread> makers;
  for (int k = 0; k < threads; ++k)
    makers.emplace_back([&, k] {
      ++ready;
      while (ready < threads) std::this_thread::yield();
      for (int i = 0; i < each; ++i) made[static_cast<size_t>(k)].push_back(make());
    });
  for (std::thread& t : makers) t.join();
  std::set<std::string> distinct;
  for (const std::vector<T>& values : made)
    for (const T& v : values) distinct.insert(std::string(reinterpret_cast<const char*>(&v), sizeof v));
  return distinct.size();
}

}  // namespace tvrtest
