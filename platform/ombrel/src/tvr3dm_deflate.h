// The zlib-format compression and the CRC-32 the 3DM writer needs, behind
// one small seam: the 64-bit build uses igzip (ISA-L; several times faster
// than zlib), the 32-bit build zlib (the multilib packages have no ISA-L). Both
// write the zlib format (RFC 1950) that 3DM readers inflate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tvr3dm {

// crc32(crc, data) with zlib's definition; chainable, started from 0.
uint32_t Crc32(uint32_t crc, const void* data, size_t count);

// One compressor; not shared between threads.
class Deflater {
 public:
  explicit Deflater(int level);
  ~Deflater();
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  // The zlib stream of the bytes into out (replaced); false on failure.
  bool Compress(const void* data, size_t count, std::vector<uint8_t>* out);

 private:
  void* state_ = nullptr;
  int level_;
};

}  // namespace tvr3dm
