// Scenarios as _DBTransaction and _DBTrnOperation objects, child scenarios,
// the users of a scenario and who may open, apply or delete one.

#include <QtCore/QThread>
#include <condition_variable>
#include <mutex>

#include "tests/orvane/OrvaneFixture.h"

namespace {

// Turns a field into text that fixed strings can be compared with. Start dates differ from run to
// run, so a date only yields "date" or "no date". Flags and counts fall to the default branch and
// read as numbers, so a set flag is "1".
QString ScenarioFieldText(const OAField& f) {
  switch (f.type) {
    case OA_TYPE_STRING:
      return f.value.asString ? QString::fromUtf8(static_cast<const char*>(f.value.asString)) : QStringLiteral("null");
    case OA_TYPE_NULL: return QStringLiteral("null");
    case OA_TYPE_DATE_TIME: return f.value.asInt64 > 0 ? QStringLiteral("date") : QStringLiteral("no date");
    default: return QString::number(f.value.asInt);
  }
}

// Stores the pointer, not a copy, so the value must outlive the call the field is passed to. The
// literals used here do.
OAFieldEx Text(const char* name, const char* value) {
  OAFieldEx f{};
  f.name = name;
  f.field.type = OA_TYPE_STRING;
  f.field.value.asString = value;
  return f;
}

// Counts class notifications. The mutex guards count because the callback may run on another
// thread than the waiting test.
struct ClassEvents {
  std::mutex mutex;
  std::condition_variable arrived;
  int count = 0;
  static void Callback(const OAEvent* event, void* userData) {
    auto* self = static_cast<ClassEvents*>(userData);
    if (event->type != ovapievClassNotification) return;
    std::lock_guard lock(self->mutex);
    ++self->count;
    self->arrived.notify_all();
  }
  // Returns as soon as count reaches n, or after two seconds with whatever has arrived. A timeout
  // is no error here, so callers compare the result themselves.
  int WaitFor(int n) {
    std::unique_lock lock(mutex);
    arrived.wait_for(lock, std::chrono::seconds(2), [&] { return count >= n; });
    return count;
  }
};

}  // namespace

