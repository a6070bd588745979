#pragma once
// The embedded object server: schemas, database files in ORVANE_DATA_DIR,
// credentials and logon, and the event thread that calls the clients'
// callbacks. One per process; the client library and the tools reach it
// through Instance(). Every member is safe from any thread.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/DatabasePlaces.h"
#include "orvane/server/Schema.h"
#include "orvane/server/Storage.h"

class QIODevice;

namespace orvane {

class AccessRights;
class Locks;
class Privileges;
class Scenarios;
class Schema;
struct ChangeSet;
struct ClassDef;
struct FieldDef;
struct Session;
class Signal;
struct ReadSet;

// Class trigger bits: what a commit did to objects of a class.
enum : int32_t { kTriggerInsert = 1, kTriggerUpdate = 2, kTriggerDelete = 4 };

// (user name, password) pairs.
using Passwords = std::vector<std::pair<QString, QString>>;

// The lines of a password file: "user<TAB>password", blank lines and lines
// starting with "#" skipped; none, with error set, when it cannot be read or
// a line is not of that form.
ORVANEAPI_EXPORT std::optional<Passwords> ReadPasswordFile(const QString& fileName, QString* error);

// One open database file.
class ORVANEAPI_EXPORT Database {
 public:
  Database(QString name, std::shared_ptr<const Schema> schema, std::unique_ptr<Storage> storage);
  const QString& Name() const { return m_name; }
  const std::shared_ptr<const Schema>& Meta() const { return m_schema; }
  // The store; throws once the server has closed the database.
  Storage& Store();
  // Its job runner and signals go too: they hold the database, which would never go.
  void Close() {
    m_storage.reset();
    jobs.reset();
    signalInstances.clear();
    signalsRead = false;
  }
  bool Closed() const { return !m_storage; }

  // A record id no object has, stored or in any open transaction: handed
  // out from memory, read from the store on first use.
  int32_t NewId();
  // At a commit into the store, under its write lock: ids below next are
  // taken there, by this server or another writer of the file.
  void SeeStoredIds(int32_t next) { m_nextId = std::max(m_nextId, next); }
  // Sessions that ended go first: a weak reference keeps a made-shared session's memory.
  void AddSession(const std::shared_ptr<Session>& session) {
    std::erase_if(m_sessions, [](const std::weak_ptr<Session>& s) { return s.expired(); });
    m_sessions.push_back(session);
  }
  // The sessions logged on to it now.
  std::vector<std::shared_ptr<Session>> Sessions();
  bool HasSessions() const {
    return std::any_of(m_sessions.begin(), m_sessions.end(), [](const auto& s) { return !s.expired(); });
  }
  orvane::Scenarios& Scenarios() { return *m_scenarios; }
  orvane::Locks& Locks() { return *m_locks; }
  // While set (the journal is on): called with the changes of each commit into the store.
  std::function<void(const ChangeSet&)> journal;
  // Its job runner (Jobs.h), made when it first opens.
  std::shared_ptr<class JobRunner> jobs;
  // Its signals (Signals.h), read from the store on first use.
  std::vector<std::shared_ptr<Signal>> signalInstances;
  bool signalsRead = false;
  // While set: what reads of the store through root transactions look at (ReadSet.h).
  ReadSet* reads = nullptr;
  // A shutdown was announced: no new sessions.
  bool closing = false;
  // Being made: under a temporary file name, open to this process only.
  bool unfinished = false;
  // Where it lives on PostgreSQL (its final schema); none for a SQLite file.
  std::optional<PostgresDatabase> postgres;
  // After changes reached the store: class events (type 5: the subscribed
  // class id, the writer's user name and the number of the writer session's
  // commit into the store) to every session that subscribed to a class they
  // touched.
  void Committed(const ChangeSet& changes, Session* writer = nullptr);
  // What other writers of the store (other server processes) committed, as
  // its reads have seen them: the sessions' privileges, the signals and the
  // job runner follow it, as they follow this server's commits. Commits the
  // store cannot name reach the privileges and signals at most once a second
  // (the first at once). Not inside a write transaction of the store.
  void SeeOtherWrites();
  // Commit identifiers a client was told did not land: a commit of one of
  // them is refused from then on (the latest 4 096).
  bool CommitForgotten(const QByteArray& id) const {
    return std::find(m_forgottenCommits.begin(), m_forgottenCommits.end(), id) != m_forgottenCommits.end();
  }
  void ForgetCommit(const QByteArray& id) {
    if (m_forgottenCommits.size() >= 4096) m_forgottenCommits.pop_front();
    m_forgottenCommits.push_back(id);
  }
  // What the stored privileges allow the user (null when the database has
  // none): read once for the store's state, again once the store changed.
  std::shared_ptr<const AccessRights> PrivilegesOf(int32_t userId);

