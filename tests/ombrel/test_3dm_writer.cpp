// The byte-level 3DM writer against the fixtures and the oracle.
// 64-bit inode numbers in the 32-bit tree (readdir would fail otherwise).
#define _FILE_OFFSET_BITS 64

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <thread>

#include "oracle_3dm.h"
#include "test_files.h"
#include "test_threads.h"
#include "tvr3dm_meshes.h"
#include "tvr3dm_writer.h"

namespace {

using tvrtest::OwnedMesh;
using tvrtest::Coloured;
using tvrtest::Views;

std::string Temp() { return tvrtest::TempDir(); }
std::string Fixture(const std::string& name) { return tvrtest::SharedPath("testdata/3dm/" + name); }
std::vector<OwnedMesh> TwoMeshes() { return tvrtest::OwnedQuadAndTriangle(); }

// n x n vertices: x = column, y = row, z = 0.25 * ((column + row) mod 4); quads between.
OwnedMesh Grid(int n) {
  OwnedMesh m;
  for (int row = 0; row < n; ++row)
    for (int col = 0; col < n; ++col) {
      m.v.push_back(static_cast<float>(col));
      m.v.push_back(static_cast<float>(row));
      m.v.push_back(0.25f * static_cast<float>((col + row) % 4));
    }
  for (int row = 0; row + 1 < n; ++row)
    for (int col = 0; col + 1 < n; ++col) {
      int a = row * n + col;
      m.f.insert(m.f.end(), {a, a + 1, a + n + 1, a + n});
    }
  return m;
}

bool WriteFile(const std::vector<OwnedMesh>& meshes, const std::string& path, const tvr3dm::Options& o = {}) {
  std::vector<uint8_t> bytes;
  std::string error;
  return tvr3dm::Build(Views(meshes), o, &bytes, &error) && tvr3dm::WriteFileAtomically(path, bytes, &error);
}

tvr3dm::Options FixtureOptions() {
  tvr3dm::Options o;
  o.comment = "3dm-oracle build-minimal.mjs\n";
  o.useGivenIds = true;
  tvr3dm::ParseUuid("B6A3C7A0-6C3E-4F0D-9E55-2B4F1D7C0001", &o.layerId);
  o.objectIds.resize(2);
  tvr3dm::ParseUuid("B6A3C7A0-6C3E-4F0D-9E55-2B4F1D7C0101", &o.objectIds[0]);
  tvr3dm::ParseUuid("B6A3C7A0-6C3E-4F0D-9E55-2B4F1D7C0102", &o.objectIds[1]);
  return o;
}

}  // namespace

TEST(Tvr3dmWriter, TwoMeshesMatchTheMinimalFixtureByteForByte) {
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(tvr3dm::Build(Views(TwoMeshes()), FixtureOptions(), &bytes, &error)) << error;
  std::vector<uint8_t> expected = tvrtest::ReadBytes(Fixture("minimal-v4-two-meshes.3dm"));
  ASSERT_EQ(expected.size(), 1875u);
  EXPECT_EQ(bytes, expected);
}

TEST(Tvr3dmWriter, UuidTextBecomesDiskOrderAndFreshIdsAreUniqueVersion4) {
  tvr3dm::Uuid id;
  ASSERT_TRUE(tvr3dm::ParseUuid("4ED7D4E4-E947-11D3-BFE5-0010830122F0", &id));
  const uint8_t disk[16] = {0xE4, 0xD4, 0xD7, 0x4E, 0x47, 0xE9, 0xD3, 0x11,
                            0xBF, 0xE5, 0x00, 0x10, 0x83, 0x01, 0x22, 0xF0};
  EXPECT_EQ(0, std::memcmp(id.bytes, disk, 16));
  EXPECT_FALSE(tvr3dm::ParseUuid("4ED7D4E4-E947-11D3-BFE5", &id));
  EXPECT_FALSE(tvr3dm::ParseUuid("XED7D4E4-E947-11D3-BFE5-0010830122F0", &id));

  tvr3dm::Uuid a = tvr3dm::NewUuid(), b = tvr3dm::NewUuid();
  EXPECT_NE(0, std::memcmp(a.bytes, b.bytes, 16));
  EXPECT_EQ(0x40, a.bytes[7] & 0xF0);
  EXPECT_EQ(0x80, a.bytes[8] & 0xC0);
}

