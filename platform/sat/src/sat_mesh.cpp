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

// The winding number of a part about p: the solid angle its faces span
// seen from p over 4 pi. 1 inside a part facing outward, 0 outside, a
// fraction on its surface.
double Winding(const std::vector<Vec3>& vs, const std::vector<std::vector<int>>& faces, const int* part, size_t count,
               const Vec3& p) {
  double sum = 0.0;
  for (size_t i = 0; i < count; ++i) {
    const std::vector<int>& loop = faces[static_cast<size_t>(part[i])];
    const Vec3 a = Sub(vs[static_cast<size_t>(loop[0])], p);
    const double la = Length(a);
    for (size_t k = 1; k + 1 < loop.size(); ++k) {
      const Vec3 b = Sub(vs[static_cast<size_t>(loop[k])], p), c = Sub(vs[static_cast<size_t>(loop[k + 1])], p);
      const double lb = Length(b), lc = Length(c);
      sum += 2.0 * std::atan2(Dot(a, Cross(b, c)), la * lb * lc + Dot(a, b) * lc + Dot(a, c) * lb + Dot(b, c) * la);
    }
  }
  return sum / (4.0 * 3.14159265358979323846);
}

struct Box {
  Vec3 lo, hi;
  bool Holds(const Box& o) const {
    return lo.x <= o.lo.x && lo.y <= o.lo.y && lo.z <= o.lo.z && hi.x >= o.hi.x && hi.y >= o.hi.y && hi.z >= o.hi.z;
  }
};

