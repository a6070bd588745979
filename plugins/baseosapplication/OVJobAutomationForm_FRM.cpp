#include "plugins/baseosapplication/OVJobAutomationForm_FRM.h"

#include <QtCore/QLocale>
#include <QtCore/QScopeGuard>

#include <algorithm>

#include "controls/OVCheckList_CMP.h"
#include "controls/OVDBDateTimeEdit_CMP.h"
#include "controls/OVDBDurationEdit_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "controls/OVTreeView_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "grids/OVDBNavigator_CMP.h"
#include "grids/OVMultiDaysSelector_CMP.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "platform/vcl/Bars.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/extras/IniOut.h"
#include "platform/vcl/extras/RzSplitter.h"
#include "plugins/baseosapplication/OVAddEventModalForm_FRM.h"
#include "plugins/baseosapplication/OVBaseOSApplicationTexts_UNT.h"
#include "plugins/baseosapplication/OVServiceParametersModalForm_FRM.h"
#include "plugins/baseosapplication/OVJobAutomationForm_FRM_Common.h"

namespace {

const QString AdministrationCommitChannel = QStringLiteral("{0153F623-4401-11D2-BC68-0008C710586E}");
constexpr int32_t RunningStatus = 2;
constexpr int32_t WriteAccess = 1;

const TFormResourceRegistration jobPageResource(TOVJobAutomationForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVJobAutomationForm&>(instance);
  form.SetCaption(QStringLiteral("Job Automation"));
  form.resize(860, 560);
});

void AddCondition(TOVTable* table, const char* field, TOVAPIConditionOperator op, const OleVariant& value) {
  TOVFieldFilterNode* node = table->Filter().Add(ovlfoAnd);
  node->SetFieldName(QLatin1String(field));
  node->Operator = op;
  node->ExactMatch = true;
  node->SetFieldValue(value);
}

TOVDBGrid* MakeGrid(TComponent* owner, QWidget* parent, const char* name, TDataSource* source,
                    std::initializer_list<std::pair<const char*, const char*>> columns, bool rowSelect) {
  auto* grid = MakeControl<TOVDBGrid>(owner, parent, QLatin1String(name));
  grid->SetAlign(alClient);
  grid->SetDataSource(source);
  for (auto [field, title] : columns) {
    TColumn* column = grid->Columns().Add();
    column->SetFieldName(QLatin1String(field));
    column->Title().SetCaption(QLatin1String(title));
    column->SetWidth(110);
  }
  grid->Columns().SetState(csCustomized);
  TDBGridOptions options{dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs};
  if (rowSelect) {
    options.Include(dgRowSelect);
    grid->SetReadOnly(true);
  } else {
    options.Include(dgEditing);
  }
  grid->SetOptions(options);
  return grid;
}

TOVDBNavigator* MakeNavigator(TComponent* owner, QWidget* parent, const char* name, TDataSource* source) {
  auto* navigator = MakeControl<TOVDBNavigator>(owner, parent, QLatin1String(name), 2, 2, 100, 22);
  navigator->SetVisible(TNavButtonSet{nbInsert, nbDelete, nbPost, nbCancel});
  navigator->SetDataSource(source);
  return navigator;
}

TPanel* TitledPanel(TComponent* owner, QWidget* parent, const char* name, const char* caption, TAlign align) {
  auto* panel = MakeControl<TPanel>(owner, parent, QLatin1String(name));
  panel->SetAlign(align);
  panel->SetBevelOuter(bvNone);
  panel->SetCaption(QString());
  auto* title = MakeControl<TPanel>(owner, panel, QLatin1String(name) + QStringLiteral("Title"));
  title->SetAlign(alTop);
  title->SetHeight(26);
  title->SetCaption(QLatin1String(caption));
  return panel;
}

TPanel* TitleOf(TPanel* panel) {
  return panel->findChild<TPanel*>(panel->objectName() + QStringLiteral("Title"), Qt::FindDirectChildrenOnly);
}

TTabSheet* Sheet(TComponent* owner, TOVPageControl* pages, const char* caption) {
  auto* sheet = new TTabSheet(owner);
  sheet->SetPageControl(pages);
  sheet->SetCaption(QLatin1String(caption));
  return sheet;
}

// A page control whose tabs never show (its pages are chosen by the page):
// the pages fill it, without the tabs' room or a frame.
class TTablessPageControl : public TOVPageControl {
 public:
  TTablessPageControl(TComponent* owner, QWidget* parent) : TOVPageControl(owner, parent) { TabBar()->hide(); }

 protected:
  void AdjustClientRect(TRect&) const override {}
  void paintEvent(QPaintEvent*) override {}
};

TOVPageControl* HiddenTabs(TComponent* owner, QWidget* parent, const char* name) {
  auto* pages = new TTablessPageControl(owner, parent);
  pages->SetName(QLatin1String(name));
  pages->SetAlign(alClient);
  return pages;
}

TLabel* NoDataLabel(TComponent* owner, QWidget* parent) {
  auto* label = MakeControl<TLabel>(owner, parent, QString());
  label->SetCaption(QStringLiteral("No data can be displayed for this selection."));
  label->setAlignment(Qt::AlignCenter);
  label->SetAlign(alClient);
  return label;
}

}  // namespace

using namespace job_automation;

// ---- page

