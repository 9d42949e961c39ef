// A face-vertex mesh as a body for the writer: welding, dropping collapsed
// faces, splitting non-planar quads, orienting each connected part and
// telling closed parts (solids) from open ones.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <unordered_map>

#include "tvrsat.h"

namespace tvrsat {
namespace {

Vec3 Sub(const Vec3& a, const Vec3& b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Cross(const Vec3& a, const Vec3& b) {
  return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Length(const Vec3& v) { return std::sqrt(Dot(v, v)); }

struct PointKey {
  uint64_t bits[3];
  bool operator==(const PointKey& o) const { return std::memcmp(bits, o.bits, sizeof bits) == 0; }
};
struct PointHash {
  size_t operator()(const PointKey& k) const {
    uint64_t h = 1469598103934665603ull;
    for (uint64_t b : k.bits) h = (h ^ b) * 1099511628211ull + (b >> 29);
    return static_cast<size_t>(h ^ (h >> 32));
  }
};
PointKey KeyOf(const Vec3& v) {
  PointKey k;
  const double c[3] = {v.x + 0.0, v.y + 0.0, v.z + 0.0};  // -0 welds with 0
  for (int i = 0; i < 3; ++i) std::memcpy(&k.bits[i], &c[i], 8);
  return k;
}

// Twice the area vector of a triangle; zero (or too small to trust against
// its edges) means the triangle collapsed.
bool HasArea(const Vec3& a, const Vec3& b, const Vec3& c) {
  const Vec3 n = Cross(Sub(b, a), Sub(c, a));
  const double longest = std::max({Length(Sub(b, a)), Length(Sub(c, b)), Length(Sub(a, c))});
  return Length(n) > 1e-12 * longest * longest && longest > 0.0;
}

struct Find {
  std::vector<int> parent;
  explicit Find(size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
  int Root(int x) {
    while (parent[static_cast<size_t>(x)] != x) {
      parent[static_cast<size_t>(x)] = parent[static_cast<size_t>(parent[static_cast<size_t>(x)])];
      x = parent[static_cast<size_t>(x)];
    }
    return x;
  }
  void Join(int a, int b) { parent[static_cast<size_t>(Root(a))] = Root(b); }
};

}  // namespace

bool BodyFromMesh(const std::vector<Vec3>& points, const std::vector<int>& quads, bool solids, WriteBody& body,
                  std::string& error) {
  if (quads.size() % 4 != 0) {
    error = "a face without four indices";
    return false;
  }
  std::vector<size_t> starts;
  std::vector<int> indices;
  indices.reserve(quads.size());
  for (size_t f = 0; f < quads.size(); f += 4) {
    starts.push_back(indices.size());
    indices.insert(indices.end(), quads.begin() + static_cast<long>(f),
                   quads.begin() + static_cast<long>(f + (quads[f + 2] == quads[f + 3] ? 3 : 4)));
  }
  starts.push_back(indices.size());
  return BodyFromPolygons(points, starts, indices, solids, body, error);
}

bool BodyFromPolygons(const std::vector<Vec3>& points, const std::vector<size_t>& starts,
                      const std::vector<int>& quads, bool solids, WriteBody& body, std::string& error) {
  body = WriteBody();
  if (points.empty() || starts.size() < 2) {
    error = "the mesh is empty";
    return false;
  }
  for (size_t i = 0; i < points.size(); ++i) {
    const Vec3& p = points[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
      error = "vertex " + std::to_string(i) + " has a coordinate that is not finite";
      return false;
    }
  }
  for (size_t i = 0; i < quads.size(); ++i)
    if (quads[i] < 0 || static_cast<size_t>(quads[i]) >= points.size()) {
      error = "face " + std::to_string(std::upper_bound(starts.begin(), starts.end(), i) - starts.begin() - 1) +
              " has a vertex index outside the vertices";
      return false;
    }

  // Weld equal points.
  std::vector<int> weld(points.size());
  {
    std::unordered_map<PointKey, int, PointHash> first;
    first.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      auto it = first.emplace(KeyOf(points[i]), static_cast<int>(body.vertices.size()));
      if (it.second) body.vertices.push_back(points[i]);
      weld[i] = it.first->second;
    }
  }
  const std::vector<Vec3>& vs = body.vertices;
  auto P = [&](int i) -> const Vec3& { return vs[static_cast<size_t>(i)]; };

  std::vector<std::vector<int>>& faces = body.faces;
  faces.reserve(quads.size() / 4);
  auto AddTriangle = [&](int a, int b, int c) {
    if (a != b && b != c && c != a && HasArea(P(a), P(b), P(c))) faces.push_back({a, b, c});
  };
  std::vector<int> v;
  for (size_t f = 0; f + 1 < starts.size(); ++f) {
    v.clear();
    for (size_t k = starts[f]; k < starts[f + 1]; ++k) {
      const int w = weld[static_cast<size_t>(quads[k])];
      if (v.empty() || v.back() != w) v.push_back(w);
    }
    while (v.size() > 1 && v.back() == v.front()) v.pop_back();
    const size_t n = v.size();
    if (n == 3) {
      AddTriangle(v[0], v[1], v[2]);
    } else if (n >= 4) {
      if (n == 4 && (v[0] == v[2] || v[1] == v[3])) continue;  // two triangles folded onto each other
      // Newell's normal; planar when every corner lies on the mean plane.
      Vec3 nn{0, 0, 0}, centre{0, 0, 0};
      double longest = 0.0;
      for (size_t k = 0; k < n; ++k) {
        const Vec3& a = P(v[k]);
        const Vec3& b = P(v[(k + 1) % n]);
        nn.x += (a.y - b.y) * (a.z + b.z);
        nn.y += (a.z - b.z) * (a.x + b.x);
        nn.z += (a.x - b.x) * (a.y + b.y);
        centre = Vec3{centre.x + a.x / static_cast<double>(n), centre.y + a.y / static_cast<double>(n),
                      centre.z + a.z / static_cast<double>(n)};
        longest = std::max(longest, Length(Sub(b, a)));
      }
      const double len = Length(nn);
      bool planar = len > 0.0;
      if (planar) {
        nn = Vec3{nn.x / len, nn.y / len, nn.z / len};
        for (size_t k = 0; k < n && planar; ++k) planar = std::fabs(Dot(nn, Sub(P(v[k]), centre))) <= 1e-9 * longest;
      }
      // A quad is one face when also simple: a diagonal splits it into two
      // triangles that turn the same way as the whole. Larger polygons come
      // from planar faces and are kept whole when planar.
      auto Turns = [&](int a, int b, int c) {
        return HasArea(P(a), P(b), P(c)) && Dot(Cross(Sub(P(b), P(a)), Sub(P(c), P(a))), nn) > 0.0;
      };
      if (planar && (n > 4 || (Turns(v[0], v[1], v[2]) && Turns(v[0], v[2], v[3])) ||
                     (Turns(v[1], v[2], v[3]) && Turns(v[1], v[3], v[0])))) {
        faces.push_back(v);
      } else {
        for (size_t k = 1; k + 1 < n; ++k) AddTriangle(v[0], v[k], v[k + 1]);
      }
    }
  }
  if (faces.empty()) {
    error = "the mesh has no face with an area";
    return false;
  }

  // Uses of each undirected edge, grouped by sorting.
  struct Use {
    uint64_t key;
    int face;
    bool forward;  // runs from the smaller vertex index to the larger
  };
  std::vector<Use> uses;
  for (size_t f = 0; f < faces.size(); ++f) {
    const std::vector<int>& loop = faces[f];
    for (size_t i = 0; i < loop.size(); ++i) {
      const int a = loop[i], b = loop[(i + 1) % loop.size()];
      const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(std::min(a, b))) << 32) |
                           static_cast<uint32_t>(std::max(a, b));
      uses.push_back(Use{key, static_cast<int>(f), a < b});
    }
  }
  std::sort(uses.begin(), uses.end(), [](const Use& x, const Use& y) { return x.key < y.key || (x.key == y.key && x.face < y.face); });

