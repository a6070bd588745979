/*
 * Lays out the order type, lateness, horizon and sort controls under the inherited scenario and
 * filter controls, and turns the state of them all into master data entries. A change in any of
 * these controls ends in PublishOptions, which clears the master data and writes the whole set
 * again, so an option left out is simply a missing key. While AfterConstruction and
 * LoadClassContext set several controls, m_publishing mutes it, and one publish follows at the
 * end. LoadClassContext repairs stored values that are out of range, since SaveClassContext writes
 * the controls' values unchecked.
 */
#include "plugins/reports/OVComparedLatenessOption_FRM.h"

#include <QtCore/QScopeGuard>

#include "controls/OVDurationEdit_CMP.h"
#include "data/OVAPI_UNT.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/reports/OVReportCommon_UNT.h"

// The order has to match the entries of SortByComboBox, because only the combo's index is
// published: entry 6, "Due Date", stands for orderP.dueDate and entry 9, "% Lateness Increase",
// for latenessIncrease.
const char* const ComparedLatenessSortFields[11] = {"orderP.warehouseItemP.siteP.code",
                                                    "orderP.warehouseItemP.warehouseP.code",
                                                    "orderP.warehouseItemP.code",
                                                    "orderP.cls",
                                                    "orderP.code",
                                                    "orderP.[BODemandOrder].[BOCustomerOrderLine].shipToCustomerP.code",
                                                    "orderP.dueDate",
                                                    "newLateness",
                                                    "deltaLateness",
                                                    "latenessIncrease",
                                                    "orderValue"};

namespace {

using report_common::HorizonLengthName;

const TFormResourceRegistration latenessOptionsResource(TOVComparedLatenessOptionForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVComparedLatenessOptionForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 200, 700);
});
const TOVDataAppletClassRegistration<TOVComparedLatenessOptionForm> latenessOptionsOperations;

// These names key the stored settings. If one is renamed, a value saved under the old name is no
// longer found and the default applies.
const QString OrderTypeIdxName = QStringLiteral("OrderTypeIdx");
const QString LatenessName = QStringLiteral("Lateness");
const QString SortByIdxName = QStringLiteral("SortByIdx");

}  // namespace

// The base constructor has already placed its controls and left NextTop below them, so the order
// of the calls here is the order on screen.
TOVComparedLatenessOptionForm::TOVComparedLatenessOptionForm(const TOVContainedFormArgs& args)
    : TOVComparedScenarioOptionsForm(args) {
  HelpContext = 5060;
  BuyerPlannerFilterRadioButton->SetCaption(QStringLiteral("Buyer/Planner:"));
  QWidget* box = Box();
  auto label = [&](const char* name, const char* caption) {
    auto* l = MakeControl<TLabel>(this, box, QString::fromLatin1(name), 8, NextTop, 170, 13);
    l->SetCaption(QString::fromLatin1(caption));
    NextTop += 16;
  };
  auto combo = [&](const char* name, std::initializer_list<const char*> entries) {
    auto* c = MakeControl<TComboBox>(this, box, QString::fromLatin1(name), 8, NextTop, 170, 21);
    c->SetStyle(csDropDownList);
    for (const char* entry : entries) c->Items().Add(QString::fromLatin1(entry));
    c->SetItemIndex(0);
    NextTop += 28;
    return c;
  };
  auto duration = [&](const char* name, TOVDurUnit unit) {
    auto* d = MakeControl<TOVDurationEdit>(this, box, QString::fromLatin1(name), 8, NextTop, 170, 21);
    d->SetDurPrecision(2);
    d->SetDurUnit(unit);
    NextTop += 28;
    return d;
  };
  label("OrderTypeLabel", "View Order Type:");
  OrderTypeComboBox = combo("OrderTypeComboBox", {"Customer Order Line", "Forecast", "Both"});
  label("LatenessLabel", "Minimum Lateness:");
  LatenessDurationEdit = duration("LatenessDurationEdit", ovduDay);
  // 432000 seconds are five days.
  LatenessDurationEdit->SetAsSeconds(DefaultLateness);
  label("HorizonLabel", "Horizon Length:");
  HorizonDurationEdit = duration("HorizonDurationEdit", ovduAuto);
  // 2628000 seconds are a twelfth of 365 days, about 30.4 days.
  HorizonDurationEdit->SetAsSeconds(DefaultHorizon);
  label("SortByLabel", "Sort By:");
  SortByComboBox = combo("SortByComboBox", {"Site", "Warehouse", "Item", "Order Type", "Order", "Customer", "Due Date",
                                            "New Lateness", "Difference in Lateness", "% Lateness Increase", "Value"});
}

// The inherited step selects a scenario and so calls PublishOptions through the virtual table; the
// flag holds that back until the order type has its default and the change handlers are attached.
void TOVComparedLatenessOptionForm::AfterConstruction() {
  m_publishing = true;
  TOVComparedScenarioOptionsForm::AfterConstruction();
  OrderTypeComboBox->SetItemIndex(2);
  for (TComboBox* c : {OrderTypeComboBox, SortByComboBox}) c->OnChange = [this](TObject*) { PublishOptions(); };
  for (TOVDurationEdit* d : {LatenessDurationEdit, HorizonDurationEdit}) d->OnChange = [this](TObject*) { PublishOptions(); };
  m_publishing = false;
  PublishOptions();
  // The constructor checked "No Filter" before the radio buttons had click handlers, so the edits
  // of the two filters get their first enabled state here.
  UpdateEnabledStates();
}

