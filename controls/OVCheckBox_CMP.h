#pragma once
// The system's check box: its click notification fires only when the state
// really changed, and a read-only box keeps its state against the user (code
// may still change it) and shows the application's read-only colour.

#include "controls/OVGlyphButton.h"

class OVORVANE20_EXPORT TOVCheckBox : public TOVGlyphButtonOf<TRzCustomCheckBox> {
  OV_CLASS(TOVCheckBox, TRzCustomCheckBox)
 public:
  explicit TOVCheckBox(TComponent* owner, QWidget* parent = nullptr);
  ~TOVCheckBox() override;

  // Changes a read-only box too.
  void SetChecked(bool checked) override;
  bool ReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool readOnly);
  // The interior of the box while it is enabled and writable.
  TColor BoxColor() const { return m_boxColor; }
  void SetBoxColor(TColor color);

  // Read-only: the user's change is undone, nothing is raised; otherwise
  // OnClick when the state differs from the one last reported.
  void Click() override;

 protected:
  QString GlyphName() const override;
  TColor GetDrawBoxColor() const override;
  void SysColorChange() override;

 private:
  TCheckBoxState m_lastState;
  bool m_readOnly = false;
  TColor m_boxColor = clWindow;
};
