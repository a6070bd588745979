// The planning services over the demo: the detailed ATP, allocations and the
// CTP, the requirements engine level by level, the planning engine and a
// finite plan that overloads no resource.

#include "tests/orvane_demo/DemoDataFixture.h"

using namespace demo_test;

// The detailed ATP of a constrained warehouse item adds up, day by day, to
// what its transactions leave at the horizon's end (on hand and supplies
// less the demands but forecasts, never below 0); one never constrained is
// unconstrained every day.
TEST_F(DemoDataTest, TheDetailedAtpAddsUpToTheWarehouseItemsTransactions) {
  const OAHandle session = LogOn(kPlanner);
  const OAHandle trn = Keep(OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "atp"), OAReleaseTransaction);
  // Warehouse items of each constraint type with their transactions' count.
  std::map<int64_t, std::vector<std::pair<int32_t, int32_t>>> byType;  // type: (warehouse item, item)
  ForEach(trn, "BOWarehouseSKUItem", {"constraintType", "itemP", "transactionPV.Count()", "cls"},
          [&](int32_t id, const OAField* v) {
            if (v[2].value.asInt >= 4 && v[3].value.asInt == 43)
              byType[v[0].value.asInt].emplace_back(id, v[1].value.asInt);
          });
  ASSERT_FALSE(byType[1].empty());
  ASSERT_FALSE(byType[2].empty());
  // The ATP rows of the warehouse item in the answer for its item.
  auto rows = [&](int32_t warehouseItem, int32_t item) {
    const int32_t answer = RunService(trn, "Detailed ATP", {orvane::args::Id(item),
                                                            orvane::args::At(kHorizonStart),
                                                            orvane::args::At(kHorizonEnd)});
    EXPECT_GT(answer, 0);
    std::vector<std::pair<int64_t, double>> out;
    const OAString fields[] = {"WarehouseItemP"};
    const OAHandle perItem = Keep(OACreateChildCursor(answer, trn, "PAEWarehouseItemATPPV", "BOPAEWarehouseItemATP",
                                                      fields, 1, OA_NULL_HANDLE), OAReleaseCursor);
    Visit(perItem, [&](int32_t id, const OAField* v) {
      if (v[0].value.asInt != warehouseItem) return;
      const OAString days[] = {"startDate", "quantity"};
      const OAHandle sort = Keep(OAGetNewSortHandle(), OAReleaseSortHandle);
      OAAddSortField(sort, "startDate", ovapisoAscending);
      Visit(Keep(OACreateChildCursor(id, trn, "PAEATPDataPV", "BOPAEATPData", days, 2, sort), OAReleaseCursor),
            [&](int32_t, const OAField* d) { out.emplace_back(d[0].value.asInt64, d[1].value.asDouble); });
    });
    return out;
  };
  for (const auto& [warehouseItem, item] : byType[1]) {
    double left = 0;
    ForEach(trn, "BOTransaction", {"warehouseItemP", "type", "quantity", "dueDate", "plannedDate", "cls"},
            [&](int32_t, const OAField* v) {
              const bool supply = v[5].value.asInt == 49 || v[5].value.asInt == 723;
              const int64_t date = supply ? v[4].value.asInt64 : v[3].value.asInt64;
              if (v[0].value.asInt != warehouseItem || v[1].value.asInt == 7) return;
              if (v[1].value.asInt == 8 || date < kHorizonEnd)
                left += supply ? v[2].value.asDouble : -v[2].value.asDouble;
            });
    const auto atp = rows(warehouseItem, item);
    ASSERT_FALSE(atp.empty());
    EXPECT_EQ(atp.front().first, kHorizonStart);
    double sum = 0;
    for (const auto& [date, quantity] : atp) {
      EXPECT_GE(quantity, 0) << warehouseItem;
      sum += quantity;
    }
    EXPECT_DOUBLE_EQ(sum, std::max(0.0, left)) << warehouseItem;
  }
  const auto never = rows(byType[2].front().first, byType[2].front().second);
  EXPECT_EQ(never.size(), 26u * 7);
  for (const auto& [date, quantity] : never) EXPECT_EQ(quantity, -1);
}

