// The analyses over the demo: the report kit, the distribution network, the
// delivery analysis, resource re-planning, use-up and sourcing load, and the
// storage and transport capacity.

#include "tests/orvane_demo/DemoDataFixture.h"

using namespace demo_test;

// The report kit: its explosion and shortages by hand (see ReportBom), and
// the demo scenario's changes found by the comparisons.
TEST_F(DemoDataTest, TheReportKitExplodesRunsShortAndTheScenarioShowsItsChanges) {
  using namespace orvane::args;
  const OAHandle session = LogOn(kAdministrator);
  // The transaction hangs below the session's root transaction, so the log-on has to come first.
  // Keep takes the matching release function together with the handle.
  const OAHandle trn = Keep(OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "reports"), OAReleaseTransaction);
  std::map<QString, int32_t> ids;
  ForEach(trn, "BOWarehouseSKUItem", {"code"}, [&](int32_t id, const OAField* v) {
    const QString code = Text(v[0].value.asString);
    // The key is the part of the code before the first "@", so a code "RPT-KIT@X" is stored under
    // "RPT-KIT". A second item with the same part would overwrite the first id.
    if (code.startsWith(QLatin1String("RPT-"))) ids[code.section(QLatin1Char('@'), 0, 0)] = id;
  });
  // The lookups below use operator[], which yields id 0 for a missing name, so the count is
  // asserted before any of them.
  ASSERT_EQ(ids.size(), 6u);
  const int32_t process = IdOf(trn, "BOManufacturingProcess", "MAKE-RPT-KIT");
  // Rows of a detail index: the fields' values as numbers, by id.
  auto detail = [&](int32_t master, const char* index, const char* cls, std::vector<OAString> fields) {
    // The map sorts the rows by object id whatever order the cursor delivers, and the expected
    // lists below rely on that order.
    std::map<int32_t, std::vector<double>> rows;
    const OAHandle cursor = Keep(OACreateChildCursor(master, trn, index, cls, fields.data(), int32_t(fields.size()),
                                                     OA_NULL_HANDLE), OAReleaseCursor);
    Visit(cursor, [&](int32_t id, const OAField* v) {
      // Every value is widened to double so that rows of mixed types can be compared as one
      // vector. Currency is read like a double, dates from the 64-bit member and all other types
      // as a 32-bit integer.
      for (size_t k = 0; k < fields.size(); ++k)
        rows[id].push_back(v[k].type == OA_TYPE_DOUBLE || v[k].type == OA_TYPE_CURRENCY ? v[k].value.asDouble
                           : v[k].type == OA_TYPE_DATE_TIME                            ? double(v[k].value.asInt64)
                                                                                        : double(v[k].value.asInt));
    });
    std::vector<std::vector<double>> out;
    // The ids are dropped here. A caller that wants to go down to a row's own details must ask for
    // "id" as a field.
    for (auto& [id, row] : rows) out.push_back(row);
    return out;
  };
  const int32_t explosion =
      RunService(trn, "BOM Explosion Metrics", {Id(ids["RPT-KIT"]), Id(process), Real(1), At(kHorizonStart), Bool(true)});
  // One kit takes 2 frames. The 6 screws at level 3 are those of the frames, 3 for each, and the 4
  // at level 2 go into the kit directly, so SCREW has two rows that are not added up to 10. The
  // OFFCUT quantity is negative because it comes out instead of going in.
  EXPECT_EQ(detail(explosion, "PAEBOMExplosionItemPV", "BOPAEBOMExplosionItem", {"warehouseItemP", "quantity", "lowLevelCode"}),
            (std::vector<std::vector<double>>{{double(ids["RPT-KIT"]), 1, 1}, {double(ids["RPT-FRAME"]), 2, 2},
                                              {double(ids["RPT-SCREW"]), 6, 3}, {double(ids["RPT-OFFCUT"]), -2, 3},
                                              {double(ids["RPT-SCREW"]), 4, 2}, {double(ids["RPT-PAINT"]), 5, 2}}));
  const int32_t used = RunService(trn, "Where Used Metrics", {Id(ids["RPT-SCREW"])});
  const auto usedItems = detail(used, "PAEWhereUsedWarehouseItemPV", "BOPAEWhereUsedWarehouseItem", {"id"});
  // Exactly one used item is expected, and the assertion also protects the access to
  // usedItems[0][0] below.
  ASSERT_EQ(usedItems.size(), 1u);
  // The two users match the two SCREW rows of the explosion: the kit itself and the frame.
  EXPECT_EQ(detail(int32_t(usedItems[0][0]), "PAEWhereUsedUsagePV", "BOPAEWhereUsedUsage", {"userItemP"}),
            (std::vector<std::vector<double>>{{double(ids["RPT-KIT"])}, {double(ids["RPT-FRAME"])}}));

  // SCREW: on hand 10, demand 15 on day 1 and 30 on day 5; PAINT 3 before the start.
  auto shortage = [&](const char* item) {
    // The window is the first seven days of the horizon, in seconds, and the sixth argument limits
    // the answer to one item.
    const int32_t answer = RunService(trn, "MaterialShortage metrics",
                                      {At(kHorizonStart), At(kHorizonStart + 7 * 86400), Null(), Null(), Null(),
                                       Id(ids[item]), Bool(false), Bool(false)});
    std::vector<std::vector<double>> out;
    // Shortages lie two levels down: the answer has items, and each item has its dated quantities.
    // A date becomes a day number, so the horizon start plus 432000 seconds gives 5. Date 0 stands
    // for a shortage before the start and becomes -1, to keep it apart from day 0.
    for (const auto& row : detail(answer, "PAEItemShortagePV", "BOPAEItemShortage", {"id"}))
      for (auto day : detail(int32_t(row[0]), "PAEItemShortageDataPV", "BOPAEItemShortageData", {"startDate", "shortageQty"}))
        out.push_back({day[0] == 0 ? -1 : (day[0] - double(kHorizonStart)) / 86400, day[1]});
    return out;
  };
  // On day 1 the demand of 15 meets 10 on hand, which leaves 5 short. Nothing is left for day 5,
  // so all 30 are short there. Each day shows its own shortage, not the running 35.
  EXPECT_EQ(shortage("RPT-SCREW"), (std::vector<std::vector<double>>{{1, 5}, {5, 30}}));
  EXPECT_EQ(shortage("RPT-PAINT"), (std::vector<std::vector<double>>{{-1, 3}}));

  // The scenario has SCREW's on hand 400: its excess on hand 355 more there (cost 0.5), nothing else differs.
  const int32_t excess = RunService(trn, "ComparedExcessInventory", {Text(kScenario), Bool(false), Null()});
  ASSERT_GT(excess, 0);
  // Only rows with a difference in quantity or value are kept, so the comparison below also proves
  // that no other item differs.
  std::vector<std::vector<double>> changed;
  for (const auto& row : detail(excess, "PAEComparedExcessInventoryItemPV", "BOPAEComparedExcessInventoryItem",
                                {"warehouseItemP", "excessOnHandDelta", "totalDeltaValue"}))
    if (row[1] != 0 || row[2] != 0) changed.push_back(row);
  // The delta is the plan less the scenario, hence the minus sign. In the scenario 400 on hand
  // less the demand of 45 leaves 355, while the plan has no excess, and 355 at a cost of 0.5 is
  // 177.5.
  EXPECT_EQ(changed, (std::vector<std::vector<double>>{{double(ids["RPT-SCREW"]), -355, -177.5}}));

  // Lateness in the scenario against the plan: the lines it plans later, each 2 days later.
  const OAHandle inScenario = LogOn(kAdministrator, s_passwords->at(kAdministrator), "demo", kScenario);
  ASSERT_NE(inScenario, OA_NULL_HANDLE);
  // This transaction belongs to the scenario's session, so it reads the scenario's data while trn
  // still reads the plan's. The two are matched by object id.
  const OAHandle scenarioTrn =
      Keep(OAStartTransaction(OAGetRootTrn(inScenario), OA_TRN_READ_WRITE, "reports"), OAReleaseTransaction);
  std::map<int32_t, int64_t> planned;  // line demand -> planned date in the plan
  // The plan's dates must be complete before the scenario is walked, because the next loop looks
  // each demand up here.
  ForEach(trn, "BODemandTransaction", {"plannedDate"}, [&](int32_t id, const OAField* v) { planned[id] = v[0].value.asInt64; });
  std::set<double> later;
  // An order is collected when its demand of type 5 has another planned date than in the plan and
  // its due date lies in the horizon, both ends included. These are the same two dates that the
  // service gets as its window below.
  ForEach(scenarioTrn, "BODemandTransaction", {"plannedDate", "orderP", "orderP.dueDate", "type"},
          [&](int32_t id, const OAField* v) {
            if (v[0].value.asInt64 != planned[id] && v[3].value.asInt == 5 && v[2].value.asInt64 >= kHorizonStart &&
                v[2].value.asInt64 <= kHorizonEnd)
              later.insert(v[1].value.asInt);
          });
  ASSERT_FALSE(later.empty());
  OAHandle service = OA_NULL_HANDLE;
  // The service is driven step by step here: create, start, wait until it no longer runs, read the
  // return value, release.
  ASSERT_EQ(OACreateServiceInstance(scenarioTrn, "ComparedLateness", &service), OA_OK);
  std::vector<OAArgumentValue> args{Int(0), At(kHorizonStart), At(kHorizonEnd), Int(0), Text("Root"), Null()};
  ASSERT_EQ(OAStartService(service, args.data(), int32_t(args.size())), OA_OK);
  while (OAGetServiceStatus(service) == OA_SERVICE_RUNNING) std::this_thread::yield();
  // The id is copied out of the returned value before the service that supplied it is released on
  // the next line.
  const int32_t lateness = OAGetServiceReturnValue(service)->value.asInt;
  OAReleaseService(service);
  std::set<double> moved;
  const OAString fields[] = {"orderP", "deltaLateness"};
  Visit(Keep(OACreateChildCursor(lateness, scenarioTrn, "PAEComparedLatenessOrderPV", "BOPAEComparedLatenessOrder",
                                 fields, 2, OA_NULL_HANDLE), OAReleaseCursor),
        [&](int32_t, const OAField* v) {
          // Orders whose lateness is unchanged are left out, so that moved can be compared with
          // the changed orders alone.
          if (v[1].value.asInt == 0) return;
          moved.insert(v[0].value.asInt);
          EXPECT_GT(v[1].value.asInt, 0);
          // Two days are 172800 seconds. The check is an upper bound, so an order whose lateness
          // grows by less than its whole shift still passes.
          EXPECT_LE(v[1].value.asInt, 2 * 86400);
        });
  // Comparing the sets catches both directions: a changed order that the service leaves out and an
  // order that it reports without a change.
  EXPECT_EQ(moved, later);
}

