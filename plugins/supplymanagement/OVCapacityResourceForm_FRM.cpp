// The Capacity Resource Detail applet.
//
// - `TOVCapacityResourceForm` (hidden verb {66D179B1-BD09-11D2-BCF3-00805F53AE3F}) shows the storage (76) or
//   transport (145) resource the master's "BOStorageResource.Id" or "BOTransportResource.Id" names: description,
//   bucket series with a capacity per bucket and profile, capacity profiles with the default costing unit, and for
//   a storage resource the stored warehouse items (dropped `TOVDragObject`s of "BOWarehouseSKUItem.Id" or
//   "BOWarehouseItemFamily.Id"), their unit conversions and the default storage mark. It takes the Resources
//   applet's notifications (the selector, "AddCapacityResource", "DeleteCapacityResource",
//   "SetConstraintTypeServiceCallback") and hosts the item selector verb in `ItemPickerAppletHostPanel`.

#include "plugins/supplymanagement/OVCapacityResourceForm_FRM.h"

#include <QtWidgets/QTabBar>

#include "controls/OVAppletHostPanel_CMP.h"
#include "controls/OVDBButtonEdit_CMP.h"
#include "controls/OVDBDurationEdit_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "controls/OVRadioGroup_CMP.h"
#include "data/OVAPI_UNT.h"
#include "data/OVFieldNames_CMP.h"
#include "data/OVFilter_CMP.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "framework/OVDragObject_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "pickers/OVTableSorter_CMP.h"
#include "pickers/OVUDFPanel_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"
#include "platform/vcl/extras/RzSplitter.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/supplymanagement/OVAddCapacityProfileModalForm_FRM.h"
#include "plugins/supplymanagement/OVCapacityResourceDatamodule_DM.h"
#include "plugins/supplymanagement/OVModalResourceGroupPicker_FRM.h"
#include "plugins/common/OVAppletParts_UNT.h"
#include "plugins/supplymanagement/OVSupplyForms_UNT.h"
#include "plugins/supplymanagement/OVSupplyManagementPlugIn_CO.h"

namespace capacity_resource_form {

// The first two are the captions of the modal dialogs; the third is the question asked before a
// warehouse's default storage changes, with two codes filled in.
constexpr int32_t SSelectResourceLocation = 12411, SAddCapacityProfile = 12474, SChangeDefaultStorage = 12476;
// The class numbers are compared with a record id's class and with the class named in an add
// request. The last constant is the constraintType value for which the time fence can be edited.
constexpr int32_t kStorageClass = 76, kTransportClass = 145, kTimeFencedConstraint = 3;
// The virtual key code of the Delete key.
constexpr uint16_t kDeleteKey = 46;
const QString kStorageToken = QStringLiteral("BOStorageResource.Id");
const QString kTransportToken = QStringLiteral("BOTransportResource.Id");
const QString kCapacityToken = QStringLiteral("BOCapacityResource.Id");
// The notification under which the container hands over its selector. Until it arrives
// SelectorForm is null, and the code that reports added, moved or deleted nodes skips that step.
const QString kSelectorHandover = QStringLiteral("{75220004-BC44-11D2-BCF3-00805F53AE3F}");
// The keys of the master's context that RefreshContext passes on to this applet's own details.
const QStringList kCopiedKeys = {QStringLiteral("BOResourceGroup.Id"), QStringLiteral("BOProductionResource.Id"),
                                 kCapacityToken, kStorageToken, kTransportToken};

const TFormResourceRegistration capacityResourceFormResource(TOVCapacityResourceForm::StaticClass(),
                                                              [](TComponent& instance) {
  auto& form = static_cast<TOVCapacityResourceForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 640, 420);
  form.SetCaption(QStringLiteral("Capacity Resource"));
});
const TOVDataAppletClassRegistration<TOVCapacityResourceForm> capacityResourceFormOperations;

// Builds a grid's columns from field, title and width. Marking them as customized keeps the grid
// on these columns instead of one for each field of its data set.
void Columns(TOVDBGrid* grid, std::initializer_list<std::tuple<const char*, const char*, int>> columns) {
  for (const auto& [field, title, width] : columns) {
    TColumn* column = grid->Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->Title().SetCaption(QString::fromLatin1(title));
    column->SetWidth(width);
  }
  grid->Columns().SetState(csCustomized);
}

// The dialog belongs to its owner, which frees it. Its data set is attached in AfterConstruction,
// when the data module exists. With readOnly false the dialog also serves to edit the records, as
// it does for units and categories; the bucket series can just be chosen.
TOVDBLookupDialog* Lookup(TComponent* owner, const char* name, const char* caption, const char* prompt, bool readOnly) {
  auto* dialog = new TOVDBLookupDialog(owner);
  dialog->SetName(QString::fromLatin1(name));
  dialog->Set_DialogCaption(QString::fromLatin1(caption));
  dialog->Set_PromptCaption(QString::fromLatin1(prompt));
  dialog->Set_OkCaption(QStringLiteral("&OK"));
  dialog->Set_CancelCaption(QStringLiteral("&Cancel"));
  for (auto [field, title, width] : {std::tuple{"code", "Code", 70}, std::tuple{"description", "Description", 200}}) {
    TColumn* column = dialog->Get_Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->Title().SetCaption(QString::fromLatin1(title));
    column->SetWidth(width);
  }
  dialog->Get_Columns().SetState(csCustomized);
  dialog->Set_KeyFieldName(QStringLiteral("code"));
  dialog->Set_ReadOnly(readOnly);
  return dialog;
}

bool Editing(TDataSet* dataSet) { return dataSet->State() == dsEdit || dataSet->State() == dsInsert; }
// Leaves a running edit or insertion as it is, with the values entered so far.
void EditUnlessEditing(TDataSet* dataSet) {
  if (!Editing(dataSet)) dataSet->Edit();
}

// Also accepts a null table, because ResourceTable returns null until a resource has been shown
// for the first time.
int32_t CurrentID(TOVTable* table) {
  return table && table->Active() && !table->IsEmpty() ? table->GetRecordID() : COVAPIInvalidRecordID;
}

// Zero means the master does not carry the key. A failing call throws, which the drag handler
// turns into a refusal.
int32_t KeyCount(IOVMasterData* master, const QString& key) {
  int32_t count = 0;
  if (master->Get_KeyCount(key, count) != S_OK) throw Exception(QStringLiteral("The master data has no keys."));
  return count;
}

// Reads the first value of the key, so of several selected records the first one counts. A null or
// empty value becomes COVAPIInvalidRecordID, which callers take as nothing selected.
int32_t FirstValue(IOVMasterData* master, const QString& key) {
  OleVariant value;
  master->Get_ValueForKey(key, 0, value);
  return value.IsNull() || value.IsEmpty() ? COVAPIInvalidRecordID : value.ToInteger();
}

}  // namespace capacity_resource_form

namespace crf = capacity_resource_form;
using applet_parts::MakeTabSheet;

// Writes an Enter line when made and an Exit line when destroyed, so early returns and exceptions
// are traced as well. Without a trace service it does nothing. The method name is kept as a
// pointer, so pass a string literal.
class TOVCapacityResourceForm::TTraceScope {
 public:
  TTraceScope(TOVCapacityResourceForm& form, const char* method) : m_trace(form.GetTraceService()), m_method(method) {
    Line(QStringLiteral(" : Enter"));
  }
  ~TTraceScope() { Line(QStringLiteral(" : Exit")); }

 private:
  void Line(const QString& end) {
    if (m_trace) m_trace->Trace(4, QStringLiteral("TOVCapacityResourceForm.") + QLatin1StringView(m_method) + end);
  }
  ComPtr<IOVTraceService> m_trace;
  const char* m_method;
};

