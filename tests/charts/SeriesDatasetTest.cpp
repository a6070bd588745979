// The dataset over a chart series' points, alone and under a grid.

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "charts/OVSeriesDataset_CMP.h"
#include "foundation/OVDateFunc_UNT.h"
#include "grids/OVDBGrid_CMP.h"
#include "platform/chart/ChartSeries.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/DBLinks.h"

namespace {

// Each test starts with the dataset attached to the series but still closed, so a test can set
// events or change value lists before it calls Open. The series is freed in TearDown, before the
// dataset member is destroyed, so the dataset has to cope with its series going first.
class SeriesDatasetTest : public ::testing::Test {
 protected:
  // A line of three points: (1, 10, "a"), (2, 20, "b"), (3, 30, "c").
  void SetUp() override {
    series = new TLineSeries(nullptr);
    // The colours are the plain numbers 1 to 3, so a record's Color can be checked as an integer:
    // the second record gives 2.
    for (int i = 1; i <= 3; ++i) series->AddXY(i, i * 10, QString(QChar(u'a' + i - 1)), TColor(i));
    dataset.SetSeries(series);
  }
  void TearDown() override { delete series; }
  QStringList FieldNames() const {
    QStringList names;
    for (int i = 0; i < dataset.FieldCount(); ++i) names << dataset.Fields()[i]->FieldName();
    return names;
  }
  // X values from the first record on.
  std::vector<double> Xs() {
    // This moves the dataset's cursor and leaves it at Eof, so a test that needs a certain record
    // afterwards has to position again.
    std::vector<double> xs;
    for (dataset.First(); !dataset.Eof(); dataset.Next()) xs.push_back(dataset.FieldByName("X")->AsFloat());
    return xs;
  }

