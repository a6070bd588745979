// The library's calls on objects, links and batches.

#include "orvane/api/Library.h"
#include "orvane/remote/Connection.h"
#include "orvane/remote/Protocol.h"

using namespace orvane;
using namespace orvane::library;

namespace {

// Serves both link calls of this file; add tells linking from unlinking. Write looks up the
// transaction first, so a bad handle or a transaction without a writable side is answered before
// the name is looked at, and a null name then answers OA_UNDEFINED.
int32_t LinkCall(OAHandle transaction, int32_t masterId, OAString linkName, int32_t memberId, bool add) {
  return Write(transaction, [&](TransactionHandle&, ReadWriteTransaction& w) {
    return linkName ? w.Link(masterId, In(linkName), memberId, add) : int32_t(OA_UNDEFINED);
  });
}

// Records of a batch of a server process go in blocks of this many.
constexpr qsizetype kBatchBlock = 2000;

// Sends the records of the batch not sent yet: false when the server is down.
bool SendBatch(const Route& r) {
  // The pending records are taken out of the handle before the request goes, and OnRemote has
  // returned by the time Ask runs. A block that could not be sent is therefore not kept for
  // another try. With nothing pending no request is made and the answer is true, so a caller need
  // not check first.
  const QCborArray records = OnRemote(r, r.kind, [](RemoteHandle& h) { return std::exchange(h.pending, {}); });
  return records.isEmpty() || r.Ask("OABatchAdd", {r.id, records}).has_value();
}

}  // namespace

