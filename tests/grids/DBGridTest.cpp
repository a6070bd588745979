#include "tests/grids/DBGridFixture.h"

#include <QtCore/QtMath>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include "foundation/ColorModels_UNT.h"
#include "foundation/OVColorScheme_UNT.h"
#include "grids/OVQuerySorter_CMP.h"

namespace {

using DBGridTest = DBGridFixture;

TEST_F(DBGridTest, ShowsTheRowsOfTheBufferWindowInDefaultColumnsWithTitlesAndIndicator) {
  ASSERT_EQ(grid.Columns().Count(), 5);
  EXPECT_EQ(grid.Columns().State(), csDefault);
  EXPECT_EQ(grid.Columns()[1]->Title().Caption(), "Qty");
  EXPECT_EQ(grid.FixedCols(), 1);
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(grid.DataLink().BufferCount(), grid.VisibleDataRows());
  EXPECT_EQ(grid.RowCount(), 1 + std::min(8, grid.VisibleDataRows()));
  // Painting moves the link's active record to each row and puts it back.
  dataSet.MoveBy(2);
  const int active = grid.DataLink().ActiveRecord();
  grid.PaintToImage();
  EXPECT_EQ(grid.DataLink().ActiveRecord(), active);
  EXPECT_EQ(grid.Row(), 1 + active);

  // Keys and the scroll bar move the dataset.
  grid.setFocus();
  QTest::keyClick(&grid, Qt::Key_Down);
  EXPECT_EQ(dataSet.RecNo(), 4);
  QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(dataSet.RecNo(), 8);
  grid.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
  EXPECT_EQ(dataSet.RecNo(), 1);
  EXPECT_EQ(grid.verticalScrollBar()->value(), 0);
  grid.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(dataSet.RecNo(), 2);
  // A click on a row makes its record current.
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, Center(0, 3));
  EXPECT_EQ(grid.DataLink().ActiveRecord(), 3);
  EXPECT_EQ(grid.Row(), 4);
}

// A column's default width: its field's display width in average characters
// of the column's font, at least its title's width, plus the cell margins.
TEST_F(DBGridTest, DefaultColumnWidthsFollowTheFieldsDisplayWidthAndTitle) {
  const int average = QFontMetrics(grid.font()).averageCharWidth();
  auto titleWidth = [&](const QString& title) { return QFontMetrics(grid.TitleFont()).horizontalAdvance(title) + 4; };
  TField* name = dataSet.FieldByName("Name");
  struct Case {
    const char* field;
    int displayWidth;  // the field's default
    int width;
  };
  const Case cases[] = {
      {"Name", 40, 40 * average + 4},  // its size
      {"Qty", 10, 10 * average + 4},
      {"Price", 10, 10 * average + 4},
      {"Active", 5, std::max(5 * average + 4, titleWidth(QStringLiteral("Active")))},  // "False" or the title
      {"Due", 10, 10 * average + 4},
  };
  for (int i = 0; i < 5; ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(dataSet.FieldByName(c.field)->DisplayWidth(), c.displayWidth) << c.field;
    EXPECT_EQ(grid.ColWidths(grid.DataToRawColumn(i)), c.width) << c.field;
    // read in the measure a width is given in
    EXPECT_EQ(grid.Columns()[i]->Width(), qRound(c.width / grid.FontScale())) << c.field;
  }
  // A display width set on the field; a long title wins over a narrow field.
  name->SetDisplayWidth(3);
  EXPECT_EQ(grid.ColWidths(grid.DataToRawColumn(0)), std::max(3 * average + 4, titleWidth(QStringLiteral("Name"))));
  name->SetDisplayLabel(QStringLiteral("A much longer title of the name"));
  EXPECT_EQ(grid.ColWidths(grid.DataToRawColumn(0)), titleWidth(QStringLiteral("A much longer title of the name")));
  // A width set on the column stays; a column without a field takes the grid's default.
  grid.Columns().SetState(csCustomized);
  grid.Columns()[1]->SetWidth(33);
  TColumn* unbound = grid.Columns().Add();
  unbound->SetFieldName(QStringLiteral("Missing"));
  EXPECT_EQ(grid.ColWidths(grid.DataToRawColumn(1)), qRound(33 * grid.FontScale()));
  EXPECT_EQ(unbound->Width(), grid.DefaultColWidth());
  EXPECT_EQ(grid.ColWidths(grid.DataToRawColumn(5)), qRound(grid.DefaultColWidth() * grid.FontScale()));
}

