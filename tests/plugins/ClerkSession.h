#pragma once
// The demo's clerk, who may not read the buyers/planners, on the scenario of
// the small demo database, for the document of a test.

#include "data/OVDataSet_CO_Session.h"
#include "orvane/demo/DemoData.h"

inline ComPtr<IOVSession> ClerkSession(IOVDatabase* database, const QString& password) {
  ComPtr<TOVSessionInterface> clerk = new TOVSessionInterface;
  clerk->Set_UserName(QString::fromLatin1(orvane::demo::kClerk));
  clerk->Set_Password(password);
  clerk->Set_Database(database);
  clerk->Set_RootTransactionName(QString::fromLatin1(orvane::demo::kScenario));
  clerk->Connect();
  return ComPtr<IOVSession>(static_cast<IOVSession*>(clerk.get()));
}
