#include "plugins/resources_utilization_analysis/OVResourcesUtilizationAnalysisPlugIn_CO.h"

#include "plugins/resources_utilization_analysis/OVResourcesUtilisationConsumingSOForm_FRM.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilizationAnalysisForm_FRM.h"
#include "plugins/resources_utilization_analysis/OVCapacityUtilizationForm_FRM.h"
#include "plugins/common/OVAppletParts_UNT.h"

namespace {

constexpr int32_t SGraphicalAnalysisName = 13901;
constexpr int32_t SGraphicalAnalysisHint = 13902;

}  // namespace

void TOVResourcesUtilizationAnalysisPlugIn::PlugInInit(const OleVariant& browserInfos) {
  TOVPlugIn::PlugInInit(browserInfos);
  using namespace applet_parts;
  SetUpAppletPlugIn(*this, SGraphicalAnalysisName, SGraphicalAnalysisHint, ResourcesUtilizationAnalysisPlugInGUID,
                    {{ResourceUtilizationVerbGUID, 13903, 13905, AppletForm<TOVResourcesUtilisationAnalysistForm>()},
                     {ResourcePlanVerbGUID, 13904, 13906, AppletForm<TOVResourcesUtilisationConsumingSOForm>()},
                     {CapacityUtilizationVerbGUID, 13953, 13954, AppletForm<TOVCapacityUtilizationForm>()}});
}
