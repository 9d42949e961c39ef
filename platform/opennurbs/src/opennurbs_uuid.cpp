#include "opennurbs.h"

#include <cstdio>
#include <random>

const ON_UUID ON_nil_uuid = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

bool ON_CreateUuid(ON_UUID& uuid)
{
  // One generator per thread: uuids may be made on several threads at once.
  thread_local std::mt19937_64 gen = [] {
    std::random_device rd;
    return std::mt19937_64(((std::uint64_t)rd() << 32) ^ rd());
  }();
  unsigned char b[16];
  for (int i = 0; i < 16; i += 8)
  {
    std::uint64_t r = gen();
    std::memcpy(b + i, &r, 8);
  }
  b[6] = (unsigned char)((b[6] & 0x0F) | 0x40);  // version 4
  b[8] = (unsigned char)((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  uuid.Data1 = ((ON__UINT32)b[0] << 24) | ((ON__UINT32)b[1] << 16) | ((ON__UINT32)b[2] << 8) | b[3];
  uuid.Data2 = (unsigned short)((b[4] << 8) | b[5]);
  uuid.Data3 = (unsigned short)((b[6] << 8) | b[7]);
  std::memcpy(uuid.Data4, b + 8, 8);
  return true;
}

int ON_UuidCompare(const ON_UUID& a, const ON_UUID& b)
{
  if (a.Data1 != b.Data1) return a.Data1 < b.Data1 ? -1 : 1;
  if (a.Data2 != b.Data2) return a.Data2 < b.Data2 ? -1 : 1;
  if (a.Data3 != b.Data3) return a.Data3 < b.Data3 ? -1 : 1;
  int c = std::memcmp(a.Data4, b.Data4, 8);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int ON_UuidCompare(const ON_UUID* a, const ON_UUID* b)
{
  if (!a) a = &ON_nil_uuid;
  if (!b) b = &ON_nil_uuid;
  return ON_UuidCompare(*a, *b);
}

bool ON_UuidIsNil(const ON_UUID& u) { return ON_UuidCompare(u, ON_nil_uuid) == 0; }
bool ON_UuidIsNotNil(const ON_UUID& u) { return !ON_UuidIsNil(u); }
bool operator==(const ON_UUID& a, const ON_UUID& b) { return ON_UuidCompare(a, b) == 0; }
bool operator!=(const ON_UUID& a, const ON_UUID& b) { return ON_UuidCompare(a, b) != 0; }

char* ON_UuidToString(const ON_UUID& u, char* s)
{
  if (s)
    std::snprintf(s, 37, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", (unsigned)u.Data1, u.Data2, u.Data3,
                  u.Data4[0], u.Data4[1], u.Data4[2], u.Data4[3], u.Data4[4], u.Data4[5], u.Data4[6], u.Data4[7]);
  return s;
}

static int HexValue(char c)
{
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

ON_UUID ON_UuidFromString(const char* s)
{
  if (!s)
    return ON_nil_uuid;
  if (*s == '{')
    s++;
  unsigned char b[16];
  int n = 0;
  for (int pos = 0; n < 16; pos++)
  {
    if (pos == 8 || pos == 13 || pos == 18 || pos == 23)
    {
      if (s[pos] != '-')
        return ON_nil_uuid;
      continue;
    }
    int hi = HexValue(s[pos]);
    int lo = hi < 0 ? -1 : HexValue(s[pos + 1]);
    if (hi < 0 || lo < 0)
      return ON_nil_uuid;
    b[n++] = (unsigned char)(hi * 16 + lo);
    pos++;
  }
  ON_UUID u;
  u.Data1 = ((ON__UINT32)b[0] << 24) | ((ON__UINT32)b[1] << 16) | ((ON__UINT32)b[2] << 8) | b[3];
  u.Data2 = (unsigned short)((b[4] << 8) | b[5]);
  u.Data3 = (unsigned short)((b[6] << 8) | b[7]);
  std::memcpy(u.Data4, b + 8, 8);
  return u;
}
