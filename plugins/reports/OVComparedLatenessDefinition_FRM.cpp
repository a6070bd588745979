/*
 * Lays out and fills the printed comparison of order lateness between two scenarios. The
 * constructor builds the bands, labels and data components; PrepareData then reads the published
 * options, runs the server service and opens its result. The result table is the master of the
 * order table, and the report walks the order table, asking RowTexts for the texts of each detail
 * band. Service and tables share one transaction, which is rolled back before a new run.
 */
#include "plugins/reports/OVComparedLatenessDefinition_FRM.h"

#include <QtGui/QFontMetrics>
#include <cmath>

#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "data/OVDataSet_CMP_Transaction.h"
#include "data/OVFieldNames_CMP.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "foundation/QSleeper.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/SysUtils.h"
#include "plugins/reports/OVComparedLatenessOption_FRM.h"
#include "plugins/reports/OVComparedScenarioOptions_FRM.h"
#include "plugins/reports/OVReportCommon_UNT.h"

namespace {

using report_common::SNoData;
using report_common::SNotAvailable;
using report_common::Day;
using report_common::Has;
using report_common::Text;

// Message numbers for Msg and FmtMsg, which supply the texts shown to the user.
enum : int32_t {
  SForecast = 12984, SCOLine = 12985, SSameScenario = 12986, SNewLateness = 12987, SDueDate = 12988
};
// Class numbers for IDIsClass, used to tell what kind of order an id refers to.
constexpr int32_t ForecastClass = 12;
constexpr int32_t CustomerOrderLineClass = 8;
// Kept in one constant because the field is added in PrepareData and looked up in RowTexts under
// exactly the same path.
const QString CustomerField = QStringLiteral("orderP.[BODemandOrder].[BOCustomerOrderLine].shipToCustomerP.code");

}  // namespace

