#include "tvr3dm_archive.h"

#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <limits>

#include "tvr3dm_deflate.h"

namespace tvr3dm {

namespace {
// Written out to the file in pieces of about this size.
constexpr size_t kFileBuffer = 1 << 18;
// At most this many nested runs from outside are held before a write-out
// (one writev call takes them all, with the buffered bytes between).
constexpr size_t kOutsideRuns = 400;

inline void PutLE32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

// Writes the runs whole, resuming after short writes; false with errno set.
bool WriteAll(int fd, std::vector<iovec>& runs) {
  size_t first = 0;
  while (first < runs.size()) {
    const int n = static_cast<int>(std::min<size_t>(runs.size() - first, IOV_MAX));
    ssize_t written = writev(fd, runs.data() + first, n);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    size_t left = static_cast<size_t>(written);
    while (first < runs.size() && left >= runs[first].iov_len) left -= runs[first++].iov_len;
    if (left > 0) {
      runs[first].iov_base = static_cast<uint8_t*>(runs[first].iov_base) + left;
      runs[first].iov_len -= left;
    }
  }
  return true;
}
}  // namespace

ArchiveWriter::ArchiveWriter(std::vector<uint8_t>* out) : buf_(out) {}

ArchiveWriter::ArchiveWriter(int fd) : buf_(&own_), fd_(fd) { own_.reserve(kFileBuffer + 4096); }

void ArchiveWriter::Fold() {
  const size_t end = buf_->size();
  if (!open_.empty() && open_.back().withCrc && end > foldFrom_)
    open_.back().crc = Crc32(open_.back().crc, buf_->data() + foldFrom_, end - foldFrom_);
  foldFrom_ = end;
}

bool ArchiveWriter::Flush() {
  if (fd_ < 0) return true;
  Fold();
  std::vector<iovec> runs;
  runs.reserve(2 * outside_.size() + 1);
  size_t from = 0;
  for (const Outside& o : outside_) {
    if (o.bufferAt > from) runs.push_back({buf_->data() + from, o.bufferAt - from});
    runs.push_back({const_cast<uint8_t*>(o.data), o.count});
    from = o.bufferAt;
  }
  if (buf_->size() > from) runs.push_back({buf_->data() + from, buf_->size() - from});
  if (!error_ && !WriteAll(fd_, runs)) error_ = errno;
  base_ = Size();
  buf_->clear();
  outside_.clear();
  outsideBytes_ = 0;
  foldFrom_ = 0;
  return error_ == 0;
}

bool ArchiveWriter::WriteOutIfFull() {
  if (fd_ < 0) return true;
  if (buf_->size() + outsideBytes_ >= kFileBuffer || outside_.size() >= kOutsideRuns) Flush();
  return outside_.empty();
}

void ArchiveWriter::Raw(const void* data, size_t count) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  if (fd_ >= 0 && buf_->size() + outsideBytes_ + count > kFileBuffer) {
    Flush();
    if (count > kFileBuffer) {
      // A large run goes to the file as it is; its CRC is taken here
      // (the buffer is empty and folded: the run is all that is pending).
      if (!open_.empty() && open_.back().withCrc) open_.back().crc = Crc32(open_.back().crc, p, count);
      std::vector<iovec> run{{const_cast<uint8_t*>(p), count}};
      if (!error_ && !WriteAll(fd_, run)) error_ = errno;
      base_ += count;
      return;
    }
  }
  buf_->insert(buf_->end(), p, p + count);
}

void ArchiveWriter::Framing(const void* data, size_t count) {
  Fold();
  Raw(data, count);
  foldFrom_ = buf_->size();
}

void ArchiveWriter::Nested(const void* data, size_t count) {
  Fold();
  if (count == 0) return;
  if (fd_ < 0) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    buf_->insert(buf_->end(), p, p + count);
    foldFrom_ = buf_->size();
    return;
  }
  outside_.push_back({buf_->size(), static_cast<const uint8_t*>(data), count});
  outsideBytes_ += count;
}

void ArchiveWriter::PatchLength(const Open& chunk, uint32_t v) {
  uint8_t b[4];
  PutLE32(b, v);
  if (chunk.lengthAt >= base_) {
    std::memcpy(buf_->data() + chunk.bufferAt, b, 4);
    return;
  }
  // Already in the file.
  for (size_t done = 0; done < 4 && !error_;) {
    ssize_t n = pwrite(fd_, b + done, 4 - done, static_cast<off_t>(chunk.lengthAt + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = n == 0 ? EIO : errno;
    } else {
      done += static_cast<size_t>(n);
    }
  }
}

void ArchiveWriter::Bytes(const void* data, size_t count) { Raw(data, count); }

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
  uint8_t header[8];
  PutLE32(header, typecode);
  PutLE32(header + 4, 0);
  Framing(header, 8);
  open_.push_back(Open{Size() - 4, buf_->size() - 4, 0, (typecode & tc::kCrcBit) != 0});
}

void ArchiveWriter::BeginVersionedChunk(int major, int minor) {
  BeginChunk(tc::kAnonymous);
  I32(major);
  I32(minor);
}

bool ArchiveWriter::EndChunk() {
  Fold();
  Open top = open_.back();
  open_.pop_back();
  if (top.withCrc) {
    uint8_t b[4];
    PutLE32(b, top.crc);
    Framing(b, 4);
  }
  const uint64_t length = Size() - (top.lengthAt + 4);
  if (length > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
  PatchLength(top, static_cast<uint32_t>(length));
  return true;
}

void ArchiveWriter::ShortChunk(uint32_t typecode, int32_t value) {
  uint8_t b[8];
  PutLE32(b, typecode);
  PutLE32(b + 4, static_cast<uint32_t>(value));
  Framing(b, 8);
}

void ArchiveWriter::EmptyTable(uint32_t typecode) {
  BeginChunk(typecode);
  ShortChunk(tc::kEndOfTable, 0);
  EndChunk();
}

void ArchiveWriter::StoredBuffer(const void* data, size_t count, uint32_t crc) {
  U32(static_cast<uint32_t>(count));
  if (count == 0) return;
  U32(crc);
  U8(0);
  Bytes(data, count);
}

bool ArchiveWriter::ZlibBuffer(size_t count, uint32_t crc, const std::vector<uint8_t>& stream) {
  U32(static_cast<uint32_t>(count));
  U32(crc);
  U8(1);
  BeginChunk(tc::kAnonymous);
  Bytes(stream.data(), stream.size());
  return EndChunk();
}

}  // namespace tvr3dm
