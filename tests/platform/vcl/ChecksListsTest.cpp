/*
 * Exercises check boxes, radio buttons, list boxes and combo boxes through both simulated input
 * and calls from code, and compares the events each way raises. The difference matters: a check
 * box or radio button clicks when code changes it, while list and combo selections made by code
 * stay silent. Handlers record into locals, which the tests clear between phases. Owner drawing is
 * checked by grabbing the widget, which paints at once and runs the handler.
 */
#include <gtest/gtest.h>

#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>

#include "platform/vcl/Checks.h"
#include "platform/vcl/Forms.h"
#include "tests/platform/vcl/ShownForm.h"
#include "platform/vcl/ListCtrls.h"

namespace {

struct ListsForm : ShownForm {
  ListsForm() : ShownForm(320, 240) {}
};

TEST(CheckBoxTest, ClicksStepThroughTheStatesAndEachChangeClicksOnce) {
  ListsForm w;
  TCheckBox box(&w.form, &w.form);
  box.SetCaption("Grayed too");
  std::vector<TCheckBoxState> heard;
  // The handler reads the state from the box, so the new state must be in place before OnClick
  // runs.
  box.OnClick = [&](TObject* sender) {
    EXPECT_EQ(sender, &box);
    heard.push_back(box.State());
  };
  QTest::mouseClick(&box, Qt::LeftButton);
  QTest::mouseClick(&box, Qt::LeftButton);
  EXPECT_EQ(heard, (std::vector{cbChecked, cbUnchecked}));

  heard.clear();
  // Starting from unchecked, three clicks now pass through checked and grayed and end at unchecked
  // again.
  box.SetAllowGrayed(true);
  for (int i = 0; i < 3; ++i) QTest::mouseClick(&box, Qt::LeftButton);
  EXPECT_EQ(heard, (std::vector{cbChecked, cbGrayed, cbUnchecked}));
  EXPECT_FALSE(box.Checked());
}

TEST(CheckBoxTest, CodeChangesClickOnlyWhenTheStateChanges) {
  TCheckBox box(nullptr);
  int clicks = 0;
  box.OnClick = [&](TObject*) { ++clicks; };
  box.SetChecked(true);
  // The box is already checked, so this second call changes nothing and does not click.
  box.SetChecked(true);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(box.Checked());
  // Grayed is settable from code without AllowGrayed, and is not checked.
  box.SetState(cbGrayed);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(box.State(), cbGrayed);
  EXPECT_FALSE(box.Checked());
  // The space key is a click too.
  box.SetState(cbUnchecked);
  QTest::keyClick(&box, Qt::Key_Space);
  EXPECT_EQ(box.State(), cbChecked);
  // The four are the first check, the change to grayed, the change to unchecked and the space key.
  EXPECT_EQ(clicks, 4);
}

TEST(RadioButtonTest, CheckingOneUnchecksItsSiblingsAndClicksOnlyTheCheckedOne) {
  ListsForm w;
  TRadioButton a(&w.form, &w.form), b(&w.form, &w.form);
  a.SetCaption("Forward");
  b.SetCaption("Backward");
  b.SetTop(20);
  std::vector<TObject*> clicked;
  // Both buttons get a copy of the same handler, and the sender tells them apart.
  a.OnClick = b.OnClick = [&](TObject* sender) { clicked.push_back(sender); };
  a.SetChecked(true);
  a.SetChecked(true);
  // This unchecks a as well, yet a raises no click of its own for it.
  QTest::mouseClick(&b, Qt::LeftButton);
  QTest::mouseClick(&b, Qt::LeftButton);  // already checked: nothing
  EXPECT_EQ(clicked, (std::vector<TObject*>{&a, &b}));
  EXPECT_FALSE(a.Checked());
  EXPECT_TRUE(b.Checked());
}

// Items() works on the rows of the widget itself, so a change through it shows up in count() and
// item() at once, and an object stays with its row when rows move.
TEST(ItemStringsTest, ListBoxItemsAreTheRowsWithTheirObjects) {
  TListBox list(nullptr);
  TObject marker;
  list.Items().Add("one");
  list.Items().AddObject("two", &marker);
  // Inserting at the front shifts the others, so the marker's row goes from index 1 to 2.
  list.Items().Insert(0, "zero");
  EXPECT_EQ(list.count(), 3);
  EXPECT_EQ(list.item(0)->text(), "zero");
  EXPECT_EQ(list.Items().Objects(2), &marker);
  EXPECT_EQ(list.Items().Objects(1), nullptr);
  // Replaces the text of row 1, which is "one" by now; after the next line deletes "zero", "uno"
  // and "two" remain.
  list.Items().SetStrings(1, "uno");
  list.Items().Delete(0);
  EXPECT_EQ(list.Items().CommaText(), "uno,two");
  // Two rows are left, so index 2 is just past the end.
  EXPECT_THROW(list.Items().Get(2), EListError);
  EXPECT_THROW(list.Items().Insert(5, "x"), EListError);
  list.Items().Clear();
  EXPECT_EQ(list.Items().Count(), 0);
}

TEST(ListBoxTest, UserSelectionClicksAndCodeSelectionDoesNot) {
  ListsForm w;
  TListBox list(&w.form, &w.form);
  list.SetBounds(0, 0, 120, 100);
  for (const char* s : {"a", "b", "c"}) list.Items().Add(s);
  int clicks = 0;
  list.OnClick = [&](TObject*) { ++clicks; };
  list.SetItemIndex(1);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(list.ItemIndex(), 1);
  EXPECT_TRUE(list.Selected(1));

  // Mouse events go to the viewport, because the item rectangles are in its coordinates and not in
  // those of the framed list.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(2)).center());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(list.ItemIndex(), 2);
  EXPECT_FALSE(list.Selected(1));
  EXPECT_EQ(list.SelCount(), 1);
  EXPECT_EQ(list.ItemAtPos({5, list.ItemRect(0).Top + 1}, true), 0);
  // Below the last row the flag decides: with true the answer is -1, with false it is the row
  // count, here 3.
  EXPECT_EQ(list.ItemAtPos({5, 95}, true), -1);
  EXPECT_EQ(list.ItemAtPos({5, 95}, false), 3);
  list.SetItemIndex(-1);
  EXPECT_EQ(list.SelCount(), 0);
  EXPECT_THROW(list.Selected(3), EListError);
}

TEST(ListBoxTest, MultiSelectKeepsSeveralSelectedItems) {
  ListsForm w;
  TListBox list(&w.form, &w.form);
  list.SetBounds(0, 0, 120, 100);
  list.SetMultiSelect(true);
  for (const char* s : {"a", "b", "c", "d"}) list.Items().Add(s);
  const auto click = [&](int row, Qt::KeyboardModifiers mods) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, mods, list.visualItemRect(list.item(row)).center());
  };
  click(0, {});
  click(2, Qt::ControlModifier);
  EXPECT_EQ(list.SelCount(), 2);
  // The range runs from row 2, the last one clicked, to row 3, and row 0 stays selected. A range
  // starting at row 0 would have taken row 1 too.
  click(3, Qt::ShiftModifier);
  EXPECT_TRUE(list.Selected(0) && list.Selected(2) && list.Selected(3));
  EXPECT_FALSE(list.Selected(1));
  // From rows 0, 2 and 3, adding 1 and dropping 0 leaves three selected.
  list.SetSelected(1, true);
  list.SetSelected(0, false);
  EXPECT_EQ(list.SelCount(), 3);
  EXPECT_FALSE(list.Selected(0));
}

