/*
 * Drives the grid with mouse, key, drag and scroll bar input and checks where the dataset's
 * cursor, its state and the row selection end up. Clicks and key presses go through QTest, while
 * drags are played inside a hook that receives the QDrag when BeginDrag runs, so no real drag loop
 * is needed. Expected record numbers count from 1 and data rows from 0: with the whole dataset in
 * view, data row 2 is record 3.
 */
#include <QtGui/QDrag>
#include <QtWidgets/QApplication>

#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Dialogs.h"
#include "tests/grids/DBGridFixture.h"

namespace {

// Multi-select is on for these tests; one that needs it off excludes the option itself.
class DBGridInputTest : public DBGridFixture {
 protected:
  void SetUp() override {
    DBGridFixture::SetUp();
    TDBGridOptions options = grid.Options();
    options.Include(dgMultiSelect);
    grid.SetOptions(options);
  }
  // Record numbers of the selected rows, in list order.
  std::vector<int> Selected() {
    // A bookmark yields its record number only once the dataset stands on it, so this walks the
    // cursor over the selected rows and then returns it to where it was. The walk scrolls the
    // dataset, so scroll handlers set by a test may run.
    std::vector<int> numbers;
    const TBookmark current = dataSet.GetBookmark();
    for (int i = 0; i < grid.SelectedRows().Count(); ++i) {
      dataSet.GotoBookmark(grid.SelectedRows().Items(i));
      numbers.push_back(dataSet.RecNo());
    }
    dataSet.GotoBookmark(current);
    return numbers;
  }
  void Click(int dataRow, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, Center(0, dataRow));
  }
  // Plays a drag over the grid at the points, leaving without a drop.
  void DragOverGrid(std::vector<QPoint> points, std::function<void()> during = {}) {
    // The hook must be in scope while BeginDrag runs, as the events are sent from inside it. The
    // first point gets an enter and a move, later points a move only, so two points give enter,
    // move, move, leave. The callback runs after each move, while the drag is still on.
    TDragExecHookScope hook([&](QDrag& drag) {
      for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0) {
          QDragEnterEvent enter(points[i], Qt::MoveAction, drag.mimeData(), Qt::LeftButton, {});
          QApplication::sendEvent(grid.viewport(), &enter);
        }
        QDragMoveEvent move(points[i], Qt::MoveAction, drag.mimeData(), Qt::LeftButton, {});
        QApplication::sendEvent(grid.viewport(), &move);
        if (during) during();
      }
      QDragLeaveEvent leave;
      QApplication::sendEvent(grid.viewport(), &leave);
    });
    grid.BeginDrag(true);
  }
  QImage DragImage() {
    QImage image;
    // Takes the pixmap from the drag without sending any drag events, so the cursor and options
    // are not affected by a drag over the grid.
    TDragExecHookScope hook([&](QDrag& drag) {
      image = drag.pixmap().toImage();
      EXPECT_EQ(drag.hotSpot(), QPoint(0, 0));
    });
    grid.BeginDrag(true);
    return image;
  }
};

// The range runs from the single selected row to the clicked one, and the clicked row becomes
// current. Clicking row 2 and then Shift-clicking row 5 selects records 3 to 6. Going upward from
// row 4 to row 1 selects records 2 to 5, still listed in ascending order.
TEST_F(DBGridInputTest, ShiftClickSelectsTheRangeFromTheOneSelectedRowInEitherDirection) {
  Click(2);
  Click(5, Qt::ShiftModifier);
  EXPECT_EQ(Selected(), (std::vector<int>{3, 4, 5, 6}));
  EXPECT_EQ(dataSet.RecNo(), 6);

  Click(4);
  Click(1, Qt::ShiftModifier);
  EXPECT_EQ(Selected(), (std::vector<int>{2, 3, 4, 5}));
  EXPECT_EQ(dataSet.RecNo(), 2);

  // Two rows selected already: Shift-click selects no range.
  Click(6);
  // Records 7 and 8 are now both selected, so there is no single row to start a range from, and
  // the Shift-click on row 3 leaves record 4 alone.
  Click(7, Qt::ControlModifier);
  Click(3, Qt::ShiftModifier);
  EXPECT_EQ(Selected(), (std::vector<int>{4}));
}

TEST_F(DBGridInputTest, AClickInTheRowBeingInsertedKeepsTheNewRow) {
  dataSet.MoveBy(2);
  // Counted before the insert, because the unchanged new row is dropped again and the count must
  // come back to this number.
  const int rows = dataSet.RecordCount();
  dataSet.Insert();
  const int row = grid.Row() - 1;  // below the title row
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, Center(1, row));
  EXPECT_EQ(dataSet.State(), dsInsert);
  EXPECT_EQ(grid.Row() - 1, row);
  // Another row leaves it: the unchanged new row goes.
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, Center(1, row + 1));
  EXPECT_EQ(dataSet.State(), dsBrowse);
  EXPECT_EQ(dataSet.RecordCount(), rows);
}

