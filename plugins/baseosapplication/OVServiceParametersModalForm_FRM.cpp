/*
 * Edits the parameters of one service event through an editor form named in the application
 * registry. AfterConstruction puts both tables into a transaction of the dialog's own;
 * BeforeFormIsVisible then creates the editor, fills it from the parameter rows and saves once
 * straight away. OK saves again and commits, while closing in another way leaves the rollback to
 * the destructor. Date-time values are UTC text in the table and local display text in the editor,
 * so loading and saving both ask the service which arguments are dates.
 */
#include "plugins/baseosapplication/OVServiceParametersModalForm_FRM.h"

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "controls/OVModalButtonBar_CMP.h"
#include "data/OVBaseOSUtils_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "data/OVDataSet_CO_Session.h"
#include "foundation/OVDateFunc_UNT.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/DBLinks.h"
#include "plugins/baseosapplication/OVBaseOSApplicationTexts_UNT.h"

namespace {

constexpr int32_t DateTimeFieldType = 6;

const TFormResourceRegistration serviceParametersResource(TOVServiceParametersModalForm::StaticClass(),
                                                          [](TComponent& instance) {
  auto& form = static_cast<TOVServiceParametersModalForm&>(instance);
  form.SetCaption(QStringLiteral("Service Parameters"));
  form.resize(TOVServiceParametersModalForm::DefaultWidth, TOVServiceParametersModalForm::DefaultHeight);
});

bool HasValue(const OleVariant& value) { return !value.IsNull() && !value.IsEmpty(); }

// A date-time argument's editor text as stored: UTC seconds; empty for no date.
QString StoredDateTime(const QString& text) {
  // The invalid date also has a display text, so it is recognised by formatting it the same way
  // and is stored as empty, like blank text.
  if (text.trimmed().isEmpty() || text == SysDateToStr(COVAPIInvalidDateTime)) return QString();
  return DateTimeToUTCString(StrToSysDate(text, false));
}

}  // namespace

TOVServiceArgument ServiceArgumentOf(IOVDBService* service, int32_t number) {
  // Numbers count from 0: a service with three arguments answers for 0 to 2. A number outside the
  // range, or no service at all, gives a default description instead of an error, so callers
  // needn't check first.
  if (!service || number < 0 || number >= service->Get_ArgumentCount()) return {};
  const ComPtr<IOVArgument> argument = service->Get_Arguments(number);
  if (!argument) return {};
  return {argument->Get_FieldType() == DateTimeFieldType, argument->Get_IsMandatory()};
}

void LoadEventParameters(TDataSet& parameters, const TOVServiceArgumentQuery& argument, IOVParametersForm& editor) {
  for (parameters.First(); !parameters.Eof(); parameters.Next()) {
    const int32_t number = parameters.FieldByName(QStringLiteral("number"))->AsInteger();
    QString text = parameters.FieldByName(QStringLiteral("value"))->AsString();
    if (argument(number).IsDateTime) text = SysDateToStr(UTCStringToDateTime(text));
    // OleCheck turns a failed call into an exception, which ends the loop and lets LoadParameters
    // clear what was set so far.
    OleCheck(editor.SetParameter(number, OleVariant(text)));
  }
}

// Brings the event's rows in line with the editor: each parameter's row is edited, inserted or
// deleted by its number. Rows whose number the editor doesn't report are left alone.
void SaveEventParameters(TDataSet& parameters, int32_t eventID, const TOVServiceArgumentQuery& argument,
                         IOVParametersForm& editor) {
  const auto insertRow = [&](int32_t number) {
    parameters.Insert();
    parameters.FieldByName(QStringLiteral("serviceEventP"))->SetAsInteger(eventID);
    parameters.FieldByName(QStringLiteral("number"))->SetAsInteger(number);
  };
  int32_t count = 0;
  OleCheck(editor.Get_ParameterCount(count));
  for (int32_t i = 0; i < count; ++i) {
    OleVariant value;
    int32_t number = 0;
    OleCheck(editor.Get_ParameterValue(i, value));
    // The position i and the parameter's own number may differ; rows and service arguments go by
    // the number.
    OleCheck(editor.Get_ParameterNumber(i, number));
    const TOVServiceArgument arg = argument(number);
    // Locate also moves the cursor to the row, which the Delete and Edit below rely on.
    const bool found = parameters.Locate(QStringLiteral("number"), OleVariant(number), {});
    // An optional argument without a value has no row. A mandatory one keeps its row, with an
    // empty string as value.
    if (!HasValue(value) && !arg.IsMandatory) {
      if (found) parameters.Delete();
      continue;
    }
    if (found)
      parameters.Edit();
    else
      insertRow(number);
    TField* stored = parameters.FieldByName(QStringLiteral("value"));
    if (!HasValue(value))
      stored->SetAsString(QString());
    else
      stored->SetAsString(arg.IsDateTime ? StoredDateTime(value.ToString()) : value.ToString());
    parameters.Post();
  }
  // A row with number 0 is ensured in the end, whatever the editor reports: parameters 1 and 2
  // alone still leave rows 1, 2 and an empty 0. This also puts back a row 0 that the loop has just
  // deleted.
  if (!parameters.Locate(QStringLiteral("number"), OleVariant(int32_t(0)), {})) {
    insertRow(0);
    parameters.FieldByName(QStringLiteral("value"))->SetAsString(QString());
    parameters.Post();
  }
}

