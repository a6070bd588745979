/*
 * Lets the user narrow a report by site, resource, item and planned start dates, and passes the
 * choice on through the master data. The constructor only builds controls, lookup tables and
 * dialogs; AfterConstruction connects the transactions, adds the fields and wires the events,
 * which lead to PublishOptions. That method rewrites the whole set of entries, so the master data
 * mirrors the controls rather than a history of changes. While stored settings are loaded,
 * m_publishing holds it back, and a single publish follows at the end.
 */
#include "plugins/reports/OVDispatchListReportOptionForm_FRM.h"

#include <QtCore/QDate>
#include <cmath>
#include <cstring>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVDateTimeEdit.h"
#include "data/OVDataSet_CMP.h"
#include "osframework/OVDatamodule_DM.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/StringLists.h"
#include "platform/vcl/extras/IniOut.h"
#include "plugins/reports/OVReportCommon_UNT.h"

namespace {

using report_common::HorizonDuration;

// Registered while the program's static objects are built. The callback may cast without a check
// because it is registered under the very class it casts to; it keeps the form's position and sets
// its size.
const TFormResourceRegistration dispatchOptionsResource(TOVDispatchListReportOptionForm::StaticClass(),
                                                [](TComponent& instance) {
                                                  auto& form = static_cast<TOVDispatchListReportOptionForm&>(instance);
                                                  form.SetBounds(form.Left(), form.Top(), 190, 260);
                                                });
const TOVDataAppletClassRegistration<TOVDispatchListReportOptionForm> dispatchOptionsOperations;

// Works on a copy of the label's palette and changes just the text colour, so its other colours
// stay as they were.
void SetLabelColor(TLabel* label, TColor color) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, ColorToQColor(color));
  label->setPalette(palette);
}

}  // namespace