TEST_F(DBGridInputTest, KeysThatWouldRunPastTheEndsDoNothing) {
  TDBGridOptions options = grid.Options();
  // With editing on, moving down past the last record could append a new one, so the loop checks
  // the state and the record count as well as the position.
  options.Include(dgEditing);
  grid.SetOptions(options);
  grid.setFocus();
  dataSet.Last();
  Click(7);
  ASSERT_EQ(grid.SelectedRows().Count(), 1);
  // Shift-Down on the last record: no move, no selection, no append; Down
  // and Page Down at the end (after Last) likewise.
  for (int key : {int(Qt::Key_Down), int(Qt::Key_Down), int(Qt::Key_PageDown)}) {
    // Shift is held only while one row is selected and the dataset has not yet reached Eof. The
    // Last at the end of each round sets Eof, so the later Down and Page Down go out without
    // Shift.
    const bool shifted = key == Qt::Key_Down && grid.SelectedRows().Count() == 1 && !dataSet.Eof();
    QTest::keyClick(&grid, Qt::Key(key), shifted ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_EQ(dataSet.RecNo(), 8);
    EXPECT_EQ(dataSet.State(), dsBrowse);
    EXPECT_EQ(dataSet.RecordCount(), 8);
    EXPECT_EQ(Selected(), (std::vector<int>{8}));
    dataSet.Last();
  }
  dataSet.First();
  QTest::keyClick(&grid, Qt::Key_Up);
  QTest::keyClick(&grid, Qt::Key_PageUp);
  EXPECT_EQ(dataSet.RecNo(), 1);
  // A Shift-Down before the last record still selects.
  QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(dataSet.RecNo(), 2);
}

TEST_F(DBGridInputTest, CtrlUpOnTheTopRowMovesToThePreviousRecord) {
  // Five title heights leave room for fewer rows than the eight records, so the buffer has to
  // scroll. Without that, the top row would be record 1 and there would be no previous record to
  // move to.
  grid.resize(520, grid.RowHeights(0) * 5);
  QApplication::processEvents();
  ASSERT_LT(grid.DataLink().BufferCount(), 8);
  dataSet.Last();
  grid.setFocus();
  // The first Ctrl-Up goes to the top row of the buffer, the second scrolls by one record. If the
  // buffer held records 5 to 8, the cursor would go from 8 to 5 and then to 4.
  QTest::keyClick(&grid, Qt::Key_Up, Qt::ControlModifier);
  const int top = dataSet.RecNo();
  ASSERT_EQ(grid.DataLink().ActiveRecord(), 0);
  QTest::keyClick(&grid, Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(dataSet.RecNo(), top - 1);
  // Ctrl-Down on the last buffer row moves one record on as well.
  dataSet.First();
  // The first Ctrl-Down goes from record 1 to the last row in the buffer, and only the second one
  // has to scroll.
  QTest::keyClick(&grid, Qt::Key_Down, Qt::ControlModifier);
  const int bottom = dataSet.RecNo();
  QTest::keyClick(&grid, Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(dataSet.RecNo(), bottom + 1);
}

TEST_F(DBGridInputTest, APressOnTheTitleRowNeverStartsADrag) {
  grid.SetAllowDragDrop(true);
  int drags = 0;
  // The hook stays in place for the whole test, so the count adds up over the three parts: 0 after
  // the title, 1 after the data row, and still 1 once dragging is disallowed.
  TDragExecHookScope hook([&](QDrag&) { ++drags; });
  const TRect title = grid.CellRect(grid.DataToRawColumn(1), 0);
  QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, QPoint(title.Left + 5, title.Top + 5));
  for (int dx = 2; dx <= 20; dx += 2) QTest::mouseMove(grid.viewport(), QPoint(title.Left + 5 + dx, title.Top + 5));
  QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, QPoint(title.Left + 25, title.Top + 5));
  EXPECT_EQ(drags, 0);

  // On a data row it starts once the pointer has gone far enough.
  const QPoint from = Center(0, 2);
  QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, from);
  // Three pixels are too few to start a drag. The moves on to 12 pixels start exactly one,
  // although the pointer keeps moving afterwards.
  QTest::mouseMove(grid.viewport(), from + QPoint(3, 0));
  EXPECT_EQ(drags, 0);
  for (int dx = 4; dx <= 12; dx += 2) QTest::mouseMove(grid.viewport(), from + QPoint(dx, 0));
  QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, from + QPoint(12, 0));
  EXPECT_EQ(drags, 1);

  // Without AllowDragDrop no drag.
  grid.SetAllowDragDrop(false);
  QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, from);
  for (int dx = 2; dx <= 20; dx += 2) QTest::mouseMove(grid.viewport(), from + QPoint(dx, 0));
  QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, from + QPoint(20, 0));
  EXPECT_EQ(drags, 1);
}

