/*
 * Builds test components under a plain owner and drives them through their interfaces, checking
 * that the component side and the interface side agree. Links are set on the child and can be read
 * back from either end by kind and index. Execute either runs the handler at once and returns its
 * status, or queues the run and returns a cookie; the handler then runs when posted messages are
 * processed, and the manager's OnAsyncResult gets the outcome. Further tests free components while
 * runs are queued, callbacks are active or interfaces are still held, and check which children go
 * with their parent.
 */
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QRegularExpression>

#include "foundation/OVTests_CMP.h"
#include "platform/vcl/Dialogs.h"

namespace {

template <class I>
ComPtr<I> Intf(const TOVTestComp* comp) {
  // The result is empty when the component does not answer the interface, so callers can use it as
  // a test for support.
  return QueryTo<I>(comp->Interface());
}

// Queued executions run in here, so the asynchronous tests must call it before they look at
// results.
void ProcessPostedMessages() { QCoreApplication::processEvents(); }

// A form-like owner with the whole tree of test components on it.
struct Tree {
  // Must stay the first member: the initialisers below pass its address, and members are built in
  // the order they are declared. It also frees the components that are left at the end.
  TComponent owner{nullptr};
  // This and the pointers below do not own anything. After a Free they dangle, so tests then ask
  // the owner or another component.
  TOVTestManager* manager = new TOVTestManager(&owner);
  TOVTestApp* app = new TOVTestApp(&owner);
  TOVTestSubject* subject = new TOVTestSubject(&owner);
  TOVTestSubject* childSubject = new TOVTestSubject(&owner);
  TOVTestCaseList* caseList = new TOVTestCaseList(&owner);
  TOVTestCase* testCase = new TOVTestCase(&owner);
  TOVTest* test = new TOVTest(&owner);

  Tree() {
    manager->SetName("Manager");
    app->SetName("App");
    subject->SetName("Subject");
    childSubject->SetName("ChildSubject");
    caseList->SetName("CaseList");
    testCase->SetName("Case");
    test->SetName("Test");
    // The links form manager, app, subject, child subject on one side and app, case list, case on
    // the other. The test hangs on both the subject and the case.
    app->SetTestManager(manager);
    subject->SetTestAppOrTestSubject(app);
    childSubject->SetTestAppOrTestSubject(subject);
    caseList->SetTestApp(app);
    testCase->SetTestCaseList(caseList);
    test->SetTestSubject(subject);
    test->SetTestCase(testCase);
  }
};

// Results as the manager's callback hands them on.
struct AsyncResult {
  QString cookie;
  TOleEnum result;
  OleVariant userData;
  // Holds a reference, so the interface can still be compared after the callback has returned.
  ComPtr<IOVTest> test;
};

}  // namespace

TEST(TestComponentsTest, EachClassReportsItsKindAndAnswersItsInterface) {
  TComponent owner(nullptr);
  struct Case {
    TOVTestComp* comp;
    int32_t kind;
    TGUID iid;
  };
  const Case cases[] = {
      {new TOVTest(&owner), 0, uuidof<IOVTest>()},
      {new TOVTestCase(&owner), 1, uuidof<IOVTestCase>()},
      {new TOVTestCaseList(&owner), 2, uuidof<IOVTestCaseList>()},
      {new TOVTestSubject(&owner), 3, uuidof<IOVTestSubject>()},
      {new TOVTestApp(&owner), 4, uuidof<IOVTestApp>()},
      {new TOVTestManager(&owner), 5, uuidof<IOVTestManager>()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comp->ClassName().toStdString());
    ComPtr<IOVTestComp> comp = Intf<IOVTestComp>(c.comp);
    ASSERT_TRUE(comp);
    EXPECT_EQ(comp->Get_Kind(), c.kind);
    ComPtr<IUnknown> own;
    // Asks by the IID from the table, where the typed helper would need the interface at compile
    // time.
    EXPECT_EQ(c.comp->Interface()->QueryInterface(c.iid, own.OutPtr()), S_OK);
    // One identity: every interface leads back to the same IUnknown.
    EXPECT_EQ(IdentityOf(comp.get()).get(), c.comp->Interface());
    // The manager, kind 5, is the one class here that can receive asynchronous results.
    EXPECT_EQ(bool(Intf<IOVTestCallback>(c.comp)), c.kind == 5);
    EXPECT_TRUE(comp->Get_Enabled());
  }
}

