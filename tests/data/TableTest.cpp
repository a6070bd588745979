// The table dataset over the small demo database: opening with its field
// definitions, persistent and path fields, records and record ids, moving,
// bookmarks, Locate and Lookup, field data with its null rules and states,
// master and detail, settings while open and the library's errors.

#include <QtCore/QSet>

#include "data/OVDataSet_CMP.h"
#include "foundation/OVDateFunc_UNT.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "platform/vcl/DBFields.h"
#include "tests/data/DemoFixture.h"

// Tests table datasets against live demo data: a test asks the fixture's Table() for a table of a
// class, sets filters, masters, indexes or persistent fields on it, opens it and compares what its
// fields and cursor show. Expected values are mostly taken from the data itself, by walking the
// records first or by reading them through a second table, so few demo values are fixed here.
// Settings made before Open decide which fields exist. Writes go through Edit and end in Cancel,
// so the buffer is dropped and the stored records stay as they were. The tests on BinaryTableTest
// do the same on a schema with a binary field, and also check the server's schema list.
class TableTest : public DemoFixture {
 protected:
  // The ids from the first record to the last.
  static std::vector<int32_t> Ids(TOVTable& table) {
    // Walking the table moves its cursor and leaves it at Eof, so a caller must position the table
    // again before it reads a field. The vector counts from 0 while record numbers count from 1:
    // ids[3] belongs to record number 4.
    std::vector<int32_t> ids;
    for (table.First(); !table.Eof(); table.Next()) ids.push_back(table.GetRecordID());
    return ids;
  }
};

// No field is added before Open here, so the table makes one for each field of the class. Those
// fields last only while the table is open, which is why the count is 0 after Close and the code
// pointer must not be used from then on.
TEST_F(TableTest, OpensAClassWithIdFirstThenItsFieldsAndReadsEveryRecord) {
  TOVTable& sites = Table(QStringLiteral("BOSite"));
  sites.Open();
  ASSERT_GT(sites.FieldCount(), 3);
  EXPECT_EQ(sites.Fields()[0]->FieldName(), QStringLiteral("id"));
  EXPECT_EQ(sites.Fields()[0]->DataType(), ftInteger);
  TField* code = sites.FieldByName(QStringLiteral("code"));
  EXPECT_NE(dynamic_cast<TOVStringField*>(code), nullptr);
  EXPECT_EQ(code->Size(), 100);
  EXPECT_TRUE(code->Required());
  EXPECT_EQ(sites.FieldByName(QStringLiteral("siteGroupP"))->DataType(), ftInteger);
  // Index fields are no fields.
  EXPECT_EQ(sites.FindField(QStringLiteral("warehousePV")), nullptr);
  // Field definitions and automatically made fields run in the same order, so one index serves
  // both lists; index 0 is the id.
  EXPECT_EQ(sites.FieldDefs().Items(1)->Name(), sites.Fields()[1]->FieldName());

  const std::vector<int32_t> ids = Ids(sites);
  EXPECT_EQ(int(ids.size()), sites.RecordCount());
  EXPECT_GT(ids.size(), 1u);
  // A set drops duplicates, so equal sizes mean that no record id came up twice during the walk.
  EXPECT_EQ(QSet<int32_t>(ids.begin(), ids.end()).size(), qsizetype(ids.size()));
  sites.First();
  EXPECT_EQ(sites.RecNo(), 1);
  EXPECT_EQ(sites.Fields()[0]->AsInteger(), ids[0]);
  EXPECT_FALSE(code->AsString().isEmpty());
  sites.Close();
  EXPECT_EQ(sites.FieldCount(), 0);
}

TEST_F(TableTest, AStringOfSizeZeroIsAMemoOutsideTheFieldArea) {
  TOVTable& values = Table(QStringLiteral("BOUDFValue"));
  values.Open();
  TField* value = values.FieldByName(QStringLiteral("value"));
  EXPECT_EQ(value->DataType(), ftMemo);
  // id (no bytes), UDFP and boP: a state byte and 4 bytes each.
  auto* def = values.FieldDefOf(value);
  // The memo's text is not kept among the fixed-size values of the record, and its definition
  // reports offset 0. An offset of 0 therefore does not mean that the value starts at the first
  // byte of the field area.
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->Offset(), 0);
  values.First();
  ASSERT_FALSE(values.IsEmpty());
  EXPECT_FALSE(value->IsNull());
  EXPECT_FALSE(value->AsString().isEmpty());
}

// Fields attached to the table before Open are persistent: the table then makes none of its own,
// so the count stays at the 2 created here. A name that the class lacks does not stop the opening;
// that field is switched to hidden and read-only until Close.
TEST_F(TableTest, PersistentFieldsTheClassDoesNotKnowOpenHiddenReadOnlyAndNull) {
  TOVTable& sites = Table(QStringLiteral("BOSite"));
  auto* code = new TOVStringField(&sites);
  code->SetFieldName(QStringLiteral("code"));
  code->SetSize(100);
  code->SetDataSet(&sites);
  auto* unknown = new TIntegerField(&sites);
  unknown->SetFieldName(QStringLiteral("noSuchField"));
  unknown->SetDataSet(&sites);
  sites.Open();
  EXPECT_EQ(sites.FieldCount(), 2);
  EXPECT_FALSE(unknown->Visible());
  EXPECT_TRUE(unknown->ReadOnly());
  EXPECT_TRUE(unknown->IsNull());
  EXPECT_FALSE(code->IsNull());
  // The table must be in the edit state first; otherwise the write could be refused for the state
  // and not for the unknown field.
  sites.Edit();
  // The inner handler checks the text and throws again, so that EXPECT_THROW still sees the
  // exception and checks its type. Only the end of the message is compared, since other text may
  // stand before it.
  EXPECT_THROW(
      {
        try {
          unknown->SetAsInteger(3);
        } catch (const EOVDatabaseError& e) {
          EXPECT_TRUE(e.Message().endsWith(QStringLiteral("The field 'noSuchField' is denied."))) << e.Message().toStdString();
          throw;
        }
      },
      EOVDatabaseError);
  sites.Cancel();
  sites.Close();
  // Closing gives the field back its own settings.
  EXPECT_TRUE(unknown->Visible());
  EXPECT_FALSE(unknown->ReadOnly());
}

