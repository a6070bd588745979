#include "plugins/inventory_analysis/OVInventoryProfileForm_FRM.h"

#include <cmath>

#include "charts/OVChartDBGrid_CMP.h"
#include "charts/OVChartLegend_CMP.h"
#include "charts/OVChart_CMP.h"
#include "charts/OVLineSeries_O.h"
#include "controls/OVAppletHostPanel_CMP.h"
#include "controls/OVAppletTool_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "framework/OVContainerForm_FRM.h"
#include "framework/OVDragObject_CMP.h"
#include "framework/OVOptions_TLB.h"
#include "framework/OVRequiredKeys_UNT.h"
#include "grids/OVDBNavigator_CMP.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/inventory_analysis/OVHintChartForm_FRM.h"
#include "plugins/supplymanagement/OVContextCompare_O.h"
#include "shell/OVQuorvinDocumentForm_FRM.h"

namespace inventory_profile_form {

using ProfileForm = TOVInventoryProfileForm;

const QString kVirtualMasterFlag = QStringLiteral("{8AB597C2-B17C-11D2-9BDD-00805F4955AC}");
const QString kSelectedView = QStringLiteral("SelectedView");
const char* const kAcceptedKeys[] = {"BOWarehouseItem.Id", "BOWarehouseSKUItem.Id"};
const char* const kContextKeys[] = {"BOWarehouseItem.Id", "BOWarehouseSKUItem.Id", "BOItem.Id", "BOSKUItem.Id",
                                    "BOItemFamily.Id",    "BOWarehouseItemFamily.Id", "BOConstraint.Id",
                                    "BOConstraint.Cls",   "ConstraintStartDate", "ConstraintEndDate",
                                    "StartDate",          "EndDate"};
constexpr int32_t kWarehouseItemClassId = 17;
constexpr uint16_t kDeleteKey = 46;
constexpr int32_t SInventoryProfile = 13516, SShowItemSelector = 13517, SShowIndicators = 13518, SShowLegend = 13519,
                  SShowMultipleSites = 13524, SShowOneWarehouse = 13525, SOptions = 13526,
                  SDisplayChartData = 13563, SOptionsCaption = 13564, SShowInventoryFlow = 13578,
                  SDetailedProfile = 13579, SDetailedFlow = 13580;
const char* const kGroupBitmaps[] = {"COVBMP_CMN_GROUP_DAY", "COVBMP_CMN_GROUP_WEEK", "COVBMP_CMN_GROUP_MONTH",
                                     "COVBMP_CMN_GROUP_YEAR"};
const char* const kGroupNames[] = {"Day", "Week", "Month", "Year"};
const TColor kSeriesColors[] = {clRed, clBlue, clGreen, clFuchsia, clTeal, clNavy, clMaroon, clOlive, clPurple};

using TOptions = TOVInventoryProfileOptions;
struct TBoolOption {
  const char* property;
  bool TOptions::*field;
};
struct TByteOption {
  const char* property;
  uint8_t TOptions::*field;
};
// The stored options in the order they are read.
constexpr TByteOption DataTypeOptions[] = {{"COVMultiWarehouseDataTypeOption", &TOptions::MultiDataType},
                                           {"COVSingleWarehouseDataTypeOption", &TOptions::SingleDataType},
                                           {"COVInventoryFlowDataTypeOption", &TOptions::FlowDataType}};
constexpr TBoolOption BoolOptions[] = {
    {"COVShowTotalOption", &TOptions::ShowTotal},
    {"COVDemandCoverage", &TOptions::ShowDemandCoverage},
    {"COVShowMaxLevel", &TOptions::ShowMaxLevel},
    {"COVShowATP", &TOptions::ShowATP},
    {"COVShowMinLevel", &TOptions::ShowMinLevel},
    {"COVIncludeWip", &TOptions::IncludeWip},
    {"COVIncludeInTransit", &TOptions::IncludeInTransit},
    {"COVShowConstraintTimeFence", &TOptions::ShowConstraintTimeFence},
    {"COVShowConfirmingTimeFence", &TOptions::ShowConfirmingTimeFence},
    {"COVShowFirmingTimeFence", &TOptions::ShowFirmingTimeFence}};
const QString kAutomaticHorizon = QStringLiteral("COVAutomaticHorizon");
const QString kConstraintType = QStringLiteral("COVConstraintType");

// The supply and demand columns of the flow view, drawn as bars below and above zero.
const char* const kSupplyColumns[] = {"producedSupply", "purchasedSupply", "distributedSupply", "otherSupply"};
const char* const kDemandColumns[] = {"customerOrderLines", "unconsumedForecast", "distributedDemand",
                                      "consumedDemand", "otherDemand"};

const TFormResourceRegistration formResource(ProfileForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<ProfileForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 900, 600);
  form.SetCaption(QStringLiteral("Inventory Profile by Item"));
});
const TOVDataAppletClassRegistration<ProfileForm> formOperations;
const TFormResourceRegistration optionsResource(TOVInventoryProfileOptionForm::StaticClass(),
                                                [](TComponent& form) { static_cast<TForm&>(form).resize(440, 380); });

}  // namespace inventory_profile_form

using namespace inventory_profile_form;

// ---- options

void TOVInventoryProfileOptions::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TOVInventoryProfileOptions*>(source);
  if (!other) {
    TOVOptionsFormCallback::Assign(source);
    return;
  }
  Accepted = other->Accepted;
  for (const auto& option : DataTypeOptions) this->*option.field = other->*option.field;
  for (const auto& option : BoolOptions) this->*option.field = other->*option.field;
  AutomaticHorizon = other->AutomaticHorizon;
  ConstraintType = other->ConstraintType;
  ValueDenied = other->ValueDenied;
  Modified = other->Modified;
}

void TOVInventoryProfileOptionForm::HasInnerOptionsForms(QStringList& list) {
  TOVOptionsForm::HasInnerOptionsForms(list);
  list << HorizonOptionsPageVerbGUID;
}