class ScenarioRowsTest : public PlanFixture {
 protected:
  void SetUp() override {
    PlanFixture::SetUp();
    server = Connect();
    meta = Meta(server);
  }
  OAHandle Start(OAHandle parent, int32_t flags = OA_TRN_READ_WRITE, const char* name = "work") {
    return Keep(OAStartTransaction(parent, flags, name), OAReleaseTransaction);
  }
  // With a scenario name as root, the session's root transaction is that scenario, so whatever is
  // started under it commits into the scenario.
  OAHandle Session(const char* user, const char* password, const char* root = "") {
    return Keep(OACreateSession(server, user, password, "plan01", meta, root), OAReleaseSession);
  }
  // Changes the code inside trn only; others see it once trn is committed. The object is released
  // whether or not the write succeeded.
  static int32_t SetSiteCode(OAHandle trn, int32_t id, const char* code) {
    const OAHandle object = OAGetObject(trn, id);
    if (!object) return OA_RECORD_NOT_FOUND;
    const OAFieldEx values[] = {::Text("code", code)};
    const int32_t status = OASetValues(object, values, 1);
    OAReleaseObject(object);
    return status;
  }
  // A change of a site's code committed from a transaction under parent.
  static int32_t CommitCode(OAHandle parent, int32_t id, const char* code, const char* name = "edit") {
    const OAHandle trn = OAStartTransaction(parent, OA_TRN_READ_WRITE, name);
    // The -100 marks a change that could not be written, so a failing test can tell it from a
    // status returned by OACommit.
    const int32_t status = SetSiteCode(trn, id, code) == 0 ? OACommit(trn, ovapicfNormal, 0, nullptr, 0) : -100;
    OAReleaseTransaction(trn);
    return status;
  }
  static QString SiteCode(OAHandle trn, int32_t id) {
    const OAHandle object = OAGetObject(trn, id);
    if (!object) return QStringLiteral("(none)");
    const OAString names[] = {"code"};
    const OAField* values = nullptr;
    // The text is copied into a QString before the object that supplied the values is released.
    const QString code = OAGetValues(object, names, 1, &values) == 0 ? ScenarioFieldText(values[0]) : "(error)";
    OAReleaseObject(object);
    return code;
  }
  // Every object of the class as "field|field|...", in id order.
  QStringList Rows(OAHandle trn, const char* cls, std::initializer_list<const char*> fields) {
    std::vector<OAString> names(fields.begin(), fields.end());
    const OAHandle cursor = OACreateCursor(trn, cls, names.data(), int32_t(names.size()), "", 0);
    QStringList rows;
    // A failed cursor comes back as a single row holding the error, so the comparison in the test
    // fails and prints the reason instead of an empty list.
    if (!cursor) return {QStringLiteral("no cursor: %1").arg(OAGetLastCursorError())};
    OARecordValues record{};
    while (OAGetNextRecord(cursor, &record) == 0) {
      QStringList values;
      // Each value is turned into text before the next fetch, because record is reused for every
      // row.
      for (size_t i = 0; i < names.size(); ++i) values << ScenarioFieldText(record.values[i]);
      rows << values.join(u'|');
    }
    OAReleaseCursor(cursor);
    return rows;
  }
  QStringList Scenarios(OAHandle trn) {
    QStringList rows = Rows(trn, "_DBTransaction", {"Name", "ParentP.Name", "IsVersion", "IsCommitted", "UserName",
                                                    "Description", "IsPrivate", "IsProtected", "StartDate"});
    // Sections 2 and 3 are IsVersion and IsCommitted. "What-If|Root|1|0|..." stays, while a logged
    // commit such as "first|What-If|0|1|..." is dropped. This counts on names and parent names
    // without a "|".
    rows.removeIf([](const QString& r) { return r.section(u'|', 2, 3) != u"1|0"; });
    return rows;
  }
  QStringList Users(OAHandle session) {
    int32_t count = 0;
    const OAString* users = OAGetConnectedUsers(session, 1, 1, &count);
    QStringList names = Texts(users, count);
    // Sorted so that the expected lists don't depend on the order in which the server reports
    // users.
    names.sort();
    return names;
  }

  OAHandle server = OA_NULL_HANDLE;
  OAHandle meta = OA_NULL_HANDLE;
};

