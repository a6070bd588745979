#pragma once
// The demo planning databases: a plant's data made from a seed and a size,
// written through the client library (transactions and batches) into a new
// database of the embedded object server.

#include <QtCore/QString>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "orvanedemo_export.h"

namespace orvane::demo {

enum class Size { Small, Large };

// "small" or "large"; false for another text.
ORVANEDEMO_EXPORT bool ParseSize(const QString& text, Size* size);

// The users the demo database has: an administrator, a planner who may
// change the plan and a viewer who may only read it; their passwords must be
// given.
inline constexpr const char* kAdministrator = "admin";
inline constexpr const char* kPlanner = "planner";
inline constexpr const char* kViewer = "viewer";
// And a clerk who may change the plan but has no access to the buyers and
// planners (class BOBuyerPlanner); it logs on only when the password file
// gives it a password.
inline constexpr const char* kClerk = "clerk";
// And a dispatcher who may change the plan but has no access to the planned
// supply orders (class BOPlannedSupplyOrder, so neither to their status) in
// the actual plan; it logs on like the clerk.
inline constexpr const char* kDispatcher = "dispatcher";

// The scenario the demo database has beside the actual plan: a copy of the
// plan to try changes in.
inline constexpr const char* kScenario = "What-If";
// More scenarios: a restricted one of the planner with a public child, a
// private one of the clerk.
inline constexpr const char* kPlannerScenario = "Planner Trial";
inline constexpr const char* kPlannerChildScenario = "Planner Trial B";
inline constexpr const char* kClerkScenario = "Clerk Draft";

// The plan's horizon: 26 weeks from Monday 2027-01-04 00:00 UTC, which is also
// the last on-hand update.
inline constexpr int64_t kHorizonStart = 1799020800;
inline constexpr int64_t kHorizonEnd = kHorizonStart + 26 * 7 * 86400;

struct Options {
  Size size = Size::Small;
  uint64_t seed = 1;
  QString database;      // a new database's name
  QString schema = QStringLiteral("Orvane");  // the server's schema it is made under
  QString passwordFile;  // "user<TAB>password" lines for the three users, perhaps the clerk
  // Called between the steps with the share done (0 to 100) and the step's name.
  std::function<void(int percent, const QString& step)> progress;
};

struct Made {
  std::vector<std::pair<QString, long>> objectsPerClass;  // in the order they were made
  long objects = 0;
  double seconds = 0;
  // Of them, writing the plan; the rest makes the database with its users'
  // password hashes and logs on.
  double writingSeconds = 0;
};

// Makes the database on the running embedded server (in its data folder),
// with the library's strings in UTF-8 (OAUseWideStrings(0), the default):
// 0, or a status with error saying why; then no database is left.
ORVANEDEMO_EXPORT int32_t CreateDemoDatabase(const Options& options, Made* made, QString* error);

}  // namespace orvane::demo
