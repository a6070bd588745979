/*
 * Builds the options panel of the shortages report and turns its state into keys and values in the
 * applet's master data. The constructor creates controls, lookup tables and dialogs;
 * AfterConstruction then connects transactions and handlers, so the constructor's own changes to
 * controls publish nothing. A change by the user updates a control or a stored id and ends in
 * PublishOptions, which rewrites the whole set of keys and notifies the details. The horizon, sort
 * and affected-orders settings also persist through LoadClassContext and SaveClassContext, with
 * m_publishing holding publication back during a load.
 */
#include "plugins/reports/OVShortageOptionForm_FRM.h"

#include <QtCore/QDate>
#include <QtCore/QScopeGuard>
#include <cmath>

#include "foundation/OVDateFunc_UNT.h"
#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVDurationEdit_CMP.h"
#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVFieldNames_CMP.h"
#include "data/OVFilter_CMP.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "osframework/OVDatamodule_DM.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/Help.h"
#include "plugins/reports/OVReportCommon_UNT.h"
#include "shell/OVQuorvinDocumentForm_FRM.h"

namespace {

using report_common::SNotAvailable;
using report_common::HorizonLengthName;

// These two namespace-scope objects do their registering in their constructors, during static
// initialisation, so they are needed although nothing refers to them by name.
const TFormResourceRegistration shortageOptionsResource(TOVShortageOptionForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVShortageOptionForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 200, 470);
});
const TOVDataAppletClassRegistration<TOVShortageOptionForm> shortageOptionsOperations;

// Keys of the persisted settings. Renaming one makes values already stored under the old key read
// back as the default.
const QString UseHorizonLengthName = QStringLiteral("UseHorizonLength");
const QString SortByName = QStringLiteral("SortBy");
const QString ShowAffectedOrdersName = QStringLiteral("ShowAffectedOrdersState");

}  // namespace

