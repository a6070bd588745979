// The service manager over the sample service module, created by ProgID.

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "framework/OVContainerForm_FRM.h"
#include "framework/OVExtDefs_UNT.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "shell/OVServiceManager_O.h"
#include "tests/framework/FormInterfaceDefaults.h"
#include "tests/shell/ShellTestSupport.h"

namespace {
const QString Sample = QStringLiteral("Fennmoor.SampleService");
}  // namespace

// The main window's part the sample service talks to: the window itself and
// a trace and an event log that record what the services and the manager say.
class TWindowDouble
    : public TImplements<TOVFormInnerObject, TBrowserFormDefaults, IOVTraceService, IOVEventLogService> {
  OV_CLASS(TWindowDouble, TOVFormInnerObject)
 public:
  using TImplements::TImplements;
  void Trace(int32_t, const QString& text) override { Traced << text; }
  void LogEvent(int32_t type, const QString& text) override { Logged << QString::number(type) + u' ' + text; }
  QStringList Traced;
  QStringList Logged;
};

class ServiceManagerTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    RegisterSampleService();
    controller = new TOVFormControler(nullptr);
    window = new TWindowDouble(controller);
    identity = controller->GetUnknown();
    controller->ClearSelfReference();
  }
  void TearDown() override {
    if (manager) manager->BeforeClose();
    GBrowserForm.Reset();
    identity.Reset();
    ShellFixture::TearDown();
  }
  // The manager over the services listed; the failure's message, if any.
  QString Create(const QList<QPair<QString, QString>>& services, const QString& profile = {}) {
    WriteClientValues(HKEY_LOCAL_MACHINE, QStringLiteral("\\Services") + profile, services);
    try {
      manager = new TOVServiceManagerInnerObject(controller, profile);
    } catch (const Exception& e) {
      return e.Message();
    }
    return {};
  }

  TOVFormControler* controller = nullptr;
  TWindowDouble* window = nullptr;
  ComPtr<IUnknown> identity;
  TOVServiceManagerInnerObject* manager = nullptr;
};

TEST_F(ServiceManagerTest, ServicesAreReadUpToTheCountOfValuesSkippingCommentedOnes) {
  // Three values, so Service_4 (unregistered) is never read; "#" and empty ones are skipped.
  ASSERT_EQ(Create({{"Service_1", Sample}, {"Service_2", "#Fennmoor.Missing"}, {"Service_4", "Fennmoor.Missing"}}),
            QString());
  EXPECT_EQ(manager->Get_ServiceCount(), 1);
  manager->BeforeClose();
  ASSERT_EQ(Create({{"Service_1", Sample}, {"Service_2", ""}, {"Service_3", Sample}, {"Other", "x"}},
                   QStringLiteral("\\Second")),
            QString());
  EXPECT_EQ(manager->Get_ServiceCount(), 2);
}

TEST_F(ServiceManagerTest, AnUnregisteredProgIDStopsTheLoadingWithNothingLeft) {
  const QString message = Create({{"Service_1", Sample}, {"Service_2", "Fennmoor.Missing"}, {"Service_3", Sample}});
  EXPECT_EQ(message, QStringLiteral("Error loading service: Service_2\r\rCannot load! (use RegSvr32 to register service)"));
  EXPECT_EQ(manager, nullptr);
  ComPtr<IOVServiceManager> none;
  EXPECT_NE(identity->QueryInterface(uuidof<IOVServiceManager>(), none.OutPtr()), S_OK);
  EXPECT_EQ(controller->GetInnerObjectsCount(), 2);  // the connection points and the window
}

TEST_F(ServiceManagerTest, NoServicesKeyIsAnError) {
  try {
    manager = new TOVServiceManagerInnerObject(controller, QString());
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot open registry for services lookup!\n\r")));
    EXPECT_TRUE(e.Message().contains(QStringLiteral("2.0\\Client\\Services\n\r\n\r does not exist.")));
  }
}

TEST_F(ServiceManagerTest, TheProfileKeyComesFirstAndFallsBackToTheDefault) {
  WriteClientValues(HKEY_LOCAL_MACHINE, QStringLiteral("\\Services"), {{"Service_1", Sample}});
  ASSERT_EQ(Create({{"Service_1", Sample}, {"Service_2", Sample}}, QStringLiteral("\\Planner")), QString());
  EXPECT_EQ(manager->Get_ServiceCount(), 2);
  manager->BeforeClose();
  manager = new TOVServiceManagerInnerObject(controller, QStringLiteral("\\Nobody"));
  EXPECT_EQ(manager->Get_ServiceCount(), 1);
}

TEST_F(ServiceManagerTest, LookupsAnswerTheFirstServiceAndNoneAfterCleanUp) {
  ASSERT_EQ(Create({{"Service_1", Sample}, {"Service_2", Sample}}), QString());
  ASSERT_EQ(manager->Get_ServiceCount(), 2);
  ComPtr<IOVService> first = manager->Get_Services(0);
  ComPtr<IOVService> second = manager->Get_Services(1);
  EXPECT_NE(first.get(), second.get());
  // Asking the window's identity for a service interface finds the first one.
  ComPtr<IOVService> found = QueryTo<IOVService>(identity.get());
  EXPECT_EQ(found.get(), first.get());
  found.Reset();
  EXPECT_EQ(QueryTo<IOVServiceManager>(identity.get()).get(), static_cast<IOVServiceManager*>(manager));
  EXPECT_THROW(manager->Get_Services(2), Exception);
  manager->UserPreferencesChange();
  EXPECT_EQ(window->Traced, QStringList({"preferences changed", "preferences changed"}));
  first.Reset();
  second.Reset();
  manager->BeforeClose();
  EXPECT_EQ(window->Traced.mid(2), QStringList({"cleaned up", "cleaned up"}));
  EXPECT_EQ(manager->Get_ServiceCount(), 0);
  EXPECT_FALSE(QueryTo<IOVService>(identity.get()));
  manager = nullptr;
}

// A service that cannot initialise because the folder it needs cannot be
// made: the start keeps its message, and the event log the window answers is
// told the service, the folder and why.
TEST_F(ServiceManagerTest, AServiceThatCannotMakeItsFolderTellsTheEventLogTheFolderAndWhy) {
  using TDllRegisterServer = HRESULT (*)();
  ASSERT_EQ(reinterpret_cast<TDllRegisterServer>(
                LoadComModuleEntry(QString::fromUtf8(OV_SCRIPTER_SERVICE_MODULE), "DllRegisterServer"))(),
            S_OK);
  QTemporaryDir program;
  ASSERT_TRUE(program.isValid());
  // A file where the scripts folder belongs: not even root can make the folder there.
  QFile blocker(program.filePath(QStringLiteral("Scripts")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  qputenv("OV_PROGRAM_DIR", QFile::encodeName(program.path()));
  const QString message = Create({{"Service_1", Sample}, {"Service_2", "OVScripterService.OVScripterService20"}});
  qunsetenv("OV_PROGRAM_DIR");
  EXPECT_EQ(message, QStringLiteral("Error loading service: Service_2\r\rCannot initialize!"));
  EXPECT_EQ(window->Logged,
            QStringList({QStringLiteral("2 Service Service_2 (OVScripterService.OVScripterService20) cannot be "
                                        "initialized: Cannot create the scripts folder <%1/Scripts>: a file of that "
                                        "name is in the way")
                             .arg(QDir(program.path()).absolutePath())}));
}
