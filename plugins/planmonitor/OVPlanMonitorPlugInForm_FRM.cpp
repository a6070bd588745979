/*
 * Builds the common frame of a plan monitor form: a filter area on top and, below it, either a
 * prompt panel or the result pages. The constructor makes the controls, and AfterConstruction then
 * creates the data module, binds its callbacks to the form and reads the saved settings and the
 * horizon. Filter handlers collect record ids in the form. Applying the filter hands the chosen id
 * to the data module and asks it to refresh, which is what starts the monitor's services. Horizon
 * changes reach the module from the options dialog and from preference changes. BeforeClose
 * detaches the look-up dialogs and frees the module.
 */
#include "plugins/planmonitor/OVPlanMonitorPlugInForm_FRM.h"

#include <QtCore/QScopeGuard>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVShrinkPanel_CMP.h"
#include "data/OVDataSet_CMP.h"
#include "framework/OVOptions_TLB.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/modalpicker/OVModalPickerForm_FRM.h"

namespace plan_monitor_form {

using TForm_ = TOVPlanMonitorPlugInForm;

// These registrations are namespace-scope constants, so they are made during static
// initialisation, before a form is created. The callback sets just the size and keeps the position
// the form already has; the width of 640 matches the one CreateFilter lays its panels out for.
const TFormResourceRegistration formResource(TForm_::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 640, 460);
});
const TOVDataAppletClassRegistration<TForm_> formOperations;
const TFormResourceRegistration optionsResource(TOVPlanMonitorPlugInOptionsForm::StaticClass(),
                                                [](TComponent& instance) {
                                                  auto& form = static_cast<TForm&>(instance);
                                                  form.SetCaption(QStringLiteral("Options"));
                                                  form.resize(420, 320);
                                                });

// Keys under which UserPreferencesChange asks the preferences service for the number of decimals
// and the duration unit.
constexpr int32_t kDisplayPrecisionPreference = 3;
constexpr int32_t kDisplayUnitPreference = 4;
// The selector views that list warehouses.
constexpr int32_t kWarehouseViews[] = {2, 1};
// Sites and site groups.
constexpr int32_t kSiteClassTypes[] = {40, 41};

}  // namespace plan_monitor_form

using namespace plan_monitor_form;

// Makes controls only. The data module and everything that reads from it wait for
// AfterConstruction, so no handler that uses m_dataModule may run before then. Constructing stays
// set until AfterConstruction ends.
TForm_::TOVPlanMonitorPlugInForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  Constructing = true;
  CreateFilter();
  CreateResultArea();
}

TForm_::~TOVPlanMonitorPlugInForm() = default;

