// TVRAcadGeometry: transforms, points, colours and the geometry setters.
#include <cmath>

#include "TVRAcadGeometry.h"
#include "conversion_fixtures.h"
#include "test_names.h"

using namespace fixtures;

namespace {

const double kPi = 3.14159265358979323846;

class Values : public Drawing {};

AcGeVector3d V(const ON_3dVector& v) { return AcGeVector3d(v.x, v.y, v.z); }

}  // namespace

TEST_F(Values, TransformsConvertEntryForEntryBothWays) {
  ON_Xform xform;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) xform.m_xform[i][j] = 1.0 / (3.0 + i * 4 + j) + i;
  const AcGeMatrix3d matrix = TVRAcadGeometry::ToAcGeMatrix3d(xform);
  EXPECT_EQ(xform.m_xform[0][3], matrix.entry[0][3]);  // not transposed
  EXPECT_EQ(xform.m_xform[3][0], matrix.entry[3][0]);
  const ON_Xform back = TVRAcadGeometry::ToONXform(matrix);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(xform.m_xform[i][j], back.m_xform[i][j]) << i << "," << j;
  // A translation moves host points as it moves openNURBS points.
  ON_Xform move;
  move.Translation(1, 2, 3);
  AcGePoint3d p(4, 5, 6);
  p.transformBy(TVRAcadGeometry::ToAcGeMatrix3d(move));
  EXPECT_TRUE(p.isEqualTo(AcGePoint3d(5, 7, 9)));
  const ON_3dPoint q = TVRAcadGeometry::ToON3dPoint(AcGePoint3d(1, 2, 3));
  const ON_3dVector v = TVRAcadGeometry::ToON3dVector(AcGeVector3d(4, 5, 6));
  EXPECT_TRUE(q.x == 1 && q.y == 2 && q.z == 3 && v.x == 4 && v.y == 5 && v.z == 6);
}

TEST_F(Values, ColourSources) {
  struct Case {
    ON::object_color_source source;
    AcCmEntityColor::ColorMethod method;
    bool rgb;
  } cases[] = {
      {ON::color_from_layer, AcCmEntityColor::kByLayer, false},
      {ON::color_from_object, AcCmEntityColor::kByColor, true},
      {ON::color_from_material, AcCmEntityColor::kByLayer, false},
      {ON::color_from_parent, AcCmColor().colorMethod(), false},
  };
  for (const Case& c : cases) {
    ON_3dmObjectAttributes attributes;
    attributes.SetColorSource(c.source);
    attributes.m_color = ON_Color(255, 128, 0);
    const AcCmColor colour = TVRAcadGeometry::ToAcCmColor(attributes);
    EXPECT_EQ(c.method, colour.colorMethod()) << c.source;
    if (c.rgb) {
      EXPECT_EQ(255, colour.red());
      EXPECT_EQ(128, colour.green());
      EXPECT_EQ(0, colour.blue());
    } else {
      EXPECT_TRUE(colour == AcCmColor()) << c.source;
    }
  }
}

// The limit of the host's arbitrary axis rule: 1/64.
const double kAxisLimit = 0.015625;

struct NormalCase {
  const char* name;
  ON_3dVector normal;
  AcGeVector3d w;  // the rule's helper axis
};

std::ostream& operator<<(std::ostream& os, const NormalCase& c) { return os << c.name; }

class ValuesArcNormals : public Values, public ::testing::WithParamInterface<NormalCase> {};

TEST_P(ValuesArcNormals, ArcAnglesFollowTheHostsAxis) {
  const NormalCase& c = GetParam();
  const double limit = kAxisLimit;
  const ON_Circle circle(ON_Plane(ON_3dPoint(1, 2, 3), c.normal), 2.5);
  const ON_Arc arc(circle, ON_Interval(0.5, 2.0));
  const AcGeVector3d n = V(arc.Normal()).normal();
  if (c.w.z == 1 && std::fabs(c.normal.z) < 1 && std::fabs(c.normal.z) > 0.99) {
    ASSERT_TRUE(std::fabs(n.x) == limit || std::fabs(n.y) == limit);  // the boundary is really hit
  }
  // Expected start angle, about the normal from the rule's x axis.
  const AcGeVector3d ax = c.w.crossProduct(n).normal();
  const AcGeVector3d u = V(arc.StartPoint() - arc.Center()).normal();
  double a0 = std::atan2(ax.crossProduct(u).dotProduct(n), ax.dotProduct(u));
  if (a0 < 0) a0 += 2 * kPi;

  AcDbArc entity;
  ASSERT_EQ(1, TVRAcadGeometry::SetArcGeometry(arc, &entity));
  EXPECT_NEAR(a0, entity.startAngle(), 1e-12);
  EXPECT_NEAR(a0 + 1.5, entity.endAngle(), 1e-12);
  EXPECT_EQ(2.5, entity.radius());
  AcGePoint3d s, e;
  entity.getStartPoint(s);
  entity.getEndPoint(e);
  EXPECT_LT(ON_3dPoint(s.x, s.y, s.z).DistanceTo(arc.StartPoint()), 1e-12);
  EXPECT_LT(ON_3dPoint(e.x, e.y, e.z).DistanceTo(arc.EndPoint()), 1e-12);
}