extern "C" {

OAHandle OAGetObject(OAHandle transaction, int32_t recordId) {
  if (auto r = Remote(transaction, Handled::TransactionKind))
    return AddRemote(r->connection, OAHandle(r->Status("OAGetObject", {r->id, recordId}, 0)), Handled::ObjectKind);
  return Call(OA_NULL_HANDLE, [&] {
    auto* t = Find<TransactionHandle>(transaction);
    if (!t) return OA_NULL_HANDLE;
    const ClassDef* cls = t->transaction->ClassOf(recordId);
    if (!cls || !t->session->MayRead(*cls)) return OA_NULL_HANDLE;
    auto object = std::make_unique<ObjectHandle>();
    object->transaction = t->transaction;
    object->session = t->session;
    object->cls = cls;
    object->id = recordId;
    return Add(std::move(object), Handled::ObjectKind);
  });
}

OAString OAGetObjectTable(OAHandle object) {
  if (auto r = Remote(object, Handled::ObjectKind)) return r->KeptText("OAGetObjectTable", {r->id});
  return Call(nullptr, [&]() -> OAString {
    auto* o = Find<ObjectHandle>(object);
    return o ? o->Fresh().Text(o->cls->name) : nullptr;
  });
}

int32_t OAGetValues(OAHandle object, const OAString* names, int32_t count, const OAField** values) {
  if (values) *values = nullptr;
  if (auto r = Remote(object, Handled::ObjectKind)) {
    // Checked before the request is built, because TextsArg is given count names to walk. A bad
    // call is answered here without a round trip.
    if (count < 0 || (count > 0 && !names) || !values) return OA_UNDEFINED;
    const std::optional<QCborArray> result = r->Ask("OAGetValues", {r->id, TextsArg(names, count)});
    // The answer is a pair, the status and then the values. Any other shape is treated like a lost
    // connection; the other calls that expect a pair do the same.
    if (!result || result->size() != 2) return OA_COMMUNICATION_EXCEPTION;
    const int32_t status = int32_t(result->at(0).toInteger());
    if (status != OA_OK) return status;
    return OnRemote(*r, r->kind, [&](RemoteHandle& h) {
      // The decoded fields and their texts live in the answer kept with the handle. The pointer is
      // taken only after the loop, because a growing vector moves its elements, and *values stays
      // null when one value cannot be decoded.
      Answer& a = h.Fresh();
      for (const QCborValue& v : result->at(1).toArray())
        if (!remote::FieldFromCbor(v, a.fields.emplace_back(), a.texts, LibraryUsesWideStrings()))
          return int32_t(OA_COMMUNICATION_EXCEPTION);
      *values = a.fields.data();
      return int32_t(OA_OK);
    });
  }
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* o = Find<ObjectHandle>(object);
    if (!o) return int32_t(OA_INVALID_HANDLE);
    if (count < 0 || (count > 0 && !names) || !values) return int32_t(OA_UNDEFINED);
    if (!o->session->MayRead(*o->cls)) return int32_t(OA_RECORD_NOT_FOUND);
    std::deque<FieldPath> nulls;  // hidden fields read through these
    QVarLengthArray<const FieldPath*, 16> paths;
    // The field of each value in the stored row itself (-1: a downcast that
    // does not hold), when every value lies there: read in place, those fields only.
    QVarLengthArray<int, 16> inRow;
    bool inPlace = !o->transaction->Changed(o->id);
    for (int32_t i = 0; i < count; ++i) {
      const FieldPath* path = o->session->Path(*o->cls, NameIn(names[i]).View());
      if (!path || path->type == OA_TYPE_INDEX) return int32_t(OA_UNDEFINED);
      if (o->session->HidesPath(*o->cls, *path)) path = &nulls.emplace_back(NullPath(*path));
      // Once one path does not lie in the row, inPlace stays false for the names after it and
      // inRow stops growing. With three names of which the second leaves the row, inRow holds one
      // entry that nobody reads, while paths holds all three for the slower read below.
      const std::optional<int> field = inPlace ? RowField(*o->cls, *path) : std::nullopt;
      inPlace = field.has_value();
      if (inPlace) inRow.push_back(*field);
      paths.push_back(path);
    }
    Answer& a = o->Fresh();
    if (inPlace) {
      static std::vector<bool> read;  // kept for its room, under the server's lock
      read.assign(o->cls->fields.size(), false);
      for (int field : inRow)
        if (field >= 0) read[size_t(field)] = true;
      bool found = false;
      const int32_t id[] = {o->id};
      o->transaction->Data().Store().Scan(*o->cls, id, &read, [&](const StoredRow& row) {
        found = true;
        o->readVersion = row.Version();
        for (qsizetype i = 0; i < paths.size(); ++i)
          a.fields.push_back(inRow[i] < 0 ? a.Field(paths[i]->type, QVariant())
                                          : a.Field(paths[i]->type, row.Value(inRow[i])));
      });
      if (!found) return int32_t(OA_RECORD_NOT_FOUND);
    } else {
      const auto row = o->transaction->Read(o->id, o->cls);
      if (!row) return int32_t(OA_RECORD_NOT_FOUND);
      o->readVersion = row->version;
      for (const FieldPath* path : paths) a.fields.push_back(a.Field(path->type, o->transaction->Value(*row, *path)));
    }
    // Both branches above have set readVersion by now. Telling the writable side which version was
    // read lets a later OASetValues be checked against it, even when that call comes through
    // another handle of the same object.
    if (ReadWriteTransaction* w = o->transaction->Writable()) w->NoteRead(o->id, o->readVersion.value_or(0));
    *values = a.fields.data();
    return int32_t(OA_OK);
  });
}

int32_t OASetValues(OAHandle object, const OAFieldEx* values, int32_t count) {
  if (auto r = Remote(object, Handled::ObjectKind)) {
    if (count < 0 || (count > 0 && !values)) return OA_UNDEFINED;
    return r->Status("OASetValues", {r->id, ValuesArg(values, count)});
  }
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* o = Find<ObjectHandle>(object);
    if (!o) return int32_t(OA_INVALID_HANDLE);
    ReadWriteTransaction* w = o->transaction->Writable();
    if (!w) return int32_t(OA_READ_ONLY_GRANTED);
    FieldValueList changes;
    // All values are converted before Set is called, so one unknown name or one value of a wrong
    // type leaves the object as it was.
    const int32_t status = ValuesOf(*o->cls, values, count, changes);
    // Checked against the transaction's last read of the object, through any handle.
    return status == OA_OK ? w->Set(o->id, changes, o->cls) : status;
  });
}

