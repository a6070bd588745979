// The connection service on a plan database of the embedded server: logons
// through the real logon dialog (driven by the modal hook) and with values,
// the user's rights, disconnecting, and the server's events.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QThread>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QtTest/QTest>
#include <functional>

#include "orvane/server/Server.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "services/connection/OVConnectionService_CO.h"
#include "services/connection/OVLogonForm_FRM.h"
#include "services/connection/OVReconnectForm_FRM.h"
#include "tests/services/EventLogHostDoubles.h"

namespace {
// Runs the connection service against a small plan database, on the embedded server in this
// process or on a server process that the test starts. The modal hook passes dialogs to Answer,
// which fills logon dialogs from Attempts, cancels once these run out, and records other dialogs
// or gives them to OnDialog. ConnectWithDialog takes that path; ConnectWith hands over the values
// without a logon dialog. RaiseServerEvent plays the server's part. The server and the plan have
// to exist before the service is used, and the hook goes first in TearDown.
const QString G = QStringLiteral("{D680DD1A-3AA8-11D3-9A86-0004AC9682E7}");

// admin: an administrator without a BOUser row; boss: an administrator
// denied G; planner: default full access, G read-only in the plan and
// denied in scenarios, a code with only a scenario row; Twin and twin:
// case variants.
const char* const kUsersPlan = R"(SYSUser id=1 name="admin" isAdmin=true
BOUser id=2 name="planner" defaultAccess=1
BOUser id=3 name="viewer" defaultAccess=2
BOUser id=4 name="boss" isAdmin=true defaultAccess=3
BOUser id=5 name="Twin" defaultAccess=1
BOUser id=6 name="twin" defaultAccess=2
BOAccessRight id=10 userP=2 code="{D680DD1A-3AA8-11D3-9A86-0004AC9682E7}" access=2
BOAccessRight id=11 userP=2 code="S{D680DD1A-3AA8-11D3-9A86-0004AC9682E7}" access=3
BOAccessRight id=12 userP=2 code="SONLY" access=2
BOAccessRight id=13 userP=4 code="{D680DD1A-3AA8-11D3-9A86-0004AC9682E7}" access=3
)";

// Shared by all users of the plan. The rights test also searches the stored settings for it, to
// show that it was not saved.
const QString kPassword = QStringLiteral("Pl4n-Test");

// What differs from one logon dialog to the next; Answer supplies the host and the database
// itself.
struct TLogonAttempt {
  QString user;
  QString password;
};
}  // namespace

