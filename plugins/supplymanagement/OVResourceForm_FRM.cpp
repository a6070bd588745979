// The Resource Detail applet.
//
// - `TOVResourceForm`: five pages over `TOVResourceDataModule`, which it creates in `AfterConstruction` and whose
//   tables its own data sources, the `TOVCalendar` lists, the `TOVSetupMatrixGrid` sources and the
//   `TOVEnumLookupDataSet` of constraint types are bound to. It follows "BOProductionResource.Id" of its master,
//   loads nothing for the same resource twice, and without a production resource closes the tables, empties the
//   calendar and disables the pages. Calendar edits stay in the control and the matrix edits in the grid until
//   `SaveDataChanges` (called before a commit from `TransactionIsCommiting`). Period edits pass
//   `ConfirmCalendarEdit` (message 12481, once between transaction refreshes). It subscribes to the setup class
//   applet's channel `SetupMatrixSavedChannel` and reloads its setup.

#include "plugins/supplymanagement/OVResourceForm_FRM.h"

#include <cmath>

#include "controls/OVDBButtonEdit_CMP.h"
#include "controls/OVDBDurationEdit_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVDBLookupComboBox.h"
#include "controls/OVDBUnitEdit_CMP.h"
#include "controls/OVDurationEdit_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVAPI_UNT.h"
#include "foundation/OVDateFunc_UNT.h"
#include "foundation/OVDateGroup_UNT.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "grids/OVCalendar_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "pickers/OVDBGridPicker_CMP.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "pickers/OVSetupMatrixGrid_CMP.h"
#include "pickers/OVUDFPanel_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/extras/IniOut.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/supplymanagement/OVModalResourceGroupPicker_FRM.h"
#include "plugins/supplymanagement/OVNbUnitMarkerEditionDialog_FRM.h"
#include "controls/OVModalButtonBar_CMP.h"
#include "plugins/supplymanagement/OVPeriodEditionDialog_FRM.h"
#include "plugins/common/OVAppletParts_UNT.h"
#include "plugins/supplymanagement/OVSupplyForms_UNT.h"
#include "plugins/supplymanagement/OVSupplyManagementPlugIn_CO.h"

namespace resource_form {

// Message numbers are turned into wording by Text, so a caption or a question can come from the
// container's international service when there is one.
constexpr int32_t SAddExceptionPeriod = 12403, SEditExceptionPeriod = 12404, SAddUnitException = 12405,
                  SEditUnitException = 12406, SSelectResourceLocation = 12411, SPeriodLimits = 12454,
                  SConfirmPeriodEdit = 12481;
// The first two preferences shape how durations are written and are read in UserPreferencesChange.
// The last two choose between the matrix and the list pages and are read in ShowSetupMatrix.
constexpr int32_t PrefDisplayPrecision = 3, PrefDisplayUnit = 4, PrefSetupView = 7, PrefSetupViewThreshold = 8;
// Class numbers tested with IDIsClass: RefreshForm loads only records of the first class, and
// RefreshContext publishes a process id only when it is of the second.
constexpr int32_t kFormProductionResourceClass = 116, kManufacturingProcessClass = 77;
const QString kResourceToken = QStringLiteral("BOProductionResource.Id");
// The container sends this notification id with the selector's interface as its parameter.
// NotificationFromContainer keeps it in Selector, and the methods that add, move or delete a
// resource report to it.
const QString kSelectorHandover = QStringLiteral("{75220004-BC44-11D2-BCF3-00805F53AE3F}");
// The keys RefreshContext takes over from the master's context. A master key that is not listed
// here is dropped and does not reach this form's own details.
const QStringList kCopiedKeys = {QStringLiteral("BOResourceGroup.Id"), QStringLiteral("BOProductionResource.Id"),
                                 QStringLiteral("BOCapacityResource.Id"), QStringLiteral("BOStorageResource.Id"),
                                 QStringLiteral("BOTransportResource.Id")};
// Field path read on the operations table (PotentialResourceTable), from the current operation to
// its process. The same string has to exist as a field there, because RefreshContext looks it up
// with FieldByName.
const QString kProcessPath = QStringLiteral("operationP.[BOStandardOperation].processStepP.sourcingProcessP");

const TFormResourceRegistration resourceFormResource(TOVResourceForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVResourceForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 640, 480);
  form.SetCaption(QStringLiteral("Resource"));
});
const TOVDataAppletClassRegistration<TOVResourceForm> resourceFormOperations;

// The menu item belongs to the owner component, so nobody deletes it by hand. An empty click
// function leaves OnClick unset, which is what the separator needs.
TMenuItem* Item(TComponent* owner, TPopupMenu* menu, const char* name, const char* caption, int tag,
                std::function<void()> click) {
  auto* item = new TMenuItem(owner);
  item->SetName(QString::fromLatin1(name));
  item->SetCaption(QString::fromLatin1(caption));
  item->SetTag(tag);
  if (click) item->OnClick = [click = std::move(click)](TObject*) { click(); };
  menu->Items()->Add(item);
  return item;
}

// Replaces a grid's generated columns with a fixed list. An empty title leaves the column's
// default caption in place, and csCustomized tells the grid to keep these columns instead of
// building one for each field of the dataset.
void Columns(TOVDBGrid* grid, std::initializer_list<std::tuple<const char*, const char*, int>> columns) {
  for (const auto& [field, title, width] : columns) {
    TColumn* column = grid->Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    if (*title) column->Title().SetCaption(QString::fromLatin1(title));
    column->SetWidth(width);
  }
  grid->Columns().SetState(csCustomized);
}

// True while a record is open for changes, whether it is an existing one or a new one. Callers use
// it to avoid starting a second edit or to post what is pending.
bool Editing(TDataSet* dataSet) { return dataSet->State() == dsEdit || dataSet->State() == dsInsert; }

}  // namespace resource_form

using namespace resource_form;
using applet_parts::MakeTabSheet;

// Writes an enter line when constructed and an exit line when destroyed, so a method that returns
// early or throws still gets its exit line. Declare it as a named local at the top of the method;
// a temporary would log both lines at once. Without a trace service it does nothing.
class TOVResourceForm::TTraceScope {
 public:
  TTraceScope(TOVResourceForm& form, const char* method) : m_trace(form.GetTraceService()), m_method(method) {
    Line(QStringLiteral("+"), QStringLiteral(" : Enter"));
  }
  ~TTraceScope() { Line(QStringLiteral("-"), QStringLiteral(" : Exit")); }

 private:
  void Line(const QString& sign, const QString& end) {
    if (m_trace) m_trace->Trace(4, sign + QStringLiteral("TOVResourceForm.") + QLatin1StringView(m_method) + end);
  }
  ComPtr<IOVTraceService> m_trace;
  // Only the pointer is kept, so pass a string literal or another text that outlives the scope.
  const char* m_method;
};

// Builds the controls and the data sources, none of which has a dataset yet: the data module is
// created later, in AfterConstruction, and BindDataModule then connects the two. The data sources
// and the navigation menu come first because the pages built below are given them.
TOVResourceForm::TOVResourceForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  auto source = [this](const char* name) { return MakeComponent<TDataSource>(*this, QString::fromLatin1(name)); };
  ResourceDataSource = source("ResourceDataSource");
  PeriodDataSource = source("PeriodDataSource");
  ExceptionPeriodDataSource = source("ExceptionPeriodDataSource");
  UnitExceptionDataSource = source("UnitExceptionDataSource");
  AvailableSetupDataSource = source("AvailableSetupDataSource");
  ActiveSetupDataSource = source("ActiveSetupDataSource");
  SetupValueOverrideDataSource = source("SetupValueOverrideDataSource");
  ValueTransitionOverrideDataSource = source("ValueTransitionOverrideDataSource");
  StartValueDataSource = source("StartValueDataSource");
  SetupValueDataSource = source("SetupValueDataSource");
  ValueTransitionDataSource = source("ValueTransitionDataSource");
  SetupClassOverrideDataSource = source("SetupClassOverrideDataSource");
  IndexedTransitionOverrideDataSource = source("IndexedTransitionOverrideDataSource");
  PotentialResourceDataSource = source("PotentialResourceDataSource");
  NavigationPopupMenu = new TPopupMenu(this);
  NavigationPopupMenu->SetName(QStringLiteral("NavigationPopupMenu"));
  // The menu is filled each time it opens, so its entries follow the context published at that
  // moment.
  NavigationPopupMenu->OnPopup = [this](TObject*) { NavigationPopupMenuPopup(NavigationPopupMenu); };

  ResourcePageControl = MakeControl<TPageControl>(this, this, QStringLiteral("ResourcePageControl"));
  ResourcePageControl->SetAlign(alClient);
  DescriptionTabSheet = MakeTabSheet(this, ResourcePageControl, "DescriptionTabSheet", "Description");
  GraphCalendarTabSheet = MakeTabSheet(this, ResourcePageControl, "GraphCalendarTabSheet", "Calendar");
  SetupTabSheet = MakeTabSheet(this, ResourcePageControl, "SetupTabSheet", "Setup");
  OperationTabSheet = MakeTabSheet(this, ResourcePageControl, "OperationTabSheet", "Operations");
  UDFTabSheet = MakeTabSheet(this, ResourcePageControl, "UDFTabSheet", "User-defined Fields");
  for (TTabSheet* sheet : {DescriptionTabSheet, GraphCalendarTabSheet, SetupTabSheet, OperationTabSheet, UDFTabSheet})
    sheet->SetPopupMenu(NavigationPopupMenu);
  ResourcePageControl->SetActivePage(DescriptionTabSheet);
  CreateDescriptionPage();
  CreateCalendarPage();
  CreateSetupPage();
  CreateOtherPages();

  // Entries refer to components and page sheets by their names, for example CalendarDBLookupDialog
  // with its DlgHeight. Renaming one of these components therefore needs the same change in this
  // list.
  IniOut = new TIniOut(this);
  IniOut->SetName(QStringLiteral("IniOut"));
  IniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  for (const char* entry :
       {"ResourcePageControl;ActivePage;DescriptionTabSheet;;;0;0", "SetupPageControl;ActivePage;MatrixTabSheet;;;0;0",
        "CalendarDBLookupDialog;DlgHeight;300;;;0;0", "CalendarDBLookupDialog;DlgLeft;20;;;0;0",
        "CalendarDBLookupDialog;DlgTop;20;;;0;0", "CalendarDBLookupDialog;DlgWidth;500;;;0;0"})
    IniOut->Items().Add(QString::fromLatin1(entry));
}

// The handlers below capture this form, while the controls and the data module are destroyed after
// this body has run. They are detached first so that a control or table changing during its own
// destruction cannot call back into a form that is half gone. A handler added elsewhere on an
// owned object belongs in this list too.
TOVResourceForm::~TOVResourceForm() {
  m_destroying = true;
  if (DataModule) {
    DataModule->OnCalendarChanged = nullptr;
    // m_destroying already makes OperationScroll return; clearing the handler also covers scrolls
    // raised once the form's own members are gone.
    DataModule->PotentialResourceTable->AfterScroll = nullptr;
    if (TField* units = DataModule->ProductionResourceTable->FindField(QStringLiteral("defNbrUnits")))
      units->OnChange = nullptr;
  }
  ResourceDataSource->OnDataChange = nullptr;
  for (TPopupMenu* menu : {CalendarPopupMenu, SetupMatrixPopupMenu, NavigationPopupMenu}) menu->OnPopup = nullptr;
  ActiveSetupGrid->OnSelectionChanged = nullptr;
  DefaultSetupClassDurationEdit->OnChange = nullptr;
  SetupMatrixGrid->OnModified = nullptr;
  MonthComboBox->OnChange = nullptr;
  YearSpinEdit->OnChange = nullptr;
  Calendar->OnChange = nullptr;
  CalendarCheckBox->OnClick = nullptr;
}

