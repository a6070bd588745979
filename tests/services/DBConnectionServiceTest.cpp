// The database connection service on a plan of the embedded server: its
// logon dialog with server, schema and version, a typed database, and users
// without a BOUser row.

#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtTest/QTest>
#include <functional>

#include "orvane/server/Server.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "services/dbconnection/OVDBConnectionService_CO.h"
#include "services/dbconnection/OVDBLogonForm_FRM.h"
#include "tests/services/EventLogHostDoubles.h"

namespace {

// admin and clerk: SYSUser rows without BOUser row; planner: read-only by default.
const char* const kDBUsersPlan = R"(SYSUser id=1 name="admin" isAdmin=true
SYSUser id=7 name="clerk" isAdmin=false
BOUser id=2 name="planner" defaultAccess=2
)";
// All three users of the plan share this password. The last test also searches the registry for
// it, so it has to be text that no stored value would contain by chance.
const QString kDBPassword = QStringLiteral("Pl4n-Test");

QStringList ComboItems(TComboBox* combo) {
  QStringList items;
  for (int n = 0; n < combo->Items().Count(); ++n) items << combo->Items().Strings(n);
  return items;
}

}  // namespace

// Gives each test its own database plan01, a service, and a hook that answers modal dialogs in
// place of a user. Logon dialogs go to OnLogon; the text of others is collected in Dialogs, which
// the tests expect to stay empty.
class DBConnectionServiceTest : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    ASSERT_TRUE(m_dataDir.isValid());
    qputenv("ORVANE_DATA_DIR", QFile::encodeName(m_dataDir.filePath(QStringLiteral("databases"))));
    // The users of the databases a test makes need no costly hashes (PasswordHashTest checks the programs' cost).
    orvane::SetPasswordHashCost(orvane::PasswordHashCost::Lowest);
    orvane::EmbeddedServer::Instance().Start();
    QFile file(m_dataDir.filePath(QStringLiteral("users.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kDBUsersPlan);
    // Closing flushes the buffered text; the server is given only the file name, so the content
    // must be on disk by then.
    file.close();
    QString error;
    // Zero means success. A failed assertion here skips the test body but not TearDown, which is
    // why TearDown checks Service for null.
    ASSERT_EQ(orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
                  QStringLiteral("Orvane"), QStringLiteral("2_008"), QStringLiteral("plan01"), file.fileName(),
                  {{QStringLiteral("admin"), kDBPassword},
                   {QStringLiteral("clerk"), kDBPassword},
                   {QStringLiteral("planner"), kDBPassword}},
                  &error),
              0)
        << error.toStdString();
    Host = std::make_unique<TMainWindowHost>(*Manager);
    Service = Init(new TOVDBConnectionService);
    Hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      if (auto* logon = dynamic_cast<TOVDBLogonForm*>(dialog.Window)) {
        ++LogonShown;
        // With no OnLogon set, or when it returns false, the code falls through to the cancel
        // click, so a logon dialog never waits for input.
        if (OnLogon && OnLogon(*logon)) return int(mrNone);
        logon->OVModalButtonBarModalButtonClick(ovmbCancel);
        return int(mrNone);
      }
      Dialogs << dialog.Text;
      return int(mrOk);
    });
  }
  void TearDown() override {
    // The hook's lambda captures this fixture, so it goes first. The service is disconnected while
    // the manager still holds it, and the raw pointer is cleared before the base class tears down.
    Hook.reset();
    if (Service && Service->Get_Connected()) Service->Disconnect();
    Service = nullptr;
    Host.reset();
    ServiceFixture::TearDown();
    QCoreApplication::sendPostedEvents();
  }
  // These names match neither the plan nor the dialog's defaults, so a test would notice if the
  // dialog took them over.
  void Connect() { Service->Connect(QStringLiteral("Other"), QStringLiteral("Other"), QStringLiteral("9_999")); }

  std::unique_ptr<TMainWindowHost> Host;
  TOVDBConnectionService* Service = nullptr;  // held by the manager
  std::unique_ptr<TModalDialogHookScope> Hook;
  // Drives the logon dialog; true when it closed it, else it is cancelled.
  std::function<bool(TOVDBLogonForm&)> OnLogon;
  int LogonShown = 0;

 private:
  // Removed with the fixture object, after TearDown has run, so the database files outlast the
  // connection.
  QTemporaryDir m_dataDir;
};

