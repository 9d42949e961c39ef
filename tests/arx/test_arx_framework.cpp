// The application framework compiled into a module: message dispatch and
// the command table walked from the "ARXCOMMA" section (here the test
// program's own section).
#include <gtest/gtest.h>

#include <vector>

#include "acrxEntryPoint.h"
#include "tvr_arx.h"

HINSTANCE _hdllInstance = reinterpret_cast<HINSTANCE>(0x1234);

namespace {

void First() {}
void Second() {}

const CommandTableEntry kFirst = {L"TEST_GROUP", L"_First", L"First", ACRX_CMD_TRANSPARENT, First, NULL,
                                  static_cast<UINT>(-1), NULL, NULL};
const CommandTableEntry kSecond = {L"TEST_GROUP", L"_Second", L"Second", ACRX_CMD_SESSION, Second, NULL,
                                   static_cast<UINT>(-1), NULL, NULL};
// A null pointer in the section is skipped.
ACRX_COMMAND_SECTION const CommandTableEntry* const kTable[] = {&kSecond, nullptr, &kFirst};

// Records which operation each message reached.
class SlotApp : public AcRxArxApp {
 public:
  std::vector<int> slots;
#define SLOT(name, n)                              \
  AcRx::AppRetCode name(void* pkt) override {      \
    slots.push_back(n);                            \
    return n == 1 ? AcRxArxApp::name(pkt) : AcRx::kRetOK; \
  }
  SLOT(OnInitApp, 1)
  SLOT(OnLoadDwg, 3)
  SLOT(OnUnloadDwg, 4)
  SLOT(OnInvkSubr, 5)
  SLOT(OnCfg, 6)
  SLOT(OnEnd, 7)
  SLOT(OnQuit, 8)
  SLOT(OnSave, 9)
  SLOT(OnDependency, 10)
  SLOT(OnNoDependency, 11)
  SLOT(OnOleUnloadApp, 12)
  SLOT(OnPreQuit, 13)
  SLOT(OnInitDialog, 14)
  SLOT(OnEndDialog, 15)
  SLOT(OnNull, 16)
#undef SLOT
  AcRx::AppRetCode OnUnloadApp(void* pkt) override {
    slots.push_back(2);
    return AcRxArxApp::OnUnloadApp(pkt);
  }
  void RegisterServerComponents() override { slots.push_back(17); }
};

std::vector<tvrarx::RegisteredCommand> Ours() {
  std::vector<tvrarx::RegisteredCommand> out;
  for (auto& c : tvrarx::RegisteredCommands())
    if (c.group == L"TEST_GROUP") out.push_back(c);
  return out;
}

TEST(Framework, MessagesReachTheirSlots) {
  SlotApp app;
  for (int msg = 0; msg <= 20; ++msg) {
    if (msg == AcRx::kInitAppMsg || msg == AcRx::kUnloadAppMsg) continue;
    app.slots.clear();
    EXPECT_EQ(AcRx::kRetOK, app.acrxEntryPoint(static_cast<AcRx::AppMsgCode>(msg), nullptr)) << msg;
    if (msg == 0)
      EXPECT_EQ(std::vector<int>{16}, app.slots);
    else if (msg <= 15)
      EXPECT_EQ(std::vector<int>{msg}, app.slots) << msg;
    else
      EXPECT_TRUE(app.slots.empty()) << msg;  // never reaches the application
  }
  app.slots.clear();
  EXPECT_EQ(AcRx::kRetOK, app.acrxEntryPoint(static_cast<AcRx::AppMsgCode>(-1), nullptr));
  EXPECT_TRUE(app.slots.empty());
}

TEST(Framework, InitRegistersTheTableInSectionOrderAndUnloadRemovesIt) {
  SlotApp app;
  ASSERT_EQ(AcRx::kRetOK, app.acrxEntryPoint(AcRx::kInitAppMsg, nullptr));
  EXPECT_EQ((std::vector<int>{1, 17}), app.slots);
  EXPECT_EQ(_hdllInstance, app.GetModuleInstance());

  auto ours = Ours();
  ASSERT_EQ(2u, ours.size());
  EXPECT_EQ(L"_Second", ours[0].globalName);
  EXPECT_EQ(L"_First", ours[1].globalName);
  EXPECT_EQ(L"First", ours[1].localName);
  EXPECT_EQ(ACRX_CMD_TRANSPARENT, ours[1].flags);
  EXPECT_EQ(_hdllInstance, ours[1].resourceHandle);
  EXPECT_EQ(nullptr, ours[0].resourceHandle);  // a session command

  // Registered twice: refused, the stack unchanged.
  SlotApp second;
  second.acrxEntryPoint(AcRx::kInitAppMsg, nullptr);
  EXPECT_EQ(2u, Ours().size());

  app.slots.clear();
  ASSERT_EQ(AcRx::kRetOK, app.acrxEntryPoint(AcRx::kUnloadAppMsg, nullptr));
  EXPECT_EQ(std::vector<int>{2}, app.slots);
  EXPECT_TRUE(Ours().empty());
}

}  // namespace
