/*
 * Shows bill-of-material lines in an editable grid and keeps them in step with the record chosen
 * in a master applet. DrillDownContextSetting picks process step or warehouse item as the master;
 * Notified then opens the data module's tables and moves to the record, and the lines follow
 * through their master source. Moves in the lines go through the data source's OnDataChange to
 * RefreshContext, which publishes the current ids to dependent applets, except while Updating is
 * set. Column buttons open lookup dialogs whose choice is written into the line, ids and shown
 * codes together.
 */
#include "plugins/core/OVBillOfMaterialGrid_FRM.h"

#include "data/OVDataSet_CMP.h"
#include "data/OVFieldNames_CMP.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "pickers/OVTableSorter_CMP.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Help.h"
#include "plugins/core/OVBillOfMaterialGrid_DM.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/core/OVGridApplets_UNT.h"
#include "services/mapper/OVMapperService_TLB.h"

namespace {

const TFormResourceRegistration billOfMaterialGridResource(TOVBillOfMaterialGridForm::StaticClass(),
                                                           [](TComponent& instance) {
                                                             auto& form = static_cast<TOVBillOfMaterialGridForm&>(instance);
                                                             form.SetBounds(form.Left(), form.Top(), 760, 280);
                                                             form.SetCaption(QStringLiteral("Bill of Material"));
                                                           });
const TOVDataAppletClassRegistration<TOVBillOfMaterialGridForm> billOfMaterialGridOperations;

constexpr int32_t SNone = 18861;
const QString WarehouseItemKey = QStringLiteral("BOWarehouseItem.Id");
const QString SiteID = QStringLiteral("warehouseItemP.siteP"), SiteCode = QStringLiteral("warehouseItemP.siteP.code");
const QString WarehouseID = QStringLiteral("warehouseItemP.warehouseP"),
              WarehouseCode = QStringLiteral("warehouseItemP.warehouseP.code");
const QString ItemID = QStringLiteral("warehouseItemP"), ItemCode = QStringLiteral("warehouseItemP.code");
const QString PredID = QStringLiteral("standardBOMItemPredP"), PredCode = QStringLiteral("standardBOMItemPredP.code");
const QString SuccID = QStringLiteral("standardBOMItemSuccP"), SuccCode = QStringLiteral("standardBOMItemSuccP.code");

// One grid column. Its field is a reference, so it must name a string that outlives the table; the
// strings are defined above kBomColumns and are therefore constructed first.
struct TBomColumnSpec {
  const QString& field;
  const char* title;
  int width;
  bool right;
  bool ellipsis;
  bool readOnly;
};
const QString CodeField = QStringLiteral("code"), ProjectCode = QStringLiteral(
                                                      "warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem]"
                                                      ".projectP.code"),
              Description = QStringLiteral("warehouseItemP.description"), Quantity = QStringLiteral("quantity"),
              ConstantQuantity = QStringLiteral("constantQuantity"), UOM = QStringLiteral("warehouseItemP.UOM"),
              QualifierType = QStringLiteral("lookup_qualifierType"),
              QuantityQualifier = QStringLiteral("lookup_quantityQualifier"),
              StepCode = QStringLiteral("processStepP.code"), Effectivity = QStringLiteral("effectivityDate"),
              Expiry = QStringLiteral("expiryDate");
// The order here is the order in which the columns are added. The state handler finds several of
// them by field name and uses them without a check, so they have to stay.
const TBomColumnSpec kBomColumns[] = {
    {CodeField, "Code", 50, false, false, false},
    {SiteCode, "Site", 42, false, false, false},
    {WarehouseCode, "Warehouse", 62, false, false, false},
    {ProjectCode, "Project", 100, false, false, false},
    {ItemCode, "Item", 57, false, false, false},
    {Description, "Description", 61, false, false, true},
    {Quantity, "Quantity", 53, true, false, false},
    {ConstantQuantity, "Constant Qty", 53, false, false, false},
    {UOM, "UOM", 33, false, false, true},
    {QualifierType, "Qualifier Type", 83, false, false, true},
    {QuantityQualifier, "Qty Qualifier", 65, false, false, false},
    {StepCode, "Process Step", 67, false, false, false},
    {Effectivity, "Effectivity Date", 95, false, true, false},
    {Expiry, "Expiry Date", 96, false, true, false},
    {PredCode, "Can Replace", 102, false, true, false},
    {SuccCode, "Can Be Replaced by", 96, false, true, false},
};

// An unknown field and a null one both come back as Null, so callers can pass the result straight
// on to SetShownValue or the context.
OleVariant ValueOf(TDataSet& table, const QString& name) {
  TField* field = table.FindField(name);
  return !field || field->IsNull() ? OleVariant::Null() : field->Value();
}

}  // namespace

