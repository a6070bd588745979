// The indented bill of material over the small demo: the components of a
// manufactured item in the service's order, indented by level, the options'
// picking and keys, and the messages of missing options.

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVDateTimeEdit.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/modalpicker/OVModalPickerForm_FRM.h"
#include "plugins/reports/OVIndentedBOMOptionsForm_FRM.h"
#include "plugins/reports/OVIndentedBOMReportForm_FRM.h"
#include "tests/plugins/PlanningReportsFixture.h"

namespace {

using BOMR = TOVIndentedBOMReportForm;

class IndentedBOMReportTest : public PlanningReportsFixture {
 protected:
  void SetUp() override {
    PlanningReportsFixture::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be checked
    // here before the report is opened.
    if (HasFatalFailure()) return;
    previewer = OpenReport(IndentedBOMReportVerbGUID, report, options);
    ASSERT_TRUE(previewer && report && options);
  }
  struct TLine {
    // One text per report column, indexed by the column constants of the report form.
    QStringList texts;
    int level;
  };
  // Reads the rows of the last preview and moves the table's cursor to its end. The texts are
  // copied, so a result stays valid after the next preview.
  std::vector<TLine> Lines() const {
    std::vector<TLine> lines;
    TOVTable& rows = *report->BOMItemTable;
    // Without an open table there are no lines, which callers see as an empty list.
    if (!rows.Active()) return lines;
    for (rows.First(); !rows.Eof(); rows.Next())
      lines.push_back({report->RowTexts(), rows.FieldByName(QStringLiteral("lowLevelCode"))->AsInteger()});
    return lines;
  }
  // Explodes the item of each manufacturing process of the plan until one has components three levels deep.
  bool FindDeepExplosion() {
    // On success the item and process members name the exploded pair, the report still holds its
    // preview, and the quantities are not indented. The tests build on all three.
    TOVTable processes;
    processes.SetTransaction(previewer->GetTopBRTriggerTransaction().get());
    processes.SetTableName(QStringLiteral("BOManufacturingProcess"));
    processes.SetReadOnly(true);
    for (const char* field : {"id", "warehouseItemP"}) processes.AddFieldByName(QString::fromLatin1(field));
    processes.Open();
    ComPtr<IOVMasterData> master = options->GetMasterInterface();
    for (processes.First(); !processes.Eof(); processes.Next()) {
      item = processes.FieldByName(QStringLiteral("warehouseItemP"))->AsInteger();
      process = processes.FieldByName(QStringLiteral("id"))->AsInteger();
      SetEntries(master.get(), {{"BOWarehouseSKUItem.Id", item}, {"StartDate", double(PlanDay(0))},
                                {"SourcingProcess", process}, {"Quantity", 2.0}, {"IndentQtyUOM", false}});
      Preview(previewer);
      // A process the report refuses shows a message; it is passed over and the search goes on.
      if (!Dialogs.isEmpty()) continue;
      for (const TLine& line : Lines())
        if (line.level >= 3) return true;
    }
    return false;
  }

