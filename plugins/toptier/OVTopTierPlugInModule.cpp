// The top-tier plug-in's module: its class, one instance per creation, and
// its two interfaces on the session bus.

#include "platform/dbus/OVDBusAutomation.h"
#include "platform/registry/ComRegistration.h"
#include "plugins/toptier/OVTopTierPlugIn_CO.h"

OV_COM_SERVER_MODULE()

namespace {

const TStaticFactory<TAutoObjectFactory<TOVTopTierPlugIn>> factory(ComServer(), CLASS_OVTopTierPlugIn20,
                                                                   QStringLiteral("OVTopTierPlugIn.OVTopTierPlugIn20"),
                                                                   QStringLiteral("OVTopTierPlugIn20"));

const TDBusAdaptorRegistration relvoxApp(uuidof<IRelvoxApp>(), [](const ComPtr<IUnknown>& answer) {
  ComPtr<IRelvoxApp> app = QueryTo<IRelvoxApp>(answer.get());
  return TDBusInterface{
      QStringLiteral("org.fennmoor.Quorvin.IRelvoxApp"),
      {{QStringLiteral("LogIn"), QStringLiteral("ss"), {QStringLiteral("AUserName"), QStringLiteral("AUserPassword")},
        {}, {},
        [app](const QVariantList& a) {
          app->LogIn(a[0].toString(), a[1].toString());
          return QVariantList();
        }},
       {QStringLiteral("RequestFailed"), QStringLiteral("s"), {QStringLiteral("AErrorString")}, {}, {},
        [app](const QVariantList& a) {
          app->RequestFailed(a[0].toString());
          return QVariantList();
        }}}};
});

const TDBusAdaptorRegistration relvoxData(uuidof<IRelvoxData>(), [](const ComPtr<IUnknown>& answer) {
  ComPtr<IRelvoxData> data = QueryTo<IRelvoxData>(answer.get());
  return TDBusInterface{QStringLiteral("org.fennmoor.Quorvin.IRelvoxData"),
                        {{QStringLiteral("StartWithData"),
                          QStringLiteral("ssss"),
                          {QStringLiteral("AComponentID"), QStringLiteral("ADataHeader"),
                           QStringLiteral("ADataContents"), QStringLiteral("AQualifier")},
                          {},
                          {},
                          [data](const QVariantList& a) {
                            data->StartWithData(a[0].toString(), a[1].toString(), a[2].toString(), a[3].toString());
                            return QVariantList();
                          }}}};
});

}  // namespace