TEST_F(ScenarioRowsTest, ScenariosAndTheirCommitsAreObjectsClientsOnlyRead) {
  ClassEvents events;
  ASSERT_EQ(OARegisterEventCallback(admin, &ClassEvents::Callback, &events), 0);
  ASSERT_EQ(OASubscribeToTableTriggers(admin, "_DBTransaction", 7, 0), 0);
  // The actual plan is itself a row: it has no parent, user or start date. Later counts of
  // scenarios therefore include it.
  EXPECT_EQ(Scenarios(root), QStringList{"Root|null|1|0|null|null|0|0|no date"});

  const OAHandle planner = Session("planner", "plan");
  ASSERT_NE(planner, OA_NULL_HANDLE);
  const OAHandle plan = Start(OAGetRootTrn(planner), OA_TRN_PERSISTENT | OA_TRN_READ_WRITE | OA_TRN_VISIBILITY_BOTH,
                              "What-If");
  ASSERT_NE(plan, OA_NULL_HANDLE);
  ASSERT_EQ(OASetDescription(plan, "More demand"), 0);
  ASSERT_NE(Start(root, OA_TRN_PERSISTENT | OA_TRN_READ_WRITE | OA_TRN_VISIBILITY_EXPORT, "Mine"), OA_NULL_HANDLE);
  // The two flags before the date follow the visibility given at the start: VISIBILITY_BOTH shows
  // as 0|1 (protected), VISIBILITY_EXPORT as 1|0 (private). The user is the one whose session
  // started the scenario.
  EXPECT_EQ(Scenarios(root), (QStringList{"Root|null|1|0|null|null|0|0|no date",
                                          "What-If|Root|1|0|planner|More demand|0|1|date",
                                          "Mine|Root|1|0|admin|null|1|0|date"}));
  EXPECT_GE(events.WaitFor(3), 3) << "made twice, described once";

  // Two commits into the scenario from a session on it: one with a change,
  // one without (which leaves no trace).
  const OAHandle onPlan = Session("planner", "plan", "What-If");
  ASSERT_NE(onPlan, OA_NULL_HANDLE) << OAGetLastSessionError();
  ASSERT_EQ(CommitCode(OAGetRootTrn(onPlan), 21, "South", "first"), 0);
  const OAHandle empty = Start(OAGetRootTrn(onPlan), OA_TRN_READ_WRITE, "empty");
  ASSERT_EQ(OACommit(empty, ovapicfNormal, 0, nullptr, 0), 0);
  // The filter keeps committed rows that are not scenarios. A trace of the empty commit would show
  // up as a second row. The 3 operations are the Begin, changed and Commit listed by the next
  // check.
  EXPECT_EQ(Rows(root, "_DBTransaction", {"Name", "ParentP.Name", "IsVersion", "IsCommitted", "UserName",
                                          "operationPV.Count()"})
                .filter(QStringLiteral("|0|1|")),
            QStringList{"first|What-If|0|1|planner|3"});
  EXPECT_EQ(Rows(root, "_DBTrnOperation", {"Name", "Args", "trnP.Name"}),
            (QStringList{"Begin|null|first", "changed|changed BOSite id=21: code|first", "Commit|null|first"}));
  // The two children are What-If and Mine. The commit "first" hangs under What-If and doesn't
  // count for Root.
  EXPECT_EQ(Rows(root, "_DBTransaction", {"Name", "childrenPV.Count()"}).filter(QStringLiteral("Root|")),
            QStringList{"Root|2"});

  // Nobody writes them, not even an administrator.
  const OAHandle trn = Start(root);
  int32_t id = 0;
  const OAFieldEx name[] = {::Text("Name", "Forged")};
  EXPECT_EQ(OACreateObject(trn, "_DBTransaction", name, 1, &id), OA_ACCESS_DENIED);

  // Applying or deleting a scenario takes its row and its log away.
  const int before = events.WaitFor(3);
  // The scenario is looked up by name from a session on the actual plan. Committing the handle
  // found applies the scenario to its parent, here Root.
  const OAHandle found = Keep(OAFindTransaction(planner, "What-If"), OAReleaseTransaction);
  ASSERT_EQ(OACommit(found, ovapicfNormal, 0, nullptr, 0), 0);
  EXPECT_EQ(SiteCode(root, 21), "South");
  EXPECT_EQ(Keep(OAFindTransaction(planner, "What-If"), OAReleaseTransaction), OA_NULL_HANDLE);
  EXPECT_EQ(Scenarios(root).size(), 2);
  // Empty means that the log of "first" went with its scenario, and also that applying the
  // scenario to Root added no operations.
  EXPECT_EQ(Rows(root, "_DBTrnOperation", {"Name"}), QStringList{});
  EXPECT_GT(events.WaitFor(before + 1), before);
  // The registration holds a pointer to the local events object, which ends with this scope.
  OARegisterEventCallback(admin, nullptr, nullptr);
}

