// The trace mirror's module: one class, one instance per creation.

#include "platform/registry/ComRegistration.h"
#include "services/codesite/OVCodeSiteTraceService_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVCodeSiteTraceService>> factory(
    ComServer(), TGUID::Literal("{0C4D3853-EE8B-11D2-8FD8-0008C70A56B5}"),
    QStringLiteral("OVCodeSiteTraceService.OVCodeSiteTraceService20"), QStringLiteral("OVCodeSiteTraceService20"));
}  // namespace
