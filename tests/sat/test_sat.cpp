// The SAT library: records and the polyhedral model from real files and
// from damaged text, the DXF line coding, and the writer read back by
// python3-ezdxf.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "dxf_records.h"
#include "sat_oracle.h"
#include "test_files.h"
#include "test_names.h"
#include "tvrsat.h"

namespace {

using tvrtest::ReadFile;

// Test data is addressed relative to a testdata directory under tvrtest::SharedPath, and written
// files go through tvrtest::TempPath.
std::string Shared(const std::string& rel) { return tvrtest::SharedPath("testdata/" + rel); }
std::string Temp(const std::string& name) { return tvrtest::TempPath(name); }

// Sums faces over every lump and every shell, so the faces of a void shell count as well as those
// of the outer shell.
size_t FaceCount(const tvrsat::Body& b) {
  size_t n = 0;
  for (const auto& l : b.lumps)
    for (const auto& s : l.shells) n += s.faces.size();
  return n;
}

// Volume enclosed by the faces of a body: loops run counter-clockwise about
// the outward normal whatever the face's sense.
double Volume(const tvrsat::Model& m, const tvrsat::Body& b) {
  // Signed volume by the divergence theorem: each loop is fanned into triangles from its first
  // point, and each triangle adds det(p0, pk, pk+1) / 6. Faces of a void, whose normals point into
  // the void, subtract. For kTetra, only face 6 adds anything, because the other faces contain the
  // origin O. Its loop is A, B, C, giving det = 1 and a volume of 1/6.
  double v = 0.0;
  for (const auto& l : b.lumps)
    for (const auto& s : l.shells)
      for (const auto& f : s.faces)
        for (const auto& loop : f.loops) {
          std::vector<tvrsat::Vec3> p;
          // The loop's point sequence follows the coedges: each coedge adds the start of its edge,
          // or the end if the coedge is reversed. This keeps the fan in the loop's own direction
          // whatever the edge's direction.
          for (const auto& c : loop.coedges) {
            // The edge and vertex indices are used unchecked, so this relies on BuildModel or
            // ReadModel having produced a consistent model.
            const tvrsat::Edge& e = m.edges[static_cast<size_t>(c.edge)];
            p.push_back(m.vertices[static_cast<size_t>(c.reversed ? e.end : e.start)]);
          }
          // Loops of fewer than three points add nothing. For a planar loop, the fan's signed sum
          // is exact even when the loop is not convex.
          for (size_t k = 1; k + 1 < p.size(); ++k)
            v += (p[0].x * (p[k].y * p[k + 1].z - p[k].z * p[k + 1].y) -
                  p[0].y * (p[k].x * p[k + 1].z - p[k].z * p[k + 1].x) +
                  p[0].z * (p[k].x * p[k + 1].y - p[k].y * p[k + 1].x)) /
                 6.0;
        }
  return v;
}

// Expected results for one real SAT file.
struct SatFile {
  const char* file;
  // Compared with doc.version after Parse, for example 400, 700 or 1600.
  int version;
  // faces counts the first body only, while vertices and edges count the whole model.
  size_t bodies, faces, vertices, edges;
  bool transformed;
  double volume;  // of the first body, before its transform
};

// Lets gtest print a row by its file name rather than as raw bytes.
std::ostream& operator<<(std::ostream& os, const SatFile& c) { return os << c.file; }

class SatRealFiles : public ::testing::TestWithParam<SatFile> {};

// Runs Parse and BuildModel as two steps, so that the header version can be checked before the
// model is built.
TEST_P(SatRealFiles, GiveTheirBodies) {
  const SatFile& c = GetParam();
  tvrsat::Document doc;
  std::string error;
  ASSERT_TRUE(tvrsat::Parse(ReadFile(Shared(c.file)), doc, error)) << error;
  EXPECT_EQ(c.version, doc.version);
  tvrsat::Model m;
  ASSERT_EQ(tvrsat::Status::kOk, tvrsat::BuildModel(doc, m, error)) << error;
  ASSERT_EQ(c.bodies, m.bodies.size());
  EXPECT_EQ(c.faces, FaceCount(m.bodies[0]));
  EXPECT_EQ(c.vertices, m.vertices.size());
  EXPECT_EQ(c.edges, m.edges.size());
  EXPECT_EQ(c.transformed, m.bodies[0].transformed);
  // The tolerance is relative: for the 777 cube, 1e-4 × 469097433 ≈ 46910. fabs makes the check
  // independent of the sign that the orientation gives.
  EXPECT_NEAR(c.volume, std::fabs(Volume(m, m.bodies[0])), 1e-4 * c.volume);
}

// For dagmc_cubes.sat, 24 vertices and 36 edges are three cubes' worth: the first cube, plus the
// outer shell and void of the second.
INSTANTIATE_TEST_SUITE_P(SatRead, SatRealFiles,
                         ::testing::Values(SatFile{"sat/brlcad_arb4.sat", 400, 1, 4, 4, 12, false, 4e9 / 3},
                                           SatFile{"sat/ezdxf_prism.sat", 700, 1, 10, 8, 16, false, 20.4934},
                                           SatFile{"sat/ezdxf_cube777.sat", 700, 1, 6, 8, 12, true, 777.0 * 777 * 777},
                                           SatFile{"sat/dagmc_cubes.sat", 1600, 2, 6, 24, 36, false, 1000}),
                         TVR_ROW_NAMES(file));

TEST(SatRead, AVoidIsASecondShellAndATransformAMove) {
  // The second cube of dagmc_cubes.sat has a cube-shaped void: two shells.
  tvrsat::Model m;
  std::string error;
  // ReadModel parses and builds in one call.
  ASSERT_EQ(tvrsat::Status::kOk, tvrsat::ReadModel(ReadFile(Shared("sat/dagmc_cubes.sat")), m, error));
  ASSERT_EQ(1u, m.bodies[1].lumps.size());
  EXPECT_EQ(2u, m.bodies[1].lumps[0].shells.size());
  // No fabs here: the void must come out negative, so 7000 also checks the orientation of the
  // inner shell.
  EXPECT_NEAR(7000.0, Volume(m, m.bodies[1]), 1e-6);
  // The transform of the cube: a move by 388.5 along each axis.
  ASSERT_EQ(tvrsat::Status::kOk, tvrsat::ReadModel(ReadFile(Shared("sat/ezdxf_cube777.sat")), m, error));
  // The same m is reused, so this relies on ReadModel replacing the earlier bodies. The move sits
  // in row 3 of the matrix, and 388.5 is exact in binary, so EXPECT_EQ rather than EXPECT_NEAR is
  // sound.
  EXPECT_EQ(388.5, m.bodies[0].m[3][0]);
  EXPECT_EQ(1.0, m.bodies[0].scale);
}

TEST(SatRead, CurvedFilesAreUnsupported) {
  tvrsat::Model m;
  std::string error;
  // Curved geometry is reported as unsupported rather than damaged. The error text must contain
  // "only", and no partial bodies may be left behind.
  EXPECT_EQ(tvrsat::Status::kUnsupported, tvrsat::ReadModel(ReadFile(Shared("sat/dagmc_cones.sat")), m, error));
  EXPECT_NE(std::string::npos, error.find("only")) << error;
  EXPECT_TRUE(m.bodies.empty());
}

TEST(SatRead, EmptyAndHeaderOnlyTextHasNoBody) {
  // The cases are empty text, blank text, a header line, a header with product and tolerance
  // lines, and that header with the terminator. Each must read as kOk with no bodies, so an absent
  // body is not an error.
  for (const char* text : {"", "  \n", "700 0 1 0 \n", "700 0 1 0\n@4 test @4 ACIS @4 date\n1 1e-06 1e-10\n",
                           "700 0 1 0\n@4 test @4 ACIS @4 date\n1 1e-06 1e-10\nEnd-of-ACIS-data\n"}) {
    tvrsat::Model m;
    std::string error;
    EXPECT_EQ(tvrsat::Status::kOk, tvrsat::ReadModel(text, m, error)) << text << error;
    EXPECT_TRUE(m.bodies.empty());
  }
}

// A closed tetrahedron in version 106 form (no product lines, flags as 0/1),
// every record in one line, so that the cases below can damage one field.
const char kTetra[] =
    "106 0 1 0\n"
    "body $-1 $1 $-1 $-1 #\n"                      // 0
    "lump $-1 $-1 $2 $0 #\n"                       // 1
    "shell $-1 $-1 $-1 $3 $1 #\n"                  // 2
    "face $-1 $4 $7 $2 $-1 $11 0 0 #\n"            // 3  z = 0, normal -z
    "face $-1 $5 $8 $2 $-1 $12 0 0 #\n"            // 4  y = 0, normal -y
    "face $-1 $6 $9 $2 $-1 $13 0 0 #\n"            // 5  x = 0, normal -x
    "face $-1 $-1 $10 $2 $-1 $14 0 0 #\n"          // 6  x + y + z = 1
    "loop $-1 $-1 $15 $3 #\n"                      // 7
    "loop $-1 $-1 $18 $4 #\n"                      // 8
    "loop $-1 $-1 $21 $5 #\n"                      // 9
    "loop $-1 $-1 $24 $6 #\n"                      // 10
    "plane-surface $-1 0 0 0 0 0 -1 1 0 0 0 #\n"   // 11
    "plane-surface $-1 0 0 0 0 -1 0 1 0 0 0 #\n"   // 12
    "plane-surface $-1 0 0 0 -1 0 0 0 1 0 0 #\n"   // 13
    "plane-surface $-1 1 0 0 0.57735026918962584 0.57735026918962584 0.57735026918962584 0 1 0 0 #\n"  // 14
    // coedges: next, previous, partner, edge, sense, loop, pcurve; each loop
    // counter-clockwise about the outward normal
    "coedge $-1 $16 $17 $23 $29 0 $7 $-1 #\n"     // 15 O-B
    "coedge $-1 $17 $15 $-1 $28 0 $7 $-1 #\n"     // 16 B-A
    "coedge $-1 $15 $16 $18 $27 1 $7 $-1 #\n"     // 17 A-O
    "coedge $-1 $19 $20 $17 $27 0 $8 $-1 #\n"     // 18 O-A
    "coedge $-1 $20 $18 $26 $32 0 $8 $-1 #\n"     // 19 A-C
    "coedge $-1 $18 $19 $21 $30 1 $8 $-1 #\n"     // 20 C-O
    "coedge $-1 $22 $23 $20 $30 0 $9 $-1 #\n"     // 21 O-C
    "coedge $-1 $23 $21 $25 $31 1 $9 $-1 #\n"     // 22 C-B
    "coedge $-1 $21 $22 $15 $29 1 $9 $-1 #\n"     // 23 B-O
    "coedge $-1 $25 $26 $-1 $33 1 $10 $-1 #\n"    // 24 A-B
    "coedge $-1 $26 $24 $22 $31 0 $10 $-1 #\n"    // 25 B-C
    "coedge $-1 $24 $25 $19 $32 1 $10 $-1 #\n"    // 26 C-A
    // edges: start, end, coedge, curve, sense
    "edge $-1 $34 $35 $17 $38 0 #\n"              // 27 O-A
    "edge $-1 $36 $35 $16 $38 0 #\n"              // 28 B-A
    "edge $-1 $34 $36 $15 $38 0 #\n"              // 29 O-B
    "edge $-1 $34 $37 $20 $38 0 #\n"              // 30 O-C
    "edge $-1 $36 $37 $22 $38 0 #\n"              // 31 B-C
    "edge $-1 $35 $37 $19 $38 0 #\n"              // 32 A-C
    "edge $-1 $36 $35 $24 $38 0 #\n"              // 33 B-A again: a face with an edge of its own
    "vertex $-1 $27 $39 #\n"                       // 34 O
    "vertex $-1 $27 $40 #\n"                       // 35 A
    "vertex $-1 $28 $41 #\n"                       // 36 B
    "vertex $-1 $30 $42 #\n"                       // 37 C
    "straight-curve $-1 0 0 0 1 0 0 0 0 #\n"       // 38 (the geometry is taken from the vertices)
    "point $-1 0 0 0 #\n"                          // 39
    "point $-1 1 0 0 #\n"                          // 40
    "point $-1 0 1 0 #\n"                          // 41
    "point $-1 0 0 1 #\n"                          // 42
    "End-of-ACIS-data\n";

// Replaces the first occurrence only. A missing pattern is a test failure, but the text is still
// returned unchanged so that the case still runs.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(std::string::npos, at) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(SatRead, HandWrittenTetrahedronReads) {
  tvrsat::Model m;
  std::string error;
  // Coedges 16 and 24 have no partner ($-1), so the reader must accept a coedge without a partner.
  ASSERT_EQ(tvrsat::Status::kOk, tvrsat::ReadModel(kTetra, m, error)) << error;
  ASSERT_EQ(1u, m.bodies.size());
  EXPECT_EQ(4u, FaceCount(m.bodies[0]));
  EXPECT_EQ(4u, m.vertices.size());
  // Edges 28 and 33 both join B and A; each is used by one face only.
  EXPECT_EQ(7u, m.edges.size());  // the second B-A record is an edge of its own
  EXPECT_NEAR(1.0 / 6, Volume(m, m.bodies[0]), 1e-12);
}

