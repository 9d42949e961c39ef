#include <gtest/gtest.h>

#include "opennurbs.h"

namespace
{
// Counts live instances, to see which array operations run destructors.
struct Counted
{
  static int live;
  int value = 0;
  Counted() { live++; }
  explicit Counted(int v) : value(v) { live++; }
  Counted(const Counted& o) : value(o.value) { live++; }
  Counted& operator=(const Counted& o) = default;
  ~Counted() { live--; }
};
int Counted::live = 0;
}  // namespace

TEST(OnClassArray, EmptyDestroysElementsAndKeepsStorageDestroyFreesIt)
{
  Counted::live = 0;
  {
    ON_ClassArray<Counted> a;
    for (int i = 0; i < 5; i++)
      a.Append(Counted(i));
    ASSERT_EQ(a.Count(), 5);
    EXPECT_EQ(Counted::live, 5);
    const int cap = a.Capacity();
    EXPECT_GE(cap, 5);

    a.Empty();
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.Capacity(), cap);
    EXPECT_EQ(Counted::live, 0);

    a.AppendNew().value = 7;
    EXPECT_EQ(a[0].value, 7);
    a.Destroy();
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.Capacity(), 0);
    EXPECT_EQ(a.First(), nullptr);
    EXPECT_EQ(Counted::live, 0);
  }
  EXPECT_EQ(Counted::live, 0);
}

TEST(OnClassArray, RemoveCopiesAndCapacity)
{
  Counted::live = 0;
  {
    ON_ClassArray<Counted> a;
    for (int i = 0; i < 4; i++)
      a.Append(Counted(i));
    a.Remove(1);  // shifts the rest down
    ASSERT_EQ(a.Count(), 3);
    EXPECT_EQ(a[0].value, 0);
    EXPECT_EQ(a[1].value, 2);
    EXPECT_EQ(a[2].value, 3);
    a.Remove();  // the last one
    EXPECT_EQ(a.Count(), 2);
    EXPECT_EQ(a.Last()->value, 2);
    a.Remove(5);  // out of range: nothing
    EXPECT_EQ(a.Count(), 2);
    EXPECT_EQ(Counted::live, 2);

    ON_ClassArray<Counted> b(a);
    b[0].value = 99;
    EXPECT_EQ(a[0].value, 0);  // deep copy
    b = a;
    EXPECT_EQ(b[0].value, 0);

    a.SetCapacity(1);  // below the count: the surplus goes
    EXPECT_EQ(a.Count(), 1);
    EXPECT_EQ(a.Capacity(), 1);
  }
  EXPECT_EQ(Counted::live, 0);
}

TEST(OnSimpleArray, BasicsAndAppendOfOwnElementWhileGrowing)
{
  ON_SimpleArray<int> a;
  EXPECT_EQ(a.First(), nullptr);
  EXPECT_EQ(a.Last(), nullptr);
  EXPECT_EQ(a.At(0), nullptr);

  a.Append(10);
  // Appending an element of the array itself while the storage moves.
  for (int i = 0; i < 100; i++)
    a.Append(a[0]);
  EXPECT_EQ(a.Count(), 101);
  EXPECT_EQ(a[100], 10);

  ON_SimpleArray<ON_3dPoint> p;
  ON_3dPoint& z = p.AppendNew();
  EXPECT_EQ(z, ON_3dPoint(0, 0, 0));
  p.Append(ON_3dPoint(1, 2, 3));
  p.Insert(0, ON_3dPoint(4, 5, 6));
  ASSERT_EQ(p.Count(), 3);
  EXPECT_EQ(p[0], ON_3dPoint(4, 5, 6));
  EXPECT_EQ(*p.Last(), ON_3dPoint(1, 2, 3));

  const int cap = a.Capacity();
  a.Empty();
  EXPECT_EQ(a.Count(), 0);
  EXPECT_EQ(a.Capacity(), cap);
  a.Destroy();
  EXPECT_EQ(a.Capacity(), 0);

  a.SetCapacity(8);
  EXPECT_EQ(a.Capacity(), 8);
  EXPECT_EQ(a.Count(), 0);
}