TOVJobAutomationForm::TOVJobAutomationForm(const TOVContainedFormArgs& args) : TOVAdministrationInnerForm(args) {
  const auto dataSource = [this](TDataSource*& member, const char* name) {
    member = MakeComponent<TDataSource>(*this, QLatin1String(name));
  };
  dataSource(EventPickerDataSource, "EventPickerDataSource");
  dataSource(EventTriggerDataSource, "EventTriggerDataSource");
  dataSource(EventStepDataSource, "EventStepDataSource");
  dataSource(PredDataSource, "PredDataSource");
  dataSource(SuccDataSource, "SuccDataSource");
  dataSource(EventTriggerDtlDataSource, "EventTriggerDtlDataSource");
  dataSource(EventGroupDtlDataSource, "EventGroupDtlDataSource");
  dataSource(EventDtlDataSource, "EventDtlDataSource");

  JobAutomationSplitter = MakeControl<TRzSplitter>(this, this, QStringLiteral("JobAutomationSplitter"));
  JobAutomationSplitter->SetAlign(alClient);
  JobAutomationSplitter->SetPosition(282);
  TCustomControl* left = JobAutomationSplitter->UpperLeft();
  PickerComboBox = MakeControl<TComboBox>(this, left, QStringLiteral("PickerComboBox"));
  PickerComboBox->SetAlign(alTop);
  PickerComboBox->SetStyle(csDropDownList);
  PickerComboBox->Items().Add(QStringLiteral("Events"));
  PickerComboBox->Items().Add(QStringLiteral("Event Triggers"));
  PickerComboBox->OnChange = [this](TObject*) { PickerComboBoxChange(); };
  PickerPageControl = HiddenTabs(this, left, "PickerPageControl");
  DetailPageControl = HiddenTabs(this, JobAutomationSplitter->LowerRight(), "DetailPageControl");

  // Events picker.
  TTabSheet* eventsSheet = Sheet(this, PickerPageControl, "Events");
  TPanel* events = TitledPanel(this, eventsSheet, "EventsPanel", "Events", alClient);
  auto* eventsBar = MakeControl<TToolBar>(this, TitleOf(events), QStringLiteral("EventsToolBar"), 2, 2, 60, 22);
  AddEventToolButton = MakeControl<TToolButton>(this, eventsBar, QStringLiteral("AddEventToolButton"));
  AddEventToolButton->SetCaption(QStringLiteral("+"));
  AddEventToolButton->OnClick = [this](TObject*) { AddEventToolButtonClick(); };
  DeleteEventToolButton = MakeControl<TToolButton>(this, eventsBar, QStringLiteral("DeleteEventToolButton"));
  DeleteEventToolButton->SetCaption(QStringLiteral("-"));
  DeleteEventToolButton->OnClick = [this](TObject*) { DeleteEventToolButtonClick(); };
  EventPicker = MakeGrid(this, events, "EventPicker", EventPickerDataSource,
                         {{"LkpClassType", "Type"}, {"code", "Code"}, {"description", "Description"}}, true);
  // Event Triggers picker.
  TTabSheet* triggersSheet = Sheet(this, PickerPageControl, "Event Triggers");
  TPanel* triggers = TitledPanel(this, triggersSheet, "EventTriggersPanel", "Event Triggers", alClient);
  EventTriggerNavigator = MakeNavigator(this, TitleOf(triggers), "EventTriggerNavigator", EventTriggerDataSource);
  EventTriggerPicker = MakeGrid(this, triggers, "EventTriggerPicker", EventTriggerDataSource, {{"code", "Code"}}, true);

  // Event detail: a "no data" page and the detail.
  TTabSheet* eventDetailSheet = Sheet(this, DetailPageControl, "Event");
  EventDetailPages = HiddenTabs(this, eventDetailSheet, "EventDetailPages");
  NoDataLabel(this, Sheet(this, EventDetailPages, "None"));
  TTabSheet* eventSheet = Sheet(this, EventDetailPages, "Detail");
  EventDtlSplitter = MakeControl<TRzSplitter>(this, eventSheet, QStringLiteral("EventDtlSplitter"));
  EventDtlSplitter->SetAlign(alClient);
  EventDtlSplitter->SetOrientation(orVertical);
  EventDtlSplitter->SetPosition(210);
  TCustomControl* top = EventDtlSplitter->UpperLeft();
  int y = 6;
  const auto labelAt = [&](QWidget* parent, const char* caption, int x, int yy) {
    MakeControl<TLabel>(this, parent, QString(), x, yy + 3, 130, 17)->SetCaption(QLatin1String(caption));
  };
  const auto dbEdit = [&](QWidget* parent, const char* name, const char* caption, int x, int width, bool readOnly) {
    labelAt(parent, caption, x, y);
    auto* edit = MakeControl<TDBEdit>(this, parent, QLatin1String(name), x + 132, y, width, 21);
    edit->SetReadOnly(readOnly);
    return edit;
  };
  EventCodeEdit = dbEdit(top, "EventCodeEdit", "Code:", 8, 150, true);
  EventCodeEdit->SetDataField(QStringLiteral("code"));
  StartButton = MakeControl<TButton>(this, top, QStringLiteral("StartButton"), 440, y, 75, 23);
  StartButton->SetCaption(QStringLiteral("Start"));
  y += 24;
  EventDescriptionEdit = dbEdit(top, "EventDescriptionEdit", "Description:", 8, 290, false);
  EventDescriptionEdit->SetDataField(QStringLiteral("description"));
  StopButton = MakeControl<TButton>(this, top, QStringLiteral("StopButton"), 440, y, 75, 23);
  StopButton->SetCaption(QStringLiteral("Stop"));
  y += 24;
  LastExecutionDateEdit = dbEdit(top, "LastExecutionDateEdit", "Last Execution Date:", 8, 150, true);
  LastExecutionDateEdit->SetDataField(QStringLiteral("realTimeLastExecutionDate"));
  ResumeButton = MakeControl<TButton>(this, top, QStringLiteral("ResumeButton"), 440, y, 75, 23);
  ResumeButton->SetCaption(QStringLiteral("Resume"));
  for (TButton* button : {StartButton, StopButton, ResumeButton})
    button->OnClick = [this, button](TObject*) { ServiceEventButtonClick(button); };
  y += 24;
  NextExecutionDateEdit = dbEdit(top, "NextExecutionDateEdit", "Next Execution Date:", 8, 150, true);
  NextExecutionDateEdit->SetDataField(QStringLiteral("realTimeNextExecutionDate"));
  y += 24;
  StatusEdit = dbEdit(top, "StatusEdit", "Status:", 8, 150, true);
  StatusEdit->SetDataField(QStringLiteral("LkpStatus"));
  y += 24;
  labelAt(top, "Last Errors:", 8, y);
  LastErrorsMemo = MakeControl<TDBMemo>(this, top, QStringLiteral("LastErrorsMemo"), 140, y, 290, 40);
  LastErrorsMemo->SetDataField(QStringLiteral("realTimeLastErrors"));
  LastErrorsMemo->SetReadOnly(true);
  EventTypePageControl = HiddenTabs(this, top, "EventTypePageControl");
  EventTypePageControl->SetAlign(alNone);
  EventTypePageControl->SetBounds(8, y + 44, 520, 30);
  ServiceSheet = Sheet(this, EventTypePageControl, "Service");
  labelAt(ServiceSheet, "Service Name:", 0, 4);
  ServiceNameComboBox = MakeControl<TComboBox>(this, ServiceSheet, QStringLiteral("ServiceNameComboBox"), 132, 4, 250, 21);
  ServiceNameComboBox->SetStyle(csDropDownList);
  ServiceNameComboBox->OnChange = [this](TObject*) { ServiceNameComboBoxChange(); };
  ParametersButton = MakeControl<TButton>(this, ServiceSheet, QStringLiteral("ParametersButton"), 390, 3, 100, 23);
  ParametersButton->SetCaption(QStringLiteral("Parameters..."));
  ParametersButton->OnClick = [this](TObject*) { ParametersButtonClick(); };
  ShellSheet = Sheet(this, EventTypePageControl, "Shell");
  labelAt(ShellSheet, "Command String:", 0, 4);
  CommandStringEdit = MakeControl<TDBEdit>(this, ShellSheet, QStringLiteral("CommandStringEdit"), 132, 4, 350, 21);
  CommandStringEdit->SetDataField(QStringLiteral("commandString"));
  EmptySheet = Sheet(this, EventTypePageControl, "Empty");

  EventPageControl = MakeControl<TOVPageControl>(this, EventDtlSplitter->LowerRight(), QStringLiteral("EventPageControl"));
  EventPageControl->SetAlign(alClient);
  EventStepsSheet = Sheet(this, EventPageControl, "Event Steps");
  EventStepDtlSplitter = MakeControl<TRzSplitter>(this, EventStepsSheet, QStringLiteral("EventStepDtlSplitter"));
  EventStepDtlSplitter->SetAlign(alClient);
  EventStepDtlSplitter->SetOrientation(orVertical);
  EventStepDtlSplitter->SetPosition(165);
  TPanel* steps = TitledPanel(this, EventStepDtlSplitter->UpperLeft(), "EventStepsPanel", "", alClient);
  EventStepNavigator = MakeNavigator(this, TitleOf(steps), "EventStepNavigator", EventStepDataSource);
  EventStepDtlDBGrid = MakeGrid(this, steps, "EventStepDtlDBGrid", EventStepDataSource,
                                {{"code", "Code"}, {"eventP.code", "Event"}, {"eventP.description", "Description"},
                                 {"LkpStepStatus", "Status"}},
                                false);
  PredSuccSplitter = MakeControl<TRzSplitter>(this, EventStepDtlSplitter->LowerRight(), QStringLiteral("PredSuccSplitter"));
  PredSuccSplitter->SetAlign(alClient);
  PredSuccSplitter->SetPosition(130);
  TPanel* preds = TitledPanel(this, PredSuccSplitter->UpperLeft(), "PredecessorsPanel", "Predecessors", alClient);
  PredNavigator = MakeNavigator(this, TitleOf(preds), "PredNavigator", PredDataSource);
  PredDBGrid = MakeGrid(this, preds, "PredDBGrid", PredDataSource,
                        {{"eventStepSuccP.code", "Code"}, {"eventStepSuccP.eventP.code", "Event"}, {"LkpType", "Type"}},
                        false);
  TPanel* succs = TitledPanel(this, PredSuccSplitter->LowerRight(), "SuccessorsPanel", "Successors", alClient);
  SuccNavigator = MakeNavigator(this, TitleOf(succs), "SuccNavigator", SuccDataSource);
  SuccDBGrid = MakeGrid(this, succs, "SuccDBGrid", SuccDataSource,
                        {{"eventStepPredP.code", "Code"}, {"eventStepPredP.eventP.code", "Event"}, {"LkpType", "Type"}},
                        false);
  WhereUsedSheet = Sheet(this, EventPageControl, "Where Used");
  WhereUsedSplitter = MakeControl<TRzSplitter>(this, WhereUsedSheet, QStringLiteral("WhereUsedSplitter"));
  WhereUsedSplitter->SetAlign(alClient);
  WhereUsedSplitter->SetOrientation(orVertical);
  WhereUsedSplitter->SetPosition(140);
  EventTriggerDtlDBGrid = MakeGrid(
      this, TitledPanel(this, WhereUsedSplitter->UpperLeft(), "WhereUsedTriggersPanel", "Event Triggers", alClient),
      "EventTriggerDtlDBGrid", EventTriggerDtlDataSource,
      {{"code", "Code"}, {"description", "Description"}, {"startDate", "Start Date"}, {"endDate", "End Date"}}, true);
  EventGroupDtlDBGrid = MakeGrid(
      this, TitledPanel(this, WhereUsedSplitter->LowerRight(), "WhereUsedGroupsPanel", "Event Groups", alClient),
      "EventGroupDtlDBGrid", EventGroupDtlDataSource,
      {{"eventGroupP.code", "Code"}, {"eventGroupP.description", "Description"},
       {"eventGroupP.realTimeLastExecutionDate", "Last Exec. Date"},
       {"eventGroupP.realTimeNextExecutionDate", "Next Exec. Date"}},
      true);

  // Trigger detail.
  TTabSheet* triggerDetailSheet = Sheet(this, DetailPageControl, "Trigger");
  TriggerDetailPages = HiddenTabs(this, triggerDetailSheet, "TriggerDetailPages");
  NoDataLabel(this, Sheet(this, TriggerDetailPages, "None"));
  TTabSheet* triggerSheet = Sheet(this, TriggerDetailPages, "Detail");
  EventTriggerDtlSplitter = MakeControl<TRzSplitter>(this, triggerSheet, QStringLiteral("EventTriggerDtlSplitter"));
  EventTriggerDtlSplitter->SetAlign(alClient);
  EventTriggerDtlSplitter->SetOrientation(orVertical);
  EventTriggerDtlSplitter->SetPosition(300);
  top = EventTriggerDtlSplitter->UpperLeft();
  y = 6;
  TriggerCodeEdit = dbEdit(top, "TriggerCodeEdit", "Code:", 8, 150, true);
  TriggerCodeEdit->SetDataField(QStringLiteral("code"));
  y += 26;
  TriggerDescriptionEdit = dbEdit(top, "TriggerDescriptionEdit", "Description:", 8, 290, false);
  TriggerDescriptionEdit->SetDataField(QStringLiteral("description"));
  y += 26;
  TriggerNextExecutionDateEdit = dbEdit(top, "TriggerNextExecutionDateEdit", "Next Execution Date:", 8, 150, true);
  TriggerNextExecutionDateEdit->SetDataField(QStringLiteral("realTimeNextExecutionDate"));
  y += 30;
  RangeGroupBox = MakeControl<TGroupBox>(this, top, QStringLiteral("RangeGroupBox"), 8, y, 560, 200);
  RangeGroupBox->SetCaption(QStringLiteral("Range of Recurrence"));
  labelAt(RangeGroupBox, "Start Date:", 8, 20);
  StartDateDBDateTimeEdit = MakeControl<TOVDBDateTimeEdit>(this, RangeGroupBox, QStringLiteral("StartDateDBDateTimeEdit"), 120, 20, 160, 21);
  StartDateDBDateTimeEdit->SetDataField(QStringLiteral("startDate"));
  labelAt(RangeGroupBox, "Repetition Type:", 8, 46);
  RepetitionTypeComboBox = MakeControl<TComboBox>(this, RangeGroupBox, QStringLiteral("RepetitionTypeComboBox"), 120, 46, 160, 21);
  RepetitionTypeComboBox->SetStyle(csDropDownList);
  RepetitionTypeComboBox->OnSelect = [this](TObject*) { RepetitionTypeComboBoxCloseUp(); };
  FrequencyLabel = MakeControl<TLabel>(this, RangeGroupBox, QStringLiteral("FrequencyLabel"), 300, 49, 70, 17);
  FrequencyLabel->SetCaption(QStringLiteral("Frequency:"));
  FrequencyDBDurationEdit = MakeControl<TOVDBDurationEdit>(this, RangeGroupBox, QStringLiteral("FrequencyDBDurationEdit"), 372, 46, 120, 21);
  FrequencyDBDurationEdit->SetDataField(QStringLiteral("frequency"));
  EndDatePanel = MakeControl<TPanel>(this, RangeGroupBox, QStringLiteral("EndDatePanel"), 8, 74, 544, 26);
  EndDatePanel->SetBevelOuter(bvNone);
  EndDatePanel->SetCaption(QString());
  NoEndDateRadioButton = MakeControl<TRadioButton>(this, EndDatePanel, QStringLiteral("NoEndDateRadioButton"), 0, 2, 110, 21);
  NoEndDateRadioButton->SetCaption(QStringLiteral("No End Date"));
  NoEndDateRadioButton->OnClick = [this](TObject*) { NoEndDateRadioButtonClick(); };
  EndDateRadioButton = MakeControl<TRadioButton>(this, EndDatePanel, QStringLiteral("EndDateRadioButton"), 120, 2, 90, 21);
  EndDateRadioButton->SetCaption(QStringLiteral("End Date:"));
  EndDateRadioButton->OnClick = [this](TObject*) { EndDateRadioButtonClick(); };
  EndDateDBDateTimeEdit = MakeControl<TOVDBDateTimeEdit>(this, EndDatePanel, QStringLiteral("EndDateDBDateTimeEdit"), 212, 2, 160, 21);
  EndDateDBDateTimeEdit->SetDataField(QStringLiteral("endDate"));
  SelectedDaysPanel = MakeControl<TPanel>(this, RangeGroupBox, QStringLiteral("SelectedDaysPanel"), 8, 102, 544, 94);
  SelectedDaysPanel->SetCaption(QString());
  SelectedDaysPanel->SetBevelOuter(bvNone);
  MakeControl<TLabel>(this, SelectedDaysPanel, QString(), 0, 0, 100, 17)->SetCaption(QStringLiteral("Selected Days"));
  WeekdaysCheckList = MakeControl<TOVCheckList>(this, SelectedDaysPanel, QStringLiteral("WeekdaysCheckList"), 0, 18, 200, 76);
  WeekdaysCheckList->OnChanged = [this](TObject*) { DaysChanged(); };
  MonthDaysSelector = MakeControl<TOVEventTriggerMultiDaysSelector>(this, SelectedDaysPanel, QStringLiteral("MonthDaysSelector"), 0, 18, 200, 76);
  MonthDaysSelector->SetShowDayNames(false);
  MonthDaysSelector->OnCellClick = [this](TObject*, int, int, bool) { DaysChanged(); };
  CheckAllButton = MakeControl<TButton>(this, SelectedDaysPanel, QStringLiteral("CheckAllButton"), 210, 18, 90, 23);
  CheckAllButton->SetCaption(QStringLiteral("Check All"));
  CheckAllButton->OnClick = [this](TObject*) { CheckAllClick(true); };
  UncheckAllButton = MakeControl<TButton>(this, SelectedDaysPanel, QStringLiteral("UncheckAllButton"), 210, 46, 90, 23);
  UncheckAllButton->SetCaption(QStringLiteral("Uncheck All"));
  UncheckAllButton->OnClick = [this](TObject*) { CheckAllClick(false); };
  TPanel* triggerEvents = TitledPanel(this, EventTriggerDtlSplitter->LowerRight(), "TriggerEventsPanel", "Events/Event Groups", alClient);
  auto* linkBar = MakeControl<TToolBar>(this, TitleOf(triggerEvents), QStringLiteral("NNLinkToolBar"), 2, 2, 60, 22);
  AddNNLinkToolButton = MakeControl<TToolButton>(this, linkBar, QStringLiteral("AddNNLinkToolButton"));
  AddNNLinkToolButton->SetCaption(QStringLiteral("+"));
  AddNNLinkToolButton->OnClick = [this](TObject*) { AddNNLinkToolButtonClick(); };
  DeleteNNLinkToolButton = MakeControl<TToolButton>(this, linkBar, QStringLiteral("DeleteNNLinkToolButton"));
  DeleteNNLinkToolButton->SetCaption(QStringLiteral("-"));
  DeleteNNLinkToolButton->OnClick = [this](TObject*) { DeleteNNLinkToolButtonClick(); };
  EventDtlDBGrid = MakeGrid(this, triggerEvents, "EventDtlDBGrid", EventDtlDataSource,
                            {{"code", "Code"}, {"description", "Description"},
                             {"realTimeNextExecutionDate", "Next Exec. Date"},
                             {"realTimeLastExecutionDate", "Last Exec. Date"}},
                            true);

  const auto lookupDialog = [this](const char* name, const char* caption, const char* prompt,
                                   std::initializer_list<std::pair<const char*, const char*>> columns) {
    auto* dialog = new TOVDBLookupDialog(this);
    dialog->SetName(QLatin1String(name));
    dialog->Set_DialogCaption(QLatin1String(caption));
    dialog->Set_PromptCaption(QLatin1String(prompt));
    dialog->Set_OkCaption(QStringLiteral("&OK"));
    dialog->Set_CancelCaption(QStringLiteral("&Cancel"));
    for (auto [field, title] : columns) {
      TColumn* column = dialog->Get_Columns().Add();
      column->SetFieldName(QLatin1String(field));
      column->Title().SetCaption(QLatin1String(title));
      column->SetWidth(150);
    }
    dialog->Get_Columns().SetState(csCustomized);
    dialog->Set_KeyFieldName(QStringLiteral("code"));
    dialog->Set_ReadOnly(true);
    return dialog;
  };
  EventLookupDialog = lookupDialog("EventLookupDialog", "Event Selector", "&Search for Event Code",
                                   {{"code", "Code"}, {"description", "Description"}});
  EventStepLookupDialog = lookupDialog("EventStepLookupDialog", "Event Step Selector", "&Search for Event Step Code",
                                       {{"code", "Code"}, {"eventP.code", "Event"}});
  // The selectors' bounds are kept per user.
  JobAutomationIniOut = new TIniOut(this);
  JobAutomationIniOut->SetName(QStringLiteral("JobAutomationIniOut"));
  JobAutomationIniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  for (const char* dialog : {"EventLookupDialog", "EventStepLookupDialog"})
    for (const char* bound : {"DlgHeight;300", "DlgLeft;250", "DlgTop;150", "DlgWidth;350"})
      JobAutomationIniOut->Items().Add(QStringLiteral("%1;%2;;;0;0").arg(QLatin1String(dialog), QLatin1String(bound)));

  GotoPopupMenu = new TPopupMenu(this);
  GotoPopupMenu->SetName(QStringLiteral("GotoPopupMenu"));
  GotoEventMenuItem = new TMenuItem(this);
  GotoEventMenuItem->SetName(QStringLiteral("GotoEventMenuItem"));
  GotoEventMenuItem->SetCaption(QStringLiteral("Go to Event"));
  GotoEventMenuItem->OnClick = [this](TObject*) { GotoEventMenuItemClick(); };
  GotoPopupMenu->Items()->Add(GotoEventMenuItem);
  GotoPopupMenu->OnPopup = [this](TObject*) { GotoPopupMenuPopup(); };
  for (TOVDBGrid* grid : {EventStepDtlDBGrid, PredDBGrid, SuccDBGrid, EventGroupDtlDBGrid})
    grid->SetPopupMenu(GotoPopupMenu);

  ResumeTimer = new TTimer(this);
  ResumeTimer->SetName(QStringLiteral("ResumeTimer"));
  ResumeTimer->SetInterval(PollInterval);
  ResumeTimer->SetEnabled(false);
  ResumeTimer->SetOnTimer([this](TObject*) { ResumeTimerTimer(); });
}

