// AcDbHatch: loops, pattern definitions, the pattern's lines clipped to the
// loops, and the explode into lines.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwctype>

#include "arx_internal.h"
#include "tvr_ocs.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbHatch, AcDbEntity, 0, 0, 0, HATCH, AutoCAD)

#define TVR_WRITE_CHECK() \
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite

using tvrarx::internal::OcsToWcs;
using tvrarx::internal::WcsToOcs;

namespace {

const double kPi = 3.14159265358979323846;
// The most lines a hatch is drawn with (the host's own default limit).
const size_t kMaxHatchLines = 100000;
// The most work a hatch's lines may take, in pairs of a line and an edge of
// the loops (every line is met with every edge) and comparisons of sorting
// each line's crossings.
const double kMaxHatchWork = 5e7;
// Lines numbered farther than this from the base point cannot be told apart
// (a double holds 53 bits).
const double kMaxLevel = 1125899906842624.0;  // 2^50
// Loop points beyond this would overflow in their differences.
const double kMaxCoordinate = 1e300;

// The chords an edge is followed with: one when straight, up to one a degree
// along a bulge's arc.
int Chords(const AcGePoint2d& a, const AcGePoint2d& b, double bulge) {
  if (bulge == 0.0 || !std::isfinite(bulge) || a.distanceTo(b) == 0.0) return 1;
  const double theta = 4.0 * std::atan(bulge);
  return std::max(2, static_cast<int>(std::ceil(std::fabs(theta) / (kPi / 180.0))));
}

// A closed loop as a polygon: bulges become arcs of short chords.
std::vector<AcGePoint2d> Polygon(const std::vector<AcGePoint2d>& vertices, const std::vector<double>& bulges) {
  std::vector<AcGePoint2d> out;
  const size_t n = vertices.size();
  for (size_t i = 0; i < n; ++i) {
    const AcGePoint2d& a = vertices[i];
    const AcGePoint2d& b = vertices[(i + 1) % n];
    out.push_back(a);
    const double bulge = i < bulges.size() ? bulges[i] : 0.0;
    const int steps = Chords(a, b, bulge);
    if (steps == 1) continue;
    const double chord = a.distanceTo(b);
    const double theta = 4.0 * std::atan(bulge);  // signed, counter-clockwise positive
    // The centre lies left of the chord for a counter-clockwise arc below a
    // half turn.
    const AcGeVector2d c = b - a;
    const AcGeVector2d left(-c.y / chord, c.x / chord);
    const double d = chord / 2.0 / std::tan(theta / 2.0);
    const AcGePoint2d centre(a.x + c.x / 2.0 + left.x * d, a.y + c.y / 2.0 + left.y * d);
    const double radius = centre.distanceTo(a);
    const double a0 = std::atan2(a.y - centre.y, a.x - centre.x);
    for (int k = 1; k < steps; ++k) {
      const double t = a0 + theta * k / steps;
      out.push_back(AcGePoint2d(centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)));
    }
  }
  return out;
}

}  // namespace

AcDbHatch::AcDbHatch() {}
AcDbHatch::~AcDbHatch() {}