// Builds the controls and dialogs without data; the data module does not exist until
// AfterConstruction, which connects them to its tables.
TOVBillOfMaterialGridForm::TOVBillOfMaterialGridForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  ::SetHelpContext(this, 4030);
  BOMDataSource = new TDataSource(this);
  BOMDataSource->SetName(QStringLiteral("BOMDataSource"));
  const TOVGridAppletParts parts =
      MakeGridAppletParts(this, QStringLiteral("HeaderPanel"), QStringLiteral("Bill of Material"), 760,
                          QStringLiteral("BOMDBNavigator"), QStringLiteral("BOMDBGrid"), BOMDataSource);
  HeaderPanel = parts.Title;
  BOMDBNavigator = parts.Navigator;
  BOMDBGrid = parts.Grid;
  for (const TBomColumnSpec& spec : kBomColumns) {
    TColumn* column = AddGridColumn(BOMDBGrid, spec.field, spec.title, spec.width, spec.right, spec.ellipsis);
    if (spec.readOnly) column->SetReadOnly(true);
    if (spec.field == QualifierType) column->SetDropDownRows(2);
  }
  BOMDBGrid->Columns().SetState(csCustomized);
  BOMDBNavigator->SetGrid(BOMDBGrid);
  BOMGridPopupMenu =
      AddGridPopupMenu(this, BOMDBGrid, QStringLiteral("BOMGridPopupMenu"), [this] { BOMGridPopupMenuPopup(); });
  GridTableSorter = AddGridSorter(this, BOMDBGrid, QStringLiteral("GridTableSorter"));
  BOMGridColumnChooserDialog = new TOVColumnChooserDialog(this);
  BOMGridColumnChooserDialog->SetName(QStringLiteral("BOMGridColumnChooserDialog"));
  TOVDBGridLink* link = BOMGridColumnChooserDialog->DBGridLinks().Add();
  link->SetDBGrid(BOMDBGrid);
  link->SetTabCaption(QStringLiteral("Bill of Material Grid"));

  const struct {
    // A pointer to member lets the loop store each new dialog in its own field of the form.
    TOVDBLookupDialog* TOVBillOfMaterialGridForm::*dialog;
    const char* name;
    const char* caption;
    const char* prompt;
    const char* key;
    std::vector<std::pair<const char*, const char*>> columns;
  } dialogs[] = {
      {&TOVBillOfMaterialGridForm::SiteDBLookupDialog, "SiteDBLookupDialog", "Site Selector", "Search for Site Code:",
       "code", {{"code", ""}, {"description", ""}}},
      {&TOVBillOfMaterialGridForm::WarehouseDBLookupDialog, "WarehouseDBLookupDialog", "Warehouse Selector",
       "Search for Warehouse Code:", "code",
       {{"code", "Warehouse"}, {"description", "Description"}, {"siteP.code", "Site"}}},
      {&TOVBillOfMaterialGridForm::WarehouseItemDBLookupDialog, "WarehouseItemDBLookupDialog", "Item Selector",
       "Search for Item Code:", "code",
       {{"code", "Item"}, {"description", "Description"}, {"siteP.code", "Site"}, {"warehouseP.code", "Warehouse"}}},
      {&TOVBillOfMaterialGridForm::PredSuccBOMItemLookupDialog, "PredSuccBOMItemLookupDialog", "BOM Item Selector",
       "Search for BOM Item Code:", "code", {{"code", ""}, {"warehouseItemP.uniqueCode", "Item"}}},
  };
  for (const auto& spec : dialogs) {
    auto* dialog = new TOVDBLookupDialog(this);
    dialog->SetName(QString::fromLatin1(spec.name));
    dialog->Set_DialogCaption(QString::fromLatin1(spec.caption));
    dialog->Set_PromptCaption(QString::fromLatin1(spec.prompt));
    dialog->Set_OkCaption(QStringLiteral("OK"));
    dialog->Set_CancelCaption(QStringLiteral("Cancel"));
    for (const auto& [field, title] : spec.columns) {
      TColumn* column = dialog->Get_Columns().Add();
      column->SetFieldName(QString::fromLatin1(field));
      if (*title) column->Title().SetCaption(QString::fromLatin1(title));
    }
    dialog->Get_Columns().SetState(csCustomized);
    if (*spec.key) dialog->Set_KeyFieldName(QString::fromLatin1(spec.key));
    dialog->Set_ReadOnly(true);
    this->*spec.dialog = dialog;
  }
}

