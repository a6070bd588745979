// The scripter plug-in's module: its class, one instance per creation, and
// IOVScripterPlugIn on the session bus.

#include "platform/registry/ComRegistration.h"
#include "plugins/scripter/OVScripterPlugIn_CO.h"

OV_COM_SERVER_MODULE()

namespace {

const TStaticFactory<TAutoObjectFactory<TOVScripterPlugIn>> factory(
    ComServer(), CLASS_OVScripterPlugIn20, QStringLiteral("OVScripterPlugIn.OVScripterPlugIn20"),
    QStringLiteral("OVScripterPlugIn20"));

const TDBusAdaptorRegistration scripterPlugIn(uuidof<IOVScripterPlugIn>(),
                                              [](const ComPtr<IUnknown>& answer, TDBusObjectExporter& exporter) {
                                                return ScripterPlugInBusInterface(
                                                    QueryTo<IOVScripterPlugIn>(answer.get()), exporter);
                                              });

}  // namespace
