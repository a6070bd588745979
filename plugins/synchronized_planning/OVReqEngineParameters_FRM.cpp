/*
 * Builds the parameter page for a requirements run and converts between its controls and a
 * numbered parameter list. WriteControls fills the controls from stored values, with scenario
 * parameters or fixed defaults where a value is absent, and ReadControls does the reverse. The
 * item choice decides which panels show and whether a run is allowed, which is broadcast to the
 * container's channels. The apply button sends the checked criteria to a server service and shows
 * the returned items in a grid. Controls are made in the constructor, but the data module exists
 * only from AfterConstruction on, so handlers that need data must not run earlier.
 */
#include "plugins/synchronized_planning/OVReqEngineParameters_FRM.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVCheckList_CMP.h"
#include "controls/OVOneLineGroupBox_CMP.h"
#include "controls/OVRadioGroup_CMP.h"
#include "controls/OVShrinkPanel_CMP.h"
#include "controls/OVUnitEdit_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "data/OVDataSet_CO_Session.h"
#include "grids/OVDBGrid_CMP.h"
#include "grids/OVMemoryDatasetSorter_CMP.h"
#include "grids/OVMemoryDataset_CMP.h"
#include "osframework/OVOSFrameworkUtils_UNT.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"
#include "plugins/modalpicker/OVModalPickerForm_FRM.h"
#include "plugins/synchronized_planning/OVReqEngineParameters_DM.h"
#include "plugins/synchronized_planning/OVSynchronizedPlanningTexts_UNT.h"
#include "services/param/OVParamService_TLB.h"

namespace {

// Text numbers, passed to ResMsg for the error window's and the item picker's captions.
constexpr int32_t SErrors = 10101, SItemSelector = 12362;
// Class numbers for IsA on the change log transaction. They tell a stored warehouse item id from a
// criteria id, and one kind of criteria from another.
constexpr int32_t ClsWarehouseItem = 17, ClsBuyerPlanner = 62, ClsProject = 115, ClsSite = 40, ClsPlanningWIG = 110;
// The result of the service's Start that makes ApplyButtonClick show the transaction's errors; 0
// means it started.
constexpr int32_t StartHasErrors = 1023;
// How long the preview waits for the selection service, in milliseconds.
constexpr int SelectionWaitMs = 30000;

// These ids are compared as text in NotificationFromContainer, so letter case and braces have to
// match what the container sends.
const QString FiringNotification = QStringLiteral("{5429A062-481E-11D2-9BC8-00805F4955AC}");
const QString ItemSelectionNotification = QStringLiteral("{37B10D41-6D14-11D3-9A7F-0004AC961483}");
const QString ReloadListsNotification = QStringLiteral("{858FF7E1-91FB-11D3-9A92-0004AC961483}");

using RP = TOVReqEngineParametersForm;

// Registered while static objects are initialised, before any form of this class is made.
// AfterConstruction sets the same size again.
const TFormResourceRegistration parametersPageResource(RP::StaticClass(), [](TComponent& instance) {
  static_cast<TForm&>(instance).resize(590, 536);
});

// A variant's integer; 0 for Empty, Null or a text that is no number.
int32_t IntegerOf(const OleVariant& value) {
  // Tested first so that a missing value gives 0 without a conversion being tried.
  if (value.IsEmpty() || value.IsNull()) return 0;
  bool ok = false;
  // The text is tried first, so " 12 " gives 12. A value whose text is no whole number goes on to
  // the variant's own conversion, and if that throws, the result is 0.
  const int32_t number = value.ToString().trimmed().toInt(&ok);
  if (ok) return number;
  try {
    return value.ToInteger();
  } catch (const Exception&) {
    return 0;
  }
}

// Empty text counts as absent, but "0" does not: a stored zero is a real answer and must not be
// replaced by a default.
bool Absent(const OleVariant& value) { return value.IsEmpty() || value.IsNull() || value.ToString().isEmpty(); }

// The text form of a yes/no parameter; WriteControls reads it back through IntegerOf, where
// anything but 0 is on.
QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// Recognises the two ways a failed interface request can surface: as an invalid cast, or as a COM
// error carrying E_NOINTERFACE. ItemButtonEditButtonClick falls back to the simple lookup dialog
// for these and rethrows the rest.
bool IsInterfaceCastError(const std::exception& error) {
  if (dynamic_cast<const EInvalidCast*>(&error)) return true;
  const auto* ole = dynamic_cast<const EOleSysError*>(&error);
  return ole && ole->ErrorCode() == E_NOINTERFACE;
}

}  // namespace

// Only the controls are made here. The datasets are attached in AfterConstruction, once the data
// module has been created.
TOVReqEngineParametersForm::TOVReqEngineParametersForm(const TOVContainedFormArgs& args) : TOVParametersForm(args) {
  CreateControls();
}

// Undoes the channel connection made in AfterConstruction, then detaches the element objects from
// the lists. The elements belong to m_elements and the lists hold bare pointers to them, so no
// list may be left pointing at an element once its owner is gone.
TOVReqEngineParametersForm::~TOVReqEngineParametersForm() {
  if (GetBrowserForm()) {
    ComPtr<IOVBroadcastSubscriber> subscriber;
    FormControler()->QueryInterface(uuidof<IOVBroadcastSubscriber>(), subscriber.OutPtr());
    if (ComPtr<IOVBroadcastService> service = GetBroadcastService())
      service->DisconnectFromChannel(ReqEngineRunAllowedChannel, subscriber.get());
  }
  for (TOVCheckList* list : CheckLists())
    for (int i = 0; i < list->Items().Count(); ++i) list->Items().SetObjects(i, nullptr);
}

// Adds to the base class's list instead of replacing it, so the base call has to stay.
void TOVReqEngineParametersForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVParametersForm::RequiredClasses(list);
  for (const char* name : {"BOWarehouseItem", "BOBuyerPlanner", "BOProject", "BOSite", "BOPlanningWarehouseItemGroup"})
    list.Add(QString::fromLatin1(name), false, false);
}

