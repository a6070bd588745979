/*
 * Edits what a user may do: a default right plus exceptions by plug-in verb, kept separately for
 * the actual plan and for scenarios. Moving to a user loads the default and the exception rows
 * into AccessInfos, from which both list boxes draw their states. The combo box and the popup menu
 * change AccessInfos in memory and touch the user record; posting that record makes
 * SaveAccessRights write the rows anew. A list index is used directly as an index into
 * AccessInfos, so the order BuildVerbList gives it must not change afterwards.
 */
#include "plugins/baseosapplication/OVUsersAndAppletsSecurityForm_FRM.h"

#include <QtCore/QScopeGuard>
#include <algorithm>

#include "controls/OVComboBox_CMP.h"
#include "controls/OVDBCheckBox_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CMP_Transaction.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "platform/com/HandleTable.h"
#include "framework/OVFramework_TLB.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/osapplication/OVOSApplicationPlugIn_CO.h"
#include "plugins/osapplication/OVSecurity_O.h"

namespace {

// Marks a row's code as a scenario right: "S{...}" is the scenario side of the verb whose plain
// "{...}" is the actual plan side.
const QString ScenarioPrefix = QStringLiteral("S");
constexpr int32_t NoAccessVerb = 2;  // a verb's default access right that keeps it out of the lists

// Uses UserTable without making it, so the base class's components must be there first. Both
// tables are put on UserTransaction, which lets a user and the rights rows be written through the
// same transaction.
const TFormResourceRegistration usersAndAppletsModuleResource(
    TOVUsersAndAppletsSecurityDataModule::StaticClass(), [](TComponent& instance) {
      auto& module = static_cast<TOVUsersAndAppletsSecurityDataModule&>(instance);
      module.UserTransaction = MakeComponent<TOVTransaction>(module, QStringLiteral("UserTransaction"));
      module.UserTable->SetTableName(QStringLiteral("BOUser"));
      module.UserTable->SetTransaction_(module.UserTransaction);
      module.UserTable->SetAutoCommit(true);
      module.UserSource = MakeComponent<TDataSource>(module, QStringLiteral("UserSource"));
      module.AccessRightTable = MakeComponent<TOVTable>(module, QStringLiteral("AccessRightTable"));
      module.AccessRightTable->SetTableName(QStringLiteral("BOAccessRight"));
      module.AccessRightTable->SetIndexName(QStringLiteral("accessRightPV"));
      module.AccessRightTable->SetRecordCacheSize(10);
      module.AccessRightTable->SetUserDefinedFields(false);
      module.AccessRightTable->SetTransaction_(module.UserTransaction);
    });

const TFormResourceRegistration usersAndAppletsPageResource(TOVUsersAndAppletsSecurityForm::StaticClass(),
                                                            [](TComponent& instance) {
                                                              static_cast<TOVUsersAndAppletsSecurityForm&>(instance)
                                                                  .resize(640, 520);
                                                            });

// A bitmap of the handle table; nil for none.
const QImage* BitmapOf(int32_t id) {
  return id ? THandleTable::Global().FindAs<QImage>(uint32_t(id), HandleKindBitmap) : nullptr;
}

bool IsLockedAccess(int32_t classAccess) { return classAccess == 0 || classAccess == 3; }

}  // namespace

// Sets both sides of every verb to the default first, so nothing of the user shown before remains,
// then lays the rows over it. With default 1 and a row "S{A}" of 3, verb {A} ends with 1 for the
// actual plan and 3 for scenarios. Of two rows with the same code the later one wins.
void ApplyAccessRights(std::vector<TOVAccessInfos>& infos, int32_t defaultAccess,
                       const std::vector<TOVAccessRightRow>& rows) {
  for (TOVAccessInfos& info : infos) info.ActualPlanAccess = info.ScenarioAccess = defaultAccess;
  for (const TOVAccessRightRow& row : rows) {
    // An actual plan code begins with the brace of the GUID itself; for any other code the first
    // character is dropped as the prefix.
    const bool actualPlan = row.Code.startsWith(QLatin1Char('{'));
    const QString guid = actualPlan ? row.Code : row.Code.mid(1);
    const auto verb =
        std::find_if(infos.begin(), infos.end(), [&](const TOVAccessInfos& info) { return info.VerbGUID == guid; });
    // A row whose verb is not in the list is passed over. The GUIDs are compared exactly, case
    // included.
    if (verb == infos.end()) continue;
    (actualPlan ? verb->ActualPlanAccess : verb->ScenarioAccess) = row.Access;
  }
}