TOVDispatchListReportOptionForm::TOVDispatchListReportOptionForm(const TOVContainedFormArgs& args)
    : TOVReportOptionsForm(args) {
  HelpContext = 5001;
  OptionsScrollBox = MakeControl<TScrollBox>(this, this, QStringLiteral("OptionsScrollBox"));
  OptionsScrollBox->SetAlign(alClient);
  QWidget* box = OptionsScrollBox->Client()->Widget();
  // Places a caption with its edit 16 pixels below, stores the label through the reference and
  // returns the edit. Blocks follow at steps of 44: 8, 52 and 96.
  auto labelled = [&](TLabel*& label, const char* labelName, const char* caption, const char* editName, int top) {
    label = MakeControl<TLabel>(this, box, QString::fromLatin1(labelName), 8, top, 150, 13);
    label->SetCaption(QString::fromLatin1(caption));
    return MakeControl<TOVButtonEdit>(this, box, QString::fromLatin1(editName), 8, top + 16, 160, 21);
  };
  SiteButtonEdit = labelled(SiteLabel, "SiteLabel", "Site:", "SiteButtonEdit", 8);
  ResourceButtonEdit = labelled(ResourceLabel, "ResourceLabel", "Resource:", "ResourceButtonEdit", 52);
  ItemButtonEdit = labelled(ItemLabel, "ItemLabel", "Item:", "ItemButtonEdit", 96);
  PlannedStartDateCheckBox = MakeControl<TCheckBox>(this, box, QStringLiteral("PlannedStartDateCheckBox"), 8, 142, 160, 17);
  PlannedStartDateCheckBox->SetCaption(QStringLiteral("Planned Start Date"));
  PlannedStartDateGroupBox =
      MakeControl<TGroupBox>(this, box, QStringLiteral("PlannedStartDateGroupBox"), 8, 162, 160, 78);
  // The group box is the parent, so these positions count from its corner and not from the scroll
  // box. The label sits 4 pixels lower than the edit to line up with its text.
  auto date = [&](TLabel*& label, const char* labelName, const char* caption, const char* editName, int top) {
    label = MakeControl<TLabel>(this, PlannedStartDateGroupBox, QString::fromLatin1(labelName), 8, top + 4, 40, 13);
    label->SetCaption(QString::fromLatin1(caption));
    auto* edit = MakeControl<TOVDateTimeEdit>(this, PlannedStartDateGroupBox, QString::fromLatin1(editName), 50, top,
                                              100, 21);
    edit->SetDisplayDateOnly(true);
    return edit;
  };
  PlannedStartDateTimeEdit = date(FromLabel, "FromLabel", "From:", "PlannedStartDateTimeEdit", 18);
  PlannedEndDateTimeEdit = date(ToLabel, "ToLabel", "To:", "PlannedEndDateTimeEdit", 46);

  auto table = [&](const char* name, const char* cls) {
    auto* t = MakeComponent<TOVTable>(*this, QString::fromLatin1(name));
    t->SetTableName(QString::fromLatin1(cls));
    t->SetUserDefinedFields(false);
    t->SetReadOnly(true);
    return t;
  };
  SiteTable = table("SiteTable", "BOSite");
  SiteTable->SetIndexName(QStringLiteral("primaryPV"));
  ResourceTable = table("ResourceTable", "BOProductionResource");
  // Codes are asked for as distinct, so one shared by several resources is offered once. That is
  // enough here, since the lookup hands back the code and not a particular record.
  TOVFieldNames distinct(ResourceTable);
  distinct.Add()->SetFieldName(QStringLiteral("code"));
  ResourceTable->SetDistinctFields(distinct);
  TOVSortFields sort(ResourceTable);
  sort.Add()->SetFieldName(QStringLiteral("code"));
  ResourceTable->SetSortFields(sort);
  ItemTable = table("ItemTable", "BOItem");

  // Sets up a lookup on a table. The code is its key field, which is what LookupButtonClick puts
  // in the edit.
  auto lookup = [&](const char* name, const char* caption, const char* prompt, TOVTable* data,
                    std::initializer_list<std::pair<const char*, int>> columns) {
    auto* dialog = new TOVDBLookupDialog(this);
    dialog->SetName(QString::fromLatin1(name));
    dialog->Set_DialogCaption(QString::fromLatin1(caption));
    dialog->Set_PromptCaption(QString::fromLatin1(prompt));
    for (const auto& [title, width] : columns) {
      TColumn* column = dialog->Get_Columns().Add();
      // The column title also picks the field: "Code" shows the code, and any other title shows
      // the description.
      column->SetFieldName(QString::fromLatin1(std::strcmp(title, "Code") == 0 ? "code" : "description"));
      column->Title().SetCaption(QString::fromLatin1(title));
      column->SetWidth(width);
    }
    // Makes the grid keep the columns added above instead of generating its own from the table's
    // fields.
    dialog->Get_Columns().SetState(csCustomized);
    dialog->Set_KeyFieldName(QStringLiteral("code"));
    dialog->Set_ReadOnly(true);
    dialog->Set_BorderStyle(bsSizeable);
    dialog->Set_DataSet(data);
    return dialog;
  };
  SiteLookupDialog = lookup("SiteLookupDialog", "Site Selector", "Search for Site Code:", SiteTable,
                            {{"Code", 100}, {"Description", 200}});
  ResourceLookupDialog = lookup("ResourceLookupDialog", "Resource Selector", "Search for Resource Code:", ResourceTable,
                                {{"Code", 100}, {"Description", 200}});
  ItemLookupDialog = lookup("ItemLookupDialog", "Item Selector", "Search for Item Code", ItemTable, {{"Code", 150}});

  OptionsIniOut = new TIniOut(this);
  OptionsIniOut->SetName(QStringLiteral("OptionsIniOut"));
  OptionsIniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  // Gives twelve entries, four bounds for each of three dialogs, such as
  // "SiteLookupDialog;DlgLeft;50;;;0;0". The first part must equal the name given to the dialog in
  // the lookup calls above.
  for (const char* dialog : {"SiteLookupDialog", "ResourceLookupDialog", "ItemLookupDialog"})
    for (const char* bound : {"DlgLeft;50", "DlgTop;50", "DlgWidth;350", "DlgHeight;400"})
      OptionsIniOut->Items().Add(QStringLiteral("%1;%2;;;0;0").arg(QString::fromLatin1(dialog), QString::fromLatin1(bound)));
}

