/*
 * Builds the option panel in code and turns its controls into named entries of the applet's master
 * data, which is how the choices leave the form. The constructor makes the controls and
 * AfterConstruction hooks their events; from then on a change of date, bucket size, check box or
 * radio button runs PublishOptions, which rewrites the whole set. The item comes in by another
 * path: the button opens the picker, and TakePick stores key and record before it publishes.
 * Settings last between sessions partly through OptionsIniOut and partly through LoadClassContext
 * and SaveClassContext.
 */
#include "plugins/reports/OVMasterPlanReportOptionForm_FRM.h"

#include <QtCore/QDate>
#include <QtCore/QScopeGuard>
#include <cmath>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVDateTimeEdit.h"
#include "data/OVAPI_UNT.h"
#include "osframework/OVDatamodule_DM.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/StringLists.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/extras/IniOut.h"
#include "platform/vcl/Help.h"
#include "plugins/modalpicker/OVModalPickerForm_FRM.h"
#include "plugins/reports/OVReportCommon_UNT.h"
#include "shell/OVQuorvinDocumentForm_FRM.h"

// The position carries the level: index i stands for level i + 1, and TakePick uses that number as
// the index in ItemTypeComboBox. The first four rows must therefore stay in step with the entries
// the constructor adds to that combo box; the last two have no entry there.
const TOVMasterPlanLevel MasterPlanLevels[6] = {
    {"BOSKUItem.Id", 42, 12965},         {"BOWarehouseSKUItem.Id", 43, 12966},        {"BOItemFamily.Id", 15, 12967},
    {"BOWarehouseItemFamily.Id", 16, 12968}, {"BOProjectWarehouseSKUItem.Id", 137, 12970}, {"BOBuyerPlanner.Id", 62, 12974},
};

namespace {

using report_common::HorizonDuration;
using report_common::SelectedViewName;

// Gives an instance its size and keeps its position. The width of 190 leaves room for the group
// box, whose right edge is at 8 + 164 = 172.
const TFormResourceRegistration masterPlanOptionsResource(TOVMasterPlanReportOptionForm::StaticClass(),
                                                          [](TComponent& instance) {
                                                            auto& form = static_cast<TOVMasterPlanReportOptionForm&>(instance);
                                                            form.SetBounds(form.Left(), form.Top(), 190, 420);
                                                          });
const TOVDataAppletClassRegistration<TOVMasterPlanReportOptionForm> masterPlanOptionsOperations;

constexpr int32_t SShowValuesIn = 12955;
constexpr int32_t NoAccess = 3;
// Serves both as the name of the stored setting and as the key of the master data entry, so a new
// spelling would lose saved values and break readers of the entry.
const QString BucketSize = QStringLiteral("BucketSize");

}  // namespace

