// The pie-chart hint window: its size and legend place for a number of
// slices, its legend lines as money or plain numbers, and that it never
// shows itself; a chart's hint window showing it without a text.

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "charts/OVChart_CMP.h"
#include "controls/OVHintWindow_CMP.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/SysUtils.h"
#include "plugins/inventory_analysis/OVHintChartForm_FRM.h"

namespace {

struct THintCase {
  const char* name;
  int slices;
  int pie;
  int legendTop;
};

TEST(InventoryHintChart, SizeAndLegendPlaceFollowTheSlices) {
  // One slice moves the legend up from 49 to 40 beside an unchanged pie of 75. Six slices make the
  // pie grow to 90 and put the legend at the very top.
  const THintCase cases[] = {{"no slice", 0, 75, 49}, {"one slice", 1, 75, 40}, {"six slices", 6, 90, 0}};
  for (const THintCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh form for each case, since the slices added would otherwise pile up from one case to
    // the next.
    TOVHintPieChartForm form(nullptr);
    // The legend places in the table belong to this font size, so another font stops the test here
    // instead of failing on each number.
    ASSERT_EQ(form.font().pixelSize(), 11);  // legend font height -11
    for (int i = 0; i < c.slices; ++i) form.PieSeries->Add(10 + i, QStringLiteral("Kind %1").arg(i), clRed);
    // Called once the slices are in, because the sizes read below depend on their number.
    form.PrepareHint();
    EXPECT_EQ(form.PieSize(), c.pie);
    EXPECT_EQ(form.LegendTop(), c.legendTop);
    EXPECT_EQ(form.PieChart->Legend().TopPos, c.legendTop);
    // The pie stands between the two panels, which take 30 together: 30 + 75 = 105 for no slice or
    // one, 30 + 90 = 120 for six.
    EXPECT_EQ(form.height(), form.TitlePanel->Height() + c.pie + form.SubTitlePanel->Height());
    EXPECT_EQ(form.TitlePanel->Height() + form.SubTitlePanel->Height(), 30);
    // Without legend text only the pie's 75 and a margin of 10 remain. With slices the width
    // depends on the font's metrics, so this test leaves it open.
    if (c.slices == 0) EXPECT_EQ(form.width(), 85);
    EXPECT_TRUE(form.isHidden());
    EXPECT_TRUE(form.PieChart->Legend().Visible);
    EXPECT_EQ(form.PieChart->Legend().ColorWidth, 10);
    EXPECT_EQ(form.PieChart->LegendLineCount(), c.slices);
  }
}

TEST(InventoryHintChart, LegendLinesAreMoneyOrNumbersWithThePrecision) {
  TOVHintPieChartForm form(nullptr);
  EXPECT_TRUE(form.IsCurrency);
  EXPECT_EQ(form.ValuePrecision, 2);
  form.SetTitle(QStringLiteral("Week 2"));
  form.SetSubTitle(QStringLiteral("Supply"));
  EXPECT_EQ(form.TitlePanel->Caption(), QStringLiteral("Week 2"));
  form.PieSeries->Add(1234.5, QStringLiteral("Stock"), clBlue);
  form.PrepareHint();
  EXPECT_EQ(form.PieChart->LegendText(0), QStringLiteral("Stock: $1,234.50"));
  EXPECT_EQ(form.PieSeries->ValueFormat(), QStringLiteral("$#,##0.00"));
  // The widest line sets the width beside the pie.
  const int widest = QFontMetrics(form.PieChart->Legend().Font).horizontalAdvance(QStringLiteral("Stock: $1,234.50"));
  // A text 101 wide would give 101 * 1.5 = 151.5, cut to 151, and so a form 151 + 75 + 10 = 236
  // wide.
  EXPECT_EQ(form.width(), int(widest * 1.5) + 75 + 10);

  // PrepareHint runs again after each changed setting, and the same slice is then read in the new
  // format.
  form.SetIsCurrency(false);
  form.PrepareHint();
  EXPECT_EQ(form.PieChart->LegendText(0), QStringLiteral("Stock: 1,234.50"));
  EXPECT_EQ(form.PieSeries->ValueFormat(), QStringLiteral("#,##0.00"));
  form.ValuePrecision = 0;
  form.PrepareHint();
  // 1234.5 is rounded up at the half; rounding to the even neighbour would give 1,234.
  EXPECT_EQ(form.PieChart->LegendText(0), QStringLiteral("Stock: 1,235"));
  EXPECT_EQ(form.PieSeries->ValueFormat(), QStringLiteral("#,##0"));
}

TEST(InventoryHintChart, TheOtherSliceGathersTheSmallOnes) {
  TOVHintPieChartForm form(nullptr);
  form.PieSeries->OtherSlice().Style = poBelowPercent;
  form.PieSeries->OtherSlice().Value = 10;
  // The values add up to 100, so each is its own percentage: 6 and 4 lie below the limit of 10 and
  // become one slice of 6 + 4 = 10, while 50 and 40 stay.
  for (double v : {50.0, 40.0, 6.0, 4.0}) form.PieSeries->Add(v, QString::number(v), clRed);
  const std::vector<TPieSlice> slices = form.PieSeries->Slices();
  ASSERT_EQ(slices.size(), 3u);
  // The gathered slice stands for no single added value, so it carries -1 in place of an index,
  // and it comes last.
  EXPECT_EQ(slices[2].Index, -1);
  EXPECT_EQ(slices[2].Label, QStringLiteral("Other"));
  EXPECT_EQ(slices[2].Value, 10);
  form.SetIsCurrency(false);
  form.PrepareHint();
  EXPECT_EQ(form.PieChart->LegendText(2), QStringLiteral("Other: 10.00"));
}

TEST(InventoryHintChart, AChartShowsTheHiddenWindowAsItsHintWithoutAText) {
  TOVChart chart(nullptr);
  chart.resize(300, 200);
  chart.show();
  TOVHintPieChartForm form(nullptr);
  form.PieSeries->Add(5, QStringLiteral("Produced"), clGreen);
  form.PrepareHint();
  ASSERT_TRUE(form.isHidden());
  // The text is empty on purpose: the form passed along must be enough to bring the hint up.
  chart.DisplayHint(20, 20, QString(), &form);
  EXPECT_EQ(chart.HintWindow()->ContainedControl(), &form);
  EXPECT_TRUE(chart.HintWindow()->isVisible());
  // The window drawn into the hint is the prepared one.
  const QImage picture = form.grab().toImage();
  EXPECT_EQ(picture.size(), form.size());
  // Taken down while both objects live: form is declared after chart, so it is destroyed before
  // the chart whose hint window contains it.
  chart.HideHint();
}

}  // namespace