// Each damaged text must give kDamaged, a non-empty error and an empty model. Some traces follow.
// The cut inside a record ends 10 characters after the start of "coedge $-1 $19", just after
// "coedge $-1". The wrong-record pointer sends face 3 to the plane-surface at 11 instead of a
// loop. The cycling loop sets coedge 16's next to itself, so the walk from 15 never returns. The
// jumping loop starts edge 27 at C, so coedge 17 runs A to C while coedge 15 begins at O. The
// counted string asks for 999 characters before the end of the text.
TEST(SatRead, DamagedTextIsRefused) {
  const std::string good = kTetra;
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"not SAT", "hello world\n"},
      {"cut inside a record", good.substr(0, good.find("coedge $-1 $19") + 10)},
      {"cut between records", good.substr(0, good.find("point $-1 0 0 1 #"))},
      {"pointer out of range", Replace(good, "face $-1 $4 $7", "face $-1 $4 $99")},
      {"pointer negative", Replace(good, "face $-1 $4 $7", "face $-1 $4 $-7")},
      {"pointer to the wrong record", Replace(good, "face $-1 $4 $7", "face $-1 $4 $11")},
      {"loop that does not close", Replace(good, "coedge $-1 $17 $15 $-1 $28", "coedge $-1 $-1 $15 $-1 $28")},
      {"loop that cycles", Replace(good, "coedge $-1 $17 $15 $-1 $28", "coedge $-1 $16 $15 $-1 $28")},
      {"coedge into another loop", Replace(good, "coedge $-1 $17 $15 $-1 $28", "coedge $-1 $19 $15 $-1 $28")},
      {"loop that ends where it began but jumps", Replace(good, "edge $-1 $34 $35 $17", "edge $-1 $37 $35 $17")},
      {"loop whose coedges do not meet", Replace(good, "coedge $-1 $17 $15 $-1 $28 0", "coedge $-1 $17 $15 $-1 $30 0")},
      {"partner that is not a coedge", Replace(good, "coedge $-1 $16 $17 $23 $29", "coedge $-1 $16 $17 $11 $29")},
      {"face list that cycles", Replace(good, "face $-1 $-1 $10", "face $-1 $3 $10")},
      {"point not finite", Replace(good, "point $-1 0 0 1 #", "point $-1 0 0 inf #")},
      {"point not a number", Replace(good, "point $-1 0 0 1 #", "point $-1 0 0 nan #")},
      {"point missing a coordinate", Replace(good, "point $-1 0 0 1 #", "point $-1 0 0 #")},
      {"plane without a normal", Replace(good, "0 0 0 0 0 -1 1 0 0 0 #", "0 0 0 0 0 0 1 0 0 0 #")},
      {"sense that is no sense", Replace(good, "$7 $2 $-1 $11 0 0", "$7 $2 $-1 $11 sideways 0")},
      {"explicit index out of order", Replace(good, "body $-1", "-5 body $-1")},
      {"counted string past the end", Replace(good, "End-of-ACIS-data", "name_attrib $-1 @999 x #")},
  };
  // A fresh model and error for each case, so nothing from an earlier case can satisfy the checks.
  for (const Case& c : cases) {
    tvrsat::Model m;
    std::string error;
    EXPECT_EQ(tvrsat::Status::kDamaged, tvrsat::ReadModel(c.text, m, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_TRUE(m.bodies.empty() && m.vertices.empty()) << c.what;
  }
  // Another curve or surface type is not damage but unsupported.
  tvrsat::Model m;
  std::string error;
  // The same m and error serve both unsupported reads.
  EXPECT_EQ(tvrsat::Status::kUnsupported,
            tvrsat::ReadModel(Replace(good, "straight-curve $-1", "ellipse-curve $-1"), m, error));
  EXPECT_EQ(tvrsat::Status::kUnsupported,
            tvrsat::ReadModel(Replace(good, "plane-surface $-1 0 0 0 0 0 -1", "cone-surface $-1 0 0 0 0 0 -1"), m, error));
}

TEST(SatRead, RecordsMaySpanLinesAndCarryCountedStrings) {
  std::string text = kTetra;
  // Newlines and tabs between fields are only separators, so a record may run over several lines.
  text = Replace(text, "face $-1 $4 $7 $2", "face $-1\n\t$4 $7\n $2");
  // The count of @9 covers exactly "a # in it", so a '#' inside a counted string must not end the
  // record.
  text = Replace(text, "End-of-ACIS-data", "name_attrib $-1 @9 a # in it #\nEnd-of-ACIS-data");
  tvrsat::Model m;
  std::string error;
  ASSERT_EQ(tvrsat::Status::kOk, tvrsat::ReadModel(text, m, error)) << error;
  EXPECT_EQ(4u, FaceCount(m.bodies[0]));
}

TEST(DxfAcis, LinesDecode) {
  struct Case {
    const char* encoded;
    const char* decoded;
  } cases[] = {
      {"hoo o n o", "700 0 1 0"},
      {"^ ", "A"},        // the escaped caret is the code of 'A'
      {"^", "A"},         // a caret whose blank was stripped
      {"^I", "\t"},       // a control character
      {"{", "$"},
      {"k^ ", "4A"},
  };
  // The cases fit a coding where each printable character other than a space becomes 159 − c. For
  // example, 'h' (104) decodes to '7' (55), and '{' (123) decodes to '$' (36). 'A' would encode to
  // '^', which is the escape character, so it is written as "^ ". A control character is written
  // as '^' plus its code + 64, as 'I' is for a tab.
  for (const Case& c : cases) {
    std::string out;
    ASSERT_TRUE(tvrsat::DecodeDxfLine(c.encoded, out)) << c.encoded;
    EXPECT_EQ(c.decoded, out) << c.encoded;
    // "^" is accepted when reading, but encoding always gives "^ ", so that case cannot
    // round-trip.
    if (std::string(c.encoded) != "^") {
      EXPECT_EQ(c.encoded, tvrsat::EncodeDxfLine(c.decoded));
    }
  }
  std::string out;
  // A byte outside the coding, and a caret followed by a character with no meaning, must both be
  // refused.
  EXPECT_FALSE(tvrsat::DecodeDxfLine("ab\x80", out));
  EXPECT_FALSE(tvrsat::DecodeDxfLine("^a", out));
}

// The SAT text of every 3DSOLID, REGION or BODY entity of a DXF file.
std::vector<std::string> DxfSat(const std::string& path) {
  std::vector<std::string> result;
  bool inside = false;
  // Group code 0 starts a new entity. Only text from solid, region and body entities is gathered.
  for (const dxftest::Group& g : dxftest::Groups(path, false)) {
    if (g.code == 0) {
      inside = g.value == "3DSOLID" || g.value == "REGION" || g.value == "BODY";
      if (inside) result.emplace_back();
    } else if (inside && (g.code == 1 || g.code == 3)) {
      std::string line;
      EXPECT_TRUE(tvrsat::DecodeDxfLine(g.value, line)) << g.value;
      // Each code-1 group is a new SAT line, while a code-3 group continues the current line
      // without a break.
      if (g.code == 1 && !result.back().empty()) result.back() += '\n';
      result.back() += line;
    }
  }
  return result;
}

TEST(DxfAcis, EntitiesOfRealFilesDecodeToSat) {
  const std::vector<std::string> r14 = DxfSat(Shared("dxf/libredwg_example_r14.dxf"));
  ASSERT_EQ(3u, r14.size());
  for (const std::string& sat : r14) {
    tvrsat::Model m;
    std::string error;
    ASSERT_EQ(tvrsat::Status::kOk, tvrsat::ReadModel(sat, m, error)) << error;
    ASSERT_EQ(1u, m.bodies.size());
  }
  const std::vector<std::string> r2010 = DxfSat(Shared("dxf/ezdxf_3dsolids_R2010.dxf"));
  // Only two of the R2010 solids need to read as kOk. The others may use geometry the reader
  // reports as unsupported.
  ASSERT_EQ(5u, r2010.size());  // four in model space, one in a block
  int planar = 0;
  for (const std::string& sat : r2010) {
    // Every R2010 entity must begin with the version-700 header line at position 0.
    EXPECT_EQ(0u, sat.find("700 0 1 0"));
    tvrsat::Model m;
    std::string error;
    if (tvrsat::ReadModel(sat, m, error) == tvrsat::Status::kOk) ++planar;
  }
  EXPECT_GE(planar, 2);
}

// Expected results from the external reader for one mesh. Each face is four indices, and a
// triangle repeats its last index.
struct MeshCase {
  const char* what;
  std::vector<tvrsat::Vec3> points;
  std::vector<int> quads;
  // doubleSided counts faces that are written double-sided, and volume is 0 where no closed volume
  // is expected.
  int lumps, faces, doubleSided, vertices;
  double volume;
};

// A unit cube moved by x0 along x. Points 0 to 3 form the bottom at z = 0 and points 4 to 7 the
// top.
std::vector<tvrsat::Vec3> CubePoints(double x0 = 0) {
  return {{x0, 0, 0}, {x0 + 1, 0, 0}, {x0 + 1, 1, 0}, {x0, 1, 0}, {x0, 0, 1}, {x0 + 1, 0, 1}, {x0 + 1, 1, 1}, {x0, 1, 1}};
}

// Cube quads, some turned inwards and some outwards.
const std::vector<int> kCubeQuads = {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 5, 4, 1, 2, 6, 5, 2, 3, 7, 6, 3, 0, 4, 7};

// A cube [lo, lo + size]^3 added to a mesh, of mixed orientation.
void AddCube(std::vector<tvrsat::Vec3>& points, std::vector<int>& quads, tvrsat::Vec3 lo, double size) {
  // base offsets the appended quad indices to the points just added, so several cubes can share
  // one list.
  const int base = static_cast<int>(points.size());
  for (const tvrsat::Vec3& v : CubePoints())
    points.push_back({lo.x + v.x * size, lo.y + v.y * size, lo.z + v.z * size});
  for (int i : kCubeQuads) quads.push_back(base + i);
}

// The meshes written, and what a reader that is not ours must find.
std::vector<MeshCase> MeshCases() {
  std::vector<MeshCase> cases;
  // Each row of kCubeQuads is one cube face, so 6 faces and 8 vertices.
  cases.push_back({"cube of quads, mixed orientation", CubePoints(), kCubeQuads, 1, 6, 0, 8, 1.0});
  {
    // The cube as triangles with a vertex of their own each, all inwards.
    MeshCase c{"cube of loose triangles, inwards", {}, {}, 1, 12, 0, 8, 1.0};
    // Each triangle gets three fresh points, 36 in all. The expected 8 vertices mean coincident
    // points must be merged. The expected 12 faces mean coplanar triangles must not be joined into
    // quads.
    const std::vector<tvrsat::Vec3> p = CubePoints();
    const int outward[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto& q : outward) {
      // q0, q2, q1 and q0, q3, q2 reverse each outward quad, which turns every triangle inwards.
      const int t[2][3] = {{q[0], q[2], q[1]}, {q[0], q[3], q[2]}};
      for (const auto& tri : t) {
        const int base = static_cast<int>(c.points.size());
        for (int k = 0; k < 3; ++k) c.points.push_back(p[static_cast<size_t>(tri[k])]);
        // The repeated fourth index makes the quad a triangle.
        c.quads.insert(c.quads.end(), {base, base + 1, base + 2, base + 2});
      }
    }
    cases.push_back(c);
  }
  {
    MeshCase c{"two cubes apart: two lumps", CubePoints(), kCubeQuads, 2, 12, 0, 16, 2.0};
    for (const tvrsat::Vec3& v : CubePoints(3)) c.points.push_back(v);
    // The second cube's indices are offset by the 8 points of the first.
    for (int i : kCubeQuads) c.quads.push_back(i + 8);
    cases.push_back(c);
  }
  {
    // The cube without its top: open, so double-sided.
    MeshCase c{"open box", CubePoints(), {}, 1, 5, 5, 8, 0.0};
    // i < 4 keeps the bottom and i >= 8 keeps the sides, dropping the top quad at indices 4 to 7.
    // The box is left open, and all 5 faces are double-sided.
    for (size_t i = 0; i < kCubeQuads.size(); ++i)
      if (i < 4 || i >= 8) c.quads.push_back(kCubeQuads[i]);
    cases.push_back(c);
  }
  {
    // The inner cube is a void of the outer one's lump: 27 - 1.
    MeshCase c{"cube with a cavity: one lump", {}, {}, 1, 12, 0, 16, 26.0};
    // 27 − 1 = 26: the small cube becomes a void inside the large one.
    AddCube(c.points, c.quads, {0, 0, 0}, 3);
    AddCube(c.points, c.quads, {1, 1, 1}, 1);
    cases.push_back(c);
  }
  {
    // A cube inside the cavity is solid again, a lump of its own: 125 - 27 + 1.
    MeshCase c{"cube in the cavity of a cube: two lumps", {}, {}, 2, 18, 0, 24, 99.0};
    // 125 − 27 + 1 = 99, from three cubes with 18 faces and 24 vertices.
    AddCube(c.points, c.quads, {2, 2, 2}, 1);  // listed first: nesting does not follow the order
    AddCube(c.points, c.quads, {0, 0, 0}, 5);
    AddCube(c.points, c.quads, {1, 1, 1}, 3);
    cases.push_back(c);
  }
  {
    // Two cavities side by side in one cube, two cubes side by side in a
    // cavity of another: 64 - 2 and 64 - 27 + 2.
    MeshCase c{"cavities side by side: one lump", {}, {}, 1, 18, 0, 24, 62.0};
    // The cavities span 0.5 to 1.5 and 2.5 to 3.5 in x, so they do not touch each other or the
    // outer faces.
    AddCube(c.points, c.quads, {0, 0, 0}, 4);
    AddCube(c.points, c.quads, {0.5, 1.5, 1.5}, 1);
    AddCube(c.points, c.quads, {2.5, 1.5, 1.5}, 1);
    cases.push_back(c);
    // The cavity spans 0.5 to 3.5, and both small cubes, at 1 to 2 and 2.5 to 3.5, lie inside it.
    // This gives 64 − 27 + 1 + 1 = 39 across three lumps.
    MeshCase d{"solids side by side in a cavity: three lumps", {}, {}, 3, 24, 0, 32, 39.0};
    AddCube(d.points, d.quads, {0, 0, 0}, 4);
    AddCube(d.points, d.quads, {0.5, 0.5, 0.5}, 3);
    AddCube(d.points, d.quads, {1, 1, 1}, 1);
    AddCube(d.points, d.quads, {2.5, 1, 1}, 1);
    cases.push_back(d);
  }
  // A flat quad stays one face. It is open, so it is double-sided.
  cases.push_back({"planar quad: one face", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}, {0, 1, 2, 3}, 1, 1, 1, 4, 0.0});
  // The lifted corner at z = 0.5 makes the quad non-planar, so it must be split into two
  // double-sided triangles.
  cases.push_back({"non-planar quad: two triangles", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0.5}, {0, 1, 0}}, {0, 1, 2, 3}, 1, 2, 2, 4, 0.0});
  // Only the first triangle survives. Quad 0, 0, 1, 1 repeats indices. Points 0, 1 and 3 lie on
  // the x axis. Point 4 equals point 0, so 0, 4, 1 collapses once points are merged. Only the
  // three points of the surviving triangle remain as vertices.
  cases.push_back({"collapsed faces dropped",
                   {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, {0, 0, 0}},
                   {0, 1, 2, 2, /*repeated*/ 0, 0, 1, 1, /*collinear*/ 0, 1, 3, 3, /*welded repeat*/ 0, 4, 1, 1},
                   1, 1, 1, 3, 0.0});
  return cases;
}

