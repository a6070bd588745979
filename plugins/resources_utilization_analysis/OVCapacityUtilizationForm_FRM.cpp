/*
 * Shows how storage or transport capacity is used over a date horizon, for objects the user drops
 * in or a linked master form supplies. Entries reach the request list through ApplyContext and
 * AddObject; Refresh sends the list to the data module's service, and ServiceEnded rebuilds the
 * charts when it completes. Three chart levels build on each other: resources, the capacity UOMs
 * of the selected resource, and the categories of the selected UOM. View, ResourceType, the two
 * selected ids and the Apply button's enabled state are shared by nearly all these steps.
 * AfterConstruction has to create the data module and the charts before the saved settings are
 * read.
 */
#include "plugins/resources_utilization_analysis/OVCapacityUtilizationForm_FRM.h"

#include <QtCore/QScopeGuard>
#include <QtWidgets/QTreeWidget>
#include <cmath>

#include "charts/OVChartDBGrid_CMP.h"
#include "charts/OVChartLegend_CMP.h"
#include "charts/OVChartView_CMP.h"
#include "charts/OVChart_CMP.h"
#include "controls/OVAppletHostPanel_CMP.h"
#include "controls/OVAppletTool_CMP.h"
#include "controls/OVDragDropListView_CMP.h"
#include "data/OVAPI_UNT.h"
#include "framework/OVDragObject_CMP.h"
#include "framework/OVOptions_TLB.h"
#include "framework/OVRequiredKeys_UNT.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"
#include "platform/vcl/Help.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/resources_utilization_analysis/OVCapacityUtilizationClearModalForm_FRM.h"
#include "plugins/supplymanagement/OVContextCompare_O.h"
#include "plugins/common/OVAppletParts_UNT.h"

namespace capacity_utilization_form {

using CUForm = TOVCapacityUtilizationForm;

// A form created with this flag starts without the resource picker; MasterConnectionClosing can
// still host it later.
const QString kCapacityVirtualMasterFlag = QStringLiteral("{8AB597C2-B17C-11D2-9BDD-00805F4955AC}");
constexpr int32_t SCapacityOptionsCaption = 13966, SInformation = 13967;

// The kinds of listed objects, in image order.
struct TCapacityKind {
  // The master data key that AddObject and ApplyContext match. An object is listed under its own
  // row, so one class can appear under several keys.
  const char* key;
  int32_t typeText;
  const char* image;
  // Checked against the id with IDIsClass before an object is listed and again after a transaction
  // refresh. The three warehouse rows share class 60 and differ only in key, text, image and role.
  int32_t classId;
  int32_t role;  // -1: none
};
// The row position is used as the kind number throughout: it must agree with the ck constants,
// with the image order in ListImageList and with the image index stored in a list entry. Moving a
// row alone would make entries read back as another kind.
const TCapacityKind CapacityKinds[] = {
    {"BOSite.Id", 13955, "COVBMP_CLASS_SITE", 40, -1},
    {"BOWarehouse.Id", 13958, "COVBMP_CLASS_WAREHOUSE", 60, 2},
    {"BOWarehouse.Id.From", 13956, "COVBMP_CLASS_WAREHOUSE_FROM", 60, 0},
    {"BOWarehouse.Id.To", 13957, "COVBMP_CLASS_WAREHOUSE_TO", 60, 1},
    {"BOStorageResource.Id", 13959, "COVBMP_CLASS_STORAGE_RESOURCE", 76, -1},
    {"BOTransportResource.Id", 13960, "COVBMP_CLASS_TRANSPORT_RESOURCE", 145, -1},
};
// The request keys, in the order they are read.
const TOVCapacityKind RequestOrder[] = {ckStorage, ckTransport, ckSite, ckWarehouse, ckWarehouseFrom, ckWarehouseTo};

// Gives the row index in CapacityKinds, which is also the entry's image index. The match is exact
// and case-sensitive, so "BOWarehouse.Id" does not match "BOWarehouse.Id.From"; an unknown key
// gives -1, which KindFits rejects.
int KindOfKey(const QString& key) {
  for (int i = 0; i < 6; ++i)
    if (key == QLatin1String(CapacityKinds[i].key)) return i;
  return -1;
}

// Whether an entry of that kind stays under the resource type.
bool KindFits(int kind, int type) {
  // Type 0 is storage and 1 is transport. Sites and plain warehouses fit both, while the from and
  // to warehouses only make sense for transport. Going from 0 to 1 therefore keeps a site but not
  // a storage resource.
  switch (kind) {
    case ckSite:
    case ckWarehouse: return true;
    case ckStorage: return type == 0;
    case ckTransport:
    case ckWarehouseFrom:
    case ckWarehouseTo: return type == 1;
    default: return false;
  }
}

// A missing master or a failed call counts as no keys, so callers can loop up to the result
// without a check of their own.
int32_t CapacityKeyCount(IOVMasterData* master, const QString& key) {
  int32_t count = 0;
  return master && master->Get_KeyCount(key, count) == S_OK ? count : 0;
}

// A missing master or a failed read gives Null, which ApplyContext skips like an empty value.
OleVariant CapacityValueFor(IOVMasterData* master, const QString& key, int32_t index) {
  OleVariant value;
  if (!master || master->Get_ValueForKey(key, index, value) != S_OK) return OleVariant::Null();
  return value;
}

// Sets the starting size and caption of a new instance and leaves its position as it was.
const TFormResourceRegistration formResource(CUForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<CUForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 900, 600);
  form.SetCaption(QStringLiteral("Storage and Transportation Utilization"));
});
const TOVDataAppletClassRegistration<CUForm> formOperations;

}  // namespace capacity_utilization_form

using namespace capacity_utilization_form;

// ---- the window

