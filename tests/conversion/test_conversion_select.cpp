// TVRAcadGeometry::SelectMesh and SelectMeshes with the user's answers.
#include "TVRAcadGeometry.h"
#include "TVRAcadUtils.h"
#include "conversion_fixtures.h"
#include "tvr_arx_input.h"

using namespace fixtures;

namespace {

std::string Handles(const std::vector<AcDbObjectId>& ids) {
  std::string text = "H:";
  for (size_t i = 0; i < ids.size(); ++i) text += (i ? "," : "") + TvrWideToUtf8(tvrarx::HandleOf(ids[i]));
  return text;
}

class Select : public Drawing {
 protected:
  void TearDown() override { tvrarx::FreeSelectionSets(); }
};

}  // namespace

TEST_F(Select, SelectMeshesPassesOverAFailingEntity) {
  const std::vector<AcGePoint3d> v = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  AcDbObjectId face1 = Add(UnitFace());
  AcDbObjectId broken = Add(PolyFace(v, {}));  // no face records
  AcDbObjectId face2 = Add(UnitFace());
  tvrui::PushAnswer(Handles({face1, broken, face2}));

  ON_ClassArray<ON_Mesh> meshes;
  meshes.Append(ON_Mesh());
  AcDbObjectIdArray ids;
  EXPECT_EQ(1, TVRAcadGeometry::SelectMeshes(_T("Select meshes: "), 0, meshes, ids));
  EXPECT_EQ(2, meshes.Count());
  EXPECT_EQ(3, ids.length());
  EXPECT_EQ("Invalid mesh", Utf8(TVRAcadGeometry::GetError()));
}

TEST_F(Select, SelectMeshesFailures) {
  // Nothing of a listed class: the selection's own text.
  AcDbObjectId line = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  AcDbObjectId solid = Add(new AcDbSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0)));
  tvrui::PushAnswer(Handles({line, solid}));
  ON_ClassArray<ON_Mesh> meshes;
  EXPECT_EQ(0, TVRAcadGeometry::SelectMeshes(_T("Select meshes: "), 0, meshes));
  EXPECT_FALSE(TVRAcadUtils::GetError().IsEmpty());
  EXPECT_EQ(Utf8(TVRAcadUtils::GetError()), Utf8(TVRAcadGeometry::GetError()));

  // Selected, but nothing converts.
  const std::vector<AcGePoint3d> v = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  tvrui::PushAnswer(Handles({Add(PolyFace(v, {}))}));
  EXPECT_EQ(0, TVRAcadGeometry::SelectMeshes(_T("Select meshes: "), 0, meshes));
  EXPECT_EQ("Meshes not selected", Utf8(TVRAcadGeometry::GetError()));
}

TEST_F(Select, SelectMeshPicksOneAndNeverA2dSolid) {
  AcDbObjectId solid = Add(new AcDbSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0)));
  AcDbObjectId face = Add(UnitFace());

  // The 2D solid is filtered out and asked again; the face is taken.
  tvrui::PushAnswers({TvrWideToUtf8(tvrarx::HandleOf(solid)), TvrWideToUtf8(tvrarx::HandleOf(face))});
  ON_Mesh mesh;
  AcDbObjectId picked;
  EXPECT_EQ(1, TVRAcadGeometry::SelectMesh(_T("Pick a mesh: "), 0, mesh, picked));
  EXPECT_EQ(face, picked);
  EXPECT_EQ(1, mesh.FaceCount());

  // Only the 2D solid, then nothing more: the pick fails with its text.
  tvrui::PushAnswer(TvrWideToUtf8(tvrarx::HandleOf(solid)));
  TVRAcadGeometry::SetError(_T("before"));
  EXPECT_EQ(0, TVRAcadGeometry::SelectMesh(_T("Pick a mesh: "), 0, mesh));
  EXPECT_EQ(Utf8(TVRAcadUtils::GetError()), Utf8(TVRAcadGeometry::GetError()));
  EXPECT_NE("before", Utf8(TVRAcadGeometry::GetError()));
}
