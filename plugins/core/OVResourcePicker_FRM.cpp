// The resource selector's window.
//
// - `TOVResourcePicker` builds its window in code: the filter shrink panel (its state kept by `PropertyManager`, a
//   `TIniOut`), the pages Production, Storage and Transportation (`PageParts`: sheet, view list, tree), the
//   production and transport trees loading through `TOVThreadedLoadNode`s. The view lists change view on the user's
//   choice (`QComboBox::activated`) only. `AddView` takes the mode names ("RP_Mode_..."; an unknown name shows
//   every page). `GetSelectedCount` answers the shown tree's count. Node operations route by token (hosts'
//   "BOResource.Id" addresses the tree's "BOProductionResource.Id" nodes); steering is read on the immediate
//   notification; a drag from any tree leaves the production tree multi-selecting. The transport tree's
//   has-children answer: warehouses and their "From"/"To" nodes always, a site group with sites or groups below it,
//   a site with warehouses. `TransportToTable` also reads "fromWarehouseP": the tree finds the level of an added
//   transport resource among both transport levels by the record's fields.

#include "plugins/core/OVResourcePicker_FRM.h"

#include <QtWidgets/QComboBox>

#include "controls/OVComboBox_CMP.h"
#include "controls/OVShrinkPanel_CMP.h"
#include "data/OVDataSet_CMP.h"
#include "framework/OVDragObject_CMP.h"
#include "pickers/OVThreadedLoadNode_CMP.h"
#include "pickers/OVTreeViewPicker_CMP.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"
#include "plugins/core/OVPickerApplets_UNT.h"
#include "plugins/core/OVResourcePicker_DM.h"

namespace {

// Both numbers are message ids for the internationalization service. AfterConstruction falls back
// to the plain words "To" and "From" when there is no service or the message is empty.
constexpr int32_t SToText = 18888;
constexpr int32_t SFromText = 18889;

const QString kResourceToken = QStringLiteral("BOResource.Id");

// The order is a contract with ImageIndexOfToken: the names are added to ClassImages in this
// sequence, and that table returns positions in it. Position 3 is the production resource and 7
// the "From" warehouse, so a name inserted in the middle shifts the icon of each later class
// unless the table changes too.
const QStringList kResourceClassImageNames = {
    QStringLiteral("COVBMP_CLASS_SITE_GROUP"),          QStringLiteral("COVBMP_CLASS_SITE"),
    QStringLiteral("COVBMP_CLASS_RESOURCE_GROUP"),      QStringLiteral("COVBMP_CLASS_PRODUCTION_RESOURCE"),
    QStringLiteral("COVBMP_CLASS_WAREHOUSE"),           QStringLiteral("COVBMP_CLASS_STORAGE_RESOURCE"),
    QStringLiteral("COVBMP_CLASS_TRANSPORT_RESOURCE"),  QStringLiteral("COVBMP_CLASS_WAREHOUSE_FROM"),
    QStringLiteral("COVBMP_CLASS_WAREHOUSE_TO"),        QStringLiteral("COVBMP_CLASS_TRANSPORT_MODE")};

using TPage = TOVResourcePicker::TPage;

// The pages each mode shows as tabs, and the page it shows.
struct TResourceMode {
  const char* name;
  // Indexed by TPage, so {false, true, true} hides the production tab and leaves storage and
  // transport to choose from. With all three false the shown page stands alone, without tabs.
  std::array<bool, 3> tabs;
  TPage shown;
};
// Kept apart from the table because AddView starts from it, which makes it the answer for an
// unknown mode name.
const TResourceMode kAllResources{"RP_Mode_AllResources", {true, true, true}, TOVResourcePicker::ProductionPage};
const TResourceMode kResourceModes[] = {
    kAllResources,
    {"RP_Mode_ProductionOnly", {false, false, false}, TOVResourcePicker::ProductionPage},
    {"RP_Mode_CapacityOnly", {false, true, true}, TOVResourcePicker::StoragePage},
    {"RP_Mode_StorageOnly", {false, false, false}, TOVResourcePicker::StoragePage},
    {"RP_Mode_TransportOnly", {false, false, false}, TOVResourcePicker::TransportPage},
};

// Sets the form's size when its resource is applied and leaves its position alone; 260 is also the
// width CreateControls gives the filter panel.
const TFormResourceRegistration resourcePickerResource(TOVResourcePicker::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVResourcePicker&>(instance);
  form.SetBounds(form.Left(), form.Top(), 260, 420);
});
const TOVDataAppletClassRegistration<TOVResourcePicker> resourcePickerOperations;