// ---- the window

void TOVResourceForm::CreateDescriptionPage() {
  // The lambdas share the variable top as a cursor, and each row moves it down by 26. Code sits at
  // 8, Description at 34, Default Number of Units at 60 and the constraint type at 86, so
  // inserting a row shifts the ones after it without further changes.
  QWidget* p = DescriptionTabSheet;
  int top = 8;
  auto label = [&](const char* name, const char* caption) {
    auto* made = MakeControl<TLabel>(this, p, QString::fromLatin1(name), 8, top + 3, 150, 13);
    made->SetCaption(QString::fromLatin1(caption));
  };
  auto edit = [&](const char* name, const char* caption, const char* field, bool readOnly) {
    // The label has to be made before top is advanced, because it takes its own position from it
    // (top + 3, so 11 for the first row).
    label((QByteArray(name) + "Label").constData(), caption);
    auto* made = MakeControl<TOVDBEdit>(this, p, QString::fromLatin1(name), 165, top, 220, 21);
    made->SetDataSource(ResourceDataSource);
    made->SetDataField(QString::fromLatin1(field));
    if (readOnly) made->SetReadOnly(true);
    top += 26;
    return made;
  };
  auto duration = [&](const char* name, const char* caption, const char* field) {
    label((QByteArray(name) + "Label").constData(), caption);
    auto* made = MakeControl<TOVDBDurationEdit>(this, p, QString::fromLatin1(name), 165, top, 220, 21);
    made->SetDataSource(ResourceDataSource);
    made->SetDataField(QString::fromLatin1(field));
    top += 26;
    return made;
  };
  CodeDBEdit = edit("CodeDBEdit", "Code:", "code", true);
  DescriptionEdit = edit("DescriptionEdit", "Description:", "description", false);
  DefaultNbrUnitsEdit = edit("DefaultNbrUnitsEdit", "Default Number of Units:", "defNbrUnits", false);
  label("ConstraintTypeLabel", "Constraint Type:");
  ConstraintTypeComboBox =
      MakeControl<TOVDBLookupComboBox>(this, p, QStringLiteral("ConstraintTypeComboBox"), 165, top, 220, 21);
  ConstraintTypeComboBox->SetDataSource(ResourceDataSource);
  ConstraintTypeComboBox->SetDataField(QStringLiteral("constraintType"));
  // ID and String are the columns of the enumeration dataset. The list source itself is attached
  // in BindDataModule, and the dataset is opened with the first resource loaded.
  ConstraintTypeComboBox->SetKeyField(QStringLiteral("ID"));
  ConstraintTypeComboBox->SetListField(QStringLiteral("String"));
  top += 26;
  TimeFenceEdit = duration("TimeFenceEdit", "Constraint Time Fence:", "constraintTimeFence");
  label("ResourceGroupLabel", "Resource Group:");
  ResourceGroupEdit = MakeControl<TOVDBButtonEdit>(this, p, QStringLiteral("ResourceGroupEdit"), 165, top, 220, 21);
  ResourceGroupEdit->SetDataSource(ResourceDataSource);
  ResourceGroupEdit->SetDataField(QStringLiteral("resourceGroupP.code"));
  // The group is chosen with the button, whatever the state of its (chained) code field.
  ResourceGroupEdit->SetCustomBtnEnabling(true);
  ResourceGroupEdit->OnButtonClick = [this](TObject*) { ResourceGroupEditButtonClick(); };
  // Replacing the typed character with a null one swallows it, so the group code cannot be typed
  // over. The group changes through ResourceGroupEditButtonClick, which stores the group's id and
  // not its code.
  ResourceGroupEdit->EditField()->OnKeyPress = [](TObject*, QChar& key) { key = QChar(); };
  top += 26;
  SiteDBEdit = edit("SiteDBEdit", "Site:", "siteP.code", true);
  PlanningBufferEdit = duration("PlanningBufferEdit", "Planning Buffer:", "planningBuffer");
  HourlyCostDBEdit = edit("HourlyCostDBEdit", "Hourly Cost:", "hourlyCost", false);
  label("OperatingEfficiencyLabel", "Operating Efficiency:");
  OperatingEfficiencyDBUnitEdit =
      MakeControl<TOVDBUnitEdit>(this, p, QStringLiteral("OperatingEfficiencyDBUnitEdit"), 165, top, 220, 21);
  // The field holds a fraction and the editor shows a percentage: with the multiplier 100 and one
  // decimal, a stored 0.85 reads 85.0 %.
  OperatingEfficiencyDBUnitEdit->SetDecimals(1);
  OperatingEfficiencyDBUnitEdit->SetMultiplier(100);
  OperatingEfficiencyDBUnitEdit->SetUnitSymbol(QStringLiteral("%"));
  OperatingEfficiencyDBUnitEdit->SetUnitPos(uspRight);
  OperatingEfficiencyDBUnitEdit->SetUnitSpace(true);
  OperatingEfficiencyDBUnitEdit->SetMax(2000000000);
  OperatingEfficiencyDBUnitEdit->SetDataSource(ResourceDataSource);
  OperatingEfficiencyDBUnitEdit->SetDataField(QStringLiteral("operatingEfficiency"));
  ResourceDataSource->OnDataChange = [this](TObject*, TField* field) { ResourceDataSourceDataChange(field); };
}

// The month list, the year box and the calendar are kept in step in both directions. A choice in
// the boxes moves the calendar, and the calendar's OnChange writes back through SetMonthComboBox
// and SetYearSpinEdit, which mute the boxes so that the change does not go round in a circle.
void TOVResourceForm::CreateCalendarPage() {
  QWidget* p = GraphCalendarTabSheet;
  MonthComboBox = MakeControl<TComboBox>(this, p, QStringLiteral("MonthComboBox"), 8, 8, 110, 21);
  MonthComboBox->SetStyle(csDropDownList);
  // Items are added in month order, so a month is its item index plus one: July is item 6 and
  // month 7. Sorting this list would break both handlers.
  for (int month = 1; month <= 12; ++month)
    MonthComboBox->Items().Add(QLocale(QLocale::English).standaloneMonthName(month));
  MonthComboBox->OnChange = [this](TObject*) {
    StartBusy();
    Calendar->SetMonth(MonthComboBox->ItemIndex() + 1);
    EndBusy();
  };
  YearSpinEdit = MakeControl<TSpinEdit>(this, p, QStringLiteral("YearSpinEdit"), 124, 8, 70, 21);
  YearSpinEdit->SetMinValue(1970);
  YearSpinEdit->SetMaxValue(2038);
  YearSpinEdit->OnChange = [this](TObject*) {
    StartBusy();
    Calendar->SetYear(YearSpinEdit->Value());
    EndBusy();
  };
  CalendarCheckBox = MakeControl<TCheckBox>(this, p, QStringLiteral("CalendarCheckBox"), 210, 10, 80, 17);
  CalendarCheckBox->SetCaption(QStringLiteral("Calendar"));
  // OnClick also fires when code changes the check mark, and unchecking drops the resource's
  // calendar. Code that merely displays a state must therefore take the handler off first, as
  // EnableControls and CalendarChanged do.
  CalendarCheckBox->OnClick = [this](TObject*) { CalendarCheckBoxClick(); };
  CalendarButtonEdit = MakeControl<TOVDBButtonEdit>(this, p, QStringLiteral("CalendarButtonEdit"), 290, 8, 130, 21);
  CalendarButtonEdit->SetDataSource(ResourceDataSource);
  CalendarButtonEdit->SetDataField(QStringLiteral("calendarP.code"));
  CalendarButtonEdit->OnButtonClick = [this](TObject*) { CalendarButtonEditClick(); };
  CalDescriptionDBEdit = MakeControl<TOVDBEdit>(this, p, QStringLiteral("CalDescriptionDBEdit"), 426, 8, 190, 21);
  CalDescriptionDBEdit->SetDataSource(ResourceDataSource);
  CalDescriptionDBEdit->SetDataField(QStringLiteral("calendarP.description"));
  CalDescriptionDBEdit->SetReadOnly(true);

  Calendar = MakeControl<TOVCalendar>(this, p, QStringLiteral("Calendar"), 8, 36, 608, 380);
  Calendar->PeriodList()->SetDataSource(PeriodDataSource);
  Calendar->ExceptionPeriodList()->SetDataSource(ExceptionPeriodDataSource);
  // The calendar's own periods and the resource's exceptions come from different tables with the
  // same field names. The casts to the common base let one loop set up both lists.
  for (TOVPeriodListProp* list : {static_cast<TOVPeriodListProp*>(Calendar->PeriodList()),
                                  static_cast<TOVPeriodListProp*>(Calendar->ExceptionPeriodList())}) {
    list->SetBeginDateDataField(QStringLiteral("startDate"));
    list->SetEndDateDataField(QStringLiteral("endDate"));
    list->SetPeriodIdDataField(QStringLiteral("id"));
  }
  Calendar->NbUnitMarkerList()->SetDataSource(UnitExceptionDataSource);
  Calendar->NbUnitMarkerList()->SetStartDateDataField(QStringLiteral("startDate"));
  Calendar->NbUnitMarkerList()->SetEndDateDataField(QStringLiteral("endDate"));
  Calendar->NbUnitMarkerList()->SetIdDataField(QStringLiteral("id"));
  Calendar->NbUnitMarkerList()->SetNbUnitsDataField(QStringLiteral("nbrUnits"));
  Calendar->SetUsePeriodList(true);
  Calendar->SetUseExceptionPeriodList(true);
  Calendar->SetUseNbUnitMarkerList(true);
  // Black stands for what comes from the calendar or the default number of units, red for the
  // exceptions laid over it.
  Calendar->SetPeriodColor(clBlack);
  Calendar->SetExceptionPeriodColor(clRed);
  Calendar->SetDefaultNbUnitColor(clBlack);
  Calendar->SetExceptionNbUnitColor(clRed);
  Calendar->SetWeekEndPattern(false);
  Calendar->OnChange = [this](TObject*) {
    SetMonthComboBox(Calendar->GetMonth());
    SetYearSpinEdit(Calendar->GetYear());
  };

  CalendarPopupMenu = new TPopupMenu(this);
  CalendarPopupMenu->SetName(QStringLiteral("CalendarPopupMenu"));
  CalendarPopupMenu->OnPopup = [this](TObject*) { CalendarPopupMenuPopup(); };
  CopyMenuItem = Item(this, CalendarPopupMenu, "CopyMenuItem", "Copy", 0, [this] { CopyMenuClick(); });
  PasteMenuItem = Item(this, CalendarPopupMenu, "PasteMenuItem", "Paste", 0, [this] { PasteMenuClick(); });
  // A caption of a single dash makes a separator line.
  Item(this, CalendarPopupMenu, "CalendarSeparator", "-", 0, {});
  AddExceptionPeriodMenuItem = Item(this, CalendarPopupMenu, "AddExceptionPeriodMenuItem", "Add Exception Period...",
                                    -1, [this] { AddExceptionPeriodMenuClick(); });
  DeletePeriodMenuItem = Item(this, CalendarPopupMenu, "DeletePeriodMenuItem", "Delete Default Period", -1,
                              [this] { DeletePeriodMenuClick(); });
  DeleteExceptionPeriodMenuItem = Item(this, CalendarPopupMenu, "DeleteExceptionPeriodMenuItem",
                                       "Delete Exception Period", -1, [this] { DeleteExceptionPeriodMenuClick(); });
  AddNumberofUnitsExceptionMenuItem =
      Item(this, CalendarPopupMenu, "AddNumberofUnitsExceptionMenuItem", "Add Number of Units Exception...", 0,
           [this] { AddNumberofUnitsExceptionMenuClick(); });
  DeleteNumberofUnitsExceptionMenuItem =
      Item(this, CalendarPopupMenu, "DeleteNumberofUnitsExceptionMenuItem", "Delete Number of Units Exception", 0,
           [this] { DeleteNumberofUnitsExceptionMenuClick(); });

  // The dialog gets its dataset in BindDataModule, and CalendarButtonEditClick prepares that
  // dataset before each use. The chosen calendar is then read from the dataset's current record.
  CalendarDBLookupDialog = new TOVDBLookupDialog(this);
  CalendarDBLookupDialog->SetName(QStringLiteral("CalendarDBLookupDialog"));
  CalendarDBLookupDialog->Set_DialogCaption(QStringLiteral("Calendar Selector"));
  CalendarDBLookupDialog->Set_PromptCaption(QStringLiteral("Search for Calendar Code:"));
  CalendarDBLookupDialog->Set_KeyFieldName(QStringLiteral("code"));
  TDBGridColumns& columns = CalendarDBLookupDialog->Get_Columns();
  for (const auto& [field, title, width] : {std::tuple{"code", "Code", 150}, {"description", "Description", 300}}) {
    TColumn* column = columns.Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->Title().SetCaption(QString::fromLatin1(title));
    column->SetWidth(width);
  }
}

