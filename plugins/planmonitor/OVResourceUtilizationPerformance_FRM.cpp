/*
 * Measures how heavily the plan loads production, storage and transport resources, and shows the
 * figures on pages of their own. The data module sends horizon, overload threshold, capacity mode
 * and filter to a metrics service, opens the answer in a result table and derives percentages from
 * it as calculated fields. The form binds its rows to that table by field name, so the path lists,
 * the percentage table and the rows must agree on spelling. The options dialog writes the
 * threshold into the data module, which then counts as needing a refresh.
 */
#include "plugins/planmonitor/OVResourceUtilizationPerformance_FRM.h"

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVShrinkPanel_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "controls/OVUnitEdit_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Help.h"

namespace resource_performance {

using TResourceModule = TOVResourceUtilizationPerformanceDataModule;

// The first GUID finds the plug-in in the browser; the two after it are verbs opened through that
// plug-in.
const QString ResourceAnalysisPlugInGUID = QStringLiteral("{A28B9987-9981-11D1-83B4-006097B00644}");
const QString ResourceUtilizationVerbGUID = QStringLiteral("{F30ED73F-6735-11D1-83A6-006097B00644}");
const QString StorageTransportVerbGUID = QStringLiteral("{1D1690FD-DD86-11D2-BCA8-0008C710586E}");
constexpr int32_t kUtilizationResourceClass = 31;
// The server's capacity mode of the figures.
constexpr int32_t kCapacityMode = 2;

// Construct adds a table field for each of these paths. A numerator or denominator in
// Percentages() must appear here or in kIntegerFields, because the calculation looks it up by
// name.
const char* const kFloatFields[] = {"productionAvailTime",       "productionWorkTime",     "productionWorkTimeForCO",
                                    "productionAverageOverload", "productionMaxOverload",  "storageAverageLoad",
                                    "storageAverageOverload",    "storageMaxOverload",     "transportAverageLoad",
                                    "transportAverageOverload",  "transportMaxOverload"};
// The paths ending in Count() are used whole as field names, so Percentages() and the form's rows
// repeat them character for character.
const char* const kIntegerFields[] = {"productionRscCount",
                                      "productionPeriodCount",
                                      "productionOverloadedPeriodCount",
                                      "storageRscCount",
                                      "storagePeriodCount",
                                      "storageOverloadedPeriodCount",
                                      "storageOverMinCostCapacityRscCount",
                                      "storageOverMinCostCapacityPeriodCount",
                                      "transportRscCount",
                                      "transportPeriodCount",
                                      "transportOverloadedPeriodCount",
                                      "transportOverMinCostCapacityRscCount",
                                      "transportOverMinCostCapacityPeriodCount",
                                      "PAEResourceProblemOvrProdPV.Count()",
                                      "PAEResourceProblemOvrStorPV.Count()",
                                      "PAEResourceProblemOvrTransPV.Count()"};
// A subset of kFloatFields: Construct looks these fields up right after adding them, to give them
// their own text handler.
const char* const kHourFields[] = {"productionAvailTime", "productionWorkTime", "productionWorkTimeForCO"};

// Creates the service, the result table and the data source. Construct uses the first two without
// a null check, so this callback must have run by the time the inherited Construct returns.
const TFormResourceRegistration moduleResource(TResourceModule::StaticClass(), [](TComponent& instance) {
  auto& module = static_cast<TResourceModule&>(instance);
  // The metrics name given here is the one the form lists in RequiredServices; change both
  // together.
  module.ResourceUtilizationPerformanceService =
      module.AddMetricsService("ResourceUtilizationPerformanceService", "Rsc Utilization Performance Metrics");
  TOVTable* table = module.ResourceUtilizationPerformanceTable =
      module.AddResultTable("ResourceUtilizationPerformanceTable", "BOPAERscUtilizationPerformance");
  table->SetOptions(TOVTableOptions(ovtoSyncRequiredFields) | ovtoFloatFieldsCannotBeNull);
  module.ResourceUtilizationPerformanceDataSource =
      module.AddDataSource("ResourceUtilizationPerformanceDataSource", table);
});

}  // namespace resource_performance

using namespace resource_performance;

