#include "plugins/supplymanagement/OVSupplyManagementPlugIn_CO.h"

#include "plugins/supplymanagement/OVCalendarForm_FRM.h"
#include "plugins/supplymanagement/OVRecommendations_FRM.h"
#include "plugins/supplymanagement/OVResourceForm_FRM.h"
#include "plugins/supplymanagement/OVResourceFormWithPicker_FRM.h"
#include "plugins/supplymanagement/OVResourceGroupForm_FRM.h"
#include "plugins/supplymanagement/OVCapacityResourceForm_FRM.h"
#include "plugins/supplymanagement/OVSupplyPlan_FRM.h"

namespace {

constexpr int32_t SSupplyManagementName = 12417;
constexpr int32_t SSupplyManagementHint = 12418;

template <class T>
TOVContainedFormClass Form() {
  return TOVContainedFormClass::Of<T>();
}

}  // namespace

void TOVSupplyManagementPlugIn::PlugInInit(const OleVariant& browserInfos) {
  TOVPlugIn::PlugInInit(browserInfos);
  FName = SSupplyManagementName;
  FHint = SSupplyManagementHint;
  FGUID = SupplyManagementPlugInGUID;

  const OleVariant none = OleVariant::Null();
  const struct {
    const QString& guid;
    int32_t name;
    OleVariant hint;
    TOVContainedFormClass formClass;
    TOVVerbOptions options;
  } verbs[] = {
      {CalendarsVerbGUID, 12419, 12424, Form<TOVCalendarForm>(), {}},
      {ResourcesVerbGUID, 12420, 12425, Form<TOVResourceFormWithPicker>(), {}},
      {ResourceDetailVerbGUID, 12421, none, Form<TOVResourceForm>(), {ovvoHidden}},
      {ResourceGroupDetailVerbGUID, 12422, none, Form<TOVResourceGroupForm>(), {ovvoHidden}},
      {SupplyPlanVerbGUID, 12423, 12426, Form<TOVSupplyPlanForm>(), {}},
      {SupplyRecommendationsVerbGUID, 12438, 12439, Form<TOVRecommendationsForm>(), {}},
      {CapacityResourceDetailVerbGUID, 12464, none, Form<TOVCapacityResourceForm>(), {ovvoHidden}},
  };
  for (const auto& verb : verbs)
    AddVerb(verb.guid, verb.name, verb.hint, VerbTypeApplet, verb.formClass, none, verb.options, {});
}