// Each warehouse item has its stock on hand as a transaction; the customer
// order lines' demands are allocated firmly from it and the supplies due by
// then, and some stay short; a CTP with a warehouse makes its demand order.
TEST_F(DemoDataTest, DemandIsAllocatedByDateAndTheCtpMakesItsCustomerOrderLine) {
  const OAHandle session = LogOn(kPlanner);
  const OAHandle root = OAGetRootTrn(session);
  long onHand = 0, shortLines = 0, allocatedLines = 0, dependent = 0;
  ForEach(root, "BOTransaction", {"type", "quantity", "totalFirmAllocatedQty", "qtyNotFirmlyAllocated"},
          [&](int32_t, const OAField* v) {
            const int32_t type = v[0].value.asInt;
            onHand += type == 8;
            dependent += type == 2 || type == 6;
            if (type != 5) return;
            EXPECT_DOUBLE_EQ(v[1].value.asDouble - v[2].value.asDouble, v[3].value.asDouble);
            (v[3].value.asDouble > 0 ? shortLines : allocatedLines) += 1;
          });
  EXPECT_GT(onHand, 60);
  EXPECT_GT(dependent, 0);
  EXPECT_GT(shortLines, 0);
  EXPECT_GT(allocatedLines, 0);
  // A firm allocation is never of a supply planned after the demand is due;
  // the only temporary ones are the transaction viewer item's, the
  // expeditable line's and the two of the late line's supply network.
  long temporary = 0;
  ForEach(root, "BOAllocation", {"type", "supplyTransactionP.plannedDate", "demandTransactionP.dueDate"},
          [&](int32_t, const OAField* v) {
            if (v[0].value.asInt == 1) {
              ++temporary;
              return;
            }
            EXPECT_EQ(v[0].value.asInt, 2);
            EXPECT_LE(v[1].value.asInt64, v[2].value.asInt64);
          });
  EXPECT_EQ(temporary, 4);

  const OAHandle trn = Keep(OAStartTransaction(root, OA_TRN_READ_WRITE, "ctp"), OAReleaseTransaction);
  int32_t warehouseItem = 0, item = 0, warehouse = 0;
  ForEach(trn, "BOWarehouseSKUItem", {"itemP", "warehouseP", "cls"}, [&](int32_t id, const OAField* v) {
    if (warehouseItem || v[2].value.asInt != 43) return;
    warehouseItem = id;
    item = v[0].value.asInt;
    warehouse = v[1].value.asInt;
  });
  const int32_t answer = RunService(trn, "CTP (Fixed Quantity)",
                                    {orvane::args::Id(item), orvane::args::Real(50),
                                     orvane::args::At(kHorizonStart), orvane::args::Bool(false),
                                     orvane::args::Bool(false), orvane::args::Id(warehouse),
                                     orvane::args::Id(-1)});
  ASSERT_GT(answer, 0);
  const OAString fields[] = {"customerOrderLineP", "warehouseItemP", "quantity"};
  std::vector<std::vector<double>> proposals;
  Visit(Keep(OACreateChildCursor(answer, trn, "IBCTPSelectedPV", "BOIBCTPSelected", fields, 3, OA_NULL_HANDLE),
             OAReleaseCursor),
        [&](int32_t, const OAField* v) {
          proposals.push_back({double(v[0].value.asInt), double(v[1].value.asInt), v[2].value.asDouble});
        });
  ASSERT_EQ(proposals.size(), 1u);
  EXPECT_EQ(proposals[0][1], warehouseItem);
  ASSERT_GT(proposals[0][0], 0);
  ForEach(trn, "BOCustomerOrderLine", {"warehouseItemP", "quantity", "transactionPV.Count()"},
          [&](int32_t, const OAField* v) {
            EXPECT_EQ(v[0].value.asInt, warehouseItem);
            EXPECT_EQ(v[1].value.asDouble, 50);
            EXPECT_EQ(v[2].value.asInt, 1);
          },
          Refers("id", int32_t(proposals[0][0])));
}

