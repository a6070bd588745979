/*
 * Takes a memory dataset over a RAM table through opening, reading, editing, searching, sorting,
 * filtering and master-detail links. Posted values are checked twice, through the dataset's fields
 * and directly in the table's records. Field definitions and the record buffer are laid out at
 * opening, so the table and any persistent fields are set before Open. Failures are compared by
 * their message text, which ErrorOf returns.
 */
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "grids/OVDBGrid_CMP.h"
#include "grids/OVMemoryDataset_CMP.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/DBFields.h"
#include "tests/grids/RAMTableFixture.h"

namespace {

// Items of Code, Qty and Price, in table order.
class MemoryDatasetTest : public ::testing::Test {
 protected:
  // The dataset stays closed, because some tests add persistent fields or a sort before they open
  // it. The null price and the lower-case "nutmeg" are there for the null and letter-case checks.
  void SetUp() override {
    table = MakeTable({{"Code", ovrftString, 20}, {"Qty", ovrftInteger}, {"Price", ovrftFloat}});
    AddValues(*table, {"Bolt", 10, 1.5});
    AddValues(*table, {"Nut", 20, 0.25});
    AddValues(*table, {"Washer", 30, OleVariant::Null()});
    AddValues(*table, {"nutmeg", 40, 2.0});
    dataSet.SetName("Items");
    dataSet.SetRAMTable(table.get());
  }
  // Reads through the dataset, so sort order and filter show in the result. It ends past the last
  // record, so callers that need a current record must move again.
  QStringList Codes() {
    QStringList codes;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) codes << dataSet.FieldByName("Code")->AsString();
    return codes;
  }
  // Counts from 0 in the order of the table, unlike RecNo, which counts from 1 in the order of the
  // dataset.
  const void* Record(int index) { return table->RecordList().Get(index); }

  std::unique_ptr<TOVRAMTable> table;
  TOVMemoryDataset dataSet{nullptr};
};

TEST_F(MemoryDatasetTest, FieldDefinitionsAndTheRecordBufferFollowTheTable) {
  dataSet.Open();
  ASSERT_EQ(dataSet.FieldDefs().Count(), 3);
  EXPECT_EQ(dataSet.FieldDefs().Items(0)->DataType(), ftString);
  EXPECT_EQ(dataSet.FieldDefs().Items(0)->Size(), 20);
  EXPECT_EQ(dataSet.FieldDefs().Items(1)->DataType(), ftInteger);
  EXPECT_EQ(dataSet.FieldDefs().Items(2)->FieldNo(), 3);
  // 21 + 5 + 9 bytes of data, then the flag, then the id.
  EXPECT_EQ(dataSet.RecordSize(), 35);
  EXPECT_EQ(dataSet.BookmarkFlagOffset(), 35);
  // The flag takes the one byte at 35 and the id the four bytes from 36 to 39, which makes a
  // buffer of 40. A bookmark holds just the id, so its size is 4 as well.
  EXPECT_EQ(dataSet.RecordIdOffset(), 36);
  EXPECT_EQ(dataSet.BufferSize(), 40);
  EXPECT_EQ(dataSet.BookmarkSize(), 4);
  // Field numbers start at 1. Each value has one byte in front of it: Code takes bytes 0 to 20
  // with its value at 1, and Qty starts at 21 with its value at 22.
  EXPECT_EQ(dataSet.GetOVFieldDef(1)->Offset(), 1);
  EXPECT_EQ(dataSet.GetOVFieldDef(2)->Offset(), 22);
  // Number 0 gives a null pointer, while a number past the last field throws.
  EXPECT_EQ(dataSet.GetOVFieldDef(0), nullptr);
  EXPECT_EQ(ErrorOf([&] { dataSet.GetOVFieldDef(4); }), "Invalid field number");
  EXPECT_EQ(dataSet.RecordCount(), 4);
  EXPECT_EQ(Codes(), QStringList({"Bolt", "Nut", "Washer", "nutmeg"}));
  dataSet.First();
  EXPECT_EQ(dataSet.FieldByName("Qty")->Value().ToInteger(), 10);
  EXPECT_DOUBLE_EQ(dataSet.FieldByName("Price")->AsFloat(), 1.5);
  dataSet.Next();
  dataSet.Next();
  EXPECT_TRUE(dataSet.FieldByName("Price")->IsNull());
  dataSet.Close();
  EXPECT_EQ(dataSet.BookmarkSize(), 0);
}