// Builds the whole page in code: the firming tab, the item selection tab, the lookup dialog and
// the stored settings. The handlers are attached at the end, so the initial check marks set on the
// way do not run handlers that rely on the data module.
void TOVReqEngineParametersForm::CreateControls() {
  // The helpers take a position and a width; check boxes and radio buttons have a fixed height of
  // 17.
  const auto check = [this](QWidget* parent, const char* name, const char* caption, int x, int y, int w) {
    auto* box = MakeControl<TCheckBox>(this, parent, QString::fromLatin1(name), x, y, (x + w) - (x), (y + 17) - (y));
    box->SetCaption(QString::fromLatin1(caption));
    return box;
  };
  const auto radio = [this](QWidget* parent, const char* name, const char* caption, int x, int y, int w) {
    auto* button = MakeControl<TRadioButton>(this, parent, QString::fromLatin1(name), x, y, (x + w) - (x), (y + 17) - (y));
    button->SetCaption(QString::fromLatin1(caption));
    return button;
  };
  const auto group = [this](QWidget* parent, const char* name, const char* caption, TRect bounds) {
    auto* box = MakeControl<TGroupBox>(this, parent, QString::fromLatin1(name), bounds.Left, bounds.Top,
                                       bounds.Right - bounds.Left, bounds.Bottom - bounds.Top);
    box->SetCaption(QString::fromLatin1(caption));
    return box;
  };
  const auto panel = [this](QWidget* parent, const char* name) {
    auto* p = MakeControl<TPanel>(this, parent, QString::fromLatin1(name));
    p->SetBevelOuter(bvNone);
    p->SetCaption(QString());
    return p;
  };

  ParamPageControl = MakeControl<TPageControl>(this, this, QStringLiteral("ParamPageControl"));
  ParamPageControl->SetAlign(alClient);
  // Kept hidden while the page is being built and filled; AfterFormIsVisible shows it.
  ParamPageControl->SetVisible(false);
  FirmingTabSheet = MakeComponent<TTabSheet>(*this, QStringLiteral("FirmingTabSheet"));
  FirmingTabSheet->SetCaption(QStringLiteral("Firming Parameters"));
  FirmingTabSheet->SetPageControl(ParamPageControl);
  ItemSelectionTabSheet = MakeComponent<TTabSheet>(*this, QStringLiteral("ItemSelectionTabSheet"));
  ItemSelectionTabSheet->SetCaption(QStringLiteral("Item Selection"));
  ItemSelectionTabSheet->SetPageControl(ParamPageControl);
  ParamPageControl->SetActivePage(FirmingTabSheet);

  // ---- firming
  FirmingConfirmingScrollBox = MakeControl<TScrollBox>(this, FirmingTabSheet, QStringLiteral("FirmingConfirmingScrollBox"));
  FirmingConfirmingScrollBox->SetAlign(alClient);
  FirmingConfirmingScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Controls must sit on the scroll box's inner widget to scroll with it; the box itself is the
  // parent only if it has no inner widget.
  QWidget* firming = FirmingConfirmingScrollBox->widget() ? FirmingConfirmingScrollBox->widget()
                                                          : static_cast<QWidget*>(FirmingConfirmingScrollBox);
  AutoFirmingCheckBox = check(firming, "AutoFirmingCheckBox", "Automatic Firming", 16, 12, 160);
  FirmingGroupBox = group(firming, "FirmingGroupBox", "", {16, 34, 316, 94});
  FirmingDateTypeLabel = MakeControl<TLabel>(this, FirmingGroupBox, QStringLiteral("FirmingDateTypeLabel"),
                                             12, 26, (124) - (12), (42) - (26));
  FirmingDateTypeLabel->SetCaption(QStringLiteral("Firming Date Type:"));
  FirmingDateTypeComboBox = MakeControl<TComboBox>(this, FirmingGroupBox, QStringLiteral("FirmingDateTypeComboBox"),
                                                   128, 22, (288) - (128), (43) - (22));
  FirmingDateTypeComboBox->SetStyle(csDropDownList);
  // The order matters: the stored firming type is the item index plus 1, so "Due dates" is 1 and
  // "Planned dates" is 2.
  FirmingDateTypeComboBox->Items().Add(QStringLiteral("Due dates"));
  FirmingDateTypeComboBox->Items().Add(QStringLiteral("Planned dates"));
  FirmingDateTypeComboBox->SetItemIndex(0);

  // ---- item selection: the choices, then what each one shows, top down
  TTabSheet* items = ItemSelectionTabSheet;
  auto* choices = m_choicePanel = panel(items, "ItemChoicePanel");
  choices->SetAlign(alTop);
  choices->SetHeight(92);
  AllItemsRadioButton = radio(choices, "AllItemsRadioButton", "All Items", 16, 8, 200);
  SingleItemRadioButton = radio(choices, "SingleItemRadioButton", "Run on Single Item", 16, 28, 200);
  ModifiedItemsRadioButton = radio(choices, "ModifiedItemsRadioButton", "Run on Modified Items", 16, 48, 200);
  SelectedItemsRadioButton = radio(choices, "SelectedItemsRadioButton", "Run on Selected Items", 16, 68, 200);

  // This panel and the next one can both hold the display order group: it sits in the inner panel
  // here for a single item and in TopDownRzPanel otherwise. ItemSelectionRadioButtonClick moves
  // it.
  SingleItemPanel = panel(items, "SingleItemPanel");
  SingleItemPanel->SetAlign(alTop);
  SingleItemPanel->SetHeight(92);
  ItemButtonEdit = MakeControl<TOVButtonEdit>(this, SingleItemPanel, QStringLiteral("ItemButtonEdit"), 32, 4, (302) - (32), (25) - (4));
  TopDownBottomUpSinglePanel = panel(SingleItemPanel, "TopDownBottomUpSinglePanel");
  TopDownBottomUpSinglePanel->SetBounds(24, 30, 260, 58);

  TopDownRzPanel = panel(items, "TopDownRzPanel");
  TopDownRzPanel->SetAlign(alTop);
  TopDownRzPanel->SetHeight(62);
  TopDownBottomUpGroupBox = group(TopDownRzPanel, "TopDownBottomUpGroupBox", "Bill of Material Display Order",
                                  {8, 2, 268, 58});
  TopDownCheckBox = check(TopDownBottomUpGroupBox, "TopDownCheckBox", "Top-Down", 12, 24, 100);
  BottomUpCheckBox = check(TopDownBottomUpGroupBox, "BottomUpCheckBox", "Bottom-Up", 130, 24, 100);

  SelectionShrinkPanel = MakeControl<TOVShrinkPanel>(this, items, QStringLiteral("SelectionShrinkPanel"));
  SelectionShrinkPanel->SetTitle(QStringLiteral("Selection Criteria"));
  SelectionShrinkPanel->SetAlign(alTop);
  SelectionShrinkPanel->SetHeight(226);
  // Each row names the form field its list is stored in, so one loop can create the four lists and
  // set the four pointers that CheckLists relies on.
  const struct {
    TOVCheckList* RP::*list;
    const char* name;
    const char* caption;
  } lists[] = {{&RP::BuyerPlannerCheckList, "BuyerPlannerCheckList", "Buyer/Planner:"},
               {&RP::ProjectCheckList, "ProjectCheckList", "Project:"},
               {&RP::SiteCheckList, "SiteCheckList", "Site:"},
               {&RP::PlanningWIGCheckList, "PlanningWIGCheckList", "Planning Item Group:"}};
  for (int i = 0; i < 4; ++i) {
    // Columns are 136 wide with a gap of 6: the lists start at 8, 150, 292 and 434, and the last
    // one ends at 570, within the page's width of 590.
    const int x = 8 + i * 142;
    auto* label = MakeControl<TLabel>(this, SelectionShrinkPanel, QString::fromLatin1(lists[i].name) + QStringLiteral("Label"),
                                      x, 24, (x + 136) - (x), (38) - (24));
    label->SetCaption(QString::fromLatin1(lists[i].caption));
    this->*lists[i].list = MakeControl<TOVCheckList>(this, SelectionShrinkPanel, QString::fromLatin1(lists[i].name),
                                                     x, 40, (x + 136) - (x), (124) - (40));
  }
  IntersectionRadioButton = radio(SelectionShrinkPanel, "IntersectionRadioButton", "Intersection", 36, 130, 100);
  IntersectionImage = MakeControl<TImage>(this, SelectionShrinkPanel, QStringLiteral("IntersectionImage"),
                                          12, 130, (28) - (12), (146) - (130));
  IntersectionImage->SetHint(QStringLiteral("Intersection of Selected Sites, Buyer/Planners, Projects and Planning Items Groups"));
  UnionRadioButton = radio(SelectionShrinkPanel, "UnionRadioButton", "Union", 36, 152, 100);
  UnionImage = MakeControl<TImage>(this, SelectionShrinkPanel, QStringLiteral("UnionImage"), 12, 152, (28) - (12), (168) - (152));
  UnionImage->SetHint(QStringLiteral("Union of Selected Sites, Buyer/Planners, Projects and Planning Items Groups"));
  IntersectionRadioButton->SetChecked(true);
  RunOnGroupBox = group(SelectionShrinkPanel, "RunOnGroupBox", "Among Selection, Run on", {150, 128, 330, 196});
  UserControlledCheckBox = check(RunOnGroupBox, "UserControlledCheckBox", "User Controlled", 12, 20, 160);
  NonUserControlledCheckBox = check(RunOnGroupBox, "NonUserControlledCheckBox", "Non User Controlled", 12, 42, 160);
  // Both boxes start checked. From then on UserControlledCheckBoxClick keeps at least one of them
  // on.
  UserControlledCheckBox->SetChecked(true);
  NonUserControlledCheckBox->SetChecked(true);
  ViewSelectedGroupBox = group(SelectionShrinkPanel, "ViewSelectedGroupBox", "View Selected Items", {340, 128, 470, 196});
  ApplyButton = MakeControl<TSpeedButton>(this, ViewSelectedGroupBox, QStringLiteral("ApplyButton"), 16, 24, (48) - (16), (56) - (24));
  ApplyButton->SetFlat(true);
  ApplyButton->SetHint(QStringLiteral("Apply Filters"));
  ClearButton = MakeControl<TSpeedButton>(this, ViewSelectedGroupBox, QStringLiteral("ClearButton"), 56, 24, (88) - (56), (56) - (24));
  ClearButton->SetFlat(true);
  ClearButton->SetHint(QStringLiteral("Clear Filters"));

  SelectionPreviewBackPanel = panel(items, "SelectionPreviewBackPanel");
  SelectionPreviewBackPanel->SetAlign(alClient);
  auto* title = MakeControl<TLabel>(this, SelectionPreviewBackPanel, QStringLiteral("SelectedItemsLabel"));
  title->SetCaption(QStringLiteral("Selected Items"));
  title->SetAlign(alTop);
  ItemSelectionDBGrid = MakeControl<TOVDBGrid>(this, SelectionPreviewBackPanel, QStringLiteral("ItemSelectionDBGrid"));
  ItemSelectionDBGrid->SetAlign(alClient);
  ItemSelectionDBGrid->SetOptions({dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgRowSelect,
                                   dgAlwaysShowSelection});
  ItemSelectionDBGrid->SetReadOnly(true);
  for (const auto& [field, caption] : {std::pair{"code", "Code"}, std::pair{"description", "Description"},
                                       std::pair{"site", "Site"}, std::pair{"warehouse", "Warehouse"}}) {
    TColumn* column = ItemSelectionDBGrid->Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->Title().SetCaption(QString::fromLatin1(caption));
    column->SetWidth(60);
    column->SetReadOnly(true);
  }
  ItemSelectionDBGrid->Columns().SetState(csCustomized);
  ItemSelectionDatasetSorter = new TOVMemoryDatasetSorter(this);
  ItemSelectionDatasetSorter->SetName(QStringLiteral("ItemSelectionDatasetSorter"));
  ItemSelectionDBGrid->SetSortHandler(ItemSelectionDatasetSorter);
  // The grid gets its data source now, but the source has no dataset until AfterConstruction
  // assigns the data module's memory dataset.
  SelectionDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("SelectionDataSource"));
  ItemSelectionDBGrid->SetDataSource(SelectionDataSource);

  ItemLookupDialog = new TOVDBLookupDialog(this);
  ItemLookupDialog->SetName(QStringLiteral("ItemLookupDialog"));
  ItemLookupDialog->Set_DialogCaption(QStringLiteral("Item Selector"));
  ItemLookupDialog->Set_PromptCaption(QStringLiteral("&Search for Item Code:"));
  ItemLookupDialog->Set_OkCaption(QStringLiteral("&OK"));
  ItemLookupDialog->Set_CancelCaption(QStringLiteral("&Cancel"));
  for (const auto& [field, caption, width] :
       {std::tuple{"uniqueCode", "Code", 250}, std::tuple{"description", "Description", 0}}) {
    TColumn* column = ItemLookupDialog->Get_Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->Title().SetCaption(QString::fromLatin1(caption));
    // A width of 0 in the table above means the column keeps its default width.
    if (width) column->SetWidth(width);
  }
  ItemLookupDialog->Get_Columns().SetState(csCustomized);
  // The same field that LocateItem searches, so the dialog and the edit box identify an item in
  // the same way.
  ItemLookupDialog->Set_KeyFieldName(QStringLiteral("uniqueCode"));
  ItemLookupDialog->Set_ReadOnly(true);

  IniOut = MakeComponent<TIniOut>(*this, QStringLiteral("IniOut"));
  // HKEY_CURRENT_USER keeps these settings separate for each Windows user.
  IniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  for (const char* item : {"ItemLookupDialog;DlgHeight;;;;0;0", "ItemLookupDialog;DlgLeft;;;;0;0",
                           "ItemLookupDialog;DlgTop;;;;0;0", "ItemLookupDialog;DlgWidth;;;;0;0",
                           "ParamPageControl;ActivePage;FirmingTabSheet;;;0;0"})
    IniOut->Items().Add(QString::fromLatin1(item));

  // ---- the handlers
  AutoFirmingCheckBox->OnClick = [this](TObject* s) { ParameterCheckBoxClick(s); };
  // The single item button has a handler of its own because choosing it also opens the item
  // picker; the other three only rearrange the page.
  SingleItemRadioButton->OnClick = [this](TObject* s) { SingleItemRadioButtonClick(s); };
  for (TRadioButton* button : {AllItemsRadioButton, ModifiedItemsRadioButton, SelectedItemsRadioButton})
    button->OnClick = [this](TObject* s) { ItemSelectionRadioButtonClick(s); };
  ItemButtonEdit->OnChange = [this](TObject* s) { ItemButtonEditChange(s); };
  ItemButtonEdit->OnButtonClick = [this](TObject* s) { ItemButtonEditButtonClick(s); };
  ItemButtonEdit->OnKeyPress = [this](TObject* s, QChar& key) { ItemButtonEditKeyPress(s, key); };
  // The inner edit field needs the handler as well as the outer control, so that a key typed
  // directly into the field is discarded too.
  ItemButtonEdit->EditField()->OnKeyPress = [this](TObject* s, QChar& key) { ItemButtonEditKeyPress(s, key); };
  for (TOVCheckList* list : CheckLists()) list->OnChanged = [this](TObject* s) { SelectionElementChanged(s); };
  for (TRadioButton* button : {IntersectionRadioButton, UnionRadioButton})
    button->OnClick = [this](TObject* s) { UnionOrIntersectionRadioButtonClick(s); };
  IntersectionImage->OnClick = [this](TObject* s) { IntersectionImageClick(s); };
  UnionImage->OnClick = [this](TObject* s) { UnionImageClick(s); };
  for (TCheckBox* box : {UserControlledCheckBox, NonUserControlledCheckBox})
    box->OnClick = [this](TObject* s) { UserControlledCheckBoxClick(s); };
  TopDownCheckBox->OnClick = [this](TObject*) { UpdateApplyButton(true); };
  BottomUpCheckBox->OnClick = [this](TObject*) { UpdateApplyButton(true); };
  ApplyButton->OnClick = [this](TObject* s) { ApplyButtonClick(s); };
  ClearButton->OnClick = [this](TObject* s) { ClearButtonClick(s); };
  ParamPageControl->OnChanging = [this](TObject* s, bool& allow) { ParamPageControlChanging(s, allow); };
  ParamPageControl->OnChange = [this](TObject* s) { ParamPageControlChange(s); };
}

