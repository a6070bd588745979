#pragma once
// The test program's own definitions of some of the client library's calls
// take the place of the library's for the data layer: each records what it
// was called with and passes the call on, unless the test answers it.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "orvane/api/OrvaneAPI.h"

struct TLibrarySpy {
  static TLibrarySpy& Instance();
  // Forgets what was recorded and every answer the test set.
  void Reset();

  // (call, handle): OAStartTransaction (the new handle, 0 when none),
  // OACommit, OARollback, OAReleaseTransaction, OAFindTransaction,
  // OAKillService ("kill").
  struct TCall {
    QString name;
    OAHandle handle;
    int32_t value;  // flags, commit mode; 0 for the others
  };
  std::vector<TCall> calls;
  // The calls of that name, in order.
  std::vector<TCall> Calls(const QString& name) const;
  QStringList languageCodes;         // OAChangeSessionLanguage
  std::set<OAHandle> openFound;      // from OAFindTransaction, not released yet
  std::set<OAHandle> openObjects;    // from OAGetObject, not released yet

  // When set and answering a value, that value is the call's answer.
  std::function<std::optional<OAHandle>(OAHandle parent, int32_t flags)> startTransaction;
  std::function<std::optional<int32_t>(const QString& className, bool actualPlan)> classAccess;
  // OAGetLastErrors answers none (the server's errors are dropped).
  bool hideErrors = false;
  // The texts of the string arguments of the last OAStartService, in order.
  QStringList startedTexts;
  // When set, OAGetLockStatusInfo answers this status and text.
  std::optional<std::pair<int32_t, QString>> lockStatus;
  std::u16string lockText;  // what it answered
};
