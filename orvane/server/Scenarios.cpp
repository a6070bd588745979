#include "orvane/server/Scenarios.h"

#include <algorithm>

#include "orvane/server/Server.h"

namespace orvane {

QString RootNameOf(const Session& session) {
  return session.InActualPlan() ? QStringLiteral("Root") : session.rootName;
}

Scenario* Scenarios::Find(const QString& name) {
  auto it = m_byName.find(name);
  return it == m_byName.end() ? nullptr : &it->second;
}

Scenario* Scenarios::Create(Database& database, const Session& creator, const QString& name, int32_t flags,
                            bool readOnly) {
  if (name.isEmpty() || name == u"Root" || m_byName.count(name)) return nullptr;
  const std::shared_ptr<Database> unowned(std::shared_ptr<Database>(), &database);
  auto own = std::make_shared<Session>();
  own->database = unowned;
  own->userId = creator.userId;
  own->userName = creator.userName;
  own->language = creator.language;
  own->rootName = name;
  own->readOnly = creator.readOnly;
  auto plan = std::make_shared<RootTransaction>(unowned, QStringLiteral("Root"));
  Scenario& scenario = m_byName[name];
  scenario.transaction = std::make_shared<ReadWriteTransaction>(plan, own, name, flags, readOnly);
  m_order << name;
  return &scenario;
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

}  // namespace orvane
