// rxdict.h - dictionaries of run-time objects; the system registry.
#pragma once

#include "rxobject.h"

// Keys are case-sensitive; the dictionary does not own its entries.
class AcRxDictionary : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcRxDictionary);
  AcRxDictionary();
  virtual ~AcRxDictionary();

  AcRxObject* at(const ACHAR* key) const;
  // Returns the entry the key had before (NULL if none).
  AcRxObject* atPut(const ACHAR* key, AcRxObject* object);
  AcRxObject* remove(const ACHAR* key);
  bool has(const ACHAR* key) const;
  Adesk::UInt32 numEntries() const;

 private:
  AcRxDictionary(const AcRxDictionary&) = delete;
  AcRxDictionary& operator=(const AcRxDictionary&) = delete;
  struct Entries;
  Entries* m_entries;
};

// The host's registry of services.
AcRxDictionary* acrxSysRegistry();

#define ACRX_DYNAMIC_LINKER ACRX_T("DynamicLinker")
#define ACRX_CLASS_DICTIONARY ACRX_T("ClassDictionary")
#define ACRX_SERVICE_DICTIONARY ACRX_T("ServiceDictionary")
