/*
 * Lets the user gather production resources, resource groups, sites and site groups in a request
 * list, loads their utilization and shows it in a global chart or in a chart of one resource.
 * Objects reach the list by a drop or from an external master through Notified, and both ways pass
 * through AddEntriesFrom. The charts and the grid read the data module's memory datasets, so most
 * handlers first check that the module still exists. Options holds the settings in force and
 * EditedOptions the copy being edited; UserPreferencesChange compares the two to choose between a
 * reload and a redraw.
 */
#include "plugins/resources_utilization_analysis/OVResourcesUtilizationAnalysisForm_FRM.h"

#include <cmath>

#include "charts/OVChartDBGrid_CMP.h"
#include "charts/OVChartLegend_CMP.h"
#include "charts/OVChartView_CMP.h"
#include "charts/OVChart_CMP.h"
#include "controls/OVAppletHostPanel_CMP.h"
#include "controls/OVAppletTool_CMP.h"
#include "controls/OVDragDropListView_CMP.h"
#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP_Services.h"
#include "framework/OVDragObject_CMP.h"
#include "framework/OVOptions_TLB.h"
#include "framework/OVRequiredKeys_UNT.h"
#include "grids/OVDBNavigator_CMP.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"
#include "platform/vcl/Help.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/supplymanagement/OVContextCompare_O.h"
#include "plugins/common/OVAppletParts_UNT.h"

namespace resources_utilisation_form {

using RUForm = TOVResourcesUtilisationAnalysistForm;

const QString kVirtualMasterFlag = QStringLiteral("{8AB597C2-B17C-11D2-9BDD-00805F4955AC}");
// Names the persistent property that keeps the picker's view: FormCloseQuery writes it and
// HostResourceSelector reads it back, with 0 when nothing is stored.
const QString kSelectedView = QStringLiteral("SelectedView");
constexpr int32_t kPrecisionPreference = 3;
// SGroupByDay is the first of four consecutive messages, one for each group mode: mode 0 reads
// 13912 and mode 3 reads 13915. The four texts must therefore keep consecutive numbers in mode
// order.
constexpr int32_t SGroupByDay = 13912, SResourceUtilizationTitle = 13917, SOptionsCaption = 13923;

// The colour preferences of the detailed bars: key, caption, default.
const struct {
  // The key identifies the colour to the options object, so changing one registers a different
  // colour instead of renaming the existing one.
  const char* key;
  const char* caption;
  // A TColor holds blue, green and red from the high byte to the low one, so 0x000000FF is pure
  // red and 0x00FF0000 pure blue.
  TColor color;
} kColors[] = {
    {"{1EC5255B-179C-11D3-8448-006097B00644}", "Setup Time", 0x000080FF},
    {"{1EC5255C-179C-11D3-8448-006097B00644}", "Production", 0x00FF0000},
    {"{41724CFA-1756-11D3-8448-006097B00644}", "Early Orders", 0x0000FF00},
    {"{41724CFB-1756-11D3-8448-006097B00644}", "On Time Orders", 0x00FFFFFF},
    {"{41724CFC-1756-11D3-8448-006097B00644}", "Late Orders", 0x000000FF},
    {"{F4C366AC-175E-11D3-8447-006097B00644}", "Released Orders", 0x008000FF},
    {"{F4C366AB-175E-11D3-8447-006097B00644}", "Firm Planned Orders", 0x00800080},
    {"{F4C366AA-175E-11D3-8447-006097B00644}", "Planned Orders", 0x00800040},
    {"{1E6F6B63-4C32-11D4-9A8F-0004AC968517}", "Confirmed Orders", 0x000000FF},
    {"{1EC52560-179C-11D3-8448-006097B00644}", "Customer Order Allocations", 0x00008080},
    {"{1EC52561-179C-11D3-8448-006097B00644}", "Other Order Allocations", 0x00FFFFFF},
};

// The kinds in image-index order: the master key, the look-up table and the kind name.
struct TKind {
  const char* key;
  // A pointer to member, because this constant table exists before any data module does; AddEntry
  // applies it to the live DataModule.
  TOVTable* TOVResourcesUtilisationDataModule::*table;
  // The number of a message, turned into text by Message only when an entry is added, so that it
  // comes from the current language service.
  int32_t name;
};
// AddEntry and AddEntriesFrom index this array directly with a TOVRequestKind, so the rows must
// stay in the order of that enumeration's values. A swapped pair would look up the ids of one kind
// in the table of another.
const TKind Kinds[] = {
    {"BOSiteGroup.Id", &TOVResourcesUtilisationDataModule::SiteGroupTable, 13977},
    {"BOSite.Id", &TOVResourcesUtilisationDataModule::SiteTable, 13955},
    {"BOResourceGroup.Id", &TOVResourcesUtilisationDataModule::ResourceGroupTable, 13978},
    {"BOProductionResource.Id", &TOVResourcesUtilisationDataModule::ProductionResourceTable, 13979},
};
// The order a drop reads the keys in.
constexpr std::initializer_list<TOVRequestKind> kDropOrder = {rkProductionResource, rkResourceGroup, rkSite,
                                                              rkSiteGroup};

// A null master and a failed call both count as no keys, so callers can loop from 0 to the result
// without a check of their own.
int32_t KeyCount(IOVMasterData* master, const char* key) {
  int32_t count = 0;
  return master && master->Get_KeyCount(QString::fromLatin1(key), count) == S_OK ? count : 0;
}

// Looks for object keys only: a master that offers just StartDate and EndDate gives false, and
// neither a drop nor Notified then takes anything from it.
bool HasObjectKeys(IOVMasterData* master) {
  for (const TKind& kind : Kinds)
    if (KeyCount(master, kind.key) > 0) return true;
  return false;
}

// Gives Null for a missing master or a failed call. AddEntriesFrom skips such values, and Notified
// checks the key counts before it converts the dates.
OleVariant ValueFor(IOVMasterData* master, const char* key, int32_t index = 0) {
  OleVariant value;
  if (!master || master->Get_ValueForKey(QString::fromLatin1(key), index, value) != S_OK) return OleVariant::Null();
  return value;
}

const TFormResourceRegistration formResource(RUForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<RUForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 900, 600);
  form.SetCaption(QStringLiteral("Resource Utilization Analysis"));
});
// Present for the effect of its constructor, which runs during static initialisation; nothing
// below refers to it.
const TOVDataAppletClassRegistration<RUForm> formOperations;

}  // namespace resources_utilisation_form

