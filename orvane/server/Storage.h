#pragma once
// The one storage interface of the server. A store holds one database: one
// table per class of its schema, the objects' ids and versions, the links of
// N-N indexes, and outside the schema the credentials and the scenarios.
// Implementations take class and field names only from the schema and values
// only as bound parameters. SQLite is the default backend; PostgreSQL the
// second, for a database that several server processes share.

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "orvaneapi_export.h"

struct OAField;

namespace orvane {

class Schema;
class TextArena;
struct ClassDef;
struct FieldDef;
struct FieldPath;
struct Predicate;

class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One object: its class, id, version and a value per field of its class (in
// the order of ClassDef::fields; index fields stay null). Null is no value.
struct Row {
  const ClassDef* cls = nullptr;
  int32_t id = -1;
  qint64 version = 0;
  std::vector<QVariant> values;
};

// A stored value as the store holds it; texts (UTF-8) and bytes stay the
// store's until it reads on.
struct StoredValue {
  enum Kind : uint8_t { Null, Integer, Real, Text, Bytes };
  Kind kind = Null;
  qint64 integer = 0;
  double real = 0;
  QByteArrayView bytes;
};

// One stored row while the store reads it: the values by field index.
class ORVANEAPI_EXPORT StoredRow {
 public:
  virtual int32_t Id() const = 0;
  // The object's stored version as read with its values; 0 when not known.
  virtual qint64 Version() const { return 0; }
  // Null for a field that was not read.
  virtual StoredValue Value(int fieldIndex) const = 0;
  // The value as the library hands out a field of that type (OutField of
  // Value), its texts put in texts.
  virtual OAField Out(int fieldIndex, int32_t type, TextArena& texts, bool wide) const;
  // Value of every field, by field index, into values (count of them).
  virtual void Values(StoredValue* values, size_t count) const;
  // The values that are not null among the first count fields, in field
  // order, each with its field index: how many (at most count).
  virtual size_t Held(int* fieldIndexes, StoredValue* values, size_t count) const;
  // Out of count fields at once (field indexes; -1 reads as null) into out.
  virtual void OutMany(const int* fieldIndexes, const int32_t* types, size_t count, OAField* out, TextArena& texts,
                       bool wide) const;

 protected:
  ~StoredRow() = default;
};

// What a scan hands each row to: refers to the callable (which must outlive
// the call) instead of copying it.
class RowVisitor {
 public:
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, RowVisitor>)
  RowVisitor(F&& visit)  // NOLINT: converts like std::function
      : m_visit(&visit), m_call([](const void* v, const StoredRow& row) {
          (*static_cast<std::remove_reference_t<F>*>(const_cast<void*>(v)))(row);
        }) {}
  void operator()(const StoredRow& row) const { m_call(m_visit, row); }

 private:
  const void* m_visit;
  void (*m_call)(const void*, const StoredRow&);
};

// A scenario as its database file keeps it, outside the schema: what it is,
// and its changes against the stored objects as its change set holds them.
struct StoredScenario {
  QString name;
  QString description;
  int32_t flags = 0;
  bool readOnly = false;  // it takes no changes
  // Whose it is: the user's id and name, language, and whether the user may only read.
  int32_t ownerId = -1;
  QString ownerName;
  QString language;
  bool ownerReadOnly = false;

  struct Object {
    int32_t id = -1;
    const ClassDef* cls = nullptr;
    qint64 version = 0;
    qint64 baseVersion = 0;  // 0: created in the scenario
    uint64_t written = 0;
    bool destroyed = false;
    bool whole = false;
    QByteArray values;  // packed as a change set packs them
  };
  struct Link {
    const FieldDef* index = nullptr;
    int32_t master = -1, member = -1;
    bool added = true;
    const ClassDef* masterClass = nullptr;
  };
  std::vector<Object> objects;
  std::vector<Link> links;
};

class ORVANEAPI_EXPORT Storage {
 public:
  virtual ~Storage() = default;

  // Properties recorded at creation: "schema", "version", "language".
  virtual QString Property(const QString& key) = 0;

