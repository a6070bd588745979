/*
 * Registers a test COM module, through the registration tool or through the module's own entry
 * point, and then creates objects from what was written. Creation follows the registry from ProgID
 * to class id to InprocServer32 path, loads that module and asks its class factory for the object.
 * The tests write those keys, break single links of the chain and check the result, so each test
 * that creates objects has to register the module first.
 */
#include <gtest/gtest.h>

#include <QtCore/QProcess>

#include "platform/com/GlobalInterfaceTable.h"
#include "platform/registry/ComRegistration.h"
#include "platform/registry/Registry.h"
#include "tests/modules/ComServer/TestGreeter.h"
#include "tests/platform/registry/RegistryTestSupport.h"

namespace {

const QString kServer = QStringLiteral(OV_TEST_COM_SERVER);
const QString kGreeterProgID = QStringLiteral("Fennmoor.TestGreeter");

// ovregister's exit code and standard error, run on this test's hives.
std::pair<int, QString> RunRegister(const QStringList& arguments) {
  QProcess process;
  process.start(QStringLiteral(OV_REGISTER_TOOL), arguments);
  // A tool that does not finish within 30 seconds fails the test here, but the function still
  // returns, so the caller's own check of the exit code runs as well.
  EXPECT_TRUE(process.waitForFinished(30000));
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

QString ReadDefault(const QString& key) {
  TRegistry reg;
  reg.SetRootKey(HKEY_CLASSES_ROOT);
  // The marker tells a key that does not exist from one whose default value is empty.
  return reg.OpenKeyReadOnly(key) ? reg.ReadString(QString()) : QStringLiteral("<missing>");
}

// Registers a class id by hand, served by path.
void RegisterClassAt(const TGUID& clsid, const QString& progID, const QString& path) {
  TRegistry reg;
  reg.SetRootKey(HKEY_CLASSES_ROOT);
  // An ASSERT in a helper leaves only the helper, so the calling test goes on and fails later at
  // the class concerned.
  ASSERT_TRUE(reg.OpenKey(progID + QStringLiteral("\\CLSID"), true));
  reg.WriteString(QString(), GUIDToString(clsid));
  // The leading backslash makes the path start at the root key. Without it the key would be opened
  // below the ProgID's CLSID key, which is still the current one.
  ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\CLSID\\") + GUIDToString(clsid) + QStringLiteral("\\InprocServer32"), true));
  reg.WriteString(QString(), path);
}

class TComRegistrationTest : public RegistryFixture {};

TEST_F(TComRegistrationTest, TheToolRegistersAndUnregistersAModule) {
  const auto [code, error] = RunRegister({kServer});
  ASSERT_EQ(code, 0) << error.toStdString();
  const QString clsid = GUIDToString(CLSID_TestGreeter);
  EXPECT_EQ(ReadDefault(kGreeterProgID), "Test greeter");
  EXPECT_EQ(ReadDefault(kGreeterProgID + "\\CLSID"), clsid);
  EXPECT_EQ(ReadDefault("CLSID\\" + clsid + "\\ProgID"), kGreeterProgID);
  EXPECT_EQ(ReadDefault("CLSID\\" + clsid + "\\InprocServer32"), kServer);
  EXPECT_EQ(ReadDefault("CLSID\\" + clsid + "\\TypeLib"), GUIDToString(LIBID_TestComServer));
  EXPECT_EQ(ReadDefault("TypeLib\\" + GUIDToString(LIBID_TestComServer) + "\\1.0"), "TestComServer");
  // The path goes through the library's version, its locale and its platform down to the file that
  // holds it.
  EXPECT_EQ(ReadDefault("TypeLib\\" + GUIDToString(LIBID_TestComServer) + "\\1.0\\0\\linux"), kServer);
  EXPECT_EQ(ProgIDToClassID(kGreeterProgID), CLSID_TestGreeter);

  const auto [uncode, unerror] = RunRegister({QStringLiteral("/u"), kServer});
  ASSERT_EQ(uncode, 0) << unerror.toStdString();
  EXPECT_EQ(ReadDefault(kGreeterProgID), "<missing>");
  // With the class's own key gone, the ProgID, InprocServer32 and TypeLib keys checked below it
  // earlier are gone too.
  EXPECT_EQ(ReadDefault("CLSID\\" + clsid), "<missing>");
  EXPECT_EQ(ReadDefault("TypeLib\\" + GUIDToString(LIBID_TestComServer)), "<missing>");

  // A module that cannot be loaded gives exit code 1, and the error output names the file.
  const auto [badCode, badError] = RunRegister({DirPath() + "/nothing.so"});
  EXPECT_EQ(badCode, 1);
  EXPECT_TRUE(badError.contains("nothing.so")) << badError.toStdString();
}

TEST_F(TComRegistrationTest, ObjectsAreMadeByProgIDAndClassIDAndInitialized) {
  // The entry comes back untyped, so the cast must match the signature of the function named.
  auto registerServer = reinterpret_cast<TDllRegisterServer>(LoadComModuleEntry(kServer, "DllRegisterServer"));
  ASSERT_EQ(registerServer(), S_OK);
  auto canUnload = reinterpret_cast<TDllCanUnloadNow>(LoadComModuleEntry(kServer, "DllCanUnloadNow"));
  {
    ComPtr<ITestGreeter> greeter = CreateOleObject(kGreeterProgID).Query<ITestGreeter>();
    ASSERT_TRUE(greeter);
    EXPECT_TRUE(greeter->Initialized());
    EXPECT_EQ(greeter->Greet("Ada"), "Hello, Ada");
    EXPECT_TRUE(CreateComObject(CLSID_TestGreeter).Query<ITestGreeter>());
    ComPtr<ITestGreeter> created;
    ASSERT_EQ(CoCreateInstance(CLSID_TestGreeter, nullptr, CLSCTX_INPROC_SERVER, uuidof<ITestGreeter>(),
                               created.OutPtr()),
              S_OK);
    EXPECT_TRUE(created->Initialized());
    EXPECT_EQ(CoCreateInstance(TGUID::Literal("{3E2B7A10-5C4D-4E6F-8A9B-0C1D2E3F4B09}"), nullptr,
                               CLSCTX_INPROC_SERVER, uuidof<IUnknown>(), created.OutPtr()),
              REGDB_E_CLASSNOTREG);
    // The objects made in this block are still held, so the module refuses to be unloaded. The
    // block exists to release them, after which the same question gives S_OK.
    EXPECT_EQ(canUnload(), S_FALSE);
  }
  EXPECT_EQ(canUnload(), S_OK);
}

// Each step that can fail gives its own code and names what failed.
TEST_F(TComRegistrationTest, EachLoadingFailureHasItsOwnError) {
  // The real module has to be registered as well, because "Fennmoor.TestRefusing" is not among the
  // classes registered by hand below.
  auto registerServer = reinterpret_cast<TDllRegisterServer>(LoadComModuleEntry(kServer, "DllRegisterServer"));
  ASSERT_EQ(registerServer(), S_OK);
  const TGUID missingLibrary = TGUID::Literal("{3E2B7A10-5C4D-4E6F-8A9B-0C1D2E3F4B01}");
  const TGUID noEntryPoint = TGUID::Literal("{3E2B7A10-5C4D-4E6F-8A9B-0C1D2E3F4B02}");
  const TGUID notServed = TGUID::Literal("{3E2B7A10-5C4D-4E6F-8A9B-0C1D2E3F4B03}");
  // Each class breaks one later link: a file that does not exist, a module without
  // DllGetClassObject, and the real server under an id it has no factory for.
  RegisterClassAt(missingLibrary, "Fennmoor.MissingLibrary", DirPath() + "/missing.so");
  RegisterClassAt(noEntryPoint, "Fennmoor.NoEntryPoint", QStringLiteral(OV_TEST_PLAIN_MODULE));
  RegisterClassAt(notServed, "Fennmoor.NotServed", kServer);

  // The cases follow the order of creation: finding the ProgID, loading the module, finding its
  // entry point, getting the factory and making the object.
  struct Case {
    QString progID;
    HRESULT code;
    QString named;  // a text the message must hold
  } cases[] = {
      {"Fennmoor.Unregistered", CO_E_CLASSSTRING, "\"Fennmoor.Unregistered\" is not registered"},
      {"Fennmoor.MissingLibrary", CO_E_DLLNOTFOUND, "\"" + DirPath() + "/missing.so\" does not load"},
      {"Fennmoor.NoEntryPoint", CO_E_ERRORINDLL, "has no entry point DllGetClassObject"},
      {"Fennmoor.NotServed", CLASS_E_CLASSNOTAVAILABLE, "has no class factory for " + GUIDToString(notServed)},
      {"Fennmoor.TestRefusing", E_UNEXPECTED, "refused to create the object: The test class refuses to be made"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progID.toStdString());
    try {
      CreateOleObject(c.progID);
      // Reached only if nothing was thrown; without it a creation that wrongly succeeds would pass
      // unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const EComCreateError& e) {
      EXPECT_EQ(e.ErrorCode(), c.code);
      EXPECT_TRUE(e.Message().contains(c.named)) << e.Message().toStdString();
    }
  }
  // Starts from a class id that was never registered, so the failure comes without a ProgID
  // lookup.
  EXPECT_THROW(CreateComObject(TGUID::Literal("{3E2B7A10-5C4D-4E6F-8A9B-0C1D2E3F4B04}")), EComCreateError);
}

}  // namespace
