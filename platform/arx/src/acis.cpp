// AcDbBody::acisIn and AcDbBody::acisOut: ACIS SAT text in and out through
// the SAT library. Reading rebuilds planar faces with straight edges on Open
// CASCADE with the topology the file shares: one edge per pair of vertex
// records, so faces that name their own edges between shared vertices are
// stitched as well; sewing runs only on a body meant to be closed that is
// still open after that. Writing uses the faces as they are when every face
// is a plane bounded by one wire of straight edges, else the facets of the
// stlOut rule.
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepLib.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_Line.hxx>
#include <gp_Ax3.hxx>
#include <gp_XY.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <unordered_map>

#include "dbbody.h"
#include "dbregion.h"
#include "dbsol3d.h"
#include "gemat3d.h"
#include "tvr_acis.h"
#include "tvr_format.h"
#include "tvr_modeler.h"
#include "tvrsat.h"

namespace tvrarx {
namespace acis {
namespace {

enum class Kind { kSolid, kRegion, kBody };

struct Built {
  Kind kind = Kind::kBody;
  TopoDS_Shape shape;
};

double Dot(const tvrsat::Vec3& a, const tvrsat::Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Builds the bodies of a model; false with the reason when one cannot be.
class ShapeBuilder {
 public:
  explicit ShapeBuilder(const tvrsat::Model& model) : m_model(model) {
    // Size of the model, for tolerances.
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    for (size_t i = 0; i < model.vertices.size(); ++i) {
      const double v[3] = {model.vertices[i].x, model.vertices[i].y, model.vertices[i].z};
      for (int k = 0; k < 3; ++k) {
        if (i == 0 || v[k] < lo[k]) lo[k] = v[k];
        if (i == 0 || v[k] > hi[k]) hi[k] = v[k];
      }
    }
    m_size = std::sqrt((hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]) +
                       (hi[2] - lo[2]) * (hi[2] - lo[2]));
    m_tolerance = std::max(1e-7, 1e-9 * m_size);
    for (int k = 0; k < 3; ++k) m_lo[k] = lo[k];
    // One edge per pair of vertices.
    std::unordered_map<uint64_t, int> first;
    m_canonical.resize(model.edges.size());
    for (size_t e = 0; e < model.edges.size(); ++e) {
      const tvrsat::Edge& edge = model.edges[e];
      const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(std::min(edge.start, edge.end))) << 32) |
                           static_cast<uint32_t>(std::max(edge.start, edge.end));
      m_canonical[e] = first.emplace(key, static_cast<int>(e)).first->second;
    }
    m_vertices.resize(model.vertices.size());
    m_edges.resize(model.edges.size());
  }

