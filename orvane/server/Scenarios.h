#pragma once
// Scenarios and locks of a database. A scenario is a persistent read-write
// transaction under the actual plan, kept by name in the database file with
// its changes; a session on it reads through a view that takes no changes
// itself but commits its children into the scenario. Locks are held by
// read-write transactions on one root (the actual plan or a scenario) until
// they end.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "orvane/server/Transaction.h"

namespace orvane {

class Database;
struct Session;

struct Scenario {
  std::shared_ptr<ReadWriteTransaction> transaction;
  // Its own session: a copy of the creator's that works in the scenario
  // (scenario access rights).
  std::shared_ptr<Session> owner;
  QString description;
  bool prepared = false;  // the first phase of a two-phase commit passed
  QString parent;         // the scenario it commits into; empty: the actual plan
  int32_t row = -1;       // its _DBTransaction object
};

// The session's root as a scenario session sees it: the scenario's state,
// read only; transactions under it commit into the scenario.
class ScenarioView final : public Transaction {
 public:
  explicit ScenarioView(std::shared_ptr<ReadWriteTransaction> scenario) : m_scenario(std::move(scenario)) {}
  QString Name() const override { return m_scenario->Name(); }
  int32_t Flags() const override { return m_scenario->Flags(); }
  Database& Data() override { return m_scenario->Data(); }
  std::optional<Row> Read(int32_t id, const ClassDef* known = nullptr) override { return m_scenario->Read(id, known); }
  std::optional<qint64> Version(int32_t id, const ClassDef* known = nullptr) override {
    return m_scenario->Version(id, known);
  }
  const ClassDef* ClassOf(int32_t id) override { return m_scenario->ClassOf(id); }
  std::vector<int32_t> FindByField(const ClassDef& cls, const FieldDef& field, const QVariant& value) override {
    return m_scenario->FindByField(cls, field, value);
  }
  std::vector<int32_t> FindByReferences(const ClassDef& cls, const FieldDef& field,
                                        const std::vector<int32_t>& ids) override {
    return m_scenario->FindByReferences(cls, field, ids);
  }
  std::vector<int32_t> Extent(const ClassDef& cls) override { return m_scenario->Extent(cls); }
  std::vector<int32_t> LinkMembers(const FieldDef& index, int32_t masterId) override {
    return m_scenario->LinkMembers(index, masterId);
  }
  ReadWriteTransaction* CommitTarget() override { return m_scenario.get(); }
  bool Unchanged() const override { return m_scenario->Unchanged(); }
  void AddChangedIds(std::vector<int32_t>& ids) const override { m_scenario->AddChangedIds(ids); }
  bool Changed(int32_t id) const override { return m_scenario->Changed(id); }

 private:
  std::shared_ptr<ReadWriteTransaction> m_scenario;
};

// The scenarios of a database. The file keeps each one as it is made, and
// its changes from the end of the call that made them on (the server saves
// them then: SaveChanged). A scenario does not keep the database alive: the
// database holds it, and so does every session that reaches it.
class Scenarios : public std::enable_shared_from_this<Scenarios> {
 public:
  explicit Scenarios(Database& database) : m_database(database) {}
  // Those the database file keeps, with their changes; once, as it opens.
  void Load();
  // The scenario of that name (exact); null when there is none.
  Scenario* Find(const QString& name);
  // A new scenario under parent (null: the actual plan), kept in the file at
  // once: null when the name is empty, "Root" or taken.
  Scenario* Create(const Session& creator, const QString& name, int32_t flags, bool readOnly,
                   Scenario* parent = nullptr);
  void Describe(Scenario& scenario, const QString& description);
  // The scenario goes with its changes and the scenarios under it, in the file too.
  void Destroy(const QString& name);
  // A commit of a transaction named name into the scenario: a committed
  // _DBTransaction under the scenario's with an operation per change,
  // between "Begin" and "Commit".
  void LogCommit(Scenario& into, const Session& user, const QString& name, const QStringList& changes);
  // The changes of a change set as the log keeps them, one line each.
  static QStringList ChangeLines(const ChangeSet& changes);
  // What the session's user may do with the scenario: 1 nothing (private),
  // 2 read (restricted), 3 everything (public; its owner and administrators always).
  static int32_t AccessOf(const Scenario& scenario, const Session& session);
  // Names in the order of creation.
  QStringList Names() const { return m_order; }
  // Writes the changes made since into the file; a failure leaves them to
  // the next time.
  void SaveChanged();

 private:
  Scenario& Add(const QString& name, std::shared_ptr<Session> owner, int32_t flags, bool readOnly, Scenario* parent);
  // The _DBTransaction and _DBTrnOperation objects: "Root", a row per
  // scenario, none of scenarios that are gone; kept in the store, which
  // clients only read.
  void SyncRows();
  int32_t InsertRow(const ClassDef& cls, std::initializer_list<std::pair<const char*, QVariant>> values);
  // The row and every row under it.
  void RemoveRows(int32_t row);
  int32_t RootRow();
  // Sessions that subscribed to _DBTransaction hear of the change.
  void NotifyRows();
  // Its changes are to be saved.
  void Changed(const QString& name);
  void Save(const QString& name, Scenario& scenario);

  Database& m_database;
  std::map<QString, Scenario> m_byName;
  QStringList m_order;
  std::set<QString> m_changed;  // whose changes are not saved yet
};

// Locks on a database. A database lock excludes every other lock on its
// root; table locks of different transactions exclude each other where one
// class descends from the other.
class Locks {
 public:
  explicit Locks(Database& database) : m_database(database) {}
  // 0 when granted (or already held by the transaction); otherwise 1041,
  // and the sessions holding a conflicting lock get event 112 (root, user,
  // seconds, "false": the request does not wait).
  int32_t Lock(const std::shared_ptr<ReadWriteTransaction>& holder, const std::shared_ptr<Session>& session,
               const ClassDef* cls, int32_t seconds);
  // Ends the locks of the transaction (and those whose transaction is gone);
  // the other sessions on their root get event 117.
  void Release(const Transaction* holder);
  // Whether a lock of another session on the session's root keeps it from
  // writing: the database, or (cls given) the class.
  bool Blocks(const Session& session, const ClassDef* cls = nullptr) const;
  // The users (each once, in the order their locks were taken) of the other
  // sessions whose locks keep the session from locking its root's database.
  QStringList Holders(const Session& session) const;
  bool Empty() const { return m_held.empty(); }

 private:
  struct Held {
    std::weak_ptr<ReadWriteTransaction> holder;  // which keeps its session
    const Transaction* key;
    std::weak_ptr<Session> session;
    const Session* owner;
    QString root;
    const ClassDef* cls;  // null: the database
  };
  static bool Conflicts(const Held& held, const Session& session, const ClassDef* cls);
  Database& m_database;
  std::vector<Held> m_held;
};

// The root name as events and listings give it: "Root" for the actual plan.
QString RootNameOf(const Session& session);

}  // namespace orvane
