#pragma once
// The push button on QPushButton: caption, click handler, the default button
// of its window, which the Enter key clicks unless another push button has the
// focus, the cancel button, which the Escape key clicks, and the modal result
// a click gives its form. The label shows a plain text; the edit and the memo
// take text in the window colour.

#include <QtCore/QStringList>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include "platform/vcl/ColorControl.h"
#include "platform/vcl/Controls.h"

class QShortcut;

class OVORVANE20_EXPORT TButton : public TControlOf<QPushButton> {
  OV_CLASS(TButton, TWinControl)
 public:
  // 75 x 25, as the platform creates buttons.
  explicit TButton(TComponent* owner, QWidget* parent = nullptr);
  ~TButton() override;

  QString Caption() const { return text(); }
  void SetCaption(const QString& caption) { setText(caption); }
  // Return and Enter click the focused push button; with the focus on any
  // other control of the window they click a visible, enabled default button.
  bool Default() const { return isDefault(); }
  void SetDefault(bool isDefault);
  // The Escape key anywhere in the button's window clicks a visible, enabled
  // cancel button.
  bool Cancel() const { return m_escapeKey != nullptr; }
  void SetCancel(bool isCancel);
  // A click gives the button's form this modal result (mrNone leaves the
  // form's alone), before OnClick runs.
  int ModalResult() const { return m_modalResult; }
  void SetModalResult(int result) { m_modalResult = result; }
  bool Enabled() const { return isEnabled(); }
  void SetEnabled(bool enabled) { setEnabled(enabled); }

  // What a click does: OnClick.
  virtual void Click();
  TNotifyEvent OnClick;

  // A caption that equals the name follows it (the platform's controls do so
  // unless told otherwise).
  void SetName(const QString& name) override;

 protected:
  void SetCaptionFollowsName(bool follows) { m_captionFollowsName = follows; }
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // A window shortcut that clicks the button while it is visible and enabled.
  QShortcut* ClickingShortcut(Qt::Key key);

  bool m_captionFollowsName = true;
  int m_modalResult = 0;
  QShortcut* m_returnKey = nullptr;
  QShortcut* m_enterKey = nullptr;
  QShortcut* m_escapeKey = nullptr;
};

// The label on QLabel: plain text, left and top aligned, word-wrapped when
// asked, 65 x 13 as the platform creates labels. Registered by name.
class OVORVANE20_EXPORT TLabel : public TControlOf<QLabel> {
  OV_CLASS(TLabel, TWinControl)
 public:
  explicit TLabel(TComponent* owner, QWidget* parent = nullptr);
  ~TLabel() override;

  QString Caption() const { return text(); }
  void SetCaption(const QString& caption) { setText(caption); }
  bool WordWrap() const { return wordWrap(); }
  void SetWordWrap(bool wrap) { setWordWrap(wrap); }
};

// The single-line edit on QLineEdit, in the window colour.
class OVORVANE20_EXPORT TEdit : public TColorControlOf<QLineEdit> {
  OV_CLASS(TEdit, TWinControl)
 public:
  // 121 x 21.
  explicit TEdit(TComponent* owner, QWidget* parent = nullptr);
  ~TEdit() override;

  QString Text() const { return text(); }
  void SetText(const QString& text) { setText(text); }
  virtual bool ReadOnly() const { return isReadOnly(); }
  virtual void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }
  bool Enabled() const { return isEnabled(); }
  virtual void SetEnabled(bool enabled) { setEnabled(enabled); }

  // The text changed, by the user or by code.
  virtual void Change();
  TNotifyEvent OnChange;
};

// The multi-line edit on QPlainTextEdit, in the window colour.
class OVORVANE20_EXPORT TMemo : public TColorControlOf<QPlainTextEdit> {
  OV_CLASS(TMemo, TWinControl)
 public:
  // 185 x 89.
  explicit TMemo(TComponent* owner, QWidget* parent = nullptr);
  ~TMemo() override;

  // The lines; an empty memo has none.
  QStringList Lines() const;
  void SetLines(const QStringList& lines);
  virtual bool ReadOnly() const { return isReadOnly(); }
  virtual void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }

  virtual void Change();
  TNotifyEvent OnChange;
};