TOVMasterPlanReportOptionForm::TOVMasterPlanReportOptionForm(const TOVContainedFormArgs& args)
    : TOVReportOptionsForm(args), SelectedRecordID(COVAPIInvalidRecordID) {
  ::SetHelpContext(this, 5010);
  OptionsScrollBox = MakeControl<TScrollBox>(this, this, QStringLiteral("OptionsScrollBox"));
  OptionsScrollBox->SetAlign(alClient);
  QWidget* box = OptionsScrollBox->Client()->Widget();
  auto label = [this](QWidget* parent, const char* name, const char* caption, int left, int top) {
    auto* made = MakeControl<TLabel>(this, parent, QString::fromLatin1(name), left, top, 150, 13);
    made->SetCaption(QString::fromLatin1(caption));
    return made;
  };
  label(box, "CodeLabel", "Item:", 8, 8);
  CodeButtonEdit = MakeControl<TOVButtonEdit>(this, box, QStringLiteral("CodeButtonEdit"), 8, 24, 160, 21);
  // Typing is refused; the button stays enabled.
  CodeButtonEdit->SetAllowKeyEdit(false);
  label(box, "ItemTypeLabel", "Item Level:", 8, 52);
  ItemTypeComboBox = MakeControl<TComboBox>(this, box, QStringLiteral("ItemTypeComboBox"), 8, 68, 160, 21);
  ItemTypeComboBox->SetStyle(csDropDownList);
  // The blank first entry stands for level 0, no known level. The texts repeat because the plain
  // and the warehouse level of an item share one caption.
  for (const char* text : {"", "SKU Item", "SKU Item", "Item Family", "Item Family"})
    ItemTypeComboBox->Items().Add(QString::fromLatin1(text));
  // The box only displays the level; TakePick sets it from the picked key.
  ItemTypeComboBox->setEnabled(false);

  ParametersGroupBox = MakeControl<TGroupBox>(this, box, QStringLiteral("ParametersGroupBox"), 8, 98, 164, 300);
  ParametersGroupBox->SetCaption(QStringLiteral("Parameters"));
  auto date = [&](const char* labelName, const char* caption, const char* name, int top) {
    label(ParametersGroupBox, labelName, caption, 8, top);
    auto* edit = MakeControl<TOVDateTimeEdit>(this, ParametersGroupBox, QString::fromLatin1(name), 8, top + 16, 148, 21);
    edit->SetDisplayDateOnly(true);
    return edit;
  };
  StartDateTimeEdit = date("StartDateLabel", "Start Date:", "StartDateTimeEdit", 20);
  EndDateTimeEdit = date("EndDateLabel", "End Date:", "EndDateTimeEdit", 62);
  label(ParametersGroupBox, "BucketSizeLabel", "Group by:", 8, 104);
  BucketSizeComboBox = MakeControl<TComboBox>(this, ParametersGroupBox, QStringLiteral("BucketSizeComboBox"), 8, 120, 148, 21);
  BucketSizeComboBox->SetStyle(csDropDownList);
  for (const char* text : {"Day", "Week", "Month", "Year"}) BucketSizeComboBox->Items().Add(QString::fromLatin1(text));
  BucketSizeComboBox->SetItemIndex(0);
  auto check = [&](const char* name, const char* caption, int top) {
    auto* made = MakeControl<TCheckBox>(this, ParametersGroupBox, QString::fromLatin1(name), 8, top, 150, 17);
    made->SetCaption(QString::fromLatin1(caption));
    return made;
  };
  ShowCurrencyValuesCheckBox = check("ShowCurrencyValuesCheckBox", "Show Values in", 150);
  AggregatedFamilyCheckBox = check("AggregatedFamilyCheckBox", "Show Aggregated Family", 172);
  AggregatedDerivedFromCheckBox = check("AggregatedDerivedFromCheckBox", "Show Aggregated Derived-From", 194);
  // Radio buttons with the same parent exclude one another, so the three must stay together in
  // ParametersGroupBox for ConstraintMode to find a single choice.
  auto radio = [&](const char* name, const char* caption, int top) {
    auto* made = MakeControl<TRadioButton>(this, ParametersGroupBox, QString::fromLatin1(name), 8, top, 150, 17);
    made->SetCaption(QString::fromLatin1(caption));
    return made;
  };
  FullyConstrainedRadioButton = radio("FullyConstrainedRadioButton", "Fully Constrained Data", 222);
  PartlyConstrainedRadioButton = radio("PartlyConstrainedRadioButton", "Partly Constrained Data", 244);
  FullyUnconstrainedRadioButton = radio("FullyUnconstrainedRadioButton", "Fully Unconstrained Data", 266);
  FullyConstrainedRadioButton->SetChecked(true);

  OptionsIniOut = new TIniOut(this);
  OptionsIniOut->SetName(QStringLiteral("OptionsIniOut"));
  OptionsIniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  // Each item begins with the name of a control and of its property, so a renamed control needs
  // its item renamed too. Dates and bucket size are absent because SaveClassContext stores them.
  for (const char* item :
       {"ShowCurrencyValuesCheckBox;Checked;False;;;0;0", "AggregatedFamilyCheckBox;Checked;False;;;0;0",
        "AggregatedDerivedFromCheckBox;Checked;False;;;0;0", "FullyConstrainedRadioButton;Checked;True;;;0;0",
        "PartlyConstrainedRadioButton;Checked;False;;;0;0", "FullyUnconstrainedRadioButton;Checked;False;;;0;0"})
    OptionsIniOut->Items().Add(QString::fromLatin1(item));
}

