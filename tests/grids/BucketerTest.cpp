/*
 * Checks how a bucketing dataset groups the rows of an in-memory table by group date and key
 * fields, and what it puts in the fields that are not keys. A test fills the table, sets the key
 * fields, the group mode and a bucket type per field while the dataset is closed, then opens it,
 * which builds the buckets. Results are read through the dataset, through the cursor's bucket
 * list, or from the table's own records. Later tests compare whole builds with dates or records
 * reckoned separately, and cover rows added, edited and deleted while the buckets are open.
 */
#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <set>

#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/DBFields.h"
#include "tests/grids/RAMTableFixture.h"

namespace {

// The year is fixed, so the dates in a test differ only by month and day.
TDateTime Day(int month, int day) { return EncodeDate(2026, month, day); }

// Dated rows of a resource with an integer and a float quantity.
class BucketerTest : public ::testing::Test {
 protected:
  // Leaves the dataset closed, so a test can still change the keys, the group mode and the bucket
  // types before Open. The order of the fields matters: AddRows gives values by position, and
  // field 2 in later ValueOf calls is Qty.
  void SetUp() override {
    table = MakeTable({{"start", ovrftDateTime}, {"ResourceID", ovrftInteger}, {"Qty", ovrftInteger},
                       {"Load", ovrftFloat}});
    buckets.SetRAMTable(table.get());
    buckets.SetBucketedField("start;ResourceID");
    buckets.SetGroupMode(ovgrOneMonth);
  }
  void AddRows(const std::vector<std::vector<OleVariant>>& rows) {
    for (const auto& row : rows) AddValues(*table, row);
  }
  // One line per bucket: "date resource qty load".
  QStringList Rows() {
    QStringList rows;
    // Reading moves the dataset to its end, so a test that needs a current record afterwards has
    // to call First or Last itself.
    for (buckets.First(); !buckets.Eof(); buckets.Next())
      rows << QString("%1 %2 %3 %4")
                  .arg(DateToStr(buckets.FieldByName("start")->AsDateTime()),
                       buckets.FieldByName("ResourceID")->AsString(), buckets.FieldByName("Qty")->AsString(),
                       buckets.FieldByName("Load")->AsString());
    return rows;
  }
  QString D(int month, int day) { return DateToStr(Day(month, day)); }

