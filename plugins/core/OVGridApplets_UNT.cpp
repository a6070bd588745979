#include "plugins/core/OVGridApplets_UNT.h"

#include "controls/OVDateTimeDialog_FRM.h"
#include "framework/OVContainedForm_FRM.h"
#include "grids/OVDBGrid_CMP.h"
#include "services/mapper/OVMapperService_TLB.h"

TDBGridOptions GridOptionsFor(bool readOnly) {
  TDBGridOptions options{dgTitles,      dgIndicator,         dgColumnResize,  dgColLines,
                         dgRowLines,    dgTabs,              dgEditing,       dgAlwaysShowEditor,
                         dgConfirmDelete, dgCancelOnExit};
  if (readOnly) options.Include(dgRowSelect);
  return options;
}

int32_t MapClassType(IOVMapper* mapper, int32_t value, bool reverse) {
  if (!mapper) return value;
  const OleVariant domain(QStringLiteral("U_TBOClassType"));
  const OleVariant mapped = reverse ? mapper->ReverseMap(domain, OleVariant(value)) : mapper->Map(domain, OleVariant(value));
  return mapped.IsNull() || mapped.IsEmpty() ? value : mapped.ToInteger();
}

int32_t FirstRecordID(IOVMasterData* master, const QString& key) {
  if (!master) return COVAPIInvalidRecordID;
  int32_t count = 0;
  if (master->Get_KeyCount(key, count) != S_OK || count <= 0) return COVAPIInvalidRecordID;
  OleVariant value;
  if (master->Get_ValueForKey(key, 0, value) != S_OK || value.IsNull() || value.IsEmpty()) return COVAPIInvalidRecordID;
  return value.ToInteger();
}

bool SameObject(IUnknown* a, IUnknown* b) {
  if (!a || !b) return a == b;
  return QueryTo<IUnknown>(a).get() == QueryTo<IUnknown>(b).get();
}

TColumn* FindColumn(TOVDBGrid* grid, const QString& fieldName) {
  for (int i = 0; i < grid->Columns().Count(); ++i)
    if (TColumn* column = grid->Columns().Items(i); column->FieldName() == fieldName) return column;
  return nullptr;
}

bool RunDateDialog(TOVContainedForm* form, TDataSet& table, TField& field) {
  TOVDateTimeDialog dialog(form);
  dialog.SetRegistryPath(form->GetHistoryRegistryKey());
  if (!field.IsNull()) dialog.SetDateTime(field.AsDateTime());
  if (dialog.ShowModal() != mrOk) return false;
  if (table.State() != dsEdit && table.State() != dsInsert) table.Edit();
  field.SetAsDateTime(dialog.GetDateTime());
  return true;
}

void SetShownValue(TDataSet& table, const QString& name, const OleVariant& value) {
  TField* field = table.FindField(name);
  if (!field) return;
  const bool readOnly = field->ReadOnly();
  field->SetReadOnly(false);
  if (value.IsNull())
    field->Clear();
  else
    field->SetValue(value);
  field->SetReadOnly(readOnly);
}
