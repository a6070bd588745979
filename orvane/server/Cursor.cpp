#include "orvane/server/Cursor.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <set>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Server.h"
#include "orvane/server/Transaction.h"

namespace orvane {

namespace {

// Rows read from the store per statement.
constexpr size_t kReadChunk = 1000;

// Numbers the blocks of all cursors.
uint64_t NextReading() {
  static std::atomic<uint64_t> readings{0};
  return ++readings;
}

void Conjuncts(const Predicate* p, std::vector<const Predicate*>& out) {
  if (!p) return;
  if (p->kind == Predicate::And) {
    Conjuncts(p->left.get(), out);
    Conjuncts(p->right.get(), out);
  } else {
    out.push_back(p);
  }
}

struct KeyLess {
  bool operator()(const std::vector<QVariant>& a, const std::vector<QVariant>& b) const {
    for (size_t i = 0; i < a.size(); ++i)
      if (const int order = CompareValues(a[i], b[i])) return order < 0;
    return false;
  }
};

}  // namespace

std::vector<Found> Search(Transaction& transaction, const Query& query, const Predicate* also) {
  Storage& store = transaction.Data().Store();
  // The store knows only what is stored: it may judge a row by the row itself
  // when a change set touched no object on the way, by other objects only
  // when nothing is changed at all.
  const bool unchanged = transaction.Unchanged();
  std::vector<const Predicate*> conjuncts, inStore, here;
  Conjuncts(query.where.get(), conjuncts);
  Conjuncts(also, conjuncts);
  for (const Predicate* p : conjuncts)
    (store.CanSearch(*p) && (unchanged || p->OwnFieldsOnly()) ? inStore : here).push_back(p);
  std::vector<const FieldPath*> keys;
  for (const FieldPath& key : query.sortKeys) keys.push_back(&key);
  for (const FieldPath& key : query.distinctKeys) keys.push_back(&key);
  const bool keysInStore = std::all_of(keys.begin(), keys.end(), [&](const FieldPath* key) {
    return store.CanSearch(*key) && (unchanged || IsOwnPath(*key));
  });

  // What was found, with its keys: keys.size() values an entry from key on in keyValues.
  struct Entry {
    Found found;
    size_t key;
  };
  std::vector<Entry> entries;
  std::vector<QVariant> keyValues;
  auto consider = [&](const Row& row, const std::vector<const Predicate*>& checks) {
    for (const Predicate* p : checks)
      if (!p->Matches(transaction, row)) return;
    entries.push_back({{row.id, row.cls}, keyValues.size()});
    for (const FieldPath* key : keys) keyValues.push_back(VisibleValue(transaction.Value(row, *key), key->type));
  };

  Storage::Hits stored = store.Search(*query.cls, inStore, keysInStore ? keys : decltype(keys){});
  // What a change set touched is judged below, as the transaction has it.
  const auto touched = [&](const Storage::Hit& hit) { return !unchanged && transaction.Changed(hit.id); };
  // Nothing to judge here and nothing to sort by: the store's objects in id order.
  if (unchanged && here.empty() && keys.empty()) {
    std::vector<Found> found;
    found.reserve(stored.hits.size());
    for (const Storage::Hit& hit : stored.hits) found.push_back({hit.id, hit.cls});
    const auto byId = [](const Found& a, const Found& b) { return a.id < b.id; };
    if (!std::is_sorted(found.begin(), found.end(), byId)) std::sort(found.begin(), found.end(), byId);
    return found;
  }
  if (here.empty() && keysInStore) {
    entries.reserve(stored.hits.size());
    for (size_t i = 0; i < stored.hits.size(); ++i)
      if (!touched(stored.hits[i])) entries.push_back({{stored.hits[i].id, stored.hits[i].cls}, i * keys.size()});
    keyValues = std::move(stored.keys);
  } else {
    std::map<const ClassDef*, std::vector<int32_t>> byClass;
    for (const Storage::Hit& hit : stored.hits)
      if (!touched(hit)) byClass[hit.cls].push_back(hit.id);
    for (const auto& [cls, ids] : byClass)
      for (size_t from = 0; from < ids.size(); from += kReadChunk) {
        const std::vector<int32_t> chunk(ids.begin() + from, ids.begin() + std::min(ids.size(), from + kReadChunk));
        for (const Row& row : store.ReadMany(*cls, chunk)) consider(row, here);
      }
  }
  std::vector<int32_t> changed;
  transaction.AddChangedIds(changed);
  std::sort(changed.begin(), changed.end());
  changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
  for (int32_t id : changed)
    if (const auto row = transaction.Read(id); row && row->cls->IsA(query.cls)) consider(*row, conjuncts);

  std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    for (size_t i = 0; i < query.sortKeys.size(); ++i)
      if (const int order = CompareVisible(keyValues[a.key + i], keyValues[b.key + i], query.sortKeys[i].type))
        return query.descending[i] ? order > 0 : order < 0;
    return a.found.id < b.found.id;
  });
  std::vector<Found> found;
  found.reserve(entries.size());
  std::set<std::vector<QVariant>, KeyLess> seen;
  for (const Entry& entry : entries) {
    const auto distinct = keyValues.begin() + qsizetype(entry.key + query.sortKeys.size());
    if (!query.distinctKeys.empty() &&
        !seen.insert(std::vector<QVariant>(distinct, distinct + qsizetype(query.distinctKeys.size()))).second)
      continue;
    found.push_back(entry.found);
  }
  return found;
}