  bool Build(const tvrsat::Body& body, Built& out, std::string& reason) {
    BRep_Builder b;
    bool allSingle = true, allDouble = true, allClosed = true;
    std::vector<TopoDS_Shell> shells;
    std::vector<double> shellVolume;           // signed volume each shell's faces enclose
    bool sewn = false;
    std::vector<std::vector<int>> lumpShells;  // shells of each lump
    std::vector<const tvrsat::Face*> faces;
    for (const tvrsat::Lump& lump : body.lumps) {
      lumpShells.emplace_back();
      for (const tvrsat::Shell& shell : lump.shells) {
        if (shell.faces.empty()) continue;
        TopoDS_Shell s;
        b.MakeShell(s);
        // Uses of each edge in the shell, +1 forward and -1 reversed.
        std::unordered_map<int, int> uses, count;
        double volume = 0.0;
        for (const tvrsat::Face& face : shell.faces) {
          std::vector<TopoDS_Face> made;
          if (!MakeFaces(face, made, reason)) return false;
          volume += Volume(face);
          for (const TopoDS_Face& f : made) b.Add(s, f);
          faces.push_back(&face);
          allSingle = allSingle && !face.doubleSided;
          allDouble = allDouble && face.doubleSided;
          for (const tvrsat::Loop& loop : face.loops)
            for (const tvrsat::Coedge& c : loop.coedges) {
              const int e = m_canonical[static_cast<size_t>(c.edge)];
              const bool forward = c.reversed == (m_model.edges[static_cast<size_t>(c.edge)].start !=
                                                  m_model.edges[static_cast<size_t>(e)].start);
              uses[e] += (forward != face.reversed) ? 1 : -1;
              ++count[e];
            }
        }
        bool closed = true;
        for (const auto& u : count)
          if (u.second != 2 || uses[u.first] != 0) closed = false;
        s.Closed(closed);
        allClosed = allClosed && closed;
        lumpShells.back().push_back(static_cast<int>(shells.size()));
        shells.push_back(s);
        shellVolume.push_back(volume);
      }
    }
    if (shells.empty()) return true;  // an empty body: nothing to make

    try {
      if (allSingle && !allClosed) {
        // Faces meant to close a volume that do not share their edges.
        sewn = true;
        BRepBuilderAPI_Sewing sewing(std::max(1e-6, 1e-6 * m_size));
        for (const TopoDS_Shell& s : shells) sewing.Add(s);
        sewing.Perform();
        TopoDS_Shape sewn = sewing.SewedShape();
        shells.clear();
        shellVolume.clear();
        lumpShells.assign(1, std::vector<int>());
        allClosed = true;
        for (TopExp_Explorer ex(sewn, TopAbs_SHELL); ex.More(); ex.Next()) {
          TopoDS_Shell s = TopoDS::Shell(ex.Current());
          const bool closed = BRep_Tool::IsClosed(s);
          s.Closed(closed);
          allClosed = allClosed && closed;
          lumpShells[0].push_back(static_cast<int>(shells.size()));
          shells.push_back(s);
          shellVolume.push_back(0.0);  // oriented below
        }
        for (TopExp_Explorer ex(sewn, TopAbs_FACE, TopAbs_SHELL); ex.More(); ex.Next()) allClosed = false;
        if (shells.empty()) allClosed = false;
      }
      TopoDS_Compound all;
      b.MakeCompound(all);
      if (allSingle && allClosed) {
        out.kind = Kind::kSolid;
        for (const std::vector<int>& lump : lumpShells) {
          if (lump.empty()) continue;
          TopoDS_Solid solid;
          b.MakeSolid(solid);
          // Matter inside: the file's orientation, unless the lump is
          // inside out (its faces enclose a negative volume).
          double volume = 0.0;
          for (int s : lump) volume += shellVolume[static_cast<size_t>(s)];
          for (int s : lump)
            b.Add(solid, volume < 0.0 ? shells[static_cast<size_t>(s)].Reversed() : shells[static_cast<size_t>(s)]);
          if (sewn && !BRepLib::OrientClosedSolid(solid)) {
            reason = "a closed shell that cannot be oriented";
            return false;
          }
          b.Add(all, solid);
        }
      } else {
        out.kind = allDouble && OnePlane(faces) ? Kind::kRegion : Kind::kBody;
        for (const TopoDS_Shell& s : shells) b.Add(all, s);
      }
      // One solid or shell stands alone.
      TopoDS_Iterator it(all);
      TopoDS_Shape shape = all;
      if (it.More()) {
        TopoDS_Shape only = it.Value();
        it.Next();
        if (!it.More()) shape = only;
      }
      if (body.transformed) {
        AcGeMatrix3d m;
        for (int r = 0; r < 3; ++r) {
          for (int c = 0; c < 3; ++c) m.entry[r][c] = body.scale * body.m[c][r];
          m.entry[r][3] = body.m[3][r];
        }
        void* p = &shape;
        if (tvrarx::modeler::Transform(p, m) != Acad::eOk) {
          reason = "a transform that is not a rotation, reflection, uniform scaling and move";
          return false;
        }
      }
      out.shape = shape;
    } catch (const Standard_Failure& f) {
      reason = std::string("the modeler failed: ") + f.GetMessageString();
      return false;
    }
    return true;
  }

