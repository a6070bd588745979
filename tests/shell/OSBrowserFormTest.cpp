// The object-server main window on a plan database of the embedded server,
// with the broadcast and connection services: the logon at the first
// show by switches, by the Auto Logon settings or by the dialog, the title
// and the splash, verb access from the user's and the server's rights, class
// ids and the layouts of scenarios at shut-down.

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QPointer>
#include <QtWidgets/QPushButton>

#include "data/OVAPI_UNT.h"
#include "orvane/server/Server.h"
#include "osframework/OVDataAppletForm_FRM.h"
#include "platform/os/OVDataProtection_O.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/StdCtrls.h"
#include "shell/OVQuorvinBrowserForm_FRM.h"
#include "shell/OVRegSemaphores_UNT.h"
#include "tests/framework/ContainedFormDoubles.h"
#include "tests/shell/ObjectServerShellFixture.h"

namespace {
const QString kPassword = kPlanPassword;
const QString G = QStringLiteral("{D680DD1A-3AA8-11D3-9A86-0004AC9682E7}");

// planner: G read-only in the plan, denied in scenarios; a verb H denied in the plan only.
const char* const kPlan = R"(SYSUser id=1 name="admin" isAdmin=true
BOUser id=2 name="planner" defaultAccess=1 lastLogin="2026-01-05T08:00:00Z"
BOUser id=3 name="viewer" defaultAccess=1
BOAccessRight id=10 userP=2 code="{D680DD1A-3AA8-11D3-9A86-0004AC9682E7}" access=2
BOAccessRight id=11 userP=2 code="S{D680DD1A-3AA8-11D3-9A86-0004AC9682E7}" access=3
BOAccessRight id=12 userP=2 code="{11111111-2222-3333-4444-555555555555}" access=3
)";
const QString H = QStringLiteral("{11111111-2222-3333-4444-555555555555}");

}  // namespace

// Named: the fixture holds it.
namespace osbrowsertest {
// Runs the real main window inside the test process: the command line comes from Arguments instead
// of the process, and a start that gives up adds to Terminated instead of ending the program, so a
// test can look at the window afterwards.
class TOSTestBrowserForm : public TOVQuorvinBrowserForm {
  OV_CLASS(TOSTestBrowserForm, TOVQuorvinBrowserForm)
 public:
  using TOVQuorvinBrowserForm::TOVQuorvinBrowserForm;
  // Static because it must be filled before an instance exists: construction already reads the
  // switches to start the password check. It outlives a window, so a test that builds its window
  // by hand sets it anew.
  static inline QStringList Arguments;
  // Counted rather than flagged: a test that expects 1 would also notice a start that ends twice.
  int Terminated = 0;

 protected:
  QStringList CommandLineArguments() override { return Arguments; }
  void TerminateApplication() override { ++Terminated; }
};
}  // namespace osbrowsertest
using osbrowsertest::TOSTestBrowserForm;