// Creates the data module and connects the controls to it, then sets the starting state. The order
// matters: the data module has to exist before its datasets are assigned and before a handler can
// reach them.
void TOVReqEngineParametersForm::AfterConstruction() {
  TOVParametersForm::AfterConstruction();
  for (QWidget* hidden : std::initializer_list<QWidget*>{SelectionShrinkPanel, SelectionPreviewBackPanel, SingleItemPanel})
    hidden->setVisible(false);
  resize(590, 536);
  DataModule = TDataModule::Create<TOVReqEngineParametersDataModule>(this);
  SelectionDataSource->SetDataSet(DataModule->ItemSelectionRAMDataSet_);
  ItemLookupDialog->Set_DataSet(DataModule->LookupItemTable_);
  for (auto [button, name] : {std::pair{ApplyButton, "COVBMP_CMN_APPLY_FILTERS"},
                              std::pair{ClearButton, "COVBMP_CMN_CLEAR_FILTERS"}}) {
    // A picture that cannot be loaded is reported and then skipped, so the page still opens and
    // the button still works without it.
    try {
      LoadSpeedButtonGlyph(button, QString::fromLatin1(name));
    } catch (const Exception& error) {
      ShowMessage(error.Message());
    }
  }
  // Nothing is checked and nothing is previewed yet, so there is nothing to apply or clear.
  ApplyButton->setEnabled(false);
  ClearButton->setEnabled(false);
  // Records the starting state, so that SelectionDiffers has something to compare with before the
  // first apply.
  TakeSelectionSnapshot();
  ApplyFirmingDependency();
  // The handlers are attached by now, so this choice also arranges the panels and broadcasts that
  // a run is allowed.
  AllItemsRadioButton->SetChecked(true);
  // The channels are used only inside a browser form. The destructor makes the same test before it
  // disconnects.
  if (GetBrowserForm()) {
    ComPtr<IOVBroadcastSubscriber> subscriber;
    FormControler()->QueryInterface(uuidof<IOVBroadcastSubscriber>(), subscriber.OutPtr());
    GetBroadcastService()->ConnectToChannel(ReqEngineRunAllowedChannel, subscriber.get());
  }
}

