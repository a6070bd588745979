// The delivery analysis plug-in's module: one plug-in per creation.

#include "platform/registry/ComRegistration.h"
#include "plugins/deliveryanalysis/OVDeliveryAnalysisPlugIn_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVDeliveryAnalysisPlugIn>> plugInFactory(
    ComServer(), CLASS_OVDeliveryAnalysisPlugIn20, DeliveryAnalysisPlugInProgID,
    QStringLiteral("OVDeliveryAnalysisPlugIn20"));
}  // namespace
