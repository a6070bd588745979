#pragma once
// The values the workbench's property panel offers for the settings of the
// data components: names the connected object server reports, the fields and
// classes a table may follow, the components a table or transaction may link
// to without a cycle, and the texts of locale ids, scenario visibilities and
// durations. A missing link between components or proxies gives no values;
// failed proxy calls and the table's own errors raise.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "ovdevtools_export.h"

class TComponent;
class TDataSet;
class TOVSchema;

// ---- Names the server reports, from the component's proxies
// TOVDatabase: its schema's database names.
OVDEVTOOLS_EXPORT QStringList OVDatabaseNameValues(TComponent* component);
// TOVDBService: the schema of its transaction's session's database; its service names.
OVDEVTOOLS_EXPORT QStringList OVDBServiceNameValues(TComponent* component);
// TOVSession: its database's root transaction names.
OVDEVTOOLS_EXPORT QStringList OVRootTransactionNameValues(TComponent* component);
// TOVSchema: its server's schema names.
OVDEVTOOLS_EXPORT QStringList OVSchemaNameValues(TComponent* component);
// TOVSchema: its server's versions of its SchemaName; none while that is empty.
OVDEVTOOLS_EXPORT QStringList OVSchemaVersionValues(TComponent* component);
// TOVSignal: its session's signal names.
OVDEVTOOLS_EXPORT QStringList OVSignalNameValues(TComponent* component);
// Sets SchemaName, then Version to the first version the server has of it (kept without one).
OVDEVTOOLS_EXPORT void OVSetSchemaName(TOVSchema& schema, const QString& name);

// ---- What a table may follow
// The fields of the table's master table that are "id" or foreign keys, in
// field order; raises for a master field its class does not describe.
OVDEVTOOLS_EXPORT QStringList OVMasterFieldValues(TComponent* component);
// The class names of the session; for a detail with an IndexName only the
// classes descending from the class that index of the master's class leads to.
OVDEVTOOLS_EXPORT QStringList OVTableNameValues(TComponent* component);
// The field names of the data set of a grid picker's data source, sorted.
OVDEVTOOLS_EXPORT QStringList OVGridPickerKeyFieldValues(TComponent* component);
// A dataset's field names, sorted: its fields, or a closed one's field definitions
// when it has no persistent fields; none without a dataset.
OVDEVTOOLS_EXPORT QStringList OVDataSetFieldNames(TDataSet* dataSet);

// ---- Links without a cycle, among the components owned by module
// The data sources none of the edited tables is linked to (no table its own master).
OVDEVTOOLS_EXPORT QStringList OVMasterSourceValues(TComponent& module, const std::vector<TComponent*>& edited);
// The transactions none of the edited transactions is linked to (no cycle of parents).
OVDEVTOOLS_EXPORT QStringList OVParentTransactionValues(TComponent& module, const std::vector<TComponent*>& edited);

// ---- Texts of ordinal settings
// Empty for COVAPIInvalidDuration, else the seconds with 2 decimals in the automatic unit.
OVDEVTOOLS_EXPORT QString OVDurationText(int32_t seconds);
// Seconds (default unit) truncated to whole ones; COVAPIInvalidDuration for an
// empty text or zero; raises for a text that is no duration.
OVDEVTOOLS_EXPORT int32_t OVDurationValue(const QString& text);

// The empty text, "ovsvPrivate", "ovsvProtected", "ovsvPublic" (0 to 3).
OVDEVTOOLS_EXPORT QStringList OVScenarioVisibilityValues();
OVDEVTOOLS_EXPORT QString OVScenarioVisibilityText(int32_t value);
// Ignoring case; 0 for any other text.
OVDEVTOOLS_EXPORT int32_t OVScenarioVisibilityValue(const QString& text);

// The locale ids of the machine, read at the first need and kept.
class OVDEVTOOLS_EXPORT TOVLocaleIDValues {
 public:
  // "(System Default)" for 2048, "(User Default)" for 1024, else the language name.
  QString Text(int32_t localeId) const;
  // The two defaults, then the language name of every installed locale.
  QStringList Values();
  // Ignoring case: the defaults, else the first locale of that language
  // name; 1024 for a name no installed locale has.
  int32_t Value(const QString& text);
  const std::vector<int32_t>& LocaleIDs();

 private:
  std::optional<std::vector<int32_t>> m_localeIDs;
};