TEST(Tvr3dmWriter, FreshIdsMadeOnSeveralThreadsAtOnceAreAllDistinct) {
  // Archives written at once from several threads each make their ids.
  EXPECT_EQ(80000u, tvrtest::DistinctWhenMadeAtOnce<tvr3dm::Uuid>(4, 20000, [] { return tvr3dm::NewUuid(); }));
}

TEST(Tvr3dmWriter, TwoMeshesReadBackByOpenNurbsLikeTheFixture) {
  REQUIRE_ORACLE();
  std::string path = Temp() + "/two.3dm";
  ASSERT_TRUE(WriteFile(TwoMeshes(), path));  // fresh ids, default comment
  oracle::Result walk = oracle::Run("walk3dm.mjs", path, "--quiet");
  EXPECT_EQ(0, walk.status) << walk.output;
  EXPECT_EQ(oracle::Content(Fixture("minimal-v4-two-meshes.3dm")), oracle::Content(path));
}

TEST(Tvr3dmWriter, CompressedGridReadsBackLikeTheFixture) {
  REQUIRE_ORACLE();
  for (int level : {1, 9}) {
    tvr3dm::Options o;
    o.compressionLevel = level;
    std::string path = Temp() + "/grid.3dm";
    ASSERT_TRUE(WriteFile({Coloured(Grid(17).v, Grid(17).f, 10, 200, 30)}, path, o));
    oracle::Result walk = oracle::Run("walk3dm.mjs", path, "");
    EXPECT_EQ(0, walk.status) << walk.output;
    EXPECT_NE(std::string::npos, walk.output.find("vertices (float x,y,z): zlib stream")) << "vertices should be zlib-compressed";
    EXPECT_EQ(oracle::Content(Fixture("minimal-v4-grid-mesh.3dm")), oracle::Content(path)) << "level " << level;
  }
}

TEST(Tvr3dmWriter, PerVertexColoursNormalsAndTextureCoordinatesAreKept) {
  REQUIRE_ORACLE();
  OwnedMesh m = Coloured({0, 0, 0, 1, 0, 0, 1, 1, 0}, {0, 1, 2, 2}, 0, 0, 0);
  m.objectColour = false;
  m.c = {255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0};
  m.n = {0, 0, 1, 0, 0, 1, 0, 0, 1};
  m.t = {0, 0, 1, 0, 1, 1};
  std::string path = Temp() + "/vertexcolours.3dm";
  ASSERT_TRUE(WriteFile({m}, path));

  oracle::Result walk = oracle::Run("walk3dm.mjs", path, "");
  EXPECT_EQ(0, walk.status) << walk.output;
  EXPECT_NE(std::string::npos, walk.output.find("vertex colours: R=255 G=0 B=0 A=0; R=0 G=255 B=0 A=0; R=0 G=0 B=255 A=0"))
      << walk.output;
  std::string read = oracle::Content(path);
  EXPECT_NE(std::string::npos, read.find("\"vertexColourCount\": 3")) << read;
  EXPECT_NE(std::string::npos, read.find("\"normalCount\": 3")) << read;
  EXPECT_NE(std::string::npos, read.find("\"textureCoordinateCount\": 3")) << read;
  EXPECT_NE(std::string::npos, read.find("\"name\": \"ColorFromLayer\"")) << read;
}

