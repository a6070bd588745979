// The sourcing process selector.
//
// - `TOVSourcingProcessPickerForm` (`OVSourcingProcessPicker_FRM`, module `TOVSourceProcessPickerDataModule`):
//   eight views over site groups, sites, warehouses and suppliers. View 3 lists purchasing processes through the
//   link class `BOSourcingProcessWarehouseItem` (one node per linked site, keyed by the process) and, at the top,
//   those of no warehouse item. The code filter (anchored, either case) acts on the six process tables; every
//   filter puts back the purchasing conditions of the link and filtered tables. The list's choice applies the
//   edit's text and publishes; `SetSelectedView` only rebuilds. `LocateNode` reads the record's class through the
//   type/status mapper (77, 78, 81 choose views 0, 2, 1).

#include "plugins/core/OVSourcingProcessPicker_FRM.h"

#include <QtWidgets/QComboBox>

#include "controls/OVComboBox_CMP.h"
#include "controls/OVShrinkPanel_CMP.h"
#include "data/OVDataSet_CMP.h"
#include "framework/OVDragObject_CMP.h"
#include "pickers/OVThreadedLoadNode_CMP.h"
#include "pickers/OVTreeViewPicker_CMP.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/core/OVPickerApplets_UNT.h"
#include "plugins/core/OVPickerLevelBuilder.h"
#include "plugins/core/OVSourcingProcessPicker_DM.h"
#include "services/mapper/OVMapperService_TLB.h"

namespace {

// These tokens tie a tree level to its class. BuildStructures gives them to the levels,
// ImageIndexOfToken picks the glyph by them and LocateNode searches with them, so one constant has
// to serve all three places.
const QString kManufacturingToken = QStringLiteral("BOManufacturingProcess.Id");
const QString kDistributionToken = QStringLiteral("BODistributionProcess.Id");
const QString kPurchasingToken = QStringLiteral("BOPurchasingProcess.Id");
const QString kSourcingToken = QStringLiteral("BOSourcingProcess.Id");

// The position in this list is the view number. The structures array in ViewChange and the numbers
// in LocateNode follow the same order, so a view inserted in the middle shifts both.
const char* const kViewTexts[] = {"Site Group/Site/Manufacturing Process",
                                  "Site Group/Site/Warehouse/Distribution Process",
                                  "Supplier/Purchasing Process",
                                  "Site Group/Site/Purchasing Process",
                                  "All Sourcing Processes",
                                  "All Purchasing Processes",
                                  "All Manufacturing Processes",
                                  "All Distribution Processes"};

const TFormResourceRegistration sourcingPickerResource(TOVSourcingProcessPickerForm::StaticClass(),
                                                       [](TComponent& instance) {
                                                         auto& form = static_cast<TOVSourcingProcessPickerForm&>(instance);
                                                         form.SetCaption(QStringLiteral("Sourcing Process Selector"));
                                                         form.SetBounds(form.Left(), form.Top(), 260, 400);
                                                       });
const TOVDataAppletClassRegistration<TOVSourcingProcessPickerForm> sourcingPickerOperations;

}  // namespace

TOVSourcingProcessPickerForm::TOVSourcingProcessPickerForm(const TOVContainedFormArgs& args)
    : TOVPickerAppletForm(args) {
  // Only the controls and data sources without datasets are made here. The data module, the
  // structures and the event handlers follow in AfterConstruction.
  CreateControls();
}

TOVSourcingProcessPickerForm::~TOVSourcingProcessPickerForm() { m_mapper.Reset(); }

// Static, so the list can be filled without an instance of the form. The base class adds its own
// entries first.
void TOVSourcingProcessPickerForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVPickerAppletForm::RequiredClasses(list);
  for (const char* name : {"BOSite", "BOSiteGroup", "BOManufacturingProcess", "BOPurchasingProcess",
                           "BODistributionProcess", "BOWarehouse", "BOSupplier", "BOSourcingProcess"})
    list.Add(QString::fromLatin1(name), false, false);
}

