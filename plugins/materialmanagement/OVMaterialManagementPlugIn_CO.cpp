/*
 * Describes the plug-in to the browser and ties its eight verbs to the forms they open. PlugInInit
 * lets the base class initialize first, then sets the name, hint and GUID and adds the verbs from
 * one table.
 */
#include "plugins/materialmanagement/OVMaterialManagementPlugIn_CO.h"

#include "plugins/common/OVAppletVerbs_UNT.h"
#include "plugins/materialmanagement/OVAllocationForm_FRM.h"
#include "plugins/materialmanagement/OVBuyerPlanner_FRM.h"
#include "plugins/materialmanagement/OVInventoryPlan_FRM.h"
#include "plugins/materialmanagement/OVItemDetail_FRM.h"
#include "plugins/materialmanagement/OVItemForm_FRM.h"
#include "plugins/materialmanagement/OVItemGrouping_FRM.h"
#include "plugins/materialmanagement/OVPlanningWIGs_FRM.h"

namespace {

constexpr int32_t SMaterialManagementName = 16101;
constexpr int32_t SMaterialManagementHint = 16102;

}  // namespace

void TOVMaterialManagementPlugIn::PlugInInit(const OleVariant& browserInfos) {
  TOVPlugIn::PlugInInit(browserInfos);
  FName = SMaterialManagementName;
  FHint = SMaterialManagementHint;
  FGUID = MaterialManagementPlugInGUID;

  // Item Detail has no second text number, so its row passes Null in that place.
  const OleVariant none = OleVariant::Null();
  // A row holds the verb's GUID, its two text numbers, the maker of its form and its options. Six
  // rows carry ovvoHidden; Items and Item Groups do not.
  AddAppletVerbs(*this, {
      {ItemsVerbGUID, 16103, 16107, AppletForm<TOVItemForm>(), {}},
      {ItemDetailVerbGUID, 16104, none, AppletForm<TOVItemDetailForm>(), {ovvoHidden}},
      {AllocationFromVerbGUID, 16105, 16108, AppletForm<TOVAllocationFromForm>(), {ovvoHidden}},
      {AllocationForVerbGUID, 16106, 16109, AppletForm<TOVAllocationForForm>(), {ovvoHidden}},
      {BuyerPlannerVerbGUID, 16115, 16116, AppletForm<TOVBuyerPlannerForm>(), {ovvoHidden}},
      {ItemGroupsVerbGUID, 16118, 16120, AppletForm<TOVItemGroupingForm>(), {}},
      {PlanningItemGroupsVerbGUID, 16119, 16121, AppletForm<TOVPlanningWIGsForm>(), {ovvoHidden}},
      {InventoryPlanVerbGUID, 16123, 16124, AppletForm<TOVInventoryPlanForm>(), {ovvoHidden}},
  });
}