// The token of the tree's resource nodes for a resource: hosts name it BOResource.Id.
QString TreeToken(const QString& token) { return token == kResourceToken ? kProductionToken : token; }

}  // namespace

// Only the controls exist after the constructor. DataModule is created in AfterConstruction, so
// nothing called from here may read tables or views.
TOVResourcePicker::TOVResourcePicker(const TOVContainedFormArgs& args) : TOVPickerAppletForm(args) { CreateControls(); }

// The data module goes with the form's components.
TOVResourcePicker::~TOVResourcePicker() = default;

void TOVResourcePicker::RequiredClasses(TOVRequiredClassesList& list) {
  TOVPickerAppletForm::RequiredClasses(list);
  for (const char* name : {"BOResourceGroup", "BOSite", "BOSiteGroup", "BOWarehouse", "BOStorageResource",
                           "BOTransportResource", "BOTransportMode", "BOProductionResource"})
    list.Add(QString::fromLatin1(name), false, false);
}

// ---- construction

void TOVResourcePicker::CreateControls() {
  // Created before the trees because each is handed this list below; the images themselves are
  // added in AfterConstruction.
  ClassImages = new TImageList(this);
  ClassImages->SetName(QStringLiteral("ClassImages"));

  FilterPanel = MakeControl<TOVShrinkPanel>(this, this, QStringLiteral("FilterPanel"));
  FilterPanel->SetBounds(0, 0, 260, 56);
  FilterPanel->SetAlign(alTop);
  FilterPanel->SetTitle(QStringLiteral("Filter Criteria"));
  ResourceLabel = MakeControl<TLabel>(this, FilterPanel, QStringLiteral("ResourceLabel"), 8, 30, 52, 13);
  ResourceLabel->SetCaption(QStringLiteral("Resource:"));
  ResourceEdit = MakeControl<TEdit>(this, FilterPanel, QStringLiteral("ResourceEdit"), 68, 26, 122, 21);
  ResourceEdit->SetHint(QStringLiteral("Resource Filter"));
  ApplyButton = MakeControl<TSpeedButton>(this, FilterPanel, QStringLiteral("ApplyButton"), 196, 25, 23, 22);
  ApplyButton->SetHint(QStringLiteral("Apply Filter"));
  ClearButton = MakeControl<TSpeedButton>(this, FilterPanel, QStringLiteral("ClearButton"), 222, 25, 23, 22);
  ClearButton->SetHint(QStringLiteral("Clear Fields"));

  Pages = MakeControl<TPageControl>(this, this, QStringLiteral("Pages"));
  Pages->SetAlign(alClient);
  const char* const names[] = {"Production", "Storage", "Transport"};
  const char* const captions[] = {"Production", "Storage", "Transportation"};
  // The loop index doubles as the TPage value, so names, captions and PageParts must keep the same
  // order. The name is also the prefix of the component names: index 1 gives "StorageSheet",
  // "StorageViews" and "StorageTree".
  for (int p = 0; p < 3; ++p) {
    TPageParts& parts = PageParts[size_t(p)];
    const QString name = QString::fromLatin1(names[p]);
    parts.Sheet = new TTabSheet(this);
    parts.Sheet->SetName(name + QStringLiteral("Sheet"));
    parts.Sheet->SetCaption(QString::fromLatin1(captions[p]));
    parts.Sheet->SetPageControl(Pages);
    parts.Views = MakeControl<TOVComboBox>(this, parts.Sheet, name + QStringLiteral("Views"));
    parts.Views->SetBounds(0, 0, 250, 21);
    parts.Views->SetAlign(alTop);
    parts.Views->SetStyle(csDropDownList);
    parts.Tree = MakeControl<TOVTreeViewPicker>(this, parts.Sheet, name + QStringLiteral("Tree"));
    parts.Tree->SetAlign(alClient);
    parts.Tree->SetMultiSelect(false);
    parts.Tree->TreeSetDragMode(dmManual);
    // Children are read when a node needs them, which is why the BeforeNodeLoad handler has to
    // prepare the tables for each load and not just once.
    parts.Tree->SetLoadOnDemand(true);
    parts.Tree->SetDefaultPopupMenuEnabled(true);
    parts.Tree->SetImages(ClassImages);
    // The storage tree starts with this off; ViewChange turns it on the first time it runs for the
    // storage page.
    parts.Tree->CheckIdMapping = p != StoragePage;
  }
  // The storage tree gets no loader of this kind and keeps its own way of loading children.
  ProductionLoader = MakeComponent<TOVThreadedLoadNode>(*this, QStringLiteral("ProductionLoader"));
  Tree(ProductionPage).Set_LoadChildrenHandler(ProductionLoader);
  TransportLoader = MakeComponent<TOVThreadedLoadNode>(*this, QStringLiteral("TransportLoader"));
  Tree(TransportPage).Set_LoadChildrenHandler(TransportLoader);

  PropertyManager = new TIniOut(this);
  PropertyManager->SetName(QStringLiteral("PropertyManager"));
  PropertyManager->SetRegistryRoot(HKEY_CURRENT_USER);
  PropertyManager->Items().Add(QStringLiteral("FilterPanel;Shrinked;False;;;0;0"));
}

