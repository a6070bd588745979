// The dependent demand grids.
//
// - `TOVProductionDepGridForm`, `TOVDistributionDepGridForm`, `TOVSubstitutionDepGridForm`
//   (`OVDependentDemandGrid_FRM`, pages 2, 3 and 6): one `TOVDependentDemandGridForm` over
//   `BOSOStepDemandTransaction` and a `TOVDependentDemandKind` each (transaction type 2, 6, 15 mapped to the stored
//   2, 6, 14, always the filter's first condition; columns, chooser caption, master class). Read-only row-select
//   grids; filters: the codes, the supply order code, the supply-order status OR group (no tick matches nothing),
//   the due dates; drill-down by warehouse item ("transactionPV", `dueDate` when "ConstraintMode" maps back to 1,
//   else `actualDate`), supply transaction, demand transaction id, SO step and supply order (a missing id closes
//   only the demand table); a failing mode closes the tables. They publish "BOSupplyOrder.Id", "BOWarehouseItem.Id"
//   and "BODemandTransaction.Id".

#include "plugins/demandmanagement/OVDependentDemandGrid_FRM.h"

#include <QtCore/QScopedValueRollback>

#include "charts/OVReportDBGrid_CMP.h"
#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "pickers/OVTableSorter_CMP.h"
#include "platform/vcl/Menus.h"
#include "plugins/demandmanagement/OVDemandGridParts.h"

