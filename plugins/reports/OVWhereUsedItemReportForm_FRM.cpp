/*
 * Runs the "Where Used Metrics" service for one item and prints its result as a master-detail
 * report. The constructor chains three tables, WhereUsedTable to WarehouseItemUsedTable to
 * UsageTable, and binds the last two to the detail and sub-detail bands. PrepareData finds the
 * item among the report keys, fills the header and starts the service, whose result id ReadResult
 * uses to position the chain. While printing, each band's BeforePrint handler reads the row its
 * table stands on. All the tables share ServiceTransaction.
 */
#include "plugins/reports/OVWhereUsedItemReportForm_FRM.h"

#include <QtGui/QFontMetrics>
#include <cmath>

#include "foundation/OVDateFunc_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "data/OVDataSet_CMP_Transaction.h"
#include "foundation/QSleeper.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/SysUtils.h"
#include "plugins/reports/OVReportCommon_UNT.h"

namespace {

using report_common::SItem;
using report_common::ItemKeys;
using report_common::ProjectCode;
using report_common::Text;

enum : int32_t { SWhereUsedNone = 13007, SYes = 13008, SNo = 13009 };
constexpr int32_t WarehouseItemClass = 17;
constexpr int32_t ItemClass = 14;
const QString UserProjectCode = QStringLiteral("userItemP.") + ProjectCode;

}  // namespace

