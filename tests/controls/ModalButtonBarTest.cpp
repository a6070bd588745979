/*
 * Pins down a bar of up to six modal buttons: where its buttons stand, how it sizes itself and its
 * form, and what clicks and keys report. The fixture's tests share a bar on a 400 x 300 form,
 * drive it through its setters and read the buttons back with ModalButton, which gives null for a
 * button outside the chosen set. Order matters: SetButtons makes the buttons, so calls that act on
 * existing buttons come after it, and button pointers taken earlier go stale when it runs again.
 * The tests that send Return or Enter also need a shown, active window.
 */
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <vector>

#include "controls/OVModalButtonBar_CMP.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/StringLists.h"

namespace {

// A form 400 wide with a bar at its bottom.
class ModalButtonBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = new TForm(nullptr);
    form->SetBounds(0, 0, 400, 300);
    // The form is both owner and parent of the bar, so freeing the form in TearDown takes the bar
    // with it and no test deletes the bar.
    bar = new TOVModalButtonBar(form, form);
  }
  void TearDown() override { form->Free(); }

  // The button panel: the bar's child at the right.
  TWinControl* Panel() const {
    // Takes the parent of the first button that exists, so the result is null while no button is
    // chosen. A test that uses the result directly must have chosen at least one button before.
    TButton* first = nullptr;
    for (int i = 0; i < 6 && !first; ++i) first = bar->ModalButton(TOVModalButton(i));
    return first ? first->Parent() : nullptr;
  }
  // Gives the left edges in ordinal order, however the set was written. A button in the set must
  // exist on the bar, since its pointer is used unchecked.
  std::vector<int> Lefts(TOVModalButtons buttons) const {
    std::vector<int> lefts;
    for (int i = 0; i < 6; ++i)
      if (buttons.Contains(TOVModalButton(i))) lefts.push_back(bar->ModalButton(TOVModalButton(i))->Left());
    return lefts;
  }

  TForm* form = nullptr;
  TOVModalButtonBar* bar = nullptr;
};

TEST_F(ModalButtonBarTest, StartsAsABorderedStripAtTheBottomWithoutButtons) {
  EXPECT_EQ(bar->Align(), alBottom);
  EXPECT_EQ(bar->Height(), 48);
  EXPECT_EQ(bar->Top(), 300 - 48);
  EXPECT_EQ(bar->Width(), 400);
  EXPECT_TRUE(bar->TopBorder());
  EXPECT_EQ(bar->ButtonsWidth(), 75);
  EXPECT_TRUE(bar->Buttons().Empty());
  EXPECT_EQ(bar->BorderOuter(), fsNone);
  EXPECT_EQ(bar->ButtonNames()->Text(), "OK\nCancel\nApply\nBack\nNext\nFinish\n");
  // A panel whose caption equals its name takes a new name as its caption too, which would print
  // the name across the strip; the bar has to stay blank.
  bar->SetName("ButtonBar");
  EXPECT_EQ(bar->Caption(), "");
}

TEST_F(ModalButtonBarTest, LaysOutTheChosenButtonsAtTheRight) {
  struct Case {
    TOVModalButtons buttons;
    int panelWidth;
    std::vector<int> lefts;
    TOVModalButton defaultButton;
  };
  // With buttons 75 wide and gaps of 8, the button at position n (from 0) starts at 8 + n * 83 and
  // the panel is 8 + count * 83 wide: two buttons give 8 and 91 in a panel of 174. OK is the
  // default button where it is chosen, otherwise Cancel.
  const Case cases[] = {
      {{ovmbOk, ovmbCancel}, 174, {8, 91}, ovmbOk},
      {{ovmbCancel}, 91, {8}, ovmbCancel},
      {{ovmbBack, ovmbNext, ovmbFinish, ovmbCancel}, 340, {8, 91, 174, 257}, ovmbCancel},
      {{ovmbOk, ovmbCancel, ovmbApply, ovmbBack, ovmbNext, ovmbFinish}, 506, {8, 91, 174, 257, 340, 423}, ovmbOk},
  };
  for (const Case& c : cases) {
    bar->SetButtons(c.buttons);
    TWinControl* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Width(), c.panelWidth);
    // Measured against the bar's present width, not a fixed 400: six buttons need 506, and the
    // minimum width the bar sets on the form may widen both.
    EXPECT_EQ(panel->Left(), bar->Width() - c.panelWidth);
    EXPECT_EQ(panel->Top(), 8);  // below the top border
    EXPECT_EQ(Lefts(c.buttons), c.lefts);
    for (int i = 0; i < 6; ++i) {
      const auto button = TOVModalButton(i);
      TButton* push = bar->ModalButton(button);
      // A mismatch ends the test here, so the checks below never meet a null pointer.
      ASSERT_EQ(push != nullptr, c.buttons.Contains(button)) << i;
      if (!push) continue;
      EXPECT_EQ(push->Top(), 8);
      EXPECT_EQ(push->Width(), 75);
      EXPECT_EQ(push->Height(), 25);
      EXPECT_EQ(push->Caption(), ModalButtonCaptions[size_t(i)]);
      EXPECT_EQ(push->Default(), button == c.defaultButton) << i;
    }
    EXPECT_EQ(bar->NumberOfSelectedButtons(), c.buttons.Size());
  }
}

