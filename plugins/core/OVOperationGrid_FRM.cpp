/*
 * Shows the standard operations of one process step in an editable grid and publishes the current
 * records to its own details. The constructor builds the controls, and AfterConstruction adds the
 * data module and connects the events. A drill-down records the master and its class type; each
 * later stable notification opens, moves or closes the module's tables accordingly. Moves in the
 * grid and stable notifications both end in RefreshContext, which rebuilds the published context.
 * DataModule is null before AfterConstruction and after teardown, so methods that can run at those
 * times test it.
 */
#include "plugins/core/OVOperationGrid_FRM.h"

#include "controls/OVDateTimeDialog_FRM.h"
#include "data/OVDataSet_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "pickers/OVTableSorter_CMP.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/Menus.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/core/OVGridApplets_UNT.h"
#include "plugins/core/OVOperationGrid_DM.h"
#include "services/mapper/OVMapperService_TLB.h"

namespace {

const TFormResourceRegistration operationGridResource(TOVOperationGridForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVOperationGridForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 640, 260);
  form.SetCaption(QStringLiteral("Operations"));
});
const TOVDataAppletClassRegistration<TOVOperationGridForm> operationGridOperations;

// One grid column: right aligns the cells to the right, ellipsis gives them an edit button.
struct TOperationColumnSpec {
  const char* field;
  const char* title;
  int width;
  bool right;
  bool ellipsis;
};
// The field names must match those the data module adds. The two columns with an ellipsis are the
// two date fields that OperationDBGridEditButtonClick accepts.
const TOperationColumnSpec kOperationColumns[] = {
    {"sequenceNumber", "Sequence No.", 71, true, false},
    {"description", "Description", 75, false, false},
    {"LkpOperationDurationQualifier", "Duration Qualifier", 81, false, false},
    {"transferLot", "Transfer Lot", 93, true, false},
    {"transferTime", "Transfer Time", 79, true, false},
    {"yield", "Yield", GridDefaultColumnWidth, true, false},
    {"rejectConstant", "Reject Constant", 95, true, false},
    {"effectivityDate", "Effectivity Date", 55, false, true},
    {"expiryDate", "Expiry Date", GridDefaultColumnWidth, false, true},
};

}  // namespace

// Only controls are made here; the data source has no data set until AfterConstruction. It is
// created first because the grid parts are built on it.
TOVOperationGridForm::TOVOperationGridForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  OperationDataSource = new TDataSource(this);
  OperationDataSource->SetName(QStringLiteral("OperationDataSource"));
  const TOVGridAppletParts parts =
      MakeGridAppletParts(this, QStringLiteral("TitlePanel"), QStringLiteral("Operations"), 640,
                          QStringLiteral("OperationDBNav"), QStringLiteral("OperationDBGrid"), OperationDataSource);
  TitlePanel = parts.Title;
  OperationDBNav = parts.Navigator;
  OperationDBGrid = parts.Grid;
  for (const TOperationColumnSpec& spec : kOperationColumns)
    AddGridColumn(OperationDBGrid, QString::fromLatin1(spec.field), spec.title, spec.width, spec.right, spec.ellipsis);
  // Keeps the grid on the columns added above instead of ones generated from the fields of the
  // data set.
  OperationDBGrid->Columns().SetState(csCustomized);
  OperationDBNav->SetGrid(OperationDBGrid);
  OperationPopupMenu = AddGridPopupMenu(this, OperationDBGrid, QStringLiteral("OperationPopupMenu"),
                                        [this] { OperationPopupMenuPopup(); });
  OperationGridTableSorter = AddGridSorter(this, OperationDBGrid, QStringLiteral("OperationGridTableSorter"));
}

