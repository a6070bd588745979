#pragma once
// The Item Detail applet: one warehouse item (SKU item, project SKU item or
// family) on seven pages, following a master that carries item keys and
// publishing the item, its current sourcing process, setup value, policy and
// bucket series as a master itself; with the item and project parameter
// override dialogs.

#include <map>

#include "osframework/OVDataAppletForm_FRM.h"
#include "plugins/materialmanagement/OVItemDetail_DM.h"

class TCheckBox;
class TEdit;
class TGroupBox;
class TIniOut;
class TLabel;
class TMenuItem;
class TOVAppletHostPanel;
class TOVAppletTool;
class TOVDBButtonEdit;
class TOVDBCheckBox;
class TOVDBDateTimeEdit;
class TOVDBDurationEdit;
class TOVDBEdit;
class TOVDBGrid;
class TOVDBLookupComboBox;
class TOVDBLookupDialog;
class TOVImageListPanel;
class TOVParamOverrideDialog;
class TOVUDFPanel;
class TPageControl;
class TPanel;
class TPopupMenu;
class TTabSheet;
class TImageList;
struct IOVPickerAppletForm;

inline const QString SetupSelectorVerbGUID = QStringLiteral("{73661E20-9111-11D1-BC5A-00805F53AE3F}");

class TOVItemDetailForm : public TOVDataAppletForm {
  OV_CLASS(TOVItemDetailForm, TOVDataAppletForm)
 public:
  // The help topic of F1.
  int32_t HelpContext = 0;

  explicit TOVItemDetailForm(const TOVContainedFormArgs& args);
  ~TOVItemDetailForm() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredFields(TOVRequiredFieldsList& list);

  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  void DrillDownContextSetting(IOVMasterData* master, int32_t classType, const QString& classIndexName) override;
  void Notified(IOVMasterData* master, bool stability) override;
  void TransactionReadOnlyChanged() override;
  void ToolbarButtonClick(int32_t cookie, bool down) override;
  void LoadClassContext() override;
  void SaveClassContext() override;
  TIniOut* HasPersistentProperties() override;

  QString GetSchemaName();
  void RefreshForm(int32_t itemId);
  void RefreshContext();
  void ClearForm();
  void ResetControls();
  void SetOverrideButtons(bool item, bool project);
  void FilterProfilesByItem(int32_t itemId);
  void SetControls();
  void UpdateParameterImages();
  // The level image of a parameter's level field (-1: none).
  void ItemOverrideDialogGetImageIndex(TField* levelField, int& imageIndex);

  // ---- handlers
  void WarehouseItemDataSourceDataChange(TField* field);
  void DataSourceDataChange(TDataSource* source);
  void ItemPageControlChange();
  void CheckBoxClick(TObject* sender);
  void MenuPopup(TPopupMenu* menu);
  // False for a refused key (with a beep).
  bool QuantityOnHandEditKeyPress(QChar key);
  void QuantityOnHandEditExit();

  // ---- editing actions
  bool CanModifyDefaultSourcingProcess();
  void ModifyDefaultSourcingProcess();
  void SourceProcessMenuItemClick(TObject* sender);
  void SourcingProcessDBGridDblClick(TObject* sender);
  void BucketTypeButtonEditButtonClick(TObject* sender);
  // False for a refused key: only Backspace and "." are typed.
  bool BucketTypeButtonEditKeyPress(QChar key);
  void SourcingProfileGridEditButtonClick(TObject* sender);
  void OrderQtyMethodDBLookupComboBoxClick(TObject* sender);
  void OrderGroupingBucketTypeButtonEditButtonClick(TObject* sender);
  void InventoryPlanPolicyEditButtonClick(TObject* sender);
  bool SetupOptimizationDBGridDragOver(TObject* source);
  void SetupOptimizationDBGridDragDrop(TObject* source);
  void SetupOptimizationDBGridKeyDown(TObject* sender, uint16_t& key, TShiftState shift);
  void DeleteSetupValueLinkMenuItemClick(TObject* sender);
  // Opens the Buckets applet in the top-most applet, unless it is there.
  void ShowBuckets();

  TOVItemDetailDataModule* DataModule = nullptr;
  ComPtr<IOVMapper> TypeStatusMapper;
  ComPtr<IOVMasterData> DrillDownMaster;
  uint8_t DrillDownClassType = 17;
  bool Refreshing = false;
  int32_t CurrentItemId = COVAPIInvalidRecordID;
  int32_t ShownItemId = COVAPIInvalidRecordID;
  ComPtr<IOVPickerAppletForm> SetupSelector;
  int SiteImage = -1, ProjectImage = -1, ItemImage = -1, SiteGroupImage = -1;
  int32_t ItemOverridesButton = -1, ProjectOverridesButton = -1, BucketsButton = -1;

