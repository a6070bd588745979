// Transactions: the root, read-write transactions, their change sets, versions and commits.
//
// - The root transaction of a session (`OAGetRootTrn`) reads the store and takes no changes (2079).
// - Record ids for new objects come from memory: the highest stored id is read on first need, again once the store
//   saw another writer's commit, and under the write lock at each commit into the store, where a created id that
//   another writer of the file took meanwhile is a conflict (1038). A commit into the store makes its net-change
//   marks under the write lock, so that the flags it reads are the latest, another server's commit included.
// - `OAStartTransaction` makes a read-write transaction under the root or under another one. Its changes live in a
//   change set keyed by record id (created objects with their values, changed ones with the fields changed and the
//   version the commit checks, destroyed objects, added and removed N-N links); every read through it, searches
//   over a class included, sees the stored rows overlaid by the change sets from the top-most transaction down to
//   it. Siblings and other sessions see nothing of it until it commits.
// - The version a write is checked against is the one of the data the writer read: every cursor read hands out the
//   version of the values (`OARecordValues.version`); `OASetCurrentValues` and `OASetValues` take the version of
//   the writing transaction's last read of the object, through any handle (a cursor's record read or an object
//   handle's `OAGetValues`; a read again, as a refresh, reads anew), `OASetCurrentValuesAsRead` the one the caller
//   kept (the data layer keeps it in each record buffer); a write of nothing the transaction read takes the version
//   the object has then. An object the transaction changed already keeps the version of its first change. The reads
//   are forgotten with the change set (a commit, a rollback).
// - A commit under another read-write transaction goes into that one's change set; under the root it goes into the
//   store in one storage transaction. Either way each changed or destroyed object's version must still be the one
//   checked (1038 otherwise, with the object in the error record), references must still lead to objects, destroyed
//   objects may not have gained referrers and new links need both ends; the store also checks required fields
//   (1039). A failed commit stores nothing; with mode 1 (restart) the change set stays, with mode 0 it is dropped.
//   Conflicts and refusals are recorded as errors (code, severity, record, class) that `OAGetLastErrors` hands out
//   once and `OAFormatError` words.
// - Commit progress (0 "Checking changes", "Saving changes" steps, 100 finished) runs on the library's thread and
//   has been delivered when `OACommit` returns.
// - A user whose `BOUser` record has a default access other than 1 (full) and who is not an administrator may only
//   read: a read-write start gives a read-only transaction and `OAGetStartTransactionError` 2079. So does a
//   read-write start under a read-only transaction.
// - Writes are refused (1040, error recorded) for a class whose access, or an ancestor's, is 0 or 3 where the
//   session works (actual plan or scenario), and for such fields; the server fills `source` fields itself.
// - `OACreateNewLink` and `OADestroyLink` add or remove the member of the master's N-N index (-2 for a 1-N index of
//   the master's); a 1-N index of the member's class, named from the master's side, sets or clears the master's
//   reference to the member: (process, "sourcingProcessPV", warehouse item) sets or clears the process's
//   `warehouseItemP`. Destroying a link that is not there answers 1007.
// - Destroying an object that others refer to is refused (1033); `OADestroyAll` destroys a class with its
//   descendants, or nothing (1037) when objects outside the class refer to some of them. N-N links go with their
//   objects.
// - After a commit reaches the store, every session that subscribed to a class (`OASubscribeToTableTriggers`, bits
//   1 insert, 2 update, 4 delete) with an object of it or of a descendant touched gets event type 5 with the
//   subscribed class id as an integer, then the writing session's user name and the number of that session's commit
//   into the store (1 for its first), so that a subscriber sees each writer's commits in their order. Link changes
//   count as updates of the master.
//
// - In the code: `orvane::ReadWriteTransaction` keeps the `ChangeSet` and overlays it on its parent's answers
//   (`Read`, `FindByField`, `Extent`, `LinkMembers`); a cursor over a transaction reads the store and then overlays
//   the change sets down the tree (`Parent()`, `Changes()`, `ChangeSet::Overlay`). Commits check stored versions
//   optimistically; access is checked by the server (`Session::MayWrite`). The version checked is
//   `ReadWriteTransaction::Set`'s `readVersion`: reads carry it (`StoredRow::Version`, `RecordValues::versions`,
//   `OARecordValues.version`), `ReadWriteTransaction::NoteRead` notes each read through any handle (cursor record
//   reads, `OAGetValues`), a cursor keeps its last read's (`Cursor::SetValues`), an object handle its last
//   `OAGetValues`', and `OASetCurrentValuesAsRead` takes the caller's. `TOVTable` keeps it in each record buffer
//   (after the bookmark) and posts with it (`IOVCursor::SetCurrentRecordValues`).

#include "orvane/server/Transaction.h"

#include <QtCore/QStringEncoder>
#include <QtCore/QVarLengthArray>
#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <set>
#include <span>
#include <unordered_set>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Jobs.h"
#include "orvane/server/ReadSet.h"
#include "orvane/server/Schema.h"
#include "orvane/server/Security.h"
#include "orvane/server/Server.h"
#include "orvane/server/planning/NetChange.h"

