/*
 * Opens message dialogs and checks their captions, buttons, layout and results without a user. A
 * DialogRecorder has to exist before the dialog call: its hook runs while the dialog is on screen,
 * stores a snapshot of it and then answers it by a click, a key, the close box or a direct result.
 * After the call returns, the test compares the result and the snapshots, kept in call order, with
 * what it expects. Expected sizes are worked out in dialog units from the font of the message
 * form, so they hold for different fonts.
 */
#include <gtest/gtest.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtTest/QTest>
#include <functional>
#include <vector>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "controls/OVTreeView_CMP.h"
#include "platform/vcl/Help.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// What a shown dialog looked like, read while it was on screen.
struct TShownDialog {
  QString caption;
  QString text;
  std::vector<QString> buttons;  // names, left to right
  std::vector<QString> captions;
  std::vector<QRect> buttonRects;
  // Names of the buttons marked Default and Cancel; empty when no button has that mark.
  QString defaultButton;
  QString cancelButton;
  bool hasImage = false;
  QRect imageRect;
  QRect messageRect;
  QSize clientSize;
  bool fixedSize = false;
};

// The right() and bottom() of a QRect are the last pixel inside, one less than left plus width or
// top plus height; hence the + 1 in the layout checks.
QRect Rect(const TControl& control) { return {control.Left(), control.Top(), control.Width(), control.Height()}; }

// Walks the form's components, so the buttons are stored in component order and the three button
// vectors share their indices. A window that is no TMessageForm gives caption and text alone. The
// label checks in here count against the test that opened the dialog.
TShownDialog Read(const TModalDialog& dialog) {
  TShownDialog shown;
  shown.caption = dialog.Caption;
  shown.text = dialog.Text;
  auto* form = dynamic_cast<TMessageForm*>(dialog.Window);
  if (!form) return shown;
  shown.clientSize = form->size();
  shown.fixedSize = form->minimumSize() == form->maximumSize();
  for (int i = 0; i < form->ComponentCount(); ++i) {
    TComponent* component = form->Components(i);
    if (auto* button = dynamic_cast<TButton*>(component)) {
      shown.buttons.push_back(button->Name());
      shown.captions.push_back(button->Caption());
      shown.buttonRects.push_back(Rect(*button));
      if (button->Default()) shown.defaultButton = button->Name();
      if (button->Cancel()) shown.cancelButton = button->Name();
    } else if (auto* image = dynamic_cast<TOVImage*>(component)) {
      shown.hasImage = !image->Picture().isNull() && image->Name() == "Image";
      shown.imageRect = Rect(*image);
    } else if (auto* label = dynamic_cast<TLabel*>(component)) {
      EXPECT_EQ(label->Name(), "Message");
      EXPECT_TRUE(label->WordWrap());
      shown.messageRect = Rect(*label);
    }
  }
  return shown;
}

// Null when the window is no TMessageForm, when no component has the name, or when that component
// is no button.
TButton* FindButton(QWidget* window, const QString& name) {
  auto* form = dynamic_cast<TMessageForm*>(window);
  return form ? dynamic_cast<TButton*>(form->FindComponent(name)) : nullptr;
}

// Records every dialog shown while it lives and answers it with answer
// (which may click the dialog and give mrNone); by default the dialog is
// closed by its close box.
class DialogRecorder {
 public:
  using TAnswer = std::function<int(const TModalDialog&)>;
  // The snapshot is taken first, because the answer may close the dialog. Returning mrNone leaves
  // the result to the dialog itself; after its close box that is mrCancel.
  explicit DialogRecorder(TAnswer answer = {})
      : m_answer(std::move(answer)), m_hook([this](const TModalDialog& dialog) {
          shown.push_back(Read(dialog));
          if (m_answer) return m_answer(dialog);
          dialog.Window->close();
          return mrNone;
        }) {}

  std::vector<TShownDialog> shown;

 private:
  // Must stay declared before m_hook: members are built in this order and destroyed in reverse, so
  // the hook does not outlive the answer it calls.
  TAnswer m_answer;
  TModalDialogHookScope m_hook;
};

// Clicks the named button of the dialog.
DialogRecorder::TAnswer Clicking(const QString& name) {
  // name is captured by value, since the returned function runs later, when the argument may be
  // gone.
  return [name](const TModalDialog& dialog) {
    TButton* button = FindButton(dialog.Window, name);
    EXPECT_NE(button, nullptr) << name.toStdString();
    if (button) QTest::mouseClick(button, Qt::LeftButton);
    return mrNone;
  };
}

