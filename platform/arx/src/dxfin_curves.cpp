// "_dxfin": curve entities. Points of ARC, CIRCLE, LWPOLYLINE and 2D
// POLYLINE are object coordinates of the extrusion; those of ELLIPSE,
// SPLINE, RAY, XLINE and 3D POLYLINE are world coordinates.
#include "dxfin_curves.h"

#include <cmath>
#include <cstdlib>

#include "tvr_ocs.h"

namespace tvrarx {
namespace internal {

namespace {

const double kPi = 3.14159265358979323846;

double Real(const std::string& value) { return std::atof(value.c_str()); }
int Int(const std::string& value) { return std::atoi(value.c_str()); }

// The groups of one record, looked up by code.
class Record {
 public:
  explicit Record(const std::vector<std::pair<int, std::string>>& groups) : m_groups(groups) {}
  bool has(int code) const {
    for (const auto& g : m_groups)
      if (g.first == code) return true;
    return false;
  }
  double real(int code, double otherwise = 0.0) const {
    for (const auto& g : m_groups)
      if (g.first == code) return Real(g.second);
    return otherwise;
  }
  int integer(int code, int otherwise = 0) const {
    for (const auto& g : m_groups)
      if (g.first == code) return Int(g.second);
    return otherwise;
  }
  AcGePoint3d point(int code) const { return AcGePoint3d(real(code), real(code + 10), real(code + 20)); }
  // The extrusion, (0, 0, 1) when absent or zero.
  AcGeVector3d extrusion() const {
    AcGeVector3d n(real(210), real(220), real(230, 1.0));
    return n.isZeroLength() ? AcGeVector3d::kZAxis : n.normal();
  }
  // Every point of that code, each started by its x group.
  std::vector<AcGePoint3d> points(int code) const {
    std::vector<AcGePoint3d> out;
    for (const auto& g : m_groups) {
      if (g.first == code)
        out.push_back(AcGePoint3d(Real(g.second), 0.0, 0.0));
      else if (!out.empty() && g.first == code + 10)
        out.back().y = Real(g.second);
      else if (!out.empty() && g.first == code + 20)
        out.back().z = Real(g.second);
    }
    return out;
  }
  std::vector<double> reals(int code) const {
    std::vector<double> out;
    for (const auto& g : m_groups)
      if (g.first == code) out.push_back(Real(g.second));
    return out;
  }

