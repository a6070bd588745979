/*
 * Keeps the changeover figures in three layers: result tables filled by two database services, an
 * in-memory day table, and a bucketer that groups those days for display. A caller sets a
 * service's arguments, runs it, opens the result by record id, and feeds the optimization buckets
 * one at a time to AppendBucket, which stores a day and derives its cost curves. Writes go through
 * a plain dataset over the same memory table as the bucketer, so the bucketer is reopened after a
 * change. The options dialog further down works separately: it moves values between its controls
 * and a callback object and marks itself dirty when they differ.
 */
#include "plugins/inventory_analysis/OVChangeoverOptimizationDatamodule_DM.h"

#include <cmath>

#include "controls/OVUnitEdit_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "foundation/OVDateGroup_UNT.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "grids/OVRAMTable_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/inventory_analysis/OVQueuedServiceDatamodule_DM.h"
#include "plugins/common/OVAppletParts_UNT.h"

namespace changeover_dm {

using ChangeoverDM = TOVChangeoverOptimizationDataModule;
using namespace inventory_components;

// One column of the day table. The kind given here is the one shown; in memory anything but the
// date is stored as a float, so currency is purely a matter of display.
struct TDayColumn {
  const char* name;
  TColumnKind shown;
  const char* label;
};
// This list drives the memory table, the bucketer's fields and the plain dataset's fields, so a
// column added here appears in all three. The three derived columns at the end have no source in
// kBucketCopies; DeriveValues fills them.
constexpr TDayColumn kDayColumns[] = {{"date", kDate, "Day"},
                                      {"cumDemandQty", kFloat, "Cumulative Demand Qty"},
                                      {"cumDemandValue", kCurrency, "Cumulative Demand Value"},
                                      {"cumUncommitedSupply", kCurrency, "Cumulative Noncommitted Supply"},
                                      {"minInventoryValue", kCurrency, "Minimum Inventory"},
                                      {"futureCommitedSupply", kCurrency, "Future Committed Supply"},
                                      {"costReduction", kCurrency, "Cost Reduction"},
                                      {"totalOpportunityCost", kCurrency, "Total Opportunity Cost"},
                                      {"totalPotentialLoss", kCurrency, "Total Potential Loss"}};
// Bucket field and the day field it is copied into.
constexpr std::pair<const char*, const char*> kBucketCopies[] = {
    {"cumulativeDemandQty", "cumDemandQty"},
    {"cumulativeDemandValue", "cumDemandValue"},
    {"cumulativeUnCommittedSupply", "cumUncommitedSupply"},
    {"releasedSupplyInv", "minInventoryValue"},
    {"futureCommittedSupply", "futureCommitedSupply"}};

// Selects the text handler Construct attaches to a field: none, the quantity text with Precision
// decimals, or the percentage text.
enum TQuantityText { kPlain, kQuantity, kPercentage };
struct TImpactedColumn {
  const char* path;
  const char* label;
  TQuantityText text;
};
// The paths are also the names by which the form finds these fields, for instance
// "specificDemand", "common" and "analyse" when it decides which items to analyse. Renaming one
// here breaks those lookups.
constexpr TImpactedColumn kImpactedColumns[] = {
    {"WarehouseItemP", "ID", kPlain},
    {"WarehouseItemP.code", "Item", kPlain},
    {"WarehouseItemP.description", "Description", kPlain},
    {"WarehouseItemP.standardCost", "Standard Cost", kPlain},
    {"WarehouseItemP.siteP.code", "Site", kPlain},
    {"WarehouseItemP.warehouseP.code", "Warehouse", kPlain},
    {"warehouseItemP.UOM", "UOM", kPlain},
    {"inventoryBeforeHorizon", "Inventory Before Horizon", kQuantity},
    {"valueAdded", "Value Added", kPlain},
    {"totalDemand", "Total Demand", kQuantity},
    {"specificDemand", "Specific Demand %", kPercentage},
    {"committedSupply", "Committed Supply", kQuantity},
    {"nonCommittedSupply", "Noncommitted Supply", kQuantity},
    {"common", "Common", kPlain},
    {"analyse", "Analyze", kPlain},
    {"warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code", "Project", kPlain},
    {"safetyStockBeforeHorizon", "Safety Stock", kQuantity}};
// AppendBucket reads startDate and the sources in kBucketCopies by name, so each of them has to be
// listed here as well.
constexpr const char* kBucketFields[] = {"startDate",         "cumulativeDemandQty",   "cumulativeDemandValue",
                                        "cumulativeUnCommittedSupply", "futureCommittedSupply", "releasedSupplyInv"};

// Creates the components and wires them together. Construct uses these pointers without testing
// them, so this setup has to have run before it.
const TFormResourceRegistration moduleResource(ChangeoverDM::StaticClass(), [](TComponent& instance) {
  auto& m = static_cast<ChangeoverDM&>(instance);
  m.UseUpImpactTransaction = NeverCommitting(m, "UseUpImpactTransaction");
  m.UseUpImpactService =
      Service(m, "UseUpImpactService", "Use Up Impacted Items Metrics", m.UseUpImpactTransaction);
  m.UseUpImpactTable = Table(m, "UseUpImpactTable", "BOPAEUseUpImpItems", "");
  m.UseUpImpactDataSource = Source(m, "UseUpImpactDataSource", m.UseUpImpactTable);
  m.UseUpImpactedTable = Table(m, "UseUpImpactedTable", "BOPAEUseUpImpactedItem", "PAEUseUpImpactedItemPV");
  // Makes the impacted items a detail of the impact result: the rows shown belong to the result
  // record on which the master stands. OpenAt relies on this link.
  m.UseUpImpactedTable->SetMasterSource(m.UseUpImpactDataSource);
  m.WarehouseItemTable = Table(m, "WarehouseItemTable", "BOWarehouseItem", "");
  // The three tables share the service's transaction, so rolling it back also drops the analyse
  // flags edited in the impacted table.
  for (TOVTable* table : {m.UseUpImpactTable, m.UseUpImpactedTable, m.WarehouseItemTable})
    table->SetTransaction_(m.UseUpImpactTransaction);

  m.UseUpOptimizationTransaction = NeverCommitting(m, "UseUpOptimizationTransaction");
  m.UseUpOptimizationService =
      Service(m, "UseUpOptimizationService", "Use Up Optimization Metrics", m.UseUpOptimizationTransaction);
  m.UseUpOptimizationTable = Table(m, "UseUpOptimizationTable", "BOPAEUseUpOptimization", "");
  m.UseUpOptimizationDataSource = Source(m, "UseUpOptimizationDataSource", m.UseUpOptimizationTable);
  m.UseUpOptimizationBucketTable =
      Table(m, "UseUpOptimizationBucketTable", "BOPAEUseUpOptimizationBucket", "PAEUseUpOptimizationBucketPV");
  m.UseUpOptimizationBucketTable->SetMasterSource(m.UseUpOptimizationDataSource);
  // The buckets must come in date order. The form copies them in this order and then searches for
  // the first day that meets a condition or the last day before a limit.
  TOVSortFields byDate(m.UseUpOptimizationBucketTable);
  byDate.Add()->SetFieldName(QStringLiteral("startDate"));
  m.UseUpOptimizationBucketTable->SetSortFields(byDate);
  for (TOVTable* table : {m.UseUpOptimizationTable, m.UseUpOptimizationBucketTable})
    table->SetTransaction_(m.UseUpOptimizationTransaction);

  m.DataRAMTable = MakeComponent<TOVRAMTable>(m, QStringLiteral("DataRAMTable"));
  for (const TDayColumn& column : kDayColumns)
    AddRAMField(m.DataRAMTable, column.name, column.shown == kDate ? kDate : kFloat, 0);
  m.DataDataset = MakeComponent<TOVMemoryDatasetBucketer>(m, QStringLiteral("DataDataset"));
  // The bucketer reads the same memory table that the plain dataset in Construct writes to. It
  // keeps its own grouped view, which Rebucket has to rebuild after a write.
  m.DataDataset->SetRAMTable(m.DataRAMTable);
  m.DataDataset->SetBucketedField(QStringLiteral("date"));
  m.DataDataset->SetBasedGroupMode(ovgrOneDay);
  m.DataDataset->SetGroupMode(ovgrOneDay);
  m.DataDataset->SetShowStartOfGroup(false);
  // The figures are cumulative: a group shows its last day's.
  for (const TDayColumn& column : kDayColumns)
    if (column.shown != kDate) m.DataDataset->BucketFieldDefs()->Add(QString::fromLatin1(column.name), ovbtLastBucket);
});

}  // namespace changeover_dm

