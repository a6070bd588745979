// PostgreSQL backend of the storage interface, for a database that several
// server processes share.
//
// - One database is one PostgreSQL schema: "c_<Class>" per class (id, "$version", a typed column per stored field,
//   inherited ones included), "l_<Class>_<index>" per N-N index, "_database" with the creation properties,
//   "_credentials", "_scenarios" with "_scenario_objects" and "_scenario_links", "_commits" (clients' commit ids)
//   and "_commit_log" with "_log_trim". Names come from the checked schema and are quoted (a name past 63 bytes
//   is cut and told apart by a hash); every value is a parameter, in binary format.
// - Statements are prepared once per connection (by their text and parameter types).
// - A write transaction takes a transaction-level advisory lock of the database, so that commits of all
//   processes follow one another as they do on one SQLite file: what a commit checks (versions, free ids,
//   referrers) cannot change under it. Each commit writes the ids it created, changed (links: the master) or
//   removed, with their class and version, as one row of "_commit_log" and NOTIFYs. Every store LISTENs; at a
//   read it takes the notifications that came (no wait) and then the log rows past the last it saw, which keep
//   its class index in memory current and are what TakeOtherWrites hands out. A write transaction reads the log
//   under the lock. Log rows older than ten minutes are trimmed; a store that missed trimmed rows reads the
//   class index again and hands out "whole". A row read may show a commit before its log row came: the index
//   takes the version read, so that a version it answers is never older than one read.
// - A write transaction starts (BEGIN, the lock, the log) and commits (the log row, COMMIT) in one round trip
//   each (libpq's pipeline mode). Reads outside a write transaction run on their own, each seeing the latest
//   commits; CopyTo reads one REPEATABLE READ snapshot into a new SQLite file through the SQLite store.

#include <libpq-fe.h>

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QVarLengthArray>
#include <algorithm>
#include <chrono>
#include <limits>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Condition.h"
#include "orvane/server/IdMap.h"
#include "orvane/server/IndexedStorage.h"
#include "orvane/server/OutValue.h"
#include "orvane/server/PostgresSearchSql.h"
#include "orvane/server/PostgresStatements.h"
#include "orvane/server/PostgresTables.h"
#include "orvane/server/Schema.h"
#include "orvane/server/Storage.h"

namespace orvane {

namespace {

class PostgresStorage final : public IndexedStorage {
 public:
  PostgresStorage(PGconn* conn, QByteArray schemaName, std::shared_ptr<const Schema> schema)
      : m_conn(conn), m_schemaName(std::move(schemaName)), m_schema(std::move(schema)) {
    const QByteArray bare = m_schemaName.mid(1, m_schemaName.size() - 2);
    m_lockKey = qint64((uint64_t(0x4f56) << 32) | NameHash(bare));
    m_channel = PgName(QStringLiteral("orvane_%1").arg(QString::number(NameHash(bare), 16)));
    m_pid = PQbackendPID(conn);
    // A commit waits for another's lock at most this long, then fails rather than hang on a stuck writer.
    Exec(m_conn, "SET search_path TO " + m_schemaName + "; SET lock_timeout = '30s'");
  }
  ~PostgresStorage() override { PQfinish(m_conn); }

  void Create(const QString& version, const QString& language) {
    const QByteArray ddl = "BEGIN; " + TablesSql(*m_schema, m_schemaName);
    try {
      Exec(m_conn, ddl);
      Params p;
      for (const auto& [key, value] : {std::pair{QStringLiteral("schema"), m_schema->Name()},
                                       std::pair{QStringLiteral("version"), version},
                                       std::pair{QStringLiteral("language"), language}}) {
        p.Clear();
        p.Text(key.toUtf8());
        p.Text(value.toUtf8());
        ExecParams(m_conn, "INSERT INTO \"_database\"(key, value) VALUES($1, $2)", p);
      }
      Exec(m_conn, "COMMIT");
    } catch (...) {
      PQclear(PQexec(m_conn, "ROLLBACK"));
      throw;
    }
  }

  // Listens for other writers' commits, from where the log stands now.
  void Listen() {
    Exec(m_conn, "LISTEN " + m_channel);
    const Result r = Run(
        "SELECT GREATEST(COALESCE((SELECT max(seq) FROM \"_commit_log\"), 0), (SELECT trimmed FROM \"_log_trim\"))",
        Fresh());
    m_lastSeen = r.Integer(0, 0);
  }

  QString Property(const QString& key) override {
    Reading();
    Params& p = Fresh();
    p.Text(key.toUtf8());
    const Result r = Run("SELECT value FROM \"_database\" WHERE key = $1", p);
    return r.Rows() ? r.Value(0, 0).toString() : QString();
  }

  std::optional<Row> Read(int32_t id, const ClassDef* known) override {
    Reading();
    const ClassDef* cls = known ? known : ClassOf(id);
    if (!cls) return std::nullopt;
    ClassStatements& k = Kept(*cls);
    Params& p = Fresh();
    p.Int4(id);
    const Result r = RunKept(k.all.one, p);
    if (r.Rows()) {
      Seen(*cls, id, r.Integer(0, 1));
      return ReadRow(*cls, k.columns, r, 0);
    }
    if (known) return std::nullopt;
    // Another writer removed it since the index was last brought up to date.
    if (!m_writing) CatchUp();
    if (!Classes().Value(id).cls) return std::nullopt;
    throw StorageError("an object without its row");
  }

  const ClassDef* ClassOf(int32_t id) override {
    Reading();
    const ClassDef* cls = Classes().Value(id).cls;
    // Not known yet: perhaps another writer made it a moment ago.
    if (!cls && !m_writing && !m_snapshot) {
      const auto now = std::chrono::steady_clock::now();
      if (now - m_lastCatchUp > std::chrono::milliseconds(1)) {
        CatchUp();
        cls = Classes().Value(id).cls;
      }
    }
    return cls;
  }

