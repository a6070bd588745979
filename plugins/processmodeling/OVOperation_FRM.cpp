/*
 * Shows one operation with its potential resources and lets the user edit it, specialize it for an
 * order step, or return to the standard one. Notified takes the ids from the master and hands the
 * operation to LoadOperation, which switches the data module to the right table and sets up
 * panels, buttons and captions. RefreshContext publishes the operation, process and resource shown
 * to the detail applets, and runs again when the data changes. The two services finish in
 * callbacks: the starting method enters the busy state, and the matching Completed method leaves
 * it, commits and shows the result. StepId, taken from the master, names the order step for both
 * services and decides whether they are offered.
 */
#include "plugins/processmodeling/OVOperation_FRM.h"

#include "controls/OVDBDurationEdit_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "controls/OVShrinkPanel_CMP.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "data/OVDataSet_CMP_Transaction.h"
#include "data/OVFilter_CMP.h"
#include "framework/OVRequiredKeys_UNT.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Help.h"
#include "plugins/processmodeling/OVSpecializeOpModalForm_FRM.h"

namespace operation_form {

constexpr int32_t SSpecializeHint = 12627, SRevertHint = 12628, SColumnSelectorHint = 12629, SNotFound = 12634, SCreateSpecialized = 12635;
constexpr int32_t SInsertRecord = 12636, SDeleteRecord = 12637, SOperationCaption = 12638, SAffectsStandard = 12652;
// Class numbers used in two ways: kStorage, kProduction and kTransport are classes of resources,
// while kManufacturing, kPurchasing and kDistribution are compared with the cls of a sourcing
// process.
constexpr int32_t kStorage = 76, kManufacturing = 77, kPurchasing = 78, kDistribution = 81, kProduction = 116,
                  kTransport = 145;
const QString kOperationKey = QStringLiteral("BOOperation.Id");
const QString kStepKey = QStringLiteral("BOSOStep.Id");
constexpr TColor kLightGrey = TColor(0x02E6E6E6);

const TFormResourceRegistration operationResource(TOVOperationForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 760, 520);
  form.SetCaption(QStringLiteral("Operation"));
});
const TOVDataAppletClassRegistration<TOVOperationForm> operationOperations;

// The first value of the key; invalid when the master has none.
int32_t First(IOVMasterData* master, const QString& key) {
  // A missing master, a failed call, a count of 0 and an empty value all end in the same invalid
  // id, so callers have one case to test.
  int32_t count = 0;
  if (!master || master->Get_KeyCount(key, count) != S_OK || count < 1) return COVAPIInvalidRecordID;
  OleVariant v;
  master->Get_ValueForKey(key, 0, v);
  return v.IsNull() || v.IsEmpty() ? COVAPIInvalidRecordID : v.ToInteger();
}

// Null counts as not editing, so callers can pass Shown() without a test. Callers use this to
// decide whether a row needs Post or Cancel, or has yet to be put into Edit.
bool Editing(TDataSet* dataSet) {
  return dataSet && (dataSet->State() == dsEdit || dataSet->State() == dsInsert || dataSet->State() == dsSetKey);
}

// The dialog belongs to the owner, which frees it. It has no data yet: AfterConstruction attaches
// the table once the data module exists.
TOVDBLookupDialog* MakeLookup(TComponent& owner, const char* name, const char* caption, const char* prompt,
                              std::initializer_list<std::tuple<const char*, const char*, int>> columns) {
  auto* dialog = new TOVDBLookupDialog(&owner);
  dialog->SetName(QString::fromLatin1(name));
  dialog->Set_DialogCaption(QString::fromLatin1(caption));
  dialog->Set_PromptCaption(QString::fromLatin1(prompt));
  dialog->Set_OkCaption(QStringLiteral("OK"));
  dialog->Set_CancelCaption(QStringLiteral("Cancel"));
  for (auto [field, title, width] : columns) {
    TColumn* column = dialog->Get_Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->Title().SetCaption(QString::fromLatin1(title));
    column->SetWidth(width);
  }
  // Marks the columns as set by hand, so the ones added above are used instead of one column for
  // each field of the table.
  dialog->Get_Columns().SetState(csCustomized);
  dialog->Set_KeyFieldName(QStringLiteral("code"));
  dialog->Set_ReadOnly(true);
  return dialog;
}

}  // namespace operation_form

using namespace operation_form;

