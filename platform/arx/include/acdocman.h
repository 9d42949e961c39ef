// acdocman.h - the document manager: the one open document, resource
// handles, document reactors.
#pragma once

#include <windows.h>

#include "rxobject.h"

class AcDbDatabase;
class AcApDocument;

class AcApDocManagerReactor : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcApDocManagerReactor);
  virtual ~AcApDocManagerReactor();
  virtual void documentCreated(AcApDocument* doc);
  virtual void documentToBeDestroyed(AcApDocument* doc);
  virtual void documentBecameCurrent(AcApDocument* doc);
};

class AcApDocument : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcApDocument);
  AcDbDatabase* database() const;
  const ACHAR* fileName() const;
  const ACHAR* docTitle() const;
};

class AcApDocManager : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcApDocManager);

  AcApDocument* curDocument() const;
  AcApDocument* mdiActiveDocument() const;
  int documentCount() const;

  // Makes hInst the MFC resource handle, remembering the one it replaces.
  void pushResourceHandle(HINSTANCE hInst);
  // Restores the handle the last push replaced.
  void popResourceHandle();

  void addReactor(AcApDocManagerReactor* reactor);
  void removeReactor(AcApDocManagerReactor* reactor);
};

AcApDocManager* acDocManagerPtr();
#define acDocManager acDocManagerPtr()
