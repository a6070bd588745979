/*
 * Builds the Resource Plan window and drives its cycle from a list of requested sites, groups and
 * resources to a drawn plan. Drags, a master's notification or an order drill-down fill the list;
 * CreateSOStepMetrics then starts the plan service, SOStepServiceUpdate copies its result into the
 * data module's memory datasets, and the grids and chart show those. The re-planning actions run
 * business rules in a second transaction, and a committed rule refreshes the plan's transaction,
 * which requests the plan again. Options, the horizon and the drilled order's ids are shared by
 * all these paths, so they must be set before a request starts.
 */
#include "plugins/resources_utilization_analysis/OVResourcesUtilisationConsumingSOForm_FRM.h"

#include <algorithm>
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
#include "foundation/OVDateGroup_UNT.h"
#include "framework/OVDragObject_CMP.h"
#include "framework/OVOptions_TLB.h"
#include "framework/OVRequiredKeys_UNT.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "grids/OVMemoryDatasetSorter_CMP.h"
#include "grids/OVMemoryDataset_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"
#include "platform/vcl/Help.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/supplymanagement/OVContextCompare_O.h"
#include "plugins/common/OVAppletParts_UNT.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilizationOptions_FRM.h"

namespace resource_plan_form {

using RPForm = TOVResourcesUtilisationConsumingSOForm;

// Tested in AfterConstruction. When the form carries this flag no resource picker is hosted there
// and the normal layout is not applied, which leaves the layout to DrillDownContextSetting.
const QString kDrillDownFlag = QStringLiteral("{8AB597C2-B17C-11D2-9BDD-00805F4955AC}");
// Registered as a setting name in RequiredKeys and handed back as classIndexName in
// DrillDownContextSetting, where an exact comparison selects the grid-only layout. Both places
// must keep using this constant.
const QString kStepListOnly = QStringLiteral("SOStepListOnly");
const QString kPlanSelectedView = QStringLiteral("SelectedView");
const QString kSubContractLeft = QStringLiteral("COVSubContractLeftPosition");
const QString kSubContractTop = QStringLiteral("COVSubContractTopPosition");
constexpr int32_t kPlanPrecisionPreference = 3;
constexpr int32_t kManufacturingOrderClass = 18, kProductionResourceClass = 116, kResourceGroupClass = 32,
                  kSiteClass = 40, kSiteGroupClass = 41;
constexpr int32_t kItemConstraintClass = 43, kWarehouseItemClass = 17;
const QString kInventoryProfileVerbGUID = QStringLiteral("{E688CB81-6FDE-11D1-BC42-00805F53AEEF}");
const QString kResourceUtilizationVerbGUID = QStringLiteral("{F30ED73F-6735-11D1-83A6-006097B00644}");
constexpr int32_t kPlanRequestClasses[] = {31, 32, 40, 41};  // resource, resource group, site, site group
constexpr int32_t SPlanOptionsCaption = 13951;
constexpr int32_t SPlannedDate = 13995, SDueDate = 13998;

// The kinds in image-index order: the master key, the look-up table and the kind's name.
struct TPlanKind {
  const char* key;
  // A pointer to a data module member rather than a table, because this static list exists before
  // any data module does. AddEntry resolves it against the form's current DataModule.
  TOVTable* TOVResourcesUtilisationConsumingSODataModule::*table;
  int32_t name;
  int32_t classID;
};
// Indexed directly by TOVRequestKind, so the rows must keep the order site group, site, resource
// group, production resource. The image names loaded at the end of AfterConstruction follow the
// same order; moving a row here alone would give entries the wrong table, name or picture.
const TPlanKind PlanKinds[] = {
    {"BOSiteGroup.Id", &TOVResourcesUtilisationConsumingSODataModule::SiteGroupTable, 13977, kSiteGroupClass},
    {"BOSite.Id", &TOVResourcesUtilisationConsumingSODataModule::SiteTable, 13955, kSiteClass},
    {"BOResourceGroup.Id", &TOVResourcesUtilisationConsumingSODataModule::ResourceGroupTable, 13978,
     kResourceGroupClass},
    {"BOProductionResource.Id", &TOVResourcesUtilisationConsumingSODataModule::ProductionResourceTable, 13979,
     kProductionResourceClass},
};
const char* const kManufacturingOrderKey = "BOManufacturingOrder.Id";

// The steps grid's columns and widths (0: the field's own).
const std::pair<const char*, int> kStepColumns[] = {
    {"ResourceCode", 200}, {"SiteCode", 200},    {"WarehouseItemCode", 200}, {"SOCode", 130},   {"SOStepCode", 130},
    {"StartDate", 0},      {"EndDate", 0},       {"QuantityToSupply", 0},    {"CapacityUsed", 100}, {"TotalDuration", 0},
    {"setup", 100},        {"lateness", 0},      {"AllocateCO", 0},          {"constraint", 80}, {"AltResource", 70},
    {"AltSite", 67}};
const std::pair<const char*, int> kConstraintColumns[] = {
    {"ConstraintType", 0},  {"constraintP.uniqueCode", 250},          {"requestedDate", 100}, {"availableDate", 100},
    {"usedDate", 100},      {"lateness", 75},                         {"MinimumLateness", 100},
    {"SOStepP.plannedSupplyOrderP.code", 150}, {"SOStepP.code", 150}};

// A null master and a failed call both count as zero keys, so callers can use the result as a loop
// bound or a presence test without checking the master first.
int32_t PlanKeyCount(IOVMasterData* master, const char* key) {
  int32_t count = 0;
  return master && master->Get_KeyCount(QString::fromLatin1(key), count) == S_OK ? count : 0;
}

// Gives Null when there is no master or the call fails. A successful call may still yield an empty
// variant, which is why callers that need an id test both IsNull and IsEmpty before converting.
OleVariant PlanValueFor(IOVMasterData* master, const char* key, int32_t index = 0) {
  OleVariant value;
  if (!master || master->Get_ValueForKey(QString::fromLatin1(key), index, value) != S_OK) return OleVariant::Null();
  return value;
}

bool PlanHasObjectKeys(IOVMasterData* master) {
  return std::any_of(std::begin(PlanKinds), std::end(PlanKinds),
                     [master](const TPlanKind& k) { return PlanKeyCount(master, k.key) > 0; });
}

// Half a period is of no use: a master with only a start or only an end date counts as having no
// dates, and Notified then neither changes the horizon nor accepts its objects as a request.
bool HasDates(IOVMasterData* master) {
  return PlanKeyCount(master, "StartDate") > 0 && PlanKeyCount(master, "EndDate") > 0;
}

// The plan service returns the id of its result object. A missing or null return value becomes the
// invalid record id, which CopySOStepResult receives like any other id and answers as a result
// that is not found.
int32_t PlanResultOf(TOVDBService& service) {
  ComPtr<IOVFieldValue> value = service.GetService()->Get_ReturnValue();
  return !value || value->Get_IsNull() ? COVAPIInvalidRecordID : value->Get_Value().ToInteger();
}

// Searches the grid's present columns by field name and gives null when there is none. The column
// chooser works on these same grids, so code that runs after the window is built should test the
// result, as SetDateCaptions does.
TColumn* ColumnOf(TOVChartDBGrid* grid, const char* field) {
  for (int i = 0; i < grid->Columns().Count(); ++i)
    if (grid->Columns().Items(i)->FieldName() == QLatin1String(field)) return grid->Columns().Items(i);
  return nullptr;
}

// A field that does not exist and a field without a value both come back as Null, so a caller can
// pass the result straight on as a context value but cannot tell the two cases apart.
OleVariant FieldValue(TDataSet& dataSet, const char* name) {
  TField* field = dataSet.FindField(QString::fromLatin1(name));
  return !field || field->IsNull() ? OleVariant::Null() : field->Value();
}

const TFormResourceRegistration formResource(RPForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<RPForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 900, 600);
  form.SetCaption(QStringLiteral("Resource Plan"));
});
const TOVDataAppletClassRegistration<RPForm> formOperations;

}  // namespace resource_plan_form

using namespace resource_plan_form;

// ---- the window

