// Conditions, searches and cursors.
//
// - A condition (`OAMakeNewCondition` and the AND, OR and contains calls) names fields by text; `Condition` keeps
//   it so. Where it is used (a cursor, `OAGotoFirstMatch`, `OADestroyAll`) it is bound to the class (`Predicate`):
//   names resolve through the schema only (-6 otherwise), patterns compile, values must suit their fields. A
//   missing value reads as its type's reserved value, in conditions and in sorting alike.
// - `Search` (server/Cursor.h) asks the store for what it can answer: `SqliteStorage` translates comparisons,
//   patterns (a plain text, perhaps anchored by `^` or `$`, through the SQL function `ov_plain`, which compares
//   UTF-8 bytes at the start, at the end or before a last line break there, as the whole or anywhere; others
//   through the SQL function `ov_regexp`, a Qt regular expression found anywhere in the text), field-to-field
//   comparisons and paths (left joins over the tables of the class referred to and its descendants) into one
//   statement per class table, values bound. It does so for objects no change set touched, and through other
//   objects only while nothing is changed at all; contains and `Count()` are always judged in C++. The objects the
//   change sets hold are judged in C++, then everything is sorted by the sort fields, the index's fields and the
//   id; distinct fields keep the first object of each combination.
// - A contains condition's index may lie behind references ("familyP.groupPV"): the members of that index of the
//   object the references lead to, none when one of them is null.
// - A child cursor's index may be a chain of index fields ("aPV.bPV", with downcasts "[Class]" between or at the
//   end): the members of the members, each once, in the order they are met. A reference may end the chain
//   ("warehouseItemPV.warehouseItemP"): the objects the members refer to, each once.
// - Enumeration 700 (the class enumeration) takes the texts the schema gives some class ids ("Manufacturing
//   Process" for 77); the other ids take their class's caption, else its name.
// - An empty index name asks for a class's default index: its first own index, else its nearest ancestor's.
// - A cursor keeps the ordered ids of one search; a search of every object of one class with nothing changed shares
//   the class index's own list of them (the store changes a copy while a cursor holds it). When the store answers
//   the whole search with a statement (nothing changed on the way down, every condition and key judged there), that
//   statement brings the cursor's own fields with each hit, and they are the cursor's one block. Otherwise it reads
//   rows in blocks of the fetch size (per class one statement of the cursor's own fields: when the block's ids are
//   ascending and close, one run from its first id on, stopped past its last; else stepped per id). A block holds
//   its values as the library hands them out (texts in the string mode of then, in chunks that never move), and a
//   record read points into it; a block that a thread's read still holds stays as it is (the cursor fills another
//   one), and the next record read within the block a thread read last only moves the pointer. For a cursor of the
//   root transaction (no changes, no reads to note), the next records of that block are handed out without finding
//   the cursor again, its checks or the scenarios' save, while no one else took the server's lock since the
//   thread's last call on it. A block is read again once the store has changed (a commit, or another writer's as
//   the reads see it) or the string mode has. The cursor reads what a change set holds anew, and searches again
//   after each write through it. A child cursor adds the members of the parent's index field, read anew at each
//   search.
//
// - Conditions (`orvane::Condition`) are bound to a class through the schema (`Predicate`); `orvane::Search` lets
//   the store answer what it can (`Storage::CanSearch`/`Search`: SQL with bound values, paths as joins, patterns
//   through the SQL functions `ov_plain` and `ov_regexp`) for objects no change set touched, judges the rest and
//   the changed objects in C++, then sorts. `orvane::Cursor` holds one search's ordered ids (`FoundList`; a search
//   of every object of one class, nothing changed, shares the store's own id list, `Storage::IdsOfClass`), reads
//   rows in blocks (`Storage::Scan`: ascending ids as one run of the class's rows while the rows passed over stay
//   under four times the ids, the rest one by one; or the fields a search the store answers whole brought along)
//   into `RecordValues`, the form the library hands out (`OutField`, texts in a `TextArena`; `server/OutValue.h`),
//   and searches again after each write through it. `bench_orvane_cursor` sets this against plain SQLite, on one
//   table and on the server's own layout.
// - A contains condition may name its index through references ("warehouseItemFamilyP.warehouseItemGroupPV": the
//   members of the index of the object the path leads to; none when a reference on the way is null). A child cursor
//   follows a chain of index fields ("warehouseItemFamilyPV.warehouseSKUItemPV", downcasts "[Class]" between or at
//   the end; `Schema::ResolveIndexChain`, `Transaction::ChainMembers`), each member once.

