// The reports plug-in's module: one plug-in per creation.

#include "platform/registry/ComRegistration.h"
#include "plugins/reports/OVReportsPlugIn_CO.h"

OV_COM_SERVER_MODULE()

namespace {
// Constructed during static initialisation, so the factory is bound to its class ID and ProgID
// before the module is asked for an object.
const TStaticFactory<TAutoObjectFactory<TOVReportsPlugIn>> plugInFactory(ComServer(), CLASS_OVReportsPlugIn20,
                                                                           ReportsPlugInProgID,
                                                                           QStringLiteral("OVReportsPlugIn20"));
}  // namespace
