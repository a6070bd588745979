#pragma once
// Small routines of the object-server framework.

#include <cstdint>

#include "data/OVDataSet_TLB.h"
#include "platform/vcl/DB.h"
#include "ovosframework20_export.h"

// The event-log type (1 fatal, 2 error, 3 warning, 4 information) of a data-layer trace level.
OVOSFRAMEWORK20_EXPORT int32_t ConvertDBTraceLevel(int32_t level);

// An integer data field of a table dataset whose class field is a duration;
// a description lookup that raises counts as none.
OVOSFRAMEWORK20_EXPORT bool IsDurationTableField(TField* field);

// ---- The transaction error dialog
struct IOVContainerForm;

// Shows the "Errors" dialog of container for the transactions, a
// one-dimensional array of interfaces, each of which must be a read-write
// transaction (otherwise EInvalidCast, without showing anything).
OVOSFRAMEWORK20_EXPORT void ViewTransactionErrors(const QString& caption, IOVContainerForm* container,
                                                  const OleVariant& transactions);
