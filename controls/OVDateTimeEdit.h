#pragma once
// The date-time edit: a mask edit whose mask and text follow the normalised
// date (DisplayDateOnly) or date-time format, and a button beside it (or a
// double click) that opens the date-time dialog. The value 0 is empty; dates
// are kept between 1970-01-02 and 2038-01-17.

#include "controls/OVReadOnlyColor.h"
#include "foundation/OVDateFunc_UNT.h"
#include "platform/registry/RegistryTypes.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/extras/RzPanel.h"

class TOVDateTimeEdit;
class TSpeedButton;

// The panel that holds the button: a line in the face colour along its left edge.
class OVORVANE20_EXPORT TRzButtonPanel : public TRzPanel {
  OV_CLASS(TRzButtonPanel, TRzPanel)
 public:
  explicit TRzButtonPanel(TComponent* owner, QWidget* parent = nullptr);

 protected:
  void Paint(QPainter& painter) override;
};

// The edit's mask edit: painted by the colour rule of the edit it belongs to,
// its keys, changes and focus handed to it.
class OVORVANE20_EXPORT TOVDateTimeMaskEdit : public TOVReadOnlyColorOf<TMaskEdit> {
  OV_CLASS(TOVDateTimeMaskEdit, TMaskEdit)
 public:
  TOVDateTimeMaskEdit(TOVDateTimeEdit* owner, QWidget* parent);

  // Makes the widget paint by the rule again.
  void Adjust() { AdjustColor(); }

 protected:
  bool ShowsReadOnly() const override;
  bool ShowsDenied() const override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  TOVDateTimeEdit* m_dateTimeEdit;
};

class OVORVANE20_EXPORT TOVDateTimeEdit : public TCustomControl {
  OV_CLASS(TOVDateTimeEdit, TWinControl)
 public:
  // Today, the date-time mask, the size of the mask edit.
  explicit TOVDateTimeEdit(TComponent* owner, QWidget* parent = nullptr);
  ~TOVDateTimeEdit() override;

  TOVDateTimeMaskEdit* MaskEdit() const { return m_maskEdit; }
  TSpeedButton* Button() const { return m_button; }
  TRzButtonPanel* ButtonPanel() const { return m_panel; }

  // Once entered, the text read now (0 when it cannot be read); before, the
  // value; the date only with DisplayDateOnly.
  TDateTime GetDateTime() const;
  // Corrects a date out of range with the message, shows the value and tells
  // of the change.
  void SetDateTime(TDateTime value);
  TDateTime DateTime() const { return GetDateTime(); }
  TDateTime GetDate() const;
  TDateTime GetTime() const;
  // The date of date with the current time of day.
  void SetDate(TDateTime date);
  // The current date with the time of day of time.
  void SetTime(TDateTime time);
  bool GetCurrentDateTimeValid() const { return m_value != 0; }
  // Runs the dialog: its date-time after OK, the current value otherwise.
  TDateTime EditDateTime();
  // Mask and text from the value.
  void RefreshDisplay();
  bool DisplayDateOnly() const { return m_displayDateOnly; }
  void SetDisplayDateOnly(bool dateOnly);
  bool GetFocusOnInvalidDate() const { return m_getFocusOnInvalidDate; }
  void SetGetFocusOnInvalidDate(bool value) { m_getFocusOnInvalidDate = value; }
  QString Text() const { return m_maskEdit->Text(); }

  virtual bool ReadOnly() const { return m_maskEdit->isReadOnly(); }
  virtual void SetReadOnly(bool readOnly);
  TColor Color() const { return m_maskEdit->Color(); }
  void SetColor(TColor color) { m_maskEdit->SetColor(color); }
  bool ButtonVisible() const;
  void SetButtonVisible(bool visible);
  bool Enabled() const { return isEnabled(); }
  void SetEnabled(bool enabled);
  void SetRegistryRootKey(HKEY key) { m_rootKey = key; }
  void SetRegistryPath(const QString& path) { m_registryPath = path; }
  void SetBounds(int left, int top, int width, int height) override;

  // The text changed (the mask edit as sender).
  TNotifyEvent OnChange;
  // The value changed.
  TNotifyEvent OnDateChange;

 protected:
  friend class TOVDateTimeMaskEdit;
  virtual void MaskEditChange();
  // True when the key is taken.
  virtual bool MaskEditKeyPress(QChar key);
  virtual void MaskEditDblClick();
  virtual bool MaskEditKeyDown(int key, Qt::KeyboardModifiers shift) { return false; }
  virtual void MaskEditEnter();
  // False keeps the focus in the mask edit.
  virtual bool MaskEditExit();
  virtual void ClickButton();
  // The user may not see the value.
  virtual bool IsDenied() const { return false; }
  // The button and the mask edit's state from the read-only state.
  virtual void AdjustControls();
  void SetMask();
  // The date mask or the date-time mask, and the value's text.
  void ShowValue(TDateTime value);
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void DateChange();
  void LayoutChildren();
  int MinHeight() const;
  TDateTime Truncated(TDateTime value) const;

  TOVDateTimeMaskEdit* m_maskEdit;
  TRzButtonPanel* m_panel;
  TSpeedButton* m_button;
  bool m_displayDateOnly = false;
  TDateTime m_lastNotified;
  bool m_changed = false;
  TDateTime m_value;
  bool m_entered = false;
  bool m_getFocusOnInvalidDate = true;
  HKEY m_rootKey = HKEY_CURRENT_USER;
  QString m_registryPath;
};