TOVServiceParametersModalForm::TOVServiceParametersModalForm(const TOVContainedFormArgs& args)
    : TOVDataModalForm(args) {
  SetName(QStringLiteral("OVServiceParametersModalForm"));
  OVModalButtonBar = new TOVModalButtonBar(this, this);
  OVModalButtonBar->SetName(QStringLiteral("OVModalButtonBar"));
  OVModalButtonBar->SetButtons({ovmbOk, ovmbCancel});
  OVModalButtonBar->OnModalButtonClick = [this](TObject*, TOVModalButton button) { ButtonClick(button); };
  ParametersScrollBox = MakeControl<TScrollBox>(this, this, QStringLiteral("ParametersScrollBox"));
  ParametersScrollBox->SetAlign(alClient);

  ServiceEventTable = MakeComponent<TOVTable>(*this, QStringLiteral("ServiceEventTable"));
  ServiceEventTable->SetTableName(QStringLiteral("BOServiceEvent"));
  // The event is only looked up, as master of the parameter rows; edits go to EventParameterTable
  // alone.
  ServiceEventTable->SetReadOnly(true);
  MServiceEventDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("MServiceEventDataSource"));
  MServiceEventDataSource->SetDataSet(ServiceEventTable);
  EventParameterTable = MakeComponent<TOVTable>(*this, QStringLiteral("EventParameterTable"));
  EventParameterTable->SetTableName(QStringLiteral("BOEventParameter"));
}

TOVServiceParametersModalForm::~TOVServiceParametersModalForm() {
  // Both tables are closed before the rollback, since they work in that transaction.
  EventParameterTable->Close();
  ServiceEventTable->Close();
  // Unless OK committed them, the edits go.
  if (EditTransaction) EditTransaction->Rollback(false);
}

void TOVServiceParametersModalForm::AfterConstruction() {
  TOVDataModalForm::AfterConstruction();
  for (const char* name : {"id", "code", "serviceName"}) ServiceEventTable->AddFieldByName(QLatin1String(name));
  for (const char* name : {"id", "number", "value", "serviceEventP"})
    EventParameterTable->AddFieldByName(QLatin1String(name));
  // Without a transaction to serve as parent there is no EditTransaction, and the tables are left
  // without transaction, master and index.
  if (!BRTriggerTransaction) return;
  EditTransaction = ComPtr<IOVTransaction>(static_cast<IOVTransaction*>(new TOVTransactionInterface));
  // As a child transaction it keeps the edits apart from BRTriggerTransaction until ButtonClick
  // commits them.
  EditTransaction->Set_ParentTransaction(BRTriggerTransaction.get());
  ServiceEventTable->SetTransaction(EditTransaction.get());
  EventParameterTable->SetTransaction(EditTransaction.get());
  // The index is checked against the transaction's schema.
  EventParameterTable->SetMasterSource(MServiceEventDataSource);
  EventParameterTable->SetIndexName(QStringLiteral("eventParameterPV"));
}

void TOVServiceParametersModalForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataModalForm::RequiredClasses(list);
  list.Add(OleVariant(QStringLiteral("BOServiceEvent")), false, false);
  list.Add(OleVariant(QStringLiteral("BOEventParameter")), true, false);
}

void TOVServiceParametersModalForm::LoadClassContext() {
  TOVDataModalForm::LoadClassContext();
  const auto read = [this](const char* suffix, int fallback) {
    return ReadPersistentPropertyWithDefault(Name() + QLatin1String(suffix), OleVariant(fallback)).ToInteger();
  };
  // Size is read before position because the default position centres the form with it: on a
  // screen 1920 wide a stored width of 600 gives a left edge of (1920 - 600) / 2 = 660.
  const int width = read("_Width", DefaultWidth), height = read("_Height", DefaultHeight);
  SetBounds(read("_Left", (Screen().Width() - width) / 2), read("_Top", (Screen().Height() - height) / 2), width,
            height);
}

void TOVServiceParametersModalForm::SaveClassContext() {
  // The keys are the form's name plus a suffix and must match those read in LoadClassContext, or
  // the saved bounds are never found again.
  WritePersistentProperty(Name() + QStringLiteral("_Left"), OleVariant(int32_t(Left())));
  WritePersistentProperty(Name() + QStringLiteral("_Top"), OleVariant(int32_t(Top())));
  WritePersistentProperty(Name() + QStringLiteral("_Width"), OleVariant(int32_t(Width())));
  WritePersistentProperty(Name() + QStringLiteral("_Height"), OleVariant(int32_t(Height())));
  TOVDataModalForm::SaveClassContext();
}

