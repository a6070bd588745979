// The service-parameter editors.
//
// - Editors: `TOVDefaultServiceParametersForm` (no controls), `TOVIntegrationServiceParametersForm` (lists from the
//   resource strings whose base ids 590 and 210 pass through the "TypeStatusMapper"; the texts 211–212 and 591–592
//   live in the common plug-in's string table), `TOVGenerateBucketPeriodsServiceParametersForm` (dates as system
//   date-time texts, the series as a record id text, −1 for all; the "BOBucketType" table gets the BR-trigger
//   transaction at the first `WriteControls`).

#include "plugins/core/OVServiceParameters_FRM.h"

#include "controls/OVDBButtonEdit_CMP.h"
#include "controls/OVDBLookupComboBox.h"
#include "controls/OVDateTimeEdit.h"
#include "data/OVDataSet_CMP.h"
#include "foundation/OVDateFunc_UNT.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "platform/vcl/DBGrids.h"
#include "controls/OVRadioGroup_CMP.h"
#include "foundation/OVLookupDataSet_UNT.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "services/mapper/OVMapperService_TLB.h"

namespace {

// Runs at static initialisation and ties the form class to the lambda that sizes it. The 359 by
// 305 leaves room for the widest control, the group box that starts at 12 and ends at 347.
const TFormResourceRegistration integrationResource(TOVIntegrationServiceParametersForm::StaticClass(),
                                                    [](TComponent& form) { static_cast<TForm&>(form).resize(359, 305); });
const TFormResourceRegistration defaultResource(TOVDefaultServiceParametersForm::StaticClass(),
                                                [](TComponent& form) { static_cast<TForm&>(form).resize(300, 120); });

const TFormResourceRegistration bucketResource(TOVGenerateBucketPeriodsServiceParametersForm::StaticClass(),
                                               [](TComponent& form) { static_cast<TForm&>(form).resize(225, 200); });

// Ids before mapping. The constructor sends both through the mapper, and only the mapped numbers
// reach the data sets.
constexpr int32_t TransferTypeBaseID = 590;
constexpr int32_t OnlineEngineBehaviorBaseID = 210;

// A value that is no integer raises EConvertError.
int32_t ToInteger(const OleVariant& value) { return StrToInt(value.ToString()); }

}  // namespace

// ---------------------------------------------------------------------------
// TOVIntegrationServiceParametersForm