// The distribution network: every item distribution process has its
// supplying warehouse, and over the horizon the analysis of all items shows
// a process without orders, orders without a process and both, never an
// item's own process; an item of a process made for one item shows it.
TEST_F(DemoDataTest, TheDistributionNetworkShowsEveryLinkType) {
  using namespace orvane::args;
  const OAHandle session = LogOn(kPlanner);
  const OAHandle trn = Keep(OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "network"), OAReleaseTransaction);
  // Processes are counted by the part of their code before the first "-", so a new demo process
  // with one of these prefixes changes the exact counts expected below.
  std::map<QString, int> kinds;
  int32_t itemOfOwn = -1;
  ForEach(trn, "BODistributionProcess",
          {"code", "warehouseSupplyingP", "warehouseReceivingP", "warehouseItemP", "isGeneric",
           "planningWarehouseItemGroupPV.Count()", "warehouseItemP.itemP", "weight"},
          [&](int32_t id, const OAField* v) {
            const QString code = Text(v[0].value.asString);
            // The values follow the order of the field list above: v[1] is the supplying and v[2]
            // the receiving warehouse, v[4] the generic flag, v[5] the number of planning groups,
            // v[6] the item and v[7] the weight.
            EXPECT_GT(v[1].value.asInt, 0) << code.toStdString() << ": its supplying warehouse";
            EXPECT_NE(v[1].value.asInt, v[2].value.asInt) << code.toStdString();
            EXPECT_EQ(v[7].value.asDouble, 1) << code.toStdString();
            ++kinds[code.section(QLatin1Char('-'), 0, 0)];
            if (code.startsWith(QLatin1String("GEN"))) EXPECT_EQ(v[4].value.asInt, 1) << code.toStdString();
            if (code.startsWith(QLatin1String("GRP"))) EXPECT_EQ(v[5].value.asInt, 1) << code.toStdString();
            // The item is remembered for the second analysis. The check for exactly one ITM
            // process below makes it unambiguous.
            if (code.startsWith(QLatin1String("ITM"))) itemOfOwn = v[6].value.asInt;
          });
  EXPECT_EQ(kinds[QStringLiteral("GEN")], 2);
  EXPECT_EQ(kinds[QStringLiteral("GRP")], 1);
  EXPECT_EQ(kinds[QStringLiteral("ITM")], 1);
  EXPECT_GT(kinds[QStringLiteral("SHIP")], 0);
  // The test stops here if no ITM process was found, because -1 would otherwise be passed on as an
  // item id.
  ASSERT_GT(itemOfOwn, 0);

  // Runs the analysis for one item, or for all items when none is given, and returns the distinct
  // pairs of link type and origin. Many links with the same pair collapse into one entry.
  auto links = [&](std::optional<int32_t> item) {
    const int32_t answer = RunService(trn, "Distribution Analysis Metrics",
                                      {At(kHorizonStart), At(kHorizonEnd), item ? Id(*item) : Null()});
    EXPECT_GT(answer, 0);
    std::set<std::pair<int32_t, int32_t>> typeAndOrigin;
    const OAString fields[] = {"linkType", "linkOrigin", "totalFlowQty"};
    Visit(Keep(OACreateChildCursor(answer, trn, "PAEDistributionLinkPV", "BOPAEDistributionLink", fields, 3,
                                   OA_NULL_HANDLE), OAReleaseCursor),
          [&](int32_t, const OAField* v) {
            typeAndOrigin.emplace(v[0].value.asInt, v[1].value.asInt);
            // The comparison works both ways: a link of type 1 must have no flow, and a link of
            // any other type must have some.
            EXPECT_EQ(v[0].value.asInt == 1, v[2].value.asDouble == 0) << "flows are those of type 2 and 3";
          });
    return typeAndOrigin;
  };
  const auto all = links(std::nullopt);
  std::set<int32_t> types;
  for (const auto& [type, origin] : all) {
    types.insert(type);
    // Origin 1 must be missing from the analysis of all items and must appear in the one for a
    // single item at the end of the test. The two checks belong together.
    EXPECT_NE(origin, 1) << "no item's own process without an item";
  }
  EXPECT_EQ(types, (std::set<int32_t>{1, 2, 3}));
  EXPECT_TRUE(all.count({1, 2})) << "the planning group's process";
  EXPECT_TRUE(all.count({3, 3})) << "the generic process with orders";
  // The same analysis is now narrowed to the item of the ITM process. One link with origin 1 is
  // enough, whatever its type.
  const auto own = links(itemOfOwn);
  EXPECT_TRUE(std::any_of(own.begin(), own.end(), [](const auto& l) { return l.second == 1; }));
}

