/*
 * Builds the option panel of the recommendations report and republishes its state when something
 * changes. The constructor creates the controls and lookup dialogs, AfterConstruction connects
 * them to the data module and the change handlers, and from then on edits, checks and lookups end
 * in PublishOptions. That method clears the master interface, writes the keys of the options that
 * are set and notifies the details. m_publishing keeps it from running inside itself, and
 * LookupButtonClick raises the same flag while it changes an edit.
 */
#include "plugins/reports/OVRcmReportOptionsForm_FRM.h"

#include <QtCore/QScopeGuard>
#include <algorithm>
#include <limits>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVCheckList_CMP.h"
#include "controls/OVDurationEdit_CMP.h"
#include "controls/OVUnitEdit_CMP.h"
#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVFieldNames_CMP.h"
#include "data/OVFilter_CMP.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"
#include "plugins/reports/OVRcmReportDatamodule_DM.h"
#include "plugins/supplymanagement/OVPlanningShared_O.h"

namespace {

const TFormResourceRegistration rcmOptionsResource(TOVRcmReportOptionsForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVRcmReportOptionsForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 200, 640);
});
const TOVDataAppletClassRegistration<TOVRcmReportOptionsForm> rcmOptionsOperations;

}  // namespace

// Controls are stacked by the running top, so the order of the calls is the order on screen: the
// item label stands at 8, its edit at 24 and the next label at 52. The edits and lists get their
// handlers later, in AfterConstruction.
TOVRcmReportOptionsForm::TOVRcmReportOptionsForm(const TOVContainedFormArgs& args) : TOVReportOptionsForm(args) {
  HelpContext = 5015;
  OptionsScrollBox = MakeControl<TScrollBox>(this, this, QStringLiteral("OptionsScrollBox"));
  OptionsScrollBox->SetAlign(alClient);
  QWidget* box = OptionsScrollBox->Client()->Widget();
  int top = 8;
  auto label = [&](const char* name, const char* caption) {
    auto* l = MakeControl<TLabel>(this, box, QString::fromLatin1(name), 8, top, 170, 13);
    l->SetCaption(QString::fromLatin1(caption));
    l->SetWordWrap(true);
    top += 16;
    return l;
  };
  auto buttonEdit = [&](const char* labelName, const char* caption, const char* name) {
    label(labelName, caption);
    auto* edit = MakeControl<TOVButtonEdit>(this, box, QString::fromLatin1(name), 8, top, 170, 21);
    top += 28;
    return edit;
  };
  ItemButtonEdit = buttonEdit("ItemLabel", "Item:", "ItemButtonEdit");
  SiteButtonEdit = buttonEdit("SiteLabel", "Site:", "SiteButtonEdit");
  WarehouseButtonEdit = buttonEdit("WarehouseLabel", "Warehouse:", "WarehouseButtonEdit");
  ProjectButtonEdit = buttonEdit("ProjectLabel", "Project:", "ProjectButtonEdit");
  BuyerPlannerButtonEdit = buttonEdit("BuyerPlannerLabel", "Buyer/Planner:", "BuyerPlannerButtonEdit");
  auto durationEdit = [&](const char* labelName, const char* caption, const char* name, int labelHeight) {
    label(labelName, caption)->SetHeight(labelHeight);
    // label() has already moved down for a height of 13; the rest is added here, so a label of 28
    // takes 16 + 15 = 31 before its edit.
    top += labelHeight - 13;
    auto* edit = MakeControl<TOVDurationEdit>(this, box, QString::fromLatin1(name), 8, top, 170, 21);
    top += 28;
    return edit;
  };
  MinDelayDurationEdit = durationEdit("MinDelayLabel", "Modify Date by at Least:", "MinDelayDurationEdit", 13);
  HorizonDurationEdit =
      durationEdit("HorizonLabel", "Horizon Duration (Recommended Dates):", "HorizonDurationEdit", 28);
  label("MinExcessLabel", "Minimum Excess Quantity:");
  MinExcessUnitEdit = MakeControl<TOVUnitEdit>(this, box, QStringLiteral("MinExcessUnitEdit"), 8, top, 170, 21);
  MinExcessUnitEdit->SetMax(1e38);
  MinExcessUnitEdit->SetIntegersOnly(false);
  top += 28;
  label("ActionsLabel", "Recommended Actions:");
  ActionsChkLst = MakeControl<TOVCheckList>(this, box, QStringLiteral("ActionsChkLst"), 8, top, 170, 150);
  top += 156;
  label("OrderTypesLabel", "Order Types:");
  OrderTypesChkLst = MakeControl<TOVCheckList>(this, box, QStringLiteral("OrderTypesChkLst"), 8, top, 170, 84);
  top += 90;
  label("SortByLabel", "Sort By:");
  SortByComboBox = MakeControl<TComboBox>(this, box, QStringLiteral("SortByComboBox"), 8, top, 170, 21);
  SortByComboBox->SetStyle(csDropDownList);
  // The index is published as the sort choice and picks an entry of sortFields in the report's
  // BuildFilter, so both lists have to keep the same order.
  for (const char* entry : {"Site", "Initial Date", "Recommendation Date"})
    SortByComboBox->Items().Add(QString::fromLatin1(entry));
  SortByComboBox->SetItemIndex(0);

  CheckPopupMenu = new TPopupMenu(this);
  CheckPopupMenu->SetName(QStringLiteral("CheckPopupMenu"));
  for (const auto& [name, caption, checked] :
       {std::tuple{"CheckAllMenuItem", "Check All", true}, std::tuple{"UncheckAllMenuItem", "Uncheck All", false}}) {
    auto* item = new TMenuItem(this);
    item->SetName(QString::fromLatin1(name));
    item->SetCaption(QString::fromLatin1(caption));
    // The explicit capture copies the structured binding, which a plain capture doesn't allow
    // before C++20. Both lists share the menu, so CheckAll finds its target through
    // m_lastClickedList.
    item->OnClick = [this, checked = checked](TObject*) { CheckAll(checked); };
    CheckPopupMenu->Items()->Add(item);
  }
  for (TOVCheckList* list : {ActionsChkLst, OrderTypesChkLst}) list->SetPopupMenu(CheckPopupMenu);

  LookupIniOut = new TIniOut(this);
  LookupIniOut->SetName(QStringLiteral("LookupIniOut"));
  LookupIniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  auto dialog = [this](const char* name, const char* caption, const char* prompt,
                       std::initializer_list<std::pair<const char*, const char*>> columns) {
    auto* made = new TOVDBLookupDialog(this);
    made->SetName(QString::fromLatin1(name));
    made->Set_DialogCaption(QString::fromLatin1(caption));
    made->Set_PromptCaption(QString::fromLatin1(prompt));
    for (const auto& [field, title] : columns) {
      TColumn* column = made->Get_Columns().Add();
      column->SetFieldName(QString::fromLatin1(field));
      if (*title) column->Title().SetCaption(QString::fromLatin1(title));
      column->SetWidth(150);
    }
    made->Get_Columns().SetState(csCustomized);
    made->Set_KeyFieldName(QStringLiteral("code"));
    made->Set_ReadOnly(true);
    for (const char* bound : {"DlgHeight;300", "DlgLeft;200", "DlgTop;150", "DlgWidth;350"})
      LookupIniOut->Items().Add(QStringLiteral("%1;%2;;;0;0").arg(QString::fromLatin1(name), QString::fromLatin1(bound)));
    return made;
  };
  ItemLookupDialog = dialog("ItemLookupDialog", "Item Selector", "&Search for Item Code:",
                            {{"code", "Code"}, {"description", ""}, {"warehouseP.code", "Warehouse"}});
  SiteLookupDialog = dialog("SiteLookupDialog", "Site Selector", "&Search for Site Code:", {{"code", "Code"}, {"description", ""}});
  WarehouseLookupDialog = dialog("WarehouseLookupDialog", "Warehouse Selector", "&Search for Warehouse Code",
                                 {{"code", "Code"}, {"siteP.code", "Site"}});
  ProjectLookupDialog =
      dialog("ProjectLookupDialog", "Project Selector", "&Search for Project Code:", {{"code", "Code"}, {"description", ""}});
  BuyerPlannerLookupDialog = dialog("BuyerPlannerLookupDialog", "Buyer/Planner Selector", "&Search for Buyer/Planner Code",
                                    {{"code", "Code"}, {"description", "Description"}});
  OrderTypeLookupDataSet = MakeComponent<TOVEnumWithIDLookupDataSet>(*this, QStringLiteral("OrderTypeLookupDataSet"));
}