// The ids start as the invalid record id, which means "no restriction" throughout this class; the
// header gives them no initial value, so they must be set here.
TOVShortageOptionForm::TOVShortageOptionForm(const TOVContainedFormArgs& args)
    : TOVReportOptionsForm(args), BuyerPlannerID(COVAPIInvalidRecordID), SiteID(COVAPIInvalidRecordID),
      ItemID(COVAPIInvalidRecordID) {
  ::SetHelpContext(this, 5040);
  OptionsScrollBox = MakeControl<TScrollBox>(this, this, QStringLiteral("OptionsScrollBox"));
  OptionsScrollBox->SetAlign(alClient);
  QWidget* box = OptionsScrollBox->Client()->Widget();
  int top = 8;
  auto label = [&](const char* name, const char* caption) { return OptionLabel(box, top, name, caption); };
  auto buttonEdit = [&](const char* name) { return OptionButtonEdit(box, top, name); };
  auto check = [&](const char* name, const char* caption) { return OptionCheck(box, top, name, caption); };
  auto radio = [&](const char* name, const char* caption) { return OptionRadio(box, top, name, caption); };
  label("NowLabel", "Last On-hand Inventory Update:");
  NowEdit = OptionReadOnlyEdit(box, top, "NowEdit");
  top += 2;
  NoFilterRadioButton = radio("NoFilterRadioButton", "No Filter");
  SiteWarehouseItemFilterRadioButton = radio("SiteWarehouseItemFilterRadioButton", "Filter by Site/Warehouse/Item");
  SiteLabel = label("SiteLabel", "Site:");
  SiteButtonEdit = buttonEdit("SiteButtonEdit");
  WarehouseLabel = label("WarehouseLabel", "Warehouse:");
  WarehouseButtonEdit = buttonEdit("WarehouseButtonEdit");
  ItemLabel = label("ItemLabel", "Item:");
  ItemButtonEdit = buttonEdit("ItemButtonEdit");
  BuyerPlannerFilterRadioButton = radio("BuyerPlannerFilterRadioButton", "Filter by Buyer/Planner");
  BuyerPlannerLabel = label("BuyerPlannerLabel", "Buyer/Planner:");
  BuyerPlannerButtonEdit = buttonEdit("BuyerPlannerButtonEdit");
  TopDownCheckBox = check("TopDownCheckBox", "Top Down");
  ShowAffectedOrdersCheckBox = check("ShowAffectedOrdersCheckBox", "Show Affected Orders");
  HorizonLengthCheckBox = check("HorizonLengthCheckBox", "Use Horizon Length:");
  HorizonLengthEdit = MakeControl<TOVDurationEdit>(this, box, QStringLiteral("HorizonLengthEdit"), 8, top, 170, 21);
  HorizonLengthEdit->SetDurUnit(ovduDay);
  HorizonLengthEdit->SetDurPrecision(0);
  SortByComboBox = MakeControl<TComboBox>(this, box, QStringLiteral("SortByComboBox"), 8, top, 170, 21);
  SortByComboBox->SetStyle(csDropDownList);
  SortByComboBox->Items().Add(QStringLiteral("Site/Item/Warehouse"));
  SortByComboBox->Items().Add(QStringLiteral("Buyer/Planner/Item"));
  SortByComboBox->SetItemIndex(0);
  SortByComboBox->setVisible(false);
  // No handler is attached yet, so this sets the starting choice without publishing it.
  NoFilterRadioButton->SetChecked(true);

  auto table = [this](const char* name, const char* cls) { return LookupTable(name, cls); };
  BuyerPlannerTable = table("BuyerPlannerTable", "BOBuyerPlanner");
  SiteTable = table("SiteTable", "BOSite");
  WarehouseTable = table("WarehouseTable", "BOWarehouse");
  // Warehouses are listed once per distinct code, because the filter keeps WarehouseCode and not a
  // record id.
  TOVFieldNames distinct(WarehouseTable);
  distinct.Add()->SetFieldName(QStringLiteral("code"));
  WarehouseTable->SetDistinctFields(distinct);
  ItemTable = table("ItemTable", "BOItem");
  BuyerPlannerLookupDialog = CodeLookupDialog("BuyerPlannerLookupDialog", "Select Buyer/Planner", BuyerPlannerTable, {{"code", 100}});
  SiteLookupDialog = CodeLookupDialog("SiteLookupDialog", "Select Site", SiteTable, {{"code", 100}, {"description", 150}});
  WarehouseLookupDialog = CodeLookupDialog("WarehouseLookupDialog", "Select Warehouse", WarehouseTable,
                                           {{"code", 100}, {"description", 200}, {"siteP.code", 100}});
  ItemLookupDialog = CodeLookupDialog("ItemLookupDialog", "Select Item", ItemTable, {{"code", 150}});
}

TOVShortageOptionForm::~TOVShortageOptionForm() {
  // Each table has its own try block, so a failing Close neither stops the remaining tables from
  // closing nor lets an exception leave the destructor.
  for (TOVTable* t : {BuyerPlannerTable, SiteTable, WarehouseTable, ItemTable}) {
    try {
      t->Close();
    } catch (const std::exception&) {
      // the transaction may already be gone
    }
  }
}

