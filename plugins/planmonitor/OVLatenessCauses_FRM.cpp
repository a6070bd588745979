/*
 * Asks the server for lateness figures whenever the service transaction refreshes, then shows the
 * record it answers with and the constraints that hang on it. The refresh handlers close both
 * tables, fill the arguments and start the service; the completion opens the master table on the
 * returned record and the constraints after it. The form builds its controls in the constructor
 * and binds them to the module in AfterConstruction, where the date filter also gets its first
 * key. Later choices go from the combo box through DateFilterKeys to SetDateFilter, which replaces
 * the filter of the constraint table.
 */
#include "plugins/planmonitor/OVLatenessCauses_FRM.h"

#include "controls/OVDBEdit_CMP.h"
#include "data/OVFilter_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "pickers/OVTableSorter_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

namespace lateness_causes {

using TCausesModule = TOVLatenessCausesDataModule;

// Sent to the service as its fourth argument; the "Top Ten Constraints:" caption is fixed text and
// has to be changed along with it.
constexpr int32_t kConstraintsWanted = 10;
// The class number FilterArgument tests the filter record against.
constexpr int32_t kBuyerPlannerClass = 62;
// Height of the panel above the splitter when no position has been saved.
constexpr int kDefaultSplitterPosition = 117;

// Creates the components and links them. Construct dereferences these tables and the service, so
// they must exist before it runs.
const TFormResourceRegistration moduleResource(TCausesModule::StaticClass(), [](TComponent& instance) {
  auto& module = static_cast<TCausesModule&>(instance);
  module.LatenessCausesService = module.AddMetricsService("LatenessCausesService", "Lateness Causes Metrics");
  module.LatenessCausesTable = module.AddResultTable("LatenessCausesTable", "BOPAELatenessCauses");
  module.LatenessCausesDataSource = module.AddDataSource("LatenessCausesDataSource", module.LatenessCausesTable);
  module.ConstraintDataTable = module.AddResultTable("ConstraintDataTable", "BOPAEConstraintData", "PAEConstraintDataPV");
  module.ConstraintDataTable->SetRecordCacheSize(5);
  // Makes the constraints a detail of the lateness record, so they can only be listed while that
  // record's table is open. SetDateFilter checks the same link before it reopens them.
  module.ConstraintDataTable->SetMasterSource(module.LatenessCausesDataSource);
  // Puts the constraints that affect the most supply orders first: counts of 3, 12 and 7 are
  // listed as 12, 7, 3.
  TOVSortField* order = module.ConstraintDataTable->SortFields().Add();
  order->SetFieldName(QStringLiteral("constrainedSOCount"));
  order->SortOrder = ovapisoDescending;
  module.ConstraintDataDataSource = module.AddDataSource("ConstraintDataDataSource", module.ConstraintDataTable);
  module.DateTimeFilterLookupDataSet =
      MakeComponent<TOVEnumLookupDataSet>(module, QStringLiteral("DateTimeFilterLookupDataSet"));
});

}  // namespace lateness_causes

using namespace lateness_causes;

