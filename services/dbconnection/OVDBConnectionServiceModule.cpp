// The database connection service's module: one class, one instance per creation.

#include "platform/registry/ComRegistration.h"
#include "services/dbconnection/OVDBConnectionService_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVDBConnectionService>> factory(
    ComServer(), TGUID::Literal("{6E335C15-E78B-11D2-8FD5-0008C70A56B5}"),
    QStringLiteral("OVDBConnectionService.OVDBConnectionService20"), QStringLiteral("OVDBConnectionService20"));
}  // namespace
