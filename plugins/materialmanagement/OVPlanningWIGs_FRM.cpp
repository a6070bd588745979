/*
 * Lets the user maintain planning item groups, their policy and parameter overrides, and the items
 * that belong to them. The base form supplies the grids, the selector and the drag handling; it
 * calls the virtual steps here to follow an item, publish the current group and move items in or
 * out. Joining and removing share MoveSelectedItem, which changes the item's group pointer through
 * the data module. The toolbar button for overrides depends on the shown page, the read-only state
 * and the current group, so several events recompute it.
 */
#include "plugins/materialmanagement/OVPlanningWIGs_FRM.h"

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVAPI_UNT.h"
#include "framework/OVStandardBroadcastChannels_UNT.h"
#include "grids/OVDBGrid_CMP.h"
#include "pickers/OVParamOverrideDialog_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StringLists.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/extras/IniOut.h"
#include "plugins/materialmanagement/OVAddInventoryPlanModalForm_FRM.h"
#include "plugins/materialmanagement/OVItemGrouping_FRM.h"

namespace planning_wigs_form {

// Message numbers passed to GetResMsg, for the policy dialog's caption and the toolbar button's
// hint.
constexpr int32_t SPWAddSelectPolicy = 16122, SPWParamOverrides = 16128;
const QString kPWClassTypeDomain = QStringLiteral("U_TBOClassType");
const QString kPWPolicyKey = QStringLiteral("BOInventoryPlanPolicy.Id");
const QString kPWGroupPointer = QStringLiteral("planningWarehouseItemGroupP");

const TFormResourceRegistration planningWIGsResource(TOVPlanningWIGsForm::StaticClass(), [](TComponent& instance) {
  static_cast<TForm&>(instance).SetCaption(QStringLiteral("Planning Item Group"));
});
const TOVDataAppletClassRegistration<TOVPlanningWIGsForm> planningWIGsOperations;

TItemGroupMembersTraits PlanningWIGsTraits() {
  TItemGroupMembersTraits traits;
  traits.MasterHeader = QStringLiteral("Planning Item Groups");
  traits.GroupKey = QStringLiteral("BOPlanningWarehouseItemGroup.Id");
  traits.SelectedViewProperty = QStringLiteral("PlanningWIGsPickerSelectedView");
  traits.RemovedViews = {QStringLiteral("Planning Item Group/Item")};
  traits.SelectViewFirst = true;
  traits.SelectorFollowsApplet = false;
  traits.SelectorCreationFlags = COVDetailCreationFlag;
  // Must match the index TOVItemGroupingForm sends for the planning page;
  // NotificationFromContainer compares the two.
  traits.PageIndex = 1;
  return traits;
}

// One row of the override dialog. The list is a pointer to a member of the data module, because
// the table is constant and no module exists yet; it is null for a parameter without a choice
// list.
struct TPWOverride {
  const char* caption;
  const char* field;
  TDataSource* TOVPlanningWIGsDataModule::*list;
};
// The rows appear in the dialog in this order, and the field names match OverrideFields one for
// one. A name missing there would have no field in the master table.
const TPWOverride kPWOverrides[] = {
    {"Percent Limit Increase Rcm. Within Time Fence:", "PVOPercentLimitIncreaseWTF", nullptr},
    {"Percent Limit Increase Rcm. Outside Time Fence:", "PVOPercentLimitIncreaseOTF", nullptr},
    {"Percent Limit Use Target Inventory Rcm. Within Time Fence:", "PVOPercentLimitUseTargetInventoryWTF", nullptr},
    {"Percent Limit Use Target Inventory Rcm. Outside Time Fence:", "PVOPercentLimitUseTargetInventoryOTF", nullptr},
    {"Postpone Tolerance:", "PVOPostponeTolerance", nullptr},
    {"Expedite Tolerance:", "PVOExpediteTolerance", nullptr},
    {"Generate Recommendations:", "PVOGenerateRcm", nullptr},
    {"Dependent Demand Consumes Forecast:", "PVODependentDemandConsumeForecast", nullptr},
    {"User Controlled:", "PVOUserControlled", nullptr},
    {"Forecast Time Fence:", "PVOForecastTimeFence", nullptr},
    {"Firming Time Fence:", "PVOFirmingTimeFence", nullptr},
    {"Confirming Time Fence:", "PVOConfirmingTimeFence", nullptr},
    {"Sourcing Selection Method:", "PVOSourcingSelectionMethod", &TOVPlanningWIGsDataModule::SourcingSelectionMethodDS},
    {"Safety Stock Use:", "PVOSafetyStockUse", &TOVPlanningWIGsDataModule::SafetyStockUseDS},
    {"Allocation Type:", "PVORcmAllocType", &TOVPlanningWIGsDataModule::RcmAllocTypeDS}};

void PWShowError(const QString& message) { LocMessageDlg(message, mtInformation, {mbOK}, 0); }

}  // namespace planning_wigs_form

