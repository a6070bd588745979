/*
 * Shows how well a plan delivers on time: figures for customer order lines, end-supply orders and
 * demand, added to the inherited view of lateness causes. The data module sends the horizon,
 * threshold, lateness basis and filter to the metrics service, opens its answer as a table and
 * derives totals and ratios in calculated fields that the form's pages are bound to. The form
 * keeps the constraint kind in step with the filter controls and feeds drill-downs from the
 * current constraint row. The options dialog edits the threshold and basis through the module's
 * setters, which mark the results stale only on a real change. The threshold lives in the user
 * preferences, the basis in the form's saved context.
 */
#include "plugins/planmonitor/OVDeliveryPerformance_FRM.h"

#include <cmath>

#include "controls/OVDBEdit_CMP.h"
#include "controls/OVDurationEdit_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Help.h"

namespace delivery_performance {

using TDeliveryModule = TOVDeliveryPerformanceDataModule;

// The plug-in and its verb that AddDrillDownVerbs looks up. The order lateness button appears only
// when both are found.
const QString DeliveryAnalysisPlugInGUID = QStringLiteral("{A28B9988-9981-11D1-83B4-006097B00644}");
const QString OrderLatenessVerbGUID = QStringLiteral("{E4690A01-6CF1-11D1-B5E7-00805F4905F0}");
// Warehouse items, resources, and the class whose sales price guards the money figures.
constexpr int32_t kWarehouseItemClass = 17, kResourceClass = 31, kCustomerOrderLineClass = 8;
// Compared with the result of GetFieldAccess when the form decides whether to hide the money
// fields.
constexpr int32_t kNoAccess = 3;

// Construct looks these up with FieldByName after adding kStoredFields, so a name listed here must
// be in that list too.
const char* const kLatenessFields[] = {"averageCOLateness", "averageEndSOLateness", "maxEndSOLateness", "maxCOLateness"};
// Fields read straight from the service's answer. Each input that DeliveryPerformanceCalcFields
// reads must be listed here, or its lookup finds no field.
const char* const kStoredFields[] = {"averageCOLateness",  "averageEndSOLateness", "maxEndSOLateness",
                                     "maxCOLateness",      "coCount",              "endSOCount",
                                     "lateCOCount",        "lateEndSOCount",       "coSalesRevenues",
                                     "coShipmentValue",    "forecastDemand",       "lateForecastDemand",
                                     "lateCOShipmentValue", "lateCOSalesRevenues", "originalForecast"};
// Calculated amounts, shown through FloatFieldGetText. A name added here also needs a line in
// DeliveryPerformanceCalcFields that sets it, otherwise the field stays without a value.
const char* const kMoneyCalculated[] = {"totalDemand", "lateTotalDemand", "forecastDeviation"};
// Calculated ratios, held as fractions such as 0.85 and turned into text by
// PercentageFieldGetText.
const char* const kPercentages[] = {"deliveryPerformanceCOs", "deliveryPerformanceSales", "lateEndSOPercentage",
                                    "lateTotalDemandPercentage"};
// The fields a user who may not see costs or prices does not see.
const char* const kMoneyFields[] = {"coSalesRevenues", "deliveryPerformanceSales", "coShipmentValue",
                                    "forecastDemand",  "totalDemand",              "lateTotalDemand",
                                    "lateTotalDemandPercentage", "forecastDeviation"};

// Fills in the module's component pointers when the resource is applied to an instance. The cast
// relies on the callback being registered for exactly this class. The table is made before the
// data source because the data source is handed the table pointer.
const TFormResourceRegistration moduleResource(TDeliveryModule::StaticClass(), [](TComponent& instance) {
  auto& module = static_cast<TDeliveryModule&>(instance);
  module.DeliveryPerformanceService =
      module.AddMetricsService("DeliveryPerformanceService", "Delivery Performance Metrics");
  module.DeliveryPerformanceTable = module.AddResultTable("DeliveryPerformanceTable", "BOPAEDeliveryPerformance");
  module.DeliveryPerformanceDataSource =
      module.AddDataSource("DeliveryPerformanceDataSource", module.DeliveryPerformanceTable);
});

// Reads a field as a number and treats null as 0, so the derivation needs no null checks. The
// effect is that a missing count and a count of zero give the same derived figures.
double Value(TDataSet* dataSet, const char* name) {
  TField* field = dataSet->FieldByName(QString::fromLatin1(name));
  return field->IsNull() ? 0.0 : field->AsFloat();
}


}  // namespace delivery_performance