class ConnectionServiceTest : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    ASSERT_TRUE(m_dataDir.isValid());
    // Has to be set before the server starts and the plan is created, so that both use the test's
    // own folder.
    qputenv("ORVANE_DATA_DIR", QFile::encodeName(m_dataDir.filePath(QStringLiteral("databases"))));
    // The users of the databases a test makes need no costly hashes (PasswordHashTest checks the programs' cost).
    orvane::SetPasswordHashCost(orvane::PasswordHashCost::Lowest);
    orvane::EmbeddedServer::Instance().Start();
    // An ASSERT inside CreatePlan leaves just that function. This wrapper makes SetUp stop too, so
    // no service is started without a plan.
    ASSERT_NO_FATAL_FAILURE(CreatePlan());
    Host = std::make_unique<TMainWindowHost>(*Manager);
    Service = Init(new TOVConnectionService);
    Hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) { return Answer(dialog); });
  }
  void TearDown() override {
    // Goes first: OnDialog may refer to local variables of the test body, which are gone by now,
    // so a dialog raised by the Disconnect below must not reach it.
    Hook.reset();
    if (Service && Service->Get_Connected()) Service->Disconnect();
    // Merely forgotten here; the manager holds the service and lets it go later.
    Service = nullptr;
    Host.reset();  // before the manager that holds its browser
    ServiceFixture::TearDown();
    // The embedded server is shared by the whole process. A test that stops it and ends early
    // would otherwise leave it down for the tests that follow.
    if (!orvane::EmbeddedServer::Instance().Running()) orvane::EmbeddedServer::Instance().Start();
    QCoreApplication::sendPostedEvents();
  }

  void CreatePlan() {
    QFile file(m_dataDir.filePath(QStringLiteral("users.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kUsersPlan);
    // Closed before the server is given the file name, so that the buffered rows are on disk when
    // it reads them.
    file.close();
    orvane::Passwords passwords;
    for (const char* user : {"admin", "planner", "viewer", "boss", "Twin", "twin"})
      passwords.push_back({QString::fromLatin1(user), kPassword});
    QString error;
    // 0 means created; otherwise the server's error text is shown with the failure.
    ASSERT_EQ(orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
                  QStringLiteral("Orvane"), QStringLiteral("2_008"), QStringLiteral("plan01"), file.fileName(),
                  passwords, &error),
              0)
        << error.toStdString();
  }

  // A dialog's text with the platform's breaks, as the service wrote it.
  static QString Shown(const TModalDialog& dialog) { return QString(dialog.Text).replace(QLatin1Char('\n'), QLatin1Char('\r')); }

  // Logon dialogs take the next attempt (on the local server, database
  // plan01) or are cancelled; other dialogs are recorded and answered OK.
  int Answer(const TModalDialog& dialog) {
    // The dialog is recognised by its class. The form's own button method decides the outcome, so
    // this branch returns mrNone and no result of its own.
    if (auto* logon = dynamic_cast<TOVLogonForm*>(dialog.Window)) {
      ++LogonShown;
      // Read before a field is filled in, so it tells whether OK was available as the dialog
      // opened.
      FirstShowOK.push_back(logon->OKAvailable());
      if (OnLogonShown) OnLogonShown(*logon);
      if (Attempts.empty()) {
        logon->OVModalButtonBarModalButtonClick(ovmbCancel);
        return mrNone;
      }
      const TLogonAttempt attempt = Attempts.front();
      // Each attempt serves one dialog, and the dialog after the last attempt is cancelled. Three
      // failing attempts therefore show four dialogs.
      Attempts.erase(Attempts.begin());
      logon->HostNameEdit->SetText(AttemptHost);
      // The lookup uses the host text, so it comes after it, and the database is entered once the
      // lookup is done. An empty AttemptHost means the local server.
      logon->LookUpServer();
      logon->DatabaseNameComboBox->SetText(QStringLiteral("plan01"));
      logon->UserNameEdit->SetText(attempt.user);
      logon->UserPasswordEdit->SetText(attempt.password);
      // A picture is taken just for a test that gives a host, and when OV_SHOTS_DIR is set.
      if (!AttemptHost.isEmpty() && !qEnvironmentVariableIsEmpty("OV_SHOTS_DIR"))
        logon->grab().save(qEnvironmentVariable("OV_SHOTS_DIR") + QStringLiteral("/logon-server-process.png"));
      logon->OVModalButtonBarModalButtonClick(ovmbOk);
      return mrNone;
    }
    // OnDialog takes the place of the recording. A test that sets it and still wants the texts in
    // Dialogs has to add them itself.
    if (OnDialog) return OnDialog(dialog);
    Dialogs << Shown(dialog);
    return mrOk;
  }

  // With an empty list the first dialog is cancelled at once, which is how tests look at a dialog
  // without logging on.
  void ConnectWithDialog(std::vector<TLogonAttempt> attempts) {
    Attempts = std::move(attempts);
    Service->Connect(QStringLiteral("OrvaneOS20"), QStringLiteral("Orvane"), QStringLiteral("2_008"));
  }
  // The empty first argument is the host and means the local server. A refused logon ends here,
  // with no logon dialog for another try.
  void ConnectWith(const QString& user, const QString& password = kPassword) {
    Service->ConnectWith(QString(), QStringLiteral("OrvaneOS20"), QStringLiteral("Orvane"), QStringLiteral("2_008"),
                         QStringLiteral("plan01"), user, password);
  }
  // A server event as the server proxy raises it.
  void RaiseServerEvent(bool lost, int32_t type, int32_t code, const OleVariant& values) {
    // The handler reads these four by position: whether the connection is lost, the event's type,
    // its code, and its values as an array or Null.
    OleVariant params = VarArrayOf({OleVariant(lost), OleVariant(type), OleVariant(code), values});
    static_cast<IOVProxyEventHandler*>(Service)->ProxyEvent(nullptr, COVProxyEventAPIEvent, params);
  }
  // Returned by reference so that a test can clear the log between events.
  std::vector<std::pair<int32_t, QString>>& Logged() { return Manager->Doubles->Logged; }

  std::unique_ptr<TMainWindowHost> Host;
  TOVConnectionService* Service = nullptr;  // held by the manager
  std::unique_ptr<TModalDialogHookScope> Hook;
  std::vector<TLogonAttempt> Attempts;
  QString AttemptHost;  // the "Host:" the logon dialog is given
  std::function<int(const TModalDialog&)> OnDialog;
  // Looks at each logon dialog as it first shows, before it is answered.
  std::function<void(TOVLogonForm&)> OnLogonShown;
  // Counts cancelled dialogs as well; a test that connects twice sets it back in between.
  int LogonShown = 0;
  std::vector<bool> FirstShowOK;

  QString DataFolder() const { return m_dataDir.filePath(QStringLiteral("databases")); }
  QString SocketPath() const { return m_dataDir.filePath(QStringLiteral("run/OrvaneOS20.sock")); }
  // An orvane-server process on the plan's folder, listening once this returns.
  std::unique_ptr<QProcess> StartServerProcess() {
    auto process = std::make_unique<QProcess>();
    // The process inherits the test's environment, with just the data folder replaced, and so
    // serves the same plan01.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORVANE_DATA_DIR"), DataFolder());
    process->setProcessEnvironment(env);
    // Error output of the server appears among the test's own, where it helps to explain a failed
    // start.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QStringLiteral(ORVANE_SERVER_PATH), {QStringLiteral("--socket"), SocketPath()});
    EXPECT_TRUE(process->waitForStarted(5000));
    const QByteArray path = QFile::encodeName(SocketPath());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    QElapsedTimer waited;
    waited.start();
    // A process that has started does not listen at once, so a connection is tried every 10 ms for
    // up to 10 s. Each round opens a new socket instead of using one again whose connect has
    // failed.
    for (bool listening = false; !listening && waited.elapsed() < 10000; QThread::msleep(10)) {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      listening = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
      ::close(fd);
    }
    return process;
  }

 private:
  QTemporaryDir m_dataDir;
};

// The proxies are made once and serve all attempts: at each failure the four pointers are compared
// with those of the first one. The fourth dialog finds no attempt left and is cancelled, and that
// is what releases them.
TEST_F(ConnectionServiceTest, FailedAttemptsKeepTheProxiesAndCancelReleasesThem) {
  std::vector<IOVProxy*> proxies;
  OnDialog = [&](const TModalDialog& dialog) {
    Dialogs << Shown(dialog);
    // Raw pointers, compared for identity; the service keeps its own references.
    const std::vector<IOVProxy*> now{Service->Server.get(), Service->Schema.get(), Service->Database.get(),
                                     Service->Session.get()};
    if (proxies.empty()) proxies = now;
    EXPECT_EQ(now, proxies);
    return int(mrOk);
  };
  ConnectWithDialog({{QStringLiteral("planner"), QStringLiteral("wrong")},
                     {QStringLiteral("nobody"), kPassword},
                     {QStringLiteral("planner"), QStringLiteral("wrong again")}});
  EXPECT_EQ(LogonShown, 4);
  // The first start: OK unavailable until a host that answers is entered.
  EXPECT_FALSE(FirstShowOK.front());
  EXPECT_EQ(Dialogs, QStringList({QStringLiteral("Connection Server Error:\r\rInvalid password."),
                                  QStringLiteral("Connection Server Error:\r\rUser name not found."),
                                  QStringLiteral("Connection Server Error:\r\rInvalid password.")}));
  EXPECT_EQ(Service->Get_Session(), nullptr);
  EXPECT_EQ(Service->Server, nullptr);
  EXPECT_FALSE(Service->Get_Connected());
}

namespace {
QStringList ItemsOf(TComboBox* combo) {
  QStringList items;
  for (int n = 0; n < combo->Items().Count(); ++n) items << combo->Items().Strings(n);
  return items;
}

// What a logon dialog shows as it opens.
struct TLogonFirstShow {
  QString user, host, password, selected;
  bool ok = false, serverConnected = false, passwordFocused = false;
  QStringList databases;

  // Copies the values out while the form is there, because the tests check them after Connect has
  // returned.
  static TLogonFirstShow Of(TOVLogonForm& form) {
    TLogonFirstShow shown;
    shown.user = form.UserNameEdit->Text();
    shown.host = form.HostNameEdit->Text();
    shown.password = form.UserPasswordEdit->Text();
    shown.selected = form.HostNameEdit->selectedText();
    shown.ok = form.OKAvailable();
    shown.serverConnected = form.LogonValues->Server->Get_Connected();
    // Asks the form and not the application for its focus widget, so the answer does not depend on
    // the window being active.
    shown.passwordFocused = form.focusWidget() == form.UserPasswordEdit;
    shown.databases = ItemsOf(form.DatabaseNameComboBox);
    return shown;
  }
};

// Holds keyboard modifiers as the application sees them until it goes (a
// key event's modifiers become the application's).
class TModifiersHeld {
 public:
  // Control goes down first and Shift then carries the full set, so that for both keys the
  // application ends up with both modifiers.
  explicit TModifiersHeld(Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::ControlModifier) QTest::keyPress(&m_target, Qt::Key_Control, Qt::ControlModifier);
    if (modifiers & Qt::ShiftModifier) QTest::keyPress(&m_target, Qt::Key_Shift, modifiers);
  }
  // Releases in the reverse order: Shift leaves the other modifiers in place, then Control clears
  // them all, also when it was not pressed. The next case thus starts with none held.
  ~TModifiersHeld() {
    QTest::keyRelease(&m_target, Qt::Key_Shift, QGuiApplication::keyboardModifiers() & ~Qt::ShiftModifier);
    QTest::keyRelease(&m_target, Qt::Key_Control, Qt::NoModifier);
  }

 private:
  QWidget m_target;
};
}  // namespace