namespace orvane {

namespace {

std::vector<int32_t> Sorted(std::vector<int32_t> ids) {
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

}  // namespace

// Change set -------------------------------------------------------------------

std::vector<int32_t> ChangeSet::Overlay(std::vector<int32_t> base,
                                        const std::function<std::optional<bool>(const Object&)>& matches) const {
  std::erase_if(base, [&](int32_t id) {
    const Object* object = objects.Find(id);
    return object && (object->destroyed || matches(*object).has_value());
  });
  objects.ForEach([&](int32_t id, const Object& object) {
    if (!object.destroyed && matches(object).value_or(false)) base.push_back(id);
  });
  return Sorted(std::move(base));
}

std::vector<int32_t> ChangeSet::OverlayLinks(std::vector<int32_t> base, const FieldDef& index, int32_t master) const {
  const auto apply = [&](bool added, int32_t other) {
    if (added)
      base.push_back(other);
    else
      std::erase(base, other);
  };
  if (index.IsPairIndex()) {
    // The pair's links that hold the master as their member.
    const auto ofPair = [&](const auto& it) { return it->first.index == index.pairOf; };
    for (auto it = links.lower_bound({index.pairOf, INT32_MIN, INT32_MIN}); it != links.end() && ofPair(it); ++it)
      if (it->first.member == master) apply(it->second.added, it->first.master);
  } else {
    const auto ofMaster = [&](const auto& it) { return it->first.index == &index && it->first.master == master; };
    for (auto it = links.lower_bound({&index, master, INT32_MIN}); it != links.end() && ofMaster(it); ++it)
      apply(it->second.added, it->first.member);
  }
  std::erase_if(base, [&](int32_t id) {
    const Object* object = objects.Find(id);
    return object && object->destroyed;
  });
  return Sorted(std::move(base));
}

// Transaction -------------------------------------------------------------------

std::vector<int32_t> Transaction::Members(const FieldDef& index, int32_t masterId) {
  if (index.IsLinkIndex() || index.IsPairIndex()) return LinkMembers(index, masterId);
  if (index.IsComplementIndex()) {
    // Every object of the related class that the other index does not hold, in id order.
    std::vector<int32_t> all = Extent(*index.related);
    std::vector<int32_t> held = LinkMembers(*index.complementOf, masterId);
    std::sort(all.begin(), all.end());
    std::sort(held.begin(), held.end());
    std::vector<int32_t> rest;
    std::set_difference(all.begin(), all.end(), held.begin(), held.end(), std::back_inserter(rest));
    return rest;
  }
  if (index.IsThroughIndex()) {
    // The distinct objects that the members of the other index refer to, in id order.
    std::vector<int32_t> targets;
    for (int32_t member : Members(*index.throughIndex, masterId)) {
      const auto row = Read(member);
      const int at = row ? row->cls->FieldIndex(index.throughReference) : -1;
      if (at >= 0 && !row->values.at(size_t(at)).isNull()) targets.push_back(int32_t(row->values.at(size_t(at)).toLongLong()));
    }
    return Sorted(std::move(targets));
  }
  return FindByField(*index.related, *index.related->Field(index.detailField), qint64(masterId));
}

std::vector<int32_t> Transaction::ChainMembers(const FieldPath& chain, int32_t masterId) {
  std::vector<int32_t> ids{masterId};
  for (const PathStep& step : chain.steps) {
    std::vector<int32_t> next;
    std::unordered_set<int32_t> seen;
    for (int32_t id : ids) {
      if (step.kind == PathStep::Downcast) {
        if (const auto row = Read(id); row && row->cls->IsA(step.cls)) next.push_back(id);
        continue;
      }
      if (step.field->type == OA_TYPE_REFERENCE) {
        const auto row = Read(id);
        const QVariant value = row ? row->values.at(row->cls->FieldIndex(step.field)) : QVariant();
        if (!value.isNull() && seen.insert(int32_t(value.toLongLong())).second) next.push_back(int32_t(value.toLongLong()));
        continue;
      }
      for (int32_t member : Members(*step.field, id))
        if (seen.insert(member).second) next.push_back(member);
    }
    ids = std::move(next);
  }
  return ids;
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
        QVariant value = row->values.at(row->cls->FieldIndex(step.field));
        if (step.field->IsReverseReference()) {
          // The first object whose reference names this one.
          const std::vector<int32_t> referrers = FindByField(*step.field->related, *step.field->reverseOf, qint64(row->id));
          value = referrers.empty() ? QVariant() : QVariant(qint64(referrers.front()));
        }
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
      if (f->type == OA_TYPE_REFERENCE && !f->weak && cls.IsA(f->related))
        for (int32_t referrer : FindByField(*c, *f, qint64(id)))
          if (referrer != id) ids.push_back(referrer);
  return Sorted(std::move(ids));
}

std::map<const ClassDef*, std::vector<int32_t>> Transaction::ReadChangedOf(const ClassDef& cls,
                                                                           std::vector<Row>& rows) {
  std::map<const ClassDef*, std::vector<int32_t>> stored;
  Storage& store = Data().Store();
  for (int32_t id : Extent(cls)) {
    if (Changed(id)) {
      if (std::optional<Row> row = Read(id)) rows.push_back(std::move(*row));
    } else if (const ClassDef* c = store.ClassOf(id)) {
      stored[c].push_back(id);
    }
  }
  return stored;
}

std::vector<Row> Transaction::ReadExtent(const ClassDef& cls) {
  std::vector<Row> rows;
  Storage& store = Data().Store();
  const std::map<const ClassDef*, std::vector<int32_t>> stored = ReadChangedOf(cls, rows);
  for (const auto& [c, ids] : stored) {
    if (ReadSet* noted = Data().reads) noted->rows.insert(c);
    std::vector<Row> read = store.ReadMany(*c, ids);
    rows.insert(rows.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
  }
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.id < b.id; });
  return rows;
}

std::vector<Row> Transaction::ReadExtent(const ClassDef& cls, const std::vector<const FieldDef*>& fields) {
  std::vector<Row> rows;
  Storage& store = Data().Store();
  const std::map<const ClassDef*, std::vector<int32_t>> stored = ReadChangedOf(cls, rows);
  for (const auto& [c, ids] : stored) {
    if (ReadSet* noted = Data().reads) noted->rows.insert(c);
    std::vector<bool> mask(c->fields.size());
    std::vector<int> read;
    size_t width = 0;  // a stored row's values end at the last field read
    for (const FieldDef* f : fields)
      if (const int index = c->FieldIndex(f); index >= 0 && !mask[size_t(index)]) {
        mask[size_t(index)] = true;
        read.push_back(index);
        width = std::max(width, size_t(index) + 1);
      }
    store.Scan(*c, ids, &mask, [&](const StoredRow& r) {
      Row& row = rows.emplace_back(Row{c, r.Id(), r.Version(), std::vector<QVariant>(width)});
      for (int index : read) row.values[size_t(index)] = VariantOf(r.Value(index));
    });
  }
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.id < b.id; });
  return rows;
}

std::vector<int32_t> Transaction::ReferrersOfAll(std::vector<int32_t> ids, const std::set<const ClassDef*>& classes) {
  ids = Sorted(std::move(ids));
  std::vector<int32_t> found;
  if (classes.empty()) return found;
  for (const auto& c : Data().Meta()->Classes())
    for (const auto& f : c->ownFields)
      if (f->type == OA_TYPE_REFERENCE && !f->weak &&
          std::any_of(classes.begin(), classes.end(), [&](const ClassDef* cls) { return cls->IsA(f->related); })) {
        const std::vector<int32_t> referrers = FindByReferences(*c, *f, ids);
        found.insert(found.end(), referrers.begin(), referrers.end());
      }
  return Sorted(std::move(found));
}

RootTransaction::RootTransaction(std::shared_ptr<Database> database, QString name)
    : m_database(std::move(database)), m_name(std::move(name)) {}

int32_t RootTransaction::Flags() const { return m_database->journal ? int32_t(OA_TRN_DATABASE_LOGGING) : 0; }

std::optional<Row> RootTransaction::Read(int32_t id, const ClassDef* known) {
  if (ReadSet* noted = m_database->reads) noted->objects.insert(id);
  return m_database->Store().Read(id, known);
}

std::optional<qint64> RootTransaction::Version(int32_t id, const ClassDef* known) {
  if (ReadSet* noted = m_database->reads) noted->objects.insert(id);
  const ClassDef* cls = known ? known : ClassOf(id);
  return cls ? m_database->Store().Version(*cls, id) : std::nullopt;
}

const ClassDef* RootTransaction::ClassOf(int32_t id) {
  if (ReadSet* noted = m_database->reads) noted->objects.insert(id);
  return m_database->Store().ClassOf(id);
}

