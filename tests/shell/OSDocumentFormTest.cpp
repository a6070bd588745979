// Documents of the object-server shell on a plan database of the embedded
// server: the actual plan's document and scenario documents with sessions of
// their own, the checks when one opens, read-only at the first show under
// another user's lock, the lock notices in the system messages and the class
// subscriptions that follow the applets.

#include <QtCore/QElapsedTimer>

#include "framework/OVAppletForm_FRM.h"
#include "framework/OVViewForm_FRM.h"
#include "shell/OVOSDocumentForm_FRM.h"
#include "shell/OVQuorvinBrowserForm_FRM.h"
#include "tests/shell/ObjectServerShellFixture.h"
#include "tests/shell/PlugInsTestSupport.h"

namespace {
// The planner's record has nothing referring to it, so a scenario may lose it.
const char* const kDocumentsPlan = R"(SYSUser id=1 name="admin" isAdmin=true
BOUser id=2 name="planner" defaultAccess=1
BOUser id=3 name="viewer" defaultAccess=2
BOSite id=20 code="S01" description="North"
)";
// The server's number for BOSite. Notifications and the data source speak of classes by number,
// and the first test checks that the number belongs to this name.
constexpr int32_t kSiteClass = 40;
}  // namespace

namespace osdocumenttest {
// Takes its switches from Arguments and ignores the request to end the program. A failed logon
// therefore shows up in StartAs, which insists on a connection.
class TOSDocumentTestBrowser : public TOVOSBrowserForm {
  OV_CLASS(TOSDocumentTestBrowser, TOVOSBrowserForm)
 public:
  using TOVOSBrowserForm::TOVOSBrowserForm;
  static inline QStringList Arguments;

 protected:
  QStringList CommandLineArguments() override { return Arguments; }
  void TerminateApplication() override {}
};

// The system messages as the window's event-log service.
class TEventLogDouble : public TImplements<TOVFormInnerObject, IOVEventLogService> {
  OV_CLASS(TEventLogDouble, TOVFormInnerObject)
 public:
  using TImplements::TImplements;
  // Each entry reads "type: text", for example "4: A database lock has been released". The number
  // is filled in first, so a percent sign within the text is not taken for a place marker.
  void LogEvent(int32_t type, const QString& text) override { Entries << QStringLiteral("%1: %2").arg(type).arg(text); }
  QStringList Entries;
};

// A data applet showing sites: it reports the notifications its container passes on.
class TSitesApplet : public TOVAppletForm {
  // Stands at the end of the path that a commit takes: server, document session, document, applet.
  // Notified keeps the order and the repeats, so two commits to sites must leave 40 twice.
  OV_CLASS(TSitesApplet, TOVAppletForm)
 public:
  using TOVAppletForm::TOVAppletForm;
  void CreateExtraInnerObjects() override;
  void NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) override {
    // The base class handles the notification first; recording it changes neither params nor
    // passOn.
    TOVAppletForm::NotificationFromContainer(id, params, passOn);
    if (id == COVClassNotification) Notified << params.ToInteger();
  }
  QList<int32_t> Notified;
};

// Tells the document which classes its applet shows, and the document's subscription follows from
// that. It has no transactions of its own and answers null with success.
class TSitesSource : public TImplements<TOVFormInnerObject, IOVDataSource> {
  OV_CLASS(TSitesSource, TOVFormInnerObject)
 public:
  using TImplements::TImplements;
  HRESULT Get_BRTriggerTransaction(ComPtr<IOVTransaction>& value) override {
    value = nullptr;
    return S_OK;
  }
  HRESULT Get_ChangeLogTransaction(ComPtr<IOVTransaction>& value) override {
    value = nullptr;
    return S_OK;
  }
  HRESULT OnUpdatesAvailable(IOVTransaction*) override { return S_OK; }
  HRESULT Get_ClassesUsed(OleVariant& value) override {
    // Names the same class twice on purpose: one commit must still bring one notification, and
    // closing the applet must end the whole subscription.
    value = VarArrayOf({OleVariant(kSiteClass), OleVariant(kSiteClass)});
    return S_OK;
  }
};

