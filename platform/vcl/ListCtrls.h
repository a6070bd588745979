#pragma once
// The list box on QListWidget and the combo box on QComboBox. Their Items are
// TStrings over the widget's own rows. Owner-drawn styles paint each item
// through DrawItem (OnDrawItem, else the text on the item's background) at
// ItemHeight pixels, or at the height MeasureItem gives for a variable list
// box. OnClick (list box) and OnChange and OnSelect (combo box) tell of the
// user's changes, not of those made by code.

#include <QtCore/QFlags>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <memory>

#include "platform/vcl/Controls.h"
#include "platform/vcl/StringLists.h"

class QAbstractItemDelegate;
class QAbstractItemModel;
class QPainter;

enum TOwnerDrawStateFlag : uint32_t { odSelected = 0x1, odFocused = 0x2, odDisabled = 0x4 };
Q_DECLARE_FLAGS(TOwnerDrawState, TOwnerDrawStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TOwnerDrawState)

// Draws item index of control into rect; the painter is set to the control's font.
using TDrawItemEvent =
    std::function<void(TWinControl* control, QPainter& canvas, int index, const TRect& rect, TOwnerDrawState state)>;
using TMeasureItemEvent = std::function<void(TWinControl* control, int index, int& height)>;

// The rows of an item model as strings, each with an object.
class OVORVANE20_EXPORT TItemStrings : public TStrings {
  OV_CLASS(TItemStrings, TStrings)
 public:
  explicit TItemStrings(QAbstractItemModel& model) : m_model(model) {}

  int32_t Count() const override;
  QString Get(int32_t index) const override;
  void Put(int32_t index, const QString& text) override;
  TObject* GetObject(int32_t index) const override;
  void PutObject(int32_t index, TObject* object) override;
  void Insert(int32_t index, const QString& text) override;
  void Delete(int32_t index) override;
  void Clear() override;

 private:
  void CheckIndex(int32_t index) const;

  QAbstractItemModel& m_model;
};

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };

class OVORVANE20_EXPORT TListBox : public TControlOf<QListWidget> {
  OV_CLASS(TListBox, TWinControl)
 public:
  // 121 x 97, single selection.
  explicit TListBox(TComponent* owner, QWidget* parent = nullptr);
  ~TListBox() override;

  TStrings& Items() { return *m_items; }
  TListBoxStyle Style() const { return m_style; }
  void SetStyle(TListBoxStyle style);
  // The height of an owner-drawn fixed item; 13.
  int ItemHeight() const { return m_itemHeight; }
  void SetItemHeight(int height);
  // Ctrl and Shift clicks select several items.
  bool MultiSelect() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }
  void SetMultiSelect(bool multiSelect);

  // The focused item (the selected one without MultiSelect); -1 for none.
  int ItemIndex() const { return currentRow(); }
  void SetItemIndex(int index);
  bool Selected(int index) const;
  void SetSelected(int index, bool selected);
  int SelCount() const { return int(selectedItems().size()); }
  // The first item in view.
  int TopIndex() const;
  void SetTopIndex(int index);
  // The item at point in client coordinates: -1 off the items, or with
  // existing false the count below the last one.
  int ItemAtPos(const TPoint& point, bool existing) const;
  TRect ItemRect(int index) const;

  TNotifyEvent OnClick;
  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

  virtual void Click();
  // OnDrawItem, else the item's text on its background.
  virtual void DrawItem(QPainter& canvas, int index, const TRect& rect, TOwnerDrawState state);
  // A variable item's height: OnMeasureItem, starting from ItemHeight.
  virtual void MeasureItem(int index, int& height);

 private:
  friend class TOwnerDrawDelegate;
  void ChangeLayout();

  std::unique_ptr<TItemStrings> m_items;
  QAbstractItemDelegate* m_standardDelegate;
  QAbstractItemDelegate* m_ownerDrawDelegate;
  TListBoxStyle m_style = lbStandard;
  int m_itemHeight = 13;
  int m_changingByCode = 0;
};

enum TComboBoxStyle { csDropDown, csDropDownList, csOwnerDrawFixed };

class OVORVANE20_EXPORT TComboBox : public TControlOf<QComboBox> {
  OV_CLASS(TComboBox, TWinControl)
 public:
  // 145 x 21, an editable drop-down.
  explicit TComboBox(TComponent* owner, QWidget* parent = nullptr);
  ~TComboBox() override;

  TStrings& Items() { return *m_items; }
  TComboBoxStyle Style() const { return m_style; }
  // csDropDown edits its text; the others choose from the list.
  void SetStyle(TComboBoxStyle style);
  // The height of an owner-drawn item; 13.
  int ItemHeight() const { return m_itemHeight; }
  void SetItemHeight(int height);
  int ItemIndex() const { return currentIndex(); }
  void SetItemIndex(int index);
  QString Text() const { return currentText(); }
  // A drop-down takes any text; a list selects the item of that text, or none.
  void SetText(const QString& text);

  // The user edited the text or chose an item.
  TNotifyEvent OnChange;
  // The user chose an item.
  TNotifyEvent OnSelect;
  TDrawItemEvent OnDrawItem;

  virtual void Change();
  virtual void Select();
  virtual void DrawItem(QPainter& canvas, int index, const TRect& rect, TOwnerDrawState state);

 private:
  friend class TOwnerDrawDelegate;

  std::unique_ptr<TItemStrings> m_items;
  QAbstractItemDelegate* m_standardDelegate;
  QAbstractItemDelegate* m_ownerDrawDelegate;
  TComboBoxStyle m_style = csDropDown;
  int m_itemHeight = 13;
  int m_changingByCode = 0;
};
