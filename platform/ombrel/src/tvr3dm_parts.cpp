#include "tvr3dm_parts.h"

#include <algorithm>
#include <thread>

#include "tvr3dm_pool.h"

namespace tvr3dm {

MeshParts::MeshParts(size_t count, Maker make, int level, int threads)
    : make_(std::move(make)),
      parts_(count),
      done_(count, 0),
      level_(level),
      window_(std::max<size_t>(64, 16 * static_cast<size_t>(threads > 0 ? threads : 1))),
      own_(level) {
  for (int i = 0; i < threads; ++i) {
    std::lock_guard<std::mutex> lock(mutex_);
    // No thread to be had: the ones there (or the writer alone) do the work.
    if (!WorkerPool::Get().Submit([this] { WorkerTask(); })) break;
    ++running_;
  }
}

MeshParts::~MeshParts() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  work_.notify_all();
  std::unique_lock<std::mutex> lock(mutex_);
  while (running_ > 0) returned_.wait(lock);
}

int MeshParts::ThreadsFor(size_t parts, size_t bytes) {
  // Starting threads costs more than doing a little work.
  if (parts < 2 || bytes < (size_t(1) << 20)) return 0;
  const unsigned cores = std::thread::hardware_concurrency();
  const size_t helpers = cores > 1 ? cores - 1 : 0;
  return static_cast<int>(std::min<size_t>({helpers, 7, parts - 1}));
}

void MeshParts::Run(Tools& tools, size_t k) {
  Part& p = parts_[k];
  try {
    make_(k, tools, &p);
  } catch (...) {  // out of memory
    p.ok = false;
    p.error = "out of memory";
    std::vector<uint8_t>().swap(p.bytes);
  }
}

void MeshParts::WorkerTask() {
  Worker();
  std::lock_guard<std::mutex> lock(mutex_);
  if (--running_ == 0) returned_.notify_all();
}

void MeshParts::Worker() {
  Tools tools(level_);
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    while (!stop_ && next_ < parts_.size() && next_ >= taken_ + window_) {
      ++idle_;
      work_.wait(lock);
      --idle_;
    }
    if (stop_ || next_ >= parts_.size()) return;
    const size_t k = next_++;
    lock.unlock();
    Run(tools, k);
    lock.lock();
    done_[k] = 1;
    if (waiting_ && k == taken_) finished_.notify_one();
  }
}

const MeshParts::Part& MeshParts::Take(size_t i) {
  std::unique_lock<std::mutex> lock(mutex_);
  taken_ = i;
  // Idle workers are woken once half the window is free again, not for
  // every part: waking a thread costs more than making a small part.
  if (idle_ > 0 && next_ + window_ / 2 <= taken_ + window_) work_.notify_all();
  while (!done_[i]) {
    // Rather than wait for a worker that holds part i, make the next part
    // no one has taken: the writer stays busy on a busy machine.
    if (next_ < parts_.size() && next_ < i + window_) {
      const size_t k = next_++;
      lock.unlock();
      Run(own_, k);
      lock.lock();
      done_[k] = 1;
      continue;
    }
    waiting_ = true;
    finished_.wait(lock);
    waiting_ = false;
  }
  return parts_[i];
}

void MeshParts::Release(size_t end) {
  // Only parts already taken are released; the workers never touch them again.
  end = std::min(end, taken_ + 1);
  for (; released_ < end; ++released_) {
    std::vector<uint8_t>().swap(parts_[released_].bytes);
    std::string().swap(parts_[released_].error);
  }
}

}  // namespace tvr3dm