using namespace delivery_performance;

// Extends the inherited tables and sets up the metrics table: stored fields first, then calculated
// ones, then the text handlers and the service arguments. The inherited Construct has to run
// first, since ConstraintDataTable is used straight after it.
void TDeliveryModule::Construct() {
  TOVLatenessCausesDataModule::Construct();
  ConstraintDataTable->FieldByName(QStringLiteral("constrainedSOCount"))
      ->SetDisplayLabel(QStringLiteral("No. of Affected Supply Orders"));
  // Reaches through the constraintP reference to the class of the constraint. The result is tested
  // because the field may not be obtainable; the rest of the set-up goes on without it.
  if (TField* cls = ConstraintDataTable->AddFieldByName(QStringLiteral("constraintP.cls"))) {
    cls->SetReadOnly(true);
    cls->SetDisplayLabel(QStringLiteral("Constraint"));
    // Resources are of class 31 or of a class below it (production resources).
    cls->OnGetText = [this](TField* f, QString& t, bool) {
      // Clearing first leaves the cell blank for a null class instead of showing earlier text.
      t.clear();
      if (f->IsNull()) return;
      TField* constraint = f->DataSet()->FieldByName(QStringLiteral("constraintP"));
      // The direct comparison comes first, so IsA is asked only when the class is not exactly
      // kResourceClass. A constraint that passes neither test is labelled as material.
      const bool resource = f->AsInteger() == kResourceClass ||
                            (!constraint->IsNull() && ServiceTransaction->IsA(kResourceClass, constraint->AsInteger()));
      t = Message(resource ? SPlanMonitorResource : SPlanMonitorMaterial);
    };
  }
  // These fields must exist before the lateness loop below, which fetches four of them by name.
  for (const char* path : kStoredFields) DeliveryPerformanceTable->AddFieldByName(QString::fromLatin1(path));
  // Makes a field that has no counterpart in the service's answer. Its kind is set before it joins
  // the table, so the table meets it as a calculated field and its value comes from OnCalcFields.
  auto calculated = [this](const char* name) {
    auto* field = MakeComponent<TFloatField>(*this, QStringLiteral("DeliveryPerformanceTable") + QString::fromLatin1(name));
    field->SetFieldName(QString::fromLatin1(name));
    field->SetFieldKind(fkCalculated);
    field->SetDataSet(DeliveryPerformanceTable);
    return field;
  };
  for (const char* name : kMoneyCalculated)
    calculated(name)->OnGetText = [this](TField* f, QString& t, bool d) { FloatFieldGetText(f, t, d); };
  for (const char* name : kPercentages)
    calculated(name)->OnGetText = [this](TField* f, QString& t, bool d) { PercentageFieldGetText(f, t, d); };
  for (const char* name : kLatenessFields)
    DeliveryPerformanceTable->FieldByName(QString::fromLatin1(name))->OnGetText =
        [this](TField* f, QString& t, bool d) { GetFieldAsLateness(f, t, d); };
  DeliveryPerformanceTable->OnCalcFields = [this](TDataSet* d) { DeliveryPerformanceCalcFields(d); };
  ShowLongOperations(DeliveryPerformanceTable);
  // The lambda supplies the service's arguments by position, so the index numbers must keep
  // matching the service's own parameter order. With no filter chosen, FilterId holds the invalid
  // id and null is sent in its place.
  OpenAnswerOnRefresh(DeliveryPerformanceService, DeliveryPerformanceTable, [this](TOVDBService* s) {
    SetArgument(s, 0, OleVariant(HorizonStart));
    SetArgument(s, 1, OleVariant::FromDate(ServiceEndDate()));
    SetArgument(s, 2, OleVariant(OnTimeThreshold));
    SetArgument(s, 3, OleVariant(LatenessBasedOn));
    SetArgument(s, 4, FilterId == COVAPIInvalidRecordID ? OleVariant::Null() : OleVariant(FilterId));
  });
}

