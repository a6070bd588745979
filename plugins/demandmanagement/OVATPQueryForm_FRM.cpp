/*
 * Collects the criteria of an availability query, runs the service in the background and shows the
 * proposed rows with a total and a verdict. SetControlState turns the controls into ProposalType,
 * RequestedDateType and m_applyEnabled, and the last of these gates every start of the service. A
 * refresh clears the old result and goes through ServiceCall to LoadATPQuery; the answer comes
 * back in ServiceCallback, which fetches the rows and then lets AfterServiceFinished compute
 * total, verdict and selection in that order. m_serviceRunning allows one call at a time and pairs
 * StartBusy with EndBusy.
 */
#include "plugins/demandmanagement/OVATPQueryForm_FRM.h"

#include <cmath>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVDateTimeEdit.h"
#include "controls/OVShrinkPanel_CMP.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "data/OVDataSet_CMP_Transaction.h"
#include "foundation/OVDateFunc_UNT.h"
#include "grids/OVDBGrid_CMP.h"
#include "pickers/OVTableSorter_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

namespace {

const TFormResourceRegistration atpQueryResource(TOVATPQueryForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVATPQueryForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 800, 520);
  form.SetCaption(QStringLiteral("ATP Query"));
});
const TOVDataAppletClassRegistration<TOVATPQueryForm> atpQueryOperations;

constexpr int32_t SUnconstrained = 13665;
const QString RequestedDateTypeProperty = QStringLiteral("COVATPQueryRequestedDateType");
const QString ProposalTypeProperty = QStringLiteral("COVATPQueryProposalType");

// These paths become the fields of ATPSelectedTable_. The grid columns set up in CreateResult use
// five of them, and "quantity", "startDate" and "warehouseItemP" are also looked up by name in the
// code below, so a path renamed here must be changed there too.
const char* const SelectedFields[] = {"id",
                                      "quantity",
                                      "startDate",
                                      "warehouseItemP.uniqueCode",
                                      "warehouseItemP.code",
                                      "warehouseItemP.siteP.code",
                                      "warehouseItemP.UOM",
                                      "warehouseItemP",
                                      "warehouseItemP.warehouseP.code"};

}  // namespace

// The order matters: CreateData attaches its data source to the grid that CreateResult makes, and
// the handlers wired in CreateCriteria use labels and tables that exist only after all three
// steps.
TOVATPQueryForm::TOVATPQueryForm(const TOVContainedFormArgs& args) : TOVPromisingCriteriaForm(args) {
  CreateCriteria();
  CreateResult();
  CreateData();
}

