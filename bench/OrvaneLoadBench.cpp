// Many planners on one orvane-server: N client processes, each its own
// connection and session, run a seeded mix of a planner's operations for a
// bounded time against the small demo database, then the run is checked.
//
//   bench_orvane_load [--clients N] [--seconds S] [--operations M] [--seed X] [--tls]
//                     [--kill-one] [--restart] [--server PROGRAM] [--servers K] [--kill-server]
//                     [--postgres CONNINFO]
//
// Operations: a page of orders read through a cursor, a filtered and sorted
// search, an edit of one order and commit, a batch status change of 100
// orders and commit, a scenario opened and closed, and an increment of a
// counter shared by every client (with the client's own ledger counter in
// the same commit). Printed per kind: count, p50, p95, p99 latency and
// conflicts, then the commits per second; a progress line each second on a
// terminal.
//
// The exit status is 0 only when: every shared counter equals the sum of the
// increments its commits stored and every ledger its client's own sum (no lost
// update, no double apply); every conflict answered 1038 with the object
// named; no other status came than the operations allow; every subscribed
// session received the class event of every commit of the counters, in the
// order of each writer's commits; the database passes SQLite's integrity check.
// --kill-one kills a client with SIGKILL as it is about to commit changes under
// a lock (nothing of them is stored, its lock goes, it leaves the connected
// users, the others go on); --restart stops
// the server half way and starts it again (the clients see the connection
// lost and log on again). --servers K runs K server processes on the one
// database, client i on server i mod K; class events are checked between the
// sessions and writers of each server (a server posts none for another's
// commits). --kill-server kills the last server with SIGKILL half way, while
// its clients commit, and starts it again: its clients log on again and settle
// their unanswered commit from their ledger, so nothing committed may be lost.
// --postgres puts the database on that PostgreSQL server (a schema of the
// run's own, dropped at the end) instead of a SQLite file; the integrity check
// is SQLite's only.
//
// A client is the same program started with --client by the driver; its
// password comes on standard input, its orders on standard input too.

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QUuid>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <poll.h>
#include <random>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <unistd.h>
#include <vector>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/demo/DemoData.h"
#include "orvane/remote/Tls.h"
#include "orvane/server/DatabasePlaces.h"
#include "orvane/server/Server.h"

// Runs as driver or as client, depending on whether main finds --client. The driver builds the
// database in an embedded server, stops that, spawns the server processes and then the clients,
// and speaks with the clients in lines over pipes: password, ready, go, progress, done, drain,
// result. A client runs random operations in a loop and keeps an account of what it committed,
// which it sends as JSON. Driver::Check compares the accounts with what the database holds, so the
// servers must still run then. OnEvent shares its lists with the client's loop under eventMutex.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int32_t kLockRefused = 1041;
constexpr int kCounters = 4;
constexpr const char* kDatabase = "load";
constexpr const char* kServerName = "OrvaneOS20";
constexpr const char* kLockedClass = "BOSite";  // locked by the killed client only

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Operation kinds, in the order they are printed.
enum Kind { kPage, kSearch, kEdit, kBatch, kScenario, kCounter, kKinds };
// Indexed by Kind, as are kWeights, the client's latencies and conflicts and the kinds array of
// its result. A new kind needs an entry here and in kWeights, and a case in Client::Run.
const char* const kKindNames[kKinds] = {"page read", "filtered search", "edit and commit",
                                        "batch status (100)", "scenario open/close", "counter and commit"};
// How often each is chosen, out of 100.
const int kWeights[kKinds] = {30, 20, 20, 8, 7, 15};

// What a read past the last record answers.
bool AtEnd(int32_t status) { return status == OA_OUT_OF_BOUNDS || status == OA_AFTER_LAST; }

OAField Int(int32_t type, int32_t v) {
  OAField f{};
  f.type = type;
  f.value.asInt = v;
  return f;
}

OAField Double(double v) {
  OAField f{};
  f.type = OA_TYPE_DOUBLE;
  f.value.asDouble = v;
  return f;
}

// ---------------------------------------------------------------------------
// The client

struct ClientOptions {
  // Filled by main from the client's command line, except the password, which ClientMain reads.
  // The index also goes into the random seed, so the clients of one run draw different operations.
  int index = 0;
  QByteArray host, user, password;
  double seconds = 30;
  long operations = 1000000;
  uint64_t seed = 1;
  std::vector<int32_t> counters;  // the shared counters' ids
  int32_t ledger = 0;              // this client's own
  bool victim = false;             // --kill-one: this one is killed as it commits
};

struct Client;
void OnEvent(const OAEvent* event, void* data);

// One session at a time and the account of what it did. Main drives it, while OnEvent changes
// events, lastEvent, lostEvents and lost. The event callback holds a raw pointer to this object,
// so the object must stay where it is while a session is open.
struct Client {
  ClientOptions o;
  std::mt19937_64 random;
  OAHandle server = OA_NULL_HANDLE, session = OA_NULL_HANDLE, root = OA_NULL_HANDLE;
  std::vector<int32_t> orders;  // planned supply orders
  std::vector<std::vector<float>> latencies{kKinds};
  std::vector<long> conflicts = std::vector<long>(kKinds, 0);
  QJsonArray errors;
  std::map<int32_t, double> added;     // counter id -> increments committed
  double ledgerValue = 0;              // what the ledger holds by this client's commits
  std::vector<qint64> counterCommits;  // numbers of this session's commits that touched the counters
  qint64 commits = 0;                  // of this session, into the store
  long lostEvents = 0, reconnects = 0, checkedConflicts = 0;
  // Atomic because both OnEvent and the loop set it. The loop acts on it before its next operation
  // and before the drain, not in the middle of an operation.
  std::atomic<bool> lost{false};
  std::mutex eventMutex;
  std::map<QString, std::vector<qint64>> events;  // writer -> commit numbers as they came
  Clock::time_point lastEvent = Clock::now();
  bool checkEvents = true;

  // The generator is seeded from o, not from options, which has been moved from by then. This
  // relies on o being declared before random. Seed 1 and index 3 give 7922, and the same seed and
  // index draw the same numbers again.
  explicit Client(ClientOptions options) : o(std::move(options)), random(o.seed * 7919 + uint64_t(o.index)) {}

  void Error(const char* kind, const char* what, int32_t status) {
    QJsonObject e{{QStringLiteral("kind"), QString::fromLatin1(kind)}, {QStringLiteral("what"), QString::fromLatin1(what)},
                  {QStringLiteral("status"), status}};
    errors.append(e);
  }

  // Connects, opens a session and subscribes to updates of BOItem, the class of the counters and
  // ledgers. The callback is registered before the subscription, so a receiver is there when the
  // first event can come. A refused session also drops the connection, so Reconnect can call this
  // again and again while a server starts.
  bool LogOn() {
    server = OAConnectServer(o.host.constData(), kServerName);
    if (!server) return false;
    const OAHandle meta = OASearchMeta(server, "Orvane", "2_008");
    session = OACreateSession(server, o.user.constData(), o.password.constData(), kDatabase, meta, "");
    if (!session) {
      OADisconnectServer(server);
      server = OA_NULL_HANDLE;
      return false;
    }
    // The numbers in class events count the commits of one session, so this count starts again
    // with each session. If it ran on, counterCommits would not match what the other sessions are
    // told.
    commits = 0;
    OARegisterEventCallback(session, OnEvent, this);
    root = OAGetRootTrn(session);
    return OASubscribeToTableTriggers(session, "BOItem", OA_TRIGGER_UPDATE, 0) == OA_OK;
  }

  void LogOff() {
    if (session) OAReleaseSession(session);
    if (server) OADisconnectServer(server);
    session = server = root = OA_NULL_HANDLE;
  }

