// The registry: HKEY_CURRENT_USER kept in one text file, read before every
// operation and written whole (temporary file, then rename) after every
// change, so that values survive the process and other processes see them.
//
// File format, one entry a line:
//   [Software\Maker\Product]
//   "Name"=4:03000000        (type number, then the data bytes in hex)
// Names are written with \\ and \" escaped. Key and value names ignore case;
// the spelling of the first creation is kept.
#include "tvr_internal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

using namespace tvrwin;

namespace {

std::string Fold(const std::string& s) {
  std::wstring w = TvrUtf8ToWide(s);
  for (wchar_t& c : w) c = TvrFoldCase(c);
  return TvrWideToUtf8(w);
}

struct Value {
  std::string name;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

struct Key {
  std::string path;  // as first created, without a leading or trailing `\`
  std::map<std::string, Value> values;  // by folded name
};

typedef std::map<std::string, Key> Hive;  // by folded path

std::recursive_mutex& RegMutex() {
  static std::recursive_mutex* m = new std::recursive_mutex;
  return *m;
}

std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out;
}

bool Load(Hive& hive) {
  hive.clear();
  std::ifstream in(TvrRegistryFile(), std::ios::binary);
  if (!in) return true;  // no file yet: an empty hive
  std::string line;
  Key* current = nullptr;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() >= 2 && line[0] == '[' && line.back() == ']') {
      std::string path = line.substr(1, line.size() - 2);
      Key& k = hive[Fold(path)];
      k.path = path;
      current = &k;
      continue;
    }
    if (!current || line.empty() || line[0] != '"') continue;
    std::string name;
    size_t i = 1;
    for (; i < line.size() && line[i] != '"'; ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) ++i;
      name += line[i];
    }
    if (i + 2 >= line.size() || line[i + 1] != '=') continue;
    std::string rest = line.substr(i + 2);
    size_t colon = rest.find(':');
    if (colon == std::string::npos) continue;
    Value v;
    v.name = name;
    v.type = static_cast<DWORD>(std::strtoul(rest.substr(0, colon).c_str(), nullptr, 10));
    std::string hex = rest.substr(colon + 1);
    for (size_t j = 0; j + 1 < hex.size(); j += 2)
      v.data.push_back(static_cast<BYTE>(std::strtoul(hex.substr(j, 2).c_str(), nullptr, 16)));
    current->values[Fold(name)] = v;
  }
  return true;
}