  // known: the object's class when the caller knows it, which saves looking it up.
  virtual std::optional<Row> Read(int32_t id, const ClassDef* known = nullptr) = 0;
  // The class of a stored object; null when there is none.
  virtual const ClassDef* ClassOf(int32_t id) = 0;
  // Ids of the objects of cls and its descendants whose field equals value.
  virtual std::vector<int32_t> FindByField(const ClassDef& cls, const FieldDef& field, const QVariant& value,
                                           bool ignoreCase) = 0;
  // Ids of the objects of cls and its descendants whose reference field holds
  // one of the ids (sorted), in any order.
  virtual std::vector<int32_t> FindByReferences(const ClassDef& cls, const FieldDef& field,
                                                const std::vector<int32_t>& ids) = 0;
  // Members of an index field of the master object.
  virtual std::vector<int32_t> Members(const FieldDef& index, int32_t masterId) = 0;
  // Ids of every object of cls and its descendants, in id order.
  virtual std::vector<int32_t> Extent(const ClassDef& cls) = 0;
  // Ids of the stored objects of exactly that class, in id order. The list
  // stays as it is while held: the store changes a copy then.
  using SharedIds = std::shared_ptr<const std::vector<int32_t>>;
  virtual SharedIds IdsOfClass(const ClassDef& cls) = 0;
  // The stored objects a search found, and the values of the key paths for
  // each (as VisibleValue gives them): keys.size() / hits.size() a hit, in turn.
  struct Hit {
    int32_t id;
    const ClassDef* cls;
  };
  struct Hits {
    std::vector<Hit> hits;
    std::vector<QVariant> keys;
  };
  // Whether Search evaluates the predicate (or path) itself; reading only
  // the stored state, so what a change set touched is the caller's.
  virtual bool CanSearch(const Predicate& predicate) const = 0;
  virtual bool CanSearch(const FieldPath& path) const = 0;
  // Every object of cls and its descendants that all of where (each one a
  // predicate CanSearch takes) holds for, with the values of keys. With
  // carry (paths CanSearch takes), each hit in turn goes to carried as well,
  // its values those of the paths (Value(i) for carry[i]).
  virtual Hits Search(const ClassDef& cls, const std::vector<const Predicate*>& where,
                      const std::vector<const FieldPath*>& keys, const std::vector<const FieldPath*>& carry = {},
                      const RowVisitor* carried = nullptr) = 0;
  // The stored objects of exactly that class among ids, in the order of ids.
  // With fields (by field index), only the fields marked are read; the others stay null.
  virtual std::vector<Row> ReadMany(const ClassDef& cls, const std::vector<int32_t>& ids,
                                    const std::vector<bool>* fields = nullptr) = 0;
  // As ReadMany, handing each row to visit as it is read, without a copy.
  virtual void Scan(const ClassDef& cls, std::span<const int32_t> ids, const std::vector<bool>* fields,
                    RowVisitor visit) = 0;
  // Where ScanOut puts what it reads: per place (a row's place among the ids)
  // whether the row is stored, its version, and the values of the fields
  // (as StoredRow::OutMany gives them, count a place).
  struct OutBlock {
    const int* fieldIndexes;
    const int32_t* types;
    size_t count;
    uint8_t* stored;
    qint64* versions;
    OAField* values;
    TextArena* texts;
    bool wide;
  };
  // As Scan with fields (by field index) marked, each row found put in out at
  // its place among ids; the places of the others stay as they were. The
  // same as Scan with OutMany of each row; a store may read its rows
  // straight into the block.
  virtual void ScanOut(const ClassDef& cls, std::span<const int32_t> ids, const std::vector<bool>& fields,
                       const OutBlock& out);
  // The stored version of an object of that class; none when it does not exist.
  virtual std::optional<qint64> Version(const ClassDef& cls, int32_t id) = 0;
  // One more than the highest id stored.
  virtual int32_t NextFreeId() = 0;
  // Counts the changes of the stored state this store has seen: its commits,
  // and other writers' as its reads see them.
  virtual uint64_t Changes() const = 0;

  // Stores a new object of cls with row's id and values; an id of -1 takes
  // the next free one. Answers the id.
  virtual int32_t Insert(const ClassDef& cls, const StoredRow& row, qint64 version) = 0;
  // New objects of cls, each with its version, stored as Insert stores them
  // in turn and throwing as it would; every row's id is given (none -1). A
  // store may write them in fewer statements.
  struct NewRow {
    const StoredRow* row;
    qint64 version;
  };
  virtual void InsertMany(const ClassDef& cls, std::span<const NewRow> rows) {
    for (const NewRow& r : rows) Insert(cls, *r.row, r.version);
  }
  // Writes the stored fields among written (bit i for field i, bit 63 also
  // for those after it) and the version of an object whose stored version is
  // still baseVersion; false (nothing written) when it is not or the object is gone.
  virtual bool Update(const ClassDef& cls, const StoredRow& row, qint64 version, qint64 baseVersion,
                      uint64_t written) = 0;
  // Removes an object with the N-N links it is master or member of.
  virtual void Remove(int32_t id) = 0;
  virtual void AddLink(const FieldDef& index, int32_t masterId, int32_t memberId) = 0;
  virtual void RemoveLink(const FieldDef& index, int32_t masterId, int32_t memberId) = 0;

  // One transaction at a time; Rollback undoes everything since Begin.
  virtual void Begin() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;