// The page switch channel is joined only while the form is registered with its container;
// BeforeUnregistrationFromContainer leaves it again. The run allowed channel lasts longer, from
// AfterConstruction to the destructor.
void TOVReqEngineParametersForm::AfterRegistrationWithContainer() {
  TOVParametersForm::AfterRegistrationWithContainer();
  if (!GetBrowserForm()) return;
  ComPtr<IOVBroadcastSubscriber> subscriber;
  FormControler()->QueryInterface(uuidof<IOVBroadcastSubscriber>(), subscriber.OutPtr());
  GetBroadcastService()->ConnectToChannel(ReqEnginePageSwitchChannel, subscriber.get());
}

void TOVReqEngineParametersForm::BeforeUnregistrationFromContainer() {
  // Disconnected before the base class ends the registration, the reverse of the order in
  // AfterRegistrationWithContainer.
  if (GetBrowserForm()) {
    ComPtr<IOVBroadcastSubscriber> subscriber;
    FormControler()->QueryInterface(uuidof<IOVBroadcastSubscriber>(), subscriber.OutPtr());
    GetBroadcastService()->DisconnectFromChannel(ReqEnginePageSwitchChannel, subscriber.get());
  }
  TOVParametersForm::BeforeUnregistrationFromContainer();
}

void TOVReqEngineParametersForm::AfterFormIsVisible() {
  TOVParametersForm::AfterFormIsVisible();
  ParamPageControl->SetVisible(true);
}

// The one place that names the four lists together. The pointers are valid only after
// CreateControls. The order has no effect on the collected ids, because CollectSelection sorts
// them.
std::vector<TOVCheckList*> TOVReqEngineParametersForm::CheckLists() const {
  return {BuyerPlannerCheckList, SiteCheckList, PlanningWIGCheckList, ProjectCheckList};
}

// Asks the browser form's parameter service for a scenario value. The fallback is returned when
// there is no browser form, when it offers no such service, or when the answer is Empty or Null,
// so callers can convert the result without testing for those cases themselves.
OleVariant TOVReqEngineParametersForm::ScenarioParameter(int32_t number, const OleVariant& fallback) {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVParamService> params = browser ? QueryTo<IOVParamService>(browser.get()) : nullptr;
  if (!params) return fallback;
  const OleVariant value = params->GetParamWithDefault(BRTriggerTransaction.get(), number, fallback);
  return value.IsEmpty() || value.IsNull() ? fallback : value;
}

// ---- the parameter list

