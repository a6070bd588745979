/*
 * Before each test the fixture fills the dataset, links it to the grid through the data source and
 * shows the grid, so a test starts on an open dataset. Tests address cells by data column and data
 * row, both from 0, and the helpers add the title row and any leading raw columns. The sort
 * handler works directly on the dataset's row vector and logs its steps in public fields that a
 * test sets up or reads afterwards.
 */
#pragma once
// A shown data grid over a test dataset of string, integer, float, boolean
// and date fields, a test sort handler that sorts the dataset's rows, and
// helpers that read the grid's painted pixels.

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <algorithm>

#include "grids/OVDBGrid_CMP.h"
#include "platform/vcl/DBFields.h"
#include "tests/platform/vcl/TestDataSet.h"

// Sorts the test dataset's rows by the levels; records what it applied.
class TTestSortHandler : public TOVSortHandler {
  OV_CLASS(TTestSortHandler, TOVSortHandler)
 public:
  using TOVSortHandler::TOVSortHandler;
  QStringList applied;             // "Name A;Qty D" per sort
  QStringList events;              // "before", "after"
  bool fail = false;
  std::vector<std::pair<QString, TOVSortOrder>> currentSort;  // what the dataset reports

  // Ascending levels end in ".A" and descending ones in ".D", so Name up and then Qty down gives
  // "Name.A;Qty.D"; no levels give an empty string.
  QString Levels() const {
    QStringList parts;
    for (int i = 0; i < Count(); ++i)
      parts << Get_FieldName(i) + (Get_FieldSortOrder(i) == ovsoSortAscending ? ".A" : ".D");
    return parts.join(';');
  }

 protected:
  void DoBeforeSort() override {
    events << "before";
    TOVSortHandler::DoBeforeSort();
  }
  void DoAfterSort() override {
    events << "after";
    TOVSortHandler::DoAfterSort();
  }
  void ValidateDataSetClass() override { CheckDataSetClass("TTestDataSet"); }
  void InternalSort(bool& done) override {
    ValidateDataSetClass();
    // Thrown before the rows or the log are touched, so a failed sort leaves both as they were.
    if (fail) throw EDatabaseError("sort failed");
    auto* dataSet = static_cast<TTestDataSet*>(DBGrid()->DataSource()->DataSet());
    std::vector<std::pair<int, bool>> keys;
    // Field numbers count from 1 and the row's values from 0, hence the minus one.
    for (int i = 0; i < Count(); ++i)
      keys.push_back({Get_Field(i)->FieldNo() - 1, Get_FieldSortOrder(i) == ovsoSortDescending});
    dataSet->DisableControls();
    // The first level that differs decides, and rows equal on all levels keep their order because
    // the sort is stable. Values compare as text, so 10.5 comes before 3.
    std::stable_sort(dataSet->rows.begin(), dataSet->rows.end(), [&](const TTestRow& a, const TTestRow& b) {
      for (auto [index, descending] : keys) {
        const QString x = a.values[size_t(index)].ToString();
        const QString y = b.values[size_t(index)].ToString();
        if (x != y) return descending ? y < x : x < y;
      }
      return false;
    });
    // The rows moved underneath the cursor, so it is put on the new first row before the controls
    // are enabled again.
    dataSet->First();
    dataSet->EnableControls();
    applied << Levels();
    done = true;
  }
  void InternalUpdateCurrentSort() override {
    ValidateDataSetClass();
    TDataSet* dataSet = DBGrid()->DataSource()->DataSet();
    for (const auto& [name, order] : currentSort) Add(dataSet->FieldByName(name), order);
  }
};

class DBGridFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dataSet.columns = {{"Name", ftString}, {"Qty", ftInteger}, {"Price", ftFloat}, {"Active", ftBoolean},
                       {"Due", ftDate}};
    const char* names[] = {"Bolt", "Nut", "Washer", "Screw", "Rivet", "Pin", "Clip", "Gear"};
    // Qty falls from 80 to 10 while Price rises from 0 to 10.5, and Active is true on even rows:
    // row 0 is Bolt, 80, 0, true and row 7 is Gear, 10, 10.5, false.
    for (int i = 0; i < 8; ++i)
      dataSet.AddRow({QString(names[i]), 10 * (8 - i), 1.5 * i, OleVariant(i % 2 == 0), OleVariant(46000.0 + i)});
    dataSet.rows[2].values[3] = OleVariant();  // a null boolean
    source.SetName("Orders");
    source.SetDataSet(&dataSet);
    grid.resize(520, 220);
    grid.SetDataSource(&source);
    dataSet.Open();
    grid.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
  }

  TRect Cell(int dataCol, int dataRow) const {
    return grid.CellRect(grid.DataToRawColumn(dataCol), dataRow + grid.TitleOffset());
  }
  QPoint Center(int dataCol, int dataRow) const {
    const TRect rect = Cell(dataCol, dataRow);
    return {(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
  }
  QColor Pixel(const QImage& shot, int dataCol, int dataRow, int dx = 4, int dy = 3) const {
    const TRect rect = Cell(dataCol, dataRow);
    return shot.pixelColor(rect.Left + dx, rect.Top + dy);
  }
  static QColor Q(TColor color) { return ColorToQColor(color); }
  // Whether the image stands at (x, y) of the shot: its opaque pixels match.
  static bool ShowsImage(const QImage& shot, int x, int y, const QImage& image) {
    // Counting the opaque pixels keeps a fully transparent image, which has nothing to compare,
    // from passing as shown.
    int opaque = 0;
    for (int iy = 0; iy < image.height(); ++iy)
      for (int ix = 0; ix < image.width(); ++ix) {
        const QColor color = image.pixelColor(ix, iy);
        if (color.alpha() < 255) continue;
        ++opaque;
        if (shot.pixelColor(x + ix, y + iy).rgb() != color.rgb()) return false;
      }
    return opaque > 0;
  }
  // A title click as the widget's mouse steps make it.
  void ClickTitle(int dataCol, TShiftState shift = {}, int releaseCol = -1) {
    // Calls the grid's mouse methods without Qt events, 5 pixels inside the title cell. A
    // releaseCol of 0 or more lets the button go over another title than the one pressed.
    const TRect press = grid.CellRect(grid.DataToRawColumn(dataCol), 0);
    const TRect release = grid.CellRect(grid.DataToRawColumn(releaseCol < 0 ? dataCol : releaseCol), 0);
    grid.MouseDown(mbLeft, shift, press.Left + 5, press.Top + 5);
    grid.MouseUp(mbLeft, shift, release.Left + 5, release.Top + 5);
  }

  // Members are destroyed in reverse order, so the grid goes first, then the source, then the
  // dataset they refer to.
  TTestDataSet dataSet;
  TDataSource source{nullptr};
  TOVDBGrid grid{nullptr};
};
