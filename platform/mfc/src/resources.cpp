// The registry of compiled resources and the Windows resource functions.
#include <afxwin.h>

#include "tvr_module_identity.h"

#include <strings.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tvrres {
namespace {

struct Entry {
  const void* anchor;
  const ResourceTable* table;
  std::string path;  // the holding module's real path
};

std::vector<Entry>& Tables() {
  static std::vector<Entry>* tables = new std::vector<Entry>;  // outlives other statics
  return *tables;
}

std::vector<const ResourceTable*> TablesOf(HMODULE module) {
  std::vector<const ResourceTable*> out;
  std::string path = tvrmfc::ModulePathOfHandle(module);
  if (path.empty()) return out;
  for (const Entry& e : Tables())
    if (e.path == path) out.push_back(e.table);
  return out;
}

bool NameMatches(unsigned id, const char* name, LPCSTR want) {
  if (IS_INTRESOURCE(want)) return !name && id == static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(want));
  if (!name) {
    // "#200" names resource 200, as Windows takes it.
    return want[0] == '#' && std::to_string(id) == std::string(want + 1);
  }
  return strcasecmp(name, want) == 0;
}

}  // namespace

void RegisterTable(const void* anchor, const ResourceTable* table) {
  Tables().push_back({anchor, table, tvrmfc::ModulePathOfAddress(anchor)});
}

void UnregisterTable(const ResourceTable* table) {
  auto& t = Tables();
  t.erase(std::remove_if(t.begin(), t.end(), [&](const Entry& e) { return e.table == table; }), t.end());
}

const Resource* Find(HMODULE module, LPCSTR type, LPCSTR name) {
  if (!type || !name) return nullptr;
  for (const ResourceTable* table : TablesOf(module))
    for (int i = 0; i < table->count; ++i) {
      const Resource& r = table->resources[i];
      if (NameMatches(r.typeId, r.typeName, type) && NameMatches(r.nameId, r.nameName, name)) return &r;
    }
  return nullptr;
}

const Resource* Find(HMODULE module, LPCWSTR type, LPCWSTR name) {
  if (!type || !name) return nullptr;
  std::string t, n;
  LPCSTR ta = IS_INTRESOURCE(type) ? reinterpret_cast<LPCSTR>(type) : (t = TvrWideToUtf8(type)).c_str();
  LPCSTR na = IS_INTRESOURCE(name) ? reinterpret_cast<LPCSTR>(name) : (n = TvrWideToUtf8(name)).c_str();
  return Find(module, ta, na);
}

const char* FindString(HMODULE module, UINT id) {
  const Resource* r = Find(module, MAKEINTRESOURCEA(kString), MAKEINTRESOURCEA(id));
  return r ? static_cast<const char*>(r->data) : nullptr;
}

const VersionInfo* FindVersion(HMODULE module) {
  for (const ResourceTable* table : TablesOf(module))
    for (int i = 0; i < table->count; ++i)
      if (table->resources[i].typeId == kVersion && !table->resources[i].typeName)
        return static_cast<const VersionInfo*>(table->resources[i].data);
  return nullptr;
}

bool HasResources(HMODULE module) { return !TablesOf(module).empty(); }

}  // namespace tvrres

HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
  const tvrres::Resource* r = tvrres::Find(hModule, lpType, lpName);
  if (!r) SetLastError(1814);  // ERROR_RESOURCE_NAME_NOT_FOUND
  return reinterpret_cast<HRSRC>(const_cast<tvrres::Resource*>(r));
}

HRSRC WINAPI FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
  const tvrres::Resource* r = tvrres::Find(hModule, lpType, lpName);
  if (!r) SetLastError(1814);
  return reinterpret_cast<HRSRC>(const_cast<tvrres::Resource*>(r));
}

HGLOBAL WINAPI LoadResource(HMODULE, HRSRC hResInfo) {
  return hResInfo ? const_cast<void*>(reinterpret_cast<const tvrres::Resource*>(hResInfo)->data) : nullptr;
}

LPVOID WINAPI LockResource(HGLOBAL hResData) { return hResData; }

DWORD WINAPI SizeofResource(HMODULE, HRSRC hResInfo) {
  return hResInfo ? static_cast<DWORD>(reinterpret_cast<const tvrres::Resource*>(hResInfo)->size) : 0;
}

// As Windows: the number of characters copied (cut to fit, terminated),
// 0 when the string does not exist.
int WINAPI LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
  const char* s = tvrres::FindString(hInstance, uID);
  if (!s || !lpBuffer || cchBufferMax <= 0) return 0;
  int n = 0;
  while (s[n] && n + 1 < cchBufferMax) {
    lpBuffer[n] = s[n];
    ++n;
  }
  lpBuffer[n] = 0;
  return n;
}

int WINAPI LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax) {
  const char* s = tvrres::FindString(hInstance, uID);
  if (!s || !lpBuffer || cchBufferMax <= 0) return 0;
  std::wstring w = TvrUtf8ToWide(s);
  int n = 0;
  while (static_cast<size_t>(n) < w.size() && n + 1 < cchBufferMax) {
    lpBuffer[n] = w[static_cast<size_t>(n)];
    ++n;
  }
  lpBuffer[n] = 0;
  return n;
}

namespace tvrmfc {

namespace {
const char* FindStringInChain(UINT id) {
  if (const char* s = tvrres::FindString(AfxGetResourceHandle(), id)) return s;
  for (CDynLinkLibrary* l = AfxGetModuleState()->m_pFirstDynLinkLibrary; l; l = l->m_pNextDLL)
    if (const char* s = tvrres::FindString(l->m_hResource, id)) return s;
  return nullptr;
}
}  // namespace

bool LoadResourceString(UINT id, std::string& out) {
  const char* s = FindStringInChain(id);
  if (!s) return false;
  out = s;
  return true;
}

bool LoadResourceString(UINT id, std::wstring& out) {
  const char* s = FindStringInChain(id);
  if (!s) return false;
  out = TvrUtf8ToWide(s);
  return true;
}

}  // namespace tvrmfc
