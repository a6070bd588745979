// The business partner selector.
//
// - `TOVBusinessPartnerPickerForm` (`OVBusinessPartnerPicker_FRM`, `TOVBusinessPartnerPickerDataModule`): four role
//   groups as one-record lookup sets keyed by the partner class id (the partner levels join on `cls`); the modes
//   "BPP_MODE_..." are list entries with a `TOVBusinessPartnerPickerViewInfo` each (held by the form, in list
//   order); a name of no mode is never listed. Without `BOSupplier` in the session the supplier tables get no
//   fields and filters and the supplier modes are not offered. These three selectors' `GetSelectedCount` answers
//   the tree's count, as the other selectors do.

#include "plugins/core/OVBusinessPartnerPicker_FRM.h"

#include <QtWidgets/QComboBox>

#include "controls/OVComboBox_CMP.h"
#include "controls/OVShrinkPanel_CMP.h"
#include "data/OVDataSet_CMP.h"
#include "framework/OVDragObject_CMP.h"
#include "pickers/OVTreeViewPicker_CMP.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/core/OVBusinessPartnerPicker_DM.h"
#include "plugins/core/OVPickerApplets_UNT.h"
#include "plugins/core/OVPickerLevelBuilder.h"

namespace {

// The tokens name the tree levels and decide a node's picture, whether a group can be expanded and
// what enters the context. Ship-to and sell-to customers have separate tokens so that details can
// tell the roles apart.
const QString kShipToGroupToken = QStringLiteral("LkpCustShipToToken");
const QString kSellToGroupToken = QStringLiteral("LkpCustSellToToken");
const QString kShipFromGroupToken = QStringLiteral("LkpSuppShipFromToken");
const QString kBuyFromGroupToken = QStringLiteral("LkpSuppBuyFromToken");
const QString kShipToToken = QStringLiteral("BOCustomer.ShipTo.Id");
const QString kSellToToken = QStringLiteral("BOCustomer.SellTo.Id");
const QString kCustomerToken = QStringLiteral("BOCustomer.Id");

// The text is a message number for the language service, and the fallback is used when that gives
// nothing. The structure is a pointer to member because the table is shared, while each form
// builds its own structures.
struct TPartnerMode {
  const char* name;
  int32_t text;
  const char* fallback;
  TOVTreeViewPickerStructure* TOVBusinessPartnerPickerForm::*structure;
};
using F = TOVBusinessPartnerPickerForm;
// AfterConstruction adds the modes in this order, so the first available one becomes row 0 of the
// list, the row it selects.
const TPartnerMode kPartnerModes[] = {
    {"BPP_MODE_CustomerSupplier", 18887, "Customers and Suppliers", &F::CustomerSupplierStructure},
    {"BPP_MODE_Customer", 18858, "Customers Only", &F::CustomerStructure},
    {"BPP_MODE_Supplier", 18859, "Suppliers Only", &F::SupplierStructure},
    {"BPP_MODE_CustomerShipTo", 18860, "Ship-to Customers Only", &F::CustomerShipToStructure},
};
const TPartnerMode* ModeOf(const QString& name) {
  for (const TPartnerMode& mode : kPartnerModes)
    if (name == QLatin1String(mode.name)) return &mode;
  return nullptr;
}

const TFormResourceRegistration partnerPickerResource(F::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<F&>(instance);
  form.SetBounds(form.Left(), form.Top(), 250, 380);
});
const TOVDataAppletClassRegistration<F> partnerPickerOperations;

}  // namespace

// Only the controls and unconnected data sources exist after this; data sets, structures and
// handlers follow in AfterConstruction.
F::TOVBusinessPartnerPickerForm(const TOVContainedFormArgs& args) : TOVPickerAppletForm(args) { CreateControls(); }

F::~TOVBusinessPartnerPickerForm() = default;

void F::RequiredClasses(TOVRequiredClassesList& list) {
  TOVPickerAppletForm::RequiredClasses(list);
  list.Add(QStringLiteral("BOCustomer"), false, false);
  list.Add(QStringLiteral("BOSupplier"), false, true);
}

