/*
 * Keeps one site group as the current record of SiteGroupTable, and the bound controls, the
 * published context and the add, move and delete operations all work on that record. Notified
 * turns the key from the master into that record, saving pending edits first, and RefreshContext
 * passes the result on to the detail applets. Commands arrive through NotificationFromContainer,
 * which also delivers the site selector; until then Selector is null, so each use tests it. The
 * two lookup tables exist so that a deletion can walk and move the group's members.
 * AfterConstruction must have run before a table is opened, since it sets the transaction and the
 * fields.
 */
#include "plugins/multisite/OVSiteGroupDetails_FRM.h"

#include "controls/OVDBButtonEdit_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/multisite/OVAddSiteModalForm_FRM.h"

namespace site_group_detail {

constexpr int32_t SSiteGroup = 12802, SDeleteSiteGroup = 12803, SSelectSiteGroup = 12811;
constexpr TColor kGroupLightGrey = TColor(0x02E6E6E6);
// These strings serve twice: as keys read from and written to the master context, and as the token
// that tells the selector which kind of node a call concerns.
const QString kSiteGroupKey = QStringLiteral("BOSiteGroup.Id");
const QString kSiteKey = QStringLiteral("BOSite.Id");

const TFormResourceRegistration siteGroupResource(TOVSiteGroupDetails::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(480, 200);
});
const TOVDataAppletClassRegistration<TOVSiteGroupDetails> siteGroupOperations;

}  // namespace site_group_detail

using namespace site_group_detail;

// Builds components and controls only. The tables have no transaction or fields yet and the data
// source has no data set; AfterConstruction supplies them.
TOVSiteGroupDetails::TOVSiteGroupDetails(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  const auto table = [this](const char* name, const char* className) {
    auto* made = MakeComponent<TOVTable>(*this, QString::fromLatin1(name));
    made->SetTableName(QString::fromLatin1(className));
    made->SetUserDefinedFields(false);
    return made;
  };
  // Two tables on the same class: MoveChildren can run through SiteGroupLookupTable without moving
  // the cursor of the record on display.
  SiteGroupTable = table("SiteGroupTable", "BOSiteGroup");
  SiteGroupLookupTable = table("SiteGroupLookupTable", "BOSiteGroup");
  SiteLookupTable = table("SiteLookupTable", "BOSite");
  SiteGroupDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("SiteGroupDataSource"));

  SiteGroupPageControl = MakeControl<TPageControl>(this, this, QStringLiteral("SiteGroupPageControl"));
  SiteGroupPageControl->SetAlign(alClient);
  DescriptionTabSheet = new TTabSheet(this);
  DescriptionTabSheet->SetName(QStringLiteral("DescriptionTabSheet"));
  DescriptionTabSheet->SetCaption(QStringLiteral("Description"));
  DescriptionTabSheet->SetPageControl(SiteGroupPageControl);
  int top = 12;
  const auto label = [&](const char* name, const char* caption) {
    auto* made = MakeControl<TLabel>(this, DescriptionTabSheet, QString::fromLatin1(name), 12, top + 3, 100, 16);
    made->SetCaption(QString::fromLatin1(caption));
    return made;
  };
  // Each call lays out one row and moves top down by 28: Code sits at 12, Description at 40, and
  // the parent group's box is left at 68. The label must be made before top moves, or it would
  // land beside the next row.
  const auto edit = [&](const char* labelName, const char* caption, const char* name, const char* field) {
    TLabel* l = label(labelName, caption);
    auto* made = MakeControl<TOVDBEdit>(this, DescriptionTabSheet, QString::fromLatin1(name), 120, top, 280, 21);
    made->SetDataSource(SiteGroupDataSource);
    made->SetDataField(QString::fromLatin1(field));
    l->setBuddy(made);
    top += 28;
    return made;
  };
  // The code is for display here; in this applet it is written by AddSiteGroup alone.
  CodeDBEdit = edit("CodeLabel", "Code:", "CodeDBEdit", "code");
  CodeDBEdit->SetReadOnly(true);
  CodeDBEdit->SetColor(kGroupLightGrey);
  DescriptionDBEdit = edit("DescriptionLabel", "Description:", "DescriptionDBEdit", "description");
  TLabel* groupLabel = label("SiteGroupLabel", "Site Group:");
  SiteGroupDBButtonEdit =
      MakeControl<TOVDBButtonEdit>(this, DescriptionTabSheet, QStringLiteral("SiteGroupDBButtonEdit"), 120, top, 280, 21);
  SiteGroupDBButtonEdit->SetDataSource(SiteGroupDataSource);
  SiteGroupDBButtonEdit->SetDataField(QStringLiteral("siteGroupParentP.code"));
  // The group's code cannot be typed (a path's field): the button follows the applet's state, not the box's.
  SiteGroupDBButtonEdit->SetCustomBtnEnabling(true);
  // The box shows the path siteGroupParentP.code, but the handler changes the pointer
  // siteGroupParentP itself.
  SiteGroupDBButtonEdit->OnButtonClick = [this](TObject*) { SiteGroupDBButtonEditButtonClick(); };
  // The parent is chosen with the button, never typed.
  SiteGroupDBButtonEdit->EditField()->OnKeyPress = [](TObject*, QChar& key) { key = QChar(); };
  groupLabel->setBuddy(SiteGroupDBButtonEdit);
}

