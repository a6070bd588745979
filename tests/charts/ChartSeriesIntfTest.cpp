// The series interface and the chart utilities.

#include <gtest/gtest.h>

#include <cmath>

#include "charts/OVChartUtils_UNT.h"
#include "platform/chart/Chart.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/SysUtils.h"
#include "tests/charts/ChartTestSeries.h"

namespace {

// One point as the tests compare it. The defaulted comparison covers all four fields, with x
// compared exactly, so the tests use values that a double holds without rounding.
struct PointState {
  double x;
  bool infinite;
  bool selected;
  int id;
  friend bool operator==(const PointState&, const PointState&) = default;
};

// Reads the points in the order of the series. X comes from the value list, the flags and the id
// from the interface by the same index, so a flag that did not move with its point appears beside
// the wrong x.
std::vector<PointState> States(TTestOrvaneSeries& series) {
  std::vector<PointState> states;
  for (int i = 0; i < series.Count(); ++i)
    states.push_back({series.XValues().Value(i), series.Intf()->GetIsInfinite(i), series.Intf()->GetPointSelected(i),
                      series.Intf()->GetId(i)});
  return states;
}

}  // namespace

// Inserting, deleting and sorting all change a point's index. The test checks after each that
// flag, selection and id have moved along.
TEST(ChartSeriesIntf, FlagsSelectionsAndIdsFollowTheirPoints) {
  TTestOrvaneSeries series;
  IOVChartSeries* intf = series.Intf();
  ComPtr<IOVChartSeries> found;
  // The second argument receives the interface when the series has one.
  ASSERT_TRUE(IsOrvaneSeries(&series, found));
  EXPECT_EQ(found.get(), intf);
  EXPECT_EQ(intf->GetSeries(), &series);
  EXPECT_EQ(series.Cursor(), Qt::PointingHandCursor);

  EXPECT_EQ(intf->AddXYInfinite(5, 50, true, QStringLiteral("five"), clRed), 0);
  intf->SetId(0, 105);
  // X is kept in ascending order, so this point goes to index 0 and pushes the one at x = 5 to
  // index 1.
  series.AddXY(1, 10);  // a plain add: finite, unselected, id 0
  // Returns the index where the point ended up: x = 3 lies between 1 and 5, so it is 1, and the id
  // and selection that follow use it.
  EXPECT_EQ(intf->AddXYInfinite(3, 30, 7, 8, false, QString(), clTeeColor), 1);  // Z and W ignored
  intf->SetId(1, 103);
  intf->SetPointSelected(1, true);
  EXPECT_EQ(States(series), (std::vector<PointState>{{1, false, false, 0}, {3, false, true, 103}, {5, true, false, 105}}));
  // The infinite flags live in a value list of the series named "Infinite", kept alongside X and
  // Y.
  EXPECT_EQ(intf->GetInfiniteValues(), series.ValueList(QStringLiteral("Infinite")));
  EXPECT_EQ(intf->SelectedPointCount(), 1);

  series.Delete(0);
  EXPECT_EQ(States(series), (std::vector<PointState>{{3, false, true, 103}, {5, true, false, 105}}));

  // Without an order a new point is appended, so x = 0 lands at index 2 and gets its id there.
  // Sorting then has to carry it to the front with its flag and id.
  series.XValues().SetOrder(loNone);
  intf->AddXYInfinite(0, 0, true, QString(), clTeeColor);
  intf->SetId(2, 100);
  series.SortByX();
  EXPECT_EQ(States(series),
            (std::vector<PointState>{{0, true, false, 100}, {3, false, true, 103}, {5, true, false, 105}}));

  // Negative indexes and indexes past the points: readers false or 0, writers nothing.
  for (int index : {-1, 3}) {
    intf->SetIsInfinite(index, true);
    intf->SetPointSelected(index, true);
    intf->SetId(index, 9);
    EXPECT_FALSE(intf->GetIsInfinite(index));
    EXPECT_FALSE(intf->GetPointSelected(index));
    EXPECT_EQ(intf->GetId(index), 0);
    EXPECT_FALSE(IsInfiniteValue(&series, index));
  }
  EXPECT_TRUE(IsInfiniteValue(&series, 0));
  EXPECT_FALSE(IsInfiniteValue(&series, 1));

  // The user object is kept, never freed.
  TObject data;
  // The object sits on the stack, so a series that deleted it would crash. It is also destroyed
  // before the series, which may not touch it in its destructor.
  intf->SetData(&data);
  EXPECT_EQ(intf->GetData(), &data);

  TLineSeries plain(nullptr);
  // Filled beforehand, to show that a failed query clears the variable instead of leaving the old
  // interface in it.
  found = intf;
  EXPECT_FALSE(IsOrvaneSeries(&plain, found));
  EXPECT_FALSE(found);
  EXPECT_FALSE(IsOrvaneSeries(nullptr, found));
  EXPECT_FALSE(IsInfiniteValue(&plain, 0));
}

