// The object-server debug plug-in's module: one plug-in per creation.

#include "platform/registry/ComRegistration.h"
#include "plugins/osdebug/OVOSDebugPlugIn_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVOSDebugPlugIn>> plugInFactory(ComServer(), CLASS_OVOSDebugPlugIn20,
                                                                         OSDebugPlugInProgID,
                                                                         QStringLiteral("OVOSDebugPlugIn20"));
}  // namespace
