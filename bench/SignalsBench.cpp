// A signal of each name of the catalogue on a demo database, each on the
// largest object of the kind it takes (the site group with the most sites for
// items, sites and resources; the customer with the most order lines; the
// resource group with the most transport resources; the first order of each
// kind), over the demo's 26-week horizon: the median and slowest reading
// (OAEvaluateSignalNow) of three, and whether it raised. No goal is set.
// Usage: bench_signals [small|large]   (default large)

#include <map>
#include <string>

#include "bench/ServiceBench.h"

namespace {

using bench::Fail;
using bench::Report;
using orvane::args::Int;
using orvane::args::Real;
using orvane::args::Text;

// The id that occurs most often in the field of the class's objects.
int32_t MostReferred(OAHandle root, const char* cls, OAString field) {
  const OAHandle cursor = OACreateCursor(root, cls, &field, 1, "", OA_NULL_HANDLE);
  if (!cursor) Fail(cls, -3);
  std::map<int32_t, int> counts;
  OARecordValues record{};
  while (OAGetNextRecord(cursor, &record) == OA_OK)
    if (record.values[0].type != OA_TYPE_NULL) ++counts[record.values[0].value.asInt];
  OAReleaseCursor(cursor);
  int32_t best = -1;
  int most = 0;
  for (const auto& [id, n] : counts)
    if (n > most) best = id, most = n;
  return best;
}

// The first object of the class.
int32_t First(OAHandle root, const char* cls) {
  OAString field = "id";
  const OAHandle cursor = OACreateCursor(root, cls, &field, 1, "", OA_NULL_HANDLE);
  if (!cursor) Fail(cls, -3);
  OARecordValues record{};
  const int32_t found = OAGetNextRecord(cursor, &record) == OA_OK ? record.recordId : -1;
  OAReleaseCursor(cursor);
  return found;
}

OAArgumentValue Typed(int32_t value, int32_t type) {
  OAArgumentValue v = Int(value);
  v.value.type = type;
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  const QByteArray size = argc > 1 ? argv[1] : "large";
  if (argc > 2 || (size != "small" && size != "large")) {
    std::fprintf(stderr, "usage: %s [small|large]\n", argv[0]);
    return 2;
  }
  bench::DemoServer demo;
  if (!demo.Open(size)) return 1;
  const OAHandle session = demo.session, root = demo.root;

  const int32_t group = MostReferred(root, "BOSite", "siteGroupP");
  const int32_t customer = MostReferred(root, "BOCustomerOrderLine", "customerOrderP.sellToCustomerP");
  const int32_t transports = MostReferred(root, "BOTransportResource", "resourceGroupP");
  const std::map<std::string, int32_t> specific = {
      {"co line based on commited date by co", First(root, "BOCustomerOrderLine")},
      {"co line based on requested date by co", First(root, "BOCustomerOrderLine")},
      {"purchase order by po", First(root, "BOPurchaseOrder")},
      {"manufacturing order by mo", First(root, "BOManufacturingOrder")},
      {"distribution order by do", First(root, "BODistributionOrder")}};
  const int32_t horizon = int32_t(orvane::demo::kHorizonEnd - orvane::demo::kHorizonStart);

  int32_t count = 0;
  const OAString* names = OAGetAvailableSignals(session, &count);
  for (int32_t n = 0; n < count; ++n) {
    const std::string name = static_cast<const char*>(names[n]);
    if (name.rfind("Demo: ", 0) == 0) continue;
    int32_t arguments = 0;
    const OAArgumentDescription* info = OAGetSignalArgsInfo(session, name.c_str(), &arguments);
    const bool lateness = name.find(" late") != std::string::npos || name.find(" early") != std::string::npos;
    int32_t object = group;
    for (const auto& [key, id] : specific)
      if (name.rfind(key, 0) == 0) object = id;
    if (name.find("by customer") != std::string::npos) object = customer;
    if (name.find("transport") != std::string::npos) object = transports;
    std::vector<OAArgumentValue> args;
    for (int32_t i = 0; i < arguments; ++i) {
      const std::string arg = static_cast<const char*>(info[i].name);
      if (arg == "Horizon") args.push_back(Typed(horizon, OA_TYPE_DURATION));
      else if (arg == "Limit source") args.push_back(Int(0));
      else if (arg == "Threshold") args.push_back(lateness ? Typed(86400, OA_TYPE_DURATION) : Real(0.5));
      else if (arg == "Object") args.push_back(Typed(object, OA_TYPE_REFERENCE));
      else if (arg == "Bucket type") args.push_back(Int(2));
      else if (arg == "Comment") args.push_back(Text("bench"));
      else args.push_back(Int(2));
    }
    const OAHandle signal =
        OAInstanciateSignal(session, name.c_str(), args.data(), int32_t(args.size()), 3600, OA_NULL_HANDLE);
    if (!signal) Fail(name.c_str(), OAGetSignalStatus(session));
    std::vector<double> seconds;
    for (int k = 0; k < 3; ++k) {
      QElapsedTimer timer;
      timer.start();
      if (OAEvaluateSignalNow(signal) != OA_OK) Fail(name.c_str(), -1);
      seconds.push_back(double(timer.nsecsElapsed()) / 1e9);
    }
    Report((name + (OAIsSignalRaised(signal) ? " (raised)" : "")).c_str(), seconds);
    OADeleteSignal(signal);
    OAReleaseSignal(signal);
  }
  OAReleaseSession(session);
  return 0;
}
