#include "corvash_3dm_reader.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <map>

#include "tvr3dm_typecodes.h"

namespace corvash {

namespace {

using namespace tvr3dm::tc;
constexpr int kObjectTypeMesh = 0x20;

// Class ids as stored on disk.
const uint8_t kMeshClassId[16] = {0xE4, 0xD4, 0xD7, 0x4E, 0x47, 0xE9, 0xD3, 0x11,
                                  0xBF, 0xE5, 0x00, 0x10, 0x83, 0x01, 0x22, 0xF0};
const uint8_t kLayerClassId[16] = {0x13, 0x98, 0x80, 0x95, 0x85, 0xE9, 0xD3, 0x11,
                                   0xBF, 0xE5, 0x00, 0x10, 0x83, 0x01, 0x22, 0xF0};

// zlib cannot inflate to more than about 1032 times its input.
constexpr size_t kMaxInflateRatio = 1032;

std::string Hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%08X", v);
  return b;
}

uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Walks chunks the way openNURBS reads them: every direct byte feeds the CRC
// of the innermost chunk; a chunk read to its end has its CRC checked, a
// chunk left early is skipped (newer minor versions append fields).
class Cursor {
 public:
  Cursor(const uint8_t* data, size_t size) : d_(data), n_(size) {}

  size_t Pos() const { return pos_; }
  size_t Size() const { return n_; }
  size_t Left() const { return Limit() - pos_; }
  bool AtChunkEnd() const { return pos_ >= Limit(); }
  const std::string& Error() const { return error_; }

  bool Fail(const std::string& what) {
    if (error_.empty()) error_ = what + " (at byte " + std::to_string(pos_) + ")";
    return false;
  }

  void Seek(size_t pos) { pos_ = pos; }

  bool Direct(void* out, size_t count) {
    if (count > Left()) return Fail("data runs past the end of its chunk");
    if (out) std::memcpy(out, d_ + pos_, count);
    if (!open_.empty() && open_.back().withCrc) open_.back().crc = crc32(open_.back().crc, d_ + pos_, static_cast<uInt>(count));
    pos_ += count;
    return true;
  }
  const uint8_t* Here() const { return d_ + pos_; }
  bool U8(uint8_t* v) { return Direct(v, 1); }
  bool U32(uint32_t* v) {
    uint8_t b[4] = {0, 0, 0, 0};
    if (!Direct(b, 4)) return false;
    *v = Le32(b);
    return true;
  }
  bool I32(int32_t* v) {
    uint32_t u = 0;
    if (!U32(&u)) return false;
    *v = static_cast<int32_t>(u);
    return true;
  }
  bool Skip(size_t count) { return Direct(nullptr, count); }
  // A wide or narrow string: a count, then count units of unitSize bytes.
  bool SkipString(size_t unitSize) {
    uint32_t count;
    if (!U32(&count)) return false;
    if (count > Left() / unitSize) return Fail("string runs past the end of its chunk");
    return Skip(count * unitSize);
  }

  // Chunk header; a long chunk is entered, a short one only yields its value.
  bool Begin(uint32_t* typecode, uint32_t* value) {
    if (Left() < 8) return Fail("chunk header runs past the end of its parent");
    *typecode = Le32(d_ + pos_);
    *value = Le32(d_ + pos_ + 4);
    pos_ += 8;
    if (*typecode & kShortBit) return true;
    const int32_t length = static_cast<int32_t>(*value);
    const bool withCrc = (*typecode & kCrcBit) != 0;
    if (length >= 0 && static_cast<size_t>(length) > Left() && open_.empty())
      return Fail("chunk " + Hex(*typecode) + " runs past the end of the file: the file is cut short or damaged");
    if (length < 0 || static_cast<size_t>(length) > Left() || (withCrc && length < 4))
      return Fail("chunk " + Hex(*typecode) + " has a bad length " + std::to_string(length));
    const size_t end = pos_ + static_cast<size_t>(length);
    open_.push_back(Open{end, withCrc ? end - 4 : end, 0, withCrc, *typecode});
    return true;
  }

  bool End() {
    Open top = open_.back();
    open_.pop_back();
    if (top.withCrc && pos_ == top.dataEnd && Le32(d_ + top.dataEnd) != top.crc) {
      pos_ = top.dataEnd;
      return Fail("CRC mismatch in chunk " + Hex(top.typecode) + ": the file is damaged");
    }
    pos_ = top.end;
    return true;
  }

