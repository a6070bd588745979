/*
 * Builds the criteria and result panes shared by the two promising pages, runs their service and
 * shows the proposals it returns. SetControlState checks the inputs into CriteriaValid,
 * ServiceCall sends them off, and ServiceCallback opens the answer, which ShowResult copies into
 * the list before PublishMasterContext passes the current proposal to the details. ServiceRunning
 * blocks a second run until the callback ends, and KeepList marks a run that refreshes the answer
 * for one listed proposal without replacing the list. The controls are built in the constructor,
 * but the data module arrives in AfterConstruction, so nothing may touch it earlier.
 */
#include "plugins/demandmanagement/OVCTPForm_FRM.h"

#include <cmath>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVDateTimeEdit.h"
#include "controls/OVRadioGroup_CMP.h"
#include "controls/OVShrinkPanel_CMP.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "data/OVDataSet_CMP_Transaction.h"
#include "grids/OVDBGrid_CMP.h"
#include "grids/OVMemoryDataset_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

// The names here become component names, and the "COV..." prefix starts the key of each stored
// option. With another prefix LoadOptions would no longer find what was saved and would fall back
// to its defaults.
const TOVCTPFormKind FixedQuantityCTPFormKind{"Fixed Quantity CTP", "Fixed Quantity CTP Criteria", false,
                                              "SpecificDateEdit", "ItemLabel", "StatusLabel",
                                              "FixedQuantityCTPGrid", "COVFixedQuantityCTP",
                                              FixedQuantityCTPModuleKind};
const TOVCTPFormKind FixedDateCTPFormKind{"Fixed Date CTP", "Fixed Date CTP Criteria", true, "RequestedDateEdit",
                                          "CTPItemLabel", "CTPStatusLabel", "FixedDateCTPGrid", "COVFixedDateCTP",
                                          FixedDateCTPModuleKind};

namespace {

// Dropping the time of day lets a proposal dated later on the requested day still count as in
// time.
double WholeDayOf(TDateTime value) { return double(WholeDay(value)); }

// Caption comes from the instance's Kind, so this one registration serves both twins and theirs
// below have nothing to add.
const TFormResourceRegistration ctpResource(TOVCTPForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVCTPForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 800, 520);
  form.SetCaption(QString::fromLatin1(form.Kind.Caption));
});
const TFormResourceRegistration fixedQuantityResource(TOVFixedQuantityCTPForm::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration fixedDateResource(TOVFixedDateCTPForm::StaticClass(), [](TComponent&) {});
const TOVDataAppletClassRegistration<TOVFixedQuantityCTPForm> fixedQuantityOperations;
const TOVDataAppletClassRegistration<TOVFixedDateCTPForm> fixedDateOperations;

// Index of "Infinite" in both radio groups; it depends on CreateCriteria adding that item first.
constexpr int InfiniteItem = 0;
// A proposal's quantity matches the one asked for within this.
constexpr double QuantityTolerance = 1e-9;

// A missing field and a null one both read as 0, which the callers take as no demand order.
int32_t IntegerField(TDataSet* dataSet, const char* name) {
  TField* field = dataSet->FindField(QString::fromLatin1(name));
  return field && !field->IsNull() ? field->AsInteger() : 0;
}

}  // namespace

TOVCTPForm::TOVCTPForm(const TOVContainedFormArgs& args, const TOVCTPFormKind& kind)
    : TOVPromisingCriteriaForm(args), Kind(kind) {
  CreateCriteria();
  CreateResult();
}

