// The object-server demo plug-in's module: one plug-in per creation.

#include "platform/registry/ComRegistration.h"
#include "plugins/osdemo/OVOSDemoPlugIn_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVOSDemoPlugIn>> plugInFactory(ComServer(), CLASS_OVOSDemoPlugIn20,
                                                                        OSDemoPlugInProgID,
                                                                        QStringLiteral("OVOSDemoPlugIn20"));
}  // namespace
