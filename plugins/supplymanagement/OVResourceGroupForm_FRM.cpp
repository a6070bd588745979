// The Resource Group applet.
//
// - `TOVResourceGroupForm`: one group on `ResourceGroupTable`; adds, deletes (resources and sub-groups moved up to
//   the group's parent, `COVAPIInvalidRecordID` for a top-level group, each move walked through a fresh
//   `MoveResourceTable`/`MoveResourceGroupTable` cursor) and moves the group through `TOVModalResourceGroupPicker`.
//   Both details take the selector from the container notification "{75220004-BC44-11D2-BCF3-00805F53AE3F}" and
//   report `NodeAdded`, `NodeMoved` and `NodeDeleted` to it; until the Resources applet hosts them their tests are
//   the host.

#include "plugins/supplymanagement/OVResourceGroupForm_FRM.h"

#include <QtCore/QEvent>

#include "controls/OVDBButtonEdit_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/supplymanagement/OVModalResourceGroupPicker_FRM.h"
#include "plugins/supplymanagement/OVSupplyManagementPlugIn_CO.h"

namespace resource_group_form {

// Both numbers are resolved by Text(): the first is shown when the code is left empty, the second
// is the caption of the parent picker.
constexpr int32_t SSpecifyCode = 12412, SSelectGroupLocation = 12413;
const QString kGroupToken = QStringLiteral("BOResourceGroup.Id");
const QString kSelectorNotice = QStringLiteral("{75220004-BC44-11D2-BCF3-00805F53AE3F}");
// The filter for RefreshContext: entries of the master under one of these keys are copied to the
// form's own context, entries under another key are dropped.
const QStringList kContextKeys = {QStringLiteral("BOResourceGroup.Id"), QStringLiteral("BOProductionResource.Id"),
                                  QStringLiteral("BOCapacityResource.Id"), QStringLiteral("BOStorageResource.Id"),
                                  QStringLiteral("BOTransportResource.Id")};

// The cast relies on the registration pairing this function with TOVResourceGroupForm itself. The
// position is kept and only the size is set, to 480 by 220.
const TFormResourceRegistration resourceGroupResource(TOVResourceGroupForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVResourceGroupForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 480, 220);
  form.SetCaption(QStringLiteral("Resource Group"));
});
// Registration happens in the constructor of this object, during static initialization, so no
// function has to be called for it.
const TOVDataAppletClassRegistration<TOVResourceGroupForm> resourceGroupOperations;

}  // namespace resource_group_form

using namespace resource_group_form;

// Writes the enter line when constructed and the exit line when destroyed, so early returns and
// exceptions are traced too. The method name is kept as a bare pointer and must outlive the scope,
// which string literals do. Without a trace service it stays silent.
class TOVResourceGroupForm::TTraceScope {
 public:
  TTraceScope(TOVResourceGroupForm& form, const char* method) : m_trace(form.GetTraceService()), m_method(method) {
    Line(QStringLiteral(" : Enter"));
  }
  ~TTraceScope() { Line(QStringLiteral(" : Exit")); }

 private:
  void Line(const QString& end) {
    if (m_trace) m_trace->Trace(4, QStringLiteral("TOVResourceGroupForm.") + QLatin1StringView(m_method) + end);
  }
  ComPtr<IOVTraceService> m_trace;
  const char* m_method;
};