 private:
  QString m_name;
  std::deque<QByteArray> m_forgottenCommits;
  std::shared_ptr<const Schema> m_schema;
  std::unique_ptr<Storage> m_storage;
  int32_t m_nextId = 0;  // 0: not read yet
  std::vector<std::weak_ptr<Session>> m_sessions;
  std::shared_ptr<orvane::Scenarios> m_scenarios;
  std::shared_ptr<orvane::Locks> m_locks;
  std::shared_ptr<const Privileges> m_privileges;
  std::optional<uint64_t> m_privilegesAt;  // the store's Changes() when they were read
  bool m_seeingOtherWrites = false;
  // Other writers' commits the store could not name, not yet seen by the
  // signals and privileges; when they last saw such.
  bool m_wholePending = false;
  std::chrono::steady_clock::time_point m_wholeSeen{};
  std::map<int32_t, std::shared_ptr<const AccessRights>> m_rightsOf;
};

// A logged-on user on a database.
struct ORVANEAPI_EXPORT Session {
  std::shared_ptr<Database> database;
  int32_t userId = -1;
  QString userName;
  QString language = QStringLiteral("ENU");
  QString rootName;  // empty: the actual plan
  bool readOnly = false;  // the user may only read the database
  bool isAdmin = false;   // the user is an administrator of the database (SYSUser.isAdmin)
  bool ended = false;     // its client released it
  bool server = false;    // the server's own (the job runner's): its commits make no requests
  // The user's rights on services: BOAccessRight objects whose code is a
  // service name (any letter case), true where the access is 1.
  std::map<QString, bool> serviceRights;
  // The user's own limits on classes (BOAccessRight objects whose code is a
  // class name, "S" and a class name in scenarios): class -> {actual plan,
  // scenario}, each 1 (no limit), 0 (read only) or 3 (denied).
  std::map<const ClassDef*, std::pair<int32_t, int32_t>> classRights;
  // What the database's privileges allow the user; null when it has none
  // (and for administrators, whom they do not limit).
  std::shared_ptr<const AccessRights> privileges;
  OAHandle eventHandle = OA_NULL_HANDLE;  // where its events go
  std::map<const ClassDef*, int32_t> triggers;  // subscribed classes and their trigger bits
  int64_t commits = 0;  // its commits into the store so far
  // When it logged on (seconds since the epoch); stored as the user's
  // lastLogin when it ends, so that a logon reads the one before it.
  qint64 logonTime = 0;