// Lays out the filter: the buttons at the right, and three rows of a radio button with its edit.
// The title takes 20 and the last row ends at 60 + 21 = 81, which makes 101 of the panel's 110.
void TForm_::CreateFilter() {
  FilterShrinkPanel = MakeControl<TOVShrinkPanel>(this, this, QStringLiteral("FilterShrinkPanel"));
  FilterShrinkPanel->SetBounds(0, 0, 640, 110);
  FilterShrinkPanel->SetAlign(alTop);
  FilterShrinkPanel->SetTitle(QStringLiteral("Filter Criteria"));
  FilterShrinkPanel->SetTitlePanelHeight(20);
  FilterButtonsPanel = MakeControl<TPanel>(this, FilterShrinkPanel, QStringLiteral("FilterButtonsPanel"));
  FilterButtonsPanel->SetBounds(580, 20, 60, 90);
  FilterButtonsPanel->SetAlign(alRight);
  FilterButtonsPanel->SetBevelOuter(bvNone);
  // Both buttons start disabled. SetFilterChanged enables them once there is something to apply or
  // clear.
  auto speedButton = [this](const char* name, const char* hint, int left) {
    auto* made = MakeControl<TSpeedButton>(this, FilterButtonsPanel, QString::fromLatin1(name), left, 6, 23, 22);
    made->SetHint(QString::fromLatin1(hint));
    made->SetShowHint(true);
    made->setEnabled(false);
    return made;
  };
  ApplyFilterSpeedButton = speedButton("ApplyFilterSpeedButton", "Apply filter criteria", 4);
  ApplyFilterSpeedButton->OnClick = [this](TObject*) { ApplyFilterSpeedButtonClick(); };
  ClearFilterSpeedButton = speedButton("ClearFilterSpeedButton", "Clear filter criteria", 30);
  ClearFilterSpeedButton->OnClick = [this](TObject*) { ClearFilterSpeedButtonClick(); };

  FilterLayoutPanel = MakeControl<TPanel>(this, FilterShrinkPanel, QStringLiteral("FilterLayoutPanel"));
  FilterLayoutPanel->SetAlign(alClient);
  FilterLayoutPanel->SetBevelOuter(bvNone);
  // Makes one filter row and returns its two controls through the reference parameters, so the
  // members are set here and must not be used before their row call. The radio button sits 2 lower
  // than the edit to line up with its text.
  auto row = [this](const char* radioName, const char* caption, const char* editName, int top,
                    TRadioButton*& radio, TOVButtonEdit*& edit) {
    radio = MakeControl<TRadioButton>(this, FilterLayoutPanel, QString::fromLatin1(radioName), 8, top + 2, 150, 17);
    radio->SetCaption(QString::fromLatin1(caption));
    edit = MakeControl<TOVButtonEdit>(this, FilterLayoutPanel, QString::fromLatin1(editName), 165, top, 220, 21);
    edit->SetAllowKeyEdit(false);
  };
  row("SiteRadioButton", "Site Group/Site:", "SiteButtonEdit", 4, SiteRadioButton, SiteButtonEdit);
  row("BuyerRadioButton", "Buyer/Planner:", "BuyerButtonEdit", 32, BuyerRadioButton, BuyerButtonEdit);
  row("ItemGroupRadioButton", "Planning Item Group:", "ItemGroupButtonEdit", 60, ItemGroupRadioButton,
      ItemGroupButtonEdit);
  // Checked before the click handlers are attached, so choosing the default row does not run
  // SiteRadioButtonClick and mark the filter as changed.
  SiteRadioButton->SetChecked(true);
  // Takes the place of the site radio button when OfferSiteFilterOnly hides it, hence the same
  // caption and nearly the same position.
  SiteFilterLabel = MakeControl<TLabel>(this, FilterLayoutPanel, QStringLiteral("SiteFilterLabel"), 8, 7, 150, 13);
  SiteFilterLabel->SetCaption(QStringLiteral("Site Group/Site:"));
  SiteFilterLabel->SetVisible(false);
  SiteRadioButton->OnClick = [this](TObject*) { SiteRadioButtonClick(); };
  BuyerRadioButton->OnClick = [this](TObject*) { BuyerRadioButtonClick(); };
  ItemGroupRadioButton->OnClick = [this](TObject*) { ItemGroupRadioButtonClick(); };
  SiteButtonEdit->OnButtonClick = [this](TObject*) { SiteButtonEditButtonClick(); };
  BuyerButtonEdit->OnButtonClick = [this](TObject*) { BuyerButtonEditButtonClick(); };
  BuyerButtonEdit->OnChange = [this](TObject*) { BuyerButtonEditChange(); };
  ItemGroupButtonEdit->OnButtonClick = [this](TObject*) { ItemGroupButtonEditButtonClick(); };
  ItemGroupButtonEdit->OnChange = [this](TObject*) { ItemGroupButtonEditChange(); };
}