// A width given to a column is in pixels of the 8-point dialog font the
// forms are laid out in (a..z 116 pixels wide): on the screen it grows with
// the grid's font, so that titles that fit there fit here. The column keeps
// the width as given, and a width the user drags reads back in that measure.
TEST_F(DBGridTest, GivenColumnWidthsScaleWithTheGridsFont) {
  grid.Columns().SetState(csCustomized);
  grid.Columns().Clear();
  const struct {
    const char* title;
    TAlignment alignment;
    int width;  // as the form gives it
  } cases[] = {
      {"Purchase Price", taRightJustify, 80}, {"Qty to Receive", taRightJustify, 80},
      {"Buy-from Supplier", taLeftJustify, 80}, {"Received Qty", taRightJustify, 70},
      {"Order Code", taLeftJustify, 64},
  };
  for (const auto& c : cases) {
    TColumn* column = grid.Columns().Add();
    column->SetFieldName(QStringLiteral("Qty"));
    column->Title().SetCaption(QString::fromLatin1(c.title));
    column->Title().SetAlignment(c.alignment);
    column->SetWidth(c.width);
  }
  const QFontMetrics titles(grid.TitleFont());  // as the title is measured when drawn
  const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
  const double scale = QFontMetricsF(grid.font()).horizontalAdvance(alphabet) / 116.0;
  for (int i = 0; i < int(std::size(cases)); ++i) {
    SCOPED_TRACE(cases[i].title);
    const int onScreen = grid.ColWidths(grid.DataToRawColumn(i));
    EXPECT_EQ(onScreen, qRound(cases[i].width * scale));
    // The title's room: the cell within its lines, less a pixel before and three after.
    EXPECT_LE(titles.horizontalAdvance(QString::fromLatin1(cases[i].title)), onScreen - 6) << "the title is whole";
    EXPECT_EQ(grid.Columns()[i]->Width(), cases[i].width);
  }
  // Twice the font, twice the width; the width given stays.
  QFont large = grid.font();
  large.setPointSizeF(large.pointSizeF() * 2);
  grid.setFont(large);
  const double largeScale = QFontMetricsF(large).horizontalAdvance(alphabet) / 116.0;
  EXPECT_EQ(grid.ColWidths(grid.DataToRawColumn(0)), qRound(80 * largeScale));
  EXPECT_EQ(grid.Columns()[0]->Width(), 80);
  EXPECT_EQ(grid.TitleFont(), large) << "the titles follow the grid's font";
  // A width dragged on the screen stays as dragged when the grid lays its
  // columns out again, and reads back in the form's measure.
  grid.SetColWidths(grid.DataToRawColumn(1), 150);
  grid.Columns()[4]->SetVisible(false);
  EXPECT_EQ(grid.ColWidths(grid.DataToRawColumn(1)), 150);
  EXPECT_EQ(grid.Columns()[1]->Width(), qRound(150 / largeScale));
  grid.Columns()[1]->SetWidth(grid.Columns()[1]->Width());  // as a stored layout gives it back
  EXPECT_LE(std::abs(grid.ColWidths(grid.DataToRawColumn(1)) - 150), qCeil(largeScale / 2));
}