using namespace resources_utilisation_form;

// ---- the window

TOVResourcesUtilisationAnalysistForm::TOVResourcesUtilisationAnalysistForm(const TOVContainedFormArgs& args)
    : TOVDataAppletForm(args) {
  // Both sources are made without a dataset, so that the navigator and the grid can be bound to
  // them here. AfterConstruction connects the datasets once the data module exists.
  RUSeriesMemDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("RUSeriesMemDataSource"));
  RUPointsMemDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("RUPointsMemDataSource"));

  ResourcePickerAppletTool = MakeAppletTool(this, this, QStringLiteral("ResourcePickerAppletTool"), alLeft, 185);
  ResourcePickerAppletHostPanel =
      applet_parts::MakePickerHostPanel(*this, ResourcePickerAppletTool, "ResourcePickerAppletHostPanel");

  SeriesDataAppletTool = MakeAppletTool(this, this, QStringLiteral("SeriesDataAppletTool"), alBottom, 140);
  OVDBNavigator = MakeControl<TOVDBNavigator>(this, SeriesDataAppletTool, QStringLiteral("OVDBNavigator"));
  OVDBNavigator->SetAlign(alTop);
  OVDBNavigator->SetDataSource(RUPointsMemDataSource);
  OVDBNavigator->SetVisible({nbFirst, nbPrior, nbNext, nbLast, nbRefresh});
  OVChartDBGrid = MakeControl<TOVChartDBGrid>(this, SeriesDataAppletTool, QStringLiteral("OVChartDBGrid"));
  OVChartDBGrid->SetAlign(alClient);
  OVChartDBGrid->SetDataSource(RUPointsMemDataSource);

  // This panel takes what the picker and the series data leave free. The metrics, the legend and
  // the chart pages then share it in the same way, with ChartPanel as the client.
  FormClientPanel = MakeControl<TPanel>(this, this, QStringLiteral("FormClientPanel"));
  FormClientPanel->SetAlign(alClient);
  FormClientPanel->SetBevelOuter(bvNone);
  MetricsAppletTool = MakeAppletTool(this, FormClientPanel, QStringLiteral("MetricsAppletTool"), alRight, 166);
  LegendAppletTool = MakeAppletTool(this, FormClientPanel, QStringLiteral("LegendAppletTool"), alBottom, 25);
  ChartPanel = MakeControl<TPanel>(this, FormClientPanel, QStringLiteral("ChartPanel"));
  ChartPanel->SetAlign(alClient);
  ChartPanel->SetBevelOuter(bvNone);
  ChartPageControl = MakeControl<TPageControl>(this, ChartPanel, QStringLiteral("ChartPageControl"));
  ChartPageControl->SetAlign(alClient);
  // Pages are switched from the toolbar buttons, which set the active page of ChartPageControl.
  auto sheet = [this](const char* name, const char* caption) {
    return applet_parts::MakeTabSheet(this, ChartPageControl, name, caption, false);
  };
  DragDropInfoTabSheet = sheet("DragDropInfoTabSheet", "Drag Info");
  ResourceTabSheet = sheet("ResourceTabSheet", "Resource Utilization");
  DetailedTabSheet = sheet("DetailedTabSheet", "Detailed of ...");

  DragInfoListView = MakeControl<TOVDragDropListView>(this, DragDropInfoTabSheet, QStringLiteral("DragInfoListView"));
  DragInfoListView->SetAlign(alClient);
  DragInfoListView->SetMultiSelect(true);
  auto* buttonPanel = MakeControl<TPanel>(this, DragDropInfoTabSheet, QStringLiteral("UpdateButtonPanel"));
  buttonPanel->SetAlign(alBottom);
  buttonPanel->SetHeight(33);
  buttonPanel->SetBevelOuter(bvNone);
  UpdateButton = MakeControl<TButton>(this, buttonPanel, QStringLiteral("UpdateButton"), 4, 4, 75, 25);
  UpdateButton->SetCaption(QStringLiteral("Update"));
  UpdateButton->SetHint(QStringLiteral("Update Order Lateness Information."));
  UpdateButton->OnClick = [this](TObject*) { UpdateButtonClick(); };

  ResourceChart = MakeControl<TOVChart>(this, ResourceTabSheet, QStringLiteral("ResourceChart"));
  ResourceChart->SetAlign(alClient);
  DetailledChart = MakeControl<TOVChart>(this, DetailedTabSheet, QStringLiteral("DetailledChart"));
  DetailledChart->SetAlign(alClient);
  ChartLegend = MakeControl<TOVChartLegend>(this, LegendAppletTool, QStringLiteral("ChartLegend"));
  ChartLegend->SetAlign(alClient);
  // Legend and grid both start on the global chart, the page that AfterConstruction activates
  // first.
  ChartLegend->SetChart(ResourceChart);
  OVChartDBGrid->SetChart(ResourceChart);

  // Drops on the global chart and on the list; the detailed chart takes none.
  ResourceChart->OnDragOver = DragInfoListView->OnDragOver = [this](TObject*, TObject* source, int, int, TDragState,
                                                                     bool& accept) {
    // One handler serves both controls through the chained assignment, so the chart and the list
    // accept exactly the same sources.
    ResourceChartDragOver(source, accept);
  };
  // The flag separates the two targets: a drop on the chart also starts the load when a request is
  // pending, while a drop on the list only collects entries and leaves the load to the Update
  // button.
  ResourceChart->OnDragDrop = [this](TObject*, TObject* source, int, int) { ResourceChartDragDrop(source, true); };
  DragInfoListView->OnDragDrop = [this](TObject*, TObject* source, int, int) { ResourceChartDragDrop(source, false); };
  DetailledChart->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& accept) { accept = false; };
  // The list reports its own insertions and deletions, so AddEntry and the Remove command need not
  // mark the request as pending themselves.
  DragInfoListView->OnInsert = DragInfoListView->OnDeletion = [this](TObject*, QTreeWidgetItem*) {
    DragInfoListViewChanged();
  };

  DragDropInfoPopupMenu = new TPopupMenu(this);
  DragDropInfoPopupMenu->SetName(QStringLiteral("DragDropInfoPopupMenu"));
  auto item = [this](const char* name, const char* caption, std::function<void()> click) {
    auto* made = new TMenuItem(this);
    made->SetName(QString::fromLatin1(name));
    made->SetCaption(QString::fromLatin1(caption));
    // The click function is captured by value because the parameter ends with this call, while the
    // menu item lives on with the form.
    made->OnClick = [click](TObject*) { click(); };
    DragDropInfoPopupMenu->Items()->Add(made);
    return made;
  };
  RequestDeleteMenuItem = item("RequestDeleteMenuItem", "Remove", [this] { RequestDeleteMenuItemClick(); });
  RequestDeleteAllMenuItem = item("RequestDeleteAllMenuItem", "Remove All", [this] { RequestDeleteAllMenuItemClick(); });
  DragDropInfoPopupMenu->OnPopup = [this](TObject*) { DragDropInfoPopupMenuPopup(); };
  DragInfoListView->SetPopupMenu(DragDropInfoPopupMenu);

  // Each entry starts with the component name of a tool made above, so renaming a tool means
  // changing its entries too. The sizes repeat those given to MakeAppletTool: 185, 166, 25 and
  // 140.
  IniOut = applet_parts::MakeIniOut(this, "IniOut",
      {"ResourcePickerAppletTool;Width;185;;;0;0", "MetricsAppletTool;Visible;True;;;0;0",
       "MetricsAppletTool;Width;166;;;0;0", "LegendAppletTool;Visible;True;;;0;0", "LegendAppletTool;Height;25;;;0;0",
       "SeriesDataAppletTool;Visible;True;;;0;0", "SeriesDataAppletTool;Height;140;;;0;0"});
}