// The order matters: the data module comes first because the lookups, captions and structures are
// taken from it, then each tree gets its structure, owner and handlers, and the trees are opened
// only after that. A tree opened earlier would load nodes without the reset, the code filter and
// the has-children answers.
void TOVResourcePicker::AfterConstruction() {
  TOVPickerAppletForm::AfterConstruction();
  AllowDrag = false;
  DataModule = TDataModule::Create<TOVResourcePickerDataModule>(this);
  ComPtr<IOVIntlService> intl = GetIntlService();
  const auto text = [&intl](int32_t id, const char* fallback) {
    const QString found = intl ? intl->GetResMsg(id) : QString();
    return found.isEmpty() ? QString::fromLatin1(fallback) : found;
  };
  DataModule->FillWarehouseLookups(text(SFromText, "From"), text(SToText, "To"));
  for (const QString& name : kResourceClassImageNames) AddImageToList(ClassImages, name, nullptr);
  FilterPanel->SetShrinked(false);

  // Done before Pages->OnChange is assigned, so choosing the first page does not run ViewChange on
  // trees that have no structure yet.
  Pages->SetActivePage(PageParts[ProductionPage].Sheet);
  const auto& views = DataModule->Views();
  for (int p = 0; p < 3; ++p) {
    TPageParts& parts = PageParts[size_t(p)];
    // Views() is one flat list with four entries per page, so view v of page p sits at p * 4 + v:
    // the third storage view is 1 * 4 + 2 = 6.
    for (int v = 0; v < TOVResourcePickerDataModule::kViewsPerPage; ++v)
      parts.Views->addItem(views[size_t(p * TOVResourcePickerDataModule::kViewsPerPage + v)].Caption);
    // Setting the index in code does not raise activated, so the matching first structure is
    // handed to the tree directly.
    parts.Views->SetItemIndex(0);
    parts.Tree->SetPickerStructure(views[size_t(p * TOVResourcePickerDataModule::kViewsPerPage)].Structure);
    parts.Tree->SetOwnerInterface(QueryTo<IUnknown>(GetMasterInterface().get()));
    ConnectEvents(TPage(p));
  }
  ResourceEdit->OnChange = [this](TObject*) { UpdateFilterButtons(); };
  ResourceEdit->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) {
    // Enter acts as the Apply button and only while that button is enabled. Otherwise the key is
    // passed on untouched; when it is used, zeroing it keeps it from being handled again.
    if (key != VK_RETURN || !ApplyButton->isEnabled()) return;
    key = 0;
    ApplyFilter();
  };
  ApplyButton->OnClick = [this](TObject*) { ApplyFilter(); };
  ClearButton->OnClick = [this](TObject*) { ClearFilter(); };
  // Going to the production or storage tab runs a full view change, which clears that tree's
  // selection. The transport tab is left out, so its tree keeps its selection across tab switches.
  Pages->OnChange = [this](TObject*) {
    if (ShownPage() != TransportPage) ViewChange(ShownPage());
  };
  // The first load happens with AppliedText still empty, so the trees open with every resource
  // code.
  for (TPageParts& parts : PageParts) parts.Tree->Open();
  LoadSpeedButtonGlyph(ApplyButton, QStringLiteral("COVBMP_CMN_APPLY_FILTERS"));
  LoadSpeedButtonGlyph(ClearButton, QStringLiteral("COVBMP_CMN_CLEAR_FILTERS"));
  UpdateFilterButtons();
}