// Which solid parts (closed, facing outward) lie inside which: depth is the
// number of parts around a part, container the innermost of them. A part is
// inside another of larger volume and box when its sample vertices (its
// extremes and some spread over its faces) are inside the other by winding
// number, none of them outside; points on the other's surface do not count.
// A grid of the parts' boxes keeps parts side by side from being compared.
void Nest(const std::vector<Vec3>& vs, const std::vector<std::vector<int>>& faces, const std::vector<int>& faceLump,
          const std::vector<bool>& enclosing, const std::vector<double>& volume, std::vector<int>& depth,
          std::vector<int>& container) {
  const size_t parts = enclosing.size();
  std::vector<int> solid;
  for (size_t l = 0; l < parts; ++l)
    if (enclosing[l]) solid.push_back(static_cast<int>(l));
  if (solid.size() < 2) return;
  auto Volume = [&](int l) { return std::fabs(volume[static_cast<size_t>(l)]); };
  std::stable_sort(solid.begin(), solid.end(), [&](int a, int b) { return Volume(a) > Volume(b); });

  // The faces of each part.
  std::vector<size_t> first(parts + 1, 0);
  for (int l : faceLump) ++first[static_cast<size_t>(l) + 1];
  for (size_t l = 0; l < parts; ++l) first[l + 1] += first[l];
  std::vector<int> partFaces(faces.size());
  {
    std::vector<size_t> at(first.begin(), first.end() - 1);
    for (size_t f = 0; f < faces.size(); ++f) partFaces[at[static_cast<size_t>(faceLump[f])]++] = static_cast<int>(f);
  }

  // Boxes and sample vertices.
  std::vector<Box> box(parts);
  std::vector<std::vector<int>> samples(parts);
  Box all;
  for (size_t s = 0; s < solid.size(); ++s) {
    const size_t l = static_cast<size_t>(solid[s]);
    const size_t count = first[l + 1] - first[l];
    const size_t stride = std::max<size_t>(1, count / 16);
    const int v0 = faces[static_cast<size_t>(partFaces[first[l]])][0];
    Box& b = box[l];
    b.lo = b.hi = vs[static_cast<size_t>(v0)];
    int extreme[6] = {v0, v0, v0, v0, v0, v0};
    for (size_t i = 0; i < count; ++i) {
      const std::vector<int>& loop = faces[static_cast<size_t>(partFaces[first[l] + i])];
      if (i % stride == 0) samples[l].push_back(loop[0]);
      for (int v : loop) {
        const Vec3& p = vs[static_cast<size_t>(v)];
        const double c[3] = {p.x, p.y, p.z};
        double* lo[3] = {&b.lo.x, &b.lo.y, &b.lo.z};
        double* hi[3] = {&b.hi.x, &b.hi.y, &b.hi.z};
        for (int k = 0; k < 3; ++k) {
          if (c[k] < *lo[k]) *lo[k] = c[k], extreme[2 * k] = v;
          if (c[k] > *hi[k]) *hi[k] = c[k], extreme[2 * k + 1] = v;
        }
      }
    }
    samples[l].insert(samples[l].end(), extreme, extreme + 6);
    if (s == 0) all = b;
    all.lo = Vec3{std::min(all.lo.x, b.lo.x), std::min(all.lo.y, b.lo.y), std::min(all.lo.z, b.lo.z)};
    all.hi = Vec3{std::max(all.hi.x, b.hi.x), std::max(all.hi.y, b.hi.y), std::max(all.hi.z, b.hi.z)};
  }

  // The grid: about one cell a part; a part over more than 64 cells is
  // a candidate everywhere.
  int g = 1;
  while (g < 64 && static_cast<size_t>(g) * static_cast<size_t>(g) * static_cast<size_t>(g) < solid.size()) ++g;
  auto Cell = [g](double x, double lo, double hi) {
    const double t = (x - lo) / (hi - lo) * g;
    if (!(t > 0.0)) return 0;  // also a box of no extent along the axis
    return t >= g ? g - 1 : static_cast<int>(t);
  };
  auto Range = [&](const Box& b, int(&from)[3], int(&to)[3]) {
    const double lo[3] = {b.lo.x, b.lo.y, b.lo.z}, hi[3] = {b.hi.x, b.hi.y, b.hi.z};
    const double alo[3] = {all.lo.x, all.lo.y, all.lo.z}, ahi[3] = {all.hi.x, all.hi.y, all.hi.z};
    size_t cells = 1;
    for (int k = 0; k < 3; ++k) {
      from[k] = Cell(lo[k], alo[k], ahi[k]);
      to[k] = Cell(hi[k], alo[k], ahi[k]);
      cells *= static_cast<size_t>(to[k] - from[k] + 1);
    }
    return cells;
  };
  const size_t side = static_cast<size_t>(g), cellCount = side * side * side;
  auto Index = [side](const int(&at)[3]) {
    return (static_cast<size_t>(at[0]) * side + static_cast<size_t>(at[1])) * side + static_cast<size_t>(at[2]);
  };
  std::vector<size_t> cellStart(cellCount + 1, 0);
  std::vector<int> everywhere, inCell;
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<size_t> at(cellStart.begin(), cellStart.end() - 1);
    for (int l : solid) {
      int from[3], to[3];
      if (Range(box[static_cast<size_t>(l)], from, to) > 64) {
        if (pass == 0) everywhere.push_back(l);
        continue;
      }
      for (int x = from[0]; x <= to[0]; ++x)
        for (int y = from[1]; y <= to[1]; ++y)
          for (int z = from[2]; z <= to[2]; ++z) {
            const size_t c = Index({x, y, z});
            if (pass == 0)
              ++cellStart[c + 1];
            else
              inCell[at[c]++] = l;
          }
    }
    if (pass == 0) {
      for (size_t c = 0; c < cellCount; ++c) cellStart[c + 1] += cellStart[c];
      inCell.resize(cellStart[cellCount]);
    }
  }

  // Largest first, so that a container's depth is known before its parts'.
  std::vector<int> candidates;
  for (int a : solid) {
    const size_t la = static_cast<size_t>(a);
    int from[3], to[3];
    Range(Box{box[la].lo, box[la].lo}, from, to);
    const size_t c = Index(from);
    candidates.assign(everywhere.begin(), everywhere.end());
    candidates.insert(candidates.end(), inCell.begin() + static_cast<long>(cellStart[c]),
                      inCell.begin() + static_cast<long>(cellStart[c + 1]));
    candidates.erase(
        std::remove_if(candidates.begin(), candidates.end(),
                       [&](int b) { return !(Volume(b) > Volume(a)) || !box[static_cast<size_t>(b)].Holds(box[la]); }),
        candidates.end());
    // The innermost container is the smallest.
    std::sort(candidates.begin(), candidates.end(),
              [&](int x, int y) { return Volume(x) < Volume(y) || (Volume(x) == Volume(y) && x < y); });
    for (int b : candidates) {
      const size_t lb = static_cast<size_t>(b);
      int inside = 0;
      bool outside = false;
      for (size_t i = 0; i < samples[la].size() && !outside; ++i) {
        const double w = Winding(vs, faces, partFaces.data() + first[lb], first[lb + 1] - first[lb],
                                 vs[static_cast<size_t>(samples[la][i])]);
        if (std::fabs(w - 1.0) < 0.25)
          ++inside;
        else if (std::fabs(w) < 0.25)
          outside = true;
      }
      if (!outside && inside > 0) {
        container[la] = b;
        depth[la] = depth[lb] + 1;
        break;
      }
    }
  }
}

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
  for (size_t l = 0; l < lumps; ++l) enclosing[l] = closed[l] && std::fabs(volume[l]) > 1e-12 * size * size * size;
  for (size_t f = 0; f < faces.size(); ++f) {
    const size_t l = static_cast<size_t>(body.faceLump[f]);
    if (enclosing[l] && volume[l] < 0.0) std::reverse(faces[f].begin(), faces[f].end());
  }

  // Solid parts nested in each other: a part inside an odd number of others
  // is a void, a shell of its container's lump facing inward; one inside an
  // even number (none, or within a void) starts a lump of its own.
  std::vector<int> depth(lumps, 0), container(lumps, -1);
  if (solids) Nest(vs, faces, body.faceLump, enclosing, volume, depth, container);
  body.faceShell = body.faceLump;
  std::vector<int> lumpOfPart(lumps, -1);
  int lumpCount = 0;
  for (size_t l = 0; l < lumps; ++l)
    if (depth[l] % 2 == 0) lumpOfPart[l] = lumpCount++;
  for (size_t l = 0; l < lumps; ++l)
    if (depth[l] % 2 == 1) lumpOfPart[l] = lumpOfPart[static_cast<size_t>(container[l])];
  body.lumpSolid.assign(static_cast<size_t>(lumpCount), false);
  for (size_t l = 0; l < lumps; ++l) body.lumpSolid[static_cast<size_t>(lumpOfPart[l])] = solids && enclosing[l];
  for (size_t f = 0; f < faces.size(); ++f) {
    const size_t part = static_cast<size_t>(body.faceShell[f]);
    body.faceLump[f] = lumpOfPart[part];
    if (depth[part] % 2 == 1) std::reverse(faces[f].begin(), faces[f].end());
  }
  return true;
}

}  // namespace tvrsat