void TOVATPQueryForm::CreateCriteria() {
  const TCriteriaFrame frame =
      MakeCriteriaFrame(QStringLiteral("ATP Query Criteria"), "ShrinkPanel", "FilterButtonsPanel", "ScrollBox");
  ShrinkPanel = frame.Panel;
  FilterButtonsPanel = frame.Buttons;
  ApplyButton = frame.Apply;
  ApplyButton->OnClick = [this](TObject*) { ApplyButtonClick(); };
  ClearButton = frame.Clear;
  ClearButton->OnClick = [this](TObject*) { ClearButtonClick(); };
  ScrollBox = frame.Box;
  QWidget* area = ScrollBox;
  auto group = [this, area](const char* name, const char* caption, int left, int width = 180) {
    return CriteriaGroup(area, name, caption, left, width);
  };
  // Wired once every control is there.
  std::vector<TRadioButton*> radios;
  auto radio = [this, &radios](TGroupBox* in, const char* name, const char* caption, int top) {
    return CriteriaChoice(in, name, caption, top, radios);
  };

  ATPItemGroupBox = group("ATPItemGroupBox", "Item", 4);
  const TItemCriteria item = MakeItemCriteria(ATPItemGroupBox, "ItemCodeLabel", 160);
  ItemCodeLabel = item.CodeLabel;
  QtyLabel = item.QtyLabel;

  ProjectGroupBox = group("ProjectGroupBox", "Project", 190);
  const TProjectCriteria project = MakeProjectCriteria(ProjectGroupBox, 144, radios);
  WithoutProjectRadioButton = project.Without;
  SpecificProjectRadioButton = project.Specific;

  RequestedDateGroupBox = group("RequestedDateGroupBox", "Requested Date", 376);
  SoonerPossibleRadioButton = radio(RequestedDateGroupBox, "SoonerPossibleRadioButton", "As Soon As Possible", 22);
  SoonerPossibleRadioButton->SetChecked(true);
  SpecificDateRadioButton = radio(RequestedDateGroupBox, "SpecificDateRadioButton", "Specific Date:", 44);
  SpecificDateEdit =
      MakeControl<TOVDateTimeEdit>(this, RequestedDateGroupBox, QStringLiteral("SpecificDateEdit"), 26, 66, 144, 21);
  SpecificDateEdit->SetDisplayDateOnly(true);
  SpecificDateEdit->SetDate(WholeDay(Now()));
  // Attached after the initial date is set, so that setting it cannot call SetControlState while
  // the warehouse buttons and the tables are still missing.
  SpecificDateEdit->OnChange = [this](TObject*) { SetControlState(); };
  SpecificDateEdit->OnDateChange = [this](TObject*) { SpecificDateEditDateChange(); };

  ProposalGroupBox = group("ProposalGroupBox", "Warehouse", 562, 210);
  AnyWarehouseRadioButton = radio(ProposalGroupBox, "AnyWarehouseRadioButton", "Any Warehouse Combination", 18);
  AnyWarehouseRadioButton->SetChecked(true);
  AnySingleWarehouseRadioButton = radio(ProposalGroupBox, "AnySingleWarehouseRadioButton", "Any Single Warehouse", 38);
  SpecificWarehouseRadioButton = radio(ProposalGroupBox, "SpecificWarehouseRadioButton", "Specific Warehouse:", 58);
  SpecificWarehouseEdit =
      MakeControl<TOVButtonEdit>(this, ProposalGroupBox, QStringLiteral("SpecificWarehouseEdit"), 26, 80, 144, 21);
  // SetControlState reads buttons from several groups at once, so one handler serves all radio
  // buttons, including the project pair that MakeProjectCriteria added to the list.
  for (TRadioButton* button : radios) button->OnClick = [this](TObject*) { SetControlState(); };
  ConnectCriteria();
}

void TOVATPQueryForm::CreateResult() {
  ATPResultGroupBox = MakeControl<TGroupBox>(this, this, QStringLiteral("ATPResultGroupBox"));
  ATPResultGroupBox->SetCaption(QStringLiteral("Result"));
  ATPResultGroupBox->SetAlign(alClient);
  const TResultStatus status = MakeResultStatus(ATPResultGroupBox, "ATPStatusLabel", "ATPShapeStatus");
  ResultStatusPanel = status.Panel;
  ATPStatusLabel = status.Label;
  ATPShapeStatus = status.Mark;
  TotalQuantityLabel = MakeControl<TLabel>(this, ResultStatusPanel, QStringLiteral("TotalQuantityLabel"), 100, 8, 80, 13);
  TotalQuantityLabel->SetCaption(QStringLiteral("Total Quantity:"));
  ResultTotalQuantityLabel =
      MakeControl<TLabel>(this, ResultStatusPanel, QStringLiteral("ResultTotalQuantityLabel"), 184, 8, 120, 13);
  ResultTotalQuantityLabel->SetCaption(QStringLiteral("0"));
  ATPGrid = MakeControl<TOVDBGrid>(this, ATPResultGroupBox, QStringLiteral("ATPGrid"));
  ATPGrid->SetAlign(alClient);
  ATPGrid->SetReadOnly(true);
  ATPGrid->SetOptions(TDBGridOptions{dgTitles, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgRowSelect,
                                     dgAlwaysShowSelection});
  AddResultColumns(ATPGrid,
                   {{"warehouseItemP.warehouseP.code", "Warehouse", 180},
                    {"warehouseItemP.siteP.code", "Site", 180},
                    {"startDate", "Date", 180},
                    {"quantity", "Quantity", 90},
                    {"warehouseItemP.UOM", "UOM", 90}},
                   false);
  CustomerOrderLineTblSrtr = new TOVTableSorter(this);
  CustomerOrderLineTblSrtr->SetName(QStringLiteral("CustomerOrderLineTblSrtr"));
  CustomerOrderLineTblSrtr->SetDBGrid(ATPGrid);
  AutoNavPopupMenu = AddAutoNavPopupMenu(ATPGrid);
}