  // Whether the user may run the service: administrators and users without a right for it may.
  bool MayRunService(const QString& name) const;
  bool InActualPlan() const { return rootName.isEmpty() || rootName == u"Root"; }
  // The access of the class itself (0 read only, 1 and 2 changes allowed, 3
  // denied) in the actual plan or in scenarios: the schema's, limited by the
  // user's right for the class and by the privileges (1 with every
  // operation allowed, 0 with Get but not all of them, 3 without Get).
  int32_t ClassAccess(const ClassDef& cls, bool actualPlan) const;
  // Whether the user may change objects of the class (and the field) by the
  // operation (Set, Add or Del): not when the access of the class, one of its
  // ancestors or the field is read only (0) or denied (3) where the session
  // works, nor when the privileges deny the operation on the class or field.
  bool MayWrite(const ClassDef& cls, const FieldDef* field = nullptr, int op = 2) const;
  // MayWrite(cls, &field, op) once MayWrite(cls, nullptr, op) is known to be true.
  bool MayWriteField(const ClassDef& cls, const FieldDef& field, int op) const;
  // Whether objects of the class are found: not when the privileges deny Get on it.
  bool MayRead(const ClassDef& cls) const;
  // Whether the field of cls reads as null: a write-only field, or Get on it denied.
  bool Hides(const ClassDef& cls, const FieldDef& field, bool actualPlan) const;
  bool Hides(const ClassDef& cls, const FieldDef& field) const { return Hides(cls, field, InActualPlan()); }
  // Whether some class or field is hidden where the session works.
  bool HidesSomething() const;
  // Whether a path read from an object of cls passes through a hidden field.
  bool HidesPath(const ClassDef& cls, const FieldPath& path) const;
  // Reads the privileges again (at logon, and after a commit changed the security classes).
  void ReadPrivileges();
  // The path a name gives from an object of the class, resolved once per
  // session and kept in place while it lives; null when it gives none.
  const FieldPath* Path(const ClassDef& cls, QStringView name);

 private:
  struct NamedPath {
    const ClassDef* cls;
    QString name;
    FieldPath path;
  };
  std::deque<NamedPath> m_paths;
};

// Calls the registered callbacks on a thread of its own, in the order the
// events were posted. Once Register returns, the handle's earlier callback is
// not running (unless Register was called from inside it) and is never called
// again, so its user data may go.
class ORVANEAPI_EXPORT EventDispatcher {
 public:
  EventDispatcher();
  ~EventDispatcher();
  // A null callback unregisters.
  void Register(OAHandle handle, OAEventCallback callback, void* userData);
  void Unregister(OAHandle handle) { Register(handle, nullptr, nullptr); }
  // Delivered when a callback is registered for the handle now. Texts go as
  // strings (type 9), numbers as integers (type 3).
  void Post(OAHandle handle, int32_t type, int32_t code, const std::vector<QVariant>& values = {});
  void PostToAll(int32_t type, int32_t code);
  // Runs a job on the thread, in order with the events; owner is the handle
  // it belongs to (registering for it drops its pending jobs).
  void Run(OAHandle owner, std::function<void()> job);
  // Returns once nothing of the owner is pending or running; at once on the
  // thread itself.
  void WaitFor(OAHandle owner);

 private:
  struct Pending {
    OAHandle handle;
    std::function<void()> job;
  };
  static std::function<void()> EventJob(OAEventCallback callback, void* userData, int32_t type, int32_t code,
                                        std::vector<QVariant> values);
  void Loop();

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::map<OAHandle, std::pair<OAEventCallback, void*>> m_callbacks;
  std::deque<Pending> m_queue;
  std::optional<OAHandle> m_running;  // whose callback runs now
  std::condition_variable m_done;
  bool m_quit = false;
  std::thread m_thread;
};

// A lock its holder may take again. Every call of the library takes it, so
// its uncontended path is a compare-and-swap each way. Under contention the
// waiters queue, each asleep on a word of its own: a release wakes the first
// to take the lock if it can (a running thread may have taken it first, and
// the woken one queues again at the head); once the head has waited longer
// than kFairAfter, the lock goes from its holder straight to it and no one
// takes it past the queue. Only the holder finds its own id as the owner:
// its thread pointer (the thread's control block, one a live thread), read
// without a call.
class ORVANEAPI_EXPORT ReentrantLock {
 public:
  [[gnu::always_inline]] void lock() {
    void* const me = __builtin_thread_pointer();
    if (m_owner.load(std::memory_order_relaxed) == me) {
      ++m_depth;
    } else {
      int free = 0;
      if (!m_state.compare_exchange_strong(free, kLocked, std::memory_order_acquire)) Queue();
      m_owner.store(me, std::memory_order_relaxed);
      m_depth = 1;
    }
    m_takes.store(m_takes.load(std::memory_order_relaxed) + 1, std::memory_order_release);
  }
  // How often the lock was taken, a holder's takes again included: when a
  // holder reads one more than it read last, no other take came between.
  uint64_t Takes() const { return m_takes.load(std::memory_order_acquire); }
  // Runs work with the lock let go (however deep the holder holds it), then
  // holds it again as deep: for slow work that needs nothing the lock guards.
  template <class F>
  void Unlocked(F&& work) {
    const unsigned depth = m_depth;
    m_depth = 1;
    unlock();
    try {
      work();
    } catch (...) {
      lock();
      m_depth = depth;
      throw;
    }
    lock();
    m_depth = depth;
  }
  [[gnu::always_inline]] void unlock() {
    if (--m_depth) return;
    m_owner.store(nullptr, std::memory_order_relaxed);
    int held = kLocked;
    if (!m_state.compare_exchange_strong(held, 0, std::memory_order_release)) Release();
  }

