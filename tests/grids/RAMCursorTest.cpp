#include <gtest/gtest.h>

#include <limits>

#include "tests/grids/RAMTableFixture.h"
#include "tests/platform/vcl/TestDataSet.h"

namespace {

// A dataset that counts how often it is refreshed.
class TRefreshCountingDataSet : public TTestDataSet {
  OV_CLASS(TRefreshCountingDataSet, TTestDataSet)
 public:
  using TTestDataSet::TTestDataSet;
  int refreshes = 0;

 protected:
  void InternalRefresh() override { ++refreshes; }
};

class RAMCursorTest : public ::testing::Test {
 protected:
  // start (DateTime), ResourceID (Integer), Name (String of 8).
  void SetUp() override { table = MakeTable({{"start", ovrftDateTime}, {"ResourceID", ovrftInteger}, {"Name", ovrftString, 8}}); }

  void AddThree() {
    AddValues(*table, {3.0, 1, "c"});
    AddValues(*table, {1.0, 2, "a"});
    AddValues(*table, {2.0, OleVariant::Null(), "b"});
  }
  TOVRAMCursor* Open(TOVRAMCursorOrder order = ovrcoAscending, const QString& sortedField = {},
                     TOVRAMFieldDef* filterField = nullptr, const OleVariant& filterValue = OleVariant::Null(),
                     int indexNb = -1, TComponent* owner = nullptr) {
    return table->OpenCursor(TOVRAMCursorDesc(owner, indexNb, order, sortedField, filterField, filterValue));
  }
  // The ids in the cursor's order, walked with GoToNextRec.
  static std::vector<int32_t> Walk(TOVRAMCursor* cursor) {
    std::vector<int32_t> ids;
    cursor->GoToFirstRec();
    while (cursor->GoToNextRec() == 0) ids.push_back(cursor->RecordID());
    return ids;
  }
  TOVRAMFieldDef* Field(int nb) const { return table->FieldDefs()->Items(nb); }