// Creates the data module and hangs the form's parts on its tables. The module has to come first:
// the fields fetched here are added in its Construct.
void TOVBillOfMaterialGridForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVMapperService> mappers = browser ? QueryTo<IOVMapperService>(browser.get()) : nullptr;
  TypeStatusMapper = mappers ? mappers->GetMapper(QStringLiteral("TypeStatusMapper")) : nullptr;
  Updating = false;
  DataModule = TDataModule::Create<TOVBillOfMaterialGridDataModule>(this);
  BOMDataSource->SetDataSet(DataModule->StandardBOMItemTable_);
  SiteDBLookupDialog->Set_DataSet(DataModule->LookupMasterSiteTable_);
  WarehouseDBLookupDialog->Set_DataSet(DataModule->LookupDetailWarehouseTable_);
  WarehouseItemDBLookupDialog->Set_DataSet(DataModule->LookupDetailWarehouseItemTable_);
  PredSuccBOMItemLookupDialog->Set_DataSet(DataModule->LookupBOMItemTable_);
  for (bool predecessor : {true, false}) {
    TField* field = DataModule->StandardBOMItemTable_->FieldByName(predecessor ? PredCode : SuccCode);
    // Typing reaches the handler, which takes only an empty text.
    field->SetReadOnly(false);
    // The direction is captured by value, so the two fields share the handlers and each call knows
    // which link it is about.
    field->OnGetText = [this, predecessor](TField* f, QString& t, bool) { ReplacementGetText(f, t, predecessor); };
    field->OnSetText = [this, predecessor](TField* f, const QString& t) { ReplacementSetText(f, t, predecessor); };
  }
  BOMDataSource->OnStateChange = [this](TObject* sender) { BOMDataSourceStateChange(sender); };
  // Fires on record moves and field changes alike, so dependent applets hear of an item as soon as
  // it is chosen.
  BOMDataSource->OnDataChange = [this](TObject*, TField*) {
    if (!m_destroying) RefreshContext();
  };
  BOMDBGrid->OnEditButtonClick = [this](TObject*) { BOMDBGridEditButtonClick(); };
  UpdateReadOnlyState();
}

TOVBillOfMaterialGridForm::~TOVBillOfMaterialGridForm() {
  // The flag and the cleared handlers come first, because detaching the data set and deleting the
  // module can raise data source events that would reach a half-destroyed form.
  m_destroying = true;
  BOMDataSource->OnDataChange = nullptr;
  BOMDataSource->OnStateChange = nullptr;
  BOMDataSource->SetDataSet(nullptr);
  delete DataModule;
  DataModule = nullptr;
  TypeStatusMapper.Reset();
}

void TOVBillOfMaterialGridForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  for (const char* name : {"BOProcessStep", "BOSite", "BOWarehouse", "BOStandardBOMItem", "BOProject",
                           "BOManufacturingProcess", "BODistributionProcess", "BOProjectWarehouseSKUItem"})
    list.Add(QString::fromLatin1(name), false, false);
}

