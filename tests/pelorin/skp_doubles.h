// Test doubles of the SKP reader's objects. Each step of a read can be made
// to fail (a result code, with or without an object handed out), and every
// double counts towards LiveDoubles() until its last reference is released.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "SketchUpReader.h"

namespace skpdoubles {

// What one call answers: its result and whether it hands out an object.
struct Answer {
  HRESULT hr = S_OK;
  bool gives = true;
};

typedef std::array<double, 3> Point;
typedef std::vector<Point> Polygon;
typedef std::vector<Polygon> Face;

struct Behaviour {
  // Application level (reached through the reader module).
  HRESULT readerQuery = S_OK;  // QueryInterface for ISkpFileReader
  Answer open;                 // ISkpFileReader::OpenFile
  // Document level.
  HRESULT providerQuery = S_OK;  // QueryInterface for ISkpEntityProvider
  Answer faces;
  HRESULT faceCount = S_OK;
  Answer face;
  Answer faceMesh;
  HRESULT polygonCount = S_OK;
  HRESULT pointCount = S_OK;
  int failingPoint = 0;  // 1-based point whose getter answers `point`
  Answer point;
  HRESULT coordinate = S_OK;  // answer of every x getter
  // The document's faces.
  std::vector<Face> model;
};

// The behaviour every double follows; Reset() restores the defaults.
Behaviour& Current();
void Reset();
long LiveDoubles();
// The path the last OpenFile received.
std::wstring LastOpenedPath();

// A new document (one reference, the caller's).
SketchUp::ISkpDocument* NewDocument();
// A new application object (one reference, the caller's). ReleaseCount()
// tells how many Release calls it has had.
SketchUp::ISkpApplication* NewApplication();
long ApplicationReleases();

}  // namespace skpdoubles