// The reverse of ApplyAccessRights: a row is made just where a side differs from the default. With
// default 1, a verb at 1 and 3 gives the single row "S{...}" of 3, a verb at 3 and 3 gives two
// rows, and one at 1 and 1 gives none.
std::vector<TOVAccessRightRow> AccessRightExceptions(const std::vector<TOVAccessInfos>& infos, int32_t defaultAccess) {
  std::vector<TOVAccessRightRow> rows;
  for (const TOVAccessInfos& info : infos) {
    if (info.ActualPlanAccess != defaultAccess) rows.push_back({info.VerbGUID, info.ActualPlanAccess});
    if (info.ScenarioAccess != defaultAccess) rows.push_back({ScenarioPrefix + info.VerbGUID, info.ScenarioAccess});
  }
  return rows;
}

TOVListItemState AccessItemState(int32_t access) {
  switch (access) {
    case AccessCodeReadOnly:
      return ovlisReadOnly;
    case AccessCodeDenied:
      return ovlisDenied;
    // Read/write, and any value that is not one of the two codes above, is drawn as normal.
    default:
      return ovlisNormal;
  }
}

// ---- data module

void TOVUsersAndAppletsSecurityDataModule::Construct() {
  // The base class goes first: "name" is looked up below but not added here.
  TOVUsersSecurityDataModule::Construct();
  UserTable->AddFieldByName(QStringLiteral("data"));
  UserTable->AddFieldByName(QStringLiteral("defaultAccess"));
  UserTable->FieldByName(QStringLiteral("name"))->SetDisplayLabel(QStringLiteral("Name"));
  UserTable->AfterScroll = [this](TDataSet*) {
    if (OnUserScrolled) OnUserScrolled();
  };
  for (const char* name : {"access", "code", "userP"}) AccessRightTable->AddFieldByName(QLatin1String(name));
  UserSource->SetDataSet(UserTable);
  // Makes the rights table a detail of the current user. SaveAccessRights depends on this: it
  // deletes every row it finds in the table, which must therefore be the rows of that one user.
  AccessRightTable->SetMasterSource(UserSource);
  ShowAccessRefusals(*AccessRightTable);
}

void TOVUsersAndAppletsSecurityDataModule::UserTableAfterInsert(TDataSet* dataSet) {
  TOVUsersSecurityDataModule::UserTableAfterInsert(dataSet);
  // A new user starts with access denied, so rights have to be granted deliberately.
  dataSet->FieldByName(QStringLiteral("defaultAccess"))->SetAsInteger(AccessCodeDenied);
}

void TOVUsersAndAppletsSecurityDataModule::UserTableBeforePost(TDataSet* dataSet) {
  TOVUsersSecurityDataModule::UserTableBeforePost(dataSet);
  // Runs while the user record is still being edited, so the callback can still change its fields.
  // An exception from the callback stops the post.
  if (OnUserPosting) OnUserPosting();
}

// Opens the table if needed and reads it from first to last, leaving the cursor at the end. A user
// without exceptions gives an empty list.
std::vector<TOVAccessRightRow> TOVUsersAndAppletsSecurityDataModule::ReadAccessRights() {
  std::vector<TOVAccessRightRow> rows;
  if (!AccessRightTable->Active()) AccessRightTable->Open();
  TField* code = AccessRightTable->FieldByName(QStringLiteral("code"));
  TField* access = AccessRightTable->FieldByName(QStringLiteral("access"));
  for (AccessRightTable->First(); !AccessRightTable->Eof(); AccessRightTable->Next())
    rows.push_back({code->AsString(), access->AsInteger()});
  return rows;
}

// ---- page