// Dialog units of the dialogs' font in pixels: a quarter of the average
// letter's width, an eighth of the line height.
struct TDialogUnits {
  TDialogUnits() {
    const QFontMetrics metrics(TMessageForm(nullptr).font());
    charWidth = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52;
    lineHeight = metrics.height();
  }
  // Adding half the divisor rounds to the nearest pixel. With a charWidth of 7, 10 units give (70
  // + 2) / 4 = 18 and 50 units (350 + 2) / 4 = 88; with a lineHeight of 16, 14 vertical units give
  // (224 + 4) / 8 = 28.
  int Horizontal(int units) const { return (units * charWidth + 2) / 4; }
  int Vertical(int units) const { return (units * lineHeight + 4) / 8; }
  int TextWidth(const QString& text) const { return QFontMetrics(TMessageForm(nullptr).font()).horizontalAdvance(text); }
  int charWidth;
  int lineHeight;
};

TEST(LocMessageDlg, EachTypeHasItsCaptionAndIcon) {
  QGuiApplication::setApplicationDisplayName("Planner");
  struct Case {
    TMsgDlgType type;
    QString caption;
    bool icon;
  };
  const Case cases[] = {
      {mtWarning, "Warning", true},        {mtError, "Error", true},     {mtInformation, "Information", true},
      {mtConfirmation, "Confirmation", true}, {mtCustom, "Planner", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption.toStdString());
    DialogRecorder recorder;
    // Nothing is clicked here, the recorder uses the close box, so mrCancel comes back although OK
    // is the one button.
    EXPECT_EQ(LocMessageDlg("Stock is low.", c.type, {mbOK}, 0), mrCancel);
    ASSERT_EQ(recorder.shown.size(), 1u);
    const TShownDialog& d = recorder.shown[0];
    EXPECT_EQ(d.caption, c.caption);
    EXPECT_EQ(d.text, "Stock is low.");
    EXPECT_EQ(d.hasImage, c.icon);
    EXPECT_TRUE(d.fixedSize);
    const TDialogUnits du;
    const QPoint margins(du.Horizontal(8), du.Vertical(8));
    EXPECT_EQ(d.messageRect.top(), margins.y());
    if (c.icon) {
      EXPECT_EQ(d.imageRect, QRect(margins, QSize(32, 32)));
      // The text stands right of the icon, 10 dialog units apart.
      EXPECT_EQ(d.messageRect.left(), margins.x() + 32 + du.Horizontal(10));
      // The single line of text is lower than the icon, so the icon sets the height. With a line
      // height of 16 that is two margins of 16, the icon's 32, a gap of 20 and a button of 28,
      // together 112.
      EXPECT_EQ(d.clientSize.height(), 2 * margins.y() + 32 + du.Vertical(10) + du.Vertical(14));
    } else {
      EXPECT_EQ(d.messageRect.left(), margins.x());
    }
  }
  QGuiApplication::setApplicationDisplayName(QString());
}

TEST(LocMessageDlg, ButtonsDefaultAndCancelFollowTheSet) {
  struct Case {
    TMsgDlgButtons buttons;
    std::vector<QString> names;
    std::vector<QString> captions;
    QString defaultButton;
    QString cancelButton;
  };
  // The row has a fixed order whatever the order in the set: OK, Cancel, Yes, No comes out as Yes,
  // No, OK, Cancel. OK is preferred to Yes as the default, and Retry serves when neither is there.
  // Cancel is preferred as the cancel button; without it No or OK takes that part. Abort, Ignore
  // and the All buttons take neither.
  const Case cases[] = {
      {{mbYes, mbNo}, {"Yes", "No"}, {"Yes", "No"}, "Yes", "No"},
      {{mbOK}, {"OK"}, {"OK"}, "OK", "OK"},
      {{mbYes, mbOK}, {"Yes", "OK"}, {"Yes", "OK"}, "OK", "OK"},
      {{mbNo, mbRetry}, {"No", "Retry"}, {"No", "Retry"}, "Retry", "No"},
      {{mbOK, mbCancel, mbYes, mbNo}, {"Yes", "No", "OK", "Cancel"}, {"Yes", "No", "OK", "Cancel"}, "OK", "Cancel"},
      {{mbAbort, mbRetry, mbIgnore}, {"Abort", "Retry", "Ignore"}, {"Abort", "Retry", "Ignore"}, "Retry", ""},
      {{mbAll, mbNoToAll, mbYesToAll, mbHelp},
       {"All", "NoToAll", "YesToAll", "Help"},
       {"All", "No to All", "Yes to All", "Help"},
       "",
       ""},
      {{}, {}, {}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names.empty() ? std::string("none") : c.names[0].toStdString());
    DialogRecorder recorder;
    LocMessageDlg("Continue?", mtConfirmation, c.buttons, 0);
    ASSERT_EQ(recorder.shown.size(), 1u);
    const TShownDialog& d = recorder.shown[0];
    EXPECT_EQ(d.buttons, c.names);
    EXPECT_EQ(d.captions, c.captions);
    EXPECT_EQ(d.defaultButton, c.defaultButton);
    EXPECT_EQ(d.cancelButton, c.cancelButton);
  }
}