using namespace planning_wigs_form;

TOVPlanningWIGsForm::TOVPlanningWIGsForm(const TOVContainedFormArgs& args)
    : TOVItemGroupMembersForm(args, PlanningWIGsTraits()) {
  // The base constructor has already made the grid, the master data source and the property store,
  // which the code below relies on.
  AddColumn(MasterGrid, "code", "Code", 120);
  AddColumn(MasterGrid, "description", "Description", 200);
  // The ellipsis button leads to MasterGridEditButtonClick, where the policy is picked from a
  // dialog.
  AddColumn(MasterGrid, "inventoryPlanPolicyP.code", "Inventory Plan Policy", 140)->SetButtonStyle(cbsEllipsis);
  AddColumn(MasterGrid, "warehouseItemPV.Count()", "Number of Items", 100)->SetReadOnly(true);
  // Marks the columns as defined by hand, so the grid shows these four and does not derive its own
  // from the fields.
  MasterGrid->Columns().SetState(csCustomized);
  MasterGrid->OnEditButtonClick = [this](TObject*) { MasterGridEditButtonClick(); };
  MasterGrid->OnCanEditAcceptKey = [this](TObject*, QChar key, bool& accept) { MasterGridCanEditAcceptKey(key, accept); };
  MasterGridPopupMenu = new TPopupMenu(this);
  MasterGridPopupMenu->SetName(QStringLiteral("MasterGridPopupMenu"));
  // The menu is filled each time it opens, so its entries fit the state at that moment.
  MasterGridPopupMenu->OnPopup = [this](TObject*) {
    FillAutoNavPopupMenu(MasterGridPopupMenu, nullptr, false, nullptr, nullptr);
    FillMasterDetailPopupMenu(MasterGridPopupMenu, nullptr);
  };
  MasterGrid->SetPopupMenu(MasterGridPopupMenu);

  ParamOverrideImageList = new TImageList(this);
  ParamOverrideImageList->SetName(QStringLiteral("ParamOverrideImageList"));
  ParamOverrideDialog = new TOVParamOverrideDialog(this);
  ParamOverrideDialog->SetName(QStringLiteral("ParamOverrideDialog"));
  // The dialog works on the current record of the master grid's source, so it edits the parameters
  // of the selected group.
  ParamOverrideDialog->SetDataSource(FormMasterDS);
  ParamOverrideDialog->SetClassTypeFieldName(QStringLiteral("cls"));
  ParamOverrideDialog->SetFormCaption(QStringLiteral("Parameters Overrides"));
  ParamOverrideDialog->SetDeleteOverrideButtonHint(QStringLiteral("Delete Override"));
  ParamOverrideDialog->SetDlgLeft(403);
  ParamOverrideDialog->SetDlgTop(232);
  ParamOverrideDialog->SetDlgWidth(346);
  ParamOverrideDialog->SetDlgHeight(400);
  ParamOverrideDialog->SetDurPrecision(2);
  ParamOverrideDialog->SetDurUnit(ovduAuto);
  ParamOverrideDialog->SetImageList(ParamOverrideImageList);
  ParamOverrideDialog->SetOnGetImageIndex([this](TField* field, int& index) { ParamOverrideDialogGetImageIndex(field, index); });
  // Keeps the dialog's size and position with the applet's other persistent properties; the values
  // set above serve as the starting ones.
  for (const char* entry : {"ParamOverrideDialog;DlgHeight;;;;0;0", "ParamOverrideDialog;DlgLeft;;;;0;0",
                            "ParamOverrideDialog;DlgTop;;;;0;0", "ParamOverrideDialog;DlgWidth;;;;0;0"})
    FormIniOut->Items().Add(QString::fromLatin1(entry));
}

TOVItemGroupMembersDataModule* TOVPlanningWIGsForm::CreateDataModule() {
  // Kept with its derived type as well, so the methods here reach the lookups and tables without a
  // cast. ConstructionDone relies on it being set.
  DataModule = TDataModule::Create<TOVPlanningWIGsDataModule>(this);
  return DataModule;
}

