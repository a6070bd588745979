/*
 * Builds the list of planning services a server can offer, each a name, an argument list, a check
 * and a body of work. Small readers turn positional arguments into ids, numbers, flags and request
 * structs, so the order of an argument list and the indices that read it must change together.
 * Most entries go through one wrapper, which checks and then works in two separate locked steps.
 * The requirements run is built by hand instead: it reads the plan under the lock, computes
 * outside it, and takes the lock again to write one level at a time. Final results go back as a
 * number, often a record id, while refusals are recorded on the transaction.
 */
#include "orvane/server/planning/PlanningServices.h"

#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <memory>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Transaction.h"
#include "orvane/server/planning/Allocations.h"
#include "orvane/server/planning/Atp.h"
#include "orvane/server/planning/Ctp.h"
#include "orvane/server/planning/Distribution.h"
#include "orvane/server/planning/Delivery.h"
#include "orvane/server/planning/LockPhase.h"
#include "orvane/server/planning/Requirements.h"
#include "orvane/server/planning/Selection.h"
#include "orvane/server/planning/Monitors.h"
#include "orvane/server/planning/Projection.h"
#include "orvane/server/planning/Reports.h"
#include "orvane/server/planning/SupplyPlanEdit.h"
#include "orvane/server/planning/PlanningEngine.h"
#include "orvane/server/planning/Replanning.h"
#include "orvane/server/planning/ResourceLoad.h"
#include "orvane/server/planning/CapacityLoad.h"
#include "orvane/server/planning/SourcingLoad.h"
#include "orvane/server/planning/UseUp.h"