  // Parts, and neighbours across edges of exactly two uses.
  Find parts(faces.size());
  struct Link {
    int other;
    bool sameWay;  // both uses run the same way: one face must turn over
  };
  std::vector<std::vector<Link>> links(faces.size());
  for (size_t i = 0; i < uses.size();) {
    size_t j = i + 1;
    for (; j < uses.size() && uses[j].key == uses[i].key; ++j) parts.Join(uses[i].face, uses[j].face);
    if (j - i == 2 && uses[i].face != uses[i + 1].face) {
      const bool same = uses[i].forward == uses[i + 1].forward;
      links[static_cast<size_t>(uses[i].face)].push_back(Link{uses[i + 1].face, same});
      links[static_cast<size_t>(uses[i + 1].face)].push_back(Link{uses[i].face, same});
    }
    i = j;
  }

  // Orientation: each part from its first face, across its manifold edges.
  std::vector<signed char> flip(faces.size(), -1);
  std::vector<int> lumpOfRoot(faces.size(), -1);
  std::vector<bool> consistent;
  std::vector<int> queue;
  body.faceLump.resize(faces.size());
  for (size_t f = 0; f < faces.size(); ++f) {
    const int root = parts.Root(static_cast<int>(f));
    if (lumpOfRoot[static_cast<size_t>(root)] < 0) {
      lumpOfRoot[static_cast<size_t>(root)] = static_cast<int>(consistent.size());
      consistent.push_back(true);
    }
    const int lump = lumpOfRoot[static_cast<size_t>(root)];
    body.faceLump[f] = lump;
    if (flip[f] >= 0) continue;
    flip[f] = 0;
    queue.assign(1, static_cast<int>(f));
    while (!queue.empty()) {
      const int g = queue.back();
      queue.pop_back();
      for (const Link& l : links[static_cast<size_t>(g)]) {
        const signed char want = static_cast<signed char>(flip[static_cast<size_t>(g)] ^ (l.sameWay ? 1 : 0));
        signed char& other = flip[static_cast<size_t>(l.other)];
        if (other < 0) {
          other = want;
          queue.push_back(l.other);
        } else if (other != want) {
          consistent[static_cast<size_t>(lump)] = false;  // cannot be oriented (a Moebius band)
        }
      }
    }
  }
  for (size_t f = 0; f < faces.size(); ++f)
    if (flip[f] == 1) std::reverse(faces[f].begin(), faces[f].end());

