/*
 * Covers a grid that asks for a hint per cell, a string grid with alternate row colours and
 * self-sizing columns, and the hint windows themselves. The hint tests move the pointer over an
 * exposed window; a move calls the grid's handler, whose text decides what the hint window shows,
 * and the fixture records the cells asked for. The string grid tests read pixels from a painted
 * image and compare column widths with font metrics. The last tests work out hint rectangles from
 * known control and screen sizes.
 */
#include <gtest/gtest.h>

#include <QtGui/QFontMetrics>
#include <QtGui/QHelpEvent>
#include <QtTest/QTest>
#include <QtWidgets/QToolTip>
#include <vector>

#include "controls/OVHintStringGrid_CMP.h"
#include "controls/OVHintWindow_CMP.h"
#include "controls/OVStringGrid_CMP.h"
#include "platform/vcl/Forms.h"

namespace {

// The middle of a cell, far enough from its borders that the moves of a few pixels made below stay
// inside it.
QPoint Center(const TCustomGrid& grid, int col, int row) {
  const TRect rect = grid.CellRect(col, row);
  return {(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
}

// A 3 x 4 grid in a 400 x 200 window: the area right of column 2 is no cell.
// Every cell's hint names it, except cell (2, 2), whose hint is empty.
class OVHintStringGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Freed by TearDown, and the grid goes with it as its child.
    form = new TForm(nullptr);
    form->SetBounds(0, 0, 400, 200);
    grid = new TOVHintStringGrid(form, form);
    grid->SetBounds(0, 0, 400, 200);
    grid->SetColCount(3);
    grid->SetRowCount(4);
    grid->OnCellHint = [this](TObject* sender, int col, int row, QString& hint) {
      EXPECT_EQ(sender, grid);
      asked.push_back({col, row});
      // Saved before the line below overwrites it, so that a test can see which text the handler
      // was given to start with.
      startHint = hint;
      // The part before the bar is the short text for the hint window; the grid keeps the whole.
      hint = col == 2 && row == 2 ? QString() : QStringLiteral("Cell %1 %2|Long help").arg(col).arg(row);
    };
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    // A move to where the last test left the pointer would be dropped.
    QTest::mouseMove(form, QPoint(399, 199));
    // Switched on last, so that moving the pointer to the corner asks for no hint and the record
    // starts empty.
    grid->SetShowHint(true);
  }
  void TearDown() override { form->Free(); }

  void MoveTo(QPoint at) { QTest::mouseMove(grid->viewport(), at); }
  THintWindow* HintWindow() const { return grid->GridHintWindow(); }
  bool HintShown() const { return HintWindow()->isVisible(); }
  QPoint HintPlace() const { return HintWindow()->geometry().topLeft(); }
  // The expected corner of the hint: 20 pixels below the pointer, in screen coordinates.
  QPoint BelowPointer(QPoint at) const { return grid->mapToGlobal(at + QPoint(0, 20)); }

  TForm* form = nullptr;
  TOVHintStringGrid* grid = nullptr;
  std::vector<TGridCoord> asked;
  QString startHint;
};

TEST_F(OVHintStringGridTest, TheHintStaysWhereItAppearedInsideOneCellAndMovesWithTheNextCell) {
  const QPoint first = Center(*grid, 1, 1);
  MoveTo(first);
  ASSERT_TRUE(HintShown());
  EXPECT_EQ(HintPlace(), BelowPointer(first));
  EXPECT_EQ(HintWindow()->Caption(), "Cell 1 1");
  // The window is as large as the text asks.
  const TRect size = HintWindow()->CalcHintRect(2000, "Cell 1 1", nullptr);
  EXPECT_EQ(HintWindow()->size(), QSize(size.Width(), size.Height()));

  // Still inside cell (1, 1), so the window must not follow the pointer.
  MoveTo(first + QPoint(6, 3));
  EXPECT_EQ(HintPlace(), BelowPointer(first));
  EXPECT_EQ(asked.back(), (TGridCoord{1, 1}));  // asked on every move

  const QPoint next = Center(*grid, 2, 1);
  MoveTo(next);
  EXPECT_EQ(HintPlace(), BelowPointer(next));
  EXPECT_EQ(HintWindow()->Caption(), "Cell 2 1");
}

TEST_F(OVHintStringGridTest, ShowsTheShortPartWhileTheGridKeepsTheWholeHint) {
  MoveTo(Center(*grid, 1, 2));
  EXPECT_EQ(HintWindow()->Caption(), "Cell 1 2");
  EXPECT_EQ(grid->Hint(), "Cell 1 2|Long help");
  // The next move starts from the text the handler gave last.
  MoveTo(Center(*grid, 2, 3));
  EXPECT_EQ(startHint, "Cell 1 2|Long help");
}

TEST_F(OVHintStringGridTest, AnEmptyHintHidesItAndTheEmptyAreaAsksForNoCell) {
  MoveTo(Center(*grid, 1, 2));
  ASSERT_TRUE(HintShown());
  // The one cell whose handler text is empty.
  MoveTo(Center(*grid, 2, 2));
  EXPECT_FALSE(HintShown());

  const int right = grid->CellRect(2, 1).Right;
  // Twenty pixels past the last column is still inside the 400-pixel grid, so the handler is
  // asked, with -1 for both column and row.
  MoveTo({right + 20, Center(*grid, 2, 1).y()});
  EXPECT_EQ(asked.back(), (TGridCoord{-1, -1}));
  EXPECT_TRUE(HintShown());  // the empty area is a "cell" of its own with the handler's text
  EXPECT_EQ(HintWindow()->Caption(), "Cell -1 -1");
}

TEST_F(OVHintStringGridTest, AClickHidesTheHintUntilAnotherCell) {
  const QPoint at = Center(*grid, 1, 1);
  MoveTo(at);
  ASSERT_TRUE(HintShown());
  QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
  EXPECT_FALSE(HintShown());
  // The same cell stays without a hint after the click; just entering another cell ends that.
  MoveTo(at + QPoint(4, 2));
  EXPECT_FALSE(HintShown());
  MoveTo(Center(*grid, 1, 2));
  EXPECT_TRUE(HintShown());
}

TEST_F(OVHintStringGridTest, LeavingTheGridHidesTheHintAndComingBackToTheSameCellShowsIt) {
  const QPoint at = Center(*grid, 1, 1);
  MoveTo(at);
  ASSERT_TRUE(HintShown());
  // Sent by hand, as the test pointer does not really leave the window.
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(grid, &leave);
  EXPECT_FALSE(HintShown());
  // Unlike after a click, the cell is forgotten on leaving, so a move inside the same cell shows
  // its hint again.
  MoveTo(at + QPoint(3, 1));
  EXPECT_TRUE(HintShown());
}

TEST_F(OVHintStringGridTest, WithoutShowHintNothingIsAskedOrShown) {
  grid->SetShowHint(false);
  MoveTo(Center(*grid, 1, 1));
  // The handler is not called at all; its answer is not merely ignored.
  EXPECT_TRUE(asked.empty());
  EXPECT_FALSE(HintShown());
}

// Counts the tool-tip events (the standard hint) that reach a widget.
class TToolTipCounter : public QObject {
 public:
  // Qt removes an event filter by itself when the filter object is destroyed, so the counters may
  // end before the widgets they watch.
  explicit TToolTipCounter(QWidget* widget) { widget->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ToolTip) ++count;
    // Passes the event on, so the widget still shows its tool tip; the check of the tool-tip text
    // below relies on that.
    return false;
  }
};