// Works on plain numbers without touching the data set. For example, a forecast demand of 300 and
// shipments of 700 give a total demand of 1000; late parts of 50 and 150 give 200, a late share of
// 0.2. With an original forecast of 900 the deviation is -100, negative because demand exceeds the
// forecast.
TOVDeliveryDerivedFigures DeriveDeliveryFigures(const TOVDeliveryStoredFigures& s) {
  TOVDeliveryDerivedFigures d;
  d.totalDemand = s.forecastDemand + s.coShipmentValue;
  d.lateTotalDemand = s.lateForecastDemand + s.lateCOShipmentValue;
  // The ratio is computed only for a positive total, which rules out a division by zero. The same
  // holds for the sales ratio below.
  if (d.totalDemand > 0) d.lateTotalDemandPercentage = d.lateTotalDemand / d.totalDemand;
  d.forecastDeviation = s.originalForecast - d.totalDemand;
  // Counts are held as doubles, so the division keeps its fraction: 40 lines with 6 late give 34 /
  // 40 = 0.85. With no order lines the figure is not assigned.
  if (s.coCount >= 1) d.deliveryPerformanceCOs = (s.coCount - s.lateCOCount) / s.coCount;
  if (s.coSalesRevenues > 0)
    d.deliveryPerformanceSales = (s.coSalesRevenues - s.lateCOSalesRevenues) / s.coSalesRevenues;
  if (s.endSOCount >= 1) d.lateEndSOPercentage = s.lateEndSOCount / s.endSOCount;
  return d;
}

// Runs for the table's OnCalcFields event: copies the stored fields into a struct, derives the
// figures and writes them to the calculated fields.
void TDeliveryModule::DeliveryPerformanceCalcFields(TDataSet* dataSet) {
  TOVDeliveryStoredFigures stored;
  // Pairs each field name with the struct member it fills, so a new input needs one more entry
  // here and its name in kStoredFields.
  const std::pair<const char*, double TOVDeliveryStoredFigures::*> inputs[] = {
      {"coCount", &TOVDeliveryStoredFigures::coCount},
      {"lateCOCount", &TOVDeliveryStoredFigures::lateCOCount},
      {"coSalesRevenues", &TOVDeliveryStoredFigures::coSalesRevenues},
      {"lateCOSalesRevenues", &TOVDeliveryStoredFigures::lateCOSalesRevenues},
      {"endSOCount", &TOVDeliveryStoredFigures::endSOCount},
      {"lateEndSOCount", &TOVDeliveryStoredFigures::lateEndSOCount},
      {"forecastDemand", &TOVDeliveryStoredFigures::forecastDemand},
      {"lateForecastDemand", &TOVDeliveryStoredFigures::lateForecastDemand},
      {"coShipmentValue", &TOVDeliveryStoredFigures::coShipmentValue},
      {"lateCOShipmentValue", &TOVDeliveryStoredFigures::lateCOShipmentValue},
      {"originalForecast", &TOVDeliveryStoredFigures::originalForecast}};
  for (const auto& [name, member] : inputs) stored.*member = Value(dataSet, name);
  const TOVDeliveryDerivedFigures derived = DeriveDeliveryFigures(stored);
  // An empty value clears the field, which makes it null. That keeps a ratio that has no basis
  // apart from a true 0.
  auto set = [dataSet](const char* name, std::optional<double> value) {
    TField* field = dataSet->FieldByName(QString::fromLatin1(name));
    if (value)
      field->SetAsFloat(*value);
    else
      field->Clear();
  };
  set("totalDemand", derived.totalDemand);
  set("lateTotalDemand", derived.lateTotalDemand);
  set("forecastDeviation", derived.forecastDeviation);
  set("deliveryPerformanceCOs", derived.deliveryPerformanceCOs);
  set("deliveryPerformanceSales", derived.deliveryPerformanceSales);
  set("lateEndSOPercentage", derived.lateEndSOPercentage);
  set("lateTotalDemandPercentage", derived.lateTotalDemandPercentage);
}