void TOVInventoryProfileOptionForm::AfterConstruction() {
  TOVOptionsForm::AfterConstruction();
  auto* page = new TTabSheet(this);
  page->SetName(QStringLiteral("InventoryTabSheet"));
  page->SetCaption(QStringLiteral("Inventory"));
  page->SetPageControl(PageControl);
  auto* label = new TLabel(this, page);
  label->SetCaption(QStringLiteral("Constraint type:"));
  label->SetBounds(12, 15, 150, 16);
  ConstraintTypeComboBox = new TComboBox(this, page);
  ConstraintTypeComboBox->SetName(QStringLiteral("ConstraintTypeComboBox"));
  ConstraintTypeComboBox->SetStyle(csDropDownList);
  for (const char* text : {"Fully Constrained", "Fully Unconstrained", "Partly Constrained"})
    ConstraintTypeComboBox->Items().Add(QString::fromLatin1(text));
  ConstraintTypeComboBox->SetBounds(170, 12, 180, 22);
  auto check = [&](const char* name, const char* caption, int top) {
    auto* box = new TCheckBox(this, page);
    box->SetName(QString::fromLatin1(name));
    box->SetCaption(QString::fromLatin1(caption));
    box->SetBounds(12, top, 250, 20);
    return box;
  };
  IncludeWipCheckBox = check("IncludeWipCheckBox", "Include WIP", 48);
  IncludeInTransitCheckBox = check("IncludeInTransitCheckBox", "Include in-transit", 74);
}

void TOVInventoryProfileOptionForm::UpdateFormFromCallback() {
  auto* options = dynamic_cast<TOVInventoryProfileOptions*>(Callback);
  if (!options) return;
  ConstraintTypeComboBox->SetItemIndex(std::min<int>(options->ConstraintType, 2));
  IncludeWipCheckBox->SetChecked(options->IncludeWip);
  IncludeInTransitCheckBox->SetChecked(options->IncludeInTransit);
}

void TOVInventoryProfileOptionForm::UpdateCallbackFromForm() {
  auto* options = dynamic_cast<TOVInventoryProfileOptions*>(Callback);
  if (!options) return;
  options->ConstraintType = uint8_t(std::max(0, ConstraintTypeComboBox->ItemIndex()));
  options->IncludeWip = IncludeWipCheckBox->Checked();
  options->IncludeInTransit = IncludeInTransitCheckBox->Checked();
  options->Modified = true;
  SetDirty(true);
}

// ---- the window

class TOVInventoryProfileForm::TTraceScope {
 public:
  TTraceScope(ProfileForm& form, const char* method) : m_form(form), m_method(method) { Line(" : Enter"); }
  ~TTraceScope() { Line(" : Exit"); }

 private:
  void Line(const char* what) {
    if (ComPtr<IOVTraceService> trace = m_form.GetTraceService())
      trace->Trace(4, m_form.ClassName() + u'.' + QLatin1StringView(m_method) + QLatin1StringView(what));
  }
  ProfileForm& m_form;
  const char* m_method;
};