#include "orvane/server/Cursor.h"

#include <algorithm>
#include <map>
#include <set>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Server.h"
#include "orvane/server/Transaction.h"

namespace orvane {

namespace {

// Rows read from the store per statement.
constexpr size_t kReadChunk = 1000;

// A run to fill for records of fields each: the one kept when no one else
// holds it (the caller gives up given), a new one otherwise.
Cursor::Values& Renewed(std::shared_ptr<Cursor::Values>& run, const Cursor::Read& given, size_t records,
                        size_t fields) {
  if (!run || run.use_count() - (given.run == run ? 1 : 0) != 1) run = std::make_shared<Cursor::Values>();
  // Only a stored record's values and version are read, and its row sets them all.
  run->fields.resize(records * fields);
  run->stored.assign(records, 0);
  run->versions.resize(records);
  run->texts.Clear();
  run->wide = LibraryUsesWideStrings();
  return *run;
}

// Points read at the values of the record at place in run.
void Hand(const std::shared_ptr<Cursor::Values>& run, size_t place, size_t fields, Cursor::Read& read) {
  if (read.run != run) read.run = run;
  read.first = place * fields;
  read.record = place;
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

FoundList::FoundList(std::vector<int32_t> ids, std::vector<const ClassDef*> classes) {
  if (!classes.empty() && std::all_of(classes.begin(), classes.end(), [&](const ClassDef* c) { return c == classes[0]; })) {
    m_cls = classes[0];
    classes.clear();
  }
  m_ids = std::make_shared<const std::vector<int32_t>>(std::move(ids));
  m_classes = std::move(classes);
}

FoundList Search(Transaction& transaction, const Query& query, const Predicate* also,
                 const std::vector<FieldPath>* fields, RecordValues* carried) {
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
  std::vector<int32_t> foundIds;
  std::vector<const ClassDef*> foundClasses;
  const auto add = [&](const Found& f) {
    foundIds.push_back(f.id);
    foundClasses.push_back(f.cls);
  };

  // Every stored object of the classes, nothing changed: the store's own id
  // lists, shared when one class holds them all.
  if (unchanged && conjuncts.empty() && keys.empty()) {
    std::vector<std::pair<Storage::SharedIds, const ClassDef*>> lists;
    for (const ClassDef* c : query.cls->SelfAndDescendants())
      if (Storage::SharedIds ids = store.IdsOfClass(*c); !ids->empty()) lists.emplace_back(std::move(ids), c);
    if (lists.empty()) return {};
    if (lists.size() == 1) return FoundList(std::move(lists[0].first), lists[0].second);
    std::vector<Found> all;
    for (const auto& [ids, c] : lists)
      for (int32_t id : *ids) all.push_back({id, c});
    std::sort(all.begin(), all.end(), [](const Found& a, const Found& b) { return a.id < b.id; });
    for (const Found& f : all) add(f);
    return FoundList(std::move(foundIds), std::move(foundClasses));
  }

  // The store answers the whole search (it runs a statement for it): the
  // fields come with its hits, a value per hit and field from hit * fields on.
  std::vector<const FieldPath*> carry;
  if (carried && fields && unchanged && here.empty() && keysInStore && !(inStore.empty() && keys.empty()) &&
      std::all_of(fields->begin(), fields->end(), [&](const FieldPath& f) { return store.CanSearch(f); }))
    for (const FieldPath& f : *fields) carry.push_back(&f);
  std::vector<OAField> carriedByHit;
  std::vector<qint64> versionByHit;
  const bool wide = LibraryUsesWideStrings();
  const auto carryHit = [&](const StoredRow& row) {
    for (size_t i = 0; i < carry.size(); ++i)
      carriedByHit.push_back(row.Out(int(i), carry[i]->type, carried->texts, wide));
    versionByHit.push_back(row.Version());
  };
  const RowVisitor carryVisitor(carryHit);

  // What was found, with its keys: keys.size() values an entry from key on
  // in keyValues; hit: its place among the store's hits.
  struct Entry {
    Found found;
    size_t key;
    size_t hit = 0;
  };
  std::vector<Entry> entries;
  std::vector<QVariant> keyValues;
  auto consider = [&](const Row& row, const std::vector<const Predicate*>& checks) {
    for (const Predicate* p : checks)
      if (!p->Matches(transaction, row)) return;
    entries.push_back({{row.id, row.cls}, keyValues.size()});
    for (const FieldPath* key : keys) keyValues.push_back(VisibleValue(transaction.Value(row, *key), key->type));
  };

  Storage::Hits stored = store.Search(*query.cls, inStore, keysInStore ? keys : decltype(keys){}, carry,
                                     carry.empty() ? nullptr : &carryVisitor);
  // What a change set touched is judged below, as the transaction has it.
  const auto touched = [&](const Storage::Hit& hit) { return !unchanged && transaction.Changed(hit.id); };
  // Nothing to judge here and nothing to sort by: the store's objects in id order.
  if (unchanged && here.empty() && keys.empty()) {
    const auto byId = [](const Storage::Hit& a, const Storage::Hit& b) { return a.id < b.id; };
    if (!std::is_sorted(stored.hits.begin(), stored.hits.end(), byId))
      std::sort(stored.hits.begin(), stored.hits.end(), byId);
    for (const Storage::Hit& hit : stored.hits) add({hit.id, hit.cls});
    return FoundList(std::move(foundIds), std::move(foundClasses));
  }
  if (here.empty() && keysInStore) {
    entries.reserve(stored.hits.size());
    for (size_t i = 0; i < stored.hits.size(); ++i)
      if (!touched(stored.hits[i])) entries.push_back({{stored.hits[i].id, stored.hits[i].cls}, i * keys.size(), i});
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
  foundIds.reserve(entries.size());
  foundClasses.reserve(entries.size());
  std::set<std::vector<QVariant>, KeyLess> seen;
  for (const Entry& entry : entries) {
    const auto distinct = keyValues.begin() + qsizetype(entry.key + query.sortKeys.size());
    if (!query.distinctKeys.empty() &&
        !seen.insert(std::vector<QVariant>(distinct, distinct + qsizetype(query.distinctKeys.size()))).second)
      continue;
    add(entry.found);
    if (!carry.empty()) {
      const auto from = carriedByHit.begin() + qsizetype(entry.hit * carry.size());
      carried->fields.insert(carried->fields.end(), from, from + qsizetype(carry.size()));
      carried->versions.push_back(versionByHit[entry.hit]);
    }
  }
  if (!carry.empty()) {
    carried->stored.assign(foundIds.size(), 1);
    carried->wide = wide;
  }
  return FoundList(std::move(foundIds), std::move(foundClasses));
}

// Cursor ----------------------------------------------------------------------------

Cursor::Cursor(std::shared_ptr<Transaction> transaction, Query query, std::vector<FieldPath> fields,
               Restriction restriction)
    : m_transaction(std::move(transaction)),
      m_store(m_transaction->Data().Store()),
      m_query(std::move(query)),
      m_fields(std::move(fields)),
      m_restriction(std::move(restriction)) {
  Refresh();
}

void Cursor::Refresh() {
  const int32_t current = CurrentId();
  const std::unique_ptr<Predicate> also = m_restriction ? m_restriction(*m_transaction) : nullptr;
  auto carried = std::make_shared<Values>();
  m_found = Search(*m_transaction, m_query, also.get(), &m_fields, carried.get());
  m_places.clear();
  m_blockSize = 0;
  // The search carried the fields of every record: they are one block.
  if (!m_found.empty() && carried->stored.size() == m_found.size()) {
    m_block = std::move(carried);
    m_blockSize = m_found.size();
    m_blockStart = 0;
    m_blockAt = m_store.Changes();
  }
  size_t place = 0;
  while (current >= 0 && place < m_found.size() && m_found[place].id != current) ++place;
  m_on = current >= 0 && place < m_found.size();
  // A current record that left: the cursor stands before the one that followed it.
  m_pos = m_on ? place : std::min(m_pos, m_found.size());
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

int32_t Cursor::CurrentValues(Read& read) {
  if (!m_on) {
    read = {};
    return m_pos == 0 ? OA_BEFORE_FIRST : m_pos >= m_found.size() ? OA_AFTER_LAST : OA_RECORD_NOT_FOUND;
  }
  ValuesAt(m_pos, read);
  if (!read.run) return OA_RECORD_NOT_FOUND;
  if (ReadWriteTransaction* writable = m_transaction->Writable()) writable->NoteRead(CurrentId(), read.Version());
  return OA_OK;
}

bool Cursor::BlockCurrent() const {
  return m_block->wide == LibraryUsesWideStrings() && m_blockAt == m_store.Changes();
}

bool Cursor::NextInRun(Read& read) {
  const size_t next = m_pos + 1;
  if (!m_on || read.run != m_block || next < m_blockStart || next >= m_blockStart + m_blockSize) return false;
  const size_t place = next - m_blockStart;
  if (!m_block->stored[place] || !BlockCurrent() || m_transaction->Changed(m_found[next].id)) return false;
  m_pos = next;
  read.first = place * m_fields.size();
  read.record = place;
  if (ReadWriteTransaction* writable = m_transaction->Writable()) writable->NoteRead(m_found[next].id, read.Version());
  return true;
}

int32_t Cursor::SetValues(FieldValues values, std::optional<qint64> readVersion) {
  ReadWriteTransaction* writable = m_transaction->Writable();
  if (!writable) return OA_READ_ONLY_GRANTED;
  if (!m_on) return OA_RECORD_NOT_FOUND;
  // Without the caller's version: the transaction's last read of the object, through this cursor or another handle.
  const int32_t status = writable->Set(CurrentId(), values, CurrentClass(), readVersion);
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

Cursor::Ahead Cursor::RunAhead(const Read& read) const {
  Ahead ahead;
  const size_t next = m_pos + 1;
  if (!m_on || !read.run || read.run != m_block || next < m_blockStart || m_transaction->Writable() ||
      !m_transaction->Unchanged() || !BlockCurrent())
    return ahead;
  const size_t first = next - m_blockStart;
  size_t end = first;
  while (end < m_blockSize && m_block->stored[end]) ++end;
  if (end == first) return ahead;
  const size_t fields = m_fields.size();
  ahead.ids = m_found.Ids() + next;
  ahead.values = m_block->fields.data() + first * fields;
  ahead.versions = m_block->versions.data() + first;
  ahead.fields = fields;
  ahead.count = end - first;
  return ahead;
}

void Cursor::ValuesAt(size_t index, Read& read) {
  const size_t fields = m_fields.size();
  // What a change set holds is read anew: it may have changed since the block was fetched.
  if (m_transaction->Changed(m_found[index].id)) {
    const std::optional<Row> row = m_transaction->Read(m_found[index].id);
    if (!row) {
      read = {};
      return;
    }
    Values& fresh = Renewed(m_fresh, read, 1, fields);
    for (size_t i = 0; i < fields; ++i)
      fresh.fields[i] = OutField(m_fields[i].type, m_transaction->Value(*row, m_fields[i]), fresh.texts, fresh.wide);
    fresh.stored[0] = 1;
    fresh.versions[0] = row->version;
    Hand(m_fresh, 0, fields, read);
    return;
  }
  if (index < m_blockStart || index >= m_blockStart + m_blockSize || !BlockCurrent()) {
    const size_t size = size_t(m_fetchSize);
    // Reading backwards fetches the block that ends here.
    const bool backwards = m_blockSize > 0 && index + 1 == m_blockStart;
    const size_t from = backwards ? (index + 1 > size ? index + 1 - size : 0) : index;
    FetchBlock(from, std::min(m_found.size(), from + size), read);
  }
  if (!m_block->stored[index - m_blockStart]) {
    read = {};
    return;
  }
  Hand(m_block, index - m_blockStart, fields, read);
}

namespace {

// The ids of a run of found objects by class, with their places in the run.
// The store hands rows over in the order of the ids it was given, some
// perhaps missing: each row's place is found by walking on.
struct BlockPlaces {
  BlockPlaces(const FoundList& found, size_t from, size_t to) {
    size_t last = 0;  // the class of the id before
    for (size_t i = from; i < to; ++i) {
      if (byClass.empty() || byClass[last].cls != found[i].cls) {
        last = 0;
        while (last < byClass.size() && byClass[last].cls != found[i].cls) ++last;
        if (last == byClass.size()) byClass.push_back({found[i].cls, {}, {}, 0});
      }
      byClass[last].ids.push_back(found[i].id);
      byClass[last].places.push_back(i - from);
    }
  }
  struct Ids {
    const ClassDef* cls;
    std::vector<int32_t> ids;
    std::vector<size_t> places;
    size_t next = 0;  // of the row to come
    size_t Place(int32_t id) {
      while (ids[next] != id) ++next;
      return places[next++];
    }
  };
  std::vector<Ids> byClass;
};

}  // namespace

const Cursor::Layout& Cursor::LayoutOf(const ClassDef& cls) {
  if (m_layout.cls == &cls) return m_layout;
  const size_t fields = m_fields.size();
  m_layout.cls = &cls;
  m_layout.direct.assign(fields, -1);
  m_layout.types.resize(fields);
  m_layout.read.assign(cls.fields.size(), false);
  m_layout.inPlace = true;
  for (size_t i = 0; i < fields; ++i) {
    m_layout.types[i] = m_fields[i].type;
    const std::optional<int> index = RowField(cls, m_fields[i]);
    if (!index) {
      m_layout.inPlace = false;
      continue;
    }
    if (*index >= 0) m_layout.read[size_t(*index)] = true, m_layout.direct[i] = *index;
  }
  return m_layout;
}

void Cursor::FetchBlock(size_t from, size_t to, const Read& given) {
  const size_t fields = m_fields.size();
  // The block holds no records until it is read whole.
  m_blockSize = 0;
  Values& block = Renewed(m_block, given, to - from, fields);
  // Fields read from the row itself in place go straight into the block; any other path reads whole rows.
  const auto scan = [&](const Layout& layout, std::span<const int32_t> ids, auto&& placeOf) {
    m_store.Scan(*layout.cls, ids, &layout.read, [&](const StoredRow& row) {
      const size_t place = placeOf(row.Id());
      block.stored[place] = 1;
      block.versions[place] = row.Version();
      row.OutMany(layout.direct.data(), layout.types.data(), fields, &block.fields[place * fields], block.texts,
                  block.wide);
    });
  };
  // One class holds every record: the store hands the rows in the order of the ids, some perhaps missing.
  if (const int32_t* ids = m_found.OneClassIds()) {
    const Layout& layout = LayoutOf(*m_found[from].cls);
    if (layout.inPlace) {
      m_store.ScanOut(*layout.cls, std::span<const int32_t>(ids + from, to - from), layout.read,
                      {layout.direct.data(), layout.types.data(), fields, block.stored.data(), block.versions.data(),
                       block.fields.data(), &block.texts, block.wide});
      m_blockStart = from;
      m_blockSize = to - from;
      m_blockAt = m_store.Changes();
      return;
    }
  }
  BlockPlaces run(m_found, from, to);
  for (auto& places : run.byClass) {
    const ClassDef* cls = places.cls;
    if (const Layout& layout = LayoutOf(*cls); layout.inPlace) {
      scan(layout, places.ids, [&](int32_t id) { return places.Place(id); });
      continue;
    }
    for (const Row& row : m_store.ReadMany(*cls, places.ids)) {
      const size_t place = places.Place(row.id);
      block.stored[place] = 1;
      block.versions[place] = row.version;
      for (size_t i = 0; i < fields; ++i)
        PutField(block.fields[place * fields + i],
                 OutField(m_fields[i].type, m_transaction->Value(row, m_fields[i]), block.texts, block.wide));
    }
  }
  m_blockStart = from;
  m_blockSize = to - from;
  m_blockAt = m_store.Changes();
}

std::vector<std::optional<Row>> Cursor::Fetch(size_t from, size_t to) {
  std::vector<std::optional<Row>> rows(to - from);
  BlockPlaces run(m_found, from, to);
  for (auto& places : run.byClass)
    for (Row& row : m_store.ReadMany(*places.cls, places.ids))
      rows[places.Place(row.id)] = std::move(row);
  return rows;
}

}  // namespace orvane
