/*
 * Holds four linked tables in two pairs: the groups with the items of the current group, and the
 * item picked outside with its links to groups. Within a pair the detail follows its master
 * through a data source, so masters are opened before details and closed after them. The selection
 * pair works in LinkTransaction, while the group pair keeps the module's usual transaction. A
 * subclass extends Construct, after which OpenDataSets, RefreshDataSets and ChangeSelectedItem may
 * be used. Opening and refreshing report errors in a box, whereas ChangeSelectedItem passes them
 * on to its caller.
 */
#include "plugins/materialmanagement/OVItemGroupMembers_DM.h"

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVAPI_UNT.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/Forms.h"

namespace item_group_members_dm {

constexpr int32_t SIGWarehouseSKUItem = 16111, SIGWarehouseItemFamily = 16112;
const QString kIGClassTypeDomain = QStringLiteral("U_TBOClassType");

const TFormResourceRegistration itemGroupMembersModuleResource(TOVItemGroupMembersDataModule::StaticClass(),
                                                               [](TComponent& instance) {
  auto& m = static_cast<TOVItemGroupMembersDataModule&>(instance);
  // A cacheSize of 0 leaves the table's own default in place; the group tables ask for 20 records.
  auto table = [&m](const char* name, int cacheSize) {
    auto* made = MakeComponent<TOVTable>(m, QString::fromLatin1(name));
    if (cacheSize > 0) made->SetRecordCacheSize(cacheSize);
    return made;
  };
  auto source = [&m](const char* name, TDataSet* dataSet) {
    auto* made = MakeComponent<TDataSource>(m, QString::fromLatin1(name));
    made->SetDataSet(dataSet);
    return made;
  };
  m.SelectionMasterTable_ = table("SelectionMasterTable_", 0);
  m.SelectionMasterTable_->SetTableName(QStringLiteral("BOWarehouseItem"));
  m.SelectionMasterTable_->SetAutoCommit(true);
  m.SelectionMasterDS = source("SelectionMasterDS", m.SelectionMasterTable_);
  // SelectionDetailTable_ and MasterTable_ get no table name here, so a subclass has to supply one
  // before OpenDataSets runs.
  m.SelectionDetailTable_ = table("SelectionDetailTable_", 0);
  m.MasterTable_ = table("MasterTable_", 20);
  m.MasterTable_->SetUserDefinedFields(true);
  m.MasterDS = source("MasterDS", m.MasterTable_);
  m.DetailTable_ = table("DetailTable_", 20);
  m.DetailTable_->SetTableName(QStringLiteral("BOWarehouseItem"));
});

}  // namespace item_group_members_dm

using namespace item_group_members_dm;

// An exception leaving a destructor would end the program, so errors from closing are swallowed
// here.
TOVItemGroupMembersDataModule::~TOVItemGroupMembersDataModule() {
  try {
    CloseDataSets();
  } catch (...) {
  }
}

TField* TOVItemGroupMembersDataModule::AddField(TOVTable& table, const char* name, bool readOnly) {
  TField* field = table.AddFieldByName(QString::fromLatin1(name));
  if (readOnly) field->SetReadOnly(true);
  return field;
}

void TOVItemGroupMembersDataModule::Construct() {
  TOVDataModule::Construct();
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVMapperService> mappers = browser ? QueryTo<IOVMapperService>(browser.get()) : nullptr;
  TypeStatusMapper = mappers ? mappers->GetMapper(QStringLiteral("TypeStatusMapper")) : nullptr;

  // The selected item's changes are committed at once, apart from the
  // applet's own changes: its tables work in a transaction of the session's own.
  LinkTransaction = MakeComponent<TOVTransaction>(*this, QStringLiteral("LinkTransaction"));
  // Without a session the transaction stays without a parent, but the selection tables are still
  // put into it below.
  if (ComPtr<IOVSession> session = GetSession()) LinkTransaction->SetParentTransaction(session->Get_RootTransaction().get());
  for (TOVTable* table : {SelectionMasterTable_, SelectionDetailTable_}) table->SetTransaction_(LinkTransaction);
  AddField(*SelectionMasterTable_, "id", true);
  AddField(*SelectionMasterTable_, "uniqueCode");
  SelectionMasterTable_->OnPostError = [this](TDataSet* d, EDatabaseError& e, TDataAction& a) { Table_PostError(d, e, a); };

  // The link rows shown are those of the selection master's current record, so moving that table
  // changes what this one holds.
  SelectionDetailTable_->SetMasterSource(SelectionMasterDS);
  SelectionDetailTable_->SetIndexName(QStringLiteral("warehouseItemGroupPV"));
  AddField(*SelectionDetailTable_, "id", true);

  TOVTable& detail = *DetailTable_;
  // Calculated once per fetched record, not on every field change.
  for (TOVTable* table : {MasterTable_, DetailTable_}) table->SetAutoCalcFields(false);
  detail.SetMasterSource(MasterDS);
  detail.SetIndexName(QStringLiteral("warehouseItemPV"));
  AddField(detail, "id", true);
  AddField(detail, "code");
  // Not stored in the database: DetailTable_CalcFields fills it from cls, which is why cls must be
  // among the fields too.
  AddCalculated<TStringField>(detail, "calculated_level")->SetSize(50);
  for (const char* name : {"siteP.code", "siteP.description", "warehouseP.code", "description"}) AddField(detail, name);
  AddField(detail, "cls", true);
  for (const char* name : {"[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code", "uniqueCode"})
    AddField(detail, name);
  detail.OnCalcFields = [this](TDataSet* d) { DetailTable_CalcFields(d); };
  // Each master stands before its detail. A table added by a subclass has to keep that order,
  // since opening and refreshing walk this list from the front.
  OpenOrder = {SelectionMasterTable_, SelectionDetailTable_, MasterTable_, DetailTable_};
}

