// The Supply Plan applet: its window, what it keeps per user, page changes, preferences.
//
// - `TOVSupplyPlanForm` builds its window in code: `FiltersShrnkPnl` (tabs "Item Filters", "Order Filters", "Date
//   Filters", Apply and Clear) above `GridsPgCntrl`, six pages in page-index order (`TOVSupplyPlanPage`), each a
//   `TOVReportDBGrid` over its `TDataSource`, with a `TOVTableSorter` (the status columns sort by their server
//   path), a `TOVUDFAdder` (not on the co-product page) and a navigator above the four editable grids. Each grid's
//   design columns are one table (`ColumnsOf`: path and marks B button, R read-only, S shaded $02E6E6E6), also the
//   column selector's default layout (`ColumnChooserDialog`, six tabs). `AfterConstruction` makes
//   `TOVSupplyPlanDM`, adds the six toolbar buttons (disabled; their actions come later), binds the sources to the
//   order tables and the status lookups (the actual plan's three-entry list with the enumeration's texts, else the
//   scenario enumeration, base id 150), opens the active page's table, fills the status list (`TOVSOStatusData` per
//   item, owned by the form) and sets the dates to today.
//
// - Kept per user: `SupplyPlanIniOut` (`HasPersistentProperties`) holds `FiltersShrnkPnl` Shrinked, `GridsPgCntrl`
//   ActivePage (restored before the data module opens the active page's table) and the bounds of fifteen lookup
//   dialogs (50, 50, 500, 500 by default). All seventeen lookup dialogs are made in the constructor from one table
//   (`LookupSpecs`: the eight of the filter edits and the nine behind the grid cells, which are not wired to cells)
//   so that the persistent properties find them; `AfterConstruction` binds their data sets, and all but the
//   supplier filter dialog open their data set before showing (`DBLkpDlgBeforeExecute`). The class context keeps
//   the six grids' column layouts through the column chooser: `SaveClassContext` clears the history key first (the
//   persistent properties are written after it in `BeforeClose`), `LoadClassContext` first brings the layouts up to
//   the grids' columns (the user-defined ones come after construction), restores them and disables both filter
//   buttons. The sorters of pages 0 to 3 sort inside the busy state; a click on the header panel above an editable
//   grid (`PurchaseHeaderPnl`, ...) focuses the grid when it is enabled.
// - Page change: `EnableFilterControls` applies the 22-row enable table (an edit that hangs on a check box is
//   enabled only with its box checked; group boxes pass the state to their children), then the page's table opens.
//   Entering a date or lateness edit remembers it; leaving it, and Apply, run `FilterControlChange` for it, which
//   keeps the ranges ordered and sets the buttons. The buyer/planner and supplier edits take no typing; Backspace
//   and Delete clear them (the buyer/planner also its record id); Tab moves on. A confirmed filter lookup clears
//   the edit, then reads the focused key (empty for null); a failure in a filter lookup shows the "Debug-Only
//   Message" box, while a supplier that cannot be read just leaves its edit empty.
// - `UserPreferencesChange`: precision (preference 3, 2 when no number) and duration unit (preference 4, "a" when
//   unknown) go to the data module; controls with a font of their own then take the applet's font face.

#include "plugins/supplymanagement/OVSupplyPlan_FRM.h"

#include <QtCore/QDate>
#include <QtCore/QScopedValueRollback>
#include <QtGui/QKeyEvent>

#include "charts/OVReportDBGrid_CMP.h"
#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVCheckList_CMP.h"
#include "controls/OVDateTimeEdit.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "controls/OVShrinkPanel_CMP.h"
#include "controls/OVUnitEdit_CMP.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "data/OVFilter_CMP.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "pickers/OVTableSorter_CMP.h"
#include "pickers/OVUDFAdder_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/extras/IniOut.h"
#include "platform/vcl/Help.h"
#include "plugins/supplymanagement/OVSupplyPlan_DM.h"

namespace {

// Registered during static initialisation, before main runs. The callback receives a plain
// TComponent, and the static_cast holds because it is registered against this form's own class.
// Left and Top are read back and passed on, so only the size changes, to 760 by 520.
const TFormResourceRegistration supplyPlanResource(TOVSupplyPlanForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVSupplyPlanForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 760, 520);
  form.SetCaption(QStringLiteral("Supply Plan"));
});
const TOVDataAppletClassRegistration<TOVSupplyPlanForm> supplyPlanOperations;

// Red, green and blue are all E6, so the channel order of TColor makes no difference to the shade.
constexpr TColor ShadedColor = TColor(0x02E6E6E6);

// Column marks: B the cell shows an ellipsis button, R read-only, S shaded.
struct TOVColumnSpec {
  // Marks are tested letter by letter with contains, so "RS" and "SR" mean the same and an empty
  // string means a plain editable column. A null Title leaves the caption to the column itself,
  // whereas TOVLookupSpec uses an empty string for that.
  const char* Path;
  const char* Marks = "";
  const char* Title = nullptr;
};

// Each of the six column lists uses this one path, so an edit here moves the project column of all
// the grids together.
const char* const ProjectCode = "warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code";

using TOVColumnList = std::vector<TOVColumnSpec>;

// The design-time columns of the six grids, in page order.
const TOVColumnList& ColumnsOf(int page) {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid. The lists must stand in the order of TOVSupplyPlanPage, as the page number is used
  // directly as the index, without a range check: 0 is purchase and 5 substitution. Within a list,
  // the order is the default order of the grid's columns.
  static const std::array<TOVColumnList, spPageCount> columns = {{
      {{"warehouseItemP.warehouseP.siteP.code", "B"}, {"warehouseItemP.warehouseP.code"}, {ProjectCode},
       {"warehouseItemP.code", "B"}, {"warehouseItemP.description"}, {"StatusLkp"}, {"code", "RS"},
       {"supplierBuyFromP.code", "B"}, {"supplierShipFromP.code", "B"}, {"purchasePrice", "S"}, {"quantity"},
       {"qtySupplied", "S"}, {"totalQty", "S"}, {"warehouseItemP.UOM", "S"}, {"dueDate", "B"},
       {"SOChangeRcmPV.Count()", "S"}, {"userPriority"}, {"planningPriority"}, {"dueOrderDate"},
       {"plannedOrderDate"}, {"plannedEndDate", "R"}, {"requestedDate", "R"}, {"lateness"}, {"targetDate"},
       {"warehouseItemP.planningWarehouseItemGroupP.code"}, {"plannedDeliveryDate"}, {"confirmedDeliveryDate"},
       {"changedDeliveryDate"}},
      {{"warehouseItemP.warehouseP.siteP.code", "B"}, {"warehouseItemP.warehouseP.code"}, {ProjectCode},
       {"warehouseItemP.code", "B"}, {"warehouseItemP.description"}, {"StatusLkp"}, {"warehouseItemP.ERPItemType"},
       {"sourcingProcessP.code", "B"}, {"code", "RS"}, {"quantity"}, {"qtyInProcess", "S"}, {"qtySupplied", "S"},
       {"totalQty", "S"}, {"warehouseItemP.UOM", "S"}, {"planningPriority", "R", "Inherited Priority"},
       {"dueStartDate", "RS"}, {"dueDate", "B"}, {"plannedStartDate", "RS"}, {"plannedEndDate", "RS"},
       {"requestedDate"}, {"lateness", "S"}, {"SOChangeRcmPV.Count()", "S"}, {"userPriority"}, {"targetDate"},
       {"warehouseItemP.planningWarehouseItemGroupP.code"}},
      {{"warehouseItemP.warehouseP.siteP.code", "B"}, {"warehouseItemP.warehouseP.code", "B"},
       {"warehouseItemDistributionOriginP.siteP.code", "B"}, {"warehouseItemDistributionOriginP.warehouseP.code", "B"},
       {ProjectCode}, {"warehouseItemP.code", "B"}, {"warehouseItemP.description"}, {"StatusLkp"}, {"code", "RS"},
       {"quantity"}, {"qtySupplied", "S"}, {"qtyToShip", "S"}, {"qtyInProcess", "S"}, {"totalQty", "S"},
       {"warehouseItemP.UOM", "S"}, {"userPriority"}, {"planningPriority", "R"}, {"transferTime"},
       {"dueStartDate", "RS"}, {"dueDate", "B"}, {"plannedStartDate", "RS"}, {"plannedEndDate", "RS"},
       {"requestedDate"}, {"lateness", "S"}, {"SOChangeRcmPV.Count()", "S"}, {"targetDate"},
       {"warehouseItemP.planningWarehouseItemGroupP.code"}},
      {{"warehouseItemP.warehouseP.siteP.code"}, {"warehouseItemP.warehouseP.code"}, {ProjectCode},
       {"warehouseItemP.code", "B"}, {"warehouseItemP.description"}, {"code"}, {"dueDate", "B"}, {"requestedDate"},
       {"quantity"}, {"comment"}, {"warehouseItemP.planningWarehouseItemGroupP.code"}},
      {{"orderP.warehouseItemP.warehouseP.siteP.code"}, {"warehouseItemP.warehouseP.code"}, {ProjectCode},
       {"warehouseItemP.code"}, {"warehouseItemP.description"}, {"warehouseItemP.UOM"}, {"quantity"},
       {"orderP.warehouseItemP.code"}, {"orderP.[BOSupplyOrder].code"}, {"MOStatusLkp"}, {"SOStepP.code"},
       {"plannedDate"}, {"warehouseItemP.planningWarehouseItemGroupP.code"}},
      {{"warehouseItemP.warehouseP.siteP.code", "B"}, {"warehouseItemP.warehouseP.code"}, {ProjectCode},
       {"warehouseItemP.code", "B"}, {"warehouseItemP.description"}, {"StatusLkp"}, {"sourcingProcessP.code", "B"},
       {"code", "RS"}, {"quantity"}, {"qtyInProcess", "S"}, {"qtySupplied", "S"}, {"totalQty", "S"},
       {"warehouseItemP.UOM", "S"}, {"planningPriority", "R"}, {"dueStartDate", "RS"}, {"dueDate", "B"},
       {"plannedStartDate", "RS"}, {"plannedEndDate", "RS"}, {"requestedDate"}, {"lateness", "S"},
       {"SOChangeRcmPV.Count()", "S"}, {"warehouseItemSubstitutForP.uniqueCode"}, {"userPriority", "R"},
       {"targetDate"}, {"warehouseItemP.planningWarehouseItemGroupP.code"}},
  }};
  return columns[size_t(page)];
}