std::ostream& operator<<(std::ostream& os, const MeshCase& c) { return os << c.what; }

class SatWriteMeshes : public ::testing::TestWithParam<MeshCase> {};

// Each mesh goes through BodyFromMesh and Write, is saved to a file, and is read by
// satoracle::Read. The same text is then read by ReadModel.
TEST_P(SatWriteMeshes, ReadBackByAnotherReader) {
  const MeshCase& c = GetParam();
  tvrsat::WriteBody body;
  std::string error, text;
  ASSERT_TRUE(tvrsat::BodyFromMesh(c.points, c.quads, true, body, error)) << error;
  ASSERT_TRUE(tvrsat::Write({body}, text, error)) << error;
  const std::string path = Temp("mesh.sat");
  // The temporary stream is flushed and closed at the end of this statement, so the file is
  // complete before the oracle opens it.
  std::ofstream(path, std::ios::binary) << text;
  std::vector<satoracle::Body> read;
  std::string out;
  ASSERT_TRUE(satoracle::Read(path, read, out)) << out;
  ASSERT_EQ(1u, read.size()) << out;
  EXPECT_EQ(c.lumps, read[0].lumps);
  EXPECT_EQ(c.faces, read[0].faces);
  EXPECT_EQ(c.doubleSided, read[0].doubleSided);
  EXPECT_EQ(c.vertices, read[0].vertices);
  // Volume and closedness are checked only for meshes that enclose space.
  if (c.volume > 0) {
    EXPECT_NEAR(c.volume, read[0].volume, 1e-9);
    EXPECT_TRUE(read[0].closed);
  }
  // And our own reader agrees on the faces.
  tvrsat::Model m;
  ASSERT_EQ(tvrsat::Status::kOk, tvrsat::ReadModel(text, m, error)) << error;
  EXPECT_EQ(static_cast<size_t>(c.faces), FaceCount(m.bodies[0]));
}