using namespace changeover_dm;

// ---- options

void TOVUseUpOptimizationCallBack::Assign(const TPersistent* source) {
  // A source of another type goes to the inherited Assign, and none of the members below are
  // touched.
  const auto* other = dynamic_cast<const TOVUseUpOptimizationCallBack*>(source);
  if (!other) {
    TOVOptionsFormCallback::Assign(source);
    return;
  }
  // Accepted is copied along with the options, so a caller that reuses the object for a new dialog
  // has to reset it after the Assign.
  Accepted = other->Accepted;
  FirmPlannedAsReleased = other->FirmPlannedAsReleased;
  AutomaticHorizon = other->AutomaticHorizon;
  BottomAxisInDate = other->BottomAxisInDate;
  SpecificDemandThreshold = other->SpecificDemandThreshold;
  CostReductionPercentage = other->CostReductionPercentage;
}

// ---- the module

void TOVChangeoverOptimizationDataModule::Construct() {
  // Defines the fields on top of the components made by the registration above, then opens both
  // memory datasets. The database tables stay closed until a result id is known.
  TOVDataModule::Construct();
  UseUpImpactTable->AddFieldByName(QStringLiteral("id"));
  for (const TImpactedColumn& column : kImpactedColumns) {
    // The path serves as the field name, while the label is what the user reads. Fields marked
    // kPlain keep their standard text.
    TField* field = UseUpImpactedTable->AddFieldByName(QString::fromLatin1(column.path));
    field->SetDisplayLabel(QString::fromLatin1(column.label));
    if (column.text == kQuantity)
      field->OnGetText = [this](TField* f, QString& t, bool d) { QuantityGetText(f, t, d); };
    else if (column.text == kPercentage)
      field->OnGetText = [this](TField* f, QString& t, bool d) { UseUpImpactedTablespecificDemandGetText(f, t, d); };
  }
  // Only "analyse" is edited, in a transaction that never commits.
  UseUpImpactedTable->SetReadOnly(false);
  UseUpOptimizationTable->AddFieldByName(QStringLiteral("id"));
  for (const char* name : kBucketFields) UseUpOptimizationBucketTable->AddFieldByName(QString::fromLatin1(name));
  for (const char* name : {"id", "uniqueCode", "siteP"}) WarehouseItemTable->AddFieldByName(QString::fromLatin1(name));

  // The bucketer's fields take the shown kind, so currency columns are formatted as currency here,
  // although the memory table holds floats.
  for (const TDayColumn& column : kDayColumns)
    MakeField(*this, *DataDataset, column.name, column.shown, 0, false)
        ->SetDisplayLabel(QString::fromLatin1(column.label));
  // The text of a date depends on the grouping in force when it is asked for, so a handler formats
  // it instead of a fixed display format.
  DataDataset->FieldByName(QStringLiteral("date"))->OnGetText = [this](TField* f, QString& t, bool d) {
    DataDatasetdateGetText(f, t, d);
  };
  // A second, ungrouped dataset over the day table. Appending and editing need single day rows,
  // whereas a row of the bucketer can stand for a whole group.
  m_rows = MakeComponent<TOVMemoryDataset>(*this, QStringLiteral("DataRowsDataset"));
  m_rows->SetRAMTable(DataRAMTable);
  // These fields use the stored kinds, not the shown ones, to match the columns created in the
  // memory table.
  for (const TDayColumn& column : kDayColumns)
    MakeField(*this, *m_rows, column.name, column.shown == kDate ? kDate : kFloat, 0, false);
  Precision = 2;
  m_rows->Open();
  DataDataset->Open();
}

