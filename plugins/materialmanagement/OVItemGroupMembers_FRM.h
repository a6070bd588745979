#pragma once
// The applet base of the Buyers/Planners and Planning Item Groups applets:
// the groups above, the items of the current group below, and the item
// selector on the left. Items dragged from the selector or the item grid onto
// a group join it, the remove button takes them out; each change is
// committed at once. What the two kinds do differently is given as traits
// and by a few virtual steps.

#include "osframework/OVDataAppletForm_FRM.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/materialmanagement/OVItemGroupMembers_DM.h"

class TColumn;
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

// What sets one kind of group applet apart.
struct TItemGroupMembersTraits {
  // The master grid's header.
  QString MasterHeader;
  // The context key of the current group.
  QString GroupKey;
  // The persistent property that keeps the selector's view.
  QString SelectedViewProperty;
  // The selector's views this applet does without.
  QStringList RemovedViews;
  // The stored view is selected before the views are removed (else after).
  bool SelectViewFirst = false;
  // The selector follows this applet as well as this applet follows it.
  bool SelectorFollowsApplet = true;
  // The browser's creation flags for the selector (none: left as they are).
  QString SelectorCreationFlags;
  // The applet's page of the Item Groups applet.
  int PageIndex = 0;
};

class TOVItemGroupMembersForm : public TOVDataAppletForm {
  OV_CLASS(TOVItemGroupMembersForm, TOVDataAppletForm)
 public:
  TOVItemGroupMembersForm(const TOVContainedFormArgs& args, TItemGroupMembersTraits traits);
  ~TOVItemGroupMembersForm() override;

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
  // Stores the count and updates the remove button.
  virtual void SetSelectedItemCount(int count);
  void UpdateRemoveButton();

  bool GridDragOver(TOVDBGrid* grid, TObject* source, TDragState state);
  void GridDragDrop(TOVDBGrid* grid, TObject* source);
  void GridStartDrag(TDragObject*& dragObject);
  void GridEndDrag();
  void DetailGridCellClick();
  void DSDataChange(TObject* sender, TField* field);
  void RemoveButtonClick();

  const TItemGroupMembersTraits Traits;
  TOVItemGroupMembersDataModule* Members = nullptr;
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
  // Adds a column of the grid.
  static TColumn* AddColumn(TOVDBGrid* grid, const char* field, const char* title, int width);

  // ---- the steps of one kind
  virtual TOVItemGroupMembersDataModule* CreateDataModule() = 0;
  // Runs after the selector was made, before the tables open.
  virtual void ConstructionDone() {}
  // Notifications are taken (after the stable-notification and drag tests).
  virtual bool TakesNotifications() const { return true; }
  // Follows the warehouse item the selector shows (the tables are open).
  virtual void FollowSelectedItem(int32_t item) = 0;
  // The context entries of the current group.
  virtual void PublishGroup(IOVMasterData* own) = 0;
  // A dropped id joins the group (the drop was accepted).
  virtual void AddDroppedItem(int32_t item, int32_t group) = 0;
  // Takes the item out of the current group.
  virtual void RemoveItem(int32_t item) = 0;
  // The master source changed (before the detail follows).
  virtual void MasterSourceChanged() {}
  // This applet's page became the shown one.
  virtual void PageShown() { RefreshContext(); }

  // The warehouse item's class id of the server.
  int32_t WarehouseItemClass() const;

 private:
  bool m_inDataChange = false;
};
