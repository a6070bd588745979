// The UDFs page in the System Administration host: the classes that can carry
// user-defined fields on the small demo and on two fixture schemas (one with
// a class that inherits the relation and declares it too, one with no class
// related at all), new fields committed at once and named only before their
// first post, a refused post keeping the class, and deleting a field.

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <QtTest/QTest>

#include "grids/OVDBGrid_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "platform/vcl/ListCtrls.h"
#include "plugins/baseosapplication/OVUDFForm_FRM.h"
#include "tests/plugins/BaseOSApplicationFixture.h"

namespace {

using namespace orvane::demo;

// "UDFFixture": the built-in classes, with an owner of user-defined fields
// and an heir that declares the relation again under its own name.
// "UDFNone": the built-in classes without any index over "BOUDFValue".
const QString kFixtureSchema = QStringLiteral("UDFFixture");
const QString kNoneSchema = QStringLiteral("UDFNone");
// The heir reaches "BOUDFValue" by two indexes: "UDFValuePV", inherited from the owner, and
// "ownUDFValuePV", which it declares itself. That double path is what makes it turn up twice in
// the class list. The ids 2040 and 2041 come back in the tests as the expected class ids, so a
// change here must be made there too.
const char* const kOwnerClasses[] = {
    R"({"name": "TestUDFOwner", "id": 2040, "parent": "BO", "fields": [
      {"name": "code", "type": "string", "size": 100},
      {"name": "UDFValuePV", "type": "index", "class": "BOUDFValue", "detail": "boP"}]})",
    R"({"name": "TestUDFHeir", "id": 2041, "parent": "TestUDFOwner", "fields": [
      {"name": "ownUDFValuePV", "type": "index", "class": "BOUDFValue", "detail": "boP"}]})"};

// The work sits in the initialiser of a function-local static, so it runs once per process however
// many tests ask for it. The outcome is remembered as well: if the first attempt fails, each later
// call returns false without trying again.
bool AddFixtureSchemas() {
  static const bool added = [] {
    QFile builtin(QStringLiteral(":/orvane/schema/Orvane.json"));
    if (!builtin.open(QIODevice::ReadOnly)) return false;
    const QJsonObject json = QJsonDocument::fromJson(builtin.readAll()).object();
    // Assigning a QJsonObject gives an independent value, so renaming and extending this one
    // leaves the parsed schema untouched for the second fixture built below.
    QJsonObject fixture = json;
    fixture[QStringLiteral("name")] = kFixtureSchema;
    QJsonArray classes = json.value(u"classes").toArray();
    for (const char* c : kOwnerClasses) classes.append(QJsonDocument::fromJson(c).object());
    fixture[QStringLiteral("classes")] = classes;
    QJsonObject none = json;
    none[QStringLiteral("name")] = kNoneSchema;
    QJsonArray stripped;
    for (const QJsonValue& value : json.value(u"classes").toArray()) {
      QJsonObject c = value.toObject();
      QJsonArray fields;
      // A field is dropped only if it is both an index and over "BOUDFValue". One that merely
      // mentions that class with another type is kept, and so is an index over another class.
      for (const QJsonValue& f : c.value(u"fields").toArray())
        if (f.toObject().value(u"class").toString() != QLatin1String("BOUDFValue") ||
            f.toObject().value(u"type").toString() != QLatin1String("index"))
          fields.append(f);
      // The object taken from the array is a copy, so the filtered fields have to be put into it
      // and the copy collected in a new array.
      c[QStringLiteral("fields")] = fields;
      stripped.append(c);
    }
    none[QStringLiteral("classes")] = stripped;
    auto& server = orvane::EmbeddedServer::Instance();
    // The && stops at the first refusal, so the schema without the relation is added only once the
    // one with the owner and the heir has been accepted.
    return server.AddSchema(orvane::Schema::FromJson(QJsonDocument(fixture).toJson(QJsonDocument::Compact))) &&
           server.AddSchema(orvane::Schema::FromJson(QJsonDocument(none).toJson(QJsonDocument::Compact)));
  }();
  return added;
}

// Order and duplicates are kept, because the expected lists check both.
std::vector<QString> Names(const std::vector<TOVUDFClass>& classes) {
  std::vector<QString> names;
  for (const TOVUDFClass& c : classes) names.push_back(c.Name);
  return names;
}