void TOVShortageOptionForm::AfterConstruction() {
  TOVReportOptionsForm::AfterConstruction();
  TOVDataModule::ConnectTransactions(this, GetTopBRTriggerTransaction().get(), GetTopChangeLogTransaction().get());
  // LookupButtonClick later reads "id" from these tables by name, so that field has to stay in the
  // lists even though no dialog shows it as a column.
  for (const char* field : {"id", "code"}) BuyerPlannerTable->AddFieldByName(QString::fromLatin1(field));
  for (const char* field : {"code", "description", "id"}) SiteTable->AddFieldByName(QString::fromLatin1(field));
  for (const char* field : {"code", "description", "siteP", "siteP.code", "id", "uniqueCode"})
    WarehouseTable->AddFieldByName(QString::fromLatin1(field));
  for (const char* field : {"code", "id"}) ItemTable->AddFieldByName(QString::fromLatin1(field));
  // Changing the filter leaves the stored ids and codes alone; PublishOptions merely skips those
  // of the unselected filter. Going back to a filter therefore brings its earlier choice back.
  for (TRadioButton* radio : {NoFilterRadioButton, SiteWarehouseItemFilterRadioButton, BuyerPlannerFilterRadioButton})
    radio->OnClick = [this](TObject*) {
      UpdateEnabledStates();
      PublishOptions();
    };
  for (TCheckBox* box : {TopDownCheckBox, ShowAffectedOrdersCheckBox, HorizonLengthCheckBox})
    box->OnClick = [this](TObject*) {
      UpdateEnabledStates();
      PublishOptions();
    };
  HorizonLengthEdit->OnChange = [this](TObject*) {
    // A horizon under one day is raised to a day, so 3600 seconds becomes 86400. An empty duration
    // is left as it is, and PublishOptions then treats the horizon as unused.
    if (HorizonLengthEdit->AsSeconds() != OVEmptyDuration && HorizonLengthEdit->AsSeconds() < Day)
      HorizonLengthEdit->SetAsSeconds(Day);
    PublishOptions();
  };
  // The edit is captured by value, which ties each handler to its own edit; the two shared methods
  // tell the fields apart by comparing that pointer.
  for (TOVButtonEdit* edit : {SiteButtonEdit, WarehouseButtonEdit, ItemButtonEdit, BuyerPlannerButtonEdit}) {
    edit->OnButtonClick = [this, edit](TObject*) { LookupButtonClick(edit); };
    edit->OnKeyDown = [this, edit](TObject*, uint16_t& key, TShiftState) { ButtonEditKeyDown(edit, key); };
  }
  UpdateEnabledStates();
  PublishOptions();
}

void TOVShortageOptionForm::showEvent(QShowEvent* event) {
  TOVReportOptionsForm::showEvent(event);
  const double update = LastOnHandUpdate();
  NowEdit->SetText(update == COVAPIInvalidDateTime ? Msg(SNotAvailable) : SysDateToDisplayStr(update));
  // Showing the form drops an earlier buyer/planner choice. The id and the text are cleared
  // together, and the republish takes the id out of the master data too.
  BuyerPlannerID = COVAPIInvalidRecordID;
  BuyerPlannerButtonEdit->SetText(QString());
  PublishOptions();
}

double TOVShortageOptionForm::LastOnHandUpdate() {
  // Either step can come up empty: there may be no document form, or it may not offer the
  // interface. Callers must compare the result with COVAPIInvalidDateTime before using it as a
  // date.
  ComPtr<IOVOSDocumentForm> document = GetOSDocumentForm();
  ComPtr<IOVQuorvinDocumentForm> quorvin = document ? QueryTo<IOVQuorvinDocumentForm>(document.get()) : nullptr;
  return quorvin ? quorvin->Get_LastOnHandUpdate() : COVAPIInvalidDateTime;
}

void TOVShortageOptionForm::LoadClassContext() {
  TOVReportOptionsForm::LoadClassContext();
  // Setting the controls below can set off their handlers, which would publish a half-loaded
  // state. The flag makes PublishOptions return at once; the guard lowers it first and then
  // publishes once for the whole load.
  m_publishing = true;
  auto published = qScopeGuard([this] {
    m_publishing = false;
    UpdateEnabledStates();
    PublishOptions();
  });
  bool ok = false;
  // A stored value that isn't a whole number leaves ok false and selects DefaultHorizon, 7884000
  // seconds or 91.25 days. A number under one day is raised to Day, as in the edit's OnChange.
  const int32_t horizon = ReadPersistentPropertyWithDefault(HorizonLengthName, DefaultHorizon).ToString().toInt(&ok);
  HorizonLengthEdit->SetAsSeconds(ok ? std::max(horizon, Day) : DefaultHorizon);
  HorizonLengthCheckBox->SetChecked(ReadPersistentPropertyWithDefault(UseHorizonLengthName, false).ToBool());
  const int sort = ReadPersistentPropertyWithDefault(SortByName, 0).ToInteger();
  // A stored index outside the list falls back to the first entry: with two entries, 5 or -1
  // becomes 0.
  SortByComboBox->SetItemIndex(sort >= 0 && sort < SortByComboBox->Items().Count() ? sort : 0);
  ShowAffectedOrdersCheckBox->SetChecked(ReadPersistentPropertyWithDefault(ShowAffectedOrdersName, false).ToBool());
}