// The GUID is ignored: whichever editor the registry names is placed in the scroll box.
TWinControl* TOVServiceParametersModalForm::GetContainedFormWinControlByGUID(const QString&) {
  return ParametersScrollBox;
}

void TOVServiceParametersModalForm::BeforeFormIsVisible() {
  TOVDataModalForm::BeforeFormIsVisible();
  const ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  const ComPtr<IOVSysInfosService> sysInfos = GetSysInfosService();
  if (!browser || !sysInfos) return;
  // An editor registered under the service's own name wins; the entry "Default" is the fallback.
  // If neither gives an available verb, the dialog opens without an editor.
  QString verb = sysInfos->GetAppRegistryValue(ServiceParametersEditorKey + ServiceName).ToString();
  if (verb.isEmpty()) verb = sysInfos->GetAppRegistryValue(ServiceParametersEditorKey + QStringLiteral("Default")).ToString();
  if (verb.isEmpty() || !browser->IsVerbAvailable(verb, nullptr)) return;
  const ComPtr<IOVContainerForm> self = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
  const OleVariant made = browser->ExecuteVerb(verb, self.get());
  const ComPtr<IUnknown> editor = made.IsNull() || made.IsEmpty() ? nullptr : made.ToUnknown();
  // A form that doesn't offer IOVParametersForm leaves Editor null, and LoadParameters and
  // SaveParameters then return at once.
  Editor = editor ? editor.Query<IOVParametersForm>() : nullptr;
  LoadParameters();
  // Saving right after loading gives the rows the shape SaveEventParameters keeps, such as the row
  // with number 0, before the user changes anything. Closing without OK rolls this back with the
  // rest.
  SaveParameters();
}

TOVServiceArgument TOVServiceParametersModalForm::Argument(int32_t number) {
  // The service is created on the first question and kept for later ones. It needs
  // EditTransaction, so without one each argument gets the default description.
  if (!Service && EditTransaction) {
    auto* component = MakeComponent<TOVDBService>(*this, QStringLiteral("ArgumentService"));
    component->SetTransaction(EditTransaction.get());
    component->SetServiceName(ServiceName);
    Service = component->GetService();
  }
  return ServiceArgumentOf(Service.get(), number);
}

bool TOVServiceParametersModalForm::OpenEvent() {
  EventParameterTable->Close();
  ServiceEventTable->Close();
  // The master is opened before its detail.
  ServiceEventTable->Open();
  EventParameterTable->Open();
  // False means that the event isn't there; callers then neither load nor save, so no rows are
  // written for a missing event.
  if (!ServiceEventTable->FindRecordID(ServiceEventID)) return false;
  // Reads the parameter rows again now that the master stands on the event.
  EventParameterTable->Refresh();
  return true;
}

void TOVServiceParametersModalForm::LoadParameters() {
  if (!Editor) return;
  const auto argument = [this](int32_t number) { return Argument(number); };
  try {
    if (OpenEvent()) LoadEventParameters(*EventParameterTable, argument, *Editor);
  } catch (...) {
    // The failure may come after some parameters were set, so the editor is emptied rather than
    // left half filled.
    Editor->ClearParameters();
    const QString text = BaseOSText(*this, SLoadParametersProblem,
                                    "A problem occurred when loading parameters.%0:s%1:s\nDefaut values will be restored.");
    LocMessageDlg(Format(text, {QStringLiteral("\r"), QStringLiteral("\r")}), mtWarning, {mbOK},
                  0);
  }
}

void TOVServiceParametersModalForm::SaveParameters() {
  if (ReadOnly || !Editor) return;
  const auto argument = [this](int32_t number) { return Argument(number); };
  try {
    if (OpenEvent()) SaveEventParameters(*EventParameterTable, ServiceEventID, argument, *Editor);
  } catch (const Exception& e) {
    // An error between Insert or Edit and Post leaves a row pending; it is cancelled so the table
    // returns to browse state. Rows posted earlier in the same run stay in the transaction.
    if (EventParameterTable->State() == dsEdit || EventParameterTable->State() == dsInsert) EventParameterTable->Cancel();
    LocMessageDlg(e.Message(), mtError, {mbOK}, 0);
  }
}

void TOVServiceParametersModalForm::ButtonClick(int button) {
  // SaveParameters may show a message box, during which another button event could arrive;
  // Handling keeps it from running the commit twice.
  if (Handling) return;
  Handling = true;
  if (button == ovmbOk) {
    SaveParameters();
    if (EditTransaction && !ReadOnly) EditTransaction->Commit(false, false);
    // Released so that the destructor finds no transaction and doesn't roll back what was just
    // committed.
    EditTransaction.Reset();
    SetModalResult(mrOk);
  } else {
    // The transaction is kept here, and the destructor rolls it back.
    SetModalResult(mrCancel);
  }
  Handling = false;
}
