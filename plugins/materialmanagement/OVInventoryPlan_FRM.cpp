/*
 * Displays and edits the inventory plan policy named by the applet's master, with its dated
 * parameters on the left and the current parameter's values on the right. The constructor builds
 * the controls without data; AfterConstruction creates the data module and connects them. A stable
 * master notification leads to ShowPolicy, which opens the tables and finds the policy, then to
 * ShowParameter, which picks the page for the parameter's kind, and then to PublishContext, which
 * passes the current bucket to the details. Moving in the parameter grid enters the same path at
 * ShowParameter. The m_loading, m_destroying and TablesOpen flags hold back events while the data
 * is not ready.
 */
#include "plugins/materialmanagement/OVInventoryPlan_FRM.h"

#include "controls/OVDBButtonEdit_CMP.h"
#include "controls/OVDBDateTimeEdit_CMP.h"
#include "controls/OVDBDurationEdit_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "framework/OVRequiredKeys_UNT.h"
#include "grids/OVDBGrid_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "pickers/OVTableSorter_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"
#include "platform/vcl/extras/RzSplitter.h"
#include "platform/vcl/Help.h"
#include "plugins/materialmanagement/OVAddIPPParameterModalForm_FRM.h"
#include "plugins/materialmanagement/OVInventoryPlan_DM.h"

namespace inventory_plan_form {

constexpr int32_t SNewInventoryPlanParameter = 16125;
// The domain under which Map asks the mapper to translate a parameter kind into a class id.
const QString kPlanClassTypeDomain = QStringLiteral("U_TBOClassType");
const TOVDataAppletClassRegistration<TOVInventoryPlanForm> inventoryPlanOperations;
const TFormResourceRegistration inventoryPlanResource(TOVInventoryPlanForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(640, 400);
});

// The record id of a pointer field; invalid for none.
int32_t RecordOf(TField* field) {
  // A null pointer is accepted on purpose: callers pass it when their table is empty, and so get
  // the invalid id without reading a field.
  return field && !field->IsNull() ? field->AsInteger() : COVAPIInvalidRecordID;
}

}  // namespace inventory_plan_form

using namespace inventory_plan_form;