void TOVReqEngineParametersForm::ReadControls() {
  // Starts from an empty list, so no value from an earlier reading stays behind.
  ClearParameters();
  if (AllItemsRadioButton->Checked() || ModifiedItemsRadioButton->Checked()) {
    // All items and modified items both store the invalid id here; parameter 1 below tells the two
    // apart when the list is read back.
    SetParameter(0, OleVariant(QString::number(COVAPIInvalidRecordID)));
  } else if (SingleItemRadioButton->Checked()) {
    const QString code = ItemButtonEdit->Text();
    int32_t id = COVAPIInvalidRecordID;
    // LocateItem leaves the lookup table on the row it found, so the record id read next belongs
    // to that item. With no code, or a code that is not found, the invalid id is stored.
    if (!code.isEmpty() && LocateItem(code)) id = DataModule->LookupItemTable_->GetRecordID();
    SetParameter(0, OleVariant(QString::number(id)));
  } else if (SelectedItemsRadioButton->Checked()) {
    const std::vector<int32_t> ids = CollectSelection();
    QStringList texts;
    for (int32_t id : ids) texts << QString::number(id);
    // The ids of all four lists go into one text in ascending order, for example "7;12;40". Their
    // kind is not stored; CheckSelection works it out again from the class of each id.
    SetParameter(0, OleVariant(ids.empty() ? QString::number(COVAPIInvalidRecordID) : texts.join(u';')));
  }
  SetParameter(1, OleVariant(Flag(ModifiedItemsRadioButton->Checked())));
  SetParameter(4, OleVariant(Flag(TopDownCheckBox->Checked())));
  SetParameter(5, OleVariant(Flag(BottomUpCheckBox->Checked())));
  SetParameter(6, OleVariant(Flag(AutoFirmingCheckBox->Checked())));
  // Stored counting from 1, while the combo box counts from 0.
  SetParameter(7, OleVariant(QString::number(FirmingDateTypeComboBox->ItemIndex() + 1)));
  const OleVariant timeout = ScenarioParameter(4341, OleVariant(int32_t(3600)));
  SetParameter(8, OleVariant(timeout.ToString()));
  const OleVariant passed = ScenarioParameter(4340, OleVariant(false));
  // A boolean true is stored as -1 and false as 0; any other kind of value is stored as its
  // integer.
  const int32_t passedValue = passed.VarType() == varBoolean ? (passed.ToBool() ? -1 : 0) : IntegerOf(passed);
  SetParameter(9, OleVariant(QString::number(passedValue)));
  SetParameter(10, OleVariant(Flag(IntersectionRadioButton->Checked())));
  SetParameter(11, OleVariant(Flag(UserControlledCheckBox->Checked())));
  SetParameter(12, OleVariant(Flag(NonUserControlledCheckBox->Checked())));
}

// Turns Null and empty text into Empty, so WriteControls needs only one test to know whether a
// parameter was found.
OleVariant TOVReqEngineParametersForm::ReadParameterValue(int32_t number) {
  const OleVariant value = ParameterOrSaved(number, ReqEngineParametersPrefix);
  return Absent(value) ? OleVariant() : value;
}

// Fills the controls from the parameters 0 to 12. Numbers without a case here have no control on
// the page and are passed over. Parameters 0 and 1 are only remembered in the loop, because the
// item choice needs both of them.
void TOVReqEngineParametersForm::WriteControls() {
  // The lists must be filled before the selection is applied, since CheckSelection can only check
  // entries that are already there. They are filled here once; later refills come from the reload
  // notification.
  if (!ListsLoaded) {
    FillSelectionLists();
    ListsLoaded = true;
  }
  QString selection;
  int32_t modified = 0;
  for (int32_t number = 0; number <= 12; ++number) {
    const OleVariant value = ReadParameterValue(number);
    const bool found = !value.IsEmpty();
    // A stored value wins, even when it is 0. Only when none is stored does the scenario parameter
    // decide, and after it the given fallback.
    const auto flag = [&](int32_t scenarioParameter, bool fallback) {
      return found ? IntegerOf(value) != 0 : ScenarioParameter(scenarioParameter, OleVariant(fallback)).ToBool();
    };
    switch (number) {
      case 0:
        if (found) selection = value.ToString();
        break;
      case 1:
        if (found) modified = IntegerOf(value);
        break;
      case 4:
        TopDownCheckBox->SetChecked(flag(4782, true));
        break;
      case 5:
        BottomUpCheckBox->SetChecked(flag(4783, false));
        break;
      case 6:
        AutoFirmingCheckBox->SetChecked(flag(4784, true));
        break;
      case 7: {
        const int32_t type = found ? IntegerOf(value) : IntegerOf(ScenarioParameter(4785, OleVariant(int32_t(1))));
        // Back from counting from 1 to the combo box index and held in range: 1 gives 0, 2 gives
        // 1, and a stray 0 or 5 gives 0 or 1 instead of an index that does not exist.
        FirmingDateTypeComboBox->SetItemIndex(std::clamp(type - 1, 0, 1));
        break;
      }
      case 10:
        // With no stored value the page goes to union, unlike the two boxes below, which are
        // switched on when nothing is stored.
        if (found && IntegerOf(value) != 0)
          IntersectionRadioButton->SetChecked(true);
        else
          UnionRadioButton->SetChecked(true);
        break;
      case 11:
        UserControlledCheckBox->SetChecked(!found || IntegerOf(value) != 0);
        break;
      case 12:
        NonUserControlledCheckBox->SetChecked(!found || IntegerOf(value) != 0);
        break;
      default:
        break;
    }
  }
  // Done after the loop, when both the ids and the modified flag are known. With no stored ids the
  // current choice stays as it is.
  if (!selection.isEmpty()) SelectItemsFromText(selection, modified);
}

// The grid's columns are saved in either case. The parameters are not saved when the page sits in
// the service parameters dialog, so what is entered there does not become this page's saved
// values.
void TOVReqEngineParametersForm::SaveClassContext() {
  TOVParametersForm::SaveClassContext();
  PersistGridColumnsInfo(this, ItemSelectionDBGrid);
  const bool inServiceDialog =
      ContainerForm && ContainerForm->Get_ClassName() == QLatin1String("TOVServiceParametersModalForm");
  if (!inServiceDialog) TOVParametersForm::SaveParameters(ReqEngineParametersPrefix);
}

void TOVReqEngineParametersForm::LoadClassContext() {
  TOVParametersForm::LoadClassContext();
  RestoreGridColumnsInfo(this, ItemSelectionDBGrid);
}

// The container can switch off both tabs, switch off the item selection alone, or ask for the
// criteria lists to be read again. The first two carry the new enabled state in params.
void TOVReqEngineParametersForm::NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) {
  TOVParametersForm::NotificationFromContainer(id, params, passOn);
  if (id == FiringNotification) {
    const bool enabled = params.ToBool();
    EnableControls(FirmingConfirmingScrollBox, enabled);
    EnableControls(ItemSelectionTabSheet, enabled);
  } else if (id == ItemSelectionNotification) {
    EnableControls(ItemSelectionTabSheet, params.ToBool());
  } else if (id == ReloadListsNotification) {
    // The ids are collected first because refilling the lists removes the check marks. An id whose
    // record is no longer listed stays unchecked.
    const std::vector<int32_t> ids = CollectSelection();
    FillSelectionLists();
    CheckSelection(ids);
  }
}

// ---- the criteria lists