TEST_F(DBConnectionServiceTest, TheFirstDialogShowsTheServerSchemaAndVersionDefaults) {
  QStringList shown;
  // Both start as the opposite of what is expected, so the checks cannot pass on values the
  // callback never set.
  bool ok = true, looked = true;
  OnLogon = [&](TOVDBLogonForm& form) {
    // The values are copied out here and checked after Connect() returns, since gtest's ASSERT
    // macros cannot be used in a lambda that returns a value.
    shown = {form.HostNameEdit->Text(), form.ServerNameEdit->Text(), form.SchemaNameComboBox->Text(),
             form.SchemaVersionComboBox->Text(), form.UserNameEdit->Text()};
    ok = form.OKAvailable();
    looked = form.LogonValues->Server->Get_Connected();
    if (!qEnvironmentVariableIsEmpty("OV_SHOTS_DIR"))
      form.grab().save(qEnvironmentVariable("OV_SHOTS_DIR") + QStringLiteral("/db-logon-first.png"));
    return false;
  };
  Connect();
  ASSERT_EQ(LogonShown, 1);
  EXPECT_EQ(shown, (QStringList{"Use blank for local server.", "OrvaneOS20", "Orvane", "2_005", "Your login ID"}))
      << "the names Connect was given are not used";
  EXPECT_FALSE(looked);
  EXPECT_FALSE(ok);
  EXPECT_EQ(Service->Server, nullptr) << "cancel releases the proxies";
  EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(u'|').toStdString();
}

// ConnectWith receives every name and the password, so no logon dialog may appear. One service
// logs on as each user in turn.
TEST_F(DBConnectionServiceTest, ASysUserWithoutBOUserRowLogsOnWithFullRights) {
  struct Case {
    QString user;
    int32_t access;  // of a code without rows
  };
  // The clerk gets 0 just like admin, although isAdmin is false: the missing BOUser row decides.
  // The planner's row holds defaultAccess=2, which the service is expected to report as 1.
  for (const Case& c : {Case{QStringLiteral("clerk"), 0}, Case{QStringLiteral("admin"), 0},
                        Case{QStringLiteral("planner"), 1}}) {
    Service->ConnectWith(QString(), QStringLiteral("OrvaneOS20"), QStringLiteral("Orvane"), QStringLiteral("2_008"),
                         QStringLiteral("plan01"), c.user, kDBPassword);
    ASSERT_TRUE(Service->Get_Connected()) << c.user.toStdString();
    EXPECT_EQ(Service->Get_UserName(), c.user);
    EXPECT_EQ(Service->DefaultAccess(), c.access) << c.user.toStdString();
    // The plan has no access rows for this code, so the answer must equal the user's default
    // access.
    EXPECT_EQ(Service->GetAccess(QStringLiteral("{D680DD1A-3AA8-11D3-9A86-0004AC9682E7}"), true), c.access);
    Service->Disconnect();
  }
  EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(u'|').toStdString();
  EXPECT_EQ(LogonShown, 0);
}