// Fixes which kind of master the applet follows. Other class types leave the tables, source and
// index as they were, and Notified then does nothing beyond the base.
void TOVBillOfMaterialGridForm::DrillDownContextSetting(IOVMasterData* master, int32_t classType,
                                                        const QString& classIndexName) {
  TOVDataAppletForm::DrillDownContextSetting(master, classType, classIndexName);
  DrillDownMaster = master;
  // With true the result is comparable with the ClassType constants; the Follow methods pass false
  // to turn a constant into the number that IDIsClass is given.
  DrillDownClassType = MapClassType(TypeStatusMapper.get(), classType, true);
  TOVTable* lines = DataModule->StandardBOMItemTable_;
  if (DrillDownClassType == ClassTypeProcessStep) {
    // Master source and index are changed on closed tables; they open again when Notified brings a
    // record.
    DataModule->CloseTables();
    lines->SetMasterSource(DataModule->ProcessStepDS);
    lines->SetIndexName(QStringLiteral("standardBOMItemPV"));
  } else if (DrillDownClassType == ClassTypeWarehouseItem) {
    // Lines seen from the item's side are for viewing; the flag has to be set before
    // UpdateReadOnlyState reads it.
    SetReadOnlyApplet(true);
    UpdateReadOnlyState();
    DataModule->CloseTables();
    lines->SetMasterSource(DataModule->WarehouseItemDS);
    lines->SetIndexName(QStringLiteral("bomItemPV"));
  }
  ResizeAllContainedForms();
}

bool TOVBillOfMaterialGridForm::ContainerIsApplet() {
  ComPtr<IOVContainerForm> container = ContainerForm;
  // An applet as container means the grid is embedded in another applet, and ResetCaption then
  // leaves the caption alone.
  return container && container.Query<IOVAppletForm>();
}

void TOVBillOfMaterialGridForm::ResetCaption(const QString& text) {
  if (!ContainerIsApplet()) AddToCompoundAppletCaption(text);
}

void TOVBillOfMaterialGridForm::Notified(IOVMasterData* master, bool stability) {
  TOVDataAppletForm::Notified(master, stability);
  // Interim notifications, without stability, are passed to the base and otherwise dropped, so the
  // tables are not reopened while the master is still changing.
  if (!stability || !DataModule) return;
  if (DrillDownClassType == ClassTypeProcessStep)
    FollowProcessStep(master);
  else if (DrillDownClassType == ClassTypeWarehouseItem)
    FollowWarehouseItem(master);
  else
    return;
  // One publication covers the whole move, since Updating suppressed those in between; it also
  // happens when the record stayed the same.
  RefreshContext();
}

// Moves the grid to the master's process step. No step closes the tables, an unchanged one or an
// id of another class leaves everything as it is, and a new one opens the tables before seeking
// the record.
void TOVBillOfMaterialGridForm::FollowProcessStep(IOVMasterData* master) {
  TOVTable* steps = DataModule->ProcessStepTable_;
  // Closed tables count as standing nowhere, so a step seen before a close is loaded again. If
  // they are open on step 12 and the master names 12, nothing is reopened.
  const int32_t current = steps->Active() && !steps->IsEmpty() ? steps->GetRecordID() : COVAPIInvalidRecordID;
  const int32_t step = FirstRecordID(master, ProcessStepKey);
  if (step == COVAPIInvalidRecordID) {
    DataModule->CloseTables();
    ResetCaption(QString());
    return;
  }
  if (step == current || !IDIsClass(step, MapClassType(TypeStatusMapper.get(), ClassTypeProcessStep, false))) return;
  StartBusy();
  // OnDataChange can fire while the tables open and move; the flag keeps RefreshContext from
  // publishing these passing states.
  Updating = true;
  TOVTable* lines = DataModule->StandardBOMItemTable_;
  lines->DisableControls();
  try {
    DataModule->OpenTables();
    steps->SetRecordID(step);
    ResetCaption(steps->FieldByName(QStringLiteral("code"))->AsString());
  } catch (const Exception&) {
    // A step that cannot be opened or found leaves a closed grid and an empty caption; the error
    // goes no further, so the controls and the busy state are restored below.
    DataModule->CloseTables();
    ResetCaption(QString());
  }
  lines->EnableControls();
  Updating = false;
  EndBusy();
}