// The two pickers at the top hold the setup classes that can still be added and those applied to
// the resource. The class selected on the right decides what the pages below show, through
// ActiveSetupGridSelectionChanged.
void TOVResourceForm::CreateSetupPage() {
  QWidget* p = SetupTabSheet;
  auto picker = [&](const char* name, const char* caption, TDataSource* source, int left) {
    auto* title = MakeControl<TLabel>(this, p, QString::fromLatin1(name) + QStringLiteral("Label"), left, 6, 200, 13);
    title->SetCaption(QString::fromLatin1(caption));
    auto* grid = MakeControl<TOVDBGridPicker>(this, p, QString::fromLatin1(name), left, 22, 250, 100);
    grid->SetDatasource(source);
    grid->KeyFieldName = QStringLiteral("id");
    // One selected row at a time: the add and remove buttons act on the table's current record,
    // not on a list of marked rows.
    grid->SetMultiSelect(false);
    TColumn* column = grid->GetColumns().Add();
    column->SetFieldName(QStringLiteral("code"));
    column->Title().SetCaption(QStringLiteral("Code"));
    column->SetWidth(200);
    grid->GetColumns().SetState(csCustomized);
    return grid;
  };
  AvailableSetupGrid = picker("AvailableSetupGrid", "Available Setup Classes:", AvailableSetupDataSource, 8);
  ActiveSetupGrid = picker("ActiveSetupGrid", "Active Setup Classes:", ActiveSetupDataSource, 310);
  ActiveSetupGrid->OnSelectionChanged = [this](TObject*) { ActiveSetupGridSelectionChanged(); };
  auto button = [&](const char* name, const char* caption, int left, int top, int width) {
    auto* made = MakeControl<TSpeedButton>(this, p, QString::fromLatin1(name), left, top, width, 24);
    made->SetCaption(QString::fromLatin1(caption));
    return made;
  };
  AddSpeedButton = button("AddSpeedButton", ">", 266, 40, 36);
  AddSpeedButton->OnClick = [this](TObject*) { AddSpeedButtonClick(); };
  RemoveSpeedButton = button("RemoveSpeedButton", "<", 266, 70, 36);
  RemoveSpeedButton->OnClick = [this](TObject*) { RemoveSpeedButtonClick(); };
  ResetSpeedButton = button("ResetSpeedButton", "Reset setup matrix", 8, 126, 140);
  ResetSpeedButton->SetHint(QStringLiteral("Clear all setup overrides and current setup values for the selected setup class"));
  ResetSpeedButton->OnClick = [this](TObject*) { ResetSpeedButtonClick(); };

  // RefreshSetup shows either the matrix page or the pages for default durations and transitions,
  // depending on the user's preferences. The page of current values is left visible in both cases.
  SetupPageControl = MakeControl<TPageControl>(this, p, QStringLiteral("SetupPageControl"), 8, 154, 608, 260);
  MatrixTabSheet = MakeTabSheet(this, SetupPageControl, "MatrixTabSheet", "Setup Matrix");
  DefaultDurTabSheet = MakeTabSheet(this, SetupPageControl, "DefaultDurTabSheet", "Default Setup Duration");
  ValueTransitionTabSheet = MakeTabSheet(this, SetupPageControl, "ValueTransitionTabSheet", "Setup Transitions");
  TabSheetCurrent = MakeTabSheet(this, SetupPageControl, "TabSheetCurrent", "Current Setup Values");

  ToLabel = MakeControl<TLabel>(this, MatrixTabSheet, QStringLiteral("ToLabel"), 60, 2, 40, 13);
  ToLabel->SetCaption(QStringLiteral("TO"));
  FromLabel = MakeControl<TLabel>(this, MatrixTabSheet, QStringLiteral("FromLabel"), 2, 44, 40, 13);
  FromLabel->SetCaption(QStringLiteral("FROM"));
  SetupMatrixGrid = MakeControl<TOVSetupMatrixGrid>(this, MatrixTabSheet, QStringLiteral("SetupMatrixGrid"), 44, 18,
                                                    550, 210);
  SetupMatrixGrid->OnModified = [this](TObject*) { SetupMatrixGridModified(); };
  SetupMatrixPopupMenu = new TPopupMenu(this);
  SetupMatrixPopupMenu->SetName(QStringLiteral("SetupMatrixPopupMenu"));
  ClearDurationMenuItem = Item(this, SetupMatrixPopupMenu, "ClearDurationMenuItem", "Clear Duration", 0,
                               [this] { ClearDurationMenuClick(); });
  SetupMatrixGrid->SetPopupMenu(SetupMatrixPopupMenu);
  SetupMatrixPopupMenu->OnPopup = [this](TObject*) {
    // Row 0 and column 0 hold the setup value codes, so there is no duration to clear there. The
    // state is computed at each opening because the cell and the read-only state may have changed
    // since the last one.
    ClearDurationMenuItem->SetEnabled(!GetReadOnlyApplet() && SetupMatrixGrid->Col() > 0 && SetupMatrixGrid->Row() > 0);
  };
  // The key "-" would make a negative duration.
  SetupMatrixGrid->OnKeyPress = [](TObject*, QChar& key) {
    if (key == u'-') key = QChar();
  };

  auto grid = [&](QWidget* parent, const char* name, TDataSource* source) {
    auto* made = MakeControl<TOVDBGrid>(this, parent, QString::fromLatin1(name));
    made->SetAlign(alClient);
    made->SetDataSource(source);
    return made;
  };
  auto navigator = [&](QWidget* parent, const char* name, TDataSource* source) {
    auto* made = MakeControl<TOVDBNavigator>(this, parent, QString::fromLatin1(name), 0, 0, 120, 24);
    made->SetAlign(alTop);
    made->SetDataSource(source);
    // This overload chooses which buttons the navigator shows. It hides the inherited SetVisible,
    // which is why ApplyReadOnlyState names TControl when it hides a whole navigator.
    made->SetVisible(TNavButtonSet{nbInsert, nbDelete, nbPost, nbCancel});
    return made;
  };
  auto* durationLabel = MakeControl<TLabel>(this, DefaultDurTabSheet, QStringLiteral("DefaultSetupClassDurationLabel"),
                                            8, 11, 180, 13);
  durationLabel->SetCaption(QStringLiteral("Default Setup Class Duration:"));
  // This editor is not bound to a field, since its value comes from one of two tables.
  // ShowLoadedSetupClass fills it and DefaultSCDurEditChange writes changes back as an override.
  // Its handler is left unset here and is attached once a setup class has been loaded.
  DefaultSetupClassDurationEdit = MakeControl<TOVDurationEdit>(this, DefaultDurTabSheet,
                                                               QStringLiteral("DefaultSetupClassDurationEdit"), 190, 8,
                                                               150, 21);
  auto* valuesPanel = MakeControl<TPanel>(this, DefaultDurTabSheet, QStringLiteral("DefaultSetupValueDurationPanel"),
                                          0, 36, 600, 190);
  valuesPanel->SetCaption(QString());
  auto* valuesTitle = MakeControl<TLabel>(this, valuesPanel, QStringLiteral("DefaultSetupValueDurationLabel"), 0, 0,
                                          200, 13);
  valuesTitle->SetCaption(QStringLiteral("Default Setup Value Duration"));
  valuesTitle->SetAlign(alTop);
  SetupValuesNavigator = navigator(valuesPanel, "SetupValuesNavigator", SetupValueOverrideDataSource);
  SetupValuesDBGrid = grid(valuesPanel, "SetupValuesDBGrid", SetupValueOverrideDataSource);
  Columns(SetupValuesDBGrid, {{"SetupValueCodeLookup", "", 150}, {"defaultDurationFrom", "", 150},
                              {"defaultDurationTo", "", 150}});
  ValueTransitionsNavigatorPanel =
      MakeControl<TPanel>(this, ValueTransitionTabSheet, QStringLiteral("ValueTransitionsNavigatorPanel"), 0, 0, 600, 26);
  ValueTransitionsNavigatorPanel->SetAlign(alTop);
  ValueTransitionsNavigator =
      navigator(ValueTransitionsNavigatorPanel, "ValueTransitionsNavigator", ValueTransitionOverrideDataSource);
  ValueTransitionsDBGrid = grid(ValueTransitionTabSheet, "ValueTransitionsDBGrid", ValueTransitionOverrideDataSource);
  Columns(ValueTransitionsDBGrid,
          {{"SetupValueFromCodeLookup", "", 150}, {"SetupValueToCodeLookup", "", 150}, {"duration", "", 159}});
  CurrentValuesNavigatorPanel =
      MakeControl<TPanel>(this, TabSheetCurrent, QStringLiteral("CurrentValuesNavigatorPanel"), 0, 0, 600, 26);
  CurrentValuesNavigatorPanel->SetAlign(alTop);
  CurrentValuesNavigator = navigator(CurrentValuesNavigatorPanel, "CurrentValuesNavigator", StartValueDataSource);
  CurrentValuesDBGrid = grid(TabSheetCurrent, "CurrentValuesDBGrid", StartValueDataSource);
  Columns(CurrentValuesDBGrid, {{"SetupValueCodeLookup", "", 125}, {"numberUnits", "", 123}});
  // Keys are typed only into the duration fields (tag 1).
  for (TOVDBGrid* edited : {SetupValuesDBGrid, ValueTransitionsDBGrid})
    edited->OnCanEditAcceptKey = [edited](TObject*, QChar, bool& accept) {
      // The selected field can be null, for instance when the grid has no usable column; the key
      // is then refused.
      TField* field = edited->SelectedField();
      accept = field && field->Tag() == 1;
    };
}

