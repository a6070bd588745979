// The main window: start-up, profiles, services, close, and its interface.

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtTest/QTest>
#include <map>

#include "foundation/OVAggregationObject_TLB.h"
#include "foundation/OVTests_TLB.h"
#include "framework/OVExtDefs_UNT.h"
#include "framework/OVPreferencesService_UNT.h"
#include "framework/OVUtils_UNT.h"
#include "platform/com/ConnectionPointIntf.h"
#include "platform/com/ServerExceptionHandler.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/StringLists.h"
#include "platform/vcl/extras/RzProgressBar.h"
#include "platform/vcl/extras/RzSplitter.h"
#include "shell/OVQuorvinBrowserForm_FRM.h"
#include "shell/OVRegSemaphores_UNT.h"
#include "shell/OVShellDialogs_FRM.h"
#include "tests/framework/ContainerFormDoubles.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/shell/WithoutObjectServer.h"

// Drives the real main window through a subclass that replaces its command line, counts its
// requests to terminate and counts its splash screens. A test writes the registry values and
// arguments first, then lets the fixture create the window, show it and deliver its posted
// start-up messages, because profiles, services and saved bounds are read on the way. Doubles for
// broadcasts, traces and preferences are attached to the window's controller after construction.
// The fixture records modal dialogs in Dialogs and lets a test answer them through Answer. State
// is shared through the global GBrowserForm, the static members of the subclass and the test
// registry, so the order of clean-up matters.
class TTestBrowserForm : public TWithoutObjectServer<> {
  OV_CLASS(TTestBrowserForm, TOVQuorvinBrowserForm)
 public:
  using TWithoutObjectServer::TWithoutObjectServer;
  // Static because a test must set it before the window object exists. Element 0 is the program
  // and the switches follow; SetUp puts the list back to the program alone.
  static inline QStringList Arguments{QStringLiteral("OVQuorvin")};
  // Counted across windows, since the splash is requested during the start of a window the test
  // does not hold yet; SetUp sets it to zero.
  static inline int Splashes = 0;
  // Belongs to one window, so a loop that makes a new window per round can expect exactly 1 each
  // time.
  int Terminated = 0;

 protected:
  QStringList CommandLineArguments() override { return Arguments; }
  // Does not call the base method: the test process has to outlive a start that gives up.
  void TerminateApplication() override { ++Terminated; }
  // Counts the request and passes it on, so the real splash class is still used. A start that
  // skips the splash does not come here and leaves the count at 0.
  TOVLoadingAndWelcomeForm* GetLoadingFormClass(const QString& caption, IOVContainerForm* container) override {
    ++Splashes;
    return TOVQuorvinBrowserForm::GetLoadingFormClass(caption, container);
  }
};
namespace {
// Gives the test class a form resource of its own whose callback leaves the component as it is. As
// a namespace-scope object it is registered before a test creates the window.
const TFormResourceRegistration testBrowserResource(TTestBrowserForm::StaticClass(), [](TComponent&) {});
}  // namespace

// The broadcasts the start's document sends, as an inner object of the
// window's controller; they go nowhere.
class TQuietBroadcastDouble : public TImplements<TOVFormInnerObject, IOVBroadcastService> {
  OV_CLASS(TQuietBroadcastDouble, TOVFormInnerObject)
 public:
  using TImplements::TImplements;
  // These three methods drop their arguments: no subscriber is stored, so none can be called back.
  void ConnectToChannel(const QString&, IOVBroadcastSubscriber*) override {}
  void DisconnectFromChannel(const QString&, IOVBroadcastSubscriber*) override {}
  void SendToChannel(const QString&, IUnknown*, const OleVariant&, bool) override {}
};

// The trace and event-log services: what the safecall trap writes.
class TTrapServicesDouble : public TImplements<TOVFormInnerObject, IOVTraceService, IOVEventLogService> {
  OV_CLASS(TTrapServicesDouble, TOVFormInnerObject)
 public:
  using TImplements::TImplements;
  void Trace(int32_t type, const QString& text) override { Written.push_back({QStringLiteral("trace"), type, text}); }
  // The entry is stored before the throw. A failing log therefore still leaves one entry per call,
  // which lets a test count how often the log was tried.
  void LogEvent(int32_t type, const QString& text) override {
    Written.push_back({QStringLiteral("log"), type, text});
    if (LogFails) throw EComponentError(QStringLiteral("A component named OVEventLogForm already exists"));
  }
  bool LogFails = false;
  struct TEntry {
    QString Where;
    int32_t Type;
    QString Text;
  };
  // Entries stand in the order of the calls, traces and log events mixed; Where tells them apart.
  std::vector<TEntry> Written;
};

// A form that counts the browser focus it gets and loses.
class TFocusDouble : public TImplements<TInterfacedObject, TContainedFormDefaults> {
  OV_CLASS(TFocusDouble, TInterfacedObject)
 public:
  // The comma expression counts first and then returns S_OK, so the caller sees a form that
  // accepts the focus change.
  HRESULT ReceiveBrowserFocus() override { return ++Received, S_OK; }
  HRESULT LoseBrowserFocus() override { return ++Lost, S_OK; }
  int Received = 0, Lost = 0;
};

namespace {
// The last part is the class name of the test window, so the values belong to this class and not
// to TOVQuorvinBrowserForm.
const QString HistoryKey = ClientRegistryKey + QStringLiteral("\\History\\TTestBrowserForm");
}  // namespace