  // ---- the form's components
  TPageControl* ItemPageControl = nullptr;
  TTabSheet *DescriptionTabSheet = nullptr, *ProjectTabSheet = nullptr, *RecommendationsTabSheet = nullptr,
            *InventoryTabSheet = nullptr, *SourcingProcessesTabSheet = nullptr, *SetupOptimizationTabSheet = nullptr,
            *UserDefinedFieldsTabSheet = nullptr;
  TDataSource *WarehouseItemDataSource = nullptr, *ManufacturingSourceDataSource = nullptr,
              *SetupValueDataSource = nullptr, *SourcingProfileDataSource = nullptr,
              *BuyerPlannerDataSource = nullptr, *ProjectDataSource = nullptr, *UDFFamilyDataSource = nullptr,
              *UDFSKUItemDataSource = nullptr;
  // Labels and edits by their names ("CodeLabel", "CodeDBEdit", ...).
  std::map<QString, TLabel*> Labels;
  std::map<QString, TOVDBEdit*> Edits;
  TOVDBLookupComboBox* ConstraintTypeLookupComboBox = nullptr;
  TOVDBEdit* ConstraintTypeDBEdit = nullptr;
  TOVDBDurationEdit *ConstraintTimeFenceEdit = nullptr, *LeadTimeEdit = nullptr, *ForecastTimeFenceEdit = nullptr,
                    *FirmingTimeFenceEdit = nullptr, *OrderGroupingHorizonEdit = nullptr;
  TOVDBCheckBox *SaveATPCheckBox = nullptr, *GenerateRcmCheckBox = nullptr, *DependentDemandCheckBox = nullptr,
                *UserControlledCheckBox = nullptr, *ProjectTemplateCheckBox = nullptr;
  TOVImageListPanel *KTVIntegrationImageListPanel = nullptr, *GenerateRcmImageListPanel = nullptr,
                    *AllocationTypeImageListPanel = nullptr, *ForecastTimeFenceImageListPanel = nullptr,
                    *FirmingTimeFenceImageListPanel = nullptr, *DependentDemandImageListPanel = nullptr,
                    *UserControlledImageListPanel = nullptr, *SafetyStockUseImageListPanel = nullptr,
                    *SourcingSelectionImageListPanel = nullptr;
  TOVDBDateTimeEdit* UseUpEffectivityDateEdit = nullptr;
  TOVDBButtonEdit *InventoryPlanPolicyEdit = nullptr, *OrderGroupingBucketTypeEdit = nullptr,
                  *BucketTypeButtonEdit = nullptr;
  TCheckBox* AllWarehousesCheckBox = nullptr;
  TOVDBEdit* QuantityOnHandEdit = nullptr;
  TOVDBEdit* ProjectedBalanceEdit = nullptr;
  TEdit* SourcingProcessApplyToEdit = nullptr;
  TOVDBLookupComboBox* OrderQtyMethodLookupComboBox = nullptr;
  TGroupBox *LongTermGroupBox = nullptr, *GroupingsGroupBox = nullptr, *OrderSizeGroupBox = nullptr;
  TOVDBGrid *BuyerPlannerDBGrid = nullptr, *SourcingProcessDBGrid = nullptr, *SourcingProfileDBGrid = nullptr,
            *SetupOptimizationDBGrid = nullptr;
  TPanel *SKUItemUDFPanelHost = nullptr, *FamilyUDFPanelHost = nullptr;
  TOVUDFPanel *SKUItemUDFPanel = nullptr, *FamilyUDFPanel = nullptr;
  TOVAppletTool* SetupClassPickerAppletTool = nullptr;
  TOVAppletHostPanel* SetupClassPickerAppletHostPanel = nullptr;
  TPopupMenu *DrillDownPopupMenu = nullptr, *SourcingProcessPopupMenu = nullptr, *SetupPopupMenu = nullptr;
  TMenuItem *SetAsDefaultMenuItem = nullptr, *DeleteSetupValueLinkMenuItem = nullptr;
  TImageList* ParamOverrideImageList = nullptr;
  TOVParamOverrideDialog *ItemOverrideDialog = nullptr, *ProjectOverrideDialog = nullptr;
  TIniOut* ItemDetailIniOut = nullptr;
  TOVDBLookupDialog *BucketTypeLookupDialog = nullptr, *BucketPeriodLookupDialog = nullptr;

  // The compound caption part the applet shows (the item's code or nothing).
  QString CaptionPart;

 protected:
  void AfterConstruction() override;

 private:
  class TTraceScope;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void CreatePages();
  void CreateDescriptionPage();
  void CreateRecommendationsPage();
  void CreateInventoryPage();
  void CreateSourcingPage();
  void CreateOtherPages();
  void CreateOverrideDialogs();
  void ApplySchemaRules();
  // The lookups and handlers of the editing actions.
  void CreateEditingActions();
  void LinkEditingTables();
  // The lookup buttons work on a shown item of an applet that may change it.
  void UpdateEditingButtons();
  // A read-only applet takes no keys and no drops in its setup grid.
  void SetSetupDropHandlers(bool readOnly);
  void AddBucketsButton();
  // The series the lookup confirms when it is not current; invalid otherwise.
  int32_t ChooseBucketSeries(int32_t current);
  // The master's series pointer and its shown code take the lookup's series.
  void ShowBucketSeries(const char* pointerField, int32_t series);
  // The first setup value a drag from the setup selector carries; invalid for any other drag.
  int32_t DroppedSetupValue(TObject* source);
  TOVDBEdit* Row(QWidget* parent, const char* name, const char* caption, const QString& field, int left, int top,
                 int width, bool grey, int labelWidth = 150);
  TOVImageListPanel* LevelImage(QWidget* parent, const char* name, int left, int top);
  void EnableRow(const char* name, bool enabled);
  void ShowRow(const char* name, bool visible);
  int32_t ClassIdOf(int32_t classType);
  int32_t ReverseClassType(const OleVariant& value);
  bool HasWarehouseItemField(const QString& field);
  bool ClassAvailable(const char* className);
  bool m_loading = true;
  bool m_destroying = false;
};
