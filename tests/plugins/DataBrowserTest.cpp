// The custom data browser: the class details of a test schema (indexes,
// browsability, display keys, user-defined fields), then a browser of the
// demo's warehouse items (columns, reference texts and picking, the virtual
// class refusals, the insert-only rule, the published context, the toolbar's
// two parts and what it keeps), and the object-server top-tier browser filled
// as the top-tier plug-in fills it.

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "controls/OVAppletTool_CMP.h"
#include "controls/OVDBLookupComboBox.h"
#include "data/OVFilter_CMP.h"
#include "framework/OVViewForm_FRM.h"
#include "grids/OVDBGrid_CMP.h"
#include "osframework/OVCustomDataBrowser_DM.h"
#include "osframework/OVCustomDataBrowser_FRM.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "pickers/OVTableSorter_CMP.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Checks.h"
#include "plugins/osapplication/OVOSApplicationPlugIn_CO.h"
#include "plugins/osapplication/OVOSTopTierDataBrowserForm_FRM.h"
#include "tests/data/TableFixture.h"
#include "tests/plugins/DataBrowserFixture.h"

namespace {

// ---- The class details of a test schema

const QString kBrowserSchema = QStringLiteral("OrvaneBrowserTest");
// Classes added to the built-in schema, each shaped for a case below. TKeyChain has a reference in
// its key and a second index. TCycleA and TCycleB refer to each other through their keys.
// THiddenMember differs from TShownMember by its access value alone. The ids must not collide with
// those of the built-in classes, and the data and the tests use 961 and 968 directly.
const char* const kBrowserClasses[] = {
    R"({"name": "TKeyRoot", "id": 960, "parent": "BO", "indexes": {"primaryPV": ["code"]},
        "fields": [{"name": "code", "type": "string", "size": 20}]})",
    R"({"name": "TKeyChain", "id": 961, "parent": "BO", "indexes": {"primaryPV": ["rootP", "number"], "secondPV": ["number"]},
        "fields": [{"name": "rootP", "type": "reference", "class": "TKeyRoot"}, {"name": "number", "type": "integer"}]})",
    R"({"name": "TCycleA", "id": 962, "parent": "BO", "indexes": {"primaryPV": ["bP"]},
        "fields": [{"name": "bP", "type": "reference", "class": "TCycleB"}]})",
    R"({"name": "TCycleB", "id": 963, "parent": "BO", "indexes": {"primaryPV": ["aP"]},
        "fields": [{"name": "aP", "type": "reference", "class": "TCycleA"}]})",
    R"({"name": "TNoIndex", "id": 964, "parent": "BO", "fields": [{"name": "note", "type": "string", "size": 20}]})",
    R"({"name": "TFamily", "id": 965, "parent": "BO", "fields": []})",
    R"({"name": "TShownMember", "id": 966, "parent": "TFamily", "fields": []})",
    R"({"name": "THiddenMember", "id": 967, "parent": "TFamily", "access": 3, "fields": []})",
    R"({"name": "TUdfBase", "id": 968, "parent": "BO", "fields": []})",
    R"({"name": "TUdfChild", "id": 969, "parent": "TUdfBase", "fields": []})",
    R"({"name": "TKeyUser", "id": 959, "parent": "BO", "fields": [{"name": "chainP", "type": "reference", "class": "TKeyChain"},
        {"name": "rootP", "type": "reference", "class": "TKeyRoot"}, {"name": "rank", "type": "integer"}]})",
};
// One record per line, with references given as record ids. The first user-defined field belongs
// to class 968, which is TUdfBase, and the second to 999, which no class has. TKeyChain 52 has no
// rootP and TKeyUser 55 has no references, which gives the cases of an empty key part and a null
// reference.
const char* const kBrowserData = R"(SYSUser id=1 name="admin" isAdmin=true
BOUDF id=40 description="Shelf" classType=968
BOUDF id=41 description="Lost" classType=999
TKeyRoot id=50 code="R1"
TKeyChain id=51 rootP=50 number=7
TKeyChain id=52 number=8
TKeyUser id=53 chainP=51 rootP=50 rank=1
TKeyUser id=54 chainP=52 rank=2
TKeyUser id=55 rank=3
)";

