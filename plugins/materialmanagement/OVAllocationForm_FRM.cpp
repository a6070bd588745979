/*
 * One form serves two applets, allocations from supplies for a demand and allocations to demands
 * for a supply; what differs between them is read from a TOVAllocationFormKind table. A settled
 * master notification gives the centre transaction, RefreshForm has the data module generate and
 * load its allocations, and RefreshContext publishes the selected rows to the detail applets. Data
 * source events keep buttons, grid options and context in step with the cursor. Three flags hold
 * these events back: m_loading during set-up, Refreshing during a reload and m_destroying during
 * teardown. Quantities edited in the grids, including the 0 that removes a link, go out through
 * PostQuantity.
 */
#include "plugins/materialmanagement/OVAllocationForm_FRM.h"

#include "charts/OVReportDBGrid_CMP.h"
#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVDurationEdit_CMP.h"
#include "controls/OVShrinkPanel_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "data/OVAPI_UNT.h"
#include "data/OVFieldNames_CMP.h"
#include "data/OVFilter_CMP.h"
#include "foundation/OVDateFunc_UNT.h"
#include "framework/OVPreferencesService_UNT.h"
#include "framework/OVRequiredKeys_UNT.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/extras/IniOut.h"
#include "platform/vcl/Help.h"

namespace allocation_form {

// The bracketed segments are class names within the path, not fields; they lead to the item class
// that has projectP. CreateTopPanel strips the brackets when it builds component names from such
// paths.
const QString kWarehouseItemProject =
    QStringLiteral("warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code");
// Turns the horizon in seconds into days, the unit in which a TDateTime counts.
constexpr int kDaySeconds = 86400;

// Gives both data module classes a creation function of one signature, so that the kind tables can
// store a plain function pointer.
template <class T>
TOVAllocationDataModule* Make(TComponent* owner) {
  return TDataModule::Create<T>(owner);
}

}  // namespace allocation_form

using namespace allocation_form;

// The initialiser is positional, so the order of the values matters. In the pairs, the first
// number is a class type used for the caption and the second is the value filtered on. The 3 and 4
// after them pick the entries that enable the partner and the warehouse edit, here the second and
// third pair. The null header calls for a page control with a page for both lists, of which the
// first alone has filters.
const TOVAllocationFormKind AllocationFromFormKind{
    &Make<TOVAllocationFromDataModule>,
    "Allocation From",
    2010,
    "BODemandTransaction.Id",
    10,
    "CurrentDemandTransactionShrinkPanel",
    "Current Demand Transaction",
    "date",
    "Supply Type:",
    "FilterOrderTypeComboBox",
    {{18, 1}, {29, 3}, {11, 4}, {83, 14}, {65, 9}},
    3,
    4,
    "Supplier (Source):",
    "FilterSupplierButtonEdit",
    "FilterSupplierLookupDialog",
    "Supplier (Source) Selector",
    "Search for Supplier Code:",
    "Warehouse/Site (Source):",
    "Warehouse/Site (Source) Selector",
    true,
    true,
    "DemandTransactionShrinked",
    "BOSupplyTransaction",
    nullptr,
    {{"SupplyAllocationsTabSheet", "Supply Transaction Allocations", 1, "SupplyTransactionReportDBGrid",
      "SupplyRemoveButton", "SupplyAllocationPopupMenu", true, true},
     {"OnHandAllocationsTabSheet", "On-hand Transaction Allocations", 0, "OnHandTransactionReportDBGrid",
      "OnHandRemoveButton", "OnHandAllocationPopupMenu", false, false}},
    "AllocationFromIniOut"};

// Same layout as the table above. The list header is set, so there is no page control, and the
// single list leaves its page name and caption null. The values 5 and 6 again select the second
// and third pair for the partner and warehouse edits.
const TOVAllocationFormKind AllocationForFormKind{
    &Make<TOVAllocationForDataModule>,
    "Allocation For",
    2020,
    "BOSupplyTransaction.Id",
    49,
    "CurrentSupplyTransactionShrinkPanel",
    "Current Supply Transaction",
    "actualDate",
    "Demand Type:",
    "FilterDemandTypeComboBox",
    {{18, 2}, {8, 5}, {11, 6}, {12, 7}, {83, 15}, {63, 10}},
    5,
    6,
    "Customer (Destination):",
    "FilterCustomerButtonEdit",
    "FilterCustomerLookupDialog",
    "Customer (Destination) Selector",
    "Search for Customer Code:",
    "Warehouse/Site (Destination):",
    "Warehouse/Site (Destination) Selector",
    false,
    false,
    "SupplyTransactionShrinked",
    "BODemandTransaction",
    "Demand Transaction Allocations",
    {{nullptr, nullptr, 0, "DemandTransactionReportDBGrid", "RemoveButton", "DemandAllocationPopupMenu", true, true}},
    "AllocationForIniOut"};

namespace allocation_form {

// The size belongs to the base class; the two registrations below add the concrete forms with
// empty set-up functions.
const TFormResourceRegistration allocationFormResource(TOVAllocationForm::StaticClass(), [](TComponent& instance) {
  static_cast<TForm&>(instance).resize(760, 480);
});
const TFormResourceRegistration fromResource(TOVAllocationFromForm::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration forResource(TOVAllocationForForm::StaticClass(), [](TComponent&) {});
// These objects are not used by name. Constructing them at static initialisation registers the
// static Required operations of the two concrete forms.
const TOVDataAppletClassRegistration<TOVAllocationFromForm> fromOperations;
const TOVDataAppletClassRegistration<TOVAllocationForForm> forOperations;

}  // namespace allocation_form

// ---- class operations

void TOVAllocationFromForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  for (const char* name : {"BOSite", "BOWarehouse", "BOProjectWarehouseSKUItem", "BOProject"})
    list.Add(OleVariant(QString::fromLatin1(name)), false, false);
  for (const char* name : {"BODemandTransaction", "BOSupplyTransaction", "BOAllocation", "BODistributionOrder",
                           "BOManufacturingOrder", "BOSOStep", "BOSupplier", "BOPurchaseOrder"})
    list.Add(OleVariant(QString::fromLatin1(name)), false, true);
}

