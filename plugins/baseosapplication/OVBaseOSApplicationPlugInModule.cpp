// The base object-server application plug-in's module: one plug-in per creation.

#include "platform/registry/ComRegistration.h"
#include "plugins/baseosapplication/OVBaseOSApplicationPlugIn_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVBaseOSApplicationPlugIn>> plugInFactory(
    ComServer(), CLASS_OVBaseOSApplicationPlugIn20, BaseOSApplicationPlugInProgID,
    QStringLiteral("OVBaseOSApplicationPlugIn20"));
}  // namespace