TOVIntegrationServiceParametersForm::TOVIntegrationServiceParametersForm(const TOVContainedFormArgs& args)
    : TOVParametersForm(args) {
  TransferTypeDataSet = MakeComponent<TOVRscStringDataSet>(*this, QStringLiteral("TransferTypeDataSet"));
  OnlineEngineBehaviorDataSet = MakeComponent<TOVRscStringDataSet>(*this, QStringLiteral("OnlineEngineBehaviorDataSet"));
  // Only the transfer types need a data source, because the combo box reads its list through one.
  // The behaviour texts are copied into their radio group at the end of the constructor.
  TransferTypeDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("TransferTypeDataSource"));
  TransferTypeDataSource->SetDataSet(TransferTypeDataSet);

  TransferTypeLabel = MakeControl<TLabel>(this, this, QStringLiteral("TransferTypeLabel"), 12, 14, 80, 13);
  TransferTypeLabel->SetCaption(QStringLiteral("Transfer Type:"));
  TransferTypeLookupComboBox =
      MakeControl<TOVDBLookupComboBox>(this, this, QStringLiteral("TransferTypeLookupComboBox"), 100, 10, 245, 21);
  ImportParametersGroupBox =
      MakeControl<TGroupBox>(this, this, QStringLiteral("ImportParametersGroupBox"), 12, 42, 335, 180);
  ImportParametersGroupBox->SetCaption(QStringLiteral("Import Parameters"));
  ImportModeRadioGroup =
      MakeControl<TOVRadioGroup>(this, ImportParametersGroupBox, QStringLiteral("ImportModeRadioGroup"), 10, 20, 315, 66);
  ImportModeRadioGroup->SetCaption(QStringLiteral("Import Mode"));
  // The order of these two items is part of the stored format: index 0 is saved as "1" and index 1
  // as "2". Swapping them would change the meaning of parameters already saved.
  ImportModeRadioGroup->Items().Add(QStringLiteral("Regenerate Data"));
  ImportModeRadioGroup->Items().Add(QStringLiteral("Import Changed Data Only"));
  LockDBCheckBox = MakeControl<TCheckBox>(this, ImportParametersGroupBox, QStringLiteral("LockDBCheckBox"), 18, 94, 200, 17);
  LockDBCheckBox->SetCaption(QStringLiteral("Lock Database"));
  // The user can't change this box, but it still carries data: WriteControls restores a stored "1"
  // as checked and ReadControls writes "1" again.
  LockDBCheckBox->setEnabled(false);
  OnLineEngineBehaviorRadioGroup = MakeControl<TOVRadioGroup>(this, ImportParametersGroupBox,
                                                              QStringLiteral("OnLineEngineBehaviorRadioGroup"), 10, 116, 315, 56);
  OnLineEngineBehaviorRadioGroup->SetCaption(QStringLiteral("Online Engine Behavior"));
  // Also display only. The index set by WriteControls is what ReadControls hands back.
  OnLineEngineBehaviorRadioGroup->setEnabled(false);

  // A null at any of these steps carries through to the single check below, so a missing browser
  // form, service or mapper ends in the same exception. It is raised before either data set is
  // opened.
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVMapperService> mappers = browser ? QueryTo<IOVMapperService>(browser.get()) : nullptr;
  ComPtr<IOVMapper> mapper = mappers ? mappers->GetMapper(QStringLiteral("TypeStatusMapper")) : nullptr;
  if (!mapper)
    throw EOleSysError(QStringLiteral("The integration service editor finds no mapper \"TypeStatusMapper\""),
                       E_NOINTERFACE);
  const OleVariant domain(QStringLiteral("U_BASETypeStatusNumber"));
  // Both base ids are set while the data sets are still closed, as the rows to be read depend on
  // them.
  OnlineEngineBehaviorDataSet->SetBaseRscID(mapper->Map(domain, OleVariant(OnlineEngineBehaviorBaseID)).ToInteger());
  TransferTypeDataSet->SetBaseRscID(mapper->Map(domain, OleVariant(TransferTypeBaseID)).ToInteger());
  TransferTypeDataSet->Open();
  OnlineEngineBehaviorDataSet->Open();

  TransferTypeLookupComboBox->SetListSource(TransferTypeDataSource);
  // The key field is what KeyValue returns and parameter 0 stores; the list field is only what the
  // user sees.
  TransferTypeLookupComboBox->SetKeyField(QStringLiteral("ID"));
  TransferTypeLookupComboBox->SetListField(QStringLiteral("String"));

  // The group has no link to the data set, so its texts are copied once, in row order. An item's
  // index is therefore its row counted from 0, and that index is what parameter 3 holds.
  OnLineEngineBehaviorRadioGroup->Items().Clear();
  for (OnlineEngineBehaviorDataSet->First(); !OnlineEngineBehaviorDataSet->Eof(); OnlineEngineBehaviorDataSet->Next())
    OnLineEngineBehaviorRadioGroup->Items().Add(OnlineEngineBehaviorDataSet->GetTextField()->AsString());
}

// The body runs before the base class destructors, so both data sets are closed before the rest of
// the form is torn down. It is not reached when the constructor raises for want of the mapper, but
// then neither data set has been opened.
TOVIntegrationServiceParametersForm::~TOVIntegrationServiceParametersForm() {
  TransferTypeDataSet->Close();
  OnlineEngineBehaviorDataSet->Close();
}

