// A user's access rights, the security classes and a database's privileges.
//
// A user's `BOAccessRight` objects whose code is a class name (in any letter case; "S" and the name for scenarios)
// limit the access of that class for the user (`Session::classRights`, read at logon): access 1 sets no limit, 2
// makes it read only, another value denies it; a right never widens the schema's access, and administrators have
// none. The class access calls (`OAGetClassRootAccess`, `OAGetClassVersionAccess`) answer it and writes follow it
// (1040); reads are not refused (the client hides what the user may not see). Codes that name no class (verbs) are
// left to the connection service. The classes marked `security` (`ClassDef::security`, inherited: `SYSDomain` with
// `SYSUser`, `BOUser` and the other domain classes, `BOAccessRight`, `SYSDomainBelongsTo`, `SYSPrivilege`,
// `SYSOperArg`) answer read only (0) to anyone but an administrator (`Session::isAdmin`), whatever the schema or
// the user's rights say, in `Session::ClassAccess`, which every write path goes through; so every create, write,
// destroy, batch or link of them by another session is refused (1040, error recorded).
//
// Privileges, when a database has any, limit every non-administrator further. A `SYSPrivilege` (allow or deny,
// perhaps an exception of another) holds `SYSPrivArg` rows, each naming an operation argument (`SYSOperArg`, whose
// `classP` says the domain: `SYSOper`, `SYSUser`, `SYSClass`, `SYSMember` or `SYSTrnKind`), an entry or group
// (`domainP`) and `isEQ`. A request (operation, user, class, field, kind) matches a privilege when every row
// matches ("equal": the value is the entry or in a group holding it, through groups of groups; "different": not; a
// request naming no field matches no member row); among matching privileges, those without a matching exception
// decide, deny winning; no match denies. The class access is 1 with Get, Set, Add and Del, 0 with Get only, 3
// without Get; a field without Get answers 3. Writes need their operation (create Add, write and link Set, destroy
// Del; 1040, error recorded); objects of a class without Get are not found (1007; cursors leave them out); a hidden
// field reads null and a condition, sort or distinct key on it answers -6; a user allowed no write starts read only
// (2079). A session reads its privileges at logon and again after any commit that touches a security class. The
// server keeps the entries they name: a `SYSClass` per class, a `SYSMember` per field, the operations "Get", "Set",
// "Add" and "Del" with their arguments, the operation groups "Read" and "Write" and the kinds "Actual Plan" and
// "Scenario" are made when a database is finished or opened without them.
//
// - `Privileges::Read` takes a database's `SYSPrivilege`, `SYSPrivArg`, group memberships and domain entries (the
//   security classes' rows a class at a time, `ReadMany`, the rows of descendant classes one by one); `Allows`
//   evaluates one request (operation, user, class, member, kind entry ids; an argument over a domain the request
//   has no value for does not match); `RightsOf` gives a user's `AccessRights` (Get/Set/Add/Del per class, per
//   field, per actual plan and scenario), looking the operations' and a class's members' entries up once and
//   keeping one list of matching privileges for all its requests. They are kept in `Session::privileges` at logon
//   and read again by `Database::Committed` after a commit touching a `security` class; null when the database has
//   no privilege and for administrators (access is then the schema's and the rights').
// - They limit, never widen: `Session::ClassAccess`, `MayWrite` per operation (service answers, transient, are left
//   alone), `MayRead` (no Get: `OAGetObject` null, `OAGetValues` 1007, cursors leave the objects out through a
//   restriction), `Hides` (the field read as null through a path with a downcast no class passes, `NullPath`;
//   `OAGetFields` answers access 3). A user allowed no write where its session works starts read only (2079).
// - `AddSecurityDomains` puts the domain entries straight into the store (each `SYSOper` with one `SYSOperArg` per
//   domain; a `SYSMember` per own field; what the data has, by name, is kept); the demo's last step asks for them
//   first (`EmbeddedServer::AddSecurityDomains`) to name them in its privileges, so every earlier id stays.

#include "orvane/server/Security.h"

#include <algorithm>
#include <deque>
#include <set>
#include <unordered_set>

#include "orvane/server/Schema.h"
#include "orvane/server/Server.h"
#include "orvane/server/Transaction.h"