TEST_F(MemoryDatasetTest, OpeningWithoutATableOrWithAnUnknownPersistentFieldFails) {
  TOVMemoryDataset bare(nullptr);
  EXPECT_EQ(ErrorOf([&] { bare.Open(); }), "missing property : RAMTable");
  EXPECT_FALSE(bare.Active());

  TOVMemoryDataset persistent(nullptr);
  persistent.SetRAMTable(table.get());
  // A persistent field that the table has no column for stops the opening, and the dataset is left
  // closed.
  auto* field = new TStringField(&persistent);
  field->SetFieldName("Colour");
  field->SetDataSet(&persistent);
  EXPECT_EQ(ErrorOf([&] { persistent.Open(); }), "Field 'Colour' not found");
  EXPECT_FALSE(persistent.Active());
}

TEST_F(MemoryDatasetTest, APostedInsertIsAppendedToTheTableAndCurrent) {
  dataSet.Open();
  dataSet.First();
  // Insert is called on the first record, yet the new one goes to the end of the table: index 4
  // there, RecNo 5 in the dataset. Price is never set and is stored as null.
  dataSet.Insert();
  dataSet.FieldByName("Code")->SetAsString("Pin");
  dataSet.FieldByName("Qty")->SetAsInteger(5);
  dataSet.Post();
  ASSERT_EQ(table->RecCount(), 5);
  const void* added = Record(4);
  EXPECT_EQ(ValueOf(*table, added, 0).ToString(), "Pin");
  EXPECT_EQ(ValueOf(*table, added, 1).ToInteger(), 5);
  EXPECT_TRUE(ValueOf(*table, added, 2).IsNull());
  EXPECT_EQ(dataSet.FieldByName("Code")->AsString(), "Pin");
  EXPECT_EQ(dataSet.GetRecordId(), TOVRAMTable::InternalGetRecordID(added));
  EXPECT_EQ(dataSet.RecNo(), 5);
}

TEST_F(MemoryDatasetTest, AnEditWritesNullsAndKeepsTheFieldsTheDatasetDoesNotShow) {
  // Persistent fields for Code and Price only: Qty is not shown.
  for (const char* name : {"Code", "Price"}) {
    TField* field = name == QString("Code") ? static_cast<TField*>(new TStringField(&dataSet))
                                            : static_cast<TField*>(new TFloatField(&dataSet));
    field->SetFieldName(name);
    field->SetDataSet(&dataSet);
  }
  dataSet.Open();
  EXPECT_EQ(dataSet.FieldDefs().Count(), 2);
  // Qty takes no room in the buffer when it has no field: 21 bytes for Code and 9 for Price.
  EXPECT_EQ(dataSet.RecordSize(), 21 + 9);
  dataSet.First();
  dataSet.Edit();
  dataSet.FieldByName("Price")->Clear();
  dataSet.FieldByName("Code")->SetAsString("Big bolt");
  dataSet.Post();
  EXPECT_TRUE(ValueOf(*table, Record(0), 2).IsNull());
  EXPECT_EQ(ValueOf(*table, Record(0), 0).ToString(), "Big bolt");
  // Post writes only the fields the dataset has, so the 10 already in the table survives the edit.
  EXPECT_EQ(ValueOf(*table, Record(0), 1).ToInteger(), 10);
  EXPECT_TRUE(dataSet.FieldByName("Price")->IsNull());

  dataSet.Append();
  dataSet.FieldByName("Code")->SetAsString("Clip");
  dataSet.Post();
  EXPECT_TRUE(ValueOf(*table, Record(4), 1).IsNull());  // an insertion leaves it null
}

