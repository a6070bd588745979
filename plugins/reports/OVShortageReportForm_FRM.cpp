/*
 * Prints material shortages per item, with their dated shortage points and, on request, the
 * purchase orders and demand they affect. The constructor lays out the bands and chains the tables
 * as masters and details; PrepareData then runs before each print, reads the options from the
 * master data, fills the header and calls the shortage service. The service's result id reaches
 * ReadResult, which opens the tables on that result. During printing the BeforePrint handlers copy
 * the current rows into labels, while CumulativeQty and ItemHeaderPrinted carry state from one
 * band to the next and are reset after each item's footer.
 */
#include "plugins/reports/OVShortageReportForm_FRM.h"

#include <QtGui/QFontMetrics>
#include <cmath>

#include "foundation/OVDateFunc_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "data/OVDataSet_CMP_Transaction.h"
#include "data/OVFieldNames_CMP.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "foundation/QSleeper.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/SysUtils.h"
#include "plugins/reports/OVReportCommon_UNT.h"

namespace {

using report_common::SBefore;
using report_common::SNoData;
using report_common::SNotAvailable;
using report_common::Text;
using report_common::Has;

// Message numbers handed to Msg; they have to agree with the message texts they select.
enum : int32_t {
  SInvalidBuyerPlanner = 12957, SDistributionOrder = 12989, SManufacturingOrder = 12990, SPlaceFilter = 12991,
  SBuyerPlannerFilter = 12992, SNoFilter = 12993, STopDown = 12994, SShowAffectedOrders = 12995, SNoOptions = 12996,
  SAllItems = 12997, SAllSites = 12998, SPlaceFilterText = 12999, SSortedBySite = 13000, SSortedByBuyerPlanner = 13001,
  SUnsorted = 13002, SItemTimeFence = 13003, SAllWarehouses = 13004, SOptionSeparator = 13006
};
// Class numbers that Transaction->IsA tests a record id against.
constexpr int32_t BuyerPlannerClass = 62;
constexpr int32_t DistributionOrderClass = 11;
constexpr int32_t ManufacturingOrderClass = 18;

}  // namespace

