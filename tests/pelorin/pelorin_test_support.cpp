#include "pelorin_test_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tvr_format.h"

namespace pelorintest {

std::string Utf8(const CString& text) {
#ifdef UNICODE
  return TvrWideToUtf8(std::wstring((LPCTSTR)text, text.GetLength()));
#else
  return std::string((LPCTSTR)text, text.GetLength());
#endif
}

CString Text(const std::string& utf8) {
#ifdef UNICODE
  return CString(TvrUtf8ToWide(utf8).c_str());
#else
  return CString(utf8.c_str());
#endif
}

std::string TempDir() {
  const char* temp = std::getenv("TEMP");
  return temp ? temp : "/tmp";
}

std::string OwnDir() {
  char buffer[4096];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (n <= 0) return ".";
  std::string path(buffer, static_cast<size_t>(n));
  return path.substr(0, path.rfind('/'));
}

std::string ProgramsDir() { return TVR_PROGRAMS_DIR; }

std::string StagedPath() { return TempDir() + "/TVRTemp.3dm"; }

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void RemoveFile(const std::string& path) { unlink(path.c_str()); }

bool InstallConverter(const std::string& program) {
  std::string link = OwnDir() + "/Corvash.exe";
  unlink(link.c_str());
  if (program.empty()) return true;
  std::string target = ProgramsDir() + "/" + program;
  if (ProgramsDir().empty() || !FileExists(target)) return false;
  // A link keeps the program's own folder as its origin for its libraries.
  return symlink(target.c_str(), link.c_str()) == 0;
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name), hadOld_(false) {
  if (const char* old = std::getenv(name)) {
    old_ = old;
    hadOld_ = true;
  }
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
  if (hadOld_)
    setenv(name_.c_str(), old_.c_str(), 1);
  else
    unsetenv(name_.c_str());
}

ON_Mesh QuadMesh() {
  ON_Mesh mesh(1, 4, false, false);
  mesh.SetVertex(0, ON_3dPoint(0, 0, 0));
  mesh.SetVertex(1, ON_3dPoint(1, 0, 0));
  mesh.SetVertex(2, ON_3dPoint(1, 1, 0));
  mesh.SetVertex(3, ON_3dPoint(0, 1, 0));
  mesh.SetQuad(0, 0, 1, 2, 3);
  mesh.m_C.Append(ON_Color(255, 128, 0));
  return mesh;
}

ON_Mesh TriangleMesh() {
  ON_Mesh mesh(1, 3, false, false);
  mesh.SetVertex(0, ON_3dPoint(2, 0, 0));
  mesh.SetVertex(1, ON_3dPoint(3, 0, 0));
  mesh.SetVertex(2, ON_3dPoint(2.5, 1, 0.5));
  mesh.SetTriangle(0, 0, 1, 2);
  mesh.m_C.Append(ON_Color(0, 64, 255));
  return mesh;
}

ON_ClassArray<ON_Mesh> TwoMeshes() {
  ON_ClassArray<ON_Mesh> meshes;
  meshes.Append(QuadMesh());
  meshes.Append(TriangleMesh());
  return meshes;
}

}  // namespace pelorintest
