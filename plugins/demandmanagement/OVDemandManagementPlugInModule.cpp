// The demand management plug-in's module: one plug-in per creation.

#include "platform/registry/ComRegistration.h"
#include "plugins/demandmanagement/OVDemandManagementPlugIn_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVDemandManagementPlugIn>> plugInFactory(
    ComServer(), CLASS_OVDemandManagementPlugIn20, DemandManagementPlugInProgID,
    QStringLiteral("OVDemandManagementPlugIn20"));
}  // namespace