void TOVPlanningWIGsForm::ConstructionDone() {
  for (const TPWOverride& spec : kPWOverrides) {
    TOVParamOverride* item = ParamOverrideDialog->ParamsOverride().Add();
    item->SetCaption(QString::fromLatin1(spec.caption));
    item->SetParamFieldName(QString::fromLatin1(spec.field));
    // The image comes from the level and not from the value: PVOUserControlled takes its picture
    // from PVOUserControlledClsType.
    item->SetImageFieldName(QString::fromLatin1(spec.field) + QStringLiteral("ClsType"));
    item->SetMinValue(0);
    item->SetMaxValue(100);
    item->SetReadOnly(false);
    // Binds the row's member pointer to the module that now exists, for example to
    // SafetyStockUseDS.
    if (spec.list) item->SetListSource(DataModule->*spec.list);
  }
  // The returned positions are kept because ParamOverrideDialogGetImageIndex answers with them.
  // They must be known before the first-level image is set below.
  SiteImage = AddImageToList(ParamOverrideImageList, QStringLiteral("COVBMP_CLASS_SITE"), nullptr);
  ItemGroupImage = AddImageToList(ParamOverrideImageList, QStringLiteral("COVBMP_CLASS_ITEM_GROUP"), nullptr);
  ItemImage = AddImageToList(ParamOverrideImageList, QStringLiteral("COVBMP_CLASS_ITEM"), nullptr);
  SiteGroupImage = AddImageToList(ParamOverrideImageList, QStringLiteral("COVBMP_CLASS_SITE_GROUP"), nullptr);
  ParamOverrideDialog->SetFirstLevelClassImageIndex(SiteGroupImage);
  ComPtr<IOVIntlService> intl = GetIntlService();
  // The result is the button's cookie, by which ToolbarButtonClick recognizes it.
  ParamOverrideButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_PARAM_OVERRIDE_PROJECT")),
                                         intl ? intl->GetResMsg(SPWParamOverrides) : QString(), 2);
  UpdateParamOverrideButton();
}

void TOVPlanningWIGsForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVItemGroupMembersForm::RequiredClasses(list);
  for (const char* name : {"BOPlanningWarehouseItemGroup", "BOInventoryPlanPolicy", "BOSourcingProcess"})
    list.Add(OleVariant(QString::fromLatin1(name)), false, false);
}

void TOVPlanningWIGsForm::UpdateParamOverrideButton() {
  // A negative cookie means there is no button, as when an event arrives before ConstructionDone.
  if (ParamOverrideButton < 0) return;
  // Only on the shown page of the page control of the applet holding this one.
  TTabSheet* sheet = nullptr;
  // Climbs from the parent until it meets a tab sheet or another contained form. Reaching a form
  // first, or no sheet at all, leaves the sheet null, and the button is then disabled.
  for (QWidget* w = parentWidget(); w && !sheet && !dynamic_cast<TOVContainedForm*>(w); w = w->parentWidget())
    sheet = dynamic_cast<TTabSheet*>(w);
  const bool shown = sheet && sheet->PageControl() && sheet->PageControl()->ActivePage() == sheet;
  TOVTable* master = DataModule ? DataModule->MasterTable_ : nullptr;
  // The dialog needs a current group to work on, so a closed or empty master table disables the
  // button too.
  const bool enabled = shown && !GetReadOnlyApplet() && master && master->Active() && !master->IsEmpty();
  SetToolbarButton(ParamOverrideButton, true, enabled, false);
}

void TOVPlanningWIGsForm::ToolbarButtonClick(int32_t cookie, bool down) {
  TOVItemGroupMembersForm::ToolbarButtonClick(cookie, down);
  // The base class has seen the click already; clicks on other buttons end here.
  if (cookie != ParamOverrideButton || ParamOverrideButton < 0) return;
  try {
    ParamOverrideDialog->SetFont(font());
    ParamOverrideDialog->Execute();
  } catch (const Exception& error) {
    PWShowError(error.Message());
  }
  // Runs after an error as well, because the dialog may have changed the group before it failed.
  RefreshContext();
}

void TOVPlanningWIGsForm::TransactionReadOnlyChanged() {
  TOVItemGroupMembersForm::TransactionReadOnlyChanged();
  UpdateParamOverrideButton();
}

void TOVPlanningWIGsForm::UserPreferencesChange() {
  TOVItemGroupMembersForm::UserPreferencesChange();
  // An open dialog would otherwise keep the old font; ToolbarButtonClick sets it again before
  // showing.
  ParamOverrideDialog->SetFont(font());
}