// Both services come from the browser form and stay null without one. The data set is attached
// before the handlers are set, so attaching it does not run them; the explicit calls at the end
// set the initial column and read-only state.
void TOVOperationGridForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  PreferencesService = browser ? QueryTo<IOVPreferencesService>(browser.get()) : nullptr;
  ComPtr<IOVMapperService> mappers = browser ? QueryTo<IOVMapperService>(browser.get()) : nullptr;
  TypeStatusMapper = mappers ? mappers->GetMapper(QStringLiteral("TypeStatusMapper")) : nullptr;
  DataModule = TDataModule::Create<TOVOperationGridDataModule>(this);
  OperationDataSource->SetDataSet(DataModule->StdOperationTable);
  OperationDataSource->OnStateChange = [this](TObject* sender) {
    DataSourceStateChange(sender);
    OperationDataSourceStateChange();
  };
  OperationDataSource->OnDataChange = [this](TObject*, TField*) {
    if (!m_destroying) RefreshContext();
  };
  // Only fields tagged 1 by the data module have accept switched on; for other fields the value
  // passed in stands.
  OperationDBGrid->OnCanEditAcceptKey = [this](TObject*, QChar, bool& accept) {
    if (TField* field = OperationDBGrid->SelectedField(); field && field->Tag() == 1) accept = true;
  };
  OperationDBGrid->OnEditButtonClick = [this](TObject*) { OperationDBGridEditButtonClick(); };
  OperationDataSourceStateChange();
  UpdateReadOnlyState();
}

// The flag is set and the handlers are dropped before the data set is detached, because detaching
// it and closing the module's tables would otherwise call back into a form being destroyed. The
// module is deleted here, ahead of the inherited teardown, and its pointer cleared.
TOVOperationGridForm::~TOVOperationGridForm() {
  m_destroying = true;
  OperationDataSource->OnDataChange = nullptr;
  OperationDataSource->OnStateChange = nullptr;
  OperationDataSource->SetDataSet(nullptr);
  delete DataModule;
  DataModule = nullptr;
  PreferencesService.Reset();
  TypeStatusMapper.Reset();
}

// The two classes added with the first flag true are the ones the module inserts into: a new
// operation also posts a potential resource.
void TOVOperationGridForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  list.Add(QStringLiteral("BOSourcingProcess"), false, false);
  list.Add(QStringLiteral("BOProcessStep"), false, false);
  list.Add(QStringLiteral("BOStandardOperation"), true, false);
  list.Add(QStringLiteral("BOPotentialResource"), true, false);
}

// ReverseMapClass and MapClass run the same mapper in opposite directions. The drill-down's class
// type is stored after the reverse mapping; the forward mapping gives the class that a step's
// record id is tested against.
int32_t TOVOperationGridForm::ReverseMapClass(int32_t classID) {
  return MapClassType(TypeStatusMapper.get(), classID, true);
}

int32_t TOVOperationGridForm::MapClass(int32_t classType) {
  return MapClassType(TypeStatusMapper.get(), classType, false);
}

// The stored class type decides in Notified whether the tables may open at all; the stored master
// is what MasterConnectionClosing compares with.
void TOVOperationGridForm::DrillDownContextSetting(IOVMasterData* master, int32_t classType,
                                                   const QString& classIndexName) {
  TOVDataAppletForm::DrillDownContextSetting(master, classType, classIndexName);
  DrillDownMaster = master;
  DrillDownClassType = ReverseMapClass(classType);
  ResizeAllContainedForms();
}

// Acts only on stable notifications. With step 10 shown, another notification for 10 leaves the
// tables as they are, one for 11 moves the step table and the operations follow through the master
// source, and one without a valid step closes both.
void TOVOperationGridForm::Notified(IOVMasterData* master, bool stability) {
  TOVDataAppletForm::Notified(master, stability);
  if (!stability || !DataModule) return;
  const int32_t step = FirstRecordID(master, ProcessStepKey);
  TOVTable* steps = DataModule->ProcessStepTable;
  // Before a drill-down with the process-step class, the stored type does not match and the tables
  // stay closed, whatever the master selects.
  if (DrillDownClassType != ClassTypeProcessStep || step == COVAPIInvalidRecordID) {
    DataModule->CloseTables();
  } else if (!steps->Active() || steps->IsEmpty() || step != steps->GetRecordID()) {
    // The tables must be open before the step can be located; an id of a different class closes
    // them again.
    DataModule->OpenTables();
    if (IDIsClass(step, MapClass(ClassTypeProcessStep)))
      steps->SetRecordID(step);
    else
      DataModule->CloseTables();
  }
  // Runs in every stable case, so details also learn that the tables have closed.
  RefreshContext();
}

