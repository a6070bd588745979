#pragma once
// The date-time edit bound to a date, time or date-time field. It is
// read-only (forced) on a field that cannot be modified or is not visible,
// painted in the denied colour on an invisible one; a null field shows an
// empty text. An empty text writes a null field.

#include "controls/OVDateTimeEdit.h"
#include "platform/vcl/DBLinks.h"

class OVORVANE20_EXPORT TOVDBDateTimeEdit : public TOVDateTimeEdit {
  OV_CLASS(TOVDBDateTimeEdit, TOVDateTimeEdit)
 public:
  explicit TOVDBDateTimeEdit(TComponent* owner, QWidget* parent = nullptr);
  ~TOVDBDateTimeEdit() override;

  TDataSource* DataSource() const { return m_dataLink.DataSource(); }
  void SetDataSource(TDataSource* source);
  const QString& DataField() const { return m_dataLink.FieldName(); }
  // Raises EInvalidFieldType for a field that holds no date or time.
  void SetDataField(const QString& name);
  TField* Field() const { return m_dataLink.Field(); }
  // Forced or the link's read-only state.
  bool ReadOnly() const override;
  void SetReadOnly(bool readOnly) override;

  // After each data change, with the link as sender.
  TNotifyEvent OnDataChange;

 protected:
  bool IsDenied() const override { return Field() && !Field()->Visible(); }
  void AdjustControls() override;
  void MaskEditChange() override;
  bool MaskEditKeyPress(QChar key) override;
  bool MaskEditKeyDown(int key, Qt::KeyboardModifiers shift) override;
  void MaskEditDblClick() override;
  void ClickButton() override;
  bool MaskEditExit() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void DataChange(TObject* sender);
  void UpdateData();
  void CheckFieldType() const;

  TFieldDataLink m_dataLink;
  bool m_forcedReadOnly = false;
};