// ---- requests

namespace {

// Fills the five arguments both services share by position: 0 and 1 are id lists, 2 and 3 the
// start and end of the horizon, 4 the firm-planned flag. An empty list leaves its argument without
// values.
void SetCommonArguments(TOVDBService& service, IOVIntlService* intl, const std::vector<int32_t>& first,
                        const std::vector<int32_t>& second, TDateTime start, TDateTime end, bool firm) {
  // AddValue appends, so without this the ids of the previous request would be sent again along
  // with the new ones.
  service.ClearArguments();
  for (int32_t id : first) service.GetArgument(0)->AddValue(OleVariant(id));
  for (int32_t id : second) service.GetArgument(1)->AddValue(OleVariant(id));
  service.GetArgument(2)->Set_Value(OleVariant::FromDate(start));
  // The end is rounded up to whole days counted from the start. Without the international service
  // it is passed as given.
  service.GetArgument(3)->Set_Value(OleVariant::FromDate(intl ? intl->RoundUpToWholeDays(start, end) : end));
  service.GetArgument(4)->Set_Value(firm);
}

// Positions the master on the result record and opens the detail behind it. On failure the master
// is closed again and the detail is never opened, so callers must have closed both tables
// beforehand.
bool OpenAt(TOVTable& master, TOVTable& detail, int32_t resultId) {
  if (resultId == COVAPIInvalidRecordID) return false;
  master.Open();
  if (!master.FindRecordID(resultId)) {
    master.Close();
    return false;
  }
  // Opened last, because the detail rows depend on the record the master has just found.
  detail.Open();
  return true;
}

}  // namespace

