#pragma once
// The variant control: one value whose type is chosen at run time (a
// date-time, a number, a duration, an entry of a key/text list, an integer or
// a string), edited by the editor of its type, the only one shown, and read
// and written as an OLE variant. Switching the type converts the value;
// what does not convert clears it.

#include "platform/com/Variant.h"
#include "platform/vcl/Controls.h"

class TOVComboBox;
class TOVCustomStringLookupDataSet;
class TOVDateTimeEdit;
class TOVDurationEdit;
class TOVEdit;
class TOVUnitEdit;

enum TOVVariantType { ovvtDateTime, ovvtDouble, ovvtDuration, ovvtEnumerated, ovvtInteger, ovvtString };

class OVORVANE20_EXPORT TOVVariantControl : public TCustomControl {
  OV_CLASS(TOVVariantControl, TWinControl)
 public:
  // 100 wide, a string.
  explicit TOVVariantControl(TComponent* owner, QWidget* parent = nullptr);
  ~TOVVariantControl() override;

  TOVVariantType VariantType() const { return m_variantType; }
  void SetVariantType(TOVVariantType type);
  // Sets the type from the value's variant type; Empty and Null keep it.
  void SetVariantTypeFromOleVariant(const OleVariant& value);
  virtual TOVVariantType GetVariantTypeFromOleVariant(const OleVariant& value) const;

  // Null when nothing is entered or the value cannot be read.
  virtual OleVariant GetValue();
  // Empty, Null and what the type cannot take clear the control.
  virtual void SetValue(const OleVariant& value);
  OleVariant Value() { return GetValue(); }
  virtual bool GetIsNull();
  bool IsNull() { return GetIsNull(); }
  virtual void Clear();

  int Decimals() const { return m_decimals; }
  void SetDecimals(int decimals);
  // The number editor's range; ResetMinMax removes it.
  float Min() const;
  void SetMin(float min);
  float Max() const;
  void SetMax(float max);
  void ResetMinMax();
  void SetDurationSigned(bool isSigned);
  virtual bool GetReadOnly() const;
  virtual void SetReadOnly(bool readOnly);
  bool ReadOnly() const { return GetReadOnly(); }
  // Shows the value's text in a read-only edit, whatever the type.
  bool ShowTextOnly() const { return m_showTextOnly; }
  void SetShowTextOnly(bool showTextOnly);
  TOVCustomStringLookupDataSet* LookupDataSet() const { return m_lookupDataSet; }
  // The list's entries follow the dataset's records.
  void SetLookupDataSet(TOVCustomStringLookupDataSet* dataSet);

  // The editor the control shows now.
  QWidget* GetActiveControl();
  TOVComboBox* ListEditor() const { return m_listEditor; }
  TOVDateTimeEdit* DateEditor() const { return m_dateEditor; }
  TOVDurationEdit* DurationEditor() const { return m_durationEditor; }
  TOVEdit* StringEditor() const { return m_stringEditor; }
  TOVEdit* TextOnlyEditor() const { return m_textOnlyEditor; }
  TOVUnitEdit* NumberEditor() const { return m_numberEditor; }

  // An editor's change, with that editor as sender.
  TNotifyEvent OnChange;

 protected:
  virtual void DoChange(TObject* sender);
  virtual void DoLookupValuesChange(TObject* sender);
  void Notification(TComponent* component, TOperation operation) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Resize();
  // The number editor with the decimals and integer rule of the type (also
  // while the text-only editor shows).
  TOVUnitEdit* FittedNumberEditor();
  // The shown text of the editor of the current type.
  QString EditorText();

  TOVComboBox* m_listEditor;
  TOVDateTimeEdit* m_dateEditor;
  int m_decimals = 2;
  TOVDurationEdit* m_durationEditor;
  TOVEdit* m_stringEditor;
  TOVEdit* m_textOnlyEditor;
  TOVUnitEdit* m_numberEditor;
  TOVVariantType m_variantType = ovvtDateTime;
  TOVCustomStringLookupDataSet* m_lookupDataSet = nullptr;
  TNotifyEvent m_previousLookupValuesChange;
  bool m_refreshingList = false;
  // The selection of a list emptied by a closed dataset; -1 for none.
  int m_waitingIndex = -1;
  bool m_showTextOnly = false;
};