TEST_F(OVHintStringGridTest, OnlyTheGridsOwnHintShowsNotTheStandardOne) {
  auto* other = new TCustomControl(form, form);
  other->SetBounds(0, 0, 10, 10);  // reached by events sent to it
  other->SetShowHint(true);
  other->SetHint("Other|Its long help");
  const TToolTipCounter gridTips(grid->viewport());
  const TToolTipCounter otherTips(other);
  // Sends the tool-tip event straight to the widget instead of waiting for Qt's hover delay.
  auto askForToolTip = [](QWidget* widget, QPoint pos) {
    QHelpEvent help(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
    QCoreApplication::sendEvent(widget, &help);
  };

  const QPoint at = Center(*grid, 1, 1);
  MoveTo(at);
  askForToolTip(grid->viewport(), at);
  // The event was sent but stopped before it reached the counter.
  EXPECT_EQ(gridTips.count, 0);
  EXPECT_EQ(grid->toolTip(), "Cell 1 1");  // what the standard hint would show

  // The next move elsewhere gives the standard hint back.
  QTest::mouseMove(other, QPoint(5, 5));
  askForToolTip(other, QPoint(5, 5));
  EXPECT_EQ(otherTips.count, 1);
  // The standard hint also shows just the part before the bar.
  EXPECT_EQ(QToolTip::text(), "Other");
}

// ---- TOVStringGrid

class OVStringGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid.SetColCount(4);
    grid.SetRowCount(8);
    grid.resize(400, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  }
  TColor ColorAt(QImage& image, int col, int row) const {
    const TRect rect = grid.CellRect(col, row);
    // Samples a point three pixels in from the lower right corner, clear of the cell's border.
    return QColorToColor(image.pixelColor(rect.Right - 3, rect.Bottom - 3));
  }
  // Measured in the grid's own font, so that the expected widths hold for any font installed.
  int TextWidth(const QString& text) const { return QFontMetrics(grid.font()).horizontalAdvance(text); }

  TOVStringGrid grid{nullptr};
};