// Holds at most one window at a time. Tests may close it, free it or leave it open; the guarded
// pointer tells TearDown which of these happened.
class BrowserFormTest : public ShellFixture {
 protected:
  // The static members keep their values from the test before, so they are reset here and not in
  // Create, which would overwrite what a test has just set.
  void SetUp() override {
    ShellFixture::SetUp();
    TTestBrowserForm::Arguments = {QStringLiteral("OVQuorvin")};
    TTestBrowserForm::Splashes = 0;
    // Empty lists are the starting point for services and plug-ins. A test that needs a service
    // writes the key again before the start.
    WriteClientValues(HKEY_LOCAL_MACHINE, QStringLiteral("\\Services"), {});
    WriteClientValues(HKEY_LOCAL_MACHINE, QStringLiteral("\\PlugIns"), {});
  }
  // A window that closed itself has already cleared the pointer and is not freed twice. The global
  // interface reference goes after the window and before the base fixture takes down its
  // environment.
  void TearDown() override {
    if (browser) browser->Free();
    GBrowserForm.Reset();
    ShellFixture::TearDown();
  }
  // Only constructs the window, which is enough for the profile choice and the safecall trap. The
  // broadcast double is attached after the constructor but before Show, so the start-up messages
  // posted later find it.
  void Create() {
    browser = TOVForm::Create<TTestBrowserForm>(nullptr);
    new TQuietBroadcastDouble(browser->FormControler());
  }
  // Shows the window and lets the posted start-up messages run.
  void Start() {
    // Keeps a window that the test created itself. After a successful close the pointer is null,
    // so a second Start in the same test builds a new window from the saved values.
    if (!browser) Create();
    browser->Show();
    // Delivers what Show has posted without running an event loop; the next call handles what
    // those messages cause in turn.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  // Closes the window; whether it is gone.
  bool CloseWindow() {
    browser->Close();
    // Qt holds back deferred deletes until control returns to the right event loop level, and a
    // test has no such loop. Without asking for this event type the window would still exist after
    // an accepted close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // The pointer clears itself when the window is destroyed, so a refused close answers false.
    return !browser;
  }
  // Values carry their type as a prefix: i_40 is the integer 40, b_-1 is true, b_0 is false, and
  // w_ stands before text. The key is created when absent. A failed ASSERT_TRUE leaves only this
  // helper, and the calling test runs on.
  static void WriteHistory(const QString& name, const QString& typedText) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(HistoryKey, true));
    registry.WriteString(QStringLiteral("User_") + name, typedText);
  }
  // Answers "<no key>" when the key itself is absent, so that a missing key is not mistaken for a
  // missing value, which reads as an empty string.
  static QString ReadHistory(const QString& name) {
    TRegistry registry;
    if (!registry.OpenKeyReadOnly(HistoryKey)) return QStringLiteral("<no key>");
    return registry.ReadString(QStringLiteral("User_") + name);
  }
  // A borrowed pointer, valid as long as GBrowserForm holds its reference and null after the
  // window has closed.
  IOVBrowserForm* Intf() { return GBrowserForm.get(); }

  // Guarded, because the window destroys itself on close; a plain pointer would dangle and
  // CloseWindow could not tell the outcome.
  QPointer<TTestBrowserForm> browser;
};

// Two starts in one test: the first finds no saved state, the second must find what the close of
// the first has written.
TEST_F(BrowserFormTest, TheWindowStartsAtItsDefaultsAndWritesThemBackOnClose) {
  Start();
  EXPECT_EQ(browser->Caption(), QStringLiteral("Fennmoor Quorvin 2.0.3"));
  // The first start fills most of the screen's free area, centred.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect first(browser->pos(), browser->size());  // Left, Top, Width and Height
  EXPECT_TRUE(area.contains(first)) << first.x() << "," << first.y() << " " << first.width() << "x" << first.height();
  // With a free area 1000 pixels wide the window must be at least 850 wide. The area depends on
  // the machine, so the test checks a share of it and not fixed sizes.
  EXPECT_GE(first.width(), area.width() * 85 / 100);
  EXPECT_GE(first.height(), area.height() * 85 / 100);
  // Allows two pixels over both axes together, since halving odd sizes rounds each centre
  // coordinate.
  EXPECT_LE((first.center() - area.center()).manhattanLength(), 2);
  EXPECT_TRUE(browser->ServicesLoaded);
  EXPECT_TRUE(browser->StartupCompleted);
  EXPECT_TRUE(Intf()->Get_StartupCompleted());
  EXPECT_EQ(TTestBrowserForm::Splashes, 1);
  EXPECT_EQ(browser->MainMenu->Items()->Count(), 6);
  EXPECT_FALSE(browser->RzStatusBar->isHidden());
  EXPECT_EQ(browser->BrowserRzSplitter->Percent(), 30);
  EXPECT_EQ(browser->RegistryLockCount(), 0);  // the construction's level is given back
  EXPECT_TRUE(browser->MHelpUsing->Caption().startsWith(QStringLiteral("Using Quorvin")));
  // Bounds unlike the defaults, so that the values read below can only come from this change and
  // not from the first placement.
  browser->SetBounds(40, 30, 700, 500);
  ASSERT_TRUE(CloseWindow());
  // The close must also give up the global reference, or Intf would go on handing out the
  // interface of a destroyed window.
  EXPECT_FALSE(GBrowserForm);
  EXPECT_EQ(ReadHistory(QStringLiteral("Left")), QStringLiteral("i_40"));
  EXPECT_EQ(ReadHistory(QStringLiteral("Width")), QStringLiteral("i_700"));
  // 0 is the normal state and 1 the minimized one. The status bar was visible, which is stored as
  // -1, the value of true here.
  EXPECT_EQ(ReadHistory(QStringLiteral("WindowState")), QStringLiteral("i_0"));
  EXPECT_EQ(ReadHistory(QStringLiteral("StatusBarVisible")), QStringLiteral("b_-1"));
  // The next start takes them up again.
  Start();
  EXPECT_EQ(QRect(browser->pos(), browser->size()), QRect(40, 30, 700, 500));
  // Dialogs was not cleared in between, so this covers both starts and the close.
  EXPECT_EQ(Dialogs, QStringList());
}

