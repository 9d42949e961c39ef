// Reads a SAT file with Debian's python3-ezdxf (an ACIS reader that is not
// ours): per body, its lumps, faces, double-sided faces, mesh vertices,
// volume and whether its mesh is closed.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "test_env.h"

namespace satoracle {

struct Body {
  int lumps = 0, faces = 0, doubleSided = 0, vertices = 0;
  double volume = 0.0;
  bool closed = false;
};

// False when the reader failed or could not be run; out holds its output.
inline bool Read(const std::string& path, std::vector<Body>& bodies, std::string& out) {
  const std::string script = tvrtest::SourcePath("tests/support/sat_oracle.py");
  const std::string command = "/usr/bin/python3 '" + script + "' '" + path + "' 2>&1";
  bodies.clear();
  out.clear();
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  if (pclose(pipe) != 0) return false;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    Body b;
    int closed = 0;
    if (!(in >> b.lumps >> b.faces >> b.doubleSided >> b.vertices >> b.volume >> closed)) return false;
    b.closed = closed != 0;
    bodies.push_back(b);
  }
  return true;
}

}  // namespace satoracle
