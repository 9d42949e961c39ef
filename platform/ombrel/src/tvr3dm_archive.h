// Chunked little-endian output as 3DM archives (version 4) lay it out:
// long chunks get their length patched in when they end, and a chunk with
// the CRC bit ends with a CRC-32 of the bytes written directly in it
// (nested chunks excluded).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tvr3dm_typecodes.h"
#include "tvr3dm_writer.h"

namespace tvr3dm {

class ArchiveWriter {
 public:
  explicit ArchiveWriter(std::vector<uint8_t>* out) : out_(out) {}
  ~ArchiveWriter();
  ArchiveWriter(const ArchiveWriter&) = delete;
  ArchiveWriter& operator=(const ArchiveWriter&) = delete;

  void BeginChunk(uint32_t typecode);
  // Anonymous chunk opened with a major and a minor version.
  void BeginVersionedChunk(int major, int minor);
  // False when the chunk's length does not fit the signed 32-bit field.
  bool EndChunk();
  void ShortChunk(uint32_t typecode, int32_t value);
  void EmptyTable(uint32_t typecode);

  // Direct bytes of the innermost open chunk.
  void Bytes(const void* data, size_t count);
  void U8(uint8_t v) { Bytes(&v, 1); }
  void I16(int16_t v);
  void I32(int32_t v);
  void U32(uint32_t v);
  void F32(float v);
  void F64(double v);
  void Version(int major, int minor) { U8(static_cast<uint8_t>(major * 16 + minor)); }
  void WriteUuid(const Uuid& id) { Bytes(id.bytes, 16); }
  // ASCII text as a wide string: count of UTF-16 units with the NUL, then the units.
  void WideString(const std::string& ascii);
  // Size, CRC of the raw bytes, method; stored when small, zlib otherwise.
  bool CompressedBuffer(const void* data, size_t count, size_t storeLimit, int level);

  size_t Size() const { return out_->size(); }
  bool Balanced() const { return open_.empty(); }

 private:
  struct Open {
    size_t lengthAt;
    uint32_t crc;
    bool withCrc;
  };
  void Raw(const void* data, size_t count);
  void RawU32(uint32_t v);

  std::vector<uint8_t>* out_;
  std::vector<Open> open_;
  std::vector<uint8_t> scratch_;
  // One deflate state for every array of the file (reset, not rebuilt).
  void* deflate_ = nullptr;
  int deflateLevel_ = 0;
};

}  // namespace tvr3dm