// Saved bounds come back as they were while they fit the screen's free
// area, else moved and cut to fit it.
TEST_F(BrowserFormTest, SavedBoundsAreKeptOnTheScreen) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const int x = area.x(), y = area.y(), w = area.width(), h = area.height();
  const struct {
    const char* what;
    QRect saved, placed;
  } cases[] = {
      {"inside", {x + 40, y + 30, 300, 200}, {x + 40, y + 30, 300, 200}},
      {"past the right and bottom edges", {x + w - 100, y + h - 50, 300, 200}, {x + w - 300, y + h - 200, 300, 200}},
      {"left of and above the screen", {x - 500, y - 400, 300, 200}, {x, y, 300, 200}},
      {"far off the screen", {x + 5000, y + 5000, 300, 200}, {x + w - 300, y + h - 200, 300, 200}},
      {"larger than the screen", {x + 10, y + 10, w + 400, h + 300}, {x, y, w, h}},
  };
  // Size is cut first, then the position moves. With an area of 1000 by 800 at 0,0, a window saved
  // at 900,750 with size 300 by 200 lands at 700,600, and one of 1400 by 1100 becomes the whole
  // area.
  for (const auto& c : cases) EXPECT_EQ(MainWindowBounds(c.saved), c.placed) << c.what;
  // The same rule through the registry and a real start. Left is far outside and becomes x + w -
  // 500, while Top fits and stays at y + 20: each axis is corrected on its own.
  WriteHistory(QStringLiteral("Left"), QStringLiteral("i_%1").arg(x + 5000));
  WriteHistory(QStringLiteral("Top"), QStringLiteral("i_%1").arg(y + 20));
  WriteHistory(QStringLiteral("Width"), QStringLiteral("i_500"));
  WriteHistory(QStringLiteral("Height"), QStringLiteral("i_300"));
  Start();
  EXPECT_EQ(QRect(browser->pos(), browser->size()), QRect(x + w - 500, y + 20, 500, 300));
}

// The saved state is known before the splash is requested, so no splash appears, and the start
// must still run to its end behind the minimized window.
TEST_F(BrowserFormTest, AStoredMinimizedStateStartsMinimizedWithoutSplash) {
  WriteHistory(QStringLiteral("WindowState"), QStringLiteral("i_1"));
  Start();
  EXPECT_EQ(TTestBrowserForm::Splashes, 0);
  // Tests one bit, because windowState is a set of flags and others may be set beside it.
  EXPECT_TRUE(browser->windowState() & Qt::WindowMinimized);
  EXPECT_TRUE(browser->StartupCompleted);
}

// A profile and an unloadable service are configured on purpose. A normal start would show the
// profile chooser and the service errors, so exactly one dialog proves that neither step was
// reached.
TEST_F(BrowserFormTest, UsageModeShowsTheUsageOnceAndStartsNothing) {
  WriteClientValues(HKEY_LOCAL_MACHINE, QStringLiteral("\\Profiles"), {{"Planner", "East plant"}});
  WriteClientValues(HKEY_LOCAL_MACHINE, QStringLiteral("\\Services"), {{"Service_1", "Fennmoor.Missing"}});
  for (const char* word : {"help", "?", "usage"}) {
    SCOPED_TRACE(word);
    Dialogs.clear();
    // The program is given with its directory, while the expected text names OVQuorvin alone.
    TTestBrowserForm::Arguments = {QStringLiteral("/opt/bin/OVQuorvin"), QString::fromUtf8(word)};
    Start();
    ASSERT_EQ(Dialogs.size(), 1) << Dialogs.join("\n").toStdString();
    EXPECT_TRUE(Dialogs[0].contains(WithQtLineBreaks(QStringLiteral(
        "Usage: OVQuorvin /Autologon /HostName:<value> /DatabaseName:<value> /UserName:<value> /UserPassword:<value>\r\r"
        " Optional arguments: /Applet:<value> /Scenario:<value>\r\r"))));
    EXPECT_TRUE(browser->UsageMode());
    EXPECT_FALSE(browser->ServicesLoaded);
    EXPECT_FALSE(browser->StartupCompleted);
    EXPECT_EQ(browser->Terminated, 1);
    EXPECT_EQ(browser->RegistryLockCount(), 0);
    // The window is freed without a close, so the global reference is dropped by hand. Both must
    // be gone before the next round, as Start reuses a window that still exists.
    browser->Free();
    GBrowserForm.Reset();
  }
}

// Two messages come in a fixed order: first the service that failed, then the failure of the whole
// start. Termination is requested once, the registry lock is given back and the splash is never
// reached.
TEST_F(BrowserFormTest, AServiceThatDoesNotLoadStopsTheStart) {
  WriteClientValues(HKEY_LOCAL_MACHINE, QStringLiteral("\\Services"), {{"Service_1", "Fennmoor.Missing"}});
  Start();
  ASSERT_EQ(Dialogs.size(), 2);
  // Compares the end only, because a recorded dialog begins with its title.
  EXPECT_TRUE(Dialogs[0].endsWith(WithQtLineBreaks(
      QStringLiteral("Error loading service: Service_1\r\rCannot load! (use RegSvr32 to register service)"))));
  EXPECT_TRUE(Dialogs[1].endsWith(WithQtLineBreaks(
      QStringLiteral("An error occured during application startup!\r\rCannot load one or more application services!"))));
  EXPECT_EQ(browser->Terminated, 1);
  EXPECT_EQ(browser->RegistryLockCount(), 0);
  EXPECT_EQ(TTestBrowserForm::Splashes, 0);
}