TEST_F(ModalButtonBarTest, TopBorderSetsTheHeight) {
  TRzPanel* border = nullptr;
  for (int i = 0; i < bar->ControlCount() && !border; ++i) border = dynamic_cast<TRzPanel*>(bar->Controls(i));
  ASSERT_NE(border, nullptr);
  EXPECT_EQ(border->Align(), alTop);
  EXPECT_EQ(border->BoundsRect(), (TRect{0, 0, 400, 8}));
  EXPECT_EQ(border->BorderOuter(), fsGroove);
  EXPECT_EQ(border->BorderSides(), (TSides{sdBottom}));

  // Panel() finds the button panel through a button, so without this call it would return null and
  // the checks below would dereference it.
  bar->SetButtons({ovmbOk});
  int resizes = 0;
  bar->OnResize = [&](TObject*) { ++resizes; };
  // The border accounts for 8 of the 48 pixels. Without it the bar is 40 high, its top moves from
  // 252 to 260 and the button panel starts at 0.
  bar->SetTopBorder(false);
  EXPECT_EQ(bar->Height(), 40);
  EXPECT_GE(resizes, 1);  // the bar's height rule runs before the panel's OnResize
  EXPECT_EQ(bar->Top(), 300 - 40);
  EXPECT_EQ(Panel()->Top(), 0);
  EXPECT_EQ(Panel()->Height(), 40);
  bar->SetTopBorder(true);
  EXPECT_EQ(bar->Height(), 48);
  EXPECT_EQ(Panel()->Top(), 8);
  // A height set from outside does not hold.
  bar->SetHeight(100);
  EXPECT_EQ(bar->Height(), 48);
}

