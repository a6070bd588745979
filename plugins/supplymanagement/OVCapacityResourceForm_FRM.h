/*
 * Declares a form that ties data-bound controls to one resource record at a time. Overrides of the
 * base form receive calls about the container, the master data and the transaction, while the
 * handler methods receive the events of grids, buttons, menus and data sources. Both groups work
 * on the same member pointers and state flags, so a change to one handler can affect the others.
 * The page builders take and return nothing, which leaves the members as the way to hand on what
 * they build. Control pointers start null and must be assigned before a handler uses them.
 */
#pragma once
// The Capacity Resource Detail applet: one storage or transport resource,
// its description, constraint and resource group; its bucket series with a
// minimum and maximum capacity per bucket and capacity profile; its capacity
// profiles and default costing unit; for a storage resource the warehouse
// items stored in it (dropped from the item selector it hosts), their unit
// conversions, and whether it is its warehouse's default storage. The
// Resources applet hosts it and tells it of additions and deletions.

#include "osframework/OVDataAppletForm_FRM.h"

// Forward declarations are enough for the pointer members below. A source file that calls into one
// of these types, or converts it to a base class, has to include that type's own header.
class TCheckBox;
class TIniOut;
class TLabel;
class TOVAppletHostPanel;
class TOVCapacityResourceDataModule;
class TOVCustomRadioGroup;
class TOVDBButtonEdit;
class TOVDBDurationEdit;
class TOVDBEdit;
class TOVDBGrid;
class TOVDBLookupDialog;
class TOVDBNavigator;
class TOVTable;
class TOVUDFPanel;
class TPageControl;
class TMenuItem;
class TPopupMenu;
class TRzSplitter;
class TSpeedButton;
class TTabSheet;
class TToolButton;
struct IOVPickerAppletForm;

// The braces are part of the text, 38 characters in all, so a plain string comparison with an
// unbraced GUID fails. Being inline, it is one object shared by the source files that include this
// header.
inline const QString CapacityItemSelectorVerbGUID = QStringLiteral("{A4C8E45D-7329-11D1-A152-006097B00670}");

