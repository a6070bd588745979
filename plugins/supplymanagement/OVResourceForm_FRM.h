/*
 * Declares the applet form that shows and edits one production resource, together with the channel
 * name on which it can learn of a saved setup matrix. The overrides take in what the container,
 * the master and the transaction report, the form's own methods refresh the pages, and the
 * handlers answer the controls. All of them share plain member state: the current resource id, the
 * flags for loading and unsaved edits, and component pointers that stay null until something
 * assigns them. Saving returns no result, so a failure is kept in a flag that outlives the call.
 */
#pragma once
// The Resource Detail applet: one production resource on five pages (its
// description and planning properties; its calendar with exception periods
// and unit-count exceptions; its setup classes with the resource's setup
// matrix, default durations, transitions and current values; the operations
// that can run on it; its user-defined fields), following a master that
// carries "BOProductionResource.Id".

#include "osframework/OVDataAppletForm_FRM.h"
#include "plugins/supplymanagement/OVResourceDatamodule_DM.h"

// Forward declarations are enough because the class holds only pointers to these types. Source
// code that calls into one of them has to include its full header.
class TCheckBox;
class TComboBox;
class TDBEdit;
class TIniOut;
class TLabel;
class TMenuItem;
class TOVCalendar;
class TOVDBButtonEdit;
class TOVDBDurationEdit;
class TOVDBEdit;
class TOVDBGrid;
class TOVDBGridPicker;
class TOVDBLookupComboBox;
class TOVDBLookupDialog;
class TOVDBNavigator;
class TOVDBUnitEdit;
class TOVDurationEdit;
class TOVEnumLookupDataSet;
class TOVNbUnitMarker;
class TOVPeriod;
class TOVSetupMatrixGrid;
class TOVUDFPanel;
class TPageControl;
class TPanel;
class TPopupMenu;
class TSpeedButton;
class TSpinEdit;
class TTabSheet;
struct IOVPickerAppletForm;
struct IOVPreferencesService;

// Where the setup class detail applet announces a saved setup matrix.
inline const QString SetupMatrixSavedChannel = QStringLiteral("{2E46E4A0-7CBD-11D3-9A84-0004AC961483}");

// The constructor and destructor are only declared here. The ComPtr members refer to interfaces
// that are incomplete in this header, and releasing them needs the full types, which the source
// file must include.
class TOVResourceForm : public TOVDataAppletForm {
  OV_CLASS(TOVResourceForm, TOVDataAppletForm)
 public:
  explicit TOVResourceForm(const TOVContainedFormArgs& args);
  ~TOVResourceForm() override;