// Builds the window with its sources still without data sets, since the data module comes in
// AfterConstruction. Sources and menus are made before the pages, because the pages bind their
// controls to them as they are created.
TOVCapacityResourceForm::TOVCapacityResourceForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  auto source = [this](const char* name) { return MakeComponent<TDataSource>(*this, QString::fromLatin1(name)); };
  ResourceDataSource = source("ResourceDataSource");
  CapacityDataSource = source("CapacityDataSource");
  WarehouseItemDataSource = source("WarehouseItemDataSource");
  CapacityUOMConversionDataSource = source("CapacityUOMConversionDataSource");
  ConstraintTypeDataSource = source("ConstraintTypeDataSource");
  CapacityProfileDataSource = source("CapacityProfileDataSource");
  BucketPeriodDataSource = source("BucketPeriodDataSource");
  CapacityProfileGridDataSource = source("CapacityProfileGridDataSource");
  CapacityUOMDataSource = source("CapacityUOMDataSource");
  CapacityCategoryGridDataSource = source("CapacityCategoryGridDataSource");

  auto menu = [this](const char* name) {
    auto* made = new TPopupMenu(this);
    made->SetName(QString::fromLatin1(name));
    return made;
  };
  NavigationPopupMenu = menu("NavigationPopupMenu");
  NavigationPopupMenu->OnPopup = [this](TObject* sender) { NavigationPopupMenuPopup(sender); };
  WarehouseItemPopupMenu = menu("WarehouseItemPopupMenu");
  WarehouseItemPopupMenu->OnPopup = [this](TObject* sender) { WarehouseItemPopupMenuPopup(sender); };
  DeleteWarehouseItemMenuItem = new TMenuItem(this);
  DeleteWarehouseItemMenuItem->SetName(QStringLiteral("DeleteWarehouseItemMenuItem"));
  DeleteWarehouseItemMenuItem->SetCaption(QStringLiteral("Delete Warehouse Item"));
  DeleteWarehouseItemMenuItem->OnClick = [this](TObject* sender) { DeleteWarehouseItemMenuItemClick(sender); };
  WarehouseItemPopupMenu->Items()->Add(DeleteWarehouseItemMenuItem);
  CapacityUOMGridPopupMenu = menu("CapacityUOMGridPopupMenu");
  CapacityUOMGridPopupMenu->OnPopup = [this](TObject* sender) { CapacityUOMGridPopupMenuPopup(sender); };
  SetAsDefaultCostingMenu = new TMenuItem(this);
  SetAsDefaultCostingMenu->SetName(QStringLiteral("SetAsDefaultCostingMenu"));
  SetAsDefaultCostingMenu->SetCaption(QStringLiteral("Set as Default Costing"));
  SetAsDefaultCostingMenu->OnClick = [this](TObject* sender) { SetAsDefaultCostingMenuClick(sender); };
  CapacityUOMGridPopupMenu->Items()->Add(SetAsDefaultCostingMenu);

  CapResourcePageControl = MakeControl<TPageControl>(this, this, QStringLiteral("CapResourcePageControl"));
  CapResourcePageControl->SetAlign(alClient);
  DescriptionTabSheet = MakeTabSheet(this, CapResourcePageControl, "DescriptionTabSheet", "Description");
  CapacityTabSheet = MakeTabSheet(this, CapResourcePageControl, "CapacityTabSheet", "Capacity");
  CapacityProfileTabSheet = MakeTabSheet(this, CapResourcePageControl, "CapacityProfileTabSheet", "Capacity Profiles");
  ItemStorageTabSheet = MakeTabSheet(this, CapResourcePageControl, "ItemStorageTabSheet", "Item Storage");
  UDFTabSheet = MakeTabSheet(this, CapResourcePageControl, "UDFTabSheet", "User-defined Fields");
  for (TTabSheet* sheet : {DescriptionTabSheet, CapacityTabSheet, CapacityProfileTabSheet, ItemStorageTabSheet, UDFTabSheet})
    sheet->SetPopupMenu(NavigationPopupMenu);
  CapResourcePageControl->SetActivePage(DescriptionTabSheet);
  CreateDescriptionPage();
  CreateCapacityPage();
  CreateProfilesPage();
  CreateItemStoragePage();
  UDFPanel = MakeControl<TOVUDFPanel>(this, UDFTabSheet, QStringLiteral("UDFPanel"));
  UDFPanel->SetAlign(alClient);
  UDFPanel->SetDataSource(ResourceDataSource);

  // The unit dialog serves two purposes: the editor behind the unit button on the profiles page
  // and the picker for the unit column of the conversions.
  UOMLookupDialog = crf::Lookup(this, "UOMLookupDialog", "Capacity UOM Editor", "&Search for Capacity UOM:", false);
  CategoryLookupDialog =
      crf::Lookup(this, "CategoryLookupDialog", "Capacity Category Editor", "&Search for Capacity Category Code:", false);
  BucketTypeDialog = crf::Lookup(this, "BucketTypeDialog", "Bucket Series Selector", "&Search for Bucket Series Code:", true);

  IniOut = new TIniOut(this);
  IniOut->SetName(QStringLiteral("IniOut"));
  IniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  // Splitter positions and the active page are kept per user in the registry. The entries name
  // components and properties, so renaming a component means changing its entry too.
  for (const char* entry : {"BucketsSplitter;PositionMax;;;;0;0", "ItemStorageSplitter;Position;;;;0;0",
                            "CapacitySplitter;Position;;;;0;0", "CapacityProfileSplitter;Position;;;;0;0",
                            "CapResourcePageControl;ActivePage;DescriptionTabSheet;;;0;0"})
    IniOut->Items().Add(QString::fromLatin1(entry));
}

TOVCapacityResourceForm::~TOVCapacityResourceForm() {
  // Set before anything is detached, so that a data change handler that still runs returns at
  // once.
  m_destroying = true;
  // The handlers go before the data sets are taken away below, since unbinding a source can itself
  // signal a change.
  for (TDataSource* source : {ResourceDataSource, BucketPeriodDataSource, CapacityProfileGridDataSource,
                              CapacityProfileDataSource, CapacityUOMDataSource, CapacityCategoryGridDataSource})
    source->OnDataChange = nullptr;
  for (TPopupMenu* menu : {NavigationPopupMenu, WarehouseItemPopupMenu, CapacityUOMGridPopupMenu}) menu->OnPopup = nullptr;
  DefaultStorageCheckBox->OnClick = nullptr;
  CapacityRadioGroup->OnClick = nullptr;
  ItemPickerAppletHostPanel->OnResize = nullptr;
  // The data module goes first: nothing may reach its tables afterwards.
  for (TOVDBLookupDialog* dialog : {UOMLookupDialog, CategoryLookupDialog, BucketTypeDialog}) dialog->Set_DataSet(nullptr);
  for (TDataSource* source : {ResourceDataSource, CapacityDataSource, WarehouseItemDataSource,
                              CapacityUOMConversionDataSource, ConstraintTypeDataSource, CapacityProfileDataSource,
                              BucketPeriodDataSource, CapacityProfileGridDataSource, CapacityUOMDataSource,
                              CapacityCategoryGridDataSource})
    source->SetDataSet(nullptr);
}

// ---- the window

void TOVCapacityResourceForm::CreateDescriptionPage() {
  QWidget* p = DescriptionTabSheet;
  // The running height of the page, shared by the lambdas through their captures. Each edit moves
  // it down by 26: the code sits at 8, the description at 34 and the constraint type at 60. The
  // order of the calls is therefore the order on screen.
  int top = 8;
  auto label = [&](const char* name, const char* caption, QWidget* parent = nullptr, int left = 8) {
    auto* made = MakeControl<TLabel>(this, parent ? parent : p, QString::fromLatin1(name), left, top + 3, 150, 13);
    made->SetCaption(QString::fromLatin1(caption));
    return made;
  };
  auto edit = [&](TLabel*& labelOut, const char* labelName, const char* caption, const char* name, const char* field,
                  bool readOnly) {
    labelOut = label(labelName, caption);
    auto* made = MakeControl<TOVDBEdit>(this, p, QString::fromLatin1(name), 165, top, 220, 21);
    made->SetDataSource(ResourceDataSource);
    made->SetDataField(QString::fromLatin1(field));
    made->SetReadOnly(readOnly);
    top += 26;
    return made;
  };
  auto duration = [&](TLabel*& labelOut, const char* labelName, const char* caption, const char* name,
                      const char* field, int precision) {
    labelOut = label(labelName, caption);
    auto* made = MakeControl<TOVDBDurationEdit>(this, p, QString::fromLatin1(name), 165, top, 220, 21);
    made->SetDataSource(ResourceDataSource);
    made->SetDataField(QString::fromLatin1(field));
    made->SetDurPrecision(uint16_t(precision));
    made->SetDurUnit(ovduAuto);
    top += 26;
    return made;
  };
  CodeDBEdit = edit(CodeLabel, "CodeLabel", "Code:", "CodeDBEdit", "code", true);
  DescriptionEdit = edit(DescriptionLabel, "DescriptionLabel", "Description:", "DescriptionEdit", "description", false);
  // Bound to the lookup field, so the edit shows the constraint type's text and not its number.
  // Being a lookup, it is for display.
  ConstraintTypeDBEdit = edit(ConstraintTypeLabel, "ConstraintTypeLabel", "Constraint Type:", "ConstraintTypeDBEdit",
                              "lookUpConstraintType", true);
  TimeFenceEdit = duration(TimeFenceLabel, "TimeFenceLabel", "Constraint Time Fence:", "TimeFenceEdit",
                           "constraintTimeFence", 2);
  PlanningBufferEdit =
      duration(PlanningBufferLabel, "PlanningBufferLabel", "Planning Buffer:", "PlanningBufferEdit", "planningBuffer", 0);
  GroupLabel = label("GroupLabel", "Resource Group:");
  ResourceGroupDBEdit = MakeControl<TOVDBButtonEdit>(this, p, QStringLiteral("ResourceGroupDBEdit"), 165, top, 220, 21);
  ResourceGroupDBEdit->SetDataSource(ResourceDataSource);
  ResourceGroupDBEdit->SetDataField(QStringLiteral("resourceGroupP.code"));
  // The button follows the applet's state (below), not the chained code field's.
  ResourceGroupDBEdit->SetCustomBtnEnabling(true);
  ResourceGroupDBEdit->SetButtonEnabled(false);
  ResourceGroupDBEdit->OnButtonClick = [this](TObject* sender) { ResourceGroupDBEditButtonClick(sender); };
  // The group is chosen with the button, never typed.
  ResourceGroupDBEdit->EditField()->OnKeyPress = [](TObject*, QChar& key) { key = QChar(); };
  top += 26;
  TransportModeDBEdit = edit(TransportModeLabel, "TransportModeLabel", "Transport Mode:", "TransportModeDBEdit",
                             "transportModeP.code", true);
  // Used as a switch, not as tabs: the tab bar is hidden and ShowResourceKindPages selects the
  // storage or the transport page.
  DescriptionPageControl = MakeControl<TPageControl>(this, p, QStringLiteral("DescriptionPageControl"), 0, top, 420, 90);
  DescriptionPageControl->TabBar()->hide();
  StorageTabSheet = MakeTabSheet(this, DescriptionPageControl, "StorageTabSheet", "Storage");
  TransportTabSheet = MakeTabSheet(this, DescriptionPageControl, "TransportTabSheet", "Transportation");
  // Starts the height again for the two inner pages, whose controls are placed relative to their
  // own sheet.
  top = 4;
  WarehouseLabel = label("WarehouseLabel", "Warehouse:", StorageTabSheet);
  WarehouseDBEdit = MakeControl<TOVDBEdit>(this, StorageTabSheet, QStringLiteral("WarehouseDBEdit"), 165, top, 220, 21);
  WarehouseDBEdit->SetDataSource(ResourceDataSource);
  WarehouseDBEdit->SetDataField(QStringLiteral("toWarehouseP.uniqueCode"));
  WarehouseDBEdit->SetReadOnly(true);
  DefaultStorageCheckBox =
      MakeControl<TCheckBox>(this, StorageTabSheet, QStringLiteral("DefaultStorageCheckBox"), 165, top + 28, 200, 17);
  DefaultStorageCheckBox->SetCaption(QStringLiteral("Default Storage"));
  DefaultStorageCheckBox->OnClick = [this](TObject* sender) { DefaultStorageCheckBoxClick(sender); };
  WarehouseFromLabel = label("WarehouseFromLabel", "Warehouse From:", TransportTabSheet);
  WarehouseFromDBEdit =
      MakeControl<TOVDBEdit>(this, TransportTabSheet, QStringLiteral("WarehouseFromDBEdit"), 165, top, 220, 21);
  top += 26;
  WarehouseToLabel = label("WarehouseToLabel", "Warehouse To:", TransportTabSheet);
  WarehouseToDBEdit =
      MakeControl<TOVDBEdit>(this, TransportTabSheet, QStringLiteral("WarehouseToDBEdit"), 165, top, 220, 21);
  for (auto [control, field] : {std::pair{WarehouseFromDBEdit, "fromWarehouseP.uniqueCode"},
                                std::pair{WarehouseToDBEdit, "toWarehouseP.uniqueCode"}}) {
    control->SetDataSource(ResourceDataSource);
    control->SetDataField(QString::fromLatin1(field));
    control->SetReadOnly(true);
  }
}

