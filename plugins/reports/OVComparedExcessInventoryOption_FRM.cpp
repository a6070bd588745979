/*
 * Collects the choices for the compared excess inventory report and republishes the whole set in
 * the master data after a change. The base form brings the scenario and filter controls; this form
 * adds the top-down mark and the sort list. Construction and loading set several controls in a
 * row, so both raise m_publishing to hold PublishOptions back and publish once at the end. The
 * choices persist between sessions through the class context.
 */
#include "plugins/reports/OVComparedExcessInventoryOption_FRM.h"

#include <QtCore/QScopeGuard>

#include "controls/OVButtonEdit_CMP.h"
#include "data/OVAPI_UNT.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/StdCtrls.h"

namespace {

const TFormResourceRegistration excessOptionsResource(TOVComparedExcessInventoryOptionForm::StaticClass(),
                                                      [](TComponent& instance) {
                                                        auto& form = static_cast<TOVComparedExcessInventoryOptionForm&>(instance);
                                                        form.SetBounds(form.Left(), form.Top(), 200, 640);
                                                      });
const TOVDataAppletClassRegistration<TOVComparedExcessInventoryOptionForm> excessOptionsOperations;

// Loading and saving share these property names; renaming one makes the form fall back to the
// default for values stored earlier.
const QString SortIdxName = QStringLiteral("SortIdx");
const QString TopDownCheckedName = QStringLiteral("TopDownChecked");
const QString SelectedFilterName = QStringLiteral("SelectedFilter");

}  // namespace

TOVComparedExcessInventoryOptionForm::TOVComparedExcessInventoryOptionForm(const TOVContainedFormArgs& args)
    : TOVComparedScenarioOptionsForm(args) {
  HelpContext = 5050;
  QWidget* box = Box();
  TopDownCheckBox = MakeControl<TCheckBox>(this, box, QStringLiteral("TopDownCheckBox"), 8, NextTop, 170, 17);
  TopDownCheckBox->SetCaption(QStringLiteral("Top Down"));
  // Starts disabled because no item is chosen yet; UpdateEnabledStates decides from then on.
  TopDownCheckBox->setEnabled(false);
  NextTop += 24;
  auto* sortLabel = MakeControl<TLabel>(this, box, QStringLiteral("SortLabel"), 8, NextTop, 170, 13);
  sortLabel->SetCaption(QStringLiteral("Sort by:"));
  NextTop += 16;
  SortComboBox = MakeControl<TComboBox>(this, box, QStringLiteral("SortComboBox"), 8, NextTop, 170, 21);
  SortComboBox->SetStyle(csDropDownList);
  // The position in this list is what gets published and saved, 0 for Site and 1 for the value
  // difference, so reordering the entries changes the meaning of stored settings.
  for (const char* entry : {"Site", "Total Difference in Value"}) SortComboBox->Items().Add(QString::fromLatin1(entry));
  SortComboBox->SetItemIndex(0);
  NextTop += 28;
}

void TOVComparedExcessInventoryOptionForm::AfterConstruction() {
  m_publishing = true;
  TOVComparedScenarioOptionsForm::AfterConstruction();
  TopDownCheckBox->OnClick = [this](TObject*) { PublishOptions(); };
  SortComboBox->OnChange = [this](TObject*) { PublishOptions(); };
  m_publishing = false;
  UpdateEnabledStates();
  PublishOptions();
}

// Empties the fields of the filter that was not chosen, ids and texts together, so that
// PublishOptions finds no leftovers. The top-down mark goes with the item it depends on. A radio
// button that is neither of the two clears both groups.
void TOVComparedExcessInventoryOptionForm::FilterChanged(TRadioButton* radio) {
  if (radio != SiteWarehouseItemFilterRadioButton) {
    SiteID = WarehouseID = ItemID = COVAPIInvalidRecordID;
    for (TOVButtonEdit* edit : {SiteButtonEdit, WarehouseButtonEdit, ItemButtonEdit}) edit->SetText(QString());
    TopDownCheckBox->SetChecked(false);
  }
  if (radio != BuyerPlannerFilterRadioButton) {
    BuyerPlannerID = COVAPIInvalidRecordID;
    BuyerPlannerButtonEdit->SetText(QString());
  }
}

void TOVComparedExcessInventoryOptionForm::UpdateEnabledStates() {
  TOVComparedScenarioOptionsForm::UpdateEnabledStates();
  // The mark is kept when the box is disabled.
  TopDownCheckBox->setEnabled(SiteWarehouseItemFilterRadioButton->Checked() && ItemID != COVAPIInvalidRecordID);
}

