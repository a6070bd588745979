/*
 * Supplies the lists offered for component settings and converts ordinal settings to and from
 * text. The name functions cast the component, follow its proxies one link at a time and copy the
 * server's list, giving an empty list when the cast or a link fails. The table functions narrow
 * such names by field and class descriptions, while the link functions filter a module's
 * components through Unlinked. Text and value functions come in pairs that share the same
 * constants, so a text shown can be read back; TOVLocaleIDValues also keeps the enumerated locales
 * between calls.
 */
#include "devtools/OVPropertyValues.h"

#include <cmath>

#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CMP_Proxy.h"
#include "data/OVDataSet_CMP_Services.h"
#include "data/OVDataSet_CMP_Transaction.h"
#include "foundation/OVDateFunc_UNT.h"
#include "pickers/OVDBGridPicker_CMP.h"
#include "platform/os/OVLocaleInfo_O.h"
#include "platform/vcl/DBLinks.h"

namespace {

// A null list gives no strings, since the loop condition tests it before asking for the count.
QStringList Strings(const ComPtr<IOVStringList>& list) {
  QStringList strings;
  for (int32_t i = 0; list && i < list->Get_Count(); ++i) strings << list->Get_Strings(i);
  return strings;
}

const QString kSystemDefault = QStringLiteral("(System Default)");
const QString kUserDefault = QStringLiteral("(User Default)");
// The position in this list is the stored value: "ovsvProtected" stands at index 2 and is stored
// as 2. Reordering the entries would change what existing values mean.
const QStringList kVisibilities = {QString(), QStringLiteral("ovsvPrivate"), QStringLiteral("ovsvProtected"),
                                   QStringLiteral("ovsvPublic")};

// The names of the components of class C that module owns and that none of edited is linked to.
template <class C, class Edited, class Linked>
QStringList Unlinked(TComponent& module, const std::vector<TComponent*>& edited, Linked linked) {
  QStringList names;
  for (int i = 0; i < module.ComponentCount(); ++i) {
    // Components of other classes yield nullptr and are skipped.
    auto* candidate = dynamic_cast<C*>(module.Components(i));
    if (!candidate) continue;
    bool isLinked = false;
    // One linked component is enough to drop the candidate, so with several edited at once only
    // names acceptable to all of them remain. Edited components that are not of class Edited
    // exclude nothing.
    for (TComponent* component : edited)
      if (auto* typed = dynamic_cast<Edited*>(component); typed && linked(*typed, candidate)) isLinked = true;
    if (!isLinked) names << candidate->Name();
  }
  return names;
}

}  // namespace

QStringList OVDatabaseNameValues(TComponent* component) {
  auto* database = dynamic_cast<TOVDatabase*>(component);
  const ComPtr<IOVSchema> schema = database ? database->GetSchema() : ComPtr<IOVSchema>();
  return schema ? Strings(schema->Get_DatabaseNames()) : QStringList();
}

// Each link is fetched only if the one before it exists; a transaction without a session, for
// example, leaves session, database and schema null and gives an empty list.
QStringList OVDBServiceNameValues(TComponent* component) {
  auto* service = dynamic_cast<TOVDBService*>(component);
  const ComPtr<IOVTransaction> transaction = service ? service->GetTransaction() : ComPtr<IOVTransaction>();
  const ComPtr<IOVSession> session = transaction ? transaction->Get_Session() : ComPtr<IOVSession>();
  const ComPtr<IOVDatabase> database = session ? session->Get_Database() : ComPtr<IOVDatabase>();
  const ComPtr<IOVSchema> schema = database ? database->Get_Schema() : ComPtr<IOVSchema>();
  return schema ? Strings(schema->Get_DBServiceNames()) : QStringList();
}

QStringList OVRootTransactionNameValues(TComponent* component) {
  auto* session = dynamic_cast<TOVSession*>(component);
  const ComPtr<IOVDatabase> database = session ? session->GetDatabase() : ComPtr<IOVDatabase>();
  return database ? Strings(database->Get_RootTransactionNames()) : QStringList();
}

QStringList OVSchemaNameValues(TComponent* component) {
  auto* schema = dynamic_cast<TOVSchema*>(component);
  const ComPtr<IOVServer> server = schema ? schema->GetServer() : ComPtr<IOVServer>();
  return server ? Strings(server->Get_SchemaNames()) : QStringList();
}

