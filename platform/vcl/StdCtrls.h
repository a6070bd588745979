#pragma once
// The push button on QPushButton: caption, click handler, and the default
// button of its window, which the Enter key clicks.

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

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

// The label on QLabel: its caption in the window-text colour, drawn within
// its bounds (65 x 13, as the platform creates labels). Registered by name.
class OVORVANE20_EXPORT TLabel : public TControlOf<QLabel> {
  OV_CLASS(TLabel, TWinControl)
 public:
  explicit TLabel(TComponent* owner, QWidget* parent = nullptr);

  QString Caption() const { return text(); }
  void SetCaption(const QString& caption) { setText(caption); }
};