  std::unique_ptr<TOVRAMTable> table;
};

TEST_F(RAMCursorTest, AnAscendingCursorReachesEofOnItsLastRecord) {
  AddThree();
  TOVRAMCursor* cursor = Open();
  EXPECT_EQ(cursor->RecIndex(), -1);
  EXPECT_TRUE(cursor->Bof());
  for (int position = 0; position < 3; ++position) {
    EXPECT_EQ(cursor->GoToNextRec(), 0);
    EXPECT_EQ(cursor->RecIndex(), position);
    EXPECT_EQ(cursor->RecordID(), position);
    EXPECT_EQ(cursor->Eof(), position == 2);
  }
  EXPECT_EQ(cursor->GoToNextRec(), -2);
  EXPECT_EQ(cursor->RecIndex(), 2);
  EXPECT_EQ(cursor->GoToPreviousRec(), 0);
  EXPECT_EQ(cursor->GoToPreviousRec(), 0);
  EXPECT_TRUE(cursor->Bof());
  EXPECT_EQ(cursor->GoToPreviousRec(), -1);
  cursor->GoToLastRec();
  EXPECT_EQ(cursor->RecIndex(), 3);
  EXPECT_EQ(cursor->RecordID(), 2) << "past the end the current record is the last";
}

TEST_F(RAMCursorTest, ADescendingCursorVisitsTheListFromTheEnd) {
  AddThree();
  TOVRAMCursor* cursor = Open(ovrcoDescending);
  EXPECT_EQ(Walk(cursor), (std::vector<int32_t>{2, 1, 0}));
  cursor->SetRecIndex(0);
  EXPECT_EQ(cursor->CurrentRecord(), table->RecordList().Get(2));
  EXPECT_EQ(cursor->RecIndexById(0), 2);
  cursor->SetRecIndexByID(1);
  EXPECT_EQ(cursor->RecIndex(), 1);
  EXPECT_EQ(cursor->EffectiveRecordIndex(), 1);
  cursor->GoToFirstRec();
  EXPECT_EQ(cursor->RecordID(), 2);
}

TEST_F(RAMCursorTest, AnEmptyCursorHasNoRecord) {
  for (TOVRAMCursorOrder order : {ovrcoAscending, ovrcoDescending}) {
    TOVRAMCursor* cursor = Open(order);
    EXPECT_EQ(cursor->GoToNextRec(), -2);
    EXPECT_EQ(cursor->GoToPreviousRec(), -1);
    EXPECT_EQ(cursor->CurrentRecord(), nullptr);
    EXPECT_EQ(cursor->RecordID(), -1);
    EXPECT_TRUE(cursor->Eof());
    EXPECT_TRUE(cursor->Bof());
    EXPECT_THROW(cursor->FieldValueIsNull(0), ERAMTableError);
  }
}

TEST_F(RAMCursorTest, PositioningById) {
  AddThree();
  TOVRAMCursor* cursor = Open();
  cursor->SetRecordID(1);
  EXPECT_EQ(cursor->RecIndex(), 1);
  cursor->SetRecordID(-1);
  EXPECT_EQ(cursor->RecIndex(), 1) << "-1 does not move";
  cursor->SetRecIndexByID(42);
  EXPECT_EQ(cursor->RecIndex(), -1);
  EXPECT_EQ(cursor->RecIndexById(-1), -1);
  EXPECT_EQ(cursor->RecIndexById(2), 2);
  EXPECT_EQ(cursor->RecIndex(), -1) << "RecIndexById leaves the position";
}

TEST_F(RAMCursorTest, SortSpecifications) {
  AddValues(*table, {2.0, 1, "x"});
  AddValues(*table, {1.0, 1, "y"});
  AddValues(*table, {2.0, 3, "z"});
  AddValues(*table, {OleVariant::Null(), 2, "w"});
  AddValues(*table, {1.0, 2, "v"});
  struct TCase {
    const char* sortFields;
    std::vector<int32_t> ids;
  };
  const std::vector<TCase> cases{
      {"start", {1, 4, 0, 2, 3}},  // not stable: equal starts may swap, see below
      {"start.A;ResourceID.D", {4, 1, 2, 0, 3}},
      {"start.D;ResourceID", {3, 0, 2, 1, 4}},
      {"START.d;resourceid.D", {4, 1, 2, 0, 3}},
      {"Unknown.D;start.A;ResourceID.D", {4, 1, 2, 0, 3}},
      {"ResourceID.X;Name.D", {1, 0, 3, 4, 2}},
  };
  for (const TCase& c : cases) {
    TOVRAMCursor* cursor = Open(ovrcoAscending, QString::fromLatin1(c.sortFields));
    std::vector<int32_t> ids = Walk(cursor);
    if (std::string(c.sortFields) == "start") {
      ASSERT_EQ(ids.size(), 5u);
      std::sort(ids.begin(), ids.begin() + 2);
      std::sort(ids.begin() + 2, ids.begin() + 4);
    }
    EXPECT_EQ(ids, c.ids) << c.sortFields;
    table->CloseCursor(cursor);
  }
  EXPECT_EQ(GetFieldName(QStringLiteral("start.D")), QStringLiteral("start"));
  EXPECT_EQ(GetFieldName(QStringLiteral("start")), QStringLiteral("start"));
  EXPECT_EQ(GetFieldSortOrder(QStringLiteral("start")), ovrcoAscending);
  EXPECT_EQ(GetFieldSortOrder(QStringLiteral("start.")), ovrcoAscending);
  EXPECT_EQ(GetFieldSortOrder(QStringLiteral("start.Dx")), ovrcoDescending);
}

// A sort on numeric first keys reads them out once; it must give the very
// order of the plain record comparison, ties, nulls, NaN and -0 included,
// descending keys and a text or third key after them too.
TEST(RAMCursorSortTest, NumericFirstKeysGiveTheOrderOfTheRecordComparison) {
  const auto table = MakeTable({{"f", ovrftFloat}, {"i", ovrftInteger}, {"s", ovrftSmallint}, {"w", ovrftWord},
                                {"b", ovrftBoolean}, {"t", ovrftString, 4}});
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<OleVariant> floats{OleVariant(1.5), OleVariant(-2.0), OleVariant(0.0), OleVariant(-0.0),
                                       OleVariant::Null(), OleVariant(1e300), OleVariant(-1e300)};
  uint32_t seed = 7;
  const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int row = 0; row < 400; ++row) {
    const auto pick = [&](int n) { return int(next() % uint32_t(n)); };
    AddValues(*table, {floats[size_t(pick(int(floats.size())))], pick(9) == 0 ? OleVariant::Null() : OleVariant(pick(5) - 2),
                       OleVariant(pick(4) - 2), OleVariant(pick(3)), OleVariant(pick(2) == 1),
                       OleVariant(QString::number(pick(6)))});
  }
  const auto expectSameOrder = [&](const char* sortFields) {
    TOVRAMCursor* cursor = table->OpenCursor(TOVRAMCursorDesc(nullptr, -1, ovrcoAscending, QString::fromLatin1(sortFields)));
    const std::vector<int32_t> sorted = IdsOf(cursor->ActiveRecordList());
    TOVList byRecords;
    for (int i = 0; i < table->RecordList().Count(); ++i) byRecords.Add(table->RecordList().Get(i));
    byRecords.SortEx([&](void* a, void* b) { return table->InternalFieldsCompare(a, b); });
    EXPECT_EQ(sorted, IdsOf(byRecords)) << sortFields;
    table->CloseCursor(cursor);
  };
  for (const char* sortFields : {"f", "f.D", "f;t", "f.D;i.D;t", "i", "i.D;f", "s;w.D;t", "w", "b.D;i;t", "t;f", "f;i",
                                 "f.D;i", "f;i.D", "i.D;f.D", "s.D;w;b", "i;t;f", "w;s;f.D;i"})
    expectSameOrder(sortFields);
  // A NaN compares equal to every value: the keys cannot be read out, first
  // or second.
  AddValues(*table, {OleVariant(nan), 0, 0, 0, false, "n"});
  for (const char* sortFields : {"f", "f.D;i", "i;f", "i.D;f.D;t", "b;f;i"}) expectSameOrder(sortFields);
}