// The delivery analysis on the demo: lines planned by their pegged supply;
// the analysis' lateness is the lines' own; a late line's upstream network
// reaches the purchase orders below it, and their downstream networks the line.
TEST_F(DemoDataTest, LinesArePlannedByTheirSupplyAndTheirNetworksMeetThePurchasesBelow) {
  using namespace orvane::args;
  const OAHandle session = LogOn(kPlanner);
  const OAHandle trn = Keep(OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "delivery"), OAReleaseTransaction);
  const OAArgumentElement lines[] = {{.asInt = 0}};
  // An array argument is built from Null() by setting the flag, element type, pointer and count.
  // It only points at lines, which therefore has to live until the service has run.
  OAArgumentValue types = Null();
  types.isArray = 1;
  types.elementType = OA_TYPE_INTEGER;
  types.arrayValues = lines;
  types.arrayCount = 1;
  // This argument is marked as an array of record ids but gets no elements, so it names no
  // particular order.
  OAArgumentValue everything = Null();
  everything.isArray = 1;
  everything.elementType = OA_TYPE_RECORD_ID;
  const int32_t answer =
      RunService(trn, "Order Lateness Metrics",
                 {types, Bool(false), At(kHorizonStart - 60 * 86400), At(kHorizonEnd + 60 * 86400), everything, Int(2),
                  Int(0), Int(5), Bool(false)});
  ASSERT_GT(answer, 0);
  std::vector<int32_t> late;
  // A class in brackets reads the referenced order as that class, which gives access to fields
  // such as plannedDate and committedDate. v[1] is the lateness found by the analysis and v[2] the
  // one stored on the order.
  const OAString fields[] = {"orderP", "lateness", "orderP.lateness", "orderP.[BODemandOrder].plannedDate",
                             "orderP.dueDate", "orderP.[BODemandOrder].[BOCustomerOrderLine].committedDate"};
  Visit(Keep(OACreateChildCursor(answer, trn, "PAEOrderDataPV", "BOPAEOrderData", fields, 6, OA_NULL_HANDLE),
             OAReleaseCursor),
        [&](int32_t, const OAField* v) {
          const int64_t planned = v[3].value.asInt64, due = v[4].value.asInt64;
          EXPECT_EQ(v[2].value.asInt, planned - due) << v[0].value.asInt << ": planned less due";
          // The invalid date marks a line without a commitment. It must be tested before the
          // subtraction, or the marker itself would be used as a date.
          const bool committed = v[5].value.asInt64 != OA_INVALID_DATE_TIME;
          // The analysis measures against the committed date if there is one, while the order's
          // own lateness always uses the due date. With planned day 10, due day 7 and committed
          // day 9 the order is 3 days late and the analysis shows 1 day, or 86400 seconds.
          EXPECT_EQ(v[1].value.asInt, planned - (committed ? v[5].value.asInt64 : due)) << v[0].value.asInt;
          EXPECT_GT(v[1].value.asInt, 0);
          late.push_back(v[0].value.asInt);
        });
  ASSERT_FALSE(late.empty());
  // Both network services take one order and return nodes of the same shape, so one helper serves
  // both directions. The nodes are keyed by order, and a repeated order keeps its last node.
  auto network = [&](const char* service, int32_t order) {
    const int32_t id = RunService(trn, service, {Id(order)});
    EXPECT_GT(id, 0) << service << " " << order;
    std::map<int32_t, std::pair<int32_t, int32_t>> nodes;  // order -> class, constraint type
    const OAString nodeFields[] = {"orderP", "orderP.cls", "constraintType"};
    Visit(Keep(OACreateChildCursor(id, trn, "PAESupplyNetworkNodePV", "BOPAESupplyNetworkNode", nodeFields, 3,
                                   OA_NULL_HANDLE),
               OAReleaseCursor),
          [&](int32_t, const OAField* v) { nodes[v[0].value.asInt] = {v[1].value.asInt, v[2].value.asInt}; });
    return nodes;
  };
  // The class id is looked up by name for this session and then compared with the cls value of
  // each node.
  const int32_t purchase = OAGetClassID(session, "BOPurchaseOrder");
  int reached = 0, throughSupply = 0;
  for (int32_t line : late) {
    const auto up = network("Upstream Supply Network Metrics", line);
    // The line must be a node of its own network, otherwise at() throws and the test fails. The
    // comparison adds 1 for each line whose constraint type is 1.
    throughSupply += up.at(line).second == 1;
    for (const auto& [order, kind] : up) {
      if (kind.first != purchase) continue;
      ++reached;
      // The link is checked from the other end: the network downstream of the purchase order must
      // contain the line it was reached from.
      EXPECT_TRUE(network("Downstream Supply Network Metrics", order).count(line)) << order << " supplies " << line;
    }
    // Every purchase order costs another service run, so the search ends after the line that
    // brings the count to three or more. The purchases of that line are still all checked.
    if (reached >= 3) break;
  }
  // Without this check the loop would also pass if no network contained a purchase order.
  EXPECT_GT(reached, 0) << "a late line's network reaches purchase orders";
  EXPECT_GT(throughSupply, 0) << "lines late through late supply";
}