TOVResourcesUtilisationConsumingSOForm::TOVResourcesUtilisationConsumingSOForm(const TOVContainedFormArgs& args)
    : TOVDataAppletForm(args) {
  // The constructor makes controls and wires events only. The data sources stay without a dataset
  // until AfterConstruction has created the data module, so every handler wired here has to cope
  // with DataModule still being null.
  SeriesDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("SeriesDataSource"));
  PointsDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("PointsDataSource"));
  ConstraintDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("ConstraintDataSource"));

  ResourcePickerAppletTool = MakeAppletTool(this, this, QStringLiteral("ResourcePickerAppletTool"), alLeft, 200);
  ResourcePickerAppletHostPanel =
      applet_parts::MakePickerHostPanel(*this, ResourcePickerAppletTool, "ResourcePickerAppletHostPanel");

  SeriesDataAppletTool = MakeAppletTool(this, this, QStringLiteral("SeriesDataAppletTool"), alBottom, 150, false);
  GridPageControl = MakeControl<TPageControl>(this, SeriesDataAppletTool, QStringLiteral("GridPageControl"));
  GridPageControl->SetAlign(alClient);
  auto page = [this](TPageControl* control, const char* name, const char* caption, bool tabVisible) {
    return applet_parts::MakeTabSheet(this, control, name, caption, tabVisible);
  };
  StepsTabSheet = page(GridPageControl, "StepsTabSheet", "Supply Order Steps", true);
  ConstraintsTabSheet = page(GridPageControl, "ConstraintsTabSheet", "Planning Constraints", true);
  StepsNavigator = MakeControl<TOVDBNavigator>(this, StepsTabSheet, QStringLiteral("StepsNavigator"));
  StepsNavigator->SetAlign(alTop);
  StepsNavigator->SetDataSource(PointsDataSource);
  StepsGrid = MakeControl<TOVChartDBGrid>(this, StepsTabSheet, QStringLiteral("StepsGrid"));
  StepsGrid->SetAlign(alClient);
  StepsGrid->SetDataSource(PointsDataSource);
  ConstraintGrid = MakeControl<TOVChartDBGrid>(this, ConstraintsTabSheet, QStringLiteral("ConstraintGrid"));
  ConstraintGrid->SetAlign(alClient);
  ConstraintGrid->SetDataSource(ConstraintDataSource);

  GraphPanel = MakeControl<TPanel>(this, this, QStringLiteral("GraphPanel"));
  GraphPanel->SetAlign(alClient);
  GraphPanel->SetBevelOuter(bvNone);
  MetricsAppletTool = MakeAppletTool(this, GraphPanel, QStringLiteral("MetricsAppletTool"), alRight, 150);
  LegendAppletTool = MakeControl<TOVAppletTool>(this, GraphPanel, QStringLiteral("LegendAppletTool"));
  LegendAppletTool->SetAlign(alBottom);
  LegendAppletTool->SetHeight(30);
  ChartPageControl = MakeControl<TPageControl>(this, GraphPanel, QStringLiteral("ChartPageControl"));
  ChartPageControl->SetAlign(alClient);
  // Both chart pages are made without a visible tab. The request and graph toolbar buttons switch
  // between them in ToolbarButtonClick, which is also where pending changes are turned into a new
  // plan.
  RequestTabSheet = page(ChartPageControl, "RequestTabSheet", "Request", false);
  PlanTabSheet = page(ChartPageControl, "PlanTabSheet", "Resource Plan", false);

  DragInfoListView = MakeControl<TOVDragDropListView>(this, RequestTabSheet, QStringLiteral("DragInfoListView"));
  DragInfoListView->SetAlign(alClient);
  DragInfoListView->SetMultiSelect(true);
  ListViewImageList = new TImageList(this);
  ListViewImageList->SetName(QStringLiteral("ListViewImageList"));
  DragInfoListView->SetSmallImages(ListViewImageList);
  auto* buttonPanel = MakeControl<TPanel>(this, RequestTabSheet, QStringLiteral("UpdateButtonPanel"));
  buttonPanel->SetAlign(alBottom);
  buttonPanel->SetHeight(33);
  buttonPanel->SetBevelOuter(bvNone);
  UpdateButton = MakeControl<TButton>(this, buttonPanel, QStringLiteral("UpdateButton"), 4, 4, 75, 25);
  UpdateButton->SetCaption(QStringLiteral("Update"));
  UpdateButton->SetHint(QStringLiteral("Update Order Lateness Information."));
  UpdateButton->SetEnabled(false);
  UpdateButton->OnClick = [this](TObject*) { CreateSOStepMetrics(); };

  GanttChart = MakeControl<TOVChart>(this, PlanTabSheet, QStringLiteral("GanttChart"));
  GanttChart->SetAlign(alClient);
  ChartLegend = MakeControl<TOVChartLegend>(this, LegendAppletTool, QStringLiteral("ChartLegend"));
  ChartLegend->SetAlign(alClient);
  ChartLegend->SetChart(GanttChart);
  StepsGrid->SetChart(GanttChart);

  GanttChart->OnDragOver = DragInfoListView->OnDragOver = [this](TObject*, TObject* source, int, int, TDragState,
                                                                  bool& accept) { DragOver(source, accept); };
  // The two drop targets share the acceptance test but not the effect: a drop on the chart
  // requests the plan at once, while a drop on the list only marks it as pending, so that several
  // objects can be collected before one request.
  GanttChart->OnDragDrop = [this](TObject*, TObject* source, int, int) { DragDrop(source, true); };
  DragInfoListView->OnDragDrop = [this](TObject*, TObject* source, int, int) { DragDrop(source, false); };
  // Insertions and deletions both make the shown plan outdated. The closing tests keep items that
  // go away with the window from reaching the update button while the controls are being taken
  // down.
  DragInfoListView->OnInsert = DragInfoListView->OnDeletion = [this](TObject*, QTreeWidgetItem*) {
    if (!m_closing && !IsClosing) SetUpdatePending(true);
  };
  // A data change event without a field means that the record as a whole changed, for instance by
  // scrolling; one with a field is an edit of that field. Only the first kind needs the
  // constraints loaded again.
  PointsDataSource->OnDataChange = [this](TObject*, TField* field) {
    if (!field) StepsDataChange();
  };
  ConstraintDataSource->OnDataChange = [this](TObject*, TField* field) {
    if (!field) PublishContext();
  };

  for (TOVAppletTool* tool : {ResourcePickerAppletTool, SeriesDataAppletTool, MetricsAppletTool, LegendAppletTool})
    tool->SetCaption(QString());

  // The default sizes 200, 150 and 30 repeat those given to the tools above. Change them in both
  // places, or the layout will differ between a window with stored values and one without.
  IniOut = applet_parts::MakeIniOut(this, "IniOut",
      {"ResourcePickerAppletTool;Width;200;;;0;0", "MetricsAppletTool;Visible;True;;;0;0",
       "MetricsAppletTool;Width;150;;;0;0", "LegendAppletTool;Visible;True;;;0;0", "LegendAppletTool;Height;30;;;0;0",
       "SeriesDataAppletTool;Visible;False;;;0;0", "SeriesDataAppletTool;Height;150;;;0;0"});
  BuildMenus();
}

TOVResourcesUtilisationConsumingSOForm::~TOVResourcesUtilisationConsumingSOForm() {
  // Set before anything is released, so that a handler triggered by the steps below finds the flag
  // and returns.
  m_closing = true;
  // These handlers are lambdas holding this form. They are taken off before the controls go, since
  // an event raised later would run on a form whose members are already destroyed.
  ResourcePickerAppletTool->OnResize = nullptr;
  ResourcePickerAppletHostPanel->OnResize = nullptr;
  DragInfoListView->OnInsert = DragInfoListView->OnDeletion = nullptr;
  PointsDataSource->OnDataChange = ConstraintDataSource->OnDataChange = nullptr;
  for (TDataSource* source : {SeriesDataSource, PointsDataSource, ConstraintDataSource}) source->SetDataSet(nullptr);
  Picker.Reset();
  ColorOptions.Reset();
  HorizonOptions.Reset();
}