// Makes the controls that can exist without data. The edits of the current operation need the data
// module's sources, so they are made in AfterConstruction.
TOVOperationForm::TOVOperationForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  HelpContext = 4020;
  ::SetHelpContext(this, HelpContext);
  NoDisplayLabel = MakeControl<TLabel>(this, this, QStringLiteral("NoDisplayLabel"), 16, 16, 400, 16);
  NoDisplayLabel->SetCaption(QStringLiteral("No data can be displayed for this selection."));
  CurrOpShrinkPanel = MakeControl<TOVShrinkPanel>(this, this, QStringLiteral("CurrOpShrinkPanel"));
  CurrOpShrinkPanel->SetAlign(alTop);
  CurrOpShrinkPanel->SetHeight(250);
  CurrOpShrinkPanel->SetTitle(QStringLiteral("Current Operation"));
  PotentialRscPanel = MakeControl<TPanel>(this, this, QStringLiteral("PotentialRscPanel"));
  PotentialRscPanel->SetAlign(alClient);
  PotentialRscPanel->SetBevelOuter(bvNone);
  auto* title = MakeControl<TPanel>(this, PotentialRscPanel, QStringLiteral("PotentialRscTitlePanel"));
  title->SetAlign(alTop);
  title->SetHeight(26);
  title->SetCaption(QStringLiteral("Potential Resources"));
  InsertToolButton = MakeControl<TButton>(this, title, QStringLiteral("InsertToolButton"), 4, 2, 22, 22);
  InsertToolButton->SetCaption(QStringLiteral("+"));
  // Both buttons start disabled; ResourceDataSourceDataChange enables them once there are rows to
  // judge by.
  InsertToolButton->setEnabled(false);
  InsertToolButton->OnClick = [this](TObject*) { PotRscToolButtonClick(true); };
  DeleteToolButton = MakeControl<TButton>(this, title, QStringLiteral("DeleteToolButton"), 28, 2, 22, 22);
  DeleteToolButton->SetCaption(QStringLiteral("-"));
  DeleteToolButton->setEnabled(false);
  DeleteToolButton->OnClick = [this](TObject*) { PotRscToolButtonClick(false); };
  PotRscNavigator = MakeControl<TOVDBNavigator>(this, title, QStringLiteral("PotRscNavigator"), 54, 2, 50, 22);
  // The navigator offers just post and cancel, since inserting and deleting go through the two
  // buttons beside it, which carry their own rules.
  PotRscNavigator->SetVisible(TNavButtonSet{nbPost, nbCancel});
  ResourceDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("ResourceDataSource"));
  // This source belongs to the form and exists before the data module does, which is why the
  // handler tests DataModule first.
  ResourceDataSource->OnDataChange = [this](TObject*, TField*) { ResourceDataSourceDataChange(); };
  PotRscNavigator->SetDataSource(ResourceDataSource);
  PotRscDBGrid = MakeControl<TOVDBGrid>(this, PotentialRscPanel, QStringLiteral("PotRscDBGrid"));
  PotRscDBGrid->SetAlign(alClient);
  PotRscDBGrid->SetDataSource(ResourceDataSource);
  for (auto [field, titleText, width] :
       {std::tuple{"RscCodeLookup", "Code", 100}, std::tuple{"SiteCodeLookup", "Site", 98},
        std::tuple{"RscDescriptionLookup", "Description", 146}, std::tuple{"quantity", "Quantity", 64},
        std::tuple{"operationDuration", "Duration", 147}, std::tuple{"setupDuration", "Setup Duration", 88},
        std::tuple{"CalcIsDefaultPotRsc", "Default", 64}}) {
    TColumn* column = PotRscDBGrid->Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->Title().SetCaption(QString::fromLatin1(titleText));
    column->SetWidth(width);
    // Code and site are look-up columns, so their values are chosen in a dialog: the ellipsis
    // button leads to PotRscDBGridEditButtonClick, which tells the two apart by field name.
    if (column->FieldName() == QLatin1String("RscCodeLookup") || column->FieldName() == QLatin1String("SiteCodeLookup"))
      column->SetButtonStyle(cbsEllipsis);
    if (column->FieldName() != QLatin1String("CalcIsDefaultPotRsc")) column->SetColor(kLightGrey);
    column->SetReadOnly(column->FieldName() == QLatin1String("CalcIsDefaultPotRsc") ||
                        column->FieldName() == QLatin1String("RscDescriptionLookup"));
  }
  PotRscDBGrid->Columns().SetState(csCustomized);
  PotRscDBGrid->OnEditButtonClick = [this](TObject*) { PotRscDBGridEditButtonClick(); };
  OperationPopupMenu = new TPopupMenu(this);
  OperationPopupMenu->SetName(QStringLiteral("OperationPopupMenu"));
  OperationPopupMenu->OnPopup = [this](TObject*) { MenuPopup(); };
  CurrOpShrinkPanel->SetPopupMenu(OperationPopupMenu);
  ResourcePopupMenu = new TPopupMenu(this);
  ResourcePopupMenu->SetName(QStringLiteral("ResourcePopupMenu"));
  RemoveResourceMenuItem = new TMenuItem(this);
  RemoveResourceMenuItem->SetName(QStringLiteral("RemoveResourceMenuItem"));
  RemoveResourceMenuItem->SetCaption(QStringLiteral("Remove Resource"));
  RemoveResourceMenuItem->OnClick = [this](TObject*) { RemoveResourceMenuItemClick(); };
  ResourcePopupMenu->Items()->Add(RemoveResourceMenuItem);
  ResourcePopupMenu->OnPopup = [this](TObject*) { ResourcePopupMenuPopup(); };
  PotRscDBGrid->SetPopupMenu(ResourcePopupMenu);
  PotRscColumnChooser = new TOVColumnChooserDialog(this);
  PotRscColumnChooser->SetName(QStringLiteral("PotRscColumnChooser"));
  const std::pair<TOVColumnChooserCaption, const char*> captions[] = {
      {ovccApplyButton, "Apply"}, {ovccCancelButton, "Cancel"}, {ovccCheckAllHint, "Select all columns."},
      {ovccCheckList, "Select the columns you want to display in the potential resources grid:"},
      {ovccDialog, "Column Selector"}, {ovccMoveDownHint, "Move column to the right."},
      {ovccMoveUpHint, "Move column to the left."}, {ovccOkButton, "OK"}, {ovccUncheckAllHint, "Uncheck all columns."}};
  for (const auto& [index, text] : captions) PotRscColumnChooser->Captions().Set(index, QString::fromLatin1(text));
  // This is the chooser's first link, and SetQuantityVisible fetches it by index 0. A link added
  // ahead of it would break that.
  TOVDBGridLink* link = PotRscColumnChooser->DBGridLinks().Add();
  link->SetDBGrid(PotRscDBGrid);
  link->SetTabCaption(QStringLiteral("Potential Resources"));
  RscLookupDialog = MakeLookup(*this, "RscLookupDialog", "Potential Resource Selector", "Search for Potential Resource Code",
                               {{"code", "Code", 100}, {"description", "Description", 150}, {"parentSiteP.code", "Site", 100}});
  SiteLookupDialog = MakeLookup(*this, "SiteLookupDialog", "Site Selector", "Search for Site Code",
                                {{"code", "Code", 150}, {"description", "Description", 150}});
}

TOVOperationForm::~TOVOperationForm() {
  // The handlers capture this form. They are detached first, so that tables closing during
  // destruction cannot call into a form that is partly gone.
  ResourceDataSource->OnDataChange = nullptr;
  if (DataModule) DataModule->OperationDataSource->OnDataChange = nullptr;
  DrillDownMaster.Reset();
}

