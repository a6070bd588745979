// The internationalisation service's module: one class, one instance per
// creation.

#include "platform/registry/ComRegistration.h"
#include "services/intl/OVIntlService_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVIntlService>> factory(
    ComServer(), TGUID::Literal("{030853A2-D7C0-11D2-9BE4-00805F4955AC}"),
    QStringLiteral("OVIntlService.OVIntlService20"), QStringLiteral("OVIntlService20"));
}  // namespace
