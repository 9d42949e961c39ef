// Hatches a file could make endless or huge: far base points and
// boundaries, many loops, many edges, points that are not numbers. Each
// ends with its lines or a refusal that draws nothing, and the rest of the
// drawing is read as usual.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "arxHeaders.h"
#include "test_files.h"
#include "tvr_arx.h"
#include "tvr_format.h"
#include "tvr_ui.h"

namespace {

const double kPi = 3.14159265358979323846;

// The pieces of an explode, deleted with the holder.
struct Pieces {
  AcDbVoidPtrArray items;
  ~Pieces() {
    for (int i = 0; i < items.length(); ++i) delete static_cast<AcDbEntity*>(items[i]);
  }
};

class HatchLimits : public ::testing::Test {
 protected:
  void SetUp() override {
    tvrarx::ResetDatabase();
    tvrui::ClearTranscript();
    tvrui::ClearAnswers();
  }
};

struct Vertex {
  double x, y, bulge;
};
typedef std::vector<Vertex> Loop;

void AppendLoop(AcDbHatch& hatch, const Loop& loop) {
  AcGePoint2dArray points;
  AcGeDoubleArray bulges;
  for (const Vertex& v : loop) {
    points.append(AcGePoint2d(v.x, v.y));
    bulges.append(v.bulge);
  }
  ASSERT_EQ(Acad::eOk, hatch.appendLoop(AcDbHatch::kExternal, points, bulges));
}

// Horizontal lines through (0, baseY) + k (0, spacing) over the loops.
void Horizontal(AcDbHatch& hatch, const std::vector<Loop>& loops, double spacing, double baseY = 0.0) {
  ASSERT_EQ(Acad::eOk, hatch.setPattern(AcDbHatch::kPreDefined, L"LINES"));
  ASSERT_EQ(Acad::eOk, hatch.tvrAddPatternDefinition(0.0, 0.0, baseY, 0.0, spacing, AcGeDoubleArray()));
  for (const Loop& loop : loops) AppendLoop(hatch, loop);
}

Loop Rectangle(double x0, double y0, double x1, double y1) {
  return {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
}

// n side by side rectangles 1 wide and `height` high, 1 apart.
std::vector<Loop> ThinLoops(int n, double height) {
  std::vector<Loop> loops;
  for (int i = 0; i < n; ++i) loops.push_back(Rectangle(2.0 * i, 0.5, 2.0 * i + 1.0, 0.5 + height));
  return loops;
}

// n vertices on a circle, each edge bulged outwards by `bulge`.
Loop Flower(int n, double radius, double bulge) {
  Loop loop;
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * kPi * i / n;
    loop.push_back({radius * std::cos(a), radius * std::sin(a), bulge});
  }
  return loop;
}

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

// A HATCH record of polyline loops with one definition line of horizontal
// lines through (0, baseY) + k (0, spacing).
std::string HatchRecord(const std::vector<Loop>& loops, double spacing, double baseY = 0.0) {
  std::string out = "0\nHATCH\n8\n0\n10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n1\n2\n_USER\n70\n0\n71\n0\n";
  out += "91\n" + std::to_string(loops.size()) + "\n";
  for (const Loop& loop : loops) {
    out += "92\n3\n72\n1\n73\n1\n93\n" + std::to_string(loop.size()) + "\n";
    for (const Vertex& v : loop)
      out += "10\n" + Number(v.x) + "\n20\n" + Number(v.y) + "\n42\n" + Number(v.bulge) + "\n";
    out += "97\n0\n";
  }
  out += "75\n0\n76\n0\n52\n0\n41\n1\n77\n0\n78\n1\n53\n0\n43\n0\n44\n" + Number(baseY) + "\n45\n0\n46\n" +
         Number(spacing) + "\n79\n0\n98\n0\n";
  return out;
}

TEST_F(HatchLimits, AFarPatternBaseDrawsTheLinesOfANearOne) {
  // Lines 0.25 apart over the triangle (0,0) (1,0) (0,1): y = 0.25, 0.5,
  // 0.75 from x = 0 to 1 - y, wherever along the offsets the base lies.
  const Loop triangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  for (double baseY : {0.0, -1e17, 1e17, 3.0 * std::ldexp(1.0, 70), -1e300}) {
    AcDbHatch hatch;
    Horizontal(hatch, {triangle}, 0.25, baseY);
    ASSERT_EQ(Acad::eOk, hatch.evaluateHatch()) << baseY;
    ASSERT_EQ(3, hatch.numHatchLines()) << baseY;
    for (int i = 0; i < 3; ++i) {
      AcGePoint2d s, e;
      hatch.getHatchLineDataAt(i, s, e);
      const double y = 0.25 * (i + 1);
      EXPECT_EQ(y, s.y) << baseY;
      EXPECT_EQ(y, e.y) << baseY;
      EXPECT_NEAR(0.0, s.x, 1e-15) << baseY;
      EXPECT_NEAR(1.0 - y, e.x, 1e-15) << baseY;
    }
  }
}

TEST_F(HatchLimits, ABoundaryFartherFromTheBaseThanItsSpacingCanCountIsTooDense) {
  // Lines 1 apart through the origin: at 1e12 they are numbered exactly, at
  // 1e17 (where coordinates are 16 apart) they cannot be told apart.
  AcDbHatch near, far;
  Horizontal(near, {{{1e12, 1e12, 0}, {1e12 + 16, 1e12, 0}, {1e12, 1e12 + 16, 0}}}, 1.0);
  ASSERT_EQ(Acad::eOk, near.evaluateHatch());
  EXPECT_EQ(15, near.numHatchLines());
  Horizontal(far, {{{1e17, 1e17, 0}, {1e17 + 1024, 1e17, 0}, {1e17, 1e17 + 1024, 0}}}, 1.0);
  Pieces pieces;
  EXPECT_EQ(Acad::eHatchTooDense, far.explode(pieces.items));
  EXPECT_EQ(0, pieces.items.length());
  EXPECT_EQ(Acad::eHatchTooDense, far.evaluateHatch());
  EXPECT_EQ(0, far.numHatchLines());
}

TEST_F(HatchLimits, EveryLineMadeCountsAgainstTheLimit) {
  // 1000 thin loops crossed by 100 or 101 lines each: 100,000 lines are
  // drawn, 101,000 are too many although each line of the pattern crosses
  // the drawing only once.
  AcDbHatch most, more;
  Horizontal(most, ThinLoops(1000, 100.0), 1.0);
  ASSERT_EQ(Acad::eOk, most.evaluateHatch());
  EXPECT_EQ(100000, most.numHatchLines());
  Horizontal(more, ThinLoops(1000, 101.0), 1.0);
  Pieces pieces;
  EXPECT_EQ(Acad::eHatchTooDense, more.explode(pieces.items));
  EXPECT_EQ(0, pieces.items.length());
}

TEST_F(HatchLimits, TheWorkOfLinesTimesEdgesIsBounded) {
  // A polygon of 200,000 edges: 51 lines across it are drawn, 301 would
  // take each line past every edge too often.
  AcDbHatch few, many;
  Horizontal(few, {Flower(200000, 1.0, 0.0)}, 2.0 / 50.5);
  ASSERT_EQ(Acad::eOk, few.evaluateHatch());
  EXPECT_EQ(51, few.numHatchLines());
  Horizontal(many, {Flower(200000, 1.0, 0.0)}, 2.0 / 300.5);
  EXPECT_EQ(Acad::eHatchTooDense, many.evaluateHatch());
  EXPECT_EQ(0, many.numHatchLines());
}

TEST_F(HatchLimits, SortingCrossingsThatDrawNothingCountsAsWork) {
  // 100,000 slits, each a vertical edge down and up again at its own place
  // (in no order): 150 lines cross each slit twice at one point and draw
  // nothing, but each line sorts 200,000 crossings.
  Loop slits;
  unsigned r = 12345;
  for (int i = 0; i < 100000; ++i) {
    r = r * 1103515245u + 12345u;
    const double x = (r >> 8) * 1e-3;
    slits.push_back({x, 0, 0});
    slits.push_back({x, 1, 0});
    slits.push_back({x, 0, 0});
  }
  AcDbHatch hatch;
  Horizontal(hatch, {slits}, 1.0 / 150.5);
  EXPECT_EQ(Acad::eHatchTooDense, hatch.evaluateHatch());
}

TEST_F(HatchLimits, LoopsThatAreNotNumbersAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = HUGE_VAL;
  const std::vector<Loop> loops = {
      {{0, 0, 0}, {nan, 0, 0}, {0, 1, 0}},
      {{0, 0, 0}, {inf, 0, 0}, {0, 1, 0}},
      // Finite, but their differences are not.
      {{-1e308, -1e308, 0}, {1e308, -1e308, 0}, {0, 1e308, 0}},
      // A bulge whose arc leaves the numbers.
      {{-1e300, 0, 1e300}, {1e300, 0, 0}, {0, 1, 0}},
  };
  for (size_t i = 0; i < loops.size(); ++i) {
    AcDbHatch hatch;
    Horizontal(hatch, {Rectangle(0, 0, 1, 1), loops[i]}, 0.25);
    Pieces pieces;
    EXPECT_EQ(Acad::eInvalidInput, hatch.explode(pieces.items)) << i;
    EXPECT_EQ(0, pieces.items.length()) << i;
  }
}

// A drawing of the hatch and a line after it: read whole, the hatch
// refused or drawn when exploded, the line as written.
struct Drawing {
  const char* name;
  std::string (*hatch)();
  Acad::ErrorStatus status;
  int lines;
};

class HostileDrawings : public HatchLimits, public ::testing::WithParamInterface<Drawing> {};

TEST_P(HostileDrawings, AreReadAndTheirHatchRefusedOrBounded) {
  const std::string text = "0\nSECTION\n2\nENTITIES\n" + GetParam().hatch() +
                           "0\nLINE\n8\n0\n10\n1\n20\n2\n30\n3\n11\n4\n21\n5\n31\n6\n0\nENDSEC\n0\nEOF\n";
  const std::wstring path = TvrUtf8ToWide(tvrtest::WriteTemp(std::string(GetParam().name) + ".dxf", text));
  ASSERT_EQ(RTNORM, acedCommand(RTSTR, L"_dxfin", RTSTR, path.c_str(), RTNONE));
  const std::vector<AcDbObjectId> ids = tvrarx::ModelSpaceIds();
  ASSERT_EQ(2u, ids.size());
  AcDbHatch* hatch = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(hatch, ids[0], AcDb::kForRead));
  Pieces pieces;
  EXPECT_EQ(GetParam().status, hatch->explode(pieces.items));
  EXPECT_EQ(GetParam().lines, pieces.items.length());
  hatch->close();
  AcDbLine* line = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(line, ids[1], AcDb::kForRead));
  EXPECT_EQ(AcGePoint3d(1, 2, 3), line->startPoint());
  EXPECT_EQ(AcGePoint3d(4, 5, 6), line->endPoint());
  line->close();
}