// ---- construction

void TOVSourcingProcessPickerForm::CreateControls() {
  PickerImageList = new TImageList(this);
  PickerImageList->SetName(QStringLiteral("PickerImageList"));
  FilterShrinkPanel = MakeControl<TOVShrinkPanel>(this, this, QStringLiteral("FilterShrinkPanel"));
  FilterShrinkPanel->SetBounds(0, 0, 260, 56);
  FilterShrinkPanel->SetAlign(alTop);
  FilterShrinkPanel->SetTitle(QStringLiteral("Filter Criteria"));
  FilterShrinkPanel->SetTitlePanelHeight(20);
  SourcingProcessLabel = MakeControl<TLabel>(this, FilterShrinkPanel, QStringLiteral("SourcingProcessLabel"), 8, 30, 100, 13);
  SourcingProcessLabel->SetCaption(QStringLiteral("Sourcing Process:"));
  SourcingProcessEdit = MakeControl<TEdit>(this, FilterShrinkPanel, QStringLiteral("SourcingProcessEdit"), 110, 26, 86, 21);
  ApplyButton = MakeControl<TSpeedButton>(this, FilterShrinkPanel, QStringLiteral("ApplyButton"), 202, 25, 23, 22);
  ApplyButton->SetHint(QStringLiteral("Apply Filter"));
  ApplyButton->SetFlat(true);
  ApplyButton->setEnabled(false);
  ClearButton = MakeControl<TSpeedButton>(this, FilterShrinkPanel, QStringLiteral("ClearButton"), 228, 25, 23, 22);
  ClearButton->SetHint(QStringLiteral("Clear Filter"));
  ClearButton->SetFlat(true);
  ClearButton->setEnabled(false);

  ViewComboBox = MakeControl<TOVComboBox>(this, this, QStringLiteral("ViewComboBox"));
  // The filter panel is 56 high, so a top of 56 places the combo box directly below it.
  ViewComboBox->SetBounds(0, 56, 260, 21);
  ViewComboBox->SetAlign(alTop);
  // The user can only pick a listed text, not type one, which lets ItemIndex stand for the view
  // number throughout.
  ViewComboBox->SetStyle(csDropDownList);
  for (const char* text : kViewTexts) ViewComboBox->addItem(QString::fromLatin1(text));

  SourcingProcessPicker = MakeControl<TOVTreeViewPicker>(this, this, QStringLiteral("SourcingProcessPicker"));
  SourcingProcessPicker->SetAlign(alClient);
  SourcingProcessPicker->SetMultiSelect(false);
  SourcingProcessPicker->SetLoadOnDemand(true);
  SourcingProcessPicker->CheckIdMapping = true;
  SourcingProcessPicker->SetDefaultPopupMenuEnabled(true);
  SourcingProcessPicker->TreeSetDragMode(dmAutomatic);
  SourcingProcessPicker->SetImages(PickerImageList);
  SourcingProcessThreadedLoadNode =
      MakeComponent<TOVThreadedLoadNode>(*this, QStringLiteral("SourcingProcessThreadedLoadNode"));
  SourcingProcessPicker->Set_LoadChildrenHandler(SourcingProcessThreadedLoadNode);

  // Each source is a named component of the form and has no dataset yet. AfterConstruction binds
  // them once the data module exists.
  const auto source = [this](const char* name) { return MakeComponent<TDataSource>(*this, QString::fromLatin1(name)); };
  SRCSiteTable = source("SRCSiteTable");
  SRCSiteGroupTable = source("SRCSiteGroupTable");
  SRCSiteFirstLevelTable = source("SRCSiteFirstLevelTable");
  SRCWarehouseTable = source("SRCWarehouseTable");
  SRCSupplierTable = source("SRCSupplierTable");
  SRCManufacturingProcessTable = source("SRCManufacturingProcessTable");
  SRCDistributionProcessTable = source("SRCDistributionProcessTable");
  SRCPurchasingProcessTable = source("SRCPurchasingProcessTable");
  SrcSourcingProcessWarehouseItemTable = source("SrcSourcingProcessWarehouseItemTable");
  SrcFilteredSourcingProcessTable = source("SrcFilteredSourcingProcessTable");
  SRCSourcingProcessTable = source("SRCSourcingProcessTable");
}