// Cursor ----------------------------------------------------------------------------

Cursor::Cursor(std::shared_ptr<Transaction> transaction, Query query, std::vector<FieldPath> fields,
               Restriction restriction)
    : m_transaction(std::move(transaction)),
      m_query(std::move(query)),
      m_fields(std::move(fields)),
      m_restriction(std::move(restriction)) {
  Refresh();
}

void Cursor::Refresh() {
  const int32_t current = CurrentId();
  const std::unique_ptr<Predicate> also = m_restriction ? m_restriction(*m_transaction) : nullptr;
  m_found = Search(*m_transaction, m_query, also.get());
  m_places.clear();
  m_blockSize = 0;
  const auto place = current < 0 ? m_found.end() : std::find_if(m_found.begin(), m_found.end(), [&](const Found& f) {
    return f.id == current;
  });
  m_on = place != m_found.end();
  // A current record that left: the cursor stands before the one that followed it.
  m_pos = m_on ? size_t(place - m_found.begin()) : std::min(m_pos, m_found.size());
}

const size_t* Cursor::Place(int32_t id) const {
  if (m_places.empty())
    for (size_t i = 0; i < m_found.size(); ++i) m_places.emplace(m_found[i].id, i);
  const auto place = m_places.find(id);
  return place == m_places.end() ? nullptr : &place->second;
}

int32_t Cursor::First() {
  if (m_found.empty()) return OA_AFTER_LAST;
  m_pos = 0;
  m_on = true;
  return OA_OK;
}

int32_t Cursor::Last() {
  if (m_found.empty()) return OA_BEFORE_FIRST;
  m_pos = m_found.size() - 1;
  m_on = true;
  return OA_OK;
}

int32_t Cursor::Next() {
  const size_t target = m_on ? m_pos + 1 : m_pos;
  if (target >= m_found.size()) {
    m_pos = m_found.size();
    m_on = false;
    return OA_AFTER_LAST;
  }
  m_pos = target;
  m_on = true;
  return OA_OK;
}

int32_t Cursor::Previous() {
  if (m_pos == 0) {
    m_on = false;
    return OA_BEFORE_FIRST;
  }
  --m_pos;
  m_on = true;
  return OA_OK;
}

int32_t Cursor::GoTo(int32_t sequence) {
  if (sequence < 0 || size_t(sequence) >= m_found.size()) return OA_OUT_OF_BOUNDS;
  m_pos = size_t(sequence);
  m_on = true;
  return OA_OK;
}

int32_t Cursor::GoToId(int32_t id) {
  const size_t* place = Place(id);
  if (!place) return OA_RECORD_NOT_FOUND;
  m_pos = *place;
  m_on = true;
  return OA_OK;
}

