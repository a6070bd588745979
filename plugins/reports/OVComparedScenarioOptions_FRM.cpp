/*
 * Provides the scenario picker, the filter radio buttons and the lookups, and keeps what the user
 * chose in four record ids and ComparedScenarioName, where COVAPIInvalidRecordID or an empty name
 * means no choice. Each user action first updates this state and then calls PublishOptions, which
 * the derived form implements with the help of AddScenarioNames. The constructor only creates
 * controls, tables and dialogs; AfterConstruction connects the transactions, adds fields and
 * filters, opens the scenario tables and attaches the handlers, in that order. The inherited
 * AfterConstruction therefore already publishes, and a derived form with its own controls to set
 * up has to mute that through m_publishing.
 */
#include "plugins/reports/OVComparedScenarioOptions_FRM.h"

#include <QtCore/QScopeGuard>

#include "controls/OVButtonEdit_CMP.h"
#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVFieldNames_CMP.h"
#include "data/OVFilter_CMP.h"
#include "framework/OVAppletForm_FRM.h"
#include "framework/OVFramework_TLB.h"
#include "osframework/OVDatamodule_DM.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "pickers/OVTreeViewPickerStructure_CMP.h"
#include "pickers/OVTreeViewPicker_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/reports/OVReportCommon_UNT.h"
#include "shell/OVQuorvinDocumentForm_FRM.h"

namespace {


const QString ScenarioToken = QStringLiteral("_BOTransaction.Id");

const TFormResourceRegistration comparedScenarioResource(TOVComparedScenarioOptionsForm::StaticClass(), [](TComponent&) {});

}  // namespace

TOVComparedScenarioOptionsForm::TOVComparedScenarioOptionsForm(const TOVContainedFormArgs& args)
    : TOVReportOptionsForm(args), SiteID(COVAPIInvalidRecordID), WarehouseID(COVAPIInvalidRecordID),
      ItemID(COVAPIInvalidRecordID), BuyerPlannerID(COVAPIInvalidRecordID) {
  OptionsScrollBox = MakeControl<TScrollBox>(this, this, QStringLiteral("OptionsScrollBox"));
  OptionsScrollBox->SetAlign(alClient);
  QWidget* box = Box();
  auto label = [&](const char* name, const char* caption) { return OptionLabel(box, NextTop, name, caption); };
  auto edit = [&](const char* name) { return OptionReadOnlyEdit(box, NextTop, name); };
  label("ScenarioLabel", "Select Scenario to Compare With:");
  ScenarioTreeViewPicker = MakeControl<TOVTreeViewPicker>(this, box, QStringLiteral("ScenarioTreeViewPicker"));
  ScenarioTreeViewPicker->SetBounds(8, NextTop, 170, 120);
  ScenarioTreeViewPicker->SetMultiSelect(false);
  ScenarioTreeViewPicker->SetLoadOnDemand(false);
  // The picker is 120 high, and 8 more are left as a gap.
  NextTop += 128;
  label("ScenarioDescriptionLabel", "Description:");
  ScenarioDescriptionDBEdit = edit("ScenarioDescriptionDBEdit");
  label("ScenarioOwnerLabel", "Owner:");
  ScenarioOwnerDBEdit = edit("ScenarioOwnerDBEdit");
  auto radio = [&](const char* name, const char* caption) { return OptionRadio(box, NextTop, name, caption); };
  auto buttonEdit = [&](const char* name) { return OptionButtonEdit(box, NextTop, name); };
  NoFilterRadioButton = radio("NoFilterRadioButton", "No Filter");
  SiteWarehouseItemFilterRadioButton = radio("SiteWarehouseItemFilterRadioButton", "Site/Warehouse/Item Filter:");
  SiteLabel = label("SiteLabel", "Site:");
  SiteButtonEdit = buttonEdit("SiteButtonEdit");
  WarehouseLabel = label("WarehouseLabel", "Warehouse:");
  WarehouseButtonEdit = buttonEdit("WarehouseButtonEdit");
  ItemLabel = label("ItemLabel", "Item:");
  ItemButtonEdit = buttonEdit("ItemButtonEdit");
  BuyerPlannerFilterRadioButton = radio("BuyerPlannerFilterRadioButton", "Buyer/Planner Filter:");
  BuyerPlannerLabel = label("BuyerPlannerLabel", "Buyer/Planner:");
  BuyerPlannerButtonEdit = buttonEdit("BuyerPlannerButtonEdit");
  // No click handler is attached yet, so this can't reach PublishOptions, which is still pure
  // virtual while this constructor runs.
  NoFilterRadioButton->SetChecked(true);

  ScenarioPickerTable = LookupTable("ScenarioPickerTable", "_DBTransaction");
  // The picker links each version to its parent itself; the library takes an index only under a master.
  ScenarioPickerTable->SetRecordCacheSize(10);
  // A second table over the same class, without the picker's filters. ScenarioSelectionChanged
  // moves it to the picked id and reads the details there, which leaves the cursor of the table
  // behind the tree alone.
  ScenarioTable = LookupTable("ScenarioTable", "_DBTransaction");
  ScenarioTable->SetRecordCacheSize(10);
  SiteTable = LookupTable("SiteTable", "BOSite");
  WarehouseTable = LookupTable("WarehouseTable", "BOWarehouse");
  ItemTable = LookupTable("ItemTable", "BOWarehouseSKUItem");
  BuyerPlannerTable = LookupTable("BuyerPlannerTable", "BOBuyerPlanner");
  auto dialog = [this](const char* name, const char* caption, TOVTable* data,
                       std::initializer_list<std::pair<const char*, int>> columns) {
    return CodeLookupDialog(name, caption, data, columns);
  };
  // Each column named for a dialog is also among the fields AfterConstruction adds to its table; a
  // new column has to be added in both places.
  SiteLookupDialog = dialog("SiteLookupDialog", "Select Site", SiteTable, {{"code", 100}, {"description", 200}});
  WarehouseLookupDialog = dialog("WarehouseLookupDialog", "Select Warehouse", WarehouseTable,
                                 {{"code", 100}, {"description", 200}, {"siteP.code", 100}});
  ItemLookupDialog = dialog("ItemLookupDialog", "Select Item", ItemTable,
                            {{"code", 100}, {"description", 200}, {"siteP.code", 100}, {"warehouseP.code", 100}});
  BuyerPlannerLookupDialog = dialog("BuyerPlannerLookupDialog", "Select Buyer/Planner", BuyerPlannerTable, {{"code", 200}});
}