// The operations grid is read-only, but its current row still matters: moving it changes the
// operation and process that this form publishes to its details.
void TOVResourceForm::CreateOtherPages() {
  OperationsDBGrid = MakeControl<TOVDBGrid>(this, OperationTabSheet, QStringLiteral("OperationsDBGrid"));
  OperationsDBGrid->SetAlign(alClient);
  OperationsDBGrid->SetReadOnly(true);
  OperationsDBGrid->SetDataSource(PotentialResourceDataSource);
  Columns(OperationsDBGrid, {{"operationP.uniqueCode", "Operation", 432}});
  UDFPanel = MakeControl<TOVUDFPanel>(this, UDFTabSheet, QStringLiteral("UDFPanel"));
  UDFPanel->SetAlign(alClient);
  UDFPanel->SetDataSource(ResourceDataSource);
}

// The grids whose column layout is restored in AfterConstruction and stored in SaveClassContext. A
// grid added here takes part in both; one left out forgets its widths.
std::vector<TOVDBGrid*> TOVResourceForm::DataGrids() const {
  return {SetupValuesDBGrid, ValueTransitionsDBGrid, CurrentValuesDBGrid, OperationsDBGrid};
}

// Runs once from AfterConstruction, as soon as the data module exists. It connects sources,
// lookups, the matrix grid and the table handlers; the tables are opened later, when RefreshForm
// gets a resource.
void TOVResourceForm::BindDataModule() {
  TOVResourceDataModule& m = *DataModule;
  // The dataset is attached here but left closed, since it derives its rows from the
  // constraintType field and needs that field to be valid. RefreshForm opens it on the first
  // resource and leaves it open.
  ConstraintTypeRscStringDataSet = MakeComponent<TOVEnumLookupDataSet>(*this, QStringLiteral("ConstraintTypeRscStringDataSet"));
  ConstraintTypeRscStringDataSet->SetDataSet(m.ProductionResourceTable);
  ConstraintTypeRscStringDataSet->SetDataField(QStringLiteral("constraintType"));
  auto* constraintTypes = MakeComponent<TDataSource>(*this, QStringLiteral("ConstraintTypeDataSource"));
  constraintTypes->SetDataSet(ConstraintTypeRscStringDataSet);
  ConstraintTypeComboBox->SetListSource(constraintTypes);
  // Two tables serve the transition overrides: the editable grid works on the global one, while
  // the matrix grid reads through the indexed one. Mixing up the two sources would give the matrix
  // a table meant for browsing and editing by row.
  const std::pair<TDataSource*, TOVTable*> bindings[] = {
      {ResourceDataSource, m.ProductionResourceTable},
      {UnitExceptionDataSource, m.UnitExceptionTable},
      {ExceptionPeriodDataSource, m.RscExceptionPeriodTable},
      {PeriodDataSource, m.PeriodTable},
      {SetupClassOverrideDataSource, m.SetupClassOverrideTable},
      {SetupValueOverrideDataSource, m.SetupValueOverrideTable},
      {ActiveSetupDataSource, m.AppliedSetupClassTable},
      {AvailableSetupDataSource, m.AvailableSetupClassTable},
      {StartValueDataSource, m.StartValueTable},
      {SetupValueDataSource, m.SetupValueTable},
      {ValueTransitionDataSource, m.ValueTransitionTable},
      {ValueTransitionOverrideDataSource, m.GlobalValueTransitionOverrideTable},
      {IndexedTransitionOverrideDataSource, m.IndexedValueTransitionOverrideTable},
      {PotentialResourceDataSource, m.PotentialResourceTable}};
  for (const auto& [source, table] : bindings) source->SetDataSet(table);
  CalendarDBLookupDialog->Set_DataSet(m.CalendarLookupTable);

  // The matrix grid takes its data in two layers: classes, values and transitions hold the general
  // durations, and the three override sources hold what was changed for this resource. The field
  // names tell it how to join the two layers by pointer and by code.
  TOVSetupMatrixGrid& g = *SetupMatrixGrid;
  g.SetupClassSource.DataSource = ActiveSetupDataSource;
  g.SetupClassSource.CodeField = QStringLiteral("code");
  g.SetupClassSource.DefaultDurationField = QStringLiteral("defaultDuration");
  g.SetupValueSource.DataSource = SetupValueDataSource;
  g.SetupValueSource.SetupClassPField = QStringLiteral("setupClassP");
  g.SetupValueSource.CodeField = QStringLiteral("code");
  g.SetupValueSource.DefaultDurationFromField = QStringLiteral("defaultDurationFrom");
  g.SetupValueSource.DefaultDurationToField = QStringLiteral("defaultDurationTo");
  g.ValueTransitionSource.DataSource = ValueTransitionDataSource;
  g.ValueTransitionSource.FromSetupValuePField = QStringLiteral("setupValueFromP");
  g.ValueTransitionSource.ToSetupValuePField = QStringLiteral("setupValueToP");
  g.ValueTransitionSource.FromSetupValueCodeField = QStringLiteral("setupValueFromP.code");
  g.ValueTransitionSource.ToSetupValueCodeField = QStringLiteral("setupValueToP.code");
  g.ValueTransitionSource.DurationField = QStringLiteral("duration");
  g.SetupClassOverrideSource.DataSource = SetupClassOverrideDataSource;
  g.SetupClassOverrideSource.SetupClassPField = QStringLiteral("setupClassP");
  g.SetupClassOverrideSource.DefaultDurationField = QStringLiteral("defaultDuration");
  g.SetupClassOverrideSource.SetupClassCodeField = QStringLiteral("setupClassP.code");
  g.SetupValueOverrideSource.DataSource = SetupValueOverrideDataSource;
  g.SetupValueOverrideSource.SetupValuePField = QStringLiteral("setupValueP");
  g.SetupValueOverrideSource.SetupClassOverridePField = QStringLiteral("setupClassOverrideP");
  g.SetupValueOverrideSource.CodeField = QStringLiteral("setupValueP.code");
  g.SetupValueOverrideSource.DefaultDurationFromField = QStringLiteral("defaultDurationFrom");
  g.SetupValueOverrideSource.DefaultDurationToField = QStringLiteral("defaultDurationTo");
  g.ValueTransitionOverrideSource.DataSource = IndexedTransitionOverrideDataSource;
  g.ValueTransitionOverrideSource.DurationField = QStringLiteral("duration");
  g.ValueTransitionOverrideSource.FromSetupValuePField = QStringLiteral("setupValueOverrideFromP");
  g.ValueTransitionOverrideSource.ToSetupValuePField = QStringLiteral("setupValueOverrideToP");
  // An override points to another override and not to the setup value itself, so the code lies one
  // step further away than in the general transitions above, which use setupValueFromP.code.
  g.ValueTransitionOverrideSource.FromSetupValueCodeField = QStringLiteral("setupValueOverrideFromP.setupValueP.code");
  g.ValueTransitionOverrideSource.ToSetupValueCodeField = QStringLiteral("setupValueOverrideToP.setupValueP.code");
  g.UseOverride = true;

  // These handlers sit on objects of the data module and capture this form, so the destructor
  // takes them off again.
  m.PotentialResourceTable->AfterScroll = [this](TDataSet*) { OperationScroll(); };
  // Keeps the number of units drawn in the calendar in step with the description page while the
  // record is still being edited, before anything is posted.
  if (TField* units = m.ProductionResourceTable->FindField(QStringLiteral("defNbrUnits")))
    units->OnChange = [this](TField* field) { Calendar->SetDefaultNbUnits(field->AsInteger()); };
  m.OnCalendarChanged = [this] { CalendarChanged(); };
}

// The order counts here. The preferences service is fetched before UserPreferencesChange reads it,
// and the data module is created and bound before anything touches a table. The form then starts
// disabled and waits for Notified to bring a resource.
void TOVResourceForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  TTraceScope trace(*this, "Create");
  // Without a browser form Preferences stays empty; Preference then returns an empty text and the
  // defaults apply.
  if (ComPtr<IOVBrowserForm> browser = GetBrowserForm()) Preferences = QueryTo<IOVPreferencesService>(browser.get());
  DataModule = TDataModule::Create<TOVResourceDataModule>(this);
  BindDataModule();
  Calendar->SetCalendarDate(Date());
  Calendar->SetStartOfWeek(GOVStartOfWeek());
  SetMonthComboBox(Calendar->GetMonth());
  SetYearSpinEdit(Calendar->GetYear());
  // The base form may have announced preferences before the data module existed, and such a call
  // returns early here. This one sets the units and precision for the first time and also picks
  // the setup view.
  UserPreferencesChange();
  for (TOVDBGrid* grid : DataGrids()) RestoreGridColumnsInfo(this, grid);
  ReadOnlyState = !GetReadOnlyApplet();  // so that the state below is applied
  ApplyReadOnlyState(GetReadOnlyApplet());
  EnableControls(false);
}

void TOVResourceForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  // The entries flagged true are classes whose records are inserted, edited or deleted from this
  // form, such as the resource, its setup overrides and its current setup values. Those flagged
  // false are mainly looked up or listed.
  const std::pair<const char*, bool> classes[] = {
      {"BOProductionResource", true}, {"BOResourceGroup", false},      {"BOPotentialResource", false},
      {"BOCalendar", false},          {"BORscExceptionPeriod", true},  {"BOPeriod", false},
      {"BOSetupValue", false},        {"BOValueTransition", false},    {"BOSetupClass", false},
      {"BOSetupClassOverride", true}, {"BOValueTransitionOverride", true}, {"BOSetupValueOverride", true},
      {"BOStartValue", true},         {"BOSite", false},               {"BOProcessStep", false},
      {"BOSourcingProcess", false},   {"BOStandardOperation", false}};
  for (const auto& [name, first] : classes) list.Add(OleVariant(QString::fromLatin1(name)), first, false);
}

void TOVResourceForm::RequiredFields(TOVRequiredFieldsList& list) {
  TOVDataAppletForm::RequiredFields(list);
  list.Add(OleVariant(QStringLiteral("BOProductionResource")), QStringLiteral("hourlyCost"), true);
}

// Returns an empty text when there is no preferences service or when it supplies no value. Callers
// read empty as "not set" and choose their own default.
QString TOVResourceForm::Preference(int32_t id) {
  QString value;
  if (Preferences) Preferences->GetPreference(OleVariant(id), value);
  return value;
}