  TLineSeries* series = nullptr;
  TOVSeriesDataset dataset;
};

TEST_F(SeriesDatasetTest, ARecordPerPointWithColourValuesAndLabel) {
  dataset.Open();
  EXPECT_EQ(FieldNames(), QStringList({"Color", "X", "Y", "Label"}));
  EXPECT_EQ(dataset.RecordCount(), 3);
  EXPECT_EQ(Xs(), (std::vector<double>{1, 2, 3}));
  dataset.First();
  dataset.Next();
  EXPECT_EQ(dataset.RecNo(), 2);
  EXPECT_EQ(dataset.FieldByName("Color")->AsInteger(), 2);
  EXPECT_DOUBLE_EQ(dataset.FieldByName("Y")->AsFloat(), 20);
  EXPECT_EQ(dataset.FieldByName("Label")->AsString(), QStringLiteral("b"));
  EXPECT_EQ(dataset.FieldByName("X")->DataType(), ftFloat);
}

TEST_F(SeriesDatasetTest, FurtherListsGiveFurtherFieldsNamedOrNumbered) {
  TBubbleSeries bubbles(nullptr);
  bubbles.AddBubble(1, 2, 3);
  // Constructing the list with the series is enough to make it a further field. X, Y and Radius
  // take positions 0 to 2, so the list without a name is at 3 and its field becomes Value3.
  new TChartValueList(&bubbles, QString());  // an unnamed fourth list
  TOVSeriesDataset over;
  over.SetSeries(&bubbles);
  over.Open();
  QStringList names;
  for (int i = 0; i < over.FieldCount(); ++i) names << over.Fields()[i]->FieldName();
  EXPECT_EQ(names, QStringList({"Color", "X", "Y", "Label", "Radius", "Value3"}));
  EXPECT_DOUBLE_EQ(over.FieldByName("Radius")->AsFloat(), 3);
  over.Close();
}

TEST_F(SeriesDatasetTest, ADateTimeListGivesADateTimeFieldInTheSystemFormat) {
  series->XValues().SetDateTime(true);
  series->XValues().SetValue(0, 46388.5);  // 2027-01-01 12:00
  dataset.SetSeries(series);
  dataset.Open();
  TField* x = dataset.FieldByName("X");
  EXPECT_EQ(x->DataType(), ftDateTime);
  EXPECT_DOUBLE_EQ(x->AsDateTime(), 46388.5);
  // The expected text is computed by the same date function instead of being spelled out, so the
  // check holds whatever date format the system uses.
  EXPECT_EQ(x->DisplayText(), SysDateToStr(46388.5));
}

TEST_F(SeriesDatasetTest, TheEventsChooseWhichPointsTheRecordsShow) {
  // With three points the count is (3 + 1) / 2 = 2 records.
  dataset.OnGetValueCount = [](TObject*, TChartSeries* s, int& count) { count = (s->Count() + 1) / 2; };
  // Record numbers start at 1 and point indexes at 0: record 1 shows point 0 and record 2 shows
  // point 2, so the X values are 1 and 3.
  dataset.OnGetValueIdx = [](TObject*, int recNo, TChartSeries*, int& index) { index = (recNo - 1) * 2; };
  dataset.Open();
  EXPECT_EQ(dataset.RecordCount(), 2);
  EXPECT_EQ(Xs(), (std::vector<double>{1, 3}));
}

TEST_F(SeriesDatasetTest, DeletingTakesThePointEditsStayInTheDataset) {
  dataset.Open();
  // An edit posted leaves the series as it was.
  dataset.First();
  dataset.Edit();
  dataset.FieldByName("Y")->SetAsFloat(99);
  dataset.Post();
  EXPECT_DOUBLE_EQ(series->YValues().Value(0), 10);
  // Deleting the last record deletes the last point; the new last is current.
  dataset.Last();
  // The bookmark has to be taken while the record still exists; it is used below to show that a
  // deleted point cannot be reached again.
  const TBookmark gone = dataset.GetBookmark();
  dataset.Delete();
  EXPECT_EQ(series->Count(), 2);
  EXPECT_EQ(dataset.RecordCount(), 2);
  EXPECT_EQ(dataset.RecNo(), 2);
  EXPECT_DOUBLE_EQ(dataset.FieldByName("X")->AsFloat(), 2);
  // The deleted point's bookmark is no longer found.
  try {
    dataset.GotoBookmark(gone);
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Bookmark not found"));
  }
}

TEST_F(SeriesDatasetTest, NoPointsNoSeriesAndASeriesThatGoes) {
  TLineSeries empty(nullptr);
  TOVSeriesDataset over;
  over.SetSeries(&empty);
  over.Open();
  // An empty dataset is at its beginning and its end at once.
  EXPECT_TRUE(over.Eof() && over.Bof());
  EXPECT_EQ(over.RecordCount(), 0);
  // Taking the series away from an open dataset closes it, and without a series it cannot be
  // opened again.
  over.SetSeries(nullptr);
  EXPECT_FALSE(over.Active());
  try {
    over.Open();
    ADD_FAILURE() << "opened without a series";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("No Series assigned!"));
  }
  // The series freed while open closes the dataset.
  dataset.Open();
  delete series;
  // TearDown deletes this pointer again, so it must be null by then.
  series = nullptr;
  EXPECT_FALSE(dataset.Active());
  EXPECT_EQ(dataset.Series(), nullptr);
}

TEST_F(SeriesDatasetTest, AGridOverTheDatasetShowsThePoints) {
  dataset.Open();
  TDataSource source(nullptr);
  source.SetDataSet(&dataset);
  TOVDBGrid grid(nullptr);
  grid.SetDataSource(&source);
  grid.resize(400, 200);
  grid.show();
  QCoreApplication::processEvents();
  // This stops the test if columns are absent, because the next check indexes them. Column 0 is
  // Color, so X is column 1.
  ASSERT_EQ(grid.Columns().Count(), 4);
  EXPECT_EQ(grid.Columns()[1]->FieldName(), QStringLiteral("X"));
  dataset.Last();
  dataset.Delete();
  QCoreApplication::processEvents();
  EXPECT_EQ(dataset.RecordCount(), 2);
  EXPECT_EQ(series->Count(), 2);
  // The grid lets go of the source before both locals are destroyed.
  grid.SetDataSource(nullptr);
}

}  // namespace