class TOVCapacityResourceForm : public TOVDataAppletForm {
  OV_CLASS(TOVCapacityResourceForm, TOVDataAppletForm)
 public:
  explicit TOVCapacityResourceForm(const TOVContainedFormArgs& args);
  // Defined out of line because destroying the ComPtr members releases their interfaces, which
  // needs complete types, and IOVPickerAppletForm is only forward declared here.
  ~TOVCapacityResourceForm() override;

  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  void SaveClassContext() override;
  void LoadClassContext() override;
  void FormSave() override;
  // Hands out the member itself, so the result is null until IniOut has been assigned.
  TIniOut* HasPersistentProperties() override { return IniOut; }
  // Both params and passOn are references, so whatever is written to them reaches the caller.
  void NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) override;
  // Static, like RequiredGUIDs, so the list can be filled before a form exists; no member is
  // available here.
  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredGUIDs(QStringList& list);
  // The master comes as a plain pointer. Keeping it beyond the call takes a counted reference,
  // such as the one MasterData holds.
  void Notified(IOVMasterData* master, bool stability) override;
  void MasterConnectionClosing(IOVMasterData* master) override;
  void TransactionReadOnlyChanged() override;

  void ShowCapacityResource(int32_t recordID);
  void RefreshContext();
  // Takes a class id, not the record id that ShowCapacityResource takes. Both are int32_t, so the
  // compiler does not catch a mix-up.
  void ShowResourceKindPages(int32_t classID);
  void UpdateTimeFenceEnabling(TField* field);
  void UpdateReadOnlyState();
  void ShowCapacityValues(bool hasCapacity);
  void ShowProfileCost(bool hasProfile);
  bool LocateSelectedProfile(TDataSource* dataSource);
  void DetachWarehouseItem(int32_t warehouseItemID);
  void MakeDefaultStorage();
  void FillNavigationMenu(TPopupMenu* menu);
  // Static: it works on the table passed in and cannot read the form's state.
  static void SetSingleFilter(TOVTable* table, const QString& fieldName, TOVAPIConditionOperator op,
                              const OleVariant& value);
  // The resource table the applet shows; nil when none.
  TOVTable* ResourceTable() const;

  // ---- handlers
  void DeleteWarehouseItemMenuItemClick(TObject* sender);
  void WarehouseItemPopupMenuPopup(TObject* sender);
  // The key is passed by reference; by VCL convention, setting it to 0 swallows the keystroke.
  void WarehouseItemDBGridKeyDown(TObject* sender, uint16_t& key, TShiftState shift);
  bool WarehouseItemDBGridDragOver(TObject* source);
  void WarehouseItemDBGridDragDrop(TObject* source);
  void ItemPickerAppletHostPanelResize(TObject* sender);
  void CapacityUOMConversionDBGridEditButtonClick(TObject* sender);
  // By VCL convention the field is nil when the whole record may have changed, not just one field,
  // so a null argument is a normal case.
  void ResourceDataSourceDataChange(TField* field);
  void ResourceGroupDBEditButtonClick(TObject* sender);
  void DefaultStorageCheckBoxClick(TObject* sender);
  void EditUOMButtonClick(TObject* sender);
  void EditCategoryButtonClick(TObject* sender);
  void BucketTypeDBButtonEditButtonClick(TObject* sender);
  void AddCapacityProfileButtonClick(TObject* sender);
  void BucketAndCapacityProfileDataSourceDataChange();
  void CapacityRadioGroupClick(TObject* sender);
  // The data source is an argument, so one handler can serve several sources and tell them apart
  // by pointer.
  void CapacityCategoryAndUOMDataSourceDataChange(TDataSource* dataSource);
  void DeleteCapacityProfileButtonClick(TObject* sender);
  void NavigationPopupMenuPopup(TObject* sender);
  void SetAsDefaultCostingMenuClick(TObject* sender);
  void CapacityUOMGridPopupMenuPopup(TObject* sender);

  TOVCapacityResourceDataModule* DataModule = nullptr;
  // These three ComPtr members hold counted references, released after the destructor body has
  // run, in reverse order: MasterData first, SelectorForm last.
  ComPtr<IOVPickerAppletForm> SelectorForm;
  ComPtr<IOVPickerAppletForm> ItemSelectorForm;
  ComPtr<IOVMasterData> MasterData;
  bool UpdatingCapacityControls = false;
  bool AddingProfile = false;

  // Plain pointers from here on: destroying the form's members does not delete the objects they
  // point to.
  TPageControl* CapResourcePageControl = nullptr;
  TTabSheet *DescriptionTabSheet = nullptr, *CapacityTabSheet = nullptr, *CapacityProfileTabSheet = nullptr,
            *ItemStorageTabSheet = nullptr, *UDFTabSheet = nullptr;
  TLabel *CodeLabel = nullptr, *DescriptionLabel = nullptr, *ConstraintTypeLabel = nullptr, *TimeFenceLabel = nullptr,
         *PlanningBufferLabel = nullptr, *GroupLabel = nullptr, *TransportModeLabel = nullptr,
         *WarehouseLabel = nullptr, *WarehouseFromLabel = nullptr, *WarehouseToLabel = nullptr;
  TOVDBEdit *CodeDBEdit = nullptr, *DescriptionEdit = nullptr, *ConstraintTypeDBEdit = nullptr,
            *TransportModeDBEdit = nullptr, *WarehouseDBEdit = nullptr, *WarehouseFromDBEdit = nullptr,
            *WarehouseToDBEdit = nullptr, *MinCapacityDBEdit = nullptr, *MaxCapacityDBEdit = nullptr,
            *CostDBEdit = nullptr;
  TOVDBDurationEdit *TimeFenceEdit = nullptr, *PlanningBufferEdit = nullptr;
  TOVDBButtonEdit *ResourceGroupDBEdit = nullptr, *BucketTypeDBButtonEdit = nullptr;
  TPageControl* DescriptionPageControl = nullptr;
  TTabSheet *StorageTabSheet = nullptr, *TransportTabSheet = nullptr;
  TCheckBox* DefaultStorageCheckBox = nullptr;
  TRzSplitter *BucketsSplitter = nullptr, *CapacitySplitter = nullptr, *CapacityProfileSplitter = nullptr,
              *ItemStorageSplitter = nullptr, *WarehouseItemSplitter = nullptr;
  TLabel* BucketTypeLabel = nullptr;
  TOVDBGrid *BucketPeriodsDBGrid = nullptr, *CapacityProfileDBGrid = nullptr, *CapacityUOMDBGrid = nullptr,
            *CapacityCategoryDBGrid = nullptr, *WarehouseItemDBGrid = nullptr, *CapacityUOMConversionDBGrid = nullptr;
  TPageControl* CapacityPageControl = nullptr;
  TTabSheet *HasCapacityTabSheet = nullptr, *NoCapacityTabSheet = nullptr;
  TOVCustomRadioGroup* CapacityRadioGroup = nullptr;
  TLabel *MinCapacityLabel = nullptr, *MaxCapacityLabel = nullptr, *NoCapacityAvailableLabel = nullptr;
  TLabel *NoCapacityProfileAvailableLabel = nullptr, *CostLabel = nullptr;
  TSpeedButton *AddCapacityProfileButton = nullptr, *DeleteCapacityProfileButton = nullptr, *EditUOMButton = nullptr,
               *EditCategoryButton = nullptr;
  TOVAppletHostPanel* ItemPickerAppletHostPanel = nullptr;
  TOVDBNavigator* CapUOMConversionDBNav = nullptr;
  TOVUDFPanel* UDFPanel = nullptr;
  TPopupMenu *WarehouseItemPopupMenu = nullptr, *CapacityUOMGridPopupMenu = nullptr, *NavigationPopupMenu = nullptr;
  TMenuItem *DeleteWarehouseItemMenuItem = nullptr, *SetAsDefaultCostingMenu = nullptr;
  TOVDBLookupDialog *UOMLookupDialog = nullptr, *CategoryLookupDialog = nullptr, *BucketTypeDialog = nullptr;
  TIniOut* IniOut = nullptr;

  TDataSource *ResourceDataSource = nullptr, *CapacityDataSource = nullptr, *WarehouseItemDataSource = nullptr,
              *CapacityUOMConversionDataSource = nullptr, *ConstraintTypeDataSource = nullptr,
              *CapacityProfileDataSource = nullptr, *BucketPeriodDataSource = nullptr,
              *CapacityProfileGridDataSource = nullptr, *CapacityUOMDataSource = nullptr,
              *CapacityCategoryGridDataSource = nullptr;

 protected:
  // In standard C++ a virtual call made from a base constructor does not reach this override, so
  // it can take effect only once construction has got past the base class.
  void AfterConstruction() override;

 private:
  // Only named here, so its definition can change without recompiling the files that include this
  // header.
  class TTraceScope;
  void CreateDescriptionPage();
  void CreateCapacityPage();
  void CreateProfilesPage();
  void CreateItemStoragePage();
  // Returns a new vector on each call. Changing the list leaves the form alone, but the pointers
  // in it refer to the live grids.
  std::vector<TOVDBGrid*> Grids() const;
  QString Text(int32_t id);
  // The token of the bound resource table: "BOStorageResource.Id" or "BOTransportResource.Id".
  QString ResourceToken() const;
  void AddCapacityResource(const OleVariant& request);
  void ReopenCapacityTables(int32_t resource);

  // Starts true, unlike the other flags, so code that runs while the form is still being built
  // already sees it set.
  bool m_loading = true;
  bool m_destroying = false;
  bool m_readOnly = false;
};