TOVCapacityUtilizationForm::TOVCapacityUtilizationForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  auto source = [this](const char* name) { return MakeComponent<TDataSource>(*this, QString::fromLatin1(name)); };
  ResourceDataSource = source("ResourceDataSource");
  ResourceDataDataSource = source("ResourceDataDataSource");
  CapacityUOMDataSource = source("CapacityUOMDataSource");
  CapacityUOMDataDataSource = source("CapacityUOMDataDataSource");
  CategoryDataSource = source("CategoryDataSource");
  CategoryDataDataSource = source("CategoryDataDataSource");

  auto tool = [this](QWidget* parent, const char* name, TAlign align, int size) {
    return MakeAppletTool(this, parent, QString::fromLatin1(name), align, size);
  };
  LeftAppletTool = tool(this, "LeftAppletTool", alLeft, 185);
  PickerAppletHostPanel = applet_parts::MakePickerHostPanel(*this, LeftAppletTool, "PickerAppletHostPanel");
  RightAppletTool = tool(this, "RightAppletTool", alRight, 200);
  BottomAppletTool = tool(this, "BottomAppletTool", alBottom, 150);

  MainPageControl = MakeControl<TPageControl>(this, this, QStringLiteral("MainPageControl"));
  MainPageControl->SetAlign(alClient);
  auto sheet = [this](const char* name) {
    return applet_parts::MakeTabSheet(this, MainPageControl, name, nullptr, false);
  };
  DropInfoTabSheet = sheet("DropInfoTabSheet");
  GlobalTabSheet = sheet("GlobalTabSheet");
  DetailedRscTabSheet = sheet("DetailedRscTabSheet");
  DetailedCapTabSheet = sheet("DetailedCapTabSheet");

  DragDropListView = MakeControl<TOVDragDropListView>(this, DropInfoTabSheet, QStringLiteral("DragDropListView"));
  DragDropListView->SetAlign(alClient);
  DragDropListView->SetMultiSelect(true);
  ListImageList = new TImageList(this);
  ListImageList->SetName(QStringLiteral("ListImageList"));
  DragDropListView->SetSmallImages(ListImageList);
  auto* applyPanel = MakeControl<TPanel>(this, DropInfoTabSheet, QStringLiteral("ApplyPanel"));
  applyPanel->SetAlign(alBottom);
  applyPanel->SetHeight(33);
  applyPanel->SetBevelOuter(bvNone);
  ApplyButton = MakeControl<TButton>(this, applyPanel, QStringLiteral("ApplyButton"), 4, 4, 75, 25);
  ApplyButton->SetCaption(QStringLiteral("Apply"));
  ApplyButton->SetEnabled(false);
  ApplyButton->OnClick = [this](TObject*) { ApplyButtonClick(); };
  // Removing an entry makes the shown figures differ from the list, so Apply becomes available.
  // Entries that go away while the form closes must not touch the button.
  DragDropListView->OnDeletion = [this](TObject*, QTreeWidgetItem*) {
    if (!m_closing) SetApplyEnabled(true);
  };

  // Builds one chart page: a legend strip at the bottom and the chart over the rest. The strip and
  // the legend come back through the reference parameters, the chart as the result.
  auto chart = [this, &tool](TTabSheet* page, const char* name, const char* legendTool, TOVAppletTool*& legend,
                      TOVChartLegend*& chartLegend, const char* legendName) {
    legend = tool(page, legendTool, alBottom, 30);
    auto* made = MakeControl<TOVChart>(this, page, QString::fromLatin1(name));
    made->SetAlign(alClient);
    chartLegend = MakeControl<TOVChartLegend>(this, legend, QString::fromLatin1(legendName));
    chartLegend->SetAlign(alClient);
    return made;
  };
  GlobalChart = chart(GlobalTabSheet, "GlobalChart", "LegendAppletTool", LegendAppletTool, GlobalChartLegend,
                      "GlobalChartLegend");
  DetailedRscChart = chart(DetailedRscTabSheet, "DetailedRscChart", "DetailedRscLegendAppletTool",
                           DetailedRscLegendAppletTool, DetailedRscChartLegend, "DetailedRscChartLegend");
  DetailedCapChart = chart(DetailedCapTabSheet, "DetailedCapChart", "DetailedCapLegendAppletTool",
                           DetailedCapLegendAppletTool, DetailedCapChartLegend, "DetailedCapChartLegend");

  // Drops on the list and on the global and detailed resource charts.
  auto over = [this](bool detailed) {
    // The flag is captured by value because the handler outlives this constructor. On the detailed
    // resource chart it limits accepted drops to storage and transport resources.
    return [this, detailed](TObject*, TObject* source, int, int, TDragState, bool& accept) {
      ViewDragOver(source, detailed, accept);
    };
  };
  DragDropListView->OnDragOver = over(false);
  GlobalChart->OnDragOver = over(false);
  DetailedRscChart->OnDragOver = over(true);
  // The three targets share one drop handler. The detailed capacity chart is left out, so it takes
  // no drops.
  for (TWinControl* target : std::initializer_list<TWinControl*>{DragDropListView, GlobalChart, DetailedRscChart})
    target->OnDragDrop = [this](TObject*, TObject* source, int, int) { ViewDragDrop(source); };

  IniOut = applet_parts::MakeIniOut(this, "IniOut",
      {"LeftAppletTool;Width;250;;;0;0", "LegendAppletTool;Visible;True;;;0;0", "RightAppletTool;Visible;;;;0;0",
       "RightAppletTool;Width;;;;0;0", "LegendAppletTool;Height;30;;;0;0",
       "DetailedRscLegendAppletTool;Visible;True;;;0;0", "DetailedRscLegendAppletTool;Height;30;;;0;0",
       "DetailedCapLegendAppletTool;Visible;True;;;0;0", "DetailedCapLegendAppletTool;Height;30;;;0;0",
       "BottomAppletTool;Visible;True;;;0;0", "BottomAppletTool;Height;150;;;0;0"});
}

TOVCapacityUtilizationForm::~TOVCapacityUtilizationForm() {
  // Set before anything is torn down, since the handlers test it to stay quiet during closing.
  m_closing = true;
  // Child controls can still resize or delete items after this body has run, and their handlers
  // would then reach into a form that is partly destroyed.
  LeftAppletTool->OnResize = nullptr;
  PickerAppletHostPanel->OnResize = nullptr;
  DragDropListView->OnDeletion = nullptr;
  for (TDataSource* source : {ResourceDataSource, ResourceDataDataSource, CapacityUOMDataSource,
                              CapacityUOMDataDataSource, CategoryDataSource, CategoryDataDataSource})
    source->SetDataSet(nullptr);
  Picker.Reset();
  HorizonOptions.Reset();
}

void TOVCapacityUtilizationForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  // While this is set, SetView, SetResourceType and SetGroupMode do their work even when the value
  // is unchanged, so the first calls really set up the controls. It also holds back service
  // requests and the publishing of the context.
  Constructing = true;
  HelpContext = 8095;
  ::SetHelpContext(this, HelpContext);
  SourceClass.clear();
  BuildToolbar();

  DataModule = TDataModule::Create<TOVCapacityUtilizationDataModule>(this);
  TOVCapacityUtilizationDataModule& m = *DataModule;
  // The module has no access to the form's service starter, so the call is passed through here. It
  // must be set before the first request, because an unset event is skipped.
  m.OnStartService = [this](IOVDBService* service, int32_t parameter, const TOVDBServiceCallback& done) {
    StartDBService(service, parameter, done);
  };
  // Opens the busy state that ServiceEnded closes. The shown chart is switched off so that it does
  // not draw from tables that are about to be emptied and refilled.
  m.OnBeforeService = [this](TOVCapacityUtilizationDataModule*) {
    BeginWork();
    if (TOVChartView* view = ViewChartView(View)) view->SetActive(false);
  };
  m.OnServiceEnd = [this](TOVCapacityUtilizationDataModule*) { ServiceEnded(); };
  m.OnLoadStart = [this](TOVCapacityUtilizationDataModule*) {
    BeginWork();
    // A cookie of 0 means no progress bar is held. A second load start while one is held keeps the
    // first cookie instead of capturing another.
    if (ProgressCookie == 0) CaptureProgressBar(ProgressCookie, false);
  };
  m.OnLoadEnd = [this](TOVCapacityUtilizationDataModule*) {
    if (ProgressCookie != 0) {
      ReleaseProgressBar(ProgressCookie);
      ProgressCookie = 0;
    }
    EndWork();
  };
  m.OnProgress = [this](TOVCapacityUtilizationDataModule*, int32_t percent) {
    if (ProgressCookie != 0) SetProgress(ProgressCookie, percent, Message(13963));
  };
  ResourceDataSource->SetDataSet(m.ResourceDataset);
  ResourceDataDataSource->SetDataSet(m.ResourceDataDataset);
  CapacityUOMDataSource->SetDataSet(m.CapacityUOMDataset);
  CapacityUOMDataDataSource->SetDataSet(m.CapacityUOMDataDataset);
  CategoryDataSource->SetDataSet(m.CategoryDataset);
  CategoryDataDataSource->SetDataSet(m.CategoryDataDataset);

  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVContainerForm> self = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
  // The horizon verb is run on this form before its controller is asked for the horizon options.
  // The options can still be absent, so later code tests HorizonOptions before using it.
  if (browser && browser->IsVerbAvailable(HorizonServiceVerbGUID, GetDocumentForm().get()))
    browser->ExecuteVerb(HorizonServiceVerbGUID, self.get());
  HorizonOptions = QueryTo<IOVHorizonOptions>(FormControler()->GetUnknown());
  // Zero dates make the first TakeHorizon see a difference and pass the real horizon to the chart
  // views.
  StartDate = EndDate = 0;
  Options = std::make_unique<TOVCapacityUtilizationOptions>();

  ContextCompare = std::make_unique<TOVContextCompare>();
  // The eight keys that decide whether a master notification brings something new: the six object
  // keys and the two dates. Notified compares only through this object, so a key ApplyContext
  // reads must be listed here too.
  for (TOVCapacityKind kind : RequestOrder) ContextCompare->Keys << QString::fromLatin1(CapacityKinds[kind].key);
  ContextCompare->Keys << QStringLiteral("StartDate") << QStringLiteral("EndDate");

  BuildCharts();
  BuildMetricsPanel();
  BuildGrids();
  BuildMenus();
  if (!HasCreationFlag(kCapacityVirtualMasterFlag)) HostResourceSelector();
  // Images go in by table order, so the image index of a list entry equals its kind. Refresh and
  // the removal methods read the kind back from that index.
  for (const TCapacityKind& kind : CapacityKinds)
    AddImageToList(ListImageList, QString::fromLatin1(kind.image), nullptr);

  // The inherited construction also calls this, but too early, when Options does not exist yet.
  // This call does the real reading and needs the chart views and the column chooser.
  LoadClassContext();
  SetView(1);
  SelectedResourceId = SelectedUOMId = COVAPIInvalidRecordID;
  // The first completed service picks the grouping that suits the horizon; after that the chosen
  // grouping stays until an option change asks for a new one.
  RecomputeGroupMode = true;
  Constructing = false;
  // Chart updates do not publish during construction, so the first context is sent here, once the
  // flag is down.
  PublishContext();
  SetReadOnlyApplet(true);
  UpdateToolbar();
}

// Gives an empty text when the international service is not available, so callers need no check.
QString TOVCapacityUtilizationForm::Message(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

void TOVCapacityUtilizationForm::BeforeClose() {
  m_closing = true;
  TOVDataAppletForm::BeforeClose();
  if (!DataModule) return;
  // The order matters: the views stop reading first, then the data sources let go of the datasets,
  // and only then is the module that owns those datasets freed. DataModule becomes null so that
  // late events return early.
  for (TOVChartView* view : {GlobalChartView, DetailedRcsChartView, DetailedCapChartView}) view->SetActive(false);
  for (TDataSource* source : {ResourceDataSource, ResourceDataDataSource, CapacityUOMDataSource,
                              CapacityUOMDataDataSource, CategoryDataSource, CategoryDataDataSource})
    source->SetDataSet(nullptr);
  DataModule->Free();
  DataModule = nullptr;
}

void TOVCapacityUtilizationForm::HostResourceSelector() {
  ComPtr<IUnknown> unknown = applet_parts::ExecuteVerbInForm(*this, ResourcePickerVerbGUID);
  // If the picker cannot be opened or lacks the interface, Picker stays null and the form works
  // without it; other code tests it before use.
  Picker = unknown ? unknown.Query<IOVPickerAppletForm>() : nullptr;
  if (!Picker) return;
  Picker->Set_SelectorFlag(OleTrue);
  Picker->Set_MultiSelect(OleFalse);
  Picker->Set_DragEnabled(OleTrue);
  // The picker offers only resources of the current type, as AddObject would refuse the others.
  // SetResourceType switches this view again when the type changes.
  Picker->AddView(ResourceType == 1 ? QStringLiteral("RP_Mode_TransportOnly") : QStringLiteral("RP_Mode_StorageOnly"));
  Picker->Set_SelectedView(ReadPersistentPropertyWithDefault(QStringLiteral("SelectedPickerView"), OleVariant(0)).ToInteger());
  LeftAppletTool->SetVisible(true);
  ResizeAllContainedForms();
}

void TOVCapacityUtilizationForm::BeginWork() {
  // Busy states nest, because a load can run inside a service that has not ended. Each call needs
  // its own EndWork.
  ++BusyCount;
  StartBusy();
}

void TOVCapacityUtilizationForm::EndWork() {
  // An end without a matching start is ignored, which keeps the count from going below zero and
  // EndBusy from being called too often.
  if (BusyCount == 0) return;
  --BusyCount;
  EndBusy();
}

// ---- the class's declarations

void TOVCapacityUtilizationForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  applet_parts::AddRequiredClasses(list, {"BOTransportResource", "BOResourceGroup", "BOCapacityUOM", "BOSite",
                                          "BOWarehouse", "BOCapacityCategory"});
}

