// The auto-navigation service's module: one class, one instance per creation.

#include "platform/registry/ComRegistration.h"
#include "services/autonav/OVAutoNavService_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVAutoNavService>> factory(
    ComServer(), TGUID::Literal("{615DD362-D020-11D2-8FD0-0008C70A56B5}"),
    QStringLiteral("OVAutoNavService.OVAutoNavService20"), QStringLiteral("OVAutoNavService20"));
}  // namespace
