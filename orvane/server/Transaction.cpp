#include "orvane/server/Transaction.h"

#include <algorithm>
#include <set>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Schema.h"
#include "orvane/server/Server.h"

namespace orvane {

namespace {

std::vector<int32_t> Sorted(std::vector<int32_t> ids) {
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

QVariant FieldValue(const Row& row, const FieldDef& field) {
  const int index = row.cls->FieldIndex(&field);
  return index < 0 ? QVariant() : row.values.at(index);
}

}  // namespace

// Change set -------------------------------------------------------------------

std::vector<int32_t> ChangeSet::ObjectIds() const {
  std::vector<int32_t> ids;
  ids.reserve(size_t(objects.size()));
  for (auto it = objects.keyBegin(); it != objects.keyEnd(); ++it) ids.push_back(*it);
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::vector<int32_t> ChangeSet::Overlay(std::vector<int32_t> base,
                                        const std::function<bool(const Row&)>& matches) const {
  std::erase_if(base, [&](int32_t id) { return objects.contains(id); });
  for (const auto& [id, object] : objects.asKeyValueRange())
    if (object.row && matches(*object.row)) base.push_back(id);
  return Sorted(std::move(base));
}

std::vector<int32_t> ChangeSet::OverlayLinks(std::vector<int32_t> base, const FieldDef& index, int32_t master) const {
  const auto ofMaster = [&](const auto& it) { return it->first.index == &index && it->first.master == master; };
  for (auto it = links.lower_bound({&index, master, INT32_MIN}); it != links.end() && ofMaster(it); ++it) {
    if (it->second.added)
      base.push_back(it->first.member);
    else
      std::erase(base, it->first.member);
  }
  std::erase_if(base, [&](int32_t id) {
    auto object = objects.constFind(id);
    return object != objects.cend() && !object->row;
  });
  return Sorted(std::move(base));
}

// Transaction -------------------------------------------------------------------

std::vector<int32_t> Transaction::Members(const FieldDef& index, int32_t masterId) {
  if (index.IsLinkIndex()) return LinkMembers(index, masterId);
  return FindByField(*index.related, *index.related->Field(index.detailField), qint64(masterId));
}

QVariant Transaction::Value(const Row& start, const FieldPath& path) {
  const Row* row = &start;
  std::optional<Row> followed;  // the object the last reference led to
  for (const PathStep& step : path.steps) {
    switch (step.kind) {
      case PathStep::Id: return qint64(row->id);
      case PathStep::Count: return qint64(Members(*step.field, row->id).size());
      case PathStep::Downcast:
        if (!row->cls->IsA(step.cls)) return {};
        break;
      case PathStep::Field: {
        const QVariant& value = row->values.at(row->cls->FieldIndex(step.field));
        if (&step == &path.steps.back()) return value;
        if (value.isNull()) return {};
        const int32_t id = int32_t(value.toLongLong());
        if (!(followed = Read(id))) return {};
        row = &*followed;
        break;
      }
    }
  }
  return {};
}

std::vector<int32_t> Transaction::Referrers(const ClassDef& cls, int32_t id) {
  std::vector<int32_t> ids;
  for (const auto& c : Data().Meta()->Classes())
    for (const auto& f : c->ownFields)
      if (f->type == OA_TYPE_REFERENCE && cls.IsA(f->related))
        for (int32_t referrer : FindByField(*c, *f, qint64(id)))
          if (referrer != id) ids.push_back(referrer);
  return Sorted(std::move(ids));
}

RootTransaction::RootTransaction(std::shared_ptr<Database> database, QString name)
    : m_database(std::move(database)), m_name(std::move(name)) {}

std::optional<Row> RootTransaction::Read(int32_t id, const ClassDef* known) { return m_database->Store().Read(id, known); }

const ClassDef* RootTransaction::ClassOf(int32_t id) { return m_database->Store().ClassOf(id); }

std::vector<int32_t> RootTransaction::FindByField(const ClassDef& cls, const FieldDef& field, const QVariant& value) {
  return Sorted(m_database->Store().FindByField(cls, field, value, false));
}

std::vector<int32_t> RootTransaction::Extent(const ClassDef& cls) { return m_database->Store().Extent(cls); }

std::vector<int32_t> RootTransaction::LinkMembers(const FieldDef& index, int32_t masterId) {
  return m_database->Store().Members(index, masterId);
}

// Read-write transaction ----------------------------------------------------------

ReadWriteTransaction::ReadWriteTransaction(std::shared_ptr<Transaction> parent, std::shared_ptr<Session> session,
                                           QString name, int32_t flags, bool readOnly)
    : m_parent(std::move(parent)),
      m_session(std::move(session)),
      m_name(name.isNull() ? QStringLiteral("") : std::move(name)),
      m_flags(flags),
      m_readOnly(readOnly) {}

std::optional<Row> ReadWriteTransaction::Read(int32_t id, const ClassDef* known) {
  auto it = m_changes.objects.constFind(id);
  if (it != m_changes.objects.cend()) return it->row;
  return m_parent->Read(id, known);
}

const ClassDef* ReadWriteTransaction::ClassOf(int32_t id) {
  auto it = m_changes.objects.constFind(id);
  if (it != m_changes.objects.cend()) return it->row ? it->cls : nullptr;
  return m_parent->ClassOf(id);
}

std::vector<int32_t> ReadWriteTransaction::FindByField(const ClassDef& cls, const FieldDef& field,
                                                       const QVariant& value) {
  return m_changes.Overlay(m_parent->FindByField(cls, field, value), [&](const Row& row) {
    if (!row.cls->IsA(&cls)) return false;
    const QVariant v = FieldValue(row, field);
    return !v.isNull() && v == value;
  });
}

std::vector<int32_t> ReadWriteTransaction::Extent(const ClassDef& cls) {
  return m_changes.Overlay(m_parent->Extent(cls), [&](const Row& row) { return row.cls->IsA(&cls); });
}

std::vector<int32_t> ReadWriteTransaction::LinkMembers(const FieldDef& index, int32_t masterId) {
  return m_changes.OverlayLinks(m_parent->LinkMembers(index, masterId), index, masterId);
}

ChangeSet::Object& ReadWriteTransaction::Touch(const Row& row) {
  auto it = m_changes.objects.find(row.id);
  if (it == m_changes.objects.end())
    it = m_changes.objects.emplace(row.id, ChangeSet::Object{row.cls, row, row.version});
  return *it;
}

int32_t ReadWriteTransaction::CheckValues(const ClassDef& cls,
                                          const std::vector<std::pair<const FieldDef*, QVariant>>& values) {
  for (const auto& [field, value] : values) {
    if (!field->IsStored() || field->holdsClassId || cls.FieldIndex(field) < 0) return OA_UNDEFINED;
    if (!m_session->MayWrite(cls, field)) return OA_ACCESS_DENIED;
    if (value.isNull()) continue;
    if (field->type == OA_TYPE_STRING && field->size > 0 && value.toString().size() > field->size)
      return OA_OUT_OF_BOUNDS;
    if (field->type == OA_TYPE_REFERENCE) {
      const auto target = Read(int32_t(value.toLongLong()));
      if (!target || !target->cls->IsA(field->related)) return OA_RECORD_NOT_FOUND;
    }
  }
  return OA_OK;
}

int32_t ReadWriteTransaction::Create(const ClassDef& cls,
                                     const std::vector<std::pair<const FieldDef*, QVariant>>& values, int32_t& id) {
  id = OA_INVALID_RECORD_ID;
  if (m_readOnly) return OA_READ_ONLY_GRANTED;
  if (cls.flags & OA_CLASS_VIRTUAL) return OA_UNDEFINED;
  int32_t status = m_session->MayWrite(cls) ? CheckValues(cls, values) : OA_ACCESS_DENIED;
  if (status == OA_ACCESS_DENIED) AddError(status, 1, -1, cls.id);
  if (status != OA_OK) return status;
  Row row{&cls, Data().NewId(), 1, std::vector<QVariant>(cls.fields.size())};
  for (size_t i = 0; i < cls.fields.size(); ++i)
    row.values[i] = cls.fields[i]->holdsClassId ? QVariant(qint64(cls.id)) : cls.fields[i]->defaultValue;
  for (const auto& [field, value] : values) row.values[cls.FieldIndex(field)] = value;
  id = row.id;
  m_changes.objects.emplace(id, ChangeSet::Object{&cls, std::move(row), 0});
  return OA_OK;
}

int32_t ReadWriteTransaction::Set(int32_t id, const std::vector<std::pair<const FieldDef*, QVariant>>& values,
                                  const ClassDef* known) {
  if (m_readOnly) return OA_READ_ONLY_GRANTED;
  // An object this set holds is changed where it lies; another is read once and moved in.
  auto it = m_changes.objects.find(id);
  std::optional<Row> read;
  if (it == m_changes.objects.end()) read = m_parent->Read(id, known);
  const Row* row = it != m_changes.objects.end() ? (it->row ? &*it->row : nullptr) : (read ? &*read : nullptr);
  if (!row) return OA_RECORD_NOT_FOUND;
  if (values.empty()) return OA_OK;
  const ClassDef& cls = *row->cls;
  const int32_t status = m_session->MayWrite(cls) ? CheckValues(cls, values) : OA_ACCESS_DENIED;
  if (status == OA_ACCESS_DENIED) AddError(status, 1, id, cls.id);
  if (status != OA_OK) return status;
  if (it == m_changes.objects.end()) {
    const qint64 version = read->version;
    it = m_changes.objects.emplace(id, ChangeSet::Object{&cls, std::move(read), version});
  }
  Row& changed = *it->row;
  for (const auto& [field, value] : values) {
    const int index = cls.FieldIndex(field);
    changed.values[index] = value;
    it->written |= uint64_t(1) << std::min(index, 63);
  }
  ++changed.version;
  return OA_OK;
}

int32_t ReadWriteTransaction::Destroy(int32_t id) {
  if (m_readOnly) return OA_READ_ONLY_GRANTED;
  const auto row = Read(id);
  if (!row) return OA_RECORD_NOT_FOUND;
  if (!m_session->MayWrite(*row->cls)) {
    AddError(OA_ACCESS_DENIED, 1, id, row->cls->id);
    return OA_ACCESS_DENIED;
  }
  if (!Referrers(*row->cls, id).empty()) {
    AddError(OA_DELETE_REFUSED, 1, id, row->cls->id);
    return OA_DELETE_REFUSED;
  }
  ChangeSet::Object& object = Touch(*row);
  if (object.Created())
    m_changes.objects.remove(id);
  else
    object.row.reset();
  std::erase_if(m_changes.links, [&](const auto& link) { return link.first.master == id || link.first.member == id; });
  return OA_OK;
}

void ReadWriteTransaction::AddChangedIds(std::vector<int32_t>& ids) const {
  for (auto it = m_changes.objects.keyBegin(); it != m_changes.objects.keyEnd(); ++it) ids.push_back(*it);
  m_parent->AddChangedIds(ids);
}

int32_t ReadWriteTransaction::DestroyAll(const std::vector<int32_t>& ids, int32_t& count) {
  count = 0;
  if (m_readOnly) return OA_READ_ONLY_GRANTED;
  std::vector<Row> rows;
  for (int32_t id : ids)
    if (auto row = Read(id)) rows.push_back(std::move(*row));
  for (const Row& row : rows)
    if (!m_session->MayWrite(*row.cls)) {
      AddError(OA_ACCESS_DENIED, 1, row.id, row.cls->id);
      return OA_ACCESS_DENIED;
    }
  // Objects referred to only by others that go too may go.
  const std::set<int32_t> going(ids.begin(), ids.end());
  bool refused = false;
  for (const Row& row : rows)
    for (int32_t referrer : Referrers(*row.cls, row.id))
      if (!going.count(referrer)) {
        AddError(OA_DELETE_REFUSED_ERRORS, 1, row.id, row.cls->id);
        refused = true;
        break;
      }
  if (refused) return OA_DELETE_REFUSED_ERRORS;
  for (const Row& row : rows) {
    ChangeSet::Object& object = Touch(row);
    if (object.Created())
      m_changes.objects.remove(row.id);
    else
      object.row.reset();
  }
  std::erase_if(m_changes.links,
                [&](const auto& link) { return going.count(link.first.master) || going.count(link.first.member); });
  count = int32_t(rows.size());
  return OA_OK;
}

int32_t ReadWriteTransaction::Link(int32_t masterId, const QString& indexName, int32_t memberId, bool add) {
  if (m_readOnly) return OA_READ_ONLY_GRANTED;
  const auto master = Read(masterId);
  if (!master) return OA_RECORD_NOT_FOUND;
  const FieldDef* index = master->cls->Field(indexName);
  if (!index || !index->IsLinkIndex()) return OA_UNDEFINED;
  const auto member = Read(memberId);
  if (!member || !member->cls->IsA(index->related)) return OA_RECORD_NOT_FOUND;
  if (!m_session->MayWrite(*master->cls, index)) {
    AddError(OA_ACCESS_DENIED, 1, masterId, master->cls->id);
    return OA_ACCESS_DENIED;
  }
  const auto members = LinkMembers(*index, masterId);
  const bool linked = std::binary_search(members.begin(), members.end(), memberId);
  if (linked == add) return add ? OA_OK : OA_RECORD_NOT_FOUND;
  const ChangeSet::LinkKey key{index, masterId, memberId};
  auto it = m_changes.links.find(key);
  if (it != m_changes.links.end())
    m_changes.links.erase(it);  // undoes this transaction's own opposite change
  else
    m_changes.links[key] = {add, master->cls};
  return OA_OK;
}

// Commit --------------------------------------------------------------------------

bool ReadWriteTransaction::FindConflicts(bool againstStore) {
  bool conflict = false;
  // Ids handed out from memory: another writer of the file may have taken some.
  const int32_t storedNext = againstStore ? Data().Store().NextFreeId() : 0;
  if (againstStore) Data().SeeStoredIds(storedNext);
  for (int32_t id : m_changes.ObjectIds()) {
    const ChangeSet::Object& object = *m_changes.objects.constFind(id);
    if (object.Created()) {
      if (id < storedNext && Data().Store().Read(id)) {
        AddError(OA_COMMIT_CONFLICT, 1, id, object.cls->id);
        conflict = true;
      }
      continue;
    }
    std::optional<qint64> current;
    if (againstStore && object.row) {
      // One statement checks the stored version and writes the row.
      if (Data().Store().Update(*object.row, object.baseVersion, object.written)) continue;
    } else if (againstStore) {
      current = Data().Store().Version(*object.cls, id);
    } else if (const auto row = m_parent->Read(id)) {
      current = row->version;
    }
    if (current != object.baseVersion) {
      AddError(OA_COMMIT_CONFLICT, 1, id, object.cls->id);
      conflict = true;
    }
  }
  return conflict;
}

int32_t ReadWriteTransaction::CheckRules(bool publishing) {
  // Reads here see the parent's present state overlaid by this set: what the
  // commit would leave.
  int32_t status = OA_OK;
  auto fail = [&](int32_t code, int32_t id, const ClassDef* cls) {
    AddError(code, 1, id, cls ? cls->id : -1);
    if (status != OA_COMMIT_CONFLICT) status = code;
  };
  for (int32_t id : m_changes.ObjectIds()) {
    const ChangeSet::Object& object = *m_changes.objects.constFind(id);
    if (!object.row) {
      if (!Referrers(*object.cls, id).empty()) fail(OA_COMMIT_CONFLICT, id, object.cls);
      continue;
    }
    const Row& row = *object.row;
    for (size_t i = 0; i < row.cls->fields.size(); ++i) {
      const FieldDef* f = row.cls->fields[i];
      const QVariant& value = row.values[i];
      if (publishing && f->required && f->IsStored() && value.isNull()) fail(OA_REQUIRED_FIELD_MISSING, id, row.cls);
      if (f->type == OA_TYPE_REFERENCE && !value.isNull()) {
        const auto target = Read(int32_t(value.toLongLong()));
        if (!target || !target->cls->IsA(f->related)) fail(OA_COMMIT_CONFLICT, id, row.cls);
      }
    }
  }
  for (const auto& [key, link] : m_changes.links)
    if (link.added && (!Read(key.master) || !Read(key.member))) fail(OA_COMMIT_CONFLICT, key.master, link.masterClass);
  return status;
}

void ReadWriteTransaction::MergeIntoParent(ReadWriteTransaction& parent) {
  std::set<int32_t> destroyed;
  for (auto [id, object] : m_changes.objects.asKeyValueRange()) {  // a pair of references
    if (!object.row) destroyed.insert(id);
    auto it = parent.m_changes.objects.find(id);
    if (it == parent.m_changes.objects.end())
      parent.m_changes.objects.emplace(id, std::move(object));
    else if (!object.row && it->Created())
      parent.m_changes.objects.erase(it);
    else {
      it->row = std::move(object.row);
      it->written |= object.written;
    }
  }
  for (const auto& [key, link] : m_changes.links) {
    auto it = parent.m_changes.links.find(key);
    if (it == parent.m_changes.links.end())
      parent.m_changes.links[key] = link;
    else if (it->second.added != link.added)
      parent.m_changes.links.erase(it);
  }
  // The parent's own links of objects destroyed here go with them.
  std::erase_if(parent.m_changes.links, [&](const auto& link) {
    return destroyed.count(link.first.master) || destroyed.count(link.first.member);
  });
}

void ReadWriteTransaction::Store(Storage& store, const CommitProgress& progress) {
  const size_t total = size_t(m_changes.objects.size()) + m_changes.links.size();
  size_t done = 0;
  int reported = 0;
  auto step = [&] {
    const int percent = int(++done * 100 / (total + 1));
    if (progress && percent >= reported + 10) progress(reported = percent, QStringLiteral("Saving changes"), false);
  };
  const std::vector<int32_t> ids = m_changes.ObjectIds();
  for (int32_t id : ids) {
    const ChangeSet::Object& object = *m_changes.objects.constFind(id);
    if (!object.row) continue;
    // A changed row was written when its stored version was checked.
    if (object.Created()) store.Insert(*object.row);
    step();
  }
  for (const auto& [key, link] : m_changes.links) {
    if (link.added)
      store.AddLink(*key.index, key.master, key.member);
    else
      store.RemoveLink(*key.index, key.master, key.member);
    step();
  }
  for (int32_t id : ids)
    if (!m_changes.objects.constFind(id)->row) {
      store.Remove(id);
      step();
    }
}

int32_t ReadWriteTransaction::Commit(bool keepOnFailure, const CommitProgress& progress) {
  if (progress) progress(0, QStringLiteral("Checking changes"), false);
  int32_t status = OA_OK;
  if (m_readOnly || m_changes.Empty()) {
    m_changes = {};
  } else if (ReadWriteTransaction* parent = m_parent->Writable()) {
    status = FindConflicts(false) ? int32_t(OA_COMMIT_CONFLICT) : CheckRules(false);
    if (status == OA_OK) {
      MergeIntoParent(*parent);
      m_changes = {};
    }
  } else {
    Storage& store = Data().Store();
    store.Begin();
    try {
      status = FindConflicts(true) ? int32_t(OA_COMMIT_CONFLICT) : CheckRules(true);
      if (status == OA_OK) {
        Store(store, progress);
        store.Commit();
      } else {
        store.Rollback();
      }
    } catch (...) {
      store.Rollback();
      throw;
    }
    if (status == OA_OK) Data().Committed(m_changes);
    if (status == OA_OK) m_changes = {};
  }
  if (status != OA_OK && !keepOnFailure) m_changes = {};
  if (progress) progress(100, QString(), true);
  return status;
}

}  // namespace orvane