Acad::ErrorStatus AcDbHatch::setElevation(double elevation) {
  TVR_WRITE_CHECK();
  m_elevation = elevation;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setNormal(const AcGeVector3d& normal) {
  TVR_WRITE_CHECK();
  if (normal.isZeroLength()) return Acad::eInvalidInput;
  m_normal = normal.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setAssociative(bool associative) {
  TVR_WRITE_CHECK();
  m_associative = associative;
  return Acad::eOk;
}

Adesk::Int32 AcDbHatch::loopTypeAt(int loopIndex) const {
  return loopIndex >= 0 && loopIndex < numLoops() ? m_loops[static_cast<size_t>(loopIndex)].type : 0;
}

Acad::ErrorStatus AcDbHatch::appendLoop(Adesk::Int32 loopType, const AcGePoint2dArray& vertices,
                                        const AcGeDoubleArray& bulges) {
  TVR_WRITE_CHECK();
  if (vertices.length() < 2) return Acad::eInvalidInput;
  if (!bulges.isEmpty() && bulges.length() != vertices.length()) return Acad::eInvalidInput;
  Loop loop;
  loop.type = loopType | kPolyline;
  loop.vertices.assign(vertices.asArrayPtr(), vertices.asArrayPtr() + vertices.length());
  loop.bulges.assign(bulges.asArrayPtr(), bulges.asArrayPtr() + bulges.length());
  loop.bulges.resize(loop.vertices.size(), 0.0);
  m_loops.push_back(loop);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getLoopAt(int loopIndex, Adesk::Int32& loopType, AcGePoint2dArray& vertices,
                                       AcGeDoubleArray& bulges) const {
  if (loopIndex < 0 || loopIndex >= numLoops()) return Acad::eInvalidIndex;
  const Loop& loop = m_loops[static_cast<size_t>(loopIndex)];
  loopType = loop.type;
  vertices.removeAll();
  bulges.removeAll();
  for (const AcGePoint2d& p : loop.vertices) vertices.append(p);
  for (double b : loop.bulges) bulges.append(b);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::removeLoopAt(int loopIndex) {
  TVR_WRITE_CHECK();
  if (loopIndex < 0 || loopIndex >= numLoops()) return Acad::eInvalidIndex;
  m_loops.erase(m_loops.begin() + loopIndex);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPattern(HatchPatternType patternType, const ACHAR* patternName) {
  TVR_WRITE_CHECK();
  if (!patternName) return Acad::eInvalidInput;
  m_patternType = patternType;
  m_patternName = patternName;
  m_definitions.clear();
  m_fileDefinitions = false;
  if (m_patternType == kUserDefined) userDefinitions();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPatternAngle(double angle) {
  TVR_WRITE_CHECK();
  m_patternAngle = angle;
  if (m_patternType == kUserDefined) userDefinitions();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPatternSpace(double space) {
  TVR_WRITE_CHECK();
  if (!(space > 0.0)) return Acad::eInvalidInput;
  m_patternSpace = space;
  if (m_patternType == kUserDefined) userDefinitions();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPatternScale(double scale) {
  TVR_WRITE_CHECK();
  if (!(scale > 0.0)) return Acad::eInvalidInput;
  m_patternScale = scale;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPatternDouble(bool isDouble) {
  TVR_WRITE_CHECK();
  m_patternDouble = isDouble;
  if (m_patternType == kUserDefined) userDefinitions();
  return Acad::eOk;
}

bool AcDbHatch::isSolidFill() const {
  if (m_patternType != kPreDefined) return false;
  return tvrarx::internal::SameName(m_patternName, L"SOLID");
}

Acad::ErrorStatus AcDbHatch::setHatchStyle(HatchStyle style) {
  TVR_WRITE_CHECK();
  m_style = style;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getPatternDefinitionAt(int index, double& angle, double& baseX, double& baseY,
                                                    double& offsetX, double& offsetY,
                                                    AcGeDoubleArray& dashes) const {
  if (index < 0 || index >= numPatternDefinitions()) return Acad::eInvalidIndex;
  const Definition& d = m_definitions[static_cast<size_t>(index)];
  angle = d.angle;
  baseX = d.baseX;
  baseY = d.baseY;
  offsetX = d.offsetX;
  offsetY = d.offsetY;
  dashes.removeAll();
  for (double v : d.dashes) dashes.append(v);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::tvrAddPatternDefinition(double angle, double baseX, double baseY, double offsetX,
                                                     double offsetY, const AcGeDoubleArray& dashes) {
  TVR_WRITE_CHECK();
  if (!m_fileDefinitions) m_definitions.clear();
  m_fileDefinitions = true;
  Definition d{angle, baseX, baseY, offsetX, offsetY, {}};
  d.dashes.assign(dashes.asArrayPtr(), dashes.asArrayPtr() + dashes.length());
  m_definitions.push_back(d);
  return Acad::eOk;
}

void AcDbHatch::userDefinitions() {
  // Lines at the pattern's angle, the spacing apart; a double pattern adds
  // the same crossing at right angles.
  m_definitions.clear();
  m_fileDefinitions = false;
  const int families = m_patternDouble ? 2 : 1;
  for (int f = 0; f < families; ++f) {
    const double a = m_patternAngle + f * kPi / 2.0;
    m_definitions.push_back(
        Definition{a, 0.0, 0.0, -std::sin(a) * m_patternSpace, std::cos(a) * m_patternSpace, {}});
  }
}

Acad::ErrorStatus AcDbHatch::computeLines(std::vector<AcGePoint2d>& starts, std::vector<AcGePoint2d>& ends) const {
  starts.clear();
  ends.clear();
  if (isSolidFill() || m_loops.empty() || m_definitions.empty()) return Acad::eOk;
  // The area is what lies inside an odd number of loops; when islands are
  // ignored, the external loops alone (the first loop when none says so).
  std::vector<const Loop*> drawn;
  bool anyExternal = false;
  for (const Loop& loop : m_loops) anyExternal = anyExternal || (loop.type & kExternal);
  for (size_t i = 0; i < m_loops.size(); ++i) {
    const Loop& loop = m_loops[i];
    if (m_style == kIgnore && (anyExternal ? !(loop.type & kExternal) : i != 0)) continue;
    drawn.push_back(&loop);
  }
  // The edges are counted before they are made: every definition meets
  // each of them at least once.
  double edges = 0.0;
  for (const Loop* loop : drawn) {
    const size_t n = loop->vertices.size();
    for (size_t i = 0; i < n; ++i) edges += Chords(loop->vertices[i], loop->vertices[(i + 1) % n], loop->bulges[i]);
  }
  if (edges > kMaxHatchWork) return Acad::eHatchTooDense;
  std::vector<std::vector<AcGePoint2d>> polygons;
  for (const Loop* loop : drawn) {
    polygons.push_back(Polygon(loop->vertices, loop->bulges));
    for (const AcGePoint2d& p : polygons.back())
      if (!(std::fabs(p.x) <= kMaxCoordinate && std::fabs(p.y) <= kMaxCoordinate)) return Acad::eInvalidInput;
  }
  double work = 0.0;
  // Each point's place along and across the lines of a definition.
  std::vector<std::vector<AcGePoint2d>> placed(polygons.size());
  std::vector<double> hits;
  for (const Definition& def : m_definitions) {
    work += edges;
    if (work > kMaxHatchWork) return Acad::eHatchTooDense;
    const AcGeVector2d dir(std::cos(def.angle), std::sin(def.angle));
    const AcGeVector2d across(-dir.y, dir.x);
    auto along = [&](const AcGePoint2d& p) { return p.x * dir.x + p.y * dir.y; };
    auto height = [&](const AcGePoint2d& p) { return p.x * across.x + p.y * across.y; };
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (size_t j = 0; j < polygons.size(); ++j) {
      placed[j].clear();
      for (const AcGePoint2d& p : polygons[j]) {
        placed[j].push_back(AcGePoint2d(along(p), height(p)));
        lo = std::min(lo, placed[j].back().y);
        hi = std::max(hi, placed[j].back().y);
      }
    }
    if (!(lo <= hi)) continue;
    // Line k passes through base + k * offset.
    double base = height(AcGePoint2d(def.baseX, def.baseY));
    const double step = def.offsetX * across.x + def.offsetY * across.y;
    if (!std::isfinite(step) || !std::isfinite(base)) return Acad::eInvalidInput;
    double kFirst = 0.0, kLast = 0.0;
    if (std::fabs(step) > 1e-12 * std::max(1.0, hi - lo)) {
      const bool up = step > 0.0;
      auto levels = [&](double& first, double& last) {
        first = ((up ? lo : hi) - base) / step;
        last = ((up ? hi : lo) - base) / step;
        return std::fabs(first) <= kMaxLevel && std::fabs(last) <= kMaxLevel;
      };
      // A base point far along the offsets moves, by whole offsets, next
      // to the origin (the remainder is exact); a boundary as far is
      // refused: its lines are closer than its coordinates can hold.
      if (!levels(kFirst, kLast)) {
        base = std::remainder(base, step);
        if (!levels(kFirst, kLast)) return Acad::eHatchTooDense;
      }
      kFirst = std::ceil(kFirst);
      kLast = std::floor(kLast);
    } else if (base < lo || base > hi) {
      continue;  // one line (no spacing), outside the loops
    }
    const double levels = kLast - kFirst + 1.0;
    if (levels + static_cast<double>(starts.size()) > static_cast<double>(kMaxHatchLines)) return Acad::eHatchTooDense;
    if (levels < 1.0) continue;
    work += levels * edges;
    if (work > kMaxHatchWork) return Acad::eHatchTooDense;
    const int64_t count = static_cast<int64_t>(levels);
    for (int64_t i = 0; i < count; ++i) {
      const double level = base + (kFirst + static_cast<double>(i)) * step;
      hits.clear();
      for (const auto& polygon : placed)
        for (size_t j = 0; j < polygon.size(); ++j) {
          const AcGePoint2d& p = polygon[j];
          const AcGePoint2d& q = polygon[(j + 1) % polygon.size()];
          // Half-open, so a line through a vertex counts it once.
          if ((p.y < level) == (q.y < level)) continue;
          const double s = (level - p.y) / (q.y - p.y);
          hits.push_back(p.x + s * (q.x - p.x));
        }
      // Sorting takes about n log n comparisons; crossings that draw nothing
      // (pairs at one place) escape the line limit, so they count here.
      work += static_cast<double>(hits.size()) * std::log2(static_cast<double>(hits.size()) + 1.0);
      if (work > kMaxHatchWork) return Acad::eHatchTooDense;
      std::sort(hits.begin(), hits.end());
      for (size_t j = 0; j + 1 < hits.size(); j += 2) {
        if (hits[j + 1] - hits[j] <= 1e-12) continue;
        if (starts.size() >= kMaxHatchLines) return Acad::eHatchTooDense;
        starts.push_back(AcGePoint2d(dir.x * hits[j] + across.x * level, dir.y * hits[j] + across.y * level));
        ends.push_back(AcGePoint2d(dir.x * hits[j + 1] + across.x * level, dir.y * hits[j + 1] + across.y * level));
      }
    }
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::evaluateHatch(bool) {
  TVR_WRITE_CHECK();
  std::vector<AcGePoint2d> starts, ends;
  const Acad::ErrorStatus es = computeLines(starts, ends);
  if (es != Acad::eOk) return es;
  m_lineStarts.swap(starts);
  m_lineEnds.swap(ends);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getHatchLineDataAt(int index, AcGePoint2d& startPt, AcGePoint2d& endPt) const {
  if (index < 0 || index >= numHatchLines()) return Acad::eInvalidIndex;
  startPt = m_lineStarts[static_cast<size_t>(index)];
  endPt = m_lineEnds[static_cast<size_t>(index)];
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getHatchLinesData(AcGePoint2dArray& startPts, AcGePoint2dArray& endPts) const {
  startPts.removeAll();
  endPts.removeAll();
  for (size_t i = 0; i < m_lineStarts.size(); ++i) {
    startPts.append(m_lineStarts[i]);
    endPts.append(m_lineEnds[i]);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::explode(AcDbVoidPtrArray& entitySet) const {
  if (!isReadEnabled()) return Acad::eNotOpenForRead;
  std::vector<AcGePoint2d> starts, ends;
  const Acad::ErrorStatus es = computeLines(starts, ends);
  if (es != Acad::eOk) return es;
  for (size_t i = 0; i < starts.size(); ++i) {
    const AcGePoint3d a = OcsToWcs(AcGePoint3d(starts[i].x, starts[i].y, m_elevation), m_normal);
    const AcGePoint3d b = OcsToWcs(AcGePoint3d(ends[i].x, ends[i].y, m_elevation), m_normal);
    AcDbLine* line = new AcDbLine(a, b);
    tvrarx::internal::CopyEntityProperties(*this, *line);
    entitySet.append(line);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::transformBy(const AcGeMatrix3d& xform) {
  TVR_WRITE_CHECK();
  // Points of the plane go to world coordinates, through the matrix and
  // into the object coordinates of the new normal (a similarity is
  // assumed). The new normal is the image of x cross y, so the loops keep
  // their sense and the bulges their sign.
  AcGeVector3d x = OcsToWcs(AcGeVector3d(1.0, 0.0, 0.0), m_normal);
  AcGeVector3d y = OcsToWcs(AcGeVector3d(0.0, 1.0, 0.0), m_normal);
  x.transformBy(xform);
  y.transformBy(xform);
  const AcGeVector3d n = x.crossProduct(y);
  if (n.isZeroLength()) return Acad::eCannotScaleNonUniformly;
  const AcGeVector3d newNormal = n.normal();
  double newElevation = m_elevation;
  auto map = [&](double px, double py) {
    AcGePoint3d p = OcsToWcs(AcGePoint3d(px, py, m_elevation), m_normal);
    p.transformBy(xform);
    const AcGePoint3d o = WcsToOcs(p, newNormal);
    newElevation = o.z;
    return AcGePoint2d(o.x, o.y);
  };
  const double scale = xform.scale();
  for (Loop& loop : m_loops)
    for (AcGePoint2d& v : loop.vertices) v = map(v.x, v.y);
  for (Definition& d : m_definitions) {
    const AcGePoint2d origin = map(0.0, 0.0);
    const AcGePoint2d base = map(d.baseX, d.baseY);
    const AcGePoint2d offset = map(d.offsetX, d.offsetY);
    const AcGePoint2d tip = map(std::cos(d.angle), std::sin(d.angle));
    d.baseX = base.x;
    d.baseY = base.y;
    d.offsetX = offset.x - origin.x;
    d.offsetY = offset.y - origin.y;
    d.angle = std::atan2(tip.y - origin.y, tip.x - origin.x);
    for (double& dash : d.dashes) dash *= scale;
  }
  map(0.0, 0.0);  // the elevation of a hatch without loops
  m_normal = newNormal;
  m_elevation = newElevation;
  m_patternSpace *= scale;
  m_patternScale *= scale;
  m_lineStarts.clear();
  m_lineEnds.clear();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getGeomExtents(AcDbExtents& extents) const {
  bool first = true;
  for (const Loop& loop : m_loops)
    for (const AcGePoint2d& p : Polygon(loop.vertices, loop.bulges)) {
      const AcGePoint3d w = OcsToWcs(AcGePoint3d(p.x, p.y, m_elevation), m_normal);
      if (first) extents = AcDbExtents(w, w);
      else extents.addPoint(w);
      first = false;
    }
  return first ? Acad::eInvalidExtents : Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::copyFrom(const AcRxObject* other) {
  Acad::ErrorStatus es = AcDbEntity::copyFrom(other);
  if (es != Acad::eOk) return es;
  const AcDbHatch* src = static_cast<const AcDbHatch*>(other);
  m_elevation = src->m_elevation;
  m_normal = src->m_normal;
  m_associative = src->m_associative;
  m_loops = src->m_loops;
  m_patternType = src->m_patternType;
  m_patternName = src->m_patternName;
  m_patternAngle = src->m_patternAngle;
  m_patternSpace = src->m_patternSpace;
  m_patternScale = src->m_patternScale;
  m_patternDouble = src->m_patternDouble;
  m_style = src->m_style;
  m_definitions = src->m_definitions;
  m_fileDefinitions = src->m_fileDefinitions;
  m_lineStarts = src->m_lineStarts;
  m_lineEnds = src->m_lineEnds;
  return Acad::eOk;
}
