/*
 * Stores registry keys and values as rows of an SQLite file and answers lookups by folded name.
 * Open hands out one shared object per absolute path, so a process works with a file through a
 * single connection. That connection, its cached statements and the write depth live in Impl and
 * are guarded by its recursive mutex, which methods take before they run a Query. Changes go
 * through Write, which opens a transaction at the outermost level and savepoints below it, so the
 * public methods can be combined inside one body. SQLite failures surface as ERegistryException
 * naming the file.
 */
#include "platform/registry/RegistryHive.h"

#include <sqlite3.h>
#include <unistd.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace {

// Used both as SQLite's own busy timeout and as the limit of the retry loop in SwitchJournal.
constexpr int kBusyTimeoutMs = 30000;

// Names are compared in this form; the stored name keeps its case.
QString Folded(const QString& name) { return name.toCaseFolded(); }

// Without the override, the last part of the executable's path is cut off: "/opt/app/bin/run"
// gives "/opt/app/bin".
QString ProgramDir() {
  QString dir = qEnvironmentVariable("OV_PROGRAM_DIR");
  if (!dir.isEmpty()) return dir;
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

QString UserConfigDir() {
  QString dir = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (!dir.isEmpty()) return dir;
  return QDir::homePath() + QStringLiteral("/.config");
}

// Safe to run on each writable open, since existing tables and the root row are left alone.
// AUTOINCREMENT keeps the id of a deleted key from being given out again, so a stale KeyId finds
// nothing instead of another key. The unique index on parent and folded name stops two siblings
// that differ only in case.
const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS regkey(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  parent INTEGER REFERENCES regkey(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  folded TEXT NOT NULL);
CREATE UNIQUE INDEX IF NOT EXISTS regkey_child ON regkey(parent, folded);
CREATE TABLE IF NOT EXISTS regvalue(
  key INTEGER NOT NULL REFERENCES regkey(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  folded TEXT NOT NULL,
  type INTEGER NOT NULL,
  data BLOB NOT NULL,
  PRIMARY KEY(key, folded)) WITHOUT ROWID;
INSERT OR IGNORE INTO regkey(id, parent, name, folded) VALUES (1, NULL, '', '');
)sql";

}  // namespace

struct TRegistryHive::Impl {
  QString fileName;
  sqlite3* db = nullptr;
  bool readOnly = false;
  // Recursive because a Write body calls methods such as KeyExists and FindKey that lock again on
  // the same thread.
  std::recursive_mutex mutex;
  // Number of Write calls now running on this connection; zero means the next one must begin a
  // real transaction.
  int writeDepth = 0;
  // The map compares pointers, not characters, so the SQL passed in must be a string that lives as
  // long as the hive, such as a literal.
  std::unordered_map<const char*, sqlite3_stmt*> statements;

  // Statements are finalized first, because sqlite3_close_v2 keeps a connection alive while any
  // remain. This also releases the handle when Open fails part-way.
  ~Impl() {
    for (auto& [sql, statement] : statements) sqlite3_finalize(statement);
    sqlite3_close_v2(db);
  }

  // Takes the connection's latest error text, so it has to be called before another SQLite call
  // replaces that text.
  [[noreturn]] void Fail(const QString& what) const { Fail(what, QString::fromUtf8(sqlite3_errmsg(db))); }
  [[noreturn]] void Fail(const QString& what, const QString& why) const {
    throw ERegistryException(QStringLiteral("Registry file \"%1\": %2: %3").arg(fileName, what, why));
  }

  void Exec(const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(QString::fromUtf8(sql).simplified());
  }

  // Switching the journal mode does not wait for other connections the way
  // transactions do, so a process that opens a new hive beside another one
  // tries again for as long as a transaction would wait.
  void SwitchJournal(TJournal journal) {
    const char* sql = journal == TJournal::Wal ? "PRAGMA journal_mode = WAL" : "PRAGMA journal_mode = DELETE";
    for (int waited = 0;; waited += 10) {
      const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
      if (rc == SQLITE_OK) return;
      // Extended result codes carry the basic code in the low byte: 261, a busy variant, masks to
      // 5, which is SQLITE_BUSY. Other errors fail at once; a busy file is retried every 10 ms, up
      // to 3000 sleeps.
      if ((rc & 0xFF) != SQLITE_BUSY || waited >= kBusyTimeoutMs)
        Fail(QStringLiteral("cannot switch its journal mode"));
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  // A file that is no database, or a damaged one, is named with what is
  // wrong before anything else reads or writes it.
  void CheckReadable() {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr) != SQLITE_OK)
      Fail(QStringLiteral("cannot be read"));
    const int rc = sqlite3_step(check);
    // Copied before the statement is finalized, which frees the column text. A sound file yields
    // the single row "ok"; otherwise the row describes the first problem found.
    const QString result =
        rc == SQLITE_ROW ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) : QString();
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) Fail(QStringLiteral("cannot be read"));
    if (result != QLatin1String("ok")) Fail(QStringLiteral("the file is damaged"), result);
  }

  // Statements are prepared once per connection and kept by their text.
  sqlite3_stmt* Prepare(const char* sql) {
    auto it = statements.find(sql);
    if (it != statements.end()) return it->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
      Fail(QStringLiteral("cannot prepare \"%1\"").arg(QString::fromUtf8(sql)));
    statements.emplace(sql, statement);
    return statement;
  }
};

