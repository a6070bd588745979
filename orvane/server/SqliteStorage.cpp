// Prepared statements, the field hash, shared reads and the class index in memory.
//
// - `SqliteStorage` prepares the statements of each class (insert, update, read by id, read a run of ids, version)
//   once and keeps them while the database is open, and so its transactions' `BEGIN`, `BEGIN IMMEDIATE`, `COMMIT`
//   and `ROLLBACK`; other statements are kept by text. A class finds its fields by name in a hash of their exact
//   names (`ClassDef::fieldsByName`), other spellings by a case-insensitive pass. Values are bound in place. Reads
//   outside a write share one SQLite read transaction for up to 50 ms. An object lives in its class table only (id,
//   fields, version); the class of each id is an index in memory, read again after another writer's commit (`PRAGMA
//   data_version`), so a create is one insert, and a cursor block (one statement of the cursor's fields per class)
//   and a change need no join. A block of ascending ids is read in one step: the statement hands each row to
//   `ov_fill`, which puts it straight into the block (a read of more fields than a function takes goes row by row).
//   Plain-text patterns search through `ov_plain` (a byte compare). Record ids come from memory
//   (`Database::NewId`), read once, checked at each commit.
//
// SQLite backend of the storage interface. Tables: "c_<Class>" per class with
// the object's id, stored fields (inherited ones included) and version as
// columns named after the fields,
// "l_<Class>_<index>" per N-N index, "_database" with the creation properties,
// "_credentials" with the password hashes, and "_scenarios" with the changes
// of each scenario in "_scenario_objects" and "_scenario_links". Names come
// from the checked schema and are quoted; every value is bound.

#include <fcntl.h>
#include <sys/stat.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QScopeGuard>
#include <QtCore/QVarLengthArray>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <limits>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Condition.h"
#include "orvane/server/IdMap.h"
#include "orvane/server/IndexedStorage.h"
#include "orvane/server/OutValue.h"
#include "orvane/server/Schema.h"
#include "orvane/server/SqliteSearchSql.h"
#include "orvane/server/SqliteStatements.h"
#include "orvane/server/Storage.h"

namespace orvane {

namespace {

// A new empty file readable and writable by its owner only, whatever the
// umask: SQLite gives a database's journal files the mode of the database.
void CreatePrivateFile(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw StorageError(QStringLiteral("cannot make %1").arg(path).toStdString());
  const bool owned = ::fchmod(fd, 0600) == 0;
  ::close(fd);
  if (!owned) throw StorageError(QStringLiteral("cannot set the mode of %1").arg(path).toStdString());
}

const char* ColumnType(int32_t type) {
  switch (type) {
    case OA_TYPE_DOUBLE:
    case OA_TYPE_CURRENCY: return "REAL";
    case OA_TYPE_STRING: return "TEXT";
    case OA_TYPE_BINARY: return "BLOB";
    default: return "INTEGER";
  }
}

sqlite3* OpenFile(const QString& path, int flags) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw StorageError(message);
  }
  sqlite3_busy_timeout(db, 5000);
  return db;
}

// Copies the write-ahead log of a file into the file on a thread and a
// connection of its own, when asked, so that a commit does not wait for it.
// A commit is durable without it (SQLite syncs the log at every commit); the
// copy keeps the log short. Its connection closes before the store's, so that
// closing the store's still checkpoints and removes the log.
class Checkpointer {
 public:
  explicit Checkpointer(QString path) : m_path(std::move(path)) {}
  ~Checkpointer() {
    {
      std::lock_guard lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable()) m_thread.join();
  }
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  // False when the thread cannot be started.
  bool Ask() {
    {
      std::lock_guard lock(m_mutex);
      if (!m_thread.joinable()) {
        try {
          m_thread = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
          return false;
        }
      }
      m_asked = true;
    }
    m_wake.notify_one();
    return true;
  }

 private:
  void Run() {
    sqlite3* db = nullptr;
    std::unique_lock lock(m_mutex);
    for (;;) {
      m_wake.wait(lock, [this] { return m_asked || m_stop; });
      if (m_stop) break;
      m_asked = false;
      lock.unlock();
      if (!db) {
        try {
          db = OpenFile(m_path, SQLITE_OPEN_READWRITE);
          // A read opens the log, which the checkpoint needs.
          if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            db = nullptr;
          }
        } catch (const StorageError&) {
          db = nullptr;  // asked again at a later commit
        }
      }
      // Passive: it copies what no reader still needs and waits for no one.
      if (db) sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      lock.lock();
    }
    lock.unlock();
    sqlite3_close(db);
  }

  const QString m_path;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_asked = false;
  bool m_stop = false;
  std::thread m_thread;
};

// Puts rows into a cursor's block at their places among ids, which ascend:
// each row as ov_fill's arguments (the id, then the fields read), its version
// from the class index. The rows of other ids are passed over.
class BlockFill {
 public:
  BlockFill(const std::vector<int>& columns, std::span<const int32_t> ids, const Storage::OutBlock& out,
            const IdMap<Indexed>& versions)
      : m_ids(ids), m_out(out), m_versions(versions), m_fields(qsizetype(out.count)), m_nulls(qsizetype(out.count)) {
    // Each field asked for: its argument (none: not read), its type, how it is put, and what a null one reads as.
    for (size_t i = 0; i < out.count; ++i) {
      const auto at = out.fieldIndexes[i] < 0 ? columns.end()
                                              : std::find(columns.begin(), columns.end(), out.fieldIndexes[i]);
      const int argument = at == columns.end() ? -1 : 1 + int(at - columns.begin());
      const int32_t type = out.types[i];
      m_nulls[qsizetype(i)] = OutField(type, StoredValue{}, *out.texts, out.wide);
      m_fields[qsizetype(i)] = {argument, type,
                                argument < 0                                         ? Null
                                : type == OA_TYPE_DOUBLE || type == OA_TYPE_CURRENCY ? Real
                                : type == OA_TYPE_STRING && !out.wide                ? Utf8
                                                                                     : Other};
    }
  }
  // Puts the row if its id is among the ids; true when the rows passed over
  // reach four times the ids (the rest had better be read one by one).
  [[gnu::always_inline]] bool Take(sqlite3_value** row) {
    const auto id = int32_t(sqlite3_value_int64(row[0]));
    while (m_next < m_ids.size() && m_ids[m_next] < id) ++m_next;
    if (m_next == m_ids.size() || m_ids[m_next] != id) return ++m_passedOver >= m_ids.size() * 4;
    const size_t place = m_next++;
    m_out.stored[place] = 1;
    const Indexed* held = m_versions.Find(id);
    m_out.versions[place] = held ? held->version : 0;
    const size_t count = m_out.count;
    TextArena& texts = *m_out.texts;
    OAField* values = m_out.values + place * count;
    for (size_t i = 0; i < count; ++i) {
      OAField& f = values[i];
      const Field& field = m_fields[qsizetype(i)];
      switch (field.put) {
        case Real:
          f.type = field.type;
          f.value.asDouble = sqlite3_value_double(row[field.argument]);
          f.length = 0;
          break;
        case Utf8: {
          sqlite3_value* text = row[field.argument];
          const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(text));
          f.type = OA_TYPE_STRING;
          f.value.asString = bytes ? texts.Put(QByteArrayView(bytes, sqlite3_value_bytes(text))) : nullptr;
          f.length = 0;
          break;
        }
        case Other: PutField(f, OutField(field.type, StoredOf(row[field.argument]), texts, m_out.wide)); break;
        case Null: PutField(f, m_nulls[qsizetype(i)]); break;
      }
    }
    return false;
  }
  // The place of the first id not put yet, and on.
  size_t Next() const { return m_next; }
  std::exception_ptr failed;  // what a Take threw

 private:
  enum Put : uint8_t { Real, Utf8, Other, Null };
  struct Field {
    int argument;
    int32_t type;
    Put put;
  };
  const std::span<const int32_t> m_ids;
  const Storage::OutBlock& m_out;
  const IdMap<Indexed>& m_versions;
  QVarLengthArray<Field, 16> m_fields;
  QVarLengthArray<OAField, 16> m_nulls;
  size_t m_next = 0;
  size_t m_passedOver = 0;
};

