// 16-byte universally unique identifier, laid out as a Windows GUID.
#pragma once

#include "opennurbs_system.h"

struct ON_UUID
{
  ON__UINT32 Data1;
  unsigned short Data2;
  unsigned short Data3;
  unsigned char Data4[8];
};

ON_EXTERN_DECL const ON_UUID ON_nil_uuid;

ON_DECL bool ON_CreateUuid(ON_UUID& uuid);  // a random (version 4) uuid
ON_DECL int ON_UuidCompare(const ON_UUID& a, const ON_UUID& b);
ON_DECL int ON_UuidCompare(const ON_UUID* a, const ON_UUID* b);
ON_DECL bool ON_UuidIsNil(const ON_UUID& uuid);
ON_DECL bool ON_UuidIsNotNil(const ON_UUID& uuid);
ON_DECL bool operator==(const ON_UUID& a, const ON_UUID& b);
ON_DECL bool operator!=(const ON_UUID& a, const ON_UUID& b);
// "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" (upper case); s needs 37 chars.
ON_DECL char* ON_UuidToString(const ON_UUID& uuid, char* s);
// Parses the form above, with or without braces; nil on bad input.
ON_DECL ON_UUID ON_UuidFromString(const char* s);