// Called once per page. The handlers capture the tree pointer and the form, which is sound because
// the form owns the trees.
void TOVResourcePicker::ConnectEvents(TPage page) {
  TPageParts& parts = PageParts[size_t(page)];
  TOVTreeViewPicker* tree = parts.Tree;
  parts.Views->OnKeyDown = [](TObject*, uint16_t& key, TShiftState) {
    // Swallows Escape while the view list has the focus, so the key goes no further.
    if (key == VK_ESCAPE) key = 0;
  };
  // The user's choice only: an index set in code runs its view change itself.
  QObject::connect(parts.Views, &QComboBox::activated, this, [this, page] { ViewChange(page); });
  // Reset must come first because it strips every filter, the code filter included, which is then
  // put back. The text used is AppliedText and not the edit's content, so half-typed text does not
  // affect a node expanded before Apply is pressed. The busy state started here is ended by
  // AfterNodeLoad.
  tree->BeforeNodeLoad = [this](TObject*) {
    StartBusy();
    DataModule->Reset();
    DataModule->ApplyCodeFilter(AppliedText);
  };
  tree->AfterNodeLoad = [this](TObject*) { EndBusy(); };
  if (page != TransportPage)
    tree->OnFilterDataset = [this, tree](TObject*, TDataSet* dataSet, TOVNodeInfo* parent, const OleVariant& keys,
                                         bool&) { DataModule->FilterDataset(tree->Structure(), dataSet, parent, keys); };
  else
    tree->OnGetHasChildren = [this](TObject*, TOVPickerLevel* level, TOVNodeInfo* info, const OleVariant&,
                                    const OleVariant&, bool& hasChildren) {
      // Without a level or node the flag keeps the value the tree passed in, as it does for tokens
      // not named below, such as "BOTransportMode.Id".
      if (!level || !info) return;
      const QString& token = level->Token;
      // The prefix test takes in "BOWarehouse.Id.From" and "BOWarehouse.Id.To". Warehouses are
      // answered without a query; only site groups and sites cost a lookup in the data module.
      if (token == QStringLiteral("BOWarehouse.Id") || token.startsWith(QStringLiteral("BOWarehouse.Id.")))
        hasChildren = true;
      else if (token == kTransportToken)
        hasChildren = false;
      else if (token == QStringLiteral("BOSiteGroup.Id"))
        hasChildren = DataModule->SiteGroupHasChildren(info->KeyValue.ToInteger());
      else if (token == QStringLiteral("BOSite.Id"))
        hasChildren = DataModule->SiteHasWarehouses(info->KeyValue.ToInteger());
    };
  // One handler serves both image events because it sets the normal and the selected index
  // together. A token without an image leaves the node as it is.
  const auto image = [tree](TObject*, TOVTreeNode* node) {
    const int index = ImageIndexOfToken(tree->GetTokenNode(node));
    if (index < 0) return;
    node->SetImageIndex(index);
    node->SetSelectedIndex(index);
  };
  tree->OnGetImageIndex = image;
  tree->OnGetSelectedIndex = image;
  tree->OnSelectionChanged = [this](TObject*) { RefreshContext(); };
  tree->OnStartDrag = [this, tree](TObject*, TDragObject*& dragObject) { StartDrag(&tree->Tree(), dragObject); };
  tree->OnEndDrag = [this](TObject*, TObject*, int, int) { Tree(ProductionPage).SetMultiSelect(true); };
  // The trees are drag sources only, so anything dragged over them is refused.
  tree->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& accept) { accept = false; };
}

