#include "tvr3dm_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

#include "tvr3dm_archive.h"
#include "tvr3dm_parts.h"
#include "tvr3dm_deflate.h"

// Arrays of floats and bytes are copied to disk as they lie in memory.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the 3DM writer assumes a little-endian machine");

namespace tvr3dm {

namespace {

constexpr int32_t kOpenNurbsToolkit = 200707180;
constexpr int32_t kObjectTypeMesh = 0x20;
constexpr double kUnsetValue = -1.23432101234321e+308;
const char kMeshClassId[] = "4ED7D4E4-E947-11D3-BFE5-0010830122F0";
const char kLayerClassId[] = "95809813-E985-11D3-BFE5-0010830122F0";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void WriteClassId(ArchiveWriter& a, const char* text) {
  Uuid id;
  ParseUuid(text, &id);
  a.BeginChunk(tc::kClassUuid);
  a.WriteUuid(id);
  a.EndChunk();
}

void WriteLayer(ArchiveWriter& a, const Uuid& layerId) {
  a.BeginChunk(tc::kLayerTable);
  a.BeginChunk(tc::kLayerRecord);
  a.BeginChunk(tc::kClass);
  WriteClassId(a, kLayerClassId);
  a.BeginChunk(tc::kClassData);
  a.Version(1, 8);
  a.I32(0);   // obsolete layer mode: normal
  a.I32(0);   // layer index
  a.I32(-1);  // IGES level
  a.I32(-1);  // render material index
  a.I32(0);   // obsolete
  a.U32(0);   // layer colour: black
  a.I16(0);   // obsolete line style slot
  a.I16(0);
  a.F64(0.0);
  a.F64(1.0);
  a.WideString("Default");
  a.U8(1);              // visible
  a.I32(-1);            // linetype index
  a.U32(0xFFFFFFFFu);   // plot colour: unset
  a.F64(0.0);           // plot weight
  a.U8(0);              // locked
  a.WriteUuid(layerId);
  a.WriteUuid(Uuid());  // parent layer: none
  a.U8(1);              // expanded
  a.BeginVersionedChunk(1, 0);  // rendering attributes
  a.I32(0);
  a.EndChunk();
  a.WriteUuid(Uuid());  // display material id
  a.EndChunk();
  a.ShortChunk(tc::kClassEnd, 0);
  a.EndChunk();
  a.EndChunk();
  a.ShortChunk(tc::kEndOfTable, 0);
  a.EndChunk();
}

// The per-vertex arrays of a mesh in the order the file holds them:
// vertices, normals, texture coordinates, curvatures (never), colours.
struct Array {
  const void* data;
  size_t count;
};
const int kArrays = 5;

void MeshArrays(const Mesh& m, Array out[kArrays]) {
  const size_t v = static_cast<size_t>(m.vertexCount);
  out[0] = {m.vertices, v * 12};
  out[1] = {m.normals, m.normals ? v * 12 : 0};
  out[2] = {m.textureCoords, m.textureCoords ? v * 8 : 0};
  out[3] = {nullptr, 0};
  out[4] = {m.vertexColours, m.vertexColours ? v * 4 : 0};
}

// Face index size of a mesh: 1, 2 or 4 bytes by its vertex count.
int IndexSize(const Mesh& m) { return m.vertexCount < 256 ? 1 : m.vertexCount < 65536 ? 2 : 4; }

// Checks the faces of mesh number `index` and packs them to their index
// size (unless it is 4: they are written as they are); false with a reason
// for an index outside the vertices.
bool PackFaces(const Mesh& m, size_t index, std::vector<uint8_t>* packed, std::string* error) {
  const size_t n = 4 * static_cast<size_t>(m.faceCount);
  const uint32_t limit = static_cast<uint32_t>(m.vertexCount);
  const int size = IndexSize(m);
  packed->resize(size == 4 ? 0 : n * static_cast<size_t>(size));
  uint8_t* out = packed->data();
  // The largest index as unsigned (so that a negative one is large too)
  // decides; the indices are little-endian on disk as in memory.
  const uint32_t* in = reinterpret_cast<const uint32_t*>(m.faces);
  uint32_t largest = 0;
  if (size == 1) {
    for (size_t i = 0; i < n; ++i) {
      largest = std::max(largest, in[i]);
      out[i] = static_cast<uint8_t>(in[i]);
    }
  } else if (size == 2) {
    for (size_t i = 0; i < n; ++i) {
      largest = std::max(largest, in[i]);
      const uint16_t u = static_cast<uint16_t>(in[i]);
      std::memcpy(out + 2 * i, &u, 2);
    }
  } else {
    for (size_t i = 0; i < n; ++i) largest = std::max(largest, in[i]);
  }
  if (n == 0 || largest < limit) return true;
  for (size_t i = 0; i < n; ++i)
    if (static_cast<uint32_t>(m.faces[i]) >= limit) {
      char text[160];
      std::snprintf(text, sizeof text, "mesh %zu: face %zu refers to vertex %d of %d", index, i / 4, m.faces[i],
                    m.vertexCount);
      *error = text;
      break;
    }
  return false;
}

// The class data of mesh number `index`; false with a reason.
bool WriteMeshData(ArchiveWriter& a, const Mesh& m, size_t index, const Options& o, MeshParts::Tools& tools,
                   std::string* error) {
  a.Version(3, 4);
  a.I32(m.vertexCount);
  a.I32(m.faceCount);
  for (int i = 0; i < 8; ++i) a.F64(kUnsetValue);  // packed texture and surface domains
  a.F64(0.0);                                      // surface scale
  a.F64(0.0);
  // Bounding boxes: the "not computed" marker, so a reader computes its own.
  for (int box = 0; box < 2; ++box) {
    for (int i = 0; i < 3; ++i) a.F32(1.0f);
    for (int i = 0; i < 3; ++i) a.F32(-1.0f);
  }
  a.F32(1.0f);
  a.F32(1.0f);
  a.F32(-1.0f);
  a.F32(-1.0f);
  a.I32(-1);  // closed: unknown
  a.U8(0);    // no mesh parameters
  for (int i = 0; i < 4; ++i) a.U8(0);  // no curvature statistics

  const int indexSize = IndexSize(m);
  a.I32(indexSize);
  if (!PackFaces(m, index, &tools.packed, error)) return false;
  if (indexSize == 4)
    a.Bytes(m.faces, 16 * static_cast<size_t>(m.faceCount));
  else
    a.Bytes(tools.packed.data(), tools.packed.size());

  if (m.vertexCount > 0) {
    Array arrays[kArrays];
    MeshArrays(m, arrays);
    for (const Array& x : arrays) {
      const uint32_t crc = Crc32(0, x.data, x.count);
      if (x.count <= o.storeLimit) {
        a.StoredBuffer(x.data, x.count, crc);
        continue;
      }
      if (!tools.deflater.Compress(x.data, x.count, &tools.stream)) {
        *error = "an array could not be compressed";
        return false;
      }
      if (!a.ZlibBuffer(x.count, crc, tools.stream)) {
        *error = "the meshes are too large for a version 4 archive";
        return false;
      }
    }
  }
  a.I32(0);             // packed texture rotate
  a.WriteUuid(Uuid());  // texture mapping id
  if (m.vertexCount > 0) a.U32(0);  // surface parameters: none
  // Mapping tag 1.1: nil id, CRC 0, identity transform, type 0.
  a.BeginVersionedChunk(1, 1);
  a.WriteUuid(Uuid());
  a.U32(0);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) a.F64(r == c ? 1.0 : 0.0);
  a.I32(0);
  if (!a.EndChunk()) {
    *error = "the meshes are too large for a version 4 archive";
    return false;
  }
  return true;
}

void WriteAttributes(ArchiveWriter& a, const Mesh& m, const Uuid& objectId) {
  a.BeginChunk(tc::kObjectRecordAttributes);
  a.Version(1, 7);
  a.WriteUuid(objectId);
  a.I32(0);   // layer index
  a.I32(-1);  // material index
  if (m.hasObjectColour)
    a.Bytes(m.objectColour, 4);
  else
    a.U32(0);
  a.I16(0);  // decoration, in the obsolete line style slot
  a.I16(0);
  a.F64(0.0);
  a.F64(1.0);
  a.I32(1);                            // wire density
  a.U8(0);                             // mode: normal
  a.U8(m.hasObjectColour ? 1 : 0);     // colour source: object or layer
  a.U8(0);                             // linetype source: layer
  a.U8(0);                             // material source: layer
  a.WideString("");                    // name
  a.WideString("");                    // URL
  a.I32(0);                            // groups
  a.U8(1);                             // visible
  a.I32(0);                            // display material references
  a.I32(0);                            // object decoration
  a.U8(0);                             // plot colour source: layer
  a.U32(0);                            // plot colour
  a.U8(0);                             // plot weight source: layer
  a.F64(0.0);                          // plot weight
  a.I32(-1);                           // linetype index
  a.U8(0);                             // model space
  a.I32(0);                            // display material references (1.6 form)
  a.BeginVersionedChunk(1, 2);         // object rendering attributes
  a.I32(0);
  a.I32(0);
  a.U8(1);  // casts shadows
  a.U8(1);  // receives shadows
  a.EndChunk();
  a.EndChunk();
}

// The object record of mesh number `index`, whole; false with a reason.
bool WriteObjectRecord(ArchiveWriter& a, const Mesh& m, size_t index, const Uuid& id, const Options& o,
                       MeshParts::Tools& tools, std::string* error) {
  a.BeginChunk(tc::kObjectRecord);
  a.ShortChunk(tc::kObjectRecordType, kObjectTypeMesh);
  a.BeginChunk(tc::kClass);
  WriteClassId(a, kMeshClassId);
  a.BeginChunk(tc::kClassData);
  if (!WriteMeshData(a, m, index, o, tools, error)) return false;
  bool ok = a.EndChunk();
  a.ShortChunk(tc::kClassEnd, 0);
  ok = a.EndChunk() && ok;
  WriteAttributes(a, m, id);
  a.ShortChunk(tc::kObjectRecordEnd, 0);
  if (!a.EndChunk() || !ok) {
    *error = "the meshes are too large for a version 4 archive";
    return false;
  }
  return true;
}

// About the size of a mesh's object record: room reserved for it at once.
size_t RecordEstimate(const Mesh& m) {
  return 1024 + static_cast<size_t>(m.vertexCount) * 40 + static_cast<size_t>(m.faceCount) * 16;
}

bool CheckMesh(const Mesh& m, size_t index, std::string* error) {
  char text[160];
  if (m.vertexCount < 0 || m.faceCount < 0 || (m.vertexCount > 0 && !m.vertices) ||
      (m.faceCount > 0 && !m.faces)) {
    std::snprintf(text, sizeof text, "mesh %zu has no valid vertex or face arrays", index);
    *error = text;
    return false;
  }
  // Too many vertices for the 32-bit buffer sizes of a version 4 archive.
  if (static_cast<uint64_t>(m.vertexCount) * 16 > std::numeric_limits<uint32_t>::max()) {
    std::snprintf(text, sizeof text, "mesh %zu has too many vertices (%d)", index, m.vertexCount);
    *error = text;
    return false;
  }
  // The face indices are checked as they are packed (PackFaces).
  return true;
}

}  // namespace

