// dbapserv.h - host application services: the working database.
#pragma once

#include "rxobject.h"

class AcDbDatabase;

class AcDbHostApplicationServices : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbHostApplicationServices);
  AcDbDatabase* workingDatabase() const;
  void setWorkingDatabase(AcDbDatabase* db);
};

AcDbHostApplicationServices* acdbHostApplicationServices();