namespace {

// The same path stands as a literal in CommonFields and in the shared column list. Field, column
// and filter condition find each other by this text alone, so a change has to be made in all three
// places.
const QString DependentProjectField = QStringLiteral("warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code");
const QString DependentPlanningGroupField = QStringLiteral("warehouseItemP.planningWarehouseItemGroupP.code");
const QString StatusField = QStringLiteral("SOStepP.plannedSupplyOrderP.status");
// Names a field that the table does not store; MakeFields creates it as a lookup over StatusField.
// The column lists repeat the name as a literal, and only kinds with StatusLookup set may use it.
const QString StatusLookupField = QStringLiteral("SupplyOrderStatusLkp");

// The fields of every kind, all read-only.
const TOVDemandGridField CommonFields[] = {
    {"id", "Demand Transaction", false},
    {"type", "Type", false},
    {"quantity", "", false},
    {"dueDate", "", false},
    {"actualDate", "", false},
    {"warehouseItemP", "Item", false},
    {"warehouseItemP.code", "Item", false},
    {"warehouseItemP.UOM", "", false},
    {"warehouseItemP.siteP.code", "Site", false},
    {"warehouseItemP.warehouseP.code", "Warehouse", false},
    {"SOStepP", "SO Step", false},
    {"SOStepP.plannedSupplyOrderP", "Order Code", false},
    {"SOStepP.plannedSupplyOrderP.code", "Order Code", false},
    {"SOStepP.plannedSupplyOrderP.status", "Status", false},
    {"plannedDate", "", false},
    {"warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code", "", false},
    {"orderP", "", false},
    {"warehouseItemP.description", "Item Description", false},
    {"warehouseItemP.planningWarehouseItemGroupP.code", "Planning Item Group", false},
};

// Extends CommonFields for this kind only. These paths go through the supply order of the step, so
// they describe the item being made, while the warehouseItemP paths without that prefix describe
// the item being demanded.
const TOVDemandGridField ProductionFields[] = {
    {"SOStepP.code", "SO Step Code", false},
    {"SOStepP.plannedSupplyOrderP.warehouseItemP.code", "Used for Item", false},
    {"SOStepP.plannedSupplyOrderP.warehouseItemP.warehouseP.code", "Used for Warehouse", false},
};
const TOVDemandGridField DistributionFields[] = {
    {"SOStepP.plannedSupplyOrderP.warehouseItemP.siteP.code", "Destination Site", false},
    {"SOStepP.plannedSupplyOrderP.warehouseItemP.warehouseP.code", "Destination Warehouse", false},
};
const TOVDemandGridField SubstitutionFields[] = {
    {"SOStepP.plannedSupplyOrderP.warehouseItemP.code", "Substitution For", false},
};

// The nine columns each kind starts with, in display order. It is a macro because a constant array
// cannot be spliced into another array's initialiser. The last entry has no trailing comma, so
// each use supplies one.
#define OV_ITEM_COLUMNS                                                                               \
  {"warehouseItemP.siteP.code", "Site", 70, false},                                                   \
      {"warehouseItemP.warehouseP.code", "Warehouse", 70, false},                                     \
      {"warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code", "Project", 70, \
       false},                                                                                        \
      {"warehouseItemP.code", "Item", 70, false}, {"warehouseItemP.description", "Item Description", 150, false}, \
      {"dueDate", "Due Date", 70, false}, {"plannedDate", "Planned Date", 70, false},                \
      {"quantity", "Quantity", 70, false}, {"warehouseItemP.UOM", "UOM", 70, false}

// Nine shared columns and six of its own make fifteen. Each name must match a field from
// CommonFields, ProductionFields or the status lookup.
const TOVDemandGridColumn ProductionColumns[] = {
    OV_ITEM_COLUMNS,
    {"SOStepP.plannedSupplyOrderP.code", "Supplying Order Code", 70, false},
    {"SOStepP.code", "SO Step Code", 70, false},
    {"SupplyOrderStatusLkp", "Status", 70, false},
    {"SOStepP.plannedSupplyOrderP.warehouseItemP.code", "Used for Item", 70, false},
    {"SOStepP.plannedSupplyOrderP.warehouseItemP.warehouseP.code", "Used for Warehouse", 70, false},
    {"warehouseItemP.planningWarehouseItemGroupP.code", "Planning Item Group", 70, false},
};
const TOVDemandGridColumn DistributionColumns[] = {
    OV_ITEM_COLUMNS,
    {"SOStepP.plannedSupplyOrderP.code", "Supplying Order Code", 70, false},
    {"SOStepP.plannedSupplyOrderP.warehouseItemP.siteP.code", "Destination Site", 70, false},
    {"SOStepP.plannedSupplyOrderP.warehouseItemP.warehouseP.code", "Destination Warehouse", 70, false},
    {"SupplyOrderStatusLkp", "Status", 70, false},
    {"warehouseItemP.planningWarehouseItemGroupP.code", "Planning Item Group", 70, false},
};
// Has no status column, in keeping with the false StatusLookup of this kind: the lookup field is
// not created for it, and a column naming it would have no field behind it.
const TOVDemandGridColumn SubstitutionColumns[] = {
    OV_ITEM_COLUMNS,
    {"SOStepP.plannedSupplyOrderP.code", "Substitution Order Code", 70, false},
    {"SOStepP.plannedSupplyOrderP.warehouseItemP.code", "Substitution For", 70, false},
    {"warehouseItemP.planningWarehouseItemGroupP.code", "Planning Item Group", 70, false},
};

#undef OV_ITEM_COLUMNS

// Read in order: caption, grid index, text id of the chooser caption, transaction type ordinal,
// master class, OpensMaster, StatusLookup, then the component names and the field and column
// tables with their sizes. Two neighbouring flags and several integers convert silently, so a
// swapped pair would not be caught when compiling.
const TOVDependentDemandKind Production = {
    "Production-Dependent Demand", 2, 13675, 2, "BODemandOrder", true, true,
    "ProductionDepDBGrd", "ProdDepTransacTbl_", "ProdDepTransacDtSrc", "ProductionDepTblSrtr",
    ProductionFields, std::size(ProductionFields), ProductionColumns, std::size(ProductionColumns)};
const TOVDependentDemandKind Distribution = {
    "Distribution-Dependent Demand", 3, 13676, 6, "BOSupplyTransaction", false, true,
    "DistributionDepDBGrd", "DistDepTransacTbl_", "DistDepTransacDtSrc", "DistributionDepTblSrtr",
    DistributionFields, std::size(DistributionFields), DistributionColumns, std::size(DistributionColumns)};
// The 15 is the ordinal handed to the mapper, not the value in the table: the mapper turns it into
// the stored 14. Writing 14 here would therefore select another type.
const TOVDependentDemandKind Substitution = {
    "Substitution-Dependent Demand", 6, 13705, 15, "BOSupplyTransaction", false, false,
    "SubstitutionDepDBGrd", "SubsDepTransacTbl_", "SubsDepTransacDtSrc", "SubstitutionDepTblSrtr",
    SubstitutionFields, std::size(SubstitutionFields), SubstitutionColumns, std::size(SubstitutionColumns)};

// Adds nothing, because the constructor builds all components in code. The shared base and the
// three kinds are each registered with it.
const TFormResourceBuilder DependentInherited = [](TComponent&) {};
const TFormResourceRegistration dependentResource(TOVDependentDemandGridForm::StaticClass(), DependentInherited);
const TFormResourceRegistration productionResource(TOVProductionDepGridForm::StaticClass(), DependentInherited);
const TFormResourceRegistration distributionResource(TOVDistributionDepGridForm::StaticClass(), DependentInherited);
const TFormResourceRegistration substitutionResource(TOVSubstitutionDepGridForm::StaticClass(), DependentInherited);
// Only the three concrete kinds get an applet registration; the shared base has none, as it cannot
// be built without a kind. The objects are not used again, their construction at program start is
// what counts.
const TOVDataAppletClassRegistration<TOVProductionDepGridForm> productionOperations;
const TOVDataAppletClassRegistration<TOVDistributionDepGridForm> distributionOperations;
const TOVDataAppletClassRegistration<TOVSubstitutionDepGridForm> substitutionOperations;

}  // namespace