TEST_F(DBGridTest, CellsTakeTheReadWriteReadOnlyAndDeniedColours) {
  // Persistent columns: a read-write one, a read-only one, one whose field is not visible.
  grid.Columns().SetState(csCustomized);
  grid.Columns().Clear();
  for (const char* name : {"Name", "Qty", "Price"}) grid.Columns().Add()->SetFieldName(name);
  grid.Columns()[1]->SetReadOnly(true);
  grid.Columns()[2]->SetReadOnly(true);
  dataSet.FieldByName("Price")->SetVisible(false);
  const TOVDBGridColors& colors = grid.Colors();
  QImage shot = grid.PaintToImage();
  EXPECT_EQ(Pixel(shot, 0, 1, 60), Q(colors.ReadWriteCells().Color()));
  EXPECT_EQ(Pixel(shot, 1, 1, 2), Q(colors.ReadOnlyCells().Color()));
  EXPECT_EQ(Pixel(shot, 2, 1, 2), Q(colors.DeniedCells().Color()));  // denied wins over read-only
  EXPECT_EQ(Pixel(shot, 0, -1, 60), Q(colors.TitleCells().Color()));
  // Data-cell lines in the grid-line colour.
  const TRect cell = Cell(0, 1);
  EXPECT_EQ(shot.pixelColor(cell.Left + 10, cell.Bottom), Q(colors.GridLines().Color()));

  // Without the override the columns' and titles' own colours.
  grid.Columns()[0]->SetColor(clAqua);
  grid.Columns()[0]->Title().SetColor(clYellow);
  grid.SetOVOptions({});
  shot = grid.PaintToImage();
  EXPECT_EQ(Pixel(shot, 0, 1, 60), Q(clAqua));
  EXPECT_EQ(Pixel(shot, 0, -1, 60), Q(clYellow));
}

TEST_F(DBGridTest, TheReadOnlyStateFollowsTheDataSetAndTheExplicitFlag) {
  EXPECT_FALSE(grid.ReadOnly());
  EXPECT_EQ(grid.Color(), grid.Colors().ReadWriteBkgrnd().Color());
  dataSet.readOnly = true;
  dataSet.Refresh();
  EXPECT_TRUE(grid.ReadOnly());
  EXPECT_EQ(grid.Color(), grid.Colors().ReadOnlyBkgrnd().Color());
  // The empty area below the rows shows the read-only background.
  const QImage shot = grid.PaintToImage();
  EXPECT_EQ(shot.pixelColor(300, shot.height() - 3), Q(grid.Colors().ReadOnlyBkgrnd().Color()));
  EXPECT_EQ(Pixel(shot, 0, 1, 60), Q(grid.Colors().ReadOnlyCells().Color()));

  grid.SetReadOnly(true);
  dataSet.readOnly = false;
  dataSet.Refresh();
  EXPECT_TRUE(grid.ReadOnly());  // the explicit flag holds
  grid.SetReadOnly(false);
  EXPECT_FALSE(grid.ReadOnly());
  EXPECT_EQ(grid.Color(), grid.Colors().ReadWriteBkgrnd().Color());
}

TEST_F(DBGridTest, ColoursStoredInAFormGiveWayToTheDefaultsAndTitleShadesFollowTheTitleColour) {
  grid.BeginLoading();
  grid.Colors().ReadWriteCells().SetColor(clRed);
  grid.EndLoading();
  EXPECT_EQ(grid.Colors().ReadWriteCells().Color(), clWindow);
  EXPECT_EQ(grid.Colors().ReadOnlyCells().Color(), GetApplicationReadOnlyColor());

  EXPECT_EQ(grid.Colors().TitleHighlight(), clBtnHighlight);
  EXPECT_EQ(grid.Colors().TitleShadow(), clBtnShadow);
  TLSColor title;
  title.SetProps(RGB(0, 0, 160), true, 0, 0);
  grid.Colors().SetTitleCells(title);
  TColorMixer mixer(grid.Colors().TitleCells().Color());
  const double lightness = mixer.HLSLightness();
  EXPECT_NE(grid.Colors().TitleHighlight(), clBtnHighlight);
  EXPECT_NEAR(TColorMixer(grid.Colors().TitleHighlight()).HLSLightness(), lightness + 0.25, 0.01);
  EXPECT_NEAR(TColorMixer(grid.Colors().TitleShadow()).HLSLightness(), lightness - 0.25, 0.01);
  EXPECT_EQ(grid.FixedColor(), grid.Colors().TitleCells().Color());
}

