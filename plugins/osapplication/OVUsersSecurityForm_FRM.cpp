/*
 * Shows the users in a grid, with data-bound boxes beside it for editing the current one, all over
 * a single SYSUser table. The data module sets the table's event handlers, which check a record
 * before a post or delete; the page supplies the callbacks that move the focus and announce
 * changes. Controls are bound to UserDataSource in the constructor, the table is attached in
 * AfterConstruction, and it is opened only when the page has become visible. An edit still pending
 * is posted before the page changes.
 */
#include "plugins/osapplication/OVUsersSecurityForm_FRM.h"

#include <QtCore/QScopeGuard>

#include "controls/OVDBCheckBox_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/RzSplitter.h"
#include "plugins/osapplication/OVSecurity_O.h"

namespace {

constexpr int32_t NameRequired = 15604;
constexpr int32_t NewUserName = 15616;
constexpr int32_t CannotDeleteCurrentUser = 15660;

const TFormResourceRegistration usersModuleResource(TOVUsersSecurityDataModule::StaticClass(), [](TComponent& instance) {
  // Construct uses UserTable without creating it, so this has to have run by the time the
  // inherited Construct returns.
  auto& module = static_cast<TOVUsersSecurityDataModule&>(instance);
  module.UserTable = MakeComponent<TOVTable>(module, QStringLiteral("UserTable"));
  module.UserTable->SetTableName(QStringLiteral("SYSUser"));
  module.UserTable->SetIndexName(QStringLiteral("primaryPV"));
  module.UserTable->SetUserDefinedFields(false);
});

const TFormResourceRegistration usersPageResource(TOVUsersSecurityForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVUsersSecurityForm&>(instance);
  form.SetCaption(QStringLiteral("Users"));
  form.resize(620, 420);
});

}  // namespace

// ---- data module

void TOVUsersSecurityDataModule::Construct() {
  TOVDataModule::Construct();
  for (const char* name : {"id", "name", "lastLogin", "password", "isAdmin"})
    UserTable->AddFieldByName(QLatin1String(name));
  UserTable->FieldByName(QStringLiteral("id"))->SetReadOnly(true);
  UserTable->FieldByName(QStringLiteral("lastLogin"))->SetReadOnly(true);
  // A blank name gets the page's own message before the post (the server requires one too).
  UserTable->AfterOpen = [this](TDataSet* d) { d->FieldByName(QStringLiteral("name"))->SetRequired(false); };
  UserTable->AfterInsert = [this](TDataSet* d) { UserTableAfterInsert(d); };
  UserTable->BeforePost = [this](TDataSet* d) { UserTableBeforePost(d); };
  UserTable->BeforeDelete = [this](TDataSet* d) { UserTableBeforeDelete(d); };
  // Posts and deletes share one handler, so an insert, an edit and a delete all lead to the same
  // broadcast.
  UserTable->AfterPost = [this](TDataSet* d) { UserTableChanged(d); };
  UserTable->AfterDelete = [this](TDataSet* d) { UserTableChanged(d); };
  ShowAccessRefusals(*UserTable);
}