 private:
  bool OnePlane(const std::vector<const tvrsat::Face*>& faces) const {
    const tvrsat::Face& f0 = *faces[0];
    for (const tvrsat::Face* f : faces) {
      if (std::fabs(std::fabs(Dot(f->normal, f0.normal)) - 1.0) > 1e-9) return false;
      const tvrsat::Vec3 d{f->root.x - f0.root.x, f->root.y - f0.root.y, f->root.z - f0.root.z};
      if (std::fabs(Dot(d, f0.normal)) > 1e3 * m_tolerance) return false;
    }
    return true;
  }

  // Signed volume of the cone from the origin over the face (its loops run
  // counter-clockwise about its outward normal).
  double Volume(const tvrsat::Face& face) const {
    double v = 0.0;
    const tvrsat::Vec3& o = m_model.vertices[0];  // near the body, for precision
    for (const tvrsat::Loop& loop : face.loops) {
      const tvrsat::Vec3* first = nullptr;
      const tvrsat::Vec3* previous = nullptr;
      for (const tvrsat::Coedge& c : loop.coedges) {
        const tvrsat::Edge& e = m_model.edges[static_cast<size_t>(c.edge)];
        const tvrsat::Vec3* p = &m_model.vertices[static_cast<size_t>(c.reversed ? e.end : e.start)];
        if (!first) {
          first = p;
        } else if (previous) {
          const double a[3] = {first->x - o.x, first->y - o.y, first->z - o.z};
          const double b[3] = {previous->x - o.x, previous->y - o.y, previous->z - o.z};
          const double c[3] = {p->x - o.x, p->y - o.y, p->z - o.z};
          v += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0]);
        }
        if (p != first) previous = p;
      }
    }
    return v / 6.0;
  }

  TopoDS_Vertex& Vertex(int v) {
    TopoDS_Vertex& out = m_vertices[static_cast<size_t>(v)];
    if (out.IsNull()) {
      const tvrsat::Vec3& p = m_model.vertices[static_cast<size_t>(v)];
      BRep_Builder().MakeVertex(out, gp_Pnt(p.x, p.y, p.z), m_tolerance);
    }
    return out;
  }

  // Whether two corners of a loop are one vertex or lie within the tolerance
  // of each other: the modeler takes them for one point, and what is written
  // from the face would not read back. Corners go in cells the size of the
  // tolerance, so each is compared with those of the cells around it only.
  // The model's coordinates are bounded, so cell numbers stay below 1e10.
  bool Pinched(const tvrsat::Loop& loop) const {
    std::unordered_map<uint64_t, std::vector<const tvrsat::Vec3*>> cells;
    cells.reserve(loop.coedges.size());
    auto key = [](int64_t x, int64_t y, int64_t z) {
      return static_cast<uint64_t>(x) * 73856093u ^ static_cast<uint64_t>(y) * 19349663u ^
             static_cast<uint64_t>(z) * 83492791u;
    };
    for (const tvrsat::Coedge& c : loop.coedges) {
      const tvrsat::Edge& e = m_model.edges[static_cast<size_t>(c.edge)];
      const tvrsat::Vec3& p = m_model.vertices[static_cast<size_t>(c.reversed ? e.end : e.start)];
      const int64_t cx = static_cast<int64_t>(std::floor((p.x - m_lo[0]) / m_tolerance));
      const int64_t cy = static_cast<int64_t>(std::floor((p.y - m_lo[1]) / m_tolerance));
      const int64_t cz = static_cast<int64_t>(std::floor((p.z - m_lo[2]) / m_tolerance));
      for (int64_t dx = -1; dx <= 1; ++dx)
        for (int64_t dy = -1; dy <= 1; ++dy)
          for (int64_t dz = -1; dz <= 1; ++dz) {
            auto it = cells.find(key(cx + dx, cy + dy, cz + dz));
            if (it == cells.end()) continue;
            for (const tvrsat::Vec3* q : it->second) {
              const double d[3] = {p.x - q->x, p.y - q->y, p.z - q->z};
              if (std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) <= m_tolerance) return true;
            }
          }
      cells[key(cx, cy, cz)].push_back(&p);
    }
    return false;
  }

  // The canonical edge of a model edge, made on first use.
  const TopoDS_Edge& EdgeOf(int canonical) {
    TopoDS_Edge& out = m_edges[static_cast<size_t>(canonical)];
    if (out.IsNull()) {
      // A line from the start vertex, parameter the distance along it.
      const tvrsat::Edge& e = m_model.edges[static_cast<size_t>(canonical)];
      const tvrsat::Vec3& a = m_model.vertices[static_cast<size_t>(e.start)];
      const tvrsat::Vec3& c = m_model.vertices[static_cast<size_t>(e.end)];
      const gp_Vec d(c.x - a.x, c.y - a.y, c.z - a.z);
      const double length = d.Magnitude();
      if (!(length > m_tolerance)) Standard_Failure::Raise("an edge of no length");
      BRep_Builder b;
      b.MakeEdge(out, new Geom_Line(gp_Pnt(a.x, a.y, a.z), gp_Dir(d)), m_tolerance);
      TopoDS_Vertex v0 = Vertex(e.start), v1 = Vertex(e.end);
      v0.Orientation(TopAbs_FORWARD);
      v1.Orientation(TopAbs_REVERSED);
      b.Add(out, v0);
      b.Add(out, v1);
      b.UpdateVertex(v0, 0.0, out, m_tolerance);
      b.UpdateVertex(v1, length, out, m_tolerance);
      b.Range(out, 0.0, length);
    }
    return out;
  }

  // The face on its plane, one Open CASCADE face per outer loop (a loop
  // counter-clockwise about the face's normal), each with the holes inside it.
  bool MakeFaces(const tvrsat::Face& face, std::vector<TopoDS_Face>& out, std::string& reason) {
    BRep_Builder b;
    const double sign = face.reversed ? -1.0 : 1.0;
    const gp_Dir normal(sign * face.normal.x, sign * face.normal.y, sign * face.normal.z);
    const gp_Pnt root(face.root.x, face.root.y, face.root.z);
    const gp_Ax3 axes(root, normal);
    const gp_Dir ux = axes.XDirection(), uy = axes.YDirection();
    // Each loop in the plane's own coordinates; vertices off the plane by
    // more than rounding make it no plane face.
    double off = 0.0;
    std::vector<std::vector<gp_XY>> rings(face.loops.size());
    std::vector<double> areas(face.loops.size(), 0.0);
    for (size_t l = 0; l < face.loops.size(); ++l) {
      for (const tvrsat::Coedge& c : face.loops[l].coedges) {
        const tvrsat::Edge& e = m_model.edges[static_cast<size_t>(c.edge)];
        const tvrsat::Vec3& p = m_model.vertices[static_cast<size_t>(c.reversed ? e.end : e.start)];
        const gp_Vec d(root, gp_Pnt(p.x, p.y, p.z));
        off = std::max(off, std::fabs(d.Dot(gp_Vec(normal))));
        rings[l].push_back(gp_XY(d.Dot(gp_Vec(ux)), d.Dot(gp_Vec(uy))));
      }
      const std::vector<gp_XY>& r = rings[l];
      for (size_t k = 0; k < r.size(); ++k) areas[l] += r[k].Crossed(r[(k + 1) % r.size()]) / 2;
    }
    if (off > std::max(1e-6, 1e-6 * m_size)) {
      reason = "a face whose vertices are not on its plane";
      return false;
    }
    for (const tvrsat::Loop& loop : face.loops)
      if (Pinched(loop)) {
        reason = "a loop with two corners at one place";
        return false;
      }
    std::vector<size_t> outer;
    for (size_t l = 0; l < rings.size(); ++l)
      if (areas[l] > 0.0) outer.push_back(l);
    if (outer.empty()) {
      reason = "a face without an outer loop";
      return false;
    }
    // Holes go with the smallest outer loop around their first corner.
    std::vector<std::vector<size_t>> loopsOf(outer.size());
    for (size_t k = 0; k < outer.size(); ++k) loopsOf[k].push_back(outer[k]);
    for (size_t l = 0; l < rings.size(); ++l) {
      if (areas[l] > 0.0) continue;
      size_t best = 0;
      double bestArea = -1.0;
      for (size_t k = 0; k < outer.size(); ++k) {
        const double a = areas[outer[k]];
        if (outer.size() > 1 && !Inside(rings[outer[k]], rings[l][0])) continue;
        if (bestArea < 0.0 || a < bestArea) {
          best = k;
          bestArea = a;
        }
      }
      loopsOf[best].push_back(l);
    }
    const double tolerance = std::max(m_tolerance, 2 * off);
    Handle(Geom_Plane) plane = new Geom_Plane(root, normal);
    for (const std::vector<size_t>& loops : loopsOf) {
      TopoDS_Face f;
      b.MakeFace(f, plane, tolerance);
      for (size_t l : loops) {
        TopoDS_Wire w;
        b.MakeWire(w);
        for (const tvrsat::Coedge& c : face.loops[l].coedges) {
          const int e = m_canonical[static_cast<size_t>(c.edge)];
          const bool reversed = c.reversed != (m_model.edges[static_cast<size_t>(c.edge)].start !=
                                               m_model.edges[static_cast<size_t>(e)].start);
          const TopoDS_Edge& edge = EdgeOf(e);
          b.Add(w, reversed ? edge.Reversed() : TopoDS_Shape(edge));
        }
        w.Closed(true);
        b.Add(f, w);
      }
      if (off > m_tolerance)
        for (TopExp_Explorer ex(f, TopAbs_VERTEX); ex.More(); ex.Next())
          b.UpdateVertex(TopoDS::Vertex(ex.Current()), 2 * off);
      out.push_back(f);
    }
    return true;
  }

  // Whether p lies inside the polygon (even-odd rule).
  static bool Inside(const std::vector<gp_XY>& ring, const gp_XY& p) {
    bool in = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
      const gp_XY& a = ring[i];
      const gp_XY& c = ring[j];
      if ((a.Y() > p.Y()) != (c.Y() > p.Y()) && p.X() < (c.X() - a.X()) * (p.Y() - a.Y()) / (c.Y() - a.Y()) + a.X())
        in = !in;
    }
    return in;
  }

  const tvrsat::Model& m_model;
  double m_size = 0.0, m_tolerance = 1e-7;
  double m_lo[3] = {0, 0, 0};
  std::vector<int> m_canonical;
  std::vector<TopoDS_Vertex> m_vertices;
  std::vector<TopoDS_Edge> m_edges;
};

