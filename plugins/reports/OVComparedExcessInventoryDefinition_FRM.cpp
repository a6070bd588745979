/*
 * Builds and fills the report that sets the excess inventory of the current scenario against a
 * compared one. The constructor lays out the bands and wires two separate data paths: the
 * service's result tables under one transaction, and a warehouse item table under a root
 * transaction with its own session. PrepareData reads the report keys, points that session at the
 * compared scenario, runs the service and opens the results through ReadResult. While printing,
 * the bands ask RowTexts and TotalTexts for their captions, so the tables have to stay open and
 * positioned until then.
 */
#include "plugins/reports/OVComparedExcessInventoryDefinition_FRM.h"

#include <QtGui/QFontMetrics>
#include <cmath>

#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "data/OVDataSet_CMP_Transaction.h"
#include "data/OVDataSet_CO_Session.h"
#include "data/OVFieldNames_CMP.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "foundation/QSleeper.h"
#include "osframework/OVOSFramework_TLB.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/SysUtils.h"
#include "plugins/reports/OVComparedScenarioOptions_FRM.h"
#include "plugins/reports/OVReportCommon_UNT.h"

namespace {

using report_common::SNoData;
using report_common::Has;
using report_common::Text;

// Number fields that PrepareData adds to the item table. A field that RowTexts reads has to be
// added here or in the list inside PrepareData.
const char* const ItemFloatFields[] = {"warehouseItemP.safetyStock", "warehouseItemP.onHandQty", "excessOnHandDelta",
                                       "excessOnHandDeltaValue", "excessRelOrdersDelta", "excessRelOrdersDeltaValue",
                                       "totalDelta", "totalDeltaValue", "firstExcessOnHand", "firstExcessRelOrders",
                                       "firstTotalExcess", "secondExcessOnHand", "secondExcessRelOrders",
                                       "secondTotalExcess"};
// Runs parallel to TotalColumns below: entry i is printed under column TotalColumns[i]. Entry 4,
// totalExcessOnHandDeltaValue, goes to column 12, the difference of the excess on-hand group.
// Changes to one array need the same change in the other.
const char* const TotalFields[] = {"totalFirstOnHandValue",          "totalSecondOnHandValue",
                                   "totalFirstExcessOnHandValue",    "totalSecondExcessOnHandValue",
                                   "totalExcessOnHandDeltaValue",    "totalFirstExcessRelOrdersValue",
                                   "totalSecondExcessRelOrdersValue", "totalExcessRelOrdersDeltaValue",
                                   "totalTotalDeltaValue"};
// The columns the totals stand under.
constexpr int TotalColumns[] = {8, 9, 10, 11, 12, 13, 14, 15, 16};

}  // namespace

