/*
 * Presents financial figures that two metrics services compute. The data module starts each
 * service after its refresh, keeps the record id it answers with and opens the two result tables
 * once both ids are valid. Calculated fields then combine the stored cash-flow figures with the
 * average inventory value from the other table. The form spreads the fields over four pages and
 * adds a drill-down button when the analysis verb is available.
 */
#include "plugins/planmonitor/OVCashFlowPerformance_FRM.h"

#include <cmath>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVShrinkPanel_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/Help.h"

namespace cash_flow_performance {

using TCashFlowModule = TOVCashFlowPerformanceDataModule;

// The drill-down target is looked up by these GUIDs at run time, so this applet also works without
// that plug-in.
const QString CashFlowAnalysisPlugInGUID = QStringLiteral("{D6FF91D4-8CF9-11D1-BC46-00805F53AEEF}");
const QString ProfitabilityVerbGUID = QStringLiteral("{DB86ADC0-8D0B-11D1-BC46-00805F53AEEF}");

// Construct adds these as stored fields. Six of them feed the derived figures through
// CashFlowFieldValue, where a name that no longer matches would silently count as 0.
const char* const kCashFlowFields[] = {"avgBalance",          "maxBalance",           "minBalance",
                                       "operationCost",       "purchasingCost",       "totalForecastRevenues",
                                       "totalSalesRevenues",  "totalShipmentValue",   "totalTransferInValue",
                                       "totalTransferOutValue", "perNegCashFlowBalance", "throughputDollarDays"};
// The names here and in kRatios must match the list in CashFlowPerformanceCalcFields, which looks
// the fields up to write them. Ratios are kept apart because they are plain numbers, not money.
const char* const kCashFlowMoneyCalculated[] = {"totalIncoming", "totalOutgoing", "totalBalance", "throughput"};
const char* const kRatios[] = {"ratioThroughputOperatingExpense", "ratioThroughputInventory"};

// Construct uses the services and tables assigned here without checking them, so this set-up has
// to come first.
const TFormResourceRegistration moduleResource(TCashFlowModule::StaticClass(), [](TComponent& instance) {
  auto& module = static_cast<TCashFlowModule&>(instance);
  module.BuyerPlannerTable->SetRecordCacheSize(1);
  module.CashFlowPerformanceService =
      module.AddMetricsService("CashFlowPerformanceService", "CashFlow Performance Metrics");
  module.CashFlowPerformanceTable = module.AddResultTable("CashFlowPerformanceTable", "BOPAECashFlowPerformance");
  module.CashFlowPerformanceTable->SetOptions(TOVTableOptions(ovtoSyncRequiredFields) | ovtoFloatFieldsCannotBeNull);
  module.CashFlowPerformanceDataSource =
      module.AddDataSource("CashFlowPerformanceDataSource", module.CashFlowPerformanceTable);
  module.InventoryPerformanceService =
      module.AddMetricsService("InventoryPerformanceService", "Inventory Performance Metrics");
  module.InventoryPerformanceTable = module.AddResultTable("InventoryPerformanceTable", "BOPAEInventoryPerformance");
  module.InventoryPerformanceDataSource =
      module.AddDataSource("InventoryPerformanceDataSource", module.InventoryPerformanceTable);
});

// A missing field and a null one both read as 0, so the sums stay defined; the caller cannot tell
// either from a real zero.
double CashFlowFieldValue(TDataSet* dataSet, const char* name) {
  TField* field = dataSet->FindField(QString::fromLatin1(name));
  return !field || field->IsNull() ? 0.0 : field->AsFloat();
}

}  // namespace cash_flow_performance

using namespace cash_flow_performance;