void TOVAllocationFromForm::RequiredServices(TOVRequiredServicesList& list) {
  TOVDataAppletForm::RequiredServices(list);
  list.Add(QStringLiteral("BR: Replace allocations"), true);
  list.Add(QStringLiteral("BR: Generate all the allocation on a transaction"), true);
}

void TOVAllocationFromForm::RequiredKeys(TOVRequiredKeysList& list) {
  TOVDataAppletForm::RequiredKeys(list);
  // Has to equal CentreKey in AllocationFromFormKind, which is the key that Notified looks up in
  // the master.
  list.Add(QStringLiteral("BODemandTransaction.Id"), 0);
}

void TOVAllocationForForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  for (const char* name : {"BOSite", "BOWarehouse", "BOProjectWarehouseSKUItem", "BOProject", "BODemandTransaction",
                           "BOSupplyTransaction", "BOAllocation", "BOPlannedSupplyOrder", "BOCustomerOrderLine",
                           "BOSOStep", "BOCustomer"})
    list.Add(OleVariant(QString::fromLatin1(name)), false, false);
}

void TOVAllocationForForm::RequiredServices(TOVRequiredServicesList& list) {
  TOVDataAppletForm::RequiredServices(list);
  list.Add(QStringLiteral("BR: Replace allocations"), false);
  list.Add(QStringLiteral("BR: Generate all the allocation on a transaction"), false);
}

void TOVAllocationForForm::RequiredKeys(TOVRequiredKeysList& list) {
  TOVDataAppletForm::RequiredKeys(list);
  // Has to equal CentreKey in AllocationForFormKind, for the same lookup in Notified.
  list.Add(QStringLiteral("BOSupplyTransaction.Id"), 0);
}

// ---- construction

TOVAllocationForm::TOVAllocationForm(const TOVContainedFormArgs& args, const TOVAllocationFormKind& kind)
    : TOVDataAppletForm(args), Kind(kind) {
  SetCaption(QString::fromLatin1(Kind.Caption));
  ::SetHelpContext(this, Kind.HelpContext);
  // Created before the top panel, whose edits bind to it. It has no table until AfterConstruction
  // has made the data module.
  CentreDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("CentreDataSource"));
  CreateTopPanel();
  QWidget* listParent = this;
  // A kind with a list header places its list directly on the form; a kind without one gets pages.
  if (!Kind.ListHeader) {
    AllocationsPageControl = MakeControl<TOVPageControl>(this, this, QStringLiteral("AllocationsPageControl"));
    AllocationsPageControl->SetAlign(alClient);
  }
  // Needed before the lists are made, because CreateList adds a link to it for the grid.
  ColumnChooser = new TOVColumnChooserDialog(this);
  ColumnChooser->SetName(QStringLiteral("ColumnChooserDialog"));
  // Sized once, before the loop: CreateList works through a reference to its element, and the
  // handlers it installs find the element again by index.
  Lists.resize(Kind.Lists.size());
  for (size_t i = 0; i < Kind.Lists.size(); ++i) CreateList(i, listParent);
  // Attached after the pages exist, since a page change during creation would reach RefreshContext
  // while there is no data module.
  if (AllocationsPageControl) AllocationsPageControl->OnChange = [this](TObject*) { AllocationsPageControlChange(); };

  // Builds both filter lookups alike. They differ in captions, key field and code column: the
  // partner is found by code, the warehouse or site by uniqueCode.
  auto dialog = [this](const char* name, const char* caption, const char* prompt, const char* key,
                       const char* codeField) {
    auto* made = new TOVDBLookupDialog(this);
    made->SetName(QString::fromLatin1(name));
    made->Set_DialogCaption(QString::fromLatin1(caption));
    made->Set_PromptCaption(QString::fromLatin1(prompt));
    made->Set_KeyFieldName(QString::fromLatin1(key));
    for (auto [field, title] : {std::pair{codeField, "Code"}, std::pair{"description", "Description"}}) {
      TColumn* column = made->Get_Columns().Add();
      column->SetFieldName(QString::fromLatin1(field));
      column->Title().SetCaption(QString::fromLatin1(title));
    }
    made->Get_Columns().SetState(csCustomized);
    made->Set_MultiSelect(Kind.MultiSelect);
    made->Set_ReadOnly(true);
    made->Set_OkCaption(QStringLiteral("OK"));
    made->Set_CancelCaption(QStringLiteral("Cancel"));
    made->Set_BorderStyle(bsSizeable);
    return made;
  };
  FilterPartnerLookupDialog =
      dialog(Kind.PartnerDialog, Kind.PartnerDialogCaption, Kind.PartnerPrompt, "code", "code");
  FilterWarehouseSiteLookupDialog = dialog("FilterWarehouseSiteLookupDialog", Kind.WarehouseDialogCaption,
                                           "Search for Site Code:", "uniqueCode", "uniqueCode");

  IniOut = new TIniOut(this);
  IniOut->SetName(QString::fromLatin1(Kind.IniOut));
  IniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  // The entry names repeat the component names given above and must change with them. The top
  // panel's name depends on the kind, so the two applets keep separate entries for it.
  for (const char* panel : {Kind.TopPanel, "FilterCriteriaShrinkPanel"})
    IniOut->Items().Add(QString::fromLatin1(panel) + QStringLiteral(";Shrinked;False;;;0;0"));
  // Combines two dialogs with four bounds into eight entries, for example
  // FilterWarehouseSiteLookupDialog;DlgWidth;500;;;0;0.
  for (const char* name : {Kind.PartnerDialog, "FilterWarehouseSiteLookupDialog"})
    for (const char* bound : {"DlgLeft;50", "DlgTop;50", "DlgWidth;500", "DlgHeight;500"})
      IniOut->Items().Add(QStringLiteral("%1;%2;;;0;0").arg(QString::fromLatin1(name), QString::fromLatin1(bound)));
}

