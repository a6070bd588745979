/*
 * Drives the list, combo button and track bar controls with synthetic keys, clicks and drags, then
 * compares their state, callbacks and painted pixels with fixed expectations. Each test builds its
 * own form, which serves as owner and parent of the control under test, so no control is carried
 * over. Painting is checked by grabbing the widget into an image, and timed scrolling by stepping
 * a driven clock instead of waiting.
 */
#include <gtest/gtest.h>

#include <QtGui/QCursor>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtGui/QDrag>
#include <QtWidgets/QMenu>

#include "controls/OVCheckList_CMP.h"
#include "controls/OVComboButton_CMP.h"
#include "controls/OVDragDropListView_CMP.h"
#include "controls/OVImageListBox_CMP.h"
#include "controls/OVImageListPanel_CMP.h"
#include "controls/OVTrackBar_CMP.h"
#include "foundation/OVColorScheme_UNT.h"
#include "platform/vcl/Clock.h"
#include "tests/platform/vcl/ShownForm.h"

namespace {

struct ListForm : ShownForm {
  ListForm() : ShownForm(500, 400) {}
};

// ---- drag-drop list view

struct DragDropFixture : ListForm {
  TOVDragDropListView* list = new TOVDragDropListView(&form, &form);
  DragDropFixture() { list->SetBounds(0, 0, 300, 300); }
  QStringList Codes() const {
    QStringList codes;
    for (int i = 0; i < list->ItemCount(); ++i) codes << list->Items(i)->text(0);
    return codes;
  }
};

TEST(OVDragDropListView, OneIdAndImageTypeIsAddedOnce) {
  DragDropFixture f;
  EXPECT_EQ(f.list->ColumnCount(), 2);
  EXPECT_EQ(f.list->ColumnCaption(0), QStringLiteral("Code"));
  EXPECT_EQ(f.list->ColumnCaption(1), QStringLiteral("Type"));
  EXPECT_TRUE(f.list->AddDragInfo(1, 42, QStringLiteral("A"), QStringLiteral("Item")));
  EXPECT_FALSE(f.list->AddDragInfo(1, 42, QStringLiteral("A"), QStringLiteral("Item")));
  // Id and type together form the key: id 42 is accepted under type 2, though it was refused a
  // second time under type 1.
  EXPECT_TRUE(f.list->AddDragInfo(2, 42, QStringLiteral("A"), QStringLiteral("Site")));
  EXPECT_EQ(f.list->ItemCount(), 2);
  EXPECT_EQ(f.list->Items(1)->text(1), QStringLiteral("Site"));
  EXPECT_EQ(f.list->CountDragInfoType(1), 1);
  EXPECT_FALSE(f.list->HaveDragInfoType(3));
  EXPECT_EQ(f.list->FindDragInfoIndexWithID(42), 0);
  EXPECT_EQ(f.list->FindDragInfoIDWithCode(QStringLiteral("A")), 42);
  // Codes are matched by exact case, and -1 stands for not found.
  EXPECT_EQ(f.list->FindDragInfoIDWithCode(QStringLiteral("a")), -1);
  // Both rows have code A and one call removes both, so the count falls from 2 to 0 and a second
  // call finds nothing.
  EXPECT_TRUE(f.list->DeleteDragInfo(QStringLiteral("A")));
  EXPECT_EQ(f.list->ItemCount(), 0);
  EXPECT_FALSE(f.list->DeleteDragInfo(QStringLiteral("A")));
}

TEST(OVDragDropListView, DeleteRemovesTheSelectedItems) {
  DragDropFixture f;
  f.list->SetMultiSelect(true);
  for (int i = 0; i < 5; ++i) f.list->AddDragInfo(1, i, QStringLiteral("C%1").arg(i), QStringLiteral("T"));
  QTest::keyClick(f.list, Qt::Key_Delete);  // nothing selected: nothing happens
  EXPECT_EQ(f.list->ItemCount(), 5);
  // The rows are not adjacent: a deletion that went on with stale indices after the first removal
  // would take the wrong ones.
  for (int i : {0, 2, 4}) f.list->Items(i)->setSelected(true);
  f.list->setFocus();
  QTest::keyClick(f.list, Qt::Key_Delete);
  EXPECT_EQ(f.Codes(), (QStringList{QStringLiteral("C1"), QStringLiteral("C3")}));
  // The ids must move with their rows: C1 is now row 0 and still has id 1.
  EXPECT_EQ(f.list->GetId(0), 1);
  EXPECT_EQ(f.list->GetId(1), 3);
}

TEST(OVDragDropListView, ColumnClicksSortDescendingThenAscending) {
  DragDropFixture f;
  f.list->AddDragInfo(1, 1, QStringLiteral("b"), QStringLiteral("y"));
  f.list->AddDragInfo(1, 2, QStringLiteral("C"), QStringLiteral("x"));
  f.list->AddDragInfo(1, 3, QStringLiteral("a"), QStringLiteral("z"));
  // The handler is called directly, without a mouse. Ordinal order goes by character code, b 98, a
  // 97, C 67, so descending gives b, a, C.
  f.list->OnColumnClick(f.list, 0);
  EXPECT_EQ(f.Codes(), (QStringList{"b", "a", "C"}));  // ordinal: capitals first
  f.list->OnColumnClick(f.list, 0);
  EXPECT_EQ(f.Codes(), (QStringList{"C", "a", "b"}));
  f.list->OnColumnClick(f.list, 1);  // by type, descending again
  EXPECT_EQ(f.Codes(), (QStringList{"a", "b", "C"}));
}

// ---- check list

TEST(OVCheckList, ScrollsOneItemPerDelayNearTheTopWhileDragging) {
  ListForm f;
  // Declared after f and so destroyed before it: the list leaves the form's children in time, and
  // the form does not delete a stack object.
  TOVCheckList list(&f.form, &f.form);
  list.SetBounds(10, 10, 200, 100);
  for (int i = 0; i < 30; ++i) list.AddItem(QStringLiteral("Item %1").arg(i));
  list.SetItemIndex(5);
  list.SetTopIndex(3);
  ASSERT_EQ(list.TopIndex(), 3);
  EXPECT_EQ(list.Get_ScrollingDelay(), 200u);
  TDrivenClockScope clock;
  std::vector<int> tops;
  // The function runs while BeginDrag is still in progress, so the list can be watched during the
  // drag.
  TDragExecHookScope hook([&](QDrag& drag) {
    EXPECT_FALSE(drag.pixmap().isNull());  // the picture of the selected item
    QCursor::setPos(list.viewport()->mapToGlobal(QPoint(20, 2)));
    for (int i = 0; i < 5; ++i) {
      // The delay of 200 is split into 199 and 1, so a pair of readings shows the top just before
      // and just after a tick: 3 and 2, 2 and 1, 1 and 0. The last two rounds show that it stops
      // at 0.
      clock.Step(199);
      tops.push_back(list.TopIndex());
      clock.Step(1);
      tops.push_back(list.TopIndex());
    }
  });
  list.BeginDrag(true);
  EXPECT_EQ(tops, (std::vector<int>{3, 2, 2, 1, 1, 0, 0, 0, 0, 0}));
  // After the drag the timer rests.
  list.SetTopIndex(4);
  // Five delays pass with the cursor still near the top; a running timer would move the list away
  // from 4.
  clock.Step(1000);
  EXPECT_EQ(list.TopIndex(), 4);
}

TEST(OVCheckList, SetsTheStateOfAllItems) {
  ListForm f;
  TOVCheckList list(&f.form, &f.form);
  for (int i = 0; i < 3; ++i) list.AddItem(QStringLiteral("Item %1").arg(i));
  list.SetItemEnabled(1, false);
  // With false the disabled item 1 is passed over and stays unchecked; the call with true below
  // reaches it too.
  list.SetStateForAllItems(cbChecked, false);
  EXPECT_EQ(std::vector<bool>({list.ItemChecked(0), list.ItemChecked(1), list.ItemChecked(2)}),
            std::vector<bool>({true, false, true}));
  list.SetStateForAllItems(cbGrayed, true);
  EXPECT_EQ(list.ItemState(1), cbGrayed);
  int changes = 0;
  // Attached after the state calls, so the counter sees the two clicks alone; the left one counts,
  // the right one does not.
  list.OnChanged = [&](TObject*) { ++changes; };
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(40, 5));
  QTest::mouseClick(list.viewport(), Qt::RightButton, {}, QPoint(40, 5));
  EXPECT_EQ(changes, 1);
}

