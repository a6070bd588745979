// Gantt and link series: lanes, extent and activity, neighbours and links,
// requests by id, network layout and display (with cycles), hit tests per
// shape, the marks on blocks, link geometry and the link series'
// registrations; pixels where the drawing is exact.

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include "charts/OVChartUtils_UNT.h"
#include "charts/OVChart_CMP.h"
#include "charts/OVGanttSeries_O.h"
#include "tests/charts/ChartTestSeries.h"

namespace {

// QImage::pixel returns a QRgb with the alpha in its high byte, so expected colours are brought
// into the same format; a raw TColor would not compare equal.
QRgb Rgb(TColor color) { return ColorToQColor(color).rgb(); }

// A flat chart from day 0 to 100 and lanes -5 to 5.
std::unique_ptr<TCustomChart> GanttChart() {
  // Both axis ranges are set by hand, so adding or hiding blocks does not shift the pixel
  // positions of the others. A day is at most 6 pixels wide and a lane at most 40 high.
  auto chart = MakeChart(600, 400);
  chart->BottomAxis()->SetMinMax(0, 100);
  chart->LeftAxis()->SetMinMax(-5, 5);
  return chart;
}

std::vector<double> Lanes(const TOVGanttSeries& series) {
  std::vector<double> lanes;
  for (int i = 0; i < series.Count(); ++i) lanes.push_back(series.YValues().Value(i));
  return lanes;
}

std::vector<int> Ids(const std::vector<TOVGanttData*>& blocks) {
  std::vector<int> ids;
  for (const TOVGanttData* block : blocks) ids.push_back(block->ID);
  return ids;
}

// GetGanttData is used without a null check, here and in VisibleIds, so these helpers are only for
// series whose points all came with a block; a point added by AddXY has none.
std::vector<int> FocusedIds(const TOVGanttSeries& series) {
  std::vector<int> ids;
  for (int i = 0; i < series.Count(); ++i)
    if (series.GetGanttData(i)->Focused) ids.push_back(series.GetGanttData(i)->ID);
  return ids;
}

std::vector<int> VisibleIds(const TOVGanttSeries& series) {
  std::vector<int> ids;
  for (int i = 0; i < series.Count(); ++i)
    if (series.GetGanttData(i)->Visible()) ids.push_back(series.GetGanttData(i)->ID);
  return ids;
}

// A gantt and a link series on the gantt chart, the blocks without marks.
struct TLinkedGantt {
  // The order matters twice: the members are destroyed from links back to chart, so both series go
  // before the chart they are attached to, and the tests unpack the struct with structured
  // bindings that follow this order.
  std::unique_ptr<TCustomChart> chart = GanttChart();
  TOVGanttSeries series{nullptr};
  TOVLinkSeries links{nullptr};
  TLinkedGantt() {
    series.SetParentChart(chart.get());
    links.SetParentChart(chart.get());
    series.Marks().Visible = false;
  }
};

// Runs the action and returns the message of the Exception it raises, or an empty string if it
// raises none. Other exception types pass through and fail the test.
template <class F>
QString RaisedMessage(F&& action) {
  try {
    action();
  } catch (const Exception& e) {
    return e.Message();
  }
  return {};
}

}  // namespace

// ---- Lanes

TEST(OVGanttSeries, ExpandYPacksBlocksIntoLanesFirstFit) {
  TOVGanttSeries series(nullptr);
  series.AddGantt(1, 3, 7, {}, 1, ovgsDefault);
  series.AddGantt(3, 5, 7, {}, 2, ovgsDefault);
  series.AddGantt(2, 4, 7, {}, 3, ovgsDefault);
  EXPECT_EQ(series.ExpandY(0, false, false), 0);  // no InterSeriesExpansion: nothing moves
  EXPECT_EQ(Lanes(series), (std::vector<double>{7, 7, 7}));
  series.InterSeriesExpansion = true;
  // The blocks span 1 to 3, 3 to 5 and 2 to 4. The first two only touch at 3 and share lane 0; the
  // third overlaps both and opens lane -1. The return value is the lowest lane used.
  EXPECT_EQ(series.ExpandY(0, false, false), -1);
  EXPECT_EQ(Lanes(series), (std::vector<double>{0, 0, -1}));
  EXPECT_EQ(series.ExpandYPos(), 0);
  EXPECT_EQ(series.MinYValue(), -1);
  EXPECT_EQ(series.MaxYValue(), 0);
  // A hidden block takes lane 0 and occupies none.
  series.GetGanttData(1)->SetVisible(false);
  // The offset is subtracted from each lane, the hidden block's included. The third block still
  // overlaps the first, so it needs lane -1 and ends at -1 - 2 = -3.
  series.ExpandYOffset = 2;
  EXPECT_EQ(series.ExpandY(0, false, false), -3);
  EXPECT_EQ(Lanes(series), (std::vector<double>{-2, -2, -3}));
}

TEST(OVGanttSeries, ExpandYOverAllSeriesStacksThemInChartOrderOrByTheirLanes) {
  auto chart = GanttChart();
  TOVGanttSeries first(nullptr), second(nullptr), empty(nullptr);
  for (TOVGanttSeries* s : {&empty, &first, &second}) {
    s->SetParentChart(chart.get());
    s->InterSeriesExpansion = true;
  }
  first.AddGantt(0, 10, 3, {}, 1, ovgsDefault);
  first.AddGantt(5, 15, 3, {}, 2, ovgsDefault);
  second.AddGantt(0, 10, 1, {}, 3, ovgsDefault);
  // first: lanes 0 and -1; second one lane below the lowest; the empty
  // series (first in chart order) takes no lane but moves the rest one down.
  EXPECT_EQ(first.ExpandY(0, true, false), -4);
  // Over all series the return value is the next free lane, not the lowest one used: the empty
  // series uses up the start 0, first takes -1 and -2, second -3, which leaves -4.
  EXPECT_EQ(Lanes(first), (std::vector<double>{-1, -2}));
  EXPECT_EQ(Lanes(second), (std::vector<double>{-3}));
  // Sorted: the series whose first block lies higher comes first, the empty one last.
  second.YValues().SetValue(0, 9);
  // second's first block, now at 9, lies above first's at -1, so second starts at 0 and first
  // follows on -1 and -2. The empty series uses up -3 at the end, and the result is -4 again.
  EXPECT_EQ(first.ExpandY(0, true, true), -4);
  EXPECT_EQ(Lanes(second), (std::vector<double>{0}));
  EXPECT_EQ(Lanes(first), (std::vector<double>{-1, -2}));
  // Off a chart only the series itself is packed.
  TOVGanttSeries alone(nullptr);
  alone.InterSeriesExpansion = true;
  alone.AddGantt(0, 1, 5, {}, 1, ovgsDefault);
  // Without a chart the return value is the series' own lowest lane, here the start lane 2 itself,
  // although the call asks for all series.
  EXPECT_EQ(alone.ExpandY(2, true, true), 2);
  EXPECT_EQ(Lanes(alone), (std::vector<double>{2}));
}