// The start holds a lock between programs from construction until its posted messages are handled.
// Another process has to ask for it, to see what a second program would see: exit code 1 while it
// is held, 0 once it can be taken.
TEST_F(BrowserFormTest, TheSecondProgramWaitsUntilTheFirstHasStarted) {
  Create();
  browser->Show();  // the start-up messages are posted, not yet handled
  QProcess probe;
  probe.start(QStringLiteral(OV_LOCK_PROBE), {QStringLiteral("take"), QStringLiteral("0")});
  ASSERT_TRUE(probe.waitForFinished(30000));
  EXPECT_EQ(probe.exitCode(), 1);
  // Runs the posted start-up and with it the release of the lock; nothing else changes between the
  // two probes.
  QCoreApplication::sendPostedEvents();
  probe.start(QStringLiteral(OV_LOCK_PROBE), {QStringLiteral("take"), QStringLiteral("0")});
  ASSERT_TRUE(probe.waitForFinished(30000));
  EXPECT_EQ(probe.exitCode(), 0);
}

namespace {
struct TProfileCase {
  const char* name;
  // Otherwise the index in the offered list, where 0 is the default profile.
  int select;       // -1: Cancel
  bool alwaysUse;
  QString suffix;   // expected
};
}  // namespace

// Of four registered profiles two are offered, in alphabetical order after the default; "Bad\Name"
// and ".." are left out. An entry reads "name: description" and the choice is cut at its first
// colon, so "Odd:Name: x" gives the suffix "\Odd".
TEST_F(BrowserFormTest, TheProfileChooserOffersTheProfilesAfterTheDefault) {
  const TProfileCase cases[] = {
      {"cancel", -1, false, QString()},
      {"default", 0, false, QString()},
      {"name cut at its colon", 1, true, QStringLiteral("\\Odd")},
  };
  for (const TProfileCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A registry directory for each round, so that a choice remembered in one round cannot
    // suppress the chooser in the next.
    QTemporaryDir registry;
    qputenv("OV_REGISTRY_DIR", registry.path().toLocal8Bit());
    // The new directory has nothing of what SetUp wrote, so the empty service list is written
    // again.
    WriteClientValues(HKEY_LOCAL_MACHINE, QStringLiteral("\\Services"), {});
    WriteClientValues(HKEY_LOCAL_MACHINE, QStringLiteral("\\Profiles"),
                      {{"Planner", "East plant"}, {"Odd:Name", "x"}, {"Bad\\Name", "y"}, {"..", "z"}});
    QStringList offered;
    Answer = [&](const TModalDialog& dialog) {
      auto* chooser = dynamic_cast<TOVProfileChooserForm*>(dialog.Window);
      // A dialog other than the chooser is answered with OK and adds nothing to the offered list.
      if (!chooser) return int(mrOk);
      for (int i = 0; i < chooser->ListBox->Items().Count(); ++i) offered << chooser->ListBox->Items().Strings(i);
      if (c.select < 0) return int(mrCancel);
      chooser->ListBox->SetItemIndex(c.select);
      chooser->DontDisplayCheckBox->SetChecked(c.alwaysUse);
      chooser->OKButton->Click();
      return int(mrOk);
    };
    // No Start is needed: the chooser runs inside the window's construction, so Answer must be in
    // place before this line.
    Create();
    EXPECT_EQ(offered, QStringList({"Default Profile", "Odd:Name: x", "Planner: East plant"}));
    EXPECT_EQ(browser->UserRegistryProfile, c.suffix);
    // Cancel stores neither the selection nor the box. Any OK stores both, and an unticked box is
    // written as b_0 and not left out.
    EXPECT_EQ(ReadHistory(QStringLiteral("Last User Profile Selection")),
              c.select < 0 ? QString() : QStringLiteral("i_%1").arg(c.select));
    EXPECT_EQ(ReadHistory(QStringLiteral("UseLastUserRegistryProfile")),
              c.select < 0 ? QString() : c.alwaysUse ? QStringLiteral("b_-1") : QStringLiteral("b_0"));
    // Freed inside the round, while the directory that holds its registry still exists.
    browser->Free();
    GBrowserForm.Reset();
  }
}

// Covers two ways round the chooser. Without profiles the suffix stays empty; with the box
// remembered, the stored suffix is used as it stands, leading backslash included.
TEST_F(BrowserFormTest, NoProfilesOrTheLastOneUsedMeanNoChooser) {
  Create();
  EXPECT_EQ(browser->UserRegistryProfile, QString());
  browser->Free();
  WriteClientValues(HKEY_LOCAL_MACHINE, QStringLiteral("\\Profiles"), {{"Planner", "East plant"}});
  WriteHistory(QStringLiteral("UseLastUserRegistryProfile"), QStringLiteral("b_-1"));
  WriteHistory(QStringLiteral("UserRegistryProfile"), QStringLiteral("w_\\Planner"));
  Create();
  EXPECT_EQ(browser->UserRegistryProfile, QStringLiteral("\\Planner"));
  EXPECT_EQ(Dialogs, QStringList());
}