// AddFieldByName has three outcomes: a new field for a known name or path, null for an index
// field, and an exception for a path the class cannot resolve. The field's component name is the
// table's name followed by the path with its dot turned into an underscore, so "Items" and
// "siteGroupP.code" give "ItemssiteGroupP_code".
TEST_F(TableTest, APathFieldIsReadOnlyNeverRequiredAndNamedAfterTheTable) {
  TOVTable& sites = Table(QStringLiteral("BOSite"), QStringLiteral("Items"));
  TField* groupCode = sites.AddFieldByName(QStringLiteral("siteGroupP.code"));
  ASSERT_NE(groupCode, nullptr);
  EXPECT_EQ(groupCode->Name(), QStringLiteral("ItemssiteGroupP_code"));
  EXPECT_TRUE(groupCode->ReadOnly());
  EXPECT_FALSE(groupCode->Required());
  EXPECT_EQ(sites.AddFieldByName(QStringLiteral("warehousePV")), nullptr);
  EXPECT_THROW(sites.AddFieldByName(QStringLiteral("noSuch.path")), EOVDatabaseError);
  // Adding any field by hand stops the table from making the others, so the reference itself has
  // to be added too. Its value is the record id of the group, which is looked up in the second
  // table below.
  TField* group = sites.AddFieldByName(QStringLiteral("siteGroupP"));
  sites.Open();
  EXPECT_FALSE(groupCode->Required());
  // The group's code, as a table of groups reads it.
  sites.First();
  TOVTable& groups = Table(QStringLiteral("BOSiteGroup"));
  groups.Open();
  ASSERT_TRUE(groups.FindRecordID(group->AsInteger()));
  EXPECT_EQ(groupCode->AsString(), groups.FieldByName(QStringLiteral("code"))->AsString());
  // An indirect field may be written into the buffer.
  sites.Edit();
  // The write goes through although ReadOnly() is true for this field, so the flag alone does not
  // tell whether the buffer can be changed. Cancel then drops the text.
  groupCode->SetAsString(QStringLiteral("elsewhere"));
  EXPECT_EQ(groupCode->AsString(), QStringLiteral("elsewhere"));
  sites.Cancel();
}

// Checks the ways to address a record against one list of ids taken at the start: by number, by
// record id and by bookmark. The list needs at least 6 entries because ids[5], the sixth record,
// is used below.
TEST_F(TableTest, RecordNumbersRecordIdsAndBookmarks) {
  TOVTable& orders = Table(QStringLiteral("BOCustomerOrder"));
  orders.Open();
  const std::vector<int32_t> ids = Ids(orders);
  ASSERT_GE(ids.size(), 6u);
  EXPECT_EQ(orders.RecordCount(), int(ids.size()));

  orders.SetRecNo(4);
  EXPECT_EQ(orders.RecNo(), 4);
  EXPECT_EQ(orders.GetRecordID(), ids[3]);
  // Setting the number the table already stands on must leave it on the same record.
  orders.SetRecNo(4);
  EXPECT_EQ(orders.GetRecordID(), ids[3]);

  // FindRecordID of the current record is true without moving; -1 is false.
  int scrolls = 0;
  // The handler is attached only after the first moves, so the counter starts at 0 for the calls
  // that follow: none for finding the current record, one for finding ids[1].
  orders.AfterScroll = [&scrolls](TDataSet*) { ++scrolls; };
  EXPECT_TRUE(orders.FindRecordID(ids[3]));
  EXPECT_EQ(scrolls, 0);
  EXPECT_FALSE(orders.FindRecordID(COVAPIInvalidRecordID));
  EXPECT_TRUE(orders.FindRecordID(ids[1]));
  EXPECT_EQ(orders.RecNo(), 2);
  EXPECT_EQ(scrolls, 1);

  orders.SetRecordID(ids[5]);
  EXPECT_EQ(orders.GetRecordID(), ids[5]);
  EXPECT_EQ(orders.RecNo(), 6);

  // Bookmarks with a sequence, and one made from a record id alone.
  const TBookmark sixth = orders.GetBookmark();
  orders.First();
  const TBookmark first = orders.GetBookmark();
  EXPECT_LT(orders.CompareBookmarks(first, sixth), 0);
  EXPECT_GT(orders.CompareBookmarks(sixth, first), 0);
  // A bookmark is the bytes of a TOVBookmarkData, holding a record id and a sequence. This one has
  // the id of the sixth record but an invalid sequence. It must still compare equal to the full
  // bookmark of that record and greater than the first one, so the comparison cannot rest on the
  // stored sequence alone.
  TOVBookmarkData idOnly{ids[5], COVAPIInvalidRecordSequence};
  const TBookmark byID(reinterpret_cast<const char*>(&idOnly), sizeof idOnly);
  EXPECT_EQ(orders.CompareBookmarks(byID, sixth), 0);
  EXPECT_GT(orders.CompareBookmarks(byID, first), 0);
  orders.GotoBookmark(sixth);
  EXPECT_EQ(orders.GetRecordID(), ids[5]);
  EXPECT_TRUE(orders.BookmarkValid(sixth));
  TOVBookmarkData none;
  EXPECT_FALSE(orders.BookmarkValid(TBookmark(reinterpret_cast<const char*>(&none), sizeof none)));
}

// The first and the last site serve as start and target. Their ids must differ, or a Locate that
// did not move would look like a hit. The code needs more than one character so that the part cut
// from it by mid(1) is not empty.
TEST_F(TableTest, LocateAndLookup) {
  TOVTable& sites = Table(QStringLiteral("BOSite"));
  sites.Open();
  sites.Last();
  const int32_t lastID = sites.GetRecordID();
  const QString lastCode = sites.FieldByName(QStringLiteral("code"))->AsString();
  sites.First();
  const int32_t firstID = sites.GetRecordID();
  ASSERT_NE(lastID, firstID);
  ASSERT_GT(lastCode.size(), 1);

  // A null key matches no record, and a failed Locate leaves the cursor where it was. The same is
  // checked again after the two failing searches further down.
  EXPECT_FALSE(sites.Locate(QStringLiteral("id"), OleVariant::Null(), {}));
  EXPECT_EQ(sites.GetRecordID(), firstID);
  EXPECT_TRUE(sites.Locate(QStringLiteral("code"), lastCode, {}));
  EXPECT_EQ(sites.GetRecordID(), lastID);
  sites.First();
  // Case-insensitive: the whole text in any case, not a part of it.
  EXPECT_TRUE(sites.Locate(QStringLiteral("code"), lastCode.toLower(), loCaseInsensitive));
  EXPECT_EQ(sites.GetRecordID(), lastID);
  sites.First();
  EXPECT_FALSE(sites.Locate(QStringLiteral("code"), lastCode.mid(1).toLower(), loCaseInsensitive));
  // Without the option the comparison is case-sensitive. This expects a miss, so the last site's
  // code must contain at least one capital letter in the demo data.
  EXPECT_FALSE(sites.Locate(QStringLiteral("code"), lastCode.toLower(), {}));
  EXPECT_EQ(sites.GetRecordID(), firstID);

  // Lookup returns the wanted field's value from the matching record, here the last one although
  // the table stands on the first. With no match the result is a null variant, not an exception.
  EXPECT_EQ(sites.Lookup(QStringLiteral("id"), lastID, QStringLiteral("code")).ToString(), lastCode);
  EXPECT_TRUE(sites.Lookup(QStringLiteral("code"), QStringLiteral("no such site"), QStringLiteral("id")).IsNull());
}

