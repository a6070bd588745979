// Sessions and scenarios: persistent read-write transactions under the actual plan, and their rows.
//
// - `OAGetAvailableTransactions` lists "Root" and the database's scenarios in the order they were made.
// - A persistent start (0x100) or a two-phase one (0x10000) under a session's actual-plan root makes a scenario: a
//   read-write transaction under the actual plan, kept by name in the database file with its description, flags,
//   owner and uncommitted changes (written at the end of each call that changes it): it outlives a restart and a
//   shutdown, and archives and clones hold it (a restore brings back the scenarios the archive holds). It is found
//   again by `OAFindTransaction`(session, name) (a new handle each time). A passed first phase of a two-phase
//   commit is not kept: after the database reopens, mode 3 needs mode 2 again. Its flags keep the visibility bits
//   0x1000 and 0x2000; it is read-write whatever 0x400 says, and writes to it take the scenario's access rights. A
//   user who may only read (or whom another session's database lock holds off) gets a read-only transaction that is
//   no scenario (`OAGetStartTransactionError` 2079): nothing is stored or listed. A start with an empty name,
//   "Root" or a name taken gives no handle (`OAGetStartTransactionError` -2). `OASetDescription` sets a scenario's
//   description (-2 for other transactions). `OARollback` ends a scenario (its changes go with it, and the
//   scenarios under it), and so does a successful commit of it (modes 0 and 1: applied, its changes are in its
//   parent) unless it is two-phase; releasing handles does not.
// - A persistent start under a scenario's own handle, or under the root of a session on a scenario, makes a child
//   scenario, which reads its parent and commits (is applied) into it; the file keeps the parent (through the rows
//   below).
// - Visibility (kept by the server): a scenario whose flags have 0x1000 is private, 0x2000 restricted (only its
//   owner edits), otherwise public; its owner and administrators have it all. Other users get no session on a
//   private one (2091) and only read-only transactions in a session on a restricted one (2079); committing or
//   rolling back a private or restricted scenario of another answers 1040.
// - `_DBTransaction` (706) and `_DBTrnOperation` (707) answer the scenarios, read only (`access` 0: writes 1040;
//   `_DBTransaction` is marked `answersPlanAccess`, so its class access answers 1 to a session that may change the
//   plan and 0 to a user who may only read, which is what a client asks before running an engine on the plan): a
//   "Root" object (the actual plan, no parent), one per scenario under its parent (`IsVersion` true, `IsCommitted`
//   false, `UserName` its owner, `StartDate`, `Description`, `IsPrivate`/`IsProtected` from the flags), and for
//   each commit with changes into a scenario a committed child (`IsVersion` false, `IsCommitted` true, the
//   committing transaction's name and user, the date) with one `_DBTrnOperation` per change
//   ("created|changed|destroyed <class> id=<id>[: fields]", "linked|unlinked <index> <master> <member>") between
//   "Begin" and "Commit". They lie in the store (`Scenarios::SyncRows` at open and at each create; a database
//   without an id left goes without them), and a scenario's rows go with it; the text export leaves them out, as it
//   leaves out the scenarios. Sessions that subscribed to `_DBTransaction` get its class event when a scenario is
//   made, described, applied or deleted, or a commit into one is logged.
// - `OACreateSession` with a scenario's name as root gives a session whose root (`OAGetTransactionName` answers the
//   name) reads the scenario and takes no changes (2079); transactions under it commit into the scenario. A name
//   that is no scenario gives 2091. Committing the scenario itself (modes 0 and 1) brings its changes into the
//   database.
// - Two-phase scenarios: commit mode 2 makes every check of a commit into the database (conflicts, references,
//   required fields; errors recorded) and writes nothing; mode 3 then commits (-2 without a passed first phase; a
//   failed second phase keeps the changes). Other transactions answer -2 to both modes.
// - `OAGetConnectedUsers`(session, withOwn, distinct): the user names of the sessions on the database (on a
//   scenario's session: of the sessions on that scenario), the calling session's only with `withOwn`, each name
//   once with `distinct`.
//
// - Scenarios are held by name in the database and kept in its file outside the schema (`Storage::SaveScenario`:
//   tables `_scenarios`, `_scenario_objects` with a row per object of the change set, its values packed as in
//   memory, and `_scenario_links`), read back when the database opens. A scenario's transaction tracks what its
//   change set touched (`ReadWriteTransaction::TrackChanges`); the server saves those rows at the end of the call
//   that changed it (`EmbeddedServer::SaveScenarios`, from the library's `Call` and each service step). A session
//   on one reads through a `ScenarioView`, whose children commit into the scenario (`Transaction::CommitTarget`).
//   `Locks` holds database and class locks per read-write transaction and root until the transaction ends, and
//   sends the lock request and release events (112, 117).
// - Scenario rows: `Scenarios` keeps `_DBTransaction`/`_DBTrnOperation` objects in the store for "Root", each
//   scenario (under its parent: a child scenario's transaction has its parent scenario's as parent, and `Load`
//   takes the parents from these rows) and each commit into a scenario (`LogCommit`, called by `OACommit` with
//   `Scenarios::ChangeLines`); the classes are read only to clients. `Scenarios::AccessOf` is the visibility the
//   server keeps (`LogOn`, `OACommit`, `OARollback`); a successful commit of a scenario that is not two-phase ends
//   it.