TEST_F(MemoryDatasetTest, ValuesCrossAsVariantsOfTheirType) {
  auto all = MakeTable({{"Flag", ovrftBoolean},
                        {"Money", ovrftCurrency},
                        {"When", ovrftDateTime},
                        {"Took", ovrftDuration},
                        {"Small", ovrftSmallint},
                        {"Count", ovrftWord}});
  // 65000 does not fit a signed 16-bit number, so the word field has to be read as unsigned. In
  // the date value the whole part counts days and .5 is noon.
  AddValues(*all, {true, 2.5, 46000.5, 3600, -7, 65000});
  TOVMemoryDataset ds(nullptr);
  ds.SetRAMTable(all.get());
  ds.Open();
  // A duration has no field type of its own: it becomes an integer field, and only its display
  // text differs.
  EXPECT_EQ(ds.FieldByName("Took")->DataType(), ftInteger);
  EXPECT_TRUE(ds.FieldByName("Flag")->AsBoolean());
  EXPECT_DOUBLE_EQ(ds.FieldByName("Money")->AsFloat(), 2.5);
  EXPECT_DOUBLE_EQ(ds.FieldByName("When")->AsDateTime(), 46000.5);
  EXPECT_EQ(ds.FieldByName("Small")->AsInteger(), -7);
  EXPECT_EQ(ds.FieldByName("Count")->AsInteger(), 65000);
  // Durations show through the duration text handlers.
  EXPECT_TRUE(bool(ds.FieldByName("Took")->OnGetText));
  EXPECT_FALSE(ds.FieldByName("Took")->DisplayText().isEmpty());
  EXPECT_EQ(ds.FieldByName("Took")->AsInteger(), 3600);

  // No move is needed before Edit, because the first record is current after opening.
  ds.Edit();
  ds.FieldByName("Flag")->SetAsBoolean(false);
  ds.FieldByName("When")->SetAsDateTime(46001.25);
  ds.FieldByName("Small")->SetAsInteger(12);
  ds.Post();
  const void* record = all->RecordList().Get(0);
  EXPECT_EQ(ValueOf(*all, record, 0).ToBool(), false);
  EXPECT_DOUBLE_EQ(ValueOf(*all, record, 2).ToDouble(), 46001.25);
  EXPECT_EQ(ValueOf(*all, record, 4).ToInteger(), 12);
}

TEST_F(MemoryDatasetTest, LocateAndLookup) {
  dataSet.Open();
  struct Case {
    const char* key;
    TLocateOptions options;
    int startRecNo;  // where the search starts
    bool found;
    const char* code;  // where the dataset stands after (the start when not found)
  };
  // A partial key ending in a star is searched from the current record on, a whole key from the
  // first record. So "nu*" started at record 3 passes over Nut at 2 and stops at nutmeg, while
  // "NUT" started at 4 still finds Nut.
  const Case cases[] = {
      {"NU*", loPartialKey | loCaseInsensitive, 1, true, "Nut"},     // from the current record on
      {"nu*", loPartialKey | loCaseInsensitive, 3, true, "nutmeg"},  // a start past Nut finds nutmeg
      {"NU*", loPartialKey, 1, false, "Bolt"},                       // case counts: stays put
      {"NUT", loCaseInsensitive, 4, true, "Nut"},                    // from the first: equal in any case
      {"Nu", loCaseInsensitive, 1, false, "Bolt"},                   // equal, not a start
      {"Washer", {}, 2, true, "Washer"},
  };
  for (const Case& c : cases) {
    // A match moves the dataset, so each case sets its own start. A failed search leaves it on
    // that start, which is Bolt for record 1.
    dataSet.SetRecNo(c.startRecNo);
    EXPECT_EQ(dataSet.Locate("Code", QString(c.key), c.options), c.found) << c.key;
    EXPECT_EQ(dataSet.FieldByName("Code")->AsString(), c.code) << c.key;
  }
  EXPECT_EQ(dataSet.Lookup("Code", QString("Washer"), "Qty").ToInteger(), 30);
  EXPECT_EQ(dataSet.FieldByName("Code")->AsString(), "Washer");  // a match leaves it there
  // A missing key gives a null value and no exception.
  EXPECT_TRUE(dataSet.Lookup("Code", QString("Gear"), "Qty").IsNull());
}

