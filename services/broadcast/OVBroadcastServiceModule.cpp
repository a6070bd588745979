// The broadcast service's module: one class, one instance per creation.

#include "platform/registry/ComRegistration.h"
#include "services/broadcast/OVBroadcastService_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVBroadcastService>> factory(
    ComServer(), TGUID::Literal("{0AAA0644-8A2B-11D2-9BD5-00805F4955AC}"),
    QStringLiteral("OVBroadcastService.OVBroadcastService20"), QStringLiteral("OVBroadcastService20"));
}  // namespace
