// The SKP container that Corvash.exe writes and the SKP reader reads.
// Layout (all integers little-endian, sizes in bytes; see the README):
//
//   header, 32 bytes:
//     0  8  magic "TVRSKP" 0x1A 0x00
//     8  4  u32 layout version (1)
//    12  4  u32 SketchUp version, 3 to 8
//    16  4  i32 second converter parameter (0 when none was given)
//    20  4  u32 object count (meshes of the 3DM file)
//    24  4  u32 face count
//    28  4  u32 reserved, 0
//   then face count face records:
//     0  4  u32 object index, 0 .. object count - 1
//     4  4  colour bytes R, G, B, A (A as openNURBS: 0 opaque, 255 transparent)
//     8  4  u32 point count, 3 or 4
//    12 24n points: x, y, z as IEEE 754 doubles
//   then the trailer: u32 CRC-32 (IEEE 802.3, as zlib's crc32) of every byte before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tvrskp {

constexpr uint8_t kMagic[8] = {'T', 'V', 'R', 'S', 'K', 'P', 0x1A, 0x00};
constexpr uint32_t kLayoutVersion = 1;
constexpr uint32_t kMinSkpVersion = 3;
constexpr uint32_t kMaxSkpVersion = 8;
constexpr size_t kHeaderSize = 32;
constexpr size_t kFaceFixedSize = 12;
constexpr size_t kPointSize = 24;
constexpr size_t kTrailerSize = 4;

struct Face {
  uint32_t object = 0;
  uint8_t rgba[4] = {0, 0, 0, 0};
  uint32_t pointCount = 3;
  double points[4][3] = {};
};

struct Model {
  uint32_t skpVersion = kMaxSkpVersion;
  int32_t parameter = 0;
  uint32_t objectCount = 0;
  std::vector<Face> faces;
};

inline uint32_t Crc32(uint32_t crc, const uint8_t* data, size_t count) {
  static const struct Table {
    uint32_t v[256];
    Table() {
      for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        v[n] = c;
      }
    }
  } table;
  crc = ~crc;
  for (size_t i = 0; i < count; ++i) crc = table.v[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

namespace detail {
inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void PutDouble(std::vector<uint8_t>& out, double d) {
  uint64_t u;
  std::memcpy(&u, &d, 8);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}
inline uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
inline double GetDouble(const uint8_t* p) {
  uint64_t u = 0;
  for (int i = 0; i < 8; ++i) u |= static_cast<uint64_t>(p[i]) << (8 * i);
  double d;
  std::memcpy(&d, &u, 8);
  return d;
}
}  // namespace detail

inline std::vector<uint8_t> Encode(const Model& model) {
  std::vector<uint8_t> out(kMagic, kMagic + 8);
  detail::Put32(out, kLayoutVersion);
  detail::Put32(out, model.skpVersion);
  detail::Put32(out, static_cast<uint32_t>(model.parameter));
  detail::Put32(out, model.objectCount);
  detail::Put32(out, static_cast<uint32_t>(model.faces.size()));
  detail::Put32(out, 0);
  for (const Face& f : model.faces) {
    detail::Put32(out, f.object);
    out.insert(out.end(), f.rgba, f.rgba + 4);
    detail::Put32(out, f.pointCount);
    for (uint32_t i = 0; i < f.pointCount && i < 4; ++i)
      for (int k = 0; k < 3; ++k) detail::PutDouble(out, f.points[i][k]);
  }
  detail::Put32(out, Crc32(0, out.data(), out.size()));
  return out;
}

// False with a reason for anything but a whole, undamaged container.
inline bool Decode(const uint8_t* data, size_t size, Model* model, std::string* error) {
  if (size < kHeaderSize + kTrailerSize || std::memcmp(data, kMagic, 8) != 0) {
    *error = "not an SKP container";
    return false;
  }
  if (Crc32(0, data, size - kTrailerSize) != detail::Get32(data + size - kTrailerSize)) {
    *error = "checksum mismatch: the file is damaged";
    return false;
  }
  if (detail::Get32(data + 8) != kLayoutVersion) {
    *error = "unknown container layout version";
    return false;
  }
  Model m;
  m.skpVersion = detail::Get32(data + 12);
  m.parameter = static_cast<int32_t>(detail::Get32(data + 16));
  m.objectCount = detail::Get32(data + 20);
  const uint32_t faceCount = detail::Get32(data + 24);
  const size_t end = size - kTrailerSize;
  size_t at = kHeaderSize;
  for (uint32_t i = 0; i < faceCount; ++i) {
    Face f;
    if (end - at < kFaceFixedSize) {
      *error = "face records end early";
      return false;
    }
    f.object = detail::Get32(data + at);
    std::memcpy(f.rgba, data + at + 4, 4);
    f.pointCount = detail::Get32(data + at + 8);
    at += kFaceFixedSize;
    if ((f.pointCount != 3 && f.pointCount != 4) || f.object >= m.objectCount ||
        end - at < f.pointCount * kPointSize) {
      *error = "face record " + std::to_string(i) + " is invalid";
      return false;
    }
    for (uint32_t p = 0; p < f.pointCount; ++p)
      for (int k = 0; k < 3; ++k) f.points[p][k] = detail::GetDouble(data + at + (p * 3 + k) * 8);
    at += f.pointCount * kPointSize;
    m.faces.push_back(f);
  }
  if (at != end) {
    *error = "bytes after the last face record";
    return false;
  }
  *model = std::move(m);
  return true;
}

}  // namespace tvrskp
