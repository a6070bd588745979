#pragma once
// Searches and cursors through a transaction. A search asks the store for
// what it can evaluate (only for what no change set on the way down touched,
// and through other objects only when nothing is changed at all), evaluates
// the rest in C++ on rows as the transaction reads them, adds the changed
// objects that match, and orders the result. A cursor keeps one search's
// ordered ids, stands before, on or between its records, reads the current
// one's values through a buffer of stored rows fetched in blocks (what a change
// set holds is read anew each time), and searches again after each write
// through it, so a written record may move or leave it.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "orvane/server/Condition.h"
#include "orvane/server/OutValue.h"
#include "orvane/server/Storage.h"
#include "orvane/server/Transaction.h"

namespace orvane {

class Transaction;

struct Query {
  const ClassDef* cls = nullptr;  // with its descendants
  std::unique_ptr<Predicate> where;
  std::vector<FieldPath> sortKeys;
  std::vector<bool> descending;  // per sort key
  std::vector<FieldPath> distinctKeys;
};

struct Found {
  int32_t id;
  const ClassDef* cls;
};

// What a search found, in order: ids with one class for all of them or one
// class an id. A list of one class may be the store's own, shared.
class FoundList {
 public:
  FoundList() = default;
  FoundList(Storage::SharedIds ids, const ClassDef* cls) : m_ids(std::move(ids)), m_cls(cls) {}
  FoundList(std::vector<int32_t> ids, std::vector<const ClassDef*> classes);

  size_t size() const { return m_ids ? m_ids->size() : 0; }
  bool empty() const { return size() == 0; }
  Found operator[](size_t i) const { return {(*m_ids)[i], m_classes.empty() ? m_cls : m_classes[i]}; }
  // The ids in order when one class holds them all; null otherwise.
  const int32_t* OneClassIds() const { return m_ids && m_classes.empty() ? m_ids->data() : nullptr; }
  // The ids in order.
  const int32_t* Ids() const { return m_ids ? m_ids->data() : nullptr; }

 private:
  Storage::SharedIds m_ids;
  std::vector<const ClassDef*> m_classes;  // an id; empty: all are m_cls
  const ClassDef* m_cls = nullptr;
};

// The values of a run of records as the library hands them out: a value
// per record and field, in the form of the library's string mode then.
struct RecordValues {
  std::vector<OAField> fields;
  std::vector<uint8_t> stored;  // per record; 0: gone (bytes: read on every record)
  std::vector<qint64> versions;  // per record: the version its values were read at
  TextArena texts;
  bool wide = false;
};

// The objects the query finds through the transaction (where and, when
// given, also): ordered by the sort keys, then by id; with distinct keys,
// the first of each combination only. When the store answers the whole
// search, carried (when given) gets the values of the fields for every
// object found, in that order; otherwise it stays empty.
FoundList Search(Transaction& transaction, const Query& query, const Predicate* also = nullptr,
                 const std::vector<FieldPath>* fields = nullptr, RecordValues* carried = nullptr);

class Cursor {
 public:
  // restriction: what a child cursor adds to the filter (rebuilt for every search).
  using Restriction = std::function<std::unique_ptr<Predicate>(Transaction&)>;
  Cursor(std::shared_ptr<Transaction> transaction, Query query, std::vector<FieldPath> fields,
         Restriction restriction = {});

