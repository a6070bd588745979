/*
 * Drives the transaction layer of an Orvane server, mostly through its client API, and checks what
 * each transaction, its relatives and a restarted server read afterwards. The usual path is to
 * start a transaction under a root, write through the fixture's small helpers, commit, then
 * compare field values as text. Where the API shows too little, tests open the SQLite file as a
 * second writer, or hold the server's mutex and call the storage and transaction classes directly.
 * The ids 20 to 70 and the text values expected of them come from the plan data the fixture loads,
 * so changing that data changes the numbers here.
 */
#include <sqlite3.h>

#include <QtCore/QFileInfo>
#include <QtCore/QStringList>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "orvane/server/Schema.h"
#include "orvane/server/Server.h"
#include "orvane/server/Storage.h"
#include "orvane/server/Transaction.h"
#include "orvane/server/planning/PlanView.h"
#include "tests/orvane/OrvaneFixture.h"

namespace {

// Builds a text value for a write. Only the pointers are stored, so the name and the text must
// outlive the call that uses them; one test below depends on this by rewriting a name buffer
// between two creates. A null value gives a string without a value, which reads back as "null",
// while "" stays an empty text.
OAFieldEx Str(const char* name, const char* value) {
  OAFieldEx f{};
  f.name = name;
  f.field.type = OA_TYPE_STRING;
  f.field.value.asString = value;
  return f;
}

// The type tag and the value are set independently, so a test can also give a tag that does not
// suit the field, as with OA_TYPE_INTEGER for "code", and expect the write to be refused.
OAFieldEx Number(const char* name, int32_t type, int32_t value) {
  OAFieldEx f{};
  f.name = name;
  f.field.type = type;
  f.field.value.asInt = value;
  return f;
}

// OA_INVALID_RECORD_ID as the id clears the reference, which then reads as "null".
OAFieldEx Ref(const char* name, int32_t id) { return Number(name, OA_TYPE_REFERENCE, id); }

// Tagged as a double; a test that needs a currency builds the value here and then replaces the
// tag, since both kinds keep their number in asDouble.
OAFieldEx Real(const char* name, double value) {
  OAFieldEx f = Number(name, OA_TYPE_DOUBLE, 0);
  f.field.value.asDouble = value;
  return f;
}

// Events as a callback sees them: type, first value (an integer) and the thread.
struct ClassEventLog {
  // One event, reduced to plain values while the callback runs, so nothing of the event itself is
  // needed afterwards.
  struct Entry {
    int32_t type, value;
    std::thread::id thread;
  };
  // Guards entries, which the callback appends to on a library thread while the test's thread
  // waits or reads.
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<Entry> entries;

  // Static so that it can be registered as a plain function; the log comes back through the user
  // pointer given at registration. The log is a local of the test, so it has to outlive the
  // registration.
  static void Callback(const OAEvent* event, void* self) {
    auto* log = static_cast<ClassEventLog*>(self);
    std::lock_guard lock(log->mutex);
    // An event without values is logged as -1, because values[0] may be read only when count is
    // above zero.
    log->entries.push_back({event->type, event->count > 0 ? event->values[0].value.asInt : -1,
                            std::this_thread::get_id()});
    log->arrived.notify_all();
  }
  // The values of the events once n have arrived (or what came in two seconds).
  std::vector<int32_t> WaitFor(size_t n) {
    // The wait gives up the mutex, so the callback can append meanwhile. The predicate is tested
    // before the first sleep too, so events that came before this call count. A timeout is not
    // reported as such: the caller gets a shorter list and its comparison fails.
    std::unique_lock lock(mutex);
    arrived.wait_for(lock, std::chrono::seconds(2), [&] { return entries.size() >= n; });
    std::vector<int32_t> values;
    // An event of a type not expected here appears as a negative number, so it cannot pass for a
    // class id: a class notification for 40 gives 40, while an event of type 3 would give -3.
    for (const Entry& e : entries) values.push_back(e.type == ovapievClassNotification ? e.value : -e.type);
    return values;
  }
};

}  // namespace

// Helpers over the client API for tests on the loaded plan. They return the API's own status where
// there is one, so that refusals can be compared as easily as successes, and they release each
// object handle they open before returning.
class TransactionTest : public PlanFixture {
 protected:
  // The handle goes to Keep together with its release function, so tests need not release it
  // themselves. A failed start is recorded but does not end the test, and the null handle is then
  // passed on to the calls that follow.
  OAHandle Start(OAHandle parent, int32_t flags = OA_TRN_READ_WRITE) {
    const OAHandle trn = Keep(OAStartTransaction(parent, flags, "work"), OAReleaseTransaction);
    EXPECT_NE(trn, OA_NULL_HANDLE);
    return trn;
  }

  // A field's value as the transaction reads it: "(none)" without the object,
  // "null" without a value.
  static QString Get(OAHandle trn, int32_t id, const char* field) {
    // A destroyed object, one not visible to this transaction and one never made all end here
    // alike. Tests use "(none)" to prove that an object is not seen.
    const OAHandle object = OAGetObject(trn, id);
    if (!object) return QStringLiteral("(none)");
    const OAField* values = nullptr;
    const OAString names[] = {field};
    // Stays as the result when OAGetValues refuses the field, so an unknown name does not look
    // like an empty value.
    QString text = QStringLiteral("(error)");
    // The library points values at its own memory, so the text is built from it before the
    // object's handle is released below.
    if (OAGetValues(object, names, 1, &values) == 0) {
      const OAField& f = values[0];
      switch (f.type) {
        case OA_TYPE_STRING: text = f.value.asString ? OrvaneFixture::Text(f.value.asString) : "null"; break;
        case OA_TYPE_DOUBLE:
        // QString::number keeps six significant digits and drops trailing zeros: 2.5 gives "2.5"
        // and 150.0 gives "150". Expected texts must be written that way, and numbers with more
        // digits would come out rounded.
        case OA_TYPE_CURRENCY: text = QString::number(f.value.asDouble); break;
        case OA_TYPE_DATE_TIME: text = QString::number(f.value.asInt64); break;
        case OA_TYPE_REFERENCE:
          text = f.value.asInt == OA_INVALID_RECORD_ID ? "null" : QString::number(f.value.asInt);
          break;
        // Integers, enumerations, booleans, durations and the Count() of an index are read as
        // plain integers. A reserved value such as OA_INVALID_DURATION therefore shows as its
        // number, not as "null".
        default: text = QString::number(f.value.asInt); break;
      }
    }
    OAReleaseObject(object);
    return text;
  }

  // Opens the object just for this write and reads no value through the handle first. Tests about
  // the version a writer has read need a handle of their own that stays open between the read and
  // the write.
  static int32_t Set(OAHandle trn, int32_t id, std::vector<OAFieldEx> values) {
    const OAHandle object = OAGetObject(trn, id);
    if (!object) return OA_RECORD_NOT_FOUND;
    const int32_t status = OASetValues(object, values.data(), int32_t(values.size()));
    OAReleaseObject(object);
    return status;
  }

  // Writes the id on success and on failure alike: when the call sets none, the caller gets
  // OA_INVALID_RECORD_ID instead of whatever its variable held before.
  static int32_t Create(OAHandle trn, const char* cls, std::vector<OAFieldEx> values, int32_t* id = nullptr) {
    int32_t created = OA_INVALID_RECORD_ID;
    const int32_t status = OACreateObject(trn, cls, values.data(), int32_t(values.size()), &created);
    if (id) *id = created;
    return status;
  }

  // Destroying the object does not give back its handle, so the release follows whether the
  // destroy was granted or refused.
  static int32_t Destroy(OAHandle trn, int32_t id) {
    const OAHandle object = OAGetObject(trn, id);
    if (!object) return OA_RECORD_NOT_FOUND;
    const int32_t status = OADestroyObject(object);
    OAReleaseObject(object);
    return status;
  }

  // The errors recorded since last asked, as "code:record".
  static QStringList Errors(OAHandle trn) {
    // Asking empties the transaction's list, so a second call gives nothing until another error is
    // recorded. A test that wants both the texts and the codes has to take them from one call.
    int32_t count = 0;
    const OAError* errors = OAGetLastErrors(trn, &count);
    QStringList out;
    for (int32_t i = 0; i < count; ++i) out << QStringLiteral("%1:%2").arg(errors[i].code).arg(errors[i].recordId);
    return out;
  }

  // By default the changes are kept after a refused commit, so the same transaction can be
  // corrected and committed again. ovapicfNormal drops them instead.
  static int32_t Commit(OAHandle trn, int32_t mode = ovapicfWithRestart) { return OACommit(trn, mode, 0, nullptr, 0); }

  // Runs statements on the database file as another process would.
  void WriteAsAnotherProcess(const QByteArray& sql) {
    // An ASSERT in this helper only leaves the helper, and the test goes on. The store may share
    // an earlier read for a moment, so callers that want to see the new rows sleep 60 ms before
    // they read.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(DataDir() + QStringLiteral("/plan01.odb")).constData(), &other),
              SQLITE_OK);
    // The server has the same file open; with this SQLite waits up to five seconds for a lock
    // instead of failing at once with SQLITE_BUSY.
    sqlite3_busy_timeout(other, 5000);
    // An EXPECT, so that the connection is closed even when the statement fails and no lock is
    // left on the file.
    EXPECT_EQ(sqlite3_exec(other, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
    sqlite3_close(other);
  }
};

// Makes one create, one change and one destroy, and reads them from four places: the transaction
// itself, a sibling, their common root and the root of another user's session. Before the commit
// only the first may see them, afterwards all four.
TEST_F(TransactionTest, ChangesAreSeenByTheirTransactionOnlyUntilTheCommit) {
  const OAHandle planner = LogOn("planner", "plan");
  ASSERT_NE(planner, OA_NULL_HANDLE);
  const OAHandle mine = Start(root), sibling = Start(root), otherRoot = OAGetRootTrn(planner);

  int32_t created = -1;
  ASSERT_EQ(Create(mine, "BOSite", {Str("code", "South"), Ref("siteGroupP", 20)}, &created), 0);
  ASSERT_EQ(Set(mine, 21, {Str("description", "changed")}), 0);
  ASSERT_EQ(Destroy(mine, 61), 0) << "only N-N links hold it, and they go with it";

  struct Read {
    int32_t id;
    const char* field;
    QString before, after;
  };
  // The counts show that indexes follow uncommitted changes as well. The new site refers to group
  // 20, so sitePV of 20 goes from 1 to 2 without a write to 20; destroying setup class 61 takes
  // its link along, so resource 70 goes from 2 links to 1. The class id 40 is filled in by the
  // server.
  const Read reads[] = {{created, "code", "(none)", "South"},
                        {created, "cls", "(none)", "40"},
                        {21, "description", "It's \"north\"\tand more", "changed"},
                        {20, "sitePV.Count()", "1", "2"},
                        {61, "code", "Drill", "(none)"},
                        {70, "setupClassApplyPV.Count()", "2", "1"}};
  // Read before the commit: the new values in the writing transaction, the old ones everywhere
  // else.
  for (const Read& r : reads) {
    EXPECT_EQ(Get(mine, r.id, r.field), r.after) << r.id << "." << r.field;
    for (OAHandle other : {sibling, root, otherRoot})
      EXPECT_EQ(Get(other, r.id, r.field), r.before) << r.id << "." << r.field;
  }

  // After the commit no transaction is restarted: the sibling and the two roots, open since before
  // it, must show the new values too.
  ASSERT_EQ(Commit(mine), 0);
  for (const Read& r : reads)
    for (OAHandle trn : {mine, sibling, root, otherRoot})
      EXPECT_EQ(Get(trn, r.id, r.field), r.after) << r.id << "." << r.field;

  // Stored: a restarted server reads it back.
  orvane::EmbeddedServer::Instance().Start();
  // Handles from before the restart are not used again; the values are read through a new session.
  const OAHandle again = OAGetRootTrn(AdminSession());
  for (const Read& r : reads) EXPECT_EQ(Get(again, r.id, r.field), r.after) << r.id << "." << r.field;
}

// Both creates happen before either commit, so the ids cannot come from what is stored: the second
// transaction must be given another id although the first one's object is not in the database yet.
TEST_F(TransactionTest, NewObjectsOfConcurrentTransactionsGetDistinctIds) {
  const OAHandle a = Start(root), b = Start(root);
  int32_t first = -1, second = -1;
  ASSERT_EQ(Create(a, "BOItem", {Str("code", "A")}, &first), 0);
  ASSERT_EQ(Create(b, "BOItem", {Str("code", "B")}, &second), 0);
  EXPECT_NE(first, second);
  EXPECT_GT(first, 70) << "past every stored id";
  ASSERT_EQ(Commit(a), 0);
  ASSERT_EQ(Commit(b), 0);
  EXPECT_EQ(Get(root, first, "code"), "A");
  EXPECT_EQ(Get(root, second, "code"), "B");
}

// Ids come from memory; another writer of the file (a plain SQLite
// connection here) may take one meanwhile. The commit then conflicts on it,
// the other writer's object shows once the shared read has ended, and the
// next ids pass it by.
TEST_F(TransactionTest, AnIdTakenByAnotherWriterOfTheFileConflictsAtTheCommit) {
  const OAHandle trn = Start(root);
  int32_t mine = -1;
  ASSERT_EQ(Create(trn, "BOItem", {Str("code", "mine")}, &mine), 0);
  ASSERT_EQ(Get(root, 40, "code"), "Bolt");  // a read the store shares for a moment

  // The row is given version 1 and cls 14, the class id of BOItem, so that the store can read it
  // as an item like its own.
  WriteAsAnotherProcess(QStringLiteral("BEGIN; INSERT INTO \"c_BOItem\"(id, \"$version\", cls, code) "
                                       "VALUES(%1, 1, 14, 'theirs'); COMMIT;")
                            .arg(mine)
                            .toUtf8());

  // The insert of the same id cannot go through, and the conflict is reported on the id this
  // transaction was given.
  EXPECT_EQ(Commit(trn), OA_COMMIT_CONFLICT);
  EXPECT_EQ(Errors(trn), QStringList({QStringLiteral("1038:%1").arg(mine)}));
  // Until the shared read has ended the root may still answer from before the other writer's
  // insert.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(Get(root, mine, "code"), "theirs");

  const OAHandle next = Start(root);
  int32_t later = -1;
  ASSERT_EQ(Create(next, "BOItem", {Str("code", "later")}, &later), 0);
  EXPECT_GT(later, mine);
  EXPECT_EQ(Commit(next), 0);
  EXPECT_EQ(Get(root, later, "code"), "later");
}

// 2147483647 is the largest int32_t, so there is no higher id to give once an object holds it. The
// create has to fail rather than wrap round or reuse a number.
TEST_F(TransactionTest, NoNewIdOnceTheHighestIdIsTaken) {
  QString error;
  ASSERT_EQ(orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
                QStringLiteral("Orvane"), QStringLiteral("2_008"), QStringLiteral("full"),
                WriteFile(QStringLiteral("full.txt"), "SYSUser id=1 name=\"admin\" isAdmin=true\nBOItem id=2147483647 code=\"top\""),
                {{QStringLiteral("admin"), QStringLiteral("pw")}}, &error),
            0)
      << error.toStdString();
  // The highest id sits in a database of its own, so the plan used by the other tests keeps its
  // free ids.
  const OAHandle session = LogOn("admin", "pw", "full");
  ASSERT_NE(session, OA_NULL_HANDLE) << OAGetLastSessionError();
  const OAHandle trn = Start(OAGetRootTrn(session));
  int32_t id = -1;
  EXPECT_NE(Create(trn, "BOItem", {Str("code", "new")}, &id), 0);
  EXPECT_EQ(id, OA_INVALID_RECORD_ID) << "a stored id is not handed out again";
  // The refused create leaves the transaction usable for reads.
  EXPECT_EQ(Get(trn, 1, "name"), "admin");
}