// Without attempts the dialog is cancelled at once; OnLogonShown has copied its state before that.
TEST_F(ConnectionServiceTest, TheFirstDialogShowsTheDefaultsAndLooksNothingUp) {
  std::vector<TLogonFirstShow> shown;
  OnLogonShown = [&](TOVLogonForm& form) { shown.push_back(TLogonFirstShow::Of(form)); };
  ConnectWithDialog({});
  ASSERT_EQ(shown.size(), 1u);
  const TLogonFirstShow& first = shown.front();
  EXPECT_EQ(first.user, QStringLiteral("Your login ID"));
  EXPECT_EQ(first.host, QStringLiteral("Use blank for local server."));
  // No lookup: the server was not asked, no box told of an unknown host.
  EXPECT_FALSE(first.serverConnected);
  EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(u'|').toStdString();
  EXPECT_TRUE(first.databases.isEmpty());
  EXPECT_FALSE(first.ok);
  // The host edit's text is selected for typing over.
  EXPECT_EQ(first.selected, first.host);
  EXPECT_FALSE(first.passwordFocused);
}

TEST_F(ConnectionServiceTest, HoldingControlAndShiftAsTheDialogOpensChoosesTheLocalServer) {
  struct TCase {
    Qt::KeyboardModifiers held;
    bool local;
  };
  // Each dialog saves its host as it closes: the local server's choice comes last.
  const TCase cases[] = {{Qt::NoModifier, false},
                         {Qt::ControlModifier, false},
                         {Qt::ShiftModifier, false},
                         {Qt::ControlModifier | Qt::ShiftModifier, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.held.toInt());
    std::vector<TLogonFirstShow> shown;
    OnLogonShown = [&](TOVLogonForm& form) { shown.push_back(TLogonFirstShow::Of(form)); };
    {
      // The inner scope holds the keys while the dialog opens and closes, and lets them go before
      // the checks and the next case.
      const TModifiersHeld held(c.held);
      ASSERT_EQ(QGuiApplication::keyboardModifiers(), c.held);
      ConnectWithDialog({});
    }
    ASSERT_EQ(QGuiApplication::keyboardModifiers(), Qt::NoModifier);
    ASSERT_EQ(shown.size(), 1u);
    const TLogonFirstShow& first = shown.front();
    if (c.local) {
      // The local server was looked up: its database is listed, OK available.
      EXPECT_EQ(first.host, QString());
      EXPECT_TRUE(first.serverConnected);
      EXPECT_EQ(first.databases, QStringList({QStringLiteral("plan01")}));
      EXPECT_TRUE(first.ok);
      EXPECT_TRUE(first.passwordFocused);
    } else {
      EXPECT_EQ(first.host, QStringLiteral("Use blank for local server."));
      EXPECT_FALSE(first.serverConnected);
      EXPECT_FALSE(first.ok);
    }
  }
  EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(u'|').toStdString();
}

