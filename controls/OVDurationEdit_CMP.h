#pragma once
// The duration edit: a number of seconds shown in DurUnit with DurPrecision
// decimals ("2.50 h") while the control does not have the focus; the user
// types a number with an optional unit word, read back on Enter and on
// leaving. 2147483647 seconds is no duration (an empty text).

#include <cstdint>
#include <limits>

#include "controls/OVReadOnlyColor.h"
#include "foundation/OVDateFunc_UNT.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/Mask.h"

constexpr int32_t OVEmptyDuration = std::numeric_limits<int32_t>::max();

class OVORVANE20_EXPORT TOVCustomDurationEdit : public TOVReadOnlyColorOf<TCustomMaskEdit> {
  OV_CLASS(TOVCustomDurationEdit, TCustomMaskEdit)
 public:
  explicit TOVCustomDurationEdit(TComponent* owner, QWidget* parent = nullptr);
  ~TOVCustomDurationEdit() override;

  int32_t AsSeconds() const { return GetAsSeconds(); }
  virtual int32_t GetAsSeconds() const = 0;
  // Leaves editing and shows the value.
  virtual void SetAsSeconds(int32_t seconds);
  virtual bool GetReadOnly() const { return isReadOnly(); }
  virtual void SetReadOnly(bool readOnly);
  bool ReadOnly() const override { return GetReadOnly(); }

  bool CtrlFocused() const { return m_ctrlFocused; }
  virtual void SetCtrlFocused(bool focused);
  // The text of the value, unless loading or editing.
  virtual void UpdateText();
  // Reads the text; an error is shown with the text put back (reportErrors)
  // or drops the text's value silently.
  virtual void UpdateAsSeconds(bool reportErrors);

  uint16_t DurPrecision() const { return m_durPrecision; }
  void SetDurPrecision(uint16_t precision);
  TOVDurUnit DurUnit() const { return m_durUnit; }
  void SetDurUnit(TOVDurUnit unit);
  // Turning it off makes a negative value 0.
  bool Signed() const { return m_signed; }
  void SetSigned(bool isSigned);
  // The value in DurUnit (seconds for Auto).
  double Value();
  void SetValue(double value);
  // Puts the text in and reads it at once.
  void SetText(const QString& text);
  TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TAlignment alignment);
  bool DefaultPopupMenuBehavior() const { return m_defaultPopupMenuBehavior; }
  void SetDefaultPopupMenuBehavior(bool value) { m_defaultPopupMenuBehavior = value; }
  void Reset() override;

 protected:
  // The typed text's seconds, 2147483647 when it cannot be read.
  int32_t TypedSeconds() const;
  bool ShowsReadOnly() const override { return GetReadOnly(); }
  void Loaded() override;
  bool IsModified() const { return m_modified; }
  void SetModified() { m_modified = true; }
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  TAlignment m_alignment = taRightJustify;
  bool m_ctrlFocused = false;
  bool m_defaultPopupMenuBehavior = false;
  uint16_t m_durPrecision = 2;
  TOVDurUnit m_durUnit = ovduSec;
  bool m_refocus = false;
  bool m_modified = false;
  bool m_signed = false;
};

class OVORVANE20_EXPORT TOVDurationEdit : public TOVCustomDurationEdit {
  OV_CLASS(TOVDurationEdit, TOVCustomDurationEdit)
 public:
  using TOVCustomDurationEdit::TOVCustomDurationEdit;
  ~TOVDurationEdit() override;

  // The stored value; while editing, the typed text's.
  int32_t GetAsSeconds() const override;
  void SetAsSeconds(int32_t seconds) override;

 private:
  int32_t m_seconds = OVEmptyDuration;
};