QStringList OVSchemaVersionValues(TComponent* component) {
  auto* schema = dynamic_cast<TOVSchema*>(component);
  // Without a schema name there is nothing to ask for, so the server is not fetched at all.
  if (!schema || schema->SchemaName().isEmpty()) return {};
  const ComPtr<IOVServer> server = schema->GetServer();
  return server ? Strings(server->Get_SchemaVersions(schema->SchemaName())) : QStringList();
}

QStringList OVSignalNameValues(TComponent* component) {
  auto* signal = dynamic_cast<TOVSignal*>(component);
  const ComPtr<IOVSession> session = signal ? signal->GetSession() : ComPtr<IOVSession>();
  return session ? Strings(session->Get_SignalNames()) : QStringList();
}

void OVSetSchemaName(TOVSchema& schema, const QString& name) {
  // The name has to be set first, because OVSchemaVersionValues reads it back from the schema to
  // ask for the versions.
  schema.SetSchemaName(name);
  const QStringList versions = OVSchemaVersionValues(&schema);
  if (!versions.isEmpty()) schema.SetVersion(versions.front());
}

QStringList OVMasterFieldValues(TComponent* component) {
  auto* table = dynamic_cast<TOVTable*>(component);
  // The master counts only if it is itself a TOVTable, as the field descriptions come from that
  // class.
  auto* master = table ? dynamic_cast<TOVTable*>(table->GetMasterTable()) : nullptr;
  if (!master) return {};
  QStringList names;
  for (int i = 0; i < master->FieldCount(); ++i) {
    const QString name = master->Fields()[i]->FieldName();
    const OAFieldDescription* description = master->FindFieldDescription(name);
    if (!description) {
      const QString message = QStringLiteral("Unknown field '%1'").arg(name);
      // The message starts with the master's name when it has one: "Orders: Unknown field 'X'" for
      // a master named Orders, otherwise just "Unknown field 'X'".
      throw EOVDatabaseError(master->Name().isEmpty() ? message : master->Name() + QStringLiteral(": ") + message);
    }
    // The id description is recognised by its address. For others, IsRealFieldDescription is
    // tested before type is read, and only references qualify.
    if (description == COVIDFieldDescriptionP ||
        (IsRealFieldDescription(description) && description->type == OA_TYPE_REFERENCE))
      names << name;
  }
  return names;
}

QStringList OVTableNameValues(TComponent* component) {
  auto* table = dynamic_cast<TOVTable*>(component);
  if (!table) return {};
  const ComPtr<IOVSession> session = table->GetTransaction()->Get_Session();
  if (!session) return {};
  // Stays nullptr unless the table has both a master and an index name; names are then not
  // narrowed by an index.
  const OAFieldDescription* index = nullptr;
  if (table->GetMasterTable() && !table->IndexName().isEmpty()) {
    // The index is defined on the master's class, so it is looked up with that class's id and not
    // with the table's own.
    const int32_t masterClassID = session->GetClassID(table->MasterClassName());
    index = session->GetIndexDescription(masterClassID, table->IndexName());
  }
  const QStringList names = Strings(session->Get_TableNames());
  if (!IsLibraryFieldDescription(index)) return names;
  // relatedClass is the class the index leads to; a name is kept below only if the session reports
  // its class as a subclass of it. This asks the session about every name in turn.
  const int32_t indexClassID = session->GetClassID(ConvertAPIStringToWideString(index->relatedClass));
  QStringList offered;
  for (const QString& name : names)
    if (session->IsSubClassOf(indexClassID, session->GetClassID(name))) offered << name;
  return offered;
}

QStringList OVGridPickerKeyFieldValues(TComponent* component) {
  auto* picker = dynamic_cast<TOVDBGridPicker*>(component);
  // A picker without a data source passes nullptr on, which OVDataSetFieldNames answers with an
  // empty list.
  TDataSet* dataSet = picker && picker->GetDatasource() ? picker->GetDatasource()->DataSet() : nullptr;
  return OVDataSetFieldNames(dataSet);
}

QStringList OVDataSetFieldNames(TDataSet* dataSet) {
  if (!dataSet) return {};
  QStringList names;
  if (dataSet->FieldCount() > 0) {
    for (int i = 0; i < dataSet->FieldCount(); ++i) names << dataSet->Fields()[i]->FieldName();
  } else {
    // With no field objects the names come from the definitions, which Update() brings up to date
    // before they are counted.
    dataSet->FieldDefs().Update();
    for (int i = 0; i < dataSet->FieldDefs().Count(); ++i) names << dataSet->FieldDefs().Items(i)->Name();
  }
  names.sort(Qt::CaseInsensitive);
  return names;
}

