// The preferences service's module: one class, one instance per creation.

#include "platform/registry/ComRegistration.h"
#include "services/preferences/OVPreferencesService_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVPreferencesService>> factory(
    ComServer(), TGUID::Literal("{9BBC0B72-511C-4D1E-A8F2-7C0DD63048F4}"),
    QStringLiteral("OVPreferencesService.OVPreferencesService20"), QStringLiteral("OVPreferencesService20"));
}  // namespace