// Runs each test against a database of the extended schema. The schema is added once per process,
// the connection and the list of class details are made anew for each test.
class ClassDetailsTest : public TableFixture {
 protected:
  void SetUp() override {
    TableFixture::SetUp();
    // A static local, so the schema is added to the server's single instance by the first test
    // that gets here, and later tests reuse the result. If adding fails, the remembered false
    // fails them all at the assertion below.
    static const bool added = [] {
      QFile builtin(QStringLiteral(":/orvane/schema/Orvane.json"));
      if (!builtin.open(QIODevice::ReadOnly)) return false;
      QJsonObject json = QJsonDocument::fromJson(builtin.readAll()).object();
      json[QStringLiteral("name")] = kBrowserSchema;
      // This is a copy of the array, so the extended one has to be written back into the object
      // before the schema is parsed. Starting from the built-in classes gives the added ones their
      // parent, BO.
      QJsonArray classes = json.value(u"classes").toArray();
      for (const char* added : kBrowserClasses) classes.append(QJsonDocument::fromJson(added).object());
      json[QStringLiteral("classes")] = classes;
      return orvane::EmbeddedServer::Instance().AddSchema(
          orvane::Schema::FromJson(QJsonDocument(json).toJson(QJsonDocument::Compact)));
    }();
    ASSERT_TRUE(added);
    // An ASSERT inside the lambda returns from the lambda alone. This wrapper makes such a failure
    // end SetUp too, so that no connection is tried to a database that was not made.
    ASSERT_NO_FATAL_FAILURE(CopyStored(QStringLiteral("browser"), [this] {
      QFile file(m_dir.filePath(QStringLiteral("browser.txt")));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(kBrowserData);
      // Closed before the server reads the file by its name, as written data may still be buffered
      // until then.
      file.close();
      QString error;
      ASSERT_EQ(orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
                    kBrowserSchema, QStringLiteral("2_008"), QStringLiteral("browser"), file.fileName(),
                    {{QStringLiteral("admin"), QStringLiteral("S3cret!")}}, &error),
                0)
          << error.toStdString();
    }));
    Connect(kBrowserSchema, QStringLiteral("2_008"), QStringLiteral("browser"), QStringLiteral("admin"),
            QStringLiteral("S3cret!"));
    // Needs the transaction that the connection provides, so it comes last.
    list = TOVCustomDataBrowserForm::BuildClassDetailsList(*transaction);
  }
  void TearDown() override {
    // The list was built from the transaction, so it goes first, while the base fixture has not
    // yet begun its own teardown.
    list.reset();
    TableFixture::TearDown();
  }
  // Looks a class up by name. An unknown name is reported as a failure and answered with an empty
  // record, so the caller's checks go on instead of dereferencing null. The check is not fatal
  // because an ASSERT cannot be used in a function that returns a value.
  TOVClassDetails& Of(const char* name) {
    TOVClassDetails* details = list->FindByName(QString::fromLatin1(name));
    EXPECT_TRUE(details) << name;
    static TOVClassDetails none;
    return details ? *details : none;
  }

  std::unique_ptr<TOVClassDetailsList> list;
};

TEST_F(ClassDetailsTest, TheListHoldsEverySchemaClassByIdWithItsParentAndIndexes) {
  const std::vector<TOVClassDetails>& records = list->Records();
  // One record per table name of the session, so no class is left out, be it built in or added.
  ASSERT_EQ(int(records.size()), session->Get_TableNames()->Get_Count());
  // The records must be in ascending order of class id, whatever order the schema lists them in.
  EXPECT_TRUE(std::is_sorted(records.begin(), records.end(),
                             [](const TOVClassDetails& a, const TOVClassDetails& b) { return a.ClassID < b.ClassID; }));
  EXPECT_EQ(list->Find(961)->ClassName, QStringLiteral("TKeyChain"));
  // Both the reserved invalid id and an id that no class has give null, so callers can pass on the
  // parent id of a root class without a check of their own.
  EXPECT_EQ(list->Find(COVAPIInvalidClassID), nullptr);
  EXPECT_EQ(list->Find(12345), nullptr);

  const TOVClassDetails& chain = Of("TKeyChain");
  EXPECT_EQ(chain.ParentClassName, QStringLiteral("BO"));
  // The index called primaryPV becomes the main one and the rest go into the list of others. That
  // list is absent, not empty, for a class with one index, so it must be tested before it is
  // dereferenced.
  EXPECT_EQ(chain.IndexName, QStringLiteral("primaryPV"));
  ASSERT_TRUE(chain.OtherIndexNames);
  EXPECT_EQ(*chain.OtherIndexNames, QStringList({QStringLiteral("secondPV")}));
  EXPECT_FALSE(Of("TKeyRoot").OtherIndexNames) << "one index: no list of others";
  // The root of the hierarchy has no parent, which is shown by the invalid class id.
  EXPECT_EQ(Of("DBLObj").ParentClassID, COVAPIInvalidClassID);
  // Without a global index the transaction class takes its own index field.
  EXPECT_EQ(Of("_DBTransaction").IndexName, QStringLiteral("childrenPV"));
  EXPECT_TRUE(Of("_DBTrnOperation").IsVirtual);
  EXPECT_TRUE(Of("BO").HasSubclasses);
  EXPECT_FALSE(Of("TKeyRoot").HasSubclasses);
}

