// The items where-used report over the small demo: a component's parents in
// code order under its warehouse item, an unused item, the options' picks
// and the missing item.

#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtCore/QTemporaryDir>
#include <map>
#include <set>

#include "controls/OVButtonEdit_CMP.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/modalpicker/OVModalPickerForm_FRM.h"
#include "plugins/reports/OVWhereUsedItemOptionsForm_FRM.h"
#include "plugins/reports/OVWhereUsedItemReportForm_FRM.h"
#include "tests/plugins/PlanningReportsFixture.h"

namespace {

using WUR = TOVWhereUsedItemReportForm;

// Drives the where-used report through its previewer on the demo database and compares it with
// parents read straight from the BOM table. SetUp leaves the previewer, report and options
// pointers that the tests share. A test puts an item into the options, calls Preview, then looks
// at Dialogs, the header captions and the usage rows. ParentsByComponent supplies the expected
// codes and UsageRows the ones the report would print; both need the previewer open first.
class WhereUsedReportTest : public PlanningReportsFixture {
 protected:
  void SetUp() override {
    PlanningReportsFixture::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the report would be opened on a half-built fixture.
    if (HasFatalFailure()) return;
    previewer = OpenReport(WhereUsedReportVerbGUID, report, options);
    // A fatal failure in SetUp makes GoogleTest skip the test body, which is why the tests use the
    // three pointers without checking them again.
    ASSERT_TRUE(previewer && report && options);
  }
  // Per component warehouse item, the codes of the warehouse items whose processes consume it, read from the BOM.
  std::map<int32_t, std::multiset<QString>> ParentsByComponent() const {
    TOVTable bom;
    // The table joins the transaction of the previewer's form, so this works only after SetUp has
    // opened the previewer.
    bom.SetTransaction(previewer->GetTopBRTriggerTransaction().get());
    bom.SetTableName(QStringLiteral("BOStandardBOMItem"));
    bom.SetReadOnly(true);
    // Both fields are requested before Open. The dotted one follows references from the BOM line
    // through its process step and sourcing process to the item made there, and yields that item's
    // code.
    for (const char* field : {"warehouseItemP", "processStepP.sourcingProcessP.warehouseItemP.code"})
      bom.AddFieldByName(QString::fromLatin1(field));
    bom.Open();
    // A multiset sorts the codes and keeps duplicates: BOM lines (7, B), (7, A), (7, A) give 7 ->
    // {A, A, B}. So begin() is the first code in order, rbegin() the last, and size() counts BOM
    // lines rather than different parents.
    std::map<int32_t, std::multiset<QString>> parents;
    for (bom.First(); !bom.Eof(); bom.Next())
      parents[bom.FieldByName(QStringLiteral("warehouseItemP"))->AsInteger()].insert(
          bom.FieldByName(QStringLiteral("processStepP.sourcingProcessP.warehouseItemP.code"))->AsString());
    return parents;
  }
  // Walks the report's own UsageTable and takes the texts of each row from the report, so it moves
  // that table's cursor and leaves it at the end. An inactive table gives an empty list instead of
  // a failure.
  std::vector<QStringList> UsageRows() const {
    std::vector<QStringList> rows;
    TOVTable& usage = *report->UsageTable;
    if (!usage.Active()) return rows;
    for (usage.First(); !usage.Eof(); usage.Next()) rows.push_back(report->UsageRowTexts());
    return rows;
  }