void TOVCapacityUtilizationForm::RequiredServices(TOVRequiredServicesList& list) {
  TOVDataAppletForm::RequiredServices(list);
  list.Add(QStringLiteral("CAPACITY RESOURCE UTILIZATION METRICS"), false);
}

void TOVCapacityUtilizationForm::RequiredGUIDs(QStringList& list) {
  TOVDataAppletForm::RequiredGUIDs(list);
  list << ResourcePickerVerbGUID << HorizonOptionsPageVerbGUID << HorizonServiceVerbGUID;
}

void TOVCapacityUtilizationForm::RequiredKeys(TOVRequiredKeysList& list) {
  TOVDataAppletForm::RequiredKeys(list);
  const struct {
    const char* key;
    const char* objectClass;
    const char* sourceClass;
    int32_t caption;
  } images[] = {
      {"BOStorageResource.Id", "BOStorageResource", "BOStorageResource", 13964},
      {"BOSite.Id", "BOSite", "BOStorageResource", 13964},
      {"BOWarehouse.Id", "BOWarehouse", "BOStorageResource", 13964},
      {"BOTransportResource.Id", "BOTransportResource", "BOTransportResource", 13965},
      {"BOSite.Id", "BOSite", "BOTransportResource", 13965},
      {"BOWarehouse.Id", "BOWarehouse", "BOTransportResource", 13965},
  };
  bool first = true;
  for (const auto& image : images) {
    // Images are alternatives to each other, so a new one starts before each row but the first.
    // Without the separation the six keys would gather in one image.
    if (!first) list.StartNewImage();
    first = false;
    list.Add(QString::fromLatin1(image.key), 0);
    list.AddEx(OleVariant(QString::fromLatin1(image.objectClass)), QString::fromLatin1(image.sourceClass),
               image.caption, 5, true, false);
  }
}

TWinControl* TOVCapacityUtilizationForm::GetContainedFormWinControlByGUID(const QString& guid) {
  // GUID texts may differ in letter case, so the comparison ignores it. Other forms go to the
  // inherited placement.
  if (guid.compare(ResourcePickerVerbGUID, Qt::CaseInsensitive) == 0) return PickerAppletHostPanel;
  return TOVDataAppletForm::GetContainedFormWinControlByGUID(guid);
}

// ---- what is kept

void TOVCapacityUtilizationForm::LoadClassContext() {
  TOVDataAppletForm::LoadClassContext();
  if (!Options) return;  // (the inherited construction's call: nothing to read into yet)
  auto read = [this](const char* name, const OleVariant& fallback) {
    return ReadPersistentPropertyWithDefault(QString::fromLatin1(name), fallback);
  };
  // The current option value is the fallback, so a setting that was never saved keeps the default
  // that Options was created with.
  Options->AutomaticHorizon = read("AutomaticHorizon", OleVariant(Options->AutomaticHorizon)).ToBool();
  for (TOVChartView* view : {GlobalChartView, DetailedRcsChartView, DetailedCapChartView})
    view->SetAutomaticHorizon(Options->AutomaticHorizon);
  ColumnChooserDialog->SetRegistryRoot(HKEY_CURRENT_USER);
  ColumnChooserDialog->SetRegistryKey(GetHistoryRegistryKey());
  ColumnChooserDialog->LoadFromRegistry();
  CapacityMode = Options->CapacityMode = read("CapacityType", OleVariant(Options->CapacityMode)).ToInteger();
  Options->RemoveMode = uint8_t(read("ChangeModeOption", OleVariant(int32_t(Options->RemoveMode))).ToInteger());
  Options->AlwaysAsk = read("AskChangeMode", OleVariant(Options->AlwaysAsk)).ToBool();
  // Comes after the remove and ask options, which SetResourceType consults when the list already
  // holds entries.
  SetResourceType(read("ResourceType", OleVariant(0)).ToInteger());
  if (ComPtr<IOVOptions> stored = HorizonOptions ? QueryTo<IOVOptions>(HorizonOptions.get()) : nullptr)
    stored->LoadFromRegistry();
  // The three charts read their look from the same registry key. SaveClassContext writes it from
  // the global chart, so that look is what all three start with.
  for (TOVChart* chart : {GlobalChart, DetailedRscChart, DetailedCapChart}) {
    chart->SetRegistryPath(GetHistoryRegistryKey());
    chart->SetRegistryKey(QStringLiteral("Chart"));
    chart->LoadChartLook();
  }
  // Has to follow the loading of the horizon options, or the views would get the dates from before
  // the stored ones were read.
  TakeHorizon();
}