// The lines of the master's warehouse item, read-only.
void TOVBillOfMaterialGridForm::FollowWarehouseItem(IOVMasterData* master) {
  TOVTable* items = DataModule->WarehouseItemTable_;
  const int32_t current = items->Active() && !items->IsEmpty() ? items->GetRecordID() : COVAPIInvalidRecordID;
  const int32_t item = FirstRecordID(master, WarehouseItemKey);
  if (item == COVAPIInvalidRecordID) {
    DataModule->CloseTables();
    return;
  }
  if (item == current || !IDIsClass(item, MapClassType(TypeStatusMapper.get(), ClassTypeWarehouseItem, false))) return;
  Updating = true;
  TOVTable* lines = DataModule->StandardBOMItemTable_;
  lines->DisableControls();
  try {
    DataModule->OpenTables();
    // Placing the item is enough to select its lines, as their master source is WarehouseItemDS
    // with the index bomItemPV in this mode.
    items->SetRecordID(item);
  } catch (const Exception&) {
    DataModule->CloseTables();
  }
  lines->EnableControls();
  Updating = false;
}

void TOVBillOfMaterialGridForm::MasterConnectionClosing(IOVMasterData* master) {
  TOVDataAppletForm::MasterConnectionClosing(master);
  // Compared through SameObject, so the closing of another master does not drop the reference.
  if (!GetIsClosing() && DrillDownMaster && SameObject(master, DrillDownMaster.get())) DrillDownMaster.Reset();
}

void TOVBillOfMaterialGridForm::TransactionReadOnlyChanged() {
  TOVDataAppletForm::TransactionReadOnlyChanged();
  UpdateReadOnlyState();
}

void TOVBillOfMaterialGridForm::UpdateReadOnlyState() {
  const bool readOnly = GetReadOnlyApplet();
  BOMDBGrid->SetOptions(GridOptionsFor(readOnly));
  BOMDBNavigator->TControl::SetVisible(!readOnly);
  BOMDBGrid->SetReadOnly(readOnly);
}

void TOVBillOfMaterialGridForm::LoadClassContext() {
  TOVDataAppletForm::LoadClassContext();
  RestoreGridColumnsInfo(this, BOMDBGrid);
}

void TOVBillOfMaterialGridForm::SaveClassContext() {
  TOVDataAppletForm::SaveClassContext();
  PersistGridColumnsInfo(this, BOMDBGrid);
}

// Publishes the ids of the current line for dependent applets. Closed lines leave the context
// cleared, an empty table gives three Null entries, and the details are notified in both cases.
void TOVBillOfMaterialGridForm::RefreshContext() {
  if (Updating || !DataModule) return;
  ComPtr<IOVMasterData> context = GetMasterInterface();
  if (!context) return;
  OleCheck(context->Clear());
  TOVTable* lines = DataModule->StandardBOMItemTable_;
  if (lines->Active()) {
    // A first line being typed into an empty table counts as present, so its chosen item is
    // published before it is posted.
    const bool empty = lines->IsEmpty() && lines->State() != dsInsert;
    OleCheck(context->Add(WarehouseItemKey, 0, empty ? OleVariant::Null() : ValueOf(*lines, ItemID)));
    OleCheck(context->Add(ProcessStepKey, 0, empty ? OleVariant::Null() : ValueOf(*lines, QStringLiteral("processStepP"))));
    OleCheck(context->Add(QStringLiteral("BOBOMItem.Id"), 0, empty ? OleVariant::Null() : ValueOf(*lines, QStringLiteral("id"))));
  }
  NotifyAllDetails();
}

