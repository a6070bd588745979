/*
 * Shows the classes that can carry user-defined fields and edits the field definitions of the one
 * chosen. The class list is read from the session at construction; each entry carries its class
 * id, which serves twice: as the filter on UDFTable when the entry is picked, and as the classType
 * of a new record. The data module owns the table and its auto-commit transaction, while the form
 * supplies the callbacks. The transaction gets its parent before the table is first opened here,
 * and a pending edit is posted before the filter or the page changes.
 */
#include "plugins/baseosapplication/OVUDFForm_FRM.h"

#include <algorithm>

#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CMP_Transaction.h"
#include "grids/OVDBGrid_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "osframework/OVOSFrameworkUtils_UNT.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/extras/RzSplitter.h"
#include "plugins/baseosapplication/OVBaseOSApplicationTexts_UNT.h"

namespace {

const QString UDFClassName = QStringLiteral("BOUDF");
const QString UDFValueClassName = QStringLiteral("BOUDFValue");
const QString UDFPercentProperty = QStringLiteral("Percent");
constexpr int32_t UDFIndexFieldType = 14;

// Makes the components that Construct later uses without a null check, so it has to run before
// Construct.
const TFormResourceRegistration udfModuleResource(TOVUDFDataModule::StaticClass(), [](TComponent& instance) {
  auto& module = static_cast<TOVUDFDataModule&>(instance);
  module.UDFAutoCommitTransaction = MakeComponent<TOVTransaction>(module, QStringLiteral("UDFAutoCommitTransaction"));
  module.UDFTable = MakeComponent<TOVTable>(module, QStringLiteral("UDFTable"));
  module.UDFTable->SetTableName(UDFClassName);
  module.UDFTable->SetIndexName(QStringLiteral("primaryPV"));
  module.UDFTable->SetUserDefinedFields(false);
  module.UDFTable->SetTransaction_(module.UDFAutoCommitTransaction);
  module.UDFTable->SetAutoCommit(true);
});

const TFormResourceRegistration udfPageResource(TOVUDFForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVUDFForm&>(instance);
  form.SetCaption(QStringLiteral("UDFs"));
  form.resize(640, 420);
});

// A list item's object: the class id it stands for.
TObject* UDFClassObject(int32_t classID) { return reinterpret_cast<TObject*>(intptr_t(classID)); }
// The number itself sits in the pointer slot of the list: class 42 goes in as address 42 and comes
// back as 42. Nothing may dereference or delete such a pointer.
int32_t UDFClassOf(TObject* object) { return int32_t(reinterpret_cast<intptr_t>(object)); }

TPanel* UDFTitlePanel(TComponent* owner, QWidget* parent, const char* name, const char* caption) {
  auto* title = MakeControl<TPanel>(owner, parent, QLatin1String(name));
  title->SetAlign(alTop);
  title->SetHeight(26);
  title->SetCaption(QLatin1String(caption));
  return title;
}

}  // namespace

// Walks the session's table names and keeps a class when one of its field descriptions is an index
// over the value class. If A qualifies and has descendants B and C, the result is A, B, C. Without
// a name list the result is empty.
std::vector<TOVUDFClass> UDFClasses(IOVSession& session) {
  std::vector<TOVUDFClass> classes;
  const ComPtr<IOVStringList> names = session.Get_TableNames();
  const auto add = [&](const QString& name) { classes.push_back({name, session.GetClassID(name)}); };
  for (int32_t i = 0; names && i < names->Get_Count(); ++i) {
    const QString name = names->Get_Strings(i);
    if (name.compare(UDFClassName, Qt::CaseInsensitive) == 0) continue;
    const int32_t classID = session.GetClassID(name);
    if (classID == COVAPIInvalidClassID) continue;
    int32_t count = 0;
    // May come back null; the search below then runs over an empty range, whatever count says, and
    // the class is skipped.
    const OAFieldDescription* fields = session.GetFieldDescriptions(classID, false, count);
    const bool related = std::any_of(fields, fields + (fields ? count : 0), [](const OAFieldDescription& field) {
      return field.type == UDFIndexFieldType && field.relatedClass &&
             QString::fromUtf16(reinterpret_cast<const char16_t*>(field.relatedClass))
                     .compare(UDFValueClassName, Qt::CaseInsensitive) == 0;
    });
    if (!related) continue;
    // The name is fetched again by id, so the list shows the session's spelling and not that of
    // the table name.
    add(session.GetClassName(classID));
    if (const ComPtr<IOVStringList> descendants = session.GetDescendentNames(classID, false))
      for (int32_t d = 0; d < descendants->Get_Count(); ++d) add(descendants->Get_Strings(d));
  }
  return classes;
}

// ---- data module

