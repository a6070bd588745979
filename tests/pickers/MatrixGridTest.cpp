// The matrix grid offscreen: cell objects per position, column insertion,
// the change events, one DataChange per finished edit, the keyboard's skip
// over cells that cannot be selected, and the read-only painting.

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

#include "foundation/LSColor_UNT.h"
#include "pickers/OVMatrixGrid_CMP.h"

namespace {

// A window with the grid and a second edit that can take the focus away. Each finished edit is
// recorded as the column and row it was reported for, so tests can check the number of events as
// well as their cell.
class MatrixGridTest : public ::testing::Test {
 public:
  void SetUp() override {
    window.resize(500, 300);
    grid.setParent(&window);
    grid.setGeometry(0, 0, 400, 200);
    other.setGeometry(0, 250, 100, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    grid.OnDataChange = [this](TObject*, int col, int row) { changes.push_back({col, row}); };
  }
  // The middle of a cell in the viewport's coordinates, used both for mouse clicks and for reading
  // pixels of the painted image.
  QPoint Center(int col, int row) const {
    const TRect rect = grid.CellRect(col, row);
    return {(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
  }
  // Types text into the current cell's editor.
  void Type(const QString& text) {
    // The first character goes to the grid, which opens the editor with it; the rest must go to
    // the editor. The assertion in between leaves only this helper, not the calling test.
    grid.setFocus();
    QTest::keyClicks(&grid, text.left(1));
    ASSERT_TRUE(grid.EditorMode());
    QTest::keyClicks(grid.InplaceEditor(), text.mid(1));
  }
  QColor PixelAt(const QImage& image, int col, int row) const { return image.pixelColor(Center(col, row)); }

  // The window must be declared before its children. Members are destroyed in reverse order, so
  // the edit and the grid detach themselves first; otherwise the window would delete child widgets
  // that are members here.
  QWidget window;
  TOVMatrixGrid grid{nullptr};
  QLineEdit other{&window};
  std::vector<TGridCoord> changes;
};

// The cells' addresses are remembered and compared after the grid has shrunk and grown, so callers
// may keep a cell pointer across such changes.
TEST_F(MatrixGridTest, EveryPositionOwnsOneCellThatOutlivesSizeChangesItSurvives) {
  grid.SetColCount(3);
  grid.SetRowCount(2);
  std::vector<TOVMatrixCell*> kept;
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 2; ++row) {
      TOVMatrixCell* cell = grid.CellAt(col, row);
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(cell->Col(), col);
      EXPECT_EQ(cell->Row(), row);
      EXPECT_EQ(cell->GetText(), "");
      EXPECT_EQ(cell->TextAlign(), TTextAlign::taLeft);
      EXPECT_TRUE(cell->CanSelect() && cell->CanEdit());
      EXPECT_EQ(cell->TitleID, -1);
      // Stored column by column with two rows each, so cell (col, row) is at index col * 2 + row.
      kept.push_back(cell);
    }
  grid.SetColCount(5);
  for (int row = 0; row < 2; ++row) {
    ASSERT_NE(grid.CellAt(3, row), nullptr);
    ASSERT_NE(grid.CellAt(4, row), nullptr);
    EXPECT_EQ(grid.CellAt(4, row)->Col(), 4);
  }
  grid.SetColCount(3);
  // A position outside the present size answers null through both accessors, even though a cell
  // was there before.
  EXPECT_EQ(grid.CellAt(3, 0), nullptr);
  EXPECT_EQ(grid.GetMatrixCells(4, 1), nullptr);
  // A negative count is taken as 0, which also puts every column out of range before the old cells
  // are asked for again.
  grid.SetColCount(-1);
  EXPECT_EQ(grid.ColCount(), 0);
  grid.SetColCount(3);
  size_t i = 0;
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 2; ++row) EXPECT_EQ(grid.CellAt(col, row), kept[i++]) << col << "," << row;
  grid.SetRowCount(4);
  EXPECT_NE(grid.CellAt(2, 3), nullptr);
  // Index 5 is cell (2, 1), from 2 * 2 + 1. Adding rows must not shift the cells that exist.
  EXPECT_EQ(grid.CellAt(2, 1), kept[5]);
}

// Inserting a column copies contents from cell to cell instead of moving the cell objects, so a
// pointer to a position stays valid but its text changes.
TEST_F(MatrixGridTest, AddColAfterMovesContentsRightAndBlanksTheNewColumnWhileCellObjectsStay) {
  grid.SetColCount(4);
  grid.SetRowCount(2);
  for (int col = 0; col < 4; ++col) {
    grid.CellAt(col, 0)->TitleID = 100 + col;
    grid.SetCells(col, 1, QStringLiteral("c%1").arg(col));
  }
  // The column to the left of the new one gets unusual settings, to show that the new column
  // starts with the defaults and does not copy its neighbour.
  grid.CellAt(1, 1)->SetTextAlign(TTextAlign::taCenter);
  grid.CellAt(1, 1)->SetCanEdit(false);
  TOVMatrixCell* second = grid.CellAt(2, 1);
  grid.SetCol(1);
  // The current column is 1, so the new one is column 2: "c2" goes from 2 to 3 and "c3" from 3 to
  // 4.
  grid.AddColAfter();
  ASSERT_EQ(grid.ColCount(), 5);
  EXPECT_EQ(grid.Cells(4, 1), "c3");
  EXPECT_EQ(grid.Cells(3, 1), "c2");
  EXPECT_EQ(grid.Cells(2, 1), "");
  EXPECT_EQ(grid.Cells(1, 1), "c1");
  EXPECT_EQ(grid.CellAt(2, 1), second);
  EXPECT_EQ(grid.CellAt(2, 1)->TextAlign(), TTextAlign::taLeft);
  EXPECT_TRUE(grid.CellAt(2, 1)->CanEdit());
  EXPECT_FALSE(grid.CellAt(1, 1)->CanEdit());
  // Title IDs stay with their positions while the texts move: column 2 keeps 102 although its text
  // is now blank, and the added last position has no ID, -1.
  for (int col = 0; col < 4; ++col) EXPECT_EQ(grid.GetColTitleID(col), 100 + col);
  EXPECT_EQ(grid.GetColTitleID(4), -1);
  grid.SetCol(2);
  // Deleting the blank column moves the texts back to the left, so the grid is as it was before
  // the insertion.
  grid.DelCurrCol();
  EXPECT_EQ(grid.ColCount(), 4);
  EXPECT_EQ(grid.Cols(2), (QStringList{"", "c2"}));
  EXPECT_EQ(grid.Cells(3, 1), "c3");
}

// OnChange is tied to reading through GetMatrixCells, not to a change of the text: two reads give
// two events, and a position outside the grid gives none.
TEST_F(MatrixGridTest, ReadingACellFiresOnChangeAndSetTextWaitsForTheEditorToClose) {
  int reads = 0;
  grid.OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, &grid);
    ++reads;
  };
  TOVMatrixCell* cell = grid.GetMatrixCells(2, 2);
  grid.GetMatrixCells(2, 2);
  EXPECT_EQ(reads, 2);
  EXPECT_EQ(grid.GetMatrixCells(40, 2), nullptr);
  EXPECT_EQ(reads, 2);
  cell->SetText("12");
  EXPECT_EQ(grid.Cells(2, 2), "12");
  grid.FocusCell(2, 2, true);
  grid.ShowEditor();
  ASSERT_TRUE(grid.EditorMode());
  // While the editor is open on the cell, a text set from code must not replace what the cell
  // holds.
  cell->SetText("99");
  EXPECT_EQ(grid.Cells(2, 2), "12");
  EXPECT_EQ(grid.GetRowHeaderIndex("x"), -1);
  // Row headers are looked up in column 0 and column headers in row 0. With duplicates the first
  // match wins, so "x" in rows 3 and 4 gives 3; the case must match, and without a match the
  // answer is -1.
  grid.SetCells(0, 3, "x");
  grid.SetCells(0, 4, "x");
  grid.SetCells(2, 0, "A");
  grid.SetCells(3, 0, "A");
  EXPECT_EQ(grid.GetRowHeaderIndex("x"), 3);
  EXPECT_EQ(grid.GetRowHeaderIndex("X"), -1);
  EXPECT_EQ(grid.GetColHeaderIndex("A"), 2);
}