// The prompt panel and the page control both fill the client area, so just one of them may be
// visible at a time. The prompt is shown first and ShowResults swaps them.
void TForm_::CreateResultArea() {
  UseFilterPanel = MakeControl<TPanel>(this, this, QStringLiteral("UseFilterPanel"));
  UseFilterPanel->SetAlign(alClient);
  UseFilterPanel->SetBevelOuter(bvNone);
  EnterCriteriaLabel = MakeControl<TLabel>(this, UseFilterPanel, QStringLiteral("EnterCriteriaLabel"), 16, 24, 520, 16);
  EnterCriteriaLabel->SetCaption(
      QStringLiteral("Enter filter criteria or press \"Run on all data\" to view the results."));
  RunOnAllDataButton = MakeControl<TButton>(this, UseFilterPanel, QStringLiteral("RunOnAllDataButton"), 16, 52, 120, 25);
  RunOnAllDataButton->SetCaption(QStringLiteral("Run on all data"));
  RunOnAllDataButton->OnClick = [this](TObject*) { RunOnAllDataButtonClick(); };
  PlanMonitorPageControl = MakeControl<TPageControl>(this, this, QStringLiteral("PlanMonitorPageControl"));
  PlanMonitorPageControl->SetAlign(alClient);
  PlanMonitorPageControl->SetVisible(false);

  // Makes a read-only look-up dialog without a data set. AfterConstruction connects it to a table
  // of the data module, because that module does not exist yet.
  auto dialog = [this](const char* name, const char* caption, const char* prompt,
                       std::initializer_list<std::pair<const char*, int>> columns) {
    auto* made = new TOVDBLookupDialog(this);
    made->SetName(QString::fromLatin1(name));
    made->Set_DialogCaption(QString::fromLatin1(caption));
    made->Set_PromptCaption(QString::fromLatin1(prompt));
    made->Set_OkCaption(QStringLiteral("OK"));
    made->Set_CancelCaption(QStringLiteral("Cancel"));
    for (const auto& [field, width] : columns) {
      TColumn* column = made->Get_Columns().Add();
      column->SetFieldName(QString::fromLatin1(field));
      column->SetWidth(width);
    }
    // Customized columns keep the grid to the fields added above instead of one default column for
    // each field of the data set.
    made->Get_Columns().SetState(csCustomized);
    made->Set_KeyFieldName(QStringLiteral("code"));
    made->Set_ReadOnly(true);
    return made;
  };
  BuyerLookupDialog = dialog("BuyerLookupDialog", "Buyer/Planner Selector", "Search for Buyer/Planner Code",
                             {{"code", 130}});
  PlanningWIGLookupDialog = dialog("PlanningWIGLookupDialog", "Planning Item Group Selector",
                                   "Search For Planning Warehouse Item Group", {{"code", 150}, {"description", 200}});
  PlanMonitorPopupMenu = new TPopupMenu(this);
  PlanMonitorPopupMenu->SetName(QStringLiteral("PlanMonitorPopupMenu"));
  PlanMonitorPopupMenu->OnPopup = [this](TObject*) {
    FillAutoNavPopupMenu(PlanMonitorPopupMenu, nullptr, false, nullptr, nullptr);
    FillMasterDetailPopupMenu(PlanMonitorPopupMenu, nullptr);
  };
}

// Finishes the set-up in a fixed order: horizon options, data module, callbacks, saved settings,
// horizon dates, then toolbar and filter state. Later steps use what the earlier ones made, so
// moving one needs care.
void TForm_::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  // The guard resets the flag on an exception too. While the flag is set, UserPreferencesChange
  // does not start a refresh.
  auto constructed = qScopeGuard([this] { Constructing = false; });
  SiteId = ItemGroupId = ItemId = BuyerId = FilterCandidateId = COVAPIInvalidRecordID;
  SetReadOnlyApplet(true);
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  // The horizon verb runs on this form's container before the horizon options are asked for from
  // the same container. The result may be null, so each use of HorizonOptions is checked.
  if (browser) browser->ExecuteVerb(HorizonServiceVerbGUID, QueryTo<IOVContainerForm>(FormControler()->GetUnknown()).get());
  HorizonOptions = QueryTo<IOVHorizonOptions>(FormControler()->GetUnknown());

  TDataModule* made = GetDataModuleClass().Create(this);
  // GetDataModuleClass decides which module is made. A module of an unrelated class is freed here
  // before the exception, as m_dataModule is null then and BeforeClose would not free it.
  m_dataModule = dynamic_cast<TOVPlanMonitorPlugInDataModule*>(made);
  if (!m_dataModule) {
    if (made) made->Free();
    throw Exception(QStringLiteral("The monitor's data module is no plan monitor data module."));
  }
  // The callbacks hold a pointer to this form, so the module must not call them once the form is
  // gone. They are bound before the first RefreshIfNeeded, which may start services.
  m_dataModule->OnStartDBService = [this](IOVDBService* service, int32_t job, const TOVDBServiceCallback& done) {
    StartDBService(service, job, done);
  };
  m_dataModule->OnAreDBServicesRunning = [this] { return GetAreDBServicesRunning(); };
  m_dataModule->OnIsDBServiceRunning = [this](IOVDBService* service) { return IsDBServiceRunning(service); };
  m_dataModule->OnCancelDBServices = [this] { CancelDBServices(); };
  BuyerLookupDialog->Set_DataSet(m_dataModule->BuyerPlannerTable);
  PlanningWIGLookupDialog->Set_DataSet(m_dataModule->PlanningWIGTable);

  // Called again now that the module exists. It also loads the horizon options, so it has to come
  // before their dates are read below.
  LoadClassContext();
  if (HorizonOptions) {
    m_dataModule->SetHorizonStart(HorizonOptions->Get_StartDate());
    m_dataModule->SetHorizonEnd(HorizonOptions->Get_EndDate());
  }
  // Setting the horizon marked the module for refresh. Taking the mark back keeps the services
  // from starting when the form is first shown; they wait until the user applies a filter or runs
  // on all data.
  m_dataModule->NeedsRefresh = false;

  EndToolbarButtonGroup();
  SetPopupMenu(PlanMonitorPopupMenu);
  AddDrillDownVerbs();
  OptionsButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_OPTIONS")), Message(SPlanMonitorOptions), 3);
  LoadSpeedButtonGlyph(ApplyFilterSpeedButton, QStringLiteral("COVBMP_CMN_APPLY_FILTERS"));
  LoadSpeedButtonGlyph(ClearFilterSpeedButton, QStringLiteral("COVBMP_CMN_CLEAR_FILTERS"));
  // Nothing is waiting to be applied yet. UpdateFilterControls then enables the edit of the
  // checked row and takes its id as the candidate.
  SetFilterChanged(false);
  UpdateFilterControls();
}