// The items to replace go into argument 0 and their replacements into argument 1.
void TOVChangeoverOptimizationDataModule::SetImpactArguments(const std::vector<int32_t>& toReplace,
                                                             const std::vector<int32_t>& replacements,
                                                             TDateTime start, TDateTime end, bool firm) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  SetCommonArguments(*UseUpImpactService, intl.get(), toReplace, replacements, start, end, firm);
}

// Here the analysed items take argument 0 and the items to replace move to argument 1, unlike in
// SetImpactArguments. Swapping the two lists would compile without complaint.
void TOVChangeoverOptimizationDataModule::SetOptimizationArguments(const std::vector<int32_t>& analysed,
                                                                   const std::vector<int32_t>& toReplace,
                                                                   TDateTime start, TDateTime end, bool firm) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  SetCommonArguments(*UseUpOptimizationService, intl.get(), analysed, toReplace, start, end, firm);
}

bool TOVChangeoverOptimizationDataModule::OpenImpactResult(int32_t resultId) {
  return OpenAt(*UseUpImpactTable, *UseUpImpactedTable, resultId);
}

bool TOVChangeoverOptimizationDataModule::OpenOptimizationResult(int32_t resultId) {
  return OpenAt(*UseUpOptimizationTable, *UseUpOptimizationBucketTable, resultId);
}

// The detail goes first, so it does not have to follow a master that is closing.
void TOVChangeoverOptimizationDataModule::CloseImpactTables() {
  UseUpImpactedTable->Close();
  UseUpImpactTable->Close();
}

void TOVChangeoverOptimizationDataModule::CloseOptimizationTables() {
  UseUpOptimizationBucketTable->Close();
  UseUpOptimizationTable->Close();
}

// ---- the day rows

bool TOVChangeoverOptimizationDataModule::AppendBucket(TDataSet& bucket) {
  // Rounds to the nearest midnight, so a time slightly off midnight still lands on the intended
  // day: 45000.98 becomes 45001 and 45000.25 becomes 45000.
  const double day = std::trunc(bucket.FieldByName(QStringLiteral("startDate"))->AsDateTime() + 0.5);
  // Nothing has been appended at this point, so a skipped bucket leaves no half-filled row behind.
  // The caller uses the result to keep its own list in step.
  if (day == 0) return false;
  m_rows->Append();
  m_rows->FieldByName(QStringLiteral("date"))->SetAsDateTime(day);
  for (const auto& [from, to] : kBucketCopies)
    m_rows->FieldByName(QString::fromLatin1(to))->SetAsFloat(bucket.FieldByName(QString::fromLatin1(from))->AsFloat());
  // The row is still being inserted, so DeriveValues adds its three figures without posting and
  // the single Post below stores everything.
  DeriveValues(*m_rows);
  m_rows->Post();
  Rebucket();
  return true;
}

// The memory table is emptied underneath both datasets, so the plain one is refreshed and the
// bucketer rebuilt to notice it.
void TOVChangeoverOptimizationDataModule::ClearBuckets() {
  DataRAMTable->ClearTable();
  m_rows->Refresh();
  Rebucket();
}

// Computes the three derived columns from the copied ones. It works on a row already being edited
// or inserted, which it leaves for the caller to post, and on a browsed row, which it edits and
// posts itself.
void TOVChangeoverOptimizationDataModule::DeriveValues(TDataSet& row) {
  auto value = [&row](const char* name) { return row.FieldByName(QString::fromLatin1(name))->AsFloat(); };
  const bool editing = row.State() == dsEdit || row.State() == dsInsert;
  if (!editing) row.Edit();
  // With a demand value of 2000 and 25 percent the reduction is 500. Noncommitted supply of 300
  // then gives an opportunity cost of 800, and future supply of 400 plus inventory of 450 gives a
  // potential loss of 850.
  const double reduction = value("cumDemandValue") * CostReductionPercentage / 100;
  row.FieldByName(QStringLiteral("costReduction"))->SetAsFloat(reduction);
  row.FieldByName(QStringLiteral("totalOpportunityCost"))->SetAsFloat(value("cumUncommitedSupply") + reduction);
  row.FieldByName(QStringLiteral("totalPotentialLoss"))
      ->SetAsFloat(value("futureCommitedSupply") + value("minInventoryValue"));
  if (!editing) row.Post();
}

