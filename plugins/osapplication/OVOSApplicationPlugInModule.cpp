// The object-server application plug-in's module: one plug-in per creation.

#include "platform/registry/ComRegistration.h"
#include "plugins/osapplication/OVOSApplicationPlugIn_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVOSApplicationPlugIn>> plugInFactory(
    ComServer(), CLASS_OVOSApplicationPlugIn20, OSApplicationPlugInProgID, QStringLiteral("OVOSApplicationPlugIn20"));
}  // namespace
