#pragma once
// One tab of the column chooser: the columns of one layout in a check list
// (checked: shown; disabled: the user may not show or hide it), in layout
// order, with tool buttons that move the selected column and check or
// uncheck every enabled one. Items drag within the list to a new position.

#include <functional>

#include "platform/vcl/Checks.h"
#include "platform/vcl/Forms.h"

class TCustomImageList;
class TLabel;
class TOVCheckList;
class TOVDBGridLink;
class TPanel;
class TToolBar;
class TToolButton;

class OVORVANE20_EXPORT TOVColumnChooserForm : public TForm {
  OV_CLASS(TOVColumnChooserForm, TForm)
 public:
  explicit TOVColumnChooserForm(TComponent* owner, QWidget* parent = nullptr);
  ~TOVColumnChooserForm() override;

  TOVDBGridLink* GridLink() const { return m_gridLink; }
  void SetGridLink(TOVDBGridLink* link) { m_gridLink = link; }
  void SetImages(TCustomImageList* images, TCustomImageList* disabledImages);

  TLabel* ColumnListLbl() const { return m_columnListLbl; }
  TOVCheckList* ColumnChkLst() const { return m_columnChkLst; }
  TToolButton* MoveUpTlBtn() const { return m_moveUpTlBtn; }
  TToolButton* MoveDownTlBtn() const { return m_moveDownTlBtn; }
  TToolButton* CheckAllTlBtn() const { return m_checkAllTlBtn; }
  TToolButton* UncheckAllTlBtn() const { return m_uncheckAllTlBtn; }

  // Selects the first item and enables the tool buttons that can act.
  void InitToolBar();
  // Moves the selected item by delta places and keeps it selected.
  void MoveCheckListItem(int delta);
  // Every enabled item to state, the list's change event held back.
  void CheckListChangeAll(TCheckBoxState state);
  // True when every enabled item is in state.
  bool CheckListVerifyAll(TCheckBoxState state) const;
  bool HasCheckedItem() const;

  // A check state changed: OK and Apply may change.
  std::function<void()> OnCanApply;

 private:
  void EnableMoveButtons();
  void EnableCheckButtons();
  void CheckButtonClick(TCheckBoxState state);
  void ListDragOver(TObject* source, int x, int y, bool& accept);
  void ListDragDrop(TObject* source, int x, int y);
  // Moves an item with its check state, enabled flag and column link.
  void MoveItem(int from, int to);
  void CanApplyChanged();

  TOVDBGridLink* m_gridLink = nullptr;
  TPanel* m_captionPanel;
  TLabel* m_columnListLbl;
  TOVCheckList* m_columnChkLst;
  TPanel* m_toolPanel;
  TToolBar* m_toolBar;
  TToolButton* m_moveUpTlBtn;
  TToolButton* m_moveDownTlBtn;
  TToolButton* m_checkAllTlBtn;
  TToolButton* m_uncheckAllTlBtn;
};
