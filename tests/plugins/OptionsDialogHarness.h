#pragma once
// Drives an options dialog offscreen as its user does: the dialog is opened
// from its applet (or on a callback of the test's own), a script uses its
// controls on the tab that holds them (mouse clicks, typed text), presses
// OK, Apply or Cancel on the button bar, and reads back the callback and
// what the applet did. Every tab can be grabbed as a picture.
//
//   bool shown = options_dialog::OpenFrom<TMyOptionsForm>([&] { applet->ShowOptionDialog(); },
//                                                    [&](TMyOptionsForm& dialog) {
//     options_dialog::Click(dialog, dialog.SomeCheckBox);
//     EXPECT_TRUE(options_dialog::ApplyEnabled(dialog));
//     options_dialog::Press(dialog, ovmbOk);
//   });
//
// A script that presses neither OK nor Cancel leaves the dialog cancelled.
// Inside a test body call OpenFrom: there Run is the test's own.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>
#include <functional>

#include "controls/OVModalButtonBar_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "controls/OVUnitEdit_CMP.h"
#include "framework/OVOptionsForm_FRM.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"

namespace options_dialog {

// The tab sheet of the dialog's page control that holds control; nullptr
// for a control outside the pages.
inline TTabSheet* TabOf(TOVOptionsForm& dialog, QWidget* control) {
  for (int i = 0; i < dialog.PageControl->PageCount(); ++i) {
    TTabSheet* sheet = dialog.PageControl->Pages(i);
    if (sheet == control || sheet->isAncestorOf(control)) return sheet;
  }
  return nullptr;
}

// The captions of the tabs the user sees, in order.
inline QStringList VisibleTabs(TOVOptionsForm& dialog) {
  QStringList captions;
  for (int i = 0; i < dialog.PageControl->PageCount(); ++i)
    if (dialog.PageControl->Pages(i)->TabVisible()) captions << dialog.PageControl->Pages(i)->Caption();
  return captions;
}

inline QString ActiveTab(TOVOptionsForm& dialog) {
  TTabSheet* active = dialog.PageControl->ActivePage();
  return active ? active->Caption() : QString();
}

// Brings the tab that holds control to the front, as the user must before
// using it, and makes the dialog the active window (so it takes the focus).
inline void ShowTabOf(TOVOptionsForm& dialog, QWidget* control) {
  if (TTabSheet* sheet = TabOf(dialog, control)) {
    EXPECT_TRUE(sheet->TabVisible()) << "the tab " << sheet->Caption().toStdString() << " is hidden";
    if (dialog.PageControl->ActivePage() != sheet) {
      dialog.PageControl->SetActivePage(sheet);
      if (dialog.PageControl->OnChange) dialog.PageControl->OnChange(dialog.PageControl);
    }
  }
  QApplication::setActiveWindow(&dialog);
  QCoreApplication::processEvents();
}

// A mouse click on the box or button's indicator; a disabled one ignores it.
inline void Click(TOVOptionsForm& dialog, QAbstractButton* button) {
  ASSERT_TRUE(button);
  ShowTabOf(dialog, button);
  ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString() << " is not shown";
  QStyleOptionButton option;
  option.initFrom(button);
  const QStyle::SubElement indicator =
      qobject_cast<QRadioButton*>(button) ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator;
  const QPoint at = button->style()->subElementRect(indicator, &option, button).center();
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
  QCoreApplication::processEvents();
}

// Types text over the unit edit's text and leaves the field (its range check).
inline void Type(TOVOptionsForm& dialog, TOVUnitEdit* edit, const QString& text) {
  ASSERT_TRUE(edit);
  ShowTabOf(dialog, edit);
  TOVRightEdit* field = edit->EditField();
  field->setFocus();
  QCoreApplication::processEvents();
  field->selectAll();
  QTest::keyClicks(field, text);
  dialog.PageControl->setFocus();
  QCoreApplication::processEvents();
}

// One step of the unit edit's up or down button.
inline void Spin(TOVOptionsForm& dialog, TOVUnitEdit* edit, bool up) {
  ASSERT_TRUE(edit);
  ShowTabOf(dialog, edit);
  up ? edit->UpClick(edit->Increment()) : edit->DownClick(edit->Increment());
  QCoreApplication::processEvents();
}

inline bool Enabled(TOVOptionsForm& dialog, TOVModalButton button) {
  return dialog.OVModalButtonBar->EnabledButtons().Contains(button);
}
inline bool ApplyEnabled(TOVOptionsForm& dialog) { return Enabled(dialog, ovmbApply); }

// A mouse click on the bar's button; false when it is not there or disabled.
inline bool Press(TOVOptionsForm& dialog, TOVModalButton button) {
  TButton* push = dialog.OVModalButtonBar->ModalButton(button);
  if (!push || !push->isEnabled() || !push->isVisible()) return false;
  QTest::mouseClick(push, Qt::LeftButton);
  QCoreApplication::processEvents();
  return true;
}

// The modal result once OK or Cancel closed the dialog; 0 while it is open.
inline uint16_t Result(TOVOptionsForm& dialog) { return dialog.ModalResultCode; }

// Grabs every visible tab into dir as "<prefix>_<n>_<caption>.png"; the
// files written.
inline QStringList GrabTabs(TOVOptionsForm& dialog, const QString& dir, const QString& prefix) {
  QStringList files;
  const int was = dialog.PageControl->ActivePageIndex();
  for (int i = 0; i < dialog.PageControl->PageCount(); ++i) {
    TTabSheet* sheet = dialog.PageControl->Pages(i);
    if (!sheet->TabVisible()) continue;
    ShowTabOf(dialog, sheet);
    QString caption = sheet->Caption().trimmed();
    caption.replace(u' ', u'_');
    const QString path = QDir(dir).filePath(QStringLiteral("%1_%2_%3.png").arg(prefix).arg(i).arg(caption));
    EXPECT_TRUE(dialog.grab().save(path, "PNG")) << path.toStdString();
    files << path;
  }
  if (was >= 0) dialog.PageControl->SetActivePageIndex(was);
  return files;
}

// Runs open, which shows a TDialog modally, and script on it once it is
// shown; other modal dialogs meanwhile are cancelled. False when no TDialog
// was shown.
template <class TDialog>
bool OpenFrom(const std::function<void()>& open, const std::function<void(TDialog&)>& script) {
  bool shown = false;
  TModalDialogHookScope hook([&](const TModalDialog& modal) -> int {
    auto* dialog = dynamic_cast<TDialog*>(modal.Window);
    if (!dialog || shown) return mrCancel;
    shown = true;
    QPointer<TDialog> alive(dialog);
    QCoreApplication::processEvents();
    script(*dialog);
    if (alive && Result(*alive) == 0) alive->OVModalButtonBarModalButtonClick(alive->OVModalButtonBar, ovmbCancel);
    return mrNone;
  });
  open();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  return shown;
}
// The same, for callers outside a test body (where Run names the test's own).
template <class TDialog>
bool Run(const std::function<void()>& open, const std::function<void(TDialog&)>& script) {
  return OpenFrom<TDialog>(open, script);
}

// Makes a TDialog in container on callback, as an applet does, shows it
// modally with script and closes it; its modal result.
template <class TDialog>
int ShowOn(IOVContainerForm* container, TOVOptionsFormCallback& callback, const std::function<void(TDialog&)>& script,
           const QString& caption = QString()) {
  int result = 0;
  const bool shown = OpenFrom<TDialog>(
      [&] {
        auto* dialog = TOVForm::Create<TDialog>(TOVContainedFormArgs{caption, container, {}, 0, {}});
        dialog->Callback = &callback;
        result = dialog->ShowModal();
        dialog->ContainedInterface()->Close();
      },
      script);
  EXPECT_TRUE(shown);
  return result;
}

}  // namespace options_dialog