TOVResourcesUtilisationAnalysistForm::~TOVResourcesUtilisationAnalysistForm() {
  // Set before anything is taken down, because DragInfoListViewChanged tests it and must not touch
  // the toolbar or the button from here on.
  m_closing = true;
  // These handlers call back into the form, but the controls are destroyed only later, by the base
  // classes. Without the detachment, a resize or a deleted list item during that time could reach
  // a partly destroyed form.
  ResourcePickerAppletTool->OnResize = nullptr;
  ResourcePickerAppletHostPanel->OnResize = nullptr;
  DragInfoListView->OnInsert = DragInfoListView->OnDeletion = nullptr;
  // After BeforeClose the sources are already detached and this changes nothing; it matters when
  // the form is destroyed without that call.
  for (TDataSource* source : {RUSeriesMemDataSource, RUPointsMemDataSource}) source->SetDataSet(nullptr);
  Picker.Reset();
  ColorOptions.Reset();
  HorizonOptions.Reset();
}

// The order of the steps matters: the options objects come first, then Options and the data
// module, then LoadClassContext, which fills them, and last the toolbar and the charts, which show
// what was loaded.
void TOVResourcesUtilisationAnalysistForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  TTraceScope trace(*this, "Create");
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  PreferencesService = browser ? browser.Query<IOVPreferencesService>() : nullptr;
  HelpContext = 8080;
  ::SetHelpContext(this, HelpContext);
  SetReadOnlyApplet(true);
  IgnoreDisplayUnit = true;

  // The horizon and colour options objects join the applet.
  ComPtr<IOVContainerForm> self = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
  // The verbs get this form as their target, and the interfaces are then queried from the form's
  // own controller. Without a browser, or when a verb is not available, the matching pointer can
  // stay null, so later uses test it.
  if (browser) {
    for (const QString& verb : {HorizonServiceVerbGUID, ColorServiceVerbGUID})
      if (browser->IsVerbAvailable(verb, GetDocumentForm().get())) browser->ExecuteVerb(verb, self.get());
  }
  HorizonOptions = QueryTo<IOVHorizonOptions>(FormControler()->GetUnknown());
  ColorOptions = QueryTo<IOVColorOptions>(FormControler()->GetUnknown());
  if (ColorOptions)
    for (const auto& color : kColors)
      ColorOptions->RegisterColor(QString::fromLatin1(color.key), QString::fromLatin1(color.caption), color.color, true,
                                  0);

  ContextCompare = std::make_unique<TOVContextCompare>();
  // The context to compare consists of the four object keys and the two dates. Notified returns
  // early while none of these differ, so a change in another key of the master does not replace
  // the request.
  for (const TKind& kind : Kinds) ContextCompare->Keys << QString::fromLatin1(kind.key);
  ContextCompare->Keys << QStringLiteral("StartDate") << QStringLiteral("EndDate");
  // Options is what the charts and loads use; EditedOptions is what the dialog changes. Creating
  // Options also opens the way for LoadClassContext, which returns early as long as it is null.
  Options = std::make_unique<TOVResourcesUtilizationCallBack>();
  EditedOptions = std::make_unique<TOVResourcesUtilizationCallBack>();
  ExternalMaster = false;
  // The page numbers used throughout are 0 for the request list, 1 for the global chart and 2 for
  // the detailed chart.
  ViewPage = 1;

  // Must come before LoadClassContext, whose ApplyThreshold writes into the module without a
  // check.
  DataModule = TDataModule::Create<TOVResourcesUtilisationDataModule>(this);
  for (TOVTable* table : DataModule->ResultTables()) table->Close();
  DataModule->RUSeriesMemoryDataset->Open();
  DataModule->RUPointsMemoryDataset->Open();
  RUSeriesMemDataSource->SetDataSet(DataModule->RUSeriesMemoryDataset);
  RUPointsMemDataSource->SetDataSet(DataModule->RUPointsMemoryDataset);
  // The text "2" stands when there is no preference service. A text that is not a number gives 0
  // decimals, because toInt returns 0 on failure.
  QString precision = QStringLiteral("2");
  if (PreferencesService) PreferencesService->GetPreferenceDef(OleVariant(kPrecisionPreference), precision, precision);
  DataModule->Precision = precision.toInt();

  // Called again on purpose: the call during the inherited construction found no Options and read
  // nothing. The horizon dates used for the views below are set here.
  LoadClassContext();
  if (!HasCreationFlag(kVirtualMasterFlag)) HostResourceSelector();

  // The toolbar: four toggles, the exclusive pages, the group mode and the options.
  auto toggle = [this](const char* bitmap, int32_t hint, bool down) {
    return applet_parts::AddToolbarToggle(*this, bitmap, Message(hint), down);
  };
  // The selector starts pressed, while the other three toggles take their state from whether their
  // tool is hidden, so that button and tool agree from the start.
  SelectorButton = toggle("COVBMP_CMN_TREE_VIEW", 13907, true);
  LegendButton = toggle("COVBMP_CMN_LEGEND", 13908, !LegendAppletTool->isHidden());
  MetricsButton = toggle("COVBMP_CMN_METRICS", 13909, !MetricsAppletTool->isHidden());
  SeriesDataButton = toggle("COVBMP_CMN_SERIES_DATA", 13928, !SeriesDataAppletTool->isHidden());
  // The three page buttons stand between the start and the end of the group, which makes them
  // exclusive. The resource graph is the one set down, matching ViewPage 1.
  StartToolbarButtonGroup(false);
  RequestButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_RUG_REQUEST")), Message(13972), 4);
  ResourceGraphButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_RUG_RESOURCE_GRAPH")), Message(13910), 4);
  DetailledGraphButton =
      AddToolbarButton(OleVariant(QStringLiteral("COVBMP_RUG_DETAILLED_GRAPH")), Message(13911), 4);
  EndToolbarButtonGroup();
  SetToolbarButton(RequestButton, true, true, false);
  SetToolbarButton(ResourceGraphButton, true, true, true);
  SetToolbarButton(DetailledGraphButton, true, false, false);
  const QString groupBy = QStringLiteral("Group By");
  GroupButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_GROUP_DAY")), groupBy, 5);
  GroupMenuButton = AddToolbarButton(OleVariant(), groupBy, 5);
  // The cookies are kept by mode, so ToolbarButtonClick finds the mode again from the index of the
  // matching cookie.
  for (int mode = 0; mode < 4; ++mode)
    GroupMenuItems[mode] = AddToolbarButtonMenu(GroupMenuButton, Message(SGroupByDay + mode), Message(SGroupByDay + mode),
                                                QString(), false);
  OptionsButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_OPTIONS")), Message(13916), 6);
  for (int32_t cookie : {GroupButton, GroupMenuButton, OptionsButton}) SetToolbarButton(cookie, true, true, false);

  ChartPageControl->SetActivePage(ResourceTabSheet);
  SelectedResourceID = COVAPIInvalidRecordID;
  BuildCharts();
  SetChartLook(ResourceChart);
  ResourceChart->Title().Text = QStringList{Message(SResourceUtilizationTitle)};
  ResourceChart->Legend().Visible = false;
  HideStaticLines();
  SetVerticalAxis(ResourceChart);
  // Type 2 is the one under which UpdateMasterContext passes a resource id on to the details;
  // under the others it sends Null.
  AggregationType = 2;
  for (TOVChartView* view : {ResourceUtilizationView, DetailedChartView}) {
    view->SetAutomaticHorizon(Options->AutomaticHorizon);
    view->SetHorizonStartDate(HorizonStart);
    // HorizonEnd is the day after the last one shown. With a start of 45000 and an end of 45007,
    // the views get 45000 to 45006, which is seven days.
    view->SetHorizonEndDate(HorizonEnd - 1);
    view->SetGroupMode(ovgrOneDay);
  }
  ResourceUtilizationView->EnableMetrics = true;
  ResourceUtilizationView->SetActive(true);
  SetChartLook(DetailledChart);
  DetailledChart->Legend().Visible = false;
  SetVerticalAxis(DetailledChart);
  DetailedChartView->EnableMetrics = false;
  // Comes after both views have been set up, and replaces the day grouping they were given with
  // one that suits the length of the horizon.
  SetGroupMode(BestGroupMode(HorizonStart, HorizonEnd));
  SetViewModeControls();
  SetViewTypeControls();
  SetBufferModeControls();
  SetAggregateTypeControls();
  // Nothing has been requested yet, so the Update button starts disabled.
  SetRequestPending(false);
}

