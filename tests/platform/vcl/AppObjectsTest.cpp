/*
 * Tests the application-wide objects: Application's handlers and run loop, Screen's forms and
 * cursor, the beep hook and the driven clock. Application and Screen are shared by the tests, so
 * the fixture puts back the handlers it saved, and form counts are compared with the count at the
 * start. Input, queued calls and posted messages are sent in, and the test then looks at what the
 * handlers recorded. Scope objects stand in for dialogs, sound and time, and hand back the real
 * thing when they end.
 */
#include <gtest/gtest.h>

#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include <algorithm>
#include <optional>
#include <stdexcept>

#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// Every test leaves the application's handlers as it found them.
struct ApplicationFixture : ::testing::Test {
  // Runs after the test body has returned, when handlers that captured its locals by reference
  // must no longer be called.
  void TearDown() override {
    Application().OnMessage = saved.OnMessage;
    Application().OnIdle = saved.OnIdle;
    Application().OnException = saved.OnException;
    Application().OnHint = saved.OnHint;
  }
  // The initializers copy the handlers while the fixture is constructed, before the test body can
  // replace them.
  struct {
    TMessageEvent OnMessage = Application().OnMessage;
    TIdleEvent OnIdle = Application().OnIdle;
    TExceptionEvent OnException = Application().OnException;
    TNotifyEvent OnHint = Application().OnHint;
  } saved;
};

using ApplicationEvents = ApplicationFixture;

TEST_F(ApplicationEvents, OnIdleRunsAgainWhileNotDone) {
  int idles = 0;
  QEventLoop loop;
  Application().OnIdle = [&](TObject* sender, bool& done) {
    EXPECT_EQ(sender, &Application());
    EXPECT_TRUE(done);
    // done arrives as true, so a handler that leaves it alone gets no further run at once. Here
    // runs 1 to 4 set it to false, which asks for another, and the fifth sets it to true and quits
    // the loop.
    done = ++idles >= 5;
    if (done) loop.quit();
  };
  // Without the idle runs asked for, nothing else would end the loop in time.
  QTimer::singleShot(5000, &loop, [&] { loop.exit(1); });
  // quit() gives 0, while the timeout above would give 1.
  EXPECT_EQ(loop.exec(), 0);
  EXPECT_EQ(idles, 5);
}

TEST_F(ApplicationEvents, WhatAHandlerRaisesGoesToOnException) {
  TForm form(nullptr);
  auto* button = new TButton(&form, &form);
  button->OnClick = [](TObject*) { throw EConvertError("'x' is not a valid integer value"); };
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QStringList seen;
  TObject* from = nullptr;
  Application().OnException = [&](TObject* sender, const Exception& e) {
    from = sender;
    seen << e.ClassName() + ": " + e.Message();
  };
  // The exception thrown in OnClick does not come out of this call; it is passed to OnException
  // with the button as sender.
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(seen, QStringList{"EConvertError: 'x' is not a valid integer value"});
  EXPECT_EQ(from, button);

  // Queued work outside any control: the application is the sender; other
  // exceptions come with their text; an abort is dropped.
  QMetaObject::invokeMethod(qApp, [] { throw std::runtime_error("disk full"); }, Qt::QueuedConnection);
  QMetaObject::invokeMethod(qApp, [] { throw EAbort(); }, Qt::QueuedConnection);
  // Both calls were only queued; they throw in here, while the queue is worked off.
  Application().ProcessMessages();
  // The runtime_error is reported under the class name Exception, and the EAbort added no entry.
  EXPECT_EQ(seen, (QStringList{"EConvertError: 'x' is not a valid integer value", "Exception: disk full"}));
  EXPECT_EQ(from, &Application());
}

TEST_F(ApplicationEvents, HandleExceptionWithoutOnExceptionShowsTheMessage) {
  // A handler set here would get the exception in place of the message dialog.
  Application().OnException = nullptr;
  Application().SetTitle("Fennmoor Quorvin 2.0.3");
  QList<TModalDialog> shown;
  // The hook answers mrOk for the dialogs, so the test does not wait for a user.
  TModalDialogHookScope hook([&](const TModalDialog& dialog) {
    shown << dialog;
    return mrOk;
  });
  try {
    throw Exception("Cannot load one or more application services!");
  } catch (...) {
    // The exception is not passed along: HandleException finds the one being handled, so it has to
    // be called inside the catch block.
    Application().HandleException(nullptr);
  }
  try {
    throw Exception("No period");
  } catch (...) {
    Application().HandleException(nullptr);
  }
  Application().HandleException(nullptr);  // outside a catch block: nothing
  ASSERT_EQ(shown.size(), 2);
  EXPECT_EQ(shown[0].Caption, "Fennmoor Quorvin 2.0.3");
  EXPECT_EQ(shown[0].Text, "Cannot load one or more application services!");
  // A full stop is added to a text that ends without punctuation; the first message ends in "!"
  // and stays as it was.
  EXPECT_EQ(shown[1].Text, "No period.");
}

