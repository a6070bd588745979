// The plan monitor plug-in's module: one plug-in per creation.

#include "platform/registry/ComRegistration.h"
#include "plugins/planmonitor/OVPlanMonitorPlugIn_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVPlanMonitorPlugIn>> plugInFactory(
    ComServer(), CLASS_OVPlanMonitorPlugIn20, PlanMonitorPlugInProgID, QStringLiteral("OVPlanMonitorPlugIn20"));
}  // namespace