TOVComparedScenarioOptionsForm::~TOVComparedScenarioOptionsForm() {
  // Each table has its own try block: one failing Close doesn't keep the others open, and a
  // std::exception doesn't leave the destructor, which would end the program.
  for (TOVTable* t : {ScenarioTable, ScenarioPickerTable, SiteTable, WarehouseTable, ItemTable, BuyerPlannerTable}) {
    try {
      t->Close();
    } catch (const std::exception&) {
      // the transaction may already be gone
    }
  }
}

QWidget* TOVComparedScenarioOptionsForm::Box() const { return OptionsScrollBox->Client()->Widget(); }

void TOVComparedScenarioOptionsForm::AfterConstruction() {
  TOVReportOptionsForm::AfterConstruction();
  // Comes before the first Open, since the tables read through these transactions.
  TOVDataModule::ConnectTransactions(this, GetTopBRTriggerTransaction().get(), GetTopChangeLogTransaction().get());
  // The fields are added while the tables are still closed. Later FieldByName calls count on them,
  // such as uniqueCode for the text of the warehouse and item edits.
  auto fields = [](TOVTable* table, std::initializer_list<const char*> names) {
    for (const char* name : names) table->AddFieldByName(QString::fromLatin1(name));
  };
  fields(ScenarioPickerTable,
         {"UserName", "ParentP", "Name", "IsVersion", "IsCommitted", "id", "Description", "childrenPV.Count()"});
  AddOVFilter(*ScenarioPickerTable, QStringLiteral("IsVersion"), ovapicoEqual, OleVariant(true));
  AddOVFilter(*ScenarioPickerTable, QStringLiteral("IsCommitted"), ovapicoEqual, OleVariant(false));
  // Changes just the text shown in the tree. ScenarioTable has no such handler, so
  // ComparedScenarioName keeps the raw "Root".
  ScenarioPickerTable->FieldByName(QStringLiteral("Name"))->OnGetText = [this](TField* field, QString& text, bool) {
    text = DisplayName(field->AsString());
  };
  fields(ScenarioTable, {"UserName", "Name", "id", "Description"});
  fields(SiteTable, {"description", "id", "code"});
  fields(WarehouseTable, {"code", "description", "id", "uniqueCode", "siteP", "siteP.code"});
  fields(ItemTable, {"code", "description", "id", "siteP", "warehouseP", "uniqueCode", "siteP.code", "warehouseP.code"});
  fields(BuyerPlannerTable, {"id", "code"});

  ScenarioPickerStructure = MakeComponent<TOVTreeViewPickerStructure>(*this, QStringLiteral("ScenarioPickerStructure"));
  // One recursive level is enough for the whole tree: the children of the scenario with id 7 are
  // the rows of the same table whose ParentP is 7.
  TOVPickerLevel* level = ScenarioPickerStructure->Structure().Add();
  level->ID = QStringLiteral("1");
  level->ParentID = QStringLiteral("0");
  auto* source = MakeComponent<TDataSource>(*this, QStringLiteral("ScenarioPickerSource"));
  source->SetDataSet(ScenarioPickerTable);
  level->Datasource = source;
  level->DisplayField = QStringLiteral("Name");
  level->KeyField = QStringLiteral("id");
  level->Token = ScenarioToken;
  level->Recursive = true;
  TOVPickerMasterDetails* pair = level->MasterDetails().Add();
  pair->MasterField = QStringLiteral("id");
  pair->DetailField = QStringLiteral("ParentP");
  // Answers yes for every node without looking at the data, also for a scenario that has no
  // versions below it.
  ScenarioTreeViewPicker->OnGetHasChildren = [](TObject*, TOVPickerLevel*, TOVNodeInfo*, const OleVariant&,
                                                const OleVariant&, bool& hasChildren) { hasChildren = true; };
  // Opened ahead of the picker because ScenarioSelectionChanged reads the details only from an
  // active table.
  ScenarioTable->Open();
  ScenarioPickerTable->Open();
  ScenarioTreeViewPicker->SetPickerStructure(ScenarioPickerStructure);
  ScenarioTreeViewPicker->OnSelectionChanged = [this](TObject*) { ScenarioSelectionChanged(); };
  ScenarioTreeViewPicker->Open();
  // Preselects the first node so that a scenario to compare with is chosen from the start; an
  // empty tree has no first node and leaves none chosen.
  if (TOVTreeNode* top = ScenarioTreeViewPicker->GetTreeNodes()->GetFirstNode()) top->SetSelected(true);

  for (TRadioButton* radio : {NoFilterRadioButton, SiteWarehouseItemFilterRadioButton, BuyerPlannerFilterRadioButton})
    radio->OnClick = [this, radio](TObject*) {
      // Only the button that ends up checked acts. FilterChanged runs first, so whatever a derived
      // form changes in it is already part of the publish.
      if (!radio->Checked()) return;
      FilterChanged(radio);
      UpdateEnabledStates();
      PublishOptions();
    };
  for (TOVButtonEdit* e : {SiteButtonEdit, WarehouseButtonEdit, ItemButtonEdit, BuyerPlannerButtonEdit}) {
    e->OnButtonClick = [this, e](TObject*) { LookupButtonClick(e); };
    e->OnKeyDown = [this, e](TObject*, uint16_t& key, TShiftState) { ButtonEditKeyDown(e, key); };
  }
  // Called directly as well, so that the name and the two detail edits are settled even when the
  // tree is empty and no selection event came.
  ScenarioSelectionChanged();
}