// Builds the tables and controls but opens nothing. Fields, field handlers and the opening of the
// main table wait for AfterConstruction.
TOVResourceGroupForm::TOVResourceGroupForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  TTraceScope trace(*this, "Create");
  // Read later by NavigationPopupMenuPopup, which passes this list on whenever the menu is filled.
  ExcludedNavigationVerbs << ResourcesVerbGUID;
  auto table = [this](const char* name, const char* className) {
    auto* made = MakeComponent<TOVTable>(*this, QString::fromLatin1(name));
    made->SetTableName(QString::fromLatin1(className));
    return made;
  };
  ResourceGroupTable = table("ResourceGroupTable", "BOResourceGroup");
  ResourceGroupTable->SetIndexName(QStringLiteral("primaryPV"));
  ResourceGroupLookupTable = table("ResourceGroupLookupTable", "BOResourceGroup");
  MoveResourceTable = table("MoveResourceTable", "BOResource");
  MoveResourceGroupTable = table("MoveResourceGroupTable", "BOResourceGroup");
  // These three tables are searched or walked over a whole class, so they get an explicit cache
  // size. The main table keeps its default.
  for (TOVTable* lookup : {ResourceGroupLookupTable, MoveResourceTable, MoveResourceGroupTable})
    lookup->SetRecordCacheSize(500);
  ResourceGroupDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("ResourceGroupDataSource"));
  ResourceGroupDataSource->SetDataSet(ResourceGroupTable);

  NavigationPopupMenu = new TPopupMenu(this);
  NavigationPopupMenu->SetName(QStringLiteral("NavigationPopupMenu"));
  NavigationPopupMenu->OnPopup = [this](TObject* sender) { NavigationPopupMenuPopup(sender); };
  PageControl = MakeControl<TPageControl>(this, this, QStringLiteral("PageControl"));
  PageControl->SetAlign(alClient);
  DescriptionTabSheet = new TTabSheet(this);
  DescriptionTabSheet->SetName(QStringLiteral("DescriptionTabSheet"));
  DescriptionTabSheet->SetPageControl(PageControl);
  DescriptionTabSheet->SetCaption(QStringLiteral("Description"));
  DescriptionScrollBox = MakeControl<TScrollBox>(this, DescriptionTabSheet, QStringLiteral("DescriptionScrollBox"));
  DescriptionScrollBox->SetAlign(alClient);
  DescriptionScrollBox->SetPopupMenu(NavigationPopupMenu);
  // Label and edit of one row are given the same top. The label is placed 3 lower to line up with
  // the text: the row at 34 puts its label at 37. Rows are 26 apart.
  auto row = [this](const char* labelName, const char* caption, int top) {
    auto* label = MakeControl<TLabel>(this, DescriptionScrollBox, QString::fromLatin1(labelName), 8, top + 3, 110, 13);
    label->SetCaption(QString::fromLatin1(caption));
    return label;
  };
  CodeLabel = row("CodeLabel", "Code:", 8);
  CodeDBEdit = MakeControl<TOVDBEdit>(this, DescriptionScrollBox, QStringLiteral("CodeDBEdit"), 120, 8, 200, 21);
  CodeDBEdit->SetDataSource(ResourceGroupDataSource);
  CodeDBEdit->SetDataField(QStringLiteral("code"));
  CodeDBEdit->SetReadOnly(true);
  // A loss of focus reaches CodeDBEditExit through eventFilter. The destructor takes the filter
  // off again.
  CodeDBEdit->installEventFilter(this);
  DescriptionLabel = row("DescriptionLabel", "Description:", 34);
  DescriptionDBEdit =
      MakeControl<TOVDBEdit>(this, DescriptionScrollBox, QStringLiteral("DescriptionDBEdit"), 120, 34, 320, 21);
  DescriptionDBEdit->SetDataSource(ResourceGroupDataSource);
  DescriptionDBEdit->SetDataField(QStringLiteral("description"));
  GroupLabel = row("GroupLabel", "Resource Group:", 60);
  ResourceGroupDBEdit =
      MakeControl<TOVDBButtonEdit>(this, DescriptionScrollBox, QStringLiteral("ResourceGroupDBEdit"), 120, 60, 200, 21);
  ResourceGroupDBEdit->SetDataSource(ResourceGroupDataSource);
  // The dotted path shows the code of the parent record, not a field of the group itself. Changing
  // the parent means writing resourceGroupParentP, which the field's OnSetText handler does.
  ResourceGroupDBEdit->SetDataField(QStringLiteral("resourceGroupParentP.code"));
  ResourceGroupDBEdit->SetButtonEnabled(false);
  ResourceGroupDBEdit->OnButtonClick = [this](TObject* sender) { ResourceGroupDBEditButtonClick(sender); };
  // The parent is chosen with the button, never typed.
  ResourceGroupDBEdit->EditField()->OnKeyPress = [](TObject*, QChar& key) { key = QChar(); };
}

// The filter and the handlers that capture this are detached first: the controls may outlive this
// part of the object while the base classes are torn down, and must not call back into it. The key
// press handler captures nothing and can stay.
TOVResourceGroupForm::~TOVResourceGroupForm() {
  CodeDBEdit->removeEventFilter(this);
  NavigationPopupMenu->OnPopup = nullptr;
  ResourceGroupDBEdit->OnButtonClick = nullptr;
  ResourceGroupTable->Close();
}

void TOVResourceGroupForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  // The fields, once the tables have their transactions.
  for (const char* path : {"id", "code", "description", "resourceGroupParentP.code", "resourceGroupParentP.description",
                           "resourceGroupParentP", "resourceGroupChildPV.Count()"})
    ResourceGroupTable->AddFieldByName(QString::fromLatin1(path));
  // Field settings and the text handler are in place before Open, so the first record shown
  // already obeys them.
  ResourceGroupTable->FieldByName(QStringLiteral("code"))->SetRequired(true);
  // The value is computed by the Count() expression, so there is nothing to write back to.
  ResourceGroupTable->FieldByName(QStringLiteral("resourceGroupChildPV.Count()"))->SetReadOnly(true);
  TField* parentCode = ResourceGroupTable->FieldByName(QStringLiteral("resourceGroupParentP.code"));
  // The path leads into another record, yet it must accept text, because a new parent code enters
  // through OnSetText.
  parentCode->SetReadOnly(false);
  parentCode->OnSetText = [this](TField* sender, const QString& text) {
    ResourceGroupTableresourceGroupParentPcodeSetText(sender, text);
  };
  // One field is enough: ChangeForeignKeyWithCode searches by code and takes the id from the
  // cursor.
  ResourceGroupLookupTable->AddFieldByName(QStringLiteral("code"));
  for (const char* path : {"id", "resourceGroupP"}) MoveResourceTable->AddFieldByName(QString::fromLatin1(path));
  for (const char* path : {"id", "resourceGroupParentP"})
    MoveResourceGroupTable->AddFieldByName(QString::fromLatin1(path));
  ResourceGroupTable->Open();
  // Without its click handler the button cannot open the picker, so a read-only applet offers no
  // way to move the group from there.
  if (GetReadOnlyApplet()) ResourceGroupDBEdit->OnButtonClick = nullptr;
}

// Prefers the internationalization service and falls back on the direct message lookup when there
// is none, so callers need no check of their own.
QString TOVResourceGroupForm::Text(int32_t id) {
  if (ComPtr<IOVIntlService> intl = GetIntlService()) return intl->GetResMsg(id);
  return GetResMsg(id);
}

void TOVResourceGroupForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  // BOResource is needed besides the group class because deleting a group also rewrites the
  // resources in it.
  for (const char* name : {"BOResourceGroup", "BOResource"}) list.Add(OleVariant(QString::fromLatin1(name)), true, false);
}

bool TOVResourceGroupForm::eventFilter(QObject* watched, QEvent* event) {
  // The event is only observed here. It still goes to the base filter, whose result decides
  // whether it is swallowed.
  if (watched == CodeDBEdit && event->type() == QEvent::FocusOut) CodeDBEditExit();
  return TOVDataAppletForm::eventFilter(watched, event);
}

// ---- the container's requests

void TOVResourceGroupForm::NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) {
  TTraceScope trace(*this, "NotificationFromContainer");
  TOVDataAppletForm::NotificationFromContainer(id, params, passOn);
  if (id == kSelectorNotice) {
    // The temporary from ToUnknown lives to the end of the statement, so its raw pointer stays
    // valid during the query. SelectorForm is null until this notice has come, which is why each
    // use tests it.
    SelectorForm = QueryTo<IOVPickerAppletForm>(params.ToUnknown().get());
  } else if (id == QLatin1String("AddResourceGroup")) {
    AddResourceGroup(params);
  } else if (id == QLatin1String("DeleteResourceGroup")) {
    if (ResourceGroupTable->Active()) DeleteResourceGroup();
  }
}

// Element 1 of the request is the code and element 2 the id of the parent group; element 0 is not
// read.
void TOVResourceGroupForm::AddResourceGroup(const OleVariant& request) {
  TOVTable& groups = *ResourceGroupTable;
  if (!groups.Active()) groups.Open();
  // Unsaved changes to the previous record are written before the cursor leaves it for the new
  // one.
  if (groups.State() == dsEdit || groups.State() == dsInsert) groups.Post();
  groups.Insert();
  groups.FieldByName(QStringLiteral("resourceGroupParentP"))->SetAsInteger(request.GetElement(2).ToInteger());
  groups.FieldByName(QStringLiteral("code"))->SetAsString(request.GetElement(1).ToString());
  groups.Post();
  TriggerBusinessRules();
  // Reported last: only after Post is the new group stored and its record id fit to be passed on.
  if (SelectorForm) SelectorForm->NodeAdded(QString(), COVAPIInvalidRecordID, kGroupToken, groups.GetRecordID(), QString());
}