void TOVPlanningWIGsForm::ParamOverrideDialogGetImageIndex(TField* field, int& imageIndex) {
  // Leaves the index as the caller set it when there is no level to show.
  if (!field || field->IsNull()) return;
  // The const reference keeps a temporary pointer alive until the method ends, so the mapper can
  // be used below.
  const ComPtr<IOVMapper>& mapper = DataModule ? DataModule->TypeStatusMapper : ComPtr<IOVMapper>();
  // The mapper turns the stored value back into the class type number. Without a mapper the field
  // is taken to hold that number itself.
  const int32_t type = mapper ? mapper->ReverseMap(OleVariant(kPWClassTypeDomain), field->Value()).ToInteger()
                              : field->AsInteger();
  // Three types share the item picture. An unlisted type changes nothing, so the caller's index
  // stands.
  switch (type) {
    case 15:
    case 17:
    case 43: imageIndex = ItemImage; break;
    case 24: imageIndex = SiteGroupImage; break;
    case 40: imageIndex = SiteImage; break;
    case 110: imageIndex = ItemGroupImage; break;
    default: break;
  }
}

void TOVPlanningWIGsForm::MasterGridEditButtonClick() {
  TOVTable& master = *DataModule->MasterTable_;
  if (!master.Active()) return;
  try {
    ComPtr<IOVIntlService> intl = GetIntlService();
    auto* dialog = TOVForm::Create<TOVAddInventoryPlanModalForm>(
        TOVContainedFormArgs{intl ? intl->GetResMsg(SPWAddSelectPolicy) : QString(),
                             QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
    // The dialog starts with no policy. One is preselected only if a group is current and its
    // pointer is above zero.
    dialog->SetPolicy(COVAPIInvalidRecordID);
    TField* link = master.FieldByName(QStringLiteral("inventoryPlanPolicyP"));
    if (!master.IsEmpty() && !link->IsNull() && link->AsInteger() > 0) dialog->SetPolicy(link->AsInteger());
    int32_t policy = COVAPIInvalidRecordID;
    QString code;
    const int result = dialog->Execute(policy, code);
    // The dialog is released before the result is tested, so cancelling frees it too. The policy
    // and code are held in locals and outlast it.
    dialog->Free();
    if (result != mrOk) return;
    // Reached only after OK, so cancelling never puts the group into edit mode.
    if (!IsEditMode(master.State())) master.Edit();
    // The invalid id is a valid answer here: it stands for no policy and clears the link.
    if (policy == COVAPIInvalidRecordID)
      link->Clear();
    else
      link->SetAsInteger(policy);
    // The code is written next to the link so that the grid shows the new policy at once. With
    // policy 12 and code "STD", the link becomes 12 and this field "STD".
    TField* shown = master.FieldByName(QStringLiteral("inventoryPlanPolicyP.code"));
    // The field may be read-only, so the flag is lifted for this write and then put back as it
    // was.
    const bool readOnly = shown->ReadOnly();
    shown->SetReadOnly(false);
    if (policy == COVAPIInvalidRecordID)
      shown->Clear();
    else
      shown->SetAsString(code);
    shown->SetReadOnly(readOnly);
  } catch (const Exception& error) {
    PWShowError(error.Message());
  }
}

void TOVPlanningWIGsForm::MasterGridCanEditAcceptKey(QChar, bool& accept) {
  // The selected index can lie outside the columns, which then counts as no column and refuses the
  // key.
  TColumn* column = MasterGrid->SelectedIndex() >= 0 && MasterGrid->SelectedIndex() < MasterGrid->Columns().Count()
                        ? MasterGrid->Columns().Items(MasterGrid->SelectedIndex())
                        : nullptr;
  TField* field = column && DataModule ? DataModule->MasterTable_->FindField(column->FieldName()) : nullptr;
  // Typing needs a field and column that are both writable. In "Number of Items" the column is
  // read-only, so the key is refused.
  accept = field && !field->ReadOnly() && !column->ReadOnly();
}

// While its page is hidden the applet does not follow the selector; PageShown refreshes the
// context when it comes back.
bool TOVPlanningWIGsForm::TakesNotifications() const { return MasterGrid->isVisible(); }

void TOVPlanningWIGsForm::FollowSelectedItem(int32_t item) {
  TOVPlanningWIGsDataModule& m = *DataModule;
  // An item the selection table cannot find leaves the groups and the caption untouched.
  if (!m.SelectionMasterTable_->FindRecordID(item)) return;
  TField* pointer = m.SelectionMasterTable_->FieldByName(kPWGroupPointer);
  // A null pointer becomes the invalid id, so it fails the test for a real group below.
  const int32_t group = pointer->IsNull() ? COVAPIInvalidRecordID : pointer->AsInteger();
  // An item of no group leaves the groups where they are.
  if (group > 0 && !(m.MasterTable_->FindRecordID(group) && m.DetailTable_->FindRecordID(item))) {
    // Reached when the item's group is known but cannot be shown. For item 7 of group 3, the
    // master must first find 3 and the detail then 7; the order matters because the detail holds
    // the items of the current group. Closing the tables avoids showing a group that is not the
    // item's.
    m.CloseDataSets();
    AddToCompoundAppletCaption(QString());
  }
  // Skipped if the tables were just closed, since a closed table cannot be refreshed.
  if (m.MasterTable_->Active()) m.MasterTable_->Refresh();
}

void TOVPlanningWIGsForm::PublishGroup(IOVMasterData* own) {
  TOVTable& master = *DataModule->MasterTable_;
  const int32_t group = master.Active() && !master.IsEmpty() ? master.GetRecordID() : COVAPIInvalidRecordID;
  // No current group is published as Null, so that listeners do not keep the id of an earlier one.
  if (group == COVAPIInvalidRecordID) {
    own->Add(Traits.GroupKey, 0, OleVariant::Null());
    return;
  }
  own->Add(Traits.GroupKey, 0, OleVariant(group));
  TField* policy = master.FieldByName(QStringLiteral("inventoryPlanPolicyP"));
  // A group without a policy publishes 0 and not Null.
  own->Add(kPWPolicyKey, 0, OleVariant(int32_t(policy->IsNull() ? 0 : policy->AsInteger())));
}

// Does the work for both directions. The item must be a member already or not, as memberWanted
// says, and toGroup decides whether its pointer is set to the current group or cleared.
void TOVPlanningWIGsForm::MoveSelectedItem(int32_t item, bool memberWanted, bool toGroup) {
  if (item == COVAPIInvalidRecordID || !DataModule) return;
  TOVPlanningWIGsDataModule& m = *DataModule;
  m.Guarded([&] {
    // Read before the change, because the refreshes below can move the master table off this
    // group.
    const int32_t group = m.GroupID();
    if (group == COVAPIInvalidRecordID || !m.SelectionMasterTable_->FindRecordID(item)) return;
    // A repeated drop finds the item already held and does nothing. A removal likewise ignores an
    // item that is not in the current group, so it cannot clear a pointer to some other group.
    if (m.DetailHolds(item) != memberWanted) return;
    // With group 5 current, a joining item 7 gets the pointer 5; an item taken out gets null.
    m.ChangeSelectedItem([&] {
      TField* pointer = m.SelectionMasterTable_->FieldByName(kPWGroupPointer);
      if (toGroup)
        pointer->SetAsInteger(group);
      else
        pointer->Clear();
    });
    // Both tables are stale after the change: the master shows the number of items, the detail
    // lists them. The last step returns to the group the user was on.
    m.MasterTable_->Refresh();
    m.DetailTable_->Refresh();
    m.MasterTable_->FindRecordID(group);
  });
}

void TOVPlanningWIGsForm::AffectWarehouseItem(int32_t item) { MoveSelectedItem(item, false, true); }

void TOVPlanningWIGsForm::RemoveWarehouseItem(int32_t item) { MoveSelectedItem(item, true, false); }

void TOVPlanningWIGsForm::AddDroppedItem(int32_t item, int32_t group) {
  // The drop may land on a group that is not current. MoveSelectedItem takes its target from the
  // master's position, so the master has to move there first.
  DataModule->MasterTable_->FindRecordID(group);
  AffectWarehouseItem(item);
}

void TOVPlanningWIGsForm::NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) {
  // Hidden with its page, the button goes off too.
  if (id == ItemGroupingPageChangedToken && params.ToInteger() != Traits.PageIndex) UpdateParamOverrideButton();
  // The base class gets the message in either case. Index 0 has just updated the button for
  // leaving; index 1 means this page shows, which PageShown handles.
  TOVItemGroupMembersForm::NotificationFromContainer(id, params, passOn);
}

void TOVPlanningWIGsForm::PageShown() {
  // The active page has changed, so the button can become available again. The base version of
  // this step only refreshes the context.
  UpdateParamOverrideButton();
  RefreshContext();
}
