/*
 * Checks data sets whose records are a number, ID, and a text, String. One kind reads consecutive
 * entries of the string table, the other a list of values that is filled by hand or on first use.
 * Both are driven through the usual cursor calls and through Lookup, LookupKey and Locate, of
 * which only Locate moves the current record. For the value list the order of calls matters: the
 * sort order is applied when a value is added, and the tests call Refresh after changing the list
 * under an open data set.
 */
#include <gtest/gtest.h>

#include "foundation/OVLookupDataSet_UNT.h"
#include "platform/com/Exceptions.h"
#include "platform/com/Variant.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/DBLinks.h"

namespace {

// This program's string table holds 200 to 203 ("Seconds" .. "Days"), no
// 204, and 400 with 300 characters.
constexpr int32_t CTimeUnitsBase = 199;

// Reads the records through the cursor, so the data set must be open and is left at its end.
QStringList Texts(TDataSet& dataSet) {
  QStringList texts;
  for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
    texts << QString::number(dataSet.FieldByName("ID")->AsInteger()) + "=" + dataSet.FieldByName("String")->AsString();
  return texts;
}

// Reads the list itself in its stored order, which works without opening the data set.
QStringList Values(const TOVLookupValues& values) {
  QStringList texts;
  for (int i = 0; i < values.Count(); ++i) texts << values.Items(i)->DisplayName();
  return texts;
}

}  // namespace

// Record n shows the string with the id base + n, so base 199 starts at string 200, and the
// missing 204 ends the set after four records. Without a base the count is -1 and the set is
// empty, although it is open.
TEST(RscStringDataSetTest, RecordsRunOverTheIdsUpToTheFirstMissingString) {
  TOVRscStringDataSet dataSet(nullptr);
  EXPECT_TRUE(dataSet.Active());
  EXPECT_EQ(dataSet.RecordCount(), -1);
  EXPECT_TRUE(dataSet.IsEmpty());
  EXPECT_EQ(dataSet.LookupKey(1), "");

  dataSet.SetBaseRscID(CTimeUnitsBase);
  EXPECT_EQ(Texts(dataSet), QStringList({"1=Seconds", "2=Minutes", "3=Hours", "4=Days"}));
  EXPECT_EQ(dataSet.RecordCount(), 4);
  EXPECT_EQ(dataSet.StringCount(), 4);
  // The count comes from the string table, so setting it has no effect.
  dataSet.SetStringCount(10);
  EXPECT_EQ(dataSet.StringCount(), 4);

  // Backwards, and the record numbers.
  QStringList backwards;
  // Bof turns true only when Prior finds nothing before the first record, so record 1 is still
  // visited.
  for (dataSet.Last(); !dataSet.Bof(); dataSet.Prior())
    backwards << QString::number(dataSet.RecNo()) + ":" + dataSet.FieldByName("String")->AsString();
  EXPECT_EQ(backwards, QStringList({"4:Days", "3:Hours", "2:Minutes", "1:Seconds"}));

  // A new base id counts again and stands on the first record.
  dataSet.SetBaseRscID(CTimeUnitsBase + 2);
  // Base 201 begins at string 202, which leaves 202 and 203.
  EXPECT_EQ(dataSet.RecordCount(), 2);
  EXPECT_EQ(dataSet.FieldByName("String")->AsString(), "Hours");
}

TEST(RscStringDataSetTest, FieldsAreTheKeyAndATextOfAtMost240Characters) {
  TOVRscStringDataSet dataSet(nullptr);
  // Record 1 is now string 400 with its 300 characters. The field cuts it to 240, while LookupKey
  // returns all of it.
  dataSet.SetBaseRscID(399);
  ASSERT_EQ(dataSet.RecordCount(), 1);
  EXPECT_EQ(dataSet.GetKeyField()->FieldNo(), 1);
  EXPECT_TRUE(dataSet.GetKeyField()->Required());
  EXPECT_EQ(dataSet.GetTextField()->FieldNo(), 2);
  EXPECT_EQ(dataSet.GetTextField()->Size(), 240);
  EXPECT_EQ(dataSet.GetTextField()->AsString(), QString(240, u'x'));
  EXPECT_EQ(dataSet.LookupKey(1).size(), 300);  // Lookup reads the string itself

  EXPECT_FALSE(dataSet.CanModify());
  EXPECT_THROW(dataSet.Edit(), EDatabaseError);
}