TEST_F(ApplicationEvents, OnMessageSeesInputAndPostedMessagesAndMaySwallowThem) {
  TForm form(nullptr);
  form.SetBounds(50, 50, 200, 100);
  auto* edit = new TEdit(&form, &form);
  edit->SetBounds(10, 10, 100, 24);
  form.Show();
  form.activateWindow();
  // Key events need a focused control in an active window, so the test waits for activation before
  // setting the focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  edit->setFocus();

  std::vector<TMsg> messages;
  bool swallowKeys = false;
  Application().OnMessage = [&](TMsg& msg, bool& handled) {
    messages.push_back(msg);
    if (swallowKeys && (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP)) handled = true;
  };
  QTest::mouseClick(edit, Qt::LeftButton, Qt::ShiftModifier, QPoint(7, 9));
  // At least two: the checks cover the press and the release and leave room for other messages
  // after them.
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages[0].hwnd, edit->Handle());
  EXPECT_EQ(messages[0].message, WM_LBUTTONDOWN);
  EXPECT_EQ(messages[0].wParam, MK_LBUTTON | MK_SHIFT);
  // The position is packed with y in the high word and x in the low word, relative to the control:
  // (7, 9) gives 9 * 65536 + 7 = 589831.
  EXPECT_EQ(messages[0].lParam, LPARAM((9 << 16) | 7));
  EXPECT_EQ(messages[1].message, WM_LBUTTONUP);

  messages.clear();
  QTest::keyClick(edit, Qt::Key_A);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].message, WM_KEYDOWN);
  EXPECT_EQ(messages[0].wParam, WPARAM(Qt::Key_A));
  EXPECT_EQ(messages[1].message, WM_KEYUP);
  EXPECT_EQ(edit->text(), "a");
  swallowKeys = true;
  QTest::keyClick(edit, Qt::Key_B);
  // Setting handled stops the key before the control sees it, so no "b" is typed.
  EXPECT_EQ(edit->text(), "a");
  messages.clear();
  // With Alt held the key comes as WM_SYSKEYDOWN, which the swallowing test above does not match.
  // The Alt key may bring messages of its own, so the list is searched rather than compared.
  QTest::keyClick(edit, Qt::Key_F4, Qt::AltModifier);
  EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const TMsg& m) {
    return m.message == WM_SYSKEYDOWN && m.wParam == WPARAM(Qt::Key_F4);
  }));

  // Posted messages pass the hook before their window's dispatch.
  messages.clear();
  // PostMessage queues the message and returns; the hook sees it when ProcessMessages runs.
  ASSERT_TRUE(PostMessage(form.Handle(), WM_USER + 24, 3, 4));
  Application().ProcessMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].hwnd, form.Handle());
  EXPECT_EQ(messages[0].message, WM_USER + 24);
  EXPECT_EQ(messages[0].wParam, 3u);
  EXPECT_EQ(messages[0].lParam, 4);
}

TEST_F(ApplicationEvents, AMenuItemsHintBecomesTheApplicationsHint) {
  TPopupMenu menu(nullptr);
  auto* save = new TMenuItem(&menu);
  save->SetCaption("Save");
  save->SetHint("Saves the document");
  menu.Items()->Add(save);
  QStringList hints;
  Application().OnHint = [&](TObject* sender) {
    EXPECT_EQ(sender, &Application());
    hints << Application().Hint();
  };
  // Popup returns with the menu still open, so the test can move through it and close it.
  menu.Popup(100, 100);
  ASSERT_TRUE(menu.Menu()->isVisible());
  menu.Menu()->setActiveAction(save->MenuAction());  // as the mouse coming over it does
  menu.Menu()->close();
  ASSERT_FALSE(hints.isEmpty());
  // The first entry is checked because the hint may change again while the menu closes.
  EXPECT_EQ(hints.first(), "Saves the document");
}

TEST_F(ApplicationEvents, RunEndsWhenTheMainFormClosesAndNotAgainAfterTerminate) {
  auto* form = new TForm(nullptr);
  Application().SetMainForm(form);
  bool shown = false;
  form->OnShow = [&](TObject*) {
    shown = true;
    // Put off through the event loop, so that the form closes after OnShow has returned. With the
    // form as context, the call is dropped if the form is destroyed first.
    QTimer::singleShot(0, form, [form] { form->Close(); });
  };
  Application().Run();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(Application().Terminated());
  shown = false;
  Application().Run();  // terminated: returns at once
  EXPECT_FALSE(shown);
  form->Free();
  // Freeing the main form also clears the application's pointer to it, so nothing is left
  // dangling.
  EXPECT_EQ(Application().MainForm(), nullptr);
}

