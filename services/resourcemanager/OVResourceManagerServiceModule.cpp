// The resource manager service's module: one class, one instance per creation.

#include "platform/registry/ComRegistration.h"
#include "services/resourcemanager/OVResourceManagerService_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVResourceManagerService>> factory(
    ComServer(), TGUID::Literal("{FF4BB9F3-3E38-11D3-8FF7-0008C70A56B5}"),
    QStringLiteral("OVResourceManagerService.OVResourceManagerService20"),
    QStringLiteral("OVResourceManagerService20"));
}  // namespace