// Derives totals and ratios from the stored figures. With sales 1000, forecast 200 and transfers
// out 100, incoming is 1300; with purchasing 400, operation 300 and transfers in 50, outgoing is
// 750 and the balance 550. Throughput subtracts purchasing only: 1300 - 400 = 900. Over the
// operation cost of 300 that gives a ratio of 3, and over an average inventory of 450 a ratio of
// 2.
TOVCashFlowDerivedFigures DeriveCashFlowFigures(const TOVCashFlowStoredFigures& s) {
  TOVCashFlowDerivedFigures d;
  d.totalIncoming = s.totalSalesRevenues + s.totalForecastRevenues + s.totalTransferOutValue;
  d.totalOutgoing = s.purchasingCost + s.operationCost + s.totalTransferInValue;
  d.totalBalance = d.totalIncoming - d.totalOutgoing;
  d.throughput = d.totalIncoming - s.purchasingCost;
  // A divisor of zero or below yields 0 instead of a division, so a ratio of 0 can also mean that
  // there was nothing to divide by.
  d.ratioThroughputOperatingExpense = s.operationCost > 0 ? d.throughput / s.operationCost : 0;
  d.ratioThroughputInventory = s.avgInvValue > 0 ? d.throughput / s.avgInvValue : 0;
  return d;
}

// Formats an amount as whole currency units without the symbol. With "," for thousands, "." for
// decimals and two decimals, 12345.67 is cut to 12345, formatted as "12,345.00" and returned as
// "12,345".
QString DollarDaysText(double value, const TFormatSettings& settings) {
  TFormatSettings noSymbol = settings;
  // The symbol is cleared in a copy, so the caller's settings stay as they are.
  noSymbol.CurrencyString.clear();
  // The fraction is cut before formatting; otherwise 999.999 would be rounded up to 1,000.00.
  const QString money = FloatToStrF(std::trunc(value), ffCurrency, 18, settings.CurrencyDecimals, noSymbol);
  const qsizetype decimals = money.indexOf(settings.DecimalSeparator);
  // With no currency decimals there is no separator to find, and the whole text is kept.
  return (decimals < 0 ? money : money.left(decimals)).trimmed();
}

// Completes the module after the base class: first the stored and calculated fields, then the text
// handlers that look fields up by name, and last the service events.
void TCashFlowModule::Construct() {
  TOVPlanMonitorPlugInDataModule::Construct();
  TOVTable* figures = CashFlowPerformanceTable;
  for (const char* path : kCashFlowFields) figures->AddFieldByName(QString::fromLatin1(path));
  for (const char* name : kCashFlowMoneyCalculated) {
    auto* field = MakeComponent<TCurrencyField>(*this, QStringLiteral("CashFlowPerformanceTable") + QString::fromLatin1(name));
    // Name and kind are set before the field joins the table, so the table does not meet it as an
    // unnamed stored field.
    field->SetFieldName(QString::fromLatin1(name));
    field->SetFieldKind(fkCalculated);
    field->SetDataSet(figures);
  }
  for (const char* name : kRatios) {
    auto* field = MakeComponent<TFloatField>(*this, QStringLiteral("CashFlowPerformanceTable") + QString::fromLatin1(name));
    field->SetFieldName(QString::fromLatin1(name));
    field->SetFieldKind(fkCalculated);
    field->SetDataSet(figures);
  }
  figures->OnCalcFields = [this](TDataSet* d) { CashFlowPerformanceCalcFields(d); };
  for (const char* path : {"invValueVariation", "avgInvValue", "inventoryDollarDays"})
    InventoryPerformanceTable->AddFieldByName(QString::fromLatin1(path));
  auto dollarDays = [this](TField* f, QString& t, bool d) { CurrencyFormatterGetText(f, t, d); };
  figures->FieldByName(QStringLiteral("throughputDollarDays"))->OnGetText = dollarDays;
  InventoryPerformanceTable->FieldByName(QStringLiteral("inventoryDollarDays"))->OnGetText = dollarDays;
  for (TOVTable* table : {CashFlowPerformanceTable, InventoryPerformanceTable}) ShowLongOperations(table);
  // The old results are closed before a new run, so that its predecessor's figures do not stay on
  // show. A service that is still running is left alone, here and in the events below.
  CashFlowPerformanceService->OnBeforeRefresh = [this](TOVDBService* s) {
    if (!IsRunning(s)) CashFlowPerformanceTable->Close();
  };
  InventoryPerformanceService->OnBeforeRefresh = [this](TOVDBService* s) {
    if (!IsRunning(s)) InventoryPerformanceTable->Close();
  };
  CashFlowPerformanceService->OnAfterRefresh = [this](TOVDBService* s) {
    if (IsRunning(s)) return;
    FillArguments(s);
    // Each start clears the other service's id. Once both have started, no id of an earlier run is
    // left. If cash flow then answers first, OpenResults finds the inventory id invalid and
    // returns; the inventory answer opens both tables.
    InventoryResultId = COVAPIInvalidRecordID;
    StartService(s, [this, s](int32_t code) {
      // Any code but 0 leaves the result id unset by this run, and the tables are not opened from
      // here.
      if (code != 0) return;
      CashFlowResultId = ReturnedRecordID(s);
      OpenResults();
    });
  };
  InventoryPerformanceService->OnAfterRefresh = [this](TOVDBService* s) {
    if (IsRunning(s)) return;
    FillArguments(s);
    CashFlowResultId = COVAPIInvalidRecordID;
    StartService(s, [this, s](int32_t code) {
      if (code != 0) return;
      InventoryResultId = ReturnedRecordID(s);
      OpenResults();
    });
  };
}