TEST(TestComponentsTest, TheTreeIsReadByKindFromEitherSide) {
  Tree tree;
  ComPtr<IOVTestManager> manager = Intf<IOVTestManager>(tree.manager);
  ASSERT_EQ(manager->Get_TestAppCount(), 1);
  ComPtr<IOVTestApp> app = manager->Get_TestApps(0);
  ASSERT_TRUE(app);
  EXPECT_EQ(app->Get_Name(), "App");
  // An index outside the list gives an empty pointer, not an exception; a negative one is treated
  // the same way further down.
  EXPECT_FALSE(manager->Get_TestApps(1));  // index equal to the count

  ASSERT_EQ(app->Get_TestSubjectCount(), 1);
  ComPtr<IOVTestSubject> subject = app->Get_TestSubjects(0);
  EXPECT_EQ(subject->Get_Name(), "Subject");
  EXPECT_EQ(app->Get_TestCompCount(OVTestKindTestCaseList), 1);
  // The app's parent counts among its linked components as well, since a link is entered at both
  // ends.
  EXPECT_EQ(app->Get_TestCompCount(OVTestKindTestManager), 1);

  EXPECT_EQ(subject->Get_TestCount(), 1);
  EXPECT_EQ(subject->Get_Tests(0)->Get_Name(), "Test");
  ASSERT_EQ(subject->Get_TestSubjectCount(), 1);
  ComPtr<IOVTestSubject> child = subject->Get_TestSubjects(0);
  EXPECT_EQ(child->Get_Name(), "ChildSubject");
  // Links are mutual: the child lists its parent among its subjects.
  ASSERT_EQ(child->Get_TestSubjectCount(), 1);
  EXPECT_EQ(child->Get_TestSubjects(0)->Get_Name(), "Subject");
  EXPECT_FALSE(child->Get_TestComps(OVTestKindTestSubject, 1));
  EXPECT_FALSE(child->Get_TestComps(OVTestKindTestSubject, -1));

  ComPtr<IOVTestCaseList> caseList = Intf<IOVTestCaseList>(tree.caseList);
  ASSERT_EQ(caseList->Get_TestCaseCount(), 1);
  EXPECT_EQ(caseList->Get_TestCases(0)->Get_Name(), "Case");
  // A test case lists its case list and the tests that refer to it.
  ComPtr<IOVTestCase> testCase = Intf<IOVTestCase>(tree.testCase);
  EXPECT_EQ(testCase->Get_TestCompCount(OVTestKindTestCaseList), 1);
  EXPECT_EQ(testCase->Get_TestCompCount(OVTestKindTest), 1);
  ComPtr<IOVTest> test = Intf<IOVTest>(tree.test);
  ASSERT_TRUE(test->Get_TestCase());
  EXPECT_EQ(test->Get_TestCase()->Get_Name(), "Case");
}

TEST(TestComponentsTest, ChangingOrClearingAParentMovesTheLink) {
  Tree tree;
  auto* otherApp = new TOVTestApp(&tree.owner);
  // One call has to remove the link from the old parent and enter it at the new one; the two
  // counts check both halves.
  tree.subject->SetTestAppOrTestSubject(otherApp);
  EXPECT_EQ(Intf<IOVTestApp>(tree.app)->Get_TestSubjectCount(), 0);
  EXPECT_EQ(Intf<IOVTestApp>(otherApp)->Get_TestSubjectCount(), 1);
  tree.subject->SetTestAppOrTestSubject(tree.subject);  // itself: refused silently
  EXPECT_EQ(tree.subject->TestAppOrTestSubject(), otherApp);
  tree.subject->SetTestAppOrTestSubject(nullptr);
  EXPECT_EQ(tree.subject->TestAppOrTestSubject(), nullptr);
  EXPECT_EQ(Intf<IOVTestApp>(otherApp)->Get_TestSubjectCount(), 0);
  tree.test->SetTestCase(nullptr);
  EXPECT_FALSE(Intf<IOVTest>(tree.test)->Get_TestCase());
  EXPECT_EQ(Intf<IOVTestCase>(tree.testCase)->Get_TestCompCount(OVTestKindTest), 0);
}