TEST_F(DBGridInputTest, TheDragImageShowsTheRowCountOrOneValuePerSelectedRow) {
  const int h = grid.RowHeights(1);
  // No row selected: the count 0 in a 64 pixel box.
  grid.SelectedRows().Clear();
  // Kept as the picture of "0": the box has the same size for any count shown here, so only its
  // pixels can tell it from the "3" drawn later.
  QImage image = DragImage();
  EXPECT_EQ(image.size(), QSize(64, h));
  QImage none = image;
  Click(1);
  Click(3, Qt::ShiftModifier);
  image = DragImage();
  EXPECT_EQ(image.size(), QSize(64, h));
  EXPECT_NE(image, none);  // "3", not "0"

  // With DragField: one value per selected row, the dataset left on the last.
  grid.SetDragField(dataSet.FieldByName("Name"));
  image = DragImage();
  const QFontMetrics metrics(grid.font());
  // Data rows 1 to 3 hold Nut, Washer and Screw. The image is as wide as the widest of them plus
  // 10 pixels and one row high per value.
  const int widest = std::max({metrics.horizontalAdvance("Nut"), metrics.horizontalAdvance("Washer"),
                               metrics.horizontalAdvance("Screw")});
  EXPECT_EQ(image.size(), QSize(widest + 10, 3 * h));
  EXPECT_EQ(dataSet.RecNo(), 4);

  // Multi-select off: the current record's value only.
  TDBGridOptions options = grid.Options();
  options.Exclude(dgMultiSelect);
  grid.SetOptions(options);
  // Without multi-select the selection no longer counts, so the current record, Bolt on row 0,
  // decides the image.
  dataSet.First();
  image = DragImage();
  EXPECT_EQ(image.size(), QSize(QFontMetrics(QFont()).horizontalAdvance("Bolt") + 10, h));
}

// The enter at data row 4 moves to record 5 and the later move at data row 2 to record 3, where
// the cursor stays. The always-shown editor option is off while the drag is over the grid and is
// back after the leave.
TEST_F(DBGridInputTest, DraggingOverMovesTheCurrentRecordWithoutTheAlwaysShownEditor) {
  grid.SetAllowDragDrop(true);
  grid.SetMoveCursorWhenDragOver(true);
  TDBGridOptions options = grid.Options();
  options.Include(dgEditing);
  options.Include(dgAlwaysShowEditor);
  grid.SetOptions(options);
  QStringList states;
  // The handler has to accept for the grid to move the record; a refused drag leaves the cursor
  // alone.
  grid.OnDragOver = [&](TObject*, TObject*, int, int, TDragState state, bool& accept) {
    states << (state == dsDragEnter ? "enter" : state == dsDragMove ? "move" : "leave");
    accept = true;
  };
  std::vector<bool> editorOption;
  DragOverGrid({Center(0, 4), Center(1, 2)},
               [&] { editorOption.push_back(grid.Options().Contains(dgAlwaysShowEditor)); });
  ASSERT_GE(states.size(), 3);
  EXPECT_EQ(states.front(), "enter");
  EXPECT_EQ(states.back(), "leave");
  EXPECT_EQ(editorOption, (std::vector<bool>{false, false}));
  EXPECT_TRUE(grid.Options().Contains(dgAlwaysShowEditor));
  EXPECT_EQ(dataSet.RecNo(), 3);

  // A handler that answers nothing at the leave still gets the options back.
  grid.OnDragOver = [&](TObject*, TObject*, int, int, TDragState state, bool& accept) {
    if (state != dsDragLeave) accept = true;
  };
  DragOverGrid({Center(0, 1)});
  EXPECT_TRUE(grid.Options().Contains(dgAlwaysShowEditor));
  EXPECT_EQ(dataSet.RecNo(), 2);

  // Below the last row: one record on, at the enter and at the move.
  DragOverGrid({QPoint(20, grid.viewport()->height() - 2)});
  EXPECT_EQ(dataSet.RecNo(), 4);
}