namespace orvane::planning {

namespace {

// No value, or the invalid record id that clients send for none.
std::optional<int32_t> OptionalId(const ArgumentValue& a) {
  // Null and -1 both mean none; 0 is kept as an id like any other number.
  if (a.value.isNull() || a.value.toLongLong() == -1) return std::nullopt;
  return int32_t(a.value.toLongLong());
}
// Folds none back to -1, for mandatory ids: a missing one reaches the class test as -1 instead of
// needing a branch of its own.
int32_t Id(const ArgumentValue& a) { return OptionalId(a).value_or(-1); }
// Date-times are read through this too, as 64-bit numbers. A null value converts to 0, so an
// optional number whose absence matters has to be tested with isNull() first.
qint64 Integer(const ArgumentValue& a) { return a.value.toLongLong(); }
double Real(const ArgumentValue& a) { return a.value.toDouble(); }

using Arguments = std::vector<ArgumentValue>;

// An optional id is none or of the class.
bool NoneOr(PlanView& plan, const std::optional<int32_t>& id, const char* cls) { return !id || plan.IsA(*id, cls); }

// The last field tells a list from a single value; here it is false, and the argument is mandatory
// unless the caller says otherwise.
ArgumentDef Arg(const char* name, int32_t type, bool mandatory = true) {
  return ArgumentDef{QString::fromLatin1(name), mandatory, type, false};
}
// Lists are declared optional, so a routine has to cope with no elements at all.
ArgumentDef ListArg(const char* name, int32_t type) { return ArgumentDef{QString::fromLatin1(name), false, type, true}; }

// Elements are taken as they come: unlike OptionalId, a -1 in the list is kept and left to the
// routine's own check.
std::vector<int32_t> Ids(const ArgumentValue& a) {
  std::vector<int32_t> ids;
  for (const QVariant& v : a.elements) ids.push_back(int32_t(v.toLongLong()));
  return ids;
}
// An optional Boolean, its default when unset.
bool Flag(const ArgumentValue& a, bool unset) { return a.value.isNull() ? unset : a.value.toDouble() != 0; }

// What a routine differs in: whether it changes the plan (the "BR: "
// services, refused in a read-only transaction with 2079), whether the
// arguments fit (else the start answers 2080), and its work, done in one
// step under the server's lock. Refusals are recorded on the transaction.
struct Kind {
  // Handed on unchanged to the routine's definition; nothing in this wrapper acts on it.
  bool blocking = false;
  bool changesPlan = false;
  // A record id is the usual answer; routines that return a plain number set OA_TYPE_INTEGER, and
  // the master plan edit sets 0.
  int32_t returnType = OA_TYPE_RECORD_ID;
  const char* done;
};
// Wraps two callbacks into the check and answer closures of a service. Each closure takes the lock
// for itself, so fits and work get separate PlanView objects and work has to read again whatever
// it needs. Both closures capture by value because kind and the callbacks are gone by the time a
// service runs.
ServiceRoutine Routine(const char* name, std::vector<ArgumentDef> arguments, Kind kind,
                       std::function<bool(PlanView&, const Arguments&)> fits,
                       std::function<qint64(PlanView&, const Arguments&)> work) {
  auto check = [changesPlan = kind.changesPlan, fits](ServiceRun& run) {
    int32_t status = OA_OK;
    run.Locked([&](Transaction& t) {
      // Tested before the arguments, so a plan-changing routine on a read-only transaction is
      // refused without fits being called. A transaction with no writable side counts as
      // read-only.
      if (changesPlan && (!t.Writable() || t.Writable()->ReadOnly())) {
        status = OA_READ_ONLY_GRANTED;
      } else {
        PlanView plan(t);
        if (!fits(plan, run.Arguments())) status = kServiceCannotStart;
      }
      // Recorded inside the locked step because the transaction is only at hand there; the status
      // itself is carried out through the captured variable.
      if (status != OA_OK) t.AddError(status, 1);
    });
    return status;
  };
  auto answer = [done = QString::fromLatin1(kind.done), work](ServiceRun& run) {
    // Stays an invalid QVariant unless the locked step runs and assigns the number that work
    // returns.
    QVariant value;
    run.Locked([&](Transaction& t) {
      PlanView plan(t);
      value = work(plan, run.Arguments());
    });
    // Reported after the lock is released. The result is ignored, since the work is finished and
    // there is nothing left to stop.
    run.Progress(100, done);
    return value;
  };
  return {QString::fromLatin1(name), std::move(arguments), kind.blocking, kind.returnType, check, answer};
}

// The two CTP services share arguments, checks and request, and differ only in the function passed
// as answer, which the work closure keeps by value.
ServiceRoutine Ctp(const char* name, int32_t (*answer)(PlanView&, const CtpRequest&)) {
  return Routine(
      name,
      {Arg("Item", OA_TYPE_RECORD_ID), Arg("Quantity", OA_TYPE_DOUBLE), Arg("Requested date", OA_TYPE_DATE_TIME),
       Arg("Infinite material", OA_TYPE_BOOLEAN), Arg("Infinite resources", OA_TYPE_BOOLEAN),
       Arg("Warehouse", OA_TYPE_RECORD_ID, false), Arg("Project", OA_TYPE_RECORD_ID, false)},
      {.done = "Proposals made."},
      [](PlanView& plan, const Arguments& a) {
        // A warehouse or project may be left out, but one that is given must be of its class. The
        // quantity must be above 0, which also refuses NaN.
        return plan.IsA(Id(a[0]), "BOItem") && Real(a[1]) > 0 && NoneOr(plan, OptionalId(a[5]), "BOWarehouse") &&
               NoneOr(plan, OptionalId(a[6]), "BOProject");
      },
      [answer](PlanView& plan, const Arguments& a) {
        CtpRequest r;
        r.item = Id(a[0]);
        r.quantity = Real(a[1]);
        r.requested = Integer(a[2]);
        // Positional: infinite material first, then infinite resources, in the order of the
        // argument list.
        r.options = {Integer(a[3]) != 0, Integer(a[4]) != 0};
        r.warehouse = OptionalId(a[5]);
        r.project = OptionalId(a[6]);
        return qint64(answer(plan, r));
      });
}

// The request of "REQ: Requirements Engine Service": unset flags take the
// scenario's defaults (4782-4785), the criteria's flags 1.0.
RequirementsRequest EngineRequest(PlanView& plan, const Arguments& a) {
  // An explicit argument wins, even 0; next comes the scenario's parameter; last the fallback
  // passed as none. With both unset, top down (4782, true) becomes 1 and so true, while bottom up
  // (4783, false) becomes 0 and so false.
  auto flag = [&](const ArgumentValue& v, int parameter, bool none) {
    return v.value.isNull() ? plan.Parameter(parameter).value_or(none ? 1 : 0) != 0 : v.value.toDouble() != 0;
  };
  RequirementsRequest r;
  for (const QVariant& v : a[0].elements) r.items.push_back(v.toString());
  r.modifiedOnly = Flag(a[1], false);
  // Left unset, this reads as 0, which RequirementsRunFits refuses because the first level must be
  // at least 1.
  r.firstLevel = int(Integer(a[2]));
  r.lastLevel = int(Integer(a[3]));
  r.topDown = flag(a[4], 4782, true);
  r.bottomUp = flag(a[5], 4783, false);
  r.automaticFirming = flag(a[6], 4784, true);
  // Same order of precedence as the flags, but the value is a number: argument, then parameter
  // 4785, then 1. RequirementsRunFits accepts just 1 and 2.
  r.firmingDateType = a[7].value.isNull() ? int(plan.Parameter(4785).value_or(1)) : int(Integer(a[7]));
  r.criteria.intersection = Flag(a[10], true);
  r.criteria.userControlled = Flag(a[11], true);
  r.criteria.nonUserControlled = Flag(a[12], true);
  return r;
}

// Items processed, to process, the level, the levels, the item's percent, then free places.
QString EngineProgress(qint64 processed, qint64 toProcess, int level, int levels) {
  // The receiver gets a fixed count of 21 comma-separated fields: five values here, then sixteen
  // zeros. With 512 of 2000 items done on level 2 of 4, the text starts "512,2000,2,4,100,0".
  QStringList fields{QString::number(processed), QString::number(toProcess), QString::number(level),
                     QString::number(levels), QStringLiteral("100")};
  while (fields.size() < 21) fields << QStringLiteral("0");
  return fields.join(QLatin1Char(','));
}

}  // namespace

// Decides whether a run may start, without changing the plan here. A last level of 0 means down to
// the deepest, so 3 and 0 fits while 3 and 2 is refused. The plan is read last, so bad arguments
// are refused before that work is done; the result of the read counts only as present or absent.
bool RequirementsRunFits(PlanView& plan, const std::vector<ArgumentValue>& arguments) {
  const RequirementsRequest r = EngineRequest(plan, arguments);
  return ValidItems(plan, r.items) && r.firstLevel >= 1 && (r.lastLevel == 0 || r.lastLevel >= r.firstLevel) &&
         (r.firmingDateType == 1 || r.firmingDateType == 2) && ReadRequirementsPlan(plan, r, true);
}

// Runs the levels from first to last and returns false when progress or a locked write asks to
// stop. Levels written before a stop stay in the transaction, but the warnings and run parameters
// are then not written. Arguments should have passed RequirementsRunFits, as they are not tested
// again here. A false from the last progress call is also returned, although by then all has been
// written.
bool RunRequirements(ServiceRun& run, const std::vector<ArgumentValue>& arguments,
                     const std::function<bool(int percent, const QString& text)>& progress) {
  const qint64 started = QDateTime::currentSecsSinceEpoch();
  std::optional<RequirementsPlan> p;
  std::vector<bool> scope;
  std::map<int, std::vector<int32_t>> going;  // by level
  RequirementsRequest request;
  // Starting values that describe an empty range, so the level loop would do nothing if they were
  // left as they are.
  int first = 1, last = 0, levels = 0;
  run.Locked([&](Transaction& t) {
    PlanView plan(t);
    request = EngineRequest(plan, arguments);
    // Read afresh, since the check took the lock in an earlier step. On failure the lambda just
    // returns, and the exception is thrown further down, outside the lock.
    p = ReadRequirementsPlan(plan, request);
    if (!p) return;
    scope = RunScope(plan, *p, request);
    // The test for empty matters: max_element would return end(), which must not be dereferenced.
    levels = p->levels.empty() ? 0 : *std::max_element(p->levels.begin(), p->levels.end());
    first = request.firstLevel;
    // Clamped to the deepest level present. With a deepest level of 5, a request for 2 to 0 or 2
    // to 9 runs 2 to 5. A first level of 7 gives 7 to 5: nothing is planned, yet the run's
    // parameters are still written at the end.
    last = request.lastLevel == 0 ? levels : std::min(request.lastLevel, levels);
    // The items planned now: in scope and on a level run; the others' planned orders stay.
    for (size_t i = 0; i < scope.size(); ++i) scope[i] = scope[i] && p->levels[i] >= first && p->levels[i] <= last;
    // Planned orders of items left out of this run are added to the calculation's input. This has
    // to follow the narrowing of scope to the levels run, and come before MrpRun is built from
    // that input.
    for (const auto& [id, order] : p->plannedOrders)
      if (!scope[size_t(order.item)]) p->input.kept.push_back(order);
    // Gathered with the narrowed scope and before any write, so the lists hold earlier planned
    // orders and not ones this run creates.
    going = GatherPlannedOrders(plan, *p, scope);
  });
  // Thrown outside the locked step, when the plan that passed the check can no longer be read.
  if (!p) throw std::runtime_error("the plan changed under the run");
  // Counted after the scope was narrowed, so percentages refer to the items this run really plans.
  const qint64 toProcess = std::count(scope.begin(), scope.end(), true);
  // One calculation serves all levels: its planned orders and recommendations pile up from level
  // to level, which is why the loop notes where each level begins.
  MrpRun mrp(p->input, p->levels);
  RequirementsCounts counts;
  qint64 processed = 0;
  // Stops at 99 so that 100 is kept for the final call, and divides by at least 1 in case no item
  // is in scope. For example, 512 of 2000 items gives 512 * 99 / 2000, or 25. A false result means
  // stop.
  auto report = [&](int level) {
    return progress(int(processed * 99 / std::max<qint64>(toProcess, 1)), EngineProgress(processed, toProcess, level, levels));
  };
  // Each level is written once computed, its old planned orders dropped
  // then; a stop before the write drops the level.
  for (int level = first; level <= last; ++level) {
    // Marks where this level's results begin in the growing lists. If earlier levels made 40
    // orders, fromOrder is 40 and WriteLevel is told to start there, so those 40 are not written
    // again.
    const size_t fromOrder = mrp.planned.size(), fromRcm = mrp.recommendations.size();
    // Indexed by item like scope, but set just for the items of this level, so ClearNetChange is
    // given no item whose results are still to be written.
    std::vector<bool> planned(scope.size(), false);
    for (int item : mrp.ItemsOf(level)) {
      if (!scope[size_t(item)]) continue;
      planned[size_t(item)] = true;
      mrp.PlanItem(item);
      // Every 512th item, counted across levels, gives a chance to stop inside a long level.
      // Nothing of the current level has been written yet, so returning here leaves its old
      // planned orders in place.
      if (++processed % 512 == 0 && !report(level)) return false;
    }
    // Reported once more per level, whatever its size: small levels may never reach a multiple of
    // 512, and this is the last chance to stop before the write.
    if (!report(level)) return false;
    // Dropping old orders, writing new ones and clearing the net change marks share one locked
    // step, so no one taking the lock between levels finds a level half replaced.
    const bool written = run.Locked([&](Transaction& t) {
      PlanView plan(t);
      // Written once, together with the first level, so a run stopped before that write leaves the
      // codes untouched.
      if (level == first) WriteLowLevelCodes(plan, *p);
      // Indexing the map yields an empty list for a level that had no planned orders.
      ClearPlannedOrders(plan, going[level]);
      WriteLevel(plan, *p, mrp, fromOrder, fromRcm, counts);
      ClearNetChange(plan, *p, planned);
    });
    // A write that did not go through ends the run like a stop; later levels build on this one and
    // are not tried.
    if (!written) return false;
  }
  // Warnings collected over all levels are recorded in one go. Each names its item by index into
  // the input, which is turned into a record id here. The duration covers reading, planning and
  // the level writes.
  run.Locked([&](Transaction& t) {
    PlanView plan(t);
    for (const MrpWarning& w : mrp.warnings) t.AddError(w.code, 0, p->input.items[size_t(w.item)].id);
    WriteRunParameters(plan, *p, started, QDateTime::currentSecsSinceEpoch() - started, counts);
  });
  return progress(100, EngineProgress(processed, toProcess, last, levels));
}

namespace {

// "REQ: Requirements Engine Service": the chosen items' levels one by one,
// each written into the caller's transaction once computed; a stop drops
// the level under way. Arguments 8 and 9 pass through unread.
ServiceRoutine RequirementsEngine() {
  // Repeats the gate of Routine by hand, because Routine does its whole work in a single locked
  // step while this service needs several.
  auto check = [](ServiceRun& run) {
    int32_t status = OA_OK;
    run.Locked([&](Transaction& t) {
      if (!t.Writable() || t.Writable()->ReadOnly()) {
        status = OA_READ_ONLY_GRANTED;
      } else {
        PlanView plan(t);
        if (!RequirementsRunFits(plan, run.Arguments())) status = kServiceCannotStart;
      }
      if (status != OA_OK) t.AddError(status, 1);
    });
    return status;
  };
  auto work = [](ServiceRun& run) {
    // Without the database lock the run ends before the plan is read, with the same empty answer
    // as a finished run.
    if (!LockDatabase(run)) return QVariant();
    // Whether the run finished or was stopped is not passed on: the service has no return value,
    // and both cases end in an empty QVariant.
    RunRequirements(run, run.Arguments(), [&](int percent, const QString& text) { return run.Progress(percent, text); });
    return QVariant();
  };
  // EngineRequest reads these by position, 0 to 12, so a new argument in the middle would shift
  // all that follow it. The last three flags are declared as doubles, which Flag handles by
  // testing for nonzero.
  return {QStringLiteral("REQ: Requirements Engine Service"),
          {ListArg("Items", OA_TYPE_STRING), Arg("Modified items", OA_TYPE_BOOLEAN, false),
           Arg("First level", OA_TYPE_INTEGER), Arg("Last level", OA_TYPE_INTEGER),
           Arg("Top down", OA_TYPE_BOOLEAN, false), Arg("Bottom up", OA_TYPE_BOOLEAN, false),
           Arg("Automatic firming", OA_TYPE_BOOLEAN, false), Arg("Firming date type", OA_TYPE_INTEGER, false),
           Arg("Parameter 4341", OA_TYPE_INTEGER, false), Arg("Parameter 4340", OA_TYPE_BOOLEAN, false),
           Arg("Intersection", OA_TYPE_DOUBLE, false), Arg("User controlled", OA_TYPE_DOUBLE, false),
           Arg("Non user controlled", OA_TYPE_DOUBLE, false)},
          false,
          0,
          check,
          work};
}

// The inventory projection's constraint modes.
bool ProjectionMode(const ArgumentValue& a) { return Integer(a) >= kPlannedDates && Integer(a) <= kDueDemandPlannedSupply; }

// An object the inventory value answers for.
bool ValueObject(PlanView& plan, int32_t id) {
  // One matching class is enough, so the order of the names does not affect the answer.
  for (const char* cls : {"BOSite", "BOSiteGroup", "BOWarehouse", "BOItemFamily", "BOSKUItem", "BOWarehouseItem",
                          "BOBuyerPlanner", "BOPlanningWarehouseItemGroup"})
    if (plan.IsA(id, cls)) return true;
  return false;
}

// The change "BR: Editable master plan" asks for; none when the quantity is
// not above 0 or a window lacks a date or ends before it starts.
std::optional<SupplyPlanChange> SupplyChange(const Arguments& a) {
  // Built from the arguments alone, without the plan, so the same arguments give the same change
  // each time it is called.
  SupplyPlanChange c{Id(a[0]), Real(a[1]), std::nullopt, std::nullopt};
  // Written as a negated comparison so that NaN is refused as well as 0 and negative quantities.
  if (!(c.quantity > 0)) return std::nullopt;
  // Returns whether the pair of dates is acceptable, not whether a window exists. Both unset is
  // accepted and leaves the window empty; start 100 with end 200 fills it; 100 with 100, or a
  // single date, is refused.
  auto window = [&](const ArgumentValue& start, const ArgumentValue& end, std::optional<Window>& into) {
    if (start.value.isNull() && end.value.isNull()) return true;
    if (start.value.isNull() || end.value.isNull() || Integer(end) <= Integer(start)) return false;
    into = Window{Integer(start), Integer(end)};
    return true;
  };
  // One bad window refuses the whole change, even if the other is good. Both absent still yields a
  // change, so the caller has to ask for at least one.
  if (!window(a[2], a[3], c.decrease) || !window(a[4], a[5], c.increase)) return std::nullopt;
  return c;
}

// Shared by the check and the work, so both judge the same request. All levels are exploded unless
// the caller sends 0.
ExplosionRequest Explosion(const Arguments& a) {
  return {Id(a[0]), Id(a[1]), Real(a[2]), Integer(a[3]), Flag(a[4], true)};
}

ShortageRequest Shortage(const Arguments& a) {
  ShortageRequest r;
  r.start = Integer(a[0]);
  // An unset end stays without a value; reading it through Integer would have turned it into 0, an
  // actual point in time.
  if (!a[1].value.isNull()) r.end = Integer(a[1]);
  r.buyerPlanner = OptionalId(a[2]);
  r.site = OptionalId(a[3]);
  // An empty name counts as no warehouse, just like null, so the filter is set only for a name
  // with text in it.
  if (!a[4].value.isNull() && !a[4].value.toString().isEmpty()) r.warehouse = a[4].value.toString();
  r.item = OptionalId(a[5]);
  r.topDown = Flag(a[6], false);
  r.affectedOrders = Flag(a[7], false);
  return r;
}

// Filled by position. An unset minimum lateness becomes 0, which passes the check that it is not
// negative.
LatenessRequest Lateness(const Arguments& a) {
  return {int(Integer(a[0])), Integer(a[1]), Integer(a[2]), Integer(a[3]), a[4].value.toString(), OptionalId(a[5])};
}

}  // namespace

std::vector<ServiceRoutine> PlanningServices() {
  std::vector<ServiceRoutine> services{
      Routine("Detailed ATP",
              {Arg("Item", OA_TYPE_RECORD_ID), Arg("Start", OA_TYPE_DATE_TIME), Arg("End", OA_TYPE_DATE_TIME),
               Arg("Project", OA_TYPE_RECORD_ID, false)},
              {.done = "ATP computed."},
              [](PlanView& plan, const Arguments& a) {
                // The window must have length: an end equal to the start is refused.
                return plan.IsA(Id(a[0]), "BOItem") && Integer(a[2]) > Integer(a[1]) &&
                       NoneOr(plan, OptionalId(a[3]), "BOProject");
              },
              [](PlanView& plan, const Arguments& a) {
                return qint64(DetailedAtp(plan, Id(a[0]), Integer(a[1]), Integer(a[2]), OptionalId(a[3])));
              }),
      Routine("ATP Confirmation",
              {Arg("Item", OA_TYPE_RECORD_ID), Arg("Quantity", OA_TYPE_DOUBLE),
               Arg("Requested date", OA_TYPE_DATE_TIME), Arg("Proposal type", OA_TYPE_INTEGER),
               Arg("Warehouse", OA_TYPE_RECORD_ID, false), Arg("Project", OA_TYPE_RECORD_ID, false)},
              {.done = "Proposals made."},
              [](PlanView& plan, const Arguments& a) {
                // The type must lie between kAnyCombination and kSpecificWarehouse. The latter
                // needs a warehouse; with the other types a warehouse is optional, but still has
                // to be of the right class.
                const qint64 type = Integer(a[3]);
                const std::optional<int32_t> warehouse = OptionalId(a[4]);
                return plan.IsA(Id(a[0]), "BOItem") && Real(a[1]) > 0 && type >= kAnyCombination &&
                       type <= kSpecificWarehouse && (type != kSpecificWarehouse || warehouse) &&
                       NoneOr(plan, warehouse, "BOWarehouse") && NoneOr(plan, OptionalId(a[5]), "BOProject");
              },
              [](PlanView& plan, const Arguments& a) {
                return qint64(AtpConfirmation(plan, Id(a[0]), Real(a[1]), Integer(a[2]), Integer(a[3]),
                                              OptionalId(a[4]), OptionalId(a[5])));
              }),
      Ctp("CTP (Fixed Quantity)", FixedQuantityCtp),
      Ctp("CTP (Fixed Date)", FixedDateCtp),
      Routine("BR: Replace allocations",
              {Arg("Supply transaction", OA_TYPE_RECORD_ID), Arg("Demand transaction", OA_TYPE_RECORD_ID),
               Arg("Quantity", OA_TYPE_DOUBLE)},
              {.blocking = true, .changesPlan = true, .returnType = OA_TYPE_INTEGER, .done = "Allocation replaced."},
              [](PlanView& plan, const Arguments& a) {
                // A quantity of 0 is accepted here, unlike in the ATP and CTP requests, where it
                // must be above 0.
                return plan.IsA(Id(a[0]), "BOSupplyTransaction") && plan.IsA(Id(a[1]), "BODemandTransaction") &&
                       Real(a[2]) >= 0;
              },
              [](PlanView& plan, const Arguments& a) {
                // No value from the replacement is answered as 0, because the wrapper returns a
                // plain number.
                return qint64(ReplaceAllocation(plan, Id(a[0]), Id(a[1]), Real(a[2])).value_or(0));
              }),
      Routine("REQ: Selection Service",
              {ListArg("Criteria", OA_TYPE_INTEGER), Arg("Intersection", OA_TYPE_BOOLEAN, false),
               Arg("User controlled", OA_TYPE_BOOLEAN, false), Arg("Non user controlled", OA_TYPE_BOOLEAN, false)},
              {.done = "Items selected."},
              [](PlanView& plan, const Arguments& a) { return ValidCriteria(plan, Ids(a[0])); },
              [](PlanView& plan, const Arguments& a) {
                // An unset flag counts as true, so with none sent the intersection is taken and
                // both user controlled and other items are included.
                return qint64(SelectionService(plan, {Ids(a[0]), Flag(a[1], true), Flag(a[2], true), Flag(a[3], true)}));
              }),
      RequirementsEngine(),
      Routine("BR: Generate all the allocation on a transaction", {Arg("Transaction", OA_TYPE_RECORD_ID)},
              {.changesPlan = true, .returnType = OA_TYPE_INTEGER, .done = "Candidates made."},
              [](PlanView& plan, const Arguments& a) { return plan.IsA(Id(a[0]), "BOTransaction"); },
              [](PlanView& plan, const Arguments& a) { return qint64(GenerateCandidateAllocations(plan, Id(a[0]))); }),
      Routine("Constrained Master Plan Metrics",
              {Arg("Item", OA_TYPE_RECORD_ID), Arg("Start", OA_TYPE_DATE_TIME), Arg("End", OA_TYPE_DATE_TIME),
               Arg("Constraint mode", OA_TYPE_INTEGER), Arg("Values", OA_TYPE_BOOLEAN, false),
               Arg("Aggregated family", OA_TYPE_BOOLEAN, false), Arg("Aggregated derived-from", OA_TYPE_BOOLEAN, false)},
              {.done = "Master plan computed."},
              [](PlanView& plan, const Arguments& a) {
                // Asks for the items with both aggregation flags off, whatever the caller sent, so
                // the object must yield items by itself before any aggregation.
                return !MasterPlanItems(plan, Id(a[0]), false, false).empty() && Integer(a[2]) > Integer(a[1]) &&
                       ProjectionMode(a[3]);
              },
              [](PlanView& plan, const Arguments& a) {
                return qint64(ConstrainedMasterPlan(plan, Id(a[0]), {Integer(a[1]), Integer(a[2]), Integer(a[3]), false},
                                                    Flag(a[4], false), Flag(a[5], false), Flag(a[6], false)));
              }),
      Routine("Available Inventory Metrics",
              {Arg("Start day", OA_TYPE_INTEGER), Arg("End", OA_TYPE_DATE_TIME), Arg("Object", OA_TYPE_RECORD_ID),
               Arg("Constraint mode", OA_TYPE_INTEGER), Arg("With WIP", OA_TYPE_BOOLEAN, false)},
              {.done = "Inventory computed."},
              [](PlanView& plan, const Arguments& a) {
                // The start is a day number and the end a date-time, so the start is converted
                // before they are compared. The work converts it the same way.
                return !InventoryItems(plan, Id(a[2])).empty() && Integer(a[1]) > FromDayNumber(Integer(a[0])) &&
                       ProjectionMode(a[3]);
              },
              [](PlanView& plan, const Arguments& a) {
                // Work in process is included unless the caller sends 0.
                return qint64(AvailableInventory(
                    plan, Id(a[2]), {FromDayNumber(Integer(a[0])), Integer(a[1]), Integer(a[3]), Flag(a[4], true)}));
              }),
      Routine("Inventory Value Metrics",
              {Arg("Start day", OA_TYPE_INTEGER), Arg("End", OA_TYPE_DATE_TIME), Arg("Object", OA_TYPE_RECORD_ID)},
              {.done = "Inventory value computed."},
              [](PlanView& plan, const Arguments& a) {
                return ValueObject(plan, Id(a[2])) && Integer(a[1]) > FromDayNumber(Integer(a[0]));
              },
              [](PlanView& plan, const Arguments& a) {
                return qint64(InventoryValue(plan, Id(a[2]), FromDayNumber(Integer(a[0])), Integer(a[1])));
              }),
      Routine("BR: Editable master plan",
              {Arg("Warehouse item", OA_TYPE_RECORD_ID), Arg("Quantity", OA_TYPE_DOUBLE),
               Arg("Decrease start", OA_TYPE_DATE_TIME, false), Arg("Decrease end", OA_TYPE_DATE_TIME, false),
               Arg("Increase start", OA_TYPE_DATE_TIME, false), Arg("Increase end", OA_TYPE_DATE_TIME, false)},
              {.blocking = true, .changesPlan = true, .returnType = 0, .done = "Supply plan changed."},
              [](PlanView&, const Arguments& a) {
                // Requires at least one window. The work parses the same arguments again and
                // dereferences the result without a test, relying on this check having passed. It
                // answers 0 when the edit succeeds and 1 when it does not.
                const std::optional<SupplyPlanChange> change = SupplyChange(a);
                return change && (change->decrease || change->increase);
              },
              [](PlanView& plan, const Arguments& a) { return qint64(EditSupplyPlan(plan, *SupplyChange(a)) ? 0 : 1); }),
      Routine("BOM Explosion Metrics",
              {Arg("Item", OA_TYPE_RECORD_ID), Arg("Process", OA_TYPE_RECORD_ID), Arg("Quantity", OA_TYPE_DOUBLE),
               Arg("Date", OA_TYPE_DATE_TIME), Arg("All levels", OA_TYPE_BOOLEAN, false)},
              {.done = "Bill of material exploded."},
              [](PlanView& plan, const Arguments& a) { return ExplosionFits(plan, Explosion(a)); },
              [](PlanView& plan, const Arguments& a) { return qint64(BomExplosion(plan, Explosion(a))); }),
      Routine("Where Used Metrics", {Arg("Item", OA_TYPE_RECORD_ID)}, {.done = "Uses found."},
              [](PlanView& plan, const Arguments& a) { return !WarehouseItemsOf(plan, Id(a[0])).empty(); },
              [](PlanView& plan, const Arguments& a) { return qint64(WhereUsed(plan, Id(a[0]))); }),
      Routine("MaterialShortage metrics",
              {Arg("Start", OA_TYPE_DATE_TIME), Arg("End", OA_TYPE_DATE_TIME, false),
               Arg("Buyer/planner", OA_TYPE_RECORD_ID, false), Arg("Site", OA_TYPE_RECORD_ID, false),
               Arg("Warehouse", OA_TYPE_STRING, false), Arg("Item", OA_TYPE_RECORD_ID, false),
               Arg("Top-down", OA_TYPE_BOOLEAN, false), Arg("Show affected orders", OA_TYPE_BOOLEAN, false)},
              {.done = "Shortages found."},
              [](PlanView& plan, const Arguments& a) { return ShortageFits(plan, Shortage(a)); },
              [](PlanView& plan, const Arguments& a) { return qint64(MaterialShortage(plan, Shortage(a))); }),
      Routine("ComparedExcessInventory",
              {Arg("Scenario", OA_TYPE_STRING), Arg("Top-down", OA_TYPE_BOOLEAN, false),
               Arg("Filter", OA_TYPE_RECORD_ID, false)},
              {.done = "Excess inventory compared."},
              [](PlanView& plan, const Arguments& a) {
                // The scenario is looked up through the view's transaction, and must be found
                // before the filter is looked at.
                return ScenarioPlan(plan.Trn(), a[0].value.toString()) && FilterFits(plan, OptionalId(a[2]));
              },
              [](PlanView& plan, const Arguments& a) {
                return qint64(ComparedExcessInventory(plan, a[0].value.toString(), Flag(a[1], false), OptionalId(a[2])));
              }),
      Routine("ComparedLateness",
              {Arg("Order type", OA_TYPE_INTEGER), Arg("Report time", OA_TYPE_DATE_TIME), Arg("End", OA_TYPE_DATE_TIME),
               Arg("Minimum lateness", OA_TYPE_INTEGER, false), Arg("Scenario", OA_TYPE_STRING),
               Arg("Filter", OA_TYPE_RECORD_ID, false)},
              {.done = "Lateness compared."},
              [](PlanView& plan, const Arguments& a) {
                const LatenessRequest r = Lateness(a);
                // Here the end may equal the report time, unlike the windows above, which need a
                // later end. The scenario and filter are looked up last, after the plain range
                // tests.
                return r.orderType >= 0 && r.orderType <= 2 && r.end >= r.reportTime && r.minimum >= 0 &&
                       ScenarioPlan(plan.Trn(), r.scenario) && FilterFits(plan, r.filter);
              },
              [](PlanView& plan, const Arguments& a) { return qint64(ComparedLateness(plan, Lateness(a))); }),
      PlanningEngine(),
  };
  // The loop keeps the returned temporary vector alive until it ends, so its routines can be moved
  // out instead of copied.
  for (ServiceRoutine& distribution : DistributionServices()) services.push_back(std::move(distribution));
  // Delivery analysis: order lateness, downstream demand, expediting, supply networks.
  for (ServiceRoutine& delivery : DeliveryServices()) services.push_back(std::move(delivery));
  // Resource load and re-planning rules.
  for (ServiceRoutine& load : ResourceLoadServices()) services.push_back(std::move(load));
  // This function and SourcingLoadService return a single routine, not a vector, so no loop is
  // needed.
  services.push_back(CapacityLoadService());
  // Use-up analysis and the sourcing processes' load.
  for (ServiceRoutine& useUp : UseUpServices()) services.push_back(std::move(useUp));
  services.push_back(SourcingLoadService());
  for (ServiceRoutine& rule : ReplanningServices()) services.push_back(std::move(rule));
  // The plan monitors' figures.
  for (ServiceRoutine& monitor : MonitorServices()) services.push_back(std::move(monitor));
  return services;
}

}  // namespace orvane::planning