TOVShortageReportForm::TOVShortageReportForm(TComponent* owner) : TOVReportDefinitionForm(owner) {
  SetReportTitle(QStringLiteral("Shortages Report"));
  Transaction = MakeComponent<TOVTransaction>(*this, QStringLiteral("Transaction"));
  Transaction->SetRestartOnErrors(false);
  ShortageService = MakeComponent<TOVDBService>(*this, QStringLiteral("ShortageService"));
  ShortageService->SetServiceName(QStringLiteral("MaterialShortage metrics"));
  ShortageService->SetTransaction_(Transaction);
  QSleeper = new TQSleeper(this);
  QSleeper->SetInterval(200);
  // Wraps a table in a data source so that another table can use it as its master.
  auto source = [this](const char* name, TOVTable* table) {
    auto* s = MakeComponent<TDataSource>(*this, QString::fromLatin1(name));
    s->SetDataSet(table);
    return s;
  };
  // The tables form a chain: result, items, shortage points, purchase orders, affected orders.
  // Each detail follows its master's current row, so positioning this first table in ReadResult
  // decides what all the others show.
  MaterialShortageTable = AddReadOnlyTable(*this, "MaterialShortageTable", "BOPAEMaterialShortage", "");
  ItemShortageTable = AddReadOnlyTable(*this, "ItemShortageTable", "BOPAEItemShortage", "PAEItemShortagePV");
  ItemShortageTable->SetMasterSource(source("MaterialShortageDataSource", MaterialShortageTable));
  ItemShortageTable->SetRecordCacheSize(500);
  ItemShortageDataTable = AddReadOnlyTable(*this, "ItemShortageDataTable", "BOPAEItemShortageData", "PAEItemShortageDataPV");
  ItemShortageDataTable->SetMasterSource(source("ItemShortageDataSource", ItemShortageTable));
  ItemShortageDataTable->SetRecordCacheSize(500);
  // Shared by two details of a shortage point: its purchase orders and the demand that has none.
  TDataSource* pointSource = source("ItemShortageDataDataSource", ItemShortageDataTable);
  AffectedPOTable = AddReadOnlyTable(*this, "AffectedPOTable", "BOPAEItemShortageImpactedPO", "PAEItemShortageImpactedPOPV");
  AffectedPOTable->SetMasterSource(pointSource);
  AffectedOrdersTable =
      AddReadOnlyTable(*this, "AffectedOrdersTable", "BOPAEItemShortageImpactedOrder", "PAEItemShortageImpactedOrderPV");
  AffectedOrdersTable->SetMasterSource(source("AffectedPODataSource", AffectedPOTable));
  // The demand of a shortage point that no purchase order would cover.
  AffectedOrdersNotAssociatedTable = AddReadOnlyTable(*this, "AffectedOrdersNotAssociatedTable",
                                                      "BOPAEItemShortageImpactedOrder", "PAEItemShortageImpactedOrderPV");
  AffectedOrdersNotAssociatedTable->SetMasterSource(pointSource);
  for (TOVTable* table : {AffectedPOTable, AffectedOrdersTable, AffectedOrdersNotAssociatedTable})
    table->SetRecordCacheSize(100);
  BuyerPlannerTable = AddReadOnlyTable(*this, "BuyerPlannerTable", "BOBuyerPlanner", "");
  SiteTable = AddReadOnlyTable(*this, "SiteTable", "BOSite", "");
  ItemTable = AddReadOnlyTable(*this, "ItemTable", "BOItem", "");
  // One transaction serves the tables and the service, so the tables can read the result that the
  // service produced.
  for (TOVTable* table : {MaterialShortageTable, ItemShortageTable, ItemShortageDataTable, AffectedPOTable,
                          AffectedOrdersTable, AffectedOrdersNotAssociatedTable, BuyerPlannerTable, SiteTable, ItemTable})
    table->SetTransaction_(Transaction);
  // The item table drives the report, giving one ItemBand per short item; the other rows hang
  // below it as sub-details.
  Report->DataSet = ItemShortageTable;
  Report->Page().SetPaperSize(TQRPaperSize::Legal);

  const QFont font = Report->Font;
  const QFont bold = ReportBoldFont(font);

  HeaderBand = AddReportBand(this, Report, rbChild, QStringLiteral("HeaderBand"), 98);
  HeaderBand->SetParentBand(Frame.TitleBand);
  // An empty caption means that the value stands alone without a label. The order must follow the
  // index constants used with HeaderValues.
  const char* const headerCaptions[] = {"Options:", "Last On-hand Update:", "", "", "End Date:", ""};
  for (int i = 0; i < HeaderValueCount; ++i) {
    // Values from hFilter on move up one row, so the filter text shares a line with its caption.
    // With hFilter at 3, the six tops are 4, 22, 40, 40, 58 and 76, which fits the band's height
    // of 98.
    const int top = 4 + (i < hFilter ? i : i - 1) * 18;
    TQRLabel* label =
        *headerCaptions[i]
            ? AddReportLabel(this, HeaderBand, QStringLiteral("HeaderLabel%1").arg(i), QString::fromLatin1(headerCaptions[i]), 0, top, bold)
            : nullptr;
    // The value starts 10 beyond the caption's width as measured in the bold font, or at the left
    // edge when there is no caption.
    const int left = *headerCaptions[i] ? QFontMetrics(bold).horizontalAdvance(QString::fromLatin1(headerCaptions[i])) + 10 : 0;
    HeaderValues[i] = AddReportLabel(this, HeaderBand, QStringLiteral("HeaderValue%1").arg(i), QString(), left, top,
                                     i == hFilterCaption ? bold : font);
    if (label) HeaderValues[i]->PlaceAfter({label}, 10);
  }
  // The filter caption changes from run to run, so its neighbour is placed relative to it;
  // FillHeader uses the same gap of 16.
  HeaderValues[hFilter]->PlaceAfter({HeaderValues[hFilterCaption]}, 16);

  // Used for both the item band and its continuation, so the two line up. The order must match the
  // list that ItemTexts returns, because captions and values are paired by index.
  const std::initializer_list<std::pair<const char*, int>> itemCaptions = {
      {"Site:", 0}, {"Item:", 160}, {"Description:", 360}, {"Warehouse:", 0}, {"Lead Time:", 160},
      {"Constraint Type", 360}, {"Qty On Hand:", 620}};
  ItemBand = AddReportBand(this, Report, rbDetail, QStringLiteral("ItemBand"), 44);
  ItemBand->Frame.DrawTop = true;
  {
    int i = 0;
    for (const auto& [caption, left] : itemCaptions) {
      // Entries before iWarehouse go on the first line and the rest on the second, which is why
      // the left positions start again at 0 with "Warehouse:".
      const int top = i < iWarehouse ? 4 : 22;
      TQRLabel* label =
          AddReportLabel(this, ItemBand, QStringLiteral("ItemLabel%1").arg(i), QString::fromLatin1(caption), left, top, bold);
      ItemValues[i] = AddReportLabel(this, ItemBand, QStringLiteral("ItemValue%1").arg(i), QString(),
                                     left + QFontMetrics(bold).horizontalAdvance(QString::fromLatin1(caption)) + 10, top, font);
      ItemValues[i]->PlaceAfter({label}, 10);
      ++i;
    }
  }
  ContinuedBand = AddReportBand(this, Report, rbColumnHeader, QStringLiteral("ContinuedBand"), 62);
  AddReportLabel(this, ContinuedBand, QStringLiteral("ContinuedLabel"), QStringLiteral("...continued from previous page:"), 0, 2, bold);
  {
    int i = 0;
    for (const auto& [caption, left] : itemCaptions) {
      // Both lines sit 18 lower than in ItemBand, leaving the top line to the "continued" text.
      const int top = i < iWarehouse ? 22 : 40;
      TQRLabel* label = AddReportLabel(this, ContinuedBand, QStringLiteral("ContinuedItemLabel%1").arg(i),
                                       QString::fromLatin1(caption), left, top, bold);
      ContinuedValues[i] = AddReportLabel(this, ContinuedBand, QStringLiteral("ContinuedItemValue%1").arg(i), QString(),
                                          left + QFontMetrics(bold).horizontalAdvance(QString::fromLatin1(caption)) + 10, top, font);
      ContinuedValues[i]->PlaceAfter({label}, 10);
      ++i;
    }
  }

  // Builds a heading band whose first caption is the title and whose others are column headings 17
  // above the bottom edge: at a height of 38 they stand at 21. The left positions repeat those of
  // the matching rows call, so a column has to be moved in both places.
  auto header = [&](const char* name, std::initializer_list<std::pair<const char*, int>> captions, int height) {
    TQRCustomBand* band = AddReportBand(this, Report, rbChild, QString::fromLatin1(name), height);
    // The title on top, the column captions at the bottom.
    int i = 0;
    for (const auto& [caption, left] : captions) {
      AddReportLabel(this, band, QString::fromLatin1(name) + QString::number(i), QString::fromLatin1(caption), left,
                     i == 0 ? 2 : height - 17, bold);
      ++i;
    }
    return band;
  };
  // Builds a band that repeats for the rows of data and stores its labels in values, in the order
  // of lefts. The array needs room for as many labels as there are positions, and the BeforePrint
  // handlers fill them in that same order.
  auto rows = [&](const char* name, TOVTable* data, std::initializer_list<int> lefts, TQRLabel** values) {
    TQRCustomBand* band = AddReportBand(this, Report, rbSubDetail, QString::fromLatin1(name), 17);
    band->DataSet = data;
    int i = 0;
    for (int left : lefts) {
      values[i] = AddReportLabel(this, band, QString::fromLatin1(name) + QString::number(i), QString(), left, 1, font);
      ++i;
    }
    return band;
  };
  PointsHeaderBand = header("PointsHeaderBand", {{"Shortage Point(s)", 20}, {"Date", 40}, {"Shortage Qty", 200}, {"Cumulative Qty", 360}}, 38);
  PointBand = rows("PointBand", ItemShortageDataTable, {40, 200, 360}, PointValues);
  PointsFooterBand = AddReportBand(this, Report, rbChild, QStringLiteral("PointsFooterBand"), 20);
  AddReportLabel(this, PointsFooterBand, QStringLiteral("TotalLabel"), QStringLiteral("Total:"), 40, 2, bold);
  TotalValue = AddReportLabel(this, PointsFooterBand, QStringLiteral("TotalValue"), QString(), 200, 2, bold);
  CumulativeTotalValue = AddReportLabel(this, PointsFooterBand, QStringLiteral("CumulativeTotalValue"), QString(), 360, 2, bold);
  PointsFooterBand->Frame.DrawTop = true;
  PointBand->HeaderBand = PointsHeaderBand;
  PointBand->FooterBand = PointsFooterBand;
  ItemBand->LinkBand = PointBand;

  PurchaseHeaderBand = header("PurchaseHeaderBand", {{"Allocated Purchased Orders", 60}, {"Purchase Order", 80},
                                                     {"Quantity", 280}, {"Planned Date", 420}, {"Delivery/Due Date", 540}}, 36);
  PurchaseBand = rows("PurchaseBand", AffectedPOTable, {80, 280, 420, 540}, PurchaseValues);
  PurchaseBand->HeaderBand = PurchaseHeaderBand;
  DemandHeaderBand = header("DemandHeaderBand", {{"Affected Demand", 100}, {"Order Type", 120}, {"Order", 300},
                                                 {"Item", 480}, {"Quantity", 680}}, 36);
  DemandBand = rows("DemandBand", AffectedOrdersTable, {120, 300, 480, 680}, DemandValues);
  DemandBand->HeaderBand = DemandHeaderBand;
  // Affected orders print beneath the purchase order they belong to. What hangs below PointBand is
  // decided in PrepareData, because it depends on the options.
  PurchaseBand->SubDetails = {DemandBand};
  // The height of 54 puts the column headings at 37 and leaves a free line at 19 for the extra
  // "Affected Demand" caption added next.
  UnlinkedHeaderBand = header("UnlinkedHeaderBand", {{"No purchase order was found", 60}, {"Order Type", 120}, {"Order", 300},
                                                     {"Item", 480}, {"Quantity", 680}}, 54);
  AddReportLabel(this, UnlinkedHeaderBand, QStringLiteral("UnlinkedDemandCaption"), QStringLiteral("Affected Demand"), 100, 19, bold);
  UnlinkedBand = rows("UnlinkedBand", AffectedOrdersNotAssociatedTable, {120, 300, 480, 680}, UnlinkedValues);
  UnlinkedBand->HeaderBand = UnlinkedHeaderBand;

  // Printing can start again on the same form, so the running state is cleared here as well as
  // after each footer.
  Report->BeforePrint = [this](TQuickRep*, bool&) {
    CumulativeQty = 0;
    ItemHeaderPrinted = false;
  };
  ItemBand->BeforePrint = [this](TQRCustomBand*, bool&) {
    const QStringList texts = ItemTexts();
    // ItemTexts returns an empty list when there is no current row; QStringList::value then yields
    // an empty string for each index, which blanks the labels instead of reading out of range.
    for (int i = 0; i < ItemValueCount; ++i) ItemValues[i]->SetCaption(texts.value(i));
  };
  // From here until the points footer has printed, a page break falls inside this item, and
  // ContinuedBand uses the flag to repeat the item's heading on the new page.
  ItemBand->AfterPrint = [this](TQRCustomBand*, bool) { ItemHeaderPrinted = true; };
  ContinuedBand->BeforePrint = [this](TQRCustomBand*, bool& print) {
    // Suppresses the band on the first page and on a page that begins with a new item, where
    // nothing is being continued.
    print = ItemHeaderPrinted;
    const QStringList texts = ItemTexts();
    for (int i = 0; i < ItemValueCount; ++i) ContinuedValues[i]->SetCaption(texts.value(i));
  };
  PointBand->BeforePrint = [this](TQRCustomBand*, bool&) {
    TField* start = ItemShortageDataTable->FieldByName(QStringLiteral("startDate"));
    TField* quantity = ItemShortageDataTable->FieldByName(QStringLiteral("shortageQty"));
    // A missing quantity counts as 0. The total grows row by row: quantities of 5 and 3 print as
    // cumulative 5 and 8, and the footer then shows 8.
    const double shortage = quantity->IsNull() ? 0 : quantity->AsFloat();
    CumulativeQty += shortage;
    PointValues[pDate]->SetCaption(PointDateText(start->IsNull() ? OleVariant::Null() : OleVariant(start->AsFloat())));
    PointValues[pShortage]->SetCaption(QuantityText(shortage));
    PointValues[pCumulative]->SetCaption(QuantityText(CumulativeQty));
  };
  // CumulativeQty holds the sum of the item's points at this moment, so the total and the last
  // cumulative value are the same number. It must be read before AfterPrint resets it.
  PointsFooterBand->BeforePrint = [this](TQRCustomBand*, bool&) {
    TotalValue->SetCaption(QuantityText(CumulativeQty));
    CumulativeTotalValue->SetCaption(QuantityText(CumulativeQty));
  };
  // Ends the item: the next one starts its total at 0, and a page break before its heading prints
  // no continuation.
  PointsFooterBand->AfterPrint = [this](TQRCustomBand*, bool) {
    CumulativeQty = 0;
    ItemHeaderPrinted = false;
  };
  PurchaseBand->BeforePrint = [this](TQRCustomBand*, bool&) {
    const QStringList texts = PurchaseTexts();
    for (int i = 0; i < PurchaseValueCount; ++i) PurchaseValues[i]->SetCaption(texts.value(i));
  };
  DemandBand->BeforePrint = [this](TQRCustomBand*, bool&) {
    const QStringList texts = OrderTexts(*AffectedOrdersTable);
    for (int i = 0; i < OrderValueCount; ++i) DemandValues[i]->SetCaption(texts.value(i));
  };
  UnlinkedBand->BeforePrint = [this](TQRCustomBand*, bool&) {
    const QStringList texts = OrderTexts(*AffectedOrdersNotAssociatedTable);
    for (int i = 0; i < OrderValueCount; ++i) UnlinkedValues[i]->SetCaption(texts.value(i));
  };
}