QStringList ListItems(TOVUDFForm* page) {
  QStringList items;
  TStrings& strings = page->UDFTablesListBox->Items();
  for (int i = 0; i < strings.Count(); ++i) items << strings.Get(i);
  return items;
}

// The list box carries the class id in each item's object slot, as an integer cast to a pointer.
// It is cast back here and must never be dereferenced.
int32_t ClassOfItem(TOVUDFForm* page, int index) {
  return int32_t(reinterpret_cast<intptr_t>(page->UDFTablesListBox->Items().GetObject(index)));
}

// Tests call OpenPage first, since it fills the page and table pointers that the other helpers use
// without a null check. After a dialog is closed they must be taken anew by another OpenPage
// before they are used.
class UDFPageTest : public BaseOSApplicationFixture {
 protected:
  // The page on the database the user logs on to.
  TOVUDFForm* OpenPage() {
    LogOn(kAdministrator);
    AddPage(UDFsVerbGUID, QStringLiteral("UDFs"), TOVContainedFormClass::Of<TOVUDFForm>());
    OpenDialog();
    QCoreApplication::processEvents();
    // The page is taken by the same index, 1, whose tab has just been selected.
    SelectTab(1);
    page = Page<TOVUDFForm>(1);
    // A missing page leaves the table null and returns null, so callers wrap the call in
    // ASSERT_TRUE and stop before touching either pointer.
    table = page ? page->Module()->UDFTable : nullptr;
    return page;
  }
  // The database of a fixture schema, made once, in place of the demo.
  void UseFixtureDatabase(const QString& schemaName) {
    // A failed ASSERT returns only from the function it stands in. Callers therefore wrap this one
    // in ASSERT_NO_FATAL_FAILURE, or they would go on with the previous database.
    ASSERT_TRUE(AddFixtureSchemas());
    // The lower-case name serves for both the database and its text file: "UDFFixture" gives
    // "udffixture" and "udffixture.txt" in the directory above the data directory.
    const QString name = schemaName.toLower();
    ASSERT_NO_FATAL_FAILURE(CopyStored(name, [&] {
      QFile file(DataDir() + QStringLiteral("/../") + name + QStringLiteral(".txt"));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      // The administrator is the only record, so a fixture database starts with no user-defined
      // fields. The password is not part of the text but is passed separately to the call that
      // creates the database.
      file.write("SYSUser id=1 name=\"admin\" isAdmin=true\n");
      // Closing writes out the buffered text before the server opens the file by its name.
      file.close();
      QString error;
      ASSERT_EQ(orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
                    schemaName, QStringLiteral("2_008"), name, file.fileName(),
                    {{QString::fromLatin1(kAdministrator), kDemoAdminPassword}}, &error),
                0)
          << error.toStdString();
    }));
    Connect(schemaName, QStringLiteral("2_008"), name, QString::fromLatin1(kAdministrator), kDemoAdminPassword);
  }
  void Click(const QString& name) {
    const int index = page->UDFTablesListBox->Items().IndexOf(name);
    ASSERT_GE(index, 0) << name.toStdString();
    // As the user does: the box tells only of clicks.
    TListBox& box = *page->UDFTablesListBox;
    // The rectangle of an item is given in viewport coordinates, so an item scrolled out of view
    // would put the click outside the visible area. Scrolling comes first for that reason.
    box.scrollToItem(box.item(index));
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, box.visualItemRect(box.item(index)).center());
    QCoreApplication::processEvents();
  }
  // Reading the names moves the table's cursor to the end, so a test that next needs a certain row
  // has to locate it. A closed table gives an empty list just as an empty one does; tests that
  // care check Active as well.
  QStringList GridNames() {
    QStringList names;
    if (!table->Active()) return names;
    for (table->First(); !table->Eof(); table->Next())
      names << table->FieldByName(QStringLiteral("description"))->AsString();
    return names;
  }
  TField* Name() { return table->FieldByName(QStringLiteral("description")); }

  TOVUDFForm* page = nullptr;
  TOVTable* table = nullptr;
};