  // The table is declared before the dataset that points at it. Members are destroyed in reverse
  // order, so the dataset goes first, while its table still exists.
  std::unique_ptr<TOVRAMTable> table;
  TOVMemoryDatasetBucketer buckets{nullptr};
};

// The two March rows of resource 5 sum to 2 + 3 = 5. March of resource 6 comes after April of
// resource 5 because its first row was added later: buckets are not sorted by date.
TEST_F(BucketerTest, RowsFallIntoBucketsByGroupDateAndKeyInOrderOfCreation) {
  AddRows({{Day(3, 3), 5, 2, 1.0}, {Day(3, 20), 5, 3, 1.0}, {Day(4, 2), 5, 4, 1.0}, {Day(3, 10), 6, 1, 1.0}});
  buckets.BucketFieldDefs()->Add("Qty", ovbtCumulate);
  buckets.Open();
  EXPECT_EQ(buckets.RecordCount(), 3);
  EXPECT_EQ(Rows(), QStringList({D(3, 1) + " 5 5 1", D(4, 1) + " 5 4 1", D(3, 1) + " 6 1 1"}));
  // Bucket records number from 0.
  buckets.First();
  EXPECT_EQ(buckets.GetRecordId(), 0);
  buckets.Last();
  EXPECT_EQ(buckets.GetRecordId(), 2);
}

// A row of 20 March shows as 1 March or 31 March when grouped by month, as itself when grouped by
// day, and as 31 December at the end of its year.
TEST_F(BucketerTest, ABucketsDateIsTheStartOrTheLastDayOfItsGroup) {
  AddRows({{Day(3, 20), 5, 2, 1.0}});
  const struct {
    TOVGroupMode mode;
    bool startOfGroup;
    TDateTime date;
  } cases[] = {
      {ovgrOneMonth, true, Day(3, 1)},
      {ovgrOneMonth, false, Day(3, 31)},
      {ovgrOneDay, true, Day(3, 20)},
      {ovgrOneDay, false, Day(3, 20)},
      {ovgrOneYear, false, Day(12, 31)},
  };
  for (const auto& c : cases) {
    // The group mode can be set only while the dataset is closed. The pass leaves it open, and the
    // check after the loop relies on that to get the refusal.
    buckets.Close();
    buckets.SetGroupMode(c.mode);
    buckets.SetShowStartOfGroup(c.startOfGroup);
    buckets.Open();
    EXPECT_EQ(DateToStr(buckets.FieldByName("start")->AsDateTime()), DateToStr(c.date)) << int(c.mode);
  }
  EXPECT_EQ(ErrorOf([&] { buckets.SetGroupMode(ovgrOneWeek); }),
            "Cannot perform this operation on an open dataset");
}

// The average of 1, 2 and 2 is 5 / 3: the integer field cuts it to 1, where rounding would give 2,
// and the float field keeps the decimals. A null taken as zero is the smallest of 3, null and 5,
// and also the largest of -3, null and -5. The single row of 8 shows that a minimum does not start
// from zero.
TEST_F(BucketerTest, FieldsCombineByTheirBucketType) {
  const struct {
    TOVBucketType type;
    std::vector<OleVariant> qty;
    std::vector<OleVariant> load;
    const char* result;  // Qty Load
  } cases[] = {
      {ovbtAverage, {1, 2, 2}, {1.0, 2.0, 2.0}, "1 1.66666666666667"},
      {ovbtMinValue, {3, OleVariant::Null(), 5}, {3.0, 4.0, 5.0}, "0 3"},  // a null counts as zero
      {ovbtMinValue, {8}, {4.5}, "8 4.5"},
      {ovbtMaxValue, {3, 9, 5}, {-3.0, OleVariant::Null(), -5.0}, "9 0"},
      {ovbtCumulate, {3, OleVariant::Null(), 5}, {0.5, 0.25, 1.0}, "8 1.75"},
  };
  for (const auto& c : cases) {
    buckets.Close();
    table->ClearTable();
    // The rows lie on successive days of March with the same resource, so by month they all share
    // one bucket, and the values are combined in the order listed.
    for (size_t i = 0; i < c.qty.size(); ++i) AddValues(*table, {Day(3, int(i) + 1), 1, c.qty[i], c.load[i]});
    // The definitions of the previous case are dropped first, as the same two fields get another
    // type.
    buckets.BucketFieldDefs()->Clear();
    buckets.BucketFieldDefs()->Add("qty", c.type);  // names ignore case
    buckets.BucketFieldDefs()->Add("Load", c.type);
    buckets.Open();
    ASSERT_EQ(buckets.RecordCount(), 1);
    EXPECT_EQ(buckets.FieldByName("Qty")->AsString() + " " + buckets.FieldByName("Load")->AsString(), c.result)
        << int(c.type);
  }
}

// The earliest date, 3 May, occurs twice, with 9 and then 4, and the later record gives 4. The
// latest date is on the record added first, so 7 shows that the date decides and not the order of
// adding.
TEST_F(BucketerTest, FirstAndLastTakeTheEarliestAndLatestRecordLaterRecordsWinningTies) {
  AddRows({{Day(5, 5), 1, 7, 7.0}, {Day(5, 3), 1, 9, 9.0}, {Day(5, 3), 1, 4, 4.0}});
  buckets.SetBucketedField("start");
  buckets.BucketFieldDefs()->Add("Qty", ovbtFirstBucket);
  buckets.BucketFieldDefs()->Add("Load", ovbtLastBucket);
  buckets.Open();
  ASSERT_EQ(buckets.RecordCount(), 1);
  EXPECT_EQ(buckets.FieldByName("Qty")->AsInteger(), 4);
  EXPECT_DOUBLE_EQ(buckets.FieldByName("Load")->AsFloat(), 7.0);
  // ResourceID is not combined: the bucket's last record's value.
  EXPECT_EQ(buckets.FieldByName("ResourceID")->AsInteger(), 1);
}

// With 10, 20 and 15 the expected 15 can only come from the last record: the first would give 10,
// the largest 20 and the sum 45.
TEST_F(BucketerTest, AnUncombinedIntegerTakesTheLastRecordsValue) {
  AddRows({{Day(3, 1), 1, 10, 1.0}, {Day(3, 2), 1, 20, 1.0}, {Day(3, 3), 1, 15, 1.0}});
  buckets.SetBucketedField("start");
  buckets.Open();
  EXPECT_EQ(buckets.FieldByName("Qty")->AsInteger(), 15);
  EXPECT_EQ(buckets.FieldByName("ResourceID")->AsInteger(), 1);
}

// Written one after the other without a separator, 1 and 23 read the same as 12 and 3. The two
// pairs must still make two buckets, the first of them summing its two rows to 2.
TEST_F(BucketerTest, KeysOfTwoIntegersStayApart) {
  auto pairs = MakeTable({{"A", ovrftInteger}, {"B", ovrftInteger}, {"N", ovrftInteger}});
  AddValues(*pairs, {1, 23, 1});
  AddValues(*pairs, {12, 3, 1});
  AddValues(*pairs, {1, 23, 1});
  TOVMemoryDatasetBucketer ds(nullptr);
  ds.SetRAMTable(pairs.get());
  ds.SetBucketedField("A;B");
  ds.BucketFieldDefs()->Add("N", ovbtCumulate);
  ds.Open();
  ASSERT_EQ(ds.RecordCount(), 2);
  ds.First();
  EXPECT_EQ(ds.FieldByName("N")->AsInteger(), 2);
  ds.Next();
  EXPECT_EQ(ds.FieldByName("A")->AsInteger(), 12);
  // No key fields: one bucket.
  ds.Close();
  // No field of the table has this name, so there is nothing to tell rows apart and all three are
  // summed in one bucket.
  ds.SetBucketedField("Nothing");
  ds.Open();
  EXPECT_EQ(ds.RecordCount(), 1);
  EXPECT_EQ(ds.FieldByName("N")->AsInteger(), 3);
}

// Many buckets at once, by keys of fixed width and by keys of texts and
// numbers with decimals; a row added after the build finds its bucket.
TEST_F(BucketerTest, ManyBucketsInOrderOfCreationAndRowsAddedLaterFindTheirs) {
  struct TCase {
    const char* keys;
    TOVRAMFieldType keyType;
  };
  for (const TCase& c : {TCase{"K;S", ovrftInteger}, TCase{"K;S", ovrftFloat}, TCase{"S;K", ovrftString}}) {
    auto rows = MakeTable({{"K", c.keyType, 8}, {"S", ovrftSmallint}, {"N", ovrftInteger}});
    // A quarter is exact in binary, so the float keys can be compared with == when they are read
    // back.
    const auto key = [&](int k) {
      return c.keyType == ovrftString ? OleVariant(QString::number(k)) : c.keyType == ovrftFloat ? OleVariant(k + 0.25)
                                                                                               : OleVariant(k);
    };
    // The first pass creates the buckets in order of k. The second finds each of them again, which
    // makes every sum 2. S depends on k alone, so it splits no bucket further.
    for (int pass = 0; pass < 2; ++pass)
      for (int k = 0; k < 300; ++k) AddValues(*rows, {key(k), k % 2, 1});
    TOVMemoryDatasetBucketer ds(nullptr);
    ds.SetRAMTable(rows.get());
    ds.SetBucketedField(c.keys);
    ds.BucketFieldDefs()->Add("N", ovbtCumulate);
    ds.Open();
    ASSERT_EQ(ds.RecordCount(), 300) << c.keys;
    // The comparisons are gathered in two flags, so a wrong build reports two failures per key
    // type and not hundreds.
    bool allPairs = true, inOrder = true;
    int k = 0;
    for (ds.First(); !ds.Eof(); ds.Next(), ++k) {
      allPairs = allPairs && ds.FieldByName("N")->AsInteger() == 2;
      const bool keyOfK = c.keyType == ovrftString ? ds.FieldByName("K")->AsString() == QString::number(k)
                                                    : ds.FieldByName("K")->AsFloat() == key(k).ToDouble();
      inOrder = inOrder && ds.FieldByName("S")->AsInteger() == k % 2 && keyOfK;
    }
    EXPECT_TRUE(allPairs) << c.keys;
    EXPECT_TRUE(inOrder) << c.keys;

    // The added row must repeat both keys of bucket 7, and 7 % 2 is 1. Its 5 joins the two ones
    // already summed, giving 7, and the number of buckets stays at 300.
    AddValues(*rows, {key(7), 1, 5});
    EXPECT_EQ(ds.RecordCount(), 300) << c.keys;
    ds.First();
    ds.MoveBy(7);
    EXPECT_EQ(ds.FieldByName("N")->AsInteger(), 7) << c.keys;
  }
}

// The first bucket stands for the two March rows of resource 5, so deleting that one dataset row
// takes the table from 4 rows to 2. The other two buckets keep their order and values.
TEST_F(BucketerTest, DeletingABucketRowDeletesItsSourceRows) {
  AddRows({{Day(3, 3), 5, 2, 1.0}, {Day(3, 20), 5, 3, 1.0}, {Day(4, 2), 5, 4, 1.0}, {Day(3, 10), 6, 1, 1.0}});
  buckets.BucketFieldDefs()->Add("Qty", ovbtCumulate);
  buckets.Open();
  buckets.First();
  buckets.Delete();
  EXPECT_EQ(table->RecCount(), 2);
  EXPECT_EQ(Rows(), QStringList({D(4, 1) + " 5 4 1", D(3, 1) + " 6 1 1"}));

  // A source row deleted through another cursor leaves its bucket.
  TOVRAMCursor* plain = table->OpenCursor(TOVRAMCursorDesc(nullptr, -1, ovrcoAscending));
  plain->GoToFirstRec();
  // The April row is now the first one left in the table; it takes GoToFirstRec and one
  // GoToNextRec to stand on it.
  plain->GoToNextRec();
  plain->DeleteRec();  // the April row: its bucket goes with it
  table->CloseCursor(plain);
  EXPECT_EQ(Rows(), QStringList({D(3, 1) + " 6 1 1"}));
}

// Both rows share one day, so the bucket shows 2 + 3 = 5. Posting 10 writes it to the first source
// row only; the second keeps its 3, and the bucket then shows 10 + 3 = 13, not the 10 that was
// typed.
TEST_F(BucketerTest, EditingABucketWithEqualGroupModesWritesItsFirstSourceRecord) {
  AddRows({{Day(3, 3), 5, 2, 1.0}, {Day(3, 3), 5, 3, 1.0}});
  buckets.SetGroupMode(ovgrOneDay);
  buckets.SetBasedGroupMode(ovgrOneDay);
  buckets.BucketFieldDefs()->Add("Qty", ovbtCumulate);
  buckets.Open();
  EXPECT_EQ(buckets.FieldByName("Qty")->AsInteger(), 5);
  buckets.Edit();
  buckets.FieldByName("Qty")->SetAsInteger(10);
  buckets.Post();
  EXPECT_EQ(ValueOf(*table, table->RecordList().Get(0), 2).ToInteger(), 10);
  EXPECT_EQ(ValueOf(*table, table->RecordList().Get(1), 2).ToInteger(), 3);
  EXPECT_EQ(buckets.FieldByName("Qty")->AsInteger(), 13);  // recomputed

  // With another group mode the edit stays in the bucket record.
  buckets.SetBasedGroupMode(ovgrOneWeek);
  buckets.Edit();
  buckets.FieldByName("Qty")->SetAsInteger(1);
  buckets.Post();
  EXPECT_EQ(ValueOf(*table, table->RecordList().Get(0), 2).ToInteger(), 10);
  EXPECT_EQ(buckets.FieldByName("Qty")->AsInteger(), 13);  // overwritten by the computation
}

// The averages also show the integer cut: 2 and 3 give 2, while 4 and 6 give 5. The rows of the
// two resource 5 buckets are interleaved in the table, so a list taken from neighbouring rows
// would be wrong.
TEST_F(BucketerTest, EachBucketListsItsSourceRecordsInRecordOrder) {
  AddRows({{Day(3, 3), 5, 2, 1.0}, {Day(4, 2), 5, 4, 1.0}, {Day(3, 20), 5, 3, 1.0}, {Day(3, 10), 6, 1, 1.0},
           {Day(4, 9), 5, 6, 1.0}});
  buckets.BucketFieldDefs()->Add("Qty", ovbtAverage);
  buckets.Open();
  TOVRAMBucketList& list = buckets.Get_CursorBucketer()->BucketList();
  ASSERT_EQ(list.Count(), 3);
  const TOVList& rows = table->RecordList();
  const std::vector<std::vector<void*>> expected = {
      {rows.Get(0), rows.Get(2)}, {rows.Get(1), rows.Get(4)}, {rows.Get(3)}};
  for (int b = 0; b < 3; ++b) {
    // The count is checked before the list is read and again after it, because it has to be right
    // even while the records have not been listed yet.
    EXPECT_EQ(list.Items(b)->Get_RecordCount(), int(expected[size_t(b)].size())) << b;
    std::vector<void*> listed;
    for (int i = 0; i < list.Items(b)->RecordList().Count(); ++i) listed.push_back(list.Items(b)->RecordList().Get(i));
    EXPECT_EQ(listed, expected[size_t(b)]) << b;
    EXPECT_EQ(list.Items(b)->Get_RecordCount(), int(expected[size_t(b)].size())) << b;
  }
  EXPECT_EQ(list.FindBucketInfoByRecordPointer(rows.Get(4)), list.Items(1));
  EXPECT_EQ(Rows(), QStringList({D(3, 1) + " 5 2 1", D(4, 1) + " 5 5 1", D(3, 1) + " 6 1 1"}));
}

// Each bucket's source records, bucket by bucket.
std::vector<std::vector<void*>> RecordLists(TOVMemoryDatasetBucketer& buckets) {
  // Asking a bucket for its RecordList is what gets the records listed, so the moment of calling
  // this helper matters to a test. The result holds pointers to the table's records and not copies
  // of them.
  TOVRAMBucketList& list = buckets.Get_CursorBucketer()->BucketList();
  std::vector<std::vector<void*>> lists;
  for (int b = 0; b < list.Count(); ++b) {
    lists.emplace_back();
    for (int i = 0; i < list.Items(b)->RecordList().Count(); ++i) lists.back().push_back(list.Items(b)->RecordList().Get(i));
  }
  return lists;
}

// A build lists no bucket's records until asked; rows added or deleted
// before that leave each bucket with the records it was built from.
TEST_F(BucketerTest, RowsAddedOrDeletedBeforeTheRecordListsAreAskedForKeepEachBucketsRecords) {
  AddRows({{Day(3, 3), 5, 2, 1.0}, {Day(4, 2), 5, 4, 1.0}, {Day(3, 20), 5, 3, 1.0}, {Day(3, 10), 6, 1, 1.0},
           {Day(4, 9), 5, 6, 1.0}});
  buckets.BucketFieldDefs()->Add("Qty", ovbtCumulate);
  buckets.Open();
  const TOVList& rows = table->RecordList();
  // The pointers are kept because a row put in at position 0 shifts the index of each of these
  // records.
  void* const r[5] = {rows.Get(0), rows.Get(1), rows.Get(2), rows.Get(3), rows.Get(4)};

  // A row put in front of the others.
  TRecordStructHolder values(*table);
  values.SetAll({Day(3, 25), 6, 10, 1.0});
  table->AddRecordAndValues(*values.data, 0, false);
  void* const added = rows.Get(0);
  // The added row is first in the table but last in its bucket, as it joined after the build. Its
  // 10 and the 1 already there make 11.
  EXPECT_EQ(RecordLists(buckets), (std::vector<std::vector<void*>>{{r[0], r[2]}, {r[1], r[4]}, {r[3], added}}));
  EXPECT_EQ(Rows(), QStringList({D(3, 1) + " 5 5 1", D(4, 1) + " 5 10 1", D(3, 1) + " 6 11 1"}));

  // Built again (the added row first in table order), then a row deleted
  // through another cursor.
  buckets.Close();
  // The new build follows table order, so the added row now opens the first bucket, and resource 6
  // comes before resource 5. Deleting the first April row then leaves that bucket one record and a
  // sum of 6.
  buckets.Open();
  TOVRAMCursor* plain = table->OpenCursor(TOVRAMCursorDesc(nullptr, -1, ovrcoAscending));
  table->DeleteRecord(plain, r[1]);
  table->CloseCursor(plain);
  EXPECT_EQ(RecordLists(buckets), (std::vector<std::vector<void*>>{{added, r[3]}, {r[0], r[2]}, {r[4]}}));
  EXPECT_EQ(Rows(), QStringList({D(3, 1) + " 6 11 1", D(3, 1) + " 5 5 1", D(4, 1) + " 5 6 1"}));
}

// Past 65 536 buckets a build keeps wider bucket numbers per record: each
// bucket still lists its own records, by keys packed and by keys of texts,
// with a sum that is combined as any numeric field or as a float alone.
TEST(BucketerManyBucketsTest, BucketsPast65536ListTheirOwnRecords) {
  constexpr int kKeys = 70000;
  // These keys get a second row: the first bucket, the last one, and the two on either side of the
  // point where a number no longer fits 16 bits.
  const int twice[] = {0, 65535, 65536, kKeys - 1};
  const struct {
    TOVRAMFieldType keyType, sumType;
  } shapes[] = {{ovrftInteger, ovrftInteger}, {ovrftString, ovrftInteger}, {ovrftInteger, ovrftFloat}};
  for (const auto [keyType, sumType] : shapes) {
    SCOPED_TRACE("sum " + std::to_string(int(sumType)));
    auto table = MakeTable({{"K", keyType, 8}, {"N", sumType}});
    const auto key = [&](int k) { return keyType == ovrftString ? OleVariant(QString::number(k)) : OleVariant(k); };
    // One row per key in rising order makes key, bucket number and table position the same number.
    // The second rows follow from position 70000, so key 65536, third in the list, owns rows 65536
    // and 70002.
    for (int k = 0; k < kKeys; ++k) AddValues(*table, {key(k), 1});
    for (const int k : twice) AddValues(*table, {key(k), 2});
    TOVMemoryDatasetBucketer buckets(nullptr);
    buckets.SetRAMTable(table.get());
    buckets.SetBucketedField("K");
    buckets.BucketFieldDefs()->Add("N", ovbtCumulate);
    buckets.Open();
    ASSERT_EQ(buckets.RecordCount(), kKeys) << int(keyType);
    const TOVList& rows = table->RecordList();
    TOVRAMBucketList& list = buckets.Get_CursorBucketer()->BucketList();
    // Counted before any record list is asked for.
    for (int t = 0; t < 4; ++t)
      EXPECT_EQ(list.Items(twice[t])->Get_RecordCount(), 2) << int(keyType) << " " << twice[t];
    const auto& lists = RecordLists(buckets);
    for (int t = 0; t < 4; ++t)
      EXPECT_EQ(lists[size_t(twice[t])], (std::vector<void*>{rows.Get(twice[t]), rows.Get(kKeys + t)}))
          << int(keyType) << " " << twice[t];
    // Neighbours of the doubled keys own a single row. A bucket number cut to 16 bits would send
    // 65537 to bucket 1, and both checks would fail.
    for (const int k : {1, 65534, 65537, kKeys - 2}) {
      EXPECT_EQ(lists[size_t(k)], std::vector<void*>{rows.Get(k)}) << int(keyType) << " " << k;
      EXPECT_EQ(ValueOf(*table, list.Items(k)->BucketRecord(), 0), key(k)) << int(keyType) << " " << k;
    }
    // Bucket 65536 sums its first row's 1 and its second row's 2.
    EXPECT_EQ(ValueOf(*table, list.Items(65536)->BucketRecord(), 1).ToInteger(), 3) << int(keyType);
  }
}

// Weeks and days are reckoned on the day number: the same dates as the
// date groups give, before 1900 (negative dates, whose fraction is the time
// of day) and around week boundaries, for any first day of the week.
TEST(BucketerDateTest, WeeksAndDaysGroupAsTheDateGroupsDo) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The first day of the week is written through TRegistry further down, so the directory is set
  // before the first key is opened and the variable is removed at the end.
  qputenv("OV_REGISTRY_DIR", dir.path().toLocal8Bit());
  auto table = MakeTable({{"start", ovrftDateTime}, {"N", ovrftInteger}});
  std::vector<TDateTime> dates;
  // Steps of 0.75 are exact in binary and cross day 0 at different times of day. A value of -15.75
  // means 18:00 of day -15, so rounding it down to -16 would give the wrong day.
  for (double date = -15.75; date < 15; date += 0.75) dates.push_back(date);
  // Fifteen noons, from 25 December to 8 January, cross a year's end and at least two week
  // boundaries whatever the first day of the week is.
  for (int day = 0; day < 15; ++day) dates.push_back(EncodeDate(2026, 12, 25) + day + 0.5);
  for (const TDateTime date : dates) AddValues(*table, {date, 1});