// The data source lets go of its table first, so the bound controls do not follow the tables while
// they close.
TOVSiteGroupDetails::~TOVSiteGroupDetails() {
  SiteGroupDataSource->SetDataSet(nullptr);
  CloseTables();
  Selector.Reset();
}

void TOVSiteGroupDetails::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  // One transaction for all three tables: members moved through the lookup tables and the group
  // deleted through SiteGroupTable belong to the same unit of work.
  for (TOVTable* t : {SiteGroupTable, SiteGroupLookupTable, SiteLookupTable})
    t->SetTransaction(GetTopBRTriggerTransaction().get());
  const auto add = [](TOVTable& table, const char* path) { return table.AddFieldByName(QString::fromLatin1(path)); };
  add(*SiteGroupTable, "id")->SetReadOnly(true);
  add(*SiteGroupTable, "code")->SetRequired(true);
  add(*SiteGroupTable, "description");
  // The pointer holds the parent's record id and is the field to write; the path below it only
  // supplies the code to show.
  add(*SiteGroupTable, "siteGroupParentP");
  add(*SiteGroupTable, "siteGroupParentP.code");
  for (const char* path : {"code", "description", "id", "siteGroupParentP"}) add(*SiteGroupLookupTable, path);
  for (const char* path : {"id", "code", "siteGroupP"}) add(*SiteLookupTable, path);
  // Connected after the fields are added, so the controls find the fields they are bound to.
  SiteGroupDataSource->SetDataSet(SiteGroupTable);
  SetControlsReadOnly();
}

void TOVSiteGroupDetails::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  list.Add(OleVariant(QStringLiteral("BOSite")), false, false);
  list.Add(OleVariant(QStringLiteral("BOSiteGroup")), true, false);
}

