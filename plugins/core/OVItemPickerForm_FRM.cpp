// The item selector's window.
//
// - `TOVItemPickerForm` builds its window in code (filter shrink panel, view combo box, page control with hidden
//   tabs for the tree picker and the grid picker, the project lookup dialog); `AfterConstruction` does the rest:
//   class ids from the mapper "TypeStatusMapper" of the main window's `IOVMapperService` (construction fails
//   without one), the data module (`TDataModule::Create`, owned by the form, freed with its components), the class
//   images from the plug-in's bitmaps, the views listed by `SetViewVisible` (each view name keys a view info object
//   attached to its combo box entry; a view whose structure the user may not read is never listed), the glyphs and
//   the first view. Its required classes leave BOBuyerPlanner and the two item-group classes optional, so a user
//   who may not read them gets the selector without those views.
// - Its view change re-applies the filter around the channel view (which shows items of no project and disables
//   "Specific Project:"; leaving it restores the radio button chosen before, without opening the lookup), sets the
//   view mode and CheckIdMapping, switches between the tree and the grid page and republishes the context; with no
//   view left the tree page stays empty. `SetSelectedView` ignores numbers outside the list. The tree's
//   BeforeNodeLoad/AfterNodeLoad bracket each load busy (the data module resets its tables); FilterDataset hands
//   child levels to the data module and puts the applied item text back into the edit when another parent loads.
// - Its `RefreshContext` rebuilds the master context ("IsDragAttempted", one entry per selected node or grid row,
//   the grid's under the key of the record's class, "SelectedCount", "SelectedView") and notifies the details, on
//   the tree's selection changes, the grid's record changes on the grid page, view changes and applies on the grid
//   page. `GetSelectedCount` answers the grid's count on the grid page. `Notified` reads the steering keys (first
//   non-Null value each). The form keeps the last drag object (the platform leaves a start handler's object to it)
//   until the next drag or the form goes; the tree picker is freed in `BeforeClose`. `TOVTreeViewPicker` empties
//   its tree in its destructor, while it still owns it; a going node's record is freed after the tree's deletion
//   notice.

#include "plugins/core/OVItemPickerForm_FRM.h"

#include <QtWidgets/QComboBox>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVRadioButton_CMP.h"
#include "controls/OVShrinkPanel_CMP.h"
#include "framework/OVDragObject_CMP.h"
#include "pickers/OVDBGridPicker_CMP.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "pickers/OVTreeViewPicker_CMP.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/core/OVItemPickerDataModule_DM.h"
#include "services/mapper/OVMapperService_TLB.h"