TOVUsersAndAppletsSecurityForm::TOVUsersAndAppletsSecurityForm(const TOVContainedFormArgs& args)
    : TOVUsersSecurityForm(args) {
  AccessRightDataSource = new TDataSource(this);
  AccessRightDataSource->SetName(QStringLiteral("AccessRightDataSource"));
  VerbImageList = new TCustomImageList(this);
  VerbImageList->SetName(QStringLiteral("VerbImageList"));

  // The comment below the last login; the administrator box below it.
  auto* commentLabel =
      MakeControl<TLabel>(this, UsersLayoutPanel, QStringLiteral("UsersCommentDBEditLabel"), 12, 105, 80, 17);
  commentLabel->SetCaption(QStringLiteral("Comment:"));
  UsersCommentDBEdit = MakeControl<TOVDBEdit>(this, UsersLayoutPanel, QStringLiteral("UsersCommentDBEdit"), 96, 102,
                                              300, 21);
  UsersCommentDBEdit->SetHint(QStringLiteral("Short comment. Never displayed."));
  UsersCommentDBEdit->SetDataSource(UserDataSource);
  UsersCommentDBEdit->SetDataField(QStringLiteral("data"));
  AdministratorDBCheckBox->move(96, 132);

  AppletAndActionGroupBox =
      MakeControl<TGroupBox>(this, UsersLayoutPanel, QStringLiteral("AppletAndActionGroupBox"), 8, 162, 400, 330);
  AppletAndActionGroupBox->SetCaption(QStringLiteral("Applets and Actions"));
  DefaultAccessLabel =
      MakeControl<TLabel>(this, AppletAndActionGroupBox, QStringLiteral("DefaultAccessLabel"), 10, 27, 90, 17);
  DefaultAccessLabel->SetCaption(QStringLiteral("Default Access:"));
  AppletAndActionDefaultAccessRightComboBox =
      MakeControl<TOVComboBox>(this, AppletAndActionGroupBox,
                               QStringLiteral("AppletAndActionDefaultAccessRightComboBox"), 104, 24, 140, 21);
  AppletAndActionDefaultAccessRightComboBox->SetStyle(csDropDownList);
  // The order carries meaning: the item's index plus one is the access code stored in
  // defaultAccess, so "Read-Only" at index 1 is stored as 2. Reordering the items would change the
  // rights they grant.
  AppletAndActionDefaultAccessRightComboBox->SetItems({QStringLiteral("Read/Write"), QStringLiteral("Read-Only"),
                                                       QStringLiteral("Denied All")});
  AppletAndActionDefaultAccessRightComboBox->SetHint(
      QStringLiteral("Default access right throughout the application. List exceptions below."));
  WhereUsedButton = MakeControl<TButton>(this, AppletAndActionGroupBox, QStringLiteral("WhereUsedButton"), 260, 22,
                                         120, 25);
  WhereUsedButton->SetCaption(QStringLiteral("Class Relations..."));
  AccessExceptionsLabel =
      MakeControl<TLabel>(this, AppletAndActionGroupBox, QStringLiteral("AccessExceptionsLabel"), 10, 56, 200, 17);
  AccessExceptionsLabel->SetCaption(QStringLiteral("Access Exceptions:"));
  UsersHelpLabel->setParent(AppletAndActionGroupBox);
  UsersHelpLabel->setGeometry(10, 74, 380, 17);
  // Qt hides a widget when it is given a new parent, so the label has to be shown again.
  UsersHelpLabel->show();

  AppletAndActionAccessPageControl =
      MakeControl<TOVPageControl>(this, AppletAndActionGroupBox, QStringLiteral("AppletAndActionAccessPageControl"),
                                  10, 94, 380, 226);
  // Builds one tab with its list and hands the list back through the reference. Both lists share
  // the image list and the state handler, which tells them apart by the box passed to it.
  const auto tab = [this](const char* name, const char* caption, const char* listName, TOVImageListBox*& list) {
    auto* sheet = new TTabSheet(this);
    sheet->SetName(QLatin1String(name));
    sheet->SetPageControl(AppletAndActionAccessPageControl);
    sheet->SetCaption(QLatin1String(caption));
    list = MakeControl<TOVImageListBox>(this, sheet, QLatin1String(listName));
    list->SetAlign(alClient);
    list->SetHint(QStringLiteral("List of individual access rights by form."));
    list->SetImages(VerbImageList);
    list->OnGetListItemInfo = [this](TOVImageListBox* box, int index, TOVListItemState& state, int& image) {
      AccessListBoxGetListItemInfo(box, index, state, image);
    };
    return sheet;
  };
  ActualPlanTabSheet = tab("ActualPlanTabSheet", "Actual Plan", "ActualPlanAccessListBox", ActualPlanAccessListBox);
  ScenarioTabSheet = tab("ScenarioTabSheet", "Scenario", "ScenarioAccessListBox", ScenarioAccessListBox);

  AccessListBoxPopupMenu = new TPopupMenu(this);
  AccessListBoxPopupMenu->SetName(QStringLiteral("AccessListBoxPopupMenu"));
  const auto item = [this](const char* name, const char* caption, bool radio) {
    auto* menuItem = new TMenuItem(this);
    menuItem->SetName(QLatin1String(name));
    menuItem->SetCaption(QLatin1String(caption));
    // The three radio items form one group.
    menuItem->SetGroupIndex(1);
    menuItem->SetRadioItem(radio);
    AccessListBoxPopupMenu->Items()->Add(menuItem);
    return menuItem;
  };
  PMReadWrite = item("PMReadWrite", "Read/Write", true);
  PMReadOnly = item("PMReadOnly", "Read-Only", true);
  PMDenied = item("PMDenied", "Denied", true);
  item("PMSeparator", "-", false);
  PMReadWriteAll = item("PMReadWriteAll", "Read/Write All", false);
  PMReadOnlyAll = item("PMReadOnlyAll", "Read-Only All", false);
  PMDeniedAll = item("PMDeniedAll", "Denied All", false);
  const std::pair<TMenuItem*, int32_t> single[] = {
      {PMReadWrite, AccessCodeReadWrite}, {PMReadOnly, AccessCodeReadOnly}, {PMDenied, AccessCodeDenied}};
  // The access code is copied into each handler, because the handlers run long after this local
  // array is gone.
  for (const auto& [menuItem, access] : single)
    menuItem->OnClick = [this, access = access](TObject*) { PMUsersAccessClick(access); };
  const std::pair<TMenuItem*, int32_t> all[] = {
      {PMReadWriteAll, AccessCodeReadWrite}, {PMReadOnlyAll, AccessCodeReadOnly}, {PMDeniedAll, AccessCodeDenied}};
  for (const auto& [menuItem, access] : all)
    menuItem->OnClick = [this, access = access](TObject*) { PMUsersSetAccessAllClick(access); };
  AccessListBoxPopupMenu->OnPopup = [this](TObject*) { AccessListBoxPopupMenuPopup(); };
  for (TOVImageListBox* list : {ActualPlanAccessListBox, ScenarioAccessListBox})
    list->SetPopupMenu(AccessListBoxPopupMenu);

  // A user's choice only: loading a user sets the box too.
  QObject::connect(AppletAndActionDefaultAccessRightComboBox, &QComboBox::activated, this,
                   [this] { AppletAndActionDefaultAccessRightComboBoxChange(); });
  WhereUsedButton->OnClick = [this](TObject*) { WhereUsedButtonClick(); };
  // Qt emits clicked for the user's action and not when code sets the check mark, so loading an
  // administrator does not reset the rights.
  QObject::connect(AdministratorDBCheckBox, &QCheckBox::clicked, this, [this] { AdministratorDBCheckBoxClick(); });
}