TEST_F(DBGridTest, APaletteChangeResetsTheColoursAndRedrawsTheGlyphs) {
  grid.Colors().ReadWriteCells().SetColor(clRed);
  const QPalette saved = QApplication::palette();
  QPalette palette = saved;
  palette.setColor(QPalette::Base, QColor(250, 240, 200));
  QApplication::setPalette(palette);
  EXPECT_EQ(grid.Colors().ReadWriteCells().Color(), clWindow);
  EXPECT_EQ(grid.CheckBoxGlyphs().Image(2).pixelColor(2, 2), Q(grid.Colors().ReadOnlyCells().Color()));
  QApplication::setPalette(saved);
}

TEST_F(DBGridTest, BooleansAreCheckBoxGlyphsAndNullsEmptyCells) {
  const QImage shot = grid.PaintToImage();
  const TCustomImageList& glyphs = grid.CheckBoxGlyphs();
  ASSERT_EQ(glyphs.Count(), 6);
  auto glyphAt = [&](int dataRow) {
    const TRect rect = Cell(3, dataRow);
    return QPoint(std::max((rect.Left + rect.Right - 14) / 2, rect.Left + 2),
                  std::max((rect.Top + rect.Bottom - 14) / 2, rect.Top + 2));
  };
  EXPECT_TRUE(ShowsImage(shot, glyphAt(0).x(), glyphAt(0).y(), glyphs.Image(1)));  // row 0 is true
  EXPECT_TRUE(ShowsImage(shot, glyphAt(1).x(), glyphAt(1).y(), glyphs.Image(0)));
  // The null row: the whole cell in the cell colour.
  const TRect empty = Cell(3, 2);
  for (int x = empty.Left + 1; x < empty.Right - 1; x += 3)
    EXPECT_EQ(shot.pixelColor(x, (empty.Top + empty.Bottom) / 2), Q(grid.Colors().ReadWriteCells().Color())) << x;
  // The read-only glyphs have their box filled with the read-only colour.
  EXPECT_EQ(glyphs.Image(2).pixelColor(2, 2), Q(grid.Colors().ReadOnlyCells().Color()));
  grid.Columns()[3]->SetReadOnly(true);
  const QImage readOnly = grid.PaintToImage();
  EXPECT_TRUE(ShowsImage(readOnly, glyphAt(0).x(), glyphAt(0).y(), glyphs.Image(3)));
  EXPECT_TRUE(ShowsImage(readOnly, glyphAt(1).x(), glyphAt(1).y(), glyphs.Image(2)));
}

TEST_F(DBGridTest, IndicatorImagesFollowTheStateAndTheMultiSelection) {
  auto indicatorShows = [&](const QImage& shot, int dataRow, int index) {
    const TRect cell = grid.CellRect(0, dataRow + 1);
    const TCustomImageList& images = grid.IndicatorImages();
    // Both lines on: the fixed cell shrinks by one and the offset is 1.
    const int x = cell.Right - 1 - images.Width() - 1;
    const int y = int(unsigned(cell.Top + 1 + cell.Bottom - 1 - images.Height()) / 2);
    return ShowsImage(shot, x, y, images.Image(index));
  };
  EXPECT_TRUE(indicatorShows(grid.PaintToImage(), 0, 0));
  EXPECT_FALSE(indicatorShows(grid.PaintToImage(), 1, 0));
  EXPECT_FALSE(indicatorShows(grid.PaintToImage(), 0, 1));
  dataSet.Edit();
  EXPECT_TRUE(indicatorShows(grid.PaintToImage(), 0, 1));
  dataSet.Cancel();
  dataSet.Insert();
  EXPECT_TRUE(indicatorShows(grid.PaintToImage(), grid.DataLink().ActiveRecord(), 2));
  dataSet.Cancel();

  grid.SetOptions(grid.Options().Include(dgMultiSelect));
  dataSet.First();
  grid.SelectedRows().SetCurrentRowSelected(true);
  dataSet.Next();
  grid.SelectedRows().SetCurrentRowSelected(true);
  dataSet.Next();
  const QImage shot = grid.PaintToImage();
  EXPECT_TRUE(indicatorShows(shot, 0, 3));   // selected
  EXPECT_TRUE(indicatorShows(shot, 2, 0));   // current, not selected
  grid.SelectedRows().SetCurrentRowSelected(true);
  EXPECT_TRUE(indicatorShows(grid.PaintToImage(), 2, 4));  // current and selected
}

