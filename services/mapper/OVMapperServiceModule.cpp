// The mapper service's module: the service and the default mapper, one
// instance per creation.

#include "platform/registry/ComRegistration.h"
#include "services/mapper/OVMapperService_CO.h"
#include "services/mapper/OVMapper_O.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVMapperService>> serviceFactory(
    ComServer(), TGUID::Literal("{A9D89762-E12E-11D2-9BE8-00805F4955AC}"),
    QStringLiteral("OVMapperService.OVMapperService20"), QStringLiteral("OVMapperService20"));
const TStaticFactory<TAutoObjectFactory<TOVDefaultMapper>> defaultMapperFactory(
    ComServer(), CLASS_OVDefaultMapper, QStringLiteral("OVMapperService.OVDefaultMapper"),
    QStringLiteral("OVDefaultMapper"));
}  // namespace