void TOVComparedLatenessOptionForm::PublishOptions() {
  if (m_publishing) return;
  ComPtr<IOVMasterData> master = GetMasterInterface();
  if (!master) return;
  // Clearing first removes the entries of options that no longer apply, such as a site id after a
  // switch to "No Filter".
  OleCheck(master->Clear());
  auto add = [&](const QString& key, const OleVariant& value, int32_t op = 0) { OleCheck(master->Add(key, op, value)); };
  AddScenarioNames(master.get());
  // The choices under the other filter are kept, not published.
  if (SiteWarehouseItemFilterRadioButton->Checked()) {
    if (SiteID != COVAPIInvalidRecordID) add(QStringLiteral("BOSite.Id"), OleVariant(SiteID));
    if (WarehouseID != COVAPIInvalidRecordID) add(QStringLiteral("BOWarehouse.Id"), OleVariant(WarehouseID));
    if (ItemID != COVAPIInvalidRecordID) add(QStringLiteral("BOItem.Id"), OleVariant(ItemID));
  }
  if (BuyerPlannerFilterRadioButton->Checked() && BuyerPlannerID != COVAPIInvalidRecordID)
    add(QStringLiteral("BOBuyerPlanner.Id"), OleVariant(BuyerPlannerID));
  // An empty or zero duration adds no entry, so a reader finds the key missing and not a zero. The
  // same holds for the lateness below, where five days go out as 432000.
  if (const int32_t horizon = HorizonDurationEdit->AsSeconds(); horizon != OVEmptyDuration && horizon > 0)
    add(QStringLiteral("CmpLatenessHorizon"), OleVariant(horizon), 4);
  if (const int32_t lateness = LatenessDurationEdit->AsSeconds(); lateness != OVEmptyDuration && lateness > 0)
    add(QStringLiteral("CmpLatenessLateness"), OleVariant(lateness), 3);
  if (OrderTypeComboBox->ItemIndex() >= 0)
    add(QStringLiteral("CmpLatenessOrderType"), OleVariant(int32_t(OrderTypeComboBox->ItemIndex())));
  if (SortByComboBox->ItemIndex() >= 0) add(QStringLiteral("CmpLatenessSortBy"), OleVariant(int32_t(SortByComboBox->ItemIndex())));
  add(QStringLiteral("CmpLatenessNow"), OleVariant::FromDate(LastOnHandUpdate()));
  // Comes after the last entry so that the details are told about a complete set; a failed Clear
  // or Add raises before this point.
  NotifyAllDetails();
}

void TOVComparedLatenessOptionForm::LoadClassContext() {
  TOVComparedScenarioOptionsForm::LoadClassContext();
  m_publishing = true;
  // The guard runs on leaving the function, after the last control is set: it lifts the mute
  // first, as PublishOptions would otherwise return at once.
  auto published = qScopeGuard([this] {
    m_publishing = false;
    PublishOptions();
  });
  // The fallback serves only when nothing is stored. A stored value that is no number or no valid
  // index gives entry 0: an order type of 7 becomes "Customer Order Line", not "Both".
  auto index = [this](const QString& name, int fallback, TComboBox* combo) {
    bool ok = false;
    const int value = ReadPersistentPropertyWithDefault(name, fallback).ToString().toInt(&ok);
    combo->SetItemIndex(ok && value >= 0 && value < combo->Items().Count() ? value : 0);
  };
  index(OrderTypeIdxName, 2, OrderTypeComboBox);
  index(SortByIdxName, 0, SortByComboBox);
  bool ok = false;
  const int lateness = ReadPersistentPropertyWithDefault(LatenessName, DefaultLateness).ToString().toInt(&ok);
  // Zero is accepted here and stays in the edit, though PublishOptions then leaves the lateness
  // out.
  LatenessDurationEdit->SetAsSeconds(ok && lateness >= 0 && lateness != OVEmptyDuration ? lateness : DefaultLateness);
  // There are two fallbacks: with nothing stored the horizon is DefaultHorizon, about 30.4 days,
  // while a stored 3600 is replaced by CorrectedHorizon, 7776000 seconds.
  const int horizon = ReadPersistentPropertyWithDefault(HorizonLengthName, DefaultHorizon).ToString().toInt(&ok);
  // A day or more stays; less, or no number, gives ninety days.
  HorizonDurationEdit->SetAsSeconds(ok && horizon >= 86400 && horizon != OVEmptyDuration ? horizon : CorrectedHorizon);
}

// Indices and seconds are stored as the controls give them. A horizon edit saved while empty
// therefore comes back as ninety days, and an empty lateness as five.
void TOVComparedLatenessOptionForm::SaveClassContext() {
  TOVComparedScenarioOptionsForm::SaveClassContext();
  WritePersistentProperty(OrderTypeIdxName, OrderTypeComboBox->ItemIndex());
  WritePersistentProperty(LatenessName, LatenessDurationEdit->AsSeconds());
  WritePersistentProperty(HorizonLengthName, HorizonDurationEdit->AsSeconds());
  WritePersistentProperty(SortByIdxName, SortByComboBox->ItemIndex());
}

// Being static, this hides the inherited list instead of overriding it, so the base has to be
// called by name.
void TOVComparedLatenessOptionForm::RequiredServices(TOVRequiredServicesList& list) {
  TOVComparedScenarioOptionsForm::RequiredServices(list);
  list.Add(QStringLiteral("ComparedLateness"), false);
}
