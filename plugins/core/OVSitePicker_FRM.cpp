/*
 * Shows site groups, sites and warehouses in a tree with switchable views, and turns the selection
 * into the form's master context. AfterConstruction binds the module's tables to the data sources
 * and builds the structures on them, then opens the tree. From there a selection or view change
 * ends in RefreshContext, which rewrites the context and notifies the details. Changes from
 * outside arrive through the Node methods or as keys in Notified; both reopen the tables first and
 * share the same helpers. Those helpers may leave a table closed, so later code checks Active
 * before it reads.
 */
#include "plugins/core/OVSitePicker_FRM.h"

#include <QtWidgets/QComboBox>

#include "controls/OVComboBox_CMP.h"
#include "data/OVDataSet_CMP.h"
#include "framework/OVDragObject_CMP.h"
#include "pickers/OVThreadedLoadNode_CMP.h"
#include "pickers/OVTreeViewPicker_CMP.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/ImgList.h"
#include "plugins/core/OVPickerApplets_UNT.h"
#include "plugins/core/OVPickerLevelBuilder.h"
#include "plugins/core/OVSite_DM.h"

namespace {

// The view list: caption string id and view number, in order.
constexpr std::pair<int32_t, int32_t> kViews[] = {{18892, 1}, {18893, 2}, {18894, 3}, {18895, 4}};
// Parallel to kViews by position; an entry is used when the string service is missing or has no
// text for the id.
const char* const kViewFallbacks[] = {"Site Group/Site/Warehouse", "Site/Warehouse", "Site Group/Site", "Site"};

const TFormResourceRegistration sitePickerResource(TOVSitePicker::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVSitePicker&>(instance);
  form.SetBounds(form.Left(), form.Top(), 240, 360);
});
const TOVDataAppletClassRegistration<TOVSitePicker> sitePickerOperations;

// The master's values for key, each a node address [token, record id]; others are skipped.
std::vector<std::pair<QString, int32_t>> AddressesOf(IOVMasterData* master, const QString& key) {
  // An address needs at least two elements: bounds 0 to 1 differ by 1 and are kept, a one-element
  // array differs by 0 and is skipped.
  int32_t count = 0;
  OleCheck(master->Get_KeyCount(key, count));
  std::vector<std::pair<QString, int32_t>> addresses;
  for (int32_t i = 0; i < count; ++i) {
    OleVariant value;
    OleCheck(master->Get_ValueForKey(key, i, value));
    if (!value.IsArray() || value.ArrayHighBound() - value.ArrayLowBound() < 1) continue;
    addresses.emplace_back(value.GetElement(value.ArrayLowBound()).ToString(),
                           value.GetElement(value.ArrayLowBound() + 1).ToInteger());
  }
  return addresses;
}

}  // namespace

TOVSitePicker::TOVSitePicker(const TOVContainedFormArgs& args) : TOVPickerAppletForm(args) { CreateControls(); }

// Defined here, where OVDragObject_CMP.h is included, because destroying m_dragObject needs the
// complete type.
TOVSitePicker::~TOVSitePicker() = default;

void TOVSitePicker::RequiredClasses(TOVRequiredClassesList& list) {
  TOVPickerAppletForm::RequiredClasses(list);
  for (const char* name : {"BOSite", "BOSiteGroup", "BOWarehouse"}) list.Add(QString::fromLatin1(name), false, false);
}

// ---- construction

void TOVSitePicker::CreateControls() {
  // Created before the tree, which is handed the list below.
  SitePickerImageList = new TImageList(this);
  SitePickerImageList->SetName(QStringLiteral("SitePickerImageList"));
  SelectionComboBox = MakeControl<TOVComboBox>(this, this, QStringLiteral("SelectionComboBox"));
  SelectionComboBox->SetBounds(0, 0, 240, 21);
  SelectionComboBox->SetAlign(alTop);
  SelectionComboBox->SetStyle(csDropDownList);
  SitePicker = MakeControl<TOVTreeViewPicker>(this, this, QStringLiteral("SitePicker"));
  SitePicker->SetAlign(alClient);
  SitePicker->SetMultiSelect(false);
  // Children are fetched when needed, through the load handler set below, so a node may not exist
  // until its ancestors are expanded.
  SitePicker->SetLoadOnDemand(true);
  SitePicker->CheckIdMapping = true;
  SitePicker->SetDefaultPopupMenuEnabled(true);
  SitePicker->TreeSetDragMode(dmAutomatic);
  SitePicker->SetImages(SitePickerImageList);
  ThreadedLoadNode = MakeComponent<TOVThreadedLoadNode>(*this, QStringLiteral("ThreadedLoadNode"));
  SitePicker->Set_LoadChildrenHandler(ThreadedLoadNode);
  const auto source = [this](const char* name) { return MakeComponent<TDataSource>(*this, QString::fromLatin1(name)); };
  SiteGroupDataSource = source("SiteGroupDataSource");
  SiteFirstLevelDataSource = source("SiteFirstLevelDataSource");
  SiteDataSource = source("SiteDataSource");
  WarehouseDatasource = source("WarehouseDatasource");
}