  TOVReportPreviewerForm* previewer = nullptr;
  WUR* report = nullptr;
  TOVWhereUsedItemOptionsForm* options = nullptr;
};

TEST_F(WhereUsedReportTest, AComponentOfTwoParentsPrintsBothInCodeOrder) {
  const auto parents = ParentsByComponent();
  // Accepts exactly two BOM lines with different parent codes. {A, B} passes because its first and
  // last differ; {A, A} has size 2 but is refused, since its order could not be checked.
  auto twice = std::find_if(parents.begin(), parents.end(), [](const auto& entry) {
    return entry.second.size() == 2 && *entry.second.begin() != *entry.second.rbegin();
  });
  // Must stay fatal: twice is dereferenced from here on, which is not allowed for end().
  ASSERT_NE(twice, parents.end()) << "no component of exactly two parents in the demo";
  SetEntries(options->GetMasterInterface().get(), {{"BOWarehouseSKUItem.Id", twice->first}});
  Preview(previewer);
  ASSERT_EQ(Dialogs, QStringList());
  ASSERT_TRUE(previewer->AttachedPrinter());
  TOVTable& used = *report->WarehouseItemUsedTable;
  ASSERT_TRUE(used.Active());
  used.First();
  EXPECT_EQ(used.FieldByName(QStringLiteral("utilizedItemP"))->AsInteger(), twice->first);
  EXPECT_EQ(report->WarehouseItemTexts().value(0), report->HeaderValues[WUR::hItem]->Caption());
  EXPECT_FALSE(report->HeaderValues[WUR::hSite]->Caption().isEmpty());
  // Stepping past the first row must reach the end, which proves there is a single warehouse item.
  used.Next();
  EXPECT_TRUE(used.Eof()) << "one warehouse item band";
  // The check above left the table past its last row; go back to the item before its usage is
  // read.
  used.First();
  const std::vector<QStringList> rows = UsageRows();
  // Fatal because rows[0] and rows[1] are indexed below.
  ASSERT_EQ(rows.size(), 2u);
  // With parents {A, B} the first row must show A and the second B, the sorted order of the
  // multiset.
  EXPECT_EQ(rows[0][WUR::uItem], *twice->second.begin());
  EXPECT_EQ(rows[1][WUR::uItem], *twice->second.rbegin());
  for (const QStringList& row : rows) {
    EXPECT_EQ(row[WUR::uDirect], QStringLiteral("Yes"));
    EXPECT_FALSE(row[WUR::uSite].isEmpty());
  }
  // The band prints the same texts.
  EXPECT_GE(previewer->AttachedPrinter()->PageCount(), 1);
  // Declared before the file, so it is destroyed after it: the PDF is closed before the temporary
  // folder is removed.
  QTemporaryDir dir;
  QFile pdf(PrintToPdf(previewer, dir.path(), QStringLiteral("where_used_report.pdf")));
  EXPECT_EQ(Dialogs, QStringList());
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  // A PDF file begins with this signature, so five bytes are enough to tell a real document from
  // an empty or failed print.
  EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
}

TEST_F(WhereUsedReportTest, UsageDatesPrintOnlyForADirectConsumption) {
  Preview(previewer);  // the report reads its messages from then on
  // The added 0.75 is a time of day, three quarters into the day. The expected text is built from
  // PlanDay(3) alone, so the time must not change what is printed.
  const double date = PlanDay(3) + 0.75;
  // All four combinations of direct and date. Only a direct consumption that has a date prints it;
  // a null date or an indirect consumption prints None, even when the indirect one carries a date.
  const struct {
    bool direct;
    OleVariant date;
    QString text;
  } cases[] = {
      {true, OleVariant(date), SysDateToDateStr(PlanDay(3))},
      {true, OleVariant::Null(), QStringLiteral("None")},
      {false, OleVariant(date), QStringLiteral("None")},
      {false, OleVariant::Null(), QStringLiteral("None")},
  };
  for (const auto& c : cases) EXPECT_EQ(report->UsageDateText(c.direct, c.date), c.text) << c.direct;
}

TEST_F(WhereUsedReportTest, AnUnusedItemOrNoItemGivesNothingToPrint) {
  const auto parents = ParentsByComponent();
  TOVTable items;
  items.SetTransaction(previewer->GetTopBRTriggerTransaction().get());
  items.SetTableName(QStringLiteral("BOWarehouseSKUItem"));
  items.SetReadOnly(true);
  items.AddFieldByName(QStringLiteral("id"));
  items.Open();
  // The invalid id doubles as "not found yet": the loop stops at the first item that is no key in
  // parents, and the assertion after it fails if every item is used somewhere.
  int32_t unused = COVAPIInvalidRecordID;
  for (items.First(); !items.Eof() && unused == COVAPIInvalidRecordID; items.Next())
    if (!parents.contains(items.FieldByName(QStringLiteral("id"))->AsInteger()))
      unused = items.FieldByName(QStringLiteral("id"))->AsInteger();
  ASSERT_NE(unused, COVAPIInvalidRecordID);
  // An unused item passes the parameter check and fails later for lack of data. No entry and two
  // entries both count as a missing Item; the two carry the same id, so a duplicate is not folded
  // into one pick.
  const struct {
    const char* name;
    std::vector<std::pair<QString, OleVariant>> entries;
    QString message;
  } cases[] = {
      {"used nowhere", {{"BOWarehouseSKUItem.Id", unused}}, QStringLiteral("No data to print.")},
      {"no item", {}, QStringLiteral("Provide a value for parameter: Item")},
      {"two items", {{"BOSKUItem.Id", unused}, {"BOSKUItem.Id", unused}}, QStringLiteral("Provide a value for parameter: Item")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetEntries(options->GetMasterInterface().get(), c.entries);
    Preview(previewer);
    // Comparing the whole list also catches a second dialog, not just a wrong text.
    EXPECT_EQ(Dialogs, QStringList{QStringLiteral("Could not generate report\n\n") + c.message});
  }
}

TEST_F(WhereUsedReportTest, APickShowsWhereAWarehouseItemIsAndIsPublished) {
  const auto [pump, code] = RecordOf(previewer, QStringLiteral("BOWarehouseSKUItem"), QStringLiteral("MP-PUMP@"));
  ASSERT_NE(pump, COVAPIInvalidRecordID);
  // Builds the context a picker would hand back and moves it into TakePick, which then owns it.
  // View 3 is passed so that the test can see it arrive in SelectedView.
  auto pick = [&](const char* key, int32_t id, const QString& shown) {
    auto context = std::make_unique<TOVPickerContext>();
    context->Code = context->UniqueCode = shown;
    context->Key = QString::fromLatin1(key);
    context->RecordID = id;
    context->SelectedView = 3;
    options->TakePick(std::move(context));
  };
  // The item is picked, not typed.
  EXPECT_TRUE(options->ItemButtonEdit->Button()->isEnabled());
  // Keys go to the inner edit field, as from a user. The text must stay empty because only
  // TakePick may fill it.
  QTest::keyClicks(options->ItemButtonEdit->EditField(), QStringLiteral("typed"));
  EXPECT_TRUE(options->ItemButtonEdit->Text().isEmpty());
  pick("BOWarehouseSKUItem.Id", pump, code);
  EXPECT_EQ(options->ItemButtonEdit->Text(), code);
  EXPECT_FALSE(options->SiteEdit->Text().isEmpty());
  // The code is the item, an @ and the warehouse: if WarehouseEdit shows W1, the code must be
  // MP-PUMP@W1.
  EXPECT_EQ(code, QStringLiteral("MP-PUMP@") + options->WarehouseEdit->Text());
  EXPECT_EQ(options->SelectedView, 3);
  EXPECT_EQ(Entries(options->GetMasterInterface().get()), QStringList{QStringLiteral("BOWarehouseSKUItem.Id=%1").arg(pump)});
  // A pick without a code changes nothing.
  pick("BOSKUItem.Id", 5, QString());
  EXPECT_EQ(options->ItemButtonEdit->Text(), code);
  // A SKU item has no warehouse: site, warehouse and project are cleared.
  const auto [sku, skuCode] = RecordOf(previewer, QStringLiteral("BOSKUItem"), QStringLiteral("MP-PUMP"));
  ASSERT_NE(sku, COVAPIInvalidRecordID);
  pick("BOSKUItem.Id", sku, skuCode);
  EXPECT_EQ(options->ItemButtonEdit->Text(), skuCode);
  for (TEdit* edit : {options->SiteEdit, options->WarehouseEdit, options->ProjectEdit}) EXPECT_EQ(edit->Text(), QString());
  // One entry only: the SKU pick replaced the warehouse item's entry instead of being added beside
  // it.
  EXPECT_EQ(Entries(options->GetMasterInterface().get()), QStringList{QStringLiteral("BOSKUItem.Id=%1").arg(sku)});
  // The report's header on a SKU item shows only its code; on a warehouse item also where it is.
  Preview(previewer);
  EXPECT_EQ(report->HeaderValues[WUR::hItem]->Caption(), skuCode);
  EXPECT_EQ(report->HeaderValues[WUR::hSite]->Caption(), QString());
  // A pick alone is not enough for the header captions checked below; the report has to be
  // previewed again.
  pick("BOWarehouseSKUItem.Id", pump, code);
  Preview(previewer);
  EXPECT_EQ(report->HeaderValues[WUR::hItem]->Caption(), code);
  EXPECT_EQ(report->HeaderValues[WUR::hWarehouse]->Caption(), options->WarehouseEdit->Text());
}

}  // namespace