// One row drives everything CreatePages builds for a page. Empty strings act as switches: without
// a Navigator the page gets no header panel and its grid is read-only, without a UDFAdder no adder
// is made, without a StatusField SetUpStatusColumns skips the page, and without a StatusSortPath
// the sorter gets no substitute.
struct TOVPageSpec {
  const char* Sheet;
  const char* Caption;
  const char* Grid;
  const char* Source;
  const char* Sorter;
  const char* Navigator;  // empty: read-only page
  const char* HeaderPanel;
  const char* UDFAdder;   // empty: none
  const char* StatusField;
  const char* StatusSortPath;
  const char* ChooserTab;
};

// The rows must follow TOVSupplyPlanPage, like the lists in ColumnsOf and the table array in
// AfterConstruction. A row moved in one place but not in the others would pair a grid with another
// page's columns or data.
const TOVPageSpec Pages[spPageCount] = {
    {"PurchaseTbSht", "Purchase Orders", "PurchaseDBGrd", "PurchaseOrderDtSrc", "PurchaseTblSrtr", "PurchaseDBNvgtr",
     "PurchaseHeaderPnl", "PurchaseOrderUDFAdr", "StatusLkp", "status", "Purchase Orders"},
    {"ManufacturingTbSht", "Manufacturing Orders", "ManufacturingDBGrd", "ManufacturingOrderDtSrc",
     "ManufacturingTblSrtr", "ManufacturingDBNvgtr", "ManufacturingHeaderPnl", "ManufacturingOrderUDFAdr", "StatusLkp",
     "status", "Manufacturing Orders"},
    {"DistributionTbSht", "Distribution Orders", "DistributionDBGrd", "DistributionOrderDtSrc", "DistributionTblSrtr",
     "DistributionDBNvgtr", "DistributionHeaderPnl", "DistributionOrderUDFAdr", "StatusLkp", "status",
     "Distribution Orders"},
    {"WarehouseTbSht", "Warehouse Orders", "WarehouseOrdersDBGrd", "WarehouseOrderDtSrc", "WarehouseOrderTblSrtr", "",
     "", "WarehouseOrderUDFAdr", "", "", "Warehouse Orders"},
    {"ByProductsTbSht", "Coproducts/By-Products", "ByProductsDbGrd", "ByProductTransactionsDtSrc", "ByProductsTblSrtr",
     "", "", "", "MOStatusLkp", "orderP.[BOSupplyOrder].[BOPlannedSupplyOrder].[BOManufacturingOrder].status",
     "By-Products"},
    {"SubstitutionTbSht", "Substitution Orders", "SubstitutionDBGrd", "SubstitutionOrderDtSrc", "SubstitutionTblSrtr",
     "SubstitutionDBNvgtr", "SubstitutionHeaderPnl", "SubstitutionUDFAdr", "StatusLkp", "", "Substitution Orders"},
};

// The lookup dialogs of the form: those of the filter edits, then those
// behind the grid cells. Columns are field paths with a title (empty: the
// field's label).
struct TOVLookupSpec {
  // A pointer to member, so one static table can serve every instance of the form:
  // CreateLookupDialogs stores the new dialog through it, and BindLookupDialogs finds the dialog
  // again the same way.
  TOVDBLookupDialog* TOVSupplyPlanForm::*Dialog;
  const char* Name;
  const char* Caption;
  // Also a pointer to member, because the dialogs are made in the constructor, when there is no
  // data module yet. It is resolved in BindLookupDialogs, once AfterConstruction has created the
  // module.
  TOVTable* TOVSupplyPlanDM::*DataSet;
  std::vector<std::pair<const char*, const char*>> Columns;
  // The two distribution origin lookups replace the default, as their rows reach the code through
  // a reference: siteP.code and warehouseP.code.
  const char* KeyField = "code";
  // False for the planning item group and supplier filter dialogs. CreatePersistentProperties
  // passes over these, so they open without remembered bounds.
  bool KeepsBounds = true;  // its bounds are a persistent property
};

// The table is walked three times: to create the dialogs, to bind their data sets and to list
// their remembered bounds. A new row is therefore enough for all three, provided the form has a
// member for the dialog and the data module one for the table.
const std::vector<TOVLookupSpec>& LookupSpecs() {
  using F = TOVSupplyPlanForm;
  using M = TOVSupplyPlanDM;
  static const std::vector<TOVLookupSpec> specs = {
      {&F::SiteFilterDBLkpDlg, "SiteFilterDBLkpDlg", "Site Selector", &M::LkpSiteTbl_,
       {{"code", ""}, {"description", ""}}},
      {&F::WarehouseFilterDBLkpDlg, "WarehouseFilterDBLkpDlg", "Warehouse Selector", &M::LkpWarehouseFilterTbl_,
       {{"code", ""}}},
      {&F::ItemFilterDBLkpDlg, "ItemFilterDBLkpDlg", "Item Selector", &M::LkpItemTbl_, {{"code", ""}}},
      {&F::PWIGDBLookupDialog, "PWIGDBLookupDialog", "Planning WIG Selector", &M::LkpPWIGTable,
       {{"code", ""}, {"description", ""}}, "code", false},
      {&F::ProjectFilterLkpDlg, "ProjectFilterLkpDlg", "Project Selector", &M::LkpProjectTbl_,
       {{"code", ""}, {"description", ""}}},
      {&F::OrderFilterDBLkpDlg, "OrderFilterDBLkpDlg", "Supply Order Selector", &M::LkpSupplyOrderTbl_,
       {{"code", ""}, {"ClsLkp", "Type"}}},
      {&F::BuyerPlannerFilterLkpDlg, "BuyerPlannerFilterLkpDlg", "Buyer/Planner Selector", &M::LkpBuyerPlannerTbl_,
       {{"code", ""}, {"description", ""}}},
      {&F::SupplierFilterLkpDlg, "SupplierFilterLkpDlg", "Supplier Selector", &M::LkpSupplierTbl_,
       {{"code", ""}, {"description", ""}}, "code", false},
      {&F::SiteDBLkpDlg, "SiteDBLkpDlg", "Site Selector", &M::LkpMasterSiteTbl_, {{"code", ""}, {"description", ""}}},
      {&F::WarehouseDBLkpDlg, "WarehouseDBLkpDlg", "Warehouse Selector", &M::LkpDetailWarehouseTbl_,
       {{"code", ""}, {"description", ""}, {"siteP.code", ""}}},
      {&F::WarehouseSKUItemDBLkpDlg, "WarehouseSKUItemDBLkpDlg", "SKU Item Selector", &M::LkpDetailWarehouseSKUItemTbl_,
       {{"code", ""}, {"description", ""}, {"siteP.code", ""}, {"warehouseP.code", ""},
        {"[BOProjectWarehouseSKUItem].projectP.code", ""}}},
      {&F::WarehouseItemDBLkpDlg, "WarehouseItemDBLkpDlg", "Item Selector", &M::LkpDetailWarehouseItemTbl_,
       {{"code", "Code"}, {"description", "Description"}, {"siteP.code", "Site"}, {"warehouseP.code", "Warehouse"},
        {"[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code", "Project"}}},
      {&F::BuyFromSupplierDBLkpDlg, "BuyFromSupplierDBLkpDlg", "Supplier Selector", &M::LkpBuyFromSupplierTbl_,
       {{"code", ""}, {"description", ""}}},
      {&F::ShipFromSupplierDBLkpDlg, "ShipFromSupplierDBLkpDlg", "Supplier Selector", &M::LkpShipFromSupplierTbl_,
       {{"code", ""}, {"description", ""}}},
      {&F::SourceProcessDbLkpDlg, "SourceProcessDbLkpDlg", "Sourcing Process Selector",
       &M::LkpManufacturingProcessTbl_, {{"code", ""}, {"description", ""}}},
      {&F::OrgSiteByItemDBLkpDlg, "OrgSiteByItemDBLkpDlg", "Site Selector", &M::LkpDistOriginSiteTbl_,
       {{"siteP.code", ""}, {"siteP.description", ""}}, "siteP.code"},
      {&F::OrgWarehouseByItemDBLkpDlg, "OrgWarehouseByItemDBLkpDlg", "Distribution Origin Selector:",
       &M::LkpDistOriginWarehouseTbl_, {{"warehouseP.code", ""}, {"warehouseP.description", ""}, {"siteP.code", ""}},
       "warehouseP.code"},
  };
  return specs;
}

// The three composite edits have an enabling method of their own and are tested first. Labels,
// check boxes, lists and group boxes fall through to the Qt widget's setEnabled.
void SetControlEnabled(TControl* control, bool enabled) {
  if (auto* edit = dynamic_cast<TOVButtonEdit*>(control)) edit->SetOVEnabled(enabled);
  else if (auto* unit = dynamic_cast<TOVUnitEdit*>(control)) unit->SetEnabled(enabled);
  else if (auto* date = dynamic_cast<TOVDateTimeEdit*>(control)) date->SetEnabled(enabled);
  else control->Widget()->setEnabled(enabled);
}

// TDateTime counts days from 30 December 1899, so 1 January 1900 gives 2. The result is a whole
// number, which means midnight at the start of the day, with no time part to upset comparisons
// between the date edits.
TDateTime Today() { return TDateTime(QDate(1899, 12, 30).daysTo(QDate::currentDate())); }

// The controls with a font of their own take the form's face, keeping their size and style
// (their colours live in their palettes).
void ShareFontFace(QWidget& form) {
  const QString face = form.font().family();
  // Qt sets WA_SetFont on a widget that was given a font explicitly. The others inherit the form's
  // font and need no help. The family comparison spares controls that already match a needless
  // font change.
  for (QWidget* control : form.findChildren<QWidget*>())
    if (control->testAttribute(Qt::WA_SetFont) && control->font().family() != face) {
      QFont own = control->font();
      own.setFamily(face);
      control->setFont(own);
    }
}

}  // namespace