namespace {

const QString AllItemsView = QStringLiteral("All Items");
const QString ChannelView = QStringLiteral("Channel Item Group/Item");

// The views listed at construction, in order, each when the user may read it; "All Items" always.
const QStringList InitialViews = {
    QStringLiteral("Site Group/Site/Warehouse/Family/Item"), QStringLiteral("Site Group/Site/Warehouse/Item"),
    QStringLiteral("Family/Item/Warehouse"),                 QStringLiteral("Family/Warehouse"),
    QStringLiteral("Item/Warehouse"),                        QStringLiteral("Buyer/Planner/Family/Item"),
    QStringLiteral("Buyer/Planner/Item"),                    ChannelView,
    QStringLiteral("Planning Item Group/Item"),              AllItemsView};

// The view names a master's context may show or hide, in the order they are read.
const QStringList SteeredViews = {
    QStringLiteral("Site Group/Site/Warehouse/Family/Item"), QStringLiteral("Site Group/Site/Warehouse/Item"),
    QStringLiteral("Family/Item/Warehouse"),                 QStringLiteral("Family/Warehouse"),
    QStringLiteral("Item/Warehouse"),                        QStringLiteral("Buyer/Planner/Family/Item"),
    QStringLiteral("Buyer/Planner/Item"),                    QStringLiteral("Planning Item Group/Item"),
    ChannelView,                                             QStringLiteral("Site Group/Site/Warehouse/Item Group/Item")};

const QStringList ClassImageNames = {
    QStringLiteral("COVBMP_CLASS_SITE_GROUP"),    QStringLiteral("COVBMP_CLASS_SITE"),
    QStringLiteral("COVBMP_CLASS_ITEM"),          QStringLiteral("COVBMP_CLASS_ITEM_FAMILY"),
    QStringLiteral("COVBMP_CLASS_WAREHOUSE"),     QStringLiteral("COVBMP_CLASS_BUYER_PLANNER"),
    QStringLiteral("COVBMP_CLASS_ITEM_GROUP"),    QStringLiteral("COVBMP_CLASS_CHANNEL_ITEM_GROUP")};

// The class numbers the type/status mapper turns into server class ids.
constexpr int32_t WarehouseSKUItemClassType = 43;
constexpr int32_t WarehouseItemFamilyClassType = 16;
constexpr int32_t WarehouseItemClassType = 17;

const QString WarehouseSKUItemToken = QStringLiteral("BOWarehouseSKUItem.Id");
const QString WarehouseItemFamilyToken = QStringLiteral("BOWarehouseItemFamily.Id");
const QString WarehouseItemToken = QStringLiteral("BOWarehouseItem.Id");

const TFormResourceRegistration itemPickerResource(TOVItemPickerForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVItemPickerForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 260, 420);
});
const TOVDataAppletClassRegistration<TOVItemPickerForm> itemPickerOperations;

// The first non-Null value the master holds for key.
bool FirstValue(IOVMasterData* master, const QString& key, OleVariant& value) {
  int32_t count = 0;
  OleCheck(master->Get_KeyCount(key, count));
  if (count <= 0) return false;
  OleCheck(master->Get_ValueForKey(key, 0, value));
  return true;
}

}  // namespace

TOVItemPickerForm::TOVItemPickerForm(const TOVContainedFormArgs& args) : TOVPickerAppletForm(args) {
  CreateControls();
}

// The data module goes with the form's components, first as the last made.
TOVItemPickerForm::~TOVItemPickerForm() = default;

void TOVItemPickerForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVPickerAppletForm::RequiredClasses(list);
  for (const char* name : {"BOSite", "BOSiteGroup", "BOWarehouse", "BOSKUItem", "BOItemFamily"})
    list.Add(QString::fromLatin1(name), false, false);
  for (const char* name : {"BOBuyerPlanner"}) list.Add(QString::fromLatin1(name), false, true);
  list.Add(QStringLiteral("BOProject"), false, false);
  for (const char* name : {"BOChannelWarehouseItemGroup", "BOPlanningWarehouseItemGroup"})
    list.Add(QString::fromLatin1(name), false, true);
  for (const char* name : {"BOProjectWarehouseSKUItem", "BOWarehouseItemFamily"})
    list.Add(QString::fromLatin1(name), false, false);
}

// ---- construction