TEST_F(DBGridTest, TabStopsAndAlignmentsFollowTheFields) {
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(grid.TabStops(i + 1)) << i;
  EXPECT_EQ(grid.Columns()[1]->Alignment(), taRightJustify);  // numbers
  EXPECT_EQ(grid.Columns()[1]->Title().Alignment(), taRightJustify);
  EXPECT_EQ(grid.Columns()[0]->Alignment(), taLeftJustify);
  dataSet.FieldByName("Qty")->SetReadOnly(true);
  dataSet.FieldByName("Name")->SetAlignment(taCenter);
  grid.UpdateColumnTabStops();
  EXPECT_FALSE(grid.TabStops(2));
  EXPECT_EQ(grid.Columns()[0]->Alignment(), taCenter);
  EXPECT_EQ(grid.Columns()[0]->Title().Alignment(), taCenter);
  // Tab skips the read-only column.
  grid.setFocus();
  grid.SetSelectedIndex(0);
  QTest::keyClick(&grid, Qt::Key_Tab);
  EXPECT_EQ(grid.SelectedIndex(), 2);
  EXPECT_EQ(grid.ShiftStateToModalKey({ssCtrl, ssAlt}), ovmkALT);
  EXPECT_EQ(grid.ShiftStateToModalKey({ssCtrl, ssShift}), ovmkSHIFT);
  EXPECT_EQ(grid.Get_ColumnByField(dataSet.FieldByName("Price")), grid.Columns()[2]);
  EXPECT_EQ(grid.Get_ColumnByField(nullptr), nullptr);
}

TEST_F(DBGridTest, RefreshInplaceEditorMovesTheSelectedColumnAwayAndBack) {
  QStringList moves;
  grid.OnColEnter = [&](TObject*) { moves << QString("enter %1").arg(grid.SelectedIndex()); };
  struct Case {
    int columns;
    int selected;
    QStringList moves;
    int after;
  };
  const Case cases[] = {
      {5, 1, {"enter 2", "enter 1"}, 1},
      {5, 4, {"enter 3", "enter 4"}, 4},  // the last column moves to the previous one
      {2, 0, {"enter 1", "enter 0"}, 0},
      {1, 0, {}, -1},                     // one column: deselected
  };
  for (const Case& c : cases) {
    grid.Columns().SetState(csCustomized);
    grid.Columns().Clear();
    for (int i = 0; i < c.columns; ++i) grid.Columns().Add()->SetField(dataSet.Fields()[i]);
    grid.SetSelectedIndex(c.selected);
    moves.clear();
    grid.RefreshInplaceEditor();
    EXPECT_EQ(moves, c.moves) << c.columns << " " << c.selected;
    EXPECT_EQ(grid.SelectedIndex(), c.after) << c.columns;
  }
  grid.OnColEnter = nullptr;  // moves goes before the grid does
}

// A title wider than its column keeps its start and is cut at its end,
// whatever its alignment: its ink stays inside the cell's margins.
TEST_F(DBGridTest, ATitleTooWideForItsColumnKeepsItsStart) {
  const QString title = QStringLiteral("Quantity to Receive from the Supplier");
  for (int dataCol : {0, 1}) {  // left-aligned Name, right-aligned Qty
    grid.Columns()[dataCol]->Title().SetCaption(title);
    grid.Columns()[dataCol]->SetWidth(70);
  }
  ASSERT_EQ(grid.Columns()[1]->Title().Alignment(), taRightJustify);
  const QImage shot = grid.PaintToImage();
  for (int dataCol : {0, 1}) {
    SCOPED_TRACE(dataCol);
    const TRect cell = grid.CellRect(grid.DataToRawColumn(dataCol), 0);
    int first = cell.Right, last = cell.Left - 1;
    for (int y = cell.Top; y < cell.Bottom; ++y)
      for (int x = cell.Left; x < cell.Right; ++x)
        if (shot.pixelColor(x, y).lightness() < 100) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
    ASSERT_LE(first, last) << "no text";
    EXPECT_GE(first, cell.Left + 2);
    EXPECT_LT(last, cell.Right - 2);
  }
}

