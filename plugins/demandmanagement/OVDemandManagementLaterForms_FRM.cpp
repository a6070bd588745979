/*
 * Supplies a multi-select grid over one business class, whose index, class and caption the
 * concrete form passes to the constructor. Notifications drive it: once the context is settled,
 * Notified closes the table and rebuilds its filter if new filter keys came, drops a closing
 * master link, and opens the table. The path fields are added only on opening, although the
 * columns naming them exist from construction. Deleting goes through the navigator, whose two
 * events hand over to the batch delete of the grid base.
 */
#include "plugins/demandmanagement/OVDemandManagementLaterForms_FRM.h"

#include "charts/OVReportDBGrid_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "pickers/OVTableSorter_CMP.h"
#include "platform/vcl/ExtCtrls.h"

namespace {

// The subclasses keep their ancestor's size.
const TFormResourceBuilder Inherited = [](TComponent&) {};
const TFormResourceBuilder GridSize = [](TComponent& form) { static_cast<TForm&>(form).resize(640, 320); };

const TFormResourceRegistration gridBaseResource(TOVDemandPlanGridForm::StaticClass(), GridSize);
const TFormResourceRegistration leastGridResource(TOVDemandLeastGridForm::StaticClass(), Inherited);
const TFormResourceRegistration reservationResource(TOVReservationGridForm::StaticClass(), Inherited);

// The item filter keys and the field each restricts.
const std::pair<const char*, const char*> CodeFilters[] = {
    {"BOSite.Code", "warehouseItemP.warehouseP.siteP.code"},
    {"BOWarehouse.Code", "warehouseItemP.warehouseP.code"},
    {"BOItem.Code", "warehouseItemP.itemP.code"},
    {"BOBuyerPlanner.Code", "warehouseItemP.buyerPlannerP.code"},
    {"BOPlanningWarehouseItemGroup.Code", "warehouseItemP.planningWarehouseItemGroupP.code"},
};

// The grid's columns: field paths and titles.
const std::pair<const char*, const char*> Columns[] = {
    {"warehouseItemP.warehouseP.siteP.code", "Site"}, {"warehouseItemP.warehouseP.code", "Warehouse"},
    {"warehouseItemP.code", "Item"}, {"code", "Code"}, {"quantity", "Quantity"}, {"dueDate", "Committed Date"}};

}  // namespace

TOVDemandLeastGridForm::TOVDemandLeastGridForm(const TOVContainedFormArgs& args, int gridIndex,
                                               const QString& className, const QString& caption)
    : TOVDemandPlanGridForm(args) {
  // The base starts with index -1. Its Notified compares this value with the index sent in
  // "ShowColumnChooserDialog", so it has to be set for the dialog to open for this grid.
  GridIndex = gridIndex;
  SetCaption(caption);
  Table = new TOVTable(this);
  Table->SetName(QStringLiteral("GridTbl_"));
  Table->SetTableName(className);
  // The base's navigator code calls this handler by hand once per delete click and then takes it
  // off, so the user is asked once and not for each selected row.
  Table->BeforeDelete = [this](TDataSet* dataSet) { Tbl_BeforeDelete(dataSet); };
  // Opening and scrolling share the base's single busy level, so each Before event needs its After
  // event paired with it here.
  Table->BeforeOpen = Table->BeforeScroll = [this](TDataSet* dataSet) { StartLongOperation(dataSet); };
  Table->AfterOpen = Table->AfterScroll = [this](TDataSet* dataSet) { EndLongOperation(dataSet); };
  Source = new TDataSource(this);
  Source->SetName(QStringLiteral("GridDtSrc"));
  Source->SetDataSet(Table);
  HeaderPnl = MakeControl<TPanel>(this, this, QStringLiteral("HeaderPnl"));
  HeaderPnl->SetBounds(0, 0, 200, 26);
  HeaderPnl->SetAlign(alTop);
  Navigator = MakeControl<TOVDBNavigator>(this, HeaderPnl, QStringLiteral("GridDBNvgtr"), 2, 2, 40, 22);
  Navigator->SetVisible(TNavButtonSet{nbDelete});
  Navigator->SetDataSource(Source);
  Grid = MakeControl<TOVReportDBGrid>(this, this, QStringLiteral("GridDBGrd"));
  Grid->SetAlign(alClient);
  Grid->SetDataSource(Source);
  Grid->SetOptions(Grid->Options() + TDBGridOptions{dgMultiSelect});
  // The columns are bound by path name only; OpenGridTables adds the matching fields to the table.
  for (const auto& [path, title] : Columns) {
    TColumn* column = Grid->Columns().Add();
    column->SetFieldName(QString::fromLatin1(path));
    column->Title().SetCaption(QString::fromLatin1(title));
    column->SetWidth(110);
  }
  Grid->Columns().SetState(csCustomized);
  // The base's delete handlers reach the selected rows through the navigator's grid. Without this
  // link only the navigator's own delete of the current row would take place.
  Navigator->SetGrid(Grid);
  // BeforeAction prepares the table before the navigator deletes the current row, and OnClick
  // deletes the other selected rows afterwards and puts the handlers back. The two work only as a
  // pair.
  Navigator->BeforeAction = [this](TObject*, TNavigateBtn button) {
    OVDBNavigatorBeforeAction(Navigator, button);
  };
  Navigator->OnClick = [this](TObject*, TNavigateBtn button) { OVDBNavigatorClick(Navigator, button); };
  Sorter = new TOVTableSorter(this);
  Sorter->SetName(QStringLiteral("GridTblSrtr"));
  Sorter->SetDBGrid(Grid);
  Sorter->BeforeSort = [this](TObject* sender) { SorterBeforeSort(sender); };
  Sorter->AfterSort = [this](TObject* sender) { SorterAfterSort(sender); };
  AddGridToColumnChooser(Grid, caption);
}