AcDbEntity* MakeEntity(const Built& built) {
  switch (built.kind) {
    case Kind::kSolid: {
      AcDb3dSolid* e = new AcDb3dSolid();
      e->setBody(&built.shape);
      return e;
    }
    case Kind::kRegion: {
      AcDbRegion* e = new AcDbRegion();
      e->setBody(&built.shape);
      return e;
    }
    default: {
      AcDbBody* e = new AcDbBody();
      e->setBody(&built.shape);
      return e;
    }
  }
}

// The modeler body of a solid, region or body; NULL for other entities.
const TopoDS_Shape* ShapeOfEntity(const AcDbEntity* ent) {
  if (const AcDb3dSolid* s = AcDb3dSolid::cast(ent)) return tvrarx::modeler::ShapeOf(s->body());
  if (const AcDbBody* s = AcDbBody::cast(ent)) return tvrarx::modeler::ShapeOf(s->body());
  if (const AcDbRegion* s = AcDbRegion::cast(ent)) return tvrarx::modeler::ShapeOf(s->body());
  return nullptr;
}

// A shape as polygons for the writer: planar faces bounded by one wire of
// straight edges as they are, else every face as its facets.
Acad::ErrorStatus Polygons(const TopoDS_Shape& shape, std::vector<tvrsat::Vec3>& points, std::vector<size_t>& starts,
                           std::vector<int>& indices) {
  points.clear();
  starts.clear();
  indices.clear();
  bool exact = true;
  try {
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More() && exact; ex.Next()) {
      const TopoDS_Face& face = TopoDS::Face(ex.Current());
      GeomAdaptor_Surface surface(BRep_Tool::Surface(face));
      int wires = 0;
      for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next()) ++wires;
      if (surface.GetType() != GeomAbs_Plane || wires != 1) exact = false;
      for (TopExp_Explorer e(face, TopAbs_EDGE); e.More() && exact; e.Next()) {
        double first, last;
        Handle(Geom_Curve) curve = BRep_Tool::Curve(TopoDS::Edge(e.Current()), first, last);
        if (curve.IsNull() || !curve->IsKind(STANDARD_TYPE(Geom_Line))) exact = false;
      }
    }
    if (exact) {
      for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face& face = TopoDS::Face(ex.Current());
        GeomAdaptor_Surface surface(BRep_Tool::Surface(face));
        starts.push_back(indices.size());
        TopoDS_Wire wire;
        for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next()) wire = TopoDS::Wire(w.Current());
        std::vector<gp_Pnt> corners;
        for (BRepTools_WireExplorer e(wire, face); e.More(); e.Next())
          corners.push_back(BRep_Tool::Pnt(e.CurrentVertex()));
        // Counter-clockwise about the face's outward normal.
        gp_Vec newell(0, 0, 0);
        for (size_t k = 0; k < corners.size(); ++k) {
          const gp_Pnt& a = corners[k];
          const gp_Pnt& c = corners[(k + 1) % corners.size()];
          newell += gp_Vec((a.Y() - c.Y()) * (a.Z() + c.Z()), (a.Z() - c.Z()) * (a.X() + c.X()),
                           (a.X() - c.X()) * (a.Y() + c.Y()));
        }
        gp_Vec outward(surface.Plane().Axis().Direction());
        if (face.Orientation() == TopAbs_REVERSED) outward.Reverse();
        if (newell.Dot(outward) < 0) std::reverse(corners.begin(), corners.end());
        for (const gp_Pnt& p : corners) {
          indices.push_back(static_cast<int>(points.size()));
          points.push_back(tvrsat::Vec3{p.X(), p.Y(), p.Z()});
        }
      }
      starts.push_back(indices.size());
      return Acad::eOk;
    }
  } catch (const Standard_Failure&) {
    return Acad::eGeneralModelingFailure;
  }
  std::vector<gp_Pnt> corners;
  Acad::ErrorStatus es = tvrarx::modeler::Facets(shape, corners);
  if (es != Acad::eOk) return es;
  for (size_t i = 0; i < corners.size(); ++i) {
    if (i % 3 == 0) starts.push_back(indices.size());
    indices.push_back(static_cast<int>(points.size()));
    points.push_back(tvrsat::Vec3{corners[i].X(), corners[i].Y(), corners[i].Z()});
  }
  starts.push_back(indices.size());
  return Acad::eOk;
}