TEST_F(OVStringGridTest, EverySecondDataRowTakesTheAlternateColourButNoSelectedOrFixedCell) {
  EXPECT_EQ(grid.AlternateColor(), clNone);
  EXPECT_FALSE(grid.AutoSizeColumns());
  grid.SetAlternateColor(clYellow);
  // Cells 1 and 2 of row 4 selected, the current cell 3 focused or selected.
  grid.FocusCell(1, 4, true);
  // The false keeps the anchor at column 1, so the selection grows to columns 1 to 3 instead of
  // moving.
  grid.FocusCell(3, 4, false);
  QImage image = grid.PaintToImage();
  const TColor window = ColorToRGB(clWindow);
  for (int row = 1; row < 8; ++row) {
    SCOPED_TRACE(row);
    // Row 0 is the fixed heading, so counting starts at row 1: rows 2, 4 and 6 take the alternate
    // colour.
    const TColor expected = row % 2 == 0 ? clYellow : window;
    EXPECT_EQ(ColorAt(image, 0, row), ColorToRGB(clBtnFace));  // the fixed column
    // The selected row has its own checks after the loop.
    if (row == 4) continue;
    EXPECT_EQ(ColorAt(image, 1, row), expected);
    EXPECT_EQ(ColorAt(image, 3, row), expected);
  }
  EXPECT_EQ(ColorAt(image, 1, 4), ColorToRGB(clHighlight));
  EXPECT_EQ(ColorAt(image, 2, 4), ColorToRGB(clHighlight));
  // The current cell may be painted as focused or as selected, so the test just rules out the
  // alternate colour.
  EXPECT_NE(ColorAt(image, 3, 4), clYellow);
  EXPECT_EQ(ColorAt(image, 1, 0), ColorToRGB(clBtnFace));

  grid.SetAlternateColor(clNone);
  image = grid.PaintToImage();
  // In row 4 this column is the current cell and may carry another colour, so row 3 is sampled
  // again in its place.
  for (int row = 1; row < 8; ++row) EXPECT_EQ(ColorAt(image, 3, row == 4 ? 3 : row), window) << row;
}

TEST_F(OVStringGridTest, AutoSizedColumnsTakeTheirWidestTextPlusFourAndNeverLessThanTen) {
  // Wide enough that any sizing would show as a change.
  grid.SetDefaultColWidth(200);
  grid.SetCells(1, 1, "untouched");
  EXPECT_EQ(grid.ColWidths(1), 200);  // off: no sizing

  grid.SetAutoSizeColumns(true);
  grid.SetCells(1, 2, "ab");
  // A write measures the whole column, so the longer text stored while the option was off decides,
  // not the new "ab".
  EXPECT_EQ(grid.ColWidths(1), TextWidth("untouched") + 4);
  grid.SetCells(1, 0, "A much wider title");  // fixed rows count too
  EXPECT_EQ(grid.ColWidths(1), TextWidth("A much wider title") + 4);
  grid.SetCells(1, 0, "");
  grid.SetCells(1, 1, "");
  // Clearing the two wider texts shrinks the column to the one that is left.
  EXPECT_EQ(grid.ColWidths(1), TextWidth("ab") + 4);
  grid.SetCells(2, 3, "");
  // An empty column would come to 0 + 4, so the least width of 10 applies.
  EXPECT_EQ(grid.ColWidths(2), 10);
  EXPECT_EQ(grid.ColWidths(3), 200);

  grid.SetCols(3, {"head", "a longer text", "x"});
  // The three texts are padded with empty ones to the eight rows of the grid.
  EXPECT_EQ(grid.Cols(3), QStringList({"head", "a longer text", "x", "", "", "", "", ""}));
  EXPECT_EQ(grid.ColWidths(3), TextWidth("a longer text") + 4);
}

