#pragma once
// The strip of push buttons along the bottom of every modal dialog: some of
// OK, Cancel, Apply, Back, Next and Finish, right-aligned, of equal width, the
// first the default button. One event names the button pressed. While it has
// buttons, the bar keeps its form at least as wide as they are.

#include <array>
#include <memory>

#include "platform/vcl/EnumSet.h"
#include "platform/vcl/extras/RzPanel.h"

class TButton;
class TRzPanel;
class TStringList;
class TStrings;

enum TOVModalButton { ovmbOk, ovmbCancel, ovmbApply, ovmbBack, ovmbNext, ovmbFinish };
using TOVModalButtons = TEnumSet<TOVModalButton, 6>;
using TOVModalButtonNotifyEvent = std::function<void(TObject* sender, TOVModalButton button)>;

// The default captions by ordinal.
inline constexpr std::array<const char*, 6> ModalButtonCaptions = {"OK", "Cancel", "Apply", "Back", "Next", "Finish"};

class OVORVANE20_EXPORT TOVModalButtonBar : public TRzCustomPanel {
  OV_CLASS(TOVModalButtonBar, TRzCustomPanel)
 public:
  // Aligned to the bottom, with the top border, no buttons, buttons 75 wide.
  explicit TOVModalButtonBar(TComponent* owner, QWidget* parent = nullptr);
  ~TOVModalButtonBar() override;

  // Changing the buttons makes them all anew: enabled and visible.
  TOVModalButtons Buttons() const { return m_buttons; }
  void SetButtons(TOVModalButtons buttons);
  // The caption of each button by ordinal; missing ones get their default.
  TStrings* ButtonNames() const;
  void SetButtonNames(const TStrings& names);
  // Keeps the buttons and moves them.
  int ButtonsWidth() const { return m_buttonsWidth; }
  void SetButtonsWidth(int width);
  // An 8-pixel grooved strip along the top; the bar is 48 high with it, 40 without.
  bool TopBorder() const { return m_topBorder != nullptr; }
  void SetTopBorder(bool topBorder);

  // Buttons among Buttons whose push button is enabled; others are ignored.
  TOVModalButtons EnabledButtons() const;
  void SetEnabledButtons(TOVModalButtons buttons);
  // Buttons among Buttons whose push button is visible; showing a set lays
  // the visible ones out from the left of a panel as wide as they need.
  TOVModalButtons VisibleButtons() const;
  void SetVisibleButtons(TOVModalButtons buttons) { UpdateButtons(buttons); }

  static int ButtonCount(TOVModalButtons buttons) { return buttons.Size(); }
  int NumberOfSelectedButtons() const { return ButtonCount(m_buttons); }
  // The button of ordinal n; ovmbOk for a negative n. Raises EInvalidArgument
  // above the last ordinal.
  static TOVModalButton IntToModalButtonEnum(int n);
  // The push button of a button: the first of the button panel's push
  // buttons with the ordinal as tag; nullptr when there is none.
  TButton* ModalButton(TOVModalButton button) const;

  TOVModalButtonNotifyEvent OnModalButtonClick;

 protected:
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  // Keeps the bar's height after every change of size, then fires OnResize.
  void Resize() override;
  void SetBounds(int left, int top, int width, int height) override;
  // The push buttons' click handler.
  void ButtonClick(TObject* sender);

 private:
  // Runs action on each button among Buttons that has its push button.
  void ForEachButton(const std::function<void(TOVModalButton, TButton&)>& action) const;
  TOVModalButtons ButtonsWhere(const std::function<bool(const TButton&)>& test) const;
  void ExpandButtonNames();
  void CreateButtons();
  void UpdateButtons(TOVModalButtons visible);
  int PanelWidth(int buttonCount) const { return buttonCount * (m_buttonsWidth + 8) + 8; }
  void KeepFormWideEnough();

  TOVModalButtons m_buttons;
  std::unique_ptr<TStringList> m_buttonNames;
  int m_buttonsWidth = 75;
  TRzPanel* m_buttonPanel = nullptr;
  TRzPanel* m_topBorder = nullptr;
  bool m_raisedMinWidth = false;
  int m_formerMinWidth = 0;
};
