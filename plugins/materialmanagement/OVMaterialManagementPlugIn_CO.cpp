#include "plugins/materialmanagement/OVMaterialManagementPlugIn_CO.h"

#include "plugins/materialmanagement/OVAllocationForm_FRM.h"
#include "plugins/materialmanagement/OVItemDetail_FRM.h"
#include "plugins/materialmanagement/OVItemForm_FRM.h"
#include "plugins/materialmanagement/OVInventoryPlan_FRM.h"
#include "plugins/materialmanagement/OVItemGrouping_FRM.h"
#include "plugins/materialmanagement/OVBuyerPlanner_FRM.h"
#include "plugins/materialmanagement/OVPlanningWIGs_FRM.h"

namespace {

constexpr int32_t SMaterialManagementName = 16101;
constexpr int32_t SMaterialManagementHint = 16102;

template <class T>
TOVContainedFormClass Form() {
  return TOVContainedFormClass::Of<T>();
}

}  // namespace

void TOVMaterialManagementPlugIn::PlugInInit(const OleVariant& browserInfos) {
  TOVPlugIn::PlugInInit(browserInfos);
  FName = SMaterialManagementName;
  FHint = SMaterialManagementHint;
  FGUID = MaterialManagementPlugInGUID;

  const OleVariant none = OleVariant::Null();
  const struct {
    const QString& guid;
    int32_t name;
    OleVariant hint;
    TOVContainedFormClass formClass;
    TOVVerbOptions options;
  } verbs[] = {
      {ItemsVerbGUID, 16103, 16107, Form<TOVItemForm>(), {}},
      {ItemDetailVerbGUID, 16104, none, Form<TOVItemDetailForm>(), {ovvoHidden}},
      {AllocationFromVerbGUID, 16105, 16108, Form<TOVAllocationFromForm>(), {ovvoHidden}},
      {AllocationForVerbGUID, 16106, 16109, Form<TOVAllocationForForm>(), {ovvoHidden}},
      {BuyerPlannerVerbGUID, 16115, 16116, Form<TOVBuyerPlannerForm>(), {ovvoHidden}},
      {ItemGroupsVerbGUID, 16118, 16120, Form<TOVItemGroupingForm>(), {}},
      {PlanningItemGroupsVerbGUID, 16119, 16121, Form<TOVPlanningWIGsForm>(), {ovvoHidden}},
      {InventoryPlanVerbGUID, 16123, 16124, Form<TOVInventoryPlanForm>(), {ovvoHidden}},
  };
  for (const auto& verb : verbs)
    AddVerb(verb.guid, verb.name, verb.hint, VerbTypeApplet, verb.formClass, none, verb.options, {});
}