void TOVUsersAndAppletsSecurityForm::AfterConstruction() {
  TOVUsersSecurityForm::AfterConstruction();
  TOVUsersAndAppletsSecurityDataModule* module = Module();
  module->OnUserPosting = [this] { SaveAccessRights(); };
  module->OnUserScrolled = [this] { UserTableAfterScroll(); };
  AccessRightDataSource->SetDataSet(module->AccessRightTable);
  UserDataSource->OnDataChange = [this](TObject*, TField*) { UserDataSourceDataChange(); };

  const ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  // Without a browser, or with one that does not hold multiple documents, the scenario side is not
  // offered. The page set active below is the one that stays visible in either case.
  ScenarioTabSheet->SetTabVisible(browser && browser->Get_MultipleDocuments());
  AppletAndActionAccessPageControl->SetActivePage(ActualPlanTabSheet);
  // ApplyAccessRights fills entries but does not create them, so the verb list has to stand before
  // a user's rights can be shown.
  BuildVerbList();
}

TOVUsersAndAppletsSecurityDataModule* TOVUsersAndAppletsSecurityForm::Module() const {
  return dynamic_cast<TOVUsersAndAppletsSecurityDataModule*>(DataModule);
}

// Gathers the verbs whose access can be set, sorts them by name and fills both lists in that
// order. Without a browser the lists stay empty. The access values of the entries are set later,
// when a user is loaded.
void TOVUsersAndAppletsSecurityForm::BuildVerbList() {
  const ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  for (int32_t p = 0; browser && p < browser->Get_PlugInCount(); ++p) {
    const ComPtr<IOVPlugIn> plugIn = browser->Get_PlugIns(p);
    if (!plugIn) continue;
    // Verbs are numbered from 1 up to and including the count, unlike the plug-ins, which start at
    // 0.
    for (int32_t number = 1; number <= plugIn->Get_VerbCount(); ++number) {
      const ComPtr<IOVPlugInVerb> verb = plugIn->Get_Verbs(number);
      if (!verb || verb->Get_IsSystemVerb() || verb->Get_DefaultAccessRights() == NoAccessVerb) continue;
      // An overridden verb is listed once, under the plug-in that owns it now.
      const ComPtr<IOVPlugIn> owner = browser->FindPlugInByVerbGUID(verb->Get_GUID());
      // Identities are compared, not pointers: one COM object may be reached through different
      // interface pointers.
      if (!owner || IdentityOf(owner.get()) != IdentityOf(plugIn.get())) continue;
      TOVAccessInfos info;
      info.Name = verb->Get_Name();
      info.VerbGUID = verb->Get_GUID();
      const QImage* image = BitmapOf(verb->Get_Image());
      // A verb without a bitmap gets -1, which AccessListBoxGetListItemInfo takes as a sign to
      // leave the image alone.
      info.ImageIndex = image ? ::AddImageToList(VerbImageList, image, nullptr, -1) : -1;
      AccessInfos.push_back(info);
    }
  }
  // Sorted lists: both hold the names in one order, that of AccessInfos.
  std::stable_sort(AccessInfos.begin(), AccessInfos.end(), [](const TOVAccessInfos& a, const TOVAccessInfos& b) {
    return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
  });
  for (const TOVAccessInfos& info : AccessInfos) {
    ActualPlanAccessListBox->Items().Add(info.Name);
    ScenarioAccessListBox->Items().Add(info.Name);
  }
}

void TOVUsersAndAppletsSecurityForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVUsersSecurityForm::RequiredClasses(list);
  list.Add(OleVariant(QStringLiteral("BOUser")), false, false);
  list.Add(OleVariant(QStringLiteral("BOAccessRight")), false, false);
}

void TOVUsersAndAppletsSecurityForm::SaveClassContext() {
  TOVUsersSecurityForm::SaveClassContext();
  WritePersistentProperty(QStringLiteral("AccessPageControlActivePage"),
                          AppletAndActionAccessPageControl->ActivePageIndex());
}

void TOVUsersAndAppletsSecurityForm::LoadClassContext() {
  TOVUsersSecurityForm::LoadClassContext();
  // The scenario tab is restored for a stored 1 if it is visible; any other value ends at the
  // actual plan. A 1 saved while several documents were supported thus opens the actual plan where
  // the scenario tab is hidden.
  const int index = ReadPersistentPropertyWithDefault(QStringLiteral("AccessPageControlActivePage"), 0).ToInteger();
  // A hidden scenario tab is never made active.
  if (index == 1 && ScenarioTabSheet->TabVisible())
    AppletAndActionAccessPageControl->SetActivePage(ScenarioTabSheet);
  else
    AppletAndActionAccessPageControl->SetActivePage(ActualPlanTabSheet);
}

void TOVUsersAndAppletsSecurityForm::BeforePageChange() {
  TOVUsersSecurityForm::BeforePageChange();
  TOVTable* rights = Module() ? Module()->AccessRightTable : nullptr;
  // A rights row still being edited is posted here; if that fails, the exception goes to the
  // caller.
  if (rights && IsEditMode(rights->State())) rights->Post();
}

