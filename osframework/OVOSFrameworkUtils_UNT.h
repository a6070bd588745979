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

// ---- classes a form shows, fields the verbs' applets require

#include <memory>

#include "platform/vcl/StringLists.h"

class TOVContainedForm;
class TOVSortedIntegerList;
struct IOVBrowserForm;
struct IOVSession;

// Adds to list the classes of the tables of form and of its data modules
// (recursively), and the classes their field paths reach: a class named by a
// reference field or by "[Class]" counts once a later segment of the path is
// a field of it. Transient classes never count. Without byDescendants a class
// whose ancestor is listed is not added, and adding one removes its listed
// descendants; with it the other way round. reserved is not used.
OVOSFRAMEWORK20_EXPORT void GetClassesUsedByForm(TOVContainedForm* form, IOVSession* session,
                                                 TOVSortedIntegerList& list, bool reserved, bool byDescendants);

// The class a required-item entry names by its name or its number.
OVOSFRAMEWORK20_EXPORT int32_t RequiredClassID(IOVSession* session, const OleVariant& classRef);

// The fields that the data applet classes of the browser's verbs require
// (overridden verbs left out), known to the session: a sorted list of class
// names without duplicates, each owning a sorted list of its field names
// without duplicates as its object.
OVOSFRAMEWORK20_EXPORT std::unique_ptr<TStringList> GetAllRequiredFields(IOVBrowserForm* browser,
                                                                        IOVSession* session);
// Frees the list with its field lists; list is nil afterwards.
OVOSFRAMEWORK20_EXPORT void FreeRequiredFieldList(std::unique_ptr<TStringList>& list);
// ---- The transaction error dialog
struct IOVContainerForm;

// Shows the "Errors" dialog of container for the transactions, a
// one-dimensional array of interfaces, each of which must be a read-write
// transaction (otherwise EInvalidCast, without showing anything).
OVOSFRAMEWORK20_EXPORT void ViewTransactionErrors(const QString& caption, IOVContainerForm* container,
                                                  const OleVariant& transactions);
