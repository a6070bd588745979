// The multi-site process modelling plug-in's module: one plug-in per creation.

#include "platform/registry/ComRegistration.h"
#include "plugins/multisite/OVMultiSiteProcessModelingPlugin_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVMultiSiteProcessModelingPlugin>> plugInFactory(
    ComServer(), CLASS_OVMultiSiteProcessModelingPlugIn20, MultiSiteProcessModelingPlugInProgID,
    QStringLiteral("OVMultiSiteProcessModelingPlugIn20"));
}  // namespace