TOVJobAutomationForm::~TOVJobAutomationForm() {
  m_destroying = true;
  ResumeTimer->SetEnabled(false);
}

void TOVJobAutomationForm::AfterConstruction() {
  TOVAdministrationInnerForm::AfterConstruction();
  TOVJobAutomationDataModule* module = Module();
  StartDateDBDateTimeEdit->SetRegistryPath(GetHistoryRegistryKey());
  EndDateDBDateTimeEdit->SetRegistryPath(GetHistoryRegistryKey());
  const ComPtr<IOVSession> session = GetSession();
  if (session) {
    ResumeParentTransaction = session->Get_RootTransaction();
    module->ResumeTransaction = ComPtr<IOVTransaction>(static_cast<IOVTransaction*>(new TOVTransactionInterface));
    module->ResumeTransaction->Set_ParentTransaction(ResumeParentTransaction.get());
    module->ResumeTable->SetTransaction(module->ResumeTransaction.get());
  }
  module->NotDefinedText = BaseOSText(*this, SNotDefined, "Not Defined");
  for (TOVEnumLookupDataSet* lookup : {module->RepetitionTypeLookup, module->EventLinkTypeLookup, module->ClassTypeLookup,
                                       module->EventStatusLookup, module->StepStatusLookup})
    lookup->SetSession(session.get());
  FillServiceNames();

  EventPickerDataSource->SetDataSet(module->EventPickerTable);
  EventTriggerDataSource->SetDataSet(module->EventTriggerTable);
  EventStepDataSource->SetDataSet(module->EventStepDtlTable);
  PredDataSource->SetDataSet(module->PredEventLinkTable);
  SuccDataSource->SetDataSet(module->SuccEventLinkTable);
  EventTriggerDtlDataSource->SetDataSet(module->EventTriggerDtlTable);
  EventGroupDtlDataSource->SetDataSet(module->DistinctEventStepDtlTable);
  EventDtlDataSource->SetDataSet(module->EventDtlTable);
  EventLookupDialog->Set_DataSet(module->LkpEventTable);
  EventStepLookupDialog->Set_DataSet(module->LkpEventStepTable);
  EventStepDtlDBGrid->OnEditButtonClick = [this](TObject*) { EventStepDtlDBGridEditButtonClick(); };
  PredDBGrid->Columns().Items(0)->SetButtonStyle(cbsEllipsis);
  PredDBGrid->OnEditButtonClick = [this](TObject*) { PredDBGridEditButtonClick(); };
  SuccDBGrid->Columns().Items(0)->SetButtonStyle(cbsEllipsis);
  SuccDBGrid->OnEditButtonClick = [this](TObject*) { SuccDBGridEditButtonClick(); };
  // The link grids show the linked step's code and event only.
  for (TOVDBGrid* grid : {PredDBGrid, SuccDBGrid}) grid->Columns().Items(1)->SetReadOnly(true);
  for (TDBEdit* edit : {EventCodeEdit, EventDescriptionEdit, LastExecutionDateEdit, NextExecutionDateEdit, StatusEdit,
                        CommandStringEdit})
    edit->SetDataSource(module->MEventDataSource);
  LastErrorsMemo->SetDataSource(module->MEventDataSource);
  for (TDBEdit* edit : {TriggerCodeEdit, TriggerDescriptionEdit, TriggerNextExecutionDateEdit})
    edit->SetDataSource(EventTriggerDataSource);
  StartDateDBDateTimeEdit->SetDataSource(EventTriggerDataSource);
  EndDateDBDateTimeEdit->SetDataSource(EventTriggerDataSource);
  FrequencyDBDurationEdit->SetDataSource(EventTriggerDataSource);
  // The picked event's tables open when an event is picked.
  for (TOVTable* table : {module->EventTriggerTable, module->EventPickerTable, module->EventDtlTable,
                          module->SelectedDayDtlTable, module->PredEventLinkTable, module->SuccEventLinkTable})
    table->Open();

  // The repetition types by their keys, from the server's enumeration.
  TOVEnumLookupDataSet& types = *module->RepetitionTypeLookup;
  types.Open();
  for (types.First(); !types.Eof(); types.Next()) {
    RepetitionTypes.push_back(types.FieldByName(QStringLiteral("ID"))->AsInteger());
    RepetitionTypeComboBox->Items().Add(types.FieldByName(QStringLiteral("String"))->AsString());
  }
  // Sunday first; item i is day i + 1.
  const QLocale locale;
  for (int day : {7, 1, 2, 3, 4, 5, 6}) WeekdaysCheckList->AddItem(locale.dayName(day, QLocale::LongFormat));

  EventPickerDataSource->OnDataChange = [this](TObject*, TField*) { EventPickerDataSourceDataChange(); };
  EventTriggerDataSource->OnDataChange = [this](TObject*, TField*) { EventTriggerDataSourceDataChange(); };
  EventTriggerDataSource->OnStateChange = [this](TObject*) { EventTriggerDataSourceStateChange(); };
  EventDtlDataSource->OnDataChange = [this](TObject*, TField*) { EventDtlDataSourceDataChange(); };
  EventDtlDataSource->OnStateChange = [this](TObject*) { EventDtlDataSourceStateChange(); };
  EventStepDataSource->OnStateChange = [this](TObject*) { EventStepDtlDataSourceStateChange(); };
  AddEventToolButton->SetHint(BaseOSText(*this, SInsertRecordHint, "Insert record"));
  DeleteEventToolButton->SetHint(BaseOSText(*this, SDeleteRecordHint, "Delete record"));
  m_loading = false;
  DaysDirty = false;
  CurrentServiceName.clear();
  EventPickerDataSourceDataChange();
  EventTriggerDataSourceDataChange();
  EventDtlDataSourceDataChange();
  EventStepDtlDataSourceStateChange();
}

