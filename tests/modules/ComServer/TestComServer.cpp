// A class server with one working class and one whose making fails.

#include "platform/registry/ComRegistration.h"
#include "tests/modules/ComServer/TestGreeter.h"

// Publishes a greeter that can tell whether it was initialised and a class whose initialisation
// throws, so that creation can be tried both ways through the class server.
OV_COM_SERVER_MODULE()

namespace {

class TTestGreeter : public TImplements<TAutoObject, ITestGreeter> {
  OV_CLASS(TTestGreeter, TAutoObject)
 public:
  void Initialize() override { m_initialized = true; }
  QString Greet(const QString& name) override { return QStringLiteral("Hello, ") + name; }
  bool Initialized() override { return m_initialized; }

 private:
  // Stays false if an object is made without Initialize, which is how a caller can tell that the
  // step was left out.
  bool m_initialized = false;
};

class TTestRefusing : public TAutoObject {
  OV_CLASS(TTestRefusing, TAutoObject)
 public:
  void Initialize() override { throw Exception(QStringLiteral("The test class refuses to be made")); }
};

// The comma expression turns the call into an initialiser, so it runs as the module loads. Being
// defined above the factories, it runs before they are constructed.
const bool typeLib = (ComServer().SetTypeLib({LIBID_TestComServer, QStringLiteral("TestComServer")}), true);
const TStaticFactory<TAutoObjectFactory<TTestGreeter>> greeter(ComServer(), CLSID_TestGreeter,
                                                               QStringLiteral("Fennmoor.TestGreeter"),
                                                               QStringLiteral("Test greeter"));
const TStaticFactory<TAutoObjectFactory<TTestRefusing>> refusing(ComServer(), CLSID_TestRefusing,
                                                                 QStringLiteral("Fennmoor.TestRefusing"),
                                                                 QStringLiteral("Test class that refuses"));

}  // namespace