// Builds everything that depends on the kind but opens no table. The fields and the first filter
// condition wait for AfterConstruction, and the data waits for the first settled notification.
TOVDependentDemandGridForm::TOVDependentDemandGridForm(const TOVContainedFormArgs& args,
                                                       const TOVDependentDemandKind& kind)
    : TOVDemandPlanGridForm(args), Kind(kind) {
  SetCaption(QString::fromLatin1(kind.Caption));
  Table = MakeDemandTable(this, QString::fromLatin1(kind.TableName), QStringLiteral("BOSOStepDemandTransaction"));
  Table->SetUserDefinedFields(false);
  Table->SetReadOnly(true);
  Source = MakeDataSource(this, QString::fromLatin1(kind.SourceName), Table);
  // Runs on each change of the current record, so details follow the selected row.
  // PublishMasterData ignores these calls while Notified is rebuilding the grid.
  Source->OnDataChange = [this](TObject*, TField*) { PublishMasterData(); };
  MasterTbl_ = MakeDemandTable(this, QStringLiteral("MasterTbl_"), QString::fromLatin1(kind.MasterClass));
  MasterTbl_->SetReadOnly(true);
  MasterDtSrc = MakeDataSource(this, QStringLiteral("MasterDtSrc"), MasterTbl_);
  BuyerPlannerTbl_ = MakeDemandTable(this, QStringLiteral("BuyerPlannerTbl_"), QStringLiteral("BOBuyerPlanner"));
  BuyerPlannerDtSrc = MakeDataSource(this, QStringLiteral("BuyerPlannerDtSrc"), BuyerPlannerTbl_);
  // Opening and scrolling can both fetch data, so both are bracketed as long operations. The
  // chained assignment gives the two events of a table the same handler.
  for (TOVTable* table : {Table, MasterTbl_}) {
    table->BeforeOpen = table->BeforeScroll = [this](TDataSet* dataSet) { StartLongOperation(dataSet); };
    table->AfterOpen = table->AfterScroll = [this](TDataSet* dataSet) { EndLongOperation(dataSet); };
  }
  // The pointer stays null for a kind without the lookup, and MakeFields tests the pointer rather
  // than the flag. The data set gets its session only there.
  if (kind.StatusLookup) {
    SupplyOrderStatusRscStrngDtSt = new TOVEnumWithIDLookupDataSet(this);
    SupplyOrderStatusRscStrngDtSt->SetName(QStringLiteral("SupplyOrderStatusRscStrngDtSt"));
    SupplyOrderStatusRscStrngDtSt->SetEnumeratedBaseID(150);
  }

  Grid = MakeDemandGrid(this, this, QString::fromLatin1(kind.GridName), Source, kind.Columns, kind.ColumnCount);
  // Replaces the whole option set, so an option not listed is off. dgEditing is left out and
  // dgRowSelect is in, which makes a click select the row instead of opening a cell editor.
  Grid->SetOptions(TDBGridOptions{dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgRowSelect,
                                  dgConfirmDelete, dgCancelOnExit});
  Grid->SetReadOnly(true);
  if (TColumn* quantity = FindDemandColumn(Grid, QStringLiteral("quantity")))
    quantity->Title().SetAlignment(taRightJustify);
  Sorter = new TOVTableSorter(this);
  Sorter->SetName(QString::fromLatin1(kind.SorterName));
  Sorter->SetDBGrid(Grid);
  // The shown status text is a lookup result and not a stored column, so the sorter is told to use
  // the stored status instead. Rows therefore order by status number, not alphabetically by text.
  if (kind.StatusLookup) {
    TOVSubstituteSort* status = Sorter->SubstituteSorts().Add();
    status->FieldName = StatusLookupField;
    status->SubstituteFieldName = StatusField;
  }
  AutoNavPopupMenu = new TPopupMenu(this);
  AutoNavPopupMenu->SetName(QStringLiteral("AutoNavPopupMenu"));
  // Fills the menu each time it opens rather than once, so its entries can follow the current
  // state. The grid's default items are requested first, then the navigation and master-detail
  // entries.
  AutoNavPopupMenu->OnPopup = [this](TObject*) {
    Grid->FillDefaultMenuItems(false);
    FillAutoNavPopupMenu(AutoNavPopupMenu, nullptr, false, nullptr, nullptr);
    FillMasterDetailPopupMenu(AutoNavPopupMenu, nullptr);
  };
  Grid->SetPopupMenu(AutoNavPopupMenu);

  // The browser form and its mapper service are both optional here. If either is absent,
  // TypeStatusMapper stays null and is passed on as null to MapValue.
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVMapperService> mappers = browser ? QueryTo<IOVMapperService>(browser.get()) : nullptr;
  TypeStatusMapper = mappers ? mappers->GetMapper(QStringLiteral("TypeStatusMapper")) : nullptr;
  GridIndex = kind.GridIndex;
  Sorter->BeforeSort = [this](TObject* sender) { SorterBeforeSort(sender); };
  Sorter->AfterSort = [this](TObject* sender) { SorterAfterSort(sender); };
  AddGridToColumnChooser(Grid, Text(kind.ChooserCaption));
  ResetFilterValues();
}

