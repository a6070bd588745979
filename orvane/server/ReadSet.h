#pragma once
// What a reading of the stored database looked at: the objects read, the
// searches by field, the class extents, the classes read whole and the links.
// A commit that touches none of them leaves the reading's answer as it was,
// so the reading need not run again. The root transaction notes its reads
// while the database has a read set (Database::reads; NotingReads).

#include "orvaneapi_export.h"
#include <cstdint>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

namespace orvane {

class Database;
struct ChangeSet;
struct ClassDef;
struct FieldDef;

// What other writers of the store (other server processes) committed: each
// object's id with its class as stored now (null when it is gone or its class
// is not known), or whole when the store cannot tell which objects. Their
// fields and links are not known.
struct OtherObjects {
  bool whole = false;
  std::vector<std::pair<int32_t, const ClassDef*>> objects;
  bool Empty() const { return !whole && objects.empty(); }
};

struct ORVANEAPI_EXPORT ReadSet {
  std::unordered_set<int32_t> objects;  // read, or their version or class asked
  std::set<std::pair<const ClassDef*, const FieldDef*>> searches;  // by the value of the field
  std::set<const ClassDef*> extents;  // the ids of every object of the class
  std::set<const ClassDef*> rows;     // every object of the class read whole
  bool links = false;                 // members of an N-N index
  bool everyCommit = false;           // something no commit tells (the clock): read again after each

  void NoteMembers(const FieldDef& index);
  // Whether the changes may answer one of the reads otherwise.
  bool TouchedBy(const ChangeSet& changes) const;
  // The same for other writers' objects: any field of each may have been
  // written, and links changed with them.
  bool TouchedBy(const OtherObjects& others) const;
};

// The store reads through the database's root transactions are noted in the
// read set while this lasts.
class ORVANEAPI_EXPORT NotingReads {
 public:
  NotingReads(Database& database, ReadSet& reads);
  ~NotingReads();
  NotingReads(const NotingReads&) = delete;
  NotingReads& operator=(const NotingReads&) = delete;

 private:
  Database& m_database;
  ReadSet* m_outer;
};

}  // namespace orvane