// ---- construction

void F::CreateControls() {
  PickerImageList = new TImageList(this);
  PickerImageList->SetName(QStringLiteral("PickerImageList"));
  FilterShrinkPanel = MakeControl<TOVShrinkPanel>(this, this, QStringLiteral("FilterShrinkPanel"));
  FilterShrinkPanel->SetBounds(0, 0, 250, 56);
  FilterShrinkPanel->SetAlign(alTop);
  FilterShrinkPanel->SetTitle(QStringLiteral("Filter Criteria"));
  FilterShrinkPanel->SetTitlePanelHeight(20);
  CustomerSupplierLabel = MakeControl<TLabel>(this, FilterShrinkPanel, QStringLiteral("CustomerSupplierLabel"), 8, 30, 52, 13);
  CustomerSupplierLabel->SetCaption(QStringLiteral("Customer:"));
  CustomerSupplierEdit = MakeControl<TEdit>(this, FilterShrinkPanel, QStringLiteral("CustomerSupplierEdit"), 64, 26, 122, 21);
  ApplyButton = MakeControl<TSpeedButton>(this, FilterShrinkPanel, QStringLiteral("ApplyButton"), 192, 25, 23, 22);
  ApplyButton->SetHint(QStringLiteral("Apply Filter"));
  ApplyButton->SetFlat(true);
  ApplyButton->setEnabled(false);
  ClearButton = MakeControl<TSpeedButton>(this, FilterShrinkPanel, QStringLiteral("ClearButton"), 218, 25, 23, 22);
  ClearButton->SetHint(QStringLiteral("Clear Filter"));
  ClearButton->SetFlat(true);
  ClearButton->setEnabled(false);
  ComboBoxPanel = MakeControl<TPanel>(this, this, QStringLiteral("ComboBoxPanel"));
  ComboBoxPanel->SetBounds(0, 56, 250, 23);
  ComboBoxPanel->SetAlign(alTop);
  ComboBoxPanel->SetBevelOuter(bvNone);
  TreeViewComboBox = MakeControl<TOVComboBox>(this, ComboBoxPanel, QStringLiteral("TreeViewComboBox"));
  TreeViewComboBox->SetBounds(0, 1, 250, 21);
  TreeViewComboBox->SetAlign(alTop);
  TreeViewComboBox->SetStyle(csDropDownList);
  BusinessPartnerPicker = MakeControl<TOVTreeViewPicker>(this, this, QStringLiteral("BusinessPartnerPicker"));
  BusinessPartnerPicker->SetAlign(alClient);
  BusinessPartnerPicker->SetMultiSelect(false);
  BusinessPartnerPicker->SetLoadOnDemand(true);
  BusinessPartnerPicker->CheckIdMapping = true;
  BusinessPartnerPicker->SetDefaultPopupMenuEnabled(true);
  BusinessPartnerPicker->TreeSetDragMode(dmManual);
  BusinessPartnerPicker->SetImages(PickerImageList);
  const auto source = [this](const char* name) { return MakeComponent<TDataSource>(*this, QString::fromLatin1(name)); };
  CustShipToLkpDataSource = source("CustShipToLkpDataSource");
  CustShipToDataSource = source("CustShipToDataSource");
  CustSellToLkpDataSource = source("CustSellToLkpDataSource");
  CustSellToDataSource = source("CustSellToDataSource");
  SuppShipFromLkpDataSource = source("SuppShipFromLkpDataSource");
  SuppShipFromDataSource = source("SuppShipFromDataSource");
  SuppBuyFromLkpDataSource = source("SuppBuyFromLkpDataSource");
  SuppBuyFromDataSource = source("SuppBuyFromDataSource");
}