TEST_F(DBGridInputTest, DropsAreRefusedWithoutAllowDragDropAndAFailedMoveIsShown) {
  grid.SetMoveCursorWhenDragOver(true);
  bool accepted = true;
  grid.OnDragOver = [&](TObject*, TObject*, int, int, TDragState, bool& accept) { accept = true; };
  bool answer = true;
  // Called directly with the answer preset to true, and with a handler that accepts too, so a
  // false result can only come from AllowDragDrop being off.
  grid.DragOver(&grid, 5, 5, dsDragMove, answer);
  EXPECT_FALSE(answer);
  dataSet.First();
  DragOverGrid({Center(0, 3)});
  EXPECT_EQ(dataSet.RecNo(), 1);  // refused: no move

  // A move that fails shows an information box and the drag goes on.
  grid.SetAllowDragDrop(true);
  QStringList shown;
  // Answers the boxes in the test's place, so none waits for a user, and keeps their texts. It
  // must stay in scope until the drag below has been played.
  TModalDialogHookScope dialogs([&](const TModalDialog& dialog) {
    shown << dialog.Text;
    return mrOk;
  });
  dataSet.BeforeScroll = [](TDataSet*) { throw EDatabaseError("no moving now"); };
  int moves = 0;
  grid.OnDragOver = [&](TObject*, TObject*, int, int, TDragState state, bool& accept) {
    moves += state == dsDragMove;
    accept = accepted;
  };
  // The enter and both moves each try to scroll and fail, which gives three messages. Only the
  // moves are counted, so moves is 2, and it shows that the handler is still asked after a
  // failure.
  DragOverGrid({Center(0, 3), Center(0, 5)});
  EXPECT_EQ(moves, 2);
  EXPECT_EQ(shown, QStringList({"no moving now", "no moving now", "no moving now"}));
  EXPECT_EQ(dataSet.RecNo(), 1);
}

TEST_F(DBGridInputTest, ScrollBarRequestsPastTheEndsAreIgnored) {
  int scrolls = 0;
  dataSet.AfterScroll = [&](TDataSet*) { ++scrolls; };
  dataSet.First();
  // Reset because First may scroll by itself; only the scroll bar requests are to be counted.
  scrolls = 0;
  grid.ScrollBarAction(Qt::Vertical, scLineUp, 0);
  grid.ScrollBarAction(Qt::Vertical, scPageUp, 0);
  EXPECT_EQ(scrolls, 0);
  grid.ScrollBarAction(Qt::Vertical, scLineDown, 0);
  EXPECT_EQ(dataSet.RecNo(), 2);
  dataSet.Last();
  // Next after Last runs into the end of the dataset, so the page down below starts with nothing
  // left to move to.
  dataSet.Next();
  scrolls = 0;
  grid.ScrollBarAction(Qt::Vertical, scPageDown, 0);
  EXPECT_EQ(scrolls, 0);
}

// Records the columns it enters.
class TEnteringGrid : public TOVDBGrid {
 public:
  using TOVDBGrid::TOVDBGrid;
  // Filled from the virtual method rather than the OnColEnter event, so it also shows entries for
  // which the grid does not fire the event.
  std::vector<int> entered;

 protected:
  void ColEnter() override {
    entered.push_back(SelectedIndex());
    TOVDBGrid::ColEnter();
  }
};

// Walking from the ellipsis column 1 over the read-only column 2 to column 3 leaves a repair due.
// The next key enters column 1 and returns to 3, so entered is {1, 3}, while the column events
// stay silent and the selected index ends where it was. A second key repairs nothing.
TEST_F(DBGridInputTest, AKeyAfterPassingAReadOnlyColumnRepairsTheEditorThroughTheButtonColumn) {
  // Shares the fixture's data source but is local to the test, so it is destroyed before that
  // source.
  TEnteringGrid other(nullptr);
  other.Columns().SetState(csCustomized);
  for (const char* name : {"Qty", "Due", "Price", "Name"}) other.Columns().Add()->SetFieldName(name);
  other.SetDataSource(&source);
  other.Columns()[1]->SetButtonStyle(cbsEllipsis);
  other.Columns()[2]->SetReadOnly(true);
  QStringList events;
  other.OnColEnter = [&](TObject*) { events << "enter"; };
  other.OnColExit = [&](TObject*) { events << "exit"; };
  // From the button column through the read-only one: the next key repairs.
  other.SetSelectedIndex(1);
  other.SetSelectedIndex(2);
  other.SetSelectedIndex(3);
  // Both logs are cleared here, since the three column changes above may fill them and only the
  // effect of the key matters.
  other.entered.clear();
  events.clear();
  QChar key(u'x');
  other.KeyPress(key);
  EXPECT_EQ(other.entered, (std::vector<int>{1, 3}));
  EXPECT_TRUE(events.isEmpty());
  EXPECT_EQ(other.SelectedIndex(), 3);
  other.entered.clear();
  other.KeyPress(key);
  EXPECT_TRUE(other.entered.empty());  // done once
  // Through a read-write column no repair is due.
  other.SetSelectedIndex(1);
  // Column 0 is writable, so passing it on the way from 1 to 3 leaves nothing to repair.
  other.SetSelectedIndex(0);
  other.SetSelectedIndex(3);
  other.entered.clear();
  other.KeyPress(key);
  EXPECT_TRUE(other.entered.empty());
}

}  // namespace
