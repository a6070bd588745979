/*
 * Shows the bucket series in a list, the current series' definition and month calendar in the
 * middle and its periods on the right. The constructor makes the controls, AfterConstruction
 * creates the data module and binds them to it, and BeforeClose unbinds them before the module is
 * freed. A change of the current series arrives through the series data source in SeriesChanged,
 * which picks the definition page, the editing rights and the month. Toolbar and menu commands ask
 * through replaceable dialog callbacks and then call the data module, whose callbacks reload the
 * calendar. A connected master can choose the series instead of the list. Handlers test m_closing
 * or DataModule because events can still arrive while the form is being taken down.
 */
#include "plugins/buckets/OVBucketsForm_FRM.h"

#include <QtCore/QDate>

#include "controls/OVDBDateTimeEdit_CMP.h"
#include "controls/OVDBDurationEdit_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVDBLookupComboBox.h"
#include "controls/OVDBMemo_CMP.h"
#include "controls/OVDateTimeDialog_FRM.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "foundation/OVDateFunc_UNT.h"
#include "framework/OVRequiredKeys_UNT.h"
#include "grids/OVCalendar_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"
#include "platform/vcl/Help.h"
#include "plugins/supplymanagement/OVContextCompare_O.h"

namespace {

// A form created with this flag starts without the series list.
const QString kVirtualMasterFlag = QStringLiteral("{8AB597C2-B17C-11D2-9BDD-00805F4955AC}");
// The same key is announced in RequiredKeys, compared by ContextCompare and read in Notified, so
// the three have to agree.
const QString kSeriesKey = QStringLiteral("BOBucketType.Id");
// Has to equal the service name set in the data module: this one is used to ask whether the
// service is available, the module's to run it.
const QString kGenerateService = QStringLiteral("BR: Generate all buckets");
constexpr int kMostDescriptionHeight = 210;
// Ids of texts that Message fetches from the international service.
constexpr int32_t SAddSeries = 18405, SDeleteSeries = 18406, SToggleSeries = 18407, SGenerate = 18408,
                  SDeleteQuestion = 18409, SGenerateCaption = 18410, SAddCaption = 18411;

const TFormResourceRegistration formResource(TOVBucketsForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVBucketsForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 860, 520);
  form.SetCaption(QStringLiteral("Buckets"));
});
const TOVDataAppletClassRegistration<TOVBucketsForm> formOperations;

}  // namespace