// The levels read the tables through the form's four data sources.
void TOVSitePicker::BuildStructures() {
  TOVPickerLevelBuilder build(*this);
  // The data set pointers are taken at once, so the data sources must already have their tables
  // when this runs.
  TDataSet* groups = SiteGroupDataSource->DataSet();
  TDataSet* ungrouped = SiteFirstLevelDataSource->DataSet();
  TDataSet* sites = SiteDataSource->DataSet();
  TDataSet* warehouses = WarehouseDatasource->DataSet();
  // Each pair names the parent's key field, the child's field that points back to it, and the
  // parent's field that counts such children.
  const TOVPickerPairSpec warehousesOfSite{"id", "siteP", "warehousePV.Count()"};
  const TOVPickerPairSpec sitesOfGroup{"id", "siteGroupP", "sitePV.Count()"};
  const TOVPickerPairSpec groupsOfGroup{"id", "siteGroupParentP", "siteGroupChildPV.Count()"};

  SiteGroupSiteStructure = build.Structure(QStringLiteral("SiteGroupSiteStructure"));
  // Groups nest through siteGroupParentP, so this one level covers any depth of groups.
  build.Level("1", "0", groups, "code", kSiteGroupToken, {groupsOfGroup})->Recursive = true;
  // Sites without a group would have no parent under level 1, so they get a root level of their
  // own, read from the filtered table.
  build.Level("2", "0", ungrouped, "code", kSiteToken, {});
  build.Level("2.1", "2", warehouses, "code", kWarehouseToken, {warehousesOfSite});
  build.Level("1.1", "1", sites, "code", kSiteToken, {sitesOfGroup});
  build.Level("1.1.1", "1.1", warehouses, "code", kWarehouseToken, {warehousesOfSite});

  SiteStructure = build.Structure(QStringLiteral("SiteStructure"));
  build.Level("1", "0", sites, "code", kSiteToken, {});
  build.Level("1.1", "1", warehouses, "code", kWarehouseToken, {warehousesOfSite});

  SiteGroupStructure = build.Structure(QStringLiteral("SiteGroupStructure"));
  build.Level("1", "0", groups, "code", kSiteGroupToken, {groupsOfGroup})->Recursive = true;
  build.Level("1.1", "1", sites, "code", kSiteToken, {sitesOfGroup});

  OnlySiteStructure = build.Structure(QStringLiteral("OnlySiteStructure"));
  build.Level("1", "0", sites, "code", kSiteToken, {});
}