// Text to a temporary file beside the path, renamed over it: an older file
// stays as it was when anything fails.
bool WriteAtomically(const std::string& path, const std::string& text) {
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(&temp[0]);
  if (fd < 0) return false;
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  size_t done = 0;
  bool ok = true;
  while (ok && done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  ok = (close(fd) == 0) && ok;
  ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
}

}  // namespace

namespace {

// Coordinates beyond this, before or after a body's transform, are refused
// (see the README): sizes, their squares and the triple products of volumes
// stay finite, and the modeler never meets its own "infinite" values.
const double kMaxCoordinate = 1e12;

bool InRange(double x, double y, double z) {
  return std::fabs(x) <= kMaxCoordinate && std::fabs(y) <= kMaxCoordinate && std::fabs(z) <= kMaxCoordinate;
}

// Whether every point of the model, and every point of a body after its
// transform, lies within the bound.
bool CoordinatesInRange(const tvrsat::Model& model, std::string& reason) {
  reason = "a coordinate that is not finite or beyond 1e12";
  for (const tvrsat::Vec3& v : model.vertices)
    if (!InRange(v.x, v.y, v.z)) return false;
  for (const tvrsat::Body& body : model.bodies)
    for (const tvrsat::Lump& lump : body.lumps)
      for (const tvrsat::Shell& shell : lump.shells)
        for (const tvrsat::Face& face : shell.faces) {
          if (!InRange(face.root.x, face.root.y, face.root.z)) return false;
          if (!body.transformed) continue;
          for (const tvrsat::Loop& loop : face.loops)
            for (const tvrsat::Coedge& c : loop.coedges) {
              const tvrsat::Edge& e = model.edges[static_cast<size_t>(c.edge)];
              for (int v : {e.start, e.end}) {
                const tvrsat::Vec3& p = model.vertices[static_cast<size_t>(v)];
                double q[3];
                for (int k = 0; k < 3; ++k)
                  q[k] = body.scale * (p.x * body.m[0][k] + p.y * body.m[1][k] + p.z * body.m[2][k]) + body.m[3][k];
                if (!InRange(q[0], q[1], q[2])) return false;
              }
            }
        }
  reason.clear();
  return true;
}

Acad::ErrorStatus Shapes(std::string text, std::vector<Built>& built, std::string* reason) {
  std::string why;
  tvrsat::Model model;
  if (tvrsat::ReadModel(std::move(text), model, why) != tvrsat::Status::kOk || !CoordinatesInRange(model, why)) {
    if (reason) *reason = why;
    return Acad::eCannotRestoreFromAcisFile;
  }
  ShapeBuilder builder(model);
  for (const tvrsat::Body& body : model.bodies) {
    Built one;
    if (!builder.Build(body, one, why)) {
      if (reason) *reason = why;
      built.clear();
      return Acad::eCannotRestoreFromAcisFile;
    }
    if (!one.shape.IsNull()) built.push_back(one);
  }
  return Acad::eOk;
}

// Shapes, with whatever the modeler or the library throws (Open CASCADE's
// failures, running out of memory) turned into a refusal.
Acad::ErrorStatus SafeShapes(std::string text, std::vector<Built>& built, std::string* reason) {
  try {
    return Shapes(std::move(text), built, reason);
  } catch (const Standard_Failure& f) {
    if (reason) *reason = std::string("the modeler failed: ") + f.GetMessageString();
  } catch (const std::exception& e) {
    if (reason) *reason = std::string("reading failed: ") + e.what();
  } catch (...) {
    if (reason) *reason = "reading failed";
  }
  built.clear();
  return Acad::eCannotRestoreFromAcisFile;
}

}  // namespace