TOVAllocationForm::~TOVAllocationForm() {
  // Set before anything is released, because handlers that still fire while controls and tables go
  // down test it and return. The handlers are then detached, as their lambdas hold a pointer to
  // this form.
  m_destroying = true;
  for (TList& list : Lists) list.Source->OnDataChange = nullptr;
  CentreDataSource->OnDataChange = nullptr;
  if (AllocationsPageControl) AllocationsPageControl->OnChange = nullptr;
  TypeStatusMapper.Reset();
}

// The captions and field paths sit in one table, so a further row needs only an entry there. The
// date field comes from the kind because the two transaction classes name it differently.
void TOVAllocationForm::CreateTopPanel() {
  TopPanel = MakeControl<TOVShrinkPanel>(this, this, QString::fromLatin1(Kind.TopPanel));
  TopPanel->SetAlign(alTop);
  TopPanel->SetTitle(QString::fromLatin1(Kind.TopPanelTitle));
  TopPanel->SetTitlePanelHeight(20);
  TopPanel->SetHeight(136);
  const struct {
    const char* caption;
    QString field;
  } rows[] = {{"Item:", QStringLiteral("warehouseItemP.code")},
              {"Order Type:", QStringLiteral("calculated_orderType")},
              {"Date:", QString::fromLatin1(Kind.DateField)},
              {"Warehouse/Site:", QStringLiteral("warehouseItemP.warehouseP.uniqueCode")},
              {"Order Line:", QStringLiteral("calculated_order")},
              {"Quantity:", QStringLiteral("quantity")},
              {"Unit of Measurement:", QStringLiteral("warehouseItemP.UOM")},
              {"Project:", kWarehouseItemProject},
              {"Order Step:", QStringLiteral("calculatedSOStepP.code")},
              {"Total Firm Alloc.:", QStringLiteral("totalFirmAllocatedQty")}};
  for (int i = 0; i < int(std::size(rows)); ++i) {
    // Four rows fill a column before the next begins. Entry 9 lands in the third column and second
    // row: left = 8 + 2 * 250 = 508, top = 28 + 1 * 26 = 54.
    const int left = 8 + (i / 4) * 250, top = 28 + (i % 4) * 26;
    // The last two path segments without their dot make a name that is a valid identifier and
    // unique on the form: the project path gives projectPcode. The last segment alone would give
    // code for the item, the project and the order step.
    const QString name = rows[i].field.section(u'.', -2).remove(u'[').remove(u']').remove(u'.');
    auto* label = MakeControl<TLabel>(this, TopPanel, name + QStringLiteral("Label"), left, top + 3, 110, 13);
    label->SetCaption(QString::fromLatin1(rows[i].caption));
    auto* edit = MakeControl<TOVDBEdit>(this, TopPanel, name + QStringLiteral("DBEdit"), left + 112, top, 126, 21);
    edit->SetDataSource(CentreDataSource);
    edit->SetDataField(rows[i].field);
    edit->SetReadOnly(true);
    label->setBuddy(edit);
  }
}

void TOVAllocationForm::CreateFilterPanel(QWidget* parent) {
  FilterCriteriaShrinkPanel = MakeControl<TOVShrinkPanel>(this, parent, QStringLiteral("FilterCriteriaShrinkPanel"));
  // Top-aligned panels stack by their tops: the filters below the current transaction.
  FilterCriteriaShrinkPanel->SetTop(1000);
  FilterCriteriaShrinkPanel->SetAlign(alTop);
  FilterCriteriaShrinkPanel->SetTitle(QStringLiteral("Filter Criteria"));
  FilterCriteriaShrinkPanel->SetTitlePanelHeight(20);
  FilterCriteriaShrinkPanel->SetHeight(84);
  QWidget* p = FilterCriteriaShrinkPanel;
  auto label = [this, p](const char* name, const char* caption, int left, int top) {
    auto* made = MakeControl<TLabel>(this, p, QString::fromLatin1(name), left, top + 3, 140, 13);
    made->SetCaption(QString::fromLatin1(caption));
    return made;
  };
  label("FilterTypeLabel", Kind.TypeLabel, 8, 28);
  FilterTypeComboBox = MakeControl<TComboBox>(this, p, QString::fromLatin1(Kind.TypeCombo), 150, 28, 150, 21);
  FilterTypeComboBox->SetStyle(csDropDownList);
  FilterTypeComboBox->OnChange = [this](TObject*) { FilterChange(); };
  label("FilterHorizonLabel", "Horizon:", 8, 54);
  FilterHorizonDurationEdit =
      MakeControl<TOVDurationEdit>(this, p, QStringLiteral("FilterHorizonDurationEdit"), 150, 54, 150, 21);
  FilterHorizonDurationEdit->SetDurPrecision(2);
  FilterHorizonDurationEdit->SetDurUnit(ovduAuto);
  FilterHorizonDurationEdit->OnChange = [this](TObject*) { FilterChange(); };
  // Both edits start disabled; FilterChange enables one when the matching type is chosen. A key
  // refused by FilterEditKeyPress is replaced with a null character, which discards it.
  auto edit = [this, p](const char* name, int top) {
    auto* made = MakeControl<TOVButtonEdit>(this, p, QString::fromLatin1(name), 480, top, 150, 21);
    made->OnChange = [this](TObject*) { FilterChange(); };
    made->OnButtonClick = [this, made](TObject*) { FilterButtonEditClick(made); };
    made->EditField()->OnKeyPress = [this, made](TObject*, QChar& key) {
      if (!FilterEditKeyPress(made, key)) key = QChar();
    };
    made->setEnabled(false);
    return made;
  };
  label("FilterPartnerLabel", Kind.PartnerLabel, 320, 28)->SetWidth(158);
  FilterPartnerButtonEdit = edit(Kind.PartnerEdit, 28);
  label("FilterWarehouseSiteLabel", Kind.WarehouseLabel, 320, 54)->SetWidth(158);
  FilterWarehouseSiteButtonEdit = edit("FilterWarehouseSiteButtonEdit", 54);
  auto button = [this, p](const char* name, const char* hint, int top, const char* glyph) {
    auto* made = MakeControl<TSpeedButton>(this, p, QString::fromLatin1(name), 650, top, 23, 22);
    made->SetHint(QString::fromLatin1(hint));
    made->SetShowHint(true);
    LoadSpeedButtonGlyph(made, QString::fromLatin1(glyph));
    made->setEnabled(false);
    return made;
  };
  ApplyButton = button("ApplyButton", "Apply Filters", 28, "COVBMP_CMN_APPLY_FILTERS");
  ApplyButton->OnClick = [this](TObject*) { ApplySpeedButtonClick(); };
  ClearButton = button("ClearButton", "Clear Filters", 54, "COVBMP_CMN_CLEAR_FILTERS");
  ClearButton->OnClick = [this](TObject*) { ClearSpeedButtonClick(); };
}

