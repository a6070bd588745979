// The outside-caller plug-in's module: its class, one instance per creation,
// and IExecuteApp on the session bus as Run(s, s, s) -> (i result, i errorCode, s errorMessage).

#include "platform/dbus/OVDBusAutomation.h"
#include "platform/registry/ComRegistration.h"
#include "plugins/vyl/OVVYLPlugIn_CO.h"

OV_COM_SERVER_MODULE()

namespace {

const TStaticFactory<TAutoObjectFactory<TOVVYLPlugIn>> factory(ComServer(), CLASS_OVVYLPlugIn20,
                                                               QStringLiteral("OVVYLPlugIn.OVVYLPlugIn20"),
                                                               QStringLiteral("OVVYLPlugIn20"));

const TDBusAdaptorRegistration executeApp(uuidof<IExecuteApp>(), [](const ComPtr<IUnknown>& answer) {
  ComPtr<IExecuteApp> app = QueryTo<IExecuteApp>(answer.get());
  return TDBusInterface{
      QStringLiteral("org.fennmoor.Quorvin.IExecuteApp"),
      {{QStringLiteral("Run"),
        QStringLiteral("sss"),
        {QStringLiteral("szApplication"), QStringLiteral("szComponentContext"), QStringLiteral("szApplicationArgs")},
        QStringLiteral("iis"),
        {QStringLiteral("result"), QStringLiteral("nErrorCode"), QStringLiteral("szErrorMessage")},
        [app](const QVariantList& a) {
          int32_t code = 0;
          QString message;
          const HRESULT result = app->Run(a[0].toString(), a[1].toString(), a[2].toString(), code, message);
          return QVariantList{int32_t(result), code, message};
        }}}};
});

}  // namespace