// No data is touched here, as DataModule does not exist yet. The handlers below look it up when
// they run, not when they are assigned.
TOVBucketsForm::TOVBucketsForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  ::SetHelpContext(this, 11400);
  SeriesPanel = MakeControl<TPanel>(this, this, QStringLiteral("SeriesPanel"));
  SeriesPanel->SetAlign(alLeft);
  SeriesPanel->SetWidth(200);
  SeriesPanel->SetBevelOuter(bvNone);
  SeriesGrid = MakeControl<TOVDBGrid>(this, SeriesPanel, QStringLiteral("SeriesGrid"));
  SeriesGrid->SetAlign(alClient);
  SeriesGrid->SetReadOnly(true);

  PeriodPanel = MakeControl<TPanel>(this, this, QStringLiteral("PeriodPanel"));
  PeriodPanel->SetAlign(alRight);
  PeriodPanel->SetWidth(185);
  PeriodPanel->SetBevelOuter(bvNone);
  PeriodNavigator = MakeControl<TOVDBNavigator>(this, PeriodPanel, QStringLiteral("PeriodNavigator"));
  PeriodNavigator->SetAlign(alTop);
  // The navigator offers inserting and deleting, with posting and cancelling, but no buttons for
  // moving, since the grid below it does that.
  PeriodNavigator->SetVisible({nbInsert, nbDelete, nbPost, nbCancel});
  PeriodGrid = MakeControl<TOVDBGrid>(this, PeriodPanel, QStringLiteral("PeriodGrid"));
  PeriodGrid->SetAlign(alClient);
  PeriodGrid->OnDblClick = [this](TObject*) { ShowCurrentPeriodsMonth(); };

  CenterPanel = MakeControl<TPanel>(this, this, QStringLiteral("CenterPanel"));
  CenterPanel->SetAlign(alClient);
  CenterPanel->SetBevelOuter(bvNone);
  KindPageControl = MakeControl<TPageControl>(this, CenterPanel, QStringLiteral("KindPageControl"));
  KindPageControl->SetAlign(alTop);
  KindPageControl->SetHeight(90);
  // The tabs are hidden because the user does not choose the page; SeriesChanged activates the one
  // for the current series' kind.
  auto page = [this](const char* name, const char* kind) {
    auto* sheet = new TTabSheet(this);
    sheet->SetName(QString::fromLatin1(name));
    sheet->SetPageControl(KindPageControl);
    sheet->SetTabVisible(false);
    MakeControl<TLabel>(this, sheet, QString(), 8, 8, 300, 13)->SetCaption(QString::fromLatin1(kind));
    return sheet;
  };
  // A caption and the control of a definition field, in two columns of two rows.
  auto row = [this](TTabSheet* sheet, const char* caption, int column, int line, auto* control) {
    const int left = 8 + column * 230, top = 30 + line * 26;
    MakeControl<TLabel>(this, sheet, QString(), left, top + 3, 85, 13)->SetCaption(QString::fromLatin1(caption));
    control->SetBounds(left + 90, top, 130, 21);
    return control;
  };
  ManualTabSheet = page("ManualTabSheet", "Bucket Series Type: Manual");
  TTabSheet* calendar = CalendarTabSheet = page("CalendarTabSheet", "Bucket Series Type: Calendar");
  TimeZoneComboBox = row(calendar, "Time Zone:", 0, 0,
                         MakeControl<TOVDBLookupComboBox>(this, calendar, QStringLiteral("TimeZoneComboBox")));
  PeriodTypeComboBox = row(calendar, "Period Type:", 0, 1,
                           MakeControl<TOVDBLookupComboBox>(this, calendar, QStringLiteral("PeriodTypeComboBox")));
  DayEdit = row(calendar, "Day:", 1, 0, MakeControl<TOVDBEdit>(this, calendar, QStringLiteral("DayEdit")));
  // The weekday lies over the day number; the period type shows one of them.
  WeekDayComboBox = MakeControl<TOVDBLookupComboBox>(this, calendar, QStringLiteral("WeekDayComboBox"));
  // Copies the bounds of DayEdit, so this has to come after row has placed it.
  WeekDayComboBox->SetBounds(DayEdit->Left(), DayEdit->Top(), DayEdit->Width(), DayEdit->Height());
  TimeEdit = row(calendar, "Time:", 1, 1, MakeControl<TOVDBDurationEdit>(this, calendar, QStringLiteral("TimeEdit")));
  TTabSheet* fixed = FixedDurationTabSheet = page("FixedDurationTabSheet", "Bucket Series Type: Fixed Duration");
  DurationEdit =
      row(fixed, "Duration:", 0, 0, MakeControl<TOVDBDurationEdit>(this, fixed, QStringLiteral("DurationEdit")));
  ReferenceDateEdit = row(fixed, "Reference Date:", 1, 0,
                          MakeControl<TOVDBDateTimeEdit>(this, fixed, QStringLiteral("ReferenceDateEdit")));

  DescriptionPanel = MakeControl<TPanel>(this, CenterPanel, QStringLiteral("DescriptionPanel"));
  DescriptionPanel->SetAlign(alBottom);
  DescriptionPanel->SetHeight(190);
  DescriptionPanel->SetBevelOuter(bvNone);
  auto* descriptionLabel = MakeControl<TLabel>(this, DescriptionPanel, QStringLiteral("DescriptionLabel"));
  descriptionLabel->SetCaption(QStringLiteral("Description:"));
  descriptionLabel->SetAlign(alTop);
  descriptionLabel->SetHeight(18);
  DescriptionMemo = MakeControl<TOVDBMemo>(this, DescriptionPanel, QStringLiteral("DescriptionMemo"));
  DescriptionMemo->SetAlign(alClient);
  // Limits how far the panel can be dragged open: a height of 250 is set back to 210. The resize
  // this causes ends at once, because 210 is not above the limit.
  DescriptionPanel->OnResize = [this](TObject*) {
    if (DescriptionPanel->Height() > kMostDescriptionHeight) DescriptionPanel->SetHeight(kMostDescriptionHeight);
  };
  // A click on the description, or a double click on a period, goes to the current period's month.
  DescriptionPanel->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { ShowCurrentPeriodsMonth(); };

  auto* monthPanel = MakeControl<TPanel>(this, CenterPanel, QStringLiteral("MonthPanel"));
  monthPanel->SetAlign(alTop);
  monthPanel->SetHeight(30);
  monthPanel->SetBevelOuter(bvNone);
  MonthComboBox = MakeControl<TComboBox>(this, monthPanel, QStringLiteral("MonthComboBox"), 8, 4, 120, 21);
  // The items start at index 0 for January, hence the 1 added to or taken from ItemIndex wherever
  // a month number is needed.
  for (int month = 1; month <= 12; ++month) MonthComboBox->addItem(QLocale(QLocale::English).monthName(month));
  YearEdit = MakeControl<TSpinEdit>(this, monthPanel, QStringLiteral("YearEdit"), 136, 4, 70, 21);
  YearEdit->SetMinValue(1970);
  YearEdit->SetMaxValue(2038);
  Calendar = MakeControl<TOVCalendar>(this, CenterPanel, QStringLiteral("Calendar"));
  Calendar->SetAlign(alClient);
  // The calendar draws the periods of its period list, which AfterConstruction binds to the
  // module's second period table, and marks them by their start dates.
  Calendar->SetUsePeriodList(true);
  Calendar->SetDisplayOnlyPeriodStartDate(true);
  MonthComboBox->OnChange = [this](TObject*) { ShowMonth(YearEdit->Value(), MonthComboBox->ItemIndex() + 1); };
  YearEdit->OnChange = [this](TObject*) { ShowMonth(YearEdit->Value(), MonthComboBox->ItemIndex() + 1); };

  CalendarPopupMenu = new TPopupMenu(this);
  CalendarPopupMenu->SetName(QStringLiteral("CalendarPopupMenu"));
  // The menu item's event passes a sender that none of the commands needs, so it is wrapped in a
  // call without arguments.
  auto item = [this](const char* name, const char* caption, std::function<void()> click) {
    auto* made = new TMenuItem(this);
    made->SetName(QString::fromLatin1(name));
    made->SetCaption(QString::fromLatin1(caption));
    made->OnClick = [click](TObject*) { click(); };
    CalendarPopupMenu->Items()->Add(made);
    return made;
  };
  NewPeriodMenuItem = item("NewPeriodMenuItem", "New Period", [this] { NewPeriod(); });
  DeletePeriodMenuItem = item("DeletePeriodMenuItem", "Delete Period", [this] { DeletePeriod(); });
  CalendarPopupMenu->OnPopup = [this](TObject*) { CalendarPopupMenuPopup(); };
  Calendar->SetPopupMenu(CalendarPopupMenu);

  IniOut = new TIniOut(this);
  IniOut->SetName(QStringLiteral("IniOut"));
  IniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  // The sizes in these entries repeat the ones given to the panels above; change both together.
  for (const char* entry :
       {"SeriesPanel;Width;200;;;0;0", "PeriodPanel;Width;185;;;0;0", "DescriptionPanel;Height;190;;;0;0"})
    IniOut->Items().Add(QString::fromLatin1(entry));

  // The passed info preselects the kind and is overwritten when the dialog ends with OK, so a
  // cancelled dialog leaves the caller's values alone. The result is read before Close, while the
  // dialog can still be used.
  RunAddSeriesDialog = [this](TOVBucketTypeInfo& info) {
    auto* dialog = TOVForm::Create<TOVAddBucketModalForm>(
        TOVContainedFormArgs{Message(SAddCaption), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}},
        DataModule);
    dialog->SetKind(info.Kind);
    const bool ok = dialog->ShowModal() == mrOk;
    if (ok) info = dialog->Info();
    dialog->ContainedInterface()->Close();
    return ok;
  };
  // The three references carry the start values in and the chosen values out. They keep their old
  // values unless the dialog ends with OK.
  RunGenerateDialog = [this](TDateTime& from, TDateTime& to, bool& all) {
    auto* dialog = TOVForm::Create<TOVGeneratePeriodsModalForm>(TOVContainedFormArgs{
        Message(SGenerateCaption), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
    dialog->FromEdit->SetDateTime(from);
    dialog->ToEdit->SetDateTime(to);
    dialog->AllBucketSeriesCheckBox->SetChecked(all);
    const bool ok = dialog->ShowModal() == mrOk;
    if (ok) {
      from = dialog->FromEdit->GetDateTime();
      to = dialog->ToEdit->GetDateTime();
      all = dialog->AllBucketSeriesCheckBox->Checked();
    }
    dialog->ContainedInterface()->Close();
    return ok;
  };
  // This dialog lives on the stack and is gone on return, so the chosen date is copied out first.
  // The time panel is shown because a period can start at any time of day.
  RunNewPeriodDialog = [this](TDateTime& start) {
    TOVDateTimeDialog dialog(this);
    dialog.SetDisplayTimePanel(true);
    dialog.setFont(font());
    dialog.SetRegistryRootKey(HKEY_CURRENT_USER);
    dialog.SetRegistryPath(GetHistoryRegistryKey());
    dialog.SetDateTime(start);
    if (dialog.ShowModal() != mrOk) return false;
    start = dialog.GetDateTime();
    return true;
  };
  Ask = [](const QString& question) {
    // Any answer other than Yes, including closing the box, counts as a refusal.
    return LocMessageDlg(question, mtInformation, {mbYes, mbNo}, 0) == mrYes;
  };
}

// The flag and the cleared handlers keep changes in the month and year controls from reaching
// ShowMonth while the controls are destroyed.
TOVBucketsForm::~TOVBucketsForm() {
  m_closing = true;
  MonthComboBox->OnChange = nullptr;
  YearEdit->OnChange = nullptr;
  Master.Reset();
}

// The module's callbacks and the control bindings are set up before the tables open, while
// m_loading holds SeriesChanged back. A single explicit call at the end then shows the first
// series.
void TOVBucketsForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  ContextCompare = std::make_unique<TOVContextCompare>();
  ContextCompare->Keys << kSeriesKey;
  // Truncation drops the time of day, so both ends start at midnight today: 45000.75 becomes
  // 45000.
  GenerateFrom = GenerateTo = std::trunc(double(Now()));

  // The returned cookies identify the buttons later in ToolbarButtonClick.
  AddButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_ADD")), Message(SAddSeries), 3);
  DeleteButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_DELETE")), Message(SDeleteSeries), 3);
  StartToolbarButtonGroup(true);
  ToggleButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_TREE_VIEW")), Message(SToggleSeries), 4);
  EndToolbarButtonGroup();
  GenerateButton =
      AddToolbarButton(OleVariant(QStringLiteral("COVBMP_BUCKETS_GENERATE_PERIODS")), Message(SGenerate), 5);
  // A form made as a virtual detail has its series chosen from outside, so the list is hidden and
  // its toggle button starts switched off.
  const bool virtualDetail = HasCreationFlag(kVirtualMasterFlag);
  SetToolbarButton(ToggleButton, true, !virtualDetail, !virtualDetail);
  SetToolbarButton(GenerateButton, true, true, false);
  if (virtualDetail) SeriesPanel->SetVisible(false);

  DataModule = TDataModule::Create<TOVBucketsDatamodule>(this);
  DataModule->OnPeriodsChanged = [this](TObject*) { ReloadCalendar(); };
  // The module knows nothing of applets, so the form starts the service for it and passes on the
  // status alone.
  DataModule->StartService = [this](IOVDBService* service, const std::function<void(int32_t)>& done) {
    StartDBService(service, 0, [done](IOVDBService*, int32_t, int32_t status, bool) { done(status); });
  };
  DataModule->OnServiceStarting = [this](IOVDBService*) { StartBusy(); };
  // Ends the busy state begun in OnServiceStarting. It also runs after a failed generation, when
  // the calendar is simply loaded again from unchanged periods.
  DataModule->OnServiceEnded = [this] {
    EndBusy();
    SetDirty(true);
    ReloadCalendar();
  };
  DataModule->OnPeriodTypeChanged = [this](TField* field) { ShowDayAs(field); };
  SeriesGrid->SetDataSource(DataModule->BucketTypeDataSource);
  // The definition of the current series, edited in place.
  const std::tuple<TOVDBLookupComboBox*, const char*, TDataSource*> lists[] = {
      {TimeZoneComboBox, "[BOCalendarBucketType].timeZone", DataModule->TimeZoneDataSource},
      {PeriodTypeComboBox, "[BOCalendarBucketType].periodType", DataModule->PeriodTypeDataSource},
      {WeekDayComboBox, "[BOCalendarBucketType].day", DataModule->WeekDayDataSource}};
  // Each list stores the ID of the chosen entry in the series' field and shows its String. The
  // weekday list edits the same day field as DayEdit, so the two are views of one value.
  for (const auto& [list, field, source] : lists) {
    list->SetDataSource(DataModule->BucketTypeDataSource);
    list->SetDataField(QString::fromLatin1(field));
    list->SetListSource(source);
    list->SetKeyField(QStringLiteral("ID"));
    list->SetListField(QStringLiteral("String"));
  }
  DayEdit->SetDataSource(DataModule->BucketTypeDataSource);
  DayEdit->SetDataField(QStringLiteral("[BOCalendarBucketType].day"));
  for (auto [edit, field] : {std::pair{TimeEdit, "[BOCalendarBucketType].time"},
                             std::pair{DurationEdit, "[BOFixedDurationBucketType].duration"}}) {
    edit->SetDataSource(DataModule->BucketTypeDataSource);
    edit->SetDataField(QString::fromLatin1(field));
  }
  ReferenceDateEdit->SetDataSource(DataModule->BucketTypeDataSource);
  ReferenceDateEdit->SetDataField(QStringLiteral("[BOFixedDurationBucketType].startDate"));
  DescriptionMemo->SetDataSource(DataModule->BucketTypeDataSource);
  DescriptionMemo->SetDataField(QStringLiteral("description"));
  PeriodGrid->SetDataSource(DataModule->DisplayedBucketPeriodDataSource);
  // The lists show the code of a series and the start of a period.
  for (auto [grid, field, width] : {std::tuple{SeriesGrid, "code", 180}, std::tuple{PeriodGrid, "startDate", 178}}) {
    // The customized state makes the grid keep the column added here instead of building one for
    // each field of the table.
    grid->Columns().SetState(csCustomized);
    grid->Columns().Clear();
    TColumn* column = grid->Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->SetWidth(width);
  }
  PeriodNavigator->SetDataSource(DataModule->DisplayedBucketPeriodDataSource);
  // The calendar reads the second period table, so going through its records does not move the
  // current row of the period grid.
  Calendar->PeriodList()->SetDataSource(DataModule->BucketPeriodDataSource);
  Calendar->PeriodList()->SetBeginDateDataField(QStringLiteral("startDate"));
  Calendar->PeriodList()->SetEndDateDataField(QStringLiteral("endDate"));
  Calendar->PeriodList()->SetPeriodIdDataField(QStringLiteral("id"));
  // The calendar hands over the id of the period to delete, and the module finds the record in the
  // list's table by that id.
  Calendar->OnDeletePeriod = [this](TObject*, TOVPeriod*, int id) { DataModule->DeletePeriod(id); };
  // A null field means that the record or the whole data set changed. A change to a single field
  // is ignored, so typing in the definition does not reload the calendar.
  DataModule->BucketTypeDataSource->OnDataChange = [this](TObject*, TField* field) {
    if (!field) SeriesChanged();
  };
  DataModule->DisplayedBucketPeriodTable->Open();
  DataModule->BucketPeriodTable->Open();
  DataModule->BucketTypeTable->Open();
  // Opening the tables already raises data changes, which SeriesChanged skipped until now because
  // not all three were open.
  m_loading = false;
  SeriesChanged();
}

void TOVBucketsForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  for (const char* name : {"BOBucketPeriod", "BOCalendarBucketType", "BOFixedDurationBucketType"})
    list.Add(OleVariant(QString::fromLatin1(name)), true, false);
}

// A master has to supply the series id under this key for Notified to find the series.
void TOVBucketsForm::RequiredKeys(TOVRequiredKeysList& list) {
  TOVDataAppletForm::RequiredKeys(list);
  list.Add(kSeriesKey, 0);
}

void TOVBucketsForm::RequiredServices(TOVRequiredServicesList& list) {
  TOVDataAppletForm::RequiredServices(list);
  list.Add(kGenerateService, true);
}

// Gives an empty text when there is no international service, so a caller that needs words brings
// its own, as DeleteSeries does.
QString TOVBucketsForm::Message(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

// The flag comes first, so that events raised while the controls are being unbound are ignored.
// The controls let go of their sources before the module that owns those sources is freed, and the
// null pointer then stops later handlers. A new bound control has to be added to this list.
void TOVBucketsForm::BeforeClose() {
  m_closing = true;
  TOVDataAppletForm::BeforeClose();
  if (DataModule) {
    DataModule->BucketTypeDataSource->OnDataChange = nullptr;
    for (TOVDBGrid* grid : {SeriesGrid, PeriodGrid}) grid->SetDataSource(nullptr);
    for (TOVDBLookupComboBox* list : {TimeZoneComboBox, PeriodTypeComboBox, WeekDayComboBox}) {
      list->SetDataSource(nullptr);
      list->SetListSource(nullptr);
    }
    DayEdit->SetDataSource(nullptr);
    TimeEdit->SetDataSource(nullptr);
    DurationEdit->SetDataSource(nullptr);
    ReferenceDateEdit->SetDataSource(nullptr);
    DescriptionMemo->SetDataSource(nullptr);
    PeriodNavigator->SetDataSource(nullptr);
    Calendar->PeriodList()->SetDataSource(nullptr);
    DataModule->Free();
    DataModule = nullptr;
  }
}

// ---- toolbar

bool TOVBucketsForm::IsManualSeries() { return DataModule && DataModule->CurrentKind() == ovbkManual; }

// Adding and deleting are hidden while a master is connected and disabled in a read-only applet.
// Generating needs the service and a series of calendar or fixed-duration kind, so it is off for a
// manual series and when there is no current one.
void TOVBucketsForm::UpdateToolbar() {
  if (!DataModule || m_closing) return;
  const bool readOnly = GetReadOnlyApplet();
  const bool hasSeries = DataModule->BucketTypeTable->Active() && !DataModule->BucketTypeTable->IsEmpty();
  SetToolbarButton(AddButton, !Master, !readOnly, false);
  SetToolbarButton(DeleteButton, !Master, !readOnly && hasSeries, false);
  const int32_t kind = DataModule->CurrentKind();
  SetToolbarButtonEnabledState(GenerateButton, IsDBServiceAvailable(kGenerateService) &&
                                                       (kind == ovbkCalendar || kind == ovbkFixedDuration)
                                                   ? OleTrue
                                                   : OleFalse);
}

void TOVBucketsForm::TransactionReadOnlyChanged() {
  TOVDataAppletForm::TransactionReadOnlyChanged();
  UpdateToolbar();
}

// The toggle button passes its new pressed state, which becomes the visibility of the list; the
// other buttons ignore it.
void TOVBucketsForm::ToolbarButtonClick(int32_t cookie, bool down) {
  TOVDataAppletForm::ToolbarButtonClick(cookie, down);
  if (cookie == AddButton) AddSeries();
  else if (cookie == DeleteButton) DeleteSeries();
  else if (cookie == ToggleButton) SeriesPanel->SetVisible(down);
  else if (cookie == GenerateButton) Generate();
}

void TOVBucketsForm::AddSeries() {
  TOVBucketTypeInfo info;
  // Without a current series the kind is -1, which is raised to 0, so the dialog opens on Manual.
  info.Kind = std::max(DataModule->CurrentKind(), 0);
  if (!RunAddSeriesDialog || !RunAddSeriesDialog(info)) return;
  // The list cannot be used while the series is created and the table reopened; the guard enables
  // it again even if a step throws.
  SeriesGrid->setEnabled(false);
  auto enabled = qScopeGuard([this] { SeriesGrid->setEnabled(true); });
  const int32_t id = DataModule->CreateBucketSeries(info.Kind, info.Code, info.Duration, info.ReferenceDate, info.Time,
                                                    info.Day, info.PeriodType, info.TimeZone);
  // The new record may have been written through another table, so the series table is read again
  // before the record is looked for. Locating it makes it current.
  DataModule->ReopenSeries();
  DataModule->LocateSeries(id);
}

void TOVBucketsForm::DeleteSeries() {
  TOVTable& series = *DataModule->BucketTypeTable;
  if (!series.Active() || series.IsEmpty()) return;
  // A series goes with its periods: ask first.
  const QString code = series.FieldByName(QStringLiteral("code"))->AsString();
  // An empty message means that no text could be fetched, so a built-in question is used. In both
  // texts the code takes the place of %1.
  QString question = Message(SDeleteQuestion);
  question = question.isEmpty() ? QStringLiteral("Delete the bucket series \"%1\" and its periods?").arg(code)
                                : question.arg(code);
  if (Ask && !Ask(question)) return;
  DataModule->DeleteSeries();
  UpdateToolbar();
}

// The dialog works on copies of the last range and choice. They are stored after OK, so the next
// call opens with the values used last.
void TOVBucketsForm::Generate() {
  TDateTime from = GenerateFrom, to = GenerateTo;
  bool all = GenerateAll;
  if (!RunGenerateDialog || !RunGenerateDialog(from, to, all)) return;
  // The invalid id stands for all series: GenerateBuckets then leaves the series argument unset.
  const int32_t series =
      all ? COVAPIInvalidRecordID : DataModule->BucketTypeTable->FieldByName(QStringLiteral("id"))->AsInteger();
  GenerateFrom = from;
  GenerateTo = to;
  GenerateAll = all;
  DataModule->GenerateBuckets(series, from, to);
}

// ---- the series and its periods

void TOVBucketsForm::SeriesChanged() {
  // Runs for a browsed series alone. While a record is being edited or inserted its data is
  // unfinished, and another data change follows once it is posted or cancelled.
  if (m_loading || m_closing || !DataModule) return;
  TOVTable& series = *DataModule->BucketTypeTable;
  if (!series.Active() || series.State() != dsBrowse) return;
  StartBusy();
  auto ended = qScopeGuard([this] { EndBusy(); });
  const int32_t kind = DataModule->CurrentKind();
  const bool manual = kind == ovbkManual;
  // With a kind of -1 the page and the popup menu stay as they were.
  if (kind >= 0) {
    KindPageControl->SetActivePage(kind == ovbkManual     ? ManualTabSheet
                                   : kind == ovbkCalendar ? CalendarTabSheet
                                                          : FixedDurationTabSheet);
    Calendar->SetPopupMenu(manual ? CalendarPopupMenu : nullptr);
  }
  auto field = [&series](const char* name) { return series.FieldByName(QString::fromLatin1(name)); };
  // The field is read again here because posting a new period type changes the kind of day control
  // without any scrolling.
  if (kind == ovbkCalendar) ShowDayAs(field("[BOCalendarBucketType].periodType"));
  // Only a manual series' periods are edited, as the applet allows.
  const bool readOnly = !manual || GetReadOnlyApplet();
  // This may close and reopen the list's table, so it comes before the calendar is loaded and
  // before the first period is looked up below.
  DataModule->SetPeriodsReadOnly(readOnly);
  PeriodGrid->SetReadOnly(readOnly);
  ReloadCalendar();
  const int32_t id = series.IsEmpty() ? COVAPIInvalidRecordID : field("id")->AsInteger();
  // The month is moved when another series becomes current. A further change to the same series,
  // such as a posted description, keeps the month the user has turned to.
  if (id != LastShownSeries) {
    TOVTable& periods = *DataModule->DisplayedBucketPeriodTable;
    // A series without periods opens on the current month. Otherwise First gives the earliest
    // period, because the list is sorted by start.
    TDateTime first = std::trunc(double(Now()));
    if (periods.Active() && !periods.IsEmpty()) {
      periods.First();
      first = periods.FieldByName(QStringLiteral("startDate"))->AsDateTime();
    }
    uint16_t year = 0, month = 0, day = 0;
    DecodeDate(first, year, month, day);
    ShowMonth(year, month);
    ReloadCalendar();
    LastShownSeries = id;
  }
  UpdateToolbar();
}

// A month outside 1 to 12 is refused. This happens when no item is selected in the month list:
// ItemIndex is -1, so the handler passes 0.
void TOVBucketsForm::ShowMonth(int year, int month) {
  if (m_closing || month < 1 || month > 12) return;
  // Both controls are set in turn. With their signals blocked, the first change does not call back
  // here with the new month and the old year.
  const QSignalBlocker monthBlock(MonthComboBox), yearBlock(YearEdit);
  MonthComboBox->SetItemIndex(month - 1);
  YearEdit->SetValue(year);
  // The first of the month is used, a day that exists in every month.
  Calendar->SetCalendarDate(EncodeDate(year, month, 1));
}

void TOVBucketsForm::ReloadCalendar() {
  if (m_closing || !DataModule) return;
  Calendar->LoadCalendar();
}

// Period types 1 and 4 show the day as a number, and the others show it as a weekday. A null
// pointer or empty field counts as type 0 and so gives the weekday. The two controls share one
// place, so exactly one of them is made visible.
void TOVBucketsForm::ShowDayAs(TField* periodType) {
  const int32_t type = periodType && !periodType->IsNull() ? periodType->AsInteger() : 0;
  DayAsWeekday = !(type == 1 || type == 4);
  if (m_closing) return;
  WeekDayComboBox->SetVisible(DayAsWeekday);
  DayEdit->SetVisible(!DayAsWeekday);
}

void TOVBucketsForm::ShowCurrentPeriodsMonth() {
  if (m_closing || !DataModule) return;
  TOVTable& periods = *DataModule->DisplayedBucketPeriodTable;
  if (!periods.Active() || periods.IsEmpty()) return;
  TField* start = periods.FieldByName(QStringLiteral("startDate"));
  if (start->IsNull()) return;
  uint16_t year = 0, month = 0, day = 0;
  DecodeDate(start->AsDateTime(), year, month, day);
  // Nothing is done when the month is already shown. With March 2024 on display, a period starting
  // on 15 March 2024 does not reload the calendar, while one in April does.
  if (year == YearEdit->Value() && month == MonthComboBox->ItemIndex() + 1) return;
  ShowMonth(year, month);
  ReloadCalendar();
}

// The rights are worked out each time the menu opens, since the series and the read-only state may
// have changed. Deleting also needs a period in the calendar's selection.
void TOVBucketsForm::CalendarPopupMenuPopup() {
  const bool canEdit = !GetReadOnlyApplet() && IsManualSeries();
  NewPeriodMenuItem->SetEnabled(canEdit);
  DeletePeriodMenuItem->SetEnabled(canEdit && Calendar->SelectionContains().Contains(ovcoPeriods));
}

// The calendar's date is the dialog's start value. No reload is needed afterwards: posting the
// period runs the module's AfterPost handler, which calls OnPeriodsChanged and thereby
// ReloadCalendar.
void TOVBucketsForm::NewPeriod() {
  if (GetReadOnlyApplet() || !IsManualSeries()) return;
  TDateTime start = Calendar->CalendarDate();
  if (!RunNewPeriodDialog || !RunNewPeriodDialog(start)) return;
  DataModule->AddPeriod(start);
}

void TOVBucketsForm::DeletePeriod() {
  if (GetReadOnlyApplet() || !IsManualSeries()) return;
  // The record is removed in the OnDeletePeriod handler. The module keeps OnPeriodsChanged silent
  // during that deletion, so the calendar is repainted here.
  Calendar->DeletePeriod();
  Calendar->update();
}

// ---- master and detail

void TOVBucketsForm::Notified(IOVMasterData* master, bool process) {
  // A repeated notification with the same series key is skipped, which leaves the user's current
  // month and record alone. The context is stored at the end, after the series has been located.
  TOVDataAppletForm::Notified(master, process);
  if (!process || !master || m_closing || !DataModule) return;
  if (ContextCompare->IsSameContext(master)) return;
  StartBusy();
  auto ended = qScopeGuard([this] { EndBusy(); });
  int32_t count = 0;
  master->Get_KeyCount(kSeriesKey, count);
  // Locating the record raises a data change, and SeriesChanged does the rest. A key whose value
  // is null keeps the current series, while no key at all hides the middle of the form.
  if (count > 0) {
    OleVariant value;
    if (master->Get_ValueForKey(kSeriesKey, 0, value) == S_OK && !value.IsNull() && !value.IsEmpty())
      DataModule->LocateSeries(value.ToInteger());
  }
  CenterPanel->SetVisible(count > 0);
  ContextCompare->StoreContext(master);
}

void TOVBucketsForm::NewMasterConnecting(IOVMasterData* master) {
  TOVDataAppletForm::NewMasterConnecting(master);
  // Keeping the master is what makes later calls of UpdateToolbar leave the add and delete buttons
  // hidden.
  Master = master;
  SetToolbarButtonVisibleState(ToggleButton, OleFalse);
  SetToolbarButtonVisibleState(AddButton, OleFalse);
  SetToolbarButtonVisibleState(DeleteButton, OleFalse);
}

void TOVBucketsForm::MasterConnectionClosing(IOVMasterData* master) {
  TOVDataAppletForm::MasterConnectionClosing(master);
  // A form that is closing gets no controls back. Otherwise the master is released before
  // UpdateToolbar, which tests it to show the add and delete buttons again.
  if (m_closing) return;
  Master.Reset();
  CenterPanel->SetVisible(true);
  SeriesPanel->SetVisible(true);
  SetToolbarButton(ToggleButton, true, true, true);
  UpdateToolbar();
}