INSTANTIATE_TEST_SUITE_P(SatWrite, SatWriteMeshes, ::testing::ValuesIn(MeshCases()), TVR_ROW_NAMES(what));

// Each mesh must fail in BodyFromMesh with an error containing the given reason. Index 8 lies past
// the cube's 8 points, which are 0 to 7. Both quads of the collapsed case repeat indices, so no
// face remains.
TEST(SatWrite, MeshesThatCannotBeWritten) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    std::vector<tvrsat::Vec3> points;
    std::vector<int> quads;
    const char* reason;
  } cases[] = {
      {"no vertices", {}, {}, "empty"},
      {"no faces", CubePoints(), {}, "empty"},
      {"only collapsed faces", CubePoints(), {0, 0, 1, 1, 0, 1, 0, 0}, "no face"},
      {"index outside", CubePoints(), {0, 1, 8, 8}, "outside"},
      {"negative index", CubePoints(), {0, 1, -1, -1}, "outside"},
      {"coordinate not finite", {{0, 0, 0}, {1, 0, 0}, {0, inf, 0}}, {0, 1, 2, 2}, "not finite"},
  };
  for (const Case& c : cases) {
    tvrsat::WriteBody body;
    std::string error;
    EXPECT_FALSE(tvrsat::BodyFromMesh(c.points, c.quads, true, body, error)) << c.what;
    EXPECT_NE(std::string::npos, error.find(c.reason)) << c.what << ": " << error;
  }
}