// Without a language service the text is empty, so callers must accept an empty caption.
QString TOVResourcesUtilisationAnalysistForm::Message(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

void TOVResourcesUtilisationAnalysistForm::BeforeClose() {
  // Raised before the inherited call, so that list events fired while the form closes are already
  // ignored.
  m_closing = true;
  TOVDataAppletForm::BeforeClose();
  if (DataModule) {
    // The sources let go of the datasets before the module that holds them is freed. The null
    // pointer left afterwards is what TransactionRefreshed, Notified, UpdateMasterContext and
    // UserPreferencesChange test to return early.
    RUSeriesMemDataSource->SetDataSet(nullptr);
    RUPointsMemDataSource->SetDataSet(nullptr);
    DataModule->Free();
    DataModule = nullptr;
  }
}

// Runs the picker's verb inside this form and keeps its interface. When the verb gives nothing,
// Picker stays null and MasterConnectionClosing can try again later.
void TOVResourcesUtilisationAnalysistForm::HostResourceSelector() {
  TTraceScope trace(*this, "HostResourceSelector");
  ComPtr<IUnknown> unknown = applet_parts::ExecuteVerbInForm(*this, ResourcePickerVerbGUID);
  Picker = unknown ? unknown.Query<IOVPickerAppletForm>() : nullptr;
  if (!Picker) return;
  SelectedView = ReadPersistentPropertyWithDefault(kSelectedView, OleVariant(0)).ToInteger();
  Picker->Set_MultiSelect(OleTrue);
  Picker->Set_DragEnabled(OleTrue);
  Picker->Set_SelectorFlag(OleTrue);
  // Added before the stored view is selected, so that the stored choice may also be this
  // additional view.
  Picker->AddView(QStringLiteral("RP_Mode_ProductionOnly"));
  Picker->Set_SelectedView(SelectedView);
  ResizeAllContainedForms();
}

void TOVResourcesUtilisationAnalysistForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  // The same four classes as in Kinds; a new kind has to be added here and in RequiredKeys as
  // well.
  applet_parts::AddRequiredClasses(list, {"BOProductionResource", "BOResourceGroup", "BOSite", "BOSiteGroup"});
}

