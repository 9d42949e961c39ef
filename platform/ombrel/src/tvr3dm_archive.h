// Chunked little-endian output as 3DM archives (version 4) lay it out:
// long chunks get their length patched in when they end, and a chunk with
// the CRC bit ends with a CRC-32 of the bytes written directly in it
// (nested chunks excluded).
//
// The bytes go into a buffer: either the whole archive stays there (an
// archive built in memory), or the buffer is written out to an open file
// whenever it fills, and lengths of chunks that began in bytes already
// written are patched in the file. Chunks made elsewhere (the object
// records the workers build) are not copied into the file's buffer: they
// are written from where they lie, between the buffered bytes.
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
  // The whole archive into *out.
  explicit ArchiveWriter(std::vector<uint8_t>* out);
  // Straight into the file open as fd (written from its start).
  explicit ArchiveWriter(int fd);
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
  // Size, CRC of the raw bytes, method: stored (0), or zlib (1) followed by
  // an anonymous chunk holding the zlib stream.
  void StoredBuffer(const void* data, size_t count, uint32_t crc);
  bool ZlibBuffer(size_t count, uint32_t crc, const std::vector<uint8_t>& stream);
  // Whole chunks nested in the innermost open chunk, made elsewhere (so no
  // part of its CRC). In memory they are copied; for a file they are
  // written from where they lie, so they must stay as they are until
  // WriteOutIfFull() has returned true or Flush() has returned.
  void Nested(const void* data, size_t count);

  // Bytes written so far.
  uint64_t Size() const { return base_ + buf_->size() + outsideBytes_; }
  // Writes out what is buffered (file only); false once any write to the
  // file has failed, Error() then the errno of the first failure.
  bool Flush();
  // Writes out what is held once it fills the buffer; true when no nested
  // bytes from outside are held any more (always, for an archive in memory).
  bool WriteOutIfFull();
  bool Failed() const { return error_ != 0; }
  int Error() const { return error_; }

 private:
  struct Open {
    uint64_t lengthAt;  // file offset of the length field
    size_t bufferAt;    // its place in the buffer while not written out
    uint32_t crc;
    bool withCrc;
  };
  // Nested bytes from outside, written before (*buf_)[bufferAt].
  struct Outside {
    size_t bufferAt;
    const uint8_t* data;
    size_t count;
  };
  // Takes the direct bytes written since the last call into the CRC of the
  // innermost chunk: they are summed in runs, not a few bytes at a time.
  void Fold();
  // Bytes that are no direct bytes of the innermost chunk (chunk headers, CRCs).
  void Framing(const void* data, size_t count);
  void Raw(const void* data, size_t count);
  void PatchLength(const Open& chunk, uint32_t v);

  std::vector<uint8_t> own_;
  std::vector<uint8_t>* buf_;
  int fd_ = -1;
  uint64_t base_ = 0;     // file offset of the first byte held
  size_t foldFrom_ = 0;   // direct bytes from (*buf_)[foldFrom_] on are not in a CRC yet
  std::vector<Outside> outside_;
  uint64_t outsideBytes_ = 0;
  int error_ = 0;
  std::vector<Open> open_;
};

}  // namespace tvr3dm