// The list is built on the first call and shared afterwards, so the returned reference stays
// valid. Construct creates a calculated field per entry and ResourceUtilizationCalcFields fills
// it, so a new percentage needs an entry here and a row on a page. Only the two working-time
// entries set timeBase, as they divide by available time; the others divide by a count of periods
// or resources.
const std::vector<TOVResourcePercentage>& TResourceModule::Percentages() {
  static const std::vector<TOVResourcePercentage> percentages = {
      {"ProductionWorkTimePercentage", "productionWorkTime", "productionAvailTime", true},
      {"ProductionWorkTimeForCOPercentage", "productionWorkTimeForCO", "productionAvailTime", true},
      {"ProductionOverloadedPeriodPercentage", "productionOverloadedPeriodCount", "productionPeriodCount"},
      {"overloadedProductionPVPercentage", "PAEResourceProblemOvrProdPV.Count()", "productionRscCount"},
      {"overloadedStoragePVPercentage", "PAEResourceProblemOvrStorPV.Count()", "storageRscCount"},
      {"storageOverloadedPeriodPercentage", "storageOverloadedPeriodCount", "storagePeriodCount"},
      {"storageOverMinCostCapacityRscPercentage", "storageOverMinCostCapacityRscCount", "storageRscCount"},
      {"storageOverMinCostCapacityPeriodPercentage", "storageOverMinCostCapacityPeriodCount", "storagePeriodCount"},
      {"overloadedTransportPVPercentage", "PAEResourceProblemOvrTransPV.Count()", "transportRscCount"},
      {"transportOverloadedPeriodPercentage", "transportOverloadedPeriodCount", "transportPeriodCount"},
      {"transportOverMinCostCapacityRscPercentage", "transportOverMinCostCapacityRscCount", "transportRscCount"},
      {"transportOverMinCostCapacityPeriodPercentage", "transportOverMinCostCapacityPeriodCount",
       "transportPeriodCount"}};
  return percentages;
}

// The order matters: the answer's fields are added first, then looked up for their handlers, and
// the calculated fields join the same table before the service is tied to it.
void TResourceModule::Construct() {
  TOVLatenessCausesDataModule::Construct();
  TOVTable* table = ResourceUtilizationPerformanceTable;
  for (const char* path : kFloatFields) table->AddFieldByName(QString::fromLatin1(path));
  for (const char* path : kIntegerFields) table->AddFieldByName(QString::fromLatin1(path));
  // Replaces only the displayed text; the field keeps its raw value, which the percentages use.
  for (const char* name : kHourFields)
    table->FieldByName(QString::fromLatin1(name))->OnGetText = [this](TField* f, QString& t, bool d) {
      GetFieldAsHours(f, t, d);
    };
  // These fields are not part of the service's answer. fkCalculated leaves their values to the
  // table's OnCalcFields handler, and PercentageFieldGetText supplies the text for the stored
  // fraction.
  for (const TOVResourcePercentage& p : Percentages()) {
    auto* field = MakeComponent<TFloatField>(*this, QStringLiteral("ResourceUtilizationPerformanceTable") +
                                                        QString::fromLatin1(p.field));
    field->SetFieldName(QString::fromLatin1(p.field));
    field->SetFieldKind(fkCalculated);
    field->SetDataSet(table);
    field->OnGetText = [this](TField* f, QString& t, bool d) { PercentageFieldGetText(f, t, d); };
  }
  table->OnCalcFields = [this](TDataSet* d) { ResourceUtilizationCalcFields(d); };
  ShowLongOperations(table);
  // Arguments go by position, so their order is part of the agreement with the service. The lambda
  // captures the module and not the values, so it reads horizon, threshold and filter as they
  // stand when it is called.
  OpenAnswerOnRefresh(ResourceUtilizationPerformanceService, table, [this](TOVDBService* s) {
    SetArgument(s, 0, OleVariant(HorizonStart));
    SetArgument(s, 1, OleVariant::FromDate(ServiceEndDate()));
    SetArgument(s, 2, OleVariant(OverloadThreshold));
    SetArgument(s, 3, OleVariant(kCapacityMode));
    // Without a filter the service gets Null, so the invalid record id is not taken for the id of
    // a site.
    SetArgument(s, 4, FilterId == COVAPIInvalidRecordID ? OleVariant::Null() : OleVariant(FilterId));
  });
}