void TOVResourcesUtilisationAnalysistForm::RequiredServices(TOVRequiredServicesList& list) {
  TOVDataAppletForm::RequiredServices(list);
  for (const char* service : {"Resource Utilization Metrics", "Detailed Resource Utilization Metrics"})
    list.Add(QString::fromLatin1(service), false);
}

void TOVResourcesUtilisationAnalysistForm::RequiredGUIDs(QStringList& list) {
  TOVDataAppletForm::RequiredGUIDs(list);
  list << ResourcePickerVerbGUID;
}

void TOVResourcesUtilisationAnalysistForm::RequiredKeys(TOVRequiredKeysList& list) {
  TOVDataAppletForm::RequiredKeys(list);
  // Each key is followed by a new image, so the four stand apart instead of being listed together
  // in one.
  for (const char* key : {"BOProductionResource.Id", "BOResourceGroup.Id", "BOSite.Id", "BOSiteGroup.Id"}) {
    list.Add(QString::fromLatin1(key), 0);
    list.StartNewImage();
  }
}

TWinControl* TOVResourcesUtilisationAnalysistForm::GetContainedFormWinControlByGUID(const QString& guid) {
  // Tells the framework where the picker is to be placed. The comparison ignores case because the
  // same GUID may be written with upper or lower case digits.
  if (guid.compare(ResourcePickerVerbGUID, Qt::CaseInsensitive) == 0) return ResourcePickerAppletHostPanel;
  return TOVDataAppletForm::GetContainedFormWinControlByGUID(guid);
}

// ---- options and what is kept

void TOVResourcesUtilisationAnalysistForm::ReadLatenessPreferences(TOVResourcesUtilizationCallBack& options) {
  // Takes the options as a parameter because it serves two moments: loading fills Options, while a
  // preference change fills EditedOptions, so that the comparison there sees the difference.
  ReadLatenessDays(PreferencesService.get(), options.LatenessThreshold, options.LatenessGranularity);
}

void TOVResourcesUtilisationAnalysistForm::ReadHorizon() {
  // Without horizon options the current dates stay as they are, for instance those taken from a
  // master.
  if (!HorizonOptions) return;
  // Truncation drops the time of day, so 45000.75 becomes 45000 and both limits lie on whole days.
  HorizonStart = std::trunc(HorizonOptions->Get_StartDate());
  HorizonEnd = std::trunc(HorizonOptions->Get_EndDate());
}

// The data module keeps its own copies of the threshold and the view mode, so this must follow
// every change of Options; otherwise its calculated fields would go on using the old values.
void TOVResourcesUtilisationAnalysistForm::ApplyThreshold() {
  DataModule->Threshold = Options->Threshold;
  DataModule->ViewMode = Options->DetailledMode;
}