TEST(LocMessageDlg, ReturnsTheResultOfTheButtonPressed) {
  // mbHelp is left out, as its button does not end the dialog.
  const TMsgDlgButtons all = {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll};
  // The results are written as numbers, so a changed value of an mr constant fails here.
  const std::pair<QString, int> cases[] = {
      {"Yes", 6}, {"No", 7},      {"OK", 1},      {"Cancel", 2},  {"Abort", 3},
      {"Retry", 4}, {"Ignore", 5}, {"All", 8}, {"NoToAll", 9}, {"YesToAll", 10},
  };
  for (const auto& [name, result] : cases) {
    DialogRecorder recorder(Clicking(name));
    EXPECT_EQ(LocMessageDlg("Which?", mtConfirmation, all, 0), result) << name.toStdString();
  }
  // The close box cancels.
  DialogRecorder closing;
  // The set has no Cancel button and the close box still gives mrCancel, while Escape on the same
  // set presses No, as the next test shows.
  EXPECT_EQ(LocMessageDlg("Save the plan?", mtConfirmation, {mbYes, mbNo}, 0), mrCancel);
}

TEST(LocMessageDlg, EnterPressesTheDefaultAndEscapeTheCancelButton) {
  const auto pressing = [](Qt::Key key) {
    return [key](const TModalDialog& dialog) {
      // The key is sent after the window has become active, so that it reaches a dialog that has
      // the focus.
      dialog.Window->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.Window));
      QTest::keyClick(dialog.Window, key);
      return mrNone;
    };
  };
  {
    DialogRecorder recorder(pressing(Qt::Key_Return));
    EXPECT_EQ(LocMessageDlg("Save the plan?", mtConfirmation, {mbYes, mbNo}, 0), mrYes);
  }
  {
    DialogRecorder recorder(pressing(Qt::Key_Escape));
    EXPECT_EQ(LocMessageDlg("Save the plan?", mtConfirmation, {mbYes, mbNo}, 0), mrNo);
  }
}

TEST(LocMessageDlg, ReturnPressesTheFocusedButton) {
  // Tabs from the first button to the named one, then presses key there.
  const auto tabbingTo = [](const QString& name, Qt::Key key) {
    return [name, key](const TModalDialog& dialog) {
      dialog.Window->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.Window));
      TButton* button = FindButton(dialog.Window, name);
      // Four tabs are enough for the three buttons of the largest set, and the limit ends the loop
      // if the button is not reached.
      for (int tabs = 0; tabs < 4 && QApplication::focusWidget() != button; ++tabs)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), button) << name.toStdString();
      QTest::keyClick(QApplication::focusWidget(), key);
      return mrNone;
    };
  };
  struct Case {
    TMsgDlgButtons buttons;
    const char* focused;
    Qt::Key key;
    int result;
  };
  // With Yes and No in the set the default is Yes, so mrNo shows that the focused button wins over
  // the default.
  const Case cases[] = {
      {{mbYes, mbNo}, "No", Qt::Key_Return, mrNo},
      {{mbYes, mbNo}, "No", Qt::Key_Enter, mrNo},
      {{mbYes, mbNo}, "Yes", Qt::Key_Return, mrYes},
      {{mbYes, mbNo, mbCancel}, "No", Qt::Key_Return, mrNo},
      {{mbOK, mbCancel}, "Cancel", Qt::Key_Enter, mrCancel},
      // Escape presses the cancel button wherever the focus is.
      {{mbYes, mbNo, mbCancel}, "Yes", Qt::Key_Escape, mrCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.focused) + " key " + std::to_string(c.key));
    DialogRecorder recorder(tabbingTo(c.focused, c.key));
    EXPECT_EQ(LocMessageDlg("Save the plan?", mtConfirmation, c.buttons, 0), c.result);
  }
}