// Data sources already linked to an edited table are left out, since following one would make the
// table depend on itself.
QStringList OVMasterSourceValues(TComponent& module, const std::vector<TComponent*>& edited) {
  return Unlinked<TDataSource, TOVTable>(module, edited,
                                         [](TOVTable& table, TDataSource* source) { return table.IsLinkedTo(source); });
}

QStringList OVParentTransactionValues(TComponent& module, const std::vector<TComponent*>& edited) {
  return Unlinked<TOVBaseTransaction, TOVReadWriteTransaction>(
      module, edited,
      [](TOVReadWriteTransaction& transaction, TOVBaseTransaction* parent) { return transaction.IsLinkedTo(parent); });
}

QString OVDurationText(int32_t seconds) {
  return seconds == COVAPIInvalidDuration ? QString() : DurationToStr(seconds, 2, ovduAuto);
}

int32_t OVDurationValue(const QString& text) {
  if (text.trimmed().isEmpty()) return COVAPIInvalidDuration;
  // The fraction is cut off, not rounded: 90.7 seconds become 90, and 0.4 becomes 0, which the
  // next line turns into COVAPIInvalidDuration.
  const auto seconds = int32_t(std::trunc(StrToDuration(text, ovduSec)));
  return seconds == 0 ? COVAPIInvalidDuration : seconds;
}

QStringList OVScenarioVisibilityValues() { return kVisibilities; }

QString OVScenarioVisibilityText(int32_t value) {
  // Values outside 0 to 3, such as -1 or 4, show as an empty text, the same as 0.
  return value >= 0 && value < kVisibilities.size() ? kVisibilities[value] : QString();
}

int32_t OVScenarioVisibilityValue(const QString& text) {
  // Starts at 1 because entry 0 is the empty text, which the fallback already covers. "OVSVPUBLIC"
  // gives 3, an unknown word 0.
  for (int32_t value = 1; value < kVisibilities.size(); ++value)
    if (text.compare(kVisibilities[value], Qt::CaseInsensitive) == 0) return value;
  return 0;
}

const std::vector<int32_t>& TOVLocaleIDValues::LocaleIDs() {
  if (!m_localeIDs) {
    // Created before the enumeration so that the callback can append to it. The list then counts
    // as read even if it stays empty, and later calls do not enumerate again.
    m_localeIDs.emplace();
    EnumInstalledLocales([this](const QString& hexId) {
      bool ok = false;
      // The ids arrive as hexadecimal text: "0409" becomes 1033. One that does not parse is left
      // out.
      const int32_t id = hexId.toInt(&ok, 16);
      if (ok) m_localeIDs->push_back(id);
    });
  }
  return *m_localeIDs;
}

QString TOVLocaleIDValues::Text(int32_t localeId) const {
  // The defaults are tested first because they have texts of their own; this needs no enumeration,
  // so the method can be const.
  if (localeId == LOCALE_SYSTEM_DEFAULT) return kSystemDefault;
  if (localeId == LOCALE_USER_DEFAULT) return kUserDefault;
  return GetLocaleLanguageName(localeId);
}

QStringList TOVLocaleIDValues::Values() {
  QStringList values = {kSystemDefault, kUserDefault};
  // Locales that share a language name appear once each, and Value resolves that name to the first
  // of them.
  for (int32_t id : LocaleIDs()) values << GetLocaleLanguageName(id);
  return values;
}

int32_t TOVLocaleIDValues::Value(const QString& text) {
  if (text.compare(kSystemDefault, Qt::CaseInsensitive) == 0) return LOCALE_SYSTEM_DEFAULT;
  if (text.compare(kUserDefault, Qt::CaseInsensitive) == 0) return LOCALE_USER_DEFAULT;
  for (int32_t id : LocaleIDs())
    if (text.compare(GetLocaleLanguageName(id), Qt::CaseInsensitive) == 0) return id;
  // An unknown name is not an error: it falls back to the user default, so a mistyped language
  // shows as "(User Default)" after the panel reloads.
  return LOCALE_USER_DEFAULT;
}
