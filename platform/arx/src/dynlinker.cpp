// The system registry, the dynamic linker and application loading.
#include <memory>
#include <vector>

#include "arx_internal.h"
#include "accmd.h"
#include "acutads.h"
#include "rxregsvc.h"
#include "tvr_arx.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcRxDynamicLinker, AcRxObject)

namespace {

typedef AcRx::AppRetCode (*EntryPoint)(AcRx::AppMsgCode, void*);

// One loaded application; its address is the application id.
struct App {
  std::wstring path;  // as given to loadModule
  HMODULE module = nullptr;
  EntryPoint entry = nullptr;
  bool locked = true;
  bool mdiAware = false;
};

std::vector<std::unique_ptr<App>>& Apps() {
  static std::vector<std::unique_ptr<App>>* apps = new std::vector<std::unique_ptr<App>>;
  return *apps;
}

App* FromId(void* appId) {
  for (auto& app : Apps())
    if (app.get() == appId) return app.get();
  return nullptr;
}

std::wstring FileNameOf(const std::wstring& path) {
  size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// By the path given at load or by the bare file name.
App* FindApp(const ACHAR* fileName) {
  if (!fileName) return nullptr;
  std::wstring name = fileName;
  for (auto& app : Apps())
    if (tvrarx::internal::SameName(app->path, name) ||
        tvrarx::internal::SameName(FileNameOf(app->path), FileNameOf(name)))
      return app.get();
  return nullptr;
}

void Unload(size_t index) {
  std::unique_ptr<App> app = std::move(Apps()[index]);
  Apps().erase(Apps().begin() + static_cast<long>(index));
  FreeLibrary(app->module);
}

}  // namespace

bool AcRxDynamicLinker::loadModule(const ACHAR* fileName, bool printit, bool) {
  if (!fileName || !*fileName) return false;
  if (FindApp(fileName)) {
    if (printit) acutPrintf(L"\n%s is already loaded.\n", fileName);
    return false;
  }
  HMODULE module = LoadLibraryExW(fileName, NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) {
    if (printit)
      acutPrintf(L"\nUnable to load %s: %S\n", fileName, TvrLastLoaderError().c_str());
    return false;
  }
  // Through void (*)(): the generic function pointer type.
  EntryPoint entry =
      reinterpret_cast<EntryPoint>(reinterpret_cast<void (*)()>(GetProcAddress(module, "acrxEntryPoint")));
  if (!entry) {
    if (printit) acutPrintf(L"\n%s is no application: it has no acrxEntryPoint.\n", fileName);
    FreeLibrary(module);
    return false;
  }
  std::unique_ptr<App> app(new App);
  app->path = fileName;
  app->module = module;
  app->entry = entry;
  App* raw = app.get();
  Apps().push_back(std::move(app));
  if (entry(AcRx::kInitAppMsg, raw) != AcRx::kRetOK) {
    if (printit) acutPrintf(L"\n%s refused to start.\n", fileName);
    for (size_t i = 0; i < Apps().size(); ++i)
      if (Apps()[i].get() == raw) Unload(i);
    return false;
  }
  return true;
}

bool AcRxDynamicLinker::unloadModule(const ACHAR* fileName, bool printit) {
  App* app = FindApp(fileName);
  if (!app) {
    if (printit) acutPrintf(L"\n%s is not loaded.\n", fileName ? fileName : L"");
    return false;
  }
  if (app->locked) {
    if (printit) acutPrintf(L"\nUnable to unload %s: the application is locked.\n", fileName);
    return false;
  }
  if (app->entry(AcRx::kUnloadAppMsg, app) != AcRx::kRetOK) {
    if (printit) acutPrintf(L"\n%s refused to unload.\n", fileName);
    return false;
  }
  for (size_t i = 0; i < Apps().size(); ++i)
    if (Apps()[i].get() == app) {
      Unload(i);
      break;
    }
  return true;
}

bool AcRxDynamicLinker::unlockApplication(void* appId) const {
  App* app = FromId(appId);
  if (!app) return false;
  app->locked = false;
  return true;
}

bool AcRxDynamicLinker::lockApplication(void* appId) const {
  App* app = FromId(appId);
  if (!app) return false;
  app->locked = true;
  return true;
}

bool AcRxDynamicLinker::isApplicationLocked(const ACHAR* fileName) const {
  App* app = FindApp(fileName);
  return app && app->locked;
}

bool AcRxDynamicLinker::registerAppMDIAware(void* appId) const {
  App* app = FromId(appId);
  if (!app) return false;
  app->mdiAware = true;
  return true;
}

bool AcRxDynamicLinker::registerAppNotMDIAware(void* appId) const {
  App* app = FromId(appId);
  if (!app) return false;
  app->mdiAware = false;
  return true;
}

void* AcRxDynamicLinker::getModuleHandle(const ACHAR* fileName) const {
  App* app = FindApp(fileName);
  return app ? static_cast<void*>(app->module) : nullptr;
}

// ------------------------------------------------------- system registry

AcRxDictionary* acrxSysRegistry() {
  static AcRxDictionary* registry = [] {
    AcRxDictionary* dict = new AcRxDictionary;
    dict->atPut(ACRX_DYNAMIC_LINKER, new AcRxDynamicLinker);
    dict->atPut(ACRX_COMMAND_DOCK, new AcEdCommandStack);
    return dict;
  }();
  return registry;
}

bool acrxLoadModule(const ACHAR* moduleName, bool printit, bool asCmd) {
  return acrxDynamicLinker->loadModule(moduleName, printit, asCmd);
}
bool acrxUnloadModule(const ACHAR* moduleName, bool) { return acrxDynamicLinker->unloadModule(moduleName, false); }
bool acrxLoadApp(const ACHAR* appName, bool asCmd) { return acrxLoadModule(appName, true, asCmd); }
bool acrxUnloadApp(const ACHAR* appName, bool asCmd) { return acrxUnloadModule(appName, asCmd); }
bool acrxUnlockApplication(void* appId) { return acrxDynamicLinker->unlockApplication(appId); }
bool acrxRegisterAppMDIAware(void* appId) { return acrxDynamicLinker->registerAppMDIAware(appId); }
bool acrxRegisterAppNotMDIAware(void* appId) { return acrxDynamicLinker->registerAppNotMDIAware(appId); }
bool acrxApplicationIsLocked(const ACHAR* modulename) {
  return acrxDynamicLinker->isApplicationLocked(modulename);
}

namespace tvrarx {

std::vector<LoadedApp> LoadedApps() {
  std::vector<LoadedApp> out;
  for (auto& app : Apps()) out.push_back({app->path, app.get(), app->module, app->locked, app->mdiAware});
  return out;
}

void UnloadAllApps() {
  while (!Apps().empty()) {
    App* app = Apps().back().get();
    app->entry(AcRx::kUnloadAppMsg, app);
    Unload(Apps().size() - 1);
  }
}

}  // namespace tvrarx