std::vector<int32_t> RootTransaction::FindByField(const ClassDef& cls, const FieldDef& field, const QVariant& value) {
  if (ReadSet* noted = m_database->reads) noted->searches.insert({&cls, &field});
  return Sorted(m_database->Store().FindByField(cls, field, value, false));
}

std::vector<int32_t> RootTransaction::FindByReferences(const ClassDef& cls, const FieldDef& field,
                                                      const std::vector<int32_t>& ids) {
  if (ReadSet* noted = m_database->reads) noted->searches.insert({&cls, &field});
  return Sorted(m_database->Store().FindByReferences(cls, field, ids));
}

std::vector<int32_t> RootTransaction::Extent(const ClassDef& cls) {
  if (ReadSet* noted = m_database->reads) noted->extents.insert(&cls);
  return m_database->Store().Extent(cls);
}

std::vector<int32_t> RootTransaction::LinkMembers(const FieldDef& index, int32_t masterId) {
  if (ReadSet* noted = m_database->reads) noted->NoteMembers(index);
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
  const ChangeSet::Object* it = m_changes.objects.Find(id);
  if (!it) return m_parent->Read(id, known);
  if (it->destroyed) return std::nullopt;
  std::optional<Row> row;
  if (it->whole)
    row = Row{it->cls, id, 0, std::vector<QVariant>(it->cls->fields.size())};
  else if (!(row = m_parent->Read(id, it->cls)))
    return std::nullopt;
  it->values.Unpack(row->values);
  row->version = it->version;
  return row;
}

std::optional<qint64> ReadWriteTransaction::Version(int32_t id, const ClassDef* known) {
  const ChangeSet::Object* it = m_changes.objects.Find(id);
  if (!it) return m_parent->Version(id, known);
  return it->destroyed ? std::nullopt : std::optional(it->version);
}

const ClassDef* ReadWriteTransaction::ClassOf(int32_t id) {
  const ChangeSet::Object* it = m_changes.objects.Find(id);
  if (it) return it->destroyed ? nullptr : it->cls;
  return m_parent->ClassOf(id);
}

std::vector<int32_t> ReadWriteTransaction::FindByField(const ClassDef& cls, const FieldDef& field,
                                                       const QVariant& value) {
  return m_changes.Overlay(m_parent->FindByField(cls, field, value),
                           [&](const ChangeSet::Object& object) -> std::optional<bool> {
                             const int index = object.cls->FieldIndex(&field);
                             if (!object.cls->IsA(&cls) || index < 0) return false;
                             const std::optional<StoredValue> held = object.values.Find(index);
                             if (!held && !object.whole) return std::nullopt;  // unchanged here
                             const QVariant v = held ? VariantOf(*held) : QVariant();
                             return !v.isNull() && v == value;
                           });
}

std::vector<int32_t> ReadWriteTransaction::FindByReferences(const ClassDef& cls, const FieldDef& field,
                                                           const std::vector<int32_t>& ids) {
  return m_changes.Overlay(m_parent->FindByReferences(cls, field, ids),
                           [&](const ChangeSet::Object& object) -> std::optional<bool> {
                             const int index = object.cls->FieldIndex(&field);
                             if (index < 0 || !object.cls->IsA(&cls)) return false;
                             const std::optional<StoredValue> held = object.values.Find(index);
                             if (!held && !object.whole) return std::nullopt;  // unchanged here
                             if (!held || held->kind == StoredValue::Null) return false;
                             return std::binary_search(ids.begin(), ids.end(), int32_t(held->integer));
                           });
}

std::vector<int32_t> ReadWriteTransaction::Extent(const ClassDef& cls) {
  return m_changes.Overlay(m_parent->Extent(cls), [&](const ChangeSet::Object& object) -> std::optional<bool> {
    return object.cls->IsA(&cls);
  });
}

std::vector<int32_t> ReadWriteTransaction::LinkMembers(const FieldDef& index, int32_t masterId) {
  return m_changes.OverlayLinks(m_parent->LinkMembers(index, masterId), index, masterId);
}

void ReadWriteTransaction::Clear() {
  if (m_changed && !m_changes.Empty()) {
    NoteChange();
    m_touched = Touched{{}, false, true};
  }
  m_changes = {};
  m_readVersions.clear();
}

void ReadWriteTransaction::MarkDestroyed(const Row& row) {
  Touch(row.id);
  ChangeSet::Object* it = m_changes.objects.Find(row.id);
  if (!it) {
    m_changes.objects.Add(row.id, ChangeSet::Object{row.cls, {}, row.version, row.version, 0, true}, false);
  } else if (it->Created()) {
    m_changes.objects.Erase(row.id);
  } else {
    it->values = {};
    it->destroyed = true;
  }
}

namespace {
// The value written of the field that field copies (the last one given), if any.
const QVariant* CopiedValue(const FieldDef& field, FieldValues values) {
  if (field.copiesField.isEmpty()) return nullptr;
  const QVariant* copied = nullptr;
  for (const auto& [written, value] : values)
    if (written->name == field.copiesField) copied = &value;
  return copied;
}
// The values of a write, those of write-only fields (passwords) as their
// salted hashes: the text given is kept nowhere. An empty text stays empty.
class HashedValues {
 public:
  explicit HashedValues(FieldValues values) : m_values(values) {
    for (size_t i = 0; i < values.size(); ++i)
      if (values[i].first->writeOnly) {
        const QString text = values[i].second.toString();
        m_hashes.emplace_back(i, text.isEmpty() ? QVariant(QString()) : QVariant(HashPassword(text)));
      }
  }
  const QVariant& Value(size_t i) const {
    for (const auto& [index, hash] : m_hashes)
      if (index == i) return hash;
    return m_values[i].second;
  }

 private:
  FieldValues m_values;
  std::vector<std::pair<size_t, QVariant>> m_hashes;
};

}  // namespace

int32_t ReadWriteTransaction::CheckValues(const ClassDef& cls, FieldValues values, int op) {
  for (const auto& [field, value] : values) {
    if (!field->IsStored() || field->holdsClassId || cls.FieldIndex(field) < 0) return OA_UNDEFINED;
    if (!m_session->MayWrite(cls, field, op)) return OA_ACCESS_DENIED;
    if (value.isNull()) continue;
    if (field->type == OA_TYPE_STRING && field->size > 0 &&
        (value.typeId() == QMetaType::QString ? static_cast<const QString*>(value.constData())->size()
                                              : value.toString().size()) > field->size)
      return OA_OUT_OF_BOUNDS;
    if (field->type == OA_TYPE_REFERENCE) {
      const ClassDef* target = ClassOf(int32_t(value.toLongLong()));
      if (!target || !target->IsA(field->related)) return OA_RECORD_NOT_FOUND;
    }
  }
  return OA_OK;
}