void TOVSitePicker::AfterConstruction() {
  TOVPickerAppletForm::AfterConstruction();
  DataModule = TDataModule::Create<TOVSitePickerDataModule>(this);
  // The order fixes the image indexes ImageIndexOfToken returns: group 0, site 1, warehouse 2.
  // Keep the two in step.
  for (const char* name : {"COVBMP_CLASS_SITE_GROUP", "COVBMP_CLASS_SITE", "COVBMP_CLASS_WAREHOUSE"})
    AddImageToList(SitePickerImageList, QString::fromLatin1(name), nullptr);
  SitePicker->SetOwnerInterface(QueryTo<IUnknown>(GetMasterInterface().get()));
  SiteDataSource->SetDataSet(DataModule->SiteTable);
  SiteGroupDataSource->SetDataSet(DataModule->SiteGroupTable);
  SiteFirstLevelDataSource->SetDataSet(DataModule->SiteFirstLevelTable);
  WarehouseDatasource->SetDataSet(DataModule->WarehouseTable);
  // Must follow the four SetDataSet calls above, because the levels are built on the data sets
  // bound there.
  BuildStructures();

  SitePicker->OnSelectionChanged = [this](TObject*) { RefreshContext(); };
  const auto image = [this](TObject*, TOVTreeNode* node) {
    const int index = SitePicker ? ImageIndexOfToken(SitePicker->GetTokenNode(node)) : -1;
    // A node with an unknown token keeps its image settings.
    if (index < 0) return;
    node->SetImageIndex(index);
    node->SetSelectedIndex(index);
  };
  SitePicker->OnGetImageIndex = image;
  SitePicker->OnGetSelectedIndex = image;
  SitePicker->OnStartDrag = [this](TObject*, TDragObject*& dragObject) {
    // The form owns the drag object and the tree gets a bare pointer; the object lives until the
    // next drag replaces it or the form is destroyed.
    m_dragObject.reset(MakeDragObject(SitePickerImageList, &SitePicker->Tree()));
    dragObject = m_dragObject.get();
  };
  // Nodes can be dragged out, but the tree accepts no drop.
  SitePicker->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& accept) { accept = false; };
  // The same structure that view number 1 selects, so the tree agrees with the first list entry
  // chosen below.
  SitePicker->SetPickerStructure(SiteGroupSiteStructure);
  SitePicker->Open();

  ComPtr<IOVIntlService> intl = GetIntlService();
  for (size_t i = 0; i < std::size(kViews); ++i) {
    const QString text = intl ? intl->GetResMsg(kViews[i].first) : QString();
    // The view number travels as item data, because positions shift once an entry is removed.
    SelectionComboBox->addItem(text.isEmpty() ? QString::fromLatin1(kViewFallbacks[i]) : text, kViews[i].second);
  }
  SelectionComboBox->SetItemIndex(0);
  SelectionComboBox->OnKeyDown = [](TObject*, uint16_t& key, TShiftState) {
    // Zeroing the key swallows Escape before the list handles it.
    if (key == VK_ESCAPE) key = 0;
  };
  // The user's choice only: an index set in code runs its view change itself.
  QObject::connect(SelectionComboBox, &QComboBox::activated, this, [this](int index) { SetPickerStructure(index); });
}

// ---- the selector protocol

bool TOVSitePicker::GetMultiSelect() { return SitePicker && SitePicker->MultiSelect(); }

void TOVSitePicker::SetMultiSelect(bool value) {
  if (SitePicker) SitePicker->SetMultiSelect(value);
}

int32_t TOVSitePicker::GetSelectedCount() { return SitePicker ? SitePicker->GetSelectedCount() : 0; }

int32_t TOVSitePicker::GetSelectedView() { return SelectionComboBox->ItemIndex(); }

void TOVSitePicker::SetSelectedView(int32_t index) {
  // The current position is ignored too, so a repeated call neither clears the selection nor
  // notifies the details again.
  if (index == SelectionComboBox->ItemIndex() || index < 0 || index >= SelectionComboBox->count()) return;
  SetPickerStructure(index);
}

// Run before records are looked up, so that the lookups work on newly opened tables.
void TOVSitePicker::ReopenTables() {
  DataModule->CloseTables();
  DataModule->OpenTables();
}

// Warehouses have no entry here, so adding, modifying or moving one through the helpers below does
// nothing.
TOVTable* TOVSitePicker::TableOfToken(const QString& token) const {
  if (token == kSiteToken) return DataModule->SiteTable;
  if (token == kSiteGroupToken) return DataModule->SiteGroupTable;
  return nullptr;
}

// The table is placed on the record before AddNode receives it. It is closed afterwards, so the
// next user must open it again.
void TOVSitePicker::AddSiteNode(const QString& token, int32_t recordID) {
  TOVTable* table = TableOfToken(token);
  if (!table || !SitePicker) return;
  table->Open();
  table->SetRecordID(recordID);
  SitePicker->AddNode(*table, token, true);
  table->Close();
  RefreshPicker();
}

// Works like AddSiteNode but without a refresh, and also leaves its table closed.
void TOVSitePicker::ModifySiteNode(const QString& token, int32_t recordID) {
  TOVTable* table = TableOfToken(token);
  if (!table || !SitePicker) return;
  table->Open();
  table->SetRecordID(recordID);
  SitePicker->ModifyNode(*table, token);
  table->Close();
}