void TOVComparedScenarioOptionsForm::TransactionRefreshed() {
  TOVReportOptionsForm::TransactionRefreshed();
  ScenarioTreeViewPicker->Refresh();
}

// One repaint per close, after the inherited step.
void TOVComparedScenarioOptionsForm::BeforeClose() {
  TOVReportOptionsForm::BeforeClose();
  repaint();
}

// The comparison is exact: "Root" becomes the text of message SActualPlan, or the English words
// when that message is empty, and another name comes back unchanged.
QString TOVComparedScenarioOptionsForm::DisplayName(const QString& name) {
  if (name != RootTransactionName) return name;
  const QString actual = Msg(SActualPlan);
  return actual.isEmpty() ? QStringLiteral("Actual Plan") : actual;
}

QString TOVComparedScenarioOptionsForm::CurrentScenarioName() {
  ComPtr<IOVDocumentForm> document = GetDocumentForm();
  const QString title = document ? document->Get_DocumentTitle() : QString();
  return title.isEmpty() ? DisplayName(RootTransactionName) : title;
}

// Takes two steps, from the document to its IOVQuorvinDocumentForm interface. If either is missing
// the result is COVAPIInvalidDateTime, which callers get as an ordinary double and have to expect.
double TOVComparedScenarioOptionsForm::LastOnHandUpdate() {
  ComPtr<IOVOSDocumentForm> document = GetOSDocumentForm();
  ComPtr<IOVQuorvinDocumentForm> quorvin = document ? QueryTo<IOVQuorvinDocumentForm>(document.get()) : nullptr;
  return quorvin ? quorvin->Get_LastOnHandUpdate() : COVAPIInvalidDateTime;
}