TEST_F(MemoryDatasetTest, RecordIdsAndBookmarks) {
  // The message begins with the dataset's name, which the fixture sets to Items.
  EXPECT_EQ(ErrorOf([&] { dataSet.GetRecordId(); }), "Items: Cannot perform this operation on a closed dataset");
  dataSet.SetRecordId(-1);  // nothing, even while closed
  dataSet.Open();
  const int32_t washer = TOVRAMTable::InternalGetRecordID(Record(2));
  dataSet.SetRecordId(washer);
  EXPECT_EQ(dataSet.FieldByName("Code")->AsString(), "Washer");
  EXPECT_EQ(dataSet.GetRecordId(), washer);
  // The id -1 stands for no record, and setting it leaves the dataset where it is.
  dataSet.SetRecordId(-1);
  EXPECT_EQ(dataSet.GetRecordId(), washer);

  // Bookmarks are record ids, ordered by id.
  const TBookmark third = dataSet.GetBookmark();
  dataSet.First();
  const TBookmark first = dataSet.GetBookmark();
  EXPECT_TRUE(dataSet.BookmarkValid(first));
  // Only the sign of the result counts. Washer was added after Bolt and has the higher id.
  EXPECT_LT(dataSet.CompareBookmarks(first, third), 0);
  EXPECT_GT(dataSet.CompareBookmarks(third, first), 0);
  EXPECT_EQ(dataSet.CompareBookmarks(third, third), 0);
  dataSet.GotoBookmark(third);
  EXPECT_EQ(dataSet.FieldByName("Code")->AsString(), "Washer");

  // A new sort keeps the dataset on its record.
  dataSet.SetSortedField("Qty.D");
  EXPECT_EQ(dataSet.FieldByName("Code")->AsString(), "Washer");
  EXPECT_EQ(dataSet.RecNo(), 2);
  EXPECT_EQ(Codes(), QStringList({"nutmeg", "Washer", "Nut", "Bolt"}));
}