// The data sources must already have their datasets, because the pointers are read once into the
// locals below and handed to the levels. Called before the binding in AfterConstruction, it would
// build the levels on null datasets.
void TOVSourcingProcessPickerForm::BuildStructures() {
  TOVPickerLevelBuilder build(*this);
  TDataSet* groups = SRCSiteGroupTable->DataSet();
  TDataSet* ungrouped = SRCSiteFirstLevelTable->DataSet();
  TDataSet* sites = SRCSiteTable->DataSet();
  TDataSet* warehouses = SRCWarehouseTable->DataSet();
  TDataSet* suppliers = SRCSupplierTable->DataSet();
  TDataSet* manufacturing = SRCManufacturingProcessTable->DataSet();
  TDataSet* distribution = SRCDistributionProcessTable->DataSet();
  TDataSet* purchasing = SRCPurchasingProcessTable->DataSet();
  TDataSet* links = SrcSourcingProcessWarehouseItemTable->DataSet();
  TDataSet* unlinked = SrcFilteredSourcingProcessTable->DataSet();
  TDataSet* processes = SRCSourcingProcessTable->DataSet();
  // Each pair names the parent's key, the child's field that refers to it, and a count expression
  // over the children. Under the site group with id 5, for example, stand the sites whose
  // siteGroupP is 5.
  const TOVPickerPairSpec sitesOfGroup{"id", "siteGroupP", "sitePV.Count()"};
  const TOVPickerPairSpec manufacturingOfSite{"id", "siteP", "manufacturingProcessPV.Count()"};
  const TOVPickerPairSpec warehousesOfSite{"id", "siteP", "warehousePV.Count()"};
  const TOVPickerPairSpec distributionOfWarehouse{"id", "warehouseReceivingP", "receivingDistributionProcessPV.Count()"};
  // A link has no site of its own, so the site is reached through its warehouse item. A process
  // linked to items at two sites therefore appears under both of them.
  const TOVPickerPairSpec linksOfSite{"id", "warehouseItemP.siteP", "warehousePV.Count()"};
  // Levels "1" and "2": the site groups (recursive) and the sites of no group.
  const auto siteLevels = [&] {
    // Groups nest inside groups through siteGroupParentP, so this one level repeats itself to
    // whatever depth the data has. The parent id "0" stands for the root of the tree.
    build.Level("1", "0", groups, "code", kSiteGroupToken, {{"id", "siteGroupParentP", "siteGroupChildPV.Count()"}})
        ->Recursive = true;
    build.Level("2", "0", ungrouped, "code", kSiteToken, {});
  };
  const auto linkLevel = [&](const char* id, const char* parent) {
    // The last argument makes the process, not the link record, the key of the node.
    // RefreshContext publishes that key together with the purchasing token, so a link's own id
    // here would name the wrong record.
    build.Level(id, parent, links, "sourcingProcessP.[BOPurchasingProcess].code", kPurchasingToken, {linksOfSite},
                "sourcingProcessP");
  };

  // Level takes no structure and adds to the one begun last, so a structure's levels, those of
  // siteLevels included, must come between its own Structure call and the next.
  ManufacturingProcessStructure = build.Structure(QStringLiteral("ManufacturingProcessStructure"));
  siteLevels();
  // Sites stand on two levels, so what hangs under a site is declared twice: here below the sites
  // of no group, and at "1.1.1" below the sites of a group. A change to one branch usually needs
  // the same change in the other.
  build.Level("2.1", "2", manufacturing, "code", kManufacturingToken, {manufacturingOfSite});
  build.Level("1.1", "1", sites, "code", kSiteToken, {sitesOfGroup});
  build.Level("1.1.1", "1.1", manufacturing, "code", kManufacturingToken, {manufacturingOfSite});

  DistributionProcessStructure = build.Structure(QStringLiteral("DistributionProcessStructure"));
  siteLevels();
  build.Level("2.1", "2", warehouses, "code", kWarehouseToken, {warehousesOfSite});
  // The parent is the warehouse in warehouseReceivingP, so a distribution process is listed under
  // the warehouse that receives.
  build.Level("2.1.1", "2.1", distribution, "code", kDistributionToken, {distributionOfWarehouse});
  build.Level("1.1", "1", sites, "code", kSiteToken, {sitesOfGroup});
  build.Level("1.1.1", "1.1", warehouses, "code", kWarehouseToken, {warehousesOfSite});
  build.Level("1.1.1.1", "1.1.1", distribution, "code", kDistributionToken, {distributionOfWarehouse});

  PurchasingProcessStructure = build.Structure(QStringLiteral("PurchasingProcessStructure"));
  build.Level("1", "0", suppliers, "code", kSupplierToken, {});
  build.Level("1.1", "1", purchasing, "code", kPurchasingToken,
              {{"id", "supplierBuyFromP", "purchasingSourceBuyFromPV.Count()"}});

  PurchasingProcessBySiteStructure = build.Structure(QStringLiteral("PurchasingProcessBySiteStructure"));
  siteLevels();
  build.Level("3", "0", unlinked, "[BOPurchasingProcess].code", kPurchasingToken, {});
  linkLevel("2.1", "2");
  build.Level("1.1", "1", sites, "code", kSiteToken, {sitesOfGroup});
  linkLevel("1.1.1", "1.1");

  // The flat views have a single level with no pair, so each record of the table stands at the
  // root. They read the same datasets as the tree views, which is why one filter on the tables
  // reaches both kinds.
  AllSourcingProcessStructure = build.Structure(QStringLiteral("AllSourcingProcessStructure"));
  build.Level("1", "0", processes, "code", kSourcingToken, {});
  AllPurchasingProcessStructure = build.Structure(QStringLiteral("AllPurchasingProcessStructure"));
  build.Level("1", "0", purchasing, "code", kPurchasingToken, {});
  AllManufacturingProcessStructure = build.Structure(QStringLiteral("AllManufacturingProcessStructure"));
  build.Level("1", "0", manufacturing, "code", kManufacturingToken, {});
  AllDistributionProcessStructure = build.Structure(QStringLiteral("AllDistributionProcessStructure"));
  build.Level("1", "0", distribution, "code", kDistributionToken, {});
}

