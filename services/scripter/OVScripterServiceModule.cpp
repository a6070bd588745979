// The scripter service's module: the service and the four scripter classes,
// each one instance per creation.

#include "platform/registry/ComRegistration.h"
#include "services/scripter/OVScripterObjects_CO.h"
#include "services/scripter/OVScripterService_CO.h"

OV_COM_SERVER_MODULE()

namespace {
const TStaticFactory<TAutoObjectFactory<TOVScripterService>> serviceFactory(
    ComServer(), CLSID_OVScripterService20, QStringLiteral("OVScripterService.OVScripterService20"),
    QStringLiteral("OVScripterService20"));
const TStaticFactory<TAutoObjectFactory<TOVApplicationScripter>> applicationFactory(
    ComServer(), CLSID_OVApplicationScripter20, QStringLiteral("OVScripterService.OVApplicationScripter20"),
    QStringLiteral("OVApplicationScripter20"));
const TStaticFactory<TAutoObjectFactory<TOVAppletScripter>> appletFactory(
    ComServer(), CLSID_OVAppletScripter20, QStringLiteral("OVScripterService.OVAppletScripter20"),
    QStringLiteral("OVAppletScripter20"));
const TStaticFactory<TAutoObjectFactory<TOVDocumentScripter>> documentFactory(
    ComServer(), CLSID_OVDocumentScripter20, QStringLiteral("OVScripterService.OVDocumentScripter20"),
    QStringLiteral("OVDocumentScripter20"));
const TStaticFactory<TAutoObjectFactory<TOVViewScripter>> viewFactory(
    ComServer(), CLSID_OVViewScripter20, QStringLiteral("OVScripterService.OVViewScripter20"),
    QStringLiteral("OVViewScripter20"));
}  // namespace