TOVJobAutomationDataModule* TOVJobAutomationForm::Module() const {
  return dynamic_cast<TOVJobAutomationDataModule*>(DataModule);
}

void TOVJobAutomationForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVAdministrationInnerForm::RequiredClasses(list);
  for (const char* name : {"BOEventLink", "BOEventGroup", "BOEventParameter", "BOEventStep", "BOEventTrigger",
                           "BOSelectedDay", "BOServiceEvent", "BOShellEvent"})
    list.Add(OleVariant(QLatin1String(name)), true, false);
  list.Add(OleVariant(QStringLiteral("SIGInstance")), false, false);
}

TIniOut* TOVJobAutomationForm::HasPersistentProperties() { return Cancelled ? nullptr : JobAutomationIniOut; }

namespace {

struct TSplitterDefault {
  TRzSplitter* TOVJobAutomationForm::*splitter;
  int position;
};
const TSplitterDefault SplitterDefaults[] = {
    {&TOVJobAutomationForm::EventTriggerDtlSplitter, 300}, {&TOVJobAutomationForm::EventDtlSplitter, 210},
    {&TOVJobAutomationForm::EventStepDtlSplitter, 165},    {&TOVJobAutomationForm::PredSuccSplitter, 130},
    {&TOVJobAutomationForm::WhereUsedSplitter, 140},       {&TOVJobAutomationForm::JobAutomationSplitter, 282}};

}  // namespace