TEST(TestComponentsTest, NamesHintsAndEnabledComeFromTheComponent) {
  TComponent owner(nullptr);
  auto* test = new TOVTest(&owner);
  test->SetName("OwnName");
  test->SetHint("checks the grid");
  test->SetEnabled(false);
  ComPtr<IOVTest> intf = Intf<IOVTest>(test);
  EXPECT_EQ(intf->Get_Name(), "OwnName");
  EXPECT_EQ(intf->Get_Hint(), "checks the grid");
  EXPECT_FALSE(intf->Get_Enabled());

  // The name set through the interface is stored as the instance name and hides the component's
  // own name without changing it. Clearing it brings "OwnName" back.
  intf->Set_Name("Shown");
  EXPECT_EQ(intf->Get_Name(), "Shown");
  EXPECT_EQ(test->Name(), "OwnName");
  EXPECT_EQ(test->InstanceName(), "Shown");
  test->SetInstanceName(QString());
  EXPECT_EQ(intf->Get_Name(), "OwnName");
}

TEST(TestComponentsTest, SynchronousExecutionReportsWhatTheHandlerDid) {
  struct Case {
    const char* name;
    TOVTestExecuteEvent handler;
    TOleEnum expected;
  };
  // A handler that does nothing still counts as executed, unlike no handler at all. Whatever a
  // handler throws, even a plain int, must end as the failed status and not leave Execute.
  const Case cases[] = {
      {"no handler", nullptr, OVTestStatusNotRun},
      {"handler runs", [](TOVTest*, IOVTestCallback*, const OleVariant&, OleVariant&, TOleEnum&) {},
       OVTestStatusExecuted},
      {"handler sets its own status",
       [](TOVTest*, IOVTestCallback*, const OleVariant&, OleVariant&, TOleEnum& result) { result = 42; }, 42},
      {"handler raises",
       [](TOVTest*, IOVTestCallback*, const OleVariant&, OleVariant&, TOleEnum&) {
         throw EInvalidOperation(QStringLiteral("broken"));
       },
       OVTestStatusFailed},
      {"handler throws something else",
       [](TOVTest*, IOVTestCallback*, const OleVariant&, OleVariant&, TOleEnum&) { throw 1; }, OVTestStatusFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TComponent owner(nullptr);
    auto* test = new TOVTest(&owner);
    test->OnExecute = c.handler;
    OleVariant userData = 1;
    // The cookie and the status start with values that no case expects from the call, so it shows
    // whether Execute wrote them. A synchronous run must leave the cookie alone.
    QString cookie = QStringLiteral("untouched");
    int32_t status = -1;
    // With false for the asynchronous flag the handler runs inside this call, so no callback is
    // needed.
    Intf<IOVTest>(test)->Execute(nullptr, false, OleVariant(), userData, cookie, status);
    EXPECT_EQ(status, c.expected);
    EXPECT_EQ(cookie, "untouched");
  }
}

TEST(TestComponentsTest, TheHandlerSeesItsTestParametersAndUserData) {
  TComponent owner(nullptr);
  auto* test = new TOVTest(&owner);
  TOVTest* seen = nullptr;
  TOleEnum statusOnEntry = -1;
  test->OnExecute = [&](TOVTest* sender, IOVTestCallback*, const OleVariant& params, OleVariant& userData,
                        TOleEnum& result) {
    seen = sender;
    // The status is preset to executed, so a handler needs to touch it just when it has something
    // else to report.
    statusOnEntry = result;
    // User data goes in and comes out: 40 from the parameters plus the caller's 2 gives the 42
    // checked below.
    userData = params.ToInteger() + userData.ToInteger();
  };
  OleVariant userData = 2;
  QString cookie;
  int32_t status = 0;
  Intf<IOVTest>(test)->Execute(nullptr, false, OleVariant(40), userData, cookie, status);
  EXPECT_EQ(seen, test);
  EXPECT_EQ(statusOnEntry, OVTestStatusExecuted);
  EXPECT_EQ(userData.ToInteger(), 42);
}

TEST(TestComponentsTest, AsynchronousExecutionsCallBackInOrderWithTheirCookies) {
  TComponent owner(nullptr);
  auto* manager = new TOVTestManager(&owner);
  auto* test = new TOVTest(&owner);
  QList<AsyncResult> results;
  manager->OnAsyncResult = [&](IOVTest* t, const OleVariant& userData, const QString& cookie, TOleEnum result) {
    results.append({cookie, result, userData, ComPtr<IOVTest>(t)});
  };
  QStringList order;
  test->OnExecute = [&](TOVTest*, IOVTestCallback*, const OleVariant& params, OleVariant& userData, TOleEnum&) {
    order << params.ToString();
    userData = params.ToString() + QStringLiteral(" done");
  };
  ComPtr<IOVTest> intf = Intf<IOVTest>(test);
  ComPtr<IOVTestCallback> callback = Intf<IOVTestCallback>(manager);

  QString cookies[2];
  for (int i = 0; i < 2; ++i) {
    // These locals are gone before the handler runs, so its changed user data can reach the test
    // through the callback alone.
    OleVariant userData;
    int32_t status = 0;
    intf->Execute(callback.get(), true, OleVariant(QStringLiteral("run %1").arg(i)), userData, cookies[i], status);
    EXPECT_EQ(status, OVTestStatusQueued);
  }
  // Nothing runs before the call that queued it has returned to the loop.
  EXPECT_TRUE(order.isEmpty());
  // Both runs belong to the same test, so the cookie is what tells their results apart.
  EXPECT_NE(cookies[0], cookies[1]);
  // A GUID in braces with upper-case hex digits, in groups of 8, 4, 4, 4 and 12.
  const QRegularExpression guid(QStringLiteral("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$"));
  EXPECT_TRUE(guid.match(cookies[0]).hasMatch()) << cookies[0].toStdString();

  ProcessPostedMessages();
  EXPECT_EQ(order, QStringList({"run 0", "run 1"}));
  ASSERT_EQ(results.size(), 2);
  for (int i = 0; i < 2; ++i) {
    // Order and cookie are checked together: the first run queued is the first to report, under
    // the cookie its caller received.
    EXPECT_EQ(results[i].cookie, cookies[i]);
    EXPECT_EQ(results[i].result, OVTestStatusExecuted);
    EXPECT_EQ(results[i].userData.ToString(), QStringLiteral("run %1 done").arg(i));
    EXPECT_EQ(results[i].test.get(), intf.get());
  }
}

TEST(TestComponentsTest, AsynchronousStatusesWithoutHandlerOrWithAFailingOne) {
  TComponent owner(nullptr);
  auto* manager = new TOVTestManager(&owner);
  auto* quiet = new TOVTest(&owner);
  auto* failing = new TOVTest(&owner);
  failing->OnExecute = [](TOVTest*, IOVTestCallback*, const OleVariant&, OleVariant&, TOleEnum&) {
    throw EInvalidOperation(QStringLiteral("broken"));
  };
  QList<AsyncResult> results;
  manager->OnAsyncResult = [&](IOVTest*, const OleVariant&, const QString& cookie, TOleEnum result) {
    results.append({cookie, result, {}, {}});
  };
  ComPtr<IOVTestCallback> callback = Intf<IOVTestCallback>(manager);
  // Queuing succeeds even without a handler; that nothing ran, or that the run failed, is known
  // later and reported through the callback. The order of this list fixes which result comes
  // first.
  for (TOVTest* test : {quiet, failing}) {
    OleVariant userData;
    QString cookie;
    int32_t status = 0;
    Intf<IOVTest>(test)->Execute(callback.get(), true, OleVariant(), userData, cookie, status);
    EXPECT_EQ(status, OVTestStatusQueued);
  }
  ProcessPostedMessages();
  ASSERT_EQ(results.size(), 2);
  EXPECT_EQ(results[0].result, OVTestStatusNotRun);
  EXPECT_EQ(results[1].result, OVTestStatusFailed);
}

TEST(TestComponentsTest, QueuedExecutionsOfADestroyedTestNeverRun) {
  TComponent owner(nullptr);
  auto* manager = new TOVTestManager(&owner);
  auto* test = new TOVTest(&owner);
  int runs = 0, callbacks = 0;
  test->OnExecute = [&](TOVTest*, IOVTestCallback*, const OleVariant&, OleVariant&, TOleEnum&) { ++runs; };
  manager->OnAsyncResult = [&](IOVTest*, const OleVariant&, const QString&, TOleEnum) { ++callbacks; };
  {
    // The block ends the life of this reference before the component is freed. If it were still
    // held, the interface would outlive the component and the test would cover another case.
    ComPtr<IOVTest> intf = Intf<IOVTest>(test);
    OleVariant userData;
    QString cookie;
    int32_t status = 0;
    intf->Execute(Intf<IOVTestCallback>(manager).get(), true, OleVariant(), userData, cookie, status);
  }
  test->Free();  // the last reference to the test goes with the component
  ProcessPostedMessages();
  // The queued entry must vanish with the test: neither the handler nor the callback may run for
  // it.
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(callbacks, 0);
}

TEST(TestComponentsTest, ACallbackMayFreeTheTestItWasCalledFor) {
  TComponent owner(nullptr);
  auto* manager = new TOVTestManager(&owner);
  TOVTest* test = new TOVTest(&owner);
  test->OnExecute = [](TOVTest*, IOVTestCallback*, const OleVariant&, OleVariant&, TOleEnum&) {};
  QStringList cookies;
  manager->OnAsyncResult = [&](IOVTest* t, const OleVariant&, const QString& cookie, TOleEnum) {
    cookies << cookie;
    EXPECT_EQ(t->Get_Kind(), OVTestKindTest);
    // The pointer is cleared before Free, so a second callback would not free the component twice.
    if (test) std::exchange(test, nullptr)->Free();  // the component goes, and its last reference
  };
  QString cookie;
  {
    ComPtr<IOVTest> intf = Intf<IOVTest>(test);
    OleVariant userData;
    int32_t status = 0;
    intf->Execute(Intf<IOVTestCallback>(manager).get(), true, OleVariant(), userData, cookie, status);
    // The second run is still waiting when the first callback frees the test. This call overwrites
    // the first cookie, so just the number of callbacks is checked.
    intf->Execute(Intf<IOVTestCallback>(manager).get(), true, OleVariant(), userData, cookie, status);
  }
  ProcessPostedMessages();
  // The second entry went with the test.
  EXPECT_EQ(cookies.size(), 1);
  // The manager is what remains.
  EXPECT_EQ(owner.ComponentCount(), 1);
}

TEST(TestComponentsTest, InterfacesOutlivingTheirComponentAnswerAsWithoutOne) {
  TComponent owner(nullptr);
  auto* test = new TOVTest(&owner);
  test->SetName("Gone");
  test->SetHint("hint");
  // Disabled on purpose: the true read after the Free is then the default answer and not a
  // remembered state.
  test->SetEnabled(false);
  test->OnExecute = [](TOVTest*, IOVTestCallback*, const OleVariant&, OleVariant&, TOleEnum&) {};
  ComPtr<IOVTest> intf = Intf<IOVTest>(test);
  test->Free();
  EXPECT_EQ(intf->Get_Name(), QString());
  EXPECT_EQ(intf->Get_Hint(), QString());
  EXPECT_TRUE(intf->Get_Enabled());
  // The kind survives, unlike name and hint, which came from the component.
  EXPECT_EQ(intf->Get_Kind(), OVTestKindTest);
  // There is no component left to store the name, so the call must pass without effect.
  intf->Set_Name("ignored");
  EXPECT_EQ(intf->Get_Name(), QString());
  OleVariant userData;
  QString cookie;
  int32_t status = -1;
  intf->Execute(nullptr, false, OleVariant(), userData, cookie, status);
  // The handler went with the component, so this counts as not run although one had been set.
  EXPECT_EQ(status, OVTestStatusNotRun);
}

TEST(TestComponentsTest, ASubjectParentMustBeAnApplicationOrASubject) {
  Tree tree;
  QStringList texts;
  // The hook answers in place of the modal dialog and records its text, so no user is needed to
  // close it. It stays in force until the end of the test.
  TModalDialogHookScope hook([&](const TModalDialog& dialog) {
    texts << dialog.Text;
    return 1;
  });
  tree.subject->SetTestAppOrTestSubject(tree.caseList);
  EXPECT_EQ(texts, QStringList({"Subject parent must be a test application component or another test subject "
                                "component."}));
  // A refused parent leaves the old link in place, and the refused component gains no link either.
  EXPECT_EQ(tree.subject->TestAppOrTestSubject(), tree.app);
  EXPECT_EQ(Intf<IOVTestCaseList>(tree.caseList)->Get_TestCompCount(OVTestKindTestSubject), 0);
  tree.childSubject->SetTestAppOrTestSubject(tree.app);  // an application is fine
  EXPECT_EQ(texts.size(), 1);
  // The child subject has moved up beside its former parent, so the app now has two.
  EXPECT_EQ(Intf<IOVTestApp>(tree.app)->Get_TestSubjectCount(), 2);
}

TEST(TestComponentsTest, ListsAndSubjectsTakeTheirChildrenWithThem) {
  Tree tree;
  // Looks components up by name through the owner, because pointers to freed ones can no longer be
  // used.
  auto has = [&](const char* name) { return tree.owner.FindComponent(QString::fromLatin1(name)) != nullptr; };

  tree.app->Free();  // an application leaves its subjects and lists in place
  EXPECT_TRUE(has("Subject"));
  EXPECT_TRUE(has("CaseList"));
  // Components that outlive their parent must drop their pointer to it, or it would dangle.
  EXPECT_EQ(tree.subject->TestAppOrTestSubject(), nullptr);
  EXPECT_EQ(tree.caseList->TestApp(), nullptr);
  EXPECT_EQ(Intf<IOVTestManager>(tree.manager)->Get_TestAppCount(), 0);

  // The case goes with its list, but the test that refers to the case stays, since it belongs to
  // the subject.
  tree.caseList->Free();
  EXPECT_FALSE(has("Case"));
  EXPECT_EQ(tree.test->TestCase(), nullptr);  // the test heard its case go
  EXPECT_FALSE(Intf<IOVTest>(tree.test)->Get_TestCase());

  tree.subject->Free();  // a subject takes its tests and subjects
  EXPECT_FALSE(has("Test"));
  EXPECT_FALSE(has("ChildSubject"));
  // The manager was linked to the app alone, so it is untouched by what was freed above.
  EXPECT_TRUE(has("Manager"));
}

TEST(TestComponentsTest, StreamedParentsAreNamesAmongTheOwnersComponents) {
  Tree tree;
  // A parent is written as its component name, and as an empty string when there is none.
  EXPECT_EQ(tree.test->WriteTestSubject(), "Subject");
  EXPECT_EQ(tree.testCase->WriteTestCaseList(), "CaseList");

  auto* loaded = new TOVTest(&tree.owner);
  EXPECT_EQ(loaded->WriteTestSubject(), QString());
  // Reading looks the name up among the components of the same owner and links as the setter does,
  // so the subject's count rises.
  loaded->ReadTestSubject("ChildSubject");
  EXPECT_EQ(loaded->TestSubject(), tree.childSubject);
  EXPECT_EQ(Intf<IOVTestSubject>(tree.childSubject)->Get_TestCount(), 1);
  // An unknown name clears the link made just before instead of keeping it.
  loaded->ReadTestSubject("Missing");
  EXPECT_EQ(loaded->TestSubject(), nullptr);
  // A name that is found but belongs to the wrong class raises an error, unlike one that is not
  // found.
  EXPECT_THROW(loaded->ReadTestSubject("CaseList"), EInvalidCast);

  // Form files can name the two classes that are not on the palette.
  EXPECT_TRUE(GetClass(u"TOVTest"));
  EXPECT_TRUE(GetClass(u"TOVTestCase"));
}
