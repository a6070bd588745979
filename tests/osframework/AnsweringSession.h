#pragma once
// A session like the scenario session it copies that marks chosen classes
// transient and answers one access value for every class, field and server
// service once Access is set, no access to the services named in Denied and
// the fields named in DeniedFields (each question is recorded).

#include <QtCore/QSet>
#include <optional>

#include "tests/osframework/AppletSurroundings.h"

class TAnsweringSession : public TOVSessionInterface {
 public:
  bool GetClassIsTransient(int32_t classID) override {
    return Transient.contains(classID) || TOVSessionInterface::GetClassIsTransient(classID);
  }
  int32_t GetClassAccess(int32_t classID, bool inherited) override {
    Asked << QStringLiteral("class %1 %2").arg(classID).arg(inherited);
    return Access ? *Access : TOVSessionInterface::GetClassAccess(classID, inherited);
  }
  int32_t GetFieldAccess(int32_t classID, const QString& fieldName) override {
    Asked << QStringLiteral("field %1 %2").arg(classID).arg(fieldName);
    if (DeniedFields.contains(fieldName.toLower())) return 3;
    return Access ? *Access : TOVSessionInterface::GetFieldAccess(classID, fieldName);
  }
  int32_t GetDBServiceAccess(const QString& serviceName) override {
    Asked << QStringLiteral("service ") + serviceName;
    if (Denied.contains(serviceName)) return 3;
    return Access ? *Access : TOVSessionInterface::GetDBServiceAccess(serviceName);
  }

  QSet<int32_t> Transient;
  std::optional<int32_t> Access;
  QSet<QString> Denied;
  QSet<QString> DeniedFields;  // in lower case
  QStringList Asked;
};

inline ComPtr<TAnsweringSession> AnsweringSession(IOVSession* connected, const QString& scenario) {
  ComPtr<TAnsweringSession> session = new TAnsweringSession;
  session->Assign_(connected);
  session->Set_RootTransactionName(scenario);
  session->Connect();
  return session;
}