// Opens for input, while a line is inserted, the columns that identify it and locks them again
// otherwise. Columns such as the quantity and the dates are not touched here.
void TOVBillOfMaterialGridForm::BOMDataSourceStateChange(TObject* sender) {
  if (m_destroying || !DataModule) return;
  DataSourceStateChange(sender);
  if (BOMDataSource->State() == dsInactive) return;
  const bool inserting = BOMDataSource->State() == dsInsert;
  TOVTable* lines = DataModule->StandardBOMItemTable_;
  // FindField passes over a name missing from the table. In warehouse-item mode the method ends
  // after this loop, as the whole grid is read-only there.
  for (const char* name : {"warehouseItemP", "qualifierType", "lookup_qualifierType"})
    if (TField* field = lines->FindField(QString::fromLatin1(name))) field->SetReadOnly(!inserting);
  if (DrillDownClassType != ClassTypeProcessStep) return;
  auto column = [this](const QString& field) { return FindColumn(BOMDBGrid, field); };
  column(CodeField)->SetReadOnly(!inserting);
  column(ItemCode)->SetReadOnly(!inserting);
  column(ItemCode)->SetButtonStyle(inserting ? cbsEllipsis : cbsNone);
  // Manufacturing and distribution processes give the line its site through
  // StandardBOMItemNewRecord, so it can be picked just for a purchasing process.
  const bool site = inserting && DataModule->ProcessClassType() == ClassTypePurchasingProcess;
  column(SiteCode)->SetReadOnly(!site);
  lines->FieldByName(SiteCode)->SetReadOnly(!site);
  column(SiteCode)->SetButtonStyle(site ? cbsEllipsis : cbsNone);
  column(WarehouseCode)->SetReadOnly(!inserting);
  column(WarehouseCode)->SetButtonStyle(inserting ? cbsEllipsis : cbsNone);
  column(QualifierType)->SetReadOnly(!inserting);
}

bool TOVBillOfMaterialGridForm::RunLookup(TOVDBLookupDialog* dialog, const QString& text) {
  dialog->Set_AutoLocate(true);
  // The dialog starts at the current code; Null stands for no starting point.
  dialog->LocateValue = text.isEmpty() ? OleVariant::Null() : OleVariant(text);
  return dialog->Execute();
}

void TOVBillOfMaterialGridForm::BOMDBGridEditButtonClick() {
  TField* field = BOMDBGrid->SelectedField();
  if (!field || !DataModule) return;
  const QString name = field->FieldName();
  if (name == SiteCode)
    SiteButton();
  else if (name == WarehouseCode)
    WarehouseButton();
  else if (name == ItemCode)
    ItemButton();
  else if (name == Effectivity || name == Expiry)
    RunDateDialog(this, *DataModule->StandardBOMItemTable_, *field);
  else if (name == PredCode)
    ReplacementButton(true);
  else if (name == SuccCode)
    ReplacementButton(false);
}

// A line without a site gets the dialog too (on all sites); a new site clears
// the warehouse and the item.
void TOVBillOfMaterialGridForm::SiteButton() {
  TOVTable* lines = DataModule->StandardBOMItemTable_;
  TOVTable* sites = DataModule->LookupMasterSiteTable_;
  // Read before the dialog, whose choice overwrites it, and needed afterwards to see whether the
  // site changed.
  const OleVariant former = ValueOf(*lines, SiteID);
  if (!sites->Active()) sites->Open();
  if (!former.IsNull()) sites->SetRecordID(former.ToInteger());
  if (!RunLookup(SiteDBLookupDialog, lines->FieldByName(SiteCode)->AsString())) return;
  // Comes after the dialog, so Cancel leaves the line untouched; a line in insert or edit state is
  // not put into edit again.
  if (lines->State() != dsEdit && lines->State() != dsInsert) lines->Edit();
  const int32_t chosen = sites->GetRecordID();
  SetShownValue(*lines, SiteID, OleVariant(chosen));
  SetShownValue(*lines, SiteCode, ValueOf(*sites, QStringLiteral("code")));
  if (former.IsNull() || former.ToInteger() != chosen)
    for (const QString& cleared : {WarehouseID, WarehouseCode, ItemID, ItemCode, UOM, Description})
      SetShownValue(*lines, cleared, OleVariant::Null());
}