// Uses the current CostReductionPercentage, which the caller must set first. The bucketer is
// rebuilt once after the loop, not per row.
void TOVChangeoverOptimizationDataModule::RecalculateDerivedValues() {
  for (m_rows->First(); !m_rows->Eof(); m_rows->Next()) DeriveValues(*m_rows);
  Rebucket();
}

// Closing and reopening makes the bucketer group the day table afresh. Controls are disabled
// meanwhile so that bound grids do not react to the closed state in between.
void TOVChangeoverOptimizationDataModule::Rebucket() {
  DataDataset->DisableControls();
  DataDataset->Close();
  DataDataset->Open();
  DataDataset->EnableControls();
}

// ---- texts

void TOVChangeoverOptimizationDataModule::QuantityGetText(TField* sender, QString& text, bool displayText) {
  // A null quantity shows as blank, which keeps it apart from a real zero. Precision is read at
  // each call, so a changed setting applies at the next repaint.
  text = sender->IsNull() ? QString() : FloatToString(sender->AsFloat(), Precision, displayText);
}

void TOVChangeoverOptimizationDataModule::UseUpImpactedTablespecificDemandGetText(TField* sender, QString& text,
                                                                                  bool displayText) {
  text = sender->IsNull() ? QString() : PercentageToString(sender->AsFloat(), displayText);
}

void TOVChangeoverOptimizationDataModule::DataDatasetdateGetText(TField* sender, QString& text, bool) {
  // For a null date the text is left as the caller passed it.
  if (sender->IsNull()) return;
  text = FormatDateTime(GetGroupDateFormat(DataDataset->GroupMode()), sender->AsDateTime());
}

// ---- the options dialog

namespace {

const TFormResourceRegistration optionsResource(TOVChangeoverOptimizationOptionsForm::StaticClass(),
                                                [](TComponent& form) { static_cast<TForm&>(form).resize(419, 300); });

}  // namespace

void TOVChangeoverOptimizationOptionsForm::HasInnerOptionsForms(QStringList& list) {
  // The inherited call comes first, so the horizon and colour pages are added after whatever pages
  // the base class lists.
  TOVOptionsForm::HasInnerOptionsForms(list);
  list << HorizonOptionsPageVerbGUID << ColorOptionsPageVerbGUID;
}

// Builds the "Others" page in code. The inherited call has to come first, because the page control
// it is inserted into is used straight away.
void TOVChangeoverOptimizationOptionsForm::AfterConstruction() {
  TOVOptionsForm::AfterConstruction();
  OthersTabSheet = new TTabSheet(this);
  OthersTabSheet->SetName(QStringLiteral("OthersTabSheet"));
  OthersTabSheet->SetCaption(QStringLiteral("Others"));
  OthersTabSheet->SetPageControl(PageControl);
  // Puts the page second when there are others, or first when it is alone: three pages give index
  // 1, a single page gives index 0.
  OthersTabSheet->SetPageIndex(std::min(1, PageControl->PageCount() - 1));
  auto box = [this](const char* caption, int top, int height) {
    auto* group = MakeControl<TGroupBox>(this, OthersTabSheet, QString(), 8, top, 250, height);
    group->SetCaption(QString::fromLatin1(caption));
    return group;
  };
  auto check = [this](QWidget* parent, const char* name, const char* caption) {
    return applet_parts::MakeCheckBox(this, parent, name, caption, 12, 20, 220, 20,
                                      [this](TObject*) { ControlChangeState(); });
  };
  FirmPlannedAsReleasedCheckBox = check(box("Status", 4, 48), "FirmPlannedAsReleasedCheckBox", "Firm Planned as Released");
  TGroupBox* axis = box("Bottom Axis Mode", 56, 48);
  DatesRadioButton = MakeControl<TRadioButton>(this, axis, QStringLiteral("DatesRadioButton"), 12, 20, 100, 20);
  DatesRadioButton->SetCaption(QStringLiteral("Dates"));
  DemandRadioButton = MakeControl<TRadioButton>(this, axis, QStringLiteral("DemandRadioButton"), 120, 20, 100, 20);
  DemandRadioButton->SetCaption(QStringLiteral("Demand"));
  // Both buttons sit in the same group box, which makes them exclude each other. Each reports its
  // click so that either direction of the switch is noticed.
  for (TRadioButton* radio : {DatesRadioButton, DemandRadioButton})
    radio->OnClick = [this](TObject*) { ControlChangeState(); };
  AutomaticHorizonCheckBox = check(box("Chart", 108, 48), "AutomaticHorizonCheckBox", "Automatic Horizon");
  // OnChange is attached after the starting value is set. ControlChangeState reads both unit
  // edits, and the second does not exist yet while the first is being built.
  auto unitEdit = [this](const char* name, const char* caption, int top, double value) {
    auto* label = MakeControl<TLabel>(this, OthersTabSheet, QString::fromLatin1(name) + QStringLiteral("Label"), 12,
                                      top + 3, 120, 16);
    label->SetCaption(QString::fromLatin1(caption));
    auto* edit = MakeControl<TOVUnitEdit>(this, OthersTabSheet, QString::fromLatin1(name), 140, top, 70, 21);
    edit->SetUnitSymbol(QStringLiteral("%"));
    edit->SetUnitPos(uspRight);
    edit->SetIncrement(5);
    edit->SetPageSize(10);
    edit->SetMax(100);
    edit->SetMultiplier(1);
    edit->SetValue(value);
    edit->OnChange = [this](TObject*) { ControlChangeState(); };
    return edit;
  };
  // The starting values 100 and 25 match the defaults of the callback; UpdateFormFromCallback
  // replaces them with the actual options.
  DemandThresholdUnitEdit = unitEdit("DemandThresholdUnitEdit", "Demand Threshold:", 164, 100);
  CostReductionUnitEdit = unitEdit("CostReductionUnitEdit", "Cost Reduction:", 192, 25);
}

