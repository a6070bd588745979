#pragma once
// What the operations and bill-of-material grids share: the class types
// they compare, their grid options, the date-cell dialog and small readers
// of a master's context.

#include <QtCore/QString>

#include "data/OVDataSet_CMP.h"
#include "framework/OVFramework_TLB.h"
#include "platform/vcl/DBGrids.h"

class TOVContainedForm;
class TOVDBGrid;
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
// Sets a field the grid shows read-only (one reached through a reference)
// for a new or edited record; Null clears it.
void SetShownValue(TDataSet& table, const QString& name, const OleVariant& value);