// Without the service for texts the number itself is shown, for example "12634", so a message is
// never blank.
QString TOVOperationForm::Text(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString::number(id);
}

// Finishes what the constructor could not: creates the data module with the form as owner, binds
// the tables, builds the edits and adds the toolbar buttons. The data module has to come first,
// because everything after it takes sources from it.
void TOVOperationForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  DataModule = TDataModule::Create<TOperationDataModule>(this);
  TOperationDataModule& m = *DataModule;
  ResourceDataSource->SetDataSet(m.PotentialResourceTable);
  RscLookupDialog->Set_DataSet(m.RscLookupTable);
  SiteLookupDialog->Set_DataSet(m.SiteLookupTable);
  m.OperationDataSource->OnDataChange = [this](TObject*, TField*) {
    // While a row is being edited each field change arrives here too. Holding back until the row
    // is posted or cancelled keeps half-typed values from reaching the details.
    if (!Editing(DataModule->Shown())) RefreshContext();
  };
  // The fields of the current operation, label and edit, one a row; some share a place.
  int top = CurrOpShrinkPanel->TitlePanelHeight() + 8;
  // Places a label and an edit at the current height, then moves down 26 pixels. With next = false
  // the height stays, so the following pair lands on the same spot: the code and the sequence
  // number share the first row. SetControlsVisibility shows one of the two.
  auto row = [&](const char* label, const char* name, const char* field, TDataSource* source, TLabel** labelOut,
                 bool next = true) {
    auto* caption = MakeControl<TLabel>(this, CurrOpShrinkPanel, QString::fromLatin1(name) + QStringLiteral("Label"), 8,
                                        top + 3, 170, 16);
    caption->SetCaption(QString::fromLatin1(label));
    auto* edit = MakeControl<TOVDBEdit>(this, CurrOpShrinkPanel, QString::fromLatin1(name), 180, top, 240, 21);
    edit->SetDataSource(source);
    edit->SetDataField(QString::fromLatin1(field));
    caption->setBuddy(edit);
    if (labelOut) *labelOut = caption;
    if (next) top += 26;
    return edit;
  };
  UniqueCodeEdit = row("Code:", "UniqueCodeEdit", "uniqueCode", m.OperationDataSource, &CodeLabel, false);
  SequenceNumberEdit = row("Sequence Number:", "SequenceNumberEdit", "sequenceNumber", m.OperationDataSource,
                           &SequenceNumberLabel);
  ProcessStepEdit = row("Process Step:", "ProcessStepEdit", "CalcProcessStepCode", m.OperationDataSource,
                        &ProcessStepLabel, false);
  StandardOperationEdit = row("Based on Standard Operation:", "StandardOperationEdit", "standardOperationP",
                              m.OperationDataSource, &BasedOnLabel);
  // ApplyReadOnly does not touch these four, so they stay read-only even when the applet can be
  // written to.
  for (TOVDBEdit* edit : {UniqueCodeEdit, SequenceNumberEdit, ProcessStepEdit, StandardOperationEdit}) {
    edit->SetReadOnly(true);
    edit->SetColor(kLightGrey);
  }
  DescriptionEdit = row("Description:", "DescriptionEdit", "description", m.OperationDataSource, nullptr);
  // The multiplier has a source of its own because for a standard operation it is stored with the
  // process step, not with the operation.
  MultiplierEdit = row("Multiplier:", "MultiplierEdit", "multiplier", m.MultiplierDataSource, nullptr);
  YieldEdit = row("Yield:", "YieldEdit", "yield", m.OperationDataSource, nullptr);
  RejectConstantEdit = row("Reject Constant:", "RejectConstantEdit", "rejectConstant", m.OperationDataSource, nullptr);
  auto* transferLabel = MakeControl<TLabel>(this, CurrOpShrinkPanel, QStringLiteral("TransferTimeLabel"), 8, top + 3, 170, 16);
  transferLabel->SetCaption(QStringLiteral("Transfer Time:"));
  TransferTimeEdit = MakeControl<TOVDBDurationEdit>(this, CurrOpShrinkPanel, QStringLiteral("TransferTimeEdit"), 180, top, 240, 21);
  TransferTimeEdit->SetDurPrecision(2);
  TransferTimeEdit->SetDurUnit(ovduSec);
  TransferTimeEdit->SetDataSource(m.OperationDataSource);
  TransferTimeEdit->SetDataField(QStringLiteral("transferTime"));
  top += 26;
  TransferLotEdit = row("Transfer Lot Size:", "TransferLotEdit", "transferLot", m.OperationDataSource, nullptr);
  QualifierEdit = row("Operation Duration Qualifier:", "QualifierEdit", "LkpOperationDurationQualifier",
                      m.OperationDataSource, nullptr);
  QualifierEdit->SetReadOnly(true);
  // Signs make no quantity.
  for (TOVDBEdit* edit : {TransferLotEdit, RejectConstantEdit, MultiplierEdit})
    edit->OnKeyPress = [](TObject*, QChar& key) {
      if (key == u'+' || key == u'-') key = QChar();
    };
  CurrOpShrinkPanel->SetHeight(top + 8);
  // Nothing is loaded yet; LoadOperation brings the panels up when it finds a record.
  ShowPanels(false);
  PotRscColumnChooser->SetRegistryRoot(HKEY_CURRENT_USER);
  PotRscColumnChooser->SetRegistryKey(GetHistoryRegistryKey());
  // The cookie returned for a button is what ToolbarButtonClick later compares to see which one
  // was pressed.
  ColumnSelectorButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_COLUMN_SELECTOR")), Text(SColumnSelectorHint), 6);
  SetToolbarButton(ColumnSelectorButton, true, true, false);
  SpecializeButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_SPECIALIZE_OP")), Text(SSpecializeHint), 2);
  RevertButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_REVERT_BACK_OP")), Text(SRevertHint), 2);
  // The two service buttons begin switched off, since whether they are offered depends on a step
  // and an operation that are not known yet. SetToolbarButtons decides that.
  SetToolbarButton(SpecializeButton, false, false, false);
  SetToolbarButton(RevertButton, false, false, false);
  InsertToolButton->setToolTip(Text(SInsertRecord));
  DeleteToolButton->setToolTip(Text(SDeleteRecord));
  // Has to come last, because it sets the state of the edits and toolbar buttons made above.
  ApplyReadOnly();
}

void TOVOperationForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  for (const char* name : {"BOStandardOperation", "BOSpecializedOperation", "BOPotentialResource"})
    list.Add(OleVariant(QString::fromLatin1(name)), true, false);
  for (const char* name : {"BOProcessStep", "BOSite", "BOResource", "BOOperationStep", "BOPlannedSupplyOrder",
                           "BOWarehouse", "BODistributionProcess", "BOManufacturingProcess"})
    list.Add(OleVariant(QString::fromLatin1(name)), false, false);
}

void TOVOperationForm::RequiredServices(TOVRequiredServicesList& list) {
  TOVDataAppletForm::RequiredServices(list);
  list.Add(QStringLiteral("BR: Delete the specialized operation of MO Step"), false);
  list.Add(QStringLiteral("BR: Change Resource Assign To MO Step"), false);
}

// Declares two alternative sets of keys: the operation alone, or the operation with an order step.
// The second one supplies StepId, without which SetToolbarButtons offers neither service.
void TOVOperationForm::RequiredKeys(TOVRequiredKeysList& list) {
  TOVDataAppletForm::RequiredKeys(list);
  list.Add(kOperationKey, 0);
  list.AddEx(OleVariant(QStringLiteral("BOOperation")), QString(), SOperationCaption, 5, true, false);
  list.StartNewImage();
  list.Add(kOperationKey, 0);
  list.Add(kStepKey, 0);
  list.AddEx(OleVariant(QStringLiteral("BOOperationStep")), QString(), SOperationCaption, 5, true, false);
}

// Shown() may return a table that is chosen but closed. Callers that read records use this method,
// which gives nullptr in that case as well.
TOVTable* TOVOperationForm::OpenShown() const {
  TOVTable* shown = DataModule ? DataModule->Shown() : nullptr;
  return shown && shown->Active() ? shown : nullptr;
}

int32_t TOVOperationForm::ShownOperationID() const {
  TOVTable* shown = OpenShown();
  return shown && !shown->IsEmpty() ? shown->GetRecordID() : COVAPIInvalidRecordID;
}

void TOVOperationForm::ShowPanels(bool shown) {
  CurrOpShrinkPanel->SetVisible(shown);
  PotentialRscPanel->SetVisible(shown);
}

void TOVOperationForm::ToolbarButtonClick(int32_t cookie, bool down) {
  TOVDataAppletForm::ToolbarButtonClick(cookie, down);
  // A negative cookie stands for no button, as it does in SetToolbarButtons, so it must not be
  // compared with the button members.
  if (cookie < 0) return;
  if (cookie == SpecializeButton) SpecializeOperation();
  else if (cookie == RevertButton) RevertOperation();
  else if (cookie == ColumnSelectorButton) PotRscColumnChooser->Execute(0);
}

void TOVOperationForm::Notified(IOVMasterData* master, bool stability) {
  TOVDataAppletForm::Notified(master, stability);
  // Waits for a stable master, so the keys are not read while they are still changing.
  if (!stability || !DataModule) return;
  StartBusy();
  // Ends the busy state on leaving the method by any way, including an exception thrown while the
  // operation loads.
  struct TEnd {
    TOVOperationForm& form;
    ~TEnd() { form.EndBusy(); }
  } end{*this};
  const int32_t operation = First(master, kOperationKey);
  // StepId changes just when the master carries the step key. A master with the operation alone
  // leaves the earlier step in place.
  if (int32_t count = 0; master && master->Get_KeyCount(kStepKey, count) == S_OK && count > 0)
    StepId = First(master, kStepKey);
  LoadOperation(operation);
}

// Brings the form to the given operation. An id that is already shown keeps its table open and has
// its resources refreshed. Another id switches tables and looks the record up. An invalid id, one
// of another class or one that is not found ends with hidden panels and closed tables.
void TOVOperationForm::LoadOperation(int32_t id) {
  TOperationDataModule& m = *DataModule;
  int32_t current = COVAPIInvalidRecordID;
  if (TOVTable* shown = OpenShown()) {
    // An edit in progress is posted before the table may be closed, so what was typed is not lost
    // on moving to another operation.
    if (Editing(shown)) shown->Post();
    current = ShownOperationID();
  }
  // Two invalid ids are equal as well, but that means nothing is shown, so the second test sends
  // this case to the branch that hides the panels.
  bool shownNow = id == current && current != COVAPIInvalidRecordID;
  if (id != current) {
    if (m.Shown()) m.Shown()->Close();
    const int32_t classID = id == COVAPIInvalidRecordID                      ? 0
                            : IDIsClass(id, TOperationDataModule::SpecializedClass) ? TOperationDataModule::SpecializedClass
                            : IDIsClass(id, TOperationDataModule::StandardClass)    ? TOperationDataModule::StandardClass
                                                                                    : 0;
    // Comes before the tables are opened: the potential resources are tied to the master source,
    // which has to point at the right operation table by then.
    m.ShowTableOf(classID);
    if (TOVTable* shown = m.Shown()) {
      m.OpenTables();
      shown->Open();
      if (shown->FindRecordID(id)) {
        // The multiplier edit shows the current record of this table, so it must be moved to the
        // operation's own step. For a specialized operation the multiplier comes from the
        // operation itself.
        if (classID == TOperationDataModule::StandardClass)
          m.LkpSourceStepTable->FindRecordID(shown->FieldByName(QStringLiteral("processStepP"))->AsInteger());
        AddToCompoundAppletCaption(shown->FieldByName(QStringLiteral("sequenceNumber"))->AsString());
        // The quantity column applies to qualifier 1; for other values it is hidden.
        const bool perUnit = shown->FieldByName(QStringLiteral("operationDurationQualifier"))->AsInteger() == 1;
        SetQuantityVisible(perUnit);
        SetControlsVisibility(classID == TOperationDataModule::SpecializedClass);
        ShowPanels(true);
        SetToolbarButtons();
        shownNow = true;
      }
      RefreshContext();
    }
  }
  // Reached with no id, a class that has no table, or a record that was not found. The context is
  // published again after the tables close, so details drop what they showed before.
  if (!shownNow) {
    AddToCompoundAppletCaption(QString());
    ShowPanels(false);
    if (m.Shown()) m.Shown()->Close();
    m.CloseTables();
    SetToolbarButtons();
    RefreshContext();
  }
  // Closed tables are left alone, which is the state after a load that found nothing.
  if (m.PotentialResourceTable->Active()) m.PotentialResourceTable->Refresh();
}

