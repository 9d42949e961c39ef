// Chunked little-endian output as 3DM archives (version 4) lay it out:
// long chunks get their length patched in when they end, and a chunk with
// the CRC bit ends with a CRC-32 of the bytes written directly in it
// (nested chunks excluded).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tvr3dm_writer.h"

namespace tvr3dm {

namespace tc {
constexpr uint32_t kCommentBlock = 0x00000001;
constexpr uint32_t kEndOfFile = 0x00007FFF;
constexpr uint32_t kEndOfTable = 0xFFFFFFFF;
constexpr uint32_t kMaterialTable = 0x10000010;
constexpr uint32_t kLayerTable = 0x10000011;
constexpr uint32_t kLightTable = 0x10000012;
constexpr uint32_t kObjectTable = 0x10000013;
constexpr uint32_t kPropertiesTable = 0x10000014;
constexpr uint32_t kSettingsTable = 0x10000015;
constexpr uint32_t kBitmapTable = 0x10000016;
constexpr uint32_t kGroupTable = 0x10000018;
constexpr uint32_t kFontTable = 0x10000019;
constexpr uint32_t kDimstyleTable = 0x10000020;
constexpr uint32_t kInstanceDefinitionTable = 0x10000021;
constexpr uint32_t kHatchPatternTable = 0x10000022;
constexpr uint32_t kLinetypeTable = 0x10000023;
constexpr uint32_t kTextureMappingTable = 0x10000025;
constexpr uint32_t kHistoryRecordTable = 0x10000026;
constexpr uint32_t kOpenNurbsVersion = 0xA0000026;
constexpr uint32_t kLayerRecord = 0x20008050;
constexpr uint32_t kObjectRecord = 0x20008070;
constexpr uint32_t kObjectRecordType = 0x82000071;
constexpr uint32_t kObjectRecordAttributes = 0x02008072;
constexpr uint32_t kObjectRecordEnd = 0x8200007F;
constexpr uint32_t kClass = 0x00027FFA;
constexpr uint32_t kClassUuid = 0x0002FFFB;
constexpr uint32_t kClassData = 0x0002FFFC;
constexpr uint32_t kClassEnd = 0x80027FFF;
constexpr uint32_t kAnonymous = 0x40008000;
constexpr uint32_t kCrcBit = 0x00008000;
}  // namespace tc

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