TEST_F(MatrixGridTest, EachWayOfFinishingAnEditGivesExactlyOneDataChangeForTheEditedCell) {
  // The actions are kept as functions of the fixture so that the same loop can edit cell (2, 1)
  // and finish in each way. Several of them both close the editor and move on, which is where a
  // second event could arise.
  const std::vector<std::pair<const char*, std::function<void(MatrixGridTest&)>>> finishes = {
      {"Enter", [](MatrixGridTest& t) { QTest::keyClick(t.grid.InplaceEditor(), Qt::Key_Return); }},
      {"Down", [](MatrixGridTest& t) { QTest::keyClick(t.grid.InplaceEditor(), Qt::Key_Down); }},
      {"click", [](MatrixGridTest& t) { QTest::mouseClick(t.grid.viewport(), Qt::LeftButton, {}, t.Center(3, 3)); }},
      {"leave", [](MatrixGridTest& t) { t.other.setFocus(); }},
  };
  for (const auto& [name, finish] : finishes) {
    SCOPED_TRACE(name);
    changes.clear();
    grid.setFocus();
    grid.FocusCell(2, 1, true);
    Type("42");
    // Typing alone reports nothing; the edit stays pending until it is finished.
    EXPECT_TRUE(grid.EditPending());
    EXPECT_TRUE(changes.empty());
    finish(*this);
    // Lets events still waiting in the queue be delivered before counting, so that a late second
    // report is not missed.
    QCoreApplication::processEvents();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], (TGridCoord{2, 1}));
    EXPECT_EQ(grid.Cells(2, 1), "42");
    EXPECT_FALSE(grid.EditPending());
    grid.SetCells(2, 1, QString());
  }
  // Down went on to the next row.
  changes.clear();
  grid.FocusCell(2, 1, true);
  Type("7");
  QTest::keyClick(grid.InplaceEditor(), Qt::Key_Down);
  // The Down key both finishes the edit and moves from row 1 to row 2, with the editor closed
  // there.
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_FALSE(grid.EditorMode());
  // A move without an edit gives none.
  QTest::keyClick(&grid, Qt::Key_Down);
  EXPECT_EQ(changes.size(), 1u);
}