void TOVATPQueryForm::CreateData() {
  ATPQueryServiceTransaction = new TOVTransaction(this);
  ATPQueryServiceTransaction->SetName(QStringLiteral("ATPQueryServiceTransaction"));
  // Both tables and the service share this transaction, so the tables read the rows the service
  // wrote there and one rollback in DropAnswers discards them together.
  ATPQueryServiceTransaction->SetRestartOnErrors(false);
  ATPQueryServiceTransaction->SetCanCommit(false);
  ATPQueryService = new TOVDBService(this);
  ATPQueryService->SetName(QStringLiteral("ATPQueryService"));
  ATPQueryService->SetServiceName(QStringLiteral("ATP Confirmation"));
  ATPQueryService->SetTransaction_(ATPQueryServiceTransaction);
  ATPQueryTable_ = new TOVTable(this);
  ATPQueryTable_->SetName(QStringLiteral("ATPQueryTable_"));
  ATPQueryTable_->SetTableName(QStringLiteral("BOPAEATPConfirmation"));
  ATPQueryTable_->SetIndexName(QStringLiteral("primaryPV"));
  ATPQueryTable_->SetReadOnly(true);
  ATPQueryTable_->SetTransaction_(ATPQueryServiceTransaction);
  ATPQueryDS = new TDataSource(this);
  ATPQueryDS->SetName(QStringLiteral("ATPQueryDS"));
  ATPQueryDS->SetDataSet(ATPQueryTable_);
  ATPSelectedTable_ = new TOVTable(this);
  ATPSelectedTable_->SetName(QStringLiteral("ATPSelectedTable_"));
  ATPSelectedTable_->SetTableName(QStringLiteral("BOPAEATPSelected"));
  ATPSelectedTable_->SetTransaction_(ATPQueryServiceTransaction);
  ATPSelectedDS = new TDataSource(this);
  ATPSelectedDS->SetName(QStringLiteral("ATPSelectedDS"));
  ATPSelectedDS->SetDataSet(ATPSelectedTable_);
  // Moving to another row of the proposal republishes the selected warehouse item to the detail
  // views.
  ATPSelectedDS->OnDataChange = [this](TObject*, TField*) { NotifySelection(); };
  ATPGrid->SetDataSource(ATPSelectedDS);
}

void TOVATPQueryForm::AfterConstruction() {
  TOVPromisingCriteriaForm::AfterConstruction();
  SpecificDateEdit->SetRegistryPath(GetHistoryRegistryKey());
  RememberedQuantity = TotalQuantity = 0;
  m_applyEnabled = false;
  // With the project group hidden, the other two close the gap: from the positions given in
  // CreateCriteria, the date group moves from 376 to 190 and the warehouse group from 562 to 190 +
  // 180 + 8 = 378.
  if (IsKTV()) {
    ProjectGroupBox->SetVisible(false);
    ProjectGroupBox->setEnabled(false);
    RequestedDateGroupBox->SetLeft(ProjectGroupBox->Left());
    ProposalGroupBox->SetLeft(RequestedDateGroupBox->Left() + RequestedDateGroupBox->Width() + 8);
  }
  ItemCodeEdit->SetAltBtnVisible(IsKTV());
  LoadSpeedButtonGlyph(ApplyButton, QStringLiteral("COVBMP_CMN_RUN_SERVICE"));
  LoadSpeedButtonGlyph(ClearButton, QStringLiteral("COVBMP_CMN_CLEAR_FILTERS"));
  SetReadOnlyApplet(true);
  // Runs last because it derives the enabled states and m_applyEnabled from the controls and
  // tables set up before it.
  SetControlState();
}

TOVATPQueryForm::~TOVATPQueryForm() { DropAnswers(); }

// Closes the tables before the transaction they read from is rolled back. The rollback is skipped
// when the transaction has no parent, and detaching the parent afterwards leaves the form unbound
// from it. Both BeforeClose and the destructor come here, so it has to work when the tables are
// already closed.
void TOVATPQueryForm::DropAnswers() {
  ATPSelectedTable_->Close();
  ATPQueryTable_->Close();
  if (ComPtr<IOVTransaction> transaction = ATPQueryServiceTransaction->GetTransaction()) {
    if (transaction->Get_ParentTransaction()) transaction->Rollback(false);
    ATPQueryServiceTransaction->SetParentTransaction(nullptr);
  }
}

