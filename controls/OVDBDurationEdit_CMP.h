#pragma once
// The duration edit bound to an integer field of seconds; a null field is no
// duration. Read-only (forced) on a field that cannot be modified.

#include "controls/OVDurationEdit_CMP.h"

class OVORVANE20_EXPORT TOVDBDurationEdit : public TOVCustomDurationEdit {
  OV_CLASS(TOVDBDurationEdit, TOVCustomDurationEdit)
 public:
  explicit TOVDBDurationEdit(TComponent* owner, QWidget* parent = nullptr);
  ~TOVDBDurationEdit() override;

  TDataSource* DataSource() const { return m_dataLink.DataSource(); }
  void SetDataSource(TDataSource* source);
  const QString& DataField() const { return m_dataLink.FieldName(); }
  void SetDataField(const QString& name) { m_dataLink.SetFieldName(name); }
  TField* Field() const { return m_dataLink.Field(); }

  // While editing the typed text's; else the field's (2147483647 when null).
  int32_t GetAsSeconds() const override;
  // Writes the field (cleared for 2147483647), the dataset put into edit mode.
  void SetAsSeconds(int32_t seconds) override;
  bool GetReadOnly() const override;
  void SetReadOnly(bool readOnly) override;
  void UpdateText() override;
  void Reset() override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  void Change() override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void DataChange();
  // 0 for any length.
  void SetMaxLength(int length);

  TFieldDataLink m_dataLink;
  bool m_forcedReadOnly = false;
};
