/*
 * Keeps the links between the selected item and the buyers/planners, shown as a tick on each row
 * of the master table. The IDs linked to the item are cached in SelectedItemLinks, reloaded when
 * the selection's data changes, and read by the calculated tick field. Changing a tick, or calling
 * LinkSelectedItem or UnlinkSelectedItem, ends in ChangeLink, which writes the link, refreshes the
 * tables and returns to the same buyer/planner.
 */
#include "plugins/materialmanagement/OVBuyerPlanner_DM.h"

#include <algorithm>

#include "data/OVAPI_UNT.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/Forms.h"

namespace buyer_planner_dm {

const QString kBPLinkIndex = QStringLiteral("warehouseItemGroupPV");

const TFormResourceRegistration buyerPlannerModuleResource(TOVBuyerPlannerDataModule::StaticClass(),
                                                           [](TComponent& instance) {
  auto& m = static_cast<TOVBuyerPlannerDataModule&>(instance);
  // Both tables read the same class, so a record ID from the selection's links can be compared
  // directly with one from the master table.
  m.SelectionDetailTable_->SetTableName(QStringLiteral("BOBuyerPlanner"));
  m.MasterTable_->SetTableName(QStringLiteral("BOBuyerPlanner"));
});

}  // namespace buyer_planner_dm

using namespace buyer_planner_dm;

void TOVBuyerPlannerDataModule::Construct() {
  TOVItemGroupMembersDataModule::Construct();
  SelectionMasterDS->OnDataChange = [this](TObject*, TField*) { SelectionMasterDSDataChange(); };
  TOVTable& master = *MasterTable_;
  // The module's integer fields are read-only.
  AddField(master, "warehouseItemPV.Count()", true);
  AddField(master, "id", true);
  AddField(master, "code")->SetRequired(true);
  AddField(master, "description");
  auto* linked = AddCalculated<TBooleanField>(master, "calculated_isLinkedTo");
  linked->OnChange = [this](TField* f) { MasterTable_calculated_isLinkedToChange(f); };
  master.OnCalcFields = [this](TDataSet* d) { MasterTable_CalcFields(d); };
}

// Answers from the cached list, so it is only as fresh as the last LoadSelectedItemLinks.
bool TOVBuyerPlannerDataModule::IsSelectedItemLinkedTo(int32_t recordID) const {
  return std::find(SelectedItemLinks.begin(), SelectedItemLinks.end(), recordID) != SelectedItemLinks.end();
}

void TOVBuyerPlannerDataModule::LoadSelectedItemLinks() {
  Guarded([this] {
    TOVTable& links = *SelectionDetailTable_;
    // A closed table leaves the former list in place.
    if (!links.Active()) return;
    ++LinkListLoads;
    SelectedItemLinks.clear();
    for (links.First(); !links.Eof(); links.Next()) SelectedItemLinks.push_back(links.GetRecordID());
  });
}

void TOVBuyerPlannerDataModule::SelectionMasterDSDataChange() { LoadSelectedItemLinks(); }

void TOVBuyerPlannerDataModule::ChangeLink(bool link) {
  Guarded([&] {
    // Both IDs are taken before the refreshes below can move the cursors.
    const int32_t item = SelectedItemID(), buyer = BuyerPlannerID();
    if (item == COVAPIInvalidRecordID || buyer == COVAPIInvalidRecordID) return;
    // Already in the wanted state: no second link is created and no missing one destroyed.
    if (IsSelectedItemLinkedTo(buyer) == link) return;
    ChangeSelectedItem([&] {
      if (link)
        SelectionDetailTable_->CreateNNLink(kBPLinkIndex, item, buyer);
      else
        SelectionDetailTable_->DestroyNNLink(kBPLinkIndex, item, buyer);
    });
    if (link) {
      RefreshDataSets();
    } else {
      SelectionDetailTable_->Refresh();
      // Reads the refreshed table, so it must follow the Refresh.
      LoadSelectedItemLinks();
      DetailTable_->Refresh();
    }
    MasterTable_->FindRecordID(buyer);
  });
}

void TOVBuyerPlannerDataModule::LinkSelectedItem() { ChangeLink(true); }

void TOVBuyerPlannerDataModule::UnlinkSelectedItem() { ChangeLink(false); }

void TOVBuyerPlannerDataModule::MasterTable_CalcFields(TDataSet* dataSet) {
  auto* table = static_cast<TOVTable*>(dataSet);
  // Tells the OnChange handler that the value is being calculated and not ticked by the user;
  // otherwise drawing a row could change links.
  m_settingLinked = true;
  table->FieldByName(QStringLiteral("calculated_isLinkedTo"))->SetAsBoolean(IsSelectedItemLinkedTo(table->GetRecordID()));
  m_settingLinked = false;
}

void TOVBuyerPlannerDataModule::MasterTable_calculated_isLinkedToChange(TField* field) {
  if (m_settingLinked || MasterTable_->State() == dsCalcFields) return;
  // Read before the Cancel, which discards the tick.
  const bool linked = field->AsBoolean();
  // The tick is no change of the buyer/planner itself.
  if (IsEditMode(MasterTable_->State()) && MasterTable_->State() != dsInsert) MasterTable_->Cancel();
  if (linked)
    LinkSelectedItem();
  else
    UnlinkSelectedItem();
}