void TOVCapacityUtilizationForm::SaveClassContext() {
  TOVDataAppletForm::SaveClassContext();
  if (!Options) return;
  // The mode and the automatic horizon are saved from what is in use, not from Options, which may
  // hold values from a dialog.
  WritePersistentProperty(QStringLiteral("CapacityType"), OleVariant(CapacityMode));
  WritePersistentProperty(QStringLiteral("AutomaticHorizon"), OleVariant(GlobalChartView->AutomaticHorizon()));
  WritePersistentProperty(QStringLiteral("ChangeModeOption"), OleVariant(int32_t(Options->RemoveMode)));
  WritePersistentProperty(QStringLiteral("AskChangeMode"), OleVariant(Options->AlwaysAsk));
  WritePersistentProperty(QStringLiteral("ResourceType"), OleVariant(ResourceType));
  ColumnChooserDialog->SaveToRegistry();
  GlobalChart->SaveChartLook();
  if (ComPtr<IOVOptions> stored = HorizonOptions ? QueryTo<IOVOptions>(HorizonOptions.get()) : nullptr)
    stored->SaveToRegistry();
}

void TOVCapacityUtilizationForm::FormCloseQuery(TObject* sender, bool& canClose) {
  // Read before the inherited handler, which may change it. The picker's view is stored only if
  // the form was not already closing at that point.
  const bool closing = GetIsClosing();
  TOVDataAppletForm::FormCloseQuery(sender, canClose);
  if (Picker && !closing)
    WritePersistentProperty(QStringLiteral("SelectedPickerView"), OleVariant(Picker->Get_SelectedView()));
}

// ---- options

void TOVCapacityUtilizationForm::ShowOptions() {
  // Options is brought up to date first, so the dialog opens with the mode and horizon setting now
  // in use.
  Options->CapacityMode = CapacityMode;
  Options->AutomaticHorizon = GlobalChartView->AutomaticHorizon();
  applet_parts::ShowModalDialog<TOVCapacityUtilizationOptionForm>(*this, Message(SCapacityOptionsCaption),
                                                                  Options.get());
}

void TOVCapacityUtilizationForm::UserPreferencesChange() {
  TOVDataAppletForm::UserPreferencesChange();
  if (Options && DataModule && Options->Accepted) {
    // Cleared before applying, so one accepted dialog is applied once even if preferences change
    // again meanwhile.
    Options->Accepted = false;
    ApplyOptions();
  }
}

void TOVCapacityUtilizationForm::ApplyOptions() {
  const TDateTime oldStart = StartDate, oldEnd = EndDate;
  const int oldType = ResourceType;
  const int32_t oldMode = CapacityMode;
  for (TOVChartView* view : {GlobalChartView, DetailedRcsChartView, DetailedCapChartView})
    view->SetAutomaticHorizon(Options->AutomaticHorizon);
  TakeHorizon();
  CapacityMode = Options->CapacityMode;
  const bool horizonChanged = oldStart != StartDate || oldEnd != EndDate;
  const bool changed = horizonChanged || oldType != ResourceType || oldMode != CapacityMode;
  // With the same horizon and mode, or with nothing listed, a new request would bring nothing; the
  // shown chart is only redrawn to pick up the display options. Otherwise a chart view requests at
  // once, while the list view waits for Apply.
  if (!changed || DragDropListView->ItemCount() == 0) {
    if (TOVChartView* view = ViewChartView(View)) RebuildChartView(view);
  } else if (View != 0) {
    RecomputeGroupMode = true;
    Refresh();
  } else {
    SetApplyEnabled(true);
  }
  // A horizon changed here no longer follows the master's, so synchronization goes off; Notified
  // turns it on again when the master sends a new context.
  if (Linked) SetMasterOptionsSynchronization(!horizonChanged);
}

void TOVCapacityUtilizationForm::TakeHorizon() {
  if (!HorizonOptions) return;
  const TDateTime start = HorizonOptions->Get_StartDate(), end = HorizonOptions->Get_EndDate();
  // An unchanged horizon leaves the views alone.
  if (start == StartDate && end == EndDate) return;
  StartDate = start;
  EndDate = end;
  for (TOVChartView* view : {GlobalChartView, DetailedRcsChartView, DetailedCapChartView}) {
    view->SetHorizonStartDate(start);
    // EndDate is the first day after the horizon, while the views want the last day shown. A start
    // of 100 and an end of 107 are drawn as days 100 to 106, seven days; the service still gets
    // 107.
    view->SetHorizonEndDate(end - 1);
  }
}

// ---- the request list

bool TOVCapacityUtilizationForm::KeyFits(const QString& key) const {
  const int kind = KindOfKey(key);
  return kind >= 0 && KindFits(kind, ResourceType);
}

void TOVCapacityUtilizationForm::SetApplyEnabled(bool enabled) { ApplyButton->SetEnabled(enabled); }

void TOVCapacityUtilizationForm::AddObject(const QString& key, int32_t id) {
  if (!KeyFits(key) || !DataModule) return;
  const int kind = KindOfKey(key);
  const QString code = DataModule->GetObjectCode(id, key);
  // An id that is not of the expected class is not listed. A linked form still refreshes, because
  // ApplyContext has cleared its list and the old figures must not stay.
  if (!IDIsClass(id, CapacityKinds[kind].classId)) {
    if (Linked) Refresh();
    return;
  }
  const bool resource = kind == ckStorage || kind == ckTransport;
  // When the list does not take the entry, there is nothing new to request; for a resource, the
  // detailed view just moves to it.
  if (!DragDropListView->AddDragInfo(kind, id, code, Message(CapacityKinds[kind].typeText))) {
    if (resource) ShowResource(id);
    return;
  }
  // A resource whose figures are already loaded needs no new request unless the form is linked. In
  // the other cases the list has changed: the list view leaves the request to Apply, and a chart
  // view sends it right away.
  if (!resource || !DataModule->IsResourceLoaded(id) || Linked) {
    SetApplyEnabled(true);
    if (View != 0) {
      Refresh();
      // ServiceEnded uses this id to open the detail of the resource just added. In view 2
      // ApplyContext passes only the storage and transport keys, so the id is a resource.
      if (View == 2) SelectedResourceId = id;
    }
  }
}

// Only the detailed resource view reacts. The module has to load the resource's capacity UOMs
// before the chart is rebuilt from them.
void TOVCapacityUtilizationForm::ShowResource(int32_t id) {
  if (View != 2) return;
  SelectedResourceId = id;
  DataModule->SelectResource(id);
  RebuildChartView(DetailedRcsChartView);
}

