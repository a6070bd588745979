#pragma once
// What a session reads and writes through. The root transaction reads the
// stored database and is never written; a read-write transaction keeps its
// changes in a change set keyed by record id and overlays them on its parent's
// answers, so every read (and every search over a class) sees stored rows
// overlaid by the change sets of the transaction and the ones above it. Its
// commit goes into the parent's change set, or, under the root, into the store
// in one storage transaction after each changed row's stored version was
// checked.

#include "orvaneapi_export.h"
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <functional>
#include <unordered_map>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <set>
#include <vector>

#include "orvane/server/IdMap.h"
#include "orvane/server/Storage.h"

namespace orvane {

class Database;
class ReadWriteTransaction;
struct FieldPath;
struct Session;

// An error recorded on a transaction: severity 0 is a warning.
struct TransactionError {
  int32_t code = 0;
  int32_t severity = 1;
  int32_t recordId = -1;
  int32_t classId = -1;
  int32_t fieldIndex = -1;  // in the class's fields
};

// A packed value as a row holds it.
QVariant VariantOf(const StoredValue& v);
// The kind of a value not null.
StoredValue::Kind KindOfType(const QVariant& value);
// A number value as toLongLong gives it, the common kinds read without a conversion.
qint64 IntegerOf(const QVariant& value);

// Blocks that packed values lie in, freed together: no allocation per object.
class PackedStore {
 public:
  // Room for size bytes while the store lasts.
  char* Allocate(size_t size);

 private:
  // The first blocks are small ones, later ones large.
  static constexpr size_t kBlock = 64 * 1024;
  static constexpr size_t kSmallBlocks = 8;
  std::vector<Block<char>> m_blocks;
  char* m_next = nullptr;  // the free end of the last block
  size_t m_free = 0;
};

// The values of one object in one block of a store: the fields held, in
// field order, each as its field index, kind and bytes (texts UTF-8), as the
// store binds them. A null value that is not held takes no room.
class PackedValues {
 public:
  struct Entry {
    int field;
    StoredValue value;
  };
  PackedValues() = default;
  // Packed into store, where they stay: entries in field order.
  PackedValues(PackedStore& store, std::span<const Entry> entries);
  // values by field index; none (nullptr) is not held, and a null value
  // only with keepNulls. fallback (count entries, by field index): where a
  // value is none, its entry when its field is not negative.
  PackedValues(PackedStore& store, const QVariant* const* values, size_t count, bool keepNulls = false,
               const Entry* fallback = nullptr);
  // As the one above, of values as the store keeps them; a null one is not held.
  PackedValues(PackedStore& store, const StoredValue* const* values, size_t count, const Entry* fallback);
  // A whole row's values by field index.
  PackedValues(PackedStore& store, const std::vector<QVariant>& values);
  // These values with those of changes put over them, packed into store.
  PackedValues With(PackedStore& store, const PackedValues& changes) const;
  // The same values packed into store.
  PackedValues CopyTo(PackedStore& store) const;
  bool Empty() const { return m_size == 0; }
  // None when the field is not held.
  std::optional<StoredValue> Find(int fieldIndex) const;
  // Null when the field is not held.
  StoredValue Value(int fieldIndex) const { return Find(fieldIndex).value_or(StoredValue{}); }
  // Sets the fields held into values (by field index).
  void Unpack(std::vector<QVariant>& values) const;
  // Sets the fields held below count into values (by field index), in one pass.
  void Unpack(StoredValue* values, size_t count) const;
  // The values held below count that are not null, in field order, each with its field index: how many.
  size_t Held(int* fieldIndexes, StoredValue* values, size_t count) const;
  // The packed bytes, as Parse takes them back.
  QByteArrayView Bytes() const { return QByteArrayView(m_data, m_size); }
  // Packed bytes of an object of fieldCount fields, copied into store; none
  // when they are not such.
  static std::optional<PackedValues> Parse(PackedStore& store, QByteArrayView bytes, size_t fieldCount);