// The events are hooked here, after the constructor has set its starting values, so those publish
// nothing.
void TOVMasterPlanReportOptionForm::AfterConstruction() {
  TOVReportOptionsForm::AfterConstruction();
  for (TOVDateTimeEdit* edit : {StartDateTimeEdit, EndDateTimeEdit}) {
    edit->SetRegistryPath(GetHistoryRegistryKey());
    edit->OnDateChange = [this](TObject*) { PublishOptions(); };
  }
  BucketSizeComboBox->OnChange = [this](TObject*) { PublishOptions(); };
  for (TCheckBox* box : {ShowCurrencyValuesCheckBox, AggregatedFamilyCheckBox, AggregatedDerivedFromCheckBox})
    box->OnClick = [this](TObject*) { PublishOptions(); };
  for (TRadioButton* radio : {FullyConstrainedRadioButton, PartlyConstrainedRadioButton, FullyUnconstrainedRadioButton})
    radio->OnClick = [this](TObject*) { PublishOptions(); };
  CodeButtonEdit->OnButtonClick = [this](TObject*) { CodeButtonEditButtonClick(); };
  // Without access to the cost field the box is cleared and locked. The flag is kept because
  // LoadClassContext has to clear the box again.
  CurrencyValuesDenied = GetFieldAccess(17, QStringLiteral("standardCost")) == NoAccess;
  if (CurrencyValuesDenied) {
    ShowCurrencyValuesCheckBox->SetChecked(false);
    ShowCurrencyValuesCheckBox->setEnabled(false);
  }
  StartDateTimeEdit->SetDateTime(Date());
  EndDateTimeEdit->SetDateTime(Date() + 90);
  PublishOptions();
}

TIniOut* TOVMasterPlanReportOptionForm::HasPersistentProperties() { return OptionsIniOut; }

// Restores the date range by its length, not by stored dates: a saved horizon of 30 days with a
// start of 10 May gives an end of 9 June.
void TOVMasterPlanReportOptionForm::LoadClassContext() {
  TOVReportOptionsForm::LoadClassContext();
  // Setting the controls below can fire their events and would publish a half-loaded set. The flag
  // silences these calls, and the guard clears it before its own call, since PublishOptions
  // returns at once while it is set. The guard runs on every way out of the method, so publishing
  // does not stay switched off.
  m_publishing = true;
  auto published = qScopeGuard([this] {
    m_publishing = false;
    PublishOptions();
  });
  TDateTime start = Date();
  ComPtr<IOVOSDocumentForm> document = GetOSDocumentForm();
  // The range starts on the day of the last on-hand update. With no document, a document of
  // another kind or an invalid update date, today stays the start.
  if (ComPtr<IOVQuorvinDocumentForm> quorvin = document ? QueryTo<IOVQuorvinDocumentForm>(document.get()) : nullptr) {
    const double update = quorvin->Get_LastOnHandUpdate();
    if (update != COVAPIInvalidDateTime) start = std::floor(update);
  }
  const double days = ReadPersistentPropertyWithDefault(HorizonDuration, 90).ToDouble();
  StartDateTimeEdit->SetDateTime(start);
  EndDateTimeEdit->SetDateTime(start + days);
  // A stored number outside the four entries is pulled to the nearest one: 7 becomes 3 (Year) and
  // -1 becomes 0 (Day).
  BucketSizeComboBox->SetItemIndex(std::clamp(ReadPersistentPropertyWithDefault(BucketSize, 0).ToInteger(), 0, 3));
  ShowCurrencyValuesCheckBox->SetCaption(
      FmtMsg(SShowValuesIn, VarArrayOf({OleVariant(FormatSettings().CurrencyString)})));
  // The box is also listed in OptionsIniOut, so a tick stored there must not come back for a user
  // without access.
  if (CurrencyValuesDenied) ShowCurrencyValuesCheckBox->SetChecked(false);
  SelectedView = ReadPersistentPropertyWithDefault(SelectedViewName, 0).ToInteger();
}