void TOVATPQueryForm::BeforeClose() {
  TOVPromisingCriteriaForm::BeforeClose();
  // The answers go with the page, not with its last reference.
  DropAnswers();
}

void TOVATPQueryForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVPromisingCriteriaForm::RequiredClasses(list);
  // The flag beside each name marks the class as optional: alternative items and the two project
  // classes may be absent, while items, warehouses and sites are required.
  for (const auto& [name, optional] : {std::pair{"BOAlternativeItem", true}, {"BOItem", false}, {"BOWarehouse", false},
                                       {"BOSite", false}, {"BOProject", true}, {"BOProjectWarehouseSKUItem", true}})
    list.Add(OleVariant(QString::fromLatin1(name)), true, optional);
}

void TOVATPQueryForm::RequiredServices(TOVRequiredServicesList& list) {
  TOVPromisingCriteriaForm::RequiredServices(list);
  list.Add(QStringLiteral("ATP Confirmation"), false);
}

// ---- criteria

void TOVATPQueryForm::SetControlState() {
  if (!Lkp_ItemTable_->Active() && Lkp_ItemTable_->Transaction()) Lkp_ItemTable_->Open();
  ItemCodeEdit->SetAltBtnVisible(IsChosen(ItemID) && IsKTV());
  ProposalType = AnySingleWarehouseRadioButton->Checked()  ? ovptAnySingleWarehouse
                 : SpecificWarehouseRadioButton->Checked() ? ovptSpecificWarehouse
                                                           : ovptAnyWarehouseCombination;
  RequestedDateType = SpecificDateRadioButton->Checked() ? 1 : 0;
  SpecificProjectEdit->SetEnabled(SpecificProjectRadioButton->Checked());
  SpecificDateEdit->SetEnabled(SpecificDateRadioButton->Checked());
  SpecificWarehouseEdit->SetEnabled(SpecificWarehouseRadioButton->Checked());
  // The sum over all rows means something only when the demand may be split over warehouses; in
  // the other modes each row is a proposal of its own.
  TotalQuantityLabel->SetVisible(AnyWarehouseRadioButton->Checked());
  ResultTotalQuantityLabel->SetVisible(AnyWarehouseRadioButton->Checked());
  double quantity = 0;
  // A run needs a chosen item, a quantity above zero and a valid date, plus a warehouse or project
  // when its "specific" button is checked. For example, quantity 5 with "Specific Warehouse" and
  // no warehouse picked keeps Apply disabled. The project test is bypassed under IsKTV(), where
  // that group is hidden and no project is sent.
  m_applyEnabled = IsChosen(ItemID) && Quantity(quantity) && quantity > 0 &&
                   (IsKTV() || !SpecificProjectRadioButton->Checked() || IsChosen(ProjectID)) &&
                   (!SpecificWarehouseRadioButton->Checked() || IsChosen(WarehouseID)) &&
                   SpecificDateEdit->GetCurrentDateTimeValid();
  ApplyButton->setEnabled(m_applyEnabled);
  ClearButton->setEnabled(ATPSelectedTable_->Active() && ATPSelectedTable_->RecordCount() > 0);
}

// Raises a date that is too early to the earliest one allowed: if the last on-hand update is day
// 45000, an entry of 44998 becomes 45000. An invalid entry is left alone here and blocks Apply
// through SetControlState instead.
void TOVATPQueryForm::SpecificDateEditDateChange() {
  const TDateTime earliest = IsKTV() ? Now() : LastOnHandUpdate();
  if (SpecificDateEdit->GetCurrentDateTimeValid() && double(SpecificDateEdit->GetDateTime()) < double(earliest))
    SpecificDateEdit->SetDateTime(earliest);
}

// The result is closed first, since SetControlState disables the Clear button by looking at the
// table, and NotifySelection then publishes that no row is left. The criteria themselves stay as
// entered.
void TOVATPQueryForm::ClearButtonClick() {
  Clear();
  SetControlState();
  NotifySelection();
}

// ---- the query