void TOVDemandLeastGridForm::OpenGridTables() {
  // Counts the calls, including those that find the table open already.
  ++OpenCount;
  if (Table->Active()) return;
  // The path columns are fields of the table once it knows its class.
  for (const auto& [path, title] : Columns)
    if (!Table->FindField(QString::fromLatin1(path))) Table->AddFieldByName(QString::fromLatin1(path));
  Table->Open();
}

// The added fields stay with the table, which is why OpenGridTables looks for each one before
// adding it again.
void TOVDemandLeastGridForm::CloseGridTables() { Table->Close(); }

// Starts from an empty filter, so a key missing from the context lifts its restriction. With
// "BOSite.Code" = "S1" and an empty "BOItem.Code" the filter holds one condition, site code equal
// to "S1".
void TOVDemandLeastGridForm::ReadFilterFields(IOVMasterData* master) {
  Table->Filter().Clear();
  OleVariant value;
  for (const auto& [key, path] : CodeFilters)
    if (ContextValue(master, QString::fromLatin1(key), value) && !value.ToString().isEmpty())
      AddAndCondition(Table, QString::fromLatin1(path), value, ovapicoEqual);
  const bool dueField = GridIndex != 5;  // reservations have no committed date
  // A flag that the context lacks counts as not ticked.
  auto checked = [&](const char* key) {
    OleVariant flag;
    return ContextValue(master, QString::fromLatin1(key), flag) && flag.ToBool();
  };
  // A bound needs both its tick and its value; a date without its tick is ignored.
  if (dueField && checked("DueDateFromChecked") && ContextValue(master, QStringLiteral("DueDateFrom"), value))
    AddAndCondition(Table, QStringLiteral("dueDate"), value, ovapicoGreaterOrEqual);
  if (dueField && checked("DueDateToChecked") && ContextValue(master, QStringLiteral("DueDateTo"), value))
    AddAndCondition(Table, QStringLiteral("dueDate"), value, ovapicoLessOrEqual);
}

// The base runs first and may show the column chooser. Everything after it waits for the settled
// notification, so a context still changing does not reopen the table.
void TOVDemandLeastGridForm::Notified(IOVMasterData* master, bool stability) {
  TOVDemandPlanGridForm::Notified(master, stability);
  if (!stability) return;
  if (ContextHas(master, QStringLiteral("RefreshFilterFields"))) {
    // The table is closed before its filter changes and opened again further down, so the new
    // conditions apply to a fresh opening.
    CloseGridTables();
    ReadFilterFields(master);
  }
  if (ContextHas(master, QStringLiteral("DDC_MasterConnectionClosing"))) SetMasterLink(Table, QString(), nullptr);
  OleVariant value;
  if ((GridIndex == 0 || GridIndex == 1) && ContextValue(master, QStringLiteral("SelectAllRecords"), value) &&
      value.ToInteger() == GridIndex) {
    OpenGridTables();
    SelectAllRecords(this, Grid);
    return;
  }
  // Reached on each settled notification, even one without filter keys; a table that is still open
  // is left as it is.
  OpenGridTables();
}