  bool ReadOrders() {
    const OAString names[] = {"status"};
    const OAHandle cursor = OACreateCursor(root, "BOPlannedSupplyOrder", names, 1, "", 0);
    if (!cursor) return false;
    OASetFetchBuffer(cursor, 1000);
    OARecordValues r{};
    while (OAGetNextRecord(cursor, &r) == OA_OK)
      if (r.values[0].value.asInt != 4) orders.push_back(r.recordId);
    OAReleaseCursor(cursor);
    // Batch takes 100 neighbouring ids and draws its start modulo size - 99, which would be 0 for
    // 99 orders. PickOrder needs a list that is not empty as well.
    return orders.size() >= 100;
  }

  int32_t PickOrder() { return orders[random() % orders.size()]; }

  // A page of the orders, from a random place.
  int32_t Page(OAHandle trn) {
    const OAString names[] = {"code", "dueDate", "quantity"};
    const OAHandle cursor = OACreateCursor(trn, "BOOrder", names, 3, "", 0);
    if (!cursor) return OAGetLastCursorError();
    OASetFetchBuffer(cursor, 100);
    OARecordValues r{};
    int32_t status = OA_OK;
    for (int i = 0; i < 100 && (status = OAGetNextRecord(cursor, &r)) == OA_OK; ++i) {
    }
    OAReleaseCursor(cursor);
    // Running out of records before the hundredth is a normal end, so it becomes OA_OK. Any other
    // status goes back to Main as the outcome of the operation.
    return AtEnd(status) ? OA_OK : status;
  }

  int32_t Search() {
    OAField status = Int(OA_TYPE_ENUMERATED, int32_t(random() % 3) + 1);
    OAField least = Double(double(random() % 50));
    const OAHandle filter =
        OAMakeANDConditions(OAMakeNewCondition("status", ovapicoEqual, &status, ovapicmpaValue),
                            OAMakeNewCondition("quantity", ovapicoGreaterOrEqual, &least, ovapicmpaValue));
    const OAHandle sort = OAGetNewSortHandle();
    OASetFilterCondition(sort, filter);
    OAAddSortField(sort, "dueDate", ovapisoAscending);
    const OAString names[] = {"code", "dueDate", "quantity", "status"};
    const OAHandle cursor = OACreateCursor(root, "BOPlannedSupplyOrder", names, 4, "", sort);
    int32_t result = cursor ? OA_OK : OAGetLastCursorError();
    if (cursor) {
      OASetFetchBuffer(cursor, 50);
      OARecordValues r{};
      for (int i = 0; i < 50 && (result = OAGetNextRecord(cursor, &r)) == OA_OK; ++i) {
      }
      if (AtEnd(result)) result = OA_OK;
      OAReleaseCursor(cursor);
    }
    OAReleaseSortHandle(sort);
    OAReleaseCondition(filter);
    return result;
  }

  // Whether the server no longer answers this session: a read of the ledger fails.
  bool Unreachable() {
    const OAHandle object = OAGetObject(root, o.ledger);
    const OAString names[] = {"onHandQty"};
    const OAField* values = nullptr;
    const int32_t status = OAGetValues(object, names, 1, &values);
    OAReleaseObject(object);
    return status == OA_COMMUNICATION_EXCEPTION || status == OA_INVALID_HANDLE;
  }

  // A commit's status; a conflict must name an object the transaction changed.
  int32_t Commit(OAHandle trn, Kind kind, const std::vector<int32_t>& changed) {
    const int32_t status = OACommit(trn, ovapicfNormal, 0, nullptr, 0);
    if (status == OA_OK) ++commits;
    if (status == OA_COMMIT_CONFLICT) {
      ++conflicts[kind];
      int32_t count = 0;
      const OAError* e = OAGetLastErrors(trn, &count);
      // For a counter the error must name the counter itself. The ledger is not in changed: no
      // other client writes it, so a conflict that names only the ledger counts as an error.
      bool named = false;
      for (int32_t i = 0; i < count; ++i)
        if (e[i].code == OA_COMMIT_CONFLICT && e[i].recordId > 0) named = true;
      // An edit also marks its order's warehouse item: the conflict may name that.
      if (kind == kCounter)
        named = named && std::any_of(e, e + count, [&](const OAError& x) {
                  return std::find(changed.begin(), changed.end(), x.recordId) != changed.end();
                });
      // An empty error list is excused when the server no longer answers; setting lost then makes
      // the loop reconnect. While the server does answer, a conflict without a fitting name fails
      // the run.
      if (named) ++checkedConflicts;
      else if (count == 0 && Unreachable()) lost = true;  // its errors went with the connection
      else Error(kKindNames[kind], "a conflict that names no object it changed", status);
    }
    return status;
  }

  // Raises the priority of a random order by one, wrapping from 9 to 0: a stored 4 becomes 5.
  // Read, write and commit share one transaction. A failed read or write skips the commit, and the
  // transaction is released either way.
  int32_t Edit() {
    const OAHandle trn = OAStartTransaction(root, OA_TRN_READ_WRITE, "edit");
    const int32_t id = PickOrder();
    const OAHandle object = OAGetObject(trn, id);
    const OAString names[] = {"userPriority"};
    const OAField* values = nullptr;
    int32_t status = OAGetValues(object, names, 1, &values);
    if (status == OA_OK) {
      OAFieldEx set{"userPriority", Int(OA_TYPE_INTEGER, (values[0].value.asInt + 1) % 10)};
      status = OASetValues(object, &set, 1);
    }
    OAReleaseObject(object);
    if (status == OA_OK) status = Commit(trn, kEdit, {id});
    OAReleaseTransaction(trn);
    return status;
  }

  int32_t Batch() {
    const OAHandle trn = OAStartTransaction(root, OA_TRN_READ_WRITE, "batch");
    const OAString names[] = {"id", "status"};
    const OAHandle batch = OABatchPrepare(trn, "BOPlannedSupplyOrder", names, 2);
    // The last possible start still leaves 100 ids. With 250 orders the modulus is 151, so the
    // start lies between 0 and 150 and the last id taken is at most number 249, counted from 0.
    const size_t first = random() % (orders.size() - 99);
    const int32_t status3 = int32_t(random() % 3) + 1;
    std::vector<int32_t> changed(orders.begin() + long(first), orders.begin() + long(first) + 100);
    for (int32_t id : changed) {
      const OAField values[2] = {Int(OA_TYPE_RECORD_ID, id), Int(OA_TYPE_ENUMERATED, status3)};
      OABatchNewObject(batch, values, 2, 1);
    }
    int32_t failed = 0;
    int32_t status = OABatchSaveRecords(batch, &failed);
    OAReleaseBatch(batch);
    if (status == OA_OK) status = Commit(trn, kBatch, changed);
    OAReleaseTransaction(trn);
    return status;
  }

  // Finds the scenario by name, reads it like a page of orders and closes it by releasing its
  // handle. One that is not found answers OA_INVALID_HANDLE, which Main treats as a lost
  // connection.
  int32_t Scenario() {
    const OAHandle scenario = OAFindTransaction(session, orvane::demo::kScenario);
    if (!scenario) return OA_INVALID_HANDLE;
    const int32_t status = Page(scenario);
    OAReleaseTransaction(scenario);
    return status;
  }

