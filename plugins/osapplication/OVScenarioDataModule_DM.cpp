/*
 * Builds five read-only tables on transactions and their operations from one list of specs, and
 * lists the users connected to a scenario. The registration creates the tables and sources;
 * Construct then adds fields, filters and links, so it relies on the members being set. The
 * current row of ScenarioTable selects the commits in SubTransactionTable, whose current row
 * selects the operations in OperationsTable. The scenario tables and the log tables are opened and
 * closed as separate groups.
 */
#include "plugins/osapplication/OVScenarioDataModule_DM.h"

#include <algorithm>

#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CO_Session.h"
#include "data/OVFieldNames_CMP.h"
#include "platform/vcl/Forms.h"

namespace {

using TTableMember = TOVTable* TOVScenarioDataModule::*;

// The pointer to member lets one loop create each table and store it in its own field of the
// module. A cacheSize of 0 keeps the table's default cache.
struct TScenarioTableSpec {
  TTableMember member;
  const char* name;
  const char* className;
  int cacheSize;
  QStringList fields;
};

const std::vector<TScenarioTableSpec>& ScenarioTableSpecs() {
  using M = TOVScenarioDataModule;
  static const std::vector<TScenarioTableSpec> specs = {
      {&M::ScenarioPickerTable, "ScenarioPickerTable", "_DBTransaction", 10,
       {"childrenPV.Count()", "ParentP", "IsVersion", "id", "ParentP.Name", "IsCommitted", "Name"}},
      {&M::ScenarioTable, "ScenarioTable", "_DBTransaction", 0,
       {"UserName", "StartDate", "ParentP", "Name", "IsVersion", "Description", "ParentP.Name", "IsPrivate",
        "IsProtected"}},
      {&M::ScenarioLookupTable, "ScenarioLookupTable", "_DBTransaction", 100,
       {"IsPrivate", "Name", "UserName", "IsProtected"}},
      {&M::SubTransactionTable, "SubTransactionTable", "_DBTransaction", 10,
       {"id", "Name", "StartDate", "UserName", "operationPV.Count()", "IsCommitted"}},
      {&M::OperationsTable, "OperationsTable", "_DBTrnOperation", 10, {"Name", "Args"}},
  };
  return specs;
}

const TFormResourceRegistration scenarioModuleResource(TOVScenarioDataModule::StaticClass(), [](TComponent& instance) {
  auto& module = static_cast<TOVScenarioDataModule&>(instance);
  for (const TScenarioTableSpec& spec : ScenarioTableSpecs()) {
    auto* table = MakeComponent<TOVTable>(module, QString::fromLatin1(spec.name));
    table->SetTableName(QString::fromLatin1(spec.className));
    table->SetUserDefinedFields(false);
    table->SetReadOnly(true);
    if (spec.cacheSize > 0) table->SetRecordCacheSize(spec.cacheSize);
    module.*spec.member = table;
  }
  module.ScenarioSource = MakeComponent<TDataSource>(module, QStringLiteral("ScenarioSource"));
  module.SubTransactionSource = MakeComponent<TDataSource>(module, QStringLiteral("SubTransactionSource"));
});

}  // namespace

// Private wins over protected: (true, true) gives 1, (false, true) gives 2 and (false, false)
// gives 3, the numbering of TOVNewScenario::Visibility.
int32_t VisibilityOf(bool isPrivate, bool isProtected) { return isPrivate ? 1 : isProtected ? 2 : 3; }