TEST(Tvr3dmWriter, LargeMeshUsesFourByteIndicesAndCompressedArrays) {
  REQUIRE_ORACLE();
  OwnedMesh big = Grid(300);  // 90000 vertices: past the 2-byte face indices
  big.objectColour = true;
  big.c.assign(big.v.size() / 3 * 4, 7);
  std::string path = Temp() + "/big.3dm";
  ASSERT_TRUE(WriteFile({big}, path));
  oracle::Result walk = oracle::Run("walk3dm.mjs", path, "--quiet");
  EXPECT_EQ(0, walk.status) << walk.output;
  std::string read = oracle::Content(path);
  EXPECT_NE(std::string::npos, read.find("\"vertexCount\": 90000"));
  EXPECT_NE(std::string::npos, read.find("\"quadCount\": 89401"));
  EXPECT_NE(std::string::npos, read.find("\"vertexColourCount\": 90000"));
  // The last vertex survives the round trip.
  EXPECT_NE(std::string::npos, read.find("[299, 299, 0.5]"));
}

TEST(Tvr3dmWriter, IncompressibleArraysAreKeptWhole) {
  // Random coordinates and colours: compression cannot make them smaller,
  // so the compressor must find room for its worst case.
  REQUIRE_ORACLE();
  OwnedMesh noise = Grid(150);
  uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state;
  };
  for (float& x : noise.v) x = static_cast<float>(next() >> 8) / 65536.0f;
  noise.c.resize(noise.v.size() / 3 * 4);
  for (uint8_t& c : noise.c) c = static_cast<uint8_t>(next() >> 24);
  noise.objectColour = false;
  const std::string path = Temp() + "/noise.3dm";
  std::string error;
  ASSERT_TRUE(tvr3dm::WriteFile(path, Views({noise}), {}, &error)) << error;
  // (The walk checks every CRC and inflates every stream.)
  oracle::Result walk = oracle::Run("walk3dm.mjs", path, "--quiet");
  EXPECT_EQ(0, walk.status) << walk.output;
  EXPECT_NE(std::string::npos, walk.output.find(" 0 errors")) << walk.output;
  std::string read = oracle::Content(path);
  EXPECT_NE(std::string::npos, read.find("\"vertexCount\": 22500"));
  EXPECT_NE(std::string::npos, read.find("\"vertexColourCount\": 22500"));
}

TEST(Tvr3dmWriter, ManySmallMeshesWrittenStraightToDiskAreTheArchiveBuiltInMemory) {
  // Far more records than the writer holds between two writes.
  std::vector<OwnedMesh> meshes;
  for (int i = 0; i < 3000; ++i) {
    OwnedMesh m = Grid(3 + i % 5);
    m.v[0] = static_cast<float>(i);
    meshes.push_back(std::move(m));
  }
  tvr3dm::Options o;
  o.useGivenIds = true;
  o.objectIds.resize(meshes.size());
  for (size_t i = 0; i < meshes.size(); ++i) std::memcpy(o.objectIds[i].bytes, &i, sizeof i);
  std::vector<uint8_t> built;
  std::string error;
  ASSERT_TRUE(tvr3dm::Build(Views(meshes), o, &built, &error)) << error;
  const std::string path = Temp() + "/small-meshes.3dm";
  ASSERT_TRUE(tvr3dm::WriteFile(path, Views(meshes), o, &error)) << error;
  EXPECT_TRUE(built == tvrtest::ReadBytes(path)) << "the file differs from the archive built in memory";
}

