#pragma once
// The check box and the radio button on QCheckBox and QRadioButton. Both
// raise OnClick when their state changes, by the user or by code; a user
// click steps a check box unchecked, checked, then grayed when AllowGrayed.
// Radio buttons of one parent exclude each other.

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QRadioButton>

#include "platform/vcl/Controls.h"

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class OVORVANE20_EXPORT TCheckBox : public TControlOf<QCheckBox> {
  OV_CLASS(TCheckBox, TWinControl)
 public:
  // 97 x 17.
  explicit TCheckBox(TComponent* owner, QWidget* parent = nullptr);
  ~TCheckBox() override;

  QString Caption() const { return text(); }
  void SetCaption(const QString& caption) { setText(caption); }
  TCheckBoxState State() const;
  void SetState(TCheckBoxState state);
  // A grayed box counts as not checked.
  virtual bool Checked() const { return State() == cbChecked; }
  virtual void SetChecked(bool checked) { SetState(checked ? cbChecked : cbUnchecked); }
  bool AllowGrayed() const { return m_allowGrayed; }
  void SetAllowGrayed(bool allow) { m_allowGrayed = allow; }

  // After every change of State: OnClick.
  virtual void Click();
  TNotifyEvent OnClick;

 protected:
  void nextCheckState() override;

 private:
  bool m_allowGrayed = false;
};

class OVORVANE20_EXPORT TRadioButton : public TControlOf<QRadioButton> {
  OV_CLASS(TRadioButton, TWinControl)
 public:
  // 113 x 17.
  explicit TRadioButton(TComponent* owner, QWidget* parent = nullptr);
  ~TRadioButton() override;

  QString Caption() const { return text(); }
  void SetCaption(const QString& caption) { setText(caption); }
  virtual bool Checked() const { return isChecked(); }
  // Checking one unchecks the others of its parent; code may uncheck the
  // checked one.
  virtual void SetChecked(bool checked);

  // When the button becomes checked: OnClick.
  virtual void Click();
  TNotifyEvent OnClick;
};