TEST_F(MemoryDatasetTest, WritesOutsideEditModesAndOfAReadOnlyDatasetFail) {
  dataSet.Open();
  // An open dataset is in browse state until Edit, Insert or Append, and a field write in that
  // state throws.
  EXPECT_EQ(ErrorOf([&] { dataSet.FieldByName("Code")->SetAsString("x"); }), "Not in EDIT MODES");
  dataSet.Close();

  // Computing calculated fields writes in calculation state.
  auto* total = new TFloatField(&dataSet);
  total->SetFieldName("Total");
  total->SetFieldKind(fkCalculated);
  total->SetDataSet(&dataSet);
  // Once a dataset has persistent fields it shows no others, so the three data fields are created
  // too; the handler below looks them up by name.
  for (const char* name : {"Code", "Qty", "Price"}) {
    TField* field = name == QString("Code") ? static_cast<TField*>(new TStringField(&dataSet))
                    : name == QString("Qty") ? static_cast<TField*>(new TIntegerField(&dataSet))
                                             : static_cast<TField*>(new TFloatField(&dataSet));
    field->SetFieldName(name);
    field->SetDataSet(&dataSet);
  }
  dataSet.FieldByName("Code")->SetDisplayLabel("Item code");
  // The handler captures this flag by reference, so flipping it later changes what the installed
  // handler does.
  bool writeData = false;
  dataSet.OnCalcFields = [&](TDataSet* ds) {
    // A calculated field may be written while the handler runs, but a data field such as Code may
    // not. For Bolt the total is 10 * 1.5 = 15.
    ds->FieldByName("Total")->SetAsFloat(ds->FieldByName("Qty")->AsInteger() * ds->FieldByName("Price")->AsFloat());
    if (writeData) ds->FieldByName("Code")->SetAsString("x");
  };
  dataSet.Open();
  dataSet.First();
  EXPECT_DOUBLE_EQ(dataSet.FieldByName("Total")->AsFloat(), 15.0);
  dataSet.Close();

  writeData = true;
  // Opening computes the calculated fields, so an error in the handler comes out of Open.
  EXPECT_EQ(ErrorOf([&] { dataSet.Open(); }), "Not in EDIT MODES");
  // This is accepted because the failed Open left the dataset closed. The same write now gives the
  // read-only message, so that check comes before the one for the state, and it names the field by
  // its display label.
  dataSet.SetReadOnly(true);
  EXPECT_EQ(ErrorOf([&] { dataSet.Open(); }), "Field Read-Only :Item code");
  writeData = false;
  dataSet.Open();
  EXPECT_FALSE(dataSet.CanModify());
  EXPECT_EQ(ErrorOf([&] { dataSet.SetReadOnly(false); }), "Items: Cannot perform this operation on an open dataset");
}

TEST_F(MemoryDatasetTest, ADetailShowsTheRecordsOfItsMastersValue) {
  auto masters = MakeTable({{"ID", ovrftInteger}, {"Name", ovrftString, 10}}, "Masters");
  AddValues(*masters, {7, "seven"});
  AddValues(*masters, {OleVariant::Null(), "none"});
  AddValues(*masters, {8, "eight"});
  auto details = MakeTable({{"MasterID", ovrftInteger}, {"Line", ovrftString, 10}}, "Details");
  AddValues(*details, {7, "a"});
  AddValues(*details, {8, "b"});
  AddValues(*details, {7, "c"});
  AddValues(*details, {OleVariant::Null(), "d"});
  TOVMemoryDataset master(nullptr);
  master.SetRAMTable(masters.get());
  TDataSource masterSource(nullptr);
  masterSource.SetDataSet(&master);
  TOVMemoryDataset detail(nullptr);
  detail.SetRAMTable(details.get());
  detail.SetDataSource(&masterSource);
  // MasterField is a field of the master and DetailField one of the detail; the detail shows the
  // records where the two values are equal.
  detail.SetMasterField("ID");
  detail.SetDetailField("MasterID");
  master.Open();
  detail.Open();
  const auto lines = [&] {
    QStringList result;
    for (detail.First(); !detail.Eof(); detail.Next()) result << detail.FieldByName("Line")->AsString();
    return result;
  };
  // Master 7 matches lines a and c. Line d has a null MasterID and shows up only when the master's
  // value is null too.
  EXPECT_EQ(detail.GetMasterID(), 7);
  EXPECT_EQ(lines(), QStringList({"a", "c"}));
  master.Next();  // a null master value lets every record through
  // A null master value is reported as -1.
  EXPECT_EQ(detail.GetMasterID(), -1);
  EXPECT_EQ(lines(), QStringList({"a", "b", "c", "d"}));
  master.Next();
  EXPECT_EQ(lines(), QStringList({"b"}));

  // A link back to itself is refused; no master source empties MasterField.
  TDataSource detailSource(nullptr);
  detailSource.SetDataSet(&detail);
  EXPECT_EQ(ErrorOf([&] { master.SetDataSource(&detailSource); }), "Circular datalinks are not allowed");
  detail.SetDataSource(nullptr);
  EXPECT_EQ(detail.GetMasterField(), "");
}