void TOVBillOfMaterialGridForm::WarehouseButton() {
  TOVTable* lines = DataModule->StandardBOMItemTable_;
  TOVTable* warehouses = DataModule->LookupDetailWarehouseTable_;
  const OleVariant site = ValueOf(*lines, SiteID);
  const OleVariant formerWarehouse = ValueOf(*lines, WarehouseID);
  // Closed so that master source and index can change together; without a site the list has no
  // master, with one it holds the warehouses reached through warehousePV.
  warehouses->Close();
  if (site.IsNull()) {
    warehouses->SetMasterSource(nullptr);
    warehouses->SetIndexName(QString());
  } else {
    TOVTable* sites = DataModule->LookupMasterSiteTable_;
    if (!sites->Active()) sites->Open();
    // The master record must be in place before the warehouses open, or they would list another
    // site's.
    sites->SetRecordID(site.ToInteger());
    warehouses->SetMasterSource(DataModule->LookupMasterSiteDS);
    warehouses->SetIndexName(QStringLiteral("warehousePV"));
  }
  warehouses->Open();
  if (!RunLookup(WarehouseDBLookupDialog, lines->FieldByName(WarehouseCode)->AsString())) return;
  if (lines->State() != dsEdit && lines->State() != dsInsert) lines->Edit();
  const int32_t chosen = warehouses->GetRecordID();
  SetShownValue(*lines, WarehouseID, OleVariant(chosen));
  SetShownValue(*lines, WarehouseCode, ValueOf(*warehouses, QStringLiteral("code")));
  // The site comes from the chosen warehouse, so the two agree even when the line had none.
  SetShownValue(*lines, SiteID, ValueOf(*warehouses, QStringLiteral("siteP")));
  SetShownValue(*lines, SiteCode, ValueOf(*warehouses, QStringLiteral("siteP.code")));
  if (site.IsNull() && (formerWarehouse.IsNull() || formerWarehouse.ToInteger() != chosen))
    for (const QString& cleared : {ItemID, ItemCode, UOM, Description}) SetShownValue(*lines, cleared, OleVariant::Null());
}

void TOVBillOfMaterialGridForm::ItemButton() {
  TOVTable* lines = DataModule->StandardBOMItemTable_;
  TOVTable* items = DataModule->LookupDetailWarehouseItemTable_;
  const OleVariant site = ValueOf(*lines, SiteID);
  items->Close();
  if (site.IsNull()) {
    items->SetMasterSource(nullptr);
    items->SetIndexName(QString());
  } else {
    TOVTable* sites = DataModule->LookupMasterSiteTable_;
    if (!sites->Active()) sites->Open();
    sites->SetRecordID(site.ToInteger());
    items->SetMasterSource(DataModule->LookupMasterSiteDS);
    // Two steps lead from the site to the items, through its warehouses; the line's own warehouse
    // does not narrow the list.
    items->SetIndexName(QStringLiteral("warehousePV.warehouseItemPV"));
  }
  items->Open();
  if (!RunLookup(WarehouseItemDBLookupDialog, lines->FieldByName(ItemCode)->AsString())) return;
  if (lines->State() != dsEdit && lines->State() != dsInsert) lines->Edit();
  SetShownValue(*lines, ItemID, OleVariant(items->GetRecordID()));
  SetShownValue(*lines, ItemCode, ValueOf(*items, QStringLiteral("code")));
  SetShownValue(*lines, UOM, ValueOf(*items, QStringLiteral("UOM")));
  SetShownValue(*lines, Description, ValueOf(*items, QStringLiteral("description")));
  // With a site set, the list held that site's items, so the line's site already fits.
  if (site.IsNull()) {
    SetShownValue(*lines, SiteID, ValueOf(*items, QStringLiteral("siteP")));
    SetShownValue(*lines, SiteCode, ValueOf(*items, QStringLiteral("siteP.code")));
  }
  // Taken from the item in either case, which may change the warehouse the line had.
  SetShownValue(*lines, WarehouseID, ValueOf(*items, QStringLiteral("warehouseP")));
  SetShownValue(*lines, WarehouseCode, ValueOf(*items, QStringLiteral("warehouseP.code")));
}

