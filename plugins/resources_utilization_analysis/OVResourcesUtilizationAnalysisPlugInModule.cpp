// The resource utilisation analysis plug-in's module: one plug-in per creation.

#include "platform/registry/ComRegistration.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilizationAnalysisPlugIn_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVResourcesUtilizationAnalysisPlugIn>> plugInFactory(
    ComServer(), CLASS_OVResourcesUtilizationAnalysisPlugIn20, ResourcesUtilizationAnalysisPlugInProgID,
    QStringLiteral("OVResourcesUtilizationAnalysisPlugIn20"));
}  // namespace
