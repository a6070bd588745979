/*
 * Checks the pointer stack, the list of doubles and the plain and sorted integer lists. Each test
 * runs a sequence of edits and compares the whole contents or the returned index after them, so a
 * later expectation depends on the edits before it. Small helpers copy a list into a QList for
 * comparison and turn a list error into its message. The last test passes integers through variant
 * arrays in both directions.
 */
#include <gtest/gtest.h>

#include "foundation/OVIntegerList_UNT.h"
#include "foundation/OVLists_O.h"
#include "foundation/OVStack.h"

namespace {
QList<double> Items(const TOVDoubleList& list) {
  QList<double> items;
  for (int32_t i = 0; i < list.Count(); ++i) items << list.Get(i);
  return items;
}
QList<int32_t> Items(const TOVCustomIntegerList& list) {
  QList<int32_t> items;
  for (int32_t i = 0; i < list.Count(); ++i) items << list.Items(i);
  return items;
}
// Only EDoubleListError becomes text; an exception of another type passes through and fails the
// test.
QString ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const EDoubleListError& e) {
    return e.Message();
  }
  return QStringLiteral("no error");
}
}  // namespace

TEST(StackTest, TakesFromEitherEndAndDropsEmptyEntries) {
  TOVStack stack;
  int a = 1, b = 2, c = 3;
  EXPECT_EQ(stack.PopLast(), nullptr);
  EXPECT_EQ(stack.PopFirst(), nullptr);
  EXPECT_EQ(stack.Push(&a), 0);
  stack.Push(nullptr);
  // An empty entry takes a place when pushed, so b lands at index 2.
  EXPECT_EQ(stack.Push(&b), 2);
  stack.Push(&c);
  EXPECT_EQ(stack.Count(), 4);
  EXPECT_EQ(stack.PopFirst(), &a);
  EXPECT_EQ(stack.Count(), 2) << "the empty entry went with it";
  EXPECT_EQ(stack.PopLast(), &c);
  EXPECT_EQ(stack.PopLast(), &b);
  EXPECT_EQ(stack.Count(), 0);
}

TEST(DoubleListTest, EditsKeepOrder) {
  TOVDoubleList list;
  for (double x : {1.0, 2.0, 3.0}) list.Add(x);
  list.Insert(list.Count(), 4.0);
  list.Insert(0, 0.5);
  EXPECT_EQ(Items(list), QList<double>({0.5, 1, 2, 3, 4}));
  list.Move(0, 4);
  EXPECT_EQ(Items(list), QList<double>({1, 2, 3, 4, 0.5}));
  // The swap gives 2, 1, 3, 4, 0.5, and deleting index 2 then drops the 3.
  list.Exchange(0, 1);
  list.Delete(2);
  EXPECT_EQ(Items(list), QList<double>({2, 1, 4, 0.5}));
  EXPECT_EQ(list.Remove(4.0), 2);
  EXPECT_EQ(list.Remove(9.0), -1);
  EXPECT_EQ(list.IndexOf(0.5), 2);
  EXPECT_EQ(list.First(), 2.0);
  EXPECT_EQ(list.Last(), 0.5);
  list.Move(7, 7);  // nothing, not even for an invalid index
  list.Sort([](const double& a, const double& b) { return a < b ? -1 : (a > b ? 1 : 0); });
  EXPECT_EQ(Items(list), QList<double>({0.5, 1, 2}));
}

TEST(DoubleListTest, CountAndCapacityFollowThePlatformList) {
  TOVDoubleList list;
  list.SetCount(5);
  EXPECT_EQ(Items(list), QList<double>({0, 0, 0, 0, 0}));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Capacity(), 0);
  QList<int32_t> capacities;
  for (int i = 0; i < 100; ++i) {
    // Notes the capacity just before each growth. It grows by 4 up to 12, by 16 up to 76 and then
    // by a quarter: 76 + 19 = 95.
    if (list.Count() == list.Capacity()) capacities << list.Capacity();
    list.Add(i);
  }
  EXPECT_EQ(capacities, QList<int32_t>({0, 4, 8, 12, 28, 44, 60, 76, 95}));
  const int32_t capacity = list.Capacity();
  list.Delete(0);
  EXPECT_EQ(list.Capacity(), capacity);
}