// Links the line to another one of the same sourcing process, picked in the dialog. With
// predecessor true it writes the pair shown as Can Replace, otherwise the pair shown as Can Be
// Replaced by.
void TOVBillOfMaterialGridForm::ReplacementButton(bool predecessor) {
  TOVTable* lines = DataModule->StandardBOMItemTable_;
  TOVTable* processes = DataModule->LookupSourcingProcessTable_;
  TOVTable* candidates = DataModule->LookupBOMItemTable_;
  TOVTable* steps = DataModule->ProcessStepTable_;
  if (!steps->Active() || steps->IsEmpty()) return;
  if (!processes->Active()) processes->Open();
  processes->SetRecordID(steps->FieldByName(QStringLiteral("sourcingProcessP"))->AsInteger());
  candidates->Close();
  // The filters of the previous call go first; they may name another line's ids.
  candidates->Filter().Clear();
  // A line with id 7 and successor 9 looking for a predecessor is offered neither 7 nor 9. A line
  // that has no id yet adds no condition for itself.
  const OleVariant self = ValueOf(*lines, QStringLiteral("id"));
  if (!self.IsNull()) AddOVFilter(*candidates, QStringLiteral("id"), ovapicoNotEqual, self);
  const OleVariant other = ValueOf(*lines, predecessor ? SuccID : PredID);
  if (!other.IsNull()) AddOVFilter(*candidates, QStringLiteral("id"), ovapicoNotEqual, other);
  candidates->Open();
  // The dialog starts on the current link.
  const OleVariant current = ValueOf(*lines, predecessor ? PredID : SuccID);
  const QString currentCode = current.IsNull() ? QString() : lines->FieldByName(predecessor ? PredCode : SuccCode)->AsString();
  if (!RunLookup(PredSuccBOMItemLookupDialog, currentCode) || candidates->IsEmpty()) return;
  if (lines->State() != dsEdit && lines->State() != dsInsert) lines->Edit();
  SetShownValue(*lines, predecessor ? PredID : SuccID, OleVariant(candidates->GetRecordID()));
  SetShownValue(*lines, predecessor ? PredCode : SuccCode, ValueOf(*candidates, QStringLiteral("code")));
}

// Shows the linked line's code, or a text from the resources when the link id is null; without the
// service or the text it falls back to None.
void TOVBillOfMaterialGridForm::ReplacementGetText(TField* sender, QString& text, bool predecessor) {
  TDataSet* lines = sender->DataSet();
  if (!lines || !lines->Active()) {
    text.clear();
    return;
  }
  TField* link = lines->FindField(predecessor ? PredID : SuccID);
  if (link && !link->IsNull()) {
    text = sender->AsString();
    return;
  }
  ComPtr<IOVIntlService> intl = GetIntlService();
  text = intl ? intl->GetResMsg(SNone) : QString();
  if (text.isEmpty()) text = QStringLiteral("None");
}

void TOVBillOfMaterialGridForm::ReplacementSetText(TField* sender, const QString& text, bool predecessor) {
  // Typed text is ignored, the shown None included, so a link is set through the dialog and typing
  // can just remove it.
  if (!text.trimmed().isEmpty() || !sender->DataSet()) return;
  // Id and code go together, or the old code would remain beside a null link.
  SetShownValue(*sender->DataSet(), predecessor ? PredID : SuccID, OleVariant::Null());
  SetShownValue(*sender->DataSet(), predecessor ? PredCode : SuccCode, OleVariant::Null());
}

// Refills the menu at each opening, with two grid verbs held back from the navigation entries.
void TOVBillOfMaterialGridForm::BOMGridPopupMenuPopup() {
  const QStringList excluded{OperationGridVerbGUID, BillOfMaterialGridVerbGUID};
  FillAutoNavPopupMenu(BOMGridPopupMenu, &excluded, false, nullptr, nullptr);
  FillMasterDetailPopupMenu(BOMGridPopupMenu, nullptr);
}