// ---- the selector protocol

void TOVResourcePicker::SetDragEnabled(bool value) {
  AllowDrag = value;
  for (TPageParts& parts : PageParts) parts.Tree->TreeSetDragMode(value ? dmAutomatic : dmManual);
}

// Reads the production tree alone. The end of a drag and the "MultiSelect" notification change
// that tree without the other two, so the answer need not hold for storage and transport.
bool TOVResourcePicker::GetMultiSelect() { return Tree(ProductionPage).MultiSelect(); }

void TOVResourcePicker::SetMultiSelect(bool value) {
  for (TPageParts& parts : PageParts) parts.Tree->SetMultiSelect(value);
}

int32_t TOVResourcePicker::GetSelectedCount() { return Tree(ShownPage()).GetSelectedCount(); }

// Falls back to the production page when no sheet is active, so callers can index PageParts with
// the result unchecked.
TOVResourcePicker::TPage TOVResourcePicker::ShownPage() const {
  for (int p = 0; p < 3; ++p)
    if (Pages->ActivePage() == PageParts[size_t(p)].Sheet) return TPage(p);
  return ProductionPage;
}

// Turns page and list index into one view number from 0 to 11: the second transport view is 1 + 2
// * 4 = 9. The result is -1 when the list has no choice.
int32_t TOVResourcePicker::GetSelectedView() {
  const TPage page = ShownPage();
  const int index = PageParts[size_t(page)].Views->ItemIndex();
  return index < 0 ? -1 : index + page * TOVResourcePickerDataModule::kViewsPerPage;
}

void TOVResourcePicker::SetSelectedView(int32_t viewNumber) {
  // Numbers outside 0 to 11 are ignored, including the -1 that GetSelectedView returns for an
  // empty choice.
  if (viewNumber < 0 || viewNumber >= 3 * TOVResourcePickerDataModule::kViewsPerPage) return;
  // Division gives the page and the remainder the list index: 6 is page 1, storage, and index 2.
  const auto page = TPage(viewNumber / TOVResourcePickerDataModule::kViewsPerPage);
  TOVComboBox* views = PageParts[size_t(page)].Views;
  // Only a production view number can equal its list's index.
  if (viewNumber == views->ItemIndex()) return;
  views->SetItemIndex(viewNumber % TOVResourcePickerDataModule::kViewsPerPage);
  ViewChange(page);
}

void TOVResourcePicker::AddView(const QString& modeName) {
  const TResourceMode* mode = &kAllResources;
  for (const TResourceMode& known : kResourceModes)
    if (modeName == QLatin1String(known.name)) mode = &known;
  for (int p = 0; p < 3; ++p) PageParts[size_t(p)].Sheet->SetTabVisible(mode->tabs[size_t(p)]);
  Pages->SetActivePage(PageParts[size_t(mode->shown)].Sheet);
  // For storage and transport this runs ViewChange on the page just shown, since their numbers
  // start at 4 and list indexes end at 3. A production number equals its index and returns early,
  // so the context is refreshed separately below.
  SetSelectedView(GetSelectedView());
  RefreshContext();
}

// Closing and opening again makes the table read current data, so a record that was just added or
// changed can be found.
void TOVResourcePicker::PositionAt(TOVTable& table, int32_t recordID) {
  table.Close();
  table.Open();
  table.SetRecordID(recordID);
}