// Builds the list anew. Clearing first matters for parameter 0, which is set only when a transfer
// type is chosen: an old one would otherwise stay in the list.
void TOVIntegrationServiceParametersForm::ReadControls() {
  ClearParameters();
  const OleVariant transferType = TransferTypeLookupComboBox->KeyValue();
  // Goes in as an integer, while the other three are texts. WriteControls accepts either form
  // because ToInteger converts by way of the text.
  if (!transferType.IsNull() && !transferType.IsEmpty()) SetParameter(0, OleVariant(transferType.ToInteger()));
  // The exact reverse of the shift in WriteControls: index 1 is stored as "2" and comes back as 2
  // - 1 = 1.
  SetParameter(1, OleVariant(QString::number(ImportModeRadioGroup->ItemIndex() + 1)));
  SetParameter(2, OleVariant(QString::fromLatin1(LockDBCheckBox->Checked() ? "1" : "0")));
  SetParameter(3, OleVariant(QString::number(OnLineEngineBehaviorRadioGroup->ItemIndex())));
}

// Sets the controls from the parameters. An empty or null variant counts as not given: the combo
// box then keeps its state, and the other controls take a default. A text that is no integer
// raises part-way, when the controls before it have already been set.
void TOVIntegrationServiceParametersForm::WriteControls() {
  auto value = [this](int32_t number) { return ParameterOrSaved(number, IntegrationServiceName); };
  auto given = [](const OleVariant& v) { return !v.IsEmpty() && !v.IsNull(); };
  // A stored row 0 without a transfer type holds an empty text.
  if (const OleVariant transferType = value(0); given(transferType) && !transferType.ToString().isEmpty()) {
    // The key is passed as an integer even if it was stored as text, the same type ReadControls
    // puts into the list.
    TransferTypeLookupComboBox->SetKeyValue(OleVariant(ToInteger(transferType)));
    TransferTypeLookupComboBox->update();
  }
  const OleVariant mode = value(1);
  // A stored "1" selects index 0, regenerate. With nothing stored, index 1 is selected, which
  // imports changed data only.
  ImportModeRadioGroup->SetItemIndex(given(mode) ? ToInteger(mode) - 1 : 1);
  const OleVariant lock = value(2);
  // Any integer other than 0 checks the box. A missing value unchecks it, and the && keeps it from
  // being converted, which would raise.
  LockDBCheckBox->SetChecked(given(lock) && ToInteger(lock) != 0);
  const OleVariant behavior = value(3);
  // No shift here, unlike the import mode: the stored number is the item index itself, and a
  // missing one selects the first item.
  OnLineEngineBehaviorRadioGroup->SetItemIndex(given(behavior) ? ToInteger(behavior) : 0);
}

// ---------------------------------------------------------------------------
// TOVGenerateBucketPeriodsServiceParametersForm