TEST(LocMessageDlg, HelpButtonShowsHelpAndKeepsTheDialogOpen) {
  std::vector<std::pair<int, intptr_t>> helpCalls;
  // The handler refers to locals of this test, so the previous one is put back at the end.
  const THelpHandler previous = SetApplicationHelpHandler([&](int command, intptr_t data) {
    helpCalls.emplace_back(command, data);
    return true;
  });
  bool stillVisible = false;
  DialogRecorder recorder([&](const TModalDialog& dialog) {
    QTest::mouseClick(FindButton(dialog.Window, "Help"), Qt::LeftButton);
    // Read between the two clicks: Help must leave the window open, and OK then ends it with mrOk.
    stillVisible = dialog.Window->isVisible();
    QTest::mouseClick(FindButton(dialog.Window, "OK"), Qt::LeftButton);
    return mrNone;
  });
  EXPECT_EQ(LocMessageDlg("Read the manual.", mtInformation, {mbOK, mbHelp}, 4711), mrOk);
  EXPECT_TRUE(stillVisible);
  EXPECT_EQ(helpCalls, (std::vector<std::pair<int, intptr_t>>{{HELP_CONTEXT, 4711}}));
  SetApplicationHelpHandler(previous);
}

TEST(LocMessageDlg, SizesItselfFromTheTextAndTheButtonRow) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const TDialogUnits du;
  const int hMargin = du.Horizontal(8);
  const int buttonWidth = du.Horizontal(50);
  const int buttonSpacing = du.Horizontal(4);

  // One recorder serves the three calls and closes each dialog; the indices below rely on the call
  // order.
  DialogRecorder recorder;
  // A short text under a wide row: the row sets the width, centred.
  LocMessageDlg("Go?", mtCustom, {mbYes, mbNo, mbCancel}, 0);
  // A long text without line breaks wraps at half the screen width.
  const QString longText = QString("planned order ").repeated(80).trimmed();
  LocMessageDlg(longText, mtWarning, {mbOK}, 0);
  // No buttons: the row adds nothing.
  LocMessageDlg("Done.", mtCustom, {}, 0);
  ASSERT_EQ(recorder.shown.size(), 3u);

  const TShownDialog& row = recorder.shown[0];
  // With a charWidth of 7, three buttons of 88 and two gaps of 7 make 278; a margin of 14 on both
  // sides makes the client 306 wide.
  const int rowWidth = 3 * buttonWidth + 2 * buttonSpacing;
  EXPECT_EQ(row.clientSize.width(), rowWidth + 2 * hMargin);
  ASSERT_EQ(row.buttonRects.size(), 3u);
  EXPECT_EQ(row.buttonRects[0].left(), hMargin);
  EXPECT_EQ(row.buttonRects[1].left(), hMargin + buttonWidth + buttonSpacing);
  EXPECT_EQ(row.buttonRects[2].right() + 1, row.clientSize.width() - hMargin);
  for (const QRect& r : row.buttonRects) {
    EXPECT_EQ(r.size(), QSize(buttonWidth, du.Vertical(14)));
    EXPECT_EQ(r.bottom() + 1, row.clientSize.height() - row.messageRect.top());  // the bottom margin
    EXPECT_GT(r.top(), row.messageRect.bottom());
  }

  const TShownDialog& wrapped = recorder.shown[1];
  EXPECT_LE(wrapped.messageRect.width(), screen.width() / 2);
  // Wrapping breaks between words, so the text falls short of half the screen by about a word at
  // most; the whole phrase is a generous bound.
  EXPECT_GT(wrapped.messageRect.width(), screen.width() / 2 - du.TextWidth("planned order "));
  EXPECT_GT(wrapped.messageRect.height(), 3 * du.lineHeight);
  EXPECT_EQ(wrapped.clientSize.width(), wrapped.messageRect.right() + 1 + hMargin);
  // The one OK button sits in the middle.
  ASSERT_EQ(wrapped.buttonRects.size(), 1u);
  EXPECT_EQ(wrapped.buttonRects[0].left(), (wrapped.clientSize.width() - buttonWidth) / 2);

  const TShownDialog& bare = recorder.shown[2];
  EXPECT_TRUE(bare.buttons.empty());
  EXPECT_EQ(bare.clientSize.width(), bare.messageRect.width() + 2 * hMargin);
  EXPECT_LE(bare.messageRect.width(), du.TextWidth("Done.") + 1);
}