// The order of the steps matters. FillEnableTable copies the control pointers, so the filter panel
// must exist by then, and the persistent properties refer by name to the panel, the pages and the
// dialogs made before them. Nothing here may touch DataModule, which AfterConstruction creates.
TOVSupplyPlanForm::TOVSupplyPlanForm(const TOVContainedFormArgs& args)
    : TOVDataAppletForm(args), m_creationFlags(args.Infos.IsEmpty() ? QString() : args.Infos.ToString()) {
  ::SetHelpContext(this, 6020);
  AppletBackPnl = MakeControl<TPanel>(this, this, QStringLiteral("AppletBackPnl"));
  AppletBackPnl->SetAlign(alClient);
  CreateFilterPanel();
  CreatePages();
  FillEnableTable();
  CreateLookupDialogs();
  CreatePersistentProperties();
}

// The status objects go before the list, whose items let go of them first.
TOVSupplyPlanForm::~TOVSupplyPlanForm() {
  TStrings& items = OrderStatusChkLst->Items();
  for (int i = 0; i < items.Count(); ++i) items.SetObjects(i, nullptr);
  m_statusData.clear();
}

void TOVSupplyPlanForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  for (const char* name : {"BOBuyerPlanner", "BOItem", "BOProject", "BOSite", "BOSOStep", "BOSupplier", "BOWarehouse",
                           "BOSOStepSupplyTransaction", "BOPurchaseOrder", "BOProjectWarehouseSKUItem",
                           "BOManufacturingOrder", "BODistributionOrder", "BOManufacturingProcess",
                           "BOWarehouseSupplyOrder", "BOSubstitutionOrder"})
    list.Add(QString::fromLatin1(name), false, false);
}

void TOVSupplyPlanForm::RequiredFields(TOVRequiredFieldsList& list) {
  TOVDataAppletForm::RequiredFields(list);
  // The field behind the purchasePrice column of the purchase grid.
  list.Add(OleVariant(QStringLiteral("BOPurchaseOrder")), QStringLiteral("purchasePrice"), false);
}

// ---- the window

void TOVSupplyPlanForm::CreateFilterPanel() {
  FiltersShrnkPnl = MakeControl<TOVShrinkPanel>(this, AppletBackPnl, QStringLiteral("FiltersShrnkPnl"));
  FiltersShrnkPnl->SetBounds(0, 0, 760, 205);
  FiltersShrnkPnl->SetAlign(alTop);
  FiltersShrnkPnl->SetTitle(QStringLiteral("Filter Criteria"));
  // At the panel's right edge as it is now, whatever the applet's width at construction.
  const int right = FiltersShrnkPnl->ClientRect().Width();
  // Placed from the client width, which is read after the alignment has settled it. With a width
  // of 760 this button spans 700 to 723 and the Clear button 726 to 749, leaving a gap of 3. The
  // right anchor then keeps these distances when the panel is resized.
  ApplySpdBtn = MakeControl<TSpeedButton>(this, FiltersShrnkPnl, QStringLiteral("ApplySpdBtn"), right - 60, 30, 23, 22);
  ApplySpdBtn->SetHint(QStringLiteral("Apply Filter Criteria"));
  ApplySpdBtn->SetShowHint(true);
  ApplySpdBtn->SetAnchors(TAnchors{TAnchorKind::akTop, TAnchorKind::akRight});
  ClearSpdBtn = MakeControl<TSpeedButton>(this, FiltersShrnkPnl, QStringLiteral("ClearSpdBtn"), right - 34, 30, 23, 22);
  ClearSpdBtn->SetHint(QStringLiteral("Clear Filter Criteria"));
  ClearSpdBtn->SetShowHint(true);
  ClearSpdBtn->SetAnchors(TAnchors{TAnchorKind::akTop, TAnchorKind::akRight});
  ApplySpdBtn->setEnabled(false);
  ClearSpdBtn->setEnabled(false);

  // In spite of its name this is the page control that holds all three filter tabs, not a single
  // sheet.
  ItemFiltersTbSht =
      MakeControl<TPageControl>(this, FiltersShrnkPnl, QStringLiteral("ItemFiltersTbSht"), 4, 24, 690, 176);
  auto tab = [&](const char* name, const char* caption) {
    auto* sheet = new TTabSheet(this);
    sheet->SetName(QString::fromLatin1(name));
    sheet->SetPageControl(ItemFiltersTbSht);
    sheet->SetCaption(QString::fromLatin1(caption));
    return sheet;
  };
  TTabSheet* items = tab("ItemFiltersTab", "Item Filters");
  TTabSheet* orders = tab("OrderFiltersTab", "Order Filters");
  TTabSheet* dates = tab("DateFiltersTab", "Date Filters");

  // Makes a label and its edit as a pair: the label is handed back through the reference, the edit
  // as the result. The label sits 4 lower to line up with the text, and the edit starts 145 to the
  // right. With left 8 the edit begins at 153, the same place as the status list on the order tab.
  auto labelled = [&](QWidget* parent, const QString& base, const char* caption, TLabel*& label, int left, int top,
                      const QString& editName) {
    label = MakeControl<TLabel>(this, parent, base, left, top + 4, 140, 13);
    label->SetCaption(QString::fromLatin1(caption));
    return MakeControl<TOVButtonEdit>(this, parent, editName, left + 145, top, 170, 21);
  };
  // Rows are 26 apart, at 8, 34, 60 and 86. Edits are 21 high, so the last row ends at 107, inside
  // the 176 high page control.
  int row = 8;
  FromSiteBtnEdt = labelled(items, "FromSiteLbl", "From Site:", FromSiteLbl, 8, row, "FromSiteBtnEdt");
  FromWarehouseBtnEdt =
      labelled(items, "FromWarehouseLbl", "From Warehouse:", FromWarehouseLbl, 340, row, "FromWarehouseBtnEdt");
  row += 26;
  SiteBtnEdt = labelled(items, "SiteLbl", "Site/To Site:", SiteLbl, 8, row, "SiteBtnEdt");
  WarehouseBtnEdt =
      labelled(items, "WarehouseLbl", "Warehouse/To Warehouse:", WarehouseLbl, 340, row, "WarehouseBtnEdt");
  row += 26;
  ItemBtnEdt = labelled(items, "ItemLbl", "Item:", ItemLbl, 8, row, "ItemBtnEdt");
  PWigButtonEdit = labelled(items, "PWIGLabel", "Planning Item Group:", PWIGLabel, 340, row, "PWigButtonEdit");
  row += 26;
  BuyerPlannerBtnEdt =
      labelled(items, "BuyerPlannerLbl", "Buyer/Planner:", BuyerPlannerLbl, 8, row, "BuyerPlannerBtnEdt");
  ProjectBtnEdt = labelled(items, "ProjectLbl", "Project:", ProjectLbl, 340, row, "ProjectBtnEdt");

  OrderBtnEdt = labelled(orders, "OrderLbl", "Order:", OrderLbl, 8, 8, "OrderBtnEdt");
  OrderStatusLbl = MakeControl<TLabel>(this, orders, QStringLiteral("OrderStatusLbl"), 8, 38, 140, 13);
  OrderStatusLbl->SetCaption(QStringLiteral("Order Status:"));
  OrderStatusChkLst = MakeControl<TOVCheckList>(this, orders, QStringLiteral("OrderStatusChkLst"), 153, 36, 170, 90);
  TGroupBox* suppliers = SupplierFilterGroupBox =
      MakeControl<TGroupBox>(this, orders, QStringLiteral("SupplierFilterGroupBox"), 340, 4, 330, 80);
  suppliers->SetCaption(QStringLiteral("Supplier"));
  MakeControl<TLabel>(this, suppliers, QStringLiteral("SupplierBuyFromLbl"), 8, 24, 80, 13)
      ->SetCaption(QStringLiteral("Buy From"));
  SupplierBuyFromBtnEdt =
      MakeControl<TOVButtonEdit>(this, suppliers, QStringLiteral("SupplierBuyFromBtnEdt"), 100, 20, 200, 21);
  MakeControl<TLabel>(this, suppliers, QStringLiteral("SupplierShipFromLbl"), 8, 50, 80, 13)
      ->SetCaption(QStringLiteral("Ship From"));
  SupplierShipFromBtnEdt =
      MakeControl<TOVButtonEdit>(this, suppliers, QStringLiteral("SupplierShipFromBtnEdt"), 100, 46, 200, 21);

  // Each group is 220 wide. Placed at 8, 234 and, for lateness, 460, the three end at 228, 454 and
  // 680, which just fits the 690 wide page control.
  auto group = [&](const char* name, const char* caption, int left) {
    auto* box = MakeControl<TGroupBox>(this, dates, QString::fromLatin1(name), left, 4, 220, 80);
    box->SetCaption(QString::fromLatin1(caption));
    return box;
  };
  // The check box is a child of the group box, as is its date edit. Enable relies on this, since
  // it reaches both only by walking the group's controls.
  auto box = [&](TGroupBox* parent, const char* name, const char* caption, int top) {
    auto* check = MakeControl<TCheckBox>(this, parent, QString::fromLatin1(name), 8, top, 100, 17);
    check->SetCaption(QString::fromLatin1(caption));
    return check;
  };
  auto date = [&](TGroupBox* parent, const char* name, int top) {
    auto* edit = MakeControl<TOVDateTimeEdit>(this, parent, QString::fromLatin1(name), 110, top, 100, 21);
    edit->SetDisplayDateOnly(true);
    return edit;
  };
  DueDateGrpBx = group("DueDateGrpBx", "Due End Date", 8);
  DueDtFromChkBx = box(DueDateGrpBx, "DueDtFromChkBx", "From:", 22);
  DueDtFromDtTmEdt = date(DueDateGrpBx, "DueDtFromDtTmEdt", 20);
  DueDtToChkBx = box(DueDateGrpBx, "DueDtToChkBx", "To:", 50);
  DueDtToDtTmEdt = date(DueDateGrpBx, "DueDtToDtTmEdt", 48);
  PlannedDateGrpBx = group("PlannedDateGrpBx", "Planned End Date", 234);
  PlanDtFromChkBx = box(PlannedDateGrpBx, "PlanDtFromChkBx", "From:", 22);
  PlanDtFromDtTmEdt = date(PlannedDateGrpBx, "PlanDtFromDtTmEdt", 20);
  PlanDtToChkBx = box(PlannedDateGrpBx, "PlanDtToChkBx", "To:", 50);
  PlanDtToDtTmEdt = date(PlannedDateGrpBx, "PlanDtToDtTmEdt", 48);
  LatenessGrpBx = MakeControl<TGroupBox>(this, dates, QStringLiteral("LatenessGrpBx"), 460, 4, 220, 120);
  LatenessGrpBx->SetCaption(QStringLiteral("Lateness"));
  // Returns the edit and hands the check box back through the reference. The edit goes 20 below
  // its box: for tops 18 and 64 the edits are at 38 and 84, and the second ends at 105 in a group
  // 120 high. The pairing of box and edit is not stored here but spelled out in BoxOf.
  auto lateness = [&](const char* boxName, const char* caption, const char* editName, int top, TCheckBox*& check) {
    check = MakeControl<TCheckBox>(this, LatenessGrpBx, QString::fromLatin1(boxName), 8, top, 200, 17);
    check->SetCaption(QString::fromLatin1(caption));
    auto* edit = MakeControl<TOVUnitEdit>(this, LatenessGrpBx, QString::fromLatin1(editName), 24, top + 20, 120, 21);
    edit->SetUnitSymbol(QStringLiteral("d"));
    edit->SetUnitPos(uspRight);
    edit->SetUnitSpace(true);
    edit->SetIncrement(1);
    edit->SetPageSize(10);
    // Negative values are accepted, so a bound can lie on either side of zero.
    edit->SetMin(-1000000);
    edit->SetMax(1000000);
    return edit;
  };
  GreaterLatenessUntEdt = lateness("GreaterChkBx", "Greater than or Equal to:", "GreaterLatenessUntEdt", 18, GreaterChkBx);
  LowerLatenessUntEdt = lateness("LowerChkBx", "Less than or Equal to:", "LowerLatenessUntEdt", 64, LowerChkBx);
}

