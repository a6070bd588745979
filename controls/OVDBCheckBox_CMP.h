#pragma once
// The system's data-aware check box: OnClick only when the state differs
// from the one last reported, and the application's read-only colour while
// the box is read-only or its field cannot be modified (its box colour stays
// when it is disabled).

#include "controls/OVGlyphButton.h"

class OVORVANE20_EXPORT TOVDBCheckBox : public TOVGlyphButtonOf<TRzDBCheckBox> {
  OV_CLASS(TOVDBCheckBox, TRzDBCheckBox)
 public:
  explicit TOVDBCheckBox(TComponent* owner, QWidget* parent = nullptr);
  ~TOVDBCheckBox() override;

  // Read-only itself or bound to a field that cannot be modified.
  bool ReadOnly() const override;
  void SetReadOnly(bool readOnly) override;
  TColor BoxColor() const { return m_boxColor; }
  void SetBoxColor(TColor color);
  void SetAlignment(TAlignment alignment) override;

  void Click() override;

 protected:
  void Loaded() override;
  QString GlyphName() const override;
  TColor GetDrawBoxColor() const override;
  void SysColorChange() override;

 private:
  // Puts DataChange in front of the link's data-change handler, once.
  void CreateDataLink();
  void DataChange(TObject* sender);

  TCheckBoxState m_lastState;
  TColor m_boxColor = clWindow;
  bool m_fieldNotModifiable = false;
  TNotifyEvent m_previousDataChange;
  TFieldDataLink* m_dataLink = nullptr;
};