void TOVDependentDemandGridForm::AfterConstruction() {
  TOVDemandPlanGridForm::AfterConstruction();
  // The filter's conditions take the types of the table's fields.
  MakeFields();
  // Leaves the type condition as the only one, before anything can open the table. Without it the
  // grid would show the step demands of the other kinds too, since all three read the same class.
  Table->Filter().Clear();
  AddTransactionTypeCondition();
}

TOVDependentDemandGridForm::~TOVDependentDemandGridForm() { TypeStatusMapper = nullptr; }

void TOVDependentDemandGridForm::RequiredClasses(TOVRequiredClassesList& list) {
  // Calls the applet base directly and passes over TOVDemandPlanGridForm, so classes which that
  // form may list are not added through this path.
  TOVDataAppletForm::RequiredClasses(list);
  const std::pair<const char*, bool> classes[] = {
      {"BOSOStepDemandTransaction", true}, {"BOSOStep", true}, {"BOSite", false}, {"BOWarehouse", false}};
  for (const auto& [name, optional] : classes) list.Add(OleVariant(QString::fromLatin1(name)), false, optional);
}

namespace {

// Kept apart from the base list so that a kind can put its own class before or after these:
// Distribution adds its master class first, Production adds its own last.
void AddLaterClasses(TOVRequiredClassesList& list) {
  const std::pair<const char*, bool> classes[] = {{"BOPlannedSupplyOrder", true},
                                                  {"BOProjectWarehouseSKUItem", false},
                                                  {"BOProject", false},
                                                  {"BOBuyerPlanner", true}};
  for (const auto& [name, optional] : classes) list.Add(OleVariant(QString::fromLatin1(name)), false, optional);
}

}  // namespace

void TOVProductionDepGridForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDependentDemandGridForm::RequiredClasses(list);
  AddLaterClasses(list);
  // Listed as not optional, unlike the master class of the other kinds: Production has OpensMaster
  // set, so OpenGridTables opens a table over this class along with the grid.
  list.Add(OleVariant(QStringLiteral("BODemandOrder")), false, false);
}

void TOVDistributionDepGridForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDependentDemandGridForm::RequiredClasses(list);
  list.Add(OleVariant(QStringLiteral("BOSupplyTransaction")), false, true);
  AddLaterClasses(list);
}

void TOVSubstitutionDepGridForm::RequiredClasses(TOVRequiredClassesList& list) {
  // Borrows the list of a sibling, not of a base class. It fits because both kinds have
  // BOSupplyTransaction as master class; a class added for Distribution will be required here as
  // well.
  TOVDistributionDepGridForm::RequiredClasses(list);
}

// The kind is a constant with static storage, so it outlives the forms that refer to it.
TOVProductionDepGridForm::TOVProductionDepGridForm(const TOVContainedFormArgs& args)
    : TOVDependentDemandGridForm(args, Production) {}
TOVDistributionDepGridForm::TOVDistributionDepGridForm(const TOVContainedFormArgs& args)
    : TOVDependentDemandGridForm(args, Distribution) {}
TOVSubstitutionDepGridForm::TOVSubstitutionDepGridForm(const TOVContainedFormArgs& args)
    : TOVDependentDemandGridForm(args, Substitution) {}

void TOVDependentDemandGridForm::UserPreferencesChange() {
  TOVDemandPlanGridForm::UserPreferencesChange();
  Grid->update();
}

// Expects an empty filter, so it must directly follow Filter().Clear(). The ordinal goes through
// the mapper because stored values can differ from it, as with 15 and 14.
void TOVDependentDemandGridForm::AddTransactionTypeCondition() {
  AddOVFilter(*Table, QStringLiteral("type"), ovapicoEqual,
              MapValue(TypeStatusMapper.get(), QStringLiteral("U_TBOTransactionType"), OleVariant(Kind.TransactionType)));
}

void TOVDependentDemandGridForm::ResetFilterValues() {
  Filter = TOVDemandFilterValues();
  SupplyOrderCode.clear();
  // Null means that no status list has been received, which AllStatusesSelected treats as no
  // restriction. An array without ticks means the opposite.
  StatusSelection = OleVariant::Null();
}

bool TOVDependentDemandGridForm::AllStatusesSelected() const {
  // Anything but an array counts as everything selected, and so does an empty array, since the
  // loop then finds no unticked element. For ticks true, false, true the second element ends the
  // search with false.
  if (!StatusSelection.IsArray()) return true;
  for (int32_t i = StatusSelection.ArrayLowBound(); i <= StatusSelection.ArrayHighBound(); ++i)
    if (!StatusSelection.GetElement(i).ToBool()) return false;
  return true;
}