void TOVUDFDataModule::Construct() {
  TOVDataModule::Construct();
  // The fields must exist before the lines below look them up by name.
  for (const char* name : {"id", "description", "classType"}) UDFTable->AddFieldByName(QLatin1String(name));
  TField* description = UDFTable->FieldByName(QStringLiteral("description"));
  description->SetDisplayLabel(QStringLiteral("Name"));
  description->SetRequired(true);
  UDFTable->FieldByName(QStringLiteral("classType"))->SetRequired(true);
  // The module does not know which class is selected, so it passes the new record on to a callback
  // that the form sets.
  UDFTable->OnNewRecord = [this](TDataSet* d) { UDFTableNewRecord(d); };
}

void TOVUDFDataModule::UDFTableNewRecord(TDataSet* dataSet) {
  if (OnUDFNewRecord) OnUDFNewRecord(dataSet);
}

// ---- page

TOVUDFForm::TOVUDFForm(const TOVContainedFormArgs& args) : TOVAdministrationInnerForm(args) {
  UDFDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("UDFDataSource"));
  UDFDataSource->OnStateChange = [this](TObject*) { UDFDataSourceStateChange(); };
  UDFSplitter = MakeControl<TRzSplitter>(this, this, QStringLiteral("UDFSplitter"));
  UDFSplitter->SetAlign(alClient);
  UDFSplitter->SetUsePercent(true);
  UDFSplitter->SetPercent(30);

  TablesTitlePanel = UDFTitlePanel(this, UDFSplitter->UpperLeft(), "TablesTitlePanel", "Available Tables");
  UDFTablesListBox = MakeControl<TListBox>(this, UDFSplitter->UpperLeft(), QStringLiteral("UDFTablesListBox"));
  UDFTablesListBox->SetAlign(alClient);
  UDFTablesListBox->SetHint(QStringLiteral("List of tables supporting user-defined fields."));
  UDFTablesListBox->OnClick = [this](TObject*) { UDFTablesListBoxClick(); };

  FieldsTitlePanel = UDFTitlePanel(this, UDFSplitter->LowerRight(), "FieldsTitlePanel", "User-defined Fields");
  UDFNavigator = MakeControl<TOVDBNavigator>(this, FieldsTitlePanel, QStringLiteral("UDFNavigator"), 2, 2, 100, 22);
  UDFNavigator->SetVisible(TNavButtonSet{nbInsert, nbDelete, nbPost, nbCancel});
  UDFNavigator->SetDataSource(UDFDataSource);
  UDFGrid = MakeControl<TOVDBGrid>(this, UDFSplitter->LowerRight(), QStringLiteral("UDFGrid"));
  UDFGrid->SetAlign(alClient);
  UDFGrid->SetHint(QStringLiteral("User-defined fields for currently selected table."));
  UDFGrid->SetDataSource(UDFDataSource);
  TColumn* column = UDFGrid->Columns().Add();
  column->SetFieldName(QStringLiteral("description"));
  column->Title().SetCaption(QStringLiteral("Name"));
  column->SetWidth(240);
  // Customized columns keep the grid to the one column added above; id and classType get none.
  UDFGrid->Columns().SetState(csCustomized);
  UDFGrid->SetOptions(TDBGridOptions{dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs});
}

void TOVUDFForm::AfterConstruction() {
  TOVAdministrationInnerForm::AfterConstruction();
  TOVUDFDataModule* module = Module();
  const ComPtr<IOVSession> session = GetSession();
  // Both the transaction's parent and the class list come from the session, so the page cannot be
  // built without one.
  if (!session) throw EOleSysError(QStringLiteral("The UDFs page finds no session."), E_NOINTERFACE);
  // A field is there for every document at once: its transaction commits
  // straight to the plan, not into the dialog's change log.
  module->UDFAutoCommitTransaction->SetParentTransaction(session->Get_RootTransaction().get());
  // Has to follow the line above: the read-only state is withheld from the transaction as long as
  // it has no parent.
  UpdateReadOnlyState();
  // The dialog shows only its change log's errors: this page shows those of
  // its own transaction (a missing name, a refused post or delete).
  module->UDFAutoCommitTransaction->OnErrorCountChange = [this](TOVReadWriteTransaction* transaction) {
    // Errors are shown when the count rises, not on each notice: 0 to 1 shows them, 1 back to 0 is
    // merely recorded, and the next 0 to 1 shows them again. The new count is stored before the
    // view opens, so a repeated notice with the same count does not open a second one.
    const int32_t count = transaction->GetErrorCount();
    const bool more = count > m_errorCount;
    m_errorCount = count;
    if (more && !transaction->GetReadWriteTransaction()->Get_OnlyWarnings())
      ViewTransactionErrors(BaseOSText(*this, SErrorsCaption, "Errors"),
                            QueryTo<IOVContainerForm>(FormControler()->GetUnknown()).get(),
                            VarArrayOf({OleVariant(transaction->GetReadWriteTransaction())}));
  };
  // Ties a new field to the class selected at that moment. With no selection classType stays
  // unset, and as a required field it then holds up the post.
  module->OnUDFNewRecord = [this](TDataSet* dataSet) {
    const int index = UDFTablesListBox->ItemIndex();
    if (index >= 0)
      dataSet->FieldByName(QStringLiteral("classType"))
          ->SetAsInteger(UDFClassOf(UDFTablesListBox->Items().GetObject(index)));
  };
  UDFDataSource->SetDataSet(module->UDFTable);

  // Shown by name; among equal names the order found.
  std::vector<TOVUDFClass> classes = UDFClasses(*session);
  std::stable_sort(classes.begin(), classes.end(), [](const TOVUDFClass& a, const TOVUDFClass& b) {
    return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
  });
  for (const TOVUDFClass& c : classes) UDFTablesListBox->Items().AddObject(c.Name, UDFClassObject(c.ClassID));
  // Selected before the call below, which reads the list's index to build its filter.
  if (!classes.empty()) UDFTablesListBox->SetItemIndex(0);
  ShowFieldsOfSelectedClass();
}

