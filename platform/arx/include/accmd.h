// accmd.h - the command stack: commands registered by applications.
#pragma once

#include <windows.h>

#include "rxdict.h"

// Command flags.
#define ACRX_CMD_MODAL 0x00000000
#define ACRX_CMD_TRANSPARENT 0x00000001
#define ACRX_CMD_USEPICKSET 0x00000002
#define ACRX_CMD_REDRAW 0x00000004
#define ACRX_CMD_NOPERSPECTIVE 0x00000008
#define ACRX_CMD_NOMULTIPLE 0x00000010
#define ACRX_CMD_NOTILEMODE 0x00000020
#define ACRX_CMD_NOPAPERSPACE 0x00000040
#define ACRX_CMD_NOOEM 0x00000100
#define ACRX_CMD_UNDEFINED 0x00000200
#define ACRX_CMD_INPROGRESS 0x00000400
#define ACRX_CMD_DEFUN 0x00000800
#define ACRX_CMD_NONEWSTACK 0x00010000
#define ACRX_CMD_NOINTERNALLOCK 0x00020000
#define ACRX_CMD_DOCREADLOCK 0x00080000
#define ACRX_CMD_DOCEXCLUSIVELOCK 0x00100000
#define ACRX_CMD_SESSION 0x00200000
#define ACRX_CMD_INTERRUPTIBLE 0x00400000
#define ACRX_CMD_NOHISTORY 0x00800000
#define ACRX_CMD_NO_UNDO_MARKER 0x01000000
#define ACRX_CMD_NOBEDIT 0x02000000

#define ACRX_COMMAND_DOCK ACRX_T("ACAD_REGISTERED_COMMANDS")

class AcEdUIContext : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcEdUIContext);
  virtual ~AcEdUIContext();
};

class AcEdCommand : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcEdCommand);
  virtual ~AcEdCommand();
  virtual void commandUndef(bool undefIt);
  virtual Adesk::Int32 commandFlags() const;
  virtual AcRxFunctionPtr functionAddr() const;
  virtual void functionAddr(AcRxFunctionPtr fhdl);
  virtual void* commandApp() const;
  virtual AcEdUIContext* UIContext() const;
  virtual int functionCode() const;
  virtual void functionCode(int fcode);
  virtual const ACHAR* globalName() const;
  virtual const ACHAR* localName() const;
  virtual const ACHAR* groupName() const;
  virtual HINSTANCE resourceHandle() const;

 private:
  friend class AcEdCommandStack;
  AcEdCommand();
  struct Data;
  Data* m_data;
};

class AcEdCommandStack : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcEdCommandStack);

  // Refused when the global name is registered already (eAlreadyInGroup in
  // the same group, eDuplicateKey in another) or a name is empty
  // (eInvalidInput). Names are compared without regard to case.
  Acad::ErrorStatus addCommand(const ACHAR* cmdGroupName, const ACHAR* cmdGlobalName,
                               const ACHAR* cmdLocalName, Adesk::Int32 commandFlags,
                               AcRxFunctionPtr functionAddr, AcEdUIContext* UIContext = NULL,
                               int fcode = -1, HINSTANCE hResourceHandle = NULL,
                               AcEdCommand** cmdPtrRet = NULL);
  // eKeyNotFound when the group holds no such command.
  Acad::ErrorStatus removeCmd(const ACHAR* cmdGroupName, const ACHAR* cmdGlobalName);
  Acad::ErrorStatus removeGroup(const ACHAR* groupName);

  AcEdCommand* lookupGlobalCmd(const ACHAR* cmdName);
  AcEdCommand* lookupLocalCmd(const ACHAR* cmdName);
  AcEdCommand* lookupCmd(const ACHAR* cmdName, bool globalFlag, bool allGroups = false,
                         bool skipUndefed = false);
};

#define acedRegCmds AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK))