  // The counter and the ledger: their values read, both raised by the same amount, committed.
  int32_t Counter(bool announce = false, int32_t lockFirst = 0) {
    const int32_t counter = o.counters[random() % o.counters.size()];
    // A whole number from 1 to 9. Sums of these stay exact in a double, which is why the ledgers
    // and counters can later be compared with plain equality.
    const double amount = double(random() % 9 + 1);
    const OAHandle trn = OAStartTransaction(root, OA_TRN_READ_WRITE, "counter");
    // Taken before any change, so the lock is held while the victim waits to be killed.
    // CheckVictimGone asks for a lock on the same class to see that the server gave it up.
    // Ordinary calls take no lock.
    int32_t status = lockFirst ? OALockTable(trn, 0, 60, kLockedClass) : OA_OK;
    // Counter and ledger change in one transaction, so they are stored together or not at all.
    // That is what lets the ledger tell, after a lost connection, whether the counter was raised
    // too. After a failed step the loop stops and nothing is committed.
    for (int32_t id : {counter, o.ledger}) {
      if (status != OA_OK) break;
      const OAHandle object = OAGetObject(trn, id);
      const OAString names[] = {"onHandQty"};
      const OAField* values = nullptr;
      status = OAGetValues(object, names, 1, &values);
      if (status == OA_OK) {
        // Writes the new total, not a difference: 12 read and an amount of 5 store 17. If two
        // transactions both read 12 and both were stored, one amount would be missing from the
        // counter, and Driver::Check would find its sum off.
        OAFieldEx set{"onHandQty", Double(values[0].value.asDouble + amount)};
        status = OASetValues(object, &set, 1);
      }
      OAReleaseObject(object);
    }
    if (status == OA_OK && announce) {
      // The driver kills this client on this line, with its changes and its lock on the server.
      std::printf("commit %d %.0f\n", counter, amount);
      // Standard output is a pipe here and so is buffered. Without the flush the line would stay
      // in this process during the sleep and the driver would not know when to kill it.
      std::fflush(stdout);
      QThread::sleep(30);
    }
    if (status == OA_OK) {
      status = Commit(trn, kCounter, {counter});
      if (status == OA_COMMUNICATION_EXCEPTION) {
        // Whether it was stored: the ledger says (read after logging on again).
        uncertain = {counter, amount};
      } else if (status == OA_OK) {
        // Entered only when the commit was answered with OA_OK. A conflict leaves the account as
        // it was, and a commit without an answer waits in uncertain.
        added[counter] += amount;
        ledgerValue += amount;
        counterCommits.push_back(commits);
        if (o.victim) {
          std::printf("committed %d %.0f\n", counter, amount);
          std::fflush(stdout);
        }
      }
    }
    OAReleaseTransaction(trn);
    return status;
  }
  // The counter and amount of a commit whose answer was lost. One slot is enough, since Main
  // reconnects and settles it before the next operation. The counter cannot settle it, because
  // other clients raise it too; the ledger belongs to this client alone.
  std::optional<std::pair<int32_t, double>> uncertain;

  // After the connection was lost: logs on again, and settles a commit whose answer did not come.
  bool Reconnect() {
    // The session is told first: its event comes before it goes.
    for (const Clock::time_point asked = Clock::now(); Since(asked) < 5; QThread::msleep(10)) {
      std::lock_guard lock(eventMutex);
      // Earlier losses are in both numbers, so lostEvents 1 with reconnects 0 means this loss was
      // announced. The wait gives up after 5 s, but Driver::Check wants at least one such event
      // from each client of a restarted server that sent a result.
      if (lostEvents > reconnects) break;
    }
    LogOff();
    ++reconnects;
    checkEvents = false;  // the numbers of the new session's commits start again
    const Clock::time_point start = Clock::now();
    // A server that is being started again accepts no connection for a while, hence the tries 50
    // ms apart for about 30 s. Giving up makes Main record an error and end its loop.
    while (!LogOn()) {
      if (Since(start) > 30) return false;
      QThread::msleep(50);
    }
    lost = false;
    if (uncertain) {
      const OAHandle object = OAGetObject(root, o.ledger);
      const OAString names[] = {"onHandQty"};
      const OAField* values = nullptr;
      if (OAGetValues(object, names, 1, &values) != OA_OK) return false;
      // With 40 in the account and 7 unanswered, a ledger of 47 means the commit was stored, so it
      // is entered now; 40 means it was not. Leaving out a stored one would make both the ledger
      // and the counter fail in Driver::Check.
      if (values[0].value.asDouble == ledgerValue + uncertain->second) {
        added[uncertain->first] += uncertain->second;
        ledgerValue += uncertain->second;
      } else if (values[0].value.asDouble != ledgerValue) {
        Error("reconnect", "the ledger holds neither the total before nor after the unanswered commit", 0);
      }
      OAReleaseObject(object);
      uncertain.reset();
    }
    return true;
  }

  int32_t Run(Kind kind) {
    switch (kind) {
      case kPage: return Page(root);
      case kSearch: return Search();
      case kEdit: return Edit();
      case kBatch: return Batch();
      case kScenario: return Scenario();
      case kCounter: return Counter();
      default: return OA_UNDEFINED;
    }
  }

  // Takes the weights off a draw from 0 to 99 until it falls below zero. A draw of 55 goes to 25,
  // then 5, then -15, which is kEdit. The weights add up to 100, so a draw of 99 ends at -1 with
  // the last kind; the final return serves weights that add up to less.
  Kind Choose() {
    int pick = int(random() % 100);
    for (int k = 0; k < kKinds; ++k)
      if ((pick -= kWeights[k]) < 0) return Kind(k);
    return kPage;
  }

