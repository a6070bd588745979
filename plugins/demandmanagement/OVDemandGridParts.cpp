// The forecast and customer order line grids and the parts they share.
//
// - `TOVForecastGridForm` (`OVForecastGrid_FRM`, page 0) and `TOVCOLineGridForm` (`OVCOLineGrid_FRM`, page 1), with
//   `OVDemandGridParts` (tables from field-path tables a schema may lack, the grid with tinted columns, cell
//   lookups over read-only tables with `TIniOut` positions, read-only presentation, code conditions, published row
//   keys). On the settled notification each rebuilds its filter (`TOVDemandFilterValues` of the base: equal bounds
//   give one equality, the lateness lower bound alone also a not-null condition; lines filter committed date,
//   requested date, committed-date lateness, ship-to customer, order and a status OR group, no ticked status
//   matching no line), drops its master link on "DDC_MasterConnectionClosing", selects all on its index, takes the
//   drill-down mode (warehouse item by "orderPV" on `dueDate` for "ConstraintMode" 1 and 2, else `actualDate`,
//   [StartDate, EndDate); supply transaction by "demandOrderPV", Insert and Delete refused until the master
//   connection closes; demand transaction id), opens its tables (`ApplyBuyerPlannerLink`: a buyer/planner code
//   links "warehouseItemPV.orderPV", none drops only a buyer/planner link) and publishes its row keys once at the
//   end.
// - Forecasts are added (question 13673 on the actual plan; site, warehouse and item chosen only while inserting),
//   duplicated and edited. Lines too: each table state sets the button and read-only flag of the item, customer,
//   order, date and quantity columns; on a "KTV" schema the current line's status decides Committed Date, Quantity,
//   Status (a pick list of the texts of 2, 3 and 5, set back through the value list) and Priority. Cell buttons
//   open lookups over sites, warehouses (of the line's site, or all and then the site from the warehouse),
//   stock-keeping items (of the line's warehouse, its site's warehouses, or all, bringing what the line lacks),
//   customers and orders, or the date dialog; a site or warehouse other than the line's clears what depends on it.
//   Browsing, the Order Code button drills down into the Customer Orders verb (context 107) once, then activates
//   that detail. Duplicate copies all but the code, status, consumption type, unit and descriptions, after question
//   13673 on the actual plan; a new line's due date is today while its column shows. A post the server refuses
//   shows its reason once, then aborts and stays in edit.

#include "plugins/demandmanagement/OVDemandGridParts.h"

#include <cmath>

#include "charts/OVReportDBGrid_CMP.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/extras/IniOut.h"

namespace {

// The fixed background of the tinted columns.
constexpr TColor TintColor = TColor(0x00E6E6E6);

}  // namespace

TOVTable* MakeDemandTable(TComponent* owner, const QString& name, const QString& className) {
  auto* table = new TOVTable(owner);
  table->SetName(name);
  table->SetTableName(className);
  table->SetRecordCacheSize(20);
  table->SetUserDefinedFields(true);
  return table;
}

TDataSource* MakeDataSource(TComponent* owner, const QString& name, TDataSet* dataSet) {
  auto* source = new TDataSource(owner);
  source->SetName(name);
  source->SetDataSet(dataSet);
  return source;
}

TOVTable* MakeLookupTable(TComponent* owner, const QString& name, const QString& className, const QString& indexName) {
  auto* table = new TOVTable(owner);
  table->SetName(name);
  table->SetTableName(className);
  table->SetIndexName(indexName);
  table->SetRecordCacheSize(20);
  table->SetReadOnly(true);
  return table;
}

void OpenLookupTable(TOVTable* table) {
  ComPtr<IOVSession> session = table->Session();
  if (!session || session->GetClassID(table->TableName()) == COVAPIInvalidClassID) return;
  if (!table->IndexName().isEmpty() && !table->IsIndexValid(table->IndexName())) table->SetIndexName(QString());
  table->Open();
}

TOVDBLookupDialog* MakeLookupDialog(TComponent* owner, const QString& name, TOVTable* table, const QString& caption,
                                    const QString& prompt, std::initializer_list<TOVLookupColumn> columns, int width) {
  auto* dialog = new TOVDBLookupDialog(owner);
  dialog->SetName(name);
  dialog->Set_DialogCaption(caption);
  dialog->Set_PromptCaption(prompt);
  dialog->Set_OkCaption(QStringLiteral("&OK"));
  dialog->Set_CancelCaption(QStringLiteral("&Cancel"));
  for (const TOVLookupColumn& spec : columns) {
    TColumn* column = dialog->Get_Columns().Add();
    column->SetFieldName(QString::fromLatin1(spec.Field));
    column->SetWidth(spec.Width);
  }
  dialog->Get_Columns().SetState(csCustomized);
  dialog->Set_KeyFieldName(QStringLiteral("code"));
  dialog->Set_ReadOnly(true);
  dialog->Set_ScreenCenter(false);
  dialog->Set_BorderStyle(bsSizeToolWin);
  dialog->Set_DlgWidth(width);
  dialog->Set_AutoLocate(true);
  dialog->Set_DataSet(table);
  return dialog;
}