 private:
  static constexpr std::chrono::milliseconds kFairAfter{10};
  // Bits of m_state; with kQueued set, m_state changes under m_queueMutex only.
  enum : int { kLocked = 1, kQueued = 2, kHandOver = 4 };
  struct Waiter {
    enum : uint32_t { Asleep, Retry, Granted };
    std::atomic<uint32_t> woken{Asleep};
    Waiter* next = nullptr;
  };
  // The slow paths: wait in the queue until the lock is taken; release to the queue's head.
  void Queue();
  void Release();

  std::atomic<int> m_state{0};
  std::atomic<void*> m_owner{nullptr};
  std::atomic<uint64_t> m_takes{0};  // written by the holder only
  unsigned m_depth = 0;
  std::mutex m_queueMutex;  // m_first, m_last
  Waiter* m_first = nullptr;
  Waiter* m_last = nullptr;
};

class ORVANEAPI_EXPORT EmbeddedServer {
  friend class Administration;

 public:
  static EmbeddedServer& Instance();
  // A normal exit closes every database cleanly: no write-ahead file stays.
  ~EmbeddedServer();
  // One lock for the server and the library's handles.
  ReentrantLock& Mutex() { return m_mutex; }

  // The server starts on first use, reading ORVANE_DATA_DIR then; Start
  // restarts it: open databases are closed and the folder is read again.
  void Start();
  // The server goes away: every client gets a communication-failure event,
  // open databases are closed and calls fail until Start.
  void Stop();
  bool Running();
  // The same for a caller that holds the lock.
  bool RunningHeld() { return m_started || Running(); }
  // Counts starts and stops: handles made in an earlier run are dead. For a
  // caller that holds the lock of a running server.
  uint64_t GenerationHeld() const { return m_generation; }
  QString DataDirectory();

  std::shared_ptr<const Schema> FindSchema(const QString& name, const QString& version);
  // (name, version) of every schema.
  std::vector<std::pair<QString, QString>> Schemas();
  // A schema beside the built-in one, kept for the process: its databases are
  // made, listed and opened like the others. False for a name already known.
  bool AddSchema(std::shared_ptr<const Schema> schema);

  // Databases on PostgreSQL this process names, over the data folder's
  // settings file (DatabasePlaces.h): orvane-server --postgres, the tools'
  // option. Kept across restarts.
  void SetPostgresSettings(PostgresSettings settings);
  // The settings file's and the process's settings together; throws when the
  // file cannot be read or holds a line of no such form.
  PostgresSettings PostgresPlaces();

