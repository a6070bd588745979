/*
 * Shows buyers/planners in a grid and keeps their item links in step with the item selector. The
 * base form drives the applet through the overridden hooks. Selecting an item moves the data
 * module's item cursor and refreshes the grid, while dropping or removing an item positions both
 * cursors and then asks the data module to change the link. The link calls take no ids, so the
 * cursors must be right before them.
 */
#include "plugins/materialmanagement/OVBuyerPlanner_FRM.h"

#include "data/OVAPI_UNT.h"
#include "grids/OVDBGrid_CMP.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/DBGrids.h"

namespace buyer_planner_form {

const TFormResourceRegistration buyerPlannerResource(TOVBuyerPlannerForm::StaticClass(), [](TComponent& instance) {
  static_cast<TForm&>(instance).SetCaption(QStringLiteral("Buyer/Planner"));
});
const TOVDataAppletClassRegistration<TOVBuyerPlannerForm> buyerPlannerOperations;

TItemGroupMembersTraits BuyerPlannerTraits() {
  TItemGroupMembersTraits traits;
  traits.MasterHeader = QStringLiteral("Buyers/Planners");
  traits.GroupKey = QStringLiteral("BOBuyerPlanner.Id");
  traits.SelectedViewProperty = QStringLiteral("BuyerPlannerPickerSelectedView");
  traits.RemovedViews = {QStringLiteral("Buyer/Planner/Family/Item"), QStringLiteral("Buyer/Planner/Item")};
  traits.SelectViewFirst = false;
  traits.SelectorFollowsApplet = true;
  traits.PageIndex = 0;
  return traits;
}

}  // namespace buyer_planner_form

using namespace buyer_planner_form;

TOVBuyerPlannerForm::TOVBuyerPlannerForm(const TOVContainedFormArgs& args)
    : TOVItemGroupMembersForm(args, BuyerPlannerTraits()) {
  AddColumn(MasterGrid, "code", "Buyer/Planner", 120);
  AddColumn(MasterGrid, "description", "Buyer/Planner Description", 200);
  AddColumn(MasterGrid, "calculated_isLinkedTo", "Selected Item Linked to", 140);
  AddColumn(MasterGrid, "warehouseItemPV.Count()", "Number of Items", 100)->SetReadOnly(true);
  MasterGrid->Columns().SetState(csCustomized);
  // The code's editability depends on whether a row is being inserted, so it is set again on each
  // state change.
  FormMasterDS->OnStateChange = [this](TObject*) { DSStateChange(); };
}

TOVItemGroupMembersDataModule* TOVBuyerPlannerForm::CreateDataModule() {
  DataModule = TDataModule::Create<TOVBuyerPlannerDataModule>(this);
  return DataModule;
}

void TOVBuyerPlannerForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVItemGroupMembersForm::RequiredClasses(list);
  list.Add(OleVariant(QStringLiteral("BOBuyerPlanner")), false, false);
}

void TOVBuyerPlannerForm::FollowSelectedItem(int32_t item) {
  DataModule->SelectionMasterTable_->FindRecordID(item);
  // "Selected Item Linked to" computed for the new item.
  DataModule->MasterTable_->Refresh();
}

// A closed or empty table publishes the key with null, so details still find the key but no
// buyer/planner under it.
void TOVBuyerPlannerForm::PublishGroup(IOVMasterData* own) {
  const int32_t buyer = DataModule->MasterTable_->Active() && !DataModule->MasterTable_->IsEmpty()
                            ? DataModule->MasterTable_->GetRecordID()
                            : COVAPIInvalidRecordID;
  own->Add(Traits.GroupKey, 0, buyer == COVAPIInvalidRecordID ? OleVariant::Null() : OleVariant(buyer));
}

void TOVBuyerPlannerForm::SetSelectedItemCount(int count) {
  TOVItemGroupMembersForm::SetSelectedItemCount(count);
  if (!DataModule) return;
  TField* linked = DataModule->MasterTable_->FindField(QStringLiteral("calculated_isLinkedTo"));
  // The link mark refers to one item: counts 0 and 1 show it, 2 hides it.
  const bool shown = count < 2;
  // Leaving when nothing changes avoids a needless refresh of the master table.
  if (!linked || linked->Visible() == shown) return;
  linked->SetVisible(shown);
  // The columns are customized, so the column is switched along with its field.
  for (int i = 0; i < MasterGrid->Columns().Count(); ++i)
    if (TColumn* column = MasterGrid->Columns().Items(i); column->FieldName() == linked->FieldName())
      column->SetVisible(shown);
  if (DataModule->MasterTable_->Active()) DataModule->MasterTable_->Refresh();
}

// The code can be typed while a row is inserted and is locked once the row exists. Field and
// column are both set, and an inactive source is skipped.
void TOVBuyerPlannerForm::DSStateChange() {
  if (!DataModule || FormMasterDS->State() == dsInactive) return;
  const bool inserting = DataModule->MasterTable_->State() == dsInsert;
  if (TField* code = DataModule->MasterTable_->FindField(QStringLiteral("code"))) code->SetReadOnly(!inserting);
  for (int i = 0; i < MasterGrid->Columns().Count(); ++i)
    if (TColumn* column = MasterGrid->Columns().Items(i); column->FieldName() == QLatin1String("code"))
      column->SetReadOnly(!inserting);
}

void TOVBuyerPlannerForm::AddDroppedItem(int32_t item, int32_t buyer) {
  if (!IDIsClass(item, WarehouseItemClass())) return;
  DataModule->SelectionMasterTable_->FindRecordID(item);
  DataModule->MasterTable_->FindRecordID(buyer);
  DataModule->LinkSelectedItem();
}

void TOVBuyerPlannerForm::RemoveItem(int32_t item) {
  // The current buyer/planner is read before the item cursor moves and is found again afterwards,
  // so the unlink applies to the one that was current on entry.
  const int32_t buyer = DataModule->BuyerPlannerID();
  DataModule->SelectionMasterTable_->FindRecordID(item);
  DataModule->MasterTable_->FindRecordID(buyer);
  DataModule->UnlinkSelectedItem();
}