void TOVResourcesUtilisationAnalysistForm::LoadClassContext() {
  TOVDataAppletForm::LoadClassContext();
  if (!Options) return;  // (the inherited construction's call: nothing to read into yet)
  ReadLatenessPreferences(*Options);
  // Either object may be null and is then skipped. Their stored values must be loaded before
  // ReadHorizon takes the dates from them.
  for (IUnknown* options : {static_cast<IUnknown*>(HorizonOptions.get()), static_cast<IUnknown*>(ColorOptions.get())})
    if (ComPtr<IOVOptions> stored = options ? QueryTo<IOVOptions>(options) : nullptr) stored->LoadFromRegistry();
  ReadHorizon();
  Options->Load(*this);
  ApplyThreshold();
  // Starting with equal copies means that the first comparison in UserPreferencesChange finds only
  // what has changed since.
  CopyOptions(*Options, *EditedOptions);
}

void TOVResourcesUtilisationAnalysistForm::SaveClassContext() {
  TOVDataAppletForm::SaveClassContext();
  if (Options) Options->Save(*this);
  for (IUnknown* options : {static_cast<IUnknown*>(HorizonOptions.get()), static_cast<IUnknown*>(ColorOptions.get())})
    if (ComPtr<IOVOptions> stored = options ? QueryTo<IOVOptions>(options) : nullptr) stored->SaveToRegistry();
}

void TOVResourcesUtilisationAnalysistForm::FormCloseQuery(TObject* sender, bool& canClose) {
  TOVDataAppletForm::FormCloseQuery(sender, canClose);
  // The view is asked for here because the picker is still alive at this point; once the form is
  // closing, it is no longer queried.
  if (Picker && !IsClosing) WritePersistentProperty(kSelectedView, OleVariant(Picker->Get_SelectedView()));
}

void TOVResourcesUtilisationAnalysistForm::ShowOptionDialog() {
  // The copy is renewed each time, so edits left over from an earlier dialog do not show up again.
  // Nothing is applied here: Options changes only in UserPreferencesChange.
  CopyOptions(*Options, *EditedOptions);
  applet_parts::ShowModalDialog<TOVResourcesUtilizationAnalysisOptionsForm>(*this, Message(SOptionsCaption),
                                                                            EditedOptions.get());
}

void TOVResourcesUtilisationAnalysistForm::UserPreferencesChange() {
  TOVDataAppletForm::UserPreferencesChange();
  if (!DataModule || !Options) return;
  // The current precision goes in as the default, so it is kept when there is no preference
  // service.
  QString precision = QString::number(DataModule->Precision);
  if (PreferencesService) PreferencesService->GetPreferenceDef(OleVariant(kPrecisionPreference), precision, precision);
  DataModule->Precision = precision.toInt();
  ReadLatenessPreferences(*EditedOptions);
  const bool horizonChanged = HorizonOptions && HorizonOptions->Get_HasChanged();
  // A horizon of the user's own no longer follows the master's.
  if (horizonChanged && ExternalMaster) SetMasterOptionsSynchronization(false);
  const TOVResourcesUtilizationCallBack& edited = *EditedOptions;
  // These settings need the service to run again. For example, a threshold changed from 100 to 90
  // leads to a reload, while a changed DetailledMode alone only sets redraw.
  const bool reload = horizonChanged || edited.CapacityMode != Options->CapacityMode ||
                      edited.AggregationType != Options->AggregationType || edited.Threshold != Options->Threshold ||
                      edited.LatenessThreshold != Options->LatenessThreshold;
  if (edited.AggregationType != Options->AggregationType) SetAggregateType(edited.AggregationType, false);
  if (edited.AutomaticHorizon != Options->AutomaticHorizon)
    for (TOVChartView* view : {ResourceUtilizationView, DetailedChartView}) view->SetAutomaticHorizon(edited.AutomaticHorizon);
  // Like reload, this must be worked out before CopyOptions below, which makes both sets equal and
  // would hide every difference.
  const bool redraw = edited.LatenessGranularity != Options->LatenessGranularity ||
                      edited.DetailledMode != Options->DetailledMode || edited.DetailledType != Options->DetailledType ||
                      edited.DetailledBuffer != Options->DetailledBuffer;
  // Reads the new dates before the group mode is chosen from them and before the reload uses them.
  ReadHorizon();
  CopyOptions(*EditedOptions, *Options);
  ApplyThreshold();
  ShowResourceChartLines();
  if (reload) {
    if (horizonChanged) SetGroupMode(BestGroupMode(HorizonStart, HorizonEnd));
    // Reuses the refresh path, so the page on show decides which service runs; the rest of this
    // method is then skipped.
    TransactionRefreshed();
    return;
  }
  if (redraw) {
    SetViewType(Options->DetailledType, false);
    SetViewMode(Options->DetailledMode, false);
    SetBufferMode(Options->DetailledBuffer, false);
    SetVerticalAxis(DetailledChart);
  }
  RestartChartView();
}

void TOVResourcesUtilisationAnalysistForm::TransactionRefreshed() {
  TOVDataAppletForm::TransactionRefreshed();
  if (!DataModule) return;
  // The request list and the global chart both refresh the global result. The detailed page
  // refreshes its own resource, and does nothing when none is selected.
  if (ViewPage != 2) {
    // A load that is still running is left to finish instead of being started a second time.
    if (!IsDBServiceRunning(DataModule->ResourceUtilizationService->GetService().get())) {
      SetToolbarButtonEnabledState(DetailledGraphButton, OleFalse);
      ResourceUtilizationServiceRefresh();
    }
  } else if (SelectedResourceID != COVAPIInvalidRecordID) {
    DetailledResourceUtilizationServiceRefresh(SelectedResourceID);
  }
}

// ---- toolbar and pages