TOVInventoryPlanForm::TOVInventoryPlanForm(const TOVContainedFormArgs& args)
    : TOVDataAppletForm(args), PolicyId(COVAPIInvalidRecordID), ItemId(COVAPIInvalidRecordID) {
  HelpContext = 8150;  // kept for the help service
  ::SetHelpContext(this, HelpContext);
  for (TDataSource** source : {&PolicyDS, &ParamDS, &MinQtyDS, &SafetyStockDS, &DemandCoverageDS, &WarehouseItemDS})
    *source = MakeComponent<TDataSource>(*this, QString());
  PolicyDS->SetName(QStringLiteral("PolicyDS"));
  ParamDS->SetName(QStringLiteral("ParamDS"));
  MinQtyDS->SetName(QStringLiteral("MinQtyDS"));
  SafetyStockDS->SetName(QStringLiteral("SafetyStockDS"));
  DemandCoverageDS->SetName(QStringLiteral("DemandCoverageDS"));
  WarehouseItemDS->SetName(QStringLiteral("WarehouseItemDS"));
  NavigationMenu = new TPopupMenu(this);
  NavigationMenu->SetName(QStringLiteral("NavigationMenu"));
  NavigationMenu->OnPopup = [this](TObject*) { NavigationMenuPopup(); };

  NoDataLabel = MakeControl<TLabel>(this, this, QStringLiteral("NoDataLabel"));
  NoDataLabel->SetAlign(alClient);
  NoDataLabel->SetCaption(QStringLiteral("No data can be displayed"));
  NoDataLabel->setAlignment(Qt::AlignCenter);
  MainPanel = MakeControl<TPanel>(this, this, QStringLiteral("MainPanel"));
  MainPanel->SetAlign(alClient);
  MainPanel->SetBevelOuter(bvNone);
  MainPanel->SetCaption(QString());

  auto* top = MakeControl<TPanel>(this, MainPanel, QStringLiteral("PolicyPanel"));
  top->SetAlign(alTop);
  top->SetHeight(60);
  top->SetBevelOuter(bvNone);
  top->SetCaption(QString());
  top->SetPopupMenu(NavigationMenu);
  // Makes a label and its edit side by side and names both from one stem. "Code" at left 8, top 6
  // with label width 200 gives CodeLabel at 8, 9 and CodeDBEdit at 8 + 200 + 4 = 212, 6. The label
  // sits 3 lower to line up with the edit's text.
  auto row = [this](QWidget* parent, const char* name, const char* caption, int left, int top, int labelWidth,
                    int editWidth, TDataSource* source, const char* field, bool readOnly) {
    auto* label = MakeControl<TLabel>(this, parent, QString::fromLatin1(name) + QStringLiteral("Label"), left, top + 3,
                                      labelWidth, 13);
    label->SetCaption(QString::fromLatin1(caption));
    auto* edit = MakeControl<TOVDBEdit>(this, parent, QString::fromLatin1(name) + QStringLiteral("DBEdit"),
                                        left + labelWidth + 4, top, editWidth, 21);
    edit->SetDataSource(source);
    edit->SetDataField(QString::fromLatin1(field));
    edit->SetReadOnly(readOnly);
    label->setBuddy(edit);
    return std::pair{label, edit};
  };
  CodeDBEdit = row(top, "Code", "Inventory Plan Policy Code:", 8, 6, 200, 160, PolicyDS, "code", true).second;
  DescriptionDBEdit =
      row(top, "Description", "Inventory Plan Policy Description:", 8, 32, 200, 300, PolicyDS, "description", false)
          .second;

  ParamSplitter = MakeControl<TRzSplitter>(this, MainPanel, QStringLiteral("ParamSplitter"));
  ParamSplitter->SetAlign(alClient);
  ParamSplitter->SetPosition(200);
  QWidget* left = ParamSplitter->UpperLeft();
  auto* heading = MakeControl<TPanel>(this, left, QStringLiteral("ParametersTitlePanel"));
  heading->SetAlign(alTop);
  heading->SetHeight(20);
  heading->SetCaption(QStringLiteral("Parameters"));
  auto* title = MakeControl<TPanel>(this, left, QStringLiteral("ParametersToolPanel"));
  // Controls aligned to the top are stacked by their Top, so 20 places this panel under the
  // heading, which is 20 high.
  title->SetTop(20);
  title->SetAlign(alTop);
  title->SetHeight(26);
  title->SetBevelOuter(bvNone);
  title->SetCaption(QString());
  AddButton = MakeControl<TSpeedButton>(this, title, QStringLiteral("AddButton"), 2, 2, 23, 22);
  AddButton->SetHint(QStringLiteral("Insert Record"));
  AddButton->SetCaption(QStringLiteral("+"));
  // Both buttons start disabled and wait for UpdateButtons, which knows whether the applet is
  // read-only and whether there is a row to delete.
  AddButton->setEnabled(false);
  AddButton->OnClick = [this](TObject*) { AddButtonClick(); };
  DeleteButton = MakeControl<TSpeedButton>(this, title, QStringLiteral("DeleteButton"), 26, 2, 23, 22);
  DeleteButton->SetHint(QStringLiteral("Delete Record"));
  DeleteButton->SetCaption(QStringLiteral("-"));
  DeleteButton->setEnabled(false);
  DeleteButton->OnClick = [this](TObject*) { DeleteButtonClick(); };
  ParamNavigator = MakeControl<TOVDBNavigator>(this, title, QStringLiteral("ParamNavigator"), 52, 2, 46, 22);
  // The navigator offers just post and cancel. Inserting goes through AddButton, because a new
  // parameter needs its kind chosen first.
  ParamNavigator->SetVisible(TNavButtonSet{nbPost, nbCancel});
  ParamNavigator->SetDataSource(ParamDS);
  ParamGrid = MakeControl<TOVDBGrid>(this, left, QStringLiteral("ParamGrid"));
  ParamGrid->SetAlign(alClient);
  ParamGrid->SetDataSource(ParamDS);
  // The grid is for choosing a parameter; its date is edited in EffectivityDateEdit, which shares
  // the ParamDS source.
  ParamGrid->SetReadOnly(true);
  ParamGrid->SetMultiDepthSortKey(ovmkCTRL);
  ParamGrid->SetModifierKey(ovmkSHIFT);
  TColumn* date = ParamGrid->Columns().Add();
  date->SetFieldName(QStringLiteral("effectivityDate"));
  date->Title().SetCaption(QStringLiteral("Effectivity Date"));
  date->SetWidth(168);
  ParamGrid->Columns().SetState(csCustomized);
  ParamTableSorter = MakeComponent<TOVTableSorter>(*this, QStringLiteral("ParamTableSorter"));
  ParamTableSorter->SetDBGrid(ParamGrid);

  QWidget* right = ParamSplitter->LowerRight();
  EffectiveDatePanel = MakeControl<TPanel>(this, right, QStringLiteral("EffectiveDatePanel"));
  EffectiveDatePanel->SetAlign(alTop);
  EffectiveDatePanel->SetHeight(60);
  EffectiveDatePanel->SetBevelOuter(bvNone);
  EffectiveDatePanel->SetCaption(QString());
  EffectiveDatePanel->SetPopupMenu(NavigationMenu);
  TypeDBEdit = row(EffectiveDatePanel, "Type", "Type:", 8, 6, 90, 170, ParamDS, "lookup_ClassType", true).second;
  auto* dateLabel = MakeControl<TLabel>(this, EffectiveDatePanel, QStringLiteral("EffectiveDateLabel"), 8, 35, 90, 13);
  dateLabel->SetCaption(QStringLiteral("Effective Date:"));
  EffectivityDateEdit = MakeControl<TOVDBDateTimeEdit>(this, EffectiveDatePanel, QStringLiteral("EffectivityDateEdit"),
                                                       102, 32, 170, 21);
  EffectivityDateEdit->SetDataSource(ParamDS);
  EffectivityDateEdit->SetDataField(QStringLiteral("effectivityDate"));
  ParamPageControl = MakeControl<TPageControl>(this, right, QStringLiteral("ParamPageControl"));
  ParamPageControl->SetAlign(alClient);
  ParamPageControl->SetPopupMenu(NavigationMenu);
  auto page = [this](const char* name) {
    auto* sheet = new TTabSheet(this);
    sheet->SetName(QString::fromLatin1(name));
    sheet->SetPageControl(ParamPageControl);
    // The tabs are hidden because the user does not choose the page: ShowParameter does, from the
    // kind of the current parameter.
    sheet->SetTabVisible(false);
    return sheet;
  };
  MinQtyTabSheet = page("MinQtyTabSheet");
  SafetyStockTabSheet = page("SafetyStockTabSheet");
  DemandCoverageTabSheet = page("DemandCoverageTabSheet");
  EmptyTabSheet = page("EmptyTabSheet");
  MinQtyDBEdit = row(MinQtyTabSheet, "MinQty", "Minimum Quantity:", 8, 8, 110, 100, MinQtyDS, "minQty", false).second;
  auto [stockLabel, stockEdit] =
      row(SafetyStockTabSheet, "ItemSafetyStock", "Item Safety Stock:", 8, 8, 110, 80, WarehouseItemDS, "safetyStock", true);
  ItemSafetyStockLabel = stockLabel;
  ItemSafetyStockDBEdit = stockEdit;
  // The stock edit ends at 8 + 110 + 4 + 80 = 202, so the X at 208 stands just behind it and the
  // page reads as item safety stock times multiplier.
  auto* times = MakeControl<TLabel>(this, SafetyStockTabSheet, QStringLiteral("TimesLabel"), 208, 11, 12, 13);
  times->SetCaption(QStringLiteral("X"));
  MultiplierDBEdit = row(SafetyStockTabSheet, "Multiplier", "Multiplier:", 8, 34, 110, 80, SafetyStockDS,
                         "safetyStockMultiplier", false)
                         .second;
  auto* durationLabel = MakeControl<TLabel>(this, DemandCoverageTabSheet, QStringLiteral("DurationLabel"), 8, 11, 60, 13);
  durationLabel->SetCaption(QStringLiteral("Duration:"));
  DurationEdit = MakeControl<TOVDBDurationEdit>(this, DemandCoverageTabSheet, QStringLiteral("DurationEdit"), 72, 8, 100, 21);
  DurationEdit->SetDataSource(DemandCoverageDS);
  DurationEdit->SetDataField(QStringLiteral("duration"));
  DurationEdit->SetDurPrecision(2);
  DurationEdit->SetDurUnit(ovduSec);
  auto* bucketLabel = MakeControl<TLabel>(this, DemandCoverageTabSheet, QStringLiteral("BucketLabel"), 8, 37, 60, 13);
  bucketLabel->SetCaption(QStringLiteral("Bucket:"));
  BucketTypeButtonEdit =
      MakeControl<TOVDBButtonEdit>(this, DemandCoverageTabSheet, QStringLiteral("BucketTypeButtonEdit"), 72, 34, 160, 21);
  BucketTypeButtonEdit->SetDataSource(DemandCoverageDS);
  BucketTypeButtonEdit->SetDataField(QStringLiteral("bucketTypeP.code"));
  BucketTypeButtonEdit->OnButtonClick = [this](TObject*) { BucketTypeButtonEditButtonClick(); };
  // Clearing the key discards typed characters, so the bucket is changed through the selector,
  // which sets the pointer and the code together.
  BucketTypeButtonEdit->OnKeyPress = [](TObject*, QChar& key) { key = QChar(); };
  // The code is a path: its button follows the applet, not the field.
  BucketTypeButtonEdit->SetCustomBtnEnabling(true);
  ParamPageControl->SetActivePage(EmptyTabSheet);

  // The dialog gets its data set in AfterConstruction, since the bucket table does not exist yet.
  BucketTypeLookupDialog = new TOVDBLookupDialog(this);
  BucketTypeLookupDialog->SetName(QStringLiteral("BucketTypeLookupDialog"));
  BucketTypeLookupDialog->Set_DialogCaption(QStringLiteral("Bucket Selector"));
  BucketTypeLookupDialog->Set_PromptCaption(QStringLiteral("&Search for Bucket Code"));
  BucketTypeLookupDialog->Set_KeyFieldName(QStringLiteral("code"));
  for (auto [field, caption, width] : {std::tuple{"code", "Code", 70}, std::tuple{"description", "Description", 140}}) {
    TColumn* column = BucketTypeLookupDialog->Get_Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->Title().SetCaption(QString::fromLatin1(caption));
    column->SetWidth(width);
  }
  BucketTypeLookupDialog->Get_Columns().SetState(csCustomized);
  BucketTypeLookupDialog->Set_OkCaption(QStringLiteral("&OK"));
  BucketTypeLookupDialog->Set_CancelCaption(QStringLiteral("&Cancel"));
  BucketTypeLookupDialog->Set_BorderStyle(bsSizeToolWin);
  BucketTypeLookupDialog->Set_ReadOnly(true);

  IniOut = new TIniOut(this);
  IniOut->SetName(QStringLiteral("IniOut"));
  IniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  IniOut->Items().Add(QStringLiteral("ParamSplitter;Position;200;;;0;0"));
  // The dialog's bounds are added by the same pattern: "DlgHeight;300" becomes
  // "BucketTypeLookupDialog;DlgHeight;300;;;0;0".
  for (const char* bound : {"DlgHeight;300", "DlgWidth;350", "DlgTop;150", "DlgLeft;250"})
    IniOut->Items().Add(QStringLiteral("BucketTypeLookupDialog;%1;;;0;0").arg(QLatin1String(bound)));
  // Until a policy is found, the panel stays hidden and NoDataLabel is what the user sees.
  MainPanel->SetVisible(false);
}