// The leading :: calls the shared function. Without it the name would resolve to this method.
void TOVResourceForm::ShowPeriodLimits() { ::ShowPeriodLimits(*this, SPeriodLimits); }

// The container's service has priority, and the built-in message table is used only when no
// service is available.
QString TOVResourceForm::Text(int32_t id) {
  if (ComPtr<IOVIntlService> intl = GetIntlService()) return intl->GetResMsg(id);
  return GetResMsg(id);
}

// ---- framework hooks

void TOVResourceForm::ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) {
  TOVDataAppletForm::ReceiveBroadcast(channel, sender, data);
  // The sender and the data are not looked at: whichever setup class was saved, the setup tables
  // and the matrix are read again, since the general durations under the overrides may have
  // changed.
  if (channel == SetupMatrixSavedChannel) RefreshSetup();
}

void TOVResourceForm::SaveClassContext() {
  TOVDataAppletForm::SaveClassContext();
  for (TOVDBGrid* grid : DataGrids()) PersistGridColumnsInfo(this, grid);
}

// The controller and not the form itself is registered as subscriber.
// BeforeUnregistrationFromContainer asks it for the same interface to disconnect, so the two
// methods have to stay a pair with the same channel.
void TOVResourceForm::AfterRegistrationWithContainer() {
  TOVDataAppletForm::AfterRegistrationWithContainer();
  ComPtr<IOVBroadcastSubscriber> subscriber;
  FormControler()->QueryInterface(uuidof<IOVBroadcastSubscriber>(), subscriber.OutPtr());
  if (subscriber) GetBroadcastService()->ConnectToChannel(SetupMatrixSavedChannel, subscriber.get());
}

// Disconnects while the controller still exists, so that no later broadcast is sent to a form that
// has left its container.
void TOVResourceForm::BeforeUnregistrationFromContainer() {
  TOVDataAppletForm::BeforeUnregistrationFromContainer();
  ComPtr<IOVBroadcastSubscriber> subscriber;
  FormControler()->QueryInterface(uuidof<IOVBroadcastSubscriber>(), subscriber.OutPtr());
  if (subscriber) GetBroadcastService()->DisconnectFromChannel(SetupMatrixSavedChannel, subscriber.get());
}

void TOVResourceForm::UserPreferencesChange() {
  TOVDataAppletForm::UserPreferencesChange();
  // The framework can call this before AfterConstruction has created the data module. Nothing is
  // lost, because AfterConstruction calls the method again.
  if (!DataModule) return;
  QString unitText = Preference(PrefDisplayUnit).trimmed();
  // "b" (the caller's unit) is the automatic one here.
  if (unitText.isEmpty() || unitText == QLatin1String("b")) unitText = QString::fromUtf16(PrefDurUnitString[ovduAuto]);
  QString precisionText = Preference(PrefDisplayPrecision).trimmed();
  // No setting means whole numbers. A text that is not a number also gives 0, because toInt
  // returns 0 on failure.
  if (precisionText.isEmpty()) precisionText = QStringLiteral("0");
  const TOVDurUnit unit = GetStrToDurUnit(unitText);
  const int precision = precisionText.toInt();
  SetupMatrixGrid->SetDurUnit(unit);
  SetupMatrixGrid->SetPrecision(precision);
  for (TOVCustomDurationEdit* edit : {static_cast<TOVCustomDurationEdit*>(TimeFenceEdit),
                                      static_cast<TOVCustomDurationEdit*>(PlanningBufferEdit),
                                      static_cast<TOVCustomDurationEdit*>(DefaultSetupClassDurationEdit)}) {
    // Changing the unit or the precision reformats the editor and may raise OnChange. For the
    // default setup duration that would be taken as an edit and would write an override, so the
    // handler is set aside and put back afterwards.
    TNotifyEvent change = std::move(edit->OnChange);
    edit->OnChange = nullptr;
    edit->SetDurUnit(unit);
    edit->SetDurPrecision(uint16_t(precision));
    edit->OnChange = std::move(change);
  }
  Calendar->SetDurUnit(unit);
  Calendar->SetPrecision(precision);
  DataModule->DurationUnit = unit;
  DataModule->DurationPrecision = precision;
  // The cells of these grids are formatted with the data module's unit and precision, and a change
  // of these two does not repaint them by itself.
  for (TOVDBGrid* grid : {SetupValuesDBGrid, ValueTransitionsDBGrid, CurrentValuesDBGrid}) grid->update();
  // The preferences that choose between the matrix and the list pages may have changed as well.
  RefreshSetup();
}

// The master is remembered on each call, also while it is still moving, because RefreshContext
// copies keys from it. Loading waits for a stable call, which spares a reload for each record the
// user merely passes.
void TOVResourceForm::Notified(IOVMasterData* master, bool stability) {
  TOVDataAppletForm::Notified(master, stability);
  Master = master;
  if (!stability || !master) return;
  // A missing master key, an empty list and a null value all end as the invalid id, and
  // RefreshForm answers that by closing the tables.
  int32_t id = COVAPIInvalidRecordID;
  int32_t count = 0;
  master->Get_KeyCount(kResourceToken, count);
  if (count > 0) {
    OleVariant value;
    master->Get_ValueForKey(kResourceToken, 0, value);
    if (!value.IsNull() && !value.IsEmpty()) id = value.ToInteger();
  }
  if (id == CurrentResourceID) return;
  // Own data first, then the published context, then the details: a detail notified earlier would
  // still read the previous resource.
  RefreshForm(id);
  RefreshContext();
  NotifyAllDetails();
}

void TOVResourceForm::MasterConnectionClosing(IOVMasterData* master) {
  TOVDataAppletForm::MasterConnectionClosing(master);
  // A closing connection of some other master must not drop the one in use. Once Master is empty,
  // RefreshContext copies no keys and publishes just this form's own.
  if (Master.get() == master) Master.Reset();
}

void TOVResourceForm::TransactionRefreshed() {
  TOVDataAppletForm::TransactionRefreshed();
  // Reloads although the id is unchanged, which Notified would skip: after a refresh the records
  // behind that id may differ.
  RefreshForm(CurrentResourceID);
  // A new transaction period starts, so the next period edit asks its question again.
  AskTimeZone = true;
}

void TOVResourceForm::TransactionReadOnlyChanged() {
  TOVDataAppletForm::TransactionReadOnlyChanged();
  ApplyReadOnlyState(GetReadOnlyApplet());
}

void TOVResourceForm::TransactionIsCommiting(bool& allow) {
  TOVDataAppletForm::TransactionIsCommiting(allow);
  // This test has to follow the base call, because that call leads to SaveDataChanges, which sets
  // SaveFailed. A failure there has already been shown to the user; here it stops the commit.
  if (SaveFailed) allow = false;
}

// Writes what lives outside the tables, the calendar and the matrix, after the base class has
// dealt with its own part. It does not throw one of these exceptions on to its caller: the failure
// is shown and kept in SaveFailed until the next call, and TransactionIsCommiting reads it.
void TOVResourceForm::SaveDataChanges() {
  TTraceScope trace(*this, "SaveDataChanges");
  SaveFailed = false;
  try {
    TOVDataAppletForm::SaveDataChanges();
    const bool calendar = CalendarModified, matrix = MatrixModified;
    CalendarModified = false;
    MatrixModified = false;
    // A calendar that could not be saved keeps its changes for another try.
    if (calendar && !Calendar->SaveCalendar()) {
      CalendarModified = true;
      throw Exception(QStringLiteral("The calendar could not be saved."));
    }
    // Saving writes to the override tables, and their events can come back into this form.
    // SavingMatrix makes LoadSetupMatrix and ActiveSetupGridSelectionChanged do nothing meanwhile,
    // and it also prevents a nested save.
    if (matrix && !SavingMatrix) {
      SavingMatrix = true;
      // The destructor resets the flag when SaveMatrix throws, too. A flag left on would block
      // later matrix loads and saves.
      struct TEnd {
        bool& flag;
        ~TEnd() { flag = false; }
      } end{SavingMatrix};
      SetupMatrixGrid->SaveMatrix();
    }
  } catch (const Exception& error) {
    SaveFailed = true;
    LocMessageDlg(QStringLiteral("Save Resource Detail\r\r") + error.Message(), mtWarning, {mbOK}, 0);
  }
}

// The edits to drop are held by the controls, so cancelling means clearing both flags and loading
// the calendar and the matrix from the tables again. With the flags cleared, a later
// SaveDataChanges has nothing to write.
void TOVResourceForm::CancelDataChanges() {
  TOVDataAppletForm::CancelDataChanges();
  CalendarModified = false;
  MatrixModified = false;
  // CalendarChanged reads the resource record, so it is skipped when no table is open.
  if (DataModule && DataModule->ProductionResourceTable->Active()) CalendarChanged();
  if (MatrixTabSheet->TabVisible()) LoadSetupMatrix();
}

// ---- loading a resource

void TOVResourceForm::RefreshForm(int32_t resourceID) {
  TTraceScope trace(*this, "RefreshForm");
  CurrentResourceID = resourceID;
  // Pending calendar and matrix edits belong to the resource still loaded, so they are written
  // before OpenTables moves the tables to another one. CurrentResourceID already holds the new id
  // at this point.
  SaveDataChanges();
  try {
    // An id of some other class is treated like no resource at all, and the form closes its
    // tables.
    if (resourceID != COVAPIInvalidRecordID && IDIsClass(resourceID, kFormProductionResourceClass)) {
      // While Loading is set, table scrolls, field changes and setup selections raised by opening
      // the tables are ignored; the steps below do that work once, in order. The local struct
      // clears the flag and the busy state on errors as well.
      Loading = true;
      StartBusy();
      struct TEnd {
        TOVResourceForm& form;
        ~TEnd() {
          form.Loading = false;
          form.EndBusy();
        }
      } end{*this};
      // Enabling comes first and switches the calendar's period lists on. It does not load the
      // calendar while Loading is set; CalendarChanged does so below, when the tables hold the new
      // resource.
      EnableControls(true);
      DataModule->OpenTables(resourceID);
      // The constraint types are listed once the resource's table is open.
      if (!ConstraintTypeRscStringDataSet->Active() && ConstraintTypeRscStringDataSet->GetIsDataFieldValid())
        ConstraintTypeRscStringDataSet->Open();
      CalendarChanged();
      RefreshSetup();
      TOVTable& resource = *DataModule->ProductionResourceTable;
      AddToCompoundAppletCaption(resource.FieldByName(QStringLiteral("code"))->AsString());
      // The time fence can be edited only for constraint type 3. ResourceDataSourceDataChange
      // applies the same rule to later edits, but it is silent during loading, so the starting
      // state is set here.
      TimeFenceEdit->SetEnabled(resource.FieldByName(QStringLiteral("constraintType"))->AsInteger() == 3);
      ShowLoadedSetupClass();
      if (!GetReadOnlyApplet()) {
        // There is nothing to add when no class is available and nothing to remove when none is
        // applied. In a read-only applet the buttons keep the disabled state that
        // ApplyReadOnlyState gave them.
        AddSpeedButton->setEnabled(!DataModule->AvailableSetupClassTable->IsEmpty());
        RemoveSpeedButton->setEnabled(!DataModule->AppliedSetupClassTable->IsEmpty());
      }
    } else {
      // The tables are closed before the controls are disabled, so the calendar reload in
      // EnableControls finds no records and comes out empty.
      DataModule->CloseTables();
      EnableControls(false);
    }
  } catch (const Exception& error) {
    LocShowMessage(QStringLiteral("Refresh Resource Detail\r\r") + error.Message());
  }
}