  // Status results as the client library gives them.
  QStringList Databases(const QString& schemaName);
  // Every database made here can be logged on to: its administrators are the
  // SYSUser objects of its data with isAdmin set, or else a new one named
  // "admin", and passwords, (user name, password) pairs stored as salted
  // hashes, must give one of them a password. On an error nothing remains
  // and error says why.
  int32_t CreateDatabase(const QString& schemaName, const QString& version, const QString& name,
                         const QString& language, const Passwords& passwords, QString* error = nullptr);
  // What became of the commit a client identified by id on the database: 0
  // when it is stored, else -3 (the transaction is gone; a commit of that id
  // is refused from now on), -9 for no such database.
  int32_t CommitOutcome(const QString& databaseName, const QByteArray& id);
  // The same, with a file of the text data format loaded into it. A
  // database is made under a temporary file name beside its own, which no
  // listing shows, and renamed once whole; what a create that did not end
  // left of the name goes at the next one. Passwords of users the database
  // does not have are passed over (and traced). Without finish, the new
  // database stays unfinished: open under the temporary name, to this
  // process only, until FinishDatabase gives it its name or DiscardDatabase
  // removes it.
  int32_t CreateDatabaseFromText(const QString& schemaName, const QString& version, const QString& name,
                                 const QString& fileName, const Passwords& passwords, QString* error = nullptr,
                                 bool finish = true);
  // Closes an unfinished database and gives it its name: 0, or -9 (with
  // error) when there is none of that name or the name was taken meanwhile
  // (then it is removed).
  int32_t FinishDatabase(const QString& name, QString* error = nullptr);
  void DiscardDatabase(const QString& name);
  // Adds the objects of a text of the data format to a database made here,
  // as the fixed data of CreateDatabaseFromText is (so also objects of
  // classes clients may not write); their references must resolve. 0, or a
  // status with error saying why; then nothing is added.
  int32_t AddText(const QString& name, QIODevice& data, QString* error = nullptr);
  // Closes the database once no session is left on it, unless it is being
  // made, a shutdown is pending or its journal is on.
  void CloseIfUnused(const std::shared_ptr<Database>& database);
  // Makes the security domains the database lacks now (see Security.h),
  // as its finish and its opening do: 0, or a status.
  int32_t AddSecurityDomains(const QString& name);
  // Whether a session of an administrator of the database, not ended, is
  // logged on for the caller (the database may have closed since): in this
  // process, or within the caller's scope when one is set (CallerScope).
  bool AdministratorLoggedOn(const QString& database);
  // Logs on: 0 with the session, or 2089, 2090, -9 and other statuses.
  int32_t LogOn(const QString& database, const QString& schemaName, const QString& userName,
                const QString& password, const QString& rootName, std::shared_ptr<Session>& session);
  // Stores the session's logon time as its user's lastLogin (once, when it ends).
  void RecordLogon(Session& session);
  // Checks the user's password as a logon does, with its statuses, and makes
  // no session: a logon with the same password that comes while the check
  // runs waits for it, and one after it finds the password known. An empty
  // schemaName takes the database's own.
  int32_t CheckPassword(const QString& database, const QString& schemaName, const QString& userName,
                        const QString& password);
  // The slow password checks made since the process started (for tests).
  uint64_t SlowPasswordChecks() const;

  EventDispatcher& Events() { return *m_events; }

  // Scenarios with changes their database file does not hold yet: saved at
  // the end of the call that made them (SaveScenarios, under the lock; a
  // failure throws and leaves them to the next call).
  void ScenariosChanged(std::weak_ptr<Scenarios> scenarios) { m_unsavedScenarios.push_back(std::move(scenarios)); }
  void SaveScenarios() {
    if (!m_unsavedScenarios.empty()) SaveChangedScenarios();
  }
  // Each open database sees what other writers of its store committed
  // (Database::SeeOtherWrites): at the start of each library call.
  void SeeOtherWrites();

