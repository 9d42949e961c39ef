// The polyhedral writer: bodies of planar faces with straight edges as SAT
// text of save version 700. Records are numbered in advance, so that the
// text is written in one pass: the bodies first (readers expect the top-level
// bodies there), then per body its lumps, shells, faces, loops, planes,
// coedges, edges, curves, vertices and points.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <functional>
#include <unordered_map>

#include "tvrsat.h"

namespace tvrsat {
namespace {

// The text, handed to the sink in pieces of about a megabyte.
class Out {
 public:
  explicit Out(const std::function<bool(const char*, size_t)>& sink) : m_sink(sink) { m_s.reserve(kPiece + 4096); }
  Out& operator<<(const char* text) {
    m_s += text;
    if (m_s.size() >= kPiece) Flush();
    return *this;
  }
  Out& Text(const char* text, size_t length) {
    m_s.append(text, length);
    return *this;
  }
  // A triple of numbers with the sign of each turned.
  Out& Negated(const char* text, size_t length) {
    for (size_t i = 0; i < length; ++i) {
      m_s += text[i];
      if (text[i] == ' ' && i + 1 < length) {
        if (text[i + 1] == '-')
          ++i;
        else if (!(text[i + 1] == '0' && (i + 2 == length || text[i + 2] == ' ')))
          m_s += '-';
      }
    }
    return *this;
  }
  Out& Ptr(long long index) {
    char buf[24];
    buf[0] = ' ';
    buf[1] = '$';
    auto r = std::to_chars(buf + 2, buf + sizeof buf, index);
    m_s.append(buf, r.ptr);
    return *this;
  }
  Out& Num(double value) {
    if (value == 0.0) value = 0.0;  // no "-0"
    char buf[40];
    buf[0] = ' ';
    auto r = std::to_chars(buf + 1, buf + sizeof buf, value);
    m_s.append(buf, r.ptr);
    return *this;
  }
  Out& Int(long long value) {
    char buf[24];
    buf[0] = ' ';
    auto r = std::to_chars(buf + 1, buf + sizeof buf, value);
    m_s.append(buf, r.ptr);
    return *this;
  }
  // False when the sink refused a piece.
  bool Flush() {
    if (m_ok && !m_s.empty()) m_ok = m_sink(m_s.data(), m_s.size());
    m_s.clear();
    return m_ok;
  }
  std::string& buffer() { return m_s; }

 private:
  static constexpr size_t kPiece = 1 << 20;
  const std::function<bool(const char*, size_t)>& m_sink;
  std::string m_s;
  bool m_ok = true;
};

// Spellings of number triples, " x y z", kept end to end in one string.
class Triples {
 public:
  void Add(double x, double y, double z) {
    m_start.push_back(m_text.size());
    char buf[40];
    for (double v : {x, y, z}) {
      if (v == 0.0) v = 0.0;
      buf[0] = ' ';
      auto r = std::to_chars(buf + 1, buf + sizeof buf, v);
      m_text.append(buf, r.ptr);
    }
  }
  const char* text(size_t i) const { return m_text.data() + m_start[i]; }
  size_t length(size_t i) const { return (i + 1 < m_start.size() ? m_start[i + 1] : m_text.size()) - m_start[i]; }