void TOVJobAutomationForm::LoadClassContext() {
  TOVAdministrationInnerForm::LoadClassContext();
  for (const TSplitterDefault& d : SplitterDefaults) {
    TRzSplitter* splitter = this->*d.splitter;
    splitter->SetPosition(
        ReadPersistentPropertyWithDefault(splitter->Name() + QStringLiteral(".Position"), d.position).ToInteger());
  }
  for (TOVDBGrid* grid : {EventTriggerPicker, EventPicker, EventDtlDBGrid, EventStepDtlDBGrid, PredDBGrid, SuccDBGrid,
                          EventTriggerDtlDBGrid, EventGroupDtlDBGrid})
    RestoreGridColumnsInfo(this, grid);
  const int index = std::clamp(
      ReadPersistentPropertyWithDefault(PickerComboBox->Name() + QStringLiteral("_ItemIndex"), 0).ToInteger(), 0, 1);
  PickerComboBox->SetItemIndex(index);
  PickerPageControl->SetActivePageIndex(index);
  DetailPageControl->SetActivePageIndex(index);
}

void TOVJobAutomationForm::SaveClassContext() {
  TOVAdministrationInnerForm::SaveClassContext();
  if (Cancelled) return;
  for (const TSplitterDefault& d : SplitterDefaults) {
    TRzSplitter* splitter = this->*d.splitter;
    WritePersistentProperty(splitter->Name() + QStringLiteral(".Position"), OleVariant(int32_t(splitter->Position())));
  }
  for (TOVDBGrid* grid : {EventTriggerPicker, EventPicker, EventDtlDBGrid, EventStepDtlDBGrid, PredDBGrid, SuccDBGrid,
                          EventTriggerDtlDBGrid, EventGroupDtlDBGrid})
    PersistGridColumnsInfo(this, grid);
  WritePersistentProperty(PickerComboBox->Name() + QStringLiteral("_ItemIndex"),
                          OleVariant(int32_t(PickerComboBox->ItemIndex())));
}

void TOVJobAutomationForm::ConnectCommitChannel(bool connecting) {
  ComPtr<IOVBroadcastSubscriber> subscriber;
  FormControler()->QueryInterface(uuidof<IOVBroadcastSubscriber>(), subscriber.OutPtr());
  const ComPtr<IOVBroadcastService> service = GetBrowserForm() ? GetBroadcastService() : nullptr;
  if (!subscriber || !service) return;
  if (connecting)
    service->ConnectToChannel(AdministrationCommitChannel, subscriber.get());
  else
    service->DisconnectFromChannel(AdministrationCommitChannel, subscriber.get());
}

void TOVJobAutomationForm::AfterRegistrationWithContainer() {
  TOVAdministrationInnerForm::AfterRegistrationWithContainer();
  ConnectCommitChannel(true);
}

void TOVJobAutomationForm::BeforeUnregistrationFromContainer() {
  ConnectCommitChannel(false);
  TOVAdministrationInnerForm::BeforeUnregistrationFromContainer();
}

void TOVJobAutomationForm::ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) {
  TOVAdministrationInnerForm::ReceiveBroadcast(channel, sender, data);
  if (channel.compare(AdministrationCommitChannel, Qt::CaseInsensitive) != 0 || !Module()) return;
  if (DaysDirty) SaveSelectedDays();
  PostPendingEdits();
}

void TOVJobAutomationForm::BeforePageChange() {
  TOVAdministrationInnerForm::BeforePageChange();
  if (!Module()) return;
  if (DaysDirty) SaveSelectedDays();
  PostPendingEdits();
}

void TOVJobAutomationForm::UpdateReadOnlyState() {
  TOVAdministrationInnerForm::UpdateReadOnlyState();
  if (Module() && !m_loading) {
    EventPickerDataSourceDataChange();
    EventDtlDataSourceDataChange();
  }
}

bool TOVJobAutomationForm::Editable() { return GetAccessRight() == 0 && !GetReadOnly(); }

void TOVJobAutomationForm::FillServiceNames() {
  ServiceNameComboBox->Items().Clear();
  const ComPtr<IOVSession> session = GetSession();
  const ComPtr<IOVDatabase> database = session ? session->Get_Database() : nullptr;
  const ComPtr<IOVSchema> schema = database ? database->Get_Schema() : nullptr;
  const ComPtr<IOVStringList> names = schema ? schema->Get_DBServiceNames() : nullptr;
  if (!names) return;
  for (int32_t i = 0; i < names->Get_Count(); ++i) {
    const QString name = names->Get_Strings(i);
    if (!schema->IsDBServicePrivate(name)) ServiceNameComboBox->Items().Add(name);
  }
}