TOVInventoryProfileForm::TOVInventoryProfileForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  ItemDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("ItemDataSource"));
  DataDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("DataDataSource"));

  LeftAppletToolPanel = MakeControl<TOVAppletTool>(this, this, QStringLiteral("LeftAppletToolPanel"));
  LeftAppletToolPanel->SetAlign(alLeft);
  LeftAppletToolPanel->SetWidth(150);
  LeftAppletToolPanel->SetSizeable(true);
  LeftAppletToolPanel->SetVisible(false);
  LeftAppletToolPanel->OnResize = [this](TObject*) { ResizeAllContainedForms(); };
  PickerAppletHostPanel =
      MakeControl<TOVAppletHostPanel>(this, LeftAppletToolPanel, QStringLiteral("PickerAppletHostPanel"));
  PickerAppletHostPanel->SetAlign(alClient);
  PickerAppletHostPanel->OnResize = [this](TObject*) { ResizeAllContainedForms(); };

  SeriesDataAppletTool = MakeControl<TOVAppletTool>(this, this, QStringLiteral("SeriesDataAppletTool"));
  SeriesDataAppletTool->SetAlign(alBottom);
  SeriesDataAppletTool->SetHeight(100);
  SeriesDataAppletTool->SetSizeable(true);
  SeriesDataAppletTool->SetVisible(false);
  auto* header = MakeControl<TPanel>(this, SeriesDataAppletTool, QStringLiteral("SeriesDataHeaderPanel"));
  header->SetAlign(alTop);
  header->SetHeight(26);
  header->SetBevelOuter(bvNone);
  ColumnChooserButton = MakeControl<TSpeedButton>(this, header, QStringLiteral("ColumnChooserButton"), 2, 2, 23, 22);
  ColumnChooserButton->SetHint(QStringLiteral("Column Selector"));
  DBNavigator = MakeControl<TOVDBNavigator>(this, header, QStringLiteral("DBNavigator"), 30, 2, 200, 22);
  DBNavigator->SetDataSource(DataDataSource);
  DBNavigator->SetVisible({nbFirst, nbPrior, nbNext, nbLast});
  SeriesDataGrid = MakeControl<TOVChartDBGrid>(this, SeriesDataAppletTool, QStringLiteral("SeriesDataGrid"));
  SeriesDataGrid->SetAlign(alClient);
  SeriesDataGrid->SetDataSource(DataDataSource);

  MetricsAppletTool = MakeControl<TOVAppletTool>(this, this, QStringLiteral("MetricsAppletTool"));
  MetricsAppletTool->SetAlign(alRight);
  MetricsAppletTool->SetWidth(130);
  MetricsAppletTool->SetSizeable(true);
  LegendAppletTool = MakeControl<TOVAppletTool>(this, this, QStringLiteral("LegendAppletTool"));
  LegendAppletTool->SetAlign(alBottom);
  LegendAppletTool->SetHeight(25);
  LegendAppletTool->SetSizeable(true);
  ChartLegend = MakeControl<TOVChartLegend>(this, LegendAppletTool, QStringLiteral("ChartLegend"));
  ChartLegend->SetAlign(alClient);
  for (TOVAppletTool* tool : {LeftAppletToolPanel, SeriesDataAppletTool, MetricsAppletTool, LegendAppletTool})
    tool->SetCaption(QString());

  ChartPageControl = MakeControl<TPageControl>(this, this, QStringLiteral("ChartPageControl"));
  ChartPageControl->SetAlign(alClient);
  auto sheet = [this](const char* name) {
    auto* page = new TTabSheet(this);
    page->SetName(QString::fromLatin1(name));
    page->SetPageControl(ChartPageControl);
    page->SetTabVisible(false);
    return page;
  };
  MultiWarehouseTabSheet = sheet("MultiWarehouseTabSheet");
  SingleWarehouseTabSheet = sheet("SingleWarehouseTabSheet");
  MasterChart = MakeControl<TOVChart>(this, MultiWarehouseTabSheet, QStringLiteral("MasterChart"));
  DetailChart = MakeControl<TOVChart>(this, SingleWarehouseTabSheet, QStringLiteral("DetailChart"));
  for (TOVChart* chart : {MasterChart, DetailChart}) {
    chart->SetAlign(alClient);
    chart->SetView3D(false);
    chart->Legend().Visible = false;
    chart->OnDragOver = [this](TObject*, TObject* source, int, int, TDragState, bool& accept) {
      ChartDragOver(source, accept);
    };
    chart->OnDragDrop = [this](TObject*, TObject* source, int, int) { ChartDragDrop(source); };
    chart->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { setFocus(); };
  }
  MasterChart->Title().Visible = false;
  MasterChart->SelectionMode = ovslSameSeries;
  MasterChart->SelectionMultiple = true;
  MasterChart->OnAfterSelectionChange = [this](TOVChart*) { MasterChartAfterSelectionChange(); };
  MasterChart->OnDblClick = [this](TCustomChart*) { MasterChartDblClick(); };
  ChartLegend->SetChart(MasterChart);
  SeriesDataGrid->SetChart(MasterChart);

  ChartPopup = new TPopupMenu(this);
  ChartPopup->SetName(QStringLiteral("ChartPopup"));
  auto item = [this](TMenuItem* parent, const char* name, const QString& caption, std::function<void()> click) {
    auto* made = new TMenuItem(this);
    made->SetName(QString::fromLatin1(name));
    made->SetCaption(caption);
    if (click) made->OnClick = [click](TObject*) { click(); };
    (parent ? parent : ChartPopup->Items())->Add(made);
    return made;
  };
  TMenuItem* viewMenu = item(nullptr, "View", QStringLiteral("View"), nullptr);
  MultiWarehousesMenu = item(viewMenu, "MultiWarehousesMenu", QStringLiteral("Multiple Warehouses"), [this] { SetView(0); });
  SingleWarehouseMenu = item(viewMenu, "SingleWarehouseMenu", QStringLiteral("Single Warehouse"), [this] { SetView(1); });
  InventoryFlowMenu = item(viewMenu, "InventoryFlowMenu", QStringLiteral("Inventory Flow"), [this] { SetView(2); });
  TMenuItem* dataTypeMenu = item(nullptr, "DataTypeMenu", QStringLiteral("Data Type"), nullptr);
  auto setDataType = [this](uint8_t type) {
    if (View == 0) SetMultiWarehouseDataType(type);
    else if (View == 1) SetSingleWarehouseDataType(type);
    else SetInventoryFlowDataType(type);
  };
  InventoryQtyMenu = item(dataTypeMenu, "InventoryQtyMenu", QStringLiteral("Quantity"), [setDataType] { setDataType(0); });
  InventoryValueMenu = item(dataTypeMenu, "InventoryValueMenu", QStringLiteral("Value"), [setDataType] { setDataType(1); });
  DemandCoverageMenu =
      item(dataTypeMenu, "DemandCoverageMenu", QStringLiteral("Demand Coverage"), [this] { SetMultiWarehouseDataType(2); });
  TotalInventoryMenu = item(nullptr, "TotalInventoryMenu", QStringLiteral("Total Inventory"), [this] {
    ShowTotal = !ShowTotal;
    RefreshAll();
  });
  TMenuItem* groupByMenu = item(nullptr, "GroupByMenu", QStringLiteral("Group by"), nullptr);
  groupByMenu->SetHint(QStringLiteral("Group By"));
  for (uint8_t mode = 0; mode < 4; ++mode) {
    GroupMenus[mode] = item(groupByMenu, (QByteArray(kGroupNames[mode]) + "Menu").constData(),
                            QString::fromLatin1(kGroupNames[mode]), [this, mode] { SetGroupMode(mode); });
    GroupMenus[mode]->SetHint(QStringLiteral("Group By ") + QString::fromLatin1(kGroupNames[mode]));
    GroupMenus[mode]->SetTag(mode);
  }
  RemoveMenu = item(nullptr, "RemoveMenu", QStringLiteral("Remove"), [this] { RemoveSeries(); });
  RemoveAllMenu = item(nullptr, "RemoveAllMenu", QStringLiteral("Remove All"), [this] { RemoveAllSeries(); });
  for (TMenuItem* radio : {MultiWarehousesMenu, SingleWarehouseMenu, InventoryFlowMenu, InventoryQtyMenu,
                           InventoryValueMenu, DemandCoverageMenu})
    radio->SetRadioItem(true);
  for (TMenuItem* radio : GroupMenus) radio->SetRadioItem(true);
  ChartPopup->OnPopup = [this](TObject*) { ChartPopupPopup(); };
  MasterChart->SetPopupMenu(ChartPopup);
  DetailChart->SetPopupMenu(ChartPopup);

  IniOut = new TIniOut(this);
  IniOut->SetName(QStringLiteral("IniOut"));
  IniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  for (const char* entry :
       {"LeftAppletToolPanel;Width;150;;;0;0", "MetricsAppletTool;Width;130;;;0;0", "MetricsAppletTool;Visible;True;;;0;0",
        "LegendAppletTool;Visible;True;;;0;0", "LegendAppletTool;Height;25;;;0;0",
        "SeriesDataAppletTool;Height;100;;;0;0", "SeriesDataAppletTool;Visible;False;;;0;0"})
    IniOut->Items().Add(QString::fromLatin1(entry));
}

TOVInventoryProfileForm::~TOVInventoryProfileForm() {
  m_closing = true;
  LeftAppletToolPanel->OnResize = nullptr;
  PickerAppletHostPanel->OnResize = nullptr;
  for (TDataSource* source : {ItemDataSource, DataDataSource}) source->SetDataSet(nullptr);
  ItemSelector.Reset();
  ColorOptions.Reset();
  HorizonOptions.Reset();
  delete HintForm;
}

void TOVInventoryProfileForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  Constructing = true;
  Options = std::make_unique<TOVInventoryProfileOptions>();
  ContextCompare = std::make_unique<TOVContextCompare>();
  for (const char* key : kContextKeys) ContextCompare->Keys << QString::fromLatin1(key);
  BusyStarted = false;
  DrillImage = 0;
  TTraceScope trace(*this, "Create");
  ValueDenied = GetFieldAccess(kWarehouseItemClassId, QStringLiteral("standardCost")) == 3;
  HorizonStart = HorizonEnd = 0;

  // The horizon and colour options objects join the applet.
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVContainerForm> self = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
  if (browser)
    for (const QString& verb : {HorizonServiceVerbGUID, ColorServiceVerbGUID})
      if (browser->IsVerbAvailable(verb, GetDocumentForm().get())) browser->ExecuteVerb(verb, self.get());
  HorizonOptions = QueryTo<IOVHorizonOptions>(FormControler()->GetUnknown());
  ColorOptions = QueryTo<IOVColorOptions>(FormControler()->GetUnknown());
  SetHorizon();

  CreateDataModule();
  LoadClassContext();
  CreateToolbar();
  SetReadOnlyApplet(true);
  if (!HasCreationFlag(kVirtualMasterFlag)) ShowItemSelector();
  LastPrecision = 0;
  UserPreferencesChange();
  SetView(0);
  MarkViewsForRefresh();
  HintForm = new TOVHintPieChartForm(nullptr);
  SetGroupMode(uint8_t(BestGroupMode(HorizonStart, HorizonEnd)));
  RegroupAfterLoad = false;
  Constructing = false;
}

void TOVInventoryProfileForm::CreateDataModule() {
  DataModule = TDataModule::Create<TOVInventoryProfileDatamodule>(this);
  ComPtr<IOVDocumentForm> document = GetDocumentForm();
  DataModule->Document = document ? QueryTo<IOVQuorvinDocumentForm>(document.get()) : nullptr;
  DataModule->OnStartService = [this](IOVDBService* service, int32_t jobID, const TOVDBServiceCallback& done) {
    StartDBService(service, jobID, done);
  };
  DataModule->OnBeforeServiceStart = [this](IOVDBService* service, int32_t jobID) { ServiceStarting(service, jobID); };
  DataModule->OnAfterServiceFinished = [this](IOVDBService* service, int32_t jobID, int32_t status, bool last) {
    ServiceFinished(service, jobID, status, last);
  };
  DataModule->OnStartLoading = [this] { StartLoading(); };
  DataModule->OnLoadingProgress = [this](int32_t percent, const QString& text) { LoadingProgress(percent, text); };
  DataModule->OnEndLoading = [this] { EndLoading(); };
  ItemDataSource->SetDataSet(DataModule->ItemDataset);
  DataDataSource->SetDataSet(DataModule->DataDataset);
}

void TOVInventoryProfileForm::CreateToolbar() {
  auto toggle = [this](const char* bitmap, int32_t hint, bool down) {
    StartToolbarButtonGroup(true);
    const int32_t cookie = AddToolbarButton(OleVariant(QString::fromLatin1(bitmap)), Message(hint), 3);
    EndToolbarButtonGroup();
    SetToolbarButton(cookie, true, true, down);
    return cookie;
  };
  SelectorButton = toggle("COVBMP_CMN_TREE_VIEW", SShowItemSelector, true);
  LegendButton = toggle("COVBMP_CMN_LEGEND", SShowLegend, !LegendAppletTool->isHidden());
  MetricsButton = toggle("COVBMP_CMN_METRICS", SShowIndicators, !MetricsAppletTool->isHidden());
  StartToolbarButtonGroup(false);
  MultiButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_LINESERIES_GRAPH")), Message(SShowMultipleSites), 4);
  SingleButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_BARSERIES_GRAPH")), Message(SShowOneWarehouse), 4);
  FlowButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_SIDE_BAR_GRAPH")), Message(SShowInventoryFlow), 4);
  EndToolbarButtonGroup();
  SetToolbarButton(MultiButton, true, true, true);
  SetToolbarButton(SingleButton, true, false, false);
  SetToolbarButton(FlowButton, true, false, false);
  SeriesDataButton = toggle("COVBMP_CMN_SERIES_DATA", SDisplayChartData, !SeriesDataAppletTool->isHidden());
  const QString groupBy = QStringLiteral("Group By");
  GroupCycleButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_GROUP_DAY")), groupBy, 5);
  GroupMenuButton = AddToolbarButton(OleVariant(), groupBy, 5);
  StartToolbarButtonGroup(false);
  for (int mode = 0; mode < 4; ++mode)
    GroupEntries[mode] =
        AddToolbarButtonMenu(GroupMenuButton, GroupMenus[mode]->Caption(), GroupMenus[mode]->Hint(), QString(), false);
  EndToolbarButtonGroup();
  OptionsButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_OPTIONS")), Message(SOptions), 6);
  SetButtonState();
  LoadSpeedButtonGlyph(ColumnChooserButton, QStringLiteral("COVBMP_CMN_COLUMN_SELECTOR"));
}

TDateTime TOVInventoryProfileForm::HorizonEndDay() {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->RoundUpToWholeDays(HorizonStart, HorizonEnd) : HorizonEnd;
}

QString TOVInventoryProfileForm::Message(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

void TOVInventoryProfileForm::BeforeClose() {
  m_closing = true;
  TOVDataAppletForm::BeforeClose();
  if (DataModule) {
    ItemDataSource->SetDataSet(nullptr);
    DataDataSource->SetDataSet(nullptr);
    DataModule->Free();
    DataModule = nullptr;
  }
}

void TOVInventoryProfileForm::FormCloseQuery(TObject* sender, bool& canClose) {
  TOVDataAppletForm::FormCloseQuery(sender, canClose);
  if (IsClosing) return;
  if (ItemSelector) SelectedView = ItemSelector->Get_SelectedView();
  WritePersistentProperty(kSelectedView, OleVariant(SelectedView));
}

void TOVInventoryProfileForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  for (const char* name : {"BOWarehouseItemFamily", "BOSite", "BOWarehouse", "BOProject", "BOProjectWarehouseSKUItem"})
    list.Add(OleVariant(QString::fromLatin1(name)), false, false);
}

void TOVInventoryProfileForm::RequiredServices(TOVRequiredServicesList& list) {
  TOVDataAppletForm::RequiredServices(list);
  list.Add(QStringLiteral("Available Inventory Metrics"), false);
}

void TOVInventoryProfileForm::RequiredGUIDs(QStringList& list) {
  TOVDataAppletForm::RequiredGUIDs(list);
  list << HorizonOptionsPageVerbGUID << HorizonServiceVerbGUID << ColorOptionsPageVerbGUID << ColorServiceVerbGUID
       << ItemPickerVerbGUID;
}