  for (const char* firstDay : {"", "2", "7"}) {  // Sunday (nothing written), Monday, Saturday
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\software\\temp", true));
    registry.WriteString("{71458671-3CE7-11D2-9BC4-00805F4955AC}", firstDay);
    // The start of the week has to be taken anew after each write, or a pass would go on with the
    // day of the one before.
    ResetOVStartOfWeek();
    for (const TOVGroupMode mode : {ovgrOneWeek, ovgrOneDay}) {
      for (const bool startOfGroup : {true, false}) {
        const auto expected = [&](TDateTime date) {
          // The last day of a group is the day before the next group starts. For groups of one day
          // that is the day itself, so both settings must agree there.
          return startOfGroup ? GetGroupDate(mode, date) : GetNextGroupDate(mode, date) - 1;
        };
        TOVMemoryDatasetBucketer buckets(nullptr);
        buckets.SetRAMTable(table.get());
        buckets.SetBucketedField("start");
        buckets.SetGroupMode(mode);
        buckets.SetShowStartOfGroup(startOfGroup);
        buckets.BucketFieldDefs()->Add("N", ovbtCumulate);
        buckets.Open();
        // The distinct expected dates give the number of buckets, so a date group split in two or
        // merged with another shows up in the count.
        std::set<TDateTime> groups;
        for (const TDateTime date : dates) groups.insert(expected(date));
        EXPECT_EQ(buckets.RecordCount(), int(groups.size())) << firstDay << " " << int(mode) << startOfGroup;
        const TOVRAMBucketList& list = buckets.Get_CursorBucketer()->BucketList();
        const auto& records = RecordLists(buckets);
        for (int b = 0; b < list.Count(); ++b) {
          const TDateTime bucketDate = ValueOf(*table, list.Items(b)->BucketRecord(), 0).ToDouble();
          for (void* record : records[size_t(b)])
            EXPECT_EQ(bucketDate, expected(ValueOf(*table, record, 0).ToDouble()))
                << firstDay << " " << int(mode) << startOfGroup << " " << ValueOf(*table, record, 0).ToDouble();
          // Each row carries a 1 in N, so the sum must equal the number of records listed.
          EXPECT_EQ(ValueOf(*table, list.Items(b)->BucketRecord(), 1).ToInteger(), int(records[size_t(b)].size()));
        }
      }
    }
  }
  // Other tests in the same process must not inherit Saturday, the last day written above.
  ResetOVStartOfWeek();
  qunsetenv("OV_REGISTRY_DIR");
}

