/*
 * Checks the group box, scroll box, splitter and list view by laying out children, sending
 * simulated mouse input and reading back positions, sizes and callback counts. Tests that need a
 * layout or clicks put the control on a ContainersForm, while the sort and read-only tests use a
 * list view without a parent. Callbacks write to locals captured by reference, which the test
 * compares afterwards. Where a change may be completed by the event loop, the test runs pending
 * events before it looks.
 */
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/Forms.h"
#include "tests/platform/vcl/ShownForm.h"
#include "platform/vcl/ImgList.h"

namespace {

// The 300 x 200 size is part of the expected values: the splitter limits below are computed from
// it.
struct ContainersForm : ShownForm {
  ContainersForm() : ShownForm(300, 200) {}
};

// The form is both owner and parent, so callers do not delete the result. The panel is square
// because an align keeps one extent and stretches the other: alLeft keeps the width, alBottom the
// height.
TCustomControl* AlignedPanel(TForm& form, TAlign align, int size) {
  auto* c = new TCustomControl(&form, &form);
  c->SetBounds(0, 0, size, size);
  c->SetAlign(align);
  return c;
}

TEST(GroupBoxTest, AlignedChildrenStayInsideTheFrameBelowTheCaption) {
  ContainersForm w;
  // A control on the stack has to be declared after w. It is then destroyed first and leaves the
  // form before the form frees its remaining children.
  TGroupBox box(&w.form, &w.form);
  box.SetCaption("Range of Recurrence");
  box.SetBounds(10, 10, 200, 120);
  auto* inner = new TCustomControl(&box, &box);
  inner->SetAlign(alClient);
  const int titleHeight = box.fontMetrics().height();
  EXPECT_GE(inner->Top(), titleHeight);
  EXPECT_GT(inner->Left(), 0);
  EXPECT_LT(inner->Left() + inner->Width(), box.Width());
  EXPECT_LT(inner->Top() + inner->Height(), box.Height());
  EXPECT_EQ(box.Caption(), "Range of Recurrence");
}

TEST(ScrollBoxTest, ChildrenGoIntoTheScrolledClientWhichGrowsToHoldThem) {
  ContainersForm w;
  TScrollBox box(&w.form, &w.form);
  box.SetBounds(0, 0, 150, 80);
  auto* far = new TCustomControl(&box, &box);
  // The lower edge is 300 + 20 = 320, far below the 80 pixel view. That gives the minimum client
  // height checked further down and leaves something to scroll to.
  far->SetBounds(10, 300, 40, 20);
  // This child got the box as parent in its constructor, so its place in the client is checked
  // after events have run. The finished control below is checked without that wait.
  QCoreApplication::processEvents();
  EXPECT_EQ(far->Parent(), box.Client());
  // A whole control given the box as parent moves at once.
  auto* moved = new TCustomControl(&box, nullptr);
  moved->SetParent(&box);
  EXPECT_EQ(moved->Parent(), box.Client());
  EXPECT_GE(box.Client()->Height(), 320);
  EXPECT_GT(box.verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(box.verticalScrollBar()->value(), 0);
  box.ScrollInView(far);
  EXPECT_GT(box.verticalScrollBar()->value(), 0);
  // Moving the child back in range shrinks the client to the view again.
  far->SetTop(0);
  QCoreApplication::processEvents();
  EXPECT_EQ(box.verticalScrollBar()->maximum(), 0);
}

struct SplitCase {
  TAlign align;
  // The sign follows widget coordinates, right and down being positive. A control at the bottom
  // therefore grows on a negative drag: 100 - (-40) = 140.
  int drag;      // along the axis, in the splitter's direction of growth
  int expected;  // the sized control's extent
};

// Drags of 500 pixels run into the limits. The sized control stops at 30, and at the other end 30
// must remain beyond the splitter: 300 - 3 - 30 = 267 across, 200 - 3 - 30 = 167 down.
TEST(SplitterTest, DragSizesTheControlBeforeItWithinMinSizeOnBothSides) {
  // Form client 300 x 200; sized control 100; splitter 3.
  const SplitCase cases[] = {
      {alLeft, 50, 150}, {alLeft, -500, 30}, {alLeft, 500, 300 - 3 - 30},
      {alBottom, -40, 140}, {alBottom, 500, 30}, {alBottom, -500, 200 - 3 - 30},
  };
  for (const SplitCase& c : cases) {
    ContainersForm w;
    TControl* sized = AlignedPanel(w.form, c.align, 100);
    TSplitter splitter(&w.form, &w.form);
    splitter.SetAlign(c.align);
    const bool across = c.align == alLeft;
    // Placed next to the sized control, on the far side from the edge.
    if (across)
      splitter.SetLeft(200);
    else
      splitter.SetBounds(0, 0, 300, 3);
    // The client panel takes the rest of the form and is the neighbour that the upper limit leaves
    // 30 pixels for. Its initial size of 10 does not matter.
    AlignedPanel(w.form, alClient, 10);
    ASSERT_EQ(splitter.ResizeControl(), sized) << c.align;
    int moved = 0;
    splitter.OnMoved = [&](TObject*) { ++moved; };

    // The point must lie within the splitter, which is 3 pixels thick.
    const QPoint start(1, 1);
    QTest::mousePress(&splitter, Qt::LeftButton, {}, start);
    EXPECT_EQ(moved, 0);
    // Two steps, each relative to where the splitter is then.
    const QPoint origin = splitter.pos();
    for (int step : {c.drag / 2, c.drag}) {
      // The target is fixed in form coordinates, while mouseMove wants splitter coordinates. For a
      // drag of 50 from 100 the targets are 126 and 151; once the splitter has followed to 125,
      // the second move is sent as 151 - 125 = 26.
      const QPoint target = origin + start + (across ? QPoint(step, 0) : QPoint(0, step));
      QTest::mouseMove(&splitter, target - splitter.pos());
    }
    QTest::mouseRelease(&splitter, Qt::LeftButton, {}, start);
    EXPECT_EQ(across ? sized->Width() : sized->Height(), c.expected) << c.align << " " << c.drag;
    // Two moves and a release make one notification per drag, even when the size hit a limit.
    EXPECT_EQ(moved, 1);
    // The splitter follows the control it sizes.
    if (across)
      EXPECT_EQ(splitter.Left(), sized->Left() + sized->Width());
    else
      EXPECT_EQ(splitter.Top() + splitter.Height(), sized->Top());
  }
}

TEST(SplitterTest, AClickWithoutMovingTellsNothing) {
  ContainersForm w;
  AlignedPanel(w.form, alLeft, 100);
  TSplitter splitter(&w.form, &w.form);
  splitter.SetLeft(200);
  int moved = 0;
  splitter.OnMoved = [&](TObject*) { ++moved; };
  QTest::mouseClick(&splitter, Qt::LeftButton, {}, QPoint(1, 1));
  EXPECT_EQ(moved, 0);
}

TEST(ListViewTest, ReportStyleShowsColumnsCaptionsSubItemsAndSmallImages) {
  ContainersForm w;
  TListView view(&w.form, &w.form);
  view.SetBounds(0, 0, 250, 150);
  EXPECT_TRUE(view.isHeaderHidden());
  EXPECT_EQ(view.AddColumn("Code", 80), 0);
  EXPECT_EQ(view.AddColumn("Type", 60), 1);
  view.SetViewStyle(vsReport);
  EXPECT_FALSE(view.isHeaderHidden());
  EXPECT_EQ(view.ColumnCount(), 2);
  EXPECT_EQ(view.ColumnCaption(1), "Type");
  EXPECT_EQ(view.ColumnWidth(0), 80);
  // The header needs both the report style and this switch; turning either off hides it.
  view.SetShowColumnHeaders(false);
  EXPECT_TRUE(view.isHeaderHidden());

  TImageList images(&w.form);
  // A new QImage of this kind has undefined pixels, hence the fill.
  QImage red(16, 16, QImage::Format_ARGB32);
  red.fill(Qt::red);
  images.Add(red);
  QTreeWidgetItem* item = view.AddItem("A-1");
  item->setText(1, "Part");
  // The index may be set before there is an image list. The item keeps it, and the icon appears
  // when the list is assigned.
  view.SetItemImageIndex(item, 0);
  EXPECT_TRUE(item->icon(0).isNull());  // no list yet
  view.SetSmallImages(&images);
  EXPECT_FALSE(item->icon(0).isNull());
  EXPECT_EQ(view.ItemImageIndex(item), 0);
  // An item that was given no index reports -1, which tells it apart from index 0.
  EXPECT_EQ(view.ItemImageIndex(view.AddItem("B")), -1);
  TObject data;
  view.SetItemData(item, &data);
  EXPECT_EQ(view.ItemData(item), &data);
  // A freed image list leaves the items without images.
  view.SetSmallImages(nullptr);
  EXPECT_TRUE(item->icon(0).isNull());
}

TEST(ListViewTest, AutoSizedColumnTakesTheRestOfTheWidth) {
  ContainersForm w;
  TListView view(&w.form, &w.form);
  view.SetBounds(0, 0, 250, 150);
  view.SetViewStyle(vsReport);
  view.AddColumn("Description");
  view.SetColumnAutoSize(0, true);
  QCoreApplication::processEvents();
  EXPECT_EQ(view.ColumnWidth(0), view.viewport()->width());
}

TEST(ListViewTest, UserSelectionChangesAndColumnClicksAreTold) {
  ContainersForm w;
  TListView view(&w.form, &w.form);
  view.SetBounds(0, 0, 250, 150);
  view.AddColumn("Code");
  view.SetViewStyle(vsReport);
  for (const char* s : {"a", "b"}) view.AddItem(s);
  std::vector<QTreeWidgetItem*> changed;
  view.OnChange = [&](TObject*, QTreeWidgetItem* item) { changed.push_back(item); };
  std::vector<int> columns;
  view.OnColumnClick = [&](TObject*, int column) { columns.push_back(column); };
  // visualItemRect gives viewport coordinates, so the click has to go to the viewport and not to
  // the view itself.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualItemRect(view.Items(1)).center());
  ASSERT_FALSE(changed.empty());
  // Just the last report is compared, so one click may raise OnChange more than once.
  EXPECT_EQ(changed.back(), view.Items(1));
  EXPECT_EQ(view.Selected(), view.Items(1));
  EXPECT_EQ(view.SelCount(), 1);
  QHeaderView* header = view.header();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionPosition(0) + 5, 5));
  EXPECT_EQ(columns, (std::vector{0}));
}