const ReadWriteTransaction::CreateFacts& ReadWriteTransaction::CreateFactsOf(const ClassDef& cls) {
  const Schema* schema = Data().Meta().get();
  if (m_lastCreateFacts && m_lastCreateFacts->cls == &cls && m_lastCreateFacts->schema == schema)
    return *m_lastCreateFacts;
  if (m_createFactsSchema != schema) {
    m_createFacts.clear();
    m_createFactsSchema = schema;
  }
  std::unique_ptr<CreateFacts>& held = m_createFacts[&cls];
  if (!held) {
    held = std::make_unique<CreateFacts>();
    CreateFacts& facts = *held;
    facts.cls = &cls;
    facts.schema = schema;
    facts.classId = qint64(cls.id);
    facts.domainIndex = cls.FieldIndex(cls.Field(u"clsGroup"));
    const ClassDef* at = &cls;
    while (at->parent && at->parent->name != u"SYSDomain") at = at->parent;
    if (at->parent) facts.domain = qint64(at->id);
    // The entries as packing makes them of the same values, converted once.
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    facts.held.reserve(cls.fields.size());
    for (size_t i = 0; i < cls.fields.size(); ++i) {
      const FieldDef* f = cls.fields[i];
      const QVariant* v = f->holdsClassId ? &facts.classId : f->defaultValue.isNull() ? nullptr : &f->defaultValue;
      if (!v && int(i) == facts.domainIndex && !facts.domain.isNull()) v = &facts.domain;
      PackedValues::Entry& e = facts.fallback.emplace_back(PackedValues::Entry{-1, {}});
      if (!v || v->isNull()) continue;
      e.field = int(i);
      e.value.kind = KindOfType(*v);
      switch (e.value.kind) {
        case StoredValue::Null: break;
        case StoredValue::Integer: e.value.integer = IntegerOf(*v); break;
        case StoredValue::Real: e.value.real = *static_cast<const double*>(v->constData()); break;
        case StoredValue::Text: e.value.bytes = facts.held.emplace_back(utf8(*static_cast<const QString*>(v->constData()))); break;
        case StoredValue::Bytes: e.value.bytes = facts.held.emplace_back(*static_cast<const QByteArray*>(v->constData())); break;
      }
    }
    facts.copies = std::any_of(cls.fields.begin(), cls.fields.end(), [](const FieldDef* f) { return !f->copiesField.isEmpty(); });
    for (size_t i = 0; i < cls.fields.size(); ++i) {
      if (cls.fields[i]->copiesField.isEmpty()) continue;
      const auto source = std::find_if(cls.fields.begin(), cls.fields.end(),
                                       [&](const FieldDef* f) { return f->name == cls.fields[i]->copiesField; });
      facts.copied.emplace_back(i, source == cls.fields.end() ? nullptr : *source);
    }
    facts.writeOnly = std::any_of(cls.fields.begin(), cls.fields.end(), [](const FieldDef* f) { return f->writeOnly; });
    facts.mayOwnJob = MayOwnJob(*schema, cls);
  }
  m_lastCreateFacts = held.get();
  return *held;
}

int32_t ReadWriteTransaction::Create(const ClassDef& cls, FieldValues values, int32_t& id, bool checkAccess,
                                     int32_t reserved) {
  id = OA_INVALID_RECORD_ID;
  // Answers of services (transient objects, never stored) are made in read-only transactions too.
  if (m_readOnly && !(cls.flags & OA_CLASS_TRANSIENT)) return OA_READ_ONLY_GRANTED;
  if (cls.flags & OA_CLASS_VIRTUAL) return OA_UNDEFINED;
  const int add = int(Operation::Add);
  int32_t status = !checkAccess                            ? int32_t(OA_OK)
                   : m_session->MayWrite(cls, nullptr, add) ? CheckValues(cls, values, add)
                                                            : int32_t(OA_ACCESS_DENIED);
  if (status == OA_ACCESS_DENIED) AddError(status, 1, -1, cls.id);
  if (status != OA_OK) return status;
  const HashedValues hashed(values);
  // The values given, packed without a copy; where none is, the defaults and
  // the class id as packed once for the class. A domain entry made without
  // its domain is in its class's: the class right below SYSDomain.
  const CreateFacts& facts = CreateFactsOf(cls);
  QVarLengthArray<const QVariant*, 32> given(qsizetype(cls.fields.size()), nullptr);
  for (size_t i = 0; i < values.size(); ++i) given[cls.FieldIndex(values[i].first)] = &hashed.Value(i);
  if (facts.copies)
    for (size_t i = 0; i < cls.fields.size(); ++i)
      if (const QVariant* copied = CopiedValue(*cls.fields[i], values)) given[qsizetype(i)] = copied;
  id = reserved > 0 ? reserved : Data().NewId();
  m_changes.objects.Add(id, ChangeSet::Object{&cls,
                                              PackedValues(m_changes.store, given.data(), size_t(given.size()), false,
                                                           facts.fallback.data()),
                                              1, 0, 0, false, true});
  Touch(id);
  if (checkAccess && facts.mayOwnJob) NoteJobOwner(*this, *m_session, cls, id);
  return OA_OK;
}

std::optional<int32_t> ReadWriteTransaction::CreateStored(const ClassDef& cls, std::span<const StoredFieldValue> values,
                                                          int32_t& id) {
  const CreateFacts& facts = CreateFactsOf(cls);
  if (facts.writeOnly)
    for (const auto& [field, value] : values)
      if (field->writeOnly) return std::nullopt;
  id = OA_INVALID_RECORD_ID;
  // The checks of Create and CheckValues, in their order.
  if (m_readOnly && !(cls.flags & OA_CLASS_TRANSIENT)) return OA_READ_ONLY_GRANTED;
  if (cls.flags & OA_CLASS_VIRTUAL) return OA_UNDEFINED;
  const int add = int(Operation::Add);
  if (!m_session->MayWrite(cls, nullptr, add)) {
    AddError(OA_ACCESS_DENIED, 1, -1, cls.id);
    return OA_ACCESS_DENIED;
  }
  const size_t fieldCount = cls.fields.size();
  QVarLengthArray<const StoredValue*, 32> given(qsizetype(fieldCount), nullptr);
  for (const auto& [field, value] : values) {
    const int index = cls.FieldIndex(field);
    if (!field->IsStored() || field->holdsClassId || index < 0) return OA_UNDEFINED;
    if (!m_session->MayWriteField(cls, *field, add)) {
      AddError(OA_ACCESS_DENIED, 1, -1, cls.id);
      return OA_ACCESS_DENIED;
    }
    given[index] = &value;
    if (value.kind == StoredValue::Null) continue;
    // An ASCII text's length in bytes is its length in characters.
    if (field->type == OA_TYPE_STRING && field->size > 0 && value.bytes.size() > field->size) return OA_OUT_OF_BOUNDS;
    if (field->type == OA_TYPE_REFERENCE) {
      const ClassDef* target = ClassOf(int32_t(value.integer));
      if (!target || !target->IsA(field->related)) return OA_RECORD_NOT_FOUND;
    }
  }
  // A copying field takes the last value given of the field it copies.
  for (const auto& [index, source] : facts.copied) {
    const StoredValue* copied = nullptr;
    for (const auto& [field, value] : values)
      if (field == source) copied = &value;
    if (copied) given[qsizetype(index)] = copied;
  }
  // The values given; where none is, the defaults and the class id as packed once for the class.
  id = Data().NewId();
  m_changes.objects.Add(
      id, ChangeSet::Object{&cls, PackedValues(m_changes.store, given.data(), fieldCount, facts.fallback.data()), 1,
                            0, 0, false, true});
  Touch(id);
  if (facts.mayOwnJob) NoteJobOwner(*this, *m_session, cls, id);
  return OA_OK;
}

