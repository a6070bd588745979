// The application plug-in's module: one plug-in per creation.

#include "platform/registry/ComRegistration.h"
#include "plugins/application/OVApplicationPlugIn_CO.h"

// Sets up the library as a COM server and registers, during static initialisation, the factory
// that creates TOVApplicationPlugIn by class id or ProgID.
OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVApplicationPlugIn>> plugInFactory(ComServer(), CLASS_OVApplicationPlugIn20,
                                                                             ApplicationPlugInProgID,
                                                                             QStringLiteral("OVApplicationPlugIn20"));
}  // namespace