TEST_F(BrowserFormTest, AskBeforeCloseZeroClosesWithoutAQuestion) {
  Start();
  // Attached after Start, so the setting bears on the close and not on the start.
  auto* preferences = new TPreferencesDouble(browser->FormControler());
  preferences->Values[COVPrefAskBeforeClose] = QStringLiteral("0");
  EXPECT_TRUE(CloseWindow());
  EXPECT_EQ(Dialogs, QStringList());
}

TEST_F(BrowserFormTest, TheCloseQuestionDecidesAndRemembersItsBox) {
  Start();
  auto* preferences = new TPreferencesDouble(browser->FormControler());
  preferences->Values[COVPrefAskBeforeClose] = QStringLiteral("1");
  bool tick = false;
  // Captures tick by reference: one handler serves both closes, and changing the variable changes
  // the next answer.
  Answer = [&](const TModalDialog& dialog) {
    auto* question = dynamic_cast<TOVCloseQueryForm*>(dialog.Window);
    if (!question) return int(mrOk);
    question->DontShowThisAgainCheckBox->SetChecked(tick);
    (tick ? question->YesButton : question->NoButton)->Click();
    return tick ? int(mrYes) : int(mrNo);
  };
  // No with an unticked box keeps the window, leaves the preference at 1 and clears IsClosing, so
  // the next attempt asks again. That is why two dialogs are counted at the end.
  EXPECT_FALSE(CloseWindow());
  EXPECT_EQ(Dialogs.size(), 1);
  EXPECT_EQ(preferences->Values[COVPrefAskBeforeClose], QStringLiteral("1"));
  EXPECT_FALSE(browser->IsClosing);
  tick = true;
  EXPECT_TRUE(CloseWindow());
  EXPECT_EQ(Dialogs.size(), 2);
}

// Only Yes leaves: No, Esc and the question's own close button keep the
// program open.
TEST_F(BrowserFormTest, OnlyYesToTheCloseQuestionCloses) {
  enum class Way { Yes, No, Escape, CloseButton };
  // Yes must stay last, since it destroys the window that the other rounds still need.
  const struct {
    Way way;
    bool closes;
  } cases[] = {{Way::No, false}, {Way::Escape, false}, {Way::CloseButton, false}, {Way::Yes, true}};
  Start();
  auto* preferences = new TPreferencesDouble(browser->FormControler());
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.way));
    preferences->Values[COVPrefAskBeforeClose] = QStringLiteral("1");
    Answer = [&](const TModalDialog& dialog) {
      auto* question = dynamic_cast<TOVCloseQueryForm*>(dialog.Window);
      if (!question) return int(mrOk);
      switch (c.way) {
        case Way::Yes: question->YesButton->Click(); break;
        case Way::No: question->NoButton->Click(); break;
        case Way::Escape: {
          QWidget* focus = QApplication::focusWidget();
          // A key press goes to the focused control in real use. When the focus lies outside the
          // question, the key is sent to the question itself.
          QTest::keyClick(focus && question->isAncestorOf(focus) ? focus : question, Qt::Key_Escape);
          QCoreApplication::sendPostedEvents();
          break;
        }
        case Way::CloseButton: question->close(); break;
      }
      // Each way must have set a result by now. The handler returns mrNone for all four, so the
      // different outcomes come from the question's own result and not from the return value.
      EXPECT_NE(question->ModalResult(), mrNone);
      return int(mrNone);
    };
    EXPECT_EQ(CloseWindow(), c.closes);
    // After Yes the pointer is null and there is nothing to look at. A refused close must have
    // reset the flag, or the window would count as closing from then on.
    if (browser) EXPECT_FALSE(browser->IsClosing);
  }
}

// The form is connected through the window's connection point, the path by which the window asks
// its contained forms before it closes.
TEST_F(BrowserFormTest, AFormThatRefusesKeepsTheWindowOpen) {
  Start();
  ComPtr<IUnknown> identity;
  TContainedFormDouble* form = TContainedFormDouble::Make(identity, QStringLiteral("Stubborn"), 2);
  form->CanClose = false;
  ComPtr<IConnectionPoint> point;
  ComPtr<IConnectionPointContainer> points = QueryTo<IConnectionPointContainer>(browser->GetFormControlerInterface());
  ASSERT_EQ(points->FindConnectionPoint(uuidof<IOVContainedForm>(), point.Out()), S_OK);
  int32_t cookie = 0;
  // From here on the window puts its close question to the form. The cookie is the only handle for
  // ending the connection.
  ASSERT_EQ(point->Advise(form->Intf(), &cookie), S_OK);
  EXPECT_FALSE(CloseWindow());
  EXPECT_TRUE(form->WillCloseSeen);
  EXPECT_FALSE(browser->IsClosing);
  EXPECT_FALSE(browser->WillClose) << "a refused close leaves the window believing it will close";
  // The form would still refuse, but it is no longer asked, so the same window now closes.
  point->Unadvise(cookie);
  EXPECT_TRUE(CloseWindow());
}

// File > Exit's delayed close fired while a form is busy (a loop run inside
// its work) would be refused by it: the close waits until no form is busy.
TEST_F(BrowserFormTest, TheDelayedCloseWaitsUntilNoFormIsBusy) {
  Start();
  // Only a key: the same number has to be passed to end the busy state.
  const auto key = int32_t(browser->Handle());  // the form at work
  ASSERT_TRUE(Intf()->RegisterBusyForm(key));
  Intf()->DelayedClose(1);
  // Turns the event loop for up to the given time and stops early once the window is gone.
  // Deferred deletes are delivered in each turn, as nothing else here would carry them out.
  const auto run = [this](int ms) {
    QElapsedTimer timer;
    timer.start();
    while (browser && timer.elapsed() < ms) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  };
  run(1600);
  EXPECT_TRUE(browser) << "closed while a form was busy";
  // Intf is checked first because the expectation above does not end the test; had the window
  // closed, the interface could be null.
  ASSERT_TRUE(Intf() && Intf()->UnRegisterBusyForm(key));
  run(1000);
  EXPECT_FALSE(browser) << "the close did not follow the end of the busy state";
}