  // Enters a long chunk that must have the given typecode.
  bool Expect(uint32_t typecode) {
    uint32_t tc, value;
    if (!Begin(&tc, &value)) return false;
    if (tc != typecode) return Fail("chunk " + Hex(typecode) + " expected, found " + Hex(tc));
    if (tc & kShortBit) return Fail("chunk " + Hex(tc) + " is short");
    return true;
  }

  // Skips a chunk just begun (nothing to do for a short one).
  bool SkipChunk(uint32_t typecode) { return (typecode & kShortBit) ? true : End(); }

  // A chunk of plain fields with no chunks inside: read whole, so its CRC is checked.
  bool LeafChunk(uint32_t typecode) { return Expect(typecode) && Direct(nullptr, Left()) && End(); }

 private:
  size_t Limit() const { return open_.empty() ? n_ : open_.back().dataEnd; }

  struct Open {
    size_t end;
    size_t dataEnd;
    uint32_t crc;
    bool withCrc;
    uint32_t typecode;
  };
  const uint8_t* d_;
  size_t n_;
  size_t pos_ = 0;
  std::vector<Open> open_;
  std::string error_;
};

class Reader {
 public:
  Reader(const std::vector<uint8_t>& bytes, Model3dm* model) : c_(bytes.data(), bytes.size()), model_(model) {}

  bool Read();
  const std::string& Error() const { return c_.Error(); }

 private:
  bool ReadProperties();
  bool ReadLayerTable();
  bool ReadLayer();
  bool ReadObjectTable();
  bool ReadObject();
  bool ReadClassId(uint8_t id[16]);
  bool SkipClassUserData();
  bool ReadMesh(Mesh3dm* mesh);
  bool ReadAttributes(Mesh3dm* mesh);
  bool ReadBuffer(size_t vertexCount, size_t elementSize, std::vector<uint8_t>* out);