// THiddenMember is the class that is hidden itself. The effect climbs through TFamily and BO to
// DBLObj but does not go sideways, so its sibling TShownMember stays browsable.
TEST_F(ClassDetailsTest, AHiddenSubclassMakesItsAncestorsUnbrowsable) {
  struct Case {
    const char* name;
    bool browsable;
    // In these cases the state is 0 for a browsable class with an index, 1 for a browsable class
    // without one and 2 for a class that cannot be browsed.
    int32_t state;
  } cases[] = {
      {"TKeyRoot", true, 0},       {"TNoIndex", true, 1},  {"TShownMember", true, 1}, {"THiddenMember", false, 2},
      {"TFamily", false, 2},       {"BO", false, 2},       {"DBLObj", false, 2},      {"TUdfBase", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Of(c.name).Browsable, c.browsable);
    EXPECT_EQ(Of(c.name).State, c.state);
  }
}

TEST_F(ClassDetailsTest, DisplayKeysFollowReferencesAndEndAtACycleOrTheUniqueCode) {
  // Keys are dotted paths from the class itself. For TKeyChain the index gives rootP and number.
  // As rootP refers to TKeyRoot, whose key is code, it becomes rootP.code, while number is a plain
  // field and stays as it is. TNoIndex has no key to follow and falls back to uniqueCode.
  struct Case {
    const char* name;
    QStringList keys;
  } cases[] = {
      {"TKeyRoot", {"code"}},
      {"TKeyChain", {"rootP.code", "number"}},
      // A's key reaches B, whose key reaches A again: the cycle ends there.
      {"TCycleA", {"bP.aP"}},
      {"TCycleB", {"aP"}},
      {"TNoIndex", {"uniqueCode"}},
  };
  // The two cycle classes mirror each other in the schema, but their expected keys do not: TCycleA
  // has bP.aP, while TCycleB has the bare aP and not aP.bP.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The key list is held by pointer, so it is checked before the comparison dereferences it.
    ASSERT_TRUE(Of(c.name).KeyFields);
    EXPECT_EQ(*Of(c.name).KeyFields, c.keys);
  }
}

TEST_F(ClassDetailsTest, UserDefinedFieldsMarkTheirClassAndItsDescendantsOnly) {
  // The record for Shelf names class 968. The mark goes down from there to TUdfChild, which has no
  // user-defined field of its own, and does not go up to BO.
  EXPECT_TRUE(Of("TUdfBase").HasUDFs);
  EXPECT_TRUE(Of("TUdfChild").HasUDFs) << "inherited";
  EXPECT_FALSE(Of("BO").HasUDFs) << "an ancestor is not marked";
  EXPECT_FALSE(Of("TKeyRoot").HasUDFs);
  // The row naming no class of the schema marks nothing and breaks nothing.
  EXPECT_EQ(list->Find(999), nullptr);
}

TEST_F(ClassDetailsTest, AReferenceReadsAsTheKeyPartsOfTheRecordItNames) {
  TOVTable& users = Table(QStringLiteral("TKeyUser"));
  TField* chain = users.AddFieldByName(QStringLiteral("chainP"));
  TField* root = users.AddFieldByName(QStringLiteral("rootP"));
  users.AddFieldByName(QStringLiteral("rank"));
  // Adds chainP.rootP.code and chainP.number. The text of a reference is put together from these
  // fields of the same table, so they have to be added before the table is opened.
  for (const QString& key : *Of("TKeyChain").KeyFields) users.AddFieldByName(QStringLiteral("chainP.") + key);
  users.AddFieldByName(QStringLiteral("rootP.code"));
  users.Open();
  struct Case {
    int rank;
    QString chain, root, unknown;  // the texts of chainP, rootP, and of chainP with its class not known
  } cases[] = {
      {1, QStringLiteral("[R1, 7]"), QStringLiteral("R1"), QStringLiteral("51")},
      {2, QStringLiteral("[, 8]"), QString(), QStringLiteral("52")},  // an empty key part; a null reference
      {3, QString(), QString(), QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rank);
    // Moves the table to the record of this rank. The field pointers taken above stay the same and
    // read whatever record is current.
    ASSERT_TRUE(users.Locate(QStringLiteral("rank"), OleVariant(c.rank), {}));
    // The reference text depends on the class details passed in, not on the field alone, which is
    // why the same field gives [R1, 7] here and 51 two lines down.
    EXPECT_EQ(list->ReferenceText(&Of("TKeyChain"), *chain), c.chain);
    EXPECT_EQ(list->ReferenceText(&Of("TKeyRoot"), *root), c.root);
    EXPECT_EQ(list->ReferenceText(nullptr, *chain), c.unknown);
  }
}

// ---- A browser of the demo's warehouse items

using DataBrowserTest = DataBrowserFixture;