// The order counts: transactions first, then the fields that depend on them, then the events and
// start values. The closing call brings the enabled state of the dates in line with the check box
// and publishes the first set of options.
void TOVDispatchListReportOptionForm::AfterConstruction() {
  TOVReportOptionsForm::AfterConstruction();
  // The tables know their fields once they have the applet's transactions.
  TOVDataModule::ConnectTransactions(this, GetTopBRTriggerTransaction().get(), GetTopChangeLogTransaction().get());
  const std::pair<TOVTable*, std::vector<const char*>> fields[] = {
      {SiteTable, {"id", "code", "description"}},
      {ResourceTable,
       {"code", "description", "[BOProductionResource].siteP.code", "[BOProductionResource].siteP.description"}},
      {ItemTable, {"code"}}};
  for (const auto& [table, names] : fields)
    for (const char* name : names) table->AddFieldByName(QString::fromLatin1(name));
  for (TOVDateTimeEdit* edit : {PlannedStartDateTimeEdit, PlannedEndDateTimeEdit}) {
    edit->SetRegistryPath(GetHistoryRegistryKey());
    edit->OnDateChange = [this](TObject*) { PublishOptions(); };
  }
  for (TOVButtonEdit* edit : {SiteButtonEdit, ResourceButtonEdit, ItemButtonEdit}) {
    edit->OnChange = [this](TObject*) { PublishOptions(); };
    // The edit is captured by value, because one handler serves all three and uses it to choose
    // the dialog.
    edit->OnButtonClick = [this, edit](TObject*) { LookupButtonClick(edit); };
  }
  PlannedStartDateCheckBox->OnClick = [this](TObject*) { PlannedStartDateCheckBoxClick(); };
  PlannedStartDateTimeEdit->SetDateTime(Date());
  // The same 90 days serve as the default horizon in LoadClassContext.
  PlannedEndDateTimeEdit->SetDateTime(Date() + 90);
  PlannedStartDateCheckBoxClick();
}

TIniOut* TOVDispatchListReportOptionForm::HasPersistentProperties() { return OptionsIniOut; }

// Restores the texts and the check box, but no dates: just the length of the range is stored, and
// it is laid out again from today. With today as 45000 and a stored 90, the end becomes 45090.
void TOVDispatchListReportOptionForm::LoadClassContext() {
  TOVReportOptionsForm::LoadClassContext();
  // Setting the controls below can fire their change events. The flag stops these from publishing
  // a half-loaded set, and must be down again before the last call, or that would publish nothing.
  m_publishing = true;
  SiteButtonEdit->SetText(ReadPersistentPropertyWithDefault(QStringLiteral("SiteButtonEdit.Text"), QString()).ToString());
  ResourceButtonEdit->SetText(
      ReadPersistentPropertyWithDefault(QStringLiteral("ResourceButtonEdit.Text"), QString()).ToString());
  ItemButtonEdit->SetText(ReadPersistentPropertyWithDefault(QStringLiteral("ItemButtonEdit.Text"), QString()).ToString());
  PlannedStartDateCheckBox->SetChecked(
      ReadPersistentPropertyWithDefault(QStringLiteral("PlannedStartDateCheckBox.Checked"), false).ToBool());
  const int days = ReadPersistentPropertyWithDefault(HorizonDuration, 90).ToInteger();
  PlannedStartDateTimeEdit->SetDateTime(Date());
  PlannedEndDateTimeEdit->SetDateTime(Date() + days);
  m_publishing = false;
  PlannedStartDateCheckBoxClick();
}