TEST(LocMessageDlg, CentresTheWindowOnTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const std::unique_ptr<TMessageForm> form = CreateLocalizedMessageForm("Centred.", mtInformation, {mbOK});
  EXPECT_FALSE(form->isVisible());
  // Both halves are rounded down separately: on a 1920 wide screen a form 301 wide gets 960 - 150
  // = 810, where (1920 - 301) / 2 would give 809.
  EXPECT_EQ(form->Left(), screen.x() + screen.width() / 2 - form->Width() / 2);
  EXPECT_EQ(form->Top(), screen.y() + screen.height() / 2 - form->Height() / 2);
}

TEST(LocMessageDlg, TitlesAndTheMessageBoxCalls) {
  DialogRecorder recorder(Clicking("OK"));
  // An empty title falls back to the caption of the type; a given one replaces it.
  EXPECT_EQ(LocMsgWithTitleDlg("", "Saved.", mtInformation, {mbOK}, 0), mrOk);
  EXPECT_EQ(LocMsgWithTitleDlg("Plan", "Saved.", mtInformation, {mbOK}, 0), mrOk);
  QGuiApplication::setApplicationDisplayName("Planner");
  EXPECT_EQ(LocShowMessage("Hello"), mrOk);
  LocMessageBox(0, "Boxed", "Box caption", 0x30);
  LocMessageBox(0, "Boxed", "", 0x10);
  QGuiApplication::setApplicationDisplayName(QString());
  ASSERT_EQ(recorder.shown.size(), 5u);
  EXPECT_EQ(recorder.shown[0].caption, "Information");
  EXPECT_EQ(recorder.shown[1].caption, "Plan");
  EXPECT_EQ(recorder.shown[2].caption, "Planner");
  EXPECT_FALSE(recorder.shown[2].hasImage);
  EXPECT_EQ(recorder.shown[2].buttons, std::vector<QString>{"OK"});
  EXPECT_EQ(recorder.shown[3].caption, "Box caption");
  EXPECT_TRUE(recorder.shown[3].hasImage);
  EXPECT_EQ(recorder.shown[4].caption, "Error");
}

TEST(LocApplicationMessageBox, FlagsChooseTypeAndButtons) {
  struct Case {
    int flags;
    QString caption;
    std::vector<QString> buttons;
  };
  // The second hex digit from the right picks the type: 1 error, 2 confirmation, 3 warning, 4
  // information. With 0 or 5 there, and no caption given, the display name is shown. The last
  // digit picks the buttons and 0x4000 adds Help; in 0x4046 the 6 yields no button, so Help stands
  // alone.
  const Case cases[] = {
      {0x40, "Information", {"OK"}},
      {0x24, "Confirmation", {"Yes", "No"}},
      {0x11, "Error", {"OK", "Cancel"}},
      {0x32, "Warning", {"Abort", "Retry", "Ignore"}},
      {0x23, "Confirmation", {"Yes", "No", "Cancel"}},
      {0x45, "Information", {"Cancel", "Retry"}},  // in bit order
      {0x4046, "Information", {"Help"}},
      {0x4000, "Boxed", {"OK", "Help"}},
      {0x50, "Boxed", {"OK"}},
  };
  QGuiApplication::setApplicationDisplayName("Boxed");
  for (const Case& c : cases) {
    DialogRecorder recorder;
    LocApplicationMessageBox("Text", "", c.flags);
    ASSERT_EQ(recorder.shown.size(), 1u);
    EXPECT_EQ(recorder.shown[0].caption, c.caption) << c.flags;
    EXPECT_EQ(recorder.shown[0].buttons, c.buttons) << c.flags;
  }
  QGuiApplication::setApplicationDisplayName(QString());
}

TEST(LocApplicationMessageBox, GivesTheWindowsResultsOnly) {
  const std::tuple<int, QString, int> cases[] = {
      {0x40, "OK", 1}, {0x24, "Yes", 6}, {0x24, "No", 7}, {0x12, "Ignore", 5}, {0x23, "Cancel", 2},
  };
  for (const auto& [flags, button, result] : cases) {
    DialogRecorder recorder(Clicking(button));
    EXPECT_EQ(LocApplicationMessageBox("Text", "Caption", flags), result) << button.toStdString();
  }
  // A dialog answered with a result outside IDOK to IDNO gives 0.
  DialogRecorder all([](const TModalDialog&) { return mrYesToAll; });
  EXPECT_EQ(LocApplicationMessageBox("Text", "Caption", 0x24), 0);
}

}  // namespace