TEST(ListBoxTest, OwnerDrawPaintsEveryItemThroughTheHandlerAtItemHeight) {
  ListsForm w;
  TListBox list(&w.form, &w.form);
  list.SetBounds(0, 0, 120, 120);
  list.SetStyle(lbOwnerDrawFixed);
  list.SetItemHeight(20);
  for (const char* s : {"a", "b", "c"}) list.Items().Add(s);
  list.SetItemIndex(1);
  std::map<int, TOwnerDrawState> drawn;
  list.OnDrawItem = [&](TWinControl* control, QPainter& canvas, int index, const TRect& rect, TOwnerDrawState state) {
    EXPECT_EQ(control, &list);
    EXPECT_EQ(rect.Height(), 20);
    canvas.fillRect(rect.Left, rect.Top, rect.Width(), rect.Height(), Qt::red);
    drawn[index] = state;
  };
  const QImage shot = list.grab().toImage();
  // Checked before the lookups below, since operator[] on the map would add any missing row.
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_TRUE(drawn[1] & odSelected);
  EXPECT_FALSE(drawn[0] & odSelected);
  EXPECT_EQ(list.ItemRect(1).Top, 20);
  // y = 50 falls in the third row, which spans 40 to 59 in the viewport. The grab includes the
  // frame, so the point must be mapped to the list first.
  const QPoint inItem = list.viewport()->mapTo(&list, QPoint(10, 50));
  EXPECT_EQ(shot.pixelColor(inItem), QColor(Qt::red));
}

