#pragma once
// The data-aware lookup combo box of the system's forms: read-only whenever
// its field cannot be modified, then in the read-only colour and with a list
// that does not open.

#include "controls/OVReadOnlyColor.h"
#include "platform/vcl/DBCtrls.h"

class OVORVANE20_EXPORT TOVDBLookupComboBox : public TOVReadOnlyColorOf<TDBLookupComboBox> {
  OV_CLASS(TOVDBLookupComboBox, TDBLookupComboBox)
 public:
  explicit TOVDBLookupComboBox(TComponent* owner, QWidget* parent = nullptr);
  ~TOVDBLookupComboBox() override;

  void SetReadOnly(bool readOnly) override;
  bool DefaultPopupMenuBehavior() const { return m_defaultPopupMenuBehavior; }
  void SetDefaultPopupMenuBehavior(bool value) { m_defaultPopupMenuBehavior = value; }
  // The text in the window-text colour when enabled, in grey text when not.
  void SetEnabled(bool enabled) override;
  // A read-only combo box keeps its list closed (click, Alt+Down, F4).
  void DropDown() override;
  // The shown entry's list field alignment; left without one.
  TAlignment TextAlignment() const { return m_alignment; }

 protected:
  virtual void DataChange(TObject* sender);
  void KeyValueChanged() override;
  bool ShowsReadOnly() const override { return ReadOnly(); }
  // The text in the alignment in use; the drop-down arrow inactive while the
  // list is not active or the combo box is read-only.
  void paintEvent(QPaintEvent* event) override;

 private:
  TNotifyEvent m_previousDataChange;
  bool m_defaultPopupMenuBehavior = false;
  TAlignment m_alignment = taLeftJustify;
};