// Does not refresh the tree: both callers do so afterwards, which lets Notified move several nodes
// with one refresh.
void TOVSitePicker::MoveSiteNode(const QString& token, int32_t recordID) {
  TOVTable* table = TableOfToken(token);
  if (!table || !SitePicker) return;
  // A caption refreshed before in the same notification has closed its table.
  for (TOVTable* opened : {table, DataModule->SiteFirstLevelTable})
    if (!opened->Active()) opened->Open();
  // A site found in the filtered table has no group and belongs to the root level built on that
  // table. If site 42 has lost its group, it is found here and moved through SiteFirstLevelTable;
  // with a group it stays with SiteTable.
  if (token == kSiteToken && DataModule->SiteFirstLevelTable->FindRecordID(recordID))
    table = DataModule->SiteFirstLevelTable;
  table->SetRecordID(recordID);
  SitePicker->MoveNode(*table, token, true);
}

// Only token and record id are used; the node is made from the record itself, not from the parent
// or text passed in.
void TOVSitePicker::NodeAdded(const QString&, int32_t, const QString& token, int32_t recordID, const QString&) {
  ReopenTables();
  AddSiteNode(token, recordID);
}

// Needs no record, only the token and id, so it does not go through TableOfToken and passes
// warehouse tokens on as well.
void TOVSitePicker::NodeDeleted(const QString& token, int32_t recordID) {
  ReopenTables();
  if (SitePicker) SitePicker->DeleteNode(token, OleVariant(recordID));
}

void TOVSitePicker::NodeModified(const QString& token, int32_t recordID, const QString&) {
  ReopenTables();
  ModifySiteNode(token, recordID);
}

void TOVSitePicker::NodeMoved(const QString& token, int32_t recordID, const QString&, int32_t) {
  ReopenTables();
  MoveSiteNode(token, recordID);
  RefreshPicker();
}

void TOVSitePicker::LocateNode(const QString& token, int32_t recordID) {
  if (!SitePicker) return;
  // The path is expanded first, since with loading on demand the node may not be in the tree yet.
  SitePicker->ExpandTo(token, OleVariant(recordID));
  SitePicker->SetFocused(token, OleVariant(recordID));
}

void TOVSitePicker::RemoveViewByNumber(int32_t viewNumber) {
  // Searches the item data, not the position. Removing number 2 from the full list leaves numbers
  // 1, 3 and 4 at positions 0, 1 and 2.
  const int index = SelectionComboBox->findData(viewNumber);
  if (index < 0) return;
  SelectionComboBox->removeItem(index);
  SelectionComboBox->SetItemIndex(0);
}

// ---- views and context

void TOVSitePicker::SetPickerStructure(int index) {
  SelectionComboBox->SetItemIndex(index);
  if (!SitePicker) return;
  // The old selection is dropped before the structure changes, so the context published at the end
  // does not carry nodes of the previous view.
  SitePicker->ClearSelections();
  TOVTreeViewPickerStructure* const structures[] = {SiteGroupSiteStructure, SiteStructure, SiteGroupStructure,
                                                    OnlySiteStructure};
  // Position and number can differ: with view 2 removed, index 1 holds number 3 and selects
  // structures[2], SiteGroupStructure. An index without an entry yields 0 and keeps the structure.
  const int number = SelectionComboBox->itemData(index).toInt();
  if (number >= 1 && number <= 4) SitePicker->SetPickerStructure(structures[number - 1]);
  RefreshContext();
}

void TOVSitePicker::RefreshPicker() {
  if (SitePicker) SitePicker->Refresh();
}

int TOVSitePicker::ImageIndexOfToken(const QString& token) {
  if (token == kSiteGroupToken) return 0;
  if (token == kSiteToken) return 1;
  if (token == kWarehouseToken) return 2;
  return -1;
}