// The lookup for the schema Empty finds no database on the local server, so the advanced dialog
// opens from inside LookUpServer. The hook picks Orvane there, the same lookup goes on to list
// plan01, and Answer then logs on in the usual way.
TEST_F(ConnectionServiceTest, AHostWithoutDatabasesOpensTheAdvancedSettings) {
  // A schema the server knows but holds no database of.
  static const bool added = [] {
    // A copy of the built-in schema under another name, so the server knows it but has no database
    // made with it.
    QFile builtin(QStringLiteral(":/orvane/schema/Orvane.json"));
    if (!builtin.open(QIODevice::ReadOnly)) return false;
    QJsonObject json = QJsonDocument::fromJson(builtin.readAll()).object();
    json[QStringLiteral("name")] = QStringLiteral("Empty");
    return orvane::EmbeddedServer::Instance().AddSchema(
        orvane::Schema::FromJson(QJsonDocument(json).toJson(QJsonDocument::Compact)));
  }();
  // added is static because the embedded server outlives the test: a repeated run in the same
  // process does not add the schema a second time.
  ASSERT_TRUE(added);
  QStringList advancedCaptions;
  QStringList schemasOffered;
  bool loggingWhileOpen = true;
  OnDialog = [&](const TModalDialog& dialog) {
    auto* advanced = dynamic_cast<TOVAdvancedLogonForm*>(dialog.Window);
    if (!advanced) {
      Dialogs << Shown(dialog);
      return int(mrOk);
    }
    advancedCaptions << dialog.Caption;
    // Logging of server events is off while the advanced dialog is open and has to be on again
    // once the logon is over.
    loggingWhileOpen = Service->LogServerEvents;
    schemasOffered = ItemsOf(advanced->SchemaNameComboBox);
    EXPECT_EQ(advanced->ServerNameEdit->Text(), QStringLiteral("OrvaneOS20"));
    EXPECT_EQ(advanced->SchemaNameComboBox->Text(), QStringLiteral("Empty"));
    // The user picks the schema that has the plan.
    advanced->SchemaNameComboBox->setFocus();
    // The list holds Empty and then Orvane, so one Down key moves from the first to the second as
    // a user would.
    QTest::keyClick(advanced->SchemaNameComboBox, Qt::Key_Down);
    EXPECT_EQ(advanced->SchemaNameComboBox->Text(), QStringLiteral("Orvane"));
    advanced->SchemaVersionComboBox->SetText(QStringLiteral("2_008"));
    advanced->ModalButtonBarModalButtonClick(ovmbOk);
    return int(mrNone);
  };
  std::vector<TLogonFirstShow> afterLookUp;
  // Attempts is filled by hand because ConnectWithDialog would connect with the schema Orvane,
  // which has a database.
  Attempts = {{QStringLiteral("planner"), kPassword}};
  OnLogonShown = [&](TOVLogonForm& form) {
    form.HostNameEdit->SetText(QString());
    form.LookUpServer();
    afterLookUp.push_back(TLogonFirstShow::Of(form));
  };
  Service->Connect(QStringLiteral("OrvaneOS20"), QStringLiteral("Empty"), QStringLiteral("2_008"));
  EXPECT_EQ(advancedCaptions, QStringList({QStringLiteral("Advanced Host Settings")}));
  EXPECT_EQ(schemasOffered, QStringList({QStringLiteral("Empty"), QStringLiteral("Orvane")}));
  EXPECT_FALSE(loggingWhileOpen);
  EXPECT_TRUE(Service->LogServerEvents);
  // The chosen schema's database came into the list and the logon went through.
  ASSERT_EQ(afterLookUp.size(), 1u);
  EXPECT_EQ(afterLookUp.front().databases, QStringList({QStringLiteral("plan01")}));
  EXPECT_TRUE(afterLookUp.front().ok);
  EXPECT_TRUE(Service->Get_Connected());
  EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(u'|').toStdString();
}

TEST_F(ConnectionServiceTest, TheNextDialogOffersTheSavedUserAndHostButNoPassword) {
  ConnectWithDialog({{QStringLiteral("planner"), kPassword}});
  ASSERT_TRUE(Service->Get_Connected());
  // Needed before the second dialog, since the service refuses to connect while it is connected.
  Service->Disconnect();
  ASSERT_FALSE(Service->Get_Connected());
  std::vector<TLogonFirstShow> shown;
  OnLogonShown = [&](TOVLogonForm& form) { shown.push_back(TLogonFirstShow::Of(form)); };
  ConnectWithDialog({});
  ASSERT_EQ(shown.size(), 1u);
  const TLogonFirstShow& next = shown.front();
  EXPECT_EQ(next.user, QStringLiteral("planner"));
  // The saved empty host is the local server, looked up at once.
  EXPECT_EQ(next.host, QString());
  EXPECT_EQ(next.databases, QStringList({QStringLiteral("plan01")}));
  EXPECT_TRUE(next.ok);
  EXPECT_EQ(next.password, QString());
  EXPECT_TRUE(next.passwordFocused);
  EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(u'|').toStdString();
}

TEST_F(ConnectionServiceTest, ALogonReadsTheUserAndTheRights) {
  ConnectWithDialog({{QStringLiteral("planner"), kPassword}});
  ASSERT_TRUE(Service->Get_Connected());
  EXPECT_EQ(Service->Get_UserName(), QStringLiteral("planner"));
  EXPECT_EQ(Service->Get_UserID(), 2);
  EXPECT_FALSE(Service->Get_IsAdmin());
  // The plan was made for this test, so there is no earlier logon to report.
  EXPECT_EQ(Service->Get_LastLogin(), 0);
  EXPECT_GT(Service->Get_LoginTime(), 0);
  EXPECT_EQ(Service->DefaultAccess(), 0);
  // The service answers one less than the rows hold: 1, 2 and 3 in the plan become 0 for full
  // access, 1 for read-only and 2 for denied. With true it looks for the code itself, with false
  // for the code with an S in front. So this code gives 2 - 1 = 1 in the plan and 3 - 1 = 2 in
  // scenarios.
  EXPECT_EQ(Service->GetAccess(G, true), 1);
  EXPECT_EQ(Service->GetAccess(G, false), 2);
  // SONLY is a scenario row alone. The plan finds no row for ONLY and takes the user's default of
  // 0, while the scenario lookup finds access 2 and answers 1.
  EXPECT_EQ(Service->GetAccess(QStringLiteral("ONLY"), true), 0);
  EXPECT_EQ(Service->GetAccess(QStringLiteral("ONLY"), false), 1);
  // Codes compare exactly.
  EXPECT_EQ(Service->GetAccess(G.toLower(), true), 0);
  EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(QLatin1Char('|')).toStdString();

  // The user and host are kept for the next dialog, never the password.
  QStringList stored;
  // Collects each value below the key as "name=value". It is a std::function because it calls
  // itself for the subkeys; a key that does not open is passed over.
  std::function<void(const QString&)> walk = [&](const QString& key) {
    TRegistry r;
    if (!r.OpenKeyReadOnly(key)) return;
    for (const QString& value : r.GetValueNames()) stored << value + QLatin1Char('=') + r.ReadString(value);
    for (const QString& sub : r.GetKeyNames()) walk(key + QLatin1Char('\\') + sub);
  };
  walk(QStringLiteral("\\Software"));
  EXPECT_TRUE(stored.contains(QStringLiteral("User_UserName=w_planner"))) << stored.join(u'|').toStdString();
  // The list is searched for whole entries, so this holds just when the host was saved as empty,
  // with nothing after the prefix "w_".
  EXPECT_TRUE(stored.contains(QStringLiteral("User_HostName=w_"))) << stored.join(u'|').toStdString();
  EXPECT_FALSE(stored.join(u'|').contains(kPassword));
}

