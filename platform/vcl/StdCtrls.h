#pragma once
// The push button on QPushButton: caption, click handler, and the default
// button of its window, which the Enter key clicks.

#include <QtCore/QStringList>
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
  // The Enter key anywhere in the button's window clicks a visible, enabled
  // default button.
  bool Default() const { return isDefault(); }
  void SetDefault(bool isDefault);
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

 private:
  bool m_captionFollowsName = true;
  QShortcut* m_returnKey = nullptr;
  QShortcut* m_enterKey = nullptr;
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