  std::vector<int32_t> FindByField(const ClassDef& cls, const FieldDef& field, const QVariant& value,
                                   bool ignoreCase) override {
    Reading();
    std::vector<int32_t> ids;
    const Column column = ColumnOf(field.type);
    const bool folded = ignoreCase && column == Column::Text;
    for (const ClassDef* c : cls.SelfAndDescendants()) {
      Params& p = Fresh();
      p.Stored(column, value);
      const QByteArray name = ColumnName(field);
      const Result r = Run("SELECT id FROM " + TableName(*c) + " WHERE " +
                               (folded ? "lower(" + name + ") = lower($1)" : name + " = $1") + " ORDER BY id",
                           p);
      for (int i = 0; i < r.Rows(); ++i) ids.push_back(int32_t(r.Integer(i, 0)));
    }
    return ids;
  }

  std::vector<int32_t> FindByReferences(const ClassDef& cls, const FieldDef& field,
                                        const std::vector<int32_t>& ids) override {
    Reading();
    std::vector<int32_t> found;
    for (const ClassDef* c : cls.SelfAndDescendants()) {
      if (IdsOf(*c).empty()) continue;
      Params& p = Fresh();
      p.Int4Array(ids);
      const Result r = Run("SELECT id FROM " + TableName(*c) + " WHERE " + ColumnName(field) + " = ANY($1)", p);
      for (int i = 0; i < r.Rows(); ++i) found.push_back(int32_t(r.Integer(i, 0)));
    }
    return found;
  }

  std::vector<int32_t> Members(const FieldDef& index, int32_t masterId) override {
    Reading();
    const auto linked = [&](const FieldDef& links, const char* from, const char* to) {
      std::vector<int32_t> ids;
      Params& p = Fresh();
      p.Int4(masterId);
      const Result r = Run(QByteArray("SELECT ") + to + " FROM " + LinkTableName(links) + " WHERE " + from +
                               " = $1 ORDER BY " + to,
                           p);
      for (int i = 0; i < r.Rows(); ++i) ids.push_back(int32_t(r.Integer(i, 0)));
      return ids;
    };
    if (index.IsLinkIndex()) return linked(index, "master", "member");
    if (index.IsPairIndex()) return linked(*index.pairOf, "member", "master");
    return MembersOfOther(index, masterId);
  }

  // A regular expression PostgreSQL would read otherwise is matched by the caller.
  bool CanMatch(const Predicate& match) const override {
    return CanSearch(match.path) && (SearchSql::PlainText(match.pattern) || PgRegexOf(match.pattern));
  }

  Hits Search(const ClassDef& cls, const std::vector<const Predicate*>& where,
              const std::vector<const FieldPath*>& keys, const std::vector<const FieldPath*>& carry,
              const RowVisitor* carried) override {
    Reading();
    // Every object of the classes: the class index in memory answers.
    if (where.empty() && keys.empty() && carry.empty()) return AllOf(cls);
    Hits found;
    for (const ClassDef* c : cls.SelfAndDescendants()) {
      Params& p = Fresh();
      PgSearchSql sql(*c, p);
      QByteArray select = "SELECT t.id, t." + kVersion;
      const auto part = [](std::optional<QByteArray> text) {
        if (!text) throw StorageError("a search the store cannot make");
        return *text;
      };
      for (const FieldPath* key : keys) select += ", " + part(sql.Path(*key));
      for (const FieldPath* path : carry) select += ", " + part(sql.Path(*path));
      QByteArray condition;
      for (const Predicate* w : where) condition += (condition.isEmpty() ? " WHERE " : " AND ") + part(sql.Where(*w));
      const Result r = Run(select + " FROM " + TableName(*c) + " AS t" + sql.Joins() + condition, p);
      PgCarriedRow row(r, int(keys.size() + 2));
      for (int i = 0; i < r.Rows(); ++i) {
        row.row = i;
        found.hits.push_back({int32_t(r.Integer(i, 0)), c});
        Seen(*c, found.hits.back().id, r.Integer(i, 1));
        for (size_t k = 0; k < keys.size(); ++k) {
          const StoredValue v = r.Stored(i, int(k + 2));
          found.keys.push_back(v.kind == StoredValue::Real &&
                                       (keys[k]->type == OA_TYPE_DOUBLE || keys[k]->type == OA_TYPE_CURRENCY)
                                   ? QVariant(v.real)
                                   : VisibleValue(r.Value(i, int(k + 2)), keys[k]->type));
        }
        if (carried) (*carried)(row);
      }
    }
    return found;
  }