// ov_fill(id, fields...): hands the row to the block fill under way (its user
// data points at it); 1 stops the read.
void FillFunction(sqlite3_context* context, int, sqlite3_value** row) {
  BlockFill* fill = *static_cast<BlockFill**>(sqlite3_user_data(context));
  if (!fill) {
    sqlite3_result_error(context, "ov_fill outside a block read", -1);
    return;
  }
  try {
    sqlite3_result_int(context, fill->Take(row) ? 1 : 0);
  } catch (...) {
    fill->failed = std::current_exception();
    sqlite3_result_error(context, "a block read failed", -1);
  }
}

class SqliteStorage final : public IndexedStorage {
 public:
  SqliteStorage(sqlite3* db, std::shared_ptr<const Schema> schema) : m_db(db), m_schema(std::move(schema)) {
    // The log is copied into the file after the commits that leave it at SQLite's automatic checkpoint's size
    // or more, on the checkpointer's thread (this hook takes the place of the automatic checkpoint).
    if (const char* file = sqlite3_db_filename(db, "main"); file && *file) {
      m_checkpointer = std::make_unique<Checkpointer>(QFile::decodeName(file));
      sqlite3_wal_hook(db, LogWritten, this);
    }
    if (sqlite3_create_function_v2(db, "ov_regexp", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, RegexpFunction,
                                   nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_create_function_v2(db, "ov_plain", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, PlainFunction,
                                   nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_create_function_v2(db, "ov_fill", -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, &m_fill, FillFunction,
                                   nullptr, nullptr, nullptr) != SQLITE_OK)
      throw StorageError(sqlite3_errmsg(db));
    // The server's page cache: up to 64 MiB of the file, taken as it is read.
    Exec("PRAGMA cache_size=-65536");
  }
  ~SqliteStorage() override {
    m_checkpointer.reset();
    EndReading();
    m_cache.Clear();
    for (sqlite3_stmt* stmt : m_prepared) sqlite3_finalize(stmt);
    sqlite3_close(m_db);
  }

  void Create(const QString& version, const QString& language) {
    Exec("PRAGMA journal_mode=WAL");
    Begin();
    try {
      Exec("CREATE TABLE \"_database\"(key TEXT PRIMARY KEY, value TEXT)");
      Exec("CREATE TABLE \"_credentials\"(name TEXT PRIMARY KEY COLLATE NOCASE, hash TEXT NOT NULL)");
      CreateScenarioTables();
      for (const auto& cls : m_schema->Classes()) CreateClassTables(*cls);
      Statement put = Query("INSERT INTO \"_database\"(key, value) VALUES(?1, ?2)");
      const std::pair<QString, QString> properties[] = {
          {QStringLiteral("schema"), m_schema->Name()}, {QStringLiteral("version"), version},
          {QStringLiteral("language"), language}};
      for (const auto& [key, value] : properties) put.Bind(1, key).Bind(2, value).Run();
      Commit();
    } catch (...) {
      Rollback();
      throw;
    }
  }

  // Also for files made before scenarios were kept in them.
  void CreateScenarioTables() {
    Exec("CREATE TABLE IF NOT EXISTS \"_scenarios\"(name TEXT PRIMARY KEY, description TEXT NOT NULL, "
         "flags INTEGER NOT NULL, read_only INTEGER NOT NULL, owner_id INTEGER NOT NULL, owner_name TEXT NOT NULL, "
         "language TEXT NOT NULL, owner_read_only INTEGER NOT NULL)");
    Exec("CREATE TABLE IF NOT EXISTS \"_scenario_objects\"(scenario TEXT NOT NULL, id INTEGER NOT NULL, "
         "class_id INTEGER NOT NULL, version INTEGER NOT NULL, base_version INTEGER NOT NULL, "
         "written INTEGER NOT NULL, destroyed INTEGER NOT NULL, whole INTEGER NOT NULL, vals BLOB, "
         "PRIMARY KEY(scenario, id)) WITHOUT ROWID");
    Exec("CREATE TABLE IF NOT EXISTS \"_scenario_links\"(scenario TEXT NOT NULL, class_id INTEGER NOT NULL, "
         "index_name TEXT NOT NULL, master INTEGER NOT NULL, member INTEGER NOT NULL, added INTEGER NOT NULL, "
         "master_class_id INTEGER NOT NULL)");
    Exec("CREATE TABLE IF NOT EXISTS \"_commits\"(id BLOB PRIMARY KEY, at INTEGER NOT NULL) WITHOUT ROWID");
  }

  QString Property(const QString& key) override {
    Reading();
    Statement s = Query("SELECT value FROM \"_database\" WHERE key = ?1");
    return s.Bind(1, key).Step() ? s.Column(0).toString() : QString();
  }

  std::optional<Row> Read(int32_t id, const ClassDef* known) override {
    Reading();
    const ClassDef* cls = known ? known : ClassOf(id);
    if (!cls) return std::nullopt;
    ClassStatements& k = Kept(*cls);
    Statement s(m_db, k.all.one);
    if (s.Bind(1, qint64(id)).Step()) return ReadRow(*cls, k.columns, s);
    if (known) return std::nullopt;
    throw StorageError("an object without its row");
  }

  const ClassDef* ClassOf(int32_t id) override {
    Reading();
    return Classes().Value(id).cls;
  }

  std::vector<int32_t> FindByField(const ClassDef& cls, const FieldDef& field, const QVariant& value,
                                   bool ignoreCase) override {
    Reading();
    std::vector<int32_t> ids;
    for (const ClassDef* c : cls.SelfAndDescendants()) {
      Statement s = Query("SELECT id FROM " + TableOf(*c) + " WHERE " + Quote(field.name) + " = ?1" +
                            (ignoreCase ? " COLLATE NOCASE" : "") + " ORDER BY id");
      s.Bind(1, value);
      while (s.Step()) ids.push_back(int32_t(s.Column(0).toLongLong()));
    }
    return ids;
  }

  std::vector<int32_t> FindByReferences(const ClassDef& cls, const FieldDef& field,
                                        const std::vector<int32_t>& ids) override {
    Reading();
    std::vector<int32_t> found;
    QVariant list;
    for (const ClassDef* c : cls.SelfAndDescendants()) {
      const size_t rows = IdsOf(*c).size();
      if (rows == 0) continue;
      // A table of fewer than four rows an id is read whole (its index on the field, in order); otherwise its
      // index is asked per id.
      if (rows < 4 * ids.size()) {
        Statement s(m_db, "SELECT id, " + Quote(field.name) + " FROM " + TableOf(*c) + " WHERE " + Quote(field.name) +
                              " IS NOT NULL");
        while (s.Step())
          if (std::binary_search(ids.begin(), ids.end(), int32_t(s.Column(1).toLongLong())))
            found.push_back(int32_t(s.Column(0).toLongLong()));
        continue;
      }
      // One kept statement per table and field, the ids bound as one JSON array.
      if (list.isNull()) list = QString::fromLatin1(IdList(ids));
      Statement s = Query("SELECT id FROM " + TableOf(*c) + " WHERE " + Quote(field.name) +
                          " IN (SELECT value FROM json_each(?1))");
      s.Bind(1, list);
      while (s.Step()) found.push_back(int32_t(s.Column(0).toLongLong()));
    }
    return found;
  }

  std::vector<int32_t> Members(const FieldDef& index, int32_t masterId) override {
    Reading();
    if (index.IsLinkIndex()) {
      std::vector<int32_t> ids;
      Statement s = Query("SELECT member FROM " + LinkTableOf(index) + " WHERE master = ?1 ORDER BY member");
      s.Bind(1, qint64(masterId));
      while (s.Step()) ids.push_back(int32_t(s.Column(0).toLongLong()));
      return ids;
    }
    if (index.IsPairIndex()) {
      std::vector<int32_t> ids;
      Statement s = Query("SELECT master FROM " + LinkTableOf(*index.pairOf) + " WHERE member = ?1 ORDER BY master");
      s.Bind(1, qint64(masterId));
      while (s.Step()) ids.push_back(int32_t(s.Column(0).toLongLong()));
      return ids;
    }
    return MembersOfOther(index, masterId);
  }

  Hits Search(const ClassDef& cls, const std::vector<const Predicate*>& where,
              const std::vector<const FieldPath*>& keys, const std::vector<const FieldPath*>& carry,
              const RowVisitor* carried) override {
    Reading();
    // Every object of the classes: the class index in memory answers.
    if (where.empty() && keys.empty() && carry.empty()) return AllOf(cls);
    Hits found;
    for (const ClassDef* c : cls.SelfAndDescendants()) {
      SqliteSearchSql sql(*c);
      QByteArray select = "SELECT t.id, t." + kVersion;
      for (const FieldPath* key : keys) select += ", " + sql.Path(*key).value();
      for (const FieldPath* path : carry) select += ", " + sql.Path(*path).value();
      QByteArray condition;
      for (const Predicate* p : where) condition += (condition.isEmpty() ? " WHERE " : " AND ") + sql.Where(*p).value();
      Statement s = Query(select + " FROM " + TableOf(*c) + " AS t" + sql.Joins() + condition);
      for (size_t i = 0; i < sql.Binds().size(); ++i) s.Bind(int(i + 1), sql.Binds()[i]);
      CarriedRow row(s, int(keys.size() + 2));
      while (s.Step()) {
        row.id = int32_t(s.Integer(0));
        found.hits.push_back({row.id, c});
        for (size_t i = 0; i < keys.size(); ++i) found.keys.push_back(s.Visible(int(i + 2), keys[i]->type));
        if (carried) (*carried)(row);
      }
    }
    return found;
  }

  std::vector<Row> ReadMany(const ClassDef& cls, const std::vector<int32_t>& ids,
                           const std::vector<bool>* fields) override {
    std::vector<Row> rows;
    rows.reserve(ids.size());
    // Whole rows, with their versions; the fields not asked for dropped.
    Scan(cls, ids, nullptr, [&](const StoredRow& stored) {
      const auto& read = static_cast<const ScannedRow&>(stored);
      Row& row = rows.emplace_back(ReadRow(cls, read.columns, read.s));
      if (fields)
        for (size_t i = 0; i < row.values.size(); ++i)
          if (!(*fields)[i]) row.values[i] = QVariant();
    });
    return rows;
  }

  void Scan(const ClassDef& cls, std::span<const int32_t> ids, const std::vector<bool>* fields,
            RowVisitor visit) override {
    Reading();
    if (ids.empty()) return;
    ClassStatements& k = Kept(cls);
    const ClassStatements::Reads& r = fields ? KeptReads(k, cls, *fields) : k.all;
    // The reads of some fields leave the version to the class index, which follows every write.
    const IdMap<Indexed>* versions = r.first == 1 ? &Classes() : nullptr;
    // Ascending ids read as one run of the class's rows from the first on,
    // up to the last (a bound SQLite would test on every row), while the rows
    // passed over stay fewer than four times the ids; the rest one by one.
    auto wanted = ids.begin();
    if (ids.size() > 1 && std::is_sorted(ids.begin(), ids.end())) {
      Statement s(m_db, r.range);
      ScannedRow row(s, r.columns, r.first, cls.fields.size(), versions);
      s.Bind(1, qint64(ids.front()));
      size_t passedOver = 0;
      bool stepped = false;
      while (wanted != ids.end() && (stepped = s.Step())) {
        const int32_t id = int32_t(s.Integer(0));
        while (wanted != ids.end() && *wanted < id) ++wanted;
        if (wanted == ids.end()) break;
        if (*wanted != id) {
          if (++passedOver >= ids.size() * 4) break;
          continue;
        }
        row.id = id;
        visit(row);
        ++wanted;
      }
      if (!stepped) return;  // no row lies past the last one read
    }
    Statement s(m_db, r.one);
    ScannedRow row(s, r.columns, r.first, cls.fields.size(), versions);
    for (; wanted != ids.end(); ++wanted) {
      row.id = *wanted;
      if (s.Bind(1, qint64(*wanted)).Step()) visit(row);
      s.Reset();
    }
  }

  void ScanOut(const ClassDef& cls, std::span<const int32_t> ids, const std::vector<bool>& fields,
               const OutBlock& out) override {
    if (ids.size() < 2 || !std::is_sorted(ids.begin(), ids.end())) return Storage::ScanOut(cls, ids, fields, out);
    Reading();
    const ClassStatements::Reads& r = KeptReads(Kept(cls), cls, fields);
    // More fields than a function of SQLite takes go row by row.
    if (!r.fill) return Storage::ScanOut(cls, ids, fields, out);
    BlockFill fill(r.columns, ids, out, Classes());
    m_fill = &fill;
    const auto done = qScopeGuard([this] { m_fill = nullptr; });
    Statement s(m_db, r.fill);
    const auto step = [&] {
      try {
        return s.Step();
      } catch (...) {
        if (fill.failed) std::rethrow_exception(fill.failed);
        throw;
      }
    };
    // As Scan: one run of the rows from the first id to the last, in one
    // step, while the rows passed over stay fewer than four times the ids;
    // the rest one by one.
    s.Bind(1, qint64(ids.front())).Bind(2, qint64(ids.back()));
    if (!step()) return;  // every row up to the last id was read
    for (size_t next = fill.Next(); next < ids.size(); ++next) {
      s.Reset();
      s.Bind(1, qint64(ids[next])).Bind(2, qint64(ids[next]));
      step();
    }
  }

  uint64_t Changes() const override { return m_changes; }

  // The file tells that another connection committed, not what it wrote.
  OtherWrites TakeOtherWrites() override {
    Reading();
    OtherWrites seen;
    seen.whole = m_otherWrites;
    m_otherWrites = false;
    return seen;
  }

  int32_t Insert(const ClassDef& cls, const StoredRow& row, qint64 version) override {
    auto& classes = Classes();
    const int32_t id = IdToInsert(row);
    version = std::max<qint64>(version, 1);
    IndexChanging(id, {});
    IndexInserted(cls, id, version);
    std::vector<int32_t>& ownIds = *m_ids[&cls].ids;
    ClassStatements& k = Kept(cls);
    // Every parameter is bound anew at each insert.
    Statement s(m_db, k.insert, Statement::AllBound);
    s.Bind(1, qint64(id)).Bind(2, version);
    QVarLengthArray<StoredValue, 64> values(qsizetype(cls.fields.size()));
    row.Values(values.data(), size_t(values.size()));
    for (size_t i = 0; i < k.columns.size(); ++i) s.Bind(int(i + 3), values[k.columns[i]]);
    try {
      s.Run();
    } catch (...) {
      classes.Erase(id);
      ownIds.pop_back();
      throw;
    }
    m_highestId = std::max(m_highestId, id);
    return id;
  }

  void InsertMany(const ClassDef& cls, std::span<const NewRow> rows) override {
    ClassStatements& k = Kept(cls);
    // Runs of rows go in one statement each: SQLite's work per statement is
    // then shared by the rows. The rest go one by one.
    const size_t columns = k.columns.size() + 2;
    const size_t run = std::min(kInsertRun, kMostParameters / columns);
    size_t done = 0;
    if (run > 1 && rows.size() >= run) {
      if (!k.insertRun) {
        QByteArray names = "id, " + kVersion, row = "(?, ?";
        for (const FieldDef* f : StoredFields(cls)) {
          names += ", " + Quote(f->name);
          row += ", ?";
        }
        row += ')';
        QByteArray sql = "INSERT INTO " + TableOf(cls) + "(" + names + ") VALUES" + row;
        for (size_t i = 1; i < run; ++i) sql += ", " + row;
        k.insertRun = Prepare(sql);
      }
      for (; rows.size() - done >= run; done += run) InsertRun(cls, k, rows.subspan(done, run));
    }
    for (; done < rows.size(); ++done) Insert(cls, *rows[done].row, rows[done].version);
  }

  bool Update(const ClassDef& cls, const StoredRow& row, qint64 version, qint64 baseVersion,
              uint64_t written) override {
    ClassStatements& k = Kept(cls);
    auto& classes = Classes();  // read before the row is written, as it was
    // Only the columns written, so that indexes of the others stay untouched:
    // a statement per set of them, kept with the class.
    auto bit = [](int field) { return uint64_t(1) << std::min(field, 63); };
    uint64_t columns = 0;
    for (int field : k.columns) columns |= written & bit(field);
    sqlite3_stmt*& kept = k.updates[columns];
    int parameter = 3;
    if (!kept) {
      QByteArray assignments = kVersion + " = ?2";
      for (int field : k.columns)
        if (columns & bit(field))
          assignments += ", " + Quote(cls.fields[size_t(field)]->name) + " = ?" + QByteArray::number(parameter++);
      kept = Prepare("UPDATE " + TableOf(cls) + " SET " + assignments + " WHERE id = ?1 AND " + kVersion +
                     " = ?" + QByteArray::number(parameter));
      parameter = 3;
    }
    Statement s(m_db, kept);
    s.Bind(1, qint64(row.Id())).Bind(2, version);
    for (int field : k.columns)
      if (columns & bit(field)) s.Bind(parameter++, row.Value(field));
    s.Bind(parameter, baseVersion);
    s.Run();
    if (sqlite3_changes(m_db) != 1) return false;
    if (Indexed* stored = classes.Find(row.Id())) {
      IndexChanging(row.Id(), *stored);
      stored->version = version;
    }
    return true;
  }

  void Remove(int32_t id) override {
    const ClassDef* cls = ClassOf(id);
    if (!cls) return;
    // Its links: those of its own N-N indexes, and those of the indexes that may hold it.
    for (const auto& c : m_schema->Classes())
      for (const auto& f : c->ownFields)
        if (f->IsLinkIndex() && (cls->IsA(c.get()) || cls->IsA(f->related)))
          Query("DELETE FROM " + LinkTableOf(*f) + " WHERE master = ?1 OR member = ?1")
              .Bind(1, qint64(id))
              .Run();
    Query("DELETE FROM " + TableOf(*cls) + " WHERE id = ?1").Bind(1, qint64(id)).Run();
    IndexChanging(id, m_classes.Value(id));
    m_classes.Erase(id);
    m_ids[cls].current = false;
  }

  void RemoveLink(const FieldDef& index, int32_t masterId, int32_t memberId) override {
    Statement s = Query("DELETE FROM " + LinkTableOf(index) + " WHERE master = ?1 AND member = ?2");
    s.Bind(1, qint64(masterId)).Bind(2, qint64(memberId)).Run();
  }

  void AddLink(const FieldDef& index, int32_t masterId, int32_t memberId) override {
    Statement s = Query("INSERT OR IGNORE INTO " + LinkTableOf(index) + "(master, member) VALUES(?1, ?2)");
    s.Bind(1, qint64(masterId)).Bind(2, qint64(memberId)).Run();
  }

  void Begin() override {
    EndReading();
    RunKept(m_beginWrite, "BEGIN IMMEDIATE");
    m_writing = true;
    SeeOtherWriters();
    m_undo.clear();
  }
  void Commit() override {
    RunKept(m_commit, "COMMIT");
    m_writing = false;
    m_undo.clear();
    ++m_changes;
  }
  void Rollback() override {
    RollbackQuietly();
    m_writing = false;
    UndoIndexChanges();
  }

  void CopyTo(const QString& path) override {
    if (m_writing) throw StorageError("a copy cannot be made inside a transaction");
    EndReading();
    CreatePrivateFile(path);  // VACUUM INTO fills an empty file
    try {
      Statement s(m_db, "VACUUM INTO ?1");
      s.Bind(1, path).Run();
    } catch (...) {
      RemoveDatabaseFiles(path);
      throw;
    }
  }
  qint64 MemoryUsed() override {
    int used = 0, highest = 0;
    sqlite3_db_status(m_db, SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0);
    return used;
  }

  std::vector<StoredScenario> Scenarios() override {
    Reading();
    std::vector<StoredScenario> scenarios;
    Statement header = Query(
        "SELECT name, description, flags, read_only, owner_id, owner_name, language, owner_read_only "
        "FROM \"_scenarios\" ORDER BY rowid");
    while (header.Step()) {
      StoredScenario& s = scenarios.emplace_back();
      s.name = header.Column(0).toString();
      s.description = header.Column(1).toString();
      s.flags = int32_t(header.Integer(2));
      s.readOnly = header.Integer(3) != 0;
      s.ownerId = int32_t(header.Integer(4));
      s.ownerName = header.Column(5).toString();
      s.language = header.Column(6).toString();
      s.ownerReadOnly = header.Integer(7) != 0;
    }
    for (StoredScenario& s : scenarios) {
      Statement objects = Query(
          "SELECT id, class_id, version, base_version, written, destroyed, whole, vals "
          "FROM \"_scenario_objects\" WHERE scenario = ?1 ORDER BY id");
      objects.Bind(1, s.name);
      while (objects.Step()) {
        StoredScenario::Object& o = s.objects.emplace_back();
        o.id = int32_t(objects.Integer(0));
        o.cls = SchemaClass(objects.Integer(1));
        o.version = objects.Integer(2);
        o.baseVersion = objects.Integer(3);
        o.written = uint64_t(objects.Integer(4));
        o.destroyed = objects.Integer(5) != 0;
        o.whole = objects.Integer(6) != 0;
        o.values = objects.Stored(7).bytes.toByteArray();
      }
      Statement links = Query(
          "SELECT class_id, index_name, master, member, added, master_class_id "
          "FROM \"_scenario_links\" WHERE scenario = ?1 ORDER BY rowid");
      links.Bind(1, s.name);
      while (links.Step()) {
        const FieldDef* index = SchemaClass(links.Integer(0))->Field(links.Column(1).toString());
        if (!index || !index->IsLinkIndex()) throw StorageError("a scenario holds a link of no index of the schema");
        s.links.push_back({index, int32_t(links.Integer(2)), int32_t(links.Integer(3)), links.Integer(4) != 0,
                           SchemaClass(links.Integer(5))});
      }
    }
    return scenarios;
  }

  void SaveScenario(const StoredScenario& s, bool replace, std::span<const int32_t> gone, bool links) override {
    Writing([&] {
      Query("INSERT INTO \"_scenarios\"(name, description, flags, read_only, owner_id, owner_name, language, "
            "owner_read_only) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT(name) DO UPDATE SET "
            "description = excluded.description, flags = excluded.flags, read_only = excluded.read_only, "
            "owner_id = excluded.owner_id, owner_name = excluded.owner_name, language = excluded.language, "
            "owner_read_only = excluded.owner_read_only")
          .Bind(1, s.name)
          .Bind(2, s.description)
          .Bind(3, qint64(s.flags))
          .Bind(4, qint64(s.readOnly))
          .Bind(5, qint64(s.ownerId))
          .Bind(6, s.ownerName)
          .Bind(7, s.language)
          .Bind(8, qint64(s.ownerReadOnly))
          .Run();
      if (replace) Query("DELETE FROM \"_scenario_objects\" WHERE scenario = ?1").Bind(1, s.name).Run();
      if (replace || links) Query("DELETE FROM \"_scenario_links\" WHERE scenario = ?1").Bind(1, s.name).Run();
      {
        Statement remove = Query("DELETE FROM \"_scenario_objects\" WHERE scenario = ?1 AND id = ?2");
        for (int32_t id : gone) remove.Bind(1, s.name).Bind(2, qint64(id)).Run();
      }
      {
        Statement put = Query(
            "INSERT OR REPLACE INTO \"_scenario_objects\"(scenario, id, class_id, version, base_version, written, "
            "destroyed, whole, vals) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
        for (const StoredScenario::Object& o : s.objects)
          put.Bind(1, s.name)
              .Bind(2, qint64(o.id))
              .Bind(3, qint64(o.cls->id))
              .Bind(4, o.version)
              .Bind(5, o.baseVersion)
              .Bind(6, qint64(o.written))
              .Bind(7, qint64(o.destroyed))
              .Bind(8, qint64(o.whole))
              .Bind(9, StoredValue{StoredValue::Bytes, 0, 0, QByteArrayView(o.values)})
              .Run();
      }
      if (!links) return;
      Statement put = Query(
          "INSERT INTO \"_scenario_links\"(scenario, class_id, index_name, master, member, added, master_class_id) "
          "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
      for (const StoredScenario::Link& l : s.links)
        put.Bind(1, s.name)
            .Bind(2, qint64(l.index->owner->id))
            .Bind(3, l.index->name)
            .Bind(4, qint64(l.master))
            .Bind(5, qint64(l.member))
            .Bind(6, qint64(l.added))
            .Bind(7, qint64(l.masterClass->id))
            .Run();
    });
  }

  void RemoveScenario(const QString& name) override {
    Writing([&] {
      Query("DELETE FROM \"_scenarios\" WHERE name = ?1").Bind(1, name).Run();
      Query("DELETE FROM \"_scenario_objects\" WHERE scenario = ?1").Bind(1, name).Run();
      Query("DELETE FROM \"_scenario_links\" WHERE scenario = ?1").Bind(1, name).Run();
    });
  }

  QString PasswordHash(const QString& userName) override {
    Reading();
    Statement s = Query("SELECT hash FROM \"_credentials\" WHERE name = ?1");
    return s.Bind(1, userName).Step() ? s.Column(0).toString() : QString();
  }

  void RecordCommit(const QByteArray& id) override {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    Query("INSERT INTO \"_commits\"(id, at) VALUES(?1, ?2)").Bind(1, QVariant(id)).Bind(2, now).Run();
    if (++m_recordedCommits % 1024 == 1)
      Query("DELETE FROM \"_commits\" WHERE at < ?1").Bind(1, now - 86400).Run();
  }

  bool HasCommit(const QByteArray& id) override {
    Reading();
    Statement s = Query("SELECT 1 FROM \"_commits\" WHERE id = ?1");
    return s.Bind(1, QVariant(id)).Step();
  }

  void SetPasswordHash(const QString& userName, const QString& hash) override {
    EndReading();
    Statement s = Query("INSERT INTO \"_credentials\"(name, hash) VALUES(?1, ?2) "
                      "ON CONFLICT(name) DO UPDATE SET hash = excluded.hash");
    s.Bind(1, userName).Bind(2, hash).Run();
  }

 private:
  uint64_t m_recordedCommits = 0;
  void Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
      const std::string message = error ? error : "SQLite error";
      sqlite3_free(error);
      throw StorageError(message);
    }
  }
  void Exec(const QByteArray& sql) { Exec(sql.constData()); }
  // A statement of a fixed text (BEGIN, COMMIT), prepared at its first run and kept.
  void RunKept(sqlite3_stmt*& kept, const char* sql) {
    if (!kept) kept = Prepare(sql);
    Statement(m_db, kept).Run();
  }
  // Nothing to roll back is no error.
  void RollbackQuietly() {
    if (!m_rollback && sqlite3_prepare_v3(m_db, "ROLLBACK", -1, SQLITE_PREPARE_PERSISTENT, &m_rollback, nullptr) == SQLITE_OK)
      m_prepared.push_back(m_rollback);
    if (!m_rollback) return void(sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr));
    sqlite3_step(m_rollback);
    sqlite3_reset(m_rollback);
  }

  static std::vector<const FieldDef*> StoredFields(const ClassDef& cls) {
    std::vector<const FieldDef*> out;
    for (const FieldDef* f : cls.fields)
      if (f->IsStored()) out.push_back(f);
    return out;
  }

  // The class of a scenario's row; throws when the schema has none of that id.
  const ClassDef* SchemaClass(qint64 id) const {
    const ClassDef* cls = id > 0 && id <= std::numeric_limits<int32_t>::max() ? m_schema->Class(int32_t(id)) : nullptr;
    if (!cls) throw StorageError("a scenario holds an object of no class of the schema");
    return cls;
  }

  // Runs body in a write transaction, or in the one running. The stored
  // objects stay as they are, so their index stays valid.
  template <class F>
  void Writing(F&& body) {
    if (m_writing) return body();
    EndReading();
    RunKept(m_beginWrite, "BEGIN IMMEDIATE");
    m_writing = true;
    try {
      body();
      RunKept(m_commit, "COMMIT");
    } catch (...) {
      RollbackQuietly();
      m_writing = false;
      throw;
    }
    m_writing = false;
  }

  void CreateClassTables(const ClassDef& cls) {
    // The version comes last: a read of some fields, which takes the version
    // from the class index, then finds them nearer the row's start. Every
    // statement names its columns, so files made with the version second
    // read and write the same.
    QByteArray sql = "CREATE TABLE " + TableOf(cls) + "(id INTEGER PRIMARY KEY";
    for (const FieldDef* f : StoredFields(cls)) sql += ", " + Quote(f->name) + ' ' + ColumnType(f->type);
    Exec(sql + ", " + kVersion + " INTEGER NOT NULL)");
    // Reference columns are searched by index membership; indexed for that.
    for (const FieldDef* f : StoredFields(cls))
      if (f->type == OA_TYPE_REFERENCE)
        Exec("CREATE INDEX " + Quote(QStringLiteral("x_%1_%2").arg(cls.name, f->name)) + " ON " + TableOf(cls) + "(" +
             Quote(f->name) + ")");
    for (const auto& f : cls.ownFields)
      if (f->IsLinkIndex())
        Exec("CREATE TABLE " + LinkTableOf(*f) + "(master INTEGER NOT NULL, member INTEGER NOT NULL, "
             "PRIMARY KEY(master, member))");
  }

  Statement Query(const QByteArray& sql) { return Statement(m_db, sql, &m_cache); }

  // Reads outside a write share one read transaction for up to kReadHold, so
  // that a run of reads takes the file's locks once; later reads start a new
  // one and see what other writers of the file committed meanwhile.
  void Reading() override {
    if (m_writing) return;
    const auto now = std::chrono::steady_clock::now();
    if (m_reading && now - m_readSince < kReadHold) return;
    EndReading();
    RunKept(m_beginRead, "BEGIN");
    m_reading = true;
    m_readSince = now;
    SeeOtherWriters();
  }
  void EndReading() {
    if (!m_reading) return;
    m_reading = false;
    RunKept(m_commit, "COMMIT");
  }

  // Inside a transaction: once another connection committed, the class
  // index is read again.
  void SeeOtherWriters() {
    if (!m_dataVersion) m_dataVersion = Prepare("PRAGMA data_version");
    Statement s(m_db, m_dataVersion);
    s.Step();
    const qint64 version = s.Integer(0);
    if (version != m_seenDataVersion) {
      m_classesKnown = false;
      ++m_changes;
      if (m_seenDataVersion != -1) m_otherWrites = true;
    }
    m_seenDataVersion = version;
  }

  // What the class index holds of a stored object.
  // The class and version of every stored object by id, read from the class
  // tables on first need.
  IdMap<Indexed>& Classes() override {
    if (m_classesKnown) return m_classes;
    m_classes.Clear();
    m_ids.clear();
    m_highestId = 0;
    // The classes share one id sequence: the index is filled in id order, so
    // that the ids lie in its run of slots rather than its hash.
    std::vector<std::pair<int32_t, Indexed>> all;
    for (const auto& cls : m_schema->Classes()) {
      std::vector<int32_t>& own = m_ids[cls.get()].Writable();
      Statement s = Query("SELECT id, " + kVersion + " FROM " + TableOf(*cls) + " ORDER BY id");
      while (s.Step()) {
        const int32_t id = int32_t(s.Integer(0));
        all.emplace_back(id, Indexed{cls.get(), s.Integer(1)});
        own.push_back(id);
        m_highestId = std::max(m_highestId, id);
      }
    }
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [id, stored] : all) m_classes.Add(id, stored);
    m_classesKnown = true;
    return m_classes;
  }