void TOVItemPickerForm::CreateControls() {
  ClassImages = new TImageList(this);
  ClassImages->SetName(QStringLiteral("ClassImages"));

  FilterPanel = MakeControl<TOVShrinkPanel>(this, this, QStringLiteral("FilterPanel"));
  FilterPanel->SetBounds(0, 0, 260, 104);
  FilterPanel->SetAlign(alTop);
  FilterPanel->SetTitle(QStringLiteral("Filter Criteria"));
  ItemLabel = MakeControl<TLabel>(this, FilterPanel, QStringLiteral("ItemLabel"), 8, 30, 30, 13);
  ItemLabel->SetCaption(QStringLiteral("Item:"));
  ItemEdit = MakeControl<TEdit>(this, FilterPanel, QStringLiteral("ItemEdit"), 40, 26, 150, 21);
  ApplyButton = MakeControl<TSpeedButton>(this, FilterPanel, QStringLiteral("ApplyButton"), 196, 25, 23, 22);
  ApplyButton->SetHint(QStringLiteral("Apply Filter"));
  ClearButton = MakeControl<TSpeedButton>(this, FilterPanel, QStringLiteral("ClearButton"), 222, 25, 23, 22);
  ClearButton->SetHint(QStringLiteral("Clear Filter"));
  NoProjectRadio = MakeControl<TOVRadioButton>(this, FilterPanel, QStringLiteral("NoProjectRadio"), 8, 54, 120, 17);
  NoProjectRadio->SetCaption(QStringLiteral("No Project"));
  SpecificProjectRadio =
      MakeControl<TOVRadioButton>(this, FilterPanel, QStringLiteral("SpecificProjectRadio"), 8, 78, 110, 17);
  SpecificProjectRadio->SetCaption(QStringLiteral("Specific Project:"));
  ProjectEdit = MakeControl<TOVButtonEdit>(this, FilterPanel, QStringLiteral("ProjectEdit"), 120, 76, 125, 21);
  ProjectEdit->SetAllowKeyEdit(false);  // chosen through the lookup only

  ViewCombo = MakeControl<TComboBox>(this, this, QStringLiteral("ViewCombo"));
  ViewCombo->SetBounds(0, 104, 260, 21);
  ViewCombo->SetAlign(alTop);
  ViewCombo->SetStyle(csDropDownList);

  Pages = MakeControl<TPageControl>(this, this, QStringLiteral("Pages"));
  Pages->SetAlign(alClient);
  TreePage = new TTabSheet(this);
  TreePage->SetName(QStringLiteral("TreePage"));
  TreePage->SetPageControl(Pages);
  TreePage->SetTabVisible(false);
  GridPage = new TTabSheet(this);
  GridPage->SetName(QStringLiteral("GridPage"));
  GridPage->SetPageControl(Pages);
  GridPage->SetTabVisible(false);

  TreePicker = MakeControl<TOVTreeViewPicker>(this, TreePage, QStringLiteral("TreePicker"));
  TreePicker->SetAlign(alClient);
  TreePicker->SetMultiSelect(true);
  TreePicker->TreeSetDragMode(dmAutomatic);
  TreePicker->SetLoadOnDemand(true);
  TreePicker->CheckIdMapping = true;
  TreePicker->SetDefaultPopupMenuEnabled(true);
  TreePicker->SetImages(ClassImages);

  GridSource = new TDataSource(this);
  GridSource->SetName(QStringLiteral("GridSource"));
  GridPicker = MakeControl<TOVDBGridPicker>(this, GridPage, QStringLiteral("GridPicker"));
  GridPicker->SetAlign(alClient);
  GridPicker->SetDatasource(GridSource);
  GridPicker->KeyFieldName = QStringLiteral("id");
  GridPicker->SetMultiSelect(false);
  GridPicker->SetDBGridOptions(GridPicker->GetDBGridOptions() + TDBGridOptions{dgRowSelect});
  for (const auto& [field, title, width] : {std::tuple{"uniqueCode", "Code", 233}, {"description", "Description", 166}}) {
    TColumn* column = GridPicker->GetColumns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->Title().SetCaption(QString::fromLatin1(title));
    column->SetWidth(width);
  }
  GridPicker->GetColumns().SetState(csCustomized);

  ProjectSource = new TDataSource(this);
  ProjectSource->SetName(QStringLiteral("ProjectSource"));
  ProjectLookup = new TOVDBLookupDialog(this);
  ProjectLookup->SetName(QStringLiteral("ProjectLookup"));
  ProjectLookup->Set_DialogCaption(QStringLiteral("Project Selector"));
  ProjectLookup->Set_PromptCaption(QStringLiteral("&Search for Project Code:"));
  ProjectLookup->Set_OkCaption(QStringLiteral("&OK"));
  ProjectLookup->Set_CancelCaption(QStringLiteral("&Cancel"));
  for (const auto& [field, title, width] : {std::tuple{"code", "Code", 90}, {"description", "Description", 0}}) {
    TColumn* column = ProjectLookup->Get_Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->Title().SetCaption(QString::fromLatin1(title));
    if (width) column->SetWidth(width);
  }
  ProjectLookup->Get_Columns().SetState(csCustomized);
  ProjectLookup->Set_KeyFieldName(QStringLiteral("code"));
  ProjectLookup->Set_ReadOnly(true);
}

