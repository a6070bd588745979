/*
 * Drives actions, image lists and a timer against live Qt objects. The action tests change a
 * TAction and read its QAction, or trigger the QAction and watch the handlers run; a TActionList
 * adds its own handlers and the images behind the icons. The image list tests check single pixels
 * of solid-coloured pictures, so a wrong mask or offset shows at once. The timer test runs on real
 * time and needs the event loop to turn while it waits.
 */
#include <gtest/gtest.h>

#include <QtCore/QDeadlineTimer>
#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QToolButton>

#include "platform/vcl/ActnList.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ImgList.h"

namespace {

// ---- Actions

TEST(ActionTest, PropertiesReachTheQtActionAndItsTriggerExecutes) {
  TComponent form(nullptr);
  auto* action = new TAction(&form);
  action->SetCaption("&Refresh");
  action->SetHint("Reload the data");
  action->SetShortCut(QKeySequence(Qt::Key_F5));
  QAction* qt = action->QtAction();
  EXPECT_EQ(qt->text(), QStringLiteral("&Refresh"));
  EXPECT_EQ(qt->toolTip(), QStringLiteral("Reload the data"));
  EXPECT_EQ(qt->shortcut(), QKeySequence(Qt::Key_F5));

  int executed = 0;
  action->OnExecute = [&](TObject* sender) {
    EXPECT_EQ(sender, action);
    ++executed;
  };
  // Triggering from the Qt side runs OnExecute with the TAction, not the QAction, as sender.
  qt->trigger();
  EXPECT_EQ(executed, 1);

  action->SetEnabled(false);
  EXPECT_FALSE(qt->isEnabled());
  EXPECT_FALSE(action->Execute());  // disabled: does nothing
  EXPECT_EQ(executed, 1);
  action->SetVisible(false);
  EXPECT_FALSE(qt->isVisible());
}

TEST(ActionTest, AButtonShowingTheActionExecutesItWhenClicked) {
  TComponent form(nullptr);
  TAction action(&form);
  action.SetCaption("Commit");
  int executed = 0;
  action.OnExecute = [&](TObject*) { ++executed; };
  QToolButton button;
  // The default action gives the button its text and enabled state, and a click on the button
  // triggers it.
  button.setDefaultAction(action.QtAction());
  button.show();
  EXPECT_EQ(button.text(), QStringLiteral("Commit"));
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(executed, 1);
  action.SetEnabled(false);
  EXPECT_FALSE(button.isEnabled());
}

TEST(ActionTest, CheckedChangesOnlyThroughAutoCheckOrItsSetter) {
  TComponent form(nullptr);
  TAction action(&form);
  action.SetChecked(true);
  EXPECT_TRUE(action.QtAction()->isChecked());
  action.QtAction()->trigger();  // Qt would toggle a checkable action
  EXPECT_TRUE(action.Checked());
  EXPECT_TRUE(action.QtAction()->isChecked());

  action.SetAutoCheck(true);
  // With AutoCheck on, the trigger flips the state from true to false, and the TAction and its
  // QAction stay in step.
  action.QtAction()->trigger();
  EXPECT_FALSE(action.Checked());
  EXPECT_FALSE(action.QtAction()->isChecked());
}

TEST(ActionTest, TheActionListHandlesUpdateAndExecuteFirst) {
  TComponent form(nullptr);
  TActionList list(&form);
  TAction a(&form), b(&form);
  a.SetActionList(&list);
  b.SetActionList(&list);
  EXPECT_EQ(list.ActionCount(), 2);
  // Index is the place in the list, in the order of joining: a is 0 and b is 1.
  EXPECT_EQ(b.Index(), 1);

  QStringList log;
  a.OnUpdate = [&](TObject*) { log << "a update"; };
  a.OnExecute = [&](TObject*) { log << "a execute"; };
  b.OnUpdate = [&](TObject* sender) {
    log << "b update";
    static_cast<TAction*>(sender)->SetEnabled(false);
  };
  list.OnUpdate = [&](TBasicAction* action, bool& handled) {
    log << "list update";
    // The count includes the entry just logged. In the first UpdateActions it is 1 for a and 2 for
    // b, so handled stays false and both actions' own OnUpdate run.
    handled = action == &b && log.count("list update") > 2;
  };
  list.OnExecute = [&](TBasicAction* action, bool& handled) {
    log << "list execute";
    // Leaving handled false lets the call go on to the action's own OnExecute.
    handled = false;
  };
  list.UpdateActions();
  EXPECT_EQ(log, (QStringList{"list update", "a update", "list update", "b update"}));
  EXPECT_FALSE(b.Enabled());

  log.clear();
  // Execute updates the action before running it, so a handler that disables the action in
  // OnUpdate is heard in time.
  EXPECT_TRUE(a.Execute());
  EXPECT_EQ(log, (QStringList{"list update", "a update", "list execute", "a execute"}));

  b.SetVisible(false);  // hidden actions are not updated
  log.clear();
  list.UpdateActions();
  EXPECT_EQ(log, (QStringList{"list update", "a update"}));

  b.SetActionList(nullptr);
  EXPECT_EQ(list.ActionCount(), 1);
}

// Format_RGB32 carries no transparency, so a clear pixel found in a list's image comes from the
// list's masking.
QImage Filled(int width, int height, QColor color) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(color);
  return image;
}