TOVWhereUsedItemReportForm::TOVWhereUsedItemReportForm(TComponent* owner) : TOVReportDefinitionForm(owner) {
  SetReportTitle(QStringLiteral("Items Where-used Report"));
  Frame.ReportTitleFooterLabel->SetCaption(QStringLiteral("Item Where-used Report"));
  Report->Page().SetPaperSize(TQRPaperSize::Legal);
  SetPortrait();
  ServiceTransaction = MakeComponent<TOVTransaction>(*this, QStringLiteral("ServiceTransaction"));
  ServiceTransaction->SetCanCommit(false);
  ServiceTransaction->SetRestartOnErrors(false);
  WhereUsedService = MakeComponent<TOVDBService>(*this, QStringLiteral("WhereUsedService"));
  WhereUsedService->SetServiceName(QStringLiteral("Where Used Metrics"));
  WhereUsedService->SetTransaction_(ServiceTransaction);
  WhereUsedTable = AddReadOnlyTable(*this, "WhereUsedTable", "BOPAEWhereUsed", "primaryPV");
  WhereUsedDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("WhereUsedDataSource"));
  WhereUsedDataSource->SetDataSet(WhereUsedTable);
  WarehouseItemUsedTable =
      AddReadOnlyTable(*this, "WarehouseItemUsedTable", "BOPAEWhereUsedWarehouseItem", "PAEWhereUsedWarehouseItemPV");
  // Moving the master row changes which rows the detail table shows. ReadResult and the bands rely
  // on this: a step in WarehouseItemUsedTable leaves UsageTable with that item's usages.
  WarehouseItemUsedTable->SetMasterSource(WhereUsedDataSource);
  WarehouseItemUsedDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("WarehouseItemUsedDataSource"));
  WarehouseItemUsedDataSource->SetDataSet(WarehouseItemUsedTable);
  UsageTable = AddReadOnlyTable(*this, "UsageTable", "BOPAEWhereUsedUsage", "PAEWhereUsedUsagePV");
  UsageTable->SetMasterSource(WarehouseItemUsedDataSource);
  UsageTable->SetRecordCacheSize(100);
  WarehouseItemTable = AddReadOnlyTable(*this, "WarehouseItemTable", "BOWarehouseItem", "");
  ItemTable = AddReadOnlyTable(*this, "ItemTable", "BOItem", "");
  for (TOVTable* table : {WhereUsedTable, WarehouseItemUsedTable, UsageTable, WarehouseItemTable, ItemTable})
    table->SetTransaction_(ServiceTransaction);
  QSleeper = new TQSleeper(this);
  QSleeper->SetInterval(1000);
  // One detail band is printed for each row of this table, and under it one UsageBand for each row
  // of UsageTable.
  Report->DataSet = WarehouseItemUsedTable;

  const QFont font = Report->Font;
  const QFont bold = ReportBoldFont(font);
  HeaderBand = AddReportBand(this, Report, rbChild, QStringLiteral("HeaderBand"), 44);
  HeaderBand->SetParentBand(Frame.TitleBand);
  const char* const headerCaptions[] = {"Item:", "Site:", "Warehouse:", "Project:"};
  const QFontMetrics boldMetrics(bold);
  const int width = Report->Page().PrintableRect().width();
  // As printed, the values of a column start after its captions.
  std::vector<const TQRLabel*> columnCaptions[2];
  for (int i = 0; i < HeaderValueCount; ++i) {
    // Captions fill two columns row by row, in the order of THeaderValue. Project, at 3, gets left
    // width / 2 and top 4 + 18 = 22.
    const int left = (i % 2) * width / 2, top = 4 + (i / 2) * 18;
    columnCaptions[i % 2].push_back(AddReportLabel(this, HeaderBand, QStringLiteral("HeaderLabel%1").arg(i),
                                                   QString::fromLatin1(headerCaptions[i]), left, top, bold));
    // This left is provisional, measured with the widest caption; PlaceAfter below ties the value
    // to its whole column.
    HeaderValues[i] = AddReportLabel(this, HeaderBand, QStringLiteral("HeaderValueLabel%1").arg(i), QString(),
                                     left + boldMetrics.horizontalAdvance(QStringLiteral("Warehouse:")) + 10, top, font);
  }
  // Needs a loop of its own, since a column's captions are complete only after the first one. The
  // Item value, for example, must also clear "Warehouse:" below it.
  for (int i = 0; i < HeaderValueCount; ++i) HeaderValues[i]->PlaceAfter(columnCaptions[i % 2], 10);
  // Shares of the width: the item codes widest, the dates narrowest.
  const double shares[UsageColumnCount] = {0.02, 0.18, 0.27, 0.37, 0.47, 0.67, 0.85};
  int columnLefts[UsageColumnCount];
  // The cast drops the fraction: a share of 0.37 on a width of 1050 gives 388. Titles and usage
  // texts use the same lefts, so they line up, and shares, titles and UsageRowTexts must keep the
  // order of TUsageColumn.
  for (int c = 0; c < UsageColumnCount; ++c) columnLefts[c] = int(shares[c] * width);
  const char* const columnTitles[] = {"Where-used", "Site", "Warehouse", "Project", "Direct Consumption",
                                      "Effectivity Date", "Expiry Date"};
  ColumnHeaderBand = AddReportBand(this, Report, rbColumnHeader, QStringLiteral("ColumnHeaderBand"), 22);
  ColumnHeaderBand->Frame.DrawBottom = true;
  ColumnHeaderBand->Color = TColor(0x00DDDDDD);
  for (int c = 0; c < UsageColumnCount; ++c)
    AddReportLabel(this, ColumnHeaderBand, QStringLiteral("ColumnLabel%1").arg(c), QString::fromLatin1(columnTitles[c]),
                   columnLefts[c], 3, bold);
  DetailBand = AddReportBand(this, Report, rbDetail, QStringLiteral("DetailBand"), 22);
  const char* const detailCaptions[] = {"Item:", "Site:", "Warehouse:"};
  for (int i = 0; i < 3; ++i) {
    const int left = i * width / 3;
    AddReportLabel(this, DetailBand, QStringLiteral("DetailLabel%1").arg(i), QString::fromLatin1(detailCaptions[i]), left, 4, bold);
    DetailValues[i] = AddReportLabel(this, DetailBand, QStringLiteral("DetailValue%1").arg(i), QString(),
                                     left + boldMetrics.horizontalAdvance(QString::fromLatin1(detailCaptions[i])) + 10, 4, font);
  }
  UsageBand = AddReportBand(this, Report, rbSubDetail, QStringLiteral("UsageBand"), 18);
  UsageBand->DataSet = UsageTable;
  DetailBand->LinkBand = UsageBand;
  for (int c = 0; c < UsageColumnCount; ++c)
    UsageTexts[c] = AddReportLabel(this, UsageBand, QStringLiteral("UsageText%1").arg(c), QString(), columnLefts[c], 1, font);
  // The texts are read at print time, when the table stands on the row being printed.
  // QStringList::value gives an empty string past the end, so an empty list blanks the labels.
  DetailBand->BeforePrint = [this](TQRCustomBand*, bool&) {
    const QStringList texts = WarehouseItemTexts();
    for (int i = 0; i < 3; ++i) DetailValues[i]->SetCaption(texts.value(i));
  };
  UsageBand->BeforePrint = [this](TQRCustomBand*, bool&) {
    const QStringList texts = UsageRowTexts();
    for (int c = 0; c < UsageColumnCount; ++c) UsageTexts[c]->SetCaption(texts.value(c));
  };
}