// Also opens the buyer and planner table. The check on Active lets this be called again without
// reopening it.
void TDeliveryModule::OpenLookupTables() {
  TOVLatenessCausesDataModule::OpenLookupTables();
  if (!BuyerPlannerTable->Active()) BuyerPlannerTable->Open();
}

// A metrics call still under way is cancelled before the inherited refresh starts, so the two do
// not overlap. The cancel callback is optional and is tested before use.
void TDeliveryModule::RefreshIfNeeded() {
  if (IsRunning(DeliveryPerformanceService) && OnCancelDBServices) OnCancelDBServices();
  TOVLatenessCausesDataModule::RefreshIfNeeded();
}

// Takes seconds. Setting the same value again returns early, so it does not force a new service
// run.
void TDeliveryModule::SetOnTimeThreshold(int32_t seconds) {
  if (seconds == OnTimeThreshold) return;
  OnTimeThreshold = seconds;
  NeedsRefresh = true;
}

// The basis is 0 for the committed date and 1 for the requested date, as the options dialog maps
// them. As with the threshold, only a changed value asks for a refresh.
void TDeliveryModule::SetLatenessBasedOn(int32_t basis) {
  if (basis == LatenessBasedOn) return;
  LatenessBasedOn = basis;
  NeedsRefresh = true;
}

// ---- the applet

namespace delivery_performance {

const TFormResourceRegistration formResource(TOVDeliveryPerformanceForm::StaticClass(), [](TComponent& instance) {
  static_cast<TForm&>(instance).SetCaption(QStringLiteral("Delivery Performance"));
});
const TOVDataAppletClassRegistration<TOVDeliveryPerformanceForm> formOperations;

}  // namespace delivery_performance

using namespace delivery_performance;

// Adds the three metrics pages and the constraint type column, then rewires the filter controls so
// that each change also updates the constraint kind.
TOVDeliveryPerformanceForm::TOVDeliveryPerformanceForm(const TOVContainedFormArgs& args)
    : TOVLatenessCausesForm(args) {
  auto sheet = [this](const char* name, const char* caption, int index) {
    return AddMonitorPage(this, PlanMonitorPageControl, name, caption, index);
  };
  CustomerOrderLinesTabSheet = sheet("CustomerOrderLinesTabSheet", "Customer Order Lines", 0);
  EndSupplyOrdersTabSheet = sheet("EndSupplyOrdersTabSheet", "End-Supply Orders", 1);
  DemandTabSheet = sheet("DemandTabSheet", "Demand", 2);
  PlanMonitorPageControl->SetActivePage(CustomerOrderLinesTabSheet);
  DelayedSupplyOrdersGroupBox->SetCaption(QStringLiteral("Supply Orders Delayed by Material/Resource Constraints"));
  // The constraint type first.
  TColumn* type = ConstraintsDBGrid->Columns().Add();
  // Must be the same path as the field the data module adds in Construct, whose text handler
  // supplies the words shown here.
  type->SetFieldName(QStringLiteral("constraintP.cls"));
  type->Title().SetCaption(QStringLiteral("Constraint"));
  type->SetWidth(79);
  type->SetIndex(0);
  // The new column has just moved to index 0, so index 1 is now the column that used to be first.
  ConstraintsDBGrid->Columns().Items(1)->SetWidth(159);
  // Assigning OnClick replaces an earlier handler, so the click method that belongs to the button
  // is called explicitly. UpdateConstraintKind comes last because it reads the state that the
  // click leaves behind.
  for (TRadioButton* radio : {SiteRadioButton, BuyerRadioButton, ItemGroupRadioButton})
    radio->OnClick = [this, radio](TObject*) {
      if (radio == SiteRadioButton) SiteRadioButtonClick();
      else if (radio == BuyerRadioButton) BuyerRadioButtonClick();
      else ItemGroupRadioButtonClick();
      UpdateConstraintKind();
    };
  BuyerButtonEdit->OnChange = [this](TObject*) {
    BuyerButtonEditChange();
    UpdateConstraintKind();
  };
  ItemGroupButtonEdit->OnChange = [this](TObject*) {
    ItemGroupButtonEditChange();
    UpdateConstraintKind();
  };
}