// Both services take the same three arguments by position: the start of the horizon, its end date
// and the filter. Null in the last place stands for no filter chosen.
void TCashFlowModule::FillArguments(TOVDBService* service) {
  SetArgument(service, 0, OleVariant(HorizonStart));
  SetArgument(service, 1, OleVariant::FromDate(ServiceEndDate()));
  SetArgument(service, 2, FilterId == COVAPIInvalidRecordID ? OleVariant::Null() : OleVariant(FilterId));
}

// Runs after each successful answer, so the first of the two calls normally ends at this check.
void TCashFlowModule::OpenResults() {
  if (CashFlowResultId == COVAPIInvalidRecordID || InventoryResultId == COVAPIInvalidRecordID) return;
  // Each on the answer of this run, not an earlier one the transaction still holds.
  InventoryPerformanceTable->Open();
  InventoryPerformanceTable->SetRecordID(InventoryResultId);
  // The inventory table is opened and positioned first because the calculated fields of this table
  // read avgInvValue from its current row. In the reverse order the inventory ratio would be
  // worked out without that value.
  CashFlowPerformanceTable->Open();
  CashFlowPerformanceTable->SetRecordID(CashFlowResultId);
}

// Gathers the inputs, has DeriveCashFlowFigures do the arithmetic and writes the six results back
// by name.
void TCashFlowModule::CashFlowPerformanceCalcFields(TDataSet* dataSet) {
  TOVCashFlowStoredFigures stored;
  stored.totalSalesRevenues = CashFlowFieldValue(dataSet, "totalSalesRevenues");
  stored.totalForecastRevenues = CashFlowFieldValue(dataSet, "totalForecastRevenues");
  stored.totalTransferOutValue = CashFlowFieldValue(dataSet, "totalTransferOutValue");
  stored.purchasingCost = CashFlowFieldValue(dataSet, "purchasingCost");
  stored.operationCost = CashFlowFieldValue(dataSet, "operationCost");
  stored.totalTransferInValue = CashFlowFieldValue(dataSet, "totalTransferInValue");
  // The event can fire while the inventory table is closed or has no row, and then there is no
  // value to read.
  if (InventoryPerformanceTable->Active() && !InventoryPerformanceTable->IsEmpty())
    stored.avgInvValue = CashFlowFieldValue(InventoryPerformanceTable, "avgInvValue");
  const TOVCashFlowDerivedFigures d = DeriveCashFlowFigures(stored);
  const std::pair<const char*, double> values[] = {{"totalIncoming", d.totalIncoming},
                                                   {"totalOutgoing", d.totalOutgoing},
                                                   {"totalBalance", d.totalBalance},
                                                   {"throughput", d.throughput},
                                                   {"ratioThroughputOperatingExpense", d.ratioThroughputOperatingExpense},
                                                   {"ratioThroughputInventory", d.ratioThroughputInventory}};
  for (const auto& [name, value] : values) dataSet->FieldByName(QString::fromLatin1(name))->SetAsFloat(value);
}