int32_t Cursor::GoToFirstMatch(const Predicate& predicate) {
  // The buffer holds the cursor's fields only: whole rows are read for the predicate.
  const size_t size = size_t(m_fetchSize);
  for (size_t from = 0; from < m_found.size(); from += size) {
    std::vector<std::optional<Row>> rows = Fetch(from, std::min(m_found.size(), from + size));
    for (size_t i = 0; i < rows.size(); ++i) {
      std::optional<Row>& row = rows[i];
      if (m_transaction->Changed(m_found[from + i].id)) row = m_transaction->Read(m_found[from + i].id);
      if (row && predicate.Matches(*m_transaction, *row)) {
        m_pos = from + i;
        m_on = true;
        return OA_OK;
      }
    }
  }
  return OA_RECORD_NOT_FOUND;
}

int32_t Cursor::CurrentValues(ValueRun& run) {
  run = {};
  if (!m_on) return m_pos == 0 ? OA_BEFORE_FIRST : m_pos >= m_found.size() ? OA_AFTER_LAST : OA_RECORD_NOT_FOUND;
  size_t first = 0;
  const Block* block = ValuesAt(m_pos, first);
  if (!block) return OA_RECORD_NOT_FOUND;
  run = {block->values, block->texts, first, block->number};
  return OA_OK;
}

int32_t Cursor::SetValues(FieldValues values) {
  ReadWriteTransaction* writable = m_transaction->Writable();
  if (!writable) return OA_READ_ONLY_GRANTED;
  if (!m_on) return OA_RECORD_NOT_FOUND;
  const int32_t status = writable->Set(CurrentId(), values, CurrentClass());
  if (status == OA_OK) Refresh();
  return status;
}

int32_t Cursor::Insert(FieldValues values, int32_t& id) {
  ReadWriteTransaction* writable = m_transaction->Writable();
  id = OA_INVALID_RECORD_ID;
  if (!writable) return OA_READ_ONLY_GRANTED;
  const int32_t status = writable->Create(*m_query.cls, values, id);
  if (status != OA_OK) return status;
  Refresh();
  return GoToId(id) == OA_OK ? int32_t(OA_OK) : int32_t(OA_INSERTED_OUT_OF_CURSOR);
}

int32_t Cursor::DeleteCurrent() {
  ReadWriteTransaction* writable = m_transaction->Writable();
  if (!writable) return OA_READ_ONLY_GRANTED;
  if (!m_on) return OA_RECORD_NOT_FOUND;
  const int32_t status = writable->Destroy(CurrentId());
  if (status == OA_OK) Refresh();
  return status;
}

int32_t Cursor::CompareIds(int32_t a, int32_t b) const {
  const size_t *x = Place(a), *y = Place(b);
  if (!x || !y) return ovapicmpInvalid;
  return *x < *y ? ovapicmpLess : *x > *y ? ovapicmpGreater : ovapicmpEqual;
}

void Cursor::Block::Reset(size_t records, size_t fields) {
  values.assign(records * fields, StoredValue{});
  stored.assign(records, false);
  texts.clear();
}

// Until Place, a text's value holds its offset in texts.
void Cursor::Block::Put(size_t cell, const StoredValue& value) {
  StoredValue& v = values[cell];
  v = value;
  if (value.kind == StoredValue::Text || value.kind == StoredValue::Bytes) {
    v.integer = qint64(texts.size());
    texts.insert(texts.end(), value.bytes.begin(), value.bytes.end());
    texts.push_back('\0');
  }
}

void Cursor::Block::Put(size_t cell, const QVariant& value) {
  StoredValue v;
  if (value.isNull()) {
    Put(cell, v);
    return;
  }
  switch (value.typeId()) {
    case QMetaType::Double: v = {StoredValue::Real, 0, value.toDouble(), {}}; break;
    case QMetaType::QString: {
      const QByteArray utf8 = value.toString().toUtf8();
      Put(cell, StoredValue{StoredValue::Text, 0, 0, utf8});
      return;
    }
    case QMetaType::QByteArray: {
      const QByteArray bytes = value.toByteArray();
      Put(cell, StoredValue{StoredValue::Bytes, 0, 0, bytes});
      return;
    }
    default: v = {StoredValue::Integer, value.toLongLong(), 0, {}}; break;
  }
  Put(cell, v);
}