Acad::ErrorStatus EntitiesFromSat(std::string text, std::vector<AcDbEntity*>& out, std::string* reason) {
  out.clear();
  std::vector<Built> built;
  Acad::ErrorStatus es = SafeShapes(std::move(text), built, reason);
  if (es != Acad::eOk) return es;
  try {
    out.reserve(built.size());
    for (const Built& b : built) out.push_back(MakeEntity(b));
  } catch (...) {
    for (AcDbEntity* e : out) delete e;
    out.clear();
    if (reason) *reason = "out of memory";
    return Acad::eCannotRestoreFromAcisFile;
  }
  return Acad::eOk;
}

AcDbEntity* EntityFromSat(const std::string& text, const std::string& dxfType, std::string* reason) {
  std::vector<Built> built;
  if (SafeShapes(text, built, reason) != Acad::eOk) return nullptr;
  if (built.empty()) {
    if (reason) *reason = "no body";
    return nullptr;
  }
  try {
    Built all;
    all.kind = dxfType == "3DSOLID" ? Kind::kSolid : dxfType == "REGION" ? Kind::kRegion : Kind::kBody;
    if (built.size() == 1) {
      all.shape = built[0].shape;
    } else {
      TopoDS_Compound c;
      BRep_Builder b;
      b.MakeCompound(c);
      for (const Built& one : built) b.Add(c, one.shape);
      all.shape = c;
    }
    return MakeEntity(all);
  } catch (...) {
    if (reason) *reason = "the modeler failed";
    return nullptr;
  }
}

}  // namespace acis
}  // namespace tvrarx