// The resource re-planning data: pegged orders, operations with a second
// potential resource, specialized operations, steps run by them; a step
// moves to its operation's other resource and the load moves with it.
TEST_F(DemoDataTest, DemoStepsMoveToTheirOperationsOtherResourceWithTheirLoad) {
  using namespace orvane::args;
  const OAHandle session = LogOn(kPlanner);
  const OAHandle trn = Keep(OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "replan"), OAReleaseTransaction);
  int pegged = 0, specialized = 0, valid = 0;
  ForEach(trn, "BOManufacturingOrder", {"coPercent"}, [&](int32_t, const OAField* v) { pegged += v[0].value.asDouble > 0; });
  ForEach(trn, "BOSpecializedOperation", {"standardOperationP"}, [&](int32_t, const OAField* v) {
    EXPECT_GT(v[0].value.asInt, 0);
    ++specialized;
  });
  // This adds up the number of valid sourcing processes over all warehouse items, so one item with
  // several counts several times.
  ForEach(trn, "BOWarehouseItem", {"validSourcingProcessPV.Count()"}, [&](int32_t, const OAField* v) { valid += v[0].value.asInt; });
  EXPECT_GT(pegged, 0);
  EXPECT_EQ(specialized, 3);
  EXPECT_GT(valid, 0);

  // A step of a standard operation with two potential resources.
  int32_t step = -1, from = -1, to = -1;
  ForEach(trn, "BOOperationStep", {"operationP", "actualResourceAssignmentP.resourceP", "operationP.potentialResourcePV.Count()"},
          [&](int32_t id, const OAField* v) {
            // Only the first matching step is taken. Exactly two potential resources are required
            // so that the other resource is a single, definite one.
            if (step < 0 && v[0].value.asInt > 0 && v[2].value.asInt == 2) {
              step = id;
              from = v[1].value.asInt;
            }
          });
  ASSERT_GT(step, 0);
  // Reads one integer or reference field of an object by id. It returns -99 if the object cannot
  // be opened or the field cannot be read, and values is used only after a successful call.
  auto read = [&](int32_t id, const char* name) {
    const OAHandle object = Keep(OAGetObject(trn, id), OAReleaseObject);
    const OAField* values = nullptr;
    const OAString names[] = {name};
    return object && OAGetValues(object, names, 1, &values) == OA_OK ? values[0].value.asInt : -99;
  };
  const OAString field[] = {"resourceP"};
  const int32_t operation = read(step, "operationP");
  Visit(Keep(OACreateChildCursor(operation, trn, "potentialResourcePV", "BOPotentialResource", field, 1, OA_NULL_HANDLE),
             OAReleaseCursor),
        [&](int32_t, const OAField* v) {
          // Of the operation's potential resources, the one that the step does not use now becomes
          // the target.
          if (v[0].value.asInt != from) to = v[0].value.asInt;
        });
  ASSERT_GT(to, 0);
  // Sums the work time of one resource. The answer has rows per resource, and each of those has
  // its own data rows, so a second cursor is opened inside the visit of the first. The window
  // begins 90 days before the horizon to include earlier steps.
  auto work = [&](int32_t resource) {
    const OAArgumentElement element{.asInt64 = resource};
    OAArgumentValue list = Null();
    list.isArray = 1;
    list.elementType = OA_TYPE_RECORD_ID;
    list.arrayValues = &element;
    list.arrayCount = 1;
    const int32_t answer = RunService(trn, "Resource Utilization Metrics", {At(kHorizonStart - 90 * 86400), At(kHorizonEnd), list, Int(2)});
    EXPECT_GT(answer, 0);
    double sum = 0;
    const OAString fields[] = {"id"};
    Visit(Keep(OACreateChildCursor(answer, trn, "PAEPerRscUtilizationPV", "BOPAEPerRscUtilization", fields, 1, OA_NULL_HANDLE),
               OAReleaseCursor),
          [&](int32_t per, const OAField*) {
            const OAString w[] = {"workTime"};
            Visit(Keep(OACreateChildCursor(per, trn, "PAERscUtilDataPV", "BOPAERscUtilData", w, 1, OA_NULL_HANDLE),
                       OAReleaseCursor),
                  [&](int32_t, const OAField* d) { sum += d[0].value.asDouble; });
          });
    return sum;
  };
  // Both loads have to be measured before the change, since the service alters the very data that
  // they are taken from.
  const double fromBefore = work(from), toBefore = work(to);
  RunService(trn, "BR: Change Resource Assign To MO Step", {Id(step), Id(to)});
  // The service's return value is not used. Success is judged by the number of errors that the
  // transaction reports afterwards.
  int32_t errors = 0;
  OAGetLastErrors(trn, &errors);
  EXPECT_EQ(errors, 0);
  // The assignment is read again from the step instead of being kept from before, so the check
  // also holds if the step now refers to another assignment.
  EXPECT_EQ(read(read(step, "actualResourceAssignmentP"), "resourceP"), to);
  // Only the direction of the change is checked on each side. The two amounts are not compared
  // with each other.
  EXPECT_LT(work(from), fromBefore) << "the step's load left its resource";
  EXPECT_GT(work(to), toBefore) << "and came to the other";
}

