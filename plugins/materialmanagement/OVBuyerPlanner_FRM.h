#pragma once
// The Buyers/Planners applet: the buyers/planners above, the items the
// current one looks after below, and the item selector on the left. Items
// dragged from the selector or the item grid onto a buyer/planner are linked
// to it, "Selected Item Linked to" links or unlinks the selected item, and
// the remove button unlinks items; each link is committed at once.

#include "osframework/OVDataAppletForm_FRM.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/materialmanagement/OVBuyerPlanner_DM.h"

class TIniOut;
class TOVAppletHostPanel;
class TOVAppletTool;
class TOVDBGrid;
class TOVDBNavigator;
class TOVTableSorter;
class TPanel;
class TPopupMenu;
class TRzSplitter;
class TSpeedButton;

class TOVBuyerPlannerForm : public TOVDataAppletForm {
  OV_CLASS(TOVBuyerPlannerForm, TOVDataAppletForm)
 public:
  explicit TOVBuyerPlannerForm(const TOVContainedFormArgs& args);
  ~TOVBuyerPlannerForm() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredGUIDs(QStringList& list);
  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  TIniOut* HasPersistentProperties() override { return FormIniOut; }
  void UserPreferencesChange() override;
  void SaveClassContext() override;
  void LoadClassContext() override;
  void TransactionReadOnlyChanged() override;
  void TransactionRefreshed() override;
  void Notified(IOVMasterData* master, bool stability) override;
  void NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) override;
  void FormCloseQuery(TObject* sender, bool& canClose) override;

  void RefreshContext();
  // The one item, SKU item or family of the context, else the invalid id.
  static int32_t GetContextItemId(IOVMasterData* master);
  void SetSelectedItemCount(int count);
  void UpdateRemoveButton();

  bool GridDragOver(TOVDBGrid* grid, TObject* source, TDragState state);
  void GridDragDrop(TOVDBGrid* grid, TObject* source);
  void GridStartDrag(TDragObject*& dragObject);
  void GridEndDrag();
  void DetailGridCellClick();
  void DSDataChange(TObject* sender, TField* field);
  void DSStateChange();
  void RemoveButtonClick();

  TOVBuyerPlannerDataModule* DataModule = nullptr;
  TDataSource *FormMasterDS = nullptr, *FormDetailDS = nullptr;
  TOVAppletTool* PickerAppletTool = nullptr;
  TOVAppletHostPanel* PickerHostPanel = nullptr;
  TRzSplitter* VerticalSplitter = nullptr;
  TPanel *MasterGridPanel = nullptr, *DetailGridPanel = nullptr;
  TOVDBNavigator* MasterDBNavigator = nullptr;
  TOVDBGrid *MasterGrid = nullptr, *DetailGrid = nullptr;
  TOVTableSorter *MasterTableSorter = nullptr, *DetailTableSorter = nullptr;
  TSpeedButton* RemoveButton = nullptr;
  TPopupMenu* DetailGridPopupMenu = nullptr;
  TIniOut* FormIniOut = nullptr;
  ComPtr<IOVMasterData> Selector;
  ComPtr<IOVPickerAppletForm> SelectorForm;
  int SelectedItemCount = 0;
  bool Refreshing = false;
  bool AcceptDrop = false;

 protected:
  void AfterConstruction() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The warehouse item's class id of the server.
  int32_t WarehouseItemClass() const;
  // Unlinks the item from the current buyer/planner.
  void UnlinkItem(int32_t item);
  bool m_inDataChange = false;
  bool m_dragEntered = false;
};