void TOVResourcesUtilisationAnalysistForm::ToolbarButtonClick(int32_t cookie, bool down) {
  TOVDataAppletForm::ToolbarButtonClick(cookie, down);
  if (cookie < 0) return;
  // Handles the four show and hide buttons; a true result means that the cookie was one of them
  // and nothing else is to be done.
  if (applet_parts::ToggleTools(*this, cookie, down, {{SelectorButton, ResourcePickerAppletTool},
                                                      {LegendButton, LegendAppletTool},
                                                      {MetricsButton, MetricsAppletTool},
                                                      {SeriesDataButton, SeriesDataAppletTool}})) return;
  if (cookie == RequestButton) {
    ViewPage = 0;
    ChartPageControl->SetActivePage(DragDropInfoTabSheet);
  } else if (cookie == ResourceGraphButton) {
    // Only the press down switches the page; a report that the button has come up is ignored.
    if (down) SetResourceChartOnTop();
  } else if (cookie == DetailledGraphButton) {
    if (down) SetDetailledChartOnTop();
  } else if (cookie == GroupButton) {
    // Each click moves on to the next coarser grouping, and after the year it starts again with
    // the day.
    SetGroupMode(GroupMode >= ovgrOneYear ? ovgrOneDay : TOVGroupMode(GroupMode + 1));
  } else if (cookie == OptionsButton) {
    ShowOptionDialog();
  } else {
    for (int mode = 0; mode < 4; ++mode)
      if (cookie == GroupMenuItems[mode]) SetGroupMode(TOVGroupMode(mode));
  }
}

// ---- the loads

bool TOVResourcesUtilisationAnalysistForm::IsServiceRunning() {
  if (!DataModule) return false;
  // Either service counts, because both loads write into the same series and points datasets.
  for (TOVDBService* service : {DataModule->ResourceUtilizationService, DataModule->DetailledUtilzationService})
    if (IsDBServiceRunning(service->GetService().get())) return true;
  return false;
}

// ---- the request list

void TOVResourcesUtilisationAnalysistForm::SetRequestPending(bool value) {
  RequestPending = value;
  // The button mirrors the flag, so the flag should be changed through this method and not
  // directly.
  UpdateButton->SetEnabled(value);
}

void TOVResourcesUtilisationAnalysistForm::ClearSelection() {
  SelectedResourceID = COVAPIInvalidRecordID;
  SelectedResourceCode.clear();
}

// Looks the id up to get the code to display. An id that is not in its table is not listed and
// gives false. The code is read before the table is closed, and the table is open only for the
// look-up.
bool TOVResourcesUtilisationAnalysistForm::AddEntry(TOVRequestKind kind, int32_t id) {
  TOVTable& table = *(DataModule->*Kinds[kind].table);
  table.Open();
  QString code;
  const bool found = table.Locate(QStringLiteral("id"), OleVariant(id), {});
  if (found) code = table.FieldByName(QStringLiteral("uniqueCode"))->AsString();
  table.Close();
  return found && DragInfoListView->AddDragInfo(kind, id, code, Message(Kinds[kind].name));
}

// The order of the kinds decides the order in which entries are added: a drop starts with the
// production resources, a master's context with the site groups.
void TOVResourcesUtilisationAnalysistForm::AddEntriesFrom(IOVMasterData* master,
                                                          std::initializer_list<TOVRequestKind> kinds) {
  for (TOVRequestKind kind : kinds) {
    const int32_t count = KeyCount(master, Kinds[kind].key);
    for (int32_t i = 0; i < count; ++i) {
      const OleVariant value = ValueFor(master, Kinds[kind].key, i);
      // A value that could not be read arrives as Null and is passed over, so the remaining
      // entries are still added.
      if (!value.IsNull() && !value.IsEmpty()) AddEntry(kind, value.ToInteger());
    }
  }
}

void TOVResourcesUtilisationAnalysistForm::ResourceChartDragOver(TObject* source, bool& accept) {
  accept = false;
  try {
    // The source may be anything the user drags, so an exception while its keys are read counts as
    // a refusal instead of reaching the user during the drag.
    accept = HasObjectKeys(DraggedMasterData(source).get());
  } catch (const Exception&) {
    accept = false;
  }
}

void TOVResourcesUtilisationAnalysistForm::ResourceChartDragDrop(TObject* source, bool onChart) {
  try {
    AddEntriesFrom(DraggedMasterData(source).get(), kDropOrder);
  } catch (const Exception&) {
    // What was added so far stays.
  }
  // The flag is set through the list's OnInsert while the entries are added. A drop that adds
  // nothing therefore starts no load, unless an earlier request is still waiting.
  if (onChart && RequestPending) ResourceUtilizationServiceRefresh();
}

// A changed list makes the loaded result out of date, so the selected resource is forgotten and
// the detailed page is blocked along with marking the request. While closing, none of this is
// wanted.
void TOVResourcesUtilisationAnalysistForm::DragInfoListViewChanged() {
  if (m_closing || IsClosing) return;
  SetRequestPending(true);
  ClearSelection();
  SetToolbarButtonEnabledState(DetailledGraphButton, OleFalse);
}

void TOVResourcesUtilisationAnalysistForm::DragDropInfoPopupMenuPopup() {
  // The states are set each time the menu opens, since the selection and the entries change
  // without the menu being told.
  RequestDeleteMenuItem->SetEnabled(DragInfoListView->CountSelection() > 0);
  RequestDeleteAllMenuItem->SetEnabled(DragInfoListView->ItemCount() > 0);
}

void TOVResourcesUtilisationAnalysistForm::RequestDeleteMenuItemClick() { DragInfoListView->DeleteSelection(); }

