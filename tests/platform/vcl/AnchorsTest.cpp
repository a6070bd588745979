/*
 * Resizes a parent and checks where its anchored children end up. A child's bounds and anchors are
 * set while the parent has a known size, which fixes its distances to the edges; later sizes of
 * the parent are then compared with rectangles worked out by hand. The same rules are tried on a
 * panel and on a form resized as a window.
 */
#include <gtest/gtest.h>

#include "platform/vcl/Forms.h"
#include "tests/platform/vcl/ShownForm.h"

namespace {

using enum TAnchorKind;

struct AnchorCase {
  const char* name;
  TAnchors anchors;
  TRect grown;  // in a parent 100 wider and 60 taller
};

TEST(AnchorsTest, ControlsKeepTheirDistancesToTheAnchoredEdgesAndComeBackWhenThePanelShrinks) {
  const TRect start{10, 10, 60, 30};
  // The panel grows from 200 by 100 to 300 by 160. An edge anchored right or bottom moves by 100
  // or 60, so the right edge goes from 60 to 160; a control anchored on both sides stretches
  // instead of moving.
  const AnchorCase cases[] = {
      {"left top", {akLeft, akTop}, start},
      {"right bottom", {akRight, akBottom}, {110, 70, 160, 90}},
      {"all sides", {akLeft, akTop, akRight, akBottom}, {10, 10, 160, 90}},
      // Neither left nor right: the centre (35 of 200) stays at its share (52 of 300).
      {"top only", {akTop}, {27, 10, 77, 30}},
      {"left, top, right", {akLeft, akTop, akRight}, {10, 10, 160, 30}},
  };
  ShownForm w(400, 300);
  TCustomControl panel(nullptr, &w.form);
  panel.SetBounds(0, 0, 200, 100);
  std::vector<TCustomControl*> children;
  for (const AnchorCase& c : cases) {
    auto* child = new TCustomControl(&panel, &panel);
    // Given while the panel is 200 by 100, so the distances are 140 to the right edge and 70 to
    // the bottom.
    child->SetBounds(start.Left, start.Top, start.Width(), start.Height());
    child->SetAnchors(c.anchors);
    children.push_back(child);
  }
  panel.SetBounds(0, 0, 300, 160);
  for (size_t i = 0; i < children.size(); ++i) EXPECT_EQ(children[i]->BoundsRect(), cases[i].grown) << cases[i].name;
  // No drift: the distances are those of the bounds given, not of the last placing.
  panel.SetBounds(0, 0, 250, 130);
  panel.SetBounds(0, 0, 200, 100);
  for (size_t i = 0; i < children.size(); ++i) EXPECT_EQ(children[i]->BoundsRect(), start) << cases[i].name;
}

TEST(AnchorsTest, NewBoundsAreKeptFromThenOnAndAlignedControlsIgnoreTheirAnchors) {
  ShownForm w(400, 300);
  TCustomControl panel(nullptr, &w.form);
  panel.SetBounds(0, 0, 200, 100);
  auto* button = new TCustomControl(&panel, &panel);
  button->SetBounds(120, 70, 75, 25);
  button->SetAnchors({akRight, akBottom});
  auto* strip = new TCustomControl(&panel, &panel);
  strip->SetBounds(0, 0, 200, 19);
  strip->SetAnchors({akRight, akBottom});
  strip->SetAlign(alTop);

  panel.SetBounds(0, 0, 300, 100);
  // The button was 5 from the right edge, so its right is now 295; the height did not change, so
  // neither did its top.
  EXPECT_EQ(button->BoundsRect(), (TRect{220, 70, 295, 95}));
  button->SetBounds(10, 70, 75, 25);  // 215 from the right edge now
  panel.SetBounds(0, 0, 400, 150);
  // 400 less 215 puts the right edge at 185, and the 5 kept from the bottom puts that edge at 145.
  EXPECT_EQ(button->BoundsRect(), (TRect{110, 120, 185, 145}));
  EXPECT_EQ(strip->BoundsRect(), (TRect{0, 0, 400, 19}));

  // The window itself, resized by the window system.
  TForm form(nullptr);
  form.resize(243, 254);
  auto* ok = new TCustomControl(&form, &form);
  ok->SetBounds(160, 221, 75, 25);
  // Right and bottom are both 8 from the form's edges: 243 - 235 and 254 - 246.
  ok->SetAnchors({akRight, akBottom});
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.resize(343, 300);
  // Handles the events the resize may have left queued before the bounds are read.
  QApplication::processEvents();
  EXPECT_EQ(ok->BoundsRect(), (TRect{260, 267, 335, 292}));
}

}  // namespace
