// The buckets plug-in's module: one plug-in per creation.

#include "platform/registry/ComRegistration.h"
#include "plugins/buckets/OVBucketsPlugIn_CO.h"

OV_COM_SERVER_MODULE()

namespace {
// As a namespace-scope constant, this ties the class ID and ProgID to TOVBucketsPlugin during
// static initialisation, so no explicit registration call is needed here.
const TStaticFactory<TAutoObjectFactory<TOVBucketsPlugin>> plugInFactory(ComServer(), CLASS_OVBucketsPlugIn20,
                                                                          BucketsPlugInProgID,
                                                                          QStringLiteral("OVBucketsPlugIn20"));
}  // namespace
