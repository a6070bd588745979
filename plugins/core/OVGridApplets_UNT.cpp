/*
 * Gives the grid applets their common building blocks: option sets, panel, navigator, grid,
 * columns, popup menu and sorter, plus small helpers that read context and write fields.
 * MakeGridAppletParts comes first, since the column, menu and sorter helpers take the grid it
 * creates. Controls, menus and sorters are created with the form as owner, and navigator and grid
 * share one data source, so both follow the same current record.
 */
#include "plugins/core/OVGridApplets_UNT.h"

#include "controls/OVDateTimeDialog_FRM.h"
#include "framework/OVContainedForm_FRM.h"
#include "grids/OVDBGrid_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "pickers/OVTableSorter_CMP.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panels.h"
#include "services/mapper/OVMapperService_TLB.h"

TDBGridOptions GridOptionsFor(bool readOnly) {
  TDBGridOptions options{dgTitles,      dgIndicator,         dgColumnResize,  dgColLines,
                         dgRowLines,    dgTabs,              dgEditing,       dgAlwaysShowEditor,
                         dgConfirmDelete, dgCancelOnExit};
  // The editing flags stay in the set; row selection is only added beside them.
  if (readOnly) options.Include(dgRowSelect);
  return options;
}

int32_t MapClassType(IOVMapper* mapper, int32_t value, bool reverse) {
  if (!mapper) return value;
  const OleVariant domain(QStringLiteral("U_TBOClassType"));
  const OleVariant mapped = reverse ? mapper->ReverseMap(domain, OleVariant(value)) : mapper->Map(domain, OleVariant(value));
  // A class type without a mapping passes through unchanged: 61 comes back as 61 when the mapper
  // answers Null or empty.
  return mapped.IsNull() || mapped.IsEmpty() ? value : mapped.ToInteger();
}

int32_t FirstRecordID(IOVMasterData* master, const QString& key) {
  if (!master) return COVAPIInvalidRecordID;
  int32_t count = 0;
  // The count is checked before index 0 is read; values after the first are ignored.
  if (master->Get_KeyCount(key, count) != S_OK || count <= 0) return COVAPIInvalidRecordID;
  OleVariant value;
  if (master->Get_ValueForKey(key, 0, value) != S_OK || value.IsNull() || value.IsEmpty()) return COVAPIInvalidRecordID;
  return value.ToInteger();
}

bool SameObject(IUnknown* a, IUnknown* b) {
  // Two nil pointers count as the same object, one nil pointer does not.
  if (!a || !b) return a == b;
  // Two interfaces of one object may have different addresses; COM promises a stable pointer only
  // for IUnknown, so both sides are queried for it.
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
  // Edit comes only after OK, so cancelling leaves the record's state alone, and a record already
  // being edited or inserted is not put into edit again.
  if (table.State() != dsEdit && table.State() != dsInsert) table.Edit();
  field.SetAsDateTime(dialog.GetDateTime());
  return true;
}

void SetShownValue(TDataSet& table, const QString& name, const OleVariant& value) {
  TField* field = table.FindField(name);
  if (!field) return;
  const bool readOnly = field->ReadOnly();
  // The read-only flag is lifted just for this write and then put back as it was. Unlike
  // RunDateDialog, this does not put the table into edit.
  field->SetReadOnly(false);
  if (value.IsNull())
    field->Clear();
  else
    field->SetValue(value);
  field->SetReadOnly(readOnly);
}

TOVGridAppletParts MakeGridAppletParts(TOVContainedForm* form, const QString& titleName, const QString& title,
                                       int width, const QString& navigatorName, const QString& gridName,
                                       TDataSource* source) {
  TOVGridAppletParts parts{};
  parts.Title = MakeControl<TPanel>(form, form, titleName);
  parts.Title->SetBounds(0, 0, width, 26);
  parts.Title->SetAlign(alTop);
  parts.Title->SetCaption(title);
  parts.Navigator = MakeControl<TOVDBNavigator>(form, parts.Title, navigatorName, 2, 2, 100, 22);
  parts.Navigator->SetVisible(TNavButtonSet{nbInsert, nbDelete, nbPost, nbCancel});
  parts.Navigator->SetDataSource(source);
  parts.Grid = MakeControl<TOVDBGrid>(form, form, gridName);
  parts.Grid->SetAlign(alClient);
  parts.Grid->SetDataSource(source);
  return parts;
}

TColumn* AddGridColumn(TOVDBGrid* grid, const QString& field, const char* title, int width, bool right, bool ellipsis) {
  TColumn* column = grid->Columns().Add();
  column->SetFieldName(field);
  column->Title().SetCaption(QString::fromLatin1(title));
  column->SetWidth(width);
  if (right) {
    column->SetAlignment(taRightJustify);
    column->Title().SetAlignment(taRightJustify);
  }
  if (ellipsis) column->SetButtonStyle(cbsEllipsis);
  return column;
}

TPopupMenu* AddGridPopupMenu(TOVContainedForm* form, TOVDBGrid* grid, const QString& name, std::function<void()> popup) {
  auto* menu = new TPopupMenu(form);
  menu->SetName(name);
  // The menu keeps its own copy of the callback, so whatever popup captures must live as long as
  // the menu.
  menu->OnPopup = [popup = std::move(popup)](TObject*) { popup(); };
  grid->SetPopupMenu(menu);
  return menu;
}

TOVTableSorter* AddGridSorter(TOVContainedForm* form, TOVDBGrid* grid, const QString& name) {
  auto* sorter = new TOVTableSorter(form);
  sorter->SetName(name);
  sorter->SetDBGrid(grid);
  return sorter;
}
