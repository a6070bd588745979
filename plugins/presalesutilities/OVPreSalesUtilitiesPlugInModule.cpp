// The presales utilities plug-in's module: one plug-in per creation.

#include "platform/registry/ComRegistration.h"
#include "plugins/presalesutilities/OVPreSalesUtilitiesPlugIn_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVPreSalesUtilitiesPlugIn>> plugInFactory(
    ComServer(), CLASS_OVPreSalesUtilitiesPlugIn20, PreSalesUtilitiesPlugInProgID,
    QStringLiteral("OVPreSalesUtilitiesPlugIn20"));
}  // namespace
