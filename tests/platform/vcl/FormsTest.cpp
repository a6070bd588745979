/*
 * Checks forms as windows: floating and docking, size limits, closing, modal runs, and placement
 * on the screen. TLogForm records its events in order, and its fields steer the answers to a
 * close, so tests compare whole event sequences. Modal tests install a hook through
 * TModalDialogHookScope, which answers in place of a user; without a hook, a timer has to end the
 * modal loop. Forms freed by their own close are watched through a QPointer, since they go away
 * only when posted events are delivered.
 */
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QPushButton>

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"

namespace {

// A form that writes its events into a log.
class TLogForm : public TForm {
  OV_CLASS(TLogForm, TForm)
 public:
  explicit TLogForm(TComponent* owner) : TForm(owner) {
    OnShow = [this](TObject* sender) { log << (sender == this ? "show" : "show from another"); };
    OnHide = [this](TObject*) { log << "hide"; };
    OnCloseQuery = [this](TObject*, bool& canClose) {
      log << "closequery";
      // The count is compared before it is lowered. With refusals at 1, the first query compares 1
      // and refuses, and the second compares 0 and lets the form close.
      canClose = refusals-- <= 0;
    };
    OnClose = [this](TObject*, TCloseAction& action) {
      log << "close";
      action = closeAction;
    };
  }
  // This is the text the modal hook receives along with the caption.
  QString DialogText() const override { return text; }