namespace orvane {

namespace {

constexpr Operation kOperations[] = {Operation::Get, Operation::Set, Operation::Add, Operation::Del};
const char* const kOperationNames[] = {"Get", "Set", "Add", "Del"};
// The domain classes an operation's arguments range over, in Privileges' Domain order.
const char* const kDomainClasses[] = {"SYSOper", "SYSUser", "SYSClass", "SYSMember", "SYSTrnKind"};
const char* const kArgumentNames[] = {"Operation", "User", "Class", "Member", "Kind"};
constexpr int32_t kOperationDomain = 660, kClassDomain = 663, kMemberDomain = 664, kKindDomain = 665;

QVariant ValueOf(const Row& row, QStringView field) {
  const FieldDef* f = row.cls->Field(field);
  return f ? row.values.at(size_t(row.cls->FieldIndex(f))) : QVariant();
}

int32_t IdOf(const QVariant& value) { return value.isNull() ? -1 : int32_t(value.toLongLong()); }

// The stored objects of cls and its descendants, in id order: those of cls
// itself read as one run, the descendants' one by one.
std::vector<Row> RowsOf(Storage& store, const ClassDef* cls) {
  std::vector<Row> rows;
  if (!cls) return rows;
  const std::vector<int32_t> ids = store.Extent(*cls);
  rows = store.ReadMany(*cls, ids);
  if (rows.size() == ids.size()) return rows;
  std::unordered_set<int32_t> read;
  for (const Row& row : rows) read.insert(row.id);
  for (int32_t id : ids)
    if (!read.count(id))
      if (auto row = store.Read(id)) rows.push_back(std::move(*row));
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.id < b.id; });
  return rows;
}

}  // namespace

bool AccessRights::Allows(Operation op, const ClassDef& cls, bool actualPlan) const {
  const auto it = m_classes.find(&cls);
  return it != m_classes.end() && (it->second.ops[actualPlan ? 0 : 1] & uint8_t(op));
}

bool AccessRights::Allows(Operation op, const ClassDef& cls, const FieldDef& field, bool actualPlan) const {
  const auto it = m_classes.find(&cls);
  if (it == m_classes.end()) return false;
  const std::vector<uint8_t>& fields = it->second.fields[actualPlan ? 0 : 1];
  const int index = cls.FieldIndex(&field);
  if (index < 0 || size_t(index) >= fields.size()) return it->second.ops[actualPlan ? 0 : 1] & uint8_t(op);
  return fields[size_t(index)] & uint8_t(op);
}

std::optional<Privileges> Privileges::Read(Database& database) {
  const Schema& schema = *database.Meta();
  Storage& store = database.Store();
  const ClassDef* privilegeClass = schema.Class(u"SYSPrivilege");
  if (!privilegeClass || store.Extent(*privilegeClass).empty()) return std::nullopt;
  Privileges p;
  p.m_schema = database.Meta();
  std::map<int32_t, size_t> byId;
  for (const Row& row : RowsOf(store, privilegeClass)) {
    byId[row.id] = p.m_privileges.size();
    p.m_privileges.push_back({row.id, ValueOf(row, u"allow").toLongLong() == 1, IdOf(ValueOf(row, u"exceptionOfP")), {}});
  }
  // The domain an operation argument ranges over, by the name of its class.
  std::map<int32_t, Domain> argumentDomains;
  std::map<int32_t, QString> classNames;
  for (const Row& row : RowsOf(store, schema.Class(u"SYSClass"))) {
    const QString name = ValueOf(row, u"name").toString();
    classNames[row.id] = name;
    p.m_classes.emplace(name, row.id);
  }
  for (const Row& row : RowsOf(store, schema.Class(u"SYSOperArg"))) {
    Domain domain = kNoDomain;
    const QString name = classNames[IdOf(ValueOf(row, u"classP"))];
    for (int d = 0; d < kNoDomain; ++d)
      if (name.compare(QLatin1StringView(kDomainClasses[d]), Qt::CaseInsensitive) == 0) domain = Domain(d);
    argumentDomains[row.id] = domain;
  }
  for (const Row& row : RowsOf(store, schema.Class(u"SYSPrivArg"))) {
    const auto owner = byId.find(IdOf(ValueOf(row, u"privP")));
    if (owner == byId.end()) continue;
    const auto domain = argumentDomains.find(IdOf(ValueOf(row, u"operArgP")));
    // An argument of no known domain matches nothing.
    p.m_privileges[owner->second].arguments.push_back({domain == argumentDomains.end() ? kNoDomain : domain->second,
                                                       IdOf(ValueOf(row, u"domainP")),
                                                       ValueOf(row, u"isEQ").toLongLong() != 0});
  }
  for (const Row& row : RowsOf(store, schema.Class(u"SYSDomainBelongsTo")))
    p.m_groupsOf.emplace(IdOf(ValueOf(row, u"domainP")), IdOf(ValueOf(row, u"groupP")));
  for (const Row& row : RowsOf(store, schema.Class(u"SYSOper")))
    p.m_operations.emplace(ValueOf(row, u"name").toString(), row.id);
  for (const Row& row : RowsOf(store, schema.Class(u"SYSMember")))
    p.m_members.emplace(std::pair{IdOf(ValueOf(row, u"classP")), ValueOf(row, u"name").toString()}, row.id);
  for (const Row& row : RowsOf(store, schema.Class(u"SYSTrnKind"))) {
    const QString name = ValueOf(row, u"name").toString();
    if (name == u"Actual Plan") p.m_actualPlan = row.id;
    if (name == u"Scenario") p.m_scenario = row.id;
  }
  return p;
}