// The order of the steps matters here. The option objects and the horizon and color services come
// first, then the data module, then the grids and the chart that need its datasets, and only then
// LoadClassContext, which needs all of them. Publishing comes last, once m_loading is off.
void TOVResourcesUtilisationConsumingSOForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  TraceLine("Create", " : Entering");
  HelpContext = 10000;
  ::SetHelpContext(this, HelpContext);
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  PreferencesService = browser ? browser.Query<IOVPreferencesService>() : nullptr;
  const bool drillDown = HasCreationFlag(kDrillDownFlag);
  // Keeps the last master context in terms of these keys, so that Notified can leave early when a
  // notification brings the same order, objects and dates and does not run the plan service again
  // for nothing.
  ContextCompare = std::make_unique<TOVContextCompare>();
  ContextCompare->Keys << QString::fromLatin1(kManufacturingOrderKey);
  for (const char* key : {"BOProductionResource.Id", "BOResourceGroup.Id", "BOSite.Id", "BOSiteGroup.Id", "StartDate",
                          "EndDate"})
    ContextCompare->Keys << QString::fromLatin1(key);
  Options = std::make_unique<TOVConsumingSOCallBack>();
  EditedOptions = std::make_unique<TOVConsumingSOCallBack>();
  UpdatePending = false;

  // The two verbs run on this form before its controller is asked for the horizon and color
  // interfaces. Without a browser, or when a verb is unavailable, the pointers may stay null, and
  // for that reason later uses test them first.
  ComPtr<IOVContainerForm> self = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
  if (browser)
    for (const QString& verb : {HorizonServiceVerbGUID, ColorServiceVerbGUID})
      if (browser->IsVerbAvailable(verb, GetDocumentForm().get())) browser->ExecuteVerb(verb, self.get());
  HorizonOptions = QueryTo<IOVHorizonOptions>(FormControler()->GetUnknown());
  ColorOptions = QueryTo<IOVColorOptions>(FormControler()->GetUnknown());
  if (ColorOptions) {
    ColorOptions->RegisterColor(QStringLiteral("CalendarColor"), Message(13982), 12632256, false, 0);
    for (const char* key :
         {"{F4C366AA-175E-11D3-8447-006097B00644}", "{F4C366AB-175E-11D3-8447-006097B00644}",
          "{F4C366AC-175E-11D3-8447-006097B00644}", "{1E6F6B63-4C32-11D4-9A8F-0004AC968517}",
          "{41724CFA-1756-11D3-8448-006097B00644}", "{41724CFB-1756-11D3-8448-006097B00644}",
          "{41724CFC-1756-11D3-8448-006097B00644}", "{F4C366B0-175E-11D3-8447-006097B00644}",
          "{F4C366B1-175E-11D3-8447-006097B00644}", "{F4C366B2-175E-11D3-8447-006097B00644}",
          "{F4C366B3-175E-11D3-8447-006097B00644}", "{1EC5255B-179C-11D3-8448-006097B00644}",
          "{1EC5255C-179C-11D3-8448-006097B00644}", "{1EC52560-179C-11D3-8448-006097B00644}",
          "{1EC52561-179C-11D3-8448-006097B00644}"})
      ColorOptions->RegisterColor(QString::fromLatin1(key), QString(), clBlack, true, 0);
  }

  // The toolbar: four toggles, the exclusive request and graph pages, the re-planning actions and the options.
  auto toggle = [this, drillDown](const char* bitmap, int32_t hint, bool down) {
    return applet_parts::AddToolbarToggle(*this, bitmap, Message(hint), down, !drillDown);
  };
  SelectorButton = toggle("COVBMP_CMN_TREE_VIEW", 13907, true);
  LegendButton = toggle("COVBMP_CMN_LEGEND", 13908, true);
  MetricsButton = toggle("COVBMP_CMN_METRICS", 13909, true);
  SeriesDataButton = toggle("COVBMP_CMN_SERIES_DATA", 13928, false);
  StartToolbarButtonGroup(false);
  RequestButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_RUG_PLAN_REQUEST")), Message(13972), 4);
  GraphButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_RUG_PLAN_GRAPH")), Message(13973), 4);
  EndToolbarButtonGroup();
  SetToolbarButton(RequestButton, !drillDown, true, false);
  SetToolbarButton(GraphButton, !drillDown, true, true);
  auto action = [this](const char* bitmap, int32_t hint) {
    const int32_t cookie = AddToolbarButton(OleVariant(QString::fromLatin1(bitmap)), Message(hint), 2);
    SetToolbarButton(cookie, true, false, false);
    return cookie;
  };
  SubContractButton = action("COVBMP_RUG_SUBCONTRACT", 13927);
  AltSiteButton = action("COVBMP_RUG_ALT_SITE", 13926);
  AltResourceButton = action("COVBMP_RUG_ALT_RSC", 13925);
  IBORButton = action("COVBMP_RUG_IBOR", 13974);
  OptionsButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_OPTIONS")), Message(13916), 6);
  SetToolbarButton(OptionsButton, true, true, false);
  ChartPageControl->SetActivePage(PlanTabSheet);

  if (!drillDown) HostResourceSelector();
  // DataModule is non-null from here until BeforeClose frees it. LoadClassContext can be reached
  // earlier through the inherited construction and returns then because of this pointer.
  DataModule = TDataModule::Create<TOVResourcesUtilisationConsumingSODataModule>(this);
  // A refresh of the plan's transaction is the signal to request the plan again. CommitRule relies
  // on this: it refreshes the transaction and does not call CreateSOStepMetrics itself.
  DataModule->NoCommitTransaction->OnAfterRefresh = [this](TOVBaseTransaction*) { HandleServiceTransactionRefresh(); };
  DataModule->CommitTransaction->OnAfterRollback = [this](TOVReadWriteTransaction*) { HandleBRAfterRollBack(); };
  DataModule->ClearAll();
  SeriesDataSource->SetDataSet(DataModule->RPSeriesMemoryDataset);
  PointsDataSource->SetDataSet(DataModule->RPPointsMemoryDataset);
  ConstraintDataSource->SetDataSet(DataModule->StepConstraintTable);
  BuildGrids();
  BuildGantt();
  BuildLookupDialogs();
  LoadClassContext();
  // Must run while m_loading is still set, because SetStepListOnly would otherwise replace the
  // stored height of the data tool with half the height of a window that has no size yet.
  if (!drillDown) SetStepListOnly(false);
  ReadDurationPrecision();
  // The position of an image in this list is the kind number that AddEntry passes for a new entry,
  // so the order has to match PlanKinds.
  for (const char* image : {"COVBMP_CLASS_SITE_GROUP", "COVBMP_CLASS_SITE", "COVBMP_CLASS_RESOURCE_GROUP",
                            "COVBMP_CLASS_PRODUCTION_RESOURCE"})
    AddImageToList(ListViewImageList, QString::fromLatin1(image), nullptr);
  // PublishContext returns as long as this flag is set, which holds back the half-built contexts
  // that data events would cause during the steps above. It has to be cleared before the first
  // deliberate call below.
  m_loading = false;
  PublishContext();
  UpdateToolBarButton();
  SetDateCaptions();
  TraceLine("Create", " : Exiting");
}

void TOVResourcesUtilisationConsumingSOForm::BuildMenus() {
  auto menu = [this](const char* name) {
    auto* made = new TPopupMenu(this);
    made->SetName(QString::fromLatin1(name));
    return made;
  };
  auto item = [this](TMenuItem* parent, const char* name, const QString& caption, std::function<void()> click) {
    auto* made = new TMenuItem(this);
    made->SetName(QString::fromLatin1(name));
    made->SetCaption(caption);
    if (click) made->OnClick = [click](TObject*) { click(); };
    parent->Add(made);
    return made;
  };
  PlanPopupMenu = menu("PlanPopupMenu");
  ViewMenuItem = item(PlanPopupMenu->Items(), "ViewMenuItem", QStringLiteral("View"), {});
  // Each caption is paired with its view number, and the numbers do not follow the menu order:
  // Setup is the second item but stands for view 3, and Operation is the seventh but stands for
  // view 1.
  const std::pair<const char*, int32_t> views[] = {{"Resource", 0},        {"Setup", 3},           {"Lateness", 4},
                                                   {"Supply Order Status", 5}, {"Allocation Type", 6}, {"Constraint", 7},
                                                   {"Operation", 1},       {"Item", 2}};
  for (const auto& [caption, view] : views) {
    TMenuItem* made = item(ViewMenuItem, "", QString::fromLatin1(caption), [this, v = view] { ChangeView(v); });
    // The tag holds the view number, not the position in the menu, so a lookup of the current
    // view's item has to go by tag.
    made->SetTag(view);
    made->SetRadioItem(true);
    made->SetChecked(view == 0);
  }
  SubContractMenuItem =
      item(PlanPopupMenu->Items(), "SubContractMenuItem", QStringLiteral("Subcontract..."), [this] { SubContract(); });
  AltSiteMenuItem =
      item(PlanPopupMenu->Items(), "AltSiteMenuItem", QStringLiteral("Alternative Site..."), [this] { AltSite(); });
  AltResourceMenuItem = item(PlanPopupMenu->Items(), "AltResourceMenuItem", QStringLiteral("Alternative Resource..."),
                             [this] { AltResource(); });
  for (TMenuItem* action : {SubContractMenuItem, AltSiteMenuItem, AltResourceMenuItem}) action->SetEnabled(false);
  PlanPopupMenu->OnPopup = [this](TObject*) { PlanPopupMenuPopup(); };

  StepsPopupMenu = menu("StepsPopupMenu");
  // The dialog is created later, in BuildGrids; the handler reads the member only when clicked.
  // Page 0 is the steps grid and page 1 the constraints grid, following the order in which
  // BuildGrids adds the links.
  item(StepsPopupMenu->Items(), "StepsColumnSelectorMenuItem", QStringLiteral("Column Selector..."),
       [this] { ColumnChooserDialog->Execute(0); });
  StepsGrid->SetPopupMenu(StepsPopupMenu);
  ConstraintPopupMenu = menu("ConstraintPopupMenu");
  item(ConstraintPopupMenu->Items(), "ConstraintColumnSelectorMenuItem", QStringLiteral("Column Selector..."),
       [this] { ColumnChooserDialog->Execute(1); });
  ConstraintGrid->SetPopupMenu(ConstraintPopupMenu);

  RequestPopupMenu = menu("RequestPopupMenu");
  RequestDeleteMenuItem =
      item(RequestPopupMenu->Items(), "RequestDeleteMenuItem", QStringLiteral("Remove"), [this] { RequestDeleteMenuItemClick(); });
  RequestDeleteAllMenuItem = item(RequestPopupMenu->Items(), "RequestDeleteAllMenuItem", QStringLiteral("Remove All"),
                                  [this] { RequestDeleteAllMenuItemClick(); });
  RequestPopupMenu->OnPopup = [this](TObject*) { RequestPopupMenuPopup(); };
  DragInfoListView->SetPopupMenu(RequestPopupMenu);
}

void TOVResourcesUtilisationConsumingSOForm::BuildGrids() {
  auto columns = [this](TOVChartDBGrid* grid, TDataSet* dataSet, const auto& list) {
    TDBGridOptions options = grid->Options();
    options.Include(dgRowSelect);
    options.Exclude(dgEditing);
    grid->SetOptions(options);
    grid->SetReadOnly(true);
    grid->Columns().Clear();
    // Marks the emptied column list as customized, so the grid shows the columns added below
    // instead of deriving one from every field of the dataset.
    grid->Columns().SetState(csCustomized);
    for (const auto& [name, width] : list) {
      TColumn* column = grid->Columns().Add();
      column->SetFieldName(QString::fromLatin1(name));
      if (width > 0) column->SetWidth(width);
      // The title comes from the field's display label when the dataset knows the field; otherwise
      // the column keeps its own default title. SetDateCaptions later overrides the titles of the
      // two date columns.
      if (TField* field = dataSet->FindField(column->FieldName())) column->Title().SetCaption(field->DisplayLabel());
    }
  };
  columns(StepsGrid, DataModule->RPPointsMemoryDataset, kStepColumns);
  // Must follow the call above, which has just given this column the field's own label. The column
  // certainly exists here because it is part of kStepColumns.
  ColumnOf(StepsGrid, "QuantityToSupply")->Title().SetCaption(QStringLiteral("Remaining Quantity"));
  columns(ConstraintGrid, DataModule->StepConstraintTable, kConstraintColumns);
  StepsSorter = new TOVMemoryDatasetSorter(this);
  StepsSorter->SetName(QStringLiteral("StepsSorter"));
  StepsGrid->SetSortHandler(StepsSorter);

  const struct {
    const char* name;
    const char* caption;
    const char* field;
    TOVCompareCondition condition;
    const char* valueField;
  } rules[] = {
      {"MoreSetupThanProductionRule", "More setup than production", "setup", ovccGE, "Production"},
      {"LateRule", "Late", "lateness", ovccGT, ""},
  };
  StepsNavigator->SetVisible({nbFirst, nbPrior, nbNext, nbLast, nbPost, nbCancel, nbRefresh});
  StepsNavigator->SetShowRules(true);
  for (const auto& spec : rules) {
    TOVDBNavigatorRule* rule = StepsNavigator->Rules().Add();
    rule->SetName(QString::fromLatin1(spec.name));
    rule->SetCaption(QString::fromLatin1(spec.caption));
    rule->SetField(QString::fromLatin1(spec.field));
    rule->SetCondition(spec.condition);
    // A rule with a value field compares two fields of the same step, one without compares with
    // the constant 0. A step with setup 3 and Production 2 therefore meets the first rule, and a
    // step with lateness 0 does not meet the second, as that test is strictly greater.
    if (*spec.valueField)
      rule->SetValueField(QString::fromLatin1(spec.valueField));
    else
      rule->SetValue(OleVariant(0));
    rule->SetRulesTest(ovctAND);
    rule->SetEnabled(true);
  }
  StepsNavigator->UpdateRuleGroup(false);

  ColumnChooserDialog = new TOVColumnChooserDialog(this);
  ColumnChooserDialog->SetName(QStringLiteral("ColumnChooserDialog"));
  ColumnChooserDialog->Captions().Set(ovccDialog, QStringLiteral("Column Selector"));
  // The order of these links gives the page numbers that the two column selector menu items pass
  // to Execute.
  for (const auto& [grid, caption] : {std::pair{StepsGrid, "Supply Order Steps"}, std::pair{ConstraintGrid, "Planning Constraints"}}) {
    TOVDBGridLink* link = ColumnChooserDialog->DBGridLinks().Add();
    link->SetDBGrid(grid);
    link->SetTabCaption(QString::fromLatin1(caption));
  }
}