// Follows one record through a chain of edits. FieldState starts at ovfsDefault, becomes
// ovfsModified when a value is set, ovfsDeleted when it is cleared and ovfsModified again on the
// next value; Cancel brings back ovfsDefault.
TEST_F(TableTest, FieldDataFollowsTheNullRulesAndTheStates) {
  TOVTable& orders = Table(QStringLiteral("BOCustomerOrderLine"));
  orders.Open();
  orders.First();
  ASSERT_FALSE(orders.IsEmpty());
  TField* code = orders.FieldByName(QStringLiteral("code"));
  TField* quantity = orders.FieldByName(QStringLiteral("quantity"));
  TField* lateness = orders.FieldByName(QStringLiteral("lateness"));
  TField* due = orders.FieldByName(QStringLiteral("dueDate"));
  EXPECT_EQ(quantity->DataType(), ftFloat);
  EXPECT_EQ(due->DataType(), ftDateTime);
  EXPECT_EQ(orders.FieldState(code), ovfsDefault);

  orders.Edit();
  code->SetAsString(QStringLiteral("changed"));
  EXPECT_EQ(orders.FieldState(code), ovfsModified);
  code->Clear();
  EXPECT_EQ(orders.FieldState(code), ovfsDeleted);
  EXPECT_TRUE(code->IsNull());
  code->SetAsString(QStringLiteral("again"));
  EXPECT_EQ(orders.FieldState(code), ovfsModified);
  // A float 0.0 is no value unless the option says so.
  quantity->SetAsFloat(0.0);
  EXPECT_TRUE(quantity->IsNull());
  lateness->Clear();
  // The state after the first Clear is remembered instead of being named, because it may depend on
  // whether the record had a value here. Clearing an already empty field must not change it.
  const TOVFieldState latenessState = orders.FieldState(lateness);
  lateness->Clear();
  EXPECT_EQ(orders.FieldState(lateness), latenessState);
  lateness->SetAsInteger(3600);
  EXPECT_EQ(lateness->AsInteger(), 3600);
  // The text is 50 characters longer than the field's size of 100. It is cut to the first 100
  // without an error.
  const QString longText(150, u'x');
  code->SetAsString(longText);
  EXPECT_EQ(code->AsString(), longText.left(100));
  orders.Cancel();
  EXPECT_NE(code->AsString(), QStringLiteral("again"));
  EXPECT_EQ(orders.FieldState(code), ovfsDefault);

  orders.Close();
  // The option is set while the table is closed. The fields made by the first Open are gone after
  // Close, so the code below asks for each one by name again and does not use the earlier
  // pointers.
  orders.SetOptions(ovtoFloatFieldsCannotBeNull);
  orders.Open();
  orders.Edit();
  orders.FieldByName(QStringLiteral("quantity"))->SetAsFloat(0.0);
  EXPECT_FALSE(orders.FieldByName(QStringLiteral("quantity"))->IsNull());
  orders.Cancel();
  // Outside editing, writing is refused.
  EXPECT_THROW(orders.FieldByName(QStringLiteral("code"))->SetAsString(QStringLiteral("x")), EDatabaseError);
}

TEST_F(TableTest, AReadOnlyFieldOfTheClassRefusesWritesWithItsDisplayName) {
  TOVTable& parameters = Table(QStringLiteral("BOParameter"));
  parameters.Open();
  parameters.First();
  ASSERT_FALSE(parameters.IsEmpty());
  TField* code = parameters.FieldByName(QStringLiteral("code"));
  EXPECT_TRUE(code->ReadOnly());
  code->SetDisplayLabel(QStringLiteral("Parameter code"));
  parameters.Edit();
  // Either of two layers may refuse the write, and both outcomes are accepted. The table's own
  // error names the field by its display label. The looser check for the base error holds for the
  // field name as well as for the label, since "Parameter code" contains "code" too.
  try {
    code->SetAsString(QStringLiteral("x"));
    ADD_FAILURE() << "a read-only field was written";
  } catch (const EOVDatabaseError& e) {
    EXPECT_TRUE(e.Message().endsWith(QStringLiteral("The field 'Parameter code' is read-only.")))
        << e.Message().toStdString();
  } catch (const EDatabaseError& e) {
    // The base refuses first for a field it knows to be read-only.
    EXPECT_TRUE(e.Message().contains(QStringLiteral("code"))) << e.Message().toStdString();
  }
  parameters.Cancel();
}

// The detail is tied to its master by a data source plus the name of an index of the master's
// class. Its records are then those in the index of the master's current record, so siteP of each
// warehouse must equal the id of the current site.
TEST_F(TableTest, ADetailFollowsItsMastersRecordAndOpensEmptyWithoutOne) {
  TOVTable& sites = Table(QStringLiteral("BOSite"));
  TDataSource source(nullptr);
  source.SetDataSet(&sites);
  TOVTable& warehouses = Table(QStringLiteral("BOWarehouse"));
  warehouses.SetMasterSource(&source);
  warehouses.SetIndexName(QStringLiteral("warehousePV"));

  // The master finds no record: the detail opens empty.
  TOVFieldFilterNode* none = sites.Filter().Add();
  none->SetFieldName(QStringLiteral("code"));
  none->Operator = ovapicoEqual;
  none->ExactMatch = true;
  none->SetFieldValue(QStringLiteral("no such site"));
  sites.Open();
  ASSERT_TRUE(sites.IsEmpty());
  warehouses.Open();
  EXPECT_TRUE(warehouses.IsEmpty());
  EXPECT_EQ(warehouses.RecordCount(), 0);

  // A new filter while open: every site again, the detail follows the first.
  TOVFilter all(nullptr);
  // An empty filter carries no condition, so applying it to the open master brings all sites back.
  // The open detail is reloaded through the data source without a call on it here.
  sites.SetFilter(all);
  ASSERT_FALSE(sites.IsEmpty());
  sites.First();
  const int32_t site = sites.GetRecordID();
  TField* siteP = warehouses.FieldByName(QStringLiteral("siteP"));
  ASSERT_FALSE(warehouses.IsEmpty());
  for (warehouses.First(); !warehouses.Eof(); warehouses.Next()) EXPECT_EQ(siteP->AsInteger(), site);

  // A change to the same master record leaves the detail where it stands.
  warehouses.Last();
  // The detail is parked on its last record so that a needless reload, which would put it back on
  // another one, could show. The scroll counter is attached after this move and so starts from 0.
  const int32_t lastWarehouse = warehouses.GetRecordID();
  int detailScrolls = 0;
  warehouses.AfterScroll = [&detailScrolls](TDataSet*) { ++detailScrolls; };
  sites.Refresh();
  EXPECT_EQ(warehouses.GetRecordID(), lastWarehouse);
  EXPECT_EQ(detailScrolls, 0);
  sites.Next();
  ASSERT_NE(sites.GetRecordID(), site);
  // One step of the master to another site must give the detail exactly one scroll. This is
  // checked before the loop below, which moves the detail itself and would raise the counter.
  EXPECT_EQ(detailScrolls, 1);
  for (warehouses.First(); !warehouses.Eof(); warehouses.Next()) EXPECT_EQ(siteP->AsInteger(), sites.GetRecordID());
}