TEST(DoubleListTest, ErrorsNameTheOffendingNumber) {
  TOVDoubleList list;
  list.Add(1);
  struct Case { std::function<void()> call; const char* message; };
  // With one item the valid index is 0, though Insert also accepts 1. Move checks the target
  // before the source, so Move(5, 6) reports 6. Last on an empty list asks for index -1, and the
  // capacity may not fall below the count.
  const Case cases[] = {
      {[&] { list.Get(1); }, "List index out of bounds (1)"},
      {[&] { list.Delete(-1); }, "List index out of bounds (-1)"},
      {[&] { list.Insert(2, 0); }, "List index out of bounds (2)"},
      {[&] { list.Exchange(3, 4); }, "List index out of bounds (3)"},
      {[&] { list.Move(5, 6); }, "List index out of bounds (6)"},
      {[&] { list.Move(5, 0); }, "List index out of bounds (5)"},
      {[&] { TOVDoubleList().First(); }, "List index out of bounds (0)"},
      {[&] { TOVDoubleList().Last(); }, "List index out of bounds (-1)"},
      {[&] { list.SetCapacity(0); }, "List capacity out of bounds (0)"},
      {[&] { list.SetCapacity(134217728); }, "List capacity out of bounds (134217728)"},
      {[&] { list.SetCount(-1); }, "List count out of bounds (-1)"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.call), QLatin1String(c.message));
  // None of the failed calls changed the list.
  EXPECT_EQ(Items(list), QList<double>({1}));
}

TEST(IntegerListTest, KeepsInsertionOrderAndSorts) {
  TOVIntegerList list;
  // The smallest and largest 32-bit values are included because a sort that compares by
  // subtraction would overflow on them.
  for (int32_t n : {5, -2147483647 - 1, 3, 2147483647, 3}) list.Add(n);
  list.Move(0, 4);
  list.Insert(0, 9);
  EXPECT_EQ(Items(list), QList<int32_t>({9, -2147483647 - 1, 3, 2147483647, 3, 5}));
  list.Sort();
  EXPECT_EQ(Items(list), QList<int32_t>({-2147483647 - 1, 3, 3, 5, 9, 2147483647}));
  // Removes the first of the two threes; the other moves up into index 1.
  EXPECT_EQ(list.Remove(3), 1);
  EXPECT_EQ(list.IndexOf(3), 1);
  EXPECT_THROW(list.Items(9), EListError);
}

TEST(SortedIntegerListTest, StaysSortedWithoutDuplicatesInEitherDirection) {
  TOVSortedIntegerList list;
  for (int32_t n : {5, 3, 5, 9}) list.Add(n);
  EXPECT_EQ(Items(list), QList<int32_t>({3, 5, 9}));
  // Adding a value already present inserts nothing and gives the existing position.
  EXPECT_EQ(list.Add(5), 1);
  EXPECT_EQ(list.IndexOf(4), -1);
  // Starts at -1 to show that Find sets it even when the value is absent: 4 would go between 3 and
  // 5, at index 1.
  int32_t at = -1;
  EXPECT_FALSE(list.Find(4, at));
  EXPECT_EQ(at, 1);
  // Reorders the items already held, and later additions follow the new direction: 7 goes to index
  // 1 and 1 to the end.
  list.SetAscending(false);
  EXPECT_EQ(Items(list), QList<int32_t>({9, 5, 3}));
  EXPECT_EQ(list.IndexOf(9), 0);
  EXPECT_EQ(list.Add(7), 1);
  EXPECT_EQ(list.Add(1), 4);
  EXPECT_EQ(Items(list), QList<int32_t>({9, 7, 5, 3, 1}));
}

TEST(IntegerListTest, TravelsAsAVariantArrayOfIntegers) {
  TOVIntegerList list;
  const OleVariant none = list.GetAsVariantArray();
  EXPECT_EQ(none.VarType(), varArray | varInteger);
  EXPECT_EQ(VarArrayLowBound(none, 1), 0);
  EXPECT_EQ(VarArrayHighBound(none, 1), -1);

  // Starts at index 1 and mixes an integer, a text and a double, so reading it must respect the
  // array's bounds and convert each element.
  OleVariant values = VarArrayCreate({1, 3}, varVariant);
  values.PutElement(1, 30);
  values.PutElement(2, QStringLiteral("10"));
  values.PutElement(3, 30.0);
  TOVSortedIntegerList sorted;
  // Must be gone afterwards, as assigning an array replaces the contents.
  sorted.Add(99);
  sorted.SetAsVariantArray(values);
  EXPECT_EQ(Items(sorted), QList<int32_t>({10, 30}));
  list.SetAsVariantArray(values);
  EXPECT_EQ(Items(list), QList<int32_t>({30, 10, 30}));

  // The result is numbered from 0 whatever the source's bounds were, so element 1 is the 10 that
  // came in as text.
  const OleVariant back = list.GetAsVariantArray();
  EXPECT_EQ(VarArrayHighBound(back, 1), 2);
  EXPECT_EQ(back.GetElement(1).VarType(), varInteger);
  EXPECT_EQ(back.GetElement(1).ToInteger(), 10);

  list.SetAsVariantArray(OleVariant::Null());
  EXPECT_EQ(list.Count(), 0);
}