  Cursor c_;
  Model3dm* model_;
  std::map<int, std::vector<uint8_t>> layerColours_;
};

bool Reader::Read() {
  static const char kHeader[] = "3D Geometry File Format ";
  if (c_.Size() < 32 || std::memcmp(c_.Here(), kHeader, 24) != 0) return c_.Fail("not a 3DM file");
  int version = 0;
  bool digits = false;
  for (size_t i = 24; i < 32; ++i) {
    char ch = static_cast<char>(c_.Here()[i]);
    if (ch == ' ' && !digits) continue;
    if (ch < '0' || ch > '9') return c_.Fail("not a 3DM file (bad version in the header)");
    digits = true;
    version = version * 10 + (ch - '0');
  }
  if (!digits) return c_.Fail("not a 3DM file (no version in the header)");
  model_->archiveVersion = version;
  if (version != 4) return c_.Fail("3DM archive version " + std::to_string(version) + " is not supported (only 4)");
  c_.Seek(32);

  if (!c_.Expect(kCommentBlock) || !c_.End()) return false;
  // The tables of a version 4 archive, each at most once (user tables may repeat).
  std::map<uint32_t, int> seen;
  for (uint32_t t : {0x10000010u, 0x10000011u, 0x10000012u, 0x10000013u, 0x10000014u, 0x10000015u, 0x10000016u,
                     0x10000018u, 0x10000019u, 0x10000020u, 0x10000021u, 0x10000022u, 0x10000023u, 0x10000025u,
                     0x10000026u})
    seen[t] = 0;
  for (;;) {
    if (c_.Pos() >= c_.Size()) return c_.Fail("no end-of-file mark: the file is cut short");
    uint32_t tc, value;
    if (!c_.Begin(&tc, &value)) return false;
    if (tc == kEndOfFile) {
      uint32_t length = 0;
      if (!c_.U32(&length) || !c_.End()) return false;
      if (length != c_.Size() || c_.Pos() != c_.Size())
        return c_.Fail("the end-of-file mark does not match the file's length");
      break;
    }
    if (tc != kUserTable) {
      auto known = seen.find(tc);
      if (known == seen.end()) return c_.Fail("unexpected chunk " + Hex(tc) + " between the tables");
      if (known->second++ > 0) return c_.Fail("table " + Hex(tc) + " appears twice");
    }
    bool ok = true;
    if (tc == kPropertiesTable) {
      ok = ReadProperties();
    } else if (tc == kLayerTable) {
      ok = ReadLayerTable();
    } else if (tc == kObjectTable) {
      if (model_->openNurbsVersion == 0) return c_.Fail("no openNURBS version before the object table");
      ok = ReadObjectTable();
    } else {
      ok = c_.SkipChunk(tc);
    }
    if (!ok) return false;
  }
  for (uint32_t required : {kPropertiesTable, kLayerTable, kObjectTable})
    if (seen[required] == 0) return c_.Fail("no table " + Hex(required));

  for (Mesh3dm& m : model_->meshes) {
    const uint8_t black[4] = {0, 0, 0, 0};
    const uint8_t* colour = black;
    auto layer = layerColours_.find(m.layerIndex);
    if (m.colourSource == 1)
      colour = m.objectColour;
    else if (layer != layerColours_.end())
      colour = layer->second.data();
    std::memcpy(m.displayColour, colour, 4);
  }
  return true;
}

bool Reader::ReadProperties() {
  for (;;) {
    uint32_t tc, value;
    if (!c_.Begin(&tc, &value)) return false;
    if (tc == kEndOfTable) return c_.End();
    if (tc == kOpenNurbsVersion) model_->openNurbsVersion = static_cast<int>(value);
    if (!c_.SkipChunk(tc)) return false;
  }
}

bool Reader::ReadLayerTable() {
  for (;;) {
    uint32_t tc, value;
    if (!c_.Begin(&tc, &value)) return false;
    if (tc == kEndOfTable) return c_.End();
    if (tc != kLayerRecord) return c_.Fail("unexpected chunk " + Hex(tc) + " in the layer table");
    if (!ReadLayer() || !c_.End()) return false;
  }
}

bool Reader::ReadClassId(uint8_t id[16]) {
  if (!c_.Expect(kClassUuid)) return false;
  if (c_.Left() != 16) return c_.Fail("class id chunk of the wrong length");
  return c_.Direct(id, 16) && c_.End();
}

// Class user data may sit between the class data and the class end.
bool Reader::SkipClassUserData() {
  for (;;) {
    uint32_t tc, value;
    if (!c_.Begin(&tc, &value)) return false;
    if (tc == kClassEnd) return true;
    if (tc != kClassUserData) return c_.Fail("unexpected chunk " + Hex(tc) + " in a class record");
    if (!c_.SkipChunk(tc)) return false;
  }
}

bool Reader::ReadLayer() {
  if (!c_.Expect(kClass)) return false;
  uint8_t id[16];
  if (!ReadClassId(id)) return false;
  if (std::memcmp(id, kLayerClassId, 16) != 0) return c_.Fail("a layer record holds something else than a layer");
  if (!c_.Expect(kClassData)) return false;
  uint8_t version = 0;
  int32_t mode = 0, index = 0, iges = 0, material = 0, obsolete = 0;
  std::vector<uint8_t> colour(4);
  if (!c_.U8(&version) || !c_.I32(&mode) || !c_.I32(&index) || !c_.I32(&iges) || !c_.I32(&material) ||
      !c_.I32(&obsolete) || !c_.Direct(colour.data(), 4))
    return false;
  if (version >> 4 != 1) return c_.Fail("unknown layer version " + std::to_string(version >> 4));
  const int minor = version & 0x0F;
  bool ok = c_.Skip(20) && c_.SkipString(2);  // obsolete line style, name
  if (ok && minor >= 1) ok = c_.Skip(1);       // visible
  if (ok && minor >= 2) ok = c_.Skip(4);       // linetype index
  if (ok && minor >= 3) ok = c_.Skip(12);      // plot colour and weight
  if (ok && minor >= 4) ok = c_.Skip(1);       // locked
  if (ok && minor >= 5) ok = c_.Skip(16);      // layer id
  if (ok && minor >= 6) ok = c_.Skip(17);      // parent id, expanded
  if (ok && minor >= 7) ok = c_.LeafChunk(kAnonymous);  // rendering attributes
  if (ok && minor >= 8) ok = c_.Skip(16);  // display material id
  if (!ok || !c_.End()) return false;
  layerColours_[index] = colour;
  return SkipClassUserData() && c_.End();
}

bool Reader::ReadObjectTable() {
  for (;;) {
    uint32_t tc, value;
    if (!c_.Begin(&tc, &value)) return false;
    if (tc == kEndOfTable) return c_.End();
    // Anything else here would be an object lost without a word.
    if (tc != kObjectRecord) return c_.Fail("unexpected chunk " + Hex(tc) + " in the object table");
    if (!ReadObject() || !c_.End()) return false;
  }
}

bool Reader::ReadObject() {
  const size_t number = model_->meshes.size();
  Mesh3dm mesh;
  bool haveMesh = false, haveAttributes = false, haveType = false;
  for (;;) {
    uint32_t tc, value;
    if (!c_.Begin(&tc, &value)) return false;
    if (tc == kObjectRecordEnd) break;
    if (tc == kObjectRecordType) {
      if (static_cast<int>(value) != kObjectTypeMesh)
        return c_.Fail("object " + std::to_string(number) + " is not a mesh (type " + Hex(value) + ")");
      haveType = true;
    } else if (tc == kClass) {
      uint8_t id[16];
      if (!ReadClassId(id)) return false;
      if (std::memcmp(id, kMeshClassId, 16) != 0) return c_.Fail("object " + std::to_string(number) + " is not a mesh");
      if (!c_.Expect(kClassData) || !ReadMesh(&mesh) || !c_.End() || !SkipClassUserData() || !c_.End()) return false;
      haveMesh = true;
    } else if (tc == kObjectRecordAttributes) {
      if (!ReadAttributes(&mesh) || !c_.End()) return false;
      haveAttributes = true;
    } else if (tc == kObjectRecordAttributesUserData) {
      if (!c_.SkipChunk(tc)) return false;
    } else {
      return c_.Fail("unexpected chunk " + Hex(tc) + " in object " + std::to_string(number));
    }
  }
  if (!haveMesh || !haveAttributes || !haveType)
    return c_.Fail("object " + std::to_string(number) + " is incomplete");
  model_->meshes.push_back(std::move(mesh));
  return true;
}

bool Reader::ReadBuffer(size_t vertexCount, size_t elementSize, std::vector<uint8_t>* out) {
  out->clear();
  uint32_t size = 0;
  if (!c_.U32(&size)) return false;
  if (size == 0) return true;
  if (size != vertexCount * elementSize)
    return c_.Fail("an array of " + std::to_string(size) + " bytes does not fit " + std::to_string(vertexCount) +
                   " vertices");
  uint32_t crc = 0;
  uint8_t method = 0;
  if (!c_.U32(&crc) || !c_.U8(&method)) return false;
  if (method == 0) {
    if (size > c_.Left()) return c_.Fail("stored array runs past its chunk");
    out->resize(size);
    if (!c_.Direct(out->data(), size)) return false;
  } else if (method == 1) {
    if (!c_.Expect(kAnonymous)) return false;
    const size_t streamLength = c_.Left();
    if (size / kMaxInflateRatio > streamLength) return c_.Fail("compressed array too short for its size");
    out->resize(size);
    uLongf produced = size;
    const uint8_t* stream = c_.Here();
    if (!c_.Direct(nullptr, streamLength) || !c_.End()) return false;
    if (uncompress(out->data(), &produced, stream, static_cast<uLong>(streamLength)) != Z_OK || produced != size)
      return c_.Fail("compressed array cannot be inflated: the file is damaged");
  } else {
    return c_.Fail("unknown compression method " + std::to_string(method));
  }
  if (crc32(0, out->data(), size) != crc) return c_.Fail("array CRC mismatch: the file is damaged");
  return true;
}

bool Reader::ReadMesh(Mesh3dm* mesh) {
  uint8_t version = 0;
  int32_t v = 0, f = 0;
  if (!c_.U8(&version) || !c_.I32(&v) || !c_.I32(&f)) return false;
  if (version >> 4 != 3) return c_.Fail("mesh version " + std::to_string(version >> 4) + " is not supported");
  const int minor = version & 0x0F;
  if (v < 0 || f < 0) return c_.Fail("negative vertex or face count");
  int32_t closed = 0;
  uint8_t flag = 0;
  if (!c_.Skip(80 + 64) || !c_.I32(&closed) || !c_.U8(&flag)) return false;  // domains, scale, boxes
  // Mesh parameters, then four curvature statistics, each a chunk when flagged.
  for (int i = 0; i < 5; ++i) {
    if (i > 0 && !c_.U8(&flag)) return false;
    if (flag && !c_.LeafChunk(kAnonymous)) return false;
  }
  int32_t indexSize = 0;
  if (!c_.I32(&indexSize)) return false;
  if (indexSize != 1 && indexSize != 2 && indexSize != 4)
    return c_.Fail("bad face index size " + std::to_string(indexSize));
  const size_t faceInts = 4 * static_cast<size_t>(f);
  if (faceInts > c_.Left() / static_cast<size_t>(indexSize)) return c_.Fail("faces run past their chunk");
  mesh->faces.resize(faceInts);
  for (size_t i = 0; i < faceInts; ++i) {
    uint8_t b[4] = {0, 0, 0, 0};
    if (!c_.Direct(b, static_cast<size_t>(indexSize))) return false;
    int32_t index = indexSize == 4 ? static_cast<int32_t>(Le32(b)) : static_cast<int32_t>(b[0] | b[1] << 8);
    if (index < 0 || index >= v)
      return c_.Fail("face " + std::to_string(i / 4) + " refers to vertex " + std::to_string(index) + " of " +
                     std::to_string(v));
    mesh->faces[i] = index;
  }
  std::vector<uint8_t> bytes;
  const size_t vc = static_cast<size_t>(v);
  if (vc > 0) {
    if (!ReadBuffer(vc, 12, &bytes)) return false;
    if (bytes.empty()) return c_.Fail("mesh without vertex coordinates");
    mesh->vertices.resize(vc * 3);
    std::memcpy(mesh->vertices.data(), bytes.data(), bytes.size());
    if (!ReadBuffer(vc, 12, &bytes) || !ReadBuffer(vc, 8, &bytes) || !ReadBuffer(vc, 16, &bytes)) return false;
    if (!ReadBuffer(vc, 4, &mesh->vertexColours)) return false;
  }
  if (minor >= 2 && !c_.Skip(4)) return false;  // packed texture rotate
  if (minor >= 3) {
    if (!c_.Skip(16)) return false;  // mapping id
    if (vc > 0 && !ReadBuffer(vc, 16, &bytes)) return false;
  }
  if (minor >= 4 && !c_.LeafChunk(kAnonymous)) return false;  // mapping tag
  if (minor >= 5 && !c_.Skip(3)) return false;  // manifold, oriented, solid
  return true;
}

bool Reader::ReadAttributes(Mesh3dm* mesh) {
  uint8_t version = 0, mode = 0, source = 0;
  int32_t layer = 0, material = 0, density = 0;
  if (!c_.U8(&version)) return false;
  if (version >> 4 != 1) return c_.Fail("object attributes version " + std::to_string(version >> 4) + " not supported");
  const int minor = version & 0x0F;
  if (!c_.Skip(16) || !c_.I32(&layer) || !c_.I32(&material) || !c_.Direct(mesh->objectColour, 4) ||
      !c_.Skip(20) || !c_.I32(&density) || !c_.U8(&mode) || !c_.U8(&source) || !c_.Skip(2) || !c_.SkipString(2) ||
      !c_.SkipString(2))
    return false;
  mesh->layerIndex = layer;
  mesh->colourSource = source <= 3 ? source : 0;
  uint32_t count = 0;
  bool ok = true;
  if (ok && minor >= 1) ok = c_.U32(&count) && (count <= c_.Left() / 4 || c_.Fail("bad group count")) && c_.Skip(count * 4);
  if (ok && minor >= 2) ok = c_.Skip(1);  // visible
  if (ok && minor >= 3)
    ok = c_.U32(&count) && (count <= c_.Left() / 32 || c_.Fail("bad material reference count")) && c_.Skip(count * 32);
  if (ok && minor >= 4) ok = c_.Skip(4 + 1 + 4 + 1 + 8);  // decoration, plot colour and weight
  if (ok && minor >= 5) ok = c_.Skip(4);                  // linetype index
  if (ok && minor >= 6)
    ok = c_.Skip(1) && c_.U32(&count) && (count <= c_.Left() / 32 || c_.Fail("bad material reference count")) &&
         c_.Skip(count * 32);
  if (ok && minor >= 7) ok = c_.LeafChunk(kAnonymous);  // rendering attributes
  return ok;
}

}  // namespace

bool Read3dm(const std::vector<uint8_t>& bytes, Model3dm* model, std::string* error) {
  *model = Model3dm();
  Reader reader(bytes, model);
  if (reader.Read()) return true;
  *error = reader.Error();
  return false;
}

}  // namespace corvash