void TOVInventoryProfileForm::RequiredKeys(TOVRequiredKeysList& list) {
  TOVDataAppletForm::RequiredKeys(list);
  for (const char* key : kAcceptedKeys) {
    list.Add(QString::fromLatin1(key), 0);
    list.StartNewImage();
  }
}

TWinControl* TOVInventoryProfileForm::GetContainedFormWinControlByGUID(const QString& guid) {
  if (guid.compare(ItemPickerVerbGUID, Qt::CaseInsensitive) == 0) return PickerAppletHostPanel;
  return TOVDataAppletForm::GetContainedFormWinControlByGUID(guid);
}

void TOVInventoryProfileForm::ShowItemSelector() {
  TTraceScope trace(*this, "ShowItemSelector");
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (!ItemSelector && browser && browser->IsVerbAvailable(ItemPickerVerbGUID, GetDocumentForm().get())) {
    ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
    const OleVariant made = browser->ExecuteVerb(ItemPickerVerbGUID, container.get());
    ComPtr<IUnknown> unknown = made.IsNull() || made.IsEmpty() ? nullptr : made.ToUnknown();
    ItemSelector = unknown ? unknown.Query<IOVPickerAppletForm>() : nullptr;
    if (ItemSelector) {
      SelectedView = ReadPersistentPropertyWithDefault(kSelectedView, OleVariant(0)).ToInteger();
      ItemSelector->Set_MultiSelect(OleTrue);
      ItemSelector->Set_DragEnabled(OleTrue);
      ItemSelector->Set_SelectorFlag(OleTrue);
      ItemSelector->Set_SelectedView(SelectedView);
    }
  }
  LeftAppletToolPanel->SetVisible(ItemSelector != nullptr);
  ResizeAllContainedForms();
}

// ---- options and what is kept

void TOVInventoryProfileForm::LoadClassContext() {
  TOVDataAppletForm::LoadClassContext();
  LoadOptions();
}

void TOVInventoryProfileForm::SaveClassContext() {
  TOVDataAppletForm::SaveClassContext();
  SaveOptions();
}

void TOVInventoryProfileForm::LoadOptions() {
  TTraceScope trace(*this, "LoadOptions");
  auto read = [this](const QString& name, const OleVariant& fallback) {
    return ReadPersistentPropertyWithDefault(name, fallback);
  };
  Options->AutomaticHorizon = read(kAutomaticHorizon, OleVariant(false)).ToBool();
  for (const auto& option : DataTypeOptions) {
    uint8_t type = uint8_t(read(QString::fromLatin1(option.property), OleVariant(0)).ToInteger());
    if (type == 1 && ValueDenied) type = 0;
    (*Options).*option.field = type;
  }
  for (const auto& option : BoolOptions)
    (*Options).*option.field = read(QString::fromLatin1(option.property), OleVariant(false)).ToBool();
  Options->ConstraintType = uint8_t(read(kConstraintType, OleVariant(0)).ToInteger());
  SetMultiWarehouseDataType(Options->MultiDataType);
  SetSingleWarehouseDataType(Options->SingleDataType);
  SetInventoryFlowDataType(Options->FlowDataType);
  ShowTotal = Options->ShowTotal;
  ShowDemandCoverage = Options->ShowDemandCoverage;
  LastConstraintType = Options->ConstraintType;
  // The saved include settings reach the data module at once.
  if (DataModule) {
    DataModule->IncludeWip = Options->IncludeWip;
    DataModule->IncludeInTransit = Options->IncludeInTransit;
  }
  if (HorizonOptions)
    if (ComPtr<IOVOptions> options = HorizonOptions.Query<IOVOptions>()) options->LoadFromRegistry();
  SetHorizon();
  for (TOVChart* chart : {MasterChart, DetailChart}) {
    chart->SetRegistryPath(GetHistoryRegistryKey());
    chart->SetRegistryKey(QStringLiteral("Chart"));
    chart->LoadChartLook();
  }
}

void TOVInventoryProfileForm::SaveOptions() {
  TTraceScope trace(*this, "SaveOptions");
  Options->MultiDataType = MultiDataType;
  Options->SingleDataType = SingleDataType;
  Options->FlowDataType = FlowDataType;
  Options->ShowTotal = ShowTotal;
  Options->ShowDemandCoverage = ShowDemandCoverage;
  WritePersistentProperty(kAutomaticHorizon, OleVariant(Options->AutomaticHorizon));
  for (const auto& option : DataTypeOptions)
    WritePersistentProperty(QString::fromLatin1(option.property), OleVariant(int32_t((*Options).*option.field)));
  for (const auto& option : BoolOptions)
    WritePersistentProperty(QString::fromLatin1(option.property), OleVariant((*Options).*option.field));
  WritePersistentProperty(kConstraintType, OleVariant(int32_t(Options->ConstraintType)));
  for (ComPtr<IUnknown> aggregated : {ComPtr<IUnknown>(HorizonOptions), ComPtr<IUnknown>(ColorOptions)})
    if (aggregated)
      if (ComPtr<IOVOptions> options = aggregated.Query<IOVOptions>()) options->SaveToRegistry();
  MasterChart->SaveChartLook();
}

void TOVInventoryProfileForm::SetHorizon() {
  TTraceScope trace(*this, "SetHorizon");
  if (!HorizonOptions) return;
  const TDateTime start = HorizonOptions->Get_StartDate(), end = HorizonOptions->Get_EndDate();
  if (start == HorizonStart && end == HorizonEnd) return;
  HorizonStart = start;
  HorizonEnd = end;
}