TEST_F(ModalButtonBarTest, RaisesTheFormsMinimumWidthAndGivesItBack) {
  struct Case {
    const char* name;
    // The first value is the minimum width and the third the maximum width; 0 stands for no limit.
    TSizeConstraints form;
    int withTwo;    // minimum width with OK and Cancel (174 wide)
    int withThree;  // then with OK, Cancel and Apply (257 wide)
    int withNone;   // then without buttons
  };
  // The form gets the larger of its own minimum and the panel's width: an own minimum of 200 stays
  // with two buttons (174) and becomes 257 with three. A maximum of 150 is below 174, so there the
  // constraints stay as they are.
  const Case cases[] = {
      {"no minimum", {}, 174, 257, 0},
      {"smaller minimum", {100, 0, 0, 0}, 174, 257, 100},
      {"minimum wide enough", {300, 0, 0, 0}, 300, 300, 300},
      {"minimum between", {200, 0, 0, 0}, 200, 257, 200},
      {"maximum too small", {0, 0, 150, 0}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The bar has no buttons at this point, at the start as well as after the last step of a case,
    // so no raised minimum is carried into the next case.
    form->SetConstraints(c.form);
    bar->SetButtons({ovmbOk, ovmbCancel});
    EXPECT_EQ(form->Constraints().MinWidth, c.withTwo);
    bar->SetButtons({ovmbOk, ovmbCancel, ovmbApply});
    EXPECT_EQ(form->Constraints().MinWidth, c.withThree);
    // The bar has to remember the form's own minimum from before the first raise: 100 goes to 174,
    // then 257, and must come back as 100, not 174.
    bar->SetButtons({});
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(form->Constraints().MinWidth, c.withNone);
    EXPECT_EQ(form->Constraints().MaxWidth, c.form.MaxWidth);
  }
}

TEST_F(ModalButtonBarTest, LeavesAParentThatIsNoFormAlone) {
  auto* host = new TControlOf<QWidget>(form, form);
  // 50 is less than the 174 two buttons need, so a bar that raised its parent whatever its type
  // would show up here. The form owns the inner bar but is not its parent.
  host->SetConstraints({50, 0, 0, 0});
  auto* inner = new TOVModalButtonBar(form, host);
  inner->SetButtons({ovmbOk, ovmbCancel});
  EXPECT_EQ(host->Constraints().MinWidth, 50);
  EXPECT_EQ(form->Constraints().MinWidth, 0);
}

TEST_F(ModalButtonBarTest, ButtonNamesAreCompletedWithTheDefaults) {
  TStringList names;
  names.Add("Weiter");
  bar->SetButtons({ovmbOk, ovmbCancel});
  bar->SetButtonNames(names);
  EXPECT_EQ(bar->ButtonNames()->Count(), 6);
  EXPECT_EQ(bar->ModalButton(ovmbOk)->Caption(), "Weiter");
  EXPECT_EQ(bar->ModalButton(ovmbCancel)->Caption(), "Cancel");

  // Names beyond the sixth stay and are never shown.
  names.SetText("1\n2\n3\n4\n5\n6\n7\n");
  bar->SetButtonNames(names);
  EXPECT_EQ(bar->ButtonNames()->Count(), 7);
  EXPECT_EQ(bar->ModalButton(ovmbCancel)->Caption(), "2");
}

TEST_F(ModalButtonBarTest, LoadingCompletesTheNamesAndMakesTheButtons) {
  bar->BeginLoading();
  // Changes the list itself instead of calling SetButtonNames, so the missing five names can be
  // filled in only when loading ends.
  bar->ButtonNames()->Clear();
  bar->ButtonNames()->Add("Go");
  bar->SetButtonsWidth(90);
  bar->EndLoading();
  EXPECT_EQ(bar->ButtonNames()->Count(), 6);
  EXPECT_EQ(bar->ButtonNames()->Strings(5), "Finish");
  bar->SetButtons({ovmbOk});
  EXPECT_EQ(bar->ModalButton(ovmbOk)->Caption(), "Go");
  EXPECT_EQ(bar->ModalButton(ovmbOk)->Width(), 90);
}

TEST_F(ModalButtonBarTest, EnabledButtonsIgnoreButtonsThatDoNotExist) {
  bar->SetButtons({ovmbOk, ovmbCancel});
  bar->SetEnabledButtons({ovmbCancel, ovmbApply});
  EXPECT_FALSE(bar->ModalButton(ovmbOk)->Enabled());
  EXPECT_TRUE(bar->ModalButton(ovmbCancel)->Enabled());
  EXPECT_EQ(bar->ModalButton(ovmbApply), nullptr);
  EXPECT_EQ(bar->EnabledButtons(), (TOVModalButtons{ovmbCancel}));

  // Choosing the buttons again makes them anew, all enabled.
  bar->SetButtons({ovmbOk, ovmbCancel, ovmbApply});
  EXPECT_EQ(bar->EnabledButtons(), (TOVModalButtons{ovmbOk, ovmbCancel, ovmbApply}));
}

TEST_F(ModalButtonBarTest, VisibleButtonsCloseUpFromTheLeft) {
  bar->SetButtons({ovmbOk, ovmbCancel});
  bar->SetVisibleButtons({ovmbOk});
  EXPECT_FALSE(bar->ModalButton(ovmbCancel)->Visible());
  EXPECT_EQ(bar->ModalButton(ovmbOk)->Left(), 8);
  EXPECT_EQ(Panel()->Width(), 91);
  EXPECT_EQ(Panel()->Left(), 400 - 91);
  EXPECT_EQ(bar->VisibleButtons(), (TOVModalButtons{ovmbOk}));

  bar->SetButtons({ovmbOk, ovmbCancel, ovmbNext});
  // Three members give 8 + 3 * 83 = 257, while the two buttons shown end at 166; the rest of the
  // panel stays empty at the right.
  bar->SetVisibleButtons({ovmbCancel, ovmbNext, ovmbFinish});
  EXPECT_EQ(bar->ModalButton(ovmbCancel)->Left(), 8);
  EXPECT_EQ(bar->ModalButton(ovmbNext)->Left(), 91);
  EXPECT_EQ(Panel()->Width(), 257);  // as wide as the set asks for, Finish included
  EXPECT_EQ(bar->VisibleButtons(), (TOVModalButtons{ovmbCancel, ovmbNext}));
}

TEST_F(ModalButtonBarTest, ButtonsWidthMovesTheVisibleButtons) {
  bar->SetButtons({ovmbOk, ovmbCancel, ovmbApply});
  bar->SetVisibleButtons({ovmbOk, ovmbApply});
  TButton* ok = bar->ModalButton(ovmbOk);
  // The step from button to button is now 108, so Apply starts at 8 + 108 = 116 and the panel is 8
  // + 2 * 108 = 224 wide. The hidden Cancel takes no place.
  bar->SetButtonsWidth(100);
  EXPECT_EQ(bar->ModalButton(ovmbOk), ok);  // kept, not made anew
  EXPECT_EQ(ok->Width(), 100);
  EXPECT_EQ(bar->ModalButton(ovmbApply)->Left(), 116);
  EXPECT_EQ(Panel()->Width(), 224);
  EXPECT_FALSE(bar->ModalButton(ovmbCancel)->Visible());
}

TEST_F(ModalButtonBarTest, AClickNamesTheButtonWhateverItsCaption) {
  TStringList names;
  // The default names in reverse, so the OK button reads "Finish". Telling buttons apart by
  // caption would report the wrong one.
  names.SetText("Finish\nNext\nBack\nApply\nCancel\nOK\n");
  bar->SetButtonNames(names);
  bar->SetButtons({ovmbOk, ovmbCancel, ovmbApply, ovmbBack, ovmbNext, ovmbFinish});
  form->Show();
  std::vector<TOVModalButton> clicked;
  bar->OnModalButtonClick = [&](TObject* sender, TOVModalButton button) {
    EXPECT_EQ(sender, bar);
    clicked.push_back(button);
  };
  for (TOVModalButton button : {ovmbFinish, ovmbOk, ovmbBack})
    QTest::mouseClick(bar->ModalButton(button), Qt::LeftButton);
  EXPECT_EQ(clicked, (std::vector<TOVModalButton>{ovmbFinish, ovmbOk, ovmbBack}));
}

TEST_F(ModalButtonBarTest, EnterClicksTheDefaultButton) {
  bar->SetButtons({ovmbCancel, ovmbApply});
  form->Show();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  std::vector<TOVModalButton> clicked;
  bar->OnModalButtonClick = [&](TObject*, TOVModalButton button) { clicked.push_back(button); };
  QTest::keyClick(form, Qt::Key_Return);
  EXPECT_EQ(clicked, (std::vector<TOVModalButton>{ovmbCancel}));
  // A disabled default button takes no key.
  bar->SetEnabledButtons({ovmbApply});
  QTest::keyClick(form, Qt::Key_Enter);
  EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(ModalButtonBarTest, ReturnPressesTheFocusedButtonElseTheDefault) {
  auto* edit = new TEdit(form, form);
  bar->SetButtons({ovmbOk, ovmbCancel, ovmbBack, ovmbNext});
  form->Show();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  std::vector<TOVModalButton> clicked;
  bar->OnModalButtonClick = [&](TObject*, TOVModalButton button) { clicked.push_back(button); };
  struct Case {
    QWidget* focused;
    Qt::Key key;
    TOVModalButton pressed;
  };
  // The pointers are taken after SetButtons and hold only until its next call, which would make
  // new buttons.
  const Case cases[] = {
      {bar->ModalButton(ovmbNext), Qt::Key_Return, ovmbNext},
      {bar->ModalButton(ovmbBack), Qt::Key_Enter, ovmbBack},
      {bar->ModalButton(ovmbCancel), Qt::Key_Return, ovmbCancel},
      {edit, Qt::Key_Return, ovmbOk},  // no push button has the focus: the default
      {edit, Qt::Key_Enter, ovmbOk},
  };
  for (const Case& c : cases) {
    c.focused->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), c.focused);
    clicked.clear();
    QTest::keyClick(c.focused, c.key);
    EXPECT_EQ(clicked, (std::vector<TOVModalButton>{c.pressed})) << c.pressed;
  }
}

TEST(ModalButtonBar, OrdinalsBecomeButtons) {
  // Ordinals below zero become the first button, while those past the last one throw.
  EXPECT_EQ(TOVModalButtonBar::IntToModalButtonEnum(-3), ovmbOk);
  EXPECT_EQ(TOVModalButtonBar::IntToModalButtonEnum(0), ovmbOk);
  EXPECT_EQ(TOVModalButtonBar::IntToModalButtonEnum(4), ovmbNext);
  EXPECT_EQ(TOVModalButtonBar::IntToModalButtonEnum(5), ovmbFinish);
  EXPECT_THROW(TOVModalButtonBar::IntToModalButtonEnum(6), EInvalidArgument);
  // A set holds a member once, so the repeated Next counts once.
  EXPECT_EQ(TOVModalButtonBar::ButtonCount({ovmbOk, ovmbNext, ovmbNext}), 2);
}

}  // namespace