  // Closed: every edge of the part has two uses running opposite ways.
  const size_t lumps = consistent.size();
  std::vector<bool> closed(consistent);
  for (size_t i = 0; i < uses.size();) {
    size_t j = i;
    while (j < uses.size() && uses[j].key == uses[i].key) ++j;
    const size_t lump = static_cast<size_t>(body.faceLump[static_cast<size_t>(uses[i].face)]);
    if (j - i != 2 || uses[i].face == uses[i + 1].face ||
        (uses[i].forward ^ (flip[static_cast<size_t>(uses[i].face)] == 1)) ==
            (uses[i + 1].forward ^ (flip[static_cast<size_t>(uses[i + 1].face)] == 1)))
      closed[lump] = false;
    i = j;
  }

  // Closed parts outward: positive volume; a closed part of no volume is a sheet.
  std::vector<double> volume(lumps, 0.0);
  Vec3 lo = vs[0], hi = vs[0];
  for (const Vec3& v : vs) {
    lo = Vec3{std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = Vec3{std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  const Vec3 mid{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
  const double size = Length(Sub(hi, lo));
  for (size_t f = 0; f < faces.size(); ++f) {
    const std::vector<int>& loop = faces[f];
    double v = 0.0;
    for (size_t k = 1; k + 1 < loop.size(); ++k)
      v += Dot(Sub(P(loop[0]), mid), Cross(Sub(P(loop[k]), mid), Sub(P(loop[k + 1]), mid)));
    volume[static_cast<size_t>(body.faceLump[f])] += v / 6.0;
  }
  std::vector<bool> enclosing(lumps, false);
  body.lumpSolid.assign(lumps, false);
  for (size_t l = 0; l < lumps; ++l) {
    enclosing[l] = closed[l] && std::fabs(volume[l]) > 1e-12 * size * size * size;
    body.lumpSolid[l] = solids && enclosing[l];
  }
  for (size_t f = 0; f < faces.size(); ++f) {
    const size_t l = static_cast<size_t>(body.faceLump[f]);
    if (enclosing[l] && volume[l] < 0.0) std::reverse(faces[f].begin(), faces[f].end());
  }
  return true;
}

}  // namespace tvrsat