void TOVATPQueryForm::ApplyButtonClick() {
  // Lets an edit that still has the focus finish its input first, so the query sees the value just
  // typed. The service is not started here but in TransactionRefreshed.
  ForceOnExit();
  Refresh();
}

void TOVATPQueryForm::TransactionRefreshed() {
  TOVPromisingCriteriaForm::TransactionRefreshed();
  Clear();
  // On a hidden page the old result is cleared without a new query, which spares the server a call
  // nobody is looking at.
  if (ShownOnActivePage()) ServiceCall();
}

void TOVATPQueryForm::ServiceCall() {
  if (!m_applyEnabled) return;
  SetControlState();
  const int32_t project = !IsKTV() && SpecificProjectRadioButton->Checked() ? ProjectID : COVAPIInvalidRecordID;
  TDateTime requested = SpecificDateEdit->GetDate();
  // "As Soon As Possible" ignores the date edit and asks from the earliest date: the present
  // moment under IsKTV(), otherwise the day of the last on-hand update.
  if (!SpecificDateRadioButton->Checked()) requested = IsKTV() ? Now() : WholeDay(LastOnHandUpdate());
  const int32_t warehouse = ProposalType == ovptSpecificWarehouse ? WarehouseID : COVAPIInvalidRecordID;
  ATPShapeStatus->SetVisible(false);
  double quantity = 0;
  Quantity(quantity);
  LoadATPQuery(ItemID, ProposalType, quantity, requested, warehouse, project);
}

void TOVATPQueryForm::LoadATPQuery(int32_t itemID, int32_t proposalType, double quantity, TDateTime requestedDate,
                                   int32_t warehouseID, int32_t projectID) {
  // A request made while another is running is dropped, not queued.
  if (m_serviceRunning || !m_applyEnabled) return;
  ATPSelectedTable_->Close();
  ATPQueryTable_->Close();
  // The arguments are cleared first because the warehouse and project are set only when chosen;
  // without this, a value from the previous query could stay in place.
  ATPQueryService->ClearArguments();
  ATPQueryService->GetArgument(0)->Set_Value(OleVariant(itemID));
  ATPQueryService->GetArgument(1)->Set_Value(OleVariant(quantity));
  ATPQueryService->GetArgument(2)->Set_Value(OleVariant::FromDate(requestedDate));
  ATPQueryService->GetArgument(3)->Set_Value(OleVariant(proposalType));
  if (IsChosen(warehouseID)) ATPQueryService->GetArgument(4)->Set_Value(OleVariant(warehouseID));
  if (IsChosen(projectID)) ATPQueryService->GetArgument(5)->Set_Value(OleVariant(projectID));
  // Set before the start so that EndServiceBusy, which does nothing while the flag is false, can
  // undo StartBusy both from the callback and from the catch below.
  m_serviceRunning = true;
  StartBusy();
  try {
    StartDBService(ATPQueryService->GetService().get(), 1,
                   [this](IOVDBService*, int32_t, int32_t status, bool) { ServiceCallback(status); });
  } catch (...) {
    EndServiceBusy();
    throw;
  }
}

// Clearing the flag before EndBusy makes a second call harmless, so each StartBusy is matched by
// one EndBusy.
void TOVATPQueryForm::EndServiceBusy() {
  if (!m_serviceRunning) return;
  m_serviceRunning = false;
  EndBusy();
}

// Rows are fetched only for status 0, but the finishing work runs in every case. After a failed
// call the result table is still closed from LoadATPQuery, so the total becomes 0. An exception
// from the fetch is passed on once the form has been finished.
void TOVATPQueryForm::ServiceCallback(int32_t status) {
  try {
    if (status == 0) FetchATPQueryData();
  } catch (...) {
    AfterServiceFinished();
    throw;
  }
  AfterServiceFinished();
}