TOVInventoryPlanForm::~TOVInventoryPlanForm() {
  // The flag is set before anything is torn down, so a late call to PublishContext or
  // ParamDSDataChange returns at once. The handler is detached as well, because it captures this
  // form.
  m_destroying = true;
  if (ParamDS) ParamDS->OnDataChange = nullptr;
  TypeStatusMapper.Reset();
}

// Connects the controls to the data. The mapper is optional: without a browser form or mapper
// service it stays null, and Map then returns kinds unchanged. The data change handler is attached
// after the data sets, and m_loading is cleared last, so nothing set off by the wiring reaches
// ShowParameter.
void TOVInventoryPlanForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVMapperService> mappers = browser ? QueryTo<IOVMapperService>(browser.get()) : nullptr;
  TypeStatusMapper = mappers ? mappers->GetMapper(QStringLiteral("TypeStatusMapper")) : nullptr;
  DataModule = TDataModule::Create<TOVInventoryPlanDataModule>(this);
  PolicyDS->SetDataSet(DataModule->InventoryPlanPolicyTable_);
  ParamDS->SetDataSet(DataModule->ParamTable_);
  MinQtyDS->SetDataSet(DataModule->MinQtyTable_);
  SafetyStockDS->SetDataSet(DataModule->SafetyStockTable_);
  DemandCoverageDS->SetDataSet(DataModule->DemandCoverageTable_);
  WarehouseItemDS->SetDataSet(DataModule->LkpWarehouseItemTable_);
  BucketTypeLookupDialog->Set_DataSet(DataModule->LkpBucketTypeTable_);
  ParamDS->OnDataChange = [this](TObject*, TField*) { ParamDSDataChange(); };
  m_loading = false;
}

void TOVInventoryPlanForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  for (const char* name : {"BOInventoryPlanPolicy", "BODemandCoverageInventoryPlan", "BOMinQuantityInventoryPlan",
                           "BOSafetyStockInventoryPlan"})
    list.Add(OleVariant(QString::fromLatin1(name)), true, false);
  for (const char* name : {"BOBucketType", "BOWarehouseItem"}) list.Add(OleVariant(QString::fromLatin1(name)), false, false);
}

void TOVInventoryPlanForm::RequiredKeys(TOVRequiredKeysList& list) {
  TOVDataAppletForm::RequiredKeys(list);
  // The applet depends on a policy id from its master, which Notified reads under this same key.
  // The item id read there is not listed as required.
  list.Add(QStringLiteral("BOInventoryPlanPolicy.Id"), 0);
}

int32_t TOVInventoryPlanForm::Map(int32_t classType) {
  // Without a mapper the kind itself serves as the class id.
  return TypeStatusMapper ? TypeStatusMapper->Map(OleVariant(kPlanClassTypeDomain), OleVariant(classType)).ToInteger()
                          : classType;
}

// An unknown kind gives null, which AddButtonClick uses to stop before it changes anything. The
// data module must exist.
TOVTable* TOVInventoryPlanForm::KindTable(int32_t classType) const {
  switch (classType) {
    case MinQuantityParameterType: return DataModule->MinQtyTable_;
    case SafetyStockParameterType: return DataModule->SafetyStockTable_;
    case DemandCoverageParameterType: return DataModule->DemandCoverageTable_;
    default: return nullptr;
  }
}