QString TOVUsersSecurityDataModule::Text(int32_t id, const char* fallback) {
  const ComPtr<IOVIntlService> intl = GetIntlService();
  const QString text = intl ? intl->GetResMsg(id) : QString();
  // The fallback serves both a missing service and an empty message. It is read as Latin-1, so
  // UTF-8 text beyond ASCII would come out garbled.
  return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

void TOVUsersSecurityDataModule::UserTableAfterInsert(TDataSet* dataSet) {
  // The name is filled in before the callback, so the name box gets the focus with a text already
  // in the record.
  dataSet->FieldByName(QStringLiteral("name"))->SetAsString(Text(NewUserName, "New User"));
  // No built-in password: a new user logs on once an administrator typed one.
  if (OnUserInserted) OnUserInserted();
}

void TOVUsersSecurityDataModule::UserTableBeforePost(TDataSet* dataSet) {
  TField* name = dataSet->FieldByName(QStringLiteral("name"));
  // Trimming serves only this test: a name of three blanks is turned away, while ' Ann ' passes
  // and is posted with its blanks.
  if (name->IsNull() || name->AsString().trimmed().isEmpty()) {
    LocMessageDlg(Text(NameRequired, "A user name is required."), mtInformation, {mbOK}, 0);
    // EAbort stops the post without an error box of its own, as the user has just been told the
    // reason.
    throw EAbort();
  }
}

void TOVUsersSecurityDataModule::UserTableBeforeDelete(TDataSet* dataSet) {
  // The page sets the service in its AfterConstruction. The id is compared, not the name, so a
  // renamed user is still recognised as the current one.
  if (ConnectionService &&
      dataSet->FieldByName(QStringLiteral("id"))->AsInteger() == ConnectionService->Get_UserID()) {
    LocMessageDlg(Text(CannotDeleteCurrentUser, "Cannot delete current user."), mtInformation, {mbOK}, 0);
    throw EAbort();
  }
}

void TOVUsersSecurityDataModule::UserTableChanged(TDataSet*) {
  if (OnUserChanged) OnUserChanged();
}

// ---- page

TOVUsersSecurityForm::TOVUsersSecurityForm(const TOVContainedFormArgs& args) : TOVAdministrationInnerForm(args) {
  UserDataSource = new TDataSource(this);
  UserDataSource->SetName(QStringLiteral("UserDataSource"));
  UsersRzSplitter = MakeControl<TRzSplitter>(this, this, QStringLiteral("UsersRzSplitter"));
  UsersRzSplitter->SetAlign(alClient);
  UsersRzSplitter->SetUsePercent(true);
  UsersRzSplitter->SetPercent(32);

  UsersListPanel = MakeControl<TPanel>(this, UsersRzSplitter->UpperLeft(), QStringLiteral("UsersListPanel"));
  UsersListPanel->SetAlign(alClient);
  auto* title = MakeControl<TPanel>(this, UsersListPanel, QStringLiteral("UsersTitlePanel"));
  title->SetAlign(alTop);
  title->SetHeight(26);
  title->SetCaption(QStringLiteral("Users"));
  UserNavigator = MakeControl<TOVDBNavigator>(this, title, QStringLiteral("UserNavigator"), 2, 2, 50, 22);
  // There is no post button here: an edit is posted by moving to another record or by
  // BeforePageChange.
  UserNavigator->SetVisible(TNavButtonSet{nbInsert, nbDelete});
  UserNavigator->SetDataSource(UserDataSource);
  UsersGrid = MakeControl<TOVDBGrid>(this, UsersListPanel, QStringLiteral("UsersGrid"));
  UsersGrid->SetAlign(alClient);
  UsersGrid->SetHint(QStringLiteral("List of user profiles."));
  UsersGrid->SetDataSource(UserDataSource);
  TColumn* column = UsersGrid->Columns().Add();
  column->SetFieldName(QStringLiteral("name"));
  column->Title().SetCaption(QStringLiteral("Name"));
  column->SetWidth(200);
  column->SetReadOnly(true);
  // Marks the columns as set by hand, so the grid keeps the single name column instead of deriving
  // one from each field.
  UsersGrid->Columns().SetState(csCustomized);
  UsersGrid->SetReadOnly(true);

  UsersLayoutPanel = MakeControl<TPanel>(this, UsersRzSplitter->LowerRight(), QStringLiteral("UsersLayoutPanel"));
  UsersLayoutPanel->SetAlign(alClient);
  UsersLayoutPanel->SetCaption(QString());
  int top = 12;
  // Takes top by reference and moves it down 30 per call, so the order of the calls is the order
  // on the page: boxes at 12, 42 and 72, then the check box at 102 and the help label at 136.
  const auto row = [&](const char* name, const char* caption, const char* hint, const char* field) {
    auto* label = MakeControl<TLabel>(this, UsersLayoutPanel, QLatin1String(name) + QStringLiteral("Label"), 12,
                                      top + 3, 80, 17);
    label->SetCaption(QLatin1String(caption));
    auto* edit = MakeControl<TOVDBEdit>(this, UsersLayoutPanel, QLatin1String(name), 96, top, 220, 21);
    edit->SetHint(QLatin1String(hint));
    edit->SetDataSource(UserDataSource);
    edit->SetDataField(QLatin1String(field));
    top += 30;
    return edit;
  };
  UsersNameDBEdit = row("UsersNameDBEdit", "Name:", "Name used at logon.", "name");
  UsersPasswordDBEdit = row("UsersPasswordDBEdit", "Password:", "Password used at logon.", "password");
  UsersPasswordDBEdit->setEchoMode(QLineEdit::Password);
  UsersLastLoginDBEdit = row("UsersLastLoginDBEdit", "Last Login:", "Date and time of last login.", "lastLogin");
  UsersLastLoginDBEdit->SetReadOnly(true);
  AdministratorDBCheckBox = MakeControl<TOVDBCheckBox>(this, UsersLayoutPanel, QStringLiteral("AdministratorDBCheckBox"),
                                                       96, top, 160, 21);
  AdministratorDBCheckBox->SetCaption(QStringLiteral("Administrator"));
  AdministratorDBCheckBox->SetDataSource(UserDataSource);
  AdministratorDBCheckBox->SetDataField(QStringLiteral("isAdmin"));
  top += 34;
  UsersHelpLabel = MakeControl<TLabel>(this, UsersLayoutPanel, QStringLiteral("UsersHelpLabel"), 12, top, 380, 17);
  UsersHelpLabel->SetCaption(QStringLiteral("Right-click on the list below to set specific access overrides."));
}

void TOVUsersSecurityForm::AfterConstruction() {
  TOVAdministrationInnerForm::AfterConstruction();
  TOVUsersSecurityDataModule* module = Module();
  module->ConnectionService = QueryTo<IOVConnectionService>(GetBrowserForm().get());
  // Both callbacks capture this page, so the module must not fire them once the page is gone.
  module->OnUserChanged = [this] { BroadcastUserChange(); };
  module->OnUserInserted = [this] {
    UsersNameDBEdit->setFocus();
  };
  UserDataSource->SetDataSet(module->UserTable);
}

TOVUsersSecurityDataModule* TOVUsersSecurityForm::Module() const {
  // Null when DataModule is unset or of another class; BeforePageChange allows for that.
  return dynamic_cast<TOVUsersSecurityDataModule*>(DataModule);
}

void TOVUsersSecurityForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVAdministrationInnerForm::RequiredClasses(list);
  list.Add(OleVariant(QStringLiteral("SYSUser")), false, false);
}

