#pragma once
// What the operations and bill-of-material grids share: the class types
// they compare, their grid options, the date-cell dialog and small readers
// of a master's context.

#include <QtCore/QString>

#include "data/OVDataSet_CMP.h"
#include "framework/OVFramework_TLB.h"
#include "platform/vcl/DBGrids.h"

#include <functional>

class TDataSource;
class TOVContainedForm;
class TOVDBGrid;
class TOVDBNavigator;
class TOVTableSorter;
class TPanel;
class TPopupMenu;
struct IOVMapper;

constexpr int32_t ClassTypeWarehouseItem = 17, ClassTypeProcessStep = 61, ClassTypeManufacturingProcess = 77,
                  ClassTypePurchasingProcess = 78, ClassTypeDistributionProcess = 81;
// The master-data key of the process step whose lines the grids show.
inline const QString ProcessStepKey = QStringLiteral("BOProcessStep.Id");
// A column's width when the layout gives none.
constexpr int GridDefaultColumnWidth = 64;

// Titles, indicator, resizing, lines, tabs, editing, editor always shown,
// delete confirmation and cancel on exit; read-only adds whole-row selection.
TDBGridOptions GridOptionsFor(bool readOnly);
// The mapper's "U_TBOClassType" (server class id to class type when
// reverse); the value itself without a mapper.
int32_t MapClassType(IOVMapper* mapper, int32_t value, bool reverse);
// The first value of key as a record id; COVAPIInvalidRecordID when none.
int32_t FirstRecordID(IOVMasterData* master, const QString& key);
// The same COM object.
bool SameObject(IUnknown* a, IUnknown* b);
// The grid's column of that field; nil when none.
TColumn* FindColumn(TOVDBGrid* grid, const QString& fieldName);
// The date-time dialog on field (kept under form's history key); on OK the
// table goes into edit and the field takes the date chosen.
bool RunDateDialog(TOVContainedForm* form, TDataSet& table, TField& field);
// The grid applet's parts: the titled panel width wide at the top of form
// with its insert, delete, post and cancel navigator, and the grid filling
// the rest, both on source.
struct TOVGridAppletParts {
  TPanel* Title;
  TOVDBNavigator* Navigator;
  TOVDBGrid* Grid;
};
TOVGridAppletParts MakeGridAppletParts(TOVContainedForm* form, const QString& titleName, const QString& title,
                                       int width, const QString& navigatorName, const QString& gridName,
                                       TDataSource* source);
// A column of field; a number right-justified with its title, a date with
// the ellipsis button of its dialog.
TColumn* AddGridColumn(TOVDBGrid* grid, const QString& field, const char* title, int width, bool right, bool ellipsis);
// The grid's popup menu (popup runs as it opens) and its sorter, owned by form.
TPopupMenu* AddGridPopupMenu(TOVContainedForm* form, TOVDBGrid* grid, const QString& name, std::function<void()> popup);
TOVTableSorter* AddGridSorter(TOVContainedForm* form, TOVDBGrid* grid, const QString& name);
// Sets a field the grid shows read-only (one reached through a reference)
// for a new or edited record; Null clears it.
void SetShownValue(TDataSet& table, const QString& name, const OleVariant& value);