// Columns 2 and 3 are blocked in row 1 only, so a step right from column 1 lands on 4 and a step
// left comes back to 1.
TEST_F(MatrixGridTest, ArrowKeysSkipCellsThatCannotBeSelected) {
  grid.SetColCount(6);
  grid.CellAt(2, 1)->SetCanSelect(false);
  grid.CellAt(3, 1)->SetCanSelect(false);
  grid.setFocus();
  grid.FocusCell(1, 1, true);
  QTest::keyClick(&grid, Qt::Key_Right);
  EXPECT_EQ(grid.Col(), 4);
  QTest::keyClick(&grid, Qt::Key_Left);
  EXPECT_EQ(grid.Col(), 1);
  // The same search called directly. The answers depend on row 1 being the current one, as the
  // other rows have no blocked cells.
  EXPECT_EQ(grid.GetNextSelectCellIndex(mitCol, 2), 4);
  EXPECT_EQ(grid.GetLastSelectCellIndex(mitCol, 3), 1);
  // Delete clears the last cell and reports it.
  grid.SetCells(1, 1, "5");
  QTest::keyClick(&grid, Qt::Key_Delete);
  EXPECT_EQ(grid.Cells(1, 1), "");
  // Exactly one entry: neither the moves nor the text set from code were reported, only the Delete
  // key, which needs no editor.
  EXPECT_EQ(changes, (std::vector<TGridCoord>{{1, 1}}));
}

TEST_F(MatrixGridTest, ReadOnlyCellsArePaintedLighterOrInButtonFaceWithAFrameOnAPaletteScreen) {
  grid.SetReadOnlyColor(0x808000);
  grid.SetReadOnly(true);
  // SetHiColor takes over the present colour depth. It is not followed automatically here, so it
  // is called again after each change of depth.
  grid.SetHiColor();
  ASSERT_TRUE(grid.HiColor());
  // Moves the current cell away from the cells whose pixels are read below.
  grid.SetCol(1);
  QImage image = grid.PaintToImage();
  EXPECT_EQ(PixelAt(image, 3, 2), ColorToQColor(GetLighterColor(0x808000, 15)));
  EXPECT_NE(PixelAt(image, 3, 2), ColorToQColor(0x808000));
  {
    // The depth of 8 bits lasts until the end of this block, so the following call to SetHiColor
    // outside it sees the normal depth again.
    TDisplayDepthScope depth(8);
    grid.SetHiColor();
    EXPECT_FALSE(grid.HiColor());
    grid.CellAt(3, 2)->SetBrush({clBtnFace, bsSolid});
    image = grid.PaintToImage();
    // This cell has no brush of its own, so the button face comes from the read-only painting and
    // not from the brush set above.
    EXPECT_EQ(PixelAt(image, 3, 3), ColorToQColor(clBtnFace));
    const TRect rect = grid.CellRect(3, 2);
    const int middle = (rect.Top + rect.Bottom) / 2;
    // The frame's right and bottom lines lie over the grid lines of the cell.
    EXPECT_EQ(image.pixelColor(rect.Right, middle), ColorToQColor(clGray));
    EXPECT_EQ(image.pixelColor((rect.Left + rect.Right) / 2, rect.Bottom), ColorToQColor(clGray));
    // A cell of another brush has no frame.
    const TRect plain = grid.CellRect(2, 4);
    EXPECT_NE(image.pixelColor(plain.Right, (plain.Top + plain.Bottom) / 2), ColorToQColor(clGray));
  }
  grid.SetHiColor();
  grid.SetReadOnly(false);
  grid.CellAt(2, 2)->SetBrush({0x00FF00, bsSolid});
  image = grid.PaintToImage();
  // Without read-only the cell's own brush is painted unchanged.
  EXPECT_EQ(PixelAt(image, 2, 2), ColorToQColor(0x00FF00));
}

}  // namespace