// Fills the editor for the default duration and opens or closes the tables that depend on an
// applied setup class. RefreshForm and ActiveSetupGridSelectionChanged call it after RefreshSetup.
void TOVResourceForm::ShowLoadedSetupClass() {
  TOVResourceDataModule& m = *DataModule;
  // Setting the value below must not count as an edit, or showing a class would create an override
  // for it. When no class is applied the handler stays off along with the disabled editor.
  DefaultSetupClassDurationEdit->OnChange = nullptr;
  if (m.AppliedSetupClassTable->IsEmpty()) {
    DefaultSetupClassDurationEdit->SetEnabled(false);
    DefaultSetupClassDurationEdit->SetValue(0);
    for (TOVTable* table : {m.StartValueTable, m.GlobalValueTransitionOverrideTable,
                            m.IndexedValueTransitionOverrideTable, m.SetupValueOverrideTable, m.SetupClassOverrideTable})
      table->Close();
    return;
  }
  DefaultSetupClassDurationEdit->SetEnabled(true);
  // The class overrides are opened first here and closed last above, because the value overrides
  // refer to them through setupClassOverrideP.
  for (TOVTable* table : {m.SetupClassOverrideTable, m.SetupValueOverrideTable, m.GlobalValueTransitionOverrideTable,
                          m.IndexedValueTransitionOverrideTable, m.StartValueTable})
    if (!table->Active()) table->Open();
  // The resource's override wins over the class's own default. With a class default of 600 and an
  // override of 900 the editor shows 900; without an override record it shows 600.
  TField* duration = m.SetupClassOverrideTable->IsEmpty()
                         ? m.AppliedSetupClassTable->FieldByName(QStringLiteral("defaultDuration"))
                         : m.SetupClassOverrideTable->FieldByName(QStringLiteral("defaultDuration"));
  DefaultSetupClassDurationEdit->SetValue(duration->IsNull() ? 0 : duration->AsFloat());
  DefaultSetupClassDurationEdit->OnChange = [this](TObject*) { DefaultSCDurEditChange(); };
}

void TOVResourceForm::EnableControls(bool enabled) {
  try {
    for (TTabSheet* sheet : {DescriptionTabSheet, GraphCalendarTabSheet, SetupTabSheet, OperationTabSheet, UDFTabSheet})
      sheet->setEnabled(enabled);
    // The check mark is reset without its handler, since CalendarCheckBoxClick would otherwise
    // clear the resource's calendar and delete its exception periods.
    TNotifyEvent click = std::move(CalendarCheckBox->OnClick);
    CalendarCheckBox->OnClick = nullptr;
    CalendarCheckBox->SetChecked(false);
    CalendarCheckBox->OnClick = std::move(click);
    // Without a resource the calendar is emptied while its lists are still read.
    if (!enabled && !Loading) Calendar->LoadCalendar();
    Calendar->SetUsePeriodList(enabled);
    Calendar->SetUseExceptionPeriodList(enabled);
    // During RefreshForm this load is left to CalendarChanged, because the tables are not yet open
    // on the new resource.
    if (enabled && !Loading) Calendar->LoadCalendar();
  } catch (const Exception& error) {
    LocShowMessage(error.Message());
  }
}

// Brings the calendar page in line with the tables: periods, check mark, menu, handlers and
// default units. It runs when a resource is loaded, when edits are cancelled, when the calendar is
// removed and when the data module reports a change. LoadCalendar replaces what the control shows,
// so edits not yet saved are dropped.
void TOVResourceForm::CalendarChanged() {
  TTraceScope trace(*this, "CalendarChanged");
  StartBusy();
  Calendar->LoadCalendar();
  EndBusy();
  TOVTable& resource = *DataModule->ProductionResourceTable;
  // Active is tested first, because the field can be read only from an open table.
  const bool hasCalendar = resource.Active() && !resource.FieldByName(QStringLiteral("calendarP"))->IsNull();
  TNotifyEvent click = std::move(CalendarCheckBox->OnClick);
  CalendarCheckBox->OnClick = nullptr;
  CalendarCheckBox->SetChecked(hasCalendar);
  CalendarCheckBox->OnClick = std::move(click);
  if (GetReadOnlyApplet()) {
    // A read-only calendar can still be browsed. Without the menu and the two double-click
    // handlers there is no way into the edit dialogs.
    Calendar->SetPopupMenu(nullptr);
    Calendar->OnPeriodDblClick = nullptr;
    Calendar->OnNbUnitMarkerDblClick = nullptr;
  } else {
    Calendar->SetPopupMenu(CalendarPopupMenu);
    Calendar->OnPeriodDblClick = [this](TObject*, TOVPeriod* period) { CalendarPeriodDblClick(period); };
    Calendar->OnNbUnitMarkerDblClick = [this](TObject*, TOVNbUnitMarker* marker) {
      CalendarNbUnitMarkerDblClick(marker);
    };
    // These commands work on periods, which need a calendar behind them. Number of units
    // exceptions do not, so their items stay visible. The check mark read here was set a few lines
    // above.
    for (TMenuItem* item : {AddExceptionPeriodMenuItem, DeletePeriodMenuItem, DeleteExceptionPeriodMenuItem})
      item->SetVisible(CalendarCheckBox->Checked());
  }
  if (resource.Active()) Calendar->SetDefaultNbUnits(resource.FieldByName(QStringLiteral("defNbrUnits"))->AsInteger());
  // The calendar id is part of the published context, so the details have to learn of the change.
  RefreshContext();
  NotifyAllDetails();
}

// Builds this form's context anew: selected keys of the master, then the resource, its calendar,
// and the current operation with its process. It does not notify anyone itself; callers follow it
// with NotifyAllDetails.
void TOVResourceForm::RefreshContext() {
  ComPtr<IOVMasterData> own = GetMasterInterface();
  own->Clear();
  if (Master) {
    int32_t count = 0;
    Master->Get_Count(count);
    for (int32_t i = 0; i < count; ++i) {
      QString key;
      Master->Get_Key(i, key);
      // The operator is copied along with the value, so a master's condition keeps its meaning and
      // is not turned into a plain match.
      if (!kCopiedKeys.contains(key)) continue;
      int32_t op = 0;
      OleVariant value;
      Master->Get_Operator(i, op);
      Master->Get_Value(i, value);
      own->Add(key, op, value);
    }
  }
  TOVTable* resource = DataModule ? DataModule->ProductionResourceTable : nullptr;
  if (!resource || !resource->Active() || resource->IsEmpty()) {
    // Null entries state that there is no record, so a detail finds the key with nothing in it and
    // does not go on showing the previous one.
    for (const char* key : {"BOProductionResource.Id", "BOManufacturingProcess.Id", "BOCalendar.Id", "BOOperation.Id"})
      own->Add(QString::fromLatin1(key), 0, OleVariant::Null());
    return;
  }
  auto valueOf = [](TField* field) { return field->IsNull() ? OleVariant::Null() : OleVariant(field->AsInteger()); };
  own->Add(kResourceToken, 0, OleVariant(resource->GetRecordID()));
  own->Add(QStringLiteral("BOCalendar.Id"), 0, valueOf(resource->FieldByName(QStringLiteral("calendarP"))));
  TOVTable& operations = *DataModule->PotentialResourceTable;
  const bool hasOperation = operations.Active() && !operations.IsEmpty();
  if (hasOperation) {
    // The process is published only if it is of the manufacturing process class; a process of
    // another class gives a null entry, and an operation without a process gives no entry.
    TField* process = operations.FieldByName(kProcessPath);
    if (!process->IsNull())
      own->Add(QStringLiteral("BOManufacturingProcess.Id"), 0,
               IDIsClass(process->AsInteger(), kManufacturingProcessClass) ? OleVariant(process->AsInteger())
                                                                           : OleVariant::Null());
  }
  // Without a current operation the key is still published, with null as its value.
  own->Add(QStringLiteral("BOOperation.Id"), 0,
           hasOperation ? valueOf(operations.FieldByName(QStringLiteral("operationP"))) : OleVariant::Null());
}

void TOVResourceForm::OperationScroll() {
  // Opening the tables scrolls them too. Those moves are ignored because the context is refreshed
  // once the resource is loaded, and during destruction there is nobody left to notify.
  if (Loading || m_destroying) return;
  RefreshContext();
  NotifyAllDetails();
}

// ---- setup

void TOVResourceForm::RefreshSetup() {
  if (!DataModule) return;
  // The setup tables are brought up to date before the view is chosen, since ShowSetupMatrix may
  // count the setup values of the class.
  if (DataModule->ProductionResourceTable->Active()) DataModule->SyncSetup();
  if (ShowSetupMatrix()) {
    MatrixTabSheet->SetTabVisible(true);
    DefaultDurTabSheet->SetTabVisible(false);
    ValueTransitionTabSheet->SetTabVisible(false);
    LoadSetupMatrix();
    SetupPageControl->SetActivePage(MatrixTabSheet);
  } else {
    // This is read before the page is hidden, because hiding the active page makes the control
    // move to another one. If the user was on a different page, that page is left alone.
    const bool matrixWasActive = SetupPageControl->ActivePage() == MatrixTabSheet;
    MatrixTabSheet->SetTabVisible(false);
    DefaultDurTabSheet->SetTabVisible(true);
    ValueTransitionTabSheet->SetTabVisible(true);
    if (matrixWasActive) SetupPageControl->SetActivePage(DefaultDurTabSheet);
  }
}

// Chooses the setup view from two preferences: "m" gives the matrix, "a" decides by size, and
// anything else, also an empty setting, gives the list pages.
bool TOVResourceForm::ShowSetupMatrix() {
  const QString view = Preference(PrefSetupView).trimmed();
  if (view == QLatin1String("m")) return true;
  if (view != QLatin1String("a")) return false;
  const QString threshold = Preference(PrefSetupViewThreshold).trimmed();
  if (threshold.isEmpty()) return false;
  TOVTable& values = *DataModule->SetupValueTable;
  // The threshold itself still counts as small enough: with 10, a class of 10 values shows the
  // matrix and one of 11 shows the lists. A closed table has no count, and the matrix is then
  // chosen.
  return !values.Active() || threshold.toInt() >= values.RecordCount();
}

void TOVResourceForm::LoadSetupMatrix() {
  // Loading while SaveMatrix runs would overwrite the cells it is still writing out.
  if (!SavingMatrix) SetupMatrixGrid->LoadMatrix();
}