void TOVDispatchListReportOptionForm::SaveClassContext() {
  TOVReportOptionsForm::SaveClassContext();
  WritePersistentProperty(QStringLiteral("SiteButtonEdit.Text"), SiteButtonEdit->Text());
  WritePersistentProperty(QStringLiteral("ResourceButtonEdit.Text"), ResourceButtonEdit->Text());
  WritePersistentProperty(QStringLiteral("ItemButtonEdit.Text"), ItemButtonEdit->Text());
  WritePersistentProperty(QStringLiteral("PlannedStartDateCheckBox.Checked"), PlannedStartDateCheckBox->Checked());
  // Both ends are rounded down first, so times of day do not shift the count: 45000.9 to 45090.1
  // gives 90, where the plain difference would be cut to 89.
  const double days = std::floor(PlannedEndDateTimeEdit->DateTime()) - std::floor(PlannedStartDateTimeEdit->DateTime());
  WritePersistentProperty(HorizonDuration, int32_t(days));
}

void TOVDispatchListReportOptionForm::PlannedStartDateCheckBoxClick() {
  const bool checked = PlannedStartDateCheckBox->Checked();
  PlannedStartDateTimeEdit->SetEnabled(checked);
  PlannedEndDateTimeEdit->SetEnabled(checked);
  for (TLabel* label : {FromLabel, ToLabel}) SetLabelColor(label, checked ? clWindowText : clGrayText);
  PublishOptions();
}

// Replaces all entries with the present state of the controls. An empty edit adds nothing, which
// the report takes as no limit. OleCheck raises on a failed call, so the details are not told
// about an incomplete set.
void TOVDispatchListReportOptionForm::PublishOptions() {
  if (m_publishing) return;
  ComPtr<IOVMasterData> master = GetMasterInterface();
  if (!master) return;
  OleCheck(master->Clear());
  const std::pair<const QString&, TOVButtonEdit*> edits[] = {
      {DispatchSiteKey, SiteButtonEdit}, {DispatchResourceKey, ResourceButtonEdit}, {DispatchItemKey, ItemButtonEdit}};
  for (const auto& [key, edit] : edits)
    if (!edit->Text().isEmpty()) OleCheck(master->Add(key, 0, OleVariant(edit->Text())));
  if (PlannedStartDateCheckBox->Checked()) {
    const double from = std::floor(PlannedStartDateTimeEdit->DateTime());
    const double to = std::floor(PlannedEndDateTimeEdit->DateTime());
    OleCheck(master->Add(DispatchPlannedStartKey, 3, OleVariant(from)));
    // The upper bound is the start of the day after the last one, with operator 2 for less. From
    // 45000 to 45002 is published as at least 45000 and below 45003, so a step at 45002.6 still
    // counts; a bound of 45002 would lose the whole last day.
    OleCheck(master->Add(DispatchPlannedStartKey, 2, OleVariant(to + 1)));
  }
  // Comes last, so that details reading the master data now find the full set.
  NotifyAllDetails();
}

// Picks the dialog by the edit passed in, with the item lookup for any edit other than the first
// two. Cancelling leaves the text as it was.
void TOVDispatchListReportOptionForm::LookupButtonClick(TOVButtonEdit* edit) {
  TOVDBLookupDialog* dialog = edit == SiteButtonEdit       ? SiteLookupDialog
                              : edit == ResourceButtonEdit ? ResourceLookupDialog
                                                           : ItemLookupDialog;
  TDataSet* data = dialog->Get_DataSet();
  data->Open();
  // Closes the table on each way out, an exception from the dialog included, so the next click
  // opens it afresh.
  struct TCloseAtExit {
    TDataSet* data;
    ~TCloseAtExit() { data->Close(); }
  } closeAtExit{data};
  if (dialog->Execute()) {
    const OleVariant code = dialog->Get_FocusedValue();
    // Nothing is published directly here; that is left to the edit's OnChange handler. A null code
    // clears the edit.
    edit->SetText(code.IsNull() ? QString() : code.ToString());
  }
}