// The repaint counter runs on through the test: 1 for selecting the series, 1 for the point, 1
// each for selecting all points and clearing them, 4 in total. Setting a state that already holds
// adds nothing.
TEST(ChartSeriesIntf, SelectionChangesRepaintOnceEach) {
  TTestOrvaneSeries series;
  IOVChartSeries* intf = series.Intf();
  for (int i = 0; i < 3; ++i) series.AddXY(i, i);
  intf->SetSelected(true);
  intf->SetSelected(true);
  EXPECT_TRUE(intf->GetSelected());
  EXPECT_EQ(series.selectionRepaints, 1);
  intf->SetPointSelected(1, true);
  intf->SetPointSelected(1, true);
  EXPECT_EQ(series.selectionRepaints, 2);

  // Without CanSelect only the whole-point operations act.
  intf->SetCanSelect(false);
  // Refused, so the series remains selected and the counter stands still.
  intf->SetSelected(false);
  intf->SetPointSelected(2, true);
  EXPECT_TRUE(intf->GetSelected());
  EXPECT_FALSE(intf->GetPointSelected(2));
  EXPECT_EQ(series.selectionRepaints, 2);
  intf->SelectAllPoints();
  EXPECT_EQ(intf->SelectedPointCount(), 3);
  intf->ClearPointSelection();
  EXPECT_EQ(intf->SelectedPointCount(), 0);
  EXPECT_EQ(series.selectionRepaints, 4);
}

// Infinite points have no height of their own; they are drawn at the top of what the other series
// on their axis reach. Two series are decoys: 500 on the other axis and 900 in an inactive series
// must not count.
TEST(ChartSeriesIntf, AdjustInfiniteValuesLiftsToTheTopOfTheAxis) {
  TCustomChart chart(nullptr);
  TTestOrvaneSeries series, sameAxis, otherAxis, inactive;
  otherAxis.SetVertAxis(aRightAxis);
  // The list's type is spelled out so that the test series are handled as plain TChartSeries
  // pointers.
  for (TChartSeries* s : std::initializer_list<TChartSeries*>{&series, &sameAxis, &otherAxis, &inactive})
    s->SetParentChart(&chart);
  series.Intf()->AddXYInfinite(1, 0, true, QString(), clTeeColor);
  series.AddXY(2, 0.5);
  sameAxis.AddXY(1, 0.25);
  otherAxis.AddXY(1, 500);
  inactive.AddXY(1, 900);
  inactive.SetActive(false);

  struct Case {
    double sameAxisTop;
    double expected;
  };
  // Largest Y of the active series on the same axis, at least 1.
  for (const Case& c : {Case{0.25, 1.0}, Case{40, 40}, Case{-5, 1.0}}) {
    sameAxis.YValues().SetValue(0, c.sameAxisTop);
    // Puts the infinite point back to 0, so that the height given in one round does not enter the
    // next.
    series.YValues().SetValue(0, 0);
    series.Intf()->AdjustInfiniteValues();
    EXPECT_EQ(series.YValues().Value(0), c.expected) << c.sameAxisTop;
    EXPECT_EQ(series.YValues().Value(1), 0.5);  // finite points stay
  }

  // Without a chart nothing changes.
  TTestOrvaneSeries alone;
  alone.Intf()->AddXYInfinite(1, 7, true, QString(), clTeeColor);
  alone.Intf()->AdjustInfiniteValues();
  EXPECT_EQ(alone.YValues().Value(0), 7);

  // This function takes the height from the caller and writes it to the infinite points only,
  // without looking at the axis.
  AdjustInfiniteValue(&series, 33);
  EXPECT_EQ(series.YValues().Value(0), 33);
  EXPECT_EQ(series.YValues().Value(1), 0.5);
}