// Stores fractions, not numbers out of a hundred: 3 overloaded periods of 12 give 0.25. Runs for a
// record of the result table and reads only fields that Construct has added.
void TResourceModule::ResourceUtilizationCalcFields(TDataSet* dataSet) {
  for (const TOVResourcePercentage& p : Percentages()) {
    TField* result = dataSet->FieldByName(QString::fromLatin1(p.field));
    TField* denominator = dataSet->FieldByName(QString::fromLatin1(p.denominator));
    TField* numerator = dataSet->FieldByName(QString::fromLatin1(p.numerator));
    // A null denominator becomes 0 and so fails either test below, which also keeps the division
    // away from zero.
    const double base = denominator->IsNull() ? 0.0 : denominator->AsFloat();
    // A time counts from above 0, a count from 1.
    const bool counted = p.timeBase ? base > 0 : base >= 1;
    // An undefined percentage is cleared to null and thus differs from a true zero: 0 overloaded
    // periods of 12 store 0.0, while 0 of 0 store nothing. A time base of 0.5 is accepted, a count
    // of 0.5 is not.
    if (!counted || numerator->IsNull())
      result->Clear();
    else
      result->SetAsFloat(numerator->AsFloat() / base);
  }
}

// The unit is fixed to hours, so 5400 seconds come to 1.5 hours. A null field gives empty text,
// and so does a failed conversion: the exception ends here and does not reach the control that is
// asking for the text.
void TResourceModule::GetFieldAsHours(TField* sender, QString& text, bool) {
  text.clear();
  try {
    if (!sender->IsNull()) text = ::DurationToStr(sender->AsFloat(), 1, ovduHour);
  } catch (const std::exception&) {
    text.clear();
  }
}

// A call still running is cancelled before the inherited refresh starts. The cancelling is left to
// the OnCancelDBServices handler; when none is assigned, the inherited refresh simply goes ahead.
void TResourceModule::RefreshIfNeeded() {
  if (IsRunning(ResourceUtilizationPerformanceService) && OnCancelDBServices) OnCancelDBServices();
  TOVLatenessCausesDataModule::RefreshIfNeeded();
}

// Takes a fraction, 0.9 for 90 %. The old value is not compared, so the dialog can force a new run
// by saving an unchanged threshold. Assigning OverloadThreshold directly would leave the old
// figures marked as current.
void TResourceModule::SetOverloadThreshold(double fraction) {
  OverloadThreshold = fraction;
  NeedsRefresh = true;
}

// ---- the applet

namespace resource_performance {

const TFormResourceRegistration formResource(TOVResourceUtilizationPerformanceForm::StaticClass(),
                                             [](TComponent& instance) {
                                               static_cast<TForm&>(instance).SetCaption(
                                                   QStringLiteral("Resource Utilization Performance"));
                                             });
const TOVDataAppletClassRegistration<TOVResourceUtilizationPerformanceForm> formOperations;

}  // namespace resource_performance

using namespace resource_performance;

// Adapts the page control and the delay controls that the base constructor has already created.
// Inserting at 0 moves the existing pages back by one, and indexes 2 and 3 count in that new
// order: with one inherited page the sequence is Production, inherited, Storage, Transport.
TOVResourceUtilizationPerformanceForm::TOVResourceUtilizationPerformanceForm(const TOVContainedFormArgs& args)
    : TOVLatenessCausesForm(args) {
  auto sheet = [this](const char* name, const char* caption, int index) {
    return AddMonitorPage(this, PlanMonitorPageControl, name, caption, index);
  };
  ProductionTabSheet = sheet("ProductionTabSheet", "Production Resource", 0);
  StorageTabSheet = sheet("StorageTabSheet", "Storage", 2);
  TransportTabSheet = sheet("TransportTabSheet", "Transport", 3);
  PlanMonitorPageControl->SetActivePage(ProductionTabSheet);
  DelayedSupplyOrdersGroupBox->SetCaption(QStringLiteral("Supply Orders Delayed by Resource Constraints"));
  TopTenLabel->SetCaption(QStringLiteral("Top Ten Resource Constraints:"));
  // Reuses the first column of the inherited constraints grid, so its position there must stay 0.
  TColumn* resource = ConstraintsDBGrid->Columns().Items(0);
  resource->Title().SetCaption(QStringLiteral("Resource"));
  resource->SetWidth(157);
  // Matches the data module, whose OpenLookupTables does nothing: the buyer/planner and item group
  // filters would have no lookup data behind them.
  OfferSiteFilterOnly();
}