// Only the loss of the drill-down master closes the applet; other masters are ignored. The
// reference is released first, and the test of GetIsClosing avoids starting a second close during
// one already under way.
void TOVOperationGridForm::MasterConnectionClosing(IOVMasterData* master) {
  TOVDataAppletForm::MasterConnectionClosing(master);
  if (!DrillDownMaster || !SameObject(master, DrillDownMaster.get())) return;
  DrillDownMaster.Reset();
  if (!GetIsClosing()) AutoClose();
}

void TOVOperationGridForm::TransactionReadOnlyChanged() { UpdateReadOnlyState(); }

void TOVOperationGridForm::SetReadOnlyApplet(bool value) {
  TOVDataAppletForm::SetReadOnlyApplet(value);
  UpdateReadOnlyState();
}

// The module rereads precision and unit and refreshes its open tables, so the cells are formatted
// anew.
void TOVOperationGridForm::UserPreferencesChange() {
  TOVDataAppletForm::UserPreferencesChange();
  if (DataModule) DataModule->SetPreferences();
}

void TOVOperationGridForm::LoadClassContext() {
  TOVDataAppletForm::LoadClassContext();
  RestoreGridColumnsInfo(this, OperationDBGrid);
}

// Counterpart of LoadClassContext: the column layout stored here is the one restored there.
void TOVOperationGridForm::SaveClassContext() {
  TOVDataAppletForm::SaveClassContext();
  PersistGridColumnsInfo(this, OperationDBGrid);
}

// Called on each change of the applet's or the transaction's read-only state, so grid, options and
// navigator switch together.
void TOVOperationGridForm::UpdateReadOnlyState() {
  const bool readOnly = GetReadOnlyApplet();
  OperationDBGrid->SetReadOnly(readOnly);
  OperationDBGrid->SetOptions(GridOptionsFor(readOnly));
  OperationDBNav->setVisible(!readOnly);
}

// Rebuilds the context from nothing. A closed table adds no key, while an open but empty one adds
// its key with Null, so details can tell "no table" from "no record".
void TOVOperationGridForm::RefreshContext() {
  ComPtr<IOVMasterData> context = GetMasterInterface();
  if (!context || !DataModule) return;
  OleCheck(context->Clear());
  TOVTable* steps = DataModule->ProcessStepTable;
  if (steps->Active()) {
    const bool empty = steps->IsEmpty();
    TField* process = steps->FieldByName(QStringLiteral("sourcingProcessP"));
    // The test for empty comes first, so the process field is not read when there is no current
    // step.
    OleCheck(context->Add(QStringLiteral("BOManufacturingProcess.Id"), 0,
                          empty || process->IsNull() ? OleVariant::Null() : OleVariant(process->AsInteger())));
    OleCheck(context->Add(ProcessStepKey, 0, empty ? OleVariant::Null() : OleVariant(steps->GetRecordID())));
  }
  TOVTable* operations = DataModule->StdOperationTable;
  if (operations->Active())
    OleCheck(context->Add(QStringLiteral("BOOperation.Id"), 0,
                          operations->IsEmpty() ? OleVariant::Null() : OleVariant(operations->GetRecordID())));
  // Details are notified last, once the context is complete.
  NotifyAllDetails();
}

// The duration qualifier can be chosen only while a new operation is being inserted; in other
// states its column is read-only. The column is looked up each time and may be absent.
void TOVOperationGridForm::OperationDataSourceStateChange() {
  if (!DataModule || m_destroying) return;
  const bool inserting = OperationDataSource->State() == dsInsert;
  if (TColumn* column = FindColumn(OperationDBGrid, QStringLiteral("LkpOperationDurationQualifier")))
    column->SetReadOnly(!inserting);
}

void TOVOperationGridForm::OperationDBGridEditButtonClick() {
  TField* field = OperationDBGrid->SelectedField();
  if (!field || (field->FieldName() != u"effectivityDate" && field->FieldName() != u"expiryDate")) return;
  RunDateDialog(this, *DataModule->StdOperationTable, *field);
}

// The navigation entries leave out two verbs, this grid's own among them; the master-detail
// entries are added without an exclusion list.
void TOVOperationGridForm::OperationPopupMenuPopup() {
  const QStringList excluded{BillOfMaterialGridVerbGUID, OperationGridVerbGUID};
  FillAutoNavPopupMenu(OperationPopupMenu, &excluded, false, nullptr, nullptr);
  FillMasterDetailPopupMenu(OperationPopupMenu, nullptr);
}
