// The OLE drag service's module: one class, one instance per creation.

#include "platform/registry/ComRegistration.h"
#include "services/oledrag/OVOleDragService_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVOleDragService>> factory(
    ComServer(), TGUID::Literal("{E3BAB806-D65E-11D2-9BE4-00805F4955AC}"),
    QStringLiteral("OVOleDragService.OVOleDragService20"), QStringLiteral("OVOleDragService20"));
}  // namespace