void TOVScenarioDataModule::Construct() {
  TOVDataModule::Construct();
  for (const TScenarioTableSpec& spec : ScenarioTableSpecs())
    for (const QString& field : spec.fields) (this->*spec.member)->AddFieldByName(field);
  // The picker is limited to versions that are not committed; the commits themselves appear in
  // SubTransactionTable.
  AddOVFilter(*ScenarioPickerTable, QStringLiteral("IsVersion"), ovapicoEqual, OleVariant(true));
  AddOVFilter(*ScenarioPickerTable, QStringLiteral("IsCommitted"), ovapicoEqual, OleVariant(false));
  ScenarioSource->SetDataSet(ScenarioTable);
  SubTransactionSource->SetDataSet(SubTransactionTable);
  SubTransactionTable->SetMasterSource(ScenarioSource);
  SubTransactionTable->SetIndexName(QStringLiteral("childrenPV"));
  // Under a scenario, its commits are the committed children (the others are scenarios).
  AddOVFilter(*SubTransactionTable, QStringLiteral("operationPV.Count()"), ovapicoGreater, OleVariant(int32_t(0)));
  // Together with the count filter above, this leaves out commits that hold no operations.
  AddOVFilter(*SubTransactionTable, QStringLiteral("IsCommitted"), ovapicoEqual, OleVariant(true));
  OperationsTable->SetMasterSource(SubTransactionSource);
  OperationsTable->SetIndexName(QStringLiteral("operationPV"));
  // Operations named Begin and Commit are kept out of the log, which leaves the changes made
  // between them.
  AddOVFilter(*OperationsTable, QStringLiteral("Name"), ovapicoNotEqual, OleVariant(QStringLiteral("Begin")));
  AddOVFilter(*OperationsTable, QStringLiteral("Name"), ovapicoNotEqual, OleVariant(QStringLiteral("Commit")));
}

void TOVScenarioDataModule::OpenScenarioTables() {
  for (TOVTable* table : {ScenarioPickerTable, ScenarioTable, ScenarioLookupTable}) table->Open();
}

void TOVScenarioDataModule::CloseScenarioTables() {
  for (TOVTable* table : {ScenarioPickerTable, ScenarioTable, ScenarioLookupTable}) table->Close();
}

void TOVScenarioDataModule::RefreshScenarioTables() {
  // Reopening the tables can set off handlers that ask for another refresh; such a nested call
  // returns at once.
  if (m_refreshing) return;
  m_refreshing = true;
  try {
    // The record id has to be read before closing, which loses the position. The invalid id stands
    // for a table that was not open, and then nothing is looked up again.
    const int32_t id = ScenarioTable->Active() ? ScenarioTable->GetRecordID() : COVAPIInvalidRecordID;
    CloseScenarioTables();
    OpenScenarioTables();
    if (id != COVAPIInvalidRecordID) ScenarioTable->FindRecordID(id);
  } catch (...) {
    // The flag is cleared on failure too, otherwise every later refresh would return at the guard.
    m_refreshing = false;
    throw;
  }
  m_refreshing = false;
}

void TOVScenarioDataModule::OpenLogTables() {
  // The master opens before its detail, and CloseLogTables goes the opposite way.
  SubTransactionTable->Open();
  OperationsTable->Open();
}

void TOVScenarioDataModule::CloseLogTables() {
  OperationsTable->Close();
  SubTransactionTable->Close();
}

int32_t TOVScenarioDataModule::Visibility(TOVTable& table) {
  // A closed or empty table has no row to read, so it counts as public.
  if (!table.Active() || table.IsEmpty()) return 3;
  return VisibilityOf(table.FieldByName(QStringLiteral("IsPrivate"))->AsBoolean(),
                      table.FieldByName(QStringLiteral("IsProtected"))->AsBoolean());
}

QString TOVScenarioDataModule::GetScenarioUsers(IOVSession* session, const QString& scenarioName,
                                                const QString& separator) {
  if (!session) return {};
  // A second session is connected with the scenario as its root transaction, so the caller's
  // session stays on its own.
  ComPtr<TOVSessionInterface> other = new TOVSessionInterface;
  QStringList users;
  try {
    // The caller's settings are assigned first, so that the scenario name set next is the one in
    // force at Connect.
    other->Assign_(session);
    other->Set_RootTransactionName(scenarioName);
    other->Connect();
    // The caller's own name is left out, as the second session may itself be listed under it. If
    // the caller is Ann and the list is Bob, Ann, Bob, Al, the separator ", " gives "Al, Bob".
    const QString own = session->Get_UserName();
    if (ComPtr<IOVStringList> list = other->GetConnectedUsers(false, false))
      for (int32_t i = 0; i < list->Get_Count(); ++i)
        if (const QString user = list->Get_Strings(i); user != own && !users.contains(user)) users << user;
  } catch (...) {
    // The session is disconnected on failure as well, and the error then goes on to the caller.
    other->Disconnect();
    throw;
  }
  other->Disconnect();
  users.sort();
  return users.join(separator);
}
