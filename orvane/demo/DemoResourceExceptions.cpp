/*
 * Reads the production resources with their applied setup classes into memory, then writes
 * exceptions and start values from that copy. One resource without setup classes has to remain, so
 * when every resource has some, the last one loses its links before the writing starts. The steps
 * depend on that order, because the writing loop skips a resource by its list in memory, not by
 * the database.
 */
#include "orvane/demo/DemoResourceExceptions.h"

#include <vector>

#include "orvane/demo/DemoData.h"
#include "orvane/demo/DemoWriter.h"

namespace orvane::demo {
namespace resources {

struct Resource {
  int32_t id = 0;
  int32_t units = 1;
  std::vector<int32_t> applied;  // its setup classes, in id order
};

// The members of the master's index, as the transaction has them.
std::vector<int32_t> Members(OAHandle trn, int32_t master, const char* index, const char* className) {
  const OAString fields[] = {"id"};
  const OAHandle cursor = OACreateChildCursor(master, trn, index, className, fields, 1, OA_NULL_HANDLE);
  // A cursor that could not be made throws with the index's name, so it does not pass for a master
  // without members.
  if (cursor == OA_NULL_HANDLE) throw Failure(OAGetLastCursorError(), QStringLiteral("reading %1").arg(index));
  std::vector<int32_t> ids;
  OARecordValues record{};
  while (OAGetNextRecord(cursor, &record) == OA_OK) ids.push_back(record.recordId);
  OAReleaseCursor(cursor);
  return ids;
}

}  // namespace resources

void MakeResourceExceptions(Writer& w) {
  using namespace resources;
  std::vector<Resource> all;
  w.ForEach("BOProductionResource", {"defNbrUnits"}, [&](int32_t id, const OAField* values) {
    all.push_back({id, values[0].value.asInt, {}});
  });
  for (Resource& r : all) r.applied = Members(w.Trn(), r.id, "setupClassApplyPV", "BOSetupClass");
  bool someWithout = false;
  for (const Resource& r : all) someWithout = someWithout || r.applied.empty();
  if (!someWithout && !all.empty()) {
    Resource& last = all.back();
    for (int32_t cls : last.applied) OADestroyLink(w.Trn(), last.id, "setupClassApplyPV", cls);
    // The copy has to follow the database, else the loop below would still give this resource
    // exceptions and a start value.
    last.applied.clear();
  }
  for (const Resource& r : all) {
    if (r.applied.empty()) continue;
    w.Create("BOUnitException", Values()
                                    .Ref("productionResourceP", r.id)
                                    .Int("nbrUnits", r.units + 1)
                                    .Date("startDate", kHorizonStart + 10 * kDay)
                                    .Date("endDate", kHorizonStart + 17 * kDay));
    // The count differs from both the default and the first exception's: 3 units give 4 and then
    // 2, while 1 unit gives 2 and then 3, since 1 - 1 would leave none.
    w.Create("BOUnitException", Values()
                                    .Ref("productionResourceP", r.id)
                                    .Int("nbrUnits", r.units > 1 ? r.units - 1 : r.units + 2)
                                    .Date("startDate", kHorizonStart + 40 * kDay)
                                    .Date("endDate", 0));
    // Only the first applied class counts; when it has no values, the resource keeps its
    // exceptions but gets no start value.
    const std::vector<int32_t> values = Members(w.Trn(), r.applied.front(), "setupValuePV", "BOSetupValue");
    if (!values.empty())
      w.Create("BOStartValue",
               Values().Ref("productionResourceP", r.id).Ref("setupValueP", values.front()).Int("numberUnits", 1));
  }
}

}  // namespace orvane::demo