const double kAtTheLimit = std::sqrt(1.0 - kAxisLimit * kAxisLimit);

INSTANTIATE_TEST_SUITE_P(
    Values, ValuesArcNormals,
    ::testing::Values(NormalCase{"world z", ON_3dVector(0, 0, 1), AcGeVector3d(0, 1, 0)},
                      NormalCase{"against world z", ON_3dVector(0, 0, -1), AcGeVector3d(0, 1, 0)},
                      NormalCase{"x just below 1/64", ON_3dVector(0.0156, 0, 1), AcGeVector3d(0, 1, 0)},
                      NormalCase{"x exactly 1/64", ON_3dVector(kAxisLimit, 0, kAtTheLimit), AcGeVector3d(0, 0, 1)},
                      NormalCase{"y exactly -1/64", ON_3dVector(0, -kAxisLimit, kAtTheLimit), AcGeVector3d(0, 0, 1)},
                      NormalCase{"tilted", ON_3dVector(1, 2, 3), AcGeVector3d(0, 0, 1)},
                      NormalCase{"in the world plane", ON_3dVector(0, 1, 0), AcGeVector3d(0, 0, 1)}),
    TVR_ROW_NAMES(name));

// Start near 2pi: the end angle goes beyond 2pi, not reduced. Starts a
// hair past 0 or pi keep their hair, on a large radius too.
TEST_F(Values, ArcStartsNearZeroPiAndAWholeTurn) {
  struct Case {
    double radius, a0, a1;
  } cases[] = {{1.0, 2 * kPi - 0.1, 2 * kPi + 0.5},
               {100.0, 1e-8, 1.0},
               {100.0, kPi + 1e-8, kPi + 1.0},
               {100.0, kPi - 1e-8, kPi + 1.0},
               {100.0, 2 * kPi - 1e-8, 2 * kPi + 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a0);
    AcDbArc entity;
    const ON_Arc arc(ON_Circle(ON_xy_plane, c.radius), ON_Interval(c.a0, c.a1));
    ASSERT_EQ(1, TVRAcadGeometry::SetArcGeometry(arc, &entity));
    EXPECT_NEAR(c.a0, entity.startAngle(), 1e-14);
    EXPECT_NEAR(c.a1, entity.endAngle(), 1e-14);
    AcGePoint3d s, e;
    entity.getStartPoint(s);
    entity.getEndPoint(e);
    EXPECT_LT(ON_3dPoint(s.x, s.y, s.z).DistanceTo(arc.StartPoint()), 1e-9);
    EXPECT_LT(ON_3dPoint(e.x, e.y, e.z).DistanceTo(arc.EndPoint()), 1e-9);
  }
}

TEST_F(Values, SettersReportWhatTheEntityRefuses) {
  AcDbCircle circle;
  ASSERT_EQ(1, TVRAcadGeometry::SetCircleGeometry(ON_Circle(ON_Plane(ON_3dPoint(1, 1, 1), ON_3dVector(0, 3, 4)), 3),
                                                  &circle));
  EXPECT_TRUE(circle.center().isEqualTo(AcGePoint3d(1, 1, 1)));
  EXPECT_TRUE(circle.normal().isEqualTo(AcGeVector3d(0, 0.6, 0.8)));
  EXPECT_EQ(3.0, circle.radius());
  AcDbLine fresh;
  ASSERT_EQ(1, TVRAcadGeometry::SetLineGeometry(ON_Line(ON_3dPoint(1, 2, 3), ON_3dPoint(4, 5, 6)), &fresh));
  EXPECT_EQ(AcGePoint3d(1, 2, 3), fresh.startPoint());
  EXPECT_EQ(AcGePoint3d(4, 5, 6), fresh.endPoint());

  ON_Circle zero(ON_xy_plane, 1.0);
  zero.radius = 0.0;
  EXPECT_EQ(0, TVRAcadGeometry::SetCircleGeometry(zero, &circle));
  EXPECT_EQ("Invalid Input", Utf8(TVRAcadGeometry::GetError()));
  EXPECT_EQ(3.0, circle.radius());
  AcDbArc arc;
  EXPECT_EQ(0, TVRAcadGeometry::SetArcGeometry(ON_Arc(zero, 1.0), &arc));

  // An entity closed in the drawing is not open for write.
  const AcDbObjectId id = Add(new AcDbLine);
  AcDbEntity* line = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(line, id, AcDb::kForRead));
  EXPECT_EQ(0, TVRAcadGeometry::SetLineGeometry(ON_Line(ON_3dPoint(0, 0, 0), ON_3dPoint(1, 0, 0)),
                                                AcDbLine::cast(line)));
  EXPECT_EQ("Not Open For Write", Utf8(TVRAcadGeometry::GetError()));
  line->close();

  AcDbPoint point;
  ASSERT_EQ(1, TVRAcadGeometry::SetPointGeometry(ON_Point(4, 5, 6), &point));
  EXPECT_TRUE(point.position().isEqualTo(AcGePoint3d(4, 5, 6)));
}