void TOVSourcingProcessPickerForm::AfterConstruction() {
  TOVPickerAppletForm::AfterConstruction();
  // A missing browser, service or mapper all end as a null m_mapper, so the one check below covers
  // the three cases. The form refuses to start without the mapper because LocateNode calls it
  // unchecked.
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVMapperService> mappers = browser ? QueryTo<IOVMapperService>(browser.get()) : nullptr;
  m_mapper = mappers ? mappers->GetMapper(QStringLiteral("TypeStatusMapper")) : nullptr;
  if (!m_mapper)
    throw EOleSysError(QStringLiteral("The sourcing process selector finds no mapper \"TypeStatusMapper\""),
                       E_NOINTERFACE);
  LastAppliedText.clear();
  Updating = false;
  FilterShrinkPanel->SetShrinked(true);
  ReapplyFilter = true;
  LoadSpeedButtonGlyph(ApplyButton, QStringLiteral("COVBMP_CMN_APPLY_FILTERS"));
  LoadSpeedButtonGlyph(ClearButton, QStringLiteral("COVBMP_CMN_CLEAR_FILTERS"));
  PickerImageList->Clear();
  // The order fixes the meaning of m_images: 0 site group, 1 site, 2 any sourcing process, 3
  // supplier, 4 warehouse. ImageIndexOfToken relies on these positions.
  const char* const glyphs[] = {"COVBMP_CLASS_SITE_GROUP", "COVBMP_CLASS_SITE", "COVBMP_CLASS_SOURCING_PROCESS",
                                "COVBMP_CLASS_SUPPLIER", "COVBMP_CLASS_WAREHOUSE"};
  for (int i = 0; i < 5; ++i) m_images[i] = AddImageToList(PickerImageList, QString::fromLatin1(glyphs[i]), nullptr);
  // The order from here on matters: the module supplies the tables, the sources are bound to them,
  // BuildStructures reads the sources, and only then can the picker be given a structure and
  // opened.
  DataModule = TDataModule::Create<TOVSourceProcessPickerDataModule>(this);
  SRCSiteTable->SetDataSet(DataModule->SiteTable);
  SRCSiteGroupTable->SetDataSet(DataModule->SiteGroupTable);
  SRCSiteFirstLevelTable->SetDataSet(DataModule->SiteFirstLevelTable);
  SRCWarehouseTable->SetDataSet(DataModule->WarehouseTable);
  SRCSupplierTable->SetDataSet(DataModule->SupplierTable);
  SRCManufacturingProcessTable->SetDataSet(DataModule->ManufacturingProcessTable);
  SRCDistributionProcessTable->SetDataSet(DataModule->DistributionProcessTable);
  SRCPurchasingProcessTable->SetDataSet(DataModule->PurchasingProcessTable);
  SrcSourcingProcessWarehouseItemTable->SetDataSet(DataModule->SourcingProcessWarehouseItemTable);
  SrcFilteredSourcingProcessTable->SetDataSet(DataModule->FilteredSourcingProcessTable);
  SRCSourcingProcessTable->SetDataSet(DataModule->SourcingProcessTable);
  BuildStructures();
  // Setting the index in code does not run ViewChange, so the structure of view 0 is handed to the
  // picker explicitly in the next line.
  ViewComboBox->SetItemIndex(0);
  SourcingProcessPicker->SetPickerStructure(ManufacturingProcessStructure);
  SourcingProcessPicker->SetOwnerInterface(QueryTo<IUnknown>(GetMasterInterface().get()));

  SourcingProcessEdit->OnChange = [this](TObject*) { UpdateFilterButtons(); };
  // Return works as a click on Apply and does nothing when that button is disabled, that is, when
  // the text is already in force. Setting the key to 0 consumes it, so it gets no further
  // handling.
  SourcingProcessEdit->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) {
    if (key != VK_RETURN || !ApplyButton->isEnabled()) return;
    key = 0;
    ApplyClick();
  };
  ApplyButton->OnClick = [this](TObject*) { ApplyClick(); };
  ClearButton->OnClick = [this](TObject*) { ClearClick(); };
  ViewComboBox->OnKeyDown = [](TObject*, uint16_t& key, TShiftState) {
    if (key == VK_ESCAPE) key = 0;
  };
  // The user's choice only: an index set in code runs its view change itself.
  QObject::connect(ViewComboBox, &QComboBox::activated, this, [this] { ViewChange(); });
  // While a filter is being applied, the refresh may change the selection. Those changes are
  // ignored here, and ApplyFilterCriteria publishes once at its end.
  SourcingProcessPicker->OnSelectionChanged = [this](TObject*) {
    if (Updating) return;
    RefreshContext();
    NotifyAllDetails();
  };
  // Normal and selected state use the same image, so one handler serves both events. A token
  // without an image gives -1 and leaves the node as it is.
  const auto image = [this](TObject*, TOVTreeNode* node) {
    const int index = SourcingProcessPicker ? ImageIndexOfToken(SourcingProcessPicker->GetTokenNode(node)) : -1;
    if (index < 0) return;
    node->SetImageIndex(index);
    node->SetSelectedIndex(index);
  };
  SourcingProcessPicker->OnGetImageIndex = image;
  SourcingProcessPicker->OnGetSelectedIndex = image;
  // The form owns the drag object and the caller gets a bare pointer. The object stays alive after
  // the drag and is replaced when the next one starts.
  SourcingProcessPicker->OnStartDrag = [this](TObject*, TDragObject*& dragObject) {
    m_dragObject.reset(MakeDragObject(PickerImageList, &SourcingProcessPicker->Tree()));
    dragObject = m_dragObject.get();
  };
  // The tree is a source of drags only; it accepts no drop.
  SourcingProcessPicker->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& accept) { accept = false; };
  // Opened last, so that the image and selection handlers are in place before the first nodes
  // appear.
  SourcingProcessPicker->Open();
}

