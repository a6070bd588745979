/*
 * Records what a reader depended on and decides whether later changes could alter it. While a
 * NotingReads lives, the database's reads pointer leads to its ReadSet; the two TouchedBy tests
 * then compare that set with a commit's changes or with a bare list of objects. Where details are
 * lacking, both answer true.
 */
#include "orvane/server/ReadSet.h"

#include <algorithm>

#include "orvane/server/Schema.h"
#include "orvane/server/Server.h"
#include "orvane/server/Transaction.h"

namespace orvane {

void ReadSet::NoteMembers(const FieldDef& index) {
  if (index.IsLinkIndex() || index.IsPairIndex()) {
    links = true;
  } else if (index.IsComplementIndex()) {
    links = true;
    // Members here also change when objects of the related class come or go, without a link
    // changing.
    extents.insert(index.related);
  } else if (index.related) {
    searches.insert({index.related, index.related->Field(index.detailField)});
  }
}

namespace {

// A null or unindexed field counts as written, so a search on it is touched by any write to its
// class. Indexes from 63 up share the top bit: field 70 tests bit 63, as field 64 does.
bool FieldWritten(const ChangeSet::Object& object, const FieldDef* field) {
  const int index = field ? object.cls->FieldIndex(field) : -1;
  return index < 0 || (object.written & (uint64_t(1) << std::min(index, 63)));
}

}  // namespace

bool ReadSet::TouchedBy(const ChangeSet& changes) const {
  if (everyCommit || (links && !changes.links.empty())) return true;
  bool touched = false;
  changes.objects.ForEach([&](int32_t id, const ChangeSet::Object& object) {
    // Returning only skips this object; the walk itself goes on.
    if (touched) return;
    const ClassDef& cls = *object.cls;
    const auto isA = [&](const ClassDef* c) { return cls.IsA(c); };
    // A new or destroyed object joins or leaves every extent and search of its class.
    const bool joinsOrLeaves = object.destroyed || object.Created();
    touched = objects.contains(id) || std::any_of(rows.begin(), rows.end(), isA) ||
              (joinsOrLeaves && std::any_of(extents.begin(), extents.end(), isA)) ||
              std::any_of(searches.begin(), searches.end(), [&](const auto& search) {
                return cls.IsA(search.first) && (joinsOrLeaves || FieldWritten(object, search.second));
              });
  });
  return touched;
}

bool ReadSet::TouchedBy(const OtherObjects& others) const {
  if (others.Empty()) return false;
  if (others.whole || everyCommit || links) return true;
  const bool byClass = !rows.empty() || !extents.empty() || !searches.empty();
  for (const auto& [id, cls] : others.objects) {
    if (objects.contains(id)) return true;
    if (!byClass) continue;
    if (!cls) return true;  // gone: it may have left an extent or search
    const auto isA = [&](const ClassDef* c) { return cls->IsA(c); };
    // Written fields aren't known here, so a class match alone touches a search.
    if (std::any_of(rows.begin(), rows.end(), isA) || std::any_of(extents.begin(), extents.end(), isA) ||
        std::any_of(searches.begin(), searches.end(), [&](const auto& search) { return cls->IsA(search.first); }))
      return true;
  }
  return false;
}

// The outer set is put back on destruction, so nested scopes must end in reverse order; reads
// noted in the inner set aren't added to the outer.
NotingReads::NotingReads(Database& database, ReadSet& reads) : m_database(database), m_outer(database.reads) {
  database.reads = &reads;
}

NotingReads::~NotingReads() { m_database.reads = m_outer; }

}  // namespace orvane
