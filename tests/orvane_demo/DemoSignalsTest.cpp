// Signals on the small demo database, as the client library sees them: the
// planner's three stored signals, and a lateness watch that follows the
// commits of another session.

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUuid>
#include <algorithm>
#include <map>

#include "../orvane/ReceivedEvents.h"
#include "orvane/api/OrvaneAPI.h"
#include "orvane/api/OrvaneArguments.h"
#include "orvane/demo/DemoData.h"
#include "orvane/demo/DemoInventoryProfile.h"
#include "orvane/server/Server.h"

namespace {

using namespace orvane::demo;
using orvane::args::Int;
using orvane::args::Text;

// A null string becomes an empty one. The bytes are read as UTF-8, which relies on the suite
// having turned wide strings off.
QString TextOf(OAString s) { return s ? QString::fromUtf8(static_cast<const char*>(s)) : QString(); }

class DemoSignalsTest : public ::testing::Test {
 protected:
  // The database is made once and shared by the tests of the suite, so what one test commits is
  // there for the next. Sessions and other handles belong to a single test.
  static void SetUpTestSuite() {
    s_dir = new QTemporaryDir;
    ASSERT_TRUE(s_dir->isValid());
    qputenv("ORVANE_DATA_DIR", QFile::encodeName(s_dir->filePath(QStringLiteral("databases"))));
    OAUseWideStrings(0);
    orvane::EmbeddedServer::Instance().Start();
    QFile file(s_dir->filePath(QStringLiteral("passwords")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (const char* user : {kAdministrator, kPlanner, kViewer, kClerk, kDispatcher})
      file.write(QByteArray(user) + '\t' + user + '\n');  // each user's name as its password
    file.close();
    Options options;
    options.database = QStringLiteral("demo");
    options.passwordFile = file.fileName();
    QString error;
    ASSERT_EQ(CreateDemoDatabase(options, nullptr, &error), 0) << error.toStdString();
  }
  static void TearDownTestSuite() { delete s_dir; }
  // Handles go in the reverse order of opening, so a cursor or transaction is released before its
  // session, and the session before its meta and server.
  void TearDown() override {
    for (auto it = m_opened.rbegin(); it != m_opened.rend(); ++it) it->second(it->first);
  }

  // A null handle is passed through without being noted, so the caller can still check it and
  // TearDown never releases it.
  OAHandle Keep(OAHandle handle, int32_t (*release)(OAHandle)) {
    if (handle != OA_NULL_HANDLE) m_opened.emplace_back(handle, release);
    return handle;
  }
  // Each call opens its own server connection, which makes two logons two separate sessions. A
  // plan name puts the session in that scenario; the empty default names none.
  OAHandle LogOn(const char* user, const char* plan = "") {
    const OAHandle server = Keep(OAConnectServer("", "OrvaneOS20"), OADisconnectServer);
    const OAHandle meta = Keep(OASearchMeta(server, "Orvane", "2_008"), OAReleaseMeta);
    const OAHandle session = Keep(OACreateSession(server, user, user, "demo", meta, plan), OAReleaseSession);
    EXPECT_NE(session, OA_NULL_HANDLE) << user << ": " << OAGetLastSessionError();
    return session;
  }
  // Each row of the class's objects: its id, then the fields' integers (dates as seconds).
  std::vector<std::vector<int64_t>> Rows(OAHandle session, const char* cls, std::vector<OAString> names) {
    const OAHandle cursor = Keep(
        OACreateCursor(OAGetRootTrn(session), cls, names.data(), int32_t(names.size()), "", OA_NULL_HANDLE),
        OAReleaseCursor);
    std::vector<std::vector<int64_t>> out;
    OARecordValues record{};
    while (cursor && OAGetNextRecord(cursor, &record) == OA_OK) {
      std::vector<int64_t>& row = out.emplace_back(1, record.recordId);
      // Field i lands in column i + 1, since the id comes first. Asking for "itemP" alone gives
      // rows of id and itemP.
      for (size_t i = 0; i < names.size(); ++i) {
        const OAField& f = record.values[i];
        // Null reads as -1, which callers use to tell a missing date from a real one. Dates need
        // the 64-bit member; the rest are read as 32-bit integers.
        row.push_back(f.type == OA_TYPE_NULL ? -1 : f.type == OA_TYPE_DATE_TIME ? f.value.asInt64 : f.value.asInt);
      }
    }
    return out;
  }
  std::vector<int32_t> Results(OAHandle session, int32_t signal) {
    std::vector<int32_t> out;
    // Column 1 is the signal the result belongs to and column 2 the object it names. Sorting lets
    // tests compare against lists in id order.
    for (const auto& r : Rows(session, "SIGResult", {"SIGInstanceP", "boP"}))
      if (r[1] == signal) out.push_back(int32_t(r[2]));
    std::sort(out.begin(), out.end());
    return out;
  }
  // Sets the lines' planned dates in a transaction of the session: committed when asked.
  void Plan(OAHandle session, const std::map<int32_t, int64_t>& planned, bool commit = true) {
    const OAHandle t = Keep(OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "lines"), OAReleaseTransaction);
    for (const auto& [line, date] : planned) {
      const OAHandle object = OAGetObject(t, line);
      OAFieldEx f = {"plannedDate", {}};
      f.field.type = OA_TYPE_DATE_TIME;
      f.field.value.asInt64 = date;
      ASSERT_EQ(OASetValues(object, &f, 1), OA_OK);
      OAReleaseObject(object);
    }
    // Without a commit the transaction is left open until TearDown, so its changes are still
    // pending while the test goes on.
    if (commit) {
      ASSERT_EQ(OACommit(t, ovapicfNormal, 0, nullptr, 0), OA_OK);
    }
  }

  static QTemporaryDir* s_dir;
  std::vector<std::pair<OAHandle, int32_t (*)(OAHandle)>> m_opened;
};

QTemporaryDir* DemoSignalsTest::s_dir = nullptr;

TEST_F(DemoSignalsTest, ThePlannerFindsARaisedInventoryWatchAPausedLatenessWatchAndAnEngineRunWatch) {
  const OAHandle planner = LogOn(kPlanner);
  int32_t count = 0;
  const OAHandle* listed = OAGetInstanciatedSignals(planner, &count, 0);
  ASSERT_EQ(count, 3);
  std::map<QString, OAHandle> byName;
  for (int32_t i = 0; i < count; ++i) byName[TextOf(OAGetSignalName(Keep(listed[i], OAReleaseSignal)))] = listed[i];
  // Two signals of the same name would share one entry, so this also checks that the three names
  // differ.
  ASSERT_EQ(byName.size(), 3u);
  const OAHandle inventory = byName.at(QStringLiteral("inventory quantity by item below"));
  const OAHandle lateness = byName.at(QStringLiteral("co line based on commited date by item late"));
  const OAHandle engine = byName.at(QStringLiteral("planning engine run"));
  EXPECT_EQ(OAIsSignalRaised(inventory), ovapiTrue);
  EXPECT_EQ(OAIsSignalSuspended(lateness), ovapiTrue);
  EXPECT_EQ(OAIsSignalSuspended(engine), ovapiFalse);
  // Both warehouse items of the inventory profile item dip under 30 within the week.
  int32_t item = -1;
  {
    // The cursor is read directly here because Rows() returns integers only and the code is a
    // string.
    const OAString names[] = {"code"};
    const OAHandle cursor = Keep(OACreateCursor(OAGetRootTrn(planner), "BOItem", names, 1, "", OA_NULL_HANDLE), OAReleaseCursor);
    OARecordValues record{};
    while (cursor && OAGetNextRecord(cursor, &record) == OA_OK)
      if (TextOf(record.values[0].value.asString) == QLatin1StringView(kInventoryProfileItem)) item = record.recordId;
  }
  ASSERT_GT(item, 0);
  std::vector<int32_t> itemsOf;
  for (const auto& r : Rows(planner, "BOWarehouseItem", {"itemP"}))
    if (r[1] == item) itemsOf.push_back(int32_t(r[0]));
  // Results() returns sorted ids, so this list has to be sorted too before the two are compared.
  std::sort(itemsOf.begin(), itemsOf.end());
  EXPECT_EQ(itemsOf.size(), 2u);
  EXPECT_EQ(Results(planner, OAGetSignalID(inventory)), itemsOf);
  EXPECT_TRUE(Results(planner, OAGetSignalID(lateness)).empty());
  // The administrator lists none of them.
  OAGetInstanciatedSignals(LogOn(kAdministrator), &count, 0);
  // The variable still held 3 from the planner's list, so 0 can only come from the second call.
  EXPECT_EQ(count, 0);
}

TEST_F(DemoSignalsTest, ALatenessWatchFollowsTheCommitsOfAnotherSessionOnly) {
  const OAHandle planner = LogOn(kPlanner);
  const OAHandle admin = LogOn(kAdministrator);
  Received received;
  ASSERT_EQ(OARegisterEventCallback(planner, &Received::Callback, &received), OA_OK);

  // The item with the most lines due in the two weeks from the last on-hand update.
  const int64_t end = kHorizonStart + 14 * kDay;
  std::map<int64_t, std::vector<std::vector<int64_t>>> linesOf;
  // The columns are line id, warehouse item, due date and committed date. A line without a due
  // date has -1 there and fails the lower bound.
  for (const auto& r : Rows(planner, "BOCustomerOrderLine", {"warehouseItemP", "dueDate", "committedDate"}))
    if (r[2] >= kHorizonStart && r[2] <= end) linesOf[r[1]].push_back(r);
  // When items tie, the one with the lowest id is taken, as the map is walked in key order and the
  // first largest wins.
  auto most = std::max_element(linesOf.begin(), linesOf.end(),
                               [](const auto& a, const auto& b) { return a.second.size() < b.second.size(); });
  ASSERT_NE(most, linesOf.end());
  // The test moves two different lines late, one after the other, so the item needs at least two.
  ASSERT_GE(most->second.size(), 2u);
  const int32_t item = int32_t(most->first);
  // Each line on its committed date (its due date without one): none late.
  std::map<int32_t, int64_t> onTime;
  for (const auto& r : most->second) onTime[int32_t(r[0])] = r[3] >= 0 ? r[3] : r[2];
  // Committed before the signal exists, so that the watch starts with no late line for this item.
  Plan(admin, onTime);
  // The map is ordered by line id, so first is below second, the order in which Results() lists
  // them.
  const int32_t first = onTime.begin()->first, second = std::next(onTime.begin())->first;

  OAArgumentValue horizon = Int(14 * kDay), threshold = Int(2 * kDay), object = Int(item);
  // Int() only carries the numbers; the types are replaced because the signal takes two durations
  // and a reference to the warehouse item. With a threshold of two days, the three-day delays
  // below are over it by one.
  horizon.value.type = threshold.value.type = OA_TYPE_DURATION;
  object.value.type = OA_TYPE_REFERENCE;
  const OAArgumentValue args[] = {horizon, Int(0), threshold, object, Text("late lines"), Int(1)};
  const OAHandle signal = Keep(OAInstanciateSignal(planner, "co line based on commited date by item late", args, 6,
                                                   900, OA_NULL_HANDLE),
                               OAReleaseSignal);
  ASSERT_NE(signal, OA_NULL_HANDLE) << OAGetSignalStatus(planner);
  ASSERT_EQ(OASetSignalSendEvent(signal, ovapiTrue), OA_OK);
  const int32_t id = OAGetSignalID(signal);
  const QStringList idText{QString::number(id)};

  // Changes not committed, or committed into a scenario, leave it alone.
  Plan(admin, {{first, onTime[first] + 3 * kDay}}, false);
  // The same user, but logged on to a scenario, so the commit that follows goes there and not to
  // the data the signal watches.
  const OAHandle scenario = LogOn(kPlanner, kPlannerScenario);
  Plan(scenario, {{first, onTime[first] + 3 * kDay}});
  // Evaluating by hand makes the check below meaningful: the signal has looked at the data and
  // stayed low, rather than not having looked yet.
  ASSERT_EQ(OAEvaluateSignalNow(signal), OA_OK);
  EXPECT_EQ(OAIsSignalRaised(signal), ovapiFalse);

  // A line three days late raises it, a second one changes it.
  Plan(admin, {{first, onTime[first] + 3 * kDay}});
  // The number is the total received since the callback was registered, so each step waits for one
  // more and reads the last index. A raise caused by the changes above would already have taken
  // place 0.
  ASSERT_TRUE(received.WaitFor(1));
  EXPECT_EQ(received.events[0].code, OA_EVENT_SIGNAL_RAISED);
  EXPECT_EQ(received.events[0].texts, idText);
  EXPECT_EQ(Results(planner, id), std::vector<int32_t>{first});
  Plan(admin, {{second, onTime[second] + 3 * kDay}});
  ASSERT_TRUE(received.WaitFor(2));
  EXPECT_EQ(received.events[1].code, OA_EVENT_SIGNAL_CHANGED);
  EXPECT_EQ(Results(planner, id), (std::vector<int32_t>{first, second}));
  // Both back on time: it lowers and its results go.
  Plan(admin, onTime);
  ASSERT_TRUE(received.WaitFor(3));
  // Lowering is reported with the same code as a change of results, so the raised state has to be
  // asked for separately.
  EXPECT_EQ(received.events[2].code, OA_EVENT_SIGNAL_CHANGED);
  EXPECT_EQ(OAIsSignalRaised(signal), ovapiFalse);
  EXPECT_TRUE(Results(planner, id).empty());

  // Suspended, nothing until it is resumed and read.
  ASSERT_EQ(OASuspendSignal(signal), OA_OK);
  Plan(admin, {{first, onTime[first] + 3 * kDay}});
  // This wait is meant to run out: three events have come so far, and a fourth would mean the
  // suspended signal had reacted to the commit.
  EXPECT_FALSE(received.WaitFor(4, 1));
  EXPECT_EQ(OAIsSignalRaised(signal), ovapiFalse);
  ASSERT_EQ(OAResumeSignal(signal), OA_OK);
  // The late line was committed during the suspension, and no further commit follows. This
  // evaluation is what finds it.
  ASSERT_EQ(OAEvaluateSignalNow(signal), OA_OK);
  ASSERT_TRUE(received.WaitFor(4));
  EXPECT_EQ(received.events[3].code, OA_EVENT_SIGNAL_RAISED);
  EXPECT_EQ(Results(planner, id), std::vector<int32_t>{first});

  // Deleting it removes its results.
  ASSERT_EQ(OADeleteSignal(signal), OA_OK);
  EXPECT_TRUE(Results(planner, id).empty());
  // Puts the lines back on the dates set at the start, since the database outlives this test.
  Plan(admin, onTime);
}

}  // namespace