  // Static methods are not virtual: this one hides the base version instead of overriding it. The
  // definition therefore has to call the base itself if the base's classes are to stay in the
  // list.
  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredFields(TOVRequiredFieldsList& list);
  // Channels are plain strings, so a broadcast is recognised by comparing the text with a constant
  // such as SetupMatrixSavedChannel.
  void ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) override;
  void SaveClassContext() override;
  // Despite the wording this returns a pointer, not a bool. It is null until IniOut is assigned,
  // so a caller may test it and then use it.
  TIniOut* HasPersistentProperties() override { return IniOut; }
  // Both params and passOn are references: an override can hand back an answer or change the flag
  // in place, and the sender sees the change.
  void NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) override;
  void AfterRegistrationWithContainer() override;
  void BeforeUnregistrationFromContainer() override;
  void UserPreferencesChange() override;
  void Notified(IOVMasterData* master, bool stability) override;
  void MasterConnectionClosing(IOVMasterData* master) override;
  void TransactionRefreshed() override;
  void TransactionReadOnlyChanged() override;
  // A calendar that could not be saved stops the commit.
  void TransactionIsCommiting(bool& allow) override;
  // Has no return value. A calendar or matrix that could not be saved shows only in SaveFailed,
  // which must be read after the call and before the next save overwrites it.
  void SaveDataChanges() override;
  void CancelDataChanges() override;

  void RefreshForm(int32_t resourceID);
  void EnableControls(bool enabled);
  void RefreshSetup();
  void RefreshContext();
  void CalendarChanged();
  void ApplyReadOnlyState(bool readOnly);
  int ExceptionPeriodEdition(TOVPeriod* period, bool isNew);
  int UnitExceptionEdition(TOVNbUnitMarker* marker, bool isNew);
  // True when the edit of periods may go on.
  bool ConfirmCalendarEdit();
  bool ShowSetupMatrix();
  void LoadSetupMatrix();
  void SetMonthComboBox(int month);
  void SetYearSpinEdit(int year);
  void OperationScroll();

  // ---- handlers
  void CalendarCheckBoxClick();
  void CalendarButtonEditClick();
  void CalendarPopupMenuPopup();
  void CalendarPeriodDblClick(TOVPeriod* period);
  void CalendarNbUnitMarkerDblClick(TOVNbUnitMarker* marker);
  void AddExceptionPeriodMenuClick();
  void DeletePeriodMenuClick();
  void DeleteExceptionPeriodMenuClick();
  void AddNumberofUnitsExceptionMenuClick();
  void DeleteNumberofUnitsExceptionMenuClick();
  void CopyMenuClick();
  void PasteMenuClick();
  void ResourceGroupEditButtonClick();
  void ResourceDataSourceDataChange(TField* field);
  void AddSpeedButtonClick();
  void RemoveSpeedButtonClick();
  void ActiveSetupGridSelectionChanged();
  void ResetSpeedButtonClick();
  void DefaultSCDurEditChange();
  void SetupMatrixGridModified();
  void ClearDurationMenuClick();
  void NavigationPopupMenuPopup(TPopupMenu* menu);

  // ---- state
  int32_t CurrentResourceID = COVAPIInvalidRecordID;
  // The three ComPtr members hold counted references, so each object stays alive at least until
  // its member is reset, reassigned or destroyed with the form.
  ComPtr<IOVMasterData> Master;
  ComPtr<IOVPickerAppletForm> Selector;
  ComPtr<IOVPreferencesService> Preferences;
  bool ReadOnlyState = false;
  bool Loading = false;
  bool CalendarModified = false;
  bool MatrixModified = false;
  bool SavingMatrix = false;
  bool SetupSyncActive = false;
  // Unlike the other flags of the form, this one starts as true.
  bool AskTimeZone = true;
  // The last SaveDataChanges could not save the calendar or the matrix.
  bool SaveFailed = false;

  // A plain pointer: destroying the form does not free the data module through this member, so its
  // lifetime must be settled by whoever creates it.
  TOVResourceDataModule* DataModule = nullptr;

  // ---- the form's components
  TPageControl* ResourcePageControl = nullptr;
  // The component pointers from here on carry no ownership of their own and start as null. Code
  // that can run before the pages are built must not dereference them.
  TTabSheet *DescriptionTabSheet = nullptr, *GraphCalendarTabSheet = nullptr, *SetupTabSheet = nullptr,
            *OperationTabSheet = nullptr, *UDFTabSheet = nullptr;
  TDataSource *ResourceDataSource = nullptr, *PeriodDataSource = nullptr, *ExceptionPeriodDataSource = nullptr,
              *UnitExceptionDataSource = nullptr, *AvailableSetupDataSource = nullptr,
              *ActiveSetupDataSource = nullptr, *SetupValueOverrideDataSource = nullptr,
              *ValueTransitionOverrideDataSource = nullptr, *StartValueDataSource = nullptr,
              *SetupValueDataSource = nullptr, *ValueTransitionDataSource = nullptr,
              *SetupClassOverrideDataSource = nullptr, *IndexedTransitionOverrideDataSource = nullptr,
              *PotentialResourceDataSource = nullptr;
  TOVDBEdit *CodeDBEdit = nullptr, *DescriptionEdit = nullptr, *SiteDBEdit = nullptr, *HourlyCostDBEdit = nullptr,
            *CalDescriptionDBEdit = nullptr;
  TOVDBEdit* DefaultNbrUnitsEdit = nullptr;
  TOVDBLookupComboBox* ConstraintTypeComboBox = nullptr;
  TOVEnumLookupDataSet* ConstraintTypeRscStringDataSet = nullptr;
  TOVDBDurationEdit *TimeFenceEdit = nullptr, *PlanningBufferEdit = nullptr;
  TOVDBButtonEdit *ResourceGroupEdit = nullptr, *CalendarButtonEdit = nullptr;
  TOVDBUnitEdit* OperatingEfficiencyDBUnitEdit = nullptr;
  TComboBox* MonthComboBox = nullptr;
  TSpinEdit* YearSpinEdit = nullptr;
  TCheckBox* CalendarCheckBox = nullptr;
  TOVCalendar* Calendar = nullptr;
  TOVDBLookupDialog* CalendarDBLookupDialog = nullptr;
  TPopupMenu *CalendarPopupMenu = nullptr, *SetupMatrixPopupMenu = nullptr, *NavigationPopupMenu = nullptr;
  TMenuItem *CopyMenuItem = nullptr, *PasteMenuItem = nullptr, *AddExceptionPeriodMenuItem = nullptr,
            *DeletePeriodMenuItem = nullptr, *DeleteExceptionPeriodMenuItem = nullptr,
            *AddNumberofUnitsExceptionMenuItem = nullptr, *DeleteNumberofUnitsExceptionMenuItem = nullptr,
            *ClearDurationMenuItem = nullptr;
  TOVDBGridPicker *AvailableSetupGrid = nullptr, *ActiveSetupGrid = nullptr;
  TSpeedButton *AddSpeedButton = nullptr, *RemoveSpeedButton = nullptr, *ResetSpeedButton = nullptr;
  TPageControl* SetupPageControl = nullptr;
  TTabSheet *MatrixTabSheet = nullptr, *DefaultDurTabSheet = nullptr, *ValueTransitionTabSheet = nullptr,
            *TabSheetCurrent = nullptr;
  TOVSetupMatrixGrid* SetupMatrixGrid = nullptr;
  TLabel *FromLabel = nullptr, *ToLabel = nullptr;
  TOVDurationEdit* DefaultSetupClassDurationEdit = nullptr;
  TOVDBNavigator *SetupValuesNavigator = nullptr, *ValueTransitionsNavigator = nullptr,
                 *CurrentValuesNavigator = nullptr;
  TPanel *ValueTransitionsNavigatorPanel = nullptr, *CurrentValuesNavigatorPanel = nullptr;
  TOVDBGrid *SetupValuesDBGrid = nullptr, *ValueTransitionsDBGrid = nullptr, *CurrentValuesDBGrid = nullptr,
            *OperationsDBGrid = nullptr;
  TOVUDFPanel* UDFPanel = nullptr;
  TIniOut* IniOut = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  // Declared but not defined here, since the header never needs its size. Being private, it can be
  // named only by the form's own members.
  class TTraceScope;
  void CreateDescriptionPage();
  void CreateCalendarPage();
  void CreateSetupPage();
  void CreateOtherPages();
  void BindDataModule();
  QString Preference(int32_t id);
  QString Text(int32_t id);
  // Message 12454 with the first and last dates a period may have.
  void ShowPeriodLimits();
  // The calendar table reports a data change, so that the applet becomes dirty.
  void CalendarDataChanged();
  void EditResource();
  void ShowLoadedSetupClass();
  // Gives back a new vector by value. Changing the vector leaves the form alone, but its pointers
  // lead to the live grids.
  std::vector<TOVDBGrid*> DataGrids() const;
  bool m_destroying = false;
};