namespace {
// The derived class needs a form resource under its own name; the loader adds nothing to the
// window.
const TFormResourceRegistration osTestBrowserResource(TOSTestBrowserForm::StaticClass(), [](TComponent&) {});

// Form classes of verbs, each needing something of the server.
template <int N>
class TNeedsApplet : public TOVDataAppletForm {
  // What a verb's form class needs is asked of the class, without creating an applet, so the
  // operations are static and hand over to static hooks that a test fills. N gives each instance
  // its own set of hooks, so that form classes with different needs could stand side by side.
  OV_CLASS(TNeedsApplet, TOVDataAppletForm)
 public:
  using TOVDataAppletForm::TOVDataAppletForm;
  // An unset hook leaves the list as it is. The test before the call is needed, since calling an
  // empty std::function throws.
  static inline std::function<void(TOVRequiredClassesList&)> Classes;
  static inline std::function<void(TOVRequiredServicesList&)> Services;
  static inline std::function<void(TOVRequiredFieldsList&)> Fields;
  static inline OleVariant PlanAnswer;
  static inline int32_t PlanMessage = 0;
  static void RequiredClasses(TOVRequiredClassesList& list) {
    if (Classes) Classes(list);
  }
  static void RequiredServices(TOVRequiredServicesList& list) {
    if (Services) Services(list);
  }
  static void RequiredFields(TOVRequiredFieldsList& list) {
    if (Fields) Fields(list);
  }
  // Answers the one key the test is about and an empty variant for others. The empty PlanAnswer
  // set by default is no objection; false together with a message id refuses the verb, and the id
  // decides which text the user gets as the reason.
  static OleVariant GetClassInfos(const QString& key, const OleVariant& actualPlan, int32_t& messageID) {
    if (key != QStringLiteral("{FF9E82C1-903F-11D2-9BD5-00805F4955AC}")) return {};
    messageID = PlanMessage;
    return PlanAnswer;
  }
};
using TNeedsAppletA = TNeedsApplet<0>;
// A namespace-scope object, so the class's operations are registered before a test registers the
// class as a contained form.
const TOVDataAppletClassRegistration<TNeedsAppletA> needsAppletOperations;
}  // namespace

class OSBrowserFormTest : public ObjectServerShellFixture<TOSTestBrowserForm> {
 protected:
  // An ASSERT inside CreatePlan would leave only CreatePlan. The wrapper ends SetUp as well, and
  // GoogleTest then skips the test body instead of running it without a plan.
  void SetUp() override {
    ObjectServerShellFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(CreatePlan(kPlan));
  }
};

TEST_F(OSBrowserFormTest, TheLogonSwitchesWorkInAnyCaseWithAnEmptyHostAndThePasswordFromTheEnvironment) {
  // The password travels in the environment and not in the switches; it has to be set before the
  // window is built.
  qputenv(UserPasswordVariable, kPassword.toUtf8());
  Start(LogonSwitches(QStringLiteral("/AUTOLOGON")));
  ASSERT_TRUE(Connection()->Get_Connected()) << Dialogs.join(u'|').toStdString();
  EXPECT_EQ(browser->Terminated, 0) << Dialogs.join(u'|').toStdString();
  // With an empty host the brackets hold the database alone; a named host would stand before it,
  // as in "(unix:PATH, plan01)".
  EXPECT_EQ(browser->Caption(), QStringLiteral("Fennmoor Quorvin 2.0.3 : planner (plan01)"));
  // A class name is looked up on the server, so BOSite gives 40 and a name the server lacks gives
  // 0. A number is taken as an id already and comes back unchanged, 12 as 12.
  EXPECT_EQ(browser->GetClassID(OleVariant(QStringLiteral("BOSite"))), 40);
  EXPECT_EQ(browser->GetClassID(OleVariant(QStringLiteral("NoSuchClass"))), 0);
  EXPECT_EQ(browser->GetClassID(OleVariant(12)), 12);
  // The splash tells of the last logon.
  ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(browser->GetFormControlerInterface());
  QPointer<TOVLoadingAndWelcomeForm> splash = browser->GetLoadingFormClass(QStringLiteral("Welcome"), container.get());
  // The last part appears because the plan gives the planner a lastLogin. The comparison stops
  // before the date, so its format does not matter here.
  EXPECT_TRUE(splash->GetWelcomeText().startsWith(QStringLiteral("Welcome to Fennmoor Quorvin 2.0.3!\r\rYour last logon was on ")))
      << splash->GetWelcomeText().toStdString();
  splash->Free();
}