TOVComparedExcessInventoryDefinitionForm::TOVComparedExcessInventoryDefinitionForm(TComponent* owner)
    : TOVReportDefinitionForm(owner) {
  SetReportTitle(QStringLiteral("Compared Excess Inventory Report"));
  // Carries the service call and both result tables. It is never meant to be committed;
  // PrepareData rolls it back before each run.
  ServiceTransaction = MakeComponent<TOVTransaction>(*this, QStringLiteral("ServiceTransaction"));
  ServiceTransaction->SetCanCommit(false);
  ServiceTransaction->SetAutoUpdate(false);
  ServiceTransaction->SetRestartOnErrors(false);
  ComparedExcessInventoryService = MakeComponent<TOVDBService>(*this, QStringLiteral("ComparedExcessInventoryService"));
  ComparedExcessInventoryService->SetServiceName(QStringLiteral("ComparedExcessInventory"));
  ComparedExcessInventoryService->SetTransaction_(ServiceTransaction);
  QSleeper = new TQSleeper(this);
  QSleeper->SetInterval(200);
  ComparedExcessInventoryTable =
      AddReadOnlyTable(*this, "ComparedExcessInventoryTable", "BOPAEComparedExcessInventory");
  ComparedExcessInventoryDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("ComparedExcessInventoryDataSource"));
  ComparedExcessInventoryDataSource->SetDataSet(ComparedExcessInventoryTable);
  ComparedExcessInventoryItemTable = AddReadOnlyTable(*this, "ComparedExcessInventoryItemTable",
                                                      "BOPAEComparedExcessInventoryItem", "PAEComparedExcessInventoryItemPV");
  ComparedExcessInventoryItemTable->SetRecordCacheSize(50);
  // Makes the item table the detail of the one-row-per-result table, so it follows that table's
  // current record.
  ComparedExcessInventoryItemTable->SetMasterSource(ComparedExcessInventoryDataSource);
  for (TOVTable* table : {ComparedExcessInventoryTable, ComparedExcessInventoryItemTable})
    table->SetTransaction_(ServiceTransaction);
  // Apart from the form so that the previewer's transactions never reach them.
  ComparedComponents = new TComponent(this);
  ComparedComponents->SetName(QStringLiteral("ComparedComponents"));
  ComparedRootTransaction = MakeComponent<TOVRootTransaction>(*ComparedComponents, QStringLiteral("ComparedRootTransaction"));
  ComparedTransaction = MakeComponent<TOVTransaction>(*ComparedComponents, QStringLiteral("ComparedTransaction"));
  // The root transaction gets its session only in PrepareData, once a compared scenario is asked
  // for. Until then ComparedItemTable stays closed.
  ComparedTransaction->SetParentTransaction_(ComparedRootTransaction);
  ComparedTransaction->SetCanCommit(false);
  ComparedTransaction->SetAutoUpdate(false);
  ComparedTransaction->SetRestartOnErrors(false);
  ComparedItemTable = AddReadOnlyTable(*ComparedComponents, "ComparedItemTable", "BOWarehouseItem");
  ComparedItemTable->SetTransaction_(ComparedTransaction);
  // The detail band prints once for each row of the item table.
  Report->DataSet = ComparedExcessInventoryItemTable;
  Report->Page().SetPaperSize(TQRPaperSize::Legal);

  const QFont font = Report->Font;
  const QFont bold = ReportBoldFont(font);
  // The height is 4 plus five lines of 18, so 94; the lines start at 4, 22, 40, 58 and 76.
  HeaderBand = AddReportBand(this, Report, rbChild, QStringLiteral("HeaderBand"), 4 + 5 * 18);
  HeaderBand->SetParentBand(Frame.TitleBand);
  // The order has to agree with the indexes FillHeader uses to put the values beside these
  // captions.
  const char* const headerCaptions[] = {"Current Scenario:", "Compared Scenario:", "Last On-hand Inventory Update:",
                                        "Filter Options:", "Sort By:"};
  for (int i = 0; i < HeaderValueCount; ++i) {
    const QString caption = QString::fromLatin1(headerCaptions[i]);
    TQRLabel* label = AddReportLabel(this, HeaderBand, QStringLiteral("HeaderLabel%1").arg(i), caption, 0, 4 + i * 18, bold);
    HeaderValues[i] = AddReportLabel(this, HeaderBand, QStringLiteral("HeaderValue%1").arg(i), QString(),
                                     QFontMetrics(bold).horizontalAdvance(caption) + 8, 4 + i * 18, font);
    HeaderValues[i]->PlaceAfter({label}, 8);
  }

  // A row's position here is the column number that RowTexts, TotalColumns and the group headings
  // rely on. Each column starts 2 after the end of the previous one, as in 0 + 40 + 2 = 42, so a
  // changed width shifts the left edge of all columns after it.
  const struct {
    const char* caption;
    int left, width;
    bool right;
  } columns[ColumnCount] = {
      {"Site", 0, 40, false},
      {"Warehouse", 42, 62, false},
      {"Item", 106, 112, false},
      {"Description", 220, 104, false},
      {"Standard Cost", 326, 62, true},
      {"Safety Stock", 390, 52, true},
      {"UOM", 444, 32, false},
      {"Lead Time", 478, 48, true},
      {"Current", 528, 70, true},
      {"Compared", 600, 70, true},
      {"Current", 672, 70, true},
      {"Compared", 744, 70, true},
      {"Difference", 816, 70, true},
      {"Current", 888, 70, true},
      {"Compared", 960, 70, true},
      {"Difference", 1032, 70, true},
      {"Total Difference in Value", 1104, 90, true}};
  ColumnHeaderBand = AddReportBand(this, Report, rbColumnHeader, QStringLiteral("ColumnHeaderBand"), 52);
  // The three groups over their columns.
  const struct {
    const char* caption;
    int first, last;
  } groups[] = {{"On-hand Quantity", cOnHandCurrent, cOnHandCompared},
                {"Excess On-hand Quantity", cExcessCurrent, cExcessDelta},
                {"Excess on Released Orders", cReleasedCurrent, cReleasedDelta}};
  int g = 0;
  for (const auto& group : groups) {
    TQRLabel* box = AddReportLabel(this, ColumnHeaderBand, QStringLiteral("GroupLabel%1").arg(g++),
                                   QString::fromLatin1(group.caption), columns[group.first].left, 1, bold);
    box->AutoSize = false;
    box->Alignment = taCenter;
    // Spans from the left edge of the first column to the right edge of the last. The two on-hand
    // columns at 528 and 600, each 70 wide, give 600 + 70 - 528 = 142.
    box->Width = columns[group.last].left + columns[group.last].width - columns[group.first].left;
    box->Height = 16;
    box->Color = clSilver;
    box->Transparent = false;
    box->Frame.SetAll(true);
  }
  for (int i = 0; i < ColumnCount; ++i) {
    // Columns under a group heading get a lower, shorter title. Both kinds end at the same height,
    // 18 + 33 and 1 + 50 being 51, inside the band of 52.
    const bool grouped = i >= cOnHandCurrent && i <= cReleasedDelta;
    TQRLabel* title = AddReportLabel(this, ColumnHeaderBand, QStringLiteral("ColumnLabel%1").arg(i),
                                     QString::fromLatin1(columns[i].caption), columns[i].left, grouped ? 18 : 1, bold);
    title->AutoSize = false;
    title->WordWrap = true;
    title->Width = columns[i].width;
    title->Height = grouped ? 33 : 50;
    title->Color = TColor(0x00DDDDDD);
    title->Transparent = false;
    title->Frame.SetAll(true);
  }
  DetailBand = AddReportBand(this, Report, rbDetail, QStringLiteral("DetailBand"), 18);
  for (int i = 0; i < ColumnCount; ++i) {
    DetailValues[i] = AddReportLabel(this, DetailBand, QStringLiteral("DetailValue%1").arg(i), QString(),
                                     columns[i].left + 1, 2, font);
    DetailValues[i]->AutoSize = false;
    DetailValues[i]->Width = columns[i].width - 2;
    DetailValues[i]->Height = 16;
    if (columns[i].right) DetailValues[i]->Alignment = taRightJustify;
  }
  DetailBand->BeforePrint = [this](TQRCustomBand*, bool&) {
    // Fetched once per row for all columns. QStringList::value gives an empty string beyond the
    // end, so the empty list RowTexts returns without a row blanks the whole line.
    const QStringList texts = RowTexts();
    for (int i = 0; i < ColumnCount; ++i) DetailValues[i]->SetCaption(texts.value(i));
  };
  SummaryBand = AddReportBand(this, Report, rbSummary, QStringLiteral("SummaryBand"), 44);
  SummaryBand->Frame.DrawTop = true;
  AddReportLabel(this, SummaryBand, QStringLiteral("TotalLabel"), QStringLiteral("Total"), 0, 4, bold);
  for (int i = 0; i < TotalCount; ++i) {
    // Staggered on two lines so that wide sums stay apart.
    const int column = TotalColumns[i];
    // A total may need more room than its column, so the label grows 40 to the left while its
    // right edge stays on the column's. For column 8 it starts at 528 + 70 - 110 = 488 and ends at
    // 598. Neighbours would overlap at that width, hence the alternating lines at 4 and 22.
    const int width = columns[column].width + 40;
    TotalValues[i] = AddReportLabel(this, SummaryBand, QStringLiteral("TotalValue%1").arg(i), QString(),
                                    columns[column].left + columns[column].width - width, i % 2 == 0 ? 4 : 22, font);
    TotalValues[i]->AutoSize = false;
    TotalValues[i]->Width = width;
    TotalValues[i]->Height = 16;
    TotalValues[i]->Alignment = taRightJustify;
  }
  SummaryBand->BeforePrint = [this](TQRCustomBand*, bool&) {
    const QStringList texts = TotalTexts();
    for (int i = 0; i < TotalCount; ++i) TotalValues[i]->SetCaption(texts.value(i));
  };
}