bool TOVJobAutomationForm::ServiceHasParameters(const QString& serviceName) {
  if (serviceName.isEmpty() || !BRTriggerTransaction) return false;
  TOVDBService service(nullptr);
  service.SetTransaction(BRTriggerTransaction.get());
  service.SetServiceName(serviceName);
  try {
    return service.GetService()->Get_ArgumentCount() > 0;
  } catch (const Exception&) {
    return false;
  }
}

int32_t TOVJobAutomationForm::PickedEventID() {
  TOVTable* picker = Module()->EventPickerTable;
  return picker->Active() && !picker->IsEmpty() ? picker->GetRecordID() : COVAPIInvalidRecordID;
}

TOVTable* TOVJobAutomationForm::PickedEventTable() {
  return static_cast<TOVTable*>(Module()->MEventDataSource->DataSet());
}

void TOVJobAutomationForm::PickerComboBoxChange() {
  const int index = PickerComboBox->ItemIndex();
  PickerPageControl->SetActivePageIndex(index);
  DetailPageControl->SetActivePageIndex(index);
}

void TOVJobAutomationForm::PostPendingEdits() {
  TOVJobAutomationDataModule* module = Module();
  for (TOVTable* table : module->PageTables())
    if (table->Active() && IsEditMode(table->State())) table->Post();
}

void TOVJobAutomationForm::EventPickerDataSourceDataChange() {
  if (Quiet()) return;
  TOVJobAutomationDataModule* module = Module();
  if (TOVTable* shown = PickedEventTable(); shown && shown->Active() && IsEditMode(shown->State())) PostPendingEdits();
  const int32_t id = PickedEventID();
  for (TOVTable* table : {PickedEventTable(), module->EventStepDtlTable, module->DistinctEventStepDtlTable,
                          module->LkpEventStepTable, module->EventTriggerDtlTable}) {
    table->Close();
    table->SetMasterSource(nullptr);
    table->SetIndexName(QString());
  }
  const ComPtr<IOVSession> session = GetSession();
  int kind = -1;
  if (id != COVAPIInvalidRecordID && session && BRTriggerTransaction) {
    const char* classes[] = {"BOServiceEvent", "BOShellEvent", "BOEventGroup"};
    for (int k = 0; k < 3 && kind < 0; ++k)
      if (BRTriggerTransaction->IsA(session->GetClassID(QLatin1String(classes[k])), id)) kind = k;
  }
  module->PickedGroupID = kind == 2 ? id : COVAPIInvalidRecordID;
  TOVTable* detail = kind >= 0 ? module->EventTables()[size_t(kind)] : module->ServiceEventTable;
  module->MEventDataSource->SetDataSet(detail);
  if (kind >= 0) {
    Detail(module->DistinctEventStepDtlTable, module->MEventDataSource, QStringLiteral("EventStepPV"));
    Detail(module->EventTriggerDtlTable, module->MEventDataSource, QStringLiteral("eventTriggerPV"));
    Detail(module->EventStepDtlTable, module->MEventDataSource,
           kind == 2 ? QStringLiteral("eventStepParentPV") : QStringLiteral("EventStepPV"));
    if (kind == 2) Detail(module->LkpEventStepTable, module->MEventDataSource, QStringLiteral("eventStepParentPV"));
    EventTypePageControl->SetActivePage(kind == 0 ? ServiceSheet : kind == 1 ? ShellSheet : EmptySheet);
    EventDetailPages->SetActivePageIndex(1);
  } else {
    EventDetailPages->SetActivePageIndex(0);
  }
  EventStepsSheet->SetTabVisible(kind == 2);
  EventPageControl->SetActivePage(kind == 2 ? EventStepsSheet : WhereUsedSheet);
  module->DistinctEventStepDtlTable->Filter().Clear();
  if (kind >= 0) {
    detail->Open();
    if (detail->FindRecordID(id)) {
      if (kind == 2) AddCondition(module->DistinctEventStepDtlTable, "eventGroupP", ovapicoNotEqual, OleVariant(id));
      CurrentServiceName = kind == 0 ? detail->FieldByName(QStringLiteral("ServiceName"))->AsString() : QString();
    }
    if (kind == 2) {
      module->EventStepDtlTable->Open();
      module->EventStepDtlTable->First();
    }
    module->DistinctEventStepDtlTable->Open();
    module->EventTriggerDtlTable->Open();
  }
  if (kind == 0) {
    ServiceNameComboBox->OnChange = nullptr;
    ServiceNameComboBox->SetItemIndex(ServiceNameComboBox->Items().IndexOf(CurrentServiceName));
    ServiceNameComboBox->OnChange = [this](TObject*) { ServiceNameComboBoxChange(); };
  }
  const bool pickerOpen = module->EventPickerTable->Active();
  AddEventToolButton->setEnabled(pickerOpen && Editable());
  DeleteEventToolButton->setEnabled(pickerOpen && Editable() && !module->EventPickerTable->IsEmpty());
  UpdateRunButtons();
}

void TOVJobAutomationForm::UpdateServiceControls() {
  TOVJobAutomationDataModule* module = Module();
  const bool open = module->ServiceEventTable->Active() && PickedEventTable() == module->ServiceEventTable;
  const bool running = open && module->ServiceEventTable->FieldByName(QStringLiteral("realTimeStatus"))->AsInteger() == RunningStatus;
  ParametersButton->SetEnabled(Editable() && open && !ServiceNameComboBox->Text().isEmpty() &&
                               ServiceHasParameters(ServiceNameComboBox->Text()) && !running);
  ServiceNameComboBox->setEnabled(Editable() && !running);
}

void TOVJobAutomationForm::UpdateRunButtons() {
  TOVJobAutomationDataModule* module = Module();
  TOVTable& picker = *module->EventPickerTable;
  const bool open = picker.Active() && !picker.IsEmpty();
  const bool mayRun = GetAccessRight() != WriteAccess;
  const auto flag = [&](const char* field) { return open && mayRun && picker.FieldByName(QLatin1String(field))->AsBoolean(); };
  ResumeButton->SetEnabled(flag("realTimeResume"));
  StartButton->SetEnabled(flag("realTimeStart"));
  StopButton->SetEnabled(flag("realTimeStop"));
  UpdateServiceControls();
  ResumeTimer->SetEnabled(open && picker.FieldByName(QStringLiteral("realTimeStatus"))->AsInteger() == RunningStatus);
}

void TOVJobAutomationForm::ApplyAdministrationChanges() {
  if (const ComPtr<IOVAdministrationForm> dialog = QueryTo<IOVAdministrationForm>(ContainerForm.get()))
    dialog->ApplyChanges();
}

void TOVJobAutomationForm::ServiceEventButtonClick(TButton* button) {
  const ComPtr<IOVAdministrationForm> dialog = QueryTo<IOVAdministrationForm>(ContainerForm.get());
  if (dialog) dialog->StartBusy();
  ResumeTimer->SetEnabled(false);
  TOVJobAutomationDataModule* module = Module();
  auto ended = qScopeGuard([&] {
    UpdateRunButtons();
    ResumeTimer->SetEnabled(true);
    module->ResumeTable->Close();
    if (dialog) dialog->EndBusy();
  });
  const char* field = button == ResumeButton ? "realTimeResume" : button == StartButton ? "realTimeStart" : "realTimeStop";
  const QString question =
      button == ResumeButton
          ? BaseOSText(*this, SResumeEventQuestion,
                       "Modifications in system administration will be saved before resuming the event.\nDo you want to continue?")
      : button == StartButton
          ? BaseOSText(*this, SStartEventQuestion,
                       "Modifications in system administration will be saved before starting the event.\nDo you want to continue?")
          : BaseOSText(*this, SStopEventQuestion,
                       "Modifications in system administration will be saved before stopping the event.\nDo you want to continue?");
  if (LocMessageDlg(question, mtWarning, {mbYes, mbNo}, 0) != mrYes) return;
  const int32_t id = PickedEventID();
  PostPendingEdits();
  ApplyAdministrationChanges();
  if (!module->ResumeTransaction) return;
  module->ResumeTransaction->Refresh();
  module->ResumeTable->Open();
  if (module->ResumeTable->FindRecordID(id)) {
    try {
      module->ResumeTable->Edit();
      module->ResumeTable->FieldByName(QLatin1String(field))->SetAsBoolean(true);
      module->ResumeTable->Post();
      module->ResumeTransaction->Commit(true, false);
    } catch (const Exception& e) {
      if (IsEditMode(module->ResumeTable->State())) module->ResumeTable->Cancel();
      module->ResumeTransaction->Rollback(true);
      LocMessageDlg(e.Message(), mtError, {mbOK}, 0);
    }
  } else {
    // The event is gone: say so, and the picker shows what is left.
    const ComPtr<IOVSession> session = GetSession();
    LocMessageDlg(session ? session->GetErrorText(1007) : QString(), mtError, {mbOK}, 0);
    module->EventPickerTable->Refresh();
  }
  ApplyAdministrationChanges();
}