// Null gives an empty text. A formatting error does too, so that it does not reach the control
// asking for the text. The unnamed flag is ignored, so the text is the same whatever it says.
void TCashFlowModule::CurrencyFormatterGetText(TField* sender, QString& text, bool) {
  text.clear();
  try {
    if (!sender->IsNull()) text = DollarDaysText(sender->AsFloat(), FormatSettings());
  } catch (const std::exception&) {
    text.clear();
  }
}

// Running services are cancelled before the base class refreshes, since the refresh events skip a
// service that is still running and its old arguments would stay in force. If no cancel handler is
// set, the refresh goes ahead without cancelling.
void TCashFlowModule::RefreshIfNeeded() {
  if ((IsRunning(CashFlowPerformanceService) || IsRunning(InventoryPerformanceService)) && OnCancelDBServices)
    OnCancelDBServices();
  TOVPlanMonitorPlugInDataModule::RefreshIfNeeded();
}

// ---- the applet

namespace cash_flow_performance {

const TFormResourceRegistration formResource(TOVCashFlowPerformanceForm::StaticClass(), [](TComponent& instance) {
  static_cast<TForm&>(instance).SetCaption(QStringLiteral("Financial Performance"));
});
const TOVDataAppletClassRegistration<TOVCashFlowPerformanceForm> formOperations;

}  // namespace cash_flow_performance

using namespace cash_flow_performance;

// Creates the pages empty, in the order they are added. Their rows follow in AfterConstruction,
// which needs the data module's sources.
TOVCashFlowPerformanceForm::TOVCashFlowPerformanceForm(const TOVContainedFormArgs& args)
    : TOVPlanMonitorPlugInForm(args) {
  auto sheet = [this](const char* name, const char* caption) {
    return AddMonitorPage(this, PlanMonitorPageControl, name, caption);
  };
  ProfitabilityTabSheet = sheet("ProfitabilityTabSheet", "Profitability");
  RevenuesTabSheet = sheet("RevenuesTabSheet", "Revenues");
  ExpensesTabSheet = sheet("ExpensesTabSheet", "Expenses");
  IndicatorsTabSheet = sheet("IndicatorsTabSheet", "TOC Indicators");
  PlanMonitorPageControl->SetActivePage(ProfitabilityTabSheet);
  OfferSiteFilterOnly();
}

TDataModuleClass TOVCashFlowPerformanceForm::GetDataModuleClass() {
  return DataModuleClassOf<TOVCashFlowPerformanceDataModule>();
}

TOVContainedFormClass TOVCashFlowPerformanceForm::GetOptionsFormClass() {
  return TOVContainedFormClass::Of<TOVPlanMonitorPlugInOptionsForm>();
}

// The cast is unchecked and relies on GetDataModuleClass naming this same class. Without a module
// the result is null, so callers that may run then have to test first.
TOVCashFlowPerformanceDataModule* TOVCashFlowPerformanceForm::CashFlowModule() const {
  return static_cast<TOVCashFlowPerformanceDataModule*>(DataModule());
}

// The names must equal those given to AddMetricsService in the module's set-up; change them in
// both places.
void TOVCashFlowPerformanceForm::RequiredServices(TOVRequiredServicesList& list) {
  TOVPlanMonitorPlugInForm::RequiredServices(list);
  list.Add(QStringLiteral("CashFlow Performance Metrics"), false);
  list.Add(QStringLiteral("Inventory Performance Metrics"), false);
}