QStringList TOVWhereUsedItemReportForm::WarehouseItemTexts() const {
  const TOVTable& row = *WarehouseItemUsedTable;
  // A closed or empty table gives an empty list, so the method may be called before any result is
  // read.
  if (!row.Active() || row.IsEmpty()) return {};
  return {Text(row, QStringLiteral("utilizedItemP.code")), Text(row, QStringLiteral("utilizedItemP.siteP.code")),
          Text(row, QStringLiteral("utilizedItemP.warehouseP.code"))};
}

QString TOVWhereUsedItemReportForm::UsageDateText(bool directConsumption, const OleVariant& date) const {
  // A stored date is ignored when the use is not direct; the flag decides before the date is
  // looked at.
  if (!directConsumption || date.IsNull() || date.IsEmpty()) return Msg(SWhereUsedNone);
  // Floor drops the time of day: 45000.75 is shown as the day 45000.
  return SysDateToDateStr(std::floor(date.ToDouble()));
}

QStringList TOVWhereUsedItemReportForm::UsageRowTexts() const {
  const TOVTable& row = *UsageTable;
  if (!row.Active() || row.IsEmpty()) return {};
  TField* direct = row.FieldByName(QStringLiteral("directConsumption"));
  // A null flag counts as not direct, so such a row shows the SNo text and no dates.
  const bool isDirect = !direct->IsNull() && direct->AsBoolean();
  auto date = [&](const char* field) {
    TField* f = row.FieldByName(QString::fromLatin1(field));
    return UsageDateText(isDirect, f->IsNull() ? OleVariant::Null() : OleVariant(f->AsFloat()));
  };
  // The order must match TUsageColumn, because the band assigns these texts to its labels by
  // index.
  return {Text(row, QStringLiteral("userItemP.code")),
          Text(row, QStringLiteral("userItemP.siteP.code")),
          Text(row, QStringLiteral("userItemP.warehouseP.code")),
          Text(row, UserProjectCode),
          Msg(isDirect ? SYes : SNo),
          date("effectivityDate"),
          date("expiryDate")};
}

