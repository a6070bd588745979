/*
 * Runs the demo form with weekly and with monthly buckets through a drawing, a mouse click and a
 * selected record, and checks that series, dataset positions and metrics agree after the steps.
 */
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "platform/chart/ChartAxis.h"
#include "tests/charts/ChartViewDemoForm.h"

namespace {

QStringList Titles(TOVChart& chart) {
  QStringList titles;
  for (int i = 0; i < chart.SeriesCount(); ++i) titles << chart.Series(i)->Title();
  return titles;
}

TEST(ChartViewFormTest, BucketsBecomeSeriesOnTheHorizonAndAClickMovesTheGrid) {
  for (TOVGroupMode mode : {ovgrOneWeek, ovgrOneMonth}) {
    TChartViewDemoForm demo(mode);
    demo.form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&demo.form));
    QStringList progress;
    demo.view.OnCalculationProgress = [&](TOVChartView*, const QString& caption, int percent, TOVViewCalculations) {
      if (percent == 0 || percent == 100) progress << QString("%1 %2").arg(caption).arg(percent);
    };
    demo.view.SetActive(true);
    // No record is selected yet, so the Selected definition makes no series.
    EXPECT_EQ(Titles(*demo.chart), QStringList({"Press", "Lathe", "Mill", "Average"}));
    EXPECT_EQ(progress, QStringList({"Generating Chart 0", "Generating Chart 100", "Generating Chart 100"}));
    TChartAxis* axis = demo.chart->BottomAxis();
    EXPECT_EQ(axis->Title().Caption, mode == ovgrOneWeek ? "Week" : "Month");
    EXPECT_EQ(axis->Minimum(), GetGroupDate(mode, TChartViewDemoForm::Start()));
    EXPECT_EQ(demo.chart->Series(0)->XValues().Value(0), axis->Minimum());
    const int points = demo.chart->Series(0)->Count();
    // The loads span 2 March to 31 May, three months. Their 91 days equal 13 weeks, but 2 March is
    // not the first day of a week here, so the cut-off weeks at both ends give 14.
    EXPECT_EQ(points, mode == ovgrOneWeek ? 14 : 3);
    EXPECT_EQ(demo.chart->Series(3)->Count(), points);

    // A click on the second point of the lathe's line.
    QTest::qWait(50);
    TChartSeries* lathe = demo.chart->Series(1);
    const QPoint at(lathe->CalcXPos(1), lathe->CalcYPos(1));
    QTest::mouseClick(demo.chart, Qt::LeftButton, {}, at);
    TChartSeries* selected = nullptr;
    int index = -1;
    demo.chart->GetLastSelection(selected, index);
    ASSERT_EQ(selected, lathe) << "at " << at.x() << "," << at.y();
    EXPECT_EQ(index, 1);
    EXPECT_EQ(demo.resources.FieldByName("Name")->AsString(), "Lathe");
    EXPECT_EQ(demo.buckets.FieldByName("ResourceID")->AsInteger(), 2);
    // The x value is the bucket's date itself, so an exact comparison holds.
    EXPECT_EQ(demo.buckets.FieldByName("start")->AsDateTime(), lathe->XValues().Value(1));
    EXPECT_EQ(demo.view.GetSeriesWithCurrentRecord(), lathe);

    // The selected resource alone.
    demo.view.SetSelectedRecord(3);
    EXPECT_EQ(Titles(*demo.chart), QStringList({"Mill", "Selected resource", "Average"}));
    // With only resource 3 drawn, the overall value is the one stored for its id.
    EXPECT_EQ(demo.view.GetMetricByName("AverageLoad")->GetValue(),
              demo.view.GetMetricByName("AverageLoad")->GetValueById(3));
  }
}

}  // namespace