  std::vector<Row> ReadMany(const ClassDef& cls, const std::vector<int32_t>& ids,
                            const std::vector<bool>* fields) override {
    std::vector<Row> rows;
    rows.reserve(ids.size());
    const std::vector<int>& columns = Kept(cls).columns;
    Scan(cls, ids, nullptr, [&](const StoredRow& stored) {
      const auto& read = static_cast<const PgRow&>(stored);
      Row& row = rows.emplace_back(ReadRow(cls, columns, read.r, read.row));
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
    const ClassStatements::Reads& reads = fields ? KeptReads(k, cls, *fields) : k.all;
    Params& p = Fresh();
    if (ids.size() == 1) {
      p.Int4(ids.front());
      const Result r = RunKept(reads.one, p);
      PgRow row(r, reads.columns, cls.fields.size());
      if (r.Rows()) {
        Seen(cls, row.Id(), row.Version());
        visit(row);
      }
      return;
    }
    p.Int4Array(ids);
    const Result r = RunKept(reads.many, p);  // in id order
    PgRow row(r, reads.columns, cls.fields.size());
    const int rows = r.Rows();
    if (std::is_sorted(ids.begin(), ids.end())) {
      int at = 0;
      for (int32_t id : ids) {
        while (at < rows && r.Integer(at, 0) < id) ++at;
        if (at == rows) break;
        if (r.Integer(at, 0) != id) continue;
        row.row = at;
        Seen(cls, id, row.Version());
        visit(row);
      }
      return;
    }
    std::unordered_map<int32_t, int> byId;
    byId.reserve(size_t(rows));
    for (int i = 0; i < rows; ++i) byId.emplace(int32_t(r.Integer(i, 0)), i);
    for (int32_t id : ids)
      if (const auto it = byId.find(id); it != byId.end()) {
        row.row = it->second;
        Seen(cls, id, row.Version());
        visit(row);
      }
  }

  uint64_t Changes() const override { return m_changes; }

  int32_t Insert(const ClassDef& cls, const StoredRow& row, qint64 version) override {
    int32_t id = -1;
    Writing([&] { id = InsertOne(cls, row, version); });
    return id;
  }

  void InsertMany(const ClassDef& cls, std::span<const NewRow> rows) override {
    Writing([&] {
      ClassStatements& k = Kept(cls);
      auto& classes = Classes();
      // Every id first: a taken one stores none of the rows.
      std::unordered_set<int32_t> ids;
      ids.reserve(rows.size());
      for (const NewRow& r : rows) {
        const int32_t id = r.row->Id();
        if (id < 0) throw StorageError("a row without its id");
        if (classes.Contains(id) || !ids.insert(id).second) throw StorageError("the record id is taken");
      }
      // Runs of rows in one statement each; a run that fails takes the earlier ones out of the index again
      // (the transaction cannot go on after it).
      const size_t run = std::min<size_t>(kInsertRun, kMostParameters / (k.columns.size() + 2));
      const size_t undo = m_undo.size();
      const int32_t highest = m_highestId;
      try {
        for (size_t done = 0; done < rows.size(); done += run)
          InsertRun(cls, k, rows.subspan(done, std::min(run, rows.size() - done)));
      } catch (...) {
        UndoIndexChanges(undo);
        m_highestId = highest;
        throw;
      }
    });
  }

  bool Update(const ClassDef& cls, const StoredRow& row, qint64 version, qint64 baseVersion,
              uint64_t written) override {
    bool updated = false;
    Writing([&] {
      ClassStatements& k = Kept(cls);
      auto& classes = Classes();
      auto bit = [](int field) { return uint64_t(1) << std::min(field, 63); };
      uint64_t columns = 0;
      for (int field : k.columns) columns |= written & bit(field);
      QByteArray& kept = k.updates[columns];
      if (kept.isEmpty()) {
        QByteArray assignments = kVersion + " = $2";
        int parameter = 3;
        for (int field : k.columns)
          if (columns & bit(field))
            assignments += ", " + ColumnName(*cls.fields[size_t(field)]) + " = $" + QByteArray::number(parameter++);
        kept = "UPDATE " + TableName(cls) + " SET " + assignments + " WHERE id = $1 AND " + kVersion + " = $" +
               QByteArray::number(parameter);
      }
      Params& p = Fresh();
      p.Int4(row.Id());
      p.Int8(version);
      for (int field : k.columns)
        if (columns & bit(field)) p.Stored(ColumnOf(cls.fields[size_t(field)]->type), row.Value(field));
      p.Int8(baseVersion);
      // A concurrent update of the row waits for the other's commit, then finds its new version.
      if (Run(kept, p).Changed() != 1) return;
      updated = true;
      if (Indexed* stored = classes.Find(row.Id())) {
        IndexChanging(row.Id(), *stored);
        stored->version = version;
      }
      m_written[row.Id()] = {cls.id, version};
    });
    return updated;
  }

  void Remove(int32_t id) override {
    Writing([&] {
      const ClassDef* cls = ClassOf(id);
      if (!cls) return;
      ClassStatements& k = Kept(*cls);
      if (k.remove.isEmpty()) {
        // Its links too, in the same statement: those of its own N-N indexes, and those of the indexes that
        // may hold it.
        QByteArray links;
        int count = 0;
        for (const auto& c : m_schema->Classes())
          for (const auto& f : c->ownFields)
            if (f->IsLinkIndex() && (cls->IsA(c.get()) || cls->IsA(f->related))) {
              links += QByteArray(count ? ", l" : "WITH l") + QByteArray::number(count) + " AS (DELETE FROM " +
                       LinkTableName(*f) + " WHERE master = $1 OR member = $1)";
              ++count;
            }
        k.remove = links + (links.isEmpty() ? "" : " ") + "DELETE FROM " + TableName(*cls) + " WHERE id = $1";
      }
      Params& p = Fresh();
      p.Int4(id);
      Run(k.remove, p);
      IndexChanging(id, m_classes.Value(id));
      m_classes.Erase(id);
      m_ids[cls].current = false;
      m_written[id] = {0, 0};
    });
  }

  void AddLink(const FieldDef& index, int32_t masterId, int32_t memberId) override {
    Writing([&] {
      Params& p = Fresh();
      p.Int4(masterId);
      p.Int4(memberId);
      Run("INSERT INTO " + LinkTableName(index) + "(master, member) VALUES($1, $2) ON CONFLICT DO NOTHING", p);
      m_linkMasters.push_back(masterId);
    });
  }

  void RemoveLink(const FieldDef& index, int32_t masterId, int32_t memberId) override {
    Writing([&] {
      Params& p = Fresh();
      p.Int4(masterId);
      p.Int4(memberId);
      Run("DELETE FROM " + LinkTableName(index) + " WHERE master = $1 AND member = $2", p);
      m_linkMasters.push_back(masterId);
    });
  }

  void Begin() override {
    if (m_writing) throw StorageError("a transaction is open already");
    m_writing = true;
    try {
      // Commits of every process one after the other; then what the others committed before, read once the
      // lock is held (each statement sees what was committed before it began). One round trip.
      Params none, lock, log;
      lock.Int8(m_lockKey);
      log.Int8(m_lastSeen);
      std::vector<Result> results =
          Pipeline({{"BEGIN", &none}, {"SELECT pg_advisory_xact_lock($1)", &lock}, {kLogSql, &log}});
      m_lastCatchUp = std::chrono::steady_clock::now();
      TakeLog(results[2]);
    } catch (...) {
      Rollback();
      throw;
    }
    m_undo.clear();
    m_written.clear();
    m_linkMasters.clear();
  }

  void Commit() override {
    if (!m_writing) throw StorageError("no transaction is open");
    qint64 seq = 0;
    if (!m_written.empty() || !m_linkMasters.empty()) {
      // The masters of changed links count as changed, as they are where they are.
      for (int32_t master : m_linkMasters)
        if (!m_written.count(master)) {
          const Indexed stored = Classes().Value(master);
          if (stored.cls) m_written[master] = {stored.cls->id, stored.version};
        }
      std::vector<int32_t> ids, classes;
      std::vector<qint64> versions;
      for (const auto& [id, w] : m_written) {
        ids.push_back(id);
        classes.push_back(w.first);
        versions.push_back(w.second);
      }
      if (++m_loggedCommits % kTrimEvery == 1) TrimLog();
      // The log row and the commit in one round trip.
      Params p, none;
      p.Int4Array(ids);
      p.Int4Array(classes);
      p.Int8Array(versions);
      p.Text(m_channel.mid(1, m_channel.size() - 2));
      const std::vector<Result> results = Pipeline(
          {{"WITH l AS (INSERT INTO \"_commit_log\"(ids, classes, versions) VALUES($1, $2, $3) RETURNING seq) "
            "SELECT seq, pg_notify($4, '') FROM l",
            &p},
           {"COMMIT", &none}});
      seq = results[0].Integer(0, 0);
      Committed(results[1]);
    } else {
      Committed(Exec(m_conn, "COMMIT"));
    }
    m_writing = false;
    // Under the lock nothing came between the log as read at Begin and this commit's row.
    if (seq) m_lastSeen = seq;
    m_undo.clear();
    m_written.clear();
    m_linkMasters.clear();
    ++m_changes;
  }

  // PostgreSQL answers the commit of a transaction a statement failed in with a rollback, and no error.
  static void Committed(const Result& commit) {
    if (commit.Tag() != "COMMIT") throw StorageError("a statement of the transaction failed: nothing was stored");
  }

  void Rollback() override {
    PQclear(PQexec(m_conn, "ROLLBACK"));
    m_writing = false;
    UndoIndexChanges();
    m_written.clear();
    m_linkMasters.clear();
  }

  void CopyTo(const QString& path) override;

  qint64 MemoryUsed() override {
    qint64 bytes = qint64(m_classes.Size()) * qint64(sizeof(int32_t) + sizeof(Indexed));
    for (const auto& [cls, own] : m_ids) bytes += qint64(own.ids->capacity() * sizeof(int32_t));
    bytes += qint64(m_written.size()) * 48;
    return bytes;
  }

  std::vector<StoredScenario> Scenarios() override {
    Reading();
    std::vector<StoredScenario> scenarios;
    const Result header = Run(
        "SELECT name, description, flags, read_only, owner_id, owner_name, language, owner_read_only "
        "FROM \"_scenarios\" ORDER BY made",
        Fresh());
    for (int i = 0; i < header.Rows(); ++i) {
      StoredScenario& s = scenarios.emplace_back();
      s.name = header.Value(i, 0).toString();
      s.description = header.Value(i, 1).toString();
      s.flags = int32_t(header.Value(i, 2).toLongLong());
      s.readOnly = header.Integer(i, 3) != 0;
      s.ownerId = int32_t(header.Value(i, 4).toLongLong());
      s.ownerName = header.Value(i, 5).toString();
      s.language = header.Value(i, 6).toString();
      s.ownerReadOnly = header.Integer(i, 7) != 0;
    }
    for (StoredScenario& s : scenarios) {
      Params& p = Fresh();
      p.Text(s.name.toUtf8());
      const Result objects = Run(
          "SELECT id, class_id, version, base_version, written, destroyed, whole, vals "
          "FROM \"_scenario_objects\" WHERE scenario = $1 ORDER BY id",
          p);
      for (int i = 0; i < objects.Rows(); ++i) {
        StoredScenario::Object& o = s.objects.emplace_back();
        o.id = int32_t(objects.Integer(i, 0));
        o.cls = SchemaClass(objects.Integer(i, 1));
        o.version = objects.Integer(i, 2);
        o.baseVersion = objects.Integer(i, 3);
        o.written = uint64_t(objects.Integer(i, 4));
        o.destroyed = objects.Integer(i, 5) != 0;
        o.whole = objects.Integer(i, 6) != 0;
        o.values = objects.Stored(i, 7).bytes.toByteArray();
      }
      Params& q = Fresh();
      q.Text(s.name.toUtf8());
      const Result links = Run(
          "SELECT class_id, index_name, master, member, added, master_class_id "
          "FROM \"_scenario_links\" WHERE scenario = $1 ORDER BY made",
          q);
      for (int i = 0; i < links.Rows(); ++i) {
        const FieldDef* index = SchemaClass(links.Integer(i, 0))->Field(links.Value(i, 1).toString());
        if (!index || !index->IsLinkIndex()) throw StorageError("a scenario holds a link of no index of the schema");
        s.links.push_back({index, int32_t(links.Integer(i, 2)), int32_t(links.Integer(i, 3)),
                           links.Integer(i, 4) != 0, SchemaClass(links.Integer(i, 5))});
      }
    }
    return scenarios;
  }

  void SaveScenario(const StoredScenario& s, bool replace, std::span<const int32_t> gone, bool links) override {
    Writing([&] {
      const QByteArray name = s.name.toUtf8();
      Params& p = Fresh();
      p.Text(name);
      p.Text(s.description.toUtf8());
      p.Int4(s.flags);
      p.Bool(s.readOnly);
      p.Int4(s.ownerId);
      p.Text(s.ownerName.toUtf8());
      p.Text(s.language.toUtf8());
      p.Bool(s.ownerReadOnly);
      Run("INSERT INTO \"_scenarios\"(name, description, flags, read_only, owner_id, owner_name, language, "
          "owner_read_only) VALUES($1, $2, $3, $4, $5, $6, $7, $8) ON CONFLICT(name) DO UPDATE SET "
          "description = excluded.description, flags = excluded.flags, read_only = excluded.read_only, "
          "owner_id = excluded.owner_id, owner_name = excluded.owner_name, language = excluded.language, "
          "owner_read_only = excluded.owner_read_only",
          p);
      const auto byName = [&](const QByteArray& sql) {
        Params& q = Fresh();
        q.Text(name);
        Run(sql, q);
      };
      if (replace) byName("DELETE FROM \"_scenario_objects\" WHERE scenario = $1");
      if (replace || links) byName("DELETE FROM \"_scenario_links\" WHERE scenario = $1");
      if (!gone.empty()) {
        Params& q = Fresh();
        q.Text(name);
        q.Int4Array(gone);
        Run("DELETE FROM \"_scenario_objects\" WHERE scenario = $1 AND id = ANY($2)", q);
      }
      for (const StoredScenario::Object& o : s.objects) {
        Params& q = Fresh();
        q.Text(name);
        q.Int4(o.id);
        q.Int4(o.cls->id);
        q.Int8(o.version);
        q.Int8(o.baseVersion);
        q.Int8(qint64(o.written));
        q.Bool(o.destroyed);
        q.Bool(o.whole);
        q.Bytea(o.values);
        Run("INSERT INTO \"_scenario_objects\"(scenario, id, class_id, version, base_version, written, destroyed, "
            "whole, vals) VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9) ON CONFLICT(scenario, id) DO UPDATE SET "
            "class_id = excluded.class_id, version = excluded.version, base_version = excluded.base_version, "
            "written = excluded.written, destroyed = excluded.destroyed, whole = excluded.whole, "
            "vals = excluded.vals",
            q);
      }
      if (!links) return;
      for (const StoredScenario::Link& l : s.links) {
        Params& q = Fresh();
        q.Text(name);
        q.Int4(l.index->owner->id);
        q.Text(l.index->name.toUtf8());
        q.Int4(l.master);
        q.Int4(l.member);
        q.Bool(l.added);
        q.Int4(l.masterClass->id);
        Run("INSERT INTO \"_scenario_links\"(scenario, class_id, index_name, master, member, added, "
            "master_class_id) VALUES($1, $2, $3, $4, $5, $6, $7)",
            q);
      }
    });
  }

  void RemoveScenario(const QString& name) override {
    Writing([&] {
      for (const char* table : {"_scenarios\" WHERE name", "_scenario_objects\" WHERE scenario",
                                "_scenario_links\" WHERE scenario"}) {
        Params& p = Fresh();
        p.Text(name.toUtf8());
        Run(QByteArray("DELETE FROM \"") + table + " = $1", p);
      }
    });
  }

  QString PasswordHash(const QString& userName) override {
    Reading();
    Params& p = Fresh();
    p.Text(userName.toUtf8());
    const Result r = Run("SELECT hash FROM \"_credentials\" WHERE lower(name) = lower($1)", p);
    return r.Rows() ? r.Value(0, 0).toString() : QString();
  }

  void SetPasswordHash(const QString& userName, const QString& hash) override {
    Params& p = Fresh();
    p.Text(userName.toUtf8());
    p.Text(hash.toUtf8());
    Run("INSERT INTO \"_credentials\"(name, hash) VALUES($1, $2) "
        "ON CONFLICT((lower(name))) DO UPDATE SET hash = excluded.hash",
        p);
  }

  void RecordCommit(const QByteArray& id) override {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    Params& p = Fresh();
    p.Bytea(id);
    p.Int8(now);
    Run("INSERT INTO \"_commits\"(id, at) VALUES($1, $2)", p);
    if (++m_recordedCommits % 1024 == 1) {
      Params& q = Fresh();
      q.Int8(now - 86400);
      Run("DELETE FROM \"_commits\" WHERE at < $1", q);
    }
  }

  bool HasCommit(const QByteArray& id) override {
    Reading();
    Params& p = Fresh();
    p.Bytea(id);
    return Run("SELECT 1 FROM \"_commits\" WHERE id = $1", p).Rows() > 0;
  }

  OtherWrites TakeOtherWrites() override {
    Reading();
    OtherWrites out;
    out.whole = m_otherWhole;
    if (!out.whole) {
      std::sort(m_otherIds.begin(), m_otherIds.end());
      m_otherIds.erase(std::unique(m_otherIds.begin(), m_otherIds.end()), m_otherIds.end());
      out.ids = std::move(m_otherIds);
    }
    m_otherIds.clear();
    m_otherWhole = false;
    return out;
  }

 private:
  static constexpr size_t kInsertRun = 256;
  static constexpr size_t kMostParameters = 65535;
  static constexpr uint64_t kTrimEvery = 256;

  Params& Fresh() {
    m_params.Clear();
    return m_params;
  }

  Result Run(const QByteArray& sql, Params& params) { return m_statements.Run(sql, params); }
  std::vector<Result> Pipeline(std::initializer_list<std::pair<QByteArray, Params*>> statements) {
    return m_statements.Pipeline(statements);
  }
  Result RunKept(const QByteArray& sql, Params& params) { return Run(sql, params); }

  // Runs body in a write transaction, or in the one running.
  template <class F>
  void Writing(F&& body) {
    if (m_writing) return body();
    Begin();
    try {
      body();
      Commit();
    } catch (...) {
      Rollback();
      throw;
    }
  }

  // Reads take the notifications that came (without waiting): another
  // writer's commit brings the log up to date.
  void Reading() override {
    if (m_writing || m_snapshot) return;
    // Runs of reads look at the socket once a millisecond.
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastLook < std::chrono::milliseconds(1)) return;
    m_lastLook = now;
    if (!PQconsumeInput(m_conn)) {
      std::string message = PQerrorMessage(m_conn);
      while (!message.empty() && message.back() == '\n') message.pop_back();
      throw StorageError("the connection to PostgreSQL failed: " + message);
    }
    bool notified = false;
    while (PGnotify* n = PQnotifies(m_conn)) {
      notified = notified || n->be_pid != m_pid;
      PQfreemem(n);
    }
    if (notified) CatchUp();
  }

  // The log rows past the last one seen: other writers' commits, in order.
  static inline const QByteArray kLogSql =
      "SELECT t.trimmed, l.seq, l.ids, l.classes, l.versions FROM \"_log_trim\" t "
      "LEFT JOIN \"_commit_log\" l ON l.seq > $1 ORDER BY l.seq";
  void CatchUp() {
    m_lastCatchUp = std::chrono::steady_clock::now();
    Params& p = Fresh();
    p.Int8(m_lastSeen);
    TakeLog(Run(kLogSql, p));
  }
  void TakeLog(const Result& r) {
    if (r.Rows() == 0) return;
    const qint64 trimmed = r.Integer(0, 0);
    if (trimmed > m_lastSeen) {
      // Rows this store never read are gone: everything counts as changed.
      m_otherWhole = true;
      m_classesKnown = false;
      m_lastSeen = trimmed;
      ++m_changes;
    }
    for (int i = 0; i < r.Rows(); ++i) {
      if (r.IsNull(i, 1)) continue;
      const qint64 seq = r.Integer(i, 1);
      if (seq <= m_lastSeen) continue;
      m_lastSeen = seq;
      const std::vector<qint64> ids = r.Integers(i, 2), classes = r.Integers(i, 3), versions = r.Integers(i, 4);
      for (size_t j = 0; j < ids.size() && j < classes.size() && j < versions.size(); ++j) {
        const int32_t id = int32_t(ids[j]);
        if (!m_otherWhole) m_otherIds.push_back(id);
        if (m_classesKnown) Apply(id, classes[j] ? m_schema->Class(int32_t(classes[j])) : nullptr, versions[j]);
      }
      ++m_changes;
    }
    // Past so many ids nobody took, they count as everything.
    if (m_otherIds.size() > kMostOtherIds) {
      m_otherWhole = true;
      m_otherIds = {};
    }
  }
  static constexpr size_t kMostOtherIds = size_t(1) << 20;

  // A row read with its version: reads see other writers' commits before their log rows come, so the class
  // index takes what they show, and a version it answers is never older than a row read before.
  void Seen(const ClassDef& cls, int32_t id, qint64 version) {
    if (m_writing || m_snapshot || !m_classesKnown) return;
    const Indexed held = m_classes.Value(id);
    if (held.cls == &cls && held.version >= version) return;
    Apply(id, &cls, version);
  }

  // Another writer's commit as the class index takes it.
  void Apply(int32_t id, const ClassDef* cls, qint64 version) {
    const Indexed before = m_classes.Value(id);
    if (before.cls && before.cls != cls) {
      m_classes.Erase(id);
      m_ids[before.cls].current = false;
    }
    if (!cls) return;
    if (before.cls == cls) {
      m_classes.Find(id)->version = version;
      return;
    }
    m_classes.Add(id, {cls, version});
    m_ids[cls].Add(id);
    m_highestId = std::max(m_highestId, id);
  }

  void TrimLog() {
    Run("WITH d AS (DELETE FROM \"_commit_log\" WHERE seq <= (SELECT max(seq) FROM \"_commit_log\" "
        "WHERE at < clock_timestamp() - interval '10 minutes') RETURNING seq) "
        "UPDATE \"_log_trim\" SET trimmed = GREATEST(trimmed, (SELECT max(seq) FROM d)) "
        "WHERE EXISTS (SELECT 1 FROM d)",
        Fresh());
  }

  // The class and version of every stored object by id, read from the class
  // tables on first need, as one snapshot with the log.
  IdMap<Indexed>& Classes() override {
    if (m_classesKnown) return m_classes;
    const bool own = !m_writing && !m_snapshot;
    if (own) Exec(m_conn, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    try {
      CatchUp();  // the ids other writers wrote up to this snapshot
      m_classes.Clear();
      m_ids.clear();
      m_highestId = 0;
      QByteArray sql;
      for (const auto& cls : m_schema->Classes())
        sql += (sql.isEmpty() ? "SELECT " : " UNION ALL SELECT ") + QByteArray::number(cls->id) + ", id, " +
               kVersion + " FROM " + TableName(*cls);
      std::vector<std::pair<int32_t, Indexed>> all;
      if (!sql.isEmpty()) {
        const Result r = Run(sql, Fresh());
        all.reserve(size_t(r.Rows()));
        for (int i = 0; i < r.Rows(); ++i) {
          const ClassDef* cls = m_schema->Class(int32_t(r.Integer(i, 0)));
          const int32_t id = int32_t(r.Integer(i, 1));
          all.emplace_back(id, Indexed{cls, r.Integer(i, 2)});
          m_highestId = std::max(m_highestId, id);
        }
      }
      if (own) Exec(m_conn, "COMMIT");
      std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      for (const auto& [id, stored] : all) {
        m_classes.Add(id, stored);
        m_ids[stored.cls].Writable().push_back(id);
      }
    } catch (...) {
      if (own) PQclear(PQexec(m_conn, "ROLLBACK"));
      throw;
    }
    m_classesKnown = true;
    return m_classes;
  }

  void IndexChanging(int32_t id, const Indexed& before) {
    if (m_undo.empty()) m_highestIdAtBegin = m_highestId;
    m_undo.push_back({id, before});
  }
  // Undoes the index changes from the mark-th on (all by default).
  void UndoIndexChanges(size_t mark = 0) {
    if (m_undo.size() <= mark) return;
    for (auto it = m_undo.rbegin(); it != m_undo.rend() - qsizetype(mark); ++it) {
      UndoIndexChange(it->id, it->before);
      if (!it->before.cls) m_written.erase(it->id);
    }
    m_undo.resize(mark);
    if (mark == 0) m_highestId = m_highestIdAtBegin;
  }


  // The statements of one class, by their texts. Columns and parameters: id, version, then the stored fields.
  struct ClassStatements {
    struct Reads {
      std::vector<int> columns;  // field index of each field read
      QByteArray one;            // $1 id
      QByteArray many;           // ids of the int4[] $1, in id order
    };
    std::vector<int> columns;  // field index of each stored field
    QByteArray insert, remove;
    std::map<size_t, QByteArray> insertRuns;  // by the rows of the statement
    std::unordered_map<uint64_t, QByteArray> updates;
    Reads all;
    std::map<std::vector<int>, Reads> reads;
  };

  ClassStatements& Kept(const ClassDef& cls) {
    if (m_lastKeptOf == &cls) return *m_lastKept;
    std::unique_ptr<ClassStatements>& kept = m_kept[&cls];
    if (!kept) {
      auto k = std::make_unique<ClassStatements>();
      QByteArray columns = "id, " + kVersion, params = "$1, $2";
      for (const FieldDef* f : StoredFields(cls)) {
        k->columns.push_back(cls.FieldIndex(f));
        columns += ", " + ColumnName(*f);
        params += ", $" + QByteArray::number(qsizetype(k->columns.size() + 2));
      }
      k->insert = "INSERT INTO " + TableName(cls) + "(" + columns + ") VALUES(" + params + ")";
      k->all = ReadsOf(cls, k->columns);
      kept = std::move(k);
    }
    m_lastKeptOf = &cls;
    m_lastKept = kept.get();
    return *kept;
  }

  const ClassStatements::Reads& KeptReads(ClassStatements& k, const ClassDef& cls, const std::vector<bool>& fields) {
    std::vector<int> columns;
    for (int column : k.columns)
      if (fields[size_t(column)]) columns.push_back(column);
    auto it = k.reads.find(columns);
    if (it == k.reads.end()) it = k.reads.emplace(columns, ReadsOf(cls, columns)).first;
    return it->second;
  }

  static ClassStatements::Reads ReadsOf(const ClassDef& cls, const std::vector<int>& fields) {
    QByteArray select = "SELECT id, " + kVersion;
    for (int field : fields) select += ", " + ColumnName(*cls.fields[size_t(field)]);
    select += " FROM " + TableName(cls) + " WHERE ";
    return {fields, select + "id = $1", select + "id = ANY($1) ORDER BY id"};
  }

  static Row ReadRow(const ClassDef& cls, const std::vector<int>& fields, const Result& r, int row) {
    Row out{&cls, int32_t(r.Integer(row, 0)), r.Integer(row, 1), std::vector<QVariant>(cls.fields.size())};
    for (size_t i = 0; i < fields.size(); ++i) out.values[size_t(fields[i])] = r.Value(row, int(i + 2));
    return out;
  }

  // Puts one row's id, version and stored fields into p.
  void PutRow(Params& p, const ClassDef& cls, const ClassStatements& k, const StoredRow& row, int32_t id,
              qint64 version) {
    QVarLengthArray<StoredValue, 64> values(qsizetype(cls.fields.size()));
    row.Values(values.data(), size_t(values.size()));
    p.Int4(id);
    p.Int8(version);
    for (int field : k.columns) p.Stored(ColumnOf(cls.fields[size_t(field)]->type), values[field]);
  }

  int32_t InsertOne(const ClassDef& cls, const StoredRow& row, qint64 version) {
    const int32_t id = IdToInsert(row);
    version = std::max<qint64>(version, 1);
    ClassStatements& k = Kept(cls);
    Params& p = Fresh();
    PutRow(p, cls, k, row, id, version);
    try {
      Run(k.insert, p);
    } catch (const PgError& e) {
      if (e.code == "23505") throw StorageError("the record id is taken");
      throw;
    }
    IndexChanging(id, {});
    IndexInserted(cls, id, version);
    m_highestId = std::max(m_highestId, id);
    m_written[id] = {cls.id, version};
    return id;
  }

  void InsertRun(const ClassDef& cls, ClassStatements& k, std::span<const NewRow> rows) {
    Classes();
    QByteArray& sql = k.insertRuns[rows.size()];
    if (sql.isEmpty()) {
      const size_t columns = k.columns.size() + 2;
      QByteArray names = "id, " + kVersion;
      for (const FieldDef* f : StoredFields(cls)) names += ", " + ColumnName(*f);
      sql = "INSERT INTO " + TableName(cls) + "(" + names + ") VALUES";
      int parameter = 1;
      for (size_t r = 0; r < rows.size(); ++r) {
        sql += r ? ", (" : "(";
        for (size_t c = 0; c < columns; ++c) sql += (c ? ", $" : "$") + QByteArray::number(parameter++);
        sql += ')';
      }
    }
    Params& p = Fresh();
    for (const NewRow& r : rows) PutRow(p, cls, k, *r.row, r.row->Id(), std::max<qint64>(r.version, 1));
    try {
      Run(sql, p);
    } catch (const PgError& e) {
      if (e.code == "23505") throw StorageError("the record id is taken");
      throw;
    }
    for (const NewRow& r : rows) {
      const int32_t id = r.row->Id();
      const qint64 version = std::max<qint64>(r.version, 1);
      IndexChanging(id, {});
      IndexInserted(cls, id, version);
      m_highestId = std::max(m_highestId, id);
      m_written[id] = {cls.id, version};
    }
  }

  const ClassDef* SchemaClass(qint64 id) const {
    const ClassDef* cls = id > 0 && id <= std::numeric_limits<int32_t>::max() ? m_schema->Class(int32_t(id)) : nullptr;
    if (!cls) throw StorageError("a scenario holds an object of no class of the schema");
    return cls;
  }

  PGconn* m_conn;
  QByteArray m_schemaName;  // quoted
  QByteArray m_channel;     // quoted
  qint64 m_lockKey = 0;
  int m_pid = 0;
  Params m_params;
  PgStatements m_statements{m_conn};
  bool m_writing = false;
  bool m_snapshot = false;  // inside CopyTo's snapshot
  std::map<const ClassDef*, std::unique_ptr<ClassStatements>> m_kept;
  const ClassDef* m_lastKeptOf = nullptr;
  ClassStatements* m_lastKept = nullptr;
  uint64_t m_changes = 0;
  bool m_classesKnown = false;
  struct IndexUndo {
    int32_t id;
    Indexed before;
  };
  std::vector<IndexUndo> m_undo;
  int32_t m_highestIdAtBegin = 0;
  // What the open transaction wrote: class id (0: removed) and version by id; masters of changed links.
  std::map<int32_t, std::pair<int32_t, qint64>> m_written;
  std::vector<int32_t> m_linkMasters;
  // The log as this store has read it.
  qint64 m_lastSeen = 0;
  std::chrono::steady_clock::time_point m_lastCatchUp, m_lastLook;
  std::vector<int32_t> m_otherIds;
  bool m_otherWhole = false;
  uint64_t m_loggedCommits = 0;
  uint64_t m_recordedCommits = 0;
  std::shared_ptr<const Schema> m_schema;
};

void PostgresStorage::CopyTo(const QString& path) {
  if (m_writing) throw StorageError("a copy cannot be made inside a transaction");
  auto target = OpenSqliteStorage(path, m_schema, true, Property(QStringLiteral("version")),
                                  Property(QStringLiteral("language")));
  // One snapshot of the whole database.
  Exec(m_conn, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
  m_snapshot = true;
  try {
    target->Begin();
    for (const auto& cls : m_schema->Classes()) {
      const std::vector<int>& columns = Kept(*cls).columns;
      QByteArray select = "SELECT id, " + kVersion;
      for (int field : columns) select += ", " + ColumnName(*cls->fields[size_t(field)]);
      select += " FROM " + TableName(*cls) + " WHERE id > $1 ORDER BY id LIMIT 4096";
      int32_t after = std::numeric_limits<int32_t>::min();
      for (;;) {
        Params& p = Fresh();
        p.Int4(after);
        const Result r = Run(select, p);
        if (r.Rows() == 0) break;
        std::vector<PgRow> rows;
        rows.reserve(size_t(r.Rows()));
        std::vector<NewRow> batch;
        for (int i = 0; i < r.Rows(); ++i) {
          rows.emplace_back(r, columns, cls->fields.size()).row = i;
        }
        for (const PgRow& row : rows) batch.push_back({&row, row.Version()});
        target->InsertMany(*cls, batch);
        after = rows.back().Id();
      }
      for (const auto& f : cls->ownFields)
        if (f->IsLinkIndex()) {
          const Result r = Run("SELECT master, member FROM " + LinkTableName(*f), Fresh());
          for (int i = 0; i < r.Rows(); ++i)
            target->AddLink(*f, int32_t(r.Integer(i, 0)), int32_t(r.Integer(i, 1)));
        }
    }
    const Result users = Run("SELECT name, hash FROM \"_credentials\"", Fresh());
    for (int i = 0; i < users.Rows(); ++i)
      target->SetPasswordHash(users.Value(i, 0).toString(), users.Value(i, 1).toString());
    for (const StoredScenario& s : Scenarios()) target->SaveScenario(s, true, {}, true);
    const Result commits = Run("SELECT id FROM \"_commits\"", Fresh());
    for (int i = 0; i < commits.Rows(); ++i) target->RecordCommit(commits.Stored(i, 0).bytes.toByteArray());
    target->Commit();
    m_snapshot = false;
    Exec(m_conn, "COMMIT");
  } catch (...) {
    m_snapshot = false;
    PQclear(PQexec(m_conn, "ROLLBACK"));
    target.reset();
    RemoveDatabaseFiles(path);
    throw;
  }
}

}  // namespace

std::unique_ptr<Storage> OpenPostgresStorage(const PostgresDatabase& database, std::shared_ptr<const Schema> schema,
                                             bool create, const QString& version, const QString& language) {
  const QByteArray name = SchemaNameOf(database);
  PGconn* conn = Connect(database);
  std::unique_ptr<PostgresStorage> storage;
  try {
    Params p;
    p.Text(database.schema.toUtf8());
    const bool exists =
        ExecParams(conn, "SELECT 1 FROM pg_catalog.pg_namespace WHERE nspname = $1", p).Rows() > 0;
    if (create && exists) throw StorageError("the database exists already");
    if (!create && StoredSchemaName(conn, name).isEmpty()) throw StorageError("no such database");
  } catch (...) {
    PQfinish(conn);
    throw;
  }
  storage = std::make_unique<PostgresStorage>(conn, name, std::move(schema));
  if (create) storage->Create(version, language);
  storage->Listen();
  return storage;
}

std::unique_ptr<Storage> OpenStoredPostgresStorage(
    const PostgresDatabase& database, const std::function<std::shared_ptr<const Schema>(const QString&)>& schemaNamed,
    const StoredFileOpened& opened) {
  PGconn* conn = nullptr;
  QByteArray name;
  QString schemaName;
  try {
    name = SchemaNameOf(database);
    conn = Connect(database);
    schemaName = StoredSchemaName(conn, name);
  } catch (const StorageError&) {
    if (conn) PQfinish(conn);
    return nullptr;
  }
  if (opened)
    opened(schemaName, [conn, name](const QString& userName) {
      try {
        Params p;
        p.Text(userName.toUtf8());
        const Result r =
            ExecParams(conn, "SELECT hash FROM " + name + ".\"_credentials\" WHERE lower(name) = lower($1)", p);
        return r.Rows() ? r.Value(0, 0).toString() : QString();
      } catch (const StorageError&) {
        return QString();
      }
    });
  std::shared_ptr<const Schema> schema = schemaNamed(schemaName);
  if (!schema) {
    PQfinish(conn);
    return nullptr;
  }
  auto storage = std::make_unique<PostgresStorage>(conn, name, std::move(schema));
  storage->Listen();
  return storage;
}

QString PostgresStorageSchemaName(const PostgresDatabase& database) {
  try {
    const QByteArray name = SchemaNameOf(database);
    PGconn* conn = Connect(database);
    QString schemaName;
    try {
      schemaName = StoredSchemaName(conn, name);
    } catch (const StorageError&) {
    }
    PQfinish(conn);
    return schemaName;
  } catch (const StorageError&) {
    return {};
  }
}

void RemovePostgresDatabase(const PostgresDatabase& database) {
  const QByteArray name = SchemaNameOf(database);
  PGconn* conn = Connect(database);
  try {
    Exec(conn, "DROP SCHEMA IF EXISTS " + name + " CASCADE");
  } catch (...) {
    PQfinish(conn);
    throw;
  }
  PQfinish(conn);
}

}  // namespace orvane