// Adds the fields first and attaches the text handlers afterwards, because FieldByName has to find
// a field that AddFieldByName has already made. The service handlers come last, when the tables
// they close and open are set up.
void TCausesModule::Construct() {
  TOVPlanMonitorPlugInDataModule::Construct();
  for (const char* path : {"totalSOCount", "totalConstrSOCount", "SOAvgLateness", "SOMaxLateness"})
    LatenessCausesTable->AddFieldByName(QString::fromLatin1(path));
  // The percentage is calculated here from two counts of the record, so the field is created by
  // hand and marked fkCalculated instead of being added by its path. LatenessCausesCalcFields
  // fills it.
  auto* percentage = MakeComponent<TFloatField>(*this, QStringLiteral("LatenessCausesTabletotalConstrSOPercentage"));
  percentage->SetFieldName(QStringLiteral("totalConstrSOPercentage"));
  percentage->SetFieldKind(fkCalculated);
  percentage->SetDataSet(LatenessCausesTable);
  percentage->OnGetText = [this](TField* f, QString& t, bool d) { PercentageFieldGetText(f, t, d); };
  LatenessCausesTable->OnCalcFields = [this](TDataSet* d) { LatenessCausesCalcFields(d); };
  // Paths with their display labels; a null label leaves the field's own label in place. The last
  // entries have no grid column on this page.
  const std::pair<const char*, const char*> constraintFields[] = {
      {"constrainedSOCount", "Number Of Affected Supply Orders"},
      {"maxSOLateness", "Maximum Lateness"},
      {"totalSOLateness", "Total Lateness"},
      {"averageSOLateness", "Average Lateness"},
      {"constraintP.uniqueCode", nullptr},
      {"id", nullptr},
      {"constraintP", nullptr},
      {"constraintP.[BOWarehouseItem].siteP", nullptr},
      {"dateFilterType", nullptr}};
  for (const auto& [path, label] : constraintFields) {
    TField* field = ConstraintDataTable->AddFieldByName(QString::fromLatin1(path));
    if (field && label) field->SetDisplayLabel(QString::fromLatin1(label));
  }
  for (const char* name : {"SOAvgLateness", "SOMaxLateness"})
    LatenessCausesTable->FieldByName(QString::fromLatin1(name))->OnGetText =
        [this](TField* f, QString& t, bool d) { GetFieldAsLateness(f, t, d); };
  for (const char* name : {"maxSOLateness", "totalSOLateness", "averageSOLateness"})
    ConstraintDataTable->FieldByName(QString::fromLatin1(name))->OnGetText =
        [this](TField* f, QString& t, bool d) { GetFieldAsLateness(f, t, d); };
  for (TOVTable* table : {LatenessCausesTable, ConstraintDataTable}) ShowLongOperations(table);
  // The lookup takes its keys and texts from the enumeration behind dateFilterType, the same field
  // that SetDateFilter compares.
  DateTimeFilterLookupDataSet->SetDataSet(ConstraintDataTable);
  DateTimeFilterLookupDataSet->SetDataField(QStringLiteral("dateFilterType"));
  LatenessCausesService->OnBeforeRefresh = [this](TOVDBService*) { LatenessCausesBeforeRefresh(); };
  LatenessCausesService->OnAfterRefresh = [this](TOVDBService*) { LatenessCausesAfterRefresh(); };
}

// Stores a fraction, not a number up to 100: 5 constrained orders of 20 give 0.25. With no orders,
// or a null total, the field is cleared, which also avoids a division by zero.
void TCausesModule::LatenessCausesCalcFields(TDataSet* dataSet) {
  TField* total = dataSet->FieldByName(QStringLiteral("totalSOCount"));
  TField* percentage = dataSet->FieldByName(QStringLiteral("totalConstrSOPercentage"));
  if (total->IsNull() || total->AsInteger() < 1) {
    percentage->Clear();
    return;
  }
  percentage->SetAsFloat(dataSet->FieldByName(QStringLiteral("totalConstrSOCount"))->AsFloat() / total->AsFloat());
}

// The invalid duration is an ordinary number in the field, so it needs its own test besides
// IsNull; otherwise it would be shown as a real lateness. The unit is always days here, whereas
// the base module's formatters use DisplayUnit.
void TCausesModule::GetFieldAsLateness(TField* sender, QString& text, bool) {
  text.clear();
  if (sender->IsNull() || sender->AsFloat() == double(COVAPIInvalidDuration)) return;
  text = DurationToStr(sender->AsFloat(), DisplayPrecision, ovduDay);
}

// Null makes SetArgument clear the argument, so the service runs unfiltered. The record's class is
// looked up only when the kind is not material, as the first half of the condition decides the
// rest.
OleVariant TCausesModule::FilterArgument() {
  if (FilterId == COVAPIInvalidRecordID) return OleVariant::Null();
  if (GetConstraintKind() != MaterialConstraints && ServiceTransaction->IsA(kBuyerPlannerClass, FilterId))
    return OleVariant::Null();
  return OleVariant(FilterId);
}

// The detail is closed before its master. While the service is still running both tables are left
// alone, and LatenessCausesAfterRefresh skips its part under the same condition.
void TCausesModule::LatenessCausesBeforeRefresh() {
  if (IsRunning(LatenessCausesService)) return;
  ConstraintDataTable->Close();
  LatenessCausesTable->Close();
}

// The arguments are positional: start, end, constraint kind, number of constraints, filter.
// SetArgument drops an index the service does not have, so a changed order would go unnoticed
// here.
void TCausesModule::LatenessCausesAfterRefresh() {
  if (IsRunning(LatenessCausesService)) return;
  TOVDBService* service = LatenessCausesService;
  SetArgument(service, 0, OleVariant(HorizonStart));
  SetArgument(service, 1, OleVariant::FromDate(ServiceEndDate()));
  SetArgument(service, 2, OleVariant(GetConstraintKind()));
  SetArgument(service, 3, OleVariant(kConstraintsWanted));
  SetArgument(service, 4, FilterArgument());
  StartService(service, [this](int32_t code) { LatenessCausesCompleted(code); });
}