void TOVComparedExcessInventoryOptionForm::PublishOptions() {
  if (m_publishing) return;
  ComPtr<IOVMasterData> master = GetMasterInterface();
  if (!master) return;
  // Starting from empty master data means an option that is unset has no key at all, instead of
  // keeping the value of the last publication. The scenario names must therefore be added after
  // this.
  OleCheck(master->Clear());
  OptionText.clear();
  SortText.clear();
  auto add = [&](const QString& key, const OleVariant& value) { OleCheck(master->Add(key, 0, value)); };
  AddScenarioNames(master.get());
  // The site text starts OptionText, and warehouse and item are appended after three blanks,
  // giving one line that describes the whole filter.
  if (SiteWarehouseItemFilterRadioButton->Checked()) {
    if (SiteID != COVAPIInvalidRecordID) {
      add(QStringLiteral("BOSite.Id"), OleVariant(SiteID));
      OptionText = SiteLabel->Caption() + u' ' + SiteButtonEdit->Text();
    }
    if (WarehouseID != COVAPIInvalidRecordID) {
      add(QStringLiteral("BOWarehouse.Id"), OleVariant(WarehouseID));
      OptionText += QStringLiteral("   ") + WarehouseLabel->Caption() + u' ' + WarehouseButtonEdit->Text();
    }
    if (ItemID != COVAPIInvalidRecordID) {
      add(QStringLiteral("BOItem.Id"), OleVariant(ItemID));
      OptionText += QStringLiteral("   ") + ItemLabel->Caption() + u' ' + ItemButtonEdit->Text();
    }
  }
  if (BuyerPlannerFilterRadioButton->Checked() && BuyerPlannerID != COVAPIInvalidRecordID) {
    add(QStringLiteral("BOBuyerPlanner.Id"), OleVariant(BuyerPlannerID));
    OptionText = BuyerPlannerButtonEdit->Text();
  }
  if (TopDownCheckBox->Checked()) add(QStringLiteral("CmpExcessInvTopDown"), OleVariant(true));
  if (SortComboBox->ItemIndex() >= 0) {
    add(QStringLiteral("CmpExcessInvSortBy"), OleVariant(int32_t(SortComboBox->ItemIndex())));
    SortText = SortComboBox->Text();
  }
  if (!OptionText.isEmpty()) add(QStringLiteral("CmpExcessInvOptionString"), OleVariant(OptionText));
  if (!SortText.isEmpty()) add(QStringLiteral("CmpExcessInvSortByString"), OleVariant(SortText));
  if (const double update = LastOnHandUpdate(); update != COVAPIInvalidDateTime)
    add(QStringLiteral("CmpExcesSInvNow"), OleVariant::FromDate(update));
  // Comes last so that the details find the complete set when they are told to read it.
  NotifyAllDetails();
}

void TOVComparedExcessInventoryOptionForm::LoadClassContext() {
  TOVComparedScenarioOptionsForm::LoadClassContext();
  m_publishing = true;
  // Runs on leaving the method, also by an exception. The flag must drop first, since
  // PublishOptions returns at once while it is set.
  auto published = qScopeGuard([this] {
    m_publishing = false;
    UpdateEnabledStates();
    PublishOptions();
  });
  const int sort = ReadPersistentPropertyWithDefault(SortIdxName, 0).ToInteger();
  // A stored index outside the list falls back to the first entry: with two entries, 2 or -1
  // selects 0.
  SortComboBox->SetItemIndex(sort >= 0 && sort < SortComboBox->Items().Count() ? sort : 0);
  TopDownCheckBox->SetChecked(ReadPersistentPropertyWithDefault(TopDownCheckedName, false).ToBool());
  // 1 stands for the site, warehouse and item filter and is the default; another value selects the
  // buyer/planner. SaveClassContext writes 1 or 2 to match.
  if (ReadPersistentPropertyWithDefault(SelectedFilterName, 1).ToInteger() == 1)
    SiteWarehouseItemFilterRadioButton->SetChecked(true);
  else
    BuyerPlannerFilterRadioButton->SetChecked(true);
}

void TOVComparedExcessInventoryOptionForm::SaveClassContext() {
  TOVComparedScenarioOptionsForm::SaveClassContext();
  WritePersistentProperty(SortIdxName, SortComboBox->ItemIndex());
  WritePersistentProperty(TopDownCheckedName, TopDownCheckBox->Checked());
  WritePersistentProperty(SelectedFilterName, BuyerPlannerFilterRadioButton->Checked() ? 2 : 1);
}

void TOVComparedExcessInventoryOptionForm::RequiredServices(TOVRequiredServicesList& list) {
  TOVComparedScenarioOptionsForm::RequiredServices(list);
  list.Add(QStringLiteral("ComparedExcessInventory"), false);
}