INSTANTIATE_TEST_SUITE_P(
    Hatches, HostileDrawings,
    ::testing::Values(
        // A triangle whose pattern base lies 1e17 below it: the lines
        // through it only touch the triangle.
        Drawing{"far-base",
                [] {
                  return std::string(
                      "0\nHATCH\n2\n_USER\n91\n1\n92\n2\n72\n0\n93\n3\n10\n0\n20\n0\n10\n1\n20\n0\n10\n0\n20\n1\n"
                      "76\n0\n78\n1\n53\n0\n43\n0\n44\n-1e17\n45\n0\n46\n1\n79\n0\n98\n0\n");
                },
                Acad::eOk, 0},
        Drawing{"far-boundary",
                [] {
                  return HatchRecord({{{1e17, 1e17, 0}, {1e17 + 64, 1e17, 0}, {1e17, 1e17 + 64, 0}}}, 1.0);
                },
                Acad::eHatchTooDense, 0},
        // Thin loops, each crossed by every line of the pattern.
        Drawing{"thin-loops-200", [] { return HatchRecord(ThinLoops(200, 99990.0), 1.0); }, Acad::eHatchTooDense, 0},
        Drawing{"thin-loops-2000", [] { return HatchRecord(ThinLoops(2000, 99990.0), 1.0); }, Acad::eHatchTooDense, 0},
        // Boundaries of many bulges, each followed as up to 180 chords.
        Drawing{"bulges-5000", [] { return HatchRecord({Flower(5000, 1.0, 1.0)}, 1.4e-4); }, Acad::eHatchTooDense, 0},
        Drawing{"bulges-200-dense", [] { return HatchRecord({Flower(200, 10.0, 1.0)}, 0.00022); }, Acad::eHatchTooDense,
                0}),
    [](const ::testing::TestParamInfo<Drawing>& info) {
      std::string name = info.param.name;
      for (char& c : name)
        if (c == '-') c = '_';
      return name;
    });

}  // namespace