// ---- Extent and activity

TEST(OVGanttSeries, HidingKeepsOrRecomputesTheExtentAndSwitchesTheSeries) {
  TOVGanttSeries series(nullptr);
  series.AddGantt(10, 20, 0, {}, 1, ovgsDefault);
  series.AddGantt(12, 18, 0, {}, 2, ovgsDefault);
  series.AddGantt(15, 30, -1, {}, 3, ovgsDefault);
  EXPECT_EQ(series.MinXValue(), 10);
  EXPECT_EQ(series.MaxXValue(), 30);
  series.GetGanttData(1)->SetVisible(false);  // inside the extent
  EXPECT_EQ(series.MinXValue(), 10);
  EXPECT_EQ(series.MaxXValue(), 30);
  // With the first two hidden only the block from 15 to 30 on lane -1 is left, so the extent is
  // computed again from that one.
  series.GetGanttData(0)->SetVisible(false);  // at the minimum start
  EXPECT_EQ(series.MinXValue(), 15);
  EXPECT_EQ(series.MinYValue(), -1);
  EXPECT_EQ(series.MaxYValue(), -1);
  EXPECT_TRUE(series.Active());
  series.GetGanttData(2)->SetVisible(false);  // the last visible one
  EXPECT_FALSE(series.HasVisibleBlocks);
  EXPECT_FALSE(series.Active());
  // Showing one block switches the series on again and starts the extent from that block alone, 10
  // to 20; the two still hidden do not count.
  series.GetGanttData(0)->SetVisible(true);
  EXPECT_TRUE(series.Active());
  EXPECT_EQ(series.MinXValue(), 10);
  EXPECT_EQ(series.MaxXValue(), 20);
  // Without ActiveIfBlockVisible the series stays as it is.
  series.ActiveIfBlockVisible = false;
  series.GetGanttData(0)->SetVisible(false);
  EXPECT_TRUE(series.Active());
  // A block added while all are hidden starts the extent afresh.
  series.AddGantt(50, 60, 2, {}, 4, ovgsDefault);
  EXPECT_EQ(series.MinXValue(), 50);
  EXPECT_EQ(series.MaxXValue(), 60);
  EXPECT_EQ(series.MinYValue(), 2);
}

TEST(OVGanttSeries, VisibleIndexesAndTheirInternalErrors) {
  TOVGanttSeries series(nullptr);
  for (int i = 0; i < 4; ++i) series.AddGantt(i, i + 1, 0, {}, i, ovgsDefault);
  series.GetGanttData(0)->SetVisible(false);
  series.GetGanttData(2)->SetVisible(false);
  EXPECT_EQ(series.VisibleCount(), 2);
  // Visible indexes count from 1, value indexes from 0. Blocks 1 and 3 are visible, so visible
  // index 2 is value index 3.
  EXPECT_EQ(series.VisibleIdxToValueIdx(1), 1);
  EXPECT_EQ(series.VisibleIdxToValueIdx(2), 3);
  // A hidden block maps to the number of visible ones before it: one, the block at index 1.
  EXPECT_EQ(series.ValueIdxToVisibleIdx(2), 1);
  EXPECT_EQ(series.ValueIdxToVisibleIdx(3), 2);
  EXPECT_EQ(RaisedMessage([&] { series.VisibleIdxToValueIdx(3); }),
            QStringLiteral("Internal Error! nth visible block not found in TOVGanttSeries.VisibleIdxToValueIdx!"));
  EXPECT_EQ(RaisedMessage([&] { series.ValueIdxToVisibleIdx(4); }),
            QStringLiteral("Internal Error! AValueIdx out of bounds in TOVGanttSeries.ValueIdxToVisibleIdx!"));
}

TEST(OVGanttSeries, TheInterfaceAddsBlocksAndIdsAndColourBlocks) {
  TOVGanttSeries series(nullptr);
  IOVChartSeries* intf = series.GetChartSeriesIntf();
  // The arguments are start, lane and end, then a number whose whole part becomes the ID: 77.9
  // gives 77. The true after it does not make the point infinite, as GetIsInfinite shows below.
  EXPECT_EQ(intf->AddXYInfinite(5, -2, 9, 77.9, true, QStringLiteral("a"), clGreen), 0);
  const TOVGanttData* block = series.GetGanttData(0);
  EXPECT_EQ(block->ID, 77);
  EXPECT_EQ(series.EndValues().Value(0), 9);
  EXPECT_EQ(series.YValues().Value(0), -2);
  EXPECT_EQ(block->Shape, ovgsDefault);
  EXPECT_FALSE(intf->GetIsInfinite(0));
  EXPECT_EQ(series.FindIndexByID(77), 0);
  EXPECT_EQ(series.FindIndexByID(78), -1);
  EXPECT_EQ(series.FindBlockByID(78, true), nullptr);
  series.YOffset = -3;
  EXPECT_EQ(intf->GetPointSize(), TPoint(0, 6 + 3));
  EXPECT_EQ(series.StartValues().Name(), QStringLiteral("Start"));
  EXPECT_EQ(series.Cursor(), Qt::PointingHandCursor);
  // AddGantt takes the series colour, also after ColorBlocks (true).
  series.AddGantt(1, 2, 0, {}, 1, ovgsDefault);
  series.SetSeriesColor(clNavy);
  series.ColorBlocks(true);
  // ColorBlocks(true) keeps the green given to the first block, while the second follows the
  // series colour even though that was set after it was added. ColorBlocks(false) then gives the
  // first block the series colour as well.
  EXPECT_EQ(series.ValueColor(0), clGreen);
  EXPECT_EQ(series.ValueColor(1), clNavy);
  series.ColorBlocks(false);
  EXPECT_EQ(series.ValueColor(0), clNavy);
  // A point added without a block is left alone by every block operation.
  series.AddXY(3, 0);
  EXPECT_EQ(series.GetGanttData(2), nullptr);
  EXPECT_EQ(series.VisibleCount(), 2);
  // Both calls have to step over the point whose block is null.
  series.RefreshMinimaAndMaxima();
  series.ColorBlocks(true);
}