TEST_F(BrowserFormTest, TheProgressBarIsLentToOneCallerAtATime) {
  Start();
  // The second cookie starts at a value outside 1 to 100, so a refused capture that writes to it
  // would show.
  int32_t first = 0, second = -7;
  ASSERT_TRUE(Intf()->CaptureProgressBar(first));
  EXPECT_GE(first, 1);
  EXPECT_LE(first, 100);
  EXPECT_FALSE(Intf()->CaptureProgressBar(second));
  EXPECT_EQ(second, -7);
  // Percentages are limited to 0 to 100: 150 shows as 100 and -5 as 0.
  const std::pair<int, int> percents[] = {{150, 100}, {-5, 0}, {42, 42}};
  for (const auto& [given, shown] : percents) {
    Intf()->SetProgress(first, given, QStringLiteral("Working"));
    EXPECT_EQ(browser->RzProgressBar->Percent(), shown) << given;
  }
  EXPECT_EQ(browser->RzStatusBar->Panels(0)->Text(), QStringLiteral("Working"));
  Intf()->SetProgress(first + 1, 10, QStringLiteral("Other"));  // a wrong cookie changes nothing
  EXPECT_EQ(browser->RzProgressBar->Percent(), 42);
  // A new total also starts the count afresh: one step of four gives 25, whatever the bar showed
  // before, here 42.
  Intf()->SetProgressTotal(first, 4);
  Intf()->IncProgress(first, 1, QString());
  EXPECT_EQ(browser->RzProgressBar->Percent(), 25);
  // A wrong cookie cannot release the bar. The right one empties it and lets the next caller
  // capture it.
  EXPECT_FALSE(Intf()->ReleaseProgressBar(first + 1));
  EXPECT_TRUE(Intf()->ReleaseProgressBar(first));
  EXPECT_EQ(browser->RzProgressBar->Percent(), 0);
  EXPECT_TRUE(Intf()->CaptureProgressBar(second));
}

TEST_F(BrowserFormTest, TheInterfaceAnswersItsEdgeCases) {
  Start();
  Intf()->Set_BrowserCreationFlags(QStringLiteral("{flag}"));
  // The flags are handed out once: the first read returns what was set and the second already
  // gives the default.
  EXPECT_EQ(Intf()->Get_BrowserCreationFlags(), QStringLiteral("{flag}"));
  EXPECT_EQ(Intf()->Get_BrowserCreationFlags(), DefaultBrowserCreationFlags);
  // An index equal to the count is one past the end and yields no plug-in.
  EXPECT_FALSE(Intf()->Get_PlugIns(Intf()->Get_PlugInCount()));
  const OleVariant documents = Intf()->Get_Documents();  // the start's untitled one
  ASSERT_FALSE(documents.IsEmpty());
  // The highest index is 0, so the array holds exactly one document.
  EXPECT_EQ(documents.ArrayHighBound(), 0);
  EXPECT_TRUE(QueryTo<IOVDocumentForm>(documents.GetElement(0).ToUnknown().get()));
  Intf()->CloseAllDocuments();
  // The documents are gone only after their posted messages have been delivered.
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(Intf()->Get_Documents().IsEmpty());
  EXPECT_TRUE(Intf()->Get_MultipleDocuments());
  EXPECT_FALSE(Intf()->Get_IsClosing());
  // A number is returned as the identifier itself; the text "17" is not converted and gives 0.
  EXPECT_EQ(Intf()->GetClassID(OleVariant(int32_t(17))), 17);
  EXPECT_EQ(Intf()->GetClassID(OleVariant(QStringLiteral("17"))), 0);
  EXPECT_TRUE(Intf()->Get_TestApp());
  EXPECT_TRUE(Intf()->ExecuteVerb(QStringLiteral("{verb}"), nullptr).IsEmpty());
  EXPECT_EQ(Dialogs.takeLast(), QStringLiteral("Information | Internal error! Tried to execute verb GUID {verb}, which "
                                               "was not found into the loaded plug-ins."));

  auto* focus = new TFocusDouble;
  // The reference keeps the double alive while the test reads its counters, since a
  // TInterfacedObject destroys itself with its last release.
  ComPtr<IUnknown> holder(focus->GetUnknown());
  auto* other = new TFocusDouble;
  ComPtr<IUnknown> otherHolder(other->GetUnknown());
  EXPECT_TRUE(Intf()->SetBrowserFocus(holder.get()));
  // Giving the focus again to the form that has it succeeds without a second notification, so
  // Received stays at 1.
  EXPECT_TRUE(Intf()->SetBrowserFocus(holder.get()));
  EXPECT_EQ(focus->Received, 1);
  EXPECT_EQ(Intf()->Get_BrowserFocusForm().get(), holder.get());
  EXPECT_TRUE(Intf()->SetBrowserFocus(otherHolder.get()));
  EXPECT_EQ(focus->Lost, 1);
  EXPECT_TRUE(Intf()->RemoveBrowserFocus(holder.get()));  // not the holder: nothing
  EXPECT_EQ(other->Lost, 0);
  EXPECT_TRUE(Intf()->RemoveBrowserFocus(otherHolder.get()));
  EXPECT_EQ(other->Lost, 1);
  EXPECT_FALSE(Intf()->Get_BrowserFocusForm());
}

