// tvrsat: ACIS SAT text of our own, in plain C++ (both trees): a reader of
// the save-file records, the polyhedral model a reader rebuilds (planar faces
// with straight edges), the polyhedral writer, and the decoding of the ACIS
// lines that DXF files carry for 3DSOLID, REGION and BODY entities.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tvrsat {

// ---------------------------------------------------------------------------
// Records

struct Token {
  enum Kind { kPointer, kNumber, kWord, kString };
  Kind kind = kWord;
  long long pointer = -1;  // kPointer: the record index, -1 for none
  double number = 0.0;     // kNumber
  bool integer = false;    // kNumber written as a whole number
  std::string text;        // kWord, kString
};

// A record as a range of the document's text; its fields are read on demand
// (a large body has millions of fields).
struct Record {
  size_t typeBegin = 0, typeLength = 0;
  size_t fieldsBegin = 0, fieldsEnd = 0;  // up to, not including, the '#'
};

struct Document {
  std::string text;
  int version = 0;     // save version (106, 400, 700, ... 1900)
  int bodyCount = 0;   // the header's count of top-level entities
  std::vector<Record> records;

  std::string type(size_t record) const;
  bool isType(size_t record, const char* name) const;
  // Every token after the record's type, up to the '#'.
  void fields(size_t record, std::vector<Token>& out) const;
};

enum class Status {
  kOk,
  kDamaged,      // not SAT text, cut short, bad pointer, loop that does not close, ...
  kUnsupported,  // valid SAT, but not planar faces with straight edges
};

// Reads SAT text: the header lines, then records up to "End-of-ACIS-data"
// (or "Begin-of-ACIS-History-data", "End-of-ASM-data"). Text of no more than
// blanks is an empty document. False with the reason on damaged text.
bool Parse(std::string text, Document& doc, std::string& error);

// ---------------------------------------------------------------------------
// The polyhedral model

struct Vec3 {
  double x = 0.0, y = 0.0, z = 0.0;
};

struct Coedge {
  int edge = -1;          // index into Model::edges
  bool reversed = false;  // runs from the edge's end vertex to its start
};

struct Loop {
  std::vector<Coedge> coedges;  // in order; each ends where the next starts
};

struct Face {
  Vec3 root, normal;      // the plane (normal of unit length)
  bool reversed = false;  // the face's normal is the plane's negated
  bool doubleSided = false;
  // Loops run counter-clockwise about the face's normal (holes clockwise).
  std::vector<Loop> loops;
};

struct Shell {
  std::vector<Face> faces;
};

struct Lump {
  std::vector<Shell> shells;
};

struct Body {
  std::vector<Lump> lumps;
  // Row-vector transform of the body's points, p' = scale * p * R + t
  // (R: rows 0..2 of m, t: row 3); identity when the body has none.
  bool transformed = false;
  double m[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
  double scale = 1.0;
};

struct Edge {
  int start = -1, end = -1;  // indices into Model::vertices
};

struct Model {
  std::vector<Vec3> vertices;
  std::vector<Edge> edges;
  std::vector<Body> bodies;
};

// The bodies of a parsed document as planar faces bounded by straight edges.
// kUnsupported for another surface or curve type or a wire body; kDamaged
// for a pointer out of range or to a record of the wrong type, a list or a
// loop that cycles or does not close, a number that is not finite.
Status BuildModel(const Document& doc, Model& model, std::string& error);

// Parse and BuildModel in one.
Status ReadModel(std::string text, Model& model, std::string& error);

// ---------------------------------------------------------------------------
// The polyhedral writer

struct WriteBody {
  std::vector<Vec3> vertices;
  // Each face one loop of vertex indices, counter-clockwise about its
  // outward normal; at least three distinct vertices, on one plane.
  std::vector<std::vector<int>> faces;
  // Lump of each face, 0-based and dense.
  std::vector<int> faceLump;
  // Shell of each face (0-based, below the count of faces; the faces of a
  // shell are of one lump): a lump's outer shell and the shells of its
  // voids, which face inward. Empty: one shell per lump.
  std::vector<int> faceShell;
  // Per lump: single-sided (a closed solid part) or double-sided.
  std::vector<bool> lumpSolid;
};

// A body from a face-vertex mesh: faces of three or four indices (a triangle
// repeats its third index in the fourth). Vertices of equal coordinates are
// welded; faces that collapse (repeated corners, no area) are dropped; a
// planar quad is one face, any other quad two triangles. Each connected part
// (faces sharing edges) is a shell, oriented consistently; a closed manifold
// part of nonzero volume is turned outward and marked solid (single-sided),
// unless solids is false; anything else is double-sided. With solids, a solid
// part inside another is a void: a shell of that part's lump facing inward
// (a part inside a void is a solid of its own again); every other part is a
// lump of its own. False with the reason for
// an empty mesh, an index outside the vertices, a coordinate that is not
// finite, or no usable face.
bool BodyFromMesh(const std::vector<Vec3>& points, const std::vector<int>& quads, bool solids, WriteBody& body,
                  std::string& error);
// The same for polygons: polygon i is indices[starts[i]] .. indices[starts[i+1]-1].
// A planar polygon of more than four corners is one face; a non-planar one
// is cut into a fan of triangles.
bool BodyFromPolygons(const std::vector<Vec3>& points, const std::vector<size_t>& starts,
                      const std::vector<int>& indices, bool solids, WriteBody& body, std::string& error);

// Appends the SAT text (version 700) of the bodies to out. Edges are shared
// between the faces that use a pair of vertices; the coedges of an edge are
// partners. False with the reason for input that breaks these rules (an
// index outside the vertices, a coordinate that is not finite).
bool Write(const std::vector<WriteBody>& bodies, std::string& out, std::string& error);
// The same text handed to sink in pieces (of about a megabyte) as it is
// made; false with the reason when sink returns false.
bool Write(const std::vector<WriteBody>& bodies, const std::function<bool(const char*, size_t)>& sink,
           std::string& error);

// ---------------------------------------------------------------------------
// ACIS data in DXF

// One SAT line from its DXF form: the group 1 value joined with its group 3
// continuations (the caller joins them), DXF's caret escape undone, then
// every character from 0x21 to 0x7E mapped to chr(159 - c). False for a
// character outside the printable range.
bool DecodeDxfLine(const std::string& encoded, std::string& decoded);

// The inverse, for writers and tests: the line encoded and caret-escaped.
std::string EncodeDxfLine(const std::string& line);

}  // namespace tvrsat
