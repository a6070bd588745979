// Busy forms with real input through the application's message hook, the
// timer stepped on the driven clock.

#include <QtTest/QTest>
#include <memory>

#include "platform/vcl/Clock.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "shell/OVBusyForms_O.h"

namespace {
// A plain widget of the form: counts the mouse releases that reach it.
class TReleaseCounter : public QWidget {
 public:
  using QWidget::QWidget;
  int Releases = 0;

 protected:
  void mouseReleaseEvent(QMouseEvent*) override { ++Releases; }
};

// The edit takes the key input and the area the mouse input, so each form can be tested for both.
// Both raw pointers are children of form and are valid only while it lives.
struct TTestForm {
  explicit TTestForm(int left) : form(new TForm(nullptr)) {
    form->SetBounds(left, 10, 300, 200);
    edit = new TEdit(form.get(), form.get());
    edit->SetBounds(10, 10, 120, 24);
    area = new TReleaseCounter(form.get());
    area->setGeometry(10, 50, 200, 100);
    form->Show();
  }
  // The busy list knows a form by this 32-bit number made from its window handle, so registering
  // and unregistering must both use it.
  int32_t Key() const { return int32_t(form->Handle()); }
  std::unique_ptr<TForm> form;
  TEdit* edit;
  TReleaseCounter* area;
};
}  // namespace

class BusyFormsTest : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse, so the driven clock is in place
  // before busy exists and outlives it.
  TDrivenClockScope clock;
  QStringList dialogs;
  // Answers each modal dialog with OK and keeps its text, so an error message neither waits for a
  // user nor goes unnoticed.
  TModalDialogHookScope dialogHook{[this](const TModalDialog& d) {
    dialogs << d.Text;
    return int(mrOk);
  }};
  TOVBusyForms busy;
  TTestForm one{10}, other{400};
};

TEST_F(BusyFormsTest, KeysToABusyFormAreDroppedAndOnlyTheFirstLeftReleasePasses) {
  ASSERT_TRUE(busy.RegisterBusyForm(one.Key()));
  QTest::keyClicks(one.edit, QStringLiteral("ab"));
  QTest::keyClicks(other.edit, QStringLiteral("cd"));
  EXPECT_EQ(one.edit->text(), QString());
  EXPECT_EQ(other.edit->text(), QStringLiteral("cd"));
  // Three clicks give three releases on the busy form, but only the first left one is let through,
  // so the count ends at 1.
  QTest::mouseClick(one.area, Qt::LeftButton);
  QTest::mouseClick(one.area, Qt::LeftButton);
  QTest::mouseClick(one.area, Qt::RightButton);
  EXPECT_EQ(one.area->Releases, 1);
  QTest::mouseMove(one.area, QPoint(20, 20));
  EXPECT_EQ(Screen().Cursor(), crHourGlass);
  QTest::mouseClick(other.area, Qt::LeftButton);  // another form: untouched, default cursor
  QTest::mouseClick(other.area, Qt::LeftButton);
  EXPECT_EQ(other.area->Releases, 2);
  EXPECT_EQ(Screen().Cursor(), crDefault);
  EXPECT_TRUE(dialogs.isEmpty());
}

// The end is recorded at 10 ms, so the timer finds it 240 ms old at 250 and 490 ms old at 500.
// Only the second tick is past the limit, and until then the form still counts as an entry.
TEST_F(BusyFormsTest, TheCursorComesBackOneTimerPeriodAfterTheEndIsTwoHundredFiftyMillisecondsOld) {
  ASSERT_TRUE(busy.RegisterBusyForm(one.Key()));
  QTest::mouseMove(one.area, QPoint(30, 30));
  clock.Step(10);
  ASSERT_TRUE(busy.UnRegisterBusyForm(one.Key()));
  QTest::keyClicks(one.edit, QStringLiteral("x"));  // ended: keys pass again
  EXPECT_EQ(one.edit->text(), QStringLiteral("x"));
  EXPECT_EQ(Screen().Cursor(), crHourGlass);
  clock.Step(250);  // the timer at 250: only 240 ms old
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(busy.Count(), 1);
  EXPECT_EQ(Screen().Cursor(), crHourGlass);
  clock.Step(250);  // at 500: removed, and its message sets the default cursor
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(busy.Count(), 0);
  EXPECT_EQ(Screen().Cursor(), crDefault);
}

TEST_F(BusyFormsTest, ReRegisteringAnEndedFormIsNoErrorButRegisteringTwiceIs) {
  ASSERT_TRUE(busy.RegisterBusyForm(one.Key()));
  ASSERT_TRUE(busy.UnRegisterBusyForm(one.Key()));
  // Only 100 ms pass, less than one timer period, so the ended entry is still listed. A count of 1
  // afterwards shows that it was taken up again and not doubled.
  clock.Step(100);
  EXPECT_TRUE(busy.RegisterBusyForm(one.Key()));
  EXPECT_EQ(busy.Count(), 1);
  EXPECT_TRUE(dialogs.isEmpty());
  EXPECT_FALSE(busy.RegisterBusyForm(one.Key()));
  // The other form was never registered, so ending it is refused with a message of its own.
  EXPECT_FALSE(busy.UnRegisterBusyForm(other.Key()));
  EXPECT_EQ(dialogs, QStringList({WithQtLineBreaks("Internal Error in RegisterBusyForm!\r\rForm already registered."),
                                  WithQtLineBreaks("Internal Error in UnRegisterBusyForm!\r\rForm not registered.")}));
}
