#pragma once
// The unit edit: a number with a unit symbol ("25 %", "3 d") and two spin
// buttons. The value lives in the text and is read back from it; the text
// shows Value times Multiplier, and Min, Max, Increment and PageSize are in
// shown units (Min equal to Max: no range). Unless AllowKeyEdit, the value
// changes only through the buttons and the Up, Down, Page Up and Page Down keys.

#include <functional>

#include "controls/OVEdit_CMP.h"
#include "platform/vcl/Controls.h"

class TRzPanel;
class TRzRapidFireButton;
class TOVUnitEdit;

enum TUnitSymbolPos { uspLeft, uspRight };
// The spin button of a step: up 0, down 1.
enum TUDBtnType { btNext, btPrev };

using TUDChangingEvent = std::function<void(TObject* sender, bool& allowChange)>;
using TUDClickEvent = std::function<void(TObject* sender, TUDBtnType button)>;

// The edit field: its text right-aligned whenever it does not have the focus.
class OVORVANE20_EXPORT TOVRightEdit : public TOVEdit {
  OV_CLASS(TOVRightEdit, TOVEdit)
 public:
  TOVRightEdit(TOVUnitEdit* owner, QWidget* parent);
  ~TOVRightEdit() override;

 protected:
  bool ShowsDenied() const override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  TOVUnitEdit* m_unitEdit;
};

class OVORVANE20_EXPORT TOVUnitEdit : public TCustomControl {
  OV_CLASS(TOVUnitEdit, TWinControl)
 public:
  // 47 wide, text "0".
  explicit TOVUnitEdit(TComponent* owner, QWidget* parent = nullptr);
  ~TOVUnitEdit() override;

  TOVRightEdit* EditField() const { return m_edit; }
  TRzRapidFireButton* UpButton() const { return m_upButton; }
  TRzRapidFireButton* DownButton() const { return m_downButton; }
  TRzPanel* ButtonPanel() const { return m_panel; }

  // The text without the symbol, in the current format settings, divided by
  // Multiplier; an unreadable text gives Min / Multiplier.
  double GetValue() const;
  // Clamped to the range and written unless the edit field has the focus and
  // the value is the same at the shown precision.
  void SetValue(double value);
  double Value() const { return GetValue(); }
  int GetIntValue() const;
  QString Text() const { return m_edit->Text(); }

  bool AllowKeyEdit() const { return m_allowKeyEdit; }
  void SetAllowKeyEdit(bool allow) { m_allowKeyEdit = allow; }
  int ButtonWidth() const { return m_buttonWidth; }
  void SetButtonWidth(int width);
  uint8_t Decimals() const { return m_decimals; }
  void SetDecimals(uint8_t decimals);
  double Increment() const { return m_increment; }
  void SetIncrement(double increment) { m_increment = increment; }
  // Turning it on makes Decimals 0 and rounds the value.
  bool IntegersOnly() const { return m_integersOnly; }
  void SetIntegersOnly(bool integersOnly);
  double Min() const { return m_min; }
  // A minimum above Max moves Max up; a value below it is raised.
  void SetMin(double min);
  double Max() const { return m_max; }
  // A maximum below Min moves Min down; a value above it is lowered.
  void SetMax(double max);
  double Multiplier() const { return m_multiplier; }
  void SetMultiplier(double multiplier);
  double PageSize() const { return m_pageSize; }
  void SetPageSize(double pageSize) { m_pageSize = pageSize; }
  bool ReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool readOnly);
  TUnitSymbolPos UnitPos() const { return m_unitPos; }
  void SetUnitPos(TUnitSymbolPos pos);
  // A blank between number and symbol.
  bool UnitSpace() const { return !m_unitSeparator.isEmpty(); }
  void SetUnitSpace(bool space);
  const QString& UnitSymbol() const { return m_unitSymbol; }
  void SetUnitSymbol(const QString& symbol);
  bool ShowButtons() const { return m_showButtons; }
  void SetShowButtons(bool show);
  bool Enabled() const { return isEnabled(); }
  void SetEnabled(bool enabled);
  void SelectAll();
  // At least the height the font needs; the children are laid out at once.
  void SetBounds(int left, int top, int width, int height) override;

  // The edit field's designed colour.
  virtual TColor GetColor() const;
  virtual void SetColor(TColor color);
  TColor Color() const { return GetColor(); }

  // A spin step of amount shown units (Increment for the buttons, the Up and
  // Down keys, PageSize for Page Up and Page Down).
  void UpClick(double amount) { SpinStep(btNext, amount); }
  void DownClick(double amount) { SpinStep(btPrev, amount); }

  // The edit field's text changed. Its key events reach OnKeyDown, OnKeyPress
  // and OnKeyUp first, with the unit edit as sender; a handler that clears
  // the key takes it.
  TNotifyEvent OnChange;
  // Before a step; clearing allowChange stops it.
  TUDChangingEvent OnChanging;
  // After a step.
  TUDClickEvent OnClick;

 protected:
  friend class TOVRightEdit;
  virtual TOVRightEdit* CreateEditField();
  virtual bool GetCanModify() const { return !m_readOnly; }
  // The user may not see the value (the data-aware edit's invisible field).
  virtual bool IsDenied() const { return false; }
  virtual void SpinStep(TUDBtnType button, double amount);
  // The edit field's keys; true when the key is taken (the edit does not see it).
  virtual bool EditKeyDown(int key, Qt::KeyboardModifiers shift);
  virtual bool EditKeyPress(QChar key);
  virtual void EditChange();
  // Leaving the edit field: false keeps the focus there.
  virtual bool EditExit();
  // Sets the edit field's read-only state and the buttons from GetCanModify.
  void UpdateEditState();
  void SetButtonStates();
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int MinHeight() const;
  void LayoutChildren();
  QString NumberText() const;

  bool m_allowKeyEdit = false;
  TRzPanel* m_panel;
  TRzRapidFireButton* m_upButton;
  TRzRapidFireButton* m_downButton;
  int m_buttonWidth = 17;
  uint8_t m_decimals = 0;
  double m_increment = 1;
  bool m_integersOnly = true;
  double m_min = 0;
  double m_max = 100;
  double m_multiplier = 1;
  double m_pageSize = 10;
  bool m_readOnly = false;
  TUnitSymbolPos m_unitPos = uspRight;
  QString m_unitSeparator;
  QString m_unitSymbol;
  bool m_showButtons = true;
  TOVRightEdit* m_edit = nullptr;
};