// Maps a host's token to the page and to the table holding its record. On false, table is left
// unset and callers must stop; page has already been set to production.
bool TOVResourcePicker::RouteOf(const QString& token, TPage& page, TOVTable*& table) const {
  page = ProductionPage;
  if (token == kResourceToken || token == kProductionToken) {
    table = DataModule->ProductionRscTable;
  } else if (token == kResourceGroupToken) {
    table = DataModule->ResourceGroupTable;
  } else if (token == kStorageToken) {
    page = StoragePage;
    table = DataModule->StorageTable;
  } else if (token == kTransportToken) {
    page = TransportPage;
    table = DataModule->TransportToTable;
  } else {
    return false;
  }
  return true;
}

// Reopens the whole set of tables, not just the one needed, so lookups and masters are current too
// before the record is sought.
void TOVResourcePicker::ReopenAt(TOVTable& table, int32_t recordID) {
  DataModule->CloseTables();
  DataModule->OpenTables();
  PositionAt(table, recordID);
}

void TOVResourcePicker::NodeAdded(const QString&, int32_t, const QString& token, int32_t recordID, const QString&) {
  TPage page;
  TOVTable* table = nullptr;
  if (!RouteOf(token, page, table)) return;
  ReopenAt(*table, recordID);
  Pages->SetActivePage(PageParts[size_t(page)].Sheet);
  // The table has to stay open and positioned on the new record until this returns, because the
  // tree builds the node from the current record. It is closed straight afterwards.
  Tree(page).AddNode(*table, TreeToken(token), true);
  table->Close();
  // The production tree is refreshed whatever page received the node.
  Tree(ProductionPage).Refresh();
}

void TOVResourcePicker::NodeDeleted(const QString& token, int32_t recordID) {
  TPage page;
  TOVTable* table = nullptr;
  if (!RouteOf(token, page, table)) return;
  DataModule->RefreshTables();
  // The record may no longer exist, so no table is positioned; the tree finds the node by token
  // and key alone.
  Tree(page).DeleteNode(TreeToken(token), OleVariant(recordID));
}

// A transport resource's caption is not refreshed.
void TOVResourcePicker::NodeModified(const QString& token, int32_t recordID, const QString&) {
  TPage page;
  TOVTable* table = nullptr;
  if (!RouteOf(token, page, table) || page == TransportPage) return;
  ReopenAt(*table, recordID);
  Tree(page).ModifyNode(*table, TreeToken(token));
  table->Close();
}

void TOVResourcePicker::NodeMoved(const QString& token, int32_t recordID, const QString&, int32_t) {
  // Only production resources and resource groups can move. Any other token gives null and the
  // call does nothing.
  TOVTable* table = token == kResourceToken        ? DataModule->ProductionRscTable
                    : token == kResourceGroupToken ? DataModule->ResourceGroupTable
                                                   : nullptr;
  if (!table) return;
  ReopenAt(*table, recordID);
  Tree(ProductionPage).MoveNode(*table, TreeToken(token), true);
  table->Close();
  Tree(ProductionPage).Refresh();
}

void TOVResourcePicker::LocateNode(const QString& token, int32_t recordID) {
  // Any token other than storage or transport is looked for in the production tree.
  const TPage page = token == kStorageToken ? StoragePage : token == kTransportToken ? TransportPage : ProductionPage;
  Pages->SetActivePage(PageParts[size_t(page)].Sheet);
  // Expanding comes first because nodes load on demand: the target may not exist in the tree until
  // its parents have been loaded, and only then can it take the focus.
  Tree(page).ExpandTo(token, OleVariant(recordID));
  Tree(page).SetFocused(token, OleVariant(recordID));
  RefreshContext();
}

// ---- views and filter