TEST(OVGanttSeries, SortMovesTheBlocksWithTheirPoints) {
  TOVGanttSeries series(nullptr);
  series.AddGantt(30, 40, 0, {}, 3, ovgsDefault);
  series.AddGantt(10, 20, 0, {}, 1, ovgsDefault);
  series.AddGantt(20, 30, 0, {}, 2, ovgsDefault);
  series.Sort(series.StartValues(), loAscending);
  for (int i = 0; i < 3; ++i) {
    // Each block stores its own position in ValueIndex, so a sort has to renumber the blocks as
    // well as move them. The ends 20, 30 and 40 show that the end values moved along.
    EXPECT_EQ(series.GetGanttData(i)->ID, i + 1);
    EXPECT_EQ(series.GetGanttData(i)->ValueIndex, i);
    EXPECT_EQ(series.EndValues().Value(i), 10.0 * (i + 2));
  }
  EXPECT_EQ(series.StartValues().Order(), loNone);
}

// ---- Neighbours and links

TEST(OVGanttSeries, LinkingTwiceAddsOneSuccessorAndOneLink) {
  TLinkedGantt fixture;
  auto& [chart, series, links] = fixture;
  series.AddGantt(0, 10, 0, {}, 1, ovgsDefault);
  series.AddGantt(20, 30, 0, {}, 2, ovgsDefault);
  TOVGanttData* a = series.GetGanttData(0);
  TOVGanttData* b = series.GetGanttData(1);
  // A link exists once for each pair: the repeated call and the same relation added from the other
  // end both find it in place. Linking is also what registers the two series with each other, as
  // the last two lists show.
  a->AddSuccessorData(b, &links, QStringLiteral("x"));
  a->AddSuccessorData(b, &links, QStringLiteral("x"));
  b->AddPredecessorData(a, &links);
  EXPECT_EQ(a->GetSuccessorsCount(), 1);
  EXPECT_EQ(b->GetPredecessorsCount(), 1);
  EXPECT_EQ(b->GetPredecessors(0), a);
  EXPECT_EQ(links.Count(), 1);
  EXPECT_EQ(links.Source(0), a);
  EXPECT_EQ(links.Target(0), b);
  EXPECT_EQ(links.XLabel(0), QStringLiteral("x"));
  EXPECT_EQ(series.LinkSeries(), (std::vector<TOVLinkSeries*>{&links}));
  EXPECT_EQ(links.GanttSeries(), (std::vector<TOVGanttSeries*>{&series}));
  // Unlinking removes both sides and the link.
  b->RemovePredecessorData(a);
  EXPECT_EQ(a->GetSuccessorsCount(), 0);
  EXPECT_EQ(links.Count(), 0);
}

TEST(OVGanttSeries, ADestroyedBlockLeavesItsNeighboursAndLinks) {
  TOVGanttSeries series(nullptr), other(nullptr);
  TOVLinkSeries links(nullptr);
  series.AddGantt(0, 10, 0, {}, 1, ovgsDefault);
  series.AddGantt(20, 30, 0, {}, 2, ovgsDefault);
  series.AddGantt(40, 50, 0, {}, 3, ovgsDefault);
  other.AddGantt(60, 70, 0, {}, 4, ovgsDefault);
  TOVGanttData* a = series.GetGanttData(0);
  TOVGanttData* b = series.GetGanttData(1);
  TOVGanttData* c = series.GetGanttData(2);
  TOVGanttData* d = other.GetGanttData(0);
  a->AddSuccessorData(b, &links);
  b->AddSuccessorData(c, &links);
  b->AddSuccessorData(d, &links);
  a->AddSuccessorData(c, &links);
  ASSERT_EQ(links.Count(), 4);
  // Deleting b takes its three links along, a-b, b-c and b-d, and leaves a-c; d shows that
  // neighbours in another series are reached too. From here on the pointer b must not be used,
  // while a, c and d stay valid.
  series.Delete(1);
  EXPECT_EQ(Ids(a->Successors()), (std::vector<int>{3}));
  EXPECT_TRUE(c->Predecessors() == (std::vector<TOVGanttData*>{a}));
  EXPECT_EQ(d->GetPredecessorsCount(), 0);
  ASSERT_EQ(links.Count(), 1);
  EXPECT_EQ(links.Source(0), a);
  EXPECT_EQ(c->ValueIndex, 1);  // renumbered
  EXPECT_EQ(series.FindIndexByID(3), 1);
  // Clearing frees every block the same way.
  series.Clear();
  EXPECT_EQ(links.Count(), 0);
  EXPECT_EQ(d->GetPredecessorsCount(), 0);
  EXPECT_FALSE(series.HasVisibleBlocks);
}