// The filter choice and Top Down are not written here, so they don't come back through
// LoadClassContext.
void TOVShortageOptionForm::SaveClassContext() {
  TOVReportOptionsForm::SaveClassContext();
  WritePersistentProperty(HorizonLengthName, HorizonLengthEdit->AsSeconds());
  WritePersistentProperty(UseHorizonLengthName, HorizonLengthCheckBox->Checked());
  WritePersistentProperty(SortByName, SortByComboBox->ItemIndex());
  WritePersistentProperty(ShowAffectedOrdersName, ShowAffectedOrdersCheckBox->Checked());
}

void TOVShortageOptionForm::UpdateEnabledStates() {
  EnableWith(SiteWarehouseItemFilterRadioButton,
             {SiteLabel, SiteButtonEdit, WarehouseLabel, WarehouseButtonEdit, ItemLabel, ItemButtonEdit});
  EnableWith(BuyerPlannerFilterRadioButton, {BuyerPlannerLabel, BuyerPlannerButtonEdit});
  HorizonLengthEdit->setEnabled(HorizonLengthCheckBox->Checked());
}

// The keys are the contract with TOVShortageReportForm::PrepareData, which looks them up by the
// same strings. A missing key means "no restriction" or "off", so options that don't apply are
// left out instead of being sent as empty values. Clearing first is what removes the keys of
// options switched off since the last call.
void TOVShortageOptionForm::PublishOptions() {
  if (m_publishing) return;
  ComPtr<IOVMasterData> master = GetMasterInterface();
  if (!master) return;
  OleCheck(master->Clear());
  auto add = [&](const QString& key, const OleVariant& value) { OleCheck(master->Add(key, 0, value)); };
  if (BuyerPlannerFilterRadioButton->Checked() && BuyerPlannerID != COVAPIInvalidRecordID)
    add(QStringLiteral("BOBuyerPlanner.Id"), OleVariant(BuyerPlannerID));
  if (SiteWarehouseItemFilterRadioButton->Checked()) {
    if (SiteID != COVAPIInvalidRecordID) add(QStringLiteral("BOSite.Id"), OleVariant(SiteID));
    if (!WarehouseCode.isEmpty()) add(QStringLiteral("BOWarehouse.Code"), OleVariant(WarehouseCode));
    if (ItemID != COVAPIInvalidRecordID) add(QStringLiteral("BOItem.Id"), OleVariant(ItemID));
  }
  if (TopDownCheckBox->Checked()) add(QStringLiteral("TopDownChecked"), OleVariant(int32_t(1)));
  if (ShowAffectedOrdersCheckBox->Checked()) add(QStringLiteral("ShowOrdersChecked"), OleVariant(int32_t(1)));
  const bool useHorizon = HorizonLengthCheckBox->Checked() && HorizonLengthEdit->AsSeconds() != OVEmptyDuration;
  // The minimum of one day keeps horizon / Day below at 1 or more, so the end date falls after the
  // start date.
  const int32_t horizon = useHorizon ? std::max(HorizonLengthEdit->AsSeconds(), Day) : 0;
  if (useHorizon) add(QStringLiteral("ShortageReportHorizonDuration"), OleVariant(horizon));
  const double update = LastOnHandUpdate();
  add(QStringLiteral("ShortageReportNow"), OleVariant::FromDate(update));
  add(QStringLiteral("ShortageReportSortBy"), OleVariant(int32_t(0)));
  // Without an on-hand update the period starts today at midnight, because Date() carries no time
  // of day.
  const double start = update == COVAPIInvalidDateTime ? double(Date()) : update;
  add(QStringLiteral("StartDate"), OleVariant::FromDate(start));
  if (useHorizon) {
    ComPtr<IOVIntlService> intl = GetIntlService();
    // Both operands are integers, so the division yields whole days before it is added: the
    // default 7884000 / 86400 gives 91, not 91.25. The service then rounds the end up relative to
    // the start; without the service the unrounded end is published.
    const double end = start + horizon / Day;
    add(QStringLiteral("EndDate"), OleVariant::FromDate(intl ? intl->RoundUpToWholeDays(start, end) : end));
  }
  // Comes last, so the details are notified when the full set of keys is in place.
  NotifyAllDetails();
}