// Builds one list: page if there are pages, filters if the list has them, header with the remove
// button, grid, popup menu and column chooser link. The grid's table is attached later, in
// AfterConstruction.
void TOVAllocationForm::CreateList(size_t index, QWidget* parent) {
  const TOVAllocationListKind& spec = Kind.Lists[index];
  TList& list = Lists[index];
  if (AllocationsPageControl) {
    list.Page = new TTabSheet(this);
    list.Page->SetName(QString::fromLatin1(spec.PageName));
    list.Page->SetPageControl(AllocationsPageControl);
    list.Page->SetCaption(QString::fromLatin1(spec.PageCaption));
    // From here on the controls go onto the page instead of the form.
    parent = list.Page;
  }
  if (spec.Filtered) CreateFilterPanel(parent);
  auto* header = MakeControl<TPanel>(this, parent, QString::fromLatin1(spec.Grid) + QStringLiteral("HeaderPanel"));
  // Larger than the 1000 given to the filter panel, so that the header stacks beneath it among the
  // top-aligned panels.
  header->SetTop(2000);
  header->SetAlign(alTop);
  header->SetHeight(26);
  header->SetCaption(Kind.ListHeader ? QString::fromLatin1(Kind.ListHeader) : QString());
  list.RemoveButton = MakeControl<TSpeedButton>(this, header, QString::fromLatin1(spec.RemoveButton), 2, 2, 23, 22);
  list.RemoveButton->SetHint(QStringLiteral("Remove Link"));
  list.RemoveButton->SetShowHint(true);
  LoadSpeedButtonGlyph(list.RemoveButton, QStringLiteral("COVBMP_CMN_REMOVE"));
  // The index is captured by value, so the handler does not depend on the reference used in this
  // function.
  list.RemoveButton->OnClick = [this, index](TObject*) { RemoveButtonClick(index); };
  list.Source = MakeComponent<TDataSource>(*this, QString::fromLatin1(spec.Grid) + QStringLiteral("DataSource"));
  list.Grid = MakeControl<TOVReportDBGrid>(this, parent, QString::fromLatin1(spec.Grid));
  list.Grid->SetAlign(alClient);
  list.Grid->SetDataSource(list.Source);
  list.Grid->SetOptions(TDBGridOptions{dgEditing, dgAlwaysShowEditor, dgTitles, dgIndicator, dgColumnResize,
                                       dgColLines, dgRowLines, dgTabs, dgCancelOnExit});
  list.Grid->OnKeyPress = [this, index](TObject*, QChar& key) { AllocationsDBGridKeyPress(index, key); };
  // A row is an allocation that points to the transaction at its other end, so the columns about
  // that transaction need the pointer as a prefix. In the From applet the item column reads
  // supplyTransactionP.warehouseItemP.code.
  const QString other = QString::fromLatin1(Kind.OtherKeyPrefix == QStringLiteral("BOSupplyTransaction")
                                                ? "supplyTransactionP."
                                                : "demandTransactionP.");
  struct TColumnSpec {
    const char* title;
    QString field;
  };
  std::vector<TColumnSpec> columns{{"Alloc. Qty", QStringLiteral("quantity")},
                                      {"Alloc. Type", QStringLiteral("calculated_allocType")},
                                      {"Alloc. Origin", QStringLiteral("calculated_allocOrigin")},
                                      {"Item", other + QStringLiteral("warehouseItemP.code")},
                                      {"Site", other + QStringLiteral("warehouseItemP.siteP.code")},
                                      {"Warehouse", other + QStringLiteral("warehouseItemP.warehouseP.code")},
                                      {"Project", other + kWarehouseItemProject},
                                      {"Quantity", other + QStringLiteral("quantity")},
                                      {"Available", other + QStringLiteral("qtyNotFirmlyAllocated")},
                                      {"Not Allocated", QStringLiteral("calculated_notAllocated")}};
  // Date, order and source columns are left out for the on-hand list, which is the one with this
  // flag off.
  if (spec.WithOrderColumns) {
    const bool supplies = Kind.OtherKeyPrefix == QStringLiteral("BOSupplyTransaction");
    columns.push_back({"Date", other + QString::fromLatin1(supplies ? "actualDate" : "date")});
    columns.push_back({supplies ? "Order" : "Order Line", QStringLiteral("calculated_order")});
    columns.push_back({"Order Type", QStringLiteral("calculated_orderType")});
    columns.push_back({"Order Step", other + QStringLiteral("calculatedSOStepP.code")});
    columns.push_back({supplies ? "Source" : "Destination", other + QStringLiteral("source")});
  }
  for (const TColumnSpec& c : columns) {
    TColumn* column = list.Grid->Columns().Add();
    column->SetFieldName(c.field);
    column->Title().SetCaption(QString::fromLatin1(c.title));
    column->SetWidth(c.field == u"quantity" ? 70 : 90);
    // Only the allocation's own quantity matches. The transaction's quantity carries the pointer
    // prefix, for example supplyTransactionP.quantity, and so stays read-only and 90 wide.
    column->SetReadOnly(c.field != u"quantity");
  }
  // Keeps the columns built here rather than ones generated from the table's fields.
  list.Grid->Columns().SetState(csCustomized);
  list.Popup = new TPopupMenu(this);
  list.Popup->SetName(QString::fromLatin1(spec.Popup));
  list.Popup->OnPopup = [this, menu = list.Popup](TObject*) { MenuPopup(menu); };
  list.Grid->SetPopupMenu(list.Popup);
  TOVDBGridLink* link = ColumnChooser->DBGridLinks().Add();
  link->SetDBGrid(list.Grid);
  // A list without a page has no caption of its own, so the chooser's tab shows the list header.
  link->SetTabCaption(spec.PageCaption ? QString::fromLatin1(spec.PageCaption) : QString::fromLatin1(Kind.ListHeader));
}

