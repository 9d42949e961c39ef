// Run-time classes and the class dictionary.
#include <map>
#include <string>

#include "rxdict.h"

struct AcRxClass::Names {
  std::wstring name, dxfName, appName;
};

AcRxClass::AcRxClass(const ACHAR* name, AcRxClass* parent, AcRxPseudoConstructor create,
                     const ACHAR* dxfName, const ACHAR* appName)
    : m_names(new Names), m_parent(parent), m_create(create) {
  m_names->name = name ? name : L"";
  m_names->dxfName = dxfName ? dxfName : L"";
  m_names->appName = appName ? appName : L"";
}

AcRxClass::~AcRxClass() { delete m_names; }

const ACHAR* AcRxClass::name() const { return m_names->name.c_str(); }
const ACHAR* AcRxClass::dxfName() const { return m_names->dxfName.c_str(); }
const ACHAR* AcRxClass::appName() const { return m_names->appName.c_str(); }

bool AcRxClass::isDerivedFrom(const AcRxClass* other) const {
  for (const AcRxClass* c = this; c; c = c->m_parent)
    if (c == other) return true;
  return false;
}

namespace {

// Classes live as long as the process: modules hand out pointers to them.
std::map<std::wstring, AcRxClass*>& Classes() {
  static std::map<std::wstring, AcRxClass*>* classes = new std::map<std::wstring, AcRxClass*>;
  return *classes;
}

}  // namespace

AcRxClass* acrxTvrNewClass(const ACHAR* name, AcRxClass* parent, AcRxPseudoConstructor create,
                           const ACHAR* dxfName, const ACHAR* appName) {
  auto& classes = Classes();
  auto it = classes.find(name);
  if (it != classes.end()) return it->second;
  AcRxClass* c = new AcRxClass(name, parent, create, dxfName, appName);
  classes[name] = c;
  return c;
}

AcRxClass* acrxFindClass(const ACHAR* name) {
  auto it = Classes().find(name ? name : L"");
  return it == Classes().end() ? nullptr : it->second;
}

// ------------------------------------------------------------ AcRxObject

AcRxObject::~AcRxObject() {}

AcRxClass* AcRxObject::desc() {
  static AcRxClass* s_desc = acrxTvrNewClass(L"AcRxObject", nullptr, nullptr, nullptr, nullptr);
  return s_desc;
}

AcRxClass* AcRxObject::isA() const { return AcRxObject::desc(); }

bool AcRxObject::isKindOf(const AcRxClass* aClass) const { return aClass && isA()->isDerivedFrom(aClass); }

AcRxObject* AcRxObject::x(const AcRxClass* protocolClass) const {
  return isKindOf(protocolClass) ? const_cast<AcRxObject*>(this) : nullptr;
}

AcRxObject* AcRxObject::clone() const {
  AcRxObject* copy = isA()->create();
  if (copy && copy->copyFrom(this) != Acad::eOk) {
    delete copy;
    copy = nullptr;
  }
  return copy;
}

Acad::ErrorStatus AcRxObject::copyFrom(const AcRxObject* other) {
  return other ? Acad::eOk : Acad::eInvalidInput;
}

Adesk::Boolean AcRxObject::isEqualTo(const AcRxObject* other) const { return other == this; }

AcRx::Ordering AcRxObject::comparedTo(const AcRxObject*) const { return AcRx::kNotOrderable; }

// --------------------------------------------------------- AcRxDictionary

ACRX_CONS_DEFINE_MEMBERS(AcRxDictionary, AcRxObject, 0)

struct AcRxDictionary::Entries {
  std::map<std::wstring, AcRxObject*> map;
};

AcRxDictionary::AcRxDictionary() : m_entries(new Entries) {}
AcRxDictionary::~AcRxDictionary() { delete m_entries; }

AcRxObject* AcRxDictionary::at(const ACHAR* key) const {
  if (!key) return nullptr;
  auto it = m_entries->map.find(key);
  return it == m_entries->map.end() ? nullptr : it->second;
}

AcRxObject* AcRxDictionary::atPut(const ACHAR* key, AcRxObject* object) {
  if (!key) return nullptr;
  AcRxObject* previous = at(key);
  m_entries->map[key] = object;
  return previous;
}

AcRxObject* AcRxDictionary::remove(const ACHAR* key) {
  AcRxObject* previous = at(key);
  if (key) m_entries->map.erase(key);
  return previous;
}

bool AcRxDictionary::has(const ACHAR* key) const { return key && m_entries->map.count(key) != 0; }

Adesk::UInt32 AcRxDictionary::numEntries() const { return static_cast<Adesk::UInt32>(m_entries->map.size()); }

void acrxBuildClassHierarchy() {}