// Runs the picker's verb inside this form; GetContainedFormWinControlByGUID supplies the panel for
// it. If the verb gives no picker interface, Picker stays null, the plan works without it, and
// MasterConnectionClosing tries again when an external master leaves.
void TOVResourcesUtilisationConsumingSOForm::HostResourceSelector() {
  ComPtr<IUnknown> unknown = applet_parts::ExecuteVerbInForm(*this, ResourcePickerVerbGUID);
  Picker = unknown ? unknown.Query<IOVPickerAppletForm>() : nullptr;
  if (!Picker) return;
  Picker->Set_DragEnabled(OleTrue);
  Picker->Set_MultiSelect(OleTrue);
  Picker->Set_SelectorFlag(OleTrue);
  Picker->AddView(QStringLiteral("RP_Mode_ProductionOnly"));
  ResizeAllContainedForms();
}

QString TOVResourcesUtilisationConsumingSOForm::Message(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

void TOVResourcesUtilisationConsumingSOForm::TraceLine(const char* method, const char* what) {
  if (ComPtr<IOVTraceService> trace = GetTraceService())
    trace->Trace(4, ClassName() + u'.' + QLatin1StringView(method) + QLatin1StringView(what));
}

// Takes the window apart in dependency order. The chart is cleared while its data still exists,
// the transaction handlers are removed so that freeing the module cannot start a new request, and
// the data sources let go of the datasets before these are destroyed with the module.
void TOVResourcesUtilisationConsumingSOForm::BeforeClose() {
  m_closing = true;
  TOVDataAppletForm::BeforeClose();
  ClearChart();
  if (DataModule) {
    DataModule->NoCommitTransaction->OnAfterRefresh = nullptr;
    DataModule->CommitTransaction->OnAfterRollback = nullptr;
    for (TDataSource* source : {SeriesDataSource, PointsDataSource, ConstraintDataSource}) source->SetDataSet(nullptr);
    DataModule->Free();
    DataModule = nullptr;
  }
}

// ---- the framework's slots

void TOVResourcesUtilisationConsumingSOForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  applet_parts::AddRequiredClasses(list, {"BOSpecializedOperation", "BOPotentialResource", "BOProductionResource",
                                          "BOSiteGroup", "BOSite", "BOResourceGroup", "BOWarehouse",
                                          "BOPlanningConstraint", "BOWarehouseItem", "BOOperationStep",
                                          "BOSOStepDemandTransaction", "BOManufacturingOrder", "BODistributionProcess",
                                          "BOResourceAssignment"});
}

void TOVResourcesUtilisationConsumingSOForm::RequiredServices(TOVRequiredServicesList& list) {
  TOVDataAppletForm::RequiredServices(list);
  for (const char* service : {"Resource Utilization SOStep Metrics", "BR: Change Resource Assign To MO Step",
                              "BR: Transfer Supply Order To Another Site",
                              "BR: Delete the specialized operation of MO Step", "BR: Subcontract MO Step",
                              "Resource Change"})
    list.Add(QString::fromLatin1(service), false);
}

void TOVResourcesUtilisationConsumingSOForm::RequiredGUIDs(QStringList& list) {
  TOVDataAppletForm::RequiredGUIDs(list);
  list << ResourcePickerVerbGUID << HorizonServiceVerbGUID << HorizonOptionsPageVerbGUID << ColorServiceVerbGUID
       << ColorOptionsPageVerbGUID;
}

// Declares ten key combinations: five object classes, each once for the normal window and once for
// the step list alone. An object needs its id and both dates, while an order needs only its id
// because LoadManufacturingOrder takes the dates from the order itself.
void TOVResourcesUtilisationConsumingSOForm::RequiredKeys(TOVRequiredKeysList& list) {
  TOVDataAppletForm::RequiredKeys(list);
  const struct {
    const char* key;
    OleVariant objectClass;
    int32_t caption;
  } objects[] = {
      {kManufacturingOrderKey, OleVariant(QStringLiteral("BOManufacturingOrder")), 13930},
      {"BOProductionResource.Id", OleVariant(QStringLiteral("BOProductionResource")), 13931},
      {"BOResourceGroup.Id", OleVariant(QStringLiteral("BOResourceGroup")), 13932},
      {"BOSite.Id", OleVariant(QStringLiteral("BOSite")), 13933},
      {"BOSiteGroup.Id", OleVariant(QStringLiteral("BOSiteGroup")), 13934},
  };
  for (const QString& setting : {QString(), kStepListOnly})
    for (const auto& object : objects) {
      list.StartNewImage();
      list.Add(QString::fromLatin1(object.key), 0);
      // This compares pointers, not text. It works because the first row of the table stores the
      // same constant; a row that spelled out the key as a literal of its own would not be sure to
      // match.
      if (object.key != kManufacturingOrderKey) {
        list.Add(QStringLiteral("StartDate"), 0);
        list.Add(QStringLiteral("EndDate"), 0);
      }
      // The order's step list names the order class by its id.
      const OleVariant objectClass =
          setting.isEmpty() || object.key != kManufacturingOrderKey ? object.objectClass : OleVariant(kManufacturingOrderClass);
      // The captions for the step list lie five message ids above the normal ones: the order uses
      // 13930 and 13935, the site group 13934 and 13939. A sixth object class would make the two
      // ranges collide.
      list.AddEx(objectClass, setting, object.caption + (setting.isEmpty() ? 0 : 5), 5, true, false);
    }
}

TWinControl* TOVResourcesUtilisationConsumingSOForm::GetContainedFormWinControlByGUID(const QString& guid) {
  if (guid.compare(ResourcePickerVerbGUID, Qt::CaseInsensitive) == 0) return ResourcePickerAppletHostPanel;
  return TOVDataAppletForm::GetContainedFormWinControlByGUID(guid);
}

// Called with the class and setting the user drilled down by. The class id is kept because
// Notified uses it to decide whether to read an order, one kind of object or all four kinds.
void TOVResourcesUtilisationConsumingSOForm::DrillDownContextSetting(IOVMasterData* master, int32_t classType,
                                                                   const QString& classIndexName) {
  TOVDataAppletForm::DrillDownContextSetting(master, classType, classIndexName);
  DrillDownClassID = classType;
  DrillDownSetting = classIndexName;
  SetStepListOnly(classIndexName == kStepListOnly);
}

// ---- options and what is kept

void TOVResourcesUtilisationConsumingSOForm::ReadLatenessPreferences(TOVConsumingSOCallBack& options) {
  ReadLatenessDays(PreferencesService.get(), options.LatenessThreshold, options.LatenessGranularity);
}

// The current precision is what remains when there is no preferences service. A stored text that
// is not a number converts to 0 decimals. The data module gets its own copy, since it formats the
// duration texts.
void TOVResourcesUtilisationConsumingSOForm::ReadDurationPrecision() {
  QString precision = QString::number(DurationPrecision);
  if (PreferencesService)
    PreferencesService->GetPreferenceDef(OleVariant(kPlanPrecisionPreference), QStringLiteral("2"), precision);
  DurationPrecision = precision.toInt();
  if (DataModule) DataModule->DurationPrecision = DurationPrecision;
}