// Joins the controls made in the constructor to the data module. The mapper is fetched first
// because the calls to Map below depend on it.
void TOVAllocationForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVMapperService> mappers = browser ? QueryTo<IOVMapperService>(browser.get()) : nullptr;
  // Without a browser or mapper service this stays null, and Map then returns the numbers
  // unchanged.
  TypeStatusMapper = mappers ? mappers->GetMapper(QStringLiteral("TypeStatusMapper")) : nullptr;
  DataModule = Kind.MakeModule(this);
  // The module hands its service requests to the form, which starts them through its own
  // StartDBService.
  DataModule->OnStartDBService = [this](IOVDBService* service, int32_t jobID, const TOVDBServiceCallback& callback) {
    StartDBService(service, jobID, callback);
  };
  DataModule->ClassTypeLookupDataSet->SetEnumeratedBaseID(Map(QStringLiteral("U_BASETypeStatusNumber"), 700));
  CentreDataSource->SetDataSet(DataModule->CentreTable_);
  CentreDataSource->OnDataChange = [this](TObject*, TField* field) {
    // The For applet follows its supply's changes too.
    if (!DataModule->Kind.CentreIsDemand) DataSourceDataChange(Lists.size(), field);
  };
  // The index is captured by value, so that each handler keeps the number of its own list after
  // the loop has moved on.
  for (size_t i = 0; i < Lists.size(); ++i) {
    Lists[i].Source->SetDataSet(ListTable(i));
    Lists[i].Source->OnDataChange = [this, i](TObject*, TField* field) { DataSourceDataChange(i, field); };
  }
  FilterPartnerLookupDialog->Set_DataSet(DataModule->PartnerLookupTable_);
  FilterWarehouseSiteLookupDialog->Set_DataSet(DataModule->WarehouseSiteSourceLookupTable_);
  // Texts and values are added in step, so a combo box index is also the index into
  // FilterTypeValues, as ChosenType assumes. Sorting the combo box would break that link.
  for (const auto& [classType, value] : Kind.TypeEntries) {
    FilterTypeComboBox->Items().Add(DataModule->GetClassTypeText(Map(QStringLiteral("U_TBOClassType"), classType)));
    FilterTypeValues.push_back(value);
  }
  FilterTypeComboBox->SetItemIndex(-1);
  FilterHorizonDurationEdit->SetValue(0);
  // The buttons are set by hand because FilterChange ignores changes while m_loading is on.
  ApplyButton->setEnabled(false);
  ClearButton->setEnabled(false);
  // The second page, the on-hand allocations in the From applet, is shown first.
  if (AllocationsPageControl && Lists.size() > 1) AllocationsPageControl->SetActivePage(Lists[1].Page);
  ApplyReadOnly();
  // Cleared last: from here on the change handlers act, and everything they use has been set up.
  m_loading = false;
}

int32_t TOVAllocationForm::Map(const QString& domain, int32_t value) {
  return TypeStatusMapper ? TypeStatusMapper->Map(OleVariant(domain), OleVariant(value)).ToInteger() : value;
}

// ---- following the master

void TOVAllocationForm::Notified(IOVMasterData* master, bool stability) {
  TOVDataAppletForm::Notified(master, stability);
  // Notifications that are not yet settled are skipped, so the generating service is not run for
  // selections the user merely passes through.
  if (!stability || !master) return;
  const QString key = QString::fromLatin1(Kind.CentreKey);
  int32_t count = 0;
  master->Get_KeyCount(key, count);
  // Starts from the invalid id and is replaced only if the master has exactly one value for the
  // key. No selection, a selection of several transactions and a null value thus all clear the
  // form.
  CurrentTransactionId = COVAPIInvalidRecordID;
  if (count == 1) {
    OleVariant value;
    master->Get_ValueForKey(key, 0, value);
    if (!value.IsNull() && !value.IsEmpty()) CurrentTransactionId = value.ToInteger();
  }
  // The master also notifies for changes in other keys; an unchanged transaction does not run the
  // service again.
  if (CurrentTransactionId == LastTransactionId) return;
  RefreshForm(CurrentTransactionId);
  RefreshContext();
  // Stored after the reload has succeeded, so if RefreshForm throws, the next notification for the
  // same transaction tries again.
  LastTransactionId = CurrentTransactionId;
}