 private:
  const char* m_data = nullptr;
  uint32_t m_size = 0;
};

// An object's id and packed values as the store reads them.
struct PackedRow final : StoredRow {
  PackedRow(int32_t id, const PackedValues& values) : id(id), values(values) {}
  int32_t Id() const override { return id; }
  StoredValue Value(int fieldIndex) const override { return values.Value(fieldIndex); }
  void Values(StoredValue* out, size_t count) const override {
    std::fill(out, out + count, StoredValue{});
    values.Unpack(out, count);
  }
  size_t Held(int* fieldIndexes, StoredValue* out, size_t count) const override {
    return values.Held(fieldIndexes, out, count);
  }
  int32_t id;
  const PackedValues& values;
};

// The changes of one transaction. Reads overlay it on the parent's answers:
// an id in objects answers its row (none when destroyed) instead of the
// parent's; a link entry adds or removes one member of an N-N index.
struct ChangeSet {
  struct Object {
    const ClassDef* cls = nullptr;
    // Whole: every field's value (a null one need not be held). Otherwise
    // the fields changed, over the parent's values. Nothing when destroyed.
    PackedValues values;  // in the set's store
    qint64 version = 0;
    qint64 baseVersion = 0;  // the version read before the first change; 0: not stored yet
    uint64_t written = 0;    // the fields changed: bit i for field i, bit 63 also for those after it
    bool destroyed = false;
    bool whole = false;      // created objects are
    bool Created() const { return baseVersion == 0; }
  };
  struct LinkKey {
    const FieldDef* index;
    int32_t master, member;
    auto operator<=>(const LinkKey&) const = default;
  };
  struct Link {
    bool added = true;  // false: removed
    const ClassDef* masterClass = nullptr;
  };

  // By id: created objects in a run of slots (see IdMap), others in a hash.
  IdMap<Object> objects;
  PackedStore store;
  std::map<LinkKey, Link> links;

  using Ordered = IdMap<Object>::Ordered;
  bool Empty() const { return objects.Empty() && links.empty(); }
  // The parent's answer to a search (ids in order) overlaid by this set:
  // destroyed objects are dropped, and so is every object here that matches
  // answers for (none: the parent's answer holds for it) unless it matches.
  std::vector<int32_t> Overlay(std::vector<int32_t> base,
                               const std::function<std::optional<bool>(const Object&)>& matches) const;
  std::vector<int32_t> OverlayLinks(std::vector<int32_t> base, const FieldDef& index, int32_t master) const;
};

class ORVANEAPI_EXPORT Transaction {
 public:
  virtual ~Transaction() = default;
  virtual QString Name() const = 0;
  virtual int32_t Flags() const = 0;
  // The database the transaction reads; every transaction of a tree has the same.
  virtual Database& Data() = 0;
  // known: the object's class when the caller knows it (a class never changes).
  virtual std::optional<Row> Read(int32_t id, const ClassDef* known = nullptr) = 0;
  // The object's version; none when there is no such object.
  virtual std::optional<qint64> Version(int32_t id, const ClassDef* known = nullptr) = 0;
  // The class of the object; null when there is none.
  virtual const ClassDef* ClassOf(int32_t id) = 0;
  // Ids (in order) of the objects of cls and its descendants whose field equals value.
  virtual std::vector<int32_t> FindByField(const ClassDef& cls, const FieldDef& field, const QVariant& value) = 0;
  // Ids (in order) of the objects of cls and its descendants whose reference
  // field holds one of the ids (sorted).
  virtual std::vector<int32_t> FindByReferences(const ClassDef& cls, const FieldDef& field,
                                                const std::vector<int32_t>& ids) = 0;
  // Ids (in order) of every object of cls and its descendants.
  virtual std::vector<int32_t> Extent(const ClassDef& cls) = 0;
  // Members of an N-N index of the master.
  virtual std::vector<int32_t> LinkMembers(const FieldDef& index, int32_t masterId) = 0;
  // Null for a transaction that takes no changes (the root).
  virtual ReadWriteTransaction* Writable() { return nullptr; }
  // Where the commits of transactions under this one go: null for the store.
  virtual ReadWriteTransaction* CommitTarget() { return Writable(); }
  // Whether reads here answer what the store holds: no change set on the way down.
  virtual bool Unchanged() const { return true; }
  // Adds the ids of the objects that a change set on the way down created, changed or destroyed.
  virtual void AddChangedIds(std::vector<int32_t>&) const {}
  // Whether a change set on the way down touched the object.
  virtual bool Changed(int32_t) const { return false; }