void TOVItemPickerForm::AfterConstruction() {
  TOVPickerAppletForm::AfterConstruction();
  ResolveClassIDs();
  DataModule = TDataModule::Create<TOVItemPickerDataModule>(this);

  for (const QString& name : ClassImageNames) AddImageToList(ClassImages, name, nullptr);
  AppliedItemText.clear();
  AppliedProjectCode.clear();
  FilterPanel->SetShrinked(false);
  NoProjectRadio->SetChecked(true);
  DragAttempted = false;
  ProjectSource->SetDataSet(DataModule->ProjectTable_);
  ProjectLookup->Set_DataSet(DataModule->ProjectTable_);
  DataModule->ProjectTable_->Open();
  GridSource->SetDataSet(DataModule->WarehouseItemGridTable);
  TreePicker->SetOwnerInterface(QueryTo<IUnknown>(GetMasterInterface().get()));
  ConnectEvents();

  for (const QString& name : InitialViews) SetViewVisible(name, true);
  DataModule->ApplyFilter(AppliedItemText, AppliedProjectCode);

  GridPicker->SetAllowDragDrop(true);
  GridPicker->SetDragMode(dmManual);
  if (TField* code = DataModule->WarehouseItemGridTable->FindField(QStringLiteral("code")))
    GridPicker->Grid().SetDragField(code);

  LoadSpeedButtonGlyph(ApplyButton, QStringLiteral("COVBMP_CMN_APPLY_FILTERS"));
  LoadSpeedButtonGlyph(ClearButton, QStringLiteral("COVBMP_CMN_CLEAR_FILTERS"));
  Pages->SetActivePage(TreePage);
  UpdateFilterButtons();
  SelectEntry(ViewCombo->Items().Count() > 0 ? 0 : -1);
  ViewChange();
}

void TOVItemPickerForm::ResolveClassIDs() {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVMapperService> mappers = browser ? QueryTo<IOVMapperService>(browser.get()) : nullptr;
  ComPtr<IOVMapper> mapper = mappers ? mappers->GetMapper(QStringLiteral("TypeStatusMapper")) : nullptr;
  if (!mapper) throw EOleSysError(QStringLiteral("The item selector finds no mapper \"TypeStatusMapper\""), E_NOINTERFACE);
  const OleVariant domain(QStringLiteral("U_TBOClassType"));
  WarehouseSKUItemClassID = mapper->Map(domain, OleVariant(WarehouseSKUItemClassType)).ToInteger();
  WarehouseItemFamilyClassID = mapper->Map(domain, OleVariant(WarehouseItemFamilyClassType)).ToInteger();
  WarehouseItemClassID = mapper->Map(domain, OleVariant(WarehouseItemClassType)).ToInteger();
}

