#pragma once
// The table's two schema commands of the workbench: each checks the table,
// runs, and tells in an information box whether it changed a field.

#include "ovdevtools_export.h"

class TComponent;

// Persistent string fields take their class field's size. True when a size
// changed (the components are then modified); nothing for another component;
// raises "TableName not set." for a table without a class, before any box.
OVDEVTOOLS_EXPORT bool OVSynchronizeFieldLengthsCommand(TComponent* component);
// Required, writable fields of a compound path stop being required; as above.
OVDEVTOOLS_EXPORT bool OVSetIndirectFieldsNonMandatoryCommand(TComponent* component);