// A failed run or one without a record leaves both tables closed, as LatenessCausesBeforeRefresh
// left them. Otherwise the master is opened and put on the answer before the constraints open, so
// that they are read for that record.
void TCausesModule::LatenessCausesCompleted(int32_t code) {
  if (code != 0) return;
  const int32_t answer = ReturnedRecordID(LatenessCausesService);
  if (answer == COVAPIInvalidRecordID) return;
  LatenessCausesTable->Open();
  LatenessCausesTable->SetRecordID(answer);
  ConstraintDataTable->Open();
}

// Cancels a run still under way before the base refreshes the transaction; the refresh handlers
// would otherwise find the service running and not start it with the new arguments.
void TCausesModule::RefreshIfNeeded() {
  if (IsRunning(LatenessCausesService) && OnCancelDBServices) OnCancelDBServices();
  TOVPlanMonitorPlugInDataModule::RefreshIfNeeded();
}

// The table is closed while its filter is rebuilt, so no half-built filter is applied to an open
// table.
void TCausesModule::SetDateFilter(int32_t key) {
  ConstraintDataTable->Close();
  // Reopens the table on every way out, also when building the filter throws. It does so only if
  // the master is open; before the first answer the table stays closed and LatenessCausesCompleted
  // opens it later with this filter. Exceptions are swallowed because one leaving a destructor
  // would end the program.
  struct TReopen {
    TOVTable* table;
    ~TReopen() {
      if (table->Active()) return;
      try {
        if (table->MasterSource() && table->MasterSource()->DataSet() && table->MasterSource()->DataSet()->Active())
          table->Open();
      } catch (...) {
      }
    }
  } reopen{ConstraintDataTable};
  TOVFilter& filter = ConstraintDataTable->Filter();
  filter.Clear();
  auto condition = [&filter](TOVLogicalFilterOperator join, int32_t value) {
    TOVFieldFilterNode* node = filter.Add(join);
    node->SetFieldName(QStringLiteral("dateFilterType"));
    node->Operator = ovapicoEqual;
    node->ExactMatch = true;
    node->SetFieldValue(OleVariant(value));
  };
  // Key 1 gives "dateFilterType = 1 or dateFilterType = 3". Key 3 needs just the first condition,
  // so it is not added twice.
  condition(ovlfoAnd, key);
  if (key != DueInSeveralPeriods) condition(ovlfoOr, DueInSeveralPeriods);
}

// ---- the page

namespace lateness_causes {

// The resource has nothing to load, since the constructor creates the controls in code.
const TFormResourceRegistration formResource(TOVLatenessCausesForm::StaticClass(), [](TComponent&) {});
const TOVDataAppletClassRegistration<TOVLatenessCausesForm> formOperations;

}  // namespace lateness_causes

using namespace lateness_causes;