// The unit comes from the current row of ItemShortageTable, also for purchase order and demand
// quantities, so this works only while that table stands on the item being printed.
QString TOVShortageReportForm::QuantityText(double quantity) const {
  return FloatToString(quantity, 2, true) + u' ' + Text(*ItemShortageTable, QStringLiteral("itemP.UOM"));
}

QString TOVShortageReportForm::PointDateText(const OleVariant& startDate) const {
  if (startDate.IsNull() || startDate.IsEmpty()) return Msg(SBefore);
  // Adding 0.5 before truncating rounds to the nearest day: 45000.4 gives 45000 and 45000.6 gives
  // 45001.
  return SysDateToDateStr(std::trunc(startDate.ToDouble() + 0.5));
}

// The type is found by testing the record's class; an order of neither class gets an empty text.
QString TOVShortageReportForm::OrderTypeText(int32_t orderID) const {
  if (Transaction->IsA(DistributionOrderClass, orderID)) return Msg(SDistributionOrder);
  if (Transaction->IsA(ManufacturingOrderClass, orderID)) return Msg(SManufacturingOrder);
  return QString();
}

// Returns the values in the order of the item captions. Lead time and quantity on hand stay blank
// when null, so that unknown isn't shown as zero.
QStringList TOVShortageReportForm::ItemTexts() const {
  const TOVTable& row = *ItemShortageTable;
  if (!Has(row)) return {};
  TField* lead = row.FieldByName(QStringLiteral("itemP.leadTime"));
  TField* onHand = row.FieldByName(QStringLiteral("itemP.onHandQty"));
  return {Text(row, QStringLiteral("itemP.siteP.code")),
          Text(row, QStringLiteral("itemP.code")),
          Text(row, QStringLiteral("itemP.description")),
          Text(row, QStringLiteral("itemP.warehouseP.code")),
          lead->IsNull() ? QString() : DurationToStr(lead->AsInteger(), 2, ovduAuto),
          Text(row, QStringLiteral("itemP.constraintType")),
          onHand->IsNull() ? QString() : QuantityText(onHand->AsFloat())};
}