// Three panes side by side: the buckets of the series, the resource's capacity profiles and the
// capacity. The current rows of the two grids form the pair whose capacity the right pane shows;
// BucketAndCapacityProfileDataSourceDataChange looks it up.
void TOVCapacityResourceForm::CreateCapacityPage() {
  BucketsSplitter = MakeControl<TRzSplitter>(this, CapacityTabSheet, QStringLiteral("BucketsSplitter"));
  BucketsSplitter->SetAlign(alClient);
  BucketsSplitter->SetPosition(220);
  QWidget* left = BucketsSplitter->UpperLeft();
  auto* seriesPanel = MakeControl<TPanel>(this, left, QStringLiteral("BucketTypePanel"), 0, 0, 220, 52);
  seriesPanel->SetAlign(alTop);
  seriesPanel->SetCaption(QString());
  BucketTypeLabel = MakeControl<TLabel>(this, seriesPanel, QStringLiteral("BucketTypeLabel"), 4, 4, 200, 13);
  BucketTypeLabel->SetCaption(QStringLiteral("Bucket Series:"));
  BucketTypeDBButtonEdit =
      MakeControl<TOVDBButtonEdit>(this, seriesPanel, QStringLiteral("BucketTypeDBButtonEdit"), 4, 22, 200, 21);
  BucketTypeDBButtonEdit->SetDataSource(ResourceDataSource);
  BucketTypeDBButtonEdit->SetDataField(QStringLiteral("bucketTypeP.code"));
  BucketTypeDBButtonEdit->OnButtonClick = [this](TObject* sender) { BucketTypeDBButtonEditButtonClick(sender); };
  auto title = [this](QWidget* parent, const char* name, const char* caption) {
    auto* made = MakeControl<TPanel>(this, parent, QString::fromLatin1(name), 0, 0, 200, 20);
    made->SetAlign(alTop);
    made->SetCaption(QString::fromLatin1(caption));
    return made;
  };
  auto grid = [this](QWidget* parent, const char* name, TDataSource* source) {
    auto* made = MakeControl<TOVDBGrid>(this, parent, QString::fromLatin1(name));
    made->SetAlign(alClient);
    made->SetDataSource(source);
    made->SetReadOnly(true);
    made->SetOptions(made->Options() + TDBGridOptions{dgRowSelect});
    made->SetPopupMenu(NavigationPopupMenu);
    return made;
  };
  title(left, "BucketsTitlePanel", "Buckets");
  BucketPeriodsDBGrid = grid(left, "BucketPeriodsDBGrid", BucketPeriodDataSource);
  crf::Columns(BucketPeriodsDBGrid, {{"startDate", "Start Date", 140}});
  CapacitySplitter = MakeControl<TRzSplitter>(this, BucketsSplitter->LowerRight(), QStringLiteral("CapacitySplitter"));
  CapacitySplitter->SetAlign(alClient);
  CapacitySplitter->SetPosition(160);
  title(CapacitySplitter->UpperLeft(), "CapacityProfileTitlePanel", "Capacity Profile");
  CapacityProfileDBGrid = grid(CapacitySplitter->UpperLeft(), "CapacityProfileDBGrid", CapacityProfileGridDataSource);
  crf::Columns(CapacityProfileDBGrid, {{"cost", "Cost", 100}});
  auto* scroll = MakeControl<TScrollBox>(this, CapacitySplitter->LowerRight(), QStringLiteral("CapacityScrollBox"));
  scroll->SetAlign(alClient);
  CapacityPageControl = MakeControl<TPageControl>(this, scroll, QStringLiteral("CapacityPageControl"));
  CapacityPageControl->SetAlign(alClient);
  // With the tab bar hidden, the code decides between the capacity controls and the label saying
  // that there is nothing to choose from.
  CapacityPageControl->TabBar()->hide();
  HasCapacityTabSheet = MakeTabSheet(this, CapacityPageControl, "HasCapacityTabSheet", "");
  NoCapacityTabSheet = MakeTabSheet(this, CapacityPageControl, "NoCapacityTabSheet", "");
  CapacityRadioGroup = MakeControl<TOVRadioGroup>(this, HasCapacityTabSheet, QStringLiteral("CapacityRadioGroup"), 4, 4, 180, 60);
  CapacityRadioGroup->SetCaption(QString());
  // The order is part of the logic: index 0 means no capacity record and index 1 means there is
  // one. ShowCapacityValues sets these indexes and CapacityRadioGroupClick reads them.
  CapacityRadioGroup->Items().Add(QStringLiteral("No Capacity Defined"));
  CapacityRadioGroup->Items().Add(QStringLiteral("Capacity Defined"));
  CapacityRadioGroup->OnClick = [this](TObject* sender) { CapacityRadioGroupClick(sender); };
  auto valueEdit = [this](TLabel*& labelOut, const char* labelName, const char* caption, const char* name,
                          const char* field, int top) {
    labelOut = MakeControl<TLabel>(this, HasCapacityTabSheet, QString::fromLatin1(labelName), 4, top + 3, 90, 13);
    labelOut->SetCaption(QString::fromLatin1(caption));
    auto* made = MakeControl<TOVDBEdit>(this, HasCapacityTabSheet, QString::fromLatin1(name), 96, top, 90, 21);
    made->SetDataSource(CapacityDataSource);
    made->SetDataField(QString::fromLatin1(field));
    return made;
  };
  MinCapacityDBEdit = valueEdit(MinCapacityLabel, "MinCapacityLabel", "Min Capacity:", "MinCapacityDBEdit", "minCapacity", 72);
  MaxCapacityDBEdit = valueEdit(MaxCapacityLabel, "MaxCapacityLabel", "Max Capacity:", "MaxCapacityDBEdit", "maxCapacity", 98);
  NoCapacityAvailableLabel =
      MakeControl<TLabel>(this, NoCapacityTabSheet, QStringLiteral("NoCapacityAvailableLabel"), 4, 8, 260, 13);
  NoCapacityAvailableLabel->SetCaption(QStringLiteral("No capacity is available for this selection."));
  // Starts on the empty page, because no bucket or profile is selected before a resource is shown.
  CapacityPageControl->SetActivePage(NoCapacityTabSheet);
}

void TOVCapacityResourceForm::CreateProfilesPage() {
  auto* titlePanel = MakeControl<TPanel>(this, CapacityProfileTabSheet, QStringLiteral("ProfileTitlePanel"), 0, 0, 600, 34);
  titlePanel->SetAlign(alTop);
  titlePanel->SetCaption(QString());
  // Stands in the same place as the cost label and edit made next. ShowProfileCost keeps the two
  // apart by showing one or the other.
  NoCapacityProfileAvailableLabel =
      MakeControl<TLabel>(this, titlePanel, QStringLiteral("NoCapacityProfileAvailableLabel"), 64, 10, 320, 13);
  NoCapacityProfileAvailableLabel->SetCaption(QStringLiteral("No capacity profile is available for this selection."));
  CostLabel = MakeControl<TLabel>(this, titlePanel, QStringLiteral("CostLabel"), 64, 10, 40, 13);
  CostLabel->SetCaption(QStringLiteral("Cost:"));
  CostDBEdit = MakeControl<TOVDBEdit>(this, titlePanel, QStringLiteral("CostDBEdit"), 104, 6, 120, 21);
  CostDBEdit->SetDataSource(CapacityProfileDataSource);
  CostDBEdit->SetDataField(QStringLiteral("cost"));
  auto button = [this](QWidget* parent, const char* name, const char* caption, const char* hint, int left,
                       std::function<void(TObject*)> click) {
    auto* made = MakeControl<TSpeedButton>(this, parent, QString::fromLatin1(name), left, 4, 26, 24);
    made->SetCaption(QString::fromLatin1(caption));
    if (*hint) made->SetHint(QString::fromLatin1(hint));
    made->OnClick = std::move(click);
    return made;
  };
  AddCapacityProfileButton = button(titlePanel, "AddCapacityProfileButton", "+", "", 4,
                                    [this](TObject* sender) { AddCapacityProfileButtonClick(sender); });
  DeleteCapacityProfileButton = button(titlePanel, "DeleteCapacityProfileButton", "-", "", 32,
                                       [this](TObject* sender) { DeleteCapacityProfileButtonClick(sender); });
  CapacityProfileSplitter =
      MakeControl<TRzSplitter>(this, CapacityProfileTabSheet, QStringLiteral("CapacityProfileSplitter"));
  CapacityProfileSplitter->SetAlign(alClient);
  CapacityProfileSplitter->SetPosition(300);
  // Builds one half of the page: a title panel with an edit button and a grid below it. It returns
  // the grid, so the button has to be fetched by its component name afterwards.
  auto side = [&](QWidget* parent, const char* panelName, const char* caption, const char* buttonName,
                  const char* hint, std::function<void(TObject*)> click, const char* gridName, TDataSource* source) {
    auto* panel = MakeControl<TPanel>(this, parent, QString::fromLatin1(panelName), 0, 0, 200, 28);
    panel->SetAlign(alTop);
    panel->SetCaption(QString::fromLatin1(caption));
    button(panel, buttonName, "...", hint, 2, std::move(click));
    auto* grid = MakeControl<TOVDBGrid>(this, parent, QString::fromLatin1(gridName));
    grid->SetAlign(alClient);
    grid->SetDataSource(source);
    grid->SetReadOnly(true);
    grid->SetOptions(grid->Options() + TDBGridOptions{dgRowSelect});
    grid->SetPopupMenu(NavigationPopupMenu);
    return grid;
  };
  CapacityUOMDBGrid = side(CapacityProfileSplitter->UpperLeft(), "UOMTitlePanel", "Capacity UOM", "EditUOMButton",
                           "To Capacity UOM Editor", [this](TObject* sender) { EditUOMButtonClick(sender); },
                           "CapacityUOMDBGrid", CapacityUOMDataSource);
  // The name has to match the one passed to side above; the member is later used to disable the
  // button for read-only work.
  EditUOMButton = static_cast<TSpeedButton*>(FindComponent(u"EditUOMButton"));
  crf::Columns(CapacityUOMDBGrid, {{"CalcIsLinked", "Linked", 50}, {"code", "Code", 120}, {"CalcIsDefault", "Default Costing", 90}});
  // Replaces the navigation menu that side has set. This menu has the default costing item and
  // receives the navigation items too when it opens.
  CapacityUOMDBGrid->SetPopupMenu(CapacityUOMGridPopupMenu);
  CapacityCategoryDBGrid =
      side(CapacityProfileSplitter->LowerRight(), "CategoryTitlePanel", "Capacity Category", "EditCategoryButton",
           "To Capacity Category Editor", [this](TObject* sender) { EditCategoryButtonClick(sender); },
           "CapacityCategoryDBGrid", CapacityCategoryGridDataSource);
  EditCategoryButton = static_cast<TSpeedButton*>(FindComponent(u"EditCategoryButton"));
  crf::Columns(CapacityCategoryDBGrid, {{"CalcIsLinked", "Linked", 50}, {"code", "Code", 120}});
}