// Use-up and sourcing: replacing the kettle's first version by the second
// touches its base (common), its own lid (wholly specific) and the seal it
// shares with the teapot (partly); a process's load per week is the sum of
// its orders' supply there.
TEST_F(DemoDataTest, DemoKettleVersionsUseUpAndSourcingLoad) {
  using namespace orvane::args;
  const OAHandle session = LogOn(kPlanner);
  const OAHandle trn = Keep(OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "useup"), OAReleaseTransaction);
  std::map<QString, int32_t> byCode;
  ForEach(trn, "BOWarehouseItem", {"code"}, [&](int32_t id, const OAField* v) {
    const QString code = Text(v[0].value.asString);
    if (code.startsWith(u"UU-")) byCode[code.section(u'@', 0, 0)] = id;
  });
  // An unknown code gives id 0 through operator[], which the two assertions below turn into a
  // failure.
  const int32_t v1 = byCode[QString::fromLatin1(orvane::demo::kKettleV1)], v2 = byCode[QString::fromLatin1(orvane::demo::kKettleV2)];
  ASSERT_GT(v1, 0);
  ASSERT_GT(v2, 0);
  // The vector is taken by non-const reference because the argument keeps a pointer into it. A
  // temporary does not compile here, and the caller's vector must stay unchanged until the service
  // has run.
  auto list = [](std::vector<OAArgumentElement>& elements) {
    OAArgumentValue value = Null();
    value.isArray = 1;
    value.elementType = OA_TYPE_RECORD_ID;
    value.arrayValues = elements.data();
    value.arrayCount = int32_t(elements.size());
    return value;
  };
  std::vector<OAArgumentElement> replaced{{.asInt64 = v1}}, replacements{{.asInt64 = v2}};
  const int32_t impacted = RunService(trn, "Use Up Impacted Items Metrics",
                                      {list(replaced), list(replacements), At(kHorizonStart), At(kHorizonEnd), Bool(false)});
  ASSERT_GT(impacted, 0);
  // The rows are keyed by item, but the id of the row itself is kept too, because the analyse flag
  // further down is set on the row and not on the item.
  std::map<int32_t, std::tuple<int32_t, double, bool>> rows;  // item: row, specific %, common
  const OAString fields[] = {"warehouseItemP", "specificDemand", "common"};
  Visit(Keep(OACreateChildCursor(impacted, trn, "PAEUseUpImpactedItemPV", "BOPAEUseUpImpactedItem", fields, 3, OA_NULL_HANDLE),
             OAReleaseCursor),
        [&](int32_t id, const OAField* v) { rows[v[0].value.asInt] = {id, v[1].value.asDouble, v[2].value.asInt != 0}; });
  ASSERT_EQ(rows.size(), 4u) << "the kettle, its base, lid and seal";
  EXPECT_EQ(std::get<1>(rows.at(v1)), 100);
  EXPECT_TRUE(std::get<2>(rows.at(byCode[QStringLiteral("UU-BASE")])));
  EXPECT_EQ(std::get<1>(rows.at(byCode[QStringLiteral("UU-LID-V1")])), 100);
  EXPECT_FALSE(std::get<2>(rows.at(byCode[QStringLiteral("UU-LID-V1")])));
  // The seal has a demand of 110 in all, of which 100 comes from the replaced kettle, so about
  // 90.9 percent is specific. The quotient is not exact in binary, hence the tolerance.
  EXPECT_NEAR(std::get<1>(rows.at(byCode[QStringLiteral("UU-SEAL")])), 100.0 * 100 / 110, 1e-9) << "100 for the kettle, 10 for the teapot";
  // The analyse flag posted and read back.
  const int32_t lid = std::get<0>(rows.at(byCode[QStringLiteral("UU-LID-V1")]));
  const OAHandle row = Keep(OAGetObject(trn, lid), OAReleaseObject);
  OAFieldEx analyse{};
  analyse.name = "analyse";
  analyse.field.type = OA_TYPE_BOOLEAN;
  analyse.field.value.asInt = 1;
  // The flag is written and read back through the same object handle, inside the open transaction.
  ASSERT_EQ(OASetValues(row, &analyse, 1), OA_OK);
  const OAString name[] = {"analyse"};
  const OAField* value = nullptr;
  ASSERT_EQ(OAGetValues(row, name, 1, &value), OA_OK);
  EXPECT_EQ(value[0].value.asInt, 1);

  // The first version's load per week: its orders' supply by planned date.
  const int32_t load = RunService(trn, "Sourcing Process Load Metrics", {Id(v1), At(kHorizonStart), At(kHorizonStart + 28 * 86400), Int(0)});
  ASSERT_GT(load, 0);
  std::vector<std::tuple<int32_t, int64_t, int64_t, double>> weeks;  // process, from, to, planned
  const OAString weekFields[] = {"PAESourcingProcessP.srcProcessP", "bucketPeriodP.startDate", "bucketPeriodP.endDate", "plannedQty"};
  // The index path goes through the processes to their weekly data, so a single cursor returns the
  // weeks of all processes together. The process is read back through the parent reference.
  Visit(Keep(OACreateChildCursor(load, trn, "PAESourcingProcessPV.PAESourcingProfileDataPV", "BOPAESourcingProfileData", weekFields, 4,
                                 OA_NULL_HANDLE),
             OAReleaseCursor),
        [&](int32_t, const OAField* v) {
          weeks.emplace_back(v[0].value.asInt, v[1].value.asInt64, v[2].value.asInt64, v[3].value.asDouble);
        });
  EXPECT_EQ(weeks.size(), 3u * 4u) << "make, buy and no process; four weeks each";
  std::vector<std::tuple<int32_t, int64_t, double>> supply;  // process (-1 none), date, quantity
  ForEach(trn, "BOSupplyTransaction",
          {"warehouseItemP", "type", "plannedDate", "quantity", "orderP.[BOManufacturingOrder].sourcingProcessP",
           "orderP.[BOPurchaseOrder].sourcingProcessP"},
          [&](int32_t, const OAField* v) {
            // An order is either a manufacturing or a purchase order, so at most one of the two
            // process references is a real id and the larger one picks it. Supply of type 8 is
            // left out.
            if (v[0].value.asInt == v1 && v[1].value.asInt != 8)
              supply.emplace_back(std::max(v[4].value.asInt, v[5].value.asInt), v[2].value.asInt64, v[3].value.asDouble);
          });
  double total = 0;
  for (const auto& [process, from, to, planned] : weeks) {
    double expected = 0;
    // Supply without a process matches the row without one, because every id that is not positive
    // is treated as -1. A week includes its start but not its end, so supply dated exactly on a
    // boundary counts once, in the later week.
    for (const auto& [by, date, quantity] : supply)
      if ((by > 0 ? by : -1) == (process > 0 ? process : -1) && date >= from && date < to) expected += quantity;
    EXPECT_EQ(planned, expected) << process << " from " << from;
    total += planned;
  }
  // The sum of 70 guards against a comparison in which both sides lack the same order, which the
  // check per week could not notice.
  EXPECT_EQ(total, 30 + 20 + 15 + 5) << "every order of the first four weeks";
}