// Catches the VCL-style Exception and std::exception; anything else passes through to the caller.
// The operation is not rolled back, so steps done before the error remain.
bool TOVItemGroupMembersDataModule::Guarded(const std::function<void()>& operation) {
  try {
    operation();
    return true;
  } catch (const Exception& error) {
    LocMessageDlg(error.Message(), mtInformation, {mbOK}, 0);
  } catch (const std::exception& error) {
    LocMessageDlg(QString::fromUtf8(error.what()), mtInformation, {mbOK}, 0);
  }
  return false;
}

// Tables already open are skipped, so repeated calls do no harm. The first failure ends the loop:
// if MasterTable_ fails, both selection tables stay open and DetailTable_ is not tried.
void TOVItemGroupMembersDataModule::OpenDataSets() {
  Guarded([this] {
    for (TOVTable* table : OpenOrder)
      if (!table->Active()) table->Open();
  });
}

void TOVItemGroupMembersDataModule::RefreshDataSets() {
  Guarded([this] {
    for (TOVTable* table : OpenOrder)
      if (table->Active()) table->Refresh();
  });
}

void TOVItemGroupMembersDataModule::CloseDataSets() {
  // The pointers are tested because the destructor also comes here, and they are null until the
  // form resource has been applied.
  for (TOVTable* table : {DetailTable_, MasterTable_, SelectionDetailTable_, SelectionMasterTable_})
    if (table) table->Close();
}

int32_t TOVItemGroupMembersDataModule::SelectedItemID() const {
  TOVTable& t = *SelectionMasterTable_;
  return t.Active() && !t.IsEmpty() ? t.GetRecordID() : COVAPIInvalidRecordID;
}

int32_t TOVItemGroupMembersDataModule::GroupID() const {
  TOVTable& t = *MasterTable_;
  // A group being inserted has no record id of its own yet, so it counts as no group.
  return t.Active() && !t.IsEmpty() && t.State() != dsInsert ? t.GetRecordID() : COVAPIInvalidRecordID;
}

bool TOVItemGroupMembersDataModule::DetailHolds(int32_t item) {
  TOVTable& t = *DetailTable_;
  return item != COVAPIInvalidRecordID && t.Active() && !t.IsEmpty() && t.FindRecordID(item);
}

// The caller's change sets fields or link rows while the selection master is in edit state. An
// edit already under way is joined, not restarted, and is posted together with the change.
void TOVItemGroupMembersDataModule::ChangeSelectedItem(const std::function<void()>& change) {
  TOVTable& selection = *SelectionMasterTable_;
  if (!IsEditMode(selection.State())) selection.Edit();
  try {
    change();
    // A post without changed fields writes nothing; the change is committed all the same.
    const bool changed = selection.Modified();
    // Modified had to be read before this line, because posting ends the edit and resets it.
    selection.Post();
    if (!changed) selection.PerformAutoCommit();
  } catch (...) {
    // Table_PostError may have cancelled the edit already, so the state is tested before
    // cancelling.
    if (IsEditMode(selection.State())) selection.Cancel();
    throw;
  }
}

// Turns the stored cls value back into a class type and then into a localized text. Type 43 gives
// message 16111, and any other type, say 17, gives 16112. Without a mapper the stored value is
// compared as it is; without the language service the text stays empty.
void TOVItemGroupMembersDataModule::DetailTable_CalcFields(TDataSet* dataSet) {
  TField* cls = dataSet->FieldByName(QStringLiteral("cls"));
  const int32_t type = TypeStatusMapper
                           ? TypeStatusMapper->ReverseMap(OleVariant(kIGClassTypeDomain), OleVariant(cls->AsInteger())).ToInteger()
                           : cls->AsInteger();
  QString text;
  if (ComPtr<IOVIntlService> intl = GetIntlService())
    text = intl->GetResMsg(type == 43 ? SIGWarehouseSKUItem : SIGWarehouseItemFamily);
  dataSet->FieldByName(QStringLiteral("calculated_level"))->SetAsString(text);
}

// The failed edit is dropped first, so the table is back in browse state when daFail lets the
// error reach the code that posted.
void TOVItemGroupMembersDataModule::Table_PostError(TDataSet*, EDatabaseError&, TDataAction& action) {
  SelectionMasterTable_->Cancel();
  action = daFail;
}