// /HostName:unix:PATH logs the program on to an orvane-server process.
TEST_F(OSBrowserFormTest, TheHostNameSwitchReachesAServerProcess) {
  QTemporaryDir run;
  const QString socket = run.filePath(QStringLiteral("OrvaneOS20.sock"));
  QProcess server;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The process opens the plan database that the fixture created, so both sides must mean the same
  // folder.
  env.insert(QStringLiteral("ORVANE_DATA_DIR"), DataFolder());
  server.setProcessEnvironment(env);
  server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  server.start(QStringLiteral(ORVANE_SERVER_PATH), {QStringLiteral("--socket"), socket});
  ASSERT_TRUE(server.waitForStarted(5000));
  // A started process does not listen yet. The socket file is the sign that it does; 500 rounds of
  // 10 ms allow it about five seconds. If it never appears, the check of the connection below
  // fails.
  for (int i = 0; i < 500 && !QFile::exists(socket); ++i) QThread::msleep(10);
  qputenv(UserPasswordVariable, kPassword.toUtf8());
  // The empty UserPassword switch counts as given, and the password is then taken from the
  // environment.
  Start({QStringLiteral("/Autologon"), QStringLiteral("/HostName:unix:") + socket, QStringLiteral("/DatabaseName:plan01"),
         QStringLiteral("/UserName:planner"), QStringLiteral("/UserPassword:")});
  ASSERT_TRUE(Connection()->Get_Connected()) << Dialogs.join(u'|').toStdString();
  EXPECT_EQ(browser->Caption(), QStringLiteral("Fennmoor Quorvin 2.0.3 : planner (unix:%1, plan01)").arg(socket));
  EXPECT_EQ(browser->GetClassID(OleVariant(QStringLiteral("BOSite"))), 40);
  // A picture is written only on request; ordinary runs leave the window at its own size.
  if (!qEnvironmentVariableIsEmpty("OV_SHOTS_DIR")) {
    browser->resize(1000, 640);
    QCoreApplication::processEvents();
    browser->grab().save(qEnvironmentVariable("OV_SHOTS_DIR") + QStringLiteral("/main-window-server-process.png"));
  }
  // The window logs off first, so that the server is not stopped under an open connection.
  // terminate() only asks the process to end, and the exit code 0 shows that it finished in its
  // own way.
  CloseBrowser();
  server.terminate();
  EXPECT_TRUE(server.waitForFinished(5000));
  EXPECT_EQ(server.exitCode(), 0);
}

// The window's construction starts the check of the Auto Logon password; its
// logon waits for it: one slow check for a right password, and a wrong one is
// checked by the logon again and refused.
TEST_F(OSBrowserFormTest, TheAutoLogonPasswordIsCheckedWhileTheWindowIsBuilt) {
  orvane::EmbeddedServer& server = orvane::EmbeddedServer::Instance();
  // The right password costs one slow check, since the logon makes use of the result already
  // found. A wrong one is not remembered: the check of the construction is the first, that of the
  // logon the second.
  for (const auto& [password, connected, slowChecks] :
       {std::tuple{kPlanPassword, true, 1u}, std::tuple{QStringLiteral("Wrong"), false, 2u}}) {
    // The server lives as long as the test process and its counter only grows, so each round
    // compares with the value at its own beginning.
    const uint64_t before = server.SlowPasswordChecks();
    qputenv(UserPasswordVariable, password.toUtf8());
    // The program's name stands first, as in a real command line, and the switches follow.
    TOSTestBrowserForm::Arguments = QStringList{QStringLiteral("OVQuorvin")} + LogonSwitches();
    browser = TOVForm::Create<TOSTestBrowserForm>(nullptr);
    // The wait runs no events and comes before Show, so a rising count can only be the work of the
    // construction. It gives up after ten seconds, and the expectation below then reports the
    // check as not started.
    QElapsedTimer waited;
    waited.start();
    while (server.SlowPasswordChecks() == before && waited.elapsed() < 10000) QThread::msleep(1);
    EXPECT_EQ(server.SlowPasswordChecks() - before, 1u) << "not started before the first show";
    browser->Show();
    QCoreApplication::processEvents();
    EXPECT_EQ(Connection()->Get_Connected(), connected) << Dialogs.join(u'|').toStdString();
    EXPECT_EQ(browser->Terminated, connected ? 0 : 1);
    EXPECT_EQ(server.SlowPasswordChecks() - before, slowChecks);
    // The next round builds a new window, so this one and its connection have to be gone first.
    CloseBrowser();
    Dialogs.clear();
  }
}