TOVRcmReportOptionsForm::~TOVRcmReportOptionsForm() {
  // An exception must not leave a destructor, as it would end the program. DataModule is tested
  // because it is created in AfterConstruction and not in the constructor.
  try {
    if (DataModule) DataModule->CloseTables();
  } catch (const std::exception&) {
    // the transaction may already be gone
  }
}

// The data module comes first, since the dialogs take their tables from it and FillCheckLists its
// action texts. The lists are filled before OnChanged is attached, so checking the entries
// publishes nothing. The final PublishOptions hands over the initial state without waiting for a
// change by the user.
void TOVRcmReportOptionsForm::AfterConstruction() {
  TOVReportOptionsForm::AfterConstruction();
  DataModule = TDataModule::Create<TOVRcmReportDatamodule>(this);
  TOVDataModule::ConnectTransactions(this, GetTopBRTriggerTransaction().get(), GetTopChangeLogTransaction().get());
  ItemLookupDialog->Set_DataSet(DataModule->WarehouseItemTable);
  SiteLookupDialog->Set_DataSet(DataModule->SiteTable);
  WarehouseLookupDialog->Set_DataSet(DataModule->WarehouseTable);
  ProjectLookupDialog->Set_DataSet(DataModule->ProjectTable);
  BuyerPlannerLookupDialog->Set_DataSet(DataModule->BuyerPlannerTable);
  FillCheckLists();

  for (TOVButtonEdit* edit : {ItemButtonEdit, SiteButtonEdit, WarehouseButtonEdit, ProjectButtonEdit, BuyerPlannerButtonEdit}) {
    edit->OnButtonClick = [this, edit](TObject*) { LookupButtonClick(edit); };
    edit->OnChange = [this](TObject*) { PublishOptions(); };
  }
  for (TOVDurationEdit* edit : {MinDelayDurationEdit, HorizonDurationEdit}) edit->OnChange = [this](TObject*) { PublishOptions(); };
  MinExcessUnitEdit->OnChange = [this](TObject*) { PublishOptions(); };
  for (TOVCheckList* list : {ActionsChkLst, OrderTypesChkLst}) {
    // Remembered on the mouse press, which precedes the popup menu, so that Check All applies to
    // the list under the pointer.
    list->OnMouseDown = [this, list](TObject*, TMouseButton, TShiftState, int, int) { m_lastClickedList = list; };
    list->OnChanged = [this](TObject*) { PublishOptions(); };
  }
  SortByComboBox->OnChange = [this](TObject*) { PublishOptions(); };
  UserPreferencesChange();
  PublishOptions();
}

