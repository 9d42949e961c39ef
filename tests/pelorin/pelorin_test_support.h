// Helpers shared by the Pelorin tests: files, environment, converters, fixtures.
#pragma once

#include <string>

#include "TVRPelorin.h"

namespace pelorintest {

// CString (either width) <-> UTF-8.
std::string Utf8(const CString& text);
CString Text(const std::string& utf8);

std::string TempDir();
// Folder of the running test program: the first place searched for "Corvash.exe".
std::string OwnDir();
// Folder of the programs that the tests start (the real and the fake converters).
std::string ProgramsDir();
std::string StagedPath();

bool FileExists(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
std::string ReadFile(const std::string& path);
void RemoveFile(const std::string& path);

// Makes `program` of ProgramsDir() answer as "Corvash.exe" beside the test
// program; an empty name leaves no converter there. False when the program
// is not built.
bool InstallConverter(const std::string& program);

// Sets (or, with a null value, removes) an environment variable for the
// lifetime of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::string old_;
  bool hadOld_;
};

// One quad (0,0,0) (1,0,0) (1,1,0) (0,1,0) in RGB(255,128,0) and one
// triangle (2,0,0) (3,0,0) (2.5,1,0.5) in RGB(0,64,255), one colour each,
// as the plug-in hands them over.
ON_Mesh QuadMesh();
ON_Mesh TriangleMesh();
ON_ClassArray<ON_Mesh> TwoMeshes();

}  // namespace pelorintest