void TForm_::BeforeClose() {
  TOVDataAppletForm::BeforeClose();
  if (m_dataModule) {
    // The dialogs point at tables that belong to the module, so they let go of them before it is
    // freed. The null pointer afterwards makes a second call, and a late UserPreferencesChange,
    // skip the module.
    BuyerLookupDialog->Set_DataSet(nullptr);
    PlanningWIGLookupDialog->Set_DataSet(nullptr);
    m_dataModule->Free();
    m_dataModule = nullptr;
  }
}

void TForm_::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  list.Add(OleVariant(QStringLiteral("BOBuyerPlanner")), false, false);
}

void TForm_::RequiredGUIDs(QStringList& list) {
  TOVDataAppletForm::RequiredGUIDs(list);
  list << SitePickerVerbGUID;
}

// Gives an empty string when there is no international service, so callers need no check of their
// own.
QString TForm_::Message(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

// Adds a label and a read-only edit bound to one field. The form owns both, while parent decides
// where they appear.
TOVDBEdit* TForm_::DataRow(QWidget* parent, const char* caption, const char* field, TDataSource* source, int top) {
  auto* label = new TLabel(this, parent);
  label->SetCaption(QString::fromLatin1(caption));
  label->SetBounds(12, top + 3, 232, 13);
  auto* edit = new TOVDBEdit(this, parent);
  QString name;
  // A component name may hold only letters, digits and underscores and must be unique within its
  // owner. A field "item.code" becomes "itemcodeDBEdit", and a second edit on the same field
  // becomes "itemcodeDBEdit2".
  for (QChar c : QString::fromLatin1(field))
    if (c.isLetterOrNumber() || c == u'_') name += c;
  name += QStringLiteral("DBEdit");
  QString unique = name;
  for (int n = 2; FindComponent(unique); ++n) unique = name + QString::number(n);
  edit->SetName(unique);
  edit->SetBounds(247, top, 160, 21);
  edit->SetReadOnly(true);
  edit->SetDataSource(source);
  edit->SetDataField(QString::fromLatin1(field));
  return edit;
}

TGroupBox* TForm_::GroupBox(QWidget* parent, const char* name, const char* caption, int top, int height) {
  auto* box = MakeControl<TGroupBox>(this, parent, QString::fromLatin1(name), 8, top, 420, height);
  box->SetCaption(QString::fromLatin1(caption));
  return box;
}

// For monitors that filter by site alone. The site radio button is hidden but keeps its checked
// state, so UpdateFilterControls still picks SiteId as the candidate. The height of 56 holds the
// title of 20 and the site row, which ends at 4 + 21 = 25.
void TForm_::OfferSiteFilterOnly() {
  for (QWidget* hidden : std::initializer_list<QWidget*>{SiteRadioButton, BuyerRadioButton, ItemGroupRadioButton,
                                                         BuyerButtonEdit, ItemGroupButtonEdit})
    hidden->setVisible(false);
  SiteFilterLabel->SetVisible(true);
  FilterShrinkPanel->SetHeight(56);
}

void TForm_::DataRows(QWidget* parent, TDataSource* source, int top, TDataRows rows) {
  for (const auto& [caption, field] : rows) {
    DataRow(parent, caption, field, source, top);
    top += 24;
  }
}

// The height is not worked out from the rows, so the caller must allow for them. Three rows start
// at 18, 42 and 66, and the last ends at 66 + 21 = 87, so the box has to be higher than that.
TGroupBox* TForm_::GroupOfRows(QWidget* parent, const char* name, const char* caption, int top, int height,
                               TDataSource* source, TDataRows rows) {
  TGroupBox* box = GroupBox(parent, name, caption, top, height);
  DataRows(box, source, 18, rows);
  return box;
}

TTabSheet* AddMonitorPage(TComponent* owner, TPageControl* pages, const char* name, const char* caption, int index) {
  auto* page = new TTabSheet(owner);
  page->SetName(QString::fromLatin1(name));
  page->SetCaption(QString::fromLatin1(caption));
  // The page joins its control before the index is set, because the index is a position among that
  // control's pages. A negative index leaves the page where joining put it.
  page->SetPageControl(pages);
  if (index >= 0) page->SetPageIndex(index);
  return page;
}

void TForm_::BeforeFormIsVisible() {
  TOVDataAppletForm::BeforeFormIsVisible();
  // Starts the services only if something marked the module since the last refresh.
  if (m_dataModule) m_dataModule->RefreshIfNeeded();
}

// ---- the filter

void TForm_::SetFilterChanged(bool value) {
  ApplyFilterSpeedButton->setEnabled(value);
  // Applying the filter passes false and leaves the clear button as it is, so an applied filter
  // can still be cleared.
  if (value) ClearFilterSpeedButton->setEnabled(true);
  m_filterChanged = value;
}

// Enables the edit of the checked row alone and makes that row's id the candidate. The ids of the
// other rows are kept, so going back to a row brings its earlier choice back.
void TForm_::UpdateFilterControls() {
  const std::pair<TRadioButton*, TOVButtonEdit*> rows[] = {
      {SiteRadioButton, SiteButtonEdit}, {BuyerRadioButton, BuyerButtonEdit}, {ItemGroupRadioButton, ItemGroupButtonEdit}};
  for (const auto& [radio, edit] : rows) edit->SetEnabled(false);
  if (SiteRadioButton->Checked()) {
    SiteButtonEdit->SetEnabled(true);
    FilterCandidateId = SiteId;
  } else if (BuyerRadioButton->Checked()) {
    BuyerButtonEdit->SetEnabled(true);
    FilterCandidateId = BuyerId;
  } else if (ItemGroupRadioButton->Checked()) {
    ItemGroupButtonEdit->SetEnabled(true);
    FilterCandidateId = ItemGroupId;
  }
}

// Changing the row changes the candidate and offers the apply button. The module keeps its present
// filter until ApplyFilterSpeedButtonClick.
void TForm_::SiteRadioButtonClick() {
  UpdateFilterControls();
  SetFilterChanged(true);
}

void TForm_::BuyerRadioButtonClick() {
  UpdateFilterControls();
  SetFilterChanged(true);
}

void TForm_::ItemGroupRadioButtonClick() {
  UpdateFilterControls();
  SetFilterChanged(true);
}

void TForm_::PrepareSitePicker(TOVModalPickerForm* picker) {
  for (int32_t classType : kSiteClassTypes) picker->AddClassType(classType);
}

// The class types are cleared first, so the picker starts with just those that PrepareSitePicker
// adds.
void TForm_::ConfigureSitePicker(TOVModalPickerForm* picker) {
  picker->SetPickerKind(TOVModalPickerForm::SiteKind);
  picker->ClearClassTypes();
  PrepareSitePicker(picker);
  picker->SelectionRequired = true;
  picker->InvalidSelectionMessage = Message(SPlanMonitorInvalidSite);
  for (int32_t view : kWarehouseViews) picker->RemovePickerView(view);
}

// Returns false on cancel and leaves the site, its text and the remembered view untouched.
// Otherwise the site becomes the filter candidate, still to be applied.
bool TForm_::PickSite() {
  TOVPickerContext context;
  context.SelectedView = LastSitePickerView;
  context.Context = GetMasterInterface();
  TOVModalPickerForm* picker =
      TOVModalPickerForm::Create(Message(SPlanMonitorSelectSite), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()).get());
  int result = mrCancel;
  {
    // The picker holds a pointer to the local context. It is freed at the end of this block, also
    // on an exception, and so before the context goes away; the choice is read from the context
    // afterwards.
    auto freed = qScopeGuard([picker] { picker->Free(); });
    picker->PickerContext = &context;
    ConfigureSitePicker(picker);
    result = picker->ShowModal();
  }
  if (result == mrCancel) return false;
  LastSitePickerView = context.SelectedView;
  SiteButtonEdit->SetText(context.UniqueCode);
  SiteId = FilterCandidateId = context.RecordID;
  SetFilterChanged(true);
  return true;
}

