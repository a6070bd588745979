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

Scenario* Scenarios::Create(const std::shared_ptr<Session>& creator, const QString& name,
                            int32_t flags, bool readOnly) {
  if (name.isEmpty() || name == u"Root" || m_byName.count(name)) return nullptr;
  auto own = std::make_shared<Session>();
  own->database = creator->database;
  own->userId = creator->userId;
  own->userName = creator->userName;
  own->language = creator->language;
  own->rootName = name;
  own->readOnly = creator->readOnly;
  auto plan = std::make_shared<RootTransaction>(creator->database, QStringLiteral("Root"));
  Scenario& scenario = m_byName[name];
  scenario.transaction = std::make_shared<ReadWriteTransaction>(plan, own, name, flags, readOnly);
  m_order << name;
  return &scenario;
}

bool Locks::Conflicts(const Held& held, const Session& session, const ClassDef* cls) {
  if (held.session.get() == &session || RootNameOf(*held.session) != RootNameOf(session)) return false;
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
    if (held.session->eventHandle != OA_NULL_HANDLE)
      EmbeddedServer::Instance().Events().Post(
          held.session->eventHandle, ovapievServerEvent, OA_EVENT_LOCK_REQUESTED,
          {RootNameOf(*held.session), session->userName, QString::number(seconds), QStringLiteral("false")});
  }
  if (refused) return OA_LOCK_REFUSED;
  const bool known = std::any_of(m_held.begin(), m_held.end(), [&](const Held& h) {
    return h.key == holder.get() && h.cls == cls;
  });
  if (!known) m_held.push_back({holder, holder.get(), session, cls});
  return OA_OK;
}

void Locks::Release(const Transaction* holder) {
  std::vector<std::shared_ptr<Session>> ended;
  std::erase_if(m_held, [&](const Held& h) {
    const bool ends = (holder && h.key == holder) || h.holder.expired();
    if (ends) ended.push_back(h.session);
    return ends;
  });
  std::vector<QString> roots;
  for (const auto& session : ended) {
    const QString root = RootNameOf(*session);
    if (std::find(roots.begin(), roots.end(), root) != roots.end()) continue;
    roots.push_back(root);
    for (const auto& other : session->database->Sessions())
      if (other != session && other->eventHandle != OA_NULL_HANDLE && RootNameOf(*other) == root)
        EmbeddedServer::Instance().Events().Post(other->eventHandle, ovapievServerEvent, OA_EVENT_LOCK_RELEASED, {root});
  }
}

bool Locks::Blocks(const Session& session, const ClassDef* cls) const {
  return std::any_of(m_held.begin(), m_held.end(), [&](const Held& h) {
    return !h.holder.expired() && (cls || !h.cls) && Conflicts(h, session, cls);
  });
}

}  // namespace orvane