  QStringList log;
  int refusals = 0;
  TCloseAction closeAction = caHide;
  QString text = "Save changes?";
};

TEST(FormTest, FloatsAsAWindowOrDocksIntoAHost) {
  TForm host(nullptr);
  TForm form(&host);
  EXPECT_TRUE(form.Floating());
  EXPECT_FALSE(form.Visible());  // shown on purpose only
  form.SetBorderStyle(bsToolWindow);
  // The window type shares its value with the hint flags, so it is masked out before comparing.
  EXPECT_EQ(form.windowFlags() & Qt::WindowType_Mask, Qt::Tool);

  form.Show();
  // Qt hides a widget when its parent changes, so the form has to show itself again to stay
  // visible after docking.
  form.SetParentWidget(&host);
  EXPECT_FALSE(form.Floating());
  EXPECT_EQ(form.parentWidget(), &host);
  EXPECT_TRUE(form.Visible());  // stays visible where it moved
  form.SetAlign(alClient);
  // The form is aligned to the client area, so resizing the host alone must resize it.
  host.SetBounds(0, 0, 320, 240);
  EXPECT_EQ(form.BoundsRect(), (TRect{0, 0, 320, 240}));

  form.SetParentWidget(nullptr);
  EXPECT_TRUE(form.Floating());
  // The tool window style was chosen before docking and has to be applied again once the form
  // floats.
  EXPECT_EQ(form.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_TRUE(form.isVisible());
}

TEST(FormTest, AnAppWindowKeepsItsTaskbarButtonAsAToolWindow) {
  TForm form(nullptr);
  form.SetBorderStyle(bsSizeToolWin);
  form.SetAppWindow(true);
  EXPECT_EQ(form.windowFlags() & Qt::WindowType_Mask, Qt::Window);  // a tool window would skip the taskbar
  form.SetFormStyle(fsStayOnTop);
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  // The border style was kept all along, so without the app window setting the form turns back
  // into a tool window.
  form.SetAppWindow(false);
  EXPECT_EQ(form.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
}

TEST(FormTest, SizeLimitsHoldForEveryResize) {
  TForm form(nullptr);
  form.SetConstraints({100, 80, 400, 300});
  struct Case {
    int width, height, expectedWidth, expectedHeight;
  } cases[] = {{50, 50, 100, 80}, {1000, 1000, 400, 300}, {200, 150, 200, 150}, {0, 2000, 100, 300}};
  for (const Case& c : cases) {
    form.SetBounds(10, 10, c.width, c.height);
    EXPECT_EQ(form.Width(), c.expectedWidth) << c.width;
    EXPECT_EQ(form.Height(), c.expectedHeight) << c.height;
    form.resize(c.width, c.height);  // as the window system would
    EXPECT_EQ(form.size(), QSize(c.expectedWidth, c.expectedHeight)) << c.width;
  }
  // The window system is told too.
  EXPECT_EQ(form.minimumSize(), QSize(100, 80));
  EXPECT_EQ(form.maximumSize(), QSize(400, 300));
  // Empty constraints hold zeros, which mean no limit, so even a width of 20 goes through.
  form.SetConstraints({});
  form.SetBounds(0, 0, 20, 2000);
  EXPECT_EQ(form.size(), QSize(20, 2000));
}

TEST(FormTest, CloseAsksThenActsOnTheCloseAction) {
  struct Case {
    const char* what;
    int refusals;
    TCloseAction action;
    bool visibleAfter;
    // The handlers run in the order query, close, hide, and the log ends where the close stopped:
    // a refusal keeps OnClose from running, and caNone keeps the form from hiding.
    QStringList log;
  } cases[] = {
      {"hide", 0, caHide, false, {"closequery", "close", "hide"}},
      {"refused", 1, caHide, true, {"closequery"}},
      {"kept", 0, caNone, true, {"closequery", "close"}},
  };
  for (const Case& c : cases) {
    TLogForm form(nullptr);
    form.Show();
    EXPECT_EQ(form.log, QStringList{"show"}) << c.what;
    // The entry from showing is dropped, so that the log holds only what Close causes.
    form.log.clear();
    form.refusals = c.refusals;
    form.closeAction = c.action;
    form.Close();
    EXPECT_EQ(form.isVisible(), c.visibleAfter) << c.what;
    EXPECT_EQ(form.log, c.log) << c.what;
  }
}

TEST(FormTest, CaFreeFreesTheFormAfterTheHandlerReturned) {
  TComponent owner(nullptr);
  auto* form = new TLogForm(&owner);
  QPointer<QWidget> watch(form);
  form->closeAction = caFree;
  form->Show();
  form->Close();
  EXPECT_FALSE(watch.isNull());  // still there for the rest of the handler
  // The free was posted by the close and happens here, when posted events are delivered. The form
  // also leaves its owner, so the owner holds no pointer to a deleted form.
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(watch.isNull());
  EXPECT_EQ(owner.ComponentCount(), 0);
}

// Swallows the title bar's close as a form that closes only on request does.
class TStubbornForm : public TLogForm {
  OV_CLASS(TStubbornForm, TLogForm)
 public:
  using TLogForm::TLogForm;
  void WndProc(TMessage& message) override {
    // The low four bits of a system command are used by Windows itself and must be masked off
    // before comparing. Returning without the base call ends the message here, so the close never
    // starts.
    if (message.Msg == WM_SYSCOMMAND && (message.WParam & 0xFFF0) == SC_CLOSE && swallow) return;
    TLogForm::WndProc(message);
  }
  bool swallow = true;
};

TEST(FormTest, TheWindowSystemsCloseGoesThroughTheSystemCommand) {
  TStubbornForm form(nullptr);
  form.Show();
  // The window handle exists because the form was shown first; closing it takes the path of the
  // title bar button.
  form.windowHandle()->close();  // not through Close
  EXPECT_TRUE(form.isVisible());
  // The filter matches on part of the text, so it finds both "closequery" and "close" and leaves
  // out the entries for showing and hiding.
  EXPECT_TRUE(form.log.filter("close").isEmpty());
  form.swallow = false;
  form.windowHandle()->close();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.log.filter("close"), (QStringList{"closequery", "close"}));
  form.Show();
  form.swallow = true;
  form.Close();  // a close on request is no system command
  EXPECT_FALSE(form.isVisible());
}

TEST(FormTest, BorderIconsPositionsAndScreenPlaces) {
  TForm form(nullptr);
  EXPECT_TRUE(form.BorderIcons().Contains(biSystemMenu));
  form.SetBorderIcons({});
  EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::CustomizeWindowHint));
  form.SetBorderStyle(bsSizeToolWin);
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::Tool));
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::CustomizeWindowHint));  // still without buttons

  form.SetBounds(0, 0, 120, 80);
  form.SetPosition(poDesktopCenter);
  form.Show();
  const QRect screen = form.screen()->availableGeometry();
  // Halving whole pixel sizes can round either way, hence the tolerance of one pixel.
  EXPECT_LE(std::abs(form.frameGeometry().center().x() - screen.center().x()), 1);
  EXPECT_EQ(form.ClientOrigin().X, form.mapToGlobal(QPoint(0, 0)).x());

  // The inner form has no owner but is a child widget of the outer one, so its bounds count from
  // the outer client area.
  auto* inner = new TForm(nullptr, &form);
  inner->SetBounds(30, 20, 40, 30);
  inner->Show();
  const QPoint spot = inner->mapToGlobal(QPoint(5, 5));
  // Both forms cover this point on the screen; the inner one is found, not its parent.
  EXPECT_EQ(FindControlAtPos({spot.x(), spot.y()}), inner);
  EXPECT_EQ(inner->ClientOrigin().X, form.ClientOrigin().X + 30);
  EXPECT_EQ(FindControlAtPos({screen.right() + 500, 0}), nullptr);
}