// Field names must match in case, but the text being searched for need not. A key has to be an
// integer, of whatever width; the text "3" and the floating-point 3.0 are not converted.
// Everything that does not fit, including a list of two key fields, gives Null and raises nothing.
TEST(RscStringDataSetTest, LookupTakesExactFieldNamesAndFitsKeyOrTextVariants) {
  TOVRscStringDataSet dataSet(nullptr);
  dataSet.SetBaseRscID(CTimeUnitsBase);
  struct Case {
    const char* keyFields;
    OleVariant key;
    const char* resultFields;
    OleVariant expected;
  };
  const Case cases[] = {
      {"ID", 3, "String", QString("Hours")},
      {"ID", int16_t(2), "String", QString("Minutes")},
      {"id", 3, "String", OleVariant::Null()},
      {"ID", 3, "string", OleVariant::Null()},
      {"ID", 5, "String", OleVariant::Null()},
      {"ID", 0, "String", OleVariant::Null()},
      {"ID", QString("3"), "String", OleVariant::Null()},
      {"ID", 3.0, "String", OleVariant::Null()},
      {"ID", OleVariant::Null(), "String", OleVariant::Null()},
      {"String", QString("hOURS"), "ID", 3},
      {"String", QString("Weeks"), "ID", OleVariant::Null()},
      {"String", 3, "ID", OleVariant::Null()},
      {"ID;String", 3, "String", OleVariant::Null()},
  };
  for (const Case& c : cases) {
    // The case number is the distance from the start of the array, which works because c is a
    // reference into it and not a copy.
    SCOPED_TRACE(std::string(c.keyFields) + " -> " + c.resultFields + " case " + std::to_string(&c - cases));
    const OleVariant result = dataSet.Lookup(c.keyFields, c.key, c.resultFields);
    // The types are compared first, which tells Null from a value; the texts are compared only
    // when a value is expected.
    EXPECT_EQ(result.VarType(), c.expected.VarType());
    if (!VarIsNull(c.expected)) {
      EXPECT_EQ(result.ToString(), c.expected.ToString());
    }
  }
  EXPECT_EQ(dataSet.RecNo(), 1);  // Lookup does not move
}

TEST(RscStringDataSetTest, LocateMovesToTheKeyOrTheTextIgnoringCase) {
  TOVRscStringDataSet dataSet(nullptr);
  dataSet.SetBaseRscID(CTimeUnitsBase);
  TDataSource source(nullptr);
  source.SetDataSet(&dataSet);
  TFieldDataLink link;
  link.SetDataSource(&source);
  link.SetFieldName("String");
  QStringList shown;
  // Set after the source and the field name, so the notifications of connecting them are not
  // recorded. From here each successful move adds the text then current.
  link.OnDataChange = [&](TObject*) { shown << (link.Field() ? link.Field()->AsString() : "-"); };

  EXPECT_TRUE(dataSet.Locate("String", QString("minutes"), {}));
  EXPECT_EQ(dataSet.FieldByName("ID")->AsInteger(), 2);
  EXPECT_TRUE(dataSet.Locate("ID", 4, {}));
  EXPECT_EQ(dataSet.FieldByName("String")->AsString(), "Days");
  EXPECT_EQ(shown, QStringList({"Minutes", "Days"}));

  // A missing value, an unknown field and a field name in the wrong case all return false and
  // leave the cursor on record 4. The case option does not extend to field names.
  for (const auto& [fields, value] : {std::pair<const char*, OleVariant>{"ID", 9}, {"String", QString("Weeks")},
                                      {"Name", QString("Days")}, {"id", 1}}) {
    SCOPED_TRACE(fields);
    EXPECT_FALSE(dataSet.Locate(fields, value, loCaseInsensitive));
    EXPECT_EQ(dataSet.RecNo(), 4);
  }

  // Record numbers: the current one and one outside the records change nothing.
  shown.clear();
  dataSet.SetRecNo(4);
  dataSet.SetRecNo(7);
  EXPECT_TRUE(shown.isEmpty());
  dataSet.SetRecNo(1);
  EXPECT_EQ(dataSet.FieldByName("String")->AsString(), "Seconds");
}

TEST(RscStringDataSetTest, BookmarksReturnToTheirRecord) {
  TOVRscStringDataSet dataSet(nullptr);
  dataSet.SetBaseRscID(CTimeUnitsBase);
  // Moves two records on from the first, to record 3.
  dataSet.MoveBy(2);
  const TBookmark third = dataSet.GetBookmark();
  dataSet.First();
  const TBookmark first = dataSet.GetBookmark();
  // A negative result means that the first bookmark's record comes before the other's.
  EXPECT_LT(dataSet.CompareBookmarks(first, third), 0);
  dataSet.GotoBookmark(third);
  EXPECT_EQ(dataSet.FieldByName("String")->AsString(), "Hours");
}