// ---- following the master

void TOVInventoryPlanForm::Notified(IOVMasterData* master, bool stability) {
  TOVDataAppletForm::Notified(master, stability);
  // Unstable notifications are passed to the base class but load nothing here, which spares
  // opening the tables for a selection that is still changing.
  if (!stability || !master || !DataModule) return;
  StartBusy();
  // The local object ends the busy state on any way out of the method, including an exception from
  // ShowPolicy.
  struct TEnd {
    TOVInventoryPlanForm* form;
    ~TEnd() { form->EndBusy(); }
  } end{this};
  // Reads just the first value of a key. A missing key, a null and an empty value all become the
  // invalid id, so the callers have one case to test.
  auto first = [master](const char* key) {
    int32_t count = 0;
    master->Get_KeyCount(QString::fromLatin1(key), count);
    if (count < 1) return COVAPIInvalidRecordID;
    OleVariant value;
    master->Get_ValueForKey(QString::fromLatin1(key), 0, value);
    return value.IsNull() || value.IsEmpty() ? COVAPIInvalidRecordID : value.ToInteger();
  };
  PolicyId = first("BOInventoryPlanPolicy.Id");
  ItemId = first("BOWarehouseItem.Id");
  TOVTable& policy = *DataModule->InventoryPlanPolicyTable_;
  // With the table closed or empty the shown id is invalid. If the master names no policy either,
  // the two are equal and the "no data" view stays as it is.
  const int32_t shown = policy.Active() && !policy.IsEmpty() ? policy.GetRecordID() : COVAPIInvalidRecordID;
  if (PolicyId != shown) ShowPolicy();
}

