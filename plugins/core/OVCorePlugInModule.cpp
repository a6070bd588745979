// The core plug-in's module: one plug-in per creation.

#include "platform/registry/ComRegistration.h"
#include "plugins/core/OVCorePlugIn_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVCorePlugIn>> plugInFactory(ComServer(), CLASS_OVCorePlugIn20,
                                                                      CorePlugInProgID,
                                                                      QStringLiteral("OVCorePlugIn20"));
}  // namespace