// Serves both demand tables, whose rows have the same fields. The value of orderP is the order's
// record id, which OrderTypeText needs for its class test.
QStringList TOVShortageReportForm::OrderTexts(const TOVTable& table) const {
  if (!Has(table)) return {};
  TField* order = table.FieldByName(QStringLiteral("orderP"));
  TField* quantity = table.FieldByName(QStringLiteral("orderP.quantity"));
  return {order->IsNull() ? QString() : OrderTypeText(order->AsInteger()), Text(table, QStringLiteral("orderP.code")),
          Text(table, QStringLiteral("orderP.warehouseItemP.code")),
          quantity->IsNull() ? QString() : QuantityText(quantity->AsFloat())};
}

QStringList TOVShortageReportForm::PurchaseTexts() const {
  const TOVTable& row = *AffectedPOTable;
  if (!Has(row)) return {};
  TField* quantity = row.FieldByName(QStringLiteral("purchaseOrderP.quantity"));
  auto date = [&](const char* field) {
    TField* f = row.FieldByName(QString::fromLatin1(field));
    // A null date prints the same "before" text as a shortage point without a start; otherwise
    // floor drops the time of day, so 45000.6 shows as day 45000.
    return f->IsNull() ? Msg(SBefore) : SysDateToDateStr(std::floor(f->AsFloat()));
  };
  return {Text(row, QStringLiteral("purchaseOrderP.code")),
          quantity->IsNull() ? QString() : QuantityText(quantity->AsFloat()), date("plannedDate"), date("deliveryDueDate")};
}

