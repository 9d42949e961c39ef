// Chunk typecodes of 3DM archives (version 4), shared by the 3DM writer and
// the converter's reader (see shared/formats/3dm-v4-meshes.md). Stand-in only.
#pragma once

#include <cstdint>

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
constexpr uint32_t kUserTable = 0x10000017;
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
constexpr uint32_t kObjectRecordAttributesUserData = 0x02000073;
constexpr uint32_t kObjectRecordEnd = 0x8200007F;
constexpr uint32_t kClass = 0x00027FFA;
constexpr uint32_t kClassUuid = 0x0002FFFB;
constexpr uint32_t kClassData = 0x0002FFFC;
constexpr uint32_t kClassUserData = 0x00027FFD;
constexpr uint32_t kClassEnd = 0x80027FFF;
constexpr uint32_t kAnonymous = 0x40008000;
// Flag bits: a short chunk holds a value, not a length; a CRC chunk ends with a CRC-32.
constexpr uint32_t kShortBit = 0x80000000;
constexpr uint32_t kCrcBit = 0x00008000;
}  // namespace tc
}  // namespace tvr3dm