#include "orvane/server/Scenarios.h"

#include <QtCore/QDateTime>
#include <algorithm>

#include "orvane/server/Server.h"

namespace orvane {

QString RootNameOf(const Session& session) {
  return session.InActualPlan() ? QStringLiteral("Root") : session.rootName;
}

namespace {

// The database as its scenarios' sessions and transactions hold it: they do
// not keep it alive.
std::shared_ptr<Database> Unowned(Database& database) {
  return std::shared_ptr<Database>(std::shared_ptr<Database>(), &database);
}

// A change set as the file kept it.
ChangeSet ChangesOf(const StoredScenario& stored) {
  ChangeSet changes;
  for (const StoredScenario::Object& o : stored.objects) {
    const std::optional<PackedValues> values = PackedValues::Parse(changes.store, o.values, o.cls->fields.size());
    if (!values || changes.objects.Contains(o.id)) throw StorageError("the changes of a scenario are damaged");
    changes.objects.Add(
        o.id, ChangeSet::Object{o.cls, *values, o.version, o.baseVersion, o.written, o.destroyed, o.whole},
        o.baseVersion == 0);
  }
  for (const StoredScenario::Link& l : stored.links)
    changes.links[{l.index, l.master, l.member}] = {l.added, l.masterClass};
  return changes;
}

StoredScenario::Object StoredObject(int32_t id, const ChangeSet::Object& o) {
  return {id, o.cls, o.version, o.baseVersion, o.written, o.destroyed, o.whole, o.values.Bytes().toByteArray()};
}

}  // namespace

void Scenarios::Load() {
  // Which scenario each one commits into, as the rows keep it.
  std::map<QString, QString> parents;
  if (const ClassDef* cls = m_database.Meta()->Class(u"_DBTransaction")) {
    Storage& store = m_database.Store();
    const int name = cls->FieldIndex(cls->Field(u"Name")), parent = cls->FieldIndex(cls->Field(u"ParentP"));
    const int version = cls->FieldIndex(cls->Field(u"IsVersion"));
    std::map<int32_t, QString> names;
    std::vector<std::pair<QString, int32_t>> children;
    for (int32_t id : store.Extent(*cls))
      if (const auto row = store.Read(id, cls); row && row->values[size_t(version)].toLongLong()) {
        names[id] = row->values[size_t(name)].toString();
        if (!row->values[size_t(parent)].isNull())
          children.emplace_back(names[id], int32_t(row->values[size_t(parent)].toLongLong()));
      }
    for (const auto& [child, parentId] : children)
      if (names.count(parentId) && names[parentId] != u"Root") parents[child] = names[parentId];
  }
  int32_t highest = 0;
  for (const StoredScenario& stored : m_database.Store().Scenarios()) {
    auto owner = std::make_shared<Session>();
    owner->userId = stored.ownerId;
    owner->userName = stored.ownerName;
    owner->language = stored.language;
    owner->readOnly = stored.ownerReadOnly;
    owner->isAdmin = IsAdministrator(m_database, stored.ownerId);
    // Parents are made before their children.
    Scenario& scenario = Add(stored.name, owner, stored.flags, stored.readOnly, Find(parents[stored.name]));
    scenario.description = stored.description;
    scenario.transaction->Restore(ChangesOf(stored));
    for (const StoredScenario::Object& o : stored.objects) highest = std::max(highest, o.id);
  }
  // Ids the scenarios hold are not handed out again, though the store has no object of some.
  if (highest) m_database.SeeStoredIds(std::max(m_database.Store().NextFreeId(), highest + 1));
  // A database without a record id left stays usable without its rows.
  try {
    SyncRows();
  } catch (const StorageError&) {
  }
}

Scenario* Scenarios::Find(const QString& name) {
  auto it = m_byName.find(name);
  return it == m_byName.end() ? nullptr : &it->second;
}

Scenario& Scenarios::Add(const QString& name, std::shared_ptr<Session> owner, int32_t flags, bool readOnly,
                         Scenario* parent) {
  owner->database = Unowned(m_database);
  owner->rootName = name;
  std::shared_ptr<Transaction> above = parent ? std::shared_ptr<Transaction>(parent->transaction)
                                              : std::make_shared<RootTransaction>(Unowned(m_database), QStringLiteral("Root"));
  Scenario& scenario = m_byName[name];
  scenario.owner = owner;
  scenario.parent = parent ? parent->transaction->Name() : QString();
  scenario.transaction = std::make_shared<ReadWriteTransaction>(above, std::move(owner), name, flags, readOnly);
  scenario.transaction->TrackChanges([weak = weak_from_this(), name] {
    if (const auto scenarios = weak.lock()) scenarios->Changed(name);
  });
  m_order << name;
  return scenario;
}

Scenario* Scenarios::Create(const Session& creator, const QString& name, int32_t flags, bool readOnly,
                            Scenario* parent) {
  if (name.isEmpty() || name == u"Root" || m_byName.count(name)) return nullptr;
  auto owner = std::make_shared<Session>();
  owner->userId = creator.userId;
  owner->userName = creator.userName;
  owner->language = creator.language;
  owner->readOnly = creator.readOnly;
  owner->isAdmin = creator.isAdmin;
  Scenario& scenario = Add(name, std::move(owner), flags, readOnly, parent);
  try {
    Save(name, scenario);
  } catch (...) {
    m_byName.erase(name);
    m_order.removeAll(name);
    throw;
  }
  SyncRows();
  NotifyRows();
  return &scenario;
}

void Scenarios::Describe(Scenario& scenario, const QString& description) {
  scenario.description = description;
  Changed(scenario.transaction->Name());
  if (const ClassDef* cls = m_database.Meta()->Class(u"_DBTransaction"); cls && scenario.row >= 0) {
    Storage& store = m_database.Store();
    if (auto row = store.Read(scenario.row, cls)) {
      const int field = cls->FieldIndex(cls->Field(u"Description"));
      row->values[size_t(field)] = description.isEmpty() ? QVariant() : QVariant(description);
      PackedStore packed;
      store.Begin();
      try {
        store.Update(*cls, PackedRow(row->id, PackedValues(packed, row->values)), row->version + 1, row->version,
                     uint64_t(1) << std::min(field, 63));
        store.Commit();
      } catch (...) {
        store.Rollback();
        throw;
      }
    }
  }
  NotifyRows();
}

void Scenarios::Destroy(const QString& name) {
  for (const QString& child : m_order)
    if (Scenario* c = Find(child); c && c->parent == name) {
      Destroy(child);
      return Destroy(name);  // the order changed
    }
  const Scenario* scenario = Find(name);
  const int32_t row = scenario ? scenario->row : -1;
  m_database.Store().RemoveScenario(name);
  m_byName.erase(name);
  m_order.removeAll(name);
  m_changed.erase(name);
  if (row >= 0) RemoveRows(row);
  NotifyRows();
}

int32_t Scenarios::AccessOf(const Scenario& scenario, const Session& session) {
  if (session.isAdmin || scenario.owner->userName == session.userName) return 3;
  const int32_t flags = scenario.transaction->Flags();
  return flags & OA_TRN_VISIBILITY_EXPORT ? 1 : flags & OA_TRN_VISIBILITY_BOTH ? 2 : 3;
}

QStringList Scenarios::ChangeLines(const ChangeSet& changes) {
  QStringList lines;
  changes.objects.ForEach([&](int32_t id, const ChangeSet::Object& object) {
    const char* what = object.destroyed ? "destroyed" : object.Created() ? "created" : "changed";
    QString line = QStringLiteral("%1 %2 id=%3").arg(QLatin1String(what), object.cls->name).arg(id);
    if (!object.destroyed && !object.Created()) {
      QStringList fields;
      for (size_t i = 0; i < object.cls->fields.size(); ++i)
        if ((object.written & (uint64_t(1) << std::min<size_t>(i, 63))) && object.cls->fields[i]->copiesField.isEmpty() &&
            !object.cls->fields[i]->holdsClassId)
          fields << object.cls->fields[i]->name;
      if (!fields.isEmpty()) line += QStringLiteral(": ") + fields.join(QStringLiteral(", "));
    }
    lines << line;
  });
  for (const auto& [key, link] : changes.links)
    lines << QStringLiteral("%1 %2 %3 %4")
                 .arg(QLatin1String(link.added ? "linked" : "unlinked"), key.index->name)
                 .arg(key.master)
                 .arg(key.member);
  return lines;
}

int32_t Scenarios::InsertRow(const ClassDef& cls, std::initializer_list<std::pair<const char*, QVariant>> values) {
  std::vector<QVariant> row(cls.fields.size());
  for (size_t i = 0; i < cls.fields.size(); ++i)
    row[i] = cls.fields[i]->holdsClassId ? QVariant(qint64(cls.id)) : cls.fields[i]->defaultValue;
  for (const auto& [name, value] : values) row[size_t(cls.FieldIndex(cls.Field(QString::fromLatin1(name))))] = value;
  PackedStore packed;
  const int32_t id = m_database.NewId();
  m_database.Store().Insert(cls, PackedRow(id, PackedValues(packed, row)), 1);
  return id;
}

void Scenarios::RemoveRows(int32_t row) {
  const ClassDef* trn = m_database.Meta()->Class(u"_DBTransaction");
  const ClassDef* op = m_database.Meta()->Class(u"_DBTrnOperation");
  if (!trn || !op) return;
  Storage& store = m_database.Store();
  std::vector<int32_t> gone{row};
  for (size_t i = 0; i < gone.size(); ++i)
    for (int32_t child : store.FindByField(*trn, *trn->Field(u"ParentP"), qint64(gone[i]), false))
      gone.push_back(child);
  store.Begin();
  try {
    for (int32_t id : gone) {
      for (int32_t o : store.FindByField(*op, *op->Field(u"trnP"), qint64(id), false)) store.Remove(o);
      store.Remove(id);
    }
    store.Commit();
  } catch (...) {
    store.Rollback();
    throw;
  }
}

int32_t Scenarios::RootRow() {
  const ClassDef* cls = m_database.Meta()->Class(u"_DBTransaction");
  Storage& store = m_database.Store();
  for (int32_t id : store.FindByField(*cls, *cls->Field(u"Name"), QStringLiteral("Root"), false))
    if (const auto row = store.Read(id, cls); row && row->values[size_t(cls->FieldIndex(cls->Field(u"ParentP")))].isNull())
      return id;
  return InsertRow(*cls, {{"Name", QStringLiteral("Root")}, {"IsVersion", qint64(1)}, {"IsCommitted", qint64(0)},
                          {"IsPrivate", qint64(0)}, {"IsProtected", qint64(0)}});
}

void Scenarios::SyncRows() {
  const ClassDef* cls = m_database.Meta()->Class(u"_DBTransaction");
  if (!cls || !m_database.Meta()->Class(u"_DBTrnOperation")) return;
  Storage& store = m_database.Store();
  const int name = cls->FieldIndex(cls->Field(u"Name")), parent = cls->FieldIndex(cls->Field(u"ParentP"));
  const int version = cls->FieldIndex(cls->Field(u"IsVersion"));
  std::vector<int32_t> stale;
  store.Begin();
  try {
    const int32_t root = RootRow();
    std::map<QString, int32_t> rows;  // scenarios' rows by name
    for (int32_t id : store.Extent(*cls))
      if (const auto row = store.Read(id, cls); row && id != root && row->values[size_t(version)].toLongLong()) {
        const QString n = row->values[size_t(name)].toString();
        if (Find(n) && !rows.count(n) && !row->values[size_t(parent)].isNull())
          rows[n] = id;
        else
          stale.push_back(id);
      }
    for (const QString& n : m_order) {
      Scenario& s = *Find(n);
      if (rows.count(n)) {
        s.row = rows[n];
        continue;
      }
      const int32_t flags = s.transaction->Flags();
      const int32_t above = s.parent.isEmpty() ? root : Find(s.parent)->row;
      s.row = InsertRow(*cls, {{"Name", n},
                               {"ParentP", qint64(above)},
                               {"UserName", s.owner->userName},
                               {"StartDate", QDateTime::currentSecsSinceEpoch()},
                               {"Description", s.description.isEmpty() ? QVariant() : QVariant(s.description)},
                               {"IsVersion", qint64(1)},
                               {"IsCommitted", qint64(0)},
                               {"IsPrivate", qint64(flags & OA_TRN_VISIBILITY_EXPORT ? 1 : 0)},
                               {"IsProtected", qint64(flags & OA_TRN_VISIBILITY_BOTH ? 1 : 0)}});
    }
    store.Commit();
  } catch (...) {
    store.Rollback();
    throw;
  }
  for (int32_t id : stale)
    if (store.ClassOf(id)) RemoveRows(id);
}

void Scenarios::LogCommit(Scenario& into, const Session& user, const QString& name, const QStringList& changes) {
  const ClassDef* trn = m_database.Meta()->Class(u"_DBTransaction");
  const ClassDef* op = m_database.Meta()->Class(u"_DBTrnOperation");
  if (!trn || !op || into.row < 0) return;
  Storage& store = m_database.Store();
  store.Begin();
  try {
    const int32_t row = InsertRow(*trn, {{"Name", name},
                                         {"ParentP", qint64(into.row)},
                                         {"UserName", user.userName},
                                         {"StartDate", QDateTime::currentSecsSinceEpoch()},
                                         {"IsVersion", qint64(0)},
                                         {"IsCommitted", qint64(1)},
                                         {"IsPrivate", qint64(0)},
                                         {"IsProtected", qint64(0)}});
    InsertRow(*op, {{"Name", QStringLiteral("Begin")}, {"trnP", qint64(row)}});
    for (const QString& line : changes)
      InsertRow(*op, {{"Name", line.section(u' ', 0, 0)}, {"Args", line.left(8000)}, {"trnP", qint64(row)}});
    InsertRow(*op, {{"Name", QStringLiteral("Commit")}, {"trnP", qint64(row)}});
    store.Commit();
  } catch (...) {
    store.Rollback();
    throw;
  }
  NotifyRows();
}

void Scenarios::NotifyRows() {
  const ClassDef* cls = m_database.Meta()->Class(u"_DBTransaction");
  if (!cls) return;
  for (const auto& session : m_database.Sessions()) {
    if (session->eventHandle == OA_NULL_HANDLE) continue;
    for (const auto& [subscribed, mask] : session->triggers)
      if (cls->IsA(subscribed))
        EmbeddedServer::Instance().Events().Post(session->eventHandle, ovapievClassNotification, 0,
                                                 {qint64(subscribed->id)});
  }
}

void Scenarios::Changed(const QString& name) {
  if (m_changed.empty()) EmbeddedServer::Instance().ScenariosChanged(weak_from_this());
  m_changed.insert(name);
}

void Scenarios::SaveChanged() {
  // Changes that came after the database was closed cannot go into it.
  if (m_database.Closed()) m_changed.clear();
  while (!m_changed.empty()) {
    const QString name = *m_changed.begin();
    if (Scenario* scenario = Find(name)) Save(name, *scenario);
    m_changed.erase(name);
  }
}

void Scenarios::Save(const QString& name, Scenario& scenario) {
  ReadWriteTransaction& t = *scenario.transaction;
  const ReadWriteTransaction::Touched& touched = t.TouchedSince();
  StoredScenario stored;
  stored.name = name;
  stored.description = scenario.description;
  stored.flags = t.Flags();
  stored.readOnly = t.ReadOnly();
  stored.ownerId = scenario.owner->userId;
  stored.ownerName = scenario.owner->userName;
  stored.language = scenario.owner->language;
  stored.ownerReadOnly = scenario.owner->readOnly;
  // After the set went, all of it is written anew; otherwise what was touched.
  const ChangeSet& changes = t.Changes();
  std::vector<int32_t> gone;
  if (touched.cleared) {
    changes.objects.ForEach(
        [&](int32_t id, const ChangeSet::Object& o) { stored.objects.push_back(StoredObject(id, o)); });
  } else {
    std::vector<int32_t> ids = touched.ids;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (int32_t id : ids)
      if (const ChangeSet::Object* o = changes.objects.Find(id))
        stored.objects.push_back(StoredObject(id, *o));
      else
        gone.push_back(id);
  }
  const bool links = touched.cleared || touched.links;
  if (links)
    for (const auto& [key, link] : changes.links)
      stored.links.push_back({key.index, key.master, key.member, link.added, link.masterClass});
  m_database.Store().SaveScenario(stored, touched.cleared, gone, links);
  t.ForgetTouched();
}

bool Locks::Conflicts(const Held& held, const Session& session, const ClassDef* cls) {
  if (held.owner == &session || held.root != RootNameOf(session)) return false;
  if (!held.cls || !cls) return true;
  return held.cls->IsA(cls) || cls->IsA(held.cls);
}

int32_t Locks::Lock(const std::shared_ptr<ReadWriteTransaction>& holder, const std::shared_ptr<Session>& session,
                    const ClassDef* cls, int32_t seconds) {
  Release(nullptr);  // those whose transaction is gone
  bool refused = false;
  for (const Held& held : m_held) {
    if (!Conflicts(held, *session, cls)) continue;
    refused = true;
    const auto holding = held.session.lock();
    if (holding && holding->eventHandle != OA_NULL_HANDLE)
      EmbeddedServer::Instance().Events().Post(
          holding->eventHandle, ovapievServerEvent, OA_EVENT_LOCK_REQUESTED,
          {held.root, session->userName, QString::number(seconds), QStringLiteral("false")});
  }
  if (refused) return OA_LOCK_REFUSED;
  const bool known = std::any_of(m_held.begin(), m_held.end(), [&](const Held& h) {
    return h.key == holder.get() && h.cls == cls;
  });
  if (!known) m_held.push_back({holder, holder.get(), session, session.get(), RootNameOf(*session), cls});
  return OA_OK;
}

void Locks::Release(const Transaction* holder) {
  std::vector<std::pair<const Session*, QString>> ended;  // owner and root
  std::erase_if(m_held, [&](const Held& h) {
    const bool ends = (holder && h.key == holder) || h.holder.expired();
    if (ends && std::find(ended.begin(), ended.end(), std::pair(h.owner, h.root)) == ended.end())
      ended.emplace_back(h.owner, h.root);
    return ends;
  });
  if (ended.empty()) return;
  const auto sessions = m_database.Sessions();
  for (const auto& [owner, root] : ended)
    for (const auto& other : sessions)
      if (other.get() != owner && other->eventHandle != OA_NULL_HANDLE && RootNameOf(*other) == root)
        EmbeddedServer::Instance().Events().Post(other->eventHandle, ovapievServerEvent, OA_EVENT_LOCK_RELEASED, {root});
}

bool Locks::Blocks(const Session& session, const ClassDef* cls) const {
  return std::any_of(m_held.begin(), m_held.end(), [&](const Held& h) {
    return !h.holder.expired() && (cls || !h.cls) && Conflicts(h, session, cls);
  });
}

QStringList Locks::Holders(const Session& session) const {
  QStringList names;
  for (const Held& h : m_held)
    if (!h.holder.expired() && Conflicts(h, session, nullptr))
      if (const auto holding = h.session.lock(); holding && !names.contains(holding->userName))
        names << holding->userName;
  return names;
}

}  // namespace orvane