// Defined outside the class because it needs the complete TSitesSource. The source is made on the
// applet's form controler, which is why no pointer is kept here.
void TSitesApplet::CreateExtraInnerObjects() {
  TOVAppletForm::CreateExtraInnerObjects();
  new TSitesSource(FormControler());
}

// Counts a session's class notifications.
class TClassEventCounter : public TImplements<TInterfacedObject, IOVProxyEventHandler> {
  // Listens at the session itself, ahead of the document and its applets. It can thus show that a
  // session is no longer told of a class, which an applet already closed could not.
  OV_CLASS(TClassEventCounter, TInterfacedObject)
 public:
  void ProxyEvent(IOVProxy*, int32_t eventType, OleVariant&) override {
    if (eventType == COVProxyEventClassNotification) ++Count;
  }
  int Count = 0;
};
}  // namespace osdocumenttest
using namespace osdocumenttest;

namespace {
const TFormResourceRegistration documentTestBrowserResource(TOSDocumentTestBrowser::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration sitesAppletResource(TSitesApplet::StaticClass(), [](TComponent&) {});

// Runs the event loop until done answers true or a second has passed.
bool RunUntil(const std::function<bool()>& done) {
  // A condition that already holds returns without running any events. Each pass handles events
  // for up to 20 ms, so the limit of 1000 ms may be passed slightly.
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Asked once more, so a condition that came true in the last pass still counts.
  return done();
}

}  // namespace

class OSDocumentFormTest : public ObjectServerShellFixture<TOSDocumentTestBrowser> {
 protected:
  void SetUp() override {
    ObjectServerShellFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(CreatePlan(kDocumentsPlan));
  }
  void StartAs(const QString& user) {
    ObjectServerShellFixture::StartAs(user);
    ASSERT_TRUE(Connection() && Connection()->Get_Connected()) << Dialogs.join(u'|').toStdString();
    // Made only now because it is attached to the window, which exists after the start. What was
    // reported during the logon is therefore not among its entries.
    log = new TEventLogDouble(browser->FormControler());
  }
  // A scenario of the actual plan, made in a session of its own.
  static void MakeScenario(const char16_t* name, const std::function<void(OAHandle)>& change = {}) {
    // Works on the server directly, without the shell, so a scenario can be made before the window
    // logs on.
    TRawSession raw;
    const OAHandle scenario = OAStartTransaction(raw.Root(), 0x100 | OA_TRN_READ_WRITE, name);
    ASSERT_NE(scenario, OA_NULL_HANDLE);
    if (change) change(scenario);
    // Only the handle is given back. The scenario stays in the database until it is rolled back,
    // which is what lets a document open it by name later.
    OAReleaseTransaction(scenario);
  }
  // Name is the document's title. Scenario, if given, is what it opens, so "Plan B" with the
  // actual plan's name is a second document on the actual plan. A refusal gives null and must have
  // left a new entry in the log.
  TOVOSDocumentForm* Open(const QString& name, const QString& scenario = {}) {
    const int before = log->Entries.size();
    ComPtr<IOVDocumentForm> document = browser->OpenDocument(name, false, scenario);
    // Lets work that was posted while opening finish, so the caller sees the document as it is
    // after its first show.
    QCoreApplication::processEvents();
    if (!document) {
      EXPECT_GT(log->Entries.size(), before) << "a document that does not open says why";
      return nullptr;
    }
    return FormOf<TOVOSDocumentForm>(document.get());
  }