// The requirements engine over the demo's bills of material: levels run one
// by one, each committed, give the plan a full run gives; a second full run
// over that plan gives it again; each run shows the levels of the bills.
TEST_F(DemoDataTest, RequirementsLevelByLevelWithCommitsEqualAFullRun) {
  QString error;
  ASSERT_EQ(Make(QStringLiteral("levels"), 3, &error), 0) << error.toStdString();
  const OAHandle session = LogOn(kAdministrator, s_passwords->at(kAdministrator), "levels");
  ASSERT_NE(session, OA_NULL_HANDLE);
  const OAArgumentElement all[] = {{.asString = "-1"}};
  OAArgumentValue items = orvane::args::Null();
  items.isArray = 1;
  items.elementType = OA_TYPE_STRING;
  items.arrayValues = all;
  items.arrayCount = 1;
  using Order = std::tuple<int32_t, int64_t, int64_t, double, int32_t>;
  // Runs the levels from first to last in a new transaction; the planned orders it sees, and the level count.
  auto run = [&](int first, int last, bool commit) {
    const OAHandle trn = Keep(OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "req"), OAReleaseTransaction);
    OAHandle service = OA_NULL_HANDLE;
    EXPECT_EQ(OACreateServiceInstance(trn, "REQ: Requirements Engine Service", &service), OA_OK);
    const OAArgumentValue args[] = {items, orvane::args::Null(), orvane::args::Int(first), orvane::args::Int(last)};
    EXPECT_EQ(OAStartService(service, args, 4), OA_OK);
    int32_t status;
    while ((status = OAGetServiceStatus(service)) == OA_SERVICE_RUNNING) std::this_thread::yield();
    EXPECT_EQ(status, OA_SERVICE_COMPLETED);
    const int levels = Text(OAGetLastCompletionText(service)).section(QLatin1Char(','), 3, 3).toInt();
    OAReleaseService(service);
    std::vector<Order> orders;
    ForEach(trn, "BOPlannedSupplyOrder", {"warehouseItemP", "dueStartDate", "dueDate", "quantity", "status"},
            [&](int32_t, const OAField* v) {
              orders.emplace_back(v[0].value.asInt, v[1].value.asInt64, v[2].value.asInt64, v[3].value.asDouble,
                                  v[4].value.asInt);
            });
    std::sort(orders.begin(), orders.end());
    if (commit) EXPECT_EQ(OACommit(trn, 0, 0, nullptr, 0), OA_OK);
    else EXPECT_EQ(OARollback(trn), OA_OK);
    return std::pair(orders, levels);
  };
  const auto [full, levels] = run(1, 0, false);
  EXPECT_GE(levels, 4) << "bills of material of four levels";
  EXPECT_GT(full.size(), 100u);
  for (int level = 1; level <= levels; ++level) run(level, level, true);
  EXPECT_EQ(run(1, 0, true).first, full);
  EXPECT_EQ(run(1, 0, false).first, full) << "a second run over the plan it made";
}

