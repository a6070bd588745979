// The material management plug-in's module: one plug-in per creation.

#include "platform/registry/ComRegistration.h"
#include "plugins/materialmanagement/OVMaterialManagementPlugIn_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVMaterialManagementPlugIn>> plugInFactory(
    ComServer(), CLASS_OVMaterialManagementPlugIn20, MaterialManagementPlugInProgID,
    QStringLiteral("OVMaterialManagementPlugIn20"));
}  // namespace
