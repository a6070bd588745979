// The demo's signals.
//
// - The demo databases keep three signals for "planner": "inventory quantity by item below" 30 within a week on the
//   inventory profile item (raised: both its warehouse items dip under 30), a suspended "co line based on commited
//   date by item late" (two days, two weeks) on it, and "planning engine run".

#include "orvane/demo/DemoSignals.h"

#include "orvane/demo/DemoData.h"
#include "orvane/demo/DemoInventoryProfile.h"

namespace orvane::demo {

void MakeDemoSignals(Writer& w, QByteArray& readOnlyData, std::map<QString, long>& counts) {
  const int32_t item = w.Find("BOItem", {{"code", kInventoryProfileItem}});
  if (item < 0) throw Failure(OA_UNDEFINED, QStringLiteral("no inventory profile item for the signals"));
  const QByteArray object = QByteArray::number(item);
  // name, state (1 active, 2 suspended), arguments as the server keeps them
  const struct {
    const char* name;
    int state;
    QByteArray arguments;
  } made[] = {
      {"inventory quantity by item below", 1, "[604800,0,30," + object + ",\"Valve stock\",1]"},
      {"co line based on commited date by item late", 2, "[1209600,0,172800," + object + ",\"\",2]"},
      {"planning engine run", 1, "[\"\",3]"},
  };
  for (const auto& s : made) {
    QByteArray arguments = s.arguments;
    arguments.replace("\"", "\\\"");
    readOnlyData += QByteArray("SIGInstance name=\"") + s.name + "\" owner=\"" + kPlanner +
                    "\" interval=600 state=" + QByteArray::number(s.state) + " raised=false createdDate=" +
                    QByteArray::number(qlonglong(kHorizonStart)) + " arguments=\"" + arguments + "\"\n";
    ++counts[QStringLiteral("SIGInstance")];
  }
}

}  // namespace orvane::demo
