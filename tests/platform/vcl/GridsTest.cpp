/*
 * Drives a draw grid and a string grid through their public calls and through simulated keys and
 * mouse, then checks cell geometry, painting, scrolling, selection, column dragging and the
 * in-place editor. The fixture shows a grid of 6 columns and 20 rows and records what its draw
 * handler receives, so a test clears the record, paints and then asks for a cell's state. Tests
 * about cell text build a TStringGrid of their own. Most expected coordinates follow from cells of
 * 64 by 24 pixels with one-pixel lines between them.
 */
#include <gtest/gtest.h>

#include <QtGui/QAction>

#include <QtTest/QTest>
#include <QtWidgets/QScrollBar>

#include "platform/vcl/Grids.h"

namespace {

// One call of the draw handler, with the arguments it was given.
struct TDrawnCell {
  int col;
  int row;
  TRect rect;
  TGridDrawState state;
};

// A 100 x 60 pixel area shows whole columns of 64 pixels and rows of 24.
class GridsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid.SetColCount(6);
    grid.SetRowCount(20);
    // Smaller than the cells need, so both directions can scroll: 6 columns take 6 x 65 = 390
    // pixels and 20 rows take 20 x 25 = 500.
    grid.resize(300, 200);
    grid.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.OnDrawCell = [this](TObject*, int col, int row, const TRect& rect, TGridDrawState state) {
      drawn.push_back({col, row, rect, state});
    };
  }
  // The state the last painting gave a cell.
  TGridDrawState StateOf(int col, int row) const {
    // Searches from the newest entry back, since a cell can be recorded by several paintings.
    // Tests clear drawn before they paint, so a cell that was skipped fails here instead of
    // answering with an old state.
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
      if (it->col == col && it->row == row) return it->state;
    ADD_FAILURE() << "cell " << col << "," << row << " not drawn";
    return {};
  }
  static void Key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(widget, key, modifiers);
  }
  // The middle of a cell in the grid's pixels. It means something only for a cell in view, because
  // CellRect is empty for one that has scrolled away.
  QPoint Center(int col, int row) const {
    const TRect rect = grid.CellRect(col, row);
    return {(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
  }

  TDrawGrid grid{nullptr};
  std::vector<TDrawnCell> drawn;
};


TEST_F(GridsTest, CellsLieInColumnsAndRowsWithTheirLinesAndScrollAwayBehindTheFixedOnes) {
  grid.SetColWidths(1, 30);
  grid.SetRowHeights(0, 18);
  // Column 0 is 64 wide plus its line, column 1 30 plus its line.
  EXPECT_EQ(grid.CellRect(0, 0), (TRect{0, 0, 64, 18}));
  // Column 1 starts after column 0 and its line, 64 + 1 = 65, and ends at 65 + 30 = 95. Right and
  // Bottom lie one past the last pixel, which is where the line is drawn.
  EXPECT_EQ(grid.CellRect(1, 0), (TRect{65, 0, 95, 18}));
  EXPECT_EQ(grid.CellRect(2, 1), (TRect{96, 19, 160, 43}));
  EXPECT_EQ(grid.MouseCoord(64, 5), (TGridCoord{0, 0}));  // the line belongs to the cell before it
  EXPECT_EQ(grid.MouseCoord(65, 19), (TGridCoord{1, 1}));
  // A point outside the cells gives -1 for both coordinates, even though y = 5 alone would fall in
  // row 0.
  EXPECT_EQ(grid.MouseCoord(-1, 5), (TGridCoord{-1, -1}));
  EXPECT_EQ(grid.MouseCoord(5000, 5), (TGridCoord{-1, -1}));

  // Without the lines of scrolling cells they touch.
  TGridOptions options = grid.Options();
  // Exclude changes options itself, so the result of the chain can be dropped. The fixed cells
  // keep their lines: column 1 still starts at 65 and row 1 at 19, but column 2 moves from 96 to
  // 95.
  options.Exclude(goVertLine).Exclude(goHorzLine);
  grid.SetOptions(options);
  EXPECT_EQ(grid.CellRect(2, 1), (TRect{95, 19, 159, 43}));
  EXPECT_EQ(grid.CellRect(2, 2), (TRect{95, 43, 159, 67}));

  grid.SetOptions(options.Include(goVertLine).Include(goHorzLine));
  grid.SetTopRow(5);
  EXPECT_EQ(grid.TopRow(), 5);
  EXPECT_EQ(grid.CellRect(1, 2), TRect{});  // scrolled away
  // Row 5 now takes the place right below the fixed row, 18 + 1 = 19, where row 1 was before.
  EXPECT_EQ(grid.CellRect(1, 5), (TRect{65, 19, 95, 43}));
  EXPECT_EQ(grid.MouseCoord(70, 20), (TGridCoord{1, 5}));
  // The top row never leaves the last page part empty.
  grid.SetTopRow(19);
  EXPECT_EQ(grid.TopRow(), 20 - grid.VisibleRowCount());
  // Fixing all 20 rows would leave none to scroll, so the call is refused.
  EXPECT_THROW(grid.SetFixedRows(20), EInvalidGridOperation);
}

TEST_F(GridsTest, PaintingGivesEachCellItsStateColoursAndLines) {
  grid.SetFixedColor(clYellow);
  grid.SetColor(clWhite);
  grid.setFocus();
  grid.SetCol(2);
  grid.SetRow(3);
  // Drops what earlier paintings recorded, so the states below come from PaintToImage.
  drawn.clear();
  const QImage image = grid.PaintToImage();
  EXPECT_TRUE(StateOf(0, 0).Contains(gdFixed));
  EXPECT_TRUE(StateOf(3, 0).Contains(gdFixed));
  EXPECT_TRUE(StateOf(0, 3).Contains(gdFixed));
  EXPECT_TRUE(StateOf(2, 3).Contains(gdFocused));
  EXPECT_TRUE(StateOf(2, 3).Contains(gdSelected));
  EXPECT_TRUE(StateOf(1, 1).Empty());
  // Fixed cells in the fixed colour, others in the grid's, lines between.
  EXPECT_EQ(image.pixelColor(30, 10), ColorToQColor(clYellow));
  // With default sizes cell (1, 1) covers x 65 to 128 and y 25 to 48. Its lines are therefore at x
  // = 129 and y = 49, the pixels probed below, and (100, 40) is inside it.
  EXPECT_EQ(image.pixelColor(100, 40), ColorToQColor(clWhite));
  EXPECT_EQ(image.pixelColor(64, 10), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(129, 40), ColorToQColor(clSilver));
  EXPECT_EQ(image.pixelColor(100, 49), ColorToQColor(clSilver));

  // A range: every cell in it is selected, in the highlight colour but for the focused one.
  TGridOptions options = grid.Options();
  grid.SetOptions(options.Include(goRangeSelect));
  Key(&grid, Qt::Key_Right, Qt::ShiftModifier);
  Key(&grid, Qt::Key_Down, Qt::ShiftModifier);
  // The rectangle holds first column, first row, last column and last row, both ends included. The
  // anchor stays at (2, 3) while the Shift keys move the current cell to (3, 4).
  EXPECT_EQ(grid.Selection(), (TGridRect{2, 3, 3, 4}));
  drawn.clear();
  const QImage ranged = grid.PaintToImage();
  EXPECT_TRUE(StateOf(2, 3).Contains(gdSelected));
  EXPECT_TRUE(StateOf(3, 4).Contains(gdSelected));
  EXPECT_TRUE(StateOf(3, 4).Contains(gdFocused));
  EXPECT_FALSE(StateOf(4, 4).Contains(gdSelected));
  const TRect selected = grid.CellRect(2, 4);
  EXPECT_EQ(ranged.pixelColor(selected.Left + 5, selected.Top + 5), ColorToQColor(clHighlight));
  const TRect focusedCell = grid.CellRect(3, 4);
  EXPECT_EQ(ranged.pixelColor(focusedCell.Left + 5, focusedCell.Top + 5), ColorToQColor(clWhite));
}

TEST_F(GridsTest, KeysMoveTheCurrentCellWithinTheScrollingCellsAndScrollItIntoView) {
  grid.setFocus();
  EXPECT_EQ(grid.Col(), 1);
  EXPECT_EQ(grid.Row(), 1);
  Key(&grid, Qt::Key_Left);
  Key(&grid, Qt::Key_Up);
  EXPECT_EQ(grid.Col(), 1);  // fixed cells never become current
  EXPECT_EQ(grid.Row(), 1);
  Key(&grid, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(grid.Col(), 5);
  EXPECT_EQ(grid.Row(), 19);
  EXPECT_GT(grid.TopRow(), 1);
  // A cell out of view has an empty rectangle, so a positive width proves that the last cell was
  // scrolled into view in both directions.
  EXPECT_GT(grid.CellRect(5, 19).Width(), 0);
  EXPECT_EQ(grid.verticalScrollBar()->value(), grid.TopRow());
  Key(&grid, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_EQ(grid.TopRow(), 1);
  Key(&grid, Qt::Key_PageDown);
  EXPECT_EQ(grid.Row(), 1 + grid.VisibleRowCount());

  // Tab moves between cells only with tabs on, wrapping into the next row.
  grid.SetOptions(grid.Options().Include(goTabs));
  // Column 5 is the last one, so Tab has to go on in the next row, at column 1 because column 0 is
  // fixed.
  grid.SetCol(5);
  grid.SetRow(2);
  Key(&grid, Qt::Key_Tab);
  EXPECT_EQ(grid.Col(), 1);
  EXPECT_EQ(grid.Row(), 3);

  // A cell the grid refuses stays unselected.
  grid.OnSelectCell = [](TObject*, int col, int, bool& canSelect) { canSelect = col != 2; };
  Key(&grid, Qt::Key_Right);
  EXPECT_EQ(grid.Col(), 1);
}

TEST_F(GridsTest, TheScrollBarsScrollByRowsAndColumns) {
  QScrollBar* bar = grid.verticalScrollBar();
  // The bar's value is the index of the top row itself. It starts at 1, the first row below the
  // fixed one, and ends where the last page is full.
  EXPECT_EQ(bar->minimum(), 1);
  EXPECT_EQ(bar->maximum(), 20 - grid.VisibleRowCount());
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(grid.TopRow(), 2);
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(grid.TopRow(), 2 + grid.VisibleRowCount());
  bar->triggerAction(QAbstractSlider::SliderToMinimum);
  EXPECT_EQ(grid.TopRow(), 1);
  grid.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(grid.LeftCol(), 2);
  // With LeftCol at 2, column 1 is out of view even in the fixed row.
  EXPECT_EQ(grid.CellRect(1, 0), TRect{});
}

TEST_F(GridsTest, ColumnsAreSizedAndMovedByMouseOnTheFixedRow) {
  TStringGrid strings(nullptr);
  strings.resize(400, 200);
  strings.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&strings));
  strings.SetCells(1, 1, "one");
  strings.SetCells(2, 1, "two");
  QWidget* area = strings.viewport();

  // Without column sizing a press on the edge does nothing.
  QTest::mousePress(area, Qt::LeftButton, {}, QPoint(128, 10));
  QTest::mouseMove(area, QPoint(150, 10));
  QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(150, 10));
  EXPECT_EQ(strings.ColWidths(1), 64);

  strings.SetOptions(strings.Options().Include(goColSizing).Include(goColMoving));
  QTest::mousePress(area, Qt::LeftButton, {}, QPoint(128, 10));
  QTest::mouseMove(area, QPoint(150, 10));
  QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(150, 10));
  // The edge follows the pointer: 150 - 128 = 22 pixels more, and 64 + 22 = 86.
  EXPECT_EQ(strings.ColWidths(1), 86);

  // Dragging a title onto another column moves the column with its cells.
  QTest::mousePress(area, Qt::LeftButton, {}, QPoint(100, 10));
  QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(190, 10));
  EXPECT_EQ(strings.Cells(1, 1), "two");
  EXPECT_EQ(strings.Cells(2, 1), "one");
  // The width of 86 moves along with the column.
  EXPECT_EQ(strings.ColWidths(2), 86);
}