  // Members of any index field: the N-N links, or the objects whose reference
  // back to the master holds it.
  std::vector<int32_t> Members(const FieldDef& index, int32_t masterId);
  // The members an index chain (Schema::ResolveIndexChain) leads to from the
  // object, each once, in the order they are met.
  std::vector<int32_t> ChainMembers(const FieldPath& chain, int32_t masterId);
  // The value a path gives from an object: null when a reference on the way is
  // null or a downcast does not match.
  QVariant Value(const Row& row, const FieldPath& path);
  // Objects other than itself whose reference fields hold the object's id.
  std::vector<int32_t> Referrers(const ClassDef& cls, int32_t id);
  // Every object of cls and its descendants as the transaction sees it, in id
  // order: those no change set on the way down touched read from the store
  // in runs per class.
  std::vector<Row> ReadExtent(const ClassDef& cls);
  // The same with only the fields given read from the store (the others null
  // there, and a stored row's values end at the last field given; objects
  // this transaction or one above it changed come whole).
  std::vector<Row> ReadExtent(const ClassDef& cls, const std::vector<const FieldDef*>& fields);
  // Objects whose reference fields hold one of the ids (of those classes),
  // in order, each once (those among the ids too): a search per reference
  // field, not per object.
  std::vector<int32_t> ReferrersOfAll(std::vector<int32_t> ids, const std::set<const ClassDef*>& classes);

  // Errors recorded since they were last taken.
  std::vector<TransactionError> TakeErrors() { return std::exchange(m_errors, {}); }
  void AddError(int32_t code, int32_t severity, int32_t recordId = -1, int32_t classId = -1, int32_t fieldIndex = -1) {
    m_errors.push_back({code, severity, recordId, classId, fieldIndex});
  }

 private:
  // The extent's objects this transaction changed, read into rows; the others'
  // ids by their stored class.
  std::map<const ClassDef*, std::vector<int32_t>> ReadChangedOf(const ClassDef& cls, std::vector<Row>& rows);

  std::vector<TransactionError> m_errors;
};

class ORVANEAPI_EXPORT RootTransaction final : public Transaction {
 public:
  RootTransaction(std::shared_ptr<Database> database, QString name);
  QString Name() const override { return m_name; }
  // Database logging while the journal is on.
  int32_t Flags() const override;
  Database& Data() override { return *m_database; }
  std::optional<Row> Read(int32_t id, const ClassDef* known = nullptr) override;
  std::optional<qint64> Version(int32_t id, const ClassDef* known = nullptr) override;
  const ClassDef* ClassOf(int32_t id) override;
  std::vector<int32_t> FindByField(const ClassDef& cls, const FieldDef& field, const QVariant& value) override;
  std::vector<int32_t> FindByReferences(const ClassDef& cls, const FieldDef& field,
                                        const std::vector<int32_t>& ids) override;
  std::vector<int32_t> Extent(const ClassDef& cls) override;
  std::vector<int32_t> LinkMembers(const FieldDef& index, int32_t masterId) override;

 private:
  std::shared_ptr<Database> m_database;
  QString m_name;
};

// The field and value pairs of a write.
using FieldValue = std::pair<const FieldDef*, QVariant>;
using FieldValues = std::span<const FieldValue>;
// A value as the store keeps it (a text in UTF-8, outside the set until packed), for CreateStored.
using StoredFieldValue = std::pair<const FieldDef*, StoredValue>;

// Reports commit progress: percentage, text, finished.
using CommitProgress = std::function<void(int percent, const QString& text, bool finished)>;

// Writes answer the client library's statuses: 0 done, 2079 in a read-only
// transaction, 1040 refused by access, 1033 and 1037 destroys refused for
// references (errors recorded), 1007 an unknown object, -2 a bad value or name,
// -4 a string longer than its field.
class ORVANEAPI_EXPORT ReadWriteTransaction final : public Transaction {
 public:
  ReadWriteTransaction(std::shared_ptr<Transaction> parent, std::shared_ptr<Session> session, QString name,
                       int32_t flags, bool readOnly);
  QString Name() const override { return m_name; }
  int32_t Flags() const override { return m_flags; }
  Database& Data() override { return m_parent->Data(); }
  std::optional<Row> Read(int32_t id, const ClassDef* known = nullptr) override;
  std::optional<qint64> Version(int32_t id, const ClassDef* known = nullptr) override;
  const ClassDef* ClassOf(int32_t id) override;
  std::vector<int32_t> FindByField(const ClassDef& cls, const FieldDef& field, const QVariant& value) override;
  std::vector<int32_t> FindByReferences(const ClassDef& cls, const FieldDef& field,
                                        const std::vector<int32_t>& ids) override;
  std::vector<int32_t> Extent(const ClassDef& cls) override;
  std::vector<int32_t> LinkMembers(const FieldDef& index, int32_t masterId) override;
  ReadWriteTransaction* Writable() override { return this; }
  bool Unchanged() const override { return m_changes.Empty() && m_parent->Unchanged(); }
  void AddChangedIds(std::vector<int32_t>& ids) const override;
  bool Changed(int32_t id) const override { return m_changes.objects.Contains(id) || m_parent->Changed(id); }