// Works in two passes: collect the ids of the members of group, then give each one the new parent.
// With group 7 under parent 3, resources 12 and 15 that hold 7 are listed first and then both set
// to 3. tokenOf supplies the key name under which each moved id is reported.
void TOVResourceGroupForm::MoveChildren(TOVTable* table, const QString& parentField, int32_t group, int32_t parent,
                                        const std::function<QString(int32_t)>& tokenOf) {
  // Opened anew for every walk: an earlier deletion leaves a cursor on a destroyed record.
  table->Close();
  table->Open();
  // Ids are gathered instead of editing during the walk, so they stay usable after the table is
  // closed and reopened.
  QList<int32_t> members;
  for (table->First(); !table->Eof(); table->Next()) {
    TField* field = table->FieldByName(parentField);
    // Members that belong to no group have a null field and are passed over before the number is
    // read.
    if (!field->IsNull() && field->AsInteger() == group) members << table->GetRecordID();
  }
  // A walked-off cursor takes no edits: the members are moved through a fresh one.
  table->Close();
  table->Open();
  for (int32_t member : members) {
    table->SetRecordID(member);
    table->Edit();
    table->FieldByName(parentField)->SetAsInteger(parent);
    table->Post();
    // The selector hears of a move only once the record has been posted.
    if (SelectorForm) SelectorForm->NodeMoved(tokenOf(member), member, QString(), COVAPIInvalidRecordID);
  }
  table->Close();
}

// Empties the group before deleting it: resources first, then sub-groups, then the group itself.
// The group's id and parent are read beforehand, since both walks need them. Reversing the order
// would leave members pointing at a deleted group.
void TOVResourceGroupForm::DeleteResourceGroup() {
  TOVTable& groups = *ResourceGroupTable;
  const int32_t group = groups.GetRecordID();
  // A group without parent hands its members no parent either.
  TField* parentField = groups.FieldByName(QStringLiteral("resourceGroupParentP"));
  const int32_t parent = parentField->IsNull() ? COVAPIInvalidRecordID : parentField->AsInteger();
  MoveChildren(MoveResourceTable, QStringLiteral("resourceGroupP"), group, parent, [this](int32_t resource) {
    // The selector keys its nodes by kind of resource, so the class of the id picks the token. An
    // id that passes none of the three tests is reported as a plain BOResource.Id.
    if (IDIsClass(resource, 116)) return QStringLiteral("BOProductionResource.Id");
    if (IDIsClass(resource, 76)) return QStringLiteral("BOStorageResource.Id");
    if (IDIsClass(resource, 145)) return QStringLiteral("BOTransportResource.Id");
    return QStringLiteral("BOResource.Id");
  });
  MoveChildren(MoveResourceGroupTable, QStringLiteral("resourceGroupParentP"), group, parent,
               [](int32_t) { return kGroupToken; });
  // Delete acts on the current record, so the main table is put back on the group after the
  // members were changed through other cursors.
  groups.SetRecordID(group);
  // Sent before the deletion, while the id still belongs to an existing record.
  if (SelectorForm) SelectorForm->NodeDeleted(kGroupToken, group);
  groups.Delete();
}

// ---- the master's context