// Handlers are attached last wherever they lead to SetControlState, because that method reads
// controls from all the groups and would meet null pointers halfway through the building.
void TOVCTPForm::CreateCriteria() {
  const TCriteriaFrame frame = MakeCriteriaFrame(QString::fromLatin1(Kind.CriteriaTitle), "CriteriaShrinkPanel",
                                                 "ToolbarPanel", "CriteriaScrollBox");
  CriteriaShrinkPanel = frame.Panel;
  ToolbarPanel = frame.Buttons;
  ApplyButton = frame.Apply;
  ApplyButton->OnClick = [this](TObject*) { ApplyButtonClick(); };
  ClearButton = frame.Clear;
  ClearButton->OnClick = [this](TObject*) { ClearButtonClick(); };
  CriteriaScrollBox = frame.Box;
  QWidget* area = CriteriaScrollBox;
  auto group = [this, area](const char* name, const char* caption, int left, int width) {
    return CriteriaGroup(area, name, caption, left, width);
  };
  // Wired once every control is there.
  std::vector<TRadioButton*> radios;
  // Collects each button in radios as it is made; the vector is local and is needed only until the
  // click handlers are set at the end.
  auto radio = [this, &radios](TGroupBox* in, const char* name, const char* caption, int top) {
    return CriteriaChoice(in, name, caption, top, radios);
  };

  ItemGroupBox = group("ItemGroupBox", "Item", 4, 150);
  const TItemCriteria item = MakeItemCriteria(ItemGroupBox, Kind.ItemLabelName, 130);
  ItemLabel = item.CodeLabel;
  ItemCodeEdit->SetAltBtnVisible(false);
  QtyLabel = item.QtyLabel;

  ProjectGroupBox = group("ProjectGroupBox", "Project", 158, 150);
  const TProjectCriteria project = MakeProjectCriteria(ProjectGroupBox, 114, radios);
  WithoutProjectRadioButton = project.Without;
  SpecificProjectRadioButton = project.Specific;

  RequestedDateGroupBox = group("RequestedDateGroupBox", Kind.FixedDate ? "" : "Requested Date", 312, 150);
  // The fixed-date page has no choice of date kind, so both date radio buttons stay null there and
  // other methods must test Kind.FixedDate or the pointer first.
  if (Kind.FixedDate) {
    RequestedDateLabel =
        MakeControl<TLabel>(this, RequestedDateGroupBox, QStringLiteral("RequestedDateLabel"), 10, 22, 120, 13);
    RequestedDateLabel->SetCaption(QStringLiteral("Requested Date:"));
  } else {
    SoonerPossibleRadioButton = radio(RequestedDateGroupBox, "SoonerPossibleRadioButton", "As Soon As Possible", 22);
    SoonerPossibleRadioButton->SetChecked(true);
    SpecificDateRadioButton = radio(RequestedDateGroupBox, "SpecificDateRadioButton", "Specific Date:", 44);
  }
  DateEdit = MakeControl<TOVDateTimeEdit>(this, RequestedDateGroupBox, QString::fromLatin1(Kind.DateEditName), 26,
                                          Kind.FixedDate ? 40 : 66, 114, 21);
  DateEdit->SetDisplayDateOnly(true);
  // Today is set before OnChange and OnDateChange are attached, so this initial value triggers
  // neither of them.
  DateEdit->SetDate(WholeDayOf(Now()));
  DateEdit->OnChange = [this](TObject*) { SetControlState(); };
  DateEdit->OnDateChange = [this](TObject*) { DateEditDateChange(); };

  ProposalGroupBox = group("ProposalGroupBox", "Warehouse", 466, 170);
  AnySingleWarehouseRadioButton = radio(ProposalGroupBox, "AnySingleWarehouseRadioButton", "Any Single Warehouse", 22);
  AnySingleWarehouseRadioButton->SetChecked(true);
  SpecificWarehouseRadioButton = radio(ProposalGroupBox, "SpecificWarehouseRadioButton", "Specific Warehouse:", 44);
  SpecificWarehouseEdit =
      MakeControl<TOVButtonEdit>(this, ProposalGroupBox, QStringLiteral("SpecificWarehouseEdit"), 26, 66, 114, 21);

  auto choice = [this, area](const char* name, const char* caption, int left) {
    auto* made = MakeControl<TOVRadioGroup>(this, area, QString::fromLatin1(name), left, 2, 90, 120);
    made->SetCaption(QString::fromLatin1(caption));
    made->Items().Add(QStringLiteral("Infinite"));
    made->Items().Add(QStringLiteral("Finite"));
    // Index 1 is "Finite", the same default LoadOptions uses when nothing is stored.
    made->SetItemIndex(1);
    return made;
  };
  MaterialRadioGroup = choice("MaterialRadioGroup", "Material", 640);
  CapacityRadioGroup = choice("CapacityRadioGroup", "Resource", 734);
  for (TRadioButton* button : radios) button->OnClick = [this](TObject*) { SetControlState(); };
  ConnectCriteria();
}