// Without the international service the text is empty, and the caption set in Notified is then
// just " : " and the code.
QString TOVSiteGroupDetails::Text(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

// A missing session, database or schema gives an empty name, which SetControlsReadOnly treats like
// a schema other than "Orvane".
QString TOVSiteGroupDetails::SchemaName() {
  ComPtr<IOVSession> session = GetSession();
  ComPtr<IOVDatabase> database = session ? session->Get_Database() : nullptr;
  ComPtr<IOVSchema> schema = database ? database->Get_Schema() : nullptr;
  return schema ? schema->Get_Name() : QString();
}

// The parent button is visible only in the "Orvane" schema and enabled there only while the applet
// is writable; a read-only applet still shows it, disabled. The description depends on the
// applet's state alone.
void TOVSiteGroupDetails::SetControlsReadOnly() {
  const bool orvane = SchemaName() == QLatin1String("Orvane");
  const bool readOnly = GetReadOnlyApplet();
  SiteGroupDBButtonEdit->SetButtonEnabled(!readOnly && orvane);
  SiteGroupDBButtonEdit->SetButtonVisible(orvane);
  SiteGroupDBButtonEdit->SetReadOnly(readOnly || !orvane);
  DescriptionDBEdit->SetReadOnly(readOnly);
}

void TOVSiteGroupDetails::TransactionReadOnlyChanged() {
  TOVDataAppletForm::TransactionReadOnlyChanged();
  SetControlsReadOnly();
}

// Tables already open are left alone, so the current record survives and Notified can compare it
// with the id it is given.
void TOVSiteGroupDetails::OpenTables() {
  for (TOVTable* t : {SiteGroupTable, SiteGroupLookupTable, SiteLookupTable})
    if (!t->Active()) t->Open();
}

void TOVSiteGroupDetails::CloseTables() {
  for (TOVTable* t : {SiteLookupTable, SiteGroupLookupTable, SiteGroupTable})
    if (t) t->Close();
}

// Without stability only the inherited part runs, so records are not reloaded while the selection
// is still changing.
void TOVSiteGroupDetails::Notified(IOVMasterData* master, bool stability) {
  TOVDataAppletForm::Notified(master, stability);
  if (!stability) return;
  StartBusy();
  // Ends the busy state on every way out, also when saving or searching throws.
  struct TEnd {
    TOVSiteGroupDetails& form;
    ~TEnd() { form.EndBusy(); }
  } end{*this};
  // Must come before the cursor moves or the tables close: pending edits belong to the group still
  // loaded.
  SaveDataChanges();
  int32_t count = 0;
  // No master, a failed call and a count of zero all mean that no group is selected. With several
  // keys, the one at index 0 is used.
  if (!master || master->Get_KeyCount(kSiteGroupKey, count) != S_OK || count < 1) {
    CloseTables();
  } else {
    OleVariant value;
    master->Get_ValueForKey(kSiteGroupKey, 0, value);
    const int32_t id = value.IsNull() || value.IsEmpty() ? COVAPIInvalidRecordID : value.ToInteger();
    OpenTables();
    const int32_t loaded = SiteGroupTable->IsEmpty() ? COVAPIInvalidRecordID : SiteGroupTable->GetRecordID();
    // If record 17 is current and 17 is announced again, cursor and caption stay as they are; if
    // 23 is announced, it is searched for, and the tables close when it is not found.
    if (id != loaded) {
      // Found among the site groups: an id of that class, also one the applet's own transaction made.
      if (id != COVAPIInvalidRecordID && SiteGroupTable->FindRecordID(id))
        AddToCompoundAppletCaption(Text(SSiteGroup) + QStringLiteral(" : ") +
                                   SiteGroupTable->FieldByName(QStringLiteral("code"))->AsString());
      else
        CloseTables();
    }
  }
  // Runs on both branches, so the details also learn that no group is selected any more.
  RefreshContext(true);
}

// With the table closed and clear set, the context ends up empty, and the details are still
// notified. Without a master interface nothing is sent at all.
void TOVSiteGroupDetails::RefreshContext(bool clear) {
  ComPtr<IOVMasterData> context = GetMasterInterface();
  if (!context) return;
  if (clear) context->Clear();
  if (SiteGroupTable->Active() && !SiteGroupTable->IsEmpty()) {
    context->Add(QStringLiteral("SelectedCount"), 0, OleVariant(1));
    context->Add(kSiteGroupKey, 0, OleVariant(SiteGroupTable->GetRecordID()));
  }
  NotifyAllDetails();
}

void TOVSiteGroupDetails::NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) {
  TOVDataAppletForm::NotificationFromContainer(id, params, passOn);
  if (id == SelectorNotice) {
    Selector = QueryTo<IOVPickerAppletForm>(params.ToUnknown().get());
    return;
  }
  if (id != QLatin1String("AddSiteGroup") && id != QLatin1String("DeleteSiteGroup")) return;
  // A group can be added while none is selected, when Notified has closed the tables.
  if (!SiteGroupTable->Active()) OpenTables();
  if (id == QLatin1String("AddSiteGroup"))
    AddSiteGroup(params);
  else
    DeleteSiteGroup();
}

// For ["EAST", "BOSiteGroup.Id", 17] the new group gets the code EAST and parent 17. An edit in
// progress is posted first, so that it is not mixed up with the new row.
void TOVSiteGroupDetails::AddSiteGroup(const OleVariant& request) {
  TOVTable& groups = *SiteGroupTable;
  if (groups.State() == dsEdit || groups.State() == dsInsert) groups.Post();
  groups.Insert();
  groups.FieldByName(QStringLiteral("code"))->SetAsString(request.GetElement(0).ToString());
  const int32_t parent = request.GetElement(2).ToInteger();
  // Without a parent the pointer stays empty: the server refuses a reference to no object.
  if (request.GetElement(1).ToString() == kSiteGroupKey && parent != COVAPIInvalidRecordID)
    groups.FieldByName(QStringLiteral("siteGroupParentP"))->SetAsInteger(parent);
  groups.Post();
  // Told after the Post, when the new record is stored and current, so GetRecordID names the added
  // group.
  if (Selector) Selector->NodeAdded(QString(), COVAPIInvalidRecordID, kSiteGroupKey, groups.GetRecordID(), QString());
}