void TOVSupplyPlanForm::CreatePages() {
  PageControlLtPnl = MakeControl<TPanel>(this, AppletBackPnl, QStringLiteral("PageControlLtPnl"));
  PageControlLtPnl->SetAlign(alClient);
  NoDataLbl = MakeControl<TLabel>(this, PageControlLtPnl, QStringLiteral("NoDataLbl"), 8, 8, 400, 13);
  NoDataLbl->SetCaption(QStringLiteral("No data can be displayed for this selection."));
  GridsPgCntrl = MakeControl<TPageControl>(this, PageControlLtPnl, QStringLiteral("GridsPgCntrl"));
  GridsPgCntrl->SetAlign(alClient);

  // Made before the loop because every page adds its grid to it. The links, and with them the tabs
  // of the dialog, end up in page order.
  ColumnChooserDialog = new TOVColumnChooserDialog(this);
  ColumnChooserDialog->SetName(QStringLiteral("ColumnChooserDialog"));
  for (int page = 0; page < spPageCount; ++page) {
    const TOVPageSpec& spec = Pages[page];
    auto* sheet = new TTabSheet(this);
    // The sheet's name is what the persistent ActivePage entry holds, with PurchaseTbSht as its
    // default. Renaming a sheet here makes a stored value point to nothing.
    sheet->SetName(QString::fromLatin1(spec.Sheet));
    // Attaching the sheets in loop order makes the sheet index equal to the page number, which
    // ActivePageIndex and everything indexed by it depend on.
    sheet->SetPageControl(GridsPgCntrl);
    sheet->SetCaption(QString::fromLatin1(spec.Caption));
    Sheets[size_t(page)] = sheet;

    auto* source = new TDataSource(this);
    source->SetName(QString::fromLatin1(spec.Source));
    Sources[size_t(page)] = source;

    // Only pages with a navigator get a header panel. The read-only pages have no entry in
    // HeaderPanels or Navigators, so later code must test the navigator or stay with the editable
    // pages.
    if (*spec.Navigator) {
      auto* header = MakeControl<TPanel>(this, sheet, QString::fromLatin1(spec.HeaderPanel));
      header->SetBounds(0, 0, 200, 26);
      header->SetAlign(alTop);
      HeaderPanels[size_t(page)] = header;
      auto* navigator = MakeControl<TOVDBNavigator>(this, header, QString::fromLatin1(spec.Navigator), 2, 2, 100, 22);
      TNavButtonSet buttons{nbDelete, nbPost, nbCancel};
      // Substitution orders can be deleted, posted and cancelled from the navigator, but it offers
      // no button to insert one.
      if (page != spSubstitution) buttons.Include(nbInsert);
      navigator->SetVisible(buttons);
      navigator->SetDataSource(source);
      Navigators[size_t(page)] = navigator;
    }
    auto* grid = MakeControl<TOVReportDBGrid>(this, sheet, QString::fromLatin1(spec.Grid));
    grid->SetAlign(alClient);
    grid->SetDataSource(source);
    TDBGridOptions options = grid->Options() + TDBGridOptions{dgMultiSelect};
    // Editing is switched off twice for the pages without a navigator: here the cells lose their
    // in-place editor, and below the grid itself is made read-only.
    if (!*spec.Navigator) options = options - TDBGridOptions{dgEditing};
    grid->SetOptions(options);
    if (!*spec.Navigator) grid->SetReadOnly(true);
    for (const TOVColumnSpec& c : ColumnsOf(page)) {
      TColumn* column = grid->Columns().Add();
      column->SetFieldName(QString::fromLatin1(c.Path));
      column->SetWidth(80);
      const QString marks = QString::fromLatin1(c.Marks);
      // Each mark is independent of the others. For example "RS" on the purchase grid's code
      // column makes it read-only and shaded, and leaves the normal button style.
      if (marks.contains(u'B')) column->SetButtonStyle(cbsEllipsis);
      if (marks.contains(u'R')) column->SetReadOnly(true);
      if (marks.contains(u'S')) column->SetColor(ShadedColor);
      if (c.Title) column->Title().SetCaption(QString::fromLatin1(c.Title));
    }
    // Marks the columns as persistent, so the grid shows this list. With default columns it would
    // make one for each field of the data set as soon as that opens.
    grid->Columns().SetState(csCustomized);
    Grids[size_t(page)] = grid;
    // The navigator was created before the grid because its header panel sits on top, so the link
    // between the two can only be made now.
    if (*spec.Navigator) Navigators[size_t(page)]->SetGrid(grid);

    auto* sorter = new TOVTableSorter(this);
    sorter->SetName(QString::fromLatin1(spec.Sorter));
    // The status column shows a lookup field, which is worked out in the client and has no path of
    // its own to sort on. The substitute names the stored field instead: sorting on MOStatusLkp,
    // for instance, uses the status of the manufacturing order reached through orderP.
    if (*spec.StatusSortPath) {
      TOVSubstituteSort* sort = sorter->SubstituteSorts().Add();
      sort->FieldName = QString::fromLatin1(spec.StatusField);
      sort->SubstituteFieldName = QString::fromLatin1(spec.StatusSortPath);
    }
    sorter->SetDBGrid(grid);
    Sorters[size_t(page)] = sorter;

    if (*spec.UDFAdder) {
      auto* adder = new TOVUDFAdder(this);
      adder->SetName(QString::fromLatin1(spec.UDFAdder));
      adder->SetDBGrid(grid);
      UDFAdders[size_t(page)] = adder;
    }

    // The layout takes the design columns as they are: every one visible, 80 wide.
    TOVDBGridLink* link = ColumnChooserDialog->DBGridLinks().Add();
    link->SetDBGrid(grid);
    link->SetTabCaption(QString::fromLatin1(spec.ChooserTab));
  }
  GridsPgCntrl->SetActivePageIndex(spPurchase);
}

// Fills two parallel lists, PageControls and EnableTable, in which the same index means the same
// control. The flags of a row stand in page order, so {1, 0, 0, 0, 0, 0} enables the supplier
// group on the purchase page alone.
void TOVSupplyPlanForm::FillEnableTable() {
  using Row = std::array<bool, spPageCount>;
  const Row all{1, 1, 1, 1, 1, 1}, distributionOnly{0, 0, 1, 0, 0, 0};
  // Controls inside a group box are not listed, because Enable passes the group's state on to
  // them. The buyer/planner label and edit are not listed either, so a page change leaves them as
  // they are.
  const std::vector<std::pair<TControl*, Row>> rows = {
      {SiteLbl, all},
      {SiteBtnEdt, all},
      {FromSiteLbl, distributionOnly},
      {FromSiteBtnEdt, distributionOnly},
      {ItemLbl, all},
      {ItemBtnEdt, all},
      {OrderLbl, all},
      {OrderBtnEdt, all},
      {OrderStatusChkLst, {1, 1, 1, 0, 1, 1}},
      {DueDateGrpBx, {1, 1, 1, 1, 0, 1}},
      {PlannedDateGrpBx, {1, 1, 1, 0, 1, 1}},
      {LatenessGrpBx, {1, 1, 1, 0, 0, 1}},
      {OrderStatusLbl, {1, 1, 1, 0, 1, 1}},
      {WarehouseLbl, all},
      {WarehouseBtnEdt, all},
      {FromWarehouseLbl, distributionOnly},
      {FromWarehouseBtnEdt, distributionOnly},
      {ProjectLbl, all},
      {ProjectBtnEdt, all},
      {SupplierFilterGroupBox, {1, 0, 0, 0, 0, 0}},
      {PWIGLabel, all},
      {PWigButtonEdit, all},
  };
  // Cleared first, so that running the method again replaces the lists and does not append a
  // second set.
  PageControls.clear();
  EnableTable.clear();
  for (const auto& [control, flags] : rows) {
    PageControls.push_back(control);
    EnableTable.push_back(flags);
  }
}

