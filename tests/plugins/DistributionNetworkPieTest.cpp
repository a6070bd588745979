// The pies of the distribution network: slices sorted by value, equal values
// all kept, and each record id keeping its colour whatever the slice order;
// the hint pies and bars after an all-items run over the small demo.

#include <gtest/gtest.h>

#include "charts/OVChart_CMP.h"
#include "charts/OVPieChartSeries_O.h"
#include "tests/plugins/DistributionNetworkDataFixture.h"

namespace {

// A copy of what the pie shows for one slice, so the tests can still compare slices when the
// series they came from is gone.
struct Slice {
  double value;
  QString label;
  TColor color;
};

// Runs the records through FillPie on a series of its own and returns the slices in the order the
// series holds them. The chart comes from the caller, so two calls can share it and the colours
// given to ids in the first can be compared with those in the second.
std::vector<Slice> Fill(TOVChart& chart, std::initializer_list<std::tuple<int32_t, double, const char*>> infos) {
  TOVPieSeries pie(nullptr);
  pie.SetParentChart(&chart);
  std::vector<TOVPieInfo*> list;
  for (const auto& [id, value, label] : infos) list.push_back(new TOVPieInfo(id, value, QString::fromLatin1(label)));
  TModule::FillPie(list, &pie);
  // The infos were made with new above and are released here; the list must come back empty so
  // that no dangling pointers stay in it. The slices are read after this, so they depend on the
  // series alone.
  TModule::FreePieInfos(list);
  EXPECT_TRUE(list.empty());
  std::vector<Slice> slices;
  for (int i = 0; i < pie.Count(); ++i) slices.push_back({pie.YValues().Value(i), pie.XLabel(i), pie.ValueColor(i)});
  pie.SetParentChart(nullptr);
  return slices;
}

TEST(DistributionNetworkPies, SlicesAreSortedAndKeepTheirRecordsColours) {
  TOVChart chart(nullptr);
  // Ascending by value this gives W8 (1), then W9 and W10 (2 each), then W7 (3). The two middle
  // slices are checked by value alone, so either may come first.
  const auto first = Fill(chart, {{7, 3, "W7"}, {8, 1, "W8"}, {9, 2, "W9"}, {10, 2, "W10"}});
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(first[0].label, QStringLiteral("W8"));
  EXPECT_EQ(first[3].label, QStringLiteral("W7"));
  EXPECT_DOUBLE_EQ(first[1].value, 2);
  EXPECT_DOUBLE_EQ(first[2].value, 2);
  // The label stands for the record id here. Four entries in the map mean four different labels,
  // so neither of the equal values was dropped.
  std::map<QString, TColor> colours;
  for (const Slice& s : first) colours[s.label] = s.color;
  EXPECT_EQ(colours.size(), 4u);
  // Asking the chart for the colour of id 7 gives the same colour, so it comes from the id and not
  // from the slice's place.
  EXPECT_EQ(colours[QStringLiteral("W7")], chart.CreateUniqueColor(7, true));

  // Equal values: every slice stays; the colours follow the ids, not the order.
  const auto second = Fill(chart, {{10, 5, "W10"}, {7, 5, "W7"}, {9, 5, "W9"}});
  ASSERT_EQ(second.size(), 3u);
  for (const Slice& s : second) EXPECT_EQ(s.color, colours[s.label]) << s.label.toStdString();
}

TEST_F(DistributionNetworkData, HintPiesAndBarsShowTheRunsFigures) {
  module->LoadNetwork(QStringLiteral("EUROPE"));
  module->LoadGenericLinks();
  Run(nullptr);
  ASSERT_EQ(ended.size(), 1u);
  TOVChart chart(nullptr);
  TOVPieSeries pie(nullptr);
  pie.SetParentChart(&chart);
  TOVDNASite* biggest = nullptr;
  // The comparison is strict, so on a tie the first site stays.
  for (TOVDNASite* site : module->Sites)
    if (!biggest || site->WarehouseCount() > biggest->WarehouseCount()) biggest = site;
  module->FillWarehousesPie(&pie, biggest, nullptr);
  ASSERT_EQ(pie.Count(), biggest->WarehouseCount());
  std::map<QString, double> values;
  // Keyed by the code the pie is expected to show as its label. An unknown label would read as 0
  // through operator[].
  for (TOVDNAWareHouse* w : biggest->Warehouses) values[w->UniqueCode] = w->AvgInventoryValue;
  for (int i = 0; i < pie.Count(); ++i) {
    EXPECT_DOUBLE_EQ(pie.YValues().Value(i), values[pie.XLabel(i)]);
    if (i > 0) EXPECT_LE(pie.YValues().Value(i - 1), pie.YValues().Value(i));
  }
  // A receiver of flows: one slice per other node it receives from, the node's incoming value each.
  TOVDNAWareHouse* receiver = nullptr;
  // There is no break, so the last dynamic link between two different sites wins.
  for (Link* l : module->Links)
    if (l->IsDynamic() && l->Receiver->Site != l->Supplier->Site) receiver = l->Receiver;
  ASSERT_NE(receiver, nullptr);
  TOVDNASite* site = receiver->Site;
  // The pie still holds the warehouse slices; the count below fits when this call replaces them
  // instead of adding to them.
  module->FillIncomingActualPie(&pie, site, nullptr);
  TOVDNANodeList from = site->GetIncomingNodes(nullptr);
  std::erase(from, site);
  ASSERT_EQ(pie.Count(), int(from.size()));
  double sum = 0;
  for (TOVDNADistributionNode* n : from) sum += site->GetIncomingValue(n, nullptr);
  double shown = 0;
  for (int i = 0; i < pie.Count(); ++i) shown += pie.YValues().Value(i);
  EXPECT_DOUBLE_EQ(shown, sum);
  // Without this, two sums of zero would also agree.
  EXPECT_GT(shown, 0);
  TOVPieSeries actual(nullptr), target(nullptr);
  module->FillInventoryBars(&actual, &target, nullptr, site);
  ASSERT_EQ(actual.Count(), 1);
  EXPECT_DOUBLE_EQ(actual.YValues().Value(0), site->GetAvgInventoryValue(nullptr));
  EXPECT_DOUBLE_EQ(target.YValues().Value(0), site->GetAvgTargetStockValue(nullptr));
  pie.SetParentChart(nullptr);
}

}  // namespace
