// The event-log service's module: one class, one instance per creation.

#include "platform/registry/ComRegistration.h"
#include "services/eventlog/OVEventLogService_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVEventLogService>> factory(
    ComServer(), TGUID::Literal("{D6B89AC8-437C-11D3-8FFA-0008C70A56B5}"),
    QStringLiteral("OVEventLogService.OVEventLogService20"), QStringLiteral("OVEventLogService20"));
}  // namespace
