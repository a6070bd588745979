#pragma once
// The system's radio group: a panel with one radio button per line of Items
// in up to 16 columns, ItemIndex naming the checked one, with either its own
// etched frame and the caption on it (gsStandard) or the panel's borders
// (gsCustom). While the group is loaded, items and index are only stored;
// the buttons are built once loading ends.

#include <memory>
#include <vector>

#include "controls/OVRadioButton_CMP.h"
#include "platform/vcl/StringLists.h"
#include "platform/vcl/extras/RzPanel.h"

class TOVCustomRadioGroup;

enum TGroupStyle { gsStandard, gsCustom };

// A button of a radio group, made and freed by the group only.
class OVORVANE20_EXPORT TOVGroupButton : public TOVRadioButton {
  OV_CLASS(TOVGroupButton, TOVRadioButton)
 public:
  explicit TOVGroupButton(TOVCustomRadioGroup* group);
  ~TOVGroupButton() override;

 protected:
  // A click counts only when the group lets the user change it.
  void ChangeState() override;
  void KeyPress(QChar& key) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;

 private:
  TOVCustomRadioGroup* m_group;
  bool m_inClick = false;
};

class OVORVANE20_EXPORT TOVCustomRadioGroup : public TRzCustomPanel {
  OV_CLASS(TOVCustomRadioGroup, TRzCustomPanel)
 public:
  explicit TOVCustomRadioGroup(TComponent* owner, QWidget* parent = nullptr);
  ~TOVCustomRadioGroup() override;

  TStrings& Items() { return m_items; }
  void SetItems(const TStrings& items) { m_items.Assign(items); }
  int ItemIndex() const { return m_itemIndex; }
  // Kept within -1 .. the button count - 1 (stored as given while loading);
  // a change unchecks the old button and checks the new one, each raising
  // OnClick.
  void SetItemIndex(int value);
  // 1 to 16.
  int Columns() const { return m_columns; }
  void SetColumns(int value);
  void SetCaption(const QString& caption);
  // The buttons' font without ItemParentFont; "MS Sans Serif", 8 points.
  const QFont& ItemFont() const { return m_itemFont; }
  void SetItemFont(const QFont& font);
  bool ItemParentFont() const { return m_itemParentFont; }
  void SetItemParentFont(bool value);
  int ItemHeight() const { return m_itemHeight; }
  void SetItemHeight(int value);
  int VerticalSpacing() const { return m_verticalSpacing; }
  void SetVerticalSpacing(int value);
  int StartXPos() const { return m_startXPos; }
  int StartYPos() const { return m_startYPos; }
  // index 1: StartXPos, 2: StartYPos.
  void SetStartPos(int index, int value);
  TGroupStyle GroupStyle() const { return m_groupStyle; }
  void SetGroupStyle(TGroupStyle style);

  int ButtonCount() const { return int(m_buttons.size()); }
  TOVGroupButton* Buttons(int index) const { return m_buttons.at(size_t(index)); }

  // Whether the user may change the checked button.
  virtual bool CanModify() { return true; }

 protected:
  void Loaded() override;
  void Paint(QPainter& painter) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  friend class TOVGroupButton;
  bool Reading() const { return ComponentState().testAnyFlags(csLoading | csReading); }
  void ButtonClick(TObject* sender);
  void ItemsChange();
  void UpdateButtons();
  void SetButtonCount(int count);
  void ArrangeButtons();
  // The frame widths of the custom style above the first row.
  int CustomBorder(int thinStyle) const;

  std::vector<TOVGroupButton*> m_buttons;
  TStringList m_items;
  int m_itemIndex = -1;
  QFont m_itemFont;
  int m_columns = 1;
  bool m_updating = false;
  TGroupStyle m_groupStyle = gsStandard;
  int m_startXPos = 8;
  int m_startYPos = 2;
  int m_verticalSpacing = 3;
  int m_itemHeight = 17;
  bool m_itemParentFont = true;
};

class OVORVANE20_EXPORT TOVRadioGroup : public TOVCustomRadioGroup {
  OV_CLASS(TOVRadioGroup, TOVCustomRadioGroup)
 public:
  using TOVCustomRadioGroup::TOVCustomRadioGroup;
};