  // Before a write transaction changes the index entry of id: what it held
  // (cls null: nothing), put back if the transaction rolls back. The index is
  // read before each change, so a transaction reads it before its first one.
  void IndexChanging(int32_t id, const Indexed& before) {
    if (m_undo.empty()) m_highestIdAtBegin = m_highestId;
    // Ids without an entry one after the other (a run's inserts) share one undo entry.
    if (!before.cls && !m_undo.empty())
      if (IndexUndo& last = m_undo.back(); !last.before.cls && qint64(last.id) + last.count == id) {
        ++last.count;
        return;
      }
    m_undo.push_back({id, before, 1});
  }
  void UndoIndexChanges() {
    if (m_undo.empty()) return;
    for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it)
      for (int32_t k = it->count; k-- > 0;) {
        UndoIndexChange(it->id + k, it->before);
      }
    m_highestId = m_highestIdAtBegin;
    m_undo.clear();
  }


  // The statements of one class, prepared on first use and kept while the
  // store is open. Columns and parameters: id, version, then the stored fields.
  struct ClassStatements {
    // Reads of some stored fields: columns id, the version (the reads of all fields only), then those fields
    // (from first on).
    struct Reads {
      std::vector<int> columns;       // field index of each field read
      int first = 2;
      sqlite3_stmt* one = nullptr;    // ?1 id
      sqlite3_stmt* range = nullptr;  // ids from ?1 on, in order
      sqlite3_stmt* fill = nullptr;   // ids from ?1 to ?2 in order, each row through ov_fill (the version not read)
    };
    std::vector<int> columns;  // field index of each stored field
    std::vector<std::pair<int, int>> byField;  // each stored field's index and place in columns, by field index
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* insertRun = nullptr;  // of kInsertRun rows (InsertMany)
    std::unordered_map<uint64_t, sqlite3_stmt*> updates;  // by the fields written (as in Update)
    Reads all;  // of every stored field
    std::map<std::vector<int>, Reads> reads;  // by the fields read
  };

  ClassStatements& Kept(const ClassDef& cls) {
    // Runs of writes and reads mostly go to one class.
    if (m_lastKeptOf == &cls) return *m_lastKept;
    std::unique_ptr<ClassStatements>& kept = m_kept[&cls];
    if (kept) {
      m_lastKeptOf = &cls;
      m_lastKept = kept.get();
      return *kept;
    }
    auto k = std::make_unique<ClassStatements>();
    QByteArray columns = "id, " + kVersion, params = "?1, ?2";
    for (const FieldDef* f : StoredFields(cls)) {
      const QByteArray param = "?" + QByteArray::number(qsizetype(k->columns.size() + 3));
      k->columns.push_back(cls.FieldIndex(f));
      columns += ", " + Quote(f->name);
      params += ", " + param;
    }
    for (size_t i = 0; i < k->columns.size(); ++i) k->byField.emplace_back(k->columns[i], int(i));
    std::sort(k->byField.begin(), k->byField.end());
    const QByteArray table = TableOf(cls);
    k->insert = Prepare("INSERT INTO " + table + "(" + columns + ") VALUES(" + params + ")");
    k->all = PrepareReads(cls, k->columns);
    kept = std::move(k);
    return *kept;
  }

  // The reads of the stored fields marked in fields (by field index).
  const ClassStatements::Reads& KeptReads(ClassStatements& k, const ClassDef& cls, const std::vector<bool>& fields) {
    // A run of reads mostly asks for the same fields of the same class.
    if (m_lastReads && m_lastReadsOf == &k && m_lastFields == fields) return *m_lastReads;
    m_readColumns.clear();
    for (int column : k.columns)
      if (fields[size_t(column)]) m_readColumns.push_back(column);
    auto it = k.reads.find(m_readColumns);
    if (it == k.reads.end()) it = k.reads.emplace(m_readColumns, PrepareReads(cls, m_readColumns, false)).first;
    m_lastReadsOf = &k;
    m_lastFields = fields;
    m_lastReads = &it->second;
    return it->second;
  }

  // withVersion false: the version is not read (first is 1), and the reads
  // fill blocks too, unless they are wider than a function of SQLite takes.
  ClassStatements::Reads PrepareReads(const ClassDef& cls, const std::vector<int>& fields, bool withVersion = true) {
    QByteArray columns = withVersion ? "id, " + kVersion : QByteArray("id");
    for (int field : fields) columns += ", " + Quote(cls.fields[size_t(field)]->name);
    const QByteArray table = TableOf(cls);
    const QByteArray select = "SELECT " + columns + " FROM " + table + " WHERE ";
    ClassStatements::Reads reads{fields, withVersion ? 2 : 1, Prepare(select + "id = ?1"),
                                 Prepare(select + "id >= ?1 ORDER BY id")};
    if (!withVersion && int(fields.size()) + 1 <= sqlite3_limit(m_db, SQLITE_LIMIT_FUNCTION_ARG, -1))
      reads.fill = Prepare("SELECT 1 FROM " + table + " WHERE id >= ?1 AND id <= ?2 AND ov_fill(" + columns +
                           ") ORDER BY id");
    return reads;
  }

  sqlite3_stmt* Prepare(const QByteArray& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
        SQLITE_OK)
      throw StorageError(sqlite3_errmsg(m_db));
    m_prepared.push_back(stmt);
    return stmt;
  }


  // A row of columns id, version, then those fields.
  static Row ReadRow(const ClassDef& cls, const std::vector<int>& fields, const Statement& s) {
    Row row{&cls, int32_t(s.Integer(0)), s.Integer(1), std::vector<QVariant>(cls.fields.size())};
    for (size_t i = 0; i < fields.size(); ++i) row.values[size_t(fields[i])] = s.Column(int(i + 2));
    return row;
  }

  // Rows of one statement of InsertMany, and the parameters it may take (SQLite's limit).
  static constexpr size_t kInsertRun = 64;
  static constexpr size_t kMostParameters = 32766;
  // One run of InsertMany: the ids go into the class index first, out again when a row cannot be stored.
  void InsertRun(const ClassDef& cls, ClassStatements& k, std::span<const NewRow> rows) {
    auto& classes = Classes();
    std::vector<int32_t>& ownIds = m_ids[&cls].Writable();
    const size_t columns = k.columns.size() + 2;
    Statement s(m_db, k.insertRun, Statement::AllBound);
    // Each row's values as it holds them, bound straight to their columns; null where none is held.
    QVarLengthArray<StoredValue, 64> values(qsizetype(cls.fields.size()));
    QVarLengthArray<int, 64> fields(qsizetype(cls.fields.size()));
    size_t added = 0;
    int32_t highest = m_highestId;
    try {
      for (size_t r = 0; r < rows.size(); ++r) {
        const int32_t id = rows[r].row->Id();
        if (id < 0) throw StorageError("a row without its id");
        if (classes.Contains(id)) throw StorageError("the record id is taken");
        const qint64 version = std::max<qint64>(rows[r].version, 1);
        IndexChanging(id, {});
        IndexInserted(cls, id, version);
        ++added;
        highest = std::max(highest, id);
        // The texts and bytes bound stay in the rows' own memory until the statement runs.
        const int first = int(r * columns);
        s.Bind(first + 1, qint64(id)).Bind(first + 2, version);
        const size_t held = rows[r].row->Held(fields.data(), values.data(), size_t(values.size()));
        size_t h = 0;
        for (const auto& [field, place] : k.byField) {
          while (h < held && fields[qsizetype(h)] < field) ++h;
          const bool given = h < held && fields[qsizetype(h)] == field;
          s.Bind(first + place + 3, given ? values[qsizetype(h)] : StoredValue{});
        }
      }
      s.Run();
    } catch (...) {
      for (size_t r = added; r-- > 0;) {
        classes.Erase(rows[r].row->Id());
        ownIds.pop_back();
      }
      throw;
    }
    m_highestId = highest;
  }

  static inline const QByteArray kVersion = "\"$version\"";

  // The pages of the log at which a commit asks for the copy: as SQLite's automatic checkpoint.
  static constexpr int kCheckpointPages = 1000;
  static int LogWritten(void* self, sqlite3* db, const char* name, int pages) {
    // Without the thread, copied here, as SQLite's automatic checkpoint does.
    if (pages >= kCheckpointPages && !static_cast<SqliteStorage*>(self)->m_checkpointer->Ask())
      sqlite3_wal_checkpoint(db, name);
    return SQLITE_OK;
  }

  static constexpr std::chrono::milliseconds kReadHold{50};

  sqlite3* m_db;
  std::unique_ptr<Checkpointer> m_checkpointer;
  StatementCache m_cache;
  bool m_writing = false;
  bool m_reading = false;
  std::chrono::steady_clock::time_point m_readSince;
  std::map<const ClassDef*, std::unique_ptr<ClassStatements>> m_kept;
  const ClassDef* m_lastKeptOf = nullptr;  // what Kept answered last
  ClassStatements* m_lastKept = nullptr;
  std::vector<int> m_readColumns;  // KeptReads' key, kept for its room
  // What KeptReads answered last (the kept statements stay while the store is open).
  const ClassStatements* m_lastReadsOf = nullptr;
  std::vector<bool> m_lastFields;
  const ClassStatements::Reads* m_lastReads = nullptr;
  std::vector<sqlite3_stmt*> m_prepared;
  sqlite3_stmt* m_dataVersion = nullptr;
  sqlite3_stmt* m_beginRead = nullptr;
  sqlite3_stmt* m_beginWrite = nullptr;
  sqlite3_stmt* m_commit = nullptr;
  sqlite3_stmt* m_rollback = nullptr;
  qint64 m_seenDataVersion = -1;
  bool m_otherWrites = false;  // another connection committed since TakeOtherWrites
  uint64_t m_changes = 0;  // see Changes
  BlockFill* m_fill = nullptr;  // the block ov_fill puts rows into, while ScanOut runs
  bool m_classesKnown = false;
  // The index entries the write transaction changed, as they were before it.
  struct IndexUndo {
    int32_t id;
    Indexed before;
    int32_t count;  // of ids from id on, each with the same entry before (only for none)
  };
  std::vector<IndexUndo> m_undo;
  int32_t m_highestIdAtBegin = 0;
  std::shared_ptr<const Schema> m_schema;
};

}  // namespace