// Closes the table before its session is disconnected. Both calls catch exceptions, since one
// leaving a destructor would end the program.
TOVComparedExcessInventoryDefinitionForm::~TOVComparedExcessInventoryDefinitionForm() {
  try {
    ComparedItemTable->Close();
  } catch (const std::exception&) {
    // the session may already be gone
  }
  // Exists only after a run that had a compared scenario.
  if (m_comparedSession) {
    try {
      m_comparedSession->Disconnect();
    } catch (const std::exception&) {
      // the server may already be gone
    }
    m_comparedSession.Reset();
  }
}

// Gives an empty string for a closed table, an unknown field or a null value, so such cells print
// blank instead of as zero.
QString TOVComparedExcessInventoryDefinitionForm::FloatText(const TDataSet& table, const QString& field) const {
  TField* f = table.Active() ? table.FindField(field) : nullptr;
  if (!f || f->IsNull()) return QString();
  // Two decimals unless the preference holds a whole number. A value of " 3 " is trimmed and gives
  // 3; an empty or non-numeric text leaves 2.
  int32_t precision = 2;
  if (ComPtr<IOVPreferencesService> preferences = QueryTo<IOVPreferencesService>(Browser())) {
    QString text;
    bool ok = false;
    if (preferences->GetPreference(OleVariant(int32_t(3)), text) >= 0) {
      const int value = text.trimmed().toInt(&ok);
      if (ok) precision = value;
    }
  }
  return FloatToString(f->AsFloat(), precision, true);
}