void TOVAllocationForm::RefreshForm(int32_t transactionId) {
  StartBusy();
  Refreshing = true;
  // The destructor clears the flag and ends the busy state on every way out, including an
  // exception from the service. A Refreshing flag left on would stop RefreshContext for good.
  struct TEnd {
    TOVAllocationForm* form;
    ~TEnd() {
      form->Refreshing = false;
      form->EndBusy();
    }
  } end{this};
  if (transactionId != COVAPIInvalidRecordID &&
      IDIsClass(transactionId, Map(QStringLiteral("U_TBOClassType"), Kind.CentreClassType))) {
    // Runs before the record is looked up, so that the tables shown afterwards contain the
    // generated candidates.
    DataModule->CallGenerateCandidateAllocationService(transactionId);
    TOVTable& centre = *DataModule->CentreTable_;
    if (centre.Active()) centre.SetRecordID(transactionId);
    // If the centre table did not open or did not land on the requested record, the tables are
    // closed instead of showing another transaction's allocations.
    if (!centre.Active() || centre.GetRecordID() != transactionId) DataModule->CloseTables();
  } else {
    DataModule->CloseTables();
  }
  // Updates the remove buttons and grid options for the new rows. The null field would also
  // refresh the context, but Refreshing is still on, so Notified does that once afterwards.
  for (size_t i = 0; i < Lists.size(); ++i) DataSourceDataChange(i, nullptr);
}

void TOVAllocationForm::TransactionRefreshed() {
  // Calls RefreshForm directly, past the comparison with LastTransactionId: the id is the same,
  // but the data beneath it may have changed.
  RefreshForm(CurrentTransactionId);
  TOVDataAppletForm::TransactionRefreshed();
}

void TOVAllocationForm::MasterConnectionClosing(IOVMasterData* master) {
  TOVDataAppletForm::MasterConnectionClosing(master);
  // Closing is skipped when it is already under way, so the form does not ask to close itself
  // twice.
  if (!GetIsClosing() && !m_destroying) AutoClose();
}

// The result is a usable index even without a page control or a matching page, where it is 0.
size_t TOVAllocationForm::ActiveList() const {
  if (!AllocationsPageControl) return 0;
  for (size_t i = 0; i < Lists.size(); ++i)
    if (AllocationsPageControl->ActivePage() == Lists[i].Page) return i;
  return 0;
}

void TOVAllocationForm::RefreshContext() {
  // During a reload the tables are between two transactions, and details would receive values from
  // both.
  if (Refreshing || m_destroying) return;
  ComPtr<IOVMasterData> context = GetMasterInterface();
  if (!context) return;
  context->Clear();
  const OleVariant null = OleVariant::Null();
  // Gives null for a closed or empty table, a missing field or a null value. FindField is used
  // because it returns null for an unknown name where FieldByName would raise an error.
  auto value = [&](TDataSet& table, const QString& field) {
    TField* f = table.Active() && !table.IsEmpty() ? table.FindField(field) : nullptr;
    return f && !f->IsNull() ? f->Value() : null;
  };
  TOVTable& centre = *DataModule->CentreTable_;
  TOVTable& row = *ListTable(ActiveList());
  const QString other = QString::fromLatin1(DataModule->Kind.OtherPointer());
  const QString own = QString::fromLatin1(Kind.CentreKey);
  const QString otherKey = QString::fromLatin1(Kind.OtherKeyPrefix);
  // The keys are added even when their value is null, so details learn that nothing is selected
  // rather than keeping an old value.
  context->Add(QStringLiteral("BOWarehouseItem.Id"), 0, value(centre, QStringLiteral("warehouseItemP")));
  context->Add(own, 0, value(centre, QStringLiteral("id")));
  // The pointer field itself holds the id of the transaction at the other end; its type is read by
  // following the pointer.
  context->Add(otherKey + QStringLiteral(".Id"), 0, value(row, other));
  context->Add(otherKey + QStringLiteral(".Type"), 0, value(row, other + QStringLiteral(".type")));
  // Sent after the last key is added, so details do not react to a half-filled context.
  NotifyAllDetails();
}

void TOVAllocationForm::AllocationsPageControlChange() { RefreshContext(); }

// A list index beyond the last marks a change in the centre table. A null field means the row or
// the whole record changed, while an edit to a single field passes that field.
void TOVAllocationForm::DataSourceDataChange(size_t list, TField* field) {
  if (m_loading || m_destroying) return;
  if (list < Lists.size()) {
    TList& l = Lists[list];
    TOVTable* table = ListTable(list);
    const bool empty = !table->Active() || table->IsEmpty();
    const bool readOnly = GetReadOnlyApplet();
    l.RemoveButton->setEnabled(!empty && !readOnly);
    // Row selection and editing exclude each other, so all three options are removed before one of
    // the two sets is put back. An empty list gets row selection, which leaves no cell editor open
    // without a record.
    TDBGridOptions options = l.Grid->Options() - TDBGridOptions{dgEditing, dgAlwaysShowEditor, dgRowSelect};
    const bool rows = empty || readOnly;
    options = options + (rows ? TDBGridOptions{dgRowSelect} : TDBGridOptions{dgEditing, dgAlwaysShowEditor});
    l.Grid->SetOptions(options);
    l.Grid->SetReadOnly(rows);
    // The From applet's grids take the focus when their page is shown.
    if (!empty && DataModule->Kind.CentreIsDemand && list == ActiveList() && isActiveWindow() && l.Grid->isEnabled())
      l.Grid->setFocus();
  }
  // Typing in a cell leaves the published keys alone, so only a change of row refreshes the
  // details.
  if (!field) RefreshContext();
}

// ---- filters

int TOVAllocationForm::ChosenType() const {
  const int index = FilterTypeComboBox->ItemIndex();
  // No choice gives 0, which is not among the values of either kind and so stands for no type
  // filter.
  return index >= 0 && index < int(FilterTypeValues.size()) ? FilterTypeValues[size_t(index)] : 0;
}

bool TOVAllocationForm::AreFiltersEmpty() {
  return FilterTypeComboBox->Text().isEmpty() && FilterHorizonDurationEdit->AsSeconds() == 0 &&
         FilterPartnerButtonEdit->Text().isEmpty() && FilterWarehouseSiteButtonEdit->Text().isEmpty();
}

