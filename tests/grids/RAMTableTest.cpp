#include <gtest/gtest.h>

#include <functional>

#include "tests/grids/RAMTableFixture.h"

namespace {

// Adds through a structure that lacks the last entry.
void AddOneEntryShort(TOVRAMTable& table) {
  TRecordStructHolder s(table);
  --s.data->FieldCount;
  try {
    table.AddRecordAndValues(*s.data, -1, true);
  } catch (...) {
    ++s.data->FieldCount;
    throw;
  }
  ++s.data->FieldCount;
}

const std::vector<TFieldSpec> kLayoutFields{{"Qty", ovrftInteger}, {"Name", ovrftString, 10}, {"Rate", ovrftFloat}};

TEST(RAMTableTest, RecordLayoutIsPackedWithStatusBytes) {
  auto table = MakeTable(kLayoutFields);
  EXPECT_EQ(table->RecSize(), 30);
  const TOVRAMFieldDef* name = table->FieldDefs()->Items(1);
  EXPECT_EQ(name->StatusOffset(), 10);
  EXPECT_EQ(name->ValueOffset(), 11);
  EXPECT_EQ(table->FieldDefs()->Items(2)->StatusOffset(), 21);
}

TEST(RAMTableTest, OffsetsFollowFieldsAddedMovedResizedAndRemoved) {
  auto table = MakeTable(kLayoutFields);
  TOVRAMFieldDefs* defs = table->FieldDefs();
  TOVRAMFieldDef* rate = defs->Items(2);
  ASSERT_EQ(rate->StatusOffset(), 21);  // read before each change
  defs->Items(1)->SetByteSize(4);
  EXPECT_EQ(rate->StatusOffset(), 15);
  rate->SetIndex(0);
  EXPECT_EQ(rate->StatusOffset(), 5);
  EXPECT_EQ(defs->Items(1)->StatusOffset(), 14);  // Qty after Rate
  TOVRAMFieldDef* flag = static_cast<TOVRAMFieldDef*>(defs->Insert(0));
  flag->SetDataType(ovrftBoolean);
  EXPECT_EQ(rate->StatusOffset(), 7);
  delete flag;
  EXPECT_EQ(rate->StatusOffset(), 5);
  defs->Items(1)->SetDataType(ovrftFloat);  // Qty: 4 bytes to 8
  EXPECT_EQ(defs->Items(2)->StatusOffset(), 5 + 9 + 9);
  EXPECT_EQ(table->RecSize(), 5 + 9 + 9 + 5);
}

TEST(RAMTableTest, StoredBytesFollowTheLayout) {
  auto table = MakeTable(kLayoutFields);
  AddValues(*table, {7, "abc", OleVariant::Null()});
  const auto* record = static_cast<const uint8_t*>(table->RecordList().Get(0));
  int32_t id = -1, qty = 0;
  std::memcpy(&id, record, 4);
  std::memcpy(&qty, record + 6, 4);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(record[4], ovrsActive);
  EXPECT_EQ(record[5], ovrfsAssigned);
  EXPECT_EQ(qty, 7);
  EXPECT_EQ(record[10], ovrfsAssigned);
  EXPECT_STREQ(reinterpret_cast<const char*>(record + 11), "abc");
  EXPECT_EQ(record[21], ovrfsNull);
  for (int i = 22; i < 30; ++i) EXPECT_EQ(record[i], 0) << "null value byte " << i;
}

TEST(RAMTableTest, DataTypeSetsTheWidthOutsideLoading) {
  auto table = MakeTable({});
  TOVRAMFieldDef* def = table->FieldDefs()->Add();
  EXPECT_EQ(def->DataType(), ovrftBoolean);
  EXPECT_EQ(def->ByteSize(), 1);
  def->SetDataType(ovrftDateTime);
  EXPECT_EQ(def->ByteSize(), 8);
  EXPECT_THROW(def->SetByteSize(4), ERTENoByteSizeChangesAllowed);
  EXPECT_EQ(def->ByteSize(), 8);
  def->SetDataType(ovrftString);
  EXPECT_EQ(def->ByteSize(), 0);
  def->SetByteSize(20);
  EXPECT_EQ(def->ByteSize(), 20);

  // Streamed in either order while loading: the streamed size stays.
  TOVRAMFieldDef* loaded = table->FieldDefs()->Add();
  table->BeginLoading();
  loaded->SetByteSize(8);
  loaded->SetDataType(ovrftDateTime);
  loaded->SetByteSize(12);
  loaded->SetDataType(ovrftInteger);
  table->EndLoading();
  EXPECT_EQ(loaded->DataType(), ovrftInteger);
  EXPECT_EQ(loaded->ByteSize(), 12);
  EXPECT_THROW(loaded->SetByteSize(4), ERTENoByteSizeChangesAllowed);
}

TEST(RAMTableTest, IdsAreNeverReused) {
  auto table = MakeTable({{"Qty", ovrftInteger}});
  EXPECT_EQ(AddValues(*table, {1}), 0);
  EXPECT_EQ(AddValues(*table, {2}), 1);
  EXPECT_EQ(AddValues(*table, {3}), 2);
  table->DeleteRecord(nullptr, table->BaseIndex().Record(1));
  EXPECT_EQ(IdsOf(table->RecordList()), (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(AddValues(*table, {4}), 3);
  EXPECT_EQ(IdsOf(table->BaseIndex().List()), (std::vector<int32_t>{0, 2, 3}));
  table->ClearTable();
  EXPECT_EQ(table->RecCount(), 0);
  EXPECT_EQ(AddValues(*table, {5}), 4);
}

TEST(RAMTableTest, AddRecordAndValuesInsertsAtAPositionUnlessAppending) {
  auto table = MakeTable({{"Qty", ovrftInteger}});
  TRecordStructHolder s(*table);
  s.Set(0, 1);
  table->AddRecordAndValues(*s.data, -1, false);
  table->AddRecordAndValues(*s.data, 0, false);
  table->AddRecordAndValues(*s.data, 1, true);
  table->AddRecordAndValues(*s.data, 1, false);
  EXPECT_EQ(IdsOf(table->RecordList()), (std::vector<int32_t>{1, 3, 0, 2}));
  EXPECT_EQ(IdsOf(table->BaseIndex().List()), (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST(RAMTableTest, DefinitionsChangeOnlyWhileEmpty) {
  auto table = MakeTable({{"Qty", ovrftInteger}, {"Name", ovrftString, 8}});
  table->Indices()->Add()->SetFieldName(QStringLiteral("Qty"));
  AddValues(*table, {1, "a"});
  TOVRAMFieldDef* name = table->FieldDefs()->Items(1);
  const std::vector<std::pair<const char*, std::function<void()>>> refusals{
      {"add a field", [&] { table->FieldDefs()->Add(); }},
      {"assign fields", [&] { table->FieldDefs()->Assign(table->FieldDefs()); }},
      {"write a field item", [&] { table->FieldDefs()->SetItems(0, name); }},
      {"free a field", [&] { table->FieldDefs()->Delete(1); }},
      {"change a type", [&] { name->SetDataType(ovrftInteger); }},
      {"change a size", [&] { name->SetByteSize(4); }},
      {"add an index", [&] { table->Indices()->Add(); }},
      {"assign indexes", [&] { table->Indices()->Assign(table->Indices()); }},
  };
  for (const auto& [what, change] : refusals) {
    EXPECT_THROW(change(), ERAMTableError) << what;
    EXPECT_EQ(table->FieldDefs()->Count(), 2) << what;
    EXPECT_EQ(table->Indices()->Count(), 1) << what;
    EXPECT_EQ(name->DataType(), ovrftString) << what;
    EXPECT_EQ(name->ByteSize(), 8) << what;
  }
  name->SetDataType(ovrftString);  // the same type: nothing to refuse
  table->ClearTable();
  table->FieldDefs()->Add()->SetName(QStringLiteral("Rate"));
  table->FieldDefs()->Delete(1);
  EXPECT_EQ(table->FieldNbByName(QStringLiteral("rate")), 1);
  EXPECT_EQ(table->IndexNbByFieldName(QStringLiteral("Qty")), 0);
}

TEST(RAMTableTest, FailureTexts) {
  auto table = MakeTable({{"Qty", ovrftInteger}});
  table->Indices()->Add()->SetFieldName(QStringLiteral("Qty"));
  table->Indices()->Add()->SetFieldName(QStringLiteral("Qty"));
  const QString notEmptyTail = QStringLiteral(" definitions are allowed:\r 'Table1' is not empty.");
  struct TCase {
    const char* what;
    std::function<void()> raise;
    const char* className;
    QString message;
  };
  const std::vector<TCase> cases{
      {"a field added", [&] { table->FieldDefs()->Add(); }, "ERTENoFieldDefChangesAllowed",
       QStringLiteral("TOVRAMFieldDefs:\rNo modifications to field") + notEmptyTail},
      {"a type changed", [&] { table->FieldDefs()->Items(0)->SetDataType(ovrftWord); }, "ERTENoFieldDefChangesAllowed",
       QStringLiteral("TOVRAMFieldDef:\rNo modifications to field") + notEmptyTail},
      {"an index added", [&] { table->Indices()->Add(); }, "ERTENoIndexDefChangesAllowed",
       QStringLiteral("TOVRAMIndexDefs:\rNo modifications to index") + notEmptyTail},
      {"a size changed", [&] { MakeTable({{"D", ovrftDateTime}})->FieldDefs()->Items(0)->SetByteSize(2); },
       "ERTENoByteSizeChangesAllowed", QStringLiteral("Can't change the ByteSize of fields other than ovrftString.")},
      {"a type outside the enumeration", [&] { MakeTable({{"D", ovrftDateTime}})->FieldDefs()->Items(0)->SetDataType(TOVRAMFieldType(9)); },
       "ERTEInvalidFieldType", QStringLiteral("You chose an invalid field type.")},
      {"an index without a field rebuilt", [&] { MakeTable({})->Indices()->Add()->RAMIndex()->ReBuild(); },
       "ERTEInvalidFieldType", QStringLiteral("Cannot sort on a field of this type.")},
      {"an unknown index field", [&] { table->Indices()->Items(0)->SetFieldName(QStringLiteral("qty")); },
       "ERTEFieldDoesNotExist", QStringLiteral("TOVRAMIndexDef:\rCannot create an index on this field: field does not exist.")},
      {"index number 2 of two", [&] { table->OpenCursor(TOVRAMCursorDesc(nullptr, 2, ovrcoAscending)); },
       "ERTENoSuchIndex", QStringLiteral("TOVRAMTable:\rCannot create the cursor: index does not exist.")},
      {"index number -2", [&] { table->OpenCursor(TOVRAMCursorDesc(nullptr, -2, ovrcoAscending)); },
       "ERTENoSuchIndex", QStringLiteral("TOVRAMTable:\rCannot create the cursor: index does not exist.")},
      {"a structure one entry short", [&] { AddOneEntryShort(*MakeTable({{"A", ovrftInteger}, {"B", ovrftInteger}})); },
       "Exception", QStringLiteral("DEVELOPPER NOTE: Mismatch between ARecordStruct.FieldCount and FFieldDefs.Count.")},
      {"a parser item out of range", [&] { TOVStringParser(QStringLiteral(";"), {}).GetItemByIndex(0); }, "Exception",
       QStringLiteral("StringParser : Index out of Bounds")},
  };
  AddValues(*table, {1});
  for (const TCase& c : cases) {
    try {
      c.raise();
      ADD_FAILURE() << c.what << ": nothing raised";
    } catch (const Exception& e) {
      EXPECT_EQ(e.ClassName(), QString::fromLatin1(c.className)) << c.what;
      EXPECT_EQ(e.Message(), c.message) << c.what;
    }
  }
  EXPECT_EQ(table->CursorCount(), 0);
}

TEST(RAMTableTest, AStructureThatDoesNotMatchIsRefusedAndTheTableKeepsItsRecords) {
  auto table = MakeTable({{"Qty", ovrftInteger}, {"Rate", ovrftFloat}});
  AddValues(*table, {1, 1.5});
  AddValues(*table, {2, 2.5});
  EXPECT_THROW(AddOneEntryShort(*table), Exception);
  TRecordStructHolder wrongType(*table);
  wrongType.data->FieldArrayPtr[1]->FieldType = ovrftCurrency;
  try {
    table->AddRecordAndValues(*wrongType.data, -1, true);
    ADD_FAILURE() << "a type mismatch was accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("DEVELOPPER NOTE: Mismatch between ARecordStruct.FieldArrayPtr^[ VI ].FieldType "
                                          "and FFieldDefs[ VI ].DataType."));
  }
  EXPECT_EQ(table->RecCount(), 2);
  EXPECT_EQ(IdsOf(table->RecordList()), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(ValueOf(*table, table->RecordList().Get(1), 1).ToDouble(), 2.5);
  EXPECT_EQ(AddValues(*table, {4, 0.5}), 4);  // the refused adds used ids 2 and 3
}

TEST(RAMTableTest, IndexesOrderNullsLastAndTextsWithoutCase) {
  auto table = MakeTable({{"Rate", ovrftFloat}, {"Name", ovrftString, 8}, {"Small", ovrftSmallint}, {"W", ovrftWord}});
  for (const char* field : {"Rate", "Name", "Small", "W"}) table->Indices()->Add()->SetFieldName(QString::fromLatin1(field));
  AddValues(*table, {2.0, "b", -1, 65535});
  AddValues(*table, {OleVariant::Null(), "A", OleVariant::Null(), 1});
  AddValues(*table, {1.0, "a", 3, OleVariant::Null()});
  EXPECT_EQ(IdsOf(table->Indices()->Items(0)->RAMIndex()->List()), (std::vector<int32_t>{2, 0, 1}));
  const std::vector<int32_t> byName = IdsOf(table->Indices()->Items(1)->RAMIndex()->List());
  EXPECT_EQ(byName[2], 0) << "b after A and a";
  EXPECT_EQ(IdsOf(table->Indices()->Items(2)->RAMIndex()->List()), (std::vector<int32_t>{0, 2, 1}));
  EXPECT_EQ(IdsOf(table->Indices()->Items(3)->RAMIndex()->List()), (std::vector<int32_t>{1, 0, 2}));
  EXPECT_EQ(table->IndexNbByFieldNb(2), 2);
  EXPECT_EQ(table->IndexNbByFieldName(QStringLiteral("name")), -1);

  // AddRecord appends a record of nulls to every index without sorting.
  int32_t id = -1;
  EXPECT_EQ(table->AddRecord(0, id), 3);
  EXPECT_EQ(id, 3);
  EXPECT_EQ(table->AddRecord(-1, id), 4);
  EXPECT_EQ(table->AddRecord(7, id), -1);
  EXPECT_EQ(IdsOf(table->Indices()->Items(0)->RAMIndex()->List()), (std::vector<int32_t>{2, 0, 1, 3, 4, 5}));
}

TEST(RAMTableTest, ADeletedRecordLeavesEveryList) {
  auto table = MakeTable({{"Qty", ovrftInteger}});
  table->Indices()->Add()->SetFieldName(QStringLiteral("Qty"));
  for (int v : {3, 1, 2}) AddValues(*table, {v});
  table->DeleteRecord(nullptr, table->Indices()->Items(0)->RAMIndex()->Record(0));  // id 1
  EXPECT_EQ(IdsOf(table->RecordList()), (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(IdsOf(table->BaseIndex().List()), (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(IdsOf(table->Indices()->Items(0)->RAMIndex()->List()), (std::vector<int32_t>{2, 0}));
  table->DeleteRecord(nullptr, nullptr);
  EXPECT_EQ(table->RecCount(), 2);
}

TEST(RAMTableTest, LocateFirstFindsTheFirstKeyNotLess) {
  for (TOVRAMFieldType type : {ovrftInteger, ovrftDuration, ovrftFloat}) {
    auto table = MakeTable({{"K", type}});
    TOVRAMIndex* index = table->Indices()->Add()->RAMIndex();
    table->Indices()->Items(0)->SetFieldName(QStringLiteral("K"));
    const int32_t anyKey = 1;
    EXPECT_EQ(index->LocateFirst(&anyKey), -1) << "empty, type " << int(type);
    for (int v : {5, 1, 3, 3}) AddValues(*table, {v});
    const std::vector<std::pair<int, int>> cases{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 3}, {5, 3}, {6, -2}};
    for (auto [key, expected] : cases) {
      const int32_t intKey = key;
      const double floatKey = key;
      const void* keyPtr = type == ovrftFloat ? static_cast<const void*>(&floatKey) : &intKey;
      EXPECT_EQ(index->LocateFirst(keyPtr), expected) << "key " << key << ", type " << int(type);
    }
  }
}

TEST(RAMTableTest, StringValuesAreCutAtACharacterBoundary) {
  uint8_t value[6];
  std::memset(value, 0xAA, sizeof value);
  TOVRAMTable::StringToValue(QStringLiteral("\u00e4\u00f6\u00fc"), value, 6);  // two bytes each
  EXPECT_EQ(TOVRAMTable::ValueToString(value, 6), QStringLiteral("\u00e4\u00f6"));
  EXPECT_EQ(value[4], 0);
  EXPECT_EQ(value[5], 0);
  TOVRAMTable::StringToValue(QStringLiteral("abcdefgh"), value, 6);
  EXPECT_EQ(TOVRAMTable::ValueToString(value, 6), QStringLiteral("abcde"));

  // A buffer without its closing zero is still stored closed.
  auto table = MakeTable({{"Name", ovrftString, 4}});
  TRecordStructHolder s(*table);
  std::memcpy(s.data->FieldArrayPtr[0]->StringBuffer, "wxyz", 4);
  s.data->FieldArrayPtr[0]->IsNull = 0;
  table->AddRecordAndValues(*s.data, -1, true);
  EXPECT_EQ(ValueOf(*table, table->RecordList().Get(0), 0).ToString(), QStringLiteral("wxy"));
}

TEST(RAMTableTest, NewRecordStructHoldsNullEntriesOfTheFieldTypes) {
  auto table = MakeTable({{"Qty", ovrftInteger}, {"Name", ovrftString, 5}});
  TRecordStructHolder s(*table);
  ASSERT_EQ(s.data->FieldCount, 2);
  EXPECT_EQ(s.data->FieldArrayPtr[0]->IsNull, 1);
  EXPECT_EQ(s.data->FieldArrayPtr[1]->FieldType, ovrftString);
  EXPECT_EQ(std::string(s.data->FieldArrayPtr[1]->StringBuffer, 5), std::string(5, '\0'));
}

TEST(RAMTableTest, StringParserCountsItems) {
  struct TCase {
    const char* text;
    int count;
    std::vector<const char*> items;
  };
  const std::vector<TCase> cases{
      {"", 0, {}},           {"a", 1, {"a"}},           {"a;b", 2, {"a", "b"}},
      {"a;b;", 2, {"a", "b"}}, {"a;;b", 3, {"a", "", "b"}}, {";a", 2, {"", "a"}},
      {";", 1, {""}},
  };
  TOVStringParser parser(QStringLiteral(";"), {});
  for (const TCase& c : cases) {
    parser.SetText(QString::fromLatin1(c.text));
    EXPECT_EQ(parser.GetCount(), c.count) << c.text;
    for (size_t i = 0; i < c.items.size(); ++i)
      EXPECT_EQ(parser.GetItemByIndex(int(i)), QString::fromLatin1(c.items[i])) << c.text << " item " << i;
    EXPECT_THROW(parser.GetItemByIndex(c.count), Exception) << c.text;
    EXPECT_THROW(parser.GetItemByIndex(-1), Exception) << c.text;
  }
  TOVStringParser words(QStringLiteral(", "), QStringLiteral("x, y"));
  EXPECT_EQ(words.GetItemByIndex(1), QStringLiteral("y"));
}

TEST(RAMTableTest, SortExIsTheQuicksortOverTheWholeList) {
  TOVList list;
  std::vector<int> values{5, 3, 9, 1, 3, 7, 0, 8};
  for (int& v : values) list.Add(&v);
  list.SortEx([](void* a, void* b) { return *static_cast<int*>(a) - *static_cast<int*>(b); });
  std::vector<int> sorted;
  for (int i = 0; i < list.Count(); ++i) sorted.push_back(*static_cast<int*>(list.Get(i)));
  EXPECT_EQ(sorted, (std::vector<int>{0, 1, 3, 3, 5, 7, 8, 9}));
  TOVList empty;
  empty.SortEx([](void*, void*) -> int { throw Exception(QStringLiteral("compared")); });
}

TEST(RAMTableTest, TheTableFreesItsCursorsAndCloseCursorForgetsOnes) {
  auto table = MakeTable({{"Qty", ovrftInteger}});
  TOVRAMCursor* first = table->OpenCursor(TOVRAMCursorDesc(nullptr, -1, ovrcoAscending));
  TOVRAMCursor* second = table->OpenCursor(TOVRAMCursorDesc(nullptr, -1, ovrcoDescending));
  EXPECT_EQ(table->CursorCount(), 2);
  table->CloseCursor(first);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(table->CursorCount(), 1);
  TOVRAMCursor* stranger = reinterpret_cast<TOVRAMCursor*>(&table);  // not the table's: left alone
  table->CloseCursor(stranger);
  EXPECT_EQ(stranger, nullptr);
  EXPECT_EQ(table->CursorCount(), 1);
  (void)second;
  table.reset();  // frees the second cursor
}

}  // namespace