// Changing the sort order of an open table reloads its records but keeps the current one, found
// again by its id.
TEST_F(TableTest, SettingsWhileOpenReturnToTheRecordThatStillQualifies) {
  TOVTable& sites = Table(QStringLiteral("BOSite"));
  sites.Open();
  sites.SetRecNo(2);
  const int32_t second = sites.GetRecordID();
  TOVSortFields descending(nullptr);
  TOVSortField* byCode = descending.Add();
  byCode->SetFieldName(QStringLiteral("code"));
  byCode->SortOrder = ovapisoDescending;
  sites.SetSortFields(descending);
  EXPECT_EQ(sites.GetRecordID(), second);
  // Reversing the order puts the second record second from the end: with 5 sites, number 2 becomes
  // 5 - 1 = 4. This holds only while the default order of the sites is ascending by code.
  EXPECT_EQ(sites.RecNo(), sites.RecordCount() - 1);
}

// Setting a new class name decides what happens to the settings. Going from BOOrder to
// BOCustomerOrderLine keeps the sort field and the added field; going on to BOSite, which does not
// descend from it, clears both.
TEST_F(TableTest, TheClassNameKeepsSettingsForADescendantOnly) {
  TOVTable& orders = Table(QStringLiteral("BOOrder"));
  TOVSortField* byCode = orders.SortFields().Add();
  byCode->SetFieldName(QStringLiteral("code"));
  orders.AddFieldByName(QStringLiteral("code"));
  orders.SetTableName(QStringLiteral("BOCustomerOrderLine"));
  EXPECT_EQ(orders.SortFields().Count(), 1);
  EXPECT_EQ(orders.FieldCount(), 1);
  orders.SetTableName(QStringLiteral("BOSite"));
  EXPECT_EQ(orders.SortFields().Count(), 0);
  EXPECT_EQ(orders.FieldCount(), 0);
  // The definitions are the new class's: a field of the old one is unknown.
  orders.Open();
  // Opening and closing once makes the table read the definitions of BOSite. The failing call
  // after the next change of class thus shows that these are not used for BOWarehouse.
  orders.Close();
  orders.SetTableName(QStringLiteral("BOWarehouse"));
  EXPECT_THROW(orders.AddFieldByName(QStringLiteral("timeZone")), EOVDatabaseError);
}

// Each failure must raise an error with a fixed text and leave the table inactive. A table with a
// name puts it in front of the message, as in "Things: invalid table name"; the first table here
// has none, so its message stands alone.
TEST_F(TableTest, OpeningErrorsAndLibraryStatuses) {
  TOVTable& unnamed = Table(QString());
  EXPECT_THROW(
      {
        try {
          unnamed.Open();
        } catch (const EOVDatabaseError& e) {
          EXPECT_EQ(e.Message(), QStringLiteral("table name not set"));
          throw;
        }
      },
      EOVDatabaseError);
  EXPECT_FALSE(unnamed.Active());
  TOVTable& unknown = Table(QStringLiteral("BONoSuchClass"), QStringLiteral("Things"));
  try {
    unknown.Open();
    ADD_FAILURE() << "an unknown class opened";
  } catch (const EOVDatabaseError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Things: invalid table name: 'BONoSuchClass'"));
  }
  // Without a transaction, or in one outside any session, the missing link is named.
  const ComPtr<TOVTransactionInterface> lone = new TOVTransactionInterface;
  struct Case {
    IOVTransaction* transaction;
    QString message;
  };
  for (const Case& c : {Case{nullptr, "Orders: Transaction is not set"},
                        Case{lone.get(), "Orders: Transaction is not connected to a session"}}) {
    TOVTable& orders = Table(QStringLiteral("BOOrder"), QStringLiteral("Orders"));
    // Replaces the transaction that the fixture gave the table, by null in the first case and by
    // the unlinked one in the second.
    orders.SetTransaction(c.transaction);
    try {
      orders.Open();
      ADD_FAILURE() << "opened without a session";
    } catch (const EOVDatabaseError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_FALSE(orders.Active());
  }
  TOVTable& sites = Table(QStringLiteral("BOSite"));
  sites.Open();
  try {
    // The code appears in decimal and as eight hexadecimal digits: 1007 = 3 * 256 + 14 * 16 + 15,
    // hence $000003EF. A line break and the library's text in single quotes follow; that text is
    // not compared.
    sites.CheckAPIErrorCode(1007);
    ADD_FAILURE() << "no error";
  } catch (const EOVDatabaseError& e) {
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("API error code: 1007 ($000003EF)\n'"))) << e.Message().toStdString();
    EXPECT_TRUE(e.Message().endsWith(u'\''));
  }
  // Status 0 is no error: the call returns false and raises nothing. COVAPIUndefined raises
  // EAbort, which the VCL treats as a silent exception, so a handler for database errors alone
  // will not see it.
  EXPECT_FALSE(sites.CheckAPIErrorCode(0));
  EXPECT_THROW(sites.CheckAPIErrorCode(COVAPIUndefined), EAbort);
}