// Both the default and the row of boss say denied (3), so the answer 0 can come from the
// administrator flag alone.
TEST_F(ConnectionServiceTest, AnAdministratorHasFullAccessWhateverTheRows) {
  ConnectWith(QStringLiteral("boss"));
  ASSERT_TRUE(Service->Get_Connected());
  EXPECT_TRUE(Service->Get_IsAdmin());
  EXPECT_EQ(Service->GetAccess(G, true), 0);
  EXPECT_EQ(Service->GetAccess(G, false), 0);
  EXPECT_EQ(Service->GetAccess(QStringLiteral("anything"), true), 0);
}

// The server knows admin and accepts the password, but there is no BOUser row to read the rights
// from. The service then reports no user, although the proxies are still there.
TEST_F(ConnectionServiceTest, AUserWithoutBOUserRowIsRefusedAndTheValuesAreNotRetried) {
  ConnectWith(QStringLiteral("admin"));
  EXPECT_EQ(Dialogs, QStringList({QStringLiteral("Your access rights are not set properly. Report the following "
                                                 "error to the system administrator:\r\rUser name not found.")}));
  EXPECT_EQ(LogonShown, 0);
  EXPECT_FALSE(Service->Get_Connected()) << "no one is logged on";
  EXPECT_EQ(Service->Get_UserID(), COVAPIInvalidRecordID);
  EXPECT_EQ(Service->Get_UserName(), QString());
  // The proxies of the failed attempt stay; a second logon is refused.
  ASSERT_NE(Service->Server, nullptr);
  Dialogs.clear();
  ConnectWith(QStringLiteral("planner"));
  EXPECT_EQ(Dialogs, QStringList({QStringLiteral("Connection Server Error:\r\rThe client application is already "
                                                 "connected to the application server.")}));
}

// Refused for its rights, the user gets the dialog again; the next user logs on anew.
TEST_F(ConnectionServiceTest, AUserWithoutBOUserRowGetsTheDialogAgainAndAnotherUserLogsOn) {
  // The first attempt passes the password check and fails on the rights; the dialog comes back and
  // takes viewer, whose default of 2 reads as 1.
  ConnectWithDialog({{QStringLiteral("admin"), kPassword}, {QStringLiteral("viewer"), kPassword}});
  EXPECT_EQ(LogonShown, 2);
  EXPECT_EQ(Dialogs, QStringList({QStringLiteral("Your access rights are not set properly. Report the following "
                                                 "error to the system administrator:\r\rUser name not found.")}));
  ASSERT_TRUE(Service->Get_Connected());
  EXPECT_EQ(Service->Get_UserName(), QStringLiteral("viewer"));
  EXPECT_EQ(Service->DefaultAccess(), 1);

  // Refused and then cancelled: no connection.
  Service->Disconnect();
  Dialogs.clear();
  // Counts and texts add up over the whole test, so both are cleared. The one attempt and the
  // cancelled dialog after it make 2 again.
  LogonShown = 0;
  ConnectWithDialog({{QStringLiteral("admin"), kPassword}});
  EXPECT_EQ(LogonShown, 2);
  EXPECT_EQ(Dialogs.size(), 1);
  EXPECT_FALSE(Service->Get_Connected());
  EXPECT_EQ(Service->Get_UserName(), QString());
}

// Twin (id 5, default 1) stands ahead of twin (id 6, default 2) in the plan. Id 6 and access 2 - 1
// = 1 show that the first match regardless of letter case was not taken.
TEST_F(ConnectionServiceTest, AnExactNameWinsOverACaseVariantAndDisconnectForgetsTheUser) {
  ConnectWith(QStringLiteral("twin"));
  ASSERT_TRUE(Service->Get_Connected());
  EXPECT_EQ(Service->Get_UserID(), 6);
  EXPECT_EQ(Service->DefaultAccess(), 1);
  Service->Disconnect();
  ASSERT_FALSE(Service->Get_Connected());
  EXPECT_EQ(Service->Get_UserID(), COVAPIInvalidRecordID);
  EXPECT_EQ(Service->Get_LoginTime(), 0);
}

TEST_F(ConnectionServiceTest, AClassOfUsersTheSchemaDoesNotKnowGivesFullAccess) {
  // Changed before the logon, so that the rights are looked for in a class the schema lacks.
  // viewer would otherwise have a default access of 1; the 0 below shows the fallback.
  Service->DataModule().BOUserTable->SetTableName(QStringLiteral("NoSuchUserClass"));
  ConnectWith(QStringLiteral("viewer"));
  ASSERT_TRUE(Service->Get_Connected());
  EXPECT_EQ(Service->DefaultAccess(), 0);
  EXPECT_EQ(Service->GetAccess(G, true), 0);
}