// The fields stored on the server, read by a session of their own, as "name:class".
QStringList StoredFields() {
  TRawDemoSession raw(kAdministrator);
  const OAString names[] = {u"description", u"classType"};
  const OAHandle cursor = OACreateCursor(OAGetRootTrn(raw.session), u"BOUDF", names, 2, u"", 0);
  OARecordValues record{};
  QStringList fields;
  // A null cursor or a first call that returns non-zero gives an empty list, so a failed read
  // looks the same as no fields. Checks that a field is absent are therefore paired with checks
  // that another one is present.
  while (cursor && OAGetNextRecord(cursor, &record) == 0)
    fields << QString::fromUtf16(static_cast<const char16_t*>(record.values[0].value.asString)) + u':' +
                  QString::number(record.values[1].value.asInt);
  // The cursor belongs to the raw session and is released while that session still exists; the
  // session itself ends with the function.
  if (cursor) OAReleaseCursor(cursor);
  fields.sort();
  return fields;
}

// How many values of user-defined fields the server holds.
int StoredValueCount() {
  TRawDemoSession raw(kAdministrator);
  const OAString names[] = {u"value"};
  const OAHandle cursor = OACreateCursor(OAGetRootTrn(raw.session), u"BOUDFValue", names, 1, u"", 0);
  OARecordValues record{};
  int count = 0;
  while (cursor && OAGetNextRecord(cursor, &record) == 0) ++count;
  if (cursor) OAReleaseCursor(cursor);
  return count;
}

}  // namespace

TEST_F(UDFPageTest, RelatedClassesComeEachWithItsDescendantsAfterIt) {
  // The heir's two places follow from the order: "TestUDFHeir" sorts before "TestUDFOwner" and
  // comes first for its own declaration, then again right after the owner as its descendant.
  const struct {
    QString schema;  // empty: the demo
    std::vector<QString> expected;
  } cases[] = {
      // The server names its classes in alphabetical order.
      {{},
       {"BOProductionResource", "BOSite", "BOWarehouseItem", "BOWarehouseSKUItem", "BOWarehouseItemFamily",
        "BOProjectWarehouseSKUItem"}},
      {kFixtureSchema,
       {"BOProductionResource", "BOSite", "BOWarehouseItem", "BOWarehouseSKUItem", "BOWarehouseItemFamily",
        "BOProjectWarehouseSKUItem", "TestUDFHeir", "TestUDFOwner", "TestUDFHeir"}},
      {kNoneSchema, {}},
  };
  // The demo case has to stay first: an empty schema name means the connection the fixture already
  // has, and UseFixtureDatabase replaces that connection for the cases after it.
  for (const auto& c : cases) {
    if (!c.schema.isEmpty()) ASSERT_NO_FATAL_FAILURE(UseFixtureDatabase(c.schema));
    ASSERT_TRUE(session->CheckConnected()) << c.schema.toStdString();
    const std::vector<TOVUDFClass> classes = UDFClasses(*session);
    EXPECT_EQ(Names(classes), c.expected) << c.schema.toStdString();
    // Ids as the schema numbers the classes.
    const QHash<QString, int32_t> ids{{"BOSite", 40},        {"BOWarehouseItem", 17},       {"BOWarehouseSKUItem", 43},
                                      {"BOWarehouseItemFamily", 16}, {"BOProjectWarehouseSKUItem", 137},
                                      {"BOProductionResource", 116}, {"TestUDFOwner", 2040},  {"TestUDFHeir", 2041}};
    // A name missing from the table gives 0, so an unexpected class fails here too. Both entries
    // of the heir must carry 2041, and for the schema without related classes the loop has nothing
    // to check.
    for (const TOVUDFClass& udf : classes) EXPECT_EQ(udf.ClassID, ids.value(udf.Name)) << udf.Name.toStdString();
  }
}

