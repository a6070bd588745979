// The transaction plug-in's module: one plug-in per creation.

#include "platform/registry/ComRegistration.h"
#include "plugins/transaction/OVTransactionPlugIn_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVTransactionPlugIn>> plugInFactory(
    ComServer(), CLASS_OVTransactionPlugIn20, TransactionPlugInProgID, QStringLiteral("OVTransactionPlugIn20"));
}  // namespace
