// Real drawings through the dispatch: every entity of model space, read by
// "_dxfin", goes to openNURBS with definitions made from the block table;
// the objects appended, by type, are what the file's own records give,
// worked out here from its group pairs.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "TVRAcadGeometry.h"
#include "conversion_fixtures.h"
#include "dxf_records.h"

using namespace fixtures;

namespace {

const double kPi = 3.14159265358979323846;

typedef std::map<std::string, int> Tally;

std::string Show(const Tally& t) {
  std::string out;
  for (const auto& e : t) out += e.first + " " + std::to_string(e.second) + "; ";
  return out;
}

// The boundary of a hatch's loop as (x, y) points: polyline loops (92 bit 2)
// by their vertices, others by the starts of their line edges.
std::vector<std::array<double, 2>> LoopPoints(const dxftest::Record& r) {
  std::vector<std::array<double, 2>> points;
  const std::vector<std::string> xs = r.All(10), ys = r.All(20);
  // Group 10 comes first as the elevation point, last as seed points.
  const int seeds = r.Int(98);
  for (size_t i = 1; i + static_cast<size_t>(seeds) < xs.size(); ++i)
    points.push_back({std::stod(xs[i]), std::stod(ys[i])});
  return points;
}

// The lines a hatch's pattern draws over one convex loop: each family of
// parallel lines (angle 53, base 43/44, offset 45/46) gives one line for
// each of its members that passes through the inside. Dashes are not drawn.
int HatchLines(const dxftest::Record& r) {
  if (r.Int(70) == 1) return 0;  // solid fill
  const std::vector<std::array<double, 2>> loop = LoopPoints(r);
  const std::vector<std::string> angles = r.All(53), bx = r.All(43), by = r.All(44), ox = r.All(45),
                                 oy = r.All(46);
  int lines = 0;
  for (size_t f = 0; f < angles.size(); ++f) {
    const double a = std::stod(angles[f]) * kPi / 180.0;
    const double nx = -std::sin(a), ny = std::cos(a);
    const double base = nx * std::stod(bx[f]) + ny * std::stod(by[f]);
    const double step = nx * std::stod(ox[f]) + ny * std::stod(oy[f]);
    double lo = 1e300, hi = -1e300;
    for (const auto& p : loop) {
      lo = std::min(lo, nx * p[0] + ny * p[1]);
      hi = std::max(hi, nx * p[0] + ny * p[1]);
    }
    const double s = std::fabs(step);
    for (long k = static_cast<long>(std::ceil((lo - base) / s)); base + k * s < hi; ++k)
      if (base + k * s > lo) ++lines;
  }
  return lines;
}

// The 3D solid's or region's edges as its exploded faces give them: one
// line per coedge of its SAT text (159-c coding; every curve straight).
int SatCoedges(const dxftest::Record& r) {
  std::string text;
  for (const dxftest::Group& g : r.groups) {
    if (g.code != 1 && g.code != 3) continue;
    if (g.code == 1) text += '\n';
    for (char ch : g.value) text += ch == ' ' ? ' ' : static_cast<char>(159 - static_cast<unsigned char>(ch));
  }
  int coedges = 0;
  size_t at = 0;
  while ((at = text.find("coedge ", at)) != std::string::npos) {
    if (at == 0 || text[at - 1] == '\n' || text[at - 1] == ' ') ++coedges;
    at += 7;
  }
  return coedges;
}

// What the dispatch makes of each model-space record of the file.
Tally Expected(const std::string& path) {
  Tally t;
  for (const dxftest::Record& r : dxftest::Section(path, "ENTITIES")) {
    if (r.Int(67) == 1) continue;
    const std::string& type = r.type;
    if (type == "LINE" || type == "RAY" || type == "XLINE") t["LineCurve"]++;
    if (type == "POINT") t["Point"]++;
    if (type == "CIRCLE" || type == "ARC") t["ArcCurve"]++;
    if (type == "ELLIPSE" || type == "SPLINE") t["NurbsCurve"]++;
    if (type == "3DFACE") t["Mesh"]++;
    if (type == "SOLID") t["NurbsSurface"]++;
    if (type == "TEXT") t["TextEntity2"]++;
    if (type == "INSERT") t["InstanceRef"]++;
    if (type == "LWPOLYLINE") {
      bool bulged = false;
      for (const std::string& b : r.All(42)) bulged = bulged || std::stod(b) != 0.0;
      t[bulged ? "PolyCurve" : "PolylineCurve"]++;
    }
    if (type == "POLYLINE") {
      const int flags = r.Int(70);
      if (flags & (16 | 64))
        t["Mesh"]++;
      else if (flags & 8)
        t["PolylineCurve"]++;
      // An old-style 2D polyline gives nothing.
    }
    if (type == "MLINE") {
      const int segments = r.Int(72) - 1 + ((r.Int(71) & 2) ? 1 : 0);
      t["LineCurve"] += r.Int(73) * segments;
    }
    if (type == "HATCH") t["LineCurve"] += HatchLines(r);
    if (type == "3DSOLID" || type == "REGION") t["LineCurve"] += SatCoedges(r);
  }
  for (auto it = t.begin(); it != t.end();) it = it->second == 0 ? t.erase(it) : std::next(it);
  return t;
}

// One definition per block of the drawing (anonymous ones included), the
// layouts' blocks aside.
ON_ClassArray<ON_InstanceDefinition> BlockDefinitions() {
  ON_ClassArray<ON_InstanceDefinition> definitions;
  AcDbBlockTable* table = nullptr;
  acdbHostApplicationServices()->workingDatabase()->getSymbolTable(table, AcDb::kForRead);
  AcDbSymbolTableIterator* it = nullptr;
  table->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbSymbolTableRecord* record = nullptr;
    if (it->getRecord(record, AcDb::kForRead) != Acad::eOk) continue;
    const ACHAR* name = nullptr;
    record->getName(name);
    const bool layout = _wcsnicmp(name, L"*Model_Space", 12) == 0 || _wcsnicmp(name, L"*Paper_Space", 12) == 0;
    if (!layout) {
      ON_InstanceDefinition d;
      d.SetName(name);
      ON_UUID uuid = ON_nil_uuid;
      uuid.Data1 = static_cast<unsigned int>(definitions.Count() + 1);
      d.SetUuid(uuid);
      definitions.Append(d);
    }
    record->close();
  }
  delete it;
  table->close();
  return definitions;
}