void TOVCapacityUtilizationForm::ApplyContext(IOVMasterData* master) {
  // A linked form shows exactly what its master holds, so the earlier list goes. Without a link,
  // dropped objects are added to those already listed.
  if (Linked) ClearRequest();
  // Dates count only when both are present exactly once. They are taken before the objects,
  // because AddObject can send the request at once with StartDate and EndDate.
  if (CapacityKeyCount(master, QStringLiteral("StartDate")) == 1 &&
      CapacityKeyCount(master, QStringLiteral("EndDate")) == 1 && HorizonOptions) {
    HorizonOptions->Set_Mode(0);
    HorizonOptions->Set_AbsoluteStart(CapacityValueFor(master, QStringLiteral("StartDate"), 0).ToDouble());
    HorizonOptions->Set_AbsoluteEnd(CapacityValueFor(master, QStringLiteral("EndDate"), 0).ToDouble());
    TakeHorizon();
  }
  // The first two keys in RequestOrder are the storage and transport resources, the only ones a
  // detailed resource view can show. With sites or warehouses earlier in that order this limit
  // would let the wrong kinds in.
  const int keys = View == 2 ? 2 : 6;
  bool found = false;
  for (int k = 0; k < keys; ++k) {
    const QString key = QString::fromLatin1(CapacityKinds[RequestOrder[k]].key);
    const int32_t count = CapacityKeyCount(master, key);
    for (int32_t i = 0; i < count; ++i) {
      const OleVariant value = CapacityValueFor(master, key, i);
      if (value.IsNull() || value.IsEmpty()) continue;
      found = true;
      AddObject(key, value.ToInteger());
    }
  }
  // When the master holds no object, no AddObject call refreshes the form, so this clears the
  // figures of the former context.
  if (!found && Linked) Refresh();
}

void TOVCapacityUtilizationForm::Refresh() {
  if (!DataModule) return;
  // Old results go first, so that nothing from the previous request is shown while the service
  // runs or when the list is empty.
  DataModule->ClearResourceLevel();
  if (DragDropListView->ItemCount() == 0) {
    if (View != 0) {
      GlobalChartView->SetActive(false);
      // An empty list leaves no resource or UOM to detail, so a detailed view falls back to the
      // global one. SetView may call this method again if Apply is enabled; by then View is 1 and
      // the nested SetView returns at once.
      SetView(1);
    }
    PublishContext();
    return;
  }
  std::vector<int32_t> ids, roles;
  for (int i = 0; i < DragDropListView->ItemCount(); ++i) {
    ids.push_back(DragDropListView->GetId(i));
    const int kind = DragDropListView->ItemImageIndex(DragDropListView->Items(i));
    // Ids and roles are not parallel: roles holds one entry per warehouse, in list order. A site
    // 10, a from-warehouse 20 and a warehouse 30 give the ids 10, 20, 30 and the roles 0, 2.
    if (kind >= 0 && kind < 6 && CapacityKinds[kind].role >= 0) roles.push_back(CapacityKinds[kind].role);
  }
  // The list and the request now agree, so there is nothing left to apply until the list changes
  // again.
  SetApplyEnabled(false);
  DataModule->RequestMetrics(ids, ResourceType == 1, StartDate, EndDate, CapacityMode, roles);
}

void TOVCapacityUtilizationForm::ServiceEnded() {
  // Closes the busy state begun before the service on each way out, including the early return and
  // an exception.
  auto ended = qScopeGuard([this] { EndWork(); });
  if (!DataModule) return;
  // Grouping is settled before the charts are rebuilt, since changing it closes and reopens the
  // datasets they draw from.
  if (RecomputeGroupMode) {
    SetGroupMode(BestGroupMode(StartDate, EndDate));
    RecomputeGroupMode = false;
  }
  RebuildChartView(GlobalChartView);
  // Clearing the results also dropped the detail levels, so they are loaded again from the top
  // down: the resource first, then its UOM, as each level is taken from the one selected above.
  // The selection in the upper chart is restored along the way.
  if (SelectedResourceId != COVAPIInvalidRecordID && (View == 2 || View == 3)) {
    if (TChartSeries* series = GlobalChartView->GetSeriesById(SelectedResourceId)) GlobalChart->AddSelection(series);
    DataModule->SelectResource(SelectedResourceId);
    RebuildChartView(DetailedRcsChartView);
    if (SelectedUOMId != COVAPIInvalidRecordID && View == 3) {
      if (TChartSeries* series = DetailedRcsChartView->GetSeriesById(SelectedUOMId)) DetailedRscChart->AddSelection(series);
      DataModule->SelectCapacityUOM(SelectedUOMId);
      RebuildChartView(DetailedCapChartView);
    }
  }
}

void TOVCapacityUtilizationForm::RebuildChartView(TOVChartView* view) {
  // Switching the view off and on makes it build its series again from the current data.
  view->SetActive(false);
  view->SetActive(true);
}

void TOVCapacityUtilizationForm::RemoveConflicts() {
  // Goes from the end so that a deletion does not shift entries still to be visited. With site,
  // storage, transport and type 1, index 2 stays, index 1 is removed and index 0 stays.
  for (int i = DragDropListView->ItemCount() - 1; i >= 0; --i)
    if (!KindFits(DragDropListView->ItemImageIndex(DragDropListView->Items(i)), ResourceType)) {
      // Deletion works on the selection, so entries the user had selected must be deselected first
      // or they would be deleted as well.
      DragDropListView->clearSelection();
      DragDropListView->Items(i)->setSelected(true);
      DragDropListView->DeleteSelection();
    }
  // The selected ids may belong to the type just left, so the details start without a selection.
  SelectedResourceId = SelectedUOMId = COVAPIInvalidRecordID;
  SetApplyEnabled(true);
}

void TOVCapacityUtilizationForm::ClearRequest() {
  DragDropListView->ClearDragInfo();
  SelectedResourceId = SelectedUOMId = COVAPIInvalidRecordID;
  SetApplyEnabled(true);
}