// The check main starts before the window is the window's when its logon is
// the same; for another logon the window starts its own. A wrong password
// taken over is refused by the logon's own check and ends the start.
TEST_F(OSBrowserFormTest, TheWindowTakesOverTheCheckStartedBeforeItForTheSameLogonOnly) {
  orvane::EmbeddedServer& server = orvane::EmbeddedServer::Instance();
  const QString wrong = QStringLiteral("Wrong");
  // A password that passed is known for its user from then on: each case's right one is its user's first.
  const struct {
    // The early password is what main's check sees, the window password what the environment holds
    // when the window is built. In "another" the early check of the wrong password is the first
    // slow one and the window's own check of the right one the second. In "same and wrong" the
    // window starts none, but the logon checks again, which also makes 2.
    const char* name;
    QString user, early, window;
    bool taken, connected;
    uint64_t slowChecks;
  } cases[] = {
      {"same", QStringLiteral("planner"), kPlanPassword, kPlanPassword, true, true, 1},
      {"another", QStringLiteral("viewer"), wrong, kPlanPassword, false, true, 2},
      {"same and wrong", QStringLiteral("viewer"), wrong, wrong, true, false, 2},
  };
  for (const auto& c : cases) {
    const uint64_t before = server.SlowPasswordChecks();
    TOSTestBrowserForm::Arguments =
        QStringList{QStringLiteral("OVQuorvin")} + LogonSwitches(QStringLiteral("/Autologon"), c.user);
    qputenv(UserPasswordVariable, c.early.toUtf8());
    {
      // The check is offered for as long as this object lives or until a window takes it. The
      // block ends its life before the next case, whose own check must not meet an older one.
      const TOVEarlyPasswordCheck early(TOSTestBrowserForm::Arguments);
      ASSERT_TRUE(TOVEarlyPasswordCheck::Offered()) << c.name;
      QElapsedTimer waited;
      waited.start();
      while (server.SlowPasswordChecks() == before && waited.elapsed() < 10000) QThread::msleep(1);
      // The early check must have been counted before the password changes, otherwise it could not
      // be told from the one the window may start.
      EXPECT_EQ(server.SlowPasswordChecks() - before, 1u) << c.name;
      // User, database and host stay the same, so in the case "another" the password alone makes
      // the logon a different one.
      qputenv(UserPasswordVariable, c.window.toUtf8());
      browser = TOVForm::Create<TOSTestBrowserForm>(nullptr);
      // Taking the check over withdraws the offer; a window with another logon leaves it standing
      // until the block ends.
      EXPECT_EQ(TOVEarlyPasswordCheck::Offered(), !c.taken) << c.name;
      browser->Show();
      QCoreApplication::processEvents();
      EXPECT_EQ(Connection()->Get_Connected(), c.connected) << c.name << ": " << Dialogs.join(u'|').toStdString();
      EXPECT_EQ(browser->Terminated, c.connected ? 0 : 1) << c.name;
      EXPECT_EQ(server.SlowPasswordChecks() - before, c.slowChecks) << c.name;
      CloseBrowser();
    }
    EXPECT_FALSE(TOVEarlyPasswordCheck::Offered()) << c.name;
    Dialogs.clear();
  }
  // Asked for the usage, or with a switch missing, main starts no check.
  for (const QStringList& arguments :
       {QStringList{QStringLiteral("OVQuorvin"), QStringLiteral("help")} + LogonSwitches(),
        QStringList{QStringLiteral("OVQuorvin"), QStringLiteral("/Autologon"), QStringLiteral("/HostName:")}}) {
    // The named object keeps a check alive while Offered is asked; a temporary would be gone by
    // then and the expectation would hold for the wrong reason.
    const TOVEarlyPasswordCheck early(arguments);
    EXPECT_FALSE(TOVEarlyPasswordCheck::Offered()) << arguments.join(u' ').toStdString();
  }
  // Nor with a profile to choose, whose logon may be another.
  WriteClientValues(HKEY_LOCAL_MACHINE, QStringLiteral("\\Profiles"), {{QStringLiteral("Sales"), QStringLiteral("Sales")}});
  // These switches are complete, so it is the profile written above that keeps the check from
  // starting.
  const TOVEarlyPasswordCheck early(QStringList{QStringLiteral("OVQuorvin")} + LogonSwitches());
  EXPECT_FALSE(TOVEarlyPasswordCheck::Offered());
}

