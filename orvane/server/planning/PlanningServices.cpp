#include "orvane/server/planning/PlanningServices.h"

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Transaction.h"
#include "orvane/server/planning/Allocations.h"
#include "orvane/server/planning/Atp.h"
#include "orvane/server/planning/Ctp.h"
#include "orvane/server/planning/Selection.h"

namespace orvane::planning {

namespace {

std::optional<int32_t> OptionalId(const ArgumentValue& a) {
  if (a.value.isNull()) return std::nullopt;
  return int32_t(a.value.toLongLong());
}
int32_t Id(const ArgumentValue& a) { return OptionalId(a).value_or(-1); }
qint64 Integer(const ArgumentValue& a) { return a.value.toLongLong(); }
double Real(const ArgumentValue& a) { return a.value.toDouble(); }

using Arguments = std::vector<ArgumentValue>;

// An optional id is none or of the class.
bool NoneOr(PlanView& plan, const std::optional<int32_t>& id, const char* cls) { return !id || plan.IsA(*id, cls); }

ArgumentDef Arg(const char* name, int32_t type, bool mandatory = true) {
  return ArgumentDef{QString::fromLatin1(name), mandatory, type, false};
}
ArgumentDef ListArg(const char* name, int32_t type) { return ArgumentDef{QString::fromLatin1(name), false, type, true}; }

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
  bool blocking = false;
  bool changesPlan = false;
  int32_t returnType = OA_TYPE_RECORD_ID;
  const char* done;
};
ServiceRoutine Routine(const char* name, std::vector<ArgumentDef> arguments, Kind kind,
                       std::function<bool(PlanView&, const Arguments&)> fits,
                       std::function<qint64(PlanView&, const Arguments&)> work) {
  auto check = [changesPlan = kind.changesPlan, fits](ServiceRun& run) {
    int32_t status = OA_OK;
    run.Locked([&](Transaction& t) {
      if (changesPlan && (!t.Writable() || t.Writable()->ReadOnly())) {
        status = OA_READ_ONLY_GRANTED;
      } else {
        PlanView plan(t);
        if (!fits(plan, run.Arguments())) status = kServiceCannotStart;
      }
      if (status != OA_OK) t.AddError(status, 1);
    });
    return status;
  };
  auto answer = [done = QString::fromLatin1(kind.done), work](ServiceRun& run) {
    QVariant value;
    run.Locked([&](Transaction& t) {
      PlanView plan(t);
      value = work(plan, run.Arguments());
    });
    run.Progress(100, done);
    return value;
  };
  return {QString::fromLatin1(name), std::move(arguments), kind.blocking, kind.returnType, check, answer};
}

ServiceRoutine Ctp(const char* name, int32_t (*answer)(PlanView&, const CtpRequest&)) {
  return Routine(
      name,
      {Arg("Item", OA_TYPE_RECORD_ID), Arg("Quantity", OA_TYPE_DOUBLE), Arg("Requested date", OA_TYPE_DATE_TIME),
       Arg("Infinite material", OA_TYPE_BOOLEAN), Arg("Infinite resources", OA_TYPE_BOOLEAN),
       Arg("Warehouse", OA_TYPE_RECORD_ID, false), Arg("Project", OA_TYPE_RECORD_ID, false)},
      {.done = "Proposals made."},
      [](PlanView& plan, const Arguments& a) {
        return plan.IsA(Id(a[0]), "BOItem") && Real(a[1]) > 0 && NoneOr(plan, OptionalId(a[5]), "BOWarehouse") &&
               NoneOr(plan, OptionalId(a[6]), "BOProject");
      },
      [answer](PlanView& plan, const Arguments& a) {
        CtpRequest r;
        r.item = Id(a[0]);
        r.quantity = Real(a[1]);
        r.requested = Integer(a[2]);
        r.options = {Integer(a[3]) != 0, Integer(a[4]) != 0};
        r.warehouse = OptionalId(a[5]);
        r.project = OptionalId(a[6]);
        return qint64(answer(plan, r));
      });
}

}  // namespace

std::vector<ServiceRoutine> PlanningServices() {
  return {
      Routine("Detailed ATP",
              {Arg("Item", OA_TYPE_RECORD_ID), Arg("Start", OA_TYPE_DATE_TIME), Arg("End", OA_TYPE_DATE_TIME),
               Arg("Project", OA_TYPE_RECORD_ID, false)},
              {.done = "ATP computed."},
              [](PlanView& plan, const Arguments& a) {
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
                return plan.IsA(Id(a[0]), "BOSupplyTransaction") && plan.IsA(Id(a[1]), "BODemandTransaction") &&
                       Real(a[2]) >= 0;
              },
              [](PlanView& plan, const Arguments& a) {
                return qint64(ReplaceAllocation(plan, Id(a[0]), Id(a[1]), Real(a[2])).value_or(0));
              }),
      Routine("REQ: Selection Service",
              {ListArg("Criteria", OA_TYPE_INTEGER), Arg("Intersection", OA_TYPE_BOOLEAN, false),
               Arg("User controlled", OA_TYPE_BOOLEAN, false), Arg("Non user controlled", OA_TYPE_BOOLEAN, false)},
              {.done = "Items selected."},
              [](PlanView& plan, const Arguments& a) { return ValidCriteria(plan, Ids(a[0])); },
              [](PlanView& plan, const Arguments& a) {
                return qint64(SelectionService(plan, {Ids(a[0]), Flag(a[1], true), Flag(a[2], true), Flag(a[3], true)}));
              }),
      Routine("BR: Generate all the allocation on a transaction", {Arg("Transaction", OA_TYPE_RECORD_ID)},
              {.changesPlan = true, .returnType = OA_TYPE_INTEGER, .done = "Candidates made."},
              [](PlanView& plan, const Arguments& a) { return plan.IsA(Id(a[0]), "BOTransaction"); },
              [](PlanView& plan, const Arguments& a) { return qint64(GenerateCandidateAllocations(plan, Id(a[0]))); }),
  };
}

}  // namespace orvane::planning
