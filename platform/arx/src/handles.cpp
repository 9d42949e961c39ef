// Object handles: the names a user gives objects at the command line.
// Kept beside the database (stubs live for the process, so the map never
// dangles); handles of a database that is gone are simply never found.
#include <cwctype>
#include <map>

#include "arx_internal.h"
#include "tvr_arx.h"

namespace {

struct Handles {
  std::map<const AcDbStub*, unsigned long long> byStub;
  std::map<std::pair<const AcDbDatabase*, unsigned long long>, const AcDbStub*> byValue;
  std::map<const AcDbDatabase*, unsigned long long> next;
};

Handles& State() {
  static auto* handles = new Handles;
  return *handles;
}

bool ParseHex(const std::wstring& text, unsigned long long& value) {
  if (text.empty() || text.size() > 16) return false;
  value = 0;
  for (wchar_t c : text) {
    if (!std::iswxdigit(c)) return false;
    value = value * 16 + static_cast<unsigned>(std::iswdigit(c) ? c - L'0' : std::towupper(c) - L'A' + 10);
  }
  return value != 0;
}

std::wstring Hex(unsigned long long value) {
  wchar_t buf[20];
  swprintf(buf, 20, L"%llX", value);
  return buf;
}

// A stub whose handle entry is live: same database as when it was given.
bool Taken(const AcDbDatabase* db, unsigned long long value) {
  auto it = State().byValue.find({db, value});
  return it != State().byValue.end() && it->second->database == db;
}

void Assign(const AcDbStub* stub, unsigned long long value) {
  Handles& s = State();
  auto old = s.byStub.find(stub);
  if (old != s.byStub.end()) s.byValue.erase({stub->database, old->second});
  s.byStub[stub] = value;
  s.byValue[{stub->database, value}] = stub;
  unsigned long long& next = s.next[stub->database];
  if (value >= next) next = value + 1;
}

}  // namespace

namespace tvrarx {

std::wstring HandleOf(const AcDbObjectId& id) {
  if (!id.isValid()) return std::wstring();
  const AcDbStub* stub = id.stub();
  auto it = State().byStub.find(stub);
  if (it != State().byStub.end()) return Hex(it->second);
  unsigned long long& next = State().next[stub->database];
  if (next == 0) next = 1;
  while (Taken(stub->database, next)) ++next;
  Assign(stub, next);
  return Hex(State().byStub[stub]);
}

bool SetHandle(const AcDbObjectId& id, const std::wstring& handle) {
  unsigned long long value = 0;
  if (!id.isValid() || !ParseHex(handle, value)) return false;
  auto it = State().byValue.find({id.stub()->database, value});
  if (it != State().byValue.end() && it->second != id.stub() && it->second->database == id.stub()->database)
    return false;
  Assign(id.stub(), value);
  return true;
}

AcDbObjectId FindHandle(const std::wstring& handle) {
  unsigned long long value = 0;
  if (!ParseHex(handle, value)) return AcDbObjectId::kNull;
  const AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!Taken(db, value)) return AcDbObjectId::kNull;
  const AcDbStub* stub = State().byValue[{db, value}];
  return stub->object ? AcDbObjectId(const_cast<AcDbStub*>(stub)) : AcDbObjectId::kNull;
}

namespace internal {

unsigned long long NextHandle(const AcDbDatabase* db) {
  auto it = State().next.find(db);
  return it == State().next.end() ? 0 : it->second;
}

void SetNextHandle(const AcDbDatabase* db, unsigned long long next) { State().next[db] = next; }

bool PeekHandle(const AcDbStub* stub, unsigned long long& value) {
  auto it = State().byStub.find(stub);
  if (it == State().byStub.end()) return false;
  value = it->second;
  return true;
}

void PutHandle(const AcDbStub* stub, bool had, unsigned long long value) {
  Handles& s = State();
  auto old = s.byStub.find(stub);
  if (old != s.byStub.end()) {
    auto by = s.byValue.find({stub->database, old->second});
    if (by != s.byValue.end() && by->second == stub) s.byValue.erase(by);
    s.byStub.erase(old);
  }
  if (!had) return;
  s.byStub[stub] = value;
  s.byValue[{stub->database, value}] = stub;
}

}  // namespace internal

}  // namespace tvrarx
