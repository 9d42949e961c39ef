// GUID text forms.
#include <unknwn.h>

#include <cstdio>

const IID IID_IUnknown = __uuidof(IUnknown);

HRESULT WINAPI IIDFromString(LPCOLESTR lpsz, LPIID lpiid) {
  if (!lpiid) return E_INVALIDARG;
  GUID g{};
  if (!tvrcom::ParseGuid(lpsz, g)) return CO_E_IIDSTRING;
  *lpiid = g;
  return S_OK;
}

HRESULT WINAPI CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid) {
  if (!pclsid) return E_INVALIDARG;
  GUID g{};
  if (!tvrcom::ParseGuid(lpsz, g)) return CO_E_CLASSSTRING;
  *pclsid = g;
  return S_OK;
}

int WINAPI StringFromGUID2(REFGUID g, LPOLESTR lpsz, int cchMax) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", static_cast<unsigned>(g.Data1),
                g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6],
                g.Data4[7]);
  if (!lpsz || cchMax < 39) return 0;
  for (int i = 0; i < 39; ++i) lpsz[i] = static_cast<OLECHAR>(buf[i]);
  return 39;
}