namespace {

// One run of a prepared statement with bound parameters.
class Query {
 public:
  // Two live Query objects with the same SQL would share one statement and disturb each other, so
  // a Query has to end before the same text is used again.
  Query(TRegistryHive::Impl& hive, const char* sql) : m_hive(hive), m_statement(hive.Prepare(sql)) {}
  // Resetting ends the statement's hold on the file and makes it ready for its next use; clearing
  // drops the bound copies of names and data.
  ~Query() {
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
  }

  Query& Bind(int index, int64_t value) {
    sqlite3_bind_int64(m_statement, index, value);
    return *this;
  }
  Query& Bind(int index, const QString& text) {
    // The length is in bytes, two per UTF-16 unit. SQLITE_TRANSIENT makes SQLite copy the text, so
    // a temporary such as Folded(name) may be gone before the statement runs.
    sqlite3_bind_text16(m_statement, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
    return *this;
  }
  Query& Bind(int index, const QByteArray& data) {
    // An empty blob must not become NULL.
    if (data.isEmpty())
      sqlite3_bind_zeroblob(m_statement, index, 0);
    else
      sqlite3_bind_blob(m_statement, index, data.constData(), int(data.size()), SQLITE_TRANSIENT);
    return *this;
  }

  // True while a row is ready to be read. After false the columns hold nothing, and a further call
  // would start the statement again.
  bool Next() {
    int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) m_hive.Fail(QStringLiteral("statement failed"));
    return false;
  }
  void Run() { Next(); }

  int64_t Int(int column) const { return sqlite3_column_int64(m_statement, column); }
  QString Text(int column) const {
    // The text is fetched before its length, since fetching may convert the column and change the
    // byte count.
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column));
  }
  QByteArray Blob(int column) const {
    auto data = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
    return QByteArray(data, sqlite3_column_bytes(m_statement, column));
  }

 private:
  TRegistryHive::Impl& m_hive;
  sqlite3_stmt* m_statement;
};

}  // namespace