// m_itemData owns the number objects while the lists hold plain pointers to them, so it has to
// keep its entries as long as the lists are read. Growing the vector moves the unique_ptrs and
// leaves the objects where they are. A second call would append the entries again.
void TOVRcmReportOptionsForm::FillCheckLists() {
  // Sorted by text, each entry with its number, all checked.
  auto fill = [this](TOVCheckList* list, std::vector<std::pair<QString, TObject*>> items) {
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [text, data] : items) list->SetItemChecked(list->Items().AddObject(text, data), true);
  };
  std::vector<std::pair<QString, TObject*>> actions;
  for (int32_t action : RcmActions) {
    m_itemData.push_back(std::make_unique<TOVChangeRcmActionData>(uint8_t(action)));
    actions.emplace_back(DataModule->RcmActionsLookupDataSet->LookupKey(action), m_itemData.back().get());
  }
  fill(ActionsChkLst, actions);
  // 700 is also the base the report uses for its header texts, so a type is named alike in the
  // list and on paper.
  OrderTypeLookupDataSet->SetEnumeratedBaseID(700);
  std::vector<std::pair<QString, TObject*>> types;
  for (int32_t type : RcmOrderTypes) {
    // The number is passed as a byte: a type above 255 would be cut, 300 becoming 44, and be
    // published as another type.
    m_itemData.push_back(std::make_unique<TOVClassTypeData>(uint8_t(type)));
    types.emplace_back(OrderTypeLookupDataSet->LookupKey(type), m_itemData.back().get());
  }
  fill(OrderTypesChkLst, types);
}

