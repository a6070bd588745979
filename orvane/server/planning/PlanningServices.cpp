#include "orvane/server/planning/PlanningServices.h"

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Transaction.h"
#include "orvane/server/planning/Allocations.h"
#include "orvane/server/planning/Atp.h"
#include "orvane/server/planning/Ctp.h"

namespace orvane::planning {

namespace {

std::optional<int32_t> OptionalId(const ArgumentValue& a) {
  if (a.value.isNull()) return std::nullopt;
  return int32_t(a.value.toLongLong());
}
int32_t Id(const ArgumentValue& a) { return OptionalId(a).value_or(-1); }
qint64 Integer(const ArgumentValue& a) { return a.value.toLongLong(); }
double Real(const ArgumentValue& a) { return a.value.toDouble(); }

// The start's checks: a refusal is recorded on the transaction.
int32_t Check(ServiceRun& run, bool changesPlan, const std::function<bool(PlanView&)>& fits) {
  int32_t status = OA_OK;
  run.Locked([&](Transaction& t) {
    if (changesPlan && (!t.Writable() || t.Writable()->ReadOnly())) {
      status = OA_READ_ONLY_GRANTED;
    } else {
      PlanView plan(t);
      if (!fits(plan)) status = kServiceCannotStart;
    }
    if (status != OA_OK) t.AddError(status, 1);
  });
  return status;
}

// An optional id is none or of the class.
bool NoneOr(PlanView& plan, const std::optional<int32_t>& id, const char* cls) { return !id || plan.IsA(*id, cls); }

// The work in one step under the server's lock.
QVariant Answer(ServiceRun& run, const QString& done, const std::function<QVariant(PlanView&)>& work) {
  QVariant answer;
  run.Locked([&](Transaction& t) {
    PlanView plan(t);
    answer = work(plan);
  });
  run.Progress(100, done);
  return answer;
}

ArgumentDef Arg(const char* name, int32_t type, bool mandatory = true) {
  return ArgumentDef{QString::fromLatin1(name), mandatory, type, false};
}

ServiceRoutine Ctp(const char* name, int32_t (*answer)(PlanView&, const CtpRequest&)) {
  return {QString::fromLatin1(name),
          {Arg("Item", OA_TYPE_RECORD_ID), Arg("Quantity", OA_TYPE_DOUBLE), Arg("Requested date", OA_TYPE_DATE_TIME),
           Arg("Infinite material", OA_TYPE_BOOLEAN), Arg("Infinite resources", OA_TYPE_BOOLEAN),
           Arg("Warehouse", OA_TYPE_RECORD_ID, false), Arg("Project", OA_TYPE_RECORD_ID, false)},
          false,
          OA_TYPE_RECORD_ID,
          [](ServiceRun& run) {
            const auto& a = run.Arguments();
            return Check(run, false, [&](PlanView& plan) {
              return plan.IsA(Id(a[0]), "BOItem") && Real(a[1]) > 0 &&
                     NoneOr(plan, OptionalId(a[5]), "BOWarehouse") && NoneOr(plan, OptionalId(a[6]), "BOProject");
            });
          },
          [answer](ServiceRun& run) {
            const auto& a = run.Arguments();
            CtpRequest r;
            r.item = Id(a[0]);
            r.quantity = Real(a[1]);
            r.requested = Integer(a[2]);
            r.options = {Integer(a[3]) != 0, Integer(a[4]) != 0};
            r.warehouse = OptionalId(a[5]);
            r.project = OptionalId(a[6]);
            return Answer(run, QStringLiteral("Proposals made."), [&](PlanView& plan) { return qint64(answer(plan, r)); });
          }};
}

}  // namespace

std::vector<ServiceRoutine> PlanningServices() {
  std::vector<ServiceRoutine> services;

  services.push_back(
      {QStringLiteral("Detailed ATP"),
       {Arg("Item", OA_TYPE_RECORD_ID), Arg("Start", OA_TYPE_DATE_TIME), Arg("End", OA_TYPE_DATE_TIME),
        Arg("Project", OA_TYPE_RECORD_ID, false)},
       false,
       OA_TYPE_RECORD_ID,
       [](ServiceRun& run) {
         const auto& a = run.Arguments();
         return Check(run, false, [&](PlanView& plan) {
           return plan.IsA(Id(a[0]), "BOItem") && Integer(a[2]) > Integer(a[1]) &&
                  NoneOr(plan, OptionalId(a[3]), "BOProject");
         });
       },
       [](ServiceRun& run) {
         const auto& a = run.Arguments();
         return Answer(run, QStringLiteral("ATP computed."), [&](PlanView& plan) {
           return qint64(DetailedAtp(plan, Id(a[0]), Integer(a[1]), Integer(a[2]), OptionalId(a[3])));
         });
       }});

  services.push_back(
      {QStringLiteral("ATP Confirmation"),
       {Arg("Item", OA_TYPE_RECORD_ID), Arg("Quantity", OA_TYPE_DOUBLE), Arg("Requested date", OA_TYPE_DATE_TIME),
        Arg("Proposal type", OA_TYPE_INTEGER), Arg("Warehouse", OA_TYPE_RECORD_ID, false),
        Arg("Project", OA_TYPE_RECORD_ID, false)},
       false,
       OA_TYPE_RECORD_ID,
       [](ServiceRun& run) {
         const auto& a = run.Arguments();
         return Check(run, false, [&](PlanView& plan) {
           const qint64 type = Integer(a[3]);
           const std::optional<int32_t> warehouse = OptionalId(a[4]);
           return plan.IsA(Id(a[0]), "BOItem") && Real(a[1]) > 0 && type >= kAnyCombination &&
                  type <= kSpecificWarehouse && (type != kSpecificWarehouse || warehouse) &&
                  NoneOr(plan, warehouse, "BOWarehouse") && NoneOr(plan, OptionalId(a[5]), "BOProject");
         });
       },
       [](ServiceRun& run) {
         const auto& a = run.Arguments();
         return Answer(run, QStringLiteral("Proposals made."), [&](PlanView& plan) {
           return qint64(AtpConfirmation(plan, Id(a[0]), Real(a[1]), Integer(a[2]), Integer(a[3]), OptionalId(a[4]),
                                         OptionalId(a[5])));
         });
       }});

  services.push_back(Ctp("CTP (Fixed Quantity)", FixedQuantityCtp));
  services.push_back(Ctp("CTP (Fixed Date)", FixedDateCtp));

  services.push_back(
      {QStringLiteral("BR: Replace allocations"),
       {Arg("Supply transaction", OA_TYPE_RECORD_ID), Arg("Demand transaction", OA_TYPE_RECORD_ID),
        Arg("Quantity", OA_TYPE_DOUBLE)},
       true,
       OA_TYPE_INTEGER,
       [](ServiceRun& run) {
         const auto& a = run.Arguments();
         return Check(run, true, [&](PlanView& plan) {
           return plan.IsA(Id(a[0]), "BOSupplyTransaction") && plan.IsA(Id(a[1]), "BODemandTransaction") &&
                  Real(a[2]) >= 0;
         });
       },
       [](ServiceRun& run) {
         const auto& a = run.Arguments();
         return Answer(run, QStringLiteral("Allocation replaced."), [&](PlanView& plan) {
           return qint64(ReplaceAllocation(plan, Id(a[0]), Id(a[1]), Real(a[2])).value_or(0));
         });
       }});

  services.push_back({QStringLiteral("BR: Generate all the allocation on a transaction"),
                      {Arg("Transaction", OA_TYPE_RECORD_ID)},
                      false,
                      OA_TYPE_INTEGER,
                      [](ServiceRun& run) {
                        const auto& a = run.Arguments();
                        return Check(run, true, [&](PlanView& plan) { return plan.IsA(Id(a[0]), "BOTransaction"); });
                      },
                      [](ServiceRun& run) {
                        return Answer(run, QStringLiteral("Candidates made."), [&](PlanView& plan) {
                          return qint64(GenerateCandidateAllocations(plan, Id(run.Arguments()[0])));
                        });
                      }});
  return services;
}

}  // namespace orvane::planning
