#pragma once
// Cursors, server services and signals of no server object, for the lists of
// transactions and sessions: each logs the calls the list's owner makes.

#include <QtCore/QStringList>

#include "data/OVDataSet_CO_Session.h"

class TLoggingCursor : public TImplements<TOVProxyInterface, IOVCursor> {
 public:
  TLoggingCursor(const QString& name, QStringList* log) : m_name(name), m_log(log) {}

  ComPtr<IOVTransaction> Get_Transaction() override { return ParentAs<IOVTransaction>(); }
  void Set_Transaction(IOVTransaction* transaction) override {
    SetTypedParent(transaction, &IOVTransaction::Get_Cursors);
  }
  int32_t Get_RecordCount() override { return -1; }
  int32_t SetCurrentRecordValues(int32_t, const OAFieldEx*) override { return 0; }
  int32_t GoToNextRecord() override { return 0; }
  int32_t GoToPreviousRecord() override { return 0; }
  int32_t GoToRecordID(int32_t) override { return 0; }
  int32_t GoToRecordSequence(int32_t) override { return 0; }
  int32_t InsertNewRecord(int32_t, const OAFieldEx*, int32_t&) override { return 0; }
  int32_t DeleteCurrentRecord() override { return 0; }
  int32_t GoToBeginningOfTable() override { return 0; }
  int32_t GoToEndOfTable() override { return 0; }
  int32_t GetCurrentRecord(OARecordValues*, int32_t&) override { return 0; }
  int32_t GetNextRecord(OARecordValues*, int32_t&) override { return 0; }
  int32_t GetPreviousRecord(OARecordValues*, int32_t&) override { return 0; }
  int32_t GoToFirstMatch(OAHandle) override { return 0; }
  void Refresh() override { Log(QStringLiteral("refresh")); }
  int32_t Get_PostedRecordSequence() override { return -1; }
  int32_t CompareIDs(int32_t, int32_t) override { return 0; }
  int32_t Get_ParentRecordID() override { return -1; }
  bool DoBeforeCommit() override {
    Log(QStringLiteral("before commit"));
    return readyToCommit;
  }
  void DoAfterCommit(bool committed) override { Log(QStringLiteral("after commit %1").arg(committed)); }
  void RemapID(int32_t oldID, int32_t newID) override { Log(QStringLiteral("remap %1 %2").arg(oldID).arg(newID)); }
  bool Get_NotificationEnabled() override { return true; }
  void Set_NotificationEnabled(bool) override {}
  void NotifyDataChange() override {}
  int32_t DeleteCurrentDataSet(int32_t& count) override { return count = 0; }

  bool readyToCommit = true;

 protected:
  void AssignHandle() override {}
  void ReleaseHandle() override {}

 private:
  void Log(const QString& text) { *m_log << m_name + QStringLiteral(" ") + text; }
  QString m_name;
  QStringList* m_log;
};

class TLoggingService : public TImplements<TOVProxyInterface, IOVDBService> {
 public:
  TLoggingService(const QString& name, QStringList* log) : m_name(name), m_log(log) {}

  int32_t Get_ArgumentCount() override { return 0; }
  ComPtr<IOVArgument> Get_Arguments(int32_t) override { return nullptr; }
  void ClearArguments() override {}
  QString Get_Name() override { return m_name; }
  void Set_Name(const QString&) override {}
  ComPtr<IOVTransaction> Get_Transaction() override { return ParentAs<IOVTransaction>(); }
  void Set_Transaction(IOVTransaction* transaction) override {
    SetTypedParent(transaction, &IOVTransaction::Get_DBServices);
  }
  bool Get_IsBlocking() override { return true; }
  bool Get_ReturnsAValue() override { return false; }
  int32_t Start() override { return 0; }
  ComPtr<IOVFieldValue> Get_ReturnValue() override { return nullptr; }
  int8_t Get_CompletionPercentage() override { return 0; }
  int32_t Get_Status() override { return 0; }
  void Stop() override {}
  QString Get_CompletionText() override { return {}; }
  void Refresh() override {}
  void InternalRefresh() override { Log(QStringLiteral("internal refresh")); }
  void DoBeforeRefresh() override { Log(QStringLiteral("before refresh")); }
  void DoAfterRefresh() override { Log(QStringLiteral("after refresh")); }
  int32_t Get_LockingStatus() override { return 0; }
  QString Get_LockingText() override { return {}; }
  bool Get_IsPrivate() override { return false; }
  int32_t Get_Access() override { return 3; }
  int32_t Get_ReturnType() override { return 0; }

 protected:
  void AssignHandle() override {}
  void ReleaseHandle() override {}

 private:
  void Log(const QString& text) { *m_log << m_name + QStringLiteral(" ") + text; }
  QString m_name;
  QStringList* m_log;
};

class TLoggingSignal : public TImplements<TOVProxyInterface, IOVSignal> {
 public:
  TLoggingSignal(int32_t id, QStringList* log) : m_id(id), m_log(log) {}

  int32_t Get_ArgumentCount() override { return 0; }
  ComPtr<IOVArgument> Get_Arguments(int32_t) override { return nullptr; }
  void ClearArguments() override {}
  QString Get_Name() override { return {}; }
  void Set_Name(const QString&) override {}
  int32_t Get_ID() override { return m_id; }
  int32_t Get_CheckInterval() override { return 900; }
  void Set_CheckInterval(int32_t) override {}
  ComPtr<IOVSession> Get_Session() override { return ParentAs<IOVSession>(); }
  void Set_Session(IOVSession* session) override { SetTypedParent(session, &IOVSession::Get_Signals); }
  bool Get_Active() override { return true; }
  void Set_Active(bool) override {}
  void EvaluateNow() override {}
  bool Get_SendsEvent() override { return true; }
  void Set_SendsEvent(bool) override {}
  int32_t Delete() override { return 0; }
  void DoRaised() override { *m_log << QStringLiteral("signal %1 raised").arg(m_id); }
  void DoChanged() override { *m_log << QStringLiteral("signal %1 changed").arg(m_id); }
  void Instanciate() override {}
  bool Get_Instanciated() override { return false; }
  void Refresh() override {}
  bool Get_Raised() override { return false; }

 protected:
  void AssignHandle() override {}
  void ReleaseHandle() override {}

 private:
  int32_t m_id;
  QStringList* m_log;
};
