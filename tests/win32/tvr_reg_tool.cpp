// Test child for the registry: "set KEY NAME VALUE" stores a DWORD under
// HKEY_CURRENT_USER; "get KEY NAME" exits with the DWORD (or 255 when absent).
#include <windows.h>

#include <string>

int main(int argc, char** argv) {
  if (argc < 4) return 254;
  std::string op = argv[1];
  HKEY key = NULL;
  if (op == "set" && argc == 5) {
    if (RegCreateKeyExA(HKEY_CURRENT_USER, argv[2], 0, NULL, 0, KEY_WRITE, NULL, &key, NULL) != ERROR_SUCCESS)
      return 253;
    DWORD v = static_cast<DWORD>(std::stoul(argv[4]));
    LONG rc = RegSetValueExA(key, argv[3], 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS ? 0 : 252;
  }
  if (op == "get") {
    if (RegOpenKeyExA(HKEY_CURRENT_USER, argv[2], 0, KEY_READ, &key) != ERROR_SUCCESS) return 255;
    DWORD v = 0, type = 0, cb = sizeof v;
    LONG rc = RegQueryValueExA(key, argv[3], NULL, &type, reinterpret_cast<BYTE*>(&v), &cb);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS && type == REG_DWORD ? static_cast<int>(v) : 255;
  }
  return 254;
}