void TOVReqEngineParametersForm::FillSelectionLists() {
  // Opened along with the criteria tables, so the item lookup is ready before a stored item is
  // searched for.
  DataModule->LookupItemTable_->Open();
  const std::pair<TOVTable*, TOVCheckList*> pairs[] = {{DataModule->BuyerPlannerTable_, BuyerPlannerCheckList},
                                                       {DataModule->SiteTable_, SiteCheckList},
                                                       {DataModule->PlanningWIGTable_, PlanningWIGCheckList},
                                                       {DataModule->ProjectTable_, ProjectCheckList}};
  for (const auto& [table, list] : pairs) {
    table->Open();
    // The lists do not own these objects, so the pointers are detached before the entries are
    // removed.
    for (int i = 0; i < list->Items().Count(); ++i) list->Items().SetObjects(i, nullptr);
    list->Items().Clear();
    for (table->First(); !table->Eof(); table->Next()) {
      const QString code = table->FieldByName(QStringLiteral("code"))->AsString();
      // m_elements owns the new element and the list entry keeps a bare pointer to it. The vector
      // may grow freely, because that moves the owning pointers and not the elements themselves.
      m_elements.push_back(std::make_unique<TOVSelectionElementData>(
          table->FieldByName(QStringLiteral("id"))->AsInteger(), code));
      list->Items().AddObject(code, m_elements.back().get());
    }
  }
  // Only the elements some list still shows are kept.
  std::erase_if(m_elements, [this](const std::unique_ptr<TOVSelectionElementData>& element) {
    // Elements from an earlier filling are in no list any more, so this is where they are freed.
    // It has to come after all four lists are refilled, or elements still in use could be dropped.
    for (TOVCheckList* list : CheckLists())
      for (int i = 0; i < list->Items().Count(); ++i)
        if (list->Items().Objects(i) == element.get()) return false;
    return true;
  });
}