void TOVResourcePicker::ViewChange(TPage page) {
  // Frees the tables from the filters, indexes and masters of the previous view before another
  // structure uses them.
  DataModule->Reset();
  TPageParts& parts = PageParts[size_t(page)];
  Pages->SetActivePage(parts.Sheet);
  // Cleared before the structure changes, so the context rebuilt at the end holds no nodes of the
  // old view.
  parts.Tree->ClearSelections();
  if (page == StoragePage) parts.Tree->CheckIdMapping = true;
  const int index = parts.Views->ItemIndex();
  if (index >= 0)
    parts.Tree->SetPickerStructure(
        DataModule->Views()[size_t(page * TOVResourcePickerDataModule::kViewsPerPage + index)].Structure);
  RefreshContext();
}

// The catch block exists to balance StartBusy when closing or opening a tree throws; the error is
// still passed on.
void TOVResourcePicker::ApplyFilter() {
  StartBusy();
  try {
    // Stored before the trees reopen because BeforeNodeLoad reads it for every load. Text of
    // blanks only becomes empty, which means every code.
    AppliedText = ResourceEdit->Text().trimmed();
    // All three trees are closed since the filter touches the tables of each page, not just those
    // of the page shown.
    for (TPageParts& parts : PageParts) parts.Tree->Close();
    DataModule->ApplyCodeFilter(AppliedText);
    for (TPageParts& parts : PageParts) parts.Tree->Open();
    UpdateFilterButtons();
    RefreshContext();
  } catch (...) {
    EndBusy();
    throw;
  }
  EndBusy();
}

// Empties the field only. The filter in force stays until Apply is pressed: with "AB*" applied,
// clearing enables Apply and leaves the trees as they are.
void TOVResourcePicker::ClearFilter() {
  ResourceEdit->SetText(QString());
  UpdateFilterButtons();
}

void TOVResourcePicker::UpdateFilterButtons() {
  // Case is ignored here because the filter itself ignores it, so typing "ab*" over an applied
  // "AB*" offers nothing to apply. The clear button looks at the untrimmed text, so even a single
  // blank can be cleared.
  ApplyButton->setEnabled(ResourceEdit->Text().trimmed().compare(AppliedText, Qt::CaseInsensitive) != 0);
  ClearButton->setEnabled(!ResourceEdit->Text().isEmpty());
}

// The numbers are positions in kResourceClassImageNames and must be changed together with it. An
// unknown token gives -1, which the image handler takes as "leave the node alone".
int TOVResourcePicker::ImageIndexOfToken(const QString& token) {
  static const QHash<QString, int> images = {
      {QStringLiteral("BOSiteGroup.Id"), 0},      {QStringLiteral("BOSite.Id"), 1},
      {kResourceGroupToken, 2},                   {kProductionToken, 3},
      {QStringLiteral("BOWarehouse.Id"), 4},      {kStorageToken, 5},
      {kTransportToken, 6},                       {QStringLiteral("BOWarehouse.Id.From"), 7},
      {QStringLiteral("BOWarehouse.Id.To"), 8},   {QStringLiteral("BOTransportMode.Id"), 9}};
  return images.value(token, -1);
}

// ---- context

void TOVResourcePicker::RefreshContext(bool notify) {
  ComPtr<IOVMasterData> context = GetMasterInterface();
  if (!context) return;
  TOVTreeViewPicker& tree = Tree(ShownPage());
  // Emptied first, otherwise nodes that are no longer selected would stay in the context.
  OleCheck(context->Clear());
  const int count = tree.GetSelectedCount();
  for (int i = 0; i < count; ++i) {
    const QString token = tree.GetSelectedToken(i);
    const int32_t id = tree.GetSelectedKeyFieldValue(i).ToInteger();
    OleCheck(context->Add(token, 0, OleVariant(id)));
    if (token == kProductionToken) {
      // Details read the selected resource's record.
      if (!DataModule->ProductionRscTable->Active()) DataModule->OpenTables();
      // With several production resources selected, the table ends up on the last one in the
      // selection.
      DataModule->ProductionRscTable->FindRecordID(id);
    }
  }
  // With no view chosen the entry is left out, so a reader of the context never sees -1.
  if (const int32_t view = GetSelectedView(); view >= 0)
    OleCheck(context->Add(QStringLiteral("SelectedView"), 0, OleVariant(view)));
  OleCheck(context->Add(QStringLiteral("SelectedCount"), 0, OleVariant(int32_t(count))));
  if (notify) NotifyAllDetails();
}

