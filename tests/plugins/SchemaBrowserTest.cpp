// The Schema Browser over the small demo made under a fixture schema (a
// process of its own: one demo schema a process): the built-in schema with
// classes flagged computed, private and transient, a key through two
// references, a memo string, an N-N index, own and inherited relations.

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include "controls/OVAppletTool_CMP.h"
#include "orvane/server/Schema.h"
#include "orvane/server/Server.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/plugins/PreSalesUtilitiesFixture.h"

namespace {

// Classes appended to the built-in ones, each shaped for a particular check. The key of PSULine
// leads through partP into the key of PSUPart, and from there through ownerP into that of
// PSUOwner. partPV names its "detail" field and linkedPartPV does not, which is the difference
// between the expected texts "PSUPart" and "PSUPart (N-N)". The size 0 of notes is what makes it
// read as a memo. PSUPlain has neither indexes nor subclasses, so two tabs have nothing to show.
const char* const kFixtureClasses = R"([
  {"name": "PSUOwner", "id": 2100, "parent": "BO", "flags": ["computed", "private"], "indexes": {"primaryPV": ["tag"]},
   "fields": [{"name": "tag", "type": "string", "size": 20}, {"name": "notes", "type": "string", "size": 0},
              {"name": "kind", "type": "enumerated", "enum": 1},
              {"name": "partPV", "type": "index", "class": "PSUPart", "detail": "ownerP"},
              {"name": "linkedPartPV", "type": "index", "class": "PSUPart"}]},
  {"name": "PSUPart", "id": 2101, "parent": "BO", "flags": ["transient"], "indexes": {"primaryPV": ["ownerP", "num"]},
   "fields": [{"name": "ownerP", "type": "reference", "class": "PSUOwner"}, {"name": "num", "type": "integer"}]},
  {"name": "PSULine", "id": 2102, "parent": "BO", "indexes": {"primaryPV": ["partP", "seq"]},
   "fields": [{"name": "partP", "type": "reference", "class": "PSUPart"}, {"name": "seq", "type": "integer"}]},
  {"name": "PSUSubOwner", "id": 2103, "parent": "PSUOwner", "fields": [{"name": "extra", "type": "double"}]},
  {"name": "PSUPlain", "id": 2104, "parent": "BO", "fields": [{"name": "flag", "type": "boolean"}]}
])";

// Puts the extended schema in place before the base fixture starts, then gives the tests helpers
// that turn lists and tabs into plain strings, so that a whole view is compared in one
// expectation.
class SchemaBrowserTest : public PreSalesUtilitiesFixture {
 protected:
  void SetUp() override {
    // A function-local static, so the schema is built and added once a process; later tests only
    // check the stored result. If the resource cannot be opened or the schema is refused, the
    // stored value is false and SetUp fails for each test of the process.
    static const bool added = [] {
      QFile builtin(QStringLiteral(":/orvane/schema/Orvane.json"));
      if (!builtin.open(QIODevice::ReadOnly)) return false;
      QJsonObject json = QJsonDocument::fromJson(builtin.readAll()).object();
      // The copy gets the name that DemoSchemaName returns; the two must stay equal.
      json[QStringLiteral("name")] = QStringLiteral("PSUFixture");
      // This is a copy of the array inside the object: appending to it leaves json unchanged until
      // the array is stored back under the same key.
      QJsonArray classes = json.value(u"classes").toArray();
      for (const QJsonValue& cls : QJsonDocument::fromJson(kFixtureClasses).array()) classes.append(cls);
      json[QStringLiteral("classes")] = classes;
      return orvane::EmbeddedServer::Instance().AddSchema(
          orvane::Schema::FromJson(QJsonDocument(json).toJson(QJsonDocument::Compact)));
    }();
    // Checked before the base SetUp, since the demo is made under this schema and needs it to be
    // there. A fatal failure here also keeps the test body from running.
    ASSERT_TRUE(added);
    PreSalesUtilitiesFixture::SetUp();
  }
  QString DemoSchemaName() const override { return QStringLiteral("PSUFixture"); }