bool TOVUsersAndAppletsSecurityForm::ClassLocked(TOVTable* table) {
  // A table without a session counts as locked, and the session is tested before the table is
  // asked for its access.
  return !table->Session() || IsLockedAccess(table->GetAccess());
}

// Does not look at the administrator box; UpdateAccessControls adds that condition. The lists have
// a lock of their own, since the user class may be writable while the rights class is not.
void TOVUsersAndAppletsSecurityForm::UpdateReadOnlyState() {
  TOVUsersSecurityForm::UpdateReadOnlyState();
  TOVUsersAndAppletsSecurityDataModule* module = Module();
  if (!module) return;
  const bool readOnly = GetReadOnly();
  AppletAndActionDefaultAccessRightComboBox->SetReadOnly(readOnly || ClassLocked(module->UserTable));
  const bool listsLocked = readOnly || ClassLocked(module->AccessRightTable);
  for (TOVImageListBox* list : {ActualPlanAccessListBox, ScenarioAccessListBox}) list->SetReadOnly(listsLocked);
}

void TOVUsersAndAppletsSecurityForm::AfterFormIsVisible() {
  TOVUsersSecurityForm::AfterFormIsVisible();
  // From here on AdministratorDBCheckBoxClick reacts. The user is loaded last, so that
  // UpdateAccessControls has the final word on what is locked.
  FormShown = true;
  UpdateReadOnlyState();
  UserTableAfterScroll();
}

bool TOVUsersAndAppletsSecurityForm::UserCurrent() const {
  TOVUsersAndAppletsSecurityDataModule* module = Module();
  // Bof and Eof together mean an empty table; either one alone merely says that the cursor stands
  // at one end.
  return module && module->UserTable->Active() && !(module->UserTable->Bof() && module->UserTable->Eof());
}

// An administrator's controls are disabled outright. For other users a lock makes them read-only
// but leaves them enabled, so the rights can still be looked through.
void TOVUsersAndAppletsSecurityForm::UpdateAccessControls() {
  if (!UserCurrent()) return;
  TOVUsersAndAppletsSecurityDataModule* module = Module();
  // Read from the box and not from the field, so a click counts before the record is posted.
  const bool administrator = AdministratorDBCheckBox->isChecked();
  const bool locked = administrator || GetReadOnly() || ClassLocked(module->UserTable);
  for (QWidget* control : std::initializer_list<QWidget*>{
           DefaultAccessLabel, AppletAndActionDefaultAccessRightComboBox, WhereUsedButton, AccessExceptionsLabel,
           ActualPlanAccessListBox, ScenarioAccessListBox, ActualPlanTabSheet, ScenarioTabSheet,
           AppletAndActionAccessPageControl, AppletAndActionGroupBox})
    control->setEnabled(!administrator);
  AppletAndActionDefaultAccessRightComboBox->SetReadOnly(locked);
  const bool listsLocked = locked || ClassLocked(module->AccessRightTable);
  for (TOVImageListBox* list : {ActualPlanAccessListBox, ScenarioAccessListBox}) list->SetReadOnly(listsLocked);
}

// Loads the current user into the controls. AccessInfos is filled afresh from the table, so
// changes that have not been posted are replaced by what is stored.
void TOVUsersAndAppletsSecurityForm::UserTableAfterScroll() {
  UpdateAccessControls();
  if (!UserCurrent()) return;
  TOVUsersAndAppletsSecurityDataModule* module = Module();
  const int32_t defaultAccess = module->UserTable->FieldByName(QStringLiteral("defaultAccess"))->AsInteger();
  // Code minus one is the item: 1 selects "Read/Write", 3 selects "Denied All". A stored 0 gives
  // -1, no selection, which SaveAccessRights takes as no choice made.
  AppletAndActionDefaultAccessRightComboBox->SetItemIndex(defaultAccess - 1);
  ApplyAccessRights(AccessInfos, defaultAccess, module->ReadAccessRights());
  for (TOVImageListBox* list : {ActualPlanAccessListBox, ScenarioAccessListBox})
    if (list->Items().Count() > 0) list->SetItemIndex(0);
  RepaintLists();
}