// Prepares one run. The order matters: options are read before FillHeader and the sort use them,
// and the service must have delivered its result before the item table is checked for rows. An
// invalid buyer/planner or an empty result ends the run with an exception.
bool TOVShortageReportForm::PrepareData() {
  TOVReportDefinitionForm::PrepareData();
  // Details are closed before their masters, so no detail follows a master that is going away.
  // ReadResult opens them again in the opposite direction.
  for (TOVTable* table : {AffectedOrdersNotAssociatedTable, AffectedOrdersTable, AffectedPOTable, ItemShortageDataTable,
                          ItemShortageTable, MaterialShortageTable})
    table->Close();
  // Fields and the filter are added once per form, and only when a parent transaction exists. A
  // run without one leaves the flag false, so a later run can still add them.
  if (!m_fieldsAdded && Transaction->GetParentTransaction()) {
    m_fieldsAdded = true;
    MaterialShortageTable->AddFieldByName(QStringLiteral("id"));
    for (const char* field : {"id", "itemP", "itemP.code", "itemP.siteP.code", "itemP.description", "itemP.leadTime",
                              "itemP.UOM", "itemP.warehouseP.code", "itemP.constraintType", "itemP.onHandQty",
                              "itemP.buyerPlannerP.code"})
      ItemShortageTable->AddFieldByName(QString::fromLatin1(field));
    for (const char* field : {"startDate", "shortageQty", "id"}) ItemShortageDataTable->AddFieldByName(QString::fromLatin1(field));
    // The running total printed by PointBand makes sense only with the points in date order.
    SortTable(*ItemShortageDataTable, {QStringLiteral("startDate")});
    for (const char* field : {"id", "purchaseOrderP.code", "purchaseOrderP.quantity", "purchaseOrderP.plannedDate",
                              "purchaseOrderP.status", "purchaseOrderP.dueDate", "purchaseOrderP.ERPPlannedDeliveryDate",
                              "deliveryDueDate", "plannedDate"})
      AffectedPOTable->AddFieldByName(QString::fromLatin1(field));
    for (TOVTable* table : {AffectedOrdersTable, AffectedOrdersNotAssociatedTable})
      for (const char* field : {"orderP.code", "orderP.warehouseItemP.code", "orderP.quantity", "orderP", "PAEItemShortageDataP",
                                "PAEItemShortageImpactedPOP"})
        table->AddFieldByName(QString::fromLatin1(field));
    // Keeps the orders whose purchase order link is null. Without it, demand already printed under
    // a purchase order could appear again below "No purchase order was found".
    AddOVFilter(*AffectedOrdersNotAssociatedTable, QStringLiteral("PAEItemShortageImpactedPOP"), ovapicoEqual, OleVariant::Null());
    for (const char* field : {"code", "id", "description"}) BuyerPlannerTable->AddFieldByName(QString::fromLatin1(field));
    for (const char* field : {"code", "uniqueCode"}) SiteTable->AddFieldByName(QString::fromLatin1(field));
    ItemTable->AddFieldByName(QStringLiteral("code"));
  }
  // Reset first, because a key that is absent this time would otherwise leave the previous run's
  // restriction in force.
  BuyerPlannerID = SiteID = ItemID = COVAPIInvalidRecordID;
  WarehouseCode.clear();
  auto present = [this](const char* key) { return KeyCount(QString::fromLatin1(key)) > 0; };
  // Reads the first value of a key; call it after present, since a key can be missing.
  auto value = [this](const char* key) { return ValueForKey(QString::fromLatin1(key), 0); };
  if (present("BOBuyerPlanner.Id")) {
    BuyerPlannerID = value("BOBuyerPlanner.Id").ToInteger();
    // Rejects an id that is not a buyer/planner before the service is started with it.
    if (!Transaction->IsA(BuyerPlannerClass, BuyerPlannerID)) throw Exception(Msg(SInvalidBuyerPlanner));
  }
  if (present("BOSite.Id")) SiteID = value("BOSite.Id").ToInteger();
  if (present("BOWarehouse.Code")) WarehouseCode = value("BOWarehouse.Code").ToString();
  if (present("BOItem.Id")) ItemID = value("BOItem.Id").ToInteger();
  TopDown = present("TopDownChecked") && value("TopDownChecked").ToBool();
  ShowOrders = present("ShowOrdersChecked") && value("ShowOrdersChecked").ToBool();
  ReportTime = present("ShortageReportNow") ? value("ShortageReportNow").ToDouble() : COVAPIInvalidDateTime;
  SortBy = present("ShortageReportSortBy") ? value("ShortageReportSortBy").ToInteger() : 0;
  // Without a published start date the period begins today at midnight: 45000.75 becomes 45000.
  StartDate = present("StartDate") ? value("StartDate").ToDouble() : std::floor(double(Now()));
  EndDate = present("EndDate") ? value("EndDate").ToDouble() : COVAPIInvalidDateTime;
  // Set afresh on each run, so the order bands of an earlier run don't stay attached when affected
  // orders are switched off.
  PointBand->SubDetails.clear();
  if (ShowOrders) PointBand->SubDetails = {PurchaseBand, UnlinkedBand};
  // The cases must agree with the sort text chosen at the end of FillHeader; values other than 0
  // and 1 pass an empty sort list and are described there as unsorted.
  switch (SortBy) {
    case 0:
      SortTable(*ItemShortageTable, {QStringLiteral("itemP.siteP.code"), QStringLiteral("itemP.code"),
                                     QStringLiteral("itemP.warehouseP.code")});
      break;
    case 1:
      SortTable(*ItemShortageTable, {QStringLiteral("itemP.buyerPlannerP.code"), QStringLiteral("itemP.code")});
      break;
    default:
      SortTable(*ItemShortageTable, {});
  }
  FillHeader();

  if (Transaction->GetParentTransaction()) Transaction->Rollback(true);
  // Arguments go by position, and several are set only when their option is present. Clearing them
  // keeps a value from the last run, such as an old site id in position 3, from restricting this
  // one.
  ShortageService->ClearArguments();
  ShortageService->GetArgument(0)->Set_Value(OleVariant::FromDate(StartDate));
  if (EndDate != COVAPIInvalidDateTime) ShortageService->GetArgument(1)->Set_Value(OleVariant::FromDate(EndDate));
  if (BuyerPlannerID != COVAPIInvalidRecordID) ShortageService->GetArgument(2)->Set_Value(OleVariant(BuyerPlannerID));
  if (SiteID != COVAPIInvalidRecordID) ShortageService->GetArgument(3)->Set_Value(OleVariant(SiteID));
  if (!WarehouseCode.isEmpty()) ShortageService->GetArgument(4)->Set_Value(OleVariant(WarehouseCode));
  if (ItemID != COVAPIInvalidRecordID) ShortageService->GetArgument(5)->Set_Value(OleVariant(ItemID));
  ShortageService->GetArgument(6)->Set_Value(OleVariant(TopDown));
  ShortageService->GetArgument(7)->Set_Value(OleVariant(ShowOrders));
  // ReadResult is called back with the id of the result record, and its tables must be open before
  // the check for rows that follows.
  RunReportService(ShortageService, QSleeper, [this](int32_t resultID) { return ReadResult(resultID); });
  if (!Has(*ItemShortageTable)) throw Exception(Msg(SNoData));
  return ReportState == 1;
}

