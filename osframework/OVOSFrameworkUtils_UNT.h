#pragma once
// Small routines of the object-server framework.

#include <cstdint>
#include <memory>

#include "data/OVDataSet_CMP_Proxy.h"
#include "data/OVDataSet_TLB.h"
#include "ovosframework20_export.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/StringLists.h"

OVOSFRAMEWORK20_EXPORT int32_t ConvertDBTraceLevel(int32_t level);

// An integer data field of a table dataset whose class field is a duration;
// a description lookup that raises counts as none.
OVOSFRAMEWORK20_EXPORT bool IsDurationTableField(TField* field);

// ---- the data forms' own components
class TOVContainedForm;

// Binds a data form's components as it is made: a data source without a
// state-change handler gets onStateChange, an integer field of a table whose
// class field is a duration and that has no text handler the form's
// duration text.
OVOSFRAMEWORK20_EXPORT void BindDataFormComponents(TOVContainedForm* form, const TNotifyEvent& onStateChange);

// Points the reports of every proxy and table component of form at the form's
// three redirects, replacing any handler.
template <class Form>
void RedirectComponentReports(Form* form) {
  for (int i = 0; i < form->ComponentCount(); ++i) {
    auto* reports = dynamic_cast<TOVComponentReports*>(form->Components(i));
    if (!reports) continue;
    reports->OnSafeCallException = [form](TObject* sender, const QString& exceptionClassName, const QString& message,
                                          quintptr address, const QString& objectClassName, bool silent) {
      form->RedirectSafeCallException(sender, exceptionClassName, message, address, objectClassName, silent);
    };
    reports->OnTrace = [form](TObject* sender, const QString& text, TOVDBTraceEventLevel level) {
      form->RedirectTrace(sender, text, level);
    };
    reports->OnLogError = [form](TObject* sender, const QString& text, TOVDBTraceEventLevel level) {
      form->RedirectLogError(sender, text, level);
    };
  }
}

// ---- The transaction error dialog
struct IOVContainerForm;

// Shows the "Errors" dialog of container for the transactions, a
// one-dimensional array of interfaces, each of which must be a read-write
// transaction (otherwise EInvalidCast, without showing anything).
OVOSFRAMEWORK20_EXPORT void ViewTransactionErrors(const QString& caption, IOVContainerForm* container,
                                                  const OleVariant& transactions);

// ---- classes a form shows, fields the verbs' applets require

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