// Finds the last point at or before the date. A date ahead of the first point gives 0, one past
// the end gives the last index, and -1 is left for an empty series.
TEST(ChartUtils, PointIndexByDate) {
  TLineSeries series(nullptr);
  EXPECT_EQ(GetPointIndexByDate(&series, 5), -1);
  for (double x : {10.0, 20.0, 30.0}) series.AddXY(x, 0);
  struct Case {
    double date;
    int index;
  };
  for (const Case& c : {Case{5, 0}, Case{10, 0}, Case{15, 0}, Case{20, 1}, Case{29.9, 1}, Case{30, 2}, Case{99, 2}})
    EXPECT_EQ(GetPointIndexByDate(&series, c.date), c.index) << c.date;
}

// The function moves value, passed by reference, to the next label's date and returns true when
// labelling should stop. The index is the label's number, and the last argument chooses between
// group starts (true) and group ends (false).
TEST(ChartUtils, NextBucketDate) {
  TCustomChart chart(nullptr);
  chart.resize(500, 300);
  TLineSeries series(nullptr);
  series.SetParentChart(&chart);
  TChartAxis* axis = chart.BottomAxis();
  axis->SetDateTime(true);
  // Noon, so the start lies inside a day group and not on its edge.
  const double start = EncodeDate(2024, 1, 10) + 0.5;
  series.AddXY(start, 1);
  series.AddXY(start + 30, 1);

  // A zero range stops every label but the first.
  axis->SetMinMax(start, start);
  // Axis size and label width come from the layout, so it is calculated anew after each change of
  // the range.
  chart.CalculateLayout();
  double value = start;
  EXPECT_FALSE(GetNextBucketDate(ovgrOneDay, axis, 0, value, true));
  EXPECT_EQ(value, EncodeDate(2024, 1, 11));  // the group after the one started before
  for (int index : {1, 2}) {
    // Reset for each call, because the call may have moved it.
    value = start;
    EXPECT_TRUE(GetNextBucketDate(ovgrOneDay, axis, index, value, true));
  }

  axis->SetMinMax(start, start + 30);
  chart.CalculateLayout();
  const double p = double(axis->IAxisSize()) / 30;  // pixels per day
  const int w = axis->MaxLabelsWidth();
  value = EncodeDate(2024, 1, 12);
  EXPECT_FALSE(GetNextBucketDate(ovgrOneDay, axis, 1, value, true));
  // The next day is the 13th; further days are skipped until the labels no longer overlap. With
  // labels 60 pixels wide and 15 pixels a day that is 60 / 15 - 1 = 3 more, the 16th.
  EXPECT_EQ(value, EncodeDate(2024, 1, 13) + std::max(0, int(std::ceil(w / p)) - 1));
  // Group ends: the last day of the groups, 6 pixels further apart.
  value = start;
  EXPECT_FALSE(GetNextBucketDate(ovgrOneMonth, axis, 0, value, false));
  EXPECT_EQ(value, EncodeDate(2024, 1, 31));
  value = EncodeDate(2024, 1, 12);
  EXPECT_FALSE(GetNextBucketDate(ovgrOneDay, axis, 1, value, false));
  // The same rule with 6 pixels added to the width: in the example above 66 / 15 = 4.4, rounded up
  // to 5, less 1 makes 4 more days, the 17th.
  const int k = int(std::ceil((w + 6) / p)) - 1;
  EXPECT_EQ(value, EncodeDate(2024, 1, 13) + (k > 0 ? k : 0));
}

