#pragma once
// The pieces the Forecasts and Customer Order Lines grids build their forms
// from: tables and fields from tables of paths, the grid and its columns,
// the cell lookups, the read-only presentation, filters of codes, and the
// keys of the current row.

#include <functional>
#include <initializer_list>

#include "plugins/demandmanagement/OVDemandPlanGridForm_FRM.h"
#include "services/mapper/OVMapperService_TLB.h"

class TColumn;
class TIniOut;
class TOVDBLookupDialog;
class TOVReportDBGrid;
class TPanel;

// Runs the action when the scope ends, however it ends.
struct TOVAtScopeEnd {
  std::function<void()> Action;
  ~TOVAtScopeEnd() {
    if (Action) Action();
  }
};

struct TOVDemandGridField {
  const char* Path;
  const char* Label;  // "" keeps the schema's
  bool Editable;
};

struct TOVDemandGridColumn {
  const char* Field;
  const char* Title;
  int Width;
  bool Tinted;
};

struct TOVLookupColumn {
  const char* Field;
  int Width;
};

TOVTable* MakeDemandTable(TComponent* owner, const QString& name, const QString& className);
TDataSource* MakeDataSource(TComponent* owner, const QString& name, TDataSet* dataSet);
// A read-only table of a cell lookup: cache 20, index when the schema has it.
TOVTable* MakeLookupTable(TComponent* owner, const QString& name, const QString& className, const QString& indexName);
// Opens the table when the schema has its class, clearing an index the schema lacks.
void OpenLookupTable(TOVTable* table);
TOVDBLookupDialog* MakeLookupDialog(TComponent* owner, const QString& name, TOVTable* table, const QString& caption,
                                    const QString& prompt, std::initializer_list<TOVLookupColumn> columns,
                                    int width = 300);
// Keeps the position and size of the dialogs for the current user.
TIniOut* MakeLookupIniOut(TComponent* owner, std::initializer_list<TOVDBLookupDialog*> dialogs);

// The fields of the paths the table's class has; a path the schema lacks is left out.
void AddDemandFields(TOVTable* table, const TOVDemandGridField* fields, size_t count);
template <size_t N>
void AddDemandFields(TOVTable* table, const TOVDemandGridField (&fields)[N]) {
  AddDemandFields(table, fields, N);
}
template <class F>
F* MakeCalcField(TComponent* owner, TOVTable* table, const QString& name) {
  auto* field = new F(owner);
  field->SetName(table->Name() + name);
  field->SetFieldName(name);
  field->SetFieldKind(fkCalculated);
  field->SetDataSet(table);
  return field;
}

// The multi-select editing grid of a demand table with its columns.
TOVReportDBGrid* MakeDemandGrid(TComponent* owner, QWidget* parent, const QString& name, TDataSource* source,
                                const TOVDemandGridColumn* columns, size_t count);
template <size_t N>
TOVReportDBGrid* MakeDemandGrid(TComponent* owner, QWidget* parent, const QString& name, TDataSource* source,
                                const TOVDemandGridColumn (&columns)[N]) {
  return MakeDemandGrid(owner, parent, name, source, columns, N);
}
TColumn* FindDemandColumn(TOVReportDBGrid* grid, const QString& fieldName);
void SelectDemandColumn(TOVReportDBGrid* grid, const QString& fieldName);
// The column hidden, and kept hidden in the column chooser whatever layout was stored.
void HideDemandColumn(TOVColumnChooserDialog* chooser, TOVReportDBGrid* grid, const QString& fieldName);

// Read-only: header (navigator, Duplicate) hidden and rows selected; else editing.
void ApplyDemandGridReadOnly(TPanel* header, TOVReportDBGrid* grid, bool readOnly);

// Equal conditions on the fields of the site, warehouse, item, project and
// planning item group codes that are not empty.
void AddCodeConditions(TOVTable* table, const TOVDemandFilterValues& filter, const QStringList& fields);

// Clears master and, when table is open, adds each key with its field's value (Null when null).
void PublishDemandKeys(IOVMasterData* master, TOVTable* table,
                       std::initializer_list<std::pair<const char*, const char*>> keys);

// The value mapped in domain (reversed: back from the server's); unchanged
// without a mapper or when the mapper holds no couple for it.
OleVariant MapValue(IOVMapper* mapper, const QString& domain, const OleVariant& value, bool reverse = false);

// Seconds the planned date moved after the previous one; 0 when a date is missing.
int32_t LatenessIncrease(TField* planned, TField* previous);