// ResourceModule() casts to this class without a check, so a derived form may only return this
// class or one derived from it.
TDataModuleClass TOVResourceUtilizationPerformanceForm::GetDataModuleClass() {
  return DataModuleClassOf<TOVResourceUtilizationPerformanceDataModule>();
}

TOVContainedFormClass TOVResourceUtilizationPerformanceForm::GetOptionsFormClass() {
  return TOVContainedFormClass::Of<TOVResourceUtilizationPerformanceOptionsForm>();
}

// A static cast, so a missing module stays null. Methods that can run without a module test
// DataModule() before they use the result.
TOVResourceUtilizationPerformanceDataModule* TOVResourceUtilizationPerformanceForm::ResourceModule() const {
  return static_cast<TOVResourceUtilizationPerformanceDataModule*>(DataModule());
}

void TOVResourceUtilizationPerformanceForm::RequiredServices(TOVRequiredServicesList& list) {
  TOVLatenessCausesForm::RequiredServices(list);
  list.Add(QStringLiteral("Rsc Utilization Performance Metrics"), false);
}

// Builds the rows here and not in the constructor, because they need the data source of the
// module, which must exist once the inherited step has returned.
void TOVResourceUtilizationPerformanceForm::AfterConstruction() {
  TOVLatenessCausesForm::AfterConstruction();
  HelpContext = 8010;
  ::SetHelpContext(this, HelpContext);
  TOVResourceUtilizationPerformanceDataModule* module = ResourceModule();
  // Placed after the inherited step, so that a refresh mark set during it is dropped too and the
  // applet starts with no run pending.
  module->NeedsRefresh = false;
  TDataSource* source = module->ResourceUtilizationPerformanceDataSource;

  // Top and height follow from the row spacing. Four rows sit at 18, 42, 66 and 90 and take a
  // height of 116; this box starts at 8 and ends at 124, and the next begins at 130. One more row
  // adds 24 to the height and to the top of the boxes below.
  GroupOfRows(ProductionTabSheet, "ProductionOverloadGroupBox", "Periods of Overload", 8, 116, source,
              {{"Average Load:", "productionAverageOverload"},
               {"Maximum Load:", "productionMaxOverload"},
               {"Count:", "productionOverloadedPeriodCount"},
               {"Percentage of Periods:", "ProductionOverloadedPeriodPercentage"}});
  GroupOfRows(ProductionTabSheet, "ProductionResourcesGroupBox", "Resources with Overload Periods", 130, 70, source,
              {{"Count:", "PAEResourceProblemOvrProdPV.Count()"},
               {"Percentage of Resources:", "overloadedProductionPVPercentage"}});
  // The two "Percentage:" rows share the capacity available as their base: the first divides all
  // capacity used by it, the second only the part used for customer orders.
  GroupOfRows(ProductionTabSheet, "UtilizationGroupBox", "Utilization", 206, 140, source,
              {{"Capacity Available:", "productionAvailTime"},
               {"Capacity Used:", "productionWorkTime"},
               {"Percentage:", "ProductionWorkTimePercentage"},
               {"Capacity Used for Customer Orders:", "productionWorkTimeForCO"},
               {"Percentage:", "ProductionWorkTimeForCOPercentage"}});

  // A storage and a transport page: the average load, the resources and
  // periods over the minimum-cost level and those overloaded.
  DataRow(StorageTabSheet, "Average Load:", "storageAverageLoad", source, 12);
  GroupOfRows(StorageTabSheet, "StorageMinCostGroupBox", "Using Capacity Over Minimum Cost", 40, 116, source,
              {{"No. of Storage Resources:", "storageOverMinCostCapacityRscCount"},
               {"Percentage:", "storageOverMinCostCapacityRscPercentage"},
               {"No. of Periods:", "storageOverMinCostCapacityPeriodCount"},
               {"Percentage:", "storageOverMinCostCapacityPeriodPercentage"}});
  // The load rows here read the overload fields, unlike the "Average Load:" row at the top of the
  // page, which reads storageAverageLoad.
  GroupOfRows(StorageTabSheet, "StorageOverloadGroupBox", "Overloaded Capacity", 162, 164, source,
              {{"No. of Storage Resources:", "PAEResourceProblemOvrStorPV.Count()"},
               {"Percentage:", "overloadedStoragePVPercentage"},
               {"No. of Periods:", "storageOverloadedPeriodCount"},
               {"Percentage:", "storageOverloadedPeriodPercentage"},
               {"Average Load:", "storageAverageOverload"},
               {"Maximum Load:", "storageMaxOverload"}});

  DataRow(TransportTabSheet, "Average Load:", "transportAverageLoad", source, 12);
  // The overload box comes first on this page, so its six rows push the minimum-cost box down to
  // 210, where the storage page has them the other way round.
  GroupOfRows(TransportTabSheet, "TransportOverloadGroupBox", "Transport Overload Period", 40, 164, source,
              {{"No. of Transport Resources:", "PAEResourceProblemOvrTransPV.Count()"},
               {"Percentage:", "overloadedTransportPVPercentage"},
               {"No. of Periods:", "transportOverloadedPeriodCount"},
               {"Percentage:", "transportOverloadedPeriodPercentage"},
               {"Average Load:", "transportAverageOverload"},
               {"Maximum Load:", "transportMaxOverload"}});
  GroupOfRows(TransportTabSheet, "TransportMinCostGroupBox", "Transport Using Capacity Over Minimum Cost", 210, 116,
              source,
              {{"No. of Transport Resources:", "transportOverMinCostCapacityRscCount"},
               {"Percentage:", "transportOverMinCostCapacityRscPercentage"},
               {"No. of Periods:", "transportOverMinCostCapacityPeriodCount"},
               {"Percentage:", "transportOverMinCostCapacityPeriodPercentage"}});
}