// The second half of construction, for everything that needs the data module. Tables are bound
// before their fields are looked up, status texts are set before a table opens, and the event
// handlers come last but for the preferences and the toolbar, so that filling the filters does not
// count as a change by the user.
void TOVSupplyPlanForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  StartBusy();
  // Ends the busy state on every way out, including an exception from opening a table. It is
  // declared after StartBusy, so it never ends a state that was not begun.
  struct EndBusyAtExit {
    TOVSupplyPlanForm* form;
    ~EndBusyAtExit() { form->EndBusy(); }
  } endBusy{this};
  BuyerPlannerID = COVAPIInvalidRecordID;
  FocusedFilterControl = nullptr;
  // The form is the owner, and this is what lets the module call back for the active page, the
  // creation flags and the plan type through TOVSupplyPlanOwner.
  DataModule = TDataModule::Create<TOVSupplyPlanDM>(this);
  // Set before SetUpStatusColumns, which may open this list and count its rows.
  DataModule->Scenario_SupplyOrderStatusLookupDtSt->SetEnumeratedBaseID(150);
  AddToolbarButtons();
  BindLookupDialogs();

  // In page order, which is not the order of the module's own list of editable orders: warehouse
  // and by-product orders come before substitution orders here.
  TOVTable* const tables[spPageCount] = {
      DataModule->PurchaseOrderTbl_,         DataModule->ManufacturingOrderTbl_,   DataModule->DistributionOrderTbl_,
      DataModule->WarehouseSupplyOrderTbl_, DataModule->ByProductTransactionsTbl_, DataModule->SubstitutionOrderTbl_};
  for (int page = 0; page < spPageCount; ++page) {
    Sources[size_t(page)]->SetDataSet(tables[page]);
    if (TOVUDFAdder* adder = UDFAdders[size_t(page)]) adder->Set_DataSource(Sources[size_t(page)]);
  }
  DataModule->ClassTypeRscStrDtSt->SetBaseRscID(700);
  // Must follow the loop above, since it finds the status fields through the data sets of the
  // sources, and precede the opening of the active table, whose rows show their status through
  // these lookups.
  SetUpStatusColumns();
  DataModule->OpenOrderTableAtCreation();
  LoadSpeedButtonGlyph(ApplySpdBtn, QStringLiteral("COVBMP_CMN_APPLY_FILTERS"));
  LoadSpeedButtonGlyph(ClearSpdBtn, QStringLiteral("COVBMP_CMN_CLEAR_FILTERS"));
  FillStatusList();
  for (TOVDateTimeEdit* edit : {DueDtFromDtTmEdt, DueDtToDtTmEdt, PlanDtFromDtTmEdt, PlanDtToDtTmEdt})
    edit->SetDateTime(Today());
  // Keeps the handlers the tables have now, as the data module left them. This has to happen
  // before anything replaces BeforeDelete or BeforeInsert, or the replacement would be kept as if
  // it were the original. The entries run parallel to EditablePages.
  for (size_t i = 0; i < EditablePages.size(); ++i) {
    TOVTable* table = OrderTable(EditablePages[i]);
    SavedEditEvents[i] = {table->BeforeDelete, table->BeforeInsert};
  }
  // Connected only after the status list is filled and the dates are set. With the handlers in
  // place earlier, those steps would run FilterControlChange and enable the Apply and Clear
  // buttons before the user has touched anything.
  ConnectEvents();
  // Needed here because an earlier call returns before the data module part. It makes the module
  // call back into SetLatenessDecimals, where the change handlers connected just above are held
  // off.
  UserPreferencesChange();
  UpdateToolbarStates();
}

// Creates the dialogs without data: only names, captions, columns and key fields are known at this
// point. The names matter beyond this method, as the remembered bounds are stored under them.
void TOVSupplyPlanForm::CreateLookupDialogs() {
  for (const TOVLookupSpec& spec : LookupSpecs()) {
    auto* dialog = new TOVDBLookupDialog(this);
    dialog->SetName(QString::fromLatin1(spec.Name));
    dialog->Set_DialogCaption(QString::fromLatin1(spec.Caption));
    for (const auto& [field, title] : spec.Columns) {
      TColumn* column = dialog->Get_Columns().Add();
      column->SetFieldName(QString::fromLatin1(field));
      // An empty title leaves the caption to the column, which then takes the label of its field.
      if (*title) column->Title().SetCaption(QString::fromLatin1(title));
    }
    dialog->Get_Columns().SetState(csCustomized);
    dialog->Set_KeyFieldName(QString::fromLatin1(spec.KeyField));
    dialog->Set_ReadOnly(true);
    this->*spec.Dialog = dialog;
  }
  // Over the in-memory list of a distribution order's eligible items.
  RAMWarehouseItemDBLkpDlg = new TOVDBLookupDialog(this);
  // Kept out of LookupSpecs because its data set is a memory dataset, while the table there holds
  // TOVTable members. It therefore has no remembered bounds and is bound separately in
  // BindLookupDialogs.
  RAMWarehouseItemDBLkpDlg->SetName(QStringLiteral("RAMWarehouseItemDBLkpDlg"));
  RAMWarehouseItemDBLkpDlg->Set_DialogCaption(QStringLiteral("Item Selector"));
  for (const char* field : {"Code", "Description", "Site", "Warehouse", "Project"})
    RAMWarehouseItemDBLkpDlg->Get_Columns().Add()->SetFieldName(QString::fromLatin1(field));
  RAMWarehouseItemDBLkpDlg->Get_Columns().SetState(csCustomized);
  RAMWarehouseItemDBLkpDlg->Set_KeyFieldName(QStringLiteral("Code"));
  RAMWarehouseItemDBLkpDlg->Set_ReadOnly(true);
}

void TOVSupplyPlanForm::BindLookupDialogs() {
  for (const TOVLookupSpec& spec : LookupSpecs()) {
    TOVDBLookupDialog* dialog = this->*spec.Dialog;
    dialog->Set_DataSet(DataModule->*spec.DataSet);
    // The supplier filter lookup opens its data set itself.
    if (dialog != SupplierFilterLkpDlg)
      dialog->BeforeExecute = [this](TOVDBLookupDialog* d) { DBLkpDlgBeforeExecute(d); };
  }
  RAMWarehouseItemDBLkpDlg->Set_DataSet(DataModule->LkpWarehouseItemRAMDataSet_);
  RAMWarehouseItemDBLkpDlg->BeforeExecute = [this](TOVDBLookupDialog* d) { DBLkpDlgBeforeExecute(d); };
}

void TOVSupplyPlanForm::DBLkpDlgBeforeExecute(TOVDBLookupDialog* dialog) {
  // A data set that is already open is shown as it stands. A caller that changes a filter must
  // close the table first, as the warehouse and order lookups do, so that it is opened again here
  // with the new filter.
  if (TDataSet* dataSet = dialog->Get_DataSet(); dataSet && !dataSet->Active()) dataSet->Open();
}

void TOVSupplyPlanForm::CreatePersistentProperties() {
  SupplyPlanIniOut = new TIniOut(this);
  SupplyPlanIniOut->SetName(QStringLiteral("SupplyPlanIniOut"));
  // HKEY_CURRENT_USER keeps the values separate for each Windows user.
  SupplyPlanIniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  TStrings& items = SupplyPlanIniOut->Items();
  items.Add(QStringLiteral("FiltersShrnkPnl;Shrinked;False;;;0;0"));
  // An entry names a component, a property and its default, followed by fields left at their
  // neutral values. The component name must match the one given with SetName or MakeControl.
  items.Add(QStringLiteral("GridsPgCntrl;ActivePage;PurchaseTbSht;;;0;0"));
  for (const TOVLookupSpec& spec : LookupSpecs()) {
    if (!spec.KeepsBounds) continue;
    // Both placeholders are replaced in one call. For the site filter and the first bound the
    // entry becomes SiteFilterDBLkpDlg;DlgLeft;50;;;0;0. Fifteen dialogs with four bounds each add
    // 60 entries to the two above.
    for (const char* bound : {"DlgLeft;50", "DlgTop;50", "DlgWidth;500", "DlgHeight;500"})
      items.Add(QStringLiteral("%1;%2;;;0;0").arg(QString::fromLatin1(spec.Name), QString::fromLatin1(bound)));
  }
}

TIniOut* TOVSupplyPlanForm::HasPersistentProperties() { return SupplyPlanIniOut; }

void TOVSupplyPlanForm::SaveClassContext() {
  TOVDataAppletForm::SaveClassContext();
  ClearPersistentProperties();
  PersistGridColumnsInfoEx(this, ColumnChooserDialog);
}

void TOVSupplyPlanForm::LoadClassContext() {
  TOVDataAppletForm::LoadClassContext();
  // The layouts take in the user-defined columns added since they were made.
  TOVDBGridLinks& links = ColumnChooserDialog->DBGridLinks();
  // Has to come before the restore: a stored layout can only be applied to columns the link
  // already knows, and the user-defined ones were not there when the links were made.
  for (int i = 0; i < links.Count(); ++i) links.Get_DBGridLink(i)->SyncColumnLinks();
  RestoreGridColumnsInfoEx(this, ColumnChooserDialog);
  ApplySpdBtn->setEnabled(false);
  ClearSpdBtn->setEnabled(false);
}

void TOVSupplyPlanForm::TblSrtrBeforeSort(TObject*) { StartBusy(); }

void TOVSupplyPlanForm::TblSrtrAfterSort(TObject*) { EndBusy(); }

void TOVSupplyPlanForm::FocusGrid(int page) {
  if (TOVReportDBGrid* grid = Grids[size_t(page)]; grid->isEnabled()) grid->setFocus();
}

