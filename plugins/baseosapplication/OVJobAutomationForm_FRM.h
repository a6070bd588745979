#pragma once
// The Job Automation page: the object server's events (service events, shell
// events, groups of steps chained by links) and their triggers, edited in
// the administration dialog's transactions; the run requests (Start, Stop,
// Resume) go through a transaction of their own on the actual plan, and
// the page polls a running event until it ends.

#include <vector>

#include "osframework/OVAdministrationInnerForm_FRM.h"
#include "osframework/OVDatamodule_DM.h"
#include "platform/vcl/StringLists.h"

class TButton;
class TComboBox;
class TDataSet;
class TDataSource;
class TDBEdit;
class TDBMemo;
class TEdit;
class TField;
class TGroupBox;
class TIniOut;
class TLabel;
class TOVCheckList;
class TOVDBDateTimeEdit;
class TOVDBDurationEdit;
class TOVDBGrid;
class TOVDBLookupDialog;
class TOVDBNavigator;
class TOVEnumLookupDataSet;
class TOVEventTriggerMultiDaysSelector;
class TOVPageControl;
class TOVTable;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TRadioButton;
class TRzSplitter;
class TTabSheet;
class TTimer;
class TToolButton;

// The days a trigger's rows should hold: the checked weekdays (1 Sunday ..
// 7 Saturday) when weekly, the selected month days when monthly, else none.
std::vector<int32_t> WantedTriggerDays(int32_t repetitionType, const std::vector<bool>& weekdaysChecked,
                                       const QStringList& monthDays);

class TOVJobAutomationDataModule : public TOVDataModule {
  OV_CLASS(TOVJobAutomationDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  void EventTriggerTableNewRecord(TDataSet* dataSet);
  void EventTriggerTableCalcFields(TDataSet* dataSet);
  void EventStepDtlTableNewRecord(TDataSet* dataSet);
  void SelectedDayDtlTableNewRecord(TDataSet* dataSet);
  void LinkTableNewRecord(TDataSet* dataSet);
  // Last and next execution dates: "Not Defined" for none.
  void ExecutionDateGetText(TField* sender, QString& text);
  void CommitAfterPost(TDataSet* dataSet);
  // A step other than the last one seen: PredCodes and SuccCodes reloaded.
  void MEventStepDataSourceDataChange();
  void LoadLinkedCodes();
  // The tables of the picked event's kind, by IsA order: service, shell, group.
  std::vector<TOVTable*> EventTables() const { return {ServiceEventTable, ShellEventTable, EventGroupTable}; }
  // Every table the page opens (not ResumeTable).
  std::vector<TOVTable*> PageTables() const;

  TOVTable* EventTriggerTable = nullptr;
  TOVTable* EventPickerTable = nullptr;
  TOVTable* ServiceEventTable = nullptr;
  TOVTable* ShellEventTable = nullptr;
  TOVTable* EventGroupTable = nullptr;
  TOVTable* EventStepDtlTable = nullptr;
  TOVTable* EventDtlTable = nullptr;
  TOVTable* SelectedDayDtlTable = nullptr;
  TOVTable* EventTriggerDtlTable = nullptr;
  TOVTable* PredEventLinkTable = nullptr;
  TOVTable* SuccEventLinkTable = nullptr;
  TOVTable* EventParameterTable = nullptr;
  TOVTable* DistinctEventStepDtlTable = nullptr;
  TOVTable* ResumeTable = nullptr;
  TOVTable* LkpEventTable = nullptr;
  TOVTable* LkpEventStepTable = nullptr;
  TOVTable* LkpPredEventLinkTable = nullptr;
  TOVTable* LkpSuccEventLinkTable = nullptr;
  TDataSource* MEventTriggerDataSource = nullptr;
  TDataSource* MEventDataSource = nullptr;
  TDataSource* MEventStepDataSource = nullptr;
  TOVEnumLookupDataSet* RepetitionTypeLookup = nullptr;
  TOVEnumLookupDataSet* EventLinkTypeLookup = nullptr;
  TOVEnumLookupDataSet* ClassTypeLookup = nullptr;
  TOVEnumLookupDataSet* EventStatusLookup = nullptr;
  TOVEnumLookupDataSet* StepStatusLookup = nullptr;
  ComPtr<IOVTransaction> ResumeTransaction;
  QString NotDefinedText = QStringLiteral("Not Defined");
  int32_t PickedGroupID = -1;
  // The codes of the steps the current step already links to: its
  // successors (PredDBGrid) and its predecessors (SuccDBGrid).
  QStringList PredCodes;
  QStringList SuccCodes;

 protected:
  void Construct() override;
};

class TOVJobAutomationForm : public TOVAdministrationInnerForm {
  Q_OBJECT
  OV_CLASS(TOVJobAutomationForm, TOVAdministrationInnerForm)
 public:
  static constexpr uint32_t PollInterval = 5000;
  explicit TOVJobAutomationForm(const TOVContainedFormArgs& args);
  ~TOVJobAutomationForm() override;

