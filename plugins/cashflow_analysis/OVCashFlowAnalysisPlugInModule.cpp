// The cash-flow analysis plug-in's module: one plug-in per creation.

#include "platform/registry/ComRegistration.h"
#include "plugins/cashflow_analysis/OVCashFlowAnalysisPlugIn_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVCashFlowAnalysisPlugIn>> plugInFactory(
    ComServer(), CLASS_OVCashFlowAnalysisPlugIn20, CashFlowAnalysisPlugInProgID,
    QStringLiteral("OVCashFlowAnalysisPlugIn20"));
}  // namespace
