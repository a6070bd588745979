/*
 * Drives the splitter, progress bar, check box, toolbar and spacer through their setters and
 * through simulated mouse input, then compares the resulting geometry and state. Tests that need a
 * laid-out or clickable control build an RzForm first, since the control takes its size from that
 * form. Many expected numbers therefore follow from the form's 503 by 200 pixels.
 */
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "platform/vcl/Forms.h"
#include "tests/platform/vcl/ShownForm.h"
#include "platform/vcl/extras/RzCheckBox.h"
#include "platform/vcl/extras/RzProgressBar.h"
#include "platform/vcl/extras/RzSplitter.h"
#include "platform/vcl/extras/RzToolbar.h"

namespace {

struct RzForm : ShownForm {
  RzForm() : ShownForm(503, 200) {}
};

TEST(RzSplitterTest, PercentIsThePositionAsAShareOfTheWidth) {
  RzForm w;
  TRzSplitter splitter(&w.form, &w.form);
  splitter.SetAlign(alClient);
  splitter.SetPosition(343);
  // 343 of 503 pixels is 68.2 percent, reported as 68.
  EXPECT_EQ(splitter.Percent(), 68);
  EXPECT_EQ(splitter.UpperLeft()->Width(), 343);
  EXPECT_EQ(splitter.LowerRight()->Left(), 343 + splitter.SplitterWidth());
  EXPECT_EQ(splitter.LowerRight()->Left() + splitter.LowerRight()->Width(), 503);
  splitter.SetPercent(30);
  // 30 percent of 503 is 150.9, and the fraction is dropped. Percent still has to answer 30
  // afterwards, although 150 pixels are just 29.8 percent of the width.
  EXPECT_EQ(splitter.Position(), 150);
  EXPECT_EQ(splitter.Percent(), 30);
  // A share above 100 is limited to 100, and the position then leaves exactly the bar's own width
  // free at the end.
  splitter.SetPercent(150);
  EXPECT_EQ(splitter.Percent(), 100);
  EXPECT_EQ(splitter.Position(), 503 - splitter.SplitterWidth());
}

struct ResizeCase {
  bool usePercent;
  int expectedPosition;  // after the width goes from 503 to 300
};

TEST(RzSplitterTest, AResizeKeepsThePercentOrThePosition) {
  // Both cases start at 150 of 503 pixels. With UsePercent the share is kept, and 30 percent of
  // 300 is 90; without it the 150 pixels stay.
  for (const ResizeCase c : {ResizeCase{true, 90}, ResizeCase{false, 150}}) {
    RzForm w;
    TRzSplitter splitter(&w.form, &w.form);
    splitter.SetAlign(alClient);
    splitter.SetUsePercent(c.usePercent);
    splitter.SetPercent(30);
    w.form.SetBounds(0, 0, 300, 200);
    EXPECT_EQ(splitter.Width(), 300);
    EXPECT_EQ(splitter.Position(), c.expectedPosition) << c.usePercent;
    EXPECT_EQ(splitter.UpperLeft()->Width(), c.expectedPosition);
    // Shrunk below the position, the bar stays inside.
    w.form.SetBounds(0, 0, 100, 200);
    // At a width of 100 the old position of 150 no longer fits, so it has to give way in the case
    // that keeps the position.
    EXPECT_LE(splitter.Position(), 100 - splitter.SplitterWidth());
  }
}

TEST(RzSplitterTest, DraggingTheBarMovesItWithinTheSplitter) {
  RzForm w;
  TRzSplitter splitter(&w.form, &w.form);
  splitter.SetAlign(alClient);
  // With this orientation the panes lie one above the other, so the y coordinate of the mouse
  // counts and the limit is the form's height of 200.
  splitter.SetOrientation(orVertical);
  splitter.SetPosition(100);
  int changes = 0;
  splitter.OnChange = [&](TObject*) { ++changes; };
  // The press lands one pixel inside the bar, which starts at 100. That distance is kept while
  // dragging, so a move to 61 puts the bar at 60.
  QTest::mousePress(&splitter, Qt::LeftButton, {}, QPoint(50, 101));
  QTest::mouseMove(&splitter, QPoint(50, 61));
  EXPECT_EQ(splitter.Position(), 60);
  EXPECT_EQ(splitter.UpperLeft()->Height(), 60);
  QTest::mouseMove(&splitter, QPoint(50, 500));
  QTest::mouseRelease(&splitter, Qt::LeftButton, {}, QPoint(50, 500));
  EXPECT_EQ(splitter.Position(), 200 - splitter.SplitterWidth());
  // One change for each of the two moves. The release happens where the bar already stands and
  // adds none.
  EXPECT_EQ(changes, 2);
  // After the release moves drag nothing.
  QTest::mouseMove(&splitter, QPoint(50, 10));
  EXPECT_EQ(splitter.Position(), 200 - splitter.SplitterWidth());
}

TEST(RzProgressBarTest, PartsCompleteSetThePercent) {
  TRzProgressBar bar(nullptr);
  EXPECT_TRUE(bar.ShowPercent());
  bar.SetTotalParts(3);
  bar.IncPartsByOne();
  // One part of three is 33 percent, without the fraction.
  EXPECT_EQ(bar.Percent(), 33);
  bar.IncPartsByOne();
  bar.IncPartsByOne();
  bar.IncPartsByOne();  // no further than the total
  EXPECT_EQ(bar.PartsComplete(), 3);
  EXPECT_EQ(bar.Percent(), 100);
  bar.SetPercent(0);
  EXPECT_EQ(bar.Position(), 0);
  bar.SetShowPercent(false);
  bar.SetBarColor(clHighlight);
  bar.SetBackColor(clBtnFace);
  EXPECT_FALSE(bar.isTextVisible());
  EXPECT_EQ(bar.palette().color(QPalette::Highlight), ColorToQColor(clHighlight));
  EXPECT_EQ(bar.palette().color(QPalette::Base), ColorToQColor(clBtnFace));
}

TEST(RzCheckBoxTest, IsTheCheckBoxOfThePlatform) {
  RzForm w;
  TRzCheckBox box(&w.form, &w.form);
  box.SetCaption("Raize");
  int clicks = 0;
  box.OnClick = [&](TObject*) { ++clicks; };
  QTest::mouseClick(&box, Qt::LeftButton);
  EXPECT_TRUE(box.Checked());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(box.ClassName(), "TRzCheckBox");
  EXPECT_TRUE(box.InheritsFrom(&TCheckBox::StaticClass()));
}

// A toolbar that keeps the controls after a spacer named "Far" at its far end.
class FarEndToolbar : public TRzToolbar {
 public:
  using TRzToolbar::TRzToolbar;
  // The offset each control was handed, in the order of the calls, before the base class moved it
  // on.
  std::vector<int> offsets;