void TOVCapacityUtilizationForm::TransactionRefreshed() {
  TOVDataAppletForm::TransactionRefreshed();
  if (!DataModule) return;
  // Objects can have been deleted or changed by the refreshed data. Entries whose id no longer
  // belongs to the class of their kind are dropped before the list is requested again.
  for (int i = DragDropListView->ItemCount() - 1; i >= 0; --i) {
    const int kind = DragDropListView->ItemImageIndex(DragDropListView->Items(i));
    if (kind < 0 || kind >= 6 || !IDIsClass(DragDropListView->GetId(i), CapacityKinds[kind].classId)) {
      DragDropListView->clearSelection();
      DragDropListView->Items(i)->setSelected(true);
      DragDropListView->DeleteSelection();
    }
  }
  Refresh();
}

// ---- views, type, grouping

TOVChartView* TOVCapacityUtilizationForm::ViewChartView(int view) const {
  // The list view, 0, has no chart, so callers have to test the result for null.
  switch (view) {
    case 1: return GlobalChartView;
    case 2: return DetailedRcsChartView;
    case 3: return DetailedCapChartView;
    default: return nullptr;
  }
}

void TOVCapacityUtilizationForm::SetView(int view) {
  if (view == View && !Constructing) return;
  try {
    // Assigned before the work below, because Refresh can call SetView again and relies on the new
    // value to stop there.
    View = view;
    TOVChartDBGrid* grid = view == 3 ? DetailedCapDataGrid : GlobalDataGrid;
    switch (view) {
      case 0:
      case 1:
        MainPageControl->SetActivePage(view == 0 ? DropInfoTabSheet : GlobalTabSheet);
        GlobalDataGrid->SetDataSource(ResourceDataDataSource);
        // Coming from the list view with changes not yet applied, opening the chart applies them
        // as the Apply button would.
        if (view == 1 && ApplyButton->Enabled()) Refresh();
        break;
      case 2:
        MainPageControl->SetActivePage(DetailedRscTabSheet);
        GlobalDataGrid->SetDataSource(CapacityUOMDataDataSource);
        DetailedRscChart->SelectionMultiple = true;
        // The resource's capacity UOMs must be loaded before the chart view is activated further
        // down.
        DataModule->SelectResource(SelectedResourceId);
        break;
      case 3:
        MainPageControl->SetActivePage(DetailedCapTabSheet);
        GlobalDataGrid->SetDataSource(CategoryDataDataSource);
        // Metrics are held back while the selection is cleared and set again, then calculated once
        // for the final selection. Otherwise they would be worked out for the short moment when
        // nothing is selected.
        DetailedRcsChartView->EnableMetrics = false;
        DetailedRscChart->ClearSelection(false);
        if (TChartSeries* series = DetailedRcsChartView->GetSeriesById(SelectedUOMId)) DetailedRscChart->AddSelection(series);
        DetailedRcsChartView->EnableMetrics = true;
        DetailedRcsChartView->CalcMetrics();
        DataModule->SelectCapacityUOM(SelectedUOMId);
        break;
      default: break;
    }
    DBNavigator->setVisible(view == 2);
    GlobalDataGrid->SetVisible(grid == GlobalDataGrid);
    DetailedCapDataGrid->SetVisible(grid == DetailedCapDataGrid);
    if (TOVChartView* chartView = ViewChartView(view)) {
      grid->SetChartView(chartView);
      // A view that is already active would not react to being activated again, so it is refreshed
      // instead.
      if (chartView->Active())
        chartView->RefreshView();
      else
        chartView->SetActive(true);
    }
    UpdateMetricsPanel();
    UpdateToolbar();
    UpdateCaption();
  } catch (const Exception&) {
    // The view stays as far as it got.
  }
}

