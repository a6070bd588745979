// The connection service's module: one class, one instance per creation.

#include "platform/registry/ComRegistration.h"
#include "services/connection/OVConnectionService_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVConnectionService>> factory(
    ComServer(), TGUID::Literal("{615DD371-D020-11D2-8FD0-0008C70A56B5}"),
    QStringLiteral("OVConnectionService.OVConnectionService20"), QStringLiteral("OVConnectionService20"));
}  // namespace