void TOVATPQueryForm::FetchATPQueryData() {
  ComPtr<IOVFieldValue> returned = ATPQueryService->GetReturnValue();
  const OleVariant value = returned ? returned->Get_Value() : OleVariant();
  bool isNumber = false;
  // The service returns the record ID of its confirmation. A null or empty value leaves isNumber
  // false, as does text that is no integer, and the next line then stops with the result table
  // still closed.
  const int32_t answer = value.IsNull() || value.IsEmpty() ? COVAPIInvalidRecordID : value.ToString().toInt(&isNumber);
  if (!isNumber || !IsChosen(answer)) return;
  ATPQueryTable_->Open();
  if (!ATPQueryTable_->FindRecordID(answer)) return;
  // The fields are created once, before the first Open, and kept for later queries; "quantity"
  // being there shows that this has been done. The text handlers are attached in the same step, so
  // they are not set again either.
  if (!ATPSelectedTable_->FindField(QStringLiteral("quantity"))) {
    for (const char* path : SelectedFields) ATPSelectedTable_->AddFieldByName(QString::fromLatin1(path));
    ATPSelectedTable_->FieldByName(QStringLiteral("quantity"))->OnGetText = [this](TField* field, QString& text, bool) {
      if (field->IsNull()) return;
      const double quantity = field->AsFloat();
      // A negative quantity stands for an unlimited supply and is shown as a word, so -1 reads
      // "Unconstrained" while 40 is shown as a number.
      text = quantity < 0 ? Text(SUnconstrained, "Unconstrained") : FloatToString(quantity, true);
    };
    ATPSelectedTable_->FieldByName(QStringLiteral("startDate"))->OnGetText = [](TField* field, QString& text, bool) {
      // The nearest day.
      text = field->IsNull() ? QString() : SysDateToDisplayStr(WholeDay(double(field->AsDateTime()) + 0.5));
    };
  }
  ATPSelectedTable_->Open();
}

void TOVATPQueryForm::AfterServiceFinished() {
  // The destructor ends the busy state even if a step below throws; otherwise m_serviceRunning
  // would stay true and block every later query.
  struct TEnd {
    TOVATPQueryForm* form;
    ~TEnd() { form->EndServiceBusy(); }
  } end{this};
  if (AnyWarehouseRadioButton->Checked()) {
    // Has to come before GetGoStatus, which compares the request with TotalQuantity in this mode.
    TotalQuantity = GetTotalQuantity();
    ResultTotalQuantityLabel->SetCaption(TotalQuantity == -1 ? Text(SUnconstrained, "Unconstrained")
                                                             : FloatToString(TotalQuantity, true));
  }
  SetStatus(GetGoStatus());
  SetControlState();
  NotifySelection();
}

double TOVATPQueryForm::GetTotalQuantity() {
  if (!ATPSelectedTable_->Active()) return 0;
  // Keeps the grid from following the loop through the rows. The current record is remembered
  // beforehand and found again at the end, so the user's row, which GetGoStatus reads next, is
  // unchanged.
  ATPSelectedTable_->DisableControls();
  const int32_t current = ATPSelectedTable_->IsEmpty() ? COVAPIInvalidRecordID : ATPSelectedTable_->GetRecordID();
  double total = 0;
  TField* quantity = ATPSelectedTable_->FieldByName(QStringLiteral("quantity"));
  for (ATPSelectedTable_->First(); !ATPSelectedTable_->Eof(); ATPSelectedTable_->Next()) {
    // One unconstrained row makes the whole proposal unconstrained: rows of 40 and 25 give 65, but
    // 40 and -1 give -1, not 39.
    if (quantity->AsFloat() == -1) {
      total = -1;
      break;
    }
    total += quantity->AsFloat();
  }
  if (IsChosen(current)) ATPSelectedTable_->FindRecordID(current);
  ATPSelectedTable_->EnableControls();
  return total;
}

bool TOVATPQueryForm::GetGoStatus() {
  TDateTime available = COVAPIInvalidDateTime;
  double availableQuantity = 0;
  if (ATPSelectedTable_->Active() && !ATPSelectedTable_->IsEmpty()) {
    TField* start = ATPSelectedTable_->FieldByName(QStringLiteral("startDate"));
    available = start->IsNull() ? COVAPIInvalidDateTime : start->AsDateTime();
    // When warehouses may be combined the request is measured against the sum, otherwise against
    // the current row alone. With rows of 40 and 25, a request for 60 is met in the first case and
    // not in the second.
    availableQuantity = AnyWarehouseRadioButton->Checked()
                            ? TotalQuantity
                            : ATPSelectedTable_->FieldByName(QStringLiteral("quantity"))->AsFloat();
  }
  // The date counts only when a specific one was asked for, and by whole days: supply later on the
  // requested day still passes, supply on the next day fails whatever its quantity.
  if (SpecificDateRadioButton->Checked() &&
      double(WholeDay(available)) > double(WholeDay(SpecificDateEdit->GetDate())))
    return false;
  // Must precede the comparison below, where -1 would count as less than any real request.
  if (availableQuantity == -1) return true;
  double requested = 0;
  Quantity(requested);
  return requested <= availableQuantity;
}