// Equal keys or texts are all kept, and a later one goes behind those already there: key 2 is
// added as "b" and then "c" and stays in that order. Text order ignores case, so "A" and "a" count
// as equal and keep their order of adding. Without an order new values go to the end.
TEST(LookupValuesTest, AddingFollowsTheSortOrderInForceAtTheTime) {
  struct Case {
    TOVLookupSortOrder order;
    std::vector<std::pair<int32_t, QString>> added;
    QStringList expected;
  };
  const Case cases[] = {
      {ovlsoKey, {{2, "b"}, {1, "a"}, {2, "c"}}, {"[1, 'a']", "[2, 'b']", "[2, 'c']"}},
      {ovlsoText, {{1, "b"}, {2, "A"}, {3, "c"}, {4, "a"}}, {"[2, 'A']", "[4, 'a']", "[1, 'b']", "[3, 'c']"}},
      {ovlsoNone, {{2, "b"}, {1, "a"}, {3, "c"}}, {"[2, 'b']", "[1, 'a']", "[3, 'c']"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.order));
    TOVLookupDataSet dataSet(nullptr);
    dataSet.SetSortOrder(c.order);
    for (const auto& [key, text] : c.added) dataSet.AddLookupValue(key, text);
    EXPECT_EQ(Values(*dataSet.LookupValues()), c.expected);
  }

  // A new order leaves the values there and places only later ones.
  TOVLookupDataSet dataSet(nullptr);
  dataSet.AddLookupValue(3, "c");
  dataSet.AddLookupValue(1, "a");
  dataSet.SetSortOrder(ovlsoKey);
  // The list holds 3 and 1 at this point. Key 2 goes in front of the first larger key, 3, and the
  // older pair is not rearranged, which gives 2, 3, 1.
  dataSet.AddLookupValue(2, "b");
  EXPECT_EQ(Values(*dataSet.LookupValues()), QStringList({"[2, 'b']", "[3, 'c']", "[1, 'a']"}));

  // Assigning re-sorts by the receiver's order.
  TOVLookupDataSet sorted(nullptr);
  sorted.SetSortOrder(ovlsoText);
  sorted.AddLookupValue(9, "z");
  // The receiver's own value 9 is replaced, not merged.
  sorted.Assign(&dataSet);
  EXPECT_EQ(Values(*sorted.LookupValues()), QStringList({"[1, 'a']", "[2, 'b']", "[3, 'c']"}));
}

TEST(LookupDataSetTest, RecordsComeFromTheValuesAndAreFoundByKeyOrText) {
  TOVLookupDataSet dataSet(nullptr);
  dataSet.SetSortOrder(ovlsoKey);
  dataSet.AddLookupValue(20, "Open");
  dataSet.AddLookupValue(10, "Planned");
  dataSet.AddLookupValue(30, "Closed");
  // Searching the list needs no open data set, and the text is matched without regard to case.
  EXPECT_EQ(dataSet.LookupValues()->FindText("PLANNED")->Key(), 10);
  EXPECT_EQ(dataSet.LookupValues()->FindKey(40), nullptr);

  dataSet.BeginLoading();
  dataSet.EndLoading();  // opens itself once loaded
  ASSERT_TRUE(dataSet.Active());
  EXPECT_EQ(Texts(dataSet), QStringList({"10=Planned", "20=Open", "30=Closed"}));
  EXPECT_EQ(dataSet.LookupKey(30), "Closed");
  EXPECT_EQ(dataSet.LookupKey(3), "");
  EXPECT_EQ(dataSet.Lookup("String", QString("open"), "ID").ToInteger(), 20);
  EXPECT_TRUE(dataSet.Locate("ID", 20, {}));
  EXPECT_EQ(dataSet.RecNo(), 2);

  dataSet.ClearLookupValues();
  dataSet.Refresh();
  EXPECT_TRUE(dataSet.IsEmpty());
  dataSet.Close();
  // On a closed data set Locate raises, unlike a failed search, which returns false.
  EXPECT_THROW(dataSet.Locate("ID", 20, {}), EDatabaseError);
}

// A lookup whose source is not ready has no values, and fills them once it is.
class TSourcedLookupDataSet : public TOVCustomLookupDataSet {
  OV_CLASS(TSourcedLookupDataSet, TOVCustomLookupDataSet)
 public:
  using TOVCustomLookupDataSet::TOVCustomLookupDataSet;
  // Switched on by the test to make the source available; refreshes counts how often the list was
  // filled.
  bool ready = false;
  int refreshes = 0;

 protected:
  bool GetLookupValuesAreAvailable() override { return ready; }
  void RefreshLookupValues() override {
    ++refreshes;
    // GetLookupValues must already return the list here, while the filling is still under way.
    // Returning null would break this line, and starting another fill would never end.
    GetLookupValues()->AddLookupValue(1, "one");
  }
};

// While the source is not ready the list is null and the open data set is simply empty. Once it is
// ready, Refresh leads to the first fill. Clearing drops the values, and the next LookupKey fills
// them again, hence two refreshes.
TEST(LookupDataSetTest, ValuesAreFilledOnFirstUseOnceAvailable) {
  TSourcedLookupDataSet dataSet(nullptr);
  int changes = 0;
  dataSet.OnLookupValuesChange = [&](TObject* sender) {
    EXPECT_EQ(sender, &dataSet);
    ++changes;
  };
  dataSet.Open();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(dataSet.GetLookupValues(), nullptr);
  EXPECT_TRUE(dataSet.IsEmpty());
  EXPECT_EQ(dataSet.LookupKey(1), "");

  dataSet.ready = true;
  dataSet.Refresh();
  EXPECT_EQ(dataSet.FieldByName("String")->AsString(), "one");
  dataSet.ClearLookupValues();
  EXPECT_EQ(dataSet.LookupKey(1), "one");
  EXPECT_EQ(dataSet.refreshes, 2);
  dataSet.Close();
  // Two notifications in all, one by the end of Open and one more since; filling the list twice
  // did not add one each time.
  EXPECT_EQ(changes, 2);
}