TOVGenerateBucketPeriodsServiceParametersForm::TOVGenerateBucketPeriodsServiceParametersForm(
    const TOVContainedFormArgs& args)
    : TOVParametersForm(args) {
  BucketTypeTable = MakeComponent<TOVTable>(*this, QStringLiteral("BucketTypeTable"));
  BucketTypeTable->SetTableName(QStringLiteral("BOBucketType"));
  BucketTypeDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("BucketTypeDataSource"));
  BucketTypeDataSource->SetDataSet(BucketTypeTable);

  StartLabel = MakeControl<TLabel>(this, this, QStringLiteral("StartLabel"), 8, 8, 200, 13);
  StartLabel->SetCaption(QStringLiteral("Start On or Around:"));
  StartDateTimeEdit = MakeControl<TOVDateTimeEdit>(this, this, QStringLiteral("StartDateTimeEdit"), 8, 24, 205, 21);
  EndLabel = MakeControl<TLabel>(this, this, QStringLiteral("EndLabel"), 8, 54, 200, 13);
  EndLabel->SetCaption(QStringLiteral("End On or Around:"));
  EndDateTimeEdit = MakeControl<TOVDateTimeEdit>(this, this, QStringLiteral("EndDateTimeEdit"), 8, 70, 205, 21);
  AllBucketTypeRadioButton =
      MakeControl<TRadioButton>(this, this, QStringLiteral("AllBucketTypeRadioButton"), 8, 104, 205, 17);
  AllBucketTypeRadioButton->SetCaption(QStringLiteral("All Bucket Series"));
  SpecificBucketTypeRadioButton =
      MakeControl<TRadioButton>(this, this, QStringLiteral("SpecificBucketTypeRadioButton"), 8, 128, 205, 17);
  SpecificBucketTypeRadioButton->SetCaption(QStringLiteral("Specific Bucket Series: "));
  // The edit is bound to the table and shows the code of its current record. Moving the table is
  // thus enough to change the shown series.
  BucketTypeButtonEdit = MakeControl<TOVDBButtonEdit>(this, this, QStringLiteral("BucketTypeButtonEdit"), 24, 150, 189, 21);
  BucketTypeButtonEdit->SetDataSource(BucketTypeDataSource);
  BucketTypeButtonEdit->SetDataField(QStringLiteral("code"));

  BucketTypeLookupDialog = new TOVDBLookupDialog(this);
  BucketTypeLookupDialog->SetName(QStringLiteral("BucketTypeLookupDialog"));
  BucketTypeLookupDialog->Set_DialogCaption(QStringLiteral("Bucket Series Selector"));
  BucketTypeLookupDialog->Set_PromptCaption(QStringLiteral("&Search for Bucket Series Code"));
  BucketTypeLookupDialog->Set_OkCaption(QStringLiteral("&OK"));
  BucketTypeLookupDialog->Set_CancelCaption(QStringLiteral("&Cancel"));
  // Each entry gives field name, title and width. The fields must be among those that
  // WriteControls adds to the table.
  for (const auto& [field, title, width] : {std::tuple{"code", "Code", 50}, std::tuple{"description", "Description", 75}}) {
    TColumn* column = BucketTypeLookupDialog->Get_Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->Title().SetCaption(QString::fromLatin1(title));
    column->SetWidth(width);
  }
  // Marks the columns as set by hand, so the grid keeps these two instead of making one for each
  // field, which would also show the id.
  BucketTypeLookupDialog->Get_Columns().SetState(csCustomized);
  BucketTypeLookupDialog->Set_KeyFieldName(QStringLiteral("code"));
  BucketTypeLookupDialog->Set_ReadOnly(true);
  BucketTypeLookupDialog->Set_DataSet(BucketTypeTable);

  // The starting state is all series with the edit disabled and the table closed. The click
  // handlers are attached further down, so checking the button here runs none of them and the edit
  // has to be disabled separately.
  AllBucketTypeRadioButton->SetChecked(true);
  BucketTypeButtonEdit->setEnabled(false);
  StartDateTimeEdit->OnDateChange = [this](TObject* sender) { ValidateDates(sender); };
  EndDateTimeEdit->OnDateChange = [this](TObject* sender) { ValidateDates(sender); };
  AllBucketTypeRadioButton->OnClick = [this](TObject* sender) { AllBucketTypeRadioButtonClick(sender); };
  SpecificBucketTypeRadioButton->OnClick = [this](TObject* sender) { SpecificBucketTypeRadioButtonClick(sender); };
  BucketTypeButtonEdit->OnButtonClick = [this](TObject* sender) { BucketTypeButtonEditButtonClick(sender); };
}

// The table is still open here if a specific series was the last choice.
TOVGenerateBucketPeriodsServiceParametersForm::~TOVGenerateBucketPeriodsServiceParametersForm() {
  BucketTypeTable->Close();
}