// Defines the trees between which ShowMode switches. The data sources must already have their data
// sets, because the levels take the data set itself here; the trees then share those sets.
void F::BuildStructures() {
  TOVPickerLevelBuilder build(*this);
  TDataSet* shipToGroup = CustShipToLkpDataSource->DataSet();
  TDataSet* sellToGroup = CustSellToLkpDataSource->DataSet();
  TDataSet* shipFromGroup = SuppShipFromLkpDataSource->DataSet();
  TDataSet* buyFromGroup = SuppBuyFromLkpDataSource->DataSet();
  // Places a partner under a group when its cls equals the group's ID. If the mapper gave
  // customers class 12, the ship-to group would have ID 12 and take the ship-to records with cls
  // 12.
  const TOVPickerPairSpec partnersOfGroup{"ID", "cls", "ID"};
  // Groups hang from "0", the top, and partners from the group whose id they name, so "1.1"
  // belongs under "1".
  const auto group = [&](const char* id, TDataSet* set, const QString& token) {
    build.Level(id, "0", set, "String", token, {}, "ID");
  };
  const auto partners = [&](const char* id, const char* parent, TDataSource* source, const QString& token) {
    build.Level(id, parent, source->DataSet(), "code", token, {partnersOfGroup});
  };
  const auto customers = [&] {
    group("1", shipToGroup, kShipToGroupToken);
    partners("1.1", "1", CustShipToDataSource, kShipToToken);
    group("2", sellToGroup, kSellToGroupToken);
    partners("2.1", "2", CustSellToDataSource, kSellToToken);
  };

  // Levels go into the structure started last, so each Structure call must come before its levels.
  // Ids such as "1" can therefore be used again in the next structure.
  CustomerSupplierStructure = build.Structure(QStringLiteral("CustomerSupplierStructure"));
  customers();
  group("3", shipFromGroup, kShipFromGroupToken);
  group("4", buyFromGroup, kBuyFromGroupToken);
  partners("4.1", "4", SuppBuyFromDataSource, kSupplierToken);
  partners("3.1", "3", SuppShipFromDataSource, kSupplierToken);

  CustomerStructure = build.Structure(QStringLiteral("CustomerStructure"));
  customers();

  SupplierStructure = build.Structure(QStringLiteral("SupplierStructure"));
  group("1", shipFromGroup, kShipFromGroupToken);
  group("2", buyFromGroup, kBuyFromGroupToken);
  partners("2.1", "2", SuppBuyFromDataSource, kSupplierToken);
  partners("1.1", "1", SuppShipFromDataSource, kSupplierToken);

  CustomerShipToStructure = build.Structure(QStringLiteral("CustomerShipToStructure"));
  group("1", shipToGroup, kShipToGroupToken);
  partners("1.1", "1", CustShipToDataSource, kShipToToken);
}