// Only adds conditions and never clears, so the caller must have emptied the filter and put the
// type condition back. The buyer planner code is not handled here; OpenGridTables applies it as a
// link.
void TOVDependentDemandGridForm::BuildFilter() {
  AddCodeConditions(Table, Filter,
                    {QStringLiteral("warehouseItemP.siteP.code"), QStringLiteral("warehouseItemP.warehouseP.code"),
                     QStringLiteral("warehouseItemP.code"), DependentProjectField, DependentPlanningGroupField});
  if (!SupplyOrderCode.isEmpty())
    AddAndCondition(Table, QStringLiteral("SOStepP.plannedSupplyOrderP.code"), OleVariant(SupplyOrderCode), ovapicoEqual);
  // With all statuses ticked no condition is added, instead of an OR over every status.
  if (!AllStatusesSelected()) {
    bool any = false;
    for (int32_t i = StatusSelection.ArrayLowBound(); i <= StatusSelection.ArrayHighBound(); ++i)
      any = any || StatusSelection.GetElement(i).ToBool();
    if (!any) {
      // Nothing ticked matches no demand (no status is 0), keeping the conditions before it.
      AddAndCondition(Table, StatusField, OleVariant(int32_t(0)), ovapicoEqual);
    } else {
      // The ticked statuses form a group of their own, giving for example type AND site AND
      // (status 2 OR status 3). Without the subtree an OR would stand beside the earlier
      // conditions and let rows through that fail them.
      Table->Filter().SproutSubTree();
      // Joins the group when the block ends, also if adding a condition throws, so the filter is
      // not left inside an open subtree. The due date conditions after the block then apply to the
      // whole filter.
      TOVAtScopeEnd join{[this] { Table->Filter().JoinSubTree(ovlfoAnd); }};
      // The list counts from 0 but the statuses from 1, hence i + 1: ticks false, true, true give
      // the statuses 2 and 3. This relies on the array having a low bound of 0.
      for (int32_t i = StatusSelection.ArrayLowBound(); i <= StatusSelection.ArrayHighBound(); ++i)
        if (StatusSelection.GetElement(i).ToBool()) AddOrCondition(Table, StatusField, OleVariant(i + 1), ovapicoEqual);
    }
  }
  AddRangeConditions(Table, QStringLiteral("dueDate"), Filter.DueDateFromChecked, Filter.DueDateToChecked,
                     Filter.DueDateFrom, Filter.DueDateTo);
}

// Works in a fixed order: rebuild the filter, drop a closing master, apply the drill-down mode,
// open the tables, publish. Modes add to the filter, so running one before the rebuild would lose
// its condition. Unsettled notifications go no further than the base class.
void TOVDependentDemandGridForm::Notified(IOVMasterData* master, bool stability) {
  TOVDemandPlanGridForm::Notified(master, stability);
  if (!stability) return;
  {
    // Closing, relinking and opening raise data change events, and each would publish a half-built
    // state to the details. The rollback restores the previous value when the block is left, also
    // by an exception.
    QScopedValueRollback<bool> notifying(Notifying, true);
    // Without this key the filter and its values stay as the last refresh left them.
    if (ContextHas(master, QStringLiteral("RefreshFilterFields"))) {
      CloseGridTables();
      Table->Filter().Clear();
      AddTransactionTypeCondition();
      ResetFilterValues();
      Filter.Read(master);  // BuildFilter takes the codes and due dates
      OleVariant value;
      if (ContextValue(master, QStringLiteral("BOSupplyOrder.Code"), value)) SupplyOrderCode = value.ToString();
      // A value that is no array is ignored, and the Null from ResetFilterValues then keeps all
      // statuses.
      if (ContextValue(master, QStringLiteral("SupplyOrderStatusFilter"), value) && value.IsArray()) StatusSelection = value;
      BuildFilter();
    }
    // Cuts the link before the steps below open the table again, so it does not depend on a master
    // that is going away.
    if (ContextHas(master, QStringLiteral("DDC_MasterConnectionClosing"))) SetMasterLink(Table, QString(), nullptr);
    try {
      ShowDrillDownMode(master);
    } catch (const std::exception&) {
      CloseGridTables();
    }
    try {
      OpenGridTables();
    } catch (const std::exception&) {
      // A drill-down master the schema cannot link: the grid shows nothing until the next notification.
      CloseGridTables();
    }
  }
  // Stands outside the block on purpose: Notifying has its old value again, so this one call
  // publishes the final state. Inside the block it would return at once.
  PublishMasterData();
}