void TForm_::SiteButtonEditButtonClick() { PickSite(); }

// The table is opened on first use. The dialog works on this same table, so after it is accepted
// the current record supplies both the code and the id. Cancelling leaves the text and the ids
// alone.
void TForm_::BuyerButtonEditButtonClick() {
  TOVTable& table = *m_dataModule->BuyerPlannerTable;
  if (!table.Active()) table.Open();
  if (!BuyerLookupDialog->Execute()) return;
  BuyerButtonEdit->SetText(table.FieldByName(QStringLiteral("code"))->AsString());
  FilterCandidateId = BuyerId = table.FieldByName(QStringLiteral("id"))->AsInteger();
}

// The id comes from the current record of the table, not from a search for the text, so the table
// must stand on the record whose code is shown. An empty text, or a closed or empty table, gives
// the invalid id.
void TForm_::BuyerButtonEditChange() {
  TOVTable& table = *m_dataModule->BuyerPlannerTable;
  BuyerId = table.Active() && !table.IsEmpty() && !BuyerButtonEdit->Text().isEmpty()
                ? table.FieldByName(QStringLiteral("id"))->AsInteger()
                : COVAPIInvalidRecordID;
  SetFilterChanged(true);
}

// Works as the buyer selector does, on the planning item group table.
void TForm_::ItemGroupButtonEditButtonClick() {
  TOVTable& table = *m_dataModule->PlanningWIGTable;
  if (!table.Active()) table.Open();
  if (!PlanningWIGLookupDialog->Execute()) return;
  ItemGroupButtonEdit->SetText(table.FieldByName(QStringLiteral("code"))->AsString());
  FilterCandidateId = ItemGroupId = table.FieldByName(QStringLiteral("id"))->AsInteger();
}