  TOVReportPreviewerForm* previewer = nullptr;
  BOMR* report = nullptr;
  TOVIndentedBOMOptionsForm* options = nullptr;
  // Set by FindDeepExplosion, and meaningful only after it returned true.
  int32_t item = 0, process = 0;
};

TEST_F(IndentedBOMReportTest, ComponentsPrintInTheServicesOrderIndentedByLevel) {
  ASSERT_TRUE(FindDeepExplosion()) << "no manufactured item with components three levels deep";
  ASSERT_TRUE(previewer->AttachedPrinter());
  // Kept from the preview of the search as the baseline for the indented run below.
  const std::vector<TLine> flat = Lines();
  const int unit = report->IndentationUnit;
  EXPECT_GE(unit, 1);
  for (const TLine& line : flat) {
    SCOPED_TRACE(line.texts.join(u'|').toStdString());
    EXPECT_GE(line.level, 2);
    // Direct components have level 2 and no indent; with a unit of 2, level 4 would get four
    // blanks.
    const QString indent((line.level - 2) * unit, u' ');
    EXPECT_EQ(line.texts[BOMR::cLevel], indent + QString::number(line.level));
    // The second half rules out further blanks: what follows the indent must equal the trimmed
    // code.
    EXPECT_TRUE(line.texts[BOMR::cCode].startsWith(indent) && line.texts[BOMR::cCode].trimmed() == line.texts[BOMR::cCode].mid(indent.size()));
    EXPECT_FALSE(line.texts[BOMR::cQuantity].startsWith(u' '));  // not indented without the flag
    // A leading blank keeps the unit apart from the right-aligned quantity next to it.
    EXPECT_TRUE(line.texts[BOMR::cUnit].startsWith(u' '));
  }
  // Depth first: a deeper line follows its parent's level or a deeper one.
  EXPECT_EQ(flat.front().level, 2);
  // A level may drop by any amount, say from 4 to 2 when a branch ends, but rises by one at most;
  // 2 followed by 4 would be a component without its parent.
  for (size_t i = 1; i < flat.size(); ++i) EXPECT_LE(flat[i].level, flat[i - 1].level + 1) << i;
  EXPECT_EQ(report->DetailTexts[BOMR::cQuantity]->Alignment, taRightJustify);

  // With the check box the quantities and units are indented and the quantity left-aligned.
  ComPtr<IOVMasterData> master = options->GetMasterInterface();
  // Everything but the flag stays the same, so the two runs can be compared line by line.
  SetEntries(master.get(), {{"BOWarehouseSKUItem.Id", item}, {"StartDate", double(PlanDay(0))},
                            {"SourcingProcess", process}, {"Quantity", 2.0}, {"IndentQtyUOM", true}});
  Preview(previewer);
  ASSERT_EQ(Dialogs, QStringList());
  EXPECT_EQ(report->DetailTexts[BOMR::cQuantity]->Alignment, taLeftJustify);
  const std::vector<TLine> indented = Lines();
  // Fatal, because the loop below uses one index for both lists.
  ASSERT_EQ(indented.size(), flat.size());
  for (size_t i = 0; i < indented.size(); ++i) {
    const QString indent((indented[i].level - 2) * unit, u' ');
    EXPECT_EQ(indented[i].texts[BOMR::cQuantity], indent + flat[i].texts[BOMR::cQuantity]);
    // The indent replaces the separating blank instead of adding to it, hence the cut of one
    // character; at level 2 the unit starts without a blank.
    EXPECT_EQ(indented[i].texts[BOMR::cUnit], indent + flat[i].texts[BOMR::cUnit].mid(1));
  }
  // The header names what was exploded.
  EXPECT_EQ(report->HeaderValues[BOMR::hDate]->Caption(), SysDateToDateStr(PlanDay(0)));
  EXPECT_EQ(report->HeaderValues[BOMR::hQuantity]->Caption(), QStringLiteral("2.00"));
  EXPECT_FALSE(report->HeaderValues[BOMR::hProcess]->Caption().isEmpty());
  EXPECT_FALSE(report->HeaderValues[BOMR::hWarehouse]->Caption().isEmpty());
}

// Pixels of the light grey a negative quantity prints on, on the first page.
int GreyPixels(TOVReportPreviewerForm* previewer) {
  TQRPrinter* printer = previewer->AttachedPrinter();
  // Minus one tells a missing page apart from a page without grey.
  if (!printer || printer->PageCount() == 0) return -1;
  QImage page(printer->PageSize(), QImage::Format_RGB32);
  // A new QImage holds undefined pixels, which could be counted as grey.
  page.fill(Qt::white);
  {
    // The painter lives in its own block so that it has finished with the image before the pixels
    // are read.
    QPainter painter(&page);
    printer->PaintPage(painter, 0, page.rect());
  }
  int grey = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) grey += page.pixel(x, y) == qRgb(0xD8, 0xD8, 0xD8);
  return grey;
}