void TOVResourcesUtilisationConsumingSOForm::LoadClassContext() {
  TOVDataAppletForm::LoadClassContext();
  if (!Options || !DataModule) return;  // (the inherited construction's call: nothing to read into yet)
  ReadLatenessPreferences(*Options);
  DataModule->OnTimeTolerance = Options->LatenessThreshold;
  Options->Load(*this);
  SelectedView = ReadPersistentPropertyWithDefault(kPlanSelectedView, OleVariant(0)).ToInteger();
  SubContractLeft = ReadPersistentPropertyWithDefault(kSubContractLeft, OleVariant(10)).ToInteger();
  SubContractTop = ReadPersistentPropertyWithDefault(kSubContractTop, OleVariant(10)).ToInteger();
  // The stored horizon and color settings must be loaded before the horizon is read two lines
  // below, or the window would start with the services' own values instead of the user's.
  for (IUnknown* options : {static_cast<IUnknown*>(HorizonOptions.get()), static_cast<IUnknown*>(ColorOptions.get())})
    if (ComPtr<IOVOptions> stored = options ? QueryTo<IOVOptions>(options) : nullptr) stored->LoadFromRegistry();
  if (HorizonOptions) SetHorizon(HorizonOptions->Get_StartDate(), HorizonOptions->Get_EndDate());
  // Both option objects start out equal, so the first UserPreferencesChange reports only what has
  // really been edited since.
  EditedOptions->Assign(Options.get());
  if (Picker) Picker->Set_SelectedView(SelectedView);
}

void TOVResourcesUtilisationConsumingSOForm::SaveClassContext() {
  TOVDataAppletForm::SaveClassContext();
  if (!Options) return;
  // An external master writes its own dates into the horizon options through SetAbsoluteHorizon.
  // Saving is skipped while it is connected, so those dates do not replace the user's stored
  // horizon, which MasterConnectionClosing loads back.
  if (HorizonOptions && !ExternalMaster)
    if (ComPtr<IOVOptions> stored = QueryTo<IOVOptions>(HorizonOptions.get())) stored->SaveToRegistry();
  if (ColorOptions)
    if (ComPtr<IOVOptions> stored = QueryTo<IOVOptions>(ColorOptions.get())) stored->SaveToRegistry();
  WritePersistentProperty(kPlanSelectedView, OleVariant(SelectedView));
  WritePersistentProperty(kSubContractLeft, OleVariant(SubContractLeft));
  WritePersistentProperty(kSubContractTop, OleVariant(SubContractTop));
  Options->Save(*this);
}

void TOVResourcesUtilisationConsumingSOForm::FormCloseQuery(TObject* sender, bool& canClose) {
  TOVDataAppletForm::FormCloseQuery(sender, canClose);
  // The picker's view is read while the picker still exists; SaveClassContext then writes the
  // remembered number without needing the picker.
  if (Picker && !IsClosing) SelectedView = Picker->Get_SelectedView();
}

void TOVResourcesUtilisationConsumingSOForm::ShowOptionDialog() {
  // The dialog works on a copy, and copying afresh on every opening drops edits left from an
  // earlier one. Options keeps the values in effect, so UserPreferencesChange can compare the two.
  EditedOptions->Assign(Options.get());
  EditedOptions->ChartPagesVisible = !GraphPanel->isHidden();
  applet_parts::ShowModalDialog<TOVConsumingSOOptionsForm>(*this, Message(SPlanOptionsCaption), EditedOptions.get());
}

// Applies edited options at the lowest cost. A changed horizon, capacity mode or lateness
// threshold alters the plan itself and needs a new service run; any other change only redraws what
// is already in the memory datasets.
void TOVResourcesUtilisationConsumingSOForm::UserPreferencesChange() {
  TOVDataAppletForm::UserPreferencesChange();
  if (!DataModule || !Options) return;
  ReadDurationPrecision();
  ReadLatenessPreferences(*EditedOptions);
  const bool horizonChanged = HorizonOptions && HorizonOptions->Get_HasChanged();
  // Worked out before the setters below run, because they write into Options and would make the
  // comparisons equal.
  const bool reload = horizonChanged || EditedOptions->CapacityMode != Options->CapacityMode ||
                      EditedOptions->LatenessThreshold != Options->LatenessThreshold;
  if (reload && ExternalMaster) SetMasterOptionsSynchronization(false);
  if (EditedOptions->ShowConstraints != Options->ShowConstraints) RemoveConstraintLines();
  if (HorizonOptions) SetHorizon(HorizonOptions->Get_StartDate(), HorizonOptions->Get_EndDate());
  // The setters must come before the Assign. Each returns at once when Options already holds the
  // value, so after an Assign a threshold going from 1 to 3 would no longer reach the data
  // module's OnTimeTolerance.
  SetCapacityMode(EditedOptions->CapacityMode);
  SetLatenessThreshold(EditedOptions->LatenessThreshold);
  Options->Assign(EditedOptions.get());
  SetDateCaptions();
  if (reload) {
    ClearAll();
    CreateSOStepMetrics();
    return;
  }
  if (DataModule->RPPointsMemoryDataset->Active()) RefreshGantt();
  UpdateLeftAxisLabels();
}

// The horizon lives here and in the data module and both copies are written together. The horizon
// options are a third holder that this method leaves alone; SetAbsoluteHorizon writes those.
void TOVResourcesUtilisationConsumingSOForm::SetHorizon(TDateTime start, TDateTime end) {
  HorizonStart = start;
  HorizonEnd = end;
  if (DataModule) {
    DataModule->HorizonStart = start;
    DataModule->HorizonEnd = end;
  }
}

// Writes fixed dates into the horizon options and refreshes them, without touching HorizonStart
// and HorizonEnd. Callers pair it with SetHorizon so that both hold the same period.
void TOVResourcesUtilisationConsumingSOForm::SetAbsoluteHorizon(TDateTime start, TDateTime end) {
  if (!HorizonOptions) return;
  HorizonOptions->Set_Mode(0);
  HorizonOptions->Set_AbsoluteStart(start);
  HorizonOptions->Set_AbsoluteEnd(end);
  if (ComPtr<IOVOptions> options = QueryTo<IOVOptions>(HorizonOptions.get())) options->Refresh();
}

void TOVResourcesUtilisationConsumingSOForm::SetCapacityMode(uint8_t mode) {
  if (Options->CapacityMode == mode) return;
  Options->CapacityMode = mode;
  SetDateCaptions();
}

void TOVResourcesUtilisationConsumingSOForm::SetLatenessThreshold(int32_t days) {
  if (Options->LatenessThreshold == days) return;
  Options->LatenessThreshold = days;
  DataModule->OnTimeTolerance = days;
}

// Names the dates after the capacity mode: planned dates for mode 1, due dates for any other mode
// or when there are no options yet.
void TOVResourcesUtilisationConsumingSOForm::SetDateCaptions() {
  const bool finite = Options && Options->CapacityMode == 1;
  GanttChart->BottomAxis()->Title().Caption = Message(finite ? SPlannedDate : SDueDate);
  // The start and end captions follow their base message directly: 13996 and 13997 for planned
  // dates, 13999 and 14000 for due dates. A column that is not in the grid is skipped.
  for (const auto& [field, offset] : {std::pair{"StartDate", 1}, std::pair{"EndDate", 2}})
    if (TColumn* column = ColumnOf(StepsGrid, field))
      column->Title().SetCaption(Message((finite ? SPlannedDate : SDueDate) + offset));
  GanttChart->update();
}

// ---- toolbar and layout

void TOVResourcesUtilisationConsumingSOForm::ToolbarButtonClick(int32_t cookie, bool down) {
  TOVDataAppletForm::ToolbarButtonClick(cookie, down);
  if (cookie < 0) return;
  // True when the click belonged to one of the four tool toggles and has been dealt with, so the
  // chain below sees only the page, action and options buttons.
  if (applet_parts::ToggleTools(*this, cookie, down, {{SelectorButton, ResourcePickerAppletTool},
                                                      {LegendButton, LegendAppletTool},
                                                      {MetricsButton, MetricsAppletTool},
                                                      {SeriesDataButton, SeriesDataAppletTool}})) return;
  if (cookie == RequestButton) {
    ChartPageControl->SetActivePage(RequestTabSheet);
  } else if (cookie == GraphButton) {
    ChartPageControl->SetActivePage(PlanTabSheet);
    // Going back to the graph is an implicit update: if the list changed while the request page
    // was open, the plan is requested now, so the chart does not show a plan for an older list.
    if (UpdatePending) CreateSOStepMetrics();
  } else if (cookie == SubContractButton) {
    SubContract();
  } else if (cookie == AltSiteButton) {
    AltSite();
  } else if (cookie == AltResourceButton) {
    AltResource();
  } else if (cookie == IBORButton) {
    IBOR();
  } else if (cookie == OptionsButton) {
    ShowOptionDialog();
  }
}

// Switches between the full window and the steps grid alone. The graph panel gives up its client
// alignment and is hidden before the data tool takes the whole area; the other branch works the
// opposite way and shares the height between them.
void TOVResourcesUtilisationConsumingSOForm::SetStepListOnly(bool value) {
  StepListOnly = value;
  for (int32_t cookie : {MetricsButton, LegendButton, SeriesDataButton, RequestButton, GraphButton})
    SetToolbarButtonVisibleState(cookie, value ? OleFalse : OleTrue);
  if (value) {
    GraphPanel->SetAlign(alTop);
    GraphPanel->SetVisible(false);
    SeriesDataAppletTool->SetAlign(alClient);
    SeriesDataAppletTool->SetVisible(true);
    GridPageControl->SetActivePage(StepsTabSheet);
  } else {
    SeriesDataAppletTool->SetAlign(alBottom);
    // (while the applet is made it has no size yet: the stored height stays)
    if (!m_loading) SeriesDataAppletTool->SetHeight(std::max(1, height() / 2));
    GraphPanel->SetAlign(alClient);
    GraphPanel->SetVisible(true);
  }
  ResizeAllContainedForms();
}

// The flag and the button go together, so change the flag only through here. The flag decides
// whether the graph button requests a plan, and the button offers the same by hand.
void TOVResourcesUtilisationConsumingSOForm::SetUpdatePending(bool value) {
  UpdatePending = value;
  UpdateButton->SetEnabled(value);
}

// ---- the request list