void TOVShortageOptionForm::LookupButtonClick(TOVButtonEdit* edit) {
  TOVDBLookupDialog* dialog = edit == SiteButtonEdit        ? SiteLookupDialog
                              : edit == WarehouseButtonEdit ? WarehouseLookupDialog
                              : edit == ItemButtonEdit      ? ItemLookupDialog
                                                            : BuyerPlannerLookupDialog;
  // The cast relies on the constructor having given each of these dialogs a TOVTable as its data
  // set.
  TOVTable* table = static_cast<TOVTable*>(dialog->Get_DataSet());
  if (table == WarehouseTable) table->Filter().Clear();
  table->Open();
  // The guard closes the table on cancel as well as on success. On success the id must be read
  // before the method ends, since it comes from the open table's current record.
  auto closed = qScopeGuard([table] { table->Close(); });
  if (!dialog->Execute()) return;
  const OleVariant code = dialog->Get_FocusedValue();
  const QString text = code.IsNull() || code.IsEmpty() ? QString() : code.ToString();
  const int32_t id = table->FieldByName(QStringLiteral("id"))->AsInteger();
  // Sites, items and buyer/planners are kept by record id. A warehouse falls to the last branch
  // and is kept by its code.
  if (edit == SiteButtonEdit) SiteID = id;
  else if (edit == ItemButtonEdit) ItemID = id;
  else if (edit == BuyerPlannerButtonEdit) BuyerPlannerID = id;
  else WarehouseCode = text;
  edit->SetText(text);
  PublishOptions();
}

void TOVShortageOptionForm::ButtonEditKeyDown(TOVButtonEdit* edit, uint16_t& key) {
  if (key == VK_BACK || key == VK_DELETE) {
    edit->SetText(QString());
    if (edit == SiteButtonEdit) SiteID = COVAPIInvalidRecordID;
    else if (edit == ItemButtonEdit) ItemID = COVAPIInvalidRecordID;
    else if (edit == BuyerPlannerButtonEdit) BuyerPlannerID = COVAPIInvalidRecordID;
    else WarehouseCode.clear();
  }
  // Zeroing the key swallows it, so text gets into the edit through the lookup alone and can't
  // drift from the stored id or code.
  key = 0;  // no typing
  PublishOptions();
}

void TOVShortageOptionForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVReportOptionsForm::RequiredClasses(list);
  // These are class numbers; 62 is the one the report's source calls BuyerPlannerClass.
  for (int32_t number : {16, 43, 17, 62}) list.Add(OleVariant(number), false, false);
}

void TOVShortageOptionForm::RequiredServices(TOVRequiredServicesList& list) {
  TOVReportOptionsForm::RequiredServices(list);
  // Must be the same name the report sets on its ShortageService.
  list.Add(QStringLiteral("MaterialShortage metrics"), false);
}
