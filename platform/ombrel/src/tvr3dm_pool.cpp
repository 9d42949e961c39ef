#include "tvr3dm_pool.h"

#include <exception>

namespace tvr3dm {

namespace {
// More would only take turns on the cores.
constexpr size_t kMostThreads = 16;
}  // namespace

WorkerPool& WorkerPool::Get() {
  static WorkerPool pool;
  return pool;
}

bool WorkerPool::Submit(std::function<void()> task) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Every waiting task wants an idle thread; start one where there is none.
  if (static_cast<size_t>(idle_) <= tasks_.size() && threads_.size() < kMostThreads) {
    try {
      threads_.emplace_back(&WorkerPool::Loop, this);
    } catch (const std::exception&) {
      // The threads there are take the task when they are free.
      if (threads_.empty()) return false;
    }
  }
  tasks_.push_back(std::move(task));
  work_.notify_one();
  return true;
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  work_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void WorkerPool::Loop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    while (!stop_ && tasks_.empty()) {
      ++idle_;
      work_.wait(lock);
      --idle_;
    }
    if (tasks_.empty()) return;
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    lock.unlock();
    task();
    lock.lock();
  }
}

}  // namespace tvr3dm