// Opens the tables and moves to PolicyId, or closes them again if there is no such policy. It
// works from the stored ids alone, so TransactionRefreshed can call it without a new notification.
void TOVInventoryPlanForm::ShowPolicy() {
  TOVInventoryPlanDataModule& m = *DataModule;
  m.OpenTables();
  if (PolicyId != COVAPIInvalidRecordID && m.InventoryPlanPolicyTable_->FindRecordID(PolicyId)) {
    UpdateButtons();
    // The safety stock belongs to the master's item, not to the policy. Without a found item its
    // label and edit are disabled, while the rest of the policy is still shown.
    const bool item = ItemId != COVAPIInvalidRecordID && m.LkpWarehouseItemTable_->FindRecordID(ItemId);
    ItemSafetyStockLabel->setEnabled(item);
    ItemSafetyStockDBEdit->setEnabled(item);
    // The parameter table follows the policy cursor, so by now it stands on a parameter of this
    // policy or is empty; empty leads to the blank page.
    ShowParameter(RecordOf(m.ParamTable_->IsEmpty() ? nullptr : m.ParamTable_->FieldByName(QStringLiteral("id"))));
    MainPanel->SetVisible(true);
    NoDataLabel->SetVisible(false);
  } else {
    // Closing comes first because the two calls at the end depend on it: with TablesOpen false,
    // UpdateButtons disables deletion and PublishContext sends a null bucket.
    m.CloseTables();
    MainPanel->SetVisible(false);
    NoDataLabel->SetVisible(true);
    UpdateButtons();
    PublishContext();
  }
}

// Finds the kind of a parameter by testing its id against the mapped class of each kind, then
// moves that kind's table to the same id. A safety stock parameter fails the minimum quantity
// test, matches the second, positions SafetyStockTable_ and shows SafetyStockTabSheet. An invalid
// id or one of no known kind ends on EmptyTabSheet with the date panel hidden.
void TOVInventoryPlanForm::ShowParameter(int32_t parameterID) {
  TTabSheet* shown = EmptyTabSheet;
  if (parameterID != COVAPIInvalidRecordID)
    for (int32_t type : {MinQuantityParameterType, SafetyStockParameterType, DemandCoverageParameterType})
      if (IDIsClass(parameterID, Map(type))) {
        TOVTable* table = KindTable(type);
        if (table->Active()) table->FindRecordID(parameterID);
        shown = type == MinQuantityParameterType   ? MinQtyTabSheet
                : type == SafetyStockParameterType ? SafetyStockTabSheet
                                                   : DemandCoverageTabSheet;
        break;
      }
  EffectiveDatePanel->SetVisible(shown != EmptyTabSheet);
  ParamPageControl->SetActivePage(shown);
  // Publishing must follow the page change, since PublishContext reads the active page to decide
  // whether there is a bucket.
  PublishContext();
}