TEST_F(ConnectionServiceTest, DisconnectWithoutConnectionOrWithDependentsIsRefused) {
  Service->Disconnect();
  EXPECT_EQ(Dialogs, QStringList({QStringLiteral("Connection Server Error:\r\rThe client application is not "
                                                 "currently connected to the application server.")}));
  ConnectWith(QStringLiteral("planner"));
  ASSERT_TRUE(Service->Get_Connected());
  // A transaction connected below the session's root is what keeps the session in use, and
  // Disconnect refuses while it is there.
  ComPtr<TOVTransactionInterface> user(new TOVTransactionInterface);
  user->Set_ParentTransaction(Service->Get_Session()->Get_RootTransaction().get());
  user->Connect();
  Dialogs.clear();
  Service->Disconnect();
  EXPECT_EQ(Dialogs, QStringList({QStringLiteral("Connection Server Error:\r\rCannot disconnect from application "
                                                 "server when datasets are active.")}));
  EXPECT_TRUE(Service->Get_Connected());
  // Disconnected and taken off its parent, so that the Disconnect in TearDown is not refused as
  // well.
  user->Disconnect();
  user->Set_ParentTransaction(nullptr);
}

TEST_F(ConnectionServiceTest, ServerEventsBecomeMessagesInTheEventLog) {
  struct TCase {
    int32_t type, code;
    OleVariant values;
    QString message;
  };
  // For code 114 the first value is the delay and the second picks the wording: "0" makes the
  // shut-down wait for the sessions to close, "1" does not. An infinite delay has a sentence
  // without a duration. Codes 150 and 151 get a general message that counts and lists the values,
  // with Null counting as 0 parameters.
  const TCase cases[] = {
      {ovapievServerEvent, 114, VarArrayOf({OleVariant(QStringLiteral("300")), OleVariant(QStringLiteral("0"))}),
       QStringLiteral("If all work sessions are closed, the server will shutdown in ")},
      {ovapievServerEvent, 114, VarArrayOf({OleVariant(QStringLiteral("300")), OleVariant(QStringLiteral("1"))}),
       QStringLiteral("The server will shutdown in ")},
      {ovapievServerEvent, 114, VarArrayOf({OleVariant(COVAPIInfiniteDuration), OleVariant(QStringLiteral("1"))}),
       QStringLiteral("The server will shutdown as soon as all work sessions are closed.")},
      {ovapievServerEvent, 150, VarArrayOf({OleVariant(QStringLiteral("a")), OleVariant(7)}),
       QStringLiteral("Received server event #150 with 2 parameters.\nParameters list:\n  + a\n  + 7")},
      {ovapievServerEvent, 151, OleVariant::Null(), QStringLiteral("Received server event #151 with 0 parameters.")},
      {ovapievUnknown, 0, OleVariant::Null(), QStringLiteral("Unknown server event received.")},
      {ovapievSystemException, 3, OleVariant::Null(),
       QStringLiteral("Communication failure with the server (CORBA system exception).")},
  };
  for (const TCase& c : cases) {
    // Emptied in each round, so that the single entry expected below belongs to this event.
    Logged().clear();
    RaiseServerEvent(false, c.type, c.code, c.values);
    ASSERT_EQ(Logged().size(), 1u) << c.message.toStdString();
    EXPECT_EQ(Logged()[0].first, 4);
    // Compares the beginning only, because the shut-down messages go on with the duration.
    EXPECT_TRUE(Logged()[0].second.startsWith(c.message)) << Logged()[0].second.toStdString();
  }
  // The shut-down texts carry the delay as a duration.
  Logged().clear();
  RaiseServerEvent(false, ovapievServerEvent, 114,
                   VarArrayOf({OleVariant(QStringLiteral("300")), OleVariant(QStringLiteral("0"))}));
  // The text without a duration must not appear; how the duration is worded is left open.
  EXPECT_NE(Logged().at(0).second, QStringLiteral("If all work sessions are closed, the server will shutdown in ."));
  // 112 makes no message; nothing is logged while logging is off.
  Logged().clear();
  RaiseServerEvent(false, ovapievServerEvent, 112, OleVariant::Null());
  Service->LogServerEvents = false;
  RaiseServerEvent(false, ovapievServerEvent, 150, OleVariant::Null());
  EXPECT_TRUE(Logged().empty());
}

// Code 105 shows a message and then ends the application, which is seen here as a count on the
// browser double while the test process goes on.
TEST_F(ConnectionServiceTest, AServerShutDownEndsTheApplication) {
  RaiseServerEvent(false, ovapievServerEvent, 105, OleVariant::Null());
  EXPECT_EQ(Host->Browser->Kills, 1);
  EXPECT_EQ(Dialogs, QStringList({QStringLiteral(
                         "The server has shut down. The application will now close and all unsaved changes will be "
                         "lost.")}));
}

// No logon comes before the event, so there is no session to bring back: no reconnect dialog opens
// and nothing is logged.
TEST_F(ConnectionServiceTest, ALostConnectionWithNobodyLoggedOnOpensNoDialog) {
  bool reconnectShown = false;
  OnDialog = [&](const TModalDialog& dialog) {
    // Gathers over all dialogs with |=, so that a later dialog of another kind does not wipe out a
    // hit.
    reconnectShown |= dynamic_cast<TOVReconnectForm*>(dialog.Window) != nullptr;
    return int(mrOk);
  };
  RaiseServerEvent(true, ovapievCommunicationFailure, 0, OleVariant::Null());
  EXPECT_FALSE(reconnectShown);
  EXPECT_TRUE(Logged().empty());
}

