// AcApDMgr.h - per-document data of an application, kept by a reactor
// that registers itself with the document manager.
#pragma once

#include <map>

#include "acdocman.h"

template <class T>
class AcApDataManager : public AcApDocManagerReactor {
 public:
  AcApDataManager() { acDocManagerPtr()->addReactor(this); }
  virtual ~AcApDataManager() { acDocManagerPtr()->removeReactor(this); }

  virtual void documentToBeDestroyed(AcApDocument* doc) override { m_data.erase(doc); }

  T& docData(AcApDocument* doc) { return m_data[doc]; }
  T& docData() { return docData(acDocManagerPtr()->curDocument()); }

 private:
  std::map<AcApDocument*, T> m_data;
};