// Rebuilds one table so that "$version" comes second, then reads and writes it. Code that took the
// version or a field by a fixed column position would mix them up here.
TEST_F(TransactionTest, AFileWhoseTablesHoldTheVersionSecondReadsAndWritesAsANewOne) {
  QString error;
  ASSERT_EQ(orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
                QStringLiteral("Orvane"), QStringLiteral("2_008"), QStringLiteral("older"),
                WriteFile(QStringLiteral("older.txt"), "SYSUser id=1 name=\"admin\" isAdmin=true\n"
                                                       "BOItem id=2 code=\"Bolt\" onHandQty=5\n"
                                                       "BOItem id=3 code=\"Nut\" description=\"small\" onHandQty=8"),
                {{QStringLiteral("admin"), QStringLiteral("pw")}}, &error),
            0)
      << error.toStdString();
  // The items' table laid out as files were made before: id, the version, then the fields; one object at
  // version 7, so that a version read from a field's place shows.
  {
    sqlite3* file = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(DataDir() + QStringLiteral("/older.odb")).constData(), &file), SQLITE_OK);
    sqlite3_busy_timeout(file, 5000);
    // Both texts start every entry with a comma, so they can be put straight after "$version":
    // columns becomes , "code" and its type and so on, names the same without the types.
    QByteArray columns, names;
    sqlite3_stmt* info = nullptr;
    // cid is the position of a column in its table, so the fields keep their order among
    // themselves while id and "$version" are taken out to go in front.
    ASSERT_EQ(sqlite3_prepare_v2(file,
                                 "SELECT name, type FROM pragma_table_info('c_BOItem') "
                                 "WHERE name NOT IN ('id', '$version') ORDER BY cid",
                                 -1, &info, nullptr),
              SQLITE_OK);
    while (sqlite3_step(info) == SQLITE_ROW) {
      const QByteArray name = '"' + QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(info, 0))) + '"';
      columns += ", " + name + ' ' + reinterpret_cast<const char*>(sqlite3_column_text(info, 1));
      names += ", " + name;
    }
    sqlite3_finalize(info);
    // If the query had found no fields, the rebuilt table would hold only ids and versions; better
    // to stop here than to fail later on lost values.
    ASSERT_TRUE(names.contains("\"onHandQty\""));
    // SQLite is made to copy the rows into a new table, drop the first and rename the copy, all in
    // one SQL transaction, so the file never shows a state without the items' table. Naming the
    // columns in both INSERT and SELECT matches values by name, whatever the order in the source
    // table.
    const QByteArray rebuild = "BEGIN; CREATE TABLE old(id INTEGER PRIMARY KEY, \"$version\" INTEGER NOT NULL" + columns +
                               "); INSERT INTO old(id, \"$version\"" + names + ") SELECT id, \"$version\"" + names +
                               " FROM \"c_BOItem\"; DROP TABLE \"c_BOItem\"; ALTER TABLE old RENAME TO \"c_BOItem\"; "
                               "UPDATE \"c_BOItem\" SET \"$version\" = 7 WHERE id = 3; COMMIT;";
    EXPECT_EQ(sqlite3_exec(file, rebuild.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(file);
    // Makes sure the rebuild did what the test needs. cid counts from 0, so 1 is the second
    // column; without this check the test could pass on the newer layout and prove nothing.
    sqlite3_stmt* second = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(file, "SELECT name FROM pragma_table_info('c_BOItem') WHERE cid = 1", -1, &second,
                                 nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(second), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(second, 0)), "$version");
    sqlite3_finalize(second);
    sqlite3_close(file);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(60));  // past the store's shared read

  const OAHandle session = LogOn("admin", "pw", "older");
  ASSERT_NE(session, OA_NULL_HANDLE) << OAGetLastSessionError();
  const OAHandle older = OAGetRootTrn(session);
  // Each item through a cursor of some fields (the version from the class index) as "id code quantity version".
  auto items = [&] {
    // Two fields only, so the cursor need not read the whole row; Get on the description below
    // covers that other way of reading.
    const OAString fields[] = {"code", "onHandQty"};
    const OAHandle cursor = OACreateCursor(older, "BOItem", fields, 2, "", OA_NULL_HANDLE);
    EXPECT_NE(cursor, OA_NULL_HANDLE);
    QStringList out;
    OARecordValues record{};
    // A status other than 0 ends the walk, and each text is copied into the list before the next
    // record is fetched into the same struct.
    while (OAGetNextRecord(cursor, &record) == 0)
      out << QStringLiteral("%1 %2 %3 %4")
                 .arg(record.recordId)
                 .arg(Text(record.values[0].value.asString))
                 .arg(record.values[1].value.asDouble)
                 .arg(record.version);
    OAReleaseCursor(cursor);
    return out;
  };
  // The 7 must appear as the version and the 8 as the quantity; read by position they would change
  // places or drift into another field.
  EXPECT_EQ(items(), QStringList({"2 Bolt 5 1", "3 Nut 8 7"}));
  EXPECT_EQ(Get(older, 3, "description"), "small");  // the whole row, its version read from the file

  const OAHandle trn = Start(older);
  int32_t washer = -1;
  ASSERT_EQ(Set(trn, 3, {Real("onHandQty", 9)}), 0);
  ASSERT_EQ(Create(trn, "BOItem", {Str("code", "Washer"), Real("onHandQty", 2)}, &washer), 0);
  ASSERT_EQ(Commit(trn), 0) << Errors(trn).join(' ').toStdString();
  // The commit raises the Nut's version from 7 to 8 together with its quantity from 8 to 9, leaves
  // the Bolt at 1, and stores the new Washer with version 1.
  EXPECT_EQ(items(), QStringList({"2 Bolt 5 1", "3 Nut 9 8", QStringLiteral("%1 Washer 2 1").arg(washer)}));
  EXPECT_EQ(Get(older, 3, "description"), "small");
}

// Makes enough objects for a commit with several progress steps and records what the callback got,
// and on which thread.
TEST_F(TransactionTest, CommitProgressReachesTheCallbackOnTheLibraryThreadBeforeTheCallReturns) {
  struct Progress {
    std::vector<std::pair<int, bool>> steps;
    std::thread::id thread;
    void* userData = nullptr;
  };
  // The callback captures nothing, so that it can become a plain function pointer, and thus can
  // only reach static data. Being static, the record also keeps its content between runs and is
  // cleared before use.
  static Progress progress;
  progress = {};
  const OAHandle trn = Start(root);
  int marker = 0;
  // The address of a local serves as a recognisable value: the callback asks for it by the
  // transaction handle it was given, which shows that this is the handle of the committing
  // transaction.
  ASSERT_EQ(OATransactionSetUserData(trn, &marker), 0);
  for (int i = 0; i < 30; ++i) ASSERT_EQ(Create(trn, "BOItem", {Str("code", "Nut")}), 0);

  auto callback = [](int16_t percent, OAString, int32_t finished, OAHandle transaction) {
    progress.steps.emplace_back(percent, finished == ovapiTrue);
    progress.thread = std::this_thread::get_id();
    // The library may be called from here while the commit waits for the callback.
    progress.userData = OATransactionGetUserData(transaction);
  };
  // The last argument asks for progress. The checks below read the record without a lock, which
  // works only because the last callback has returned before OACommit does.
  ASSERT_EQ(OACommit(trn, ovapicfWithRestart, 0, callback, 1), 0);

  // At least the first step, the last and one between them, so that the order check below has
  // something to compare.
  ASSERT_GE(progress.steps.size(), 3u);
  EXPECT_EQ(progress.steps.front(), std::make_pair(0, false));
  EXPECT_EQ(progress.steps.back(), std::make_pair(100, true));
  // The percentage may repeat but not fall, and no step but the last may say that the commit has
  // finished.
  for (size_t i = 0; i + 1 < progress.steps.size(); ++i) {
    EXPECT_FALSE(progress.steps[i].second);
    EXPECT_LE(progress.steps[i].first, progress.steps[i + 1].first);
  }
  EXPECT_NE(progress.thread, std::this_thread::get_id());
  EXPECT_EQ(progress.userData, &marker);

  // Without the progress flag the callback is not called.
  progress = {};
  ASSERT_EQ(Create(trn, "BOItem", {Str("code", "Washer")}), 0);
  ASSERT_EQ(OACommit(trn, ovapicfWithRestart, 0, callback, 0), 0);
  EXPECT_TRUE(progress.steps.empty());
}

// Runs pairs of writes that cannot both be stored, each from two transactions open at the same
// time. The first to commit wins; the second must get the conflict on its own object and keep its
// changes.
TEST_F(TransactionTest, TheSecondOfTwoConflictingCommitsGets1038AndStoresNothing) {
  // The two writes, each run in its own transaction before either commits, and the id the second
  // one's error must name.
  struct Case {
    const char* name;
    std::function<int32_t(OAHandle)> first, second;
    int32_t conflictRecord;
  };
  // The error names the object the second transaction wrote, not the one that got in its way: when
  // the first destroys 22 while the second points 51 at it, the answer is "1038:51". When the
  // second destroys 22 itself, it is "1038:22".
  const Case cases[] = {
      {"both change a field", [](OAHandle t) { return Set(t, 21, {Str("description", "first")}); },
       [](OAHandle t) { return Set(t, 21, {Str("code", "second")}); }, 21},
      {"destroyed, then changed", [](OAHandle t) { return Destroy(t, 51); },
       [](OAHandle t) { return Set(t, 51, {Str("code", "second")}); }, 51},
      {"changed, then destroyed", [](OAHandle t) { return Set(t, 51, {Str("code", "first")}); },
       [](OAHandle t) { return Destroy(t, 51); }, 51},
      {"a reference to an object the first destroyed", [](OAHandle t) { return Destroy(t, 22); },
       [](OAHandle t) { return Set(t, 51, {Ref("siteP", 22)}); }, 51},
      {"destroying an object the first refers to", [](OAHandle t) { return Set(t, 51, {Ref("siteP", 22)}); },
       [](OAHandle t) { return Destroy(t, 22); }, 22},
  };
  // Gives the databases the names case1, case2 and so on, so no case starts from what another
  // committed.
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case on a database of its own.
    const QByteArray name = "case" + QByteArray::number(++number);
    ASSERT_EQ(orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
                  "Orvane", "2_008", name, WriteFile("plan.txt", kPlanData), kPlanPasswords),
              0);
    const OAHandle session = LogOn("admin", "S3cret!", name.constData());
    ASSERT_NE(session, OA_NULL_HANDLE);
    // Hides the fixture's root on purpose within the loop; the reads below must go to this case's
    // database.
    const OAHandle root = OAGetRootTrn(session);
    const OAHandle one = Start(root), two = Start(root);
    ASSERT_EQ(c.first(one), 0);
    ASSERT_EQ(c.second(two), 0);
    // An object that conflicts with nothing. If the commit stored what it could, this one would
    // get through, and the read from the root below would find it.
    int32_t extra = -1;
    ASSERT_EQ(Create(two, "BOItem", {Str("code", "Extra")}, &extra), 0);

    ASSERT_EQ(Commit(one), 0);
    EXPECT_EQ(Commit(two), OA_COMMIT_CONFLICT);
    EXPECT_EQ(Errors(two), QStringList{QStringLiteral("1038:%1").arg(c.conflictRecord)});
    EXPECT_EQ(Get(root, extra, "code"), "(none)") << "nothing of the failed commit is stored";
    EXPECT_EQ(Get(two, extra, "code"), "Extra") << "kept for a retry";
  }
}