// Tells the details which bucket is current. Just a demand coverage parameter has one; for other
// pages, closed tables or an unset pointer the key is still sent, with null, so that details drop
// the bucket they showed before.
void TOVInventoryPlanForm::PublishContext() {
  ComPtr<IOVMasterData> context = GetMasterInterface();
  if (!context || m_destroying) return;
  context->Clear();
  OleVariant bucket = OleVariant::Null();
  if (DataModule && DataModule->TablesOpen && ParamPageControl->ActivePage() == DemandCoverageTabSheet) {
    TOVTable& coverage = *DataModule->DemandCoverageTable_;
    if (const int32_t id = RecordOf(coverage.IsEmpty() ? nullptr : coverage.FieldByName(QStringLiteral("bucketTypeP")));
        id != COVAPIInvalidRecordID)
      bucket = OleVariant(id);
  }
  context->Add(QStringLiteral("BOBucketType.Id"), 0, bucket);
  NotifyAllDetails();
}

void TOVInventoryPlanForm::UpdateButtons() {
  const bool readOnly = GetReadOnlyApplet();
  AddButton->setEnabled(!readOnly);
  // Deleting needs a parameter row, while adding does not, so an empty policy leaves AddButton
  // enabled and DeleteButton disabled.
  const bool any = DataModule && DataModule->TablesOpen && !DataModule->ParamTable_->IsEmpty();
  DeleteButton->setEnabled(!readOnly && any);
  BucketTypeButtonEdit->SetButtonEnabled(!readOnly);
}

void TOVInventoryPlanForm::TransactionRefreshed() {
  TOVDataAppletForm::TransactionRefreshed();
  // The policy is looked up again because a refresh may have removed it; ShowPolicy then falls
  // back to the "no data" view.
  if (DataModule) ShowPolicy();
}

void TOVInventoryPlanForm::SaveClassContext() {
  TOVDataAppletForm::SaveClassContext();
  // A failure to store the grid's columns is reported to the user and goes no further, so it does
  // not break off the saving of the context.
  try {
    PersistGridColumnsInfo(this, ParamGrid);
  } catch (const Exception& error) {
    LocMessageDlg(error.Message(), mtInformation, {mbOK}, 0);
  }
}

void TOVInventoryPlanForm::LoadClassContext() {
  TOVDataAppletForm::LoadClassContext();
  // As with saving, a failed restore is shown as a message and the applet carries on loading.
  try {
    RestoreGridColumnsInfo(this, ParamGrid);
  } catch (const Exception& error) {
    LocMessageDlg(error.Message(), mtInformation, {mbOK}, 0);
  }
}

void TOVInventoryPlanForm::TransactionReadOnlyChanged() {
  TOVDataAppletForm::TransactionReadOnlyChanged();
  UpdateButtons();
}

// ---- handlers

void TOVInventoryPlanForm::ParamDSDataChange() {
  // Events arrive here while the tables are being opened or closed as well. TablesOpen is false
  // then, so the parameter is not read until ShowPolicy shows it itself.
  if (m_loading || m_destroying || !DataModule || !DataModule->TablesOpen) return;
  TOVTable& params = *DataModule->ParamTable_;
  ShowParameter(RecordOf(params.IsEmpty() ? nullptr : params.FieldByName(QStringLiteral("id"))));
  UpdateButtons();
}