// Each step uses what the earlier ones made: data module, images, data sets, structures, handlers,
// then modes. The handlers must be in place before the first mode activates the tree.
void F::AfterConstruction() {
  TOVPickerAppletForm::AfterConstruction();
  LastAppliedText.clear();
  FilterShrinkPanel->SetShrinked(true);
  DataModule = TDataModule::Create<TOVBusinessPartnerPickerDataModule>(this);
  LoadSpeedButtonGlyph(ApplyButton, QStringLiteral("COVBMP_CMN_APPLY_FILTERS"));
  LoadSpeedButtonGlyph(ClearButton, QStringLiteral("COVBMP_CMN_CLEAR_FILTERS"));
  // ImageIndexOfToken relies on this order, from 0 for a customer to 4 for a supplier; a changed
  // order would give nodes the wrong pictures.
  for (const char* name : {"COVBMP_CLASS_CUSTOMER", "COVBMP_CLASS_CUSTOMER_SHIP_TO", "COVBMP_CLASS_CUSTOMER_SELL_TO",
                           "COVBMP_CLASS_SUPPLIER_SHIP_BUY", "COVBMP_CLASS_SUPPLIER"})
    AddImageToList(PickerImageList, QString::fromLatin1(name), nullptr);
  CustShipToLkpDataSource->SetDataSet(DataModule->CustShipToLkpDataSet_);
  CustShipToDataSource->SetDataSet(DataModule->CustShipToTable_);
  CustSellToLkpDataSource->SetDataSet(DataModule->CustSellToLkpDataSet_);
  CustSellToDataSource->SetDataSet(DataModule->CustSellToTable_);
  SuppShipFromLkpDataSource->SetDataSet(DataModule->SuppShipFromLkpDataSet_);
  SuppShipFromDataSource->SetDataSet(DataModule->SuppShipFromTable_);
  SuppBuyFromLkpDataSource->SetDataSet(DataModule->SuppBuyFromLkpDataSet_);
  SuppBuyFromDataSource->SetDataSet(DataModule->SuppBuyFromTable_);
  BuildStructures();
  BusinessPartnerPicker->SetPickerStructure(CustomerSupplierStructure);

  BusinessPartnerPicker->OnSelectionChanged = [this](TObject*) { RefreshContext(); };
  // Answers for group nodes only, by counting the records that pass the current filter; for other
  // levels hasChildren keeps its incoming value. A supplier table is opened only when the class
  // exists, since it otherwise has neither fields nor filters.
  BusinessPartnerPicker->OnGetHasChildren = [this](TObject*, TOVPickerLevel* level, TOVNodeInfo*, const OleVariant&,
                                                   const OleVariant&, bool& hasChildren) {
    if (!level) return;
    const QString& token = level->Token;
    const bool suppliers = DataModule->SupplierClassAvailable();
    if (token == kShipToGroupToken)
      hasChildren = TOVBusinessPartnerPickerDataModule::TableHasRecords(*DataModule->CustShipToTable_);
    else if (token == kSellToGroupToken)
      hasChildren = TOVBusinessPartnerPickerDataModule::TableHasRecords(*DataModule->CustSellToTable_);
    else if (token == kShipFromGroupToken)
      hasChildren = suppliers && TOVBusinessPartnerPickerDataModule::TableHasRecords(*DataModule->SuppShipFromTable_);
    else if (token == kBuyFromGroupToken)
      hasChildren = suppliers && TOVBusinessPartnerPickerDataModule::TableHasRecords(*DataModule->SuppBuyFromTable_);
  };
  // One handler serves both events, so a node looks the same whether selected or not. A token
  // without a picture leaves the node's indexes as they were.
  const auto image = [this](TObject*, TOVTreeNode* node) {
    const int index = ImageIndexOfToken(BusinessPartnerPicker->GetTokenNode(node));
    if (index < 0) return;
    node->SetImageIndex(index);
    node->SetSelectedIndex(index);
  };
  BusinessPartnerPicker->OnGetImageIndex = image;
  BusinessPartnerPicker->OnGetSelectedIndex = image;
  BusinessPartnerPicker->OnStartDrag = [this](TObject*, TDragObject*& dragObject) {
    // The form owns the drag object and keeps it until the next drag replaces it; the picker gets
    // only the bare pointer.
    m_dragObject.reset(MakeDragObject(PickerImageList, &BusinessPartnerPicker->Tree()));
    dragObject = m_dragObject.get();
  };
  BusinessPartnerPicker->BeforeNodeLoad = [this](TObject*) { StartBusy(); };
  BusinessPartnerPicker->AfterNodeLoad = [this](TObject*) { EndBusy(); };

  CustomerSupplierEdit->OnChange = [this](TObject*) { UpdateFilterButtons(); };
  CustomerSupplierEdit->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) {
    // Enter works like the Apply button and does nothing while that is disabled. Setting the key
    // to 0 marks it as handled.
    if (key != VK_RETURN || !ApplyButton->isEnabled()) return;
    key = 0;
    ApplyClick();
  };
  ApplyButton->OnClick = [this](TObject*) { ApplyClick(); };
  ClearButton->OnClick = [this](TObject*) { ClearClick(); };
  TreeViewComboBox->OnKeyDown = [](TObject*, uint16_t& key, TShiftState) {
    if (key == VK_ESCAPE) key = 0;
  };
  // Qt emits activated only for a choice by the user, so code that sets the row has to call
  // ComboChange or ShowMode itself.
  QObject::connect(TreeViewComboBox, &QComboBox::activated, this, [this] { ComboChange(); });

  // SetModeAvailable already shows a mode while it is the only one listed, so the tree may change
  // during this loop. The ShowMode call below settles the starting mode.
  for (const TPartnerMode& mode : kPartnerModes)
    SetModeAvailable(QString::fromLatin1(mode.name), IsStructureAvailable(this->*mode.structure));
  TreeViewComboBox->SetItemIndex(TreeViewComboBox->count() > 0 ? 0 : -1);
  ShowMode(DataModule->SupplierClassAvailable() ? QStringLiteral("BPP_MODE_CustomerSupplier")
                                                : QStringLiteral("BPP_MODE_Customer"));
}