TEST(OVGanttSeries, UpdateLinksByIdInThisSeriesFirstOrInEverySeries) {
  auto chart = GanttChart();
  TOVGanttSeries a(nullptr), b(nullptr);
  TOVLinkSeries links(nullptr);
  for (TChartSeries* s : std::initializer_list<TChartSeries*>{&a, &b, &links}) s->SetParentChart(chart.get());
  a.AddGantt(0, 10, 0, {}, 1, ovgsDefault);
  a.AddGantt(20, 30, 0, {}, 7, ovgsDefault);
  b.AddGantt(20, 30, 1, {}, 7, ovgsDefault);
  TOVGanttData* source = a.GetGanttData(0);
  source->AddSuccessorByID(7, &links, QStringLiteral("t"));
  source->AddSuccessorByID(7, &links, QStringLiteral("t"));  // the same request once
  source->AddSuccessorByID(99, &links);
  source->AddPredecessorByID(42);
  EXPECT_EQ(source->GetSuccessorRequestsCount(), 2);
  EXPECT_EQ(source->GetSuccessorRequests(0), 7);
  // The call also resolves requests of other series on the chart: source belongs to a, yet the
  // call on b serves it. With false a single match is taken, and b's own blocks are searched
  // first, although a has a block 7 too. Requests 99 and 42 find no block and are kept for a later
  // call.
  b.UpdateLinksByID(false);  // called on b: b's block 7 first
  EXPECT_TRUE(source->Successors() == (std::vector<TOVGanttData*>{b.GetGanttData(0)}));
  EXPECT_EQ(links.Count(), 1);
  EXPECT_EQ(source->GetSuccessorRequestsCount(), 1);  // 99 waits
  EXPECT_EQ(source->GetPredecessorRequestsCount(), 1);

  TOVGanttData* second = a.GetGanttData(1);
  second->AddPredecessorByID(7);
  // With true every block with the ID is taken, the requesting block itself included, so second
  // becomes its own predecessor and gets b's block 7 as the other one.
  a.UpdateLinksByID(true);  // block 7 of a (itself) and of b
  EXPECT_EQ(second->GetPredecessorsCount(), 2);
  EXPECT_EQ(second->GetPredecessorRequestsCount(), 0);
  // Off a chart nothing is resolved.
  TOVGanttSeries alone(nullptr);
  alone.AddGantt(0, 1, 0, {}, 5, ovgsDefault);
  alone.GetGanttData(0)->AddSuccessorByID(5);
  alone.UpdateLinksByID(true);
  EXPECT_EQ(alone.GetGanttData(0)->GetSuccessorRequestsCount(), 1);
}

// ---- Network layout and display

namespace {

// p1 -> b, p2 -> b, b -> s1, b -> s2, s1 -> t; ids as named by their order.
struct TNetwork {
  // The pointers below refer to blocks owned by this series and hold as long as none is deleted.
  // The neighbours are linked without a link series, so only the predecessor and successor lists
  // are filled.
  TOVGanttSeries series{nullptr};
  TOVGanttData* p1;
  TOVGanttData* p2;
  TOVGanttData* b;
  TOVGanttData* s1;
  TOVGanttData* s2;
  TOVGanttData* t;
  TNetwork() {
    series.AddGantt(0, 10, 0, {}, 1, ovgsDefault);   // p1
    series.AddGantt(5, 20, 0, {}, 2, ovgsDefault);   // p2
    series.AddGantt(15, 30, 0, {}, 3, ovgsDefault);  // b
    series.AddGantt(35, 40, 0, {}, 4, ovgsDefault);  // s1
    series.AddGantt(25, 45, 0, {}, 5, ovgsDefault);  // s2
    series.AddGantt(50, 60, 0, {}, 6, ovgsDefault);  // t
    p1 = series.GetGanttData(0);
    p2 = series.GetGanttData(1);
    b = series.GetGanttData(2);
    s1 = series.GetGanttData(3);
    s2 = series.GetGanttData(4);
    t = series.GetGanttData(5);
    p1->AddSuccessorData(b);
    p2->AddSuccessorData(b);
    b->AddSuccessorData(s1);
    b->AddSuccessorData(s2);
    s1->AddSuccessorData(t);
  }
};

}  // namespace

TEST(OVGanttSeries, UnTangleGivesEveryBranchALineOfItsOwn) {
  TNetwork net;
  double y = 0;
  // y goes in as the lane of the start block and comes out as the lowest lane used. The last
  // argument picks the direction: 0 for both, -1 for upstream only.
  net.series.UnTangle(net.b, y, 0);
  // Predecessors by end: p1 (ends 10, before b starts: stays), p2 one down;
  // successors by start descending: s1 (35, after b ends: stays on the
  // lowest line so far), s2 one more down; t follows s1.
  EXPECT_EQ(Lanes(net.series), (std::vector<double>{0, -1, 0, -1, -2, -1}));
  EXPECT_EQ(y, -2);
  EXPECT_EQ(net.series.MinYValue(), -2);
  // Upstream only.
  y = 5;
  // b goes to 5; p1 ends before b starts and shares that lane; p2 takes 4, which y returns.
  net.series.UnTangle(net.b, y, -1);
  EXPECT_EQ(net.series.YValues().Value(1), 4);
  EXPECT_EQ(net.series.YValues().Value(3), -1);  // successors untouched
  EXPECT_EQ(y, 4);
}