TEST(ListViewTest, CustomSortOrdersStablyAndKeepsTheSelectionQuietly) {
  TListView view(nullptr);
  view.SetMultiSelect(true);
  for (const char* s : {"b2", "a1", "b1", "a2"}) view.AddItem(s);
  view.Items(0)->setSelected(true);
  view.SetItemFocused(view.Items(3));
  // Counting starts after the selection and focus are set, so a nonzero count could come from the
  // sort alone.
  int changes = 0;
  view.OnChange = [&](TObject*, QTreeWidgetItem*) { ++changes; };
  // By first letter only: equal ones keep their order.
  EXPECT_TRUE(view.CustomSort([](QTreeWidgetItem* a, QTreeWidgetItem* b) {
    // The sign decides the order: 'b' - 'a' is 1, and "b2" against "b1" gives 0. So b2, a1, b1, a2
    // becomes a1, a2, b2, b1, with b2 still ahead of b1.
    return a->text(0).at(0).unicode() - b->text(0).at(0).unicode();
  }));
  QStringList order;
  for (int i = 0; i < view.ItemCount(); ++i) order << view.Items(i)->text(0);
  EXPECT_EQ(order, (QStringList{"a1", "a2", "b2", "b1"}));
  EXPECT_EQ(changes, 0);
  // Selection and focus belong to the items, not to the rows: b2 went from row 0 to row 2, a2 from
  // row 3 to row 1.
  EXPECT_EQ(view.Selected()->text(0), "b2");
  EXPECT_EQ(view.SelCount(), 1);
  EXPECT_EQ(view.ItemFocused()->text(0), "a2");
  EXPECT_FALSE(view.CustomSort(nullptr));

  // AlphaSort takes OnCompare: here descending.
  view.OnCompare = [](TObject*, QTreeWidgetItem* a, QTreeWidgetItem* b, int& compare) {
    // The handler answers through the reference. Swapping the operands reverses the order to b2,
    // b1, a2, a1.
    compare = b->text(0).compare(a->text(0));
  };
  view.AlphaSort();
  EXPECT_EQ(view.Items(0)->text(0), "b2");
  EXPECT_EQ(view.Items(3)->text(0), "a1");
}

TEST(ListViewTest, ReadOnlyItemsAreNotEditable) {
  TListView view(nullptr);
  QTreeWidgetItem* item = view.AddItem("x");
  EXPECT_TRUE(item->flags() & Qt::ItemIsEditable);
  // The switch must reach items that already exist as well as those added later.
  view.SetReadOnly(true);
  EXPECT_FALSE(item->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(view.AddItem("y")->flags() & Qt::ItemIsEditable);
}

}  // namespace
