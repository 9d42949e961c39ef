#include "tvr3dm_archive.h"

#include <zlib.h>

#include <cstring>
#include <limits>

namespace tvr3dm {

namespace {
inline void PutLE32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

// zlib's crc32 takes a uInt count; feed large buffers in pieces.
uint32_t Crc(uint32_t crc, const void* data, size_t count) {
  const Bytef* p = static_cast<const Bytef*>(data);
  while (count > 0) {
    uInt piece = count > 0x40000000u ? 0x40000000u : static_cast<uInt>(count);
    crc = static_cast<uint32_t>(crc32(crc, p, piece));
    p += piece;
    count -= piece;
  }
  return crc;
}
}  // namespace

ArchiveWriter::~ArchiveWriter() {
  if (deflate_) {
    deflateEnd(static_cast<z_stream*>(deflate_));
    delete static_cast<z_stream*>(deflate_);
  }
}

void ArchiveWriter::Raw(const void* data, size_t count) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  out_->insert(out_->end(), p, p + count);
}

void ArchiveWriter::RawU32(uint32_t v) {
  uint8_t b[4];
  PutLE32(b, v);
  Raw(b, 4);
}

void ArchiveWriter::Bytes(const void* data, size_t count) {
  if (!open_.empty() && open_.back().withCrc) open_.back().crc = Crc(open_.back().crc, data, count);
  Raw(data, count);
}

void ArchiveWriter::I16(int16_t v) {
  uint16_t u = static_cast<uint16_t>(v);
  uint8_t b[2] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8)};
  Bytes(b, 2);
}

void ArchiveWriter::I32(int32_t v) { U32(static_cast<uint32_t>(v)); }

void ArchiveWriter::U32(uint32_t v) {
  uint8_t b[4];
  PutLE32(b, v);
  Bytes(b, 4);
}

void ArchiveWriter::F32(float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  U32(u);
}

void ArchiveWriter::F64(double v) {
  uint64_t u;
  std::memcpy(&u, &v, 8);
  uint8_t b[8];
  for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(u >> (8 * i));
  Bytes(b, 8);
}

void ArchiveWriter::WideString(const std::string& ascii) {
  if (ascii.empty()) {
    U32(0);
    return;
  }
  U32(static_cast<uint32_t>(ascii.size() + 1));
  for (char c : ascii) I16(static_cast<int16_t>(static_cast<unsigned char>(c)));
  I16(0);
}

void ArchiveWriter::BeginChunk(uint32_t typecode) {
  // The header belongs to no chunk's CRC.
  RawU32(typecode);
  size_t at = out_->size();
  RawU32(0);
  open_.push_back(Open{at, 0, (typecode & tc::kCrcBit) != 0});
}

void ArchiveWriter::BeginVersionedChunk(int major, int minor) {
  BeginChunk(tc::kAnonymous);
  I32(major);
  I32(minor);
}

bool ArchiveWriter::EndChunk() {
  Open top = open_.back();
  open_.pop_back();
  if (top.withCrc) RawU32(top.crc);
  size_t length = out_->size() - (top.lengthAt + 4);
  if (length > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return false;
  PutLE32(out_->data() + top.lengthAt, static_cast<uint32_t>(length));
  return true;
}

void ArchiveWriter::ShortChunk(uint32_t typecode, int32_t value) {
  RawU32(typecode);
  RawU32(static_cast<uint32_t>(value));
}

void ArchiveWriter::EmptyTable(uint32_t typecode) {
  BeginChunk(typecode);
  ShortChunk(tc::kEndOfTable, 0);
  EndChunk();
}

bool ArchiveWriter::CompressedBuffer(const void* data, size_t count, size_t storeLimit, int level) {
  if (count > std::numeric_limits<uint32_t>::max()) return false;
  U32(static_cast<uint32_t>(count));
  if (count == 0) return true;
  U32(Crc(0, data, count));
  if (count <= storeLimit) {
    U8(0);
    Bytes(data, count);
    return true;
  }
  U8(1);
  if (deflate_ && deflateLevel_ != level) {
    deflateEnd(static_cast<z_stream*>(deflate_));
    delete static_cast<z_stream*>(deflate_);
    deflate_ = nullptr;
  }
  if (!deflate_) {
    z_stream* fresh = new z_stream();
    if (deflateInit(fresh, level) != Z_OK) {
      delete fresh;
      return false;
    }
    deflate_ = fresh;
    deflateLevel_ = level;
  }
  z_stream* z = static_cast<z_stream*>(deflate_);
  uLong bound = deflateBound(z, static_cast<uLong>(count));
  if (scratch_.size() < bound) scratch_.resize(bound);
  deflateReset(z);
  z->next_in = const_cast<Bytef*>(static_cast<const Bytef*>(data));
  z->avail_in = static_cast<uInt>(count);
  z->next_out = scratch_.data();
  z->avail_out = static_cast<uInt>(bound);
  if (deflate(z, Z_FINISH) != Z_STREAM_END) return false;
  const size_t produced = z->total_out;
  BeginChunk(tc::kAnonymous);
  Bytes(scratch_.data(), produced);
  return EndChunk();
}

}  // namespace tvr3dm