bool ParseUuid(const std::string& text, Uuid* out) {
  uint8_t b[16];
  size_t k = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '-') continue;
    int hi = HexDigit(text[i]);
    int lo = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
    if (hi < 0 || lo < 0 || k >= 16) return false;
    b[k++] = static_cast<uint8_t>(hi * 16 + lo);
    ++i;
  }
  if (k != 16) return false;
  // Data1, Data2, Data3 are stored little-endian.
  const uint8_t order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
  for (int i = 0; i < 16; ++i) out->bytes[i] = b[order[i]];
  return true;
}

Uuid NewUuid() {
  // One engine per thread: archives written at once from several threads
  // must not share (and race on) one engine's state.
  thread_local std::mt19937_64 engine = [] {
    std::random_device device;
    return std::mt19937_64((static_cast<uint64_t>(device()) << 32) ^ device());
  }();
  Uuid id;
  uint64_t a = engine(), b = engine();
  std::memcpy(id.bytes, &a, 8);
  std::memcpy(id.bytes + 8, &b, 8);
  id.bytes[7] = static_cast<uint8_t>((id.bytes[7] & 0x0F) | 0x40);  // version 4 (high nibble of Data3)
  id.bytes[8] = static_cast<uint8_t>((id.bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return id;
}

namespace {

bool CheckAll(const std::vector<Mesh>& meshes, const Options& options, std::string* error) {
  if (options.useGivenIds && options.objectIds.size() != meshes.size()) {
    *error = "one object id per mesh is needed";
    return false;
  }
  for (size_t i = 0; i < meshes.size(); ++i)
    if (!CheckMesh(meshes[i], i, error)) return false;
  return true;
}

// The archive, start to end, through a; false (with a reason) for meshes
// too large for version 4 or a failed compression.
bool WriteArchive(ArchiveWriter& a, const std::vector<Mesh>& meshes, const Options& options, std::string* error) {
  static const char kHeader[] = "3D Geometry File Format        4";
  a.Bytes(kHeader, 32);

  a.BeginChunk(tc::kCommentBlock);
  a.Bytes(options.comment.data(), options.comment.size());
  a.U8(0x1A);
  a.U8(0);
  a.EndChunk();

  a.BeginChunk(tc::kPropertiesTable);
  a.ShortChunk(tc::kOpenNurbsVersion, kOpenNurbsToolkit);
  a.ShortChunk(tc::kEndOfTable, 0);
  a.EndChunk();

  a.EmptyTable(tc::kSettingsTable);
  a.EmptyTable(tc::kBitmapTable);
  a.EmptyTable(tc::kTextureMappingTable);
  a.EmptyTable(tc::kMaterialTable);
  a.EmptyTable(tc::kLinetypeTable);
  WriteLayer(a, options.useGivenIds ? options.layerId : NewUuid());
  a.EmptyTable(tc::kGroupTable);
  a.EmptyTable(tc::kFontTable);
  a.EmptyTable(tc::kDimstyleTable);
  a.EmptyTable(tc::kLightTable);
  a.EmptyTable(tc::kHatchPatternTable);
  a.EmptyTable(tc::kInstanceDefinitionTable);

  // Fresh ids are made here, in order, not on the workers.
  std::vector<Uuid> ids;
  if (!options.useGivenIds) {
    ids.reserve(meshes.size());
    for (size_t i = 0; i < meshes.size(); ++i) ids.push_back(NewUuid());
  }
  const std::vector<Uuid>& objectIds = options.useGivenIds ? options.objectIds : ids;
  size_t work = 0;
  for (const Mesh& m : meshes) work += RecordEstimate(m);
  MeshParts parts(
      meshes.size(),
      [&](size_t i, MeshParts::Tools& tools, MeshParts::Part* part) {
        part->bytes.reserve(RecordEstimate(meshes[i]));
        ArchiveWriter record(&part->bytes);
        part->ok = WriteObjectRecord(record, meshes[i], i, objectIds[i], options, tools, &part->error);
      },
      options.compressionLevel, MeshParts::ThreadsFor(meshes.size(), work));

  a.BeginChunk(tc::kObjectTable);
  for (size_t i = 0; i < meshes.size() && !a.Failed(); ++i) {
    const MeshParts::Part& part = parts.Take(i);
    if (!part.ok) {
      *error = part.error;
      return false;
    }
    a.Nested(part.bytes.data(), part.bytes.size());
    if (a.WriteOutIfFull()) parts.Release(i + 1);
  }
  // The records still held are written from the parts: out with them
  // before the parts go.
  a.Flush();
  bool ok = true;
  a.ShortChunk(tc::kEndOfTable, 0);
  ok = a.EndChunk();
  a.EmptyTable(tc::kHistoryRecordTable);

  // End mark: its value is the length of the whole file, this chunk included.
  const uint64_t total = a.Size() + 12;
  if (!ok || total > std::numeric_limits<uint32_t>::max()) {
    *error = "the meshes are too large for a version 4 archive";
    return false;
  }
  a.BeginChunk(tc::kEndOfFile);
  a.U32(static_cast<uint32_t>(total));
  a.EndChunk();
  return true;
}

// A new file beside hostPath that a rename puts in its place.
class TempFile {
 public:
  bool Create(const std::string& hostPath, std::string* error) {
    if (hostPath.empty()) {
      *error = "empty file name";
      return false;
    }
    target_ = hostPath;
    std::string pattern = hostPath + ".XXXXXX";
    name_.assign(pattern.begin(), pattern.end());
    name_.push_back('\0');
    fd_ = mkstemp(name_.data());
    if (fd_ < 0) {
      *error = "cannot create a file beside " + hostPath + ": " + std::strerror(errno);
      return false;
    }
    // mkstemp makes the file private; give it the usual permissions.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd_, 0666 & ~mask);
    return true;
  }

  int fd() const { return fd_; }

  // Closes the file and renames it over the target; failure is the errno
  // of an earlier write (0 for none).
  bool Commit(int failure, std::string* error) {
    if (close(fd_) != 0 && failure == 0) failure = errno;
    fd_ = -1;
    if (failure == 0 && rename(name_.data(), target_.c_str()) != 0) failure = errno;
    if (failure != 0) {
      unlink(name_.data());
      *error = "cannot write " + target_ + ": " + std::strerror(failure);
      return false;
    }
    committed_ = true;
    return true;
  }

  ~TempFile() {
    if (fd_ >= 0) close(fd_);
    if (!committed_ && !name_.empty()) unlink(name_.data());
  }

 private:
  std::string target_;
  std::vector<char> name_;
  int fd_ = -1;
  bool committed_ = false;
};

}  // namespace

bool Build(const std::vector<Mesh>& meshes, const Options& options, std::vector<uint8_t>* out,
           std::string* error) {
  if (!CheckAll(meshes, options, error)) return false;
  size_t estimate = 4096;
  for (const Mesh& m : meshes) estimate += RecordEstimate(m);
  out->clear();
  out->reserve(estimate);
  ArchiveWriter a(out);
  return WriteArchive(a, meshes, options, error);
}

bool WriteFile(const std::string& hostPath, const std::vector<Mesh>& meshes, const Options& options,
               std::string* error) {
  if (!CheckAll(meshes, options, error)) return false;
  TempFile file;
  if (!file.Create(hostPath, error)) return false;
  int failure = 0;
  {
    ArchiveWriter a(file.fd());
    if (!WriteArchive(a, meshes, options, error)) return false;
    if (!a.Flush()) failure = a.Error();
  }
  return file.Commit(failure, error);
}

bool WriteFileAtomically(const std::string& hostPath, const std::vector<uint8_t>& bytes, std::string* error) {
  TempFile file;
  if (!file.Create(hostPath, error)) return false;
  const uint8_t* p = bytes.data();
  size_t left = bytes.size();
  int failure = 0;
  while (left > 0) {
    ssize_t n = write(file.fd(), p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failure = n < 0 ? errno : EIO;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return file.Commit(failure, error);
}

}  // namespace tvr3dm