QStringList TOVComparedExcessInventoryDefinitionForm::RowTexts() {
  const TOVTable& row = *ComparedExcessInventoryItemTable;
  if (!Has(row)) return {};
  // The same warehouse item in the compared scenario.
  QString compared;
  TField* item = row.FindField(QStringLiteral("warehouseItemP"));
  // The lookup needs a real record id and an open compared table. Without a compared scenario the
  // table is closed and the column stays blank.
  if (item && !item->IsNull() && item->AsInteger() != COVAPIInvalidRecordID && ComparedItemTable->Active()) {
    try {
      // Moves the compared table to the record with the same id, so the quantity read next belongs
      // to this item. An item that cannot be found raises an exception, which must not stop the
      // printing of the row.
      ComparedItemTable->SetRecordID(item->AsInteger());
      compared = FloatText(*ComparedItemTable, QStringLiteral("onHandQty"));
    } catch (const Exception&) {
      compared.clear();  // not in the compared scenario
    }
  }
  TField* cost = row.FindField(QStringLiteral("warehouseItemP.standardCost"));
  TField* lead = row.FindField(QStringLiteral("warehouseItemP.leadTime"));
  auto f = [&](const char* field) { return FloatText(row, QString::fromLatin1(field)); };
  // One text per column, in the order of the constructor's column array; an entry added or moved
  // here has to change there as well. The lead time loses its sign before it is formatted, so a
  // stored negative duration prints like the positive one.
  return {Text(row, QStringLiteral("warehouseItemP.siteP.code")),
          Text(row, QStringLiteral("warehouseItemP.warehouseP.code")),
          Text(row, QStringLiteral("warehouseItemP.code")),
          Text(row, QStringLiteral("warehouseItemP.description")),
          !cost || cost->IsNull() ? QString() : cost->DisplayText(),
          f("warehouseItemP.safetyStock"),
          Text(row, QStringLiteral("warehouseItemP.UOM")),
          !lead || lead->IsNull() ? QString() : DurationToStr(std::abs(lead->AsInteger()), DisplayPrecision, DisplayUnit),
          f("warehouseItemP.onHandQty"),
          compared,
          f("firstExcessOnHand"),
          f("secondExcessOnHand"),
          f("excessOnHandDelta"),
          f("firstExcessRelOrders"),
          f("secondExcessRelOrders"),
          f("excessRelOrdersDelta"),
          f("totalDeltaValue")};
}

