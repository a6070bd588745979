#pragma once
// The Context Viewer: the context its master passes on, one entry a row
// (key, operator, value); a value edited in the grid is passed on to the
// viewer's own details with the type of the value it replaces. The viewer
// closes with its master.

#include "framework/OVMasterDetailAppletForm_FRM.h"
#include "platform/vcl/Grids.h"

class TPopupMenu;

// The string grid that reports an edited cell.
class TOVContextGrid : public TStringGrid {
  OV_CLASS(TOVContextGrid, TStringGrid)
 public:
  using TStringGrid::TStringGrid;
  std::function<void(int col, int row, const QString& text)> OnSetEditText;

 protected:
  void SetEditText(int col, int row, const QString& text) override;
};

class TOVContextViewerForm : public TOVMasterDetailAppletForm {
  Q_OBJECT
  OV_CLASS(TOVContextViewerForm, TOVMasterDetailAppletForm)
 public:
  explicit TOVContextViewerForm(const TOVContainedFormArgs& args);

  // Offered by every master: a key without a name asks nothing of the context.
  static void RequiredKeys(TOVRequiredKeysList& list);
  void BeforeFormIsVisible() override;
  void Notified(IOVMasterData* master, bool stability) override;
  void MasterConnectionClosing(IOVMasterData* master) override;

  void ContextStringGridSelectCell(int col, int row, bool& canSelect);
  // Raises when the text does not convert to the old value's type.
  void ContextStringGridSetEditText(int col, int row, const QString& text);
  void NavigationPopupMenuPopup();

  TOVContextGrid* ContextStringGrid;
  TPopupMenu* NavigationPopupMenu;
};