void TOVResourceGroupForm::Notified(IOVMasterData* master, bool stability) {
  TOVDataAppletForm::Notified(master, stability);
  // Stored even when the master is not yet stable or is null, so RefreshContext works with the
  // latest one. The rest of the method waits for stability.
  MasterData = master;
  if (!stability || !master) return;
  if (ComPtr<IOVTraceService> trace = GetTraceService())
    trace->Trace(4, QStringLiteral("TOVResourceGroupForm.Notified WITH STABILITY : Enter"));
  // Stays 0 unless the master carries exactly one group with a value. No group, or two of them,
  // leaves the choice open, and no record is picked from among them.
  int32_t id = 0;
  int32_t count = 0;
  master->Get_KeyCount(kGroupToken, count);
  if (count == 1) {
    OleVariant value;
    master->Get_ValueForKey(kGroupToken, 0, value);
    if (!value.IsNull() && !value.IsEmpty()) id = value.ToInteger();
  }
  // A group the table is already on (one just added) is not moved to, yet the caption names it.
  TOVTable& groups = *ResourceGroupTable;
  // Must be evaluated before RefreshForm, which may move the table to id and would make the test
  // true afterwards. If the table is on 41 and the master says 41, RefreshForm leaves early and
  // the caption is added below; if the master says 42, RefreshForm moves and adds it itself, so it
  // is not added twice.
  const bool onIt = IDIsClass(id, 32) && groups.Active() && !groups.IsEmpty() && groups.GetRecordID() == id;
  RefreshForm(id);
  if (onIt) AddToCompoundAppletCaption(groups.FieldByName(QStringLiteral("code"))->AsString());
  // The form's own context is rebuilt before the details are told, because they are to find the
  // new values in it.
  RefreshContext();
  NotifyAllDetails();
  if (ComPtr<IOVTraceService> trace = GetTraceService())
    trace->Trace(4, QStringLiteral("TOVResourceGroupForm.Notified WITH STABILITY : Exit"));
}

void TOVResourceGroupForm::MasterConnectionClosing(IOVMasterData* master) {
  TOVDataAppletForm::MasterConnectionClosing(master);
  // Only the master now in use is dropped. The closing of an earlier one leaves its successor in
  // place.
  if (MasterData.get() == master) MasterData.Reset();
}

void TOVResourceGroupForm::TransactionRefreshed() {
  TTraceScope trace(*this, "TransactionRefreshed");
  // A closed or empty table has no current record whose id could be passed on.
  if (ResourceGroupTable->Active() && !ResourceGroupTable->IsEmpty()) RefreshForm(ResourceGroupTable->GetRecordID());
  TOVDataAppletForm::TransactionRefreshed();
}

// Moves the main table to recordID. Pending changes are saved first, even if one of the tests
// below then ends the call, because setting the id leaves the current record.
void TOVResourceGroupForm::RefreshForm(int32_t recordID) {
  TTraceScope trace(*this, "RefreshForm");
  SaveDataChanges();
  if (!IDIsClass(recordID, 32) || !ResourceGroupTable->Active()) return;
  // Already on the record: the cursor is not moved, and the caption is left to Notified.
  if (!ResourceGroupTable->IsEmpty() && ResourceGroupTable->GetRecordID() == recordID) return;
  ResourceGroupTable->SetRecordID(recordID);
  AddToCompoundAppletCaption(ResourceGroupTable->FieldByName(QStringLiteral("code"))->AsString());
}

void TOVResourceGroupForm::RefreshContext() {
  TTraceScope trace(*this, "RefreshContext");
  ComPtr<IOVMasterData> own = GetMasterInterface();
  // Cleared before the test for a master, so that losing the master leaves an empty context
  // instead of the previous one.
  own->Clear();
  if (!MasterData) return;
  int32_t count = 0;
  MasterData->Get_Count(count);
  for (int32_t i = 0; i < count; ++i) {
    QString key;
    MasterData->Get_Key(i, key);
    if (!kContextKeys.contains(key)) continue;
    // Operator and value are copied entry by entry along with the key, so several entries under
    // one key all arrive.
    int32_t op = 0;
    OleVariant value;
    MasterData->Get_Operator(i, op);
    MasterData->Get_Value(i, value);
    own->Add(key, op, value);
  }
}

// ---- the parent group