void TOVRcmReportOptionsForm::UserPreferencesChange() {
  TOVReportOptionsForm::UserPreferencesChange();
  int32_t precision = 2;
  TOVDurUnit unit = ovduAuto;
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (ComPtr<IOVPreferencesService> preferences = browser ? QueryTo<IOVPreferencesService>(browser.get()) : nullptr) {
    QString text;
    bool ok = false;
    if (preferences->GetPreference(OleVariant(int32_t(3)), text) >= 0) {
      const int value = text.trimmed().toInt(&ok);
      // A negative precision is refused, because the cast to uint16_t below would turn -1 into
      // 65535.
      if (ok && value >= 0) precision = value;
    }
    if (preferences->GetPreference(OleVariant(int32_t(4)), text) >= 0) {
      try {
        unit = GetStrToDurUnit(text);
      } catch (const Exception&) {
        unit = ovduAuto;
      }
    }
  }
  for (TOVDurationEdit* edit : {MinDelayDurationEdit, HorizonDurationEdit}) {
    edit->SetDurPrecision(uint16_t(precision));
    edit->SetDurUnit(unit);
  }
  MinExcessUnitEdit->SetDecimals(uint8_t(precision));
}

// The item data tells which kind of number an entry holds, so one method serves both lists.
// Entries show in text order; sorting the numbers makes the result independent of the texts.
std::vector<int32_t> TOVRcmReportOptionsForm::CheckedNumbers(TOVCheckList* list) const {
  std::vector<int32_t> numbers;
  for (int i = 0; i < list->Items().Count(); ++i) {
    if (!list->ItemChecked(i)) continue;
    TObject* data = list->Items().Objects(i);
    if (auto* action = dynamic_cast<TOVChangeRcmActionData*>(data)) numbers.push_back(action->Action);
    else if (auto* type = dynamic_cast<TOVClassTypeData*>(data)) numbers.push_back(type->ClassID);
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// Rewrites the whole set instead of the changed option. Apart from the buyer/planner, an unset
// option has no key, which ReadOptions takes as absent. The details are notified once, after the
// last key is in place.
void TOVRcmReportOptionsForm::PublishOptions() {
  if (m_publishing) return;
  ComPtr<IOVMasterData> master = GetMasterInterface();
  if (!master) return;
  m_publishing = true;
  // The guard lowers the flag on an exception from OleCheck too; a flag left raised would silence
  // later changes.
  auto done = qScopeGuard([this] { m_publishing = false; });
  OleCheck(master->Clear());
  auto add = [&](const QString& key, const OleVariant& value, int32_t op = 0) { OleCheck(master->Add(key, op, value)); };
  for (const auto& [key, edit] : {std::pair{&RcmItemCodeKey, ItemButtonEdit}, std::pair{&RcmSiteCodeKey, SiteButtonEdit},
                                  std::pair{&RcmWarehouseCodeKey, WarehouseButtonEdit},
                                  std::pair{&RcmProjectCodeKey, ProjectButtonEdit}})
    if (const QString code = edit->Text().trimmed(); !code.isEmpty()) add(*key, OleVariant(code));
  const QString buyerPlanner = BuyerPlannerButtonEdit->Text().trimmed();
  if (buyerPlanner.isEmpty()) {
    // An empty edit publishes the invalid record id, meaning no restriction. The null id below
    // means that the typed code matched nobody, and it ends in the report's no data message.
    add(RcmBuyerPlannerKey, OleVariant(COVAPIInvalidRecordID));
  } else if (DataModule) {
    TOVTable* table = DataModule->BuyerPlannerTable;
    // LookupButtonClick publishes with the tables open, so the former state is kept: an open table
    // stays open, and one opened here is closed again.
    const bool wasOpen = table->Active();
    table->Open();
    // A code no buyer/planner has: an empty id, so the report lists nothing.
    const bool found = table->Locate(QStringLiteral("code"), OleVariant(buyerPlanner), {});
    add(RcmBuyerPlannerKey, found ? OleVariant(table->FieldByName(QStringLiteral("id"))->AsInteger()) : OleVariant::Null());
    if (!wasOpen) table->Close();
  }
  // Zero counts as not set, here and for the minimum quantity below, so it is left out and not
  // published as a limit.
  for (const auto& [key, edit, op] : {std::tuple{&RcmMinDurationKey, MinDelayDurationEdit, 0},
                                      std::tuple{&RcmHorizonKey, HorizonDurationEdit, 4}})
    if (const int32_t seconds = edit->AsSeconds(); seconds != OVEmptyDuration && seconds > 0)
      add(*key, OleVariant(seconds), op);
  // With nothing checked no key is added, and BuildFilter then asks for null values instead of
  // skipping the condition.
  for (int32_t action : CheckedNumbers(ActionsChkLst)) add(RcmActionKey, OleVariant(action));
  for (int32_t type : CheckedNumbers(OrderTypesChkLst)) add(RcmOrderTypeKey, OleVariant(type));
  if (const double quantity = MinExcessUnitEdit->Value(); quantity > 0) add(RcmMinQuantityKey, OleVariant(quantity));
  if (SortByComboBox->ItemIndex() >= 0) add(RcmSortByKey, OleVariant(int32_t(SortByComboBox->ItemIndex())));
  NotifyAllDetails();
}

void TOVRcmReportOptionsForm::LookupButtonClick(TOVButtonEdit* edit) {
  TOVDBLookupDialog* dialog = edit == ItemButtonEdit        ? ItemLookupDialog
                              : edit == SiteButtonEdit      ? SiteLookupDialog
                              : edit == WarehouseButtonEdit ? WarehouseLookupDialog
                              : edit == ProjectButtonEdit   ? ProjectLookupDialog
                                                            : BuyerPlannerLookupDialog;
  DataModule->OpenTables();
  // Closes the tables on a cancelled dialog and on an exception as well. On success PublishOptions
  // runs before it, with the tables still open.
  auto closed = qScopeGuard([this] { DataModule->CloseTables(); });
  if (edit == WarehouseButtonEdit) {
    TOVTable* warehouses = DataModule->WarehouseTable;
    // The warehouses are narrowed to the typed site. Clearing the filter drops the site of an
    // earlier lookup, and the table is closed and reopened around the change so that the new
    // condition takes hold.
    warehouses->Close();
    warehouses->Filter().Clear();
    if (const QString site = SiteButtonEdit->Text().trimmed(); !site.isEmpty())
      AddOVFilter(*warehouses, QStringLiteral("siteP.code"), ovapicoEqual, OleVariant(site));
    warehouses->Open();
  }
  if (!dialog->Execute()) return;
  const OleVariant code = dialog->Get_FocusedValue();
  // A change of text calls PublishOptions through OnChange; with the flag up that call returns at
  // once, and the one below publishes the finished text.
  m_publishing = true;
  edit->SetText(code.IsNull() || code.IsEmpty() ? QString() : code.ToString());
  m_publishing = false;
  PublishOptions();
}

void TOVRcmReportOptionsForm::CheckAll(bool checked) {
  // Until a list has been pressed there is no target to act on, and the command does nothing.
  if (!m_lastClickedList) return;
  m_lastClickedList->SetStateForAllItems(checked ? cbChecked : cbUnchecked, true);
  PublishOptions();
}

// Extends the base class's list with the business classes behind the lookup tables and the
// recommendations; the class of a new lookup table belongs here too.
void TOVRcmReportOptionsForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVReportOptionsForm::RequiredClasses(list);
  for (const char* name : {"BOSite", "BORecommendation", "BOWarehouseItem", "BOBuyerPlanner", "BOProject", "BOWarehouse"})
    list.Add(OleVariant(QString::fromLatin1(name)), false, false);
}
