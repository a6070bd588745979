// A store that keeps the class of every stored object in memory: the class
// index and the id lists of each class, and what is answered from them.
#pragma once

#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "orvane/server/IdMap.h"
#include "orvane/server/Schema.h"
#include "orvane/server/Storage.h"

namespace orvane {

// An object's class and version as the class index in memory holds them.
struct Indexed {
  const ClassDef* cls = nullptr;
  qint64 version = 0;
};

class IndexedStorage : public Storage {
 public:
  std::vector<int32_t> Extent(const ClassDef& cls) override {
    Reading();
    std::vector<int32_t> ids;
    for (const ClassDef* c : cls.SelfAndDescendants()) {
      const std::vector<int32_t>& own = IdsOf(*c);
      const auto from = ids.size();
      ids.insert(ids.end(), own.begin(), own.end());
      std::inplace_merge(ids.begin(), ids.begin() + qsizetype(from), ids.end());
    }
    return ids;
  }

  SharedIds IdsOfClass(const ClassDef& cls) override {
    Reading();
    IdsOf(cls);
    return m_ids[&cls].ids;
  }

  std::optional<qint64> Version(const ClassDef& cls, int32_t id) override {
    Reading();
    const Indexed stored = Classes().Value(id);
    if (stored.cls != &cls) return std::nullopt;
    return stored.version;
  }

  int32_t NextFreeId() override {
    Reading();
    Classes();
    // Past the last 32-bit id there is none: the highest one says so rather than wrapping.
    return int32_t(std::min<qint64>(qint64(m_highestId) + 1, std::numeric_limits<int32_t>::max()));
  }

  bool CanSearch(const Predicate& predicate) const override {
    switch (predicate.kind) {
      case Predicate::And:
      case Predicate::Or: return CanSearch(*predicate.left) && CanSearch(*predicate.right);
      case Predicate::CompareFields: return CanSearch(predicate.path) && CanSearch(predicate.other);
      case Predicate::Compare: return CanSearch(predicate.path);
      case Predicate::Match: return CanMatch(predicate);
      case Predicate::IdIn: return true;
      case Predicate::Contains: return false;
    }
    return false;
  }

  bool CanSearch(const FieldPath& path) const override {
    // Counts and references computed from their referrers have no column.
    return std::none_of(path.steps.begin(), path.steps.end(), [](const PathStep& step) {
      return step.kind == PathStep::Count || (step.field && step.field->IsReverseReference());
    });
  }

 protected:
  // The class and version of every stored object by id, read on first need.
  virtual IdMap<Indexed>& Classes() = 0;
  // Before a read: the store's own read transaction and what other writers did.
  virtual void Reading() = 0;
  // Whether the store's SQL matches the pattern of a Match predicate.
  virtual bool CanMatch(const Predicate& match) const { return CanSearch(match.path); }

  // The id a row is inserted with: its own, or (none) the one after the highest.
  int32_t IdToInsert(const StoredRow& row) {
    const IdMap<Indexed>& classes = Classes();
    int32_t id = row.Id();
    if (id < 0) {
      if (m_highestId == std::numeric_limits<int32_t>::max()) throw StorageError("no record id is left");
      id = m_highestId + 1;
    }
    if (classes.Contains(id)) throw StorageError("the record id is taken");
    return id;
  }

  // An inserted object into the class index and its class's list.
  void IndexInserted(const ClassDef& cls, int32_t id, qint64 version) {
    m_classes.Add(id, {&cls, version});
    m_ids[&cls].Add(id);
  }

  // The members of an index that is neither a link nor a pair index.
  std::vector<int32_t> MembersOfOther(const FieldDef& index, int32_t masterId) {
    if (index.IsComplementIndex()) {
      std::vector<int32_t> all = Extent(*index.related), held = Members(*index.complementOf, masterId), rest;
      std::sort(all.begin(), all.end());
      std::set_difference(all.begin(), all.end(), held.begin(), held.end(), std::back_inserter(rest));
      return rest;
    }
    if (index.IsThroughIndex()) throw StorageError("an index through another is read by a transaction");
    return FindByField(*index.related, *index.related->Field(index.detailField), qint64(masterId), false);
  }

  // Every object of the classes, in id order, from the class index.
  Hits AllOf(const ClassDef& cls) {
    Hits found;
    const auto byId = [](const Hit& a, const Hit& b) { return a.id < b.id; };
    for (const ClassDef* c : cls.SelfAndDescendants()) {
      const std::vector<int32_t>& ids = IdsOf(*c);
      const auto from = found.hits.size();
      found.hits.reserve(from + ids.size());
      for (int32_t id : ids) found.hits.push_back({id, c});
      std::inplace_merge(found.hits.begin(), found.hits.begin() + qsizetype(from), found.hits.end(), byId);
    }
    return found;
  }

  // The ids of the objects of one class (not its descendants) in id order,
  // kept with the class index: added to at each insert, taken again from the
  // index after a removal.
  struct ClassIds {
    std::shared_ptr<std::vector<int32_t>> ids = std::make_shared<std::vector<int32_t>>();
    bool sorted = true;   // false: an id came in below a higher one
    bool current = true;  // false: an id listed may be gone
    // The list to change: a copy when a reader holds it.
    std::vector<int32_t>& Writable() {
      if (ids.use_count() > 1) ids = std::make_shared<std::vector<int32_t>>(*ids);
      return *ids;
    }
    // An id new to the class, listed last.
    void Add(int32_t id) {
      std::vector<int32_t>& list = Writable();
      if (!list.empty() && id < list.back()) sorted = false;
      list.push_back(id);
    }
  };

  const std::vector<int32_t>& IdsOf(const ClassDef& cls) {
    auto& classes = Classes();
    ClassIds& own = m_ids[&cls];
    if (!own.current) {
      std::vector<int32_t>& ids = own.Writable();
      ids.clear();
      classes.ForEach([&](int32_t id, const Indexed& stored) {
        if (stored.cls == &cls) ids.push_back(id);
      });
      own.current = true;
      own.sorted = false;
    }
    if (!own.sorted) {
      std::vector<int32_t>& ids = own.Writable();
      std::sort(ids.begin(), ids.end());
      own.sorted = true;
    }
    return *own.ids;
  }

  // Puts back the index entry of id as it was before a change (cls null: none).
  void UndoIndexChange(int32_t id, const Indexed& before) {
    const Indexed now = m_classes.Value(id);
    if (now.cls) m_classes.Erase(id);
    if (before.cls) m_classes.Add(id, before);
    if (now.cls && !before.cls) {
      // An insert: its id was added last to its class's list.
      ClassIds& own = m_ids[now.cls];
      std::vector<int32_t>& ids = own.Writable();
      if (!ids.empty() && ids.back() == id)
        ids.pop_back();
      else
        own.current = false;
    }
    // A removal put back: its class's list may have been read again without it.
    if (before.cls && !now.cls) m_ids[before.cls].current = false;
  }

  IdMap<Indexed> m_classes;  // no allocation per id
  std::unordered_map<const ClassDef*, ClassIds> m_ids;  // read with m_classes
  int32_t m_highestId = 0;
};

}  // namespace orvane