void TOVAllocationForm::FilterChange() {
  if (m_loading || m_destroying) return;
  // Clearing the duration text counts as a horizon of 0, which means no date filter.
  if (FilterHorizonDurationEdit->Text().trimmed().isEmpty()) FilterHorizonDurationEdit->SetValue(0);
  const int type = ChosenType();
  // At most one of the two edits is enabled. In the From applet type 3 enables the partner and
  // type 4 the warehouse; type 1 enables neither. Text in an edit that gets disabled stays there,
  // but is passed over when the filters are applied.
  FilterPartnerButtonEdit->SetEnabled(type == Kind.PartnerValue);
  FilterWarehouseSiteButtonEdit->SetEnabled(type == Kind.WarehouseValue);
  ApplyButton->setEnabled(true);
  ClearButton->setEnabled(!AreFiltersEmpty());
}

// Empties the controls without touching the table, which keeps its filter until Apply is pressed.
// Apply is enabled for that reason, and both buttons are set last, after any changes the resets
// above cause in them.
void TOVAllocationForm::ClearSpeedButtonClick() {
  FilterTypeComboBox->SetItemIndex(-1);
  FilterHorizonDurationEdit->SetValue(0);
  for (TOVButtonEdit* edit : {FilterPartnerButtonEdit, FilterWarehouseSiteButtonEdit}) {
    edit->SetText(QString());
    edit->SetEnabled(false);
  }
  ApplyButton->setEnabled(true);
  ClearButton->setEnabled(false);
}

void TOVAllocationForm::FilterButtonEditClick(TOVButtonEdit* edit) {
  TOVDBLookupDialog* dialog = edit == FilterPartnerButtonEdit ? FilterPartnerLookupDialog : FilterWarehouseSiteLookupDialog;
  TDataSet* table = dialog->Get_DataSet();
  // The lookup table is opened on first use and stays open for later clicks.
  if (table && !table->Active()) table->Open();
  if (!dialog->Execute()) return;
  const OleVariant value = dialog->Get_FocusedValue();
  edit->SetText(value.IsNull() || value.IsEmpty() ? QString() : value.ToString());
}

// Returns whether the key may go through. Where typing is not allowed, Backspace (0x08) and Delete
// (0x7F) clear the whole code and other keys are discarded, so the edit holds a chosen code or
// nothing.
bool TOVAllocationForm::FilterEditKeyPress(TOVButtonEdit* edit, QChar key) {
  if (Kind.TypingAllowed) return true;
  if (key == QChar(0x08) || key == QChar(0x7F)) edit->SetText(QString());
  return false;
}

void TOVAllocationForm::ApplySpeedButtonClick() {
  size_t filtered = 0;
  while (filtered < Lists.size() && !Kind.Lists[filtered].Filtered) ++filtered;
  // Does nothing when no list has filters or its data source has no table yet.
  if (filtered == Lists.size() || !Lists[filtered].Source->DataSet()) return;
  TOVTable& table = *ListTable(filtered);
  TOVTable& centre = *DataModule->CentreTable_;
  // Remembered before closing, as it decides below whether the table is opened again.
  const bool wasOpen = table.Active();
  const QString other = QString::fromLatin1(DataModule->Kind.OtherPointer()) + u'.';
  // The table is closed while its filter is rebuilt from nothing, so conditions from an earlier
  // Apply do not pile up.
  table.Close();
  table.Filter().Clear();
  const OleVariant onHand(Map(QStringLiteral("U_TBOTransactionType"), 8));
  // The From applet shows on-hand allocations on a page of their own, so they are kept out of this
  // list whichever type is chosen.
  if (DataModule->Kind.CentreIsDemand) AddOVFilter(table, other + QStringLiteral("type"), ovapicoNotEqual, onHand);
  if (const int type = ChosenType())
    AddOVFilter(table, other + QStringLiteral("type"), ovapicoEqual,
                OleVariant(Map(QStringLiteral("U_TBOTransactionType"), type)));
  const int32_t horizon = FilterHorizonDurationEdit->AsSeconds();
  TField* centreDate = centre.Active() && !centre.IsEmpty() ? centre.FindField(QString::fromLatin1(Kind.DateField)) : nullptr;
  // The horizon needs a date to be measured from; without a centre record or with a null date it
  // is left out.
  if (horizon != 0 && centreDate && !centreDate->IsNull()) {
    const QString dateField = other + QString::fromLatin1(DataModule->Kind.CentreIsDemand ? "actualDate" : "date");
    // Dividing as double keeps part days: 43200 seconds give 0.5, where whole numbers would give
    // 0. With 172800 seconds and a centre date of 10 March the two conditions below admit 8 to 12
    // March, ends included.
    const double days = double(horizon) / kDaySeconds;
    const TDateTime date = centreDate->AsDateTime();
    AddOVFilter(table, dateField, ovapicoGreaterOrEqual, OleVariant::FromDate(date - days));
    AddOVFilter(table, dateField, ovapicoLessOrEqual, OleVariant::FromDate(date + days));
  }
  // The code the edit shows is the one the user chose (or typed).
  for (TOVButtonEdit* edit : {FilterPartnerButtonEdit, FilterWarehouseSiteButtonEdit})
    if (edit->Enabled() && !edit->Text().isEmpty())
      AddOVFilter(table, other + QStringLiteral("source"), ovapicoEqual, OleVariant(edit->Text()))->ExactMatch = true;
  // Also opens a table that was closed if the centre has a record set to show; with both closed
  // there is nothing to list.
  if (wasOpen || centre.Active()) table.Open();
  ApplyButton->setEnabled(false);
  ClearButton->setEnabled(!AreFiltersEmpty());
}

// ---- editing