// Follows the same rule as BuyerButtonEditChange: the current record gives the id, and an empty
// text gives the invalid one.
void TForm_::ItemGroupButtonEditChange() {
  TOVTable& table = *m_dataModule->PlanningWIGTable;
  ItemGroupId = table.Active() && !table.IsEmpty() && !ItemGroupButtonEdit->Text().isEmpty()
                    ? table.FieldByName(QStringLiteral("id"))->AsInteger()
                    : COVAPIInvalidRecordID;
  SetFilterChanged(true);
}

// Resets the edits, the ids and the module's filter at once, but starts no service. The results on
// show stay until the next refresh.
void TForm_::ClearFilterSpeedButtonClick() {
  for (TOVButtonEdit* edit : {SiteButtonEdit, BuyerButtonEdit, ItemGroupButtonEdit}) edit->SetText(QString());
  SiteId = BuyerId = ItemGroupId = FilterCandidateId = COVAPIInvalidRecordID;
  m_dataModule->SetFilterId(COVAPIInvalidRecordID);
  SetFilterChanged(true);
  // Has to follow SetFilterChanged(true), which enables this button again.
  ClearFilterSpeedButton->setEnabled(false);
}

void TForm_::ShowResults() {
  UseFilterPanel->SetVisible(false);
  PlanMonitorPageControl->SetVisible(true);
}

// The id goes to the module before the refresh, which would otherwise run with the previous
// filter. The pages are shown first, so they are in view when the services start.
void TForm_::ApplyFilterSpeedButtonClick() {
  m_dataModule->SetFilterId(FilterCandidateId);
  SetFilterChanged(false);
  ShowResults();
  m_dataModule->RefreshIfNeeded();
}

void TForm_::RunOnAllDataButtonClick() {
  ShowResults();
  // Set by hand because nothing need have changed since AfterConstruction took the mark back, and
  // RefreshIfNeeded would then do nothing. The filter is left alone: this button goes out of sight
  // with the first ShowResults, and until then the handlers here have given the module no id but
  // the invalid one.
  m_dataModule->NeedsRefresh = true;
  m_dataModule->RefreshIfNeeded();
  if (PlanMonitorPageControl->isVisible()) PlanMonitorPageControl->setFocus();
}

// ---- drill-down and options

int32_t TForm_::AddDrillDownVerb(IOVPlugIn* plugIn, const QString& verbGUID) {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  // A verb that is not available still gets its button and menu item, both disabled. Without a
  // browser form no verb counts as available.
  const bool available = browser && browser->IsVerbAvailable(verbGUID, GetDocumentForm().get());
  ComPtr<IOVPlugInVerb> verb = plugIn->FindVerbByGUID(verbGUID);
  // Nothing has been added at this point, so a plug-in that lacks the verb leaves no trace but the
  // -1. The plug-in itself must not be null.
  if (!verb) return -1;
  const int32_t cookie = AddToolbarButton(OleVariant(verbGUID), verb->Get_Hint(), 2);
  DrillDownVerbs.insert(cookie, verbGUID);
  auto* item = new TMenuItem(this);
  item->SetCaption(verb->Get_InvokeName());
  item->SetHint(verb->Get_Hint());
  item->SetEnabled(available);
  item->SetTag(cookie);
  // The menu item goes through ToolbarButtonClick with the button's cookie, so both ways of
  // starting the verb share one path.
  item->OnClick = [this, cookie](TObject*) { ToolbarButtonClick(cookie, false); };
  PlanMonitorPopupMenu->Items()->Add(item);
  SetToolbarButtonEnabledState(cookie, available ? OleTrue : OleFalse);
  return cookie;
}