// Prepares one run: resets the tables, finds the item, fills the header and runs the service. A
// missing item raises an exception, while the outcome of the run is the return value.
bool TOVWhereUsedItemReportForm::PrepareData() {
  TOVReportDefinitionForm::PrepareData();
  // Drops the rows of an earlier run and leaves the tables closed for adding fields. Details are
  // closed before their masters.
  for (TOVTable* table : {UsageTable, WarehouseItemUsedTable, WhereUsedTable, WarehouseItemTable, ItemTable}) table->Close();
  // The fields are added once for the form's life, and not before the transaction has a parent.
  // Until then the flag stays false, so a later run tries again.
  if (!m_fieldsAdded && ServiceTransaction->GetParentTransaction()) {
    m_fieldsAdded = true;
    for (const char* field : {"utilizedItemP", "utilizedItemP.siteP.code", "utilizedItemP.code", "utilizedItemP.warehouseP.code"})
      WarehouseItemUsedTable->AddFieldByName(QString::fromLatin1(field));
    SortTable(*WarehouseItemUsedTable, {QStringLiteral("utilizedItemP.code"), QStringLiteral("utilizedItemP.siteP.code"),
                                        QStringLiteral("utilizedItemP.warehouseP.code")});
    for (const QString& field : {QStringLiteral("directConsumption"), QStringLiteral("userItemP"),
                                 QStringLiteral("userItemP.code"), QStringLiteral("userItemP.warehouseP.code"),
                                 QStringLiteral("userItemP.siteP.code"), UserProjectCode,
                                 QStringLiteral("effectivityDate"), QStringLiteral("expiryDate")})
      UsageTable->AddFieldByName(field);
    SortTable(*UsageTable, {QStringLiteral("userItemP.code"), QStringLiteral("userItemP.siteP.code"),
                            QStringLiteral("userItemP.warehouseP.code")});
    for (const QString& field : {QStringLiteral("code"), QStringLiteral("siteP.code"), QStringLiteral("warehouseP.code"), ProjectCode})
      WarehouseItemTable->AddFieldByName(field);
    ItemTable->AddFieldByName(QStringLiteral("code"));
  }
  Level = 0;
  // The first key holding exactly one value wins; a key with none or several is passed over. With
  // two values under ItemKeys[0], none under ItemKeys[1] and one under ItemKeys[2], Level becomes
  // 3.
  for (int level = 1; level <= 6 && Level == 0; ++level)
    if (KeyCount(QString::fromLatin1(ItemKeys[level - 1])) == 1) {
      Level = level;
      ItemRecordID = ValueForKey(QString::fromLatin1(ItemKeys[level - 1]), 0).ToInteger();
    }
  if (Level == 0) throw Exception(FmtMsg(SRptProvideValue, VarArrayOf({OleVariant(Msg(SItem))})));

  // A warehouse item shows where it is; any other item only its code.
  for (TQRLabel* value : HeaderValues) value->SetCaption(QString());
  // The captions were blanked above, so an id of neither class prints an empty header rather than
  // the item of the previous run. The service still runs for it.
  if (ServiceTransaction->IsA(WarehouseItemClass, ItemRecordID)) {
    WarehouseItemTable->Open();
    WarehouseItemTable->SetRecordID(ItemRecordID);
    HeaderValues[hItem]->SetCaption(Text(*WarehouseItemTable, QStringLiteral("code")));
    HeaderValues[hSite]->SetCaption(Text(*WarehouseItemTable, QStringLiteral("siteP.code")));
    HeaderValues[hWarehouse]->SetCaption(Text(*WarehouseItemTable, QStringLiteral("warehouseP.code")));
    HeaderValues[hProject]->SetCaption(Text(*WarehouseItemTable, ProjectCode));
    WarehouseItemTable->Close();
  } else if (ServiceTransaction->IsA(ItemClass, ItemRecordID)) {
    ItemTable->Open();
    ItemTable->SetRecordID(ItemRecordID);
    HeaderValues[hItem]->SetCaption(Text(*ItemTable, QStringLiteral("code")));
    ItemTable->Close();
  }

  WhereUsedService->ClearArguments();
  // Comes after the header is filled: its texts are already copied into labels and its tables
  // closed, so the rollback of the shared transaction does not touch them.
  if (ServiceTransaction->GetParentTransaction()) ServiceTransaction->Rollback(true);
  // Argument 0 is the item's record id, set afresh after the arguments of the last run were
  // cleared.
  WhereUsedService->GetArgument(0)->Set_Value(OleVariant(ItemRecordID));
  return RunReportService(WhereUsedService, QSleeper, [this](int32_t resultID) { return ReadResult(resultID); });
}

// Positions the table chain on the service's result and tells whether there is anything to print.
// On true the tables stay open for the bands; on false they are closed again.
bool TOVWhereUsedItemReportForm::ReadResult(int32_t resultID) {
  WhereUsedTable->Open();
  // The master is placed on the result before the details open, so they open on this result's
  // rows.
  WhereUsedTable->SetRecordID(resultID);
  WarehouseItemUsedTable->Open();
  UsageTable->Open();
  // Warehouse items nothing uses leave nothing to print.
  bool used = false;
  // Each step moves UsageTable along to the new item's usages, and the search ends at the first
  // item that has some.
  for (WarehouseItemUsedTable->First(); !WarehouseItemUsedTable->Eof() && !used; WarehouseItemUsedTable->Next())
    used = !UsageTable->IsEmpty();
  if (!used) {
    for (TOVTable* table : {UsageTable, WarehouseItemUsedTable, WhereUsedTable}) table->Close();
    return false;
  }
  // The loop steps once more after its find: if the second row is the first one with usages, the
  // cursor already stands on the third. Printing has to start from the first row again.
  WarehouseItemUsedTable->First();
  return true;
}