TEST(SatWrite, ShellsOfABody) {
  // Two cubes apart, each with a cavity: two lumps of two shells each.
  std::vector<tvrsat::Vec3> points;
  std::vector<int> quads;
  // Cubes at x = 0 and x = 10 do not touch, so each cube with its void forms one lump: 2 × (27 −
  // 1) = 52.
  for (double x : {0.0, 10.0}) {
    AddCube(points, quads, {x, 0, 0}, 3);
    AddCube(points, quads, {x + 1, 1, 1}, 1);
  }
  tvrsat::WriteBody body;
  std::string error, text;
  ASSERT_TRUE(tvrsat::BodyFromMesh(points, quads, true, body, error)) << error;
  tvrsat::Model m;
  ASSERT_TRUE(tvrsat::Write({body}, text, error)) << error;
  ASSERT_EQ(tvrsat::Status::kOk, tvrsat::ReadModel(text, m, error)) << error;
  ASSERT_EQ(2u, m.bodies[0].lumps.size());
  for (const tvrsat::Lump& lump : m.bodies[0].lumps) EXPECT_EQ(2u, lump.shells.size());
  EXPECT_NEAR(52.0, Volume(m, m.bodies[0]), 1e-9);

  // Without shells, one shell a lump.
  tvrsat::WriteBody plain = body;
  // An empty faceShell lets Write group the shells itself, and then each lump has exactly one
  // shell.
  plain.faceShell.clear();
  text.clear();
  ASSERT_TRUE(tvrsat::Write({plain}, text, error)) << error;
  ASSERT_EQ(tvrsat::Status::kOk, tvrsat::ReadModel(text, m, error)) << error;
  for (const tvrsat::Lump& lump : m.bodies[0].lumps) EXPECT_EQ(1u, lump.shells.size());

  // faceShell must give every face a shell. Its values must lie in 0 to faces.size() − 1. A shell
  // may not hold faces of two lumps, as all zeros would do here.
  struct Case {
    const char* what;
    std::vector<int> faceShell;
    const char* reason;
  } cases[] = {
      {"a shell missing", std::vector<int>(body.faces.size() - 1, 0), "without a shell"},
      {"a negative shell", std::vector<int>(body.faces.size(), -1), "no shell"},
      {"a shell past the faces", std::vector<int>(body.faces.size(), static_cast<int>(body.faces.size())), "no shell"},
      {"a shell in two lumps", std::vector<int>(body.faces.size(), 0), "two lumps"},
  };
  for (const Case& c : cases) {
    tvrsat::WriteBody bad = body;
    bad.faceShell = c.faceShell;
    // Clearing text first means the emptiness check shows that a refused Write appends nothing.
    text.clear();
    EXPECT_FALSE(tvrsat::Write({bad}, text, error)) << c.what;
    EXPECT_NE(std::string::npos, error.find(c.reason)) << c.what << ": " << error;
    EXPECT_TRUE(text.empty()) << c.what;
  }
}

}  // namespace