TDataModuleClass TOVDeliveryPerformanceForm::GetDataModuleClass() {
  return DataModuleClassOf<TOVDeliveryPerformanceDataModule>();
}

TOVContainedFormClass TOVDeliveryPerformanceForm::GetOptionsFormClass() {
  return TOVContainedFormClass::Of<TOVDeliveryPerformanceOptionsForm>();
}

// The unchecked cast is valid because GetDataModuleClass names this class. The result is null when
// there is no data module, so callers that can run without one test DataModule() first.
TOVDeliveryPerformanceDataModule* TOVDeliveryPerformanceForm::DeliveryModule() const {
  return static_cast<TOVDeliveryPerformanceDataModule*>(DataModule());
}

void TOVDeliveryPerformanceForm::RequiredServices(TOVRequiredServicesList& list) {
  TOVLatenessCausesForm::RequiredServices(list);
  // The name has to match the one given to AddMetricsService for the data module.
  list.Add(QStringLiteral("Delivery Performance Metrics"), false);
}

// Completes the set-up that needs the data module: starting values, the rows bound to its data
// source, and the hiding of money fields.
void TOVDeliveryPerformanceForm::AfterConstruction() {
  TOVLatenessCausesForm::AfterConstruction();
  TOVDeliveryPerformanceDataModule* module = DeliveryModule();
  module->ConstraintKind = AllConstraints;
  HelpContext = 8001;
  ::SetHelpContext(this, HelpContext);
  // The form remembers the preference it read, and the module holds the threshold in use.
  // SetOnTimeThreshold raises NeedsRefresh when the value differs, so the flag is lowered
  // afterwards: taking over the stored preference is not a change by the user.
  LatenessThreshold = ReadLatenessThreshold();
  module->SetOnTimeThreshold(LatenessThreshold);
  module->NeedsRefresh = false;

  // The rows are bound by field name, so these names must match the stored and calculated fields
  // made in the module's Construct.
  TDataSource* source = module->DeliveryPerformanceDataSource;
  QWidget* lines = CustomerOrderLinesTabSheet;
  DataRows(lines, source, 12, {{"Count:", "coCount"}, {"Sales Revenues:", "coSalesRevenues"}});
  GroupOfRows(lines, "OnTimeGroupBox", "Delivery Performance (On Time)", 64, 70, source,
              {{"% of Order Lines:", "deliveryPerformanceCOs"}, {"% of Sales Revenues:", "deliveryPerformanceSales"}});
  GroupOfRows(lines, "LateOrderLinesGroupBox", "Late Order Lines", 140, 70, source,
              {{"Average Lateness:", "averageCOLateness"}, {"Maximum Lateness:", "maxCOLateness"}});
  GroupOfRows(EndSupplyOrdersTabSheet, "LateOrdersGroupBox", "Late Orders", 8, 116, source,
              {{"Average Lateness:", "averageEndSOLateness"},
               {"Maximum Lateness:", "maxEndSOLateness"},
               {"Count:", "lateEndSOCount"},
               {"Percentage:", "lateEndSOPercentage"}});
  DataRows(DemandTabSheet, source, 12,
           {{"Customer Demand:", "coShipmentValue"},
            {"Remaining Forecast:", "forecastDemand"},
            {"Total Demand:", "totalDemand"},
            {"Late Demand:", "lateTotalDemand"},
            {"Percentage:", "lateTotalDemandPercentage"},
            {"Forecast Deviation:", "forecastDeviation"}});

  // Being denied either the standard cost or the sales price is enough to hide the whole list. The
  // sales and demand percentages go with the amounts, while figures based on counts, such as
  // deliveryPerformanceCOs, stay visible.
  if (GetFieldAccess(kWarehouseItemClass, QStringLiteral("StandardCost")) == kNoAccess ||
      GetFieldAccess(kCustomerOrderLineClass, QStringLiteral("SalesPrice")) == kNoAccess)
    for (const char* name : kMoneyFields) module->DeliveryPerformanceTable->FieldByName(QString::fromLatin1(name))->SetVisible(false);
}