bool TOVResourcesUtilisationConsumingSOForm::AddEntry(TOVRequestKind kind, int32_t id) {
  // The kind picks the table, which is opened just for this lookup. The code is read before the
  // table closes, since the current record is gone afterwards. An unknown id or one already in the
  // list adds nothing and returns false, which callers take as nothing new to plan.
  TOVTable& table = *(DataModule->*PlanKinds[kind].table);
  table.Open();
  QString code;
  const bool found = table.Locate(QStringLiteral("id"), OleVariant(id), {});
  if (found) code = table.FieldByName(QStringLiteral("uniqueCode"))->AsString();
  table.Close();
  if (!found || DragInfoListView->FindDragInfoIndexWithID(id) >= 0) return false;
  return DragInfoListView->AddDragInfo(kind, id, code, Message(PlanKinds[kind].name));
}

bool TOVResourcesUtilisationConsumingSOForm::AddRequestsFromContext(IOVMasterData* master, TOVRequestKind kind) {
  bool added = false;
  const int32_t count = PlanKeyCount(master, PlanKinds[kind].key);
  for (int32_t i = 0; i < count; ++i) {
    const OleVariant value = PlanValueFor(master, PlanKinds[kind].key, i);
    // AddEntry stands first on purpose. With the operands swapped, the first success would
    // short-circuit the rest: of the ids 5, 6 and 7 only 5 would be added.
    if (!value.IsNull() && !value.IsEmpty()) added = AddEntry(kind, value.ToInteger()) || added;
  }
  return added;
}

void TOVResourcesUtilisationConsumingSOForm::DragOver(TObject* source, bool& accept) {
  accept = false;
  // While an external master is connected it alone determines the request, so nothing can be
  // dropped. Otherwise only the framework's own drag objects are looked at, and they must carry at
  // least one id of the four kinds.
  if (ExternalMaster || !source || source->ClassName() != QLatin1String("TOVDragObject")) return;
  try {
    accept = PlanHasObjectKeys(DraggedMasterData(source).get());
  } catch (const Exception&) {
    accept = false;
  }
}

// Reads all four kinds from the dragged context, as one drag may carry several. If every object
// was already listed, nothing is requested and the pending mark is left as it was.
void TOVResourcesUtilisationConsumingSOForm::DragDrop(TObject* source, bool onChart) {
  bool added = false;
  try {
    ComPtr<IOVMasterData> master = DraggedMasterData(source);
    for (TOVRequestKind kind : {rkSiteGroup, rkSite, rkResourceGroup, rkProductionResource})
      added = AddRequestsFromContext(master.get(), kind) || added;
  } catch (const Exception&) {
    // What was added so far stays.
  }
  if (!added) return;
  if (onChart)
    CreateSOStepMetrics();
  else
    SetUpdatePending(true);
}

void TOVResourcesUtilisationConsumingSOForm::RequestPopupMenuPopup() {
  RequestDeleteMenuItem->SetEnabled(DragInfoListView->CountSelection() > 0);
  RequestDeleteAllMenuItem->SetEnabled(DragInfoListView->ItemCount() > 0);
}

void TOVResourcesUtilisationConsumingSOForm::RequestDeleteMenuItemClick() {
  if (DragInfoListView->DeleteSelection()) SetUpdatePending(true);
}

void TOVResourcesUtilisationConsumingSOForm::RequestDeleteAllMenuItemClick() {
  DragInfoListView->ClearDragInfo();
  SetUpdatePending(true);
}

// ---- masters and details

void TOVResourcesUtilisationConsumingSOForm::NewMasterConnecting(IOVMasterData* master) {
  TOVDataAppletForm::NewMasterConnecting(master);
  // The hosted picker connects as a master too, but its objects arrive by dragging. Without this
  // test the window would treat its own picker as an external master and hide it.
  if (applet_parts::IsFormOfVerb(master, ResourcePickerVerbGUID)) return;
  ExternalMaster = true;
  ResourcePickerAppletTool->SetVisible(false);
  SetToolbarButtonVisibleState(SelectorButton, OleFalse);
  ResizeAllContainedForms();
}

// Returns the window to standalone use when an external master leaves. The user's stored horizon
// replaces the master's dates and the drilled order's ids are forgotten. The request list is kept,
// so the plan is then requested for the same objects over the user's own period.
void TOVResourcesUtilisationConsumingSOForm::MasterConnectionClosing(IOVMasterData* master) {
  TOVDataAppletForm::MasterConnectionClosing(master);
  if (!ExternalMaster || IsClosing || m_closing) return;
  ExternalMaster = false;
  if (!Picker) HostResourceSelector();
  ResourcePickerAppletTool->SetVisible(true);
  SetToolbarButtonVisibleState(SelectorButton, OleTrue);
  SetStepListOnly(false);
  if (HorizonOptions) {
    if (ComPtr<IOVOptions> stored = QueryTo<IOVOptions>(HorizonOptions.get())) stored->LoadFromRegistry();
    SetHorizon(HorizonOptions->Get_StartDate(), HorizonOptions->Get_EndDate());
  }
  FilteredSupplyOrder = FocusedSupplyOrder = SelectedStep = ManufacturingOrderID = COVAPIInvalidRecordID;
  ClearAll();
  CreateSOStepMetrics();
}

// Turns a stable master context into a request. It clears the old list and ids, takes over the
// horizon and capacity mode, fills the list and starts the plan. Unstable notifications and
// repeats of the last context are ignored.
void TOVResourcesUtilisationConsumingSOForm::Notified(IOVMasterData* master, bool stability) {
  TOVDataAppletForm::Notified(master, stability);
  if (!stability || !DataModule) return;
  TraceLine("Notified", " : Entering");
  if (ContextCompare->IsSameContext(master)) return;
  SetMasterOptionsSynchronization(true);
  const int32_t orders = PlanKeyCount(master, kManufacturingOrderKey);
  // A usable context has either an order or at least one object together with both dates. Anything
  // else empties the window, but only if it shows or lists something, and is remembered so that
  // the same notification does no more work.
  if (orders == 0 && !(PlanHasObjectKeys(master) && HasDates(master))) {
    if (!DataModule->RPSeriesMemoryDataset->IsEmpty() || DragInfoListView->ItemCount() > 0) {
      ContextCompare->Context.Clear();
      DragInfoListView->ClearDragInfo();
      ClearAll();
      RefreshGantt();
    }
    // The list's own events mark an update as pending when entries go. With nothing left to plan,
    // the mark is taken back.
    SetUpdatePending(false);
    ContextCompare->StoreContext(master);
    return;
  }
  DragInfoListView->ClearDragInfo();
  ClearAll();
  ManufacturingOrderID = FilteredSupplyOrder = FocusedSupplyOrder = SelectedStep = COVAPIInvalidRecordID;
  const bool byOrder = DrillDownClassID == kManufacturingOrderClass;
  if (!byOrder && HasDates(master) && HorizonOptions) {
    // The dates go through the horizon options and are read back from there, so the window uses
    // exactly the period that the options hold.
    SetAbsoluteHorizon(PlanValueFor(master, "StartDate").ToDouble(), PlanValueFor(master, "EndDate").ToDouble());
    SetHorizon(HorizonOptions->Get_AbsoluteStart(), HorizonOptions->Get_AbsoluteEnd());
  }
  if (PlanKeyCount(master, "CapacityMode") > 0) {
    const int32_t mode = PlanValueFor(master, "CapacityMode").ToInteger();
    // Only the two known modes are accepted. The test also comes before the narrowing cast, where
    // a value such as 256 would otherwise turn into mode 0.
    if (mode == 0 || mode == 1) SetCapacityMode(uint8_t(mode));
  }
  if (PlanKeyCount(master, "OverloadThreshold") > 0)
    Options->Threshold = PlanValueFor(master, "OverloadThreshold").ToInteger();
  // A drill-down by one kind reads that kind; any other master gives all four.
  for (int kind = rkSiteGroup; kind <= rkProductionResource; ++kind)
    if (!byOrder && (DrillDownClassID == PlanKinds[kind].classID ||
                     std::none_of(std::begin(PlanKinds), std::end(PlanKinds),
                                  [this](const TPlanKind& k) { return k.classID == DrillDownClassID; })))
      AddRequestsFromContext(master, TOVRequestKind(kind));
  // An order drill-down loads exactly one order. With several orders the list stays empty, and
  // CreateSOStepMetrics below then clears the chart instead of calling the service.
  if (byOrder && orders == 1 && DragInfoListView->ItemCount() == 0) {
    const OleVariant order = PlanValueFor(master, kManufacturingOrderKey);
    if (!order.IsNull() && !order.IsEmpty()) LoadManufacturingOrder(order.ToInteger());
  }
  CreateSOStepMetrics();
  // Stored only after the request has been made. If a step above throws, the old context remains
  // and the same notification is handled again when it is repeated.
  ContextCompare->StoreContext(master);
  TraceLine("Notified", " : Exiting");
}