TEST(ListBoxTest, VariableItemsTakeTheMeasuredHeights) {
  ListsForm w;
  TListBox list(&w.form, &w.form);
  list.SetBounds(0, 0, 120, 120);
  list.SetStyle(lbOwnerDrawVariable);
  // The height comes in with its default of 13 and the handler adds to it, giving 13, 23 and 33.
  list.OnMeasureItem = [](TWinControl*, int index, int& height) { height += index * 10; };
  for (const char* s : {"a", "b", "c"}) list.Items().Add(s);
  // Lets pending layout work run before the rectangles are read.
  QCoreApplication::processEvents();
  EXPECT_EQ(list.ItemRect(0).Height(), 13);
  EXPECT_EQ(list.ItemRect(2).Height(), 33);
  EXPECT_EQ(list.ItemRect(2).Top, 13 + 23);
}

TEST(ComboBoxTest, DropDownEditsItsTextAndTellsOfTheUsersChanges) {
  ListsForm w;
  TComboBox combo(&w.form, &w.form);
  for (const char* s : {"red", "green"}) combo.Items().Add(s);
  int changes = 0;
  combo.OnChange = [&](TObject*) { ++changes; };
  combo.SetText("blue");
  combo.SetItemIndex(1);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(combo.Text(), "green");
  // The typed letters are added after "green", and each of the two raises one change.
  QTest::keyClicks(combo.lineEdit(), "er");
  EXPECT_EQ(combo.Text(), "greener");
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(combo.Items().Count(), 2);  // typing adds no item
}

TEST(ComboBoxTest, ListStylesChooseFromTheItemsOnly) {
  ListsForm w;
  TComboBox combo(&w.form, &w.form);
  combo.SetStyle(csDropDownList);
  // A list style has no edit field, so SetText can no longer hold free text; it looks for a
  // matching item instead.
  EXPECT_EQ(combo.lineEdit(), nullptr);
  for (const char* s : {"red", "green", "blue"}) combo.Items().Add(s);
  // The match ignores case; a text that matches no item, as "black" below, clears the selection.
  combo.SetText("BLUE");
  EXPECT_EQ(combo.ItemIndex(), 2);
  combo.SetText("black");
  EXPECT_EQ(combo.ItemIndex(), -1);
  std::vector<std::string> heard;
  combo.OnChange = [&](TObject*) { heard.push_back("change " + combo.Text().toStdString()); };
  combo.OnSelect = [&](TObject*) { heard.push_back("select " + combo.Text().toStdString()); };
  combo.setFocus();
  // With nothing selected, the down key goes to the first item. OnChange is heard before OnSelect,
  // and both already see the new text.
  QTest::keyClick(&combo, Qt::Key_Down);
  EXPECT_EQ(heard, (std::vector<std::string>{"change red", "select red"}));
}

TEST(ComboBoxTest, OwnerDrawnItemsGoThroughTheHandler) {
  ListsForm w;
  TComboBox combo(&w.form, &w.form);
  combo.SetStyle(csOwnerDrawFixed);
  combo.SetItemHeight(18);
  for (const char* s : {"red", "green"}) combo.Items().Add(s);
  std::vector<int> drawn;
  combo.OnDrawItem = [&](TWinControl*, QPainter&, int index, const TRect& rect, TOwnerDrawState) {
    EXPECT_EQ(rect.Height(), 18);
    drawn.push_back(index);
  };
  combo.showPopup();
  // The popup's list is painted here, which calls the handler once per item; the rows take the 18
  // set as item height.
  combo.view()->grab();
  combo.hidePopup();
  EXPECT_EQ(drawn, (std::vector{0, 1}));
}

}  // namespace