// Returns the preferred threshold in seconds, or 0 when the browser, the preferences service or
// the stored value is missing or the text is not a whole number. For example, " 86400 " gives
// 86400, while "1.5" and an empty text give 0.
int32_t TOVDeliveryPerformanceForm::ReadLatenessThreshold() {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVPreferencesService> preferences = browser ? browser.Query<IOVPreferencesService>() : nullptr;
  QString text;
  if (!preferences || !Succeeded(preferences->GetPreference(OleVariant(LatenessThresholdPreference), text))) return 0;
  bool ok = false;
  const int32_t seconds = text.trimmed().toInt(&ok);
  return ok ? seconds : 0;
}

// Derives the constraint kind from the filter controls. A buyer or item group narrows it to
// material constraints, but only once its edit holds text: with the buyer button checked and an
// empty edit the kind stays AllConstraints. The site button always gives AllConstraints.
void TOVDeliveryPerformanceForm::UpdateConstraintKind() {
  if (!DataModule()) return;
  int32_t kind = AllConstraints;
  if (BuyerRadioButton->Checked()) kind = BuyerButtonEdit->Text().isEmpty() ? AllConstraints : MaterialConstraints;
  if (ItemGroupRadioButton->Checked())
    kind = ItemGroupButtonEdit->Text().isEmpty() ? AllConstraints : MaterialConstraints;
  DeliveryModule()->ConstraintKind = kind;
}

// The kind is worked out after the inherited clearing, because it depends on what the controls
// then contain.
void TOVDeliveryPerformanceForm::ClearFilterSpeedButtonClick() {
  TOVLatenessCausesForm::ClearFilterSpeedButtonClick();
  UpdateConstraintKind();
}

// A missing browser leaves the plug-in pointer null, so testing that pointer also guards the use
// of the browser behind it. The button is added only if the verb is available for the current
// document.
void TOVDeliveryPerformanceForm::AddDrillDownVerbs() {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVPlugIn> delivery = browser ? browser->FindPlugInByGUID(DeliveryAnalysisPlugInGUID) : nullptr;
  if (delivery && browser->IsVerbAvailable(OrderLatenessVerbGUID, GetDocumentForm().get()))
    OrderLatenessButton = AddDrillDownVerb(delivery.get(), OrderLatenessVerbGUID);
}