  bool ReadOnly() const { return m_readOnly; }
  // A read of the object through any handle of this transaction (the last
  // one counts): the version its next write is checked against. Forgotten
  // with the change set.
  void NoteRead(int32_t id, qint64 version) {
    if (version > 0) m_readVersions[id] = version;
  }
  // A search over the tree reads the store, then overlays the change sets
  // from the top-most read-write transaction down to this one.
  Transaction& Parent() const { return *m_parent; }
  const ChangeSet& Changes() const { return m_changes; }

  // values: field and value pairs, checked as for Set.
  // checkAccess false: an object the server makes itself, whatever the session may write.
  // reserved: an id taken for it before (Database::NewId), so that objects made
  // together can name each other; 0 takes a new one.
  int32_t Create(const ClassDef& cls, FieldValues values, int32_t& id, bool checkAccess = true, int32_t reserved = 0);
  // As Create with access checked, of values as the store keeps them, every
  // text of them ASCII: packed without a QVariant. None (nothing done) where
  // a value needs Create's way: a password field written.
  std::optional<int32_t> CreateStored(const ClassDef& cls, std::span<const StoredFieldValue> values, int32_t& id);
  const std::shared_ptr<Session>& Owner() const { return m_session; }
  // readVersion: the version of the object the writer read, which the
  // commit checks (1038 when another is stored by then); none: the version
  // of the transaction's last read of it (NoteRead), else the version it has
  // now. An object this transaction changed already keeps the version read
  // before its first change.
  int32_t Set(int32_t id, FieldValues values, const ClassDef* known = nullptr,
              std::optional<qint64> readVersion = std::nullopt) {
    return Write(id, values, known, readVersion, true);
  }
  // A change the server makes itself, whatever the session may write (the
  // flags that commits keep up to date).
  int32_t SetByServer(int32_t id, FieldValues values, std::optional<qint64> readVersion = std::nullopt) {
    return Write(id, values, nullptr, readVersion, false);
  }
  // checkAccess false: the server removes what it keeps itself.
  int32_t Destroy(int32_t id, bool checkAccess = true);
  // Every one of the objects (ids of existing objects), or none of them.
  int32_t DestroyAll(const std::vector<int32_t>& ids, int32_t& count);
  // The objects and, through references marked cascade, all that they own (in id order).
  std::vector<int32_t> WithOwned(std::vector<int32_t> ids);
  // The objects and, over and over, whatever refers to what goes (one search
  // per reference field and round): all of them, or none (1040 as Destroy).
  int32_t DestroyWithReferrers(const std::vector<int32_t>& ids, int32_t& count);
  // The objects, whose referrers the caller gathered with them (as
  // ReferrersOfAll finds them): no search; the stored ones read by class in
  // one pass each. All of them, or none (access denied).
  int32_t DestroyGathered(const std::vector<int32_t>& ids, int32_t& count);
  // Adds or removes the member of the master's N-N index. A 1-N index of
  // the member's class, named from the master's side, sets or clears the
  // master's reference to the member.
  int32_t Link(int32_t masterId, const QString& indexName, int32_t memberId, bool add);

  // Commits into the parent, or into the store under the root: 0, 1038 on a
  // conflict, 1039 when a required field has no value (errors recorded);
  // nothing of a failed commit is kept above. With keepOnFailure the changes
  // stay here after a failure; otherwise they are dropped. A commitId is
  // stored with the changes of a commit into the store.
  int32_t Commit(bool keepOnFailure, const CommitProgress& progress, const QByteArray& commitId = {});
  // The checks of Commit, nothing written or dropped: 0, 1038 or 1039 (errors recorded).
  int32_t CheckCommit();
  void Rollback() { Clear(); }

