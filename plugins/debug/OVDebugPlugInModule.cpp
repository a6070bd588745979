// The debug plug-in's module: one plug-in per creation.

#include "platform/registry/ComRegistration.h"
#include "plugins/debug/OVDebugPlugIn_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVDebugPlugIn>> plugInFactory(ComServer(), CLASS_OVDebugPlugIn20,
                                                                       DebugPlugInProgID,
                                                                       QStringLiteral("OVDebugPlugIn20"));
}  // namespace