void Cursor::Block::Place() {
  for (StoredValue& v : values)
    if (v.kind == StoredValue::Text || v.kind == StoredValue::Bytes) {
      v.bytes = QByteArrayView(texts.data() + v.integer, v.bytes.size());
      v.integer = 0;
    }
}

const Cursor::Block* Cursor::ValuesAt(size_t index, size_t& first) {
  const size_t fields = m_fields.size();
  // What a change set holds is read anew: it may have changed since the block was fetched.
  if (m_transaction->Changed(m_found[index].id)) {
    const std::optional<Row> row = m_transaction->Read(m_found[index].id);
    if (!row) return nullptr;
    m_fresh.Reset(1, fields);
    for (size_t i = 0; i < fields; ++i) m_fresh.Put(i, m_transaction->Value(*row, m_fields[i]));
    m_fresh.Place();
    m_fresh.number = NextReading();
    first = 0;
    return &m_fresh;
  }
  if (index < m_blockStart || index >= m_blockStart + m_blockSize) {
    const size_t size = size_t(m_fetchSize);
    // Reading backwards fetches the block that ends here.
    const bool backwards = m_blockSize > 0 && index + 1 == m_blockStart;
    const size_t from = backwards ? (index + 1 > size ? index + 1 - size : 0) : index;
    FetchBlock(from, std::min(m_found.size(), from + size));
  }
  if (!m_block.stored[index - m_blockStart]) return nullptr;
  first = (index - m_blockStart) * fields;
  return &m_block;
}

namespace {

// The ids of a run of found objects by class, with their places in the run.
// The store hands rows over in the order of the ids it was given, some
// perhaps missing: each row's place is found by walking on.
struct BlockPlaces {
  BlockPlaces(const std::vector<Found>& found, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      Ids& run = byClass[found[i].cls];
      run.ids.push_back(found[i].id);
      run.places.push_back(i - from);
    }
  }
  struct Ids {
    std::vector<int32_t> ids;
    std::vector<size_t> places;
    size_t next = 0;  // of the row to come
    size_t Place(int32_t id) {
      while (ids[next] != id) ++next;
      return places[next++];
    }
  };
  std::map<const ClassDef*, Ids> byClass;
};

}  // namespace

void Cursor::FetchBlock(size_t from, size_t to) {
  const size_t fields = m_fields.size();
  // The block holds no records until it is read whole.
  m_block.Reset(to - from, fields);
  m_blockSize = 0;
  BlockPlaces run(m_found, from, to);
  Storage& store = m_transaction->Data().Store();
  for (auto& [cls, places] : run.byClass) {
    // Fields read from the row itself in place (field index; -1: a downcast
    // that does not hold, null); any other path reads whole rows.
    std::vector<int> direct(fields, -1);
    std::vector<bool> read(cls->fields.size());
    bool inPlace = true;
    for (size_t i = 0; i < fields && inPlace; ++i) {
      const std::optional<int> index = RowField(*cls, m_fields[i]);
      inPlace = index.has_value();
      if (inPlace && *index >= 0) read[size_t(*index)] = true, direct[i] = *index;
    }
    if (inPlace) {
      store.Scan(*cls, places.ids, &read, [&](const StoredRow& row) {
        const size_t place = places.Place(row.Id());
        m_block.stored[place] = true;
        for (size_t i = 0; i < fields; ++i)
          if (direct[i] >= 0) m_block.Put(place * fields + i, row.Value(direct[i]));
      });
      continue;
    }
    for (const Row& row : store.ReadMany(*cls, places.ids)) {
      const size_t place = places.Place(row.id);
      m_block.stored[place] = true;
      for (size_t i = 0; i < fields; ++i) m_block.Put(place * fields + i, m_transaction->Value(row, m_fields[i]));
    }
  }
  m_block.Place();
  m_block.number = NextReading();
  m_blockStart = from;
  m_blockSize = to - from;
}

std::vector<std::optional<Row>> Cursor::Fetch(size_t from, size_t to) {
  std::vector<std::optional<Row>> rows(to - from);
  BlockPlaces run(m_found, from, to);
  for (auto& [cls, places] : run.byClass)
    for (Row& row : m_transaction->Data().Store().ReadMany(*cls, places.ids)) rows[places.Place(row.id)] = std::move(row);
  return rows;
}

}  // namespace orvane
