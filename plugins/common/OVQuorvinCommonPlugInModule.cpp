// The common plug-in's module: the plug-in and its two mappers, one instance
// per creation.

#include "platform/registry/ComRegistration.h"
#include "plugins/common/OVQuorvinCommonPlugIn_CO.h"
#include "plugins/common/OVQuorvinMappers_CO.h"

// The class ids of the two mappers come from the mappers' header, while the plug-in's own stands
// in its factory below as a literal.
OV_COM_SERVER_MODULE()

namespace {
// Each factory is a namespace-scope object, built in the module's static initialisation. This
// class id is not QuorvinCommonPlugInGUID, which PlugInInit puts in FGUID: changing one does not
// change the other.
const TStaticFactory<TAutoObjectFactory<TOVQuorvinCommonPlugIn>> plugInFactory(
    ComServer(), TGUID::Literal("{51EBF32B-E625-11D2-BCCC-0008C7A08605}"),
    QStringLiteral("OVQuorvinCommonPlugIn.OVQuorvinCommonPlugIn20"), QStringLiteral("OVQuorvinCommonPlugIn20"));
const TStaticFactory<TAutoObjectFactory<TOVQuorvinTypeStatusMapper>> typeStatusFactory(
    ComServer(), CLASS_OVQuorvinTypeStatusMapper20,
    QStringLiteral("OVQuorvinCommonPlugIn.OVQuorvinTypeStatusMapper20"), QStringLiteral("OVQuorvinTypeStatusMapper20"));
const TStaticFactory<TAutoObjectFactory<TOVQuorvinParametersMapper>> parametersFactory(
    ComServer(), CLASS_OVQuorvinParametersMapper20,
    QStringLiteral("OVQuorvinCommonPlugIn.OVQuorvinParametersMapper20"), QStringLiteral("OVQuorvinParametersMapper20"));
}  // namespace
