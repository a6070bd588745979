// The top-tier service's module: one class, one instance per creation.

#include "platform/registry/ComRegistration.h"
#include "services/toptier/OVTopTierService_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVTopTierService>> factory(
    ComServer(), TGUID::Literal("{3098A9A3-D6E6-11D2-9BE4-00805F4955AC}"),
    QStringLiteral("OVTopTierService.OVTopTierService20"), QStringLiteral("OVTopTierService20"));
}  // namespace