const std::unordered_set<int32_t>& Privileges::Closure(int32_t entry) const {
  const auto known = m_closures.find(entry);
  if (known != m_closures.end()) return known->second;
  std::unordered_set<int32_t> closure{entry};
  std::deque<int32_t> next{entry};
  while (!next.empty()) {
    const auto [from, to] = m_groupsOf.equal_range(next.front());
    next.pop_front();
    for (auto it = from; it != to; ++it)
      if (closure.insert(it->second).second) next.push_back(it->second);  // a cycle ends here
  }
  return m_closures.emplace(entry, std::move(closure)).first->second;
}

bool Privileges::Matches(const Privilege& privilege, const int32_t (&values)[5]) const {
  for (const Argument& a : privilege.arguments) {
    if (a.domain == kNoDomain || values[a.domain] < 0) return false;
    if (Closure(values[a.domain]).count(a.entry) != size_t(a.equal)) return false;
  }
  return true;
}

bool Privileges::Allows(const Request& r) const {
  std::vector<const Privilege*> matching;
  return Allows(r, matching);
}

bool Privileges::Allows(const Request& r, std::vector<const Privilege*>& matching) const {
  const int32_t values[5] = {r.operation, r.user, r.cls, r.member, r.kind};
  matching.clear();
  for (const Privilege& p : m_privileges)
    if (Matches(p, values)) matching.push_back(&p);
  bool allowed = false;
  for (const Privilege* p : matching) {
    const bool overridden = std::any_of(matching.begin(), matching.end(),
                                        [&](const Privilege* e) { return e->exceptionOf == p->id; });
    if (overridden) continue;
    if (!p->allow) return false;
    allowed = true;
  }
  return allowed;
}

std::shared_ptr<const AccessRights> Privileges::RightsOf(int32_t userId) const {
  auto rights = std::make_shared<AccessRights>();
  const bool byMember = std::any_of(m_privileges.begin(), m_privileges.end(), [](const Privilege& p) {
    return std::any_of(p.arguments.begin(), p.arguments.end(), [](const Argument& a) { return a.domain == kMember; });
  });
  auto entry = [](const auto& map, const auto& key) {
    const auto it = map.find(key);
    return it == map.end() ? -1 : it->second;
  };
  int32_t operations[4];
  for (int o = 0; o < 4; ++o) operations[o] = entry(m_operations, QString::fromLatin1(kOperationNames[o]));
  std::vector<const Privilege*> matching;
  std::vector<int32_t> members;
  for (const auto& cls : m_schema->Classes()) {
    AccessRights::ClassEntry& e = rights->m_classes[cls.get()];
    Request request;
    request.user = userId;
    request.cls = entry(m_classes, cls->name);
    members.clear();
    if (byMember)
      for (const auto& field : cls->fields)
        members.push_back(entry(m_members, std::pair{entry(m_classes, field->owner->name), field->name}));
    for (int k = 0; k < 2; ++k) {
      request.kind = k == 0 ? m_actualPlan : m_scenario;
      request.member = -1;
      for (int o = 0; o < 4; ++o) {
        request.operation = operations[o];
        if (Allows(request, matching)) e.ops[k] |= uint8_t(kOperations[o]);
      }
      rights->m_writes[k] = rights->m_writes[k] || (e.ops[k] & ~uint8_t(Operation::Get));
      rights->m_hides[k] = rights->m_hides[k] || !(e.ops[k] & uint8_t(Operation::Get));
      if (!byMember) continue;
      e.fields[k].assign(cls->fields.size(), e.ops[k]);
      for (size_t i = 0; i < cls->fields.size(); ++i) {
        request.member = members[i];
        uint8_t ops = 0;
        for (int o = 0; o < 3; ++o) {  // a field is read, set or given at a create
          request.operation = operations[o];
          if (Allows(request, matching)) ops |= uint8_t(kOperations[o]);
        }
        e.fields[k][i] = ops;
        rights->m_hides[k] = rights->m_hides[k] || !(ops & uint8_t(Operation::Get));
      }
    }
  }
  return rights;
}