// Two texts are compared for each kind of field: DisplayText, as shown in a grid, and Text, as
// offered for editing. Setting Text parses what a user typed, and an empty string clears the
// field.
TEST_F(TableTest, TheTableGivesItsFieldsTheirTexts) {
  TOVTable& warehouses = Table(QStringLiteral("BOWarehouse"));
  warehouses.Open();
  warehouses.First();
  // Every object's class, shown by name.
  TField* cls = warehouses.FieldByName(QStringLiteral("cls"));
  EXPECT_TRUE(cls->ReadOnly());
  EXPECT_EQ(cls->DisplayText(), QStringLiteral("BOWarehouse"));
  TField* nettable = warehouses.FieldByName(QStringLiteral("nettable"));
  ASSERT_FALSE(nettable->IsNull());
  EXPECT_EQ(nettable->DisplayText(), nettable->AsBoolean() ? QStringLiteral("True") : QStringLiteral("False"));

  TOVTable& lines = Table(QStringLiteral("BOCustomerOrderLine"));
  TField* lateness = lines.AddFieldByName(QStringLiteral("lateness"));
  TField* due = lines.AddFieldByName(QStringLiteral("dueDate"));
  TField* quantity = lines.AddFieldByName(QStringLiteral("quantity"));
  lines.Open();
  lines.First();
  lines.Edit();
  // A duration is stored as whole seconds, so "2h" becomes 2 * 3600 = 7200.
  lateness->SetText(QStringLiteral("2h"));
  EXPECT_EQ(lateness->AsInteger(), 7200);
  EXPECT_EQ(lateness->DisplayText(), DurationToStr(7200, 0, ovduAuto));
  lateness->SetText(QString());
  EXPECT_TRUE(lateness->IsNull());
  EXPECT_EQ(lateness->DisplayText(), QString());
  // Floats: the precision as decimals; the default precision (15) drops trailing zeros.
  TFormatSettingsScope english{TFormatSettings()};
  auto* number = static_cast<TFloatField*>(quantity);
  struct FloatCase {
    double value;
    int precision;
    const char* display;
    const char* edit;
  };
  // DisplayText groups thousands while the edit text does not, so 12345.5 gives "12,345.5" and
  // "12345.5". With precision 2, 1.625 becomes 1.63; the number is exact in binary, so this is a
  // real tie and shows that halves round away from zero. Zero is not listed, because a float of
  // 0.0 reads as null under the default options.
  const FloatCase floats[] = {
      {1.625, 15, "1.625", "1.625"},
      {12345.5, 15, "12,345.5", "12345.5"},
      {3, 15, "3", "3"},
      {-0.1, 15, "-0.1", "-0.1"},
      {1.625, 2, "1.63", "1.63"},
      {3, 2, "3.00", "3.00"},
  };
  for (const FloatCase& c : floats) {
    number->SetPrecision(c.precision);
    quantity->SetAsFloat(c.value);
    EXPECT_EQ(quantity->DisplayText(), QLatin1String(c.display)) << c.value << " " << c.precision;
    EXPECT_EQ(quantity->Text(), QLatin1String(c.edit)) << c.value << " " << c.precision;
  }
  // A date-time at midnight shows the date alone; its edit text keeps the time.
  const TDateTime midnight = EncodeDate(2027, 1, 4);
  due->SetAsDateTime(midnight);
  EXPECT_EQ(due->DisplayText(), QStringLiteral("01/04/2027"));
  EXPECT_EQ(due->Text(), QStringLiteral("01/04/2027 12:00:00 AM"));
  // A TDateTime counts days, so the time is added as a fraction of one: 10:30 is 10.5 / 24 =
  // 0.4375. With a time other than midnight, the display and the edit text are the same.
  due->SetAsDateTime(midnight + EncodeTime(10, 30, 0, 0));
  EXPECT_EQ(due->DisplayText(), QStringLiteral("01/04/2027 10:30:00 AM"));
  EXPECT_EQ(due->Text(), QStringLiteral("01/04/2027 10:30:00 AM"));
  due->SetText(QString());
  EXPECT_TRUE(due->IsNull());
  lines.Cancel();
}

// User-defined fields are made on opening and placed after those of the class, which is why they
// are looked for at count - 2 and count - 1. They go away on Close like other automatic fields.
// Switching the setting on for a class that defines none is no error.
TEST_F(TableTest, UserDefinedFieldsFollowTheClassFieldsWithTheirValues) {
  TOVTable& sites = Table(QStringLiteral("BOSite"));
  sites.SetUserDefinedFields(true);
  sites.Open();
  const int count = sites.FieldCount();
  ASSERT_GT(count, 2);
  // The class's own, in the order of their descriptions.
  TField* manager = sites.Fields()[count - 2];
  TField* region = sites.Fields()[count - 1];
  EXPECT_EQ(manager->FieldName(), QStringLiteral("Manager"));
  EXPECT_EQ(region->FieldName(), QStringLiteral("Region"));
  EXPECT_TRUE(sites.FieldDefOf(region)->IsUserDefined());
  for (sites.First(); !sites.Eof(); sites.Next()) {
    EXPECT_TRUE(region->AsString() == QStringLiteral("North") || region->AsString() == QStringLiteral("South"))
        << region->AsString().toStdString();
    EXPECT_TRUE(manager->AsString().startsWith(QStringLiteral("Manager of ")));
  }
  sites.Close();
  EXPECT_EQ(sites.FindField(QStringLiteral("Region")), nullptr);

  // A class without user-defined fields has none.
  TOVTable& groups = Table(QStringLiteral("BOSiteGroup"));
  groups.SetUserDefinedFields(true);
  groups.Open();
  EXPECT_EQ(groups.FindField(QStringLiteral("Region")), nullptr);
}