 protected:
  void PositionControl(int index, int row, int& offset) override {
    const int before = offset;
    TRzToolbar::PositionControl(index, row, offset);
    offsets.push_back(before);
    TControl* control = ToolbarControls(index);
    // The base class may have moved the offset past a hidden control. Putting it back makes the
    // control take no room.
    if (!control->Visible()) offset = before;
    // This sets where the control after "Far" goes, not "Far" itself. The 24 is the width of the
    // spacer "End" in the test below, so the two must change together.
    if (control->Name() == "Far" && control->Visible()) offset = Width() - Margin() - 24 + 1;
  }
};

TEST(RzToolbarTest, PositionControlPlacesEachControlInTurn) {
  RzForm w;
  FarEndToolbar bar(&w.form, &w.form);
  EXPECT_EQ(bar.Top(), 0);
  EXPECT_EQ(bar.Width(), 503);
  const auto add = [&](const char* name, int width) {
    auto* c = new TRzSpacer(&bar, &bar);
    c->SetName(name);
    c->SetWidth(width);
    return c;
  };
  TRzSpacer* a = add("A", 20);
  TRzSpacer* hidden = add("Hidden", 30);
  TRzSpacer* far = add("Far", 8);
  TRzSpacer* end = add("End", 24);
  hidden->SetVisible(false);
  // Adding and naming the spacers may already have laid the bar out. Clearing here leaves just the
  // calls of the one Realign below.
  bar.offsets.clear();
  bar.Realign();
  // "A" starts at the margin of 4 and its width of 20 leads to 24. "Hidden" is handed 24 and gives
  // it back, so "Far" gets 24 too. "End" gets 503 - 4 - 24 + 1, which is 476.
  EXPECT_EQ(bar.offsets, (std::vector{4, 24, 24, 503 - 4 - 24 + 1}));
  EXPECT_EQ(a->Left(), 4);
  EXPECT_EQ(far->Left(), 24);
  EXPECT_EQ(end->Left(), 503 - 4 - 24 + 1);
  EXPECT_EQ(end->Top(), (bar.ClientRect().Height() - end->Height()) / 2 + bar.ClientRect().Top);
  EXPECT_EQ(bar.ToolbarControlCount(), 4);
  EXPECT_EQ(bar.ToolbarControls(3), end);
}

TEST(RzSpacerTest, AGroovedSpacerDrawsItsGroove) {
  TRzSpacer spacer(nullptr);
  spacer.setAutoFillBackground(true);
  // The picture is taken before the groove is switched on, so the two grabs can differ by nothing
  // but the groove.
  const QImage plain = spacer.grab().toImage();
  spacer.SetGrooved(true);
  EXPECT_TRUE(spacer.Grooved());
  EXPECT_NE(spacer.grab().toImage(), plain);
}

}  // namespace