  // What changed in the change set since the last ForgetTouched, for a
  // transaction whose changes are kept in the database file as well (a
  // scenario's): the objects created, changed, destroyed or forgotten again,
  // whether links changed, whether the whole set went.
  struct Touched {
    std::vector<int32_t> ids;  // in any order, an id maybe more than once
    bool links = false;
    bool cleared = false;
  };
  // From now on the changes are tracked; changed is called at the first
  // change after each ForgetTouched.
  void TrackChanges(std::function<void()> changed) { m_changed = std::move(changed); }
  const Touched& TouchedSince() const { return m_touched; }
  void ForgetTouched() { m_touched = {}; }
  // The changes as they were kept (into a transaction that has none).
  void Restore(ChangeSet changes) { m_changes = std::move(changes); }

 private:
  // The tracked changes (see Touched).
  void Touch(int32_t id) {
    if (!m_changed) return;
    NoteChange();
    m_touched.ids.push_back(id);
  }
  void TouchLinks() {
    if (!m_changed) return;
    NoteChange();
    m_touched.links = true;
  }
  void NoteChange() {
    if (m_touched.ids.empty() && !m_touched.links && !m_touched.cleared) m_changed();
  }
  int32_t Write(int32_t id, FieldValues values, const ClassDef* known, std::optional<qint64> readVersion,
                bool checkAccess);
  int32_t LinkByReference(const Row& master, const FieldDef& index, int32_t memberId, bool add);
  // The change set goes.
  void Clear();
  // Transient objects (answers of services) are never committed.
  void DropTransient();
  // Marks a read object destroyed; a created one is forgotten.
  void MarkDestroyed(const Row& row);
  int32_t CheckValues(const ClassDef& cls, FieldValues values, int op);
  // The conflicts of merging this set into the parent, recorded as errors.
  bool FindConflicts(const ChangeSet::Ordered& ordered, bool againstStore);
  int32_t CheckRules(const ChangeSet::Ordered& ordered, bool publishing);
  void MergeIntoParent(ReadWriteTransaction& parent);
  void Store(const ChangeSet::Ordered& ordered, Storage& store, const CommitProgress& progress);
  // Passwords written go to the store's credentials as the hashes they are;
  // a renamed user's hash moves to its new name.
  void StorePasswords(const ChangeSet::Ordered& ordered, Storage& store);

  std::shared_ptr<Transaction> m_parent;
  std::shared_ptr<Session> m_session;
  QString m_name;
  int32_t m_flags;
  bool m_readOnly;
  ChangeSet m_changes;
  std::function<void()> m_changed;  // set while the changes are tracked
  Touched m_touched;
  std::unordered_map<int32_t, qint64> m_readVersions;  // see NoteRead
  // What a create of the class last created looks up by name, found once.
  struct CreateFacts {
    const ClassDef* cls = nullptr;
    const Schema* schema = nullptr;  // cls's
    QVariant classId;
    int domainIndex = -1;  // of clsGroup
    QVariant domain;       // the class's domain entry; null: none
    // By field index, the entry packed when no value is given: the class id,
    // the default, the domain at clsGroup (field -1: none); texts in held.
    std::vector<PackedValues::Entry> fallback;
    std::vector<QByteArray> held;
    bool copies = false;   // a field copies another
    // Each field that copies another and the field of the class named as it copies (null: none).
    std::vector<std::pair<size_t, const FieldDef*>> copied;
    bool writeOnly = false;  // a field holds a password
    bool mayOwnJob = false;
  };
  // By class, for the schema they were found in; the last one asked apart.
  std::unordered_map<const ClassDef*, std::unique_ptr<CreateFacts>> m_createFacts;
  const Schema* m_createFactsSchema = nullptr;
  const CreateFacts* m_lastCreateFacts = nullptr;
  const CreateFacts& CreateFactsOf(const ClassDef& cls);
  // The stored names of users this commit renames, read before their rows are written.
  std::map<int32_t, QString> m_renamedFrom;
};

}  // namespace orvane