TEST_F(DBGridTest, SortArrowsAreBlackForTheFirstLevelAndBlueForTheOthers) {
  TTestSortHandler handler(nullptr);
  grid.SetSortHandler(&handler);
  handler.Add(dataSet.FieldByName("Name"), ovsoSortAscending);
  handler.Add(dataSet.FieldByName("Qty"), ovsoSortDescending);
  const QImage shot = grid.PaintToImage();
  auto countColour = [&](int dataCol, const QColor& colour, bool leftHalf) {
    const TRect title = grid.CellRect(grid.DataToRawColumn(dataCol), 0);
    const int mid = (title.Left + title.Right) / 2;
    int count = 0;
    for (int y = title.Top; y < title.Bottom; ++y)
      for (int x = leftHalf ? title.Left : mid; x < (leftHalf ? mid : title.Right); ++x)
        count += shot.pixelColor(x, y) == colour;
    return count;
  };
  // Name (left-aligned): a black arrow at the right; Qty (right-aligned): a blue one at the left.
  EXPECT_GT(countColour(0, Qt::black, false), 4);
  EXPECT_EQ(countColour(0, Qt::blue, false), 0);
  EXPECT_GT(countColour(1, Qt::blue, true), 4);
  EXPECT_EQ(countColour(1, Qt::blue, false), 0);
  EXPECT_EQ(countColour(2, Qt::blue, true) + countColour(2, Qt::blue, false), 0);
}

// ---- Title sorting

class TitleSortTest : public DBGridFixture {
 protected:
  void SetUp() override {
    DBGridFixture::SetUp();
    grid.SetSortHandler(&handler);
  }
  TTestSortHandler handler{nullptr};
};

TEST_F(TitleSortTest, TitleClicksBuildTheSortLevels) {
  handler.Set_SortDepth(2);
  struct Step {
    int col;
    TShiftState shift;
    QString levels;
  };
  const Step steps[] = {
      {0, {}, "Name.A"},                   // a plain click: ascending
      {0, {}, "Name.D"},                   // again: descending
      {1, {ssShift}, "Qty.D"},             // the modifier: a new field descending
      {0, {ssCtrl}, "Qty.D;Name.A"},       // the multi-depth key appends
      {0, {ssCtrl}, "Qty.D;Name.D"},       // and reverses a listed one, keeping the others
      {2, {ssCtrl}, "Qty.D;Price.A"},      // at SortDepth the deepest level is replaced
      {2, {}, "Price.A"},                  // a plain click on one of several: the only level
  };
  for (const Step& step : steps) {
    ClickTitle(step.col, step.shift);
    EXPECT_EQ(handler.Levels(), step.levels);
  }
  EXPECT_EQ(handler.applied.size(), 7);
  EXPECT_EQ(dataSet.FieldByName("Name")->AsString(), "Bolt");  // sorted by Price ascending, first record

  // SortDepth 1: the multi-depth key does not count.
  handler.Set_SortDepth(1);
  ClickTitle(0, {ssCtrl});
  EXPECT_EQ(handler.Levels(), "Name.A");
  ClickTitle(1, {ssCtrl});
  EXPECT_EQ(handler.Levels(), "Qty.A");

  // A real click through the widget sorts too.
  const TRect title = grid.CellRect(1, 0);
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(title.Left + 5, title.Top + 5));
  EXPECT_EQ(handler.Levels(), "Name.A");
  EXPECT_EQ(dataSet.FieldByName("Name")->AsString(), "Bolt");
}