TEST_F(OSBrowserFormTest, AMissingSwitchEndsTheStartWithItsMessage) {
  // An empty HostName is accepted as given, so the first switch found missing is DatabaseName, and
  // that is the one named in the message.
  Start({QStringLiteral("/autologon"), QStringLiteral("/HostName:")});
  EXPECT_EQ(browser->Terminated, 1);
  ASSERT_EQ(Dialogs.size(), 1);
  EXPECT_TRUE(Dialogs[0].endsWith(WithQtLineBreaks(
      QStringLiteral("\r\rMissing DATABASENAME command line parameter. Logon aborted..."))))
      << Dialogs[0].toStdString();
}

// admin is a user of the server but not of the program.
TEST_F(OSBrowserFormTest, AnAutomaticLogonOfAUserWithoutRightsEndsTheStartWithoutAWindow) {
  StartAs(QStringLiteral("admin"));
  EXPECT_EQ(browser->Terminated, 1);
  EXPECT_FALSE(Connection()->Get_Connected());
  // The first dialog gives the reason for the refusal, the second tells that the start ends.
  ASSERT_EQ(Dialogs.size(), 2) << Dialogs.join(u'|').toStdString();
  EXPECT_TRUE(Dialogs[0].contains(QStringLiteral("Your access rights are not set properly."))) << Dialogs[0].toStdString();
  EXPECT_TRUE(Dialogs[1].endsWith(QStringLiteral("Logon aborted."))) << Dialogs[1].toStdString();
}