int32_t ReadWriteTransaction::Write(int32_t id, FieldValues values, const ClassDef* known,
                                    std::optional<qint64> readVersion, bool checkAccess) {
  // An object this set holds is changed there; of another only the version is read.
  ChangeSet::Object* it = m_changes.objects.Find(id);
  const bool held = it != nullptr;
  // An object opened through a class above its own is stored, and so written, as its own class.
  const ClassDef* stored = held ? it->cls : m_parent->ClassOf(id);
  const ClassDef* cls = stored && (!known || stored->IsA(known)) ? stored : nullptr;
  // Answers of services are made in read-only transactions, and so filled there too.
  if (m_readOnly && !(cls && cls->flags & OA_CLASS_TRANSIENT)) return OA_READ_ONLY_GRANTED;
  if (held && it->destroyed) return OA_RECORD_NOT_FOUND;
  const std::optional<qint64> version = held ? it->version : cls ? m_parent->Version(id, cls) : std::nullopt;
  if (!version) return OA_RECORD_NOT_FOUND;
  if (values.empty()) return OA_OK;
  // The server's own changes are its to check.
  const int set = int(Operation::Set);
  const int32_t status = !checkAccess                             ? int32_t(OA_OK)
                         : m_session->MayWrite(*cls, nullptr, set) ? CheckValues(*cls, values, set)
                                                                   : int32_t(OA_ACCESS_DENIED);
  if (status == OA_ACCESS_DENIED) AddError(status, 1, id, cls->id);
  if (status != OA_OK) return status;
  if (checkAccess)
    if (const int32_t refusal = CheckJobWrite(*this, *m_session, *cls, id, values); refusal != OA_OK) {
      AddError(refusal, 1, id, cls->id);
      return refusal;
    }
  const HashedValues hashed(values);
  if (!held) {
    // 0 would mean a new object.
    qint64 base = *version;
    if (readVersion.value_or(0) > 0) {
      base = *readVersion;
    } else if (auto read = m_readVersions.find(id); read != m_readVersions.end()) {
      base = read->second;
    }
    it = &m_changes.objects.Add(id, ChangeSet::Object{cls, {}, *version, base}, false);
  }
  // The last value given for a field counts.
  QVarLengthArray<const QVariant*, 32> given(qsizetype(cls->fields.size()), nullptr);
  bool past63 = false;
  for (size_t i = 0; i < values.size(); ++i) {
    const int index = cls->FieldIndex(values[i].first);
    given[index] = &hashed.Value(i);
    it->written |= uint64_t(1) << std::min(index, 63);
    past63 = past63 || index >= 63;
  }
  const bool copies = CreateFactsOf(*cls).copies;
  for (size_t i = 0; copies && i < cls->fields.size(); ++i)
    if (const QVariant* copied = CopiedValue(*cls->fields[i], values)) {
      given[qsizetype(i)] = copied;
      it->written |= uint64_t(1) << std::min(int(i), 63);
      past63 = past63 || i >= 63;
    }
  // The written mask tells those fields apart no more: such an object is held whole.
  if (past63 && !it->whole) {
    const auto row = Read(id, cls);
    it->values = PackedValues(m_changes.store, row->values);
    it->whole = true;
  }
  const PackedValues changed(m_changes.store, given.data(), size_t(given.size()), true);
  it->values = it->values.Empty() ? changed : it->values.With(m_changes.store, changed);
  it->version = *version + 1;
  Touch(id);
  if (checkAccess) NoteJobOwner(*this, *m_session, *cls, id, values);
  return OA_OK;
}

int32_t ReadWriteTransaction::Destroy(int32_t id, bool checkAccess) {
  const auto row = Read(id);
  if (m_readOnly && !(row && row->cls->flags & OA_CLASS_TRANSIENT)) return OA_READ_ONLY_GRANTED;
  if (!row) return OA_RECORD_NOT_FOUND;
  if (checkAccess && !m_session->MayWrite(*row->cls, nullptr, int(Operation::Del))) {
    AddError(OA_ACCESS_DENIED, 1, id, row->cls->id);
    return OA_ACCESS_DENIED;
  }
  if (std::vector<int32_t> going = WithOwned({id}); going.size() > 1) {
    int32_t count = 0;
    const int32_t status = DestroyAll(going, count);
    return status == OA_DELETE_REFUSED_ERRORS ? OA_DELETE_REFUSED : status;
  }
  if (!Referrers(*row->cls, id).empty()) {
    AddError(OA_DELETE_REFUSED, 1, id, row->cls->id);
    return OA_DELETE_REFUSED;
  }
  MarkDestroyed(*row);
  const auto ofObject = [&](const auto& link) { return link.first.master == id || link.first.member == id; };
  if (std::erase_if(m_changes.links, ofObject)) TouchLinks();
  return OA_OK;
}

void ReadWriteTransaction::AddChangedIds(std::vector<int32_t>& ids) const {
  m_changes.objects.ForEach([&](int32_t id, const ChangeSet::Object&) { ids.push_back(id); });
  m_parent->AddChangedIds(ids);
}

std::vector<int32_t> ReadWriteTransaction::WithOwned(std::vector<int32_t> ids) {
  std::vector<std::pair<const ClassDef*, const FieldDef*>> owning;
  for (const auto& c : Data().Meta()->Classes())
    for (const auto& f : c->ownFields)
      if (f->cascade) owning.emplace_back(c.get(), f.get());
  std::set<int32_t> going(ids.begin(), ids.end());
  if (owning.empty()) return ids;
  while (!ids.empty()) {
    std::vector<int32_t> next;
    for (int32_t id : ids) {
      const ClassDef* cls = ClassOf(id);
      if (!cls) continue;
      for (const auto& [c, f] : owning)
        if (cls->IsA(f->related))
          for (int32_t owned : FindByField(*c, *f, qint64(id)))
            if (going.insert(owned).second) next.push_back(owned);
    }
    ids = std::move(next);
  }
  return {going.begin(), going.end()};
}