// A check of a commit, and a commit refused after it wrote some of its rows,
// roll the store back: its versions and ids read as before, and the next
// commit of the same object goes through.
TEST_F(TransactionTest, TheStoreReadsAsBeforeAfterACheckOrARefusedCommit) {
  using namespace orvane;
  std::shared_ptr<Session> session;
  ASSERT_EQ(EmbeddedServer::Instance().LogOn("plan01", "Orvane", "admin", "S3cret!", "", session), 0);
  // From here on the test uses the server's objects without the client API, so it holds the
  // server's mutex itself until it ends.
  std::lock_guard lock(EmbeddedServer::Instance().Mutex());
  Storage& store = session->database->Store();
  const ClassDef& site = *session->database->Meta()->Class(u"BOSite");
  const ClassDef& item = *session->database->Meta()->Class(u"BOItem");
  const FieldDef* code = site.Field(u"code");
  // Takes the state a rollback has to bring back: the version of site 21, its code, the next free
  // id and the ids of all items. Comparing whole tuples catches a leftover in each of them, also
  // in what the store keeps in memory.
  const auto stored = [&] {
    return std::tuple(store.Version(site, 21), store.Read(21, &site)->values[size_t(site.FieldIndex(code))].toString(),
                      store.NextFreeId(), store.Extent(item));
  };
  const auto before = stored();
  auto rootTrn = std::make_shared<RootTransaction>(session->database, QStringLiteral("Root"));
  // Transactions are made directly under one root, as siblings, so that CheckCommit and Commit can
  // be called on them and the store read right afterwards.
  const auto start = [&] { return std::make_unique<ReadWriteTransaction>(rootTrn, session, "work", 0, false); };
  // The value is a local and FieldValues refers to it, so it must live until Set returns; the
  // field is looked up in the object's own class, as sites and other classes each have their own
  // "code".
  const auto set = [](ReadWriteTransaction& t, int32_t id, const char* text) {
    const FieldValue value{t.ClassOf(id)->Field(u"code"), QString::fromLatin1(text)};
    return t.Set(id, FieldValues(&value, 1));
  };
  int32_t created = -1;
  const FieldValue itemCode{item.Field(u"code"), QStringLiteral("New")};

  const auto checked = start();
  ASSERT_EQ(set(*checked, 21, "checked"), 0);
  ASSERT_EQ(checked->Create(item, FieldValues(&itemCode, 1), created), 0);
  // Goes through the changes like a commit and answers 0, yet the changed code, the raised version
  // and the new item must all be gone again from the store afterwards.
  EXPECT_EQ(checked->CheckCommit(), 0);
  EXPECT_EQ(stored(), before) << "a check stores nothing";

  // 21 is written before 51 is found changed by another commit.
  const auto refused = start(), other = start();
  // The order counts: 21 has to come before 51, and the new item belongs to the same commit, so
  // there is work already done when the conflict on 51 is found.
  ASSERT_EQ(set(*refused, 21, "refused"), 0);
  ASSERT_EQ(set(*refused, 51, "refused"), 0);
  ASSERT_EQ(refused->Create(item, FieldValues(&itemCode, 1), created), 0);
  ASSERT_EQ(set(*other, 51, "other"), 0);
  ASSERT_EQ(other->Commit(false, {}), 0);
  // Taken after the other commit, since that one did store its change; the refused commit must
  // leave exactly this state and not the one from the start.
  const auto afterOther = stored();
  EXPECT_EQ(refused->Commit(false, {}), OA_COMMIT_CONFLICT);
  EXPECT_EQ(stored(), afterOther) << "a refused commit stores nothing";

  const auto next = start();
  // Changes 21 again, which the check and the refused commit had both touched. A version left
  // raised in memory would make this commit conflict.
  ASSERT_EQ(set(*next, 21, "next"), 0);
  EXPECT_EQ(next->Commit(false, {}), 0);
  EXPECT_EQ(std::get<1>(stored()), "next");
  EXPECT_GT(std::get<0>(stored()), std::get<0>(before));
}

// Rows stored in runs of one statement: each row's values in its own
// columns, however many rows and whatever is left after the runs; a row whose
// id is taken stores none of them and leaves the class index as it was.
TEST_F(TransactionTest, ManyNewRowsAreStoredWholeOrNotAtAll) {
  using namespace orvane;
  std::shared_ptr<Session> session;
  ASSERT_EQ(EmbeddedServer::Instance().LogOn("plan01", "Orvane", "admin", "S3cret!", "", session), 0);
  // Held for the whole test, because the store is used directly and between Begin and Commit
  // nobody else may write through it.
  std::lock_guard lock(EmbeddedServer::Instance().Mutex());
  Storage& store = session->database->Store();
  const ClassDef& item = *session->database->Meta()->Class(u"BOItem");
  const int code = item.FieldIndex(item.Field(u"code")), qty = item.FieldIndex(item.Field(u"onHandQty"));
  // Rows of codes "N<i>" and quantities i / 2 from the id first on; taken (when given) is the 21st one's id.
  struct NewRow final : StoredRow {
    // Indexes are carried in each row because a local struct cannot use the variables of the
    // function around it.
    int32_t id = -1;
    QByteArray text;
    double quantity = 0;
    int code = -1, qty = -1;
    int32_t Id() const override { return id; }
    // Answers for two columns and gives an empty value for all others, so a value stored in the
    // wrong column would show as a wrong code or quantity when read back.
    StoredValue Value(int field) const override {
      // Only a view of the row's text: the row must neither move nor go away until the insert has
      // finished.
      if (field == code) return {StoredValue::Text, 0, 0, QByteArrayView(text)};
      if (field == qty) return {StoredValue::Real, 0, quantity, {}};
      return {};
    }
  };
  // Lives outside the lambda because the entries it returns point into this vector. It gets its
  // full size in one step before the first pointer is taken, so no pointer is left behind by a
  // move; the next call replaces the rows of the one before.
  std::vector<NewRow> made;
  const auto rows = [&](int32_t first, size_t count, int32_t taken) {
    made.assign(count, NewRow{});
    std::vector<Storage::NewRow> out;
    for (size_t i = 0; i < count; ++i) {
      NewRow& row = made[i];
      // Index 20 is the 21st row, far enough in that some rows come before the clash and many
      // after it.
      row.id = i == 20 && taken > 0 ? taken : first + int32_t(i);
      row.text = "N" + QByteArray::number(qsizetype(i));
      row.quantity = double(i) / 2;
      row.code = code;
      row.qty = qty;
      // Versions run 1, 2, 3, 1, 2, 3 and so on, and quantities in halves, so neighbours differ
      // and a row given its neighbour's values is noticed.
      out.push_back({&row, qint64(i % 3 + 1)});
    }
    return out;
  };
  const std::vector<int32_t> before = store.Extent(item);
  const int32_t free = store.NextFreeId();

  store.Begin();
  // Seventy rows, of which the 21st has the id of an item already stored.
  EXPECT_THROW(store.InsertMany(item, rows(free, 70, before.front())), StorageError);
  // Checked before the Rollback below, so it is the failed insert itself, not the rollback, that
  // must have left the ids in memory as they were.
  EXPECT_EQ(store.Extent(item), before);
  EXPECT_EQ(store.ClassOf(free), nullptr);
  EXPECT_EQ(store.NextFreeId(), free);
  store.Rollback();

  // A single row, then 64, then 140, to go through different ways of dividing rows into runs. Each
  // round starts at the next free id, after the rows of the round before.
  for (const size_t count : {size_t(1), size_t(64), size_t(140)}) {
    const int32_t first = store.NextFreeId();
    store.Begin();
    store.InsertMany(item, rows(first, count, -1));
    store.Commit();
    // The ids are built in place, in the order of the rows, so that read[i] below can be compared
    // with row i.
    const std::vector<Row> read = store.ReadMany(item, [&] {
      std::vector<int32_t> ids(count);
      for (size_t i = 0; i < count; ++i) ids[i] = first + int32_t(i);
      return ids;
    }());
    ASSERT_EQ(read.size(), count);
    for (size_t i = 0; i < count; ++i) {
      EXPECT_EQ(read[i].values[size_t(code)].toString(), QStringLiteral("N%1").arg(i)) << count << " " << i;
      EXPECT_EQ(read[i].values[size_t(qty)].toDouble(), double(i) / 2) << count << " " << i;
      EXPECT_EQ(read[i].version, qint64(i % 3 + 1)) << count << " " << i;
      // Asked for separately from the rows read, since the store can also answer a version by id
      // alone and both must agree.
      EXPECT_EQ(store.Version(item, first + int32_t(i)), qint64(i % 3 + 1)) << count << " " << i;
    }
    EXPECT_EQ(store.NextFreeId(), first + int32_t(count));
  }
  // The three rounds add 1 + 64 + 140 = 205 items; the rows of the refused insert do not count.
  EXPECT_EQ(store.Extent(item).size(), before.size() + 205);
}