// Runs a memo through the three stream modes. Each stream lives in a block of its own, so it is
// destroyed before the memo is read again. The single record is edited throughout, and each block
// starts from the value the one before it left.
TEST_F(TableTest, ABlobStreamReadsAndWritesAMemoOfTheActiveRecord) {
  TOVTable& values = Table(QStringLiteral("BOUDFValue"));
  values.Open();
  values.First();
  TField* memo = values.FieldByName(QStringLiteral("value"));
  const QString stored = memo->AsString();
  ASSERT_FALSE(stored.isEmpty());
  const auto readAll = [&] {
    std::unique_ptr<TStream> stream = values.CreateBlobStream(memo, bmRead);
    // Seeking to the end returns the position there, which is the length in bytes, not in
    // characters, as the text is UTF-8. The position must be set back to the start before reading.
    QByteArray bytes(int(stream->Seek(0, soFromEnd)), '\0');
    stream->Seek(0, soFromBeginning);
    // Asks for 10 bytes more than the stream holds; Read must return only the number that was
    // there.
    EXPECT_EQ(stream->Read(bytes.data(), int32_t(bytes.size()) + 10), int32_t(bytes.size()));
    return QString::fromUtf8(bytes);
  };
  EXPECT_EQ(readAll(), stored);

  // Writing needs the edit state and leaves the value untouched when refused.
  EXPECT_THROW(values.CreateBlobStream(memo, bmWrite), EDatabaseError);
  EXPECT_EQ(memo->AsString(), stored);

  values.Edit();
  {
    std::unique_ptr<TStream> stream = values.CreateBlobStream(memo, bmWrite);
    EXPECT_EQ(stream->Write("abc", 3), 3);
  }
  EXPECT_EQ(memo->AsString(), QStringLiteral("abc"));
  // A memo written through a stream reports ovfsDeleted although it holds "abc". For such a field
  // IsNull tells whether there is a value; FieldState does not.
  EXPECT_EQ(values.FieldState(memo), ovfsDeleted);
  EXPECT_FALSE(memo->IsNull());
  {
    // Read-write keeps the text unless it writes; writing inside overwrites.
    std::unique_ptr<TStream> stream = values.CreateBlobStream(memo, bmReadWrite);
    EXPECT_EQ(stream->Seek(0, soFromEnd), 3);
  }
  EXPECT_EQ(memo->AsString(), QStringLiteral("abc"));
  {
    std::unique_ptr<TStream> stream = values.CreateBlobStream(memo, bmReadWrite);
    // Writing starts at the second byte of "abc": X and Y replace b and c, and Z is added at the
    // end, giving "aXYZ".
    stream->Seek(1, soFromBeginning);
    EXPECT_EQ(stream->Write("XYZ", 3), 3);
  }
  EXPECT_EQ(memo->AsString(), QStringLiteral("aXYZ"));
  {
    // A write stream that writes nothing leaves an empty memo.
    std::unique_ptr<TStream> stream = values.CreateBlobStream(memo, bmWrite);
    // bmWrite starts from an empty value, so 5 past its end is position 5. Moving there alone adds
    // no bytes, and the memo ends up null.
    EXPECT_EQ(stream->Seek(5, soFromEnd), 5);
  }
  EXPECT_TRUE(memo->IsNull());
  values.Cancel();
  EXPECT_EQ(memo->AsString(), stored);

  // Without a record the stream reads nothing and ignores writes.
  TOVTable& none = Table(QStringLiteral("BOUDFValue"));
  // A condition that no record meets gives an open table without a current record.
  // CreateBlobStream must still return a stream there: Read and Write report 0 bytes, while Seek
  // goes on counting from a length of 0.
  TOVFieldFilterNode* nothing = none.Filter().Add();
  nothing->SetFieldName(QStringLiteral("value"));
  nothing->Operator = ovapicoEqual;
  nothing->ExactMatch = true;
  nothing->SetFieldValue(QStringLiteral("no such value"));
  none.Open();
  ASSERT_TRUE(none.IsEmpty());
  std::unique_ptr<TStream> stream = none.CreateBlobStream(none.FieldByName(QStringLiteral("value")), bmRead);
  char byte = 0;
  EXPECT_EQ(stream->Read(&byte, 1), 0);
  EXPECT_EQ(stream->Write("x", 1), 0);
  EXPECT_EQ(stream->Seek(2, soFromEnd), 2);
}

namespace {

// The message of the database error the call raises.
QString ErrorOf(const std::function<void()>& call) {
  // When nothing is raised the caller gets "no error", so a comparison with the expected message
  // fails with a readable difference. Exceptions other than database errors pass through to the
  // test.
  try {
    call();
  } catch (const EDatabaseError& e) {
    return e.Message();
  }
  return QStringLiteral("no error");
}

}  // namespace

TEST_F(TableTest, IndexNamesAreTheClassesGlobalOnesOrForADetailTheMastersIndexesOverItsClass) {
  TOVTable& sites = Table(QStringLiteral("BOSite"));
  // The empty name stands for no index and is accepted, and case does not matter.
  for (const char* name : {"", "primaryPV", "PRIMARYPV"}) EXPECT_TRUE(sites.IsIndexValid(QString::fromLatin1(name))) << name;
  // An index field is no global index.
  EXPECT_FALSE(sites.IsIndexValid(QStringLiteral("warehousePV")));
  EXPECT_EQ(ErrorOf([&] { sites.SetIndexName(QStringLiteral("noSuchIndex")); }),
            QStringLiteral("invalid index name: 'noSuchIndex'"));
  // A refused name must not be stored; the index stays empty as before.
  EXPECT_EQ(sites.IndexName(), QString());
  // Without a class there is nothing to check a name against, so any is accepted.
  EXPECT_TRUE(Table(QString()).IsIndexValid(QStringLiteral("anything")));

  // Details of the sites: the sites' indexes whose class is the detail's or an ancestor's.
  TDataSource siteSource(nullptr);
  siteSource.SetDataSet(&sites);
  TOVTable& warehouses = Table(QStringLiteral("BOWarehouse"));
  warehouses.SetMasterSource(&siteSource);
  // With a master the set of valid names changes altogether. warehousePV, refused for the sites
  // table itself, is now accepted, because it is an index of BOSite that leads to warehouses.
  // calendarPV leads to another class, and the global primaryPV no longer counts.
  EXPECT_TRUE(warehouses.IsIndexValid(QStringLiteral("warehousePV")));
  EXPECT_FALSE(warehouses.IsIndexValid(QStringLiteral("calendarPV")));
  EXPECT_FALSE(warehouses.IsIndexValid(QStringLiteral("primaryPV")));
  // Through a master field, the index is one of the class the field refers to.
  TOVTable& masterWarehouses = Table(QStringLiteral("BOWarehouse"));
  TDataSource warehouseSource(nullptr);
  warehouseSource.SetDataSet(&masterWarehouses);
  TOVTable& calendars = Table(QStringLiteral("BOCalendar"));
  calendars.SetMasterSource(&warehouseSource);
  // The master's own class, BOWarehouse, offers no calendarPV. With siteP as the master field the
  // search moves to the class that field refers to, BOSite, where the index exists. The tables are
  // not open here, so the check needs only the class descriptions.
  EXPECT_FALSE(calendars.IsIndexValid(QStringLiteral("calendarPV")));
  calendars.SetMasterField(QStringLiteral("siteP"));
  EXPECT_TRUE(calendars.IsIndexValid(QStringLiteral("calendarPV")));
  // A master that is no table of this kind has no index.
  TDataSource noTable(nullptr);
  warehouses.SetMasterSource(&noTable);
  EXPECT_FALSE(warehouses.IsIndexValid(QStringLiteral("warehousePV")));

  // An index that is no longer valid when the table opens.
  warehouses.SetMasterSource(&siteSource);
  warehouses.SetIndexName(QStringLiteral("warehousePV"));
  TField* code = warehouses.AddFieldByName(QStringLiteral("code"));
  // Removing the master keeps the stored index name and raises nothing; the mismatch comes out at
  // Open. The failed opening must also leave the added field with its own visible and writable
  // settings, since opening can change these for a while.
  warehouses.SetMasterSource(nullptr);
  EXPECT_EQ(ErrorOf([&] { warehouses.Open(); }), QStringLiteral("invalid index name: 'warehousePV'"));
  EXPECT_FALSE(warehouses.Active());
  EXPECT_TRUE(code->Visible());
  EXPECT_FALSE(code->ReadOnly());
  // Another class drops the index it has no use for.
  warehouses.SetMasterSource(&siteSource);
  // warehousePV does not lead to BOCalendar, so the change of class clears it. calendarPV is then
  // valid, until the next change of class clears that one too.
  warehouses.SetTableName(QStringLiteral("BOCalendar"));
  EXPECT_EQ(warehouses.IndexName(), QString());
  warehouses.SetIndexName(QStringLiteral("calendarPV"));
  warehouses.SetTableName(QStringLiteral("BOProductionResource"));
  EXPECT_EQ(warehouses.IndexName(), QString());
}