void TOVShortageReportForm::FillHeader() {
  // Looks up the display code of a filter record. An invalid id returns an empty string without
  // opening the table, and an id that can't be found there ends the same way, so callers see one
  // "no code" value. The Close after the catch is reached in both cases.
  auto codeOf = [this](TOVTable& table, int32_t id, const char* field) {
    if (id == COVAPIInvalidRecordID) return QString();
    table.Open();
    QString code;
    try {
      table.SetRecordID(id);
      code = Text(table, QString::fromLatin1(field));
    } catch (const Exception&) {
      code.clear();  // not of the table's class
    }
    table.Close();
    return code;
  };
  const QString buyerPlanner = codeOf(*BuyerPlannerTable, BuyerPlannerID, "code");
  const QString site = codeOf(*SiteTable, SiteID, "uniqueCode");
  const QString item = codeOf(*ItemTable, ItemID, "code");

  QString options;
  if (TopDown) options = Msg(STopDown);
  // The separator is added only if Top Down has already put text in front.
  if (ShowOrders) options += (options.isEmpty() ? QString() : Msg(SOptionSeparator)) + Msg(SShowAffectedOrders);
  HeaderValues[hOptions]->SetCaption(options.isEmpty() ? Msg(SNoOptions) : options);
  const QString notAvailable = Msg(SNotAvailable).isEmpty() ? QStringLiteral("N/A") : Msg(SNotAvailable);
  HeaderValues[hLastOnHandUpdate]->SetCaption(ReportTime == COVAPIInvalidDateTime ? notAvailable : SysDateToDisplayStr(ReportTime));
  // A buyer/planner takes precedence in the header; site, warehouse and item are looked at only
  // without one.
  if (BuyerPlannerID != COVAPIInvalidRecordID) {
    HeaderValues[hFilterCaption]->SetCaption(Msg(SBuyerPlannerFilter));
    HeaderValues[hFilter]->SetCaption(buyerPlanner);
  } else if (SiteID == COVAPIInvalidRecordID && WarehouseCode.isEmpty() && ItemID == COVAPIInvalidRecordID) {
    HeaderValues[hFilterCaption]->SetCaption(Msg(SNoFilter));
    HeaderValues[hFilter]->SetCaption(QString());
  } else {
    HeaderValues[hFilterCaption]->SetCaption(Msg(SPlaceFilter));
    // The message's three "%s" in turn.
    QString filter = Msg(SPlaceFilterText);
    // Each part replaces the first "%s" still present, so the parts must stand in the message's
    // order of site, warehouse and item. An empty part is written as "all": with just the
    // warehouse W1 set, the texts are all sites, W1 and all items. If the message has fewer
    // placeholders, the surplus parts are dropped.
    for (const QString& part : {site.isEmpty() ? Msg(SAllSites) : site, WarehouseCode.isEmpty() ? Msg(SAllWarehouses) : WarehouseCode,
                                item.isEmpty() ? Msg(SAllItems) : item})
      if (const qsizetype at = filter.indexOf(QStringLiteral("%s")); at >= 0) filter.replace(at, 2, part);
    HeaderValues[hFilter]->SetCaption(filter);
  }
  // The caption's width has just changed with its text, so the filter value has to be moved after
  // both captions are set.
  HeaderValues[hFilter]->Left = HeaderValues[hFilterCaption]->Left + HeaderValues[hFilterCaption]->Width + 16;
  // With no end date the service gets no argument 1 either, and the header names the item time
  // fence in its place.
  HeaderValues[hEndDate]->SetCaption(EndDate == COVAPIInvalidDateTime ? Msg(SItemTimeFence) : SysDateToDisplayStr(EndDate));
  HeaderValues[hSort]->SetCaption(Msg(SortBy == 0 ? SSortedBySite : SortBy == 1 ? SSortedByBuyerPlanner : SUnsorted));
}

bool TOVShortageReportForm::ReadResult(int32_t resultID) {
  MaterialShortageTable->Open();
  // The master is positioned on the result before the details open, so they load the rows of this
  // run.
  MaterialShortageTable->SetRecordID(resultID);
  ItemShortageTable->Open();
  ItemShortageDataTable->Open();
  // Matches the sub-details set in PrepareData: without affected orders these tables stay closed
  // and no band reads them.
  if (ShowOrders)
    for (TOVTable* table : {AffectedPOTable, AffectedOrdersTable, AffectedOrdersNotAssociatedTable}) table->Open();
  return true;
}