void TOVComparedScenarioOptionsForm::ScenarioSelectionChanged() {
  // Without exactly one selected node the key stays null, which counts as no scenario picked.
  const bool picked = ScenarioTreeViewPicker->GetSelectedCount() == 1;
  const OleVariant key = picked ? ScenarioTreeViewPicker->GetSelectedKeyFieldValue(0) : OleVariant::Null();
  // The old name and texts go first, so a scenario that can't be read doesn't leave the previous
  // one's details standing.
  ComparedScenarioName.clear();
  ScenarioDescriptionDBEdit->SetText(QString());
  ScenarioOwnerDBEdit->SetText(QString());
  if (!key.IsNull() && !key.IsEmpty() && ScenarioTable->Active()) {
    try {
      ScenarioTable->SetRecordID(key.ToInteger());
      ComparedScenarioName = ScenarioTable->FieldByName(QStringLiteral("Name"))->AsString();
      ScenarioDescriptionDBEdit->SetText(ScenarioTable->FieldByName(QStringLiteral("Description"))->AsString());
      ScenarioOwnerDBEdit->SetText(ScenarioTable->FieldByName(QStringLiteral("UserName"))->AsString());
    } catch (const Exception&) {
      // The name is read before the other fields, so when one of those fails it is already set and
      // would be published.
      ComparedScenarioName.clear();  // gone meanwhile
    }
  }
  // Runs without a picked scenario too; the compared name then drops out of the master data.
  PublishOptions();
}

// Only enabled states follow the radio buttons. The ids and texts stay, so an earlier choice
// counts again once its filter is checked again.
void TOVComparedScenarioOptionsForm::UpdateEnabledStates() {
  EnableWith(SiteWarehouseItemFilterRadioButton,
             {SiteLabel, SiteButtonEdit, WarehouseLabel, WarehouseButtonEdit, ItemLabel, ItemButtonEdit});
  EnableWith(BuyerPlannerFilterRadioButton, {BuyerPlannerLabel, BuyerPlannerButtonEdit});
}

void TOVComparedScenarioOptionsForm::AddScenarioNames(IOVMasterData* master) {
  // The two names differ in form: the current one is ready to show, as in "Actual Plan", while the
  // compared one is raw, as in "Root", and is left out when empty. A reader has to translate the
  // second itself.
  OleCheck(master->Add(CmpCurrentScenarioKey, 0, OleVariant(CurrentScenarioName())));
  if (!ComparedScenarioName.isEmpty()) OleCheck(master->Add(CmpComparedScenarioKey, 0, OleVariant(ComparedScenarioName)));
}

