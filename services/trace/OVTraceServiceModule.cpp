// The trace service's module: one class, one instance per creation.

#include "platform/registry/ComRegistration.h"
#include "services/trace/OVTraceService_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVTraceService>> factory(
    ComServer(), TGUID::Literal("{615DD36B-D020-11D2-8FD0-0008C70A56B5}"),
    QStringLiteral("OVTraceService.OVTraceService20"), QStringLiteral("OVTraceService20"));
}  // namespace
