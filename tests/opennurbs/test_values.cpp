#include <gtest/gtest.h>

#include <cmath>

#include "opennurbs.h"
#include "test_threads.h"

TEST(OnColor, ByteOrderIsRedLowThenGreenBlueAlpha)
{
  const ON_Color c(0x12, 0x34, 0x56);
  EXPECT_EQ((unsigned int)c, 0x00563412u);  // COLORREF layout, alpha 0 = opaque
  EXPECT_EQ(c.Alpha(), 0);

  const ON_Color d(0x80FF8040u);
  EXPECT_EQ(d.Red(), 0x40);
  EXPECT_EQ(d.Green(), 0x80);
  EXPECT_EQ(d.Blue(), 0xFF);
  EXPECT_EQ(d.Alpha(), 0x80);

  const ON_Color e(1, 2, 3, 4);
  EXPECT_EQ((unsigned int)e, 0x04030201u);

  ON_Color f(300, -5, 255);  // components clamp to 0..255
  EXPECT_EQ(f.Red(), 255);
  EXPECT_EQ(f.Green(), 0);
  f.SetAlpha(9);
  f.SetRGB(7, 8, 9);
  EXPECT_EQ((unsigned int)f, 0x09090807u);  // SetRGB keeps alpha

  std::uint32_t colorref = ON_Color(255, 0, 0);
  EXPECT_EQ(colorref, 0x000000FFu);
  EXPECT_EQ(ON_Color().Red() + ON_Color().Green() + ON_Color().Blue(), 0);  // black
}

TEST(OnPlane, XAxisFromNormalFollowsPerpendicularTo)
{
  struct Case
  {
    ON_3dVector normal;
    ON_3dVector xaxis;
  };
  const double s13 = std::sqrt(13.0);
  const Case cases[] = {
      {ON_3dVector(0, 0, 1), ON_3dVector(1, 0, 0)},
      {ON_3dVector(0, 0, -2), ON_3dVector(-1, 0, 0)},
      {ON_3dVector(1, 0, 0), ON_3dVector(0, 1, 0)},
      {ON_3dVector(0, 1, 0), ON_3dVector(0, 0, 1)},
      {ON_3dVector(1, 2, 3), ON_3dVector(0, 3 / s13, -2 / s13)},
  };
  for (const Case& c : cases)
  {
    const ON_Plane p(ON_3dPoint(1, 2, 3), c.normal);
    ON_3dVector z = c.normal;
    z.Unitize();
    EXPECT_TRUE(p.IsValid());
    EXPECT_EQ(p.origin, ON_3dPoint(1, 2, 3));
    EXPECT_NEAR((p.zaxis - z).Length(), 0.0, 1e-15);
    EXPECT_NEAR((p.xaxis - c.xaxis).Length(), 0.0, 1e-15) << c.normal.x << "," << c.normal.y << "," << c.normal.z;
    EXPECT_NEAR((p.yaxis - ON_CrossProduct(p.zaxis, p.xaxis)).Length(), 0.0, 1e-15);
  }

  ON_3dVector v;
  EXPECT_FALSE(v.PerpendicularTo(ON_3dVector(0, 0, 0)));
}

TEST(OnPlane, FromFrameOrthogonalizesY)
{
  const ON_Plane p(ON_3dPoint(0, 0, 5), ON_3dVector(2, 0, 0), ON_3dVector(1, 3, 0));
  EXPECT_TRUE(p.IsValid());
  EXPECT_EQ(p.xaxis, ON_3dVector(1, 0, 0));
  EXPECT_NEAR((p.yaxis - ON_3dVector(0, 1, 0)).Length(), 0.0, 1e-15);
  EXPECT_NEAR((p.zaxis - ON_3dVector(0, 0, 1)).Length(), 0.0, 1e-15);
  EXPECT_NEAR(p.DistanceTo(ON_3dPoint(4, 4, 7)), 2.0, 1e-15);
}

TEST(OnVector, LengthUnitizeIsZeroCrossDot)
{
  ON_3dVector v(3, 4, 0);
  EXPECT_DOUBLE_EQ(v.Length(), 5.0);
  EXPECT_TRUE(v.Unitize());
  EXPECT_DOUBLE_EQ(v.x, 0.6);
  ON_3dVector zero(0, 0, 0);
  EXPECT_TRUE(zero.IsZero());
  EXPECT_FALSE(zero.Unitize());
  EXPECT_FALSE(ON_3dVector(0, 0, 1e-300).IsZero());
  EXPECT_EQ(ON_CrossProduct(ON_xaxis, ON_yaxis), ON_zaxis);
  EXPECT_DOUBLE_EQ(ON_DotProduct(ON_3dVector(1, 2, 3), ON_3dVector(4, 5, 6)), 32.0);
}

TEST(OnXform, RowMajorTranslationInLastColumn)
{
  ON_Xform t;
  t.Translation(ON_3dVector(1, 2, 3));
  EXPECT_EQ(t.m_xform[0][3], 1.0);
  EXPECT_EQ(t.m_xform[1][3], 2.0);
  EXPECT_EQ(t.m_xform[2][3], 3.0);
  EXPECT_EQ(t.m_xform[3][3], 1.0);
  EXPECT_EQ(t * ON_3dPoint(1, 1, 1), ON_3dPoint(2, 3, 4));
  EXPECT_EQ(t * ON_3dVector(1, 1, 1), ON_3dVector(1, 1, 1));  // vectors ignore translation

  ON_Xform i;
  i.Identity();
  EXPECT_TRUE(i.IsIdentity());
  EXPECT_TRUE((t * t.Inverse()).IsIdentity(1e-15));
}

TEST(OnUuid, NilCompareAndText)
{
  ON_UUID a, b;
  ASSERT_TRUE(ON_CreateUuid(a));
  ASSERT_TRUE(ON_CreateUuid(b));
  EXPECT_TRUE(ON_UuidIsNil(ON_nil_uuid));
  EXPECT_FALSE(ON_UuidIsNil(a));
  EXPECT_NE(a, b);
  char s[37];
  EXPECT_EQ(ON_UuidFromString(ON_UuidToString(a, s)), a);
  EXPECT_TRUE(ON_UuidIsNil(ON_UuidFromString("not a uuid")));
}

TEST(OnUuid, MadeOnSeveralThreadsAtOnceAllDistinct)
{
  EXPECT_EQ(80000u, tvrtest::DistinctWhenMadeAtOnce<ON_UUID>(4, 20000, [] {
              ON_UUID id;
              ON_CreateUuid(id);
              return id;
            }));
}
