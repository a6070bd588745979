// The demo plug-in's module: one plug-in per creation.

#include "platform/registry/ComRegistration.h"
#include "plugins/demo/OVDemoPlugIn_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVDemoPlugIn>> plugInFactory(ComServer(), CLASS_OVDemoPlugIn20,
                                                                      DemoPlugInProgID,
                                                                      QStringLiteral("OVDemoPlugIn20"));
}  // namespace
