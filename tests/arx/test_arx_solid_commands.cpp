// The built-in solid commands "_box", "_sphere" and "_cylinder": where the
// solid lands, and how bad answers are handled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aced.h"
#include "dbapserv.h"
#include "dbsol3d.h"
#include "dbsymtb.h"
#include "tvr_arx.h"
#include "tvr_ui.h"

namespace {

std::vector<AcDbObjectId> ModelSpace() { return tvrarx::ModelSpaceIds(); }

class SolidCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    tvrarx::ResetDatabase();
    tvrui::ClearAnswers();
    tvrui::ClearTranscript();
  }

  // Runs one command with these answers; the one solid it made, as extents.
  int Run(const wchar_t* command, std::vector<std::string> answers) {
    tvrui::PushAnswers(answers);
    int rc = tvrarx::RunCommand(command);
    EXPECT_EQ(0u, tvrui::PendingAnswers());
    return rc;
  }

  static AcDbExtents OnlySolid(std::wstring* layer = nullptr) {
    AcDbExtents ext;
    std::vector<AcDbObjectId> ids = ModelSpace();
    EXPECT_EQ(1u, ids.size());
    if (ids.empty()) return ext;
    AcDb3dSolid* solid = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(solid, ids[0], AcDb::kForRead));
    if (!solid) return ext;
    solid->getGeomExtents(ext);
    if (layer) {
      ACHAR* name = solid->layer();
      *layer = name;
      acutDelString(name);
    }
    solid->close();
    return ext;
  }
};

void ExpectBox(const AcDbExtents& ext, AcGePoint3d lo, AcGePoint3d hi, double tol) {
  EXPECT_NEAR(lo.x, ext.minPoint().x, tol);
  EXPECT_NEAR(lo.y, ext.minPoint().y, tol);
  EXPECT_NEAR(lo.z, ext.minPoint().z, tol);
  EXPECT_NEAR(hi.x, ext.maxPoint().x, tol);
  EXPECT_NEAR(hi.y, ext.maxPoint().y, tol);
  EXPECT_NEAR(hi.z, ext.maxPoint().z, tol);
}

TEST_F(SolidCommands, EachSolidSitsWhereItWasAskedFor) {
  const struct {
    const wchar_t* command;
    std::vector<std::string> answers;
    AcGePoint3d lo, hi;
  } rows[] = {
      // Corners in any order.
      {L"_box", {"26,21,11", "24,19,5"}, {24, 19, 5}, {26, 21, 11}},
      {L"_sphere", {"6,28,1.5", "1.2"}, {4.8, 26.8, 0.3}, {7.2, 29.2, 2.7}},
      // The base's centre; the axis along z. A missing z is 0.
      {L"_cylinder", {"35,28", "2.5", "4"}, {32.5, 25.5, 0}, {37.5, 30.5, 4}},
  };
  for (const auto& r : rows) {
    tvrarx::ResetDatabase();
    EXPECT_EQ(RTNORM, Run(r.command, r.answers));
    ExpectBox(OnlySolid(), r.lo, r.hi, 1e-3);
  }
}

TEST_F(SolidCommands, BadAnswersAreAskedAgainAndEscapeCancels) {
  EXPECT_EQ(RTNORM, Run(L"_sphere", {"6;28", "1,2,3,4", "6,28,3", "0", "-1", "abc", "2"}));
  ExpectBox(OnlySolid(), {4, 26, 1}, {8, 30, 5}, 1e-3);

  tvrarx::ResetDatabase();
  EXPECT_EQ(RTCAN, Run(L"_cylinder", {"1,1,1", "Escape"}));
  EXPECT_TRUE(ModelSpace().empty());

  // A flat box has no volume.
  EXPECT_EQ(RTERROR, Run(L"_box", {"1,1,1", "4,4,1"}));
  EXPECT_TRUE(ModelSpace().empty());
}

TEST_F(SolidCommands, SolidGoesOnTheCurrentLayer) {
  AcDbLayerTable* layers = nullptr;
  acdbHostApplicationServices()->workingDatabase()->getLayerTable(layers, AcDb::kForWrite);
  AcDbLayerTableRecord* record = new AcDbLayerTableRecord();
  record->setName(L"Solids");
  layers->add(record);
  record->close();
  layers->close();
  resbuf rb;
  rb.restype = RTSTR;
  rb.resval.rstring = const_cast<ACHAR*>(L"Solids");
  ASSERT_EQ(RTNORM, acedSetVar(L"CLAYER", &rb));

  EXPECT_EQ(RTNORM, Run(L"_box", {"0,0,0", "1,1,1"}));
  std::wstring layer;
  OnlySolid(&layer);
  EXPECT_EQ(L"Solids", layer);
}

}  // namespace
