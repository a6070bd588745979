// The plug-in: its registration and the seven applet verbs.
//
// - `TOVSupplyManagementPlugIn` ("OVSupplyManagementPlugIn.OVSupplyManagementPlugIn20", fourth in the default
//   profile's plug-ins) is visible: name 12417 "Supply Management", hint 12418, GUID
//   {31C768F1-AD49-11D1-BC5D-00805F536E80}. It overrides only `PlugInInit`, which adds seven applet verbs in order,
//   all with a Null caption (the name shows) and no menu path: Calendars, Resources, Resource Detail (hidden),
//   Resource Group Detail (hidden), Supply Plan, Supply Recommendations, Capacity Resource Detail Applet (hidden);
//   four are in its File > Modules submenu. The hidden verbs have no hint (the framework then hints the name) and
//   no glyph (the framework's default applet image).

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