// The planning engine on the demo plan: the phase texts a client polls while
// it runs ("phase,5,steps processed,percent of phase", phases in order; each
// progress step waits until the polls saw the text before it), the same
// placements on a second run, and the run recorded in the demo's rows.
TEST_F(DemoDataTest, ThePlanningEngineRunsOnTheDemoAndPlansTheSameTwice) {
  using orvane::args::At;
  using orvane::args::Null;
  const OAHandle session = LogOn(kAdministrator);
  using Placements = std::map<int32_t, std::tuple<int64_t, int64_t, int32_t>>;
  std::mutex seenMutex;
  std::condition_variable seenChanged;
  std::set<QString> seen;  // by the polls
  auto run = [&](std::vector<QString>& texts) {
    const OAHandle trn = Keep(OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "engine"), OAReleaseTransaction);
    OAHandle service = OA_NULL_HANDLE;
    EXPECT_EQ(OACreateServiceInstance(trn, "Planning Engine Service", &service), OA_OK);
    std::vector<OAArgumentValue> args(14, Null());
    args[0] = At(kHorizonStart);
    EXPECT_EQ(OAStartService(service, args.data(), int32_t(args.size())), OA_OK);
    int32_t status = OA_SERVICE_RUNNING;
    while ((status = OAGetServiceStatus(service)) == OA_SERVICE_RUNNING || texts.empty()) {
      const QString text = Text(OAGetLastCompletionText(service));
      if (!text.isEmpty() && (texts.empty() || texts.back() != text)) {
        texts.push_back(text);
        {
          std::lock_guard lock(seenMutex);
          seen.insert(text);
        }
        seenChanged.notify_all();
      }
      if (status != OA_SERVICE_RUNNING) break;
      std::this_thread::yield();
    }
    const QString last = Text(OAGetLastCompletionText(service));
    if (texts.back() != last) texts.push_back(last);
    EXPECT_EQ(status, OA_SERVICE_COMPLETED);
    OAReleaseService(service);
    int32_t count = 0;
    const OAError* errors = OAGetLastErrors(trn, &count);
    for (int32_t k = 0; k < count; ++k) EXPECT_EQ(errors[k].severity, 0) << errors[k].code;  // warnings only
    Placements placed;
    ForEach(trn, "BOOperationStep", {"plannedStartDate", "plannedDate", "constraintType"}, [&](int32_t id, const OAField* v) {
      placed[id] = {v[0].value.asInt64, v[1].value.asInt64, v[2].value.asInt};
    });
    std::map<int32_t, QString> parameters;
    ForEach(trn, "BOParameter", {"number", "value"}, [&](int32_t, const OAField* v) {
      parameters[v[0].value.asInt] = Text(v[1].value.asString);
    });
    EXPECT_EQ(parameters[4128], QString::number(kHorizonStart));
    EXPECT_EQ(parameters[4113], parameters[4328]);
    EXPECT_NE(parameters[4113], QString::number(kHorizonStart - 2 * 3600));  // the demo's old run
    EXPECT_EQ(OARollback(trn), OA_OK);
    return placed;
  };
  std::vector<QString> texts, again;
  // A progress step comes before its text shows: it waits (a while at most)
  // until the polls saw the text shown until then.
  QString shown;
  const auto previous = orvane::SetProgressObserver([&](const QString& text) {
    std::unique_lock lock(seenMutex);
    seenChanged.wait_for(lock, std::chrono::seconds(10), [&] { return shown.isEmpty() || seen.count(shown) > 0; });
    shown = text;
    return false;
  });
  const Placements first = run(texts);
  orvane::SetProgressObserver(previous);
  ASSERT_FALSE(first.empty());
  std::set<int> phases;
  for (const QString& text : texts) phases.insert(text.section(QLatin1Char(','), 0, 0).toInt());
  EXPECT_EQ(phases, (std::set<int>{1, 2, 3, 4, 5}));
  int lastPhase = 0;
  for (const QString& text : texts) {
    const QStringList f = text.split(QLatin1Char(','));
    ASSERT_EQ(f.size(), 4) << text.toStdString();
    EXPECT_GE(f[0].toInt(), lastPhase) << text.toStdString();
    lastPhase = f[0].toInt();
    EXPECT_EQ(f[1], QStringLiteral("5"));
    EXPECT_GE(f[3].toInt(), 0);
    EXPECT_LE(f[3].toInt(), 100);
  }
  EXPECT_EQ(texts.back(), QStringLiteral("5,5,%1,100").arg(first.size()));
  int placed = 0;
  for (const auto& [id, p] : first) placed += std::get<0>(p) > 0 && std::get<1>(p) >= std::get<0>(p) && std::get<2>(p) >= 1;
  EXPECT_EQ(placed, int(first.size()));
  EXPECT_EQ(run(again), first);
}

// The demo planned finite: on no resource and day of the horizon does the
// load the utilisation services read from that plan exceed the time the
// resource has (every unit's), and no unit holds more work over the horizon
// than its calendar gives it.
// Both sizes: the large demo's steps without an operation (a span the engine
// fills around other steps' work) too. The performance figures on the small
// one only: their storage figures project every stored item over the
// engine's changes, some 50 s on the large one.
TEST_F(DemoDataTest, AFinitePlanOfTheDemoOverloadsNoResourceInTheLoadServices) {
  Options options;
  options.size = Size::Large;
  options.database = QStringLiteral("demo-large-finite");
  options.passwordFile = *s_passwordFile;
  QString error;
  ASSERT_EQ(CreateDemoDatabase(options, nullptr, &error), 0) << error.toStdString();
  SCOPED_TRACE("demo");
  FinitePlanOverloadsNothing("demo", true);
  SCOPED_TRACE("demo-large-finite");
  FinitePlanOverloadsNothing("demo-large-finite", false);
}