// Builds the page without touching the data module; everything that needs a data source waits for
// AfterConstruction.
TOVLatenessCausesForm::TOVLatenessCausesForm(const TOVContainedFormArgs& args) : TOVPlanMonitorPlugInForm(args) {
  ConstraintsPopupMenu = new TPopupMenu(this);
  ConstraintsPopupMenu->SetName(QStringLiteral("ConstraintsPopupMenu"));
  ConstraintsPopupMenu->OnPopup = [this](TObject*) { ConstraintsGridPopup(); };
  CausesOfLatenessTabSheet =
      AddMonitorPage(this, PlanMonitorPageControl, "CausesOfLatenessTabSheet", "Causes of Lateness");
  DelayedSupplyOrdersPanel = MakeControl<TPanel>(this, CausesOfLatenessTabSheet, QStringLiteral("DelayedSupplyOrdersPanel"));
  DelayedSupplyOrdersPanel->SetBounds(0, 0, 600, 126);
  DelayedSupplyOrdersPanel->SetAlign(alTop);
  DelayedSupplyOrdersPanel->SetBevelOuter(bvNone);
  DelayedSupplyOrdersGroupBox =
      MakeControl<TGroupBox>(this, DelayedSupplyOrdersPanel, QStringLiteral("DelayedSupplyOrdersGroupBox"), 8, 4, 420, 116);
  DelayedSupplyOrdersGroupBox->SetCaption(QStringLiteral("Supply Orders Delayed by Material Constraints"));
  // Its top of 126 equals the height of the panel above, so it lies right under the panel it
  // resizes.
  CausesOfLatenessSplitter = MakeControl<TSplitter>(this, CausesOfLatenessTabSheet, QStringLiteral("CausesOfLatenessSplitter"));
  CausesOfLatenessSplitter->SetBounds(0, 126, 600, 3);
  CausesOfLatenessSplitter->SetAlign(alTop);
  // The constraints below the splitter: their header and the grid.
  auto* lower = MakeControl<TPanel>(this, CausesOfLatenessTabSheet, QStringLiteral("ConstraintsPanel"));
  // Takes the space the panel and splitter leave, so moving the splitter shrinks or grows the
  // constraint list.
  lower->SetAlign(alClient);
  lower->SetBevelOuter(bvNone);
  auto* header = MakeControl<TPanel>(this, lower, QStringLiteral("ConstraintsHeaderPanel"));
  header->SetBounds(0, 129, 600, 28);
  header->SetAlign(alTop);
  header->SetBevelOuter(bvNone);
  TopTenLabel = MakeControl<TLabel>(this, header, QStringLiteral("TopTenLabel"), 8, 7, 160, 13);
  TopTenLabel->SetCaption(QStringLiteral("Top Ten Constraints:"));
  auto* filterLabel = MakeControl<TLabel>(this, header, QStringLiteral("FilterConstraintsLabel"), 200, 7, 120, 13);
  filterLabel->SetCaption(QStringLiteral("Filter Constraints By:"));
  DateTypeFilterComboBox = MakeControl<TComboBox>(this, header, QStringLiteral("DateTypeFilterComboBox"), 330, 3, 200, 21);
  DateTypeFilterComboBox->SetStyle(csDropDownList);
  DateTypeFilterComboBox->OnChange = [this](TObject*) { DateTypeFilterComboBoxChange(); };
  ConstraintsDBGrid = MakeControl<TOVDBGrid>(this, lower, QStringLiteral("ConstraintsDBGrid"));
  ConstraintsDBGrid->SetAlign(alClient);
  ConstraintsDBGrid->SetReadOnly(true);
  ConstraintsDBGrid->SetOptions({dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgRowSelect,
                                 dgAlwaysShowSelection});
  ConstraintsDBGrid->SetPopupMenu(ConstraintsPopupMenu);
  const std::pair<const char*, int> columns[] = {
      {"constraintP.uniqueCode", 156}, {"constrainedSOCount", 146}, {"averageSOLateness", 92}, {"maxSOLateness", 96}};
  for (const auto& [field, width] : columns) {
    TColumn* column = ConstraintsDBGrid->Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->SetWidth(width);
    // Compares pointers, not texts. That works because the loop variable refers to the entries of
    // this same array. The name column gets its own caption, the number columns right-aligned
    // titles.
    if (field == columns[0].first) column->Title().SetCaption(QStringLiteral("Item/Resource"));
    else column->Title().SetAlignment(taRightJustify);
  }
  // Marks the columns as set by code, so the grid keeps these four instead of making one for each
  // field.
  ConstraintsDBGrid->Columns().SetState(csCustomized);
  ConstraintsTableSorter = new TOVTableSorter(this);
  ConstraintsTableSorter->SetName(QStringLiteral("ConstraintsTableSorter"));
  ConstraintsTableSorter->SetDBGrid(ConstraintsDBGrid);
}