// Code and standard operation share their places with sequence number and process step, so exactly
// one pair is visible. A specialized operation locks yield and reject constant, a standard one
// locks the multiplier. A read-only applet locks all three.
void TOVOperationForm::SetControlsVisibility(bool specialized) {
  for (QWidget* w : std::initializer_list<QWidget*>{CodeLabel, UniqueCodeEdit, BasedOnLabel, StandardOperationEdit})
    w->setVisible(specialized);
  for (QWidget* w : std::initializer_list<QWidget*>{SequenceNumberLabel, SequenceNumberEdit, ProcessStepLabel, ProcessStepEdit})
    w->setVisible(!specialized);
  const bool readOnly = GetReadOnlyApplet();
  YieldEdit->SetReadOnly(readOnly || specialized);
  RejectConstantEdit->SetReadOnly(readOnly || specialized);
  MultiplierEdit->SetReadOnly(readOnly || !specialized);
}

void TOVOperationForm::SetToolbarButtons() {
  // ApplyReadOnly can lead here before the buttons or the data module exist.
  if (SpecializeButton < 0 || !DataModule) return;
  TOVTable* shown = OpenShown();
  // Both buttons need an open, writable operation and an order step whose supply order is not in
  // status 4. Then just one is enabled: specialize for a standard operation, revert for a
  // specialized one.
  const bool offered = shown && !GetReadOnlyApplet() && StepId != COVAPIInvalidRecordID &&
                       !DataModule->StepOrderIsStatus4(StepId) && !shown->IsEmpty();
  // "offered" is tested first because it proves that there is a table with a record to take the id
  // from.
  const bool specialized = offered && IDIsClass(shown->GetRecordID(), TOperationDataModule::SpecializedClass);
  SetToolbarButton(SpecializeButton, offered, !specialized, false);
  SetToolbarButton(RevertButton, offered, specialized, false);
}

// Runs once at the start and again when the transaction's read-only state changes.
void TOVOperationForm::ApplyReadOnly() {
  const bool readOnly = GetReadOnlyApplet();
  for (TOVDBEdit* edit : {DescriptionEdit, MultiplierEdit, YieldEdit, RejectConstantEdit, TransferLotEdit})
    edit->SetReadOnly(readOnly);
  TransferTimeEdit->SetReadOnly(readOnly);
  for (QWidget* w : std::initializer_list<QWidget*>{InsertToolButton, DeleteToolButton, PotRscNavigator})
    w->setVisible(!readOnly);
  PotRscDBGrid->SetReadOnly(readOnly);
  // Must follow the loop above, which unlocks yield, reject constant and multiplier alike in a
  // writable applet. This call locks again those that the operation's kind does not let the user
  // edit.
  if (TOVTable* shown = OpenShown(); shown && !shown->IsEmpty())
    SetControlsVisibility(IDIsClass(shown->GetRecordID(), TOperationDataModule::SpecializedClass));
  SetToolbarButtons();
}

// Rebuilds the form's own master data from scratch and then tells the details. Clearing first
// matters because some keys below are added conditionally, and an old one would otherwise linger.
void TOVOperationForm::RefreshContext() {
  if (!DataModule) return;
  TOperationDataModule& m = *DataModule;
  ComPtr<IOVMasterData> own = GetMasterInterface();
  own->Clear();
  TOVTable* shown = OpenShown();
  if (shown && !shown->IsEmpty()) {
    own->Add(kOperationKey, 0, OleVariant(shown->GetRecordID()));
    TField* step = shown->FieldByName(QStringLiteral("CalcProcessStepID"));
    TField* process = shown->FieldByName(QStringLiteral("CalcSourcingProcessID"));
    if (!step->IsNull()) own->Add(QStringLiteral("BOProcessStep.Id"), 0, OleVariant(step->AsInteger()));
    if (!process->IsNull()) {
      own->Add(QStringLiteral("BOSourcingProcess.Id"), 0, OleVariant(process->AsInteger()));
      // The process is published twice when its class is known: with cls 77 the same id goes out
      // as "BOSourcingProcess.Id" and as "BOManufacturingProcess.Id". For an unknown class the
      // general key stands alone.
      const int32_t cls = shown->FieldByName(QStringLiteral("CalcSourcingProcessCls"))->AsInteger();
      const char* key = cls == kManufacturing ? "BOManufacturingProcess.Id"
                        : cls == kPurchasing  ? "BOPurchasingProcess.Id"
                        : cls == kDistribution ? "BODistributionProcess.Id"
                                               : nullptr;
      if (key) own->Add(QString::fromLatin1(key), 0, OleVariant(process->AsInteger()));
    }
  } else {
    // The keys are added with a null value instead of being left out. First, for one, reads such a
    // value as an invalid id.
    for (const char* key : {"BOOperation.Id", "BOProcessStep.Id", "BOSourcingProcess.Id"})
      own->Add(QString::fromLatin1(key), 0, OleVariant::Null());
  }
  TOVTable& resources = *m.PotentialResourceTable;
  if (shown && resources.Active()) {
    // A row whose resource has been cleared publishes no resource key.
    if (!resources.IsEmpty() && !resources.FieldByName(QStringLiteral("resourceP"))->IsNull()) {
      const int32_t resource = resources.FieldByName(QStringLiteral("resourceP"))->AsInteger();
      const char* key = IDIsClass(resource, kStorage)      ? "BOStorageResource.Id"
                        : IDIsClass(resource, kProduction) ? "BOProductionResource.Id"
                        : IDIsClass(resource, kTransport)  ? "BOTransportResource.Id"
                                                           : nullptr;
      if (key) own->Add(QString::fromLatin1(key), 0, OleVariant(resource));
    }
  } else {
    for (const char* key : {"BOStorageResource.Id", "BOProductionResource.Id", "BOTransportResource.Id"})
      own->Add(QString::fromLatin1(key), 0, OleVariant::Null());
  }
  // Sent once after all keys are in place, so no detail sees a half-filled context.
  NotifyAllDetails();
}