// ---- the selector protocol

int32_t TOVSourcingProcessPickerForm::GetSelectedCount() {
  // BeforeClose sets the picker to null, and a host asking after that gets 0.
  return SourcingProcessPicker ? SourcingProcessPicker->GetSelectedCount() : 0;
}

int32_t TOVSourcingProcessPickerForm::GetSelectedView() { return ViewComboBox->ItemIndex(); }

void TOVSourcingProcessPickerForm::SetSelectedView(int32_t index) {
  if (index == ViewComboBox->ItemIndex()) return;
  ViewComboBox->SetItemIndex(index);
  // With the flag off, ViewChange stops short of ApplyClick, so text typed but not applied stays
  // pending. The flag has to be on again afterwards, or the user's next choice of a view would not
  // apply the filter.
  ReapplyFilter = false;
  ViewChange();
  ReapplyFilter = true;
}

void TOVSourcingProcessPickerForm::LocateNode(const QString& token, int32_t recordID) {
  if (!SourcingProcessPicker) return;
  ComPtr<IOVTransaction> transaction = DataModule->ManufacturingProcessTable->GetTransaction();
  const int32_t classID = transaction->GetClassID(recordID);
  const int32_t classType =
      m_mapper->ReverseMap(OleVariant(QStringLiteral("U_TBOClassType")), OleVariant(classID)).ToInteger();
  QString located = token;
  // For the three known types the token passed in is replaced. A record of type 78, for example,
  // switches to view 2 and is sought with kPurchasingToken. With other types the current view
  // stays and the caller's token is used; if that is empty, nothing is located.
  switch (classType) {
    case 77:
      SetSelectedView(0);
      located = kManufacturingToken;
      break;
    case 78:
      SetSelectedView(2);
      located = kPurchasingToken;
      break;
    case 81:
      SetSelectedView(1);
      located = kDistributionToken;
      break;
    default:
      break;
  }
  if (located.isEmpty()) return;
  // Nodes are loaded on demand, so the path to the record has to be expanded before there is a
  // node to focus.
  SourcingProcessPicker->ExpandTo(located, OleVariant(recordID));
  SourcingProcessPicker->SetFocused(located, OleVariant(recordID));
}