// Asks for the kind, and for a bucket if the kind needs one, then inserts the record into that
// kind's own table instead of the common parameter table. The parameter list is closed meanwhile
// and reopened at the end, with its cursor on the new record.
void TOVInventoryPlanForm::AddButtonClick() {
  ComPtr<IOVIntlService> intl = GetIntlService();
  auto* dialog = TOVForm::Create<TOVAddIPPParameterModalForm>(
      TOVContainedFormArgs{intl ? intl->GetResMsg(SNewInventoryPlanParameter) : QString(),
                           QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  int32_t classType = COVAPIInvalidRecordID, bucket = COVAPIInvalidRecordID;
  const int result = dialog->Execute(classType, bucket);
  // The choices have been copied into local variables by now, so the dialog can go before the
  // result is examined.
  dialog->Free();
  // The tables are tested after the dialog closes, as it is their state at this moment that
  // matters for the insert.
  if (result != mrOk || !DataModule->TablesOpen) return;
  TOVTable* table = KindTable(classType);
  if (!table) return;
  const int32_t policy = DataModule->InventoryPlanPolicyTable_->GetRecordID();
  TOVTable& params = *DataModule->ParamTable_;
  params.Close();
  // An unfinished edit of another parameter of this kind is posted first, so the insert starts
  // from a settled table.
  if (table->State() == dsEdit || table->State() == dsInsert) table->Post();
  table->Insert();
  // The id is available as soon as the row is inserted. It is kept to find the same record in the
  // parameter list later.
  const int32_t id = table->GetRecordID();
  // Compares field names without regard to case, so "InventoryPlanPolicyP" finds the field added
  // as "inventoryPlanPolicyP". If the loop finds none, FieldByName has the last word.
  auto field = [table](const char* name) {
    for (int i = 0; i < table->FieldCount(); ++i)
      if (table->Fields().Fields(i)->FieldName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return table->Fields().Fields(i);
    return table->FieldByName(QString::fromLatin1(name));
  };
  // The policy, and the bucket for demand coverage, are required fields and must be filled before
  // Post.
  field("InventoryPlanPolicyP")->SetAsInteger(policy);
  // A new parameter takes effect from the present moment; the user can move the date in
  // EffectivityDateEdit.
  field("EffectivityDate")->SetAsDateTime(Now());
  if (classType == DemandCoverageParameterType) field("BucketTypeP")->SetAsInteger(bucket);
  table->Post();
  // The rules run on the posted record and before the list is reopened, so the list is read after
  // they have done their work.
  TriggerBusinessRules();
  params.Open();
  params.FindRecordID(id);
  UpdateButtons();
}

void TOVInventoryPlanForm::DeleteButtonClick() {
  TOVTable& params = *DataModule->ParamTable_;
  // An empty list has no current row to delete, so the click then does nothing.
  if (!DataModule->TablesOpen || params.IsEmpty()) return;
  params.Delete();
  UpdateButtons();
}

// Lets the user pick another bucket for the current demand coverage parameter. The change stays in
// the edited row; it is not posted here.
void TOVInventoryPlanForm::BucketTypeButtonEditButtonClick() {
  TOVTable& coverage = *DataModule->DemandCoverageTable_;
  TOVTable& buckets = *DataModule->LkpBucketTypeTable_;
  if (!DataModule->TablesOpen || coverage.IsEmpty()) return;
  // Moving the lookup table to the present bucket first makes the selector start from it. An unset
  // pointer leaves the cursor where it is.
  if (const int32_t current = RecordOf(coverage.FieldByName(QStringLiteral("bucketTypeP")));
      current != COVAPIInvalidRecordID)
    buckets.FindRecordID(current);
  // Cancelling returns before Edit, so the parameter is not put into edit state for nothing.
  if (!BucketTypeLookupDialog->Execute()) return;
  // A row already being edited or inserted keeps its state, and with it the other changes made so
  // far.
  if (coverage.State() != dsEdit && coverage.State() != dsInsert) coverage.Edit();
  // The pointer is the reference itself, and the code is what BucketTypeButtonEdit displays. Both
  // are set so that the edit matches the new pointer.
  coverage.FieldByName(QStringLiteral("bucketTypeP"))->SetAsInteger(buckets.GetRecordID());
  coverage.FieldByName(QStringLiteral("bucketTypeP.code"))->SetAsString(buckets.FieldByName(QStringLiteral("code"))->AsString());
  // The parameter has not changed, just its bucket, so the details are told here directly.
  PublishContext();
}

// The menu is filled each time it opens, so its entries match the applets and links present at
// that moment.
void TOVInventoryPlanForm::NavigationMenuPopup() {
  FillAutoNavPopupMenu(NavigationMenu, nullptr, false, nullptr, nullptr);
  FillMasterDetailPopupMenu(NavigationMenu, nullptr);
}