TEST_F(DataBrowserTest, TheColumnsAreSortedWithEnumerationTextsAndUserFieldsLast) {
  TTestDataBrowser* browser = OpenBrowser(QStringLiteral("BOWarehouseItem"));
  TOVTable& table = *browser->DataModule->DetailTable;
  ASSERT_TRUE(table.Active());
  const QStringList columns = Columns(browser->DetailDBGrid);
  // The class's own columns in name order, then the user-defined fields.
  const int shelf = columns.indexOf(QStringLiteral("Shelf")), handling = columns.indexOf(QStringLiteral("Handling"));
  ASSERT_GE(shelf, 0) << columns.join(u',').toStdString();
  ASSERT_GE(handling, 0);
  // The columns before the first user-defined field. If one of the class's own columns came after
  // that field, this part would be too short to show it, so the later check on the last position
  // is needed as well.
  const QStringList own = columns.mid(0, std::min(shelf, handling));
  QStringList sorted = own;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(own, sorted);
  // The later of the two user-defined fields must be the very last column.
  EXPECT_EQ(std::max(shelf, handling), columns.size() - 1);
  EXPECT_FALSE(columns.contains(QStringLiteral("id")));
  EXPECT_FALSE(columns.contains(QStringLiteral("uniqueCode")));
  EXPECT_TRUE(columns.contains(QStringLiteral("cls"))) << "the class has subclasses";
  // An enumeration shows its text and sorts by its value.
  ASSERT_TRUE(columns.contains(QStringLiteral("constraintType._Lookup_")));
  EXPECT_FALSE(columns.contains(QStringLiteral("constraintType")));
  // The shown column holds the text of the enumeration, so sorting it directly would go by the
  // alphabet. The substitute makes the sorter use constraintType itself.
  TOVSubstituteSort* sort = browser->DetailTableSorter->SubstituteSorts().Get_ItemByFieldName(QStringLiteral("constraintType._Lookup_"));
  ASSERT_TRUE(sort);
  EXPECT_EQ(sort->SubstituteFieldName, QStringLiteral("constraintType"));
  EXPECT_FALSE(table.FieldByName(QStringLiteral("constraintType._Lookup_"))->AsString().isEmpty());
  // Ellipsis buttons on references and dates only; the key parts of a reference are fields without columns.
  for (int i = 0; i < browser->DetailDBGrid->Columns().Count(); ++i) {
    TColumn* column = browser->DetailDBGrid->Columns()[i];
    // Three reference columns must have the button, and two plain columns must not. Other columns
    // are not judged here.
    const bool button = column->FieldName() == u"siteP" || column->FieldName() == u"itemP" ||
                        column->FieldName() == u"warehouseP";
    if (button) EXPECT_EQ(column->ButtonStyle(), cbsEllipsis) << column->FieldName().toStdString();
    if (column->FieldName() == u"code" || column->FieldName() == u"safetyStock")
      EXPECT_NE(column->ButtonStyle(), cbsEllipsis) << column->FieldName().toStdString();
  }
  EXPECT_TRUE(table.FindField(QStringLiteral("siteP.code")));
  EXPECT_FALSE(columns.contains(QStringLiteral("siteP.code")));
  // Text of a reference with one key part: the part itself.
  table.First();
  TField* site = table.FieldByName(QStringLiteral("siteP"));
  // Fatal, because with a null reference the comparison below could be satisfied by two empty
  // texts.
  ASSERT_FALSE(site->IsNull());
  EXPECT_EQ(site->DisplayText(), table.FieldByName(QStringLiteral("siteP.code"))->AsString());
  EXPECT_TRUE(browser->GetToolbarButtonEnabledState(browser->ColumnChooserButton));
  Close(browser);
}

TEST_F(DataBrowserTest, ThePickerOffersTheReferencedClassByIdAndKeyAndWritesThePick) {
  TTestDataBrowser* browser = OpenBrowser(QStringLiteral("BOWarehouseItem"));
  TOVTable& table = *browser->DataModule->DetailTable;
  ASSERT_TRUE(table.Active());
  table.First();
  const int32_t before = table.FieldByName(QStringLiteral("siteP"))->AsInteger();
  QStringList pickerColumns;
  QString caption;
  int32_t picked = -1;
  // Runs while the picker is open, inside PickFieldValue, and stands in for the user. It fills the
  // locals above by reference, so it has to be replaced before they go out of scope.
  answer = [&](const TModalDialog& dialog) {
    TOVDBLookupDialog& lookup = *browser->FKLookupDialog;
    caption = lookup.Get_DialogCaption();
    for (int i = 0; i < lookup.Get_Columns().Count(); ++i) pickerColumns << lookup.Get_Columns()[i]->FieldName();
    // The pick is the record the lookup table stands on when the dialog is answered with OK. The
    // loop therefore stops on the first site other than the current one, so that the pick makes a
    // visible change.
    TOVTable& records = *browser->DataModule->LookupTable;
    for (records.First(); !records.Eof(); records.Next())
      if (records.GetRecordID() != before) break;
    picked = records.GetRecordID();
    return int(mrOk);
  };
  browser->PickFieldValue(table.FieldByName(QStringLiteral("siteP")));
  EXPECT_EQ(caption, QStringLiteral("Select a record from BOSite"));
  EXPECT_EQ(pickerColumns, QStringList({QStringLiteral("id"), QStringLiteral("code")}));
  EXPECT_EQ(browser->DataModule->LookupTable->TableName(), QStringLiteral("BOSite"));
  // Still -1 if the dialog was not opened, in which case the comparisons below would have nothing
  // to compare with.
  ASSERT_NE(picked, -1);
  // The pick opens an edit and leaves it open: the new value is in the record buffer and has not
  // been posted.
  EXPECT_EQ(table.State(), dsEdit);
  EXPECT_EQ(table.FieldByName(QStringLiteral("siteP"))->AsInteger(), picked);
  // The key part that belongs to the reference has to follow the new value at once, before any
  // post, or the column would go on showing the old site.
  EXPECT_EQ(table.FieldByName(QStringLiteral("siteP.code"))->AsString(),
            browser->DataModule->LookupTable->FieldByName(QStringLiteral("code"))->AsString());
  // Cancel leaves the record in edit with the value it had.
  answer = [](const TModalDialog&) { return int(mrCancel); };
  browser->PickFieldValue(table.FieldByName(QStringLiteral("siteP")));
  EXPECT_EQ(table.FieldByName(QStringLiteral("siteP"))->AsInteger(), picked);
  EXPECT_EQ(table.State(), dsEdit);
  // Drops the picked site, so the demo record keeps the value it started with.
  table.Cancel();
  Close(browser);
}