// Left is the host for the item selector, right the stored items above their unit conversions.
// Items reach this resource by being dragged from the left onto the item grid; the conversions
// follow the item selected there.
void TOVCapacityResourceForm::CreateItemStoragePage() {
  ItemStorageSplitter = MakeControl<TRzSplitter>(this, ItemStorageTabSheet, QStringLiteral("ItemStorageSplitter"));
  ItemStorageSplitter->SetAlign(alClient);
  ItemStorageSplitter->SetPosition(220);
  ItemPickerAppletHostPanel =
      MakeControl<TOVAppletHostPanel>(this, ItemStorageSplitter->UpperLeft(), QStringLiteral("ItemPickerAppletHostPanel"));
  ItemPickerAppletHostPanel->SetAlign(alClient);
  ItemPickerAppletHostPanel->SetCaption(QString());
  ItemPickerAppletHostPanel->OnResize = [this](TObject* sender) { ItemPickerAppletHostPanelResize(sender); };
  WarehouseItemSplitter =
      MakeControl<TRzSplitter>(this, ItemStorageSplitter->LowerRight(), QStringLiteral("WarehouseItemSplitter"));
  WarehouseItemSplitter->SetAlign(alClient);
  WarehouseItemSplitter->SetOrientation(orVertical);
  WarehouseItemSplitter->SetPosition(150);
  QWidget* upper = WarehouseItemSplitter->UpperLeft();
  auto* itemTitle = MakeControl<TPanel>(this, upper, QStringLiteral("ItemTitlePanel"), 0, 0, 200, 20);
  itemTitle->SetAlign(alTop);
  itemTitle->SetCaption(QStringLiteral("Item"));
  WarehouseItemDBGrid = MakeControl<TOVDBGrid>(this, upper, QStringLiteral("WarehouseItemDBGrid"));
  WarehouseItemDBGrid->SetAlign(alClient);
  WarehouseItemDBGrid->SetDataSource(WarehouseItemDataSource);
  WarehouseItemDBGrid->SetReadOnly(true);
  WarehouseItemDBGrid->SetPopupMenu(WarehouseItemPopupMenu);
  crf::Columns(WarehouseItemDBGrid, {{"code", "Code", 150}, {"description", "Description", 200}});
  // The drop asks the same question again through WarehouseItemDBGridDragOver, so both handlers
  // agree on what may be dropped.
  WarehouseItemDBGrid->OnDragOver = [this](TObject*, TObject* source, int, int, TDragState, bool& accept) {
    accept = WarehouseItemDBGridDragOver(source);
  };
  WarehouseItemDBGrid->OnDragDrop = [this](TObject*, TObject* source, int, int) { WarehouseItemDBGridDragDrop(source); };
  WarehouseItemDBGrid->OnKeyDown = [this](TObject* sender, uint16_t& key, TShiftState shift) {
    WarehouseItemDBGridKeyDown(sender, key, shift);
  };
  QWidget* lower = WarehouseItemSplitter->LowerRight();
  auto* conversionTitle = MakeControl<TPanel>(this, lower, QStringLiteral("ConversionTitlePanel"), 0, 0, 200, 20);
  conversionTitle->SetAlign(alTop);
  conversionTitle->SetCaption(QStringLiteral("Capacity UOM Conversion"));
  CapUOMConversionDBNav = MakeControl<TOVDBNavigator>(this, lower, QStringLiteral("CapUOMConversionDBNav"), 0, 0, 120, 24);
  CapUOMConversionDBNav->SetAlign(alTop);
  CapUOMConversionDBNav->SetDataSource(CapacityUOMConversionDataSource);
  // Moving and refreshing buttons are left out; the navigator inserts, deletes, posts and cancels
  // conversions.
  CapUOMConversionDBNav->SetVisible(TNavButtonSet{nbInsert, nbDelete, nbPost, nbCancel});
  CapacityUOMConversionDBGrid = MakeControl<TOVDBGrid>(this, lower, QStringLiteral("CapacityUOMConversionDBGrid"));
  CapacityUOMConversionDBGrid->SetAlign(alClient);
  CapacityUOMConversionDBGrid->SetDataSource(CapacityUOMConversionDataSource);
  CapacityUOMConversionDBGrid->SetPopupMenu(NavigationPopupMenu);
  crf::Columns(CapacityUOMConversionDBGrid, {{"multiplier", "Multiplier", 80}, {"capacityUOMP.code", "UOM", 100},
                                        {"capacityUOMP.description", "UOM Description", 200}});
  // Index 1 is the UOM code column in the list just above, so a column inserted before it means
  // changing the index. The ellipsis opens the unit dialog through the handler below.
  CapacityUOMConversionDBGrid->Columns().Items(1)->SetButtonStyle(cbsEllipsis);
  CapacityUOMConversionDBGrid->OnEditButtonClick = [this](TObject* sender) {
    CapacityUOMConversionDBGridEditButtonClick(sender);
  };
}

// The grids whose column layout is saved and restored. A new grid has to be added here for its
// layout to be kept.
std::vector<TOVDBGrid*> TOVCapacityResourceForm::Grids() const {
  return {BucketPeriodsDBGrid, CapacityProfileDBGrid, CapacityUOMDBGrid, CapacityCategoryDBGrid, WarehouseItemDBGrid,
          CapacityUOMConversionDBGrid};
}

// The second half of construction, which needs the data module. Sources are bound first, then the
// handlers attached, then the read-only state applied and the item selector created. The handlers
// return early as long as m_loading is set, so nothing is evaluated on half-built parts.
void TOVCapacityResourceForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  TTraceScope trace(*this, "Create");
  DataModule = TDataModule::Create<TOVCapacityResourceDataModule>(this);
  TOVCapacityResourceDataModule& m = *DataModule;
  const std::pair<TDataSource*, TDataSet*> bindings[] = {
      {ConstraintTypeDataSource, m.ConstraintTypeRscStringDataSet},
      {CapacityDataSource, m.CapacityTable_},
      {WarehouseItemDataSource, m.WarehouseItemTable_},
      {CapacityUOMConversionDataSource, m.CapacityUOMConversionTable_},
      {CapacityProfileDataSource, m.CapacityProfileTable_},
      {CapacityProfileGridDataSource, m.CapacityProfileGridTable_},
      {BucketPeriodDataSource, m.BucketPeriodTable_},
      {CapacityUOMDataSource, m.CapacityUOMGridTable_},
      {CapacityCategoryGridDataSource, m.CapacityCategoryGridTable_}};
  // ResourceDataSource is not among the bindings, because its table depends on the kind of
  // resource; ShowCapacityResource sets it.
  for (const auto& [source, dataSet] : bindings) source->SetDataSet(dataSet);
  CategoryLookupDialog->Set_DataSet(m.LkpCapacityCategoryTable_);
  UOMLookupDialog->Set_DataSet(m.LkpCapacityUOMTable_);
  BucketTypeDialog->Set_DataSet(m.LkpBucketTypeTable_);
  for (TOVDBGrid* grid : {BucketPeriodsDBGrid, CapacityProfileDBGrid, CapacityUOMDBGrid, CapacityCategoryDBGrid,
                          CapacityUOMConversionDBGrid}) {
    // A sorter for each listed grid, named after the grid so that the component names stay
    // distinct. The warehouse item grid gets none.
    auto* sorter = MakeComponent<TOVTableSorter>(*this, grid->Name() + QStringLiteral("Sorter"));
    sorter->SetDBGrid(grid);
  }
  ResourceDataSource->OnDataChange = [this](TObject*, TField* field) { ResourceDataSourceDataChange(field); };
  // Buckets and both profile tables lead to the same question, which capacity belongs to the
  // current pair, so they share a handler that needs no argument.
  for (TDataSource* source : {CapacityProfileDataSource, BucketPeriodDataSource, CapacityProfileGridDataSource})
    source->OnDataChange = [this](TObject*, TField*) { BucketAndCapacityProfileDataSourceDataChange(); };
  // Here the source is passed along, because LocateSelectedProfile filters by the side that
  // changed.
  for (TDataSource* source : {CapacityUOMDataSource, CapacityCategoryGridDataSource})
    source->OnDataChange = [this, source](TObject*, TField*) { CapacityCategoryAndUOMDataSourceDataChange(source); };
  // Comes after the data module is created, as the state is read from the transaction of one of
  // its tables.
  UpdateReadOnlyState();
  // The item selector of the item storage page.
  if (ComPtr<IOVBrowserForm> browser = GetBrowserForm()) {
    // The selector runs as a contained form of this applet, and GetContainedFormWinControlByGUID
    // gives it its place. An empty result of the verb, or an object of another kind, leaves
    // ItemSelectorForm null.
    ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
    const OleVariant made = browser->ExecuteVerb(CapacityItemSelectorVerbGUID, container.get());
    ComPtr<IUnknown> unknown = made.IsNull() || made.IsEmpty() ? nullptr : made.ToUnknown();
    ItemSelectorForm = unknown ? unknown.Query<IOVPickerAppletForm>() : nullptr;
  }
  for (TOVDBGrid* grid : Grids()) RestoreGridColumnsInfo(this, grid);
  // Cleared last: from here on the data change handlers do their work.
  m_loading = false;
}