int32_t OACreateObject(OAHandle transaction, OAString className, const OAFieldEx* values, int32_t count,
                       int32_t* recordId) {
  if (recordId) *recordId = OA_INVALID_RECORD_ID;
  // A transaction of the embedded server takes one take of the lock; a server
  // process's is found after it.
  bool local = false;
  const int32_t status = Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* t = Find<TransactionHandle>(transaction);
    if (!t) return int32_t(OA_INVALID_HANDLE);
    local = true;
    ReadWriteTransaction* w = t->transaction->Writable();
    if (!w) return int32_t(OA_READ_ONLY_GRANTED);
    const ClassDef* cls = NamedClassOf(*t->session->database->Meta(), className);
    if (!cls || !recordId) return int32_t(OA_UNDEFINED);
    // Packed as the store keeps the values where they allow it, else through QVariants.
    StoredFieldList stored;
    // There are three outcomes. OA_UNDEFINED ends the call; OA_OK means the values were packed and
    // CreateStored may take them; anything else goes on to the QVariant way. CreateStored may
    // still decline by returning no value, and then the same records are converted again below.
    const int32_t direct = StoredValuesOf(*cls, values, count, stored);
    if (direct == OA_UNDEFINED) return direct;
    if (direct == OA_OK)
      if (const std::optional<int32_t> created = w->CreateStored(*cls, stored, *recordId)) return *created;
    FieldValueList fields;
    const int32_t valid = ValuesOf(*cls, values, count, fields);
    return valid == OA_OK ? w->Create(*cls, fields, *recordId) : valid;
  });
  // Only a transaction found in the embedded server sets local. When that server is down or does
  // not know the handle, status holds the failure of the first try, and it is returned only if the
  // handle is not a remote one either.
  if (local) return status;
  if (auto r = Remote(transaction, Handled::TransactionKind)) {
    if (!recordId || count < 0 || (count > 0 && !values)) return OA_UNDEFINED;
    const std::optional<QCborArray> result =
        r->Ask("OACreateObject", {r->id, TextArg(className), ValuesArg(values, count)});
    if (!result || result->size() != 2) return OA_COMMUNICATION_EXCEPTION;
    *recordId = int32_t(result->at(1).toInteger());
    return int32_t(result->at(0).toInteger());
  }
  return status;
}

int32_t OADestroyObject(OAHandle object) {
  if (auto r = Remote(object, Handled::ObjectKind)) return r->Status("OADestroyObject", {r->id});
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* o = Find<ObjectHandle>(object);
    if (!o) return int32_t(OA_INVALID_HANDLE);
    ReadWriteTransaction* w = o->transaction->Writable();
    return w ? w->Destroy(o->id) : int32_t(OA_READ_ONLY_GRANTED);
  });
}

int32_t OAReleaseObject(OAHandle object) {
  if (Remote(object, Handled::ObjectKind)) return ReleaseRemote(object, Handled::ObjectKind, "OAReleaseObject");
  return Call(OA_COMMUNICATION_EXCEPTION, [&] { return ReleaseHolding<ObjectHandle>(object); });
}

int32_t OADestroyAll(OAHandle transaction, OAString className, OAHandle condition, int32_t* count) {
  if (count) *count = 0;
  if (auto r = Remote(transaction, Handled::TransactionKind)) {
    bool ok = true;
    // The condition has to be turned into something the other process can understand. A handle
    // that cannot be turned clears ok, and the call ends before anything is sent, so nothing is
    // destroyed.
    const QCborValue where = ConditionHandleArg(condition, ok);
    if (!ok) return OA_INVALID_HANDLE;
    const std::optional<QCborArray> result = r->Ask("OADestroyAll", {r->id, TextArg(className), where});
    if (!result || result->size() != 2) return OA_COMMUNICATION_EXCEPTION;
    if (count) *count = int32_t(result->at(1).toInteger());
    return int32_t(result->at(0).toInteger());
  }
  return Write(transaction, [&](TransactionHandle& t, ReadWriteTransaction& w) {
    const Schema& schema = *t.session->database->Meta();
    const ClassDef* cls = schema.Class(In(className));
    if (!cls) return int32_t(OA_UNDEFINED);
    Query query;
    query.cls = cls;
    if (condition != OA_NULL_HANDLE) {
      auto* c = Find<ConditionHandle>(condition);
      if (!c) return int32_t(OA_INVALID_HANDLE);
      int32_t status = OA_OK;
      if (!(query.where = Predicate::Bind(schema, *cls, *c->condition, status))) return status;
      if (HidesPredicate(*t.session, *cls, *query.where)) return int32_t(OA_INVALID_CONDITION);
    }
    std::vector<int32_t> ids;
    const FoundList found = Search(*t.transaction, query);
    for (size_t i = 0; i < found.size(); ++i) ids.push_back(found[i].id);
    int32_t destroyed = 0;
    const int32_t status = w.DestroyAll(ids, destroyed);
    if (count) *count = destroyed;
    return status;
  });
}

