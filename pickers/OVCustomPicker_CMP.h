#pragma once
// The common base of the pickers: a panel that answers, whatever it shows,
// whether it is active, whether several objects may be selected, which object
// has the focus and which are selected (each as a key field name and value).

#include "ovosorvane20_export.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"
#include "platform/vcl/Panels.h"

class OVOSORVANE20_EXPORT TOVCustomPicker : public TCustomPanel {
  OV_CLASS(TOVCustomPicker, TCustomPanel)
 public:
  // No inner bevel, a raised outer one of width 1, no border.
  explicit TOVCustomPicker(TComponent* owner, QWidget* parent = nullptr);
  ~TOVCustomPicker() override;

  bool Active() const { return m_active; }
  virtual void SetActive(bool active) {}
  bool MultiSelect() const { return m_multiSelect; }
  virtual void SetMultiSelect(bool multiSelect) { m_multiSelect = multiSelect; }
  virtual QString GetFocusedKeyFieldName() { return QString(); }
  virtual OleVariant GetFocusedKeyFieldValue() { return int32_t(0); }
  virtual ComPtr<IUnknown> GetOwnerInterface() { return nullptr; }
  virtual void SetOwnerInterface(const ComPtr<IUnknown>& owner) {}
  virtual QString GetSelectedKeyFieldName(int index) { return QString(); }
  virtual OleVariant GetSelectedKeyFieldValue(int index) { return int32_t(0); }
  virtual int GetSelectedCount() { return 0; }

  void Open() { SetActive(true); }
  void Close() { SetActive(false); }
  // OnSelectionChanged with the picker as sender.
  void doSelectionChanged();

  TNotifyEvent OnSelectionChanged;

 protected:
  bool m_active = false;

 private:
  bool m_multiSelect = false;
};