// The address is written as eight hexadecimal digits, so 0x1AB becomes $000001AB. The part about
// the manager is added only when there is one; without it the text ends in a space after the
// quoted message.
TEST_F(BrowserFormTest, ASafeCallTrapNamesTheObjectAndItsManager) {
  EXPECT_EQ(SafeCallTrapText(QStringLiteral("EOleSysError"), QStringLiteral("lost"), 0x1AB, QStringLiteral("TView"),
                             QStringLiteral("TDoc"), QStringLiteral("Plan")),
            QStringLiteral("Framework safecall trap: \nTView raised EOleSysError at $000001AB: \n'lost' \n(managed by "
                           "Plan [TDoc])"));
  EXPECT_EQ(SafeCallTrapText(QStringLiteral("E"), QStringLiteral("m"), 0, QStringLiteral("T"), QString(), QString()),
            QStringLiteral("Framework safecall trap: \nT raised E at $00000000: \n'm' "));
}

// Silent reports go to the trace (type 4) as they are; the others to the
// event log (type 1, fatal) with the call stack after them.
TEST_F(BrowserFormTest, TheSafeCallTrapTracesSilentExceptionsAndLogsTheOthersWithTheCallStack) {
  Create();
  auto* services = new TTrapServicesDouble(browser->FormControler());
  const QString head = QStringLiteral("Framework safecall trap: \nTView raised %1 at $000001AB: \n'lost' ");
  // One report with what must come of it. The manager's class decides whether the manager is
  // named: a class without a name leaves a gap before the bracket, and a name without a class adds
  // nothing.
  struct TRow {
    const char* exceptionClass;
    bool silent;
    const char* managerClass;
    const char* managerName;
    const char* where;
    int32_t type;
    QString text;
  } rows[] = {
      {"EAbort", true, "", "", "trace", 4, head.arg(u"EAbort")},
      {"EAbort", true, "TDoc", "Plan", "trace", 4, head.arg(u"EAbort") + QStringLiteral("\n(managed by Plan [TDoc])")},
      {"EOleSysError", false, "TDoc", "Plan", "log", 1,
       head.arg(u"EOleSysError") + QStringLiteral("\n(managed by Plan [TDoc])")},
      {"EConvertError", false, "TDoc", "", "log", 1, head.arg(u"EConvertError") + QStringLiteral("\n(managed by  [TDoc])")},
      {"EConvertError", false, "", "Plan", "log", 1, head.arg(u"EConvertError")},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.exceptionClass);
    // Cleared for each row, so that a count of one shows that the report went to a single service.
    services->Written.clear();
    Intf()->HandleSafeCallException(QString::fromLatin1(row.exceptionClass), QStringLiteral("lost"), 0x1AB,
                                    QStringLiteral("TView"), row.silent, QString::fromLatin1(row.managerClass),
                                    QString::fromLatin1(row.managerName));
    ASSERT_EQ(services->Written.size(), 1u);
    const auto& written = services->Written.front();
    EXPECT_EQ(written.Where, QLatin1String(row.where));
    EXPECT_EQ(written.Type, row.type);
    if (row.silent) {
      EXPECT_EQ(written.Text, row.text);
    } else {
      // The stack follows, a line per return address, this test among them.
      ASSERT_TRUE(written.Text.startsWith(row.text + QStringLiteral("\n$"))) << written.Text.toStdString();
      EXPECT_TRUE(written.Text.contains(QStringLiteral("test_shell"))) << written.Text.toStdString();
    }
  }
}

// A log that fails while it reports: once, and the report with the failure
// on stderr (before, each failure reported itself again, without end).
TEST_F(BrowserFormTest, ALogThatFailsWhileItReportsFailsOnceAndTheReportGoesToStderr) {
  Create();
  auto* services = new TTrapServicesDouble(browser->FormControler());
  services->LogFails = true;
  // Capture surrounds the one call only, so other output of the window cannot satisfy the searches
  // below.
  testing::internal::CaptureStderr();
  Intf()->HandleSafeCallException(QStringLiteral("EConvertError"), QStringLiteral("lost"), 0, QStringLiteral("TView"),
                                  false, QString(), QString());
  const std::string err = testing::internal::GetCapturedStderr();
  // The double stores its entry before it throws, so one entry means that the log was tried once
  // and its own failure was not logged again.
  EXPECT_EQ(services->Written.size(), 1u);
  EXPECT_NE(err.find("TView raised EConvertError"), std::string::npos) << err;
  EXPECT_NE(err.find("(not reported: EComponentError: A component named OVEventLogForm already exists)"),
            std::string::npos)
      << err;
  // The next report is made again.
  services->LogFails = false;
  Intf()->HandleSafeCallException(QStringLiteral("EConvertError"), QStringLiteral("again"), 0, QStringLiteral("TView"),
                                  false, QString(), QString());
  // Whatever stops a report inside a report must be lifted after the failure, or this second one
  // would be lost.
  EXPECT_EQ(services->Written.size(), 2u);
}