TIniOut* MakeLookupIniOut(TComponent* owner, std::initializer_list<TOVDBLookupDialog*> dialogs) {
  auto* ini = new TIniOut(owner);
  ini->SetName(QStringLiteral("IniOut"));
  ini->SetRegistryRoot(HKEY_CURRENT_USER);
  for (TOVDBLookupDialog* dialog : dialogs)
    for (const char* bound : {"DlgLeft;50", "DlgTop;50", "DlgWidth;420", "DlgHeight;400"})
      ini->Items().Add(QStringLiteral("%1;%2;;;0;0").arg(dialog->Name(), QString::fromLatin1(bound)));
  return ini;
}

void AddDemandFields(TOVTable* table, const TOVDemandGridField* fields, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const QString path = QString::fromLatin1(fields[i].Path);
    TField* field = nullptr;
    try {
      field = table->AddFieldByName(path);
    } catch (const std::exception&) {
      continue;  // not in this schema
    }
    if (!field) continue;
    if (*fields[i].Label) field->SetDisplayLabel(QString::fromLatin1(fields[i].Label));
    field->SetReadOnly(!fields[i].Editable);
  }
}

TOVReportDBGrid* MakeDemandGrid(TComponent* owner, QWidget* parent, const QString& name, TDataSource* source,
                                const TOVDemandGridColumn* columns, size_t count) {
  auto* grid = MakeControl<TOVReportDBGrid>(owner, parent, name);
  grid->SetAlign(alClient);
  grid->SetDataSource(source);
  grid->SetOptions(TDBGridOptions{dgEditing, dgAlwaysShowEditor, dgTitles, dgIndicator, dgColumnResize, dgColLines,
                                  dgRowLines, dgTabs, dgConfirmDelete, dgCancelOnExit, dgMultiSelect});
  for (size_t i = 0; i < count; ++i) {
    TColumn* column = grid->Columns().Add();
    column->SetFieldName(QString::fromLatin1(columns[i].Field));
    column->Title().SetCaption(QString::fromLatin1(columns[i].Title));
    column->SetWidth(columns[i].Width);
    if (columns[i].Tinted) column->SetColor(TintColor);
  }
  grid->Columns().SetState(csCustomized);
  return grid;
}

TColumn* FindDemandColumn(TOVReportDBGrid* grid, const QString& fieldName) {
  for (int i = 0; i < grid->Columns().Count(); ++i)
    if (grid->Columns().Items(i)->FieldName() == fieldName) return grid->Columns().Items(i);
  return nullptr;
}

void SelectDemandColumn(TOVReportDBGrid* grid, const QString& fieldName) {
  if (TColumn* column = FindDemandColumn(grid, fieldName)) grid->SetSelectedIndex(column->Index());
}

void HideDemandColumn(TOVColumnChooserDialog* chooser, TOVReportDBGrid* grid, const QString& fieldName) {
  if (TColumn* column = FindDemandColumn(grid, fieldName)) column->SetVisible(false);
  if (chooser->DBGridLinks().Count() == 0) return;
  TOVDBGridLink* link = chooser->DBGridLinks().Get_DBGridLink(0);
  if (TOVColumnLink* column = link->ColumnLinks().Get_ColumnLinkByFieldName(fieldName)) {
    column->Set_Visible(false);
    column->SetUserOptions({});
  }
}

void ApplyDemandGridReadOnly(TPanel* header, TOVReportDBGrid* grid, bool readOnly) {
  header->SetVisible(!readOnly);
  TDBGridOptions options = grid->Options() - TDBGridOptions{dgEditing, dgAlwaysShowEditor, dgRowSelect};
  options = options + (readOnly ? TDBGridOptions{dgRowSelect} : TDBGridOptions{dgEditing, dgAlwaysShowEditor});
  grid->SetOptions(options);
  grid->SetReadOnly(readOnly);
}

void AddCodeConditions(TOVTable* table, const TOVDemandFilterValues& filter, const QStringList& fields) {
  const QString* codes[] = {&filter.SiteCode, &filter.WarehouseCode, &filter.ItemCode, &filter.ProjectCode,
                            &filter.PlanningItemGroupCode};
  for (int i = 0; i < fields.size() && i < 5; ++i)
    if (!codes[i]->isEmpty())
      TOVDemandPlanGridForm::AddAndCondition(table, fields[i], OleVariant(*codes[i]), ovapicoEqual);
}

void PublishDemandKeys(IOVMasterData* master, TOVTable* table,
                       std::initializer_list<std::pair<const char*, const char*>> keys) {
  if (!master) return;
  master->Clear();
  if (!table->Active()) return;
  for (const auto& [key, fieldName] : keys) {
    TField* field = table->FindField(QString::fromLatin1(fieldName));
    const OleVariant value = !field || field->IsNull() ? OleVariant::Null() : OleVariant(field->AsInteger());
    master->Add(QString::fromLatin1(key), 0, value);
  }
}

int32_t LatenessIncrease(TField* planned, TField* previous) {
  if (!planned || !previous || planned->IsNull() || previous->IsNull()) return 0;
  return int32_t(std::trunc((double(planned->AsDateTime()) - double(previous->AsDateTime())) * 86400.0));
}

OleVariant MapValue(IOVMapper* mapper, const QString& domain, const OleVariant& value, bool reverse) {
  if (!mapper) return value;
  const OleVariant mapped = reverse ? mapper->ReverseMap(OleVariant(domain), value) : mapper->Map(OleVariant(domain), value);
  return mapped.IsEmpty() || mapped.IsNull() ? value : mapped;
}