void TOVInventoryProfileForm::ShowOptionDialog() {
  TTraceScope trace(*this, "ShowOptionDialog");
  ComPtr<IOVIntlService> intl = GetIntlService();
  const QString caption =
      intl ? intl->FmtMsg(SOptionsCaption, VarArrayOf({OleVariant(Message(SInventoryProfile))})) : QString();
  LastConstraintType = Options->ConstraintType;
  Options->ShowTotal = ShowTotal;
  Options->ShowDemandCoverage = ShowDemandCoverage;
  Options->SingleDataType = SingleDataType;
  Options->MultiDataType = MultiDataType;
  Options->FlowDataType = FlowDataType;
  Options->ValueDenied = ValueDenied;
  auto* dialog = TOVForm::Create<TOVInventoryProfileOptionForm>(
      TOVContainedFormArgs{caption, QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  dialog->Callback = Options.get();
  dialog->ShowModal();
  dialog->ContainedInterface()->Close();
  if (Options->Modified) UserPreferencesChange();
}

void TOVInventoryProfileForm::UserPreferencesChange() {
  TOVDataAppletForm::UserPreferencesChange();
  if (DataModule && DisplayPrecision != LastPrecision) {
    DataModule->RoundingDecimals = DisplayPrecision;
    DataModule->ReloadItems(Options->ConstraintType, HorizonStart, HorizonEndDay());
    LastPrecision = DisplayPrecision;
  }
  if (Options && Options->Modified) {
    Options->Modified = false;
    ApplyOptions();
  }
}

void TOVInventoryProfileForm::ApplyOptions() {
  const TDateTime start = HorizonStart, end = HorizonEnd;
  SetMultiWarehouseDataType(Options->MultiDataType);
  SetSingleWarehouseDataType(Options->SingleDataType);
  SetInventoryFlowDataType(Options->FlowDataType);
  ShowTotal = Options->ShowTotal;
  ShowDemandCoverage = Options->ShowDemandCoverage;
  const bool wip = DataModule->IncludeWip, inTransit = DataModule->IncludeInTransit;
  DataModule->IncludeWip = Options->IncludeWip;
  DataModule->IncludeInTransit = Options->IncludeInTransit;
  SetHorizon();
  if (start != HorizonStart || end != HorizonEnd || Options->ConstraintType != LastConstraintType) {
    RegroupAfterLoad = true;
    DataModule->ReloadItems(Options->ConstraintType, HorizonStart, HorizonEndDay());
  } else if (wip != DataModule->IncludeWip || inTransit != DataModule->IncludeInTransit) {
    DataModule->RecalculateQuantities();
  }
  MarkViewsForRefresh();
  RefreshAll();
  LastConstraintType = Options->ConstraintType;
}

void TOVInventoryProfileForm::TransactionRefreshed() {
  TTraceScope trace(*this, "TransactionRefreshed");
  TOVDataAppletForm::TransactionRefreshed();
  if (DataModule)
    DataModule->ReloadItems(Options->ConstraintType, HorizonStart, HorizonEndDay());
}

// ---- toolbar, menus and views

void TOVInventoryProfileForm::ToolbarButtonClick(int32_t cookie, bool down) {
  TOVDataAppletForm::ToolbarButtonClick(cookie, down);
  if (cookie < 0) return;
  auto show = [this](TOVAppletTool* tool, bool visible) {
    tool->SetVisible(visible);
    ResizeAllContainedForms();
  };
  if (cookie == SelectorButton) show(LeftAppletToolPanel, down);
  else if (cookie == MetricsButton) show(MetricsAppletTool, down);
  else if (cookie == LegendButton) show(LegendAppletTool, down);
  else if (cookie == SeriesDataButton) show(SeriesDataAppletTool, down);
  else if (cookie == MultiButton && down) SetView(0);
  else if (cookie == SingleButton && down) SetView(1);
  else if (cookie == FlowButton && down) SetView(2);
  else if (cookie == GroupCycleButton) NextGroupMode();
  else if (cookie == OptionsButton) ShowOptionDialog();
  else
    for (uint8_t mode = 0; mode < 4; ++mode)
      if (cookie == GroupEntries[mode]) SetGroupMode(mode);
}

void TOVInventoryProfileForm::SetButtonState() {
  TTraceScope trace(*this, "SetButtonState");
  if (SelectorButton < 0) return;
  for (uint8_t mode = 0; mode < 4; ++mode) SetToolbarButtonDownState(GroupEntries[mode], GroupMode == mode);
  SetToolbarButtonBitmap(GroupCycleButton, QString::fromLatin1(kGroupBitmaps[std::min<uint8_t>(GroupMode, 3)]));
  SetToolbarButtonDownState(MultiButton, View == 0);
  SetToolbarButtonDownState(SingleButton, View == 1);
  SetToolbarButtonDownState(FlowButton, View == 2);
  const bool detail = CanShowDetail();
  SetToolbarButtonEnabledState(SingleButton, detail);
  SetToolbarButtonEnabledState(FlowButton, detail);
  SetToolbarButtonDownState(SeriesDataButton, !SeriesDataAppletTool->isHidden());
  SetToolbarButtonDownState(MetricsButton, !MetricsAppletTool->isHidden());
  SetToolbarButtonDownState(LegendButton, !LegendAppletTool->isHidden());
  SetToolbarButtonVisibleState(SelectorButton, DrillImage == 0);
  SetToolbarButtonDownState(SelectorButton, !LeftAppletToolPanel->isHidden());
}

void TOVInventoryProfileForm::SetMenuState() {
  TTraceScope trace(*this, "SetMenuState");
  for (uint8_t mode = 0; mode < 4; ++mode) GroupMenus[mode]->SetChecked(GroupMode == mode);
  MultiWarehousesMenu->SetChecked(View == 0);
  SingleWarehouseMenu->SetChecked(View == 1);
  InventoryFlowMenu->SetChecked(View == 2);
  const uint8_t type = DataTypeOfView();
  InventoryQtyMenu->SetChecked(type == 0);
  InventoryValueMenu->SetChecked(type == 1);
  DemandCoverageMenu->SetChecked(View == 0 && type == 2);
  DemandCoverageMenu->SetVisible(View == 0);
  InventoryValueMenu->SetEnabled(!ValueDenied);
  TotalInventoryMenu->SetChecked(ShowTotal);
  TotalInventoryMenu->SetVisible(View == 0);
  TotalInventoryMenu->SetEnabled(MultiDataType != 2);
  SingleWarehouseMenu->SetEnabled(CanShowDetail());
  InventoryFlowMenu->SetEnabled(CanShowDetail());
}

void TOVInventoryProfileForm::ChartPopupPopup() {
  RemoveMenu->SetEnabled(DrillImage == 0 && View == 0);
  RemoveAllMenu->SetEnabled(DrillImage == 0);
  SetMenuState();
}

uint8_t TOVInventoryProfileForm::DataTypeOfView() const {
  return View == 0 ? MultiDataType : View == 1 ? SingleDataType : FlowDataType;
}

void TOVInventoryProfileForm::SetMultiWarehouseDataType(uint8_t type) {
  if (!Constructing && type == MultiDataType) return;
  MultiDataType = type;
  NeedsRefresh[0] = true;
  if (View == 0 && !Constructing) RefreshAll();
}

void TOVInventoryProfileForm::SetSingleWarehouseDataType(uint8_t type) {
  if (!Constructing && type == SingleDataType) return;
  SingleDataType = type;
  NeedsRefresh[1] = true;
  if (View == 1 && !Constructing) RefreshAll();
}

void TOVInventoryProfileForm::SetInventoryFlowDataType(uint8_t type) {
  if (!Constructing && type == FlowDataType) return;
  FlowDataType = type;
  NeedsRefresh[2] = true;
  if (View == 2 && !Constructing) RefreshAll();
}

bool TOVInventoryProfileForm::CanShowDetail() {
  return (View == 0 && MasterChart->HasSelectedSeries()) || View == 1 || View == 2;
}

void TOVInventoryProfileForm::MarkViewsForRefresh() {
  for (bool& refresh : NeedsRefresh) refresh = true;
}

void TOVInventoryProfileForm::SetView(uint8_t view) {
  if (!Constructing && view == View) return;
  View = view;
  if (View == 1 || View == 2) {
    MasterChart->SelectionMultiple = false;
    DataModule->SelectItem(SelectedItemId);
    DetailChart->Title().Text = QStringList{Message(View == 1 ? SDetailedProfile : SDetailedFlow)};
    ChartPageControl->SetActivePage(SingleWarehouseTabSheet);
    ChartLegend->SetChart(DetailChart);
    SeriesDataGrid->SetChart(DetailChart);
  } else {
    MasterChart->SelectionMultiple = true;
    DataModule->SelectItem(COVAPIInvalidRecordID);
    ChartPageControl->SetActivePage(MultiWarehouseTabSheet);
    ChartLegend->SetChart(MasterChart);
    SeriesDataGrid->SetChart(MasterChart);
  }
  NeedsRefresh[View] = true;
  RefreshView();
  UpdateCaption();
  SetButtonState();
}

void TOVInventoryProfileForm::SetGroupMode(uint8_t mode) {
  GroupMode = mode;
  DataModule->SetGroupMode(TOVGroupMode(mode));
  MarkViewsForRefresh();
  RefreshView();
  SetButtonState();
}

void TOVInventoryProfileForm::NextGroupMode() { SetGroupMode(GroupMode >= 3 ? 0 : GroupMode + 1); }

void TOVInventoryProfileForm::MasterChartAfterSelectionChange() {
  TChartSeries* series = nullptr;
  int point = -1;
  MasterChart->GetLastSelection(series, point);
  SelectedItemId = series ? GetIdBySeries(series) : COVAPIInvalidRecordID;
  if (SelectedItemId != DataModule->SelectedItemId()) NeedsRefresh[1] = NeedsRefresh[2] = true;
  SetButtonState();
}

void TOVInventoryProfileForm::MasterChartDblClick() {
  if (View == 0 && MasterChart->CountSelectedSeries() == 1) SetView(1);
}

int32_t TOVInventoryProfileForm::GetIdBySeries(TChartSeries* series) const {
  return series ? int32_t(series->Tag()) : COVAPIInvalidRecordID;
}

TChartSeries* TOVInventoryProfileForm::GetSeriesById(int32_t id) const {
  for (int i = 0; i < MasterChart->SeriesCount(); ++i)
    if (MasterChart->Series(i)->Tag() == id) return MasterChart->Series(i);
  return nullptr;
}

// ---- drawing

void TOVInventoryProfileForm::RefreshAll() {
  if (DataModule->ItemDataset->IsEmpty() && View != 0) SetView(0);
  MarkViewsForRefresh();
  RefreshView();
  SetButtonState();
  UpdateCaption();
}

void TOVInventoryProfileForm::RefreshView() {
  if (!DataModule || !NeedsRefresh[View]) return;
  NeedsRefresh[View] = false;
  if (View == 0) DrawMultipleView();
  else DrawDetailView();
}

void TOVInventoryProfileForm::DrawMultipleView() {
  // The selection is kept by warehouse item across the redraw.
  std::vector<int32_t> selected;
  for (int i = 0; i < MasterChart->SeriesCount(); ++i)
    if (MasterChart->IsSelected(MasterChart->Series(i))) selected.push_back(GetIdBySeries(MasterChart->Series(i)));
  MasterChart->ClearSelection(false);
  while (MasterChart->SeriesCount() > 0) delete MasterChart->Series(0);
  const char* column = MultiDataType == 1 ? "quantityValue" : MultiDataType == 2 ? "demandCoverage" : "quantity";
  TOVInventoryProfileDatamodule& m = *DataModule;
  int colour = 0;
  for (m.ItemDataset->First(); !m.ItemDataset->Eof(); m.ItemDataset->Next()) {
    const int32_t id = m.ItemDataset->FieldByName(QStringLiteral("id"))->AsInteger();
    auto* series = new TOVLineSeries(this);
    series->SetTag(id);
    series->SetTitle(m.ItemDataset->FieldByName(QStringLiteral("code"))->AsString());
    series->SetSeriesColor(kSeriesColors[colour++ % std::size(kSeriesColors)]);
    series->SetParentChart(MasterChart);
  }
  TOVMemoryDatasetBucketer& rows = *m.DataDataset;
  rows.DisableControls();
  for (rows.First(); !rows.Eof(); rows.Next())
    if (TChartSeries* series = GetSeriesById(rows.FieldByName(QStringLiteral("id"))->AsInteger()))
      static_cast<TOVLineSeries*>(series)->AddXY(rows.FieldByName(QStringLiteral("startDate"))->AsDateTime(),
                                                 rows.FieldByName(QString::fromLatin1(column))->AsFloat());
  rows.First();
  rows.EnableControls();
  for (int32_t id : selected)
    if (TChartSeries* series = GetSeriesById(id)) MasterChart->AddSelection(series);
  MasterChart->BottomAxis()->SetDateTime(true);
  MasterChart->update();
  ChartLegend->SetChart(MasterChart);
}

void TOVInventoryProfileForm::DrawDetailView() {
  while (DetailChart->SeriesCount() > 0) delete DetailChart->Series(0);
  TOVInventoryProfileDatamodule& m = *DataModule;
  const bool values = DataTypeOfView() == 1;
  auto bars = [&](const char* column, TColor color) {
    auto* series = new TBarSeries(this);
    const QString field = QString::fromLatin1(column) + (values ? QStringLiteral("Value") : QString());
    series->SetTitle(m.DataDataset->FieldByName(field)->DisplayLabel());
    series->SetSeriesColor(color);
    series->SetParentChart(DetailChart);
    return std::pair{series, field};
  };
  std::vector<std::pair<TBarSeries*, QString>> drawn;
  if (View == 1) {
    drawn.push_back(bars("inventory", clBlue));
  } else {
    const TColor supply[] = {clGreen, clLime, clTeal, clAqua};
    const TColor demand[] = {clRed, clMaroon, clFuchsia, clPurple, clOlive};
    int i = 0;
    for (const char* column : kSupplyColumns) drawn.push_back(bars(column, supply[i++]));
    i = 0;
    for (const char* column : kDemandColumns) drawn.push_back(bars(column, demand[i++]));
  }
  TOVMemoryDatasetBucketer& rows = *m.DataDataset;
  rows.DisableControls();
  for (rows.First(); !rows.Eof(); rows.Next()) {
    const double day = rows.FieldByName(QStringLiteral("startDate"))->AsDateTime();
    for (auto& [series, field] : drawn) {
      const double value = rows.FieldByName(field)->AsFloat();
      // Demand goes below the axis.
      const bool isDemand = field.contains(u"Demand") || field.startsWith(u"customerOrderLines") ||
                            field.startsWith(u"unconsumedForecast");
      series->AddXY(day, View == 2 && isDemand ? -value : value);
    }
  }
  rows.First();
  rows.EnableControls();
  DetailChart->BottomAxis()->SetDateTime(true);
  DetailChart->update();
  ChartLegend->SetChart(DetailChart);
}

void TOVInventoryProfileForm::UpdateCaption() {
  QString text;
  TOVInventoryProfileDatamodule& m = *DataModule;
  if (!m.ItemDataset->IsEmpty()) {
    if (View != 0 && SelectedItemId != COVAPIInvalidRecordID) {
      text = m.GetItemCode(SelectedItemId, true);
    } else {
      const int32_t id = m.ItemDataset->FieldByName(QStringLiteral("id"))->AsInteger();
      text = m.GetItemCode(id, m.ItemDataset->RecordCount() == 1);
    }
  }
  AddToCompoundAppletCaption(text);
}

// ---- requests and removals

bool TOVInventoryProfileForm::HasAcceptedObject(IOVMasterData* master) {
  for (const char* key : kAcceptedKeys) {
    int32_t count = 0;
    if (master && master->Get_KeyCount(QString::fromLatin1(key), count) == S_OK && count > 0) return true;
  }
  return false;
}

void TOVInventoryProfileForm::LoadValuesFrom(IOVMasterData* master) {
  if (!HasAcceptedObject(master)) return;
  StartBusy();
  struct TEnd {
    ProfileForm& f;
    ~TEnd() { f.EndBusy(); }
  } end{*this};
  for (const char* key : kAcceptedKeys) {
    int32_t count = 0;
    if (master->Get_KeyCount(QString::fromLatin1(key), count) != S_OK) continue;
    for (int32_t i = 0; i < count; ++i) {
      OleVariant value;
      if (master->Get_ValueForKey(QString::fromLatin1(key), i, value) == S_OK && !value.IsNull() && !value.IsEmpty())
        RequestItem(value.ToInteger());
    }
  }
}

void TOVInventoryProfileForm::RequestItem(int32_t id) {
  DataModule->GetAvailableInventory(id, Options->ConstraintType, HorizonStart,
                                    HorizonEndDay());
}

void TOVInventoryProfileForm::ChartDragOver(TObject* source, bool& accept) {
  accept = DrillImage == 0 && HasAcceptedObject(DraggedMasterData(source).get());
}

void TOVInventoryProfileForm::ChartDragDrop(TObject* source) {
  if (DrillImage != 0) return;
  LoadValuesFrom(DraggedMasterData(source).get());
}

void TOVInventoryProfileForm::ServiceStarting(IOVDBService*, int32_t) {
  if (BusyStarted) return;
  BusyStarted = true;
  StartBusy();
}

void TOVInventoryProfileForm::ServiceFinished(IOVDBService*, int32_t, int32_t, bool) {
  struct TEnd {
    ProfileForm& f;
    ~TEnd() {
      if (!f.BusyStarted) return;
      f.BusyStarted = false;
      f.EndBusy();
    }
  } end{*this};
  if (m_closing) return;
  if (RegroupAfterLoad) {
    // Once: later loads keep the user's grouping.
    RegroupAfterLoad = false;
    SetGroupMode(uint8_t(BestGroupMode(HorizonStart, HorizonEnd)));
  }
  RefreshAll();
}

void TOVInventoryProfileForm::StartLoading() { CaptureProgressBar(ProgressCookie, false); }

void TOVInventoryProfileForm::LoadingProgress(int32_t percent, const QString& text) {
  SetProgress(ProgressCookie, percent, text);
}

void TOVInventoryProfileForm::EndLoading() { ReleaseProgressBar(ProgressCookie); }

void TOVInventoryProfileForm::RemoveSeries() {
  StartBusy();
  std::vector<int32_t> ids;
  for (int i = 0; i < MasterChart->SeriesCount(); ++i)
    if (MasterChart->IsSelected(MasterChart->Series(i))) ids.push_back(GetIdBySeries(MasterChart->Series(i)));
  MasterChart->ClearSelection(false);
  for (int32_t id : ids) DataModule->RemoveItem(id);
  SelectedItemId = COVAPIInvalidRecordID;
  SetView(0);
  RefreshAll();
  EndBusy();
}

void TOVInventoryProfileForm::RemoveAllSeries() {
  StartBusy();
  MasterChart->ClearSelection(false);
  DataModule->ClearItems();
  SelectedItemId = COVAPIInvalidRecordID;
  RefreshAll();
  EndBusy();
}

void TOVInventoryProfileForm::DeleteSeries() {
  TTraceScope trace(*this, "DeleteSeries");
  RemoveSeries();
}

void TOVInventoryProfileForm::FormKeyDown(TObject* sender, uint16_t& key, int32_t shift) {
  TOVDataAppletForm::FormKeyDown(sender, key, shift);
  if (key == kDeleteKey && DrillImage == 0) DeleteSeries();
}