void TOVChangeoverOptimizationOptionsForm::UpdateFormFromCallback() {
  TOVOptionsForm::UpdateFormFromCallback();
  // A missing callback or one of another type leaves the controls as they are.
  // UpdateCallbackFromForm and ControlChangeState make the same test.
  auto* options = dynamic_cast<TOVUseUpOptimizationCallBack*>(Callback);
  if (!options) return;
  FirmPlannedAsReleasedCheckBox->SetChecked(options->FirmPlannedAsReleased);
  AutomaticHorizonCheckBox->SetChecked(options->AutomaticHorizon);
  DatesRadioButton->SetChecked(options->BottomAxisInDate);
  // Both buttons are set explicitly, so the pair is right whichever of them was checked before.
  DemandRadioButton->SetChecked(!options->BottomAxisInDate);
  DemandThresholdUnitEdit->SetValue(options->SpecificDemandThreshold);
  CostReductionUnitEdit->SetValue(options->CostReductionPercentage);
}

void TOVChangeoverOptimizationOptionsForm::UpdateCallbackFromForm() {
  TOVOptionsForm::UpdateCallbackFromForm();
  auto* options = dynamic_cast<TOVUseUpOptimizationCallBack*>(Callback);
  if (!options) return;
  options->FirmPlannedAsReleased = FirmPlannedAsReleasedCheckBox->Checked();
  options->AutomaticHorizon = AutomaticHorizonCheckBox->Checked();
  options->BottomAxisInDate = DatesRadioButton->Checked();
  // The edits deliver whole percentages although the options are doubles, so a fraction held in
  // the options is lost here.
  options->SpecificDemandThreshold = DemandThresholdUnitEdit->GetIntValue();
  options->CostReductionPercentage = CostReductionUnitEdit->GetIntValue();
}

// Compares the controls with the callback and can mark the dialog dirty but not clean again:
// setting a control back to its old value does not clear the flag. The Demand button is not
// compared, since it is the opposite of Dates.
void TOVChangeoverOptimizationOptionsForm::ControlChangeState() {
  auto* options = dynamic_cast<TOVUseUpOptimizationCallBack*>(Callback);
  if (!options) return;
  if (FirmPlannedAsReleasedCheckBox->Checked() != options->FirmPlannedAsReleased ||
      AutomaticHorizonCheckBox->Checked() != options->AutomaticHorizon ||
      DatesRadioButton->Checked() != options->BottomAxisInDate ||
      DemandThresholdUnitEdit->GetIntValue() != options->SpecificDemandThreshold ||
      CostReductionUnitEdit->GetIntValue() != options->CostReductionPercentage)
    SetDirty(true);
}