TEST_F(TitleSortTest, ClicksThatDoNotSort) {
  int titleClicks = 0;
  grid.OnTitleClick = [&](TColumn*) { ++titleClicks; };
  // Released on another title (columns that do not move).
  grid.SetOptions(grid.Options().Exclude(dgColumnResize));
  ClickTitle(0, {}, 1);
  EXPECT_EQ(handler.Count(), 0);
  // While the dataset is editing.
  dataSet.Edit();
  ClickTitle(0);
  EXPECT_EQ(handler.Count(), 0);
  dataSet.Cancel();
  // A calculated field's column.
  auto* calc = new TStringField(&dataSet);
  dataSet.Close();
  calc->SetFieldName("Calc");
  calc->SetFieldKind(fkCalculated);
  calc->SetDataSet(&dataSet);
  grid.Columns().SetState(csCustomized);
  dataSet.Open();
  grid.Columns().Add()->SetFieldName("Calc");
  ClickTitle(grid.Columns().Count() - 1);
  EXPECT_EQ(handler.Count(), 0);
  EXPECT_TRUE(handler.applied.isEmpty());
  // The platform's title click runs in every case.
  EXPECT_EQ(titleClicks, 3);
}

TEST_F(TitleSortTest, AfterSortRunsAlsoWhenTheSortFails) {
  handler.fail = true;
  EXPECT_THROW(ClickTitle(0), EDatabaseError);
  EXPECT_EQ(handler.events, (QStringList{"before", "after"}));
  bool done = false;
  EXPECT_THROW(handler.Sort(done), EDatabaseError);
  EXPECT_EQ(handler.events.size(), 4);
  EXPECT_FALSE(done);
}

TEST_F(TitleSortTest, SortDepthBelowOneIsResetWithAnError) {
  handler.Set_SortDepth(3);
  try {
    handler.Set_SortDepth(0);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& error) {
    EXPECT_EQ(QString(error.Message()), "TOVTableSorter.SortDepth cannot be less than 1! It was reset to 1.");
  }
  EXPECT_EQ(handler.SortDepth(), 1);
  EXPECT_THROW(handler.Get_FieldName(0), EListError);
}

TEST_F(TitleSortTest, AHandlerServesOneGridAndNamesTheDataSourceWhenTheDataSetIsOfAnotherClass) {
  TOVDBGrid other(nullptr);
  EXPECT_EQ(handler.DBGrid(), &grid);
  other.SetSortHandler(&handler);
  EXPECT_EQ(grid.SortHandler(), nullptr);
  EXPECT_EQ(handler.DBGrid(), &other);
  handler.SetDBGrid(&grid);
  EXPECT_EQ(other.SortHandler(), nullptr);
  EXPECT_EQ(grid.SortHandler(), &handler);
  {
    TTestSortHandler second(nullptr);
    second.SetDBGrid(&grid);
    EXPECT_EQ(handler.DBGrid(), nullptr);
  }
  EXPECT_EQ(grid.SortHandler(), nullptr);  // a freed handler lets go

  // The query sorter sorts nothing; its check names the source and both classes.
  struct TCheckedQuerySorter : TOVQuerySorter {
    using TOVQuerySorter::TOVQuerySorter;
    using TOVQuerySorter::ValidateDataSetClass;
  } query(nullptr);
  grid.SetSortHandler(&query);
  ClickTitle(0);
  EXPECT_EQ(query.Get_FieldName(0), "Name");
  try {
    query.ValidateDataSetClass();
    ADD_FAILURE() << "no exception";
  } catch (const EIncompatibleDataSet& error) {
    EXPECT_EQ(QString(error.Message()), "Orders.DataSet must be a TQuery, not a TTestDataSet.");
  }
}

TEST_F(TitleSortTest, TheLinkOpeningReadsTheDataSetsSortIntoTheArrows) {
  handler.currentSort = {{"Qty", ovsoSortDescending}};
  dataSet.Close();
  dataSet.Open();
  EXPECT_EQ(handler.Levels(), "Qty.D");
}

}  // namespace