TEST(Tvr3dmWriter, FileWrittenStraightToDiskIsTheArchiveBuiltInMemory) {
  // Enough work for the worker threads and for a file past the write
  // buffer (chunk lengths patched in the file): many meshes with packed
  // 2-byte faces and compressed arrays, one with 4-byte indices, colours.
  std::vector<OwnedMesh> meshes;
  for (int i = 0; i < 240; ++i) {
    OwnedMesh m = Grid(40);
    for (size_t k = 0; k < m.v.size(); k += 3) m.v[k] += static_cast<float>(50 * i);
    if (i % 3 == 0) m.c.assign(m.v.size() / 3 * 4, static_cast<uint8_t>(i));
    meshes.push_back(std::move(m));
  }
  meshes.insert(meshes.begin() + 120, Grid(300));
  tvr3dm::Options o;
  o.useGivenIds = true;
  tvr3dm::ParseUuid("B6A3C7A0-6C3E-4F0D-9E55-2B4F1D7C0001", &o.layerId);
  for (size_t i = 0; i < meshes.size(); ++i) {
    o.objectIds.emplace_back();
    o.objectIds.back().bytes[0] = static_cast<uint8_t>(i);
    o.objectIds.back().bytes[1] = static_cast<uint8_t>(i >> 8);
  }
  std::vector<uint8_t> built;
  std::string error;
  ASSERT_TRUE(tvr3dm::Build(Views(meshes), o, &built, &error)) << error;
  ASSERT_GT(built.size(), 3u << 20);
  const std::string path = Temp() + "/streamed.3dm";
  ASSERT_TRUE(tvr3dm::WriteFile(path, Views(meshes), o, &error)) << error;
  EXPECT_TRUE(built == tvrtest::ReadBytes(path)) << "the file differs from the archive built in memory";
  if (!oracle::Dir().empty()) {
    oracle::Result walk = oracle::Run("walk3dm.mjs", path, "--quiet");
    EXPECT_EQ(0, walk.status) << walk.output;
  }

  // A bad face in the last mesh, found long after the first bytes went to
  // disk: refused by its number, the older file kept, nothing else left.
  const std::string dirTemplate = tvrtest::ScratchFolder("streaming");
  ASSERT_NE("", dirTemplate);
  const std::string target = dirTemplate + "/late.3dm";
  ASSERT_TRUE(tvr3dm::WriteFileAtomically(target, std::vector<uint8_t>(10, 3), &error));
  meshes.back().f[4 * 1000 + 2] = static_cast<int>(meshes.back().v.size() / 3);
  EXPECT_FALSE(tvr3dm::WriteFile(target, Views(meshes), o, &error));
  EXPECT_NE(std::string::npos, error.find("mesh 240: face 1000 refers to vertex 1600 of 1600")) << error;
  EXPECT_EQ(std::vector<std::string>{"late.3dm"}, tvrtest::FilesIn(dirTemplate));
  EXPECT_EQ(std::vector<uint8_t>(10, 3), tvrtest::ReadBytes(target));
}

TEST(Tvr3dmWriter, ArchivesWrittenAtOnceFromSeveralThreadsAreEachWhole) {
  // The workers are shared: each writer must get its own records back.
  std::vector<std::vector<OwnedMesh>> lists(3);
  for (size_t k = 0; k < lists.size(); ++k)
    for (int i = 0; i < 150; ++i) {
      OwnedMesh m = Grid(30 + static_cast<int>(k));
      m.v[0] = static_cast<float>(1000 * k + i);
      lists[k].push_back(std::move(m));
    }
  std::vector<tvr3dm::Options> options(lists.size());
  std::vector<std::vector<uint8_t>> built(lists.size());
  std::string error;
  for (size_t k = 0; k < lists.size(); ++k) {
    options[k].useGivenIds = true;
    options[k].objectIds.resize(lists[k].size());
    ASSERT_TRUE(tvr3dm::Build(Views(lists[k]), options[k], &built[k], &error)) << error;
  }
  std::vector<std::string> paths, errors(lists.size());
  std::vector<char> ok(lists.size(), 0);
  for (size_t k = 0; k < lists.size(); ++k) paths.push_back(Temp() + "/at-once-" + std::to_string(k) + ".3dm");
  std::vector<std::thread> writers;
  for (size_t k = 0; k < lists.size(); ++k)
    writers.emplace_back([&, k] { ok[k] = tvr3dm::WriteFile(paths[k], Views(lists[k]), options[k], &errors[k]); });
  for (std::thread& t : writers) t.join();
  for (size_t k = 0; k < lists.size(); ++k) {
    ASSERT_TRUE(ok[k]) << errors[k];
    EXPECT_TRUE(built[k] == tvrtest::ReadBytes(paths[k])) << "archive " << k << " differs from the one built alone";
  }
}