// The keys are tested in order and the first one found wins, so a context with several modes gets
// one of them. With no key the plain filter applies.
void TOVDependentDemandGridForm::ShowDrillDownMode(IOVMasterData* master) {
  if (ContextHas(master, QStringLiteral("Show_BucketedDemandForWarehouseItem"))) {
    // Gives MasterTbl_ the class this mode needs, whatever class the kind created it with. The
    // link has to exist before the mode method uses the master table.
    LinkDrillDownMaster(Table, MasterTbl_, MasterDtSrc, QStringLiteral("BOWarehouseItem"), QStringLiteral("transactionPV"));
    ShowBucketedDemandForWarehouseItem(master);
  } else if (ContextHas(master, QStringLiteral("Show_DemandAllocatedForSupplyTransaction"))) {
    LinkDrillDownMaster(Table, MasterTbl_, MasterDtSrc, QStringLiteral("BOSupplyTransaction"),
                        QStringLiteral("demandTransactionPV"));
    ShowDemandAllocatedForSupplyTransaction(master);
  } else if (ContextHas(master, QStringLiteral("Show_DemandByDemandTransactionId"))) {
    ShowDemandByDemandTransactionId(master);
  } else if (ContextHas(master, QStringLiteral("Show_DependentDemandForSOStep"))) {
    ShowDependentDemandForSOStep(master);
  } else if (ContextHas(master, QStringLiteral("Show_DependentDemandForSupplyOrder"))) {
    ShowDependentDemandForSupplyOrder(master);
  }
}

void TOVDependentDemandGridForm::MakeFields() {
  // Makes the method safe to repeat: it runs from AfterConstruction and again at each opening, and
  // a second pass would add every field twice.
  if (Table->FieldCount() == 0) {
    AddDemandFields(Table, CommonFields, std::size(CommonFields));
    AddDemandFields(Table, Kind.Fields, Kind.FieldCount);
    // Three of these hold the keys that PublishMasterData hands out, and the type is what the
    // first filter condition tests.
    for (const char* required : {"id", "type", "warehouseItemP", "SOStepP.plannedSupplyOrderP"})
      if (TField* field = Table->FindField(QString::fromLatin1(required))) field->SetRequired(true);
    if (SupplyOrderStatusRscStrngDtSt) {
      SupplyOrderStatusRscStrngDtSt->SetSession(GetSession().get());
      // Takes the number in StatusField, finds the row with that ID in the status data set and
      // shows its String.
      auto* lookup = MakeCalcField<TStringField>(this, Table, StatusLookupField);
      lookup->SetFieldKind(fkLookup);
      lookup->SetSize(100);
      lookup->SetDisplayLabel(QStringLiteral("Status"));
      lookup->SetLookupDataSet(SupplyOrderStatusRscStrngDtSt);
      lookup->SetKeyFields(StatusField);
      lookup->SetLookupKeyFields(QStringLiteral("ID"));
      lookup->SetLookupResultField(QStringLiteral("String"));
    }
  }
}

void TOVDependentDemandGridForm::OpenGridTables() {
  MakeFields();
  // The buyer planner restricts the demands through a master link on BuyerPlannerTbl_ instead of a
  // filter condition, so it has to be set before the table opens.
  ApplyBuyerPlannerLink(Table, BuyerPlannerTbl_, BuyerPlannerDtSrc, Filter.BuyerPlannerCode,
                        QStringLiteral("warehouseItemPV.transactionPV"));
  // The master opens before the demand table that may depend on it, and one already open is left
  // as it is.
  if (Kind.OpensMaster && !MasterTbl_->Active()) MasterTbl_->Open();
  Table->Open();
}