TEST_F(OVStringGridTest, WritingARowSizesEveryColumn) {
  grid.SetDefaultColWidth(200);
  grid.SetAutoSizeColumns(true);
  grid.SetRows(4, {"1", "two", "three"});
  EXPECT_EQ(grid.Rows(4), QStringList({"1", "two", "three", ""}));
  // A single digit may measure less than 6 pixels, depending on the font, so the least width may
  // apply here.
  EXPECT_EQ(grid.ColWidths(0), std::max(10, TextWidth("1") + 4));
  EXPECT_EQ(grid.ColWidths(1), TextWidth("two") + 4);
  EXPECT_EQ(grid.ColWidths(2), TextWidth("three") + 4);
  // Column 3 got no text from the row, yet it is sized too, down to the least width.
  EXPECT_EQ(grid.ColWidths(3), 10);
  // Texts beyond the columns are dropped; a shorter row empties the rest.
  grid.SetRows(4, {"a", "b", "c", "d", "e"});
  grid.SetRows(4, {"only"});
  EXPECT_EQ(grid.Rows(4), QStringList({"only", "", "", ""}));
}

// ---- TOVHintWindow

TEST(OVHintWindow, AContainedControlSetsTheHintsHeightAndItsLeastWidth) {
  TOVHintWindow hint(nullptr);
  const QString shortText = "Hi";
  const QString longText = "A hint text that is much wider than its control";
  const TRect plainShort = hint.CalcHintRect(2000, shortText, nullptr);
  const TRect plainLong = hint.CalcHintRect(2000, longText, nullptr);
  // The two texts must lie on either side of 105, the width that the control asks for, or the
  // checks below could not tell which of the two decided.
  ASSERT_LT(plainShort.Right, 105);
  ASSERT_GT(plainLong.Right, 105);

  auto* control = new TCustomControl(nullptr);
  control->resize(100, 50);
  hint.SetContainedControl(control);
  // The control's 100 x 50 plus 5 each way gives 105 x 55. The longer text keeps its own width but
  // takes the same height.
  EXPECT_EQ(hint.CalcHintRect(2000, shortText, nullptr), (TRect{0, 0, 105, 55}));
  EXPECT_EQ(hint.CalcHintRect(2000, longText, nullptr), (TRect{0, 0, plainLong.Right, 55}));

  // The rectangle is given as left, top, right and bottom, hence the sums.
  hint.ActivateHint({30, 40, 30 + 105, 40 + 55}, shortText);
  EXPECT_TRUE(hint.isVisible());
  EXPECT_EQ(hint.geometry(), QRect(30, 40, 105, 55));
  EXPECT_EQ(control->Parent(), &hint);
  // Placed 2 pixels in from the corner at its own size: 2 + 100 = 102 and 2 + 50 = 52.
  EXPECT_EQ(control->BoundsRect(), (TRect{2, 2, 102, 52}));
  EXPECT_TRUE(control->isVisible());
  hint.ReleaseHandle();
  EXPECT_FALSE(hint.isVisible());

  // A freed control is forgotten: the hint is plain again.
  control->Free();
  // The hint must not keep a pointer to a control that others may free.
  EXPECT_EQ(hint.ContainedControl(), nullptr);
  EXPECT_EQ(hint.CalcHintRect(2000, shortText, nullptr), plainShort);
}

TEST(OVHintWindow, TheHintStaysOnTheScreen) {
  THintWindow hint(nullptr);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // A rectangle of 100 x 30 that starts near the lower right corner and reaches past both edges.
  // It is moved back whole, not made smaller.
  hint.ActivateHint({screen.right() - 10, screen.bottom() - 5, screen.right() + 90, screen.bottom() + 25}, "Edge");
  // QRect's right() and bottom() name the last pixel inside, so 1 is added to get the edge itself.
  EXPECT_EQ(hint.geometry(), QRect(screen.right() + 1 - 100, screen.bottom() + 1 - 30, 100, 30));
  EXPECT_EQ(hint.Caption(), "Edge");
}

}  // namespace