std::unique_ptr<Storage> OpenSqliteStorage(const QString& path, std::shared_ptr<const Schema> schema, bool create,
                                           const QString& version, const QString& language) {
  if (create && QFile::exists(path)) throw StorageError("the database file exists already");
  if (!create && !QFile::exists(path)) throw StorageError("no such database file");
  if (create) CreatePrivateFile(path);
  std::unique_ptr<SqliteStorage> storage;
  try {
    storage = std::make_unique<SqliteStorage>(OpenFile(path, SQLITE_OPEN_READWRITE), std::move(schema));
    if (create) storage->Create(version, language);
  } catch (...) {
    if (!create) throw;
    storage.reset();
    RemoveDatabaseFiles(path);
    throw;
  }
  if (!create) storage->CreateScenarioTables();
  return storage;
}

namespace {
// The schema name the database of db was made for; empty when it is not one.
QString StoredSchemaName(sqlite3* db) {
  try {
    Statement s(db, "SELECT value FROM \"_database\" WHERE key = 'schema'");
    if (s.Step()) return s.Column(0).toString();
  } catch (const StorageError&) {
  }
  return {};
}
}  // namespace

std::unique_ptr<Storage> OpenStoredSqliteStorage(
    const QString& path, const std::function<std::shared_ptr<const Schema>(const QString&)>& schemaNamed,
    const StoredFileOpened& opened) {
  if (!QFile::exists(path)) return nullptr;
  sqlite3* db = nullptr;
  try {
    db = OpenFile(path, SQLITE_OPEN_READWRITE);
  } catch (const StorageError&) {
    return nullptr;
  }
  // The file's tables are read once, for the name and the store alike.
  const QString schemaName = StoredSchemaName(db);
  if (opened)
    opened(schemaName, [db](const QString& userName) {
      try {
        Statement s(db, "SELECT hash FROM \"_credentials\" WHERE name = ?1");
        return s.Bind(1, userName).Step() ? s.Column(0).toString() : QString();
      } catch (const StorageError&) {
        return QString();
      }
    });
  std::shared_ptr<const Schema> schema = schemaNamed(schemaName);
  if (!schema) {
    sqlite3_close(db);
    return nullptr;
  }
  auto storage = std::make_unique<SqliteStorage>(db, std::move(schema));
  storage->CreateScenarioTables();
  return storage;
}

QString SqliteStorageSchemaName(const QString& path) {
  try {
    // Read-write, so that closing it checkpoints and removes the journal files.
    sqlite3* db = OpenFile(path, SQLITE_OPEN_READWRITE);
    const QString name = StoredSchemaName(db);
    sqlite3_close(db);
    return name;
  } catch (const StorageError&) {
    return {};
  }
}

void RemoveDatabaseFiles(const QString& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(path + QLatin1String(suffix));
}

bool PublishDatabaseFile(const QString& from, const QString& to) {
  // A link fails when to exists: nothing of another database is replaced.
  if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) return false;
  ::unlink(QFile::encodeName(from).constData());
  const int folder = ::open(QFile::encodeName(QFileInfo(to).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

}  // namespace orvane