// Storage and transport capacity: each transport resource's daily use is the
// distribution orders it ships that day (planned start, else end less the
// transfer time; the lowest-id resource of a warehouse pair) at a twentieth
// of a pallet each; storage fills its own capacity before the rented one and
// overflows without limit.
TEST_F(DemoDataTest, DemoCapacityLoadIsTheShipmentsAndStockOfTheResources) {
  using namespace orvane::args;
  const OAHandle session = LogOn(kPlanner);
  const OAHandle trn = Keep(OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "capacity"), OAReleaseTransaction);
  std::vector<int32_t> sites;
  ForEach(trn, "BOSite", {"code"}, [&](int32_t id, const OAField*) { sites.push_back(id); });
  std::vector<OAArgumentElement> elements;
  for (int32_t s : sites) elements.push_back(OAArgumentElement{.asInt64 = s});
  // Both arguments are arrays of different element types. Only the sites get elements, and roles
  // stays without any.
  OAArgumentValue list = Null(), roles = Null();
  list.isArray = roles.isArray = 1;
  list.elementType = OA_TYPE_RECORD_ID;
  roles.elementType = OA_TYPE_INTEGER;
  // The pointer is taken after the vector has been filled, since adding elements could move its
  // storage.
  list.arrayValues = elements.data();
  list.arrayCount = int32_t(elements.size());
  auto load = [&](bool transport) {
    const int32_t answer =
        RunService(trn, "Capacity Resource Utilization Metrics", {Bool(transport), At(kHorizonStart), At(kHorizonEnd), list, roles, Int(2)});
    EXPECT_GT(answer, 0);
    return answer;
  };
  // Expected shipments per transport resource.
  std::map<std::pair<int32_t, int32_t>, int32_t> byPair;
  // try_emplace keeps the first resource visited for a pair of warehouses and ignores later ones.
  // The lowest id therefore wins as long as the visit runs in ascending order of id.
  ForEach(trn, "BOTransportResource", {"fromWarehouseP", "toWarehouseP"},
          [&](int32_t id, const OAField* v) { byPair.try_emplace({v[0].value.asInt, v[1].value.asInt}, id); });
  std::map<int32_t, double> expected;
  ForEach(trn, "BODistributionOrder",
          {"warehouseItemDistributionOriginP.warehouseP", "warehouseItemP.warehouseP", "plannedStartDate", "plannedEndDate",
           "transferTime", "quantity"},
          [&](int32_t, const OAField* v) {
            const auto r = byPair.find({v[0].value.asInt, v[1].value.asInt});
            // Without a planned start the shipment is dated back from the end: an end on day 10
            // and a transfer time of 172800 seconds give day 8. A missing transfer time counts as
            // 0.
            const int64_t ship = v[2].type == OA_TYPE_NULL ? v[3].value.asInt64 - (v[4].type == OA_TYPE_NULL ? 0 : v[4].value.asInt) : v[2].value.asInt64;
            // An order counts if its pair has a resource and it ships from the horizon start up
            // to, but not including, the end. A quantity of 40 adds 2 pallets.
            if (r != byPair.end() && ship >= kHorizonStart && ship < kHorizonEnd) expected[r->second] += v[5].value.asDouble * 0.05;
          });
  ASSERT_FALSE(expected.empty());
  std::map<int32_t, double> shipped;
  // The temporary vector of field names lives until the whole Visit statement ends, so the pointer
  // from data() stays valid while the cursor is created.
  Visit(Keep(OACreateChildCursor(load(true), trn, "PAECapacityResourcePV.PAECapacityUOMPV.PAECapacityUtilDataPV", "BOPAECapacityUtilData",
                                 std::vector<OAString>{"PAECapacityResourceP.capacityResourceP", "PAECapacityUOMP.capacityUOMP.code",
                                                       "totalCapacityUsed"}.data(), 3, OA_NULL_HANDLE),
             OAReleaseCursor),
        [&](int32_t, const OAField* v) {
          // Other units of measure are skipped, because adding them to pallets would mix the
          // units.
          if (Text(v[1].value.asString) == u"PALLET") shipped[v[0].value.asInt] += v[2].value.asDouble;
        });
  // Days are added up on both sides, so totals over the horizon are compared. A resource that the
  // service does not report counts as 0 and fails.
  for (const auto& [resource, pallets] : expected) EXPECT_NEAR(shipped[resource], pallets, 1e-6) << resource;

  // Storage: own (400 a week), rented, then the infinite overflow; the use split over them.
  std::map<int32_t, std::pair<double, double>> days;  // per day row: total used, the categories' sum
  int infinite = 0, used = 0;
  // Both cursors below must read the same answer, because the second one refers to the day rows of
  // the first by id.
  const int32_t storage = load(false);
  Visit(Keep(OACreateChildCursor(storage, trn, "PAECapacityResourcePV.PAECapacityUOMPV.PAECapacityUtilDataPV", "BOPAECapacityUtilData",
                                 std::vector<OAString>{"PAECapacityUOMP.capacityUOMP.code", "totalCapacityAvailable",
                                                       "minCostCapacityAvailable", "totalCapacityUsed"}.data(), 4, OA_NULL_HANDLE),
             OAReleaseCursor),
        [&](int32_t id, const OAField* v) {
          if (Text(v[0].value.asString) != u"PALLET") return;
          // An available capacity of -1 marks a day without a limit, which is where the infinite
          // overflow shows up.
          infinite += v[1].value.asDouble == -1;
          EXPECT_EQ(v[2].value.asDouble, 400) << "the own capacity is the cheapest";
          used += v[3].value.asDouble > 0;
          days[id].first = v[3].value.asDouble;
        });
  EXPECT_GT(infinite, 0);
  EXPECT_GT(used, 0);
  Visit(Keep(OACreateChildCursor(storage, trn, "PAECapacityResourcePV.PAECapacityUOMPV.PAECapacityCategoryPV.PAECapacityAvailablePV",
                                 "BOPAECapacityAvailable", std::vector<OAString>{"PAECapacityUtilDataP", "capacityUsed"}.data(), 2,
                                 OA_NULL_HANDLE),
             OAReleaseCursor),
        [&](int32_t, const OAField* v) {
          // The rows per category point back to their day row. Rows of days not collected above,
          // such as those in other units, are skipped rather than added to the map.
          if (days.count(v[0].value.asInt)) days[v[0].value.asInt].second += v[1].value.asDouble;
        });
  // Nothing may be lost or counted twice in the split: if 500 pallets are used on a day, the parts
  // in the categories must add up to 500.
  for (const auto& [day, sums] : days) EXPECT_NEAR(sums.first, sums.second, 1e-6) << day;
}