TEST_F(UDFPageTest, TheListIsSortedWithTheClassIdsAndShowsTheFieldsOfTheChosenClass) {
  ASSERT_TRUE(OpenPage());
  EXPECT_EQ(ListItems(page), (QStringList{"BOProductionResource", "BOProjectWarehouseSKUItem", "BOSite",
                                          "BOWarehouseItem", "BOWarehouseItemFamily", "BOWarehouseSKUItem"}));
  // Item 3 of the sorted list is "BOWarehouseItem", whose id is 17. The id must travel with its
  // text when the list is sorted, or a click would show another class's fields.
  EXPECT_EQ(ClassOfItem(page, 3), 17);
  // No click has been made yet: opening the page chooses the first item and loads its fields by
  // itself.
  EXPECT_EQ(page->UDFTablesListBox->ItemIndex(), 0);
  EXPECT_EQ(page->SelectedIndex, 0);
  ASSERT_TRUE(table->Active());
  EXPECT_EQ(GridNames(), QStringList{QStringLiteral("Criticality")});
  ASSERT_NO_FATAL_FAILURE(Click(QStringLiteral("BOWarehouseItem")));
  EXPECT_EQ(page->SelectedIndex, 3);
  EXPECT_EQ(GridNames(), (QStringList{"Handling", "Shelf"}));
  EXPECT_EQ(Name()->DisplayLabel(), QStringLiteral("Name"));
  EXPECT_TRUE(Name()->ReadOnly()) << "an existing field cannot be renamed";
  EXPECT_EQ(Messages, QStringList());
}

TEST_F(UDFPageTest, ANewFieldTakesTheClassAndIsCommittedAtOnceAndNamedOnlyBeforeItsFirstPost) {
  ASSERT_TRUE(OpenPage());
  ASSERT_NO_FATAL_FAILURE(Click(QStringLiteral("BOSite")));
  page->UDFNavigator->BtnClick(nbInsert);
  ASSERT_EQ(table->State(), dsInsert);
  EXPECT_FALSE(Name()->ReadOnly());
  // The insert fills in the class from the chosen item, here 40 for "BOSite"; the user enters only
  // the name.
  EXPECT_EQ(table->FieldByName(QStringLiteral("classType"))->AsInteger(), 40);
  Name()->SetAsString(QStringLiteral("Climate"));
  page->UDFNavigator->BtnClick(nbPost);
  EXPECT_EQ(table->State(), dsBrowse);
  EXPECT_TRUE(Name()->ReadOnly());
  // The dialog is still open and OK has not been pressed, so the field can be on the server only
  // if the post itself committed it.
  EXPECT_TRUE(StoredFields().contains(QStringLiteral("Climate:40"))) << StoredFields().join(u' ').toStdString();
  EXPECT_EQ(GridNames(), (QStringList{"Climate", "Manager", "Region"}));
  // Another class shows only its own; back again, the new one is there.
  ASSERT_NO_FATAL_FAILURE(Click(QStringLiteral("BOWarehouseItem")));
  EXPECT_EQ(GridNames(), (QStringList{"Handling", "Shelf"}));
  ASSERT_NO_FATAL_FAILURE(Click(QStringLiteral("BOSite")));
  EXPECT_EQ(GridNames(), (QStringList{"Climate", "Manager", "Region"}));
  EXPECT_EQ(Messages, QStringList());
}

TEST_F(UDFPageTest, AnEmptyPendingNameKeepsThePreviousClass) {
  ASSERT_TRUE(OpenPage());
  ASSERT_NO_FATAL_FAILURE(Click(QStringLiteral("BOSite")));
  const int site = page->UDFTablesListBox->ItemIndex();
  page->UDFNavigator->BtnClick(nbInsert);
  // Choosing another class first tries to post the pending row. The post is refused because the
  // name is empty, and the list goes back to the item it was on.
  ASSERT_NO_FATAL_FAILURE(Click(QStringLiteral("BOWarehouseItem")));
  EXPECT_EQ(page->UDFTablesListBox->ItemIndex(), site);
  EXPECT_EQ(page->SelectedIndex, site);
  EXPECT_EQ(table->State(), dsInsert) << "the new field is still there to be named";
  EXPECT_EQ(Forms, QStringList{QStringLiteral("Errors")}) << "why it stays";
  // Named, it goes in under the class it was begun on.
  Name()->SetAsString(QStringLiteral("Zone"));
  // The same click now succeeds: the pending row is posted on the way, and only then does the grid
  // change to the other class. It is stored with 40, the class it was begun on, not 17, the class
  // clicked.
  ASSERT_NO_FATAL_FAILURE(Click(QStringLiteral("BOWarehouseItem")));
  EXPECT_EQ(GridNames(), (QStringList{"Handling", "Shelf"}));
  EXPECT_TRUE(StoredFields().contains(QStringLiteral("Zone:40")));
}