// Switches the setup pages to another applied class. Pending edits are saved first, then the
// tables and pages are loaded for the class now selected.
void TOVResourceForm::ActiveSetupGridSelectionChanged() {
  // Saving and refreshing can move the selection and call this method again, and so can loading a
  // resource. The three flags end such nested calls at once.
  if (SetupSyncActive || SavingMatrix || Loading) return;
  StartBusy();
  SetupSyncActive = true;
  struct TEnd {
    TOVResourceForm& form;
    ~TEnd() {
      form.SetupSyncActive = false;
      form.EndBusy();
    }
  } end{*this};
  TOVTable& applied = *DataModule->AppliedSetupClassTable;
  // Saving can move the cursor of the applied classes. The id is taken beforehand and found again
  // afterwards, so the pages show the class the user clicked. With no applied class there is
  // nothing to restore.
  const int32_t focused = applied.IsEmpty() ? COVAPIInvalidRecordID : applied.GetRecordID();
  SaveDataChanges();
  if (focused != COVAPIInvalidRecordID) applied.FindRecordID(focused);
  RefreshSetup();
  ShowLoadedSetupClass();
}

// Links the selected available class to the resource. It creates the link between the two records
// and leaves the records themselves as they are.
void TOVResourceForm::AddSpeedButtonClick() {
  TOVResourceDataModule& m = *DataModule;
  if (m.AvailableSetupClassTable->IsEmpty()) return;
  const int32_t resource = m.ProductionResourceTable->GetRecordID();
  m.AppliedSetupClassTable->CreateNNLink(m.AppliedSetupClassTable->IndexName(), resource,
                                         m.AvailableSetupClassTable->GetRecordID());
  // Both lists are filled when they are opened, so they are reopened to let the class move from
  // one side to the other. The resource id was read earlier and is used to reload the form.
  for (TOVTable* table : {m.AppliedSetupClassTable, m.AvailableSetupClassTable}) {
    table->Close();
    table->Open();
  }
  RefreshForm(resource);
}

// The counterpart of AddSpeedButtonClick: it destroys the link between the resource and the class
// and keeps the setup class, which other resources may use.
void TOVResourceForm::RemoveSpeedButtonClick() {
  TOVResourceDataModule& m = *DataModule;
  if (m.AppliedSetupClassTable->IsEmpty()) return;
  const int32_t resource = m.ProductionResourceTable->GetRecordID();
  m.AppliedSetupClassTable->DestroyNNLink(m.AppliedSetupClassTable->IndexName(), resource,
                                          m.AppliedSetupClassTable->GetRecordID());
  for (TOVTable* table : {m.AppliedSetupClassTable, m.AvailableSetupClassTable}) {
    table->Close();
    table->Open();
  }
  RefreshForm(resource);
}

void TOVResourceForm::DefaultSCDurEditChange() {
  if (!DataModule || !DataModule->SetupClassOverrideTable->Active()) return;
  TOVTable& overrides = *DataModule->SetupClassOverrideTable;
  // The column takes whole numbers, so a fraction is cut off and not rounded: 90.7 is stored as
  // 90.
  const int32_t seconds = int32_t(std::trunc(DefaultSetupClassDurationEdit->Value()));
  // The first change creates the resource's override record and posts it at once. Later changes
  // leave that record in edit state, so that typing several digits does not post several times.
  if (overrides.IsEmpty()) {
    overrides.Insert();
    overrides.FieldByName(QStringLiteral("defaultDuration"))->SetAsInteger(seconds);
    overrides.Post();
  } else {
    if (!Editing(&overrides)) overrides.Edit();
    overrides.FieldByName(QStringLiteral("defaultDuration"))->SetAsInteger(seconds);
  }
}

void TOVResourceForm::ResetSpeedButtonClick() {
  TOVResourceDataModule& m = *DataModule;
  if (SetupPageControl->ActivePage() == TabSheetCurrent) {
    TOVTable& values = *m.StartValueTable;
    if (!values.Active()) return;
    values.First();
    while (!values.IsEmpty() && !values.Eof()) values.Delete();
    return;
  }
  // On the other pages the button removes the resource's class override. The matrix has to be
  // loaded again when it is shown, because the grid keeps its own copy of the durations.
  if (m.SetupClassOverrideTable->Active() && !m.SetupClassOverrideTable->IsEmpty()) m.SetupClassOverrideTable->Delete();
  if (SetupPageControl->ActivePage() == MatrixTabSheet) LoadSetupMatrix();
}

void TOVResourceForm::SetupMatrixGridModified() {
  // Matrix edits are held in the grid and no table is touched yet. The flag makes SaveDataChanges
  // write them, the event tells the controls bound to the override table, and SetDirty marks the
  // form as changed.
  MatrixModified = true;
  DataModule->SetupClassOverrideTable->DataEvent(deDataSetChange);
  SetDirty(true);
}

void TOVResourceForm::ClearDurationMenuClick() {
  const int col = SetupMatrixGrid->Col(), row = SetupMatrixGrid->Row();
  if (col <= 0 || row <= 0) return;
  // The heading cells name the pair: the row's first cell is the value changed from and the
  // column's first cell is the value changed to. For row 2 and column 3 the codes are read from
  // cells (0, 2) and (3, 0).
  SetupMatrixGrid->RevertToDefaultValueTransition(SetupMatrixGrid->Cells(0, row), SetupMatrixGrid->Cells(col, 0));
}

void TOVResourceForm::ApplyReadOnlyState(bool readOnly) {
  // Nothing is done when the state is unchanged, so AfterConstruction stores the opposite value
  // before its first call. The calendar's menu and double-click handlers are not handled here but
  // in CalendarChanged.
  if (readOnly == ReadOnlyState) return;
  ReadOnlyState = readOnly;
  // The qualified name is needed because the navigator's own SetVisible takes a set of buttons.
  SetupValuesNavigator->TControl::SetVisible(!readOnly);
  ValueTransitionsNavigatorPanel->SetVisible(!readOnly);
  CurrentValuesNavigatorPanel->SetVisible(!readOnly);
  for (TSpeedButton* button : {ResetSpeedButton, AddSpeedButton, RemoveSpeedButton}) button->setEnabled(!readOnly);
  CalendarCheckBox->setEnabled(!readOnly);
  ResourceGroupEdit->SetButtonEnabled(!readOnly);
  DefaultSetupClassDurationEdit->SetReadOnly(readOnly);
  SetupMatrixGrid->SetReadOnly(readOnly);
  for (TOVDBGrid* grid : {SetupValuesDBGrid, ValueTransitionsDBGrid, CurrentValuesDBGrid}) grid->SetReadOnly(readOnly);
}

void TOVResourceForm::ResourceDataSourceDataChange(TField* field) {
  // A null field means that the record as a whole changed and not a single field. RefreshForm sets
  // the time fence for that case.
  if (Loading || m_destroying || !field) return;
  if (field->FieldName() == QLatin1String("constraintType")) TimeFenceEdit->SetEnabled(field->AsInteger() == 3);
}

// ---- the calendar

bool TOVResourceForm::ConfirmCalendarEdit() {
  // After a yes, further period edits go ahead without a question until TransactionRefreshed sets
  // the flag again. A no leaves it set, so the next attempt asks once more.
  if (!AskTimeZone) return true;
  if (LocMessageDlg(Text(SConfirmPeriodEdit), mtWarning, {mbYes, mbNo}, 0) != mrYes) return false;
  AskTimeZone = false;
  return true;
}

// To be called after a change to the calendar control. The change is not in a table yet: the flag
// makes SaveDataChanges store it, the event wakes the controls bound to the calendar table, and
// SetDirty marks the form as changed.
void TOVResourceForm::CalendarDataChanged() {
  CalendarModified = true;
  DataModule->CalendarTable->DataEvent(deDataSetChange);
  SetDirty(true);
}