void TOVCTPForm::CreateResult() {
  ResultGroupBox = MakeControl<TGroupBox>(this, this, QStringLiteral("ResultGroupBox"));
  ResultGroupBox->SetCaption(QStringLiteral("Result"));
  ResultGroupBox->SetAlign(alClient);
  const TResultStatus status = MakeResultStatus(ResultGroupBox, Kind.StatusLabelName, "ShapeStatus");
  ResultStatusPanel = status.Panel;
  StatusLabel = status.Label;
  ShapeStatus = status.Mark;
  ResultGrid = MakeControl<TOVDBGrid>(this, ResultGroupBox, QString::fromLatin1(Kind.GridName));
  ResultGrid->SetAlign(alClient);
  ResultGrid->SetReadOnly(true);
  ResultGrid->SetOptions(
      TDBGridOptions{dgTitles, dgColumnResize, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  // The paths must also occur in the data module's RowFields, since the grid shows the in-memory
  // copy and that holds no other fields.
  AddResultColumns(ResultGrid,
                   {{"warehouseItemP.warehouseP.code", "Warehouse", 173},
                    {"warehouseItemP.warehouseP.siteP.code", "Site", 130},
                    {"startDate", "Date", 162},
                    {"quantity", "Quantity", 140},
                    {"warehouseItemP.UOM", "UOM", 90}},
                   true);
  // Left without a dataset here; AfterConstruction binds it once the data module exists.
  SRCSelectedCTP = new TDataSource(this);
  SRCSelectedCTP->SetName(QStringLiteral("SRCSelectedCTP"));
  SRCSelectedCTP->OnDataChange = [this](TObject*, TField*) { SRCSelectedCTPDataChange(); };
  ResultGrid->SetDataSource(SRCSelectedCTP);
  AutoNavPopupMenu = AddAutoNavPopupMenu(ResultGrid);
}

void TOVCTPForm::AfterConstruction() {
  TOVPromisingCriteriaForm::AfterConstruction();
  DateEdit->SetRegistryPath(GetHistoryRegistryKey());
  // The form owns the module, which therefore lives no longer than the form.
  if (Kind.FixedDate) CTPDataModule = TDataModule::Create<TOVFixedDateCTPDataModule>(this);
  else CTPDataModule = TDataModule::Create<TOVFixedQuantityCTPDataModule>(this);
  RememberedQuantity = 0;
  CriteriaValid = KeepList = ServiceRunning = false;
  // Nothing is ever committed from here.
  DisableTransactionButtons(1);
  SRCSelectedCTP->SetDataSet(CTPDataModule->CTPSelectedMemoryDataset);
  LoadSpeedButtonGlyph(ApplyButton, QStringLiteral("COVBMP_CMN_RUN_SERVICE"));
  LoadSpeedButtonGlyph(ClearButton, QStringLiteral("COVBMP_CMN_CLEAR_FILTERS"));
  // Comes after the module is created and the list bound, because restoring the options runs
  // SetControlState, which looks at the list.
  LoadClassContext();
  SetReadOnlyApplet(true);
  SetControlState();
}

void TOVCTPForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVPromisingCriteriaForm::RequiredClasses(list);
  for (const char* name : {"BOItem", "BOWarehouse", "BOSite", "BOProject", "BOProjectWarehouseSKUItem"})
    list.Add(OleVariant(QString::fromLatin1(name)), true, false);
}

// Takes the name from the same module kind that configures the service component, so the service
// required and the one run cannot differ.
void TOVFixedQuantityCTPForm::RequiredServices(TOVRequiredServicesList& list) {
  TOVCTPForm::RequiredServices(list);
  list.Add(QString::fromLatin1(FixedQuantityCTPModuleKind.ServiceName), false);
}

void TOVFixedDateCTPForm::RequiredServices(TOVRequiredServicesList& list) {
  TOVCTPForm::RequiredServices(list);
  list.Add(QString::fromLatin1(FixedDateCTPModuleKind.ServiceName), false);
}

// ---- criteria

void TOVCTPForm::SetControlState() {
  // Skipped while the table has no transaction; the test is repeated on each call, so a later one
  // opens it.
  if (!Lkp_ItemTable_->Active() && Lkp_ItemTable_->Transaction()) Lkp_ItemTable_->Open();
  // Both types mirror the radio buttons as 0 or 1 for SaveOptions. A fixed-date page, having no
  // date buttons, gets 0.
  CurrentProposalType = SpecificWarehouseRadioButton->Checked() ? 1 : 0;
  CurrentRequestedDateType = SpecificDateRadioButton && SpecificDateRadioButton->Checked() ? 1 : 0;
  SpecificProjectEdit->SetEnabled(SpecificProjectRadioButton->Checked());
  DateEdit->SetEnabled(Kind.FixedDate || SpecificDateRadioButton->Checked());
  SpecificWarehouseEdit->SetEnabled(SpecificWarehouseRadioButton->Checked());
  double quantity = 0;
  // A run needs an item, a quantity above 0 and a valid date, plus a project or warehouse if its
  // "Specific" button is checked. For example, quantity 5 with "Specific Warehouse" checked but
  // none chosen leaves Apply disabled.
  CriteriaValid = IsChosen(ItemID) && Quantity(quantity) && quantity > 0 &&
                  (WithoutProjectRadioButton->Checked() || IsChosen(ProjectID)) &&
                  (AnySingleWarehouseRadioButton->Checked() || IsChosen(WarehouseID)) &&
                  DateEdit->GetCurrentDateTimeValid();
  ApplyButton->setEnabled(CriteriaValid);
  TDataSet* list = SRCSelectedCTP->DataSet();
  ClearButton->setEnabled(list && list->Active() && list->RecordCount() > 0);
}

// Values other than 0 and 1, which a stored option could hold, leave the buttons as they are.
// SetControlState is called directly, so the fields follow whether or not SetChecked raises a
// click.
void TOVCTPForm::SetCurrentProposalType(int value) {
  if (value == 0) AnySingleWarehouseRadioButton->SetChecked(true);
  else if (value == 1) SpecificWarehouseRadioButton->SetChecked(true);
  SetControlState();
}

void TOVCTPForm::SetCurrentRequestedDateType(int value) {
  // The date buttons are null on this page.
  if (Kind.FixedDate) return;
  if (value == 0) SoonerPossibleRadioButton->SetChecked(true);
  else if (value == 1) SpecificDateRadioButton->SetChecked(true);
  SetControlState();
}

void TOVCTPForm::DateEditDateChange() {
  // Dates before the last on-hand update are raised to it. Should setting the date raise this
  // event again, the value is no longer below the limit and the handler stops there.
  const TDateTime earliest = LastOnHandUpdate();
  if (DateEdit->GetCurrentDateTimeValid() && double(DateEdit->GetDateTime()) < double(earliest))
    DateEdit->SetDateTime(earliest);
}

// ---- running the service

void TOVCTPForm::ApplyButtonClick() {
  // Focus leaves the current editor first, so its exit handling is done before the criteria are
  // used. The service itself is started from TransactionRefreshed, not here.
  ForceOnExit();
  setFocus();
  Refresh();
}

// Closes the proposal rows before the answer they hang on, then refreshes the service transaction
// if there is one. The in-memory list is left alone, so the page can go on showing it.
void TOVCTPForm::DiscardAnswer() {
  CTPDataModule->CTPSelectedTable->Close();
  CTPDataModule->AnswerTable->Close();
  if (CTPDataModule->ServiceTransaction->GetTransaction()) CTPDataModule->ServiceTransaction->Refresh();
}

void TOVCTPForm::ClearButtonClick() {
  // With the answer closed and KeepList false, ShowResult empties the list; the details are then
  // told that there is no current proposal.
  DiscardAnswer();
  ShowResult();
  SetControlState();
  PublishMasterContext();
}

void TOVCTPForm::TransactionRefreshed() {
  TOVPromisingCriteriaForm::TransactionRefreshed();
  DiscardAnswer();
  // A page that is not showing drops its answer without asking for a new one. With the Supply
  // Network detail open the run is for the current proposal, so the list the user is working
  // through stays.
  if (ShownOnActivePage()) ServiceCall(SupplyNetworkDetailExists());
}

bool TOVCTPForm::SupplyNetworkDetailExists() {
  return DetailAppletInstanceExist(SupplyNetworkVerbGUID, SupplyNetworkDrillDown, QString(), true, QString());
}

// Does nothing while a run is in progress or the criteria are invalid. With keepList and a
// non-empty list it asks for the current proposal's warehouse, whatever the warehouse criteria
// say; an empty list has nothing to keep, so that run fills it afresh.
void TOVCTPForm::ServiceCall(bool keepList) {
  if (ServiceRunning || !CriteriaValid) return;
  TDataSet* list = CTPDataModule->CTPSelectedMemoryDataset;
  int32_t warehouse = COVAPIInvalidRecordID;
  if (keepList && list->Active() && list->RecordCount() > 0) {
    KeepList = true;
    warehouse = IntegerField(list, "warehouseItemP.warehouseP");
  } else if (keepList) {
    KeepList = false;
  } else if (SpecificWarehouseRadioButton->Checked()) {
    warehouse = WarehouseID;
  }
  TDateTime requested = WholeDayOf(DateEdit->GetDate());
  // "As Soon As Possible" sends the last on-hand update as the date, not the disabled edit's
  // value.
  if (!Kind.FixedDate && !SpecificDateRadioButton->Checked()) requested = LastOnHandUpdate();
  const int32_t project = SpecificProjectRadioButton->Checked() ? ProjectID : COVAPIInvalidRecordID;
  double quantity = 0;
  // The result needs no test, as CriteriaValid already required a readable quantity.
  Quantity(quantity);

  // The mark belongs to the previous answer and stays hidden until ShowResult sets it again.
  ShapeStatus->SetVisible(false);
  CTPDataModule->CTPSelectedTable->Close();
  CTPDataModule->AnswerTable->Close();
  TOVDBService* service = CTPDataModule->CTPService;
  service->ClearArguments();
  // The service takes these by position, so the order matters, and the loop's 7 must follow the
  // length of this array. The two radio groups are sent as true for infinite.
  const OleVariant arguments[] = {OleVariant(ItemID),
                                  OleVariant(quantity),
                                  OleVariant::FromDate(requested),
                                  OleVariant(MaterialRadioGroup->ItemIndex() == InfiniteItem),
                                  OleVariant(CapacityRadioGroup->ItemIndex() == InfiniteItem),
                                  OleVariant(warehouse),
                                  OleVariant(project)};
  for (int32_t i = 0; i < 7; ++i) service->GetArgument(i)->Set_Value(arguments[i]);
  // Set before the start, so the callback finds it true even if it comes before StartDBService
  // returns.
  ServiceRunning = true;
  StartBusy();
  try {
    StartDBService(service->GetService().get(), 2,
                   [this](IOVDBService*, int32_t, int32_t errorCode, bool) { ServiceCallback(errorCode); });
  } catch (...) {
    // If the callback has already ended the run, its guard has cleared the flag and called
    // EndBusy; testing it here keeps StartBusy and EndBusy paired.
    if (ServiceRunning) {
      ServiceRunning = KeepList = false;
      EndBusy();
    }
    throw;
  }
}

void TOVCTPForm::ServiceCallback(int32_t errorCode) {
  // Ends the run on every way out, exceptions included. Since that happens last, ServiceRunning is
  // still true during ShowResult, and a list change raised there cannot start another run through
  // SRCSelectedCTPDataChange; KeepList likewise holds until ShowResult has read it.
  struct TEnd {
    TOVCTPForm* form;
    ~TEnd() {
      if (!form->ServiceRunning) return;
      form->ServiceRunning = form->KeepList = false;
      form->EndBusy();
    }
  } end{this};
  if (errorCode == 0) {
    ComPtr<IOVFieldValue> returned = CTPDataModule->CTPService->GetReturnValue();
    const OleVariant value = returned ? returned->Get_Value() : OleVariant();
    bool isNumber = false;
    // A null or empty value, like text that is no number, leaves isNumber false. The answer table
    // then stays closed, just as after an error code, and ShowResult treats that as no result.
    const int32_t answer = value.IsNull() || value.IsEmpty() ? COVAPIInvalidRecordID : value.ToString().toInt(&isNumber);
    if (isNumber && IsChosen(answer)) {
      CTPDataModule->AnswerTable->Open();
      if (CTPDataModule->AnswerTable->FindRecordID(answer)) CTPDataModule->OpenSelectedTable();
    }
  }
  ShowResult();
  SetControlState();
  PublishMasterContext();
}

// A normal run replaces the list. A keepList run leaves it and opens only the new answer rows,
// which feed the status and the published context.
void TOVCTPForm::ShowResult() {
  if (!KeepList) {
    // Unbinding the list while it is rebuilt spares the grid and the change handler a reaction to
    // each deleted and copied row.
    SRCSelectedCTP->SetDataSet(nullptr);
    // Under a closed answer the rows are none: the list is emptied.
    if (CTPDataModule->AnswerTable->Active()) {
      CTPDataModule->FillSelectedMemoryDataset();
    } else {
      TOVMemoryDataset* copy = CTPDataModule->CTPSelectedMemoryDataset;
      if (!copy->Active()) copy->Open();
      copy->First();
      while (!copy->IsEmpty()) copy->Delete();
    }
    SRCSelectedCTP->SetDataSet(CTPDataModule->CTPSelectedMemoryDataset);
  } else if (CTPDataModule->AnswerTable->Active()) {
    CTPDataModule->OpenSelectedTable();
  }
  // Must come before SyncAnswerRow, because the test walks through the answer rows and leaves
  // their cursor wherever it stopped.
  SetStatus(IsDemandFulfilled());
  // The answer row follows the list's current proposal, as on a row change.
  SyncAnswerRow();
}

// One row must meet the demand alone; quantities are not added up. Asked for 10 by day 20, a row
// of 6 on day 18 is too small and one of 10 on day 22 too late, so the result is false. Closed or
// empty rows also give false.
bool TOVCTPForm::IsDemandFulfilled() {
  TOVTable* rows = CTPDataModule->CTPSelectedTable;
  if (!rows->Active() || rows->IsEmpty()) return false;
  double requested = 0;
  Quantity(requested);
  TField* quantity = rows->FieldByName(QStringLiteral("quantity"));
  TField* start = rows->FieldByName(QStringLiteral("startDate"));
  const double byDay = WholeDayOf(DateEdit->GetDate());
  const bool byDate = Kind.FixedDate || SpecificDateRadioButton->Checked();
  for (rows->First(); !rows->Eof(); rows->Next()) {
    const double got = quantity->IsNull() ? 0 : quantity->AsFloat();
    // The invalid date value counts as no date, and an undated row cannot meet a dated request.
    const bool dated = !start->IsNull() && double(start->AsDateTime()) != double(COVAPIInvalidDateTime);
    // With "As Soon As Possible" byDate is false and a row of any date may qualify.
    if (byDate && (!dated || WholeDayOf(start->AsDateTime()) > byDay)) continue;
    // Needed because of the tolerance: a request of 5e-10 gives a limit below 0, which a row of 0
    // would otherwise reach.
    if (Kind.FixedDate && got == 0) continue;
    // Fixed date asks for the quantity itself, which a rounded or larger answer also gives.
    const double needed = Kind.FixedDate ? requested - QuantityTolerance : requested;
    if (got >= needed) return true;
  }
  return false;
}

void TOVCTPForm::SetStatus(bool fulfilled) { ShowDemandStatus(ShapeStatus, fulfilled); }

// Matches by warehouse item because a kept list can stem from an earlier answer than the rows now
// open.
void TOVCTPForm::SyncAnswerRow() {
  TOVTable* rows = CTPDataModule->CTPSelectedTable;
  TDataSet* list = CTPDataModule->CTPSelectedMemoryDataset;
  if (rows->Active() && list->Active() && !list->IsEmpty())
    rows->Locate(QStringLiteral("warehouseItemP"), OleVariant(IntegerField(list, "warehouseItemP")), {});
}

// With the Supply Network detail open, moving to a proposal without a demand order runs the
// service for its warehouse, so the detail gets an order to show. The context is published at
// once, and again by the callback when that run ends.
void TOVCTPForm::SRCSelectedCTPDataChange() {
  SyncAnswerRow();
  TDataSet* list = CTPDataModule->CTPSelectedMemoryDataset;
  if (SupplyNetworkDetailExists() && list->Active() && list->RecordCount() > 0 &&
      IntegerField(list, "customerOrderLineP") == 0)
    ServiceCall(true);
  PublishMasterContext();
}

// The answer is run again before the drill-down unless the list holds exactly one proposal and the
// open answer row already has a demand order. The base class goes on with the navigation
// afterwards.
void TOVCTPForm::BeforeDoAutoNav(const TOVDetailNavigationInfos& navigation) {
  if (navigation.VerbGUID == SupplyNetworkVerbGUID) {
    TDataSet* list = CTPDataModule->CTPSelectedMemoryDataset;
    const int count = list->Active() ? list->RecordCount() : 0;
    TOVTable* rows = CTPDataModule->CTPSelectedTable;
    if (count != 1 || !rows->Active() || IntegerField(rows, "customerOrderLineP") <= 0) ServiceCall(true);
  }
  TOVPromisingCriteriaForm::BeforeDoAutoNav(navigation);
}

void TOVCTPForm::PublishMasterContext() {
  if (ComPtr<IOVMasterData> master = GetMasterInterface()) {
    // Cleared first, so that with closed rows or a closed list the details receive an empty
    // context and not the previous proposal's keys.
    master->Clear();
    TOVTable* rows = CTPDataModule->CTPSelectedTable;
    TDataSet* list = CTPDataModule->CTPSelectedMemoryDataset;
    if (rows->Active() && list->Active()) {
      TField* item = list->FindField(QStringLiteral("warehouseItemP"));
      const bool none = !item || list->IsEmpty() || item->IsNull();
      // The warehouse item comes from the list, the demand order below from the answer row, which
      // is why SyncAnswerRow has to run before this method.
      master->Add(QStringLiteral("BOWarehouseItem.Id"), 0, none ? OleVariant::Null() : OleVariant(item->AsInteger()));
      if (!rows->IsEmpty()) {
        const int32_t line = IntegerField(rows, "customerOrderLineP");
        // 0 stands for no order and is published as the invalid record id.
        master->Add(QStringLiteral("BODemandOrder.Id"), 0, OleVariant(line != 0 ? line : COVAPIInvalidRecordID));
      }
      // Details need the module's own transaction, since the answer and its demand order are never
      // committed and cannot be read through another.
      ComPtr<IOVTransaction> transaction = CTPDataModule->ServiceTransaction->GetTransaction();
      master->Add(QStringLiteral("AlternativeServiceTransactionInterface"), 0,
                  OleVariant(static_cast<IDispatch*>(transaction.get())));
    }
  }
  // Sent even when there is no master interface.
  NotifyAllDetails();
}

// ---- class context

QString TOVCTPForm::Property(const char* option) const {
  // For example, "COVFixedDateCTP" and "ProposalType" give "COVFixedDateCTPProposalType", which
  // keeps the twins' options apart.
  return QString::fromLatin1(Kind.PropertyPrefix) + QString::fromLatin1(option);
}

void TOVCTPForm::LoadOptions() {
  if (!Kind.FixedDate)
    SetCurrentRequestedDateType(IntegerOf(ReadPersistentPropertyWithDefault(Property("RequestedDateType"), OleVariant()), 0));
  SetCurrentProposalType(IntegerOf(ReadPersistentPropertyWithDefault(Property("ProposalType"), OleVariant()), 0));
  // A plain yes/no reader with false as default, used for the shrink panel too. Nothing stored
  // therefore means finite material and capacity and an open panel.
  auto infinite = [this](const char* option) {
    return ReadPersistentPropertyWithDefault(Property(option), OleVariant(false)).ToBool();
  };
  CapacityRadioGroup->SetItemIndex(infinite("IsInfiniteCapacity") ? 0 : 1);
  MaterialRadioGroup->SetItemIndex(infinite("IsInfiniteMaterial") ? 0 : 1);
  CriteriaShrinkPanel->SetShrinked(infinite("ShrinkPanelShrinked"));
  RestoreGridColumnsInfo(this, ResultGrid);
}

void TOVCTPForm::SaveOptions() {
  // The fixed-date page neither writes nor reads this option, having no such choice.
  if (!Kind.FixedDate) WritePersistentProperty(Property("RequestedDateType"), OleVariant(int32_t(CurrentRequestedDateType)));
  WritePersistentProperty(Property("ProposalType"), OleVariant(int32_t(CurrentProposalType)));
  WritePersistentProperty(Property("IsInfiniteCapacity"), OleVariant(CapacityRadioGroup->ItemIndex() == InfiniteItem));
  WritePersistentProperty(Property("IsInfiniteMaterial"), OleVariant(MaterialRadioGroup->ItemIndex() == InfiniteItem));
  WritePersistentProperty(Property("ShrinkPanelShrinked"), OleVariant(CriteriaShrinkPanel->Shrinked()));
  PersistGridColumnsInfo(this, ResultGrid);
}

void TOVCTPForm::LoadClassContext() {
  TOVPromisingCriteriaForm::LoadClassContext();
  LoadOptions();
}

// Writes the same keys LoadOptions reads, so an option added to one belongs in the other.
void TOVCTPForm::SaveClassContext() {
  TOVPromisingCriteriaForm::SaveClassContext();
  SaveOptions();
}

void TOVCTPForm::UserPreferencesChange() {
  TOVPromisingCriteriaForm::UserPreferencesChange();
  LoadOptions();
  // Repaints the cells so that they are drawn under the changed preferences.
  ResultGrid->viewport()->update();
}