bool Save(const Hive& hive) {
  std::ostringstream out;
  static const char* digits = "0123456789abcdef";
  for (const auto& kv : hive) {
    out << '[' << kv.second.path << "]\n";
    for (const auto& vv : kv.second.values) {
      const Value& v = vv.second;
      out << '"' << Escape(v.name) << "\"=" << v.type << ':';
      for (BYTE b : v.data) out << digits[b >> 4] << digits[b & 15];
      out << '\n';
    }
  }
  std::string file = TvrRegistryFile();
  std::string tmp = file + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f << out.str();
    f.flush();
    if (!f) {
      ::unlink(tmp.c_str());
      return false;
    }
  }
  if (std::rename(tmp.c_str(), file.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

// An open key: the predefined root or a record of ours.
struct KeyRecord {
  unsigned magic = 0x5245474BU;  // "REGK"
  std::string path;
  REGSAM access = 0;
};

std::vector<KeyRecord*>& OpenKeys() {
  static std::vector<KeyRecord*>* v = new std::vector<KeyRecord*>;
  return *v;
}

// The path of an open key ("" for HKEY_CURRENT_USER); false for any other
// root or a handle that is not open.
bool PathOf(HKEY h, std::string& path, REGSAM* access) {
  if (h == HKEY_CURRENT_USER) {
    path.clear();
    if (access) *access = KEY_ALL_ACCESS;
    return true;
  }
  for (KeyRecord* r : OpenKeys())
    if (reinterpret_cast<HKEY>(r) == h) {
      path = r->path;
      if (access) *access = r->access;
      return true;
    }
  return false;
}

bool IsOtherRoot(HKEY h) {
  return h == HKEY_CLASSES_ROOT || h == HKEY_LOCAL_MACHINE || h == HKEY_USERS;
}

// "a\\b\\" under "x" gives "x\\a\\b"; empty components are refused.
bool SubPath(const std::string& base, const std::string& sub, std::string& out) {
  if (!sub.empty() && sub[0] == '\\') return false;
  std::string s = sub;
  while (!s.empty() && s.back() == '\\') s.pop_back();
  if (s.find("\\\\") != std::string::npos) return false;
  out = base.empty() ? s : (s.empty() ? base : base + "\\" + s);
  return true;
}

HKEY NewHandle(const std::string& path, REGSAM access) {
  auto* r = new KeyRecord;
  r->path = path;
  r->access = access;
  OpenKeys().push_back(r);
  return reinterpret_cast<HKEY>(r);
}

LONG Create(HKEY parent, const std::string& sub, REGSAM sam, PHKEY result, LPDWORD disposition) {
  std::lock_guard<std::recursive_mutex> lock(RegMutex());
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  if (IsOtherRoot(parent)) return ERROR_ACCESS_DENIED;
  std::string base, path;
  if (!PathOf(parent, base, nullptr)) return ERROR_INVALID_HANDLE;
  if (!SubPath(base, sub, path)) return ERROR_BAD_PATHNAME;
  Hive hive;
  Load(hive);
  bool created = false;
  if (!path.empty()) {
    // Every missing key along the path is created too.
    std::string partial;
    size_t start = 0;
    while (start <= path.size()) {
      size_t end = path.find('\\', start);
      if (end == std::string::npos) end = path.size();
      partial = path.substr(0, end);
      std::string folded = Fold(partial);
      auto it = hive.find(folded);
      if (it == hive.end()) {
        hive[folded].path = partial;
        created = true;
      }
      start = end + 1;
    }
    if (created && !Save(hive)) return ERROR_CANTWRITE;
    path = hive[Fold(path)].path;
  }
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = NewHandle(path, sam);
  return ERROR_SUCCESS;
}

LONG Open(HKEY parent, const std::string& sub, REGSAM sam, PHKEY result) {
  std::lock_guard<std::recursive_mutex> lock(RegMutex());
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  if (IsOtherRoot(parent)) return ERROR_FILE_NOT_FOUND;
  std::string base, path;
  if (!PathOf(parent, base, nullptr)) return ERROR_INVALID_HANDLE;
  if (!SubPath(base, sub, path)) return ERROR_BAD_PATHNAME;
  if (!path.empty()) {
    Hive hive;
    Load(hive);
    auto it = hive.find(Fold(path));
    if (it == hive.end()) return ERROR_FILE_NOT_FOUND;
    path = it->second.path;
  }
  *result = NewHandle(path, sam);
  return ERROR_SUCCESS;
}

LONG Query(HKEY h, const std::string& name, LPDWORD type, std::vector<BYTE>* data, DWORD* valueType) {
  std::lock_guard<std::recursive_mutex> lock(RegMutex());
  std::string path;
  REGSAM access = 0;
  if (IsOtherRoot(h)) return ERROR_FILE_NOT_FOUND;
  if (!PathOf(h, path, &access)) return ERROR_INVALID_HANDLE;
  if (!(access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  Hive hive;
  Load(hive);
  auto k = hive.find(Fold(path));
  if (k == hive.end()) return path.empty() ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
  auto v = k->second.values.find(Fold(name));
  if (v == k->second.values.end()) return ERROR_FILE_NOT_FOUND;
  if (type) *type = v->second.type;
  *valueType = v->second.type;
  *data = v->second.data;
  return ERROR_SUCCESS;
}

LONG Set(HKEY h, const std::string& name, DWORD type, const std::vector<BYTE>& data) {
  std::lock_guard<std::recursive_mutex> lock(RegMutex());
  std::string path;
  REGSAM access = 0;
  if (IsOtherRoot(h)) return ERROR_ACCESS_DENIED;
  if (!PathOf(h, path, &access)) return ERROR_INVALID_HANDLE;
  if (!(access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  Hive hive;
  Load(hive);
  std::string folded = Fold(path);
  if (!path.empty() && hive.find(folded) == hive.end()) return ERROR_KEY_DELETED;
  Key& k = hive[folded];
  k.path = path;
  Value& v = k.values[Fold(name)];
  if (v.name.empty()) v.name = name;
  v.type = type;
  v.data = data;
  return Save(hive) ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

LONG Delete(HKEY h, const std::string& name) {
  std::lock_guard<std::recursive_mutex> lock(RegMutex());
  std::string path;
  REGSAM access = 0;
  if (!PathOf(h, path, &access)) return ERROR_INVALID_HANDLE;
  if (!(access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  Hive hive;
  Load(hive);
  auto k = hive.find(Fold(path));
  if (k == hive.end() || !k->second.values.erase(Fold(name))) return ERROR_FILE_NOT_FOUND;
  return Save(hive) ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

bool IsText(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// Text values are kept as UTF-8 with their terminators; the wide functions
// convert them to and from wchar_t.
std::vector<BYTE> FromWideText(const BYTE* data, DWORD cb) {
  std::wstring w(reinterpret_cast<const wchar_t*>(data), cb / sizeof(wchar_t));
  std::string s = TvrWideToUtf8(w);
  return std::vector<BYTE>(s.begin(), s.end());
}
std::vector<BYTE> ToWideText(const std::vector<BYTE>& data) {
  std::wstring w = TvrUtf8ToWide(std::string(data.begin(), data.end()));
  const BYTE* p = reinterpret_cast<const BYTE*>(w.data());
  return std::vector<BYTE>(p, p + w.size() * sizeof(wchar_t));
}

// Copies query results by the Windows rules: size only, exact fit, or
// ERROR_MORE_DATA with the size needed.
LONG Deliver(const std::vector<BYTE>& bytes, LPBYTE data, LPDWORD cb) {
  if (!cb) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  DWORD need = static_cast<DWORD>(bytes.size());
  if (!data) {
    *cb = need;
    return ERROR_SUCCESS;
  }
  if (*cb < need) {
    *cb = need;
    return ERROR_MORE_DATA;
  }
  if (need) std::memcpy(data, bytes.data(), need);
  *cb = need;
  return ERROR_SUCCESS;
}

std::string NameA(LPCSTR s) { return s ? std::string(s) : std::string(); }
std::string NameW(LPCWSTR s) { return s ? TvrWideToUtf8(s) : std::string(); }

}  // namespace

std::string TvrRegistryFile() {
  const char* f = ::getenv("TVR_REGISTRY_FILE");
  if (f && *f) return f;
  const char* home = ::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.tvr_registry";
}

LONG WINAPI RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD, REGSAM sam,
                            const LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition) {
  return Create(hKey, NameA(lpSubKey), sam, phkResult, lpdwDisposition);
}
LONG WINAPI RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM sam,
                            const LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition) {
  return Create(hKey, NameW(lpSubKey), sam, phkResult, lpdwDisposition);
}
LONG WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM sam, PHKEY phkResult) {
  return Open(hKey, NameA(lpSubKey), sam, phkResult);
}
LONG WINAPI RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM sam, PHKEY phkResult) {
  return Open(hKey, NameW(lpSubKey), sam, phkResult);
}

LONG WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData,
                             LPDWORD lpcbData) {
  std::vector<BYTE> bytes;
  DWORD type = 0;
  LONG rc = Query(hKey, NameA(lpValueName), lpType, &bytes, &type);
  return rc == ERROR_SUCCESS ? Deliver(bytes, lpData, lpcbData) : rc;
}
LONG WINAPI RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData,
                             LPDWORD lpcbData) {
  std::vector<BYTE> bytes;
  DWORD type = 0;
  LONG rc = Query(hKey, NameW(lpValueName), lpType, &bytes, &type);
  if (rc != ERROR_SUCCESS) return rc;
  return Deliver(IsText(type) ? ToWideText(bytes) : bytes, lpData, lpcbData);
}

LONG WINAPI RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  if (!lpData && cbData) return ERROR_INVALID_PARAMETER;
  std::vector<BYTE> bytes(lpData, lpData + (lpData ? cbData : 0));
  return Set(hKey, NameA(lpValueName), dwType, bytes);
}
LONG WINAPI RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  if (!lpData && cbData) return ERROR_INVALID_PARAMETER;
  std::vector<BYTE> bytes = IsText(dwType) && lpData ? FromWideText(lpData, cbData)
                                                     : std::vector<BYTE>(lpData, lpData + (lpData ? cbData : 0));
  return Set(hKey, NameW(lpValueName), dwType, bytes);
}

LONG WINAPI RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) { return Delete(hKey, NameA(lpValueName)); }
LONG WINAPI RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) { return Delete(hKey, NameW(lpValueName)); }

LONG WINAPI RegCloseKey(HKEY hKey) {
  std::lock_guard<std::recursive_mutex> lock(RegMutex());
  if (hKey == HKEY_CURRENT_USER || IsOtherRoot(hKey)) return ERROR_SUCCESS;
  auto& keys = OpenKeys();
  for (size_t i = 0; i < keys.size(); ++i)
    if (reinterpret_cast<HKEY>(keys[i]) == hKey) {
      delete keys[i];
      keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(i));
      return ERROR_SUCCESS;
    }
  return ERROR_INVALID_HANDLE;
}