// The buttons are optional: with no browser, no analysis plug-in or no available utilization verb,
// both cookies keep their initial -1. The availability of the utilization verb decides for both
// buttons.
void TOVResourceUtilizationPerformanceForm::AddDrillDownVerbs() {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVPlugIn> analysis = browser ? browser->FindPlugInByGUID(ResourceAnalysisPlugInGUID) : nullptr;
  if (!analysis || !browser->IsVerbAvailable(ResourceUtilizationVerbGUID, GetDocumentForm().get())) return;
  ResourceUtilizationButton = AddDrillDownVerb(analysis.get(), ResourceUtilizationVerbGUID);
  StorageTransportButton = AddDrillDownVerb(analysis.get(), StorageTransportVerbGUID);
}

// Passes the resource of the current constraint row, with the horizon, to the applets opened from
// here. The inherited context is filled first, so the keys below are added on top of it.
void TOVResourceUtilizationPerformanceForm::FillDetailContext() {
  TOVLatenessCausesForm::FillDetailContext();
  ComPtr<IOVMasterData> master = GetMasterInterface();
  TOVResourceUtilizationPerformanceDataModule* module = DataModule() ? ResourceModule() : nullptr;
  int32_t resource = COVAPIInvalidRecordID;
  // The constraint table may be closed or empty, for instance before the first run, and its fields
  // are read only after both tests.
  if (module && module->ConstraintDataTable->Active() && !module->ConstraintDataTable->IsEmpty()) {
    TField* constraint = module->ConstraintDataTable->FieldByName(QStringLiteral("constraintP"));
    // A constraint can be something other than a production resource. The class test keeps such an
    // id from being passed on under the BOProductionResource key; the context is then cleared as
    // if no row were selected.
    if (!constraint->IsNull() && module->ServiceTransaction->IsA(kUtilizationResourceClass, constraint->AsInteger()))
      resource = constraint->AsInteger();
  }
  if (resource != COVAPIInvalidRecordID) {
    // The end date is the module's HorizonEnd, not the ServiceEndDate() that the metrics service
    // receives.
    master->Add(QStringLiteral("StartDate"), 0, OleVariant(module->HorizonStart));
    master->Add(QStringLiteral("EndDate"), 0, OleVariant(module->HorizonEnd));
    master->Add(QStringLiteral("BOProductionResource.Id"), 0, OleVariant(resource));
    return;
  }
  // No resource: the dates and the resource of whatever kind are cleared.
  for (const char* key : {"StartDate", "EndDate", "BOResource.Id"})
    master->Add(QString::fromLatin1(key), 0, OleVariant::Null());
}