void TOVUsersSecurityForm::BeforePageChange() {
  TOVAdministrationInnerForm::BeforePageChange();
  TOVTable* table = Module() ? Module()->UserTable : nullptr;
  // Post runs the BeforePost check, so a blank name shows its message here and the EAbort passes
  // on to the caller.
  if (table && IsEditMode(table->State())) table->Post();
}

void TOVUsersSecurityForm::AfterFormIsVisible() {
  TOVAdministrationInnerForm::AfterFormIsVisible();
  DataModule->OpenTables();
}

void TOVUsersSecurityForm::SaveClassContext() {
  TOVAdministrationInnerForm::SaveClassContext();
  WritePersistentProperty(QStringLiteral("UsersSplitter"), UsersRzSplitter->Percent());
  PersistGridColumnsInfo(this, UsersGrid);
}

void TOVUsersSecurityForm::LoadClassContext() {
  TOVAdministrationInnerForm::LoadClassContext();
  // The key must match the one in SaveClassContext. With nothing stored, 30 percent replaces the
  // 32 set in the constructor.
  UsersRzSplitter->SetPercent(ReadPersistentPropertyWithDefault(QStringLiteral("UsersSplitter"), 30).ToInteger());
  RestoreGridColumnsInfo(this, UsersGrid);
}

// Puts the current record into edit mode, unless it already is, and writes its name back
// unchanged, so that it counts as modified with no data altered. Nothing is posted here; that is
// left to a later Post, such as the one in BeforePageChange.
void TOVUsersSecurityForm::TouchUserRecord() {
  TOVTable* table = Module()->UserTable;
  if (!IsEditMode(table->State())) table->Edit();
  TField* name = table->FieldByName(QStringLiteral("name"));
  name->SetAsString(name->AsString());
}

void TOVUsersSecurityForm::BroadcastUserChange() {
  StartBusy();
  // The guard ends the busy state on every way out, also when Broadcast throws.
  auto ended = qScopeGuard([this] { EndBusy(); });
  Broadcast(COVUsersChangedChannel, OleVariant(QString()));
}