void TOVMasterPlanReportOptionForm::SaveClassContext() {
  TOVReportOptionsForm::SaveClassContext();
  // Both ends are cut to whole days first: 1 March 15:00 to 31 March 08:00 is stored as 30.
  WritePersistentProperty(HorizonDuration,
                          double(std::floor(EndDateTimeEdit->DateTime()) - std::floor(StartDateTimeEdit->DateTime())));
  // With nothing selected the index is -1, which is stored as 0.
  WritePersistentProperty(BucketSize, int32_t(std::max(0, BucketSizeComboBox->ItemIndex())));
  WritePersistentProperty(SelectedViewName, SelectedView);
}

// The numbers do not follow the buttons on the form, which from top to bottom give 0, 2 and 1.
// With no button checked the result is 0 as well.
int32_t TOVMasterPlanReportOptionForm::ConstraintMode() const {
  if (FullyUnconstrainedRadioButton->Checked()) return 1;
  if (PartlyConstrainedRadioButton->Checked()) return 2;
  return 0;
}

// Rebuilds the set from nothing, so an item that is no longer picked does not linger from the last
// call. The details are told last, when the set is complete. Without a master interface nothing is
// published.
void TOVMasterPlanReportOptionForm::PublishOptions() {
  if (m_publishing) return;
  ComPtr<IOVMasterData> master = GetMasterInterface();
  if (!master) return;
  OleCheck(master->Clear());
  if (!SelectedKey.isEmpty() && SelectedRecordID != COVAPIInvalidRecordID)
    OleCheck(master->Add(SelectedKey, 0, OleVariant(SelectedRecordID)));
  OleCheck(master->Add(QStringLiteral("StartDate"), 0, OleVariant::FromDate(std::floor(StartDateTimeEdit->DateTime()))));
  // The end goes out as the midnight after the chosen day, so that whole day lies before it: 31
  // March is published as 1 April 0:00. It is a plain number while StartDate is a date variant, so
  // a reader has to expect both types.
  OleCheck(master->Add(QStringLiteral("EndDate"), 0, OleVariant(double(std::floor(EndDateTimeEdit->DateTime()) + 1))));
  OleCheck(master->Add(QStringLiteral("ShowCurrencyValues"), 0, OleVariant(ShowCurrencyValuesCheckBox->Checked())));
  OleCheck(master->Add(QStringLiteral("AggregatedFamily"), 0, OleVariant(AggregatedFamilyCheckBox->Checked())));
  OleCheck(master->Add(QStringLiteral("AggregatedDerivedFrom"), 0, OleVariant(AggregatedDerivedFromCheckBox->Checked())));
  OleCheck(master->Add(QStringLiteral("ConstraintMode"), 0, OleVariant(ConstraintMode())));
  if (BucketSizeComboBox->ItemIndex() < 0) BucketSizeComboBox->SetItemIndex(0);
  OleCheck(master->Add(BucketSize, 0, OleVariant(int32_t(BucketSizeComboBox->ItemIndex()))));
  NotifyAllDetails();
}

void TOVMasterPlanReportOptionForm::CodeButtonEditButtonClick() {
  // The old record is dropped before the picker opens. If the picker returns no context, the
  // entries are published without an item and SelectedView keeps its value.
  SelectedRecordID = COVAPIInvalidRecordID;
  if (std::unique_ptr<TOVPickerContext> context = PickItem(SelectedView)) TakePick(*context);
  else PublishOptions();
}

void TOVMasterPlanReportOptionForm::TakePick(const TOVPickerContext& context) {
  // A context with an empty code leaves key, text and level as they were and hands over only its
  // view.
  if (!context.Code.isEmpty()) {
    SelectedKey = context.Key;
    SelectedRecordID = context.RecordID;
    CodeButtonEdit->SetText(context.UniqueCode);
    int level = 0;
    // BOItemFamily.Id, for example, is found at index 2 and gives level 3, the first Item Family
    // entry. A key outside the first four rows matches nothing and shows the blank entry.
    for (int i = 0; i < 4; ++i)
      if (SelectedKey == QString::fromLatin1(MasterPlanLevels[i].key)) level = i + 1;
    ItemTypeComboBox->SetItemIndex(level);
  }
  SelectedView = context.SelectedView;
  PublishOptions();
}