// Each create finds the class and the fields its own names give, whatever
// the creates before it named at the same places: other fields, the same
// name in another class, other cases, a class's prefix, and a name buffer
// the caller wrote anew.
TEST_F(TransactionTest, EachWriteFindsTheFieldsItsOwnNamesGive) {
  // All creates share one transaction, so whatever it may remember of the names from one create is
  // there for the next.
  const OAHandle trn = Start(root);
  // Large enough for "description", which takes 12 bytes with its end; two cases point to this
  // buffer.
  char name[16] = "code";
  struct Case {
    const char* cls;
    std::vector<OAFieldEx> values;
    const char* field;  // read back: its text, then the quantity
    // Null for the sites, for which no quantity is read.
    const char *text, *quantity;
  };
  // The order is the test: each case differs from the one before it in one way, such as two fields
  // changing places, another class with the same field name, or other letter cases. The cases E
  // and F hold the same pointer as their field name, not a copy of the name.
  std::vector<Case> cases = {
      {"BOItem", {Str("code", "A"), Real("onHandQty", 1)}, "code", "A", "1"},
      {"BOItem", {Real("onHandQty", 2), Str("code", "B")}, "code", "B", "2"},
      {"BOSite", {Str("code", "S")}, "code", "S", nullptr},
      {"boitem", {Str("CODE", "C"), Real("onhandqty", 3)}, "code", "C", "3"},
      {"BOItem", {Str("[BOItem].code", "D")}, "code", "D", "0"},
      {"BOItem", {Str(name, "E")}, "code", "E", "0"},
      {"BOItem", {Str(name, "F")}, "description", "F", "0"},
      {"BOSite", {Str("code", "T")}, "code", "T", nullptr},
      {"BOItem", {Str("code", "G"), Real("onHandQty", 4)}, "code", "G", "4"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // Case 6 now names the description although its values were built when the buffer still said
    // "code". A lookup remembered by the pointer alone would store "F" in the code.
    if (i == 6) std::strcpy(name, "description");  // the same buffer, another name
    int32_t id = -1;
    ASSERT_EQ(Create(trn, c.cls, c.values, &id), 0) << i;
    EXPECT_EQ(Get(trn, id, c.field), c.text) << i;
    if (c.quantity) EXPECT_EQ(Get(trn, id, "onHandQty"), c.quantity) << i;
    // Shows that "F" went into the description only.
    if (i == 6) EXPECT_EQ(Get(trn, id, "code"), "null") << i;
  }
  // One letter more or one less than a known name must not match, neither for fields nor, two
  // lines on, for classes.
  EXPECT_EQ(Create(trn, "BOItem", {Str("codex", "X")}), OA_UNDEFINED);
  EXPECT_EQ(Create(trn, "BOItem", {Str("cod", "X")}), OA_UNDEFINED);
  EXPECT_EQ(Create(trn, "BOItems", {Str("code", "X")}), OA_UNDEFINED);
  int32_t id = -1;
  // After the three refused names a correct create must still find its field.
  ASSERT_EQ(Create(trn, "BOItem", {Str("code", "H")}, &id), 0);
  EXPECT_EQ(Get(trn, id, "code"), "H");
}

// Two transactions change the same field; the second commits in the mode without restart and must
// afterwards be as if it had never changed anything.
TEST_F(TransactionTest, AFailedCommitWithoutRestartDropsTheChanges) {
  const OAHandle one = Start(root), two = Start(root);
  ASSERT_EQ(Set(one, 21, {Str("code", "first")}), 0);
  ASSERT_EQ(Set(two, 21, {Str("code", "second")}), 0);
  ASSERT_EQ(Commit(one), 0);
  EXPECT_EQ(Commit(two, ovapicfNormal), OA_COMMIT_CONFLICT);
  // Its own "second" is gone, so the read goes through to the value the other transaction stored.
  EXPECT_EQ(Get(two, 21, "code"), "first");
  EXPECT_EQ(Commit(two), 0) << "nothing left to commit";
  EXPECT_EQ(Get(root, 21, "code"), "first");
}

// Brings about one plain conflict and then looks at the error record itself, where the other tests
// compare only its code and object.
TEST_F(TransactionTest, ConflictErrorsHaveTheirSeverityAndText) {
  const OAHandle one = Start(root), two = Start(root);
  ASSERT_EQ(Set(one, 21, {Str("code", "first")}), 0);
  ASSERT_EQ(Set(two, 21, {Str("code", "second")}), 0);
  ASSERT_EQ(Commit(one), 0);
  ASSERT_EQ(Commit(two), OA_COMMIT_CONFLICT);
  int32_t count = 0;
  const OAError* errors = OAGetLastErrors(two, &count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(errors[0].severity, 1);
  EXPECT_EQ(errors[0].classId, 40);
  // Formatted before the next OAGetLastErrors call, as that call empties the list the record came
  // from.
  EXPECT_EQ(Text(OAFormatError(admin, &errors[0], 1)),
            "Changes committed by another transaction conflict with this transaction. (BOSite 21)");
  OAGetLastErrors(two, &count);
  EXPECT_EQ(count, 0) << "errors are handed out once";
}

// A quantity below its field's minimum is refused at the commit, as a missing
// required value is, and the error names the object and the field.
TEST_F(TransactionTest, OrderQuantitiesBelowZeroAreRefusedAtTheCommit) {
  // The same value maker serves both classes, since each has a field called "quantity".
  auto quantity = [](double value) { return Real("quantity", value); };
  struct Case {
    const char* cls;
    double value;
    int32_t status;
  };
  // Zero itself is allowed: -0.5 is refused, 0 and 2.5 are stored. Two classes are tried, so the
  // rule does not hang on one of them.
  const Case cases[] = {
      {"BOPurchaseOrder", -5, OA_VALUE_BELOW_MINIMUM},   {"BOCustomerOrderLine", -0.5, OA_VALUE_BELOW_MINIMUM},
      {"BOPurchaseOrder", 0, 0},                         {"BOCustomerOrderLine", 2.5, 0},
  };
  for (const Case& c : cases) {
    const OAHandle trn = Start(root);
    int32_t order = -1;
    // The create takes the value without complaint; only the commit compares it with the minimum,
    // so a wrong value may stand in a transaction for a while.
    ASSERT_EQ(Create(trn, c.cls, {Str("code", "Q-1"), quantity(c.value)}, &order), 0) << c.cls;
    EXPECT_EQ(Commit(trn), c.status) << c.cls << " " << c.value;
    int32_t count = 0;
    const OAError* errors = OAGetLastErrors(trn, &count);
    if (c.status == 0) {
      EXPECT_EQ(count, 0);
    } else {
      ASSERT_EQ(count, 1);
      EXPECT_EQ(Text(OAFormatError(admin, &errors[0], 1)),
                QStringLiteral("A value is below its field's minimum. (%1 %2.quantity)").arg(c.cls).arg(order));
      // Set right, the same changes commit.
      ASSERT_EQ(Set(trn, order, {quantity(1)}), 0);
      EXPECT_EQ(Commit(trn), 0);
    }
    // Accepted orders keep the case's value; the refused ones read 1, which was set before the
    // second commit.
    EXPECT_EQ(Get(root, order, "quantity"), c.status == 0 ? QString::number(c.value) : QStringLiteral("1"));
  }
}

// Makes one change of each kind, a create, a write, a destroy and links, and one write that is
// refused, then expects the rollback to undo all of it within the same open transaction.
TEST_F(TransactionTest, RollbackLeavesNothing) {
  const OAHandle trn = Start(root);
  int32_t created = -1;
  ASSERT_EQ(Create(trn, "BOItem", {Str("code", "Temp")}, &created), 0);
  ASSERT_EQ(Set(trn, 21, {Str("code", "changed")}), 0);
  ASSERT_EQ(Destroy(trn, 51), 0);
  // Setup class 60 is linked to 70 already, so this adds nothing; undoing the link to 61 below
  // brings the count from 2 to 1, which the rollback must bring back to 2.
  ASSERT_EQ(OACreateNewLink(trn, 70, "setupClassApplyPV", 60), 0);
  ASSERT_EQ(OADestroyLink(trn, 70, "setupClassApplyPV", 61), 0);
  // Refused because others refer to site 21. The refusal leaves an error in the list, so the check
  // after the rollback has something to find cleared.
  EXPECT_EQ(Destroy(trn, 21), OA_DELETE_REFUSED);

  ASSERT_EQ(OARollback(trn), 0);
  EXPECT_TRUE(Errors(trn).isEmpty()) << "a rollback clears the errors";
  EXPECT_EQ(Get(trn, created, "code"), "(none)");
  EXPECT_EQ(Get(trn, 21, "code"), "North");
  EXPECT_EQ(Get(trn, 51, "code"), "Loose");
  EXPECT_EQ(Get(trn, 70, "setupClassApplyPV.Count()"), "2");
  // The transaction can still be used, and this commit has nothing to store; if a change had been
  // left over, the reads from the root would show it.
  ASSERT_EQ(Commit(trn), 0);
  EXPECT_EQ(Get(root, 21, "code"), "North");
  EXPECT_EQ(Get(root, 70, "setupClassApplyPV.Count()"), "2");
}

// Follows two nested transactions through a plain commit, a conflict between child and parent, and
// an object that lives only between them. The child stays open throughout and is used again after
// each commit or rollback.
TEST_F(TransactionTest, AChildCommitsIntoItsParent) {
  const OAHandle parent = Start(root), child = Start(parent);
  int32_t created = -1;
  ASSERT_EQ(Set(parent, 21, {Str("code", "parent")}), 0);
  EXPECT_EQ(Get(child, 21, "code"), "parent") << "a child sees its parent's changes";
  ASSERT_EQ(Create(child, "BOItem", {Str("code", "Child")}, &created), 0);
  ASSERT_EQ(Set(child, 21, {Str("description", "child")}), 0);
  // What the child made stays hidden from its parent until the child commits.
  EXPECT_EQ(Get(parent, created, "code"), "(none)");
  EXPECT_EQ(Get(parent, 21, "description"), "It's \"north\"\tand more");

  ASSERT_EQ(Commit(child), 0);
  EXPECT_EQ(Get(parent, created, "code"), "Child");
  EXPECT_EQ(Get(parent, 21, "description"), "child");
  // The child changed only the description, so its commit must not overwrite the code that the
  // parent had changed itself.
  EXPECT_EQ(Get(parent, 21, "code"), "parent");
  EXPECT_EQ(Get(root, created, "code"), "(none)") << "the database only with the parent's commit";

  // A child whose parent changed the same object since: a conflict, and the parent keeps its own.
  ASSERT_EQ(Set(child, 21, {Str("code", "child again")}), 0);
  // The parent's write comes after the child's, so the child's change no longer rests on the
  // parent's current state of the object.
  ASSERT_EQ(Set(parent, 21, {Str("code", "parent again")}), 0);
  EXPECT_EQ(Commit(child), OA_COMMIT_CONFLICT);
  EXPECT_EQ(Get(parent, 21, "code"), "parent again");
  // The child still holds its refused change; without this rollback its next commit would meet the
  // same conflict.
  ASSERT_EQ(OARollback(child), 0);

  // An object made in the parent and destroyed in the child is never stored,
  // nor is the parent's link to it.
  int32_t temp = -1;
  // Made in the parent after the child was started; the child sees it all the same and can destroy
  // it.
  ASSERT_EQ(Create(parent, "BOSetupClass", {Str("code", "Temp")}, &temp), 0);
  ASSERT_EQ(OACreateNewLink(parent, 70, "setupClassApplyPV", temp), 0);
  ASSERT_EQ(Destroy(child, temp), 0);
  ASSERT_EQ(Commit(child), 0);
  // 60 and 61 remain. The link to the temporary class had made it three, and it went with the
  // object.
  EXPECT_EQ(Get(parent, 70, "setupClassApplyPV.Count()"), "2");
  ASSERT_EQ(Commit(parent), 0);
  EXPECT_EQ(Get(root, created, "code"), "Child");
  EXPECT_EQ(Get(root, 21, "code"), "parent again");
  EXPECT_EQ(Get(root, 21, "description"), "child") << "the fields a child changed are stored with the parent's";
  EXPECT_EQ(Get(root, temp, "code"), "(none)");
}

TEST_F(TransactionTest, ChangedFieldsLieOverTheStoredOnesInReadsSearchesAndTheStore) {
  const OAHandle trn = Start(root);
  // Texts keep every character, and an empty text stays apart from none.
  int32_t item = -1;
  // Letters of two, three and four bytes in UTF-8, the last of which takes two units in a QString,
  // so a lost or split character shows.
  ASSERT_EQ(Create(trn, "BOItem", {Str("code", "Zürich ✓ 😀"), Str("description", "Ωmega")}, &item), 0);
  ASSERT_EQ(Set(trn, item, {Str("description", "")}), 0);
  // Of a stored object only what changed is held: the rest still reads through.
  ASSERT_EQ(Set(trn, 21, {Str("description", nullptr)}), 0);

  struct Read {
    int32_t id;
    const char* field;
    QString value;
  };
  // The same table is read now and again after the restart, so it holds only values that the steps
  // in between leave alone or put back.
  const Read reads[] = {{item, "code", "Zürich ✓ 😀"}, {item, "description", ""},
                        {21, "description", "null"}, {21, "code", "North"}, {21, "siteGroupP", "20"},
                        {20, "sitePV.Count()", "1"}};
  for (const Read& r : reads) EXPECT_EQ(Get(trn, r.id, r.field), r.value) << r.id << "." << r.field;

  // A search by the reference follows the change of it, and only then.
  ASSERT_EQ(Set(trn, 21, {Ref("siteGroupP", OA_INVALID_RECORD_ID)}), 0);
  // Clearing the reference takes site 21 out of group 20 for this transaction; the root still
  // counts it, since nothing is committed yet.
  EXPECT_EQ(Get(trn, 20, "sitePV.Count()"), "0");
  EXPECT_EQ(Get(root, 20, "sitePV.Count()"), "1");
  // Set back to the stored value, so the count returns to 1 and the table above still holds when
  // it is read again.
  ASSERT_EQ(Set(trn, 21, {Ref("siteGroupP", 20)}), 0);
  EXPECT_EQ(Get(trn, 20, "sitePV.Count()"), "1");

  ASSERT_EQ(Commit(trn), 0);
  // A later change starts from the versions that commit stored.
  const OAHandle later = Start(root);
  // The values are those already there, since the table is compared again at the end. What matters
  // is that the write starts from the new version; one remembered from before the commit would be
  // a conflict.
  ASSERT_EQ(Set(later, item, {Str("description", "")}), 0);
  ASSERT_EQ(Set(later, 21, {Str("description", nullptr)}), 0);
  EXPECT_EQ(Commit(later), 0) << Errors(later).join(u' ').toStdString();

  orvane::EmbeddedServer::Instance().Start();
  const OAHandle again = OAGetRootTrn(AdminSession());
  for (const Read& r : reads) EXPECT_EQ(Get(again, r.id, r.field), r.value) << r.id << "." << r.field;
}

// A cursor hands out the stored version of each record, whichever way it
// reads it: a block of the record's own fields, a block read as whole rows
// (a field through a reference), the rows a filtered search carries, or the
// record alone. Each commit of the object moves it by one, a rollback leaves
// it, and another writer of the file's version shows once the store's shared
// read has ended.
TEST_F(TransactionTest, ACursorHandsOutTheStoredVersionHoweverItReadsTheRecord) {
  // Reads the version of site 21 in three ways of opening a cursor and twice with each: once while
  // walking all records and once after jumping to the record. The result is six numbers that must
  // agree.
  auto versions = [&]() {
    struct Way {
      std::vector<OAString> fields;
      const char* code;  // a condition on the code; none: every site
    };
    const Way ways[] = {{{"description"}, nullptr}, {{"siteGroupP.code", "description"}, nullptr},
                        {{"description"}, "North"}};
    std::vector<int64_t> out;
    for (const Way& way : ways) {
      OAHandle sort = OA_NULL_HANDLE;
      OAHandle condition = OA_NULL_HANDLE;
      // The filter is on the code, which the cursor does not ask for, and the sort is on the code
      // as well, so the search must read more than the requested field.
      if (way.code) {
        OAField code{};
        code.type = OA_TYPE_STRING;
        code.value.asString = way.code;
        condition = OAMakeNewCondition("code", ovapicoEqual, &code, ovapicmpaValue);
        sort = OAGetNewSortHandle();
        OASetFilterCondition(sort, condition);
        OAAddSortField(sort, "code", ovapisoAscending);
      }
      const OAHandle cursor =
          OACreateCursor(root, "BOSite", way.fields.data(), int32_t(way.fields.size()), "", sort);
      EXPECT_NE(cursor, OA_NULL_HANDLE);
      OARecordValues record{};
      // Stays -1 when the walk never meets site 21, which no stored version equals here, so a
      // cursor that skips the record fails the comparison.
      int64_t walked = -1;
      while (OAGetNextRecord(cursor, &record) == 0)
        if (record.recordId == 21) walked = record.version;
      out.push_back(walked);
      // Jumping to the record and asking for its values reads it apart from the walk that has just
      // ended.
      EXPECT_EQ(OAGotoRecordID(cursor, 21), 0);
      EXPECT_EQ(OAGetCurrentValues(cursor, &record), 0);
      out.push_back(record.version);
      // The cursor was opened with the sort handle, and the sort with the condition, so they are
      // released in the opposite order.
      OAReleaseCursor(cursor);
      if (sort) OAReleaseSortHandle(sort);
      if (condition) OAReleaseCondition(condition);
    }
    return out;
  };
  // Six for three ways times two reads; a further way in the table above needs this number changed
  // too.
  auto all = [](int64_t version) { return std::vector<int64_t>(6, version); };
  const std::vector<int64_t> before = versions();
  ASSERT_GT(before[0], 0);
  // The starting version is not fixed here, only that all six reads agree on it. Later checks
  // count from it.
  EXPECT_EQ(before, all(before[0]));

  const OAHandle changed = Start(root);
  ASSERT_EQ(Set(changed, 21, {Str("description", "once")}), 0);
  ASSERT_EQ(Commit(changed), 0);
  EXPECT_EQ(versions(), all(before[0] + 1));

  const OAHandle undone = Start(root);
  ASSERT_EQ(Set(undone, 21, {Str("description", "undone")}), 0);
  // Site 22 is changed too, so the rollback has more than one object to forget.
  ASSERT_EQ(Set(undone, 22, {Str("description", "undone")}), 0);
  ASSERT_EQ(OARollback(undone), 0);
  EXPECT_EQ(versions(), all(before[0] + 1));

  WriteAsAnotherProcess("UPDATE \"c_BOSite\" SET \"$version\" = \"$version\" + 4 WHERE id = 21");
  std::this_thread::sleep_for(std::chrono::milliseconds(60));  // past the store's shared read
  // One from the commit and four from the other writer: a version of 1 at the start would be 2
  // after the commit, still 2 after the rollback, and 6 now.
  EXPECT_EQ(versions(), all(before[0] + 5));
}

TEST_F(TransactionTest, VersionsChangedByAnotherWriterOfTheFileAreSeen) {
  ASSERT_EQ(Get(root, 40, "code"), "Bolt");  // the store has read its objects
  // Raises the version by one, as a commit of the server does, together with the description; a
  // change without a new version would go unnoticed by the conflict check.
  auto otherWriter = [&](const char* description) {
    WriteAsAnotherProcess(QStringLiteral("UPDATE \"c_BOItem\" SET \"$version\" = \"$version\" + 1, "
                                         "description = '%1' WHERE id = 40")
                              .arg(QString::fromLatin1(description))
                              .toUtf8());
    std::this_thread::sleep_for(std::chrono::milliseconds(60));  // past the store's shared read
  };

  // Changed there before this change: no conflict, and their field stays.
  otherWriter("theirs");
  const OAHandle first = Start(root);
  // Only the code is written, so the description read from the other writer's row must stay when
  // this commit stores the object.
  ASSERT_EQ(Set(first, 40, {Str("code", "mine")}), 0);
  EXPECT_EQ(Commit(first), 0) << Errors(first).join(u' ').toStdString();
  EXPECT_EQ(Get(root, 40, "code"), "mine");
  EXPECT_EQ(Get(root, 40, "description"), "theirs");

  // Changed there after this change: a conflict.
  const OAHandle second = Start(root);
  // Comes before the other writer's update, so the version this change rests on is one behind the
  // file's when the commit compares them.
  ASSERT_EQ(Set(second, 40, {Str("code", "again")}), 0);
  otherWriter("theirs again");
  EXPECT_EQ(Commit(second), OA_COMMIT_CONFLICT);
  EXPECT_EQ(Errors(second), QStringList{QStringLiteral("1038:40")});
  EXPECT_EQ(Get(root, 40, "code"), "mine");
}

// Takes resource 70 from its links to 60 and 61 to links to 61 and a new class, and tries the ways
// in which a link can be refused.
TEST_F(TransactionTest, NNLinksAreMadeAndUndoneByIndexName) {
  const OAHandle trn = Start(root);
  int32_t paint2 = -1;
  ASSERT_EQ(Create(trn, "BOSetupClass", {Str("code", "Paint 2")}, &paint2), 0);
  ASSERT_EQ(OACreateNewLink(trn, 70, "setupClassApplyPV", paint2), 0);
  // A second call answers 0 and changes nothing: the links are 60, 61 and the new one, and without
  // 60 the count is 2.
  EXPECT_EQ(OACreateNewLink(trn, 70, "setupClassApplyPV", paint2), 0) << "an existing link stays one";
  ASSERT_EQ(OADestroyLink(trn, 70, "setupClassApplyPV", 60), 0);
  EXPECT_EQ(Get(trn, 70, "setupClassApplyPV.Count()"), "2");
  // Also 2 here, but of other members. The counts alone cannot tell the two states apart, which is
  // why the end of the test asks for each link by its member.
  EXPECT_EQ(Get(root, 70, "setupClassApplyPV.Count()"), "2");

  // One call that must be refused; add chooses between making and undoing the link.
  struct Refused {
    int32_t master;
    const char* link;
    int32_t member;
    bool add;
    int32_t status;
  };
  // An object that is not there or is of the wrong class gives OA_RECORD_NOT_FOUND, whichever end
  // it is on. A name that is no N-N index gives OA_UNDEFINED, even where the field exists, as a
  // reference or a 1-N index does.
  for (const Refused& r : {Refused{70, "setupClassApplyPV", 60, false, OA_RECORD_NOT_FOUND},  // gone already
                           Refused{70, "setupClassApplyPV", 21, true, OA_RECORD_NOT_FOUND},   // not a setup class
                           Refused{70, "setupClassApplyPV", kNoSuchObject, true, OA_RECORD_NOT_FOUND},
                           Refused{kNoSuchObject, "setupClassApplyPV", 60, true, OA_RECORD_NOT_FOUND},
                           Refused{70, "siteP", 21, true, OA_UNDEFINED},        // a reference
                           Refused{21, "warehousePV", 30, true, OA_UNDEFINED},  // a 1-N index
                           Refused{70, "noSuchIndex", 60, true, OA_UNDEFINED}})
    EXPECT_EQ(r.add ? OACreateNewLink(trn, r.master, r.link, r.member) : OADestroyLink(trn, r.master, r.link, r.member),
              r.status)
        << r.master << " " << r.link << " " << r.member;
  EXPECT_EQ(OACreateNewLink(trn, 70, nullptr, 60), OA_UNDEFINED);
  // The root takes no writes, so this is refused before the link itself matters; 70 and 60 would
  // otherwise be a valid pair.
  EXPECT_EQ(OACreateNewLink(root, 70, "setupClassApplyPV", 60), OA_READ_ONLY_GRANTED);

  // Made and undone in one transaction: nothing to store.
  ASSERT_EQ(OACreateNewLink(trn, 70, "setupClassApplyPV", 60), 0);
  // The link to 60 was stored, then undone, made and undone again in this transaction, so the
  // commit must end up removing it once.
  ASSERT_EQ(OADestroyLink(trn, 70, "setupClassApplyPV", 60), 0);

  ASSERT_EQ(Commit(trn), 0);
  EXPECT_EQ(Get(root, 70, "setupClassApplyPV.Count()"), "2");
  EXPECT_EQ(Get(root, paint2, "code"), "Paint 2");
  // A new transaction reads what is stored: undoing a link succeeds only where there is one. It is
  // never committed, so it changes nothing.
  const OAHandle check = Start(root);
  EXPECT_EQ(OADestroyLink(check, 70, "setupClassApplyPV", paint2), 0) << "the new link is stored";
  EXPECT_EQ(OADestroyLink(check, 70, "setupClassApplyPV", 60), OA_RECORD_NOT_FOUND) << "the old one is gone";
}

// Links between setup classes and resources can be reached from both sides: setupClassApplyPV on
// resource 70 and productionResourceApplyPV on class 60 show the same link, and a change through
// one must be seen through the other.
TEST_F(TransactionTest, APairedIndexHoldsTheLinksOfTheOtherIndexFromItsMember) {
  const OAHandle trn = Start(root);
  EXPECT_EQ(Get(trn, 60, "productionResourceApplyPV.Count()"), "1");
  ASSERT_EQ(OADestroyLink(trn, 60, "productionResourceApplyPV", 70), 0);
  EXPECT_EQ(Get(trn, 70, "setupClassApplyPV.Count()"), "1");
  EXPECT_EQ(Get(trn, 60, "productionResourceApplyPV.Count()"), "0");
  // The link was undone from the side of 60 just before, so from the side of 70 there is nothing
  // left to undo.
  EXPECT_EQ(OADestroyLink(trn, 70, "setupClassApplyPV", 60), OA_RECORD_NOT_FOUND) << "one link, from either end";
  EXPECT_EQ(OACreateNewLink(trn, 60, "productionResourceApplyPV", 21), OA_RECORD_NOT_FOUND) << "not a resource";
  // 61 and 70 are linked in the plan data. Were the pair stored once for each direction, this call
  // would add a second link and the counts below would be 2.
  ASSERT_EQ(OACreateNewLink(trn, 61, "productionResourceApplyPV", 70), 0) << "linked already: stays one";
  ASSERT_EQ(Commit(trn), 0);
  EXPECT_EQ(Get(root, 70, "setupClassApplyPV.Count()"), "1");
  EXPECT_EQ(Get(root, 60, "productionResourceApplyPV.Count()"), "0");
  EXPECT_EQ(Get(root, 61, "productionResourceApplyPV.Count()"), "1");
}

// Builds two setup classes with values, and transitions between the values, so that destroying one
// class must go down two levels: class to values, values to transitions.
TEST_F(TransactionTest, ObjectsOwnedThroughACascadingReferenceGoWithTheirOwner) {
  const OAHandle trn = Start(root);
  int32_t a = -1, b = -1, other = -1, ab = -1, toA = -1, own = -1;
  ASSERT_EQ(Create(trn, "BOSetupValue", {Str("code", "A"), Ref("setupClassP", 60)}, &a), 0);
  ASSERT_EQ(Create(trn, "BOSetupValue", {Str("code", "B"), Ref("setupClassP", 60)}, &b), 0);
  ASSERT_EQ(Create(trn, "BOSetupValue", {Str("code", "X"), Ref("setupClassP", 61)}, &other), 0);
  // One transition from a to b, both owned by 60; the next crosses from a value of 61 to one of
  // 60; the last stays within 61. The first two must go with 60, the last must stay.
  ASSERT_EQ(Create(trn, "BOValueTransition", {Ref("setupValueFromP", a), Ref("setupValueToP", b)}, &ab), 0);
  ASSERT_EQ(Create(trn, "BOValueTransition", {Ref("setupValueFromP", other), Ref("setupValueToP", a)}, &toA), 0);
  ASSERT_EQ(Create(trn, "BOValueTransition", {Ref("setupValueFromP", other), Ref("setupValueToP", other)}, &own), 0);
  ASSERT_EQ(Commit(trn), 0);

  // Something else that refers to an owned object keeps the owner.
  const OAHandle refused = Start(root);
  int32_t start = -1;
  // A start value refers to the value of class 61 but is not owned by it, so the value cannot go,
  // and with it the class cannot either.
  ASSERT_EQ(Create(refused, "BOStartValue", {Ref("setupValueP", other), Ref("productionResourceP", 70)}, &start), 0);
  EXPECT_EQ(Destroy(refused, 61), OA_DELETE_REFUSED);
  // The refusal must leave the whole chain in place, the owned value included. This transaction is
  // never committed, so its start value does not trouble the next part.
  EXPECT_EQ(Get(refused, other, "code"), "X");

  // Started after the refused one and from the stored state, in which nothing outside refers to
  // the values of 60.
  const OAHandle going = Start(root);
  ASSERT_EQ(Destroy(going, 60), 0);
  ASSERT_EQ(Commit(going), 0);
  // The crossing transition goes although its other end, a value of class 61, remains: losing one
  // of its two owners is enough.
  for (int32_t id : {60, a, b, ab, toA}) EXPECT_EQ(Get(root, id, "id"), "(none)") << id;
  for (int32_t id : {61, other, own}) EXPECT_NE(Get(root, id, "id"), "(none)") << id;
  EXPECT_EQ(Get(root, 70, "setupClassApplyPV.Count()"), "1");
}

// Compares destroying a single object with destroying a whole class: each has its own error code,
// and in both nothing is destroyed when something that would stay refers to an object that would
// go.
TEST_F(TransactionTest, DestroyingWhatOthersReferToIsRefusedWithErrors) {
  const OAHandle trn = Start(root);
  EXPECT_EQ(Destroy(trn, 21), OA_DELETE_REFUSED);
  EXPECT_EQ(Errors(trn), QStringList{"1033:21"});
  EXPECT_EQ(Get(trn, 21, "code"), "North");

  // Starts at -1 so that the 0 expected after the refusal must have been written by the call.
  int32_t count = -1;
  EXPECT_EQ(OADestroyAll(trn, "BOSite", OA_NULL_HANDLE, &count), OA_DELETE_REFUSED_ERRORS);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(Errors(trn), QStringList{"1037:21"}) << "one error for each object that others refer to";
  // Nothing refers to site 22, so on its own it could go, yet it must stay because 21 cannot. Its
  // code is made of quotes and SQL text, which must come back as plain characters.
  EXPECT_EQ(Get(trn, 22, "code"), "x'); DROP TABLE \"c_BOSite\"; --") << "all or nothing";

  // Referred to only by objects that go too.
  ASSERT_EQ(Set(trn, 21, {Ref("siteGroupP", OA_INVALID_RECORD_ID)}), 0);
  int32_t child = -1;
  // The new group refers to group 20, but as both are destroyed in the same call, that reference
  // is no obstacle; hence the count of 2. Site 21 was taken out of the group just above, as it
  // would have stayed and held it.
  ASSERT_EQ(Create(trn, "BOSiteGroup", {Str("code", "Sub"), Ref("siteGroupParentP", 20)}, &child), 0);
  EXPECT_EQ(OADestroyAll(trn, "BOSiteGroup", OA_NULL_HANDLE, &count), 0);
  EXPECT_EQ(count, 2);

  // A class with its descendants; their N-N links go with them.
  EXPECT_EQ(OADestroyAll(trn, "BOWarehouseItem", OA_NULL_HANDLE, &count), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(OADestroyAll(trn, "BOSetupClass", OA_NULL_HANDLE, &count), 0);
  EXPECT_EQ(count, 2);
  // Both of the resource's links went with the setup classes 60 and 61, while resource 70 itself
  // stays.
  EXPECT_EQ(Get(trn, 70, "setupClassApplyPV.Count()"), "0");
  EXPECT_EQ(OADestroyAll(trn, "NoSuchClass", OA_NULL_HANDLE, &count), OA_UNDEFINED);

  ASSERT_EQ(Commit(trn), 0);
  for (int32_t id : {20, 50, 51, 60, 61}) EXPECT_EQ(Get(root, id, "id"), "(none)") << id;
  EXPECT_EQ(Get(root, 70, "setupClassApplyPV.Count()"), "0");
  EXPECT_EQ(Get(root, 21, "siteGroupP"), "null");
}

// One session subscribes and another one's transactions commit. The events arrive on a library
// thread in the log, and the test compares the class ids they carry.
TEST_F(TransactionTest, ACommitSendsClassEventsToSubscribers) {
  const OAHandle planner = LogOn("planner", "plan");
  ASSERT_NE(planner, OA_NULL_HANDLE);
  // Must outlive the registration, since the library holds its address; the last statement of the
  // test takes the callback away.
  ClassEventLog log;
  ASSERT_EQ(OARegisterEventCallback(planner, &ClassEventLog::Callback, &log), 0);
  const int32_t all = OA_TRIGGER_INSERT | OA_TRIGGER_UPDATE | OA_TRIGGER_DELETE;
  // The masks combine the kinds of change asked for: every kind for sites, only new objects for
  // items, only changes for resources. The later steps rest on these differences.
  ASSERT_EQ(OASubscribeToTableTriggers(planner, "BOSite", all, 1), 0);
  ASSERT_EQ(OASubscribeToTableTriggers(planner, "BOItem", OA_TRIGGER_INSERT, 1), 0);
  ASSERT_EQ(OASubscribeToTableTriggers(planner, "BOResource", OA_TRIGGER_UPDATE, 1), 0);
  EXPECT_EQ(OASubscribeToTableTriggers(planner, "NoSuchClass", 7, 1), OA_UNDEFINED);

  const OAHandle trn = Start(root), child = Start(trn);
  ASSERT_EQ(Set(child, 21, {Str("code", "child")}), 0);
  ASSERT_EQ(Commit(child), 0);                     // into the parent: no event
  ASSERT_EQ(Set(trn, 40, {Str("code", "Bolt 2")}), 0);  // an update of an item: not asked for
  ASSERT_EQ(Commit(trn), 0);
  // One event for the site, whose change came up from the child with this commit, and none for the
  // item's update. An event too many might arrive after this check, but would then stand in the
  // way of the three expected below.
  EXPECT_EQ(log.WaitFor(1), std::vector<int32_t>{40});

  // The link exists already, so this makes no change; undoing it in the next step does, and counts
  // as an update of resource 70, which gives the 31 below.
  ASSERT_EQ(OACreateNewLink(trn, 70, "setupClassApplyPV", 60), 0);  // nothing new
  ASSERT_EQ(OADestroyLink(trn, 70, "setupClassApplyPV", 60), 0);    // a link of a production resource
  // The subscription is for BOItem, and an object of a class below it is reported as well, with
  // 14, the id of the class subscribed to.
  ASSERT_EQ(Create(trn, "BOSKUItem", {Str("code", "Sku")}), 0);    // an item below BOItem
  ASSERT_EQ(Commit(trn), 0);
  auto values = log.WaitFor(3);
  // Ends the test before the sort, which must not start from begin() + 1 of an empty list.
  ASSERT_EQ(values.size(), 3u);
  // Only the last two are sorted: the 40 belongs to the earlier commit and must come first without
  // any help.
  std::sort(values.begin() + 1, values.end());  // one commit's events come in no set order
  EXPECT_EQ(values, (std::vector<int32_t>{40, 14, 31}));

  // After this the change of site 21 below must send nothing.
  ASSERT_EQ(OAUnsubscribeToTableTriggers(planner, "BOSite"), 0);
  ASSERT_EQ(Set(trn, 21, {Str("code", "again")}), 0);
  ASSERT_EQ(Commit(trn), 0);
  // Events keep their order: an event of the commit before would come first.
  ASSERT_EQ(Create(trn, "BOItem", {Str("code", "Fence")}), 0);
  ASSERT_EQ(Commit(trn), 0);
  values = log.WaitFor(4);
  ASSERT_EQ(values.size(), 4u);
  // The new item serves as a marker behind the site's commit. Had that commit still sent its
  // event, the fourth value would be 40 and not 14, so no waiting for silence is needed.
  EXPECT_EQ(values.back(), 14);
  std::lock_guard lock(log.mutex);
  for (const auto& e : log.entries) EXPECT_NE(e.thread, std::this_thread::get_id());
  OARegisterEventCallback(planner, nullptr, nullptr);
}

// Tries writes that the schema's access rules or the server's own fields forbid, then commits the
// same transaction to show that none of them left a change behind.
TEST_F(TransactionTest, TheServerRefusesWritesTheAccessDoesNotAllow) {
  const OAHandle trn = Start(root);
  struct Case {
    const char* what;
    // Kept as a function, so that each write runs in the loop and in the order of the table, on
    // which the list of errors below depends.
    std::function<int32_t()> write;
    int32_t status;
  };
  const Case cases[] = {
      {"object of a read-only class", [&] { return Create(trn, "BOWarehouseSupplyOrder", {Str("code", "W")}); },
       OA_ACCESS_DENIED},
      {"read-only field", [&] { return Set(trn, 21, {Str("uniqueCode", "u")}); }, OA_ACCESS_DENIED},
      {"read-only field at creation", [&] { return Create(trn, "BOSite", {Str("code", "S"), Str("uniqueCode", "u")}); },
       OA_ACCESS_DENIED},
      {"read-only field of a user", [&] { return Set(trn, 1, {Number("lastLogin", OA_TYPE_DATE_TIME, 5)}); },
       OA_ACCESS_DENIED},
      {"field the server fills", [&] { return Set(trn, 21, {Number("cls", OA_TYPE_ENUMERATED, 14)}); }, OA_UNDEFINED},
      {"object of a virtual class", [&] { return Create(trn, "BOOrder", {Str("code", "O")}); }, OA_UNDEFINED},
  };
  for (const Case& c : cases) EXPECT_EQ(c.write(), c.status) << c.what;
  // Only the four refusals for access are recorded, in the order they happened; the two
  // OA_UNDEFINED answers leave nothing. The record is -1 where a create was refused, as no object
  // and no id came of it.
  EXPECT_EQ(Errors(trn), (QStringList{"1040:-1", "1040:21", "1040:-1", "1040:1"}));
  ASSERT_EQ(Commit(trn), 0);
  // The site's unique code still equals its code, so the refused "u" was not stored.
  EXPECT_EQ(Get(root, 21, "uniqueCode"), Get(root, 21, "code"));
  EXPECT_EQ(Get(root, 21, "cls"), "40");
}

// uniqueCode is never written here; the server derives it from the code. The test reads it after
// each kind of event that could change it or wrongly leave it behind.
TEST_F(TransactionTest, TheUniqueCodeFollowsTheCode) {
  const OAHandle trn = Start(root);
  int32_t id = OA_INVALID_RECORD_ID;
  const OAFieldEx site[] = {Str("code", "S9")};
  // Calls the API directly with a plain array and its length, as a client written in C would.
  ASSERT_EQ(OACreateObject(trn, "BOSite", site, 1, &id), 0);
  EXPECT_EQ(Get(trn, id, "uniqueCode"), "S9") << "made";
  ASSERT_EQ(Set(trn, id, {Str("code", "S10")}), 0);
  EXPECT_EQ(Get(trn, id, "uniqueCode"), "S10") << "code changed";
  ASSERT_EQ(Set(trn, id, {Str("description", "d")}), 0);
  // A write of another field must neither clear the derived value nor take it back to "S9".
  EXPECT_EQ(Get(trn, id, "uniqueCode"), "S10") << "another field changed";
  ASSERT_EQ(Commit(trn), 0);
  EXPECT_EQ(Get(root, id, "uniqueCode"), "S10") << "committed";
  // Site 21 came in with the loaded data, so the rule has to hold for objects that no transaction
  // made as well.
  EXPECT_EQ(Get(root, 21, "uniqueCode"), Get(root, 21, "code")) << "loaded";
}

// An order's total quantity follows its quantity: at creation, on each change
// of the quantity, not on another field's, and into the store.
TEST_F(TransactionTest, TheTotalQuantityFollowsTheQuantity) {
  const OAHandle trn = Start(root);
  int32_t id = OA_INVALID_RECORD_ID;
  const OAFieldEx order[] = {Str("code", "PO-1"), Ref("warehouseItemP", 50), Real("quantity", 150),
                             Number("dueDate", OA_TYPE_DATE_TIME, 4102444800)};
  ASSERT_EQ(OACreateObject(trn, "BOPurchaseOrder", order, 4, &id), 0);
  // The create names only the quantity, and the total must be there at once, before a commit.
  EXPECT_EQ(Get(trn, id, "totalQty").toDouble(), 150.0) << "made";
  ASSERT_EQ(Set(trn, id, {Real("quantity", 777)}), 0);
  EXPECT_EQ(Get(trn, id, "totalQty").toDouble(), 777.0) << "quantity changed";
  ASSERT_EQ(Set(trn, id, {Str("code", "PO-2")}), 0);
  EXPECT_EQ(Get(trn, id, "totalQty").toDouble(), 777.0) << "another field changed";
  // Refused with the status for access, and the read after the commit still finds 777, so the 5
  // went nowhere.
  EXPECT_EQ(Set(trn, id, {Real("totalQty", 5)}), OA_ACCESS_DENIED) << "kept by the server only";
  ASSERT_EQ(Commit(trn), 0) << Errors(trn).join(u' ').toStdString();
  EXPECT_EQ(Get(root, id, "totalQty").toDouble(), 777.0) << "committed";
}

// Goes through refused values, then accepted values of several types, then the checks that wait
// for the commit, and last the handle of a destroyed object.
TEST_F(TransactionTest, WritesCheckTheirValues) {
  const OAHandle trn = Start(root);
  struct Case {
    const char* what;
    OAFieldEx value;
    int32_t status;
  };
  OAFieldEx wrongType = Number("code", OA_TYPE_INTEGER, 3);
  // A null name, where the other cases have a name that is wrong or of the wrong kind.
  OAFieldEx unnamed = Str(nullptr, "x");
  // 101 characters, one more than the field takes.
  const QByteArray tooLong(101, 'x');
  const Case cases[] = {
      {"unknown field", Str("noSuchField", "x"), OA_UNDEFINED},
      {"no name", unnamed, OA_UNDEFINED},
      {"another type", wrongType, OA_UNDEFINED},
      {"the record id", Number("id", OA_TYPE_RECORD_ID, 5), OA_UNDEFINED},
      {"an index", Number("warehousePV", OA_TYPE_INDEX, 30), OA_UNDEFINED},
      {"longer than its field", Str("code", tooLong.constData()), OA_OUT_OF_BOUNDS},
      {"reference to nothing", Ref("siteGroupP", kNoSuchObject), OA_RECORD_NOT_FOUND},
      {"reference to another class", Ref("siteGroupP", 21), OA_RECORD_NOT_FOUND},
  };
  // Each write carries a valid description in front of the bad value. If values were stored one by
  // one as they are checked, the "kept?" would stay, and the read below would find it.
  for (const Case& c : cases) EXPECT_EQ(Set(trn, 21, {Str("description", "kept?"), c.value}), c.status) << c.what;
  EXPECT_EQ(Get(trn, 21, "description"), "It's \"north\"\tand more") << "a refused write changes nothing";

  // Values of each type go in and come back; reserved values store none.
  OAFieldEx cost{};
  cost.name = "standardCost";
  cost.field.type = OA_TYPE_CURRENCY;
  cost.field.value.asDouble = 2.5;
  OAFieldEx nothing{};
  // OA_TYPE_NULL clears a field whatever type it has, so no value needs to be given with it.
  nothing.name = "UOM";
  nothing.field.type = OA_TYPE_NULL;
  ASSERT_EQ(Set(trn, 50, {cost, nothing, Number("leadTime", OA_TYPE_DURATION, OA_INVALID_DURATION),
                          Number("constraintType", OA_TYPE_ENUMERATED, 3), Ref("siteP", OA_INVALID_RECORD_ID)}),
            0);
  // Read from the transaction that wrote them; the commit comes only later, and the first try of
  // it is refused.
  EXPECT_EQ(Get(trn, 50, "standardCost"), "2.5");
  EXPECT_EQ(Get(trn, 50, "UOM"), "null");
  EXPECT_EQ(Get(trn, 50, "leadTime"), QString::number(OA_INVALID_DURATION));
  EXPECT_EQ(Get(trn, 50, "constraintType"), "3");
  EXPECT_EQ(Get(trn, 50, "siteP"), "null");

  // Defaults and required fields: checked when the changes reach the database.
  int32_t warehouse = -1;
  ASSERT_EQ(Create(trn, "BOWarehouse", {Str("code", "W-2")}, &warehouse), 0);
  // The default is there straight after the create, so a transaction sees it before anything is
  // stored.
  EXPECT_EQ(Get(trn, warehouse, "nettable"), "1");
  // The warehouse has no site, which only the commit objects to; it can therefore be made first
  // and completed later.
  EXPECT_EQ(Commit(trn), OA_REQUIRED_FIELD_MISSING);
  EXPECT_EQ(Errors(trn), QStringList{QStringLiteral("1039:%1").arg(warehouse)});
  // The changes to item 50 are in the same commit and valid by themselves, yet they must wait as
  // well.
  EXPECT_EQ(Get(root, 50, "standardCost"), "1.25") << "nothing of it is stored";
  // Supplies the required reference; everything else was kept by the transaction, so the next
  // commit stores both the warehouse and the changes to 50.
  ASSERT_EQ(Set(trn, warehouse, {Ref("siteP", 21)}), 0);
  ASSERT_EQ(Commit(trn), 0);
  EXPECT_EQ(Get(root, warehouse, "siteP.code"), "North");

  // A destroyed object's handle reads nothing.
  const OAHandle item = OAGetObject(trn, 51);
  ASSERT_EQ(OADestroyObject(item), 0);
  const OAField* values = nullptr;
  const OAString names[] = {"code"};
  EXPECT_EQ(OAGetValues(item, names, 1, &values), OA_RECORD_NOT_FOUND);
  EXPECT_EQ(OADestroyObject(item), OA_RECORD_NOT_FOUND);
  OAReleaseObject(item);
}

// The log of a commit too large for it is copied into the database file
// after the commit without another call; a stop right after such a commit
// leaves every row in the file and no log.
TEST_F(TransactionTest, ALargeCommitsLogReachesTheFileAfterItAndGoesWhenTheServerStops) {
  const QString file = DataDir() + QStringLiteral("/plan01.odb");
  // Makes each row large: 20 000 descriptions alone come to 4 800 000 bytes, which is above the
  // growth of 4 000 000 that the test waits for.
  const QByteArray description(240, 'd');
  // 20 000 rows of some 270 bytes: more than the log's 1 000 pages of 4 KiB.
  const auto load = [&](const char* prefix) {
    // An ASSERT in here leaves only this function, not the test, which then fails at the sizes and
    // counts further down.
    const OAHandle trn = Start(root);
    for (int i = 0; i < 20000; ++i) {
      // Must stay in a variable until the create has returned, as the value refers to its bytes.
      const QByteArray code = prefix + QByteArray::number(i);
      ASSERT_EQ(Create(trn, "BOItem", {Str("code", code.constData()), Str("description", description.constData())}), 0);
    }
    ASSERT_EQ(Commit(trn), 0);
  };
  const qint64 before = QFileInfo(file).size();
  load("L");
  // The copying happens in its own time after the commit, so the file's size is polled every 5 ms,
  // for ten seconds at most. No API call is made in the loop, which could otherwise be what sets
  // the copying off.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (QFileInfo(file).size() < before + 4'000'000 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GE(QFileInfo(file).size(), before + 4'000'000) << "the rows reached the file";
  EXPECT_EQ(Get(root, 21, "code"), "North") << "the store goes on meanwhile";

  // The second load is followed by the stop at once, so this time the log may still hold rows when
  // the server goes down.
  load("M");
  orvane::EmbeddedServer::Instance().Stop();
  // In its write-ahead mode SQLite keeps the log beside the database under this name and deletes
  // it when the last connection closes after copying everything.
  EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-wal")));
  sqlite3* db = nullptr;
  // Opened only once the server has stopped, and for reading only, so the count shows what the
  // stop left in the file.
  ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* count = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM \"c_BOItem\" WHERE description IS NOT NULL AND "
                                   "(code LIKE 'L%' OR code LIKE 'M%')", -1, &count, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(db);
  ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
  // Two loads of 20 000 rows each; the prefixes L and M keep the plan's own items out of the
  // count.
  EXPECT_EQ(sqlite3_column_int(count, 0), 40000);
  sqlite3_finalize(count);
  sqlite3_close(db);
  // Leaves the server running again, as it was when the test began; the file is closed by then.
  orvane::EmbeddedServer::Instance().Start();
}

// A create stores each value as a write of the same value would, whatever its
// type, a reserved value or a text that is not ASCII.
TEST_F(TransactionTest, ACreateStoresItsValuesAsAWriteOfThemWould) {
  const OAHandle trn = Start(root);
  // Currency and double share the same member, so only the tag is exchanged.
  OAFieldEx cost = Real("standardCost", 2.5);
  cost.field.type = OA_TYPE_CURRENCY;
  OAFieldEx nothing{};
  nothing.name = "ERPItemType";
  nothing.field.type = OA_TYPE_NULL;
  OAFieldEx review{};
  review.name = "nextReviewDate";
  review.field.type = OA_TYPE_DATE_TIME;
  // A date-time has its value in asInt64, and this number is too large for 32 bits, so a cut on
  // the way to the store would show.
  review.field.value.asInt64 = 4102444800;
  // Holds the awkward values on purpose: an empty text, characters of two and three bytes, a
  // reference and a duration given as none, a negative number, and a boolean given as 5.
  const std::vector<OAFieldEx> values = {
      Str("description", ""), Str("UOM", "m\xc2\xb3 \xe2\x82\xac"), Real("onHandQty", 12.5), Ref("siteP", 21),
      Ref("warehouseP", OA_INVALID_RECORD_ID), Number("constraintType", OA_TYPE_ENUMERATED, 3),
      Number("constraintTimeFence", OA_TYPE_DURATION, 3600), Number("leadTime", OA_TYPE_DURATION, OA_INVALID_DURATION),
      cost, Number("lotSize", OA_TYPE_INTEGER, -7), Number("nettable", OA_TYPE_BOOLEAN, 5), review, nothing};
  // The first item gets everything in its create; the second is made with the code alone and gets
  // the rest by a write. Both have the same code, so their derived unique codes can be compared
  // too.
  std::vector<OAFieldEx> made = values;
  made.insert(made.begin(), Str("code", "WI-made"));
  int32_t created = -1, written = -1;
  ASSERT_EQ(Create(trn, "BOWarehouseItem", made, &created), 0);
  ASSERT_EQ(Create(trn, "BOWarehouseItem", {Str("code", "WI-made")}, &written), 0);
  ASSERT_EQ(Set(trn, written, values), 0);
  ASSERT_EQ(Commit(trn), 0) << Errors(trn).join(u' ').toStdString();
  // Includes fields that neither way was given: the unique code, a default and the class id must
  // agree as well.
  const char* fields[] = {"code", "uniqueCode", "description", "UOM", "ERPItemType", "onHandQty", "siteP",
                          "warehouseP", "constraintType", "constraintTimeFence", "leadTime", "standardCost",
                          "lotSize", "nettable", "nextReviewDate", "PVOUserControlled", "cls"};
  for (const char* field : fields) EXPECT_EQ(Get(root, created, field), Get(root, written, field)) << field;
  // The comparison above would also pass if both ways were wrong alike, so the values are now
  // checked against what was given.
  EXPECT_EQ(Get(root, created, "UOM"), QString::fromUtf8("m\xc2\xb3 \xe2\x82\xac"));
  EXPECT_EQ(Get(root, created, "uniqueCode"), "WI-made");
  // The 5 is stored as a plain true.
  EXPECT_EQ(Get(root, created, "nettable"), "1");
  EXPECT_EQ(Get(root, created, "lotSize"), "-7");
  EXPECT_EQ(Get(root, created, "siteP"), "21");
  EXPECT_EQ(Get(root, created, "description"), "");
  EXPECT_EQ(Get(root, created, "ERPItemType"), "null");
  EXPECT_EQ(Get(root, created, "leadTime"), QString::number(OA_INVALID_DURATION)) << "given none: not the default";
  EXPECT_EQ(Get(root, created, "PVOUserControlled"), "0") << "not given: the default";
}

// A create checks its values as a write does; one refused makes nothing.
TEST_F(TransactionTest, ACreateChecksItsValues) {
  const OAHandle trn = Start(root);
  // 100 is the longest text the field takes, so the cases lie on both sides of the limit.
  const QByteArray longest(100, 'x'), tooLong(101, 'x');
  // The limit counts characters: this text passes with 200 bytes, while one of 101 single bytes is
  // refused.
  QByteArray wide;  // 100 characters, 200 bytes
  for (int i = 0; i < 100; ++i) wide += "\xc3\xa9";
  struct Case {
    const char* what;
    OAFieldEx value;
    int32_t status;
  };
  const Case cases[] = {
      {"unknown field", Str("noSuchField", "x"), OA_UNDEFINED},
      {"another type", Number("code", OA_TYPE_INTEGER, 3), OA_UNDEFINED},
      {"the field of the class id", Number("cls", OA_TYPE_ENUMERATED, 17), OA_UNDEFINED},
      {"the longest text", Str("UOM", longest.constData()), OA_OK},
      {"longer than its field", Str("UOM", tooLong.constData()), OA_OUT_OF_BOUNDS},
      {"as many characters as its field in more bytes", Str("UOM", wide.constData()), OA_OK},
      {"reference to nothing", Ref("siteP", kNoSuchObject), OA_RECORD_NOT_FOUND},
      {"reference to another class", Ref("siteP", 50), OA_RECORD_NOT_FOUND},
      {"read-only field", Str("uniqueCode", "u"), OA_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    // Differs from OA_INVALID_RECORD_ID, so the comparison below tells a value that was written
    // from one that was left alone.
    int32_t id = 0;
    const int32_t status = Create(trn, "BOWarehouseItem", {Str("code", "WI-checked"), c.value}, &id);
    EXPECT_EQ(status, c.status) << c.what;
    // An id is given exactly when the create is accepted; a refused one must not hand out an id
    // for an object that is not there.
    EXPECT_EQ(id == OA_INVALID_RECORD_ID, status != OA_OK) << c.what;
  }
  EXPECT_EQ(Errors(trn), QStringList{"1040:-1"}) << "a refusal by access is recorded";
  // The items from the accepted cases are still in the transaction and commit, so the refused ones
  // left nothing that would be in their way.
  ASSERT_EQ(Commit(trn), 0);
}

// A transaction for someone who may not write is still started; it is read-only, and whether that
// counts as an error depends on what was asked for.
TEST_F(TransactionTest, UsersWhoMayOnlyReadGetReadOnlyTransactions) {
  const OAHandle viewer = LogOn("viewer", "view"), planner = LogOn("planner", "plan");
  ASSERT_NE(viewer, OA_NULL_HANDLE);
  struct Case {
    const char* what;
    OAHandle parent;
    int32_t flags, error;
    bool writable;
  };
  const OAHandle readOnly = Start(root, OA_TRN_READ_ONLY);
  // OA_READ_ONLY_GRANTED appears only where writing was asked for and not given. The same viewer
  // asking with the read-only flag gets no error, and an administrator under a read-only parent
  // does, so the parent's limit goes before the user's rights.
  const Case cases[] = {
      {"administrator", root, OA_TRN_READ_WRITE, 0, true},
      {"full default access", OAGetRootTrn(planner), OA_TRN_READ_WRITE, 0, true},
      {"read-only default access", OAGetRootTrn(viewer), OA_TRN_READ_WRITE, OA_READ_ONLY_GRANTED, false},
      {"read-only fallback asked for", OAGetRootTrn(viewer), OA_TRN_ISOLATED | OA_TRN_READ_ONLY, 0, false},
      {"read only asked for", root, OA_TRN_READ_ONLY, 0, false},
      {"under a read-only parent", readOnly, OA_TRN_READ_WRITE, OA_READ_ONLY_GRANTED, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const OAHandle trn = Keep(OAStartTransaction(c.parent, c.flags, "t"), OAReleaseTransaction);
    // The handle is valid in all cases; a caller that checks only for null would not notice that
    // it may not write, which is why the start error is asked for next.
    ASSERT_NE(trn, OA_NULL_HANDLE);
    EXPECT_EQ(OAGetStartTransactionError(trn), c.error);
    EXPECT_EQ(Set(trn, 21, {Str("code", "w")}), c.writable ? 0 : OA_READ_ONLY_GRANTED);
    EXPECT_EQ(Create(trn, "BOItem", {Str("code", "w")}), c.writable ? 0 : OA_READ_ONLY_GRANTED);
    // Succeeds on read-only transactions as well, and in the writable ones drops the changes, so
    // no case is stored.
    EXPECT_EQ(OARollback(trn), 0);
    EXPECT_EQ(OAReleaseTransaction(trn), 0);
  }
  EXPECT_EQ(Set(root, 21, {Str("code", "w")}), OA_READ_ONLY_GRANTED) << "the root takes no changes";
  // With nothing to store, a commit of the root is accepted although its writes are not.
  EXPECT_EQ(OACommit(root, ovapicfWithRestart, 0, nullptr, 0), 0);
  EXPECT_EQ(OAReleaseTransaction(root), OA_UNDEFINED) << "the root goes with its session";

  // Only a two-phase scenario commits in phases.
  const OAHandle trn = Start(root);
  EXPECT_EQ(OACommit(trn, ovapicfFirstPhase, 0, nullptr, 0), OA_UNDEFINED);
  // Released once with success; the second release and a start under the same handle must then
  // notice that it is no longer valid.
  EXPECT_EQ(OAReleaseTransaction(trn), 0);
  EXPECT_EQ(OAReleaseTransaction(trn), OA_INVALID_HANDLE);
  EXPECT_EQ(OAStartTransaction(trn, OA_TRN_READ_WRITE, "t"), OA_NULL_HANDLE);
}

// The access rule itself, over a schema of its own.
TEST(SessionAccessTest, AClassOrFieldIsWritableOnlyWhereItsAccessAndItsAncestorsAllowIt) {
  // Where access is a pair, the first number counts in the actual plan and the second in a
  // scenario; a single number counts in both. By the expected results 1 and 2 let a session write,
  // 0 and 3 do not. Base allows writing in the actual plan only, so no class below it can be
  // written in a scenario, whatever its own numbers say: Denied has a 1 there and is refused all
  // the same.
  const auto schema = orvane::Schema::FromJson(R"({"name": "T", "versions": ["1"], "classes": [
      {"name": "Base", "id": 1, "access": [1, 0], "fields": [
        {"name": "open", "type": "integer"},
        {"name": "fixed", "type": "integer", "access": 0},
        {"name": "hidden", "type": "integer", "access": [2, 3]}]},
      {"name": "Child", "id": 2, "parent": "Base", "access": 2},
      {"name": "Denied", "id": 3, "parent": "Base", "access": [3, 1]}]})");
  orvane::Session actual, scenario;
  // What makes this session a scenario is the name of its root; the other one keeps the default
  // and stands for the actual plan.
  scenario.rootName = QStringLiteral("Scenario A");
  struct Case {
    const char* cls;
    const char* field;
    bool inActualPlan, inScenario;
  };
  // A null field asks about the class alone. Child with "hidden" tests a field taken over from
  // Base: its 2 allows the actual plan, and the scenario is refused twice, by the field's 3 and by
  // the class's 0.
  for (const Case& c : {Case{"Base", nullptr, true, false}, Case{"Base", "open", true, false},
                        Case{"Base", "fixed", false, false}, Case{"Base", "hidden", true, false},
                        Case{"Child", nullptr, true, false}, Case{"Child", "hidden", true, false},
                        Case{"Denied", nullptr, false, false}, Case{"Denied", "open", false, false}}) {
    const orvane::ClassDef& cls = *schema->Class(QString::fromLatin1(c.cls));
    const orvane::FieldDef* field = c.field ? cls.Field(QString::fromLatin1(c.field)) : nullptr;
    EXPECT_EQ(actual.MayWrite(cls, field), c.inActualPlan) << c.cls << "." << (c.field ? c.field : "");
    EXPECT_EQ(scenario.MayWrite(cls, field), c.inScenario) << c.cls << "." << (c.field ? c.field : "");
  }
}

// B writes a site it read before A changed it: the commit checks the version
// B read, answers the conflict with the site in the error record, keeps A's
// value and (restart mode) B's change for a retry. Each way the library
// writes an object read earlier; and, read again after A's commit, B's
// write goes through.
TEST_F(TransactionTest, AWriteIsCheckedAgainstTheVersionTheWriterRead) {
  const OAHandle planner = LogOn("planner", "plan");
  const OAString names[] = {"description"};
  // Gives a cursor standing on site 21 without having read its values, so each case decides for
  // itself when the version is read.
  auto cursorOn = [&](OAHandle trn) {
    const OAHandle cursor = Keep(OACreateCursor(trn, "BOSite", names, 1, "", OA_NULL_HANDLE), OAReleaseCursor);
    EXPECT_EQ(OAGotoRecordID(cursor, 21), 0);
    return cursor;
  };
  const OAFieldEx mine = Str("description", "B's");
  struct Case {
    const char* how;
    // Reads site 21 in B's transaction; the write after A's commit.
    std::function<std::function<int32_t()>(OAHandle trn)> readThenWrite;
  };
  const Case cases[] = {
      {"the cursor's last read",
       [&](OAHandle trn) -> std::function<int32_t()> {
         const OAHandle cursor = cursorOn(trn);
         OARecordValues record{};
         EXPECT_EQ(OAGetCurrentValues(cursor, &record), 0);
         EXPECT_GT(record.version, 0);
         // No version is passed here; the cursor itself has to remember the one it handed out
         // last.
         return [=] { return OASetCurrentValues(cursor, &mine, 1); };
       }},
      {"the version the caller kept",
       [&](OAHandle trn) -> std::function<int32_t()> {
         const OAHandle cursor = cursorOn(trn);
         OARecordValues record{};
         EXPECT_EQ(OAGetCurrentValues(cursor, &record), 0);
         // Copied out at once, because the next read puts another site's version into the same
         // record.
         const int64_t read = record.version;
         // The cursor reads on; the caller still has the row as read.
         EXPECT_EQ(OAGetNextRecord(cursor, &record), 0);
         EXPECT_EQ(OAGotoRecordID(cursor, 21), 0);
         // The cursor has moved away and come back, so its own last read no longer stands for what
         // the caller saw; the version is therefore given with the write.
         return [=] { return OASetCurrentValuesAsRead(cursor, &mine, 1, read); };
       }},
      {"the object's value read",
       [&](OAHandle trn) -> std::function<int32_t()> {
         // Kept open beyond this function, because the write it returns goes through the same
         // handle and rests on the version read here.
         const OAHandle object = Keep(OAGetObject(trn, 21), OAReleaseObject);
         const OAField* values = nullptr;
         EXPECT_EQ(OAGetValues(object, names, 1, &values), 0);
         return [=] { return OASetValues(object, &mine, 1); };
       }},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    const OAHandle b = Start(OAGetRootTrn(planner));
    // The read must come before A's commit and the write after it. With the write made before A's
    // commit, this would only repeat the plain conflict of two changes.
    const std::function<int32_t()> write = c.readThenWrite(b);
    // A different text each round, so that A's write really changes the site and the read
    // afterwards belongs to this round.
    const QByteArray theirs = "A's " + QByteArray::number(++round);
    const OAHandle a = Start(root);
    ASSERT_EQ(Set(a, 21, {Str("description", theirs.constData())}), 0);
    ASSERT_EQ(OACommit(a, ovapicfWithRestart, 0, nullptr, 0), 0);

    // The write itself is accepted; the older version is noticed only when B commits.
    ASSERT_EQ(write(), 0);
    EXPECT_EQ(OACommit(b, ovapicfWithRestart, 0, nullptr, 0), OA_COMMIT_CONFLICT);
    int32_t count = 0;
    const OAError* errors = OAGetLastErrors(b, &count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(errors[0].code, OA_COMMIT_CONFLICT);
    EXPECT_EQ(errors[0].recordId, 21);
    EXPECT_EQ(errors[0].classId, OAGetClassID(admin, "BOSite"));
    EXPECT_EQ(Get(root, 21, "description"), QString::fromUtf8(theirs)) << "A's change is not lost";
    EXPECT_EQ(Get(b, 21, "description"), "B's") << "B's change stays for a retry";
    // Drops the change kept for a retry, so nothing of B is left when the next round begins.
    OARollback(b);
  }

  // Read after A's commit, B's write commits.
  const OAHandle b = Start(OAGetRootTrn(planner));
  const OAHandle cursor = cursorOn(b);
  OARecordValues record{};
  // This read comes after all of A's commits, so the version it takes is the stored one and the
  // same write that failed before now goes through.
  ASSERT_EQ(OAGetCurrentValues(cursor, &record), 0);
  ASSERT_EQ(OASetCurrentValues(cursor, &mine, 1), 0);
  EXPECT_EQ(OACommit(b, ovapicfWithRestart, 0, nullptr, 0), 0);
  EXPECT_EQ(Get(root, 21, "description"), "B's");
}

// Two ids reserved for a pair of objects count as objects of their classes
// only while the pair is checked: after a pair that failed (here a field the
// class does not have), a reference to either is refused.
TEST_F(TransactionTest, IdsReservedForAPairThatFailedAreNoTargetsAfterwards) {
  using namespace orvane;
  std::shared_ptr<Session> session;
  ASSERT_EQ(EmbeddedServer::Instance().LogOn("plan01", "Orvane", "admin", "S3cret!", "", session), 0);
  // The planning view works on the server's objects directly, so the mutex is held here rather
  // than by an API call.
  std::lock_guard lock(EmbeddedServer::Instance().Mutex());
  auto rootTrn = std::make_shared<RootTransaction>(session->database, QStringLiteral("Root"));
  ReadWriteTransaction work(rootTrn, session, "work", 0, false);
  planning::PlanView view(work);
  // Both ids are needed before either object exists, because a pair may refer to each other and
  // neither could then be made first.
  const int32_t order = view.ReserveId();
  const int32_t supply = view.ReserveId();
  // The order refers to the supply, which at that moment is only a reserved id; that is allowed
  // within the pair. The failure comes from the supply's unknown field, after which neither object
  // may exist.
  EXPECT_ANY_THROW(view.CreateLinked("BOPurchaseOrder", order, {{"code", "P1"}, {"supplyingTransactionP", supply}},
                                     "BOSupplyTransaction", supply, {{"noSuchField", 1}}));
  // Tried from both sides: a supply that refers to the order's id, then an order that refers to
  // the supply's id. Were an id still taken for an object of its class, one of the two would be
  // accepted and point to nothing.
  EXPECT_THROW(view.Create("BOSupplyTransaction", {{"orderP", order}}), planning::WriteRefused);
  EXPECT_THROW(view.Create("BOPurchaseOrder", {{"supplyingTransactionP", supply}}), planning::WriteRefused);
}