int32_t OACreateNewLink(OAHandle transaction, int32_t masterId, OAString linkName, int32_t memberId) {
  if (auto r = Remote(transaction, Handled::TransactionKind)) return r->Status("OACreateNewLink", {r->id, masterId, TextArg(linkName), memberId});
  return LinkCall(transaction, masterId, linkName, memberId, true);
}

int32_t OADestroyLink(OAHandle transaction, int32_t masterId, OAString linkName, int32_t memberId) {
  if (auto r = Remote(transaction, Handled::TransactionKind)) return r->Status("OADestroyLink", {r->id, masterId, TextArg(linkName), memberId});
  return LinkCall(transaction, masterId, linkName, memberId, false);
}

// Batches ----------------------------------------------------------------------------

OAHandle OABatchPrepare(OAHandle transaction, OAString className, const OAString* fieldNames, int32_t count) {
  if (auto r = Remote(transaction, Handled::TransactionKind)) {
    if (count < 1 || !fieldNames || std::any_of(fieldNames, fieldNames + count, [](OAString n) { return !n; }))
      return OA_NULL_HANDLE;
    const std::optional<QCborArray> result =
        r->Ask("OABatchPrepare", {r->id, TextArg(className), TextsArg(fieldNames, count)});
    if (!result || result->size() != 2) return OA_NULL_HANDLE;
    const OAHandle batch = AddRemote(r->connection, OAHandle(result->at(0).toInteger()), Handled::BatchKind);
    const QCborArray types = result->at(1).toArray();
    if (batch)
      OnRemote(Route{r->connection, 0, batch, Handled::BatchKind, {}}, Handled::BatchKind, [&](RemoteHandle& h) {
        // The list has the layout of BatchFieldTypes: the position of the id, then the type of
        // each other field in order. For the names Name, id, Total it is 1 followed by two types,
        // so batchTypes has two entries and a record needs three values.
        h.batchId = int(types.at(0).toInteger());
        for (qsizetype i = 1; i < types.size(); ++i) h.batchTypes.push_back(int32_t(types.at(i).toInteger()));
        return 0;
      });
    return batch;
  }
  return Call(OA_NULL_HANDLE, [&] {
    auto* t = Find<TransactionHandle>(transaction);
    const ClassDef* cls = t ? t->session->database->Meta()->Class(NameIn(className).View()) : nullptr;
    if (!cls || count < 1 || !fieldNames) return OA_NULL_HANDLE;
    auto handle = std::make_unique<BatchHandle>();
    std::vector<const FieldDef*> fields;
    int ids = 0;
    for (int32_t i = 0; i < count; ++i) {
      const NameIn name(fieldNames[i]);
      if (name.View().compare(u"id", Qt::CaseInsensitive) == 0) {
        handle->idPosition = i;
        ++ids;
        continue;
      }
      const FieldDef* field = cls->Field(name.View());
      if (!field) return OA_NULL_HANDLE;
      fields.push_back(field);
    }
    if (ids != 1) return OA_NULL_HANDLE;
    handle->transaction = t->transaction;
    handle->session = t->session;
    handle->batch = std::make_unique<Batch>(*cls, std::move(fields));
    return Add(std::move(handle), Handled::BatchKind);
  });
}