void TOVResourcesUtilisationAnalysistForm::RequestDeleteAllMenuItemClick() {
  DragInfoListView->ClearDragInfo();
  // Set here directly, so the request becomes pending even when the list was already empty and no
  // deletion is reported.
  SetRequestPending(true);
}

void TOVResourcesUtilisationAnalysistForm::UpdateButtonClick() {
  TOVMemoryDatasetBucketer& points = *DataModule->RUPointsMemoryDataset;
  points.Close();
  // The data source is taken off while the dataset is closed, and the dataset is open again before
  // the load starts.
  points.SetDataSource(nullptr);
  points.Open();
  ResourceUtilizationServiceRefresh();
}

// ---- masters and details

void TOVResourcesUtilisationAnalysistForm::NewMasterConnecting(IOVMasterData* master) {
  TOVDataAppletForm::NewMasterConnecting(master);
  // The hosted picker connects as a master too. Without this test it would count as external and
  // hide itself.
  if (applet_parts::IsFormOfVerb(master, ResourcePickerVerbGUID)) return;
  ExternalMaster = true;
  // Remembered before the tool is hidden, so that MasterConnectionClosing can bring back the
  // user's own choice.
  PickerWasVisible = !ResourcePickerAppletTool->isHidden();
  ResourcePickerAppletTool->SetVisible(false);
  SetToolbarButtonVisibleState(SelectorButton, OleFalse);
  ResizeAllContainedForms();
}

void TOVResourcesUtilisationAnalysistForm::MasterConnectionClosing(IOVMasterData* master) {
  TOVDataAppletForm::MasterConnectionClosing(master);
  // Without an external master there is nothing to restore, and while closing no picker should be
  // hosted again.
  if (!ExternalMaster || IsClosing || m_closing) return;
  ExternalMaster = false;
  // The picker may never have been hosted, as when the form was created with the flag that
  // AfterConstruction tests.
  if (!Picker) HostResourceSelector();
  ResourcePickerAppletTool->SetVisible(PickerWasVisible);
  SetToolbarButtonVisibleState(SelectorButton, OleTrue);
  ResizeAllContainedForms();
}

void TOVResourcesUtilisationAnalysistForm::Notified(IOVMasterData* master, bool stability) {
  TOVDataAppletForm::Notified(master, stability);
  // Waits for a stable context, so intermediate steps of the master do not replace the request.
  if (!stability || !DataModule) return;
  TTraceScope trace(*this, "Notified");
  if (ContextCompare->IsSameContext(master)) return;
  // A new context makes the form follow its master again, even after the user chose a horizon that
  // ended this in UserPreferencesChange.
  SetMasterOptionsSynchronization(true);
  ClearSelection();
  AddToCompoundAppletCaption(QString());
  if (HasObjectKeys(master)) {
    // Both dates are needed; with only one of them the present horizon stays. The values are
    // truncated to whole days, as in ReadHorizon.
    if (KeyCount(master, "StartDate") > 0 && KeyCount(master, "EndDate") > 0) {
      HorizonStart = std::trunc(ValueFor(master, "StartDate").ToDouble());
      HorizonEnd = std::trunc(ValueFor(master, "EndDate").ToDouble());
      SetGroupMode(BestGroupMode(HorizonStart, HorizonEnd));
    }
    // While a load is running, the list and its data are left alone, since clearing them would
    // interfere with the rows being copied.
    if (!IsServiceRunning()) {
      DragInfoListView->ClearDragInfo();
      ResourceUtilizationClearData();
      AddEntriesFrom(master, {rkSiteGroup, rkSite, rkResourceGroup, rkProductionResource});
      // The request is only marked as pending here, which also enables the Update button.
      SetRequestPending(true);
      SetResourceChartOnTop();
    }
  } else {
    ContextCompare->Context.Clear();
    ResourceUtilizationClearData();
    // Without any object there is nothing to load, so a request that was still pending is dropped.
    SetRequestPending(false);
    SetResourceChartOnTop();
    RestartChartView();
  }
  // Stored last, for comparison with the next notification.
  ContextCompare->StoreContext(master);
}

void TOVResourcesUtilisationAnalysistForm::UpdateMasterContext() {
  ComPtr<IOVMasterData> master = GetMasterInterface();
  if (!master || !DataModule) return;
  master->Clear();
  TDataSet& points = *DataModule->RUPointsMemoryDataset;
  const bool current = points.Active() && !points.IsEmpty();
  const int32_t resource = current ? points.FieldByName(QStringLiteral("ResourceID"))->AsInteger() : 0;
  // The key is sent even without a resource, as Null. That is the case for an empty dataset, for a
  // resource id of 0 and for an aggregation type other than 2, where a point need not belong to
  // one resource.
  master->Add(QStringLiteral("BOProductionResource.Id"), 0,
              resource == 0 || AggregationType != 2 ? OleVariant::Null() : OleVariant(resource));
  TDateTime start = HorizonStart, end = HorizonEnd;
  // On the detailed page the details get just the period of the current point, from its start to
  // the start of the next group; elsewhere they get the whole horizon.
  if (ViewPage == 2 && current) {
    start = points.FieldByName(QStringLiteral("start"))->AsDateTime();
    end = GetNextGroupDate(GroupMode, start);
  }
  master->Add(QStringLiteral("StartDate"), 0, OleVariant::FromDate(start));
  master->Add(QStringLiteral("EndDate"), 0, OleVariant::FromDate(end));
  master->Add(QStringLiteral("OverloadThreshold"), 0, OleVariant(Options->Threshold));
  master->Add(QStringLiteral("CapacityMode"), 0, OleVariant(int32_t(Options->CapacityMode)));
  // Comes after all keys have been added, so the details see one complete context.
  master->NotifyDetails();
}