TEST(FormTest, FormsAreCreatedThroughTheirClassReference) {
  TComponent owner(nullptr);
  const TFormClass cls = TFormClass::Of<TLogForm>();
  TForm* form = cls.Create(&owner);
  // The class reference carries the real type, so Create yields the derived form although it
  // returns a TForm pointer.
  ASSERT_TRUE(dynamic_cast<TLogForm*>(form));
  EXPECT_TRUE(form->InheritsFromName(u"TForm"));
  EXPECT_EQ(form->Owner(), &owner);
}

// ---- ShowModal and the modal-dialog hook

TEST(ModalFormTest, TheHookAnswersAndReadsCaptionAndText) {
  TLogForm form(nullptr);
  form.SetCaption("Confirm");
  std::vector<TModalDialog> seen;
  bool visibleWhileAsked = false;
  TModalDialogHookScope hook([&](const TModalDialog& d) {
    seen.push_back(d);
    // Visibility is noted while the hook runs, because the form is hidden again by the time
    // ShowModal returns.
    visibleWhileAsked = d.Window && d.Window->isVisible();
    EXPECT_TRUE(form.Modal());
    return mrYes;
  });
  EXPECT_EQ(form.ShowModal(), mrYes);
  EXPECT_EQ(form.ModalResult(), mrYes);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Caption, QStringLiteral("Confirm"));
  EXPECT_EQ(seen[0].Text, QStringLiteral("Save changes?"));
  EXPECT_EQ(seen[0].Window, &form);
  EXPECT_TRUE(visibleWhileAsked);
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(form.Modal());
  // A hook's answer closes the form by the usual path, so the close query and the close handler
  // still run.
  EXPECT_EQ(form.log, (QStringList{"show", "closequery", "close", "hide"}));
}

TEST(ModalFormTest, AHookMayAnswerThroughTheFormAndIsAskedAgainWhenItStaysOpen) {
  TLogForm form(nullptr);
  auto* ok = new QPushButton("OK", &form);
  ok->setObjectName("OkButton");
  QObject::connect(ok, &QPushButton::clicked, [&] { form.SetModalResult(mrOk); });
  // The click sets mrOk, but the close query refuses once. The form stays open, and the hook is
  // asked a second time, which leads to mrAbort.
  form.refusals = 1;  // the first answer does not close it
  QList<int> results;
  TModalDialogHookScope hook([&](const TModalDialog& d) {
    if (results.isEmpty())
      QTest::mouseClick(d.Window->findChild<QPushButton*>("OkButton"), Qt::LeftButton);
    else
      form.SetModalResult(mrAbort);
    results << form.ModalResult();
    // With mrNone the hook leaves the answer to the result set on the form itself.
    return mrNone;
  });
  EXPECT_EQ(form.ShowModal(), mrAbort);
  EXPECT_EQ(results, (QList<int>{mrOk, mrAbort}));
}

TEST(ModalFormTest, WithoutAHookTheModalLoopRunsUntilAResult) {
  // Setting a hook returns the one before it. This both clears the hook and stops the test early
  // if one was left, as it would answer instead of the loop.
  ASSERT_FALSE(SetModalDialogHook({}));  // no hook left over by another test
  TLogForm form(nullptr);
  // The timer can fire only once events are processed, which is inside the modal loop that
  // ShowModal starts.
  QTimer::singleShot(0, &form, [&] { form.SetModalResult(mrRetry); });
  EXPECT_EQ(form.ShowModal(), mrRetry);

  QTimer::singleShot(0, &form, [&] { form.Close(); });  // closing a modal form cancels it
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_FALSE(form.isVisible());
}