// The edit decides which table and dialog are used, and whichever isn't the site, warehouse or
// item edit counts as buyer/planner. The dialog's choice is read back as the table's current
// record.
void TOVComparedScenarioOptionsForm::LookupButtonClick(TOVButtonEdit* edit) {
  TOVTable* table = edit == SiteButtonEdit        ? SiteTable
                    : edit == WarehouseButtonEdit ? WarehouseTable
                    : edit == ItemButtonEdit      ? ItemTable
                                                  : BuyerPlannerTable;
  TOVDBLookupDialog* dialog = edit == SiteButtonEdit        ? SiteLookupDialog
                              : edit == WarehouseButtonEdit ? WarehouseLookupDialog
                              : edit == ItemButtonEdit      ? ItemLookupDialog
                                                            : BuyerPlannerLookupDialog;
  // Warehouses and items are narrowed to what was chosen above them. The table is closed and its
  // old filter cleared first, or conditions from an earlier lookup would add up.
  if (table == WarehouseTable || table == ItemTable) {
    table->Close();
    table->Filter().Clear();
    if (table == WarehouseTable && SiteID != COVAPIInvalidRecordID)
      AddOVFilter(*table, QStringLiteral("siteP"), ovapicoEqual, OleVariant(SiteID));
    // The warehouse takes precedence over the site: with site 5 and warehouse 12 items are
    // filtered by warehouse 12 alone, with just site 5 by that site, and with neither not at all.
    if (table == ItemTable && WarehouseID != COVAPIInvalidRecordID)
      AddOVFilter(*table, QStringLiteral("warehouseP"), ovapicoEqual, OleVariant(WarehouseID));
    else if (table == ItemTable && SiteID != COVAPIInvalidRecordID)
      AddOVFilter(*table, QStringLiteral("siteP"), ovapicoEqual, OleVariant(SiteID));
  }
  table->Open();
  // These two tables aren't closed above and may still stand on the record of the last lookup.
  if (table == SiteTable || table == BuyerPlannerTable) table->First();
  // Cancelling keeps the ids and texts and publishes nothing.
  if (!dialog->Execute()) return;
  // With an empty list there is no record to take an id from, even after OK.
  if (table->IsEmpty()) return;
  const int32_t id = table->FieldByName(QStringLiteral("id"))->AsInteger();
  if (edit == SiteButtonEdit) {
    SiteID = id;
    SiteButtonEdit->SetText(table->FieldByName(QStringLiteral("code"))->AsString());
    // The warehouse and item chosen before may belong to another site, so both are dropped, also
    // when the same site is picked again.
    WarehouseID = ItemID = COVAPIInvalidRecordID;
    WarehouseButtonEdit->SetText(QString());
    ItemButtonEdit->SetText(QString());
  } else if (edit == WarehouseButtonEdit) {
    WarehouseID = id;
    WarehouseButtonEdit->SetText(table->FieldByName(QStringLiteral("uniqueCode"))->AsString());
    // The item is dropped for the same reason, while the site stays as it was.
    ItemID = COVAPIInvalidRecordID;
    ItemButtonEdit->SetText(QString());
  } else if (edit == ItemButtonEdit) {
    ItemID = id;
    ItemButtonEdit->SetText(table->FieldByName(QStringLiteral("uniqueCode"))->AsString());
  } else {
    BuyerPlannerID = id;
    BuyerPlannerButtonEdit->SetText(table->FieldByName(QStringLiteral("code"))->AsString());
  }
  UpdateEnabledStates();
  PublishOptions();
}

// Clearing resets only the edit's own id, unlike a new lookup, which also drops the choices below
// it.
void TOVComparedScenarioOptionsForm::ButtonEditKeyDown(TOVButtonEdit* edit, uint16_t& key) {
  if (key == VK_BACK || key == VK_DELETE) {
    edit->SetText(QString());
    if (edit == SiteButtonEdit) SiteID = COVAPIInvalidRecordID;
    else if (edit == WarehouseButtonEdit) WarehouseID = COVAPIInvalidRecordID;
    else if (edit == ItemButtonEdit) ItemID = COVAPIInvalidRecordID;
    else BuyerPlannerID = COVAPIInvalidRecordID;
    if (edit == ItemButtonEdit) UpdateEnabledStates();
  }
  // Swallows the key whatever it was. The text then comes from a lookup or is empty, which keeps
  // typed text from disagreeing with the stored id.
  key = 0;  // no typing
  PublishOptions();
}

// Names the same five classes the constructor's lookup tables are built on; a table over a further
// class belongs in this list as well.
void TOVComparedScenarioOptionsForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVReportOptionsForm::RequiredClasses(list);
  for (const char* name : {"BOSite", "BOWarehouse", "BOWarehouseSKUItem", "BOBuyerPlanner", "_DBTransaction"})
    list.Add(OleVariant(QString::fromLatin1(name)), false, false);
}