int32_t ReadWriteTransaction::DestroyAll(const std::vector<int32_t>& given, int32_t& count) {
  count = 0;
  if (m_readOnly) return OA_READ_ONLY_GRANTED;
  const std::vector<int32_t> ids = WithOwned(given);
  std::vector<Row> rows;
  for (int32_t id : ids)
    if (auto row = Read(id)) rows.push_back(std::move(*row));
  for (const Row& row : rows)
    if (!m_session->MayWrite(*row.cls, nullptr, int(Operation::Del))) {
      AddError(OA_ACCESS_DENIED, 1, row.id, row.cls->id);
      return OA_ACCESS_DENIED;
    }
  // Objects referred to only by others that go too may go: one search for
  // all of them, then (refused) one per object for the errors.
  const std::set<int32_t> going(ids.begin(), ids.end());
  std::set<const ClassDef*> classes;
  for (const Row& row : rows) classes.insert(row.cls);
  const std::vector<int32_t> referrers = ReferrersOfAll(ids, classes);
  if (std::any_of(referrers.begin(), referrers.end(), [&](int32_t id) { return !going.count(id); })) {
    for (const Row& row : rows)
      for (int32_t referrer : Referrers(*row.cls, row.id))
        if (!going.count(referrer)) {
          AddError(OA_DELETE_REFUSED_ERRORS, 1, row.id, row.cls->id);
          break;
        }
    return OA_DELETE_REFUSED_ERRORS;
  }
  for (const Row& row : rows) MarkDestroyed(row);
  if (std::erase_if(m_changes.links,
                    [&](const auto& link) { return going.count(link.first.master) || going.count(link.first.member); }))
    TouchLinks();
  count = int32_t(rows.size());
  return OA_OK;
}

int32_t ReadWriteTransaction::DestroyWithReferrers(const std::vector<int32_t>& ids, int32_t& count) {
  count = 0;
  if (m_readOnly) return OA_READ_ONLY_GRANTED;
  std::set<int32_t> going;
  std::vector<Row> rows;
  std::vector<int32_t> wave = Sorted(ids);
  while (!wave.empty()) {
    std::set<const ClassDef*> classes;
    std::vector<int32_t> found;
    for (int32_t id : wave)
      if (going.insert(id).second)
        if (auto row = Read(id)) {
          if (!m_session->MayWrite(*row->cls, nullptr, int(Operation::Del))) {
            AddError(OA_ACCESS_DENIED, 1, row->id, row->cls->id);
            return OA_ACCESS_DENIED;
          }
          classes.insert(row->cls);
          found.push_back(id);
          rows.push_back(std::move(*row));
        }
    wave.clear();
    for (int32_t referrer : ReferrersOfAll(std::move(found), classes))
      if (!going.count(referrer)) wave.push_back(referrer);
  }
  // Everything that referred to them goes too: nothing is left to check.
  for (const Row& row : rows) MarkDestroyed(row);
  if (std::erase_if(m_changes.links,
                    [&](const auto& link) { return going.count(link.first.master) || going.count(link.first.member); }))
    TouchLinks();
  count = int32_t(rows.size());
  return OA_OK;
}

int32_t ReadWriteTransaction::DestroyGathered(const std::vector<int32_t>& ids, int32_t& count) {
  count = 0;
  if (m_readOnly) return OA_READ_ONLY_GRANTED;
  const std::vector<int32_t> sorted = Sorted(ids);
  std::vector<Row> rows;
  Storage& store = Data().Store();
  // A stored object goes by its class and version: its values are not read.
  for (int32_t id : sorted) {
    if (Changed(id)) {
      if (std::optional<Row> row = Read(id)) rows.push_back(std::move(*row));
    } else if (const ClassDef* c = store.ClassOf(id)) {
      if (const std::optional<qint64> version = store.Version(*c, id)) {
        if (ReadSet* noted = Data().reads) noted->rows.insert(c);
        rows.push_back(Row{c, id, *version, {}});
      }
    }
  }
  std::set<const ClassDef*> allowed;
  for (const Row& row : rows)
    if (!allowed.count(row.cls)) {
      if (!m_session->MayWrite(*row.cls, nullptr, int(Operation::Del))) {
        AddError(OA_ACCESS_DENIED, 1, row.id, row.cls->id);
        return OA_ACCESS_DENIED;
      }
      allowed.insert(row.cls);
    }
  for (const Row& row : rows) MarkDestroyed(row);
  const std::unordered_set<int32_t> going(sorted.begin(), sorted.end());
  if (std::erase_if(m_changes.links,
                    [&](const auto& link) { return going.count(link.first.master) || going.count(link.first.member); }))
    TouchLinks();
  count = int32_t(rows.size());
  return OA_OK;
}

int32_t ReadWriteTransaction::Link(int32_t masterId, const QString& indexName, int32_t memberId, bool add) {
  if (m_readOnly) return OA_READ_ONLY_GRANTED;
  const auto master = Read(masterId);
  if (!master) return OA_RECORD_NOT_FOUND;
  const FieldDef* index = master->cls->Field(indexName);
  if (!index) {
    // A 1-N index of the other object, named from this side: this one's reference to it changes.
    const auto owner = Read(memberId);
    const FieldDef* reverse = owner ? owner->cls->Field(indexName) : nullptr;
    if (reverse && reverse->type == OA_TYPE_INDEX && !reverse->IsLinkIndex() && !reverse->IsComplementIndex())
      return LinkByReference(*owner, *reverse, masterId, add);
    return OA_UNDEFINED;
  }
  if (!index->IsLinkIndex() && !index->IsPairIndex()) return OA_UNDEFINED;
  const auto member = Read(memberId);
  if (!member || !member->cls->IsA(index->related)) return OA_RECORD_NOT_FOUND;
  if (!m_session->MayWrite(*master->cls, index, int(Operation::Set))) {
    AddError(OA_ACCESS_DENIED, 1, masterId, master->cls->id);
    return OA_ACCESS_DENIED;
  }
  const auto members = LinkMembers(*index, masterId);
  const bool linked = std::binary_search(members.begin(), members.end(), memberId);
  if (linked == add) return add ? OA_OK : OA_RECORD_NOT_FOUND;
  // A pair's link is the other index's, seen from its member.
  const ChangeSet::LinkKey key = index->IsPairIndex() ? ChangeSet::LinkKey{index->pairOf, memberId, masterId}
                                                      : ChangeSet::LinkKey{index, masterId, memberId};
  auto it = m_changes.links.find(key);
  if (it != m_changes.links.end())
    m_changes.links.erase(it);  // undoes this transaction's own opposite change
  else
    m_changes.links[key] = {add, index->IsPairIndex() ? member->cls : master->cls};
  TouchLinks();
  return OA_OK;
}

int32_t ReadWriteTransaction::LinkByReference(const Row& master, const FieldDef& index, int32_t memberId, bool add) {
  const auto member = Read(memberId);
  if (!member || !index.related || !member->cls->IsA(index.related)) return OA_RECORD_NOT_FOUND;
  const FieldDef* back = member->cls->Field(index.detailField);
  if (!back) return OA_UNDEFINED;
  const QVariant& current = member->values[size_t(member->cls->FieldIndex(back))];
  const bool linked = !current.isNull() && current.toLongLong() == master.id;
  if (linked == add) return add ? OA_OK : OA_RECORD_NOT_FOUND;
  const FieldValue value{back, add ? QVariant(qint64(master.id)) : QVariant()};
  return Set(memberId, FieldValues(&value, 1), member->cls);
}