// A build places and folds every record in one pass. Each bucket must
// hold the records whose key is its id, and its record what recomputing
// the bucket alone from them gives (values byte for byte, each status the
// or of its records'), for keys of each shape a build packs, for keys of
// texts, and for group dates reckoned and remembered; with fields of each
// kind, and with keys and float sums alone.
TEST(BucketerBuildTest, EachBucketHoldsWhatItsOwnRecordsGive) {
  const std::vector<TFieldSpec> sumFields = {
      {"start", ovrftDateTime}, {"R", ovrftInteger}, {"Qty", ovrftFloat}, {"Cur", ovrftCurrency}, {"Load", ovrftFloat}};
  auto sums = MakeTable(sumFields);
  auto spread = MakeTable(sumFields);  // the same from the first row on
  auto table = MakeTable({{"start", ovrftDateTime}, {"R", ovrftInteger}, {"S", ovrftSmallint}, {"Qty", ovrftFloat},
                          {"Load", ovrftFloat}, {"N", ovrftInteger}, {"Low", ovrftFloat}, {"First", ovrftCurrency},
                          {"Cur", ovrftCurrency}, {"Name", ovrftString, 12}, {"W", ovrftWord}, {"B", ovrftBoolean}});
  // The fixed seed gives the same rows on each run. The low bits of such a generator repeat after
  // a short cycle, so the lowest eight are dropped before the range is taken.
  uint32_t seed = 7;
  const auto next = [&seed](uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    return int((seed >> 8) % range);
  };
  const auto orNull = [&](OleVariant value) { return next(8) == 0 ? OleVariant::Null() : value; };
  for (int i = 0; i < 4000; ++i) {
    // Hours over a year from 2025, and some before 1900 (negative dates);
    // but the first rows within two months and fewer resources, so that a
    // build indexes those directly and the rest by their hash (spread: by
    // their hash alone).
    const double start = next(6) == 0 ? -40.0 + next(80 * 24) / 24.0 : 45700.0 + next(365 * 24) / 24.0;
    const bool early = i < 150;
    const double first = early ? 45700.0 + next(60 * 24) / 24.0 : start;
    // Values in a braced list are evaluated from left to right, so each draw reaches the same
    // field with any compiler. Adding or moving a draw changes the values that follow it.
    AddValues(*table, {orNull(first), orNull(next(early ? 4 : 7)), next(3), orNull(next(100) / 4.0),
                       orNull(next(50) * 1.5), orNull(next(9) - 4), orNull(next(1000) / 8.0),
                       orNull(next(500) / 100.0), orNull(next(300) / 10.0), orNull(QString::number(next(5))), next(4),
                       orNull(next(2) == 1)});
    // Drawn once and given to both tables, so these differ only in their dates and in which dates
    // are null.
    const std::vector<OleVariant> values = {orNull(next(7)), orNull(next(100) / 4.0), orNull(next(500) / 100.0),
                                            orNull(next(50) * 1.5)};
    AddValues(*sums, {orNull(first), values[0], values[1], values[2], values[3]});
    AddValues(*spread, {orNull(start), values[0], values[1], values[2], values[3]});
  }
  const struct {
    const char* keys;
    TOVGroupMode mode;
    bool startOfGroup;
    TOVRAMTable* sumsAlone = nullptr;  // else the table of every kind of field
  } cases[] = {
      {"start;R", ovgrOneWeek, true, sums.get()},   {"start;R", ovgrOneDay, false, sums.get()},
      {"start;R", ovgrOneMonth, false, sums.get()}, {"start;R", ovgrOneWeek, false, spread.get()},
      {"start;R", ovgrOneWeek, true},   {"start;R", ovgrOneDay, false}, {"start;R", ovgrOneMonth, true},
      {"start", ovgrOneWeek, false},    {"start;S", ovgrOneDay, true},  {"start;B", ovgrOneWeek, false},
      {"R;start", ovgrOneWeek, true},   {"start;S;R", ovgrOneWeek, true}, {"Name;start", ovgrOneWeek, true},
      {"start;Name", ovgrOneYear, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + " " + std::to_string(int(c.mode)) + (c.startOfGroup ? " start" : " end") +
                 (c.sumsAlone ? " sums alone" : ""));
    TOVRAMTable& source = c.sumsAlone ? *c.sumsAlone : *table;
    const TOVList& rows = source.RecordList();
    const int recordSize = source.RecSize();
    TOVMemoryDatasetBucketer buckets(nullptr);
    buckets.SetRAMTable(&source);
    buckets.SetBucketedField(c.keys);
    buckets.SetGroupMode(c.mode);
    buckets.SetShowStartOfGroup(c.startOfGroup);
    buckets.BucketFieldDefs()->Add("Qty", ovbtCumulate);
    buckets.BucketFieldDefs()->Add("Load", ovbtAverage);
    buckets.BucketFieldDefs()->Add("Cur", ovbtCumulate);
    // The tables of sums do not have these three fields.
    if (!c.sumsAlone) {
      buckets.BucketFieldDefs()->Add("N", ovbtCumulate);
      buckets.BucketFieldDefs()->Add("Low", ovbtMinValue);
      buckets.BucketFieldDefs()->Add("First", ovbtFirstBucket);
    }
    buckets.Open();
    TOVRAMBucketList& list = buckets.Get_CursorBucketer()->BucketList();
    // A build with only a few buckets would pass the checks below without showing much.
    ASSERT_GT(list.Count(), 10);
    std::set<std::string> ids;
    int listed = 0;
    std::string id;
    for (int b = 0; b < list.Count(); ++b) {
      TOVRAMBucketInfo* bucket = list.Items(b);
      ids.insert(bucket->Id());
      const auto* built = static_cast<const uint8_t*>(bucket->BucketRecord());
      // The copy is taken before UpdateBucketValues, which recomputes the record in place; after
      // that call the built values could no longer be compared.
      const std::vector<uint8_t> before(built, built + recordSize);
      TOVList& records = bucket->RecordList();
      listed += records.Count();
      for (int f = 0; f < source.FieldDefs()->Count(); ++f) {
        const int32_t offset = source.FieldDefs()->Items(f)->StatusOffset();
        uint8_t status = 0;
        // The expected status is the or of the status bytes found at the same offset in the
        // bucket's source records.
        for (int r = 0; r < records.Count(); ++r) status |= static_cast<const uint8_t*>(records.Get(r))[offset];
        EXPECT_EQ(before[size_t(offset)], status) << "bucket " << b << " field " << f;
      }
      for (int r = 0; r < records.Count(); ++r) {
        list.CalcBucketedFieldValue(records.Get(r), id);
        EXPECT_EQ(id, bucket->Id()) << "bucket " << b << " record " << r;
      }
      bucket->UpdateBucketValues();
      // Whole records are compared as bytes, so a float sum gets no tolerance for rounding.
      EXPECT_EQ(std::vector<uint8_t>(built, built + recordSize), before) << "bucket " << b;
    }
    // Two buckets with the same id would make the set smaller than the list. A source row left out
    // or listed twice would throw off the total below.
    EXPECT_EQ(int(ids.size()), list.Count());
    EXPECT_EQ(listed, rows.Count());
  }
}

