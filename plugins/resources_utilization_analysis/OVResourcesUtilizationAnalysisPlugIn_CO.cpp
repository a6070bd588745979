#include "plugins/resources_utilization_analysis/OVResourcesUtilizationAnalysisPlugIn_CO.h"

#include "plugins/resources_utilization_analysis/OVResourcesUtilisationConsumingSOForm_FRM.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilizationAnalysisForm_FRM.h"
#include "plugins/resources_utilization_analysis/OVCapacityUtilizationForm_FRM.h"

namespace {

constexpr int32_t SGraphicalAnalysisName = 13901;
constexpr int32_t SGraphicalAnalysisHint = 13902;

template <class T>
TOVContainedFormClass Form() {
  return TOVContainedFormClass::Of<T>();
}

}  // namespace

void TOVResourcesUtilizationAnalysisPlugIn::PlugInInit(const OleVariant& browserInfos) {
  TOVPlugIn::PlugInInit(browserInfos);
  FName = SGraphicalAnalysisName;
  FHint = SGraphicalAnalysisHint;
  FGUID = ResourcesUtilizationAnalysisPlugInGUID;

  const OleVariant none = OleVariant::Null();
  const struct {
    const QString& guid;
    int32_t name;
    int32_t hint;
    TOVContainedFormClass formClass;
  } verbs[] = {
      {ResourceUtilizationVerbGUID, 13903, 13905, Form<TOVResourcesUtilisationAnalysistForm>()},
      {ResourcePlanVerbGUID, 13904, 13906, Form<TOVResourcesUtilisationConsumingSOForm>()},
      {CapacityUtilizationVerbGUID, 13953, 13954, Form<TOVCapacityUtilizationForm>()},
  };
  for (const auto& verb : verbs)
    AddVerb(verb.guid, verb.name, verb.hint, VerbTypeApplet, verb.formClass, none, {}, {});
}