// Picks the dialog for the edit, narrows its table where another edit restricts it, and takes the
// chosen code over. There are two levels of handlers: the inner one treats a failing supplier
// lookup apart, and the outer one reports whatever else goes wrong, so no exception leaves the
// click.
void TOVSupplyPlanForm::FilterBtnEdtButtonClick(TOVButtonEdit* edit) {
  try {
    TOVDBLookupDialog* dialog = nullptr;
    // The warehouse and order lookups offer only those of the site or item typed beside them.
    auto restrict = [](TOVTable* table, const char* path, TOVButtonEdit* by) {
      // Closed and emptied on every click, so a restriction from an earlier click cannot linger.
      // With an empty neighbouring edit the method returns here with no filter, and the lookup
      // offers all rows. The dialog's BeforeExecute opens the table again.
      table->Close();
      table->Filter().Clear();
      const QString text = by->Text().trimmed();
      if (text.isEmpty()) return;
      TOVFieldFilterNode* node = table->Filter().Add(ovlfoAnd);
      node->SetFieldName(QString::fromLatin1(path));
      node->Operator = ovapicoEqual;
      node->ExactMatch = true;
      node->SetFieldValue(OleVariant(text));
    };
    if (edit == SiteBtnEdt || edit == FromSiteBtnEdt) dialog = SiteFilterDBLkpDlg;
    else if (edit == WarehouseBtnEdt || edit == FromWarehouseBtnEdt) {
      // Each warehouse edit is tied to the site edit of its own side. With "S1" in the Site edit,
      // the Warehouse lookup lists only rows whose siteP.code equals S1, while From Warehouse
      // follows the From Site edit.
      restrict(DataModule->LkpWarehouseFilterTbl_, "siteP.code", edit == WarehouseBtnEdt ? SiteBtnEdt : FromSiteBtnEdt);
      dialog = WarehouseFilterDBLkpDlg;
    } else if (edit == ItemBtnEdt) dialog = ItemFilterDBLkpDlg;
    else if (edit == PWigButtonEdit) dialog = PWIGDBLookupDialog;
    else if (edit == ProjectBtnEdt) dialog = ProjectFilterLkpDlg;
    else if (edit == OrderBtnEdt) {
      restrict(DataModule->LkpSupplyOrderTbl_, "warehouseItemP.itemP.code", ItemBtnEdt);
      dialog = OrderFilterDBLkpDlg;
    } else if (edit == BuyerPlannerBtnEdt) dialog = BuyerPlannerFilterLkpDlg;
    else if (edit == SupplierBuyFromBtnEdt || edit == SupplierShipFromBtnEdt) dialog = SupplierFilterLkpDlg;
    if (!dialog) return;
    const bool supplier = dialog == SupplierFilterLkpDlg;
    // Opened outside the inner try, so a supplier table that cannot be opened is reported by the
    // outer handler and the edit keeps its text. Only failures from showing the dialog or reading
    // its value empty the edit silently.
    if (supplier && !dialog->Get_DataSet()->Active()) dialog->Get_DataSet()->Open();
    OleVariant value;
    try {
      // The dialog reads the chosen value as it closes, too.
      if (!dialog->Execute()) return;
      // Reached only after the dialog was confirmed, so cancelling keeps the old text. Emptying
      // the edit and the record id before the read means that a failing read cannot leave the
      // previous choice standing as if it were the new one.
      edit->SetText(QString());
      if (edit == BuyerPlannerBtnEdt) BuyerPlannerID = COVAPIInvalidRecordID;
      value = dialog->Get_FocusedValue();
    } catch (const Exception&) {
      // A supplier that cannot be read leaves its edit empty; the other lookups report it.
      if (!supplier) throw;
      edit->SetText(QString());
      return;
    }
    // Setting the text raises the edit's change event, which goes through FilterControlChange and
    // so enables the Apply and Clear buttons.
    edit->SetText(value.IsNull() ? QString() : value.ToString());
    // The id is taken from the lookup table's current record, so nothing may move that table
    // between closing the dialog and this line. For a null value the id stays invalid, and
    // ApplyFilterCriteria then ignores the buyer/planner.
    if (edit == BuyerPlannerBtnEdt && !value.IsNull()) BuyerPlannerID = DataModule->LkpBuyerPlannerTbl_->GetRecordID();
  } catch (const Exception& error) {
    LocMsgWithTitleDlg(QStringLiteral("Debug-Only Message"),
                       QStringLiteral("Exception occurred!\rClass: %1\rMessage: \"%2\"")
                           .arg(error.ClassName(), error.Message()),
                       mtError, TMsgDlgButtons{mbOK}, 0);
  }
}

void TOVSupplyPlanForm::AddToolbarButtons() {
  auto add = [this](const char* bitmap, const QString& hint, int32_t group) {
    // The cookie is the only handle to the button afterwards, so each one is kept in a member for
    // later state changes.
    const int32_t cookie = AddToolbarButton(OleVariant(QString::fromLatin1(bitmap)), hint, group);
    SetToolbarButton(cookie, true, false, true);
    return cookie;
  };
  ColumnSelectorButton = add("COVBMP_CMN_COLUMN_SELECTOR", Text(12440), 6);
  SelectAllButton = add("COVBMP_CMN_SELECT_ALL_RECORDS", Text(12447), 1001);
  const char* const bitmaps[] = {"COVBMP_CMN_PLANNED", "COVBMP_CMN_FIRM_PLANNED", "COVBMP_CMN_CONFIRMED",
                                 "COVBMP_CMN_RELEASED"};
  ComPtr<IOVIntlService> intl = GetIntlService();
  for (int i = 0; i < 4; ++i) {
    // Status numbers start at 1 and the array at 0: index 0 is status 1 with the planned bitmap,
    // and index 3 is status 4 with the released one. Without the internationalisation service the
    // hint is the bare status text.
    const QString status = DataModule->GetStatusText(i + 1);
    const QString hint = intl ? intl->FmtMsg(12452, VarArrayOf({OleVariant(status)})) : status;
    StatusButtons[size_t(i)] = add(bitmaps[i], hint, 1001);
  }
}

// Chooses the list behind the status columns once, for all pages. The choice depends on the plan
// type at construction, so a later change of the document's type would not reach the columns.
void TOVSupplyPlanForm::SetUpStatusColumns() {
  TDataSet* list = nullptr;
  if (IsActualPlan()) {
    TOVLookupValues* values = DataModule->ActualPlan_SupplyOrderStatusLookupDtSt->GetLookupValues();
    // Bounded by both the number of entries and 3, so keys 1 to 3 are offered and status 4, which
    // has its own toolbar button, is not in the drop-down of an actual plan. Texts come from the
    // enumeration and replace those set at design time.
    for (int i = 0; i < values->Count() && i < 3; ++i) {
      values->Items(i)->SetKey(i + 1);
      values->Items(i)->SetText(DataModule->GetStatusText(i + 1));
    }
    list = DataModule->ActualPlan_SupplyOrderStatusLookupDtSt;
  } else {
    list = DataModule->Scenario_SupplyOrderStatusLookupDtSt;
  }
  const bool wasOpen = list->Active();
  // Opened to count its rows, and left open because the lookup fields bound below read their texts
  // from it.
  if (!wasOpen) list->Open();
  const int rows = list->RecordCount();
  for (int page = 0; page < spPageCount; ++page) {
    const QString name = QString::fromLatin1(Pages[page].StatusField);
    if (name.isEmpty()) continue;
    // A table without the field is passed over, but its grid columns are still checked below.
    if (TField* field = Sources[size_t(page)]->DataSet()->FindField(name)) {
      field->SetLookupDataSet(list);
      // Both lists offer the same two fields, ID for the number and String for the text, so the
      // binding is the same whichever was chosen.
      field->SetLookupKeyFields(QStringLiteral("ID"));
      field->SetLookupResultField(QStringLiteral("String"));
    }
    for (int i = 0; i < Grids[size_t(page)]->Columns().Count(); ++i)
      if (TColumn* column = Grids[size_t(page)]->Columns().Items(i); column->FieldName() == name)
        column->SetDropDownRows(rows);
  }
}

void TOVSupplyPlanForm::FillStatusList() {
  // The items must go before the status objects, because they hold plain pointers to them.
  // Clearing m_statusData first would leave the items pointing to freed memory for a moment.
  OrderStatusChkLst->Items().Clear();
  m_statusData.clear();
  for (uint8_t status : AllSOStatuses) {
    // The list item keeps the address of the heap object, not of the vector element, so the
    // pointer stays good when the vector grows.
    m_statusData.push_back(std::make_unique<TOVSOStatusData>(status));
    OrderStatusChkLst->Items().AddObject(DataModule->GetStatusText(status), m_statusData.back().get());
  }
  Set_SOStatusFilter(AllSOStatuses);
}

// Reads the statuses from the objects attached to the items, not from their positions or texts, so
// the order and language of the list do not matter. Items without a status object are ignored.
// With nothing checked the set is empty, and FilterControlChange then disables Apply.
TOVSOStatusSet TOVSupplyPlanForm::Get_SOStatusFilter() const {
  TOVSOStatusSet statuses;
  TStrings& items = OrderStatusChkLst->Items();
  for (int i = 0; i < items.Count(); ++i)
    if (auto* data = dynamic_cast<TOVSOStatusData*>(items.Objects(i)); data && OrderStatusChkLst->ItemChecked(i))
      statuses.insert(data->Status);
  return statuses;
}

// Sets every item that carries a status, so a status missing from the set is unchecked and not
// just left alone.
void TOVSupplyPlanForm::Set_SOStatusFilter(const TOVSOStatusSet& statuses) {
  TStrings& items = OrderStatusChkLst->Items();
  for (int i = 0; i < items.Count(); ++i)
    if (auto* data = dynamic_cast<TOVSOStatusData*>(items.Objects(i)))
      OrderStatusChkLst->SetItemChecked(i, statuses.count(data->Status) > 0);
}

// Takes a copy of what the controls hold, unchecked and untrimmed. Dates and lateness values are
// copied even when their check box is off, so whoever reads the result must look at the matching
// Checked flag first.
TOVSupplyPlanCriteria TOVSupplyPlanForm::Criteria() const {
  TOVSupplyPlanCriteria c;
  c.Site = SiteBtnEdt->Text();
  c.Warehouse = WarehouseBtnEdt->Text();
  c.FromSite = FromSiteBtnEdt->Text();
  c.FromWarehouse = FromWarehouseBtnEdt->Text();
  c.Item = ItemBtnEdt->Text();
  c.PlanningItemGroup = PWigButtonEdit->Text();
  c.Project = ProjectBtnEdt->Text();
  c.Order = OrderBtnEdt->Text();
  c.BuyFrom = SupplierBuyFromBtnEdt->Text();
  c.ShipFrom = SupplierShipFromBtnEdt->Text();
  c.BuyerPlanner = BuyerPlannerBtnEdt->Text();
  c.BuyerPlannerID = BuyerPlannerID;
  c.Statuses = Get_SOStatusFilter();
  c.DueFromChecked = DueDtFromChkBx->Checked();
  c.DueToChecked = DueDtToChkBx->Checked();
  c.DueFrom = DueDtFromDtTmEdt->DateTime();
  c.DueTo = DueDtToDtTmEdt->DateTime();
  c.PlannedFromChecked = PlanDtFromChkBx->Checked();
  c.PlannedToChecked = PlanDtToChkBx->Checked();
  c.PlannedFrom = PlanDtFromDtTmEdt->DateTime();
  c.PlannedTo = PlanDtToDtTmEdt->DateTime();
  c.GreaterChecked = GreaterChkBx->Checked();
  c.LowerChecked = LowerChkBx->Checked();
  c.Greater = GreaterLatenessUntEdt->Value();
  c.Lower = LowerLatenessUntEdt->Value();
  return c;
}

