/*
 * Makes the tables, data sources, transactions and services of a data module as named components.
 * The pieces are built from the inside out: a data set comes before its Source, and a transaction
 * before the Service that runs in it.
 */
#include "plugins/common/OVDataModuleParts_UNT.h"

#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "platform/vcl/DBLinks.h"

namespace data_module_parts {

TOVTable* Table(TComponent& owner, const char* name, const char* className, const char* index) {
  auto* table = MakeComponent<TOVTable>(owner, QString::fromLatin1(name));
  table->SetTableName(QString::fromLatin1(className));
  // The first character is read without a null check, so a table with no index passes "" and not
  // null.
  if (*index) table->SetIndexName(QString::fromLatin1(index));
  table->SetReadOnly(true);
  return table;
}

TDataSource* Source(TComponent& owner, const char* name, TDataSet* dataSet) {
  auto* source = MakeComponent<TDataSource>(owner, QString::fromLatin1(name));
  source->SetDataSet(dataSet);
  return source;
}

TOVTransaction* NeverCommitting(TComponent& owner, const char* name) {
  auto* transaction = MakeComponent<TOVTransaction>(owner, QString::fromLatin1(name));
  // Work done under this transaction cannot be committed through it.
  transaction->SetCanCommit(false);
  return transaction;
}

TOVDBService* Service(TComponent& owner, const char* name, const char* serviceName, TOVTransaction* transaction) {
  auto* service = MakeComponent<TOVDBService>(owner, QString::fromLatin1(name));
  service->SetServiceName(QString::fromLatin1(serviceName));
  service->SetTransaction_(transaction);
  return service;
}

}  // namespace data_module_parts