// Only a table already open is refreshed, so redisplaying does not open the results before a first
// run.
void TOVResourceUtilizationPerformanceForm::RedisplayResults() {
  TOVLatenessCausesForm::RedisplayResults();
  if (DataModule() && ResourceModule()->ResourceUtilizationPerformanceTable->Active())
    ResourceModule()->ResourceUtilizationPerformanceTable->Refresh();
}

// Saved as the fraction the module holds, not as the percentage shown in the dialog.
// LoadClassContext reads it back under the same key and in the same unit.
void TOVResourceUtilizationPerformanceForm::SaveClassContext() {
  TOVLatenessCausesForm::SaveClassContext();
  if (DataModule())
    WritePersistentProperty(QStringLiteral("OverloadThreshold"), OleVariant(ResourceModule()->OverloadThreshold));
}

// With nothing saved, the threshold is 1.0, that is 100 %. Going through SetOverloadThreshold also
// marks the module for refresh, so results computed with another threshold do not count as
// current.
void TOVResourceUtilizationPerformanceForm::LoadClassContext() {
  TOVLatenessCausesForm::LoadClassContext();
  if (!DataModule()) return;
  ResourceModule()->SetOverloadThreshold(
      ReadPersistentPropertyWithDefault(QStringLiteral("OverloadThreshold"), OleVariant(1.0)).ToDouble());
}

// ---- the options dialog

namespace resource_performance {

// The callback is empty because AfterConstruction builds this dialog's controls.
const TFormResourceRegistration optionsResource(TOVResourceUtilizationPerformanceOptionsForm::StaticClass(),
                                                [](TComponent&) {});

}  // namespace resource_performance

using namespace resource_performance;

// The page control comes from the inherited form, so the base call must run first. Index 0 puts
// the parameters ahead of the pages already there, and the page is made the active one.
void TOVResourceUtilizationPerformanceOptionsForm::AfterConstruction() {
  TOVPlanMonitorPlugInOptionsForm::AfterConstruction();
  ParametersTabSheet = AddMonitorPage(this, PageControl, "ParametersTabSheet", "Parameters", 0);
  PageControl->SetActivePage(ParametersTabSheet);
  auto* label = MakeControl<TLabel>(this, ParametersTabSheet, QStringLiteral("OverloadThresholdLabel"), 8, 19, 110, 13);
  label->SetCaption(QStringLiteral("Overload Threshold:"));
  OverloadThresholdEdit =
      MakeControl<TOVUnitEdit>(this, ParametersTabSheet, QStringLiteral("OverloadThresholdEdit"), 124, 16, 70, 21);
  // The edit works in percent while the module stores a fraction; the two Update methods below
  // convert by a factor of 100.
  OverloadThresholdEdit->SetUnitSymbol(QStringLiteral("%"));
  OverloadThresholdEdit->SetIncrement(1);
  OverloadThresholdEdit->SetMax(100);
  // Marks the dialog as changed as soon as the value is edited.
  OverloadThresholdEdit->OnChange = [this](TObject*) { SetDirty(true); };
}

// Copies the module's threshold into the edit: 0.75 appears as 75. The cast also yields null when
// the dialog has no plan monitor as its owner or one of another kind; the edit then keeps its
// value.
void TOVResourceUtilizationPerformanceOptionsForm::UpdateFormFromCallback() {
  TOVPlanMonitorPlugInOptionsForm::UpdateFormFromCallback();
  auto* module = dynamic_cast<TOVResourceUtilizationPerformanceDataModule*>(OwnerDataModule());
  if (!module) return;
  OverloadThresholdEdit->SetValue(module->OverloadThreshold * 100);
}

// The reverse of UpdateFormFromCallback: the percentage goes back as a fraction, through the
// setter that marks the module for refresh. Without a matching module only the inherited options
// are stored.
void TOVResourceUtilizationPerformanceOptionsForm::UpdateCallbackFromForm() {
  TOVPlanMonitorPlugInOptionsForm::UpdateCallbackFromForm();
  auto* module = dynamic_cast<TOVResourceUtilizationPerformanceDataModule*>(OwnerDataModule());
  if (!module) return;
  module->SetOverloadThreshold(OverloadThresholdEdit->GetValue() / 100);
  // A save runs the monitor again, also for the same threshold.
  SetDirty(true);
}