TEST_F(DataBrowserTest, AClassThatIsNotBrowsableRefusesItsPickAndAVirtualOneItsInsert) {
  TTestDataBrowser* browser = OpenBrowser(QStringLiteral("BOWarehouseItem"));
  TOVTable& table = *browser->DataModule->DetailTable;
  ASSERT_TRUE(table.Active());
  table.First();
  // The sites as a class with a hidden subclass would be: 15671, still in edit, value kept.
  TOVClassDetails* sites = browser->FindClassDetailsByName(QStringLiteral("BOSite"));
  ASSERT_TRUE(sites);
  // Changes the browser's own record of the class in place. It is set back to true before the
  // second half of the test, which uses the same browser.
  sites->Browsable = false;
  TField* site = table.FieldByName(QStringLiteral("siteP"));
  const int32_t before = site->AsInteger();
  browser->PickFieldValue(site);
  EXPECT_EQ(shown, QStringList({QStringLiteral("Error | Cannot select a foreign key because its class is virtual.")}));
  // The refusal comes after the table has been put into edit, so the edit has to be cancelled here
  // although no value was changed.
  EXPECT_EQ(table.State(), dsEdit);
  EXPECT_EQ(site->AsInteger(), before);
  table.Cancel();
  sites->Browsable = true;

  // The shown class as a derived browser may show a virtual one: 15672, still browsing.
  TOVClassDetails* shownClass = browser->CurrentClassDetails();
  ASSERT_TRUE(shownClass);
  shownClass->IsVirtual = true;
  // Clears the first message, so that the next comparison sees the second one alone.
  shown.clear();
  // The insert is stopped by an EAbort, thrown after the message has been shown. The table must be
  // back in browse state with no half-made record left in it.
  EXPECT_THROW(table.Insert(), EAbort);
  EXPECT_EQ(shown, QStringList({QStringLiteral("Error | Cannot insert in a virtual class.")}));
  EXPECT_EQ(table.State(), dsBrowse);
  shownClass->IsVirtual = false;
  Close(browser);
}

TEST_F(DataBrowserTest, TheContextNamesTheRecordItsAncestorsAndAReferenceUnderTheCursor) {
  TTestDataBrowser* browser = OpenBrowser(QStringLiteral("BOWarehouseItem"));
  TOVTable& table = *browser->DataModule->DetailTable;
  ASSERT_TRUE(table.Active());
  table.First();
  const int32_t item = table.GetRecordID();
  // The context is keyed by class name and field. The id of one record is entered under its own
  // class and under its ancestors, so a reader that knows only BO still finds the record.
  EXPECT_EQ(Context(browser, QStringLiteral("BOWarehouseItem.id")).ToInteger(), item);
  EXPECT_EQ(Context(browser, QStringLiteral("BOConstraint.id")).ToInteger(), item) << "an ancestor's key";
  EXPECT_EQ(Context(browser, QStringLiteral("BO.id")).ToInteger(), item);
  EXPECT_EQ(Context(browser, QStringLiteral("COV_PSU_ClassName")).ToString(), QStringLiteral("BOWarehouseItem"));
  // The cursor is not on a reference column yet, so the site is not part of the context.
  EXPECT_TRUE(Context(browser, QStringLiteral("BOSite.id")).IsEmpty());
  // The site column: the referenced site joins the context, once.
  const int siteColumn = Columns(browser->DetailDBGrid).indexOf(QStringLiteral("siteP"));
  ASSERT_GE(siteColumn, 0);
  browser->DetailDBGrid->SetSelectedIndex(siteColumn);
  // Called directly, so the test does not have to wait for the browser to publish the move to
  // another column by itself.
  browser->PublishContext();
  const int32_t site = table.FieldByName(QStringLiteral("siteP"))->AsInteger();
  EXPECT_EQ(Context(browser, QStringLiteral("BOSite.id")).ToInteger(), site);
  // The same column again publishes nothing: a context that was not rebuilt keeps a mark put in it.
  browser->GetMasterInterface()->Add(QStringLiteral("BO.id"), 0, OleVariant(item));
  browser->PublishContext();
  int32_t marks = 0;
  browser->GetMasterInterface()->Get_KeyCount(QStringLiteral("BO.id"), marks);
  EXPECT_EQ(marks, 2);
  // Another record is published at once, the context rebuilt.
  table.Next();
  // Makes sure the cursor really moved. On a table with one record the comparison that follows
  // would hold without anything having been published.
  ASSERT_NE(table.GetRecordID(), item);
  EXPECT_EQ(Context(browser, QStringLiteral("BOWarehouseItem.id")).ToInteger(), table.GetRecordID());
  browser->GetMasterInterface()->Get_KeyCount(QStringLiteral("BO.id"), marks);
  // The extra value added above is gone, which shows that the context was built from scratch and
  // not merely added to.
  EXPECT_EQ(marks, 1);
  // A class change with the table closed empties the context.
  browser->ClearClass();
  browser->PublishContext();
  EXPECT_EQ(ContextCount(browser), 0);
  Close(browser);
}