// Passes just the result code on to the callback; the Completed methods fetch the return value
// from the service themselves.
void TOVOperationForm::StartService(TOVDBService& service, std::function<void(int32_t code)> done) {
  StartDBService(service.GetService().get(), 0,
                 [done = std::move(done)](IOVDBService*, int32_t, int32_t code, bool) { done(code); });
}

// Asks for a code, lets the pending business rules run and then starts the service. The busy state
// begun here is ended by SpecializeCompleted, or right here if the service is not started.
void TOVOperationForm::SpecializeOperation() {
  StartBusy();
  // Copied before the dialog opens: messages are still handled while it is up, so a new master
  // could change StepId. The request stays with the step the user started from.
  const int32_t step = StepId;
  auto* dialog = TOVForm::Create<TOVSpecializeOpModalForm>(TOVContainedFormArgs{
      Text(SCreateSpecialized), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  QString code;
  const int result = dialog->Execute(code);
  dialog->Free();
  if (result != mrOk || !TriggerBusinessRules()) {
    EndBusy();
    return;
  }
  TOVDBService& service = *DataModule->SpecializeOpService;
  // The service object is used again for each request. Without clearing, a code from an earlier
  // request would go along when the user enters none this time, as argument 2 is set just for a
  // code that is not empty.
  service.ClearArguments();
  service.GetArgument(0)->Set_Value(OleVariant(step));
  if (!code.isEmpty()) service.GetArgument(2)->Set_Value(OleVariant(code));
  StartService(service, [this](int32_t errorCode) { SpecializeCompleted(errorCode); });
}

// The service is done but its transaction is still open. On success it is committed and the new
// specialized operation is shown. On a service error the method stops once the busy state has
// ended.
void TOVOperationForm::SpecializeCompleted(int32_t errorCode) {
  EndBusy();
  if (errorCode != 0 || !DataModule) return;
  TOperationDataModule& m = *DataModule;
  const ComPtr<IOVFieldValue> value = m.SpecializeOpService->GetReturnValue();
  const OleVariant returned = value ? value->Get_Value() : OleVariant();
  const int32_t made = returned.IsNull() || returned.IsEmpty() ? COVAPIInvalidRecordID : returned.ToInteger();
  // When the commit is refused, the operation shown so far stays: its own id is passed in, so
  // LoadOperation merely refreshes it.
  if (!CommitServiceTransaction()) {
    LoadOperation(ShownOperationID());
    return;
  }
  // Both tables are closed and the specialized one is opened anew, so that the record made by the
  // service can be found in it.
  m.SpecOperationTable->Close();
  m.StdOperationTable->Close();
  m.ShowTableOf(TOperationDataModule::SpecializedClass);
  m.SpecOperationTable->Open();
  if (made != COVAPIInvalidRecordID && m.SpecOperationTable->FindRecordID(made)) {
    // The table already stands on the new record, so LoadOperation sees id == current and skips
    // its set-up. That is why the controls and the toolbar are adjusted here by hand.
    SetControlsVisibility(true);
    LoadOperation(made);
    SetToolbarButtons();
    if (m.PotentialResourceTable->Active()) m.PotentialResourceTable->Refresh();
  } else {
    LocMessageDlg(Text(SNotFound), mtError, {mbOK}, 0);
  }
}

bool TOVOperationForm::CommitServiceTransaction() {
  TOVTransaction& transaction = *DataModule->ServiceTransaction;
  if (transaction.Commit(false)) return true;
  // The data module has shown what the commit refused; it is dropped so that the next request starts clean.
  transaction.Rollback(false);
  return false;
}

// Counterpart of SpecializeOperation without a dialog. The service needs just the order step; the
// standard operation to go back to comes in its return value.
void TOVOperationForm::RevertOperation() {
  StartBusy();
  if (!TriggerBusinessRules()) {
    EndBusy();
    return;
  }
  TOVDBService& service = *DataModule->RevertBackToStdOpService;
  service.ClearArguments();
  service.GetArgument(0)->Set_Value(OleVariant(StepId));
  StartService(service, [this](int32_t errorCode) { RevertCompleted(errorCode); });
}

// Unlike SpecializeCompleted it does not go through LoadOperation, so it moves the tables, the
// multiplier's step, the controls and the toolbar itself.
void TOVOperationForm::RevertCompleted(int32_t errorCode) {
  EndBusy();
  if (errorCode != 0 || !DataModule) return;
  TOperationDataModule& m = *DataModule;
  const ComPtr<IOVFieldValue> value = m.RevertBackToStdOpService->GetReturnValue();
  const OleVariant returned = value ? value->Get_Value() : OleVariant();
  const int32_t standard = returned.IsNull() || returned.IsEmpty() ? COVAPIInvalidRecordID : returned.ToInteger();
  if (!CommitServiceTransaction()) {
    LoadOperation(ShownOperationID());
    return;
  }
  // The detail table is closed first and opened last, so it is not open while its master source
  // changes tables.
  m.PotentialResourceTable->Close();
  m.SpecOperationTable->Close();
  m.StdOperationTable->Close();
  m.ShowTableOf(TOperationDataModule::StandardClass);
  m.SpecOperationTable->Open();
  m.StdOperationTable->Open();
  m.PotentialResourceTable->Open();
  // Without a returned id, or if it is not found, the controls keep the state they had.
  if (standard != COVAPIInvalidRecordID && m.StdOperationTable->FindRecordID(standard)) {
    m.LkpSourceStepTable->FindRecordID(m.StdOperationTable->FieldByName(QStringLiteral("processStepP"))->AsInteger());
    SetControlsVisibility(false);
    SetToolbarButtons();
    m.PotentialResourceTable->Refresh();
  }
}

// Narrows the resource selection to those that fit the operation shown. A manufacturing process
// with step type 2 lists resources of the process's site with cls 116; step type 4 asks for cls
// 145 instead.
void TOVOperationForm::PrepareResourceLookup() {
  TOperationDataModule& m = *DataModule;
  TOVTable* shown = OpenShown();
  if (!shown) return;
  OleVariant site;
  int32_t type = -1;
  if (shown == m.StdOperationTable) {
    switch (shown->FieldByName(QStringLiteral("processStepP.sourcingProcessP.cls"))->AsInteger()) {
      case kManufacturing:
        site = shown->FieldByName(QStringLiteral("processStepP.sourcingProcessP.[BOManufacturingProcess].siteP"))->Value();
        break;
      case kPurchasing:
        // For a purchasing process the site is taken from a potential resource the operation
        // already has. If there is none, the site stays empty and does not limit the list.
        if (!m.PotRscLookupTable->IsEmpty() && !m.PotRscLookupTable->FieldByName(QStringLiteral("resourceP"))->IsNull())
          site = m.PotRscLookupTable->FieldByName(QStringLiteral("resourceP.parentSiteP"))->Value();
        break;
      case kDistribution:
        site = shown->FieldByName(QStringLiteral("processStepP.sourcingProcessP.[BODistributionProcess].warehouseReceivingP.siteP"))
                   ->Value();
        break;
      default: break;
    }
    type = shown->FieldByName(QStringLiteral("processStepP.type"))->AsInteger();
  } else {
    site = shown->FieldByName(QStringLiteral("siteP"))->Value();
    type = shown->FieldByName(QStringLiteral("standardOperationP.processStepP.type"))->AsInteger();
  }
  // Types outside 1 to 4 give 0, which means no filter on the class.
  const int32_t cls = type >= 1 && type <= 3 ? kProduction : type == 4 ? kTransport : 0;
  TOVTable& lookup = *m.RscLookupTable;
  lookup.Close();
  // The filters of the previous call have to go first, or conditions for another operation's site
  // and class would be added to the new ones.
  lookup.Filter().Clear();
  // With no site known the list runs over all sites rather than coming up empty.
  if (!site.IsNull() && !site.IsEmpty()) AddOVFilter(lookup, QStringLiteral("parentSiteP"), ovapicoEqual, site);
  if (cls) AddOVFilter(lookup, QStringLiteral("cls"), ovapicoEqual, OleVariant(cls));
  lookup.Open();
}

// Opens the dialog that belongs to the selected column. The row is put into edit after the dialog
// is confirmed, so cancelling leaves it untouched.
void TOVOperationForm::PotRscDBGridEditButtonClick() {
  TOperationDataModule& m = *DataModule;
  TOVTable& resources = *m.PotentialResourceTable;
  if (!resources.Active()) return;
  const QString field = PotRscDBGrid->SelectedField() ? PotRscDBGrid->SelectedField()->FieldName() : QString();
  const auto text = [&](const char* name) { return resources.FieldByName(QString::fromLatin1(name)); };
  if (field == QLatin1String("RscCodeLookup")) {
    // Done at each click, because site and class depend on the operation shown at that moment.
    PrepareResourceLookup();
    if (!RscLookupDialog->Execute()) return;
    TOVTable& chosen = *m.RscLookupTable;
    if (!Editing(&resources)) resources.Edit();
    // The code and description columns follow the resource; the site column once the row is posted.
    text("resourceP")->SetAsInteger(chosen.GetRecordID());
  } else if (field == QLatin1String("SiteCodeLookup")) {
    TOVTable& sites = *m.SiteLookupTable;
    sites.Close();
    // The site list is opened anew without any filter, so every site is offered whatever was
    // selected before.
    sites.Filter().Clear();
    sites.Open();
    if (!SiteLookupDialog->Execute()) return;
    const QString old = text("resourceP.parentSiteP.code")->AsString();
    const QString now = sites.FieldByName(QStringLiteral("code"))->AsString();
    if (!Editing(&resources)) resources.Edit();
    // Another site: the resource goes, and its code and description with it.
    if (now != old) text("resourceP")->Clear();
  }
}

void TOVOperationForm::MenuPopup() {
  const QStringList excluded{QStringLiteral("{9E7AC5D0-FC78-11D1-BC97-00805F53AE3F}")};
  FillAutoNavPopupMenu(OperationPopupMenu, &excluded, false, nullptr, nullptr);
  FillMasterDetailPopupMenu(OperationPopupMenu, nullptr);
}

void TOVOperationForm::ResourcePopupMenuPopup() {
  FillAutoNavPopupMenu(ResourcePopupMenu, nullptr, false, nullptr, nullptr);
  FillMasterDetailPopupMenu(ResourcePopupMenu, nullptr);
  TOVTable& resources = *DataModule->PotentialResourceTable;
  // Meant for the last row, which PotentialResourceBeforeDelete protects from deletion: its
  // resource can be emptied here instead. With several rows the delete button does the job.
  RemoveResourceMenuItem->SetEnabled(resources.Active() && resources.RecordCount() == 1);
}

// Empties the row's resource but keeps the row. The change stays in edit until it is posted or
// cancelled.
void TOVOperationForm::RemoveResourceMenuItemClick() {
  TOVTable& resources = *DataModule->PotentialResourceTable;
  if (!resources.Active() || resources.IsEmpty()) return;
  if (!Editing(&resources)) resources.Edit();
  resources.FieldByName(QStringLiteral("resourceP"))->Clear();
}

void TOVOperationForm::ResourceDataSourceDataChange() {
  if (!DataModule) return;
  TOVTable& resources = *DataModule->PotentialResourceTable;
  if (!resources.Active()) return;
  const bool writable = !GetReadOnlyApplet();
  // The last row cannot be deleted, so the button is disabled for it.
  // PotentialResourceBeforeDelete enforces the same rule for deletions that come some other way.
  if (resources.RecordCount() == 1) {
    InsertToolButton->setEnabled(writable);
    DeleteToolButton->setEnabled(false);
  } else {
    InsertToolButton->setEnabled(writable);
    DeleteToolButton->setEnabled(writable);
  }
  // The published resource is the grid's current row, so moving to another row has to reach the
  // details too.
  RefreshContext();
}

void TOVOperationForm::PotRscToolButtonClick(bool insert) {
  TOVTable& resources = *DataModule->PotentialResourceTable;
  if (insert) {
    // While a new row is still open a further click just returns the focus to it instead of
    // starting another one.
    if (resources.State() != dsInsert) {
      // If the sole row has no resource, PotentialResourceBeforeInsert aborts the insertion and
      // the lines below do not run.
      resources.Insert();
      // Set after Insert, because the data change caused by Insert runs
      // ResourceDataSourceDataChange, which enables the button.
      InsertToolButton->setEnabled(false);
    }
    PotRscDBGrid->SetSelectedIndex(0);
    PotRscDBGrid->setFocus();
  } else {
    resources.Delete();
  }
}

void TOVOperationForm::DrillDownContextSetting(IOVMasterData* master, int32_t classType, const QString& classIndexName) {
  TOVDataAppletForm::DrillDownContextSetting(master, classType, classIndexName);
  // Holds a reference to the master, which is needed later to reload after a rollback and to
  // recognize its closing.
  DrillDownMaster = ComPtr<IOVMasterData>(master);
  ResizeAllContainedForms();
}

void TOVOperationForm::MasterConnectionClosing(IOVMasterData* master) {
  TOVDataAppletForm::MasterConnectionClosing(master);
  // Other masters may close without consequence; the form closes itself just when the one it was
  // opened from goes away. The reference is released before that.
  if (!master || master != DrillDownMaster.get()) return;
  DrillDownMaster.Reset();
  if (!IsClosing) AutoClose();
}

void TOVOperationForm::TransactionRefreshed() {
  TOVDataAppletForm::TransactionRefreshed();
  // After a refresh there is no posted edit left to warn about.
  if (DataModule) DataModule->StandardOperationChanged = false;
}

void TOVOperationForm::TransactionIsCommiting(bool& allow) {
  TOVDataAppletForm::TransactionIsCommiting(allow);
  if (!allow || !DataModule) return;
  // Asks when a standard operation is shown and it or its resources were changed; answering No
  // holds back the commit. The question is skipped if the base class has already refused.
  if (DataModule->Shown() == DataModule->StdOperationTable && DataModule->StandardOperationChanged)
    allow = LocMessageDlg(Text(SAffectsStandard), mtWarning, {mbYes, mbNo}, 0) == mrYes;
}

void TOVOperationForm::TransactionIsRollingBack(bool& allow) {
  // Open edits are cancelled before the base class goes on with the rollback. Shown() may be null,
  // which Editing accepts. For a specialized operation the last two entries are the same table,
  // and the second pass finds it no longer in edit.
  if (DataModule)
    for (TDataSet* dataSet : {static_cast<TDataSet*>(DataModule->PotentialResourceTable),
                              static_cast<TDataSet*>(DataModule->Shown()), DataModule->MultiplierDataSource->DataSet()})
      if (Editing(dataSet)) dataSet->Cancel();
  TOVDataAppletForm::TransactionIsRollingBack(allow);
}

void TOVOperationForm::TransactionRollbackCompleted() {
  TOVDataAppletForm::TransactionRollbackCompleted();
  if (IsClosing || !DataModule) return;
  TOperationDataModule& m = *DataModule;
  // Moves the specialized table to an operation based on the current standard one, if there is
  // any.
  if (m.StdOperationTable->Active() && !m.StdOperationTable->IsEmpty() &&
      m.StdOperationTable->FieldByName(QStringLiteral("specializedOperationPV.Count()"))->AsInteger() > 0 &&
      m.SpecOperationTable->Active())
    m.SpecOperationTable->Locate(QStringLiteral("standardOperationP"), OleVariant(m.StdOperationTable->GetRecordID()), {});
  // Returns to the operation the master names, which may differ from the one shown after
  // specializing or reverting.
  if (DrillDownMaster) LoadOperation(First(DrillDownMaster.get(), kOperationKey));
  DataModule->StandardOperationChanged = false;
}

void TOVOperationForm::TransactionReadOnlyChanged() {
  TOVDataAppletForm::TransactionReadOnlyChanged();
  ApplyReadOnly();
}

// The column is switched in the chooser and in the grid together, so that the list of columns
// offered agrees with what the grid shows.
void TOVOperationForm::SetQuantityVisible(bool visible) {
  TOVDBGridLink* link = PotRscColumnChooser->DBGridLinks().Get_DBGridLink(0);
  if (TOVColumnLink* quantity = link->ColumnLinks().Get_ColumnLinkByFieldName(QStringLiteral("quantity")))
    quantity->Set_Visible(visible);
  for (int i = 0; i < PotRscDBGrid->Columns().Count(); ++i)
    if (TColumn* column = PotRscDBGrid->Columns().Items(i); column->FieldName() == QLatin1String("quantity"))
      column->SetVisible(visible);
}

void TOVOperationForm::LoadClassContext() {
  TOVDataAppletForm::LoadClassContext();
  // Reads the saved column layout from the registry root and key set in AfterConstruction, so it
  // must not run before that.
  PotRscColumnChooser->LoadFromRegistry();
}

void TOVOperationForm::SaveClassContext() {
  TOVDataAppletForm::SaveClassContext();
  PotRscColumnChooser->SaveToRegistry();
}