class DispatchDrawings : public Drawing {};

}  // namespace

TEST_F(DispatchDrawings, WholeDrawingsAsTheirRecordsSay) {
  for (const char* file : {"libredwg_example_r14.dxf", "netdxf_sample.dxf"}) {
    tvrarx::ResetDatabase();
    const std::string path = Env("TVR_SHARED_DIR") + "/testdata/dxf/" + file;
    const Tally expected = Expected(path);
    ASSERT_FALSE(expected.empty()) << file;
    ASSERT_EQ(RTNORM, acedCommand(RTSTR, L"_dxfin", RTSTR, TvrUtf8ToWide(path).c_str(), RTNONE));
    const ON_ClassArray<ON_InstanceDefinition> definitions = BlockDefinitions();

    ON_SimpleArray<ON_Geometry*> objects;
    for (const AcDbObjectId& id : ModelSpace(false)) {
      AcDbEntity* e = nullptr;
      ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(e, id, AcDb::kForRead));
      TVRAcadGeometry::EntityToON(e, objects, definitions);
      e->close();
    }
    Tally got;
    for (int i = 0; i < objects.Count(); ++i) {
      got[TypeOf(objects[i])]++;
      // Every instance places one of the drawing's blocks.
      if (const ON_InstanceRef* ref = ON_InstanceRef::Cast(objects[i])) {
        EXPECT_NE(0u, ref->m_instance_definition_uuid.Data1) << file;
        EXPECT_LE(ref->m_instance_definition_uuid.Data1, static_cast<unsigned>(definitions.Count())) << file;
      }
      delete objects[i];
    }
    EXPECT_EQ(Show(expected), Show(got)) << file;
  }
}