// Passes the current constraint row on to detail views. An item and a resource use different keys,
// and the keys of the other kind are set to null so that no earlier selection lingers in them.
void TOVDeliveryPerformanceForm::FillDetailContext() {
  TOVLatenessCausesForm::FillDetailContext();
  ComPtr<IOVMasterData> master = GetMasterInterface();
  TOVDeliveryPerformanceDataModule* module = DataModule() ? DeliveryModule() : nullptr;
  const OleVariant null = OleVariant::Null();
  // Without an open constraint table there is no current row, so the three constraint keys are
  // nulled and the dates are not added.
  if (!module || !module->ConstraintDataTable->Active()) {
    for (const char* key : {"BOConstraint.Id", "ConstraintMode", "BOProductionResource.Id"})
      master->Add(QString::fromLatin1(key), 0, null);
    return;
  }
  master->Add(QStringLiteral("StartDate"), 0, OleVariant(module->HorizonStart));
  master->Add(QStringLiteral("EndDate"), 0, OleVariant(module->HorizonEnd));
  TField* constraint = module->ConstraintDataTable->FieldByName(QStringLiteral("constraintP"));
  // The horizon dates have already been added at this point, so a row without a constraint still
  // passes them on.
  if (constraint->IsNull()) return;
  const int32_t id = constraint->AsInteger();
  if (module->ServiceTransaction->IsA(kWarehouseItemClass, id)) {
    master->Add(QStringLiteral("BOConstraint.Id"), 0, OleVariant(id));
    master->Add(QStringLiteral("ConstraintMode"), 0, OleVariant(0));
    master->Add(QStringLiteral("BOProductionResource.Id"), 0, null);
  } else if (module->ServiceTransaction->IsA(kResourceClass, id)) {
    master->Add(QStringLiteral("BOProductionResource.Id"), 0, OleVariant(id));
    master->Add(QStringLiteral("BOConstraint.Id"), 0, null);
    master->Add(QStringLiteral("ConstraintMode"), 0, null);
  }
}

// The metrics table is refreshed only when open, so a redisplay before the first answer leaves it
// alone.
void TOVDeliveryPerformanceForm::RedisplayResults() {
  TOVLatenessCausesForm::RedisplayResults();
  if (DataModule() && DeliveryModule()->DeliveryPerformanceTable->Active()) DeliveryModule()->DeliveryPerformanceTable->Refresh();
}

// Compares the preference with the last one the form read, not with the module's threshold. If the
// options dialog has already given the module the same value, the setter finds no difference and
// no further refresh is asked for. The module is updated before the inherited handler runs, so
// that handler sees the new state.
void TOVDeliveryPerformanceForm::UserPreferencesChange() {
  if (DataModule()) {
    const int32_t threshold = ReadLatenessThreshold();
    if (threshold != LatenessThreshold) {
      LatenessThreshold = threshold;
      DeliveryModule()->SetOnTimeThreshold(threshold);
    }
  }
  TOVLatenessCausesForm::UserPreferencesChange();
}

// Only the basis is saved here, since the threshold is kept in the user preferences.
void TOVDeliveryPerformanceForm::SaveClassContext() {
  TOVLatenessCausesForm::SaveClassContext();
  if (DataModule()) WritePersistentProperty(QStringLiteral("LatenessBasedOn"), OleVariant(DeliveryModule()->LatenessBasedOn));
}

// With nothing saved the basis falls back to 0, the committed date. Going through the setter marks
// the results stale only if the loaded basis differs from the current one.
void TOVDeliveryPerformanceForm::LoadClassContext() {
  TOVLatenessCausesForm::LoadClassContext();
  if (!DataModule()) return;
  DeliveryModule()->SetLatenessBasedOn(
      ReadPersistentPropertyWithDefault(QStringLiteral("LatenessBasedOn"), OleVariant(0)).ToInteger());
}

// ---- the options dialog

namespace delivery_performance {

// The callback is empty because AfterConstruction builds the controls in code.
const TFormResourceRegistration optionsResource(TOVDeliveryPerformanceOptionsForm::StaticClass(), [](TComponent&) {});

}  // namespace delivery_performance

using namespace delivery_performance;

