// The parts of an archive that take work, made ahead of the writer on a
// few worker threads: the object record of each mesh, whole (faces checked
// and packed, arrays compressed, chunk lengths and CRCs in place). Records
// do not depend on each other, so the writer only has to put them one
// after the other. The writer takes the parts strictly in order; workers
// run at most a window of parts ahead of it, and the writer releases the
// parts it has written, so memory stays bounded however many meshes there
// are.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "tvr3dm_deflate.h"

namespace tvr3dm {

class MeshParts {
 public:
  struct Part {
    bool ok = false;
    std::string error;            // why not ok
    std::vector<uint8_t> bytes;   // the object record
  };
  // What one thread keeps between parts: its compressor and scratch room.
  struct Tools {
    explicit Tools(int level) : deflater(level) {}
    Deflater deflater;
    std::vector<uint8_t> packed, stream;
  };
  // Makes part i; called from several threads at once, each with its own tools.
  using Maker = std::function<void(size_t i, Tools& tools, Part* part)>;

  // Up to `threads` workers from the pool help; with 0 the writer's own
  // thread does all the work as it goes.
  MeshParts(size_t count, Maker make, int level, int threads);
  ~MeshParts();
  MeshParts(const MeshParts&) = delete;
  MeshParts& operator=(const MeshParts&) = delete;

  // Part i, taken in order 0, 1, 2...; waits for it, doing work of its own
  // meanwhile. Valid until released.
  const Part& Take(size_t i);
  // The parts before `end` are written: their memory goes.
  void Release(size_t end);

  // How many worker threads suit this many parts of this many bytes in all.
  static int ThreadsFor(size_t parts, size_t bytes);

 private:
  void Worker();
  // Worker() as a pool task: says when it has returned.
  void WorkerTask();
  void Run(Tools& tools, size_t k);

  Maker make_;
  std::vector<Part> parts_;
  std::vector<char> done_;
  int level_;
  size_t window_;
  Tools own_;

  std::mutex mutex_;
  std::condition_variable work_, finished_;
  size_t next_ = 0;      // first part no one has claimed
  size_t taken_ = 0;     // the part the writer waits for or writes
  size_t released_ = 0;  // parts before this are freed
  int idle_ = 0;         // workers waiting for room in the window
  bool waiting_ = false;  // the writer waits for part taken_
  bool stop_ = false;
  int running_ = 0;  // workers handed to the pool that have not returned
  std::condition_variable returned_;
};

}  // namespace tvr3dm