// Edits a period in a modal dialog and returns its result, or 0 when the user declines the
// confirmation. For a new period, mrOk means that the calendar has taken the object; with another
// result the caller still owns it and has to free it.
int TOVResourceForm::ExceptionPeriodEdition(TOVPeriod* period, bool isNew) {
  if (!ConfirmCalendarEdit()) return 0;
  auto* dialog = TOVForm::Create<TOVPeriodEditionDialog>(TOVContainedFormArgs{
      Text(isNew ? SAddExceptionPeriod : SEditExceptionPeriod), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  if (isNew) dialog->ButtonBar->SetButtons({ovmbOk, ovmbCancel});
  dialog->SetPeriod(period);
  dialog->Calendar = Calendar;
  // The dialog is gone after this call, so what it produced is read from the period object, which
  // it edited directly.
  const int result = ShowModalAndFree(dialog);
  if (result == mrOk) {
    if (isNew)
      Calendar->AddPeriod(period);
    else
      Calendar->ChangePeriod();
    CalendarDataChanged();
  }
  return result;
}

// Follows the same ownership rule as ExceptionPeriodEdition: a new marker passes to the calendar
// on mrOk and stays with the caller otherwise. There is no confirmation question, since that one
// is asked for periods.
int TOVResourceForm::UnitExceptionEdition(TOVNbUnitMarker* marker, bool isNew) {
  auto* dialog = TOVForm::Create<TOVNbUnitMarkerEditionDialog>(TOVContainedFormArgs{
      Text(isNew ? SAddUnitException : SEditUnitException), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  if (isNew) dialog->ButtonBar->SetButtons({ovmbOk, ovmbCancel});
  dialog->SetMarker(marker);
  dialog->Calendar = Calendar;
  const int result = ShowModalAndFree(dialog);
  if (result == mrOk) {
    if (isNew) Calendar->AddNbUnitMarker(marker);
    CalendarDataChanged();
  }
  return result;
}

// Adds the same exception period to each selected day. The dialog is shown for the first day, and
// its start time and duration are then repeated for the others.
void TOVResourceForm::AddExceptionPeriodMenuClick() {
  const TDateTime first = std::floor(Calendar->GetStartDateSelection());
  // The whole part of a date is the day, so this counts the days after the first one. A selection
  // from the 10th to the 12th gives 2: the dialog adds the 10th and the loop adds the 11th and the
  // 12th.
  const int days = int(std::floor(Calendar->GetEndDateSelection()) - first);
  auto period = std::make_unique<TOVPeriod>(first, first, ovptException);
  // The dialog opens with a period of 28800 seconds, which is 8 hours, starting at midnight.
  period->SetDuration(28800);
  try {
    if (ExceptionPeriodEdition(period.get(), true) != mrOk) return;
    // Ownership is given up only after mrOk. On a cancel or an exception the smart pointer still
    // holds the period and frees it.
    TOVPeriod* added = period.release();  // the calendar holds it now
    const TDateTime startTime = added->GetStartTime();
    const int32_t duration = added->GetDuration();
    for (int day = 1; day <= days; ++day) {
      // The start time is the fraction of a day, so adding it to a whole day gives the moment:
      // with 08:00, a third of a day, it lands at eight o'clock on that day.
      auto next = std::make_unique<TOVPeriod>(first + day + startTime, first + day + startTime, ovptException);
      next->SetDuration(duration);
      Calendar->AddPeriod(next.get());
      // Released after the call and not before, so that a period the calendar refuses by throwing
      // is still freed.
      next.release();
    }
    CalendarDataChanged();
  } catch (const Exception&) {
    ShowPeriodLimits();
  }
}

void TOVResourceForm::CalendarPeriodDblClick(TOVPeriod* period) {
  if (!period) return;
  if (period->PeriodType() == ovptException) {
    ExceptionPeriodEdition(period, false);
    return;
  }
  // A default period belongs to the calendar and is not edited itself. The user gets a copy of the
  // same length as a new exception, and the calendar owns that copy once the dialog is confirmed.
  auto copy = std::make_unique<TOVPeriod>(period->BeginDate(), period->EndDate(), ovptException);
  try {
    if (ExceptionPeriodEdition(copy.get(), true) == mrOk) copy.release();
  } catch (const Exception&) {
    ShowPeriodLimits();
  }
}

void TOVResourceForm::DeletePeriodMenuClick() {
  if (!ConfirmCalendarEdit()) return;
  Calendar->DeletePeriodByException();
  CalendarDataChanged();
}

void TOVResourceForm::DeleteExceptionPeriodMenuClick() {
  if (!ConfirmCalendarEdit()) return;
  Calendar->DeleteExceptionPeriod();
  CalendarDataChanged();
}

void TOVResourceForm::AddNumberofUnitsExceptionMenuClick() {
  const TDateTime first = std::floor(Calendar->GetStartDateSelection());
  // The end is the day after the last selected one, so a selection from the 10th to the 12th gives
  // a marker from the 10th up to midnight at the start of the 13th. It starts with the default
  // number of units.
  const TDateTime after = std::floor(Calendar->GetEndDateSelection()) + 1;
  auto marker = std::make_unique<TOVNbUnitMarker>(first, after, Calendar->DefaultNbUnits());
  CalendarModified = true;
  // On mrOk the calendar already holds the marker, so the pointer lets go of it; otherwise it is
  // freed here.
  if (UnitExceptionEdition(marker.get(), true) == mrOk) marker.release();
}

void TOVResourceForm::CalendarNbUnitMarkerDblClick(TOVNbUnitMarker* marker) {
  if (!marker) return;
  CalendarDataChanged();
  UnitExceptionEdition(marker, false);
}

void TOVResourceForm::DeleteNumberofUnitsExceptionMenuClick() {
  // The last selected day is included in the loop. A marker spanning several days is deleted on
  // the first of them, and the days after it then find nothing and are skipped.
  const TDateTime last = std::floor(Calendar->GetEndDateSelection());
  for (TDateTime day = std::floor(Calendar->GetStartDateSelection()); day <= last; day += 1)
    if (TOVNbUnitMarker* marker = Calendar->GetNbUnitMarkerByDate(day)) Calendar->DeleteNbUnitMarker(marker);
  CalendarDataChanged();
}

void TOVResourceForm::CopyMenuClick() {
  Calendar->Copy({ovcoPeriods, ovcoExceptionPeriods, ovcoNbUnitMarkers});
}

void TOVResourceForm::PasteMenuClick() {
  if (!ConfirmCalendarEdit()) return;
  // Without a calendar a resource has no periods to make exceptions to, so only the number of
  // units markers are taken from the clipboard.
  if (CalendarCheckBox->Checked())
    Calendar->Paste({ovcoExceptionPeriods, ovcoNbUnitMarkers});
  else
    Calendar->Paste({ovcoNbUnitMarkers});
  CalendarDataChanged();
}

void TOVResourceForm::CalendarPopupMenuPopup() {
  const TOVCalendarClipboardOptions contains = Calendar->SelectionContains();
  CopyMenuItem->SetEnabled(contains.Contains(ovcoNbUnitMarkers) || contains.Contains(ovcoExceptionPeriods));
  PasteMenuItem->SetEnabled(!Calendar->ClipBoardEmpty());
  DeleteNumberofUnitsExceptionMenuItem->SetEnabled(contains.Contains(ovcoNbUnitMarkers));
  AddExceptionPeriodMenuItem->SetEnabled(true);
  TOVPeriodShape* focused = Calendar->FocusedPeriod();
  TOVPeriodBookmark* entry = focused ? focused->PeriodBookmark() : nullptr;
  // With no period in focus, neither delete command has a target. The focused shape can also exist
  // without an entry, and both cases end here.
  if (!entry) {
    DeletePeriodMenuItem->SetEnabled(false);
    DeleteExceptionPeriodMenuItem->SetEnabled(false);
    return;
  }
  const bool exception = entry->Period()->PeriodType() == ovptException;
  const bool normal = entry->DisplayType() == ovdtVisible;
  // Four cases: a default period shown normally can be deleted, and an exception shown normally
  // can be deleted as an exception. A default period with another display type offers the
  // exception command instead, while an exception with another display type offers neither.
  DeletePeriodMenuItem->SetEnabled(!exception && normal);
  DeleteExceptionPeriodMenuItem->SetEnabled((exception && normal) || (!exception && !normal));
}

void TOVResourceForm::CalendarButtonEditClick() {
  TOVResourceDataModule& m = *DataModule;
  if (!m.ProductionResourceTable->Active()) return;
  m.PrepareCalendarLookupTable();
  if (!CalendarDBLookupDialog->Execute()) return;
  const int32_t chosen = m.CalendarLookupTable->GetRecordID();
  TField* calendarP = m.ProductionResourceTable->FieldByName(QStringLiteral("calendarP"));
  // Choosing the calendar already in use changes nothing, so the record is not opened and the form
  // does not become modified.
  if (!calendarP->IsNull() && calendarP->AsInteger() == chosen) return;
  StartBusy();
  struct TEnd {
    TOVResourceForm& form;
    ~TEnd() { form.EndBusy(); }
  } end{*this};
  EditResource();
  calendarP->SetAsInteger(chosen);
  // Posting is the last step here. The form reloads its calendar page through CalendarChanged,
  // which BindDataModule attached to the data module's OnCalendarChanged.
  m.ProductionResourceTable->Post();
}

void TOVResourceForm::CalendarCheckBoxClick() {
  // The mark is already the new one when this runs. Checking it leads to the calendar selector;
  // unchecking it takes the calendar away.
  if (CalendarCheckBox->Checked()) {
    CalendarButtonEditClick();
    return;
  }
  StartBusy();
  try {
    EditResource();
    DataModule->ProductionResourceTable->FieldByName(QStringLiteral("calendarP"))->Clear();
    DataModule->ProductionResourceTable->Post();
    // Exception periods have no meaning without the calendar they deviate from, so they go with
    // it. The page is reloaded last, when both changes are in the tables.
    DataModule->DeleteAllExceptionPeriods();
    CalendarChanged();
  } catch (const Exception& error) {
    LocShowMessage(error.Message());
  }
  EndBusy();
}

void TOVResourceForm::SetMonthComboBox(int month) {
  // The handler is set aside because it would send the month back to the calendar this call came
  // from. The item index starts at 0, so month 7 selects item 6.
  TNotifyEvent change = std::move(MonthComboBox->OnChange);
  MonthComboBox->OnChange = nullptr;
  MonthComboBox->SetItemIndex(month - 1);
  MonthComboBox->OnChange = std::move(change);
}

void TOVResourceForm::SetYearSpinEdit(int year) {
  // Muted for the same reason as the month list: the year shown here comes from the calendar and
  // must not be set on it again.
  TNotifyEvent change = std::move(YearSpinEdit->OnChange);
  YearSpinEdit->OnChange = nullptr;
  YearSpinEdit->SetValue(year);
  YearSpinEdit->OnChange = std::move(change);
}

// ---- the resource itself

void TOVResourceForm::EditResource() {
  TOVTable& resource = *DataModule->ProductionResourceTable;
  // An edit or insert already under way is continued, so values typed into other fields of the
  // record stay.
  if (!Editing(&resource)) resource.Edit();
}

void TOVResourceForm::ResourceGroupEditButtonClick() {
  TOVTable& resource = *DataModule->ProductionResourceTable;
  if (!resource.Active() || resource.IsEmpty()) return;
  // The context outlives the picker, which is freed as soon as it closes. The chosen group is
  // therefore read from the context afterwards.
  auto context = std::make_unique<TOVAddContext>();
  auto* picker = TOVForm::Create<TOVModalResourceGroupPicker>(
      TOVContainedFormArgs{Text(SSelectResourceLocation), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  picker->AddMode = false;
  picker->Context = context.get();
  if (ShowModalAndFree(picker) != mrOk) return;
  EditResource();
  resource.FieldByName(QStringLiteral("resourceGroupP"))->SetAsInteger(context->ParentGroupID);
  resource.Post();
  // The selector keeps its own tree, so it is told to move the resource's node under the new
  // group.
  if (Selector) Selector->NodeMoved(kResourceToken, resource.GetRecordID(), QString(), context->ParentGroupID);
}

void TOVResourceForm::NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) {
  TOVDataAppletForm::NotificationFromContainer(id, params, passOn);
  // Handled before the data module is checked, so the selector is accepted even if it arrives
  // before AfterConstruction has run.
  if (id == kSelectorHandover) {
    Selector = QueryTo<IOVPickerAppletForm>(params.ToUnknown().get());
    return;
  }
  if (!DataModule) return;
  TOVTable& resource = *DataModule->ProductionResourceTable;
  if (id == QLatin1String("AddProductionResource")) {
    // An insert needs open tables. Opening them with the invalid id gives tables ready for a new
    // record without loading a resource first.
    if (!resource.Active()) DataModule->OpenTables(COVAPIInvalidRecordID);
    // A record still being edited is posted first, so its changes are saved as a step of their own
    // before the new one is started.
    if (Editing(&resource)) resource.Post();
    resource.Insert();
    // The parameters form an array: element 1 is the code, element 2 the id of the resource group
    // and element 3 the id of the site.
    resource.FieldByName(QStringLiteral("code"))->SetAsString(params.GetElement(1).ToString());
    resource.FieldByName(QStringLiteral("resourceGroupP"))->SetAsInteger(params.GetElement(2).ToInteger());
    // The site is also the parent site the selector files resources under.
    for (const char* site : {"siteP", "parentSiteP"})
      resource.FieldByName(QString::fromLatin1(site))->SetAsInteger(params.GetElement(3).ToInteger());
    EnableControls(true);
    ResourcePageControl->SetActivePage(DescriptionTabSheet);
    resource.Post();
    TriggerBusinessRules();
    // Sent after the post, so that the id given to the selector is that of a stored record.
    if (Selector) Selector->NodeAdded(QString(), COVAPIInvalidRecordID, kResourceToken, resource.GetRecordID(), QString());
  } else if (id == QLatin1String("DeleteProductionResource")) {
    if (!resource.Active() || resource.IsEmpty()) return;
    // The selector is told before the delete, because afterwards the table stands on another
    // record or on none, and the id would be wrong.
    if (Selector) Selector->NodeDeleted(kResourceToken, resource.GetRecordID());
    resource.Delete();
  } else if (id == QLatin1String("SetConstraintTypeServiceCallback")) {
    // Constraint types were changed outside this form's tables, so the resource is loaded again.
    // The open record is preferred; the last known id serves when there is none.
    RefreshForm(resource.Active() && !resource.IsEmpty() ? resource.GetRecordID() : CurrentResourceID);
  }
}

void TOVResourceForm::NavigationPopupMenuPopup(TPopupMenu* menu) {
  // The resources applet is left out of the navigation entries. The master-detail entries are then
  // added to the same menu.
  const QStringList excluded = {ResourcesVerbGUID};
  FillAutoNavPopupMenu(menu, &excluded, false, nullptr, nullptr);
  FillMasterDetailPopupMenu(menu, nullptr);
}