// ---- filter, views and context

void TOVSourcingProcessPickerForm::UpdateFilterButtons() {
  const QString text = SourcingProcessEdit->Text();
  // Case is ignored because the filter ignores it too: with "ab" applied, typing "AB" leaves Apply
  // disabled, while "abc" enables it.
  ApplyButton->setEnabled(text.toUpper() != LastAppliedText.toUpper());
  ClearButton->setEnabled(!text.isEmpty());
}

// Refilters the tables, rebuilds the tree from them and publishes the resulting selection once.
// Updating silences the selection handler in between. If a step throws, the flag stays set, and
// ApplyClick clears it.
void TOVSourcingProcessPickerForm::ApplyFilterCriteria() {
  Updating = true;
  ApplyButton->setEnabled(false);
  LastAppliedText = SourcingProcessEdit->Text();
  DataModule->ApplyFilter(SourcingProcessEdit->Text());
  if (SourcingProcessPicker) SourcingProcessPicker->Refresh();
  Updating = false;
  RefreshContext();
  NotifyAllDetails();
}

void TOVSourcingProcessPickerForm::ApplyClick() {
  StartBusy();
  try {
    ApplyFilterCriteria();
  } catch (...) {
    // Without this reset a failed filter would leave the selection handler ignoring each later
    // change. EndBusy is called on both paths to balance StartBusy.
    Updating = false;
    EndBusy();
    throw;
  }
  EndBusy();
}

