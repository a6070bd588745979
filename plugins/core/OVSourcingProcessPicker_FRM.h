#pragma once
// The sourcing process selector: manufacturing, distribution and purchasing
// processes reached through site groups, sites, warehouses or suppliers, or
// in flat lists, in eight views; a code filter narrows every process list.
// The selection is published as its master context; hosts locate a process
// through the selector protocol.

#include <memory>

#include "plugins/core/OVPickerAppletForm_FRM.h"
#include "services/mapper/OVMapperService_TLB.h"

class TDataSource;
class TEdit;
class TImageList;
class TLabel;
class TOVComboBox;
class TOVShrinkPanel;
class TOVSourceProcessPickerDataModule;
class TOVThreadedLoadNode;
class TOVTreeViewPicker;
class TOVTreeViewPickerStructure;
class TSpeedButton;

class TOVSourcingProcessPickerForm : public TOVPickerAppletForm {
  OV_CLASS(TOVSourcingProcessPickerForm, TOVPickerAppletForm)
 public:
  explicit TOVSourcingProcessPickerForm(const TOVContainedFormArgs& args);
  ~TOVSourcingProcessPickerForm() override;

  static void RequiredClasses(TOVRequiredClassesList& list);

  // ---- the selector protocol
  // The tree's selected count.
  int32_t GetSelectedCount() override;
  int32_t GetSelectedView() override;
  // Rebuilds the tree of another view without applying the filter or publishing.
  void SetSelectedView(int32_t index) override;
  // Shows the view of the record's class (manufacturing 0, distribution 1,
  // purchasing 2) and focuses its node.
  void LocateNode(const QString& token, int32_t recordID) override;

  // ---- filter, views and context
  void ApplyFilterCriteria();
  void UpdateFilterButtons();
  void ApplyClick();
  void ClearClick();
  // The combo box's change and SetSelectedView's.
  void ViewChange();
  void RefreshContext();
  // The image of a node of the level with that token; -1 for none.
  int ImageIndexOfToken(const QString& token) const;

  void TransactionRefreshed() override;
  // Frees the tree picker before the inherited step.
  void BeforeClose() override;

  // ---- the form's components
  TOVShrinkPanel* FilterShrinkPanel = nullptr;
  TLabel* SourcingProcessLabel = nullptr;
  TEdit* SourcingProcessEdit = nullptr;
  TSpeedButton* ApplyButton = nullptr;
  TSpeedButton* ClearButton = nullptr;
  TOVComboBox* ViewComboBox = nullptr;
  TOVTreeViewPicker* SourcingProcessPicker = nullptr;  // nil once the form closes
  TOVThreadedLoadNode* SourcingProcessThreadedLoadNode = nullptr;
  TImageList* PickerImageList = nullptr;
  TDataSource* SRCSiteTable = nullptr;
  TDataSource* SRCSiteGroupTable = nullptr;
  TDataSource* SRCSiteFirstLevelTable = nullptr;
  TDataSource* SRCWarehouseTable = nullptr;
  TDataSource* SRCSupplierTable = nullptr;
  TDataSource* SRCManufacturingProcessTable = nullptr;
  TDataSource* SRCDistributionProcessTable = nullptr;
  TDataSource* SRCPurchasingProcessTable = nullptr;
  TDataSource* SrcSourcingProcessWarehouseItemTable = nullptr;
  TDataSource* SrcFilteredSourcingProcessTable = nullptr;
  TDataSource* SRCSourcingProcessTable = nullptr;
  // The views' structures, in view order.
  TOVTreeViewPickerStructure* ManufacturingProcessStructure = nullptr;
  TOVTreeViewPickerStructure* DistributionProcessStructure = nullptr;
  TOVTreeViewPickerStructure* PurchasingProcessStructure = nullptr;
  TOVTreeViewPickerStructure* PurchasingProcessBySiteStructure = nullptr;
  TOVTreeViewPickerStructure* AllSourcingProcessStructure = nullptr;
  TOVTreeViewPickerStructure* AllPurchasingProcessStructure = nullptr;
  TOVTreeViewPickerStructure* AllManufacturingProcessStructure = nullptr;
  TOVTreeViewPickerStructure* AllDistributionProcessStructure = nullptr;
  TOVSourceProcessPickerDataModule* DataModule = nullptr;

  // ---- state
  QString LastAppliedText;
  bool Updating = false;
  bool ReapplyFilter = true;

 protected:
  void AfterConstruction() override;

 private:
  void CreateControls();
  void BuildStructures();

  ComPtr<IOVMapper> m_mapper;
  int m_images[5] = {-1, -1, -1, -1, -1};  // site group, site, sourcing process, supplier, warehouse
  std::unique_ptr<TOVDragObject> m_dragObject;  // the last drag's
};
