#pragma once
// The add resource or resource group dialog: in add mode, what to create (a
// resource group, or a production or storage resource with its code, site or
// warehouse) and its parent resource group; outside add mode only a parent
// resource group or none. The answer goes into the caller's TOVAddContext.

#include "controls/OVModalButtonBar_CMP.h"
#include "data/OVAPI_UNT.h"
#include "osframework/OVDataModalForm_FRM.h"

class TComboBox;
class TEdit;
class TIniOut;
class TImageList;
class TLabel;
class TOVButtonEdit;
class TOVDBLookupDialog;
class TOVRadioButton;
class TOVRadioGroup;
class TOVRscStringDataSet;
class TOVTable;
class TOVThreadedLoadNode;
class TOVTreeViewPicker;
class TOVTreeViewPickerStructure;
class TRzPanel;

// What to add; made and freed by the caller.
class TOVAddContext : public TObject {
  OV_CLASS(TOVAddContext, TObject)
 public:
  uint8_t ObjectType = 0;     // 32 resource group, 116 production resource, 76 storage resource
  int32_t ParentGroupID = 0;  // COVAPIInvalidRecordID for none
  QString Code;               // trimmed
  int32_t LocationID = 0;     // the site or warehouse; COVAPIInvalidRecordID when none is found
};

class TOVModalResourceGroupPicker : public TOVDataModalForm {
  OV_CLASS(TOVModalResourceGroupPicker, TOVDataModalForm)
 public:
  static constexpr uint8_t kResourceGroupType = 32, kProductionResourceType = 116, kStorageResourceType = 76;

  explicit TOVModalResourceGroupPicker(const TOVContainedFormArgs& args);

  void SaveClassContext() override;
  void LoadClassContext() override;
  TIniOut* HasPersistentProperties() override { return IniOut; }
  void BeforeFormIsVisible() override;

  void ModalButtonBarModalButtonClick(TObject* sender, TOVModalButton button);
  void RadioButtonClick(TObject* sender);
  void SomethingChanged(TObject* sender);
  void ResourceGroupRadioGroupClick(TObject* sender);
  void ResourceTypeComboBoxChange(TObject* sender);
  void SiteWarehouseEditButtonClick(TObject* sender);
  void FillContext();
  void UpdateControls();
  void UpdateParentChoice();
  int32_t LocateSite(const QString& code);
  int32_t LocateWarehouse(const QString& code);

  TOVAddContext* Context = nullptr;  // not owned
  bool AddMode = false;
  QString ExcludedCode;
  QString InitialToken;
  int32_t InitialRecordID = COVAPIInvalidRecordID;

  TOVModalButtonBar* ModalButtonBar = nullptr;
  TRzPanel* AddPanel = nullptr;
  TOVRadioButton* AddResourceGroupRadioButton = nullptr;
  TOVRadioButton* AddResourceRadioButton = nullptr;
  TComboBox* ResourceTypeComboBox = nullptr;
  TLabel* CodeLabel = nullptr;
  TEdit* EditCode = nullptr;
  TLabel* SiteWarehouseLabel = nullptr;
  TOVButtonEdit* SiteWarehouseEdit = nullptr;
  TOVRadioGroup* ResourceGroupRadioGroup = nullptr;
  TRzPanel* TreeViewPanel = nullptr;
  TLabel* TreeViewHeader = nullptr;
  TOVTreeViewPicker* OVTreeViewPicker = nullptr;
  TOVThreadedLoadNode* OVThreadedLoadNode = nullptr;
  TImageList* TreeViewImageList = nullptr;
  TOVTreeViewPickerStructure* TreeViewPickerStructure = nullptr;
  TOVTreeViewPickerStructure* FilteredTreeViewPickerStructure = nullptr;
  TOVTable* ResourceGroupTable = nullptr;
  TOVTable* SiteTable = nullptr;
  TOVTable* WarehouseTable = nullptr;
  TOVDBLookupDialog* SiteLookupDialog = nullptr;
  TOVDBLookupDialog* WarehouseLookupDialog = nullptr;
  TOVRscStringDataSet* ClassTypeDataSet = nullptr;
  TIniOut* IniOut = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  QString Text(int32_t id);
  int32_t ReadIndex(const QString& property, int fallback);
  int32_t LocateByCode(TOVTable* table, const QString& field, const QString& code);
};