TEST_F(ConnectionServiceTest, ALostConnectionOpensTheReconnectDialogOnceAndCancelEndsTheApplication) {
  ConnectWith(QStringLiteral("planner"));
  ASSERT_TRUE(Service->Get_Connected());
  int reconnectShown = 0;
  QString details;
  OnDialog = [&](const TModalDialog& dialog) {
    if (auto* form = dynamic_cast<TOVReconnectForm*>(dialog.Window)) {
      ++reconnectShown;
      // Copied here because the form may be gone when the text is compared.
      details = form->DetailsRichEdit->toPlainText();
      // Reconnecting is true while the dialog is open. The second loss, raised from within the
      // hook, arrives in that state, and the count staying at 1 shows that it opened nothing.
      EXPECT_TRUE(Service->Reconnecting());
      // A second loss meanwhile opens no second dialog.
      RaiseServerEvent(true, ovapievCommunicationFailure, 0, OleVariant::Null());
      // Sets the result directly and so passes by the question that the Cancel button asks first.
      form->SetModalResult(mrCancel);
      return int(mrNone);
    }
    return int(mrOk);
  };
  RaiseServerEvent(true, ovapievCommunicationFailure, 0, OleVariant::Null());
  EXPECT_EQ(reconnectShown, 1);
  EXPECT_EQ(details, QStringLiteral("Communication failure with the server."));
  EXPECT_FALSE(Service->Reconnecting());
  EXPECT_EQ(Host->Browser->Kills, 1);
}

TEST_F(ConnectionServiceTest, TheReconnectDialogCountsDownAndConnectsOnceTheServerIsBack) {
  ConnectWith(QStringLiteral("planner"));
  ASSERT_TRUE(Service->Get_Connected());
  // Time moves just through Step, which makes the countdown exact: 30 at first, 29 after 1000 ms,
  // 1 after 28000 more, and one more second brings the attempt, whose failure sets it back to 30.
  TDrivenClockScope clock;
  int reconnectShown = 0;
  int questions = 0;
  OnDialog = [&](const TModalDialog& dialog) {
    // The hook is entered a second time for the question that the Cancel click below opens; that
    // dialog is not a reconnect form, hence the null check.
    auto* form = dynamic_cast<TOVReconnectForm*>(dialog.Window);
    if (!form) {
      // Cancelling asks first; No keeps the dialog.
      ++questions;
      EXPECT_TRUE(dialog.Text.startsWith(QStringLiteral("Are you sure you want to cancel the reconnection")))
          << dialog.Text.toStdString();
      return int(mrNo);
    }
    ++reconnectShown;
    // The hook answers in place of the show: what follows the show runs here.
    form->AfterFormIsVisible();
    const auto countdown = [&] { return form->ReconnectCountdownMessage->Caption(); };
    EXPECT_EQ(form->ReconnectGeneralMessage->Caption(), QStringLiteral("Lost connection with server."));
    // The computer searched for is a picture, not a character the fonts may lack.
    EXPECT_FALSE(form->ReconnectAnimation->pixmap().isNull());
    EXPECT_EQ(countdown(), QStringLiteral("Will attempt to reconnect in 30 s..."));
    clock.Step(1000);
    EXPECT_EQ(countdown(), QStringLiteral("Will attempt to reconnect in 29 s..."));
    // An attempt that finds no server fails and the count starts again (the embedded
    // server's library connects whether it runs or not: the dialog is given no server).
    const ComPtr<IOVServer> server = form->Server;
    form->Server = nullptr;
    clock.Step(28000);
    EXPECT_EQ(countdown(), QStringLiteral("Will attempt to reconnect in 1 s..."));
    clock.Step(1000);
    EXPECT_EQ(countdown(), QStringLiteral("Will attempt to reconnect in 30 s..."));
    EXPECT_TRUE(form->ReconnectTimer->Enabled());
    form->CancelButton->click();
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(form->ModalResultCode, 0);
    // Wait stops the count.
    form->WaitButton->click();
    // Sixty seconds would be enough for two full counts, so an unchanged caption shows that the
    // count really stands still.
    clock.Step(60000);
    EXPECT_EQ(countdown(), QStringLiteral("Will attempt to reconnect in 30 s..."));
    EXPECT_FALSE(form->ReconnectTimer->Enabled());
    // The server stopped and started again: Connect closes the dialog with 0.
    orvane::EmbeddedServer::Instance().Stop();
    orvane::EmbeddedServer::Instance().Start();
    // The server taken away for the failing attempt is given back, since Connect needs one to
    // succeed.
    form->Server = server;
    form->ConnectButton->click();
    EXPECT_EQ(form->ModalResultCode, 0);
    EXPECT_FALSE(form->ReconnectTimer->Enabled());
    return int(mrNone);
  };
  RaiseServerEvent(true, ovapievCommunicationFailure, 0, OleVariant::Null());
  EXPECT_EQ(reconnectShown, 1);
  // A successful reconnection leaves the application running, in contrast to a cancelled one,
  // which counts one Kill.
  EXPECT_EQ(Host->Browser->Kills, 0);
  EXPECT_FALSE(Service->Reconnecting());
}

TEST_F(ConnectionServiceTest, ProxyTracesAndErrorLinesGoToTheirServices) {
  // The level travels as the first element and arrives unchanged: the warning as 3 in the trace
  // list, the fatal line as 1 in the event log.
  OleVariant trace = VarArrayOf({OleVariant(int32_t(ovdbtelWarning)), OleVariant(QStringLiteral("a trace"))});
  static_cast<IOVProxyEventHandler*>(Service)->ProxyEvent(nullptr, COVProxyEventTrace, trace);
  OleVariant line = VarArrayOf({OleVariant(int32_t(ovdbtelFatal)), OleVariant(QStringLiteral("an error"))});
  static_cast<IOVProxyEventHandler*>(Service)->ProxyEvent(nullptr, COVProxyEventErrorLine, line);
  ASSERT_FALSE(Manager->Doubles->Traced.empty());
  EXPECT_EQ(Manager->Doubles->Traced.front(), std::make_pair(3, QStringLiteral("a trace")));
  ASSERT_FALSE(Logged().empty());
  EXPECT_EQ(Logged().front(), std::make_pair(1, QStringLiteral("an error")));
}