  // A consistent copy of the whole database, credentials included, in a new
  // file at path (which must not exist; readable by its owner only); not
  // inside a transaction.
  virtual void CopyTo(const QString& path) = 0;
  // Bytes of memory its page cache takes now.
  virtual qint64 MemoryUsed() = 0;

  // The scenarios with their changes, in the order they were made. Throws
  // when one does not fit the schema.
  virtual std::vector<StoredScenario> Scenarios() = 0;
  // Writes what the scenario is (new or changed) and changes of it, in one
  // transaction: with replace, every change stored before goes first; the
  // objects of scenario.objects are put in, those of gone taken out; with
  // links, the links stored are replaced by scenario.links.
  virtual void SaveScenario(const StoredScenario& scenario, bool replace, std::span<const int32_t> gone,
                            bool links) = 0;
  // The scenario goes with its changes.
  virtual void RemoveScenario(const QString& name) = 0;

  // Salted password hashes by user name (case-insensitive); empty when none.
  virtual QString PasswordHash(const QString& userName) = 0;
  virtual void SetPasswordHash(const QString& userName, const QString& hash) = 0;

  // A client's identifier of a commit, stored inside the open transaction with
  // the commit's changes (kept for a day).
  virtual void RecordCommit(const QByteArray& id) = 0;
  // Whether a commit of that identifier is stored.
  virtual bool HasCommit(const QByteArray& id) = 0;

  // What other writers of the database (other server processes) created,
  // changed or removed since the last call, as this store's reads have seen
  // them: the objects' ids, or whole when the store cannot tell which (then
  // every object counts as changed). Its own commits are not in it.
  struct OtherWrites {
    bool whole = false;
    std::vector<int32_t> ids;
  };
  virtual OtherWrites TakeOtherWrites() { return {}; }
};

// Opens the SQLite file at path. With create, makes a new database of the
// schema there (the file must not exist; it is made readable by its owner
// only, and so are its journal files); otherwise the file must exist.
ORVANEAPI_EXPORT std::unique_ptr<Storage> OpenSqliteStorage(const QString& path,
                                                            std::shared_ptr<const Schema> schema, bool create,
                                                            const QString& version = {},
                                                            const QString& language = {});
// The password hash a stored file keeps for a user name ("" for none).
using StoredPasswordHashes = std::function<QString(const QString& userName)>;
// Called with the name a stored file was made for and its password hashes,
// before its schema is looked up.
using StoredFileOpened = std::function<void(const QString& schemaName, const StoredPasswordHashes& hashes)>;
// Opens the existing SQLite file at path with the schema that schemaNamed
// answers for the name the file was made for ("" when it is no database);
// none when it answers none or the file cannot be opened. opened, when
// given, is called first.
std::unique_ptr<Storage> OpenStoredSqliteStorage(
    const QString& path, const std::function<std::shared_ptr<const Schema>(const QString&)>& schemaNamed,
    const StoredFileOpened& opened = {});
// The schema name a database file was made for; empty when it is not one.
QString SqliteStorageSchemaName(const QString& path);
// A database on PostgreSQL: a libpq connection string (its password from
// the libpq password file or the environment, never in the string) and the
// PostgreSQL schema its tables live in, so that one PostgreSQL database can
// hold several.
struct PostgresDatabase {
  QString conninfo;
  QString schema;
};
// As OpenSqliteStorage, on PostgreSQL: with create, the schema must not
// exist and is made with the tables of the database.
ORVANEAPI_EXPORT std::unique_ptr<Storage> OpenPostgresStorage(const PostgresDatabase& database,
                                                              std::shared_ptr<const Schema> schema, bool create,
                                                              const QString& version = {},
                                                              const QString& language = {});
// As OpenStoredSqliteStorage, on PostgreSQL.
ORVANEAPI_EXPORT std::unique_ptr<Storage> OpenStoredPostgresStorage(
    const PostgresDatabase& database,
    const std::function<std::shared_ptr<const Schema>(const QString&)>& schemaNamed,
    const StoredFileOpened& opened = {});
// The schema name the database was made for; empty when it holds none.
ORVANEAPI_EXPORT QString PostgresStorageSchemaName(const PostgresDatabase& database);
// Drops the database's PostgreSQL schema with everything in it.
ORVANEAPI_EXPORT void RemovePostgresDatabase(const PostgresDatabase& database);

// Removes a database file with its journal files.
ORVANEAPI_EXPORT void RemoveDatabaseFiles(const QString& path);
// Gives a whole database file at from its name to: false (nothing renamed)
// when to exists or the rename fails. The folder's entry is synced.
bool PublishDatabaseFile(const QString& from, const QString& to);

}  // namespace orvane