void TOVItemPickerForm::ConnectEvents() {
  ItemEdit->OnChange = [this](TObject*) { UpdateFilterButtons(); };
  ItemEdit->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) { ItemEditKeyDown(key); };
  ProjectEdit->OnChange = [this](TObject*) { UpdateFilterButtons(); };
  ProjectEdit->OnButtonClick = [this](TObject*) {
    if (ProjectLookup->Execute()) ProjectEdit->SetText(ProjectLookup->Get_FocusedValue().ToString());
  };
  NoProjectRadio->OnClick = [this](TObject* sender) { ProjectRadioClick(sender); };
  SpecificProjectRadio->OnClick = [this](TObject* sender) { ProjectRadioClick(sender); };
  ApplyButton->OnClick = [this](TObject*) { ApplyFilter(); };
  ClearButton->OnClick = [this](TObject*) { ClearFilter(); };
  ViewCombo->OnKeyDown = [](TObject*, uint16_t& key, TShiftState) {
    if (key == VK_ESCAPE) key = 0;
  };
  ViewCombo->OnSelect = [this](TObject*) { ViewChange(); };

  TreePicker->BeforeNodeLoad = [this](TObject*) { TreeBeforeNodeLoad(); };
  TreePicker->AfterNodeLoad = [this](TObject*) { TreeAfterNodeLoad(); };
  TreePicker->OnFilterDataset = [this](TObject*, TDataSet* dataSet, TOVNodeInfo* parent, const OleVariant& keys,
                                       bool&) { TreeFilterDataset(dataSet, parent, keys); };
  TreePicker->OnGetHasChildren = [this](TObject*, TOVPickerLevel* level, TOVNodeInfo*, const OleVariant&,
                                        const OleVariant&, bool& hasChildren) {
    if (TreePicker && DataModule->AlwaysHasChildren(TreePicker->Structure(), level)) hasChildren = true;
  };
  TreePicker->OnGetImageIndex = [this](TObject*, TOVTreeNode* node) { TreeImageIndex(node); };
  TreePicker->OnGetSelectedIndex = [this](TObject*, TOVTreeNode* node) { TreeImageIndex(node); };
  TreePicker->OnSelectionChanged = [this](TObject*) { RefreshContext(); };
  TreePicker->OnStartDrag = [this](TObject*, TDragObject*& dragObject) {
    StartDrag(&TreePicker->Tree(), dragObject);
  };
  TreePicker->OnEndDrag = [this](TObject*, TObject*, int, int) { EndDrag(); };
  TreePicker->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& accept) { accept = false; };

  GridPicker->OnRecordChange = [this](TObject*) {
    if (Pages->ActivePage() == GridPage) RefreshContext();
  };
  GridPicker->SetOnStartDrag([this](TObject*, TDragObject*& dragObject) { StartDrag(&GridPicker->Grid(), dragObject); });
  GridPicker->OnEndDrag = [this](TObject*, TObject*, int, int) { EndDrag(); };
  GridPicker->SetOnDragOver([](TObject*, TObject*, int, int, TDragState, bool& accept) { accept = false; });
}

// ---- the selector protocol

bool TOVItemPickerForm::GetDragEnabled() { return GridPicker->GetAllowDragDrop(); }

void TOVItemPickerForm::SetDragEnabled(bool value) {
  GridPicker->SetAllowDragDrop(value);
  if (TreePicker) TreePicker->TreeSetDragMode(value ? dmAutomatic : dmManual);
}

bool TOVItemPickerForm::GetMultiSelect() { return TreePicker && TreePicker->MultiSelect(); }

void TOVItemPickerForm::SetMultiSelect(bool value) {
  if (TreePicker) TreePicker->SetMultiSelect(value);
}

int32_t TOVItemPickerForm::GetSelectedCount() {
  if (Pages->ActivePage() == GridPage) return GridPicker->GetSelectedCount();
  return TreePicker ? TreePicker->GetSelectedCount() : 0;
}

int32_t TOVItemPickerForm::GetSelectedView() { return ViewCombo->ItemIndex(); }

void TOVItemPickerForm::SetSelectedView(int32_t viewNumber) {
  if (viewNumber == ViewCombo->ItemIndex() || viewNumber < 0 || viewNumber >= ViewCombo->Items().Count()) return;
  SelectEntry(viewNumber);
  ViewChange();
}

void TOVItemPickerForm::ClearViews() {
  TStrings& entries = ViewCombo->Items();
  for (int i = 0; i < entries.Count(); ++i) delete entries.Objects(i);
  entries.Clear();
  if (TreePicker) TreePicker->Close();
}

bool TOVItemPickerForm::IsStructureAvailable(TOVTreeViewPickerStructure* structure) {
  return !structure || TOVPickerAppletForm::IsStructureAvailable(structure);
}

