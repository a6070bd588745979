// The process modelling plug-in's module: one plug-in per creation.

#include "platform/registry/ComRegistration.h"
#include "plugins/processmodeling/OVProcessModelingPlugin_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVProcessModelingPlugIn>> plugInFactory(
    ComServer(), CLASS_OVProcessModelingPlugIn20, ProcessModelingPlugInProgID,
    QStringLiteral("OVProcessModelingPlugIn20"));
}  // namespace