// If group 17 has parent 5 and members 21 and 30, both members end up with 5 in parentField; if
// parent is COVAPIInvalidRecordID, the field is cleared. The table is left open on the last row
// moved, so callers must not count on its earlier position.
void TOVSiteGroupDetails::MoveChildren(TOVTable* table, const QString& parentField, const QString& token,
                                       int32_t group, int32_t parent) {
  // Members first, then moved through a fresh cursor: a walked-off cursor takes no edits.
  table->Close();
  table->Open();
  QList<int32_t> members;
  for (table->First(); !table->Eof(); table->Next()) {
    // The null test comes first, so a row without a parent is never compared by whatever number an
    // empty field yields.
    TField* field = table->FieldByName(parentField);
    if (!field->IsNull() && field->AsInteger() == group) members << table->GetRecordID();
  }
  table->Close();
  table->Open();
  for (int32_t member : members) {
    table->SetRecordID(member);
    table->Edit();
    if (parent == COVAPIInvalidRecordID)
      table->FieldByName(parentField)->Clear();
    else
      table->FieldByName(parentField)->SetAsInteger(parent);
    table->Post();
    if (Selector) Selector->NodeMoved(token, member, QString(), COVAPIInvalidRecordID);
  }
}

// The order matters: sites and child groups are moved to the parent before the group goes, so they
// do not point to a deleted record. Any answer but OK leaves everything untouched.
void TOVSiteGroupDetails::DeleteSiteGroup() {
  TOVTable& groups = *SiteGroupTable;
  if (!groups.Active() || groups.IsEmpty()) return;
  const QString code = groups.FieldByName(QStringLiteral("code"))->AsString();
  ComPtr<IOVIntlService> intl = GetIntlService();
  const QString question =
      intl ? intl->FmtMsg(SDeleteSiteGroup, VarArrayOf({OleVariant(code)})) : QStringLiteral("Delete '%1' site group?").arg(code);
  if (LocMessageDlg(question, mtConfirmation, {mbOK, mbCancel}, 0) != mrOk) return;
  // Id and parent are read now, because closing the table below loses the current record.
  const int32_t group = groups.GetRecordID();
  // A group without parent leaves its members without one.
  TField* parentField = groups.FieldByName(QStringLiteral("siteGroupParentP"));
  const int32_t parent = parentField->IsNull() ? COVAPIInvalidRecordID : parentField->AsInteger();
  MoveChildren(SiteLookupTable, QStringLiteral("siteGroupP"), kSiteKey, group, parent);
  MoveChildren(SiteGroupLookupTable, QStringLiteral("siteGroupParentP"), kSiteGroupKey, group, parent);
  // Reopened because child groups were changed through the other table on the same class; the
  // group must then be found again before it can be deleted.
  groups.Close();
  groups.Open();
  if (!groups.FindRecordID(group)) return;
  if (Selector) Selector->NodeDeleted(kSiteGroupKey, group);
  groups.Delete();
}

// Lets the user choose another parent in the add site dialog, opened on the current parent if
// there is one, and writes the choice to the group on display.
void TOVSiteGroupDetails::SiteGroupDBButtonEditButtonClick() {
  if (GetReadOnlyApplet() || !SiteGroupTable->Active() || SiteGroupTable->IsEmpty()) return;
  auto* dialog = TOVForm::Create<TOVAddSiteModalForm>(TOVContainedFormArgs{
      Text(SSelectSiteGroup), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  TField* parent = SiteGroupTable->FieldByName(QStringLiteral("siteGroupParentP"));
  dialog->DefaultKind = TOVAddSiteModalForm::SiteGroupKind;
  dialog->CodeFilter = SiteGroupTable->FieldByName(QStringLiteral("code"))->AsString();
  dialog->FocusKey = kSiteGroupKey;
  dialog->FocusID = parent->IsNull() ? COVAPIInvalidRecordID : parent->AsInteger();
  dialog->SetInitialChoice(parent->IsNull() ? 0 : 1);
  const bool ok = dialog->ShowModal() == mrOk;
  // The results are copied out before the dialog is closed, as its members must not be read
  // afterwards.
  const QString key = dialog->ParentKey;
  const int32_t chosen = dialog->ParentID;
  dialog->ContainedInterface()->Close();
  if (!ok) return;
  TOVTable& groups = *SiteGroupTable;
  // A description edit already under way is continued, and the Post below stores it together with
  // the new parent.
  if (groups.State() != dsEdit && groups.State() != dsInsert) groups.Edit();
  // A choice with another key leaves the parent as it was; the group key with an invalid id means
  // no parent.
  if (key == kSiteGroupKey) {
    if (chosen == COVAPIInvalidRecordID)
      parent->Clear();
    else
      parent->SetAsInteger(chosen);
  }
  groups.Post();
  if (Selector) Selector->NodeMoved(kSiteGroupKey, groups.GetRecordID(), QString(), COVAPIInvalidRecordID);
}