TEST_F(DataBrowserTest, AnInsertOnlyFieldIsWritableOnlyWhileInserting) {
  // A user-defined field's class is set when the field is made, never after.
  TTestDataBrowser* browser = OpenBrowser(QStringLiteral("BOUDF"));
  TOVTable& table = *browser->DataModule->DetailTable;
  ASSERT_TRUE(table.Active());
  // The entry form has to be open, as its controls are among the three places checked in each
  // step.
  browser->ToolbarButtonClick(browser->DataEntryButton, true);
  TField* classType = table.FieldByName(QStringLiteral("classType._Lookup_"));
  // Finds the column by its field name on each call, so no column pointer is kept while the table
  // changes state.
  const auto column = [&]() -> TColumn* {
    for (int i = 0; i < browser->DetailDBGrid->Columns().Count(); ++i)
      if (browser->DetailDBGrid->Columns()[i]->FieldName() == classType->FieldName()) return browser->DetailDBGrid->Columns()[i];
    return nullptr;
  };
  ASSERT_TRUE(column());
  // Looks at the direct children of the scroll box's client widget and takes the first lookup
  // combo box as the control of the class field. Without one it reports a failure, so the false it
  // returns is not mistaken for a writable control.
  const auto entryReadOnly = [&] {
    for (QWidget* child : browser->DataEntryScrollBox->Client()->Widget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (auto* combo = dynamic_cast<TOVDBLookupComboBox*>(child)) return combo->ReadOnly();
    ADD_FAILURE() << "no lookup combo box in the entry form";
    return false;
  };
  // The steps build on one another and cannot be reordered. The insert first cancels the edit of
  // the step before it, and the last step cancels the insert. The edit step is the telling one:
  // the record is open for changes, and the field still refuses them.
  struct Step {
    const char* what;
    std::function<void()> run;
    bool writable;
  } steps[] = {
      {"browse", [] {}, false},
      {"edit", [&] { table.Edit(); }, false},
      {"insert", [&] { table.Cancel(); table.Insert(); }, true},
      {"browse again", [&] { table.Cancel(); }, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.run();
    // The field, its grid column and its control in the entry form must agree in every state,
    // since the user can reach the value through the grid or the form.
    EXPECT_EQ(classType->ReadOnly(), !step.writable);
    EXPECT_EQ(column()->ReadOnly(), !step.writable);
    EXPECT_EQ(entryReadOnly(), !step.writable);
  }
  Close(browser);
}

TEST_F(DataBrowserTest, TheGridAndTheEntryFormNeverHideBothAndTheWidthIsKept) {
  TTestDataBrowser* browser = OpenBrowser(QStringLiteral("BOSite"));
  ASSERT_TRUE(browser->DataModule->DetailTable->Active());
  EXPECT_TRUE(browser->DataGridAppletTool->isVisible());
  EXPECT_FALSE(browser->DataEntryAppletTool->isVisible());
  // A disabled button is how the last visible part is protected: the grid cannot be switched off
  // while it stands alone. Once the entry form is open, the same button is enabled.
  EXPECT_FALSE(browser->GetToolbarButtonEnabledState(browser->GridButton)) << "the grid is the only part";
  // The entry form beside the grid, with a label and a control per column.
  browser->ToolbarButtonClick(browser->DataEntryButton, true);
  EXPECT_TRUE(browser->DataEntryAppletTool->isVisible());
  EXPECT_TRUE(browser->GetToolbarButtonEnabledState(browser->GridButton));
  // Takes the direct children alone, so the inner widgets of a compound control are not counted.
  const QList<QWidget*> controls =
      browser->DataEntryScrollBox->Client()->Widget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  // A lower bound of one widget per column, which leaves room for labels and other extras.
  EXPECT_GE(controls.size(), browser->DetailDBGrid->Columns().Count());
  // A width chosen by the test. It has to survive two things: the entry form being stretched while
  // the grid is hidden, and the move to a new browser further down.
  browser->DataEntryAppletTool->SetWidth(230);
  // The grid hidden: the entry form fills the applet; back, it has its width again.
  browser->ToolbarButtonClick(browser->GridButton, false);
  EXPECT_FALSE(browser->DataGridAppletTool->isVisible());
  EXPECT_FALSE(browser->GetToolbarButtonEnabledState(browser->DataEntryButton)) << "the last part stays";
  browser->ToolbarButtonClick(browser->GridButton, true);
  EXPECT_EQ(browser->DataEntryAppletTool->Width(), 230);
  // Kept for the next browser.
  browser->SaveClassContext();
  Close(browser);
  TTestDataBrowser* again = OpenBrowser(QStringLiteral("BOSite"));
  // OpenBrowser does not load the saved layout itself, so the test asks for it once the class is
  // shown.
  again->LoadClassContext();
  EXPECT_TRUE(again->DataGridAppletTool->isVisible());
  EXPECT_TRUE(again->DataEntryAppletTool->isVisible());
  EXPECT_EQ(again->DataEntryAppletTool->Width(), 230);
  Close(again);
}

// ---- The object-server top-tier browser

using OSTopTierDataBrowserTest = DataBrowserTest;

TEST_F(OSTopTierDataBrowserTest, TheRecordsNamedByTheirKeysShowReadOnlyUnderTheClassCaption) {
  auto* form = dynamic_cast<TOVOSTopTierDataBrowserForm*>(Execute(TopTierVerb));
  ASSERT_TRUE(form);
  // The interface is asked of the form's controller, which is the way another plug-in reaches the
  // form without knowing its class.
  ComPtr<IOVTopTierDataBrowser> browser = QueryTo<IOVTopTierDataBrowser>(form->FormControler()->GetUnknown());
  ASSERT_TRUE(browser);
  // As the top-tier plug-in fills it.
  browser->Set_ComponentID(QStringLiteral("C1"));
  browser->Set_TableName(QStringLiteral("BOSite"));
  // The names of the key fields. Each AddRecord below passes its values in the same order, one for
  // each name, so the table and the keys are set before the records are added.
  browser->Set_KeyFields(VarArrayOf({OleVariant(QStringLiteral("code"))}));
  browser->BeginUpdate();
  browser->AddRecord(VarArrayOf({OleVariant(QStringLiteral("S01"))}));
  browser->AddRecord(VarArrayOf({OleVariant(QStringLiteral("S02"))}));
  // Ends the batch. The table is read after this call and is expected to be open on the named
  // records.
  browser->EndUpdate();
  TOVTable& table = *form->DataModule->DetailTable;
  ASSERT_TRUE(table.Active());
  QStringList codes;
  for (table.First(); !table.Eof(); table.Next()) codes << table.FieldByName(QStringLiteral("code"))->AsString();
  EXPECT_EQ(codes, QStringList({QStringLiteral("S01"), QStringLiteral("S02")}));
  // This browser displays what it is given, so unlike the class browser above it must not let the
  // records be edited.
  EXPECT_TRUE(table.ReadOnly());
  // The caption ends with Site for the class BOSite, so it shows a readable class name and not the
  // one from the schema.
  EXPECT_TRUE(CaptionOf(form).endsWith(QStringLiteral(": Site"))) << CaptionOf(form).toStdString();
  EXPECT_EQ(browser->Get_ComponentID(), QStringLiteral("C1"));
  EXPECT_EQ(browser->Get_TableName(), QStringLiteral("BOSite"));
  Close(form);
}

TEST_F(OSTopTierDataBrowserTest, TwoKeysMakeAnOrOfAndsAndNoRecordShowsAllOrNoneByTheOption) {
  auto* form = dynamic_cast<TOVOSTopTierDataBrowserForm*>(Execute(TopTierVerb));
  ASSERT_TRUE(form);
  TOVTable& table = *form->DataModule->DetailTable;
  form->TableName = QStringLiteral("BOWarehouse");
  // The second key goes through a reference: a warehouse is named by its own code and the code of
  // its site.
  form->KeyFields = VarArrayOf({OleVariant(QStringLiteral("code")), OleVariant(QStringLiteral("siteP.code"))});
  form->BeginUpdate();
  form->AddRecord(VarArrayOf({OleVariant(QStringLiteral("S01-W1")), OleVariant(QStringLiteral("S01"))}));
  form->AddRecord(VarArrayOf({OleVariant(QStringLiteral("S02-W1")), OleVariant(QStringLiteral("S02"))}));
  // The values of one record are joined by AND and the records by OR, so a code from one record
  // cannot match together with the site of the other. The filter can be read before EndUpdate.
  // Runs of white space are folded first, so line breaks in the filter do not matter.
  EXPECT_EQ(table.Filter().AsString().simplified(),
            QStringLiteral("((code = 'S01-W1' AND siteP.code = 'S01') OR (code = 'S02-W1' AND siteP.code = 'S02'))"))
      << table.Filter().AsString().toStdString();
  form->EndUpdate();
  EXPECT_EQ(table.RecordCount(), 2);

  // An update in which no record is added. It must also drop the two warehouses of the update
  // before, or the filter would carry over to the sites.
  const int sites = [&] {
    form->TableName = QStringLiteral("BOSite");
    form->BeginUpdate();
    form->EndUpdate();
    return table.RecordCount();
  }();
  EXPECT_GE(sites, 2) << "every record by default";
  // The same empty update with the option turned off gives an empty table. The option is read when
  // the update runs, so changing it needs a new BeginUpdate and EndUpdate to take effect.
  form->Options->ShowAllRecords = false;
  form->BeginUpdate();
  form->EndUpdate();
  EXPECT_TRUE(table.IsEmpty()) << "none with the option off";

  // A name that is no class leaves the browser cleared.
  form->TableName = QStringLiteral("NoSuchClass");
  form->BeginUpdate();
  form->EndUpdate();
  // Checks both the state and the name: the sites shown before must not stay on the screen under a
  // table name that matches nothing.
  EXPECT_FALSE(table.Active());
  EXPECT_TRUE(table.TableName().isEmpty());
  Close(form);
}

TEST_F(OSTopTierDataBrowserTest, TheOptionsDialogSetsWhetherAllRecordsShowWithoutContext) {
  auto* form = dynamic_cast<TOVOSTopTierDataBrowserForm*>(Execute(TopTierVerb));
  ASSERT_TRUE(form);
  struct Step {
    TOVModalButton button;
    // The option starts out true. Cancel throws the click on the box away, so it stays true. The
    // first OK stores the unticked box as false. The second OK finds the box unticked, ticks it
    // and stores true. The steps depend on one another's result.
    bool checked, kept;  // the box as the dialog showed it, the option after the dialog
  } steps[] = {{ovmbCancel, true, true}, {ovmbOk, true, false}, {ovmbOk, false, true}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.button);
    // Starts as the opposite of what is expected, so the check after the dialog fails if the
    // dialog was never opened.
    bool checked = !step.checked;
    answer = [&](const TModalDialog& dialog) {
      auto* options = dynamic_cast<TOVOSTopTierDataBrowserOptionsForm*>(dialog.Window);
      // Some other dialog is cancelled instead of being treated as the options form.
      if (!options) return int(mrCancel);
      checked = options->ShowAllRecordsCheckBox->Checked();
      options->ShowAllRecordsCheckBox->click();
      // Presses the real button of the bar and returns the result code the form has afterwards, so
      // the form's own handling decides between keeping and discarding.
      options->OVModalButtonBar->ModalButton(step.button)->click();
      return int(options->ModalResultCode);
    };
    form->ToolbarButtonClick(form->OptionsButton, false);
    EXPECT_EQ(checked, step.checked);
    EXPECT_EQ(form->Options->ShowAllRecords, step.kept);
  }
  // The last answer refers to locals of the loop body that no longer exist. It is removed before
  // the form closes, since closing could ask a question.
  answer = nullptr;
  Close(form);
}

TEST_F(OSTopTierDataBrowserTest, ARestoredDocumentShowsItsClassAgain) {
  auto* form = dynamic_cast<TOVOSTopTierDataBrowserForm*>(Execute(TopTierVerb));
  ASSERT_TRUE(form);
  form->ComponentID = QStringLiteral("C7");
  form->TableName = QStringLiteral("BOSite");
  TRegistry registry;
  // The second argument lets the key be created. The registry object stays open on it, so both
  // forms work on the same key.
  ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\Software\\Fennmoor\\Test\\TopTier"), true));
  // Saved before the form is closed, as the component and table names live in the form.
  form->SaveContext(registry);
  Close(form);
  auto* restored = dynamic_cast<TOVOSTopTierDataBrowserForm*>(Execute(TopTierVerb));
  ASSERT_TRUE(restored);
  // Loading is enough to show the class: there is no BeginUpdate or EndUpdate here, and the table
  // must be open afterwards.
  restored->LoadContext(registry);
  EXPECT_EQ(restored->ComponentID, QStringLiteral("C7"));
  EXPECT_EQ(restored->TableName, QStringLiteral("BOSite"));
  ASSERT_TRUE(restored->DataModule->DetailTable->Active());
  // No record was named before the context was saved, so the sites appear unfiltered, which in the
  // demo means at least two.
  EXPECT_GE(restored->DataModule->DetailTable->RecordCount(), 2);
  Close(restored);
}

}  // namespace