// The server exception handler of the main window: silent only for a
// registered silent class; always handled, the result left alone.
TEST_F(BrowserFormTest, TheServerExceptionHandlerReportsThroughTheTrap) {
  Create();
  auto* services = new TTrapServicesDouble(browser->FormControler());
  ComPtr<IServerExceptionHandler> handler = QueryTo<IServerExceptionHandler>(Intf());
  ASSERT_TRUE(handler);
  // The lower-case "eabort" shows that class names are compared without regard to case. A class
  // that was not registered counts as not silent and goes to the log.
  const std::pair<const char*, const char*> rows[] = {
      {"EAbort", "trace"}, {"eabort", "trace"}, {"EConvertError", "log"}, {"ENotRegisteredAnywhere", "log"}};
  for (const auto& [exceptionClass, where] : rows) {
    SCOPED_TRACE(exceptionClass);
    services->Written.clear();
    int32_t handled = 0;
    // Starts as a failure code, so a handler that overwrote it, even with success, would be
    // noticed.
    HRESULT result = HRESULT(0x80004005);
    handler->OnException(QStringLiteral("TServer"), QString::fromLatin1(exceptionClass), QStringLiteral("gone"), 0x10,
                         QStringLiteral("{00000000-0000-0000-0000-000000000000}"), QStringLiteral("A.B"), handled,
                         result);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(result, HRESULT(0x80004005));
    ASSERT_EQ(services->Written.size(), 1u);
    EXPECT_EQ(services->Written.front().Where, QLatin1String(where));
    EXPECT_TRUE(services->Written.front().Text.startsWith(
        QStringLiteral("Framework safecall trap: \nTServer raised %1 at $00000010: \n'gone' ").arg(QLatin1String(exceptionClass))))
        << services->Written.front().Text.toStdString();
  }
}

// The memory-stress thread runs only with the switch, shows the heap in the
// caption and ends with the window.
TEST_F(BrowserFormTest, TheMemoryStressSwitchStartsTheThreadThatShowsTheHeapInTheCaption) {
  Start();
  EXPECT_FALSE(browser->MemoryStressThread);
  EXPECT_TRUE(CloseWindow());

  TTestBrowserForm::Arguments = {QStringLiteral("OVQuorvin"), QStringLiteral("memorystress")};
  // The expectation above does not end the test. Clearing the pointer makes Start build a window
  // that reads the new arguments even if the first one did not close.
  browser = nullptr;
  Start();
  ASSERT_TRUE(browser->MemoryStressThread);
  EXPECT_TRUE(browser->MemoryStressThread->isRunning());
  // Matches a caption such as "12(t) = 8(u) + 4(c) ----- 3:5"; the anchors at both ends rule out
  // the normal caption with something added.
  const QRegularExpression form(QStringLiteral("^\\d+\\(t\\) = \\d+\\(u\\) \\+ \\d+\\(c\\) ----- \\d+:\\d+$"));
  // The thread reports in its own time, so events are handled until the caption matches, for ten
  // seconds at most.
  EXPECT_TRUE(QTest::qWaitFor([&] { return form.match(browser->Caption()).hasMatch(); }, 10000))
      << browser->Caption().toStdString();
  EXPECT_EQ(browser->StressCaption, browser->Caption());
  // The thread is still running at this point, so the close has to cope with it and still destroy
  // the window.
  EXPECT_TRUE(CloseWindow());
  EXPECT_FALSE(HasMemoryStressSwitch({QStringLiteral("MemoryStress")}));  // the program itself is no switch
  // The switch must match as a whole word; a longer word that begins with it does not count.
  EXPECT_FALSE(HasMemoryStressSwitch({QStringLiteral("OVQuorvin"), QStringLiteral("/MemoryStressTest")}));
}

TEST_F(BrowserFormTest, EachUnregisteredTypeLibraryIsAnInstallationErrorAndTheStartGoesOn) {
  TRegistry machine;
  machine.SetRootKey(HKEY_LOCAL_MACHINE);
  // Two of the three libraries get a key for version 1.0, which is enough to count as registered
  // here. OVTests is left out and must be the one reported.
  for (const TGUID& registered : {LIBID_OVAggregationObject, LIBID_OVFramework})
    ASSERT_TRUE(machine.OpenKey(QStringLiteral("\\Software\\Classes\\TypeLib\\") + GUIDToString(registered) +
                                QStringLiteral("\\1.0"), true));
  // Installation errors are written to stderr during the start, so the capture has to begin before
  // it.
  testing::internal::CaptureStderr();
  Start();
  const QString errors = QString::fromStdString(testing::internal::GetCapturedStderr());
  EXPECT_TRUE(browser->StartupCompleted);
  EXPECT_TRUE(errors.contains(QStringLiteral("Installation error detected. Failed to load type library 'OVTests.tlb' (ID:") +
                              GUIDToString(LIBID_OVTests) + QStringLiteral(")."))) << errors.toStdString();
  EXPECT_FALSE(errors.contains(QStringLiteral("OVFramework.tlb"))) << errors.toStdString();
  EXPECT_FALSE(errors.contains(QStringLiteral("OVAggregationObject.tlb"))) << errors.toStdString();
}

TEST_F(BrowserFormTest, TheProgramsRegistryFileRegistersTheFrameworksTypeLibraries) {
  // The result must be Imported and no other, which shows that the file was really read into this
  // test's registry.
  ASSERT_EQ(ImportRegistryFileOnce(QString::fromUtf8(OV_PROGRAM_REGISTRY_FILE)), TOVRegistryImport::Imported);
  for (const TGUID& libID : {LIBID_OVAggregationObject, LIBID_OVTests, LIBID_OVFramework})
    EXPECT_EQ(LoadRegTypeLib(libID, 1, 0, 0), S_OK) << GUIDToString(libID).toStdString();
  // The version is part of the lookup: the same library asked for as 2.0 is not found, so the
  // successes above depend on 1.0 being registered.
  EXPECT_EQ(LoadRegTypeLib(LIBID_OVFramework, 2, 0, 0), TYPE_E_LIBNOTREGISTERED);
}