// Adds the lateness page in front and fills it with the two basis buttons and the threshold edit.
void TOVDeliveryPerformanceOptionsForm::AfterConstruction() {
  TOVPlanMonitorPlugInOptionsForm::AfterConstruction();
  LatenessTabSheet = AddMonitorPage(this, PageControl, "LatenessTabSheet", "Lateness", 0);
  PageControl->SetActivePage(LatenessTabSheet);
  auto* basis = MakeControl<TGroupBox>(this, LatenessTabSheet, QStringLiteral("LatenessBasedOnGroupBox"), 8, 8, 240, 70);
  basis->SetCaption(QStringLiteral("Lateness Based on"));
  DueDateRadioButton = MakeControl<TRadioButton>(this, basis, QStringLiteral("DueDateRadioButton"), 12, 20, 200, 17);
  DueDateRadioButton->SetCaption(QStringLiteral("Committed Date"));
  DueDateRadioButton->SetChecked(true);
  RequestedDateRadioButton =
      MakeControl<TRadioButton>(this, basis, QStringLiteral("RequestedDateRadioButton"), 12, 44, 200, 17);
  RequestedDateRadioButton->SetCaption(QStringLiteral("Requested Date"));
  auto* label = MakeControl<TLabel>(this, LatenessTabSheet, QStringLiteral("OnTimeThresholdLabel"), 8, 93, 110, 13);
  label->SetCaption(QStringLiteral("On Time Threshold:"));
  OnTimeThresholdDurationEdit =
      MakeControl<TOVDurationEdit>(this, LatenessTabSheet, QStringLiteral("OnTimeThresholdDurationEdit"), 124, 90, 100, 21);
  // The edit works in days with two decimals, while its value is exchanged in seconds: 129600
  // seconds stand for 1.5 days.
  OnTimeThresholdDurationEdit->SetDurUnit(ovduDay);
  OnTimeThresholdDurationEdit->SetDurPrecision(2);
  // The change handlers are attached after the initial states are set, so building the page does
  // not mark the dialog as changed.
  for (TRadioButton* radio : {DueDateRadioButton, RequestedDateRadioButton})
    radio->OnClick = [this](TObject*) { SetDirty(true); };
  OnTimeThresholdDurationEdit->OnChange = [this](TObject*) { SetDirty(true); };
}

// Loads the controls from the module. A basis other than 1 selects the committed date, and without
// a module of this class the controls keep their initial state.
void TOVDeliveryPerformanceOptionsForm::UpdateFormFromCallback() {
  TOVPlanMonitorPlugInOptionsForm::UpdateFormFromCallback();
  auto* module = dynamic_cast<TOVDeliveryPerformanceDataModule*>(OwnerDataModule());
  if (!module) return;
  OnTimeThresholdDurationEdit->SetAsSeconds(module->OnTimeThreshold);
  (module->LatenessBasedOn == 1 ? RequestedDateRadioButton : DueDateRadioButton)->SetChecked(true);
}

void TOVDeliveryPerformanceOptionsForm::UpdateCallbackFromForm() {
  TOVPlanMonitorPlugInOptionsForm::UpdateCallbackFromForm();
  // While the edit has the focus its entry may not yet be taken over, so it is updated before the
  // seconds are read.
  if (OnTimeThresholdDurationEdit->hasFocus()) OnTimeThresholdDurationEdit->UpdateAsSeconds(true);
  const int32_t seconds = OnTimeThresholdDurationEdit->GetAsSeconds();
  const int32_t basis = RequestedDateRadioButton->Checked() ? 1 : 0;
  if (auto* module = dynamic_cast<TOVDeliveryPerformanceDataModule*>(OwnerDataModule())) {
    // The comparison must come before the setters, which would make both sides equal and hide the
    // change.
    if (seconds != module->OnTimeThreshold || basis != module->LatenessBasedOn) SetDirty(true);
    module->SetOnTimeThreshold(seconds);
    module->SetLatenessBasedOn(basis);
  }
  // The threshold is stored as a plain number of seconds, the form ReadLatenessThreshold parses.
  // This happens even when no module was found above.
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (ComPtr<IOVPreferencesService> preferences = browser ? browser.Query<IOVPreferencesService>() : nullptr)
    preferences->SetPreference(OleVariant(LatenessThresholdPreference), QString::number(seconds));
}
