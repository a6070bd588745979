// The synchronized planning plug-in's module: one plug-in per creation.

#include "platform/registry/ComRegistration.h"
#include "plugins/synchronized_planning/OVSynchronizedPlanningPlugIn_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVSynchronizedPlanningPlugIn>> plugInFactory(
    ComServer(), CLASS_OVSynchronizedPlanningPlugIn20, SynchronizedPlanningPlugInProgID,
    QStringLiteral("OVSynchronizedPlanningPlugIn20"));
}  // namespace