void TOVResourceGroupForm::ResourceGroupDBEditButtonClick(TObject*) {
  TTraceScope trace(*this, "ResourceGroupDBEditButtonClick");
  if (!ResourceGroupTable->Active() || ResourceGroupTable->IsEmpty()) return;
  // Carries the choice out of the dialog. ShowModalAndFree disposes of the picker, so the result
  // is read from this object, which lives until the method ends.
  auto context = std::make_unique<TOVAddContext>();
  auto* picker = TOVForm::Create<TOVModalResourceGroupPicker>(TOVContainedFormArgs{
      Text(SSelectGroupLocation), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  // The group's own code is excluded, as a group cannot be its own parent.
  picker->ExcludedCode = ResourceGroupTable->FieldByName(QStringLiteral("code"))->AsString();
  picker->AddMode = false;
  picker->Context = context.get();
  // Any result but mrOk leaves the parent as it was.
  if (ShowModalAndFree(picker) != mrOk) return;
  TOVTable& groups = *ResourceGroupTable;
  // An edit already under way is kept, and the Post below writes its changes together with the new
  // parent.
  if (groups.State() != dsEdit && groups.State() != dsInsert) groups.Edit();
  groups.FieldByName(QStringLiteral("resourceGroupParentP"))->SetAsInteger(context->ParentGroupID);
  groups.Post();
  if (SelectorForm) SelectorForm->NodeMoved(kGroupToken, groups.GetRecordID(), QString(), context->ParentGroupID);
}

void TOVResourceGroupForm::PrepareResourceGroupLookupTable() {
  TTraceScope trace(*this, "PrepareResourceGroupLookupTable");
  ResourceGroupLookupTable->Close();
  // Cleared while the table is closed, so the reopened table is not narrowed by an earlier filter
  // when the code is searched.
  ResourceGroupLookupTable->Filter().Clear();
  ResourceGroupLookupTable->Open();
}

// Turns a typed code into a record id. Blank text counts as success and gives
// COVAPIInvalidRecordID, meaning no parent. A code that is found gives its record's id, with outer
// spaces ignored, so " G1 " finds "G1". An unknown code returns false and leaves id untouched.
bool TOVResourceGroupForm::ChangeForeignKeyWithCode(TOVTable* table, const QString& code, int32_t& id) {
  TTraceScope trace(*this, "ChangeForeignKeyWithCode");
  const QString trimmed = code.trimmed();
  if (trimmed.isEmpty()) {
    id = COVAPIInvalidRecordID;
    return true;
  }
  if (!table->Locate(QStringLiteral("code"), OleVariant(trimmed), {})) return false;
  id = table->GetRecordID();
  return true;
}

void TOVResourceGroupForm::ResourceGroupTableresourceGroupParentPcodeSetText(TField* sender, const QString& text) {
  TTraceScope trace(*this, "ResourceGroupTableresourceGroupParentPcodeSetText");
  // Unchanged text ends here, before the lookup table is reopened or the group is put into edit.
  if (text == sender->DisplayText()) return;
  PrepareResourceGroupLookupTable();
  int32_t id = COVAPIInvalidRecordID;
  // For an unknown code the group keeps its present parent and is not put into edit.
  if (!ChangeForeignKeyWithCode(ResourceGroupLookupTable, text, id)) return;
  TOVTable& groups = *ResourceGroupTable;
  if (groups.State() == dsBrowse) groups.Edit();
  // Blank text has produced COVAPIInvalidRecordID by now, so clearing the edit makes this a
  // top-level group.
  groups.FieldByName(QStringLiteral("resourceGroupParentP"))->SetAsInteger(id);
  sender->SetAsString(text.trimmed());
  groups.Post();
}

void TOVResourceGroupForm::CodeDBEditExit() {
  TTraceScope trace(*this, "CodeDBEditExit");
  TOVTable& groups = *ResourceGroupTable;
  if (!groups.Active()) return;
  // Copied before Post, since the search below needs the code after the insert is finished.
  const QString code = groups.FieldByName(QStringLiteral("code"))->AsString();
  if (code.isEmpty()) {
    LocMessageDlg(Text(SSpecifyCode), mtInformation, {mbOK}, 0);
    // Focus goes back only to a visible edit, not to one on a page or form that has been hidden
    // meanwhile.
    if (CodeDBEdit->isVisible()) CodeDBEdit->setFocus();
    return;
  }
  // Only a new record is posted on leaving the edit. For an existing group the check for an empty
  // code is all that happens.
  if (groups.State() != dsInsert) return;
  CodeDBEdit->SetReadOnly(true);
  groups.Post();
  // Looks the record up again by its code, so that the table stands on the new group before the
  // context is rebuilt and the details are told.
  groups.Locate(QStringLiteral("code"), OleVariant(code), {});
  RefreshContext();
  NotifyAllDetails();
}

// Filled each time the menu opens: first the navigation entries, with the excluded verbs passed
// along, then the master and detail entries in the same menu.
void TOVResourceGroupForm::NavigationPopupMenuPopup(TObject*) {
  FillAutoNavPopupMenu(NavigationPopupMenu, &ExcludedNavigationVerbs, false, nullptr, nullptr);
  FillMasterDetailPopupMenu(NavigationPopupMenu, nullptr);
}