void TOVItemPickerForm::LocateNode(const QString& token, int32_t recordID) {
  if (Pages->ActivePage() == GridPage) {
    DataModule->WarehouseItemGridTable->Locate(QStringLiteral("id"), OleVariant(recordID), {});
    return;
  }
  if (!TreePicker) return;
  TreePicker->ExpandTo(token, OleVariant(recordID));
  TreePicker->SetFocused(token, OleVariant(recordID));
}

// ---- views

int TOVItemPickerForm::IndexOfView(const QString& viewName) const {
  TStrings& entries = ViewCombo->Items();
  for (int i = 0; i < entries.Count(); ++i)
    if (static_cast<TOVItemPickerViewInfo*>(entries.Objects(i))->ViewName == viewName) return i;
  return -1;
}

QString TOVItemPickerForm::CaptionOf(const TOVItemPickerView& view) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  const QString caption = intl ? intl->GetResMsg(view.CaptionID) : QString();
  return caption.isEmpty() ? view.Name : caption;
}

void TOVItemPickerForm::SelectEntry(int index) { ViewCombo->SetItemIndex(index); }

const TOVItemPickerView* TOVItemPickerForm::SelectedViewOf() const {
  const int index = ViewCombo->ItemIndex();
  if (index < 0) return nullptr;
  return DataModule->FindView(static_cast<TOVItemPickerViewInfo*>(ViewCombo->Items().Objects(index))->ViewName);
}

void TOVItemPickerForm::SetViewVisible(const QString& viewName, bool visible) {
  const int index = IndexOfView(viewName);
  TStrings& entries = ViewCombo->Items();
  if (visible && index < 0) {
    const TOVItemPickerView* view = DataModule->FindView(viewName);
    if (view && IsStructureAvailable(view->Structure)) {
      entries.AddObject(CaptionOf(*view), new TOVItemPickerViewInfo(viewName));
      if (ViewCombo->ItemIndex() < 0) {
        SelectEntry(0);
        ViewChange();
      }
    }
  } else if (!visible && index >= 0) {
    const int selected = ViewCombo->ItemIndex();
    delete entries.Objects(index);
    entries.Delete(index);
    if (index < selected)
      SelectEntry(selected - 1);
    else if (index == selected)
      SelectEntry(std::min(selected, entries.Count() - 1));
    else
      SelectEntry(selected);
    ViewChange();
  }
  ViewCombo->setMaxVisibleItems(std::max(1, int(entries.Count())));
}

void TOVItemPickerForm::ViewChange() {
  StartBusy();
  try {
    const TOVItemPickerView* view = SelectedViewOf();
    const bool channel = view && view->Name == ChannelView;
    if (!channel && !SpecificProjectRadio->isEnabled()) {
      SpecificProjectRadio->setEnabled(true);
      // Put back by code: no lookup opens for a blank project edit.
      m_restoringProjectRadio = true;
      if (ProjectRadioToRestore) ProjectRadioToRestore->SetChecked(true);
      m_restoringProjectRadio = false;
      ApplyFilter();
    }
    if (channel) {
      // Entering the channel view: its items are those of no project.
      if (SpecificProjectRadio->isEnabled())
        ProjectRadioToRestore = SpecificProjectRadio->Checked() ? SpecificProjectRadio : NoProjectRadio;
      NoProjectRadio->SetChecked(true);
      SpecificProjectRadio->setEnabled(false);
      ApplyFilter();
      UpdateFilterButtons();
    }
    if (TreePicker) TreePicker->CheckIdMapping = true;
    if (view) {
      DataModule->SetViewMode(view->ViewMode);
      if (TreePicker && !view->CheckIdMapping) TreePicker->CheckIdMapping = false;
    }
    if (view && view->Structure) {
      if (TreePicker) {
        TreePicker->SetPickerStructure(view->Structure);
        if (!TreePicker->Active()) TreePicker->Open();
      }
      Pages->SetActivePage(TreePage);
    } else {
      // The grid page; with no view left, an empty tree page.
      if (TreePicker) TreePicker->Close();
      Pages->SetActivePage(view ? GridPage : TreePage);
    }
    RefreshContext();
  } catch (...) {
    EndBusy();
    throw;
  }
  EndBusy();
}