// Closes the detail before its masters, so no linked refresh runs against a closing master. Kinds
// without OpensMaster close only the demand table.
void TOVDependentDemandGridForm::CloseGridTables() {
  Table->Close();
  if (!Kind.OpensMaster) return;
  MasterTbl_->Close();
  BuyerPlannerTbl_->Close();
}

void TOVDependentDemandGridForm::ShowBucketedDemandForWarehouseItem(IOVMasterData* master) {
  TOVDemandPlanGridForm::ShowBucketedDemandForWarehouseItem(master);
  OleVariant mode;
  // The actual date is the default and also applies when the context has no ConstraintMode. The
  // last argument of MapValue asks for the reverse direction, from stored value to ordinal, so the
  // comparison with 1 does not depend on how the mode is stored.
  bool byDueDate = false;
  if (ContextValue(master, QStringLiteral("ConstraintMode"), mode)) {
    byDueDate = MapValue(TypeStatusMapper.get(), QStringLiteral("U_TBOConstraintMode"), mode, true).ToInteger() == 1;
  }
  ShowBucketedDemand(master, Table, MasterTbl_, byDueDate ? QStringLiteral("dueDate") : QStringLiteral("actualDate"));
}

// Needs no table argument: the rows follow from the demandTransactionPV link that
// ShowDrillDownMode has just set on MasterTbl_, so calling this without that link would not
// restrict them.
void TOVDependentDemandGridForm::ShowDemandAllocatedForSupplyTransaction(IOVMasterData* master) {
  TOVDemandPlanGridForm::ShowDemandAllocatedForSupplyTransaction(master);
  ShowAllocatedDemand(master, MasterTbl_);
}

void TOVDependentDemandGridForm::ShowDemandByDemandTransactionId(IOVMasterData* master) {
  TOVDemandPlanGridForm::ShowDemandByDemandTransactionId(master);
  ShowDemandOfTransaction(master, Table, MasterTbl_, QStringLiteral("id"));
}

// Shared by the two modes that need no master table. The id from the context becomes one more
// condition on a reference field, added while the table is closed; OpenGridTables then reads with
// it.
void TOVDependentDemandGridForm::ShowDemandOfField(IOVMasterData* master, const QString& key, const QString& fieldName) {
  OleVariant id;
  try {
    if (ContextValue(master, key, id)) {
      Table->Close();
      AddOVFilter(*Table, fieldName, ovapicoEqual, id);
      return;
    }
  } catch (const std::exception&) {
  }
  Table->Close();
}

void TOVDependentDemandGridForm::ShowDependentDemandForSOStep(IOVMasterData* master) {
  ShowDemandOfField(master, QStringLiteral("BOSOStep.Id"), QStringLiteral("SOStepP"));
}

void TOVDependentDemandGridForm::ShowDependentDemandForSupplyOrder(IOVMasterData* master) {
  // Reaches the order through its step, so the demands of all steps of that order match, where the
  // step mode matches a single one.
  ShowDemandOfField(master, QStringLiteral("BOSupplyOrder.Id"), QStringLiteral("SOStepP.plannedSupplyOrderP"));
}

void TOVDependentDemandGridForm::PublishMasterData() {
  if (Notifying) return;
  PublishDemandKeys(GetMasterInterface().get(), Table,
                    {{"BOSupplyOrder.Id", "SOStepP.plannedSupplyOrderP"},
                     {"BOWarehouseItem.Id", "warehouseItemP"},
                     {"BODemandTransaction.Id", "id"}});
  // The keys are passed on even with a closed table, but the details are notified only when there
  // is an open one to follow.
  if (Table->Active()) NotifyAllDetails();
}