  TDataModuleClass GetDataModuleClass() override { return DataModuleClassOf<TOVJobAutomationDataModule>(); }
  static void RequiredClasses(TOVRequiredClassesList& list);
  TIniOut* HasPersistentProperties() override;
  void LoadClassContext() override;
  void SaveClassContext() override;
  void AfterRegistrationWithContainer() override;
  void BeforeUnregistrationFromContainer() override;
  void ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) override;
  void BeforePageChange() override;
  void UpdateReadOnlyState() override;
  TOVJobAutomationDataModule* Module() const;

  // The access right is 0 and the page is not read-only.
  bool Editable();
  void FillServiceNames();
  bool ServiceHasParameters(const QString& serviceName);
  void PickerComboBoxChange();
  void EventPickerDataSourceDataChange();
  void UpdateServiceControls();
  void UpdateRunButtons();
  // Start, Stop or Resume (the button) after the dialog's changes are applied.
  void ServiceEventButtonClick(TButton* button);
  void ResumeTimerTimer();
  void PostPendingEdits();
  void AddEventToolButtonClick();
  void DeleteEventToolButtonClick();
  void ServiceNameComboBoxChange();
  void ParametersButtonClick();
  void EventTriggerDataSourceStateChange();
  void EventTriggerDataSourceDataChange();
  void UpdateTriggerControls();
  void EndDateRadioButtonClick();
  void NoEndDateRadioButtonClick();
  void RepetitionTypeComboBoxCloseUp();
  void DaysChanged();
  void CheckAllClick(bool checked);
  void LoadSelectedDays();
  void SaveSelectedDays();
  void EventDtlDataSourceDataChange();
  // The trigger's events: the Event Selector adds one (once), the current row's link goes.
  void AddNNLinkToolButtonClick();
  void DeleteNNLinkToolButtonClick();
  // The Event Selector over every event but the picked group for the step's event.
  void EventStepDtlDBGridEditButtonClick();
  // The Event Selector over LkpEventTable; the chosen event's id, invalid on Cancel.
  int32_t SelectEvent();
  void EventDtlDataSourceStateChange();
  void EventStepDtlDataSourceStateChange();
  void UpdateLinkGridsEditing();
  // The Event Step Selector for a link's other step: PredDBGrid's successor,
  // SuccDBGrid's predecessor.
  void PredDBGridEditButtonClick();
  void SuccDBGridEditButtonClick();
  void GotoPopupMenuPopup();
  void GotoEventMenuItemClick();
  // The current trigger's id; invalid without one.
  int32_t CurrentTriggerID();
  // The picked event's id; invalid without one.
  int32_t PickedEventID();
  TOVTable* PickedEventTable();

  // ---- state
  bool DaysDirty = false;
  QString CurrentServiceName;
  ComPtr<IOVBaseTransaction> ResumeParentTransaction;  // the session's root