QString TOVSupplyPlanForm::Text(int id) const {
  // The service getter is not const, hence the cast. Without the service the text is empty.
  ComPtr<IOVIntlService> intl = const_cast<TOVSupplyPlanForm*>(this)->GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

void TOVSupplyPlanForm::ApplyFilterCriteria() {
  StartBusy();
  struct EndBusyAtExit {
    TOVSupplyPlanForm* form;
    ~EndBusyAtExit() { form->EndBusy(); }
  } endBusy{this};
  // Taken once, so the checks and the filters of all six tables work on the same values.
  const TOVSupplyPlanCriteria criteria = Criteria();
  const QString errors = SupplyPlanCriteriaErrors(criteria, [this](int id) { return Text(id); });
  // On errors the method returns before any table is touched, so the grids keep the filters
  // applied last.
  if (!errors.isEmpty()) {
    LocMessageDlg(errors, mtWarning, TMsgDlgButtons{mbOK}, 0);
    return;
  }
  TDataSource* buyerPlanner = nullptr;
  // Both the id and the text must be there. An id left over beside an emptied edit must not
  // filter, and a text without an id names no record to go to.
  if (criteria.BuyerPlannerID != COVAPIInvalidRecordID && !criteria.BuyerPlanner.trimmed().isEmpty()) {
    DataModule->MasterBuyerPlannerTable->Open();
    // Places the master table on the chosen buyer/planner. The filters receive its data source and
    // not the id, so this table has to stay on that record while they are in use. Without a choice
    // they receive a null source.
    DataModule->MasterBuyerPlannerTable->SetRecordID(criteria.BuyerPlannerID);
    buyerPlanner = DataModule->MasterBuyerPlannerDataSource;
  }
  // All six tables get the criteria, not just the visible one, so that the other pages show the
  // same selection when the user turns to them. Only the active page's table is opened afterwards.
  for (int page = 0; page < spPageCount; ++page)
    if (TOVTable* table = OrderTable(page))
      SetSupplyPlanFilter(*table, TOVSupplyPlanPage(page), criteria, buyerPlanner);
  DataModule->OpenActiveOrderTable();
  RefreshContext();
}

void TOVSupplyPlanForm::ApplySpdBtnClick() {
  // A speed button does not take the focus, so the date or lateness edit being typed in has not
  // been left yet. Without this call its range would not be put in order before the criteria are
  // read.
  SendExitToFocusedControl();
  ApplyFilterCriteria();
  // Comes last because the call for the focused control goes through FilterControlChange, which
  // enables the button.
  ApplySpdBtn->setEnabled(false);
}

// Puts the controls back to their starting values but does not filter: the grids change only once
// Apply is clicked. Each setter can raise a change event that enables both buttons, which is why
// the two button states are set at the very end.
void TOVSupplyPlanForm::ClearSpdBtnClick() {
  for (TOVButtonEdit* edit : {SiteBtnEdt, WarehouseBtnEdt, FromSiteBtnEdt, FromWarehouseBtnEdt, ItemBtnEdt, OrderBtnEdt,
                              SupplierBuyFromBtnEdt, SupplierShipFromBtnEdt, ProjectBtnEdt, PWigButtonEdit,
                              BuyerPlannerBtnEdt})
    edit->SetText(QString());
  // The id is held apart from the edit's text, so emptying the edit alone would leave it behind.
  BuyerPlannerID = COVAPIInvalidRecordID;
  for (TCheckBox* box : {DueDtFromChkBx, DueDtToChkBx, PlanDtFromChkBx, PlanDtToChkBx, GreaterChkBx, LowerChkBx})
    box->SetChecked(false);
  for (TOVDateTimeEdit* edit : {DueDtFromDtTmEdt, DueDtToDtTmEdt, PlanDtFromDtTmEdt, PlanDtToDtTmEdt})
    edit->SetDateTime(Today());
  Set_SOStatusFilter(AllSOStatuses);
  GreaterLatenessUntEdt->SetValue(0);
  LowerLatenessUntEdt->SetValue(0);
  ApplySpdBtn->setEnabled(true);
  ClearSpdBtn->setEnabled(false);
}

// Common handler for every filter control. The sender decides which end of a range gives way: the
// value just entered stands and the other one follows. If From becomes 10 March while To is 5
// March, To moves to 10 March; if To becomes 5 March while From is 10 March, From moves back. The
// check boxes play no part, so an unchecked end moves too.
void TOVSupplyPlanForm::FilterControlChange(TObject* sender) {
  // Set while code adjusts the lateness edits, so a change of their decimals is not taken for a
  // change of the criteria.
  if (m_adjustingControls) return;
  auto order = [sender](auto* from, auto* to, auto get, auto set) {
    // The pair is equal after the move and the comparison is strict, so a change event raised by
    // setting the other edit comes back here without moving anything again.
    if (sender == from && get(to) < get(from)) set(to, get(from));
    else if (sender == to && get(to) < get(from)) set(from, get(to));
  };
  auto date = [](TOVDateTimeEdit* e) { return e->DateTime(); };
  auto setDate = [](TOVDateTimeEdit* e, TDateTime v) { e->SetDateTime(v); };
  order(DueDtFromDtTmEdt, DueDtToDtTmEdt, date, setDate);
  order(PlanDtFromDtTmEdt, PlanDtToDtTmEdt, date, setDate);
  // The lower bound ("less than") must not fall below the greater one.
  order(GreaterLatenessUntEdt, LowerLatenessUntEdt, [](TOVUnitEdit* e) { return e->Value(); },
        [](TOVUnitEdit* e, double v) { e->SetValue(v); });
  // With no status checked there is nothing to select, so Apply stays disabled until one is
  // checked. Clear is enabled by any change.
  ApplySpdBtn->setEnabled(!Get_SOStatusFilter().empty());
  ClearSpdBtn->setEnabled(true);
}

// The one place that ties an edit to its check box. Enable and CheckBoxClick both use it, so a new
// edit with a box must be added here and to the list in CheckBoxClick. For any other control the
// result is null, meaning that no box limits it.
TCheckBox* TOVSupplyPlanForm::BoxOf(TControl* control) const {
  if (control == DueDtFromDtTmEdt) return DueDtFromChkBx;
  if (control == DueDtToDtTmEdt) return DueDtToChkBx;
  if (control == PlanDtFromDtTmEdt) return PlanDtFromChkBx;
  if (control == PlanDtToDtTmEdt) return PlanDtToChkBx;
  if (control == LowerLatenessUntEdt) return LowerChkBx;
  if (control == GreaterLatenessUntEdt) return GreaterChkBx;
  return nullptr;
}

// Combines the page's flag with the edit's check box and works down through nested groups. On the
// purchase page the due date group is enabled, its From box has no box of its own and is enabled
// too, but the date beside it only when From is checked. On the co-product page the flag is false,
// so the whole group is disabled whatever is checked, and the checks themselves are kept.
void TOVSupplyPlanForm::Enable(TControl* control, bool enabled) {
  const TCheckBox* box = BoxOf(control);
  SetControlEnabled(control, enabled && (!box || box->Checked()));
  // Group boxes pass the state on to the filter controls in them.
  if (auto* group = dynamic_cast<TGroupBox*>(control))
    for (int i = 0; i < group->ControlCount(); ++i) Enable(group->Controls(i), enabled);
}

void TOVSupplyPlanForm::CheckBoxClick(TCheckBox* box) {
  for (TControl* edit : std::initializer_list<TControl*>{DueDtFromDtTmEdt, DueDtToDtTmEdt, PlanDtFromDtTmEdt,
                                                          PlanDtToDtTmEdt, LowerLatenessUntEdt, GreaterLatenessUntEdt})
    if (BoxOf(edit) == box) {
      // The box must be enabled as well as checked, so setting a check on a page where its group
      // is disabled does not bring the edit to life.
      Enable(edit, box->Checked() && box->Widget()->isEnabled());
      // Passes the edit and not the box, since the range is put in order only when the sender is
      // one of the two ends.
      FilterControlChange(edit);
    }
}

int TOVSupplyPlanForm::ActivePageIndex() const { return GridsPgCntrl->ActivePageIndex(); }

TOVTable* TOVSupplyPlanForm::OrderTable(int page) const {
  // Null for a page out of range and for a source without an order table, which is the case until
  // AfterConstruction has bound them. Callers that loop over the pages test for it.
  return page >= 0 && page < spPageCount ? dynamic_cast<TOVTable*>(Sources[size_t(page)]->DataSet()) : nullptr;
}

void TOVSupplyPlanForm::EnableFilterControls(int page) {
  // Needs a page from 0 to 5: the number indexes the flags directly. GridsPgCntrlChange turns away
  // the value for no active page before it gets here.
  for (size_t i = 0; i < PageControls.size(); ++i) Enable(PageControls[i], EnableTable[i][size_t(page)]);
}

void TOVSupplyPlanForm::GridsPgCntrlChange() {
  const int page = ActivePageIndex();
  if (page < 0) return;
  EnableFilterControls(page);
  UpdateToolbarStates();
  RefreshContext();
}

void TOVSupplyPlanForm::BeforeFormIsVisible() {
  TOVDataAppletForm::BeforeFormIsVisible();
  // Becoming visible is no page change, so the page that is active at the start, perhaps restored
  // from the user's settings, would otherwise keep filter controls that do not match it.
  GridsPgCntrlChange();
}

// Translates the form's page numbers to the data module's own enumeration by name, so neither has
// to keep the other's order. No active page gives Other, for which the module opens nothing.
TOVSupplyOrderPage TOVSupplyPlanForm::ActiveOrderPage() {
  switch (ActivePageIndex()) {
    case spPurchase: return TOVSupplyOrderPage::Purchase;
    case spManufacturing: return TOVSupplyOrderPage::Manufacturing;
    case spDistribution: return TOVSupplyOrderPage::Distribution;
    case spWarehouse: return TOVSupplyOrderPage::Warehouse;
    case spByProducts: return TOVSupplyOrderPage::ByProducts;
    case spSubstitution: return TOVSupplyOrderPage::Substitution;
    default: return TOVSupplyOrderPage::Other;
  }
}

void TOVSupplyPlanForm::RepaintOrderGrids() {
  // update only schedules the painting, so several calls in a row cost one repaint.
  for (TOVReportDBGrid* grid : Grids) grid->update();
}

void TOVSupplyPlanForm::SetLatenessDecimals(int decimals) {
  // Changing the decimals can alter the value and raise a change event. The flag keeps
  // FilterControlChange out of it, and the rollback object resets the flag even when a setter
  // throws.
  const QScopedValueRollback adjusting(m_adjustingControls, true);
  GreaterLatenessUntEdt->SetDecimals(uint8_t(decimals));
  LowerLatenessUntEdt->SetDecimals(uint8_t(decimals));
}

bool TOVSupplyPlanForm::IsActualPlan() {
  ComPtr<IOVOSDocumentForm> document = GetOSDocumentForm();
  // Without a document form the answer is false, so the applet then behaves as for a scenario.
  return document && document->Get_IsActualPlan();
}

void TOVSupplyPlanForm::UserPreferencesChange() {
  TOVDataAppletForm::UserPreferencesChange();
  ShareFontFace(*this);
  // The base class may call this before AfterConstruction has made the module. The font part is
  // done in any case, the rest is caught up by the explicit call there.
  if (!DataModule) return;
  bool ok = false;
  // Surrounding blanks are allowed: " 3 " gives 3, while an empty or other text leaves ok false
  // and the precision becomes 2. The number is passed on without a range check.
  const int precision = Preference(3).trimmed().toInt(&ok);
  DataModule->SetDecimals(ok ? precision : 2);
  // Set before the try, so a preference that cannot be read leaves this automatic value in place
  // and the exception can be dropped.
  TOVDurUnit unit = GetStrToDurUnit(QStringLiteral("a"));
  try {
    unit = GetStrToDurUnit(Preference(4, QStringLiteral("a")));
  } catch (const Exception&) {
  }
  DataModule->SetDurationUnit(unit);
}

void TOVSupplyPlanForm::SendExitToFocusedControl() {
  if (TControl* control = FocusedFilterControl) {
    // Forgotten before the handler runs, so one visit to an edit is handled once: after a click on
    // Apply, the focus-out that follows later finds nothing left to do.
    FocusedFilterControl = nullptr;
    FilterControlChange(control);
  }
}

// Makes an edit that can only be filled through its lookup. Each key but Tab is set to 0 and so
// never reaches the edit, which includes the arrow keys and the deleting keys after they have done
// their work.
void TOVSupplyPlanForm::SelectionOnlyKeyDown(TOVButtonEdit* edit, uint16_t& key) {
  if (key == VK_TAB) return;  // moves the focus on
  if (key == VK_BACK || key == VK_DELETE) {
    edit->SetText(QString());
    // Without this the filter would keep the record of a buyer/planner who is no longer shown.
    if (edit == BuyerPlannerBtnEdt) BuyerPlannerID = COVAPIInvalidRecordID;
    FilterControlChange(edit);
  }
  key = 0;
}

// The filter watches the inner editors of the date and lateness edits, so the outer control is
// found by asking which one contains the watched widget. Focus events are only noted, never
// consumed: the base class decides the result.
bool TOVSupplyPlanForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    for (TControl* control : std::initializer_list<TControl*>{DueDtFromDtTmEdt, DueDtToDtTmEdt, PlanDtFromDtTmEdt,
                                                             PlanDtToDtTmEdt, LowerLatenessUntEdt,
                                                             GreaterLatenessUntEdt})
      if (control->Widget()->isAncestorOf(static_cast<QWidget*>(watched))) {
        if (event->type() == QEvent::FocusIn) FocusedFilterControl = control;
        else SendExitToFocusedControl();
        break;
      }
  }
  return TOVDataAppletForm::eventFilter(watched, event);
}