// Takes the text from the international service when there is one and otherwise from the message
// resources.
QString TOVCapacityResourceForm::Text(int32_t id) {
  if (ComPtr<IOVIntlService> intl = GetIntlService()) return intl->GetResMsg(id);
  return GetResMsg(id);
}

void TOVCapacityResourceForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  for (const char* name : {"BOCapacityUOM", "BOCapacityUOMConversion", "BOWarehouseItem", "BOWarehouse",
                           "BOResourceGroup", "BOBucketType", "BOCapacityCategory", "BOBucketPeriod", "BOCapacity",
                           "BOCapacityProfile", "BOStorageResource", "BOTransportResource"})
    list.Add(OleVariant(QString::fromLatin1(name)), true, false);
  list.Add(OleVariant(QStringLiteral("BOTransportMode")), false, false);
}

// Names the item selector's verb beside those the base class requires, since AfterConstruction
// runs it.
void TOVCapacityResourceForm::RequiredGUIDs(QStringList& list) {
  TOVDataAppletForm::RequiredGUIDs(list);
  list << CapacityItemSelectorVerbGUID;
}

// Places the item selector in its host panel. GUIDs are compared without regard to case, as their
// text form may be written either way; other forms are left to the base class.
TWinControl* TOVCapacityResourceForm::GetContainedFormWinControlByGUID(const QString& guid) {
  if (guid.compare(CapacityItemSelectorVerbGUID, Qt::CaseInsensitive) == 0) return ItemPickerAppletHostPanel;
  return TOVDataAppletForm::GetContainedFormWinControlByGUID(guid);
}

void TOVCapacityResourceForm::SaveClassContext() {
  TOVDataAppletForm::SaveClassContext();
  for (TOVDBGrid* grid : Grids()) PersistGridColumnsInfo(this, grid);
}

void TOVCapacityResourceForm::LoadClassContext() {
  TOVDataAppletForm::LoadClassContext();
  for (TOVDBGrid* grid : Grids()) RestoreGridColumnsInfo(this, grid);
}

// An edit still open in the resource record is posted before the base class saves, so that it is
// part of what is saved. ResourceTable can be null here if nothing has been shown yet.
void TOVCapacityResourceForm::FormSave() {
  if (TOVTable* resource = ResourceTable(); resource && crf::Editing(resource)) resource->Post();
  TOVDataAppletForm::FormSave();
}

// The base class adjusts first, then the controls of this applet follow the new state.
void TOVCapacityResourceForm::TransactionReadOnlyChanged() {
  TOVDataAppletForm::TransactionReadOnlyChanged();
  UpdateReadOnlyState();
}

// The source's data set doubles as the memory of which kind is shown, so there is no separate flag
// to keep in step. It is null before the first resource. After a request that found nothing it may
// still name a table, but a closed one, so test Active or use CurrentID. The cast holds because
// ShowCapacityResource assigns one of two TOVTable members.
TOVTable* TOVCapacityResourceForm::ResourceTable() const {
  return static_cast<TOVTable*>(ResourceDataSource->DataSet());
}

// Compares with the transport table, so the storage key is the answer in the remaining cases, also
// when no table is set yet.
QString TOVCapacityResourceForm::ResourceToken() const {
  return ResourceTable() == DataModule->TransportTable_ ? crf::kTransportToken : crf::kStorageToken;
}

// ---- the master's context

void TOVCapacityResourceForm::Notified(IOVMasterData* master, bool stability) {
  TOVDataAppletForm::Notified(master, stability);
  MasterData = master;
  if (!stability || !master) return;
  TTraceScope trace(*this, "Notified");
  int32_t id = COVAPIInvalidRecordID;
  if (crf::KeyCount(master, crf::kStorageToken) > 0)
    id = crf::FirstValue(master, crf::kStorageToken);
  else if (crf::KeyCount(master, crf::kTransportToken) > 0)
    id = crf::FirstValue(master, crf::kTransportToken);
  ShowCapacityResource(id);
}

// Drops the reference if the closing master is the one remembered, so that RefreshContext does not
// read from it afterwards.
void TOVCapacityResourceForm::MasterConnectionClosing(IOVMasterData* master) {
  TOVDataAppletForm::MasterConnectionClosing(master);
  if (MasterData.get() == master) MasterData.Reset();
}

// Shows the resource with this id, or hides the pages for an invalid id, another class or a
// missing record. It saves, closes the old tables, picks the table by class, finds the record and
// then opens the dependent tables around it. The order is strict, since several steps read what an
// earlier one has positioned.
void TOVCapacityResourceForm::ShowCapacityResource(int32_t recordID) {
  TTraceScope trace(*this, "ShowCapacityResource");
  TOVCapacityResourceDataModule& m = *DataModule;
  StartBusy();
  // Runs at each way out, the early return and exceptions included. The details therefore hear of
  // the new state, also when nothing is shown, and the busy state ends after that.
  struct TEnd {
    TOVCapacityResourceForm& form;
    ~TEnd() {
      form.RefreshContext();
      form.EndBusy();
    }
  } end{*this};
  // Pending changes are saved while their tables are still open and on the old records.
  SaveDataChanges();
  m.CloseCapacityTables();
  if (TOVTable* shown = ResourceTable()) shown->Close();
  // From here a null table means nothing to show. It stays null for an invalid id or a class other
  // than the two, and becomes null again when the record is not found.
  TOVTable* table = nullptr;
  if (recordID != COVAPIInvalidRecordID && IDIsClass(recordID, crf::kStorageClass)) {
    ShowResourceKindPages(crf::kStorageClass);
    table = m.StorageTable_;
  } else if (recordID != COVAPIInvalidRecordID && IDIsClass(recordID, crf::kTransportClass)) {
    ShowResourceKindPages(crf::kTransportClass);
    table = m.TransportTable_;
  }
  if (table) {
    // Both sources are switched before the table opens: one feeds the controls, the other is the
    // master of the units, categories and profiles.
    ResourceDataSource->SetDataSet(table);
    m.MResourceDataSource->SetDataSet(table);
    table->Open();
    if (!table->FindRecordID(recordID)) table = nullptr;
  }
  if (!table) {
    // Within an applet (the Resources pages) the caption is the shown page's: this hidden page leaves it.
    if (!QueryTo<IOVAppletForm>(ContainerForm.get())) AddToCompoundAppletCaption(QString());
    // The pages are hidden, not cleared. CapacityResourceID is reset with them, so that default
    // costing lookups answer false.
    CapResourcePageControl->SetVisible(false);
    m.CapacityResourceID = COVAPIInvalidRecordID;
    if (TOVTable* shown = ResourceTable()) shown->Close();
    m.CloseCapacityTables();
    return;
  }
  CapResourcePageControl->SetVisible(true);
  // Opening a table reports no record change: the linked lists are filled for the record found.
  m.MResourceDataSourceDataChange(nullptr);
  // Has to precede OpenCapacityTables: the unit grid calculates its default costing marks for this
  // id as it opens, and the linked marks from the lists filled just before.
  m.CapacityResourceID = recordID;
  m.OpenCapacityTables();
  AddToCompoundAppletCaption(table->FieldByName(QStringLiteral("code"))->AsString());
  if (table == m.StorageTable_) {
    // Setting the box from code runs its click handler, which would write the default storage mark
    // or ask the user about it. The handler is therefore moved out for the assignment and put
    // back.
    TNotifyEvent click = std::move(DefaultStorageCheckBox->OnClick);
    DefaultStorageCheckBox->OnClick = nullptr;
    DefaultStorageCheckBox->SetChecked(table->FieldByName(QStringLiteral("CalcIsDefaultStorage"))->AsBoolean());
    DefaultStorageCheckBox->OnClick = std::move(click);
    TField* warehouse = table->FieldByName(QStringLiteral("toWarehouseP"));
    // Puts the warehouse lookup on this storage's warehouse. DefaultStorageCheckBoxClick reads the
    // present default from that record, and MakeDefaultStorage walks the storages that belong to
    // it.
    if (!warehouse->IsNull()) m.LkpWarehouseTable_->FindRecordID(warehouse->AsInteger());
  }
  UpdateTimeFenceEnabling(table->FieldByName(QStringLiteral("constraintType")));
  TField* series = table->FieldByName(QStringLiteral("bucketTypeP"));
  // Without a series there are no buckets, so the three tables are closed and their grids are
  // empty. Otherwise the series table is opened and moved to the resource's series; periods and
  // capacities follow through their masters.
  if (series->IsNull()) {
    for (TOVTable* closed : {m.BucketTypeTable_, m.BucketPeriodTable_, m.CapacityTable_}) closed->Close();
  } else {
    for (TOVTable* opened : {m.BucketTypeTable_, m.BucketPeriodTable_, m.CapacityTable_}) opened->Open();
    m.BucketTypeTable_->FindRecordID(series->AsInteger());
  }
  // Freshly opened tables report no record change: the selections are shown for their first records.
  if (!AddingProfile) CapacityCategoryAndUOMDataSourceDataChange(CapacityUOMDataSource);
  BucketAndCapacityProfileDataSourceDataChange();
}