  TEventLogDouble* log = nullptr;
};

namespace {
ComPtr<IOVOSDocumentForm> DocumentInterface(TOVOSDocumentForm* document) {
  return QueryTo<IOVOSDocumentForm>(document->GetFormControlerInterface());
}

// Places the applet in an empty view of the document and shows it. The events run before
// returning, so the subscription to its classes is in place when the caller commits something.
TSitesApplet* AddSitesApplet(TOVOSDocumentForm* document) {
  ComPtr<IOVViewForm> view = DocumentInterface(document)->GetEmptyView();
  auto* applet = TOVForm::Create<TSitesApplet>(TOVContainedFormArgs{QStringLiteral("Sites"), QueryTo<IOVContainerForm>(view.get())});
  applet->Show();
  QCoreApplication::processEvents();
  return applet;
}

// A site more in the actual plan, committed by the administrator.
void CommitSite(const char16_t* code) {
  TRawSession raw;
  const OAHandle transaction = OAStartTransaction(raw.Root(), OA_TRN_READ_WRITE, u"sites");
  // The braces zero the fields that are not set here. The value only points to the caller's text,
  // which has to live until OACreateObject returns.
  OAFieldEx value{};
  value.name = u"code";
  value.field.type = OA_TYPE_STRING;
  value.field.value.asString = code;
  int32_t id = 0;
  ASSERT_EQ(OACreateObject(transaction, u"BOSite", &value, 1, &id), 0);
  // The commit is what makes the server tell its subscribers; creating the object alone changes
  // nothing outside this transaction.
  ASSERT_EQ(OACommit(transaction, ovapicfNormal, 0, nullptr, 0), 0);
  OAReleaseTransaction(transaction);
}
}  // namespace

TEST_F(OSDocumentFormTest, TheActualPlanOpensNoScenarioAndStaysItselfWhenRenamed) {
  StartAs(QStringLiteral("planner"));
  TOVOSDocumentForm* plan = Open(ActualPlanDocumentName);
  ASSERT_TRUE(plan);
  ComPtr<IOVOSDocumentForm> document = DocumentInterface(plan);
  ASSERT_TRUE(document);
  ComPtr<IOVSession> session = document->Get_Session();
  ASSERT_TRUE(session && session->Get_Connected());
  // Separate sessions let a document hold locks and subscriptions without touching those of the
  // main connection.
  EXPECT_NE(session.get(), Connection()->Get_Session().get()) << "a session of its own";
  EXPECT_TRUE(session->Get_InActualPlan());
  EXPECT_EQ(document->GetClassName(kSiteClass), QStringLiteral("BOSite"));
  // The renaming stands at the end of the round: the first round checks the document as opened,
  // the second after it was named "Mine". Title and state must come out the same.
  for (const char* step : {"opened", "renamed"}) {
    EXPECT_TRUE(document->Get_IsActualPlan()) << step;
    EXPECT_EQ(document->Get_DocumentTitle(), QStringLiteral("Actual Plan")) << step;
    OleCheck(document->Set_ContainedFormName(QStringLiteral("Mine")));
  }
}

TEST_F(OSDocumentFormTest, AScenarioDocumentOpensOnlyAScenarioThatIsThereAndKnowsTheUser) {
  MakeScenario(u"What-If");
  // A scenario may bear the very name that stands for the actual plan. The table below expects it
  // to open as a scenario.
  MakeScenario(u"(ACTUAL PLAN)");
  MakeScenario(u"Gone");
  {
    TRawSession raw;
    const OAHandle gone = OAFindTransaction(raw.session, u"Gone");
    ASSERT_NE(gone, OA_NULL_HANDLE);
    // Unlike a release, the rollback removes the scenario, so its name no longer leads anywhere
    // when the document asks for it.
    ASSERT_EQ(OARollback(gone), 0);
    OAReleaseTransaction(gone);
  }
  MakeScenario(u"Without Planner", [](OAHandle scenario) {
    // Object 2 is the planner in kDocumentsPlan. The record is removed in this scenario alone, so
    // the planner can still log on to the actual plan and is missing only when the scenario opens.
    const OAHandle planner = OAGetObject(scenario, 2);
    ASSERT_EQ(OADestroyObject(planner), 0);
    OAReleaseObject(planner);
  });
  StartAs(QStringLiteral("planner"));
  const struct {
    const char* name;
    const char* scenario;  // reopened by its first name
    const char* opensOn;   // nullptr: refused with message
    const char* message;
  } cases[] = {
      {"What-If", "", "What-If", nullptr},
      {"Renamed", "What-If", "What-If", nullptr},
      {"(ACTUAL PLAN)", "", "(ACTUAL PLAN)", nullptr},
      {"Gone", "", nullptr, "Scenario has been deleted."},
      {"Never made", "", nullptr, "Scenario has been deleted."},
      {"Without Planner", "", nullptr,
       "The current user was not defined at the time this scenario was created. This scenario cannot be opened."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TOVOSDocumentForm* document = Open(QLatin1String(c.name), QLatin1String(c.scenario));
    // Taken for each refusal, expected or not. If the case should have opened, the first assertion
    // fails and prints the log; if it should have been refused but opened, the second one reports
    // it.
    if (!c.opensOn || !document) {
      ASSERT_FALSE(c.opensOn) << log->Entries.join(u'|').toStdString();
      EXPECT_FALSE(document);
      ASSERT_FALSE(log->Entries.isEmpty());
      // The reason is the last line of the entry, after text that is not compared.
      EXPECT_TRUE(log->Entries.last().endsWith(QStringLiteral("\n") + QLatin1String(c.message)))
          << log->Entries.last().toStdString();
      continue;
    }
    ASSERT_TRUE(document);
    EXPECT_FALSE(DocumentInterface(document)->Get_IsActualPlan());
    EXPECT_EQ(DocumentInterface(document)->Get_DocumentTitle(), QLatin1String(c.name));
    EXPECT_FALSE(document->Session->Get_InActualPlan());
    // The title follows the document's name, so only the root transaction tells which scenario was
    // really opened: "Renamed" must stand on "What-If".
    EXPECT_EQ(document->Session->Get_RootTransaction()->Get_Name(), QLatin1String(c.opensOn));
  }
}

TEST_F(OSDocumentFormTest, AnotherUsersLockMakesTheDocumentReadOnlyAndLockNoticesGoToTheSystemMessages) {
  StartAs(QStringLiteral("planner"));
  TRawSession admin;
  // The lock has to be held before the document opens, as its read-only state is decided at the
  // first show.
  const OAHandle adminLock = OAStartTransaction(admin.Root(), OA_TRN_READ_WRITE, u"admin lock");
  ASSERT_EQ(OALockDatabase(adminLock, 0, 30), 0);
  TOVOSDocumentForm* plan = Open(QStringLiteral("Plan B"), ActualPlanDocumentName);
  ASSERT_TRUE(plan);
  EXPECT_TRUE(DocumentInterface(plan)->Get_ReadOnly()) << "only read access while the administrator holds the lock";
  EXPECT_TRUE(DocumentInterface(plan)->Get_ReadOnlyToggleEnabled());

  log->Entries.clear();
  // Rolling back frees the lock; the notice reaches the documents later through the event loop.
  ASSERT_EQ(OARollback(adminLock), 0);
  OAReleaseTransaction(adminLock);
  // Every document on the plan hears of it.
  ASSERT_TRUE(RunUntil([&] { return log->Entries.size() == 2; }));
  EXPECT_TRUE(log->Entries.contains(QStringLiteral(
      "4: A database lock has been released. The document 'Plan B' can have its read-only check removed  (using the "
      "File>Documents menu), so that you may make modifications within its applets.")))
      << log->Entries.join(u'|').toStdString();

  // Now the document's session holds a lock in the way of the one the administrator asks for.
  log->Entries.clear();
  // The lock is taken below the document's own root transaction, because the document is warned
  // about locks of its own session. A lock on one table is enough to block one on the whole
  // database.
  const OAHandle ownLock = OAStartTransaction(plan->Session->Get_RootTransaction()->Get_Handle(), OA_TRN_READ_WRITE, u"own");
  ASSERT_EQ(OALockTable(ownLock, 0, 45, u"BOSite"), 0);
  const OAHandle asking = OAStartTransaction(admin.Root(), OA_TRN_READ_WRITE, u"asking");
  // The refusal comes back at once to the administrator, while the notice for the planner arrives
  // as an event.
  EXPECT_EQ(OALockDatabase(asking, 0, 45), OA_LOCK_REFUSED);
  ASSERT_TRUE(RunUntil([&] { return !log->Entries.isEmpty(); }));
  // The whole list is compared: only the document whose session is in the way may speak.
  EXPECT_EQ(log->Entries, QStringList{QStringLiteral(
                              "4: You currently have applets open in document 'Plan B' which are preventing 'admin' "
                              "from obtaining a lock on the database. Make this document read-only (using the "
                              "File>Documents menu) if you wish to allow this user to obtain a lock.")});

  // A request that will be enforced names the time left; another plan's is not this document's.
  log->Entries.clear();
  // Hands the events straight to the session, so the entries are there without waiting. The list
  // holds the root's name, the asking user, the time and whether the lock will be enforced. "Root"
  // is this document's; "What-If" must be ignored, which leaves one entry of two events.
  for (const char* root : {"Root", "What-If"})
    plan->Session->HandleAPIEvent(VarArrayOf(
        {OleVariant(false), OleVariant(int32_t(ovapievServerEvent)), OleVariant(int32_t(OA_EVENT_LOCK_REQUESTED)),
         VarArrayOf({OleVariant(QLatin1String(root)), OleVariant(QStringLiteral("admin")), OleVariant(QStringLiteral("45")),
                     OleVariant(QStringLiteral("TRUE"))})}));
  ASSERT_EQ(log->Entries.size(), 1);
  EXPECT_TRUE(log->Entries[0].startsWith(QStringLiteral(
      "4: You currently have applets open in document 'Plan B' which are preventing 'admin' from obtaining a lock on "
      "the database. Either close this document, or make this document read-only (using the File>Documents menu). "
      "The lock on the database will be enforced within ")))
      << log->Entries[0].toStdString();
  EXPECT_TRUE(log->Entries[0].contains(QStringLiteral("45"))) << log->Entries[0].toStdString();
  OAReleaseTransaction(asking);
  // Frees the table lock before the handle is given back; releasing alone does not undo a
  // transaction.
  OARollback(ownLock);
  OAReleaseTransaction(ownLock);
}

TEST_F(OSDocumentFormTest, EachDocumentHasItsOwnSessionAndAnAppletClosingUnsubscribesOnlyItsDocuments) {
  MakeScenario(u"What-If");
  StartAs(QStringLiteral("planner"));
  // The same name twice must give two documents, not the first one again.
  TOVOSDocumentForm* left = Open(QStringLiteral("What-If"));
  TOVOSDocumentForm* right = Open(QStringLiteral("What-If"));
  ASSERT_TRUE(left && right);
  EXPECT_NE(left->Session.get(), right->Session.get());
  EXPECT_EQ(right->Session->Get_RootTransaction()->Get_Name(), QStringLiteral("What-If"));

  // The store tells of committed classes: two documents on the actual plan.
  TOVOSDocumentForm* first = Open(ActualPlanDocumentName);
  TOVOSDocumentForm* second = Open(QStringLiteral("Plan B"), ActualPlanDocumentName);
  ASSERT_TRUE(first && second);
  // Held by these pointers throughout the test, while the sessions get only the bare handlers.
  ComPtr<TClassEventCounter> firstEvents(new TClassEventCounter), secondEvents(new TClassEventCounter);
  first->Session->RegisterEventHandler(firstEvents.get());
  second->Session->RegisterEventHandler(secondEvents.get());
  TSitesApplet* firstSites = AddSitesApplet(first);
  TSitesApplet* secondSites = AddSitesApplet(second);
  ASSERT_NO_FATAL_FAILURE(CommitSite(u"S02"));
  // Asks for exactly one event each, although the source names the class twice.
  ASSERT_TRUE(RunUntil([&] { return firstEvents->Count == 1 && secondEvents->Count == 1; }))
      << firstEvents->Count << " " << secondEvents->Count;
  EXPECT_EQ(secondSites->Notified, QList<int32_t>{kSiteClass}) << "passed on to the applets";

  // This is the only applet in the first document, so nothing there needs the class any more. The
  // second document still shows sites and must go on hearing of them.
  OleCheck(firstSites->ContainedInterface()->Close());
  QCoreApplication::processEvents();
  ASSERT_NO_FATAL_FAILURE(CommitSite(u"S03"));
  // The second session's event shows that the news of S03 has gone out. The further pass through
  // the event loop gives a stray event for the first session the chance to arrive before its count
  // is checked.
  ASSERT_TRUE(RunUntil([&] { return secondEvents->Count == 2; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(firstEvents->Count, 1);
  EXPECT_EQ(secondSites->Notified, (QList<int32_t>{kSiteClass, kSiteClass}));
  // Taken off while the counters still exist, so no session is left with a handler that has gone.
  first->Session->UnregisterEventHandler(firstEvents.get());
  second->Session->UnregisterEventHandler(secondEvents.get());
}