// Only the edit is emptied; the tables keep their filter until Apply is used. With "ab" in force,
// clearing enables Apply, since the empty text differs from it. With no filter in force, Apply
// stays disabled.
void TOVSourcingProcessPickerForm::ClearClick() {
  Updating = true;
  ClearButton->setEnabled(false);
  SourcingProcessEdit->SetText(QString());
  UpdateFilterButtons();
  Updating = false;
}

void TOVSourcingProcessPickerForm::ViewChange() {
  if (!SourcingProcessPicker) return;
  // The selected nodes belong to the structure about to be replaced, so they are dropped first.
  SourcingProcessPicker->ClearSelections();
  TOVTreeViewPickerStructure* const structures[] = {
      ManufacturingProcessStructure,   DistributionProcessStructure,  PurchasingProcessStructure,
      PurchasingProcessBySiteStructure, AllSourcingProcessStructure,  AllPurchasingProcessStructure,
      AllManufacturingProcessStructure, AllDistributionProcessStructure};
  const int index = ViewComboBox->ItemIndex();
  // An index outside the array, such as -1 for no choice, keeps the present structure.
  if (index >= 0 && index < int(std::size(structures))) SourcingProcessPicker->SetPickerStructure(structures[index]);
  if (ReapplyFilter) ApplyClick();
}

int TOVSourcingProcessPickerForm::ImageIndexOfToken(const QString& token) const {
  if (token == kSiteGroupToken) return m_images[0];
  if (token == kSiteToken) return m_images[1];
  if (token == kManufacturingToken || token == kDistributionToken || token == kPurchasingToken ||
      token == kSourcingToken)
    return m_images[2];
  if (token == kSupplierToken) return m_images[3];
  if (token == kWarehouseToken) return m_images[4];
  return -1;
}

// The context is cleared before anything is added, so an empty selection, or a picker already
// freed, publishes an empty context rather than the previous one. Without a master context nothing
// happens.
void TOVSourcingProcessPickerForm::RefreshContext() {
  ComPtr<IOVMasterData> context = GetMasterInterface();
  if (!context) return;
  OleCheck(context->Clear());
  if (!SourcingProcessPicker) return;
  for (int i = 0; i < SourcingProcessPicker->GetSelectedCount(); ++i)
    OleCheck(context->Add(SourcingProcessPicker->GetSelectedToken(i), 0,
                          OleVariant(SourcingProcessPicker->GetSelectedKeyFieldValue(i).ToInteger())));
}

void TOVSourcingProcessPickerForm::TransactionRefreshed() {
  TOVPickerAppletForm::TransactionRefreshed();
  // Updating is not set here, so a selection change caused by this refresh is published like one
  // made by the user.
  if (SourcingProcessPicker) SourcingProcessPicker->Refresh();
}

void TOVSourcingProcessPickerForm::BeforeClose() {
  // The member is null before Free runs, so handlers called during the destruction, and methods
  // called later, meet the null checks instead of a half-destroyed picker.
  if (SourcingProcessPicker) std::exchange(SourcingProcessPicker, nullptr)->Free();
  TOVPickerAppletForm::BeforeClose();
}