// ---- the selector protocol

bool F::GetDragEnabled() { return BusinessPartnerPicker->TreeGetDragMode() == dmAutomatic; }

void F::SetDragEnabled(bool value) { BusinessPartnerPicker->TreeSetDragMode(value ? dmAutomatic : dmManual); }

bool F::GetMultiSelect() { return BusinessPartnerPicker->MultiSelect(); }

void F::SetMultiSelect(bool value) { BusinessPartnerPicker->SetMultiSelect(value); }

int32_t F::GetSelectedCount() { return BusinessPartnerPicker->GetSelectedCount(); }

int32_t F::GetSelectedView() { return TreeViewComboBox->ItemIndex(); }

void F::SetSelectedView(int32_t index) {
  // Asking for the present row does nothing, which avoids reloading the tree. An index outside the
  // list loads nothing either, as ComboChange checks the range.
  if (index == TreeViewComboBox->ItemIndex()) return;
  TreeViewComboBox->SetItemIndex(index);
  ComboChange();
}

void F::AddView(const QString& modeName) { SetModeAvailable(modeName, true); }

void F::RemoveView(const QString& modeName) { SetModeAvailable(modeName, false); }

// Rows and view infos are cleared together to keep them in step. The tree is not touched and goes
// on showing its current structure.
void F::ClearViews() {
  TreeViewComboBox->clear();
  m_viewInfos.clear();
}

bool F::IsStructureAvailable(TOVTreeViewPickerStructure* structure) {
  // A null structure counts as available, so the base class is asked only about real ones.
  return !structure || TOVPickerAppletForm::IsStructureAvailable(structure);
}

// ---- modes

TOVTreeViewPickerStructure* F::StructureOfMode(const QString& modeName) const {
  const TPartnerMode* mode = ModeOf(modeName);
  return mode ? this->*mode->structure : nullptr;
}

int F::IndexOfMode(const QString& modeName) const {
  // The position found is also the row in the combo box; -1 means the mode is not listed.
  for (size_t i = 0; i < m_viewInfos.size(); ++i)
    if (m_viewInfos[i]->ModeName == modeName) return int(i);
  return -1;
}

QStringList F::ListedModes() const {
  QStringList modes;
  for (const auto& info : m_viewInfos) modes << info->ModeName;
  return modes;
}

// A name of none of the modes has no text for the list: it is never added.
void F::SetModeAvailable(const QString& modeName, bool available) {
  // Row i of the combo box and entry i of m_viewInfos must describe the same mode, since one index
  // is used for both. Adding a listed mode or removing an absent one changes neither list; a new
  // mode goes to the end, whatever its place in kPartnerModes.
  const int index = IndexOfMode(modeName);
  const TPartnerMode* mode = ModeOf(modeName);
  if (available && index < 0 && mode && IsStructureAvailable(this->*mode->structure)) {
    ComPtr<IOVIntlService> intl = GetIntlService();
    const QString text = intl ? intl->GetResMsg(mode->text) : QString();
    m_viewInfos.push_back(std::make_unique<TOVBusinessPartnerPickerViewInfo>(modeName));
    TreeViewComboBox->addItem(text.isEmpty() ? QString::fromLatin1(mode->fallback) : text);
  } else if (!available && index >= 0) {
    m_viewInfos.erase(m_viewInfos.begin() + index);
    TreeViewComboBox->removeItem(index);
  }
  // A single mode leaves nothing to choose, so the list is hidden and that mode is shown at once.
  // With no modes left, panel and tree stay as they are.
  if (m_viewInfos.size() == 1) {
    ComboBoxPanel->SetVisible(false);
    ShowMode(m_viewInfos.front()->ModeName);
  } else if (m_viewInfos.size() > 1) {
    ComboBoxPanel->SetVisible(true);
  }
  TreeViewComboBox->setMaxVisibleItems(std::max(1, TreeViewComboBox->count()));
}