// Commit --------------------------------------------------------------------------

namespace {

// The index of a password-holding class's name field when the change writes it; -1 otherwise.
int RenamedNameIndex(const ChangeSet::Object& object) {
  const ClassDef& cls = *object.cls;
  const int name = cls.FieldIndex(cls.Field(u"name"));
  if (name < 0 || !(object.written & (uint64_t(1) << std::min(name, 63)))) return -1;
  const bool passwords = std::any_of(cls.fields.begin(), cls.fields.end(), [](const FieldDef* f) { return f->writeOnly; });
  return passwords ? name : -1;
}

}  // namespace

bool ReadWriteTransaction::FindConflicts(const ChangeSet::Ordered& ordered, bool againstStore) {
  bool conflict = false;
  if (againstStore) m_renamedFrom.clear();
  // Ids handed out from memory: another writer of the file may have taken some.
  const int32_t storedNext = againstStore ? Data().Store().NextFreeId() : 0;
  if (againstStore) Data().SeeStoredIds(storedNext);
  for (const auto& [id, held] : ordered) {
    const ChangeSet::Object& object = *held;
    if (object.Created()) {
      if (id < storedNext && Data().Store().ClassOf(id)) {
        AddError(OA_COMMIT_CONFLICT, 1, id, object.cls->id);
        conflict = true;
      }
      continue;
    }
    std::optional<qint64> current;
    if (againstStore && !object.destroyed) {
      if (const int name = RenamedNameIndex(object); name >= 0)
        if (const auto stored = Data().Store().Read(id, object.cls))
          m_renamedFrom[id] = stored->values.at(size_t(name)).toString();
      // One statement checks the stored version and writes the row.
      if (Data().Store().Update(*object.cls, PackedRow(id, object.values), object.version, object.baseVersion,
                                object.written))
        continue;
    } else if (againstStore) {
      current = Data().Store().Version(*object.cls, id);
    } else {
      current = m_parent->Version(id, object.cls);
    }
    if (current != object.baseVersion) {
      AddError(OA_COMMIT_CONFLICT, 1, id, object.cls->id);
      conflict = true;
    }
  }
  return conflict;
}

int32_t ReadWriteTransaction::CheckRules(const ChangeSet::Ordered& ordered, bool publishing) {
  // Reads here see the parent's present state overlaid by this set: what the
  // commit would leave.
  int32_t status = OA_OK;
  auto fail = [&](int32_t code, int32_t id, const ClassDef* cls, int32_t fieldIndex = -1) {
    AddError(code, 1, id, cls ? cls->id : -1, fieldIndex);
    if (status != OA_COMMIT_CONFLICT) status = code;
  };
  // Objects that go: one search for what still refers to any of them, then
  // one per object to name them.
  std::vector<int32_t> destroyed;
  std::set<const ClassDef*> classes;
  for (const auto& [id, held] : ordered)
    if (held->destroyed) {
      destroyed.push_back(id);
      classes.insert(held->cls);
    }
  const bool referred = !destroyed.empty() && !ReferrersOfAll(destroyed, classes).empty();
  const ClassDef* checkedClass = nullptr;
  std::vector<size_t> checked;
  for (const auto& [id, held] : ordered) {
    const ChangeSet::Object& object = *held;
    if (object.destroyed) {
      if (referred && !Referrers(*object.cls, id).empty()) fail(OA_COMMIT_CONFLICT, id, object.cls);
      continue;
    }
    const ClassDef& cls = *object.cls;
    // The fields a rule looks at, found once per run of objects of a class.
    if (&cls != checkedClass) {
      checkedClass = &cls;
      checked.clear();
      for (size_t i = 0; i < cls.fields.size(); ++i) {
        const FieldDef* f = cls.fields[i];
        if ((publishing && (f->required || f->min) && f->IsStored()) || f->type == OA_TYPE_REFERENCE)
          checked.push_back(i);
      }
    }
    auto check = [&](size_t i) {
      const FieldDef* f = cls.fields[i];
      const bool required = publishing && f->required && f->IsStored();
      const bool ranged = publishing && f->min && f->IsStored();
      const StoredValue value = object.values.Value(int(i));
      if (value.kind == StoredValue::Null) {
        if (required) fail(OA_REQUIRED_FIELD_MISSING, id, &cls, int32_t(i));
      } else if (ranged && (value.kind == StoredValue::Real ? value.real : double(value.integer)) < *f->min) {
        fail(OA_VALUE_BELOW_MINIMUM, id, &cls, int32_t(i));
      } else if (f->type == OA_TYPE_REFERENCE) {
        const ClassDef* target = ClassOf(int32_t(value.integer));
        if (!target || !target->IsA(f->related)) fail(OA_COMMIT_CONFLICT, id, &cls);
      }
    };
    // A changed object holds the fields written (none past 63); the others were stored whole already.
    if (object.whole) {
      for (size_t i : checked) check(i);
    } else {
      for (size_t i : checked)
        if (object.written & (uint64_t(1) << std::min<size_t>(i, 63))) check(i);
    }
  }
  for (const auto& [key, link] : m_changes.links)
    if (link.added && (!ClassOf(key.master) || !ClassOf(key.member)))
      fail(OA_COMMIT_CONFLICT, key.master, link.masterClass);
  // The server's own writes (a logon's time) hold no session and change no job.
  if (m_session)
    CheckJobChanges(*this, *m_session, ordered,
                    [&](int32_t code, int32_t id, const ClassDef* cls) { fail(code, id, cls); });
  return status;
}

void ReadWriteTransaction::MergeIntoParent(ReadWriteTransaction& parent) {
  std::set<int32_t> destroyed;
  PackedStore& store = parent.m_changes.store;  // the values move there
  m_changes.objects.ForEach([&](int32_t id, ChangeSet::Object& object) {
    if (object.destroyed) destroyed.insert(id);
    parent.Touch(id);
    ChangeSet::Object* it = parent.m_changes.objects.Find(id);
    if (!it) {
      object.values = object.values.CopyTo(store);
      parent.m_changes.objects.Add(id, object, object.Created());
    } else if (object.destroyed && it->Created()) {
      parent.m_changes.objects.Erase(id);
    } else {
      it->values =
          object.destroyed || object.whole ? object.values.CopyTo(store) : it->values.With(store, object.values);
      it->whole = it->whole || object.whole;
      it->version = object.version;
      it->destroyed = object.destroyed;
      it->written |= object.written;
    }
  });
  for (const auto& [key, link] : m_changes.links) {
    auto it = parent.m_changes.links.find(key);
    if (it == parent.m_changes.links.end())
      parent.m_changes.links[key] = link;
    else if (it->second.added != link.added)
      parent.m_changes.links.erase(it);
  }
  // The parent's own links of objects destroyed here go with them.
  const size_t unlinked = std::erase_if(parent.m_changes.links, [&](const auto& link) {
    return destroyed.count(link.first.master) || destroyed.count(link.first.member);
  });
  if (unlinked || !m_changes.links.empty()) parent.TouchLinks();
}

