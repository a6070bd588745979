// A data applet's access checks.
//
// - `OVDataAppletForm_FRM_Access.cpp`: the applet's `GetFieldAccess`/`GetClassAccess` (inherited rights)/
//   `GetDBServiceAccess` ask the document's session (a name becomes its id first; no session raises) and the
//   `Is...Available` answers are "not 3"; `GetClassesUsed` is built once by `BuildClassesUsedList` (the applet's
//   and its modules' tables through `GetClassesUsedByForm`) and kept, so tables added later do not count;
//   `TriggerBusinessRules` commits the root's BR-trigger (refreshed, no progress); `IDIsClass(id, class)` is the
//   root change-log's `IsA(class, id)`; `RetrieveTableNameFromDataset` falls back to a table's `TableName`;
//   `EnforcePreferences` hands the precision, unit preference and lock (`IgnoreDisplayUnit`) to each data module
//   and the precision (and, unless locked, the unit) to each `TOVParamOverrideDialog` on the form. The parameter
//   override dialog asks for its form's free notification, so an owner freeing the dialog does not free the form
//   twice.

// The data applet's access checks, classes used, business rules, class
// tests and preferences.

#include <algorithm>

#include "data/OVDataSet_CMP.h"
#include "foundation/OVDateFunc_UNT.h"
#include "foundation/OVIntegerList_UNT.h"
#include "osframework/OVDataAppletForm_FRM.h"
#include "osframework/OVDatamodule_DM.h"
#include "osframework/OVOSFrameworkUtils_UNT.h"
#include "pickers/OVParamOverrideDialog_CMP.h"
#include "platform/com/Exceptions.h"

namespace {

constexpr int32_t NoAccess = 3;

ComPtr<IOVSession> RequiredSession(TOVDataAppletForm& form) {
  ComPtr<IOVSession> session = form.GetSession();
  if (!session) throw Exception(QStringLiteral("The applet's document has no object-server session."));
  return session;
}

}  // namespace

// ---- access

int32_t TOVDataAppletForm::GetFieldAccess(int32_t classID, const QString& fieldName) {
  return RequiredSession(*this)->GetFieldAccess(classID, fieldName);
}

int32_t TOVDataAppletForm::GetFieldAccess(const QString& className, const QString& fieldName) {
  return GetFieldAccess(RequiredSession(*this)->GetClassID(className), fieldName);
}

bool TOVDataAppletForm::IsFieldAvailable(int32_t classID, const QString& fieldName) {
  return GetFieldAccess(classID, fieldName) != NoAccess;
}

bool TOVDataAppletForm::IsFieldAvailable(const QString& className, const QString& fieldName) {
  return GetFieldAccess(className, fieldName) != NoAccess;
}

int32_t TOVDataAppletForm::GetClassAccess(int32_t classID) { return RequiredSession(*this)->GetClassAccess(classID, true); }

int32_t TOVDataAppletForm::GetClassAccess(const QString& className) {
  return GetClassAccess(RequiredSession(*this)->GetClassID(className));
}

bool TOVDataAppletForm::IsClassAvailable(int32_t classID) { return GetClassAccess(classID) != NoAccess; }

bool TOVDataAppletForm::IsClassAvailable(const QString& className) { return GetClassAccess(className) != NoAccess; }

int32_t TOVDataAppletForm::GetDBServiceAccess(const QString& serviceName) {
  return RequiredSession(*this)->GetDBServiceAccess(serviceName);
}

bool TOVDataAppletForm::IsDBServiceAvailable(const QString& serviceName) {
  return GetDBServiceAccess(serviceName) != NoAccess;
}

// ---- classes used

TOVSortedIntegerList& TOVDataAppletForm::GetClassesUsed() {
  if (!ClassesUsed) {
    ClassesUsed = std::make_unique<TOVSortedIntegerList>();
    BuildClassesUsedList(*ClassesUsed);
  }
  return *ClassesUsed;
}

void TOVDataAppletForm::BuildClassesUsedList(TOVSortedIntegerList& list) {
  GetClassesUsedByForm(this, RequiredSession(*this).get(), list, false, false);
}

// ---- transactions

bool TOVDataAppletForm::TriggerBusinessRules() { return GetTopBRTriggerTransaction()->Commit(true, false); }

bool TOVDataAppletForm::IDIsClass(int32_t id, int32_t classID) {
  return GetTopChangeLogTransaction()->IsA(classID, id);
}

// ---- other overrides

QString TOVDataAppletForm::RetrieveTableNameFromDataset(TDataSet* dataSet) {
  QString name = TOVMasterDetailAppletForm::RetrieveTableNameFromDataset(dataSet);
  if (name.isEmpty())
    if (auto* table = dynamic_cast<TOVTable*>(dataSet)) name = table->TableName();
  return name;
}

void TOVDataAppletForm::EnforcePreferences() {
  TOVMasterDetailAppletForm::EnforcePreferences();
  for (int i = 0; i < ComponentCount(); ++i) {
    TComponent* component = Components(i);
    if (auto* module = dynamic_cast<TOVDataModule*>(component)) {
      module->EnforcePreferences(DisplayPrecision, DisplayUnit, IgnoreDisplayUnit);
    } else if (auto* dialog = dynamic_cast<TOVParamOverrideDialog*>(component)) {
      dialog->SetDurPrecision(uint16_t(std::clamp(DisplayPrecision, 0, 0xFFFF)));
      if (!IgnoreDisplayUnit) dialog->SetDurUnit(DurUnitPrefStrToDurUnit(DisplayUnit));
    }
  }
}