// Returns one entry per total field even when there is no record, filling in blanks, so that the
// positions still match the labels.
QStringList TOVComparedExcessInventoryDefinitionForm::TotalTexts() const {
  QStringList texts;
  for (const char* name : TotalFields) {
    TField* f = Has(*ComparedExcessInventoryTable) ? ComparedExcessInventoryTable->FindField(QString::fromLatin1(name)) : nullptr;
    texts << (!f || f->IsNull() ? QString() : f->DisplayText());
  }
  return texts;
}

// Works in a fixed order: fields, report keys, compared session, header and sort order, then the
// service. It either returns true or throws; a missing session, a failed run and an empty result
// all raise the no-data message.
bool TOVComparedExcessInventoryDefinitionForm::PrepareData() {
  TOVReportDefinitionForm::PrepareData();
  // Fields are added once for the form's lifetime, and not before the service transaction has a
  // parent. A call that comes too early leaves the flag unset, so a later one can still add them.
  if (!m_fieldsAdded && ServiceTransaction->GetParentTransaction()) {
    m_fieldsAdded = true;
    for (const char* name : TotalFields) ComparedExcessInventoryTable->AddFieldByName(QString::fromLatin1(name));
    for (const char* name : {"warehouseItemP", "id", "warehouseItemP.code", "warehouseItemP.description",
                             "warehouseItemP.warehouseP.code", "warehouseItemP.siteP.code", "warehouseItemP.UOM",
                             "warehouseItemP.buyerPlannerP.name", "warehouseItemP.leadTime", "warehouseItemP.standardCost"})
      ComparedExcessInventoryItemTable->AddFieldByName(QString::fromLatin1(name));
    for (const char* name : ItemFloatFields) ComparedExcessInventoryItemTable->AddFieldByName(QString::fromLatin1(name));
  }
  // Everything goes back to its default first, because a key that is absent in this run would
  // otherwise keep the value of the previous one.
  CurrentScenarioName.clear();
  ComparedScenarioName.clear();
  OptionText.clear();
  SortText.clear();
  SiteID = WarehouseID = ItemID = BuyerPlannerID = COVAPIInvalidRecordID;
  TopDown = false;
  SortIndex = 0;
  ReportTime = COVAPIInvalidDateTime;
  auto present = [this](const char* key) { return KeyCount(QString::fromLatin1(key)) > 0; };
  auto value = [this](const char* key) { return ValueForKey(QString::fromLatin1(key), 0); };
  if (present("CmpLatenessCurrentScenarioName")) CurrentScenarioName = value("CmpLatenessCurrentScenarioName").ToString();
  // The presence of the key, not the content of the name, decides whether the compared table is
  // used.
  const bool compared = present("CmpLatenessComparedScenarioName");
  if (compared) ComparedScenarioName = value("CmpLatenessComparedScenarioName").ToString();
  if (present("BOSite.Id")) SiteID = value("BOSite.Id").ToInteger();
  if (present("BOWarehouse.Id")) WarehouseID = value("BOWarehouse.Id").ToInteger();
  if (present("BOItem.Id")) ItemID = value("BOItem.Id").ToInteger();
  if (present("BOBuyerPlanner.Id")) BuyerPlannerID = value("BOBuyerPlanner.Id").ToInteger();
  if (present("CmpExcessInvSortBy")) SortIndex = value("CmpExcessInvSortBy").ToInteger();
  if (present("CmpExcesSInvNow")) ReportTime = value("CmpExcesSInvNow").ToDouble();
  if (present("CmpExcessInvTopDown")) TopDown = value("CmpExcessInvTopDown").ToBool();
  if (present("CmpExcessInvSortByString")) SortText = value("CmpExcessInvSortByString").ToString();
  if (present("CmpExcessInvOptionString")) OptionText = value("CmpExcessInvOptionString").ToString();

  // Closed before the session is given another scenario name, so that no rows of the last
  // comparison remain.
  ComparedItemTable->Close();
  if (compared) {
    // The session is created on the first comparison and reused afterwards; later runs only change
    // its root transaction name.
    if (!m_comparedSession) {
      ComPtr<IOVConnectionService> connection = QueryTo<IOVConnectionService>(Browser());
      ComPtr<IOVSession> own = connection ? connection->Get_Session() : nullptr;
      // Without the connection service: the session the previewer's plan is read in.
      if (!own && Previewer())
        if (ComPtr<IOVTransaction> plan = Previewer()->GetTopBRTriggerTransaction()) own = plan->Get_Session();
      if (!own) throw Exception(Msg(SNoData));
      // The scenario name is set on this separate session object, filled from the one found, and
      // not on the session the browser or previewer works with.
      ComPtr<TOVSessionInterface> session = new TOVSessionInterface;
      session->Assign_(own.get());
      m_comparedSession = ComPtr<IOVSession>(static_cast<IOVSession*>(session.get()));
      // Has to come before the fields are added, as the table reaches its schema through this
      // transaction's session.
      ComparedRootTransaction->SetSession(m_comparedSession.get());
      // Its fields once it knows the schema through the session.
      for (const char* name : {"id", "onHandQty"}) ComparedItemTable->AddFieldByName(QString::fromLatin1(name));
    }
    // Selects the scenario, so it must precede the Open below.
    m_comparedSession->Set_RootTransactionName(ComparedScenarioName);
    ComparedItemTable->Open();
  }
  FillHeader();
  // A sort index of 1 orders by total difference in value; any other number, including the default
  // 0, orders by site code. It is set while the item table is about to be reopened, so the new
  // rows arrive in that order.
  SortTable(*ComparedExcessInventoryItemTable,
            {SortIndex == 1 ? QStringLiteral("totalDeltaValue") : QStringLiteral("warehouseItemP.siteP.code")});

  ComparedExcessInventoryTable->Close();
  ComparedExcessInventoryItemTable->Close();
  // Discards what the last run left in the transaction, after the tables that read through it are
  // closed. Without a parent there is nothing to roll back.
  if (ServiceTransaction->GetParentTransaction()) ServiceTransaction->Rollback(true);
  TOVDBService& service = *ComparedExcessInventoryService;
  service.ClearArguments();
  service.GetArgument(0)->Set_Value(OleVariant(ComparedScenarioName));
  service.GetArgument(1)->Set_Value(OleVariant(TopDown));
  // The service takes a single filter id, and the first valid one in this order wins. With item 17
  // and site 4 both given, 17 is passed and the site is not; with none given, the argument is not
  // set.
  for (int32_t id : {BuyerPlannerID, ItemID, WarehouseID, SiteID})
    if (id != COVAPIInvalidRecordID) {
      service.GetArgument(2)->Set_Value(OleVariant(id));
      break;
    }
  // ReadResult is handed over as the callback that opens the tables, so the checks below see the
  // new result.
  RunReportService(&service, QSleeper, [this](int32_t resultID) { return ReadResult(resultID); });
  if (ReportState != 1 || !Has(*ComparedExcessInventoryTable) || !Has(*ComparedExcessInventoryItemTable))
    throw Exception(Msg(SNoData));
  return true;
}

