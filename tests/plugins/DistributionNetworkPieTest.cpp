// The pies of the distribution network: slices sorted by value, equal values
// all kept, and each record id keeping its colour whatever the slice order.

#include <gtest/gtest.h>

#include "charts/OVChart_CMP.h"
#include "charts/OVPieChartSeries_O.h"
#include "plugins/multisite/OVDistributionNetworkAnalysisDatamodule_DM.h"

namespace {

using TModule = TOVDistributionNetWorkAnalysisDatamodule;

struct Slice {
  double value;
  QString label;
  TColor color;
};

std::vector<Slice> Fill(TOVChart& chart, std::initializer_list<std::tuple<int32_t, double, const char*>> infos) {
  TOVPieSeries pie(nullptr);
  pie.SetParentChart(&chart);
  std::vector<TOVPieInfo*> list;
  for (const auto& [id, value, label] : infos) list.push_back(new TOVPieInfo(id, value, QString::fromLatin1(label)));
  TModule::FillPie(list, &pie);
  TModule::FreePieInfos(list);
  EXPECT_TRUE(list.empty());
  std::vector<Slice> slices;
  for (int i = 0; i < pie.Count(); ++i) slices.push_back({pie.YValues().Value(i), pie.XLabel(i), pie.ValueColor(i)});
  pie.SetParentChart(nullptr);
  return slices;
}

TEST(DistributionNetworkPies, SlicesAreSortedAndKeepTheirRecordsColours) {
  TOVChart chart(nullptr);
  const auto first = Fill(chart, {{7, 3, "W7"}, {8, 1, "W8"}, {9, 2, "W9"}, {10, 2, "W10"}});
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(first[0].label, QStringLiteral("W8"));
  EXPECT_EQ(first[3].label, QStringLiteral("W7"));
  EXPECT_DOUBLE_EQ(first[1].value, 2);
  EXPECT_DOUBLE_EQ(first[2].value, 2);
  std::map<QString, TColor> colours;
  for (const Slice& s : first) colours[s.label] = s.color;
  EXPECT_EQ(colours.size(), 4u);
  EXPECT_EQ(colours[QStringLiteral("W7")], chart.CreateUniqueColor(7, true));

  // Equal values: every slice stays; the colours follow the ids, not the order.
  const auto second = Fill(chart, {{10, 5, "W10"}, {7, 5, "W7"}, {9, 5, "W9"}});
  ASSERT_EQ(second.size(), 3u);
  for (const Slice& s : second) EXPECT_EQ(s.color, colours[s.label]) << s.label.toStdString();
}

}  // namespace