// The source gets a value other than the default for each setting under test, and fields with
// differing flags, so that a setting which was not copied would show in the target.
TEST_F(TableTest, AssignCopiesTheTableButNotItsOptions) {
  TOVTable& orders = Table(QStringLiteral("BOCustomerOrder"));
  TDataSource orderSource(nullptr);
  orderSource.SetDataSet(&orders);
  TOVTable& source = Table(QStringLiteral("BOCustomerOrderLine"), QStringLiteral("Lines"));
  source.SetMasterSource(&orderSource);
  source.SetIndexName(QStringLiteral("customerOrderLinePV"));
  source.AddFieldByName(QStringLiteral("code"))->SetReadOnly(true);
  TField* quantity = source.AddFieldByName(QStringLiteral("quantity"));
  quantity->SetVisible(false);
  quantity->SetRequired(true);
  source.AddFieldByName(QStringLiteral("lateness"));
  TOVFieldFilterNode* node = source.Filter().Add();
  node->SetFieldName(QStringLiteral("quantity"));
  node->Operator = ovapicoGreater;
  node->SetFieldValue(1.0);
  source.SortFields().Add()->SetFieldName(QStringLiteral("dueDate"));
  source.DistinctFields().Add()->SetFieldName(QStringLiteral("code"));
  source.SetReadOnly(true);
  source.SetRecordCacheSize(5);
  source.SetUserDefinedFields(true);
  source.SetAutoCommit(true);
  source.SetOptions(ovtoFloatFieldsCannotBeNull);
  int scrolls = 0;
  source.AfterScroll = [&scrolls](TDataSet*) { ++scrolls; };
  source.OnPostError = [](TDataSet*, EDatabaseError&, TDataAction& action) { action = daAbort; };
  QString traced;
  source.OnTrace = [&traced](TObject*, const QString& text, TOVDBTraceEventLevel) { traced = text; };

  TOVTable target;
  // This field belongs to the target before the copy. Assign replaces the target's field list, so
  // only the source's three fields are left; do not use this pointer after the call.
  auto* old = new TIntegerField(&target);
  old->SetFieldName(QStringLiteral("timeZone"));
  old->SetDataSet(&target);
  target.Assign(&source);
  EXPECT_EQ(target.Transaction().get(), static_cast<IOVTransaction*>(transaction.get()));
  EXPECT_EQ(target.MasterSource(), &orderSource);
  EXPECT_EQ(target.TableName(), QStringLiteral("BOCustomerOrderLine"));
  EXPECT_EQ(target.IndexName(), QStringLiteral("customerOrderLinePV"));
  ASSERT_EQ(target.FieldCount(), 3);
  EXPECT_EQ(target.Fields()[0]->FieldName(), QStringLiteral("code"));
  EXPECT_TRUE(target.Fields()[0]->ReadOnly());
  EXPECT_FALSE(target.Fields()[1]->Visible());
  EXPECT_TRUE(target.Fields()[1]->Required());
  EXPECT_TRUE(target.Fields()[2]->Visible());
  EXPECT_TRUE(target.Filter().Equals(&source.Filter()));
  ASSERT_EQ(target.SortFields().Count(), 1);
  EXPECT_EQ(target.SortFields().FieldNames(0), QStringLiteral("dueDate"));
  ASSERT_EQ(target.DistinctFields().Count(), 1);
  EXPECT_TRUE(target.ReadOnly());
  EXPECT_EQ(target.RecordCacheSize(), 5);
  EXPECT_TRUE(target.UserDefinedFields());
  EXPECT_TRUE(target.AutoCommit());
  // The target keeps the options it was created with. The source's ovtoFloatFieldsCannotBeNull
  // does not come across, so a caller that needs it must set it after Assign.
  EXPECT_EQ(target.Options(), TOVTableOptions(ovtoSyncRequiredFields));
  ASSERT_TRUE(target.AfterScroll);
  // Calling the copied handler raises the same counter, which shows that the target got the
  // source's handler and not merely some handler.
  target.AfterScroll(&target);
  EXPECT_EQ(scrolls, 1);
  EXPECT_TRUE(target.OnPostError);
  EXPECT_FALSE(target.OnDeleteError);
  ASSERT_TRUE(target.OnTrace);
  target.OnTrace(&target, QStringLiteral("copied"), ovdbtelInfo);
  EXPECT_EQ(traced, QStringLiteral("copied"));
  // The copy reads what its source reads: the lines of the master's order.
  target.DistinctFields().Clear();
  target.Filter().Clear();
  source.DistinctFields().Clear();
  source.Filter().Clear();
  orders.Open();
  source.Open();
  target.Open();
  EXPECT_EQ(target.RecordCount(), source.RecordCount());
  EXPECT_EQ(target.GetRecordID(), source.GetRecordID());
  target.Close();
  target.SetMasterSource(nullptr);

  // Something that is no table goes to the base, which refuses it; an open table takes no copy.
  TOVFilter filter(nullptr);
  EXPECT_THROW(target.Assign(&filter), EConvertError);
  TOVTable& sites = Table(QStringLiteral("BOSite"));
  sites.Open();
  // The refusal must come before anything is changed: the open table still has its class and its
  // own fields afterwards.
  EXPECT_THROW(sites.Assign(&source), EDatabaseError);
  EXPECT_EQ(sites.TableName(), QStringLiteral("BOSite"));
  EXPECT_GT(sites.FieldCount(), 3);
}

TEST_F(TableTest, DistinctFieldsWhileOpenGiveOneRecordAValue) {
  TOVTable& sites = Table(QStringLiteral("BOSite"));
  // The field is added by hand, so it outlives the reload in SetDistinctFields and can be read
  // through the same pointer in both loops.
  TField* group = sites.AddFieldByName(QStringLiteral("siteGroupP"));
  sites.Open();
  QSet<int32_t> groups;
  for (sites.First(); !sites.Eof(); sites.Next()) groups.insert(group->AsInteger());
  // At least two sites must share a group; otherwise distinct records would be as many as all
  // records and the test would show nothing.
  ASSERT_LT(groups.size(), sites.RecordCount());
  TOVFieldNames distinct(nullptr);
  distinct.Add()->SetFieldName(QStringLiteral("siteGroupP"));
  sites.SetDistinctFields(distinct);
  EXPECT_EQ(sites.RecordCount(), groups.size());
  QSet<int32_t> seen;
  for (sites.First(); !sites.Eof(); sites.Next()) seen.insert(group->AsInteger());
  // Equal counts alone could hide one group appearing twice and another missing, so the groups met
  // are compared as sets as well.
  EXPECT_EQ(seen, groups);
}

