// The export command inside the host process: Tessary.arx loaded into this
// test program as the host loads it, so what the command leaves behind
// (highlighting, the resource handle, the dialogs it showed) can be seen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <afxwin.h>

#include "arxHeaders.h"
#include "tvr_arx.h"
#include "tvr_ui.h"
#include "TVRRegistry.h"
#include "app_export_fixtures.h"

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string HandleText(HWND h) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%p", static_cast<void*>(h));
  return buf;
}

class ExportInHost : public ::testing::Test {
 protected:
  void SetUp() override {
    std::remove(TvrRegistryFile().c_str());
    tvrarx::ResetDatabase();
    tvrarx::ClearHighlights();
    tvrui::ClearAnswers();
    ASSERT_TRUE(acrxDynamicLinker->loadModule(TvrUtf8ToWide(Env("TVR_BIN") + "/Tessary.arx").c_str(), true));
    std::string dxf = Env("TEMP") + "/faces.dxf";
    std::ofstream(dxf.c_str()) << appexport::FacesDxf();
    ASSERT_EQ(RTNORM, acedCommand(RTSTR, L"_dxfin", RTSTR, TvrUtf8ToWide(dxf).c_str(), RTNONE));
    tvrui::ClearTranscript();
  }
  void TearDown() override {
    tvrui::ClearAnswers();
    tvrarx::UnloadAllApps();
  }

  // Runs "Tessary" with these answers after selecting everything.
  void Export(std::vector<std::string> answers) {
    tvrui::PushAnswers({"ALL"});
    tvrui::PushAnswers(answers);
    resourceBefore = AfxGetResourceHandle();
    ASSERT_EQ(RTNORM, tvrarx::RunCommand(L"Tessary"));
    EXPECT_EQ(0u, tvrui::PendingAnswers());
  }

  static std::vector<AcDbObjectId> ModelSpace() { return tvrarx::ModelSpaceIds(); }

  HINSTANCE resourceBefore = nullptr;
};

TEST_F(ExportInHost, CancelledFileDialogLeavesTheSelectionHighlighted) {
  Export({"Cancel"});
  EXPECT_EQ("Failure [Command cancelled]\n", tvrui::Printed());
  std::vector<AcDbObjectId> ids = ModelSpace();
  ASSERT_EQ(3u, ids.size());
  for (const AcDbObjectId& id : ids) EXPECT_TRUE(tvrarx::IsHighlighted(id));
  EXPECT_TRUE(tvrui::EventsOf("Dialog").empty());
  EXPECT_EQ(resourceBefore, AfxGetResourceHandle());

  // The save dialog as the command asks for it.
  auto shown = tvrui::EventsOf("FileDialog");
  ASSERT_EQ(1u, shown.size());
  const tvrui::Event& f = shown[0];
  EXPECT_EQ("save", f.Get("mode"));
  EXPECT_EQ("skp", f.Get("defext"));
  EXPECT_EQ("Export.skp", f.Get("filename"));
  EXPECT_EQ("0x00000006", f.Get("flags"));
  EXPECT_EQ("SketchUp SKP Files (*.skp)|*.skp||", f.Get("filter"));
  EXPECT_EQ("1", f.Get("vistaStyle"));
}

