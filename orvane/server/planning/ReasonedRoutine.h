#pragma once
// A planning service whose start check names its reason before the refusal
// 2080, both recorded on the transaction, and whose work is one step under
// the server's lock.

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <optional>
#include <vector>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Services.h"
#include "orvane/server/Transaction.h"
#include "orvane/server/planning/PlanView.h"

namespace orvane::planning {

inline std::optional<int32_t> GivenId(const ArgumentValue& a) {
  if (a.value.isNull()) return std::nullopt;
  return int32_t(a.value.toLongLong());
}

inline ArgumentDef Argument(const char* name, int32_t type, bool mandatory = true, bool list = false) {
  return ArgumentDef{QString::fromLatin1(name), mandatory, type, list};
}

// A business rule (changesPlan) is refused in a read-only transaction with
// 2079 and answers when its start returns; an analysis runs on a thread of
// its own. With returnType 0 the work's answer is not returned.
template <typename Request>
ServiceRoutine ReasonedRoutine(const char* name, std::vector<ArgumentDef> arguments, bool changesPlan, const char* done,
                               Request (*request)(const std::vector<ArgumentValue>&),
                               int32_t (*fault)(PlanView&, const Request&), int32_t (*work)(PlanView&, const Request&),
                               int32_t returnType = OA_TYPE_RECORD_ID) {
  auto check = [=](ServiceRun& run) {
    int32_t status = OA_OK;
    run.Locked([&](Transaction& t) {
      if (changesPlan && (!t.Writable() || t.Writable()->ReadOnly())) {
        status = OA_READ_ONLY_GRANTED;
      } else {
        PlanView plan(t);
        if (const int32_t reason = fault(plan, request(run.Arguments()))) {
          t.AddError(reason, 1);
          status = kServiceCannotStart;
        }
      }
      if (status != OA_OK) t.AddError(status, 1);
    });
    return status;
  };
  auto answer = [=, text = QString::fromLatin1(done)](ServiceRun& run) {
    QVariant value;
    run.Locked([&](Transaction& t) {
      PlanView plan(t);
      const int32_t got = work(plan, request(run.Arguments()));
      if (returnType != 0) value = qint64(got);
    });
    run.Progress(100, text);
    return value;
  };
  return {QString::fromLatin1(name), std::move(arguments), changesPlan, returnType, check, answer};
}

}  // namespace orvane::planning