TEST(Screen, FormsInCreationOrderAndTheActiveOnes) {
  // Other forms may already exist, so positions and counts are taken relative to this number.
  const int before = Screen().FormCount();
  auto* first = new TForm(nullptr);
  TForm second(nullptr);
  ASSERT_EQ(Screen().FormCount(), before + 2);
  EXPECT_EQ(Screen().Forms(before), first);
  EXPECT_EQ(Screen().Forms(before + 1), &second);
  // The last valid index is before + 1; one past it raises instead of returning null.
  EXPECT_THROW(Screen().Forms(before + 2), EListError);
  first->Free();
  EXPECT_EQ(Screen().FormCount(), before + 1);

  auto* edit = new TEdit(&second, &second);
  second.Show();
  second.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&second));
  edit->setFocus();
  EXPECT_EQ(Screen().ActiveForm(), &second);
  EXPECT_EQ(Screen().ActiveControl(), edit);
  EXPECT_GT(Screen().Width(), 0);
  EXPECT_GT(Screen().Height(), 0);
}

TEST(Screen, TheCursorShowsOverEveryWindowUntilDefault) {
  Screen().SetCursor(crHourGlass);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // The second cursor replaces the first instead of stacking on it; otherwise the single return to
  // crDefault below would bring the hourglass back.
  Screen().SetCursor(crHandPoint);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
  EXPECT_EQ(Screen().Cursor(), crHandPoint);
  Screen().SetCursor(crDefault);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(MessageBeep, ATestHookHearsEveryBeep) {
  std::vector<uint32_t> beeps;
  {
    TMessageBeepHookScope hook([&](uint32_t type) { beeps.push_back(type); });
    MessageBeep();
    MessageBeep(0x30);
  }
  MessageBeep();  // the speaker's again
  // A call without an argument is heard as MB_OK, and the beep after the scope ended is not in the
  // list.
  EXPECT_EQ(beeps, (std::vector<uint32_t>{MB_OK, 0x30}));
}

TEST(DrivenClock, StepsFireTimersWithoutWaiting) {
  TDrivenClockScope clock;
  const uint32_t start = GetTickCount();
  TTimer timer(nullptr);
  timer.SetInterval(500);
  std::vector<uint32_t> fired;
  timer.SetOnTimer([&](TObject*) { fired.push_back(GetTickCount() - start); });
  // One short of the interval: the timer must not fire early.
  clock.Step(499);
  EXPECT_TRUE(fired.empty());
  clock.Step(1);
  EXPECT_EQ(fired, std::vector<uint32_t>{500});
  clock.Step(1100);
  // One step can pass several due times. The handler sees the clock at 1000 and then at 1500, not
  // at the step's end, which is 1600.
  EXPECT_EQ(fired, (std::vector<uint32_t>{500, 1000, 1500}));
  EXPECT_EQ(GetTickCount() - start, 1600u);

  // A change starts the interval anew; a disabled timer waits for nothing.
  timer.SetInterval(200);
  clock.Step(199);
  EXPECT_EQ(fired.size(), 3u);
  clock.Step(1);
  EXPECT_EQ(fired.back(), 1800u);
  timer.SetEnabled(false);
  EXPECT_FALSE(timer.Active());
  clock.Step(1000);
  // Three ticks at 500 and one at 200 make four; the disabled timer added none during the last
  // step.
  EXPECT_EQ(fired.size(), 4u);
}

TEST(DrivenClock, TimersFireInOrderOfTheirDueTimes) {
  QStringList fired;
  TTimer slow(nullptr), fast(nullptr), once(nullptr);
  slow.SetInterval(300);
  fast.SetInterval(200);
  once.SetInterval(250);
  slow.SetOnTimer([&](TObject*) { fired << "slow"; });
  fast.SetOnTimer([&](TObject*) { fired << "fast"; });
  once.SetOnTimer([&](TObject*) {
    fired << "once";
    once.SetEnabled(false);  // a handler that stops its own timer
  });
  EXPECT_TRUE(slow.Active());
  TDrivenClockScope clock;  // the running timers carry on on the driven clock
  EXPECT_TRUE(ClockDriven());
  // The ticks fall at 200 fast, 250 once, 300 slow and 400 fast. At 600 slow comes before fast,
  // since slow was armed again at 300 and fast at 400.
  clock.Step(600);
  // At 600 both are due: the one armed first fires first.
  EXPECT_EQ(fired, (QStringList{"fast", "once", "slow", "fast", "slow", "fast"}));
}

TEST(DrivenClock, RealTimeWhenNoTestDrivesIt) {
  // Held in an optional so that the driven clock can be ended while the timer lives on.
  std::optional<TDrivenClockScope> clock(std::in_place);
  TTimer timer(nullptr);
  timer.SetInterval(10);
  int fired = 0;
  timer.SetOnTimer([&](TObject*) { ++fired; });
  clock.reset();
  EXPECT_FALSE(ClockDriven());
  EXPECT_TRUE(timer.Active());  // back on a real timer
  // Read after the reset, so that both readings compared below come from the real clock.
  const uint32_t start = GetTickCount();
  // A loaded machine may run the real timer late: wait for it, not for a set time.
  for (int i = 0; i < 500 && fired == 0; ++i) QTest::qWait(10);
  EXPECT_GT(fired, 0);
  EXPECT_GE(GetTickCount() - start, 10u);
}

}  // namespace