void TOVATPQueryForm::SetStatus(bool fulfilled) { ShowDemandStatus(ATPShapeStatus, fulfilled); }

void TOVATPQueryForm::Clear() {
  ATPSelectedTable_->Close();
  TotalQuantity = 0;
  ResultTotalQuantityLabel->SetCaption(QStringLiteral("0"));
  SetStatus(false);
}

// Publishes the current row's warehouse item. An open table without a usable row publishes null,
// while a closed one leaves the master data empty; in both cases the details are notified, so they
// do not keep showing the previous item.
void TOVATPQueryForm::NotifySelection() {
  ComPtr<IOVMasterData> master = GetMasterInterface();
  if (!master) return;
  master->Clear();
  if (ATPSelectedTable_->Active()) {
    TField* item = ATPSelectedTable_->FindField(QStringLiteral("warehouseItemP"));
    const bool none = !item || ATPSelectedTable_->IsEmpty() || item->IsNull();
    master->Add(QStringLiteral("BOWarehouseItem.Id"), 0, none ? OleVariant::Null() : OleVariant(item->AsInteger()));
  }
  NotifyAllDetails();
}

// ---- options

void TOVATPQueryForm::SetCurrentRequestedDateType(int value) {
  // Any value other than 0 or 1, such as one from a damaged setting, leaves the buttons as they
  // are; SetControlState then takes RequestedDateType from whichever is checked.
  if (value == 0) SoonerPossibleRadioButton->SetChecked(true);
  else if (value == 1) SpecificDateRadioButton->SetChecked(true);
  SetControlState();
}

void TOVATPQueryForm::SetCurrentProposalType(int value) {
  // The array follows the order of TOVATPProposalType, because the stored number is used as the
  // index. A value outside 0 to 2 changes no button.
  TRadioButton* buttons[] = {AnyWarehouseRadioButton, AnySingleWarehouseRadioButton, SpecificWarehouseRadioButton};
  if (value >= 0 && value < 3) buttons[value]->SetChecked(true);
  SetControlState();
}

void TOVATPQueryForm::LoadOptions() {
  // A setting that was not saved yet falls back to 0, which selects "As Soon As Possible" and, on
  // the next line, any warehouse combination.
  SetCurrentRequestedDateType(IntegerOf(ReadPersistentPropertyWithDefault(RequestedDateTypeProperty, OleVariant()), 0));
  SetCurrentProposalType(IntegerOf(ReadPersistentPropertyWithDefault(ProposalTypeProperty, OleVariant()), 0));
  ShrinkPanel->SetShrinked(ReadPersistentPropertyWithDefault(ATPShrinkPanelProperty, OleVariant(false)).ToBool());
  RestoreGridColumnsInfo(this, ATPGrid);
}

void TOVATPQueryForm::SaveOptions() {
  // RequestedDateType and ProposalType are written as SetControlState last derived them, not read
  // from the buttons again.
  WritePersistentProperty(RequestedDateTypeProperty, OleVariant(int32_t(RequestedDateType)));
  WritePersistentProperty(ProposalTypeProperty, OleVariant(int32_t(ProposalType)));
  WritePersistentProperty(ATPShrinkPanelProperty, OleVariant(ShrinkPanel->Shrinked()));
  PersistGridColumnsInfo(this, ATPGrid);
}

void TOVATPQueryForm::LoadClassContext() {
  TOVPromisingCriteriaForm::LoadClassContext();
  LoadOptions();
}

void TOVATPQueryForm::SaveClassContext() {
  TOVPromisingCriteriaForm::SaveClassContext();
  SaveOptions();
}

void TOVATPQueryForm::UserPreferencesChange() {
  TOVPromisingCriteriaForm::UserPreferencesChange();
  // Repaints the rows already loaded so that their texts are made anew; the query is not run
  // again.
  ATPGrid->viewport()->update();
}
