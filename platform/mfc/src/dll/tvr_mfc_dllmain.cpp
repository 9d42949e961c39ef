// Start-up of a regular MFC DLL, compiled into the DLL itself by
// tvr_mfc_regular_dll() (platform/mfc/CMakeLists.txt), which lists it after
// the DLL's own sources. Its static object is then built after the DLL's
// application object and destroyed before it: InitInstance runs once the
// DLL's statics exist (as MFC's DllMain does at process attach), and
// ExitInstance before they go (process detach).
#include <afxwin.h>

namespace {

struct TvrRegularDllStartup {
  TvrRegularDllStartup() { tvrmfc::StartModule(this); }
  ~TvrRegularDllStartup() { tvrmfc::StopModule(this); }
} tvrRegularDllStartup;

}  // namespace