// A server process that dies while a planner works: the reconnect dialog
// opens; once the server runs again, Connect closes it and the session is
// back (logged on again: the server lists the planner).
TEST_F(ConnectionServiceTest, AServerProcessThatDiesIsReconnectedOnceItRunsAgain) {
  std::unique_ptr<QProcess> server = StartServerProcess();
  // The prefix "unix:" makes the rest of the host a socket path, so the logon goes to the process
  // and not to the embedded server.
  const QString host = QStringLiteral("unix:") + SocketPath();
  Service->ConnectWith(host, QStringLiteral("OrvaneOS20"), QStringLiteral("Orvane"), QStringLiteral("2_008"),
                       QStringLiteral("plan01"), QStringLiteral("planner"), kPassword);
  ASSERT_TRUE(Service->Get_Connected());
  // Asks for the handle at each call, so that after the reconnection it uses the one the session
  // has then. A null list gives no names.
  const auto users = [&] {
    const OAHandle session = Service->Session->Get_Handle();
    int32_t count = 0;
    const OAString* names = OAGetConnectedUsers(session, ovapiTrue, ovapiTrue, &count);
    QStringList out;
    for (int32_t i = 0; names && i < count; ++i) out << QString::fromUtf16(static_cast<const char16_t*>(names[i]));
    return out;
  };
  ASSERT_EQ(users(), QStringList{QStringLiteral("planner")});
  int reconnectShown = 0;
  OnDialog = [&](const TModalDialog& dialog) {
    auto* form = dynamic_cast<TOVReconnectForm*>(dialog.Window);
    if (!form) return int(mrOk);
    ++reconnectShown;
    form->AfterFormIsVisible();
    // Pictures are optional. The form gets a size first, at least 420 by 200, because the hook
    // answers in place of the normal show.
    if (!qEnvironmentVariableIsEmpty("OV_SHOTS_DIR")) {
      form->resize(form->sizeHint().expandedTo(QSize(420, 200)));
      form->grab().save(qEnvironmentVariable("OV_SHOTS_DIR") + QStringLiteral("/reconnect-server-process.png"));
    }
    // Connect while the server is down keeps the dialog; once it runs, closes it.
    form->ConnectButton->click();
    EXPECT_EQ(form->ModalResultCode, mrNone);
    EXPECT_TRUE(form->ReconnectTimer->Enabled());
    // Waits until the killed process has ended before another one is started on the same folder
    // and socket and takes its place in the pointer.
    server->waitForFinished(5000);
    server = StartServerProcess();
    form->ConnectButton->click();
    EXPECT_EQ(form->ModalResultCode, 0);
    return int(mrNone);
  };
  ::kill(pid_t(server->processId()), SIGKILL);
  // The loss is noticed through the event loop, not by the kill itself, so events are run until
  // the hook has seen the dialog, for up to 3000 ms.
  QTest::qWaitFor([&] { return reconnectShown > 0; }, 3000);
  EXPECT_EQ(reconnectShown, 1);
  EXPECT_EQ(Host->Browser->Kills, 0);
  EXPECT_EQ(users(), QStringList{QStringLiteral("planner")}) << "the session is back on the new server";
  // Logs off before the process is told to end, so that the ending does not count as another lost
  // connection.
  Service->Disconnect();
  server->terminate();
  server->waitForFinished(5000);
}

// Refused for its rights over a server process, the user leaves no session there.
TEST_F(ConnectionServiceTest, AUserRefusedByAServerProcessLeavesNoSessionThere) {
  std::unique_ptr<QProcess> server = StartServerProcess();
  const QString host = QStringLiteral("unix:") + SocketPath();
  Service->ConnectWith(host, QStringLiteral("OrvaneOS20"), QStringLiteral("Orvane"), QStringLiteral("2_008"),
                       QStringLiteral("plan01"), QStringLiteral("admin"), kPassword);
  // The password was right, but the missing BOUser row makes the service give up the logon; what
  // matters below is that the server has let go of the session too.
  EXPECT_FALSE(Service->Get_Connected());
  EXPECT_EQ(Dialogs.size(), 1);
  // The server's sessions, as another client sees them.
  const OAHandle other = OAConnectServer(host.utf16(), u"OrvaneOS20");
  ASSERT_NE(other, OA_NULL_HANDLE);
  const OAHandle meta = OASearchMeta(other, u"Orvane", u"2_008");
  // The list of users is asked for through a session, so planner logs on for it. The list must
  // then hold that one name; a session left over from admin would add a second.
  const OAHandle planner = OACreateSession(other, u"planner", kPassword.utf16(), u"plan01", meta, u"");
  ASSERT_NE(planner, OA_NULL_HANDLE);
  int32_t count = 0;
  const OAString* names = OAGetConnectedUsers(planner, ovapiTrue, ovapiTrue, &count);
  QStringList users;
  for (int32_t i = 0; names && i < count; ++i) users << QString::fromUtf16(static_cast<const char16_t*>(names[i]));
  EXPECT_EQ(users, QStringList{QStringLiteral("planner")});
  // Given back in the reverse order of their making: the session, the schema, then the server
  // connection.
  OAReleaseSession(planner);
  OAReleaseMeta(meta);
  OADisconnectServer(other);
  server->terminate();
  // The process has to end by itself within 5 s of being asked to.
  EXPECT_TRUE(server->waitForFinished(5000));
}

// The logon dialog's "Host:" reaches a server process: the logon goes there.
TEST_F(ConnectionServiceTest, TheLogonDialogReachesAServerProcessByItsHost) {
  std::unique_ptr<QProcess> server = StartServerProcess();
  // Answer types this into the host field. A blank would lead to the embedded server, which has a
  // plan01 as well, so the host name is checked after the logon.
  AttemptHost = QStringLiteral("unix:") + SocketPath();
  ConnectWithDialog({{QStringLiteral("planner"), kPassword}});
  ASSERT_TRUE(Service->Get_Connected());
  EXPECT_EQ(Service->Server->Get_HostName(), AttemptHost);
  const OAHandle session = Service->Session->Get_Handle();
  int32_t count = 0;
  // Exactly one user on the process shows that the logon arrived there, once.
  EXPECT_TRUE(OAGetConnectedUsers(session, ovapiTrue, ovapiTrue, &count) && count == 1);
  Service->Disconnect();
  server->terminate();
  EXPECT_TRUE(server->waitForFinished(5000));
}
