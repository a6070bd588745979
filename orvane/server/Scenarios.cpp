#include "orvane/server/Scenarios.h"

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
  int32_t highest = 0;
  for (const StoredScenario& stored : m_database.Store().Scenarios()) {
    auto owner = std::make_shared<Session>();
    owner->userId = stored.ownerId;
    owner->userName = stored.ownerName;
    owner->language = stored.language;
    owner->readOnly = stored.ownerReadOnly;
    owner->isAdmin = IsAdministrator(m_database, stored.ownerId);
    Scenario& scenario = Add(stored.name, owner, stored.flags, stored.readOnly);
    scenario.description = stored.description;
    scenario.transaction->Restore(ChangesOf(stored));
    for (const StoredScenario::Object& o : stored.objects) highest = std::max(highest, o.id);
  }
  // Ids the scenarios hold are not handed out again, though the store has no object of some.
  if (highest) m_database.SeeStoredIds(std::max(m_database.Store().NextFreeId(), highest + 1));
}

Scenario* Scenarios::Find(const QString& name) {
  auto it = m_byName.find(name);
  return it == m_byName.end() ? nullptr : &it->second;
}

Scenario& Scenarios::Add(const QString& name, std::shared_ptr<Session> owner, int32_t flags, bool readOnly) {
  owner->database = Unowned(m_database);
  owner->rootName = name;
  auto plan = std::make_shared<RootTransaction>(Unowned(m_database), QStringLiteral("Root"));
  Scenario& scenario = m_byName[name];
  scenario.owner = owner;
  scenario.transaction = std::make_shared<ReadWriteTransaction>(plan, std::move(owner), name, flags, readOnly);
  scenario.transaction->TrackChanges([weak = weak_from_this(), name] {
    if (const auto scenarios = weak.lock()) scenarios->Changed(name);
  });
  m_order << name;
  return scenario;
}

Scenario* Scenarios::Create(const Session& creator, const QString& name, int32_t flags, bool readOnly) {
  if (name.isEmpty() || name == u"Root" || m_byName.count(name)) return nullptr;
  auto owner = std::make_shared<Session>();
  owner->userId = creator.userId;
  owner->userName = creator.userName;
  owner->language = creator.language;
  owner->readOnly = creator.readOnly;
  owner->isAdmin = creator.isAdmin;
  Scenario& scenario = Add(name, std::move(owner), flags, readOnly);
  try {
    Save(name, scenario);
  } catch (...) {
    m_byName.erase(name);
    m_order.removeAll(name);
    throw;
  }
  return &scenario;
}

void Scenarios::Describe(Scenario& scenario, const QString& description) {
  scenario.description = description;
  Changed(scenario.transaction->Name());
}

void Scenarios::Destroy(const QString& name) {
  m_database.Store().RemoveScenario(name);
  m_byName.erase(name);
  m_order.removeAll(name);
  m_changed.erase(name);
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