// Gathers the ids of the checked entries of all four lists. The sorting makes two selections
// comparable as plain vectors, which SelectionDiffers depends on.
std::vector<int32_t> TOVReqEngineParametersForm::CollectSelection() {
  std::vector<int32_t> ids;
  for (TOVCheckList* list : CheckLists())
    for (int i = 0; i < list->Items().Count(); ++i)
      if (list->ItemChecked(i))
        if (auto* element = dynamic_cast<TOVSelectionElementData*>(list->Items().Objects(i))) ids.push_back(element->Id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Checks the entries that belong to the given ids. The class of each id decides which list is
// searched; an id of another class, or one the list does not hold, is passed over. Entries that
// are already checked are left as they are.
void TOVReqEngineParametersForm::CheckSelection(const std::vector<int32_t>& ids) {
  if (!ChangeLogTransaction) return;
  const std::pair<int32_t, TOVCheckList*> kinds[] = {{ClsBuyerPlanner, BuyerPlannerCheckList},
                                                     {ClsProject, ProjectCheckList},
                                                     {ClsSite, SiteCheckList},
                                                     {ClsPlanningWIG, PlanningWIGCheckList}};
  for (int32_t id : ids)
    for (const auto& [cls, list] : kinds) {
      if (!ChangeLogTransaction->IsA(cls, id)) continue;
      for (int i = 0; i < list->Items().Count(); ++i)
        if (auto* element = dynamic_cast<TOVSelectionElementData*>(list->Items().Objects(i)); element && element->Id == id) {
          list->SetItemChecked(i, true);
          break;
        }
      // The id's class has been recognised, so the remaining kinds need not be tried.
      break;
    }
}

// Checks a radio button without running its click handler. For the single item button that handler
// would open the modal picker in the middle of loading stored parameters. The handler is put back
// even when the change throws.
void TOVReqEngineParametersForm::CheckQuietly(TRadioButton* button) {
  const TNotifyEvent handler = button->OnClick;
  button->OnClick = nullptr;
  try {
    button->SetChecked(true);
  } catch (...) {
    button->OnClick = handler;
    throw;
  }
  button->OnClick = handler;
}

// Turns the stored id text into an item choice. Pieces that are no number are dropped: "17;5;x"
// gives 5 and 17, and two ids mean selected items. One id needs a closer look, as it may be the
// invalid id, a warehouse item or a single criteria entry.
void TOVReqEngineParametersForm::SelectItemsFromText(const QString& text, int32_t modified) {
  std::vector<int32_t> ids;
  for (const QString& piece : text.split(u';', Qt::SkipEmptyParts)) {
    bool ok = false;
    const int32_t id = piece.trimmed().toInt(&ok);
    if (ok) ids.push_back(id);
  }
  std::sort(ids.begin(), ids.end());
  // The choice that remains when no branch below finds a better one, such as for text without a
  // usable id or an item missing from the lookup table.
  TRadioButton* chosen = AllItemsRadioButton;
  if (ids.size() == 1 && ids.front() == COVAPIInvalidRecordID) {
    // Both choices store the invalid id, so only the flag from parameter 1 can tell them apart.
    chosen = modified ? ModifiedItemsRadioButton : AllItemsRadioButton;
  } else if (ids.size() == 1 && ChangeLogTransaction && ChangeLogTransaction->IsA(ClsWarehouseItem, ids.front())) {
    TOVTable& items = *DataModule->LookupItemTable_;
    if (!items.Active()) items.Open();
    if (items.FindRecordID(ids.front())) {
      ItemButtonEdit->SetText(items.FieldByName(QStringLiteral("uniqueCode"))->AsString());
      // Remembered for FallBackToLookup, which lets the user cancel only when an item is already
      // there.
      m_itemFound = true;
      chosen = SingleItemRadioButton;
    }
  } else if (!ids.empty() && ChangeLogTransaction) {
    // Also reached by a single id that is no warehouse item, for example when just one site was
    // checked.
    chosen = SelectedItemsRadioButton;
    CheckSelection(ids);
  }
  CheckQuietly(chosen);
  // The click handler was held back above, so the layout is brought up to date here by the plain
  // handler, which opens no picker.
  ItemSelectionRadioButtonClick(chosen);
}

void TOVReqEngineParametersForm::TakeSelectionSnapshot() {
  Snapshot = {CollectSelection(), IntersectionRadioButton->Checked(), UserControlledCheckBox->Checked(),
              NonUserControlledCheckBox->Checked()};
}

// Compares the controls with the state at the last apply, or with the starting state if there was
// none.
bool TOVReqEngineParametersForm::SelectionDiffers() {
  return CollectSelection() != Snapshot.Ids || IntersectionRadioButton->Checked() != Snapshot.Intersection ||
         UserControlledCheckBox->Checked() != Snapshot.UserControlled ||
         NonUserControlledCheckBox->Checked() != Snapshot.NonUserControlled;
}

bool TOVReqEngineParametersForm::AnyChecked() const {
  for (TOVCheckList* list : CheckLists())
    for (int i = 0; i < list->Items().Count(); ++i)
      if (list->ItemChecked(i)) return true;
  return false;
}

// The apply button is never enabled while no criteria entry is checked, whatever the caller asks
// for.
void TOVReqEngineParametersForm::UpdateApplyButton(bool enable) {
  if (enable && !AnyChecked()) enable = false;
  ApplyButton->setEnabled(enable);
}

// Works out whether a run may start and tells the channel. All items and modified items may run at
// any time, selected items need at least one checked entry, and a single item needs a code. The
// four option boxes follow the same answer.
void TOVReqEngineParametersForm::BroadcastRunAllowed() {
  bool allowed = true;
  if (SelectedItemsRadioButton->Checked())
    allowed = AnyChecked();
  else if (SingleItemRadioButton->Checked())
    allowed = !ItemButtonEdit->Text().isEmpty();
  for (TCheckBox* box : {UserControlledCheckBox, NonUserControlledCheckBox, TopDownCheckBox, BottomUpCheckBox})
    box->setEnabled(allowed);
  Broadcast(ReqEngineRunAllowedChannel, OleVariant(allowed), true);
}

// Enables or disables the controls below the given one, at any depth; the given control itself is
// not changed. Widgets of a kind not in the list, such as group boxes, keep their state, but their
// children are still visited.
void TOVReqEngineParametersForm::EnableControls(QWidget* control, bool enabled) {
  StartBusy();
  // Ends the busy state on every way out, including an exception during the walk.
  struct TEndBusy {
    TOVReqEngineParametersForm* form;
    ~TEndBusy() { form->EndBusy(); }
  } endBusy{this};
  // Held in a std::function because the lambda has to call itself for the children.
  const std::function<void(QWidget*)> walk = [&](QWidget* parent) {
    for (QObject* object : parent->children()) {
      auto* child = qobject_cast<QWidget*>(object);
      if (!child) continue;
      if (dynamic_cast<TCheckBox*>(child) || dynamic_cast<TComboBox*>(child) || dynamic_cast<TOVUnitEdit*>(child) ||
          dynamic_cast<TSpeedButton*>(child) || dynamic_cast<TLabel*>(child) || dynamic_cast<TOVCheckList*>(child) ||
          dynamic_cast<TEdit*>(child) || dynamic_cast<TOVCustomRadioGroup*>(child) ||
          dynamic_cast<TRadioButton*>(child) || dynamic_cast<TRzButtonEdit*>(child) || dynamic_cast<TPanel*>(child) ||
          dynamic_cast<TOVShrinkPanel*>(child) || dynamic_cast<TOVOneLineGroupBox*>(child))
        child->setEnabled(enabled);
      walk(child);
    }
  };
  walk(control);
  // The walk has just enabled the date type as well, even if automatic firming is off, so the
  // dependency is applied again.
  if (enabled) ApplyFirmingDependency();
}

// The firming date type can be changed only while automatic firming is on.
void TOVReqEngineParametersForm::ApplyFirmingDependency() {
  const bool on = AutoFirmingCheckBox->Checked();
  FirmingDateTypeLabel->setEnabled(on);
  FirmingDateTypeComboBox->setEnabled(on);
}

// ---- the handlers

void TOVReqEngineParametersForm::ParameterCheckBoxClick(TObject* sender) {
  if (sender == AutoFirmingCheckBox) ApplyFirmingDependency();
}

// Arranges the tab for the chosen radio button. It reads the buttons and ignores the sender, so
// SelectItemsFromText and SingleItemRadioButtonClick can call it directly.
void TOVReqEngineParametersForm::ItemSelectionRadioButtonClick(TObject*) {
  const bool selected = SelectedItemsRadioButton->Checked();
  const bool single = SingleItemRadioButton->Checked();
  SelectionShrinkPanel->SetVisible(selected);
  // The preview comes back on a return to selected items only if an apply has happened since the
  // criteria were last cleared.
  SelectionPreviewBackPanel->SetVisible(selected && PreviewShown);
  SingleItemPanel->SetVisible(single);
  // There is one display order group for all choices, so it moves between two panels. The panel it
  // leaves, TopDownRzPanel, is hidden for a single item, as it would otherwise be an empty strip.
  TopDownBottomUpGroupBox->SetParent(single ? static_cast<QWidget*>(TopDownBottomUpSinglePanel) : TopDownRzPanel);
  TopDownBottomUpGroupBox->SetBounds(single ? 0 : 8, 2, 260, 56);
  // In Qt a widget that gets a new parent becomes hidden, so it has to be shown again.
  TopDownBottomUpGroupBox->setVisible(true);
  TopDownRzPanel->SetVisible(!single);
  ArrangeItemSelection();
  // Clearing the text can run ItemButtonEditChange, which broadcasts that no run is allowed. The
  // broadcast below therefore has to come last, to leave the channel with the right answer for the
  // new choice.
  if (!single) ItemButtonEdit->SetText(QString());
  BroadcastRunAllowed();
}

// Stacks the visible panels and puts the preview below them. With the heights from CreateControls,
// selected items gives tops of 0 for the choices, 92 for the display order and 154 for the
// criteria, and the preview starts at 380.
void TOVReqEngineParametersForm::ArrangeItemSelection() {
  // The top-aligned panels go in this order, whichever were hidden before.
  int top = 0;
  for (TControl* panel : std::initializer_list<TControl*>{m_choicePanel, SingleItemPanel, TopDownRzPanel,
                                                           SelectionShrinkPanel}) {
    panel->SetTop(top);
    // isHidden tells whether the panel itself was hidden. Unlike a test for visibility, it gives
    // the right answer while the form or the tab around it is not showing.
    if (!panel->Widget()->isHidden()) top += panel->Height();
  }
  SelectionPreviewBackPanel->SetTop(top);
}

// The panel is laid out first, so the edit box is already in place when the modal picker opens
// over the page.
void TOVReqEngineParametersForm::SingleItemRadioButtonClick(TObject* sender) {
  ItemSelectionRadioButtonClick(sender);
  ItemButtonEditButtonClick(sender);
}

// Discards each typed character, so a code can only come from the picker, the lookup dialog or a
// stored parameter.
void TOVReqEngineParametersForm::ItemButtonEditKeyPress(TObject*, QChar& key) { key = QChar(); }

void TOVReqEngineParametersForm::ItemButtonEditChange(TObject*) {
  BroadcastRunAllowed();
  Broadcast(ReqEngineRunAllowedChannel, OleVariant(!ItemButtonEdit->Text().isEmpty()), true);
}

// Opens the lookup table if necessary and moves it to the item with this code. Callers use the
// position as well as the result: ReadControls reads the record id from the row found.
bool TOVReqEngineParametersForm::LocateItem(const QString& uniqueCode) {
  TOVTable& items = *DataModule->LookupItemTable_;
  if (!items.Active()) items.Open();
  return items.Locate(QStringLiteral("uniqueCode"), OleVariant(uniqueCode), {});
}

// Lets the user pick an item. The modal picker comes first; if it fails because an interface is
// not supported, the simple lookup dialog takes its place.
void TOVReqEngineParametersForm::ItemButtonEditButtonClick(TObject*) {
  try {
    // Declared before the picker, which keeps a pointer to it, and read only after the picker has
    // been freed.
    TOVPickerContext context;
    TOVModalPickerForm* picker =
        TOVModalPickerForm::Create(ResMsg(*this, SItemSelector), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()).get());
    int result = mrCancel;
    try {
      picker->PickerContext = &context;
      picker->SetPickerKind(TOVModalPickerForm::ItemKind);
      result = picker->ShowModal();
    } catch (...) {
      // The picker is freed on this path too, before the error goes on to the handler below.
      picker->Free();
      throw;
    }
    picker->Free();
    if (result != mrCancel) {
      ItemButtonEdit->SetText(context.UniqueCode);
      if (!context.UniqueCode.isEmpty()) m_itemFound = LocateItem(context.UniqueCode);
    } else if (ItemButtonEdit->Text().isEmpty()) {
      // Cancelled with no item chosen, so there is nothing to run on.
      Broadcast(ReqEngineRunAllowedChannel, OleVariant(false), true);
    }
  } catch (const std::exception& error) {
    if (!IsInterfaceCastError(error)) throw;
    FallBackToLookup(m_itemFound);
  }
}

// Offers the lookup dialog over the item table. Without an earlier item its cancel button is
// disabled, and if the dialog still ends without a choice the page returns to all items, so it is
// not left on single item with no item.
void TOVReqEngineParametersForm::FallBackToLookup(bool itemFound) {
  ItemLookupDialog->Set_CustomButtonsEnabling(true);
  ItemLookupDialog->Set_OKButtonEnabled(true);
  ItemLookupDialog->Set_CancelButtonEnabled(itemFound);
  if (!DataModule->LookupItemTable_->Active()) DataModule->LookupItemTable_->Open();
  if (ItemLookupDialog->Execute()) {
    // The dialog works on this same table, so its current row is the chosen item.
    ItemButtonEdit->SetText(DataModule->LookupItemTable_->FieldByName(QStringLiteral("uniqueCode"))->AsString());
    m_itemFound = true;
  } else if (!itemFound) {
    AllItemsRadioButton->SetChecked(true);
  }
}

void TOVReqEngineParametersForm::SelectionElementChanged(TObject*) {
  UpdateApplyButton(true);
  BroadcastRunAllowed();
}

void TOVReqEngineParametersForm::UserControlledCheckBoxClick(TObject* sender) {
  // At least one of the two boxes has to stay on. Clearing the last one checks the other: with
  // only User Controlled on, clearing it turns Non User Controlled on. If that runs this handler
  // again, one box is already on and it goes no further.
  if (!UserControlledCheckBox->Checked() && !NonUserControlledCheckBox->Checked())
    (sender == UserControlledCheckBox ? NonUserControlledCheckBox : UserControlledCheckBox)->SetChecked(true);
  UpdateApplyButton(true);
}

// The picture acts as a larger click area for its radio button.
void TOVReqEngineParametersForm::IntersectionImageClick(TObject*) {
  IntersectionRadioButton->SetChecked(true);
  UpdateApplyButton(true);
}

void TOVReqEngineParametersForm::UnionImageClick(TObject*) {
  UnionRadioButton->SetChecked(true);
  UpdateApplyButton(true);
}

void TOVReqEngineParametersForm::UnionOrIntersectionRadioButtonClick(TObject*) { UpdateApplyButton(true); }

// Sends the current criteria to the selection service, waits for its answer for a limited time and
// previews the items found. Success, timeout and failure all end in finish, which releases the
// transaction and the busy state.
void TOVReqEngineParametersForm::ApplyButtonClick(TObject*) {
  StartBusy();
  std::vector<int32_t> ids;
  // Runs last on both ways out. The rollback must not come earlier, because the answer is read,
  // and any errors are shown, while the transaction is still open. The ids are captured by
  // reference, so the preview stays hidden if an error comes before they are collected.
  const auto finish = [&] {
    DataModule->ServiceTransaction->Rollback(false);
    ApplyButton->setEnabled(false);
    ClearButton->setEnabled(true);
    SelectionPreviewBackPanel->SetVisible(!ids.empty());
    ArrangeItemSelection();
    PreviewShown = true;
    EndBusy();
  };
  try {
    UpdateParameters();
    // From here on this is the applied state that SelectionDiffers compares with.
    TakeSelectionSnapshot();
    ids = CollectSelection();
    // The previous answer is closed before the service starts, so a failed or late run does not
    // show old items as the new result.
    DataModule->ItemSelectionRAMDataSet_->Close();
    DataModule->SelectionServiceTable_->Close();
    DataModule->SelectionWarehouseItemTable_->Close();
    TOVDBService& service = *DataModule->SelectionService;
    // The service object is used again for each apply, so the ids added last time have to go
    // first.
    service.ClearArguments();
    ComPtr<IOVArgument> criteria = service.GetArgument(0);
    if (ids.empty())
      criteria->AddValue(OleVariant(int32_t(COVAPIInvalidRecordID)));
    else
      for (int32_t id : ids) criteria->AddValue(OleVariant(id));
    // Arguments 1 to 3 are the intersection choice, with false meaning union, and the two user
    // controlled flags; argument 0 holds the ids.
    service.GetArgument(1)->Set_Value(OleVariant(IntersectionRadioButton->Checked()));
    service.GetArgument(2)->Set_Value(OleVariant(UserControlledCheckBox->Checked()));
    service.GetArgument(3)->Set_Value(OleVariant(NonUserControlledCheckBox->Checked()));
    const int32_t started = service.Start();
    if (started == 0) {
      // The service runs on the server; its end is awaited with the events kept flowing, for a bounded time.
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(SelectionWaitMs);
      // Status 1 keeps the wait going. When the time is up the loop ends with that status
      // unchanged, so the test for 2 below fails and no items are loaded.
      while (service.GetStatus() == 1 && std::chrono::steady_clock::now() < until) {
        // Painting and other events still run, but mouse and keyboard input is held back, so the
        // user cannot start a second apply during the wait.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      if (service.GetStatus() == 2) {
        ComPtr<IOVFieldValue> value = service.GetReturnValue();
        // If the service returns no value object, the invalid id is passed on in its place.
        DataModule->LoadSelection(value ? value->Get_Value().ToInteger() : COVAPIInvalidRecordID);
      }
    } else if (started == StartHasErrors) {
      ViewTransactionErrors(ResMsg(*this, SErrors), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()).get(),
                            VarArrayOf({OleVariant(ComPtr<IUnknown>(DataModule->ServiceTransaction->GetTransaction().get()))}));
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

// Unchecks all criteria and hides the preview. The union or intersection choice and the user
// controlled boxes stay as they are.
void TOVReqEngineParametersForm::ClearButtonClick(TObject*) {
  for (TOVCheckList* list : CheckLists())
    for (int i = 0; i < list->Items().Count(); ++i) list->SetItemChecked(i, false);
  SelectionPreviewBackPanel->SetVisible(false);
  PreviewShown = false;
  UpdateApplyButton(SelectionDiffers());
  // With nothing checked, selected items may no longer run, so the channel has to be told.
  BroadcastRunAllowed();
  ClearButton->setEnabled(false);
}

// Together with ParamPageControlChange this brackets a page switch: true is broadcast before it
// and false after it. The switch itself is not refused here, as the allow argument is left alone.
void TOVReqEngineParametersForm::ParamPageControlChanging(TObject*, bool&) {
  Broadcast(ReqEnginePageSwitchChannel, OleVariant(true), true);
}

void TOVReqEngineParametersForm::ParamPageControlChange(TObject*) {
  Broadcast(ReqEnginePageSwitchChannel, OleVariant(false), true);
}