TOVComparedLatenessDefinitionForm::TOVComparedLatenessDefinitionForm(TComponent* owner) : TOVReportDefinitionForm(owner) {
  SetReportTitle(QStringLiteral("Compared Lateness Report"));
  ServiceTransaction = MakeComponent<TOVTransaction>(*this, QStringLiteral("ServiceTransaction"));
  // The transaction serves for reading a computed result, so it may not commit; PrepareData
  // discards its content by rollback.
  ServiceTransaction->SetCanCommit(false);
  ServiceTransaction->SetAutoUpdate(false);
  ComparedLatenessService = MakeComponent<TOVDBService>(*this, QStringLiteral("ComparedLatenessService"));
  ComparedLatenessService->SetServiceName(QStringLiteral("ComparedLateness"));
  ComparedLatenessService->SetTransaction_(ServiceTransaction);
  QSleeper = new TQSleeper(this);
  QSleeper->SetInterval(200);
  ComparedLatenessTable = AddReadOnlyTable(*this, "ComparedLatenessTable", "BOPAEComparedLateness");
  ComparedLatenessTable->SetRecordCacheSize(50);
  ComparedLatenessDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("ComparedLatenessDataSource"));
  ComparedLatenessDataSource->SetDataSet(ComparedLatenessTable);
  ComparedLatenessOrderTable =
      AddReadOnlyTable(*this, "ComparedLatenessOrderTable", "BOPAEComparedLatenessOrder", "PAEComparedLatenessOrderPV");
  // Ties the orders to the current result row, which is why the result table is opened and
  // positioned before the order table.
  ComparedLatenessOrderTable->SetMasterSource(ComparedLatenessDataSource);
  for (TOVTable* table : {ComparedLatenessTable, ComparedLatenessOrderTable}) table->SetTransaction_(ServiceTransaction);
  // The report runs over the orders and not the result header, so one detail band is printed per
  // order.
  Report->DataSet = ComparedLatenessOrderTable;
  Report->Page().SetPaperSize(TQRPaperSize::Legal);

  const QFont font = Report->Font;
  const QFont bold = ReportBoldFont(font);
  HeaderBand = AddReportBand(this, Report, rbChild, QStringLiteral("HeaderBand"), 4 + 2 * 18 + 4);
  HeaderBand->SetParentBand(Frame.TitleBand);
  const char* const headerCaptions[] = {"Current Scenario:", "Compared Scenario:", "Start Date:", "End Date:"};
  for (int i = 0; i < HeaderValueCount; ++i) {
    const QString caption = QString::fromLatin1(headerCaptions[i]);
    // Fills two columns of two rows: entries 0 and 1 stand at the left, 2 and 3 at 560. Entry 3,
    // the end date, lands at top 4 + 1 * 18 = 22. The captions must keep the order of the header
    // value constants.
    const int left = i < 2 ? 0 : 560, top = 4 + (i % 2) * 18;
    TQRLabel* label = AddReportLabel(this, HeaderBand, QStringLiteral("HeaderLabel%1").arg(i), caption, left, top, bold);
    HeaderValues[i] = AddReportLabel(this, HeaderBand, QStringLiteral("HeaderValue%1").arg(i), QString(),
                                     left + QFontMetrics(bold).horizontalAdvance(caption) + 8, top, font);
    HeaderValues[i]->PlaceAfter({label}, 8);
  }
  // The entries must keep the order of the column constants and of the list RowTexts returns,
  // because all three are matched by index alone.
  const struct {
    const char* caption;
    int width;
    bool right;
  } columns[ColumnCount] = {{"Site", 44, false},          {"Warehouse", 64, false},       {"Item", 112, false},
                            {"Description", 100, false},  {"Lead Time", 56, true},        {"Quantity", 64, true},
                            {"UOM", 34, false},           {"Order Type", 60, false},      {"Order Code", 80, false},
                            {"Customer", 70, false},      {"Due Date", 120, false},       {"New Lateness", 70, true},
                            {"Difference in Lateness", 80, true}, {"% Lateness Increase", 90, true}, {"Value", 90, true}};
  ColumnHeaderBand = AddReportBand(this, Report, rbColumnHeader, QStringLiteral("ColumnHeaderBand"), 52);
  DetailBand = AddReportBand(this, Report, rbDetail, QStringLiteral("DetailBand"), 18);
  int left = 0;
  for (int i = 0; i < ColumnCount; ++i) {
    ColumnLabels[i] = AddReportLabel(this, ColumnHeaderBand, QStringLiteral("ColumnLabel%1").arg(i),
                                     QString::fromLatin1(columns[i].caption), left, 1, bold);
    ColumnLabels[i]->AutoSize = false;
    ColumnLabels[i]->WordWrap = true;
    ColumnLabels[i]->Width = columns[i].width;
    ColumnLabels[i]->Height = 50;
    ColumnLabels[i]->Frame.SetAll(true);
    // The value sits one unit inside its column and is two units narrower, which keeps it clear of
    // the caption frame's edges.
    DetailValues[i] = AddReportLabel(this, DetailBand, QStringLiteral("DetailValue%1").arg(i), QString(), left + 1, 2, font);
    DetailValues[i]->AutoSize = false;
    DetailValues[i]->Width = columns[i].width - 2;
    DetailValues[i]->Height = 16;
    if (columns[i].right) DetailValues[i]->Alignment = taRightJustify;
    // Leaves a gap of two between columns: Site starts at 0, Warehouse at 44 + 2 = 46 and Item at
    // 46 + 64 + 2 = 112.
    left += columns[i].width + 2;
  }
  // Runs before each detail band prints. RowTexts gives an empty list when there is no row, and
  // value(i) then yields an empty string, so the labels are blanked instead of keeping the
  // previous row's texts.
  DetailBand->BeforePrint = [this](TQRCustomBand*, bool&) {
    const QStringList texts = RowTexts();
    for (int i = 0; i < ColumnCount; ++i) DetailValues[i]->SetCaption(texts.value(i));
  };
}

// Replaces just the root transaction's internal name with a readable one, falling back to English
// when the message is empty. Other names pass through unchanged.
QString TOVComparedLatenessDefinitionForm::NameText(const QString& name) const {
  if (name != RootTransactionName) return name;
  return Msg(SActualPlan).isEmpty() ? QStringLiteral("Actual Plan") : Msg(SActualPlan);
}

// Derives the type from the class of the order's id. A null order, a missing previewer or a class
// other than the two known ones gives an empty text.
QString TOVComparedLatenessDefinitionForm::OrderTypeText() {
  TField* order = ComparedLatenessOrderTable->FindField(QStringLiteral("orderP"));
  if (!order || order->IsNull() || !Previewer()) return QString();
  if (Previewer()->IDIsClass(order->AsInteger(), ForecastClass)) return Msg(SForecast);
  if (Previewer()->IDIsClass(order->AsInteger(), CustomerOrderLineClass)) return Msg(SCOLine);
  return QString();
}