TEST_F(DBConnectionServiceTest, ADatabaseTypedIntoTheComboEnablesOKOnceAVersionIsChosen) {
  // A schema the server knows but holds no database of, listed first.
  static const bool added = [] {
    // The initializer of the static runs once per process, because the server is a singleton that
    // outlives the fixture; repeating the test must not add the schema again.
    QFile builtin(QStringLiteral(":/orvane/schema/Orvane.json"));
    if (!builtin.open(QIODevice::ReadOnly)) return false;
    QJsonObject json = QJsonDocument::fromJson(builtin.readAll()).object();
    // Only the name changes, so Bare keeps the versions of the built-in schema.
    json[QStringLiteral("name")] = QStringLiteral("Bare");
    return orvane::EmbeddedServer::Instance().AddSchema(
        orvane::Schema::FromJson(QJsonDocument(json).toJson(QJsonDocument::Compact)));
  }();
  ASSERT_TRUE(added);
  QStringList schemas, versions, databases, planVersions;
  std::vector<bool> ok;
  OnLogon = [&](TOVDBLogonForm& form) {
    form.HostNameEdit->SetText(QString());
    form.LookUpServer();
    schemas = ComboItems(form.SchemaNameComboBox);
    versions = ComboItems(form.SchemaVersionComboBox);
    databases = ComboItems(form.DatabaseNameComboBox);
    ok.push_back(form.OKAvailable());
    form.DatabaseNameComboBox->SetText(QStringLiteral("plan01"));
    // The test calls the exit handler itself, as setting the text does not move the focus. Bare is
    // still the chosen schema here, yet a typed name is enough to enable OK.
    form.DatabaseNameComboBoxExit();
    ok.push_back(form.OKAvailable());
    form.DatabaseNameComboBox->SetText(QString());
    form.DatabaseNameComboBoxExit();
    ok.push_back(form.OKAvailable());
    // The user picks the schema that has the plan and types the database.
    form.SchemaNameComboBox->SetItemIndex(schemas.indexOf(QStringLiteral("Orvane")));
    form.SchemaNameComboBoxChange();
    // Read only after the change handler has run, so that the list belongs to Orvane and not to
    // Bare.
    planVersions = ComboItems(form.SchemaVersionComboBox);
    form.DatabaseNameComboBox->SetText(QStringLiteral("plan01"));
    form.DatabaseNameComboBoxExit();
    ok.push_back(form.OKAvailable());
    form.UserNameEdit->SetText(QStringLiteral("planner"));
    form.UserPasswordEdit->SetText(kDBPassword);
    if (!qEnvironmentVariableIsEmpty("OV_SHOTS_DIR"))
      form.grab().save(qEnvironmentVariable("OV_SHOTS_DIR") + QStringLiteral("/db-logon-typed.png"));
    form.OVModalButtonBarModalButtonClick(ovmbOk);
    // The OK click has already closed the dialog; returning false would make the hook click cancel
    // as well.
    return true;
  };
  Connect();
  EXPECT_EQ(schemas.value(0), QStringLiteral("Bare"));
  EXPECT_TRUE(schemas.contains(QStringLiteral("Orvane")));
  EXPECT_FALSE(versions.isEmpty()) << "the versions of the first schema";
  // Must stop the test when empty, because first() is called on this list below.
  ASSERT_FALSE(planVersions.isEmpty());
  EXPECT_TRUE(databases.isEmpty());
  // In order: nothing typed, plan01 typed under Bare, the name cleared, plan01 typed under Orvane.
  EXPECT_EQ(ok, (std::vector<bool>{false, true, false, true}));
  ASSERT_TRUE(Service->Get_Connected());
  EXPECT_EQ(Service->Schema->Get_Name(), QStringLiteral("Orvane"));
  EXPECT_EQ(Service->Schema->Get_Version(), planVersions.first()) << "the first version is chosen";
  EXPECT_EQ(Service->Database->Get_Name(), QStringLiteral("plan01"));
  EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(u'|').toStdString();

  // The dialog kept its server, schema and version for the next one.
  QStringList stored;
  // A std::function, because the lambda calls itself for each subkey. It gathers entries as
  // name=value and skips keys that cannot be opened.
  std::function<void(const QString&)> walk = [&](const QString& key) {
    TRegistry r;
    if (!r.OpenKeyReadOnly(key)) return;
    for (const QString& value : r.GetValueNames()) stored << value + QLatin1Char('=') + r.ReadString(value);
    for (const QString& sub : r.GetKeyNames()) walk(key + QLatin1Char('\\') + sub);
  };
  walk(QStringLiteral("\\Software"));
  // Stored texts carry the prefix w_, so the schema Orvane is found as User_SchemaName=w_Orvane.
  for (const QString& value : {QStringLiteral("User_ServerName=w_OrvaneOS20"), QStringLiteral("User_SchemaName=w_Orvane"),
                               QStringLiteral("User_SchemaVersion=w_") + planVersions.first()})
    EXPECT_TRUE(stored.contains(value)) << stored.join(u'|').toStdString();
  // Searching the joined text also finds the password inside a longer value or in a value's name.
  EXPECT_FALSE(stored.join(u'|').contains(kDBPassword));
}
