/*
 * Answers a transaction's calls to a cursor without touching any records. Moves and record calls
 * return fixed values, while refreshes, the commit calls and id remaps append a line to a string
 * list the test supplies. Each line starts with the cursor's name, so several cursors can share
 * one list and show the order in which the transaction reached them. A test clears readyToCommit
 * to make the cursor refuse a commit.
 */
#pragma once
// A cursor of no server object, for a transaction's cursor list: it logs the
// calls the transaction makes.

#include <QtCore/QStringList>

#include "data/OVDataSet_CO_Session.h"

class TLoggingCursor : public TImplements<TOVProxyInterface, IOVCursor> {
 public:
  // The list is kept as a plain pointer: it must not be null and must outlive the cursor.
  TLoggingCursor(const QString& name, QStringList* log) : m_name(name), m_log(log) {}

  ComPtr<IOVTransaction> Get_Transaction() override { return ParentAs<IOVTransaction>(); }
  void Set_Transaction(IOVTransaction* transaction) override {
    SetTypedParent(transaction, &IOVTransaction::Get_Cursors);
  }
  int32_t Get_RecordCount() override { return -1; }
  int32_t SetCurrentRecordValues(int32_t, const OAFieldEx*, int64_t) override { return 0; }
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
    // The call is logged before the answer, so a refusal shows in the list too.
    return readyToCommit;
  }
  void DoAfterCommit(bool committed) override { Log(QStringLiteral("after commit %1").arg(committed)); }
  void RemapID(int32_t oldID, int32_t newID) override { Log(QStringLiteral("remap %1 %2").arg(oldID).arg(newID)); }
  bool Get_NotificationEnabled() override { return true; }
  void Set_NotificationEnabled(bool) override {}
  void NotifyDataChange() override {}
  // Sets the caller's count to 0 and returns that same 0.
  int32_t DeleteCurrentDataSet(int32_t& count) override { return count = 0; }

  bool readyToCommit = true;

 protected:
  void AssignHandle() override {}
  void ReleaseHandle() override {}

 private:
  // A cursor named "c" logs RemapID(5, 7) as "c remap 5 7".
  void Log(const QString& text) { *m_log << m_name + QStringLiteral(" ") + text; }
  QString m_name;
  QStringList* m_log;
};