// Called from the user table's before-post step. It first settles the default right in the user
// record, then replaces the user's exception rows with those that AccessInfos calls for.
void TOVUsersAndAppletsSecurityForm::SaveAccessRights() {
  TOVUsersAndAppletsSecurityDataModule* module = Module();
  TOVTable& users = *module->UserTable;
  TField* defaultField = users.FieldByName(QStringLiteral("defaultAccess"));
  const int32_t defaultAccess = AppletAndActionDefaultAccessRightComboBox->ItemIndex() + 1;
  // Without a selection defaultAccess is 0 and the field keeps its value. The field is also left
  // alone when it already holds the chosen code.
  if (defaultAccess > 0 && defaultField->AsInteger() != defaultAccess) defaultField->SetAsInteger(defaultAccess);
  // Read back from the field, so the exceptions are measured against the default that is really
  // stored with the user.
  const int32_t stored = defaultField->AsInteger();
  TOVTable& rights = *module->AccessRightTable;
  if (!rights.Active()) rights.Open();
  // The rows are replaced, not merged. A verb set back to the default yields no new row, so its
  // old one has to go here or the exception would return at the next load.
  rights.First();
  while (!rights.IsEmpty()) rights.Delete();
  const int32_t user = users.FieldByName(QStringLiteral("id"))->AsInteger();
  try {
    for (const TOVAccessRightRow& row : AccessRightExceptions(AccessInfos, stored)) {
      rights.Insert();
      rights.FieldByName(QStringLiteral("userP"))->SetAsInteger(user);
      rights.FieldByName(QStringLiteral("code"))->SetAsString(row.Code);
      rights.FieldByName(QStringLiteral("access"))->SetAsInteger(row.Access);
      rights.Post();
    }
  } catch (...) {
    // A refused row is not left pending: the user's edit stays and can be cancelled.
    if (IsEditMode(rights.State())) rights.Cancel();
    // Passed on so that the user's own post stops too: otherwise the user would be stored with
    // just part of the exceptions.
    throw;
  }
}

bool TOVUsersAndAppletsSecurityForm::ScenarioTabActive() const {
  return AppletAndActionAccessPageControl->ActivePage() == ScenarioTabSheet;
}

TOVImageListBox* TOVUsersAndAppletsSecurityForm::ActiveAccessListBox() const {
  return ScenarioTabActive() ? ScenarioAccessListBox : ActualPlanAccessListBox;
}

// The items hold names, not rights; the state is asked for when an item is drawn. Asking for a
// redraw is therefore enough after AccessInfos has changed.
void TOVUsersAndAppletsSecurityForm::RepaintLists() {
  for (TOVImageListBox* list : {ActualPlanAccessListBox, ScenarioAccessListBox}) list->viewport()->update();
}

// A new default wipes the exceptions on both tabs. If one verb was denied under "Read/Write",
// choosing "Read-Only" makes that verb read-only like the others.
void TOVUsersAndAppletsSecurityForm::AppletAndActionDefaultAccessRightComboBoxChange() {
  if (AppletAndActionDefaultAccessRightComboBox->ReadOnly() || !UserCurrent()) return;
  const int32_t access = AppletAndActionDefaultAccessRightComboBox->ItemIndex() + 1;
  if (access <= 0) return;
  for (TOVAccessInfos& info : AccessInfos) info.ActualPlanAccess = info.ScenarioAccess = access;
  // The rights are written when the user record is posted, so a change in AccessInfos alone would
  // not be saved.
  TouchUserRecord();
  RepaintLists();
}

void TOVUsersAndAppletsSecurityForm::AccessListBoxPopupMenuPopup() {
  TOVImageListBox* list = ActiveAccessListBox();
  const int index = list->ItemIndex();
  // No menu: every item hidden, so that it does not show.
  const bool offered = !list->ReadOnly() && index >= 0 && size_t(index) < AccessInfos.size() && UserCurrent();
  for (int i = 0; i < AccessListBoxPopupMenu->Items()->Count(); ++i)
    AccessListBoxPopupMenu->Items()->Items(i)->SetVisible(offered);
  if (!offered) return;
  const TOVAccessInfos& info = AccessInfos[size_t(index)];
  // The check marks follow the side that belongs to the active tab. A value that matches none of
  // the three codes leaves all three unchecked.
  const int32_t access = ScenarioTabActive() ? info.ScenarioAccess : info.ActualPlanAccess;
  PMReadWrite->SetChecked(access == AccessCodeReadWrite);
  PMReadOnly->SetChecked(access == AccessCodeReadOnly);
  PMDenied->SetChecked(access == AccessCodeDenied);
}

