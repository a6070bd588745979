// The inventory analysis plug-in's module: one plug-in per creation.

#include "platform/registry/ComRegistration.h"
#include "plugins/inventory_analysis/OVInventoryAnalysisPlugIn_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVInventoryAnalysisPlugIn>> plugInFactory(
    ComServer(), CLASS_OVInventoryAnalysisPlugIn20, InventoryAnalysisPlugInProgID,
    QStringLiteral("OVInventoryAnalysisPlugIn20"));
}  // namespace