void TOVResourcePicker::Notified(IOVMasterData* master, bool stability) {
  TOVPickerAppletForm::Notified(master, stability);
  if (stability) return;
  TOVTreeViewPicker& production = Tree(ProductionPage);
  // Acts only on exactly one value; none or several leave the setting unchanged.
  if (const auto values = ValuesOf(master, QStringLiteral("MultiSelect")); values.size() == 1)
    production.SetMultiSelect(values[0].ToBool());
  if (const auto values = ValuesOf(master, QStringLiteral("AllowDrag")); values.size() == 1) {
    AllowDrag = values[0].ToBool();
    if (AllowDrag)
      for (TPageParts& parts : PageParts) parts.Tree->TreeSetDragMode(dmAutomatic);
  }
  QString token;
  int32_t id = 0;
  // Unlike the single-value settings above, this takes the first value and ignores the rest.
  if (const auto values = ValuesOf(master, QStringLiteral("NodeLocate")); !values.empty() &&
                                                                            NodeAddress(values[0], token, id)) {
    production.ExpandTo(token, OleVariant(id));
    production.SetFocused(token, OleVariant(id));
    RefreshContext(false);
  }
  // The production table of BOResource.Id and BOProductionResource.Id, the group table of BOResourceGroup.Id.
  const auto tableOf = [this](const QString& token, bool productionToken) -> TOVTable* {
    if (token == kResourceGroupToken) return DataModule->ResourceGroupTable;
    if (token == (productionToken ? kProductionToken : kResourceToken)) return DataModule->ProductionRscTable;
    return nullptr;
  };
  if (const auto values = ValuesOf(master, QStringLiteral("NodeModified")); values.size() == 1 &&
                                                                              NodeAddress(values[0], token, id))
    if (TOVTable* table = tableOf(token, false)) {
      PositionAt(*table, id);
      production.ModifyNode(*table, TreeToken(token));
      table->Close();
    }
  // Remembered so the details are notified once at the end, however many nodes were deleted.
  bool deleted = false;
  for (const OleVariant& value : ValuesOf(master, QStringLiteral("NodeDeleted")))
    if (NodeAddress(value, token, id) && tableOf(token, false)) {
      production.DeleteNode(TreeToken(token), OleVariant(id));
      deleted = true;
    }
  for (const OleVariant& value : ValuesOf(master, QStringLiteral("NodeAdded")))
    if (TOVTable* table = NodeAddress(value, token, id) ? tableOf(token, true) : nullptr) {
      PositionAt(*table, id);
      production.AddNode(*table, token, true);
      table->Close();
    }
  for (const OleVariant& value : ValuesOf(master, QStringLiteral("NodeMoved")))
    if (TOVTable* table = NodeAddress(value, token, id) ? tableOf(token, false) : nullptr) {
      PositionAt(*table, id);
      production.MoveNode(*table, TreeToken(token), true);
      RefreshContext(false);
      table->Close();
    }
  if (deleted) NotifyAllDetails();
}

void TOVResourcePicker::TransactionRefreshed() {
  TOVPickerAppletForm::TransactionRefreshed();
  // Closed trees are skipped; they read their data when they are next opened.
  for (TPageParts& parts : PageParts)
    if (parts.Tree->Active()) parts.Tree->Refresh();
}

// ---- dragging out

void TOVResourcePicker::StartDrag(TControl* control, TDragObject*& dragObject) {
  // The form keeps ownership and the caller only borrows the pointer. The object lives until the
  // next drag replaces it or the form is destroyed, so it outlasts the drag it was made for.
  m_dragObject.reset(MakeDragObject(ClassImages, control));
  dragObject = m_dragObject.get();
}