// Prepares the request for a single order: its dates become the horizon and the resources of its
// steps become the list. The caller starts the plan afterwards. If the order is not found the list
// stays empty, so that call ends in a cleared chart.
void TOVResourcesUtilisationConsumingSOForm::LoadManufacturingOrder(int32_t order) {
  TraceLine("LoadManufacturingOrder", " : Entering");
  // With FilteredSupplyOrder set, CreateSOStepMetrics takes HorizonStart and HorizonEnd as written
  // below, and the copy of the result is limited to this order's steps.
  ManufacturingOrderID = FilteredSupplyOrder = FocusedSupplyOrder = order;
  SelectedStep = COVAPIInvalidRecordID;
  TOVTable& orders = *DataModule->MOTable;
  TOVTable& steps = *DataModule->MOStepsTable;
  orders.Open();
  if (!orders.FindRecordID(order)) {
    orders.Close();
    return;
  }
  steps.Open();
  const bool infinite = Options->CapacityMode == 0, finite = Options->CapacityMode == 1;
  TDateTime start = HorizonOptions ? HorizonOptions->Get_StartDate() : HorizonStart;
  TDateTime end = HorizonOptions ? HorizonOptions->Get_EndDate() : HorizonEnd;
  // Mode 0 plans without a capacity limit and uses the due dates, mode 1 uses the actual dates. In
  // any other mode the period from the options read above remains.
  if (infinite || finite) {
    start = orders.FieldByName(QString::fromLatin1(infinite ? "dueStartDate" : "actualStartDate"))->AsDateTime();
    end = orders.FieldByName(QString::fromLatin1(infinite ? "dueDate" : "actualDate"))->AsDateTime();
  }
  // Widens the period outward to whole days: a start of 100.75 becomes 100 and an end of 103.25
  // becomes 104. An end that already falls on midnight, such as 103.0, is kept, so no empty day is
  // added.
  start = std::trunc(start);
  if (end != std::trunc(end)) end = std::trunc(end) + 1;
  SetHorizon(start, end);
  SetAbsoluteHorizon(start, end);
  const char* assignment =
      infinite ? "infiniteResourceAssignmentP.resourceP" : "actualResourceAssignmentP.resourceP";
  // Steps without an assigned resource are passed over. Several steps on one resource give a
  // single entry, because AddEntry refuses an id that is already listed.
  for (steps.First(); !steps.Eof(); steps.Next()) {
    TField* resource = steps.FieldByName(QString::fromLatin1(assignment));
    if (!resource->IsNull()) AddEntry(rkProductionResource, resource->AsInteger());
  }
  steps.Close();
  orders.Close();
  TraceLine("LoadManufacturingOrder", " : Exiting");
}

// Rebuilds the context offered to detail windows from the current step and constraint. The whole
// set is cleared first and the details are told only at the end, so they do not react to a partly
// filled context.
void TOVResourcesUtilisationConsumingSOForm::PublishContext() {
  ComPtr<IOVMasterData> master = GetMasterInterface();
  if (!master || !DataModule || m_loading || m_closing) return;
  master->Clear();
  TDataSet& constraints = *DataModule->StepConstraintTable;
  const bool constraint = constraints.Active() && !constraints.IsEmpty();
  if (constraint) {
    const int32_t cls = FieldValue(constraints, "constraintP.cls").ToInteger();
    const OleVariant id = FieldValue(constraints, "constraintP");
    const TDateTime available = constraints.FieldByName(QStringLiteral("availableDate"))->AsDateTime();
    const auto [from, to] = ConstraintWindow(available);
    // The keys for a constraint's drill-down are added only if its class fits and a window that
    // can show it is actually connected as a detail: the inventory profile for items, the resource
    // utilization for resources.
    const bool item = cls == kItemConstraintClass && DrilledDetailExists(kInventoryProfileVerbGUID);
    const bool resource = cls == kProductionResourceClass && DrilledDetailExists(kResourceUtilizationVerbGUID);
    if (item) {
      master->Add(QStringLiteral("BOConstraint.Id"), 0, id);
      master->Add(QStringLiteral("BOConstraint.Cls"), 0, OleVariant(kWarehouseItemClass));
    } else if (resource) {
      master->Add(QStringLiteral("BOProductionResource.Id"), 0, id);
    }
    if (item || resource) {
      master->Add(QStringLiteral("ConstraintStartDate"), 0, OleVariant::FromDate(from));
      master->Add(QStringLiteral("ConstraintEndDate"), 0, OleVariant::FromDate(to));
    }
  }
  master->Add(QStringLiteral("StartDate"), 0, OleVariant::FromDate(HorizonStart));
  master->Add(QStringLiteral("EndDate"), 0, OleVariant::FromDate(HorizonEnd));
  TDataSet& points = *DataModule->RPPointsMemoryDataset;
  const bool current = points.Active() && !points.IsEmpty();
  const std::pair<const char*, const char*> fromPoint[] = {{"BOProductionResource.Id", "ResourceID"},
                                                           {"BOSupplyOrder.Id", "SOID"},
                                                           {"BOSOStep.Id", "SOStepsID"},
                                                           {"BOOperation.Id", "OperationID"},
                                                           {"BOWarehouseItem.Id", "WarehouseItemID"}};
  // The keys are published even without a current step, with Null as their value, so that a detail
  // still showing the previous step learns that nothing is selected any more.
  for (const auto& [key, field] : fromPoint)
    master->Add(QString::fromLatin1(key), 0, current ? FieldValue(points, field) : OleVariant::Null());
  master->Add(QStringLiteral("BOConstraint.Id"), 0, constraint ? FieldValue(constraints, "constraintP") : OleVariant::Null());
  master->Add(QStringLiteral("BOConstraint.Cls"), 0,
              constraint ? FieldValue(constraints, "constraintP.cls") : OleVariant::Null());
  master->NotifyDetails();
}

// Verb ids are compared without regard to case. A detail that is not a contained form leaves the
// id empty and so does not match.
bool TOVResourcesUtilisationConsumingSOForm::DrilledDetailExists(const QString& verb) {
  return std::any_of(DrilledDetailObjects.begin(), DrilledDetailObjects.end(), [&verb](IOVDetailData* detail) {
    ComPtr<IOVContainedForm> form = QueryTo<IOVContainedForm>(detail);
    QString guid;
    if (form) form->Get_VerbGUID(guid);
    return guid.compare(verb, Qt::CaseInsensitive) == 0;
  });
}

// Gives three whole weeks around the available date: the week before, its own week and the week
// after. If the date is 45000.6 and its week begins on day 44998, the window runs from 44991 to
// 45011, the last day of the following week.
std::pair<TDateTime, TDateTime> ConstraintWindow(TDateTime available) {
  const TDateTime week = GetFirstDayOfWeek(std::floor(available));
  return {week - 7, week + 13};
}

void TOVResourcesUtilisationConsumingSOForm::StepsDataChange() {
  if (m_closing || !DataModule) return;
  // The constraints must be loaded before the context is published, because PublishContext reads
  // the current constraint; in the other order the details would receive the constraint of the
  // previous step.
  LoadStepConstraints();
  PublishContext();
  UpdateToolBarButton();
}

// Both tables are closed and the lines removed before anything is looked up. A plan without steps,
// or a step that cannot be found, therefore shows no constraints instead of those of the step
// selected before.
void TOVResourcesUtilisationConsumingSOForm::LoadStepConstraints() {
  RemoveConstraintLines();
  DataModule->OperationStepTable->Close();
  DataModule->StepConstraintTable->Close();
  TDataSet& points = *DataModule->RPPointsMemoryDataset;
  if (!points.Active() || points.IsEmpty()) return;
  const OleVariant step = FieldValue(points, "SOStepsID");
  if (step.IsNull()) return;
  DataModule->OperationStepTable->Open();
  if (!DataModule->OperationStepTable->FindRecordID(step.ToInteger())) return;
  DataModule->StepConstraintTable->Open();
  AddConstraintLines();
}

// ---- the plan

void TOVResourcesUtilisationConsumingSOForm::ClearAll() {
  RemoveConstraintLines();
  ResourceLegend.clear();
  OperationLegend.clear();
  ItemLegend.clear();
  ClearChart();
  if (DataModule) DataModule->ClearAll();
  UpdateLeftAxisLabels();
}

bool TOVResourcesUtilisationConsumingSOForm::IsPlanServiceRunning() {
  return DataModule && IsDBServiceRunning(DataModule->RscUtilSOStepsService->GetService().get());
}

// The single entry point for a new plan. It holds the request back while one is running, clears
// the window when the list is empty, and otherwise picks the period and starts the service.
void TOVResourcesUtilisationConsumingSOForm::CreateSOStepMetrics() {
  TraceLine("CreateSOStepMetrics", " : Entering");
  if (!DataModule) return;
  if (IsPlanServiceRunning()) {
    // Only a flag is kept, not the request itself. Three calls during one run lead to a single
    // further run in EndLoad, which then reads the list and options as they are at that time.
    RequestQueued = true;
    return;
  }
  if (DragInfoListView->ItemCount() == 0) {
    ClearAll();
    RefreshGantt();
    return;
  }
  SetUpdatePending(false);
  TDateTime start = HorizonStart, end = HorizonEnd;
  // Without a drilled order the options are read again, as their dates may have moved since
  // SetHorizon. For a single order the period worked out by LoadManufacturingOrder is used
  // unchanged.
  if (FilteredSupplyOrder == COVAPIInvalidRecordID && HorizonOptions) {
    start = HorizonOptions->Get_StartDate();
    end = HorizonOptions->Get_EndDate();
  }
  ComPtr<IOVIntlService> intl = GetIntlService();
  SOStepServiceRefresh(start, intl ? TDateTime(intl->RoundUpToWholeDays(start, end)) : end);
}