Acad::ErrorStatus AcDbBody::acisIn(const ACHAR* fileName, AcDbVoidPtrArray& ents) {
  if (!fileName || !*fileName) return Acad::eInvalidInput;
  std::FILE* file = std::fopen(TvrHostPath(std::wstring(fileName)).c_str(), "rb");
  if (!file) return Acad::eFileNotFound;
  std::string text;
  bool tooLarge = false;
  try {
    struct stat st;
    if (fstat(fileno(file), &st) == 0 && st.st_size > 0) text.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  } catch (const std::exception&) {
    tooLarge = true;  // more than memory holds
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return Acad::eFileNotFound;  // a folder, or unreadable
  if (tooLarge) return Acad::eCannotRestoreFromAcisFile;
  std::vector<AcDbEntity*> made;
  Acad::ErrorStatus es = tvrarx::acis::EntitiesFromSat(std::move(text), made, nullptr);
  if (es != Acad::eOk) return es;
  const int before = ents.length();
  try {
    for (AcDbEntity* e : made) ents.append(e);
  } catch (const std::exception&) {
    ents.setLogicalLength(before);
    for (AcDbEntity* e : made) delete e;
    return Acad::eCannotRestoreFromAcisFile;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBody::acisOut(const ACHAR* fileName, const AcDbVoidPtrArray& ents) {
  if (!fileName || !*fileName || ents.isEmpty()) return Acad::eInvalidInput;
  std::vector<tvrsat::WriteBody> bodies(static_cast<size_t>(ents.length()));
  std::vector<tvrsat::Vec3> points;
  std::vector<size_t> starts;
  std::vector<int> indices;
  std::string reason;
  for (int i = 0; i < ents.length(); ++i) {
    const AcDbEntity* ent = static_cast<const AcDbEntity*>(ents[i]);
    if (!ent) return Acad::eNullEntityPointer;
    if (!ent->isReadEnabled()) return Acad::eNotOpenForRead;
    const TopoDS_Shape* shape = tvrarx::acis::ShapeOfEntity(ent);
    if (!shape) return Acad::eInvalidInput;
    Acad::ErrorStatus es = tvrarx::acis::Polygons(*shape, points, starts, indices);
    if (es != Acad::eOk) return es;
    if (!tvrsat::BodyFromPolygons(points, starts, indices, true, bodies[static_cast<size_t>(i)], reason))
      return Acad::eGeneralModelingFailure;
  }
  std::string text;
  if (!tvrsat::Write(bodies, text, reason)) return Acad::eGeneralModelingFailure;
  return tvrarx::acis::WriteAtomically(TvrHostPath(std::wstring(fileName)), text) ? Acad::eOk : Acad::eFileAccessErr;
}
