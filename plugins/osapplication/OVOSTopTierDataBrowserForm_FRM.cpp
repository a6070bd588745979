/*
 * Turns a table name and lists of key values into a filter on the custom browser's detail table. A
 * client sets TableName and KeyFields, then calls BeginUpdate, AddRecord for each record and
 * EndUpdate; the inner object at the end forwards these calls to the form. BeginUpdate disables
 * the table's controls and EndUpdate enables them again, so the two belong together. When no
 * record was added, the ShowAllRecords option decides what the filter lets through. LoadContext
 * replays the pair without records to bring back a saved class.
 */
#include "plugins/osapplication/OVOSTopTierDataBrowserForm_FRM.h"

#include "data/OVDataSet_CMP.h"
#include "data/OVFilter_CMP.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "osframework/OVCustomDataBrowser_DM.h"
#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/StdCtrls.h"

namespace {

const TFormResourceRegistration topTierBrowserResource(TOVOSTopTierDataBrowserForm::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration topTierOptionsResource(TOVOSTopTierDataBrowserOptionsForm::StaticClass(),
                                                       [](TComponent& form) { static_cast<TForm&>(form).resize(330, 110); });

}  // namespace

// ---- Options

void TOVOSTopTierDataBrowserOptions::Assign(const TPersistent* source) {
  TOVOptionsFormCallback::Assign(source);
  // A source of another type fails the cast, and then only the inherited part is assigned.
  if (auto* options = dynamic_cast<const TOVOSTopTierDataBrowserOptions*>(source)) ShowAllRecords = options->ShowAllRecords;
}

TOVOSTopTierDataBrowserOptionsForm::TOVOSTopTierDataBrowserOptionsForm(const TOVContainedFormArgs& args)
    : TOVOptionsForm(args) {
  // The inherited page control is hidden because the single check box sits directly on the form.
  PageControl->setVisible(false);
  ShowAllRecordsCheckBox = MakeControl<TCheckBox>(this, this, QStringLiteral("ShowAllRecordsCheckBox"), 12, 12, 300, 20);
  ShowAllRecordsCheckBox->SetCaption(QStringLiteral("Show all records when launched without context"));
  ShowAllRecordsCheckBox->OnClick = [this](TObject*) { Modify(); };
}

void TOVOSTopTierDataBrowserOptionsForm::UpdateFormFromCallback() {
  // The cast gives null for a missing callback or one of another type, and the check box then
  // keeps its state.
  if (auto* options = dynamic_cast<TOVOSTopTierDataBrowserOptions*>(Callback))
    ShowAllRecordsCheckBox->SetChecked(options->ShowAllRecords);
}

void TOVOSTopTierDataBrowserOptionsForm::UpdateCallbackFromForm() {
  if (auto* options = dynamic_cast<TOVOSTopTierDataBrowserOptions*>(Callback))
    options->ShowAllRecords = ShowAllRecordsCheckBox->Checked();
}

// ---- The browser

TOVOSTopTierDataBrowserForm::TOVOSTopTierDataBrowserForm(const TOVContainedFormArgs& args)
    : TOVCustomDataBrowserForm(args), Options(std::make_unique<TOVOSTopTierDataBrowserOptions>()) {
  ClassNameLookupDataSet = new TOVEnumWithIDLookupDataSet(this);
  ClassNameLookupDataSet->SetName(QStringLiteral("ClassNameLookupDataSet"));
  ColumnChooserDialog->DBGridLinks().Add()->SetDBGrid(DetailDBGrid);
  ColumnChooserDialog->DBGridLinks().Get_DBGridLink(0)->SetTabCaption(QStringLiteral("Data entry grid"));
}

TOVOSTopTierDataBrowserForm::~TOVOSTopTierDataBrowserForm() = default;

void TOVOSTopTierDataBrowserForm::AfterConstruction() {
  TOVCustomDataBrowserForm::AfterConstruction();
  OptionsButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_OPTIONS")), QStringLiteral("Options"), 6);
  SetToolbarButton(OptionsButton, true, true, false);
  DataModule->DetailTable->SetReadOnly(true);
  if (ComPtr<IOVSession> session = DataModule->GetSession()) {
    // The lookup takes its entries from the enumeration behind the cls field of DBLObj.
    // UpdateCaption uses it to turn a class id into a display name.
    const int32_t root = session->GetClassID(QStringLiteral("DBLObj"));
    const OAFieldDescription* cls = session->GetFieldDescription(root, QStringLiteral("cls"), false);
    ClassNameLookupDataSet->SetSession(session.get());
    if (IsRealFieldDescription(cls)) ClassNameLookupDataSet->SetEnumeratedBaseID(cls->enumId);
  }
}

void TOVOSTopTierDataBrowserForm::CreateExtraInnerObjects() {
  TOVCustomDataBrowserForm::CreateExtraInnerObjects();
  new TOVOSTopTierDataBrowserInnerObject(FormControler());
}

void TOVOSTopTierDataBrowserForm::UpdateCaption() {
  TOVClassDetails* details = CurrentClassDetails();
  if (!details) return;
  // An empty lookup result falls back to the class name, so the caption still names the class when
  // the enumeration has no entry for it.
  const QString caption = ClassNameLookupDataSet->LookupKey(details->ClassID);
  AddToCompoundAppletCaption(caption.isEmpty() ? details->ClassName : caption);
}

void TOVOSTopTierDataBrowserForm::ClearClass() {
  TOVCustomDataBrowserForm::ClearClass();
  DataModule->DetailTable->Filter().Clear();
}

void TOVOSTopTierDataBrowserForm::BeginUpdate() {
  // Clearing comes before the name is checked, so an unknown table name still drops the previous
  // class and its record filter.
  ClearClass();
  TOVClassDetails* details = FindClassDetailsByName(TableName);
  if (!details) return;
  TOVTable& table = *DataModule->DetailTable;
  table.DisableControls();
  table.Close();
  // The table is closed and loses its master and index before its name changes, since those belong
  // to the previous class; the new index can only be named once the new table is set.
  table.SetMasterSource(nullptr);
  table.SetIndexName(QString());
  table.SetTableName(details->ClassName);
  table.SetIndexName(details->IndexName);
}

void TOVOSTopTierDataBrowserForm::AddRecord(const OleVariant& keys) {
  TOVFilter& filter = DataModule->DetailTable->Filter();
  // Each call builds a group of its own: the key fields are joined by And inside it, and the group
  // is joined to the earlier ones by Or. With key fields A and B, the calls (1, 2) and (3, 4) give
  // (A=1 and B=2) or (A=3 and B=4).
  filter.SproutSubTree();
  if (KeyFields.IsArray() && keys.IsArray())
    for (int32_t i = KeyFields.ArrayLowBound(); i <= KeyFields.ArrayHighBound(); ++i) {
      TOVFieldFilterNode* node = filter.Add(ovlfoAnd);
      node->SetFieldName(KeyFields.GetElement(i).ToString());
      node->Operator = ovapicoEqual;
      node->ExactMatch = true;
      // The two arrays may start at different bounds, so the position is carried over as an
      // offset. With fields 0..1 and keys 1..2, i = 1 gives 1 + (1 - 0) = 2. A field beyond the
      // last key value is compared with null.
      const int32_t at = keys.ArrayLowBound() + (i - KeyFields.ArrayLowBound());
      node->SetFieldValue(at <= keys.ArrayHighBound() ? keys.GetElement(at) : OleVariant::Null());
    }
  filter.JoinSubTree(ovlfoOr);
}

void TOVOSTopTierDataBrowserForm::EndUpdate() {
  // Repeats the lookup of BeginUpdate, so an unknown class skips the rest just as it did there.
  // TableName must stay unchanged between the two calls, or controls could be enabled without
  // having been disabled.
  if (!FindClassDetailsByName(TableName)) return;
  TOVTable& table = *DataModule->DetailTable;
  // An empty filter means that no record was named. With the option on it stays empty and
  // restricts nothing; with it off, a condition on id without a value takes its place.
  if (table.Filter().IsEmpty() && !Options->ShowAllRecords) {
    TOVFieldFilterNode* none = table.Filter().Add(ovlfoAnd);
    none->SetFieldName(QStringLiteral("id"));
    none->ClearFieldValue();
  }
  BuildDetailFields();
  DetailStateChanged(DetailDataSource);
  // Controls come back last, once the fields are built and the state is up to date.
  table.EnableControls();
}

void TOVOSTopTierDataBrowserForm::ShowOptions() {
  auto* dialog = TOVForm::Create<TOVOSTopTierDataBrowserOptionsForm>(
      TOVContainedFormArgs{QStringLiteral("Options"), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  // The dialog works directly on the browser's options, which stay owned by the browser and must
  // outlive it. The filter is not rebuilt here; EndUpdate is where the option is read.
  dialog->Callback = Options.get();
  dialog->ShowModal();
  dialog->ContainedInterface()->Close();
}

void TOVOSTopTierDataBrowserForm::ToolbarButtonClick(int32_t cookie, bool down) {
  TOVCustomDataBrowserForm::ToolbarButtonClick(cookie, down);
  if (cookie == OptionsButton) ShowOptions();
}

void TOVOSTopTierDataBrowserForm::SaveClassContext() {
  TOVCustomDataBrowserForm::SaveClassContext();
  WritePersistentProperty(QStringLiteral("TopTierShowAllRecords"), OleVariant(Options->ShowAllRecords));
}

void TOVOSTopTierDataBrowserForm::LoadClassContext() {
  TOVCustomDataBrowserForm::LoadClassContext();
  // The default of true matches the initial value in the options class, so a context without this
  // property behaves like a new browser.
  Options->ShowAllRecords =
      ReadPersistentPropertyWithDefault(QStringLiteral("TopTierShowAllRecords"), OleVariant(true)).ToBool();
}

void TOVOSTopTierDataBrowserForm::SaveContext(TRegistry& registry) {
  TOVCustomDataBrowserForm::SaveContext(registry);
  registry.WriteString(QStringLiteral("TopTierComponentID"), ComponentID);
  registry.WriteString(QStringLiteral("TopTierTableName"), TableName);
}

void TOVOSTopTierDataBrowserForm::LoadContext(TRegistry& registry) {
  TOVCustomDataBrowserForm::LoadContext(registry);
  if (registry.ValueExists(QStringLiteral("TopTierComponentID")))
    ComponentID = registry.ReadString(QStringLiteral("TopTierComponentID"));
  // A missing table name empties the current one, while a missing component id above leaves the
  // current one in place.
  TableName = registry.ValueExists(QStringLiteral("TopTierTableName")) ? registry.ReadString(QStringLiteral("TopTierTableName"))
                                                                       : QString();
  try {
    // Key fields and record keys are not saved, so no record is added between these calls and
    // ShowAllRecords alone decides what a restored browser shows. An Exception raised here is
    // swallowed, so a class that cannot be shown does not stop the document from loading.
    BeginUpdate();
    EndUpdate();
  } catch (const Exception&) {
  }
}

// ---- IOVTopTierDataBrowser

template <class F>
auto TOVOSTopTierDataBrowserInnerObject::WithForm(F&& body) {
  // The form is looked up again on every call, because a client may hold this object longer than
  // the form exists; a call then raises the exception below. The template stands before its
  // callers because its auto return type must be deduced before use.
  return SafeCall([&] {
    auto* form = Controler() ? dynamic_cast<TOVOSTopTierDataBrowserForm*>(Controler()->ControledForm()) : nullptr;
    if (!form) throw Exception(QStringLiteral("The data browser is gone."));
    return body(form);
  });
}

QString TOVOSTopTierDataBrowserInnerObject::Get_TableName() {
  return WithForm([](TOVOSTopTierDataBrowserForm* f) { return f->TableName; });
}
// Only stores the name; the browser changes class at the next BeginUpdate.
void TOVOSTopTierDataBrowserInnerObject::Set_TableName(const QString& value) {
  WithForm([&](TOVOSTopTierDataBrowserForm* f) { f->TableName = value; });
}
OleVariant TOVOSTopTierDataBrowserInnerObject::Get_KeyFields() {
  return WithForm([](TOVOSTopTierDataBrowserForm* f) { return f->KeyFields; });
}
// AddRecord reads the fields on each call, so a change affects only records added afterwards.
void TOVOSTopTierDataBrowserInnerObject::Set_KeyFields(const OleVariant& value) {
  WithForm([&](TOVOSTopTierDataBrowserForm* f) { f->KeyFields = value; });
}
void TOVOSTopTierDataBrowserInnerObject::BeginUpdate() {
  WithForm([](TOVOSTopTierDataBrowserForm* f) { f->BeginUpdate(); });
}
void TOVOSTopTierDataBrowserInnerObject::AddRecord(const OleVariant& keys) {
  WithForm([&](TOVOSTopTierDataBrowserForm* f) { f->AddRecord(keys); });
}
void TOVOSTopTierDataBrowserInnerObject::EndUpdate() {
  WithForm([](TOVOSTopTierDataBrowserForm* f) { f->EndUpdate(); });
}
QString TOVOSTopTierDataBrowserInnerObject::Get_ComponentID() {
  return WithForm([](TOVOSTopTierDataBrowserForm* f) { return f->ComponentID; });
}
// The id has no influence on the records shown; it is held for the client and saved with the
// document.
void TOVOSTopTierDataBrowserInnerObject::Set_ComponentID(const QString& value) {
  WithForm([&](TOVOSTopTierDataBrowserForm* f) { f->ComponentID = value; });
}
