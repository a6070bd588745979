#pragma once
// A session like the one it copies that denies every access to the classes
// in Denied.

#include <QtCore/QSet>

#include "data/OVDataSet_CO_Session.h"

class TDenyingSession : public TOVSessionInterface {
 public:
  int32_t GetClassAccess(int32_t classID, bool inherited) override {
    return Denied.contains(classID) ? 3 : TOVSessionInterface::GetClassAccess(classID, inherited);
  }
  QSet<int32_t> Denied;
};

// A denying copy of connected on the scenario of that name.
inline ComPtr<TDenyingSession> DenyingSession(IOVSession* connected, const QString& scenario) {
  ComPtr<TDenyingSession> session = new TDenyingSession;
  session->Assign_(connected);
  session->Set_RootTransactionName(scenario);
  session->Connect();
  return session;
}