// Publishes what is shown to the applet's own details. Selected keys of the master are passed on
// first with their operators, then the shown resource is added, and the details are notified once
// when the context is complete.
void TOVCapacityResourceForm::RefreshContext() {
  TTraceScope trace(*this, "RefreshContext");
  ComPtr<IOVMasterData> own = GetMasterInterface();
  own->Clear();
  if (MasterData) {
    int32_t count = 0;
    MasterData->Get_Count(count);
    for (int32_t i = 0; i < count; ++i) {
      QString key;
      MasterData->Get_Key(i, key);
      if (!crf::kCopiedKeys.contains(key)) continue;
      int32_t op = 0;
      OleVariant value;
      MasterData->Get_Operator(i, op);
      MasterData->Get_Value(i, value);
      own->Add(key, op, value);
    }
  }
  const int32_t id = crf::CurrentID(ResourceTable());
  // With storage resource 901 shown, the capacity and storage keys carry 901 and the transport key
  // is null, so a detail cannot take the resource for one of the other kind. With nothing shown,
  // both kind keys carry COVAPIInvalidRecordID.
  if (id != COVAPIInvalidRecordID) {
    const bool storage = ResourceTable() == DataModule->StorageTable_;
    own->Add(crf::kCapacityToken, 0, OleVariant(id));
    own->Add(storage ? crf::kTransportToken : crf::kStorageToken, 0, OleVariant::Null());
    own->Add(storage ? crf::kStorageToken : crf::kTransportToken, 0, OleVariant(id));
  } else {
    own->Add(crf::kCapacityToken, 0, OleVariant::Null());
    own->Add(crf::kTransportToken, 0, OleVariant(COVAPIInvalidRecordID));
    own->Add(crf::kStorageToken, 0, OleVariant(COVAPIInvalidRecordID));
  }
  NotifyAllDetails();
}

// Adapts the window to the kind: transport resources have a transport mode and two warehouses,
// storage resources the default storage box and the item storage page.
void TOVCapacityResourceForm::ShowResourceKindPages(int32_t classID) {
  DescriptionPageControl->SetActivePage(classID == crf::kStorageClass ? StorageTabSheet : TransportTabSheet);
  TransportModeLabel->SetVisible(classID == crf::kTransportClass);
  TransportModeDBEdit->SetVisible(classID == crf::kTransportClass);
  ItemStorageTabSheet->SetTabVisible(classID == crf::kStorageClass);
}

// Enables the time fence when constraintType is 3; with another value or none it is disabled.
// Other fields are ignored, and so is a null field, which stands for a change of record.
// ShowCapacityResource therefore passes the field itself after loading one.
void TOVCapacityResourceForm::UpdateTimeFenceEnabling(TField* field) {
  if (!field || field->FieldName() != QLatin1String("constraintType")) return;
  const bool fenced = !field->IsNull() && field->AsInteger() == crf::kTimeFencedConstraint;
  TimeFenceLabel->setEnabled(fenced);
  TimeFenceEdit->setEnabled(fenced);
}

// Follows edits of the constraint type while the record is on screen.
void TOVCapacityResourceForm::ResourceDataSourceDataChange(TField* field) {
  if (m_loading || m_destroying || !DataModule) return;
  UpdateTimeFenceEnabling(field);
}

// The transaction decides where there is one, otherwise the applet's own setting. m_readOnly is
// kept because handlers and pop-up menus test it again: a disabled button does not stop a key
// press, a drop or a menu.
void TOVCapacityResourceForm::UpdateReadOnlyState() {
  ComPtr<IOVTransaction> transaction = DataModule ? DataModule->CapacityProfileTable_->Transaction() : nullptr;
  m_readOnly = transaction ? transaction->Get_ReadOnly() : GetReadOnlyApplet();
  TDBGridOptions options{dgEditing, dgAlwaysShowEditor, dgTitles, dgIndicator, dgColumnResize, dgColLines,
                         dgRowLines, dgTabs, dgConfirmDelete, dgCancelOnExit};
  // The option set is built from scratch at each call, so whole-row selection disappears again
  // when the applet becomes writable.
  if (m_readOnly) options = options + TDBGridOptions{dgRowSelect};
  CapacityUOMConversionDBGrid->SetOptions(options);
  CapacityUOMConversionDBGrid->SetReadOnly(m_readOnly);
  DefaultStorageCheckBox->setEnabled(!m_readOnly);
  for (QWidget* control : std::initializer_list<QWidget*>{AddCapacityProfileButton, DeleteCapacityProfileButton,
                                                         EditUOMButton, EditCategoryButton, CapacityRadioGroup})
    control->setEnabled(!m_readOnly);
  ResourceGroupDBEdit->SetButtonEnabled(!m_readOnly);
}

// ---- the container's requests

void TOVCapacityResourceForm::NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) {
  TTraceScope trace(*this, "NotificationFromContainer");
  TOVDataAppletForm::NotificationFromContainer(id, params, passOn);
  if (id == crf::kSelectorHandover) {
    SelectorForm = QueryTo<IOVPickerAppletForm>(params.ToUnknown().get());
  } else if (id == QLatin1String("AddCapacityResource")) {
    AddCapacityResource(params);
  } else if (id == QLatin1String("DeleteCapacityResource")) {
    TOVTable* table = ResourceTable();
    if (!table || !table->Active() || table->IsEmpty()) return;
    // The id is taken while the record is still there. The selector drops its node first, then the
    // record is deleted.
    const int32_t resource = table->GetRecordID();
    if (SelectorForm) SelectorForm->NodeDeleted(ResourceToken(), resource);
    table->Delete();
  } else if (id == QLatin1String("SetConstraintTypeServiceCallback")) {
    // Loads the same resource again, so that a constraint type set elsewhere appears. With nothing
    // shown the id is invalid and the pages stay hidden.
    ShowCapacityResource(crf::CurrentID(ResourceTable()));
  }
}

// The request holds four elements: the class number, the code, the resource group and the
// warehouse. A class other than storage or transport is ignored, and so is a request without a
// code or a valid warehouse. Those two are required fields of the new record.
void TOVCapacityResourceForm::AddCapacityResource(const OleVariant& request) {
  const int32_t classID = request.GetElement(0).ToInteger();
  TOVTable* table = classID == crf::kStorageClass     ? DataModule->StorageTable_
                    : classID == crf::kTransportClass ? DataModule->TransportTable_
                                                 : nullptr;
  if (!table) return;
  const QString token = classID == crf::kStorageClass ? crf::kStorageToken : crf::kTransportToken;
  if (!table->Active()) table->Open();
  // An edit in progress is posted first, so the insertion starts from a settled record.
  if (crf::Editing(table)) table->Post();
  const QString code = request.GetElement(1).ToString();
  const OleVariant warehouse = request.GetElement(3);
  if (code.isEmpty() || warehouse.IsNull() || warehouse.IsEmpty() || warehouse.ToInteger() == COVAPIInvalidRecordID)
    return;
  table->Insert();
  table->FieldByName(QStringLiteral("code"))->SetAsString(code);
  table->FieldByName(QStringLiteral("toWarehouseP"))->SetAsInteger(warehouse.ToInteger());
  table->FieldByName(QStringLiteral("resourceGroupP"))->SetAsInteger(request.GetElement(2).ToInteger());
  table->Post();
  CapResourcePageControl->SetActivePage(DescriptionTabSheet);
  TriggerBusinessRules();
  // Reported after Post, with the id of the stored record and the key that matches its class.
  if (SelectorForm) SelectorForm->NodeAdded(QString(), COVAPIInvalidRecordID, token, table->GetRecordID(), QString());
}

// ---- the resource group

