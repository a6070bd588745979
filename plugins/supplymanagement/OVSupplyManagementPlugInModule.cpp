// The supply management plug-in's module: one plug-in per creation.

#include "platform/registry/ComRegistration.h"
#include "plugins/supplymanagement/OVSupplyManagementPlugIn_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVSupplyManagementPlugIn>> plugInFactory(
    ComServer(), CLASS_OVSupplyManagementPlugIn20, SupplyManagementPlugInProgID,
    QStringLiteral("OVSupplyManagementPlugIn20"));
}  // namespace