// Rows with an even i go to March and sum to 0 + 2 + 4 = 6; the odd ones go to April and sum to 1
// + 3 + 5 = 9. Each Post reaches the source table at once, while the buckets wait for EndUpdate.
TEST_F(BucketerTest, ABulkLoadBucketsOnceAtEndUpdate) {
  buckets.BucketFieldDefs()->Add("Qty", ovbtCumulate);
  buckets.Open();
  buckets.BeginUpdate();
  for (int i = 0; i < 6; ++i) {
    buckets.Append();
    buckets.FieldByName("start")->SetAsDateTime(Day(3 + i % 2, 1 + i));
    buckets.FieldByName("ResourceID")->SetAsInteger(5);
    buckets.FieldByName("Qty")->SetAsInteger(i);
    buckets.FieldByName("Load")->SetAsFloat(1.0);
    buckets.Post();
  }
  EXPECT_EQ(table->RecCount(), 6);
  EXPECT_EQ(buckets.RecordCount(), 0);  // nothing bucketed yet
  buckets.EndUpdate();
  EXPECT_EQ(Rows(), QStringList({D(3, 1) + " 5 6 1", D(4, 1) + " 5 9 1"}));
  buckets.First();
  EXPECT_EQ(buckets.GetRecordId(), 0);

  // Outside an update a new row goes into its bucket at once.
  AddValues(*table, {Day(4, 30), 5, 100, 1.0});
  EXPECT_EQ(Rows(), QStringList({D(3, 1) + " 5 6 1", D(4, 1) + " 5 109 1"}));

  // A cleared table takes the buckets with it.
  table->ClearTable();
  buckets.Refresh();
  EXPECT_EQ(buckets.RecordCount(), 0);
  // May was in no bucket before, and its 7 must stand alone, with nothing left of the sums from
  // before the table was cleared.
  AddValues(*table, {Day(5, 2), 5, 7, 1.0});
  EXPECT_EQ(Rows(), QStringList({D(5, 1) + " 5 7 1"}));
}

// A bucketer cursor opened with a plain description must fail, and must not leave a half-made
// cursor counted by the table.
TEST(BucketerCursorTest, NeedsABucketerDescription) {
  auto table = MakeTable({{"start", ovrftDateTime}});
  EXPECT_THROW(table->OpenCursor(TOVRAMCursorDesc(nullptr, -1, ovrcoAscending),
                                 TOVRAMCursorClass::Of<TOVRAMCursorBucketer>()),
               EInvalidCast);
  EXPECT_EQ(table->CursorCount(), 0);
  TOVBucketFieldDefs defs(nullptr);
  defs.Add("", ovbtAverage);
  defs.Add("Qty", ovbtAverage);
  EXPECT_EQ(defs.Items(0)->DisplayName(), "BucketFieldDef1");
  EXPECT_EQ(defs.Items(1)->DisplayName(), "Qty");
  // Definitions are looked up by name without regard to case.
  EXPECT_EQ(defs.Get_BucketByName("QTY"), defs.Items(1));
}

}  // namespace
