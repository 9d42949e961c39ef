#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include <limits>
#include <memory>

#include "tvr3dm_deflate.h"

namespace tvr3dm {

namespace {

// One igzip stream with the history buffer its level needs.
struct Stream {
  isal_zstream z;
  std::unique_ptr<uint8_t[]> levelBuffer;
  uint32_t levelBufferSize = 0;
  uint32_t level = 0;
};

// The zlib levels on igzip's four: 1 and below (the writer's default) take
// igzip's fastest, which still codes every block with Huffman codes.
uint32_t IgzipLevel(int level) { return level <= 1 ? 0 : level <= 3 ? 1 : level <= 6 ? 2 : 3; }

uint32_t LevelBufferSize(uint32_t level) {
  switch (level) {
    case 1: return ISAL_DEF_LVL1_DEFAULT;
    case 2: return ISAL_DEF_LVL2_DEFAULT;
    case 3: return ISAL_DEF_LVL3_DEFAULT;
    default: return ISAL_DEF_LVL0_DEFAULT;
  }
}

}  // namespace

uint32_t Crc32(uint32_t crc, const void* data, size_t count) {
  // igzip takes a 64-bit count; its CRC chains as zlib's crc32 does.
  return count == 0 ? crc : crc32_gzip_refl(crc, static_cast<const unsigned char*>(data), count);
}

Deflater::Deflater(int level) : level_(level) {}

Deflater::~Deflater() { delete static_cast<Stream*>(state_); }

bool Deflater::Compress(const void* data, size_t count, std::vector<uint8_t>* out) {
  if (count > std::numeric_limits<uint32_t>::max()) return false;
  if (!state_) {
    Stream* fresh = new Stream();
    fresh->level = IgzipLevel(level_);
    fresh->levelBufferSize = LevelBufferSize(fresh->level);
    if (fresh->levelBufferSize > 0) fresh->levelBuffer.reset(new uint8_t[fresh->levelBufferSize]);
    state_ = fresh;
  }
  Stream* s = static_cast<Stream*>(state_);
  isal_deflate_stateless_init(&s->z);
  s->z.level = s->level;
  s->z.level_buf = s->levelBuffer.get();
  s->z.level_buf_size = s->levelBufferSize;
  s->z.gzip_flag = IGZIP_ZLIB;
  s->z.end_of_stream = 1;
  s->z.flush = NO_FLUSH;
  // Room for the worst case: the bytes in stored blocks, their headers,
  // and the zlib header and trailer.
  const size_t bound = count + count / 64 + ISAL_DEF_MAX_HDR_SIZE + 64;
  if (bound > std::numeric_limits<uint32_t>::max()) return false;
  out->resize(bound);
  s->z.next_in = const_cast<uint8_t*>(static_cast<const uint8_t*>(data));
  s->z.avail_in = static_cast<uint32_t>(count);
  s->z.next_out = out->data();
  s->z.avail_out = static_cast<uint32_t>(bound);
  if (isal_deflate_stateless(&s->z) != COMP_OK) return false;
  out->resize(s->z.total_out);
  return true;
}

}  // namespace tvr3dm