TEST_F(GridsTest, TheEditorShowsOverTheCurrentCellAndWritesItsText) {
  TStringGrid strings(nullptr);
  strings.resize(400, 200);
  strings.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&strings));
  strings.SetCells(2, 1, "Bolt");
  strings.setFocus();
  Key(&strings, Qt::Key_F2);
  EXPECT_FALSE(strings.EditorMode());  // not without editing
  strings.SetOptions(strings.Options().Include(goEditing));
  strings.SetCol(2);
  Key(&strings, Qt::Key_F2);
  ASSERT_TRUE(strings.EditorMode());
  TInplaceEdit* editor = strings.InplaceEditor();
  ASSERT_NE(editor, nullptr);
  const TRect rect = strings.CellRect(2, 1);
  EXPECT_EQ(editor->geometry(), QRect(rect.Left, rect.Top, rect.Width(), rect.Height()));
  EXPECT_EQ(editor->Text(), "Bolt");
  QTest::keyClick(editor, Qt::Key_End);
  QTest::keyClicks(editor, "s");
  // The text reaches the cell with each keystroke; nothing has to confirm it first.
  EXPECT_EQ(strings.Cells(2, 1), "Bolts");
  // Down leaves the editor's row: the editor follows the current cell.
  QTest::keyClick(editor, Qt::Key_Down);
  EXPECT_EQ(strings.Row(), 2);
  EXPECT_EQ(editor->Text(), "");
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_FALSE(strings.EditorMode());
  // Leaving edit mode hides the editor but keeps the object, so the pointer is still valid here.
  EXPECT_FALSE(editor->isVisible());
  // A typed character starts editing with it.
  strings.setFocus();
  QTest::keyClicks(&strings, "N");
  EXPECT_TRUE(strings.EditorMode());
  // Escape left the current cell at (2, 2), where Down had taken it, so the character lands there.
  EXPECT_EQ(strings.Cells(2, 2), "N");
}