TEST(ModalFormTest, AVisibleFormCannotBecomeModal) {
  TForm form(nullptr);
  form.Show();
  // With a hook present, a call that failed to raise would return at once instead of waiting in a
  // modal loop.
  TModalDialogHookScope hook([](const TModalDialog&) { return mrOk; });
  EXPECT_THROW(form.ShowModal(), EInvalidOperation);
}

TEST(ModalFormTest, AFormFreedByItsCloseIsFreedOnlyAfterShowModal) {
  auto* form = new TLogForm(nullptr);
  QPointer<QWidget> watch(form);
  form->closeAction = caFree;
  TModalDialogHookScope hook([](const TModalDialog&) { return mrOk; });
  EXPECT_EQ(form->ShowModal(), mrOk);
  // ShowModal still needs the form to read its result, so the free waits for the next delivery of
  // posted events.
  EXPECT_FALSE(watch.isNull());
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(watch.isNull());
}

TEST(ModalDialogHookTest, RunModalDialogGoesThroughTheHookOrShowsForReal) {
  ASSERT_FALSE(SetModalDialogHook({}));
  // Without a hook the function passed in runs, and its return value is the answer. With the hook
  // below it is skipped, which is why mrNo comes back and not mrIgnore.
  EXPECT_EQ(RunModalDialog({"Title", "Text"}, [] { return mrIgnore; }), mrIgnore);
  {
    QStringList texts;
    TModalDialogHookScope hook([&](const TModalDialog& d) {
      texts << d.Caption + ": " + d.Text;
      return mrNo;
    });
    EXPECT_EQ(RunModalDialog({"Title", "Text"}, [] { return mrIgnore; }), mrNo);
    EXPECT_EQ(texts, QStringList{"Title: Text"});
  }
  EXPECT_FALSE(SetModalDialogHook({}));  // the scope put the empty hook back
}

}  // namespace

namespace {

// A window shows where it was placed; one that would stand off the screen is
// brought back onto it when it first shows.
TEST(FormPlacement, AStoredPlaceIsKeptAndOneOffTheScreenComesBackOntoIt) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const struct {
    QPoint stored;
    bool kept;  // else moved onto the screen
  } cases[] = {
      {{120, 80}, true},
      {{10, 10}, true},
      {{screen.right() + 500, screen.bottom() + 400}, false},
      {{-900, -700}, false},
      {{screen.right() - 100, 50}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored.x() << "," << c.stored.y());
    TForm form(nullptr);
    form.SetBounds(c.stored.x(), c.stored.y(), 300, 200);
    // Until the form is shown, the stored place reads back unchanged, even when it lies off the
    // screen; the correction comes with Show.
    EXPECT_EQ(form.Left(), c.stored.x());
    EXPECT_EQ(form.Top(), c.stored.y());
    form.Show();
    // The frame's size and place are reliable only once the window system has put the window up.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(screen.contains(form.geometry()));
    EXPECT_GE(form.frameGeometry().top(), screen.top() - 4) << "the title bar on the screen";
    if (c.kept) {
      // Left and Top are the frame's, set and read alike.
      EXPECT_EQ(form.frameGeometry().topLeft(), c.stored);
      EXPECT_EQ(QPoint(form.Left(), form.Top()), c.stored);
    }
    EXPECT_EQ(form.size(), QSize(300, 200));
    // Set from what it reads, a shown form stays where it is.
    const QRect frame = form.frameGeometry(), client = form.geometry();
    // If Left and Top were read from the client area but set for the frame, each such round would
    // shift the form by the width of its border and title bar.
    form.SetBounds(form.Left(), form.Top(), form.Width(), form.Height());
    EXPECT_EQ(form.frameGeometry(), frame);
    EXPECT_EQ(form.geometry(), client);
    form.SetBounds(150, 120, 300, 200);
    EXPECT_EQ(form.frameGeometry().topLeft(), QPoint(150, 120));
    EXPECT_EQ(QPoint(form.Left(), form.Top()), QPoint(150, 120));
  }
}

}  // namespace