// The inherited handler sees the click first. Then the cookie is compared with the options button
// and looked up among the drill-down verbs; an unknown cookie does nothing more here.
void TForm_::ToolbarButtonClick(int32_t cookie, bool down) {
  TOVDataAppletForm::ToolbarButtonClick(cookie, down);
  if (cookie < 0) return;
  if (cookie == OptionsButton) {
    ShowOptionsDialog();
  } else if (auto verb = DrillDownVerbs.constFind(cookie); verb != DrillDownVerbs.cend()) {
    // Position 5: a new view.
    ExecutePlugInVerbIntoViewByGUID(*verb, 5);
  }
}

// Shows the options as a modal dialog and, after OK, passes the horizon on to the module. The
// setters just mark the module, and the services start with the next RefreshIfNeeded.
void TForm_::ShowOptionsDialog() {
  TOVContainedForm* made = GetOptionsFormClass().Create(Message(GetOptionsCaptionId()),
                                                        QueryTo<IOVContainerForm>(FormControler()->GetUnknown()).get());
  auto* dialog = dynamic_cast<TOVPlanMonitorPlugInOptionsForm*>(made);
  if (!dialog) {
    if (made) made->ContainedInterface()->Close();
    return;
  }
  // Set before the dialog is shown, since OwnerDataModule finds the module through it.
  dialog->OwnerApplet = this;
  const int result = dialog->ShowModal();
  // Closed before the result is looked at, so cancelling closes the dialog as well.
  dialog->ContainedInterface()->Close();
  if (result != mrOk || !HorizonOptions) return;
  m_dataModule->SetHorizonStart(HorizonOptions->Get_StartDate());
  m_dataModule->SetHorizonEnd(HorizonOptions->Get_EndDate());
}

// Reads the display preferences and the horizon again and does the least that is needed: a refresh
// when the module is marked, new texts when only the display changed, otherwise neither.
void TForm_::UserPreferencesChange() {
  TOVDataAppletForm::UserPreferencesChange();
  if (!m_dataModule) return;
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVPreferencesService> preferences = browser ? browser.Query<IOVPreferencesService>() : nullptr;
  QString text;
  // The precision stays 2 when the preference cannot be read or is not a whole number. A text of "
  // 3 " is trimmed and gives 3.
  int32_t precision = 2;
  if (preferences && Succeeded(preferences->GetPreference(OleVariant(kDisplayPrecisionPreference), text))) {
    bool ok = false;
    const int32_t read = text.trimmed().toInt(&ok);
    if (ok) precision = read;
  }
  TOVDurUnit unit = ovduAuto;
  text.clear();
  if (preferences) preferences->GetPreference(OleVariant(kDisplayUnitPreference), text);
  if (text == QLatin1String("b")) {
    unit = ovduDay;
  } else {
    try {
      // A text that names no unit raises an exception, which is turned into the automatic unit so
      // that a bad preference cannot stop the rest of the update.
      unit = GetStrToDurUnit(text);
    } catch (const std::exception&) {
      unit = ovduAuto;
    }
  }
  const bool displayChanged = precision != DisplayPrecision || unit != DisplayUnit;
  DisplayPrecision = precision;
  DisplayUnit = unit;
  if (HorizonOptions) {
    const double start = HorizonOptions->Get_StartDate(), end = HorizonOptions->Get_EndDate();
    // The module keeps whole days, so the options are cut the same way before comparing. A start
    // of 45000.75 equals the stored 45000; compared uncut, it would mark the module and run the
    // services at each preference change.
    if (std::trunc(start) != m_dataModule->HorizonStart || std::trunc(end) != m_dataModule->HorizonEnd) {
      m_dataModule->SetHorizonStart(start);
      m_dataModule->SetHorizonEnd(end);
    }
  }
  m_dataModule->DisplayPrecision = DisplayPrecision;
  m_dataModule->DisplayUnit = DisplayUnit;
  // Precision and unit affect just the texts, so a change in them alone needs no service run. The
  // module has already been given both, which the new texts rely on.
  if (m_dataModule->NeedsRefresh && !Constructing)
    m_dataModule->RefreshIfNeeded();
  else if (displayChanged)
    RedisplayResults();
  for (TOVButtonEdit* edit : {SiteButtonEdit, BuyerButtonEdit}) edit->setFont(font());
}