QStringList TOVComparedLatenessDefinitionForm::RowTexts() {
  const TOVTable& row = *ComparedLatenessOrderTable;
  if (!Has(row)) return {};
  // Formats the absolute value, so the sign is dropped: -120 and 120 print alike. A missing or
  // null field prints as blank, not as zero.
  auto duration = [&](const char* name) {
    TField* f = row.FindField(QString::fromLatin1(name));
    return !f || f->IsNull() ? QString() : DurationToStr(std::abs(f->AsInteger()), DisplayPrecision, DisplayUnit);
  };
  TField* quantity = row.FindField(QStringLiteral("orderP.quantity"));
  TField* value = row.FindField(QStringLiteral("orderValue"));
  TField* increase = row.FindField(QStringLiteral("latenessIncrease"));
  TField* due = row.FindField(QStringLiteral("orderP.dueDate"));
  // The order here is the column order. A null increase prints the new lateness message instead of
  // a percentage, while the other null values stay blank.
  return {Text(row, QStringLiteral("orderP.warehouseItemP.siteP.code")),
          Text(row, QStringLiteral("orderP.warehouseItemP.warehouseP.code")),
          Text(row, QStringLiteral("orderP.warehouseItemP.code")),
          Text(row, QStringLiteral("orderP.warehouseItemP.description")),
          duration("orderP.warehouseItemP.leadTime"),
          !quantity || quantity->IsNull() ? QString() : FloatToString(quantity->AsFloat(), DisplayPrecision, true),
          Text(row, QStringLiteral("orderP.warehouseItemP.UOM")),
          OrderTypeText(),
          Text(row, QStringLiteral("orderP.code")),
          Text(row, CustomerField),
          !due || due->IsNull() ? QString() : due->DisplayText(),
          duration("newLateness"),
          duration("deltaLateness"),
          !increase || increase->IsNull() ? Msg(SNewLateness) : PercentageToString(increase->AsFloat(), DisplayPrecision, true),
          !value || value->IsNull() ? QString()
                                    : FloatToString(value->AsFloat(), DisplayPrecision, true) + FormatSettings().CurrencyString};
}

