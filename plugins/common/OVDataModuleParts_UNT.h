#pragma once
// The components the analysis data modules of several plug-ins are built of:
// a read-only table of a class, a data source over a data set, a transaction
// that never commits and a server service in a transaction, each owned by the
// module and named; the fields of a data set.

#include <QtCore/QString>

#include "platform/vcl/DB.h"

class TComponent;
class TDataSource;
class TOVDBService;
class TOVTable;
class TOVTransaction;

namespace data_module_parts {

// A read-only table of the class, with the index unless it is empty.
TOVTable* Table(TComponent& owner, const char* name, const char* className, const char* index);
TDataSource* Source(TComponent& owner, const char* name, TDataSet* dataSet);
// A transaction of the module's that never commits: what it reads goes on its rollback.
TOVTransaction* NeverCommitting(TComponent& owner, const char* name);
// The service of that name on the server, run in transaction.
TOVDBService* Service(TComponent& owner, const char* name, const char* serviceName, TOVTransaction* transaction);

// A field of class T on the data set, of kind, owned by owner and unnamed.
template <class T>
T* MakeField(TComponent& owner, TDataSet& dataSet, const QString& name, TFieldKind kind) {
  auto* field = new T(&owner);
  field->SetFieldName(name);
  field->SetFieldKind(kind);
  field->SetDataSet(&dataSet);
  return field;
}

}  // namespace data_module_parts