TEST_F(ExportInHost, OptionsDialogIsTheModulesResource200) {
  Export({Env("TEMP") + "/layout.skp", "Cancel"});
  EXPECT_EQ("Failure [Command cancelled]\n", tvrui::Printed());
  EXPECT_EQ(resourceBefore, AfxGetResourceHandle());
  for (const AcDbObjectId& id : ModelSpace()) EXPECT_TRUE(tvrarx::IsHighlighted(id));

  auto shown = tvrui::EventsOf("Dialog");
  ASSERT_EQ(1u, shown.size());
  const tvrui::Event& d = shown[0];
  EXPECT_EQ("200", d.Get("id"));
  EXPECT_EQ("Tessary for AutoCAD Options", d.Get("caption"));
  EXPECT_EQ(HandleText(adsw_acadMainWnd()), d.Get("owner"));
  EXPECT_EQ("SketchUp 3|SketchUp 4|SketchUp 5|SketchUp 6|SketchUp 7|SketchUp 8", d.Get("200.items"));
  EXPECT_EQ("10", d.Get("controls"));

  // Tab order, classes, texts and places as the resource gives them.
  struct Row {
    const char* id;
    const char* cls;
    const char* text;
    const char* rect;
  } rows[] = {
      {"200", "ComboBox", nullptr, "67,7,72,100"},
      {"1022", "msctls_trackbar32", "Slider1", "60,22,190,21"},
      {"1", "Button", "&OK", "75,71,50,14"},
      {"2", "Button", "&Cancel", "133,71,50,14"},
  };
  for (const Row& r : rows) {
    std::string k = std::string(r.id) + ".";
    EXPECT_EQ(r.cls, d.Get(k + "class")) << r.id;
    if (r.text) {
      EXPECT_EQ(r.text, d.Get(k + "text")) << r.id;
    }
    EXPECT_EQ(r.rect, d.Get(k + "rect")) << r.id;
  }
  const char* order[] = {"[200] ComboBox", "[1022] msctls_trackbar32", "[1] Button", "[2] Button",
                         "Resolution", "Low", "High", "Medium", "Static \"\"", "SKP file version"};
  for (int n = 0; n < 10; ++n)
    EXPECT_NE(std::string::npos, d.Get("control." + std::to_string(n)).find(order[n])) << n;
}

// The dialog shows the stored settings (the defaults without them); Cancel
// leaves them as they were.
TEST_F(ExportInHost, OptionsDialogShowsTheStoredSettings) {
  const struct {
    int version, resolution;  // stored; -100 for none
    const char* selection;
    const char* position;
  } rows[] = {
      {-100, -100, "5", "50"},  // first use: "SketchUp 8", the middle
      {2, 0, "2", "0"},
      {9, 250, "-1", "100"},    // outside the list: nothing; past "High": the right end
      {0, -5, "0", "0"},
  };
  for (const auto& r : rows) {
    std::remove(TvrRegistryFile().c_str());
    TVRRegistry reg;
    reg.SetKey(_T("Software\\Tovarel\\Tessary for AutoCAD"), 1);
    if (r.version != -100) reg.WriteInt(_T("Version"), r.version);
    if (r.resolution != -100) reg.WriteInt(_T("Resolution"), r.resolution);
    tvrui::ClearTranscript();
    Export({Env("TEMP") + "/shown.skp", "200=1 1022=77 Cancel"});
    auto shown = tvrui::EventsOf("Dialog");
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(r.selection, shown[0].Get("200.selection")) << r.version;
    EXPECT_EQ(r.position, shown[0].Get("1022.position")) << r.resolution;
    EXPECT_EQ(r.version, reg.ReadInt(_T("Version"), -100));
    EXPECT_EQ(r.resolution, reg.ReadInt(_T("Resolution"), -100));
  }
}

TEST_F(ExportInHost, FailedWriteShowsTheLibrarysTextInAWarningBox) {
  // A folder that does not exist: the converter cannot create the file.
  std::string skp = Env("TEMP") + "/no-such-folder/out.skp";
  Export({skp, "OK", "OK"});
  EXPECT_EQ("", tvrui::Printed());
  auto boxes = tvrui::EventsOf("MessageBox");
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Tessary for AutoCAD 2010 version 1.0", boxes[0].Get("caption"));
  EXPECT_EQ("warning", boxes[0].Get("icon"));
  EXPECT_EQ("OK", boxes[0].Get("buttons"));
  EXPECT_NE(std::string::npos, boxes[0].Get("text").find("out.skp")) << boxes[0].Get("text");
  EXPECT_EQ(resourceBefore, AfxGetResourceHandle());
}

}  // namespace