  // Keeps step with the driver: ready after the logon, a line to start, done after the loop, a
  // line to drain, then the result. The lines that come in are not compared with anything; their
  // arrival is the signal. An input that closes instead ends the client with 1.
  int Main() {
    if (!LogOn() || !ReadOrders()) {
      std::fprintf(stderr, "client %d: no logon (connect %d, session %d) or no orders\n", o.index, OAGetLastConnectError(),
                   OAGetLastSessionError());
      return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    char line[64];
    if (!std::fgets(line, sizeof line, stdin)) return 1;  // "go"
    const Clock::time_point start = Clock::now();
    Clock::time_point tick = start;
    long done = 0;
    bool victimStruck = false;
    while (Since(start) < o.seconds && done < o.operations) {
      if (lost && !Reconnect()) {
        Error("reconnect", "no logon within 30 s", OA_COMMUNICATION_EXCEPTION);
        break;
      }
      // Strikes once, after a third of the time: at 10 s of a 30 s run. The flag is set before the
      // call, so a client that outlives it does not strike again.
      if (o.victim && !victimStruck && Since(start) > o.seconds / 3) {
        victimStruck = true;
        Counter(true, 1);  // killed here
      }
      const Kind kind = Choose();
      const Clock::time_point began = Clock::now();
      const int32_t status = Run(kind);
      latencies[kind].push_back(float(Since(began) * 1000));
      ++done;
      // Neither status is entered as an error. The loop reconnects, and Driver::Check decides from
      // the number of reconnects whether this client was meant to lose its server.
      if (status == OA_COMMUNICATION_EXCEPTION || status == OA_INVALID_HANDLE) {
        if (!lost) lost = true;  // also when the event did not come yet
      } else if (status != OA_OK && status != OA_COMMIT_CONFLICT) {
        Error(kKindNames[kind], "status", status);
      }
      if (Since(tick) >= 1) {
        tick = Clock::now();
        std::printf("progress %ld %lld\n", done, static_cast<long long>(commits));
        std::fflush(stdout);
      }
    }
    std::printf("done\n");
    std::fflush(stdout);
    if (!std::fgets(line, sizeof line, stdin)) return 1;  // "drain": every client has stopped writing
    if (lost) Reconnect();
    // The last events come after the last commits: until none came for half a second.
    for (;;) {
      {
        // Every event moves lastEvent, so the half second starts again with each. The lock is let
        // go before the sleep, or OnEvent could not enter in the meantime.
        std::lock_guard lock(eventMutex);
        if (std::chrono::duration<double>(Clock::now() - lastEvent).count() > 0.5) break;
      }
      QThread::msleep(50);
    }
    LogOff();
    std::printf("result %s\n", QJsonDocument(Result()).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
    return 0;
  }

  // Turns the account into JSON under the names that Driver::Check and Driver::Report read. JSON
  // keys are text, so the counter ids go out as strings and Check turns them back into numbers.
  QJsonObject Result() {
    QJsonObject r;
    QJsonArray kinds;
    for (int k = 0; k < kKinds; ++k) {
      QJsonArray l;
      for (float v : latencies[k]) l.append(double(v));
      kinds.append(QJsonObject{{QStringLiteral("latencies"), l}, {QStringLiteral("conflicts"), qint64(conflicts[k])}});
    }
    r[QStringLiteral("kinds")] = kinds;
    r[QStringLiteral("errors")] = errors;
    QJsonObject a;
    for (const auto& [id, sum] : added) a[QString::number(id)] = sum;
    r[QStringLiteral("added")] = a;
    r[QStringLiteral("ledger")] = ledgerValue;
    r[QStringLiteral("commits")] = commits;
    QJsonArray own;
    for (qint64 c : counterCommits) own.append(c);
    r[QStringLiteral("counterCommits")] = own;
    r[QStringLiteral("checkEvents")] = checkEvents;
    QJsonObject seen;
    {
      std::lock_guard lock(eventMutex);
      for (const auto& [writer, numbers] : events) {
        QJsonArray n;
        for (qint64 c : numbers) n.append(c);
        seen[writer] = n;
      }
    }
    r[QStringLiteral("events")] = seen;
    r[QStringLiteral("lostEvents")] = qint64(lostEvents);
    r[QStringLiteral("reconnects")] = qint64(reconnects);
    r[QStringLiteral("checkedConflicts")] = qint64(checkedConflicts);
    return r;
  }
};

// Receives the events of the session; data is the Client that LogOn registered. A communication
// failure is counted and raises lost, which leads the loop to Reconnect. Of a class notification
// it keeps value 1, the writer's user name, and value 2, the number of the writer's commit, in the
// order of arrival. Check compares these lists with the writers' own.
void OnEvent(const OAEvent* event, void* data) {
  Client& c = *static_cast<Client*>(data);
  std::lock_guard lock(c.eventMutex);
  c.lastEvent = Clock::now();
  if (event->type == ovapievCommunicationFailure) {
    ++c.lostEvents;
    c.lost = true;
    return;
  }
  if (event->type != ovapievClassNotification || event->count < 3 || !c.checkEvents) return;
  const QString writer = QString::fromUtf8(static_cast<const char*>(event->values[1].value.asString));
  c.events[writer].push_back(event->values[2].value.asInt);
}

// Takes the password off the first line of the input. The driver writes it right after the start,
// so it must be read before Main waits for its own lines. trimmed drops the line end.
int ClientMain(ClientOptions o) {
  char line[512];
  if (!std::fgets(line, sizeof line, stdin)) return 1;
  o.password = QByteArray(line).trimmed();
  Client client(std::move(o));
  return client.Main();
}

// ---------------------------------------------------------------------------
// The driver

struct Options {
  int clients = 50;
  double seconds = 30;
  long operations = 1000000;
  uint64_t seed = 1;
  bool tls = false, killOne = false, restart = false, killServer = false;
  int servers = 1;
  QByteArray postgres;  // conninfo; empty: a SQLite file
  QByteArray serverProgram = ORVANE_SERVER_PATH;
};

// Ends the process with 2, for a run that cannot be set up or go on. Broken invariants are
// gathered by Driver::Failure instead and end the run with 1.
[[noreturn]] void Fail(const QString& what) {
  std::fprintf(stderr, "bench_orvane_load: %s\n", qPrintable(what));
  std::exit(2);
}

// What the driver knows of one client. out becomes -1 when the client's output has closed; killed
// stops further writes. Either one lets the waits go on without this client. buffer holds the
// start of a line whose end has not come yet.
struct Child {
  pid_t pid = -1;
  int in = -1, out = -1;
  QByteArray buffer;
  QString user;
  int server = 0;  // the index of the server it speaks to
  bool ready = false, done = false, killed = false;
  long ops = 0, commits = 0;
  std::optional<QJsonObject> result;
  std::vector<std::pair<int32_t, double>> committed;  // the victim's, as it told them
  // Set by the victim's commit line and cleared by a committed one. Still set after the kill, it
  // shows that the client ended with its transaction open.
  std::optional<std::pair<int32_t, double>> committing;
};

// Starts a program with pipes on its standard input and output where in and out are given; a null
// leaves that stream shared with the driver, as for the servers. args[0] must be a path, since
// execv does not search PATH. A program that cannot be run shows as exit status 127. The caller
// owns the pipe ends and must reap the process.
pid_t Spawn(const std::vector<QByteArray>& args, int* in, int* out, const std::vector<QByteArray>& env = {}) {
  int toChild[2] = {-1, -1}, fromChild[2] = {-1, -1};
  // Close-on-exec keeps these descriptors out of children started later. If another client held a
  // copy of the write end, closing the driver's copy would no longer end that input. The copies
  // dup2 makes on 0 and 1 do not carry the flag and stay open.
  if (in && ::pipe2(toChild, O_CLOEXEC) != 0) Fail(QStringLiteral("pipe"));
  if (out && ::pipe2(fromChild, O_CLOEXEC) != 0) Fail(QStringLiteral("pipe"));
  const pid_t pid = ::fork();
  if (pid < 0) Fail(QStringLiteral("fork"));
  if (pid == 0) {
    if (in) ::dup2(toChild[0], 0);
    if (out) ::dup2(fromChild[1], 1);
    for (const QByteArray& e : env) ::putenv(const_cast<char*>(e.constData()));
    std::vector<char*> argv;
    for (const QByteArray& a : args) argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  if (in) {
    ::close(toChild[0]);
    *in = toChild[1];
  }
  if (out) {
    ::close(fromChild[1]);
    *out = fromChild[0];
  }
  return pid;
}

// Writes one line to a client, or nothing if it is gone. A write that fails or falls short marks
// the client killed. main ignores SIGPIPE, so a closed pipe comes back as an error here rather
// than ending the driver.
void Tell(Child& c, const QByteArray& line) {
  if (c.killed || c.in < 0) return;
  const QByteArray l = line + '\n';
  if (::write(c.in, l.constData(), size_t(l.size())) != l.size()) c.killed = true;
}

// Binds to port 0 on the loopback, for which the system picks a free port, and reads that number
// back. The socket is closed before the number is used.
int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(fd);
  return ntohs(address.sin_port);
}

// User and system time of a process so far.
double CpuSeconds(pid_t pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return 0;
  // The command name stands in parentheses and may itself hold spaces or parentheses, so the
  // fields are split only after the last closing one.
  const QByteArray line = stat.readAll();
  // The fields after the command's closing parenthesis: utime and stime are the 12th and 13th.
  const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
  // The two values are clock ticks: 180 and 70 at 100 ticks a second give 2.5 s.
  return double(f.value(11).toLongLong() + f.value(12).toLongLong()) / double(::sysconf(_SC_CLK_TCK));
}

// Takes the number from the VmRSS line: "VmRSS: 5120 kB" gives 5120. The answer is -1 when the
// process is gone or has no such line.
long ResidentKiB(pid_t pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return -1;
}

// Nearest rank on values the caller has sorted in ascending order. Of 10 latencies, p 0.5 gives
// index ceil(5) - 1 = 4, the fifth smallest, and 0.99 gives ceil(9.9) - 1 = 9, the largest. No
// values give 0.
double Percentile(std::vector<float>& sorted, double p) {
  if (sorted.empty()) return 0;
  const size_t i = std::min(sorted.size() - 1, size_t(std::ceil(p * double(sorted.size())) - 1));
  return sorted[i];
}

// Owns the run: its temporary folder, the server processes, the clients and the list of failures.
// Broken rules are gathered rather than thrown, so one does not hide the next, and the list
// decides the exit status.
class Driver {
 public:
  explicit Driver(Options o) : m_o(o) {}

  // The order matters. The database is made before a server process opens it, and the servers
  // listen before the clients start. Check logs on, so it needs them running; the integrity check
  // and the drop of the schema wait until they have stopped. Memory and processor time are read
  // before Check, which keeps its work out of them.
  int Run(const char* self) {
    m_self = QFile::encodeName(QCoreApplication::applicationFilePath());
    if (m_self.isEmpty()) m_self = self;
    MakeDatabase();
    m_servers.assign(size_t(m_o.servers), -1);
    m_hosts.resize(size_t(m_o.servers));
    m_ports.assign(size_t(m_o.servers), 0);
    for (int k = 0; k < m_o.servers; ++k) StartServer(k);
    const long memoryAtStart = ServersResidentKiB();
    std::printf("%d clients, %.0f s, %d server%s, resident %ld KiB at start\n", m_o.clients, m_o.seconds, m_o.servers,
                m_o.servers > 1 ? "s" : "", memoryAtStart);
    StartClients();
    RunClients();
    const long memoryAtEnd = ServersResidentKiB();
    // Until here m_serverSeconds holds the reading from the start of the run. With 3 s then, 10 s
    // now and 4 s used by a server before it was killed, the run took 10 + 4 - 3 = 11 s.
    m_serverSeconds = ServersCpuSeconds() + m_killedSeconds - m_serverSeconds;
    Check();
    for (int k = 0; k < m_o.servers; ++k) StopServer(k);
    if (m_o.postgres.isEmpty()) {
      CheckIntegrity();
    } else {
      try {
        orvane::RemovePostgresDatabase(
            {QString::fromUtf8(m_o.postgres), orvane::PostgresSchemaFor(QString::fromLatin1(m_prefix), QString::fromLatin1(kDatabase))});
      } catch (const std::exception& e) {
        Failure(QStringLiteral("the run's schema was not dropped: %1").arg(QString::fromUtf8(e.what())));
      }
    }
    Report(memoryAtStart, memoryAtEnd);
    for (const QString& f : m_failures) std::printf("FAILED: %s\n", qPrintable(f));
    std::printf(m_failures.empty() ? "invariants hold\n" : "invariants do not hold\n");
    return m_failures.empty() ? 0 : 1;
  }

 private:
  void Failure(const QString& what) {
    // Keeps the first 50. More would not change the exit status, which asks only whether there is
    // one.
    if (m_failures.size() < 50) m_failures.push_back(what);
  }

  QString DataDir() const { return m_dir.filePath(QStringLiteral("databases")); }

  // The small demo with a user per client, the shared counters and a ledger per client.
  void MakeDatabase() {
    // Serves the embedded server started below, so it is set before Start. The server processes
    // get the same folder from StartServer.
    qputenv("ORVANE_DATA_DIR", QFile::encodeName(DataDir()));
    if (!m_o.postgres.isEmpty()) {
      // The data folder's settings put the databases made on PostgreSQL, in schemas named after the run.
      QDir().mkpath(DataDir());
      QFile::setPermissions(DataDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
      // Twelve hex digits of a new UUID keep the schemas of different runs on one PostgreSQL
      // server apart. Driver::Run needs the same prefix to find the schema it drops.
      m_prefix = "bench" + QUuid::createUuid().toByteArray(QUuid::Id128).left(12) + "_";
      QFile settings(DataDir() + QStringLiteral("/postgres.conf"));
      if (!settings.open(QIODevice::WriteOnly)) Fail(QStringLiteral("postgres.conf"));
      settings.write("* = " + m_o.postgres + "\n*prefix = " + m_prefix + "\n");
    }
    orvane::EmbeddedServer::Instance().Start();
    m_adminPassword = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    m_password = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    QFile passwords(m_dir.filePath(QStringLiteral("passwords.txt")));
    if (!passwords.open(QIODevice::WriteOnly)) Fail(QStringLiteral("password file"));
    for (const char* user : {orvane::demo::kAdministrator, orvane::demo::kPlanner, orvane::demo::kViewer})
      passwords.write(QByteArray(user) + '\t' + m_adminPassword + '\n');
    passwords.close();
    orvane::demo::Options options;
    options.database = QString::fromLatin1(kDatabase);
    options.passwordFile = passwords.fileName();
    QString error;
    if (orvane::demo::CreateDemoDatabase(options, nullptr, &error) != 0) Fail(error);

    const OAHandle server = OAConnectServer("", kServerName);
    const OAHandle meta = OASearchMeta(server, "Orvane", "2_008");
    const OAHandle session =
        OACreateSession(server, orvane::demo::kAdministrator, m_adminPassword.constData(), kDatabase, meta, "");
    if (!session) Fail(QStringLiteral("admin logon: %1").arg(OAGetLastSessionError()));
    const OAHandle trn = OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "setup");
    // Creates one record in the setup transaction; any status but zero ends the program. The id it
    // returns can be used before the commit, as the group membership below does with the new
    // user's.
    auto create = [&](const char* cls, std::vector<OAFieldEx> values) {
      int32_t id = 0;
      if (const int32_t s = OACreateObject(trn, cls, values.data(), int32_t(values.size()), &id))
        Fail(QStringLiteral("creating a %1: %2").arg(QString::fromLatin1(cls)).arg(s));
      return id;
    };
    auto text = [](const QByteArray& t) {
      OAField f{};
      f.type = OA_TYPE_STRING;
      f.value.asString = t.constData();
      return f;
    };
    // The fields only point at their text, so the strings are held here until after the commit.
    // When the vector grows it moves the QByteArrays but not the bytes they own, so earlier
    // pointers stay valid.
    std::vector<QByteArray> keep;
    for (int k = 0; k < kCounters; ++k) {
      keep.push_back("LOAD-COUNTER-" + QByteArray::number(k));
      m_counters.push_back(create("BOItem", {{"code", text(keep.back())}, {"onHandQty", Double(0)}}));
    }
    // Planners of the users domain, in the planning group (which may change the plan).
    int32_t planning = 0;
    {
      const OAString names[] = {"name"};
      const OAHandle groups = OACreateCursor(trn, "SYSDomainGroup", names, 1, "", 0);
      OARecordValues r{};
      while (groups && OAGetNextRecord(groups, &r) == OA_OK)
        if (QByteArray(static_cast<const char*>(r.values[0].value.asString)) == "Planning") planning = r.recordId;
      OAReleaseCursor(groups);
    }
    if (!planning) Fail(QStringLiteral("the demo has no planning group"));
    const OAField usersDomain = Int(OA_TYPE_INTEGER, 662), fullAccess = Int(OA_TYPE_INTEGER, 1);
    for (int i = 0; i < m_o.clients; ++i) {
      keep.push_back("LOAD-LEDGER-" + QByteArray::number(i));
      m_ledgers.push_back(create("BOItem", {{"code", text(keep.back())}, {"onHandQty", Double(0)}}));
      // Client 7 becomes load007. The same name comes back as the writer in class events, which is
      // how Check tells whose commits they report.
      keep.push_back(QStringLiteral("load%1").arg(i, 3, 10, QLatin1Char('0')).toLatin1());
      m_users.push_back(QString::fromLatin1(keep.back()));
      const int32_t user = create("BOUser", {{"name", text(keep.back())},
                                             {"password", text(m_password)},
                                             {"clsGroup", usersDomain},
                                             {"defaultAccess", fullAccess}});
      create("SYSDomainBelongsTo", {{"groupP", Int(OA_TYPE_REFERENCE, planning)}, {"domainP", Int(OA_TYPE_REFERENCE, user)}});
    }
    if (const int32_t s = OACommit(trn, ovapicfNormal, 0, nullptr, 0)) Fail(QStringLiteral("setup commit: %1").arg(s));
    OAReleaseTransaction(trn);
    OAReleaseSession(session);
    OADisconnectServer(server);
    orvane::EmbeddedServer::Instance().Stop();
  }

  QString Socket(int k) const {
    return m_dir.filePath(k == 0 ? QStringLiteral("run/OrvaneOS20.sock") : QStringLiteral("run/server%1.sock").arg(k));
  }

  // Starts server k and returns once it accepts a connection, so clients can be started right
  // after. Restarts go through here too and must end at the same address, since the clients keep
  // the host they were started with. A server that does not listen within 20 s ends the program.
  void StartServer(int k) {
    std::vector<QByteArray> args{m_o.serverProgram, "--socket", QFile::encodeName(Socket(k))};
    QByteArray& host = m_hosts[size_t(k)];
    if (m_o.tls) {
      const QString folder = m_dir.filePath(QStringLiteral("tls"));
      QString error;
      if (!QFile::exists(folder) && !orvane::remote::MakeCertificate(folder, error)) Fail(error);
      int& port = m_ports[size_t(k)];
      // Chosen at the first start and kept in m_ports, so a restarted server listens where its
      // clients look for it.
      if (!port) port = FreePort();
      args.insert(args.end(), {"--listen", "127.0.0.1:" + QByteArray::number(port), "--certificate",
                               QFile::encodeName(folder + QStringLiteral("/certificate.pem")), "--key",
                               QFile::encodeName(folder + QStringLiteral("/key.pem"))});
      host = "127.0.0.1:" + QByteArray::number(port);
      // Set in the driver's own environment, so that it holds for the probe below and is inherited
      // by the clients started later.
      qputenv("ORVANE_CA_FILE", QFile::encodeName(folder + QStringLiteral("/certificate.pem")));
    } else {
      host = "unix:" + QFile::encodeName(Socket(k));
    }
    m_servers[size_t(k)] = Spawn(args, nullptr, nullptr, {"ORVANE_DATA_DIR=" + QFile::encodeName(DataDir())});
    const Clock::time_point start = Clock::now();
    for (;;) {
      const OAHandle probe = OAConnectServer(host.constData(), kServerName);
      if (probe) {
        OADisconnectServer(probe);
        return;
      }
      if (Since(start) > 20) Fail(QStringLiteral("the server does not listen"));
      QThread::msleep(20);
    }
  }

  void StopServer(int k) {
    pid_t& server = m_servers[size_t(k)];
    // A stopped server is marked with -1, and kill with -1 would signal every process the user may
    // signal. This return must therefore stay ahead of the SIGTERM.
    if (server <= 0) return;
    ::kill(server, SIGTERM);
    int status = 0;
    ::waitpid(server, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Failure(QStringLiteral("the server did not stop cleanly"));
    server = -1;
  }

  // Killed as it works, with SIGKILL: nothing of it ends cleanly.
  void KillServer(int k) {
    pid_t& server = m_servers[size_t(k)];
    ::kill(server, SIGKILL);
    ::waitpid(server, nullptr, 0);
    server = -1;
  }

  long ServersResidentKiB() const {
    long sum = 0;
    for (pid_t server : m_servers) sum += ResidentKiB(server);
    return sum;
  }
  double ServersCpuSeconds() const {
    double sum = 0;
    for (pid_t server : m_servers) sum += CpuSeconds(server);
    return sum;
  }

  void StartClients() {
    QByteArray counters;
    for (int32_t id : m_counters) counters += (counters.isEmpty() ? "" : ",") + QByteArray::number(id);
    // Sized once, before the first client starts. m_victim and the loop in Pump hold pointers into
    // this vector, which a later resize would break.
    m_children.resize(size_t(m_o.clients));
    for (int i = 0; i < m_o.clients; ++i) {
      Child& c = m_children[size_t(i)];
      c.user = m_users[size_t(i)];
      c.server = i % m_o.servers;
      std::vector<QByteArray> args{m_self,
                                   "--client",
                                   QByteArray::number(i),
                                   "--host",
                                   m_hosts[size_t(c.server)],
                                   "--user",
                                   c.user.toLatin1(),
                                   "--seconds",
                                   QByteArray::number(m_o.seconds),
                                   "--operations",
                                   QByteArray::number(qlonglong(m_o.operations)),
                                   "--seed",
                                   QByteArray::number(qulonglong(m_o.seed)),
                                   "--counters",
                                   counters,
                                   "--ledger",
                                   QByteArray::number(m_ledgers[size_t(i)])};
      if (m_o.killOne && i == 0) args.push_back("--victim");
      c.pid = Spawn(args, &c.in, &c.out);
      // The password goes through the pipe because a command line can be read in the process list.
      Tell(c, m_password);
    }
  }

  // Lines from the clients until each has said the word (or is gone).
  void Pump(double timeout, const std::function<void(Child&, const QByteArray&)>& line,
            const std::function<bool()>& finished) {
    // Hands each complete line from the clients to line. It returns when finished says so, when no
    // client has its output open any more, or after the timeout, which is noted as a failure
    // without ending the program. poll waits 100 ms at most, so these tests and m_tick get their
    // turn while the clients are silent.
    const Clock::time_point start = Clock::now();
    Clock::time_point shown = start;
    while (!finished()) {
      if (Since(start) > timeout) {
        Failure(QStringLiteral("clients did not answer within %1 s").arg(timeout));
        return;
      }
      std::vector<pollfd> fds;
      std::vector<Child*> who;
      for (Child& c : m_children)
        if (c.out >= 0) {
          fds.push_back({c.out, POLLIN, 0});
          who.push_back(&c);
        }
      if (fds.empty()) return;
      ::poll(fds.data(), fds.size(), 100);
      for (size_t k = 0; k < fds.size(); ++k) {
        if (!(fds[k].revents & (POLLIN | POLLHUP))) continue;
        Child& c = *who[k];
        char buffer[65536];
        const ssize_t n = ::read(c.out, buffer, sizeof buffer);
        if (n <= 0) {
          ::close(c.out);
          c.out = -1;
          continue;
        }
        c.buffer.append(buffer, n);
        // A read can bring several lines or end inside one. After "done", a line end and "res",
        // the loop hands on "done" and keeps "res" until the next read completes it. Result lines
        // can be longer than the buffer and arrive in many pieces.
        for (qsizetype end; (end = c.buffer.indexOf('\n')) >= 0;) {
          const QByteArray l = c.buffer.left(end);
          c.buffer.remove(0, end + 1);
          line(c, l);
        }
      }
      if (m_tick && Since(shown) >= 1) {
        shown = Clock::now();
        m_tick();
      }
    }
  }

  void RunClients() {
    auto line = [&](Child& c, const QByteArray& l) {
      if (l == "ready") c.ready = true;
      else if (l == "done") c.done = true;
      else if (l.startsWith("progress ")) {
        const QList<QByteArray> p = l.split(' ');
        c.ops = p.value(1).toLong();
        c.commits = p.value(2).toLong();
      } else if (l.startsWith("result ")) {
        c.result = QJsonDocument::fromJson(l.mid(7)).object();
      } else if (l.startsWith("committed ") || l.startsWith("commit ")) {
        const QList<QByteArray> p = l.split(' ');
        const std::pair<int32_t, double> what{p.value(1).toInt(), p.value(2).toDouble()};
        if (l.startsWith("committed ")) {
          c.committed.push_back(what);
          c.committing.reset();
        } else {
          c.committing = what;
          if (m_o.killOne && !c.killed) Kill(c);
        }
      }
    };
    // Builds the test for one flag over all clients. A client that was killed or whose output has
    // closed passes as well, or the others would be held up until the timeout.
    auto all = [&](bool Child::*flag) {
      return [this, flag] {
        return std::all_of(m_children.begin(), m_children.end(),
                           [flag](const Child& c) { return c.*flag || c.killed || c.out < 0; });
      };
    };
    // Logons: a client checks its password the slow way.
    const Clock::time_point logons = Clock::now();
    Pump(60 + m_o.clients * 0.5, line, all(&Child::ready));
    std::printf("logons: %d clients ready in %.2f s\n", m_o.clients, Since(logons));
    for (const Child& c : m_children)
      if (!c.ready) Failure(QStringLiteral("client %1 did not log on").arg(c.user));
    for (Child& c : m_children) Tell(c, "go");
    m_start = Clock::now();
    m_serverSeconds = ServersCpuSeconds();
    const bool terminal = ::isatty(1);
    bool restarted = false;
    // Runs inside Pump about once a second, so the servers are stopped and started between two
    // reads of the clients' output. restarted is set first and limits either option to one strike.
    m_tick = [&] {
      if (terminal) {
        long ops = 0, commits = 0;
        for (const Child& c : m_children) ops += c.ops, commits += c.commits;
        std::printf("  %5.1f s: %ld operations, %ld commits\n", Since(m_start), ops, commits);
        std::fflush(stdout);
      }
      if (m_o.restart && !restarted && Since(m_start) > m_o.seconds / 2) {
        restarted = true;
        for (int k = 0; k < m_o.servers; ++k) {
          StopServer(k);
          StartServer(k);
        }
      }
      if (m_o.killServer && !restarted && Since(m_start) > m_o.seconds / 2) {
        restarted = true;
        const int k = m_o.servers - 1;
        // Read before the kill, because the /proc entry is gone once the process is reaped. The
        // new process counts from 0, so Run adds this amount to the total.
        m_killedSeconds = CpuSeconds(m_servers[size_t(k)]);
        KillServer(k);
        StartServer(k);
      }
    };
    Pump(m_o.seconds + 120, line, all(&Child::done));
    m_seconds = Since(m_start);
    // The tick refers to locals of this function, and it could still restart a server during the
    // drain, so it is taken out here.
    m_tick = nullptr;
    if ((m_o.restart || m_o.killServer) && !restarted)
      Failure(QStringLiteral("the run ended before the server was restarted"));
    for (Child& c : m_children) Tell(c, "drain");
    Pump(60, line, [&] {
      return std::all_of(m_children.begin(), m_children.end(),
                         [](const Child& c) { return c.result || c.killed || c.out < 0; });
    });
    for (Child& c : m_children) {
      // Closed before the wait. A client still waiting for a line then reads the end of its input
      // and returns, where waitpid could otherwise block for good.
      if (c.in >= 0) ::close(c.in);
      int status = 0;
      ::waitpid(c.pid, &status, 0);
      if (!c.killed && (!c.result || !WIFEXITED(status) || WEXITSTATUS(status) != 0))
        Failure(QStringLiteral("client %1 ended without its result").arg(c.user));
    }
  }

  // SIGKILL leaves the client no chance to log off, so the server has to notice the loss by
  // itself. killed lets the waits go on and excuses the missing result. The process is reaped at
  // the end of RunClients.
  void Kill(Child& c) {
    ::kill(c.pid, SIGKILL);
    c.killed = true;
    m_victim = &c;
  }

  // Counters, ledgers, conflicts, events, and what a killed client left.
  void Check() {
    const OAHandle server = OAConnectServer(m_hosts[0].constData(), kServerName);
    const OAHandle meta = OASearchMeta(server, "Orvane", "2_008");
    const OAHandle session =
        OACreateSession(server, orvane::demo::kAdministrator, m_adminPassword.constData(), kDatabase, meta, "");
    if (!session) {
      Failure(QStringLiteral("no administrator's logon after the run: %1").arg(OAGetLastSessionError()));
      return;
    }
    const OAHandle root = OAGetRootTrn(session);
    // Reads a stored quantity, or gives -1 when it cannot be read. Counters and ledgers start at 0
    // and only rise, so -1 matches no expected sum and shows up as a failure.
    auto value = [&](int32_t id) {
      const OAHandle object = OAGetObject(root, id);
      const OAString names[] = {"onHandQty"};
      const OAField* values = nullptr;
      const double v = OAGetValues(object, names, 1, &values) == OA_OK ? values[0].value.asDouble : -1;
      OAReleaseObject(object);
      return v;
    };
    std::map<int32_t, double> expected;
    std::map<QString, std::vector<qint64>> written;  // writer -> its counter commits
    std::map<QString, int> serverOf;
    bool eventsChecked = true;
    for (size_t i = 0; i < m_children.size(); ++i) {
      Child& c = m_children[i];
      double ledger = 0;
      if (&c == m_victim) {
        for (const auto& [id, amount] : c.committed) expected[id] += amount, ledger += amount;
        // Nothing of the transaction it was killed in is stored.
        const double stored = value(m_ledgers[i]);
        if (!c.committing) Failure(QStringLiteral("the killed client was not in its commit"));
        if (stored != ledger) Failure(QStringLiteral("the killed client's ledger holds %1, not %2").arg(stored).arg(ledger));
        continue;
      }
      if (!c.result) continue;
      const QJsonObject& r = *c.result;
      for (const QJsonValue e : r[QStringLiteral("errors")].toArray())
        Failure(QStringLiteral("%1: %2 %3 %4")
                    .arg(c.user, e[QStringLiteral("kind")].toString(), e[QStringLiteral("what")].toString())
                    .arg(e[QStringLiteral("status")].toInt()));
      const QJsonObject added = r[QStringLiteral("added")].toObject();
      for (auto it = added.begin(); it != added.end(); ++it) expected[it.key().toInt()] += it.value().toDouble();
      ledger = r[QStringLiteral("ledger")].toDouble();
      const double stored = value(m_ledgers[i]);
      // A ledger above the account means an increment stored twice or without the client's
      // knowledge; one below it means an increment lost.
      if (stored != ledger) Failure(QStringLiteral("%1's ledger holds %2, its commits %3").arg(c.user).arg(stored).arg(ledger));
      // The numbers run over all commits of the session: a client that commits an edit, a counter,
      // a batch and a counter lists 2 and 4.
      for (const QJsonValue n : r[QStringLiteral("counterCommits")].toArray()) written[c.user].push_back(n.toInteger());
      serverOf[c.user] = c.server;
      eventsChecked = eventsChecked && r[QStringLiteral("checkEvents")].toBool();
      m_conflicts += r[QStringLiteral("checkedConflicts")].toInteger();
      const bool restarted = m_o.restart || (m_o.killServer && c.server == m_o.servers - 1);
      if (restarted && (r[QStringLiteral("lostEvents")].toInteger() < 1 || r[QStringLiteral("reconnects")].toInteger() < 1))
        Failure(QStringLiteral("%1 did not see the connection lost and log on again").arg(c.user));
      if (!restarted && r[QStringLiteral("reconnects")].toInteger() > 0)
        Failure(QStringLiteral("%1 lost its connection").arg(c.user));
      m_reconnects += r[QStringLiteral("reconnects")].toInteger();
    }
    for (int32_t id : m_counters) {
      const double stored = value(id);
      if (stored != expected[id])
        Failure(QStringLiteral("counter %1 holds %2, its committed increments sum to %3").arg(id).arg(stored).arg(expected[id]));
    }
    // Each session got every counter commit's event, each writer's in its order.
    if (eventsChecked && !m_o.restart && !m_o.killServer) {
      for (const Child& c : m_children) {
        if (!c.result) continue;
        const QJsonObject events = (*c.result)[QStringLiteral("events")].toObject();
        // The victim has no entry in written, so its events are not asked for. A client's own name
        // is not skipped: its session must also get the events of its own commits.
        for (const auto& [writer, numbers] : written) {
          if (serverOf[writer] != c.server) continue;
          std::vector<qint64> got;
          for (const QJsonValue n : events[writer].toArray()) got.push_back(n.toInteger());
          // The lists must match as a whole. Against 2, 4 a list of 2 fails for a lost event, 4, 2
          // for the order and 2, 2, 4 for one too many.
          if (got != numbers)
            Failure(QStringLiteral("%1 got %2 events of %3's %4 counter commits (or out of order)")
                        .arg(c.user).arg(got.size()).arg(writer).arg(numbers.size()));
          m_events += qint64(got.size());
        }
      }
    }
    if (m_victim) CheckVictimGone(session);
    OAReleaseSession(session);
    OADisconnectServer(server);
  }

  // The killed client's lock is released and it is no connected user any more.
  void CheckVictimGone(OAHandle session) {
    // Tries for up to 10 s, as the server may need time to notice the broken connection. One round
    // must find both the user gone from the list and the lock granted.
    const Clock::time_point start = Clock::now();
    bool gone = false;
    int32_t lock = -1;
    while (Since(start) < 10 && (!gone || lock != OA_OK)) {
      int32_t count = 0;
      const OAString* users = OAGetConnectedUsers(session, 1, 1, &count);
      gone = std::none_of(users, users + count, [&](OAString u) {
        return QString::fromUtf8(static_cast<const char*>(u)) == m_victim->user;
      });
      const OAHandle trn = OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "lock");
      lock = OALockTable(trn, 0, 1, kLockedClass);
      // Gives the lock back at once, so this probe holds nothing when the next round asks again.
      OARollback(trn);
      OAReleaseTransaction(trn);
      if (!gone || lock != OA_OK) QThread::msleep(50);
    }
    if (!gone) Failure(QStringLiteral("the killed client is still a connected user"));
    if (lock != OA_OK) Failure(QStringLiteral("the killed client's lock stays (%1)").arg(lock));
    if (lock == kLockRefused) Failure(QStringLiteral("the lock was refused"));
  }

  void CheckIntegrity() {
    sqlite3* db = nullptr;
    const QByteArray file = QFile::encodeName(QDir(DataDir()).filePath(QStringLiteral("%1.odb").arg(kDatabase)));
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      Failure(QStringLiteral("the database does not open"));
      sqlite3_close(db);
      return;
    }
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    // A sound database answers with the single row "ok", while problems come as other text. If the
    // statement could not be prepared, stepping it gives no row, and the empty answer fails too.
    QString answer;
    while (sqlite3_step(check) == SQLITE_ROW)
      answer += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)));
    sqlite3_finalize(check);
    sqlite3_close(db);
    if (answer != u"ok") Failure(QStringLiteral("integrity check: %1").arg(answer));
  }

  // Puts the latencies of all clients together by kind before taking percentiles, since those of
  // single clients cannot be averaged into one for the whole. Clients without a result are left
  // out.
  void Report(long memoryAtStart, long memoryAtEnd) {
    std::vector<std::vector<float>> all(kKinds);
    std::vector<long> conflicts(kKinds, 0);
    long commits = 0;
    for (const Child& c : m_children) {
      if (!c.result) continue;
      const QJsonArray kinds = (*c.result)[QStringLiteral("kinds")].toArray();
      for (int k = 0; k < kKinds; ++k) {
        for (const QJsonValue v : kinds[k][QStringLiteral("latencies")].toArray()) all[size_t(k)].push_back(float(v.toDouble()));
        conflicts[size_t(k)] += kinds[k][QStringLiteral("conflicts")].toInt();
      }
      commits += (*c.result)[QStringLiteral("commits")].toInteger();
    }
    size_t operations = 0;
    for (const auto& l : all) operations += l.size();
    std::printf("%-22s %8s %9s %9s %9s %9s\n", "operation", "count", "p50 ms", "p95 ms", "p99 ms", "conflicts");
    for (int k = 0; k < kKinds; ++k) {
      std::vector<float>& l = all[size_t(k)];
      std::sort(l.begin(), l.end());
      std::printf("%-22s %8zu %9.2f %9.2f %9.2f %9ld\n", kKindNames[k], l.size(), Percentile(l, 0.5),
                  Percentile(l, 0.95), Percentile(l, 0.99), conflicts[size_t(k)]);
    }
    std::printf("commits: %ld in %.1f s, %.1f per second; conflicts checked: %lld; events checked: %lld\n", commits,
                m_seconds, double(commits) / m_seconds, static_cast<long long>(m_conflicts),
                static_cast<long long>(m_events));
    if (m_o.restart || m_o.killServer) std::printf("reconnections: %lld\n", static_cast<long long>(m_reconnects));
    if (m_o.killServer) std::printf("killed server %d half way with SIGKILL and started it again\n", m_o.servers - 1);
    if (m_victim) std::printf("killed %s with its changes and lock on the server\n", qPrintable(m_victim->user));
    std::printf("server resident: %ld KiB at start, %ld KiB at the end of the run; its processor time in the run %.2f s, "
                "%.3f ms an operation\n",
                memoryAtStart, memoryAtEnd, m_serverSeconds, 1000 * m_serverSeconds / double(std::max<size_t>(operations, 1)));
  }

  Options m_o;
  QTemporaryDir m_dir;
  QByteArray m_self, m_password, m_adminPassword, m_prefix;
  std::vector<QByteArray> m_hosts;  // by server
  std::vector<int> m_ports;
  std::vector<pid_t> m_servers;
  double m_killedSeconds = 0;
  std::vector<int32_t> m_counters, m_ledgers;
  std::vector<QString> m_users;
  std::vector<Child> m_children;
  Child* m_victim = nullptr;
  Clock::time_point m_start;
  double m_seconds = 0;
  std::function<void()> m_tick;
  qint64 m_conflicts = 0, m_events = 0, m_reconnects = 0;
  double m_serverSeconds = 0;  // of processor time in the run (not across a restart)
  std::vector<QString> m_failures;
};

}  // namespace

