/*
 * Drives the status bar, progress bar and tool bar as a program would and compares the geometry,
 * state, pixels and events that come back. The status and tool bar tests build on a form of fixed
 * size, and the tool bar ones share a fixture with a bar and two image lists; the progress bar
 * stands alone without an owner. Clicks are simulated on the widgets and the handlers write to
 * locals, so those locals must outlive the clicks and paints that fill them.
 */
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include "platform/vcl/Bars.h"
#include "platform/vcl/Forms.h"
#include "tests/platform/vcl/ShownForm.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"

namespace {

// The first argument, 400, is the width the tests later expect of a bar that fills the form.
struct BarsForm : ShownForm {
  BarsForm() : ShownForm(400, 200) {}
};

// One flat colour per picture lets a single sampled pixel tell which image list an icon came from.
QImage Solid16(QColor color) {
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(color);
  return image;
}

TEST(StatusBarTest, PanelsStandSideBySideAndTheLastTakesTheRest) {
  BarsForm w;
  TStatusBar bar(&w.form, &w.form);
  // The bar lies along the bottom of the client area without any alignment being set here.
  EXPECT_EQ(bar.Top() + bar.Height(), w.form.ClientRect().Bottom);
  EXPECT_EQ(bar.Width(), 400);
  TStatusPanel* first = bar.AddPanel();
  first->SetWidth(120);
  first->SetText("Ready");
  TStatusPanel* last = bar.AddPanel();
  // The width of 10 has no effect on the last panel: its rectangle runs on to the bar's right edge
  // at 400.
  last->SetWidth(10);
  EXPECT_EQ(bar.PanelRect(0).Left, 0);
  EXPECT_EQ(bar.PanelRect(0).Width(), 120);
  // The first panel takes 0 to 120 and a gap of 2 follows, so the next one starts at 122.
  EXPECT_EQ(bar.PanelRect(1).Left, 122);
  EXPECT_EQ(bar.PanelRect(1).Right, 400);
  EXPECT_EQ(bar.Panels(0)->Text(), "Ready");
  EXPECT_THROW(bar.Panels(2), EListError);
  // Removing index 0 moves the second panel down to index 0, and the pointer to it stays good.
  bar.DeletePanel(0);
  EXPECT_EQ(bar.PanelCount(), 1);
  EXPECT_EQ(bar.Panels(0), last);
}

TEST(StatusBarTest, OwnerDrawPanelsAreDrawnByTheHandlerUnlessTheSimplePanelShows) {
  BarsForm w;
  TStatusBar bar(&w.form, &w.form);
  // This panel keeps the default style, so the handler must not be called for it.
  bar.AddPanel()->SetText("Text");
  TStatusPanel* drawnPanel = bar.AddPanel();
  drawnPanel->SetStyle(psOwnerDraw);
  std::vector<TStatusPanel*> drawn;
  bar.OnDrawPanel = [&](TStatusBar* sender, QPainter& canvas, TStatusPanel* panel, const TRect& rect) {
    EXPECT_EQ(sender, &bar);
    canvas.fillRect(rect.Left, rect.Top, rect.Width(), rect.Height(), Qt::green);
    drawn.push_back(panel);
  };
  // The grab paints before it returns, so the list of drawn panels is complete on the next line.
  const QImage shot = bar.grab().toImage();
  EXPECT_EQ(drawn, (std::vector{drawnPanel}));
  const TRect r = bar.PanelRect(1);
  // The sample lies 5 pixels in and at half height, clear of any border around the panel.
  EXPECT_EQ(shot.pixelColor(r.Left + 5, (r.Top + r.Bottom) / 2), QColor(Qt::green));

  // Without this the panel recorded by the first grab would make the last check fail.
  drawn.clear();
  bar.SetSimplePanel(true);
  bar.SetSimpleText("Loading...");
  bar.grab();
  EXPECT_TRUE(drawn.empty());
}

TEST(ProgressBarTest, PositionStaysWithinTheRangeAndSteps) {
  TProgressBar bar(nullptr);
  EXPECT_EQ(bar.Min(), 0);
  EXPECT_EQ(bar.Max(), 100);
  EXPECT_EQ(bar.Step(), 10);
  bar.StepIt();
  bar.StepIt();
  EXPECT_EQ(bar.Position(), 20);
  // 20 - 50 gives -30, which is held at the minimum of 0.
  bar.StepBy(-50);
  EXPECT_EQ(bar.Position(), 0);
  bar.SetPosition(500);
  EXPECT_EQ(bar.Position(), 100);
  // Lowering the maximum pulls the position along, here from 100 to 50.
  bar.SetMax(50);
  EXPECT_EQ(bar.Position(), 50);
  bar.SetMin(10);
  bar.SetStep(25);
  // 0 lies below the new minimum, so the position becomes 10, and one step of 25 then leads to 35.
  bar.SetPosition(0);
  EXPECT_EQ(bar.Position(), 10);
  bar.StepIt();
  EXPECT_EQ(bar.Position(), 35);
}

// Members are destroyed in reverse order, so both image lists go before the bar, which may still
// be using them. A bar therefore has to cope with its lists being freed first.
struct ToolBarForm : BarsForm {
  TToolBar bar{&form, &form};
  TImageList images{&form}, disabled{&form};
  ToolBarForm() {
    images.Add(Solid16(Qt::blue));
    disabled.Add(Solid16(Qt::gray));
  }
  // The form owns the button and the bar holds it, so the tests keep plain pointers and delete
  // none of them. The style is set after the button is on the bar, which means the bar must lay
  // itself out again when a style changes the width.
  TToolButton* Add(TToolButtonStyle style, bool grouped = false) {
    auto* button = new TToolButton(&form, &bar);
    button->SetStyle(style);
    button->SetGrouped(grouped);
    return button;
  }
};

TEST(ToolBarTest, ButtonsStandInARowInTheOrderAdded) {
  ToolBarForm w;
  EXPECT_EQ(w.bar.Top(), 0);
  EXPECT_EQ(w.bar.Width(), 400);
  TToolButton* a = w.Add(tbsButton);
  TToolButton* sep = w.Add(tbsSeparator);
  TToolButton* b = w.Add(tbsDropDown);
  TToolButton* c = w.Add(tbsCheck);
  ASSERT_EQ(w.bar.ButtonCount(), 4);
  EXPECT_EQ(w.bar.Buttons(2), b);
  EXPECT_EQ(a->Left(), 0);
  EXPECT_EQ(a->Width(), 23);
  EXPECT_EQ(a->Height(), 22);
  EXPECT_EQ(sep->Left(), 23);
  EXPECT_EQ(sep->Width(), 8);
  // 23 for the first button and 8 for the separator put this one at 31.
  EXPECT_EQ(b->Left(), 31);
  EXPECT_GT(b->Width(), 23);  // room for the arrow
  EXPECT_EQ(c->Left(), b->Left() + b->Width());
  // A hidden button takes no room.
  sep->SetVisible(false);
  // With the separator's 8 gone, the button moves from 31 back to 23.
  EXPECT_EQ(b->Left(), 23);
}

TEST(ToolBarTest, ImagesOfTheBarGiveTheButtonsNormalHotAndDisabledIcons) {
  ToolBarForm w;
  w.bar.SetFlat(true);
  TToolButton* button = w.Add(tbsButton);
  // The index is set while the bar has no image list, so the icon stays null until SetImages
  // supplies one. The buttons must pick up lists that arrive after them.
  button->SetImageIndex(0);
  EXPECT_TRUE(button->icon().isNull());
  EXPECT_TRUE(button->autoRaise());
  w.bar.SetImages(&w.images);
  // No owner is given because the test deletes this list itself further down.
  auto* hot = new TImageList(nullptr);
  hot->Add(Solid16(Qt::yellow));
  w.bar.SetHotImages(hot);
  w.bar.SetDisabledImages(&w.disabled);
  // The icon is fetched anew at each call, so the lambda also sees the icon as it is after a list
  // has been freed.
  const auto colour = [&](QIcon::Mode mode) { return button->icon().pixmap(16, 16, mode).toImage().pixelColor(8, 8); };
  EXPECT_EQ(colour(QIcon::Normal), QColor(Qt::blue));
  EXPECT_EQ(colour(QIcon::Active), QColor(Qt::yellow));
  EXPECT_EQ(colour(QIcon::Disabled), QColor(Qt::gray));
  // A freed list is forgotten.
  delete hot;
  EXPECT_EQ(w.bar.HotImages(), nullptr);
  EXPECT_EQ(colour(QIcon::Normal), QColor(Qt::blue));
}

TEST(ToolBarTest, GroupedCheckButtonsKeepOneDownAndClickInOrder) {
  ToolBarForm w;
  TToolButton* a = w.Add(tbsCheck, true);
  TToolButton* b = w.Add(tbsCheck, true);
  TToolButton* c = w.Add(tbsCheck, true);
  w.Add(tbsSeparator);
  TToolButton* other = w.Add(tbsCheck, true);  // a group of its own
  std::vector<TObject*> clicks;
  // All four handlers write to one list, which shows both the order of the clicks and that a
  // button released by its neighbour does not click.
  for (TToolButton* button : {a, b, c, other}) button->OnClick = [&](TObject* s) { clicks.push_back(s); };

  QTest::mouseClick(a, Qt::LeftButton);
  QTest::mouseClick(other, Qt::LeftButton);
  QTest::mouseClick(c, Qt::LeftButton);
  EXPECT_EQ(clicks, (std::vector<TObject*>{a, other, c}));
  EXPECT_FALSE(a->Down());
  EXPECT_TRUE(c->Down());
  // The separator ends the first group, so pressing c releases a but leaves this one down.
  EXPECT_TRUE(other->Down());
  // Clicking the down one keeps it down, unless the group may be all up.
  QTest::mouseClick(c, Qt::LeftButton);
  EXPECT_TRUE(c->Down());
  // Setting this on the button that is down is enough; a and b are left as they were.
  c->SetAllowAllUp(true);
  QTest::mouseClick(c, Qt::LeftButton);
  EXPECT_FALSE(c->Down());
  // Code keeps the rule too.
  a->SetDown(true);
  b->SetDown(true);
  EXPECT_FALSE(a->Down());
  EXPECT_TRUE(b->Down());
  EXPECT_TRUE(other->Down());
}

TEST(ToolBarTest, DropDownArrowOpensTheMenuAndTheButtonClicks) {
  ToolBarForm w;
  TToolButton* button = w.Add(tbsDropDown);
  TPopupMenu menu(&w.form);
  auto* item = new TMenuItem(&menu);
  item->MenuAction()->setText("Only");
  menu.Items()->Add(item);
  button->SetDropdownMenu(&menu);
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };

  QMenu* shown = nullptr;
  // The menu runs an event loop of its own inside the click, so its closing must be queued
  // beforehand. The timer fires in that loop, notes the popup and closes it, and then mouseClick
  // returns.
  QTimer::singleShot(0, [&] {
    shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (shown) shown->close();
  });
  // 4 pixels from the right edge is on the arrow; the later click, 4 pixels from the left, is on
  // the button's face.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() - 4, button->height() / 2));
  EXPECT_EQ(shown, menu.Menu());
  EXPECT_EQ(clicks, 0);
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
  EXPECT_EQ(clicks, 1);

  // A plain button opens its menu wherever it is pressed.
  TToolButton* plain = w.Add(tbsButton);
  plain->SetDropdownMenu(&menu);
  // Reset, or the popup seen the first time could satisfy the check below.
  shown = nullptr;
  QTimer::singleShot(0, [&] {
    shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (shown) shown->close();
  });
  QTest::mouseClick(plain, Qt::LeftButton, {}, QPoint(4, plain->height() / 2));
  EXPECT_EQ(shown, menu.Menu());
}

TEST(ToolBarTest, AFreedDropDownMenuIsForgotten) {
  ToolBarForm w;
  TToolButton* button = w.Add(tbsDropDown);
  auto* menu = new TPopupMenu(nullptr);
  menu->Items()->Add(new TMenuItem(menu));
  button->SetDropdownMenu(menu);
  delete menu;
  EXPECT_EQ(button->DropdownMenu(), nullptr);
  // No closing timer is queued here, so a menu that still opened would hold this click in its
  // loop.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() - 4, button->height() / 2));
  EXPECT_EQ(button->menu(), nullptr);
}

}  // namespace