void TOVUsersAndAppletsSecurityForm::PMUsersAccessClick(int32_t access) {
  TOVImageListBox* list = ActiveAccessListBox();
  const int index = list->ItemIndex();
  // Tests the same conditions as the popup did, so the index is known to be valid before
  // AccessInfos is accessed.
  if (list->ReadOnly() || index < 0 || size_t(index) >= AccessInfos.size() || !UserCurrent()) return;
  TOVAccessInfos& info = AccessInfos[size_t(index)];
  (ScenarioTabActive() ? info.ScenarioAccess : info.ActualPlanAccess) = access;
  TouchUserRecord();
  RepaintLists();
}

// Changes the active tab's side for every verb, while the default and the other tab stay as they
// are. With default "Read/Write", "Denied All" on 20 verbs therefore leads to 20 exception rows at
// the next post.
void TOVUsersAndAppletsSecurityForm::PMUsersSetAccessAllClick(int32_t access) {
  if (ActiveAccessListBox()->ReadOnly() || !UserCurrent()) return;
  const bool scenario = ScenarioTabActive();
  for (TOVAccessInfos& info : AccessInfos) (scenario ? info.ScenarioAccess : info.ActualPlanAccess) = access;
  TouchUserRecord();
  RepaintLists();
}

void TOVUsersAndAppletsSecurityForm::AccessListBoxGetListItemInfo(TOVImageListBox* listBox, int index,
                                                                  TOVListItemState& state, int& imageIndex) {
  // For an index without an entry, state and image stay as the list box passed them in.
  if (index < 0 || size_t(index) >= AccessInfos.size()) return;
  const TOVAccessInfos& info = AccessInfos[size_t(index)];
  // Each list shows its own tab's side (the active tab's list is the one in view).
  state = AccessItemState(listBox == ScenarioAccessListBox ? info.ScenarioAccess : info.ActualPlanAccess);
  if (info.ImageIndex != -1) imageIndex = info.ImageIndex;
}

void TOVUsersAndAppletsSecurityForm::AdministratorDBCheckBoxClick() {
  // Clicks before the form has been shown are ignored.
  if (!FormShown) return;
  if (UserCurrent() && AdministratorDBCheckBox->isChecked()) {
    // Making a user an administrator resets the default and both sides of every verb to
    // read/write. This must come before UpdateAccessControls, which makes the combo box read-only
    // for an administrator: the change handler would then return without doing anything.
    AppletAndActionDefaultAccessRightComboBox->SetItemIndex(AccessCodeReadWrite - 1);
    AppletAndActionDefaultAccessRightComboBoxChange();
  }
  // Also runs when the box is cleared, to enable the controls again. The rights then stay at
  // read/write, as the earlier exceptions are not brought back.
  UpdateAccessControls();
}

void TOVUsersAndAppletsSecurityForm::UserDataSourceDataChange() {
  TOVUsersAndAppletsSecurityDataModule* module = Module();
  // Reports a change while the user record is being edited or inserted; plain scrolling passes
  // through here without a notice.
  if (module && IsEditMode(module->UserTable->State()) && BRTriggerTransaction)
    BRTriggerTransaction->NotifyDataChange(nullptr, false);
}

void TOVUsersAndAppletsSecurityForm::WhereUsedButtonClick() {
  // Without a browser the button does nothing. The temporary form pointer lives until the call has
  // returned, so the raw pointer taken from it stays valid throughout.
  if (const ComPtr<IOVBrowserForm> browser = GetBrowserForm())
    browser->ExecuteVerb(VerbClassRelationsVerbGUID, QueryTo<IOVContainerForm>(ContainerForm.get()).get());
}