// Returns true once there are rows to print and otherwise throws, so a caller sees failure as an
// exception with a message. It can be called repeatedly with changed options.
bool TOVComparedLatenessDefinitionForm::PrepareData() {
  TOVReportDefinitionForm::PrepareData();
  // The fields are added once, and not before the transaction has a parent. Until then the flag
  // stays down and a later call tries again.
  if (!m_fieldsAdded && ServiceTransaction->GetParentTransaction()) {
    m_fieldsAdded = true;
    for (const char* name : {"deltaLateness", "newLateness", "latenessIncrease", "orderP", "orderValue", "orderP.code",
                             "orderP.warehouseItemP.siteP.code", "orderP.warehouseItemP.warehouseP.code",
                             "orderP.warehouseItemP.code", "orderP.warehouseItemP.description",
                             "orderP.warehouseItemP.leadTime", "orderP.quantity", "orderP.warehouseItemP.UOM",
                             "orderP.dueDate", "orderP.cls"})
      ComparedLatenessOrderTable->AddFieldByName(QString::fromLatin1(name));
    ComparedLatenessOrderTable->AddFieldByName(CustomerField);
  }
  // Resets everything to defaults first, because a key is absent when its option is unset and the
  // value of an earlier run would otherwise remain.
  CurrentScenarioName.clear();
  ComparedScenarioName.clear();
  SiteID = WarehouseID = ItemID = BuyerPlannerID = COVAPIInvalidRecordID;
  Horizon = 0;
  EndDate = COVAPIInvalidDateTime;
  MinimumLateness = 0;
  OrderType = 2;
  SortIndex = 0;
  ReportTime = COVAPIInvalidDateTime;
  auto present = [this](const char* key) { return KeyCount(QString::fromLatin1(key)) > 0; };
  auto value = [this](const char* key) { return ValueForKey(QString::fromLatin1(key), 0); };
  if (present("CmpLatenessCurrentScenarioName")) CurrentScenarioName = value("CmpLatenessCurrentScenarioName").ToString();
  if (present("CmpLatenessComparedScenarioName")) ComparedScenarioName = value("CmpLatenessComparedScenarioName").ToString();
  // Refuses to compare a scenario with itself. The second test is needed because the current name
  // may arrive as the readable text for the root while the compared one carries the internal name,
  // so the plain comparison would miss the match.
  if (CurrentScenarioName == ComparedScenarioName ||
      (CurrentScenarioName == NameText(RootTransactionName) && ComparedScenarioName == RootTransactionName))
    throw Exception(Msg(SSameScenario));
  if (present("BOSite.Id")) SiteID = value("BOSite.Id").ToInteger();
  if (present("BOWarehouse.Id")) WarehouseID = value("BOWarehouse.Id").ToInteger();
  if (present("BOItem.Id")) ItemID = value("BOItem.Id").ToInteger();
  if (present("BOBuyerPlanner.Id")) BuyerPlannerID = value("BOBuyerPlanner.Id").ToInteger();
  // Integer division cuts the horizon down to whole days: two and a half days become two.
  if (present("CmpLatenessHorizon")) Horizon = value("CmpLatenessHorizon").ToInteger() / Day * Day;
  if (present("CmpLatenessLateness")) MinimumLateness = value("CmpLatenessLateness").ToInteger();
  if (present("CmpLatenessOrderType")) OrderType = value("CmpLatenessOrderType").ToInteger();
  if (present("CmpLatenessSortBy")) SortIndex = value("CmpLatenessSortBy").ToInteger();
  if (present("CmpLatenessNow")) ReportTime = value("CmpLatenessNow").ToDouble();
  // Sort indexes 0 to 10 are accepted; 11 or a negative one takes the first sort field.
  SortTable(*ComparedLatenessOrderTable,
            {QString::fromLatin1(ComparedLatenessSortFields[SortIndex >= 0 && SortIndex < 11 ? SortIndex : 0])});
  // The service covers one day at least; the header shows the end it gets.
  const double end = ReportTime + double(Horizon / Day);
  // The horizon has been turned into days because date values count in days. Without the service
  // interface the plain sum is used, so a horizon of zero then ends where it starts.
  ComPtr<IOVIntlService> intl = IntlService();
  EndDate = intl ? intl->RoundUpToWholeDays(ReportTime, end) : end;
  FillHeader();

  // The tables are closed before the rollback because they read within that same transaction. The
  // rollback itself needs a parent transaction, hence the test.
  ComparedLatenessTable->Close();
  ComparedLatenessOrderTable->Close();
  if (ServiceTransaction->GetParentTransaction()) ServiceTransaction->Rollback(true);
  TOVDBService& service = *ComparedLatenessService;
  // Arguments go by position, so this order is the contract with the server service. Clearing them
  // first removes those of the last run.
  service.ClearArguments();
  service.GetArgument(0)->Set_Value(OleVariant(OrderType));
  service.GetArgument(1)->Set_Value(OleVariant::FromDate(ReportTime));
  service.GetArgument(2)->Set_Value(OleVariant::FromDate(EndDate));
  service.GetArgument(3)->Set_Value(OleVariant(MinimumLateness));
  service.GetArgument(4)->Set_Value(OleVariant(ComparedScenarioName));
  // The service takes a single filter id. The loop passes the first one set and stops, with the
  // item ahead of its warehouse and site: site 5 with item 9 sends just 9. With no filter the
  // argument stays cleared.
  service.GetArgument(5)->Clear();
  for (int32_t id : {BuyerPlannerID, ItemID, WarehouseID, SiteID})
    if (id != COVAPIInvalidRecordID) {
      service.GetArgument(5)->Set_Value(OleVariant(id));
      break;
    }
  RunReportService(&service, QSleeper, [this](int32_t) {
    ComparedLatenessTable->Open();
    ComparedLatenessTable->First();
    ComparedLatenessOrderTable->Open();
    ComparedLatenessOrderTable->First();
    return true;
  });
  // A state other than 1 and an empty result or order table all end in the same no-data message,
  // so an empty report is not printed.
  if (ReportState != 1 || !Has(*ComparedLatenessTable) || !Has(*ComparedLatenessOrderTable)) throw Exception(Msg(SNoData));
  return true;
}

void TOVComparedLatenessDefinitionForm::FillHeader() {
  const QString notAvailable = Msg(SNotAvailable).isEmpty() ? QStringLiteral("N/A") : Msg(SNotAvailable);
  // Both dates depend on the report time, as the end is computed from it, so without a valid one
  // both show as not available.
  const bool valid = ReportTime != COVAPIInvalidDateTime;
  HeaderValues[hStart]->SetCaption(valid ? SysDateToDateStr(ReportTime) : notAvailable);
  HeaderValues[hEnd]->SetCaption(valid ? SysDateToDateStr(EndDate) : notAvailable);
  HeaderValues[hCurrent]->SetCaption(NameText(CurrentScenarioName));
  HeaderValues[hCompared]->SetCaption(NameText(ComparedScenarioName));
  // The due date caption names the current scenario and so has to be set again on each
  // preparation, replacing the plain caption given by the constructor. If the message is empty, an
  // English text is built instead.
  QString due = FmtMsg(SDueDate, VarArrayOf({OleVariant(CurrentScenarioName)}));
  ColumnLabels[cDueDate]->SetCaption(due.isEmpty() ? QStringLiteral("Due Date, ") + CurrentScenarioName : due);
}