void TOVAllocationForm::AllocationsDBGridKeyPress(size_t list, QChar key) {
  TOVReportDBGrid* grid = Lists[list].Grid;
  TOVTable* table = ListTable(list);
  TField* field = grid->SelectedField();
  // Enter in the allocation's own quantity sends the edit at once, without leaving the row. In
  // other columns, or with no edit open, the key has no effect here.
  if (key == QChar(0x0D) && field && field->FieldName() == u"quantity" &&
      (table->State() == dsEdit || table->State() == dsInsert))
    PostQuantity(*table);
}

// Swallows the silent EAbort alone, which is the normal end of a post here. Other exceptions still
// reach the caller.
void TOVAllocationForm::PostQuantity(TOVTable& table) {
  // The module aborts every post once it has sent the quantity to the server.
  try {
    table.Post();
  } catch (const EAbort&) {
  }
}

void TOVAllocationForm::RemoveButtonClick(size_t list) {
  TOVTable& table = *ListTable(list);
  // Checked here as well as through the button's enabled state, because UserPreferencesChange
  // enables the button without looking at the rows.
  if (!table.Active() || table.IsEmpty()) return;
  if (Lists[list].Grid->isVisible() && Lists[list].Grid->isEnabled()) Lists[list].Grid->setFocus();
  // A link is removed by setting its quantity to 0 and posting that, not by deleting the row, so
  // it takes the same way to the server as an ordinary edit.
  TField* quantity = table.FieldByName(QStringLiteral("quantity"));
  if (table.State() == dsEdit || table.State() == dsInsert) {
    // A row being edited loses its link too: 0 is posted.
    quantity->SetAsFloat(0);
    PostQuantity(table);
  } else if (quantity->AsFloat() > 0) {
    // Reached only for a quantity above 0; a row already at 0 has no link to remove and sends
    // nothing.
    table.Edit();
    quantity->SetAsFloat(0);
    PostQuantity(table);
  }
}

// The standard entries are filled in when the menu opens, from the grid of the list then showing.
void TOVAllocationForm::MenuPopup(TPopupMenu* menu) {
  Lists[ActiveList()].Grid->FillDefaultMenuItems(true);
  FillAutoNavPopupMenu(menu, nullptr, false, nullptr, nullptr);
  FillMasterDetailPopupMenu(menu, nullptr);
}

// ---- state

void TOVAllocationForm::ApplyReadOnly() {
  const bool readOnly = GetReadOnlyApplet();
  for (size_t i = 0; i < Lists.size(); ++i) {
    TList& l = Lists[i];
    l.RemoveButton->SetVisible(!readOnly);
    TDBGridOptions options = l.Grid->Options() - TDBGridOptions{dgEditing, dgAlwaysShowEditor, dgRowSelect};
    options = options + (readOnly ? TDBGridOptions{dgRowSelect} : TDBGridOptions{dgEditing, dgAlwaysShowEditor});
    l.Grid->SetOptions(options);
    l.Grid->SetReadOnly(readOnly);
  }
}

void TOVAllocationForm::TransactionReadOnlyChanged() {
  TOVDataAppletForm::TransactionReadOnlyChanged();
  // The change can arrive before AfterConstruction has made the module; that method applies the
  // state itself.
  if (DataModule) ApplyReadOnly();
}

void TOVAllocationForm::UserPreferencesChange() {
  TOVDataAppletForm::UserPreferencesChange();
  if (!DataModule) return;
  const bool readOnly = GetReadOnlyApplet();
  for (TList& l : Lists) l.RemoveButton->setEnabled(!readOnly);
  QString unit = Preference(COVPrefDisplayUnit);
  // An empty preference or the value b selects the automatic unit.
  if (unit.isEmpty() || unit == QStringLiteral("b")) unit = QString::fromUtf16(PrefDurUnitString[ovduAuto]);
  const QString precision = Preference(COVPrefDisplayPrecision);
  // Two decimals are used without a preference; text that is not a number becomes 0 through toInt.
  Precision = precision.isEmpty() ? 2 : precision.toInt();
  DataModule->SetPrecision(Precision);
  // The handler is taken off while unit and precision change, since reformatting the duration is
  // not a new filter and must not enable Apply. It is set to null explicitly because a moved-from
  // handler need not be empty.
  const TNotifyEvent change = std::move(FilterHorizonDurationEdit->OnChange);
  FilterHorizonDurationEdit->OnChange = nullptr;
  FilterHorizonDurationEdit->SetDurUnit(GetStrToDurUnit(unit));
  FilterHorizonDurationEdit->SetDurPrecision(uint16_t(Precision));
  FilterHorizonDurationEdit->OnChange = change;
}

void TOVAllocationForm::SaveClassContext() {
  TOVDataAppletForm::SaveClassContext();
  PersistGridColumnsInfoEx(this, ColumnChooser);
  // The key for the top panel comes from the kind, while the filter panel's key is the same text
  // in both applets.
  WritePersistentProperty(QString::fromLatin1(Kind.TopShrinkedKey), OleVariant(TopPanel->Shrinked()));
  WritePersistentProperty(QStringLiteral("FilterCriteriaShrinked"), OleVariant(FilterCriteriaShrinkPanel->Shrinked()));
}

void TOVAllocationForm::LoadClassContext() {
  TOVDataAppletForm::LoadClassContext();
  RestoreGridColumnsInfoEx(this, ColumnChooser);
  // Panels start shrunk unless the stored value says otherwise. False in any letter case or 0
  // opens the panel; a missing value, a null or other text leaves it shrunk.
  auto shrinked = [this](const char* key) {
    const OleVariant value = ReadPersistentPropertyWithDefault(QString::fromLatin1(key), OleVariant(true));
    return value.IsNull() || value.IsEmpty() ||
           (value.ToString().compare(QStringLiteral("false"), Qt::CaseInsensitive) != 0 &&
            value.ToString() != QStringLiteral("0"));
  };
  TopPanel->SetShrinked(shrinked(Kind.TopShrinkedKey));
  FilterCriteriaShrinkPanel->SetShrinked(shrinked("FilterCriteriaShrinked"));
}