  TOVSchemaBrowserForm* OpenSchema() { return Open<TOVSchemaBrowserForm>(SchemaBrowserVerbGUID); }
  // One string a row, in the order shown, with the cells joined by a bar. An empty last cell still
  // leaves its bar, as in "extra|PSUSubOwner|Double|".
  static QStringList Rows(TListView* list) {
    QStringList rows;
    for (int i = 0; i < list->ItemCount(); ++i) {
      QStringList cells;
      for (int c = 0; c < list->columnCount(); ++c) cells << list->Items(i)->text(c);
      rows << cells.join(u'|');
    }
    return rows;
  }
  // Hidden pages still count in PageCount, so a tab that a class does not need is told by
  // TabVisible and not by its absence.
  static QStringList Tabs(TOVSchemaBrowserForm* form) {
    QStringList tabs;
    for (int i = 0; i < form->DetailsPageControl->PageCount(); ++i)
      if (form->DetailsPageControl->Pages(i)->TabVisible()) tabs << form->DetailsPageControl->Pages(i)->Caption();
    return tabs;
  }
  // ASSERT_TRUE only returns from this helper. Callers wrap it in ASSERT_NO_FATAL_FAILURE, or the
  // test would go on with the details of the class shown before.
  void Show(TOVSchemaBrowserForm* form, const QString& name) {
    auto* details = form->FindByName(name);
    ASSERT_TRUE(details) << name.toStdString();
    form->ShowClass(details);
  }
};

TEST_F(SchemaBrowserTest, AKeyThroughTwoReferencesListsItsPathWithTheLastPartsClass) {
  TOVSchemaBrowserForm* form = OpenSchema();
  ASSERT_TRUE(form);
  ASSERT_NO_FATAL_FAILURE(Show(form, QStringLiteral("PSULine")));
  EXPECT_EQ(form->ClassNameEdit->Text(), "PSULine");
  EXPECT_EQ(form->AncestorEdit->Text(), "BO");
  // The key partP, seq unfolds step by step: partP gives the key of PSUPart, which is ownerP and
  // num, and ownerP gives tag of PSUOwner. The second column is the class that holds the last part
  // of the path. The rows are expected in alphabetical order, so num comes before ownerP although
  // the schema lists them the other way round.
  EXPECT_EQ(Rows(form->PrimaryKeysListView),
            QStringList({"partP.num|PSUPart", "partP.ownerP.tag|PSUOwner", "seq|PSULine"}));
  // No class has PSULine as its parent, so there is no Descendants tab.
  EXPECT_EQ(Tabs(form), QStringList({"Primary Keys", "Fields", "Indexes"}));
  EXPECT_EQ(Rows(form->IndexesListView), QStringList{"primaryPV"});
  EXPECT_FALSE(form->ComputedCheckBox->Checked());
}

TEST_F(SchemaBrowserTest, FieldsShowTheirOwnersTypesAndInfo) {
  TOVSchemaBrowserForm* form = OpenSchema();
  ASSERT_TRUE(form);
  ASSERT_NO_FATAL_FAILURE(Show(form, QStringLiteral("PSUSubOwner")));
  const QStringList rows = Rows(form->FieldsListView);
  // The second column is the declaring class: a subclass lists the fields of its own, of PSUOwner
  // and of BO. Only these rows are looked for, as BO may bring more.
  for (const char* row : {"tag|PSUOwner|String|size: 20", "notes|PSUOwner|String|BLOB (memo)", "kind|PSUOwner|Enumerated|id: 1",
                          "partPV|PSUOwner|Index|PSUPart", "linkedPartPV|PSUOwner|Index|PSUPart (N-N)",
                          "extra|PSUSubOwner|Double|", "uniqueCode|BO|String|size: 250"})
    EXPECT_TRUE(rows.contains(QLatin1String(row))) << row << "\n" << rows.join(u'\n').toStdString();
  // The name is the first cell, so sorting the joined rows checks the order by field name.
  QStringList sorted = rows;
  sorted.sort();
  EXPECT_EQ(rows, sorted);
  // The flags of the class from the server; the subclass has none of its parent's flags unless the server says so.
  ASSERT_NO_FATAL_FAILURE(Show(form, QStringLiteral("PSUOwner")));
  EXPECT_TRUE(form->ComputedCheckBox->Checked());
  EXPECT_TRUE(form->PrivateCheckBox->Checked());
  EXPECT_FALSE(form->TransientCheckBox->Checked());
  EXPECT_FALSE(form->VirtualCheckBox->Checked());
  EXPECT_EQ(Tabs(form), QStringList({"Primary Keys", "Fields", "Indexes", "Descendants"}));
  EXPECT_EQ(Rows(form->DescendantsListView), QStringList{"PSUSubOwner"});
  ASSERT_NO_FATAL_FAILURE(Show(form, QStringLiteral("PSUPart")));
  EXPECT_TRUE(form->TransientCheckBox->Checked());
  EXPECT_EQ(Rows(form->PrimaryKeysListView), QStringList({"num|PSUPart", "ownerP.tag|PSUOwner"}));
  // Without global indexes and subclasses: neither tab.
  ASSERT_NO_FATAL_FAILURE(Show(form, QStringLiteral("PSUPlain")));
  EXPECT_EQ(Tabs(form), QStringList({"Primary Keys", "Fields"}));
}