TEST_F(UDFPageTest, DeletingAFieldRemovesItFromTheServer) {
  ASSERT_TRUE(OpenPage());
  ASSERT_NO_FATAL_FAILURE(Click(QStringLiteral("BOProductionResource")));
  page->UDFNavigator->BtnClick(nbInsert);
  Name()->SetAsString(QStringLiteral("Shift"));
  page->UDFNavigator->BtnClick(nbPost);
  ASSERT_TRUE(StoredFields().contains(QStringLiteral("Shift:116")));
  // Any message that comes up is answered with OK, so that a delete is not held up waiting for a
  // user.
  OnMessage = [](const TModalDialog&) { return int(mrOk); };
  page->UDFNavigator->SetConfirmDelete(false);
  page->UDFNavigator->BtnClick(nbDelete);
  EXPECT_EQ(GridNames(), QStringList{QStringLiteral("Criticality")});
  EXPECT_FALSE(StoredFields().contains(QStringLiteral("Shift:116")));
  // One with values on the demo's resources: they go with it.
  const int values = StoredValueCount();
  // GridNames left the cursor at the end of the table, and the delete button works on the current
  // row, so the row is located first.
  ASSERT_TRUE(table->Locate(QStringLiteral("description"), OleVariant(QStringLiteral("Criticality")), {}));
  page->UDFNavigator->BtnClick(nbDelete);
  EXPECT_EQ(GridNames(), QStringList());
  EXPECT_FALSE(StoredFields().contains(QStringLiteral("Criticality:116"))) << Messages.join(u'|').toStdString();
  EXPECT_TRUE(StoredFields().contains(QStringLiteral("Shelf:17")));
  EXPECT_LT(StoredValueCount(), values);
  EXPECT_GT(StoredValueCount(), 0) << "the values of the other fields stay";
}

TEST_F(UDFPageTest, OnFixtureSchemasAnHeirComesTwiceAndNoRelatedClassGivesAClosedGrid) {
  ASSERT_NO_FATAL_FAILURE(UseFixtureDatabase(kFixtureSchema));
  ASSERT_TRUE(OpenPage());
  QStringList items = ListItems(page);
  EXPECT_EQ(items.count(QStringLiteral("TestUDFHeir")), 2);
  EXPECT_EQ(items.count(QStringLiteral("TestUDFOwner")), 1);
  // The dialog on the first database is closed before the connection is changed to the other one.
  CloseDialog();

  ASSERT_NO_FATAL_FAILURE(UseFixtureDatabase(kNoneSchema));
  ASSERT_TRUE(OpenPage());
  EXPECT_EQ(ListItems(page), QStringList());
  // With no items nothing can be chosen, so both the box and the page report -1 and the table is
  // never opened. The grid's own data set is checked as well, and no message may appear.
  EXPECT_EQ(page->UDFTablesListBox->ItemIndex(), -1);
  EXPECT_EQ(page->SelectedIndex, -1);
  EXPECT_FALSE(table->Active());
  EXPECT_EQ(page->UDFGrid->DataSource()->DataSet()->Active(), false);
  EXPECT_EQ(Messages, QStringList());
}

TEST_F(UDFPageTest, AReadOnlyDialogGivesAReadOnlyPageAndCancelKeepsWhatWasCommitted) {
  // The right is set on the administration dialog's verb, not on the page's own, so the test shows
  // the page taking over the read-only state of its host.
  browser->Rights[AdministrationVerbGUID] = AccessRightReadOnly;
  ASSERT_TRUE(OpenPage());
  EXPECT_TRUE(page->Module()->UDFAutoCommitTransaction->GetReadOnly());
  EXPECT_TRUE(page->UDFGrid->ReadOnly());
  EXPECT_FALSE(table->CanModify());
  CloseDialog();

  browser->Rights.clear();
  ASSERT_TRUE(OpenPage());
  EXPECT_FALSE(page->Module()->UDFAutoCommitTransaction->GetReadOnly());
  ASSERT_NO_FATAL_FAILURE(Click(QStringLiteral("BOSite")));
  page->UDFNavigator->BtnClick(nbInsert);
  Name()->SetAsString(QStringLiteral("Climate"));
  page->UDFNavigator->BtnClick(nbPost);
  // Cancel cannot take the field back, because its post was committed on its own before the button
  // was pressed.
  dialog->ButtonClick(ovmbCancel);
  CloseDialog();
  EXPECT_TRUE(StoredFields().contains(QStringLiteral("Climate:40")));
}