TOVUDFDataModule* TOVUDFForm::Module() const { return dynamic_cast<TOVUDFDataModule*>(DataModule); }

void TOVUDFForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVAdministrationInnerForm::RequiredClasses(list);
  list.Add(OleVariant(UDFClassName), false, false);
}

// After a cancel neither this nor SaveClassContext hands anything over for storing, so a splitter
// moved in a cancelled dialog is forgotten.
TIniOut* TOVUDFForm::HasPersistentProperties() {
  return Cancelled ? nullptr : TOVAdministrationInnerForm::HasPersistentProperties();
}

void TOVUDFForm::SaveClassContext() {
  TOVAdministrationInnerForm::SaveClassContext();
  if (!Cancelled) WritePersistentProperty(UDFPercentProperty, UDFSplitter->Percent());
}

void TOVUDFForm::LoadClassContext() {
  TOVAdministrationInnerForm::LoadClassContext();
  UDFSplitter->SetPercent(ReadPersistentPropertyWithDefault(UDFPercentProperty, 30).ToInteger());
}

void TOVUDFForm::UpdateReadOnlyState() {
  TOVAdministrationInnerForm::UpdateReadOnlyState();
  // Not below the dialog's read-only transaction: it follows it.
  const bool readOnly = GetReadOnly();
  // Module, parent and grid are each tested, so a call that comes before they are in place does no
  // harm.
  if (Module() && Module()->UDFAutoCommitTransaction->GetParentTransaction())
    Module()->UDFAutoCommitTransaction->SetReadOnly(readOnly);
  if (UDFGrid) UDFGrid->SetReadOnly(readOnly);
}

void TOVUDFForm::BeforePageChange() {
  TOVAdministrationInnerForm::BeforePageChange();
  TOVTable* table = Module() ? Module()->UDFTable : nullptr;
  // An exception from the post is not caught here and reaches the caller.
  if (table && IsEditMode(table->State())) table->Post();
}

// Posts, closes, filters anew and reopens, in that order. If the post raises, the steps after it
// do not run: the table keeps its filter and SelectedIndex still names the class being edited.
void TOVUDFForm::ShowFieldsOfSelectedClass() {
  TOVTable& table = *Module()->UDFTable;
  if (IsEditMode(table.State())) table.Post();
  table.Close();
  // Conditions are joined by "and": were the old one kept, a record would need classType 5 and 7
  // at once and none would match.
  table.Filter().Clear();
  const int index = UDFTablesListBox->ItemIndex();
  if (index >= 0) {
    TOVFieldFilterNode* node = table.Filter().Add(ovlfoAnd);
    node->SetFieldName(QStringLiteral("classType"));
    node->Operator = ovapicoEqual;
    node->ExactMatch = true;
    node->SetFieldValue(OleVariant(UDFClassOf(UDFTablesListBox->Items().GetObject(index))));
    table.Open();
  }
  // Reached after a successful switch, which makes it the row UDFTablesListBoxClick can go back
  // to.
  SelectedIndex = index;
}

// The list has already moved its selection when this runs, so a failed switch has to move it back.
void TOVUDFForm::UDFTablesListBoxClick() {
  try {
    ShowFieldsOfSelectedClass();
  } catch (const Exception&) {
    // The post was refused and said so: back to the class being edited.
    UDFTablesListBox->SetItemIndex(SelectedIndex);
  }
}

void TOVUDFForm::UDFDataSourceStateChange() {
  TOVTable* table = Module() ? Module()->UDFTable : nullptr;
  if (!table || !table->Active()) return;
  // Opens the name for editing during an insert and closes it in every other state, so a stored
  // field cannot be renamed in the grid.
  table->FieldByName(QStringLiteral("description"))->SetReadOnly(table->State() != dsInsert);
}
