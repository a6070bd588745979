// The plan monitors' services on a demo database over the 26 weeks of its
// horizon: each for the whole plan, and the filtered ones for sites (the
// cash flow for every site at once), each in a transaction of its own
// (rolled back); prints the median and the slowest time per service and the
// whole plan's headline figures. No goal is set.
// Usage: bench_monitor_services [small|large] [count]   (default large, 5)

#include <string>

#include "bench/ServiceBench.h"

namespace {

using bench::Fail;
using bench::IdList;
using bench::Report;
using bench::Spread;
using bench::Timed;
using orvane::args::At;
using orvane::args::Bool;
using orvane::args::Id;
using orvane::args::Int;
using orvane::args::Null;
using orvane::args::Real;

}  // namespace

int main(int argc, char** argv) {
  const QByteArray size = argc > 1 ? argv[1] : "large";
  const size_t count = argc > 2 ? size_t(std::atoi(argv[2])) : 5;
  if (argc > 3 || (size != "small" && size != "large") || count == 0) {
    std::fprintf(stderr, "usage: %s [small|large] [count]\n", argv[0]);
    return 2;
  }
  bench::DemoServer demo;
  if (!demo.Open(size)) return 1;
  const OAHandle session = demo.session, root = demo.root;

  constexpr int64_t start = orvane::demo::kHorizonStart, end = orvane::demo::kHorizonEnd;
  const double day = double(start) / 86400.0 + 25569.0;
  const std::vector<int32_t> sites = Spread(root, "BOSite", count);
  struct Monitor {
    const char* name;
    std::function<std::vector<OAArgumentValue>(OAArgumentValue filter)> args;
    std::vector<OAString> show;
  };
  const Monitor monitors[] = {
      {"Lateness Causes Metrics",
       [&](OAArgumentValue f) { return std::vector{Real(day), At(end), Int(2), Int(10), f}; },
       {"totalSOCount", "totalConstrSOCount", "SOAvgLateness", "PAEConstraintDataPV.Count()"}},
      {"Delivery Performance Metrics",
       [&](OAArgumentValue f) { return std::vector{Real(day), At(end), Int(86400), Int(0), f}; },
       {"coCount", "lateCOCount", "endSOCount", "lateEndSOCount", "coSalesRevenues", "forecastDemand"}},
      {"Rsc Utilization Performance Metrics",
       [&](OAArgumentValue f) { return std::vector{Real(day), At(end), Real(1.0), Int(2), f}; },
       {"productionRscCount", "productionPeriodCount", "productionOverloadedPeriodCount", "productionMaxOverload",
        "PAEResourceProblemOvrProdPV.Count()"}},
      {"Inventory Performance Metrics",
       [&](OAArgumentValue f) { return std::vector{Real(day), At(end), f, Null(), Bool(true)}; },
       {"periodCount", "periodsUnderMinLevel", "periodsWithNegInv", "minCoverage", "avgInvValue",
        "PAEUnderStockedItemPV.Count()", "PAEOverStockedItemOverStockedPV.Count()"}},
      {"CashFlow Performance Metrics", [&](OAArgumentValue f) { return std::vector{Real(day), At(end), f}; },
       {"totalSalesRevenues", "purchasingCost", "operationCost", "minBalance", "maxBalance", "perNegCashFlowBalance"}},
  };
  for (const Monitor& m : monitors) {
    std::vector<double> whole, filtered;
    for (size_t k = 0; k < 3; ++k) whole.push_back(Timed(session, m.name, m.args(Null()), nullptr, k ? std::vector<OAString>{} : m.show));
    for (int32_t site : sites) filtered.push_back(Timed(session, m.name, m.args(Id(site))));
    Report((std::string(m.name) + " (whole plan)").c_str(), whole);
    Report((std::string(m.name) + " (a site)").c_str(), filtered);
  }
  const IdList all(Spread(root, "BOSite", 1000));
  std::vector<double> cash;
  for (int k = 0; k < 3; ++k)
    cash.push_back(Timed(session, "Cash Flow Metrics", {all.value, At(start), At(end)}, nullptr,
                         k ? std::vector<OAString>{} : std::vector<OAString>{"PAEDailyCashFlowDataPV.Count()"}));
  Report("Cash Flow Metrics (every site)", cash);
  OAReleaseSession(session);
  return 0;
}