int32_t OABatchNewObject(OAHandle batch, const OAField* values, int32_t count, int32_t flag) {
  if (auto r = Remote(batch, Handled::BatchKind)) {
    bool full = false;
    const int32_t status = OnRemote(*r, r->kind, [&](RemoteHandle& h) {
      // Checked here as the server checks it; a record of a value of another type
      // goes too, for the server to count it as refused.
      if (flag != 1 || !values || count != int32_t(h.batchTypes.size()) + 1) return int32_t(OA_UNDEFINED);
      if (values[h.batchId].type != OA_TYPE_RECORD_ID) return int32_t(OA_UNDEFINED);
      int32_t fits = OA_OK;
      QCborArray record;
      for (int32_t i = 0, f = 0; i < count; ++i) {
        record.append(remote::FieldToCbor(values[i]));
        if (i == h.batchId) continue;
        QVariant value;
        // f counts the fields without the id while i counts the values. With the id at position 1,
        // value 0 is checked against type 0 and value 2 against type 1. A misfit does not end the
        // loop, because the record must be sent whole.
        if (!ValueOf(values[i], h.batchTypes[size_t(f++)], value)) fits = OA_UNDEFINED;
      }
      h.pending.append(record);
      full = h.pending.size() >= kBatchBlock;
      return fits;
    });
    // Sent after OnRemote has returned, since SendBatch calls OnRemote itself. The 2000th pending
    // record triggers this, and a failure to send replaces the status of the record just added.
    if (full && !SendBatch(*r)) return OA_COMMUNICATION_EXCEPTION;
    return status;
  }
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* b = Find<BatchHandle>(batch);
    if (!b) return int32_t(OA_INVALID_HANDLE);
    const std::vector<const FieldDef*>& fields = b->batch->Fields();
    if (flag != 1 || !values || count != int32_t(fields.size()) + 1) return int32_t(OA_UNDEFINED);
    const OAField& id = values[b->idPosition];
    if (id.type != OA_TYPE_RECORD_ID) return int32_t(OA_UNDEFINED);
    QVarLengthArray<QVariant, 8> converted;
    for (int32_t i = 0, f = 0; i < count; ++i) {
      if (i == b->idPosition) continue;
      QVariant value;
      if (!ValueOf(values[i], fields[size_t(f++)]->type, value)) {
        b->batch->AddRefused(id.value.asInt, OA_UNDEFINED);
        return int32_t(OA_UNDEFINED);
      }
      converted.push_back(std::move(value));
    }
    b->batch->Add(id.value.asInt, converted);
    return int32_t(OA_OK);
  });
}

int32_t OABatchSaveRecords(OAHandle batch, int32_t* failed) {
  if (failed) *failed = 0;
  if (auto r = Remote(batch, Handled::BatchKind)) {
    // A last block smaller than kBatchBlock is still waiting in the handle, and the server process
    // can save only what it was sent. The save is not asked for when that block does not get
    // through.
    if (!SendBatch(*r)) return OA_COMMUNICATION_EXCEPTION;
    const std::optional<QCborArray> result = r->Ask("OABatchSaveRecords", {r->id});
    if (!result || result->size() != 2) return OA_COMMUNICATION_EXCEPTION;
    if (failed) *failed = int32_t(result->at(1).toInteger());
    return int32_t(result->at(0).toInteger());
  }
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* b = Find<BatchHandle>(batch);
    if (!b) return int32_t(OA_INVALID_HANDLE);
    ReadWriteTransaction* w = b->transaction->Writable();
    if (!w || w->ReadOnly()) return int32_t(OA_READ_ONLY_GRANTED);
    int32_t notWritten = 0;
    const int32_t status = b->batch->Save(*w, notWritten);
    if (failed) *failed = notWritten;
    return status;
  });
}

int32_t OAReleaseBatch(OAHandle batch) {
  if (Remote(batch, Handled::BatchKind)) return ReleaseRemote(batch, Handled::BatchKind, "OAReleaseBatch");
  return Call(OA_COMMUNICATION_EXCEPTION, [&] { return ReleaseHolding<BatchHandle>(batch); });
}

}  // extern "C"

namespace orvane::library {

// Describes a prepared batch of the embedded server: first the position of the id among the
// values, then the types of the other fields. OABatchPrepare reads this layout on the remote side.
// An unknown handle or a stopped server gives an empty array, which cannot be mistaken for a
// batch, as a real one has at least the position.
QCborArray BatchFieldTypes(OAHandle batch) {
  return Call(QCborArray(), [&] {
    QCborArray out;
    auto* b = Find<BatchHandle>(batch);
    if (!b) return out;
    out.append(b->idPosition);
    for (const FieldDef* f : b->batch->Fields()) out.append(f->type);
    return out;
  });
}

}  // namespace orvane::library