 private:
  std::string m_text;
  std::vector<size_t> m_start;
};

Vec3 Sub(const Vec3& a, const Vec3& b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}; }
double Length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Newell's normal of a polygon, of unit length; false when it has no area.
bool Normal(const std::vector<Vec3>& vs, const std::vector<int>& loop, Vec3& n) {
  n = Vec3();
  for (size_t i = 0; i < loop.size(); ++i) {
    const Vec3& a = vs[static_cast<size_t>(loop[i])];
    const Vec3& b = vs[static_cast<size_t>(loop[(i + 1) % loop.size()])];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  const double len = Length(n);
  if (!(len > 0.0) || !std::isfinite(len)) return false;
  n = Vec3{n.x / len, n.y / len, n.z / len};
  return true;
}

struct Layout {
  // Record index of the first record of each kind in the body.
  long long lumps, shells, faces, loops, planes, coedges, edges, curves, vertices, points, end;
};

}  // namespace

bool Write(const std::vector<WriteBody>& bodies, std::string& out, std::string& error) {
  return Write(
      bodies,
      [&out](const char* text, size_t length) {
        out.append(text, length);
        return true;
      },
      error);
}

bool Write(const std::vector<WriteBody>& bodies, const std::function<bool(const char*, size_t)>& sink,
           std::string& error) {
  // Check every body before anything is written.
  for (size_t b = 0; b < bodies.size(); ++b) {
    const WriteBody& body = bodies[b];
    for (const Vec3& v : body.vertices)
      if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
        error = "a coordinate is not finite";
        return false;
      }
    if (body.faceLump.size() != body.faces.size()) {
      error = "faces without a lump";
      return false;
    }
    for (size_t f = 0; f < body.faces.size(); ++f) {
      const std::vector<int>& loop = body.faces[f];
      if (loop.size() < 3) {
        error = "a face of fewer than three vertices";
        return false;
      }
      for (int v : loop)
        if (v < 0 || static_cast<size_t>(v) >= body.vertices.size()) {
          error = "a vertex index outside the vertices";
          return false;
        }
      if (body.faceLump[f] < 0 || static_cast<size_t>(body.faceLump[f]) >= body.lumpSolid.size()) {
        error = "a face of no lump";
        return false;
      }
    }
    if (!body.faceShell.empty()) {
      if (body.faceShell.size() != body.faces.size()) {
        error = "faces without a shell";
        return false;
      }
      std::vector<int> lumpOf(body.faces.size(), -1);
      for (size_t f = 0; f < body.faces.size(); ++f) {
        const int shell = body.faceShell[f];
        if (shell < 0 || static_cast<size_t>(shell) >= body.faces.size()) {
          error = "a face of no shell";
          return false;
        }
        int& lump = lumpOf[static_cast<size_t>(shell)];
        if (lump >= 0 && lump != body.faceLump[f]) {
          error = "a shell of two lumps";
          return false;
        }
        lump = body.faceLump[f];
      }
    }
  }

  std::string date = "Thu Jan 01 00:00:00 1970";
  {
    const std::time_t now = std::time(nullptr);
    char buf[64];
    if (const std::tm* tm = std::gmtime(&now))
      if (std::strftime(buf, sizeof buf, "%a %b %d %H:%M:%S %Y", tm) > 0) date = buf;
  }
  static const char kProduct[] = "Tovarel Ombrel";
  static const char kAcis[] = "ACIS 7.0 NT";
  Out o(sink);
  o << "700 0";
  o.Int(static_cast<long long>(bodies.size())) << " 0 \n@";
  o.buffer() += std::to_string(sizeof kProduct - 1) + " " + kProduct + " @" + std::to_string(sizeof kAcis - 1) + " " +
         kAcis + " @" + std::to_string(date.size()) + " " + date + " \n";
  o << "1 9.9999999999999995e-007 1e-010 \n";

  // Bodies first; the records of body b start at start[b].
  long long next = static_cast<long long>(bodies.size());
  std::vector<long long> firstLump(bodies.size());
  struct Plan {
    Layout at;
    std::vector<int> faceOrder;              // faces grouped by lump, then by shell
    std::vector<long long> lumpFirstShell;   // record of the first shell of each lump
    std::vector<int> shellLump;              // per shell record: its lump
    std::vector<long long> shellFirstFace;   // per shell record: its first face, -1 none
    std::vector<long long> faceShellRecord;  // per face in order: its shell record
    std::vector<int> vertexIndex;          // body vertex -> written vertex, -1 unused
    std::vector<int> usedVertices;
    std::vector<int> coedgeEdge, coedgePartner, edgeStart, edgeEnd, edgeCoedge, vertexEdge;
    std::vector<bool> coedgeReversed;
    std::vector<long long> faceFirstCoedge;
  };
  std::vector<Plan> plans(bodies.size());