// Checks the number format for a count of decimals, where a negative count is treated as 0, then
// the currency format built from the current settings.
TEST(ChartUtils, AxisAndCurrencyFormats) {
  EXPECT_EQ(GetAxisFormatForValues(0), QStringLiteral("#,##0"));
  EXPECT_EQ(GetAxisFormatForValues(2), QStringLiteral("#,##0.00"));
  EXPECT_EQ(GetAxisFormatForValues(-1), QStringLiteral("#,##0"));

  TFormatSettings settings;
  settings.CurrencyString = QStringLiteral("$");
  settings.CurrencyDecimals = 2;
  // Both tables are indexed by the format code in the settings. The last entry of each, 4 and 16,
  // lies past the codes that place the symbol and gives the number without it.
  const QString positives[] = {"$#,##0.00", "#,##0.00$", "$ #,##0.00", "#,##0.00 $", "#,##0.00"};
  const QString negatives[] = {"($#,##0.00)", "-$#,##0.00", "$-#,##0.00", "$#,##0.00-", "(#,##0.00$)",
                               "-#,##0.00$",  "#,##0.00-$", "#,##0.00$-", "-#,##0.00 $", "-$ #,##0.00",
                               "#,##0.00 $-", "$ #,##0.00-", "$ -#,##0.00", "#,##0.00- $", "($ #,##0.00)",
                               "(#,##0.00 $)", "-#,##0.00"};
  for (int format = 0; format < 5; ++format) {
    settings.CurrencyFormat = uint8_t(format);
    settings.NegCurrFormat = 1;
    // GetCurrencyAxisFormat takes no argument and reads the settings in force. The scope puts
    // these in place for one round and ends with it, so the fields must be filled in before it is
    // made.
    TFormatSettingsScope scope(settings);
    EXPECT_EQ(GetCurrencyAxisFormat(), positives[format] + QStringLiteral(";-$#,##0.00")) << format;
  }
  for (int format = 0; format < 17; ++format) {
    settings.CurrencyFormat = 0;
    settings.NegCurrFormat = uint8_t(format);
    TFormatSettingsScope scope(settings);
    EXPECT_EQ(GetCurrencyAxisFormat(), QStringLiteral("$#,##0.00;") + negatives[format]) << format;
  }
  settings.NegCurrFormat = 1;
  settings.CurrencyDecimals = 0;
  TFormatSettingsScope scope(settings);
  // Without decimals the decimal point goes too, in both halves of the format.
  EXPECT_EQ(GetCurrencyAxisFormat(), QStringLiteral("$#,##0;-$#,##0"));
}

TEST(ChartUtils, SelectedColorIsDarkOnLightAndLightOnDark) {
  struct Case {
    TColor color;
    int r, g, b;
  };
  // Dark colours come out lighter and light ones darker, with the hue kept: yellow drops from 255,
  // 255, 0 to 128, 128, 0, and navy rises from 0, 0, 128 to 128, 128, 255. The tolerance of 2
  // below allows for rounding.
  const Case cases[] = {
      {clWhite, 64, 64, 64}, {clBlack, 191, 191, 191}, {clRed, 255, 128, 128}, {clYellow, 128, 128, 0}, {clNavy, 128, 128, 255},
  };
  for (const Case& c : cases) {
    const TColor selected = GetSelectedColor(c.color);
    EXPECT_NEAR(GetRValue(selected), c.r, 2) << std::hex << c.color;
    EXPECT_NEAR(GetGValue(selected), c.g, 2) << std::hex << c.color;
    EXPECT_NEAR(GetBValue(selected), c.b, 2) << std::hex << c.color;
  }
}

TEST(ChartUtils, DoubleCompareAndSeriesList) {
  EXPECT_EQ(DoubleSortCompare(1, 2), -1);
  EXPECT_EQ(DoubleSortCompare(2, 1), 1);
  EXPECT_EQ(DoubleSortCompare(2, 2), 0);

  TLineSeries a(nullptr), b(nullptr), c(nullptr);
  TOVSeriesList list;
  EXPECT_EQ(list.Add(&a), 0);
  EXPECT_EQ(list.Add(&b), 1);
  // The list is now c, a, b, which is why removing a returns 1, its index before the removal. A
  // series not in the list gives -1.
  list.Insert(0, &c);
  EXPECT_EQ(list.GetSeries(0), &c);
  EXPECT_EQ(list.Remove(&a), 1);
  EXPECT_EQ(list.Remove(&a), -1);
  // Replaces b in the remaining c, b; the count stays 2 and index 2 is out of range.
  list.SetSeries(1, &a);
  EXPECT_EQ(list.GetSeries(1), &a);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_THROW(list.GetSeries(2), Exception);
  // Empties the list only. The series are local variables, so the list must not free them.
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
}