TRegistryHive::TRegistryHive(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
TRegistryHive::~TRegistryHive() = default;

std::shared_ptr<TRegistryHive> TRegistryHive::Open(const QString& fileName, TJournal journal) {
  // Held through the whole opening, so two threads asking for the same path cannot each make a
  // connection.
  static std::mutex cacheMutex;
  // Weak references let a hive close when its last user drops it; the next Open then finds an
  // expired entry and opens the file anew. The journal argument has no effect when a live hive is
  // found.
  static std::map<QString, std::weak_ptr<TRegistryHive>> cache;

  const QString path = QFileInfo(fileName).absoluteFilePath();
  std::lock_guard lock(cacheMutex);
  if (auto hive = cache[path].lock()) return hive;

  auto impl = std::make_unique<Impl>();
  impl->fileName = path;
  const QString folder = QFileInfo(path).absolutePath();
  QDir().mkpath(folder);
  const QByteArray nativePath = QFile::encodeName(path);
  // A file the process may not write (an installed machine hive) opens for
  // reading only; its journal would need the folder too.
  const bool mayWrite = ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0 &&
                        (::access(nativePath.constData(), F_OK) != 0 || ::access(nativePath.constData(), W_OK) == 0);
  const int flags = mayWrite ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
  if (sqlite3_open_v2(nativePath.constData(), &impl->db, flags, nullptr) != SQLITE_OK)
    impl->Fail(QStringLiteral("cannot open"));
  // SQLite is asked for the outcome because it may fall back to reading only although writing was
  // requested.
  impl->readOnly = sqlite3_db_readonly(impl->db, "main") != 0;
  sqlite3_extended_result_codes(impl->db, 1);
  sqlite3_busy_timeout(impl->db, kBusyTimeoutMs);
  // SQLite enforces references per connection, and the switch is ignored inside a transaction, so
  // it comes before the first Write. DeleteKey relies on it to remove subkeys and values.
  impl->Exec("PRAGMA foreign_keys = ON");
  impl->CheckReadable();

  std::shared_ptr<TRegistryHive> hive(new TRegistryHive(std::move(impl)));
  if (!hive->d->readOnly) {
    // Must stay outside Write, as the journal mode cannot be changed to or from WAL within a
    // transaction.
    hive->d->SwitchJournal(journal);
    hive->d->Exec("PRAGMA synchronous = NORMAL");
    hive->Write([&] { hive->d->Exec(kSchema); });
  }
  // A file opened for reading only did not get the schema here, so this also rejects a foreign
  // database; one without the table already fails while the query is prepared.
  if (!hive->KeyExists(RootKeyId)) hive->d->Fail(QStringLiteral("not a registry hive"));
  cache[path] = hive;
  return hive;
}

// The share folder from the program's folder: beside it in the build, where
// the install rules put it in an installed copy (whose private program folder
// is named "fennmoor-quorvin").
static QString ShareDir() {
  const QString program = ProgramDir();
#ifdef OV_INSTALLED_DATADIR_FROM_PROGRAM
  // The installed folder is used only if it exists; otherwise the path beside the program is
  // returned.
  if (QFileInfo(program).fileName() == QLatin1String("fennmoor-quorvin")) {
    const QString installed = program + QStringLiteral("/" OV_INSTALLED_DATADIR_FROM_PROGRAM "/fennmoor-quorvin");
    if (QFileInfo(installed).isDir()) return installed;
  }
#endif
  return program + QStringLiteral("/../share/fennmoor-quorvin");
}

QString TRegistryHive::MachineHiveFileName() {
  QString dir = qEnvironmentVariable("OV_REGISTRY_DIR");
  if (dir.isEmpty()) dir = ShareDir() + QStringLiteral("/registry");
  // cleanPath resolves the ".." from ShareDir: program folder "/opt/app/bin" leads to
  // "/opt/app/share/fennmoor-quorvin/registry/machine.db".
  return QDir::cleanPath(dir + QStringLiteral("/machine.db"));
}

QString TRegistryHive::UserHiveFileName() {
  QString dir = qEnvironmentVariable("OV_REGISTRY_DIR");
  if (dir.isEmpty()) dir = UserConfigDir() + QStringLiteral("/fennmoor-quorvin/registry");
  return QDir::cleanPath(dir + QStringLiteral("/user.db"));
}

std::optional<TRegistryHive::Root> TRegistryHive::OpenRoot(HKEY root) {
  switch (root) {
    case HKEY_CURRENT_USER:
      return Root{Open(UserHiveFileName()), {}};
    case HKEY_LOCAL_MACHINE:
      return Root{Open(MachineHiveFileName(), TJournal::Rollback), {}};
    case HKEY_CLASSES_ROOT:
      // Shares the hive object with HKEY_LOCAL_MACHINE, as both open the same file name; only the
      // starting path differs.
      return Root{Open(MachineHiveFileName(), TJournal::Rollback), {QStringLiteral("Software"), QStringLiteral("Classes")}};
    default:
      return std::nullopt;
  }
}

std::vector<std::shared_ptr<TRegistryHive>> TRegistryHive::OpenAll() {
  // Both roots have a case in OpenRoot, so the results can be dereferenced; a failure to open
  // raises instead.
  return {OpenRoot(HKEY_LOCAL_MACHINE)->Hive, OpenRoot(HKEY_CURRENT_USER)->Hive};
}

const QString& TRegistryHive::FileName() const { return d->fileName; }

bool TRegistryHive::ReadOnly() const { return d->readOnly; }

// The mutex is held until the commit, so other threads using this hive wait for the whole body.
void TRegistryHive::Write(const std::function<void()>& body) {
  std::lock_guard lock(d->mutex);
  if (d->readOnly) d->Fail(QStringLiteral("cannot be changed"), QStringLiteral("this user may only read it"));
  // The outermost level holds the file's write lock from its start, so that
  // a busy writer elsewhere is waited for here and not half-way through.
  const bool outermost = d->writeDepth == 0;
  // Nested levels may share one savepoint name, because SQLite resolves it to the most recent. An
  // inner body that raises undoes only its own changes if the outer body catches the exception.
  d->Exec(outermost ? "BEGIN IMMEDIATE" : "SAVEPOINT nested");
  ++d->writeDepth;
  try {
    body();
  } catch (...) {
    --d->writeDepth;
    // ROLLBACK TO undoes the changes but leaves the savepoint open, so it is released as well.
    sqlite3_exec(d->db, outermost ? "ROLLBACK" : "ROLLBACK TO nested; RELEASE nested", nullptr, nullptr, nullptr);
    throw;
  }
  --d->writeDepth;
  if (sqlite3_exec(d->db, outermost ? "COMMIT" : "RELEASE nested", nullptr, nullptr, nullptr) != SQLITE_OK) {
    // Copied before ROLLBACK, which would replace the message. A failed COMMIT can leave the
    // transaction open, and the next BEGIN would then be refused.
    QString error = QString::fromUtf8(sqlite3_errmsg(d->db));
    if (outermost) sqlite3_exec(d->db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw ERegistryException(QStringLiteral("Registry file \"%1\": commit failed: %2").arg(d->fileName, error));
  }
}

bool TRegistryHive::KeyExists(KeyId key) {
  std::lock_guard lock(d->mutex);
  // Declared after the lock, so the statement is reset before the mutex is released.
  Query q(*d, "SELECT 1 FROM regkey WHERE id = ?1");
  return q.Bind(1, key).Next();
}

std::optional<TRegistryHive::KeyId> TRegistryHive::FindKey(KeyId from, const QStringList& path) {
  std::lock_guard lock(d->mutex);
  // Needed for an empty path, which returns `from` itself and would otherwise report a deleted key
  // as found.
  if (!KeyExists(from)) return std::nullopt;
  KeyId key = from;
  for (const QString& name : path) {
    Query q(*d, "SELECT id FROM regkey WHERE parent = ?1 AND folded = ?2");
    if (!q.Bind(1, key).Bind(2, Folded(name)).Next()) return std::nullopt;
    key = q.Int(0);
  }
  return key;
}

std::optional<TRegistryHive::KeyId> TRegistryHive::CreateKey(KeyId from, const QStringList& path) {
  // Most keys exist already: finding them takes no write lock.
  std::optional<KeyId> result = FindKey(from, path);
  if (result) return result;
  // The path is walked again under the write lock, as another process may have created parts of it
  // since the first look. For Software\A\B with only Software present, Software is found, A is
  // inserted below it and B below A's new id.
  Write([&] {
    if (!KeyExists(from)) return;
    KeyId key = from;
    for (const QString& name : path) {
      if (auto child = FindKey(key, {name})) {
        key = *child;
        continue;
      }
      Query insert(*d, "INSERT INTO regkey(parent, name, folded) VALUES (?1, ?2, ?3)");
      insert.Bind(1, key).Bind(2, name).Bind(3, Folded(name)).Run();
      // The row id belongs to this connection, and the mutex held by Write keeps other threads
      // from inserting in between.
      key = sqlite3_last_insert_rowid(d->db);
    }
    result = key;
  });
  return result;
}

QStringList TRegistryHive::SubKeyNames(KeyId key) {
  std::lock_guard lock(d->mutex);
  QStringList names;
  Query q(*d, "SELECT name FROM regkey WHERE parent = ?1 ORDER BY folded, name");
  q.Bind(1, key);
  while (q.Next()) names << q.Text(0);
  return names;
}

bool TRegistryHive::HasSubKeys(KeyId key) {
  std::lock_guard lock(d->mutex);
  Query q(*d, "SELECT 1 FROM regkey WHERE parent = ?1 LIMIT 1");
  return q.Bind(1, key).Next();
}

bool TRegistryHive::DeleteKey(KeyId key) {
  if (key == RootKeyId) return false;
  bool deleted = false;
  // The subkeys and values go with it through the cascading references.
  Write([&] {
    Query q(*d, "DELETE FROM regkey WHERE id = ?1");
    q.Bind(1, key).Run();
    // Counts only rows removed by the statement itself, not the cascaded ones; the key's own row
    // is enough to make it positive.
    deleted = sqlite3_changes(d->db) > 0;
  });
  return deleted;
}

QList<TRegistryValue> TRegistryHive::Values(KeyId key) {
  std::lock_guard lock(d->mutex);
  QList<TRegistryValue> values;
  Query q(*d, "SELECT name, type, data FROM regvalue WHERE key = ?1 ORDER BY folded, name");
  q.Bind(1, key);
  while (q.Next()) values.append({q.Text(0), uint32_t(q.Int(1)), q.Blob(2)});
  return values;
}

std::optional<TRegistryValue> TRegistryHive::Value(KeyId key, const QString& name) {
  std::lock_guard lock(d->mutex);
  Query q(*d, "SELECT name, type, data FROM regvalue WHERE key = ?1 AND folded = ?2");
  if (!q.Bind(1, key).Bind(2, Folded(name)).Next()) return std::nullopt;
  return TRegistryValue{q.Text(0), uint32_t(q.Int(1)), q.Blob(2)};
}

bool TRegistryHive::SetValue(KeyId key, const QString& name, uint32_t type, const QByteArray& data) {
  bool set = false;
  Write([&] {
    // Checked inside the transaction, so the key cannot vanish before the insert and a missing key
    // gives false instead of a reference error.
    if (!KeyExists(key)) return;
    // An existing value keeps the case of its name.
    Query q(*d,
            "INSERT INTO regvalue(key, name, folded, type, data) VALUES (?1, ?2, ?3, ?4, ?5) "
            "ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data");
    q.Bind(1, key).Bind(2, name).Bind(3, Folded(name)).Bind(4, int64_t(type)).Bind(5, data).Run();
    set = true;
  });
  return set;
}

bool TRegistryHive::DeleteValue(KeyId key, const QString& name) {
  bool deleted = false;
  Write([&] {
    Query q(*d, "DELETE FROM regvalue WHERE key = ?1 AND folded = ?2");
    q.Bind(1, key).Bind(2, Folded(name)).Run();
    deleted = sqlite3_changes(d->db) > 0;
  });
  return deleted;
}
