// The parameter service's module: one class, one instance per creation.

#include "platform/registry/ComRegistration.h"
#include "services/param/OVParamService_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVParamService>> factory(ComServer(), CLASS_OVParamService20,
                                                                  QStringLiteral("OVParamService.OVParamService20"),
                                                                  QStringLiteral("OVParamService20"));
}  // namespace