TEST_F(OSBrowserFormTest, AutoLogonOnlyIfAutomatedShowsTheDialogWhenStartedByHand) {
  // Apart from "Only If Automated" these values would log the planner on. With it set, a start by
  // hand passes them over and asks the user instead.
  WriteClientValues(HKEY_LOCAL_MACHINE, QStringLiteral("\\Auto Logon"),
                    {{QStringLiteral("Enabled"), QStringLiteral("1")},
                     {QStringLiteral("Only If Automated"), QStringLiteral("1")},
                     {QStringLiteral("DatabaseName"), QStringLiteral("plan01")},
                     {QStringLiteral("UserName"), QStringLiteral("planner")}});
  int logonDialogs = 0;
  // Called for each modal dialog. In the logon dialog it presses Cancel and answers mrNone,
  // leaving the outcome to the button; other dialogs, such as the closing message, are answered
  // with OK.
  Answer = [&](const TModalDialog& dialog) {
    // The dialog comes from the service's module: found by its class name.
    if (dialog.Window && dialog.Window->inherits("TOVCustomLogonForm")) {
      ++logonDialogs;
      for (QPushButton* button : dialog.Window->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Cancel")) button->click();
      return int(mrNone);
    }
    return int(mrOk);
  };
  Start({});
  EXPECT_EQ(logonDialogs, 1);
  EXPECT_EQ(browser->Terminated, 1);
  EXPECT_TRUE(Dialogs.last().endsWith(QStringLiteral("Logon aborted."))) << Dialogs.join(u'|').toStdString();
}

// Reads only the registry that the shipped file produces and starts no window.
TEST_F(OSBrowserFormTest, TheDefaultProfileLogsTheDemosPlannerOnWithoutAStoredPassword) {
  ASSERT_EQ(ImportRegistryFileOnce(QString::fromUtf8(OV_PROGRAM_REGISTRY_FILE)), TOVRegistryImport::Imported);
  TRegistry machine;
  machine.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(machine.OpenKeyReadOnly(ClientRegistryKey + QStringLiteral("\\Auto Logon")));
  QStringList names = machine.GetValueNames();
  names.sort();
  // The whole list is compared, so a UserPassword value added to the file would fail here. It also
  // shows that HostName is present though empty, which ReadString alone could not tell from a
  // missing value. Sorting makes the comparison independent of the registry's order.
  EXPECT_EQ(names, QStringList({QStringLiteral("DatabaseName"), QStringLiteral("Enabled"), QStringLiteral("HostName"),
                                QStringLiteral("UserName")}));
  EXPECT_EQ(machine.ReadString(QStringLiteral("Enabled")), QStringLiteral("1"));
  EXPECT_EQ(machine.ReadString(QStringLiteral("HostName")), QString());
  EXPECT_EQ(machine.ReadString(QStringLiteral("DatabaseName")), QStringLiteral("demo"));
  EXPECT_EQ(machine.ReadString(QStringLiteral("UserName")), QStringLiteral("planner"));
}

TEST_F(OSBrowserFormTest, AutoLogonOpensTheStoredPasswordWithTheMachinesKey) {
  // The protected password is binary and is stored as base64 text, as the registry value is a
  // string. The empty HostName means the embedded server.
  WriteClientValues(HKEY_LOCAL_MACHINE, QStringLiteral("\\Auto Logon"),
                    {{QStringLiteral("Enabled"), QStringLiteral("1")},
                     {QStringLiteral("HostName"), QString()},
                     {QStringLiteral("DatabaseName"), QStringLiteral("plan01")},
                     {QStringLiteral("UserName"), QStringLiteral("planner")},
                     {QStringLiteral("UserPassword"),
                      QString::fromLatin1(ProtectMachineData(kPassword.toUtf8()).toBase64())}});
  Start({});
  ASSERT_TRUE(Connection()->Get_Connected()) << Dialogs.join(u'|').toStdString();
  EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(u'|').toStdString();
  EXPECT_EQ(browser->Caption(), QStringLiteral("Fennmoor Quorvin 2.0.3 : planner (plan01)"));
}

TEST_F(OSBrowserFormTest, AStoredPasswordThatDoesNotOpenEndsTheStartUnconnected) {
  QByteArray damaged = ProtectMachineData(kPassword.toUtf8());
  // Flips one bit of the last byte. The length and the base64 form stay right, so the value passes
  // those two checks and fails only when it is opened.
  damaged[damaged.size() - 1] = char(damaged[damaged.size() - 1] ^ 1);
  // Each case stops at a different step: "plain" is not base64 at all, "short" is valid base64 but
  // yields only three bytes, and "damaged" gets as far as the key.
  const struct {
    const char* name;
    QString stored;
    const char* reason;
  } cases[] = {
      {"damaged", QString::fromLatin1(damaged.toBase64()), "does not open with this machine's key"},
      {"plain", kPassword, "not in base64"},
      {"short", QStringLiteral("AAAA"), "too short"},
  };
  for (const auto& c : cases) {
    WriteClientValues(HKEY_LOCAL_MACHINE, QStringLiteral("\\Auto Logon"),
                      {{QStringLiteral("Enabled"), QStringLiteral("1")},
                       {QStringLiteral("DatabaseName"), QStringLiteral("plan01")},
                       {QStringLiteral("UserName"), QStringLiteral("planner")},
                       {QStringLiteral("UserPassword"), c.stored}});
    Dialogs.clear();
    Start({});
    // The start may end before there is a connection object, so its absence counts as not
    // connected.
    EXPECT_FALSE(Connection() && Connection()->Get_Connected()) << c.name;
    EXPECT_EQ(browser->Terminated, 1) << c.name;
    // Must stop the test here, because last() may not be called on an empty list.
    ASSERT_FALSE(Dialogs.isEmpty()) << c.name;
    EXPECT_TRUE(Dialogs.last().contains(QStringLiteral("The Auto Logon password cannot be used: "))) << c.name;
    EXPECT_TRUE(Dialogs.last().contains(QLatin1String(c.reason))) << Dialogs.last().toStdString();
    CloseBrowser();
  }
}

TEST_F(OSBrowserFormTest, VerbRightsComeFromTheUserAndTheDocumentsPlan) {
  qputenv(UserPasswordVariable, kPassword.toUtf8());
  Start(LogonSwitches());
  ASSERT_TRUE(Connection()->Get_Connected());
  ComPtr<IOVPlugIn> plugIn(new TPlugInDouble);
  const int32_t formClass = RegisterContainedFormClass(TOVContainedFormClass::Of<TNeedsAppletA>());
  // Both verbs lead to the same form class, so a difference between them comes from the access
  // rights alone.
  for (const QString& verb : {G, H}) static_cast<TPlugInDouble*>(plugIn.get())->AddVerb(verb, formClass);
  // Passes no document. The right goes in by value and CheckVerbAccess changes the lambda's own
  // copy, which is returned; the caller's starting value is untouched.
  auto check = [&](const QString& verb, int32_t right) {
    QString reason;
    browser->CheckVerbAccess(verb, nullptr, reason, plugIn.get(), right);
    return right;
  };
  // H is denied in the plan: without a document it may run in none.
  EXPECT_EQ(Connection()->GetAccess(H, true), 2);
  EXPECT_EQ(check(H, 0), 2);
  // The stored access codes and the resulting rights count differently: G's stored 2 comes out as
  // 1, read-only, and H's stored 3 as 2, denied. G's denial in scenarios has no effect here.
  EXPECT_EQ(check(G, 0), 1);

  struct TCase {
    const char* name;
    std::function<void()> arrange;
    int32_t right;
  };
  using A = TNeedsAppletA;
  // The last argument of Add marks a need as optional: the same unknown class or service then
  // leaves the right at 1 instead of raising it to 2. A class may be given by name or by its
  // number, 40 for BOSite.
  const TCase cases[] = {
      {"nothing needed", [] {}, 1},
      {"a known class", [] { A::Classes = [](TOVRequiredClassesList& l) { l.Add(OleVariant(QStringLiteral("BOSite")), true, false); }; }, 1},
      {"an unknown class", [] { A::Classes = [](TOVRequiredClassesList& l) { l.Add(OleVariant(QStringLiteral("NoSuchClass")), false, false); }; }, 2},
      {"an unknown optional class", [] { A::Classes = [](TOVRequiredClassesList& l) { l.Add(OleVariant(QStringLiteral("NoSuchClass")), false, true); }; }, 1},
      {"a known service", [] { A::Services = [](TOVRequiredServicesList& l) { l.Add(QStringLiteral("BR: Generate all buckets"), false); }; }, 1},
      {"an unknown service", [] { A::Services = [](TOVRequiredServicesList& l) { l.Add(QStringLiteral("No such service"), false); }; }, 2},
      {"an unknown optional service", [] { A::Services = [](TOVRequiredServicesList& l) { l.Add(QStringLiteral("No such service"), true); }; }, 1},
      {"a known field and the id", [] { A::Fields = [](TOVRequiredFieldsList& l) { l.Add(OleVariant(QStringLiteral("BOSite")), QStringLiteral("code"), false); l.Add(OleVariant(40), QStringLiteral("id"), false); }; }, 1},
      {"an unknown field", [] { A::Fields = [](TOVRequiredFieldsList& l) { l.Add(OleVariant(QStringLiteral("BOSite")), QStringLiteral("noSuchField"), false); }; }, 2},
      {"not in the actual plan", [] { A::PlanAnswer = OleVariant(false); A::PlanMessage = 15805; }, 2},
  };
  // The hooks are static and would carry one case's needs into the next, so they are emptied
  // before arrange fills what this case is about.
  for (const TCase& c : cases) {
    A::Classes = nullptr;
    A::Services = nullptr;
    A::Fields = nullptr;
    A::PlanAnswer = OleVariant();
    A::PlanMessage = 0;
    c.arrange();
    QString reason;
    // Starts from G's read-only right; a need that is met must not change it and one that is
    // missing turns it into 2.
    int32_t right = 1;
    browser->CheckVerbAccess(G, nullptr, reason, plugIn.get(), right);
    EXPECT_EQ(right, c.right) << c.name;
    if (A::PlanMessage) {
      EXPECT_EQ(reason, QStringLiteral("This is your first login...")) << c.name;
    }
  }
  // The last case filled only these two. Emptying them leaves the shared class without needs for
  // later tests in the same process.
  A::PlanAnswer = OleVariant();
  A::PlanMessage = 0;
}

TEST_F(OSBrowserFormTest, ShutDownDropsTheLayoutsOfGoneScenariosOnly) {
  qputenv(UserPasswordVariable, kPassword.toUtf8());
  Start(LogonSwitches());
  ASSERT_TRUE(Connection()->Get_Connected());
  const OAHandle root = Connection()->Get_Session()->Get_RootTransaction()->Get_Handle();
  // Releasing the transaction gives back only the handle; the scenario itself stays in the
  // database, so its name is still found at shut-down.
  const OAHandle spring = OAStartTransaction(root, 0x100, u"Spring");
  ASSERT_NE(spring, OA_NULL_HANDLE);
  OAReleaseTransaction(spring);
  const QString documents = ClientRegistryKey + QStringLiteral("\\Documents");
  // Each pair is a layout's key and the scenario it belongs to. The actual plan and an empty name
  // are no scenarios and are kept; "spring" is kept because names are compared without regard to
  // case; only "Old scenario" has no counterpart.
  const std::pair<const char*, const char*> layouts[] = {
      {"Plan", "(ACTUAL PLAN)"}, {"Gone", "Old scenario"}, {"Untitled", ""}, {"Spring", "spring"}};
  for (const auto& [name, scenario] : layouts)
    WriteClientValues(HKEY_CURRENT_USER, QStringLiteral("\\Documents\\") + QLatin1String(name),
                      {{QStringLiteral("FirstContainedFormName"), QLatin1String(scenario)}});
  // Compares the layouts with the scenarios on the server and ends the connection, so the handles
  // used above must be finished with by now.
  browser->ShutDown();
  TRegistry user;
  ASSERT_TRUE(user.OpenKeyReadOnly(documents));
  QStringList kept = user.GetKeyNames();
  kept.sort();
  EXPECT_EQ(kept, QStringList({QStringLiteral("Plan"), QStringLiteral("Spring"), QStringLiteral("Untitled")}));
  EXPECT_FALSE(Connection()->Get_Connected());
}

TEST_F(OSBrowserFormTest, WithoutAnyScenarioNameEveryLayoutIsKept) {
  // The names the database answers when they cannot be read look the same.
  qputenv(UserPasswordVariable, kPassword.toUtf8());
  Start(LogonSwitches());
  ASSERT_TRUE(Connection()->Get_Connected());
  // The same layout is dropped in the test before, where one scenario exists. Here the plan has
  // none, and an empty list of names is not taken as proof that the scenario is gone.
  WriteClientValues(HKEY_CURRENT_USER, QStringLiteral("\\Documents\\Gone"),
                    {{QStringLiteral("FirstContainedFormName"), QStringLiteral("Old scenario")}});
  browser->ShutDown();
  TRegistry user;
  // Opening the key serves as the test that it still exists.
  EXPECT_TRUE(user.OpenKeyReadOnly(ClientRegistryKey + QStringLiteral("\\Documents\\Gone")));
}