 private:
  const std::vector<std::pair<int, std::string>>& m_groups;
};

bool Finite(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

AcDbEntity* Arc(const Record& r) {
  const AcGeVector3d n = r.extrusion();
  const double radius = r.real(40);
  const AcGePoint3d center = DxfOcsToWcs(r.point(10), n);
  if (!(radius > 0.0) || !Finite(center)) return nullptr;
  AcDbArc* arc = new AcDbArc(center, n, radius, r.real(50) * kPi / 180.0, r.real(51) * kPi / 180.0);
  arc->setThickness(r.real(39));
  return arc;
}

AcDbEntity* Ellipse(const Record& r) {
  AcDbEllipse* e = new AcDbEllipse;
  if (e->set(r.point(10), r.extrusion(), r.point(11).asVector(), r.real(40, 1.0)) != Acad::eOk ||
      e->setStartParam(r.real(41, 0.0)) != Acad::eOk || e->setEndParam(r.real(42, 2.0 * kPi)) != Acad::eOk) {
    delete e;
    return nullptr;
  }
  return e;
}

AcDbEntity* Spline(const Record& r) {
  const int flags = r.integer(70);
  const std::vector<AcGePoint3d> control = r.points(10);
  const std::vector<AcGePoint3d> fit = r.points(11);
  AcGePoint3dArray points;
  AcDbSpline* spline = nullptr;
  if (control.empty()) {
    // Fit points only: the cubic through them.
    for (const AcGePoint3d& p : fit) points.append(p);
    spline = new AcDbSpline(points, 4, r.real(44));
  } else {
    AcGeDoubleArray knots, weights;
    for (const AcGePoint3d& p : control) points.append(p);
    for (double k : r.reals(40)) knots.append(k);
    const std::vector<double> w = r.reals(41);
    bool rational = (flags & 4) != 0;
    if (w.size() == control.size())
      for (double v : w) {
        weights.append(v);
        rational = rational || v != 1.0;
      }
    spline = new AcDbSpline;
    if (spline->setNurbsData(r.integer(71, 3), rational, (flags & 1) != 0, (flags & 2) != 0, points, knots,
                             weights, r.real(42, 1e-10), r.real(43, 1e-10)) != Acad::eOk) {
      delete spline;
      return nullptr;
    }
  }
  if (spline->isNull()) {
    delete spline;
    return nullptr;
  }
  return spline;
}

AcDbEntity* LwPolyline(const std::vector<std::pair<int, std::string>>& groups) {
  const Record r(groups);
  AcDbPolyline* pline = new AcDbPolyline;
  // A vertex starts at its x (10); its bulge (42) follows it.
  unsigned int count = 0;
  double x = 0.0;
  for (const auto& g : groups) {
    if (g.first == 10) {
      x = Real(g.second);
    } else if (g.first == 20) {
      pline->addVertexAt(count++, AcGePoint2d(x, Real(g.second)));
    } else if (g.first == 42 && count > 0) {
      pline->setBulgeAt(count - 1, Real(g.second));
    }
  }
  pline->setNormal(r.extrusion());
  pline->setElevation(r.real(38));
  pline->setClosed((r.integer(70) & 1) != 0);
  return pline;
}

AcDbEntity* Ray(const Record& r, bool infiniteBothWays) {
  const AcGeVector3d dir = r.point(11).asVector();
  if (dir.isZeroLength()) return nullptr;
  if (infiniteBothWays) {
    AcDbXline* line = new AcDbXline;
    line->setBasePoint(r.point(10));
    line->setUnitDir(dir);
    return line;
  }
  AcDbRay* ray = new AcDbRay;
  ray->setBasePoint(r.point(10));
  ray->setUnitDir(dir);
  return ray;
}

}  // namespace

AcGePoint3d DxfOcsToWcs(const AcGePoint3d& ocs, const AcGeVector3d& extrusion) { return OcsToWcs(ocs, extrusion); }

DxfCurveReader::~DxfCurveReader() { delete m_poly; }

void DxfCurveReader::group(int code, const std::string& value) {
  if (!m_type.empty()) m_groups.emplace_back(code, value);
}

AcDbEntity* DxfCurveReader::single() const {
  const Record r(m_groups);
  if (m_type == "ARC") return Arc(r);
  if (m_type == "ELLIPSE") return Ellipse(r);
  if (m_type == "SPLINE") return Spline(r);
  if (m_type == "LWPOLYLINE") return LwPolyline(m_groups);
  if (m_type == "RAY") return Ray(r, false);
  if (m_type == "XLINE") return Ray(r, true);
  return nullptr;
}

AcDbEntity* DxfCurveReader::next(const std::string& nextType) {
  AcDbEntity* done = nullptr;
  m_refused = false;
  if (m_type == "POLYLINE") {
    polylineHeader();
    m_polyHeader = m_groups;
  } else if (m_type == "VERTEX") {
    polylineVertex();
  } else if (!m_type.empty()) {
    done = single();
    m_refused = done == nullptr;
    m_properties = m_groups;
  }
  // A polyline ends with the first record that is not one of its vertices.
  if (m_poly && nextType != "VERTEX") {
    done = finishPolyline();
    m_properties = m_polyHeader;
  }
  m_groups.clear();
  static const char* const kTypes[] = {"ARC", "ELLIPSE", "SPLINE", "LWPOLYLINE", "RAY", "XLINE", "POLYLINE"};
  m_type.clear();
  for (const char* t : kTypes)
    if (nextType == t) m_type = nextType;
  if (nextType == "VERTEX" && m_poly) m_type = nextType;
  return done;
}

void DxfCurveReader::polylineHeader() {
  delete m_poly;
  m_poly = nullptr;
  const Record r(m_groups);
  const int flags = r.integer(70);
  if (flags & (16 | 64)) return;  // a mesh
  if (flags & 8) {
    AcDb3dPolyline* p = new AcDb3dPolyline;
    if (flags & 1) p->makeClosed();
    m_poly = p;
    return;
  }
  AcDb2dPolyline* p = new AcDb2dPolyline;
  if (flags & 1) p->makeClosed();
  p->setNormal(r.extrusion());
  m_polyElevation = r.real(30);
  p->setElevation(m_polyElevation);
  if (flags & 2)
    p->tvrSetPolyType(AcDb::k2dFitCurvePoly);
  else if (flags & 4)
    p->tvrSetPolyType(r.integer(75) == 5 ? AcDb::k2dQuadSplinePoly : AcDb::k2dCubicSplinePoly);
  m_poly = p;
}

void DxfCurveReader::polylineVertex() {
  const Record r(m_groups);
  const int flags = r.integer(70);
  const AcGePoint3d at = r.point(10);
  if (AcDb3dPolyline* p3 = AcDb3dPolyline::cast(m_poly)) {
    AcDb3dPolylineVertex* v = new AcDb3dPolylineVertex(at);
    if (flags & 16)
      v->tvrSetVertexType(AcDb::k3dControlVertex);
    else if (flags & 8)
      v->tvrSetVertexType(AcDb::k3dFitVertex);
    if (p3->appendVertex(v) != Acad::eOk) delete v;
  } else if (AcDb2dPolyline* p2 = AcDb2dPolyline::cast(m_poly)) {
    AcDb2dVertex* v = new AcDb2dVertex(AcGePoint3d(at.x, at.y, m_polyElevation), r.real(42));
    if (flags & 16)
      v->tvrSetVertexType(AcDb::k2dSplineCtlVertex);
    else if (flags & 8)
      v->tvrSetVertexType(AcDb::k2dSplineFitVertex);
    else if (flags & 1)
      v->tvrSetVertexType(AcDb::k2dCurveFitVertex);
    if (p2->appendVertex(v) != Acad::eOk) delete v;
  }
}

AcDbEntity* DxfCurveReader::finishPolyline() {
  AcDbEntity* done = m_poly;
  m_poly = nullptr;
  return done;
}

}  // namespace internal
}  // namespace tvrarx

namespace tvrarx {
namespace internal {

DL_Attributes DxfAttributes(const DxfCurveReader::Groups& groups) {
  std::string layer = "0", linetype = "BYLAYER";
  int color = 256, color24 = -1, handle = -1;
  bool paper = false;
  for (const auto& g : groups) {
    if (g.first == 8) layer = g.second;
    else if (g.first == 6) linetype = g.second;
    else if (g.first == 62) color = Int(g.second);
    else if (g.first == 420) color24 = Int(g.second);
    else if (g.first == 5) handle = static_cast<int>(std::strtol(g.second.c_str(), nullptr, 16));
    else if (g.first == 67) paper = Int(g.second) == 1;
  }
  DL_Attributes attributes(layer, color, color24, 0, linetype, handle);
  attributes.setInPaperSpace(paper);
  return attributes;
}

}  // namespace internal
}  // namespace tvrarx
