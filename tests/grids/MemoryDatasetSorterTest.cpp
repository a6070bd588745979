/*
 * Checks that the sort levels of a grid's sorter and the SortedField text of its memory dataset
 * follow each other in both directions. A title click or a call to Sort goes from the sorter to
 * the dataset, while opening the dataset turns its text back into levels and title arrows. The
 * tests share one fixture, and reading a column's values moves the dataset's cursor.
 */
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "grids/OVMemoryDatasetSorter_CMP.h"
#include "grids/OVMemoryDataset_CMP.h"
#include "tests/grids/RAMTableFixture.h"
#include "tests/platform/vcl/TestDataSet.h"

namespace {

// A shown grid over a memory dataset of sites and resources, sorted by title clicks.
class MemoryDatasetSorterTest : public ::testing::Test {
 protected:
  // The sorter is attached before the dataset opens, because the grid hands it the sorted field on
  // activation. The window has to be exposed, since the helpers work with cell rectangles and
  // painted pixels.
  void SetUp() override {
    table = MakeTable({{"Code", ovrftString, 10}, {"Site", ovrftString, 10}, {"Resource", ovrftString, 10}});
    AddValues(*table, {"C2", "North", "Press"});
    AddValues(*table, {"C1", "South", "Lathe"});
    AddValues(*table, {"C3", "North", "Saw"});
    AddValues(*table, {"C4", "South", "Press"});
    dataSet.SetRAMTable(table.get());
    source.SetName("Machines");
    source.SetDataSet(&dataSet);
    sorter.Set_SortDepth(3);
    grid.SetSortHandler(&sorter);
    grid.resize(420, 200);
    grid.SetDataSource(&source);
    dataSet.Open();
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  }
  // Takes a data column and converts it to the grid's raw column; row 0 is the title row. Press
  // and release share one point, so the pair is a click and not a drag.
  void ClickTitle(int dataCol, TShiftState shift = {}) {
    const TRect title = grid.CellRect(grid.DataToRawColumn(dataCol), 0);
    grid.MouseDown(mbLeft, shift, title.Left + 5, title.Top + 5);
    grid.MouseUp(mbLeft, shift, title.Left + 5, title.Top + 5);
  }
  // Walks from the first record to the end and leaves the dataset there, so the current record is
  // lost.
  QStringList Column(const char* name) {
    QStringList values;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) values << dataSet.FieldByName(name)->AsString();
    return values;
  }
  // Builds the same text form as SortedField, such as "Site.D;Code.A", from the sorter's own
  // levels.
  QString Levels() const {
    QStringList levels;
    for (int i = 0; i < sorter.Count(); ++i)
      levels << sorter.Get_FieldName(i) + (sorter.Get_FieldSortOrder(i) == ovsoSortAscending ? ".A" : ".D");
    return levels.join(';');
  }
  // Black pixels of an arrow in the right half of a title.
  int ArrowPixels(int dataCol) {
    // Only exact black counts, and only from the middle of the title on, which leaves out the
    // start of the caption.
    const QImage shot = grid.PaintToImage();
    const TRect title = grid.CellRect(grid.DataToRawColumn(dataCol), 0);
    int count = 0;
    for (int y = title.Top; y < title.Bottom; ++y)
      for (int x = (title.Left + title.Right) / 2; x < title.Right; ++x) count += shot.pixelColor(x, y) == Qt::black;
    return count;
  }

  // Members are destroyed in reverse order: the grid goes first and the table last, after the
  // objects that point to it.
  std::unique_ptr<TOVRAMTable> table;
  TOVMemoryDataset dataSet{nullptr};
  TDataSource source{nullptr};
  TOVMemoryDatasetSorter sorter{nullptr};
  TOVDBGrid grid{nullptr};
};

TEST_F(MemoryDatasetSorterTest, TitleClicksBecomeTheSortedField) {
  ClickTitle(0);
  EXPECT_EQ(dataSet.SortedField(), "Code.A");
  EXPECT_EQ(Column("Code"), QStringList({"C1", "C2", "C3", "C4"}));
  ClickTitle(0);
  EXPECT_EQ(dataSet.SortedField(), "Code.D");
  EXPECT_EQ(Column("Code"), QStringList({"C4", "C3", "C2", "C1"}));
}

TEST_F(MemoryDatasetSorterTest, SeveralLevelsSortOnTheFirstOne) {
  sorter.Clear();
  sorter.Add(dataSet.FieldByName("Site"), ovsoSortAscending);
  sorter.Add(dataSet.FieldByName("Resource"), ovsoSortDescending);
  bool done = false;
  // The North records C3 and C2 come before the South records C4 and C1, and SortedField keeps
  // both levels.
  sorter.Sort(done);
  EXPECT_TRUE(done);
  EXPECT_EQ(dataSet.SortedField(), "Site.A;Resource.D");
  EXPECT_EQ(Column("Code"), QStringList({"C3", "C2", "C4", "C1"}));
}

TEST_F(MemoryDatasetSorterTest, TheGridReadsTheSortedFieldBackWhenItBecomesActive) {
  dataSet.Close();
  dataSet.SetSortedField("Site.D;Code.A");
  // Opening several times shows that the levels read back replace the earlier ones instead of
  // piling up behind them.
  for (int i = 0; i < 3; ++i) {
    dataSet.Open();
    EXPECT_EQ(Levels(), "Site.D;Code.A");
    dataSet.Close();
  }
  // A sort set in code shows its arrow once the grid is active again.
  dataSet.SetSortedField("Resource.D");
  // The dataset is still closed here, so the new text has not reached the sorter and no arrow is
  // painted.
  EXPECT_EQ(ArrowPixels(2), 0);
  dataSet.Open();
  EXPECT_EQ(Levels(), "Resource.D");
  EXPECT_GT(ArrowPixels(2), 4);
  EXPECT_EQ(ArrowPixels(1), 0);
  EXPECT_EQ(Column("Resource"), QStringList({"Saw", "Press", "Press", "Lathe"}));

  // A name that is no field fails while the grid activates.
  dataSet.Close();
  dataSet.SetSortedField("Colour.A");
  EXPECT_EQ(ErrorOf([&] { dataSet.Open(); }), "Field 'Colour' not found");
}

TEST_F(MemoryDatasetSorterTest, ADatasetOfAnotherClassIsRefused) {
  TTestDataSet other;
  TDataSource otherSource(nullptr);
  otherSource.SetName("Orders");
  otherSource.SetDataSet(&other);
  grid.SetDataSource(&otherSource);
  const std::string expected = "Orders.DataSet must be a TOVMemoryDataset, not a TTestDataSet.";
  EXPECT_EQ(ErrorOf([&] { other.Open(); }), expected);
  bool done = false;
  // Sort throws before it sets done, so the flag keeps its false.
  EXPECT_EQ(ErrorOf([&] { sorter.Sort(done); }), expected);
  EXPECT_FALSE(done);
  // The grid outlives this test's local source and dataset, so it has to let go of them first.
  grid.SetDataSource(nullptr);
}

}  // namespace