void TOVGenerateBucketPeriodsServiceParametersForm::WriteControls() {
  // Done once per form: the flag keeps later calls from adding the three fields again. It has to
  // precede the search for the series at the end of this method, which works on the prepared
  // table.
  if (!m_tableHasTransaction) {
    BucketTypeTable->SetTransaction(BRTriggerTransaction.get());
    for (const char* field : {"code", "id", "description"}) BucketTypeTable->AddFieldByName(QString::fromLatin1(field));
    m_tableHasTransaction = true;
  }
  auto value = [this](int32_t number) { return ParameterOrSaved(number, GenerateBucketsServiceName); };
  auto given = [](const OleVariant& v) { return !v.IsEmpty() && !v.IsNull(); };
  const OleVariant start = value(0);
  // A date that was not given becomes the current time. Given texts are parsed in the format that
  // ReadControls writes.
  StartDateTimeEdit->SetDateTime(given(start) ? StrToSysDate(start.ToString(), true) : Now());
  const OleVariant end = value(1);
  EndDateTimeEdit->SetDateTime(given(end) ? StrToSysDate(end.ToString(), true) : Now());
  // Without a series the radio buttons stay as they are, which on a new form means all series.
  if (const OleVariant series = value(2); given(series)) {
    const int32_t id = ToInteger(series);
    if (id == COVAPIInvalidRecordID) {
      AllBucketTypeRadioButton->SetChecked(true);
    } else {
      SpecificBucketTypeRadioButton->SetChecked(true);
      // The table has to stand on the stored series, because ReadControls takes the id from the
      // current record and keeps no copy of the number. A failed search therefore raises instead
      // of going on with some other record.
      if (!BucketTypeTable->FindRecordID(id))
        throw Exception(QStringLiteral("There is no bucket series of id %1.").arg(id));
    }
  }
}

void TOVGenerateBucketPeriodsServiceParametersForm::ReadControls() {
  ClearParameters();
  // SysDateToStr here and StrToSysDate in WriteControls form a pair; changing the format on one
  // side makes saved parameters unreadable to the other.
  SetParameter(0, OleVariant(SysDateToStr(StartDateTimeEdit->GetDateTime())));
  SetParameter(1, OleVariant(SysDateToStr(EndDateTimeEdit->GetDateTime())));
  // The table is asked for its record only when it is open. With the specific button checked and
  // the table on record 42 the parameter becomes "42"; with the other button checked, or the table
  // closed, it becomes the id that stands for all series.
  const int32_t series = SpecificBucketTypeRadioButton->Checked() && BucketTypeTable->Active()
                             ? BucketTypeTable->GetRecordID()
                             : COVAPIInvalidRecordID;
  SetParameter(2, OleVariant(QString::number(series)));
}

// Keeps the start from lying after the end by moving the edit that was not changed. With the end
// on 5 May, setting the start to 10 May moves the end to 10 May; setting the end back to 1 May
// then moves the start to 1 May. Equal dates are accepted, and a sender other than the two edits
// changes nothing.
void TOVGenerateBucketPeriodsServiceParametersForm::ValidateDates(TObject* sender) {
  // Setting the other edit can raise its own OnDateChange and lead back here; the flag ends that
  // nested call at once.
  if (m_validating) return;
  m_validating = true;
  const TDateTime start = StartDateTimeEdit->GetDateTime();
  const TDateTime end = EndDateTimeEdit->GetDateTime();
  if (sender == StartDateTimeEdit && end < start) EndDateTimeEdit->SetDateTime(start);
  else if (sender == EndDateTimeEdit && start > end) StartDateTimeEdit->SetDateTime(end);
  m_validating = false;
}

// Closing the table gives up its current record, so a later switch to a specific series starts
// from a newly opened table.
void TOVGenerateBucketPeriodsServiceParametersForm::AllBucketTypeRadioButtonClick(TObject*) {
  BucketTypeTable->Close();
  BucketTypeButtonEdit->setEnabled(false);
}

// The table is opened before the edit is enabled, since both the edit and its lookup dialog work
// on the table's records.
void TOVGenerateBucketPeriodsServiceParametersForm::SpecificBucketTypeRadioButtonClick(TObject*) {
  BucketTypeTable->Open();
  BucketTypeButtonEdit->setEnabled(true);
}

// Nothing is copied from the dialog. It works on the same table as the edit and ReadControls, so
// the choice is read from the table's current record.
void TOVGenerateBucketPeriodsServiceParametersForm::BucketTypeButtonEditButtonClick(TObject*) {
  BucketTypeLookupDialog->Execute();
}