TEST_F(IndentedBOMReportTest, ANegativeQuantityPrintsOnGrey) {
  ASSERT_TRUE(FindDeepExplosion());
  // Text edges may hit the grey here and there; a filled cell adds hundreds.
  const int before = GreyPixels(previewer);
  ASSERT_GE(before, 0);
  // A component of the process turned into a by-product, committed in the scenario.
  ComPtr<TOVSessionInterface> plan = new TOVSessionInterface;
  plan->Assign_(session.get());
  // The root transaction is named before connecting, so that this session works on the scenario
  // and the commit below lands there.
  plan->Set_RootTransactionName(QString::fromLatin1(orvane::demo::kScenario));
  plan->Connect();
  ComPtr<TOVTransactionInterface> writing = new TOVTransactionInterface;
  writing->Set_ParentTransaction(plan->Get_RootTransaction().get());
  {
    // The block ends the table's life before the transaction it works in is committed.
    TOVTable bom;
    bom.SetTransaction(writing.get());
    bom.SetTableName(QStringLiteral("BOStandardBOMItem"));
    // The dotted name follows the reference from the component to its process step and on to the
    // process.
    for (const char* field : {"id", "quantity", "processStepP.sourcingProcessP"}) bom.AddFieldByName(QString::fromLatin1(field));
    bom.Open();
    // One component is enough: the flag ends the loop after the first match.
    bool changed = false;
    for (bom.First(); !bom.Eof() && !changed; bom.Next())
      if (bom.FieldByName(QStringLiteral("processStepP.sourcingProcessP"))->AsInteger() == process) {
        bom.Edit();
        bom.FieldByName(QStringLiteral("quantity"))->SetAsFloat(-1);
        bom.Post();
        changed = true;
      }
    ASSERT_TRUE(changed);
    bom.Close();
  }
  writing->Commit(false, false);
  // The entries of the search are still set, so the same item is exploded again, now with the
  // committed quantity.
  Preview(previewer);
  ASSERT_EQ(Dialogs, QStringList());
  bool negative = false;
  for (const TLine& line : Lines()) negative = negative || line.texts[BOMR::cQuantity].startsWith(u'-');
  // Makes sure a negative line is in the report at all, so a failing pixel count can only concern
  // the printing.
  ASSERT_TRUE(negative);
  EXPECT_GT(GreyPixels(previewer), before + 200);
}

TEST_F(IndentedBOMReportTest, PrintsToAPdfFile) {
  ASSERT_TRUE(FindDeepExplosion());
  ComPtr<IOVMasterData> master = options->GetMasterInterface();
  SetEntries(master.get(), {{"BOWarehouseSKUItem.Id", item}, {"StartDate", double(PlanDay(0))},
                            {"SourcingProcess", process}, {"Quantity", 2.0}, {"IndentQtyUOM", true}});
  // Declared before the file, so the file is closed first and the directory can then be removed.
  QTemporaryDir dir;
  Dialogs.clear();
  QFile pdf(PrintToPdf(previewer, dir.path(), QStringLiteral("indented_bom_report.pdf")));
  EXPECT_EQ(Dialogs, QStringList());
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  // Every PDF file starts with this signature; the content is not looked at.
  EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
}

TEST_F(IndentedBOMReportTest, MissingOptionsAreRefusedWithTheirMessage) {
  const auto [pump, code] = RecordOf(previewer, QStringLiteral("BOWarehouseSKUItem"), QStringLiteral("MP-PUMP@"));
  // A complete set from which each case leaves out one entry, so the message can be traced to that
  // entry.
  const std::vector<std::pair<QString, OleVariant>> good = {
      {"BOWarehouseSKUItem.Id", pump}, {"StartDate", double(PlanDay(0))}, {"SourcingProcess", 1}, {"Quantity", 1.0}};
  auto without = [&](const char* key) {
    std::vector<std::pair<QString, OleVariant>> entries;
    for (const auto& entry : good)
      if (entry.first != QString::fromLatin1(key)) entries.push_back(entry);
    return entries;
  };
  std::vector<std::pair<QString, OleVariant>> badDate = without("StartDate");
  // The entry is present but zero, which the report tells apart from a missing one by a different
  // message.
  badDate.emplace_back(QStringLiteral("StartDate"), 0.0);
  const struct {
    const char* name;
    std::vector<std::pair<QString, OleVariant>> entries;
    const char* message;
  } cases[] = {
      {"no item", without("BOWarehouseSKUItem.Id"), "Provide a value for parameter: Item"},
      {"no date", without("StartDate"), "Provide a value for parameter: Start date"},
      {"no valid date", badDate, "Invalid Date"},
      {"no process", without("SourcingProcess"), "Provide a value for parameter: Manufacturing Process"},
      {"no quantity", without("Quantity"), "Provide a value for parameter: Quantity > 0"},
  };
  ComPtr<IOVMasterData> master = options->GetMasterInterface();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The entries replace those of the previous case; a start date left over from the first would
    // hide that the second lacks one.
    SetEntries(master.get(), c.entries);
    Preview(previewer);
    // Comparing the whole list also proves that one message is shown per attempt, with no second
    // complaint after it.
    EXPECT_EQ(Dialogs, QStringList{QStringLiteral("Could not generate report\n\n") + QString::fromLatin1(c.message)});
  }
}