void TOVSupplyPlanForm::ConnectEvents() {
  ApplySpdBtn->OnClick = [this](TObject*) { ApplySpdBtnClick(); };
  ClearSpdBtn->OnClick = [this](TObject*) { ClearSpdBtnClick(); };
  GridsPgCntrl->OnChange = [this](TObject*) { GridsPgCntrlChange(); };
  auto change = [this](TObject* sender) { FilterControlChange(sender); };
  for (TOVButtonEdit* edit : {SiteBtnEdt, WarehouseBtnEdt, FromSiteBtnEdt, FromWarehouseBtnEdt, ItemBtnEdt, OrderBtnEdt,
                              SupplierBuyFromBtnEdt, SupplierShipFromBtnEdt, ProjectBtnEdt, PWigButtonEdit,
                              BuyerPlannerBtnEdt})
    edit->OnChange = [this, edit](TObject*) { FilterControlChange(edit); };
  for (TOVDateTimeEdit* edit : {DueDtFromDtTmEdt, DueDtToDtTmEdt, PlanDtFromDtTmEdt, PlanDtToDtTmEdt}) {
    edit->OnDateChange = [this, edit](TObject*) { FilterControlChange(edit); };
    // The mask edit inside is the widget that receives the focus, so a filter on the outer control
    // would miss the events that eventFilter looks for.
    edit->MaskEdit()->installEventFilter(this);
  }
  for (TOVUnitEdit* edit : {GreaterLatenessUntEdt, LowerLatenessUntEdt}) {
    edit->OnChange = [this, edit](TObject*) { FilterControlChange(edit); };
    edit->EditField()->installEventFilter(this);
  }
  OrderStatusChkLst->OnChanged = change;
  for (TCheckBox* box : {DueDtFromChkBx, DueDtToChkBx, PlanDtFromChkBx, PlanDtToChkBx, GreaterChkBx, LowerChkBx})
    box->OnClick = [this, box](TObject*) { CheckBoxClick(box); };
  for (TOVButtonEdit* edit : {SiteBtnEdt, WarehouseBtnEdt, FromSiteBtnEdt, FromWarehouseBtnEdt, ItemBtnEdt, OrderBtnEdt,
                              SupplierBuyFromBtnEdt, SupplierShipFromBtnEdt, ProjectBtnEdt, PWigButtonEdit,
                              BuyerPlannerBtnEdt})
    edit->OnButtonClick = [this, edit](TObject*) { FilterBtnEdtButtonClick(edit); };
  for (TOVButtonEdit* edit : {BuyerPlannerBtnEdt, SupplierBuyFromBtnEdt, SupplierShipFromBtnEdt}) {
    edit->OnKeyDown = [this, edit](TObject*, uint16_t& key, TShiftState) { SelectionOnlyKeyDown(edit, key); };
    // OnKeyDown stops keys, but a character arrives as a separate event. Blanking it here as well
    // keeps typed text out of the edit.
    edit->OnKeyPress = [](TObject*, QChar& key) { key = QChar(); };
  }
  for (int page : {spPurchase, spManufacturing, spDistribution, spWarehouse}) {
    Sorters[size_t(page)]->BeforeSort = [this](TObject* sender) { TblSrtrBeforeSort(sender); };
    Sorters[size_t(page)]->AfterSort = [this](TObject* sender) { TblSrtrAfterSort(sender); };
  }
  using THeaderClick = void (TOVSupplyPlanForm::*)();
  const std::pair<int, THeaderClick> headerClicks[] = {
      {spPurchase, &TOVSupplyPlanForm::PurchaseHeaderPnlClick},
      {spManufacturing, &TOVSupplyPlanForm::ManufacturingHeaderPnlClick},
      {spDistribution, &TOVSupplyPlanForm::DistributionHeaderPnlClick},
      {spSubstitution, &TOVSupplyPlanForm::SubstitutionHeaderPnlClick}};
  // A fixed list of the four pages that have a header panel. Running over all pages would meet the
  // entries of the read-only pages, which have none.
  for (const auto& [page, click] : headerClicks)
    HeaderPanels[size_t(page)]->OnClick = [this, click](TObject*) { (this->*click)(); };
  for (int page = 0; page < spPageCount; ++page) {
    TOVReportDBGrid* grid = Grids[size_t(page)];
    grid->OnRecordChange = [this, page](TObject*) { DBGrdRecordChange(page); };
    Sources[size_t(page)]->OnDataChange = [this, page](TObject*, TField*) { DtSrcDataChange(page); };
    // The distribution grid has a handler of its own, as its cells also ask for the site and
    // warehouse an order comes from. The others share one handler that is told the page.
    if (page == spDistribution) grid->OnEditButtonClick = [this](TObject*) { DistributionDBGrdEditButtonClick(); };
    else grid->OnEditButtonClick = [this, page](TObject*) { DBGridEditButtonClick(page); };
    auto* menu = new TPopupMenu(this);
    // The name is made from the grid's, for example PurchaseDBGrdPopupMenu, which keeps the six
    // menus distinct under their common owner.
    menu->SetName(QString::fromLatin1(Pages[page].Grid) + QStringLiteral("PopupMenu"));
    menu->OnPopup = [this, menu](TObject*) { MenuPopup(menu); };
    grid->SetPopupMenu(menu);
    PopupMenus[size_t(page)] = menu;
    // The warehouse and co-product pages have no navigator and skip this part. BeforeAction runs
    // ahead of the button's action and OnClick after it, so a check that may stop an action
    // belongs in the first.
    if (TOVDBNavigator* navigator = Navigators[size_t(page)]) {
      navigator->BeforeAction = [this, navigator](TObject*, TNavigateBtn button) {
        DBNvgtrBeforeAction(navigator, button);
      };
      navigator->OnClick = [this, navigator](TObject*, TNavigateBtn button) { DBNvgtrClick(navigator, button); };
    }
  }
  Grids[spDistribution]->OnCanEditAcceptKey = [this](TObject*, QChar key, bool& accept) {
    DistributionDBGrdCanEditAcceptKey(key, accept);
  };
}