int main(int argc, char** argv) {
  // A write to a process that has ended now returns an error, which Tell handles. An ignored
  // signal stays ignored across fork and execv, so this holds for the children as they start.
  std::signal(SIGPIPE, SIG_IGN);
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  // Gives the argument after the name, whatever it is: in "--clients --tls" the value is "--tls",
  // which number then refuses. Names are compared as whole arguments, so --client is not found in
  // --clients.
  auto value = [&](const char* name) -> std::optional<QString> {
    const qsizetype i = args.indexOf(QString::fromLatin1(name));
    if (i < 0) return std::nullopt;
    if (i + 1 >= args.size()) Fail(QStringLiteral("%1 needs a value").arg(QString::fromLatin1(name)));
    return args.at(i + 1);
  };
  // Text that is no number, or one below least, ends the program: "--clients 0" is refused with a
  // least of 1. Fractions pass and are cut by the casts of the callers, so 2.7 clients become 2.
  auto number = [&](const char* name, double fallback, double least) {
    const auto v = value(name);
    if (!v) return fallback;
    bool ok = false;
    const double d = v->toDouble(&ok);
    if (!ok || d < least) Fail(QStringLiteral("%1 must be a number of at least %2").arg(QString::fromLatin1(name)).arg(least));
    return d;
  };
  // Decides the role of the process. The options read here are those StartClients puts on the
  // command line, and the branch returns before a Driver is made, so a client spawns nothing.
  if (const auto index = value("--client")) {
    ClientOptions o;
    o.index = index->toInt();
    o.host = value("--host").value_or(QString()).toUtf8();
    o.user = value("--user").value_or(QString()).toUtf8();
    o.seconds = number("--seconds", 30, 0.1);
    o.operations = long(number("--operations", 1000000, 1));
    o.seed = uint64_t(number("--seed", 1, 0));
    for (const QString& id : value("--counters").value_or(QString()).split(u',', Qt::SkipEmptyParts))
      o.counters.push_back(id.toInt());
    o.ledger = value("--ledger").value_or(QString()).toInt();
    o.victim = args.contains(QStringLiteral("--victim"));
    if (o.counters.empty()) Fail(QStringLiteral("a client needs --counters"));
    return ClientMain(std::move(o));
  }
  Options o;
  o.clients = int(number("--clients", 50, 1));
  o.seconds = number("--seconds", 30, 0.1);
  o.operations = long(number("--operations", 1000000, 1));
  o.seed = uint64_t(number("--seed", 1, 0));
  o.tls = args.contains(QStringLiteral("--tls"));
  o.killOne = args.contains(QStringLiteral("--kill-one"));
  o.restart = args.contains(QStringLiteral("--restart"));
  o.killServer = args.contains(QStringLiteral("--kill-server"));
  o.servers = int(number("--servers", 1, 1));
  if (const auto conninfo = value("--postgres")) {
    const QString problem = orvane::PostgresConninfoProblem(*conninfo);
    if (!problem.isEmpty()) Fail(problem);
    o.postgres = conninfo->toUtf8();
  }
  if (o.restart && o.killServer) Fail(QStringLiteral("--restart and --kill-server do not go together"));
  if (const auto program = value("--server")) o.serverProgram = QFile::encodeName(*program);
  if (o.killOne && o.clients < 2) Fail(QStringLiteral("--kill-one needs two clients at least"));
  // Each client takes a few descriptors here.
  rlimit files{};
  // The driver holds two pipe ends for each client, so 600 clients take 1200 descriptors, more
  // than a soft limit of 1024 allows. A process may raise its soft limit up to the hard one
  // without privileges.
  if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
  }
  return Driver(o).Run(argv[0]);
}