// Ctrl+A in the editor selects its text, so that typing replaces it; also
// in a window whose menu has Ctrl+A for itself.
TEST_F(GridsTest, CtrlASelectsTheEditorsTextAndTypingReplacesIt) {
  // The second round adds the action to the window, so its shortcut competes with the editor for
  // the same key.
  for (const bool windowShortcut : {false, true}) {
    SCOPED_TRACE(windowShortcut);
    QWidget window;
    QAction selectAll(&window);
    selectAll.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    int windowSelections = 0;
    QObject::connect(&selectAll, &QAction::triggered, [&] { ++windowSelections; });
    if (windowShortcut) window.addAction(&selectAll);
    window.resize(400, 200);
    // Declared after window and so destroyed before it, which takes it out of the window's
    // children before the window deletes them.
    TStringGrid strings(nullptr, &window);
    strings.resize(400, 200);
    strings.SetOptions(strings.Options().Include(goEditing));
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    strings.SetCells(1, 1, "150");
    strings.SetCol(1);
    strings.setFocus();
    Key(&strings, Qt::Key_F2);
    ASSERT_TRUE(strings.EditorMode());
    TInplaceEdit* editor = strings.InplaceEditor();
    // End drops whatever selection F2 may have made, so the selection checked below can only come
    // from Ctrl+A.
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(editor->selectedText(), "150");
    QTest::keyClicks(editor, "777");
    EXPECT_EQ(strings.Cells(1, 1), "777");
    // The editor must get the key even when the window has a shortcut for it, so the action is
    // never triggered.
    EXPECT_EQ(windowSelections, 0);
  }
}

}  // namespace
