#pragma once
// The security model: domains of secured things (operations, users, classes,
// members, transaction kinds) with groups of them, and privileges made of
// argument rows that allow or deny an operation request. A request matches a
// privilege when each of its argument rows matches ("equal": the value is
// the row's entry or lies in a group holding it, through groups of groups;
// "different": not); among the matching privileges those without a matching
// exception decide, and a deny among them wins; no match denies.

#include <QtCore/QString>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace orvane {

class Database;
struct ClassDef;
struct FieldDef;

enum class Operation : uint8_t { Get = 1, Set = 2, Add = 4, Del = 8 };

// The class and field operations one user is allowed, in the actual plan and in scenarios.
class AccessRights {
 public:
  bool Allows(Operation op, const ClassDef& cls, bool actualPlan) const;
  // For a field of cls (inherited or its own).
  bool Allows(Operation op, const ClassDef& cls, const FieldDef& field, bool actualPlan) const;
  // Whether any class allows a write where the user works.
  bool WritesSomething(bool actualPlan) const { return m_writes[actualPlan ? 0 : 1]; }
  // Whether some class or field denies Get where the user works: reads need looking at.
  bool HidesSomething(bool actualPlan) const { return m_hides[actualPlan ? 0 : 1]; }

 private:
  friend class Privileges;
  struct ClassEntry {
    uint8_t ops[2] = {0, 0};           // actual plan, scenario: Operation bits
    std::vector<uint8_t> fields[2];    // by field index
  };
  std::unordered_map<const ClassDef*, ClassEntry> m_classes;
  bool m_writes[2] = {false, false};
  bool m_hides[2] = {false, false};
};

// The privileges stored in a database, read once.
class Privileges {
 public:
  // Entry ids of a request; -1 where the request names none.
  struct Request {
    int32_t operation = -1, user = -1, cls = -1, member = -1, kind = -1;
  };
  // None when the database holds no privilege.
  static std::optional<Privileges> Read(Database& database);
  bool Allows(const Request& request) const;
  // Every class's and field's operations for the user.
  std::shared_ptr<const AccessRights> RightsOf(int32_t userId) const;

 private:
  enum Domain { kOperation, kUser, kClass, kMember, kKind, kNoDomain };
  struct Argument {
    Domain domain;
    int32_t entry;
    bool equal;
  };
  struct Privilege {
    int32_t id;
    bool allow;
    int32_t exceptionOf;
    std::vector<Argument> arguments;
  };
  // The entry and every group holding it, through groups of groups.
  const std::unordered_set<int32_t>& Closure(int32_t entry) const;
  bool Matches(const Privilege& privilege, const int32_t (&values)[5]) const;
  // Allows, with the matching privileges gathered in matching (cleared first).
  bool Allows(const Request& request, std::vector<const Privilege*>& matching) const;

  std::vector<Privilege> m_privileges;
  std::multimap<int32_t, int32_t> m_groupsOf;  // entry -> groups it belongs to
  mutable std::unordered_map<int32_t, std::unordered_set<int32_t>> m_closures;
  std::map<QString, int32_t> m_operations;     // "Get" ... -> entry
  std::map<QString, int32_t> m_classes;        // class name -> SYSClass entry
  std::map<std::pair<int32_t, QString>, int32_t> m_members;  // (SYSClass entry, field name) -> SYSMember entry
  int32_t m_actualPlan = -1, m_scenario = -1;  // SYSTrnKind entries
  std::shared_ptr<const class Schema> m_schema;
};

// Makes what the security model needs and the database lacks: a SYSClass per
// class, a SYSMember per field, the operations Get, Set, Add and Del with
// their arguments, the operation groups "Read" and "Write", and the
// transaction kinds "Actual Plan" and "Scenario". Straight into the store.
void AddSecurityDomains(Database& database);

}  // namespace orvane