// ---- filters

void TOVItemPickerForm::ApplyFilter() {
  StartBusy();
  try {
    ApplyButton->setEnabled(false);
    AppliedItemText = ItemEdit->Text();
    AppliedProjectCode = SpecificProjectRadio->Checked() ? ProjectEdit->Text() : QString();
    DataModule->ApplyFilter(AppliedItemText, AppliedProjectCode);
    if (DataModule->ViewMode() == TOVItemPickerDataModule::kGridViewMode)
      RefreshContext();
    else if (TreePicker && TreePicker->Active())
      TreePicker->Refresh();
  } catch (...) {
    EndBusy();
    throw;
  }
  EndBusy();
}

void TOVItemPickerForm::ClearFilter() {
  ItemEdit->SetText(QString());
  ProjectEdit->SetText(QString());
  NoProjectRadio->SetChecked(true);
  ClearButton->setEnabled(false);
}

void TOVItemPickerForm::UpdateFilterButtons() {
  const bool itemChanged = ItemEdit->Text().compare(AppliedItemText, Qt::CaseInsensitive) != 0;
  const bool projectChanged = SpecificProjectRadio->Checked() && ProjectEdit->Text() != AppliedProjectCode;
  const bool projectDropped = !AppliedProjectCode.isEmpty() && NoProjectRadio->Checked();
  ApplyButton->setEnabled(itemChanged || projectChanged || projectDropped);
  ClearButton->setEnabled(!ItemEdit->Text().isEmpty() || !ProjectEdit->Text().isEmpty());
}

void TOVItemPickerForm::ProjectRadioClick(TObject* sender) {
  if (sender == SpecificProjectRadio && !m_restoringProjectRadio && SpecificProjectRadio->Checked() &&
      ProjectEdit->Text().trimmed().isEmpty() && ProjectLookup->Execute())
    ProjectEdit->SetText(ProjectLookup->Get_FocusedValue().ToString());
  UpdateFilterButtons();
}

void TOVItemPickerForm::ItemEditKeyDown(uint16_t& key) {
  if (key != VK_RETURN || !ApplyButton->isEnabled()) return;
  key = 0;
  ApplyFilter();
}

// ---- the tree's events

void TOVItemPickerForm::TreeBeforeNodeLoad() {
  StartBusy();
  DataModule->ResetBeforeNodeLoad(AppliedItemText, AppliedProjectCode);
}

void TOVItemPickerForm::TreeAfterNodeLoad() { EndBusy(); }

void TOVItemPickerForm::TreeFilterDataset(TDataSet* dataSet, TOVNodeInfo* parent, const OleVariant& masterKeys) {
  if (masterKeys.IsArray() && TreePicker)
    DataModule->FilterDataset(TreePicker->Structure(), dataSet, parent, masterKeys, TreePicker->CheckIdMapping);
  if (!parent || parent != LastFilteredNode) {
    // Text typed but not applied does not stay in the edit once the tree loads more.
    ItemEdit->SetText(AppliedItemText);
    LastFilteredNode = parent;
  }
}

int TOVItemPickerForm::ImageIndexOfToken(const QString& token) {
  static const QHash<QString, int> images = {
      {QStringLiteral("BOSiteGroup.Id"), 0},           {QStringLiteral("BOSite.Id"), 1},
      {WarehouseSKUItemToken, 2},                      {QStringLiteral("BOSKUItem.Id"), 2},
      {WarehouseItemToken, 2},                         {WarehouseItemFamilyToken, 3},
      {QStringLiteral("BOItemFamily.Id"), 3},          {QStringLiteral("BOWarehouse.Id"), 4},
      {QStringLiteral("BOBuyerPlanner.Id"), 5},        {QStringLiteral("BOPlanningWarehouseItemGroup.Id"), 6},
      {QStringLiteral("BOChannelWarehouseItemGroup.Id"), 7}};
  return images.value(token, -1);
}