  int32_t Count() const { return int32_t(m_found.size()); }
  // Statuses: 0 when on a record; 1011 and 1006 past the ends.
  int32_t First();
  int32_t Last();
  int32_t Next();
  int32_t Previous();
  // 0, or -4 for a sequence outside the cursor.
  int32_t GoTo(int32_t sequence);
  // 0, or 1007 for an id the cursor does not hold.
  int32_t GoToId(int32_t id);
  int32_t GoToFirstMatch(const Predicate& predicate);
  // -1 when not on a record.
  int32_t Position() const { return m_on ? int32_t(m_pos) : -1; }
  int32_t CurrentId() const { return m_on ? m_found[m_pos].id : -1; }
  const ClassDef* CurrentClass() const { return m_on ? m_found[m_pos].cls : nullptr; }
  using Values = RecordValues;
  // What a read hands out: the run the record lies in, which stays as it is
  // while held, and where the record's values start in it.
  struct Read {
    std::shared_ptr<const Values> run;
    size_t first = 0;
    size_t record = 0;  // the record's place in the run
    qint64 Version() const { return run->versions[record]; }
  };
  // 0, 1006 or 1011 off the ends, 1007 between records or when the record is
  // gone. read: the caller's earlier read, given up here.
  int32_t CurrentValues(Read& read);
  // Next, when the next record lies in read's run (the caller's last read)
  // and no change set holds it: read then points at its values. False, and
  // nothing moved, otherwise.
  bool NextInRun(Read& read);
  // The records after the current one that NextInRun would hand out from
  // read's run, for reads of a transaction that neither has changes nor notes
  // what it read (the root): as long as nothing else runs, each next read is
  // the next of them, in order (Skip). count 0: none.
  struct Ahead {
    const int32_t* ids = nullptr;
    const OAField* values = nullptr;  // a record's fields in turn
    const qint64* versions = nullptr;
    size_t fields = 0;
    size_t count = 0;
  };
  Ahead RunAhead(const Read& read) const;
  // Moves on by count records of the last RunAhead (of that many fields a
  // record), read pointing at the last one.
  void Skip(size_t count, size_t fields, Read& read) {
    m_pos += count;
    read.record = m_pos - m_blockStart;
    read.first = read.record * fields;
  }
  // Writes: the transaction's statuses; insert answers -11 when the new
  // object is outside the cursor, which then stays where it was. A write of
  // the current record is checked at the commit against the version it was
  // read at: readVersion when given, else the version of the transaction's
  // last read of it, through this cursor or another handle (none: the
  // version it has now).
  int32_t SetValues(FieldValues values, std::optional<qint64> readVersion = std::nullopt);
  int32_t Insert(FieldValues values, int32_t& id);
  int32_t DeleteCurrent();
  // TOVAPICompare of the two ids' places; invalid when one is not held.
  int32_t CompareIds(int32_t a, int32_t b) const;
  void SetFetchSize(int32_t rows) { m_fetchSize = std::max(1, rows); }

  const ClassDef& Class() const { return *m_query.cls; }
  const std::vector<FieldPath>& Fields() const { return m_fields; }

 private:
  void Refresh();
  // The stored rows at [from, to), whole (none: not stored).
  std::vector<std::optional<Row>> Fetch(size_t from, size_t to);
  // Fills m_block with the records at [from, to); given: a run the caller gives up.
  void FetchBlock(size_t from, size_t to, const Read& given);
  // The run of the record's values and where they start; no run when it is gone.
  void ValuesAt(size_t index, Read& read);

  std::shared_ptr<Transaction> m_transaction;
  Storage& m_store;  // the transaction's
  Query m_query;
  std::vector<FieldPath> m_fields;
  Restriction m_restriction;
  FoundList m_found;
  // The place of an id among m_found; built on first need after each search.
  const size_t* Place(int32_t id) const;
  mutable std::unordered_map<int32_t, size_t> m_places;
  // On a record at m_pos, or (m_on false) before the record at m_pos.
  size_t m_pos = 0;
  bool m_on = false;
  int32_t m_fetchSize = 50;
  size_t m_blockStart = 0, m_blockSize = 0;
  std::shared_ptr<Values> m_block;
  uint64_t m_blockAt = 0;  // the store's changes when m_block was read
  // Whether the block reads as the store and the library's string mode are now.
  bool BlockCurrent() const;
  std::shared_ptr<Values> m_fresh;  // a record a change set holds, read anew at each read
  // How a block reads the fields from rows of one class (the last one read).
  struct Layout {
    const ClassDef* cls = nullptr;
    bool inPlace = false;       // every field read from the row itself
    std::vector<int> direct;    // a field's index in the row; -1: a downcast that does not hold, null
    std::vector<int32_t> types;  // a field's type
    std::vector<bool> read;     // the row's fields read
  };
  const Layout& LayoutOf(const ClassDef& cls);
  Layout m_layout;
};

}  // namespace orvane
