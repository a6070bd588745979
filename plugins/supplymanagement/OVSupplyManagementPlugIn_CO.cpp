#include "plugins/supplymanagement/OVSupplyManagementPlugIn_CO.h"

#include "plugins/common/OVAppletVerbs_UNT.h"
#include "plugins/supplymanagement/OVCalendarForm_FRM.h"
#include "plugins/supplymanagement/OVCapacityResourceForm_FRM.h"
#include "plugins/supplymanagement/OVRecommendations_FRM.h"
#include "plugins/supplymanagement/OVResourceFormWithPicker_FRM.h"
#include "plugins/supplymanagement/OVResourceForm_FRM.h"
#include "plugins/supplymanagement/OVResourceGroupForm_FRM.h"
#include "plugins/supplymanagement/OVSupplyPlan_FRM.h"

namespace {

constexpr int32_t SSupplyManagementName = 12417;
constexpr int32_t SSupplyManagementHint = 12418;

}  // namespace

void TOVSupplyManagementPlugIn::PlugInInit(const OleVariant& browserInfos) {
  TOVPlugIn::PlugInInit(browserInfos);
  FName = SSupplyManagementName;
  FHint = SSupplyManagementHint;
  FGUID = SupplyManagementPlugInGUID;

  const OleVariant none = OleVariant::Null();
  AddAppletVerbs(*this, {
      {CalendarsVerbGUID, 12419, 12424, AppletForm<TOVCalendarForm>(), {}},
      {ResourcesVerbGUID, 12420, 12425, AppletForm<TOVResourceFormWithPicker>(), {}},
      {ResourceDetailVerbGUID, 12421, none, AppletForm<TOVResourceForm>(), {ovvoHidden}},
      {ResourceGroupDetailVerbGUID, 12422, none, AppletForm<TOVResourceGroupForm>(), {ovvoHidden}},
      {SupplyPlanVerbGUID, 12423, 12426, AppletForm<TOVSupplyPlanForm>(), {}},
      {SupplyRecommendationsVerbGUID, 12438, 12439, AppletForm<TOVRecommendationsForm>(), {}},
      {CapacityResourceDetailVerbGUID, 12464, none, AppletForm<TOVCapacityResourceForm>(), {ovvoHidden}},
  });
}