void TOVItemPickerForm::TreeImageIndex(TOVTreeNode* node) {
  if (!TreePicker) return;
  const int image = ImageIndexOfToken(TreePicker->GetTokenNode(node));
  node->SetImageIndex(image);
  node->SetSelectedIndex(image);
}

// ---- context

void TOVItemPickerForm::RefreshContext() {
  ComPtr<IOVMasterData> context = GetMasterInterface();
  if (!context) return;
  OleCheck(context->Clear());
  OleCheck(context->Add(QStringLiteral("IsDragAttempted"), 0, OleVariant(DragAttempted)));
  if (Pages->ActivePage() == GridPage) {
    const int count = GridPicker->GetSelectedCount();
    for (int i = 0; i < count; ++i) {
      const int32_t id = GridPicker->GetSelectedKeyFieldValue(i).ToInteger();
      QString key;
      if (IDIsClass(id, WarehouseSKUItemClassID))
        key = WarehouseSKUItemToken;
      else if (IDIsClass(id, WarehouseItemFamilyClassID))
        key = WarehouseItemFamilyToken;
      else if (IDIsClass(id, WarehouseItemClassID))
        key = WarehouseItemToken;
      if (!key.isEmpty()) OleCheck(context->Add(key, 0, OleVariant(id)));
    }
    OleCheck(context->Add(QStringLiteral("SelectedCount"), 0, OleVariant(int32_t(count))));
  } else if (TreePicker) {
    const int count = TreePicker->GetSelectedCount();
    for (int i = 0; i < count; ++i)
      OleCheck(context->Add(TreePicker->GetSelectedToken(i), 0,
                            OleVariant(TreePicker->GetSelectedKeyFieldValue(i).ToInteger())));
    OleCheck(context->Add(QStringLiteral("SelectedCount"), 0, OleVariant(int32_t(count))));
  }
  if (ViewCombo->ItemIndex() >= 0)
    OleCheck(context->Add(QStringLiteral("SelectedView"), 0, OleVariant(int32_t(ViewCombo->ItemIndex()))));
  NotifyAllDetails();
}

void TOVItemPickerForm::Notified(IOVMasterData* master, bool stability) {
  TOVPickerAppletForm::Notified(master, stability);
  OleVariant value;
  if (FirstValue(master, QStringLiteral("MultiSelect"), value)) SetMultiSelect(value.ToBool());
  if (FirstValue(master, QStringLiteral("AllowDrag"), value)) SetDragEnabled(value.ToBool());
  if (FirstValue(master, QStringLiteral("NodeLocate"), value) && value.IsArray() &&
      value.ArrayHighBound() - value.ArrayLowBound() >= 1) {
    const int32_t low = value.ArrayLowBound();
    LocateNode(value.GetElement(low).ToString(), value.GetElement(low + 1).ToInteger());
  }
  for (const QString& name : SteeredViews)
    if (FirstValue(master, name, value)) SetViewVisible(name, value.ToBool());
  if (FirstValue(master, QStringLiteral("SelectedView"), value)) SetSelectedView(value.ToInteger());
}

void TOVItemPickerForm::TransactionRefreshed() {
  if (TreePicker && TreePicker->Active()) TreePicker->Refresh();
}

void TOVItemPickerForm::BeforeClose() {
  if (TreePicker) std::exchange(TreePicker, nullptr)->Free();
  TOVPickerAppletForm::BeforeClose();
}

// ---- dragging out

void TOVItemPickerForm::StartDrag(TControl* control, TDragObject*& dragObject) {
  DragAttempted = true;
  m_dragObject.reset(MakeDragObject(ClassImages, control));
  dragObject = m_dragObject.get();
}

void TOVItemPickerForm::EndDrag() { DragAttempted = false; }