TEST_F(MemoryDatasetTest, RecordFiltersSeeEachRecordAndTheirErrorsGoToTheApplication) {
  dataSet.Open();
  // Bolt with 10 is dropped, while 20, 30 and 40 pass.
  dataSet.SetOnFilterRecord([](TDataSet* ds, bool& accept) { accept = ds->FieldByName("Qty")->AsInteger() > 15; });
  EXPECT_EQ(Codes(), QStringList({"Nut", "Washer", "nutmeg"}));
  // The dataset has to be back in browse state after the filter has run over the records.
  EXPECT_EQ(dataSet.State(), dsBrowse);

  QStringList handled;
  // The application object is shared by the whole test program, so its handler is put back before
  // the test goes on.
  const TExceptionEvent saved = Application().OnException;
  Application().OnException = [&](TObject* sender, const Exception& e) {
    handled << (sender == &dataSet ? "Items: " : "?: ") + e.Message();
  };
  // Setting a filter on an open dataset runs it at once, so the error is handled before the saved
  // handler returns. The throw does not leave this call: the dataset catches it and passes itself
  // as the sender.
  dataSet.SetOnFilterRecord([](TDataSet* ds, bool& accept) {
    if (ds->FieldByName("Code")->AsString() == "Nut") throw EDatabaseError("bad filter");
    accept = true;
  });
  Application().OnException = saved;
  EXPECT_EQ(handled, QStringList({"Items: bad filter"}));
  EXPECT_EQ(Codes(), QStringList({"Bolt", "Nut", "Washer", "nutmeg"}));  // accepted as it stood

  // An empty filter brings all the records back.
  dataSet.SetOnFilterRecord({});
  EXPECT_EQ(dataSet.RecordCount(), 4);
}

TEST_F(MemoryDatasetTest, RemovingTheTableClosesTheDataset) {
  dataSet.Open();
  // The fixture normally destroys the dataset before the table. Here the table goes first, and the
  // dataset has to close and drop its pointer to it.
  table.reset();
  EXPECT_FALSE(dataSet.Active());
  EXPECT_EQ(dataSet.GetRAMTable(), nullptr);
}

TEST_F(MemoryDatasetTest, AGridShowsADatasetFilledInsideAnUpdate) {
  auto empty = MakeTable({{"Code", ovrftString, 20}, {"Qty", ovrftInteger}}, "Empty");
  TOVMemoryDataset filled(nullptr);
  filled.SetRAMTable(empty.get());
  // Items are added with Qty rising from 0 to 49, so the falling sort puts the last one added
  // first.
  filled.SetSortedField("Qty.D");
  filled.Open();
  TDataSource source(nullptr);
  source.SetDataSet(&filled);
  TOVDBGrid grid(nullptr);
  grid.resize(400, 300);
  grid.SetDataSource(&source);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  // BeginUpdate needs its matching EndUpdate; the grid's row count is read only after that.
  filled.BeginUpdate();
  for (int i = 0; i < 50; ++i) {
    filled.Append();
    filled.FieldByName("Code")->SetAsString(QString("Item %1").arg(i));
    filled.FieldByName("Qty")->SetAsInteger(i);
    filled.Post();
  }
  filled.EndUpdate();
  filled.First();
  EXPECT_EQ(empty->RecCount(), 50);
  EXPECT_EQ(filled.RecordCount(), 50);
  EXPECT_EQ(filled.FieldByName("Code")->AsString(), "Item 49");
  // The link's count is the number of records the grid buffers for display, not the 50 of the
  // dataset, so only a lower bound is checked.
  EXPECT_GT(grid.DataLink().RecordCount(), 3);
  filled.Last();
  EXPECT_EQ(filled.FieldByName("Code")->AsString(), "Item 0");
  EXPECT_EQ(filled.RecNo(), 50);
  // The grid lets go while the source and the dataset are both still alive.
  grid.SetDataSource(nullptr);
}

}  // namespace