  for (size_t b = 0; b < bodies.size(); ++b) {
    const WriteBody& body = bodies[b];
    Plan& p = plans[b];
    const size_t lumpCount = body.lumpSolid.size();
    auto ShellOf = [&](int f) {
      return body.faceShell.empty() ? body.faceLump[static_cast<size_t>(f)] : body.faceShell[static_cast<size_t>(f)];
    };
    p.faceOrder.resize(body.faces.size());
    for (size_t f = 0; f < body.faces.size(); ++f) p.faceOrder[f] = static_cast<int>(f);
    std::stable_sort(p.faceOrder.begin(), p.faceOrder.end(), [&](int x, int y) {
      const int lx = body.faceLump[static_cast<size_t>(x)], ly = body.faceLump[static_cast<size_t>(y)];
      return lx < ly || (lx == ly && ShellOf(x) < ShellOf(y));
    });
    // Shells in that order, counted from 0; a lump without faces keeps one
    // empty shell.
    p.lumpFirstShell.assign(lumpCount, -1);
    for (size_t k = 0, lump = 0; lump < lumpCount; ++lump) {
      p.lumpFirstShell[lump] = static_cast<long long>(p.shellLump.size());
      if (k == p.faceOrder.size() || body.faceLump[static_cast<size_t>(p.faceOrder[k])] != static_cast<int>(lump)) {
        p.shellLump.push_back(static_cast<int>(lump));
        p.shellFirstFace.push_back(-1);
        continue;
      }
      while (k < p.faceOrder.size() && body.faceLump[static_cast<size_t>(p.faceOrder[k])] == static_cast<int>(lump)) {
        const int shell = ShellOf(p.faceOrder[k]);
        p.shellLump.push_back(static_cast<int>(lump));
        p.shellFirstFace.push_back(static_cast<long long>(k));
        for (; k < p.faceOrder.size() && body.faceLump[static_cast<size_t>(p.faceOrder[k])] == static_cast<int>(lump) &&
               ShellOf(p.faceOrder[k]) == shell;
             ++k)
          p.faceShellRecord.push_back(static_cast<long long>(p.shellLump.size()) - 1);
      }
    }
    // Edges by pair of vertices; coedges in face order.
    std::unordered_map<uint64_t, int> edgeOf;
    edgeOf.reserve(body.faces.size() * 2);
    p.vertexIndex.assign(body.vertices.size(), -1);
    std::vector<int> ringNext;
    for (int f : p.faceOrder) {
      p.faceFirstCoedge.push_back(static_cast<long long>(p.coedgeEdge.size()));
      const std::vector<int>& loop = body.faces[static_cast<size_t>(f)];
      for (size_t i = 0; i < loop.size(); ++i) {
        const int a = loop[i], c = loop[(i + 1) % loop.size()];
        for (int v : {a, c})
          if (p.vertexIndex[static_cast<size_t>(v)] < 0) {
            p.vertexIndex[static_cast<size_t>(v)] = static_cast<int>(p.usedVertices.size());
            p.usedVertices.push_back(v);
            p.vertexEdge.push_back(-1);
          }
        const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(std::min(a, c))) << 32) |
                             static_cast<uint32_t>(std::max(a, c));
        auto it = edgeOf.emplace(key, static_cast<int>(p.edgeStart.size()));
        const int edge = it.first->second;
        const int coedge = static_cast<int>(p.coedgeEdge.size());
        if (it.second) {
          p.edgeStart.push_back(a);
          p.edgeEnd.push_back(c);
          p.edgeCoedge.push_back(coedge);
          ringNext.push_back(-1);
          p.vertexEdge[static_cast<size_t>(p.vertexIndex[static_cast<size_t>(a)])] = edge;
          p.vertexEdge[static_cast<size_t>(p.vertexIndex[static_cast<size_t>(c)])] = edge;
        }
        p.coedgeEdge.push_back(edge);
        p.coedgeReversed.push_back(p.edgeStart[static_cast<size_t>(edge)] != a);
        // Insert into the edge's ring of coedges after its first coedge.
        p.coedgePartner.push_back(-1);
        if (!it.second) {
          const int head = p.edgeCoedge[static_cast<size_t>(edge)];
          const int after = p.coedgePartner[static_cast<size_t>(head)];
          p.coedgePartner[static_cast<size_t>(coedge)] = after < 0 ? head : after;
          p.coedgePartner[static_cast<size_t>(head)] = coedge;
        }
      }
    }
    const long long faces = static_cast<long long>(body.faces.size());
    const long long coedges = static_cast<long long>(p.coedgeEdge.size());
    const long long edges = static_cast<long long>(p.edgeStart.size());
    const long long vertices = static_cast<long long>(p.usedVertices.size());
    p.at.lumps = next;
    p.at.shells = p.at.lumps + static_cast<long long>(lumpCount);
    p.at.faces = p.at.shells + static_cast<long long>(p.shellLump.size());
    p.at.loops = p.at.faces + faces;
    p.at.planes = p.at.loops + faces;
    p.at.coedges = p.at.planes + faces;
    p.at.edges = p.at.coedges + coedges;
    p.at.curves = p.at.edges + edges;
    p.at.vertices = p.at.curves + edges;
    p.at.points = p.at.vertices + vertices;
    p.at.end = p.at.points + vertices;
    next = p.at.end;
    firstLump[b] = lumpCount > 0 ? p.at.lumps : -1;
  }

  for (size_t b = 0; b < bodies.size(); ++b) {
    o << "body $-1 -1 $-1";
    o.Ptr(firstLump[b]) << " $-1 $-1 #\n";
  }
  for (size_t b = 0; b < bodies.size(); ++b) {
    const WriteBody& body = bodies[b];
    const Plan& p = plans[b];
    const long long lumpCount = static_cast<long long>(body.lumpSolid.size());
    for (long long l = 0; l < lumpCount; ++l) {
      o << "lump $-1 -1 $-1";
      o.Ptr(l + 1 < lumpCount ? p.at.lumps + l + 1 : -1)
              .Ptr(p.at.shells + p.lumpFirstShell[static_cast<size_t>(l)])
              .Ptr(static_cast<long long>(b))
          << " #\n";
    }
    const size_t shellCount = p.shellLump.size();
    for (size_t s = 0; s < shellCount; ++s) {
      const bool lastOfLump = s + 1 == shellCount || p.shellLump[s + 1] != p.shellLump[s];
      o << "shell $-1 -1 $-1";
      o.Ptr(lastOfLump ? -1 : p.at.shells + static_cast<long long>(s) + 1) << " $-1";
      o.Ptr(p.shellFirstFace[s] < 0 ? -1 : p.at.faces + p.shellFirstFace[s]) << " $-1";
      o.Ptr(p.at.lumps + p.shellLump[s]) << " #\n";
    }
    const size_t faceCount = p.faceOrder.size();
    for (size_t k = 0; k < faceCount; ++k) {
      const int lump = body.faceLump[static_cast<size_t>(p.faceOrder[k])];
      const long long shell = p.faceShellRecord[k];
      const bool lastOfShell = k + 1 == faceCount || p.faceShellRecord[k + 1] != shell;
      o << "face $-1 -1 $-1";
      o.Ptr(lastOfShell ? -1 : p.at.faces + static_cast<long long>(k) + 1)
              .Ptr(p.at.loops + static_cast<long long>(k))
              .Ptr(p.at.shells + shell)
          << " $-1";
      o.Ptr(p.at.planes + static_cast<long long>(k))
          << (body.lumpSolid[static_cast<size_t>(lump)] ? " forward single #\n" : " forward double out #\n");
    }
    for (size_t k = 0; k < faceCount; ++k) {
      o << "loop $-1 -1 $-1 $-1";
      o.Ptr(p.at.coedges + p.faceFirstCoedge[k]).Ptr(p.at.faces + static_cast<long long>(k)) << " #\n";
    }
    // Every coordinate and edge direction is spelt once: points, plane
    // roots and curve roots share the vertices' text; a plane's u direction
    // is its first coedge's direction.
    Triples vertexText, directionText;
    std::vector<double> edgeLength(p.edgeStart.size());
    for (size_t v = 0; v < p.usedVertices.size(); ++v) {
      const Vec3& x = body.vertices[static_cast<size_t>(p.usedVertices[v])];
      vertexText.Add(x.x, x.y, x.z);
    }
    for (size_t e = 0; e < p.edgeStart.size(); ++e) {
      const Vec3 d = Sub(body.vertices[static_cast<size_t>(p.edgeEnd[e])], body.vertices[static_cast<size_t>(p.edgeStart[e])]);
      const double len = Length(d);
      if (!(len > 0.0) || !std::isfinite(len)) {
        error = "an edge of no length";
        return false;
      }
      edgeLength[e] = len;
      directionText.Add(d.x / len, d.y / len, d.z / len);
    }
    for (size_t k = 0; k < faceCount; ++k) {
      const std::vector<int>& loop = body.faces[static_cast<size_t>(p.faceOrder[k])];
      Vec3 n;
      if (!Normal(body.vertices, loop, n)) {
        error = "a face without area";
        return false;
      }
      const size_t firstCoedge = static_cast<size_t>(p.faceFirstCoedge[k]);
      const size_t edge = static_cast<size_t>(p.coedgeEdge[firstCoedge]);
      o << "plane-surface $-1 -1 $-1";
      const size_t root = static_cast<size_t>(p.vertexIndex[static_cast<size_t>(loop[0])]);
      o.Text(vertexText.text(root), vertexText.length(root)).Num(n.x).Num(n.y).Num(n.z);
      if (p.coedgeReversed[firstCoedge])
        o.Negated(directionText.text(edge), directionText.length(edge));
      else
        o.Text(directionText.text(edge), directionText.length(edge));
      o << " forward_v I I I I #\n";
    }
    for (size_t k = 0; k < faceCount; ++k) {
      const long long first = p.faceFirstCoedge[k];
      const long long count = static_cast<long long>(body.faces[static_cast<size_t>(p.faceOrder[k])].size());
      for (long long i = 0; i < count; ++i) {
        const long long c = first + i;
        o << "coedge $-1 -1 $-1";
        o.Ptr(p.at.coedges + first + (i + 1) % count)
            .Ptr(p.at.coedges + first + (i + count - 1) % count)
            .Ptr(p.coedgePartner[static_cast<size_t>(c)] < 0 ? -1 : p.at.coedges + p.coedgePartner[static_cast<size_t>(c)])
            .Ptr(p.at.edges + p.coedgeEdge[static_cast<size_t>(c)])
            << (p.coedgeReversed[static_cast<size_t>(c)] ? " reversed" : " forward");
        o.Ptr(p.at.loops + static_cast<long long>(k)) << " $-1 #\n";
      }
    }
    const size_t edgeCount = p.edgeStart.size();
    for (size_t e = 0; e < edgeCount; ++e) {
      o << "edge $-1 -1 $-1";
      o.Ptr(p.at.vertices + p.vertexIndex[static_cast<size_t>(p.edgeStart[e])]).Num(0.0);
      o.Ptr(p.at.vertices + p.vertexIndex[static_cast<size_t>(p.edgeEnd[e])]).Num(edgeLength[e]);
      o.Ptr(p.at.coedges + p.edgeCoedge[e]).Ptr(p.at.curves + static_cast<long long>(e)) << " forward @7 unknown #\n";
    }
    for (size_t e = 0; e < edgeCount; ++e) {
      o << "straight-curve $-1 -1 $-1";
      const size_t start = static_cast<size_t>(p.vertexIndex[static_cast<size_t>(p.edgeStart[e])]);
      o.Text(vertexText.text(start), vertexText.length(start)).Text(directionText.text(e), directionText.length(e))
          << " I I #\n";
    }
    for (size_t v = 0; v < p.usedVertices.size(); ++v) {
      o << "vertex $-1 -1 $-1";
      o.Ptr(p.at.edges + p.vertexEdge[v]).Ptr(p.at.points + static_cast<long long>(v)) << " #\n";
    }
    for (size_t v = 0; v < p.usedVertices.size(); ++v) {
      o << "point $-1 -1 $-1";
      o.Text(vertexText.text(v), vertexText.length(v)) << " #\n";
    }
  }
  o << "End-of-ACIS-data \n";
  if (!o.Flush()) {
    error = "the text could not be written";
    return false;
  }
  return true;
}

}  // namespace tvrsat