// Runs once the data module exists. The binding comes before the first SetDateFilter, so the grid
// is already attached when the constraint table is filtered.
void TOVLatenessCausesForm::AfterConstruction() {
  TOVPlanMonitorPlugInForm::AfterConstruction();
  TOVLatenessCausesDataModule* module = LatenessModule();
  TDataSource* source = module->LatenessCausesDataSource;
  CountDBEdit = DataRow(DelayedSupplyOrdersGroupBox, "Count:", "totalConstrSOCount", source, 18);
  PercentageDBEdit = DataRow(DelayedSupplyOrdersGroupBox, "Percentage:", "totalConstrSOPercentage", source, 42);
  AverageLatenessDBEdit = DataRow(DelayedSupplyOrdersGroupBox, "Average Lateness:", "SOAvgLateness", source, 66);
  MaximumLatenessDBEdit = DataRow(DelayedSupplyOrdersGroupBox, "Maximum Lateness:", "SOMaxLateness", source, 90);
  ConstraintsDBGrid->SetDataSource(module->ConstraintDataDataSource);
  // A null field means that the record as a whole changed, for example by scrolling; a change to a
  // single field is ignored. The context is filled before the details are notified, because they
  // read it.
  module->ConstraintDataDataSource->OnDataChange = [this](TObject*, TField* field) {
    if (field) return;
    FillDetailContext();
    NotifyAllDetails();
  };
  // The enumeration's texts of keys 0 to 3, each entry with its key.
  TOVEnumLookupDataSet& texts = *module->DateTimeFilterLookupDataSet;
  // If the texts cannot be opened, the page still comes up, with an empty combo box and no date
  // filter.
  try {
    if (!texts.Active()) texts.Open();
  } catch (const std::exception&) {
  }
  DateFilterKeys.clear();
  // Keys without a text are skipped, so an entry's index may differ from its key. If key 1 had no
  // text, the keys would be 0, 2, 3 and index 1 would mean key 2.
  for (int32_t key = 0; key <= DueInSeveralPeriods; ++key) {
    const QString text = texts.Active() ? texts.LookupKey(key) : QString();
    if (text.isEmpty()) continue;
    DateFilterKeys << key;
    DateTypeFilterComboBox->Items().Add(text);
  }
  // Applies the first key directly, not relying on the combo box to report a selection made by
  // code.
  if (!DateFilterKeys.isEmpty()) {
    DateTypeFilterComboBox->SetItemIndex(0);
    module->SetDateFilter(DateFilterKeys.first());
  }
}

// The cast is unchecked: the form's data module class must descend from
// TOVLatenessCausesDataModule. Without a module the result is null, which is why RedisplayResults
// tests DataModule() first.
TOVLatenessCausesDataModule* TOVLatenessCausesForm::LatenessModule() const {
  return static_cast<TOVLatenessCausesDataModule*>(DataModule());
}

// The constraint fields include a path through BOWarehouseItem, so that class has to be requested
// with the base's.
void TOVLatenessCausesForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVPlanMonitorPlugInForm::RequiredClasses(list);
  list.Add(OleVariant(QStringLiteral("BOWarehouseItem")), false, false);
}

// The name must match the one given to AddMetricsService in the module's resource.
void TOVLatenessCausesForm::RequiredServices(TOVRequiredServicesList& list) {
  TOVPlanMonitorPlugInForm::RequiredServices(list);
  list.Add(QStringLiteral("Lateness Causes Metrics"), false);
}

// The menu is filled each time it opens.
void TOVLatenessCausesForm::ConstraintsGridPopup() {
  FillAutoNavPopupMenu(ConstraintsPopupMenu, nullptr, false, nullptr, nullptr);
  FillMasterDetailPopupMenu(ConstraintsPopupMenu, nullptr);
}

void TOVLatenessCausesForm::FillDetailContext() { GetMasterInterface()->Clear(); }

// An index of -1, for no selection, changes nothing.
void TOVLatenessCausesForm::DateTypeFilterComboBoxChange() {
  const int index = DateTypeFilterComboBox->ItemIndex();
  if (index >= 0 && index < DateFilterKeys.size()) LatenessModule()->SetDateFilter(DateFilterKeys[index]);
}

// Only an open table is refreshed; it is closed before the first answer and after a failed run.
void TOVLatenessCausesForm::RedisplayResults() {
  TOVPlanMonitorPlugInForm::RedisplayResults();
  if (DataModule() && LatenessModule()->LatenessCausesTable->Active()) LatenessModule()->LatenessCausesTable->Refresh();
}

// Repaints the grid so that its cells are drawn under the new preferences.
void TOVLatenessCausesForm::EnforcePreferences() {
  TOVPlanMonitorPlugInForm::EnforcePreferences();
  ConstraintsDBGrid->update();
}

// The splitter's position is kept as the height of the panel above it, the value LoadClassContext
// restores.
void TOVLatenessCausesForm::SaveClassContext() {
  TOVPlanMonitorPlugInForm::SaveClassContext();
  WritePersistentProperty(QStringLiteral("LatenessCausesSplitterPosition"), OleVariant(DelayedSupplyOrdersPanel->Height()));
}

// Without a data module the height from the constructor stays.
void TOVLatenessCausesForm::LoadClassContext() {
  TOVPlanMonitorPlugInForm::LoadClassContext();
  if (!DataModule()) return;
  DelayedSupplyOrdersPanel->SetHeight(
      ReadPersistentPropertyWithDefault(QStringLiteral("LatenessCausesSplitterPosition"), OleVariant(kDefaultSplitterPosition))
          .ToInteger());
}
