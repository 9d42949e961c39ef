// The command stack ("ACAD_REGISTERED_COMMANDS").
#include <memory>
#include <string>
#include <vector>

#include "arx_internal.h"
#include "accmd.h"
#include "tvr_arx.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcEdUIContext, AcRxObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcEdCommand, AcRxObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcEdCommandStack, AcRxObject)

AcEdUIContext::~AcEdUIContext() {}

struct AcEdCommand::Data {
  std::wstring group, global, local;
  Adesk::Int32 flags = 0;
  AcRxFunctionPtr function = nullptr;
  AcEdUIContext* context = nullptr;
  int fcode = -1;
  HINSTANCE resource = nullptr;
  bool undefined = false;
};

AcEdCommand::AcEdCommand() : m_data(new Data) {}
AcEdCommand::~AcEdCommand() { delete m_data; }
void AcEdCommand::commandUndef(bool undefIt) { m_data->undefined = undefIt; }
Adesk::Int32 AcEdCommand::commandFlags() const {
  return m_data->flags | (m_data->undefined ? ACRX_CMD_UNDEFINED : 0);
}
AcRxFunctionPtr AcEdCommand::functionAddr() const { return m_data->function; }
void AcEdCommand::functionAddr(AcRxFunctionPtr fhdl) { m_data->function = fhdl; }
void* AcEdCommand::commandApp() const { return nullptr; }
AcEdUIContext* AcEdCommand::UIContext() const { return m_data->context; }
int AcEdCommand::functionCode() const { return m_data->fcode; }
void AcEdCommand::functionCode(int fcode) { m_data->fcode = fcode; }
const ACHAR* AcEdCommand::globalName() const { return m_data->global.c_str(); }
const ACHAR* AcEdCommand::localName() const { return m_data->local.c_str(); }
const ACHAR* AcEdCommand::groupName() const { return m_data->group.c_str(); }
HINSTANCE AcEdCommand::resourceHandle() const { return m_data->resource; }

namespace {

// In the order of registration.
std::vector<std::unique_ptr<AcEdCommand>>& Commands() {
  static auto* commands = new std::vector<std::unique_ptr<AcEdCommand>>;
  return *commands;
}

using tvrarx::internal::SameName;

}  // namespace

Acad::ErrorStatus AcEdCommandStack::addCommand(const ACHAR* cmdGroupName, const ACHAR* cmdGlobalName,
                                               const ACHAR* cmdLocalName, Adesk::Int32 commandFlags,
                                               AcRxFunctionPtr functionAddr, AcEdUIContext* UIContext,
                                               int fcode, HINSTANCE hResourceHandle,
                                               AcEdCommand** cmdPtrRet) {
  if (cmdPtrRet) *cmdPtrRet = nullptr;
  if (!cmdGroupName || !*cmdGroupName || !cmdGlobalName || !*cmdGlobalName || !functionAddr)
    return Acad::eInvalidInput;
  const ACHAR* local = (cmdLocalName && *cmdLocalName) ? cmdLocalName : cmdGlobalName;
  for (auto& cmd : Commands()) {
    if (SameName(cmd->m_data->global, cmdGlobalName) || SameName(cmd->m_data->local, local))
      return SameName(cmd->m_data->group, cmdGroupName) ? Acad::eAlreadyInGroup : Acad::eDuplicateKey;
  }
  std::unique_ptr<AcEdCommand> cmd(new AcEdCommand);
  cmd->m_data->group = cmdGroupName;
  cmd->m_data->global = cmdGlobalName;
  cmd->m_data->local = local;
  cmd->m_data->flags = commandFlags;
  cmd->m_data->function = functionAddr;
  cmd->m_data->context = UIContext;
  cmd->m_data->fcode = fcode;
  cmd->m_data->resource = hResourceHandle;
  if (cmdPtrRet) *cmdPtrRet = cmd.get();
  Commands().push_back(std::move(cmd));
  return Acad::eOk;
}

Acad::ErrorStatus AcEdCommandStack::removeCmd(const ACHAR* cmdGroupName, const ACHAR* cmdGlobalName) {
  if (!cmdGroupName || !cmdGlobalName) return Acad::eInvalidInput;
  auto& commands = Commands();
  for (auto it = commands.begin(); it != commands.end(); ++it)
    if (SameName((*it)->m_data->group, cmdGroupName) && SameName((*it)->m_data->global, cmdGlobalName)) {
      commands.erase(it);
      return Acad::eOk;
    }
  return Acad::eKeyNotFound;
}

Acad::ErrorStatus AcEdCommandStack::removeGroup(const ACHAR* groupName) {
  if (!groupName) return Acad::eInvalidInput;
  auto& commands = Commands();
  size_t before = commands.size();
  for (auto it = commands.begin(); it != commands.end();)
    it = SameName((*it)->m_data->group, groupName) ? commands.erase(it) : it + 1;
  return commands.size() == before ? Acad::eKeyNotFound : Acad::eOk;
}

AcEdCommand* AcEdCommandStack::lookupGlobalCmd(const ACHAR* cmdName) { return lookupCmd(cmdName, true); }

AcEdCommand* AcEdCommandStack::lookupLocalCmd(const ACHAR* cmdName) { return lookupCmd(cmdName, false); }

AcEdCommand* AcEdCommandStack::lookupCmd(const ACHAR* cmdName, bool globalFlag, bool, bool skipUndefed) {
  if (!cmdName) return nullptr;
  for (auto& cmd : Commands()) {
    if (skipUndefed && cmd->m_data->undefined) continue;
    if (SameName(globalFlag ? cmd->m_data->global : cmd->m_data->local, cmdName)) return cmd.get();
  }
  return nullptr;
}

namespace tvrarx {

std::vector<RegisteredCommand> RegisteredCommands() {
  std::vector<RegisteredCommand> out;
  for (auto& cmd : Commands())
    out.push_back({cmd->groupName(), cmd->globalName(), cmd->localName(), cmd->commandFlags(),
                   cmd->resourceHandle()});
  return out;
}

}  // namespace tvrarx
