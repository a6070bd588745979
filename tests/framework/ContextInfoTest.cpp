/*
 * Exercises the entry list kept by TOVContextInfo, where an entry joins a key, an operator and a
 * value. Entries go in through Add and are read back by position, by key, or packed into one
 * variant array by Get_Context, which Set_Context loads into a second object. Two error styles are
 * covered: some calls raise an Exception, others return a negative HRESULT. The tests build their
 * own objects and share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "framework/OVContextInfo_O.h"
#include "platform/com/Exceptions.h"

namespace {

// Turns a raised Exception into its message so that outcomes compare as text. The fallback string
// matches none of the expected messages, so a body that returns normally fails the comparison.
// Exceptions of other types pass through to gtest.
QString RaisedMessage(const std::function<void()>& body) {
  try {
    body();
  } catch (const Exception& e) {
    return e.Message();
  }
  return QStringLiteral("<nothing raised>");
}

TEST(OVContextInfoTest, ANewContextIsEmpty) {
  TOVContextInfo info;
  // The variant and the count start with values other than the expected ones, so the checks prove
  // that the calls wrote to them.
  OleVariant context(1);
  int32_t count = -1;
  EXPECT_EQ(info.Get_Context(context), S_OK);
  EXPECT_TRUE(context.IsEmpty());
  EXPECT_EQ(info.Get_Count(count), S_OK);
  EXPECT_EQ(count, 0);
}

TEST(OVContextInfoTest, EntriesKeepKeyOperatorAndValueAndKeysIgnoreCase) {
  TOVContextInfo info;
  info.Add(QStringLiteral("BOSite.Id"), 0, OleVariant(42));
  info.Add(QStringLiteral("StartDate"), 3, OleVariant::Null());
  // A repeated key adds an entry instead of replacing one: this matches entry 1 apart from case,
  // yet the count becomes 3.
  info.Add(QStringLiteral("startdate"), 5, OleVariant::FromDate(45000.5));

  EXPECT_EQ(info.Count(), 3);
  EXPECT_EQ(info.Get_Key(0), QStringLiteral("BOSite.Id"));
  EXPECT_EQ(info.Get_Operator(2), 5);
  EXPECT_TRUE(info.Get_Value(1).IsNull());
  EXPECT_EQ(info.Get_ValueForKey(QStringLiteral("bosite.ID"), 0).ToInteger(), 42);

  // Null values are skipped by the plain key operations, counted by the IncludingNull ones.
  int32_t keyCount = 0, withNull = 0, op = -1;
  EXPECT_EQ(info.Get_KeyCount(QStringLiteral("StartDate"), keyCount), S_OK);
  EXPECT_EQ(info.Get_KeyCountIncludingNull(QStringLiteral("StartDate"), withNull), S_OK);
  EXPECT_EQ(keyCount, 1);
  EXPECT_EQ(withNull, 2);
  // Index 0 counts matches for the key, not list positions. Entry 1 is Null and is passed over, so
  // entry 2 answers with its date and, below, its operator 5.
  EXPECT_EQ(info.Get_ValueForKey(QStringLiteral("StartDate"), 0).VarType(), varDate);
  EXPECT_DOUBLE_EQ(info.Get_ValueForKey(QStringLiteral("StartDate"), 0).ToDate(), 45000.5);
  EXPECT_TRUE(info.Get_ValueForKeyIncludingNull(QStringLiteral("StartDate"), 0).IsNull());
  EXPECT_EQ(info.Get_OperatorForKey(QStringLiteral("StartDate"), 0, op), S_OK);
  EXPECT_EQ(op, 5);

  // Only ASCII letters fold.
  EXPECT_TRUE(TOVContextInfo::KeyNamesMatch(QStringLiteral("EndDate"), QStringLiteral("ENDDATE")));
  EXPECT_FALSE(TOVContextInfo::KeyNamesMatch(QStringLiteral("Ärger"), QStringLiteral("ärger")));
  EXPECT_FALSE(TOVContextInfo::KeyNamesMatch(QStringLiteral("End"), QStringLiteral("EndDate")));
}

TEST(OVContextInfoTest, AContextSurvivesARoundTripAsOneArray) {
  TOVContextInfo source;
  source.Add(QStringLiteral("{8C3A1E40-0000-4000-8000-000000000001}"), 1, OleVariant(QStringLiteral("item")));
  source.Add(QStringLiteral("EndDate"), 2, OleVariant::Null());
  OleVariant context;
  ASSERT_EQ(source.Get_Context(context), S_OK);
  ASSERT_TRUE(context.IsArray());
  EXPECT_EQ(context.ArrayLowBound(), 0);
  EXPECT_EQ(context.ArrayHighBound(), 1);
  // An entry is itself an array with slots 0 to 2; slot 2 carries the value.
  EXPECT_EQ(context.GetElement(0).ArrayHighBound(), 2);

  TOVContextInfo copy;
  ASSERT_EQ(copy.Set_Context(context), S_OK);
  source.Clear();  // the copy keeps its own entries, whatever the caller does to its array
  OleVariant entry = context.GetElement(0);
  entry.PutElement(2, OleVariant(QStringLiteral("changed")));
  // Storing the changed entry back makes the change reach the array even if GetElement handed out
  // a copy.
  context.PutElement(0, entry);
  context.PutElement(1, OleVariant(5));
  EXPECT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.Get_Value(0).ToString(), QStringLiteral("item"));
  EXPECT_EQ(copy.Get_Operator(1), 2);
  EXPECT_TRUE(copy.Get_Value(1).IsNull());
}

TEST(OVContextInfoTest, IndexesOutOfRangeRaiseOrFail) {
  TOVContextInfo info;
  info.Add(QStringLiteral("A"), 0, OleVariant(1));
  info.Add(QStringLiteral("B"), 0, OleVariant::Null());

  struct Case {
    const char* name;
    std::function<void()> body;
    const char* message;
  };
  const Case cases[] = {
      {"value at count", [&] { info.Get_Value(2); }, "Index out of range : 2"},
      {"value at -1", [&] { info.Get_Value(-1); }, "Index out of range : -1"},
      {"key beyond its count", [&] { info.Get_ValueForKey(QStringLiteral("a"), 1); }, "Index out of range : 1"},
      {"a Null entry is no key index", [&] { info.Get_ValueForKey(QStringLiteral("B"), 0); },
       "Index out of range : 0"},
      {"delete at count", [&] { info.Delete(2); }, "Index out of range : 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RaisedMessage(c.body), QString::fromUtf8(c.message));
  }
  EXPECT_TRUE(info.Get_ValueForKeyIncludingNull(QStringLiteral("B"), 0).IsNull());
  int32_t op = 7;
  // A negative HRESULT means failure, so the check does not depend on one particular code.
  EXPECT_LT(info.Get_OperatorForKey(QStringLiteral("B"), 0, op), 0);  // the error-code form fails instead
  EXPECT_EQ(info.Count(), 2);
}

TEST(OVContextInfoTest, DeleteRemovesOneEntryAndClearStartsAnew) {
  TOVContextInfo info;
  for (int i = 0; i < 3; ++i) info.Add(QStringLiteral("K%1").arg(i), i, OleVariant(i * 10));
  info.Delete(1);
  ASSERT_EQ(info.Count(), 2);
  EXPECT_EQ(info.Get_Key(0), QStringLiteral("K0"));
  EXPECT_EQ(info.Get_Key(1), QStringLiteral("K2"));
  EXPECT_EQ(info.Get_Value(1).ToInteger(), 20);
  // Later entries move down after a delete, so removing index 0 twice empties the remaining two.
  info.Delete(0);
  info.Delete(0);
  OleVariant context(1);
  info.Get_Context(context);
  EXPECT_TRUE(context.IsEmpty());

  info.Add(QStringLiteral("X"), 9, OleVariant(5));
  info.Clear();
  info.Add(QStringLiteral("Y"), 4, OleVariant(6));
  info.Get_Context(context);
  // Bounds of 0 to 0 mean one entry: X left nothing behind, and numbering restarted at 0.
  EXPECT_EQ(context.ArrayLowBound(), 0);
  EXPECT_EQ(context.ArrayHighBound(), 0);
  EXPECT_EQ(info.Get_Key(0), QStringLiteral("Y"));
}

}  // namespace
