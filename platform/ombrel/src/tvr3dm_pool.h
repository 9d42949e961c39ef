// Worker threads kept for the life of the process: starting a handful of
// threads for every archive costs as much as a small archive's whole work.
// Threads are started as tasks need them and are never more than a few.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tvr3dm {

class WorkerPool {
 public:
  static WorkerPool& Get();

  // Runs the task on a pool thread; false when the pool has no thread and
  // none can be started (the task is then dropped).
  bool Submit(std::function<void()> task);

  ~WorkerPool();

 private:
  WorkerPool() = default;
  void Loop();

  std::mutex mutex_;
  std::condition_variable work_;
  std::deque<std::function<void()>> tasks_;
  std::vector<std::thread> threads_;
  int idle_ = 0;
  bool stop_ = false;
};

}  // namespace tvr3dm