TEST(ActionTest, TheImageComesFromTheListsImagesAndFollowsThem) {
  TComponent form(nullptr);
  TActionList list(&form);
  auto* images = new TImageList(&form, 8, 8);
  images->Add(Filled(8, 8, Qt::red));
  TAction action(&form);
  action.SetActionList(&list);
  // The index may be set before there are images, and may point past the last one; the icon is
  // then null.
  action.SetImageIndex(1);
  list.SetImages(images);
  EXPECT_TRUE(action.QtAction()->icon().isNull());  // no image 1 yet
  // Adding image 1 is enough: the change travels from the image list through the action list to
  // the QAction, with no call on the action.
  images->Add(Filled(8, 8, Qt::blue));
  ASSERT_FALSE(action.QtAction()->icon().isNull());
  EXPECT_EQ(action.QtAction()->icon().pixmap(8, 8).toImage().pixelColor(3, 3), QColor(Qt::blue));

  delete images;  // the list lets go of images that are gone
  EXPECT_EQ(list.Images(), nullptr);
  EXPECT_TRUE(action.QtAction()->icon().isNull());
}

// ---- Image lists

TEST(ImageListTest, MasksMakeHolesAndAStripAddsOneImagePerWidth) {
  // Images are 4 wide, so the 12 wide strip below is cut into three.
  TImageList list(nullptr, 4, 4);
  QImage strip = Filled(12, 4, Qt::green);
  // Black in the mask keeps the picture's pixel and white makes it transparent.
  QImage mask = Filled(12, 4, Qt::black);
  mask.setPixelColor(1, 1, Qt::white);  // a hole in the first image
  mask.setPixelColor(9, 2, Qt::white);  // and one in the third
  // Add returns the index of the first image it added, here 0, not the number added.
  EXPECT_EQ(list.Add(strip, mask), 0);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Image(0).pixelColor(1, 1).alpha(), 0);
  EXPECT_EQ(list.Image(0).pixelColor(2, 1), QColor(Qt::green));
  EXPECT_EQ(list.Image(1).pixelColor(1, 1).alpha(), 255);
  // The third image starts at x = 8 in the strip, so the hole at (9, 2) is found at (1, 2).
  EXPECT_EQ(list.Image(2).pixelColor(1, 2).alpha(), 0);

  QImage glyph = Filled(4, 4, Qt::magenta);
  glyph.setPixelColor(0, 0, Qt::yellow);
  // clFuchsia is the same colour as Qt::magenta, so all but the yellow corner becomes transparent.
  EXPECT_EQ(list.AddMasked(glyph, clFuchsia), 3);
  EXPECT_EQ(list.Image(3).pixelColor(1, 1).alpha(), 0);
  EXPECT_EQ(list.Image(3).pixelColor(0, 0), QColor(Qt::yellow));
  // clDefault masks with the bottom-left pixel's colour.
  glyph.setPixelColor(0, 3, Qt::yellow);
  EXPECT_EQ(list.AddMasked(glyph, clDefault), 4);
  // The pixel at (0, 0) is still yellow from before and matches the new bottom-left one, so it is
  // cleared too, while the magenta now stays.
  EXPECT_EQ(list.Image(4).pixelColor(0, 0).alpha(), 0);
  EXPECT_EQ(list.Image(4).pixelColor(1, 1), QColor(Qt::magenta));

  EXPECT_EQ(list.Add(Filled(3, 4, Qt::red)), -1);  // narrower than one image
  // Three from the strip and two masked glyphs; the refused picture left the count alone.
  EXPECT_EQ(list.Count(), 5);
}