void TOVCashFlowPerformanceForm::AfterConstruction() {
  TOVPlanMonitorPlugInForm::AfterConstruction();
  HelpContext = 8030;
  ::SetHelpContext(this, HelpContext);
  // The module is used without a null check, so it must exist by the time the base class's
  // AfterConstruction returns.
  TOVCashFlowPerformanceDataModule* module = CashFlowModule();
  TDataSource* cash = module->CashFlowPerformanceDataSource;
  TDataSource* inventory = module->InventoryPerformanceDataSource;
  struct TRow {
    const char* caption;
    const char* field;
    bool ofInventory;
  };
  // Lays rows out from top to bottom, 24 apart starting at 12, so the eight rows of the first page
  // run from 12 to 180. The ofInventory flag picks the source, which lets one page mix fields of
  // both tables.
  auto page = [this, cash, inventory](QWidget* sheet, std::initializer_list<TRow> rows) {
    int top = 12;
    for (const TRow& row : rows) {
      DataRow(sheet, row.caption, row.field, row.ofInventory ? inventory : cash, top);
      top += 24;
    }
  };
  page(ProfitabilityTabSheet, {{"Total Revenues:", "totalIncoming", false},
                               {"Total Expenses:", "totalOutgoing", false},
                               {"Total Balance:", "totalBalance", false},
                               {"Inventory Variation:", "invValueVariation", true},
                               {"Days with Negative Balance:", "perNegCashFlowBalance", false},
                               {"Minimum Daily Balance:", "minBalance", false},
                               {"Average Daily Balance:", "avgBalance", false},
                               {"Maximum Daily Balance:", "maxBalance", false}});
  page(RevenuesTabSheet, {{"Sales Revenues:", "totalSalesRevenues", false},
                          {"Forecasted Revenues:", "totalForecastRevenues", false},
                          {"Transfer Revenues:", "totalTransferOutValue", false},
                          {"Total Revenues:", "totalIncoming", false}});
  page(ExpensesTabSheet, {{"Operating Expenses:", "operationCost", false},
                          {"Purchasing Expenses:", "purchasingCost", false},
                          {"Transfer Expenses:", "totalTransferInValue", false},
                          {"Total Expenses:", "totalOutgoing", false}});
  // Turnover and productivity are the two ratios from DeriveCashFlowFigures, with T as the
  // dividend in both.
  page(IndicatorsTabSheet, {{"Throughput (T):", "throughput", false},
                            {"Inventory (I):", "avgInvValue", true},
                            {"Operating Expenses (OE):", "operationCost", false},
                            {"Turnover (T/I):", "ratioThroughputInventory", false},
                            {"Productivity (T/OE):", "ratioThroughputOperatingExpense", false},
                            {"Throughput Dollar Days (TDD):", "throughputDollarDays", false},
                            {"Inventory Dollar Days (IDD):", "inventoryDollarDays", true}});
}

// The button appears only if there is a browser, the analysis plug-in is found and the verb is
// available for this document.
void TOVCashFlowPerformanceForm::AddDrillDownVerbs() {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVPlugIn> analysis = browser ? browser->FindPlugInByGUID(CashFlowAnalysisPlugInGUID) : nullptr;
  if (analysis && browser->IsVerbAvailable(ProfitabilityVerbGUID, GetDocumentForm().get()))
    ProfitabilityButton = AddDrillDownVerb(analysis.get(), ProfitabilityVerbGUID);
}

void TOVCashFlowPerformanceForm::ToolbarButtonClick(int32_t cookie, bool down) {
  // The test for a cookie of 0 or more keeps a negative number from matching a button that was
  // never added.
  if (cookie >= 0 && cookie == ProfitabilityButton) {
    ComPtr<IOVBrowserForm> browser = GetBrowserForm();
    // Availability may have changed since the button was added, so it is checked again, and the
    // click is dropped if the verb is gone.
    if (!browser || !browser->IsVerbAvailable(ProfitabilityVerbGUID, GetDocumentForm().get())) return;
  }
  TOVPlanMonitorPlugInForm::ToolbarButtonClick(cookie, down);
}

void TOVCashFlowPerformanceForm::RedisplayResults() {
  TOVPlanMonitorPlugInForm::RedisplayResults();
  // CashFlowModule is dereferenced below, so a form without a module has to leave here.
  if (!DataModule()) return;
  // Only open tables are refreshed, because refreshing a closed data set is an error; before the
  // first results there is nothing to redisplay.
  for (TOVTable* table : {CashFlowModule()->CashFlowPerformanceTable, CashFlowModule()->InventoryPerformanceTable})
    if (table->Active()) table->Refresh();
}
