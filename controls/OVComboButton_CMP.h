#pragma once
// A flat speed button with a drop-down arrow at its right that opens its
// DropDownMenu below itself when clicked.

#include "platform/vcl/Buttons.h"
#include "platform/vcl/Menus.h"

class OVORVANE20_EXPORT TOVComboButton : public TSpeedButton {
  OV_CLASS(TOVComboButton, TSpeedButton)
 public:
  explicit TOVComboButton(TComponent* owner, QWidget* parent = nullptr);
  ~TOVComboButton() override;

  TPopupMenu* DropDownMenu() const { return m_dropDownMenu; }
  void SetDropDownMenu(TPopupMenu* menu);
  void SetCaption(const QString& caption) override;
  // The arrow's lines: 3 for a font of 10 points or less, else 4.
  int GetTriangleLines();

  // Pops the menu up at the bottom-left corner, then OnClick.
  void Click() override;

 protected:
  void AdjustSize() override;
  void Notification(TComponent* component, TOperation operation) override;
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  TPopupMenu* m_dropDownMenu = nullptr;
  int m_triangleLines = -1;
};