void TOVJobAutomationForm::ResumeTimerTimer() {
  TOVJobAutomationDataModule* module = Module();
  TOVTable* detail = PickedEventTable();
  if (!detail || !detail->Active()) return;
  const int32_t id = PickedEventID();
  if (module->ResumeTransaction) module->ResumeTransaction->Refresh();
  if (BRTriggerTransaction) BRTriggerTransaction->Refresh();
  m_loading = true;
  module->EventPickerTable->Refresh();
  if (id != COVAPIInvalidRecordID) module->EventPickerTable->FindRecordID(id);
  detail->Refresh();
  detail->FindRecordID(id);
  m_loading = false;
  UpdateRunButtons();
}

void TOVJobAutomationForm::AddEventToolButtonClick() {
  auto* form = TOVForm::Create<TOVAddEventModalForm>(TOVContainedFormArgs{
      QStringLiteral("Add Event"), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  form->SetCaption(BaseOSText(*this, SAddEventCaption, "Add Event"));
  form->ServiceNames.Assign(ServiceNameComboBox->Items());
  QString code, detail;
  int32_t kind = -1;
  const int result = form->Execute(code, kind, detail);
  form->Free();
  if (result != mrOk) return;
  TOVJobAutomationDataModule* module = Module();
  TOVTable* table = kind == NewEventGroup ? module->EventGroupTable
                    : kind == NewServiceEvent ? module->ServiceEventTable
                                              : module->ShellEventTable;
  m_loading = true;
  auto loaded = qScopeGuard([this] { m_loading = false; });
  module->EventPickerTable->Close();
  if (!table->Active()) table->Open();
  try {
    table->Insert();
    table->FieldByName(QStringLiteral("code"))->SetAsString(code);
    if (kind == NewServiceEvent) table->FieldByName(QStringLiteral("ServiceName"))->SetAsString(detail);
    if (kind == NewShellEvent) table->FieldByName(QStringLiteral("commandString"))->SetAsString(detail);
    table->Post();
  } catch (...) {
    if (IsEditMode(table->State())) table->Cancel();
    module->EventPickerTable->Open();
    loaded.dismiss();
    m_loading = false;
    EventPickerDataSourceDataChange();
    throw;
  }
  module->EventPickerTable->Open();
  module->EventPickerTable->Locate(QStringLiteral("code"), OleVariant(code), {});
  loaded.dismiss();
  m_loading = false;
  EventPickerDataSourceDataChange();
  if (kind == NewServiceEvent && ServiceHasParameters(detail))
    ParametersButtonClick();
  else if (table->Transaction())
    table->Transaction()->Commit(true, false);
}

void TOVJobAutomationForm::DeleteEventToolButtonClick() {
  TOVJobAutomationDataModule* module = Module();
  if (PickedEventID() == COVAPIInvalidRecordID) return;
  PostPendingEdits();
  module->EventPickerTable->Delete();
  if (module->EventPickerTable->Transaction()) module->EventPickerTable->Transaction()->Commit(true, false);
}

void TOVJobAutomationForm::ServiceNameComboBoxChange() {
  const QString name = ServiceNameComboBox->Text();
  if (name == CurrentServiceName) return;
  TOVJobAutomationDataModule* module = Module();
  TOVTable& events = *module->ServiceEventTable;
  const int32_t id = events.GetRecordID();
  if (!IsEditMode(events.State())) events.Edit();
  events.FieldByName(QStringLiteral("ServiceName"))->SetAsString(name);
  events.Post();
  UpdateServiceControls();
  // The old service's arguments go.
  TOVTable& parameters = *module->EventParameterTable;
  parameters.Close();
  parameters.Filter().Clear();
  AddCondition(&parameters, "serviceEventP", ovapicoEqual, OleVariant(id));
  parameters.Open();
  while (!parameters.IsEmpty()) parameters.Delete();
  CurrentServiceName = name;
  if (ParametersButton->isEnabled()) ParametersButtonClick();
}

void TOVJobAutomationForm::ParametersButtonClick() {
  ParametersButton->setFocus();
  TOVJobAutomationDataModule* module = Module();
  auto* form = TOVForm::Create<TOVServiceParametersModalForm>(TOVContainedFormArgs{
      QStringLiteral("Service Parameters"), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  form->SetCaption(BaseOSText(*this, SServiceParametersCaption, "Service Parameters"));
  form->ServiceName = ServiceNameComboBox->Text().isEmpty()
                          ? module->ServiceEventTable->FieldByName(QStringLiteral("ServiceName"))->AsString()
                          : ServiceNameComboBox->Text();
  form->ServiceEventID = module->ServiceEventTable->GetRecordID();
  form->ReadOnly = GetAccessRight() == WriteAccess || GetReadOnly();
  if (ShowModalAndFree(form) != mrOk || !BRTriggerTransaction) return;
  try {
    BRTriggerTransaction->Commit(true, false);
  } catch (const Exception& e) {
    LocMessageDlg(e.Message(), mtError, {mbOK}, 0);
  }
}

// ---- events of a trigger, events of a step

int32_t TOVJobAutomationForm::SelectEvent() {
  TOVTable& events = *Module()->LkpEventTable;
  events.Open();
  auto closed = qScopeGuard([&] { events.Close(); });
  if (!EventLookupDialog->Execute()) return COVAPIInvalidRecordID;
  if (!events.Locate(QStringLiteral("code"), EventLookupDialog->Get_FocusedValue(), {})) return COVAPIInvalidRecordID;
  return events.GetRecordID();
}

void TOVJobAutomationForm::PostTrigger() {
  TOVTable& triggers = *Module()->EventTriggerTable;
  if (triggers.Active() && IsEditMode(triggers.State())) triggers.Post();
  if (DaysDirty) SaveSelectedDays();
}

void TOVJobAutomationForm::ReloadOnTrigger(int32_t trigger) {
  TOVJobAutomationDataModule* module = Module();
  m_loading = true;
  auto loaded = qScopeGuard([this] { m_loading = false; });
  for (TOVTable* table : {module->EventTriggerTable, module->EventPickerTable, module->EventDtlTable,
                          module->SelectedDayDtlTable, module->PredEventLinkTable, module->SuccEventLinkTable}) {
    table->Close();
    table->Open();
  }
  module->EventTriggerTable->FindRecordID(trigger);
  loaded.dismiss();
  m_loading = false;
  EventPickerDataSourceDataChange();
  EventTriggerDataSourceDataChange();
  EventDtlDataSourceDataChange();
}

void TOVJobAutomationForm::AddNNLinkToolButtonClick() {
  PostTrigger();
  const int32_t trigger = CurrentTriggerID();
  if (trigger == COVAPIInvalidRecordID) return;
  TOVJobAutomationDataModule* module = Module();
  module->LkpEventTable->Filter().Clear();
  const int32_t event = SelectEvent();
  if (event == COVAPIInvalidRecordID) return;
  TOVTable& linked = *module->EventDtlTable;
  bool listed = false;
  for (linked.First(); !linked.Eof() && !listed; linked.Next()) listed = linked.GetRecordID() == event;
  if (!listed)
    if (const ComPtr<IOVReadWriteTransaction> t = QueryTo<IOVReadWriteTransaction>(linked.Transaction().get()))
      t->CreateNNLink(QStringLiteral("eventPV"), trigger, event);
  ReloadOnTrigger(trigger);
}

void TOVJobAutomationForm::DeleteNNLinkToolButtonClick() {
  PostTrigger();
  const int32_t trigger = CurrentTriggerID();
  TOVTable& linked = *Module()->EventDtlTable;
  if (trigger == COVAPIInvalidRecordID || !linked.Active() || linked.IsEmpty()) return;
  if (const ComPtr<IOVReadWriteTransaction> t = QueryTo<IOVReadWriteTransaction>(linked.Transaction().get()))
    t->DestroyNNLink(QStringLiteral("eventPV"), trigger, linked.GetRecordID());
  ReloadOnTrigger(trigger);
}

void TOVJobAutomationForm::EventStepDtlDBGridEditButtonClick() {
  TOVJobAutomationDataModule* module = Module();
  module->LkpEventTable->Filter().Clear();
  AddCondition(module->LkpEventTable, "id", ovapicoNotEqual, OleVariant(module->PickedGroupID));
  const int32_t event = SelectEvent();
  if (event == COVAPIInvalidRecordID) return;
  TOVTable& steps = *module->EventStepDtlTable;
  if (steps.State() == dsBrowse) steps.Edit();
  steps.FieldByName(QStringLiteral("eventP"))->SetAsInteger(event);
  module->LkpEventTable->Open();
  if (module->LkpEventTable->FindRecordID(event))
    steps.FieldByName(QStringLiteral("eventP.code"))
        ->SetAsString(module->LkpEventTable->FieldByName(QStringLiteral("code"))->AsString());
  module->LkpEventTable->Close();
}

void TOVJobAutomationForm::EventDtlDataSourceStateChange() {
  if (Quiet()) return;
  TOVTable& events = *Module()->EventDtlTable;
  if (IsEditMode(events.State()) && BRTriggerTransaction) BRTriggerTransaction->NotifyDataChange(nullptr, false);
  EventDtlDBGrid->Columns().Items(0)->SetReadOnly(events.State() != dsInsert);
}

// ---- steps and links of a group

namespace {

void SetRowSelect(TOVDBGrid* grid, bool rowSelect) {
  TDBGridOptions options = grid->Options();
  if (rowSelect) {
    options.Include(dgRowSelect);
    options.Exclude(dgEditing);
  } else {
    options.Exclude(dgRowSelect);
    options.Include(dgEditing);
  }
  grid->SetOptions(options);
  grid->SetReadOnly(rowSelect);
}

}  // namespace

void TOVJobAutomationForm::EventStepDtlDataSourceStateChange() {
  if (Quiet()) return;
  const bool inserting = Module()->EventStepDtlTable->State() == dsInsert && Editable();
  SetRowSelect(EventStepDtlDBGrid, !inserting);
  for (int column : {0, 1}) EventStepDtlDBGrid->Columns().Items(column)->SetReadOnly(!inserting);
  EventStepDtlDBGrid->Columns().Items(1)->SetButtonStyle(inserting ? cbsEllipsis : cbsAuto);
  PredNavigator->setVisible(!inserting);
  SuccNavigator->setVisible(!inserting);
  if (inserting) {
    SetRowSelect(PredDBGrid, true);
    SetRowSelect(SuccDBGrid, true);
  } else {
    UpdateLinkGridsEditing();
  }
}

void TOVJobAutomationForm::UpdateLinkGridsEditing() {
  const bool editable = Editable();
  SetRowSelect(PredDBGrid, !editable);
  SetRowSelect(SuccDBGrid, !editable);
}

void TOVJobAutomationForm::PredDBGridEditButtonClick() { LinkGridEditButtonClick(true); }
void TOVJobAutomationForm::SuccDBGridEditButtonClick() { LinkGridEditButtonClick(false); }

void TOVJobAutomationForm::LinkGridEditButtonClick(bool predecessors) {
  TOVJobAutomationDataModule* module = Module();
  TOVTable& steps = *module->EventStepDtlTable;
  TOVTable& links = predecessors ? *module->PredEventLinkTable : *module->SuccEventLinkTable;
  if (!steps.Active() || steps.IsEmpty() || !links.Active()) return;
  // Links posted on this step since it became current count too.
  module->LoadLinkedCodes();
  // Pred grid rows are the current step's successors, and the other way round.
  const QString other = predecessors ? QStringLiteral("eventStepSuccP") : QStringLiteral("eventStepPredP");
  const QString self = predecessors ? QStringLiteral("eventStepPredP") : QStringLiteral("eventStepSuccP");
  const QStringList& sameSide = predecessors ? module->PredCodes : module->SuccCodes;
  const QStringList& otherSide = predecessors ? module->SuccCodes : module->PredCodes;
  const QString rowCode = links.State() == dsInsert && links.FieldByName(other)->IsNull()
                              ? QString()
                              : links.FieldByName(other + QStringLiteral(".code"))->AsString();
  TOVTable& lookup = *module->LkpEventStepTable;
  lookup.Close();
  lookup.Filter().Clear();
  AddCondition(&lookup, "code", ovapicoNotEqual, OleVariant(QString()));
  AddCondition(&lookup, "code", ovapicoNotEqual, OleVariant(steps.FieldByName(QStringLiteral("code"))->AsString()));
  for (const QString& code : otherSide) AddCondition(&lookup, "code", ovapicoNotEqual, OleVariant(code));
  for (const QString& code : sameSide)
    if (code != rowCode) AddCondition(&lookup, "code", ovapicoNotEqual, OleVariant(code));
  lookup.Open();
  auto closed = qScopeGuard([&] { lookup.Close(); });
  if (!EventStepLookupDialog->Execute()) return;
  if (!lookup.Locate(QStringLiteral("code"), EventStepLookupDialog->Get_FocusedValue(), {})) return;
  const bool inserted = links.State() == dsInsert;
  if (links.State() == dsBrowse) links.Edit();
  links.FieldByName(other)->SetAsInteger(lookup.GetRecordID());
  if (inserted) links.FieldByName(self)->SetAsInteger(steps.GetRecordID());
  links.FieldByName(other + QStringLiteral(".code"))->SetAsString(lookup.FieldByName(QStringLiteral("code"))->AsString());
  links.FieldByName(other + QStringLiteral(".eventP.code"))
      ->SetAsString(lookup.FieldByName(QStringLiteral("eventP.code"))->AsString());
}

// ---- go to event

TOVDBGrid* TOVJobAutomationForm::GotoGrid() { return dynamic_cast<TOVDBGrid*>(GotoPopupMenu->PopupComponent()); }

int32_t TOVJobAutomationForm::GotoEventID(TOVDBGrid* grid) {
  TDataSet* data = grid && grid->DataSource() ? grid->DataSource()->DataSet() : nullptr;
  if (!data || !data->Active() || data->IsEmpty()) return COVAPIInvalidRecordID;
  const char* field = grid == EventStepDtlDBGrid ? "eventP"
                      : grid == PredDBGrid       ? "eventStepSuccP.eventP"
                      : grid == SuccDBGrid       ? "eventStepPredP.eventP"
                      : grid == EventGroupDtlDBGrid ? "eventGroupP"
                                                 : nullptr;
  TField* f = field ? data->FindField(QLatin1String(field)) : nullptr;
  return f && !f->IsNull() ? f->AsInteger() : COVAPIInvalidRecordID;
}

void TOVJobAutomationForm::GotoPopupMenuPopup() {
  TOVDBGrid* grid = GotoGrid();
  TDataSet* data = grid && grid->DataSource() ? grid->DataSource()->DataSet() : nullptr;
  GotoEventMenuItem->SetEnabled(data && data->Active() && !data->IsEmpty());
}

void TOVJobAutomationForm::GotoEventMenuItemClick() {
  const int32_t event = GotoEventID(GotoGrid());
  if (event == COVAPIInvalidRecordID) return;
  PostPendingEdits();
  Module()->EventPickerTable->FindRecordID(event);
}