TEST_F(ScenarioRowsTest, APersistentStartUnderAScenarioMakesAChildThatCommitsIntoIt) {
  ASSERT_NE(Start(root, OA_TRN_PERSISTENT | OA_TRN_READ_WRITE, "Base"), OA_NULL_HANDLE);
  const OAHandle onBase = Session("planner", "plan", "Base");
  ASSERT_NE(onBase, OA_NULL_HANDLE);
  // The parent is the root transaction of a session on Base, which is what makes this a child of
  // Base and not of Root.
  const OAHandle child = Start(OAGetRootTrn(onBase), OA_TRN_PERSISTENT | OA_TRN_READ_WRITE, "Base child");
  ASSERT_NE(child, OA_NULL_HANDLE);
  ASSERT_EQ(SetSiteCode(child, 21, "Child"), 0);
  // Releasing the handle neither commits nor deletes a persistent transaction: the next check
  // still finds its row, and the change is read back after the restart.
  ASSERT_EQ(OAReleaseTransaction(child), 0);
  // value(0) gives an empty string when no row matches, so a missing child fails the comparison
  // without an out-of-range access.
  EXPECT_EQ(Scenarios(root).filter(QStringLiteral("Base child|")).value(0).section(u'|', 0, 1), "Base child|Base");

  // It stays a child across a restart of the server.
  orvane::EmbeddedServer::Instance().Start();
  m_opened.clear();
  // The handles from before the restart are replaced, and root is taken from the new admin
  // session. Sessions on scenarios are opened anew below.
  server = Connect();
  meta = Meta(server);
  admin = AdminSession();
  root = OAGetRootTrn(admin);
  const OAHandle onChild = Session("planner", "plan", "Base child");
  ASSERT_NE(onChild, OA_NULL_HANDLE);
  EXPECT_EQ(SiteCode(OAGetRootTrn(onChild), 21), "Child");
  const OAHandle onBaseAgain = Session("planner", "plan", "Base");
  // The child's change is not yet committed, so Base still shows the code the site started with.
  EXPECT_EQ(SiteCode(OAGetRootTrn(onBaseAgain), 21), "North");

  // Applied, its changes reach the parent only, whose log records them.
  const OAHandle found = Keep(OAFindTransaction(admin, "Base child"), OAReleaseTransaction);
  ASSERT_EQ(OACommit(found, ovapicfNormal, 0, nullptr, 0), 0);
  // The session was opened before the commit and sees the new code without being reopened.
  EXPECT_EQ(SiteCode(OAGetRootTrn(onBaseAgain), 21), "Child");
  EXPECT_EQ(SiteCode(root, 21), "North");
  // The log names the user who applied the scenario, admin, although the planner had started it.
  EXPECT_EQ(Rows(root, "_DBTransaction", {"Name", "ParentP.Name", "IsCommitted", "UserName"}).filter("|1|"),
            QStringList{"Base child|Base|1|admin"});
  // Deleting the parent deletes what is under it.
  ASSERT_NE(Start(OAGetRootTrn(onBaseAgain), OA_TRN_PERSISTENT | OA_TRN_READ_WRITE, "Second child"), OA_NULL_HANDLE);
  ASSERT_EQ(OARollback(Keep(OAFindTransaction(admin, "Base"), OAReleaseTransaction)), 0);
  // Only Root is left: Second child went with Base, and so did the log of the earlier commit into
  // Base.
  EXPECT_EQ(Scenarios(root).size(), 1);
  EXPECT_EQ(Rows(root, "_DBTrnOperation", {"Name"}), QStringList{});
}

TEST_F(ScenarioRowsTest, TheUsersOfAScenarioAreThoseOnIt) {
  ASSERT_NE(Start(root, OA_TRN_PERSISTENT | OA_TRN_READ_WRITE, "A"), OA_NULL_HANDLE);
  ASSERT_NE(Start(root, OA_TRN_PERSISTENT | OA_TRN_READ_WRITE, "B"), OA_NULL_HANDLE);
  const OAHandle plannerOnA = Session("planner", "plan", "A");
  const OAHandle viewerOnB = Session("viewer", "view", "B");
  const OAHandle adminOnA = Session("admin", "S3cret!", "A");
  ASSERT_TRUE(plannerOnA && viewerOnB && adminOnA);
  EXPECT_EQ(Users(plannerOnA), (QStringList{"admin", "planner"}));
  EXPECT_EQ(Users(viewerOnB), QStringList{"viewer"});
  // The administrator has two sessions, one on the actual plan and one on A, yet is listed once:
  // the result holds users, not sessions.
  EXPECT_EQ(Users(admin), (QStringList{"admin", "planner", "viewer"})) << "the actual plan sees everyone";
}