// Rebuilds the context from nothing on each call, so no key of an earlier selection survives. With
// nothing selected, the view position is still published.
void TOVSitePicker::RefreshContext() {
  ComPtr<IOVMasterData> context = GetMasterInterface();
  if (!context) return;
  OleCheck(context->Clear());
  if (SitePicker && SitePicker->GetSelectedCount() > 0 && SitePicker->GetFocusedNodeDatasource()) {
    for (int i = 0; i < SitePicker->GetSelectedCount(); ++i) {
      const QString token = SitePicker->GetSelectedToken(i);
      const int32_t id = SitePicker->GetSelectedKeyFieldValue(i).ToInteger();
      OleCheck(context->Add(token, 0, OleVariant(id)));
      if (token != kSiteToken) continue;
      TOVTable& sites = *DataModule->SiteTable;
      // AddSiteNode and ModifySiteNode close this table, so it may be closed when a selection
      // arrives.
      if (!sites.Active()) sites.Open();
      sites.SetRecordID(id);
      TField* group = sites.FieldByName(QStringLiteral("siteGroupP"));
      // Tells the details which group the site is in: site 7 of group 3 adds its token with 7,
      // then this key with 3. With several sites selected the key occurs once per site.
      OleCheck(context->Add(QStringLiteral("NodeLocateId"), 0,
                            OleVariant(group->IsNull() ? COVAPIInvalidRecordID : group->AsInteger())));
    }
  }
  // This is the list position, not the view number, matching what Notified and SetSelectedView
  // accept.
  if (SelectionComboBox->ItemIndex() >= 0)
    OleCheck(context->Add(QStringLiteral("SelectedView"), 0, OleVariant(int32_t(SelectionComboBox->ItemIndex()))));
  // Comes last so that the details read a complete context.
  NotifyAllDetails();
}

void TOVSitePicker::Notified(IOVMasterData* master, bool stability) {
  TOVPickerAppletForm::Notified(master, stability);
  if (!stability) return;
  // One reopening serves the whole batch of changes below.
  ReopenTables();
  for (const auto& [token, id] : AddressesOf(master, QStringLiteral("NodeModified"))) ModifySiteNode(token, id);
  // The moves share a single refresh, which is skipped when nothing moved.
  if (const auto moved = AddressesOf(master, QStringLiteral("NodeMoved")); !moved.empty()) {
    for (const auto& [token, id] : moved) MoveSiteNode(token, id);
    RefreshPicker();
  }
  for (const auto& [token, id] : AddressesOf(master, QStringLiteral("NodeDeleted")))
    if (SitePicker) SitePicker->DeleteNode(token, OleVariant(id));
  for (const auto& [token, id] : AddressesOf(master, QStringLiteral("NodeAdded"))) AddSiteNode(token, id);
  int32_t count = 0;
  OleCheck(master->Get_KeyCount(QStringLiteral("SelectedView"), count));
  if (count > 0) {
    OleVariant value;
    OleCheck(master->Get_ValueForKey(QStringLiteral("SelectedView"), 0, value));
    const int index = value.ToInteger();
    // A view already shown is left alone, which spares the user's selection; a position outside
    // the list is ignored.
    if (index != SelectionComboBox->ItemIndex() && index >= 0 && index < SelectionComboBox->count())
      SetPickerStructure(index);
  }
}

void TOVSitePicker::LoadClassContext() {
  TOVPickerAppletForm::LoadClassContext();
  // Built from the control's name, so renaming the control would lose the stored view.
  m_viewIndexProperty = SelectionComboBox->Name() + QStringLiteral("_Index");
  OleVariant stored = ReadPersistentProperty(m_viewIndexProperty);
  if (stored.IsEmpty() || stored.IsNull() || stored.ToString().isEmpty()) {
    WritePersistentProperty(m_viewIndexProperty, OleVariant(int32_t(0)));
    stored = OleVariant(int32_t(0));
  }
  bool valid = false;
  int index = stored.ToString().toInt(&valid);
  // With four entries, a stored 3 is kept, while 4, -1 or text that is no number becomes 0.
  if (!valid || index < 0 || index >= SelectionComboBox->count()) index = 0;
  // Called even if the index is already current, so that the structure is set and the context
  // published after loading.
  SetPickerStructure(index);
}

void TOVSitePicker::SaveClassContext() {
  TOVPickerAppletForm::SaveClassContext();
  // Saving may happen without an earlier load, so the name is built here if needed.
  if (m_viewIndexProperty.isEmpty()) m_viewIndexProperty = SelectionComboBox->Name() + QStringLiteral("_Index");
  WritePersistentProperty(m_viewIndexProperty, OleVariant(int32_t(SelectionComboBox->ItemIndex())));
}

void TOVSitePicker::TransactionRefreshed() {
  TOVPickerAppletForm::TransactionRefreshed();
  RefreshPicker();
}

void TOVSitePicker::BeforeClose() {
  // The member is nulled before the tree is freed, so handlers that run meanwhile, and later
  // calls, find no picker and skip it.
  if (SitePicker) std::exchange(SitePicker, nullptr)->Free();
  TOVPickerAppletForm::BeforeClose();
}