void TOVResourcesUtilisationConsumingSOForm::SOStepServiceRefresh(TDateTime start, TDateTime end) {
  TraceLine("SOStepServiceRefresh", " : Entering");
  // Discards what the previous run left in the transaction, so the service starts from the stored
  // data and not from an earlier result.
  DataModule->NoCommitTransaction->Rollback(false);
  TOVDBService& service = *DataModule->RscUtilSOStepsService;
  // Needed because the object argument is filled with AddValue: without clearing, the ids of the
  // previous request would stay in it next to the new ones.
  service.ClearArguments();
  service.GetArgument(0)->Set_Value(OleVariant::FromDate(start));
  service.GetArgument(1)->Set_Value(OleVariant::FromDate(end));
  ComPtr<IOVArgument> objects = service.GetArgument(2);
  int added = 0;
  for (int i = 0; i < DragInfoListView->ItemCount(); ++i) {
    const int32_t id = DragInfoListView->GetId(i);
    // Passes on only ids whose class is one of the four the service plans for. Other entries stay
    // in the list but do not take part in the request.
    if (std::none_of(std::begin(kPlanRequestClasses), std::end(kPlanRequestClasses),
                     [this, id](int32_t classID) { return IDIsClass(id, classID); }))
      continue;
    objects->AddValue(OleVariant(id));
    ++added;
  }
  // The service counts the capacity modes from one: mode 0 is passed as 1 and mode 1 as 2.
  service.GetArgument(3)->Set_Value(OleVariant(int32_t(Options->CapacityMode) + 1));
  const bool oneOrder = ManufacturingOrderID != COVAPIInvalidRecordID;
  if (oneOrder) service.GetArgument(4)->Set_Value(OleVariant(ManufacturingOrderID));
  // Has to stay ahead of StartBusy. The matching EndBusy is called in EndLoad, which runs only
  // after a service has been started, so returning later would leave the window busy.
  if (added == 0 && !oneOrder) return;
  DataModule->CloseResultTables();
  StartBusy();
  StartService(service, [this](int32_t code) { SOStepServiceUpdate(code); });
}

// All services of this window start here and report through done, where code 0 means success. When
// ServiceStarter is set it takes over the whole run and is then responsible for calling done.
void TOVResourcesUtilisationConsumingSOForm::StartService(TOVDBService& service, std::function<void(int32_t code)> done) {
  if (ServiceStarter) {
    ServiceStarter(service, std::move(done));
    return;
  }
  StartDBService(service.GetService().get(), 0,
                 [done = std::move(done)](IOVDBService*, int32_t, int32_t code, bool) { done(code); });
}

// Runs when the plan service ends. On success the result is copied under a progress bar and drawn;
// on any other code the copy is skipped. Both ways lead to EndLoad, which ends the busy state and
// serves a queued request.
void TOVResourcesUtilisationConsumingSOForm::SOStepServiceUpdate(int32_t code) {
  TraceLine("SOStepServiceUpdate", " : Entering");
  if (!DataModule || m_closing) return;
  if (code == 0) {
    CaptureProgressBar(ProgressCookie, false);
    AddToCompoundAppletCaption(QString());
    TOVSOStepCopy copy;
    copy.HorizonStart = HorizonOptions ? HorizonOptions->Get_StartDate() : HorizonStart;
    copy.HorizonEnd = HorizonOptions ? HorizonOptions->Get_EndDate() : HorizonEnd;
    copy.GraphVisible = !GraphPanel->isHidden();
    copy.FilteredSupplyOrder = FilteredSupplyOrder;
    copy.Progress = [this](int percent, const QString& text) {
      if (ProgressCookie != 0) SetProgress(ProgressCookie, percent, text);
    };
    // The exception must not leave this method, since EndLoad below still has to release the
    // progress bar and end the busy state. The legends gathered so far are taken over even from a
    // partial copy.
    try {
      DataModule->CopySOStepResult(PlanResultOf(*DataModule->RscUtilSOStepsService), copy);
    } catch (const Exception&) {
      // The copy ends at the row that failed; what was copied stays.
    }
    ResourceLegend = std::move(copy.Resources);
    OperationLegend = std::move(copy.Operations);
    ItemLegend = std::move(copy.Items);
    MinLateness = copy.MinLateness;
    MaxLateness = copy.MaxLateness;
    RefreshGantt();
  }
  EndLoad();
}

void TOVResourcesUtilisationConsumingSOForm::EndLoad() {
  // The cookie is zero when the service failed, because the progress bar is captured only for a
  // successful run; there is nothing to release then.
  if (ProgressCookie != 0) {
    SetProgress(ProgressCookie, 100, QStringLiteral(" "));
    ReleaseProgressBar(ProgressCookie);
    ProgressCookie = 0;
  }
  EndBusy();
  if (RequestQueued && !m_closing) {
    // Cleared before the new request, not after it: a request that arrives while the next run is
    // under way sets the flag again, and clearing it late would lose that request.
    RequestQueued = false;
    ClearAll();
    CreateSOStepMetrics();
  }
}

// Reached whenever the plan's transaction is refreshed, by CommitRule or from elsewhere. The old
// plan is cleared first, because it no longer matches the stored data.
void TOVResourcesUtilisationConsumingSOForm::HandleServiceTransactionRefresh() {
  if (m_closing || IsClosing) return;
  ClearAll();
  CreateSOStepMetrics();
}

void TOVResourcesUtilisationConsumingSOForm::HandleBRAfterRollBack() {
  // Distinguishes a rule's own rollback, made just before it starts, from a rollback by somebody
  // else. Only the second kind means that the collected steps no longer count.
  if (m_ruleRollback) return;
  PendingModifications.clear();
  UpdateToolBarButton();
}

void TOVResourcesUtilisationConsumingSOForm::RollbackBeforeRule() {
  // A rule's own fresh start keeps the steps changed so far for "Resource Change".
  m_ruleRollback = true;
  DataModule->CommitTransaction->Rollback(false);
  m_ruleRollback = false;
}

// ---- the business rules

void TOVResourcesUtilisationConsumingSOForm::CommitRule(int32_t code, const std::function<void()>& then, bool refresh) {
  // Nothing below happens unless the service reported success and the commit went through, so
  // follow-up work only ever builds on committed changes.
  if (code != 0 || !DataModule || !DataModule->CommitTransaction->Commit(false)) return;
  if (then) then();
  // The module is tested again because the follow-up call can run arbitrary code. A chained rule
  // passes false for refresh and leaves the refreshing to the rule that ends the chain.
  if (!refresh || !DataModule) return;
  // The look-up tables are refreshed before the plan, because refreshing the second transaction
  // starts a new plan request at once and its copy should meet current look-up data.
  DataModule->DataLookupTransaction->Refresh();
  DataModule->NoCommitTransaction->Refresh();
}

void TOVResourcesUtilisationConsumingSOForm::CallSubcontractMOStepService(int32_t step, int32_t seconds) {
  RollbackBeforeRule();
  TOVDBService& service = *DataModule->SubcontractMOStepService;
  service.ClearArguments();
  service.GetArgument(0)->Set_Value(OleVariant(step));
  service.GetArgument(1)->Set_Value(OleVariant(seconds));
  StartService(service, [this](int32_t code) { CommitRule(code); });
}

// Assigns another resource to a step. The step is remembered only after the commit, so
// PendingModifications holds changes that are really stored; CallIBORResourceChangeService later
// passes them on together.
void TOVResourcesUtilisationConsumingSOForm::CallChangeResourceService(int32_t step, int32_t resource) {
  RollbackBeforeRule();
  TOVDBService& service = *DataModule->ChangeResourceService;
  service.ClearArguments();
  service.GetArgument(0)->Set_Value(OleVariant(step));
  service.GetArgument(1)->Set_Value(OleVariant(resource));
  StartService(service, [this, step](int32_t code) {
    CommitRule(code, [this, step] {
      PendingModifications.push_back(step);
      UpdateToolBarButton();
    });
  });
}

// A chain of two rules: the step's specialized operation is deleted and committed, and then the
// resource is changed in a rule run of its own, which starts with a fresh rollback.
void TOVResourcesUtilisationConsumingSOForm::CallDeleteSpecializedOperation(int32_t step, int32_t resource) {
  RollbackBeforeRule();
  TOVDBService& service = *DataModule->DeleteSpecializedOperation;
  service.ClearArguments();
  service.GetArgument(0)->Set_Value(OleVariant(step));
  StartService(service, [this, resource](int32_t code) {
    if (code != 0) return;
    // The step id is read back from the argument after the run, so the second rule works with the
    // id as the service left it. It is read before the commit and the next rule.
    const int32_t changed = DataModule->DeleteSpecializedOperation->GetArgument(0)->Get_Value().ToInteger();
    // No refresh after the first half. CallChangeResourceService refreshes when it commits, so the
    // plan is requested once for the whole change and not for the state in between.
    CommitRule(code, [this, changed, resource] { CallChangeResourceService(changed, resource); }, false);
  });
}

// Moves a quantity of an order to another site by way of a distribution process. The process goes
// into argument 3; argument 2 stays as ClearArguments leaves it.
void TOVResourcesUtilisationConsumingSOForm::CallTransferSupplyOrderService(int32_t order, int32_t process,
                                                                          double quantity) {
  RollbackBeforeRule();
  TOVDBService& service = *DataModule->TransferSupplyOrderService;
  service.ClearArguments();
  service.GetArgument(0)->Set_Value(OleVariant(order));
  service.GetArgument(1)->Set_Value(OleVariant(quantity));
  service.GetArgument(3)->Set_Value(OleVariant(process));
  StartService(service, [this](int32_t code) { CommitRule(code); });
}

void TOVResourcesUtilisationConsumingSOForm::CallIBORResourceChangeService() {
  TOVDBService& service = *DataModule->IBORResourceChangeService;
  service.ClearArguments();
  ComPtr<IOVArgument> steps = service.GetArgument(0);
  // Every remembered step becomes one value of the same argument, so a single run covers all
  // resource changes collected since the list was last emptied.
  for (int32_t step : PendingModifications) steps->AddValue(OleVariant(step));
  // Passes the capacity mode as a flag that is true for mode 0, where resources are planned
  // without a limit, and false for any other mode.
  service.GetArgument(1)->Set_Value(OleVariant(Options->CapacityMode == 0));
  PendingModifications.clear();
  UpdateToolBarButton();
  StartService(service, [this](int32_t code) { CommitRule(code, [this] { PendingModifications.clear(); }); });
}
