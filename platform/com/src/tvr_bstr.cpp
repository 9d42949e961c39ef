// BSTR allocation: a 32-bit byte count, then the text and a terminator.
#include <oleauto.h>

#include <cstdint>
#include <cstdlib>

namespace {

// The header keeps the text aligned for OLECHAR.
const size_t kHeader = sizeof(std::uint32_t) > alignof(OLECHAR) ? sizeof(std::uint32_t) : alignof(OLECHAR);

BSTR Allocate(size_t bytes) {
  if (bytes > 0xFFFFFFF0u) return nullptr;
  // Room for the text plus a whole OLECHAR terminator.
  char* block = static_cast<char*>(std::calloc(1, kHeader + bytes + sizeof(OLECHAR)));
  if (!block) return nullptr;
  std::uint32_t n = static_cast<std::uint32_t>(bytes);
  std::memcpy(block + kHeader - sizeof n, &n, sizeof n);
  return reinterpret_cast<BSTR>(block + kHeader);
}

}  // namespace

BSTR WINAPI SysAllocStringLen(const OLECHAR* strIn, UINT ui) {
  BSTR b = Allocate(static_cast<size_t>(ui) * sizeof(OLECHAR));
  if (b && strIn) std::memcpy(b, strIn, static_cast<size_t>(ui) * sizeof(OLECHAR));
  return b;
}

BSTR WINAPI SysAllocString(const OLECHAR* psz) {
  if (!psz) return nullptr;
  return SysAllocStringLen(psz, static_cast<UINT>(std::wcslen(psz)));
}

BSTR WINAPI SysAllocStringByteLen(LPCSTR psz, UINT len) {
  BSTR b = Allocate(len);
  if (b && psz) std::memcpy(b, psz, len);
  return b;
}

void WINAPI SysFreeString(BSTR bstrString) {
  if (bstrString) std::free(reinterpret_cast<char*>(bstrString) - kHeader);
}

UINT WINAPI SysStringByteLen(BSTR bstr) {
  if (!bstr) return 0;
  std::uint32_t n;
  std::memcpy(&n, reinterpret_cast<char*>(bstr) - sizeof n, sizeof n);
  return n;
}

UINT WINAPI SysStringLen(BSTR pbstr) { return SysStringByteLen(pbstr) / sizeof(OLECHAR); }

INT WINAPI SysReAllocString(BSTR* pbstr, const OLECHAR* psz) {
  if (!pbstr) return FALSE;
  BSTR b = psz ? SysAllocString(psz) : nullptr;
  if (psz && !b) return FALSE;
  SysFreeString(*pbstr);
  *pbstr = b;
  return TRUE;
}
