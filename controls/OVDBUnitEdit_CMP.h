#pragma once
// The unit edit bound to a numeric field (small integer, integer, word or
// float). It is read-only (forced) on a field that cannot be modified or is
// not visible, and painted in the denied colour on an invisible one.

#include "controls/OVUnitEdit_CMP.h"
#include "platform/vcl/DBLinks.h"

// The message of the field type check.
constexpr int32_t SOVDBUnitEditFieldType = 14620;

class OVORVANE20_EXPORT TOVDBUnitEdit : public TOVUnitEdit {
  OV_CLASS(TOVDBUnitEdit, TOVUnitEdit)
 public:
  explicit TOVDBUnitEdit(TComponent* owner, QWidget* parent = nullptr);
  ~TOVDBUnitEdit() override;

  TDataSource* DataSource() const { return m_dataLink.DataSource(); }
  void SetDataSource(TDataSource* source);
  const QString& DataField() const { return m_dataLink.FieldName(); }
  // Raises EInvalidFieldType for a field that is not numeric.
  void SetDataField(const QString& name);
  TField* Field() const { return m_dataLink.Field(); }

 protected:
  bool GetCanModify() const override { return !m_forcedReadOnly && TOVUnitEdit::GetCanModify(); }
  bool IsDenied() const override { return Field() && !Field()->Visible(); }
  void SpinStep(TUDBtnType button, double amount) override;
  bool EditKeyDown(int key, Qt::KeyboardModifiers shift) override;
  bool EditKeyPress(QChar key) override;
  void EditChange() override;
  bool EditExit() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void DataChange();
  void UpdateData();
  void CheckFieldType() const;

  TFieldDataLink m_dataLink;
  bool m_forcedReadOnly = false;
  // Set while the field's value is shown, which is no edit of the user's.
  bool m_showing = false;
};
