#pragma once
// The data grid's in-place editor as a class that can be derived from: the
// edit styles of a column (plain, ellipsis button, pick list, lookup list),
// the button at the right edge, the pick list with its typed search and the
// lookup list, opened and closed by button and keys.

#include <QtWidgets/QListWidget>
#include <memory>

#include "ovorvane20_export.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBGrids.h"

enum TEditStyle { esSimple, esEllipsis, esPickList, esDataList };

// The pick list: a bordered top-most tool window without a parent. Typed
// characters search its entries by their start, without case.
class OVORVANE20_EXPORT TPopupListbox : public TControlOf<QListWidget> {
  OV_CLASS(TPopupListbox, TWinControl)
 public:
  explicit TPopupListbox(TComponent* owner);
  ~TPopupListbox() override;
  // Backspace clears the search text, a printable character extends it (a
  // fresh text when more than 2000 ms passed since the last one; at most 32
  // characters) and selects the first entry that starts with it.
  void SearchKey(QChar key);
  const QString& SearchText() const { return m_searchText; }

 private:
  QString m_searchText;
  uint32_t m_searchTickCount = 0;
};

class OVORVANE20_EXPORT TCustomDBGridInplaceEdit : public TInplaceEdit {
  OV_CLASS(TCustomDBGridInplaceEdit, TInplaceEdit)
 public:
  explicit TCustomDBGridInplaceEdit(TCustomDBGrid* grid);
  ~TCustomDBGridInplaceEdit() override;

  TCustomDBGrid* DBGrid() const { return m_dbGrid; }
  TEditStyle EditStyle() const { return m_editStyle; }
  void SetEditStyle(TEditStyle style);
  // The width of the system's vertical scroll bar.
  int ButtonWidth() const { return m_buttonWidth; }
  bool ListVisible() const { return m_listVisible; }
  // The open or last opened list: the pick list or the lookup list.
  QListWidget* ActiveList() const { return m_activeList; }
  TPopupListbox* PickList() const { return m_pickList.get(); }
  TPopupDataList* DataList() const { return m_dataList.get(); }
  // The column's style, then the cell's text.
  void UpdateContents() override;
  virtual void DropDown();
  // Closes the list, taking the chosen entry with accept.
  virtual void CloseUp(bool accept);

  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyPress(QChar& key) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 protected:
  // The button's area, empty for the plain style.
  QRect ButtonRect() const;
  void PaintWindow(QPaintEvent* event) override;
  void BoundsChanged() override;
  void focusOutEvent(QFocusEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // The column of the grid's selected field; nullptr without one.
  TColumn* SelectedColumn() const;

 private:
  void StopTracking();
  void AcceptOnClick(QListWidget* list);

  TCustomDBGrid* m_dbGrid;
  int m_buttonWidth;
  std::unique_ptr<TPopupDataList> m_dataList;
  std::unique_ptr<TPopupListbox> m_pickList;
  QListWidget* m_activeList = nullptr;
  TEditStyle m_editStyle = esSimple;
  bool m_listVisible = false;
  bool m_tracking = false;
  bool m_pressed = false;
};