void TOVCapacityUtilizationForm::SetResourceType(int type) {
  const int old = ResourceType;
  if (type == old && !Constructing) return;
  // Set before the entries are handled, because RemoveConflicts judges them by the new type.
  // Cancelling the dialog puts the old type back and leaves the list as it was.
  ResourceType = type;
  if (DragDropListView->ItemCount() > 0) {
    if (Options->AlwaysAsk) {
      auto* dialog = TOVForm::Create<TOVCapacityUtilizationClearModalForm>(TOVContainedFormArgs{
          Message(SInformation), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
      dialog->Options = Options.get();
      const int result = dialog->ShowModal();
      dialog->ContainedInterface()->Close();
      if (result == mrCancel) {
        ResourceType = old;
        // The toolbar is brought back to the old type, which is still in force.
        UpdateToolbar();
        return;
      }
    }
    // Mode 1 keeps the entries that fit the new type, such as sites and plain warehouses; any
    // other mode empties the whole list.
    if (Options->RemoveMode == 1)
      RemoveConflicts();
    else
      ClearRequest();
  }
  if (Picker)
    Picker->AddView(ResourceType == 1 ? QStringLiteral("RP_Mode_TransportOnly") : QStringLiteral("RP_Mode_StorageOnly"));
  // During construction there is no list to request, and the list view leaves the request to the
  // Apply button.
  if (View != 0 && !Constructing) Refresh();
  UpdateToolbar();
  UpdateChartTitles();
  UpdateCaption();
}

void TOVCapacityUtilizationForm::SetGroupMode(TOVGroupMode mode) {
  if (mode == GroupMode && !Constructing) return;
  GroupMode = mode;
  for (TOVChartView* view : {GlobalChartView, DetailedRcsChartView, DetailedCapChartView}) {
    // The views stop reading before the datasets are closed and regrouped below. Only the view on
    // screen is switched on again; the others are activated when they are shown.
    view->SetActive(false);
    view->SetGroupMode(mode);
  }
  for (TOVMemoryDatasetBucketer* data :
       {DataModule->ResourceDataDataset, DataModule->CapacityUOMDataDataset, DataModule->CategoryDataDataset}) {
    // The grouping is changed while the dataset is closed, so that reopening builds the rows in
    // the new buckets.
    data->Close();
    data->SetGroupMode(mode);
    data->Open();
  }
  if (TOVChartView* view = ViewChartView(View)) view->SetActive(true);
  UpdateToolbar();
}

// ---- selection, drops and the context

void TOVCapacityUtilizationForm::ChartAfterSelectionChange(TOVChart* chart) {
  TChartSeries* series = nullptr;
  int index = -1;
  chart->GetLastSelection(series, index);
  if (chart == GlobalChart) {
    // A selection that was cleared gives no series and keeps the former id, so the detailed views
    // still know what to show.
    if (series) SelectedResourceId = GlobalChartView->GetIdBySeries(series);
  } else if (chart == DetailedRscChart) {
    if (series) SelectedUOMId = DetailedRcsChartView->GetIdBySeries(series);
  }
  UpdateToolbar();
}

void TOVCapacityUtilizationForm::ChartRemoveAllSeries() {
  ClearRequest();
  // The list view has no chart to empty, so it does not refresh.
  if (View != 0) Refresh();
}

void TOVCapacityUtilizationForm::ViewDragOver(TObject* source, bool onDetailedChart, bool& accept) {
  accept = false;
  try {
    if (!source || source->ClassName() != QLatin1String("TOVDragObject")) return;
    ComPtr<IOVMasterData> master = DraggedMasterData(source);
    if (!master) return;
    // A drag is accepted if one key both holds an object and fits the resource type. With type 0 a
    // transport resource is refused, while a site is accepted on the list and the global chart but
    // not on the detailed resource chart.
    const int keys = onDetailedChart ? 2 : 6;
    for (int k = 0; k < keys && !accept; ++k) {
      const QString key = QString::fromLatin1(CapacityKinds[RequestOrder[k]].key);
      accept = CapacityKeyCount(master.get(), key) > 0 && KeyFits(key);
    }
  } catch (const Exception&) {
    // An error while looking into the dragged object only refuses the drop, as this runs again and
    // again during the drag.
    accept = false;
  }
}

void TOVCapacityUtilizationForm::ViewDragDrop(TObject* source) {
  if (!source || source->ClassName() != QLatin1String("TOVDragObject")) return;
  ComPtr<IOVMasterData> master = DraggedMasterData(source);
  if (master) ApplyContext(master.get());
}

void TOVCapacityUtilizationForm::Notified(IOVMasterData* master, bool stability) {
  TOVDataAppletForm::Notified(master, stability);
  // Unstable notifications are passing states of the master; reacting to them would start a
  // service request for each.
  if (!stability || !DataModule) return;
  if (ContextCompare->IsSameContext(master)) return;
  ApplyContext(master);
  SetMasterOptionsSynchronization(true);
  // Stored only after the context has been applied. If applying it throws, the same context still
  // counts as new the next time.
  ContextCompare->StoreContext(master);
}

void TOVCapacityUtilizationForm::DrillDownContextSetting(IOVMasterData* master, int32_t classType,
                                                         const QString& classIndexName) {
  TOVDataAppletForm::DrillDownContextSetting(master, classType, classIndexName);
  // Set before the type changes, so that AddObject and ApplyContext treat the form as following
  // its master from here on.
  Linked = true;
  SourceClass = classIndexName;
  SetResourceType(SourceClass == QLatin1String("BOTransportResource") ? 1 : 0);
  // The master supplies the objects, so the picker gives up its space until the connection closes.
  LeftAppletTool->SetVisible(false);
  UpdateToolbar();
}

void TOVCapacityUtilizationForm::MasterConnectionClosing(IOVMasterData* master) {
  TOVDataAppletForm::MasterConnectionClosing(master);
  // A form that is itself closing must not host a new picker, and one without a link has nothing
  // to undo.
  if (GetIsClosing() || m_closing || !Linked) return;
  Linked = false;
  SourceClass.clear();
  // A form that was created without a picker gets one now, since the user has to supply the
  // objects from here on. The listed objects stay.
  if (!Picker) HostResourceSelector();
  ResizeAllContainedForms();
  LeftAppletTool->SetVisible(true);
  UpdateToolbar();
}

void TOVCapacityUtilizationForm::PublishContext() {
  ComPtr<IOVMasterData> master = GetMasterInterface();
  if (!master || !DataModule) return;
  master->Clear();
  const QString typeKey = ResourceType == 1 ? QStringLiteral("BOTransportResource.Id") : QStringLiteral("BOStorageResource.Id");
  const QString otherKey = ResourceType == 1 ? QStringLiteral("BOStorageResource.Id") : QStringLiteral("BOTransportResource.Id");
  TOVChartDBGrid* grid = View == 3 ? DetailedCapDataGrid : GlobalDataGrid;
  TDataSet* shown = grid->DataSource() ? grid->DataSource()->DataSet() : nullptr;
  auto current = [](TDataSet* dataSet, const char* field) {
    // A closed or empty dataset, an unknown field or an empty value all publish Null, so details
    // see no object instead of an old id.
    if (!dataSet || !dataSet->Active() || dataSet->IsEmpty()) return OleVariant::Null();
    TField* value = dataSet->FindField(QString::fromLatin1(field));
    return value && !value->IsNull() ? OleVariant(value->AsInteger()) : OleVariant::Null();
  };
  master->Add(typeKey, 0, current(shown, "resourceId"));
  // The key of the other resource type is published as Null, so details do not keep a resource
  // from before the type changed.
  master->Add(otherKey, 0, OleVariant::Null());
  // A capacity UOM is published only in the detailed views, where the chart's own series data has
  // a current one.
  if (View == 2 || View == 3) {
    TOVChartView* view = ViewChartView(View);
    TDataSource* data = view ? view->SeriesDataDatasource() : nullptr;
    master->Add(QStringLiteral("BOCapacityUOM.Id"), 0, current(data ? data->DataSet() : nullptr, "capacityUOMId"));
  }
  master->Add(QStringLiteral("StartDate"), 0,
              OleVariant::FromDate(HorizonOptions ? HorizonOptions->Get_StartDate() : StartDate));
  master->Add(QStringLiteral("EndDate"), 0, OleVariant::FromDate(HorizonOptions ? HorizonOptions->Get_EndDate() : EndDate));
  // Sent last, when the dates and object keys are all in place, so details do not react to a
  // half-filled context.
  master->NotifyDetails();
}

void TOVCapacityUtilizationForm::GlobalChartViewAfterUpdate() {
  // Updates also arrive while the form is being set up or closed, when the module, panel or
  // toolbar may not be usable.
  if (Constructing || m_closing) return;
  PublishContext();
  UpdateMetricsPanel();
  UpdateToolbar();
  UpdateCaption();
}