// The Tag of a duration field gives the number of decimals, but an open table uses the Tag for its
// own marks. The number is set aside on Open, still used for the display text, and put back on
// Close. So set it while the table is closed.
TEST_F(TableTest, ADurationFieldsTagIsItsNumberOfDecimalsAndPersistentStringsTakeTheClassSize) {
  TOVTable& lines = Table(QStringLiteral("BOCustomerOrderLine"));
  TField* lateness = lines.AddFieldByName(QStringLiteral("lateness"));
  lateness->SetTag(2);
  auto* code = new TOVStringField(&lines);
  code->SetFieldName(QStringLiteral("code"));
  code->SetSize(3);
  code->SetDataSet(&lines);
  lines.Open();
  lines.First();
  // The size of 3 set by hand gives way to the 100 of the class on opening, so a stored code is
  // not cut to 3 characters.
  EXPECT_EQ(code->Size(), 100);
  EXPECT_GT(code->AsString().size(), 3);
  EXPECT_FALSE(lines.SynchronizeFieldLengths());
  // While open the Tag keeps the field's own visibility (1) and read-only flag (2).
  EXPECT_EQ(lateness->Tag(), 1);
  lines.Edit();
  lateness->SetAsInteger(5400);
  EXPECT_EQ(lateness->DisplayText(), DurationToStr(5400, 2, ovduAuto));
  // Makes sure that 5400 seconds, an hour and a half, really look different with 0 and with 2
  // decimals. Otherwise the line above would prove nothing about the Tag.
  EXPECT_NE(lateness->DisplayText(), DurationToStr(5400, 0, ovduAuto));
  lines.Cancel();
  lines.Close();
  EXPECT_EQ(lateness->Tag(), 2);
  EXPECT_EQ(code->Tag(), 0);
}

// A class with a binary field, in a schema of the test's own.
class BinaryTableTest : public RecordFixture {};

// The counterpart of the memo test for raw bytes, which may include zeros. The blocks build on
// each other: 4 stored bytes, one overwritten, grown to 8, left alone, then emptied; Cancel brings
// back the first 4.
TEST_F(BinaryTableTest, ABlobStreamReadsAndWritesTheBytesOfABinaryField) {
  TOVTable& records = Table(QStringLiteral("TestRecord"));
  records.Open();
  ASSERT_TRUE(records.Locate(QStringLiteral("code"), QStringLiteral("first"), {}));
  TField* data = records.FieldByName(QStringLiteral("data"));
  EXPECT_EQ(data->DataType(), ftBlob);
  EXPECT_EQ(records.FieldDefOf(data)->Offset(), 0);
  const auto bytes = [&] {
    std::unique_ptr<TStream> stream = records.CreateBlobStream(data, bmRead);
    QByteArray read(int(stream->Seek(0, soFromEnd)), '\0');
    stream->Seek(0, soFromBeginning);
    EXPECT_EQ(stream->Read(read.data(), int32_t(read.size()) + 4), int32_t(read.size()));
    return read;
  };
  // The length is given because the first byte is zero; without it the array would end there and
  // be empty.
  const QByteArray stored("\x00\x01\x02\xff", 4);
  EXPECT_EQ(bytes(), stored);
  EXPECT_FALSE(data->IsNull());

  records.Edit();
  {
    // Inside the value: overwritten, not shortened.
    std::unique_ptr<TStream> stream = records.CreateBlobStream(data, bmReadWrite);
    stream->Seek(1, soFromBeginning);
    EXPECT_EQ(stream->Write("\x07", 1), 1);
  }
  EXPECT_EQ(bytes(), QByteArray("\x00\x07\x02\xff", 4));
  EXPECT_EQ(records.FieldState(data), ovfsDeleted);
  {
    // Past the end: the value grows.
    std::unique_ptr<TStream> stream = records.CreateBlobStream(data, bmReadWrite);
    // Position 6 lies two bytes past the end of the 4-byte value. The gap at positions 4 and 5 is
    // filled with zeros and the new bytes take 6 and 7, giving 8 in all.
    stream->Seek(6, soFromBeginning);
    EXPECT_EQ(stream->Write("\x09\x0a", 2), 2);
  }
  EXPECT_EQ(bytes(), QByteArray("\x00\x07\x02\xff\x00\x00\x09\x0a", 8));
  {
    // A read-write stream that writes nothing keeps the bytes.
    std::unique_ptr<TStream> stream = records.CreateBlobStream(data, bmReadWrite);
    EXPECT_EQ(stream->Seek(0, soFromEnd), 8);
  }
  EXPECT_EQ(bytes().size(), 8);
  {
    std::unique_ptr<TStream> stream = records.CreateBlobStream(data, bmWrite);
    // Opening with bmWrite drops the earlier 8 bytes at once, so the end is at 0. As nothing is
    // written, the field is null afterwards.
    EXPECT_EQ(stream->Seek(0, soFromEnd), 0);
  }
  EXPECT_TRUE(data->IsNull());
  records.Cancel();
  EXPECT_EQ(bytes(), stored);

  // A record without data reads none.
  ASSERT_TRUE(records.Locate(QStringLiteral("code"), QStringLiteral("second"), {}));
  EXPECT_TRUE(data->IsNull());
  EXPECT_TRUE(bytes().isEmpty());
  std::unique_ptr<TStream> stream = records.CreateBlobStream(data, bmRead);
  // With no data the end is at 0, so 3 past it is position 3, even for a stream opened only for
  // reading.
  EXPECT_EQ(stream->Seek(3, soFromEnd), 3);
}

TEST_F(BinaryTableTest, AnAddedSchemaListsItsOwnDatabasesAndAKnownNameIsRefused) {
  // The built-in schema is already registered with the shared server, so adding it again returns
  // false. The databases of the test schema are then listed under its own name only.
  EXPECT_FALSE(orvane::EmbeddedServer::Instance().AddSchema(orvane::Schema::Builtin()));
  const QStringList known = orvane::EmbeddedServer::Instance().Databases(kTestSchemaName);
  EXPECT_TRUE(known.contains(QStringLiteral("records")));
  EXPECT_FALSE(orvane::EmbeddedServer::Instance().Databases(QStringLiteral("Orvane")).contains(QStringLiteral("records")));
}