// Who gets what of a scenario of the planner's: the owner and administrators
// everything; others nothing of a private one, reading of a restricted one.
TEST_F(ScenarioRowsTest, TheServerKeepsTheVisibilityOfScenarios) {
  const OAHandle planner = Session("planner", "plan");
  const struct {
    const char* scenario;
    int32_t flags;
  } scenarios[] = {{"Private", OA_TRN_VISIBILITY_EXPORT}, {"Restricted", OA_TRN_VISIBILITY_BOTH}, {"Public", 0}};
  for (const auto& s : scenarios)
    ASSERT_NE(Start(OAGetRootTrn(planner), OA_TRN_PERSISTENT | OA_TRN_READ_WRITE | s.flags, s.scenario),
              OA_NULL_HANDLE);
  const struct {
    const char *user, *password, *scenario;
    int32_t logOn, start, end;  // session error, read-write start error, commit and rollback of the scenario
  } cases[] = {
      {"planner", "plan", "Private", 0, 0, 0},
      {"planner", "plan", "Restricted", 0, 0, 0},
      {"admin", "S3cret!", "Private", 0, 0, 0},
      {"admin", "S3cret!", "Restricted", 0, 0, 0},
      {"viewer", "view", "Private", OA_NO_SUCH_SCENARIO, 0, OA_ACCESS_DENIED},
      {"viewer", "view", "Restricted", 0, OA_READ_ONLY_GRANTED, OA_ACCESS_DENIED},
      {"viewer", "view", "Public", 0, 0, 0},
  };
  // The viewer may only read: a public scenario is one the viewer may write in
  // as far as scenarios go, and its rights decide the rest.
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 on %2").arg(c.user, c.scenario).toStdString());
    const OAHandle session = Session(c.user, c.password, c.scenario);
    // The session error is read only when no session came back; a session that opened counts as 0.
    EXPECT_EQ(session ? 0 : OAGetLastSessionError(), c.logOn);
    if (session) {
      const OAHandle trn = Start(OAGetRootTrn(session));
      // A zero start still means read-only for the viewer, whose own rights limit it. For viewer
      // on Public, start is 0 and the expected result OA_READ_ONLY_GRANTED; for planner on Private
      // it is 0.
      const int32_t expected = c.start ? c.start : (QByteArray(c.user) == "viewer" ? OA_READ_ONLY_GRANTED : 0);
      EXPECT_EQ(OAGetStartTransactionError(trn), expected);
    }
    // A second session, on the actual plan, looks the scenario up. The viewer finds even the
    // private one by name, so the refusal comes with the commit or rollback.
    const OAHandle actual = Session(c.user, c.password);
    const OAHandle found = Keep(OAFindTransaction(actual, c.scenario), OAReleaseTransaction);
    ASSERT_NE(found, OA_NULL_HANDLE);
    // Cases that would be allowed to end the scenario are not tried, because a successful commit
    // or rollback would remove it for the cases that follow.
    if (c.end) {
      EXPECT_EQ(OACommit(found, ovapicfWithRestart, 0, nullptr, 0), c.end);
      EXPECT_EQ(OARollback(found), c.end);
    }
  }
  // The planner's private scenario is still there after the refused attempts, and an administrator
  // who doesn't own it can delete it.
  EXPECT_EQ(OARollback(Keep(OAFindTransaction(admin, "Private"), OAReleaseTransaction)), 0);
  // The count pointer may be null; the list of users is returned all the same.
  EXPECT_EQ(OAGetConnectedUsers(admin, 1, 1, nullptr) != nullptr, true);
}