// ---- image list box

QImage Square(QColor color) {
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(color);
  return image;
}

TEST(OVImageListBox, DeniedItemsAreStruckOutOnTheReadOnlyColourUnlessSelected) {
  ListForm f;
  TImageList images(&f.form);
  images.Add(Square(Qt::green));
  TOVImageListBox box(&f.form, &f.form);
  box.SetBounds(10, 10, 200, 120);
  box.SetImages(&images);
  box.Items().Add(QStringLiteral("WWWWWWWW"));
  box.Items().Add(QStringLiteral("Normal"));
  box.OnGetListItemInfo = [](TOVImageListBox*, int index, TOVListItemState& state, int& image) {
    state = index == 0 ? ovlisDenied : ovlisNormal;
    image = 0;
  };
  EXPECT_GE(box.ItemRect(0).Height(), 16);  // raised to the image height
  const auto picture = [&] { return box.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); };
  const TRect r = box.ItemRect(0);
  QImage image = picture();
  const QRgb readOnly = ColorToQColor(ColorToRGB(GetApplicationReadOnlyColor())).rgb();
  const QRgb denied = ColorToQColor(ColorToRGB(GetApplicationDeniedColor())).rgb();
  EXPECT_EQ(image.pixel(r.Right - 3, r.Top + 1), readOnly);
  // The strike-out: one row of the denied colour all through the text.
  const int textLeft = r.Left + 2 + 16 + 4, textWidth = QFontMetrics(box.font()).horizontalAdvance("WWWWWWWW");
  // Longest unbroken run of the denied colour within one pixel row. One of the eight equal letters
  // covers about an eighth of the text, so a run above three quarters must be a line across them.
  int longest = 0;
  for (int y = r.Top; y < r.Bottom; ++y) {
    int run = 0;
    for (int x = textLeft; x < textLeft + textWidth; ++x) {
      run = image.pixel(x, y) == denied ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  EXPECT_GT(longest, textWidth * 3 / 4);
  // The image of a state other than normal is drawn disabled: not its green.
  EXPECT_NE(image.pixel(r.Left + 2 + 8, r.Top + 8), qRgb(0, 255, 0));
  // Row 1 is normal, uses the same image 0 and is sampled at the same spot, so the lost green in
  // row 0 comes from the state.
  EXPECT_EQ(image.pixel(r.Left + 2 + 8, box.ItemRect(1).Top + 8), qRgb(0, 255, 0));

  box.SetItemIndex(0);
  image = picture();
  EXPECT_EQ(image.pixel(r.Right - 3, r.Top + 1), ColorToQColor(ColorToRGB(clHighlight)).rgb());
}

TEST(OVImageListBox, ReadOnlyKeepsTheChosenColour) {
  ListForm f;
  TOVImageListBox box(&f.form, &f.form);
  box.SetColor(clYellow);
  box.SetReadOnly(true);
  // PaintColor is what is drawn now, Color what was chosen; read-only replaces the first and
  // leaves the second alone.
  EXPECT_EQ(box.PaintColor(), GetApplicationReadOnlyColor());
  EXPECT_EQ(box.Color(), clYellow);
  box.SetReadOnly(false);
  EXPECT_EQ(box.PaintColor(), clYellow);
  box.SetReadOnly(true);
  box.SetColor(clAqua);  // stored for later, the read-only colour stays
  EXPECT_EQ(box.PaintColor(), GetApplicationReadOnlyColor());
  box.SetReadOnly(false);
  EXPECT_EQ(box.PaintColor(), clAqua);
}

TEST(OVImageListPanel, ShowsTheImageCentred) {
  ListForm f;
  TImageList images(&f.form);
  images.Add(Square(Qt::red));
  TOVImageListPanel panel(&f.form, &f.form);
  panel.SetBounds(0, 0, 40, 30);
  EXPECT_EQ(panel.ImageIndex(), -1);
  panel.SetImageIndex(0);
  EXPECT_EQ(panel.ImageIndex(), -1);  // no list yet
  // The index set earlier was kept although it read as -1: supplying the list is enough to make it
  // 0.
  panel.SetImageList(&images);
  EXPECT_EQ(panel.ImageIndex(), 0);
  const QImage image = panel.grab().toImage();
  // The 16 by 16 image starts at (40 - 16) / 2 = 12 and (30 - 16) / 2 = 7 and ends at 27 and 22.
  // One column further out must not be red.
  EXPECT_EQ(image.pixelColor(12, 7), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(27, 22), QColor(Qt::red));
  EXPECT_NE(image.pixelColor(11, 7), QColor(Qt::red));
  EXPECT_NE(image.pixelColor(28, 22), QColor(Qt::red));
}

// ---- combo button

TEST(OVComboButton, ArrowLinesFollowTheFontSize) {
  ListForm f;
  TOVComboButton button(&f.form, &f.form);
  button.SetBounds(10, 10, 40, 24);
  QFont font = button.font();
  font.setPointSize(8);
  button.setFont(font);
  EXPECT_EQ(button.GetTriangleLines(), 3);
  font.setPointSize(12);
  button.setFont(font);
  EXPECT_EQ(button.GetTriangleLines(), 4);
  // The arrow: rows of 7, 5, 3 and 1 pixels in the font colour.
  const QImage image = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRgb pen = button.palette().color(QPalette::ButtonText).rgb();
  std::vector<int> rows;
  for (int y = 0; y < image.height(); ++y) {
    int count = 0;
    // Counts in the right half of the button alone. Rows without the pen colour are left out, so
    // rows holds the arrow from top to bottom: four lines start with 2 * 4 - 1 = 7 pixels and lose
    // two per line.
    for (int x = image.width() / 2; x < image.width(); ++x) count += image.pixel(x, y) == pen ? 1 : 0;
    if (count) rows.push_back(count);
  }
  EXPECT_EQ(rows, (std::vector<int>{7, 5, 3, 1}));
}

TEST(OVComboButton, AClickOpensTheMenuBelowTheButton) {
  ListForm f;
  TOVComboButton button(&f.form, &f.form);
  button.SetBounds(30, 40, 60, 24);
  // Allocated on the heap because the test deletes it while the button still exists.
  auto* menu = new TPopupMenu(&f.form);
  auto* item = new TMenuItem(menu);
  item->SetCaption(QStringLiteral("Entry"));
  menu->Items()->Add(item);
  button.SetDropDownMenu(menu);
  int clicks = 0;
  button.OnClick = [&](TObject*) { ++clicks; };
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(menu->PopupComponent(), &button);
  EXPECT_EQ(menu->PopupPoint(), button.mapToGlobal(QPoint(0, 24)));
  EXPECT_EQ(clicks, 1);
  if (QMenu* shown = menu->Menu()) shown->close();
  delete menu;  // a freed menu is dropped
  EXPECT_EQ(button.DropDownMenu(), nullptr);
  // Without a menu the click still raises OnClick, so the count goes from 1 to 2.
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(clicks, 2);
}

// ---- track bar

TEST(OVTrackBar, ReleasingTheMouseOrAKeyRaisesOnRelease) {
  ListForm f;
  TOVTrackBar bar(&f.form, &f.form);
  int releases = 0;
  bar.OnRelease = [&](TObject*) { ++releases; };
  QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(75, 20));
  EXPECT_EQ(releases, 0);
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(75, 20));
  EXPECT_EQ(releases, 1);
  bar.setFocus();
  // keyClick sends a press and a release, which together raise OnRelease once.
  QTest::keyClick(&bar, Qt::Key_Right);
  EXPECT_EQ(releases, 2);
}

}  // namespace