TEST_F(RAMCursorTest, ASortMovesNoOtherCursorAndNoIndex) {
  table->Indices()->Add()->SetFieldName(QStringLiteral("ResourceID"));
  AddThree();
  TOVRAMCursor* plain = Open();
  TOVRAMCursor* onIndex = Open(ovrcoAscending, {}, nullptr, OleVariant::Null(), 0);
  plain->SetRecIndexByID(1);
  onIndex->SetRecIndexByID(0);
  TOVRAMCursor* sorted = Open(ovrcoAscending, QStringLiteral("start.D"));
  TOVRAMCursor* sortedOnIndex = Open(ovrcoAscending, QStringLiteral("Name.D"), nullptr, OleVariant::Null(), 0);
  EXPECT_EQ(Walk(sorted), (std::vector<int32_t>{0, 2, 1}));
  EXPECT_EQ(Walk(sortedOnIndex), (std::vector<int32_t>{0, 2, 1}));
  EXPECT_EQ(IdsOf(table->RecordList()), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(IdsOf(table->Indices()->Items(0)->RAMIndex()->List()), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(plain->RecordID(), 1);
  EXPECT_EQ(onIndex->RecordID(), 0);

  // An insertion sorts again; clearing the sort fields keeps the order until the next change.
  AddValues(*table, {2.5, 4, "d"});
  EXPECT_EQ(Walk(sorted), (std::vector<int32_t>{0, 3, 2, 1}));
  sorted->SetSortedField({});
  EXPECT_EQ(Walk(sorted), (std::vector<int32_t>{0, 3, 2, 1}));
  AddValues(*table, {0.5, 5, "e"});
  EXPECT_EQ(Walk(sorted), (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

TEST_F(RAMCursorTest, Filters) {
  AddValues(*table, {1.0, 5, "a"});
  AddValues(*table, {2.0, OleVariant::Null(), "b"});
  AddValues(*table, {3.0, 5, "c"});
  AddValues(*table, {4.0, 6, "d"});
  TOVRAMCursor* byNull = Open(ovrcoAscending, {}, Field(1), OleVariant::Null());
  EXPECT_TRUE(byNull->IsFiltered());
  EXPECT_EQ(Walk(byNull), (std::vector<int32_t>{0, 1, 2, 3}));
  TOVRAMCursor* byFive = Open(ovrcoDescending, {}, Field(1), 5);
  EXPECT_EQ(Walk(byFive), (std::vector<int32_t>{2, 0}));
  TOVRAMCursor* byText = Open(ovrcoAscending, {}, Field(2), "c");
  EXPECT_EQ(Walk(byText), (std::vector<int32_t>{2}));
  byFive->Filter().SetValue(6);
  EXPECT_EQ(Walk(byFive), (std::vector<int32_t>{3}));

  TOVRAMCursor* byCallback = Open(ovrcoAscending, QStringLiteral("start.D"));
  std::vector<int> seen;
  byCallback->SetOnFilterRecord([&](void* record, int recNo) {
    seen.push_back(recNo);
    return TOVRAMTable::InternalGetRecordID(record) != 1;
  });
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(Walk(byCallback), (std::vector<int32_t>{3, 2, 0})) << "filtered, then sorted";
  byCallback->SetOnFilterRecord({});
  EXPECT_FALSE(byCallback->IsFiltered());
  EXPECT_EQ(byCallback->RecordCount(), 4);
}

TEST_F(RAMCursorTest, InsertionAndClearingNotices) {
  AddThree();
  TOVRAMCursor* filtered = Open(ovrcoAscending, {}, Field(1), 2);
  EXPECT_EQ(filtered->RecordCount(), 1);
  AddValues(*table, {4.0, 2, "d"});
  EXPECT_EQ(Walk(filtered), (std::vector<int32_t>{1, 3}));
  filtered->SetRecIndex(1);
  table->ClearTable();
  EXPECT_EQ(filtered->RecordCount(), 0);
  EXPECT_EQ(filtered->RecIndex(), -1);
  EXPECT_EQ(filtered->CurrentRecord(), nullptr);
}

TEST_F(RAMCursorTest, AnIndexRebuildReachesCursorsFilteredOnItsField) {
  table->Indices()->Add()->SetFieldName(QStringLiteral("ResourceID"));
  AddThree();
  TOVRAMCursor* onIndexed = Open(ovrcoAscending, {}, Field(1), 7);
  TOVRAMCursor* onOther = Open(ovrcoAscending, {}, Field(2), "z");
  TOVRAMCursor* writer = Open();
  writer->SetRecIndexByID(2);
  const int32_t seven = 7;
  writer->SetFieldValue(1, &seven);
  EXPECT_EQ(Walk(onIndexed), (std::vector<int32_t>{2}));
  const char name[8] = "z";
  writer->SetFieldValue(2, name);  // no index on Name: no notice
  EXPECT_EQ(onOther->RecordCount(), 0);
  EXPECT_EQ(writer->RecordID(), 2) << "positioned again after the rebuild";
  EXPECT_EQ(IdsOf(table->Indices()->Items(0)->RAMIndex()->List()), (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(RAMCursorTest, DeletingTheLastRecordStaysOnTheNewLast) {
  AddThree();
  TOVRAMCursor* cursor = Open();
  TOVRAMCursor* filtered = Open(ovrcoAscending, {}, Field(2), "c");
  cursor->GoToLastRec();
  cursor->DeleteRec();
  EXPECT_EQ(cursor->RecordCount(), 2);
  EXPECT_EQ(cursor->RecIndex(), 1);
  EXPECT_EQ(cursor->RecordID(), 1);
  cursor->SetRecIndexByID(0);
  cursor->DeleteRec();
  EXPECT_EQ(filtered->RecordCount(), 0) << "left the filtered list of another cursor";
  EXPECT_EQ(cursor->RecordID(), 1);

  TOVRAMCursor* descending = Open(ovrcoDescending);
  descending->DeleteRec();
  EXPECT_EQ(descending->RecordCount(), 0);
  try {
    descending->DeleteRec();
    ADD_FAILURE() << "deleted from an empty cursor";
  } catch (const Exception& e) {
    EXPECT_EQ(e.ClassName(), QStringLiteral("Exception"));
    EXPECT_EQ(e.Message(), QStringLiteral("Table empty!"));
  }
}

TEST_F(RAMCursorTest, DeletionsRefreshAnOpenDataSetOwner) {
  AddThree();
  TRefreshCountingDataSet owner;
  owner.Open();
  TRefreshCountingDataSet closedOwner;
  TComponent notADataSet(nullptr);
  Open(ovrcoAscending, {}, nullptr, OleVariant::Null(), -1, &owner);
  Open(ovrcoAscending, {}, nullptr, OleVariant::Null(), -1, &closedOwner);
  Open(ovrcoAscending, {}, nullptr, OleVariant::Null(), -1, &notADataSet);
  TOVRAMCursor* deleter = Open();
  deleter->DeleteRec();
  EXPECT_EQ(owner.refreshes, 1);
  EXPECT_EQ(closedOwner.refreshes, 0);
  AddValues(*table, {5.0, 1, "e"});
  EXPECT_EQ(owner.refreshes, 1) << "an insertion does not refresh";
  deleter->DeleteRec();
  EXPECT_EQ(owner.refreshes, 2);
  EXPECT_EQ(table->RecCount(), 2);
}

TEST_F(RAMCursorTest, FieldValuesOfTheCurrentRecord) {
  AddThree();
  TOVRAMCursor* cursor = Open();
  cursor->SetRecIndexByID(2);
  double start = 0;
  int size = 4;
  bool isNull = true;
  try {
    cursor->GetFieldValue(0, &start, size, isNull);
    ADD_FAILURE() << "a small buffer was accepted";
  } catch (const ERTEBufferTooSmall& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Field buffer too small!"));
  }
  EXPECT_EQ(size, 8);
  cursor->GetFieldValue(0, &start, size, isNull);
  EXPECT_EQ(start, 2.0);
  EXPECT_FALSE(isNull);
  int32_t resource = 99;
  size = 4;
  cursor->GetFieldValue(1, &resource, size, isNull);
  EXPECT_TRUE(isNull);
  EXPECT_EQ(resource, 0);
  resource = 12;
  cursor->SetFieldValue(1, &resource);
  EXPECT_FALSE(cursor->FieldValueIsNull(1));
  cursor->ClearFieldValue(1);
  EXPECT_TRUE(cursor->FieldValueIsNull(1));
  EXPECT_TRUE(ValueOf(*table, cursor->CurrentRecord(), 1).IsNull());
}

TEST_F(RAMCursorTest, InsertAndUpdateWithValues) {
  table->Indices()->Add()->SetFieldName(QStringLiteral("start"));
  AddThree();
  TOVRAMCursor* cursor = Open();
  TRecordStructHolder s(*table);
  s.SetAll({0.5, 9, "n"});
  cursor->InsertRecWithValues(*s.data, true);
  EXPECT_EQ(cursor->RecordID(), 3);
  EXPECT_EQ(IdsOf(table->Indices()->Items(0)->RAMIndex()->List()), (std::vector<int32_t>{3, 1, 2, 0}));

  s.SetAll({9.0, OleVariant::Null(), "u"});
  cursor->UpdateRecWithValues(*s.data);
  EXPECT_EQ(cursor->RecordID(), 3);
  EXPECT_EQ(ValueOf(*table, cursor->CurrentRecord(), 0).ToDouble(), 9.0);
  EXPECT_TRUE(ValueOf(*table, cursor->CurrentRecord(), 1).IsNull());
  EXPECT_EQ(ValueOf(*table, cursor->CurrentRecord(), 2).ToString(), QStringLiteral("u"));
  EXPECT_EQ(IdsOf(table->Indices()->Items(0)->RAMIndex()->List()), (std::vector<int32_t>{1, 2, 0, 3}));

  // A mismatch anywhere writes nothing.
  s.SetAll({7.0, 7, "m"});
  s.data->FieldArrayPtr[2]->FieldType = ovrftInteger;
  EXPECT_THROW(cursor->UpdateRecWithValues(*s.data), Exception);
  EXPECT_EQ(ValueOf(*table, cursor->CurrentRecord(), 0).ToDouble(), 9.0);
  EXPECT_FALSE(cursor->Updating());
  s.data->FieldArrayPtr[2]->FieldType = ovrftString;  // so that its buffer is freed

  TOVRAMCursor* onIndex = Open(ovrcoAscending, {}, nullptr, OleVariant::Null(), 0);
  onIndex->InsertRec();
  EXPECT_EQ(onIndex->RecIndex(), 4) << "a record of nulls at the end of the index";
  EXPECT_TRUE(onIndex->FieldValueIsNull(0));
  EXPECT_EQ(onIndex->RecordID(), 4);
}

TEST_F(RAMCursorTest, UpdateCountsOfCursorAndTable) {
  TOVRAMCursor* cursor = Open();
  EXPECT_FALSE(cursor->IsUpdating());
  table->BeginUpdate();
  EXPECT_TRUE(cursor->IsUpdating());
  table->EndUpdate();
  cursor->BeginUpdate();
  cursor->BeginUpdate();
  cursor->EndUpdate();
  EXPECT_TRUE(cursor->IsUpdating());
  cursor->EndUpdate();
  cursor->EndUpdate();
  EXPECT_FALSE(cursor->IsUpdating());
  EXPECT_FALSE(cursor->CanUseIndex(QStringLiteral("start")));
}

TEST_F(RAMCursorTest, RemovedDefinitionsLeaveNoDanglingReferences) {
  table->Indices()->Add()->SetFieldName(QStringLiteral("Name"));
  TOVRAMCursor* onIndex = Open(ovrcoAscending, {}, Field(2), "a", 0);
  EXPECT_TRUE(onIndex->CanUseIndex(QStringLiteral("Name")));
  table->Indices()->Delete(0);
  EXPECT_FALSE(onIndex->IsIndexed());
  table->FieldDefs()->Delete(2);
  EXPECT_EQ(onIndex->Filter().Field(), nullptr);
  AddValues(*table, {1.0, 1});
  EXPECT_EQ(onIndex->RecordCount(), 1);
}

}  // namespace