// Opens the master table before its detail, then goes to the first record, which is where
// TotalTexts reads the sums. The result id is not needed.
bool TOVComparedExcessInventoryDefinitionForm::ReadResult(int32_t) {
  if (!ComparedScenarioName.isEmpty() && m_comparedSession) ComparedItemTable->Open();
  ComparedExcessInventoryTable->Open();
  ComparedExcessInventoryItemTable->Open();
  ComparedExcessInventoryTable->First();
  return true;
}

// Uses only the values read from the report keys, so it can run before the service does.
void TOVComparedExcessInventoryDefinitionForm::FillHeader() {
  // An unset report time gives a blank rather than a formatted invalid date.
  HeaderValues[hLastOnHandUpdate]->SetCaption(ReportTime == COVAPIInvalidDateTime ? QString() : SysDateToDateStr(ReportTime));
  HeaderValues[hCurrent]->SetCaption(CurrentScenarioName);
  // A compared scenario that bears the root transaction's name is shown as the actual plan, with
  // the English text as fallback when the message is empty.
  const QString actual = Msg(SActualPlan).isEmpty() ? QStringLiteral("Actual Plan") : Msg(SActualPlan);
  HeaderValues[hCompared]->SetCaption(ComparedScenarioName == RootTransactionName ? actual : ComparedScenarioName);
  HeaderValues[hFilter]->SetCaption(OptionText);
  HeaderValues[hSort]->SetCaption(SortText);
}