void TOVCapacityResourceForm::ResourceGroupDBEditButtonClick(TObject*) {
  TTraceScope trace(*this, "ResourceGroupDBEditButtonClick");
  TOVTable* table = ResourceTable();
  if (!table || !table->Active() || table->IsEmpty()) return;
  auto context = std::make_unique<TOVAddContext>();
  auto* picker = TOVForm::Create<TOVModalResourceGroupPicker>(TOVContainedFormArgs{
      Text(crf::SSelectResourceLocation), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  picker->AddMode = false;
  picker->Context = context.get();
  if (ShowModalAndFree(picker) != mrOk) return;
  crf::EditUnlessEditing(table);
  table->FieldByName(QStringLiteral("resourceGroupP"))->SetAsInteger(context->ParentGroupID);
  table->Post();
  if (SelectorForm) SelectorForm->NodeMoved(ResourceToken(), table->GetRecordID(), QString(), context->ParentGroupID);
}

// ---- default storage

void TOVCapacityResourceForm::DefaultStorageCheckBoxClick(TObject*) {
  TOVCapacityResourceDataModule& m = *DataModule;
  TOVTable& storage = *m.StorageTable_;
  if (!storage.Active() || storage.IsEmpty() || m_readOnly) return;
  if (DefaultStorageCheckBox->Checked()) {
    // The lookup stands on this storage's warehouse since ShowCapacityResource. If the table is
    // closed or the warehouse has no default, there is nobody to replace and no question is asked.
    TField* current = m.LkpWarehouseTable_->Active() ? m.LkpWarehouseTable_->FieldByName(QStringLiteral("defaultStorageP"))
                                                     : nullptr;
    if (!current || current->IsNull()) {
      MakeDefaultStorage();
      return;
    }
    const QString currentCode = m.LkpWarehouseTable_->FieldByName(QStringLiteral("defaultStorageP.code"))->AsString();
    const QString code = storage.FieldByName(QStringLiteral("code"))->AsString();
    // The present default comes first and the new one second, in the order the message's
    // placeholders expect them to be filled.
    const OleVariant codes = VarArrayOf({OleVariant(currentCode), OleVariant(code)});
    ComPtr<IOVIntlService> intl = GetIntlService();
    const QString question = intl ? intl->FmtMsg(crf::SChangeDefaultStorage, codes)
                                  : FmtStr(GetResMsg(crf::SChangeDefaultStorage), codes, ovduAuto, 2);
    if (LocMessageDlg(question, mtWarning, {mbYes, mbNo}, 0) == mrYes)
      MakeDefaultStorage();
    else
      DefaultStorageCheckBox->SetChecked(false);  // runs this handler again, unchecked
    return;
  }
  // Reached when the tick is cleared, by the user or through the answer No. An empty
  // defaultWarehouseP means that this storage is not a default.
  crf::EditUnlessEditing(&storage);
  storage.FieldByName(QStringLiteral("defaultWarehouseP"))->Clear();
  storage.Post();
}

// Keeps one default per warehouse: the old holder's pointer is cleared before this storage gets
// its own. The search uses LkpStorageTable_, a second cursor on the storage class limited to the
// warehouse the lookup stands on, so the shown record stays put meanwhile.
void TOVCapacityResourceForm::MakeDefaultStorage() {
  TTraceScope trace(*this, "MakeDefaultStorage");
  TOVCapacityResourceDataModule& m = *DataModule;
  TOVTable& storage = *m.StorageTable_;
  if (crf::Editing(&storage)) storage.Post();
  // Kept because closing and opening the table below loses the position.
  const int32_t resource = storage.GetRecordID();
  TOVTable& others = *m.LkpStorageTable_;
  others.Open();
  for (others.First(); !others.Eof(); others.Next()) {
    TField* defaultField = others.FieldByName(QStringLiteral("defaultWarehouseP"));
    TField* warehouse = others.FieldByName(QStringLiteral("toWarehouseP"));
    // A storage is the default when both pointers are filled and equal; two empty pointers do not
    // count here. With one default per warehouse the search can end at the first match.
    if (!defaultField->IsNull() && !warehouse->IsNull() && defaultField->AsInteger() == warehouse->AsInteger()) {
      others.Edit();
      defaultField->Clear();
      others.Post();
      break;
    }
  }
  others.Close();
  // The old default was changed through the other cursor, so the storage table is read again
  // before this record is edited.
  storage.Close();
  storage.Open();
  storage.FindRecordID(resource);
  storage.Edit();
  storage.FieldByName(QStringLiteral("defaultWarehouseP"))
      ->SetAsInteger(storage.FieldByName(QStringLiteral("toWarehouseP"))->AsInteger());
  storage.Post();
}

// ---- bucket series and capacities

void TOVCapacityResourceForm::BucketTypeDBButtonEditButtonClick(TObject*) {
  TTraceScope trace(*this, "BucketTypeDBButtonEditButtonClick");
  TOVCapacityResourceDataModule& m = *DataModule;
  TOVTable* table = ResourceTable();
  if (!table || !table->Active() || table->IsEmpty()) return;
  TField* series = table->FieldByName(QStringLiteral("bucketTypeP"));
  if (!m.LkpBucketTypeTable_->Active()) m.LkpBucketTypeTable_->Open();
  if (!series->IsNull()) m.LkpBucketTypeTable_->FindRecordID(series->AsInteger());
  if (!BucketTypeDialog->Execute()) return;
  crf::EditUnlessEditing(table);
  const int32_t chosen = m.LkpBucketTypeTable_->GetRecordID();
  series->SetAsInteger(chosen);
  // The code is written along with the pointer, so the edit shows the new series at once.
  table->FieldByName(QStringLiteral("bucketTypeP.code"))
      ->SetAsString(m.LkpBucketTypeTable_->FieldByName(QStringLiteral("code"))->AsString());
  // These tables are closed when the resource had no series before, so they are opened here.
  // Finding the chosen series then brings its periods and their capacities.
  for (TOVTable* opened : {m.BucketTypeTable_, m.BucketPeriodTable_, m.CapacityTable_}) opened->Open();
  m.BucketTypeTable_->FindRecordID(chosen);
  table->Post();
}

// Shows the capacity for the current bucket and profile. CapacityTable_ already holds just the
// current bucket's capacities, so locating the profile is enough. With profile 40 selected, a
// record pointing to 40 fills the minimum and maximum edits, and without one the radio group says
// that none is defined. If either grid is empty, the pane switches to its no-selection page.
void TOVCapacityResourceForm::BucketAndCapacityProfileDataSourceDataChange() {
  if (m_loading || m_destroying || !DataModule) return;
  TOVCapacityResourceDataModule& m = *DataModule;
  if (!m.CapacityTable_->Active() || !m.BucketPeriodTable_->Active()) return;
  const int32_t profile = crf::CurrentID(m.CapacityProfileGridTable_);
  const bool selection = profile != COVAPIInvalidRecordID && crf::CurrentID(m.BucketPeriodTable_) != COVAPIInvalidRecordID;
  CapacityPageControl->SetActivePage(selection ? HasCapacityTabSheet : NoCapacityTabSheet);
  const bool found = selection && m.CapacityTable_->Locate(QStringLiteral("capacityProfileP"), OleVariant(profile), {});
  ShowCapacityValues(found);
}

// Setting the radio group from code can run its click handler, which would add or delete a
// capacity record. The flag makes that handler return during the update.
void TOVCapacityResourceForm::ShowCapacityValues(bool hasCapacity) {
  UpdatingCapacityControls = true;
  for (TControl* control : std::initializer_list<TControl*>{MinCapacityLabel, MinCapacityDBEdit, MaxCapacityLabel,
                                                           MaxCapacityDBEdit})
    control->SetVisible(hasCapacity);
  CapacityRadioGroup->SetItemIndex(hasCapacity ? 1 : 0);
  UpdatingCapacityControls = false;
}

// The choice stands for the existence of a record: the first item deletes the pair's capacity, the
// second creates one. Updates from code and read-only work are ignored, as is a click without a
// selected profile.
void TOVCapacityResourceForm::CapacityRadioGroupClick(TObject*) {
  if (UpdatingCapacityControls || m_readOnly) return;
  TOVCapacityResourceDataModule& m = *DataModule;
  TOVTable& capacities = *m.CapacityTable_;
  if (!capacities.Active()) return;
  const int item = CapacityRadioGroup->ItemIndex();
  const int32_t profile = crf::CurrentID(m.CapacityProfileGridTable_);
  if (profile == COVAPIInvalidRecordID || (item != 0 && item != 1)) return;
  // Values still being typed into the present capacity are posted before Locate moves the cursor.
  if (crf::Editing(&capacities)) capacities.Post();
  // The selected profile's capacity of the bucket; a click that repeats what is shown changes nothing.
  const bool found = capacities.Locate(QStringLiteral("capacityProfileP"), OleVariant(profile), {});
  if (item == 0 && found) {
    capacities.Delete();
  } else if (item == 1 && !found) {
    // The new record handler has already filled in the bucket period and zero limits; the profile
    // is set to the one the search was made for.
    capacities.Insert();
    capacities.FieldByName(QStringLiteral("capacityProfileP"))->SetAsInteger(profile);
    capacities.Post();
  }
  ShowCapacityValues(item == 1);
}

// ---- capacity profiles

void TOVCapacityResourceForm::SetSingleFilter(TOVTable* table, const QString& fieldName, TOVAPIConditionOperator op,
                                              const OleVariant& value) {
  table->Filter().Clear();
  AddOVFilter(*table, fieldName, op, value);
}

// While a profile is being added or deleted this does nothing, because LocateSelectedProfile
// closes, filters and opens the very table those methods are working on.
void TOVCapacityResourceForm::CapacityCategoryAndUOMDataSourceDataChange(TDataSource* dataSource) {
  if (m_loading || m_destroying || AddingProfile || !DataModule) return;
  ShowProfileCost(LocateSelectedProfile(dataSource));
}

// Finds the profile that joins the selected unit and category. The table is filtered by the side
// that changed and searched for the other: when the unit grid moves to 12 with category 30
// selected, it filters capacityUOMP on 12 and locates capacityCategoryP 30. On true,
// CapacityProfileTable_ stands on that profile, which the cost edit and the delete button depend
// on. A missing unit or category gives false.
bool TOVCapacityResourceForm::LocateSelectedProfile(TDataSource* dataSource) {
  TOVCapacityResourceDataModule& m = *DataModule;
  TOVTable& profiles = *m.CapacityProfileTable_;
  if (!profiles.Active()) return false;
  const bool byUOM = dataSource == CapacityUOMDataSource;
  const int32_t uom = crf::CurrentID(m.CapacityUOMGridTable_), category = crf::CurrentID(m.CapacityCategoryGridTable_);
  if (uom == COVAPIInvalidRecordID || category == COVAPIInvalidRecordID) return false;
  // Closed first, because the filter takes effect when the table is opened again.
  profiles.Close();
  SetSingleFilter(&profiles, byUOM ? QStringLiteral("capacityUOMP") : QStringLiteral("capacityCategoryP"), ovapicoEqual,
                  OleVariant(byUOM ? uom : category));
  profiles.Open();
  const bool found = !profiles.IsEmpty() &&
                     profiles.Locate(byUOM ? QStringLiteral("capacityCategoryP") : QStringLiteral("capacityUOMP"),
                                     OleVariant(byUOM ? category : uom), {});
  // The open table keeps its rows and position.
  profiles.Filter().Clear();
  return found;
}

// Shows either the cost of the profile found or the label saying there is none. Deleting needs a
// profile to delete and a writable applet.
void TOVCapacityResourceForm::ShowProfileCost(bool hasProfile) {
  CostLabel->SetVisible(hasProfile);
  CostDBEdit->SetVisible(hasProfile);
  NoCapacityProfileAvailableLabel->SetVisible(!hasProfile);
  DeleteCapacityProfileButton->setEnabled(hasProfile && !m_readOnly);
}

// Used after a profile was added or deleted: the dependent tables are read again and the same
// resource is shown anew, which also refills the linked unit and category lists.
void TOVCapacityResourceForm::ReopenCapacityTables(int32_t resource) {
  DataModule->CloseCapacityTables();
  DataModule->OpenCapacityTables();
  ShowCapacityResource(resource);
}

// Asks for cost, category and unit in a dialog and stores them as a profile of the shown resource.
// The resource id is read at the start, since the reload at the end needs it after the tables have
// been closed.
void TOVCapacityResourceForm::AddCapacityProfileButtonClick(TObject*) {
  TTraceScope trace(*this, "AddCapacityProfileButtonClick");
  TOVCapacityResourceDataModule& m = *DataModule;
  const int32_t resource = crf::CurrentID(ResourceTable());
  if (resource == COVAPIInvalidRecordID) return;
  // Silences the unit and category data change handler for the whole operation, the dialog
  // included. Otherwise a change in those grids would refilter the profile table during the
  // insertion. The small struct lowers the flag on each way out, exceptions included.
  AddingProfile = true;
  struct TDone {
    bool& flag;
    ~TDone() { flag = false; }
  } done{AddingProfile};
  auto* dialog = TOVForm::Create<TOVAddCapacityProfileModalForm>(TOVContainedFormArgs{
      Text(crf::SAddCapacityProfile), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  double cost = 0;
  int32_t category = COVAPIInvalidRecordID, uom = COVAPIInvalidRecordID;
  // The three values come back through reference parameters, so the dialog can be freed before
  // they are used.
  const int result = dialog->ExecuteAddProfile(cost, category, uom);
  dialog->Free();
  if (result != mrOk) return;
  TOVTable& profiles = *m.CapacityProfileTable_;
  if (crf::Editing(&profiles)) profiles.Post();
  profiles.Insert();
  profiles.FieldByName(QStringLiteral("cost"))->SetAsFloat(cost);
  profiles.FieldByName(QStringLiteral("capacityCategoryP"))->SetAsInteger(category);
  profiles.FieldByName(QStringLiteral("capacityUOMP"))->SetAsInteger(uom);
  profiles.FieldByName(QStringLiteral("capacityResourceP"))->SetAsInteger(resource);
  profiles.Post();
  ReopenCapacityTables(resource);
}

void TOVCapacityResourceForm::DeleteCapacityProfileButtonClick(TObject*) {
  TTraceScope trace(*this, "DeleteCapacityProfileButtonClick");
  // Places CapacityProfileTable_ on the profile of the selected unit and category. Without one
  // there is nothing to delete, and the method ends before the flag is raised.
  if (!LocateSelectedProfile(CapacityUOMDataSource)) return;
  const int32_t resource = crf::CurrentID(ResourceTable());
  AddingProfile = true;
  struct TDone {
    bool& flag;
    ~TDone() { flag = false; }
  } done{AddingProfile};
  DataModule->CapacityProfileTable_->Delete();
  ReopenCapacityTables(resource);
}

// The default is written through LkpCapacityResourceTable_, the same table that
// IsDefaultCostingUOM reads, after moving it to the shown resource.
void TOVCapacityResourceForm::SetAsDefaultCostingMenuClick(TObject*) {
  TOVCapacityResourceDataModule& m = *DataModule;
  const int32_t uom = crf::CurrentID(m.CapacityUOMGridTable_);
  TOVTable& resource = *m.LkpCapacityResourceTable_;
  if (uom == COVAPIInvalidRecordID || !resource.Active() || !resource.FindRecordID(m.CapacityResourceID)) return;
  crf::EditUnlessEditing(&resource);
  resource.FieldByName(QStringLiteral("capacityUOMCostingDefaultP"))->SetAsInteger(uom);
  resource.Post();
  // Opening the grid table again recalculates its marks, so the old default loses its tick and the
  // new one gets it. The cursor then returns to the unit the user chose.
  m.CapacityUOMGridTable_->Close();
  m.CapacityUOMGridTable_->Open();
  m.CapacityUOMGridTable_->FindRecordID(uom);
}

void TOVCapacityResourceForm::CapacityUOMGridPopupMenuPopup(TObject*) {
  TOVTable& uoms = *DataModule->CapacityUOMGridTable_;
  // With a single unit there is no other to choose, so the item needs at least two records besides
  // a writable applet.
  SetAsDefaultCostingMenu->SetEnabled(!m_readOnly && uoms.Active() && uoms.RecordCount() > 1);
  FillNavigationMenu(CapacityUOMGridPopupMenu);
}

// The grid is read again whether or not the dialog was confirmed; the business rules run after an
// OK.
void TOVCapacityResourceForm::EditUOMButtonClick(TObject*) {
  if (UOMLookupDialog->Execute()) TriggerBusinessRules();
  DataModule->CapacityUOMGridTable_->Close();
  DataModule->CapacityUOMGridTable_->Open();
}

void TOVCapacityResourceForm::EditCategoryButtonClick(TObject*) {
  if (CategoryLookupDialog->Execute()) TriggerBusinessRules();
  DataModule->CapacityCategoryGridTable_->Close();
  DataModule->CapacityCategoryGridTable_->Open();
}

// ---- item storage

bool TOVCapacityResourceForm::WarehouseItemDBGridDragOver(TObject* source) {
  if (!source || source->ClassName() != QLatin1String("TOVDragObject")) return false;
  try {
    ComPtr<IOVMasterData> master = DraggedMasterData(source);
    return master && (crf::KeyCount(master.get(), QStringLiteral("BOWarehouseSKUItem.Id")) > 0 ||
                      crf::KeyCount(master.get(), QStringLiteral("BOWarehouseItemFamily.Id")) > 0);
  } catch (const std::exception&) {
    return false;
  }
}

// Stores the dropped item in the shown storage resource. The item key is preferred to the family
// key, and the first value of the key is taken.
void TOVCapacityResourceForm::WarehouseItemDBGridDragDrop(TObject* source) {
  TTraceScope trace(*this, "WarehouseItemDBGridDragDrop");
  if (m_readOnly || !WarehouseItemDBGridDragOver(source)) return;
  TOVCapacityResourceDataModule& m = *DataModule;
  ComPtr<IOVMasterData> master = DraggedMasterData(source);
  int32_t id = COVAPIInvalidRecordID;
  if (crf::KeyCount(master.get(), QStringLiteral("BOWarehouseSKUItem.Id")) > 0)
    id = crf::FirstValue(master.get(), QStringLiteral("BOWarehouseSKUItem.Id"));
  else if (crf::KeyCount(master.get(), QStringLiteral("BOWarehouseItemFamily.Id")) > 0)
    id = crf::FirstValue(master.get(), QStringLiteral("BOWarehouseItemFamily.Id"));
  else
    id = crf::CurrentID(m.WarehouseItemTable_);
  // An item that is already in this resource's grid needs no change.
  if (id == COVAPIInvalidRecordID || m.WarehouseItemTable_->Locate(QStringLiteral("id"), OleVariant(id), {})) return;
  TOVTable& items = *m.LkpWarehouseItemTable_;
  // The assignment is made through a lookup table without a master: the grid's table holds just
  // the items already stored here and has no storageResourceP field. An item has one such pointer,
  // so dropping it here takes it away from the resource it was stored in before.
  items.Open();
  if (items.FindRecordID(id)) {
    items.Edit();
    items.FieldByName(QStringLiteral("storageResourceP"))->SetAsInteger(m.StorageTable_->GetRecordID());
    items.Post();
  }
  items.Close();
  // The item now meets the grid table's master condition, but appears after the table is read
  // again; the cursor then goes to it.
  m.WarehouseItemTable_->Close();
  m.WarehouseItemTable_->Open();
  m.WarehouseItemTable_->FindRecordID(id);
}

// Takes the item out of the storage resource by emptying its pointer; the warehouse item record
// itself remains. The grid is read again afterwards, since the item no longer belongs to it.
void TOVCapacityResourceForm::DetachWarehouseItem(int32_t warehouseItemID) {
  TOVCapacityResourceDataModule& m = *DataModule;
  TOVTable& items = *m.LkpWarehouseItemTable_;
  items.Open();
  if (items.FindRecordID(warehouseItemID)) {
    items.Edit();
    items.FieldByName(QStringLiteral("storageResourceP"))->Clear();
    items.Post();
  }
  items.Close();
  m.WarehouseItemTable_->Close();
  m.WarehouseItemTable_->Open();
}

// An empty grid gives an invalid id and the click has no effect.
void TOVCapacityResourceForm::DeleteWarehouseItemMenuItemClick(TObject*) {
  const int32_t item = crf::CurrentID(DataModule->WarehouseItemTable_);
  if (item != COVAPIInvalidRecordID) DetachWarehouseItem(item);
}

void TOVCapacityResourceForm::WarehouseItemDBGridKeyDown(TObject*, uint16_t& key, TShiftState) {
  // A read-only user detaches nothing, as the pop-up menu has it.
  if (key != crf::kDeleteKey || m_readOnly) return;
  const int32_t item = crf::CurrentID(DataModule->WarehouseItemTable_);
  if (item != COVAPIInvalidRecordID) DetachWarehouseItem(item);
}

void TOVCapacityResourceForm::WarehouseItemPopupMenuPopup(TObject*) {
  TOVTable& items = *DataModule->WarehouseItemTable_;
  // Decided each time the menu opens, from the present read-only state and the grid's content.
  DeleteWarehouseItemMenuItem->SetEnabled(!m_readOnly && items.Active() && !items.IsEmpty());
  FillNavigationMenu(WarehouseItemPopupMenu);
}

// The hosted item selector has to follow the size of its panel, for instance when the splitter is
// moved.
void TOVCapacityResourceForm::ItemPickerAppletHostPanelResize(TObject*) { ResizeAllContainedForms(); }

// Opens the unit dialog from the UOM code column; for other columns the click is ignored. The
// dialog's table is placed on the present unit first and read for the chosen one afterwards. The
// conversion is left in edit, to be posted or cancelled with the navigator.
void TOVCapacityResourceForm::CapacityUOMConversionDBGridEditButtonClick(TObject*) {
  TField* selected = CapacityUOMConversionDBGrid->SelectedField();
  if (!selected || selected->FieldName() != QLatin1String("capacityUOMP.code")) return;
  TOVCapacityResourceDataModule& m = *DataModule;
  TOVTable& conversions = *m.CapacityUOMConversionTable_;
  TOVTable& uoms = *m.LkpCapacityUOMTable_;
  if (!uoms.Active()) uoms.Open();
  TField* uom = conversions.FieldByName(QStringLiteral("capacityUOMP"));
  if (!uom->IsNull()) uoms.FindRecordID(uom->AsInteger());
  if (!UOMLookupDialog->Execute()) return;
  crf::EditUnlessEditing(&conversions);
  uom->SetAsInteger(uoms.GetRecordID());
  // Code and description are reached through the pointer and declared read-only, so the protection
  // is lifted while the new unit's texts are written. The row then shows the unit just chosen
  // before it is posted.
  for (const char* field : {"code", "description"}) {
    TField* shown = conversions.FieldByName(QStringLiteral("capacityUOMP.") + QLatin1String(field));
    shown->SetReadOnly(false);
    shown->SetAsString(uoms.FieldByName(QLatin1String(field))->AsString());
    shown->SetReadOnly(true);
  }
}

// ---- navigation

void TOVCapacityResourceForm::FillNavigationMenu(TPopupMenu* menu) {
  const QStringList excluded{ResourcesVerbGUID};
  FillAutoNavPopupMenu(menu, &excluded, false, nullptr, nullptr);
  FillMasterDetailPopupMenu(menu, &excluded);
}

void TOVCapacityResourceForm::NavigationPopupMenuPopup(TObject*) { FillNavigationMenu(NavigationPopupMenu); }
