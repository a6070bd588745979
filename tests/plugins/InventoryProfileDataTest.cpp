// The inventory profile data module over the small demo: the request stack,
// what a result copies and derives (the valve's two warehouses, worked out
// by hand in the demo), and results written by the test for the derived
// columns, dates, roundings, texts and time fences.

#include "tests/plugins/InventoryProfileDataFixture.h"

namespace {

TEST_F(InventoryProfileData, RequestsMadeWhileOneRunsAreServedLastInFirstOut) {
  defer = true;
  const int32_t a = ValveAt(0), b = ValveAt(1), c = Valve();
  Ask(a);
  Ask(b);
  Ask(c);
  EXPECT_TRUE(module->Running());
  EXPECT_EQ(module->PendingRequests(), 2);
  EXPECT_EQ(started, std::vector<int32_t>({a}));
  CompleteWaiting();
  EXPECT_EQ(started, std::vector<int32_t>({a, c}));
  CompleteWaiting();
  EXPECT_EQ(started, std::vector<int32_t>({a, c, b}));
  EXPECT_EQ(finished, 0);
  CompleteWaiting();
  EXPECT_FALSE(module->Running());
  EXPECT_EQ(finished, 1);  // only once the stack is empty
  EXPECT_EQ(Rows(module->ItemDataset), 2);
}

TEST_F(InventoryProfileData, TheValveOfTwoWarehousesLoadsItsDaysAndTheirDerivedColumns) {
  Ask(Valve());
  ASSERT_FALSE(module->Running());
  EXPECT_EQ(loadings, 0);  // the end of each load was reported
  // Two warehouse items of four days each.
  EXPECT_EQ(progress, std::vector<int32_t>({12, 25, 37, 50, 50, 62, 75, 87, 100, 100}));
  ASSERT_EQ(Rows(module->ItemDataset), 2);
  module->SelectItem(ValveAt(0));
  EXPECT_EQ(Column("inventory"), std::vector<double>({40, 30, 27, 36}));
  EXPECT_EQ(Column("wip"), std::vector<double>({15, 15, 15, 0}));
  EXPECT_EQ(Column("inTransit"), std::vector<double>({10, 10, 10, 10}));
  EXPECT_EQ(Column("customerOrderLines"), std::vector<double>({0, 10, 0, 0}));
  EXPECT_EQ(Column("unconsumedForecast"), std::vector<double>({0, 0, 15, 0}));
  EXPECT_EQ(Column("consumedDemand"), std::vector<double>({0, 0, 0, 6}));
  EXPECT_EQ(Column("totalDemand"), std::vector<double>({0, 10, 15, 6}));
  EXPECT_EQ(Column("purchasedSupply"), std::vector<double>({0, 0, 12, 0}));
  EXPECT_EQ(Column("producedSupply"), std::vector<double>({0, 0, 0, 15}));
  EXPECT_EQ(Column("totalSupply"), std::vector<double>({0, 0, 12, 15}));
  EXPECT_EQ(Column("inventoryValue"), std::vector<double>({120, 90, 81, 108}));  // cost 3
  EXPECT_EQ(Column("safetyStock"), std::vector<double>({5, 5, 5, 5}));
  EXPECT_EQ(Column("maxLevelValue"), std::vector<double>({360, 360, 360, 360}));
  module->SelectItem(ValveAt(1));
  EXPECT_EQ(Column("inventory"), std::vector<double>({15, 15, 10, 20}));

  // The later days, grouped by week: a week's inventory is its last day's,
  // its demand the sum of its days'.
  module->SelectItem(COVAPIInvalidRecordID);
  module->GetAvailableInventory(ValveAt(0), 0, DemoDay(0), DemoDay(7));  // the same item: nothing is cleared
  module->SelectItem(ValveAt(0));
  EXPECT_EQ(Column("inventory").size(), 4u);  // already loaded: not copied again
}

TEST_F(InventoryProfileData, AWarehouseItemAlreadyLoadedIsSkippedAndTheRestShareTheProgress) {
  Ask(ValveAt(0));
  EXPECT_EQ(progress, std::vector<int32_t>({25, 50, 75, 100, 100}));
  progress.clear();
  // A result of both warehouses: the first is kept as it is, N is 1.
  const std::vector<TDated> days = {{DemoDay(0), 1}, {DemoDay(1), 2}, {DemoDay(2), 3}, {DemoDay(3), 4}};
  module->LoadResult(Result({{ValveAt(0), days}, {ValveAt(1), days}}));
  EXPECT_EQ(progress, std::vector<int32_t>({25, 50, 75, 100, 100}));
  EXPECT_EQ(Rows(module->ItemDataset), 2);
  module->SelectItem(ValveAt(0));
  EXPECT_EQ(Column("inventory"), std::vector<double>({40, 30, 27, 36}));
  module->SelectItem(ValveAt(1));
  EXPECT_EQ(Column("inventory"), std::vector<double>({1, 2, 3, 4}));

  // A warehouse item without days still gets its row; the base moves on.
  progress.clear();
  module->LoadResult(Result({{Pump(), {}}}));
  EXPECT_EQ(progress, std::vector<int32_t>({100}));
  EXPECT_TRUE(module->HasItem(Pump()));

  module->SelectItem(COVAPIInvalidRecordID);
  module->RemoveItem(ValveAt(0));
  EXPECT_FALSE(module->HasItem(ValveAt(0)));
  EXPECT_TRUE(module->HasItem(ValveAt(1)));
  EXPECT_EQ(Rows(module->DataDataset), 4);
}

TEST_F(InventoryProfileData, AnObjectOfAnotherItemEmptiesBothTablesAndAFailedRunChangesNothing) {
  Ask(Valve());
  ASSERT_EQ(Rows(module->ItemDataset), 2);
  EXPECT_EQ(module->GetItemID(ValveAt(0)), Valve());
  EXPECT_EQ(module->GetItemID(ValveAt(1)), Valve());

  failNext = true;
  Ask(ValveAt(1));  // of the same item: kept, and the failure loads nothing
  EXPECT_FALSE(module->Running());
  EXPECT_EQ(Rows(module->ItemDataset), 2);
  EXPECT_EQ(Rows(module->DataDataset), 8);

  const int32_t pump = Pump();
  defer = true;
  Ask(pump);
  EXPECT_EQ(Rows(module->ItemDataset), 0);  // emptied before the request
  EXPECT_EQ(Rows(module->DataDataset), 0);
  CompleteWaiting();
  EXPECT_EQ(Rows(module->ItemDataset), 1);
  EXPECT_EQ(module->GetItemCode(pump, true).isEmpty(), false);
  EXPECT_EQ(module->GetItemCode(999999, true), QString());
}

TEST_F(InventoryProfileData, DatesRoundToTheNearestDayAndATPAddsUpWithItsValue) {
  const int32_t pump = Pump();
  // 2026-03-04 13:00, 2026-03-06 11:59 and 2026-03-08.
  const double day = EncodeDate(2026, 3, 4);
  module->LoadResult(Result(pump, {{day + 13.0 / 24, 1, 0, 5},
                                            {day + 2 + (11 * 60 + 59) / 1440.0, 1, 0, -2},
                                            {day + 4, 1, 0, 3}}));
  EXPECT_EQ(Column("startDate"), std::vector<double>({day + 1, day + 2, day + 4}));
  EXPECT_EQ(Column("atp"), std::vector<double>({5, 3, 6}));
  EXPECT_EQ(Column("atpValue"), std::vector<double>({10, 6, 12}));  // cost 2
}

TEST_F(InventoryProfileData, TheShownQuantityRoundsToTheDecimalsAndItsValueDoesNot) {
  const int32_t pump = Pump();
  module->IncludeWip = true;
  module->RoundingDecimals = 0;
  module->LoadResult(Result(pump, {{DemoDay(1), 10, 2.25}, {DemoDay(2), 12.5}, {DemoDay(3), 13.5}}));
  EXPECT_EQ(Column("quantity"), std::vector<double>({12, 12, 14}));  // ties to the even
  EXPECT_EQ(Column("quantityValue"), std::vector<double>({24.5, 25, 27}));
  module->RoundingDecimals = 2;
  module->RecalculateQuantities();
  EXPECT_EQ(Column("quantity"), std::vector<double>({12.25, 12.5, 13.5}));
  module->IncludeWip = false;
  module->RecalculateQuantities();
  EXPECT_EQ(Column("quantity"), std::vector<double>({10, 12.5, 13.5}));
  EXPECT_EQ(Column("quantityValue"), std::vector<double>({20, 25, 27}));
}

TEST_F(InventoryProfileData, DemandCoverageAndTheTimeFencesOfTheItemRow) {
  const int32_t pump = Pump();
  // The fences of the example, written in the applet's transaction the module reads under.
  auto item = Library("BOWarehouseItem", {"id", "PVOFirmingTimeFence", "constraintTimeFence"});
  ASSERT_TRUE(item->FindRecordID(pump));
  item->Edit();
  item->FieldByName("PVOFirmingTimeFence")->SetAsInteger(86400);
  item->FieldByName("constraintTimeFence")->SetAsInteger(2 * 86400);
  item->Post();
  document->LastOnHandUpdate = EncodeDate(2026, 1, 5);
  module->LoadResult(Result(pump, {{DemoDay(1), 1, 0, 0, -1}, {DemoDay(2), 1, 0, 0, 12.345}}));

  TDataSet& rows = *module->DataDataset;
  rows.First();
  EXPECT_EQ(rows.FieldByName("demandCoverage")->DisplayText(), QStringLiteral("Infinite"));
  rows.Next();
  EXPECT_EQ(rows.FieldByName("demandCoverage")->DisplayText(), QStringLiteral("12.3"));

  TDataSet& items = *module->ItemDataset;
  items.First();
  EXPECT_EQ(items.FieldByName("firmingTimeFence")->AsDateTime(), EncodeDate(2026, 1, 6));
  EXPECT_EQ(items.FieldByName("confirmingTimeFence")->AsDateTime(), EncodeDate(2026, 1, 7));
  EXPECT_EQ(items.FieldByName("constrainedTimeFence")->AsDateTime(), EncodeDate(2026, 1, 7));
  EXPECT_EQ(module->GetCurrentStandardCost(), 2);
  EXPECT_EQ(module->GetCurrentUOM(), QStringLiteral("pcs"));
}

TEST_F(InventoryProfileData, AnUnknownResultLoadsNothingAndReloadAsksForEachWarehouseItemAgain) {
  module->LoadResult(COVAPIInvalidRecordID);
  EXPECT_EQ(loadings, 0);
  EXPECT_EQ(Rows(module->ItemDataset), 0);

  Ask(Valve());
  started.clear();
  defer = true;
  module->ReloadItems(1, DemoDay(0), DemoDay(4));
  EXPECT_EQ(Rows(module->ItemDataset), 0);
  CompleteWaiting();
  CompleteWaiting();
  // The first at once, the second from the stack, each a warehouse item.
  EXPECT_EQ(started, std::vector<int32_t>({ValveAt(0), ValveAt(1)}));
  EXPECT_EQ(module->InventoryService->GetArgument(3)->Get_Value().ToInteger(), 1);
  EXPECT_EQ(Rows(module->ItemDataset), 2);
}

}  // namespace
