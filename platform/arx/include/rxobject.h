// rxobject.h - run-time classes: AcRxObject and its class descriptions.
//
// Every class of the host declares ACRX_DECLARE_MEMBERS in its body and
// defines its description once with one of the ACRX_*_DEFINE_MEMBERS macros
// (in a source file of the library or module that owns the class).
#pragma once

#include "rxdefs.h"

class AcRxObject;
class AcRxClass;

typedef AcRxObject* (*AcRxPseudoConstructor)();

// Description of one run-time class: its name, its parent and how to make one.
class AcRxClass {
 public:
  AcRxClass(const ACHAR* name, AcRxClass* parent, AcRxPseudoConstructor create,
            const ACHAR* dxfName, const ACHAR* appName);
  ~AcRxClass();

  const ACHAR* name() const;
  const ACHAR* dxfName() const;
  const ACHAR* appName() const;
  AcRxClass* myParent() const { return m_parent; }
  bool isDerivedFrom(const AcRxClass* other) const;
  // A new object of this class, or NULL for an abstract class.
  AcRxObject* create() const { return m_create ? m_create() : nullptr; }
  AcRxPseudoConstructor constructor() const { return m_create; }

 private:
  AcRxClass(const AcRxClass&) = delete;
  AcRxClass& operator=(const AcRxClass&) = delete;
  struct Names;
  Names* m_names;
  AcRxClass* m_parent;
  AcRxPseudoConstructor m_create;
};

// Registers (once, for the life of the process) and returns a class
// description. The host's class dictionary owns it.
AcRxClass* acrxTvrNewClass(const ACHAR* name, AcRxClass* parent, AcRxPseudoConstructor create,
                           const ACHAR* dxfName, const ACHAR* appName);
// The registered description of that name, or NULL.
AcRxClass* acrxFindClass(const ACHAR* name);

#define ACRX_DECLARE_MEMBERS(CLASS_NAME)                                        \
  virtual AcRxClass* isA() const override;                                       \
  static AcRxClass* desc();                                                      \
  static CLASS_NAME* cast(const AcRxObject* inPtr) {                             \
    return (inPtr && inPtr->isKindOf(CLASS_NAME::desc())) ? (CLASS_NAME*)inPtr  \
                                                          : nullptr;             \
  }                                                                              \
  static void rxInit()

#define TVR_ACRX_DEFINE_MEMBERS_(CLASS_NAME, PARENT_CLASS, MAKER, DXF, APP)       \
  AcRxClass* CLASS_NAME::desc() {                                                \
    static AcRxClass* s_desc =                                                   \
        acrxTvrNewClass(ACRX_T(#CLASS_NAME), PARENT_CLASS::desc(), MAKER, DXF, APP); \
    return s_desc;                                                               \
  }                                                                              \
  AcRxClass* CLASS_NAME::isA() const { return CLASS_NAME::desc(); }              \
  void CLASS_NAME::rxInit() { (void)CLASS_NAME::desc(); }

// An abstract class (no pseudo-constructor).
#define ACRX_NO_CONS_DEFINE_MEMBERS(CLASS_NAME, PARENT_CLASS) \
  TVR_ACRX_DEFINE_MEMBERS_(CLASS_NAME, PARENT_CLASS, nullptr, nullptr, nullptr)

#define ACRX_CONS_DEFINE_MEMBERS(CLASS_NAME, PARENT_CLASS, VERNO)                  \
  TVR_ACRX_DEFINE_MEMBERS_(CLASS_NAME, PARENT_CLASS,                               \
                           []() -> AcRxObject* { return new CLASS_NAME; }, nullptr, \
                           nullptr)

#define ACRX_DXF_DEFINE_MEMBERS(CLASS_NAME, PARENT_CLASS, DWG_VERSION, MAINTENANCE_VERSION, \
                                PROXY_FLAGS, DXF_NAME, APP)                                 \
  TVR_ACRX_DEFINE_MEMBERS_(CLASS_NAME, PARENT_CLASS,                                        \
                           []() -> AcRxObject* { return new CLASS_NAME; },                  \
                           ACRX_T(#DXF_NAME), ACRX_T(#APP))

class AcRxObject {
 public:
  virtual ~AcRxObject();

  static AcRxClass* desc();
  static AcRxObject* cast(const AcRxObject* inPtr) { return const_cast<AcRxObject*>(inPtr); }
  virtual AcRxClass* isA() const;

  bool isKindOf(const AcRxClass* aClass) const;
  // This object when it is of that class, else NULL.
  AcRxObject* x(const AcRxClass* protocolClass) const;

  // A new object of the same class with this one's content; NULL for a
  // class that cannot be copied.
  virtual AcRxObject* clone() const;
  virtual Acad::ErrorStatus copyFrom(const AcRxObject* other);
  virtual Adesk::Boolean isEqualTo(const AcRxObject* other) const;
  virtual AcRx::Ordering comparedTo(const AcRxObject* other) const;

 protected:
  AcRxObject() {}
};
