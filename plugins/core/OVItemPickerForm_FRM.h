#pragma once
// The item selector: the planning items of the object server (warehouse SKU
// items and warehouse item families) along one of several hierarchies in a
// tree, or all warehouse items in a grid; narrowed by an item-code pattern
// and by project; the selection published as its master context. Hosts
// steer it through IOVPickerAppletForm or through their own context.

#include <memory>

#include "plugins/core/OVPickerAppletForm_FRM.h"

class TComboBox;
class TDataSet;
class TDragObject;
class TDataSource;
class TEdit;
class TImageList;
class TLabel;
class TOVButtonEdit;
class TOVDBGridPicker;
class TOVDBLookupDialog;
class TOVItemPickerDataModule;
class TOVNodeInfo;
class TOVRadioButton;
class TOVShrinkPanel;
class TOVTreeNode;
class TOVTreeViewPicker;
class TPageControl;
class TSpeedButton;
class TTabSheet;
struct TOVItemPickerView;

// The view an entry of the view list shows, by name.
class TOVItemPickerViewInfo : public TObject {
  OV_CLASS(TOVItemPickerViewInfo, TObject)
 public:
  explicit TOVItemPickerViewInfo(const QString& viewName) : ViewName(viewName) {}
  QString ViewName;
};

class TOVItemPickerForm : public TOVPickerAppletForm {
  OV_CLASS(TOVItemPickerForm, TOVPickerAppletForm)
 public:
  explicit TOVItemPickerForm(const TOVContainedFormArgs& args);
  ~TOVItemPickerForm() override;

  // The classes of the views; those only the buyer/planner and item-group
  // views read are optional, so that a user who may not read them still
  // gets the selector without those views.
  static void RequiredClasses(TOVRequiredClassesList& list);

  // ---- the selector protocol
  bool GetDragEnabled() override;
  void SetDragEnabled(bool value) override;
  bool GetIsDragAttempted() override { return DragAttempted; }
  bool GetMultiSelect() override;
  void SetMultiSelect(bool value) override;
  // The tree's selected count, or the grid's on the grid page.
  int32_t GetSelectedCount() override;
  int32_t GetSelectedView() override;
  // A number outside the view list is ignored.
  void SetSelectedView(int32_t viewNumber) override;
  void AddView(const QString& viewName) override { SetViewVisible(viewName, true); }
  void RemoveView(const QString& viewName) override { SetViewVisible(viewName, false); }
  void ClearViews() override;
  // True without a structure.
  bool IsStructureAvailable(TOVTreeViewPickerStructure* structure) override;
  void LocateNode(const QString& token, int32_t recordID) override;

  // ---- views and filters
  // Lists or unlists the view of that name (a view the user may not read is
  // never listed); unknown names change nothing.
  void SetViewVisible(const QString& viewName, bool visible);
  // Shows the view of the selected entry of the view list.
  void ViewChange();
  // Applies the item edit's pattern and the chosen project.
  void ApplyFilter();
  // Empties both edits and turns "No Project" on, without applying.
  void ClearFilter();
  void UpdateFilterButtons();
  // The selection as master context, then every detail notified.
  void RefreshContext();
  // The view of the selected entry; nullptr when none.
  const TOVItemPickerView* SelectedViewOf() const;
  // The image of a node of the level with that token; -1 for none.
  static int ImageIndexOfToken(const QString& token);

  // ---- the steering context, the transactions and closing
  void Notified(IOVMasterData* master, bool stability) override;
  // Refreshes the tree only.
  void TransactionRefreshed() override;
  // Frees the tree picker before the inherited step.
  void BeforeClose() override;

  // ---- the form's components
  TOVShrinkPanel* FilterPanel = nullptr;
  TLabel* ItemLabel = nullptr;
  TEdit* ItemEdit = nullptr;
  TOVRadioButton* NoProjectRadio = nullptr;
  TOVRadioButton* SpecificProjectRadio = nullptr;
  TOVButtonEdit* ProjectEdit = nullptr;
  TSpeedButton* ApplyButton = nullptr;
  TSpeedButton* ClearButton = nullptr;
  TComboBox* ViewCombo = nullptr;
  TPageControl* Pages = nullptr;
  TTabSheet* TreePage = nullptr;
  TTabSheet* GridPage = nullptr;
  TOVTreeViewPicker* TreePicker = nullptr;  // nil once the form closes
  TOVDBGridPicker* GridPicker = nullptr;
  TDataSource* GridSource = nullptr;
  TDataSource* ProjectSource = nullptr;
  TOVDBLookupDialog* ProjectLookup = nullptr;
  TImageList* ClassImages = nullptr;
  TOVItemPickerDataModule* DataModule = nullptr;

  // ---- state
  QString AppliedItemText;
  QString AppliedProjectCode;
  const TOVNodeInfo* LastFilteredNode = nullptr;  // not owned; compared only
  bool DragAttempted = false;
  TOVRadioButton* ProjectRadioToRestore = nullptr;
  int32_t WarehouseSKUItemClassID = 0;
  int32_t WarehouseItemFamilyClassID = 0;
  int32_t WarehouseItemClassID = 0;

 protected:
  void AfterConstruction() override;

 private:
  void CreateControls();
  void ResolveClassIDs();
  void ConnectEvents();
  int IndexOfView(const QString& viewName) const;
  QString CaptionOf(const TOVItemPickerView& view);
  void SelectEntry(int index);
  // The tree's events.
  void TreeBeforeNodeLoad();
  void TreeAfterNodeLoad();
  void TreeFilterDataset(TDataSet* dataSet, TOVNodeInfo* parent, const OleVariant& masterKeys);
  void TreeImageIndex(TOVTreeNode* node);
  // Dragging out of the tree or the grid.
  void StartDrag(TControl* control, TDragObject*& dragObject);
  void EndDrag();
  void ProjectRadioClick(TObject* sender);
  void ItemEditKeyDown(uint16_t& key);

  std::unique_ptr<TOVDragObject> m_dragObject;  // the last drag's
  bool m_restoringProjectRadio = false;
};