void AddSecurityDomains(Database& database) {
  const Schema& schema = *database.Meta();
  const ClassDef* classClass = schema.Class(u"SYSClass");
  const ClassDef* memberClass = schema.Class(u"SYSMember");
  const ClassDef* operationClass = schema.Class(u"SYSOper");
  const ClassDef* argumentClass = schema.Class(u"SYSOperArg");
  const ClassDef* groupClass = schema.Class(u"SYSDomainGroup");
  const ClassDef* belongsClass = schema.Class(u"SYSDomainBelongsTo");
  const ClassDef* kindClass = schema.Class(u"SYSTrnKind");
  if (!classClass || !memberClass || !operationClass || !argumentClass || !groupClass || !belongsClass || !kindClass)
    return;
  Storage& store = database.Store();
  PackedStore packed;
  auto insert = [&](const ClassDef& cls, std::initializer_list<std::pair<const char*, QVariant>> values) {
    std::vector<QVariant> row(cls.fields.size());
    for (size_t i = 0; i < cls.fields.size(); ++i)
      row[i] = cls.fields[i]->holdsClassId ? QVariant(qint64(cls.id)) : cls.fields[i]->defaultValue;
    for (const auto& [name, value] : values) row[size_t(cls.FieldIndex(cls.Field(QString::fromLatin1(name))))] = value;
    const int32_t id = database.NewId();
    store.Insert(cls, PackedRow(id, PackedValues(packed, row)), 1);
    return id;
  };
  // What is there, by name.
  std::map<QString, int32_t> classes, operations, kinds, groups;
  std::set<std::pair<int32_t, QString>> members;
  for (const Row& row : RowsOf(store, classClass)) classes.emplace(ValueOf(row, u"name").toString(), row.id);
  for (const Row& row : RowsOf(store, memberClass))
    members.emplace(IdOf(ValueOf(row, u"classP")), ValueOf(row, u"name").toString());
  for (const Row& row : RowsOf(store, operationClass)) operations.emplace(ValueOf(row, u"name").toString(), row.id);
  for (const Row& row : RowsOf(store, kindClass)) kinds.emplace(ValueOf(row, u"name").toString(), row.id);
  for (const Row& row : RowsOf(store, groupClass))
    if (ValueOf(row, u"clsGroup").toLongLong() == kOperationDomain) groups.emplace(ValueOf(row, u"name").toString(), row.id);
  const bool complete = classes.size() >= schema.Classes().size() && operations.size() >= 4 && kinds.size() >= 2 &&
                        groups.count(QStringLiteral("Read")) && groups.count(QStringLiteral("Write"));
  size_t fieldCount = 0;
  for (const auto& cls : schema.Classes()) fieldCount += cls->ownFields.size();
  if (complete && members.size() >= fieldCount) return;

  store.Begin();
  try {
    for (const auto& cls : schema.Classes())
      if (!classes.count(cls->name))
        classes[cls->name] = insert(*classClass, {{"name", cls->name}, {"clsGroup", qint64(kClassDomain)}});
    for (const auto& cls : schema.Classes())
      for (const auto& field : cls->ownFields)
        if (!members.count({classes[cls->name], field->name}))
          insert(*memberClass, {{"name", field->name},
                                {"clsGroup", qint64(kMemberDomain)},
                                {"classP", qint64(classes[cls->name])}});
    std::map<QString, std::vector<int32_t>> arguments;  // of the operations made now
    for (const char* name : kOperationNames) {
      const QString operation = QString::fromLatin1(name);
      if (operations.count(operation)) continue;
      const int32_t id = insert(*operationClass, {{"name", operation}, {"clsGroup", qint64(kOperationDomain)}});
      operations[operation] = id;
      for (size_t d = 0; d < std::size(kDomainClasses); ++d)
        arguments[operation].push_back(insert(*argumentClass, {{"name", QString::fromLatin1(kArgumentNames[d])},
                                                               {"operP", qint64(id)},
                                                               {"classP", qint64(classes[kDomainClasses[d]])}}));
    }
    const FieldDef* operationArguments = groupClass->Field(u"operArgPV");
    auto group = [&](const char* name, std::initializer_list<const char*> members, const char* argumentsOf) {
      if (groups.count(QString::fromLatin1(name))) return;
      const int32_t id = insert(*groupClass, {{"name", QString::fromLatin1(name)},
                                              {"clsGroup", qint64(kOperationDomain)},
                                              {"classP", qint64(classes[QStringLiteral("SYSOper")])}});
      for (const char* member : members)
        insert(*belongsClass, {{"groupP", qint64(id)}, {"domainP", qint64(operations[QString::fromLatin1(member)])}});
      if (operationArguments)
        for (int32_t argument : arguments[QString::fromLatin1(argumentsOf)])
          store.AddLink(*operationArguments, id, argument);
    };
    group("Read", {"Get"}, "Get");
    group("Write", {"Set", "Add", "Del"}, "Set");
    for (const char* name : {"Actual Plan", "Scenario"})
      if (!kinds.count(QString::fromLatin1(name)))
        insert(*kindClass, {{"name", QString::fromLatin1(name)}, {"clsGroup", qint64(kKindDomain)}});
    store.Commit();
  } catch (...) {
    store.Rollback();
    throw;
  }
}

}  // namespace orvane