  // ---- controls
  TRzSplitter* JobAutomationSplitter = nullptr;
  TComboBox* PickerComboBox = nullptr;
  TOVPageControl* PickerPageControl = nullptr;
  TOVPageControl* DetailPageControl = nullptr;
  TToolButton* AddEventToolButton = nullptr;
  TToolButton* DeleteEventToolButton = nullptr;
  TOVDBGrid* EventPicker = nullptr;
  TOVDBNavigator* EventTriggerNavigator = nullptr;
  TOVDBGrid* EventTriggerPicker = nullptr;
  // event detail
  TOVPageControl* EventDetailPages = nullptr;
  TRzSplitter* EventDtlSplitter = nullptr;
  TDBEdit* EventCodeEdit = nullptr;
  TDBEdit* EventDescriptionEdit = nullptr;
  TDBEdit* LastExecutionDateEdit = nullptr;
  TDBEdit* NextExecutionDateEdit = nullptr;
  TDBEdit* StatusEdit = nullptr;
  TDBMemo* LastErrorsMemo = nullptr;
  TButton* StartButton = nullptr;
  TButton* StopButton = nullptr;
  TButton* ResumeButton = nullptr;
  TOVPageControl* EventTypePageControl = nullptr;
  TTabSheet* ServiceSheet = nullptr;
  TTabSheet* ShellSheet = nullptr;
  TTabSheet* EmptySheet = nullptr;
  TComboBox* ServiceNameComboBox = nullptr;
  TButton* ParametersButton = nullptr;
  TDBEdit* CommandStringEdit = nullptr;
  TOVPageControl* EventPageControl = nullptr;
  TTabSheet* EventStepsSheet = nullptr;
  TTabSheet* WhereUsedSheet = nullptr;
  TRzSplitter* EventStepDtlSplitter = nullptr;
  TRzSplitter* PredSuccSplitter = nullptr;
  TRzSplitter* WhereUsedSplitter = nullptr;
  TOVDBGrid* EventStepDtlDBGrid = nullptr;
  TOVDBNavigator* EventStepNavigator = nullptr;
  TOVDBGrid* PredDBGrid = nullptr;
  TOVDBNavigator* PredNavigator = nullptr;
  TOVDBGrid* SuccDBGrid = nullptr;
  TOVDBNavigator* SuccNavigator = nullptr;
  TOVDBGrid* EventTriggerDtlDBGrid = nullptr;
  TOVDBGrid* EventGroupDtlDBGrid = nullptr;
  // trigger detail
  TOVPageControl* TriggerDetailPages = nullptr;
  TRzSplitter* EventTriggerDtlSplitter = nullptr;
  TDBEdit* TriggerCodeEdit = nullptr;
  TDBEdit* TriggerDescriptionEdit = nullptr;
  TDBEdit* TriggerNextExecutionDateEdit = nullptr;
  TGroupBox* RangeGroupBox = nullptr;
  TOVDBDateTimeEdit* StartDateDBDateTimeEdit = nullptr;
  TComboBox* RepetitionTypeComboBox = nullptr;
  TLabel* FrequencyLabel = nullptr;
  TOVDBDurationEdit* FrequencyDBDurationEdit = nullptr;
  TPanel* EndDatePanel = nullptr;
  TRadioButton* NoEndDateRadioButton = nullptr;
  TRadioButton* EndDateRadioButton = nullptr;
  TOVDBDateTimeEdit* EndDateDBDateTimeEdit = nullptr;
  TPanel* SelectedDaysPanel = nullptr;
  TOVCheckList* WeekdaysCheckList = nullptr;
  TOVEventTriggerMultiDaysSelector* MonthDaysSelector = nullptr;
  TButton* CheckAllButton = nullptr;
  TButton* UncheckAllButton = nullptr;
  TToolButton* AddNNLinkToolButton = nullptr;
  TToolButton* DeleteNNLinkToolButton = nullptr;
  TOVDBGrid* EventDtlDBGrid = nullptr;
  TTimer* ResumeTimer = nullptr;
  TOVDBLookupDialog* EventLookupDialog = nullptr;
  TOVDBLookupDialog* EventStepLookupDialog = nullptr;
  TPopupMenu* GotoPopupMenu = nullptr;
  TMenuItem* GotoEventMenuItem = nullptr;
  TIniOut* JobAutomationIniOut = nullptr;
  TDataSource* EventPickerDataSource = nullptr;
  TDataSource* EventTriggerDataSource = nullptr;
  TDataSource* EventStepDataSource = nullptr;
  TDataSource* PredDataSource = nullptr;
  TDataSource* SuccDataSource = nullptr;
  TDataSource* EventTriggerDtlDataSource = nullptr;
  TDataSource* EventGroupDtlDataSource = nullptr;
  TDataSource* EventDtlDataSource = nullptr;
  std::vector<int32_t> RepetitionTypes;  // the combo's keys by item

 protected:
  void AfterConstruction() override;

 private:
  // Handlers that react to data do nothing meanwhile.
  bool Quiet() const { return m_loading || m_destroying; }
  void ApplyAdministrationChanges();
  void ConnectCommitChannel(bool connecting);
  void PostTrigger();
  // Every table closed and opened again, on the trigger again.
  void ReloadOnTrigger(int32_t trigger);
  void LinkGridEditButtonClick(bool predecessors);
  // The grid the Go to menu was opened on and the event id it goes to.
  TOVDBGrid* GotoGrid();
  int32_t GotoEventID(TOVDBGrid* grid);
  bool m_loading = true;
  bool m_destroying = false;
  bool m_updatingTrigger = false;
};