 private:
  EmbeddedServer();
  int32_t Create(const QString& schemaName, const QString& version, const QString& name, const QString& language,
                 QIODevice* data, const Passwords& passwords, QString* error, bool finish);
  std::shared_ptr<Database> OpenDatabase(const QString& name);
  // The database file with its schema, not yet among the open ones: its
  // scenarios not read, its domains not added; the one a running password
  // check opened, if any. None without such a file.
  // opened: as OpenStoredSqliteStorage's, when the file is opened here.
  std::shared_ptr<Database> OpenStoredDatabase(const QString& name, const StoredFileOpened& opened = {});
  // A logon's checks up to its password's, under the lock: 0 with the user's
  // id and stored hash, or the logon's status.
  int32_t CheckLogOnPassword(const QString& databaseName, const QString& schemaName, const QString& userName,
                             const QString& password, const QString& rootName, int32_t& userId, QByteArray& hash);
  // The built-in schema, then the added ones.
  std::vector<std::shared_ptr<const Schema>> AllSchemas();
  std::shared_ptr<const Schema> SchemaNamed(const QString& name);
  void SaveChangedScenarios();
  QString DatabasePath(const QString& name);
  QString UnfinishedPath(const QString& name);
  // Where the database of that name lives on PostgreSQL; none in a SQLite
  // file. With forNew, a name no setting names takes the default.
  std::optional<PostgresDatabase> PostgresPlace(const QString& name, bool forNew);
  // Whether a database of that name is stored (a file or a schema).
  bool Stored(const QString& name);
  // Made on PostgreSQL: the settings file names it from now on, unless it
  // does already.
  void RecordPostgresPlace(const QString& name, const PostgresDatabase& place);

  ReentrantLock m_mutex;
  bool m_started = false;
  bool m_stopped = false;
  std::atomic<uint64_t> m_generation{0};
  QString m_dataDir;
  std::map<QString, std::shared_ptr<Database>> m_open;
  // Opened by a password check that runs: taken by the database's opening.
  std::map<QString, std::shared_ptr<Database>> m_checkedStores;
  std::vector<std::weak_ptr<Session>> m_sessions;  // logged on since the last start
  std::vector<std::weak_ptr<Scenarios>> m_unsavedScenarios;
  std::vector<std::shared_ptr<const Schema>> m_addedSchemas;
  PostgresSettings m_processPostgres;
  std::unique_ptr<EventDispatcher> m_events;
  std::unique_ptr<class PasswordCheck> m_passwords;
};

// Whose sessions the calls of a thread act for: the whole process's unless a
// scope is set; a connection of orvane-server sets one while it serves, so its
// calls act for the sessions that connection logged on only.
class ORVANEAPI_EXPORT CallerScope {
 public:
  explicit CallerScope(std::function<bool(const Session&)> holds);
  ~CallerScope();
  CallerScope(const CallerScope&) = delete;
  CallerScope& operator=(const CallerScope&) = delete;
  // Whether the calling thread's caller holds the session.
  static bool Holds(const Session& session);

 private:
  std::function<bool(const Session&)> m_holds;
  CallerScope* m_outer;
};

// The string width of the library (OAUseWideStrings), for events as for calls.
// Read inline: every next record checks it.
extern std::atomic<bool> g_wideStrings;
inline bool LibraryUsesWideStrings() { return g_wideStrings.load(std::memory_order_relaxed); }
void SetLibraryUsesWideStrings(bool wide);

// The salted hash of a password, as the credentials keep it, at the cost of
// the process's choice: interactive (Argon2id, 64 MiB, two passes) unless the
// process chose the lowest. A hash is checked at the cost it was made with.
// Only test processes choose the lowest, for the users of the databases they
// make, whose passwords guard nothing.
ORVANEAPI_EXPORT QString HashPassword(const QString& password);
enum class PasswordHashCost { Interactive, Lowest };
ORVANEAPI_EXPORT void SetPasswordHashCost(PasswordHashCost cost);

// A session of the user (its rights as at a logon, no password asked) on
// the database's actual plan, for work the server does on the user's behalf;
// null when there is no such user.
ORVANEAPI_EXPORT std::shared_ptr<Session> SessionOfUser(const std::shared_ptr<Database>& database, const QString& userName);

// Whether the object is a SYSUser with isAdmin set.
bool IsAdministrator(Database& database, int32_t userId);

// A database name usable as a file name: letters, digits, spaces, "_", "-"
// and "." (not first), at most 100 characters.
bool IsValidDatabaseName(const QString& name);

}  // namespace orvane