TEST_F(IndentedBOMReportTest, OnlyWarehouseItemsArePickedAndTheEditsOnlyClear) {
  const auto [pump, code] = RecordOf(previewer, QStringLiteral("BOWarehouseSKUItem"), QStringLiteral("MP-PUMP@"));
  ASSERT_NE(pump, COVAPIInvalidRecordID);
  // Stands in for the modal picker: builds the context it would hand over and gives up its
  // ownership to the form.
  auto pick = [&](const char* key, int32_t id, const QString& shown) {
    auto context = std::make_unique<TOVPickerContext>();
    context->Code = context->UniqueCode = shown;
    context->Key = QString::fromLatin1(key);
    context->RecordID = id;
    options->TakePick(std::move(context));
  };
  // A SKU item without warehouse is not taken.
  pick("BOSKUItem.Id", pump, QStringLiteral("MP-PUMP"));
  EXPECT_EQ(options->ItemButtonEdit->Text(), QString());
  EXPECT_FALSE(options->PickedContext);
  EXPECT_FALSE(options->SourcingProcessButtonEdit->isEnabled());
  // The pump: its site and warehouse shown; its default process buys, so none is preset.
  pick("BOWarehouseSKUItem.Id", pump, code);
  EXPECT_EQ(options->ItemButtonEdit->Text(), code);
  EXPECT_FALSE(options->SiteEdit->Text().isEmpty());
  EXPECT_EQ(code, QStringLiteral("MP-PUMP@") + options->WarehouseEdit->Text());
  EXPECT_EQ(options->SourcingProcessButtonEdit->Text(), QString());
  // With an item picked the process can be chosen, even though none is filled in.
  EXPECT_TRUE(options->SourcingProcessButtonEdit->isEnabled());
  QStringList published = Entries(options->GetMasterInterface().get());
  EXPECT_EQ(published.first(), QStringLiteral("BOWarehouseSKUItem.Id=%1").arg(pump));
  EXPECT_FALSE(published.join(u'|').contains(QStringLiteral("SourcingProcess")));

  // Other keys do nothing; Backspace and Delete clear, the item's edit also withdraws the item.
  for (uint16_t other : {uint16_t('A'), uint16_t(32), uint16_t(13)}) {
    uint16_t key = other;
    options->ButtonEditKeyDown(options->ItemButtonEdit, key);
    // The handler takes the key by reference and sets it to zero, which swallows it before the
    // edit can type it.
    EXPECT_EQ(key, 0);
    EXPECT_EQ(options->ItemButtonEdit->Text(), code);
  }
  options->SourcingProcessButtonEdit->SetText(QStringLiteral("X"));
  uint16_t backspace = 8, del = 46;
  options->ButtonEditKeyDown(options->SourcingProcessButtonEdit, backspace);
  EXPECT_EQ(options->SourcingProcessButtonEdit->Text(), QString());
  options->ButtonEditKeyDown(options->ItemButtonEdit, del);
  EXPECT_EQ(options->ItemButtonEdit->Text(), QString());
  // The item is withdrawn from the published entries at once, while the site, the warehouse and
  // the process edit follow when the item edit is left.
  EXPECT_FALSE(Entries(options->GetMasterInterface().get()).join(u'|').contains(QStringLiteral("BOWarehouseSKUItem")));
  options->ItemButtonEditExit();
  EXPECT_EQ(options->SiteEdit->Text(), QString());
  EXPECT_FALSE(options->SourcingProcessButtonEdit->isEnabled());
}

}  // namespace