void F::ShowMode(const QString& modeName) {
  // The picker is inactive while its structure is replaced. The selection belonged to the old
  // tree, so the context is rebuilt afterwards. The combo box is not moved here: callers see to
  // the row.
  BusinessPartnerPicker->SetActive(false);
  BusinessPartnerPicker->SetPickerStructure(StructureOfMode(modeName));
  BusinessPartnerPicker->SetActive(true);
  RefreshContext();
}

void F::ComboChange() {
  const int index = TreeViewComboBox->ItemIndex();
  if (index >= 0 && index < int(m_viewInfos.size())) ShowMode(m_viewInfos[size_t(index)]->ModeName);
}

// ---- filter and context

void F::UpdateFilterButtons() {
  const QString text = CustomerSupplierEdit->Text();
  // Case is ignored: after "abc" is applied, typing "ABC" leaves Apply disabled. Emptying the box
  // enables it again, since applying the empty text is what removes the code condition.
  ApplyButton->setEnabled(text.toUpper() != LastAppliedText.toUpper());
  ClearButton->setEnabled(!text.isEmpty());
}

void F::ApplyClick() {
  // The busy state must end on the failing path too, so the catch block calls EndBusy before
  // passing the exception on.
  StartBusy();
  try {
    ApplyButton->setEnabled(false);
    LastAppliedText = CustomerSupplierEdit->Text();
    DataModule->ApplyFilter(CustomerSupplierEdit->Text());
    // ApplyFilter leaves the tables closed with new conditions, so the tree has to be read again,
    // and then the context, because selected nodes may be gone.
    BusinessPartnerPicker->Refresh();
    RefreshContext();
  } catch (...) {
    EndBusy();
    throw;
  }
  EndBusy();
}

void F::ClearClick() {
  ClearButton->setEnabled(false);
  // Only the box is emptied. The tables keep their conditions until ApplyClick runs with the empty
  // text.
  CustomerSupplierEdit->SetText(QString());
}

int F::ImageIndexOfToken(const QString& token) {
  // The numbers are positions in PickerImageList. Both supplier groups share picture 3, and -1
  // tells the handler to leave the node alone.
  if (token == kCustomerToken) return 0;
  if (token == kShipToGroupToken) return 1;
  if (token == kSellToGroupToken) return 2;
  if (token == kShipFromGroupToken || token == kBuyFromGroupToken) return 3;
  if (token == kSupplierToken) return 4;
  return -1;
}

void F::RefreshContext() {
  ComPtr<IOVMasterData> context = GetMasterInterface();
  if (!context) return;
  // Clearing first means that an empty selection, or a missing focused data source, leaves an
  // empty context rather than the previous one.
  OleCheck(context->Clear());
  const int count = BusinessPartnerPicker->GetSelectedCount();
  if (count > 0 && BusinessPartnerPicker->GetFocusedNodeDatasource()) {
    for (int i = 0; i < count; ++i) {
      const QString token = BusinessPartnerPicker->GetSelectedToken(i);
      const int32_t id = BusinessPartnerPicker->GetSelectedKeyFieldValue(i).ToInteger();
      OleCheck(context->Add(token, 0, OleVariant(id)));
      // A customer enters twice: id 42 selected under ship-to is added as BOCustomer.ShipTo.Id and
      // again as BOCustomer.Id, so details that know only the general token can follow it.
      if (token == kShipToToken || token == kSellToToken) OleCheck(context->Add(kCustomerToken, 0, OleVariant(id)));
    }
  }
  // Details are told once, after the whole selection is in, and also when the context ends up
  // empty.
  NotifyAllDetails();
}