// ---- what is kept per user

void TForm_::SaveClassContext() {
  TOVDataAppletForm::SaveClassContext();
  if (ComPtr<IOVOptions> options = HorizonOptions ? QueryTo<IOVOptions>(HorizonOptions.get()) : nullptr)
    options->SaveToRegistry();
  WritePersistentProperty(QStringLiteral("FilterShrinked"), OleVariant(FilterShrinkPanel->Shrinked()));
  // Without an active page nothing is written, so the tab saved earlier is kept.
  if (PlanMonitorPageControl->ActivePage())
    WritePersistentProperty(QStringLiteral("SelectedTab"), OleVariant(PlanMonitorPageControl->ActivePageIndex()));
  WritePersistentProperty(QStringLiteral("LastSitePickerView"), OleVariant(LastSitePickerView));
  WritePersistentProperty(QStringLiteral("LastItemPickerView"), OleVariant(LastItemPickerView));
}

void TForm_::LoadClassContext() {
  TOVDataAppletForm::LoadClassContext();
  if (!m_dataModule) return;  // (the inherited construction's call: nothing to read into yet)
  // The horizon options are loaded before AfterConstruction copies their dates into the module.
  if (ComPtr<IOVOptions> options = HorizonOptions ? QueryTo<IOVOptions>(HorizonOptions.get()) : nullptr)
    options->LoadFromRegistry();
  FilterShrinkPanel->SetShrinked(
      ReadPersistentPropertyWithDefault(QStringLiteral("FilterShrinked"), OleVariant(false)).ToBool());
  const int32_t tab = ReadPersistentPropertyWithDefault(QStringLiteral("SelectedTab"), OleVariant(-1)).ToInteger();
  // The number of pages may differ from when the tab was saved. With three pages 0 to 2 are
  // accepted, while 3 or the default of -1 leaves the active page as it is. The pages must
  // therefore exist before this runs.
  if (tab >= 0 && tab < PlanMonitorPageControl->PageCount()) PlanMonitorPageControl->SetActivePageIndex(tab);
  LastSitePickerView = ReadPersistentPropertyWithDefault(QStringLiteral("LastSitePickerView"), OleVariant(0)).ToInteger();
  LastItemPickerView = ReadPersistentPropertyWithDefault(QStringLiteral("LastItemPickerView"), OleVariant(0)).ToInteger();
}

// ---- the options dialog

void TOVPlanMonitorPlugInOptionsForm::HasInnerOptionsForms(QStringList& list) {
  // Adds the horizon page to the inner pages the inherited dialog already names.
  TOVOptionsForm::HasInnerOptionsForms(list);
  list << HorizonOptionsPageVerbGUID;
}

// Null when no owner has been set or the owner is not a plan monitor form, so callers must check
// the result.
TOVPlanMonitorPlugInDataModule* TOVPlanMonitorPlugInOptionsForm::OwnerDataModule() const {
  auto* owner = dynamic_cast<TOVPlanMonitorPlugInForm*>(OwnerApplet);
  return owner ? owner->DataModule() : nullptr;
}

void TOVPlanMonitorPlugInOptionsForm::LoadClassContext() {
  TOVOptionsForm::LoadClassContext();
  // The default of -1 stands for no saved position. Each coordinate is judged by itself, and a
  // negative one leaves the dialog where it is in that direction.
  const int32_t top = ReadPersistentPropertyWithDefault(QStringLiteral("TopCoord"), OleVariant(-1)).ToInteger();
  const int32_t left = ReadPersistentPropertyWithDefault(QStringLiteral("LeftCoord"), OleVariant(-1)).ToInteger();
  if (top >= 0) SetTop(top);
  if (left >= 0) SetLeft(left);
}

// The property names must match those read in LoadClassContext, or the position is not found
// again.
void TOVPlanMonitorPlugInOptionsForm::SaveClassContext() {
  TOVOptionsForm::SaveClassContext();
  WritePersistentProperty(QStringLiteral("TopCoord"), OleVariant(Top()));
  WritePersistentProperty(QStringLiteral("LeftCoord"), OleVariant(Left()));
}