TEST(ImageListTest, DrawLeavesTheBackgroundWhereTheImageIsTransparent) {
  TImageList list(nullptr, 4, 4);
  QImage glyph = Filled(4, 4, Qt::blue);
  glyph.setPixelColor(0, 0, Qt::white);
  list.AddMasked(glyph, clWhite);

  QImage canvas = Filled(10, 10, Qt::gray);
  // The image's (0, 0) lands on (2, 3) of the canvas and its (1, 1) on (3, 4).
  list.Draw(&canvas, 2, 3, 0);
  EXPECT_EQ(canvas.pixelColor(2, 3), QColor(Qt::gray));
  EXPECT_EQ(canvas.pixelColor(3, 4), QColor(Qt::blue));
  EXPECT_EQ(canvas.pixelColor(1, 3), QColor(Qt::gray));
  list.Draw(&canvas, 0, 0, 7);  // no such image: nothing drawn
  EXPECT_EQ(canvas.pixelColor(0, 0), QColor(Qt::gray));

  // Disabled images are drawn grey and faint.
  QImage faint = Filled(4, 4, Qt::white);
  list.Draw(&faint, 0, 0, 0, false);
  const QColor c = faint.pixelColor(1, 1);
  // The image was pure blue, so equal red and blue show that its colour is gone. A value above the
  // grey of that blue, 39, shows the white background coming through.
  EXPECT_EQ(c.red(), c.blue());
  EXPECT_GT(c.red(), qGray(QColor(Qt::blue).rgb()));
}

TEST(ImageListTest, ChangesReachTheLinksAndBadIndexesAreRefused) {
  TImageList list(nullptr);
  EXPECT_EQ(list.Width(), 16);
  int changes = 0;
  {
    // The link lives in an inner scope so that it is destroyed before the list; it must leave the
    // list by itself, or the next change would call a dead object.
    TChangeLink link;
    link.OnChange = [&](TObject* sender) {
      EXPECT_EQ(sender, &list);
      ++changes;
    };
    list.RegisterChanges(&link);
    list.Add(Filled(16, 16, Qt::red));
    list.Replace(0, Filled(16, 16, Qt::blue));
    EXPECT_EQ(list.Image(0).pixelColor(0, 0), QColor(Qt::blue));
    list.SetSize(8, 8);  // a new size empties the list
    EXPECT_EQ(list.Count(), 0);
    // Add, Replace and SetSize each reported one change.
    EXPECT_EQ(changes, 3);
  }
  list.Add(Filled(8, 8, Qt::red));  // the freed link is no longer told
  EXPECT_EQ(changes, 3);

  // The list holds one image, so -1 and 1 lie just outside the one valid index, 0.
  for (int bad : {-1, 1}) {
    EXPECT_THROW(list.Image(bad), EInvalidOperation) << bad;
    EXPECT_THROW(list.Delete(bad), EInvalidOperation) << bad;
    EXPECT_THROW(list.Replace(bad, Filled(8, 8, Qt::red)), EInvalidOperation) << bad;
  }
  EXPECT_THROW(list.SetSize(0, 8), EInvalidOperation);
  list.Delete(0);
  EXPECT_EQ(list.Count(), 0);
}

// ---- Timers

TEST(TimerTest, FiresWhileEnabledWithAnIntervalAndAHandler) {
  TComponent form(nullptr);
  TTimer timer(&form);
  EXPECT_EQ(timer.Interval(), 1000u);
  EXPECT_FALSE(timer.Active());  // no handler yet
  int ticks = 0;
  timer.SetInterval(5);
  timer.SetOnTimer([&](TObject* sender) {
    EXPECT_EQ(sender, &timer);
    ++ticks;
  });
  EXPECT_TRUE(timer.Active());
  // Waits for two ticks, which shows the timer repeats, but gives up after five seconds instead of
  // hanging.
  QDeadlineTimer deadline(5000);
  while (ticks < 2 && !deadline.hasExpired()) QTest::qWait(5);
  EXPECT_GE(ticks, 2);

  timer.SetEnabled(false);
  EXPECT_FALSE(timer.Active());
  const int stopped = ticks;
  // Six intervals' worth of waiting, in which a timer still running would have ticked.
  QTest::qWait(30);
  EXPECT_EQ(ticks, stopped);
  // Enabled again first, so that the zero interval alone is what keeps the timer from being
  // active.
  timer.SetEnabled(true);
  timer.SetInterval(0);
  EXPECT_FALSE(timer.Active());
}

}  // namespace