TEST_F(SchemaBrowserTest, TheTypeColumnNamesEveryAPIType) {
  TOVSchemaBrowserForm* form = OpenSchema();
  ASSERT_TRUE(form);
  // Types as the server describes them, over every class: each name is the table's.
  const QStringList names{"Undefined", "ID", "Boolean", "Integer", "Duration", "Double", "Date-Time", "Unsigned Integer",
                          "Unsigned Long", "String", "Enumerated", "Foreign Key", "Foreign Key Condition", "Null",
                          "Index", "Currency", "BLOB"};
  QSet<QString> seen;
  for (const char* cls : {"PSUOwner", "PSUSubOwner", "PSUPart", "PSUPlain", "BOItem", "BOWarehouseItem", "BOCalendar"}) {
    ASSERT_NO_FATAL_FAILURE(Show(form, QLatin1String(cls)));
    int32_t count = 0;
    // The server is asked directly, and its answer is compared with what the form shows for the
    // same class.
    const OAFieldDescription* fields = session->GetFieldDescriptions(session->GetClassID(QLatin1String(cls)), true, count);
    for (int32_t i = 0; i < count; ++i) {
      const QString name = ConvertAPIStringToWideString(fields[i].name);
      for (int r = 0; r < form->FieldsListView->ItemCount(); ++r)
        if (form->FieldsListView->Items(r)->text(0) == name) {
          // A code past the end of the list gives an empty string from value(), which then differs
          // from any name shown.
          EXPECT_EQ(form->FieldsListView->Items(r)->text(2), names.value(fields[i].type)) << cls << "." << name.toStdString();
          seen << form->FieldsListView->Items(r)->text(2);
        }
    }
  }
  // A field that is not found in the list is passed over without a failure. These checks make sure
  // that the loop really compared something.
  EXPECT_TRUE(seen.contains("Date-Time"));
  EXPECT_TRUE(seen.contains("Foreign Key"));
  EXPECT_TRUE(seen.contains("Boolean"));
}

TEST_F(SchemaBrowserTest, ItFollowsADataBrowserAndAnUnknownClassClearsTheDetails) {
  TOVSchemaBrowserForm* form = OpenSchema();
  ASSERT_TRUE(form);
  // The selector is used by hand first, so that the checks below can tell a picker hidden by the
  // master from one that was never open.
  form->ToolbarButtonClick(form->ClassSelectorButton, true);
  auto* browser = Open<TOVDataBrowserForm>(DataBrowserVerbGUID);
  ASSERT_TRUE(browser);
  ASSERT_TRUE(browser->Picker->SelectInList(QStringLiteral("BOItem")));
  browser->Picker->ListBox->Click();
  ComPtr<IOVMasterData> master = browser->GetMasterInterface();
  OleVariant value;
  master->Get_ValueForKey(QStringLiteral("COV_PSU_ClassName"), 0, value);
  EXPECT_EQ(value.ToString(), "BOItem");
  // The notification is called directly, so the test needs no link between the two windows.
  form->Notified(master.get(), true);
  EXPECT_EQ(form->ClassNameEdit->Text(), "BOItem");
  // While a master chooses the class, the form's own picker is hidden and its button disabled.
  EXPECT_FALSE(form->Picker->Tool->isVisible());
  EXPECT_FALSE(form->GetToolbarButtonEnabledState(form->ClassSelectorButton));

  // Emptied first, so that the unknown name replaces BOItem under the key instead of joining it.
  OleCheck(master->Clear());
  OleCheck(master->Add(QStringLiteral("COV_PSU_ClassName"), 0, OleVariant(QStringLiteral("NoSuchClass"))));
  form->Notified(master.get(), true);
  // The details must not keep showing BOItem when the new name finds no class.
  EXPECT_EQ(form->ShownClass(), nullptr);
  EXPECT_EQ(form->ClassNameEdit->Text(), QString());
  EXPECT_EQ(form->FieldsListView->ItemCount(), 0);

  form->MasterConnectionClosing(nullptr);
  EXPECT_TRUE(form->Picker->Tool->isVisible());
  EXPECT_TRUE(form->GetToolbarButtonEnabledState(form->ClassSelectorButton));
  // Hiding the picker for the master did not overwrite the remembered choice of the user.
  EXPECT_TRUE(form->PickerRememberedVisible());
}

}  // namespace