void ReadWriteTransaction::Store(const ChangeSet::Ordered& ordered, Storage& store, const CommitProgress& progress) {
  const size_t total = m_changes.objects.Size() + m_changes.links.size();
  size_t done = 0;
  int reported = 0;
  auto step = [&] {
    const int percent = int(++done * 100 / (total + 1));
    if (progress && percent >= reported + 10) progress(reported = percent, QStringLiteral("Saving changes"), false);
  };
  // A changed row was written when its stored version was checked; the
  // created ones go in runs of one class.
  std::vector<PackedRow> rows;
  std::vector<Storage::NewRow> run;
  const ClassDef* runClass = nullptr;
  auto storeRun = [&] {
    if (run.empty()) return;
    store.InsertMany(*runClass, run);
    for (size_t i = 0; i < run.size(); ++i) step();
    run.clear();
    rows.clear();
  };
  constexpr size_t kRun = 256;
  rows.reserve(kRun);
  for (const auto& [id, held] : ordered) {
    const ChangeSet::Object& object = *held;
    if (object.destroyed) continue;
    if (!object.Created()) {
      step();
      continue;
    }
    if (object.cls != runClass || run.size() == kRun) {
      storeRun();
      runClass = object.cls;
    }
    run.push_back({&rows.emplace_back(id, object.values), object.version});
  }
  storeRun();
  for (const auto& [key, link] : m_changes.links) {
    if (link.added)
      store.AddLink(*key.index, key.master, key.member);
    else
      store.RemoveLink(*key.index, key.master, key.member);
    step();
  }
  StorePasswords(ordered, store);
  for (const auto& [id, object] : ordered)
    if (object->destroyed) {
      store.Remove(id);
      step();
    }
}

void ReadWriteTransaction::StorePasswords(const ChangeSet::Ordered& ordered, Storage& store) {
  // What a class holds of passwords, found once per run of its objects.
  const ClassDef* known = nullptr;
  const FieldDef* name = nullptr;
  bool writeOnly = false;
  for (const auto& [id, held] : ordered) {
    const ChangeSet::Object& object = *held;
    if (object.cls != known || !known) {
      known = object.cls;
      name = known ? known->Field(u"name") : nullptr;
      writeOnly = known && std::any_of(known->fields.begin(), known->fields.end(),
                                       [](const FieldDef* f) { return f->writeOnly; });
    }
    if (const auto renamed = m_renamedFrom.find(id); renamed != m_renamedFrom.end() && !object.destroyed) {
      const auto row = Read(id, object.cls);
      const QString now = row ? row->values.at(size_t(object.cls->FieldIndex(name))).toString() : QString();
      if (row && now != renamed->second) {
        store.SetPasswordHash(now, store.PasswordHash(renamed->second));
        store.SetPasswordHash(renamed->second, QString());
      }
    }
    for (size_t i = 0; name && writeOnly && i < object.cls->fields.size(); ++i) {
      const FieldDef& field = *object.cls->fields[i];
      if (!field.writeOnly) continue;
      // A user that goes, or comes, takes no password of an earlier one of its name.
      const bool written = object.Created() || (object.written & (uint64_t(1) << std::min<size_t>(i, 63)));
      if (!written && !object.destroyed) continue;
      const auto row = object.destroyed ? store.Read(id, object.cls) : Read(id, object.cls);
      if (!row) continue;
      const QString user = row->values.at(size_t(object.cls->FieldIndex(name))).toString();
      store.SetPasswordHash(user, object.destroyed ? QString() : row->values.at(i).toString());
      if (object.destroyed || row->values.at(i).isNull()) continue;
      // The class table keeps no hash: it reads as null.
      std::vector<QVariant> cleared(object.cls->fields.size());
      PackedStore room;
      store.Update(*object.cls, PackedRow(id, PackedValues(room, cleared)), object.version, object.version,
                   uint64_t(1) << std::min<size_t>(i, 63));
    }
  }
}

void ReadWriteTransaction::DropTransient() {
  std::vector<int32_t> transient;
  m_changes.objects.ForEach([&](int32_t id, const ChangeSet::Object& object) {
    if (object.cls->flags & OA_CLASS_TRANSIENT) transient.push_back(id);
  });
  for (int32_t id : transient) {
    m_changes.objects.Erase(id);
    Touch(id);
  }
}

int32_t ReadWriteTransaction::CheckCommit() {
  if (m_readOnly || m_changes.Empty()) return OA_OK;
  const ChangeSet::Ordered ordered = m_changes.objects.InIdOrder();
  const bool againstStore = !m_parent->CommitTarget();
  if (!againstStore) return FindConflicts(ordered, false) ? int32_t(OA_COMMIT_CONFLICT) : CheckRules(ordered, false);
  // Under the write lock, as the commit would see the store.
  Storage& store = Data().Store();
  store.Begin();
  try {
    const int32_t status = FindConflicts(ordered, true) ? int32_t(OA_COMMIT_CONFLICT) : CheckRules(ordered, true);
    store.Rollback();
    return status;
  } catch (...) {
    store.Rollback();
    throw;
  }
}

int32_t ReadWriteTransaction::Commit(bool keepOnFailure, const CommitProgress& progress, const QByteArray& commitId) {
  if (progress) progress(0, QStringLiteral("Checking changes"), false);
  int32_t status = OA_OK;
  DropTransient();
  if (m_readOnly || m_changes.Empty()) {
    Clear();
  } else if (ReadWriteTransaction* parent = m_parent->CommitTarget()) {
    planning::MarkNetChanges(*this);
    const ChangeSet::Ordered ordered = m_changes.objects.InIdOrder();
    status = FindConflicts(ordered, false) ? int32_t(OA_COMMIT_CONFLICT) : CheckRules(ordered, false);
    if (status == OA_OK) {
      MergeIntoParent(*parent);
      Clear();
    }
  } else {
    Storage& store = Data().Store();
    store.Begin();
    try {
      // Under the write lock: the flags read are those of the latest
      // commit, other writers' of the store included.
      planning::MarkNetChanges(*this);
      const ChangeSet::Ordered ordered = m_changes.objects.InIdOrder();
      status = FindConflicts(ordered, true) ? int32_t(OA_COMMIT_CONFLICT) : CheckRules(ordered, true);
      if (status == OA_OK) {
        Store(ordered, store, progress);
        if (!commitId.isEmpty()) store.RecordCommit(commitId);
        store.Commit();
      } else {
        store.Rollback();
      }
    } catch (...) {
      store.Rollback();
      throw;
    }
    if (status == OA_OK) Data().Committed(m_changes, m_session.get());
    if (status == OA_OK) Clear();
  }
  if (status != OA_OK && !keepOnFailure) Clear();
  if (progress) progress(100, QString(), true);
  return status;
}

}  // namespace orvane