TEST(Tvr3dmWriter, EmptyListAndEmptyMeshMakeValidFiles) {
  REQUIRE_ORACLE();
  std::string path = Temp() + "/empty.3dm";
  ASSERT_TRUE(WriteFile({}, path));
  EXPECT_EQ(0, oracle::Run("walk3dm.mjs", path, "--quiet").status);
  EXPECT_NE(std::string::npos, oracle::Content(path).find("\"objects\": []"));

  ASSERT_TRUE(WriteFile({OwnedMesh()}, path));
  oracle::Result walk = oracle::Run("walk3dm.mjs", path, "--quiet");
  EXPECT_EQ(0, walk.status) << walk.output;
}

TEST(Tvr3dmWriter, RefusesMeshesItCannotStore) {
  struct Case {
    const char* what;
    OwnedMesh mesh;
  };
  OwnedMesh outside = Coloured({0, 0, 0, 1, 0, 0, 1, 1, 0}, {0, 1, 3, 3}, 1, 2, 3);
  OwnedMesh negative = Coloured({0, 0, 0, 1, 0, 0, 1, 1, 0}, {0, -1, 2, 2}, 1, 2, 3);
  OwnedMesh noVertices = Coloured({}, {0, 0, 0, 0}, 1, 2, 3);
  for (const Case& c : {Case{"index past the vertices", outside}, Case{"negative index", negative},
                        Case{"faces without vertices", noVertices}}) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(tvr3dm::Build(Views({TwoMeshes()[0], c.mesh}), {}, &bytes, &error)) << c.what;
    EXPECT_NE(std::string::npos, error.find("mesh 1")) << c.what << ": " << error;
  }
  std::vector<uint8_t> bytes;
  std::string error;
  tvr3dm::Options o = FixtureOptions();
  o.objectIds.pop_back();
  EXPECT_FALSE(tvr3dm::Build(Views(TwoMeshes()), o, &bytes, &error));
}

TEST(Tvr3dmWriter, FailedWriteLeavesNothingBehind) {
  const std::string dir = tvrtest::ScratchFolder("failing");
  ASSERT_NE("", dir);
  std::string error;
  std::vector<uint8_t> bytes(1000, 1);

  // The target is a folder: the rename fails after the data was written.
  std::string target = dir + "/target.3dm";
  mkdir(target.c_str(), 0777);
  EXPECT_FALSE(tvr3dm::WriteFileAtomically(target, bytes, &error));
  EXPECT_NE(std::string::npos, error.find(target)) << error;
  EXPECT_EQ(std::vector<std::string>{"target.3dm"}, tvrtest::FilesIn(dir));

  // A folder that does not exist.
  EXPECT_FALSE(tvr3dm::WriteFileAtomically(dir + "/missing/x.3dm", bytes, &error));
  EXPECT_FALSE(tvr3dm::WriteFileAtomically("", bytes, &error));

  // A good write replaces an older file whole.
  std::string file = dir + "/file.3dm";
  ASSERT_TRUE(tvr3dm::WriteFileAtomically(file, std::vector<uint8_t>(5000, 2), &error));
  ASSERT_TRUE(tvr3dm::WriteFileAtomically(file, bytes, &error)) << error;
  EXPECT_EQ(bytes, tvrtest::ReadBytes(file));
  struct stat st;
  ASSERT_EQ(0, stat(file.c_str(), &st));
  EXPECT_NE(0u, st.st_mode & 0044u) << "the file keeps the usual permissions";
}
