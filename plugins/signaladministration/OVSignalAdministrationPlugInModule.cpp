// The signal administration plug-in's module: one plug-in per creation.

#include "platform/registry/ComRegistration.h"
#include "plugins/signaladministration/OVSignalAdministrationPlugIn_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVSignalAdministrationPlugIn>> plugInFactory(
    ComServer(), CLASS_OVSignalAdministrationPlugIn20, SignalAdministrationPlugInProgID,
    QStringLiteral("OVSignalAdministrationPlugIn20"));
}  // namespace
