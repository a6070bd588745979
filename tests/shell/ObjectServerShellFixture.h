#pragma once
// The object-server main window on a plan database of the embedded server
// made from a text, with the broadcast and connection services registered
// by ProgID: the fixture of the object-server shell's tests.

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QPointer>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Server.h"
#include "tests/shell/ShellTestSupport.h"

inline const QString kPlanPassword = QStringLiteral("Pl4n-Test");

// The administrator's session of the library's own on plan01, beside the window's.
struct TRawSession {
  OAHandle server = OAConnectServer(u"", u"OrvaneOS20");
  OAHandle meta = OASearchMeta(server, u"Orvane", u"2_008");
  OAHandle session = OACreateSession(server, u"admin", u"Pl4n-Test", u"plan01", meta, u"");
  OAHandle Root() const { return OAGetRootTrn(session); }
  ~TRawSession() {
    OAReleaseSession(session);
    OAReleaseMeta(meta);
    OADisconnectServer(server);
  }
};

// W: a main window class whose static Arguments are its command line.
template <class W>
class ObjectServerShellFixture : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    ASSERT_TRUE(m_dataDir.isValid());
    qputenv("ORVANE_DATA_DIR", QFile::encodeName(m_dataDir.filePath(QStringLiteral("databases"))));
    // The users of the databases a test makes need no costly hashes (PasswordHashTest checks the programs' cost).
    orvane::SetPasswordHashCost(orvane::PasswordHashCost::Lowest);
    orvane::EmbeddedServer::Instance().Start();
    using TDllRegisterServer = HRESULT (*)();
    for (const char* module : {OV_BROADCAST_SERVICE_MODULE, OV_CONNECTION_SERVICE_MODULE})
      ASSERT_EQ(reinterpret_cast<TDllRegisterServer>(LoadComModuleEntry(QString::fromUtf8(module), "DllRegisterServer"))(),
                S_OK);
    WriteClientValues(HKEY_LOCAL_MACHINE, QStringLiteral("\\Services"),
                      {{QStringLiteral("Service_1"), QStringLiteral("OVBroadcastService.OVBroadcastService20")},
                       {QStringLiteral("Service_2"), QStringLiteral("OVConnectionService.OVConnectionService20")}});
    WriteClientValues(HKEY_LOCAL_MACHINE, QStringLiteral("\\PlugIns"), {});
    WriteClientValues(HKEY_CURRENT_USER, QStringLiteral("\\Preferences"),
                      {{QStringLiteral("Pref Initialized"), QStringLiteral("1")}});
    W::Arguments = {QStringLiteral("OVQuorvin")};
    qunsetenv(UserPasswordVariable);
  }
  void TearDown() override {
    CloseBrowser();
    qunsetenv(UserPasswordVariable);
    ShellFixture::TearDown();
    if (!orvane::EmbeddedServer::Instance().Running()) orvane::EmbeddedServer::Instance().Start();
    QCoreApplication::sendPostedEvents();
  }

  // The database plan01 from the text data format; admin, planner and viewer
  // with kPlanPassword.
  void CreatePlan(const char* text) {
    QFile file(m_dataDir.filePath(QStringLiteral("plan.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    QString error;
    ASSERT_EQ(orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
                  QStringLiteral("Orvane"), QStringLiteral("2_008"), QStringLiteral("plan01"), file.fileName(),
                  {{QStringLiteral("admin"), kPlanPassword}, {QStringLiteral("planner"), kPlanPassword},
                   {QStringLiteral("viewer"), kPlanPassword}},
                  &error),
              0)
        << error.toStdString();
  }
  void Start(const QStringList& arguments) {
    W::Arguments = QStringList{QStringLiteral("OVQuorvin")} + arguments;
    browser = TOVForm::Create<W>(nullptr);
    browser->Show();
    QCoreApplication::processEvents();
  }
  // Logged on by the switches as user (the password from the environment).
  void StartAs(const QString& user) {
    qputenv(UserPasswordVariable, kPlanPassword.toUtf8());
    Start(LogonSwitches(QStringLiteral("/Autologon"), user));
  }
  void CloseBrowser() {
    if (!browser) return;
    browser->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (browser) browser->Free();
  }
  ComPtr<IOVConnectionService> Connection() { return browser->ConnectionService(); }
  static QStringList LogonSwitches(const QString& autoLogon = QStringLiteral("/Autologon"),
                                   const QString& user = QStringLiteral("planner")) {
    return {autoLogon, QStringLiteral("/HostName:"), QStringLiteral("/DatabaseName:plan01"),
            QStringLiteral("/UserName:") + user, QStringLiteral("/UserPassword:")};
  }

  QPointer<W> browser;

  QString DataFolder() const { return m_dataDir.filePath(QStringLiteral("databases")); }

 private:
  QTemporaryDir m_dataDir;
};