namespace demo_test {

void DemoDataTest::FinitePlanOverloadsNothing(const char* database, bool performanceFigures) {
  using namespace orvane::args;
  const OAHandle session = LogOn(kAdministrator, s_passwords->at(kAdministrator), database);
  ASSERT_NE(session, OA_NULL_HANDLE);
  const OAHandle trn = Keep(OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "finite"), OAReleaseTransaction);
  // Released orders keep their stored dates, which may lie in closed time or
  // overlap: confirmed instead, every order is the engine's to place.
  std::vector<int32_t> released;
  ForEach(trn, "BOManufacturingOrder", {"status"}, [&](int32_t id, const OAField* v) {
    if (v[0].value.asInt == 4) released.push_back(id);
  });
  for (int32_t id : released) {
    OAFieldEx status{};
    status.name = "status";
    status.field.type = OA_TYPE_ENUMERATED;
    status.field.value.asInt = 3;
    ASSERT_EQ(OASetValues(Keep(OAGetObject(trn, id), OAReleaseObject), &status, 1), OA_OK);
  }
  std::vector<OAArgumentValue> args(14, Null());
  args[0] = At(kHorizonStart);
  args[9] = Bool(false);  // finite capacity
  RunService(trn, "Planning Engine Service", args);
  std::map<int32_t, QString> parameters;
  ForEach(trn, "BOParameter", {"number", "value"}, [&](int32_t, const OAField* v) { parameters[v[0].value.asInt] = Text(v[1].value.asString); });
  ASSERT_EQ(parameters[4128], QString::number(kHorizonStart)) << "the engine ran";
  int32_t count = 0;
  const OAError* errors = OAGetLastErrors(trn, &count);
  for (int32_t k = 0; k < count; ++k) ASSERT_EQ(errors[k].severity, 0) << errors[k].code;
  std::vector<OAArgumentElement> ids;
  ForEach(trn, "BOProductionResource", {"code"}, [&](int32_t id, const OAField*) { ids.push_back({.asInt64 = id}); });
  ASSERT_FALSE(ids.empty());
  OAArgumentValue resources = Null();
  resources.isArray = 1;
  resources.elementType = OA_TYPE_RECORD_ID;
  resources.arrayValues = ids.data();
  resources.arrayCount = int32_t(ids.size());
  const int64_t end = kHorizonStart + 28 * 86400;
  ASSERT_GT(RunService(trn, "Resource Utilization Metrics", {At(kHorizonStart), At(end), resources, Int(2)}), 0);
  int days = 0, loaded = 0;
  ForEach(trn, "BOPAERscUtilData", {"PAEPerRscUtilizationP.resourceP", "startDate", "availableTime", "workTime"},
          [&](int32_t, const OAField* v) {
            ++days;
            loaded += v[3].value.asDouble > 0;
            EXPECT_LE(v[3].value.asDouble, v[2].value.asDouble + 1)
                << "resource " << v[0].value.asInt << ", day " << (v[1].value.asInt64 - kHorizonStart) / 86400;
          });
  EXPECT_GT(days, 0);
  EXPECT_GT(loaded, 0);
  ASSERT_GT(RunService(trn, "Resource Utilization SOStep Metrics", {At(kHorizonStart), At(end), resources, Int(2), Null()}), 0);
  std::map<int32_t, double> open, used;  // per unit row
  ForEach(trn, "BOPAECalendar", {"PAEResourceUnitP", "startDate", "endDate"},
          [&](int32_t, const OAField* v) { open[v[0].value.asInt] += double(v[2].value.asInt64 - v[1].value.asInt64); });
  ForEach(trn, "BOPAERscUtilSOStepData", {"PAEResourceUnitP", "capacityUsedInHorizon"},
          [&](int32_t, const OAField* v) { used[v[0].value.asInt] += double(v[1].value.asInt64); });
  EXPECT_FALSE(used.empty());
  for (const auto& [unit, seconds] : used) EXPECT_LE(seconds, open[unit] + 1) << "unit row " << unit;
  // The performance figures, every site, a load above 100 % an overload.
  if (!performanceFigures) {
    EXPECT_EQ(OARollback(trn), OA_OK);
    return;
  }
  const int32_t performance = RunService(trn, "Rsc Utilization Performance Metrics",
                                         {Real(25569.0 + double(kHorizonStart) / 86400), At(end), Real(1.0), Int(2), Null()});
  ASSERT_GT(performance, 0);
  ForEach(trn, "BOPAERscUtilizationPerformance", {"productionOverloadedPeriodCount", "productionWorkTime", "productionRscCount"},
          [&](int32_t id, const OAField* v) {
            if (id != performance) return;
            EXPECT_EQ(v[0].value.asInt, 0);
            EXPECT_GT(v[1].value.asDouble, 0);
            EXPECT_EQ(v[2].value.asInt, int32_t(ids.size()));
          });
  EXPECT_EQ(OARollback(trn), OA_OK);
}

}  // namespace demo_test