TEST(OVGanttSeries, NetworkDisplayFocusesTheChainsAndShowsTheirBranches) {
  TNetwork net;
  // After the block come focus, visibility and whole network. Without the last one only the
  // block's own chains are focused.
  net.series.NetworkDisplay(net.s1, true, true, false);
  // s1's chains (b and its predecessors, t) focused; s2 a side branch, shown.
  EXPECT_EQ(FocusedIds(net.series), (std::vector<int>{1, 2, 3, 4, 6}));
  EXPECT_TRUE(net.series.HasFocusedBlocks());
  EXPECT_EQ(VisibleIds(net.series), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  // The whole network focused.
  net.series.NetworkDisplay(net.s1, true, true, true);
  EXPECT_EQ(FocusedIds(net.series), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  // Hiding without focus: the upstream walk hides the block and its
  // predecessors, the downstream one its successors, and each shows the
  // other's side branches again, so the predecessors stay.
  net.series.NetworkDisplay(net.b, false, false, true);
  EXPECT_EQ(VisibleIds(net.series), (std::vector<int>{1, 2}));
  net.series.NetworkDisplay(net.b, false, true, true);
  EXPECT_EQ(VisibleIds(net.series), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  // Not recursive: only the block and its direct neighbours.
  net.series.RecursiveNetworkDisplay = false;
  net.series.NetworkDisplay(net.s1, true, true, false);
  // Blocks 1 and 2, focused by an earlier call, are no longer so: focus does not add up across
  // calls.
  EXPECT_EQ(FocusedIds(net.series), (std::vector<int>{3, 4, 6}));
  net.series.ClearFocus(true);
  EXPECT_EQ(FocusedIds(net.series), (std::vector<int>{}));
  EXPECT_FALSE(net.series.HasFocusedBlocks());
}

TEST(OVGanttSeries, UnTangleAndNetworkDisplayEndOnACycle) {
  TNetwork net;
  // The edge back to p1 closes a loop, on which a walk that does not remember visited blocks would
  // never end. Reaching the checks is therefore the main point, and the one on y is only a bound.
  net.t->AddSuccessorData(net.p1);  // p1 -> b -> s1 -> t -> p1
  double y = 0;
  net.series.UnTangle(net.b, y, 0);
  EXPECT_LE(y, 0);
  net.series.NetworkDisplay(net.b, true, true, false);
  // All six are reached from b: s1, s2, t and p1 downstream, p2 upstream.
  EXPECT_EQ(FocusedIds(net.series).size(), 6u);
  net.series.NetworkDisplay(net.b, false, false, false);
  net.series.NetworkDisplay(net.t, false, true, true);
  EXPECT_EQ(VisibleIds(net.series).size(), 6u);
}

TEST(OVGanttSeries, FocusReachesSeriesThatShareSelections) {
  auto chart = GanttChart();
  TOVGanttSeries a(nullptr), b(nullptr), c(nullptr);
  for (TOVGanttSeries* s : {&a, &b, &c}) {
    s->SetParentChart(chart.get());
    s->AddGantt(0, 10, 0, {}, 1, ovgsDefault);
  }
  b.InterSeriesSelections = true;
  // Focusing a block of a tells a series with InterSeriesSelections that focus exists, so b
  // reports it although none of its own blocks was given the focus; c has not opted in. Clearing
  // on a later also clears the block focused in b.
  a.AddFocus(0);
  EXPECT_TRUE(a.HasFocusedBlocks());
  EXPECT_TRUE(b.HasFocusedBlocks());
  EXPECT_FALSE(c.HasFocusedBlocks());
  b.AddFocus(0);
  a.ClearFocus(true);
  EXPECT_FALSE(b.HasFocusedBlocks());
  EXPECT_FALSE(b.GetGanttData(0)->Focused);
}

// ---- Drawing and hit tests

TEST(OVGanttSeries, MilestonesAreTwicePointerSizeWideAndFocusDrawsOthersHollow) {
  auto chart = GanttChart();
  TOVGanttSeries series(nullptr);
  series.SetParentChart(chart.get());
  series.Marks().Visible = false;
  // Start and end are equal, which makes the block a milestone. It is drawn to the right of its
  // day, 12 pixels wide, since its time span alone would have no width.
  series.AddGanttWithColor(20, 20, 2, {}, 1, ovgsDefault, clBlue);  // a milestone
  series.AddGanttWithColor(40, 60, 0, {}, 2, ovgsDefault, clBlue);
  series.AddGanttWithColor(40, 60, -2, {}, 3, ovgsDefault, clBlue);
  EXPECT_TRUE(series.GetGanttData(0)->IsMilestone);
  EXPECT_FALSE(series.GetGanttData(1)->IsMilestone);
  QImage image = chart->TeeCreateBitmap();
  const QRgb blue = Rgb(clBlue);
  const int x = series.CalcXPos(0), y = series.CalcYPos(0);
  EXPECT_EQ(image.pixel(x + 1, y), blue);
  EXPECT_EQ(image.pixel(x + 11, y), blue);  // 2 x 6 pixels wide
  EXPECT_NE(image.pixel(x + 13, y), blue);
  // Six pixels right of the day is the middle of the shape, where it reaches its full height of
  // about 6 pixels above the lane.
  EXPECT_EQ(image.pixel(x + 6, y - 5), blue);
  EXPECT_NE(image.pixel(x + 6, y - 7), blue);
  const int x2 = series.CalcXPosValue(60), y2 = series.CalcYPos(1);
  EXPECT_EQ(image.pixel(x2 - 2, y2), blue);
  EXPECT_NE(image.pixel(x2 + 2, y2), blue);
  // With a focused block the others are outlined in their colour only.
  series.AddFocus(1);
  image = chart->TeeCreateBitmap();
  EXPECT_EQ(image.pixel(series.CalcXPos(1) + 5, y2), blue);
  const int y3 = series.CalcYPos(2);
  // The inside of the unfocused block is no longer blue, but its top edge, 6 pixels above the
  // lane, still is.
  EXPECT_NE(image.pixel(series.CalcXPos(2) + 5, y3), blue);
  EXPECT_EQ(image.pixel(series.CalcXPos(2) + 5, y3 - 6), blue);
  // YOffset moves every block.
  series.YOffset = 30;
  EXPECT_EQ(series.CalcYPos(0), y + 30);
}

TEST(OVGanttSeries, ClickedPointerByShape) {
  auto chart = GanttChart();
  TOVGanttSeries series(nullptr);
  series.SetParentChart(chart.get());
  series.AddGantt(40, 60, 0, {}, 1, ovgsDefault);
  chart->CalculateLayout();
  // x0 and x2 are the ends of the block and y0 its middle; its half height is the pointer's 6
  // pixels.
  const int x0 = series.CalcXPos(0), x2 = series.CalcXPosValue(60), y0 = series.CalcYPos(0);
  const int mid = (x0 + x2) / 2;
  struct Case {
    TOVGanttShape shape;
    QPoint at;
    bool hit;
  };
  // The rectangle includes its right edge x2 but not the row y0 + 6. A cross is hit near a corner
  // of that box too, while circle, triangles and diamond follow their outlines: x0 + 2, y0 + 5
  // lies in the box but outside the ellipse. A small dot is not hit even at the centre.
  const Case cases[] = {
      {ovgsRectangle, {x0, y0 + 5}, true},     {ovgsRectangle, {x2, y0 - 5}, true},
      {ovgsRectangle, {x0 - 1, y0}, false},    {ovgsRectangle, {mid, y0 + 6}, false},
      {ovgsCross, {x0 + 1, y0 - 5}, true},     {ovgsStar, {x2 + 1, y0}, false},
      {ovgsCircle, {mid, y0 + 5}, true},       {ovgsCircle, {x0 + 2, y0 + 5}, false},
      {ovgsTriangle, {mid, y0 - 4}, true},     {ovgsTriangle, {x0 + 2, y0 - 4}, false},
      {ovgsDownTriangle, {mid, y0 + 4}, true}, {ovgsDownTriangle, {mid, y0 - 7}, false},
      {ovgsDiamond, {mid, y0}, true},          {ovgsDiamond, {x0 + 2, y0 + 5}, false},
      {ovgsSmallDot, {mid, y0}, false},
  };
  for (const Case& c : cases) {
    series.GetGanttData(0)->Shape = c.shape;
    EXPECT_EQ(series.ClickedPointer(0, x0, y0, c.at.x(), c.at.y()), c.hit) << int(c.shape) << " " << c.at.x();
  }
  // ovgsDefault takes the pointer's style; a hidden block is never hit.
  series.GetGanttData(0)->Shape = ovgsDefault;
  series.Pointer().Style = psSmallDot;
  EXPECT_FALSE(series.ClickedPointer(0, x0, y0, mid, y0));
  series.Pointer().Style = psRectangle;
  EXPECT_EQ(series.Clicked(mid, y0), 0);
  series.GetGanttData(0)->SetVisible(false);
  // Hiding the only block switched the series off. It is switched on again so that the miss comes
  // from the hidden block and not from an inactive series.
  series.SetActive(true);
  EXPECT_EQ(series.Clicked(mid, y0), -1);
  EXPECT_EQ(GanttShape2PointerStyle(ovgsDiamond, psCircle), psDiamond);
  EXPECT_EQ(GanttShape2PointerStyle(ovgsDefault, psCircle), psCircle);
  EXPECT_EQ(PointerStyle2GanttShape(psSmallDot), ovgsSmallDot);
}

TEST(OVGanttSeries, MarksForMissingLinksAndHiddenNeighbours) {
  auto chart = GanttChart();
  chart->BackWall().Color = clSilver;
  TOVGanttSeries series(nullptr);
  series.SetParentChart(chart.get());
  series.Marks().Visible = false;
  series.ActiveIfBlockVisible = false;
  series.AddGanttWithColor(10, 30, 2, {}, 1, ovgsDefault, clBlue);
  series.AddGanttWithColor(40, 60, 0, {}, 2, ovgsDefault, clBlue);
  series.AddGanttWithColor(70, 90, -2, {}, 3, ovgsDefault, clBlue);
  series.AddGanttWithColor(70, 71, -4, {}, 4, ovgsDefault, clBlue);  // too short for marks
  TOVGanttData* a = series.GetGanttData(0);
  TOVGanttData* b = series.GetGanttData(1);
  a->AddSuccessorByID(99);  // unresolved: a mark at a's right end
  b->AddSuccessorData(series.GetGanttData(2));
  series.GetGanttData(2)->SetVisible(false);  // b's successor hidden: b's right end
  series.GetGanttData(3)->AddPredecessorByID(98);
  const QRgb white = qRgb(255, 255, 255);
  // Draws the chart anew and looks for white in a patch of 4 by 3 pixels just inside each end of
  // the block. The result is the pair left, right. The wall is silver, so white cannot come from
  // the background.
  auto marks = [&](int index) {
    const QImage image = chart->TeeCreateBitmap();
    const int y = series.CalcYPos(index);
    const QRect left(series.CalcXPos(index) + 2, y - 1, 4, 3);
    const QRect right(series.BlockRightPos(index) - 6, y - 1, 4, 3);
    return std::pair(HasPixel(image, left, white), HasPixel(image, right, white));
  };
  EXPECT_EQ(marks(0), std::pair(false, true));
  EXPECT_EQ(marks(1), std::pair(false, true));
  EXPECT_EQ(marks(3), std::pair(false, false));
  series.MissingLinkIndicator = false;
  series.InvisibleSuccAndPredIndicator = false;
  EXPECT_EQ(marks(0), std::pair(false, false));
  EXPECT_EQ(marks(1), std::pair(false, false));
}

TEST(OVGanttSeries, SelectedBlocksAreHatchedAndTheSeriesDrawsItsOwnLinks) {
  auto chart = GanttChart();
  TOVGanttSeries series(nullptr);
  series.SetParentChart(chart.get());
  series.Marks().Visible = false;
  series.AddGanttWithColor(10, 30, 2, {}, 1, ovgsDefault, clYellow);
  series.AddGanttWithColor(60, 80, -2, {}, 2, ovgsDefault, clYellow);
  series.GetGanttData(0)->AddSuccessorData(series.GetGanttData(1));
  // No link series was given above, so the line comes from the gantt series itself, drawn with its
  // LinkPen.
  series.DrawLinks = true;
  series.LinkPen().Color = clRed;
  series.GetChartSeriesIntf()->SetPointSelected(1, true);
  const QImage image = chart->TeeCreateBitmap();
  const QRgb hatch = Rgb(GetSelectedColor(clYellow));
  auto blockRect = [&](int i) {
    // Inset by 2 pixels at the sides and by 2 of the 6 at top and bottom, so that a border does
    // not count.
    return QRect(QPoint(series.CalcXPos(i) + 2, series.CalcYPos(i) - 4),
                 QPoint(series.BlockRightPos(i) - 2, series.CalcYPos(i) + 4));
  };
  EXPECT_FALSE(HasPixel(image, blockRect(0), hatch));
  EXPECT_TRUE(HasPixel(image, blockRect(1), hatch));
  // The link from a's end to b's start passes the middle between them.
  const int mx = (series.BlockRightPos(0) + series.CalcXPos(1)) / 2;
  const int my = (series.CalcYPos(0) + series.CalcYPos(1)) / 2;
  EXPECT_TRUE(HasPixel(image, QRect(mx - 1, my - 1, 3, 3), Rgb(clRed)));
}

TEST(OVGanttSeries, AClickOnTheBusinessChartSelectsTheBlock) {
  TOVChart chart(nullptr);
  chart.resize(600, 400);
  chart.SetView3D(false);
  chart.Legend().Visible = false;
  chart.SelectionMode = ovslPoints;
  chart.BottomAxis()->SetMinMax(0, 100);
  chart.LeftAxis()->SetMinMax(-5, 5);
  chart.show();
  TOVGanttSeries series(nullptr);
  series.SetParentChart(&chart);
  series.AddGantt(10, 30, 0, {}, 1, ovgsDefault);
  series.AddGantt(50, 70, 0, {}, 2, ovgsDefault);
  chart.CalculateLayout();
  Click(chart, {series.CalcXPos(1) + 10, series.CalcYPos(1) + 2});
  EXPECT_TRUE(chart.IsSelected(&series, 1));
  EXPECT_FALSE(chart.IsSelected(&series, 0));
}

// ---- Link series

TEST(OVLinkSeries, AnEarlierTargetIsReachedFromTheBlocksEdge) {
  TLinkedGantt fixture;
  auto& [chart, series, links] = fixture;
  series.AddGantt(10, 50, 0, {}, 1, ovgsDefault);
  series.AddGantt(30, 60, -2, {}, 2, ovgsDefault);  // below, starting inside the source
  series.AddGantt(20, 40, 0, {}, 3, ovgsDefault);   // same lane, starting inside
  series.AddGantt(5, 8, 2, {}, 4, ovgsDefault);     // above, starting before the source
  series.AddGantt(70, 80, 2, {}, 5, ovgsDefault);   // after the source
  TOVGanttData* source = series.GetGanttData(0);
  // Link i - 1 goes to block i, so the links below are numbered 0 to 3 for the blocks at 1 to 4.
  for (int i = 1; i <= 4; ++i) source->AddSuccessor(&series, i, &links);
  chart->CalculateLayout();
  const int y0 = series.CalcYPos(0);
  QPoint origin, target;
  links.LinkGeometry(0, origin, target);
  // Day 30 lies inside the source's 10 to 50, so the line leaves straight down at that day instead
  // of running back from the source's end.
  EXPECT_EQ(origin, QPoint(series.CalcXPos(1), y0 + 6));  // the bottom edge at the target's start
  EXPECT_EQ(target, QPoint(series.CalcXPos(1), series.CalcYPos(1)));
  links.LinkGeometry(1, origin, target);
  EXPECT_EQ(origin, QPoint(series.CalcXPos(2), y0));  // cut back to the same Y
  links.LinkGeometry(2, origin, target);
  // The target starts on day 5, before the source's day 10, so the origin is held at day 10.
  EXPECT_EQ(origin, QPoint(series.CalcXPos(0), y0));  // not left of the source's start
  links.LinkGeometry(3, origin, target);
  EXPECT_EQ(origin, QPoint(series.BlockRightPos(0), y0));
  EXPECT_EQ(target, QPoint(series.CalcXPos(4), series.CalcYPos(4)));
  // A click on the line hits, one beside the end does not.
  const QPoint middle = (origin + target) / 2;
  EXPECT_TRUE(links.ClickedPointer(3, 0, 0, middle.x(), middle.y()));
  EXPECT_EQ(links.Clicked(origin.x(), origin.y()), 3);
  EXPECT_FALSE(links.ClickedPointer(3, 0, 0, target.x() + 3, target.y()));
}

TEST(OVLinkSeries, ArrowheadsAreFivePixelsLongAndNoneUnderFive) {
  // The head's tip is the end of the line, and its base lies 5 pixels back with 3 pixels to each
  // side. A line of 4 pixels has no room for that and gets no head.
  EXPECT_TRUE(LinkArrowHead({0, 0}, {3, 0}).isEmpty());
  EXPECT_TRUE(LinkArrowHead({0, 0}, {4, 0}).isEmpty());
  EXPECT_EQ(LinkArrowHead({0, 0}, {20, 0}), QPolygon({QPoint(20, 0), QPoint(15, 3), QPoint(15, -3)}));
  EXPECT_EQ(LinkArrowHead({0, 20}, {0, 0}), QPolygon({QPoint(0, 0), QPoint(3, 5), QPoint(-3, 5)}));

  TLinkedGantt fixture;
  auto& [chart, series, links] = fixture;
  links.Shape = ovlsArrows;
  links.SetSeriesColor(clGreen);
  series.AddGanttWithColor(10, 30, 2, {}, 1, ovgsDefault, clYellow);
  // The same lane as the first block, so that the link is horizontal and the pixels of its heads
  // can be worked out.
  series.AddGanttWithColor(60, 80, 2, {}, 2, ovgsDefault, clYellow);
  series.GetGanttData(0)->AddSuccessorData(series.GetGanttData(1), &links);
  const QImage image = chart->TeeCreateBitmap();
  const int xt = series.CalcXPos(1), y = series.CalcYPos(1);
  const int xo = series.BlockRightPos(0);
  const QRgb green = Rgb(clGreen);
  // 4 pixels behind the tip the head reaches 3 x 4 / 5 = 2.4 pixels to each side, so y - 2 is
  // inside and y - 5 outside. This shape has a head at both ends.
  EXPECT_EQ(image.pixel(xt - 4, y - 2), green);  // the arrowhead's wings
  EXPECT_EQ(image.pixel(xo + 4, y + 2), green);
  EXPECT_NE(image.pixel(xt - 4, y - 5), green);
}

TEST(OVLinkSeries, HiddenBlocksAndFocusedOnlyHideLinksWithoutDeletingThem) {
  TLinkedGantt fixture;
  auto& [chart, series, links] = fixture;
  links.SetSeriesColor(clGreen);
  series.AddGanttWithColor(10, 30, 2, {}, 1, ovgsDefault, clYellow);
  series.AddGanttWithColor(60, 80, -2, {}, 2, ovgsDefault, clYellow);
  series.AddGanttWithColor(60, 80, 3, {}, 3, ovgsDefault, clYellow);
  TOVGanttData* a = series.GetGanttData(0);
  a->AddSuccessor(&series, 1, &links);
  chart->CalculateLayout();
  QPoint origin, target;
  links.LinkGeometry(0, origin, target);
  // The axes are fixed, so this point stays the middle of the link through all the switches below.
  const QPoint middle = (origin + target) / 2;
  // drawn renders the chart again on each call, while hit only asks the link series, so the two
  // check drawing and hit test separately.
  auto drawn = [&] {
    const QImage image = chart->TeeCreateBitmap();
    return HasPixel(image, QRect(middle - QPoint(1, 1), QSize(3, 3)), Rgb(clGreen));
  };
  auto hit = [&] { return links.ClickedPointer(0, 0, 0, middle.x(), middle.y()); };
  EXPECT_TRUE(drawn());
  EXPECT_TRUE(hit());
  series.GetGanttData(1)->SetVisible(false);
  EXPECT_FALSE(drawn());
  EXPECT_FALSE(hit());
  EXPECT_EQ(links.Count(), 1);
  series.GetGanttData(1)->SetVisible(true);
  EXPECT_TRUE(drawn());
  links.FocusedLinksOnly = true;
  series.AddFocus(0);
  // One focused end is not enough: the link counts as focused when both its blocks are.
  EXPECT_FALSE(drawn());
  EXPECT_FALSE(hit());
  series.AddFocus(1);
  EXPECT_TRUE(drawn());
  EXPECT_TRUE(hit());
  links.SetVisible(0, false);
  EXPECT_FALSE(drawn());
  // A hidden pointer hides the link even after its own flag is set back to true.
  links.Pointer().Visible = false;
  links.SetVisible(0, true);
  EXPECT_FALSE(drawn());
}

TEST(OVLinkSeries, UnregisteringDeletesExactlyThatSeriesLinks) {
  auto chart = GanttChart();
  TOVGanttSeries a(nullptr), b(nullptr), c(nullptr);
  TOVLinkSeries links(nullptr);
  for (TOVGanttSeries* s : {&a, &b, &c}) {
    s->SetParentChart(chart.get());
    s->AddGantt(0, 10, 0, {}, 1, ovgsDefault);
    s->AddGantt(20, 30, 0, {}, 2, ovgsDefault);
  }
  a.GetGanttData(0)->AddSuccessorData(a.GetGanttData(1), &links);  // a-a
  a.GetGanttData(0)->AddSuccessorData(b.GetGanttData(1), &links);  // a-b
  c.GetGanttData(0)->AddSuccessorData(c.GetGanttData(1), &links);  // c-c
  b.GetGanttData(0)->AddSuccessorData(c.GetGanttData(1), &links);  // b-c
  ASSERT_EQ(links.Count(), 4);
  // Unregistering removes each link with b at either end, a-b and b-c. The others keep their
  // order, so c-c moves up to index 1.
  b.UnRegisterLinkSeries(&links);
  ASSERT_EQ(links.Count(), 2);
  EXPECT_EQ(links.Source(0), a.GetGanttData(0));
  EXPECT_EQ(links.Target(0), a.GetGanttData(1));
  EXPECT_EQ(links.Source(1), c.GetGanttData(0));
  EXPECT_EQ(links.GanttSeries(), (std::vector<TOVGanttSeries*>{&a, &c}));
  EXPECT_EQ(b.LinkSeries().size(), 0u);
  // The neighbours stay linked; only the drawing went.
  EXPECT_EQ(b.GetGanttData(0)->GetSuccessorsCount(), 1);
  // The axes follow the first registered active gantt series.
  a.GetGanttData(0)->SetVisible(false);
  a.GetGanttData(1)->SetVisible(false);
  EXPECT_FALSE(a.Active());
  // With both blocks hidden a is inactive, so the link series takes its extent from the next
  // registered active series, c.
  EXPECT_EQ(links.MinXValue(), c.MinXValue());
  // Clear drops the links and the registrations on both sides; with no gantt series left the
  // extent falls back to 0.
  links.Clear();
  EXPECT_EQ(links.Count(), 0);
  EXPECT_TRUE(links.GanttSeries().empty());
  EXPECT_TRUE(a.LinkSeries().empty());
  EXPECT_EQ(links.MaxXValue(), 0);
  // A destroyed link series leaves its gantt series.
  {
    // Leaving this block destroys more, which has to take itself off a's list; otherwise a would
    // keep a pointer to a dead series.
    TOVLinkSeries more(nullptr);
    a.GetGanttData(0)->AddSuccessorData(a.GetGanttData(1), &more);
    EXPECT_EQ(a.LinkSeries().size(), 1u);
  }
  EXPECT_TRUE(a.LinkSeries().empty());
}

TEST(OVLinkSeries, TheInterfaceRefusesPointsAndInfiniteLinks) {
  TOVGanttSeries series(nullptr);
  TOVLinkSeries links(nullptr);
  series.AddGantt(0, 10, 0, {}, 1, ovgsDefault);
  series.AddGantt(20, 30, 0, {}, 2, ovgsDefault);
  series.GetGanttData(0)->AddSuccessorData(series.GetGanttData(1), &links);
  IOVChartSeries* intf = links.GetChartSeriesIntf();
  EXPECT_EQ(RaisedMessage([&] { intf->AddXYInfinite(1, 2, 3, 4, false, {}, clTeeColor); }),
            QStringLiteral("You cannot use AddXYInfinite on a TOVLinkSeries."));
  EXPECT_EQ(RaisedMessage([&] { intf->SetIsInfinite(0, true); }),
            QStringLiteral("You cannot set infinite property on TOVLinkSeries values"));
  EXPECT_EQ(links.Count(), 1);
  // Setting the flag to false is accepted, since it changes nothing: the link is not infinite.
  EXPECT_EQ(RaisedMessage([&] { intf->SetIsInfinite(0, false); }), QString());
  EXPECT_FALSE(intf->GetIsInfinite(0));
  EXPECT_TRUE(intf->GetCanSelect());
  // A link series accepts another link series as its source but not a gantt series.
  EXPECT_TRUE(links.IsValidSourceOf(&links));
  EXPECT_FALSE(links.IsValidSourceOf(&series));
  EXPECT_TRUE(series.IsValidSourceOf(&series));
}
