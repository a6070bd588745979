// Automation servers for the automation object's tests: "OVTestAutomation.First20"
// and "OVTestAutomation.Second20" both answer ITestAutomationAnswer (the
// second also ITestAutomationSecond); "OVTestAutomation.Refusing20" fails its
// initialisation. Each traces "cleanup <name>" when cleaned up.

#include "framework/OVAutomationPlugIn_CO.h"
#include "platform/com/Exceptions.h"
#include "platform/registry/ComRegistration.h"
#include "tests/modules/AutomationServers/AutomationServers.h"

// Publishes three automation classes through static factories on the module's class server, set up
// as the module is loaded. A shared template adds the interfaces and the cleanup trace, and each
// class supplies just its answer or its failure.
OV_COM_SERVER_MODULE()

namespace {

template <class... I>
class TTestServer : public TImplements<TOVAutomationPlugIn, I...> {
 public:
  // The trace service is asked of the browser form before the base class cleans up. If the form
  // doesn't offer it, nothing is traced and the base cleanup still runs.
  void CleanUp() override {
    if (ComPtr<IOVTraceService> trace = QueryTo<IOVTraceService>(this->GetBrowserForm().get()))
      trace->Trace(4, QStringLiteral("cleanup ") + this->ClassName());
    TOVAutomationPlugIn::CleanUp();
  }
};

class TFirstServer : public TTestServer<ITestAutomationAnswer> {
  // The parent named here is TOVAutomationPlugIn, as TTestServer has no OV_CLASS of its own.
  OV_CLASS(TFirstServer, TOVAutomationPlugIn)
 public:
  QString Who() override { return QStringLiteral("first"); }
};

class TSecondServer : public TTestServer<ITestAutomationAnswer, ITestAutomationSecond> {
  OV_CLASS(TSecondServer, TOVAutomationPlugIn)
 public:
  // One override answers both interfaces, since their Who methods have the same signature.
  QString Who() override { return QStringLiteral("second"); }
};

class TRefusingServer : public TTestServer<> {
  OV_CLASS(TRefusingServer, TOVAutomationPlugIn)
 public:
  // The base initialisation is not run; the exception is raised inside SafeCall rather than
  // straight from the method.
  void PlugInInit(const OleVariant&) override {
    SafeCall([] { throw Exception(QStringLiteral("refused")); });
  }
};

const TStaticFactory<TAutoObjectFactory<TFirstServer>> first(
    ComServer(), TGUID::Literal("{5A1E0C11-3B7D-4E2A-9C61-2F8B0D4A7E11}"), QStringLiteral("OVTestAutomation.First20"),
    QStringLiteral("First"));
const TStaticFactory<TAutoObjectFactory<TSecondServer>> second(
    ComServer(), TGUID::Literal("{5A1E0C11-3B7D-4E2A-9C61-2F8B0D4A7E12}"), QStringLiteral("OVTestAutomation.Second20"),
    QStringLiteral("Second"));
const TStaticFactory<TAutoObjectFactory<TRefusingServer>> refusing(
    ComServer(), TGUID::Literal("{5A1E0C11-3B7D-4E2A-9C61-2F8B0D4A7E13}"),
    QStringLiteral("OVTestAutomation.Refusing20"), QStringLiteral("Refusing"));

}  // namespace
